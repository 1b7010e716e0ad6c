// tests/planar/cs_2dChangeTest.cpp
//
// The change protocol around a drag: its edge cases, rebuilds of the network while a change is
// open, and conditional constraints switching during a drag.
#include "tests/planar/cs_2dTestSupport.h"

#include <string>

using namespace cs2d_test;

namespace {

constexpr int kSteps = 90;   // four degrees per step over a full turn

}  // namespace

// Q2 fixed at the origin, Q1 dragged round it on the unit circle, P at 1.5 from Q1 and 2 from
// Q2 on the left of Q1 -> Q2 (the picture turns rigidly, so P stays on that side).
class cs_2dDragTest : public SolverTest {
protected:
    static point_obj q1At(int step)
    {
        const double phi = -0.4 + 2.0 * kPi * step / kSteps;
        return point_obj(std::cos(phi), std::sin(phi));
    }
    void build()
    {
        solver->vtov(&q1, &p, &r1, nullptr);
        solver->vtov(&q2, &p, &r2, nullptr);
    }
    // One drag step to position i; true when accepted and P is where the closed form puts it.
    ::testing::AssertionResult dragTo(int step)
    {
        const point_obj target = q1At(step);
        TestPoint source("source", target.x, target.y);
        if (solver->chgPoint(&q1, &source) != 1)
            return ::testing::AssertionFailure() << "step " << step << " rejected";
        const point_obj expected = circlesMeet(target, point_obj(0, 0), 1.5, 2.0, 1.0);
        if (std::fabs(p.getX() - expected.x) > kSamePosition ||
            std::fabs(p.getY() - expected.y) > kSamePosition)
            return ::testing::AssertionFailure() << "step " << step << ": P at (" << p.getX()
                                                 << ", " << p.getY() << ")";
        return ::testing::AssertionSuccess();
    }

    TestPoint q1{"Q1", q1At(0).x, q1At(0).y};
    TestPoint q2{"Q2", 0.0, 0.0, CSTO_fixed};
    TestPoint p{"P", circlesMeet(q1At(0), point_obj(0, 0), 1.5, 2.0, 1.0).x,
                circlesMeet(q1At(0), point_obj(0, 0), 1.5, 2.0, 1.0).y};
    TestParam r1{"r1", 1.5, CSTO_fixed};
    TestParam r2{"r2", 2.0, CSTO_fixed};
};

TEST_F(cs_2dDragTest, StepsWithoutInitChgAreRejected)
{
    build();
    TestPoint source("source", 0.9, 0.1);
    solver->setVerbose(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(solver->chgPoint(&q1, &source), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("chgPoint : change not initialized\n"),
              std::string::npos);
    solver->setVerbose(0);
    ASSERT_NE(solver->initChg(&q1, 2), 0);
    EXPECT_TRUE(dragTo(1));
    EXPECT_TRUE(dragTo(2));
    // A step for another element than the one changed is refused and moves nothing.
    TestPoint elsewhere("elsewhere", 5, 5);
    EXPECT_EQ(solver->chgPoint(&p, &elsewhere), 0);
    EXPECT_TRUE(dragTo(3));
    EXPECT_EQ(solver->stopChg(&p), 0);
    EXPECT_EQ(solver->stopChg(&q1), 1);
    EXPECT_EQ(impl().changedElement(), nullptr);
}

// While a change is open, descriptions come and go, an unrelated element is removed and a value
// is changed from outside. Each rebuilds the whole network; the drag must go on on the new one
// (it used to run on the killed object of the old network).
TEST_F(cs_2dDragTest, DragGoesOnAcrossRebuilds)
{
    build();
    TestPoint x("X", 5, 5, CSTO_fixed), y("Y", 6, 5), u("U", -3, -3);
    TestParam dxy("dxy", 1, CSTO_fixed);
    ASSERT_NE(solver->initChg(&q1, 2), 0);
    int step = 0;
    ASSERT_TRUE(dragTo(++step));

    netDescr* extra = solver->vtov(&x, &y, &dxy, nullptr);
    ASSERT_TRUE(dragTo(++step));
    solver->deactivateCns(extra);
    ASSERT_TRUE(dragTo(++step));
    solver->activateCns(extra);
    ASSERT_TRUE(dragTo(++step));
    solver->removeCns(extra);
    ASSERT_TRUE(dragTo(++step));
    solver->vtov(&x, &y, &dxy, nullptr);
    ASSERT_TRUE(dragTo(++step));
    EXPECT_EQ(solver->removeElement(&y), 1);
    EXPECT_EQ(impl().constraintList().count(), 2u);
    EXPECT_EQ(impl().changedElement(), &q1);
    ASSERT_TRUE(dragTo(++step));
    // U gets a network point on the spot; moving it behind the solver's back marks the values.
    EXPECT_EQ(solver->notifyChg(&u), 1);
    EXPECT_FALSE(impl().valuesDirty());
    u.setX(-2, CSTO_writePlain);
    EXPECT_EQ(solver->notifyChg(&u), 1);
    EXPECT_TRUE(impl().valuesDirty());
    ASSERT_TRUE(dragTo(++step));
    EXPECT_FALSE(impl().valuesDirty());
    while (step < kSteps)
        ASSERT_TRUE(dragTo(++step));
    EXPECT_EQ(solver->stopChg(&q1), 1);
}

TEST_F(cs_2dDragTest, RemovingTheDraggedElementEndsTheChange)
{
    build();
    ASSERT_NE(solver->initChg(&q1, 2), 0);
    ASSERT_TRUE(dragTo(1));
    EXPECT_EQ(solver->removeElement(&q1), 1);
    EXPECT_EQ(impl().changedElement(), nullptr);
    EXPECT_EQ(impl().changedObject(), nullptr);
    EXPECT_EQ(impl().constraintList().count(), 1u);
    TestPoint source("source", 0, 1);
    EXPECT_EQ(solver->chgPoint(&q1, &source), 0);
}

TEST_F(cs_2dDragTest, AutoPlanStepsInitialiseThemselves)
{
    build();
    solver->getContext()->DBG_B_AUTO_PLAN = 1;
    for (int step = 1; step <= 3; ++step)
        ASSERT_TRUE(dragTo(step));
    EXPECT_EQ(solver->stopChg(&q1), 1);
    // stopChg does nothing with AUTO_PLAN: the change stays for the next step.
    EXPECT_EQ(impl().changedElement(), &q1);
    EXPECT_NE(impl().getPlan(), nullptr);
    ASSERT_TRUE(dragTo(4));
}

TEST_F(SolverTest, InitChgOfAnElementWithoutNetworkObjectRecordsIt)
{
    CSTransfObj feature;
    EXPECT_EQ(solver->initChg(&feature, 1), 2);
    EXPECT_EQ(impl().changedElement(), &feature);
    EXPECT_EQ(impl().changedObject(), nullptr);
    EXPECT_EQ(solver->notifyChg(&feature), 0);
    // The element is recorded, so its stopChg reaches the manager.
    EXPECT_EQ(solver->stopChg(&feature), 1);
    EXPECT_EQ(impl().changedElement(), nullptr);
    EXPECT_EQ(solver->makeConsistent(&feature), 0);
}

TEST_F(SolverTest, UnusedPointGetsANetworkPointAndCanBeDragged)
{
    TestPoint lone("lone", 1, 2);
    ASSERT_NE(solver->initChg(&lone, 2), 0);
    ASSERT_NE(impl().changedObject(), nullptr);
    TestPoint source("source", 3, 4);
    EXPECT_EQ(solver->chgPoint(&lone, &source), 1);
    EXPECT_EQ(lone.getX(), 3.0);
    EXPECT_EQ(lone.getY(), 4.0);
}

TEST_F(SolverTest, NotifyChgComparesValuesExactly)
{
    TestPoint anchor("anchor", 0, 0, CSTO_fixed), point("point", 1, 2);
    TestParam param("param", 0.5);
    solver->vtov(&anchor, &point, &param, nullptr);
    ASSERT_EQ(solver->makeConsistent(nullptr), 1);
    EXPECT_EQ(solver->notifyChg(&point), 1);
    EXPECT_EQ(solver->notifyChg(&param), 1);
    EXPECT_FALSE(impl().valuesDirty());
    point.setX(point.getX() + 0.25, CSTO_writePlain);   // dragged horizontally: only x differs
    EXPECT_EQ(solver->notifyChg(&point), 1);
    EXPECT_TRUE(impl().valuesDirty());
    ASSERT_EQ(solver->makeConsistent(nullptr), 1);
    EXPECT_FALSE(impl().valuesDirty());
    param.set(param.getValue() + 0.25);
    EXPECT_EQ(solver->notifyChg(&param), 1);
    EXPECT_TRUE(impl().valuesDirty());
    // With the plan kept after value changes, the dirty values alone do not rebuild.
    solver->getContext()->DBG_B_KEEPPLAN_AFTER_OBJCHG = 1;
    EXPECT_FALSE(impl().transferCnss());
    solver->getContext()->DBG_B_KEEPPLAN_AFTER_OBJCHG = 0;
    EXPECT_TRUE(impl().transferCnss());
}

// Conditional constraints on parameters: t is dragged from 0 up past k = 1 and back. While
// t > k, y = 2t; otherwise y = t (which the solver turns into one parameter). Both entries test
// the one switched-off condition "t > 1·k + 0". The step that crosses k must already return the
// y of the new side: the description switched on is evaluated in the same step.
class cs_2dConditionalTest : public SolverTest {
protected:
    TestParam t{"t", 0.0}, y{"y", 0.0};
    TestParam one{"one", 1.0, CSTO_frozen}, two{"two", 2.0, CSTO_frozen};
    TestParam zero{"zero", 0.0, CSTO_frozen}, k{"k", 1.0, CSTO_frozen};
};

TEST_F(cs_2dConditionalTest, SwitchedDescriptionsHoldInTheStepThatSwitchesThem)
{
    netDescr* above = solver->lnEq(&t, &one, &k, &zero, ">", false);
    netDescr* doubled = solver->lnEq(&y, &two, &t, &zero, nullptr, false);
    netDescr* same = solver->lnEq(&y, &one, &t, &zero, nullptr, false);
    solver->deactivateCns(above);
    solver->deactivateCns(doubled);
    EXPECT_EQ(solver->addCondCnss("up", {above}, {0}, {doubled}), 0);
    EXPECT_EQ(solver->addCondCnss("down", {above}, {1}, {same}), 0);
    ASSERT_EQ(impl().condHandler().count(), 2);

    ASSERT_NE(solver->initChg(&t, 1), 0);
    auto stepTo = [&](double value) {
        TestParam source("source", value);
        // The switches are traced on both streams ("reactivate: " and the description's line).
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int result = solver->chgParam(&t, &source);
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        return result;
    };
    for (double value : {0.25, 0.5, 0.75, 1.25, 1.5, 2.0, 1.5, 0.75, 0.5}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(stepTo(value), 1);
        EXPECT_DOUBLE_EQ(t.getValue(), value);
        EXPECT_DOUBLE_EQ(y.getValue(), value > 1.0 ? 2.0 * value : value);
        EXPECT_EQ(doubled->isActive(), value > 1.0 ? 1 : 0);
        EXPECT_EQ(same->isActive(), value > 1.0 ? 0 : 1);
    }
    EXPECT_EQ(solver->stopChg(&t), 1);

    // Removing the condition takes both entries with it.
    solver->removeCns(above);
    EXPECT_EQ(impl().condHandler().count(), 0);
}

// A step that switches a description on is evaluated again on the rebuilt network. The hooks
// and the watchdog's stopwatch belong to the step: each pass used to run the hooks and restart
// the stopwatch anew.
TEST_F(cs_2dConditionalTest, HooksRunOncePerStepWhateverThePasses)
{
    netDescr* above = solver->lnEq(&t, &one, &k, &zero, ">", false);
    netDescr* doubled = solver->lnEq(&y, &two, &t, &zero, nullptr, false);
    netDescr* same = solver->lnEq(&y, &one, &t, &zero, nullptr, false);
    solver->deactivateCns(above);
    solver->deactivateCns(doubled);
    solver->addCondCnss("up", {above}, {0}, {doubled});
    solver->addCondCnss("down", {above}, {1}, {same});
    ASSERT_NE(solver->initChg(&t, 1), 0);
    static int before = 0;
    static int after = 0;
    impl().setChangeHooks([] { ++before; }, [] { ++after; });
    // 1.25 and 0.75 cross k and take a second pass on the other description.
    for (double value : {0.5, 1.25, 1.5, 0.75}) {
        SCOPED_TRACE(value);
        before = after = 0;
        TestParam source("source", value);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ASSERT_EQ(solver->chgParam(&t, &source), 1);
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_DOUBLE_EQ(y.getValue(), value > 1.0 ? 2.0 * value : value);
        EXPECT_EQ(before, 1);
        EXPECT_EQ(after, 1);
    }
    EXPECT_EQ(solver->stopChg(&t), 1);
}
