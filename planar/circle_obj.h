// planar/circle_obj.h
//
// circle_obj: a circle of the plane as centre, normal and radius, and the constructions that
// intersect circles and find circles tangent to others. The normal is always (0, 0, 1); it is
// kept because closestPoint works in the circle's own plane.
// Configuration values choose between the two solutions of a construction: an intersection
// reports the side value of the point it returned, and passing (side > 0) back as the
// configuration returns the same point again.
#pragma once

#include "planar/line_obj.h"
#include "planar/point_obj.h"

#include <optional>

class circle_obj {
public:
    point_obj centre;
    point_obj normal = kUnitZ;
    double radius = 0;

    void setFrom(const point_obj& c, double r);   // normal (0, 0, 1)

    // This circle (A) meets b. Configuration 1 returns the point left of the directed line from
    // A's centre to b's, 0 the one on its right, whichever circle is bigger; its signed distance
    // from that line goes to *side. Concentric circles give, with a reference point, the point at
    // the mean radius towards it (side not written), without one none.
    std::optional<point_obj> intersectCircle(const circle_obj& b, int config, double* side = nullptr,
                                             const point_obj* reference = nullptr) const;
    // This circle meets l. Configuration 1 returns the point ahead along l's direction from the
    // centre's foot, 0 the one behind; the signed projection on l's direction to *side. A line
    // missing the circle by round-off only (kTouchingRoundOff) touches it at the foot.
    std::optional<point_obj> intersectLine(const line_obj& l, int config, double* side = nullptr) const;
    // As intersectLine with a tangent band of kTouchingBand. Without a reference point, choice 1
    // is the point ahead of the foot. With one, only points ahead of the reference along l count.
    std::optional<point_obj> intersectLineFrom(const line_obj& l, int choice,
                                               const point_obj* reference = nullptr) const;
    // The tangent touching where the unit vector v points from the centre, direction v turned -90.
    line_obj tangentAtDirection(const point_obj& v) const;
    // The tangent parallel to l on the side given by sideFlag; direction that of l.
    line_obj parallelTangent(const line_obj& l, int sideFlag) const;
    // The point q of the circle nearest p; returns |p - q|.
    double closestPoint(const point_obj& p, point_obj& q) const;

    // Constructions placing this circle's centre (its radius is known). 1 on success; 0 leaves
    // the centre unchanged.
    // Touching a and b: flag bit 1 / bit 2 set touch a / b from inside, clear from outside; bit 0
    // chooses the solution left (set) or right (clear) of a->b, the one nearest the old centre
    // when a and b are concentric.
    int centreTangentToCircles(const circle_obj& a, const circle_obj& b, int flags);
    // Through v and touching b: bit 1 from inside, clear from outside; bit 0 chooses the side.
    int centreThroughPointTangentTo(const point_obj& v, const circle_obj& b, int flags);
    // Moves the centre along the line from b's centre until the circles touch, from inside when
    // bit 0 is set. 1, or 2 when the centres coincided (then moved along +x).
    int moveTangentTo(const circle_obj& b, int flag);
    // Touching l and b: bit 0 on l's right (set) or left; bit 2 touches b from inside; bit 1
    // chooses the solution ahead (set) or behind along l. 0 and a deficit when none exists.
    int centreTangentToLineAndCircle(const line_obj& l, const circle_obj& b, int flags, double& deficit);
};

// Intersection of circle 1 (x1, y1, r1) and circle 2 (x2, y2, r2). p and q, each null or two
// doubles {x, y}, hold reference positions on entry. Result 0: no intersection, nothing written.
// Result 1: p := the point right of the line from centre 1 to centre 2, q := the left one.
// Concentric centres: results 2 to 5, each given pair projected onto circle 1 from centre 1;
// a pair that coincides with centre 1 stays unchanged and adds 1 (p) or 2 (q) to 2.
int intersectCirclesXY(double x1, double y1, double r1, double x2, double y2, double r2,
                       double* p = nullptr, double* q = nullptr);
