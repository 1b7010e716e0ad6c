// tests/network/containers/cursorShapeBufferTest.cpp
#include "network/containers/cursorShapeBuffer.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace {

// The symbol manager's set-up: five shapes 3, 6, 4, 5, 7.
class cursorShapeBufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Makes room for five items before they are written by index; the allocation this causes
        // is checked in the resize test.
        buffer.resize(5, true);
        const int shapes[] = {3, 6, 4, 5, 7};
        for (int i = 0; i < 5; ++i)
            buffer.at(i) = shapes[i];
    }
    std::vector<int> items() const
    {
        std::vector<int> out;
        for (int i = 0; i < buffer.size(); ++i)
            out.push_back(buffer.at(i));
        return out;
    }
    cursorShapeBuffer buffer;
};

TEST_F(cursorShapeBufferTest, MoveToFrontShiftsTheOthersAndFollowsCurrent)
{
    buffer.setCurrent(3);
    // The item 5 goes from index 3 to 0, and 3, 6, 4 each move up one place; 7 lies behind it and
    // stays. Current follows its item to index 0.
    buffer.moveToFront(3);
    EXPECT_EQ(items(), (std::vector<int>{5, 3, 6, 4, 7}));
    EXPECT_EQ(buffer.current(), 0);
}

TEST_F(cursorShapeBufferTest, MoveToFrontLeavesAnotherCurrentAlone)
{
    buffer.setCurrent(1);
    // Current is kept as an index, not as an item: index 1 held 6 before the move and holds 3
    // after it.
    buffer.moveToFront(4);
    EXPECT_EQ(items(), (std::vector<int>{7, 3, 6, 4, 5}));
    EXPECT_EQ(buffer.current(), 1);
}

TEST_F(cursorShapeBufferTest, MoveToFrontOutsideOneToSizeChangesNothing)
{
    buffer.setCurrent(3);
    // Index 0 is already at the front, 5 equals the size, and -1 is negative.
    for (int index : {0, 5, -1}) {
        buffer.moveToFront(index);
        EXPECT_EQ(items(), (std::vector<int>{3, 6, 4, 5, 7}));
        EXPECT_EQ(buffer.current(), 3);
    }
}

TEST_F(cursorShapeBufferTest, FindGivesTheIndexOrTheSize)
{
    int index = -1;
    EXPECT_EQ(buffer.find(5, index), 1);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(buffer.find(9, index), 0);
    EXPECT_EQ(index, 5);
}

// Step 5: sizing to 5 allocates 10; growing to 11 allocates 16.
TEST_F(cursorShapeBufferTest, ResizeGrowsByTheStepAndZeroFills)
{
    EXPECT_EQ(buffer.capacity(), 10);
    buffer.resize(2, true);
    EXPECT_EQ(buffer.capacity(), 10);
    // The earlier cut to 2 kept the storage, so the old 4 and 5 could reappear here; the fill must
    // overwrite them with zeros.
    buffer.resize(4, true);
    EXPECT_EQ(items(), (std::vector<int>{3, 6, 0, 0}));
    // 11 no longer fits in 10, so the new capacity is 11 plus the step of 5.
    buffer.resize(11, true);
    EXPECT_EQ(buffer.capacity(), 16);
    EXPECT_EQ(buffer.at(1), 6);
    EXPECT_EQ(buffer.at(10), 0);
}

// Growing one item at a time: fewer than 2 log2(n) reallocations for n items.
TEST(cursorShapeBuffer, GrowingOneByOneGrowsGeometrically)
{
    const int n = 10000;
    // A step of 0 adds no spare room, so the growth has to come from the buffer's own rule. Adding
    // a fixed 5 each time would take well over a thousand reallocations, far above the limit of
    // about 26.
    cursorShapeBuffer buffer(0);
    unsigned reallocations = 0;
    int capacity = buffer.capacity();
    for (int i = 0; i < n; ++i) {
        buffer.resize(i + 1, false);
        buffer.at(i) = i;
        if (buffer.capacity() != capacity) {
            ++reallocations;
            capacity = buffer.capacity();
        }
    }
    EXPECT_LT(reallocations, 2 * std::log2(double(n)));
    EXPECT_EQ(buffer.at(0), 0);
    EXPECT_EQ(buffer.at(n - 1), n - 1);
}

}  // namespace
