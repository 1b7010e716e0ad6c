// tests/elements/ShapeTest.cpp
//
// Shapes of bars and arcs: the chain and its joins through the real solver, smooth corners and
// tangencies, hit tests, drawing, the written commands with their arc sweeps read back, and the
// deletion of a piece or of the whole shape.
#include "elements/SimpleShape.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/PlaneHelpers.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"
#include "support/WrittenText.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using kelo::test::RecordingDrawAssistant;
using kelo::test::writtenBy;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTol = 1e-6;
// Written numbers carry six decimals.
constexpr double kWrittenTol = 1e-5;

class ShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        da.setPixelWindow(0, 1000, 0, 1000);
        da.setWorldWindow(-10, 10, -10, 10, 0);
        da.setVisRadius(0.1);   // pick tolerance 0.1 + 5 px = 0.2
        doc.setDrawAssistant(&da);
    }

    SimpleBar* bar(SimpleShape* shape, double x1, double y1, double x2, double y2,
                   const char* name) {
        return new SimpleBar(x1, y1, x2, y2, name, &doc, shape);
    }

    // The arc from (x1, y1) to (x2, y2) turning by sweep (radians, positive counter-clockwise).
    SymbolArc* sweepArc(SimpleShape* shape, double x1, double y1, double sweep, double x2,
                        double y2) {
        double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0;
        EXPECT_EQ(arcFromSweep(x1, y1, sweep, x2, y2, cx, cy, r, a1, a2), 1);
        return new SymbolArc(cx, cy, r, a1, a2, &doc, shape);
    }

    // The closed triangle (0,0)-(1,0)-(1,1) of bars b1, b2, b3.
    SimpleShape* triangle(SimpleBar** bars) {
        auto* shape = new SimpleShape(0, 0, &doc, nullptr);
        bars[0] = bar(shape, 0, 0, 1, 0, "b1");
        bars[1] = bar(shape, 1, 0, 1, 1, "b2");
        bars[2] = bar(shape, 1, 1, 0, 0, "b3");
        for (int i = 0; i < 3; ++i) shape->addBar(bars[i], false);
        shape->close();
        return shape;
    }

    // Drags the point through the solver to (x, y) in small steps.
    void dragTo(SymbolPoint* p, double x, double y) {
        cs_virtInterface2d* s = doc.solver();
        ASSERT_NE(s->initChg(p, 2), 0);
        const double x0 = p->x(), y0 = p->y();
        for (int i = 1; i <= 10; ++i) {
            CSTO2_simplePoint target(x0 + (x - x0) * i / 10, y0 + (y - y0) * i / 10);
            s->chgPoint(p, &target);
        }
        s->stopChg(p);
    }

    static void expectAt(const SymbolPoint* p, double x, double y, const char* what) {
        ASSERT_NE(p, nullptr) << what;
        EXPECT_NEAR(p->x(), x, kTol) << what;
        EXPECT_NEAR(p->y(), y, kTol) << what;
    }

    RecordingDrawAssistant da;   // outlives the elements, which give their labels back
    SymbolManager doc;
};

// ---- chain, joins, close ----

TEST_F(ShapeTest, WithoutLinksTheShapeIsItsReferencePosition) {
    auto* shape = new SimpleShape(2, 3, &doc, nullptr);
    double x = 0, y = 0;
    shape->currentEnd(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(shape->headEndPoint(), nullptr);
    EXPECT_EQ(shape->headStartPoint(), nullptr);
    shape->close();   // nothing to join
    std::vector<double> xy = {9, 9};
    EXPECT_EQ(shape->contourPolygon(xy), 0);
    EXPECT_TRUE(xy.empty());
    EXPECT_EQ(shape->setClosedFlag(5), 1);
}

TEST_F(ShapeTest, ChainsPiecesNewestFirstAndHidesTheirHelpers) {
    auto* shape = new SimpleShape(0, 0, &doc, nullptr);
    SimpleBar* b1 = bar(shape, 0, 0, 1, 0, "b1");
    SymbolArc* a = sweepArc(shape, 1, 0, kPi / 2, 1, 1);
    shape->addBar(b1, false);
    shape->addArc(a, false);

    EXPECT_EQ(shape->linkCount(), 2);
    EXPECT_EQ(shape->headStartPoint(), a->startPoint());
    EXPECT_EQ(shape->headEndPoint(), a->endPoint());
    double x = 0, y = 0;
    shape->currentEnd(x, y);
    EXPECT_NEAR(x, 1, kTol);
    EXPECT_NEAR(y, 1, kTol);
    std::vector<double> xy;
    ASSERT_EQ(shape->contourPolygon(xy), 2);
    const std::vector<double> starts = {1, 0, 0, 0};   // newest first
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(xy[i], starts[i], kTol) << i;

    EXPECT_TRUE(b1->secondPoint()->isHidden());
    EXPECT_TRUE(b1->axis()->isHidden());
    EXPECT_FALSE(b1->firstPoint()->isHidden());
    EXPECT_TRUE(a->endPoint()->isHidden());
    EXPECT_TRUE(a->circle()->isHidden());
    EXPECT_FALSE(a->startPoint()->isHidden());

    // Toggling follows the newest link (the arc): its lines are hidden, so all are shown.
    shape->showHide(0);
    EXPECT_FALSE(b1->axis()->isHidden());
    EXPECT_FALSE(a->endLine()->isHidden());
    EXPECT_FALSE(a->circle()->isHidden());
    shape->showHide(0);
    EXPECT_TRUE(b1->axis()->isHidden());
    EXPECT_TRUE(a->startLine()->isHidden());

    shape->setFixed(1);
    EXPECT_EQ(b1->isFixed(), 1);
    EXPECT_EQ(a->isFixed(), 1);
}

// With the oldest start fixed, dragging the second vertex turns the closed triangle about the
// origin: every end stays on the next start, the last end on the first start.
TEST_F(ShapeTest, ClosedContourStaysJoinedWhileDragged) {
    SimpleBar* b[3];
    triangle(b);
    b[0]->firstPoint()->setFixed(1);
    dragTo(b[0]->secondPoint(), 0, 1);
    expectAt(b[0]->secondPoint(), 0, 1, "b1 end");
    expectAt(b[1]->firstPoint(), 0, 1, "b2 start");
    expectAt(b[1]->secondPoint(), -1, 1, "b2 end");
    expectAt(b[2]->firstPoint(), -1, 1, "b3 start");
    expectAt(b[2]->secondPoint(), 0, 0, "b3 end on the first start");
}

TEST_F(ShapeTest, ClosingASingleArcJoinsItsEndToItsStart) {
    auto* shape = new SimpleShape(1, 0, &doc, nullptr);
    SymbolArc* a = sweepArc(shape, 1, 0, kPi / 2, 0, 1);
    shape->addArc(a, false);
    shape->close();
    a->circle()->center()->setFixed(1);
    dragTo(a->startPoint(), 0, -1);
    expectAt(a->endPoint(), a->startPoint()->x(), a->startPoint()->y(), "end on start");
}

// ---- smooth joins ----

TEST_F(ShapeTest, SmoothBarKeepsTheCornerAngleThroughAFixedParameter) {
    auto* shape = new SimpleShape(0, 0, &doc, nullptr);
    SimpleBar* b1 = bar(shape, 0, 0, 1, 0, "b1");
    SimpleBar* b2 = bar(shape, 1, 0, 1, 1, "b2");
    shape->addBar(b1, false);
    shape->addBar(b2, true);

    auto* param = dynamic_cast<SymbolParam*>(doc.findElement("b2.axis_aglTo_b1.axis"));
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->parent(), b2);
    EXPECT_EQ(param->isFixed(), 1);
    EXPECT_NEAR(param->getValue(), -kPi / 2, kTol);   // b1's angle minus b2's

    b1->firstPoint()->setFixed(1);
    dragTo(b1->secondPoint(), 0, 1);   // b1 turned by 90 degrees: b2 turns with it
    expectAt(b2->firstPoint(), 0, 1, "b2 start");
    expectAt(b2->secondPoint(), -1, 1, "b2 end");
}

// A bar followed by a tangent arc, and that arc followed by a tangent arc: after a drag the bar's
// line still touches the first circle and the two circles still touch from outside.
TEST_F(ShapeTest, SmoothArcsStayTangent) {
    auto* shape = new SimpleShape(0, 0, &doc, nullptr);
    SimpleBar* b = bar(shape, 0, 0, 1, 0, "b");
    SymbolArc* a1 = sweepArc(shape, 1, 0, kPi / 2, 2, 1);     // centre (1, 1), radius 1
    SymbolArc* a2 = sweepArc(shape, 2, 1, -kPi / 2, 3, 2);    // centre (3, 1), radius 1
    shape->addBar(b, false);
    shape->addArc(a1, true);
    shape->addArc(a2, true);
    ASSERT_NE(shape->newestLink()->circleTangent, nullptr);
    ASSERT_NE(shape->newestLink()->next->lineTangent, nullptr);

    b->firstPoint()->setFixed(1);
    const double t = 0.3;
    dragTo(b->secondPoint(), std::cos(t), std::sin(t));
    EXPECT_NEAR(std::fabs(b->axis()->signedDistance(a1->x(), a1->y())), a1->radius(), kTol);
    EXPECT_NEAR(std::hypot(a2->x() - a1->x(), a2->y() - a1->y()), a1->radius() + a2->radius(),
                kTol);
    expectAt(a1->startPoint(), std::cos(t), std::sin(t), "arc start on the bar end");
}

// ---- picking ----

TEST_F(ShapeTest, HitsItsPiecesAndItsStart) {
    auto* shape = new SimpleShape(0, 0, &doc, nullptr);
    shape->addBar(bar(shape, 0, 0, 2, 0, "b"), false);
    shape->addArc(sweepArc(shape, 2, 0, kPi, 2, 2), false);   // centre (2, 1), the right half
    struct Case {
        double x, y;
        bool hit, atStart;
    };
    const Case cases[] = {
        {1, 0.1, true, false},   // on the bar
        {3, 1, true, false},     // on the arc
        {1, 1, false, false},    // on the arc's circle, beyond its sweep
        {0.1, 0.1, true, true},  // at the start
        {0.3, 0, true, false},   // on the bar, beyond the start's tolerance
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shape->hitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
        EXPECT_EQ(shape->isHit(c.x, c.y), c.atStart) << c.x << ", " << c.y;
    }
}

// ---- drawing ----

TEST_F(ShapeTest, DrawsPiecesNewestFirstAndMarksTheirPoints) {
    auto* shape = new SimpleShape(0, 0, &doc, nullptr);
    shape->addBar(bar(shape, 0, 0, 1, 0, "b"), false);
    shape->addArc(sweepArc(shape, 1, 0, kPi / 2, 2, 1), false);   // centre (1, 1)

    da.clearLog();
    shape->draw();
    const std::vector<std::string> plain = {"setFGColor(2)", "drawArc(1, 1, 1, 4.712389, 6.283185)",
                                            "drawLine(0, 0, 1, 0, 2)"};
    EXPECT_EQ(da.lines(), plain);

    shape->setMarked(1);
    da.clearLog();
    shape->draw();
    const std::vector<std::string> circles = {
        "drawCircle(1, 1, 0.1, 0, 0)", "drawCircle(1, 0, 0.1, 0, 0)",
        "drawCircle(2, 1, 0.1, 0, 0)", "drawCircle(0, 0, 0.1, 0, 0)",
        "drawCircle(1, 0, 0.1, 0, 0)"};
    EXPECT_EQ(da.linesOf("drawCircle"), circles);
    EXPECT_EQ(da.lines().front(), "setFGColor(4)");
}

// ---- written text ----

TEST_F(ShapeTest, WritesTheCommandsThatBuildItOldestFirst) {
    auto* shape = new SimpleShape(0, 0, &doc, nullptr);
    shape->addBar(bar(shape, 0, 0, 1, 0, "b1"), false);
    shape->addArc(sweepArc(shape, 1, 0, kPi / 2, 1, 1), false);
    shape->addBar(bar(shape, 1, 1, 0, 0, "b2"), false);
    shape->close();

    bool answer = false;
    const std::string text = writtenBy([&](FILE* f) { answer = shape->writeCommand(f); });
    EXPECT_TRUE(answer);
    // Each line names what it builds, so a reload does not take counter names.
    EXPECT_EQ(text, "DefineShape " + shape->ownName() +
                        " nopick\n"
                        "LineSegFrom_XY 0.000000 0.000000 b1\n"
                        "ArcFrom_XYA 1.000000 0.000000 90.000000 " +
                        shape->newestLink()->next->element->ownName() +
                        "\n"
                        "LineSegFrom_XY 1.000000 1.000000 b2\n"
                        "CloseShape\n");

    // In a whole save the pieces are not written on their own.
    const std::string save = writtenBy([&](FILE* f) { doc.writeModelText(f); });
    EXPECT_NE(save.find(text), std::string::npos) << save;
    EXPECT_EQ(save.find("Bar "), std::string::npos) << save;
    EXPECT_EQ(save.find("CN2_Arc"), std::string::npos) << save;
}

// A point tied to the contour is named by the link that starts there; the shape waits for it.
TEST_F(ShapeTest, NamesTiedPointsAndWaitsForThem) {
    auto* p = new SymbolPoint(0, 0, "P", nullptr, &doc, nullptr);
    auto* q = new SymbolPoint(1, 0, "Q", nullptr, &doc, nullptr);
    auto* shape = new SimpleShape(0, 0, &doc, nullptr);
    shape->joinPoint(p);   // before the first link: its start
    shape->addBar(bar(shape, 0, 0, 1, 0, "b1"), false);
    shape->joinPoint(q);   // at the newest end: the next link's start
    shape->addBar(bar(shape, 1, 0, 0, 0, "b2"), false);
    shape->close();

    bool answer = true;
    std::string text = writtenBy([&](FILE* f) { answer = shape->writeCommand(f); });
    EXPECT_FALSE(answer);
    EXPECT_EQ(text, "");

    p->setWritten(1);
    q->setWritten(1);
    text = writtenBy([&](FILE* f) { answer = shape->writeCommand(f); });
    EXPECT_TRUE(answer);
    EXPECT_EQ(text, "DefineShape " + shape->ownName() +
                        " nopick\nLineSegFrom_Pt P b1\nLineSegFrom_Pt Q b2\nCloseShape\n");
}

// The written sweep, given back to the arc builder with the written start and the next piece's
// start, builds the same arc: same centre and radius, turning the same way by the same angle.
TEST_F(ShapeTest, WrittenSweepBuildsTheSameArc) {
    const double sweepsDeg[] = {90, -90, 200, -270, 30};
    for (double sweepDeg : sweepsDeg) {
        SymbolManager owner;
        auto* shape = new SimpleShape(1, 2, &owner, nullptr);
        double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0;
        ASSERT_EQ(arcFromSweep(1, 2, sweepDeg * kRadPerDeg, 3, 1, cx, cy, r, a1, a2), 1);
        auto* arc = new SymbolArc(cx, cy, r, a1, a2, &owner, shape);
        shape->addArc(arc, false);
        shape->addBar(new SimpleBar(3, 1, 1, 2, "b", &owner, shape), false);
        shape->close();

        std::istringstream lines(writtenBy([&](FILE* f) { shape->writeCommand(f); }));
        std::string define, noPick, arcWord, barWord;
        double x1 = 0, y1 = 0, s = 0, x2 = 0, y2 = 0;
        std::string shapeName, arcName;
        lines >> define >> shapeName >> noPick >> arcWord >> x1 >> y1 >> s >> arcName >> barWord >> x2 >> y2;
        ASSERT_EQ(arcWord, "ArcFrom_XYA") << sweepDeg;
        ASSERT_EQ(barWord, "LineSegFrom_XY") << sweepDeg;
        EXPECT_NEAR(s, sweepDeg, kWrittenTol);

        double rcx = 0, rcy = 0, rr = 0, ra1 = 0, ra2 = 0;
        ASSERT_EQ(arcFromSweep(x1, y1, s * kRadPerDeg, x2, y2, rcx, rcy, rr, ra1, ra2), 1);
        EXPECT_NEAR(rcx, arc->x(), kWrittenTol) << sweepDeg;
        EXPECT_NEAR(rcy, arc->y(), kWrittenTol) << sweepDeg;
        EXPECT_NEAR(rr, arc->radius(), kWrittenTol) << sweepDeg;
        EXPECT_NEAR(ra2 - ra1, arc->endAngle() - arc->startAngle(), kWrittenTol) << sweepDeg;
    }
}

// ---- deletion ----

// Whichever goes, a piece, a piece's end point or the shape, the whole contour goes, and the
// tied point is free again.
TEST_F(ShapeTest, DeletingAPieceOrTheShapeDeletesTheContour) {
    enum Victim { Shape, MiddleBar, BarEnd, CornerParam };
    for (Victim victim : {Shape, MiddleBar, BarEnd, CornerParam}) {
        auto* p = new SymbolPoint(0, 0, "P", nullptr, &doc, nullptr);
        auto* shape = new SimpleShape(0, 0, &doc, nullptr);
        shape->joinPoint(p);
        SimpleBar* b1 = bar(shape, 0, 0, 1, 0, "b1");
        SimpleBar* b2 = bar(shape, 1, 0, 1, 1, "b2");
        SymbolArc* a = sweepArc(shape, 1, 1, kPi / 2, 0, 0);
        shape->addBar(b1, false);
        shape->addBar(b2, true);
        shape->addArc(a, false);
        shape->close();
        const std::string arcName = a->ownName();

        switch (victim) {
        case Shape: doc.removeElement(shape); break;
        case MiddleBar: doc.removeElement(b2); break;
        case BarEnd: doc.removeElement(b2->secondPoint()); break;
        case CornerParam: doc.removeElement(doc.findElement("b2.axis_aglTo_b1.axis")); break;
        }
        if (victim == CornerParam) {
            // Only forgotten: the contour stays and still writes itself.
            EXPECT_TRUE(doc.isRegistered(shape));
            EXPECT_EQ(shape->linkCount(), 3);
            p->setWritten(1);
            bool wrote = false;
            writtenBy([&](FILE* f) { wrote = shape->writeCommand(f); });
            EXPECT_TRUE(wrote);
            doc.removeElement(shape);
        }
        EXPECT_FALSE(doc.isRegistered(shape)) << victim;
        for (const char* name : {"b1", "b2", "b1.pt1", "b2.axis_aglTo_b1.axis", arcName.c_str()})
            EXPECT_EQ(doc.findElement(name), nullptr) << victim << " " << name;
        dragTo(p, 2, 3);   // the tie went with the contour
        expectAt(p, 2, 3, "tied point free again");
        doc.removeElement(p);
    }
}

}  // namespace
