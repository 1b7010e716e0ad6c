// tests/elements/SymbolPointTest.cpp
#include "elements/SymbolPoint.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "network/transfer/CSTO_simple.h"
#include "network/cnContext.h"
#include "planar/CSConfigInfo.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"
#include "support/WrittenText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using kelo::test::writtenBy;

using kelo::test::RecordingDrawAssistant;
using kelo::test::fmtCall;

constexpr double kPi = 3.14159265358979323846;
// Exact arithmetic on small numbers: only round-off of a few operations.
constexpr double kExact = 1e-12;
// The solver converges far below this; visible geometry is far above it.
constexpr double kSolved = 1e-6;

// A point standing in for a sliding joint: it answers the bar it slides on.
class BarRider : public SymbolPoint {
public:
    // The base gets no line and no parent; a test has to call setLine before the point can take
    // part in an angle relation.
    BarRider(double x, double y, const char* name, SymbolLineSeg* bar, SymbolManager* owner)
        : SymbolPoint(x, y, name, nullptr, owner, nullptr), bar_(bar) {}
    // The hint code recognises a sliding joint by this answer.
    SymbolLineSeg* slidingBar() const override { return bar_; }

private:
    // Not owned: the bar belongs to the drawing.
    SymbolLineSeg* bar_;
};

// da is not attached to doc here, so these tests run without a drawing layer; only the drawing
// fixture further down connects the two.
class SymbolPointTest : public ::testing::Test {
protected:
    // A free point with a free line of the given angle through it.
    SymbolPoint* pointOnLine(const char* name, double x, double y, double angle) {
        // The distance d = x sin a - y cos a puts the line through the point: (5, 5) at angle 0
        // gives d = -5, the line y = 5. The line is called after the point with an L added, which
        // later shows up in the names of angle parameters.
        auto* line = new SymbolLine(x * std::sin(angle) - y * std::cos(angle), angle,
                                    (std::string(name) + "L").c_str(), &doc, nullptr);
        auto* p = new SymbolPoint(x, y, name, line, &doc, nullptr);
        return p;
    }
    // Both halves of a save: the element lines, then the connection lines of every point given.
    std::string connectionsWritten(std::initializer_list<SymbolPoint*> points) {
        // beginSave clears the written marks of a point's records and writeConnections sets them.
        // All points are therefore reset before the first one writes; without the reset a second
        // save would print no connections.
        return writtenBy([&](FILE* f) {
            for (SymbolPoint* p : points) p->beginSave(f);
            for (SymbolPoint* p : points) p->writeConnections(f);
        });
    }

    RecordingDrawAssistant da;   // before the drawing: its elements give their labels back to it
    SymbolManager doc;
};

// ---- text lines ---------------------------------------------------------------------------------

TEST_F(SymbolPointTest, WritesItsPositionAndNothingAsSubElement) {
    auto* a = new SymbolPoint(1, 2, "A", nullptr, &doc, nullptr);
    EXPECT_EQ(writtenBy([&](FILE* f) { EXPECT_TRUE(a->writeCommand(f)); }),
              "Point2 A 1.000000 2.000000\n");
    // The end points of a segment are its sub-elements, so the segment's own line has to stand for
    // them in the text.
    auto* seg = new SymbolLineSeg(0, 0, 1, 0, "S", &doc, nullptr);
    EXPECT_EQ(writtenBy([&](FILE* f) { seg->firstPoint()->writeCommand(f); }), "");
}

// A fixed direction used to be lost by the save: its line is a sub-element that writes nothing.
TEST_F(SymbolPointTest, FixedDirectionIsSavedInDegreesAfterThePoint) {
    auto* b = new SymbolPoint(0.5, -1, "B", nullptr, &doc, nullptr);
    // The direction is passed in radians and written in degrees: pi/2 becomes 90.000000.
    b->setFixedDirection(kPi / 2);
    EXPECT_EQ(writtenBy([&](FILE* f) { b->writeCommand(f); }),
              "Point2 B 0.500000 -1.000000\nFix1D B 90.000000\n");
}

TEST_F(SymbolPointTest, ConstructorsNameThePointAndOfferItsPosition) {
    // The counter is shared by all tests in the process, so the expected name is built from its
    // current value and not from a fixed number.
    const int next = SymbolPoint::nextNumber;
    auto* counted = new SymbolPoint(0, 0, nullptr, &doc, nullptr);
    EXPECT_EQ(counted->ownName(), "pt" + std::to_string(next));
    EXPECT_EQ(SymbolPoint::nextNumber, next + 1);
    // This form appends the number to the given base name, the same pattern as the segment ends
    // bar.pt1 and bar.pt2 in the hint tests.
    auto* numbered = new SymbolPoint(0, 0, "seg.pt", 2, nullptr, &doc, nullptr);
    EXPECT_EQ(numbered->ownName(), "seg.pt2");
    EXPECT_STREQ(numbered->getDescription(), "p");
    // A type text replaces the default description p.
    numbered->setTypeId("joint");
    EXPECT_STREQ(numbered->getDescription(), "joint");
}

// ---- fixed direction and show/hide ----------------------------------------------------------------

TEST_F(SymbolPointTest, SecondFixedDirectionOnlyTurnsTheExistingLine) {
    auto* p = new SymbolPoint(2, 1, "P", nullptr, &doc, nullptr);
    double angle = -1;
    EXPECT_FALSE(p->fixedDirection(angle));

    // The answer is 1 when a direction line is created and 2 when an existing one is turned.
    EXPECT_EQ(p->setFixedDirection(kPi / 4), 1);
    SymbolLine* line = p->fixedDirectionLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(doc.findElement("P.fixDir"), line);
    // As a child of the point the line is a sub-element; it is fixed so that the direction holds,
    // and hidden until showHide brings it up.
    EXPECT_EQ(line->parent(), p);
    EXPECT_EQ(line->isFixed(), 1);
    EXPECT_NE(line->isHidden(), 0);
    // Through the point: d = x sin a - y cos a.
    EXPECT_NEAR(line->getDistance(), (2 - 1) * std::sqrt(0.5), kExact);

    // Counted after the first call, so an unchanged number shows that the second call made no
    // further line.
    const int elementCount = doc.elements().count();
    EXPECT_EQ(p->setFixedDirection(kPi / 3), 2);
    EXPECT_EQ(p->fixedDirectionLine(), line);
    EXPECT_EQ(doc.elements().count(), elementCount);
    ASSERT_TRUE(p->fixedDirection(angle));
    EXPECT_NEAR(angle, kPi / 3, kExact);
}

TEST_F(SymbolPointTest, ShowHideActsOnTheDirectionLineWhenThereIsOne) {
    auto* p = new SymbolPoint(0, 0, "P", nullptr, &doc, nullptr);
    // 2 hides and 0 toggles. Without a direction line both act on the point itself.
    p->showHide(2);
    EXPECT_NE(p->isHidden(), 0);
    p->showHide(0);
    EXPECT_EQ(p->isHidden(), 0);

    p->setFixedDirection(0.3);
    SymbolLine* line = p->fixedDirectionLine();
    ASSERT_NE(line->isHidden(), 0);
    // From here on the call acts on the direction line, which starts hidden: 0 shows it, the next
    // 0 hides it again, and the point stays visible throughout.
    p->showHide(0);
    EXPECT_EQ(line->isHidden(), 0);
    EXPECT_EQ(p->isHidden(), 0);
    p->showHide(0);
    EXPECT_NE(line->isHidden(), 0);
    // 1 shows the line whatever went before.
    p->showHide(1);
    EXPECT_EQ(line->isHidden(), 0);
}

TEST_F(SymbolPointTest, DeletingTheDirectionLineDeletesThePoint) {
    new SymbolPoint(0, 0, "P", nullptr, &doc, nullptr);
    doc.findPoint("P")->setFixedDirection(1.0);
    // The removal goes from child to parent here: a point whose direction line is deleted goes
    // with it, which is why the result is looked up by name.
    doc.removeElement(doc.findElement("P.fixDir"));
    EXPECT_EQ(doc.findElement("P"), nullptr);
}

// ---- geometry with another point ----------------------------------------------------------------

struct ProjectionCase {
    const char* name;
    double ox, oy;   // the other point; this point is (1, 1)
    double px, py;
    // parameter is the fraction of the way from this point to the other, 0 here and 1 there;
    // distance is the same position as a signed length.
    double parameter, distance;
};
// For beyond_the_other the direction is (2, 0) and the offset (4, 6): 8 / 4 = 2 and a length of 4.
// For behind_this they are (0, 2) and (-3, -1): -2 / 4 = -0.5 and -1. Coinciding points have no
// direction, and the answer has to be 0 and not the result of 0 / 0.
const ProjectionCase kProjectionCases[] = {
    {"other_point_itself", 4, 5, 4, 5, 1.0, 5.0},
    {"this_point", 4, 5, 1, 1, 0.0, 0.0},
    {"beyond_the_other", 3, 1, 5, 7, 2.0, 4.0},
    {"behind_this", 1, 3, -2, 0, -0.5, -1.0},
    {"coinciding_points", 1, 1, 3, 3, 0.0, 0.0},
};

class SymbolPointProjectionTest : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(SymbolPointProjectionTest, MatchesHandCalculation) {
    const ProjectionCase& c = GetParam();
    SymbolPoint self(1, 1, "self", nullptr, nullptr, nullptr);
    SymbolPoint other(c.ox, c.oy, "other", nullptr, nullptr, nullptr);
    EXPECT_NEAR(self.projectionParameter(c.px, c.py, &other), c.parameter, kExact);
    EXPECT_NEAR(self.projectedDistance(c.px, c.py, &other), c.distance, kExact);
    // The point at the parameter is the foot of the perpendicular from (px, py).
    double x = 0, y = 0;
    self.pointAtParameter(x, y, c.parameter, &other);
    // The dot product of the remaining offset with the direction is zero at the foot. For
    // coinciding points the direction is (0, 0), so this check holds by itself and the next one
    // does the work.
    EXPECT_NEAR((c.px - x) * (c.ox - 1) + (c.py - y) * (c.oy - 1), 0.0, kExact);
    // hypot has no sign, whereas the projected distance is negative behind this point.
    EXPECT_NEAR(std::hypot(x - 1, y - 1), std::fabs(c.distance), kExact);
}

INSTANTIATE_TEST_SUITE_P(Table, SymbolPointProjectionTest, ::testing::ValuesIn(kProjectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SymbolPointGeometryTest, DistanceAndAngleToAnotherPoint) {
    SymbolPoint a(1, 1, "a", nullptr, nullptr, nullptr);
    SymbolPoint b(4, 5, "b", nullptr, nullptr, nullptr);
    EXPECT_NEAR(a.distanceTo(&b), 5.0, kExact);
    // b - a is (3, 4). Seen from b both components change sign, so the two angles differ by pi.
    EXPECT_NEAR(a.angleTo(&b), std::atan2(4.0, 3.0), kExact);
    EXPECT_NEAR(b.angleTo(&a), std::atan2(-4.0, -3.0), kExact);
}

// ---- angle relations ----------------------------------------------------------------------------

TEST_F(SymbolPointTest, AngleRelationMakesAFixedWrappedAngleParameter) {
    SymbolPoint* p = pointOnLine("P", 0, 0, 3 * kPi / 4);
    SymbolPoint* q = pointOnLine("Q", 1, 1, -3 * kPi / 4);
    // The point on which the call is made holds the record; q is only referred to and its own
    // count stays 0.
    ASSERT_EQ(p->addAngleRelation(q), 1);
    EXPECT_EQ(p->connectionCount(), 1);
    EXPECT_EQ(p->connectionAt(0), q);
    EXPECT_EQ(p->connectionAt(1), nullptr);
    EXPECT_EQ(q->connectionCount(), 0);

    SymbolPoint::Connection* record = p->findConnection(q);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->angleParam, nullptr);
    // The name is built from the holder, its line and the line of the other point: P, PL and QL.
    EXPECT_EQ(doc.findParam("P.PL_aglTo_QL"), record->angleParam);
    EXPECT_EQ(record->angleParam->parent(), p);
    EXPECT_EQ(record->angleParam->isFixed(), 1);
    // -3pi/4 - 3pi/4 = -3pi/2, which is pi/2 in (-pi, pi].
    EXPECT_NEAR(record->angleParam->getValue(), kPi / 2, kExact);
    EXPECT_NE(record->coincidence, nullptr);
    EXPECT_NE(record->angleConstraint, nullptr);
    // Neither point slides on a bar, so no three-point hint is made.
    EXPECT_EQ(record->hint, nullptr);
}

TEST_F(SymbolPointTest, AngleRelationIsRefusedTwiceOrWithoutLines) {
    SymbolPoint* p = pointOnLine("P", 0, 0, 0);
    SymbolPoint* q = pointOnLine("Q", 1, 0, 1);
    auto* bare = new SymbolPoint(2, 2, "bare", nullptr, &doc, nullptr);
    ASSERT_EQ(p->addAngleRelation(q), 1);
    // Taken after the one accepted relation: the refused calls must not leave parameters or other
    // elements in the drawing.
    const int elementCount = doc.elements().count();
    EXPECT_EQ(p->addAngleRelation(q), 0);
    // The pair counts as joined in either direction, although only p holds a record.
    EXPECT_EQ(q->addAngleRelation(p), 0);
    // Both points need a line, as the angle is measured between the two lines; bare has none,
    // whether it is asked or passed in.
    EXPECT_EQ(p->addAngleRelation(bare), 0);
    EXPECT_EQ(bare->addAngleRelation(q), 0);
    EXPECT_EQ(p->connectionCount(), 1);
    EXPECT_EQ(q->connectionCount(), 0);
    EXPECT_EQ(bare->connectionAt(0), nullptr);
    EXPECT_EQ(doc.elements().count(), elementCount);
}

TEST(SymbolPointNoOwnerTest, AngleRelationWithoutSolverKeepsTheRecordUncounted) {
    // The lines are declared before the points that use them, so they are destroyed after them.
    SymbolLine l1(0, 0, "l1", nullptr, nullptr);
    SymbolLine l2(0, 1, "l2", nullptr, nullptr);
    SymbolPoint p(0, 0, "p", &l1, nullptr, nullptr);
    SymbolPoint q(0, 0, "q", &l2, nullptr, nullptr);
    // Without an owner there is no solver to take the constraints, so the call reports 0. The
    // record is kept all the same: connectionAt finds q although the count is 0, and a second call
    // adds no other.
    EXPECT_EQ(p.addAngleRelation(&q), 0);
    EXPECT_EQ(p.connectionCount(), 0);
    EXPECT_EQ(p.connectionAt(0), &q);
    EXPECT_EQ(p.addAngleRelation(&q), 0);
    EXPECT_EQ(p.connectionAt(1), nullptr);
}

TEST_F(SymbolPointTest, EachSaveWritesTheConnectionOnceFromItsMaker) {
    SymbolPoint* p = pointOnLine("P", 0, 0, 0);
    SymbolPoint* q = pointOnLine("Q", 1, 0, 1);
    ASSERT_EQ(p->addAngleRelation(q), 1);
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        // q is asked first and writes nothing, because only the maker p holds the record. The
        // second round of the loop shows that a new save writes it again.
        EXPECT_EQ(connectionsWritten({q, p}), "Connect P Q\n");
        // No beginSave comes before this call, so the record still counts as written.
        EXPECT_EQ(writtenBy([&](FILE* f) { p->writeConnections(f); }), "");
    }
    // Marked as written by a look-up, it is left out of that save.
    p->beginSave(nullptr);
    // q holds no record of p, so there is nothing to mark.
    EXPECT_FALSE(q->markConnectionWritten(p, true));
    // With false the call only asks whether the record exists; written stays 0. With true it also
    // sets the mark, and the following write skips the record.
    EXPECT_TRUE(p->markConnectionWritten(q, false));
    EXPECT_EQ(p->findConnection(q)->written, 0);
    EXPECT_TRUE(p->markConnectionWritten(q, true));
    EXPECT_EQ(writtenBy([&](FILE* f) { p->writeConnections(f); }), "");
}

// Deleting the connected point used to leave the record pointing at freed memory: the next save
// printed its name and connectionAt handed it out.
TEST_F(SymbolPointTest, DeletingTheConnectedPointDropsItsRecord) {
    SymbolPoint* p = pointOnLine("P", 0, 0, 0);
    SymbolPoint* q = pointOnLine("Q", 1, 0, 1);
    SymbolPoint* r = pointOnLine("R", 2, 0, 2);
    ASSERT_EQ(p->addAngleRelation(q), 1);
    ASSERT_EQ(p->addAngleRelation(r), 1);
    // The record of q is the first of two. Its removal has to close the gap, so r moves from index
    // 1 to index 0 and index 1 becomes empty.
    doc.removeElement(q);
    EXPECT_EQ(p->connectionCount(), 1);
    EXPECT_EQ(p->connectionAt(0), r);
    EXPECT_EQ(p->connectionAt(1), nullptr);
    EXPECT_EQ(p->findConnection(q), nullptr);
    // The angle parameter of the dropped record goes as well, while the one for r stays.
    EXPECT_EQ(doc.findElement("P.PL_aglTo_QL"), nullptr);
    EXPECT_NE(doc.findElement("P.PL_aglTo_RL"), nullptr);
    EXPECT_EQ(connectionsWritten({p}), "Connect P R\n");
    // The text is not compared; the call walks the remaining model, which must hold no reference
    // to the deleted point.
    writtenBy([&](FILE* f) { doc.writeModelText(f); });
}

// Deleting the point that holds the record used to leave its angle parameter behind with a
// dangling parent.
TEST_F(SymbolPointTest, DeletingTheHolderRemovesItsAngleParameters) {
    SymbolPoint* p = pointOnLine("P", 0, 0, 0);
    SymbolPoint* q = pointOnLine("Q", 1, 0, 1);
    ASSERT_EQ(p->addAngleRelation(q), 1);
    doc.removeElement(p);
    EXPECT_EQ(doc.findElement("P"), nullptr);
    EXPECT_EQ(doc.findElement("P.PL_aglTo_QL"), nullptr);
    // Only the holder and what hangs on it go; the point it was connected to stays.
    EXPECT_EQ(doc.findElement("Q"), q);
    writtenBy([&](FILE* f) { doc.writeModelText(f); });
}

TEST_F(SymbolPointTest, DeletingTheAngleParameterKeepsTheRecordWithoutIt) {
    SymbolPoint* p = pointOnLine("P", 0, 0, 0);
    SymbolPoint* q = pointOnLine("Q", 1, 0, 1);
    ASSERT_EQ(p->addAngleRelation(q), 1);
    // Unlike the direction parameter of a line, this child can be deleted without taking its
    // parent along. The record only loses its pointer to it and still counts as a connection.
    doc.removeElement(p->findConnection(q)->angleParam);
    ASSERT_NE(p->findConnection(q), nullptr);
    EXPECT_EQ(p->findConnection(q)->angleParam, nullptr);
    EXPECT_EQ(p->connectionCount(), 1);
    // Deleting the holder must also work when its record has no angle parameter left to remove.
    doc.removeElement(p);
    EXPECT_EQ(doc.findElement("Q"), q);
}

// ---- three-point hint ---------------------------------------------------------------------------

struct HintCase {
    const char* name;
    double cx, cy;       // the far end of the joined segment; the bar runs (0,0)-(4,0)
    // T stands for a far end on the left of the bar or on it, F for one on the right.
    char letter;
};
// The bar points along +x, so the side is the sign of 4 * cy: 8 and 0 give T, -8 gives F.
const HintCase kHintCases[] = {
    {"far_end_left_of_bar", 3, 2, 'T'},
    {"far_end_on_bar", 3, 0, 'T'},
    {"far_end_right_of_bar", 3, -2, 'F'},
};

class SymbolPointHintTest : public ::testing::TestWithParam<HintCase> {
protected:
    SymbolManager doc;
};

TEST_P(SymbolPointHintTest, KeepsTheSegmentOnItsSideOfTheBar) {
    const HintCase& c = GetParam();
    auto* bar = new SymbolLineSeg(0, 0, 4, 0, "bar", &doc, nullptr);
    auto* seg = new SymbolLineSeg(2, 0, c.cx, c.cy, "seg", &doc, nullptr);
    auto* joint = new BarRider(2, 0, "slj", bar, &doc);
    // The joint takes the axis of its bar as its line; without a line the relation would be
    // refused.
    joint->setLine(bar->axis());
    ::testing::internal::CaptureStdout();
    // The hint is looked for inside this call, which is why the capture starts just before it. The
    // three points are both ends of the bar and the far end of the segment, not the end being
    // joined.
    ASSERT_EQ(seg->firstPoint()->addAngleRelation(joint), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "PPP-Hint detected (bar.pt1, bar.pt2, seg.pt2)\n");
    SymbolPoint::Connection* record = seg->firstPoint()->findConnection(joint);
    ASSERT_NE(record->hintConfig, nullptr);
    EXPECT_EQ(record->hintConfig->letter(), c.letter);
    EXPECT_NE(record->hint, nullptr);
    // The record is held by the segment's end, so removing the joint has to clear it from the
    // other side.
    doc.removeElement(joint);
    EXPECT_EQ(seg->firstPoint()->connectionCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SymbolPointHintTest, ::testing::ValuesIn(kHintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SymbolPointTest, HintIsRefusedForABarOfNoLength) {
    // Both ends lie at (1, 1), so the bar has no direction and there is no left or right to keep.
    auto* bar = new SymbolLineSeg(1, 1, 1, 1, "bar", &doc, nullptr);
    auto* seg = new SymbolLineSeg(0, 0, 2, 2, "seg", &doc, nullptr);
    auto* joint = new BarRider(0, 0, "slj", bar, &doc);
    joint->setLine(bar->axis());
    ::testing::internal::CaptureStdout();
    // Here the joint makes the call and holds the record; the hint is detected from this side too.
    // The relation itself succeeds, and only the hint is given up.
    ASSERT_EQ(joint->addAngleRelation(seg->firstPoint()), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "PPP-Hint detected (bar.pt1, bar.pt2, seg.pt2)\n"
              "PPP-Hint problem: dst=0 (bar.pt1, bar.pt2, seg.pt2)\n");
    EXPECT_EQ(joint->findConnection(seg->firstPoint())->hintConfig, nullptr);
    // A plain point is no joint, and a free point is no segment end: no hint.
    SymbolPoint* loose = pointOnLine("loose", 5, 5, 0);
    ::testing::internal::CaptureStdout();
    // The capture above it is empty, so even the detection message must not appear.
    EXPECT_FALSE(loose->addThreePointHint(joint->findConnection(seg->firstPoint()), joint, loose));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// ---- through the solver -------------------------------------------------------------------------

// Segment A from (0,0) to (1,0), its first end fixed; segment B of length 1 starts apart at
// (1.5, 0.5) upright. Joined at A's second end, B's start must sit on it and B stays square to A.
class SymbolPointSolverTest : public SymbolPointTest {
protected:
    // The base fixture has no set-up of its own to call. A failed ASSERT in here keeps the test
    // body from running on a half-built model.
    void SetUp() override {
        a = new SymbolLineSeg(0, 0, 1, 0, "A", &doc, nullptr);
        b = new SymbolLineSeg(1.5, 0.5, 1.5, 1.5, "B", &doc, nullptr);
        // Holding one end of A gives the solve a fixed place; otherwise the joined pair could
        // settle anywhere.
        a->firstPoint()->setFixed(1);
        ASSERT_EQ(a->secondPoint()->addAngleRelation(b->firstPoint()), 1);
    }
    void expectJoinedSquare() {
        SymbolPoint* p = a->secondPoint();
        SymbolPoint* q = b->firstPoint();
        EXPECT_NEAR(q->x(), p->x(), kSolved);
        EXPECT_NEAR(q->y(), p->y(), kSolved);
        EXPECT_NEAR(a->length(), 1.0, kSolved);
        EXPECT_NEAR(b->length(), 1.0, kSolved);
        // The dot product of the two segment directions is zero when they are square. It does not
        // tell on which side of A segment B stands.
        const double dot = (p->x() - a->firstPoint()->x()) * (b->secondPoint()->x() - q->x()) +
                           (p->y() - a->firstPoint()->y()) * (b->secondPoint()->y() - q->y());
        EXPECT_NEAR(dot, 0.0, kSolved);
    }

    SymbolLineSeg* a = nullptr;
    SymbolLineSeg* b = nullptr;
};

TEST_F(SymbolPointSolverTest, JoinedPointsCoincideAfterASolve) {
    doc.makeConsistent(nullptr);
    expectJoinedSquare();
    // The fixed end must not have been moved to close the gap of (0.5, 0.5) between the ends.
    EXPECT_NEAR(a->firstPoint()->x(), 0.0, kSolved);
    EXPECT_NEAR(a->firstPoint()->y(), 0.0, kSolved);
}

TEST_F(SymbolPointSolverTest, DraggingOnePointCarriesTheOther) {
    // The joined ends start apart, so the model is solved first and the drag begins from a
    // consistent state.
    doc.makeConsistent(nullptr);
    cs_virtInterface2d* s = doc.solver();
    SymbolPoint* p = a->secondPoint();
    // The target (0.866025, 0.5) lies on the circle of radius 1 about A's fixed end, so A can
    // reach it without changing its length.
    CSTO2_simplePoint target(std::cos(kPi / 6), std::sin(kPi / 6));
    // A change runs as initChg, chgPoint, stopChg. A zero answer means the point cannot be
    // dragged, and the steps after it would have no meaning.
    ASSERT_NE(s->initChg(p, 2), 0);
    s->chgPoint(p, &target);
    s->stopChg(p);
    EXPECT_NEAR(p->x(), target.getX(), kSolved);
    EXPECT_NEAR(p->y(), target.getY(), kSolved);
    expectJoinedSquare();
}

// ---- drawing ------------------------------------------------------------------------------------

class SymbolPointDrawTest : public SymbolPointTest {
protected:
    void SetUp() override {
        da.setVisRadius(0.1);
        doc.setDrawAssistant(&da);
        p = new SymbolPoint(1, 2, "P", nullptr, &doc, nullptr);
    }
    // Clears the log, draws only this point and returns its circles. The log is left as it is, so
    // a test can look for drawLine calls of the same drawing afterwards.
    std::vector<std::string> drawnCircles() {
        da.clearLog();
        p->draw();
        return da.linesOf("drawCircle");
    }

    SymbolPoint* p = nullptr;
};

TEST_F(SymbolPointDrawTest, PlainPointIsADiscInTheDrawColour) {
    EXPECT_EQ(drawnCircles(), std::vector<std::string>{fmtCall("drawCircle", {1, 2, 0.1, 2, 2})});
    EXPECT_TRUE(da.linesOf("drawLine").empty());
}

TEST_F(SymbolPointDrawTest, MarkedPointGetsAGreenRing) {
    p->setMarked(1);
    // Position, radius, colour and fill. The ring has 1.3 times the radius, 0.13, and fill 0, so
    // it surrounds the disc without covering it.
    EXPECT_EQ(drawnCircles(), (std::vector<std::string>{fmtCall("drawCircle", {1, 2, 0.1, 4, 4}),
                                                        fmtCall("drawCircle", {1, 2, 0.13, 4, 0})}));
}

TEST_F(SymbolPointDrawTest, ShownPathFillsTheDiscRed) {
    p->showPath(1);
    EXPECT_TRUE(p->isPathShown());
    EXPECT_EQ(drawnCircles(), std::vector<std::string>{fmtCall("drawCircle", {1, 2, 0.1, 2, 3})});
    // 7 does not count as on: the path is off again and the disc drawn next has its normal fill 2,
    // with the border in the colour passed in.
    p->showPath(7);
    EXPECT_FALSE(p->isPathShown());
    p->drawPointSymbolWithBorder(5);
    EXPECT_EQ(da.linesOf("drawCircle").back(), fmtCall("drawCircle", {1, 2, 0.1, 5, 2}));
}

TEST_F(SymbolPointDrawTest, FreePointShowsItsFixedDirectionAsAStroke) {
    p->setFixedDirection(kPi / 2);
    // Called for its drawing only; the circles are not looked at. The direction line is a separate
    // element and is not drawn here, so the one stroke comes from the point.
    drawnCircles();
    const std::vector<std::string> lines = da.linesOf("drawLine");
    ASSERT_EQ(lines.size(), 1u);
    // (-5r, 0) to (5r, 0) turned by 90 degrees about the point.
    EXPECT_EQ(lines[0].rfind("drawLine(1, 1.5, 1, 2.5, ", 0), 0u) << lines[0];

    // A fixed point cannot move along its direction, so the stroke disappears.
    p->setFixed(1);
    drawnCircles();
    EXPECT_TRUE(da.linesOf("drawLine").empty());
}

// A screen canvas with a background canvas behind it.
class CanvasWithBackground : public RecordingDrawAssistant {
public:
    DrawAssistant* getSourceCanvas() const override { return back; }
    // Not owned; null until a test sets it.
    DrawAssistant* back = nullptr;
};

TEST_F(SymbolPointDrawTest, BackgroundCanvasGetsTheMarkInsteadOfTheRecorder) {
    RecordingDrawAssistant back;
    CanvasWithBackground screen;
    screen.back = &back;
    screen.setVisRadius(0.1);
    doc.setDrawAssistant(&screen);
    p->drawKinematics(6);
    EXPECT_EQ(back.linesOf("drawCircle"),
              std::vector<std::string>{fmtCall("drawCircle", {1, 2, 0.1, 6, 0})});
    back.clearLog();
    // The first call reached the background with the switch as the context came; once it is 0,
    // nothing may arrive there.
    doc.solverContext()->DBG_B_2D_DRAW_IN_BACK = 0;
    p->drawKinematics(6);
    EXPECT_TRUE(back.lines().empty());
    // back and screen are locals and end before the fixture's doc does, so doc is given back a
    // canvas that outlives it. Only EXPECT checks come before, so this line is reached even when
    // one fails.
    doc.setDrawAssistant(&da);
}

TEST_F(SymbolPointDrawTest, HitWithinThePickTolerance) {
    const double tolerance = p->pickTolerance();
    ASSERT_GT(tolerance, 0.0);
    EXPECT_TRUE(p->hitTest(1 + 0.99 * tolerance, 2));
    EXPECT_TRUE(p->hitTest(1, 2 - 0.99 * tolerance));
    // Each offset alone is within the tolerance, but the distance is 0.8 * sqrt(2) = 1.13 times
    // it. The pick area is therefore a circle and not a square.
    EXPECT_FALSE(p->hitTest(1 + 0.8 * tolerance, 2 + 0.8 * tolerance));
}

// ---- transfer object and recorder answers ----------------------------------------------------------

TEST_F(SymbolPointTest, StatusIsFreeWhileTemporarilyFree) {
    auto* p = new SymbolPoint(0, 0, "P", nullptr, &doc, nullptr);
    p->setFixed(1);
    EXPECT_EQ(p->getStatus(), 1);
    // The temporary flag only covers the fixed state: once it is cleared, the status is 1 again
    // without a new setFixed.
    p->setTemporarilyFree(1);
    EXPECT_EQ(p->getStatus(), 0);
    p->setTemporarilyFree(0);
    EXPECT_EQ(p->getStatus(), 1);
}

TEST_F(SymbolPointTest, SamplesAreRecordedOnlyWhileTheSwitchIsOn) {
    auto* p = new SymbolPoint(0, 0, "P", nullptr, &doc, nullptr);
    // The switch belongs to the solver context of the drawing, so it applies to all its points and
    // is set explicitly for both halves of the test.
    doc.solverContext()->DBG_B_2D_STORE_KIN_PTS = 0;
    p->recordKinematicsSample(1.0);
    EXPECT_EQ(p->kinematics()->sampleCount(), 0);
    doc.solverContext()->DBG_B_2D_STORE_KIN_PTS = 1;
    p->recordKinematicsSample(1.0);
    EXPECT_EQ(p->kinematics()->sampleCount(), 1);
    p->setPathColor(DA_blue);
    // The colour is read without an object: it is shared by the whole class, so setting it through
    // one point changes it for the others too and it outlasts this test.
    EXPECT_EQ(Kinematics::itemColour(Kinematics::KI_positionTrail), DA_blue);
}

TEST_F(SymbolPointTest, PathCirclesFollowTheSolverSwitch) {
    auto* p = new SymbolPoint(0, 0, "P", nullptr, &doc, nullptr);
    doc.solverContext()->DBG_B_2D_SHOW_PATH_CRCLS = 1;
    EXPECT_TRUE(p->showPathCircles());
    doc.solverContext()->DBG_B_2D_SHOW_PATH_CRCLS = 0;
    EXPECT_FALSE(p->showPathCircles());
    // A point without an owner has no solver context to ask, so the answers have to be false and
    // null and must not go through a missing owner.
    SymbolPoint alone(0, 0, "alone", nullptr, nullptr, nullptr);
    EXPECT_FALSE(alone.showPathCircles());
    EXPECT_EQ(alone.kinematicsObserver(), nullptr);
    EXPECT_EQ(alone.drawAssistant(), nullptr);
}

}  // namespace
