// tests/elements/SwivelJointTest.cpp
#include "elements/SwivelJoint.h"

#include "drawing/AttributeList.h"
#include "drawing/RecordingDrawAssistant.h"
#include "elements/PropertyDescriptors.h"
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
using kelo::test::fmtNumber;

constexpr double kPi = 3.14159265358979323846;
// Solved positions: the solver converges far below this.
constexpr double kSolved = 1e-9;

// Fixture with one recording draw assistant and one document for each test. Elements made with new
// and handed &doc are not deleted by the tests. Members are destroyed in reverse order of
// declaration, so doc must stay declared after da.
class SwivelJointTest : public ::testing::Test {
protected:
    // The windows give 50 pixels per world unit (1000 pixels over 20 units) in both directions.
    // Tests that depend on line widths in pixels set a narrower world window themselves.
    void SetUp() override {
        da.setPixelWindow(0, 1000, 0, 1000);
        da.setWorldWindow(-10, 10, -10, 10, 0);
        // A point radius of 0.2 makes the bearing's stroke unit t = 0.1.
        da.setVisRadius(0.2);
        doc.setDrawAssistant(&da);
    }

    // Drags the point through the solver to (x, y) in small steps.
    void dragTo(SymbolPoint* p, double x, double y) {
        cs_virtInterface2d* s = doc.solver();
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its
        // own position checks.
        ASSERT_TRUE(s->initChg(p, 2));
        // The start is stored because the point moves during the loop; steps taken from the live
        // position would not be equal. Dragging from (1, 2) to (3, -1) moves by 0.2 and -0.3 each
        // time, and i = 10 gives the target itself. The product with i is formed in double before
        // the division, so no step is lost to integer division.
        const double x0 = p->x(), y0 = p->y();
        for (int i = 1; i <= 10; ++i) {
            CSTO2_simplePoint target(x0 + (x - x0) * i / 10, y0 + (y - y0) * i / 10);
            s->chgPoint(p, &target);
        }
        // Closes the change opened by initChg, so that the next dragTo can start one for another
        // point.
        s->stopChg(p);
    }

    RecordingDrawAssistant da;   // outlives the elements, which give their labels back
    SymbolManager doc;
};

}  // namespace

TEST_F(SwivelJointTest, ConnectsEachPointOnceAndDisconnects) {
    auto* j = new SwivelJoint(0, 0, "J", &doc, nullptr);
    auto* p = new SymbolPoint(0, 0, "P", nullptr, &doc, nullptr);
    auto* q = new SymbolPoint(0, 0, "Q", nullptr, &doc, nullptr);

    EXPECT_EQ(j->connect(p), 1);
    EXPECT_EQ(j->connect(p), 0);   // a second connection is refused, nothing changes
    // The joint is itself a point, so it could be passed here by mistake; it is refused like a
    // duplicate. The count of 2 below shows that neither refused call left a record.
    EXPECT_EQ(j->connect(j), 0);
    EXPECT_EQ(j->connect(q), 1);
    EXPECT_EQ(j->connectionCount(), 2);
    EXPECT_EQ(j->connectionAt(0), q);   // newest first
    EXPECT_EQ(j->connectionAt(1), p);

    EXPECT_EQ(j->disconnect(p), 1);
    EXPECT_EQ(j->disconnect(p), 0);
    EXPECT_EQ(j->connectionCount(), 1);
    EXPECT_EQ(j->connectionAt(0), q);
    // Only one record is left, so index 1 is past the end and answers null.
    EXPECT_EQ(j->connectionAt(1), nullptr);
}

// Without a document the joint still keeps its list of connections, but the record carries no
// coincidence. The points lie apart, (0, 0) and (1, 1), and connecting them is accepted all the
// same.
TEST(SwivelJointWithoutOwner, ConnectsWithoutConstraints) {
    SwivelJoint j(0, 0, "J", nullptr, nullptr);
    SymbolPoint p(1, 1, "P", nullptr, nullptr, nullptr);
    EXPECT_EQ(j.connect(&p), 1);
    EXPECT_EQ(j.findConnection(&p)->coincidence, nullptr);
    EXPECT_EQ(j.disconnect(&p), 1);
    EXPECT_EQ(j.connectionCount(), 0);
}

// The joint is the point being dragged, so p can reach (3, -1) only through the coincidence that
// connect made. After disconnect the same kind of drag must leave p where it was.
TEST_F(SwivelJointTest, ConnectedPointFollowsTheJointUntilDisconnected) {
    auto* j = new SwivelJoint(1, 2, "J", &doc, nullptr);
    auto* p = new SymbolPoint(1, 2, "P", nullptr, &doc, nullptr);
    ASSERT_EQ(j->connect(p), 1);

    dragTo(j, 3, -1);
    EXPECT_NEAR(j->x(), 3, kSolved);
    EXPECT_NEAR(p->x(), 3, kSolved);
    EXPECT_NEAR(p->y(), -1, kSolved);

    // Without the record's coincidence the point stays behind.
    ASSERT_EQ(j->disconnect(p), 1);
    dragTo(j, 0, 0);
    EXPECT_NEAR(j->x(), 0, kSolved);
    EXPECT_NEAR(p->x(), 3, kSolved);
    EXPECT_NEAR(p->y(), -1, kSolved);
}

TEST_F(SwivelJointTest, DeletingAConnectedPointOrTheJointLeavesNoConstraint) {
    auto* j = new SwivelJoint(0, 0, "J", &doc, nullptr);
    auto* p = new SymbolPoint(0, 0, "P", nullptr, &doc, nullptr);
    auto* q = new SymbolPoint(0, 0, "Q", nullptr, &doc, nullptr);
    j->connect(p);
    j->connect(q);

    // Deleting a connected point takes its record out of the joint, while the joint stays valid
    // and keeps q.
    doc.removeElement(p);
    EXPECT_EQ(j->connectionCount(), 1);
    EXPECT_EQ(j->connectionAt(0), q);
    EXPECT_EQ(j->findConnection(p), nullptr);
    EXPECT_EQ(j->isValid(), 1);

    doc.removeElement(j);
    EXPECT_EQ(doc.findElement("J"), nullptr);
    dragTo(q, 2, 1);   // free again: the coincidence went with the joint
    EXPECT_NEAR(q->x(), 2, kSolved);
    EXPECT_NEAR(q->y(), 1, kSolved);
}

TEST_F(SwivelJointTest, AngleIsTheFixedDirectionElseTheSymbolAngle) {
    auto* j = new SwivelJoint(0, 0, "J", &doc, nullptr);
    EXPECT_EQ(j->angle(), 0.0);
    j->setSymbolAngle(0.7);
    EXPECT_EQ(j->angle(), 0.7);
    // The symbol angle of 0.7 is still set here, so the result shows that a fixed direction takes
    // precedence and is not added to it.
    j->setFixedDirection(-0.25);
    EXPECT_DOUBLE_EQ(j->angle(), -0.25);
}

TEST_F(SwivelJointTest, NamesItselfFromItsCounterAndOffersTheSymbolProperties) {
    // The counter is static and outlives a single test, so the expected name is built from its
    // value just before construction and not from a fixed number.
    const int n = SwivelJoint::nextNumber;
    auto* j = new SwivelJoint(0, 0, &doc, nullptr);
    EXPECT_EQ(j->ownName(), "swj" + std::to_string(n));
    EXPECT_EQ(SwivelJoint::nextNumber, n + 1);
    std::vector<std::string> labels;
    for (const auto& d : j->descriptors()) labels.push_back(d->label());
    // Must stop the test when it fails: with fewer than two labels, size() - 2 would wrap around
    // as an unsigned value. Only the last two labels are compared, so other properties may come
    // before them.
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[labels.size() - 2], "Angle");
    EXPECT_EQ(labels.back(), "Symbol Size");
}

TEST_F(SwivelJointTest, WritesItsLine) {
    auto* j = new SwivelJoint(1, -2.5, "J", &doc, nullptr);
    bool answer = false;
    // The lambda returns nothing to the test, since writtenBy hands back the text; the answer of
    // writeCommand comes out through the captured variable.
    EXPECT_EQ(kelo::test::writtenBy([&](FILE* f) { answer = j->writeCommand(f); }),
              "Swj J 1.000000 -2.500000\n");
    EXPECT_TRUE(answer);

    // A floating bearing keeps its direction through a save.
    j->setFixedDirection(kPi / 2);
    // The direction is held in radians but written in degrees, so pi / 2 becomes 90.000000 on a
    // line of its own after the joint's.
    EXPECT_EQ(kelo::test::writtenBy([&](FILE* f) { j->writeCommand(f); }),
              "Swj J 1.000000 -2.500000\nFix1D J 90.000000\n");

    // A sub-element writes nothing and answers its parent's mark.
    auto* parent = new SwivelJoint(0, 0, "Parent", &doc, nullptr);
    auto* sub = new SwivelJoint(0, 0, "Sub", &doc, parent);
    parent->setWritten(1);
    EXPECT_EQ(kelo::test::writtenBy([&](FILE* f) { answer = sub->writeCommand(f); }), "");
    EXPECT_TRUE(answer);
    parent->setWritten(0);
    // A null file will do because a sub-element has nothing to write; the answer is false as the
    // parent's mark was just cleared.
    EXPECT_FALSE(sub->writeCommand(nullptr));
}

// A value is left out only when it is exactly zero, so negative ones are written too. Each gets
// its own line, in the order colour, angle, size. Unlike the direction in Fix1D, the angle goes
// out in radians. Having nothing to write still counts as success.
TEST_F(SwivelJointTest, WritesColourAndEveryNonZeroSymbolValue) {
    struct Case {
        int colour;
        double angle, size;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, ""},
        {3, 0, 0, "SetAttributes J Color 3\n"},
        {0, -0.5, 0, "SetAttributes J SymbolAngle -0.500000\n"},
        {0, 0, -2, "SetAttributes J SymbolSize -2.000000\n"},
        {5, 1.25, 0.5,
         "SetAttributes J Color 5\nSetAttributes J SymbolAngle 1.250000\n"
         "SetAttributes J SymbolSize 0.500000\n"},
    };
    // One joint serves all cases, which works because every pass sets all three values again,
    // zeros included.
    auto* j = new SwivelJoint(0, 0, "J", &doc, nullptr);
    for (const Case& c : cases) {
        j->setColor(c.colour);
        j->setSymbolAngle(c.angle);
        j->setSymbolSize(c.size);
        bool answer = false;
        EXPECT_EQ(kelo::test::writtenBy([&](FILE* f) { answer = j->writeAttributes(f); }), c.text);
        EXPECT_TRUE(answer);
    }
}

// A failed read does not undo or stop the rest: a bad colour 9 gives false, yet the SymbolSize
// after it is stored as 1. In the case "Color SymbolAngle 0.5", the colour takes "SymbolAngle" and
// stays 0, then "0.5" is passed over as an unknown name, so the angle stays 0 and the answer is
// true.
TEST_F(SwivelJointTest, ReadsColourAndSymbolValuesInAnyOrder) {
    struct Case {
        std::vector<std::string> words;   // after the target
        int colour;
        double angle, size;
        bool ok;
    };
    const Case cases[] = {
        {{"Color", "3", "SymbolAngle", "0.5"}, 3, 0.5, 0, true},
        {{"SymbolSize", "-2", "Color", "4", "SymbolAngle", "-1.5"}, 4, -1.5, -2, true},
        // Unknown names are passed over one token at a time.
        {{"Width", "SymbolAngle", "0.25"}, 0, 0.25, 0, true},
        {{"SymbolAngle"}, 0, 0, 0, false},
        {{"Color", "9", "SymbolSize", "1"}, 0, 0, 1, false},   // 9 is no colour code; not stored
        // "Color" takes the next word as its value even when it is a name.
        {{"Color", "SymbolAngle", "0.5"}, 0, 0, 0, true},
        {{"SymbolSize", "1", "Color"}, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        // A new joint for each case, so that values a case does not mention are compared with the
        // defaults of 0 and not with leftovers.
        auto* j = new SwivelJoint(0, 0, "J", &doc, nullptr);
        std::vector<std::string> words = {"J"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        AttributeList list(words);
        EXPECT_EQ(j->readAttributes(list), c.ok) << words[1];
        EXPECT_EQ(j->color(false), c.colour) << words[1];
        EXPECT_EQ(j->symbolAngle(), c.angle) << words[1];
        EXPECT_EQ(j->symbolSize(), c.size) << words[1];
        doc.removeElement(j);
    }
}

// The bearing in a frame at the joint turned by angle(), t = 0.5 r = 0.1: a fixed joint stands
// its legs on the ground line at -7t, a floating one on a base at -5t; five hatch strokes under
// the ground line.
TEST_F(SwivelJointTest, DrawsFixedAndFloatingBearings) {
    struct Case {
        bool fixed, direction;
        std::vector<std::string> legs;
    };
    // The second case has both settings and draws like the first: being fixed wins over a
    // direction. The third sets direction 0 and still gets a floating bearing, so a direction of
    // zero counts as set.
    const Case cases[] = {
        {true, false, {"drawLine(0, 0, -0.3, -0.7, 2)", "drawLine(0, 0, 0.3, -0.7, 2)"}},
        {true, true, {"drawLine(0, 0, -0.3, -0.7, 2)", "drawLine(0, 0, 0.3, -0.7, 2)"}},
        {false, true,
         {"drawLine(0, 0, -0.3, -0.5, 2)", "drawLine(0, 0, 0.3, -0.5, 2)",
          "drawLine(-0.5, -0.5, 0.5, -0.5, 2)"}},
    };
    for (const Case& c : cases) {
        auto* j = new SwivelJoint(0, 0, "J", &doc, nullptr);
        if (c.fixed) j->setFixed(1);
        if (c.direction) j->setFixedDirection(0);
        da.clearLog();
        j->draw();
        std::vector<std::string> expected = c.legs;
        expected.push_back("drawLine(-0.5, -0.7, 0.5, -0.7, 2)");
        // Strokes start 0.18 apart and run 0.25 to the right and 0.25 down, so the first goes from
        // (-0.45, -0.7) to (-0.2, -0.95). They are compared in drawing order, after the legs and
        // the ground line.
        for (double u : {-0.45, -0.27, -0.09, 0.09, 0.27})
            expected.push_back("drawLine(" + fmtNumber(u) + ", -0.7, " + fmtNumber(u + 0.25) +
                               ", -0.95, 2)");
        EXPECT_EQ(da.linesOf("drawLine"), expected) << c.fixed << c.direction;
        EXPECT_EQ(da.linesOf("drawCircle"), std::vector<std::string>{"drawCircle(0, 0, 0.2, 2, 1)"});
        doc.removeElement(j);
    }
}

TEST_F(SwivelJointTest, FreeJointIsACircleTurnedBearingFollowsItsAngle) {
    auto* j = new SwivelJoint(1, 1, "J", &doc, nullptr);
    da.clearLog();
    j->draw();
    EXPECT_TRUE(da.linesOf("drawLine").empty());
    EXPECT_EQ(da.linesOf("drawCircle"), std::vector<std::string>{"drawCircle(1, 1, 0.2, 2, 1)"});

    // Fixed with SymbolAngle 90 degrees: the first leg (-3t, -7t) turns to (7t, -3t).
    j->setFixed(1);
    j->setSymbolAngle(kPi / 2);
    da.clearLog();
    j->draw();
    ASSERT_FALSE(da.linesOf("drawLine").empty());
    // The turned leg (0.7, -0.3) is added to the joint's position (1, 1), which gives the end
    // (1.7, 0.7).
    EXPECT_EQ(da.linesOf("drawLine")[0], "drawLine(1, 1, 1.7, 0.7, 2)");
}

// Colour, mark, fixing, label and path are all switched on, each of which could add output of its
// own. The whole log is compared, not just one kind of call, so a leg, hatch stroke or path call
// beside the block would fail the test.
TEST_F(SwivelJointTest, BearingBlockNameDrawsOnlyTheBlackBlock) {
    auto* j = new SwivelJoint(0, 0, "SWJX1", &doc, nullptr);
    j->setColor(DA_blue);
    j->setMarked(1);
    j->setFixed(1);
    j->setVisibility(0, true);   // name label on
    j->showPath(1);
    da.setWorldWindow(-0.5, 0.5, -0.5, 0.5, 0);   // 1000 pixels per unit: the block's width is 5
    da.clearLog();
    // Capturing has to start before draw() and is ended by GetCapturedStdout, which also returns
    // the text searched for the label message.
    testing::internal::CaptureStdout();
    j->draw();
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("printing label"), std::string::npos);

    // Coordinate of the point at 45 degrees on a circle of radius 0.04, about 0.0283. It lies
    // between (0, 0.04) and (0.04, 0) and rounds the top of the block; its mirror image closes the
    // outline of 11 points.
    const double h = 0.04 / std::sqrt(2.0);
    const std::string polygon = "drawPolygon(11, 0: 0 0.04; " + fmtNumber(h) + " " + fmtNumber(h) +
                                "; 0.04 0; 0.04 -0.02; 0.08 -0.02; 0.08 -0.06; -0.08 -0.06; "
                                "-0.08 -0.02; -0.04 -0.02; -0.04 0; " +
                                fmtNumber(-h) + " " + fmtNumber(h) + ")";
    // Marked colour first, then black for the block whatever the element's colour.
    const std::vector<std::string> expected = {
        "setFGColor(4)", "setFGColor(2)", "setLineWidthInPixel(5)", polygon,
        "drawCircle(0, 0, 0.02, 1, 2)", "setFGColor(2)"};
    EXPECT_EQ(da.lines(), expected);
}
