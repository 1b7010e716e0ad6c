// network/zerofinders/zeroFinderTolerances.h
//
// The numbers of the zero finders in one place: the one-variable hybrid finder (namespace zf),
// the function interface's debug dumps and the multi-variable finders. Values marked "fixed" are
// part of the finders' defined behaviour (tests and saved plans rely on them), not tuning knobs.
// The finders rely on IEEE NaN and infinities, so none of these may be compared under -ffast-math.
#pragma once

namespace zf {

// Defaults of every finder (fixed, not tuning knobs: callers set their own through the setters).
constexpr unsigned kDefaultBudget = 200;
constexpr double kDefaultEpsZeroY = 1e-7;    // |y| at or below this is a zero
constexpr double kDefaultEpsX = 0.1;         // two touching zeros closer than this are one
constexpr double kDefaultBigValue = 1e9;

// A difference of y below this is treated as flat: the secant and the parabola vertex fall back
// to the midpoint instead of dividing by round-off. Far below any y the zero test accepts.
constexpr double kFlatDifference = 1e-17;
// A sign change between two values both beyond this is a pole, not a crossing.
constexpr double kPoleMagnitude = 1e20;

// Secant and parabola steps are blended with the bracket middle so that a bad model of the
// function still shrinks the bracket: 1 would trust the model fully, 0 would bisect.
constexpr double kSecantBlend = 0.9;
constexpr double kVertexBlend = 0.9;

// An extremum enters its map only when its expected vertex lies relatively further below it than
// this, or its neighbours are further apart than kExtremumMinWidth (else it is round-off).
constexpr double kExtremumMinWeight = 1e-7;
constexpr double kExtremumMinWidth = 1e-7;

// Limit keys: an extrapolated zero on the defined side gets this factor; keys below the floor
// are not worth a sample.
constexpr double kLimitWrongSide = -1000.0;
constexpr double kLimitKeyFloor = -1e8;

// Growth phase: first step as a share of the range when the function does not choose it.
constexpr double kGrowStepShare = 1.0 / 3.0;
constexpr double kGrowFactor = 3.0;

// Samples per strategy and turn: during growth, and in one cycle of the continued search.
constexpr unsigned kGrowShare = 12;
constexpr unsigned kSignChangeShare = 10;
constexpr unsigned kExtremumShare = 5;
constexpr unsigned kLimitShare = 2;
constexpr unsigned kGapShare = 1;

// Internal annealing lowers the inner tolerance by this factor when a sample comes close.
constexpr double kAnnealFactor = 0.01;

// A zero this close to 0 cannot be beaten by another: the nearest-zero search stops there.
constexpr double kExactZeroX = 1e-20;

// A zero taken at the bottom of a dip among the samples lies somewhere in a flat stretch where
// |y| <= epsZeroY, as wide as sqrt(epsZeroY / a) for y = a (x - r)^2: it is settled to this width
// of x (the range is [-1, 1]) instead, with at most kSettleShare samples of the budget. Far
// below any guess difference that moves a mechanism visibly, far above the sample spacing of
// the iterative steps (1e-14), so the refinement never stalls on it.
constexpr double kSettleWidth = 1e-10;
constexpr unsigned kSettleShare = 30;
// Samples of opposite sign this near each other, both far from zero, bound a jump of the
// function, not a crossing.
constexpr double kJumpWidth = 1e-9;
// Samples the check of a dip after a search may take beyond its budget: a jump bisected down
// to kJumpWidth and a dip settled.
constexpr unsigned kDipShare = 2 * kSettleShare;
// Golden section share of the larger part of a bracket, where the parabola of a dip fails.
constexpr double kGoldenShare = 0.3819660112501051;

// Longest guess-step name written into a function dump line (characters).
constexpr unsigned kDumpNameMax = 64;

}  // namespace zf

// ---- function interface ----

// First relative step of the one-variable growth phase (fraction of the range [-1, 1]).
constexpr double kDefaultSampleStep = 0.001;
// The 3-D debug surface: (kSurfaceIntervals + 1)^2 samples over [-1, 1]^2. Fixed: the viewer's
// record carries nx = ny = 50.
constexpr int kSurfaceIntervals = 50;
constexpr int kSurfaceElementId = 77;   // fixed id of the surface in the viewer
// Longest user-text part of a debug file name, in characters. Well under NAME_MAX (255) with
// the prefixes and suffixes around it, long enough to tell plan steps apart.
constexpr unsigned kDebugFileNameMaxChars = 100;
// Longest line copied back from the scratch file of undefined intervals (two numbers, a blank
// and a line feed need about 25); fixed.
constexpr int kDirtyLineMaxChars = 100;

// ---- Broyden finder ----

// Residual tolerance of every Broyden finder at start (the process-wide g_broydTolF); a plan
// may set another through setEpsZeroY. Far below the visible error of a mechanism drawing.
constexpr double kBroydenDefaultTolF = 1e-7;
// Broyden stops when the residual of the last evaluation is below this; fixed.
constexpr double kBroydenTolX = 1e-7;
constexpr int kBroydenMaxTrials = 50;          // fixed: trials per evaluation
constexpr int kBroydenMaxPerturbations = 25;   // fixed: perturbations per evaluation
// A perturbation vector whose component sum is below this counts as the zero vector and is
// replaced by a random one; a sum this small cannot be scaled into a useful step.
constexpr double kBroydenZeroSum = 1e-10;
constexpr double kBroydenStartScale = 0.1;     // fixed: perturbation scale at the Jacobian start
constexpr double kBroydenRetryScale = 1.0;     // fixed: perturbation scale inside the iteration
// LU pivots smaller than this are replaced by it, so a nearly singular (but non-zero-row)
// matrix still gives a (large) step instead of a division by zero; fixed.
constexpr double kLuTinyPivot = 1e-20;

// ---- box bisection finder ----

// A corner is a zero when every result is at most this in magnitude; fixed, independent of the
// plan's epsZeroY.
constexpr double kBoxZeroTolerance = 1e-7;
// Priority of a box with no defined corner uses this in place of its smallest residual sum.
constexpr double kBoxUnknownResidual = 10.0;
// Nodes per block of the box maps: one block usually holds a whole search (budget <= 3000
// evaluations, two per split, two boxes per split, but boxes leave the maps as they split).
constexpr int kBoxMapBlockNodes = 1000;
