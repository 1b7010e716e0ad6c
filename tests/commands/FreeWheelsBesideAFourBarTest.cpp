// tests/commands/FreeWheelsBesideAFourBarTest.cpp
//
// Two wheels joined by a belt or a gear with both centres free leave degrees of freedom that
// nothing drives. Driving an unrelated four-bar in the same drawing must still work: kelo-cmd
// turns the crank, the four-bar takes its closed-form position and the wheels stay where they
// are, since no constraint asks them to move.
#include "support/FourBarClosedForm.h"
#include "support/KeloCmdRun.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kelo::test::readFile;
using kelo::test::runKeloCmd;
using kelo::test::splitLines;

// Ground A (0,0) to D (4,0), crank AB 1, coupler BC 4, rocker DC 2, C above the ground.
kelo::test::JointXY rockerJoint(double t) { return kelo::test::rockerJoint(t, 4, 1, 4, 2); }

constexpr double kDeg = M_PI / 180;
// The text save writes six decimals.
constexpr double kSaved = 2e-6;

struct WheelAt {
    const char* name;
    double v[4];   // centre x, y, radius, start angle as written
};

struct WheelPair {
    const char* name;
    std::string wheels;   // wheel lines and their connections
    std::vector<WheelAt> expected;
};

// The belt of two equal wheels at the default angle lies along both wheels' reference lines;
// the gear's angles satisfy its rolling relation r1 (a1 - g) = -r2 (a2 - g) for the line of
// centres g = 0: 2 * 0.3 = -1 * (-0.6). Two pairs each need their own nested guesses: a plan
// that finishes one pair before it starts the other has room for both.
const char* const kBelt = "Wheel w1 10 0 2 0\nWheel w2 14 0 2 0\nConnect w1 w2\n";
const WheelAt kBeltAt[] = {{"w1", {10, 0, 2, 0}}, {"w2", {14, 0, 2, 0}}};
const WheelPair kPairs[] = {
    {"belt", kBelt, {kBeltAt[0], kBeltAt[1]}},
    {"gear", "Wheel w1 10 0 2 0.3\nWheel w2 13 0 1 -0.6\nConnect w1 w2\nSetAttributes w1 MeshWith w2\n",
     {{"w1", {10, 0, 2, 0.3}}, {"w2", {13, 0, 1, -0.6}}}},
    {"beltAndGear",
     std::string(kBelt) + "Wheel w3 10 10 2 0.3\nWheel w4 13 10 1 -0.6\nConnect w3 w4\nSetAttributes w3 MeshWith w4\n",
     {kBeltAt[0], kBeltAt[1], {"w3", {10, 10, 2, 0.3}}, {"w4", {13, 10, 1, -0.6}}}},
};

// Test names show the row's name, not the bytes of its fields.
void PrintTo(const WheelPair& pair, std::ostream* out) { *out << pair.name; }

struct Drive {
    const char* anim;   // the crank turns by step * (frames - 1) from 0
    double degrees;
};
const Drive kDrives[] = {{"Anim 40 2 crank", 40}, {"Anim 25 9 crank", 200}};

class FreeWheelsBesideAFourBar : public ::testing::TestWithParam<WheelPair> {};

std::map<std::string, std::vector<double>> savedNumbers(const std::string& file, const char* keyword) {
    std::map<std::string, std::vector<double>> found;
    for (const std::string& line : splitLines(readFile(file))) {
        std::istringstream words(line);
        std::string word, name;
        if (!(words >> word >> name) || word != keyword) continue;
        for (double v; words >> v;) found[name].push_back(v);
    }
    return found;
}

TEST_P(FreeWheelsBesideAFourBar, DrivingTheCrankMovesTheFourBarAndLeavesTheWheels) {
    const WheelPair& pair = GetParam();
    for (const Drive& drive : kDrives) {
        SCOPED_TRACE(drive.anim);
        const std::string script =
            std::string("SetSwitchTo DBG_B_DUMP_TRF 0\nSetSwitchTo DBG_B_DUMP_NET 0\n"
                        "Swj A 0 0\nSwj B 1 0\nSwj C 4.5 1.9364916731037085\nSwj D 4 0\nFix A\nFix D\n"
                        "Bar crank A B\nBar coupler B C\nBar rocker C D\n") +
            pair.wheels + drive.anim + "\nSaveModel saved.txt\n";
        const auto run = runKeloCmd({}, script);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // Plan building is traced only when its switches ask for it.
        EXPECT_EQ(run.output.find("TRY "), std::string::npos) << run.output;

        const auto joints = savedNumbers("saved.txt", "Swj");
        const double t = drive.degrees * kDeg;
        const kelo::test::JointXY c = rockerJoint(t);
        ASSERT_EQ(joints.count("B"), 1u);
        ASSERT_EQ(joints.count("C"), 1u);
        EXPECT_NEAR(joints.at("B")[0], std::cos(t), kSaved);
        EXPECT_NEAR(joints.at("B")[1], std::sin(t), kSaved);
        EXPECT_NEAR(joints.at("C")[0], c.x, kSaved);
        EXPECT_NEAR(joints.at("C")[1], c.y, kSaved);

        const auto wheels = savedNumbers("saved.txt", "Wheel");
        for (const WheelAt& wheel : pair.expected) {
            ASSERT_EQ(wheels.count(wheel.name), 1u) << wheel.name;
            ASSERT_EQ(wheels.at(wheel.name).size(), 4u) << wheel.name;
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(wheels.at(wheel.name)[i], wheel.v[i], kSaved) << wheel.name << " " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FreeWheelsBesideAFourBar, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

// Choosing each guess from the coupled set with the most free DOF, whatever the enclosing guess
// began, the plan moves from one pair to the other and needs more nested guesses than it may
// hold, so no plan places them: the command fails, names the parts left unplaced and moves
// nothing.
TEST(FreeWheelsBesideAFourBarUnplaced, TheFailureNamesWhatCouldNotBePlaced) {
    const auto run = runKeloCmd({}, std::string("SetSwitchTo DBG_B_DUMP_TRF 0\nSetSwitchTo DBG_B_DUMP_NET 0\n"
                                                "SetSwitchTo DBG_B_SEL_GS_RSC 1\n"
                                                "Swj A 0 0\nSwj B 1 0\nSwj C 4.5 1.9364916731037085\n"
                                                "Swj D 4 0\nFix A\nFix D\n"
                                                "Bar crank A B\nBar coupler B C\nBar rocker C D\n"
                                                "Wheel w1 10 0 2 0.3\nWheel w2 14 0 1 0.6\nConnect w1 w2\n"
                                                "Wheel w3 10 10 2 0.3\nWheel w4 14 10 1 0.6\nConnect w3 w4\n"
                                                "Anim 40 2 crank\nSaveModel saved.txt\n"));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    std::string named;
    for (const std::string& line : splitLines(run.output))
        if (line.rfind("ERROR: cannot place ", 0) == 0) named = line + " ";
    EXPECT_NE(named.find(" WheelCnct1.refl "), std::string::npos) << run.output;
    EXPECT_NE(named.find(" WheelCnct2.refl "), std::string::npos) << run.output;
    EXPECT_EQ(named.find(" crank"), std::string::npos) << run.output;
    const auto joints = savedNumbers("saved.txt", "Swj");
    ASSERT_EQ(joints.count("B"), 1u);
    EXPECT_NEAR(joints.at("B")[0], 1.0, kSaved);
    EXPECT_NEAR(joints.at("B")[1], 0.0, kSaved);
}

}  // namespace
