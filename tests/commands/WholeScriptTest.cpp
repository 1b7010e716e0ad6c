// tests/commands/WholeScriptTest.cpp
//
// One script through the console program kelo-cmd, as a user would run it: a four-bar built from
// joints and bars, switches set, EPS snapshots, the model saved as text, the crank turned frame by
// frame under a position protocol, a path analysis, and a plan recorded, fixed and released. The
// run must reach its end with exit 0; every file the script names is judged by an outside
// program or read back exactly.
#include "support/FourBarClosedForm.h"
#include "support/KeloCmdRun.h"
#include "support/ModelSchemaCheck.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using kelo::test::fileExists;
using kelo::test::haveProgram;
using kelo::test::ProgramResult;
using kelo::test::readFile;
using kelo::test::runKeloCmd;
using kelo::test::runProgram;
using kelo::test::splitLines;
using kelo::test::writeFile;

struct Point {
    double x, y;
};

// Ground A (0,0) to D (3,0), crank AB 1, coupler BC 3, rocker DC 2, C above the ground.
Point couplerJoint(double t) {
    const kelo::test::JointXY c = kelo::test::rockerJoint(t, 3, 1, 3, 2);
    return {c.x, c.y};
}

constexpr double kDeg = M_PI / 180;

const char* const kBuild =
    "SetSwitchTo DBG_B_DUMP_TRF 0\n"
    "SetSwitchTo DBG_B_DUMP_NET 0\n"
    "Swj A 0 0\nSwj B 1 0\nSwj C 3.25 1.984313483298443\nSwj D 3 0\nFix A\nFix D\n"
    "Bar crank A B\nBar coupler B C\nBar rocker C D\n";

// Each "Anim 30 2" solves the crank where it stands and then 30 degrees further on; each
// snapshot draws the scene twice (the command's redraw and the EPS drawing), and every drawing
// of the scene is one protocol sample.
const char* const kRun =
    "SnapShot ps start.eps\n"
    "SaveModel model.txt\n"
    "ObjPosProt -1 A B C D\n"
    "Anim 30 2 crank\n"
    "SnapShot ps frame30.eps\n"
    "Anim 30 2 crank\n"
    "SnapShot ps frame60.eps\n"
    "ObjPosProt -0 -w protocol.txt -X A B C D\n"
    "CalcPath C\n"
    "StartPlan p\n"
    "PlanEntry ev2_pt_dd C B D\n"
    "StopPlan p\n"
    "SetPlan p\n"
    "Anim 30 2 crank\n"
    "SaveModel planned.txt\n"
    "UnsetPlan p\n";

// A protocol line as the elements write it: kind, name, values per sample, sample count, then
// the samples with six decimals and a sign.
std::string protocolLine(int kind, const char* name, const std::vector<std::vector<double>>& samples) {
    char head[64];
    const int perSample = samples.empty() ? 0 : int(samples[0].size());
    std::snprintf(head, sizeof head, "%2d %20s %2d %4d: ", kind, name, perSample, int(samples.size()));
    std::string line = head;
    for (std::size_t s = 0; s < samples.size(); ++s) {
        for (std::size_t j = 0; j < samples[s].size(); ++j) {
            char value[64];
            std::snprintf(value, sizeof value, "%+f", samples[s][j]);
            line += value;
            line += j + 1 < samples[s].size() ? "," : (s + 1 < samples.size() ? "|" : " ");
        }
    }
    return line;
}

std::map<std::string, Point> savedJoints(const std::string& file) {
    std::map<std::string, Point> joints;
    for (const std::string& line : splitLines(readFile(file))) {
        std::istringstream words(line);
        std::string keyword, name;
        Point p{};
        if (words >> keyword >> name >> p.x >> p.y && keyword == "Swj") joints[name] = p;
    }
    return joints;
}

class WholeScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile("fourbar.txt", std::string(kBuild) + kRun);
        run = runKeloCmd({"--model", "fourbar.zvkm", "fourbar.txt"});
    }
    ProgramResult run;
};

TEST_F(WholeScriptTest, RunsToTheEndAndSaysWhatItDid) {
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Error"), std::string::npos) << run.output;
    // The switches took: the solver's transformer dump stays off.
    EXPECT_EQ(run.output.find("Transformer"), std::string::npos);
    EXPECT_NE(run.output.find("plan fixed\n"), std::string::npos);
    EXPECT_NE(run.output.find("plan unfixed\n"), std::string::npos);
    for (const char* file : {"start.eps", "frame30.eps", "frame60.eps", "model.txt",
                             "protocol.txt", "planned.txt"})
        EXPECT_TRUE(fileExists(file)) << file;
}

TEST_F(WholeScriptTest, ModelFileHoldsTheFourBarAndPassesTheSchema) {
    ASSERT_TRUE(fileExists("fourbar.zvkm")) << run.output;
    kelo::test::expectSchemaValid("fourbar.zvkm");
    const std::string model = readFile("fourbar.zvkm");
    for (const char* name : {"\"A\"", "\"B\"", "\"C\"", "\"D\""})
        EXPECT_NE(model.find(name), std::string::npos) << name;
}

TEST_F(WholeScriptTest, SnapshotsAreSoundPostScript) {
    if (!haveProgram("gs")) GTEST_SKIP() << "ghostscript not installed";
    for (const char* file : {"start.eps", "frame30.eps", "frame60.eps"}) {
        SCOPED_TRACE(file);
        const ProgramResult gs = runProgram(
            {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", file});
        EXPECT_EQ(gs.exitCode, 0) << gs.output;
        EXPECT_EQ(gs.output, "");
    }
}

// The saved text is itself a script: run again, it rebuilds the four-bar as it was saved.
TEST_F(WholeScriptTest, SavedModelTextRunsAgainAndSavesTheSameText) {
    ASSERT_TRUE(fileExists("model.txt"));
    writeFile("again.txt", readFile("model.txt") + "SaveModel model2.txt\n");
    const ProgramResult again = runKeloCmd({"again.txt"});
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(readFile("model2.txt"), readFile("model.txt"));
    const auto joints = savedJoints("model.txt");
    ASSERT_EQ(joints.size(), 4u);
    EXPECT_NEAR(joints.at("C").x, 3.25, 1e-6);
    EXPECT_NEAR(joints.at("C").y, 1.984313, 1e-6);
}

TEST_F(WholeScriptTest, ProtocolLinesAreExact) {
    const Point c30 = couplerJoint(30 * kDeg), c60 = couplerJoint(60 * kDeg);
    const std::vector<double> b30{std::cos(30 * kDeg), std::sin(30 * kDeg)};
    const std::vector<double> b60{std::cos(60 * kDeg), std::sin(60 * kDeg)};
    const std::vector<std::string> expected = {
        protocolLine(3, "A", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}),
        protocolLine(2, "B", {b30, b30, b60, b60}),
        protocolLine(2, "C", {{c30.x, c30.y}, {c30.x, c30.y}, {c60.x, c60.y}, {c60.x, c60.y}}),
        protocolLine(3, "D", {{3, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}}),
    };
    EXPECT_EQ(splitLines(readFile("protocol.txt")), expected);
}

// After the path analysis the crank stands wherever it ended; the fixed plan's step for C must
// still give the branch the four-bar started on.
TEST_F(WholeScriptTest, FixedPlanKeepsTheCouplerOnItsBranch) {
    const auto joints = savedJoints("planned.txt");
    ASSERT_EQ(joints.size(), 4u) << readFile("planned.txt");
    const Point b = joints.at("B");
    EXPECT_NEAR(std::hypot(b.x, b.y), 1.0, 1e-6);
    const Point c = couplerJoint(std::atan2(b.y, b.x));
    // Six saved decimals of B move the closed form by a few 1e-6.
    EXPECT_NEAR(joints.at("C").x, c.x, 1e-5);
    EXPECT_NEAR(joints.at("C").y, c.y, 1e-5);
}

}  // namespace
