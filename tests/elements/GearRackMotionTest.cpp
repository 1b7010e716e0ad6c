// tests/elements/GearRackMotionTest.cpp
//
// A wheel of radius r meshing with a rack on a straight guide, turned step by step past a full
// turn both ways. Rolling without slip, the rack moves along its guide by r times the wheel's
// turn (a counter-clockwise turn carries the rim's lowest point in +x), or, with the rack held
// and the wheel's centre guided, the centre moves by the opposite amount; nothing leaves its guide.
#include "elements/GearRackConnection.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kTol = 1e-6;
// A rolling wheel's centre is where a circle about the contact point touches the centre's
// guide, a double root, which the solver finds to about the square root of its tolerance.
constexpr double kRollingTol = 2e-4;
constexpr double kPi = 3.14159265358979323846;

// The rack lies along y = rackY between x1 and x2 (its first end at x1); the wheel's centre
// starts at (0, 0) with the start angle a0.
struct Arrangement {
    const char* name;
    double radius;
    double a0;
    double rackY;
    double x1, x2;
    bool rackHeld;   // true: the rack is fixed and the wheel's centre slides along y = 0
};

class GearRackMotionTest : public ::testing::TestWithParam<Arrangement> {
protected:
    kelo::test::RecordingDrawAssistant da;
    SymbolManager doc;
    void SetUp() override { doc.setDrawAssistant(&da); }

    // A fixed horizontal line y = c for a point to slide on.
    SymbolLine* guide(double c) {
        auto* l = new SymbolLine(-c, 0.0, &doc, nullptr);
        l->setFixed(1);
        return l;
    }
};

TEST_P(GearRackMotionTest, RackMovesByRadiusTimesTheAccumulatedTurn) {
    const Arrangement a = GetParam();
    auto* wheel = new Wheel(0, 0, a.radius, a.a0, "W", &doc, nullptr);
    auto* rack = new SimpleBar(a.x1, a.rackY, a.x2, a.rackY, "R", &doc, nullptr);
    cs_virtInterface2d* s = doc.solver();
    if (a.rackHeld) {
        rack->firstPoint()->setFixed(1);
        rack->secondPoint()->setFixed(1);
        s->vinl(wheel->rim()->center(), guide(0.0));
    } else {
        wheel->rim()->center()->setFixed(1);
        SymbolLine* g = guide(a.rackY);
        s->vinl(rack->firstPoint(), g);
        s->vinl(rack->secondPoint(), g);
    }
    auto* gearRack = new GearRackConnection(rack, wheel, &doc, nullptr);
    ASSERT_NE(gearRack->contactPoint(), nullptr);
    // Connecting moves nothing.
    EXPECT_NEAR(rack->firstPoint()->x(), a.x1, kTol);
    EXPECT_NEAR(wheel->x(), 0.0, kTol);
    const double accumulatedAtStart = gearRack->accumulatedAngle()->getValue();

    // Where the rim touches the rack, its velocity is -omega x (contact - centre): along x,
    // omega * (rackY - centreY); rolling matches it with the rack's (or, held, the centre's).
    const double sense = a.rackY < 0 ? 1.0 : -1.0;
    std::vector<double> turns;
    const double reach = 2 * kPi + 0.6;
    for (double t = 0.2; t <= reach; t += 0.2) turns.push_back(t);
    for (double t = reach; t >= -reach; t -= 0.2) turns.push_back(t);
    for (double turn : turns) {
        wheel->referenceDirection()->setValue(a.a0 + turn, 2);
        EXPECT_NEAR(gearRack->accumulatedAngle()->getValue(), accumulatedAtStart + turn, kTol)
            << a.name;
        const double shift = sense * a.radius * turn;
        if (a.rackHeld) {
            EXPECT_NEAR(wheel->x(), -shift, kRollingTol) << a.name << " turn " << turn;
            EXPECT_NEAR(wheel->y(), 0.0, kTol) << a.name << " turn " << turn;
            EXPECT_NEAR(rack->firstPoint()->x(), a.x1, kTol) << a.name << " turn " << turn;
        } else {
            EXPECT_NEAR(wheel->x(), 0.0, kTol) << a.name << " turn " << turn;
            EXPECT_NEAR(rack->firstPoint()->x(), a.x1 + shift, kTol) << a.name << " turn " << turn;
            EXPECT_NEAR(rack->secondPoint()->x(), a.x2 + shift, kTol) << a.name << " turn " << turn;
        }
        EXPECT_NEAR(rack->firstPoint()->y(), a.rackY, kTol) << a.name << " turn " << turn;
        EXPECT_NEAR(rack->secondPoint()->y(), a.rackY, kTol) << a.name << " turn " << turn;
        if (::testing::Test::HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, GearRackMotionTest,
    ::testing::Values(Arrangement{"slidingRack", 1.0, 0.0, -1.0, -8.0, 8.0, false},
                      Arrangement{"slidingRackTurnedWheel", 1.5, 0.7, -1.5, -11.0, 12.0, false},
                      Arrangement{"slidingRackFromTheRight", 1.0, 0.0, -1.0, 8.0, -8.0, false},
                      Arrangement{"slidingRackAbove", 1.0, 0.0, 1.0, -8.0, 8.0, false},
                      Arrangement{"rollingWheel", 1.0, 0.0, -1.0, -8.0, 8.0, true},
                      Arrangement{"rollingWheelUnderRack", 2.0, 0.3, 2.0, 16.0, -16.0, true}),
    [](const ::testing::TestParamInfo<Arrangement>& info) { return info.param.name; });

}  // namespace
