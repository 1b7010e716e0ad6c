// elements/KinematicsGeometry.cpp
#include "elements/KinematicsGeometry.h"

#include "drawing/Pi.h"

#include <algorithm>
#include <cmath>

namespace {

double distance(const point& p, const point& q) { return std::hypot(q.x() - p.x(), q.y() - p.y()); }

// p1 + s d1 = p2 + t d2 gives s = ((p2 - p1) x d2) / (d1 x d2). Answers false (and the far point
// p1 + kInfiniteRadius d1) when |d1 x d2| does not exceed kParallelCross.
bool intersect(const point& p1, const point& d1, const point& p2, const point& d2, point& out) {
    if (p1.x() == p2.x() && p1.y() == p2.y()) {
        out = p1;
        return true;
    }
    const double cross = d1.x() * d2.y() - d1.y() * d2.x();
    if (std::fabs(cross) > kParallelCross) {
        const double s = ((p2.x() - p1.x()) * d2.y() - (p2.y() - p1.y()) * d2.x()) / cross;
        out = point(p1.x() + s * d1.x(), p1.y() + s * d1.y(), 0.0);
        return true;
    }
    out = point(p1.x() + kInfiniteRadius * d1.x(), p1.y() + kInfiniteRadius * d1.y(), 0.0);
    return false;
}

// The perpendicular bisectors of ab and bc, each through its midpoint.
bool bisectorsMeet(const point& a, const point& b, const point& c, point& centre) {
    return intersect(point::midpoint(a, b), point::perpendicular(a, b),
                     point::midpoint(b, c), point::perpendicular(b, c), centre);
}

}  // namespace

point intersectLines(const point& p1, const point& d1, const point& p2, const point& d2) {
    point out;
    intersect(p1, d1, p2, d2, out);
    return out;
}

point circumcentre(const point& a, const point& b, const point& c) {
    point centre;
    bisectorsMeet(a, b, c, centre);
    return centre;
}

double circumradius(const point& a, const point& b, const point& c) {
    point centre;
    if (!bisectorsMeet(a, b, c, centre)) return kInfiniteRadius;
    return distance(centre, b);
}

// Law of cosines: cos(angle) = (|vp|^2 + |vq|^2 - |pq|^2) / (2 |vp| |vq|), clamped against
// round-off just outside -1..1.
double vertexAngle(const point& v, const point& p, const point& q) {
    const double a = distance(v, p);
    const double b = distance(v, q);
    if (a < kZeroLength || b < kZeroLength) return 0.0;
    const double c = distance(p, q);
    const double cosine = std::clamp((a * a + b * b - c * c) / (2.0 * a * b), -1.0, 1.0);
    return std::acos(cosine);
}

double arcLength(const point& p, const point& q, const point& c, double r) {
    if (r >= kInfiniteRadius) return distance(p, q);
    return r * vertexAngle(c, p, q);
}

// The chord pq seen from v on the circle is |pq| = 2 r sin(w), w the inscribed angle at v, and
// the shorter arc is 2 r m with m = min(w, pi - w): arc / chord = m / sin(w) = m / sin(m).
double circleArcOverChord(const point& v, const point& p, const point& q) {
    const double ax = p.x() - v.x(), ay = p.y() - v.y();
    const double bx = q.x() - v.x(), by = q.y() - v.y();
    const double inscribed = std::atan2(std::fabs(ax * by - ay * bx), ax * bx + ay * by);
    const double m = std::min(inscribed, kPi - inscribed);
    const double sine = std::sin(m);
    return sine > 0.0 ? m / sine : 1.0;
}
