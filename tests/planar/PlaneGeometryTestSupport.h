// tests/planar/PlaneGeometryTestSupport.h
//
// Helpers shared by the plane geometry tests: an independent distance from a line whose
// direction need not be unit, and a seeded source of random points and radii.
#pragma once

#include "planar/circle_obj.h"
#include "planar/line_obj.h"
#include "planar/point_obj.h"

#include <cmath>
#include <random>

namespace planar_test {

// Random cases use coordinates in [-10, 10] and radii in [0.5, 10]: their round-off in a
// distance stays near 1e-14, so 1e-12 is a hundred times that and still catches any real slip.
constexpr double kPropertyTol = 1e-12;
constexpr int kRandomCases = 3000;

// Signed distance of p from the line through b with direction d (any length), positive on the
// left: (d x (p - b)).z / |d|, computed without the code under test.
inline double signedLineDistance(const point_obj& b, const point_obj& d, const point_obj& p)
{
    return (d.x * (p.y - b.y) - d.y * (p.x - b.x)) / std::hypot(d.x, d.y);
}
inline double signedLineDistance(const line_obj& l, const point_obj& p)
{
    return signedLineDistance(l.base, l.dir, p);
}

inline double planarDistance(const point_obj& a, const point_obj& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class RandomGeometry {
public:
    explicit RandomGeometry(unsigned seed) : engine_(seed) {}
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine_); }
    point_obj point() { return {uniform(-10, 10), uniform(-10, 10), 0}; }
    double radius() { return uniform(0.5, 10); }
    circle_obj circle()
    {
        circle_obj c;
        c.setFrom(point(), radius());
        return c;
    }
    point_obj unitDirection()
    {
        const double a = uniform(-3.14159, 3.14159);
        return {std::cos(a), std::sin(a), 0};
    }

private:
    std::mt19937 engine_;
};

}  // namespace planar_test
