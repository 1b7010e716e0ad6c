// tests/network/containers/cn_arrTest.cpp
#include "network/containers/cn_arr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Distinct addresses that stand for elements; cn_arr never looks behind them.
cn_element* fakeElement(int n)
{
    // Static storage gives the same address for the same n in every call, so a test can compare a
    // stored pointer with a fresh fakeElement(n). Keep n below 16.
    static char storage[16];
    return reinterpret_cast<cn_element*>(&storage[n]);
}

TEST(cn_arr, ResizeOnEmptySizesExactlyAndNullFills)
{
    cn_arr array;
    array.resize(3, true);
    EXPECT_EQ(array.count(), 3u);
    EXPECT_EQ(array.capacity(), 3u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(array.at(i), nullptr);
    // Shrinking lowers the count only; the storage for 3 stays allocated.
    array.resize(1, false);
    EXPECT_EQ(array.count(), 1u);
    EXPECT_EQ(array.capacity(), 3u);
}

TEST(cn_arr, IndexPastTheEndGrowsWithNulls)
{
    cn_arr array(2);
    // Index 3 raises the count to 4, and the step of 2 given to the constructor is added on top: 4
    // + 2 = 6.
    array.at(3) = fakeElement(1);
    EXPECT_EQ(array.count(), 4u);
    EXPECT_EQ(array.capacity(), 6u);
    EXPECT_EQ(array.at(0), nullptr);
    EXPECT_EQ(array.at(3), fakeElement(1));
}

TEST(cn_arr, FindFromReplacesEveryOccurrence)
{
    cn_arr array;
    const int pattern[] = {1, 2, 1, 3, 1};
    for (unsigned i = 0; i < 5; ++i)
        array.at(i) = fakeElement(pattern[i]);
    // 99 is neither expected result, which shows that find writes index on a miss too: 3 for the
    // hit, the count 5 for the miss.
    unsigned index = 99;
    EXPECT_EQ(array.find(fakeElement(3), index), 1);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(array.find(fakeElement(4), index), 0);
    EXPECT_EQ(index, 5u);

    int replaced = 0;
    // The loop has no increment. findFrom starts at pos itself and moves pos to the match;
    // overwriting that element is what lets the next search get past it. The matches are at 0, 2
    // and 4.
    for (unsigned pos = 0; array.findFrom(fakeElement(1), pos);) {
        array.at(pos) = fakeElement(9);
        ++replaced;
    }
    EXPECT_EQ(replaced, 3);
    EXPECT_EQ(array.at(0), fakeElement(9));
    EXPECT_EQ(array.at(1), fakeElement(2));
    EXPECT_EQ(array.at(4), fakeElement(9));
}

TEST(cn_arr, HoldsTheFullSixteenBitCount)
{
    cn_arr array(10);
    array.resize(65530, true);
    EXPECT_EQ(array.capacity(), 65535u);   // 65530 + 10 is capped at what 16 bits count
    array.at(65534) = fakeElement(2);
    EXPECT_EQ(array.count(), 65535u);
    EXPECT_EQ(array.at(65534), fakeElement(2));
    EXPECT_EQ(array.at(65529), nullptr);
}

class cn_arrDeathTest : public ::testing::Test {
protected:
    // In this style the child process runs the test binary again, so it repeats the test body up
    // to its EXPECT_EXIT.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(cn_arrDeathTest, FixedArrayIndexPastCountIsARangeError)
{
    cn_arr array;
    array.resize(2, true);
    array.setFixed(true);
    EXPECT_EXIT(array.at(2), ::testing::ExitedWithCode(255), "range error");
    const cn_arr& readOnly = array;
    // Growth is allowed again, but the const at() cannot grow the array, so index 2 with a count
    // of 2 still ends the process.
    array.setFixed(false);
    EXPECT_EXIT(readOnly.at(2), ::testing::ExitedWithCode(255), "range error");
}

// A count of 65,536 used to wrap to 0 and the step-sized storage was then overrun.
TEST_F(cn_arrDeathTest, GrowingPastSixteenBitsIsARangeError)
{
    cn_arr array;
    array.resize(65535, true);
    // Index 65535 would need a count of 65536. The exit happens in the child, so the parent's
    // array is unchanged for the next check.
    EXPECT_EXIT(array.at(65535) = fakeElement(1), ::testing::ExitedWithCode(255), "range error");
    EXPECT_EXIT(array.resize(65536, true), ::testing::ExitedWithCode(255), "range error");
    cn_arr empty;
    // Cut to 16 bits, 70000 would become 4464, a plausible size, so the check has to see the full
    // value.
    EXPECT_EXIT(empty.resize(70000, true), ::testing::ExitedWithCode(255), "range error");
}

// Parts, wholes and users grow through at(count) with step 0; each such growth used to copy the
// whole array. Fewer than 2 log2(n) reallocations for n items, and the items survive every copy.
TEST(cn_arr, IndexingOnePastTheEndGrowsGeometrically)
{
    const unsigned n = 10000;
    static char storage[n];
    cn_arr array;
    unsigned reallocations = 0;
    unsigned capacity = array.capacity();
    for (unsigned i = 0; i < n; ++i) {
        array.at(i) = reinterpret_cast<cn_element*>(&storage[i]);
        // A changed capacity is the sign of a reallocation. For 10000 items the limit is about
        // 26.6, so 26 reallocations pass and 27 fail.
        if (array.capacity() != capacity) {
            ++reallocations;
            capacity = array.capacity();
        }
    }
    EXPECT_LT(reallocations, 2 * std::log2(double(n)));
    for (unsigned i = 0; i < n; i += 997)
        EXPECT_EQ(array.at(i), reinterpret_cast<cn_element*>(&storage[i]));
}

}  // namespace
