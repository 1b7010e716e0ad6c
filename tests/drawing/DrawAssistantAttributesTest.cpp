// tests/drawing/DrawAssistantAttributesTest.cpp
//
// DrawAssistant: the "SetAttributes $DrawAssistant" lines it writes and the words
// it reads back with parseAttribute.
#include "RecordingDrawAssistant.h"

#include "drawing/AttributeList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using kelo::test::RecordingDrawAssistant;
using kelo::test::RecordingListener;
using Lines = std::vector<std::string>;

// What writeAttributeCommands puts into a file, as lines.
Lines writtenLines(DrawAssistant& da) {
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(da.writeAttributeCommands(file));
    std::rewind(file);
    Lines lines;
    std::string line;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    EXPECT_TRUE(line.empty()) << "last line not ended: " << line;
    std::fclose(file);
    return lines;
}

// The words after "$DrawAssistant", with the target in front as the interpreter builds it.
bool parse(DrawAssistant& da, Lines words) {
    words.insert(words.begin(), "$DrawAssistant");
    AttributeList list(words);
    return da.parseAttribute(list);
}

TEST(DrawAssistantAttributes, NewDrawingWritesSizesAndCaptureRectangle) {
    RecordingDrawAssistant da;
    EXPECT_EQ(writtenLines(da), (Lines{
        "SetAttributes $DrawAssistant BarLineWidth 0.010000 VisRadius 0.010000",
        "SetAttributes $DrawAssistant CaptureCanvas 0.000000 0.000000 0.000000 0.000000 0 0 0 0",
    }));
}

TEST(DrawAssistantAttributes, OriginalCutIsWrittenOnceReadAndPlacesTheLayer) {
    RecordingDrawAssistant da;
    EXPECT_TRUE(parse(da, {"BGLayerOriginalCut", "1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_DOUBLE_EQ(da.getBGLayerCenterX(), 1);
    EXPECT_DOUBLE_EQ(da.getBGLayerCenterY(), 2);
    EXPECT_DOUBLE_EQ(da.getBGLayerWidth(), 3);
    EXPECT_DOUBLE_EQ(da.getBGLayerHeight(), 4);
    EXPECT_EQ(writtenLines(da), (Lines{
        "SetAttributes $DrawAssistant BarLineWidth 0.010000 VisRadius 0.010000",
        "SetAttributes $DrawAssistant BGLayerOriginalCut 1.000000 2.000000 3.000000 4.000000 5 6 7 8",
        "SetAttributes $DrawAssistant CaptureCanvas 0.000000 0.000000 0.000000 0.000000 0 0 0 0",
    }));
}

TEST(DrawAssistantAttributes, AllRecordsRoundTripInTheirOrder) {
    RecordingDrawAssistant da;
    EXPECT_TRUE(parse(da, {"CaptureCanvas", "-1.5", "2.25", "100", "50", "9", "8", "7", "6",
                           "BGLayerExtendedCut", "0.5", "0.5", "2", "2", "1", "2", "3", "4",
                           "BGLayerOriginalCut", "0", "0", "1", "1", "640", "480", "0", "0",
                           "VisRadius", "0.02", "BarLineWidth", "0.03"}));
    const Lines written = writtenLines(da);
    EXPECT_EQ(written, (Lines{
        "SetAttributes $DrawAssistant BarLineWidth 0.030000 VisRadius 0.020000",
        "SetAttributes $DrawAssistant BGLayerOriginalCut 0.000000 0.000000 1.000000 1.000000 640 480 0 0",
        "SetAttributes $DrawAssistant BGLayerExtendedCut 0.500000 0.500000 2.000000 2.000000 1 2 3 4",
        "SetAttributes $DrawAssistant CaptureCanvas -1.500000 2.250000 100.000000 50.000000 9 8 7 6",
    }));

    // Reading the written lines into a fresh drawing writes them again unchanged.
    RecordingDrawAssistant copy;
    for (const std::string& line : written) {
        Lines words;
        std::string word;
        for (char ch : line + " ") {
            if (ch != ' ') { word += ch; continue; }
            if (!word.empty()) words.push_back(word);
            word.clear();
        }
        words.erase(words.begin(), words.begin() + 2);   // "SetAttributes $DrawAssistant"
        EXPECT_TRUE(parse(copy, words)) << line;
    }
    EXPECT_EQ(writtenLines(copy), written);
}

// The extended cut places the layer by the original cut's doubles , so an extended
// cut read first puts the layer at the empty original cut: centre (0, 0), size 0 × 0.
TEST(DrawAssistantAttributes, ExtendedCutPlacesTheLayerByTheOriginalCut) {
    RecordingDrawAssistant da;
    EXPECT_TRUE(parse(da, {"BGLayerExtendedCut", "5", "6", "7", "8", "1", "2", "3", "4"}));
    EXPECT_DOUBLE_EQ(da.getBGLayerCenterX(), 0);
    EXPECT_DOUBLE_EQ(da.getBGLayerWidth(), 0);
    EXPECT_TRUE(da.getExtendedCut().isSet);
    EXPECT_FALSE(da.getOriginalCut().isSet);
}

struct ParseCase {
    const char* name;
    Lines words;
    bool ok;
    double barLineWidth, visRadius;
    int listenerRedraws;
};
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

const ParseCase kParseCases[] = {
    {"nothing", {}, true, 0.01, 0.01, 0},
    {"bar_width", {"BarLineWidth", "0.02"}, true, 0.02, 0.01, 1},
    {"both_sizes", {"BarLineWidth", "0.02", "VisRadius", "0.04"}, true, 0.02, 0.04, 2},
    // The value of VisRadius is missing: VisRadius stays as it was and the answer is false.
    {"missing_value_applies_nothing", {"BarLineWidth", "0.02", "VisRadius"}, false, 0.02, 0.01, 1},
    {"unknown_name_is_skipped", {"Foo", "BarLineWidth", "0.02"}, true, 0.02, 0.01, 1},
    // An unknown name is skipped alone; its value is then taken as a name and skipped too.
    {"unknown_name_and_value", {"Color", "3", "VisRadius", "0.05"}, true, 0.01, 0.05, 1},
    {"names_compare_exactly", {"barlinewidth", "0.5"}, true, 0.01, 0.01, 0},
};

class DrawAssistantParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DrawAssistantParseTest, SetsWhatItReadsAndAnswersTheListsOk) {
    const ParseCase& c = GetParam();
    RecordingDrawAssistant da;
    RecordingListener listener;
    da.setListener(&listener);
    EXPECT_EQ(parse(da, c.words), c.ok);
    EXPECT_DOUBLE_EQ(da.getBarLineWidth(), c.barLineWidth);
    EXPECT_DOUBLE_EQ(da.getVisRadius(), c.visRadius);
    EXPECT_EQ(static_cast<int>(listener.calls.size()), c.listenerRedraws);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawAssistantParseTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A record cut short by the line's end used to be stored half read, the rest as zeros.
TEST(DrawAssistantAttributes, ShortRecordLeavesTheOldRecordWhole) {
    RecordingDrawAssistant da;
    ASSERT_TRUE(parse(da, {"CaptureCanvas", "9", "9", "9", "9", "9", "9", "9", "9"}));
    EXPECT_FALSE(parse(da, {"CaptureCanvas", "1", "2", "3", "4", "5", "6", "7"}));
    const DA_attributeRecord& capture = da.getCaptureRect();
    EXPECT_DOUBLE_EQ(capture.values[3], 9);
    EXPECT_EQ(capture.ints[2], 9);
    EXPECT_EQ(capture.ints[3], 9);
}

TEST(DrawAssistantAttributes, ShortOriginalCutIsNotRead) {
    RecordingDrawAssistant da;
    EXPECT_FALSE(parse(da, {"BGLayerOriginalCut", "1", "2"}));
    EXPECT_FALSE(da.getOriginalCut().isSet);
    EXPECT_DOUBLE_EQ(da.getBGLayerCenterY(), 0);
    EXPECT_EQ(writtenLines(da).size(), 2u);
}

TEST(DrawAssistantAttributes, WritingToNoFileAnswersFalse) {
    RecordingDrawAssistant da;
    EXPECT_FALSE(da.writeAttributeCommands(nullptr));
}

}  // namespace
