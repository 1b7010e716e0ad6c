// tests/symbols/RelaxationTest.cpp
//
// The two relaxation loops on real drawings with their solver: springs pulled into balance,
// stiff springs that must not overshoot, object nodes pushed apart and pulled together, and
// both loops refusing to start inside another animation.
#include "drawing/RecordingDrawAssistant.h"
#include "elements/ObjNode.h"
#include "elements/SimpleSpring.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolPoint.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

// The state only a running animation sets.
class SymbolManagerTestAccess {
public:
    static void setAnimationRunning(SymbolManager& doc, int running) { doc.animationRunning_ = running; }
};

namespace {

using kelo::test::RecordingDrawAssistant;

// Runs a callback from inside the loop's screen flush, where the toolkit would handle the
// user's requests.
class FlushProbe : public RecordingDrawAssistant {
public:
    std::function<void()> onFlush;
    void flushScreen() override {
        RecordingDrawAssistant::flushScreen();
        if (onFlush) onFlush();
    }
};

double distance(const SymbolPoint* a, const SymbolPoint* b) {
    return std::hypot(b->x() - a->x(), b->y() - a->y());
}

// ---- springs ----

// Three springs of rest length 1 in a row between the fixed joints A (0, 0) and B (9, 0), with
// the free joints M and N between them: the middle spring moves with both ends, the outer ones
// with one. In balance all three are stretched alike, M at (3, 0) and N at (6, 0).
class SpringChainTest : public ::testing::TestWithParam<double> {
protected:
    SymbolManager doc;
    SwivelJoint* m = nullptr;
    SwivelJoint* n = nullptr;
    std::vector<SimpleSpring*> springs;

    void SetUp() override {
        SwivelJoint* a = doc.createSwivelJoint(0, 0, 1, "A", nullptr);
        m = doc.createSwivelJoint(1, 0, 0, "M", nullptr);
        n = doc.createSwivelJoint(2, 0, 0, "N", nullptr);
        SwivelJoint* b = doc.createSwivelJoint(9, 0, 1, "B", nullptr);
        springs = {doc.createSpring(a, m, 0, "s1", nullptr), doc.createSpring(m, n, 0, "s2", nullptr),
                   doc.createSpring(n, b, 0, "s3", nullptr)};
        for (SimpleSpring* s : springs) {
            ASSERT_NE(s, nullptr);
            s->setStiffness(GetParam());
            s->setRestLength(1.0);
        }
    }
    double energy() const {
        double e = 0.0;
        for (const SimpleSpring* s : springs) e += s->energy();
        return e;
    }
};

TEST_P(SpringChainTest, ReachesBalanceAndStopsThere) {
    doc.setFrameCount(1000);   // only a guard: balance must come long before
    EXPECT_TRUE(doc.forceBasedAnimation(true));

    EXPECT_NEAR(m->x(), 3.0, 1e-7);
    EXPECT_NEAR(n->x(), 6.0, 1e-7);
    EXPECT_NEAR(m->y(), 0.0, 1e-9);
    EXPECT_NEAR(n->y(), 0.0, 1e-9);
    EXPECT_GT(doc.frameCount(), 0) << "stopped by the frame count, not by balance";
    EXPECT_EQ(doc.stopAnim(), 1);
    EXPECT_EQ(doc.animationRunning(), 0);
}

// However stiff the springs, no iteration overshoots into a state of more stored energy.
TEST_P(SpringChainTest, NoIterationIncreasesTheEnergy) {
    double before = energy();
    for (int i = 0; i < 8; ++i) {
        doc.setFrameCount(1);
        doc.forceBasedAnimation(true);
        const double now = energy();
        EXPECT_LE(now, before + 1e-12) << "iteration " << i;
        before = now;
    }
    EXPECT_EQ(doc.frameCount(), -1);
}

INSTANTIATE_TEST_SUITE_P(Stiffness, SpringChainTest, ::testing::Values(0.1, 0.4, 3.0, 30.0));

// A soft spring with one free end: the end moves by stiffness times the excess length in one
// iteration, towards the other end.
TEST(SpringStep, SoftSpringMovesByStiffnessTimesExcess) {
    SymbolManager doc;
    SimpleSpring* spring = doc.createSpring(0, 0, 3, 0, 0, "s", nullptr);
    spring->setStiffness(0.4);
    spring->setRestLength(1.0);
    spring->firstPoint()->setFixed(1);
    doc.setFrameCount(1);
    doc.forceBasedAnimation(true);
    EXPECT_NEAR(spring->secondPoint()->x(), 3.0 - 0.4 * 2.0, 1e-9);
    EXPECT_NEAR(spring->secondPoint()->y(), 0.0, 1e-9);
}

// ---- object nodes ----

struct NodeCase {
    const char* label;
    double x2;   // the second node's x; the first one sits at the origin
    bool linked;
};

class NodeLayoutTest : public ::testing::TestWithParam<NodeCase> {};

// Overlapping nodes are pushed to the least distance (three node sizes for equal nodes), linked
// nodes farther apart are pulled to it.
TEST_P(NodeLayoutTest, NodesEndAtTheLeastDistance) {
    RecordingDrawAssistant da;   // outlives the drawing, whose elements return labels to it
    SymbolManager doc;
    doc.setDrawAssistant(&da);
    ObjNode* a = doc.createObjNode(0, 0, 0, 0, "a", nullptr);
    ObjNode* b = doc.createObjNode(GetParam().x2, 0, 0, 0, "b", nullptr);
    if (GetParam().linked) {
        ASSERT_NE(doc.createObjLink(a, b, 0, "ab", nullptr), nullptr);
    }
    doc.redraw();   // a node's size is its drawn radius
    ASSERT_GT(a->size(), 0.0);
    ASSERT_EQ(a->size(), b->size());

    doc.setFrameCount(500);
    EXPECT_TRUE(doc.relaxNodes(false));
    EXPECT_NEAR(distance(a, b), 3.0 * a->size(), 1e-6);
    EXPECT_GT(doc.frameCount(), 0);
    EXPECT_EQ(doc.stopAnim(), 1);
    EXPECT_EQ(doc.animationRunning(), 0);
}

INSTANTIATE_TEST_SUITE_P(Nodes, NodeLayoutTest,
                         ::testing::Values(NodeCase{"coincident", 0.0, false},
                                           NodeCase{"overlapping", 0.001, false},
                                           NodeCase{"linkedFarApart", 50.0, true},
                                           NodeCase{"linkedOverlapping", 0.001, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(NodeLayout, UnlinkedNodesFarApartStayWhereTheyAre) {
    RecordingDrawAssistant da;   // outlives the drawing, whose elements return labels to it
    SymbolManager doc;
    doc.setDrawAssistant(&da);
    ObjNode* a = doc.createObjNode(0, 0, 0, 0, "a", nullptr);
    ObjNode* b = doc.createObjNode(50, 0, 0, 0, "b", nullptr);
    doc.relaxNodes(false);
    EXPECT_EQ(a->x(), 0.0);
    EXPECT_EQ(b->x(), 50.0);
}

// ---- running inside another animation ----

TEST(RelaxationRefusal, NeitherLoopStartsWhileAnAnimationRuns) {
    SymbolManager doc;
    SimpleSpring* spring = doc.createSpring(0, 0, 3, 0, 0, "s", nullptr);
    spring->setRestLength(1.0);
    spring->firstPoint()->setFixed(1);
    ObjNode* a = doc.createObjNode(10, 0, 0, 0, "a", nullptr);
    ObjNode* b = doc.createObjNode(30, 0, 0, 0, "b", nullptr);
    doc.createObjLink(a, b, 0, "ab", nullptr);
    SymbolManagerTestAccess::setAnimationRunning(doc, 1);
    doc.setStopAnim(0);

    EXPECT_FALSE(doc.forceBasedAnimation(true));
    EXPECT_FALSE(doc.relaxNodes(true));
    EXPECT_EQ(spring->secondPoint()->x(), 3.0);
    EXPECT_EQ(a->x(), 10.0);
    EXPECT_EQ(b->x(), 30.0);
    EXPECT_EQ(doc.stopAnim(), 0) << "the running animation's stop flag is left alone";
    EXPECT_EQ(doc.animationRunning(), 1);
}

// A request handled while a loop flushes the screen finds the animation running, so it cannot
// start a second loop inside the first.
TEST(RelaxationRefusal, LoopsHoldTheRunningFlagWhileTheyFlush) {
    FlushProbe da;
    SymbolManager doc;
    doc.setDrawAssistant(&da);
    SimpleSpring* spring = doc.createSpring(0, 0, 3, 0, 0, "s", nullptr);
    spring->setRestLength(1.0);
    spring->firstPoint()->setFixed(1);
    ObjNode* a = doc.createObjNode(0, 0, 0, 0, "a", nullptr);
    ObjNode* b = doc.createObjNode(0, 0, 0, 0, "b", nullptr);
    int flushes = 0;
    da.onFlush = [&] {
        ++flushes;
        EXPECT_EQ(doc.animationRunning(), 1);
        EXPECT_FALSE(doc.forceBasedAnimation(true));
        EXPECT_FALSE(doc.relaxNodes(true));
    };
    doc.forceBasedAnimation(false);
    doc.relaxNodes(false);
    EXPECT_GT(flushes, 1);
    EXPECT_GT(distance(a, b), 0.0) << "the nodes were laid out";
    EXPECT_EQ(doc.animationRunning(), 0);
}

}  // namespace
