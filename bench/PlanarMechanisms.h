// bench/PlanarMechanisms.h
//
// The mechanisms of the drag benchmarks, with their closed-form positions, so that both solvers
// start from the same assembly and every step can be checked against the exact answer.
#pragma once

#include <cmath>
#include <optional>
#include <vector>

struct Pt {
    double x = 0.0;
    double y = 0.0;
};

inline double dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The point at distance ra from a and rb from b, left of the way from a to b; none when the two
// circles miss each other.
inline std::optional<Pt> leftIntersection(Pt a, double ra, Pt b, double rb)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double d = std::hypot(dx, dy);
    if (d == 0.0)
        return std::nullopt;
    double along = (d * d + ra * ra - rb * rb) / (2.0 * d);
    double h2 = ra * ra - along * along;
    if (h2 < 0.0)
        return std::nullopt;
    double h = std::sqrt(h2);
    return Pt{a.x + (along * dx - h * dy) / d, a.y + (along * dy + h * dx) / d};
}

// Crank-rocker: ground from (0, 0) to (3, 0), crank 1, coupler 3, rocker 2. The crank turns all
// the way round; the coupler joint stays left of the way from the crank end to the rocker pivot
// (above the ground).
struct FourBar {
    static constexpr double kGround = 3.0, kCrank = 1.0, kCoupler = 3.0, kRocker = 2.0;
    static Pt pivot() { return {0.0, 0.0}; }
    static Pt rockerPivot() { return {kGround, 0.0}; }
    static Pt crankEnd(double angle) { return {kCrank * std::cos(angle), kCrank * std::sin(angle)}; }
    static Pt couplerJoint(double angle)
    {
        return leftIntersection(crankEnd(angle), kCoupler, rockerPivot(), kRocker).value();
    }
};

// Slider-crank: crank 1 about (0, 0), rod 3, slider on the line y = offset, ahead in +x.
struct SliderCrank {
    static constexpr double kCrank = 1.0, kRod = 3.0;
    static Pt crankEnd(double angle) { return {kCrank * std::cos(angle), kCrank * std::sin(angle)}; }
    static Pt slider(double angle, double offset)
    {
        Pt b = crankEnd(angle);
        double dy = offset - b.y;
        return {b.x + std::sqrt(kRod * kRod - dy * dy), offset};
    }
};

// n four-bars in a row sharing joints: stage i turns about pivot (3i, 0) with input link 1,
// coupler 3 and output link 1 about (3(i + 1), 0); its output joint is the next stage's input
// joint. Each stage is a parallelogram, so every stage follows the first input angle exactly and
// a chain of any length stays assembled; the input swings around 90 degrees, far from the
// dead positions at 0 and 180.
struct FourBarChain {
    static constexpr double kSpacing = 3.0, kLink = 1.0, kCoupler = 3.0;
    static Pt pivot(int i) { return {kSpacing * i, 0.0}; }
    // joints[0] is the driven input joint, joints[i + 1] the output joint of stage i.
    static std::vector<Pt> joints(int n, double inputAngle)
    {
        std::vector<Pt> j{{std::cos(inputAngle), std::sin(inputAngle)}};
        for (int i = 0; i < n; ++i)
            j.push_back(leftIntersection(j.back(), kCoupler, pivot(i + 1), kLink).value());
        return j;
    }
};

// Six points held by eight distances, p1 and p2 fixed: no sequence of two-circle intersections
// places p3 ... p6, so the solver must guess. The rods' lengths are those of the start picture;
// the driven value is the length of the first rod, p2-p3.
struct SixPoints {
    struct Rod {
        int a, b;
    };
    static std::vector<Pt> start()
    {
        return {{0.2, 0.0}, {0.7, 0.0}, {0.9, 0.4}, {0.8, 0.8}, {0.3, 0.7}, {0.1, 0.5}};
    }
    static std::vector<Rod> rods()
    {
        return {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {0, 3}, {1, 4}, {2, 5}};
    }
};
