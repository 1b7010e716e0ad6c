// tests/model/trimBlanksTest.cpp
#include "model/trimBlanks.h"

#include <gtest/gtest.h>

namespace {

// Runs VARNSDK::trimBlanks, which edits its string in place, over a table of inputs and expected
// results. Each row's name becomes part of a test name, so it must be unique and hold only
// letters, digits and underscores.
struct TrimCase {
    const char* name;
    const char* text;
    const char* expect;
};
void PrintTo(const TrimCase& c, std::ostream* out) { *out << c.name; }
const TrimCase kTrimCases[] = {
    {"both_ends", " \t\nkeys words\n\t ", "keys words"},
    {"inner_blanks_kept", "a  b", "a  b"},
    {"carriage_return_ends_trimming", "\r a \r", "\r a \r"},
    {"carriage_return_inside_trimmed_ends", " \n\ra\r\t", "\ra\r"},
    {"only_blanks", " \t\n \n", ""},
    {"empty", "", ""},
    {"nothing_to_trim", "x", "x"},
};

class TrimBlanksTest : public ::testing::TestWithParam<TrimCase> {};

}  // namespace

TEST_P(TrimBlanksTest, RemovesBlanksLineFeedsAndTabsAtBothEnds) {
    std::string text = GetParam().text;
    // A carriage return is not trimmed and shields what lies behind it: "\r a \r" comes back
    // unchanged.
    VARNSDK::trimBlanks(text);
    EXPECT_EQ(text, GetParam().expect);
}

INSTANTIATE_TEST_SUITE_P(Table, TrimBlanksTest, ::testing::ValuesIn(kTrimCases),
                         [](const auto& info) { return std::string(info.param.name); });
