// tests/commands/EllipticalTrammelTest.cpp
//
// The elliptical trammel: sliders A and B on perpendicular guides through the origin O, joined
// by a bar of length 3 whose slope th (the direction from A to B) is driven. In the frame of the
// guides, A's guide along u and B's along v (u turned by +90 degrees), and with p = th minus the
// angle of u: A = O - 3 cos p u, B = O + 3 sin p v. Both slider positions are smooth in th, also
// where the bar lies along a guide (p = 90 or 270 degrees), so every frame of a drive through
// those poses, or landing on them, is taken and lies on this closed form. Beside it an
// anti-parallelogram driven through its change point keeps its branch, and a change whose
// result would turn a slope round is refused.
#include "commands/InternalSymbolCommander.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "support/Scratch.h"
#include "symbols/AnimationProbe.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kelo::test::Pt;
using kelo::test::readFile;
using kelo::test::splitLines;

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180.0;
constexpr double kLength = 3.0;
// The solver's iterative tolerance.
constexpr double kTol = 1e-6;
// The text save writes six decimals.
constexpr double kSaved = 2e-6;

// The guides' frame: its origin and the angle of A's guide (degrees).
struct Guides {
    double ox, oy, angleDeg;
    Pt at(double along, double across) const {
        const double c = std::cos(angleDeg * kDeg), s = std::sin(angleDeg * kDeg);
        return {ox + along * c - across * s, oy + along * s + across * c};
    }
    Pt a(double th) const { return at(-kLength * std::cos(th - angleDeg * kDeg), 0.0); }
    Pt b(double th) const { return at(0.0, kLength * std::sin(th - angleDeg * kDeg)); }
};

enum class Build { fix1D, lineAndVonL };
enum class Drive { slope, line };

struct Case {
    const char* name;
    Guides guides;
    Build build;
    Drive drive;
    double fromDeg;   // the slope the drawing is built at, where the drive starts
    double stepDeg;   // the step of one frame
    int frames;       // the first frame shows the start
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The drawing at the start slope, then the drive.
std::vector<std::string> script(const Case& c) {
    const double th0 = c.fromDeg * kDeg;
    const Pt a = c.guides.a(th0), b = c.guides.b(th0);
    std::vector<std::string> lines{"Swj A " + number(a.x) + " " + number(a.y),
                                   "Swj B " + number(b.x) + " " + number(b.y), "Bar ab A B"};
    if (c.build == Build::fix1D) {
        lines.push_back("Fix1D A " + number(c.guides.angleDeg));
        lines.push_back("Fix1D B " + number(c.guides.angleDeg + 90));
    } else {
        const std::string o = number(c.guides.ox) + " " + number(c.guides.oy) + " ";
        lines.push_back("Line2 gA " + o + number(c.guides.angleDeg));
        lines.push_back("Line2 gB " + o + number(c.guides.angleDeg + 90));
        lines.push_back("Fix gA");
        lines.push_back("Fix gB");
        lines.push_back("VonL A gA");
        lines.push_back("VonL B gB");
    }
    if (c.drive == Drive::slope) {
        const double to = c.fromDeg + c.stepDeg * (c.frames - 1);
        lines.push_back("Param th " + number(th0));
        lines.push_back("VslV drive A B th");
        lines.push_back("Anim -pa " + number(th0) + " " + number(to * kDeg) + " " +
                        std::to_string(c.frames - 2) + " " + std::to_string(c.frames) + " th");
    } else {
        lines.push_back("Anim " + number(c.stepDeg) + " " + std::to_string(c.frames) + " ab");
    }
    return lines;
}

// A drawing without a window, its lines run through a commander; every frame flushes the probe.
class ScriptedDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        doc.setDrawAssistant(&probe);
        doc.setStopRequestsPossible(false);
    }
    bool run(const std::string& line) { return cmd.executeCommandLine(line.c_str()); }
    void runAll(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) ASSERT_TRUE(run(line)) << line;
    }

    kelo::test::FlushProbe probe;
    SymbolManager doc;
    InternalSymbolCommander cmd{&doc};
};

class EllipticalTrammel : public ScriptedDrawing, public ::testing::WithParamInterface<Case> {};

TEST_P(EllipticalTrammel, EveryFrameLiesOnTheClosedForm) {
    const Case c = GetParam();
    std::vector<std::string> lines = script(c);
    const std::string drive = lines.back();
    lines.pop_back();
    runAll(lines);
    SymbolPoint* a = doc.findPoint("A");
    SymbolPoint* b = doc.findPoint("B");
    SymbolParam* th = doc.findParam("th");
    ASSERT_TRUE(a && b);
    int frame = 0;
    double worst = 0.0;
    probe.onFlush = [&] {
        const double expected = (c.fromDeg + c.stepDeg * frame) * kDeg;
        const std::string where = std::string(c.name) + " frame " + std::to_string(frame) + " at " +
                                  std::to_string(expected / kDeg) + " degrees";
        const Pt ea = c.guides.a(expected), eb = c.guides.b(expected);
        for (double e : {a->x() - ea.x, a->y() - ea.y, b->x() - eb.x, b->y() - eb.y})
            worst = std::max(worst, std::fabs(e));
        EXPECT_NEAR(a->x(), ea.x, kTol) << where;
        EXPECT_NEAR(a->y(), ea.y, kTol) << where;
        EXPECT_NEAR(b->x(), eb.x, kTol) << where;
        EXPECT_NEAR(b->y(), eb.y, kTol) << where;
        if (th) {
            EXPECT_NEAR(th->getValue(), expected, 1e-12) << where;
        }
        ++frame;
    };
    ::testing::internal::CaptureStderr();
    const bool ok = run(drive);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ok) << printed.substr(0, 400);
    EXPECT_EQ(frame, c.frames);
    EXPECT_EQ(doc.lastAnimation().solved, c.frames);
    EXPECT_EQ(printed.find("<----"), std::string::npos) << printed.substr(0, 400);
    std::printf("%s: largest error %.3g\n", c.name, worst);

    // The saved text holds the slope the drawing shows.
    probe.onFlush = nullptr;
    ASSERT_TRUE(run("SaveModel trammel.txt"));
    std::map<std::string, std::vector<double>> saved;
    for (const std::string& line : splitLines(readFile("trammel.txt"))) {
        std::istringstream words(line);
        std::string word, name;
        if (!(words >> word >> name) || (word != "Swj" && word != "Param")) continue;
        for (double v; words >> v;) saved[name].push_back(v);
    }
    const double last = (c.fromDeg + c.stepDeg * (c.frames - 1)) * kDeg;
    const Pt ea = c.guides.a(last), eb = c.guides.b(last);
    ASSERT_EQ(saved["A"].size(), 2u);
    ASSERT_EQ(saved["B"].size(), 2u);
    EXPECT_NEAR(saved["A"][0], ea.x, kSaved);
    EXPECT_NEAR(saved["A"][1], ea.y, kSaved);
    EXPECT_NEAR(saved["B"][0], eb.x, kSaved);
    EXPECT_NEAR(saved["B"][1], eb.y, kSaved);
    if (c.drive == Drive::slope) {
        ASSERT_EQ(saved["th"].size(), 1u);
        EXPECT_NEAR(saved["th"][0], last, kSaved);
    }
}

const Guides kAxes{0, 0, 0};
const Guides kTurned{1, -0.5, 30};

INSTANTIATE_TEST_SUITE_P(
    Drives, EllipticalTrammel,
    ::testing::Values(
        // The drive of the report: 58 steps between 150 and 280 degrees pass 270.
        Case{"slopePassing270", kAxes, Build::fix1D, Drive::slope, 150, 130.0 / 59, 60},
        Case{"slopeLandingOn270", kAxes, Build::fix1D, Drive::slope, 150, 2.5, 53},
        Case{"slopeDownPassing90", kAxes, Build::fix1D, Drive::slope, 150, -130.0 / 59, 60},
        Case{"slopeDownLandingOn90", kAxes, Build::fix1D, Drive::slope, 150, -2.5, 53},
        Case{"slopeFullTurn", kAxes, Build::fix1D, Drive::slope, 150, 7.0, 55},
        Case{"slopeOnLinesPassing270", kAxes, Build::lineAndVonL, Drive::slope, 150, 130.0 / 59, 60},
        Case{"slopeOnLinesLandingOn270", kAxes, Build::lineAndVonL, Drive::slope, 150, 2.5, 53},
        Case{"slopeTurnedPassing300", kTurned, Build::fix1D, Drive::slope, 180, 130.0 / 59, 60},
        Case{"slopeTurnedLandingOn300", kTurned, Build::fix1D, Drive::slope, 180, 2.5, 53},
        Case{"slopeTurnedOnLinesLandingOn120", kTurned, Build::lineAndVonL, Drive::slope, 180, -2.5, 53},
        Case{"linePassing270", kAxes, Build::fix1D, Drive::line, 150, 2.2, 60},
        Case{"lineLandingOn270", kAxes, Build::fix1D, Drive::line, 150, 2.5, 53},
        Case{"lineTurnedLandingOn300", kTurned, Build::fix1D, Drive::line, 180, 2.5, 53},
        Case{"lineOnLinesPassing270", kAxes, Build::lineAndVonL, Drive::line, 150, 2.2, 60}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The anti-parallelogram: ground A (0, 0) to D (3, 0), crank A-B 1 driven by its slope, coupler
// B-C 3, rocker D-C 1, C not at B + (3, 0) (the parallelogram) but on the other meeting point of
// the circles about B and D. At 0 degrees both branches meet in C = (4, 0): a true change point.
Pt antiC(double t) {
    const Pt b{std::cos(t), std::sin(t)}, d{3, 0}, parallel{b.x + 3, b.y};
    const Pt left = kelo::test::circlesMeet(b, 3, d, 1, true);
    const Pt right = kelo::test::circlesMeet(b, 3, d, 1, false);
    return std::hypot(left.x - parallel.x, left.y - parallel.y) >
                   std::hypot(right.x - parallel.x, right.y - parallel.y)
               ? left
               : right;
}

// Driven from 90 degrees down through 0 in 2.5 degree steps, landing on the change point: every
// frame lies on the anti-parallelogram; at the change point the step may be refused (the drawing
// stays at the frame before), and the drive goes on on the branch it was drawn on.
TEST_F(ScriptedDrawing, AntiParallelogramKeepsItsBranchThroughTheChangePoint) {
    const Pt c0 = antiC(kPi / 2);
    runAll({"Swj A 0 0", "Swj D 3 0", "Swj B 0 1", "Swj C " + number(c0.x) + " " + number(c0.y),
            "Fix A", "Fix D", "Bar crank A B", "Bar coupler B C", "Bar rocker C D",
            "Param th " + number(kPi / 2), "VslV drive A B th"});
    SymbolPoint* b = doc.findPoint("B");
    SymbolPoint* c = doc.findPoint("C");
    ASSERT_TRUE(b && c);
    constexpr int kFrames = 55;   // 90 down to -45 degrees
    int frame = 0;
    Pt before{c->x(), c->y()};
    double worst = 0.0;
    probe.onFlush = [&] {
        const double t = (90 - 2.5 * frame) * kDeg;
        const std::string where = "frame " + std::to_string(frame) + " at " + std::to_string(t / kDeg);
        const Pt ec = antiC(t);
        const bool atChangePoint = frame == 36;
        const bool stayed = std::hypot(c->x() - before.x, c->y() - before.y) < kTol;
        if (!(atChangePoint && stayed)) {
            worst = std::max({worst, std::fabs(b->x() - std::cos(t)), std::fabs(b->y() - std::sin(t)),
                              std::fabs(c->x() - ec.x), std::fabs(c->y() - ec.y)});
            EXPECT_NEAR(b->x(), std::cos(t), kTol) << where;
            EXPECT_NEAR(b->y(), std::sin(t), kTol) << where;
            EXPECT_NEAR(c->x(), ec.x, kTol) << where;
            EXPECT_NEAR(c->y(), ec.y, kTol) << where;
        }
        before = {c->x(), c->y()};
        ++frame;
    };
    ASSERT_TRUE(run("Anim -pa " + number(kPi / 2) + " " + number(-kPi / 4) + " 53 " +
                    std::to_string(kFrames) + " th"));
    EXPECT_EQ(frame, kFrames);
    std::printf("antiParallelogram: largest error %.3g\n", worst);
}

// A point held only by its slope from a fixed point moves to the foot of its place on the new
// slope line. Turned by 2 radians at once, that foot lies behind the fixed point: the slope would
// point the other way, so the change is refused and the drawing stays where it was.
TEST_F(ScriptedDrawing, AChangeThatWouldTurnASlopeRoundIsRefused) {
    runAll({"Swj A 0 0", "Fix A", "Swj B 1 0", "Param th 0", "VslV drive A B th"});
    SymbolPoint* b = doc.findPoint("B");
    SymbolParam* th = doc.findParam("th");
    ASSERT_TRUE(b && th);
    th->setValue(1.0, 2);
    // The foot of (1, 0) on the line through the origin at 1 radian.
    const Pt foot{std::cos(1.0) * std::cos(1.0), std::cos(1.0) * std::sin(1.0)};
    EXPECT_NEAR(b->x(), foot.x, kTol);
    EXPECT_NEAR(b->y(), foot.y, kTol);
    testing::internal::CaptureStderr();
    th->setValue(3.0, 2);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("<----"), std::string::npos) << printed;
    EXPECT_NEAR(th->getValue(), 1.0, 1e-12);
    EXPECT_NEAR(b->x(), foot.x, kTol);
    EXPECT_NEAR(b->y(), foot.y, kTol);
}

}  // namespace
