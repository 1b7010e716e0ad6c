// tests/elements/GeometricConstraintTest.cpp
//
// The geometric constraint symbols and the half-space hint: where they sit, what they draw and
// pick, the lines they write, that the solver keeps each relation when an operand is moved,
// and that a symbol and its description go when an operand goes.
#include "elements/SymbolCnsGeometric.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolPoint.h"
#include "planar/CSConfigInfo.h"
#include "planar/netDescr.h"
#include "symbols/SymbolManager.h"
#include "support/WrittenText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using kelo::test::RecordingDrawAssistant;
using kelo::test::fmtCall;

// Positions computed from the operands: a few products and one square root.
constexpr double kExact = 1e-12;
constexpr double kPi = 3.14159265358979323846;
// Solved positions: the solver converges far below this, round-off of a few solves stays below.
constexpr double kSolved = 1e-9;

std::string written(PrincipleElement* e, bool* answer = nullptr) {
    return kelo::test::writtenBy([e, answer](FILE* f) {
        const bool ok = e->writeCommand(f);
        if (answer) *answer = ok;
    });
}

// A 1000 x 1000 pixel window on [-10, 10]^2: 50 pixels per unit, so the pick tolerance is the
// visible radius (0.01) + 5 / 50 = 0.11.
class GeometricConstraintTest : public ::testing::Test {
protected:
    void SetUp() override {
        da.setPixelWindow(0, 1000, 0, 1000);
        da.setWorldWindow(-10, 10, -10, 10, 0);
        doc.setDrawAssistant(&da);
    }
    SymbolPoint* point(const char* name, double x, double y) {
        return new SymbolPoint(x, y, name, nullptr, &doc, nullptr);
    }
    // The line through (x, y) at angle a.
    SymbolLine* line(const char* name, double x, double y, double a) {
        return new SymbolLine(x * std::sin(a) - y * std::cos(a), a, name, &doc, nullptr);
    }
    SymbolCircle* circle(const char* name, double x, double y, double r) {
        return new SymbolCircle(x, y, r, name, &doc, nullptr);
    }
    // Operands for a symbol of every class: points p (1, 1), q (2, 1), r (2, 3); lines l (y = 0)
    // and m (y = 1); unit circles c at the origin and d at (3, 0).
    struct Operands {
        SymbolPoint *p, *q, *r;
        SymbolLine *l, *m;
        SymbolCircle *c, *d;
    };
    Operands operandsOfEveryKind() {
        return {point("p", 1, 1), point("q", 2, 1), point("r", 2, 3), line("l", 0, 0, 0),
                line("m", 0, 1, 0), circle("c", 0, 0, 1), circle("d", 3, 0, 1)};
    }

    RecordingDrawAssistant da;   // outlives the elements, which give their labels back
    SymbolManager doc;
};

}  // namespace

// ---- position, drawing, picking ---------------------------------------------------------------

TEST_F(GeometricConstraintTest, EachSymbolSitsWhereItsRelationIsSeen) {
    SymbolPoint* p = point("p", 1, 1);
    SymbolLine* xAxis = line("xAxis", 0, 0, 0);
    auto* vonl = new SymbolCnsVonL(p, xAxis, &doc, nullptr);
    EXPECT_NEAR(vonl->x(), 1, kExact);
    EXPECT_NEAR(vonl->y(), 0, kExact);

    SymbolCircle* big = circle("big", 0, 0, 2);
    auto* inside = new SymbolCnsVonC(p, big, &doc, nullptr);
    EXPECT_EQ(inside->x(), 1) << "an inside point is its own position";
    EXPECT_EQ(inside->y(), 1);
    auto* outside = new SymbolCnsVonC(point("far", 0, 5), big, &doc, nullptr);
    EXPECT_NEAR(outside->x(), 0, kExact);
    EXPECT_NEAR(outside->y(), 2, kExact);

    // The line y = x - 2 and a centre (0, 2): foot (2, 0).
    auto* ltgc = new SymbolCnsLtgC(line("diag", 2, 0, std::atan(1.0)), circle("c", 0, 2, 1), &doc,
                                   nullptr);
    EXPECT_NEAR(ltgc->x(), 2, kExact);
    EXPECT_NEAR(ltgc->y(), 0, kExact);

    // The smaller circle's centre projected on the larger one, whichever is first.
    SymbolCircle* small = circle("small", 5, 0, 1);
    auto* ctgc = new SymbolCnsCtgC(small, big, &doc, nullptr);
    double tx = 0, ty = 0;
    ctgc->tangentPoint(tx, ty);
    EXPECT_NEAR(tx, 2, kExact);
    EXPECT_NEAR(ty, 0, kExact);
    EXPECT_NEAR(ctgc->x(), 2, kExact);
    auto* reversed = new SymbolCnsCtgC(big, small, &doc, nullptr);
    EXPECT_NEAR(reversed->x(), 2, kExact);
    // Equal radii: circle 1's centre goes onto circle 2.
    auto* equal = new SymbolCnsCtgC(circle("e1", 0, 3, 1), circle("e2", 0, 6, 1), &doc, nullptr);
    EXPECT_NEAR(equal->y(), 5, kExact);

    auto* veqv = new SymbolCnsVeqV(p, point("q", 3, -1), &doc, nullptr);
    EXPECT_EQ(veqv->x(), 2);
    EXPECT_EQ(veqv->y(), 0);
    // Reference points of y = 4 and x = -2: (0, 4) and (-2, 0).
    auto* leql = new SymbolCnsLeqL(line("h", 0, 4, 0), line("v", -2, 0, 2 * std::atan(1.0)), &doc,
                                   nullptr);
    EXPECT_NEAR(leql->x(), -1, kExact);
    EXPECT_NEAR(leql->y(), 2, kExact);
    auto* xhs = new SymbolHintXHS(point("a", 0, 0), point("b", 3, 0), point("c", 0, 6), 1, &doc,
                                  nullptr);
    EXPECT_EQ(xhs->x(), 1);
    EXPECT_EQ(xhs->y(), 2);
    for (PrincipleElement* e : std::vector<PrincipleElement*>{vonl, ltgc, veqv, xhs}) {
        EXPECT_EQ(e->size(), 0) << e->name();
        EXPECT_EQ(e->angle(), 0) << e->name();
        EXPECT_NE(e->cnObject(), nullptr) << e->name();
    }
}

TEST_F(GeometricConstraintTest, MarkersAreMagentaCirclesAndTurnGreenWhenMarked) {
    auto* vonl = new SymbolCnsVonL(point("p", 1, 1), line("l", 0, 0, 0), &doc, nullptr);
    const double r = da.getVisRadius();
    da.clearLog();
    vonl->draw();
    EXPECT_EQ(da.lines(), std::vector<std::string>{fmtCall("drawCircle", {1, 0, r, 8, 0})});
    vonl->setMarked(1);
    da.clearLog();
    vonl->draw();
    EXPECT_EQ(da.lines(), std::vector<std::string>{fmtCall("drawCircle", {1, 0, r, 4, 0})});
}

TEST_F(GeometricConstraintTest, CoincidenceAndHintDrawSpokesToTheirOperands) {
    auto* veqv = new SymbolCnsVeqV(point("p", 1, 1), point("q", 3, -1), &doc, nullptr);
    auto* hint = new SymbolHintXHS(point("a", 0, 0), point("b", 3, 0), point("c", 0, 6), 0, &doc,
                                   nullptr);
    const double r = da.getVisRadius();
    da.clearLog();
    veqv->draw();
    EXPECT_EQ(da.lines(), (std::vector<std::string>{
                              fmtCall("drawCircle", {2, 0, r, 8, 0}), "setFGColor(8)",
                              fmtCall("drawLine", {2, 0, 1, 1, 8}),
                              fmtCall("drawLine", {2, 0, 3, -1, 8})}));
    da.clearLog();
    hint->draw();
    EXPECT_EQ(da.lines(), (std::vector<std::string>{
                              fmtCall("drawCircle", {1, 2, r, 5, 0}), "setFGColor(5)",
                              fmtCall("drawLine", {1, 2, 0, 0, 5}),
                              fmtCall("drawLine", {1, 2, 3, 0, 5}),
                              fmtCall("drawLine", {1, 2, 0, 6, 5})}));
}

TEST_F(GeometricConstraintTest, HitTestReachesThePickToleranceAroundThePosition) {
    auto* vonl = new SymbolCnsVonL(point("p", 1, 1), line("l", 0, 0, 0), &doc, nullptr);
    ASSERT_NEAR(vonl->pickTolerance(), 0.11, kExact);
    EXPECT_TRUE(vonl->hitTest(1.1, 0));
    EXPECT_TRUE(vonl->hitTest(1, -0.1));
    EXPECT_FALSE(vonl->hitTest(1.12, 0));
    EXPECT_FALSE(vonl->hitTest(1, 1)) << "the symbol is at the foot, not at the point";
}

// ---- the solver keeps each relation -----------------------------------------------------------

namespace {

// What a case built: the symbol, the operand point to move and where to, where the solver must
// leave it (the nearest place where the relation holds; NaN: no closed form), and the relation's
// deviation, 0 when it holds.
struct Moved {
    PrincipleElement* symbol;
    SymbolPoint* point;
    double tx, ty;
    double ex, ey;
    std::function<double()> deviation;
};
struct SolveCase {
    const char* name;
    std::function<Moved(SymbolManager&)> build;
};

constexpr double kNoClosedForm = std::numeric_limits<double>::quiet_NaN();

// A unit circle drawn tangent to the fixed x axis on one side (1 above, -1 below), its centre
// pulled to (3, 4 side): the nearest centre still tangent on that side is (3, side).
Moved circleBeside(SymbolManager& doc, double side) {
    auto* l = new SymbolLine(0.0, 0.0, "l", &doc, nullptr);
    l->setFixed(1);
    auto* c = new SymbolCircle(0, side, 1, "c", &doc, nullptr);
    auto* s = new SymbolCnsLtgC(l, c, &doc, nullptr);
    return Moved{s, c->center(), 3, 4 * side, 3, side,
                 [c, l, side] { return l->signedDistance(c->x(), c->y()) - side; }};
}

// A unit circle at (2, 0) touching the fixed circle of radius r1 at the origin (from outside
// for r1 = 1, from inside for r1 = 3), its centre pulled to (0, pullY): either way the centre
// must stay 2 from the origin, so the nearest place is (0, 2).
Moved touchingCircles(SymbolManager& doc, double r1, double pullY) {
    auto* c1 = new SymbolCircle(0, 0, r1, "c1", &doc, nullptr);
    c1->setFixed(1);
    auto* c2 = new SymbolCircle(2, 0, 1, "c2", &doc, nullptr);
    auto* s = new SymbolCnsCtgC(c1, c2, &doc, nullptr);
    return Moved{s, c2->center(), 0, pullY, 0, 2,
                 [c2] { return std::hypot(c2->x(), c2->y()) - 2; }};
}

// Fixed operands stay put, so the solver has to move the free one onto the relation.
const SolveCase kSolveCases[] = {
    {"point_on_line",
     [](SymbolManager& doc) {
         auto* l = new SymbolLine(0.0, 0.0, "l", &doc, nullptr);   // y = 0
         l->setFixed(1);
         auto* p = new SymbolPoint(1, 0, "p", nullptr, &doc, nullptr);
         auto* s = new SymbolCnsVonL(p, l, &doc, nullptr);
         return Moved{s, p, 4, 3, 4, 0, [p] { return p->y(); }};
     }},
    {"point_on_circle",
     [](SymbolManager& doc) {
         auto* c = new SymbolCircle(0, 0, 2, "c", &doc, nullptr);
         c->setFixed(1);
         auto* p = new SymbolPoint(2, 0, "p", nullptr, &doc, nullptr);
         auto* s = new SymbolCnsVonC(p, c, &doc, nullptr);
         const double k = 2 / std::sqrt(17.0);
         return Moved{s, p, 1, 4, k, 4 * k, [p] { return std::hypot(p->x(), p->y()) - 2; }};
     }},
    // The side is the one the circle was drawn on: a wrong side would put it below the line.
    {"circle_above_line_stays_above", [](SymbolManager& doc) { return circleBeside(doc, 1); }},
    {"circle_below_line_stays_below", [](SymbolManager& doc) { return circleBeside(doc, -1); }},
    {"circles_touching_outside", [](SymbolManager& doc) { return touchingCircles(doc, 1, 5); }},
    {"circles_touching_inside", [](SymbolManager& doc) { return touchingCircles(doc, 3, 1); }},
    {"coincident_points",
     [](SymbolManager& doc) {
         auto* p = new SymbolPoint(1, 1, "p", nullptr, &doc, nullptr);
         auto* q = new SymbolPoint(1, 1, "q", nullptr, &doc, nullptr);
         auto* s = new SymbolCnsVeqV(p, q, &doc, nullptr);
         return Moved{s, p, 4, 5, 4, 5, [p, q] {
             return std::hypot(p->x() - q->x(), p->y() - q->y()); }};
     }},
    // A point held on line 1 moves it; line 2 must follow, same direction and distance.
    {"identical_lines",
     [](SymbolManager& doc) {
         auto* l1 = new SymbolLine(1.0, 0.5, "l1", &doc, nullptr);
         auto* l2 = new SymbolLine(1.0, 0.5, "l2", &doc, nullptr);
         auto* s = new SymbolCnsLeqL(l1, l2, &doc, nullptr);
         auto* p = new SymbolPoint(l1->x(), l1->y(), "p", nullptr, &doc, nullptr);
         new SymbolCnsVonL(p, l1, &doc, nullptr);
         return Moved{s, p, 3, 4, kNoClosedForm, kNoClosedForm, [l1, l2, p] {
                          return std::fabs(l1->getDistance() - l2->getDistance()) +
                                 std::fabs(std::remainder(l1->angle() - l2->angle(), 2 * kPi)) +
                                 std::fabs(l1->signedDistance(p->x(), p->y()));
                      }};
     }},
};

class GeometricConstraintSolveTest : public ::testing::TestWithParam<SolveCase> {};

}  // namespace

TEST_P(GeometricConstraintSolveTest, RelationHoldsAfterAnOperandIsMoved) {
    SymbolManager doc;
    const Moved m = GetParam().build(doc);
    ASSERT_NEAR(m.deviation(), 0, kSolved) << "the case starts with the relation holding";
    const double x0 = m.point->x(), y0 = m.point->y();
    m.point->setX(m.tx, 0);
    m.point->setY(m.ty, 0);
    ASSERT_NE(doc.makeConsistent(nullptr), 0);
    EXPECT_NEAR(m.deviation(), 0, kSolved);
    // The solver's own check of the description it was given (side and sense included).
    ASSERT_NE(m.symbol->cnObject(), nullptr);
    EXPECT_TRUE(m.symbol->cnObject()->holds());
    if (std::isnan(m.ex)) {
        EXPECT_GT(std::hypot(m.point->x() - x0, m.point->y() - y0), 1) << "the operand moved";
    } else {
        EXPECT_NEAR(m.point->x(), m.ex, kSolved);
        EXPECT_NEAR(m.point->y(), m.ey, kSolved);
    }
}
INSTANTIATE_TEST_SUITE_P(Table, GeometricConstraintSolveTest, ::testing::ValuesIn(kSolveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- text save --------------------------------------------------------------------------------

// A symbol is written only after its operands, so that the reading command finds them by name.
TEST_F(GeometricConstraintTest, WritesItsLineOnceEveryOperandIsWritten) {
    const auto [p, q, r, l, m, c, d] = operandsOfEveryKind();
    struct Case {
        PrincipleElement* symbol;
        std::vector<PrincipleElement*> operands;
        const char* line;
    };
    const Case cases[] = {
        {new SymbolCnsVonL(p, l, "s1", &doc, nullptr), {p, l}, "VonL s1 p l\n"},
        {new SymbolCnsVonC(p, c, "s2", &doc, nullptr), {p, c}, "VonC s2 p c\n"},
        {new SymbolCnsLtgC(l, c, "s3", &doc, nullptr), {l, c}, "LtgC s3 l c\n"},
        {new SymbolCnsCtgC(c, d, "s4", &doc, nullptr), {c, d}, "CtgC s4 c d\n"},
        {new SymbolCnsVeqV(p, q, "s5", &doc, nullptr), {p, q}, "VeqV s5 p q\n"},
        {new SymbolCnsLeqL(l, m, "s6", &doc, nullptr), {l, m}, "LeqL s6 l m\n"},
        {new SymbolHintXHS(p, q, r, 1, "s7", &doc, nullptr), {p, q, r}, "XHS s7 R p q r\n"},
        {new SymbolHintXHS(r, q, p, 0, "s8", &doc, nullptr), {r, q, p}, "XHS s8 L r q p\n"},
    };
    for (const Case& k : cases) {
        bool answer = true;
        for (PrincipleElement* missing : k.operands) {
            for (PrincipleElement* o : k.operands) o->setWritten(o != missing);
            EXPECT_EQ(written(k.symbol, &answer), "") << k.symbol->name();
            EXPECT_FALSE(answer) << k.symbol->name() << " waits for " << missing->name();
        }
        for (PrincipleElement* o : k.operands) o->setWritten(1);
        EXPECT_EQ(written(k.symbol, &answer), k.line);
        EXPECT_TRUE(answer) << k.symbol->name();
    }

    // Inside a joint the symbol is part of its parent's line.
    auto* part = new SymbolCnsVeqV(p, q, "part", &doc, r);
    bool answer = true;
    r->setWritten(0);
    EXPECT_EQ(written(part, &answer), "");
    EXPECT_FALSE(answer);
    r->setWritten(1);
    EXPECT_EQ(written(part, &answer), "");
    EXPECT_TRUE(answer);
}

// The side is taken from the drawing: a circle drawn on the left of the line is kept there.
TEST_F(GeometricConstraintTest, LineTangentWithTheCircleOnTheLeftPassesSideOne) {
    auto* tangent = new SymbolCnsLtgC(line("l", 0, 0, 0), circle("c", 2, 3, 1), &doc, nullptr);
    EXPECT_EQ(tangent->side(), 1);
    ASSERT_NE(tangent->cnObject(), nullptr);
    EXPECT_EQ(kelo::test::writtenBy([tangent](FILE* f) { tangent->cnObject()->printTo(f); }),
              "ltgc(l, c, cIsLft)\n");
    auto* below = new SymbolCnsLtgC(doc.findLine("l"), circle("d", 2, -3, 1), &doc, nullptr);
    EXPECT_EQ(below->side(), 0);
}

TEST_F(GeometricConstraintTest, HintSideChoosesTheTrueOrTheFalseTag) {
    auto* right = new SymbolHintXHS(point("a", 0, 0), point("b", 1, 0), point("c", 0, 1), 1, &doc,
                                    nullptr);
    auto* left = new SymbolHintXHS(right->pointA(), right->pointB(), right->pointC(), 0, &doc,
                                   nullptr);
    ASSERT_NE(right->configuration(), nullptr);
    ASSERT_NE(left->configuration(), nullptr);
    EXPECT_EQ(right->configuration()->letter(), 'T');
    EXPECT_EQ(left->configuration()->letter(), 'F');
    EXPECT_NE(right->cnObject(), nullptr);
    auto* again = new SymbolHintXHS(right->pointA(), right->pointB(), right->pointC(), 1, &doc,
                                    nullptr);
    EXPECT_EQ(again->configuration(), right->configuration()) << "one tag for the whole process";
    // a, b, c turn counter-clockwise: what the true tag asks for and the false one forbids.
    EXPECT_TRUE(right->cnObject()->holds());
    EXPECT_FALSE(left->cnObject()->holds());
    EXPECT_EQ(right->colorOr(0), 5);
}

TEST_F(GeometricConstraintTest, AutomaticNamesCountPerClass) {
    const auto [p, q, r, l, m, c, d] = operandsOfEveryKind();
    SymbolCnsVonL::nextNumber = SymbolCnsVonC::nextNumber = SymbolCnsLtgC::nextNumber = 1;
    SymbolCnsCtgC::nextNumber = SymbolCnsVeqV::nextNumber = SymbolCnsLeqL::nextNumber = 1;
    SymbolHintXHS::nextNumber = 1;
    new SymbolCnsVonL(p, l, &doc, nullptr);
    const std::vector<std::pair<PrincipleElement*, const char*>> made = {
        {new SymbolCnsVonL(q, l, &doc, nullptr), "vonl2"},
        {new SymbolCnsVonC(p, c, &doc, nullptr), "vonc1"},
        {new SymbolCnsLtgC(l, c, &doc, nullptr), "ltgc1"},
        {new SymbolCnsCtgC(c, d, &doc, nullptr), "ctgc1"},
        {new SymbolCnsVeqV(p, q, &doc, nullptr), "veqv1"},
        {new SymbolCnsLeqL(l, m, &doc, nullptr), "leql1"},
        {new SymbolHintXHS(p, q, r, 0, &doc, nullptr), "xhs1"},
    };
    for (const auto& [symbol, name] : made) {
        EXPECT_EQ(symbol->ownName(), name);
        EXPECT_EQ(symbol->colorOr(0), symbol->ownName() == "xhs1" ? 5 : 8) << name;
    }
}

// ---- deletion ---------------------------------------------------------------------------------

namespace {

// Each class with its operands; the symbol must go with whichever operand goes.
struct DeleteCase {
    const char* name;
    std::function<std::vector<PrincipleElement*>(SymbolManager&)> build;   // symbol, operands
};
const DeleteCase kDeleteCases[] = {
    {"VonL", [](SymbolManager& doc) -> std::vector<PrincipleElement*> {
         auto* p = new SymbolPoint(1, 1, "p", nullptr, &doc, nullptr);
         auto* l = new SymbolLine(0.0, 0.0, "l", &doc, nullptr);
         return {new SymbolCnsVonL(p, l, "s", &doc, nullptr), p, l};
     }},
    {"VonC", [](SymbolManager& doc) -> std::vector<PrincipleElement*> {
         auto* p = new SymbolPoint(1, 1, "p", nullptr, &doc, nullptr);
         auto* c = new SymbolCircle(0, 0, 2, "c", &doc, nullptr);
         return {new SymbolCnsVonC(p, c, "s", &doc, nullptr), p, c};
     }},
    {"LtgC", [](SymbolManager& doc) -> std::vector<PrincipleElement*> {
         auto* l = new SymbolLine(0.0, 0.0, "l", &doc, nullptr);
         auto* c = new SymbolCircle(0, 1, 1, "c", &doc, nullptr);
         return {new SymbolCnsLtgC(l, c, "s", &doc, nullptr), l, c};
     }},
    {"CtgC", [](SymbolManager& doc) -> std::vector<PrincipleElement*> {
         auto* c = new SymbolCircle(0, 0, 1, "c", &doc, nullptr);
         auto* d = new SymbolCircle(2, 0, 1, "d", &doc, nullptr);
         return {new SymbolCnsCtgC(c, d, "s", &doc, nullptr), c, d};
     }},
    {"VeqV", [](SymbolManager& doc) -> std::vector<PrincipleElement*> {
         auto* p = new SymbolPoint(1, 1, "p", nullptr, &doc, nullptr);
         auto* q = new SymbolPoint(1, 1, "q", nullptr, &doc, nullptr);
         return {new SymbolCnsVeqV(p, q, "s", &doc, nullptr), p, q};
     }},
    {"LeqL", [](SymbolManager& doc) -> std::vector<PrincipleElement*> {
         auto* l = new SymbolLine(1.0, 0.5, "l", &doc, nullptr);
         auto* m = new SymbolLine(1.0, 0.5, "m", &doc, nullptr);
         return {new SymbolCnsLeqL(l, m, "s", &doc, nullptr), l, m};
     }},
    {"XHS", [](SymbolManager& doc) -> std::vector<PrincipleElement*> {
         auto* a = new SymbolPoint(0, 0, "a", nullptr, &doc, nullptr);
         auto* b = new SymbolPoint(1, 0, "b", nullptr, &doc, nullptr);
         auto* c = new SymbolPoint(0, 1, "c", nullptr, &doc, nullptr);
         return {new SymbolHintXHS(a, b, c, 1, "s", &doc, nullptr), a, b, c};
     }},
};

class GeometricConstraintDeleteTest : public ::testing::TestWithParam<DeleteCase> {};

}  // namespace

TEST_P(GeometricConstraintDeleteTest, GoesWithEachOfItsOperands) {
    for (size_t gone = 1;; ++gone) {
        SymbolManager doc;
        const std::vector<PrincipleElement*> made = GetParam().build(doc);
        if (gone >= made.size()) break;
        const std::string goneName = made[gone]->ownName();
        doc.removeElement(made[gone]);
        EXPECT_EQ(doc.findElement("s"), nullptr) << "deleting " << goneName;
        for (size_t i = 1; i < made.size(); ++i) {
            if (i == gone) continue;
            EXPECT_TRUE(doc.isRegistered(made[i])) << "deleting " << goneName;
        }
        // The solver still works on what is left (the sanitizer build checks the handles).
        EXPECT_NE(doc.makeConsistent(nullptr), 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Table, GeometricConstraintDeleteTest, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometricConstraintTest, ADeletedSymbolNoLongerHoldsItsOperands) {
    SymbolPoint* p = point("p", 1, 1);
    SymbolPoint* q = point("q", 1, 1);
    doc.removeElement(new SymbolCnsVeqV(p, q, &doc, nullptr));
    p->setX(4, 0);
    p->setY(5, 0);
    doc.makeConsistent(nullptr);
    EXPECT_EQ(q->x(), 1);
    EXPECT_EQ(q->y(), 1);
}

// The point sits on a fixed line and on a fixed circle; when the circle goes, only the line
// still holds it: moved to (4, 3), it drops onto the line at (4, 0), not back to the circle.
TEST_F(GeometricConstraintTest, DeletingAnOperandLeavesTheOtherConstraintsActing) {
    SymbolLine* l = line("l", 0, 0, 0);
    l->setFixed(1);
    SymbolCircle* c = circle("c", 0, 0, 2);
    c->setFixed(1);
    SymbolPoint* p = point("p", 2, 0);
    new SymbolCnsVonL(p, l, "onLine", &doc, nullptr);
    new SymbolCnsVonC(p, c, "onCircle", &doc, nullptr);
    doc.removeElement(c);
    EXPECT_EQ(doc.findElement("onCircle"), nullptr);
    ASSERT_NE(doc.findElement("onLine"), nullptr);
    p->setX(4, 0);
    p->setY(3, 0);
    ASSERT_NE(doc.makeConsistent(nullptr), 0);
    EXPECT_NEAR(p->x(), 4, kSolved);
    EXPECT_NEAR(p->y(), 0, kSolved);
}

// ---- without an owner -------------------------------------------------------------------------

TEST(GeometricConstraintWithoutOwner, HasNoDescriptionButPositionsAndALine) {
    SymbolPoint p(1, 1, "p", nullptr, nullptr, nullptr);
    SymbolPoint q(3, 1, "q", nullptr, nullptr, nullptr);
    SymbolPoint r(2, 4, "r", nullptr, nullptr, nullptr);
    SymbolLine l(0.0, 0.0, "l", nullptr, nullptr);
    SymbolCnsVonL vonl(&p, &l, "s", nullptr, nullptr);
    SymbolHintXHS hint(&p, &q, &r, 0, "h", nullptr, nullptr);
    EXPECT_EQ(vonl.cnObject(), nullptr);
    EXPECT_EQ(hint.cnObject(), nullptr);
    EXPECT_NEAR(vonl.x(), 1, kExact);
    EXPECT_NEAR(vonl.y(), 0, kExact);
    EXPECT_EQ(hint.x(), 2);
    EXPECT_EQ(hint.y(), 2);
    vonl.draw();   // no drawing layer: nothing to draw on
    for (PrincipleElement* e : std::vector<PrincipleElement*>{&p, &q, &r, &l}) e->setWritten(1);
    EXPECT_EQ(written(&hint), "XHS h L p q r\n");
}
