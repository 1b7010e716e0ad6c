// tests/elements/SymbolArcTest.cpp
#include "elements/SymbolArc.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"
#include "support/WrittenText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using kelo::test::RecordingDrawAssistant;

constexpr double kPi = 3.14159265358979323846;
// Bound for positions that come out of the solver. Values computed straight from sine and cosine
// are held to 1e-15 or 1e-12 instead, so a loose solve can't hide a construction error.
constexpr double kSolved = 1e-9;

// Captures what writeCommand puts into the file and drops its return value. An element that writes
// nothing gives an empty string.
std::string written(PrincipleElement* e) {
    return kelo::test::writtenBy([e](FILE* f) { e->writeCommand(f); });
}

// Fixture with one window and one manager per test. Arcs made with &doc are left to the manager,
// so the tests create them with new and don't delete them. A test that needs other angles builds
// its own arc instead of calling quarter().
class SymbolArcTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 50 pixels per unit: the pick tolerance is 0.01 + 5 / 50 = 0.11.
        da.setPixelWindow(0, 1000, 0, 1000);
        da.setWorldWindow(-10, 10, -10, 10, 0);
        doc.setDrawAssistant(&da);
    }
    // The quarter arc of the unit circle about (0, 0) from 0 to pi/2.
    SymbolArc* quarter() { return new SymbolArc(0, 0, 1, 0, kPi / 2, &doc, nullptr); }
    // Lists the six sub-elements the arc hands out, with the circle's centre reached through the
    // circle. The circle's radius parameter and the arc itself are left out; the deletion test
    // adds them.
    std::vector<PrincipleElement*> parts(SymbolArc* arc) {
        return {arc->circle(), arc->circle()->center(), arc->startPoint(), arc->endPoint(),
                arc->startLine(), arc->endLine()};
    }

    // Has to be declared before doc, because members are destroyed in reverse order and the
    // manager must go first.
    RecordingDrawAssistant da;   // outlives the elements, which give their labels back
    SymbolManager doc;
};

}  // namespace

TEST_F(SymbolArcTest, BuildsHiddenCircleAndLinesAndPointsOnTheCircle) {
    SymbolArc* arc = quarter();
    // The arc was given no name and made one up, so the names of its parts are built from what it
    // reports instead of from a literal.
    const std::string n = arc->ownName();
    // With start position 0, rfind can match only at the front, so this is a prefix check.
    EXPECT_EQ(n.rfind("arc", 0), 0u);
    EXPECT_EQ(doc.findCircle((n + ".circ").c_str()), arc->circle());
    EXPECT_EQ(doc.findPoint((n + ".pt1").c_str()), arc->startPoint());
    EXPECT_EQ(doc.findPoint((n + ".pt2").c_str()), arc->endPoint());
    EXPECT_EQ(doc.findLine((n + ".line0").c_str()), arc->startLine());
    EXPECT_EQ(doc.findLine((n + ".line1").c_str()), arc->endLine());
    EXPECT_NEAR(arc->startPoint()->x(), 1, 1e-15);
    EXPECT_NEAR(arc->startPoint()->y(), 0, 1e-15);
    // cos(pi/2) comes out near 6e-17 rather than 0, hence a tolerance and not equality.
    EXPECT_NEAR(arc->endPoint()->x(), 0, 1e-15);
    EXPECT_NEAR(arc->endPoint()->y(), 1, 1e-15);
    EXPECT_NEAR(arc->endLine()->angle(), kPi / 2, 1e-15);
    EXPECT_DOUBLE_EQ(arc->radius(), 1);
    for (PrincipleElement* e : parts(arc)) {
        EXPECT_NE(e->parent(), nullptr) << e->name();
        if (e != arc->startPoint() && e != arc->endPoint()) {
            EXPECT_TRUE(e->isHidden()) << e->name();
        }
    }
    EXPECT_FALSE(arc->startPoint()->isHidden());
    EXPECT_FALSE(arc->isHidden());
}

TEST_F(SymbolArcTest, AngleIsTheDirectionAtTheEndAndIsPrintedInDegrees) {
    SymbolArc* arc = quarter();
    // angle() prints as a side effect, so stdout is captured around the call. The three numbers
    // are the start angle, the end angle and the result, in degrees. For a counter-clockwise arc
    // the result is the end angle plus a quarter turn: 90 + 90 = 180.
    testing::internal::CaptureStdout();
    const double a = arc->angle();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0.000000 90.000000 180.000000\n");
    EXPECT_NEAR(a, kPi, 1e-15);
    // Clockwise: from pi/2 down to 0 the arc leaves its end towards -y.
    auto* cw = new SymbolArc(0, 0, 1, kPi / 2, 0, &doc, nullptr);
    // Here the capture just keeps the line out of the test output; its text isn't checked.
    testing::internal::CaptureStdout();
    EXPECT_NEAR(cw->angle(), -kPi / 2, 1e-15);
    testing::internal::GetCapturedStdout();
}

// The end angle follows its point round the centre instead of jumping back by 2 pi at the
// negative x axis.
TEST_F(SymbolArcTest, EndAngleStaysContinuousOverAFullTurn) {
    SymbolArc* arc = quarter();
    const int steps = 24;
    // Steps of 15 degrees from pi/2 up to 5 pi/2. Step 6 puts the point on the negative x axis,
    // where atan2 changes sign, and from there on the expected angle exceeds pi.
    for (int i = 1; i <= steps; ++i) {
        const double a = kPi / 2 + 2 * kPi * i / steps;
        arc->endPoint()->setXY(std::cos(a), std::sin(a), 0);
        EXPECT_NEAR(arc->endAngle(), a, 1e-12) << "step " << i;
        EXPECT_NEAR(arc->startAngle(), 0, 1e-12);
    }
    // And back again, below the start.
    for (int i = 1; i <= 2 * steps; ++i) {
        // Twice as many steps of the same size run two turns back, from 5 pi/2 to -3 pi/2. Step 30
        // passes the start angle 0, after which the end angle has to go negative.
        const double a = kPi / 2 + 2 * kPi - 2 * kPi * i / steps;
        arc->endPoint()->setXY(std::cos(a), std::sin(a), 0);
        EXPECT_NEAR(arc->endAngle(), a, 1e-12) << "back step " << i;
    }
}

struct ArcHitCase {
    const char* name;
    // The order gives the sense: a1 < a2 runs counter-clockwise, a1 > a2 clockwise.
    double a1, a2;   // arc about (0, 0) with radius 1
    double angle;    // pick on the circle at this angle
    double radius;   // and this distance from the centre
    bool hit;
};
// Tolerance is 0.11, so radius 1.1 hits and 1.2 misses. In the cases across the x axis the pick at
// angle 0 counts as 2 pi, which lies between 3 pi/2 and 5 pi/2, so comparing the raw angle with
// the limits isn't enough.
const ArcHitCase kArcHitCases[] = {
    {"inside_ccw", 0, kPi / 2, kPi / 4, 1, true},
    {"opposite_ccw", 0, kPi / 2, kPi, 1, false},
    {"inside_cw", kPi / 2, 0, kPi / 4, 1, true},
    {"outside_cw", kPi / 2, 0, -kPi / 4, 1, false},
    {"near_the_circle", 0, kPi / 2, kPi / 4, 1.1, true},
    {"off_the_circle", 0, kPi / 2, kPi / 4, 1.2, false},
    {"across_the_x_axis", 3 * kPi / 2, 5 * kPi / 2, 0, 1, true},
    {"across_the_x_axis_miss", 3 * kPi / 2, 5 * kPi / 2, kPi, 1, false},
    {"at_the_start", kPi / 4, kPi, kPi / 4, 1, true},
    {"full_turn", 0, 2 * kPi, 4, 1, true},
};
class SymbolArcHitTest : public ::testing::TestWithParam<ArcHitCase> {};

TEST_P(SymbolArcHitTest, HitsTheArcNotTheRestOfTheCircle) {
    const ArcHitCase& c = GetParam();
    // The parameterized fixture is a class of its own, so the window of SymbolArcTest is set up
    // again here, with the same order of declaration.
    RecordingDrawAssistant da;   // outlives the elements, which give their labels back
    SymbolManager doc;
    da.setPixelWindow(0, 1000, 0, 1000);
    da.setWorldWindow(-10, 10, -10, 10, 0);
    doc.setDrawAssistant(&da);
    auto* arc = new SymbolArc(0, 0, 1, c.a1, c.a2, &doc, nullptr);
    EXPECT_EQ(arc->hitTest(c.radius * std::cos(c.angle), c.radius * std::sin(c.angle)), c.hit);
}
// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SymbolArcHitTest, ::testing::ValuesIn(kArcHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SymbolArcTest, DrawsTheArcBetweenItsAngles) {
    auto* arc = new SymbolArc(1, 2, 3, kPi / 2, 0, &doc, nullptr);
    da.clearLog();
    arc->draw();
    // The clockwise arc passes its angles as pi/2, 0, without swapping them into rising order.
    EXPECT_EQ(da.linesOf("drawArc"),
              std::vector<std::string>{kelo::test::fmtCall("drawArc", {1, 2, 3, kPi / 2, 0})});
    arc->setColor(5);
    arc->draw();
    EXPECT_EQ(da.getFGColor(), 5);
    arc->setMarked(1);
    // Marking wins over the arc's own colour: 5 becomes 4.
    arc->draw();
    EXPECT_EQ(da.getFGColor(), 4);
}

// The line carries everything the reading command needs: centre, radius and both angles in
// radians, the angles as the arc passes them.
TEST_F(SymbolArcTest, WritesCentreRadiusAndAnglesInRadians) {
    auto* arc = new SymbolArc(1, -2, 0.5, kPi / 2, kPi, &doc, nullptr);
    EXPECT_EQ(written(arc), "CN2_Arc " + arc->ownName() + " 1.000000 -2.000000 0.500000 1.570796 3.141593\n");
    // The parts stay silent because the arc's line is enough to make them again.
    for (PrincipleElement* e : parts(arc)) EXPECT_EQ(written(e), "") << e->name();
}

TEST_F(SymbolArcTest, FixingAndShowingActOnAllParts) {
    SymbolArc* arc = quarter();
    arc->setFixed(1);
    for (PrincipleElement* e : parts(arc)) EXPECT_EQ(e->isFixed(), 1) << e->name();
    arc->setFixed(0);
    for (PrincipleElement* e : parts(arc)) EXPECT_EQ(e->isFixed(), 0) << e->name();

    // The end points are left out, since they are visible from the start.
    const std::vector<PrincipleElement*> shown = {arc->circle(), arc->circle()->center(),
                                                  arc->startLine(), arc->endLine()};
    // Mode 0 toggles, 1 shows and 2 hides. Two calls with 0 therefore end where they began.
    arc->showHide(0);
    for (PrincipleElement* e : shown) EXPECT_FALSE(e->isHidden()) << e->name();
    arc->showHide(0);
    for (PrincipleElement* e : shown) EXPECT_TRUE(e->isHidden()) << e->name();
    arc->showHide(1);
    for (PrincipleElement* e : shown) EXPECT_FALSE(e->isHidden()) << e->name();
    arc->showHide(2);
    for (PrincipleElement* e : shown) EXPECT_TRUE(e->isHidden()) << e->name();
}

// Whichever part goes, the arc goes with all its other parts.
TEST_F(SymbolArcTest, DeletingAnyPartDeletesTheWholeArc) {
    const int before = doc.elements().count();
    // Indexes 0 to 6 are the six parts and the radius parameter. Index 7, the arc, is removed
    // separately below. Each pass needs a new arc, because the pointers in the list are dead after
    // the removal.
    for (int part = 0; part < 7; ++part) {
        SymbolArc* arc = quarter();
        std::vector<PrincipleElement*> all = parts(arc);
        all.push_back(arc->circle()->radiusParam());
        all.push_back(arc);
        doc.removeElement(all[part]);
        EXPECT_EQ(doc.elements().count(), before) << "part " << part;
    }
    SymbolArc* arc = quarter();
    doc.removeElement(arc);
    EXPECT_EQ(doc.elements().count(), before);
}

TEST(SymbolArcWithoutOwner, BuildsAndDeletesItsParts) {
    auto* arc = new SymbolArc(0, 0, 2, 0, kPi, nullptr, nullptr);
    EXPECT_NEAR(arc->endPoint()->x(), -2, 1e-15);
    EXPECT_EQ(arc->circle()->parent(), arc);
    // Without a manager there is no draw assistant, and draw() must cope with that.
    arc->draw();
    delete arc;
}

// With the circle fixed, the solver keeps a dragged end point on the circle and its line through
// the centre; the end angle follows it.
TEST_F(SymbolArcTest, ADraggedEndPointStaysOnTheFixedCircle) {
    SymbolArc* arc = quarter();
    // Circle and start point are held, so the dragged end point is what the solver can move.
    arc->circle()->setFixed(1);
    arc->startPoint()->setFixed(1);
    cs_virtInterface2d* solver = doc.solver();
    SymbolPoint* end = arc->endPoint();
    // A drag is initChg, then chgPoint for each mouse position, then stopChg. If it can't start,
    // the steps below mean nothing, hence ASSERT.
    ASSERT_TRUE(solver->initChg(end, 2));
    for (int i = 1; i <= 12; ++i) {
        const double a = kPi / 2 + kPi * i / 12;   // to 3 pi / 2, through the negative x axis
        // The target lies at radius 2, off the circle, so the point can't simply land on it. It
        // has to settle at radius 1 in the same direction.
        CSTO2_simplePoint target(2 * std::cos(a), 2 * std::sin(a));
        solver->chgPoint(end, &target);
        EXPECT_NEAR(std::hypot(end->x(), end->y()), 1, kSolved) << "step " << i;
        EXPECT_NEAR(std::fabs(arc->endLine()->signedDistance(0, 0)), 0, kSolved);
        EXPECT_NEAR(arc->endAngle(), a, kSolved) << "step " << i;
    }
    solver->stopChg(end);
}
