// tests/elements/RigidJointTest.cpp
#include "elements/RigidJoint.h"

#include "drawing/AttributeList.h"
#include "drawing/RecordingDrawAssistant.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"
#include "support/WrittenText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kelo::test::RecordingDrawAssistant;

constexpr double kPi = 3.14159265358979323846;
// Solved positions and angles: the solver converges far below this.
constexpr double kSolved = 1e-9;

// Gives each test a fresh manager with a recording drawing layer of known scale, so pixel sizes
// can be checked as world coordinates.
class RigidJointTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 50 pixels per world unit.
        da.setPixelWindow(0, 1000, 0, 1000);
        da.setWorldWindow(-10, 10, -10, 10, 0);
        doc.setDrawAssistant(&da);
    }
    RecordingDrawAssistant da;   // outlives the elements, which give their labels back
    SymbolManager doc;
};

}  // namespace

TEST_F(RigidJointTest, OwnsAHiddenAxisThatIsItsLine) {
    // Read before the construction, because the constructor uses up this number and other tests
    // may already have advanced the counter.
    const int n = RigidJoint::nextNumber;
    auto* r = new RigidJoint(1, 2, &doc, nullptr);
    const std::string name = "rgj" + std::to_string(n);
    EXPECT_EQ(r->ownName(), name);
    ASSERT_NE(r->axis(), nullptr);
    EXPECT_EQ(doc.findLine((name + ".axis").c_str()), r->axis());
    EXPECT_EQ(r->axis()->parent(), r);
    EXPECT_TRUE(r->axis()->isHidden());
    // line() hands out the CSTO2_line base of the axis, so the axis is converted to that base
    // before the addresses are compared.
    EXPECT_EQ(r->line(), static_cast<CSTO2_line*>(r->axis()));
    EXPECT_EQ(r->angle(), 0.0);

    // The joint cannot exist without its axis.
    doc.removeElement(r->axis());
    EXPECT_EQ(doc.findElement(name.c_str()), nullptr);
}

TEST_F(RigidJointTest, ConnectionOwnsItsFixedAngleParameter) {
    auto* r = new RigidJoint(0, 0, "R", &doc, nullptr);
    auto* seg = new SymbolLineSeg(0, 0, 1, 1, "s", &doc, nullptr);
    auto* plain = new SymbolPoint(0, 0, "P", nullptr, &doc, nullptr);

    // connect answers 1 for a new connection and 0 for a point that is already connected. The
    // repeated call must not add a second record, as the count of 2 further down confirms.
    ASSERT_EQ(r->connect(seg->firstPoint()), 1);
    EXPECT_EQ(r->connect(seg->firstPoint()), 0);
    // The name is built from the joint, "aglTo_" and the name of the segment's axis: "R", then
    // "s.axis".
    SymbolParam* angle = doc.findParam("R.aglTo_s.axis");
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->parent(), r);
    EXPECT_EQ(angle->isFixed(), 1);
    // The segment from (0, 0) to (1, 1) points at pi/4 and the joint's axis is at 0, so the angle
    // kept is pi/4. The tolerance leaves room for rounding only.
    EXPECT_NEAR(angle->getValue(), kPi / 4, 1e-15);
    EXPECT_EQ(r->findConnection(seg->firstPoint())->angleParam, angle);
    EXPECT_NE(r->findConnection(seg->firstPoint())->angleConstraint, nullptr);

    // A point without a line is only made coincident.
    ASSERT_EQ(r->connect(plain), 1);
    EXPECT_EQ(r->findConnection(plain)->angleParam, nullptr);
    EXPECT_EQ(r->findConnection(plain)->angleConstraint, nullptr);
    EXPECT_EQ(r->connectionCount(), 2);

    // Disconnecting deletes the angle parameter along with the record. The second call finds
    // nothing and answers 0, and the connection to the plain point is untouched.
    EXPECT_EQ(r->disconnect(seg->firstPoint()), 1);
    EXPECT_EQ(r->disconnect(seg->firstPoint()), 0);
    EXPECT_EQ(doc.findParam("R.aglTo_s.axis"), nullptr);
    EXPECT_EQ(r->connectionCount(), 1);
}

TEST(RigidJointWithoutOwner, ConnectsAndCleansUp) {
    // Without a manager there is no solver, so no coincidence is created, but the connection is
    // still recorded and still has its angle parameter.
    RigidJoint r(0, 0, "R", nullptr, nullptr);
    SymbolLineSeg seg(0, 0, 0, 1, "s", nullptr, nullptr);
    EXPECT_EQ(r.connect(seg.firstPoint()), 1);
    // The record belongs to the joint; the pointer must not be used after the disconnect below.
    const SymbolPoint::Connection* record = r.findConnection(seg.firstPoint());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->coincidence, nullptr);
    ASSERT_NE(record->angleParam, nullptr);
    EXPECT_NEAR(record->angleParam->getValue(), kPi / 2, 1e-15);
    EXPECT_EQ(r.disconnect(seg.firstPoint()), 1);   // ASan: the parameter is freed once
}

// Two segments meet at a fixed rigid joint at right angles; turning the first one turns the
// second with it: its far end is at (cos(a + pi/2), sin(a + pi/2)).
TEST_F(RigidJointTest, KeepsTheAngleBetweenConnectedSegments) {
    auto* r = new RigidJoint(0, 0, "R", &doc, nullptr);
    auto* s1 = new SymbolLineSeg(0, 0, 2, 0, "s1", &doc, nullptr);
    auto* s2 = new SymbolLineSeg(0, 0, 0, 1, "s2", &doc, nullptr);
    // Fixing holds the position of the joint, while its axis can still turn. That leaves rotation
    // about the origin as the motion that carries one segment along with the other.
    r->setFixed(1);
    ASSERT_EQ(r->connect(s1->firstPoint()), 1);
    ASSERT_EQ(r->connect(s2->firstPoint()), 1);

    // One full turn in steps of 10 degrees, each starting from the solution before it. At i = 9, a
    // is pi/2: the end of s1 lies at (0, 2) and the end of s2 at (-1, 0).
    const int steps = 36;
    for (int i = 1; i <= steps; ++i) {
        const double a = 2 * kPi * i / steps;
        s1->axis()->directionParam()->setValue(a, 2);
        // The factor 2 is the length of s1, so these checks also show that turning does not
        // stretch the segment.
        EXPECT_NEAR(s1->secondPoint()->x(), 2 * std::cos(a), kSolved) << "step " << i;
        EXPECT_NEAR(s1->secondPoint()->y(), 2 * std::sin(a), kSolved) << "step " << i;
        EXPECT_NEAR(s2->firstPoint()->x(), 0, kSolved) << "step " << i;
        EXPECT_NEAR(s2->firstPoint()->y(), 0, kSolved) << "step " << i;
        EXPECT_NEAR(s2->secondPoint()->x(), std::cos(a + kPi / 2), kSolved) << "step " << i;
        EXPECT_NEAR(s2->secondPoint()->y(), std::sin(a + kPi / 2), kSolved) << "step " << i;
    }
}

TEST_F(RigidJointTest, DeletingASegmentOrTheJointTakesRecordsAndParametersAlong) {
    auto* r = new RigidJoint(0, 0, "R", &doc, nullptr);
    auto* s1 = new SymbolLineSeg(0, 0, 2, 0, "s1", &doc, nullptr);
    auto* s2 = new SymbolLineSeg(0, 0, 0, 1, "s2", &doc, nullptr);
    r->connect(s1->firstPoint());
    r->connect(s2->firstPoint());

    doc.removeElement(s1);
    EXPECT_EQ(r->connectionCount(), 1);
    // The record of s1 was the first one, so s2 has to move up to index 0 without leaving a gap.
    EXPECT_EQ(r->connectionAt(0), s2->firstPoint());
    EXPECT_EQ(doc.findParam("R.aglTo_s1.axis"), nullptr);
    EXPECT_EQ(r->isValid(), 1);

    // The joint takes its axis and the remaining angle parameter along. The connected segment does
    // not belong to it and must survive.
    doc.removeElement(r);
    EXPECT_EQ(doc.findElement("R"), nullptr);
    EXPECT_EQ(doc.findElement("R.axis"), nullptr);
    EXPECT_EQ(doc.findParam("R.aglTo_s2.axis"), nullptr);
    EXPECT_EQ(doc.findPoint("s2.pt1"), s2->firstPoint());
}

TEST_F(RigidJointTest, WritesItsLineAndColour) {
    auto* r = new RigidJoint(1, -2, "R", &doc, nullptr);
    bool answer = false;
    EXPECT_EQ(kelo::test::writtenBy([&](FILE* f) { answer = r->writeCommand(f); }),
              "Rgj R 1.000000 -2.000000\n");
    EXPECT_TRUE(answer);

    // A joint whose colour was never set writes no attribute line.
    EXPECT_EQ(kelo::test::writtenBy([&](FILE* f) { r->writeAttributes(f); }), "");
    // "Width" is not stored by the joint and stands here without a value. Only that one word may
    // be skipped; taking the next one as its value would swallow "Color" and lose the 6.
    AttributeList list(std::vector<std::string>{"R", "Width", "Color", "6"});
    EXPECT_TRUE(r->readAttributes(list));
    EXPECT_EQ(r->color(false), 6);
    EXPECT_EQ(kelo::test::writtenBy([&](FILE* f) { r->writeAttributes(f); }),
              "SetAttributes R Color 6\n");
}

// A square 6 pixels wide (h = 3 / 50) filled with the drawing colour, turned with the axis.
TEST_F(RigidJointTest, DrawsASquareOfFixedPixelSize) {
    auto* r = new RigidJoint(1, 2, "R", &doc, nullptr);
    // Drops the calls recorded so far, so that the comparison sees this one draw.
    da.clearLog();
    r->draw();
    EXPECT_EQ(da.linesOf("drawPolygon"),
              std::vector<std::string>{"drawPolygon(4, 2: 0.94 1.94; 1.06 1.94; 1.06 2.06; 0.94 2.06)"});

    r->axis()->setAngle(kPi / 4, 0);
    EXPECT_DOUBLE_EQ(r->angle(), kPi / 4);
    // Marking changes the fill colour in the recorded call from 2 to 4.
    r->setMarked(1);
    // Turned by 45 degrees, each corner lies straight above, below or beside the centre at a
    // distance of 0.06 * sqrt(2), about 0.085. The lower left corner becomes the lowest one, (1, 2
    // - d).
    const double d = 0.06 * std::sqrt(2.0);
    da.clearLog();
    r->draw();
    EXPECT_EQ(da.linesOf("drawPolygon"),
              std::vector<std::string>{"drawPolygon(4, 4: 1 " + kelo::test::fmtNumber(2 - d) + "; " +
                                       kelo::test::fmtNumber(1 + d) + " 2; 1 " +
                                       kelo::test::fmtNumber(2 + d) + "; " +
                                       kelo::test::fmtNumber(1 - d) + " 2)"});
}
