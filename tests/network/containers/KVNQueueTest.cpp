// tests/network/containers/KVNQueueTest.cpp
#include "network/containers/KVNQueue.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace {

// Exercises KVNQueue, a ring queue that enlarges itself by a step when a push or an assignment
// needs more room. The constructor takes the capacity and the step. The tests fill a queue from
// either end, force a growth and then check capacity, head and order. The order is read through
// itemsOf by position from the front, so it doesn't depend on where the items lie in the ring.
std::vector<int> itemsOf(const KVSQueue<int>& queue)
{
    std::vector<int> items;
    for (unsigned i = 0; i < queue.count(); ++i)
        items.push_back(queue.item(i));
    return items;
}

TEST(KVNQueue, FullQueueGrowsByTheStepAndKeepsItsOrder)
{
    KVNQueue<int> queue(3, 2);
    for (int v : {1, 2, 3})
        queue.pushBack(v);
    queue.popFront();
    queue.pushBack(4);   // the ring has wrapped: head 1
    ASSERT_EQ(queue.head(), 1u);
    // The ring now holds 4, 2, 3 by position. Growth has to lay the items out in queue order from
    // position 0, or the 4 would end up in front of the 2.
    queue.pushBack(5);   // needs 4 items: capacity 4 + 2
    EXPECT_EQ(queue.capacity(), 6u);
    EXPECT_EQ(queue.head(), 0u);
    EXPECT_EQ(itemsOf(queue), (std::vector<int>{2, 3, 4, 5}));
}

TEST(KVNQueue, PushFrontGrowsToo)
{
    KVNQueue<int> queue(0, 1);
    queue.pushFront(1);
    queue.pushFront(2);
    queue.pushFront(3);
    EXPECT_EQ(itemsOf(queue), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(queue.capacity(), 4u);   // 1 + 1, then 3 + 1
}

TEST(KVNQueue, AssignGrowsToTheOthersCountPlusStep)
{
    KVSQueue<int> source(8);
    for (int v : {1, 2, 3, 4, 5})
        source.pushBack(v);
    KVNQueue<int> target(2, 3);
    target.assign(source);
    EXPECT_EQ(target.capacity(), 8u);
    EXPECT_EQ(itemsOf(target), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(KVNQueue, GrowIsANoOpWhenLargeEnough)
{
    KVNQueue<int> queue(4, 2);
    // A request equal to the capacity must not add the step, which would give 6.
    queue.grow(4);
    EXPECT_EQ(queue.capacity(), 4u);
}

class KVNQueueDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(KVNQueueDeathTest, FixedQueueRefusesToGrow)
{
    KVNQueue<int> queue(1, 2);
    // Fixing the queue still lets it use the capacity it has, so the first push succeeds. The
    // second push and the assignment of two items would both need a capacity of 2.
    queue.setFixed(true);
    queue.pushBack(1);
    EXPECT_EXIT(queue.pushBack(2), ::testing::ExitedWithCode(255), "range error");
    KVSQueue<int> source(2);
    source.pushBack(1);
    source.pushBack(2);
    EXPECT_EXIT(queue.assign(source), ::testing::ExitedWithCode(255), "range error");
}

// A queue of step 1 fed from both ends: fewer than 2 log2(n) reallocations for n items, and the
// order survives every re-layout.
TEST(KVNQueue, PushingOneByOneGrowsGeometrically)
{
    const int n = 10000;
    KVNQueue<int> queue(0, 1);
    unsigned reallocations = 0;
    unsigned capacity = queue.capacity();
    for (int i = 0; i < n; ++i) {
        // Even numbers go to the back and odd ones to the front, so both ends of the ring are in
        // use whenever it is laid out anew.
        if (i % 2 == 0)
            queue.pushBack(i);
        else
            queue.pushFront(i);
        if (queue.capacity() != capacity) {
            ++reallocations;
            capacity = queue.capacity();
        }
    }
    EXPECT_LT(reallocations, 2 * std::log2(double(n)));
    EXPECT_EQ(queue.item(0), n - 1);           // the last push to the front
    EXPECT_EQ(queue.item(unsigned(n) - 1), n - 2);   // the last push to the back
}

}  // namespace
