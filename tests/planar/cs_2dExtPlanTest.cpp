// tests/planar/cs_2dExtPlanTest.cpp
//
// Recorded plans: the plan of a drag is saved at stopChg, handed out by getExtPlanDef and
// rebuilt by activateExtPlan; changes then run on it. Also the translation of recorded elements
// to network objects and its messages.
#include "tests/planar/cs_2dTestSupport.h"

#include "network/graph/cn_element.h"
#include "network/plans/extPlanDef.h"

#include <string>
#include <vector>

using namespace cs2d_test;

namespace {

constexpr int kSweepSteps = 180;   // two degrees per step over a full turn

double sweepAngle(int step)
{
    return FourBar::kTheta0 + 2.0 * kPi * step / kSweepSteps;
}

}  // namespace

// The four-bar with a second point C2 joined to C (a bar end on the joint): merged, it shares C's
// network point and must follow it.
class cs_2dExtPlanTest : public SolverTest {
protected:
    void describe()
    {
        m.describe(*solver);
        solver->veqv(&m.c, &c2);
    }
    struct Positions {
        double bx, by, cx, cy;
    };
    // Drives the crank over the sweep; every step must be accepted and keep C2 on C.
    std::vector<Positions> sweep()
    {
        std::vector<Positions> result;
        for (int i = 1; i <= kSweepSteps; ++i) {
            TestParam source("source", sweepAngle(i));
            EXPECT_EQ(solver->chgParam(&m.theta, &source), 1) << "step " << i;
            EXPECT_EQ(c2.getX(), m.c.getX()) << "step " << i;
            EXPECT_EQ(c2.getY(), m.c.getY()) << "step " << i;
            result.push_back({m.b.getX(), m.b.getY(), m.c.getX(), m.c.getY()});
        }
        return result;
    }

    FourBar m;
    TestPoint c2{"C2", 0.0, 0.0};
};

TEST_F(cs_2dExtPlanTest, RecordedPlanGivesTheSamePositionsAsTheSolversOwn)
{
    describe();
    ASSERT_NE(solver->initChg(&m.theta, 1), 0);
    const std::vector<Positions> own = sweep();
    ASSERT_EQ(solver->stopChg(&m.theta), 1);
    extPlanDef recorded;
    ASSERT_TRUE(solver->getExtPlanDef(&recorded));
    ASSERT_EQ(recorded.count(), 5);   // A, D, theta, B, C

    ASSERT_TRUE(solver->activateExtPlan(&recorded));
    ASSERT_NE(impl().externalPlan(), nullptr);
    // With an external plan the change needs no preparation: initChg and stopChg do nothing.
    EXPECT_EQ(solver->initChg(&m.theta, 1), 1);
    EXPECT_EQ(impl().getPlan(), nullptr);
    const std::vector<Positions> replayed = sweep();
    ASSERT_EQ(replayed.size(), own.size());
    for (size_t i = 0; i < own.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(replayed[i].bx, own[i].bx);
        EXPECT_EQ(replayed[i].by, own[i].by);
        EXPECT_EQ(replayed[i].cx, own[i].cx);
        EXPECT_EQ(replayed[i].cy, own[i].cy);
    }
    EXPECT_EQ(solver->stopChg(&m.theta), 1);
    EXPECT_EQ(solver->makeConsistent(nullptr), 1);

    // Any rebuild drops the external plan; the solver's own planning applies again.
    TestPoint x("X", 5, 5, CSTO_fixed), y("Y", 6, 5);
    TestParam d("d", 1, CSTO_fixed);
    solver->vtov(&x, &y, &d, nullptr);
    ASSERT_NE(solver->initChg(&m.theta, 1), 0);
    EXPECT_EQ(impl().externalPlan(), nullptr);
    TestParam source("source", 0.5);
    EXPECT_EQ(solver->chgParam(&m.theta, &source), 1);
    EXPECT_NEAR(m.c.getX(), FourBar::couplerAt(0.5, 1.0).x, kSamePosition);
}

TEST_F(cs_2dExtPlanTest, OwnPlanDefinitionIsKeptAfterStopChg)
{
    describe();
    extPlanDef none;
    ASSERT_TRUE(solver->getExtPlanDef(&none));
    EXPECT_EQ(none.count(), 0);
    ASSERT_NE(solver->initChg(&m.theta, 1), 0);
    extPlanDef live;
    ASSERT_TRUE(solver->getExtPlanDef(&live));
    ASSERT_EQ(solver->stopChg(&m.theta), 1);
    extPlanDef saved;
    ASSERT_TRUE(solver->getExtPlanDef(&saved));
    ASSERT_EQ(saved.count(), live.count());
    for (extPlanDefEntry *a = live.first(), *b = saved.first(); a != nullptr && b != nullptr;
         a = a->next(), b = b->next()) {
        EXPECT_EQ(a->getKind(), b->getKind());
        EXPECT_EQ(a->getTargetName(), b->getTargetName());
        EXPECT_EQ(a->getCnsNames(), b->getCnsNames());
    }
}

TEST_F(cs_2dExtPlanTest, EntryNamingAnUnknownElementIsNotReplayed)
{
    describe();
    solver->makeConsistent(nullptr);
    TestPoint ghost("ghost", 0, 0);
    extPlanDef definition;
    definition.append(new extPlanDefEntry(0, &m.c, solver->getExtPlanDefHandler(), {&ghost}, 0));
    EXPECT_EQ(impl().applyExtPlanDef(definition.first()), nullptr);
    EXPECT_FALSE(solver->activateExtPlan(&definition));
}

// ---- translation of recorded elements -----------------------------------------------------------

// Identities only merge dictionary entries; the network objects come with the first constraint
// on the class, so every case ties its representative to an anchor.
class cs_2dTranslationTest : public SolverTest {
protected:
    void anchor(CSTO2_point* point) { solver->vtov(&anchor_, point, &length_, nullptr); }
    void anchor(CSTO2_line* line) { solver->vinl(&anchor_, line); }
    // Translates the element after a rebuild; its message goes to out.
    bool translate(CSTransfObj* element, std::string& out, cn_object** object = nullptr)
    {
        impl().transferCnss();
        cn_object* found = nullptr;
        testing::internal::CaptureStdout();
        const bool ok = impl().translatePlanName(element, object != nullptr ? object : &found);
        out = testing::internal::GetCapturedStdout();
        return ok;
    }

    TestPoint anchor_{"anchor", 1, 1, CSTO_fixed};
    TestParam length_{"length", 1, CSTO_fixed};
};

TEST_F(cs_2dTranslationTest, RepresentativeTranslatesToItsOwnObject)
{
    TestPoint p("P", 0, 0), q("Q", 0, 0);
    solver->veqv(&p, &q);
    anchor(&p);
    std::string out;
    cn_object* object = nullptr;
    EXPECT_TRUE(translate(&p, out, &object));
    EXPECT_EQ(out, "");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getTransferObject(), &p);
    // The replay handler resolves targets the same way.
    cn_element* element = nullptr;
    EXPECT_TRUE(impl().resolveTarget(&p, element));
    EXPECT_EQ(element, static_cast<cn_element*>(object));
}

TEST_F(cs_2dTranslationTest, MergedElementStandsForAnother)
{
    TestPoint p("P", 0, 0), q("Q", 0, 0), unnamed(nullptr, 0, 0);
    solver->veqv(&p, &q);
    solver->veqv(&p, &unnamed);
    anchor(&q);
    std::string out;
    EXPECT_FALSE(translate(&q, out));
    EXPECT_EQ(out, "Translation problem E->I(->E): Q -> P (-> P)\n");
    EXPECT_FALSE(translate(&unnamed, out));
    EXPECT_EQ(out, "Translation problem E->I(->E): ??? -> P (-> P)\n");
}

TEST_F(cs_2dTranslationTest, LineRunningTheOtherWayIsRefused)
{
    TestLine l1("l1", 0, 0), l2("l2", 0, kPi);
    solver->leql(&l1, &l2, 1);
    anchor(&l2);
    std::string out;
    EXPECT_FALSE(translate(&l2, out));
    EXPECT_EQ(out, "Translation problem AntiCounter: l2 -> l1\n");
    EXPECT_TRUE(translate(&l1, out));
}

TEST_F(cs_2dTranslationTest, ElementsOutsideTheNetworkDoNotTranslate)
{
    TestPoint stranger("stranger", 0, 0);
    std::string out;
    EXPECT_FALSE(translate(&stranger, out));
    EXPECT_FALSE(translate(nullptr, out));
    EXPECT_EQ(out, "");
}
