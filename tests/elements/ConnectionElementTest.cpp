// tests/elements/ConnectionElementTest.cpp
//
// The point stopper, the gear-rack connection and the direction connection, driven through the
// real solver of a SymbolManager: a stopped point keeps its side of a bar, a rack rolls along a
// turning wheel, coupled elements turn together. Also their command lines, the direction
// connection's marks and drawing, and their deletion in the owner's cascade.
#include "elements/DirectionConnection.h"
#include "elements/GearRackConnection.h"
#include "elements/PointStopperConnection.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"
#include "support/WrittenText.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using kelo::test::RecordingDrawAssistant;
using kelo::test::writtenBy;

namespace {

// Solved positions are compared this closely: far above the solver's convergence, far below
// any displacement the tests look for (tenths of a unit).
constexpr double kTol = 1e-6;
constexpr double kPi = 3.14159265358979323846;

class ConnectionTest : public ::testing::Test {
protected:
    RecordingDrawAssistant da;
    SymbolManager doc;

    void SetUp() override { doc.setDrawAssistant(&da); }

    std::string lineOf(PrincipleElement* e, bool* answer = nullptr) {
        return kelo::test::commandLineOf(e, answer);
    }

    // One step of a pointer drag of the point to (x, y).
    void drag(SymbolPoint* p, double x, double y) {
        cs_virtInterface2d* s = doc.solver();
        CSTO2_simplePoint target(x, y);
        if (s->initChg(static_cast<CSTO2_point*>(p), 1) != 0) {
            s->chgPoint(p, &target);
            s->stopChg(static_cast<CSTO2_point*>(p));
        }
    }
};

// ---- point stopper ----

// A fixed bar from (0, 0) to (4, 0) and a free point above its middle.
class PointStopperTest : public ConnectionTest {
protected:
    SimpleBar* bar = nullptr;
    SymbolPoint* point = nullptr;
    PointStopperConnection* stopper = nullptr;

    void SetUp() override {
        ConnectionTest::SetUp();
        bar = new SimpleBar(0, 0, 4, 0, "b", &doc, nullptr);
        bar->setFixed(1);
        point = new SymbolPoint(2, 1, "P", nullptr, &doc, nullptr);
        stopper = new PointStopperConnection(bar, point, &doc, nullptr);
    }
};

TEST_F(PointStopperTest, BuildsHiddenPartsAndTurnsThePointRed) {
    EXPECT_EQ(point->color(false), 3);
    const std::string base = stopper->ownName();
    EXPECT_EQ(base.rfind("PointStopperConnection", 0), 0u) << base;
    const PrincipleElement* parts[] = {stopper->sideLine(), stopper->sideDistance(),
                                       stopper->firstEndDistance(), stopper->secondEndDistance()};
    const char* suffixes[] = {".refl", ".dist", ".distPt1ToStopper", ".distPt2ToStopper"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(parts[i], nullptr) << suffixes[i];
        EXPECT_EQ(parts[i]->ownName(), base + suffixes[i]);
        EXPECT_EQ(parts[i]->parent(), stopper);
        EXPECT_TRUE(parts[i]->isHidden()) << suffixes[i];
    }
    stopper->showHide(0);
    EXPECT_FALSE(stopper->secondEndDistance()->isHidden());
    stopper->showHide(2);
    EXPECT_TRUE(stopper->sideLine()->isHidden());
}

// Beside the bar the point cannot be dragged through it, however it is dragged; beyond an end
// it passes freely, and from then on it keeps the other side.
TEST_F(PointStopperTest, PointKeepsItsSideWhileBesideTheBar) {
    struct Step {
        double x, y;
        int side;   // sign of the solved point's y
    };
    const Step steps[] = {
        {2.0, 0.5, 1},  {2.0, -0.5, 1}, {1.0, -2.0, 1},   // stopped at the bar
        {6.0, 1.0, 1},  {6.0, -1.0, -1},                  // beyond the second end: passes
        {2.0, -1.0, -1}, {2.0, 1.0, -1}, {3.0, 0.5, -1},  // beside again: held below
        {-3.0, -1.0, -1}, {-3.0, 1.0, 1},                 // beyond the first end
    };
    for (const Step& s : steps) {
        drag(point, s.x, s.y);
        EXPECT_EQ(point->y() > 0.0 ? 1 : -1, s.side) << "dragged to " << s.x << ", " << s.y
                                                      << ": at " << point->x() << ", " << point->y();
    }
    EXPECT_NEAR(bar->firstPoint()->x(), 0.0, kTol);
    EXPECT_NEAR(bar->secondPoint()->x(), 4.0, kTol);
}

TEST_F(PointStopperTest, WritesConnectOnceBarAndPointAreWritten) {
    bool answer = true;
    EXPECT_EQ(lineOf(stopper, &answer), "");
    EXPECT_FALSE(answer);
    bar->setWritten(1);
    EXPECT_EQ(lineOf(stopper, &answer), "");
    EXPECT_FALSE(answer);
    point->setWritten(1);
    EXPECT_EQ(lineOf(stopper, &answer), "Connect P b\n");
    EXPECT_TRUE(answer);
    EXPECT_EQ(lineOf(stopper->sideDistance()), "");
}

// ---- gear-rack connection ----

// A wheel of radius 2 about the fixed centre (0, 0) turned to -1 rad, and a rack of length 6
// under it along y = -2 that may only slide. The contact point (0, -2) lies 2 = -r * (-1) from
// the rack's first end, so the start is consistent.
class GearRackTest : public ConnectionTest {
protected:
    Wheel* wheel = nullptr;
    SimpleBar* rack = nullptr;
    GearRackConnection* gearRack = nullptr;

    void SetUp() override {
        ConnectionTest::SetUp();
        wheel = new Wheel(0, 0, 2, -1.0, "W", &doc, nullptr);
        wheel->rim()->center()->setFixed(1);
        rack = new SimpleBar(-2, -2, 4, -2, "R", &doc, nullptr);
        rack->axis()->directionParam()->setFixed(1);
        gearRack = new GearRackConnection(rack, wheel, &doc, nullptr);
    }
};

TEST_F(GearRackTest, BuildsHiddenPartsWithTheWheelsAngleAndRatio) {
    const std::string base = gearRack->ownName();
    EXPECT_EQ(base.rfind("GearRackConnection", 0), 0u) << base;
    struct Part {
        const PrincipleElement* element;
        const char* suffix;
    };
    const Part parts[] = {{gearRack->normalAngle(), ".agl.norm"},
                          {gearRack->accumulatedAngle(), ".agl.accu"},
                          {gearRack->contactPoint(), ".RefPt"},
                          {gearRack->firstEndDistance(), ".DistRefPtToBarPt1"},
                          {gearRack->secondEndDistance(), ".DistRefPtToBarPt2"},
                          {gearRack->ratio(), ".RatioAglToTrans"}};
    for (const Part& p : parts) {
        ASSERT_NE(p.element, nullptr) << p.suffix;
        EXPECT_EQ(p.element->ownName(), base + p.suffix);
        EXPECT_TRUE(p.element->isHidden()) << p.suffix;
    }
    EXPECT_NEAR(gearRack->normalAngle()->getValue(), -1.0, kTol);
    EXPECT_NEAR(gearRack->ratio()->getValue(), -2.0, kTol);
    EXPECT_TRUE(gearRack->ratio()->isFixed());
}

// Turning the wheel by dphi slides the rack by r * dphi (counter-clockwise: to the right), and
// the contact point stays under the centre. The solver reports no violated constraint: the
// tangency used to ask for the wheel on the rack's right, where this wheel is not.
TEST_F(GearRackTest, RackMovesByRadiusTimesTurnAngle) {
    ::testing::internal::CaptureStderr();
    for (double turn : {-0.75, -0.5, -1.25}) {
        wheel->referenceDirection()->setValue(turn, 2);
        const double shift = 2.0 * (turn - -1.0);
        EXPECT_NEAR(wheel->angle(), turn, kTol);
        EXPECT_NEAR(rack->firstPoint()->x(), -2.0 + shift, kTol) << turn;
        EXPECT_NEAR(rack->firstPoint()->y(), -2.0, kTol) << turn;
        EXPECT_NEAR(rack->secondPoint()->x(), 4.0 + shift, kTol) << turn;
        EXPECT_NEAR(gearRack->contactPoint()->x(), 0.0, kTol) << turn;
        EXPECT_NEAR(gearRack->contactPoint()->y(), -2.0, kTol) << turn;
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("<----"), std::string::npos);
}

// Regression: the connection used to write nothing and answer false, so a saved drawing lost
// it. The line is the one the "Connect" command turns back into a gear-rack connection.
TEST_F(GearRackTest, WritesConnectWheelBarOnceBothAreWritten) {
    bool answer = true;
    EXPECT_EQ(lineOf(gearRack, &answer), "");
    EXPECT_FALSE(answer);
    wheel->setWritten(1);
    rack->setWritten(1);
    EXPECT_EQ(lineOf(gearRack, &answer), "Connect W R\n");
    EXPECT_TRUE(answer);
}

// ---- direction connection ----

// Two bars pivoted at their first ends: the second turns with the first, keeping the right
// angle between them.
TEST_F(ConnectionTest, DirectionConnectionTurnsTwoBarsTogether) {
    auto* b1 = new SimpleBar(0, 0, 2, 0, "b1", &doc, nullptr);
    auto* b2 = new SimpleBar(5, 0, 5, 3, "b2", &doc, nullptr);
    b1->firstPoint()->setFixed(1);
    b2->firstPoint()->setFixed(1);
    auto* c = new DirectionConnection(b1, b2, &doc, nullptr);
    ASSERT_NE(c->angleParam(), nullptr);
    EXPECT_NEAR(c->angleParam()->getValue(), kPi / 2, kTol);
    EXPECT_TRUE(c->angleParam()->isFixed());
    EXPECT_EQ(c->firstBar(), b1);
    EXPECT_EQ(c->secondBar(), b2);

    b1->axis()->directionParam()->setValue(0.3, 2);
    EXPECT_NEAR(b1->secondPoint()->x(), 2 * std::cos(0.3), kTol);
    EXPECT_NEAR(b1->secondPoint()->y(), 2 * std::sin(0.3), kTol);
    EXPECT_NEAR(b2->secondPoint()->x(), 5 + 3 * std::cos(kPi / 2 + 0.3), kTol);
    EXPECT_NEAR(b2->secondPoint()->y(), 3 * std::sin(kPi / 2 + 0.3), kTol);
}

// A bar pivoted at the centre of a wheel turns with the wheel; in either order the pair has a
// first bar and a first wheel.
TEST_F(ConnectionTest, DirectionConnectionTurnsBarWithWheel) {
    auto* w = new Wheel(0, 0, 1, 0.0, "W", &doc, nullptr);
    w->rim()->center()->setFixed(1);
    auto* b = new SimpleBar(0, 0, 2, 0, "b", &doc, nullptr);
    b->firstPoint()->setFixed(1);
    auto* c = new DirectionConnection(w, b, &doc, nullptr);
    EXPECT_EQ(c->firstBar(), b);
    EXPECT_EQ(c->firstWheel(), w);
    EXPECT_EQ(c->secondBar(), nullptr);
    EXPECT_EQ(c->secondWheel(), nullptr);

    w->referenceDirection()->setValue(0.5, 2);
    EXPECT_NEAR(b->secondPoint()->x(), 2 * std::cos(0.5), kTol);
    EXPECT_NEAR(b->secondPoint()->y(), 2 * std::sin(0.5), kTol);

    auto* reversed = new DirectionConnection(b, w, &doc, nullptr);
    EXPECT_EQ(reversed->firstBar(), b);
    EXPECT_EQ(reversed->firstWheel(), w);
}

// Bars of lengths 1 and 10 meeting at a right angle in (0, 0): both marks lie
// e = min(max(0.1, 3 * point radius), 1) from the corner, one on each bar.
TEST_F(ConnectionTest, MarkPointsOfTwoBarsAtRightAngle) {
    auto* b1 = new SimpleBar(0, 0, 1, 0, "b1", &doc, nullptr);
    auto* b2 = new SimpleBar(0, 10, 0, 0, "b2", &doc, nullptr);
    auto* c = new DirectionConnection(b1, b2, &doc, nullptr);
    struct Case {
        double visRadius, e;
    };
    const Case cases[] = {{0.01, 0.1}, {0.2, 0.6}, {0.5, 1.0}};
    for (const Case& k : cases) {
        da.setVisRadius(k.visRadius);
        double cx = 9, cy = 9, m1x = 9, m1y = 9, m2x = 9, m2y = 9;
        ASSERT_TRUE(c->markPoints(cx, cy, m1x, m1y, m2x, m2y));
        EXPECT_NEAR(cx, 0.0, kTol);
        EXPECT_NEAR(cy, 0.0, kTol);
        EXPECT_NEAR(m1x, k.e, kTol) << k.visRadius;
        EXPECT_NEAR(m1y, 0.0, kTol) << k.visRadius;
        EXPECT_NEAR(m2x, 0.0, kTol) << k.visRadius;
        EXPECT_NEAR(m2y, k.e, kTol) << k.visRadius;
    }

    // The chord from (0.1, 0) to (0, 0.1), and a hit inside the thin ellipse around it only.
    da.setVisRadius(0.01);
    da.clearLog();
    c->draw();
    EXPECT_EQ(da.linesOf("drawLine"), std::vector<std::string>{"drawLine(0.1, 0, 0, 0.1, 2)"});
    EXPECT_TRUE(c->hitTest(0.05, 0.05));
    EXPECT_FALSE(c->hitTest(0.2, 0.2));
    EXPECT_FALSE(c->hitTest(0.5, 0.0));
}

// Bar from the wheel's centre: a small circle where the rim faces the bar's other end, and a
// stroke to that end when the bar ends inside the wheel. Two wheels: constraint, no drawing.
TEST_F(ConnectionTest, DirectionConnectionDrawsBarWheelPairsOnly) {
    auto* w = new Wheel(1, 1, 2, 0.0, "W", &doc, nullptr);
    auto* inside = new SimpleBar(1, 1, 1, 2, "in", &doc, nullptr);
    auto* c = new DirectionConnection(w, inside, &doc, nullptr);
    da.clearLog();
    c->draw();
    EXPECT_EQ(da.linesOf("drawCircle"),
              std::vector<std::string>{"drawCircle(1, 3, " + kelo::test::fmtNumber(da.getVisRadius()) +
                                       ", 0, 0)"});
    EXPECT_EQ(da.linesOf("drawLine"), std::vector<std::string>{"drawLine(1, 3, 1, 2, 8)"});
    EXPECT_FALSE(c->hitTest(1, 3));

    auto* w2 = new Wheel(6, 1, 1, 0.5, "W2", &doc, nullptr);
    auto* pair = new DirectionConnection(w, w2, &doc, nullptr);
    ASSERT_NE(pair->angleParam(), nullptr);
    EXPECT_NEAR(pair->angleParam()->getValue(), 0.5, kTol);
    da.clearLog();
    pair->draw();
    EXPECT_TRUE(da.linesOf("drawLine").empty());
    EXPECT_TRUE(da.linesOf("drawCircle").empty());
}

TEST_F(ConnectionTest, DirectionConnectionWritesConnectOnceBothAreWritten) {
    auto* w = new Wheel(0, 0, 1, 0.0, "W", &doc, nullptr);
    auto* b = new SimpleBar(0, 0, 2, 0, "b", &doc, nullptr);
    auto* c = new DirectionConnection(w, b, &doc, nullptr);
    bool answer = true;
    w->setWritten(1);
    EXPECT_EQ(lineOf(c, &answer), "");
    EXPECT_FALSE(answer);
    b->setWritten(1);
    EXPECT_EQ(lineOf(c, &answer), "Connect W b\n");
    EXPECT_TRUE(answer);
}

// Without an owner there is no solver: only the connections themselves exist, and they still
// write their lines.
TEST(ConnectionWithoutOwnerTest, BuildsNoPartsAndStillWrites) {
    SimpleBar bar(0, 0, 4, 0, "b", nullptr, nullptr);
    SymbolPoint point(2, 1, "P", nullptr, nullptr, nullptr);
    Wheel wheel(0, 3, 1, 0.0, "W", nullptr, nullptr);
    bar.setWritten(1);
    point.setWritten(1);
    wheel.setWritten(1);
    PointStopperConnection stopper(&bar, &point, nullptr, nullptr);
    GearRackConnection gearRack(&bar, &wheel, nullptr, nullptr);
    DirectionConnection direction(&wheel, &bar, nullptr, nullptr);
    EXPECT_EQ(stopper.sideLine(), nullptr);
    EXPECT_EQ(gearRack.contactPoint(), nullptr);
    EXPECT_EQ(direction.angleParam(), nullptr);
    EXPECT_EQ(point.color(false), 3);
    direction.draw();
    EXPECT_EQ(writtenBy([&](FILE* f) {
                  stopper.writeCommand(f);
                  gearRack.writeCommand(f);
                  direction.writeCommand(f);
              }),
              "Connect P b\nConnect W b\nConnect W b\n");
}

// ---- deletion ----

// Deleting either coupled element, or an owned part, deletes the connection and its parts;
// its constraints leave the solver, so the survivors move freely again.
TEST_F(ConnectionTest, DeletingAStoppersBarPointOrPartFreesThePoint) {
    for (int victim = 0; victim < 3; ++victim) {
        auto* bar = new SimpleBar(0, 0, 4, 0, "b", &doc, nullptr);
        bar->setFixed(1);
        auto* point = new SymbolPoint(2, 1, "P", nullptr, &doc, nullptr);
        auto* stopper = new PointStopperConnection(bar, point, &doc, nullptr);
        const std::string name = stopper->ownName();
        const std::string part = stopper->sideDistance()->ownName();
        drag(point, 2, 0.5);
        PrincipleElement* doomed[] = {stopper, bar, stopper->firstEndDistance()};
        doc.removeElement(doomed[victim]);
        EXPECT_EQ(doc.findElement(name.c_str()), nullptr);
        EXPECT_EQ(doc.findElement(part.c_str()), nullptr);
        drag(point, 2, -0.5);
        EXPECT_NEAR(point->y(), -0.5, kTol) << victim;
        doc.removeElement(doc.findElement("b"));
        doc.removeElement(point);
    }

    auto* bar = new SimpleBar(0, 0, 4, 0, "b", &doc, nullptr);
    auto* point = new SymbolPoint(2, 1, "P", nullptr, &doc, nullptr);
    auto* stopper = new PointStopperConnection(bar, point, &doc, nullptr);
    const std::string name = stopper->ownName();
    doc.removeElement(point);
    EXPECT_EQ(doc.findElement(name.c_str()), nullptr);
}

TEST_F(GearRackTest, DeletingTheConnectionOrAPartUncouplesRackAndWheel) {
    for (int victim = 0; victim < 2; ++victim) {
        PrincipleElement* doomed[] = {gearRack, gearRack->contactPoint()};
        const std::string name = gearRack->ownName();
        const std::string part = gearRack->ratio()->ownName();
        doc.removeElement(doomed[victim]);
        EXPECT_EQ(doc.findElement(name.c_str()), nullptr);
        EXPECT_EQ(doc.findElement(part.c_str()), nullptr);
        wheel->referenceDirection()->setValue(-0.5, 2);
        EXPECT_NEAR(wheel->angle(), -0.5, kTol);
        EXPECT_NEAR(rack->firstPoint()->x(), -2.0, kTol) << victim;
        wheel->referenceDirection()->setValue(-1.0, 2);
        gearRack = new GearRackConnection(rack, wheel, &doc, nullptr);
    }
    const std::string name = gearRack->ownName();
    doc.removeElement(wheel);
    EXPECT_EQ(doc.findElement(name.c_str()), nullptr);
    doc.removeElement(rack);
}

TEST_F(ConnectionTest, DeletingABarOrTheAngleUncouplesTheDirection) {
    auto* b1 = new SimpleBar(0, 0, 2, 0, "b1", &doc, nullptr);
    b1->firstPoint()->setFixed(1);
    for (int victim = 0; victim < 2; ++victim) {
        auto* b2 = new SimpleBar(5, 0, 5, 3, "b2", &doc, nullptr);
        b2->firstPoint()->setFixed(1);
        auto* c = new DirectionConnection(b1, b2, &doc, nullptr);
        const std::string name = c->ownName();
        if (victim == 0) {
            doc.removeElement(c->angleParam());
            EXPECT_EQ(doc.findElement(name.c_str()), nullptr);
            b1->axis()->directionParam()->setValue(0.3, 2);
            EXPECT_NEAR(b2->secondPoint()->x(), 5.0, kTol);
            doc.removeElement(b2);
        } else {
            doc.removeElement(b2);
            EXPECT_EQ(doc.findElement(name.c_str()), nullptr);
            b1->axis()->directionParam()->setValue(0.6, 2);
            EXPECT_NEAR(b1->secondPoint()->y(), 2 * std::sin(0.6), kTol);
        }
    }
}

}  // namespace
