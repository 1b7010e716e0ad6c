// tests/elements/DimensionConstraintTest.cpp
#include "elements/SymbolCnsDimensions.h"

#include "drawing/RecordingDrawAssistant.h"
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
#include <ostream>
#include <string>
#include <vector>

namespace {

using kelo::test::RecordingDrawAssistant;

constexpr double kPi = 3.14159265358979323846;
// The solver converges far below this; a few solves of round-off stay below it too.
constexpr double kSolved = 1e-9;

// The drawing every case works on: P (0, 0) fixed and Q (3, 4), so |PQ| = 5 and the slope is
// atan2(4, 3); the lines l1: y = 1 (fixed), l2: y = 3 and l3 through the origin at 60 degrees,
// so l1 and l2 are 2 apart and l3 meets l1 at 60 degrees in (1/sqrt 3, 1).
struct Scene {
    explicit Scene(SymbolManager& doc)
        : p(new SymbolPoint(0, 0, "P", nullptr, &doc, nullptr)),
          q(new SymbolPoint(3, 4, "Q", nullptr, &doc, nullptr)),
          l1(new SymbolLine(-1, 0, "l1", &doc, nullptr)),
          l2(new SymbolLine(-3, 0, "l2", &doc, nullptr)),
          l3(new SymbolLine(0, kPi / 3, "l3", &doc, nullptr)) {
        p->setFixed(1);
        l1->setFixed(1);
    }
    void markWritten() {
        for (PrincipleElement* e : std::vector<PrincipleElement*>{p, q, l1, l2, l3})
            e->setWritten(1);
    }
    SymbolPoint* p;
    SymbolPoint* q;
    SymbolLine* l1;
    SymbolLine* l2;
    SymbolLine* l3;
};

struct KindCase {
    const char* name;
    const char* suffix;   // of the own parameter
    PrincipleElement* (*make)(Scene&, SymbolParam* given, const char* name, SymbolManager& doc);
    double (*measure)(const Scene&);
    double atConstruction;
    double driven;        // a value the given parameter is driven to
    const char* untiedLine;   // named k
    const char* tiedLine;     // named t, tied to g
    PrincipleElement* (*secondOperand)(Scene&);
    const char* drawn;        // the symbol's primitive, in the default colour 8
    int arrowHeads;
};

const KindCase kKinds[] = {
    {"distance", ".dist",
     [](Scene& s, SymbolParam* g, const char* n, SymbolManager& d) -> PrincipleElement* {
         return new SymbolCnsVtoV(s.p, s.q, g, n, &d, nullptr, nullptr);
     },
     [](const Scene& s) { return s.p->distanceTo(s.q); }, 5.0, 2.0, "VtoV k P Q\n",
     "VtoV t P Q g\n", [](Scene& s) -> PrincipleElement* { return s.q; },
     "drawLine(0, 0, 3, 4, 8)", 0},
    {"slope", ".slope",
     [](Scene& s, SymbolParam* g, const char* n, SymbolManager& d) -> PrincipleElement* {
         return new SymbolCnsVslV(s.p, s.q, g, n, &d, nullptr);
     },
     [](const Scene& s) { return s.p->angleTo(s.q); }, std::atan2(4.0, 3.0), 0.25,
     "VslV k P Q\n", "VslV t P Q g\n",
     [](Scene& s) -> PrincipleElement* { return s.q; }, "drawLine(0, 0, 3, 4, 8)", 1},
    {"line_distance", ".dist",
     [](Scene& s, SymbolParam* g, const char* n, SymbolManager& d) -> PrincipleElement* {
         return new SymbolCnsLtoL(s.l1, s.l2, g, n, &d, nullptr, 0);
     },
     [](const Scene& s) { return s.l1->distanceToLine(s.l2); }, 2.0, 4.0,
     "LtoL k l1 l2\n", "LtoL t l1 l2 g\n",
     [](Scene& s) -> PrincipleElement* { return s.l2; }, "drawLine(0, 1, 0, 3, 8)", 2},
    {"angle", ".agl",
     [](Scene& s, SymbolParam* g, const char* n, SymbolManager& d) -> PrincipleElement* {
         return new SymbolCnsLagL(s.l1, s.l3, g, n, &d, nullptr);
     },
     [](const Scene& s) { return s.l1->angleToLine(s.l3); }, kPi / 3, kPi / 4, "LagL k l1 l3\n",
     "LagL t l1 l3 g\n", [](Scene& s) -> PrincipleElement* { return s.l3; },
     "drawCircle(0.57735, 1, 0.01, 8, 0)", 0},
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

std::string written(PrincipleElement* e, bool* answer) {
    return kelo::test::writtenBy([e, answer](FILE* f) { *answer = e->writeCommand(f); });
}

// A 1000 x 1000 pixel window on [-10, 10]^2: 50 pixels per unit, so the pick tolerance is the
// point radius (0.01) + 5 / 50 = 0.11.
struct WindowedDrawing : RecordingDrawAssistant {
    WindowedDrawing() {
        setPixelWindow(0, 1000, 0, 1000);
        setWorldWindow(-10, 10, -10, 10, 0);
    }
};

class DimensionKindTest : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override { doc.setDrawAssistant(&da); }
    WindowedDrawing da;   // outlives the elements, which give their labels back
    SymbolManager doc;
    Scene scene{doc};
};

}  // namespace

TEST_P(DimensionKindTest, UntiedDimensionIsHeldFixedAtItsValue) {
    const KindCase& c = GetParam();
    PrincipleElement* k = c.make(scene, nullptr, "k", doc);
    SymbolParam* own = doc.findParam((std::string("k") + c.suffix).c_str());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->parent(), k);
    EXPECT_NEAR(own->getValue(), c.atConstruction, kSolved);
    EXPECT_EQ(own->isFixed(), 1);
    EXPECT_NE(k->cnObject(), nullptr);
    EXPECT_EQ(k->color(false), 8);
}

TEST_P(DimensionKindTest, TiedDimensionFollowsTheGivenParameter) {
    const KindCase& c = GetParam();
    auto* g = new SymbolParam(c.atConstruction, "g", &doc, nullptr);
    PrincipleElement* k = c.make(scene, g, "k", doc);
    SymbolParam* own = doc.findParam((std::string("k") + c.suffix).c_str());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->isFixed(), 0);

    g->setValue(c.driven, 2);

    EXPECT_NEAR(g->getValue(), c.driven, kSolved);
    EXPECT_NEAR(own->getValue(), c.driven, kSolved);
    EXPECT_NEAR(c.measure(scene), c.driven, kSolved);

    // Deleting g leaves the constraint, its dimension fixed where g had driven it.
    doc.removeElement(g);
    ASSERT_EQ(doc.findElement("k"), k);
    EXPECT_EQ(k->isValid(), 1);
    EXPECT_EQ(own->isFixed(), 1);
    EXPECT_NEAR(own->getValue(), c.driven, kSolved);
    doc.makeConsistent(nullptr);
    EXPECT_NEAR(c.measure(scene), c.driven, kSolved);
}

TEST_P(DimensionKindTest, WritesAfterOperandsAndGivenParameter) {
    const KindCase& c = GetParam();
    PrincipleElement* untied = c.make(scene, nullptr, "k", doc);
    auto* g = new SymbolParam(1, "g", &doc, nullptr);
    PrincipleElement* tied = c.make(scene, g, "t", doc);
    bool answer = true;

    EXPECT_EQ(written(untied, &answer), "");
    EXPECT_FALSE(answer);
    scene.markWritten();
    EXPECT_EQ(written(untied, &answer), c.untiedLine);
    EXPECT_TRUE(answer);

    EXPECT_EQ(written(tied, &answer), "");
    EXPECT_FALSE(answer);
    g->setWritten(1);
    EXPECT_EQ(written(tied, &answer), c.tiedLine);
    EXPECT_TRUE(answer);
}

// The own parameter is a sub-element written only with the constraint: the whole save must
// still write the constraint, after its operands.
TEST_P(DimensionKindTest, WholeSaveWritesTheConstraint) {
    const KindCase& c = GetParam();
    c.make(scene, nullptr, "k", doc);
    const std::string text = kelo::test::writtenBy([this](FILE* f) { doc.writeModelText(f); });
    const std::size_t line = text.find(c.untiedLine);
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_LT(text.find("l3"), line);
    EXPECT_LT(text.find("Point2 Q"), line);
}

TEST_P(DimensionKindTest, DeletingTheOwnParameterOrAnOperandDeletesTheConstraint) {
    const KindCase& c = GetParam();
    const std::string ownName = std::string("k") + c.suffix;
    c.make(scene, nullptr, "k", doc);
    doc.removeElement(doc.findParam(ownName.c_str()));
    EXPECT_EQ(doc.findElement("k"), nullptr);

    c.make(scene, nullptr, "k", doc);
    doc.removeElement(c.secondOperand(scene));
    EXPECT_EQ(doc.findElement("k"), nullptr);
    EXPECT_EQ(doc.findElement(ownName.c_str()), nullptr);
}

TEST_P(DimensionKindTest, DrawsItsSymbolInMagentaOrGreenWhenMarked) {
    const KindCase& c = GetParam();
    PrincipleElement* k = c.make(scene, nullptr, "k", doc);
    da.clearLog();
    k->draw();
    EXPECT_EQ(da.linesOf("setFGColor"), std::vector<std::string>{"setFGColor(8)"});
    const std::string primitive = std::string(c.drawn).substr(0, std::string(c.drawn).find('('));
    EXPECT_EQ(da.linesOf(primitive), std::vector<std::string>{c.drawn});
    EXPECT_EQ(da.linesOf("drawPolygon").size(), static_cast<std::size_t>(c.arrowHeads));

    k->setMarkedRaw(5);
    EXPECT_EQ(k->marked(), 1);
    da.clearLog();
    k->draw();
    EXPECT_EQ(da.linesOf("setFGColor"), std::vector<std::string>{"setFGColor(4)"});
}

INSTANTIATE_TEST_SUITE_P(Table, DimensionKindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

class DimensionConstraintTest : public ::testing::Test {
protected:
    void SetUp() override { doc.setDrawAssistant(&da); }
    WindowedDrawing da;
    SymbolManager doc;
    Scene scene{doc};
};

}  // namespace

// A relation word goes behind the Modifier prefix, which the distance command reads back.
TEST_F(DimensionConstraintTest, DistanceLineCarriesItsRelation) {
    auto* g = new SymbolParam(1, "g", &doc, nullptr);
    auto* atMost = new SymbolCnsVtoV(scene.p, scene.q, nullptr, "k", &doc, nullptr, "<=");
    auto* tied = new SymbolCnsVtoV(scene.p, scene.q, g, "t", &doc, nullptr, ">=");
    auto* unknown = new SymbolCnsVtoV(scene.p, scene.q, nullptr, "u", &doc, nullptr, "=>");
    scene.markWritten();
    g->setWritten(1);
    bool answer = false;
    EXPECT_EQ(written(atMost, &answer), "Modifier <= VtoV k P Q\n");
    EXPECT_EQ(written(tied, &answer), "Modifier >= VtoV t P Q g\n");
    EXPECT_EQ(written(unknown, &answer), "VtoV u P Q\n");
    EXPECT_EQ(unknown->relation(), "");
}

// P is fixed: dragging Q away leaves it 5 from P until the constraint is deleted.
TEST_F(DimensionConstraintTest, UntiedDistanceHoldsWhileAPointIsDragged) {
    auto* k = new SymbolCnsVtoV(scene.p, scene.q, nullptr, "k", &doc, nullptr, nullptr);
    cs_virtInterface2d* s = doc.solver();
    auto dragQ = [&](double x, double y) {
        CSTO2_simplePoint target(x, y);
        ASSERT_NE(s->initChg(static_cast<CSTO2_point*>(scene.q), 1), 0);
        s->chgPoint(scene.q, &target);
        s->stopChg(static_cast<CSTO2_point*>(scene.q));
    };
    dragQ(10, 0);
    EXPECT_NEAR(scene.p->distanceTo(scene.q), 5.0, kSolved);

    doc.removeElement(k);
    EXPECT_EQ(doc.findParam("k.dist"), nullptr);
    dragQ(10, 0);
    EXPECT_NEAR(scene.q->x(), 10.0, kSolved);
    EXPECT_NEAR(scene.q->y(), 0.0, kSolved);
}

TEST_F(DimensionConstraintTest, DistanceIsPickedAlongItsSegmentOnly) {
    auto* k = new SymbolCnsVtoV(scene.p, scene.q, nullptr, "k", &doc, nullptr, nullptr);
    // Along PQ the unit vector is (0.6, 0.8), across it (-0.8, 0.6); the tolerance is 0.11.
    struct { double x, y; bool hit; } picks[] = {
        {1.5, 2.0, true},                          // the midpoint
        {1.5 - 0.8 * 0.1, 2.0 + 0.6 * 0.1, true},  // 0.1 beside the segment
        {1.5 - 0.8 * 0.2, 2.0 + 0.6 * 0.2, false}, // 0.2 beside it
        {3.0 + 0.6 * 0.05, 4.0 + 0.8 * 0.05, true},// just past Q
        {-0.6 * 0.2, -0.8 * 0.2, false},           // 0.2 before P, on the line through PQ
    };
    for (const auto& p : picks) EXPECT_EQ(k->hitTest(p.x, p.y), p.hit) << p.x << ", " << p.y;

    auto* angle = new SymbolCnsLagL(scene.l1, scene.l3, nullptr, "a2", &doc, nullptr);
    EXPECT_TRUE(angle->hitTest(1.0 / std::sqrt(3.0) + 0.1, 1.0));
    EXPECT_FALSE(angle->hitTest(1.0 / std::sqrt(3.0) + 0.2, 1.0));
}

TEST_F(DimensionConstraintTest, DistanceShowsItsNameAndIsBoldWhenNamedA) {
    auto* k = new SymbolCnsVtoV(scene.p, scene.q, nullptr, "k", &doc, nullptr, nullptr);
    auto* a = new SymbolCnsVtoV(scene.p, scene.q, nullptr, "a", &doc, nullptr, nullptr);
    k->setVisibility(0, true);
    da.clearLog();
    k->draw();
    EXPECT_EQ(da.linesOf("drawText"), std::vector<std::string>{"drawText(1.5, 2) \"k\" 1"});
    EXPECT_DOUBLE_EQ(da.getLineWidth(), k->lineWidth());
    a->draw();
    EXPECT_DOUBLE_EQ(da.getLineWidth(), 5.0 * a->lineWidth());
}

TEST_F(DimensionConstraintTest, AutomaticNamesCountPerClass) {
    SymbolCnsVtoV::nextNumber = SymbolCnsVslV::nextNumber = 1;
    SymbolCnsLtoL::nextNumber = SymbolCnsLagL::nextNumber = 1;
    EXPECT_EQ((new SymbolCnsVtoV(scene.p, scene.q, nullptr, &doc, nullptr, nullptr))->ownName(), "vtov1");
    EXPECT_EQ((new SymbolCnsVslV(scene.p, scene.q, nullptr, &doc, nullptr))->ownName(), "vslv1");
    EXPECT_EQ((new SymbolCnsLtoL(scene.l1, scene.l2, nullptr, &doc, nullptr, 0))->ownName(), "ltol1");
    EXPECT_EQ((new SymbolCnsLagL(scene.l1, scene.l3, nullptr, &doc, nullptr))->ownName(), "LagL1");
    EXPECT_EQ((new SymbolCnsLagL(scene.l1, scene.l3, nullptr, &doc, nullptr))->ownName(), "LagL2");
    EXPECT_NE(doc.findParam("LagL1.agl"), nullptr);
    EXPECT_NE(doc.findParam("vtov1.dist"), nullptr);
}

// Without an owner there is no solver: the dimension is measured and fixed, nothing is tied.
TEST(DimensionWithoutOwnerTest, HoldsItsDimensionWithoutSolver) {
    SymbolPoint p(0, 0, "P", nullptr, nullptr, nullptr), q(3, 4, "Q", nullptr, nullptr, nullptr);
    SymbolParam g(2, "g", nullptr, nullptr);
    SymbolCnsVtoV k(&p, &q, &g, "k", nullptr, nullptr, "<=");
    EXPECT_EQ(k.cnObject(), nullptr);
    EXPECT_EQ(k.tieHandle(), nullptr);
    EXPECT_NEAR(k.dimension()->getValue(), 5.0, kSolved);
    EXPECT_EQ(k.dimension()->isFixed(), 0);
    EXPECT_EQ(k.relation(), "<=");
}

// The solver holds the signed distance of the second line from the first; a line on the right
// of the first must keep its side when the constraint is made and the drawing is solved.
TEST_F(DimensionConstraintTest, LineDistanceKeepsTheSideOfTheSecondLine) {
    auto* below = new SymbolLine(2, 0, "below", &doc, nullptr);   // y = -2, 3 right of l1
    auto* k = new SymbolCnsLtoL(scene.l1, below, nullptr, "k", &doc, nullptr, 0);
    EXPECT_NEAR(k->dimension()->getValue(), -3.0, kSolved);
    below->directionParam()->setValue(0.0, 2);
    doc.solver()->makeConsistent(nullptr);
    EXPECT_NEAR(below->getDistance(), 2.0, kSolved);
    EXPECT_NEAR(below->getAngle(), 0.0, kSolved);
}
