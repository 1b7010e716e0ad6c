// tests/commands/KeloCmdRefusedStepsTest.cpp
//
// What kelo-cmd does with a solve it cannot take: "Calc" fails rather than keep infinities, a
// parameter played from a file keeps the drawing's state when a row is refused and is driven
// when it is free, and every run of refused animation frames is named on standard error. The
// expected positions, values and frame numbers are worked out by hand in each case.
#include "support/KeloCmdRun.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kelo::test::ProgramResult;
using kelo::test::readFile;
using kelo::test::runKeloCmd;
using kelo::test::splitLines;
using kelo::test::writeFile;

constexpr double kDeg = M_PI / 180;
// The text save writes six decimals.
constexpr double kSaved = 1e-6;

// The numbers after the name on the first saved line that begins with "<keyword> <name> ".
std::vector<double> savedNumbers(const std::string& file, const std::string& keyword,
                                 const std::string& name) {
    std::vector<double> numbers;
    for (const std::string& line : splitLines(readFile(file))) {
        std::istringstream words(line);
        std::string k, n;
        if (!(words >> k >> n) || k != keyword || n != name) continue;
        for (double v; words >> v;) numbers.push_back(v);
        break;
    }
    return numbers;
}

// The lines of the run's output that begin with the prefix.
std::vector<std::string> linesStarting(const ProgramResult& run, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : splitLines(run.output))
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

// ---- Calc ----

// p0 = 1e15 fixed and p_i = 1e15 * p_(i-1) would make p_i = 1e(15(i+1)): p19 = 1e300 still is
// a double, p20 would be 1e315, beyond the largest (1.8e308). No finite solution exists, so the
// solve fails, the drawing stays as written (p1 ... p22 = 1) and every equation of it is broken
// there (1 != 1e15 * 1, and 1 != 1e15 * 1e15 for e1).
TEST(KeloCmdRefusedSteps, CalcWhoseSolutionOverflowsFailsAndKeepsTheDrawing) {
    std::string script = "Param p0 1e15\nFix p0\n";
    std::string broken = "ERROR: constraints not holding:";
    for (int i = 1; i <= 22; ++i) script += "Param p" + std::to_string(i) + " 1\n";
    for (int i = 1; i <= 22; ++i) {
        script += "LnEq e" + std::to_string(i) + " p" + std::to_string(i) + " 1e15 * p" +
                  std::to_string(i - 1) + "\n";
        broken += " e" + std::to_string(i);
    }
    const ProgramResult run = runKeloCmd({}, script + "Calc\nSaveModel out.txt\n");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Error 166 in command line"), std::string::npos) << run.output;
    EXPECT_EQ(linesStarting(run, "ERROR: constraints not holding:"),
              std::vector<std::string>{broken});
    EXPECT_EQ(savedNumbers("out.txt", "Param", "p0"), std::vector<double>{1e15});
    for (int i = 1; i <= 22; ++i)
        EXPECT_EQ(savedNumbers("out.txt", "Param", "p" + std::to_string(i)),
                  std::vector<double>{1.0})
            << "p" << i;
}

// ---- Anim -pl ----

// A fixed at the origin, B on the x axis, a linear drive A-B made at length 3 (its piston 2/3 of
// that, so it reaches from 2 to 4) and the distance A-B given by the fixed parameter dd. The
// file's values are degrees: 4 rad is taken (B = (4, 0)), 6 rad lies beyond the drive.
TEST(KeloCmdRefusedSteps, PlayedRowThatIsRefusedLeavesTheParameterAtTheAcceptedValue) {
    writeFile("rows.txt",
              "2\n0 " + std::to_string(4 / kDeg) + "\n1 " + std::to_string(6 / kDeg) + "\n");
    const ProgramResult run = runKeloCmd(
        {}, "Swj A 0 0\nFix A\nSwj B 3 0\nFix1D B 0\nLinDrv ld A B\nParam dd 3\nFix dd\n"
            "VtoV dl A B dd\nAnim -pl rows.txt dd\nSaveModel out.txt\n");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Error 162 in command line"), std::string::npos) << run.output;
    const std::vector<std::string> refused = linesStarting(run, "Anim: ");
    ASSERT_EQ(refused.size(), 1u) << run.output;
    EXPECT_EQ(refused[0].rfind("Anim: frame 2 refused by ", 0), 0u) << refused[0];

    const std::vector<double> b = savedNumbers("out.txt", "Swj", "B");
    ASSERT_EQ(b.size(), 2u) << readFile("out.txt");
    EXPECT_NEAR(b[0], 4, kSaved);
    EXPECT_NEAR(b[1], 0, kSaved);
    const std::vector<double> dd = savedNumbers("out.txt", "Param", "dd");
    ASSERT_EQ(dd.size(), 1u);
    EXPECT_NEAR(dd[0], 4, kSaved);

    // The saved text read into a fresh drawing is consistent: solved, nothing moves.
    const ProgramResult solved = runKeloCmd({}, readFile("out.txt") + "Calc\nSaveModel again.txt\n");
    EXPECT_EQ(solved.exitCode, 0) << solved.output;
    const std::vector<double> b2 = savedNumbers("again.txt", "Swj", "B");
    ASSERT_EQ(b2.size(), 2u);
    EXPECT_NEAR(b2[0], 4, kSaved);
    EXPECT_NEAR(b2[1], 0, kSaved);
}

// A free slope t of the bar A-B of length 3 about the fixed A, played at 10 and then 30 degrees:
// B = 3 (cos 30°, sin 30°), and t stays free.
TEST(KeloCmdRefusedSteps, PlayedFreeParameterDrivesTheDrawing) {
    writeFile("rows.txt", "2\n0 10\n1 30\n");
    const ProgramResult run = runKeloCmd(
        {}, "Swj A 0 0\nFix A\nSwj B 3 0\nBar b A B\nParam t 0\nVslV v A B t\n"
            "Anim -pl rows.txt t\nSaveModel out.txt\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(linesStarting(run, "Anim: ").empty()) << run.output;
    const std::vector<double> b = savedNumbers("out.txt", "Swj", "B");
    ASSERT_EQ(b.size(), 2u) << readFile("out.txt");
    EXPECT_NEAR(b[0], 3 * std::cos(30 * kDeg), kSaved);
    EXPECT_NEAR(b[1], 3 * std::sin(30 * kDeg), kSaved);
    const std::vector<double> t = savedNumbers("out.txt", "Param", "t");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0], 30 * kDeg, kSaved);
    EXPECT_EQ(readFile("out.txt").find("Fix t"), std::string::npos) << readFile("out.txt");
}

// ---- refused frames on standard error ----

struct RefusedCase {
    const char* name;
    std::string script;
    std::vector<std::string> lines;   // the beginnings of the "Anim: " lines, in order
    const char* names;                // a constraint every line names
    const char* joint;                // a saved joint and where it ends
    double x, y;
};

// Four-bar A (0,0), D (3,0), crank 1, coupler 3, rocker 2 with C (2.3125, 0.72618...): the crank
// reaches at most acos(0.625) = 51.3 degrees, where |BD| = coupler + rocker. In steps of 10
// degrees frames 1 to 6 (0 to 50) are taken and 7 to 20 (60 to 190) refused; the crank stays at
// 50 degrees.
const std::string kShortCoupler =
    "Swj A 0 0\nSwj B 1 0\nSwj C 2.3125 0.7261843774138906\nSwj D 3 0\nFix A\nFix D\n"
    "Bar crank A B\nBar coupler B C\nBar rocker C D\n";

// Wheel of radius 1 about (0,0) on a rack of length 16 from P1 (-8,-1): the rack's end P1
// reaches the wheel at a turn of 8 radians (458.4 degrees). In steps of 10 degrees, frame 47
// (460) is the first beyond. The line drive stays at 450 and refuses frames 47 to 51; the
// parameter swing turns back at 460 and ends four steps later at 420.
const std::string kRack =
    "Wheel W 0 0 1 0\nFix W.crcl.mp\nSwj P1 -8 -1\nSwj P2 8 -1\nBar R P1 P2\nFix1D P1 0\n"
    "Fix1D P2 0\nConnect W R\n";

const RefusedCase kRefusedCases[] = {
    {"crank_held_at_its_limit", kShortCoupler + "Anim 10 20 crank\nSaveModel out.txt\n",
     {"Anim: frames 7 to 20 refused by "}, "B_to_C", "B", std::cos(50 * kDeg),
     std::sin(50 * kDeg)},
    {"rack_at_its_end_by_the_line_drive", kRack + "Anim 10 51 W.refl\nSaveModel out.txt\n",
     {"Anim: frames 47 to 51 refused by "}, "P1_to_P2", "P1", -8 + 450 * kDeg, -1},
    {"rack_at_its_end_by_the_parameter_swing",
     kRack + "Anim -pa 0 " + std::to_string(500 * kDeg) + " 49 51 W.refDir\nSaveModel out.txt\n",
     {"Anim: frame 47 refused by "}, "P1_to_P2", "P1", -8 + 420 * kDeg, -1},
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class KeloCmdRefusedFramesTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(KeloCmdRefusedFramesTest, OneLinePerRunNamingFramesAndConstraints) {
    const RefusedCase& c = GetParam();
    const ProgramResult run = runKeloCmd({}, c.script);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = linesStarting(run, "Anim: ");
    ASSERT_EQ(lines.size(), c.lines.size()) << run.output;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(c.names), std::string::npos) << lines[i];
    }
    const std::vector<double> at = savedNumbers("out.txt", "Swj", c.joint);
    ASSERT_EQ(at.size(), 2u) << readFile("out.txt");
    EXPECT_NEAR(at[0], c.x, kSaved);
    EXPECT_NEAR(at[1], c.y, kSaved);
}

INSTANTIATE_TEST_SUITE_P(Table, KeloCmdRefusedFramesTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
