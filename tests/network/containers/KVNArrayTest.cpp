// tests/network/containers/KVNArrayTest.cpp
#include "network/containers/KVNArray.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace {

// Exercises KVNArray, an array that enlarges itself when an index past its count is written. The
// constructor takes the count, the fill value and the growth step, and the tests derive the
// expected capacities from these. Most tests change an array and then compare its whole content
// through itemsOf, which takes a const array and so reads through the const at, the overload that
// never grows what it looks at. Range errors end the process, so they are checked in a death test
// fixture.
std::vector<int> itemsOf(const KVNArray<int>& array)
{
    std::vector<int> items;
    for (unsigned i = 0; i < array.count(); ++i)
        items.push_back(*array.at(i));
    return items;
}

// Range errors exit with code 255, so EXPECT_EXIT makes each such call in a child process and the
// array in the parent stays unchanged. The threadsafe style runs the test binary afresh for the
// child, so everything before the call is executed again there.
class KVNArrayDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(KVNArrayDeathTest, FixedArrayRefusesToGrow)
{
    KVNArray<int> array(0, -1, 4);
    array.set(5, 42);
    // The set above could still grow the array from 0 to 6 items. From here on index 6, equal to
    // the count, can no longer be created, neither by set nor by the non-const at.
    array.setFixed(true);
    EXPECT_EXIT(array.set(6, 1), ::testing::ExitedWithCode(255), "range error");
    EXPECT_EXIT(array.at(6), ::testing::ExitedWithCode(255), "range error");
}

TEST_F(KVNArrayDeathTest, ReadPastCountIsARangeErrorEvenWhenGrowable)
{
    KVNArray<int> array(2, 0, 4);
    // The const reference selects the overload of at that cannot grow. Called on the array itself,
    // at(2) would add a third item instead of failing.
    const KVNArray<int>& readOnly = array;
    EXPECT_EXIT(readOnly.at(2), ::testing::ExitedWithCode(255), "range error");
    EXPECT_EXIT(array.removeAt(2), ::testing::ExitedWithCode(255), "range error");
}

// count 0, fill -1, step 4: writing index 5 needs 6 items, so capacity 6 + 4.
TEST(KVNArray, SetPastEndGrowsByTheStepAndFills)
{
    KVNArray<int> array(0, -1, 4);
    array.set(5, 42);
    EXPECT_EQ(array.count(), 6u);
    EXPECT_EQ(array.capacity(), 10u);
    EXPECT_EQ(itemsOf(array), (std::vector<int>{-1, -1, -1, -1, -1, 42}));
}

// Fed one by one with the default step 5, the array reallocates at counts 1, 7 and 13.
TEST(KVNArray, AppendGrowsByAFixedStep)
{
    KVNArray<int> array;
    // Entry i is the capacity after i + 1 appends. Each reallocation takes the needed count plus
    // the step: 1 + 5 = 6, 7 + 5 = 12, 13 + 5 = 18.
    const unsigned expectCapacity[] = {6, 6, 6, 6, 6, 6, 12, 12, 12, 12, 12, 12, 18};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(array.append(i * 10), i * 10);
        EXPECT_EQ(array.capacity(), expectCapacity[i]) << "after " << i + 1 << " appends";
    }
    EXPECT_EQ(array.count(), 13u);
    EXPECT_EQ(*array.at(12), 120);
}

TEST(KVNArray, GrowingAtReturnsTheNewItem)
{
    // With step 0 the first growth takes just what is needed. at(2) on the empty array creates
    // items 0 to 2 with the fill value 3 and returns the last, which is then overwritten through
    // the pointer.
    KVNArray<int> array(0, 3, 0);
    *array.at(2) = 9;
    EXPECT_EQ(itemsOf(array), (std::vector<int>{3, 3, 9}));
    EXPECT_EQ(array.capacity(), 3u);
}

TEST(KVNArray, ShrinkKeepsCapacityAndRegrowthNeverShowsOldValues)
{
    KVNArray<int> array(0, -1, 2);
    for (int i = 0; i < 4; ++i)
        array.append(100 + i);
    unsigned capacity = array.capacity();
    // The second argument picks what new items hold after a later growth: the fill value -1 for
    // true, 0 for false. The old values 101 to 103 are still within the capacity and must not show
    // up again.
    array.resize(1, true);
    EXPECT_EQ(array.capacity(), capacity);
    array.resize(3, true);
    EXPECT_EQ(itemsOf(array), (std::vector<int>{100, -1, -1}));
    array.resize(1, false);
    array.resize(4, false);
    EXPECT_EQ(itemsOf(array), (std::vector<int>{100, 0, 0, 0}));
    EXPECT_EQ(array.capacity(), capacity);
}

TEST(KVNArray, AssignFromADifferentCountSizesExactly)
{
    KVNArray<int> source(0, 0, 5);
    source.append(1);
    source.append(2);
    source.append(3);
    // The target has a step of its own, 7, which assign must not replace with the source's 5. The
    // assignment itself leaves no spare room (capacity 3), and the next growth to 4 items then
    // gives 4 + 7 = 11.
    KVNArray<int> target(0, 0, 7);
    target.append(9);
    target.assign(source);
    EXPECT_EQ(itemsOf(target), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(target.capacity(), 3u);
    target.resize(4, true);
    EXPECT_EQ(target.capacity(), 4u + 7u);
}

TEST(KVNArray, RemoveItemMovesTheLastIntoTheHole)
{
    KVNArray<int> array;
    for (int v : {1, 2, 3, 4})
        array.append(v);
    // The result is 1 when the value was found and 0 when not. Removal does not keep the order:
    // the last item, 4, takes the place of the 2.
    EXPECT_EQ(array.removeItem(2), 1);
    EXPECT_EQ(itemsOf(array), (std::vector<int>{1, 4, 3}));
    EXPECT_EQ(array.removeItem(7), 0);
    EXPECT_EQ(itemsOf(array), (std::vector<int>{1, 4, 3}));
    array.removeAt(2);   // the last one: nothing moves
    EXPECT_EQ(itemsOf(array), (std::vector<int>{1, 4}));
    array.removeAt(0);
    EXPECT_EQ(itemsOf(array), (std::vector<int>{4}));
}

TEST(KVNArray, AppendReversedAndAppendAll)
{
    KVNArray<int> array;
    array.append(1);
    KVNArray<int> other;
    for (int v : {7, 8, 9})
        other.append(v);
    array.appendReversed(other);
    EXPECT_EQ(itemsOf(array), (std::vector<int>{1, 9, 8, 7}));
    array.appendAll(other);
    EXPECT_EQ(itemsOf(array), (std::vector<int>{1, 9, 8, 7, 7, 8, 9}));
    // Here the source is also the destination, so its count and storage change during the call.
    // Only the 7 items present at the start may be copied, giving 14 with the old last item 9 at
    // the end.
    array.appendAll(array);
    EXPECT_EQ(array.count(), 14u);
    EXPECT_EQ(*array.at(13), 9);
}

TEST(KVNArray, FindGivesTheFirstMatchOrTheCount)
{
    KVNArray<int> array;
    for (int v : {5, 6, 5})
        array.append(v);
    // 99 is a value neither search can give, so the checks below prove that find writes the index
    // on success as well as on failure.
    unsigned index = 99;
    EXPECT_EQ(array.find(5, index), 1);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(array.find(4, index), 0);
    EXPECT_EQ(index, 3u);
}

// Elements that embed arrays (like the graph's vertices) must copy deeply.
TEST(KVNArray, ArraysOfArraysCopyByValue)
{
    KVNArray<KVNArray<int>> outer(0, KVNArray<int>(), 1);
    outer.at(1)->append(5);
    KVNArray<KVNArray<int>> copy(outer);
    copy.at(1)->append(6);
    EXPECT_EQ(outer.at(1)->count(), 1u);
    EXPECT_EQ(copy.at(1)->count(), 2u);
    // Reallocating the outer array must carry the inner contents along, and the added elements
    // start as copies of the empty fill array.
    outer.resize(5, true);
    EXPECT_EQ(*outer.at(1)->at(0), 5);
    EXPECT_EQ(outer.at(4)->count(), 0u);
}

// Growing an array of arrays hands the inner storage over: the inner items stay where they were.
TEST(KVNArray, GrowthMovesInnerArraysAndAMoveEmptiesItsSource)
{
    KVNArray<KVNArray<int>> outer(0, KVNArray<int>(), 1);
    outer.at(0)->append(7);
    // The address of the inner item tells a move from a copy: copying the inner array would put
    // the 7 into new storage.
    const int* stored = outer.at(0)->at(0);
    outer.resize(100, true);
    EXPECT_EQ(outer.at(0)->at(0), stored);
    EXPECT_EQ(*outer.at(0)->at(0), 7);

    KVNArray<int> source(3, 4, 2);
    KVNArray<int> taken(std::move(source));
    EXPECT_EQ(taken.count(), 3u);
    EXPECT_EQ(*taken.at(2), 4);
    EXPECT_EQ(source.count(), 0u);   // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_EQ(source.capacity(), 0u);
    source.append(9);                // still usable
    EXPECT_EQ(*source.at(0), 9);
}

// Step 0, fed one item at a time, used to copy the whole array on every append (n² copies):
// the capacity must grow geometrically, fewer than 2 log2(n) reallocations for n items.
TEST(KVNArray, AppendOneByOneGrowsGeometricallyEvenWithStepZero)
{
    // 2 log2(10000) is about 26.6, so at most 26 reallocations pass, while growth by one item at a
    // time would need 10000.
    const unsigned n = 10000;
    KVNArray<int> array(0, 0, 0);
    unsigned reallocations = 0;
    unsigned capacity = array.capacity();
    for (unsigned i = 0; i < n; ++i) {
        array.append(int(i));
        if (array.capacity() != capacity) {
            ++reallocations;
            capacity = array.capacity();
        }
    }
    EXPECT_LT(reallocations, 2 * std::log2(double(n)));
    EXPECT_EQ(*array.at(n - 1), int(n - 1));
    EXPECT_EQ(*array.at(n / 2), int(n / 2));
}

}  // namespace
