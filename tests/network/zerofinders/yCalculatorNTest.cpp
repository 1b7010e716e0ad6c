// tests/network/zerofinders/yCalculatorNTest.cpp
#include "network/zerofinders/yCalculatorN.h"

#include "tests/network/zerofinders/zfTestFunction.h"
#include "tests/support/Scratch.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

using kelo::test::readFile;
using kelo::test::splitLines;

namespace {

// y = 2x, undefined on [-0.5, -0.3].
zfTestFunction lineWithHole()
{
    // The value is written even inside the hole; only the returned false marks the sample as
    // undefined. Both borders belong to the hole.
    return zfTestFunction(1, [](const std::vector<double>& x, std::vector<double>& f) {
        f[0] = 2.0 * x[0];
        return !(x[0] >= -0.5 && x[0] <= -0.3);
    });
}

}  // namespace

TEST(yCalculatorN, FunctionFileOfElevenSamplesWithOneUndefinedSample)
{
    // Samples x = -1, -0.8, ..., 1; only -0.4 lies in the hole, so 10 points and one interval
    // whose first and last x are both -0.4.
    zfTestFunction function = lineWithHole();
    // Eleven samples over [-1, 1] lie 2 / 10 = 0.2 apart, so the fourth is -1 + 3 * 0.2 = -0.4.
    function.dumpFunction(11);
    std::vector<std::string> lines = splitLines(readFile("test.fnc"));
    // Everything after the NAME line, which carries the time and is matched separately. MINY and
    // MAXY stay at -1 and 1 although y runs from -2 to 2.
    const std::vector<std::string> expectedTail = {
        "COMMENT",
        "END_COMMENT",
        "",
        "MINX -1",
        "MAXX  1",
        "MINY -1",
        "MAXY  1",
        "",
        "TYPE PtsHS1",
        "10             ",
        "-1.00000000 -2.00000000",
        "-0.80000000 -1.60000000",
        "-0.60000000 -1.20000000",
        "-0.20000000 -0.40000000",
        "0.00000000 0.00000000",
        "0.20000000 0.40000000",
        "0.40000000 0.80000000",
        "0.60000000 1.20000000",
        "0.80000000 1.60000000",
        "1.00000000 2.00000000",
        "DIRTY 1",
        "-0.40000000 -0.40000000",
    };
    // Must stop the test on a mismatch, since the loop below indexes lines by the expected size;
    // the extra one is the NAME line.
    ASSERT_EQ(lines.size(), expectedTail.size() + 1);
    // The local time in the 24-character form, e.g. "Tue Mar  5 10:00:00 2024".
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("NAME function stored in yCalculatorN from "
                                                      "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] "
                                                      "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}")))
        << lines[0];
    for (size_t i = 0; i < expectedTail.size(); ++i)
        EXPECT_EQ(lines[i + 1], expectedTail[i]) << "line " << i + 2;
    EXPECT_EQ(function.evaluations, 11);
}

TEST(yCalculatorN, FunctionFileSamplesBothEndsAndClosesAnOpenIntervalAtTheEnd)
{
    // 101 samples -1, -0.98, ..., 1; undefined from 0.9 on, so the last interval is still open
    // when sampling ends and must be closed with the last sample.
    zfTestFunction function(1, [](const std::vector<double>& x, std::vector<double>& f) {
        f[0] = x[0];
        // The threshold lies between the samples 0.88 and 0.9, so rounding in a computed x cannot
        // move a sample across it.
        return x[0] < 0.899;
    });
    function.dumpFunction(101);
    std::vector<std::string> lines = splitLines(readFile("test.fnc"));
    ASSERT_GE(lines.size(), 12u);
    // Ten header lines come first, so the point count is at index 10. (0.88 + 1) / 0.02 = 94 steps
    // give 95 points; the other 6 of the 101 samples are undefined.
    EXPECT_EQ(lines[10], "95             ");   // -1 .. 0.88: 95 samples
    EXPECT_EQ(lines[11], "-1.00000000 -1.00000000");
    // The 95 points fill indices 11 to 105, DIRTY follows at 106 and its single interval at 107,
    // which makes 108 lines.
    EXPECT_EQ(lines[11 + 94], "0.88000000 0.88000000");
    EXPECT_EQ(lines[11 + 95], "DIRTY 1");
    EXPECT_EQ(lines[11 + 96], "0.90000000 1.00000000");
    EXPECT_EQ(lines.size(), size_t(11 + 97));
}

// mkdir succeeds only while nothing is named test.fnc, so this test needs a working directory
// without the file the dumps above write.
TEST(yCalculatorN, UnwritableFunctionFileIsReportedNotWrittenThrough)
{
    // A directory in the way makes the open fail; the dump must report it instead of crashing.
    ASSERT_EQ(mkdir("test.fnc", 0755), 0);
    zfTestFunction function = lineWithHole();
    ::testing::internal::CaptureStderr();
    function.dumpFunction(11);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ERROR: "), std::string::npos) << err;
    // The open has to come before the first sample: a failed one costs no evaluation.
    EXPECT_EQ(function.evaluations, 0);
}

struct FileNameCase {
    const char* name;
    std::string input;
    std::string expect;
};
// GoogleTest finds this overload by argument type and shows the case name in failures instead of
// the raw bytes of the struct.
void PrintTo(const FileNameCase& c, std::ostream* out) { *out << c.name; }

// Replacement works per byte: the umlaut is two bytes in UTF-8 and gives two underscores. Dots are
// kept, slashes are not. The cap of 100 applies to the input alone, so the longest name here has 5
// + 100 + 4 = 109 characters.
const FileNameCase kFileNameCases[] = {
    {"plain", "ev2_pt_dd.3", "test_ev2_pt_dd.3.fnc"},
    {"slash_and_dots", "../../etc/x", "test_.._.._etc_x.fnc"},
    {"blanks_and_umlaut", "a b\xc3\xa4", "test_a_b__.fnc"},
    {"too_long", std::string(300, 'a'), "test_" + std::string(100, 'a') + ".fnc"},
};

class DebugFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(DebugFileNameTest, KeepsOnlySafeCharactersAndCapsTheLength)
{
    EXPECT_EQ(debugFileName("test_", GetParam().input, ".fnc"), GetParam().expect);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DebugFileNameTest, ::testing::ValuesIn(kFileNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(yCalculatorN, CalcYAndCalcY2RefuseOtherDimensionsWithoutEvaluating)
{
    // Fills however many components it is handed with x[0], so the same body serves the one- and
    // the two-dimensional function.
    auto sum = [](const std::vector<double>& x, std::vector<double>& f) {
        for (double& v : f)
            v = x[0];
        return true;
    };
    zfTestFunction two(2, sum);
    double y = 0.0;
    EXPECT_FALSE(two.calcY(0.5, &y));
    zfTestFunction one(1, sum);
    double y1 = 0.0, y2 = 0.0;
    EXPECT_FALSE(one.calcY2(0.5, 0.5, &y1, &y2));
    EXPECT_EQ(two.evaluations + one.evaluations, 0);

    // With the matching dimension both results equal the first coordinate; -0.5 showing up in
    // either would mean swapped arguments.
    EXPECT_TRUE(two.calcY2(0.25, -0.5, &y1, &y2));
    EXPECT_EQ(y1, 0.25);
    EXPECT_EQ(y2, 0.25);
}

TEST(yCalculatorN, PlotWithoutContextDrawsNothing)
{
    zfTestFunction function = lineWithHole();
    function.plot(nullptr);
    EXPECT_EQ(function.evaluations, 0);
}
