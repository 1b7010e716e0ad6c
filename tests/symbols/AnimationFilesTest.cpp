// tests/symbols/AnimationFilesTest.cpp
//
// The file-driven animations of the document and the parameter sweep: parameter tables played
// row by row, point tables played from a start row round to an end row, the messages and the
// untouched drawing of bad files, stop requests, frames, and the sums of the sweep.
//
// The state every path must leave: no animation running and stopAnim at 1 (idle), which the
// pointer interaction relies on. Each test therefore starts with stopAnim 0.
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/cnContext.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"
#include "AnimationProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using kelo::test::FlushProbe;
using kelo::test::expectIdle;

constexpr double kPi = 3.141592653589793;
// Values pass the solver unchanged apart from round-off.
constexpr double kSolved = 1e-9;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File textFile(const std::string& text) {
    FILE* f = std::tmpfile();
    if (f) {
        std::fputs(text.c_str(), f);
        std::rewind(f);
    }
    return File(f);
}

// ---- parameter tables ---------------------------------------------------------------------------

// Two parameters p and q, the first and second column of every table, each the direction of a
// point at distance 1 from the fixed origin A: P = (cos p, sin p) and Q = (cos q, sin q) once
// solved.
class PlayAnimationFileTest : public ::testing::Test {
protected:
    FlushProbe screen;   // outlives the document, whose elements use it when deleted
    SymbolManager doc;
    SymbolParam* p = nullptr;
    SymbolParam* q = nullptr;
    SymbolPoint* pp = nullptr;
    SymbolPoint* qq = nullptr;
    struct Row {
        double p, q, px, py, qx, qy;
    };
    std::vector<Row> played;   // at the end of each row

    void SetUp() override {
        screen.doc = &doc;
        doc.setDrawAssistant(&screen);
        p = doc.createParam(0.25, 0, "p", nullptr);
        q = doc.createParam(0.5, 0, "q", nullptr);
        ASSERT_TRUE(p && q);
        SymbolPoint* a = doc.createPoint(0, 0, 1, "A", nullptr);
        pp = doc.createPoint(std::cos(0.25), std::sin(0.25), 0, "P", nullptr);
        qq = doc.createPoint(std::cos(0.5), std::sin(0.5), 0, "Q", nullptr);
        doc.createVtoV(a, pp, nullptr, "dp", nullptr, nullptr);
        doc.createVslV(a, pp, p, "sp", nullptr);
        doc.createVtoV(a, qq, nullptr, "dq", nullptr, nullptr);
        doc.createVslV(a, qq, q, "sq", nullptr);
        screen.onFlush = [this] {
            played.push_back({p->getValue(), q->getValue(), pp->x(), pp->y(), qq->x(), qq->y()});
        };
        doc.setStopAnim(0);
    }
    bool play(const std::string& text, std::string* out = nullptr) {
        File f = textFile(text);
        testing::internal::CaptureStdout();
        const bool ok = doc.playAnimationFile({p, q}, f.get());
        const std::string printed = testing::internal::GetCapturedStdout();
        if (out) *out = printed;
        return ok;
    }
};

TEST_F(PlayAnimationFileTest, SetsEveryRowInRadians) {
    std::string out;
    EXPECT_TRUE(play("3\n1 90 0\n2 45 -30\n3 -180 360\n", &out));
    EXPECT_EQ(out, "");
    ASSERT_EQ(played.size(), 3u);
    const double expect[][2] = {{kPi / 2, 0}, {kPi / 4, -kPi / 6}, {-kPi, 2 * kPi}};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("row " + std::to_string(k + 1));
        const Row& row = played[k];
        EXPECT_NEAR(row.p, expect[k][0], kSolved);
        EXPECT_NEAR(row.q, expect[k][1], kSolved);
        EXPECT_NEAR(row.px, std::cos(expect[k][0]), kSolved);
        EXPECT_NEAR(row.py, std::sin(expect[k][0]), kSolved);
        EXPECT_NEAR(row.qx, std::cos(expect[k][1]), kSolved);
        EXPECT_NEAR(row.qy, std::sin(expect[k][1]), kSolved);
    }
    expectIdle(doc);
}

// The values of a row are white-space separated, wherever the lines break.
TEST_F(PlayAnimationFileTest, ReadsNumbersAcrossLineBreaks) {
    EXPECT_TRUE(play("  2 1\t90\n0 2\n\n 1.8e2 +18"));
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NEAR(played[1].p, kPi, kSolved);
    EXPECT_NEAR(played[1].q, kPi / 10, kSolved);
}

struct BadFileCase {
    const char* name;
    const char* text;
    const char* message;
};
const BadFileCase kBadAnimationFiles[] = {
    {"first_number_0", "0\n1 90 0\n", "error read number of animation steps (first line)\n"},
    {"empty", "", "error read number of animation steps (first line)\n"},
    {"count_negative", "-2\n1 90 0\n", "error read number of animation steps (first line)\n"},
    {"count_not_a_number", "two\n1 90 0\n", "error read number of animation steps (first line)\n"},
    // Past the range of int: "%d" would give any value at all.
    {"count_past_int", "4294967297\n1 90 0\n", "error read number of animation steps (first line)\n"},
    // The largest count an int holds, over one row: refused at the first missing row, without
    // reserving the rows it claims.
    {"count_huge", "2147483647\n1 90 0\n", "error read animation parameters index in line 3\n"},
    {"value_missing_in_third_row", "3\n1 1 2\n2 3 4\n3 5\n",
     "error read animation parameter 1 data in line 4\n"},
    {"first_value_not_a_number", "2\n1 10 20\n2 x 4\n",
     "error read animation parameter 0 data in line 3\n"},
    {"value_nan", "1\n1 nan 0\n", "error read animation parameter 0 data in line 2\n"},
    {"index_missing", "2\n1 10 20\n", "error read animation parameters index in line 3\n"},
    {"index_not_an_integer", "2\n1 10 20\n.5 3 4\n", "error read animation parameters index in line 3\n"},
};
class PlayBadAnimationFile : public PlayAnimationFileTest,
                             public ::testing::WithParamInterface<BadFileCase> {};

// Nothing is played and nothing moves.
TEST_P(PlayBadAnimationFile, PrintsItsMessageAndPlaysNothing) {
    std::string out;
    EXPECT_FALSE(play(GetParam().text, &out));
    EXPECT_EQ(out, GetParam().message);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(p->getValue(), 0.25);
    EXPECT_EQ(q->getValue(), 0.5);
    expectIdle(doc);
}
INSTANTIATE_TEST_SUITE_P(Table, PlayBadAnimationFile, ::testing::ValuesIn(kBadAnimationFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayAnimationFileTest, NoFileIsABadFirstLine) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(doc.playAnimationFile({p, q}, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "error read number of animation steps (first line)\n");
    expectIdle(doc);
}

// A stop request is seen after the row in which it arrives.
TEST_F(PlayAnimationFileTest, StopsAfterTheRowOfTheStopRequest) {
    screen.stopAfter = 2;
    EXPECT_TRUE(play("4\n1 10 0\n2 20 0\n3 30 0\n4 40 0\n"));
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NEAR(p->getValue(), 20 * kPi / 180, kSolved);
    expectIdle(doc);
}

// The redraw of each row writes its frame: one per row, each under its own name, never a
// second one from the driver.
TEST_F(PlayAnimationFileTest, WritesOneFramePerRow) {
    cnContext* context = doc.solverContext();
    const int dumpBefore = context->DBG_B_2D_DUMP_ANIM;
    context->DBG_B_2D_DUMP_ANIM = 1;
    EXPECT_TRUE(play("3\n1 10 0\n2 20 0\n3 30 0\n"));
    context->DBG_B_2D_DUMP_ANIM = dumpBefore;

    std::vector<std::string> frames;
    for (const std::string& line : screen.lines())
        if (line.compare(0, 10, "dumpWindow") == 0) frames.push_back(line);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[1], frames[2]);
}

// A second driver started from inside a running one is refused and leaves the first running:
// the outer cycle still plays all its rows.
TEST_F(PlayAnimationFileTest, RefusedWhileAnotherAnimationRuns) {
    SymbolPoint* point = doc.createPoint(1, 0, 0, "P", nullptr);
    File inner = textFile("1\n1 90 90\n");
    File pointInner = textFile("1\n1 7 7\n");
    std::vector<bool> answers;
    screen.onFlush = [&] {
        answers.push_back(doc.playAnimationFile({p, q}, inner.get()));
        answers.push_back(doc.readAnimationData(point, pointInner.get(), 1, 1));
        EXPECT_EQ(doc.animationRunning(), 1);
    };
    File outer = textFile("3\n1 1 1\n2 2 2\n3 3 3\n");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(doc.readAnimationData(point, outer.get(), 1, 0));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(answers, std::vector<bool>(6, false));
    EXPECT_EQ(p->getValue(), 0.25);
    EXPECT_NEAR(point->x(), 3.0, kSolved);
    expectIdle(doc);
}

// ---- point tables ------------------------------------------------------------------------------

// Five rows on the x axis, row r at (r, 0), so the point's x after a row names the row.
const char* const kFiveRows = "5\n1 1 0\n2 2 0\n3 3 0\n4 4 0\n5 5 0\n";

struct RangeCase {
    const char* name;
    double pointX;   // where the free point starts, on the axis
    int first, last;
    int stopAfter;   // rows until the stop request, -1: none
    std::vector<int> rows;
};
const RangeCase kRanges[] = {
    {"nearest_row_three_one_cycle", 3.2, 0, 0, -1, {3, 4, 5, 1, 2}},
    {"first_row_one_cycle", 3.2, 1, 0, -1, {1, 2, 3, 4, 5}},
    {"first_beyond_rows_takes_nearest", 3.2, 6, 0, -1, {3, 4, 5, 1, 2}},
    {"first_to_last", 3.2, 2, 4, -1, {2, 3, 4}},
    {"last_before_first_wraps", 3.2, 4, 2, -1, {4, 5, 1, 2}},
    {"single_row", 3.2, 5, 5, -1, {5}},
    {"tie_takes_the_first_row", 2.5, 0, 0, -1, {2, 3, 4, 5, 1}},
    {"last_beyond_rows_until_stop", 3.2, 0, 9, 12, {3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4}},
    {"stop_inside_the_cycle", 3.2, 0, 0, 2, {3, 4}},
};

class ReadAnimationData : public ::testing::TestWithParam<RangeCase> {
protected:
    FlushProbe screen;   // outlives the document, whose elements use it when deleted
    SymbolManager doc;
    SymbolPoint* point = nullptr;
    std::vector<int> rows;   // the row the point stands on after each flush

    void SetUp() override {
        screen.doc = &doc;
        doc.setDrawAssistant(&screen);
        point = doc.createPoint(GetParam().pointX, 0.1, 0, "P", nullptr);
        ASSERT_NE(point, nullptr);
        screen.onFlush = [this] { rows.push_back(int(std::lround(point->x()))); };
        screen.stopAfter = GetParam().stopAfter;
        doc.setStopAnim(0);
    }
};

TEST_P(ReadAnimationData, PlaysTheRowsInOrder) {
    const RangeCase& c = GetParam();
    File f = textFile(kFiveRows);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(doc.readAnimationData(point, f.get(), c.first, c.last));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rows, c.rows);

    std::string expected;
    for (int r : c.rows) {
        char line[64];
        std::snprintf(line, sizeof line, "Anim step %d with: %lf  %lf\n", r, double(r), 0.0);
        expected += line;
    }
    EXPECT_EQ(out, expected);
    EXPECT_NEAR(point->y(), 0.0, kSolved);
    expectIdle(doc);
}
INSTANTIATE_TEST_SUITE_P(Table, ReadAnimationData, ::testing::ValuesIn(kRanges),
                         [](const auto& info) { return std::string(info.param.name); });

const BadFileCase kBadPointFiles[] = {
    {"first_number_0", "0\n1 1 1\n", ""},
    {"empty", "", ""},
    {"count_not_a_number", "x\n1 1 1\n", ""},
    {"count_past_int", "99999999999\n1 1 1\n", ""},
    {"count_huge", "2147483647\n1 1 1\n", "error read animation point data in line 3\n"},
    {"y_missing_in_second_row", "2\n1 1 1\n2 2\n", "error read animation point data in line 3\n"},
    {"index_not_an_integer", "2\n1 1 1\nz 2 2\n", "error read animation point data in line 3\n"},
    {"x_infinite", "1\n1 inf 1\n", "error read animation point data in line 2\n"},
};
class ReadBadPointFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(ReadBadPointFile, PrintsItsMessageAndMovesNothing) {
    FlushProbe screen;   // outlives the document, whose elements use it when deleted
    SymbolManager doc;
    screen.doc = &doc;
    doc.setDrawAssistant(&screen);
    SymbolPoint* point = doc.createPoint(0.5, 0.5, 0, "P", nullptr);
    doc.setStopAnim(0);
    File f = textFile(GetParam().text);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(doc.readAnimationData(point, f.get(), 0, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().message);
    EXPECT_EQ(screen.flushes, 0);
    EXPECT_EQ(point->x(), 0.5);
    EXPECT_EQ(point->y(), 0.5);
    expectIdle(doc);
}
INSTANTIATE_TEST_SUITE_P(Table, ReadBadPointFile, ::testing::ValuesIn(kBadPointFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the parameter sweep -------------------------------------------------------------------------

// P at distance 1 from the fixed origin A, in the direction phi: P = (cos phi, sin phi), so
// its distance from y = 0.4 is sin(phi) - 0.4.
class SampleParameterTest : public ::testing::Test {
protected:
    SymbolManager doc;
    SymbolPoint* a = nullptr;
    SymbolPoint* point = nullptr;
    SymbolParam* phi = nullptr;

    void SetUp() override {
        a = doc.createPoint(0, 0, 1, "A", nullptr);
        point = doc.createPoint(1, 0, 0, "P", nullptr);
        phi = doc.createParam(0, 0, "phi", nullptr);
        ASSERT_NE(doc.createVtoV(a, point, nullptr, "d", nullptr, nullptr), nullptr);
        ASSERT_NE(doc.createVslV(a, point, phi, "s", nullptr), nullptr);
        ASSERT_NE(doc.solver()->initChg(phi, 1), 0);
    }
    void TearDown() override { doc.solver()->stopChg(phi); }
    static double square(double v) { return v * v; }
};

struct SweepCase {
    const char* name;
    double from, to;
    int count;
    std::vector<double> samplesDeg;
};
const SweepCase kSweeps[] = {
    {"count_1_samples_only_from", 30, 90, 1, {30}},
    {"count_3_samples_ends_and_middle", 0, 90, 3, {0, 45, 90}},
    {"falling_range", 90, 30, 4, {90, 70, 50, 30}},
};
class SampleParameterSweep : public SampleParameterTest,
                             public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SampleParameterSweep, SumsTheSquaredDistancesOfTheSamples) {
    const SweepCase& c = GetParam();
    double expected = 0.0;
    for (double deg : c.samplesDeg) expected += square(std::sin(deg * kPi / 180) - 0.4);
    const std::vector<PrincipleElement*> elements{phi, point, a};
    EXPECT_NEAR(doc.sampleParameter(phi, c.from, c.to, c.count, elements), expected, 1e-7);
    EXPECT_NEAR(phi->getValue(), c.samplesDeg.back() * kPi / 180, kSolved);
}
INSTANTIATE_TEST_SUITE_P(Table, SampleParameterSweep, ::testing::ValuesIn(kSweeps),
                         [](const auto& info) { return std::string(info.param.name); });

// The check point is the first point of the list, whatever comes before it.
TEST_F(SampleParameterTest, ChecksTheFirstPointOfTheList) {
    const std::vector<PrincipleElement*> fixedFirst{phi, a, point};
    EXPECT_NEAR(doc.sampleParameter(phi, 0, 90, 2, fixedFirst), 2 * square(0.4), 1e-7);
}

TEST_F(SampleParameterTest, AnswersMinusOneWithoutCountOrCheckPoint) {
    const std::vector<PrincipleElement*> elements{point};
    EXPECT_EQ(doc.sampleParameter(phi, 0, 90, 0, elements), -1.0);
    EXPECT_EQ(doc.sampleParameter(phi, 0, 90, -3, elements), -1.0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(doc.sampleParameter(phi, 0, 90, 3, {phi}), -1.0);
    EXPECT_EQ(doc.sampleParameter(phi, 0, 90, 3, {}), -1.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No chk point!\nNo chk point!\n");
}

// Without an open change on the parameter the solver refuses every step.
TEST(SampleParameter, RefusedChangeAnswersMinusOne) {
    SymbolManager doc;
    SymbolPoint* a = doc.createPoint(0, 0, 1, "A", nullptr);
    SymbolPoint* point = doc.createPoint(1, 0, 0, "P", nullptr);
    SymbolParam* phi = doc.createParam(0, 0, "phi", nullptr);
    doc.createVtoV(a, point, nullptr, "d", nullptr, nullptr);
    doc.createVslV(a, point, phi, "s", nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(doc.sampleParameter(phi, 0, 90, 3, {point}), -1.0);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
}

}  // namespace
