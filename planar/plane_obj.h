// planar/plane_obj.h
//
// plane_obj: a plane as base point and unit normal. The one polymorphic type of the plane
// geometry, so that a plane with more to it can refine isSame.
#pragma once

#include "planar/point_obj.h"

class plane_obj {
public:
    point_obj base;
    point_obj normal;

    plane_obj() = default;                          // all zero
    plane_obj(const plane_obj&) = default;
    plane_obj& operator=(const plane_obj&) = default;
    virtual ~plane_obj() = default;

    // Stores the point and the normal made unit; a zero normal prints "WARNG: refDir to small"
    // to standard error and is stored as zero.
    void setFrom(const point_obj& point, const point_obj& n);
    // q := the foot of p in the plane; returns the signed height of p above it.
    double project(const point_obj& p, point_obj& q) const;
    // The same plane: normals equal within kCoordinateEquality (other's negated when the low byte
    // of flip is non-zero) and the same offset along the normal, compared exactly.
    virtual bool isSame(const plane_obj& other, int flip) const;
};
