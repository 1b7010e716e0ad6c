// tests/elements/SymbolLineSegTest.cpp
#include "elements/SymbolLineSeg.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/PropertyDescriptors.h"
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
// Solved positions: the solver converges far below this, round-off of a few solves stays below.
constexpr double kSolved = 1e-9;

// What writeCommand writes, and its answer.
std::string written(PrincipleElement* e, bool* answer = nullptr) {
    return kelo::test::writtenBy([e, answer](FILE* f) {
        const bool ok = e->writeCommand(f);
        if (answer) *answer = ok;
    });
}

// A 1000 x 1000 pixel window on [-10, 10]^2: 50 pixels per unit, so the pick tolerance is the
// point radius (0.01) + 5 / 50 = 0.11.
void setUpWindow(RecordingDrawAssistant& da) {
    // Shared by the fixture and the dimension test, which builds its own manager. Hit tests depend
    // on this scale, so changing the window means changing their probe distances.
    da.setPixelWindow(0, 1000, 0, 1000);
    da.setWorldWindow(-10, 10, -10, 10, 0);
}

// Supplies the window and the manager that owns the segments. Tests that pass a null owner don't
// use it and have to free their segment themselves.
class SymbolLineSegTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUpWindow(da);
        doc.setDrawAssistant(&da);
    }
    // Declared first, destroyed last: the manager's destructor runs while the assistant is still
    // there.
    RecordingDrawAssistant da;   // outlives the elements, which give their labels back
    SymbolManager doc;
};

}  // namespace

TEST_F(SymbolLineSegTest, BuildsItsNamedSubElementsAndConstraints) {
    auto* seg = new SymbolLineSeg(0, 0, 3, 4, "s", &doc, nullptr);

    EXPECT_EQ(doc.findPoint("s.pt1"), seg->firstPoint());
    EXPECT_EQ(doc.findPoint("s.pt2"), seg->secondPoint());
    ASSERT_EQ(doc.findParam("s.len"), seg->lengthParam());
    // The length parameter starts from the distance between the end points, hypot(3, 4) = 5, and
    // is fixed at once. That is what keeps the segment rigid in the dragging and turning tests.
    EXPECT_DOUBLE_EQ(seg->lengthParam()->getValue(), 5.0);
    EXPECT_EQ(seg->lengthParam()->isFixed(), 1);
    ASSERT_EQ(doc.findLine("s.axis"), seg->axis());
    EXPECT_NEAR(seg->axis()->angle(), std::atan2(4.0, 3.0), 1e-15);
    EXPECT_TRUE(seg->axis()->isHidden());
    // The casts take the axis to its CSTO2_line base, so that the comparison is between pointers
    // of one type.
    EXPECT_EQ(seg->firstPoint()->line(), static_cast<CSTO2_line*>(seg->axis()));
    EXPECT_EQ(seg->secondPoint()->line(), static_cast<CSTO2_line*>(seg->axis()));
    EXPECT_FALSE(seg->showDimensions());

    // The property dialog offers the length and the axis's direction after the base three.
    std::vector<std::string> labels;
    // Order matters here: entries 0 to 2 come from the base, the length is 3 and the angle 4. The
    // lookup below relies on that position.
    for (const auto& d : seg->descriptors()) labels.push_back(d->label());
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels[3], "Length");
    EXPECT_EQ(labels[4], "Angle");
    // The cast gives null if the entry is of another kind, and the assertion then stops the test
    // before the pointer is used.
    auto* angle = dynamic_cast<PropertyDescriptorCSTO_param*>(std::next(seg->descriptors().begin(), 4)->get());
    ASSERT_NE(angle, nullptr);
    // The dialog entry must refer to the axis's own direction parameter, not to a copy, so that
    // editing the angle turns the axis.
    EXPECT_EQ(angle->param, static_cast<CSTO_param*>(seg->axis()->directionParam()));
    EXPECT_DOUBLE_EQ(angle->lowerBound(), -100.0);
    EXPECT_DOUBLE_EQ(angle->upperBound(), 100.0);
    EXPECT_DOUBLE_EQ(angle->step(), 0.1);

    EXPECT_DOUBLE_EQ(seg->length(), 5.0);
    EXPECT_DOUBLE_EQ(seg->angle(), std::atan2(4.0, 3.0));
    double x0, y0, x1, y1;
    // Its ends run from the upper right to the lower left, so the box is right only if the corners
    // are sorted: minimum first, then maximum.
    auto* back = new SymbolLineSeg(3, 4, -1, 0.5, "b", &doc, nullptr);
    back->boundingBox(x0, y0, x1, y1);
    EXPECT_EQ(std::vector<double>({x0, y0, x1, y1}), std::vector<double>({-1, 0.5, 3, 4}));
}

// A segment line must carry what the reading command needs to rebuild it; the sub-elements are
// written as part of it.
TEST_F(SymbolLineSegTest, WritesItsEndsAndItsSubElementsNothing) {
    auto* seg = new SymbolLineSeg(0, 0, 3, 4, "s", &doc, nullptr);
    bool answer = false;
    EXPECT_EQ(written(seg, &answer), "LSeg s 0.000000 0.000000 3.000000 4.000000\n");
    EXPECT_TRUE(answer);
    for (PrincipleElement* sub : std::vector<PrincipleElement*>{
             seg->firstPoint(), seg->secondPoint(), seg->lengthParam(), seg->axis()}) {
        // Silence alone could mean done or not yet. The answer tells them apart: false while the
        // parent is unwritten, true once it has been.
        EXPECT_EQ(written(sub, &answer), "") << sub->name();
        EXPECT_FALSE(answer) << "a sub-element waits for its parent";
    }
    // Marks the segment as written without writing it, which is enough to turn the answer of its
    // first point to true. The text stays empty.
    seg->setWritten(1);
    EXPECT_EQ(written(seg->firstPoint(), &answer), "");
    EXPECT_TRUE(answer);
}

TEST_F(SymbolLineSegTest, FixingFixesBothEndsAndTheAxis) {
    auto* seg = new SymbolLineSeg(0, 0, 3, 4, "s", &doc, nullptr);
    // Fixing is passed on to the ends and the axis, and releasing undoes it for the same elements.
    // The length isn't part of this: it was fixed at construction and must survive setFixed(0), or
    // the segment would become elastic.
    seg->setFixed(1);
    for (PrincipleElement* e : std::vector<PrincipleElement*>{seg, seg->firstPoint(), seg->secondPoint(), seg->axis()})
        EXPECT_EQ(e->isFixed(), 1) << e->name();
    seg->setFixed(0);
    for (PrincipleElement* e : std::vector<PrincipleElement*>{seg, seg->firstPoint(), seg->secondPoint(), seg->axis()})
        EXPECT_EQ(e->isFixed(), 0) << e->name();
    EXPECT_EQ(seg->lengthParam()->isFixed(), 1) << "the length stays fixed";
}

TEST_F(SymbolLineSegTest, ShowHideActsOnTheAxis) {
    auto* seg = new SymbolLineSeg(0, 0, 3, 4, "s", &doc, nullptr);
    // The axis starts hidden, so the first toggle shows it. Modes 1 and 2 set the state whatever
    // it was before.
    seg->showHide(0);
    EXPECT_FALSE(seg->axis()->isHidden());
    seg->showHide(0);
    EXPECT_TRUE(seg->axis()->isHidden());
    seg->showHide(1);
    EXPECT_FALSE(seg->axis()->isHidden());
    seg->showHide(2);
    EXPECT_TRUE(seg->axis()->isHidden());
    // The segment itself stays visible throughout, as the mode is meant for its helper line.
    EXPECT_FALSE(seg->isHidden());
}

TEST_F(SymbolLineSegTest, DeletingAnEndPointDeletesTheSegmentAndItsOtherParts) {
    // Taken before the segment is built, so the final count also catches leftovers that have no
    // entry in the list of names.
    const int before = doc.elements().count();
    auto* seg = new SymbolLineSeg(0, 0, 3, 4, "s", &doc, nullptr);
    doc.removeElement(seg->secondPoint());
    // The last name belongs to a part of a part, the direction of the axis, so the cascade has to
    // go down two levels.
    for (const char* name : {"s", "s.pt1", "s.pt2", "s.len", "s.axis", "s.axis.dir"})
        EXPECT_EQ(doc.findElement(name), nullptr) << name;
    EXPECT_EQ(doc.elements().count(), before);
}

TEST_F(SymbolLineSegTest, DeletingTheSegmentOrItsLengthLeavesNothingBehind) {
    const int before = doc.elements().count();
    auto* a = new SymbolLineSeg(0, 0, 3, 4, "a", &doc, nullptr);
    auto* b = new SymbolLineSeg(1, 0, 1, 2, "b", &doc, nullptr);
    doc.removeElement(a);
    // Removing the length takes the same way up to the segment as removing an end point does.
    doc.removeElement(b->lengthParam());
    EXPECT_EQ(doc.elements().count(), before);
}

TEST(SymbolLineSegWithoutOwner, BuildsWithoutConstraintsAndDeletesItsParts) {
    auto* seg = new SymbolLineSeg(1, 1, 4, 5, "s", nullptr, nullptr);
    // The length is computed from the end points, hypot(3, 4) = 5, and needs no solver.
    EXPECT_DOUBLE_EQ(seg->lengthParam()->getValue(), 5.0);
    EXPECT_EQ(seg->firstPoint()->parent(), seg);
    EXPECT_EQ(written(seg), "LSeg s 1.000000 1.000000 4.000000 5.000000\n");
    seg->draw();   // no drawing layer: nothing to draw on
    delete seg;    // the sub-elements go with it (the sanitizer build checks)
}

TEST_F(SymbolLineSegTest, PolarDependentsAreKeptOnceAndForgottenWhenDeleted) {
    auto* seg = new SymbolLineSeg(0, 0, 3, 4, "s", &doc, nullptr);
    auto* p = new SymbolPoint(1, 1, "p", nullptr, &doc, nullptr);
    auto* q = new SymbolPoint(2, 1, "q", nullptr, &doc, nullptr);
    seg->addPolarDependent(p);
    seg->addPolarDependent(q);
    // Adding p a second time must neither duplicate it nor move it behind q.
    seg->addPolarDependent(p);
    std::vector<PrincipleElement*> list;
    seg->polarDependents(list);
    EXPECT_EQ(list, (std::vector<PrincipleElement*>{p, q}));
    doc.removeElement(p);
    // The list still holds p and q from the first call, so getting just q back shows that it is
    // replaced and not appended to.
    seg->polarDependents(list);
    EXPECT_EQ(list, (std::vector<PrincipleElement*>{q}));
    // The dependence runs one way: a deleted dependent is forgotten and doesn't pull the segment
    // along.
    EXPECT_EQ(doc.findElement("s"), seg) << "a polar dependent is not needed by the segment";
}

struct ProjectCase {
    const char* name;
    double x, y;
    // When set, a foot beyond an end is moved to that end; otherwise the segment counts as an
    // endless line.
    bool clamp;
    double px, py;      // expected projection on the segment (0, 0)-(4, 0)
    double signedDist;  // positive on the left of (0, 0) -> (4, 0)
};
// Example: (-3, 4) has its foot at (-3, 0) and distance 4 when free. Clamped, the nearest point is
// (0, 0) and the distance hypot(3, 4) = 5. The sign still tells the side of the line, so the
// mirrored case (7, -4) gives -5.
const ProjectCase kProjectCases[] = {
    {"inside_left", 1, 2, true, 1, 0, 2},
    {"inside_right", 3, -0.5, true, 3, 0, -0.5},
    {"before_first_clamped", -3, 4, true, 0, 0, 5},
    {"before_first_free", -3, 4, false, -3, 0, 4},
    {"beyond_second_clamped", 7, -4, true, 4, 0, -5},
    {"beyond_second_free", 7, -4, false, 7, 0, -4},
    {"on_the_segment", 2, 0, true, 2, 0, 0},
};
class SymbolLineSegProjectTest : public ::testing::TestWithParam<ProjectCase> {};

TEST_P(SymbolLineSegProjectTest, MatchesTheClosedForm) {
    const ProjectCase& c = GetParam();
    SymbolLineSeg seg(0, 0, 4, 0, "s", nullptr, nullptr);
    // projectPoint overwrites its arguments, while signedDistance below needs the original point.
    double x = c.x, y = c.y;
    seg.projectPoint(x, y, c.clamp);
    EXPECT_NEAR(x, c.px, 1e-12);
    EXPECT_NEAR(y, c.py, 1e-12);
    EXPECT_NEAR(seg.signedDistance(c.x, c.y, c.clamp), c.signedDist, 1e-12);
}
INSTANTIATE_TEST_SUITE_P(Table, SymbolLineSegProjectTest, ::testing::ValuesIn(kProjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SymbolLineSegTest, HitTestReachesThePickToleranceAroundTheSegmentOnly) {
    auto* seg = new SymbolLineSeg(0, 0, 4, 0, "s", &doc, nullptr);
    // The probes below are chosen around 0.11, so the tolerance is checked first and a change in
    // it shows up here.
    ASSERT_NEAR(seg->pickTolerance(), 0.11, 1e-12);
    EXPECT_TRUE(seg->hitTest(2, 0.1));
    EXPECT_TRUE(seg->hitTest(2, -0.1));
    EXPECT_FALSE(seg->hitTest(2, 0.12));
    // The tolerance also reaches past the ends: 0.1 beyond the second point hits, 0.2 misses.
    EXPECT_TRUE(seg->hitTest(4.1, 0));
    EXPECT_FALSE(seg->hitTest(4.2, 0)) << "the segment ends at its second point";
    EXPECT_FALSE(seg->hitTest(-0.2, 0));
}

TEST_F(SymbolLineSegTest, DrawsABarLine) {
    auto* seg = new SymbolLineSeg(0, 0, 3, 4, "s", &doc, nullptr);
    da.clearLog();
    seg->draw();
    // The last number is the colour, 2 normally and 4 when marked. No text appears, because
    // dimensions are off until asked for.
    EXPECT_EQ(da.linesOf("drawLine"), std::vector<std::string>{"drawLine(0, 0, 3, 4, 2)"});
    EXPECT_TRUE(da.linesOf("drawText").empty());
    seg->setMarked(1);
    da.clearLog();
    seg->draw();
    EXPECT_EQ(da.linesOf("drawLine"), std::vector<std::string>{"drawLine(0, 0, 3, 4, 4)"});
}

// The hatches point away from the bar on the same side at both ends: at the first end strokes
// from (t, 0) to (t + 2.5h, 2.5h), at the second the same turned half round.
TEST_F(SymbolLineSegTest, AFixedSegmentDrawsAGroundHatchAtEachEnd) {
    auto* seg = new SymbolLineSeg(0, 0, 4, 0, "s", &doc, nullptr);
    seg->setFixed(1);
    da.clearLog();
    seg->draw();
    const std::vector<std::string> lines = da.linesOf("drawLine");
    // One bar and five strokes at each end. Entry 0 is the bar, 1 to 5 belong to the first end and
    // 6 to 10 to the second.
    ASSERT_EQ(lines.size(), 11u);
    const double h = da.getVisRadius() / 2;
    using kelo::test::fmtCall;
    EXPECT_EQ(lines[1], fmtCall("drawLine", {0, 0, 2.5 * h, 2.5 * h, 2}));
    EXPECT_EQ(lines[5], fmtCall("drawLine", {7.2 * h, 0, 9.7 * h, 2.5 * h, 2}));
    // Turned half round alone, the strokes would lie below the bar. They are also shifted by 2.5h,
    // so this one runs from y = 2.5h down to 0 and stays on the same side as those at the first
    // end.
    EXPECT_EQ(lines[6], fmtCall("drawLine", {4, 2.5 * h, 4 - 2.5 * h, 0, 2}));
    EXPECT_EQ(lines[10], fmtCall("drawLine", {4 - 7.2 * h, 2.5 * h, 4 - 9.7 * h, 0, 2}));
}

// The dimension text used to be "%.10g" cut to five characters: 123456.7 showed as 12345.
struct DimensionCase {
    const char* name;
    double length;
    const char* text;
};
// Four significant digits without trailing zeros. Numbers too large or too small for that switch
// to an exponent, so 123456.7 becomes 1.235e+05 and keeps its magnitude.
const DimensionCase kDimensionCases[] = {
    {"whole", 5.0, "5"},
    {"rounded", 2.34567, "2.346"},
    {"large", 123456.7, "1.235e+05"},
    {"small", 1.5e-05, "1.5e-05"},
};
class SymbolLineSegDimensionTest : public ::testing::TestWithParam<DimensionCase> {};

TEST_P(SymbolLineSegDimensionTest, ShowsTheLengthWithFourDigits) {
    const DimensionCase& c = GetParam();
    RecordingDrawAssistant da;   // outlives the elements, which give their labels back
    SymbolManager doc;
    setUpWindow(da);
    doc.setDrawAssistant(&da);
    // A level segment from (0, 1) to (length, 1), so its middle, where the text goes, is (length /
    // 2, 1).
    auto* seg = new SymbolLineSeg(0, 1, c.length, 1, "s", &doc, nullptr);
    seg->setShowDimensions(true);
    da.clearLog();
    seg->draw();
    const std::string mid = kelo::test::fmtNumber(c.length / 2);
    // The number after the text is its character count, which must match the string that is drawn.
    EXPECT_EQ(da.linesOf("drawText"),
              std::vector<std::string>{"drawText(" + mid + ", 1) \"" + c.text + "\" " +
                                       std::to_string(std::string(c.text).size())});
}
INSTANTIATE_TEST_SUITE_P(Table, SymbolLineSegDimensionTest, ::testing::ValuesIn(kDimensionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SymbolLineSegTest, DimensionLinesAreBlueBesideTheSegment) {
    auto* seg = new SymbolLineSeg(0, 0, 2, 0, "s", &doc, nullptr);
    seg->setShowDimensions(true);
    da.clearLog();
    seg->draw();
    // The first entry is the segment in its usual colour. Then come the dimension line, 0.1 to the
    // left of it, and a short line at each end that reaches slightly further, to 0.12.
    EXPECT_EQ(da.linesOf("drawLine"),
              (std::vector<std::string>{"drawLine(0, 0, 2, 0, 2)", "drawLine(0, 0.1, 2, 0.1, 5)",
                                        "drawLine(0, 0, 0, 0.12, 5)", "drawLine(2, 0, 2, 0.12, 5)"}));
}

// Turning the axis's direction parameter turns the segment about its fixed first point; the
// second point stays on the side it started on: first + L (cos a, sin a).
TEST_F(SymbolLineSegTest, TurningTheAxisKeepsTheLengthAndTurnsAboutTheFixedFirstPoint) {
    const double L = std::hypot(2.0, 1.0);
    auto* seg = new SymbolLineSeg(1, 2, 3, 3, "s", &doc, nullptr);
    // Without a fixed point the solver could also shift the segment as a whole to suit the new
    // direction.
    seg->firstPoint()->setFixed(1);
    const double a0 = std::atan2(1.0, 2.0);
    const int steps = 36;
    for (int i = 1; i <= steps; ++i) {
        // Steps of 10 degrees through a full turn. The angle isn't brought back into one period,
        // so the last value is a0 + 2 pi.
        const double a = a0 + 2 * kPi * i / steps;
        seg->axis()->directionParam()->setValue(a, 2);
        EXPECT_NEAR(seg->length(), L, kSolved) << "step " << i;
        EXPECT_NEAR(seg->firstPoint()->x(), 1, kSolved) << "step " << i;
        EXPECT_NEAR(seg->firstPoint()->y(), 2, kSolved) << "step " << i;
        // Length and direction alone allow two places for the second point, one on each side of
        // the first. Checking the coordinates shows that it hasn't flipped over to the other.
        EXPECT_NEAR(seg->secondPoint()->x(), 1 + L * std::cos(a), kSolved) << "step " << i;
        EXPECT_NEAR(seg->secondPoint()->y(), 2 + L * std::sin(a), kSolved) << "step " << i;
    }
}

TEST_F(SymbolLineSegTest, DraggingAnEndPointKeepsTheLength) {
    auto* seg = new SymbolLineSeg(0, 0, 3, 4, "s", &doc, nullptr);
    seg->firstPoint()->setFixed(1);
    cs_virtInterface2d* solver = doc.solver();
    ASSERT_NE(solver, nullptr);
    SymbolPoint* end = seg->secondPoint();
    ASSERT_TRUE(solver->initChg(end, 2));
    // Towards (0, 10) in small steps: the end swings round the first point to (0, 5).
    for (int i = 1; i <= 10; ++i) {
        // The targets run on a straight line and leave the circle of radius 5. At step 5 the
        // target is (1.5, 7), about 7.16 from the first point, while the segment must still
        // measure 5.
        CSTO2_simplePoint target(3 - 0.3 * i, 4 + 0.6 * i);
        solver->chgPoint(end, &target);
        EXPECT_NEAR(seg->length(), 5, kSolved) << "step " << i;
    }
    solver->stopChg(end);
    // Read after stopChg, so ending the drag must leave the point where the last step put it. The
    // first point is checked too, as it must not have given way.
    EXPECT_NEAR(end->x(), 0, kSolved);
    EXPECT_NEAR(end->y(), 5, kSolved);
    EXPECT_NEAR(seg->firstPoint()->x(), 0, kSolved);
    EXPECT_NEAR(seg->firstPoint()->y(), 0, kSolved);
}
