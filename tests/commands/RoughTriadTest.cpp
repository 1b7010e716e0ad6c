// tests/commands/RoughTriadTest.cpp
//
// A first solve of a roughly drawn triad: the triangle P, Q, R hung from G1, G2 and G3 by three
// bars, G1 on a crank about A that is turned to 0.3 before the solve. Fixed A (0, 0), G2 (4, 0)
// and G3 (2, 4); P, Q and R drawn at random within 0.6 of (1.5, 1), (3, 1) and (2.2, 2.5). The
// solve takes a pose with the drawing's own configuration, Q on the drawn side of the way from P
// to G2 and the triangle turned as drawn, whenever one exists, and the one nearest the drawing.
//
// The poses are worked out here on their own: P runs round its circle about G1 (its angle a),
// Q meets the circles (P, |PQ|) and (G2, |G2 Q|) on the drawn side, R meets (P, |PR|) and
// (Q, |QR|) with the drawn turn, and g(a) = |G3 R| - |G3 R| drawn vanishes at a pose. Every sign
// change of g over a fine sampling of the circle is bisected to the round-off.
#include "commands/InternalSymbolCommander.h"
#include "elements/SymbolPoint.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
// The solver's iterative step stops at a residual of 1e-7: poses agree to about that.
constexpr double kIterated = 1e-6;

struct Pt {
    double x, y;
};
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
double cross(Pt a, Pt b) { return a.x * b.y - a.y * b.x; }
double dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The meeting point of the circles (c1, r1) and (c2, r2) left (side > 0) or right (side < 0) of
// the way from c1 to c2.
std::optional<Pt> meet(Pt c1, double r1, Pt c2, double r2, double side) {
    const double e = dist(c1, c2);
    const double a = (r1 * r1 - r2 * r2 + e * e) / (2 * e);
    const double h2 = r1 * r1 - a * a;
    if (e == 0 || h2 < 0) return std::nullopt;
    const double h = std::sqrt(h2) * (side > 0 ? 1 : -1);
    const Pt u{(c2.x - c1.x) / e, (c2.y - c1.y) / e};
    return Pt{c1.x + a * u.x - h * u.y, c1.y + a * u.y + h * u.x};
}

struct Triad {
    Pt p, q, r;   // as drawn
};
const Pt kA{0, 0}, kG1Drawn{1, 0}, kG2{4, 0}, kG3{2, 4};
const Pt kG1{std::cos(0.3), std::sin(0.3)};

struct Pose {
    Pt p, q, r;
};

// The pose for P at angle a about G1, with the drawn sides; none where a circle pair misses.
std::optional<Pose> poseAt(const Triad& t, double a) {
    const double l1 = dist(kG1Drawn, t.p), l2 = dist(kG2, t.q);
    const double pq = dist(t.p, t.q), pr = dist(t.p, t.r), qr = dist(t.q, t.r);
    const double qSide = cross(kG2 - t.p, t.q - t.p), turn = cross(t.q - t.p, t.r - t.p);
    const Pt p{kG1.x + l1 * std::cos(a), kG1.y + l1 * std::sin(a)};
    const auto q = meet(p, pq, kG2, l2, qSide);
    if (!q) return std::nullopt;
    const auto r = meet(p, pr, *q, qr, turn);
    if (!r) return std::nullopt;
    return Pose{p, *q, *r};
}
double g(const Triad& t, const Pose& s) { return dist(kG3, s.r) - dist(kG3, t.r); }

// Every pose with the drawn configuration: besides Q's side and the triangle's turn, R on the
// drawn side of the way from Q to G3, the elbow of the pair of bars R hangs from.
std::vector<Pose> poses(const Triad& t) {
    std::vector<Pose> found;
    constexpr int kSamples = 20000;
    std::optional<Pose> before;
    double aBefore = 0;
    for (int i = 0; i <= kSamples; ++i) {
        const double a = -kPi + 2 * kPi * i / kSamples;
        const auto s = poseAt(t, a);
        if (s && before && (g(t, *s) < 0) != (g(t, *before) < 0)) {
            double lo = aBefore, hi = a;
            for (int k = 0; k < 100; ++k) {
                const double m = (lo + hi) / 2;
                const auto sm = poseAt(t, m);
                if (!sm) break;
                ((g(t, *sm) < 0) == (g(t, *before) < 0) ? lo : hi) = m;
            }
            const auto z = poseAt(t, (lo + hi) / 2);
            if (z && std::fabs(g(t, *z)) < 1e-9 &&
                (cross(kG3 - z->q, z->r - z->q) > 0) == (cross(kG3 - t.q, t.r - t.q) > 0))
                found.push_back(*z);
        }
        before = s;
        aBefore = a;
    }
    return found;
}

std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

TEST(RoughTriad, FirstSolveTakesThePoseOfTheDrawnConfigurationNearestTheDrawing) {
    std::mt19937 random(61);
    const auto uniform = [&] { return double(random()) / 4294967296.0; };
    const auto near = [&](Pt c) {
        const double r = 0.6 * std::sqrt(uniform()), a = 2 * kPi * uniform();
        return Pt{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    };
    int withPose = 0;
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE("triad " + std::to_string(i));
        const Triad t{near({1.5, 1}), near({3, 1}), near({2.2, 2.5})};
        // P's angle about G1 as the drawing has it: the pose nearest the drawing turns P least.
        const double drawnAngle = std::atan2(t.p.y - kG1.y, t.p.x - kG1.x);
        const auto turnFromDrawing = [&](const Pose& s) {
            return std::fabs(std::remainder(std::atan2(s.p.y - kG1.y, s.p.x - kG1.x) - drawnAngle, 2 * kPi));
        };
        const Pose* nearest = nullptr;
        const std::vector<Pose> expected = poses(t);
        for (const Pose& e : expected)
            if (nearest == nullptr || turnFromDrawing(e) < turnFromDrawing(*nearest)) nearest = &e;
        if (nearest == nullptr) continue;
        ++withPose;

        SymbolManager doc;
        InternalSymbolCommander cmd{&doc};
        const std::string lines[] = {
            "Swj A 0 0", "Swj G1 1 0", "Swj G2 4 0", "Swj G3 2 4",
            "Swj P " + number(t.p.x) + " " + number(t.p.y), "Swj Q " + number(t.q.x) + " " + number(t.q.y),
            "Swj R " + number(t.r.x) + " " + number(t.r.y), "Fix A", "Fix G2", "Fix G3",
            "Bar crank A G1", "Bar l1 G1 P", "Bar l2 G2 Q", "Bar l3 G3 R", "Bar pq P Q", "Bar qr Q R",
            "Bar rp R P", "VslV drive A G1 0.3"};
        for (const std::string& line : lines) ASSERT_TRUE(cmd.executeCommandLine(line.c_str())) << line;
        EXPECT_TRUE(cmd.executeCommandLine("Calc"));
        const SymbolPoint* got[] = {doc.findPoint("P"), doc.findPoint("Q"), doc.findPoint("R")};
        const Pt want[] = {nearest->p, nearest->q, nearest->r};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(want[k].x, got[k]->x(), kIterated) << "PQR"[k];
            EXPECT_NEAR(want[k].y, got[k]->y(), kIterated) << "PQR"[k];
        }
    }
    EXPECT_GE(withPose, 100);
}

}  // namespace
