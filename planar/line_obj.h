// planar/line_obj.h
//
// line_obj: a line of the plane as base point and direction. Distances and sides assume a unit
// direction; the tangent constructions write directions that are not of unit length, and the
// planar objects normalise a direction when they store it, so only its orientation counts there.
#pragma once

#include "planar/point_obj.h"

#include <optional>

class circle_obj;

class line_obj {
public:
    point_obj base;
    point_obj dir;

    void setFrom(const point_obj& b, const point_obj& d);   // d made unit; a zero d stays zero
    void setFromAngle(const point_obj& p, double a);        // direction (cos a, sin a, 0)
    void setThrough(const point_obj& p, const point_obj& q);   // base p, direction unit(q - p)

    point_obj project(const point_obj& p) const;            // the foot of p on the line
    // Distance of p from the line; the foot into *foot when given.
    double distance(const point_obj& p, point_obj* foot = nullptr) const;
    // The same distance, negative on the right of the direction (0 and left are positive).
    double signedDistance(const point_obj& p, point_obj* foot = nullptr) const;
    bool contains(const point_obj& p, double tol) const;   // distance(p) < tol
    bool isRight(const point_obj& p) const;
    bool isLeft(const point_obj& p) const;
    // Direction angle of m less that of this line, folded into (-pi, pi]: lines along -x with
    // angles +pi and -pi are parallel, not 2 pi apart.
    double angleTo(const line_obj& m) const;
    // The meeting point of this line and m, z = 0; none for parallel or coincident lines.
    std::optional<point_obj> intersect(const line_obj& m) const;

    // Constructions writing this line. 1 on success; 0 and a positive deficit (how far the input
    // is from solvable) when there is no solution.
    // A tangent to both circles. Configuration 0-7: bits 1 and 2 differ for the two tangents that
    // separate the circles, agree for the two that leave both on one side; bit 0 chooses.
    int tangentToCircles(const circle_obj& c1, const circle_obj& c2, int config, double& deficit);
    // The tangent from p to the circle; configuration 0-3. Fails for p inside the circle.
    int tangentThroughPoint(const point_obj& p, const circle_obj& c, int config, double& deficit);

    // Circles.
    // Radius r, touching this line, through p, centre on the left (sideFlag 1) or right (0); the
    // sign flag chooses between the two such circles. None for p on the other side or beyond 2r.
    std::optional<circle_obj> circleThroughPoint(const point_obj& p, double r, int signFlag,
                                                 int sideFlag) const;
    // Radius r, touching this line and m; flags B and C choose one of the four angles between
    // them. None for parallel lines.
    std::optional<circle_obj> circleTangentToLines(const line_obj& m, double r, int flagB,
                                                   int flagC) const;
    // Radius r, centred r from the foot of p on the left (sideFlag 1) or right (0) of the line;
    // centred on the foot when p lies on the line.
    circle_obj circleAtFoot(double r, const point_obj& p, int sideFlag) const;
};
