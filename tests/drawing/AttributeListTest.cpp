// tests/drawing/AttributeListTest.cpp
//
// AttributeList: target and tokens, the cursor, and the ok flag that only a read
// past the last token clears.
#include "drawing/AttributeList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(AttributeList, EmptyWordListHasNoTargetAndNoTokens) {
    // With a count of 0 the target falls back to a fixed text, and ok stays set because nothing
    // has been read yet.
    AttributeList list(nullptr, 0);
    EXPECT_EQ(list.getTarget(), "error:notarget");
    EXPECT_FALSE(list.hasMore());
    EXPECT_TRUE(list.isOk());
}

TEST(AttributeList, FirstWordIsTargetAndTheRestAreReadInOrder) {
    AttributeList list(std::vector<std::string>{"$DrawAssistant", "VisRadius", "0.02", "Count", "7"});
    EXPECT_EQ(list.getTarget(), "$DrawAssistant");
    ASSERT_TRUE(list.hasMore());
    EXPECT_EQ(list.nextString(), "VisRadius");
    EXPECT_DOUBLE_EQ(list.nextDouble(), 0.02);
    EXPECT_EQ(list.nextString(), "Count");
    EXPECT_EQ(list.nextInt(), 7);
    EXPECT_FALSE(list.hasMore());
    EXPECT_TRUE(list.isOk());
}

TEST(AttributeList, NextStringPastTheEndGivesTargetAndClearsOk) {
    AttributeList list(std::vector<std::string>{"bar1"});
    // The list holds only its target, so this read is already past the end. The result looks like
    // a real token; isOk is what tells the two apart.
    EXPECT_EQ(list.nextString(), "bar1");
    EXPECT_FALSE(list.isOk());
    EXPECT_FALSE(list.hasMore());
}

TEST(AttributeList, NumbersPastTheEndGiveZeroAndOkNeverComesBack) {
    AttributeList list(std::vector<std::string>{"t", "5"});
    EXPECT_DOUBLE_EQ(list.nextDouble(), 5.0);
    EXPECT_TRUE(list.isOk());
    // A token such as "abc" also reads as 0, so the value alone does not show that the tokens ran
    // out.
    EXPECT_DOUBLE_EQ(list.nextDouble(), 0.0);
    EXPECT_FALSE(list.isOk());
    EXPECT_EQ(list.nextInt(), 0);
    EXPECT_FALSE(list.isOk());
}

struct NumberCase {
    const char* name;
    const char* token;
    double asDouble;
    // Differs from asDouble where an integer read stops earlier: "7.9" ends at the point and gives
    // 7, "2e3" ends at the e and gives 2, not 2000.
    int asInt;
};
void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

// Stream extraction stops at the first character that cannot continue the number; a token that
// does not begin with a number reads as 0 (our choice) and keeps ok.
const NumberCase kNumberCases[] = {
    {"plain_int", "42", 42.0, 42},
    {"negative", "-3", -3.0, -3},
    {"decimal", "7.9", 7.9, 7},
    {"unit_suffix", "1.5px", 1.5, 1},
    {"exponent", "2e3", 2000.0, 2},
    {"not_a_number", "abc", 0.0, 0},
};

class AttributeListNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(AttributeListNumberTest, ReadsLikeStreamExtractionAndKeepsOk) {
    const NumberCase& c = GetParam();
    AttributeList asDouble(std::vector<std::string>{"t", c.token});
    EXPECT_DOUBLE_EQ(asDouble.nextDouble(), c.asDouble);
    EXPECT_TRUE(asDouble.isOk());
    // A read moves the cursor on, so the integer read needs its own list to see the same token.
    AttributeList asInt(std::vector<std::string>{"t", c.token});
    EXPECT_EQ(asInt.nextInt(), c.asInt);
    EXPECT_TRUE(asInt.isOk());
}

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, AttributeListNumberTest, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AttributeList, OwnsCopiesOfTheWordsItWasBuiltFrom) {
    char target[] = "elem";
    char word[] = "Color";
    const char* words[] = {target, word};
    AttributeList list(words, 2);
    // Both replacements are as long as the words they overwrite (4 and 5 characters), so they fit
    // the arrays. A list that kept the pointers would now return "XXXX" and "YYYYY".
    std::strcpy(target, "XXXX");
    std::strcpy(word, "YYYYY");
    EXPECT_EQ(list.getTarget(), "elem");
    EXPECT_EQ(list.nextString(), "Color");
}

}  // namespace
