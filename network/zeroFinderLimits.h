// network/zeroFinderLimits.h
//
// The tolerances, budgets and caps of the multi-variable zero finders and of the function
// interface's debug dumps, in one place. Values marked "fixed" are part of the finders' defined
// behaviour (tests and saved plans rely on them), not tuning knobs.
#pragma once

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
