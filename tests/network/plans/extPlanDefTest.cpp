// tests/network/plans/extPlanDefTest.cpp
#include "network/plans/extPlanDef.h"

#include "network/CNManager.h"
#include "network/transfer/CSTO_NFT.h"
#include "network/graph/cn_arg.h"
#include "network/containers/cn_list.h"
#include "network/plans/ev_arg.h"
#include "network/plans/ev_compos.h"
#include "network/plans/ev_meas.h"
#include "network/plans/ev_simple.h"
#include "tests/network/plans/RecordedPlanTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using network_test::MapHandler;

// A scalar network of three equations, every argument behind its own transfer object:
//   b = 3*a + 1,  c = 2*b + 0,  t = atan2(c, a);  with a = 2: b = 7, c = 14, t = atan2(14, 2).
struct ScalarNet {
    // Members are destroyed in reverse order of declaration, so the handler and the manager go
    // before this map. Moving the map below the manager would destroy the transfer objects while
    // the manager still exists.
    std::map<std::string, std::unique_ptr<CSTO_paramNFT>> transfers;   // outlive the manager
    CNManager manager;
    MapHandler handler;
    // Plain pointers that this struct never deletes; the constructor makes each object with the
    // manager's address, so they must not be used after the net is gone.
    cn_arg *a, *b, *c, *t, *m1, *n1, *m2, *n2;
    cn_lnEq *eq1, *eq2;
    cn_atan2* eq3;

    // Builds one argument in three linked parts: a named transfer object holding the value, the
    // cn_arg on top of it, and an entry in handler.elements that leads from the transfer object
    // back to the cn_arg. Names must be unique: a second call with the same name would destroy the
    // first transfer object while handler.elements still has its address as a key.
    cn_arg* arg(const char* name, double value)
    {
        auto& transfer = transfers[name];
        transfer = std::make_unique<CSTO_paramNFT>(value);
        transfer->setName(name);
        auto* result = new cn_arg(transfer.get(), &manager, name);
        handler.elements[transfer.get()] = result;
        return result;
    }

    ScalarNet()
    {
        a = arg("a", 2.0);
        b = arg("b", 0.0);
        c = arg("c", 0.0);
        t = arg("t", 0.0);
        m1 = arg("m1", 3.0);
        n1 = arg("n1", 1.0);
        m2 = arg("m2", 2.0);
        n2 = arg("n2", 0.0);
        // The arguments run result, factor, operand, offset, so eq1 reads b = m1 * a + n1 = 3 * 2
        // + 1 = 7. The dump lists them in the same order.
        eq1 = new cn_lnEq(b, m1, a, n1, &manager, "eq1");
        eq2 = new cn_lnEq(c, m2, b, n2, &manager, "eq2");
        eq3 = new cn_atan2(t, c, a, &manager, "eq3");
    }

    // Calls ev_init on the inputs as well as on the results, so that a second evaluation cannot
    // pass on values left by the first. After it b reads 0.0 again, the value its transfer object
    // was made with.
    void resetEvaluation()
    {
        for (cn_arg* x : {a, b, c, t, m1, n1, m2, n2})
            x->ev_init();
    }
};

// Runs every step; false at the first failure.
bool evaluateAll(const std::vector<std::unique_ptr<ev_base>>& steps)
{
    // Order matters to the callers: each step may read what an earlier one computed, as c needs b
    // and t needs c. An empty list counts as success.
    for (const auto& step : steps)
        if (step->evaluate() == 0)
            return false;
    return true;
}

// dump() writes to stderr, so its text is caught there. GoogleTest allows one stderr capture at a
// time, which means this must not be called while a test has its own capture open.
std::string dumpText(const extPlanDef& plan)
{
    testing::internal::CaptureStderr();
    plan.dump();
    return testing::internal::GetCapturedStderr();
}

// A plan of entries of the given kinds, without targets.
void appendKinds(extPlanDef& plan, const std::vector<int>& kinds, extPlanDefHandler* handler = nullptr)
{
    // Each entry gets no target, no arguments and config 0, so tests built on this depend on the
    // kinds and the handler alone. With the default null handler the entries serve for inspecting
    // a plan, not for rebuilding steps.
    for (int kind : kinds)
        plan.append(new extPlanDefEntry(kind, nullptr, handler, {}, 0));
}

// The dump tests compare the complete output, so the dashes and the blank line after the footer
// have to match character for character.
const char* const kDumpHeader = "-------------- extPlanDef ----------------\n";
const char* const kDumpFooter = "# ----------------------------------------\n\n";

}  // namespace

// Checks the two lookups against each other: id to name, and name back to id. An id without a name
// yields null, a name without an id yields 0.
TEST(extPlanDefTest, TypeNamesAndIds)
{
    struct Case {
        int id;
        const char* name;
    };
    // The null rows cover 0, the gaps 3 and 167 inside the numbering, and -1 and 174 just outside
    // it. The named rows include neighbours of those gaps, where a table shifted by one would
    // show.
    const Case cases[] = {{0, nullptr},          {1, "ev_fail"},    {3, nullptr},          {7, "ev_arg_lnEq"},
                          {49, "ev2_pt_dd"},     {150, "ms_sin"},   {166, "ms3_vtovd"},    {167, nullptr},
                          {168, "ms3_deqd"},     {173, "ms3_veqv"}, {174, nullptr},        {-1, nullptr}};
    for (const Case& c : cases) {
        const char* name = evaluatorTypeName(c.id);
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr) << c.id;
        } else {
            ASSERT_NE(name, nullptr) << c.id;
            EXPECT_STREQ(name, c.name);
            EXPECT_EQ(evaluatorTypeId(c.name), c.id);
        }
    }
    // 0 can stand for "not found" because id 0 has no name itself. "ev_chk" is a purpose name
    // known to purposeId, yet it is no evaluator kind.
    EXPECT_EQ(evaluatorTypeId("ev_chk"), 0);
    EXPECT_EQ(evaluatorTypeId("no such kind"), 0);
    EXPECT_EQ(evaluatorTypeId(nullptr), 0);
    // The round trip over the whole range also catches a name used twice: the lookup can return
    // just one of the two ids, so the other one fails here. Gaps are skipped.
    for (int id = 1; id <= 173; ++id) {
        if (const char* name = evaluatorTypeName(id)) {
            EXPECT_EQ(evaluatorTypeId(name), id) << name;
        }
    }
}

TEST(extPlanDefTest, MaxGuessDepthFollowsTheBrackets)
{
    extPlanDef plan;
    EXPECT_EQ(plan.maxGuessDepth(), 0);
    // Counting a guess as one up and a measurement as one down gives 1, 2, 1, 2, 1, 0, so the
    // deepest nesting is 2 although there are three guesses.
    appendKinds(plan, {10, 10, 153, 10, 153, 153});   // gs gs ms gs ms ms
    EXPECT_EQ(plan.maxGuessDepth(), 2);
    EXPECT_EQ(plan.count(), 6);
}

// Entries start with config 5, so a config that was left alone can be told from one that was set
// to 0.
TEST(extPlanDefTest, SetConfigsByEntryIndex)
{
    extPlanDef plan;
    for (int i = 0; i < 5; ++i)
        plan.append(new extPlanDefEntry(2, nullptr, nullptr, {}, 5));
    auto configs = [&] {
        std::vector<int> out;
        for (auto* e = plan.first(); e != nullptr; e = e->next())
            out.push_back(e->getConfig());
        return out;
    };
    // An empty set of configs changes nothing, whereas a non-empty one rewrites the whole plan:
    // indices it names get their value and the others drop to 0. With {1, 7} and {3, 9} the five
    // entries go from all 5 to 0, 7, 0, 9, 0.
    plan.setConfigs({});
    EXPECT_EQ(configs(), (std::vector<int>{5, 5, 5, 5, 5}));
    plan.setConfigs({{1, 7}, {3, 9}});
    EXPECT_EQ(configs(), (std::vector<int>{0, 7, 0, 9, 0}));
}

TEST(extPlanDefTest, ClearEmptiesAndCopyIsDeep)
{
    extPlanDef plan;
    appendKinds(plan, {2, 10, 153});
    // The copy is taken before clear(), so the checks on it below would fail if both plans shared
    // their entries.
    extPlanDef copy(plan);
    EXPECT_EQ(plan.clear(), nullptr);
    EXPECT_EQ(plan.count(), 0);
    EXPECT_EQ(plan.first(), nullptr);
    // An assertion that stops the test, because the next lines follow the links of the copy
    // without checking for null.
    ASSERT_EQ(copy.count(), 3);
    EXPECT_EQ(copy.first()->next()->getKind(), 10);
    // Going back from the last entry reaches the middle one, which shows that the copy has its
    // backward links rebuilt as well as its forward ones.
    EXPECT_EQ(copy.last()->previous()->getKind(), 10);
    EXPECT_EQ(copy.last()->next(), nullptr);
}

TEST(extPlanDefTest, EntryKindClasses)
{
    CSTO_paramNFT target;
    struct Case {
        int kind;
        bool withTarget, guess, measurement, plain, targeted;
    };
    // At most one flag is set per row, so the classes exclude each other. Kinds 3 and 0 belong to
    // none of them, and for 0 even a target does not change that.
    const Case cases[] = {
        {10, true, true, false, false, false},  {153, false, false, true, false, false},
        {2, false, false, false, true, false},  {9, true, false, false, false, true},
        {3, false, false, false, false, false}, {0, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        extPlanDefEntry entry(c.kind, c.withTarget ? &target : nullptr, nullptr, {}, 0);
        EXPECT_EQ(entry.isGuess(), c.guess) << c.kind;
        EXPECT_EQ(entry.isMeasurement(), c.measurement) << c.kind;
        EXPECT_EQ(entry.isPlainEvaluator(), c.plain) << c.kind;
        EXPECT_EQ(entry.isTargetEvaluator(), c.targeted) << c.kind;
    }
}

// The five known names map to 0 through 4 and an unknown one to 5. The comparison is
// case-sensitive: "ev_Simple" is unknown, and the message about it goes to stdout, not to stderr
// as with makeConstructor.
TEST(extPlanDefTest, PurposeIds)
{
    extPlanDefHandler handler;
    const std::pair<const char*, int> cases[] = {
        {"ev_simple", 0}, {"ev_guess", 1}, {"ev_meas", 2}, {"ev_chk", 3}, {"ev_compos", 4}};
    for (const auto& c : cases)
        EXPECT_EQ(handler.purposeId(c.first), c.second);
    testing::internal::CaptureStdout();
    EXPECT_EQ(handler.purposeId("ev_Simple"), 5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "unknown purpose ID ev_Simple\n");
}

// Takes a plan through its whole life: evaluate the steps, record them, copy the plan, clear the
// source, rebuild steps from the copy and evaluate again. Both evaluations must give b = 7, c = 14
// and t = atan2(14, 2).
TEST(extPlanDefTest, RecordedPlanDumpsCopiesAndRebuildsToTheSameValues)
{
    ScalarNet net;
    std::vector<std::unique_ptr<ev_base>> original;
    original.emplace_back(new ev_arg_lnEq(net.b, net.eq1));
    original.emplace_back(new ev_arg_lnEq(net.c, net.eq2));
    original.emplace_back(new ev_arg_atan2(net.t, net.eq3));
    ASSERT_TRUE(evaluateAll(original));
    EXPECT_DOUBLE_EQ(net.b->getEvalValue(), 7.0);
    EXPECT_DOUBLE_EQ(net.c->getEvalValue(), 14.0);
    EXPECT_DOUBLE_EQ(net.t->getEvalValue(), std::atan2(14.0, 2.0));

    extPlanDef plan;
    for (const auto& step : original)
        plan.record(&net.handler, step.get());
    // Each dump line has the form "kind ( target : arguments )". The equation's name is not
    // printed, so it is checked separately through getCnsNames().
    const std::string expected = std::string(kDumpHeader) + "ev_arg_lnEq ( b : b, m1, a, n1 )\n" +
                                 "ev_arg_lnEq ( c : c, m2, b, n2 )\n" + "ev_arg_atan2 ( t : t, c, a )\n" +
                                 kDumpFooter;
    EXPECT_EQ(dumpText(plan), expected);
    EXPECT_EQ(plan.first()->getCnsNames(), std::vector<std::string>{"eq1"});

    extPlanDef copy;
    copy.copyFrom(plan);
    // Clearing the source before the copy is dumped and replayed proves that the copy needs
    // nothing from the plan it came from.
    plan.clear();
    EXPECT_EQ(dumpText(copy), expected);

    // Without this reset the values 7 and 14 from the first run would still be there, and the
    // final checks would pass even if the rebuilt steps did nothing.
    net.resetEvaluation();
    ev_solver rebuilt(net.manager.getContext(), 0, 0, "rebuilt");
    // The cursor is passed by reference and tells where the replay stands. It starts as null for a
    // replay from the first entry and is null again once the plan is used up.
    extPlanDefEntry* cursor = nullptr;
    ASSERT_TRUE(rebuilt.buildFromExtPlan(&copy, cursor));
    EXPECT_EQ(cursor, nullptr);
    ASSERT_EQ(rebuilt.getCount(), 3);
    EXPECT_EQ(rebuilt.stepAt(0)->getKindId(), evKindArgLnEq);
    EXPECT_EQ(rebuilt.stepAt(2)->getKindId(), evKindArgAtan2);
    // Still 0.0: building creates the steps without running them, and values appear with
    // evaluate() below.
    EXPECT_EQ(net.b->getEvalValue(), 0.0);
    ASSERT_EQ(rebuilt.evaluate(), 1);
    EXPECT_DOUBLE_EQ(net.b->getEvalValue(), 7.0);
    EXPECT_DOUBLE_EQ(net.c->getEvalValue(), 14.0);
    EXPECT_DOUBLE_EQ(net.t->getEvalValue(), std::atan2(14.0, 2.0));
}

// The second entry has kind 1, named ev_fail, and still comes back as evKindNop, so the base
// handler does not turn kinds into real steps. The build returns false but the solver holds one
// step per entry.
TEST(extPlanDefTest, BaseHandlerReplaysEveryEntryAsADoNothingStep)
{
    extPlanDefHandler handler;
    extPlanDef plan;
    appendKinds(plan, {2, 1}, &handler);
    ev_solver rebuilt(nullptr, 0, 0, "rebuilt");
    extPlanDefEntry* cursor = nullptr;
    EXPECT_FALSE(rebuilt.buildFromExtPlan(&plan, cursor));
    ASSERT_EQ(rebuilt.getCount(), 2);
    EXPECT_EQ(rebuilt.stepAt(1)->getKindId(), evKindNop);
}

// Checks how makeConstructor reacts when the target or the constraint list does not fit the kind:
// it returns null and writes one line to stderr that names the kind and the target.
TEST(extPlanDefTest, MakeConstructorReportsWronglyTypedElements)
{
    ScalarNet net;
    struct Case {
        int kind;
        bool targetIsEquation;
        bool withEquation;
        const char* line;   // null: a step is made without a line
    };
    // Kinds 7 and 8 need an equation in the list, so a valid target b alone is not enough. Kind 7
    // with eq1 as both equation and target gets past the equation search and fails at the cast to
    // cn_arg. Kinds 9 and 10 need no equation and report just the cast.
    const Case cases[] = {
        {7, false, false, "ERROR: extPlanDefHandler::makeConstructor(ev_arg_lnEq, b) -> no cn_lnEq found\n"},
        {8, false, false, "ERROR: extPlanDefHandler::makeConstructor(ev_arg_atan2, b) -> no cn_atan2 found\n"},
        {7, true, true, "ERROR: extPlanDefHandler::makeConstructor(ev_arg_lnEq, eq1) -> can't cast cn_arg\n"},
        {9, true, false, "ERROR: extPlanDefHandler::makeConstructor(ev_arg_none, eq1) -> can't cast cn_arg\n"},
        {10, true, false, "ERROR: extPlanDefHandler::makeConstructor(gs_arg, eq1) -> can't cast cn_arg\n"},
        {7, false, true, nullptr},
        {10, false, false, nullptr},
    };
    for (const Case& c : cases) {
        cn_list constraints;
        if (c.withEquation)
            constraints.append(listEntry(net.eq1));
        // The cast gives both branches of the conditional a common type; cn_lnEq* and cn_arg*
        // would not convert to each other.
        cn_element* target = c.targetIsEquation ? static_cast<cn_element*>(net.eq1) : net.b;
        // The capture encloses the one call and ends before the checks, so err holds nothing but
        // what makeConstructor printed.
        testing::internal::CaptureStderr();
        std::unique_ptr<ev_base> step(net.handler.makeConstructor(c.kind, target, constraints, 0));
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.line != nullptr) {
            EXPECT_EQ(step, nullptr) << c.line;
            EXPECT_EQ(err, c.line);
        } else {
            ASSERT_NE(step, nullptr) << c.kind;
            EXPECT_EQ(step->getKindId(), c.kind);
            EXPECT_EQ(err, "");
        }
    }
    cn_list none;
    testing::internal::CaptureStderr();
    // A null target is printed as unknownObj. With an empty list the missing equation is what gets
    // reported.
    EXPECT_EQ(net.handler.makeConstructor(7, nullptr, none, 0), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: extPlanDefHandler::makeConstructor(ev_arg_lnEq, unknownObj) -> no cn_lnEq found\n");
    // These kinds yield null even with a valid target. Having a name does not help: 49 is
    // ev2_pt_dd in the name table, while 174 has no name.
    for (int kind : {4, 5, 6, 11, 49, 174})
        EXPECT_EQ(net.handler.makeConstructor(kind, net.b, none, 0), nullptr) << kind;
    // Kind 0 yields no null but a failing step, and it needs neither target nor equation for that.
    std::unique_ptr<ev_base> fail(net.handler.makeConstructor(0, nullptr, none, 0));
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->getKindId(), evKindFail);
}

TEST(extPlanDefTest, DumpOfAnUnnamedKindAndMissingReferences)
{
    extPlanDef plan;
    plan.append(new extPlanDefEntry(3, nullptr, nullptr, {}, 0));
    plan.append(new extPlanDefEntry(2, nullptr, nullptr, {nullptr}, 0));
    EXPECT_EQ(dumpText(plan), std::string(kDumpHeader) + "??? ( ??? :)\nev_nop ( ??? : ??? )\n" + kDumpFooter);
}

// A recorded plan outlives the model elements it names: the dump keeps the recorded names and
// every reference (also in copies) reads null once its transfer object is gone.
TEST(extPlanDefTest, ReferencesOfDeletedTransferObjectsReadNull)
{
    auto target = std::make_unique<CSTO_paramNFT>(1.0);
    target->setName("p1");
    auto arg = std::make_unique<CSTO_paramNFT>(2.0);
    arg->setName("p2");
    MapHandler handler;
    extPlanDef plan;
    // The entry gets raw pointers while the test keeps ownership, which is what allows the objects
    // to be deleted below while the plan still refers to them.
    plan.append(new extPlanDefEntry(9, target.get(), &handler, {arg.get()}, 0));
    extPlanDef copy(plan);
    const std::string before = dumpText(plan);
    EXPECT_EQ(before, std::string(kDumpHeader) + "ev_arg_none ( p1 : p2 )\n" + kDumpFooter);

    target.reset();
    arg.reset();
    // The copy was made while both objects were alive, so its references have to notice the
    // deletion on their own, independently of those in the source plan.
    for (const extPlanDef* p : {&plan, &copy}) {
        EXPECT_EQ(p->first()->getTarget().get(), nullptr);
        EXPECT_EQ(p->first()->getArgs()[0].get(), nullptr);
        EXPECT_EQ(dumpText(*p), before);
        EXPECT_EQ(p->first()->resolve(), nullptr);
    }
}

namespace {

// A composite step holding its steps, recorded the way composites record themselves.
class TestBlock : public ev_base {
public:
    TestBlock() : ev_base("block") {}
    std::vector<std::unique_ptr<ev_base>> steps;
    int isSimpleStep() const override { return 0; }
    // Hands each step back to record(), which calls this method again for a nested block, so the
    // entries end up flat and in step order. The block adds no entry for itself; true reports that
    // it has been recorded.
    bool toExtPlanDef(extPlanDefHandler* handler, extPlanDef* plan) override
    {
        for (auto& step : steps)
            plan->record(handler, step.get());
        return true;
    }
};

}  // namespace

// A composite is recorded as the entries of its steps, nested blocks included, not as one entry
// of kind 0 (which would replay as a failing step).
TEST(extPlanDefTest, CompositeStepsRecordTheirStepsRecursively)
{
    ScalarNet net;
    auto inner = std::make_unique<TestBlock>();
    inner->steps.emplace_back(new gs_arg(net.a));
    inner->steps.emplace_back(new ev_arg_lnEq(net.b, net.eq1));
    inner->steps.emplace_back(new ms_lnEq(net.eq2));
    TestBlock outer;
    outer.steps.emplace_back(new ev_nop());
    // The outer block owns the inner one from here on; inner is null after the move and must not
    // be used again.
    outer.steps.emplace_back(std::move(inner));
    outer.steps.emplace_back(new ev_fail());

    extPlanDef plan;
    plan.record(&net.handler, &outer);
    std::vector<int> kinds;
    for (auto* e = plan.first(); e != nullptr; e = e->next())
        kinds.push_back(e->getKind());
    // The inner block's three steps stand between the outer nop and the outer fail, with no entry
    // marking where the block begins or ends. The guess and the measurement are the brackets that
    // remain, hence a depth of 1.
    EXPECT_EQ(kinds, (std::vector<int>{evKindNop, evKindGsArg, evKindArgLnEq, evKindMsLnEq, evKindFail}));
    EXPECT_EQ(plan.maxGuessDepth(), 1);
    EXPECT_EQ(plan.first()->next()->getTargetName(), "a");
}

namespace {

// The kind ids of a composite's steps, in order (0 for a nested composite).
std::vector<int> kindsOf(const ev_compos& composite)
{
    std::vector<int> out;
    for (int i = 0; i < composite.getCount(); ++i)
        out.push_back(composite.stepAt(i)->getKindId());
    return out;
}

// Builds a step from the entry's kind alone: a guess of a, a measurement of eq1, the do-nothing
// and the failing step.
class KindHandler : public extPlanDefHandler {
public:
    explicit KindHandler(ScalarNet& net) : net_(net) {}
    // The entries made by appendKinds have no target, so a and eq1 come from the net and not from
    // the entry. Each call makes a new step; a kind not listed gives null.
    ev_base* applyExtPlanDef(extPlanDefEntry* entry) override
    {
        switch (entry->getKind()) {
        case evKindGsArg: return new gs_arg(net_.a);
        case evKindMsLnEq: return new ms_lnEq(net_.eq1);
        case evKindNop: return new ev_nop();
        case evKindFail: return new ev_fail();
        default: return nullptr;
        }
    }

private:
    // A reference, so the net has to outlive the handler.
    ScalarNet& net_;
};

}  // namespace

// After an iterative block has consumed its entries through the measurement, the rebuild goes on
// with the entry right after it; none is skipped.
TEST(extPlanDefTest, ReplayContinuesWithTheEntryAfterABlock)
{
    ScalarNet net;
    KindHandler handler(net);
    extPlanDef plan;
    // The guess at index 1 opens a block and the measurement at index 3 closes it. Six entries
    // therefore become four outer steps, nop, block, fail, nop, with three steps inside the block.
    appendKinds(plan, {evKindNop, evKindGsArg, evKindNop, evKindMsLnEq, evKindFail, evKindNop}, &handler);

    ev_solver rebuilt(net.manager.getContext(), 0, 0, "rebuilt");
    extPlanDefEntry* cursor = nullptr;
    // True although the plan contains a failing step: the build asks whether steps can be made,
    // not whether they would succeed.
    EXPECT_TRUE(rebuilt.buildFromExtPlan(&plan, cursor));
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(kindsOf(rebuilt), (std::vector<int>{evKindNop, 0, evKindFail, evKindNop}));
    const auto* block = dynamic_cast<const ev_compos*>(rebuilt.stepAt(1));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(kindsOf(*block), (std::vector<int>{evKindGsArg, evKindNop, evKindMsLnEq}));
}

// A measurement closes a block that a guess has opened. With no guess before it the build returns
// false, and a do-nothing step takes its place in the solver.
TEST(extPlanDefTest, MeasurementOutsideABlockFailsTheReplay)
{
    ScalarNet net;
    ms_lnEq measure(net.eq1);
    extPlanDef plan;
    plan.record(&net.handler, &measure);
    ev_solver rebuilt(net.manager.getContext(), 0, 0, "rebuilt");
    extPlanDefEntry* cursor = nullptr;
    EXPECT_FALSE(rebuilt.buildFromExtPlan(&plan, cursor));
    EXPECT_EQ(kindsOf(rebuilt), (std::vector<int>{evKindNop}));
}
