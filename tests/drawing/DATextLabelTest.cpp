// tests/drawing/DATextLabelTest.cpp
//
// DATextLabel and the default label pool of DrawAssistant: the plain label's traces,
// printNumber's format (bounded since C8), and the pool that hands labels out, takes them back
// and frees what it holds when its owner goes.
#include "RecordingDrawAssistant.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace {

using kelo::test::RecordingDrawAssistant;

std::string capture(void (*body)()) {
    ::testing::internal::CaptureStdout();
    body();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

TEST(DATextLabel, PrintTracesTheTextAndLeavesSizesAlone) {
    DATextLabel label;
    int width = -1, height = -2;
    ::testing::internal::CaptureStdout();
    label.print("bar1", 0.5, 0.5, 0, 0, &width, &height);
    label.print(nullptr, 0, 0, 0, 0, nullptr, nullptr);
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "printing label bar1\nprinting label \n");
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -2);
}

TEST(DATextLabel, GetSizeWithTracesTheText) {
    EXPECT_EQ(capture([] {
                  DATextLabel label;
                  int w = 0, h = 0;
                  label.getSizeWith("abc", w, h);
              }),
              "DATextLabel::getSizeWith(abc)\n");
}

struct NumberCase {
    const char* name;
    double value;
    const char* text;   // what print receives
};
void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

// "%6.3lf": three decimals, at least six characters, right-aligned.
const NumberCase kNumberCases[] = {
    {"pi_gets_one_leading_space", 3.14159, " 3.142"},
    {"zero", 0.0, " 0.000"},
    {"negative", -2.5, "-2.500"},
    {"wider_than_six", 12345.6789, "12345.679"},
    // 1e100 needs 105 characters: more than the 100 of the old fixed buffer (C8).
    {"huge_value_is_not_cut",
     1e100,
     "10000000000000000159028911097599180468360808563945281389781327557747838772170381060813469985856815104.000"},
};

// A label that keeps what print receives instead of tracing it.
class KeepingLabel : public DATextLabel {
public:
    std::string text;
    void print(const char* t, double, double, int, int, int* w, int* h) override {
        text = t ? t : "";
        EXPECT_EQ(w, nullptr);
        EXPECT_EQ(h, nullptr);
    }
};

class DATextLabelNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DATextLabelNumberTest, PrintNumberFormatsSixThree) {
    KeepingLabel label;
    label.printNumber(GetParam().value, 0, 0, 3, 1);
    EXPECT_EQ(label.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, DATextLabelNumberTest, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Regression (C8): printNumber formatted into a 100-character buffer without bound, so values
// of 1e95 and more wrote past its end. -DBL_MAX needs 314 characters.
TEST(DATextLabel, PrintNumberOfTheLargestDoubleStaysInBounds) {
    KeepingLabel label;
    label.printNumber(-DBL_MAX, 0, 0, 0, 0);
    EXPECT_EQ(label.text.size(), 314u);
    EXPECT_EQ(label.text.substr(0, 5), "-1797");
    EXPECT_EQ(label.text.substr(label.text.size() - 4), ".000");
}

TEST(DATextLabel, PrintNumberOfThePlainLabelTracesTheFormattedText) {
    EXPECT_EQ(capture([] { DATextLabel().printNumber(3.14159, 0, 0, 0, 0); }), "printing label  3.142\n");
}

// ---- the default pool

// Counts live labels and resets, so a test sees what the pool creates, resets and frees.
struct LabelCounts {
    int live = 0;
    int resets = 0;
};

class CountedLabel : public DATextLabel {
public:
    explicit CountedLabel(LabelCounts& counts) : counts_(counts) { ++counts_.live; }
    ~CountedLabel() override { --counts_.live; }
    void reset() override { ++counts_.resets; }

private:
    LabelCounts& counts_;
};

class CountingDrawAssistant : public RecordingDrawAssistant {
public:
    explicit CountingDrawAssistant(LabelCounts& counts) : counts_(counts) {}
    DATextLabel* newTextLabel() override { return new CountedLabel(counts_); }

private:
    LabelCounts& counts_;
};

TEST(DrawAssistantLabels, NewTextLabelIsAPlainLabelWithoutLink) {
    RecordingDrawAssistant da;
    DATextLabel* label = da.newTextLabel();
    EXPECT_EQ(label->getNext(), nullptr);
    delete label;
}

TEST(DrawAssistantLabels, EmptyPoolMakesANewLabel) {
    LabelCounts counts;
    CountingDrawAssistant da(counts);
    DATextLabel* label = da.getTextLabel();
    EXPECT_EQ(counts.live, 1);
    EXPECT_EQ(label->getNext(), nullptr);
    da.returnTextLabel(label);
}

TEST(DrawAssistantLabels, ReturnedLabelsAreResetAndHandedOutAgainLastFirst) {
    LabelCounts counts;
    CountingDrawAssistant da(counts);
    DATextLabel* first = da.getTextLabel();
    DATextLabel* second = da.getTextLabel();
    da.returnTextLabel(first);
    da.returnTextLabel(second);
    EXPECT_EQ(counts.resets, 2);
    EXPECT_EQ(da.getTextLabel(), second);
    EXPECT_EQ(da.getTextLabel(), first);
    EXPECT_EQ(first->getNext(), nullptr);   // a label handed out is no longer linked
    EXPECT_EQ(counts.live, 2);              // nothing new was made
    da.returnTextLabel(first);
    da.returnTextLabel(second);
}

TEST(DrawAssistantLabels, ReturningNullIsIgnored) {
    LabelCounts counts;
    CountingDrawAssistant da(counts);
    da.returnTextLabel(nullptr);
    EXPECT_EQ(counts.resets, 0);
    DATextLabel* label = da.getTextLabel();
    EXPECT_EQ(counts.live, 1);
    da.returnTextLabel(label);
}

// Regression: the pool's labels outlived their DrawAssistant (a leak under LeakSanitizer).
TEST(DrawAssistantLabels, PoolIsFreedWithItsOwner) {
    LabelCounts counts;
    {
        CountingDrawAssistant da(counts);
        DATextLabel* a = da.getTextLabel();
        DATextLabel* b = da.getTextLabel();
        da.returnTextLabel(a);
        da.returnTextLabel(b);
        EXPECT_EQ(counts.live, 2);
    }
    EXPECT_EQ(counts.live, 0);
}

TEST(DrawAssistantLabels, LabelStillOutBelongsToItsHolder) {
    LabelCounts counts;
    DATextLabel* kept = nullptr;
    {
        CountingDrawAssistant da(counts);
        kept = da.getTextLabel();
    }
    EXPECT_EQ(counts.live, 1);
    delete kept;
    EXPECT_EQ(counts.live, 0);
}

}  // namespace
