// tests/commands/CommanderTest.cpp
//
// InternalSymbolCommander as an interpreter: what executeCommandLine reports, the registered
// command set and its order, the room left for aliases, files run through it, and the model
// error texts.
#include "commands/InternalSymbolCommander.h"
#include "commands/mdlCmdErrorManager.h"
#include "network/cnContext.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

void writeFile(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
}

// A fresh drawing and commander are made for each test, so aliases, prefix state and solver
// switches set in one test do not reach the next.
class CommanderTest : public ::testing::Test {
protected:
    void SetUp() override {
        drawing = new SymbolManager;
        commander = new InternalSymbolCommander(drawing);
    }
    void TearDown() override {
        delete commander;   // the commander does not own its drawing
        delete drawing;
    }

    // Runs a line through the commander and returns what it wrote to standard error.
    std::string run(const char* line, bool* ok = nullptr) {
        // Both the commander's own error line and whatever the executed commands write end up in
        // this one captured text, in the order written.
        testing::internal::CaptureStderr();
        const bool result = commander->executeCommandLine(line);
        if (ok) *ok = result;
        return testing::internal::GetCapturedStderr();
    }

    SymbolManager* drawing = nullptr;
    InternalSymbolCommander* commander = nullptr;
};

TEST_F(CommanderTest, ExecuteCommandLineReportsEachFailureOnce) {
    struct Case { const char* line; bool ok; const char* written; };
    // Empty and null lines succeed, but a line of blanks alone fails without a message. "quit" is
    // unknown because the registered name is "Quit". A failed line is reported once, with the code
    // and text of its cause.
    const Case cases[] = {
        {"", true, ""},
        {nullptr, true, ""},
        {" \t \t", false, ""},
        {"# LoadFile nowhere", true, ""},
        {"NoSuchCommand x", false, "Error 1 in command line (unknown command)\n"},
        {"quit", false, "Error 1 in command line (unknown command)\n"},
        {"SaveModel", false, "Error 4 in command line (to few parameters in command string)\n"},
        {"Fix a b", false, "Error 5 in command line (to much parameters in command string)\n"},
        {"LoadFile missing.txt", false, "Error 8 in command line (can not open file )\n"},
        {"Alias Nope n", false, "Error 10 in command line (unknown id)\n"},
        {"VtoV A B", false, "Error 106 in command line (unknown point 1)\n"},
        {"CNInactive", true, ""},   // a line of nothing but prefixes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(null)");
        // Starting from the opposite of the expected result makes sure that a match comes from the
        // call and not from the initial value.
        bool ok = !c.ok;
        EXPECT_EQ(run(c.line, &ok), c.written);
        EXPECT_EQ(ok, c.ok);
    }
    // Checked after the last case, a line of prefixes with no command: whatever the prefixes set
    // must have been taken back, or it would apply to the next line.
    EXPECT_EQ(commander->inactiveNext, 0);
    EXPECT_FALSE(commander->currentModifier.has_value());
}

TEST_F(CommanderTest, ExecuteCommandLineLeavesTheCallersTextAlone) {
    // Splitting a line cuts it with NULs, so the commander has to work on a copy of its own. The
    // comparison over the full array size includes the blanks, the line end and the terminating
    // NUL.
    const char original[] = "  NoSuchCommand   a\tb  \r\n";
    char line[sizeof original];
    std::memcpy(line, original, sizeof original);
    run(line);
    EXPECT_EQ(std::memcmp(line, original, sizeof original), 0);

    // One character over the limit. Without the length check, this single long word would be
    // looked up and give code 1, unknown command, instead of 30.
    const std::string tooLong(kMaxCommandLineLength + 1, '#');
    EXPECT_EQ(run(tooLong.c_str()), "Error 30 in command line (line too long)\n");
}

TEST_F(CommanderTest, RegistersTheBuiltInsThenTheModelCommandsInListOrder) {
    // The position in this list is the slot number, so a command added, removed or moved has to be
    // changed here as well, together with the 92 below and the one in the ListCmd header.
    const char* const expected[] = {
        "LoadFile", "#", "ListCmd", "Help", "Alias",
        "Quit", "Clear", "ClearKin", "Dump", "SaveModel", "Calc", "Sleep", "Optimize", "Fix", "Unfix",
        "SnapShot", "PathOfPoint", "CalcPath", "TypeID", "TypeOrder", "SetSwitchTo", "CurrentFeat",
        "Remove", "Hide", "Anim", "ObjPosProt", "Test", "Show", "ActionMode", "PlanEntry", "StartPlan",
        "StopPlan", "SetPlan", "UnsetPlan", "Feat", "Param", "Fix1D", "SetPoint2", "Point2", "Line2",
        "Circle2", "IncConfig", "ResetConfigs", "SetConfig", "CNInFeature", "Connect", "XHS", "VtoV",
        "VslV", "VeqV", "LtoL", "LagL", "LeqL", "VonL", "VonC", "LtgC", "CtgC", "ObjNode", "CnsNode",
        "Swj", "Slj", "PoB", "Bar", "PoW", "PiLP", "ForceArrow", "GenevaMec4", "Wheel", "Spring",
        "PiezoStick", "LinDrv", "DefineContour", "ContourCornerFrom_Pt", "CloseContour",
        "DefineRigidShape", "AddVertexToRigidShape", "CloseRigidShape", "DefineShape",
        "LineSegFrom_XY", "LineSegFrom_Pt", "ArcFrom_XYA", "CloseShape", "LnEq", "Sin", "Cos", "Abs",
        "CNIfCond", "SetLimits", "SetAttributes", "LSeg", "CN2_Arc", "Rgj",
    };
    const int count = static_cast<int>(sizeof expected / sizeof expected[0]);
    ASSERT_EQ(count, 92);
    for (int slot = 0; slot < count; ++slot) {
        ASSERT_NE(commander->commandAt(slot), nullptr) << expected[slot];
        EXPECT_STREQ(commander->commandAt(slot)->getName(), expected[slot]);
    }
    EXPECT_EQ(commander->commandAt(count), nullptr);
    // Prefixes have their own table, numbered from 0, and ListCmd neither counts nor prints them.
    EXPECT_STREQ(commander->prefixAt(0)->getName(), "CNInactive");
    EXPECT_STREQ(commander->prefixAt(1)->getName(), "Modifier");
    EXPECT_EQ(commander->prefixAt(2), nullptr);

    const std::string list = run("ListCmd");
    EXPECT_EQ(list.rfind("List of 92 supported commands will be printed in default style.\n", 0), 0u);
    EXPECT_EQ(list.find("CNInactive"), std::string::npos);
}

TEST_F(CommanderTest, AliasesFillTheFreeSlotsThenFailWithUnknownId) {
    int used = 0;
    for (int slot = 0; slot < CmdStrManager::kCommandSlots; ++slot)
        if (commander->commandAt(slot)) ++used;
    // Taken from the table itself, so the test follows a change in the number of model commands.
    const int free = CmdStrManager::kCommandSlots - used;
    for (int i = 0; i < free; ++i) {
        const std::string line = "Alias LoadFile lf" + std::to_string(i);
        ASSERT_TRUE(commander->executeCommandLine(line.c_str())) << i;
    }
    EXPECT_EQ(run("Alias Quit q"), "Error 10 in command line (unknown id)\n");
    writeFile("a.txt", "# nothing\n");
    // A full table must not disturb the aliases already in it: the first one added still loads a
    // file.
    EXPECT_EQ(run("lf0 a.txt"), "");
}

TEST_F(CommanderTest, FailuresInFilesAreReportedPerLevelThenByTheCommandLine) {
    writeFile("inner.txt", "# two\nbogus\n");
    writeFile("outer.txt", "\nLoadFile inner.txt\n");
    EXPECT_EQ(run("LoadFile outer.txt"),
              "Error 1 at inner.txt:2 (unknown command)\n"
              "Error 1 at outer.txt:2 (unknown command)\n"
              "Error 1 in command line (unknown command)\n");

    writeFile("self.txt", "LoadFile self.txt\n");
    std::string expected;
    for (int level = 0; level < kMaxLoadFileNesting; ++level)
        expected += "Error 31 at self.txt:1 (files nested too deep)\n";
    // One message per permitted level, plus this last one from the commander, which has no file
    // name or line number to give.
    expected += "Error 31 in command line (files nested too deep)\n";
    EXPECT_EQ(run("LoadFile self.txt"), expected);
}

// The interpreter's traces follow the switch of the drawing's own solver.
TEST_F(CommanderTest, InterpreterTracesFollowTheDrawingsSolverSwitch) {
    ASSERT_NE(drawing->solverContext(), nullptr);
    // The same object is expected, not merely an equal one, so a switch set through the drawing is
    // seen by the commander at once.
    EXPECT_EQ(commander->context(), drawing->solverContext());
    drawing->solverContext()->DBG_P_MOV_EVAL2CURR = 1;
    // The trace is written while Alias runs, and the error line follows after executeLine has
    // returned its code.
    EXPECT_EQ(run("Alias Nope n"), "CmdStrManager_Alias::execute(Nope n)\n"
                                   "Error 10 in command line (unknown id)\n");
    drawing->solverContext()->DBG_P_MOV_EVAL2CURR = 0;
}

TEST(mdlCmdErrorManager, TextsAreExactAndOtherCodesEmpty) {
    struct Case { int code; const char* text; };
    // The general codes keep their texts here, and the model's own texts are added from 100
    // upwards. Codes in the gaps, such as 153, 299 and 312, give an empty string, and so do
    // negative ones.
    const Case cases[] = {
        {0, "no error"},
        {5, "to much parameters in command string"},
        {8, "can not open file "},
        {30, "line too long"},
        {100, "error reading point"},
        {101, "error reading line"},
        {106, "unknown point 1"},
        {110, "Already in shape mode!"},
        {122, "error reading y-param. in lin.eq."},
        {127, "can't find keyword: CNThenCnss"},
        {132, "error in definition of conditional constraint"},
        {134, "unknown parameter for path of point"},
        {139, "error reading s-param. in s=sin(a)"},
        {147, "error reading a-param. in t=atan2(o,a)"},
        {148, "file name needed"},
        {151, "Must be in contour mode!"},
        {152, "unknown point 3"},
        {160, "side must be R or L"},
        {161, "object could not be created"},
        {162, "object refuses the change"},
        {163, "attribute value missing or refused"},
        {164, "unknown switch"},
        {165, "command not available"},
        {166, "drawing is not consistent"},
        {167, "animation would not end by itself"},
        {168, "can not optimize"},
        {169, "no force plan made"},
        {170, "drawing not wholly saved"},
        {171, "file could not be written"},
        {300, "bad ID"},
        {303, "ID doesn't match the current plan"},
        {306, "to few parameters"},
        {311, "bad plan"},
        {23, ""}, {99, ""}, {153, ""}, {159, ""}, {299, ""}, {312, ""}, {-3, ""},
    };
    mdlCmdErrorManager texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(texts.errorText(c.code), c.text);
    }
    const char* connect = texts.errorText(MEC_cannotConnect);
    // The length is asserted first because the next lines read index 3 and the text from index 4
    // on. The 28 bytes are the 27 of the plain wording below and one special byte.
    ASSERT_EQ(std::strlen(connect), 28u);
    // The text holds the single byte 0xB4 in place of an apostrophe. Where plain char is signed,
    // it would read as 180 - 256 = -76, hence the cast before comparing.
    EXPECT_EQ(static_cast<unsigned char>(connect[3]), 0xB4);
    EXPECT_EQ(std::string(connect, 3) + std::string(connect + 4), "cant connect these elements");
}

}  // namespace
