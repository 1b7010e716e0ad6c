// tests/planar/CSConfigInfoTest.cpp
#include "planar/CSConfigInfo.h"

#include <gtest/gtest.h>

#include <string>

// Checks both tags against fixed answers: isTrue() and isFalse() are opposites, value() equals
// isTrue(), and letter() matches sideChar().
TEST(CSConfigInfo, TrueTagAnswersTrueWithLetterT)
{
    CSConfigInfo2_True tag;
    EXPECT_EQ(tag.isTrue(), 1);
    EXPECT_EQ(tag.isFalse(), 0);
    EXPECT_EQ(tag.letter(), 'T');
    EXPECT_EQ(tag.sideChar(), 'T');
    EXPECT_EQ(tag.value(), 1);
    // Wrapping in std::string makes the comparison go by text, not by pointer.
    EXPECT_EQ(std::string(tag.className()), "CSConfigInfo2, is : true");
}

TEST(CSConfigInfo, FalseTagAnswersFalseWithLetterF)
{
    CSConfigInfo2_False tag;
    const CSConfigInfo& base = tag;   // the two-valued answers reach the base interface
    EXPECT_EQ(tag.isTrue(), 0);
    // Called through the base reference, so an answer that does not override the base's fails
    // here.
    EXPECT_EQ(base.isFalse(), 1);
    EXPECT_EQ(tag.letter(), 'F');
    EXPECT_EQ(tag.sideChar(), 'F');
    EXPECT_EQ(base.value(), 0);
    EXPECT_EQ(std::string(base.className()), "CSConfigInfo2, is : false");
}
