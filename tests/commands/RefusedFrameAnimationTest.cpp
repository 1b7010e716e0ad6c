// tests/commands/RefusedFrameAnimationTest.cpp
//
// Slider-cranks and four-bars swung by "Anim -pa" past the limits of their drive: a frame the
// mechanism cannot take is refused and leaves every joint where it was, the swing turns back, and
// the next frame goes on from the pose taken last, on its branch. Each frame is judged by the
// closed form of its mechanism at the driven value, which the test follows itself: the swing turns
// at its ends and at every frame the closed form has no pose for. With other plans allowed, a
// plan that computes the driven value from the mechanism, instead of driving by it, takes no frame.
// A frame taken exactly at a guide's end, where the slider's point or the crank stands where its
// two branches meet, goes back along the branch it came by once the frame past it is refused, or
// the swing turns there at the end of its range, on the drawing as given and on it turned, scaled
// and moved. A refused frame on an end of the range turns the swing once.
#include "commands/InternalSymbolCommander.h"
#include "elements/SymbolPoint.h"
#include "symbols/AnimationProbe.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using kelo::test::Pt;

// The solver's poses against the closed form: far below the drawing's six printed decimals,
// far above the round-off of a pose a few hundredths from a limit.
constexpr double kTol = 1e-9;
// Where two bars line up their joint moves with the square root of a change of length, so a
// drawing turned or scaled, whose lengths carry round-off, puts it only this close.
constexpr double kTolLinedUp = 1e-6;
// Lengths this close (relative) line the bars up.
constexpr double kLinedUp = 1e-12;
// The swing puts a value this close to an end exactly on it (as the animation does).
constexpr double kEndSnap = 1e-10;

enum class Drive {
    sliderPosition,   // a slider-crank by its slider's distance along the guide
    sliderCrank,      // a slider-crank by the slope of its crank AB
    fourBarCrank,     // a four-bar by the slope of its crank AB
    fourBarRocker,    // a four-bar by the slope of its rocker DC
    trammelSlider,    // a trammel by its slider C's distance along the guide
};

constexpr double kGuideStart = -4, kGuideEnd = 5;
// A trammel's second guide runs up from the first guide's line at x = 0.
constexpr double kCrossGuideLength = 5;

// A at (0, 0) fixed, crank AB, rod (or coupler) BC. Slider-cranks: C slides on the guide y = at
// from (guideStart, at) to (guideEnd, at), whose slider's distance counts from its first end.
// Four-bars: D at (at, 0) fixed, rocker DC. Trammels: no crank; B slides on the guide x = 0 from
// (0, at) to (0, at + kCrossGuideLength). `left` gives the drawn pose and the branch every frame
// keeps: B left of A->S (slider position), C ahead of B along the guide (slider-crank's crank), C
// left of B->D (four-bar's crank), B left of A->C (four-bar's rocker), B above the guide (trammel).
struct Case {
    const char* name;
    Drive drive;
    double crank, rod, rocker, at, drawnValue;
    bool left;
    double from, to;
    int stepsBetween, frames;
    double guideStart = kGuideStart, guideEnd = kGuideEnd;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The same drawing turned by `turn` degrees about the origin, then scaled and moved: the frames
// refused and the poses (turned, scaled and moved alike) must not change.
struct Placement {
    const char* name;
    double turn, scale, dx, dy;
    Pt place(Pt p) const {
        const double c = std::cos(turn * kDegree), s = std::sin(turn * kDegree);
        return {scale * (c * p.x - s * p.y) + dx, scale * (s * p.x + c * p.y) + dy};
    }
    static constexpr double kDegree = 3.14159265358979323846 / 180;
};
void PrintTo(const Placement& p, std::ostream* out) { *out << p.name; }

const Placement kAsDrawn{"", 0, 1, 0, 0};
const Placement kPlacements[] = {
    kAsDrawn,
    {"Turned15", 15, 1, 0, 0},
    {"Turned30", 30, 1, 0, 0},
    {"Scaled037", 0, 0.37, 0, 0},
    {"Scaled4", 0, 4, 0, 0},
    {"Moved", 0, 1, 2.75, -1.5},
    {"Turned15Scaled037Moved", 15, 0.37, -0.6, 1.3},
    {"Turned30Scaled4Moved", 30, 4, 3.1, 2.2},
};

const Case kCases[] = {
    // The reported drawing: drawn at crank 60 degrees, pushed past both limits of the slider.
    {"reported", Drive::sliderPosition, 1, 2.5, 0, 0, 6.8452078799117149, true, 5.45, 7.55, 40, 55},
    {"offsetSliderRightBranch", Drive::sliderPosition, 0.8, 1.7, 0, 0.3, 5.8, false, 4.5, 7.0, 23, 120},
    {"offsetSliderCrank", Drive::sliderCrank, 1, 1.2, 0, 0.5, 0.3, true, -1.6, 1.0, 17, 90},
    {"doubleRockerCrank", Drive::fourBarCrank, 2.2, 0.8, 1.5, 2, 0.7, true, 0.0, 1.5, 19, 120},
    {"crankRockerRocker", Drive::fourBarRocker, 1, 2, 1.5, 2, 1.2, true, 0.3, 2.8, 23, 120},
    {"rockerRightBranch", Drive::fourBarRocker, 1.3, 1.9, 1.2, 1.6, 1.6, false, 0.1, 3.1, 29, 150},
};

// A pose at the end lies on both branches: after the refused frame past it the swing comes back to
// it and goes on along the branch it came by, also where the search of other plans after the
// refused frame prepares the plan anew from that pose, which shows no branch.
const Case kAtAGuidesEnd[] = {
    // Frames land exactly on a guide's end, in steps of 0.25. The reported drawing: past the
    // reach 3.5 (frame 4), then past the guide's first end (2, 0), where the slider's point stands
    // on its guide's line at distance 0, and up again.
    {"pastTheGuidesFirstEnd", Drive::sliderPosition, 1, 2.5, 0, 0, 1, true, -1.5, 2, 13, 30, 2, 5},
    // In steps of 0.375 the side values on the way down predict exactly 0 for the end itself.
    {"pastTheGuidesFirstEndPredictedThere", Drive::sliderPosition, 1, 3, 0, 0, 0.75, true, -0.75, 1.875, 6, 30, 2, 5},
    // The guide's second end at the reach, B below the guide: the crank lies along the rod there.
    {"pastTheGuidesSecondEndAtTheReach", Drive::sliderPosition, 1, 2.5, 0, 0, 1, false, 0.5, 2, 5, 30, 2, 3.5},
    // The reach 2 (frame 5) an eighth short of the guide's second end, in steps of an eighth, B
    // below the guide: back from the reach with B below, also where the crank's height there is
    // the round-off of a square root, not 0.
    {"backFromTheReachShortOfTheGuidesEnd", Drive::sliderPosition, 0.625, 1.375, 0, 0, 2.375, false, 0, 3, 23, 30,
     -0.875, 2.125},
    // Driven by the crank's slope, the rod just reaches the guide at slope 0 (frame 7), C there
    // straight above B: back from that touching with C ahead of B, as it came.
    {"sliderCrankBackFromTheRodsReach", Drive::sliderCrank, 1, 0.5, 0, 0.5, 0.5, true, -0.5, 1, 5, 30},
    // C's guide reaches past the rod; B's guide starts on C's guide, where B stands when C is a
    // rod's length from it.
    {"trammelPastTheEndOfItsCrossGuide", Drive::trammelSlider, 0, 3, 0, 0, 3, true, 1, 3.5, 9, 30, -5, 5},
    // Drawn on the guide's first end: the first frame goes along the guide, up to the reach,
    // back to the end and up again.
    {"drawnOnTheGuidesFirstEnd", Drive::sliderPosition, 1, 2.5, 0, 0, 0, true, -1.5, 2, 13, 30, 2, 5},
    // The same, the first frame past the end: refused, then along the guide.
    {"drawnOnTheGuidesFirstEndFirstPastIt", Drive::sliderPosition, 1, 2.5, 0, 0, 0, true, 2, -1.5, 13, 30, 2, 5},
    // The crank along the rod at the inner reach, B above the guide (right of A->S, S on the
    // left): back from there with B above.
    {"atTheInnerReach", Drive::sliderPosition, 1.125, 1.625, 0, 0, 0.25, false, -0.75, 4.375, 40, 74, -2, 2},
    // The range ends exactly at the reach 3.5 (frame 2), where the crank lies along the rod: the
    // swing turns there by its range and comes back with B above, as it went up, and C, three
    // steps from the guide's first end, back along the guide.
    {"rangeEndsAtTheReach", Drive::sliderPosition, 1, 2.5, 0, 0, 0.5, true, -0.5, 0.75, 4, 30, 2.75, 5},
    // The range ends exactly on the guide's first end (2, 0) (frame 11), where the slider's point
    // stands on its guide's line at distance 0: back up along the guide from there.
    {"rangeEndsOnTheGuidesFirstEnd", Drive::sliderPosition, 1, 2.5, 0, 0, 1, true, 0, 2, 7, 30, 2, 5},
    // The range ends one step past the guide's first end (2, 0): the frame there (frame 8) is
    // refused and the swing turns once, back up.
    {"rangeEndsOneStepPastTheGuidesEnd", Drive::sliderPosition, 1, 2.5, 0, 0, 1, true, -0.25, 1.25, 5, 30, 2, 5},
};

std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

bool meet(double d, double r1, double r2) { return d <= r1 + r2 && d >= std::fabs(r1 - r2); }
bool linedUp(double d, double r1, double r2) {
    return std::fabs(d - (r1 + r2)) <= kLinedUp * (r1 + r2) ||
           std::fabs(d - std::fabs(r1 - r2)) <= kLinedUp * (r1 + r2);
}

bool bySlider(const Case& k) { return k.drive == Drive::sliderPosition || k.drive == Drive::trammelSlider; }

// The driven value v of the drawing as placed: a distance scales, a slope turns.
double drivenValue(const Case& k, const Placement& placement, double v) {
    return bySlider(k) ? v * placement.scale : v + placement.turn * Placement::kDegree;
}

// Whether the slider's distance v from the guide's first end lies on the guide.
bool onGuide(const Case& k, double v) { return v >= 0 && v <= k.guideEnd - k.guideStart; }

// The joints B and C of the closed form at value v, or none where the mechanism has no pose.
struct Pose {
    Pt b, c;
    bool linedUp = false;   // two bars line up (the crank along the rod, the rod across a guide)
};
std::optional<Pose> closedForm(const Case& k, double v) {
    const Pt a{0, 0};
    switch (k.drive) {
    case Drive::sliderPosition: {
        const Pt s{k.guideStart + v, k.at};
        const double d = std::hypot(s.x, s.y);
        if (!onGuide(k, v) || !meet(d, k.crank, k.rod)) return std::nullopt;
        return Pose{kelo::test::circlesMeet(a, k.crank, s, k.rod, k.left), s, linedUp(d, k.crank, k.rod)};
    }
    case Drive::trammelSlider: {
        const Pt c{k.guideStart + v, k.at};
        if (!onGuide(k, v) || std::fabs(c.x) > k.rod) return std::nullopt;
        const double up = (k.left ? 1 : -1) * std::sqrt(k.rod * k.rod - c.x * c.x);
        if (up < 0 || up > kCrossGuideLength) return std::nullopt;
        return Pose{{0, k.at + up}, c, linedUp(std::fabs(c.x), k.rod, 0)};
    }
    case Drive::sliderCrank: {
        const Pt b{k.crank * std::cos(v), k.crank * std::sin(v)};
        const double dy = k.at - b.y;
        if (std::fabs(dy) > k.rod) return std::nullopt;
        const double dx = std::sqrt(k.rod * k.rod - dy * dy);
        return Pose{b, {b.x + (k.left ? dx : -dx), k.at}, linedUp(std::fabs(dy), k.rod, 0)};
    }
    case Drive::fourBarCrank: {
        const Pt b{k.crank * std::cos(v), k.crank * std::sin(v)}, d{k.at, 0};
        if (!meet(std::hypot(d.x - b.x, d.y - b.y), k.rod, k.rocker)) return std::nullopt;
        return Pose{b, kelo::test::circlesMeet(b, k.rod, d, k.rocker, k.left)};
    }
    case Drive::fourBarRocker: {
        const Pt c{k.at + k.rocker * std::cos(v), k.rocker * std::sin(v)};
        if (!meet(std::hypot(c.x, c.y), k.crank, k.rod)) return std::nullopt;
        return Pose{kelo::test::circlesMeet(a, k.crank, c, k.rod, k.left), c};
    }
    }
    return std::nullopt;
}

// The drawing at the drawn value as command lines, placed, with the driven parameter last.
std::vector<std::string> drawing(const Case& k, const Placement& placement) {
    const Pose p = *closedForm(k, k.drawnValue);
    auto joint = [&](const char* name, Pt q) {
        const Pt at = placement.place(q);
        return std::string("Swj ") + name + " " + number(at.x) + " " + number(at.y);
    };
    auto slider = [&](const char* name, Pt q, double angle, const char* guide) {
        const Pt at = placement.place(q);
        return std::string("Slj ") + name + " " + number(at.x) + " " + number(at.y) + " " +
               number(angle + placement.turn) + " " + guide;
    };
    std::vector<std::string> lines{joint("A", {0, 0}), "Fix A", joint("B", p.b), joint("C", p.c),
                                   "Bar crank A B", "Bar rod B C"};
    if (k.drive == Drive::trammelSlider)
        lines = {joint("B", p.b), joint("C", p.c), "Bar rod B C"};
    if (k.drive == Drive::fourBarCrank || k.drive == Drive::fourBarRocker) {
        lines.insert(lines.end(), {joint("D", {k.at, 0}), "Fix D", "Bar rocker D C"});
    } else {
        lines.insert(lines.end(), {joint("G1", {k.guideStart, k.at}), "Fix G1", joint("G2", {k.guideEnd, k.at}),
                                   "Fix G2", "Bar g G1 G2", slider("sc", {p.c.x, k.at}, 0, "g"),
                                   "Connect C sc"});
    }
    if (k.drive == Drive::trammelSlider) {
        lines.insert(lines.end(), {joint("G3", {0, k.at}), "Fix G3", joint("G4", {0, k.at + kCrossGuideLength}),
                                   "Fix G4", "Bar gv G3 G4", slider("sb", {0, p.b.y}, 90, "gv"),
                                   "Connect B sb"});
    }
    const std::string t = "Param t " + number(drivenValue(k, placement, k.drawnValue));
    if (k.drive == Drive::fourBarRocker)
        lines.insert(lines.end(), {t, "VslV drive D C t"});
    else if (k.drive == Drive::sliderCrank || k.drive == Drive::fourBarCrank)
        lines.insert(lines.end(), {t, "VslV drive A B t"});
    return lines;
}

// Each drawing with and without the solver's search of other plans after a failed value, placed.
class RefusedFrameAnimation : public ::testing::TestWithParam<std::tuple<Case, bool, Placement>> {
protected:
    void SetUp() override {
        doc.setDrawAssistant(&probe);
        doc.setStopRequestsPossible(false);
    }
    kelo::test::FlushProbe probe;
    SymbolManager doc;
    InternalSymbolCommander cmd{&doc};
};

TEST_P(RefusedFrameAnimation, GoesOnFromThePoseTakenLast) {
    const auto& [k, otherPlans, placement] = GetParam();
    ::testing::internal::CaptureStdout();   // the parameter announces its values
    ::testing::internal::CaptureStderr();   // the refused frames are named
    for (const std::string& line : drawing(k, placement)) EXPECT_TRUE(cmd.executeCommandLine(line.c_str())) << line;
    if (otherPlans) {
        EXPECT_TRUE(cmd.executeCommandLine("SetSwitchTo CanTryOtherPlan 1"));
    }
    std::vector<Pose> shown;
    probe.onFlush = [&] {
        const SymbolPoint* b = doc.findPoint("B");
        const SymbolPoint* c = doc.findPoint("C");
        if (b && c) shown.push_back({{b->x(), b->y()}, {c->x(), c->y()}});
    };
    const std::string animate = "Anim -pa " + number(drivenValue(k, placement, k.from)) + " " +
                                number(drivenValue(k, placement, k.to)) + " " +
                                std::to_string(k.stepsBetween) + " " + std::to_string(k.frames) +
                                (bySlider(k) ? " sc.dist" : " t");
    cmd.executeCommandLine(animate.c_str());
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(shown.size(), std::size_t(k.frames));

    const double range = k.to - k.from;
    double step = range / (k.stepsBetween + 1), v = k.drawnValue;
    bool onEnd = false;   // v was put on an end, where the step turned
    int refused = 0;
    for (int frame = 0; frame < k.frames; ++frame) {
        const std::optional<Pose> expected = closedForm(k, v);
        const Pose& at = shown[std::size_t(frame)];
        if (expected) {
            const Pt b = placement.place(expected->b), c = placement.place(expected->c);
            const double tol = (expected->linedUp ? kTolLinedUp : kTol) * placement.scale;
            EXPECT_NEAR(at.b.x, b.x, tol) << "frame " << frame + 1 << " at " << v;
            EXPECT_NEAR(at.b.y, b.y, tol) << "frame " << frame + 1 << " at " << v;
            EXPECT_NEAR(at.c.x, c.x, tol) << "frame " << frame + 1 << " at " << v;
            EXPECT_NEAR(at.c.y, c.y, tol) << "frame " << frame + 1 << " at " << v;
        } else {
            ++refused;
            // The swing turns back at a refused frame, once: on an end it has turned already.
            if (!onEnd) step = -step;
            // Refused: every joint exactly where the frame before left it.
            const Pose& before = shown[std::size_t(frame > 0 ? frame - 1 : 0)];
            EXPECT_TRUE(at.b.x == before.b.x && at.b.y == before.b.y && at.c.x == before.c.x &&
                        at.c.y == before.c.y)
                << "refused frame " << frame + 1 << " moved";
        }
        v += step;
        onEnd = false;
        if (std::fabs(k.to - v) < kEndSnap || (k.to - v) * range < 0) v = k.to, step = -step, onEnd = true;
        if (std::fabs(k.from - v) < kEndSnap || (k.from - v) * range > 0) v = k.from, step = -step, onEnd = true;
    }
    EXPECT_EQ(doc.lastAnimation().refused, refused);
    EXPECT_GT(refused, 1) << "the swing should pass a limit";
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Case, bool, Placement>>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "OtherPlans" : "") +
           std::get<2>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedFrameAnimation,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool(),
                                            ::testing::Values(kAsDrawn)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(AtAGuidesEnd, RefusedFrameAnimation,
                         ::testing::Combine(::testing::ValuesIn(kAtAGuidesEnd), ::testing::Bool(),
                                            ::testing::ValuesIn(kPlacements)),
                         caseName);

}  // namespace
