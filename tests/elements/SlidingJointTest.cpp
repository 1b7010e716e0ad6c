// tests/elements/SlidingJointTest.cpp
#include "elements/SlidingJoint.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/PropertyDescriptors.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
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
// Solved positions: the solver converges far below this, round-off of a few solves stays below.
constexpr double kSolved = 1e-9;

// Returns just the text written and drops the answer of writeCommand, so an element that writes
// nothing shows up as an empty string.
std::string commandOf(PrincipleElement* e) {
    return kelo::test::writtenBy([e](FILE* f) { e->writeCommand(f); });
}

// The connection lines of one save: every record counts as unwritten again.
std::string connectionsOf(PrincipleElement* e) {
    // Bar and connections are both read back through this, after commandOf has read the command
    // line: the two texts come from separate calls and are compared separately.
    return kelo::test::writtenBy([e](FILE* f) {
        e->beginSave(f);
        e->writeConnections(f);
    });
}

// Drags the point through the solver towards the target in equal steps, as a pointer would.
void drag(cs_virtInterface2d* solver, SymbolPoint* p, double tx, double ty, int steps) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test then goes on
    // with the point where it was.
    ASSERT_NE(solver->initChg(p, 2), 0);
    // The start is read once, before the solver moves the point. Targets are therefore spaced
    // along the pointer's straight path even when the point lags behind or a step is refused.
    const double x0 = p->x(), y0 = p->y();
    for (int i = 1; i <= steps; ++i) {
        // The product is formed in double before the division, so i / steps is never an integer
        // division. From (1, 0) to (2.5, 1) in 5 steps the first target is (1.3, 0.2) and the last
        // is the goal itself.
        CSTO2_simplePoint target(x0 + (tx - x0) * i / steps, y0 + (ty - y0) * i / steps);
        solver->chgPoint(p, &target);
    }
    // Closes the drag opened by initChg. Several tests drag the same point again, and each drag
    // opens its own.
    solver->stopChg(p);
}

// Holds the manager that the elements register with. Tests create elements with new and take them
// away through doc.removeElement, never with delete; the one joint that is deleted directly has no
// manager.
class SlidingJointTest : public ::testing::Test {
protected:
    void SetUp() override {
        da.setVisRadius(0.1);
        doc.setDrawAssistant(&da);
    }
    // A bar from (0, 0) to (4, 0), its ends held fixed, and a slider "s" on it at (1, 0).
    SlidingJoint* sliderOnFixedBar() {
        // The bar goes into the fixture's field so that a test can name it or remove it later.
        // After removeElement(bar) the field still holds the old address and must not be used.
        bar = new SymbolLineSeg(0, 0, 4, 0, "b", &doc, nullptr);
        bar->setFixed(1);
        return new SlidingJoint(1, 0, 0, bar, "s", &doc, nullptr);
    }

    RecordingDrawAssistant da;   // outlives the elements, which give their labels back
    SymbolManager doc;
    SymbolLineSeg* bar = nullptr;
};

}  // namespace

// The constructor gets angle 0 here, yet the joint must report the bar's angle: with a bar given,
// the bar decides the axis. The distance follows from the position: from (1, 1) to (2.5, 3) is
// (1.5, 2), length 2.5.
TEST_F(SlidingJointTest, OnABarTakesTheBarsAxisAndItsDistanceFromTheFirstEnd) {
    // Bar (1, 1) -> (4, 5): length 5, direction (0.6, 0.8); (2.5, 3) lies 2.5 along it.
    bar = new SymbolLineSeg(1, 1, 4, 5, "b", &doc, nullptr);
    // The constructor prints the distance to stdout, so the capture encloses nothing but the
    // construction and the text can be compared whole.
    testing::internal::CaptureStdout();
    auto* s = new SlidingJoint(2.5, 3, 0, bar, &doc, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "sljDst:2.500000\n");

    const std::string name = s->ownName();
    // No name was passed, so the joint makes up its own. rfind with position 0 can match only at
    // the start, which makes this a prefix test that leaves the rest of the name open.
    EXPECT_EQ(name.rfind("slj", 0), 0u) << name;
    // The axis and the distance are registered elements of their own, found under the joint's name
    // plus a suffix.
    ASSERT_EQ(doc.findLine((name + ".axis").c_str()), s->axis());
    ASSERT_EQ(doc.findParam((name + ".dist").c_str()), s->distanceParam());
    EXPECT_DOUBLE_EQ(s->distanceParam()->getValue(), 2.5);
    EXPECT_STREQ(s->distanceParam()->typeId(), "M");
    EXPECT_TRUE(s->axis()->isHidden());
    EXPECT_EQ(s->line(), static_cast<CSTO2_line*>(s->axis()));
    EXPECT_NEAR(s->angle(), std::atan2(4.0, 3.0), 1e-15);
    EXPECT_NEAR(s->axis()->signedDistance(1, 1), 0.0, 1e-12) << "the axis is the bar's line";
    EXPECT_EQ(s->slidingBar(), bar);
    EXPECT_EQ(s->descriptors().size(), 5u) << "base three, position, symbol size";
}

// With no bar to measure from, the distance starts at 0 and the angle argument is what sets the
// axis.
TEST_F(SlidingJointTest, WithoutABarItsAxisRunsThroughItAtTheGivenAngle) {
    testing::internal::CaptureStdout();
    auto* s = new SlidingJoint(1, 2, kPi / 4, nullptr, "s", &doc, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "sljDst:0.000000\n");
    EXPECT_NEAR(s->angle(), kPi / 4, 1e-15);
    EXPECT_NEAR(s->axis()->signedDistance(1, 2), 0.0, 1e-12);
    EXPECT_EQ(s->slidingBar(), nullptr);
}

// The solver refuses a step that would leave the bar, so the slider stops at the last step
// that still lay between the ends: within one step (0.1) of the end it was dragged past.
TEST_F(SlidingJointTest, DraggedPastAnEndStopsBetweenTheEndsOnTheBar) {
    SlidingJoint* s = sliderOnFixedBar();
    // The pointer rises to y = 1 while the slider must stay on y = 0, so this checks the
    // projection onto the bar, not just the following.
    drag(doc.solver(), s, 2.5, 1, 5);
    EXPECT_NEAR(s->x(), 2.5, kSolved) << "inside: the foot of the pointer on the bar";
    EXPECT_NEAR(s->y(), 0, kSolved);
    // From 2.5 to 7 in 45 steps is 0.1 a step, and step 15 lands on the end at 4. Round-off may
    // put that step on either side, hence the accepted range from 3.9 to 4.
    drag(doc.solver(), s, 7, 0, 45);
    EXPECT_LE(s->x(), 4 + kSolved) << "beyond the second end";
    EXPECT_GE(s->x(), 3.9 - kSolved);
    EXPECT_NEAR(s->y(), 0, kSolved);
    // The goal is relative to where the slider stopped, which keeps the step at exactly 7 / 70 =
    // 0.1 and so the same width of range at the first end.
    drag(doc.solver(), s, s->x() - 7, 1, 70);
    EXPECT_GE(s->x(), -kSolved) << "before the first end";
    EXPECT_LE(s->x(), 0.1 + kSolved);
    EXPECT_NEAR(s->y(), 0, kSolved);
}

// Locked, the slider keeps its distance 1 from the first end: turning the bar about that end
// by a carries it to (cos a, sin a).
TEST_F(SlidingJointTest, ALockedJointMovesAlongWithTheBar) {
    bar = new SymbolLineSeg(0, 0, 4, 0, "b", &doc, nullptr);
    // Only the first end is held, so setting the direction turns the bar about the origin.
    bar->firstPoint()->setFixed(1);
    auto* s = new SlidingJoint(1, 0, 0, bar, "s", &doc, nullptr);
    s->setLocked(1);
    ASSERT_TRUE(s->isLocked());
    // The angles are absolute directions, not increments. At 30 degrees the far end is at (3.464,
    // 2) and the slider at (0.866, 0.5).
    for (double a : {kPi / 6, kPi / 2, 2.0}) {
        bar->axis()->directionParam()->setValue(a, 2);
        EXPECT_NEAR(bar->secondPoint()->x(), 4 * std::cos(a), kSolved) << a;
        EXPECT_NEAR(s->x(), std::cos(a), kSolved) << a;
        EXPECT_NEAR(s->y(), std::sin(a), kSolved) << a;
    }
}

// Were the first bar's constraints left, the slider would have to lie on two parallel lines.
TEST_F(SlidingJointTest, PutOnASecondBarItNoLongerFollowsTheFirst) {
    auto* first = new SymbolLineSeg(0, 0, 4, 0, "a", &doc, nullptr);
    first->firstPoint()->setFixed(1);
    auto* second = new SymbolLineSeg(0, 2, 4, 2, "b", &doc, nullptr);
    second->setFixed(1);
    auto* s = new SlidingJoint(1, 0, 0, first, "s", &doc, nullptr);
    s->setBar(second);
    EXPECT_EQ(s->slidingBar(), second);
    // setBar is followed by a solve before positions are read: the joint was built at y = 0 and
    // has to get up to the second bar at y = 2.
    doc.makeConsistent(nullptr);
    EXPECT_NEAR(s->y(), 2, kSolved);
    // Only y is prescribed by the second bar. The x the solver settled on is taken as found and
    // then used as the reference for the turn below.
    const double x = s->x();

    first->axis()->directionParam()->setValue(kPi / 3, 2);
    // Shows that the first bar really turned, its end now at y = 3.464; without this the two
    // checks after it would pass on a bar that never moved.
    EXPECT_NEAR(first->secondPoint()->y(), 4 * std::sin(kPi / 3), kSolved) << "the first bar turned";
    EXPECT_NEAR(s->x(), x, kSolved);
    EXPECT_NEAR(s->y(), 2, kSolved);
}

TEST_F(SlidingJointTest, ConnectsSwivelJointsAndSegmentEndsOnly) {
    SlidingJoint* s = sliderOnFixedBar();
    auto* plain = new SymbolPoint(1, 0, "p", nullptr, &doc, nullptr);
    auto* swivel = new SwivelJoint(1, 0, "w", &doc, nullptr);
    // A crank end at the slider, its far end above the bar (left of first -> second).
    auto* crank = new SymbolLineSeg(1, 0, 1, 3, "c", &doc, nullptr);

    // Position does not decide: the plain point lies exactly on the slider and is still refused. A
    // refusal, a repeated connect and a disconnect of something not connected all answer 0.
    EXPECT_EQ(s->connect(plain), 0) << "a point without a line";
    EXPECT_EQ(s->connect(swivel), 1);
    EXPECT_EQ(s->connect(crank->firstPoint()), 1);
    EXPECT_EQ(s->connect(swivel), 0) << "already connected";
    // The bar the joint slides on is not counted here; the two are the swivel and the crank end.
    EXPECT_EQ(s->connectionCount(), 2);

    // A swivel has no direction, so its record carries no angle. A segment end brings an angle
    // parameter, which is fixed at the value found when connecting: the axis points along 0 and
    // the crank straight up, giving 90 degrees.
    EXPECT_EQ(s->findConnection(swivel)->angleParam, nullptr);
    SymbolPoint::Connection* end = s->findConnection(crank->firstPoint());
    ASSERT_NE(end->angleParam, nullptr);
    EXPECT_EQ(doc.findParam("s.aglTo_c.axis"), end->angleParam);
    EXPECT_NEAR(end->angleParam->getValue(), kPi / 2, 1e-12) << "from the axis to the crank";
    EXPECT_EQ(end->angleParam->isFixed(), 1);
    EXPECT_NE(end->angleConstraint, nullptr);
    EXPECT_NE(end->hint, nullptr) << "the crank stays on the side of the bar it started on";

    EXPECT_EQ(s->disconnect(crank->firstPoint()), 1);
    EXPECT_EQ(s->disconnect(crank->firstPoint()), 0);
    // Disconnecting also removes the angle parameter from the manager, while the swivel's
    // connection stays.
    EXPECT_EQ(doc.findElement("s.aglTo_c.axis"), nullptr);
    EXPECT_EQ(s->connectionCount(), 1);
}

// The connected crank keeps its right angle to the slider's axis while the slider runs.
TEST_F(SlidingJointTest, AConnectedSegmentKeepsItsAngleToTheAxis) {
    SlidingJoint* s = sliderOnFixedBar();
    auto* crank = new SymbolLineSeg(1, 0, 1, 3, "c", &doc, nullptr);
    ASSERT_EQ(s->connect(crank->firstPoint()), 1);
    // Moving the slider by 2 must carry both crank ends by 2. The far end at (3, 3) shows that the
    // right angle, the length 3 and the side of the bar are all kept.
    drag(doc.solver(), s, 3, 0, 10);
    EXPECT_NEAR(s->x(), 3, kSolved);
    EXPECT_NEAR(crank->firstPoint()->x(), 3, kSolved);
    EXPECT_NEAR(crank->secondPoint()->x(), 3, kSolved);
    EXPECT_NEAR(crank->secondPoint()->y(), 3, kSolved);
}

// One joint state and the two texts expected from it. The name becomes part of the test's name, so
// it must be unique and hold only letters, digits and underscores.
struct LineCase {
    const char* name;
    bool onBar, axisFixed, locked, withSwivel;
    const char* command;
    const char* connections;
};
// The command word depends on the lock alone: Slj becomes PoB when locked, and a fixed axis
// changes nothing in the text. The last number is the angle, not the distance: on the bar the
// distance is 1 and the line still ends in 0. Bar and swivel appear only as Connect lines, the bar
// first.
const LineCase kLineCases[] = {
    {"free", false, false, false, false, "Slj s 1.000000 0.000000 0.000000\n", ""},
    {"axis_fixed", false, true, false, false, "Slj s 1.000000 0.000000 0.000000\n", ""},
    {"locked", false, false, true, false, "PoB s 1.000000 0.000000 0.000000\n", ""},
    {"axis_fixed_and_locked", false, true, true, false, "PoB s 1.000000 0.000000 0.000000\n", ""},
    {"on_bar", true, false, false, false, "Slj s 1.000000 0.000000 0.000000\n", "Connect s b\n"},
    {"on_bar_with_swivel", true, false, false, true, "Slj s 1.000000 0.000000 0.000000\n",
     "Connect s b\nConnect s w\n"},
};
// No draw assistant is set here: building, connecting and writing do without one.
class SlidingJointLineTest : public ::testing::TestWithParam<LineCase> {
protected:
    SymbolManager doc;
};

TEST_P(SlidingJointLineTest, WritesWhatTheReaderRebuildsItFrom) {
    const LineCase& c = GetParam();
    SymbolLineSeg* bar = c.onBar ? new SymbolLineSeg(0, 0, 4, 0, "b", &doc, nullptr) : nullptr;
    auto* s = new SlidingJoint(1, 0, 0, bar, "s", &doc, nullptr);
    s->setAxisFixed(c.axisFixed);
    s->setLocked(c.locked);
    if (c.withSwivel) {
        ASSERT_EQ(s->connect(new SwivelJoint(1, 0, "w", &doc, nullptr)), 1);
    }
    EXPECT_EQ(commandOf(s), c.command);
    EXPECT_EQ(connectionsOf(s), c.connections);
}

INSTANTIATE_TEST_SUITE_P(Table, SlidingJointLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlidingJointTest, ASubElementJointWritesNothing) {
    auto* holder = new SymbolLineSeg(0, 0, 4, 0, "h", &doc, nullptr);
    // The last argument makes the joint a part of the holder, and a joint with a parent leaves its
    // command out of the text.
    auto* s = new SlidingJoint(1, 0, 0, nullptr, "s", &doc, holder);
    EXPECT_EQ(commandOf(s), "");
}

TEST_F(SlidingJointTest, FixingFixesTheAxisUnlessLocked) {
    auto* s = new SlidingJoint(1, 0, 0, nullptr, "s", &doc, nullptr);
    s->setFixed(1);
    EXPECT_TRUE(s->isAxisFixed());
    s->setFixed(0);
    EXPECT_FALSE(s->isAxisFixed());
    s->setLocked(1);
    // The axis was released just before the lock, so a fixed axis here could only come from this
    // call. The joint itself does become fixed; only passing it on to the axis is skipped.
    s->setFixed(1);
    EXPECT_EQ(s->isFixed(), 1);
    EXPECT_FALSE(s->isAxisFixed()) << "a locked joint leaves its axis as it is";
}

// ---- deletion ------------------------------------------------------------------------------------

TEST_F(SlidingJointTest, DeletingTheBarLeavesAFreeValidJoint) {
    SlidingJoint* s = sliderOnFixedBar();
    auto* crank = new SymbolLineSeg(1, 0, 1, 3, "c", &doc, nullptr);
    ASSERT_EQ(s->connect(crank->firstPoint()), 1);
    // The joint outlives its bar and keeps the crank connection, now written with the crank's end
    // point as partner. The hint goes, since it told the side of a bar that no longer exists.
    doc.removeElement(bar);
    ASSERT_EQ(doc.findElement("s"), s);
    EXPECT_EQ(s->slidingBar(), nullptr);
    EXPECT_EQ(s->findConnection(crank->firstPoint())->hint, nullptr);
    EXPECT_EQ(connectionsOf(s), "Connect s c.pt1\n");
    // Nothing holds it between the old ends any more.
    drag(doc.solver(), s, 6, 0, 10);
    EXPECT_NEAR(s->x(), 6, kSolved);
}

TEST_F(SlidingJointTest, DeletingAConnectedSegmentUndoesTheConnection) {
    SlidingJoint* s = sliderOnFixedBar();
    auto* crank = new SymbolLineSeg(1, 0, 1, 3, "c", &doc, nullptr);
    ASSERT_EQ(s->connect(crank->firstPoint()), 1);
    // Removing the whole segment takes its end point along, and with it the connection and the
    // angle parameter. The drag afterwards shows that the solver still works on the joint.
    doc.removeElement(crank);
    EXPECT_EQ(s->connectionCount(), 0);
    EXPECT_EQ(doc.findElement("s.aglTo_c.axis"), nullptr);
    drag(doc.solver(), s, 3, 0, 10);
    EXPECT_NEAR(s->x(), 3, kSolved);
}

TEST_F(SlidingJointTest, DeletingTheJointLeavesTheBarFree) {
    // Counts are taken at two stages, so leftovers of the joint can be told from leftovers of the
    // bar. They include sub-elements such as axes and end points, which must go with their owners.
    const int before = doc.elements().count();
    bar = new SymbolLineSeg(0, 0, 4, 0, "b", &doc, nullptr);
    bar->firstPoint()->setFixed(1);
    const int withBar = doc.elements().count();
    auto* s = new SlidingJoint(1, 0, 0, bar, "s", &doc, nullptr);
    s->setLocked(1);
    auto* crank = new SymbolLineSeg(1, 0, 1, 3, "c", &doc, nullptr);
    ASSERT_EQ(s->connect(crank->firstPoint()), 1);
    auto* swivel = new SwivelJoint(1, 0, "w", &doc, nullptr);
    ASSERT_EQ(s->connect(swivel), 1);
    // The joint is removed while locked, on a bar and with two partners, the state with the most
    // to undo. Crank and swivel survive and are removed on their own before counting.
    doc.removeElement(s);
    EXPECT_EQ(doc.findElement("s.aglTo_c.axis"), nullptr);
    doc.removeElement(crank);
    doc.removeElement(swivel);
    EXPECT_EQ(doc.elements().count(), withBar);
    // With the joint gone the bar must still turn about its held end: at 90 degrees the far end is
    // at (0, 4).
    bar->axis()->directionParam()->setValue(kPi / 2, 2);
    EXPECT_NEAR(bar->secondPoint()->y(), 4, kSolved);
    doc.removeElement(bar);
    EXPECT_EQ(doc.elements().count(), before);
}

// Deletion also runs upwards: the joint cannot exist without its axis or its distance, so removing
// either part takes the joint and its other parts too. One joint is used for each way in.
TEST_F(SlidingJointTest, DeletingItsAxisOrDistanceDeletesTheJoint) {
    const int before = doc.elements().count();
    auto* a = new SlidingJoint(1, 0, 0, nullptr, "a", &doc, nullptr);
    auto* b = new SlidingJoint(2, 0, 0, nullptr, "b", &doc, nullptr);
    doc.removeElement(a->axis());
    doc.removeElement(b->distanceParam());
    EXPECT_EQ(doc.findElement("a"), nullptr);
    EXPECT_EQ(doc.findElement("b"), nullptr);
    EXPECT_EQ(doc.elements().count(), before);
}

// A swivel is a partner that a managed joint accepts, so the refusal here comes from the missing
// manager alone. Drawing must also cope with having no assistant to draw on.
TEST(SlidingJointWithoutOwner, MakesNoConstraintsAndRefusesConnections) {
    SwivelJoint w(0, 0, "w", nullptr, nullptr);
    auto* s = new SlidingJoint(0, 0, 0, nullptr, "s", nullptr, nullptr);
    EXPECT_EQ(s->connect(&w), 0);
    s->draw();
    delete s;   // the axis and the distance go with it (the sanitizer build checks)
}

// ---- drawing -------------------------------------------------------------------------------------

// Slider at (1, 2), axis angle 0, point radius 0.1: t = 0.05, the block spans 0.8..1.2 by
// 1.9..2.1. The fixed hatch starts at u = -3.7 t and steps 1.7 t while u < 3.5 t: five strokes.
struct DrawCase {
    const char* name;
    bool onBar, locked, fixed;
    double symbolSize;
    std::vector<std::string> polygons, lines, circles;
};
// With symbol size 0.1 the block doubles to 0.6..1.4 by 1.8..2.2, as t goes from 0.05 to 0.1. The
// hatch strokes start at u = -0.185, -0.1, -0.015, 0.07 and 0.155; the next, 0.24, is past 0.175.
// Each runs 0.1 right and 0.1 down from the lower edge. Locked, the block gives way to a circle,
// with a short line of 3 t to either side only when there is no bar.
const DrawCase kDrawCases[] = {
    {"free", false, false, false, 0,
     {"drawPolygon(4, 0: 0.8 1.9; 1.2 1.9; 1.2 2.1; 0.8 2.1)"},
     {"drawLine(0.8, 1.9, 1.2, 2.1, 2)", "drawLine(0.8, 2.1, 1.2, 1.9, 2)"},
     {}},
    {"free_sized", false, false, false, 0.1,
     {"drawPolygon(4, 0: 0.6 1.8; 1.4 1.8; 1.4 2.2; 0.6 2.2)"},
     {"drawLine(0.6, 1.8, 1.4, 2.2, 2)", "drawLine(0.6, 2.2, 1.4, 1.8, 2)"},
     {}},
    {"fixed", false, false, true, 0,
     {"drawPolygon(4, 0: 0.8 1.9; 1.2 1.9; 1.2 2.1; 0.8 2.1)"},
     {"drawLine(0.8, 1.9, 1.2, 2.1, 2)", "drawLine(0.8, 2.1, 1.2, 1.9, 2)",
      "drawLine(0.815, 1.9, 0.915, 1.8, 2)", "drawLine(0.9, 1.9, 1, 1.8, 2)",
      "drawLine(0.985, 1.9, 1.085, 1.8, 2)", "drawLine(1.07, 1.9, 1.17, 1.8, 2)",
      "drawLine(1.155, 1.9, 1.255, 1.8, 2)"},
     {}},
    {"locked", false, true, false, 0, {}, {"drawLine(0.85, 2, 1.15, 2, 2)"},
     {"drawCircle(1, 2, 0.1, 2, 2)"}},
    {"locked_on_bar", true, true, false, 0, {}, {}, {"drawCircle(1, 2, 0.1, 2, 2)"}},
};
// The assistant is declared before the manager and so destroyed after it, as in the first fixture.
class SlidingJointDrawTest : public ::testing::TestWithParam<DrawCase> {
protected:
    RecordingDrawAssistant da;
    SymbolManager doc;
};

TEST_P(SlidingJointDrawTest, DrawsTheSymbolOfItsState) {
    const DrawCase& c = GetParam();
    da.setVisRadius(0.1);
    doc.setDrawAssistant(&da);
    SymbolLineSeg* bar = c.onBar ? new SymbolLineSeg(0, 2, 4, 2, "b", &doc, nullptr) : nullptr;
    auto* s = new SlidingJoint(1, 2, 0, bar, "s", &doc, nullptr);
    s->setLocked(c.locked);
    s->setFixed(c.fixed);
    s->setSymbolSize(c.symbolSize);
    // Drops whatever building and setting the state may have recorded. Only the joint is drawn
    // afterwards, so the bar's own line never appears in the expected lists.
    da.clearLog();
    s->draw();
    EXPECT_EQ(da.linesOf("drawPolygon"), c.polygons);
    EXPECT_EQ(da.linesOf("drawLine"), c.lines);
    EXPECT_EQ(da.linesOf("drawCircle"), c.circles);
}

INSTANTIATE_TEST_SUITE_P(Table, SlidingJointDrawTest, ::testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });
