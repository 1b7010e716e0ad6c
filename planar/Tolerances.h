// planar/Tolerances.h
//
// Tolerances of the planar solver, all absolute (model length units or radians). They are fixed,
// not tuning knobs: configurations, deficits and recorded plans of saved models were made with
// exactly these values, so a change moves which of two solutions a model lands on.
#pragma once

// Two coordinates closer than this are one (isZero, equals, differs): the geometric comparison
// of the whole solver. Far above the round-off of coordinates up to 1e4 (about 2e-12), far below
// anything a user can see or drag.
constexpr double kCoordinateEquality = 1e-7;

// A vector shorter than this has no usable direction: dividing by its length (divided, divideBy,
// normalize, the normals of the tangent constructions) would blow round-off up to order one.
constexpr double kShortestVector = kCoordinateEquality;

// Band of the tangent and completion constructions: a point taken to lie on a circle, two circles
// taken to touch for their common tangents, a distance taken as reached (tangentToCircles,
// tangentThroughPoint, circleThroughPoint, centreTangentToLineAndCircle, completeOnLine,
// completeAtDistance, intersectLineFrom). Outside it a construction fails and reports by how much;
// inside it the one touching solution is returned, so a mechanism at a dead point does not flicker
// between success and failure. The intersection of two circles and that of a circle and a line
// (intersectLine) use the far narrower kTouchingRoundOff instead.
constexpr double kTouchingBand = kCoordinateEquality;

// Two circles whose centre distance misses the sum or the difference of their radii by less
// than this touch (intersectCircle, intersectCirclesXY), as do a circle and a line that miss
// each other by less (intersectLine): the round-off of lengths taken from
// coordinates up to 1e4 (about 2e-12), so a pose where they touch exactly (a dead point, an
// anti-parallelogram at its change point) is not refused, while circles kTouchingBand apart
// still miss each other.
constexpr double kTouchingRoundOff = 1e-11;

// Two unit directions whose cross product is smaller than this are parallel: their intersection
// would lie farther out than 1e7 times the base distance, beyond any meaningful model.
constexpr double kParallelSine = kCoordinateEquality;

// completeAtDistance reports a computed point whose distance misses by more than this. A
// diagnostic only; it sits well above kTouchingBand so that only real loss of precision shows.
constexpr double kDistanceCheck = 1e-4;

// circleThroughPoint takes a point this close to the line as lying on it. Far below
// kCoordinateEquality: a point slightly off the line still gets the two-solution treatment.
constexpr double kPointOnLine = 1e-14;

// Two radii closer than this are equal in tangentToCircles: the outer tangents are then parallel
// and the centre of similitude lies at infinity. Any larger gap still gives a finite one.
constexpr double kEqualRadii = 1e-17;

// Centres closer than this count as concentric in circle_obj::intersectCircle, where a reference
// point can then choose a point at the mean radius.
constexpr double kConcentricCentres = 1e-20;

// A reference point this close to the centres' midpoint gives no direction to look in.
constexpr double kReferenceNearMidpoint = 1e-30;

// Last resort against dividing by a zero centre distance (intersectCircle, intersectCirclesXY,
// moveTangentTo): below this the quotient overflows, above it the arithmetic still holds.
constexpr double kCoincidentCentres = 1e-50;
