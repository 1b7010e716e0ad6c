// tests/network/containers/KVSArrayTest.cpp
#include "network/containers/KVSArray.h"

#include <gtest/gtest.h>

namespace {

// Checks KVSArray, an array whose count is set at construction and which is filled with a given
// value. Access at the count ends the process with code 255, so those checks use this fixture and
// run in a child process, while the plain tests cover filling, copying and clearing.
class KVSArrayDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(KVSArrayDeathTest, IndexAtCountIsARangeError)
{
    KVSArray<unsigned> array(3, 7u);
    EXPECT_EXIT(array.set(3, 1u), ::testing::ExitedWithCode(255), "range error");
    EXPECT_EXIT(array.at(3), ::testing::ExitedWithCode(255), "range error");
    const KVSArray<unsigned>& readOnly = array;
    EXPECT_EXIT(readOnly.at(3), ::testing::ExitedWithCode(255), "range error");
}

TEST(KVSArray, LastIndexWorksAndConstructionFills)
{
    KVSArray<unsigned> array(3, 7u);
    // ASSERT stops the test on a wrong count, since at with an index past the end would end the
    // whole test process.
    ASSERT_EQ(array.count(), 3u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(*array.at(i), 7u);
    array.set(2, 9u);
    EXPECT_EQ(*array.at(2), 9u);
}

TEST(KVSArray, CopyKeepsFillValueAndItems)
{
    KVSArray<int> array(2, -1);
    array.set(1, 4);
    KVSArray<int> copy(array);
    EXPECT_EQ(copy.fillValue(), -1);
    ASSERT_EQ(copy.count(), 2u);
    EXPECT_EQ(*copy.at(0), -1);
    EXPECT_EQ(*copy.at(1), 4);
}

TEST(KVSArray, CopyValuesOnlyBetweenEqualCounts)
{
    KVSArray<int> target(2, 0);
    KVSArray<int> longer(3, 5);
    // The counts 2 and 3 differ, so nothing at all is copied, not even the part that would fit.
    target.copyValues(longer);
    EXPECT_EQ(*target.at(0), 0);
    KVSArray<int> same(2, 8);
    target.copyValues(same);
    EXPECT_EQ(*target.at(0), 8);
    EXPECT_EQ(*target.at(1), 8);
}

TEST(KVSArray, ClearEmpties)
{
    KVSArray<int> array(4, 1);
    array.clear();
    EXPECT_EQ(array.count(), 0u);
}

}  // namespace
