// tests/elements/SpringTest.cpp
//
// Springs and piezo sticks: Hooke's law on their end points, free spring ends, the solver
// stretching a spring, their command lines, their drawings and their deletion.
#include "elements/PiezoStick.h"
#include "elements/SimpleSpring.h"

#include "drawing/AttributeList.h"
#include "drawing/RecordingDrawAssistant.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"
#include "support/WrittenText.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using kelo::test::RecordingDrawAssistant;
using kelo::test::writtenBy;

namespace {

constexpr double kTol = 1e-9;
constexpr double kSolveTol = 1e-6;

class SpringTest : public ::testing::Test {
protected:
    RecordingDrawAssistant da;
    SymbolManager doc;

    void SetUp() override { doc.setDrawAssistant(&da); }
    void TearDown() override { doc.setDrawAssistant(nullptr); }
};

// ---- force and energy ----

// The spring from (1, 1) to (4, 5) is 5 long, d = (3, 4). The force on the first end is
// (5 - rest) k d / 5; the second end gets the negative.
TEST_F(SpringTest, ForceAndEnergyFollowHookesLaw) {
    struct Case {
        double rest, k;
        double extension, energy, force;
        double fx1, fy1;   // on the first end
    };
    const Case cases[] = {
        {5.0, 0.4, 0.0, 0.0, 0.0, 0.0, 0.0},          // relaxed
        {3.0, 0.4, 2.0, 0.8, -0.8, 0.48, 0.64},       // stretched: pulled towards the other end
        {7.0, 0.1, -2.0, 0.2, 0.2, -0.12, -0.16},     // compressed: pushed away
        {0.0, 1.0, 5.0, 12.5, -5.0, 3.0, 4.0},        // no rest length: k d
    };
    auto* spring = new SimpleSpring(1, 1, 4, 5, "s", &doc, nullptr);
    SymbolPoint* first = spring->firstPoint();
    SymbolPoint* second = spring->secondPoint();
    for (const Case& c : cases) {
        spring->setRestLength(c.rest);
        spring->setStiffness(c.k);
        EXPECT_NEAR(spring->restLength(), c.rest, kTol);
        EXPECT_NEAR(spring->extension(), c.extension, kTol) << c.rest;
        EXPECT_NEAR(spring->energy(), c.energy, kTol) << c.rest;
        EXPECT_NEAR(spring->force(), c.force, kTol) << c.rest;

        double fx = 9.0, fy = 9.0;
        spring->forceOn(fx, fy, first);
        EXPECT_NEAR(fx, c.fx1, kTol) << c.rest;
        EXPECT_NEAR(fy, c.fy1, kTol) << c.rest;
        EXPECT_NEAR(std::hypot(fx, fy), std::fabs(c.force), kTol) << c.rest;
        spring->forceOn(fx, fy, second);
        EXPECT_NEAR(fx, -c.fx1, kTol) << c.rest;
        EXPECT_NEAR(fy, -c.fy1, kTol) << c.rest;

        // The end points ask the spring through their hooks; addSpringForce accumulates.
        first->springForce(fx, fy);
        EXPECT_NEAR(fx, c.fx1, kTol) << c.rest;
        EXPECT_NEAR(fy, c.fy1, kTol) << c.rest;
        fx = 1.0;
        fy = -1.0;
        second->addSpringForce(fx, fy);
        EXPECT_NEAR(fx, 1.0 - c.fx1, kTol) << c.rest;
        EXPECT_NEAR(fy, -1.0 - c.fy1, kTol) << c.rest;
    }
}

// Coinciding ends give no direction: no force, and no NaN, whether the spring was built so
// or its ends were brought together later.
TEST_F(SpringTest, CoincidingEndsGiveNoForce) {
    auto* built = new SimpleSpring(2, 2, 2, 2, "built", &doc, nullptr);
    SimpleSpring moved(1, 0, 3, 0, nullptr, nullptr);
    moved.secondPoint()->setXY(1, 0, 0);
    for (SimpleSpring* spring : {built, &moved}) {
        for (SymbolPoint* end : {spring->firstPoint(), spring->secondPoint()}) {
            double fx = 2.0, fy = -3.0;
            spring->addForceOn(fx, fy, end);
            EXPECT_EQ(fx, 2.0) << spring->ownName();
            EXPECT_EQ(fy, -3.0) << spring->ownName();
            spring->forceOn(fx, fy, end);
            EXPECT_EQ(fx, 0.0) << spring->ownName();
            EXPECT_EQ(fy, 0.0) << spring->ownName();
            end->springForce(fx, fy);
            EXPECT_EQ(fx, 0.0) << spring->ownName();
            EXPECT_EQ(fy, 0.0) << spring->ownName();
        }
        EXPECT_FALSE(std::isnan(spring->energy())) << spring->ownName();
    }
    EXPECT_NEAR(moved.extension(), -2.0, kTol);
    moved.draw();   // no owner, no drawing layer: nothing to do
}

// ---- construction ----

TEST_F(SpringTest, NamesStiffnessAndRestLengthOfNewSprings) {
    const int springNo = SimpleSpring::nextNumber;
    const int stickNo = PiezoStick::nextNumber;
    struct Case {
        std::function<SimpleSpring*()> make;
        std::string name;
        double stiffness;
    };
    const Case cases[] = {
        {[&] { return new SimpleSpring(0, 0, 3, 4, &doc, nullptr); },
         "sSpring" + std::to_string(springNo), 0.1},
        {[&] { return new SimpleSpring(0, 0, 3, 4, "named", &doc, nullptr); }, "named", 0.4},
        {[&] { return new SimpleSpring(0, 0, 3, 4, "coil", 7, &doc, nullptr); }, "coil7", 0.1},
        {[&] { return new PiezoStick(0, 0, 3, 4, &doc, nullptr); },
         "piezoStick" + std::to_string(stickNo), 0.1},
        {[&] { return new PiezoStick(0, 0, 3, 4, "stick", &doc, nullptr); }, "stick", 0.4},
    };
    for (const Case& c : cases) {
        SimpleSpring* spring = c.make();
        EXPECT_EQ(spring->ownName(), c.name);
        EXPECT_EQ(spring->stiffness(), c.stiffness) << c.name;
        EXPECT_NEAR(spring->restLength(), 5.0, kTol) << c.name;
        EXPECT_NEAR(spring->extension(), 0.0, kTol) << c.name;
        EXPECT_FALSE(spring->lengthParam()->isFixed()) << c.name;
    }
    // A piezo stick numbers itself with its own counter, not the spring's.
    EXPECT_EQ(SimpleSpring::nextNumber, springNo + 1);
    EXPECT_EQ(PiezoStick::nextNumber, stickNo + 1);
}

// A point is a free spring end while it is not fixed and belongs to a spring.
TEST_F(SpringTest, FreeSpringEnds) {
    auto* spring = new SimpleSpring(0, 0, 1, 0, "s", &doc, nullptr);
    auto* stick = new PiezoStick(0, 1, 1, 1, "p", &doc, nullptr);
    auto* bar = new SimpleBar(0, 2, 1, 2, "b", &doc, nullptr);
    auto* point = new SymbolPoint(5, 5, "q", nullptr, &doc, nullptr);
    EXPECT_TRUE(spring->firstPoint()->isFreeSpringEnd());
    EXPECT_TRUE(stick->secondPoint()->isFreeSpringEnd());
    EXPECT_FALSE(bar->firstPoint()->isFreeSpringEnd());
    EXPECT_FALSE(point->isFreeSpringEnd());

    spring->firstPoint()->setFixed(1);
    EXPECT_FALSE(spring->firstPoint()->isFreeSpringEnd());
    EXPECT_TRUE(spring->secondPoint()->isFreeSpringEnd());
    stick->setFixed(1);
    EXPECT_FALSE(stick->firstPoint()->isFreeSpringEnd());
    EXPECT_FALSE(stick->secondPoint()->isFreeSpringEnd());

    // No spring, no force: the hooks leave a bar end's total alone.
    double fx = 1.0, fy = 2.0;
    bar->firstPoint()->addSpringForce(fx, fy);
    EXPECT_EQ(fx, 1.0);
    EXPECT_EQ(fy, 2.0);
}

// The length is free: dragging the end of a spring held at its first end stretches it, and
// the force and the zig-zag follow the new length while the teeth stay those of the rest length.
TEST_F(SpringTest, SolverStretchesTheSpringAndTheForceFollows) {
    auto* spring = new SimpleSpring(0, 0, 2, 0, "s", &doc, nullptr);
    spring->firstPoint()->setFixed(1);
    cs_virtInterface2d* s = doc.solver();
    SymbolPoint* end = spring->secondPoint();
    CSTO2_simplePoint target(3, 0);
    ASSERT_NE(s->initChg(static_cast<CSTO2_point*>(end), 1), 0);
    s->chgPoint(end, &target);
    s->stopChg(static_cast<CSTO2_point*>(end));

    EXPECT_NEAR(end->x(), 3.0, kSolveTol);
    EXPECT_NEAR(end->y(), 0.0, kSolveTol);
    EXPECT_NEAR(spring->lengthParam()->getValue(), 3.0, kSolveTol);
    EXPECT_NEAR(spring->extension(), 1.0, kSolveTol);
    double fx = 0.0, fy = 0.0;
    spring->forceOn(fx, fy, spring->firstPoint());
    EXPECT_NEAR(fx, 0.4, kSolveTol);   // k = 0.4 for a named spring, pulled towards (3, 0)
    EXPECT_NEAR(fy, 0.0, kSolveTol);

    da.setVisRadius(0.5);   // rest 2: four teeth over the length 3
    spring->draw();
    const std::vector<std::string> strokes = da.linesOf("drawLine");
    ASSERT_EQ(strokes.size(), 8u);
    EXPECT_EQ(strokes.front(), "drawLine(0, 0, 0.375, 0.5, 2)");
    EXPECT_EQ(strokes.back(), "drawLine(2.625, -0.5, 3, 0, 2)");
}

// ---- command lines ----

// Springs and piezo sticks are written by their own commands, each end by its joint or its
// coordinates, so that reading the line back rebuilds them.
TEST_F(SpringTest, WritesItsCommandWithJointsOrCoordinates) {
    struct Case {
        bool piezo, joint1, joint2;
        const char* expected;
    };
    const Case cases[] = {
        {false, true, true, "Spring s j1 j2\n"},
        {false, false, false, "Spring s 1.000000 2.000000 3.000000 4.000000\n"},
        {true, true, false, "PiezoStick s j1 3.000000 4.000000\n"},
        {true, false, true, "PiezoStick s 1.000000 2.000000 j2\n"},
    };
    for (const Case& c : cases) {
        SymbolManager owner;
        SimpleSpring* spring = c.piezo ? new PiezoStick(1, 2, 3, 4, "s", &owner, nullptr)
                                       : new SimpleSpring(1, 2, 3, 4, "s", &owner, nullptr);
        if (c.joint1) {
            auto* j = new SwivelJoint(1, 2, "j1", &owner, nullptr);
            j->connect(spring->firstPoint());
            j->setWritten(1);
        }
        if (c.joint2) {
            auto* j = new SwivelJoint(3, 4, "j2", &owner, nullptr);
            j->connect(spring->secondPoint());
            j->setWritten(1);
        }
        bool answer = false;
        EXPECT_EQ(writtenBy([&](FILE* f) { answer = spring->writeCommand(f); }), c.expected);
        EXPECT_TRUE(answer) << c.expected;
    }
}

// Rest length and stiffness travel as attributes, so a stretched spring reloads stretched; the
// reading takes them in any order besides the colour.
TEST_F(SpringTest, RestLengthAndStiffnessGoOutAndComeBackAsAttributes) {
    auto* spring = new SimpleSpring(0, 0, 3, 4, "s", &doc, nullptr);
    spring->setRestLength(2.5);
    spring->setStiffness(0.75);
    spring->setColor(3);
    EXPECT_EQ(writtenBy([&](FILE* f) { spring->writeAttributes(f); }),
              "SetAttributes s Color 3\n"
              "SetAttributes s RestLength 2.500000 Stiffness 0.750000\n");

    auto* copy = new SimpleSpring(0, 0, 3, 4, "t", &doc, nullptr);
    AttributeList list({"t", "Stiffness", "0.75", "Color", "3", "RestLength", "2.5"});
    EXPECT_TRUE(copy->readAttributes(list));
    EXPECT_DOUBLE_EQ(copy->restLength(), 2.5);
    EXPECT_DOUBLE_EQ(copy->stiffness(), 0.75);
    EXPECT_EQ(copy->color(false), 3);
    EXPECT_NEAR(copy->extension(), 2.5, kTol);

    AttributeList cut({"t", "RestLength"});
    EXPECT_FALSE(copy->readAttributes(cut));
}

// A spring that is part of another element is written by its parent.
TEST_F(SpringTest, SubElementSpringWritesNothing) {
    auto* parent = new SimpleBar(0, 0, 1, 0, "b", &doc, nullptr);
    auto* spring = new SimpleSpring(0, 0, 1, 0, "s", &doc, parent);
    EXPECT_EQ(writtenBy([&](FILE* f) { spring->writeCommand(f); }), "");
    auto* stick = new PiezoStick(0, 0, 1, 0, "p", &doc, parent);
    EXPECT_EQ(writtenBy([&](FILE* f) { stick->writeCommand(f); }), "");
    doc.removeElement(spring);
    doc.removeElement(stick);
}

// ---- drawing ----

// One tooth per point radius of rest length, at least two; a spring along +y is turned a
// quarter: (u, a) in its frame is (-a, u).
TEST_F(SpringTest, SpringDrawsAZigZagTurnedWithItsAxis) {
    da.setVisRadius(1.0);
    auto* spring = new SimpleSpring(0, 0, 0, 4, "s", &doc, nullptr);
    da.clearLog();
    spring->draw();
    const std::vector<std::string> expected = {
        "drawLine(0, 0, -1, 0.5, 2)", "drawLine(-1, 0.5, 0, 1, 2)",
        "drawLine(0, 1, 1, 1.5, 2)",  "drawLine(1, 1.5, 0, 2, 2)",
        "drawLine(0, 2, -1, 2.5, 2)", "drawLine(-1, 2.5, 0, 3, 2)",
        "drawLine(0, 3, 1, 3.5, 2)",  "drawLine(1, 3.5, 0, 4, 2)",
    };
    EXPECT_EQ(da.linesOf("drawLine"), expected);
    ASSERT_FALSE(da.lines().empty());
    EXPECT_EQ(da.lines().front(), "setOverwrt()");
    EXPECT_EQ(da.lines().back(), "setLineWidthInPixel(1)");

    struct Case {
        double rest, radius;
        size_t strokes;
    };
    const Case cases[] = {
        {4.99, 1.0, 8},   // truncated to 4 teeth
        {1.9, 1.0, 4},    // shorter than two radii: 2 teeth
        {0.0, 1.0, 4},
        {4.0, 0.0, 4},    // no point radius: 2 teeth, no division
    };
    for (const Case& c : cases) {
        spring->setRestLength(c.rest);
        da.setVisRadius(c.radius);
        da.clearLog();
        spring->draw();
        const std::vector<std::string> strokes = da.linesOf("drawLine");
        ASSERT_EQ(strokes.size(), c.strokes) << c.rest << " " << c.radius;
        // The teeth always span the whole length.
        EXPECT_NE(strokes.back().find(", 0, 4, 2)"), std::string::npos) << strokes.back();
    }
}

// A box of half height 1.8 r with two inner lines at +-r, and a lead from the middle of each
// long side to 4 times the half height, ending in a white terminal.
TEST_F(SpringTest, PiezoStickDrawsBodyLeadsAndTerminals) {
    da.setVisRadius(1.0);
    auto* stick = new PiezoStick(0, 0, 2, 0, "p", &doc, nullptr);
    da.clearLog();
    stick->draw();
    const std::vector<std::string> lines = {
        "drawLine(0, 1.8, 2, 1.8, 2)", "drawLine(0, -1.8, 2, -1.8, 2)",
        "drawLine(2, 1.8, 2, -1.8, 2)", "drawLine(0, -1.8, 0, 1.8, 2)",
        "drawLine(0, 1, 2, 1, 2)",     "drawLine(0, -1, 2, -1, 2)",
        "drawLine(1, 1.8, 1, 7.2, 2)", "drawLine(1, -1.8, 1, -7.2, 2)",
    };
    EXPECT_EQ(da.linesOf("drawLine"), lines);
    const std::vector<std::string> terminals = {"drawCircle(1, 7.2, 1, 2, 1)",
                                                "drawCircle(1, -7.2, 1, 2, 1)"};
    EXPECT_EQ(da.linesOf("drawCircle"), terminals);
    EXPECT_EQ(da.lines().back(), "setLineWidthInPixel(1)");
}

// ---- deletion ----

// Deleting the spring or one of its parts takes the whole spring, and leaves no constraint
// in the solver that would name a freed part.
TEST_F(SpringTest, DeletionLeavesNothingBehind) {
    enum Victim { Spring, FirstEnd, Length, StickAxis };
    for (Victim victim : {Spring, FirstEnd, Length, StickAxis}) {
        SymbolManager owner;
        SimpleSpring* spring = victim == StickAxis
                                   ? new PiezoStick(0, 0, 2, 0, "e", &owner, nullptr)
                                   : new SimpleSpring(0, 0, 2, 0, "e", &owner, nullptr);
        PrincipleElement* target = victim == Spring     ? static_cast<PrincipleElement*>(spring)
                                   : victim == FirstEnd ? spring->firstPoint()
                                   : victim == Length
                                       ? static_cast<PrincipleElement*>(spring->lengthParam())
                                       : spring->axis();
        owner.removeElement(target);
        EXPECT_FALSE(owner.isRegistered(spring)) << victim;
        for (const char* sub : {"e", "e.pt1", "e.pt2", "e.len", "e.axis"})
            EXPECT_EQ(owner.findElement(sub), nullptr) << victim << " " << sub;
        auto* bar = new SimpleBar(0, 0, 1, 0, "after", &owner, nullptr);
        bar->lengthParam()->setFixed(0);
        bar->lengthParam()->setValue(2.0, 2);
        EXPECT_NEAR(bar->length(), 2.0, kSolveTol) << victim;
    }
}

}  // namespace
