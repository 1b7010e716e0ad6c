// tests/symbols/CreationStepTest.cpp
//
// The creation steps of plain geometry and of the constraints between marked elements, and the
// XOR preview that follows the pointer while a step is open. The steps are called directly, as
// the dispatch calls them after its pick (the pick is played by doc.select), and once through the
// pointer events the drawing layer sends.
#include "drawing/RecordingDrawAssistant.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolCnsGeometric.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "elements/elementTypeCode.h"
#include "symbols/IInstructor.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const double kPi = 3.141592653589793;
// Positions and angles here come from closed forms on a few unit lengths; round-off stays
// far below this.
const double kTol = 1e-9;

// Each text is copied into a std::string, so a test can still read it after the call that passed
// the pointer has returned. The newest text is at the back.
class RecordingInstructor : public IInstructor {
public:
    std::vector<std::string> texts;
    void showInstruction(const char* text) override { texts.push_back(text); }
};

// Walks the document's whole element list. Tests compare the count before and after a step, so
// elements that were already there do not matter.
int countOfType(const SymbolManager& doc, int code) {
    int n = 0;
    for (PrElList::Node* node = doc.elements().head(); node; node = node->next)
        if (isElementOfType(node->element, code)) ++n;
    return n;
}

// The newest registered element of class T other than the given one, or null.
template <class T>
T* newest(const SymbolManager& doc, const PrincipleElement* except = nullptr) {
    // Walks backwards from the tail, so the first match is the one registered last. The
    // dynamic_cast also accepts classes derived from T. Null comes back when nothing matches.
    for (PrElList::Node* node = doc.elements().tail(); node; node = node->prev)
        if (auto* e = dynamic_cast<T*>(node->element))
            if (e != except) return e;
    return nullptr;
}

bool isFigure(const std::string& line) {
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test.
    // It lets figures through with whatever coordinates they have and drops state calls such as
    // setInvert() or setFGColor(5).
    return line.rfind("drawLine(", 0) == 0 || line.rfind("drawCircle(", 0) == 0 ||
           line.rfind("drawArc(", 0) == 0;
}

// The figures left on an XOR canvas by the recorded calls: a figure drawn an even number of
// times has erased itself.
std::multiset<std::string> visibleFigures(const std::vector<std::string>& lines) {
    // The key is the complete recorded call, coordinates included. A figure therefore counts as
    // erased only if the second drawing repeats exactly the same numbers; an erase at a slightly
    // different position would leave both figures in the result.
    std::map<std::string, int> draws;
    for (const std::string& l : lines)
        if (isFigure(l)) ++draws[l];
    // Each distinct figure goes in at most once, however often it was drawn: five drawings of the
    // start mark leave one entry, four leave none.
    std::multiset<std::string> left;
    for (const auto& [figure, n] : draws)
        if (n % 2 == 1) left.insert(figure);
    return left;
}

// Compares the whole line, arguments included, unlike the prefix test in isFigure: "setFGColor(5)"
// does not count a call with another colour.
int countOf(const std::vector<std::string>& lines, const std::string& call) {
    int n = 0;
    for (const std::string& l : lines)
        if (l == call) ++n;
    return n;
}

// World window -5..5 on 800 x 600 pixels, point radius 0.1.
class CreationStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        da.setPixelWindow(0, 799, 599, 0);
        da.setWorldWindow(-5, 5, -5, 5, 0);
        // This radius returns in the preview tests as the 0.1 of the start mark, "drawCircle(0, 0,
        // 0.1, 0, 0)". Changing it here means changing those expected strings too.
        da.setVisRadius(0.1);
        doc.setDrawAssistant(&da);
        doc.setInstructor(&instructor);
    }
    // Members are destroyed in reverse order of declaration, so da goes before doc. Detaching it
    // first keeps doc from holding a pointer to a destroyed assistant while its own destructor
    // runs.
    void TearDown() override { doc.setDrawAssistant(nullptr); }

    // A press and a release at one position, as the drawing layer sends them.
    void click(double x, double y, int button = 1) {
        // The move comes first and carries button 0, so the pointer is already at the position
        // when the press arrives. The caller must have set mode and creation type, since they
        // decide what the press does.
        doc.handleMove(x, y, 0);
        doc.handleDown(x, y, button);
        doc.handleDrag(x, y, button);
        doc.handleUp(x, y, button);
    }

    SymbolManager doc;
    kelo::test::RecordingDrawAssistant da;
    RecordingInstructor instructor;
};

// ---- lines, circles, points ----

struct LineCase {
    const char* name;
    double x1, y1, x2, y2;
    // The angle is the direction from the first click to the second, in radians. The distance is
    // signed, so swapping the clicks turns the angle by half a turn and flips the sign of the
    // distance.
    double angle, distance;   // x sin(angle) - y cos(angle) = distance
};
// Worked from the formula above: the leftward line has direction (-1, 0), so angle pi and distance
// 0 * 0 - 1 * (-1) = 1. Two equal clicks give no direction; angle 0 is expected then, and through
// (2, 3) the distance is 2 * 0 - 3 * 1 = -3.
const LineCase kLineCases[] = {
    {"diagonal_through_origin", 0, 0, 1, 1, kPi / 4, 0},
    {"leftwards_at_height_one", 0, 1, -1, 1, kPi, 1},
    {"same_click_twice_is_horizontal", 2, 3, 2, 3, 0, -3},
};

class LineStepTest : public CreationStepTest, public ::testing::WithParamInterface<LineCase> {};

// The step is a two-call protocol: the first call only stores the start and returns null, the
// second makes the line and closes the step, so the next call would open a new one.
TEST_P(LineStepTest, SecondClickMakesLineThroughBothClicks) {
    const LineCase& c = GetParam();
    EXPECT_EQ(doc.createLineAtClick(c.x1, c.y1, 0, nullptr), nullptr);
    EXPECT_TRUE(doc.creationStepOpen());
    SymbolLine* line = doc.createLineAtClick(c.x2, c.y2, 0, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(doc.creationStepOpen());
    EXPECT_NEAR(line->getAngle(), c.angle, kTol);
    EXPECT_NEAR(line->getDistance(), c.distance, kTol);
}

INSTANTIATE_TEST_SUITE_P(Table, LineStepTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreationStepTest, LineStartOnMarkedPointSnapsUnmarksAndStaysUnbound) {
    SymbolPoint* p = doc.createPoint(2, 3, 0, nullptr, nullptr);
    doc.select(p);
    // Counted after the point exists and before the first click, so that any constraint added by
    // either click would show up as a difference at the end.
    const int constraintsBefore = countOfType(doc, ETC_geometricConstraint);
    doc.createLineAtClick(2.05, 2.95, 0, nullptr);
    // The mark is used up by the first click already, before the line exists.
    EXPECT_FALSE(doc.isSelected(p));
    SymbolLine* line = doc.createLineAtClick(4, 3, 0, nullptr);
    ASSERT_NE(line, nullptr);
    // The start is the point's own position (2, 3), so the direction to (4, 3) is exactly
    // horizontal. From the raw click (2.05, 2.95) the angle would be atan2(0.05, 1.95), about
    // 0.026, far outside the tolerance.
    EXPECT_NEAR(line->getAngle(), 0.0, kTol);
    EXPECT_NEAR(line->getDistance(), -3.0, kTol);   // through (2, 3), not (2.05, 2.95)
    // Snapping only takes over the coordinates: no constraint is added and the point gains no
    // connection, so the line does not depend on the point afterwards.
    EXPECT_EQ(countOfType(doc, ETC_geometricConstraint), constraintsBefore);
    EXPECT_EQ(p->connectionCount(), 0);
}

TEST_F(CreationStepTest, CircleTakesStartAsCentreAndDistanceAsRadius) {
    doc.createCircleAtClick(1, 1, 0, nullptr);
    SymbolCircle* circle = doc.createCircleAtClick(4, 5, 0, nullptr);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->x(), 1.0, kTol);
    EXPECT_NEAR(circle->y(), 1.0, kTol);
    // The clicks differ by (3, 4), so the radius is sqrt(9 + 16) = 5.
    EXPECT_NEAR(circle->radius(), 5.0, kTol);

    // Two identical clicks keep the zero radius they give.
    doc.createCircleAtClick(-1, 2, 0, nullptr);
    SymbolCircle* dot = doc.createCircleAtClick(-1, 2, 0, nullptr);
    ASSERT_NE(dot, nullptr);
    // Compared exactly, since the distance between two identical positions is exactly zero with no
    // round-off to allow for.
    EXPECT_EQ(dot->radius(), 0.0);
}

TEST_F(CreationStepTest, PointIsMadeAtOnceAndFixedWhenAsked) {
    // The third argument asks for a fixed point. A point needs one position only, so this single
    // call returns the element and leaves no step open.
    SymbolPoint* p = doc.createPointAtClick(0.5, -1.5, 1, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(doc.creationStepOpen());
    EXPECT_NEAR(p->x(), 0.5, kTol);
    EXPECT_NEAR(p->y(), -1.5, kTol);
    EXPECT_NE(p->isFixed(), 0);   // a second toggle would have freed it again
}

// ---- wheel ----

TEST_F(CreationStepTest, WheelCentredOnJointIsJoinedToIt) {
    // The first click lies 0.02 off the joint in x and y. The wheel must still be centred on (1,
    // 1), which makes the radius to (1, 3) exactly 2 and the direction of that line pi / 2.
    SwivelJoint* joint = doc.createSwivelJoint(1, 1, 0, nullptr, nullptr);
    doc.select(joint);
    EXPECT_EQ(doc.createWheelAtClick(1.02, 0.98, 0, nullptr), nullptr);
    ASSERT_EQ(instructor.texts.size(), 1u);
    EXPECT_EQ(instructor.texts[0], "Select the radius of the wheel.");

    Wheel* wheel = doc.createWheelAtClick(1, 3, 0, nullptr);
    ASSERT_NE(wheel, nullptr);
    EXPECT_NEAR(wheel->x(), 1.0, kTol);
    EXPECT_NEAR(wheel->y(), 1.0, kTol);
    EXPECT_NEAR(wheel->radius(), 2.0, kTol);
    EXPECT_NEAR(wheel->angle(), kPi / 2, kTol);   // radians, as the line gives it
    // Unlike the line's start on a marked point, the wheel stays tied to the joint: its one
    // connection is the centre of the wheel's rim.
    ASSERT_EQ(joint->connectionCount(), 1);
    EXPECT_EQ(joint->connectionAt(0), wheel->rim()->center());
    EXPECT_TRUE(doc.selection().empty());
    EXPECT_FALSE(doc.creationStepOpen());
    // Finishing a wheel prompts for the centre of the next one, so the tool is ready to start over
    // without being chosen again.
    EXPECT_EQ(instructor.texts.back(), "Select the center point of the wheel.");

    // The joint was consumed: the next wheel on empty canvas joins nothing.
    doc.createWheelAtClick(-2, -2, 0, nullptr);
    doc.createWheelAtClick(-1, -2, 0, nullptr);
    EXPECT_EQ(joint->connectionCount(), 1);
}

// ---- arcs ----

struct ArcCase {
    const char* name;
    bool bySweep;           // the sweep step, else the tangent step with previewValue 0
    double sweep;
    double x1, y1, x2, y2;
    bool arc;               // else a bar from the first to the second click
    double cx, cy, r;
};
// Tangent case: the arc leaves (0, 0) along the x axis, so its centre is (0, r), and passing
// through (1, 1) gives 1 + (1 - r)^2 = r^2, hence r = 1. Sweep case: half the chord is 1, so r = 1
// / sin(pi / 4) = sqrt(2), and the centre lies 1 / tan(pi / 4) = 1 above the chord's middle (1,
// 0). An end on the tangent or a sweep of 0 has no finite radius; the bar rows' last three numbers
// are not read.
const ArcCase kArcCases[] = {
    {"tangent_quarter_turn", false, 0, 0, 0, 1, 1, true, 0, 1, 1},
    {"tangent_end_on_tangent_gives_bar", false, 0, 0, 0, 2, 0, false, 0, 0, 0},
    {"sweep_quarter_turn", true, kPi / 2, 0, 0, 2, 0, true, 1, 1, std::sqrt(2.0)},
    {"sweep_zero_gives_bar", true, 0, 0, 0, 2, 0, false, 0, 0, 0},
};

class ArcStepTest : public CreationStepTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcStepTest, ArcThroughBothClicksOrBarWhenNoneFits) {
    const ArcCase& c = GetParam();
    SymbolArc* arc = nullptr;
    SimpleBar* bar = nullptr;
    // Both creation calls report through the references arc and bar, so one lambda serves both
    // kinds of step. After the first click both must still be null; after the second exactly one
    // is set.
    auto step = [&](double x, double y) {
        if (c.bySweep)
            doc.createSweepArcAtClick(x, y, c.sweep, 0, nullptr, arc, bar);
        else
            doc.createArcAtClick(x, y, 0, nullptr, arc, bar);
    };
    step(c.x1, c.y1);
    EXPECT_EQ(arc, nullptr);
    EXPECT_EQ(bar, nullptr);
    step(c.x2, c.y2);
    EXPECT_FALSE(doc.creationStepOpen());
    if (c.arc) {
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(bar, nullptr);
        EXPECT_NEAR(arc->x(), c.cx, kTol);
        EXPECT_NEAR(arc->y(), c.cy, kTol);
        EXPECT_NEAR(arc->radius(), c.r, kTol);
        EXPECT_NEAR(arc->startPoint()->x(), c.x1, kTol);
        EXPECT_NEAR(arc->startPoint()->y(), c.y1, kTol);
        EXPECT_NEAR(arc->endPoint()->x(), c.x2, kTol);
        EXPECT_NEAR(arc->endPoint()->y(), c.y2, kTol);
    } else {
        EXPECT_EQ(arc, nullptr);
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->firstPoint()->x(), c.x1, kTol);
        EXPECT_NEAR(bar->firstPoint()->y(), c.y1, kTol);
        EXPECT_NEAR(bar->secondPoint()->x(), c.x2, kTol);
        EXPECT_NEAR(bar->secondPoint()->y(), c.y2, kTol);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ArcStepTest, ::testing::ValuesIn(kArcCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Seen from the centre (0, 1), the start (0, 0) lies at -pi / 2 and the end (1, 1) at 0. The start
// is kept as -pi / 2, not as the equal direction 3 pi / 2.
TEST_F(CreationStepTest, TangentArcRunsFromMinusQuarterTurnToZero) {
    SymbolArc* arc = nullptr;
    SimpleBar* bar = nullptr;
    doc.createArcAtClick(0, 0, 0, nullptr, arc, bar);
    doc.createArcAtClick(1, 1, 0, nullptr, arc, bar);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->startAngle(), -kPi / 2, kTol);
    EXPECT_NEAR(arc->endAngle(), 0.0, kTol);
}

// ---- constraints from the selection ----

TEST_F(CreationStepTest, DistanceWaitsForSecondPointThenEmptiesSelection) {
    SymbolPoint* p1 = doc.createPoint(0, 0, 0, nullptr, nullptr);
    SymbolPoint* p2 = doc.createPoint(3, 4, 0, nullptr, nullptr);
    doc.select(p1);
    // With one point marked the step returns null and keeps the mark. Dropping it would make the
    // constraint unreachable when the points are picked one after the other.
    EXPECT_EQ(doc.createVtoVFromSelection(nullptr), nullptr);
    EXPECT_TRUE(doc.isSelected(p1));

    doc.select(p2);
    SymbolCnsVtoV* cns = doc.createVtoVFromSelection(nullptr);
    ASSERT_NE(cns, nullptr);
    EXPECT_EQ(cns->firstPoint(), p1);
    EXPECT_EQ(cns->secondPoint(), p2);
    ASSERT_NE(cns->dimension(), nullptr);   // a parameter of its own, not a given one
    EXPECT_EQ(cns->givenParam(), nullptr);
    EXPECT_TRUE(doc.selection().empty());
}

TEST_F(CreationStepTest, TwoLineStepsKeepMarkingOrder) {
    SymbolLine* a = doc.createLine(0, 0, 0, 0, nullptr, nullptr);
    SymbolLine* b = doc.createLine(0, 1, kPi / 3, 0, nullptr, nullptr);
    // b is marked first although a was created first, so the operands show the order of marking
    // and not the order in the element list.
    doc.select(b);
    EXPECT_EQ(doc.createLagLFromSelection(nullptr), nullptr);
    EXPECT_TRUE(doc.isSelected(b));
    doc.select(a);
    SymbolCnsLagL* cns = doc.createLagLFromSelection(nullptr);
    ASSERT_NE(cns, nullptr);
    EXPECT_EQ(cns->firstLine(), b);
    EXPECT_EQ(cns->secondLine(), a);
    EXPECT_TRUE(doc.selection().empty());
}

TEST_F(CreationStepTest, PointOnLineUsesAxisOfMarkedBar) {
    SimpleBar* bar = doc.createBar(0, 0, 2, 0, 0, nullptr, nullptr);
    SymbolPoint* p = doc.createPoint(1, 1, 0, nullptr, nullptr);
    doc.select(bar);
    // A bar without a point is not enough, and its mark must survive the failed try. Marking the
    // line operand before the point also shows that operands are sorted by kind here, not by
    // order.
    EXPECT_EQ(doc.createVonLFromSelection(nullptr), nullptr);   // no point yet
    EXPECT_TRUE(doc.isSelected(bar));
    doc.select(p);
    SymbolCnsVonL* cns = doc.createVonLFromSelection(nullptr);
    ASSERT_NE(cns, nullptr);
    EXPECT_EQ(cns->point(), p);
    EXPECT_EQ(cns->line(), bar->axis());
    EXPECT_TRUE(doc.selection().empty());
}

TEST_F(CreationStepTest, ArcsStandInWithTheirCircles) {
    SymbolCircle* circle = doc.createCircle(5, 0, 1, 0, nullptr, nullptr);
    SymbolArc* arc1 = doc.createArc(0, 0, 2, 0, kPi / 2, 0, nullptr, nullptr);
    SymbolArc* arc2 = doc.createArc(0, 4, 1, 0, kPi, 0, nullptr, nullptr);
    SymbolPoint* p = doc.createPoint(2, 0, 0, nullptr, nullptr);
    SymbolLine* line = doc.createLine(0, -2, 0, 0, nullptr, nullptr);

    // An arc marked before a circle: the circle is operand 1, the arc's circle operand 2.
    doc.select(arc1);
    doc.select(circle);
    SymbolCnsCtgC* mixed = doc.createCtgCFromSelection(nullptr);
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->firstCircle(), circle);
    EXPECT_EQ(mixed->secondCircle(), arc1->circle());

    // One arc alone is not two circles.
    doc.select(arc1);
    // A null result also shows that the previous constraint emptied the selection: had the circle
    // stayed marked, it would have made a pair with arc1.
    EXPECT_EQ(doc.createCtgCFromSelection(nullptr), nullptr);
    EXPECT_TRUE(doc.isSelected(arc1));

    doc.select(arc2);
    SymbolCnsCtgC* arcs = doc.createCtgCFromSelection(nullptr);
    ASSERT_NE(arcs, nullptr);
    EXPECT_EQ(arcs->firstCircle(), arc1->circle());
    EXPECT_EQ(arcs->secondCircle(), arc2->circle());

    // Relies on the arc pair above having cleared its marks, so that arc2 is the only curve
    // selected; with arc1 left over, the expected circle would not be certain.
    doc.select(p);
    doc.select(arc2);
    SymbolCnsVonC* onArc = doc.createVonCFromSelection(nullptr);
    ASSERT_NE(onArc, nullptr);
    EXPECT_EQ(onArc->point(), p);
    EXPECT_EQ(onArc->circle(), arc2->circle());

    // The arc is marked before the line, yet the line must come out as line() and the arc's circle
    // as circle().
    doc.select(arc1);
    doc.select(line);
    SymbolCnsLtgC* tangent = doc.createLtgCFromSelection(nullptr);
    ASSERT_NE(tangent, nullptr);
    EXPECT_EQ(tangent->line(), line);
    EXPECT_EQ(tangent->circle(), arc1->circle());
    EXPECT_TRUE(doc.selection().empty());
}

// ---- the preview ----

TEST_F(CreationStepTest, PreviewLeavesOneFigureWhileThePointerMoves) {
    doc.setMode(0);
    doc.setCreationType(ETC_circle);
    doc.createCircleAtClick(0, 0, 0, nullptr);
    // Drops whatever was recorded while the step was opened, so the counts below belong to the
    // pointer moves alone.
    da.clearLog();

    doc.handleMove(1, 0, 0);   // the first move only draws
    EXPECT_EQ(countOf(da.lines(), "setInvert()"), 1);
    EXPECT_EQ(countOf(da.lines(), "setOverwrt()"), 1);
    EXPECT_EQ(countOf(da.lines(), "setFGColor(5)"), 1);
    const std::multiset<std::string> first = {"drawCircle(0, 0, 0.1, 0, 0)",
                                              "drawCircle(0, 0, 1, 0, 0)"};
    EXPECT_EQ(visibleFigures(da.lines()), first);

    doc.handleMove(0, 2, 0);   // later moves erase, then draw
    doc.handleMove(-3, 0, 0);
    // One XOR pass for the first move and two for each of the next two: 1 + 2 + 2 = 5. The circles
    // of radius 1 and 2 are drawn twice and vanish, radius 3 is drawn once, and the start mark is
    // drawn five times, so it stays.
    EXPECT_EQ(countOf(da.lines(), "setInvert()"), 5);
    const std::multiset<std::string> last = {"drawCircle(0, 0, 0.1, 0, 0)",
                                             "drawCircle(0, 0, 3, 0, 0)"};
    EXPECT_EQ(visibleFigures(da.lines()), last);
}

struct PreviewCase {
    const char* name;
    int type;
    std::vector<std::string> figure;   // for a step opened at (0, 0) and the pointer at (1, 1)
};
// The line through (0, 0) and (1, 1) reaches the window's corners at -5 and 5. The tangent arc has
// centre (0, 1) and radius 1, as in the arc table. The wheel pair splits the distance sqrt(2) into
// two touching circles of radius 0.707107, each with its centre mark.
const PreviewCase kPreviewCases[] = {
    {"line_clipped_to_window", ETC_line,
     {"drawCircle(0, 0, 0.1, 0, 0)", "drawLine(-5, -5, 5, 5, 5)"}},
    {"bar_segment", ETC_barTool, {"drawCircle(0, 0, 0.1, 0, 0)", "drawLine(0, 0, 1, 1, 0)"}},
    {"tangent_arc", ETC_arcTangent,
     {"drawCircle(0, 0, 0.1, 0, 0)", "drawArc(0, 1, 1, -1.570796, 0)"}},
    {"wheel_pair_start", ETC_wheelPair,
     {"drawCircle(0, 0, 0.1, 0, 0)", "drawCircle(0, 0, 0.707107, 0, 0)",
      "drawCircle(1, 1, 0.707107, 0, 0)", "drawCircle(1, 1, 0.1, 0, 0)"}},
    {"other_type_shows_start_only", ETC_swivelJoint, {"drawCircle(0, 0, 0.1, 0, 0)"}},
};

class PreviewFigureTest : public CreationStepTest,
                          public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewFigureTest, DrawsTheFigureOfTheEffectiveType) {
    const PreviewCase& c = GetParam();
    doc.setMode(0);
    doc.setCreationType(c.type);
    // Stops the test if the mode does not let the chosen type take effect, since the figure would
    // then belong to another tool.
    ASSERT_EQ(doc.effectiveType(), c.type);
    // Any two-click step opens the shared step; the preview depends on the type alone.
    doc.createLineAtClick(0, 0, 0, nullptr);
    // Moving sets the pointer position but also draws. The log is cleared afterwards, so that only
    // the one explicit drawing below is examined.
    doc.moveRubberBand(1, 1);
    da.clearLog();
    doc.drawRubberBand();
    std::vector<std::string> figures;
    for (const std::string& l : da.lines())
        if (isFigure(l)) figures.push_back(l);
    // Compared as an ordered list, so the sequence of calls counts as well as the figures; no
    // erasing is involved in a single drawing.
    EXPECT_EQ(figures, c.figure);
}

INSTANTIATE_TEST_SUITE_P(Table, PreviewFigureTest, ::testing::ValuesIn(kPreviewCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreationStepTest, ArcPreviewTracesEveryArcItDraws) {
    doc.setMode(0);
    doc.setCreationType(ETC_arcTangent);
    SymbolArc* arc = nullptr;
    SimpleBar* bar = nullptr;
    doc.createArcAtClick(0, 0, 0, nullptr, arc, bar);
    // Centre, radius, start and end angle of the arc from (0, 0) to (1, 1). Stdout is captured
    // around each move separately, because the number of lines per move is what tells drawing and
    // erasing apart.
    const std::string line = "wrtArc (0.000000 1.000000) 1.000000 -1.570796 0.000000\n";

    testing::internal::CaptureStdout();
    doc.moveRubberBand(1, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line);

    testing::internal::CaptureStdout();
    doc.moveRubberBand(1, 1);   // erase and draw: two arcs
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line + line);

    testing::internal::CaptureStdout();
    doc.moveRubberBand(2, 0);   // on the tangent: the old arc is erased, a chord is drawn
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
}

TEST_F(CreationStepTest, SelectionRectangleDrawsItsFourSidesWithoutStartMark) {
    doc.setMode(3);
    doc.setModifierState(1);
    doc.handleMove(-1, -1, 0);
    doc.handleDown(-1, -1, 1);
    // Cleared after the press, so the result shows only what the drag itself leaves on the canvas.
    da.clearLog();
    doc.handleMove(2, 3, 1);
    // The corners are the press (-1, -1) and the pointer (2, 3). No start circle may appear,
    // unlike in the previews of the creation steps.
    const std::multiset<std::string> sides = {
        "drawLine(-1, -1, 2, -1, 0)", "drawLine(-1, 3, 2, 3, 0)", "drawLine(-1, -1, -1, 3, 0)",
        "drawLine(2, -1, 2, 3, 0)"};
    EXPECT_EQ(visibleFigures(da.lines()), sides);
}

// Uses no fixture, so no drawing assistant is ever set. Two moves are made because the first only
// draws while the second also erases, and both paths must cope without an assistant. The radius 3
// shows that the start (0, 0) was kept through the previews.
TEST(CreationStepHeadless, StepsWorkWithoutDrawingLayer) {
    SymbolManager doc;
    doc.createCircleAtClick(0, 0, 0, nullptr);
    doc.moveRubberBand(1, 0);
    doc.moveRubberBand(2, 0);
    doc.drawRubberBand();
    SymbolCircle* circle = doc.createCircleAtClick(0, 3, 0, nullptr);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->radius(), 3.0, kTol);
}

// ---- through the pointer events ----

TEST_F(CreationStepTest, TwoClicksOfLineToolMakeOneLine) {
    doc.setMode(0);
    doc.setCreationType(ETC_line);
    // The newest line is remembered by pointer, which works whether or not a new document already
    // holds lines of its own.
    SymbolLine* before = newest<SymbolLine>(doc);
    click(0, 0);
    EXPECT_TRUE(doc.creationStepOpen());
    EXPECT_EQ(newest<SymbolLine>(doc), before);
    click(1, 1);
    EXPECT_FALSE(doc.creationStepOpen());
    SymbolLine* line = newest<SymbolLine>(doc);
    ASSERT_NE(line, before);
    EXPECT_NEAR(line->getAngle(), kPi / 4, kTol);
    EXPECT_NEAR(line->getDistance(), 0.0, kTol);
}

// Here the press itself has to pick the point under the pointer and then run the step, where the
// earlier distance test marks the points by hand. The first click must leave p1 marked for the
// second to complete the pair.
TEST_F(CreationStepTest, DistanceToolPicksTwoPointsThenMakesTheConstraint) {
    SymbolPoint* p1 = doc.createPoint(-2, 0, 0, nullptr, nullptr);
    SymbolPoint* p2 = doc.createPoint(2, 1, 0, nullptr, nullptr);
    doc.setMode(0);
    doc.setCreationType(ETC_cnsVtoV);
    click(-2, 0);
    EXPECT_EQ(newest<SymbolCnsVtoV>(doc), nullptr);
    EXPECT_TRUE(doc.isSelected(p1));
    click(2, 1);
    SymbolCnsVtoV* cns = newest<SymbolCnsVtoV>(doc);
    ASSERT_NE(cns, nullptr);
    EXPECT_EQ(cns->firstPoint(), p1);
    EXPECT_EQ(cns->secondPoint(), p2);
    EXPECT_TRUE(doc.selection().empty());
}

}  // namespace
