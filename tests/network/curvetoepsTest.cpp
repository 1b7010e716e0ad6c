// tests/network/curvetoepsTest.cpp
//
// The converter from function files to EPS, run as the debug plot runs it; ghostscript judges the
// pictures.
#include "tests/network/zerofinders/zfTestFunction.h"
#include "tests/support/BoundedChild.h"
#include "tests/support/Scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using kelo::test::fileExists;
using kelo::test::haveProgram;
using kelo::test::readFile;
using kelo::test::runProgram;
using kelo::test::splitLines;
using kelo::test::writeFile;

namespace {

// Runs the converter as a child process and judges it from outside, by exit code, printed text and
// the picture file. Input comes from a real function dump, from texts put together by
// functionFile, or from /dev/zero. Accepted input goes on to expectGoodPicture, which reads the
// EPS header and, if gs is installed, measures the drawing through drawnBox; refused input goes to
// expectRefused. The case tables are globals filled at program start in the order they stand, so
// kConverter, functionFile and kGoodFile have to come before the tables that use them. Files have
// relative names and land in the current directory.
const std::string kConverter = std::string(KELO_BINARY_DIR) + "/app/curvetoeps";

// A function file as the dump writes it, with the given sample and interval lines.
std::string functionFile(const std::string& samples, int count, const std::string& intervals, int runs)
{
    return "NAME function stored in yCalculatorN from Tue Mar  5 10:00:00 2024\nCOMMENT\n"
           "  a plan line\nEND_COMMENT\n\nMINX -1\nMAXX  1\nMINY -1\nMAXY  1\n\nTYPE PtsHS1\n" +
           std::to_string(count) + "              \n" + samples + "DIRTY " + std::to_string(runs) +
           "\n" + intervals;
}

// Three samples and no undefined interval. The fault table keeps pointers into this string, so it
// must stay constant and be defined above that table.
const std::string kGoodFile = functionFile("-1.0 -2.0\n0.0 0.5\n1.0 2.0\n", 3, "", 0);

// Lower left corner (x1, y1) and upper right corner (x2, y2) of what was drawn, in the units of
// the EPS bounding box.
struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Runs the picture through ghostscript's bounding-box device: false on any PostScript error.
bool drawnBox(const std::string& eps, Box& box, std::string& log)
{
    // The bbox device paints nothing and reports the extent of the marks on standard error, so the
    // output captured here has to include that stream. With -dBATCH and -dNOPAUSE gs ends after
    // the file instead of waiting for input.
    kelo::test::ProgramResult gs =
        runProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", eps});
    log = gs.output;
    // Either sign is enough to fail: a bad exit code, or the word Error anywhere in the text. The
    // box keeps its old values then.
    if (gs.exitCode != 0 || gs.output.find("Error") != std::string::npos)
        return false;
    // The high resolution line is read because the plain %%BoundingBox line holds whole numbers
    // only.
    size_t at = gs.output.find("%%HiResBoundingBox:");
    // The test for npos comes first, so no pointer is formed from a failed search. In the format
    // %%%% matches two percent signs, and fewer than four numbers count as failure.
    return at != std::string::npos &&
           std::sscanf(gs.output.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box.x1, &box.y1,
                       &box.x2, &box.y2) == 4;
}

// The picture is an EPS of exactly width x height that ghostscript draws without error, and the
// drawing fills most of it (the frame spans the plot area).
void expectGoodPicture(const std::string& eps, int width, int height)
{
    std::string text = readFile(eps);
    // Searching backwards from position 0 can match only at the start of the text, which makes
    // this a prefix test.
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    // The line feeds on both sides demand the whole line, so a height of 400 is not satisfied by
    // 4000.
    EXPECT_NE(text.find("\n%%BoundingBox: 0 0 " + std::to_string(width) + " " + std::to_string(height) + "\n"),
              std::string::npos);
    // Without ghostscript the test still passes on the header alone.
    if (!haveProgram("gs"))
        return;
    Box box;
    std::string log;
    // A failed ASSERT leaves this helper but not the test that called it; it only keeps the checks
    // below from reading an unfilled box.
    ASSERT_TRUE(drawnBox(eps, box, log)) << log;
    EXPECT_GE(box.x1, 0.0);
    EXPECT_GE(box.y1, 0.0);
    // Half a unit is allowed beyond the right and upper edges, none beyond the left and lower
    // ones.
    EXPECT_LE(box.x2, width + 0.5);
    EXPECT_LE(box.y2, height + 0.5);
    // For the 600 x 150 case the drawing must be wider than 300 and, in the next line, higher than
    // 75.
    EXPECT_GT(box.x2 - box.x1, 0.5 * width) << log;
    EXPECT_GT(box.y2 - box.y1, 0.5 * height) << log;
}

}  // namespace

struct SizeCase { const char* name; int width, height; };
// Google Test finds this overload through the type of its argument and prints the case's name in
// messages instead of its bytes, so it has to stay in the namespace of the struct.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }
const SizeCase kSizeCases[] = {
    {"debug_plot_size", 400, 400},
    {"wide", 600, 150},
    {"smallest", 10, 10},
};

class CurveToEpsSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CurveToEpsSizeTest, DumpedFunctionBecomesAPictureOfTheAskedSize)
{
    // y = 2x, undefined on [-0.5, -0.3]: the dump has a hole and one undefined interval.
    zfTestFunction function(1, [](const std::vector<double>& x, std::vector<double>& f) {
        f[0] = 2.0 * x[0];
        return !(x[0] >= -0.5 && x[0] <= -0.3);
    });
    // Must come before the converter runs: it leaves the test.fnc that the converter is given
    // below.
    function.dumpFunction(101);
    const SizeCase& c = GetParam();
    // The blank in the output name shows that the name arrives as one argument and is used
    // unchanged.
    kelo::test::ProgramResult run = runProgram(
        {kConverter, "test.fnc", "fnc_a b.eps", std::to_string(c.width), std::to_string(c.height)});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Success is silent, so even a harmless message fails the test.
    EXPECT_EQ(run.output, "");
    expectGoodPicture("fnc_a b.eps", c.width, c.height);
}

// The row's name becomes part of the test name. Google Test takes only letters, digits and
// underscores there and wants no name twice.
INSTANTIATE_TEST_SUITE_P(Table, CurveToEpsSizeTest, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Serves both the accepted and the malformed table; the fixture a table is bound to decides which
// outcome is expected.
struct InputCase { const char* name; std::string content; };
void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }
// Rows at the edge of the format. With no sample at all, one interval covers the whole range from
// -1 to 1; with huge values the span of 2e300 still fits a double, but its square would not.
// Parentheses and backslashes have a meaning inside PostScript strings, so a name holding them
// must be escaped. The last two rows have no MINX to MAXY lines, which makes the window optional.
const InputCase kUnusualInputs[] = {
    {"every_sample_undefined", functionFile("", 0, "-1.00000000 1.00000000\n", 1)},
    {"single_sample", functionFile("0.5 3.0\n", 1, "", 0)},
    {"constant_zero", functionFile("-1 0\n0 0\n1 0\n", 3, "", 0)},
    {"several_results_per_sample", functionFile("-1 1 5\n0 0 6\n1 -1 7\n", 3, "", 0)},
    {"not_a_number_sample", functionFile("-1 1\n0 nan\n1 -1\n", 3, "", 0)},
    {"huge_values", functionFile("-1 -1e300\n1 1e300\n", 2, "", 0)},
    {"special_characters_in_name",
     "NAME (a) \\b\\ \x01\xff\nCOMMENT\nEND_COMMENT\nTYPE PtsHS1\n2\n-1 0\n1 1\nDIRTY 0\n"},
    {"crlf_lines", "NAME f\r\nCOMMENT\r\nEND_COMMENT\r\nTYPE PtsHS1\r\n2\r\n-1 0\r\n1 1\r\nDIRTY 0\r\n"},
};

class CurveToEpsInputTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(CurveToEpsInputTest, UnusualButValidInputStillGivesAPicture)
{
    writeFile("in.fnc", GetParam().content);
    kelo::test::ProgramResult run = runProgram({kConverter, "in.fnc", "out.eps", "400", "400"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    expectGoodPicture("out.eps", 400, 400);
}

INSTANTIATE_TEST_SUITE_P(Table, CurveToEpsInputTest, ::testing::ValuesIn(kUnusualInputs),
                         [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
    const char* name;
    std::vector<std::string> args;   // after the program name
    const char* content;             // written to "in.fnc"; null: no input file
};
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
// Three and five arguments enclose the accepted four. A null content leaves in.fnc unwritten,
// while "" writes an empty file, so missing and empty input are separate cases. Rows about the
// command line bring the good file along, so the content cannot be the cause of the refusal.
const FaultCase kFaults[] = {
    {"no_arguments", {}, nullptr},
    {"three_arguments", {"in.fnc", "out.eps", "400"}, kGoodFile.c_str()},
    {"five_arguments", {"in.fnc", "out.eps", "400", "400", "x"}, kGoodFile.c_str()},
    {"width_not_a_number", {"in.fnc", "out.eps", "wide", "400"}, kGoodFile.c_str()},
    {"width_with_unit", {"in.fnc", "out.eps", "400pt", "400"}, kGoodFile.c_str()},
    {"height_zero", {"in.fnc", "out.eps", "400", "0"}, kGoodFile.c_str()},
    {"height_negative", {"in.fnc", "out.eps", "400", "-400"}, kGoodFile.c_str()},
    {"size_too_large", {"in.fnc", "out.eps", "100000", "400"}, kGoodFile.c_str()},
    {"missing_input", {"in.fnc", "out.eps", "400", "400"}, nullptr},
    {"empty_input", {"in.fnc", "out.eps", "400", "400"}, ""},
    {"output_in_missing_directory", {"in.fnc", "nowhere/out.eps", "400", "400"}, kGoodFile.c_str()},
};
// Counts and lines disagree in both directions: three samples announced and two given, or one
// interval announced and a second, well-formed one following.
const InputCase kMalformedInputs[] = {
    {"no_name_line", "COMMENT\nEND_COMMENT\nTYPE PtsHS1\n0\nDIRTY 0\n"},
    {"no_end_of_comment", "NAME f\nCOMMENT\nTYPE PtsHS1\n0\nDIRTY 0\n"},
    {"unknown_type", "NAME f\nEND_COMMENT\nTYPE Grid2\n0\nDIRTY 0\n"},
    {"no_type", "NAME f\nEND_COMMENT\nMINX -1\n"},
    {"bad_window_value", "NAME f\nEND_COMMENT\nMINX minus\nTYPE PtsHS1\n0\nDIRTY 0\n"},
    {"unknown_keyword", "NAME f\nEND_COMMENT\nSCALE 2\nTYPE PtsHS1\n0\nDIRTY 0\n"},
    {"count_not_a_number", "NAME f\nEND_COMMENT\nTYPE PtsHS1\nten\n-1 0\nDIRTY 0\n"},
    {"negative_count", "NAME f\nEND_COMMENT\nTYPE PtsHS1\n-1\nDIRTY 0\n"},
    {"fewer_samples_than_counted", functionFile("-1 0\n1 1\n", 3, "", 0)},
    {"sample_with_one_number", functionFile("-1 0\n0.5\n1 1\n", 3, "", 0)},
    {"sample_not_numeric", functionFile("-1 0\nx y\n1 1\n", 3, "", 0)},
    {"no_dirty_line", "NAME f\nEND_COMMENT\nTYPE PtsHS1\n1\n-1 0\n"},
    {"fewer_intervals_than_counted", functionFile("-1 0\n", 1, "0 0.5\n", 2)},
    {"interval_with_three_numbers", functionFile("-1 0\n", 1, "0 0.5 0.7\n", 1)},
    {"text_after_the_intervals", functionFile("-1 0\n", 1, "0 0.5\n", 1) + "0.7 0.8\n"},
};

class CurveToEpsFaultTest : public ::testing::TestWithParam<FaultCase> {};

// One ERROR: line, exit status 1, and no picture file.
void expectRefused(const kelo::test::ProgramResult& run, const std::string& eps)
{
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> lines = splitLines(run.output);
    // Has to be an ASSERT, since the next check reads lines[0].
    ASSERT_EQ(lines.size(), 1u) << run.output;
    EXPECT_EQ(lines[0].rfind("ERROR: ", 0), 0u) << lines[0];
    EXPECT_FALSE(fileExists(eps));
}

TEST_P(CurveToEpsFaultTest, BadCommandLineOrMissingFileIsRefused)
{
    const FaultCase& c = GetParam();
    if (c.content != nullptr)
        writeFile("in.fnc", c.content);
    std::vector<std::string> argv = {kConverter};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // The second argument is the output name; the row without arguments has none, so out.eps is
    // looked for instead.
    expectRefused(runProgram(argv), c.args.size() > 1 ? c.args[1] : "out.eps");
}

INSTANTIATE_TEST_SUITE_P(Table, CurveToEpsFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

class CurveToEpsMalformedTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(CurveToEpsMalformedTest, MalformedFunctionFileIsRefused)
{
    writeFile("in.fnc", GetParam().content);
    expectRefused(runProgram({kConverter, "in.fnc", "out.eps", "400", "400"}), "out.eps");
}

INSTANTIATE_TEST_SUITE_P(Table, CurveToEpsMalformedTest, ::testing::ValuesIn(kMalformedInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// A line longer than the 9,999 characters a line may hold fails the file as soon as it passes
// the limit: /dev/zero, which never brings a line feed, was read on until memory ran out. One
// of exactly 9,999 characters is still taken. The converter runs in a child bounded in
// processor time and memory, far beyond what reading the limit asks.
TEST(CurveToEpsLineLimit, LineLongerThanTheLimitFailsTheFileAtOnce)
{
    const std::string longest(9999, 'c');
    const struct {
        const char* name;
        std::string input;   // the file in.fnc; empty: /dev/zero is read
        int exitCode;
        std::string error;
    } cases[] = {
        {"endless_input", "", 1, "ERROR: curvetoeps: /dev/zero:1: a line longer than 9999 characters\n"},
        {"comment_line_one_past", "NAME f\nCOMMENT\n" + longest + "c\nEND_COMMENT\nTYPE PtsHS1\n0\nDIRTY 0\n", 1,
         "ERROR: curvetoeps: in.fnc:3: a line longer than 9999 characters\n"},
        {"trailing_line_one_past", functionFile("-1 0\n", 1, "", 0) + longest + "c\n", 1,
         "ERROR: curvetoeps: in.fnc:15: a line longer than 9999 characters\n"},
        {"comment_line_at_the_limit", "NAME f\nCOMMENT\n" + longest + "\nEND_COMMENT\nTYPE PtsHS1\n1\n0 1\nDIRTY 0\n",
         0, ""},
    };
    constexpr rlim_t kProcessorSeconds = 20;
    // Beyond the test's own address space (a sanitizer's shadow included, which the converter
    // built alike maps too), so that the old endless line ends short of the machine's memory.
    const rlim_t addressSpace = kelo::test::addressSpaceInUse() + (rlim_t(1) << 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one directory, and a picture left by an earlier one would spoil the
        // check for existence at the end of the loop.
        std::remove("out.eps");
        const std::string input = c.input.empty() ? "/dev/zero" : "in.fnc";
        if (!c.input.empty())
            writeFile(input, c.input);
        std::string output;
        const kelo::test::ChildOutcome run = kelo::test::runBoundedChild(
            RLIMIT_CPU, kProcessorSeconds,
            [&] {
                // Set in the child, so the test process keeps its own limits. Resource limits
                // survive execv and therefore bind the converter.
                const rlimit memory{addressSpace, addressSpace};
                setrlimit(RLIMIT_AS, &memory);
                const char* argv[] = {kConverter.c_str(), input.c_str(), "out.eps", "300", "300", nullptr};
                // Returns only if the program could not be started; 127 then matches neither
                // expected exit code.
                execv(argv[0], const_cast<char* const*>(argv));
                return 127;
            },
            &output);
        // A child stopped by a limit has not exited by itself and fails here, whatever it printed.
        EXPECT_TRUE(run.exited && run.code == c.exitCode) << run.describe() << "\n" << output;
        EXPECT_EQ(output, c.error);
        EXPECT_EQ(fileExists("out.eps"), c.exitCode == 0);
    }
}
