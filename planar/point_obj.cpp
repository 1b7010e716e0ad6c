// planar/point_obj.cpp
#include "planar/point_obj.h"

#include "planar/Tolerances.h"
#include "planar/circle_obj.h"
#include "planar/line_obj.h"
#include "planar/normAngle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Does the arithmetic, side tests and constructions of the planar geometry on coordinates held by
// value. The const methods build new points, while the in-place ones overwrite the point, several
// by assigning the result of their const counterpart. The two functions that complete a missing
// coordinate return 1 or 0 and write the deficit only with 0, so a caller must test the result
// before reading it.
point_obj point_obj::plus(const point_obj& q) const { return {x + q.x, y + q.y, z + q.z}; }
point_obj point_obj::minus(const point_obj& q) const { return {x - q.x, y - q.y, z - q.z}; }
point_obj point_obj::negated() const { return {-x, -y, -z}; }
point_obj point_obj::scaled(double s) const { return {s * x, s * y, s * z}; }

point_obj point_obj::divided(double s) const
{
    if (s > kShortestVector)
        return {x / s, y / s, z / s};
    return *this;
}

point_obj point_obj::unit() const
{
    const double len = length();
    // The test is against 0, not kShortestVector: a very short vector still gets a direction here,
    // while normalize leaves it as it is.
    if (len > 0)
        return {x / len, y / len, z / len};
    return kZeroPoint;
}

point_obj point_obj::rotated(double a) const
{
    const double c = std::cos(a), s = std::sin(a);
    return {x * c - y * s, y * c + x * s, z};
}

point_obj point_obj::halfSpaceRefPoint(const point_obj& q) const
{
    // The midpoint plus q - p turned by +90 degrees: p (0,0) and q (2,0) give (1,0) + (0,2) =
    // (1,2).
    return {(x + q.x) / 2 + (y - q.y), (y + q.y) / 2 + (q.x - x), 0};
}

void point_obj::scale(double s) { *this = scaled(s); }
void point_obj::divideBy(double s) { *this = divided(s); }

void point_obj::normalize()
{
    const double len = length();
    if (len > kShortestVector)
        *this = {x / len, y / len, z / len};
}

void point_obj::alignWith(const point_obj& q)
{
    if (dot(q) < 0)
        *this = negated();
}

void point_obj::fromAngle(double a) { *this = {std::cos(a), std::sin(a), 0}; }
// The new value is built in full before it is assigned, so v may be the point itself.
void point_obj::leftNormalOf(const point_obj& v) { *this = {-v.y, v.x, 0}; }
void point_obj::rightNormalOf(const point_obj& v) { *this = {v.y, -v.x, 0}; }

point_obj point_obj::assign(const point_obj& q)
{
    *this = q;
    return *this;
}

double point_obj::dot(const point_obj& q) const { return x * q.x + y * q.y + z * q.z; }

point_obj point_obj::cross(const point_obj& q) const
{
    return {y * q.z - z * q.y, z * q.x - x * q.z, x * q.y - y * q.x};
}

double point_obj::length() const { return std::sqrt(x * x + y * y + z * z); }
double point_obj::distance(const point_obj& q) const { return minus(q).length(); }
double point_obj::angle() const { return std::atan2(y, x); }
double point_obj::angleDeg() const { return angle() * kDegreesPerRadian; }
double point_obj::directionTo(const point_obj& q) const { return std::atan2(q.y - y, q.x - x); }
// From 170 to -170 degrees the raw difference is -340, which normAngle folds to +20.
double point_obj::angleTo(const point_obj& v) const { return normAngle(v.angle() - angle()); }

// Both vectors must have non-zero length, because the cosine is divided by the product of the
// lengths.
double point_obj::angleBetween(const point_obj& v) const
{
    // Round-off can push the cosine of (anti)parallel vectors just past 1, where acos is NaN.
    const double cosine = v.dot(*this) / (v.length() * length());
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

bool point_obj::isZero() const
{
    return std::fabs(x) < kCoordinateEquality && std::fabs(y) < kCoordinateEquality
        && std::fabs(z) < kCoordinateEquality;
}

bool point_obj::equals(const point_obj& q) const { return minus(q).isZero(); }

bool point_obj::differs(const point_obj& q) const
{
    return std::fabs(x - q.x) > kCoordinateEquality || std::fabs(y - q.y) > kCoordinateEquality
        || std::fabs(z - q.z) > kCoordinateEquality;
}

void point_obj::print() const { std::fprintf(stderr, "point_obj( %lf, %lf, %lf )\n", x, y, z); }

bool point_obj::facesSameWay(const point_obj& v) const { return v.y * y + v.x * x >= 0; }

int point_obj::quadrantCode(const point_obj& v) const
{
    int code = 0;
    // This is the z component of p x v. For p (1,0) and v (-1,-1) both it and the dot product
    // below are -1, so the code is 3.
    if (v.y * x - v.x * y < 0)
        code |= 1;
    if (v.y * y + v.x * x < 0)
        code |= 2;
    return code;
}

bool point_obj::sideOf(const point_obj& a, const point_obj& b, double* side) const
{
    // The unit direction makes s a distance: a (0,0), b (2,0) and p (1,3) give 3. When a equals b,
    // unit returns the zero vector, so s is 0 and the answer false.
    const double s = b.minus(a).unit().cross(minus(a)).z;
    if (side)
        *side = s;
    return s > 0;
}

bool point_obj::sideAlong(const circle_obj& c, const line_obj& l, double* side) const
{
    // (d.y, -d.x) x w has z component d.x·w.x + d.y·w.y: the projection of w on d.
    point_obj n{l.dir.y, -l.dir.x, 0};
    n.normalize();
    const double s = n.cross(minus(c.centre)).z;
    if (side)
        *side = s;
    return s > 0;
}

bool point_obj::isAhead(const point_obj& a, const point_obj& d) const { return minus(a).dot(d) > 0; }

bool point_obj::isLeftOfRay(const point_obj& q, const point_obj& r) const
{
    const point_obj u = q.minus(*this);
    if (std::hypot(u.x, u.y) == 0)
        return true;
    // Zero counts as left, so a point on the line through p and q gives true even when it lies
    // behind p.
    return u.x * (r.y - y) - u.y * (r.x - x) >= 0;
}

// The line b + t·d at known x: y = b.y + (x - b.x)·d.y/d.x (and the same with x and y swapped).
// A line along the missing coordinate's axis holds p only when p's known coordinate is the line's.
int point_obj::completeOnLine(const point_obj& base, const point_obj& dir, int flag, double& deficit)
{
    const bool xKnown = (flag & 1) != 0;
    const double along = xKnown ? dir.x : dir.y;
    if (std::fabs(along) > kShortestVector) {
        // dir need not be unit, as only its slope enters: base (1,2), dir (2,1) and x = 5 give y =
        // 2 + 4 * 1 / 2 = 4.
        if (xKnown)
            y = base.y + (x - base.x) * dir.y / dir.x;
        else
            x = base.x + (y - base.y) * dir.x / dir.y;
        return 1;
    }
    const double offset = xKnown ? x - base.x : y - base.y;
    // The missing coordinate keeps its old value, since the line runs along that axis and any
    // value fits.
    if (std::fabs(offset) <= kTouchingBand)
        return 1;
    // Taken from dir, not from offset, so it does not tell how far p misses the line.
    deficit = kTouchingBand - std::fabs(along);
    return 0;
}

std::optional<circle_obj> point_obj::circleThroughPoints(const point_obj& q, double r, int config) const
{
    // The centre lies at distance r from both points: the meeting point of the circles (p, r), (q, r).
    if (equals(q))
        return std::nullopt;
    circle_obj aroundP, aroundQ;
    aroundP.setFrom(*this, r);
    aroundQ.setFrom(q, r);
    const std::optional<point_obj> centre = aroundP.intersectCircle(aroundQ, config);
    if (!centre)
        return std::nullopt;
    circle_obj result;
    result.setFrom(*centre, r);
    return result;
}

std::optional<circle_obj> point_obj::circleAlong(const point_obj& v, double r) const
{
    // Tested before unit is used, which would turn a zero v into a zero offset and put the centre
    // on p itself.
    if (v.length() < kShortestVector)
        return std::nullopt;
    circle_obj result;
    result.setFrom(plus(v.unit().scaled(r)), r);
    return result;
}

// The missing coordinate m solves k² + (m - q_m)² = s² with k the known coordinate difference:
// m = q_m ± sqrt(s² - k²). |k| > s beyond the band has no solution; within the band the root is 0.
int completeAtDistance(point_obj& p, const point_obj& q, double s, int flags, double& deficit)
{
    const bool xKnown = (flags & 2) != 0;
    const double k = xKnown ? q.x - p.x : q.y - p.y;
    const double g = s - std::fabs(k);
    // p is still untouched when this returns 0.
    if (g < -kTouchingBand) {
        deficit = -g;
        return 0;
    }
    // A reference into p, so the assignments below change the caller's point directly.
    double& missing = xKnown ? p.y : p.x;
    const double centre = xKnown ? q.y : q.x;
    // Catches |k| slightly above s as well, where s * s - k * k would be negative under the square
    // root.
    if (g < kTouchingBand) {
        missing = centre;
        return 1;
    }
    const double root = std::sqrt(s * s - k * k);
    // With s = 5 and k = 3 the root is 4, so the result is q's coordinate + 4, or - 4 when bit 0
    // is set.
    missing = centre + ((flags & 1) ? -root : root);
    // The check only reports: both points are printed and the result stays 1. distance includes z,
    // which the solution ignores, so points at different heights can trigger it too.
    if (std::fabs(s - p.distance(q)) > kDistanceCheck) {
        p.print();
        q.print();
    }
    return 1;
}
