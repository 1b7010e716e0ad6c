// tests/commands/ShapeCommandTest.cpp
//
// The outline commands run through a real commander on a real drawing: shapes of segments and
// arcs built by simulated presses in the shape-picking mode, contours through points, rigid
// polygons on a parent, the codes of refused lines, and the text save of all three read back
// with "LoadFile": the same outlines, arcs turning the same way, and the same text once more.
#include "commands/InternalSymbolCommander.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/PureShape.h"
#include "elements/RigidShape.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleShape.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolPoint.h"
#include "support/Scratch.h"
#include "support/WrittenText.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
// Positions made from the command words through a few arithmetic steps.
constexpr double kTol = 1e-9;
// The text save writes six decimals.
constexpr double kWrittenPrecision = 2e-6;

// One drawing with its commander and a canvas, as the program has them.
struct Drawing {
    Drawing() : symbols(new SymbolManager), commander(new InternalSymbolCommander(symbols.get())) {
        assistant.setWorldWindow(-5, 25, -5, 25, 0);
        assistant.setPixelWindow(0, 799, 599, 0);
        symbols->setDrawAssistant(&assistant);
    }
    ~Drawing() {
        // The commander refers to the drawing it does not own; it goes first.
        commander.reset();
        symbols.reset();
    }

    bool run(const std::string& line) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool ok = commander->executeCommandLine(line.c_str());
        testing::internal::GetCapturedStdout();
        lastErrors = testing::internal::GetCapturedStderr();
        return ok;
    }
    // The code a failing line reports; -1 when the line succeeded.
    int failureCode(const std::string& line) {
        if (run(line)) return -1;
        const std::size_t at = lastErrors.rfind("Error ");
        return at == std::string::npos ? -2 : std::atoi(lastErrors.c_str() + at + 6);
    }
    template <class Element>
    std::vector<Element*> all() const {
        std::vector<Element*> found;
        for (PrElList::Node* n = symbols->elements().head(); n; n = n->next)
            if (auto* e = dynamic_cast<Element*>(n->element)) found.push_back(e);
        return found;
    }

    kelo::test::RecordingDrawAssistant assistant;
    std::unique_ptr<SymbolManager> symbols;
    std::unique_ptr<InternalSymbolCommander> commander;
    std::string lastErrors;
};

// The links of a shape, oldest first.
std::vector<SimpleShapeData*> linksOf(const SimpleShape* shape) {
    std::vector<SimpleShapeData*> out;
    for (SimpleShapeData* l = shape->newestLink(); l; l = l->next) out.insert(out.begin(), l);
    return out;
}

void expectAt(const SymbolPoint* p, double x, double y, double tol = kTol) {
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->x(), x, tol);
    EXPECT_NEAR(p->y(), y, tol);
}

class ShapeCommandTest : public ::testing::Test {
protected:
    void runAll(std::initializer_list<const char*> lines) {
        for (const char* line : lines) ASSERT_TRUE(d.run(line)) << line << ": " << d.lastErrors;
    }
    Drawing d;
};

// ---- shapes of segments and arcs ----

TEST_F(ShapeCommandTest, TwoSegmentsAndAQuarterArcMakeAClosedShape) {
    struct Step {
        const char* line;
        int typeAfter;
    };
    const Step steps[] = {
        {"DefineShape", 16}, {"LineSegFrom_XY 0 0", 4}, {"LineSegFrom_XY 1 0", 4},
        {"ArcFrom_XYA 1 1 90", 8},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(d.run(s.line)) << s.line << ": " << d.lastErrors;
        EXPECT_EQ(d.symbols->mode(), 2) << s.line;
        EXPECT_EQ(d.symbols->creationType(), s.typeAfter) << s.line;
    }
    EXPECT_DOUBLE_EQ(d.symbols->arcSweep(), kPi / 2);
    ASSERT_NE(d.symbols->openSimpleShape(), nullptr);
    ASSERT_TRUE(d.run("CloseShape")) << d.lastErrors;
    EXPECT_EQ(d.symbols->openSimpleShape(), nullptr);

    const std::vector<SimpleShape*> shapes = d.all<SimpleShape>();
    ASSERT_EQ(shapes.size(), 1u);
    const std::vector<SimpleShapeData*> links = linksOf(shapes[0]);
    ASSERT_EQ(links.size(), 3u);
    ASSERT_NE(links[0]->bar(), nullptr);
    expectAt(links[0]->bar()->firstPoint(), 0, 0);
    expectAt(links[0]->bar()->secondPoint(), 1, 0);
    ASSERT_NE(links[1]->bar(), nullptr);
    expectAt(links[1]->bar()->firstPoint(), 1, 0);
    expectAt(links[1]->bar()->secondPoint(), 1, 1);
    // A quarter turn counter-clockwise from (1, 1) back to (0, 0) runs around (1, 0).
    SymbolArc* arc = links[2]->arc();
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->x(), 1, kTol);
    EXPECT_NEAR(arc->y(), 0, kTol);
    EXPECT_NEAR(arc->radius(), 1, kTol);
    EXPECT_NEAR(arc->endAngle() - arc->startAngle(), kPi / 2, kTol);
    expectAt(arc->startPoint(), 1, 1);
    expectAt(arc->endPoint(), 0, 0);
    EXPECT_NE(links[0]->joint, nullptr);   // closed: the arc's end is joined to the start
}

TEST_F(ShapeCommandTest, DefineShapeIsRefusedOnlyWhileAShapeExists) {
    EXPECT_EQ(d.failureCode("DefineShape"), -1);
    EXPECT_EQ(d.failureCode("DefineShape"), -1);   // no shape before the first press
    EXPECT_EQ(d.failureCode("LineSegFrom_XY 0 0"), -1);
    EXPECT_EQ(d.failureCode("DefineShape"), 110);
    EXPECT_EQ(d.failureCode("LineSegFrom_XY 2 0"), -1);
    EXPECT_EQ(d.failureCode("LineSegFrom_XY 2 2"), -1);
    EXPECT_EQ(d.failureCode("CloseShape"), -1);
    EXPECT_EQ(d.failureCode("DefineShape"), -1);
}

TEST_F(ShapeCommandTest, CloseShapeWithoutShapeFailsAndEnablesPicking) {
    d.symbols->setPickingDisabled(true);
    EXPECT_EQ(d.failureCode("CloseShape"), 111);
    EXPECT_FALSE(d.symbols->pickingDisabled());
}

// "nopick" switches picking off from the first press on, whatever stands there; CloseShape, or
// leaving the shape unfinished for another mode, switches it on again. Only "nopick" is taken as
// the second word.
TEST_F(ShapeCommandTest, ShapeWithoutPickingJoinsNothingItPressesOn) {
    runAll({"Swj J 1 0", "Swj K 0 0", "DefineShape s nopick"});
    EXPECT_TRUE(d.symbols->pickingDisabled());
    runAll({"LineSegFrom_XY 0 0", "LineSegFrom_XY 1 0", "LineSegFrom_XY 1 1", "CloseShape"});
    EXPECT_FALSE(d.symbols->pickingDisabled());
    for (const char* joint : {"J", "K"}) EXPECT_EQ(d.symbols->findPoint(joint)->connectionCount(), 0) << joint;
    ASSERT_EQ(d.all<SimpleShape>().size(), 1u);
    EXPECT_EQ(linksOf(d.all<SimpleShape>()[0]).size(), 3u);

    runAll({"DefineShape t nopick", "LineSegFrom_XY 5 5"});
    d.symbols->setMode(3);   // as the window does when the mark tool is chosen
    EXPECT_FALSE(d.symbols->pickingDisabled());
    EXPECT_EQ(d.failureCode("DefineShape u then"), 5);
}

TEST_F(ShapeCommandTest, ArcSweepKeepsItsSign) {
    const struct {
        const char* line;
        int type;
        double sweep;
    } cases[] = {
        {"ArcFrom_XYA 1 1 -90", 8, -1.5707963267948966},
        {"ArcFrom_XYA 2 1 30", 8, 30 * kPi / 180},
        {"ArcFrom_XYA 3 1", 6, 30 * kPi / 180},   // no angle: the tangent arc, sweep kept
    };
    ASSERT_TRUE(d.run("DefineShape"));
    for (const auto& c : cases) {
        ASSERT_TRUE(d.run(c.line)) << c.line;
        EXPECT_EQ(d.symbols->creationType(), c.type) << c.line;
        EXPECT_DOUBLE_EQ(d.symbols->arcSweep(), c.sweep) << c.line;
    }
}

// A clockwise quarter from (1, 1) to (0, 0) runs around (0, 1), the mirror of the
// counter-clockwise one around (1, 0).
TEST_F(ShapeCommandTest, NegativeSweepTurnsClockwise) {
    runAll({"DefineShape", "LineSegFrom_XY 0 0", "LineSegFrom_XY 1 0", "ArcFrom_XYA 1 1 -90",
            "CloseShape"});
    const std::vector<SimpleShape*> shapes = d.all<SimpleShape>();
    ASSERT_EQ(shapes.size(), 1u);
    SymbolArc* arc = shapes[0]->newestLink()->arc();
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->x(), 0, kTol);
    EXPECT_NEAR(arc->y(), 1, kTol);
    EXPECT_NEAR(arc->endAngle() - arc->startAngle(), -kPi / 2, kTol);
}

TEST_F(ShapeCommandTest, SegmentFromAPointTiesThePointAndStopsPicking) {
    runAll({"Point2 P 0 0", "DefineShape", "LineSegFrom_Pt P"});
    EXPECT_TRUE(d.symbols->pickingDisabled());
    EXPECT_EQ(d.symbols->creationType(), 4);
    runAll({"LineSegFrom_XY 2 0", "LineSegFrom_XY 2 2", "CloseShape"});
    EXPECT_FALSE(d.symbols->pickingDisabled());
    EXPECT_EQ(d.symbols->openSimpleShape(), nullptr);

    const std::vector<SimpleShape*> shapes = d.all<SimpleShape>();
    ASSERT_EQ(shapes.size(), 1u);
    const std::vector<SimpleShapeData*> links = linksOf(shapes[0]);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0]->tiePoint, d.symbols->findPoint("P"));
    expectAt(links[2]->bar()->secondPoint(), 0, 0);
}

// ---- contours and rigid shapes ----

TEST_F(ShapeCommandTest, ContourThroughThreePoints) {
    runAll({"Point2 A 0 0", "Point2 B 2 0", "Point2 C 1 2", "DefineContour c1",
            "ContourCornerFrom_Pt A", "ContourCornerFrom_Pt B 0.5 2", "ContourCornerFrom_Pt C 0.25",
            "CloseContour"});
    EXPECT_EQ(d.symbols->openPureShape(), nullptr);
    auto* contour = dynamic_cast<PureShape*>(d.symbols->findElement("c1"));
    ASSERT_NE(contour, nullptr);
    EXPECT_TRUE(contour->isClosed());
    std::vector<PureShapeData> corners;
    contour->corners(corners);
    ASSERT_EQ(corners.size(), 3u);
    const struct {
        const char* point;
        double radius, style;
        bool given;
    } expected[] = {{"A", 0, 0, false}, {"B", 0.5, 2, true}, {"C", 0.25, 0, true}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(corners[i].point, d.symbols->findPoint(expected[i].point)) << i;
        EXPECT_EQ(corners[i].radius, expected[i].radius) << i;
        EXPECT_EQ(corners[i].style, expected[i].style) << i;
        EXPECT_EQ(corners[i].given != 0, expected[i].given) << i;
    }
    // Without a name the contour takes the automatic one.
    runAll({"DefineContour"});
    ASSERT_NE(d.symbols->openPureShape(), nullptr);
    EXPECT_EQ(std::string(d.symbols->openPureShape()->ownName()).rfind("shape", 0), 0u);
}

TEST_F(ShapeCommandTest, RigidShapeOnABar) {
    runAll({"Swj j1 0 0", "Swj j2 4 0", "Bar b1 j1 j2", "DefineRigidShape r1 b1",
            "AddVertexToRigidShape 0 0", "AddVertexToRigidShape 4 0",
            "AddVertexToRigidShape 2 1", "CloseRigidShape"});
    auto* rigid = dynamic_cast<RigidShape*>(d.symbols->findElement("r1"));
    ASSERT_NE(rigid, nullptr);
    EXPECT_EQ(rigid->parent(), d.symbols->findElement("b1"));
    ASSERT_EQ(rigid->vertices().size(), 3u);
    EXPECT_EQ(rigid->vertices()[2].x, 2.0);
    EXPECT_EQ(rigid->vertices()[2].y, 1.0);
    // Closed: a further vertex has no polygon to go to; closing again is harmless.
    EXPECT_EQ(d.failureCode("AddVertexToRigidShape 1 1"), 151);
    EXPECT_EQ(d.failureCode("CloseRigidShape"), -1);
    EXPECT_EQ(rigid->vertices().size(), 3u);
}

// ---- refused lines ----

struct RefusalCase {
    const char* line;
    int code;
};
const RefusalCase kRefusals[] = {
    {"LineSegFrom_XY a 0", 104},
    {"LineSegFrom_XY 0 b", 105},
    {"LineSegFrom_XY 1", 4},
    {"ArcFrom_XYA x 0 90", 104},
    {"ArcFrom_XYA 0 0 ninety", 109},
    {"ArcFrom_XYA 0 0 90 a1 smooth 1", 5},
    {"LineSegFrom_Pt nope", 106},
    {"DefineShape now then", 5},
    {"CloseShape 1", 4},
    {"CloseShape x 1", 104},
    {"CloseShape 1 1", 111},
    {"ContourCornerFrom_Pt nope", 106},
    {"ContourCornerFrom_Pt A wide", 120},
    {"ContourCornerFrom_Pt A 1 round", 115},
    {"ContourCornerFrom_Pt A", 151},   // no contour open
    {"CloseContour", 151},
    {"DefineContour c1 c2", 5},
    {"DefineRigidShape r1 nope", 161},
    {"DefineRigidShape r1", 4},
    {"AddVertexToRigidShape a 1", 104},
    {"AddVertexToRigidShape 1 b", 105},
    {"AddVertexToRigidShape 1 1", 151},   // no rigid shape open
};

class ShapeCommandRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ShapeCommandRefusalTest, FailsWithItsCodeAndLeavesTheDrawing) {
    Drawing d;
    ASSERT_TRUE(d.run("Point2 A 0 0"));
    const std::size_t before = d.symbols->elements().count();
    EXPECT_EQ(d.failureCode(GetParam().line), GetParam().code) << d.lastErrors;
    EXPECT_EQ(d.symbols->elements().count(), before);
    EXPECT_EQ(d.symbols->openSimpleShape(), nullptr);
    EXPECT_EQ(d.symbols->openPureShape(), nullptr);
    EXPECT_EQ(d.symbols->openRigidShape(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, ShapeCommandRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return "line_" + std::to_string(info.index); });

// ---- the text save read back ----

// A shape tied to a point at its start, with bars, a tangent arc, a counter-clockwise and a
// clockwise sweep arc; a closed contour with a rounded corner; a rigid polygon on a bar.
const char* const kOutlineScript[] = {
    "Swj j1 0 0", "Swj j2 4 0", "Bar b1 j1 j2", "DefineRigidShape r1 b1",
    "AddVertexToRigidShape 0 0", "AddVertexToRigidShape 4 0", "AddVertexToRigidShape 2 1",
    "CloseRigidShape",
    "Point2 A 10 0", "Point2 B 12 0", "Point2 C 11 2", "DefineContour c1",
    "ContourCornerFrom_Pt A", "ContourCornerFrom_Pt B 0.5 1", "ContourCornerFrom_Pt C",
    "CloseContour",
    "Point2 P 20 0", "DefineShape", "LineSegFrom_Pt P", "LineSegFrom_XY 22 0", "ArcFrom_XYA 22 2",
    "ArcFrom_XYA 20 3 90", "ArcFrom_XYA 20 1 -90", "CloseShape",
};

// Each link of a shape: its kind, start, end and, for an arc, centre, radius and sweep.
struct LinkGeometry {
    bool arc;
    double x1, y1, x2, y2, cx, cy, r, sweep;
};

std::vector<LinkGeometry> geometryOf(const SimpleShape* shape) {
    std::vector<LinkGeometry> out;
    for (SimpleShapeData* link : linksOf(shape)) {
        LinkGeometry g{};
        g.arc = link->arc() != nullptr;
        g.x1 = link->startPoint()->x();
        g.y1 = link->startPoint()->y();
        g.x2 = link->endPoint()->x();
        g.y2 = link->endPoint()->y();
        if (SymbolArc* a = link->arc()) {
            g.cx = a->x();
            g.cy = a->y();
            g.r = a->radius();
            g.sweep = a->endAngle() - a->startAngle();
        }
        out.push_back(g);
    }
    return out;
}

std::string save(SymbolManager& symbols) {
    return kelo::test::writtenBy([&](FILE* f) { symbols.writeModelText(f); });
}

TEST(ShapeRoundTripTest, OutlinesReadBackAsTheSameOutlines) {
    Drawing original;
    for (const char* line : kOutlineScript)
        ASSERT_TRUE(original.run(line)) << line << ": " << original.lastErrors;
    const std::string first = save(*original.symbols);

    const std::string path = kelo::test::scratchDir() + "/outlines.txt";
    kelo::test::writeFile(path, first);
    Drawing reloaded;
    ASSERT_TRUE(reloaded.run("LoadFile " + path)) << reloaded.lastErrors << "\n" << first;
    EXPECT_EQ(save(*reloaded.symbols), first);

    // The shape: the same pieces in the same order, each arc turning the same way.
    const std::vector<SimpleShape*> before = original.all<SimpleShape>();
    const std::vector<SimpleShape*> after = reloaded.all<SimpleShape>();
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    const std::vector<LinkGeometry> g0 = geometryOf(before[0]);
    const std::vector<LinkGeometry> g1 = geometryOf(after[0]);
    ASSERT_EQ(g0.size(), 5u);
    ASSERT_EQ(g1.size(), g0.size());
    const bool arcs[] = {false, false, true, true, true};
    for (std::size_t i = 0; i < g0.size(); ++i) {
        SCOPED_TRACE("link " + std::to_string(i));
        EXPECT_EQ(g0[i].arc, arcs[i]);
        EXPECT_EQ(g1[i].arc, g0[i].arc);
        EXPECT_NEAR(g1[i].x1, g0[i].x1, kWrittenPrecision);
        EXPECT_NEAR(g1[i].y1, g0[i].y1, kWrittenPrecision);
        EXPECT_NEAR(g1[i].x2, g0[i].x2, kWrittenPrecision);
        EXPECT_NEAR(g1[i].y2, g0[i].y2, kWrittenPrecision);
        EXPECT_NEAR(g1[i].cx, g0[i].cx, kWrittenPrecision);
        EXPECT_NEAR(g1[i].cy, g0[i].cy, kWrittenPrecision);
        EXPECT_NEAR(g1[i].r, g0[i].r, kWrittenPrecision);
        EXPECT_NEAR(g1[i].sweep, g0[i].sweep, kWrittenPrecision);
    }
    // The sweep arcs as written: a quarter turn each way.
    EXPECT_NEAR(g0[3].sweep, kPi / 2, kTol);
    EXPECT_NEAR(g0[4].sweep, -kPi / 2, kTol);
    expectAt(after[0]->newestLink()->endPoint(), 20, 0, kWrittenPrecision);
    EXPECT_NE(linksOf(after[0])[0]->joint, nullptr);   // closed again
    EXPECT_EQ(linksOf(after[0])[0]->tiePoint, reloaded.symbols->findPoint("P"));

    // The contour: the same points, the rounded corner's numbers, closed.
    auto* contour = dynamic_cast<PureShape*>(reloaded.symbols->findElement("c1"));
    ASSERT_NE(contour, nullptr);
    EXPECT_TRUE(contour->isClosed());
    std::vector<PureShapeData> corners;
    contour->corners(corners);
    ASSERT_EQ(corners.size(), 3u);
    const char* const names[] = {"A", "B", "C"};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(corners[i].point, reloaded.symbols->findPoint(names[i])) << i;
    EXPECT_TRUE(corners[1].given);
    EXPECT_EQ(corners[1].radius, 0.5);
    EXPECT_EQ(corners[1].style, 1.0);

    // The rigid polygon on its bar.
    auto* rigid = dynamic_cast<RigidShape*>(reloaded.symbols->findElement("r1"));
    ASSERT_NE(rigid, nullptr);
    EXPECT_EQ(rigid->parent(), reloaded.symbols->findElement("b1"));
    ASSERT_EQ(rigid->vertices().size(), 3u);
    const double vertices[][2] = {{0, 0}, {4, 0}, {2, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(rigid->vertices()[i].x, vertices[i][0], kWrittenPrecision) << i;
        EXPECT_NEAR(rigid->vertices()[i].y, vertices[i][1], kWrittenPrecision) << i;
    }
}

}  // namespace
