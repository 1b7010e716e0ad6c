// tests/network/containers/dblVectorTest.cpp
#include "network/containers/dblVector.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(dblVector, IndexOutsideTheVectorReadsAndWritesTheOneSpareElement)
{
    dblVector v(3);
    v.fill(1.0);
    EXPECT_EQ(v.spare, 0.0);
    v[3] = 7.0;    // one past the end
    v[-1] += 1.0;  // before the start: the same spare element
    EXPECT_EQ(v.spare, 8.0);
    EXPECT_EQ(v[1000], 8.0);
    EXPECT_EQ(v[0] + v[1] + v[2], 3.0);   // the elements themselves are untouched
}

TEST(dblVector, EmptyVectorHasNoArrayAndEveryIndexIsTheSpare)
{
    dblVector v(0);
    EXPECT_EQ(v.data, nullptr);
    v[0] = 2.5;
    EXPECT_EQ(v.spare, 2.5);
    EXPECT_EQ(v.sumAbs(), 0.0);
    EXPECT_EQ(v.maxAbs(), 0.0);
    dblVector negative(-4);
    EXPECT_EQ(negative.size(), 0);
}

TEST(dblVector, AssignResizesAndCopies)
{
    dblVector source(4);
    const double values[] = {1.5, -4.0, 0.25, -0.5};
    for (int i = 0; i < 4; ++i)
        source[i] = values[i];
    dblVector target(2);
    target.assign(source);
    ASSERT_EQ(target.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(target[i], values[i]);
    EXPECT_EQ(target.sumAbs(), 6.25);
    EXPECT_EQ(target.maxAbs(), 4.0);
}

TEST(dblVector, MaxAbsOfAVectorWithNaNIsNaN)
{
    // A NaN result must never pass a "max |f| <= tolerance" zero test.
    dblVector v(3);
    v.fill(0.0);
    v[1] = std::nan("");
    EXPECT_TRUE(std::isnan(v.maxAbs()));
}
