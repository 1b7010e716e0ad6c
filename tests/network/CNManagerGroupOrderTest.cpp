// tests/network/CNManagerGroupOrderTest.cpp
#include "network/CNManager.h"

#include "network/containers/arrayOfObjPoiVec.h"
#include "network/graph/cn_arg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ChangingManager : public CNManager {
public:
    void setChange(cn_object* object, int maxDof)
    {
        changeObject_ = object;
        maxDofMode_ = maxDof;
    }
};

// Argument states 1-4 stand for the type letters p, r, d, c of the type order.
cn_arg* typedArg(CNManager& manager, const char* name, int state)
{
    auto* arg = new cn_arg(0.0, &manager, name);
    arg->setState(state);
    return arg;
}

std::string orderNames(const CNManager& manager)
{
    std::string names;
    for (unsigned i = 0; i < manager.groupOrder().count(); ++i)
        names += (*manager.groupOrder().at(i))->getName();
    return names;
}

// A chain z - a - r - p of sine equations, z the changed object: the walk meets z, a, r, p.
struct ChainCase {
    const char* name;
    const char* typeOrder;   // null: the context's default
    int maxDof, useTypes, reverse;
    const char* expected;
};
void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }
const ChainCase kChainCases[] = {
    // "cpord": p bucket, r bucket, d bucket holding z then a (reversed: a first).
    {"default_order_reversed", nullptr, 0, 1, 1, "praz"},
    {"default_order_in_walk_order", nullptr, 0, 1, 0, "prza"},
    // Types off: one other bucket in walk order, reversed.
    {"types_off", nullptr, 0, 0, 1, "praz"},
    // '?' takes the untyped r, '@' the changed z.
    {"question_and_at", "d?@p", 1, 1, 1, "arzp"},
    {"no_at_puts_start_last", "d?p", 1, 1, 1, "arpz"},
    {"no_question_puts_others_last", "d@p", 1, 1, 1, "azpr"},
};
class GroupOrderChain : public ::testing::TestWithParam<ChainCase> {};

}  // namespace

TEST_P(GroupOrderChain, FollowsTypeOrderAndStartPlacement)
{
    const ChainCase& c = GetParam();
    ChangingManager manager;
    cnContext* context = manager.getContext();
    if (c.typeOrder != nullptr)
        context->getFirstTypeOrderMap().setDefaultOrder(c.typeOrder);
    context->DBG_B_USE_TYPE_IN_DA = c.useTypes;
    context->DBG_B_REVS_SORT = c.reverse;
    auto* z = typedArg(manager, "z", 3);
    auto* a = typedArg(manager, "a", 3);
    auto* r = typedArg(manager, "r", 2);
    auto* p = typedArg(manager, "p", 1);
    new cn_sin(a, z, &manager, "");
    new cn_sin(r, a, &manager, "");
    new cn_sin(p, r, &manager, "");
    typedArg(manager, "x", 3);   // not connected to z: the walk never meets it
    manager.setChange(z, c.maxDof);
    ASSERT_TRUE(manager.computeGroupOrder());
    std::string expected = c.expected;
    EXPECT_EQ(orderNames(manager), expected);
    std::vector<unsigned> ids;
    manager.groupOrderToIds(ids);
    ASSERT_EQ(ids.size(), 4u);
    int group = -1;
    char letter = '?';
    manager.groupOfElement(manager.findObjectByName(expected.substr(0, 1).c_str()), group, letter);
    EXPECT_EQ(ids[0], unsigned(group));
}

INSTANTIATE_TEST_SUITE_P(Table, GroupOrderChain, ::testing::ValuesIn(kChainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GroupOrder, WithoutChangeObjectTakesEveryObjectWithDofByType)
{
    CNManager manager;
    typedArg(manager, "a", 3);
    auto* b = typedArg(manager, "b", 1);
    typedArg(manager, "c", 3);
    typedArg(manager, "k", 3)->updateDof();   // cardinality 0: never listed
    ASSERT_TRUE(manager.computeGroupOrder());
    EXPECT_EQ(orderNames(manager), "bca");   // p before d, the d bucket reversed
    b->updateDof();
    ASSERT_TRUE(manager.computeGroupOrder());
    EXPECT_EQ(orderNames(manager), "ca");
    manager.getContext()->DBG_B_USE_TYPE_IN_DA = 0;
    manager.getContext()->DBG_B_REVS_SORT = 0;
    ASSERT_TRUE(manager.computeGroupOrder());
    EXPECT_EQ(orderNames(manager), "ac");
}

TEST(GroupOrder, PrintedUnderItsSwitch)
{
    CNManager manager;
    typedArg(manager, "a", 3);
    manager.getContext()->DBG_P_DA_GRP_ORDER = 1;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(manager.computeGroupOrder());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " o, c, e, d  ty  name\n 1, 0, 0, 0   ?  a\n");
}

TEST(GroupOrder, FeatureHierarchyPutsTheStartAndItsSubsFirst)
{
    // s holds x; y is unrelated. By type alone (no change object) the order would be s, y, x.
    CNManager manager;
    auto* s = typedArg(manager, "s", 1);
    auto* x = typedArg(manager, "x", 3);
    typedArg(manager, "y", 3);
    manager.linkSubFeatures(x, s);
    manager.getContext()->DBG_B_USE_FEAT_IN_DA = 1;
    testing::internal::CaptureStdout();
    manager.setActFeature(s);
    ASSERT_TRUE(manager.computeGroupOrder());
    testing::internal::GetCapturedStdout();
    // Near set in the second table's order "dcpor": x (d) before s (p); then the rest: y.
    EXPECT_EQ(orderNames(manager), "xsy");
}

TEST(GroupOrder, FeatureOrderWithoutRelativesFallsBackToTheWalk)
{
    CNManager manager;
    auto* s = typedArg(manager, "s", 1);
    typedArg(manager, "a", 3);
    typedArg(manager, "c", 3);
    manager.getContext()->DBG_B_USE_FEAT_IN_DA = 1;
    testing::internal::CaptureStdout();
    manager.setActFeature(s);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(manager.computeGroupOrder());
    EXPECT_EQ(orderNames(manager), "sca");
    EXPECT_EQ(manager.getContext()->DBG_B_USE_FEAT_IN_DA, 1);
}

TEST(arrayOfObjPoiVec, HighLettersIndexTheLetterMapSafely)
{
    // A type-order text from a command may hold bytes above 127.
    CNManager manager;
    auto* a = typedArg(manager, "a", 0);
    KVNArray<cn_object*> out;
    arrayOfObjPoiVec buckets(*manager.getContext(), 4, &out, '\0', 0);
    buckets.setTypeOrder("\xe9?");
    buckets.addByType('\xe9', a, false);
    buckets.flush();
    ASSERT_EQ(out.count(), 1u);
    EXPECT_EQ(*out.at(0), a);
}
