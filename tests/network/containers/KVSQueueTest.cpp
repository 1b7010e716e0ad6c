// tests/network/containers/KVSQueueTest.cpp
#include "network/containers/KVSQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises KVSQueue, a queue of fixed capacity kept in a ring. Pushes and pops work at the front,
// and pushes at the back, wrapping around the end of the storage; the tests check the ring
// position through head and the logical order through itemsOf. Overfilling the queue or popping
// from an empty one ends the process with code 255, which the death tests observe in a child
// process.
std::vector<int> itemsOf(const KVSQueue<int>& queue)
{
    std::vector<int> items;
    for (unsigned i = 0; i < queue.count(); ++i)
        items.push_back(queue.item(i));
    return items;
}

class KVSQueueDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(KVSQueueDeathTest, PushIntoAFullQueueIsARangeError)
{
    KVSQueue<int> queue(3);
    for (int v : {1, 2, 3})
        queue.pushBack(v);
    EXPECT_EXIT(queue.pushBack(4), ::testing::ExitedWithCode(255), "range error");
    EXPECT_EXIT(queue.pushFront(4), ::testing::ExitedWithCode(255), "range error");
}

TEST_F(KVSQueueDeathTest, ZeroCapacityAndEmptyFrontAreRangeErrors)
{
    // With capacity 0 the queue is full and empty at once, so pushing and popping must both fail.
    KVSQueue<int> queue(0);
    EXPECT_EXIT(queue.pushFront(1), ::testing::ExitedWithCode(255), "range error");
    EXPECT_EXIT(queue.popFront(), ::testing::ExitedWithCode(255), "range error");
}

TEST_F(KVSQueueDeathTest, AssignIntoTooSmallAQueueIsARangeError)
{
    KVSQueue<int> source(4);
    for (int v : {1, 2, 3})
        source.pushBack(v);
    KVSQueue<int> target(2);
    EXPECT_EXIT(target.assign(source), ::testing::ExitedWithCode(255), "range error");
}

TEST(KVSQueue, PushFrontOnAnEmptyQueueUsesTheLastRingPosition)
{
    KVSQueue<int> queue(4);
    queue.pushFront(8);
    // Pushing to the front steps the head back by one, from 0 round to the last position, 4 - 1 =
    // 3.
    EXPECT_EQ(queue.head(), 3u);
    EXPECT_EQ(queue.front(), 8);
}

TEST(KVSQueue, RingWrapsAroundInQueueOrder)
{
    KVSQueue<int> queue(3);
    for (int v : {1, 2, 3})
        queue.pushBack(v);
    EXPECT_EQ(queue.popFront(), 1);
    queue.pushBack(4);   // lands on ring position 0
    EXPECT_EQ(queue.head(), 1u);
    EXPECT_EQ(itemsOf(queue), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(queue.popFront(), 2);
    // After two pops the head is at position 2. The push steps it back to position 1, which the 2
    // has just left, so 9 comes before 3 and 4.
    queue.pushFront(9);
    EXPECT_EQ(itemsOf(queue), (std::vector<int>{9, 3, 4}));
}

// The pairing of heads and results uses a queue as a stack at its front.
TEST(KVSQueue, FrontAloneWorksAsAStack)
{
    KVSQueue<int> stack(3);
    stack.pushFront(1);
    stack.pushFront(2);
    EXPECT_EQ(stack.popFront(), 2);
    stack.pushFront(3);
    EXPECT_EQ(stack.popFront(), 3);
    EXPECT_EQ(stack.popFront(), 1);
    EXPECT_TRUE(stack.isEmpty());
}

TEST(KVSQueue, AssignCopiesInQueueOrderFromPositionZero)
{
    KVSQueue<int> source(3);
    for (int v : {1, 2, 3})
        source.pushBack(v);
    source.popFront();
    source.pushBack(4);
    KVSQueue<int> target(5);
    // This push and pop leave the target empty but with its head moved on, so the head of 0 below
    // shows that assign starts the ring again. The source has wrapped as well, which makes a copy
    // by storage position come out in the wrong order.
    target.pushBack(7);
    target.popFront();
    target.assign(source);
    EXPECT_EQ(target.head(), 0u);
    EXPECT_EQ(itemsOf(target), (std::vector<int>{2, 3, 4}));
}

}  // namespace
