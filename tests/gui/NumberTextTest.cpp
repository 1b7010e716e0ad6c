// tests/gui/NumberTextTest.cpp
//
// The numbers a user types into the window and the texts the window shows, in both editions.
// Expected values are written out by hand.
#include "gui/NumberText.h"
#include "gui/VarnTranslator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int kEnglish = VarnTranslator::English;
constexpr int kGerman = VarnTranslator::German;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ParseCase {
    const char* text;
    bool english, german;   // whether each edition takes the text as a number
    double value;           // what a taken text reads as
};
const ParseCase kParseCases[] = {
    {"0.7", true, true, 0.7},
    {"0,7", false, true, 0.7},   // the German decimal comma; used to lose its comma and read 7
    {"0,05", false, true, 0.05},
    {"-0,0021", false, true, -0.0021},
    {"  -2.5e-3 ", true, true, -0.0025},
    {"1,5E2", false, true, 150.0},
    {"+5", true, true, 5.0},
    {"5.", true, true, 5.0},
    {"-.5", true, true, -0.5},
    {",5", false, true, 0.5},
    {"42", true, true, 42.0},
    {"1e999", true, true, kInf},   // beyond a double: read, for the caller to refuse
    {"-1e999", true, true, -kInf},
    {"1e-400", true, true, 0.0},
    {"abc", false, false, 0},
    {"", false, false, 0},
    {"   ", false, false, 0},
    {"-", false, false, 0},
    {".", false, false, 0},
    {",", false, false, 0},
    {"1.000,5", false, false, 0},   // a grouped thousand is no number in either edition
    {"1,000.5", false, false, 0},
    {"0,7.", false, false, 0},
    {"0x10", false, false, 0},
    {"nan", false, false, 0},
    {"inf", false, false, 0},
    {"1e", false, false, 0},
    {"1e+", false, false, 0},
    {"7abc", false, false, 0},
    {"0 7", false, false, 0},
    {"--1", false, false, 0},
};

TEST(NumberTextTest, EachEditionReadsItsNumbersAndNothingElse) {
    for (const ParseCase& c : kParseCases) {
        for (int language : {kEnglish, kGerman}) {
            SCOPED_TRACE(std::string("\"") + c.text + "\" in edition " + std::to_string(language));
            const bool taken = language == kGerman ? c.german : c.english;
            double value = 99.0;
            EXPECT_EQ(parseNumber(c.text, language, value), taken);
            if (taken)
                EXPECT_EQ(value, c.value);
            else
                EXPECT_EQ(value, 99.0);   // a refused text leaves the value alone
        }
    }
}

struct FormatCase {
    double value;
    const char* text;
};
const FormatCase kFormatCases[] = {
    {0.00218818, "0.00218818"},   // used to show as "00218818" in its field
    {-0.0021, "-0.0021"},
    {-0.00218818, "-0.00218818"},
    {0.7, "0.7"},
    {-1234567.0, "-1.23457e+06"},
    {123456.7, "123457"},
    {-1.23457e-100, "-1.23457e-100"},
    {0.0, "0"},
};

TEST(NumberTextTest, FieldsShowSixSignificantDigitsWithinTheLongestText) {
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatNumber(c.value), c.text);
        EXPECT_LE(formatNumber(c.value).size(), static_cast<std::size_t>(kNumberTextMaxChars));
        // What a field shows reads back as the value to six digits, in both editions.
        double back = 0.0;
        EXPECT_TRUE(parseNumber(formatNumber(c.value).c_str(), kGerman, back));
        EXPECT_NEAR(back, c.value, 1e-5 * std::fabs(c.value));
    }
}

}  // namespace
