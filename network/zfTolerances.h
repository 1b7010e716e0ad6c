// network/zfTolerances.h
//
// The numbers of the one-variable zero finder in one place: tolerances, blend factors and the
// shares of the sample budget each strategy gets. The finder relies on IEEE NaN and infinities,
// so none of these may be compared under -ffast-math.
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

// Longest guess-step name written into a function dump line (characters).
constexpr unsigned kDumpNameMax = 64;

}  // namespace zf
