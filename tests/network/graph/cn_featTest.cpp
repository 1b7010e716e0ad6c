// tests/network/graph/cn_featTest.cpp
#include "network/graph/cn_feat.h"

#include "network/CNManager.h"
#include "network/graph/cn_arg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A bare feature as the hierarchy tests need it; killing is not part of these tests.
class Feature : public cn_feat {
public:
    explicit Feature(const char* name) : cn_feat(name) {}
};

// Writes the link at both ends, the part naming its whole and the whole naming its part, because
// the tests below walk it upwards as well as downwards.
void relate(cn_feat& sub, cn_feat& whole)
{
    sub.addSuper(&whole);
    whole.addSub(&sub);
}

std::vector<std::string> names(const cn_featList& list)
{
    std::vector<std::string> result;
    cn_featNode* cursor = nullptr;
    // A stored null item and the end of the list both give a null feature, so the cursor has to
    // tell them apart: the loop ends only when both are null.
    for (cn_feat* f = list.first(cursor); f != nullptr || cursor != nullptr; f = cn_featList::next(cursor))
        result.push_back(f != nullptr ? f->getName() : "(null)");
    return result;
}

}  // namespace

TEST(cn_feat, TypeStringAndNameDefaults)
{
    Feature f(nullptr);
    EXPECT_STREQ(f.getName(), "");
    EXPECT_EQ(f.getTypeChar(), '?');
    f.setTypeString("point");
    EXPECT_EQ(f.getTypeChar(), 'p');
    f.setTypeString("");
    EXPECT_EQ(f.getTypeChar(), '?');
    // A real type is set first, so that the null on the next step has something to reset;
    // otherwise the '?' could be left over from the empty string.
    f.setTypeString("line");
    f.setTypeString(nullptr);
    EXPECT_EQ(f.getTypeChar(), '?');
    f.setName(nullptr);
    EXPECT_STREQ(f.getName(), "");
    EXPECT_STREQ(nameOf(&f), "???");
    EXPECT_STREQ(nameOf(nullptr), "???");
}

TEST(cn_feat, RemoveSubRemovesEveryOccurrence)
{
    Feature whole("w");
    Feature x("x");
    Feature y("y");
    whole.addSub(&x);
    whole.addSub(&y);
    whole.addSub(&x);
    // The result counts the removed entries: from x, y, x both x go, which gives 2 and leaves y.
    EXPECT_EQ(whole.removeSub(&x), 2);
    EXPECT_EQ(whole.numSubs(), 1);
    EXPECT_EQ(names(whole.subList()), std::vector<std::string>{"y"});
    whole.addSub(&x);   // the tail must have followed the removals
    EXPECT_EQ(names(whole.subList()), (std::vector<std::string>{"y", "x"}));
    // x and y are declared after whole and so destroyed before it; their entries are taken out
    // while both still exist.
    whole.removeSub(&x);
    whole.removeSub(&y);
}

TEST(cn_feat, DestructorUnlinksBothSides)
{
    Feature whole("w");
    Feature part("p");
    {
        // middle sits between whole and part and dies at the end of this block, so the counts
        // checked afterwards show what its destructor did to the neighbour above and the one
        // below.
        Feature middle("m");
        relate(middle, whole);
        relate(part, middle);
        EXPECT_EQ(whole.numSubs(), 1);
    }
    EXPECT_EQ(whole.numSubs(), 0);
    EXPECT_EQ(part.numSupers(), 0);
}

TEST(cn_featList, NextWithNullCursorStaysNull)
{
    cn_featNode* cursor = nullptr;
    EXPECT_EQ(cn_featList::next(cursor), nullptr);
    EXPECT_EQ(cursor, nullptr);
}

TEST(cn_featList, PopFrontOfLastNodeLeavesUsableList)
{
    Feature a("a");
    cn_featList list;
    list.append(&a);
    cn_feat* popped = nullptr;
    EXPECT_EQ(list.popFront(popped), 1);
    EXPECT_EQ(popped, &a);
    EXPECT_EQ(list.popFront(popped), 0);
    // Appending to the emptied list checks that no end pointer still refers to the node that was
    // popped.
    list.append(&a);
    EXPECT_EQ(names(list), std::vector<std::string>{"a"});
}

TEST(cn_featList, PrintShowsNamesAndNullItems)
{
    Feature a("alpha");
    cn_featList list;
    testing::internal::CaptureStdout();
    list.print();
    list.append(&a);
    list.append(nullptr);
    list.print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "List is empty!\nList includes 2 elements.\n  1: alpha\n  2: no name, NULL-POINTER !!! \n");
}

// Chain a > b > c (a contains b, b contains c) with a sibling d of b under a.
class CNFInfoITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters to the expected lists: a receives b before d, so b comes first
        // wherever the two share a level.
        relate(b, a);
        relate(c, b);
        relate(d, a);
    }
    Feature a{"a"}, b{"b"}, c{"c"}, d{"d"};
    CNFInfoI walker;
};

TEST_F(CNFInfoITest, CollectSubsDeepListsLevelByLevel)
{
    cn_featList start;
    start.append(&b);
    // The user word carries the level. The start feature needs one before the walk, as each step
    // down gives one less: b at 0 puts c at -1.
    b.setUserWord(0);
    cn_featList out;
    walker.collectSubsDeep(start, out, true);
    EXPECT_EQ(names(out), std::vector<std::string>{"c"});
    EXPECT_EQ(c.getUserWord(), -1);

    // walker has already visited c and would leave it out, so a second one is used. out still
    // holds c from the first call, and the expected list shows that it is emptied before being
    // filled.
    CNFInfoI fresh;
    cn_featList fromA;
    fromA.append(&a);
    a.setUserWord(0);
    fresh.collectSubsDeep(fromA, out, true);
    EXPECT_EQ(names(out), (std::vector<std::string>{"b", "d", "c"}));
    EXPECT_EQ(b.getUserWord(), -1);
    EXPECT_EQ(c.getUserWord(), -2);
}

TEST_F(CNFInfoITest, CollectSubsDeepestFirstReversesTheLevels)
{
    cn_featList fromA;
    fromA.append(&a);
    a.setUserWord(0);
    cn_featList out;
    walker.collectSubsDeepestFirst(fromA, out, true);
    // Only the levels are reversed: c at -2 comes first, then b and d at -1 in their usual order.
    EXPECT_EQ(names(out), (std::vector<std::string>{"c", "b", "d"}));
}

TEST_F(CNFInfoITest, SharedWalkerNeverListsTwiceUntilCleared)
{
    cn_featList fromA;
    fromA.append(&a);
    cn_featList out;
    walker.collectSubs(fromA, out, true);
    EXPECT_EQ(out.getCount(), 2);
    walker.collectSubs(fromA, out, true);
    EXPECT_EQ(out.getCount(), 0);
    walker.clearVisited();
    walker.collectSubs(fromA, out, true);
    EXPECT_EQ(out.getCount(), 2);
}

TEST_F(CNFInfoITest, BrothersAndHigherLevels)
{
    // The result is 1 for a first visit and 0 for a repeat. Marking b here also matters below,
    // where b is not listed among its own brothers.
    ASSERT_EQ(walker.visitWithLevel(&b, 0), 1);
    EXPECT_EQ(walker.visitWithLevel(&b, 0), 0);
    cn_featList brothers;
    // a is put one level above b by hand; d then ends at 0, the same level as b.
    a.setUserWord(1);
    b.collectBrothers(brothers, walker, true);
    EXPECT_EQ(names(brothers), std::vector<std::string>{"d"});
    EXPECT_EQ(d.getUserWord(), 0);

    // Needs its own walker, since b and d are already marked in the first. From c at 0 the climb
    // lists b, then its brother d, then a at level 2.
    CNFInfoI other;
    other.visitWithLevel(&c, 0);
    cn_featList higher;
    c.collectHigher(higher, other, true);
    EXPECT_EQ(names(higher), (std::vector<std::string>{"b", "d", "a"}));
    EXPECT_EQ(a.getUserWord(), 2);
}

TEST_F(CNFInfoITest, FindLowestLeavesTheWalkerUntouched)
{
    // From d at level 0: a is at 1, its subs b and d at 0, c below b at -1: c is the lowest.
    d.setUserWord(0);
    EXPECT_EQ(walker.findLowest(&d), &c);
    EXPECT_EQ(c.getUserWord(), -1);
    // The search writes levels into the user words but leaves no visited marks, so the same walker
    // can still collect these features afterwards.
    EXPECT_EQ(walker.isVisited(&c), 0);
    EXPECT_EQ(walker.isVisited(&a), 0);
}

// The kill protocol of a memory object, seen through a scalar argument of a manager.
TEST(KVMemObj, SecondKillIsRefusedAndForcedKillDeletes)
{
    CNManager manager;
    auto* arg = new cn_arg(1.0, &manager, "p");
    ASSERT_EQ(arg->startKill(), 1);
    EXPECT_EQ(arg->killYourSelf(0), 0);             // kill already started: nothing deleted
    EXPECT_TRUE(manager.isRegistered(arg));
    EXPECT_NE(arg->killYourSelf(KVMemObj::kForcedKill), 0);
    // The forced kill has deleted the argument, so arg must not be used any more; the check asks
    // the manager by name instead.
    EXPECT_EQ(manager.findObjectByName("p"), nullptr);
}

TEST(KVMemObj, StartKillTracesUnderTheDeleteSwitch)
{
    CNManager manager;
    auto* arg = new cn_arg(1.0, &manager, "p");
    manager.getContext()->DBG_P_COM_CNDEL = 1;
    testing::internal::CaptureStdout();
    arg->startKill();
    arg->startKill();
    const std::string out = testing::internal::GetCapturedStdout();
    manager.getContext()->DBG_P_COM_CNDEL = 0;
    EXPECT_EQ(out, "CNDEL: KVMemObj::startKill() -> YES because delMode is 0\n"
                   "CNDEL: KVMemObj::startKill() -> NO because delMode is 1\n");
    // Both startKill calls came first, so a plain killYourSelf(0) would be refused and delete
    // nothing; only the forced kill ends the argument here.
    arg->killYourSelf(KVMemObj::kForcedKill);
}

namespace {

struct CountingOwner : KVMemObjOwner {
    int released = 0;
    // Only counts, so a second notification would show up as 2.
    void release(KVMemObj*) override { ++released; }
};

}  // namespace

TEST(KVMemObj, OwnerIsToldOnce)
{
    CNManager manager;
    CountingOwner owner;
    auto* arg = new cn_arg(1.0, &manager, "p");
    arg->setOwner(&owner);
    arg->killYourSelf(0);
    EXPECT_EQ(owner.released, 1);
}
