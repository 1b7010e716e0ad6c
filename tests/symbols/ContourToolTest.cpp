// tests/symbols/ContourToolTest.cpp
//
// The contour tool of the shape-picking mode, driven through the document's pointer operations
// as the canvas calls them (move + down at the press, drag + up at the release): the pieces a
// click makes of each kind, closing on the start or with the middle button, the right button's
// cycle of kinds with its canvas cursor, the directed bar, the tangent arc and the switch that
// keeps the bars' lengths fixed.
#include "symbols/SymbolManager.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleShape.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/cnContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
// Positions come from the clicks through a few arithmetic steps; round-off stays far below.
constexpr double kTol = 1e-9;
constexpr int kShapePickingMode = 2;

class ContourToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        da.setWorldWindow(-5, 5, -5, 5, 0);
        da.setPixelWindow(0, 799, 599, 0);
        doc.setDrawAssistant(&da);
        doc.setMode(kShapePickingMode);
    }

    // One press and release at the same position, as the canvas reports a click.
    void click(double x, double y, int button = 1) {
        doc.handleMove(x, y, 0);
        doc.handleDown(x, y, button);
        doc.handleDrag(x, y, button);
        doc.handleUp(x, y, button);
    }
    void rightClicks(int n) {
        for (int i = 0; i < n; ++i) click(4, 4, 3);
    }

    // The one shape of the drawing (open or closed), or null.
    SimpleShape* shape() const {
        SimpleShape* found = nullptr;
        for (PrElList::Node* n = doc.elements().head(); n; n = n->next)
            if (auto* s = dynamic_cast<SimpleShape*>(n->element)) {
                EXPECT_EQ(found, nullptr) << "more than one shape";
                found = s;
            }
        return found;
    }
    // The shape's links, oldest first.
    static std::vector<SimpleShapeData*> links(const SimpleShape* s) {
        std::vector<SimpleShapeData*> out;
        for (SimpleShapeData* l = s->newestLink(); l; l = l->next) out.insert(out.begin(), l);
        return out;
    }
    static void expectPoint(const SymbolPoint* p, double x, double y) {
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->x(), x, kTol);
        EXPECT_NEAR(p->y(), y, kTol);
    }
    static void expectBar(const SimpleShapeData* link, double x1, double y1, double x2, double y2) {
        ASSERT_NE(link->bar(), nullptr);
        expectPoint(link->bar()->firstPoint(), x1, y1);
        expectPoint(link->bar()->secondPoint(), x2, y2);
    }
    std::vector<std::string> cursors() const { return da.linesOf("setCursor"); }

    kelo::test::RecordingDrawAssistant da;
    SymbolManager doc;
};

// ---- free bars and closing ----

struct CloseCase {
    const char* name;
    double x, y;   // the closing click
    int button;
};
const CloseCase kCloseCases[] = {
    {"click_on_the_start", 0.0, 0.0, 1},
    {"middle_click_anywhere", 3.0, -2.0, 2},
};

class ContourCloseTest : public ContourToolTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ContourCloseTest, ThreeClicksAndACloseMakeAClosedTriangleOfFreeBars) {
    click(0, 0);
    click(1, 0);
    click(1, 1);
    ASSERT_NE(doc.openSimpleShape(), nullptr);
    click(GetParam().x, GetParam().y, GetParam().button);

    EXPECT_EQ(doc.openSimpleShape(), nullptr);
    EXPECT_FALSE(doc.creationStepOpen());
    SimpleShape* s = shape();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(s->ownName()).rfind("shape", 0), 0u);
    const std::vector<SimpleShapeData*> l = links(s);
    ASSERT_EQ(l.size(), 3u);
    expectBar(l[0], 0, 0, 1, 0);
    expectBar(l[1], 1, 0, 1, 1);
    expectBar(l[2], 1, 1, 0, 0);
    // Free bars: no corner is held; closing joined the last end to the first start.
    for (SimpleShapeData* link : l) {
        EXPECT_EQ(link->bar()->parent(), s);
        EXPECT_EQ(link->angle, nullptr);
    }
    EXPECT_NE(l[0]->joint, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, ContourCloseTest, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContourToolTest, TheNextClickAfterClosingStartsANewContour) {
    click(0, 0);
    click(1, 0);
    click(0, 0);
    ASSERT_EQ(doc.openSimpleShape(), nullptr);
    click(2, 2);
    SimpleShape* second = doc.openSimpleShape();
    ASSERT_NE(second, nullptr);
    double x = 0, y = 0;
    second->referencePosition(x, y);
    EXPECT_NEAR(x, 2, kTol);
    EXPECT_NEAR(y, 2, kTol);
    EXPECT_EQ(second->linkCount(), 0);
}

TEST_F(ContourToolTest, MiddleClickWithoutContourMakesNothing) {
    const std::size_t before = doc.elements().count();
    click(1, 1, 2);
    EXPECT_EQ(doc.openSimpleShape(), nullptr);
    EXPECT_EQ(doc.elements().count(), before);
}

// ---- the right button's cycle ----

TEST_F(ContourToolTest, RightClicksCycleTheKindAndTheCanvasCursor) {
    EXPECT_EQ(doc.effectiveType(), 4);
    const int kinds[] = {7, 5, 6, 8, 4};
    const char* const shown[] = {"setCursor(6)", "setCursor(4)", "setCursor(5)", "setCursor(7)",
                                 "setCursor(3)"};
    for (int i = 0; i < 5; ++i) {
        da.clearLog();
        rightClicks(1);
        EXPECT_EQ(doc.effectiveType(), kinds[i]) << "right click " << i + 1;
        ASSERT_FALSE(cursors().empty());
        EXPECT_EQ(cursors().back(), shown[i]);
    }
    EXPECT_EQ(doc.mode(), kShapePickingMode);
    EXPECT_EQ(doc.openSimpleShape(), nullptr);
}

TEST_F(ContourToolTest, ALeftClickMovesTheShownKindToTheFrontOfTheCycle) {
    rightClicks(2);   // code 4: the directed bar
    click(0, 0);
    const cursorShapeBuffer& cycle = doc.cursorShapes();
    std::vector<int> codes;
    for (int i = 0; i < cycle.size(); ++i) codes.push_back(cycle.at(i));
    EXPECT_EQ(codes, (std::vector<int>{4, 3, 6, 5, 7}));
    EXPECT_EQ(cycle.current(), 0);
    EXPECT_EQ(doc.effectiveType(), 5);
    // The cycle now runs from the directed bar on.
    rightClicks(1);
    EXPECT_EQ(doc.effectiveType(), 4);
}

// ---- the pieces after a bar along the x axis from (0, 0) to (1, 0) ----

struct PieceCase {
    const char* name;
    int rightClicks;   // from the free bar to the kind
    int kind;
    double x, y;       // the click that ends the piece
    bool arc;          // else a bar
    bool bound;        // tied to the direction of the bar before
};
const PieceCase kPieceCases[] = {
    {"directed_bar", 2, 5, 1.5, -2.0, false, true},
    {"arc", 3, 6, 2.0, 1.0, true, false},
    {"bound_arc", 1, 7, 2.0, 1.0, true, true},
    // The click lies on the tangent: no arc passes, the piece is a free bar.
    {"arc_on_the_tangent", 1, 7, 3.0, 0.0, false, false},
};

class ContourPieceTest : public ContourToolTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(ContourPieceTest, PieceAfterABarAlongTheXAxis) {
    const PieceCase& c = GetParam();
    click(0, 0);
    click(1, 0);
    rightClicks(c.rightClicks);
    ASSERT_EQ(doc.effectiveType(), c.kind);
    click(c.x, c.y);

    SimpleShape* s = doc.openSimpleShape();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->linkCount(), 2);
    SimpleShapeData* piece = s->newestLink();
    EXPECT_NE(piece->joint, nullptr);   // its start is joined to the bar's end
    if (c.arc) {
        // The arc leaves (1, 0) along the x axis: centre (1, 1), radius 1, from -pi/2 to 0.
        SymbolArc* arc = piece->arc();
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->x(), 1, kTol);
        EXPECT_NEAR(arc->y(), 1, kTol);
        EXPECT_NEAR(arc->radius(), 1, kTol);
        EXPECT_NEAR(arc->startAngle(), -kPi / 2, kTol);
        EXPECT_NEAR(arc->endAngle(), 0, kTol);
        EXPECT_EQ(piece->lineTangent != nullptr, c.bound);
        EXPECT_EQ(doc.previewShape(), 6);
        EXPECT_NEAR(doc.previewValue(), kPi / 2, kTol);   // the tangent at the end points up
    } else if (c.kind == 5) {
        // Perpendicular to the bar, to the foot of the click: (1, 0) to (1, -2).
        expectBar(piece, 1, 0, 1, -2);
        EXPECT_NE(piece->angle, nullptr);
        EXPECT_EQ(doc.previewShape(), 14);
        EXPECT_NEAR(doc.previewValue(), -kPi / 2, kTol);
    } else {
        expectBar(piece, 1, 0, c.x, c.y);
        EXPECT_EQ(piece->angle, nullptr);
        EXPECT_EQ(piece->lineTangent, nullptr);
    }
    EXPECT_EQ(piece->element->parent(), s);
}

INSTANTIATE_TEST_SUITE_P(Table, ContourPieceTest, ::testing::ValuesIn(kPieceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContourToolTest, TheNextPieceStartsAtTheDirectedBarsEndNotAtTheClick) {
    click(0, 0);
    click(1, 0);
    rightClicks(2);
    click(1.5, -2);
    rightClicks(1);   // the directed bar leads the cycle now; the free bar follows it
    ASSERT_EQ(doc.effectiveType(), 4);
    click(0, -2);
    expectBar(doc.openSimpleShape()->newestLink(), 1, -2, 0, -2);
}

TEST_F(ContourToolTest, DirectedBarStepCalledDirectlyOpensThenProjects) {
    // The step on its own, outside a contour: the first call opens, the second makes the bar.
    doc.setMode(0);
    EXPECT_EQ(doc.createDirectedBarAtClick(0, 0, 0, nullptr), nullptr);
    EXPECT_TRUE(doc.creationStepOpen());
    SimpleBar* bar = doc.createDirectedBarAtClick(3, 5, 1, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(doc.creationStepOpen());
    // Direction 0 after a bar (the new document's): u = (0, -1), the foot of (3, 5) is (0, 5).
    expectPoint(bar->firstPoint(), 0, 0);
    expectPoint(bar->secondPoint(), 0, 5);
    EXPECT_NE(bar->isFixed(), 0);
}

// ---- the switch that keeps bar lengths ----

struct FlexCase {
    int flexSwitch;
    bool lengthsFixed;
};

class ContourFlexTest : public ContourToolTest, public ::testing::WithParamInterface<FlexCase> {};

TEST_P(ContourFlexTest, BarLengthsFollowTheSwitch) {
    ASSERT_NE(doc.solverContext(), nullptr);
    doc.solverContext()->DBG_B_2D_FLEXSHAPELINSEG = GetParam().flexSwitch;
    click(0, 0);
    click(1, 0);
    click(1, 1);
    click(0, 0);
    SimpleShape* s = shape();
    ASSERT_NE(s, nullptr);
    for (SimpleShapeData* link : links(s)) {
        ASSERT_NE(link->bar(), nullptr);
        ASSERT_NE(link->bar()->lengthParam(), nullptr);
        EXPECT_EQ(link->bar()->lengthParam()->isFixed() != 0, GetParam().lengthsFixed);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ContourFlexTest,
                         ::testing::Values(FlexCase{1, false}, FlexCase{0, true}),
                         [](const auto& info) {
                             return std::string("switch_") + std::to_string(info.param.flexSwitch);
                         });

// ---- the trace ----

TEST_F(ContourToolTest, EveryPickPrintsOneTraceLineWithTheButton) {
    const struct {
        double x, y;
        int button;
    } clicks[] = {{0, 0, 1}, {1, 0, 1}, {4, 4, 3}, {2, 2, 2}};
    for (const auto& c : clicks) {
        testing::internal::CaptureStdout();
        click(c.x, c.y, c.button);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string line = "genShape pick with butNum = " + std::to_string(c.button) + "\n";
        const std::size_t at = out.find(line);
        EXPECT_NE(at, std::string::npos) << out;
        EXPECT_EQ(out.find("genShape pick", at + 1), std::string::npos) << out;
    }
}

// ---- joining an existing point ----

TEST_F(ContourToolTest, PointJoinedBeforeTheFirstPieceIsTiedToItsStart) {
    SymbolPoint* p = doc.createPoint(-2, -2, 0, "P", nullptr);
    doc.setPickingDisabled(true);   // as the shape commands do: the presses pick nothing
    EXPECT_FALSE(doc.addContourSegment(p));   // the press starts the contour at the point
    SimpleShape* s = doc.openSimpleShape();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->linkCount(), 0);
    click(1, 0);
    ASSERT_EQ(s->linkCount(), 1);
    expectBar(s->newestLink(), -2, -2, 1, 0);
    EXPECT_EQ(s->newestLink()->tiePoint, p);
    EXPECT_NE(s->newestLink()->tie, nullptr);
}

TEST_F(ContourToolTest, PointJoinedAfterAPieceIsTiedToTheNextPiecesStart) {
    SymbolPoint* p = doc.createPoint(1, 0, 0, "P", nullptr);
    doc.setPickingDisabled(true);
    click(0, 0);
    EXPECT_FALSE(doc.addContourSegment(p));   // ends the bar at (1, 0)
    click(1, 1);
    SimpleShape* s = doc.openSimpleShape();
    ASSERT_NE(s, nullptr);
    const std::vector<SimpleShapeData*> l = links(s);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]->tiePoint, nullptr);
    EXPECT_EQ(l[1]->tiePoint, p);
    EXPECT_NE(l[1]->tie, nullptr);
}

TEST_F(ContourToolTest, ContourSegmentWithoutPointDoesNothing) {
    const std::size_t before = doc.elements().count();
    EXPECT_FALSE(doc.addContourSegment(nullptr));
    EXPECT_EQ(doc.elements().count(), before);
    EXPECT_EQ(doc.openSimpleShape(), nullptr);
}

}  // namespace
