// tests/network/CNCondCnssHandlerTest.cpp
#include "network/CNCondCnssHandler.h"

#include "network/CNManager.h"
#include "network/graph/cn_arg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two condition constraints (one holding, one failing) and two dependents, all on one manager.
class CondFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* x = new cn_arg(0.0, &manager, "x");
        auto* y = new cn_arg(0.0, &manager, "y");
        auto* z = new cn_arg(1.0, &manager, "z");
        holding = new cn_sin(y, x, &manager, "holding");   // 0 = sin 0
        failing = new cn_sin(z, x, &manager, "failing");   // 1 != sin 0
        auto* a = new cn_arg(0.0, &manager, "a");
        auto* b = new cn_arg(0.0, &manager, "b");
        // With a and b both 0 these two equations hold either way round, so only the entries a
        // test pushes decide whether they are on.
        dependent = new cn_sin(b, a, &manager, "dependent");
        other = new cn_sin(a, b, &manager, "other");
    }
    void TearDown() override
    {
        // A switched-off constraint is in no list of the manager: switch it on so the manager kills it.
        for (cn_constr* c : {dependent, other})
            if (c->isDisabled())
                c->enable();
    }
    // Builds an entry for one dependent. With required 1 the condition must hold, with 0 it must
    // fail; a null condition leaves the entry without conditions and required unused. Callers hand
    // the result to manager.push and never delete it.
    cn_condCnssEntry* entry(cn_constr* condition, int required, cn_constr* dep)
    {
        auto* e = new cn_condCnssEntry;
        if (condition != nullptr)
            e->addCondition(condition, required);
        e->addDependent(dep);
        return e;
    }
    // Destroyed after TearDown has run, so constraints switched back on there are in its lists
    // again by then.
    CNManager manager;
    cn_constr* holding = nullptr;
    cn_constr* failing = nullptr;
    cn_constr* dependent = nullptr;
    cn_constr* other = nullptr;
};

}  // namespace

TEST_F(CondFixture, NoEntriesSwitchNothing)
{
    manager.evaluateConditions();
    EXPECT_EQ(manager.switchedOn(), 0);
    EXPECT_EQ(manager.switchedOff(), 0);
}

TEST_F(CondFixture, FailingConditionsSwitchTheDependentOffAndHoldingOnesBack)
{
    manager.push(entry(failing, 1, dependent));
    manager.evaluateConditions();
    EXPECT_EQ(manager.switchedOff(), 1);
    EXPECT_EQ(manager.switchedOn(), 0);
    EXPECT_TRUE(dependent->isDisabled());
    EXPECT_FALSE(manager.isRegisteredCns(dependent));
    manager.evaluateConditions();   // already off: nothing to report
    // The counters describe the latest evaluation and are not running totals: the 1 from the first
    // pass is gone.
    EXPECT_EQ(manager.switchedOff(), 0);

    manager.clearPending();
    manager.push(entry(failing, 0, dependent));   // "failing must not hold": true
    manager.evaluateConditions();
    // The dependent was still off from the first half, so this 1 is the switch back on.
    EXPECT_EQ(manager.switchedOn(), 1);
    EXPECT_EQ(manager.switchedOff(), 0);
    EXPECT_FALSE(dependent->isDisabled());
    EXPECT_TRUE(manager.isRegisteredCns(dependent));
}

struct TwoEntryCase { const char* name; bool holdingFirst; bool startOff; };
void PrintTo(const TwoEntryCase& c, std::ostream* out) { *out << c.name; }
// CondFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CondOrderTest : public CondFixture, public ::testing::WithParamInterface<TwoEntryCase> {};
const TwoEntryCase kTwoEntryCases[] = {
    {"holding_first_on", true, false},
    {"failing_first_on", false, false},
    {"holding_first_off", true, true},
    {"failing_first_off", false, true},
};

// The two entries disagree about one dependent: 0 = sin 0 wants it on, 1 = sin 0 wants it off. One
// holding entry is enough, whichever was pushed first.
TEST_P(CondOrderTest, ADependentOfAHoldingEntryStaysOn)
{
    if (GetParam().startOff)
        dependent->disable();
    cn_condCnssEntry* on = entry(holding, 1, dependent);
    cn_condCnssEntry* off = entry(failing, 1, dependent);
    manager.push(GetParam().holdingFirst ? on : off);
    manager.push(GetParam().holdingFirst ? off : on);
    manager.evaluateConditions();
    EXPECT_FALSE(dependent->isDisabled());
    // Counts net changes: 1 if the dependent started off, 0 if it was on already. The failing
    // entry adds nothing to switchedOff even when it comes first.
    EXPECT_EQ(manager.switchedOn(), GetParam().startOff ? 1 : 0);
    EXPECT_EQ(manager.switchedOff(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, CondOrderTest, ::testing::ValuesIn(kTwoEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CondFixture, AnEntryWithoutConditionsAlwaysHolds)
{
    // Starts off, so that the evaluation has something to switch and the count can reach 1.
    other->disable();
    manager.push(entry(nullptr, 0, other));
    manager.evaluateConditions();
    EXPECT_FALSE(other->isDisabled());
    EXPECT_EQ(manager.switchedOn(), 1);
}

TEST_F(CondFixture, ManyEntriesAreKept)
{
    // A fixed table of 100 entries used to overflow on the 101st.
    for (int i = 0; i < 150; ++i)
        manager.push(entry(i == 149 ? failing : holding, 1, i == 149 ? other : dependent));
    // Entries 0 to 148 tie dependent to the holding condition; only the last, 149, ties other to
    // the failing one. Finding other disabled therefore shows that the entry at the far end was
    // evaluated too.
    EXPECT_EQ(manager.numEntries(), 150);
    manager.evaluateConditions();
    EXPECT_TRUE(other->isDisabled());
    EXPECT_FALSE(dependent->isDisabled());
}
