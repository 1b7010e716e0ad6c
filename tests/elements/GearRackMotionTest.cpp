// tests/elements/GearRackMotionTest.cpp
//
// A wheel of radius r meshing with a rack on a straight guide, turned step by step past a full
// turn both ways. Rolling without slip, the rack moves along its guide by r times the wheel's
// turn (a counter-clockwise turn carries the rim's lowest point in +x), or, with the rack held,
// the wheel's centre (guided or free) moves by the opposite amount; nothing leaves its guide.
// The wheel is turned through its angle parameter and, as the animation drives it, through its
// reference line, whose direction the drive counts within half a turn either way. The guides may
// come after the connection.
#include "elements/GearRackConnection.h"

#include "elements/SimpleBar.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/AnimationProbe.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double kTol = 1e-6;
constexpr double kPi = 3.14159265358979323846;

// What holds the wheel and the rack in place besides the connection.
enum class Hold {
    wheelFixed,      // the centre is fixed and the rack's ends slide along y = rackY
    centreGuided,    // the rack is fixed and the centre slides along y = 0
    centreFree,      // the rack is fixed and nothing but the rack holds the centre
};

// The rack lies along y = rackY between x1 and x2 (its first end at x1); the wheel's centre
// starts at (0, 0) with the start angle a0.
struct Arrangement {
    const char* name;
    double radius;
    double a0;
    double rackY;
    double x1, x2;
    Hold hold;
    bool guidedAfterConnecting;   // the guides and fixings come after the connection
};
void PrintTo(const Arrangement& a, std::ostream* out) { *out << a.name; }

class GearRackMotionTest : public ::testing::TestWithParam<Arrangement> {
protected:
    kelo::test::FlushProbe da;   // flushed once per animation step
    SymbolManager doc;
    Wheel* wheel = nullptr;
    SimpleBar* rack = nullptr;
    GearRackConnection* gearRack = nullptr;
    double accumulatedAtStart = 0.0;

    void SetUp() override { doc.setDrawAssistant(&da); }

    // A fixed horizontal line y = c for a point to slide on.
    SymbolLine* guide(double c) {
        auto* l = new SymbolLine(-c, 0.0, &doc, nullptr);
        l->setFixed(1);
        return l;
    }

    void hold(const Arrangement& a) {
        cs_virtInterface2d* s = doc.solver();
        if (a.hold == Hold::wheelFixed) {
            wheel->rim()->center()->setFixed(1);
            SymbolLine* g = guide(a.rackY);
            s->vinl(rack->firstPoint(), g);
            s->vinl(rack->secondPoint(), g);
            return;
        }
        rack->firstPoint()->setFixed(1);
        rack->secondPoint()->setFixed(1);
        if (a.hold == Hold::centreGuided) s->vinl(wheel->rim()->center(), guide(0.0));
    }

    // The arrangement connected; connecting moves nothing.
    void build(const Arrangement& a) {
        wheel = new Wheel(0, 0, a.radius, a.a0, "W", &doc, nullptr);
        rack = new SimpleBar(a.x1, a.rackY, a.x2, a.rackY, "R", &doc, nullptr);
        if (!a.guidedAfterConnecting) hold(a);
        gearRack = new GearRackConnection(rack, wheel, &doc, nullptr);
        if (a.guidedAfterConnecting) hold(a);
        ASSERT_NE(gearRack->contactPoint(), nullptr);
        EXPECT_NEAR(rack->firstPoint()->x(), a.x1, kTol);
        EXPECT_NEAR(wheel->x(), 0.0, kTol);
        accumulatedAtStart = gearRack->accumulatedAngle()->getValue();
    }

    // Where the rim touches the rack, its velocity is -omega x (contact - centre): along x,
    // omega * (rackY - centreY); rolling matches it with the rack's (or, held, the centre's).
    void expectTurnedBy(const Arrangement& a, double turn, const std::string& where) {
        EXPECT_NEAR(gearRack->accumulatedAngle()->getValue(), accumulatedAtStart + turn, kTol)
            << where;
        const double sense = a.rackY < 0 ? 1.0 : -1.0;
        const double shift = sense * a.radius * turn;
        if (a.hold != Hold::wheelFixed) {
            EXPECT_NEAR(wheel->x(), -shift, kTol) << where;
            EXPECT_NEAR(wheel->y(), 0.0, kTol) << where;
            EXPECT_NEAR(rack->firstPoint()->x(), a.x1, kTol) << where;
        } else {
            EXPECT_NEAR(wheel->x(), 0.0, kTol) << where;
            EXPECT_NEAR(rack->firstPoint()->x(), a.x1 + shift, kTol) << where;
            EXPECT_NEAR(rack->secondPoint()->x(), a.x2 + shift, kTol) << where;
        }
        EXPECT_NEAR(rack->firstPoint()->y(), a.rackY, kTol) << where;
        EXPECT_NEAR(rack->secondPoint()->y(), a.rackY, kTol) << where;
    }
};

TEST_P(GearRackMotionTest, RackMovesByRadiusTimesTheAccumulatedTurn) {
    const Arrangement a = GetParam();
    build(a);
    std::vector<double> turns;
    const double reach = 2 * kPi + 0.6;
    for (double t = 0.2; t <= reach; t += 0.2) turns.push_back(t);
    for (double t = reach; t >= -reach; t -= 0.2) turns.push_back(t);
    for (double turn : turns) {
        wheel->referenceDirection()->setValue(a.a0 + turn, 2);
        expectTurnedBy(a, turn, std::string(a.name) + " turn " + std::to_string(turn));
        if (::testing::Test::HasFailure()) break;
    }
}

// The animation turns the reference line 10 degrees a step, 400 degrees on, then back past the
// start: every step moves the rack on by r times the step, and no step reports a constraint as
// broken (the drive's angle and the wheel's counted turn differ by whole turns past 180 degrees).
TEST_P(GearRackMotionTest, AnimatedReferenceLineMovesOnPastAFullTurn) {
    const Arrangement a = GetParam();
    build(a);
    constexpr double kStepDeg = 10.0;
    constexpr int kForward = 41;   // the frame at the start, then 40 steps: 400 degrees
    constexpr int kBack = 82;      // from 399 degrees to -411
    double turn = 0.0;
    double step = 0.0;
    int frames = 0;
    da.onFlush = [&] {
        if (frames++ > 0) turn += step;
        expectTurnedBy(a, turn, std::string(a.name) + " frame " + std::to_string(frames));
    };
    doc.setAnimationStep(kStepDeg);

    ::testing::internal::CaptureStderr();
    step = kStepDeg * kPi / 180.0;
    doc.setFrameCount(kForward);
    doc.animateLine(wheel->referenceLine(), false, true);
    EXPECT_EQ(frames, kForward);
    // A small turn back sets the line's last change, which gives the drive its direction.
    turn -= kPi / 180.0;
    wheel->referenceDirection()->setValue(a.a0 + turn, 2);
    expectTurnedBy(a, turn, std::string(a.name) + " turned back");
    frames = 0;
    step = -step;
    doc.setFrameCount(kBack);
    doc.animateLine(wheel->referenceLine(), false, true);
    EXPECT_EQ(frames, kBack);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("<----"), std::string::npos) << a.name << "\n" << printed.substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, GearRackMotionTest,
    ::testing::Values(
        Arrangement{"slidingRack", 1.0, 0.0, -1.0, -8.0, 8.0, Hold::wheelFixed, false},
        Arrangement{"slidingRackTurnedWheel", 1.5, 0.7, -1.5, -11.0, 12.0, Hold::wheelFixed, false},
        Arrangement{"slidingRackFromTheRight", 1.0, 0.0, -1.0, 8.0, -8.0, Hold::wheelFixed, false},
        Arrangement{"slidingRackAbove", 1.0, 0.0, 1.0, -8.0, 8.0, Hold::wheelFixed, false},
        Arrangement{"slidingRackGuidedLater", 1.0, 0.0, -1.0, -8.0, 8.0, Hold::wheelFixed, true},
        Arrangement{"rollingWheel", 1.0, 0.0, -1.0, -8.0, 8.0, Hold::centreGuided, false},
        Arrangement{"rollingWheelUnderRack", 2.0, 0.3, 2.0, 16.0, -16.0, Hold::centreGuided, false},
        Arrangement{"rollingWheelGuidedLater", 1.0, 0.0, -1.0, -8.0, 8.0, Hold::centreGuided, true},
        Arrangement{"freeWheel", 1.0, 0.0, -1.0, -8.0, 8.0, Hold::centreFree, false},
        Arrangement{"freeWheelUnderRack", 2.0, 0.3, 2.0, 16.0, -16.0, Hold::centreFree, false},
        Arrangement{"freeWheelRackFixedLater", 1.0, 0.0, -1.0, -8.0, 8.0, Hold::centreFree, true}),
    [](const ::testing::TestParamInfo<Arrangement>& info) { return info.param.name; });

// The rack's first end starts r * 60 degrees short of the contact, so the turn that brings it
// there is 60 degrees: the rack (or the wheel along it) stops at that end and stays there while
// the drive turns on to 400 degrees. The drive counts its angle within half a turn either way, so
// past 180 degrees it comes round to angles the stopped wheel could reach by turning back; those
// are still steps further on and are refused like the first ones.
class GearRackEndStopTest : public GearRackMotionTest {};

TEST_P(GearRackEndStopTest, RackStaysAtItsEndWhileTheDriveTurnsOn) {
    const Arrangement a = GetParam();
    build(a);
    constexpr double kStep = 10.0 * kPi / 180.0;
    const double stop = kPi / 3.0;
    int frames = 0;
    da.onFlush = [&] {
        const double turn = std::min(frames * kStep, stop);
        ++frames;
        expectTurnedBy(a, turn, std::string(a.name) + " frame " + std::to_string(frames));
    };
    doc.setAnimationStep(10.0);
    doc.setFrameCount(41);
    ::testing::internal::CaptureStderr();
    doc.animateLine(wheel->referenceLine(), false, true);
    EXPECT_EQ(frames, 41);
    EXPECT_EQ(doc.lastAnimation().solved, 7) << a.name;   // the frame at the start and six steps
    expectTurnedBy(a, stop, std::string(a.name) + " after the run");
    ::testing::internal::GetCapturedStderr();
    // A turn of 170 degrees on is refused; the change after it counts from where the wheel is,
    // so 20 degrees back is not taken for 340 degrees on. A sliding rack turns back from its end.
    if (a.hold != Hold::wheelFixed) return;
    wheel->referenceDirection()->setValue(a.a0 + stop + 170.0 * kPi / 180.0, 2);
    expectTurnedBy(a, stop, std::string(a.name) + " turned on");
    wheel->referenceDirection()->setValue(a.a0 + stop - 20.0 * kPi / 180.0, 2);
    expectTurnedBy(a, stop - 20.0 * kPi / 180.0, std::string(a.name) + " turned back");
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, GearRackEndStopTest,
    ::testing::Values(
        Arrangement{"slidingRack", 1.0, 0.0, -1.0, -kPi / 3.0, 15.0, Hold::wheelFixed, false},
        Arrangement{"slidingRackTurnedWheel", 1.5, 0.7, -1.5, -1.5 * kPi / 3.0, 12.0,
                    Hold::wheelFixed, false},
        Arrangement{"rollingWheel", 1.0, 0.0, -1.0, -kPi / 3.0, 15.0, Hold::centreGuided, false},
        Arrangement{"freeWheel", 1.0, 0.0, -1.0, -kPi / 3.0, 15.0, Hold::centreFree, false}),
    [](const ::testing::TestParamInfo<Arrangement>& info) { return info.param.name; });

}  // namespace
