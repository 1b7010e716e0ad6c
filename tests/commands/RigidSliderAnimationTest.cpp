// tests/commands/RigidSliderAnimationTest.cpp
//
// A triangle ABC with a sliding joint P on one of its bars and a bar from P to the opposite
// joint Q: the bar PQ puts P at one place on its bar, so the whole is one rigid body. With one
// joint F fixed, it turns about F; a drive of the slope of AB (drawn along x) to t turns every
// joint by t about F: X = F + R(t) (X0 - F). Every frame of the parameter swing and of the line
// drive lies there. The matching counts the slider's angle to PQ as an equation of its own, so
// the first distribution takes the turn from it and computes the animated parameter; the
// animation must still start and take every frame at once, the same on every run, so the time
// limit is set far out and the distributions tried are counted.
#include "commands/InternalSymbolCommander.h"
#include "elements/SymbolPoint.h"
#include "network/CNManager.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/AnimationProbe.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using kelo::test::Pt;

constexpr double kPi = 3.141592653589793;
constexpr double kFrameStep = kPi / 18;   // 10 degrees
constexpr int kFrames = 10;               // from 0 to 90 degrees
// The solver's iterative tolerance: a body fixed away from A is turned by an iteration.
constexpr double kTol = 1e-6;

struct Body {
    std::string name;
    std::map<std::string, Pt> drawn;   // A, B, C and P
    const char* slideBar;              // the bar P slides on
    const char* opposite;              // the joint the bar from P goes to
    const char* fixed;
};
void PrintTo(const Body& b, std::ostream* out) { *out << b.name; }

std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The drawing as the report of the fault gives it, then seeded random triangles (the same on
// every run), the slider on each bar in turn and each joint fixed in turn.
std::vector<Body> bodies() {
    std::vector<Body> all{{"drawn",
                           {{"A", {0, 0}}, {"B", {2, 0}}, {"C", {0.5, 1.5}}, {"P", {1.2, 0}}},
                           "ab",
                           "C",
                           "A"}};
    std::mt19937 random(6161);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const char* const slideBars[] = {"ab", "bc", "ca"};
    const char* const opposites[] = {"C", "A", "B"};
    const char* const joints[] = {"A", "B", "C"};
    for (int n = 0; n < 9; ++n) {
        const Pt a{0, 0}, b{uniform(1, 3), 0}, c{uniform(-1, 3), uniform(0.5, 2)};
        // P on the bar from the first of its joints to the second, a share s along.
        const Pt ends[3][2] = {{a, b}, {b, c}, {c, a}};
        const Pt* end = ends[n % 3];
        const double s = uniform(0.2, 0.8);
        const Pt p{end[0].x + s * (end[1].x - end[0].x), end[0].y + s * (end[1].y - end[0].y)};
        all.push_back({"random" + std::to_string(n),
                       {{"A", a}, {"B", b}, {"C", c}, {"P", p}},
                       slideBars[n % 3],
                       opposites[n % 3],
                       joints[(n / 3 + n) % 3]});
    }
    return all;
}

enum class Drive { parameter, line };

class RigidSliderAnimation
    : public ::testing::TestWithParam<std::tuple<Body, Drive>> {
protected:
    void SetUp() override {
        doc.setDrawAssistant(&probe);
        doc.setStopRequestsPossible(false);
    }
    bool run(const std::string& line) { return cmd.executeCommandLine(line.c_str()); }

    kelo::test::FlushProbe probe;
    SymbolManager doc;
    InternalSymbolCommander cmd{&doc};
};

TEST_P(RigidSliderAnimation, EveryFrameTurnsTheBodyAboutItsFixedJoint) {
    const auto& [body, drive] = GetParam();
    std::vector<std::string> lines;
    for (const char* joint : {"A", "B", "C"})
        lines.push_back(std::string("Swj ") + joint + " " + number(body.drawn.at(joint).x) + " " +
                        number(body.drawn.at(joint).y));
    lines.push_back(std::string("Fix ") + body.fixed);
    lines.insert(lines.end(), {"Bar ab A B", "Bar bc B C", "Bar ca C A"});
    lines.push_back("Slj P " + number(body.drawn.at("P").x) + " " + number(body.drawn.at("P").y) +
                    " " + body.slideBar);
    lines.push_back(std::string("Bar pq P ") + body.opposite);
    lines.insert(lines.end(), {"Param t 0", "VslV drive A B t"});
    ::testing::internal::CaptureStdout();   // the parameter announces its values
    ::testing::internal::CaptureStderr();
    for (const std::string& line : lines) EXPECT_TRUE(run(line)) << line;
    auto* manager = dynamic_cast<CNManager*>(doc.solver());
    ASSERT_NE(manager, nullptr);
    manager->setWatchdogLimit(1e9);

    // Each frame's joints, taken when it is shown; checked once the output is no longer held.
    std::vector<std::map<std::string, Pt>> frames;
    probe.onFlush = [&] {
        std::map<std::string, Pt>& shown = frames.emplace_back();
        for (const auto& [name, drawn] : body.drawn)
            if (const SymbolPoint* point = doc.findPoint(name.c_str()))
                shown[name] = {point->x(), point->y()};
    };
    const bool ok = run(drive == Drive::parameter ? "Anim -pa 0 1.5707963267948966 8 10 t"
                                                  : "Anim 10 10 ab");
    ::testing::internal::GetCapturedStdout();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ok) << printed.substr(0, 400);
    EXPECT_EQ(doc.lastAnimation().solved, kFrames);
    // The first distribution and the one that drives by the parameter, for all frames together.
    EXPECT_LE(CNManager::numDistributions(), 2);
    ASSERT_EQ(frames.size(), std::size_t(kFrames));
    const Pt f = body.drawn.at(body.fixed);
    for (int frame = 0; frame < kFrames; ++frame) {
        const double c = std::cos(frame * kFrameStep), s = std::sin(frame * kFrameStep);
        for (const auto& [name, x0] : body.drawn) {
            ASSERT_EQ(frames[frame].count(name), 1u) << name;
            const Pt at = frames[frame].at(name);
            const double dx = x0.x - f.x, dy = x0.y - f.y;
            EXPECT_NEAR(at.x, f.x + c * dx - s * dy, kTol) << name << " frame " << frame;
            EXPECT_NEAR(at.y, f.y + s * dx + c * dy, kTol) << name << " frame " << frame;
        }
    }
}

// Fixed at two joints the body cannot turn: keeping the parameter out of the matching gives it
// nothing to drive either, and the animation refuses to start as before, nothing moved.
TEST(RigidSliderAnimationFixedTwice, RefusesToStartAndMovesNothing) {
    SymbolManager doc;
    InternalSymbolCommander cmd{&doc};
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    for (const char* line : {"Swj A 0 0", "Fix A", "Swj B 2 0", "Swj C 0.5 1.5", "Fix C", "Bar ab A B",
                             "Bar bc B C", "Bar ca C A", "Slj P 1.2 0 ab", "Bar pc P C", "Param t 0",
                             "VslV drive A B t"})
        EXPECT_TRUE(cmd.executeCommandLine(line)) << line;
    const bool ok = cmd.executeCommandLine("Anim -pa 0 1.5707963267948966 8 10 t");
    ::testing::internal::GetCapturedStdout();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_NE(printed.find("Error 162"), std::string::npos) << printed.substr(0, 400);
    const SymbolPoint* b = doc.findPoint("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x(), 2.0);
    EXPECT_EQ(b->y(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RigidSliderAnimation,
    ::testing::Combine(::testing::ValuesIn(bodies()),
                       ::testing::Values(Drive::parameter, Drive::line)),
    [](const auto& info) {
        return std::get<0>(info.param).name +
               (std::get<1>(info.param) == Drive::parameter ? "_parameter" : "_line");
    });

}  // namespace
