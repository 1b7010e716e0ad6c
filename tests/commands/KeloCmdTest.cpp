// tests/commands/KeloCmdTest.cpp
//
// The console program kelo-cmd, run as a child process in the test's scratch directory: its exit
// codes, how far a failing line or file stops it, and two linkages built by a script and driven
// through a whole crank turn, compared with their closed forms.
#include "support/BoundedChild.h"
#include "support/KeloCmdRun.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using kelo::test::fileExists;
using kelo::test::ProgramResult;
using kelo::test::runKeloCmd;
using kelo::test::readFile;
using kelo::test::splitLines;
using kelo::test::writeFile;

// ---- exit codes and how far a failure stops the run ----

struct RunCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;   // written before the run
    std::vector<std::string> args;
    std::string input;                                        // standard input
    int exitCode;
    const char* outputHas;                                    // "" for no check
    const char* savedHas;   // in out.txt, which the script saves last; null: no out.txt
};

const std::string kLongLine = "Swj " + std::string(10000, 'x') + "\n";
// A comment of 10009 bytes with a NUL early on; its last 9 bytes would be a line of their own if
// the NUL ended the line.
const std::string kNulComment =
    "# " + std::string(100, 'x') + std::string(1, '\0') + std::string(9897, ' ') + "Remove A\n";
// A four-bar whose crank reaches at most acos(0.625) = 51.3 degrees (|BD| <= coupler + rocker).
const std::string kShortCoupler =
    "Swj A 0 0\nSwj B 1 0\nSwj C 2.3125 0.7261843774138906\nSwj D 3 0\nFix A\nFix D\n"
    "Bar crank A B\nBar coupler B C\nBar rocker C D\n";

const RunCase kRunCases[] = {
    {"all_lines_good", {}, {}, "Swj A 1 2\n\n  \t\n# a comment\nSaveModel out.txt\n", 0, "",
     "Swj A 1.000000 2.000000"},
    {"failing_line_on_input_runs_the_rest", {}, {},
     "Swj A 1 2\nNoSuchCommand\nSwj B 3 4\nSaveModel out.txt\n", 1,
     "Error 1 in command line (unknown command)", "Swj B 3.000000 4.000000"},
    // Where the line after it starts is known only at its line feed: the input ends there, as a
    // file does, and the files after it still run.
    {"overlong_line_on_input_ends_the_input", {}, {}, kLongLine + "SaveModel out.txt\n", 1,
     "Error 30 in command line (line too long)\n", nullptr},
    {"overlong_line_on_input_leaves_the_next_file_to_run", {{"save.txt", "SaveModel out.txt\n"}}, {"-", "save.txt"},
     "Swj A 1 2\n" + kLongLine + "Swj B 3 4\n", 1, "Error 30 in command line (line too long)\n",
     "Swj A 1.000000 2.000000\n#"},
    {"file_stops_at_its_failing_line",
     {{"script.txt", "Swj A 1 2\nNoSuchCommand\nSaveModel out.txt\n"}}, {"script.txt"}, "", 1,
     "Error 1 at script.txt:2 (unknown command)\nError 1 in command line (unknown command)",
     nullptr},
    {"next_file_runs_after_a_failing_one",
     {{"bad.txt", "NoSuchCommand\n"}, {"good.txt", "Swj B 3 4\nSaveModel out.txt\n"}},
     {"bad.txt", "good.txt"}, "", 1, "Error 1 at bad.txt:1", "Swj B 3.000000 4.000000"},
    {"missing_file_is_reported_and_the_next_runs",
     {{"good.txt", "Swj B 3 4\nSaveModel out.txt\n"}}, {"missing.txt", "good.txt"}, "", 1,
     "Error 8 in command line (can not open file )\nERROR: can not open file \"missing.txt\"\n", "Swj B"},
    // A directory opens but holds no lines: no success, and the line after the error names it.
    {"directory_as_a_file_of_commands_fails", {}, {}, "LoadFile .\nSwj B 3 4\nSaveModel out.txt\n", 1,
     "Error 8 in command line (can not open file )\nERROR: can not open file \".\"\n", "Swj B 3.000000 4.000000"},
    {"directory_as_a_script_fails", {{"good.txt", "Swj B 3 4\nSaveModel out.txt\n"}}, {".", "good.txt"}, "", 1,
     "Error 8 in command line (can not open file )\nERROR: can not open file \".\"\n", "Swj B"},
    {"unknown_id_is_named", {}, {}, "Swj A 1 2\nCalc nosuch\nSaveModel out.txt\n", 1,
     "Error 10 in command line (unknown id)\nERROR: unknown id \"nosuch\"\n", "Swj A"},
    {"unknown_id_in_a_file_is_named", {{"script.txt", "Swj A 1 2\nRemove A nosuch\nSaveModel out.txt\n"}},
     {"script.txt"}, "", 1,
     "Error 10 at script.txt:2 (unknown id)\nError 10 in command line (unknown id)\nERROR: unknown id \"nosuch\"\n",
     nullptr},
    // b = 10 a = 1e16 once solved, beyond what a line takes back: b and the equation naming it
    // are left out, the rest is written, and the save fails.
    {"save_that_leaves_out_an_element_fails", {}, {},
     "Param a 1e15\nFix a\nParam b 1\nLnEq e b 10 * a\nCalc\nSaveModel out.txt\n", 1,
     "Error 170 in command line (drawing not wholly saved)", "Param a 1000000000000000.000000"},
    {"file_name_with_a_blank", {{"my script.txt", "Swj A 1 2\nSaveModel out.txt\n"}},
     {"my script.txt"}, "", 0, "", "Swj A 1.000000 2.000000"},
    {"dash_reads_standard_input_between_files", {{"a.txt", "Swj A 1 2\n"}}, {"a.txt", "-"},
     "SaveModel out.txt\n", 0, "", "Swj A 1.000000 2.000000"},
    {"unknown_option_runs_nothing", {{"script.txt", "SaveModel out.txt\n"}},
     {"script.txt", "--verbose"}, "", 2,
     "usage: kelo-cmd [--open <file>] [--model <file>] [script | - ...]", nullptr},
    {"nul_inside_a_long_comment_stays_in_its_line",
     {{"nul.txt", "Swj A 1 2\n" + kNulComment + "Swj B 3 4\n"}, {"save.txt", "SaveModel out.txt\n"}},
     {"nul.txt", "save.txt"}, "", 1, "Error 30 at nul.txt:2 (line too long)", "Swj A 1.000000 2.000000"},
    // A NUL inside a short line refuses the line, which used to run cut short ("Swj Q").
    {"nul_inside_a_short_line_is_refused", {{"nul.txt", std::string("Swj A 1 2\nSwj Q\0junk 1 1\nSwj B 3 4\n", 35)},
                                             {"save.txt", "SaveModel out.txt\n"}},
     {"nul.txt", "save.txt"}, "", 1, "Error 172 at nul.txt:2 (line holds a NUL byte)\n"
     "Error 172 in command line (line holds a NUL byte)\n", "----\nSwj A 1.000000 2.000000\n#"},
    {"nul_inside_a_short_line_on_input_is_refused_and_the_rest_runs", {}, {},
     std::string("Swj Q\0junk 1 1\nSwj B 3 4\nSaveModel out.txt\n", 43), 1,
     "Error 172 in command line (line holds a NUL byte)\n", "----\nSwj B 3.000000 4.000000\n#"},
    {"feature_link_of_a_bar_is_refused", {}, {},
     "Swj A 0 0\nSwj B 1 0\nBar b A B\nFeat f\nCNInFeature b f\nCalc\nSaveModel out.txt\n", 1,
     "Error 133 in command line", "Bar b A B"},
    {"calc_past_the_crank_limit_fails", {}, {},
     kShortCoupler + "VslV drive A B 1.5707963267948966\nCalc\nSaveModel out.txt\n", 1,
     "Error 166 in command line (drawing is not consistent)", "Swj B 1.000000 0.000000"},
    {"animation_without_a_frame_count_is_refused", {}, {},
     kShortCoupler + "Anim 5 crank\nSaveModel out.txt\n", 1,
     "Error 167 in command line (animation would not end by itself)", "Swj B 1.000000 0.000000"},
};

class KeloCmdRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(KeloCmdRunTest, ExitCodeOutputAndSavedDrawing) {
    const RunCase& c = GetParam();
    for (const auto& [name, content] : c.files) writeFile(name, content);
    const ProgramResult run = runKeloCmd(c.args, c.input);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.outputHas), std::string::npos) << run.output;
    if (c.savedHas == nullptr) {
        EXPECT_FALSE(fileExists("out.txt"));
    } else {
        EXPECT_NE(readFile("out.txt").find(c.savedHas), std::string::npos) << readFile("out.txt");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KeloCmdRunTest, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard input without a line feed (/dev/zero) was refused with 30 at once and then read on
// for ever, to find where the next line started. The program runs in a child with processor
// time for many times what reading the limit takes.
TEST(KeloCmdEndlessInput, StandardInputWithoutLineFeedEndsAtTheLimit) {
    constexpr rlim_t kProcessorSeconds = 20;
    std::string output;
    const kelo::test::ChildOutcome run = kelo::test::runBoundedChild(
        RLIMIT_CPU, kProcessorSeconds,
        [] {
            const int zero = open("/dev/zero", O_RDONLY);
            if (zero < 0 || dup2(zero, 0) < 0) return 126;
            execl(kelo::test::kKeloCmd, kelo::test::kKeloCmd, static_cast<char*>(nullptr));
            return 127;
        },
        &output);
    EXPECT_TRUE(run.exited && run.code == 1) << run.describe();
    EXPECT_EQ(output, "Error 30 in command line (line too long)\n");
}

// ---- the word or file a failing line is about ----

// A failing line whose fault is a word of it (an unknown name, a word that is no number, a file)
// is followed by a line naming that word, as the typed line wrote it; the error line before it
// stays as it was. Only codes 8 and 10 used to be named.
struct NamedCase {
    const char* line;
    const char* error;   // the error line, as before
    const char* named;   // the line after it
};

const NamedCase kNamedCases[] = {
    {"Bogus 1", "Error 1 in command line (unknown command)", "ERROR: unknown command \"Bogus\""},
    {"LoadFile nofile.txt", "Error 8 in command line (can not open file )",
     "ERROR: can not open file \"nofile.txt\""},
    {"Calc nosuch", "Error 10 in command line (unknown id)", "ERROR: unknown id \"nosuch\""},
    {"Connect X1 Y1", "Error 11 in command line (first id is unknown)", "ERROR: first id is unknown \"X1\""},
    {"Connect A Y1", "Error 12 in command line (second id is unknown)", "ERROR: second id is unknown \"Y1\""},
    {"Sleep x", "Error 18 in command line (parameter 1 must be an integer)",
     "ERROR: parameter 1 must be an integer \"x\""},
    {"Optimize 5 y", "Error 19 in command line (parameter 2 must be an integer)",
     "ERROR: parameter 2 must be an integer \"y\""},
    {"Swj D x 0", "Error 104 in command line (error reading x coordinate)",
     "ERROR: error reading x coordinate \"x\""},
    {"Swj D 0 y", "Error 105 in command line (error reading y coordinate)",
     "ERROR: error reading y coordinate \"y\""},
    {"Bar c P1 P2", "Error 106 in command line (unknown point 1)", "ERROR: unknown point 1 \"P1\""},
    {"VtoV e A nopoint", "Error 107 in command line (unknown point 2)", "ERROR: unknown point 2 \"nopoint\""},
    {"Slj S 2 -1 0 nobar", "Error 108 in command line (unknown bar)", "ERROR: unknown bar \"nobar\""},
    {"Modifier ?? VtoV f A B", "Error 121 in command line (error reading modifier)",
     "ERROR: error reading modifier \"??\""},
    {"LnEq e2 z 2 * p + 1", "Error 122 in command line (error reading y-param. in lin.eq.)",
     "ERROR: error reading y-param. in lin.eq. \"z\""},
    {"CNIfCond nocond CNThenCnss d", "Error 128 in command line (unknown condition ID)",
     "ERROR: unknown condition ID \"nocond\""},
    {"PathOfPoint A Z", "Error 134 in command line (unknown parameter for path of point)",
     "ERROR: unknown parameter for path of point \"Z\""},
    {"SnapShot xyz f.out", "Error 135 in command line (unknown type of file)",
     "ERROR: unknown type of file \"xyz\""},
    {"Anim -pa 0 1 noparam", "Error 136 in command line (error reading parameter ID)",
     "ERROR: error reading parameter ID \"noparam\""},
    {"PoW w 1 1 nowheel", "Error 149 in command line (unknown wheel)", "ERROR: unknown wheel \"nowheel\""},
    {"XHS h Q A B C", "Error 160 in command line (side must be R or L)", "ERROR: side must be R or L \"Q\""},
    {"SetSwitchTo NOSUCH 1", "Error 164 in command line (unknown switch)",
     "ERROR: unknown switch \"NOSUCH\""},
    {"StopPlan noplan", "Error 301 in command line (unknown ID)", "ERROR: unknown ID \"noplan\""},
    {"ObjPosProt -1 -w /dev/full", "Error 171 in command line (file could not be written)",
     "ERROR: file could not be written \"/dev/full\""},
};

TEST(KeloCmdNamesTheWord, EveryFailingLineAboutAWordNamesIt) {
    std::string input = "Swj A 0 0\nSwj B 1 0\nBar b A B\nParam p 1\nVtoV d A B\n";
    std::string expected;
    for (const NamedCase& c : kNamedCases) {
        input += std::string(c.line) + "\n";
        expected += std::string(c.error) + "\n" + c.named + "\n";
    }
    const ProgramResult run = runKeloCmd({}, input);
    EXPECT_EQ(run.exitCode, 1);
    // Standard output carries a slider's trace line only; the error lines come in line order.
    std::string errors;
    for (const std::string& line : splitLines(run.output))
        if (line.rfind("Error ", 0) == 0 || line.rfind("ERROR: ", 0) == 0) errors += line + "\n";
    EXPECT_EQ(errors, expected);
}

// A file without its write permission is kept by both saves, also for root, whom the system
// would let write it; the save fails and names the file.
struct ProtectedCase {
    const char* name;
    const char* file;
    std::vector<std::string> args;
    std::string input;
    const char* outputHas;
};
const ProtectedCase kProtectedCases[] = {
    {"text_save", "kept.txt", {"-"}, "Swj A 1 2\nSaveModel kept.txt\n",
     "Error 8 in command line (can not open file )\nERROR: can not open file \"kept.txt\"\n"},
    {"model_file_save", "kept.zvkm", {"--model", "kept.zvkm", "-"}, "Swj A 1 2\n",
     "ERROR: model file \"kept.zvkm\" not written"},
};
class KeloCmdProtectedTest : public ::testing::TestWithParam<ProtectedCase> {};

TEST_P(KeloCmdProtectedTest, WriteProtectedFileIsKept) {
    const ProtectedCase& c = GetParam();
    const std::string before = "bytes written before\n";
    writeFile(c.file, before);
    ASSERT_EQ(chmod(c.file, 0444), 0);
    const ProgramResult run = runKeloCmd(c.args, c.input);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.outputHas), std::string::npos) << run.output;
    EXPECT_EQ(readFile(c.file), before);
}

INSTANTIATE_TEST_SUITE_P(Table, KeloCmdProtectedTest, ::testing::ValuesIn(kProtectedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The usage asked for is an answer on standard output and exit 0; after a wrong option, or an
// option whose file is missing (the next word is an option), it is the complaint on standard
// error and exit 2. Either way no script runs and no file is written.
TEST(KeloCmdUsage, AskedForOnStandardOutputOtherwiseOnStandardError) {
    const std::string usage = "usage: kelo-cmd [--open <file>] [--model <file>] [script | - ...]\n";
    writeFile("script.txt", "SaveModel out.txt\n");
    writeFile("base.zvkm", "SaveModel out.txt\n");   // what would save out.txt if run as a script
    struct Case {
        const char* options;
        int exitCode;
        std::string out, err;
    };
    const Case cases[] = {{"--help", 0, usage, ""},
                          {"-h", 0, usage, ""},
                          {"script.txt --help", 0, usage, ""},
                          {"--verbose", 2, "", usage},
                          {"--", 2, "", usage},
                          {"--model", 2, "", usage},
                          {"--model --open base.zvkm", 2, "", usage},
                          {"--open --model out.zvkm", 2, "", usage},
                          {"script.txt --open -x", 2, "", usage}};
    for (const Case& c : cases) {
        const std::string command = std::string(kelo::test::kKeloCmd) + " " + c.options +
                                    " </dev/null >out.log 2>err.log";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.options;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.options;
        EXPECT_EQ(readFile("out.log"), c.out) << c.options;
        EXPECT_EQ(readFile("err.log"), c.err) << c.options;
        EXPECT_FALSE(fileExists("out.txt")) << c.options;
        EXPECT_FALSE(fileExists("--open")) << c.options;
        EXPECT_FALSE(fileExists("out.zvkm")) << c.options;
    }
}

// Solving and saving print nothing the script did not ask for: the solver's dumps stay off.
TEST(KeloCmdOutput, SolvingAndSavingPrintNothing) {
    const ProgramResult run =
        runKeloCmd({}, kShortCoupler + "VslV drive A B 0.5\nCalc\nSaveModel out.txt\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
}

// ---- the converter that comes with kelo ----

// A triad (the triangle P, Q, R hung from G1, G2 and G3 by three bars) is solved by an iterative
// step; with its guesses shown, the step writes a function file and runs the converter on it.
// A triad held at A, G2 and G3, drawn roughly, its crank then turned to 0.3 and solved.
const char kTriad[] =
    "Swj A 0 0\nSwj G1 1 0\nSwj G2 4 0\nSwj G3 2 4\nSwj P 1.5 1\nSwj Q 3 1\nSwj R 2.2 2.5\n"
    "Fix A\nFix G2\nFix G3\nBar crank A G1\nBar l1 G1 P\nBar l2 G2 Q\nBar l3 G3 R\n"
    "Bar pq P Q\nBar qr Q R\nBar rp R P\nVslV drive A G1 0.3\nCalc\n";
const std::string kTriadScript = std::string("SetSwitchTo DBG_P_EVITER_SHOW_GUESSES 1\n") + kTriad;

// The pictures the converter drew in the working directory.
std::vector<std::string> plotsHere() {
    std::vector<std::string> plots;
    const ProgramResult list = kelo::test::runProgram({"sh", "-c", "ls fnc_*.eps 2>/dev/null"});
    for (const std::string& name : splitLines(list.output)) plots.push_back(name);
    return plots;
}

// kelo-cmd finds the converter beside itself, in the build and once installed by cmake --install,
// while PATH holds only the system's folders; ghostscript reads the picture it drew. The
// install's manifest goes to the scratch directory: it used to be left in the build tree.
TEST(KeloCmdConverter, FoundBesideTheProgramInTheBuildAndInAnInstall) {
    const std::string prefix = kelo::test::scratchDir() + "/installed";
    const ProgramResult install = kelo::test::installComponent(KELO_BINARY_DIR, "kelo_console", prefix);
    ASSERT_EQ(install.exitCode, 0) << install.output;
    EXPECT_TRUE(fileExists(prefix + "/bin/curvetoeps"));
    EXPECT_NE(readFile("install_manifest_kelo_console.txt").find(prefix + "/bin/curvetoeps"), std::string::npos);
    writeFile("triad.txt", kTriadScript);
    // PATH comes back however the test ends, so no later test of this program runs without it.
    struct PathGuard {
        std::string saved = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        ~PathGuard() { setenv("PATH", saved.c_str(), 1); }
    } pathGuard;
    setenv("PATH", "/usr/bin:/bin", 1);
    const struct {
        const char* folder;
        std::string program;
    } runs[] = {{"build", kelo::test::kKeloCmd}, {"install", prefix + "/bin/kelo-cmd"}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.folder);
        ASSERT_EQ(mkdir(r.folder, 0755), 0);
        ASSERT_EQ(chdir(r.folder), 0);
        const ProgramResult run = kelo::test::runProgram({r.program, "../triad.txt"});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::vector<std::string> plots = plotsHere();
        ASSERT_EQ(plots.size(), 1u) << run.output;
        const ProgramResult gs = kelo::test::runProgram(
            {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", plots[0]});
        EXPECT_EQ(gs.exitCode, 0) << gs.output;
        EXPECT_NE(gs.output.find("%%BoundingBox"), std::string::npos) << gs.output;
        ASSERT_EQ(chdir(".."), 0);
    }
}

// ---- linkages driven through a crank turn ----

struct Point {
    double x, y;
};
using Positions = std::map<std::string, Point>;

// The saved coordinates have six decimals, so they are off by up to 5e-7.
constexpr double kPositionTolerance = 1e-6;
constexpr int kStepDeg = 15;

// Four-bar: ground A (0,0) to D (3,0), crank AB 1, coupler BC 3, rocker DC 2; a Grashof
// crank-rocker (1 + 3 < 3 + 2), so the crank turns fully. With B = (cos t, sin t), e = |D - B|
// and u = (D - B) / e, C = B + a u + h n with a = (3² - 2² + e²) / (2e), h = sqrt(3² - a²) and n
// u turned by +90°: the branch the script starts on (C above the ground at t = 0).
Positions fourBar(double t) {
    const Point b{std::cos(t), std::sin(t)};
    const double dx = 3 - b.x, dy = -b.y, e = std::hypot(dx, dy);
    const double a = (9 - 4 + e * e) / (2 * e), h = std::sqrt(9 - a * a);
    const Point c{b.x + (a * dx - h * dy) / e, b.y + (a * dy + h * dx) / e};
    return {{"A", {0, 0}}, {"B", b}, {"C", c}, {"D", {3, 0}}};
}

// Slider-crank: crank AB 1 about the fixed A (0,0), rod BC 3, slider C on the x axis to the
// right of B: C = (cos t + sqrt(3² - sin² t), 0).
Positions sliderCrank(double t) {
    const Point b{std::cos(t), std::sin(t)};
    return {{"A", {0, 0}}, {"B", b}, {"C", {b.x + std::sqrt(9 - b.y * b.y), 0}}};
}

struct LinkageCase {
    const char* name;
    const char* build;   // the joints at crank angle 0, bars, fixed ground
    std::function<Positions(double)> closedForm;
};

const LinkageCase kLinkageCases[] = {
    {"four_bar",
     "Swj A 0 0\nSwj B 1 0\nSwj C 3.25 1.984313483298443\nSwj D 3 0\nFix A\nFix D\n"
     "Bar crank A B\nBar coupler B C\nBar rocker C D\n",
     fourBar},
    {"slider_crank",
     "Swj A 0 0\nSwj B 1 0\nSwj C 4 0\nFix A\nBar crank A B\nBar rod B C\nVonL C horizLine\n",
     sliderCrank},
};

// The crank angle of a step, in radians in (-pi, pi]: the slope constraint compares the
// direction of B from A with its value without wrapping.
double crankAngle(int deg) {
    const int wrapped = deg > 180 ? deg - 360 : deg;
    return wrapped * (M_PI / 180);
}

Positions savedJoints(const std::string& file) {
    Positions joints;
    for (const std::string& line : splitLines(readFile(file))) {
        std::istringstream words(line);
        std::string keyword, name;
        Point p{};
        if (words >> keyword >> name >> p.x >> p.y && keyword == "Swj") joints[name] = p;
    }
    return joints;
}

// The triad's first solve starts far from any pose, and its search meets the end of a step's
// range on one side before the pose on the other; the pose must still be found. It has no closed
// form: every bar keeps its drawn length and the crank stands at 0.3.
TEST(KeloCmdFirstSolve, TriadDrawnRoughlyIsSolved) {
    const ProgramResult run = runKeloCmd({}, std::string(kTriad) + "SaveModel out.txt\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Positions drawn = {{"A", {0, 0}},   {"G1", {1, 0}}, {"G2", {4, 0}},  {"G3", {2, 4}},
                             {"P", {1.5, 1}}, {"Q", {3, 1}},  {"R", {2.2, 2.5}}};
    const Positions solved = savedJoints("out.txt");
    ASSERT_EQ(solved.size(), drawn.size()) << readFile("out.txt");
    for (const char* fixed : {"A", "G2", "G3"}) {
        EXPECT_NEAR(solved.at(fixed).x, drawn.at(fixed).x, kPositionTolerance) << fixed;
        EXPECT_NEAR(solved.at(fixed).y, drawn.at(fixed).y, kPositionTolerance) << fixed;
    }
    EXPECT_NEAR(solved.at("G1").x, std::cos(0.3), kPositionTolerance);
    EXPECT_NEAR(solved.at("G1").y, std::sin(0.3), kPositionTolerance);
    const auto length = [](const Positions& at, const char* from, const char* to) {
        return std::hypot(at.at(to).x - at.at(from).x, at.at(to).y - at.at(from).y);
    };
    const std::pair<const char*, const char*> bars[] = {{"A", "G1"}, {"G1", "P"}, {"G2", "Q"},
                                                        {"G3", "R"}, {"P", "Q"},  {"Q", "R"},
                                                        {"R", "P"}};
    for (const auto& [from, to] : bars)
        EXPECT_NEAR(length(solved, from, to), length(drawn, from, to), 2 * kPositionTolerance)
            << from << "-" << to;
}

class KeloCmdLinkageTest : public ::testing::TestWithParam<LinkageCase> {};

TEST_P(KeloCmdLinkageTest, FollowsClosedFormThroughAWholeTurn) {
    const LinkageCase& c = GetParam();
    // The drive is the slope of the crank, set anew before each solve.
    std::string script = c.build;
    char line[128];
    for (int deg = 0; deg <= 360; deg += kStepDeg) {
        if (deg > 0) script += "Remove drive\n";
        std::snprintf(line, sizeof line, "VslV drive A B %.17g\nCalc\nSaveModel step%d.txt\n",
                      crankAngle(deg), deg);
        script += line;
    }
    writeFile("turn.txt", script);
    const ProgramResult run = runKeloCmd({"turn.txt"}, "");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    for (int deg = 0; deg <= 360; deg += kStepDeg) {
        SCOPED_TRACE("crank at " + std::to_string(deg) + " degrees");
        const Positions saved = savedJoints("step" + std::to_string(deg) + ".txt");
        for (const auto& [name, expect] : c.closedForm(crankAngle(deg))) {
            const auto found = saved.find(name);
            ASSERT_NE(found, saved.end()) << "no joint " << name;
            EXPECT_NEAR(found->second.x, expect.x, kPositionTolerance) << name;
            EXPECT_NEAR(found->second.y, expect.y, kPositionTolerance) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KeloCmdLinkageTest, ::testing::ValuesIn(kLinkageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a wheel on a rack, the guides given after "Connect" ----

// A wheel of radius 1 about (0, 0) and a rack of length 16 along y = -1, its first end P1 at
// (-8, -1). 41 frames of 10 degrees turn the wheel's reference line 400 degrees; rolling
// without slip, the rack (or, the rack held, the centre) moves r * 400 pi / 180 = 6.9813170.
struct RackCase {
    const char* name;
    const char* holds;     // the script lines after "Connect"
    const char* joint;     // the saved line whose coordinates move
    double x, y;           // where they end
};

const RackCase kRackCases[] = {
    {"rack_slides_under_a_fixed_wheel", "Fix W.crcl.mp\nFix1D P1 0\nFix1D P2 0\n", "Swj P1",
     -8 + 400 * M_PI / 180, -1},
    {"wheel_rolls_on_a_fixed_rack_guided", "Fix P1\nFix P2\nFix1D W.crcl.mp 0\n", "Wheel W",
     -400 * M_PI / 180, 0},
    {"wheel_rolls_on_a_fixed_rack_free", "Fix P1\nFix P2\n", "Wheel W", -400 * M_PI / 180, 0},
};

class KeloCmdRackTest : public ::testing::TestWithParam<RackCase> {};

TEST_P(KeloCmdRackTest, ReferenceLineDrivesPastAFullTurn) {
    const RackCase& c = GetParam();
    const std::string script = std::string("Wheel W 0 0 1 0\nSwj P1 -8 -1\nSwj P2 8 -1\nBar R P1 P2\n"
                                           "Connect W R\n") +
                               c.holds + "Anim 10 41 W.refl\nSaveModel out.txt\n";
    const ProgramResult run = runKeloCmd({}, script);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("<----"), std::string::npos) << run.output;
    Point at{NAN, NAN};
    for (const std::string& line : splitLines(readFile("out.txt")))
        if (line.rfind(c.joint, 0) == 0)
            std::sscanf(line.c_str() + std::string(c.joint).size(), "%lf %lf", &at.x, &at.y);
    EXPECT_NEAR(at.x, c.x, kPositionTolerance) << readFile("out.txt");
    EXPECT_NEAR(at.y, c.y, kPositionTolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, KeloCmdRackTest, ::testing::ValuesIn(kRackCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
