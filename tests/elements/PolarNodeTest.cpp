// tests/elements/PolarNodeTest.cpp
#include "elements/ObjNode.h"
#include "elements/PtInLocPolar.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolParam.h"
#include "elements/Wheel.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"
#include "support/WrittenText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using kelo::test::RecordingDrawAssistant;
using kelo::test::writtenBy;

constexpr double kPi = 3.14159265358979323846;
// Solved positions: the solver converges far below this.
constexpr double kSolved = 1e-9;

// The lines of a whole text save that start with the word.
std::vector<std::string> savedLines(SymbolManager& doc, const std::string& word) {
    std::istringstream text(writtenBy([&](FILE* f) { doc.writeModelText(f); }));
    std::vector<std::string> out;
    for (std::string line; std::getline(text, line);)
        if (line.compare(0, word.size() + 1, word + " ") == 0) out.push_back(line);
    return out;
}

class PolarNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        da.setPixelWindow(0, 1000, 0, 1000);
        da.setWorldWindow(-10, 10, -10, 10, 0);   // 50 pixels per world unit
        doc.setDrawAssistant(&da);
    }

    // Drags the point through the solver to (x, y) in small steps.
    void dragTo(SymbolPoint* p, double x, double y) {
        cs_virtInterface2d* s = doc.solver();
        ASSERT_TRUE(s->initChg(p, 2));
        const double x0 = p->x(), y0 = p->y();
        for (int i = 1; i <= 10; ++i) {
            CSTO2_simplePoint target(x0 + (x - x0) * i / 10, y0 + (y - y0) * i / 10);
            s->chgPoint(p, &target);
        }
        s->stopChg(p);
    }

    RecordingDrawAssistant da;   // outlives the elements, which give their labels back
    SymbolManager doc;
};

using PtInLocPolarTest = PolarNodeTest;
using ObjNodeTest = PolarNodeTest;
using ObjLinkTest = PolarNodeTest;

}  // namespace

// ---------------------------------------------------------------- PtInLocPolar

TEST_F(PtInLocPolarTest, IsBuiltAtDistanceAndAngleFromItsFrame) {
    auto* p = new SymbolPoint(1, 2, "P", nullptr, &doc, nullptr);
    auto* d = new SymbolParam(kPi / 6, "D", &doc, nullptr);
    auto* q = new PtInLocPolar(p, d, 2.0, kPi / 3, "Q", &doc, nullptr);

    // 30° + 60° = 90°: straight above P.
    EXPECT_NEAR(q->x(), 1.0, kSolved);
    EXPECT_NEAR(q->y(), 4.0, kSolved);
    EXPECT_NEAR(q->angle(), kPi / 2, kSolved);
    EXPECT_EQ(q->distanceParam(), doc.findParam("Q.dist"));
    EXPECT_EQ(q->localSlopeParam(), doc.findParam("Q.locSlp"));
    ASSERT_NE(doc.findParam("Q.glbSlp"), nullptr);
    EXPECT_EQ(q->distanceParam()->isFixed(), 1);
    EXPECT_EQ(q->localSlopeParam()->isFixed(), 1);
    EXPECT_EQ(doc.findParam("Q.glbSlp")->isFixed(), 0);

    auto* unnamed = new PtInLocPolar(p, d, 1.0, 0.0, &doc, nullptr);
    EXPECT_EQ(unnamed->ownName().rfind("PtLocP", 0), 0u) << unnamed->ownName();

    // Without an owner there is no solver: the point is built all the same.
    SymbolPoint pole(0, 0, "pole", nullptr, nullptr, nullptr);
    SymbolParam dir(0.0, "dir", nullptr, nullptr);
    PtInLocPolar loose(&pole, &dir, 3.0, kPi, "loose", nullptr, nullptr);
    EXPECT_NEAR(loose.x(), -3.0, kSolved);
}

TEST_F(PtInLocPolarTest, FollowsItsReferencePointAndDirectionThroughTheSolver) {
    auto* p = new SymbolPoint(1, 2, "P", nullptr, &doc, nullptr);
    auto* d = new SymbolParam(0.0, "D", &doc, nullptr);
    auto* q = new PtInLocPolar(p, d, 2.0, kPi / 2, "Q", &doc, nullptr);
    ASSERT_NEAR(q->y(), 4.0, kSolved);

    // Direction 90°: the local 90° points along -x.
    d->setValue(kPi / 2, 2);
    EXPECT_NEAR(q->x(), -1.0, kSolved);
    EXPECT_NEAR(q->y(), 2.0, kSolved);
    EXPECT_NEAR(q->angle(), kPi, kSolved);
    EXPECT_NEAR(p->x(), 1.0, kSolved);

    // The pole moves by (3, -1): the point moves with it, the angle stays.
    dragTo(p, 4, 1);
    EXPECT_NEAR(q->x(), 2.0, kSolved);
    EXPECT_NEAR(q->y(), 1.0, kSolved);
}

TEST_F(PtInLocPolarTest, TurnsWithAWheel) {
    auto* w = new Wheel(0, 0, 1.0, 0.0, "W", &doc, nullptr);
    w->rim()->center()->setFixed(1);
    auto* q = new PtInLocPolar(w->rim()->center(), w->referenceDirection(), 0.5, 0.0, "Q", &doc,
                               nullptr);

    w->referenceDirection()->setValue(kPi / 2, 2);
    EXPECT_NEAR(q->x(), 0.0, kSolved);
    EXPECT_NEAR(q->y(), 0.5, kSolved);
    w->referenceDirection()->setValue(kPi, 2);
    EXPECT_NEAR(q->x(), -0.5, kSolved);
    EXPECT_NEAR(q->y(), 0.0, kSolved);
}

// A point on a wheel keeps "PoW" (which rebuilds the wheel's frame); every other frame used to
// write nothing while reporting success, and is written "PiLP" now.
TEST_F(PtInLocPolarTest, WritesPoWOnAWheelAndPiLPForAnyOtherFrame) {
    auto* w = new Wheel(0, 0, 1.0, 0.0, "W", &doc, nullptr);
    auto* onWheel = new PtInLocPolar(w->rim()->center(), w->referenceDirection(), 0.5, 0.0, "Q",
                                     &doc, nullptr);
    auto* bar = new SimpleBar(0, 0, 2, 0, "B", &doc, nullptr);
    auto* onBar = new PtInLocPolar(bar->firstPoint(), doc.standardConstant(0), 1.0, kPi / 2, "R",
                                   &doc, nullptr);
    auto* p = new SymbolPoint(3, 0, "P", nullptr, &doc, nullptr);
    auto* d = new SymbolParam(0.0, "D", &doc, nullptr);
    auto* plain = new PtInLocPolar(p, d, 1.0, 0.0, "S", &doc, nullptr);
    // The wheel's centre with another direction is no wheel frame.
    auto* mixed = new PtInLocPolar(w->rim()->center(), d, 2.0, 0.0, "T", &doc, nullptr);

    // Each waits for the elements it names.
    for (PtInLocPolar* q : {onWheel, onBar, plain, mixed})
        EXPECT_FALSE(q->writeCommand(nullptr)) << q->ownName();

    for (PrincipleElement* e : {static_cast<PrincipleElement*>(w), static_cast<PrincipleElement*>(bar),
                                static_cast<PrincipleElement*>(p), static_cast<PrincipleElement*>(d),
                                static_cast<PrincipleElement*>(doc.standardConstant(0))})
        e->setWritten(1);
    const std::pair<PtInLocPolar*, std::string> cases[] = {
        {onWheel, "PoW Q 0.500000 0.000000 W \n"},
        {onBar, "PiLP R 0.000000 1.000000 B.pt1 const0\n"},
        {plain, "PiLP S 4.000000 0.000000 P D\n"},
        {mixed, "PiLP T 2.000000 0.000000 W.crcl.mp D\n"},
    };
    for (const auto& [q, line] : cases) {
        bool answer = false;
        EXPECT_EQ(writtenBy([&](FILE* f) { answer = q->writeCommand(f); }), line);
        EXPECT_TRUE(answer) << q->ownName();
    }

    // The whole save writes each after what it names.
    const std::vector<std::string> polar = savedLines(doc, "PiLP");
    EXPECT_EQ(polar.size(), 3u);
    EXPECT_EQ(savedLines(doc, "PoW").size(), 1u);
}

TEST_F(PtInLocPolarTest, GoesWithItsReferencePointOrDirectionAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        int deleted;   // 0 the reference point, 1 the direction parameter, 2 the polar point
    };
    for (const Case c : {Case{"reference", 0}, Case{"direction", 1}, Case{"itself", 2}}) {
        SCOPED_TRACE(c.name);
        auto* p = new SymbolPoint(0, 0, "P", nullptr, &doc, nullptr);
        auto* d = new SymbolParam(0.0, "D", &doc, nullptr);
        auto* q = new PtInLocPolar(p, d, 1.0, 0.0, "Q", &doc, nullptr);
        PrincipleElement* doomed[] = {p, d, q};
        doc.removeElement(doomed[c.deleted]);

        for (const char* name : {"Q", "Q.dist", "Q.locSlp", "Q.glbSlp"})
            EXPECT_EQ(doc.findElement(name), nullptr) << name;
        // What survives still solves without the polar point's constraints.
        if (c.deleted != 1) {
            d->setValue(1.0, 2);
            EXPECT_NEAR(d->getValue(), 1.0, kSolved);
        }
        if (c.deleted != 0) {
            dragTo(p, 2, 3);
            EXPECT_NEAR(p->x(), 2.0, kSolved);
        }
        doc.removeElement(doc.findElement("P"));
        doc.removeElement(doc.findElement("D"));
    }
}

// ---------------------------------------------------------------- ObjNode

// Nodes made as "CnsNode" makes them: each later node links to earlier ones. A link between two
// constraint nodes used to be written by both, naming a node not yet written on reload.
struct NodeSaveCase {
    const char* name;
    std::vector<std::pair<const char*, int>> nodes;   // name, kind, in creation order
    std::vector<std::pair<int, int>> links;           // (new node, listed node), in creation order
    std::vector<std::string> expected;                // the "CnsNode" and "ObjNode" lines
};

const NodeSaveCase kNodeSaveCases[] = {
    {"two_constraint_nodes", {{"a", 1}, {"b", 1}}, {{1, 0}},
     {"CnsNode a 0.000000 0.000000", "CnsNode b 1.000000 0.000000 a"}},
    // c's links in the order they were made, so a reload makes them in the same order.
    {"triangle", {{"a", 1}, {"b", 1}, {"c", 1}}, {{1, 0}, {2, 0}, {2, 1}},
     {"CnsNode a 0.000000 0.000000", "CnsNode b 1.000000 0.000000 a",
      "CnsNode c 2.000000 0.000000 a b"}},
    // A link made from the earlier node: still written once, by the later one.
    {"link_from_earlier", {{"a", 1}, {"b", 1}}, {{0, 1}},
     {"CnsNode a 0.000000 0.000000", "CnsNode b 1.000000 0.000000 a"}},
    // A plain node later in the drawing is awaited: it waits for nothing and only the constraint
    // node can name the link.
    {"plain_node_later", {{"a", 1}, {"p", 0}}, {{0, 1}},
     {"ObjNode p 1.000000 0.000000", "CnsNode a 0.000000 0.000000 p"}},
};

void PrintTo(const NodeSaveCase& c, std::ostream* os) { *os << c.name; }

class ObjNodeSaveTest : public ::testing::TestWithParam<NodeSaveCase> {};

TEST_P(ObjNodeSaveTest, WritesEachLinkOnceWithTheLaterNode) {
    const NodeSaveCase& c = GetParam();
    SymbolManager doc;
    std::vector<ObjNode*> nodes;
    for (const auto& [name, kind] : c.nodes) {
        nodes.push_back(new ObjNode(double(nodes.size()), 0, name, &doc, nullptr));
        nodes.back()->setNodeKind(kind);
    }
    for (const auto& [from, to] : c.links) new ObjLink(nodes[from], nodes[to], "", &doc, nullptr);

    std::vector<std::string> lines = savedLines(doc, "ObjNode");
    for (const std::string& l : savedLines(doc, "CnsNode")) lines.push_back(l);
    // Each line once; the order of plain and constraint nodes is checked through the names.
    std::vector<std::string> expected = c.expected;
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);

    // Every line names only nodes written above it.
    std::istringstream text(writtenBy([&](FILE* f) { doc.writeModelText(f); }));
    std::vector<std::string> seen;
    for (std::string line; std::getline(text, line);) {
        std::istringstream words(line);
        std::string word, name;
        words >> word >> name;
        if (word != "CnsNode" && word != "ObjNode") continue;
        double x = 0, y = 0;
        words >> x >> y;
        for (std::string other; words >> other;)
            EXPECT_NE(std::find(seen.begin(), seen.end(), other), seen.end()) << line;
        seen.push_back(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ObjNodeSaveTest, ::testing::ValuesIn(kNodeSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjNodeTest, KeepsItsLinksNewestFirstEachOnce) {
    auto* a = new ObjNode(0, 0, "a", &doc, nullptr);
    auto* b = new ObjNode(1, 0, "b", &doc, nullptr);
    auto* c = new ObjNode(2, 0, "c", &doc, nullptr);
    auto* ab = new ObjLink(a, b, "ab", &doc, nullptr);
    auto* ac = new ObjLink(a, c, "", &doc, nullptr);

    ASSERT_EQ(a->linkCount(), 2);
    EXPECT_EQ(a->linkAt(0), ac);
    EXPECT_EQ(a->linkAt(1), ab);
    EXPECT_EQ(a->linkMark(0), -1);
    EXPECT_EQ(a->addLink(ab), 0);
    EXPECT_EQ(a->linkCount(), 2);
    EXPECT_EQ(ab->otherNode(a), b);
    EXPECT_EQ(ab->otherNode(b), a);
    EXPECT_FALSE(ac->ownName().empty());

    // A link deleted leaves both lists; a node deleted takes its links with it.
    doc.removeElement(ab);
    EXPECT_EQ(a->linkCount(), 1);
    EXPECT_EQ(b->linkCount(), 0);
    doc.removeElement(a);
    EXPECT_FALSE(doc.isRegistered(ac));
    EXPECT_EQ(c->linkCount(), 0);
    EXPECT_TRUE(doc.isRegistered(b));
}

TEST_F(ObjNodeTest, ConnectsAPointByCoincidence) {
    auto* n = new ObjNode(0, 0, "n", &doc, nullptr);
    auto* p = new SymbolPoint(0, 0, "p", nullptr, &doc, nullptr);
    EXPECT_EQ(n->connect(p), 1);
    EXPECT_EQ(n->connect(p), 0);
    dragTo(n, 1, 2);
    EXPECT_NEAR(p->x(), 1.0, kSolved);
    EXPECT_NEAR(p->y(), 2.0, kSolved);

    doc.removeElement(p);
    EXPECT_EQ(n->connectionCount(), 0);
    EXPECT_TRUE(doc.isRegistered(n));
}

TEST_F(ObjNodeTest, DrawsACircleOrAConstraintBoxSizedInPixels) {
    auto* n = new ObjNode(1, 2, "n", &doc, nullptr);
    // No text size from the plain label: radius 5 px, box 6 px wide, at 50 px per unit.
    da.clearLog();
    n->draw();
    const std::vector<std::string> circle = da.linesOf("drawCircle");
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0], "drawCircle(1, 2, 0.1, 2, 1)");
    EXPECT_DOUBLE_EQ(n->size(), 0.1);

    n->setNodeKind(1);
    n->setMarked(1);
    da.clearLog();
    n->draw();
    EXPECT_TRUE(da.linesOf("drawCircle").empty());
    const std::vector<std::string> box = da.linesOf("drawPolygon");
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0], "drawPolygon(4, 4: 0.94 1.94; 1.06 1.94; 1.06 2.06; 0.94 2.06)");
}

// ---------------------------------------------------------------- ObjLink

struct CrossCase {
    const char* name;
    double a[4];   // first link: x1 y1 x2 y2
    double b[4];
    bool crosses;
};

const CrossCase kCrossCases[] = {
    {"x_shape", {0, 0, 2, 2}, {0, 2, 2, 0}, true},
    {"touch_at_ends", {0, 0, 2, 0}, {2, 0, 3, 2}, false},
    {"end_on_other_link", {0, 0, 2, 0}, {1, 0, 1, 2}, false},
    {"apart", {0, 0, 1, 0}, {3, -1, 3, 1}, false},
    {"collinear_overlap", {0, 0, 2, 0}, {1, 0, 3, 0}, false},
    {"coincident_nodes", {1, 1, 1, 1}, {0, 0, 2, 2}, false},
};

void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.name; }

class ObjLinkCrossTest : public ::testing::TestWithParam<CrossCase> {};

TEST_P(ObjLinkCrossTest, CrossesOnlyWhenEachSplitsTheOther) {
    const CrossCase& c = GetParam();
    SymbolManager doc;
    auto* a = new ObjLink(new ObjNode(c.a[0], c.a[1], &doc, nullptr),
                          new ObjNode(c.a[2], c.a[3], &doc, nullptr), "la", &doc, nullptr);
    auto* b = new ObjLink(new ObjNode(c.b[0], c.b[1], &doc, nullptr),
                          new ObjNode(c.b[2], c.b[3], &doc, nullptr), "lb", &doc, nullptr);
    EXPECT_EQ(a->crosses(b), c.crosses);
    EXPECT_EQ(b->crosses(a), c.crosses);

    // Uncrossing swaps one node of each, which leaves them apart; it moves nothing otherwise.
    std::vector<std::pair<double, double>> before;
    for (ObjLink* l : {a, b})
        for (SymbolPoint* n : {l->firstNode(), l->secondNode()}) before.emplace_back(n->x(), n->y());
    EXPECT_EQ(a->uncross(b), c.crosses);
    std::vector<std::pair<double, double>> after;
    for (ObjLink* l : {a, b})
        for (SymbolPoint* n : {l->firstNode(), l->secondNode()}) after.emplace_back(n->x(), n->y());
    EXPECT_FALSE(a->crosses(b));
    if (!c.crosses) {
        EXPECT_EQ(after, before);
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Table, ObjLinkCrossTest, ::testing::ValuesIn(kCrossCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjLinkTest, MeasuresSidesAndHitsOnlyBetweenItsNodes) {
    auto* n1 = new ObjNode(0, 0, "n1", &doc, nullptr);
    auto* n2 = new ObjNode(4, 0, "n2", &doc, nullptr);
    auto* link = new ObjLink(n1, n2, "L", &doc, nullptr);
    SymbolPoint left(1, 2, "left", nullptr, nullptr, nullptr);
    SymbolPoint right(1, -3, "right", nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(link->signedDistance(&left), 2.0);
    EXPECT_DOUBLE_EQ(link->signedDistance(&right), -3.0);
    EXPECT_DOUBLE_EQ(link->x(), 2.0);
    EXPECT_DOUBLE_EQ(link->y(), 0.0);

    const double tolerance = link->pickTolerance();
    ASSERT_GT(tolerance, 0.0);
    EXPECT_TRUE(link->hitTest(3.0, 0.5 * tolerance));
    EXPECT_FALSE(link->hitTest(3.0, 2.0 * tolerance));
    // On the line but past the end: the projection stops at the node.
    EXPECT_FALSE(link->hitTest(4.0 + 2.0 * tolerance, 0.0));

    // Coincident nodes: the plain distance from the first.
    auto* same = new ObjLink(n1, new ObjNode(0, 0, "n3", &doc, nullptr), "M", &doc, nullptr);
    EXPECT_DOUBLE_EQ(same->signedDistance(&right), std::hypot(1.0, 3.0));
}

// Without an owner nobody runs the deletion cascade: node and link tell each other directly.
TEST(ObjLinkWithoutOwnerTest, NodeAndLinkMayGoInEitherOrder) {
    auto* a = new ObjNode(0, 0, "a", nullptr, nullptr);
    auto* b = new ObjNode(1, 0, "b", nullptr, nullptr);
    auto* link = new ObjLink(a, b, "L", nullptr, nullptr);
    delete a;
    EXPECT_EQ(link->isValid(), 0);
    EXPECT_EQ(link->otherNode(b), nullptr);
    delete link;
    EXPECT_EQ(b->linkCount(), 0);
    delete b;
}
