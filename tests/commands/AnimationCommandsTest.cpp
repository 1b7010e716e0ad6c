// tests/commands/AnimationCommandsTest.cpp
//
// The animation, path and position-protocol commands run as lines through a commander on a
// drawing without a screen: every animation is bounded by a frame count. The files the commands
// open are counted in /proc/self/fd, so a file left open shows up.
#include "commands/InternalSymbolCommander.h"
#include "drawing/DrawAssistant.h"
#include "elements/Kinematics.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/cnContext.h"
#include "support/BoundedChild.h"
#include "support/Scratch.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace {

using kelo::test::readFile;
using kelo::test::writeFile;

constexpr int kOk = -1;   // the line succeeded
constexpr double kPi = 3.141592653589793;
constexpr double kSolved = 1e-7;

int openFiles() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// A crank-rocker: ground pivots A (0, 0) and D (3, 0), crank A-B 1 starting at 0 degrees,
// coupler B-C 3, rocker C-D 2. Beside it a free point P at (1, 2) and parameters p and q.
class AnimationCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc->solverContext()->DBG_B_DUMP_TRF = 0;
        doc->solverContext()->DBG_B_DUMP_NET = 0;
        // As on the console: no window whose Stop could end an animation.
        doc->setStopRequestsPossible(false);
        // C where the coupler from B (1, 0) and the rocker from D meet, above the ground.
        const double cx = 3.0 - 2.0 * 0.25, cy = std::sqrt(4.0 - 0.25);   // |BC| = 3, |CD| = 2
        a = doc->createSwivelJoint(0, 0, 1, "A", nullptr);
        d = doc->createSwivelJoint(3, 0, 1, "D", nullptr);
        b = doc->createSwivelJoint(1, 0, 0, "B", nullptr);
        c = doc->createSwivelJoint(cx, cy, 0, "C", nullptr);
        crank = doc->createBar(a, b, 0, "crank", nullptr);
        rocker = doc->createBar(c, d, 0, "rocker", nullptr);
        coupler = doc->createBar(b, c, 0, "coupler", nullptr);
        point = doc->createPoint(1, 2, 0, "P", nullptr);
        p = doc->createParam(0.25, 0, "p", nullptr);
        q = doc->createParam(0.5, 0, "q", nullptr);
        ASSERT_TRUE(a && d && b && c && crank && rocker && coupler && point && p && q);
        writeFile("params.txt", "2\n1 90 0\n2 45 -30\n");
        writeFile("points.txt", "3\n1 1 2\n2 1.5 2.5\n3 2 3\n");
        writeFile("bad.txt", "x\n");
        filesBefore = openFiles();
    }
    void TearDown() override {
        // The protocol file belongs to the process: no test hands it on to the next.
        run("ObjPosProt -X P");
        EXPECT_EQ(openFiles(), filesBefore);
    }

    // kOk, or the code of the error line the commander wrote.
    int run(const std::string& line, std::string* errors = nullptr) {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const bool ok = cmd.executeCommandLine(line.c_str());
        testing::internal::GetCapturedStdout();
        const std::string text = testing::internal::GetCapturedStderr();
        if (errors) *errors = text;
        if (ok) return kOk;
        int code = -2;
        const std::size_t at = text.rfind("Error ");
        if (at != std::string::npos) std::sscanf(text.c_str() + at, "Error %d in command line", &code);
        return code;
    }

    double crankDeg() const { return std::atan2(b->y(), b->x()) / kPi * 180.0; }

    std::unique_ptr<SymbolManager> doc = std::make_unique<SymbolManager>();
    InternalSymbolCommander cmd{doc.get()};
    SwivelJoint *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    SimpleBar *crank = nullptr, *rocker = nullptr, *coupler = nullptr;
    SymbolPoint* point = nullptr;
    SymbolParam *p = nullptr, *q = nullptr;
    int filesBefore = 0;
};

// ---------------------------------------------------------------- failures change nothing

struct FailCase {
    const char* line;
    int code;
    const char* named = nullptr;   // the word the line is noted to have failed on, when checked
};
void PrintTo(const FailCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

const FailCase kFailCases[] = {
    {"Anim", 4},
    {"Anim -pa", 136},
    {"Anim -pa 0 360 nosuch", 136},
    {"Anim -pa 0 p q", 137},
    {"Anim -pa 1 2 3 4 5 p", 137},
    {"Anim 5", 10},   // a single word is a name
    {"Anim -pl", 148},
    {"Anim -pl no/such/file p", 8},
    {"Anim -pl params.txt p nosuch", 136},
    {"Anim -pt", 100},
    {"Anim -pt nosuch points.txt", 100},
    {"Anim -pt p points.txt", 100},   // a parameter is no point
    {"Anim -pt P", 148},
    {"Anim -pt P no/such/file", 8},
    {"Anim -pt P points.txt 3 x", 137},
    {"Anim -pt P points.txt 1 2 3", 137},
    {"Anim -pt P bad.txt", 174},
    // only a stop request would end these: a frame count of 0, or a last row past the file's 3
    {"Anim 5 0 crank", 167},
    {"Anim -pa 0 1 1 -3 p", 167},
    {"Anim -pt P points.txt 1 4", 167},
    // whole numbers beyond int's range (2^31 - 1) are refused and named, not clamped to a count
    // that never ends; the code tells the word's place on the line
    {"Anim 5 2147483648 crank", 19, "2147483648"},
    {"Anim 5 -2147483649 crank", 19, "-2147483649"},
    {"Anim 5 1e10 crank", 19, "1e10"},
    {"Anim -pa 0 1 1 2147483648 p", 22, "2147483648"},
    {"Anim -pa 0 1 -2147483648 p", 21, "-2147483648"},
    {"Anim -pt P points.txt 1 2147483648", 137, "2147483648"},
    {"PathOfPoint nosuch", 100},
    {"PathOfPoint P O", 134},
    {"PathOfPoint P red", 134},
    {"PathOfPoint P X", 134},
    {"PathOfPoint P R G", 5},
    {"CalcPath nosuch", 10},
    {"CalcPath -z B nosuch", 10},
    {"CalcPath crank", 10},   // an element that is no point
    {"ObjPosProt", 150},
    {"ObjPosProt P", 150},
    {"ObjPosProt -w", 148},
    {"ObjPosProt -1 -0 -w", 148},
    {"ObjPosProt -w no/such/file", 8},
    {"ObjPosProt -c -1", 10},   // after -c, -1 is no option but a name
    {"ObjPosProt -X -c", 10},
};

class AnimationFailTest : public AnimationCommandsTest,
                          public ::testing::WithParamInterface<FailCase> {};

TEST_P(AnimationFailTest, GivesItsCodeAndChangesNothing) {
    doc->setAnimationStep(2.5);
    doc->setFrameCount(7);
    doc->setAnimationRange(-1, 4);
    doc->setAnimationStepsBetween(9);
    doc->select(rocker);
    const double pBefore = p->getValue();
    const int colourBefore = Kinematics::itemColour(Kinematics::KI_positionTrail);

    std::string errors;
    EXPECT_EQ(run(GetParam().line, &errors), GetParam().code);
    const std::string text = cmd.errorText(GetParam().code);
    EXPECT_NE(text, "");
    EXPECT_NE(errors.find("(" + text + ")"), std::string::npos) << errors;
    if (GetParam().named) {
        EXPECT_EQ(cmd.errorSubject(), GetParam().named);
    }

    EXPECT_DOUBLE_EQ(doc->animationStep(), 2.5);
    EXPECT_EQ(doc->frameCount(), 7);
    EXPECT_DOUBLE_EQ(doc->animationFrom(), -1);
    EXPECT_DOUBLE_EQ(doc->animationTo(), 4);
    EXPECT_EQ(doc->animationStepsBetween(), 9);
    EXPECT_EQ(doc->selection().count(), 1);
    EXPECT_DOUBLE_EQ(p->getValue(), pBefore);
    EXPECT_DOUBLE_EQ(point->x(), 1);
    EXPECT_DOUBLE_EQ(point->y(), 2);
    EXPECT_FALSE(point->isPathShown());
    EXPECT_EQ(Kinematics::itemColour(Kinematics::KI_positionTrail), colourBefore);
    EXPECT_DOUBLE_EQ(crankDeg(), 0);
    EXPECT_EQ(openFiles(), filesBefore) << "a file left open";
}

INSTANTIATE_TEST_SUITE_P(Lines, AnimationFailTest, ::testing::ValuesIn(kFailCases));

// ---------------------------------------------------------------- Anim

TEST_F(AnimationCommandsTest, ParameterFormTakesLeadingNumbersInOrder) {
    // From 10 to 20 with 4 steps between (a step of 2), 3 frames: solved at 10, 12 and 14.
    p->setValue(10, 0);
    EXPECT_EQ(run("Anim -pa 10 20 4 3 p"), kOk);
    EXPECT_DOUBLE_EQ(doc->animationFrom(), 10);
    EXPECT_DOUBLE_EQ(doc->animationTo(), 20);
    EXPECT_NEAR(p->getValue(), 14, kSolved);
    EXPECT_EQ(doc->frameCount(), -1);   // used up
    EXPECT_EQ(doc->animationStepsBetween(), -1);

    // The steps between count by their absolute value: a step of -2, solved at 0 and -2.
    p->setValue(0, 0);
    EXPECT_EQ(run("Anim -pa 0 -6 -2 2 p"), kOk);
    EXPECT_DOUBLE_EQ(doc->animationFrom(), 0);
    EXPECT_DOUBLE_EQ(doc->animationTo(), -6);
    EXPECT_NEAR(p->getValue(), -2, kSolved);

    // Only the from value: the to value stays.

    doc->setFrameCount(1);
    EXPECT_EQ(run("Anim -pa 7 p"), kOk);
    EXPECT_DOUBLE_EQ(doc->animationFrom(), 7);
    EXPECT_DOUBLE_EQ(doc->animationTo(), -6);

    // Everything left from before.
    doc->setFrameCount(1);
    EXPECT_EQ(run("Anim -pa p"), kOk);
    EXPECT_DOUBLE_EQ(doc->animationFrom(), 7);
}

TEST_F(AnimationCommandsTest, PlainFormReadsStepAndFramesThenJoinsTheSelection) {
    doc->select(rocker);
    EXPECT_EQ(run("Anim 5 3 crank"), kOk);
    EXPECT_DOUBLE_EQ(doc->animationStep(), 5);
    EXPECT_TRUE(doc->isSelected(crank));
    EXPECT_TRUE(doc->isSelected(rocker));
    EXPECT_EQ(doc->animationRunning(), 0);

    // A step of 0 becomes the smallest step; with only one word after it, that is a name.
    doc->setFrameCount(2);
    EXPECT_EQ(run("Anim 0 crank"), kOk);
    EXPECT_DOUBLE_EQ(doc->animationStep(), 0.01);

    // An unknown name fails the line before anything changes.
    doc->deselectAll();
    EXPECT_EQ(run("Anim 4 rocker nosuch"), 10);
    EXPECT_FALSE(doc->isSelected(rocker));
    EXPECT_DOUBLE_EQ(doc->animationStep(), 0.01);
}

TEST_F(AnimationCommandsTest, PlainFormTurnsTheCrankByTheFrames) {
    EXPECT_EQ(run("Anim 5 3 crank"), kOk);
    const double turned = std::abs(crankDeg());
    // Three frames, the first at the start: two steps of 5 degrees, whichever way it went.
    EXPECT_NEAR(turned, 10, 1e-6);
}

TEST_F(AnimationCommandsTest, ParameterFileSetsTheParametersAndIsClosed) {
    EXPECT_EQ(run("Anim -pl params.txt p q"), kOk);
    EXPECT_NEAR(p->getValue(), kPi / 4, kSolved);
    EXPECT_NEAR(q->getValue(), -kPi / 6, kSolved);
    EXPECT_EQ(openFiles(), filesBefore);
    // A file the player cannot read fails the line, and is closed all the same.
    writeFile("bad.txt", "x\n");
    EXPECT_EQ(run("Anim -pl bad.txt p"), 174);
    EXPECT_EQ(openFiles(), filesBefore);
}

// A file that holds no table of numbers ends the line with the animation file's own code; one
// line on standard error names the file and the line the reading stopped at, while the driver's
// own line stays on standard output.
TEST_F(AnimationCommandsTest, UnreadableFileIsNamedWithItsLine) {
    const struct {
        const char* line;
        const char* file;
        const char* content;
        int fileLine;
        const char* driverSays;
    } cases[] = {
        {"Anim -pl rows.txt p", "rows.txt", "x\n", 1, "error read number of animation steps (first line)"},
        {"Anim -pl rows.txt p q", "rows.txt", "2\n1 10 20\n2 30\n", 3,
         "error read animation parameter 1 data in line 3"},
        {"Anim -pl rows.txt p", "rows.txt", "3\n1 10\n2 20\n", 4,
         "error read animation parameters index in line 4"},
        {"Anim -pt P bad.txt", "bad.txt", "x\n", 1, nullptr},
        {"Anim -pt P rows.txt", "rows.txt", "2\n1 1 1\n2 2\n", 3,
         "error read animation point data in line 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        writeFile(c.file, c.content);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(cmd.executeCommandLine(c.line));
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors, "ERROR: animation file \"" + std::string(c.file) + "\" could not be read in line " +
                              std::to_string(c.fileLine) +
                              "\nError 174 in command line (animation file could not be read)\n");
        if (c.driverSays) {
            EXPECT_NE(out.find(c.driverSays), std::string::npos) << out;
        }
    }
    EXPECT_EQ(openFiles(), filesBefore);
}

TEST_F(AnimationCommandsTest, PointFileMovesThePointAndIsClosed) {
    EXPECT_EQ(run("Anim -pt P points.txt 1 3"), kOk);
    EXPECT_NEAR(point->x(), 2, kSolved);
    EXPECT_NEAR(point->y(), 3, kSolved);
    EXPECT_EQ(run("Anim -pt P points.txt 2.9 2"), kOk);
    EXPECT_NEAR(point->x(), 1.5, kSolved);
    EXPECT_NEAR(point->y(), 2.5, kSolved);
    EXPECT_EQ(openFiles(), filesBefore);
}

// ---------------------------------------------------------------- PathOfPoint

TEST_F(AnimationCommandsTest, PathColourLettersAndOff) {
    const struct {
        const char* word;
        int colour;
    } cases[] = {{"Red", DA_red}, {"W", DA_white}, {"K", DA_black}, {"Green", DA_green},
                 {"B", DA_blue},  {"Y", DA_yellow}, {"C", DA_cyan}, {"Magenta", DA_magenta}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        point->showPath(0);
        EXPECT_EQ(run(std::string("PathOfPoint P ") + c.word), kOk);
        EXPECT_TRUE(point->isPathShown());
        EXPECT_EQ(Kinematics::itemColour(Kinematics::KI_positionTrail), c.colour);
    }
    EXPECT_EQ(run("PathOfPoint P OFF"), kOk);
    EXPECT_FALSE(point->isPathShown());
    // Without a colour the path is shown in the colour the table holds.
    EXPECT_EQ(run("PathOfPoint P"), kOk);
    EXPECT_TRUE(point->isPathShown());
    EXPECT_EQ(Kinematics::itemColour(Kinematics::KI_positionTrail), DA_magenta);
}

// ---------------------------------------------------------------- CalcPath

TEST_F(AnimationCommandsTest, PathCalculationRecordsThePaths) {
    EXPECT_EQ(run("CalcPath C"), kOk);
    EXPECT_EQ(run("CalcPath -z"), kOk);
}

TEST(AnimationCommandsEmptyTest, PathCalculationWithoutADriverFails) {
    SymbolManager doc;
    InternalSymbolCommander cmd{&doc};
    doc.createPoint(0, 0, 0, "P", nullptr);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(cmd.executeCommandLine("CalcPath P"));
    testing::internal::GetCapturedStdout();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error 162 "), std::string::npos);
}

// ---------------------------------------------------------------- ObjPosProt

TEST_F(AnimationCommandsTest, ProtocolFileIsKeptSwitchedAndClosed) {
    const std::string emptyP = " 1                    P  2    0: \n";
    const std::string twoP = " 1                    P  2    2: +1.000000,+2.000000|+4.000000,-0.500000 \n";

    EXPECT_EQ(run("ObjPosProt -1 -w a.txt P"), kOk);
    EXPECT_EQ(openFiles(), filesBefore + 1);
    EXPECT_EQ(readFile("a.txt"), emptyP);

    point->recordTrace();
    point->setX(4, 0);
    point->setY(-0.5, 0);
    point->recordTrace();
    // The same name again keeps the file and its lines; every element with a trace writes.
    EXPECT_EQ(run("ObjPosProt -w a.txt"), kOk);
    EXPECT_EQ(openFiles(), filesBefore + 1);
    EXPECT_EQ(readFile("a.txt"), emptyP + twoP);

    // -X without names leaves the file open.
    EXPECT_EQ(run("ObjPosProt -0 -X"), kOk);
    EXPECT_EQ(openFiles(), filesBefore + 1);
    EXPECT_EQ(readFile("a.txt"), emptyP + twoP + twoP);

    // A name that cannot be opened keeps the file that is open.
    EXPECT_EQ(run("ObjPosProt -w no/such/file P"), 8);
    EXPECT_EQ(openFiles(), filesBefore + 1);

    // Another name closes the first file and opens the new one, replacing its content.
    writeFile("b.txt", "old\n");
    EXPECT_EQ(run("ObjPosProt -w b.txt -c P"), kOk);
    EXPECT_EQ(openFiles(), filesBefore + 1);
    EXPECT_EQ(readFile("b.txt"), twoP);
    EXPECT_EQ(readFile("a.txt"), emptyP + twoP + twoP);

    // -X with names writes, then closes; the next command runs without a file.
    EXPECT_EQ(run("ObjPosProt -X P"), kOk);
    EXPECT_EQ(openFiles(), filesBefore);
    EXPECT_EQ(readFile("b.txt"), twoP + emptyP);
    EXPECT_EQ(run("ObjPosProt -c"), kOk);
    EXPECT_EQ(readFile("b.txt"), twoP + emptyP);
}

TEST_F(AnimationCommandsTest, ProtocolLineWithAnUnknownNameChangesNothing) {
    // The unknown name fails the line before B and P start recording.
    EXPECT_EQ(run("ObjPosProt -1 B P nosuch C"), 10);
    b->recordTrace();
    point->recordTrace();
    c->recordTrace();
    EXPECT_EQ(run("ObjPosProt -w c.txt"), kOk);
    const std::string text = readFile("c.txt");
    EXPECT_EQ(text.find(" B "), std::string::npos) << text;
    EXPECT_EQ(text.find(" P "), std::string::npos) << text;
    EXPECT_EQ(text.find(" C "), std::string::npos) << text;
}

// Rows that could not be written (a full device, a file-size limit) left the line a success.
// The line now fails with 171 and names the protocol file; the file stays open for the next
// line, and "-X" still closes it. Under the size limit (its signal ignored, so the write fails
// instead) the file keeps what fitted: exactly the limit's bytes.
TEST_F(AnimationCommandsTest, ProtocolRowsThatCannotBeWrittenFailTheLine) {
    std::string errors;
    EXPECT_EQ(run("ObjPosProt -1 -w /dev/full P", &errors), 171);
    EXPECT_EQ(errors, "Error 171 in command line (file could not be written)\n");
    EXPECT_EQ(cmd.errorSubject(), "/dev/full");
    EXPECT_EQ(openFiles(), filesBefore + 1);
    EXPECT_EQ(run("ObjPosProt -X P"), 171);
    EXPECT_EQ(openFiles(), filesBefore);

    constexpr rlim_t kLimitBytes = 20;   // less than P's row of 35 bytes
    std::string output;
    const kelo::test::ChildOutcome child = kelo::test::runBoundedChild(
        RLIMIT_FSIZE, kLimitBytes,
        [this] {
            std::signal(SIGXFSZ, SIG_IGN);
            const bool ok = cmd.executeCommandLine("ObjPosProt -1 -w prot.txt P");
            return !ok && cmd.errorSubject() == "prot.txt" ? 0 : 1;
        },
        &output);
    EXPECT_TRUE(child.exited && child.code == 0) << child.describe() << "\n" << output;
    EXPECT_EQ(output, "Error 171 in command line (file could not be written)\n");
    EXPECT_EQ(std::filesystem::file_size("prot.txt"), kLimitBytes);
}

// ---------------------------------------------------------------- what the solver refuses

// With no frame count left (-1 when the drawing is made) the plain and parameter forms would run
// until a stop request: refused before anything turns.
TEST_F(AnimationCommandsTest, NoFrameCountLeftIsRefusedWithoutAWindow) {
    ASSERT_EQ(doc->frameCount(), -1);
    for (const char* line : {"Anim 5 crank", "Anim -pa 0 1 p"}) {
        std::string errors;
        EXPECT_EQ(run(line, &errors), 167) << line;
        EXPECT_NE(errors.find("(animation would not end by itself)"), std::string::npos) << errors;
    }
    EXPECT_DOUBLE_EQ(crankDeg(), 0);
    EXPECT_DOUBLE_EQ(p->getValue(), 0.25);
    EXPECT_FALSE(doc->isSelected(crank));
}

// B held at distance 2 from D as well as 1 from A: the crank is locked, so no step solves.
// A parameter fixed by the fixed A and D cannot swing either.
TEST_F(AnimationCommandsTest, ChangesTheSolverRefusesFailTheLine) {
    ASSERT_EQ(run("VtoV lock B D"), kOk);
    EXPECT_EQ(run("Anim 5 3 crank"), 162);
    EXPECT_NEAR(crankDeg(), 0, kSolved);
    ASSERT_EQ(run("Param ground 3"), kOk);
    ASSERT_EQ(run("VtoV span A D ground"), kOk);
    EXPECT_EQ(run("Anim -pa 2 4 1 3 ground"), 162);
}

// The rows set a fixed length |BD| in degrees of the file (converted to radians): 3 can be
// reached (|BD| runs from 2 to 4 as the crank turns), 5 cannot. The line fails and the drawing
// stays where the last row it could solve put it: 10 - 6 cos(angle) = 3^2, so B.x = 1/6.
TEST_F(AnimationCommandsTest, ParameterFileRowTheSolverRefusesFailsTheLine) {
    const double degPerRad = 180.0 / kPi;
    writeFile("reach.txt", "2\n1 " + std::to_string(3 * degPerRad) + "\n2 " +
                               std::to_string(5 * degPerRad) + "\n");
    ASSERT_EQ(run("Param len 2"), kOk);
    ASSERT_EQ(run("Fix len"), kOk);
    ASSERT_EQ(run("VtoV reach B D len"), kOk);
    EXPECT_EQ(run("Anim -pl reach.txt len"), 162);
    EXPECT_NEAR(b->x(), 1.0 / 6.0, 1e-5);
    EXPECT_NEAR(std::hypot(3 - b->x(), b->y()), 3, 1e-5);
}

}  // namespace
