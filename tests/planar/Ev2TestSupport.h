// tests/planar/Ev2TestSupport.h
//
// Builders for the tests of the planar line, circle, direction and argument steps: planar
// objects in a manager, and the comparisons of a step's evaluation result with a target.
#pragma once

#include "PlanarNetTestSupport.h"

#include "network/graph/cn_arg.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"
#include "planar/normAngle.h"

#include <cmath>
#include <random>

namespace ev2_test {

// Coordinates below stay under 20 units, so round-off of the constructions stays near 1e-14;
// a reproduced value must agree far tighter than anything a user could see.
constexpr double kReproduceTol = 1e-9;
// Tangency is a closed form: the distance of a centre from a tangent is r up to round-off.
constexpr double kTangentTol = 1e-12;

inline cn2_pt* pt(CNManager& m, const point_obj& p) { return new cn2_pt(p.x, p.y, &m, ""); }
inline cn_arg* arg(CNManager& m, double v) { return new cn_arg(v, &m, ""); }

inline cn2_line* line(CNManager& m, const point_obj& base, const point_obj& dir)
{
    line_obj l;
    l.base = base;
    l.dir = dir.unit();
    return new cn2_line(l, &m, "");
}

inline cn2_crcl* circle(CNManager& m, const point_obj& centre, double r)
{
    circle_obj c;
    c.setFrom(centre, r);
    return new cn2_crcl(c, &m, "");
}

inline point_obj fromAngle(double a) { return point_obj(std::cos(a), std::sin(a)); }
inline point_obj leftOf(const point_obj& v) { return point_obj(-v.y, v.x); }

// Random pictures with a fixed seed, so a failure can be replayed.
struct Dice {
    std::mt19937 engine{20240611u};
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine); }
    point_obj point() { return point_obj(uniform(-5.0, 5.0), uniform(-5.0, 5.0)); }
    double angle() { return uniform(-kPi, kPi); }
    bool coin() { return uniform(0.0, 1.0) < 0.5; }
};

// The evaluation line is the committed line: same orientation, the committed base on it.
inline ::testing::AssertionResult sameLine(const cn2_line* target)
{
    const line_obj e = target->getEvalLine();
    const line_obj c = target->getLine();
    const double turn = std::fabs(normAngle(e.dir.angle() - c.dir.angle()));
    line_obj unit;
    unit.setFrom(e.base, e.dir);
    const double off = unit.distance(c.base);
    if (turn < kReproduceTol && off < kReproduceTol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "turned by " << turn << ", committed base " << off << " off";
}

inline ::testing::AssertionResult sameCircle(const cn2_crcl* target)
{
    const circle_obj e = target->getEvalCircle();
    const circle_obj c = target->getCircle();
    const double off = e.centre.distance(c.centre);
    if (off < kReproduceTol && std::fabs(e.radius - c.radius) < kReproduceTol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "centre " << off << " off";
}

// Distance of the circle's centre from the line less its radius.
inline double tangentGap(const line_obj& l, const circle_obj& c)
{
    line_obj unit;
    unit.setFrom(l.base, l.dir);
    return unit.distance(c.centre) - c.radius;
}

}  // namespace ev2_test
