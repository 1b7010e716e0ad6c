// tests/commands/ModelControlCommandsTest.cpp
//
// The model, view and solver control commands, run as lines through a commander on a real
// drawing. Snapshot files are judged by ghostscript and ImageMagick.
#include "commands/InternalSymbolCommander.h"
#include "drawing/PPMWriter.h"
#include "drawing/RecordingDrawAssistant.h"
#include "elements/SimpleSpring.h"
#include "elements/SwivelJoint.h"
#include "elements/Wheel.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolPoint.h"
#include "network/CNManager.h"
#include "network/cnContext.h"
#include "network/zerofinders/hybZeroFinder.h"
#include "planar/cs_virtInterface2d.h"
#include "support/Scratch.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using kelo::test::RecordingDrawAssistant;

constexpr int kOk = -1;   // the line succeeded

// A point whose fixing is refused, as an element that cannot be fixed answers.
class RefusingPoint : public SymbolPoint {
public:
    using SymbolPoint::SymbolPoint;
    int setFixed(int) override { return 0; }
};

class ModelControlCommandsTest : public ::testing::Test {
protected:
    // Two free points p1 and p2; the commander does not own the drawing.
    ModelControlCommandsTest() {
        p1 = new SymbolPoint(0, 0, "p1", nullptr, doc.get(), nullptr);
        p2 = new SymbolPoint(3, 4, "p2", nullptr, doc.get(), nullptr);
    }

    // kOk, or the code of the error line the commander wrote; its text is left in errorText.
    int run(const std::string& line, std::string* errors = nullptr) {
        testing::internal::CaptureStderr();
        const bool ok = cmd.executeCommandLine(line.c_str());
        const std::string text = testing::internal::GetCapturedStderr();
        if (errors) *errors = text;
        errorText.clear();
        if (ok) return kOk;
        int code = -2;
        const std::size_t at = text.rfind("Error ");
        if (at != std::string::npos) std::sscanf(text.c_str() + at, "Error %d in command line", &code);
        const std::size_t open = text.find('(', at == std::string::npos ? 0 : at);
        const std::size_t close = text.rfind(")\n");
        if (open != std::string::npos && close != std::string::npos && close > open)
            errorText = text.substr(open + 1, close - open - 1);
        return code;
    }

    // The drawing as command text: what a line that fails must leave as it was.
    std::string modelText() {
        char* buffer = nullptr;
        std::size_t size = 0;
        FILE* memory = open_memstream(&buffer, &size);
        testing::internal::CaptureStderr();   // the writer's own diagnostics
        doc->writeModelText(memory);
        testing::internal::GetCapturedStderr();
        std::fclose(memory);
        std::string text(buffer, size);
        std::free(buffer);
        return text;
    }

    cnContext& context() { return *doc->solverContext(); }

    std::unique_ptr<SymbolManager> doc = std::make_unique<SymbolManager>();
    InternalSymbolCommander cmd{doc.get()};
    SymbolPoint* p1 = nullptr;
    SymbolPoint* p2 = nullptr;
    std::string errorText;
};

// ---------------------------------------------------------------- word counts and codes

struct LineCase {
    const char* line;
    int code;
    const char* text;   // of the error line
};
void PrintTo(const LineCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

const char* const kTooFew = "to few parameters in command string";
const char* const kTooMany = "to much parameters in command string";

const LineCase kLineCases[] = {
    {"Quit", kOk, ""},
    {"Quit now", 5, kTooMany},
    {"quit", 1, "unknown command"},
    {"ActionMode X", kOk, ""},
    {"ActionMode", 4, kTooFew},
    {"Calc", kOk, ""},
    {"Calc p1", kOk, ""},
    {"Calc nosuch", 10, "unknown id"},
    {"SaveModel", 4, kTooFew},
    {"Fix p1 p2", 5, kTooMany},
    {"Fix nosuch", 10, "unknown id"},
    {"Unfix nosuch", 10, "unknown id"},
    {"Sleep 2.5", 18, "parameter 1 must be an integer"},
    {"Sleep 0", kOk, ""},
    {"Sleep -3", kOk, ""},
    {"Optimize x", 18, "parameter 1 must be an integer"},
    {"Optimize 2.5", 18, "parameter 1 must be an integer"},
    {"Optimize 3 x", 19, "parameter 2 must be an integer"},
    {"Optimize 3 4 y", 15, "parameter 3 must be a number"},
    {"Optimize 3 4 0x10", 15, "parameter 3 must be a number"},
    {"Optimize 1 2 3 4", 5, kTooMany},
    {"SnapShot png", 4, kTooFew},
    {"SnapShot png a.png b", 5, kTooMany},
    {"TypeID nosuch", 10, "unknown id"},
    {"TypeOrder -l", 4, kTooFew},
    {"TypeOrder ab cd ef", 5, kTooMany},
    {"SetSwitchTo NO_SUCH_SWITCH 1", 164, "unknown switch"},
    {"SetSwitchTo DBG_B_2D_STORE_KIN_PTS", 4, kTooFew},
    {"Remove", 4, kTooFew},
    {"Remove p1 nosuch", 10, "unknown id"},
    {"Hide nosuch", 10, "unknown id"},
    {"Show nosuch", 10, "unknown id"},
    {"Test 2.5", 18, "parameter 1 must be an integer"},
    {"Test x", 18, "parameter 1 must be an integer"},
    {"Test 1 2", 5, kTooMany},
    {"SetLimits 0 1 2", 4, kTooFew},
    {"SetAttributes p1 Color", 4, kTooFew},
    {"SetAttributes nosuch Color 3", 163, "attribute value missing or refused"},
    {"Anim", 4, kTooFew},
    {"IncConfig now", 5, kTooMany},
};

class ModelControlLineTest : public ModelControlCommandsTest,
                             public ::testing::WithParamInterface<LineCase> {};

// A failing line names a real code and its text, never "no error", and leaves the drawing as it was.
TEST_P(ModelControlLineTest, AnswersWithItsCodeAndText) {
    const LineCase& c = GetParam();
    const std::string before = modelText();
    EXPECT_EQ(run(c.line), c.code);
    EXPECT_EQ(errorText, c.text);
    if (c.code != kOk) {
        EXPECT_EQ(modelText(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ModelControlLineTest, ::testing::ValuesIn(kLineCases));

TEST_F(ModelControlCommandsTest, HelpShowsTheCommandsTexts) {
    std::string out;
    ASSERT_EQ(run("Help SnapShot", &out), kOk);
    EXPECT_EQ(out, "SnapShot   \tSave the contents of the drawing window in a file.\n"
                   "           \tSnapShot [\"ppm\"|\"png\"|\"ps\"|\"scan\"] <name of file>\n");
    ASSERT_EQ(run("Help Optimize", &out), kOk);
    EXPECT_EQ(out, "Optimize   \tTry to optimize some parameters.\n           \tOptimize\n");
    ASSERT_EQ(run("Help Test", &out), kOk);
    EXPECT_EQ(out, "Test   \tPerform some test. Semantics may change.\n           \tTest\n");
}

// ---------------------------------------------------------------- single elements

TEST_F(ModelControlCommandsTest, FixUnfixAndTypeIdReachTheElement) {
    EXPECT_EQ(run("Fix p1"), kOk);
    EXPECT_EQ(p1->isFixed(), 1);
    EXPECT_EQ(run("Unfix p1"), kOk);
    EXPECT_EQ(p1->isFixed(), 0);

    EXPECT_EQ(run("TypeID p1 abc"), kOk);
    EXPECT_STREQ(p1->typeId(), "abc");
    EXPECT_EQ(run("TypeID p1"), kOk);
    EXPECT_EQ(p1->typeId(), nullptr);
}

// A refusal used to be reported as "no error".
TEST_F(ModelControlCommandsTest, RefusedFixIsReportedWithItsOwnCode) {
    new RefusingPoint(1, 1, "r", nullptr, doc.get(), nullptr);
    std::string errors;
    EXPECT_EQ(run("Fix r", &errors), 162);
    EXPECT_EQ(errorText, "object refuses the change");
    EXPECT_EQ(errors.find("Error 0 "), std::string::npos);
    EXPECT_EQ(run("Unfix r"), 162);
    EXPECT_EQ(errorText, "object refuses the change");
}

TEST_F(ModelControlCommandsTest, RemoveChecksEveryNameBeforeRemovingAny) {
    auto* d = new SymbolCnsVtoV(p1, p2, nullptr, "d", doc.get(), nullptr, nullptr);
    ASSERT_EQ(doc->findElement("d"), d);

    EXPECT_EQ(run("Remove p1 nosuch"), 10);
    EXPECT_NE(doc->findElement("p1"), nullptr);
    EXPECT_NE(doc->findElement("d"), nullptr);

    // d goes with p1, so its own look-up finds nothing and is no error.
    EXPECT_EQ(run("Remove p1 d"), kOk);
    EXPECT_EQ(doc->findElement("p1"), nullptr);
    EXPECT_EQ(doc->findElement("d"), nullptr);
    EXPECT_NE(doc->findElement("p2"), nullptr);
}

TEST_F(ModelControlCommandsTest, ClearRemovesTheElements) {
    EXPECT_EQ(run("Clear"), kOk);
    EXPECT_EQ(doc->findElement("p1"), nullptr);
    EXPECT_EQ(doc->findElement("p2"), nullptr);
}

struct VisibilityCase {
    const char* name;
    std::vector<const char*> lines;
    int code;                                  // of the last line
    int p1Hidden, p2Hidden, p1Label, p2Label;
};
void PrintTo(const VisibilityCase& c, std::ostream* out) { *out << c.name; }

const VisibilityCase kVisibilityCases[] = {
    {"hide_all", {"Hide"}, kOk, 1, 1, 0, 0},
    {"hide_one", {"Hide p2"}, kOk, 0, 1, 0, 0},
    {"show_all_labels", {"Show -l"}, kOk, 0, 0, 1, 1},
    {"hide_all_labels", {"Show -l", "Hide -l"}, kOk, 0, 0, 0, 0},
    {"hide_one_label", {"Show -l", "Hide -l p1"}, kOk, 0, 0, 0, 1},
    {"show_after_hide", {"Hide", "Show p1"}, kOk, 0, 1, 0, 0},
    // Names before the unknown one stay changed.
    {"stops_at_unknown", {"Hide p1 nosuch p2"}, 10, 1, 0, 0, 0},
};

class VisibilityTest : public ModelControlCommandsTest,
                       public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(VisibilityTest, SetsTheFlagsOfTheNamedOrAllElements) {
    const VisibilityCase& c = GetParam();
    int code = kOk;
    for (const char* line : c.lines) code = run(line);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(p1->isHidden(), c.p1Hidden);
    EXPECT_EQ(p2->isHidden(), c.p2Hidden);
    EXPECT_EQ(p1->isNameShown(), c.p1Label);
    EXPECT_EQ(p2->isNameShown(), c.p2Label);
}

INSTANTIATE_TEST_SUITE_P(Table, VisibilityTest, ::testing::ValuesIn(kVisibilityCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- saving

TEST_F(ModelControlCommandsTest, SaveModelWritesWhatDumpShows) {
    ASSERT_EQ(run("SaveModel saved.txt"), kOk);
    const std::string saved = kelo::test::readFile("saved.txt");
    EXPECT_NE(saved.find("p1"), std::string::npos);
    EXPECT_NE(saved.find("p2"), std::string::npos);

    // The save may add its diagnostics on standard error after the text.
    std::string dumped;
    ASSERT_EQ(run("Dump", &dumped), kOk);
    EXPECT_EQ(dumped.substr(0, saved.size()), saved);
}

TEST_F(ModelControlCommandsTest, SaveModelThatCannotOpenFailsWithEightAndCannotWriteWith171) {
    EXPECT_EQ(run("SaveModel no/such/dir/saved.txt"), 8);
    // Opens, but every write fails: a truncated file must not pass for a saved drawing.
    if (kelo::test::fileExists("/dev/full")) {
        EXPECT_EQ(run("SaveModel /dev/full"), 171);
        EXPECT_EQ(errorText, "file could not be written");
    }
}

// ---------------------------------------------------------------- solver settings

struct TypeOrderCase {
    const char* line;
    bool local;        // which map is checked
    char type;
    const char* order;
};
void PrintTo(const TypeOrderCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

const TypeOrderCase kTypeOrderCases[] = {
    {"TypeOrder -l ab cd", true, 'a', "cd"},
    {"TypeOrder -l ab cd", true, 'b', "cd"},
    {"TypeOrder -l ab cd", true, 'c', "dcpor"},
    {"TypeOrder -l ab cd", false, 'a', "cpord"},
    {"TypeOrder -l xy", true, 'q', "xy"},
    {"TypeOrder xy", false, 'q', "xy"},
    {"TypeOrder xy", true, 'q', "dcpor"},
    {"TypeOrder p dcp", false, 'p', "dcp"},
};

class TypeOrderTest : public ModelControlCommandsTest,
                      public ::testing::WithParamInterface<TypeOrderCase> {};

TEST_P(TypeOrderTest, SetsTheGeneralOrLocalMap) {
    const TypeOrderCase& c = GetParam();
    ASSERT_EQ(run(c.line), kOk);
    EXPECT_STREQ(context().getTypeOrder(c.local, c.type), c.order);
}

INSTANTIATE_TEST_SUITE_P(Table, TypeOrderTest, ::testing::ValuesIn(kTypeOrderCases));

TEST_F(ModelControlCommandsTest, SetSwitchToSetsSwitchesAndThePlanRetry) {
    EXPECT_EQ(run("SetSwitchTo DBG_B_2D_STORE_KIN_PTS 1"), kOk);
    EXPECT_EQ(context().DBG_B_2D_STORE_KIN_PTS, 1);
    EXPECT_EQ(run("SetSwitchTo DBG_B_2D_STORE_KIN_PTS 7x"), kOk);   // leading digits count
    EXPECT_EQ(context().DBG_B_2D_STORE_KIN_PTS, 7);
    EXPECT_EQ(run("SetSwitchTo DBG_B_2D_STORE_KIN_PTS x"), kOk);
    EXPECT_EQ(context().DBG_B_2D_STORE_KIN_PTS, 0);

    auto* manager = dynamic_cast<CNManager*>(doc->solver());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(run("SetSwitchTo CanTryOtherPlan 0"), kOk);
    EXPECT_EQ(manager->getTryOtherDistributions(), 0);
    EXPECT_EQ(run("SetSwitchTo CanTryOtherPlan 1"), kOk);
    EXPECT_EQ(manager->getTryOtherDistributions(), 1);
}

// The search prints "Can't optimize!" for a population or a period below 1 and nothing at all
// when the drawing has no tuned parameters; so the output shows which numbers reached it. No
// search ran in either case, and the line says so.
TEST_F(ModelControlCommandsTest, OptimizeHandsItsNumbersToTheSearch) {
    const struct {
        const char* line;
        const char* printed;
    } cases[] = {
        {"Optimize", ""},
        {"Optimize 5 10 0.2", ""},
        {"Optimize 0", "Can't optimize!"},
        {"Optimize 5 0", "Can't optimize!"},
        {"Optimize -2 10 0.1", "Can't optimize!"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        const int code = run(c.line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.line;
        EXPECT_EQ(code, 168) << c.line;
        EXPECT_EQ(errorText, "can not optimize") << c.line;
    }
    EXPECT_NE(doc->findElement("p1"), nullptr);
}

// Each number runs its own test; no number (-1) and unknown ones write the exchange file.
TEST_F(ModelControlCommandsTest, TestRunsTheNumberedTest) {
    const struct {
        const char* line;
        const char* element;   // made by the test
        const char* file;      // written by the test
    } cases[] = {
        {"Test 3", "Wheel1", nullptr},
        {"Test 4", "sBar1", nullptr},
        {"Test", nullptr, "cindy.cdy"},
        {"Test 7", nullptr, "cindy.cdy"},
    };
    for (const auto& c : cases) {
        if (c.file) std::remove(c.file);
        testing::internal::CaptureStdout();
        EXPECT_EQ(run(c.line), kOk) << c.line;
        testing::internal::GetCapturedStdout();
        if (c.element) {
            EXPECT_NE(doc->findElement(c.element), nullptr) << c.line;
        }
        if (c.file) {
            EXPECT_TRUE(kelo::test::fileExists(c.file)) << c.line;
        }
    }
}

// ---------------------------------------------------------------- the drawing layer

// A canvas of 2 x 1 pixels, red then blue, that can be dumped as PPM like the screen.
class PixelDrawAssistant : public RecordingDrawAssistant {
public:
    bool dumpWindowToPPMFile(const char* name) override {
        const unsigned char rgb[] = {255, 0, 0, 0, 0, 255};
        return writePPM(name, 2, 1, rgb);
    }
};

class DrawingLayerTest : public ModelControlCommandsTest {
protected:
    DrawingLayerTest() {
        da.setPixelWindow(0, 799, 599, 0);
        da.setKeepAspect(0);
        doc->setDrawAssistant(&da);
    }
    ~DrawingLayerTest() override { doc->setDrawAssistant(nullptr); }

    PixelDrawAssistant da;
};

TEST_F(DrawingLayerTest, SetLimitsReadsLeadingNumbersAndZeroOtherwise) {
    const struct {
        const char* line;
        double x1, x2, y1, y2;
    } cases[] = {
        {"SetLimits 0 10 2x 5", 0, 10, 2, 5},
        {"SetLimits -1 0x10 inf 3", -1, 0, 0, 3},
        {"SetLimits -.5 1e1px nan 2.5", -0.5, 10, 0, 2.5},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run(c.line), kOk) << c.line;
        double x1, x2, y1, y2;
        da.getWorldWindow(x1, x2, y1, y2);
        EXPECT_DOUBLE_EQ(x1, c.x1) << c.line;
        EXPECT_DOUBLE_EQ(x2, c.x2) << c.line;
        EXPECT_DOUBLE_EQ(y1, c.y1) << c.line;
        EXPECT_DOUBLE_EQ(y2, c.y2) << c.line;
    }
}

TEST_F(DrawingLayerTest, SleepShowsPendingDrawingFirst) {
    da.clearLog();
    ASSERT_EQ(run("Sleep 0"), kOk);
    EXPECT_EQ(da.linesOf("flushScreen").size(), 1u);
}

// ---------------------------------------------------------------- snapshots

// ImageMagick's name for the format of a file, or "" when it cannot read it.
std::string imageFormat(const std::string& file) {
    const kelo::test::ProgramResult r = kelo::test::runProgram({"identify", "-format", "%m", file});
    return r.exitCode == 0 ? r.output : "";
}

struct SnapShotCase {
    const char* type;
    const char* file;
    const char* judge;    // "gs", or the format identify must report
    const char* needs;    // a program the export itself runs, or null
};
void PrintTo(const SnapShotCase& c, std::ostream* out) { *out << c.type << ' ' << c.file; }

const SnapShotCase kSnapShotCases[] = {
    {"ppm", "shot.ppm", "PPM", nullptr},
    {"ps", "shot.eps", "gs", nullptr},
    {"png", "shot.png", "PNG", "convert"},
    // Used as given, through no shell: a shell would have run the command inside the name.
    {"png", "$(touch${IFS}pwned).png", "PNG", "convert"},
};

class SnapShotTest : public DrawingLayerTest, public ::testing::WithParamInterface<SnapShotCase> {};

TEST_P(SnapShotTest, WritesAFileItsJudgeAccepts) {
    const SnapShotCase& c = GetParam();
    if (c.needs && !kelo::test::haveProgram(c.needs)) GTEST_SKIP() << c.needs << " not installed";
    doc->createBar(-2, -1, 3, 2, 0, "bar", nullptr);
    ASSERT_EQ(run(std::string("SnapShot ") + c.type + " " + c.file), kOk);
    ASSERT_TRUE(kelo::test::fileExists(c.file));
    EXPECT_FALSE(kelo::test::fileExists("pwned"));
    if (std::string(c.judge) == "gs") {
        if (!kelo::test::haveProgram("gs")) GTEST_SKIP() << "ghostscript not installed";
        const kelo::test::ProgramResult r = kelo::test::runProgram(
            {"gs", "-q", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", c.file});
        EXPECT_EQ(r.exitCode, 0) << r.output;
    } else {
        if (!kelo::test::haveProgram("identify")) GTEST_SKIP() << "identify not installed";
        EXPECT_EQ(imageFormat(c.file), c.judge);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SnapShotTest, ::testing::ValuesIn(kSnapShotCases));

// A snapshot that writes no file fails with 8 instead of passing for a saved image; an unknown
// type word fails with 135. Either way the window was redrawn first and no file appears.
struct SnapShotFailureCase {
    const char* line;
    const char* file;
    int code;
    const char* text;
};
void PrintTo(const SnapShotFailureCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

const SnapShotFailureCase kSnapShotFailures[] = {
    {"SnapShot gif a.gif", "a.gif", 135, "unknown type of file"},
    {"SnapShot PNG a.png", "a.png", 135, "unknown type of file"},
    {"SnapShot scan a.scan", "a.scan", 8, "can not open file "},
    {"SnapShot ppm no/such/dir/a.ppm", "no/such/dir/a.ppm", 8, "can not open file "},
    {"SnapShot ps no/such/dir/a.eps", "no/such/dir/a.eps", 8, "can not open file "},
    {"SnapShot png no/such/dir/a.png", "no/such/dir/a.png", 8, "can not open file "},
    {"SnapShot ps .", ".", 8, "can not open file "},
    // The converter would read these as an option or a pipe.
    {"SnapShot png -a.png", "-a.png", 8, "can not open file "},
    {"SnapShot png |a.png", "|a.png", 8, "can not open file "},
};

class SnapShotFailureTest : public DrawingLayerTest,
                            public ::testing::WithParamInterface<SnapShotFailureCase> {};

TEST_P(SnapShotFailureTest, FailsWithItsCodeAndWritesNothing) {
    const SnapShotFailureCase& c = GetParam();
    const std::string before = modelText();
    da.clearLog();
    EXPECT_EQ(run(c.line), c.code);
    EXPECT_EQ(errorText, c.text);
    EXPECT_EQ(da.linesOf("startDrawingScene").size(), 1u);
    if (std::string(c.file) != ".") {
        EXPECT_FALSE(kelo::test::fileExists(c.file));
    }
    EXPECT_EQ(modelText(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, SnapShotFailureTest, ::testing::ValuesIn(kSnapShotFailures));

// SetAttributes with the values of each attribute read before any is applied: a line cut short
// keeps the attributes before the cut, applies nothing of the cut one and fails with 163.
struct AttributeCase {
    const char* line;
    int code;
    const char* observed;
    double value;
    const char* says = nullptr;   // on standard error, when given
};
void PrintTo(const AttributeCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

const AttributeCase kAttributeCases[] = {
    {"SetAttributes $DrawAssistant BarLineWidth 0.03", kOk, "BarLineWidth", 0.03},
    {"SetAttributes $DrawAssistant BarLineWidth", 4, "BarLineWidth", 0.01},
    {"SetAttributes $DrawAssistant VisRadius 0.05 BarLineWidth", 163, "BarLineWidth", 0.01},
    {"SetAttributes $DrawAssistant VisRadius 0.05 BarLineWidth", 163, "VisRadius", 0.05},
    {"SetAttributes $DrawAssistant CaptureCanvas 1 2 3 4 5 6 7", 163, "CaptureX", 0},
    {"SetAttributes $DrawAssistant CaptureCanvas 1 2 3 4 5 6 7 8", kOk, "CaptureX", 1},
    {"SetAttributes J Color 3", kOk, "JColor", 3},
    {"SetAttributes J Color 9", 163, "JColor", 0},
    {"SetAttributes J Foo 1", kOk, "JColor", 0},
    {"SetAttributes J SymbolSize 2 SymbolAngle", 163, "JSize", 2},
    {"SetAttributes J SymbolSize 2 SymbolAngle", 163, "JAngle", 0},
    {"SetAttributes s Stiffness 2 RestLength", 163, "sStiffness", 2},
    {"SetAttributes s RestLength 1.5 Stiffness", 163, "sStiffness", 0.4},
    {"SetAttributes s RestLength 1.5 Stiffness", 163, "sRestLength", 1.5},
    // A word that is no number, or a number no command line takes back, leaves the value as it
    // was (the spring from (0, 0) to (3, 4) rests at 5) and says so; the line still succeeds.
    {"SetAttributes s RestLength x", kOk, "sRestLength", 5,
     "ERROR: s RestLength: x is no number within 1e+15, the value stays 5.000000\n"},
    {"SetAttributes s RestLength 1e300", kOk, "sRestLength", 5,
     "ERROR: s RestLength: 1e300 is no number within 1e+15, the value stays 5.000000\n"},
    {"SetAttributes s RestLength -2e15 Stiffness 0.5", kOk, "sStiffness", 0.5},
    {"SetAttributes s Stiffness nan", kOk, "sStiffness", 0.4, "ERROR: s Stiffness: nan "},
    {"SetAttributes s RestLength 1e15", kOk, "sRestLength", 1e15},
    {"SetAttributes s RestLength 1.5px", kOk, "sRestLength", 1.5},
    // The same for every attribute an element reads (the joint's symbol is drawn at size 0 and
    // angle 0 until set; a colour stays what the line before set).
    {"SetAttributes J SymbolSize 2 SymbolSize x", kOk, "JSize", 2,
     "ERROR: J SymbolSize: x is no number within 1e+15, the value stays 2.000000\n"},
    {"SetAttributes J SymbolAngle 1e300", kOk, "JAngle", 0,
     "ERROR: J SymbolAngle: 1e300 is no number within 1e+15, the value stays 0.000000\n"},
    {"SetAttributes J SymbolAngle inf SymbolSize 3", kOk, "JSize", 3, "ERROR: J SymbolAngle: inf "},
    {"SetAttributes J Color 3 Color red", kOk, "JColor", 3,
     "ERROR: J Color: red is no whole number, the value stays 3\n"},
    {"SetAttributes s Color 5 Color x5", kOk, "sColor", 5,
     "ERROR: s Color: x5 is no whole number, the value stays 5\n"},
    // A whole number beyond an int is refused as a word is (it used to take the largest or
    // smallest int); a token that begins with a whole number reads as that number.
    {"SetAttributes W LineWidth 3 LineWidth 2147483648", kOk, "WLineWidth", 3,
     "ERROR: W LineWidth: 2147483648 is no whole number, the value stays 3\n"},
    {"SetAttributes W LineWidth 3 LineWidth -2147483649", kOk, "WLineWidth", 3,
     "ERROR: W LineWidth: -2147483649 is no whole number, the value stays 3\n"},
    {"SetAttributes W LineWidth 2147483647", kOk, "WLineWidth", 2147483647},
    {"SetAttributes W LineWidth 3 LineWidth 1e16", kOk, "WLineWidth", 1},
    {"SetAttributes J Color 3 Color 99999999999999999999", kOk, "JColor", 3,
     "ERROR: J Color: 99999999999999999999 is no whole number, the value stays 3\n"},
    {"SetAttributes nosuch Color 3", 163, "JColor", 0},
};

class AttributeLineTest : public DrawingLayerTest,
                          public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(AttributeLineTest, AppliesOnlyWholeAttributes) {
    auto* joint = new SwivelJoint(0, 0, "J", doc.get(), nullptr);
    auto* spring = new SimpleSpring(0, 0, 3, 4, "s", doc.get(), nullptr);
    auto* wheel = new Wheel(10, 0, 2, 0, "W", doc.get(), nullptr);
    const std::map<std::string, std::function<double()>> observed = {
        {"BarLineWidth", [&] { return da.getBarLineWidth(); }},
        {"VisRadius", [&] { return da.getVisRadius(); }},
        {"CaptureX", [&] { return da.getCaptureRect().values[0]; }},
        {"JColor", [&] { return double(joint->color(false)); }},
        {"sColor", [&] { return double(spring->color(false)); }},
        {"JSize", [&] { return joint->symbolSize(); }},
        {"JAngle", [&] { return joint->symbolAngle(); }},
        {"sStiffness", [&] { return spring->stiffness(); }},
        {"sRestLength", [&] { return spring->restLength(); }},
        {"WLineWidth", [&] { return double(wheel->lineWidthInPixels()); }},
    };
    const AttributeCase& c = GetParam();
    std::string errors;
    EXPECT_EQ(run(c.line, &errors), c.code);
    EXPECT_DOUBLE_EQ(observed.at(c.observed)(), c.value);
    if (c.says != nullptr) {
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AttributeLineTest, ::testing::ValuesIn(kAttributeCases));

// ---------------------------------------------------------------- failures the line must say

// A four-bar whose crank can turn only while |BD| = sqrt(10 - 6 cos(angle)) stays within
// coupler + rocker = 2.5, that is up to acos(0.625) = 51.3 degrees: 30 degrees solves, 90 cannot.
// The refused drawing keeps the crank where it was and names the slope that stays broken.
TEST_F(ModelControlCommandsTest, CalcSaysWhenTheDrawingCannotBeSolved) {
    const double kPi = std::acos(-1.0);
    for (const char* line : {"Swj A 0 0", "Swj B 1 0", "Swj C 2.3125 0.7261843774138906",
                             "Swj D 3 0", "Fix A", "Fix D", "Bar crank A B", "Bar coupler B C",
                             "Bar rocker C D", "VslV reach A B 0.5235987755982988"})
        ASSERT_EQ(run(line), kOk) << line;
    SymbolPoint* b = doc->findPoint("B");
    EXPECT_EQ(run("Calc"), kOk);
    EXPECT_NEAR(b->x(), std::cos(kPi / 6), 1e-6);
    EXPECT_NEAR(b->y(), std::sin(kPi / 6), 1e-6);

    ASSERT_EQ(run("Remove reach"), kOk);
    ASSERT_EQ(run("VslV drive A B 1.5707963267948966"), kOk);
    std::string errors;
    EXPECT_EQ(run("Calc", &errors), 166);
    EXPECT_EQ(errorText, "drawing is not consistent");
    EXPECT_NE(errors.find("constraints not holding: drive\n"), std::string::npos) << errors;
    EXPECT_NEAR(b->x(), std::cos(kPi / 6), 1e-6);
    EXPECT_NEAR(b->y(), std::sin(kPi / 6), 1e-6);
}

// A search that the watchdog stops fails the line, and says so: its own line, and the time limit
// named as what does not hold, not the drive that the last plan tried left broken. A negative
// limit stops every search at its first look at the clock, so no test waits for one.
TEST_F(ModelControlCommandsTest, CalcStoppedAtTheTimeLimitSaysSo) {
    for (const char* line : {"Swj A 0 0", "Swj B 1 0", "Bar b A B", "Bar c A B", "Bar d A B",
                             "VslV drive A B 0.5"})
        ASSERT_EQ(run(line), kOk) << line;
    auto* manager = dynamic_cast<CNManager*>(doc->solver());
    ASSERT_NE(manager, nullptr);
    manager->setWatchdogLimit(-1.0);
    std::string errors;
    EXPECT_EQ(run("Calc", &errors), 166);
    EXPECT_NE(errors.find("ERROR: the solver's search was stopped at its time limit (-1 s)\n"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("ERROR: constraints not holding: time limit (-1 s)\n"), std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("drive"), std::string::npos) << errors;
}

// The anti-parallelogram (ground 3, crank 1, coupler 3, rocker 1), assembled crossed at 30
// degrees, driven to its change point: B = (1, 0) is 3 - 1 = 2 from D, so the coupler's circle
// about B and the rocker's about D touch at the one pose C = (4, 0). The lengths taken from the
// crossed drawing round a hair apart (coupler - rocker = 2 + 4e-16), which must not count as
// circles that miss each other.
TEST_F(ModelControlCommandsTest, CalcTakesTheAntiParallelogramAtItsChangePoint) {
    const double kPi = std::acos(-1.0);
    const double bx = std::cos(kPi / 6), by = std::sin(kPi / 6);
    // C: 3 from B and 1 from D = (3, 0), on the crossing side (below the ground).
    const double dx = 3 - bx, dy = -by, d = std::hypot(dx, dy);
    const double along = (9 - 1 + d * d) / (2 * d), across = std::sqrt(9 - along * along);
    const double cx = bx + (along * dx + across * dy) / d, cy = by + (along * dy - across * dx) / d;
    ASSERT_LT(cy, 0.0);
    char joints[3][96];
    std::snprintf(joints[0], sizeof joints[0], "Swj B %.17g %.17g", bx, by);
    std::snprintf(joints[1], sizeof joints[1], "Swj C %.17g %.17g", cx, cy);
    std::snprintf(joints[2], sizeof joints[2], "Swj D 3 0");
    for (const char* line : {"Swj A 0 0", static_cast<const char*>(joints[0]),
                             static_cast<const char*>(joints[1]), static_cast<const char*>(joints[2]),
                             "Fix A", "Fix D", "Bar crank A B", "Bar coupler B C", "Bar rocker C D",
                             "VslV drive A B 0"})
        ASSERT_EQ(run(line), kOk) << line;
    EXPECT_EQ(run("Calc"), kOk) << errorText;
    const std::map<std::string, std::pair<double, double>> expected{
        {"A", {0, 0}}, {"B", {1, 0}}, {"C", {4, 0}}, {"D", {3, 0}}};
    for (const auto& [name, xy] : expected) {
        const SymbolPoint* point = doc->findPoint(name.c_str());
        ASSERT_NE(point, nullptr) << name;
        EXPECT_NEAR(point->x(), xy.first, 1e-6) << name;
        EXPECT_NEAR(point->y(), xy.second, 1e-6) << name;
    }
}

// A crank A (0, 0)-B of 1 and a rod B-C of 1 whose C slides on the x axis, driven to 90
// degrees: B = (0, 1), and the rod's circle about B touches the guide at C = (0, 0). Drawn with
// B a hair off (0.5, sqrt 3 / 2), the rod's length rounds to just under 1, so the circle misses
// the guide by round-off only, which must not count as missing it.
TEST_F(ModelControlCommandsTest, CalcTakesTheRodTouchingItsGuide) {
    // One drawing per way of writing B's x; '#' in a line stands for the drawing's name tag.
    const char* const kLines[] = {
        "Swj A# 0 0", "Fix A#", "Swj C# 1 0", "Swj G1# -3 0", "Swj G2# 3 0", "Fix G1#", "Fix G2#",
        "Bar g# G1# G2#", "Slj sc# 1 0 0 g#", "Connect C# sc#", "Bar crank# A# B#", "Bar rod# B# C#",
        "VslV drive# A# B# 1.5707963267948966"};
    const std::pair<std::string, std::string> kDrawings[] = {{"h", "0.50000000000000011"},
                                                             {"x", "0.5"}};
    for (const auto& [tag, bx] : kDrawings) {
        ASSERT_EQ(run("Swj B" + tag + " " + bx + " 0.8660254037844386"), kOk);
        for (std::string line : kLines) {
            for (std::size_t at = line.find('#'); at != std::string::npos; at = line.find('#'))
                line.replace(at, 1, tag);
            ASSERT_EQ(run(line), kOk) << line;
        }
    }
    EXPECT_EQ(run("Calc"), kOk) << errorText;
    for (const auto& [tag, bx] : kDrawings) {
        const std::map<std::string, std::pair<double, double>> expected{{"B", {0, 1}}, {"C", {0, 0}}};
        for (const auto& [name, xy] : expected) {
            const SymbolPoint* point = doc->findPoint((name + tag).c_str());
            ASSERT_NE(point, nullptr) << name << tag;
            EXPECT_NEAR(point->x(), xy.first, 1e-9) << name << ", B's x written " << bx;
            EXPECT_NEAR(point->y(), xy.second, 1e-9) << name << ", B's x written " << bx;
        }
    }
}

// Two sliding joints on one spot, joined by a bar of length 0: the first plan meets the two
// coincident axes (their intersection has no single point) and the search must try further
// distributions. Free sliding joints apart from the pair are parts of their own; each has 7
// distributions, and a search over every combination took 240 * 7^n + 1 of them (5 s and the
// watchdog for four). Only distributions of the part that failed can change the failing step,
// so the count must not grow with the free joints, and it stays below the DOF count of the pair's
// part (b.pt1, b.pt2, S1, S2 with X and Y, the three axes with their directions: 7 * 4 = 28).
// The drawing already holds every constraint, so the solve leaves each joint where it is.
TEST_F(ModelControlCommandsTest, CalcSearchesOnlyThePartThatFailed) {
    for (const char* line : {"Slj S1 0 0 0", "Slj S2 0 0 0", "Bar b S1 S2"})
        ASSERT_EQ(run(line), kOk) << line;
    const struct {
        const char* line;
        double x, y;
    } joints[] = {{"Slj F1 1 1 0", 1, 1}, {"Slj F2 2 1 30", 2, 1}, {"Slj F3 3 2 60", 3, 2},
                  {"Slj F4 -1 2 90", -1, 2}};
    ASSERT_EQ(run("Calc"), kOk);
    const long alone = CNManager::numDistributions();
    EXPECT_GT(alone, 1);   // the first plan fails: the search did run
    EXPECT_LT(alone, 28);
    for (const auto& joint : joints) {
        ASSERT_EQ(run(joint.line), kOk) << joint.line;
        EXPECT_EQ(run("Calc"), kOk) << joint.line;
        EXPECT_EQ(CNManager::numDistributions(), alone) << joint.line;
    }
    for (const char* name : {"S1", "S2"}) {
        EXPECT_NEAR(doc->findPoint(name)->x(), 0.0, 1e-12) << name;
        EXPECT_NEAR(doc->findPoint(name)->y(), 0.0, 1e-12) << name;
    }
    for (const auto& joint : joints) {
        const SymbolPoint* point = doc->findPoint(std::string(joint.line).substr(4, 2).c_str());
        ASSERT_NE(point, nullptr) << joint.line;
        // A slanted axis is recomputed through the joint: round-off only.
        EXPECT_NEAR(point->x(), joint.x, 1e-12) << joint.line;
        EXPECT_NEAR(point->y(), joint.y, 1e-12) << joint.line;
    }
}

// Drawings with nothing fixed, driven by the slope of AB. The solver first leaves free the DOF
// that the group order puts last: the bars' direction arguments, which keep the drawn angle that
// the drive contradicts, so that plan fails and further distributions are searched. Each keeps
// free (at their current values) the DOF it matches to no constraint; the first that evaluates
// decides what stays put. A bar alone, or doubled by a second bar on the same joints (a redundant
// but consistent constraint), turns about A: the distribution tried next leaves free only the DOF
// of A, the drive's first joint, which are all the DOF a rigid body leaves free. The four-bar of
// the README without its two Fix lines is an open chain A-B-C-D with four DOF left after the
// drive: B, C and D keep theirs, so only A moves, to B - (cos t, sin t). Counted work replaces
// timing: a search whose plans keep free objects under nested guesses spends the sample budget
// (100) to the power of the nesting depth, up to 100^4 for one plan (a minute, then the
// watchdog's failure); without them the search takes 4e4 to 2e6 samples, none of its plans
// nesting the guesses of free objects.
struct UnfixedCase {
    const char* name;
    std::vector<const char*> lines;
    double angle;   // of the drive, radians
    std::map<std::string, std::pair<double, double>> expected;
    int maxSamples;   // of the guesses' searches, about three times what the solve takes
};
void PrintTo(const UnfixedCase& c, std::ostream* out) { *out << c.name; }

const double kQuarter = std::acos(-1.0) / 2;
const std::pair<double, double> kC{3.25, 1.984313483298443};   // |BC| = 3, |CD| = 2
const UnfixedCase kUnfixedCases[] = {
    {"doubled_bar",
     {"Swj A 0 0", "Swj B 1 0", "Bar b A B", "Bar crank A B", "VslV drive A B 0.5"},
     0.5,
     {{"A", {0, 0}}, {"B", {std::cos(0.5), std::sin(0.5)}}},
     150000},
    {"four_bar",
     {"Swj A 0 0", "Swj B 1 0", "Swj C 3.25 1.984313483298443", "Swj D 3 0", "Bar crank A B",
      "Bar coupler B C", "Bar rocker C D", "VslV drive A B 1.5707963267948966"},
     kQuarter,
     {{"A", {1, -1}}, {"B", {1, 0}}, {"C", kC}, {"D", {3, 0}}},
     2000000},
    {"four_bar_crank_doubled",
     {"Swj A 0 0", "Swj B 1 0", "Swj C 3.25 1.984313483298443", "Swj D 3 0", "Bar extra A B",
      "Bar crank A B", "Bar coupler B C", "Bar rocker C D", "VslV drive A B 1.5707963267948966"},
     kQuarter,
     {{"A", {1, -1}}, {"B", {1, 0}}, {"C", kC}, {"D", {3, 0}}},
     5000000},
};

class UnfixedDrawingTest : public ModelControlCommandsTest,
                           public ::testing::WithParamInterface<UnfixedCase> {};

TEST_P(UnfixedDrawingTest, CalcTurnsTheDrivenBarAndKeepsTheFreeParts) {
    const UnfixedCase& c = GetParam();
    for (const char* line : c.lines)
        ASSERT_EQ(run(line), kOk) << line;
    // The samples bound the work; the watchdog's wall clock would fail a slow build (sanitizers,
    // a loaded machine) that does the same work.
    auto* manager = dynamic_cast<CNManager*>(doc->solver());
    ASSERT_NE(manager, nullptr);
    manager->setWatchdogLimit(1e6);
    const int samplesBefore = g_zfTotalSamples;
    EXPECT_EQ(run("Calc"), kOk);
    EXPECT_LT(g_zfTotalSamples - samplesBefore, c.maxSamples);
    const double kNaN = std::nan("");
    auto at = [&](const char* name) {
        const SymbolPoint* point = doc->findPoint(name);
        return point != nullptr ? std::make_pair(point->x(), point->y()) : std::make_pair(kNaN, kNaN);
    };
    const auto a = at("A"), b = at("B");
    EXPECT_NEAR(std::hypot(b.first - a.first, b.second - a.second), 1.0, 1e-6);
    EXPECT_NEAR(std::atan2(b.second - a.second, b.first - a.first), c.angle, 1e-6);
    if (c.expected.count("D") != 0) {
        const auto joint = at("C"), d = at("D");
        EXPECT_NEAR(std::hypot(joint.first - b.first, joint.second - b.second), 3.0, 1e-6);
        EXPECT_NEAR(std::hypot(joint.first - d.first, joint.second - d.second), 2.0, 1e-6);
    }
    for (const auto& [name, xy] : c.expected) {
        EXPECT_NEAR(at(name.c_str()).first, xy.first, 1e-6) << name;
        EXPECT_NEAR(at(name.c_str()).second, xy.second, 1e-6) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UnfixedDrawingTest, ::testing::ValuesIn(kUnfixedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rigid bodies with nothing fixed, driven by the slope of AB: once the first distribution fails,
// the one that leaves free only A's DOF is tried before any other, since every other joint
// follows from A. The body turns about A by the drive's angle, found by that second
// distribution; before, some hundred distributions were searched, each zero-finder spending its
// whole sample budget, until the watchdog cut the search short (and with it, on a busy machine,
// the answer). The watchdog is set far out so only the work done can decide.
struct RigidCase {
    const char* name;
    std::vector<const char*> lines;
    std::map<std::string, std::pair<double, double>> drawn;   // turned about A = (0, 0)
};
void PrintTo(const RigidCase& c, std::ostream* out) { *out << c.name; }

const RigidCase kRigidCases[] = {
    {"tripled_bar", {"Swj A 0 0", "Swj B 1 0", "Bar b A B", "Bar c A B", "Bar d A B"},
     {{"A", {0, 0}}, {"B", {1, 0}}}},
    {"triangle",
     {"Swj A 0 0", "Swj B 2 0", "Swj C 0.5 1.5", "Bar ab A B", "Bar bc B C", "Bar ca C A"},
     {{"A", {0, 0}}, {"B", {2, 0}}, {"C", {0.5, 1.5}}}},
    {"braced_quad",
     {"Swj A 0 0", "Swj B 2 0", "Swj C 2 1", "Swj D 0 1", "Bar ab A B", "Bar bc B C",
      "Bar cd C D", "Bar da D A", "Bar ac A C"},
     {{"A", {0, 0}}, {"B", {2, 0}}, {"C", {2, 1}}, {"D", {0, 1}}}},
    // The first distribution builds no plan here (the sliding joint's redundant distances),
    // so the preparation takes the pinned one at once.
    {"triangle_with_slider",
     {"Swj A 0 0", "Swj B 2 0", "Swj C 0.5 1.5", "Bar ab A B", "Bar bc B C", "Bar ca C A",
      "Slj P 1.2 0 ab", "Bar pc P C"},
     {{"A", {0, 0}}, {"B", {2, 0}}, {"C", {0.5, 1.5}}, {"P", {1.2, 0}}}},
};

class RigidUnfixedDrawingTest : public ModelControlCommandsTest,
                                public ::testing::WithParamInterface<RigidCase> {};

TEST_P(RigidUnfixedDrawingTest, CalcTurnsTheBodyAboutItsFirstJointAtOnce) {
    for (const char* line : GetParam().lines)
        ASSERT_EQ(run(line), kOk) << line;
    ASSERT_EQ(run("VslV drive A B 0.5"), kOk);
    auto* manager = dynamic_cast<CNManager*>(doc->solver());
    ASSERT_NE(manager, nullptr);
    manager->setWatchdogLimit(1e9);
    EXPECT_EQ(run("Calc"), kOk);
    EXPECT_EQ(CNManager::numDistributions(), 2);
    const double c = std::cos(0.5), s = std::sin(0.5);
    for (const auto& [name, xy] : GetParam().drawn) {
        const SymbolPoint* point = doc->findPoint(name.c_str());
        ASSERT_NE(point, nullptr) << name;
        EXPECT_NEAR(point->x(), c * xy.first - s * xy.second, 1e-9) << name;
        EXPECT_NEAR(point->y(), s * xy.first + c * xy.second, 1e-9) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RigidUnfixedDrawingTest, ::testing::ValuesIn(kRigidCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Random rigid triangles with a sliding joint on AB and a bar from it to C, nothing fixed
// (seeded, so every run draws the same): Calc with the slope of AB at a random angle turns every
// joint about A by that angle, found by the pinned distribution right after the first.
TEST_F(ModelControlCommandsTest, CalcTurnsRandomFreeTrianglesWithASliderAboutA) {
    std::mt19937 random(61);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    auto* manager = dynamic_cast<CNManager*>(doc->solver());
    ASSERT_NE(manager, nullptr);
    manager->setWatchdogLimit(1e9);
    for (int n = 0; n < 8; ++n) {
        const std::string tag = std::to_string(n);
        const double length = uniform(1, 3), cx = uniform(-1, 3), cy = uniform(0.5, 2);
        const double px = length * uniform(0.2, 0.8), angle = uniform(-1.5, 1.5);
        char text[5][96];
        std::snprintf(text[0], sizeof text[0], "Swj A%s 0 0", tag.c_str());
        std::snprintf(text[1], sizeof text[1], "Swj B%s %.17g 0", tag.c_str(), length);
        std::snprintf(text[2], sizeof text[2], "Swj C%s %.17g %.17g", tag.c_str(), cx, cy);
        std::snprintf(text[3], sizeof text[3], "Slj P%s %.17g 0 ab%s", tag.c_str(), px, tag.c_str());
        std::snprintf(text[4], sizeof text[4], "VslV drive%s A%s B%s %.17g", tag.c_str(), tag.c_str(),
                      tag.c_str(), angle);
        const std::string lines[] = {text[0], text[1], text[2],
                                     "Bar ab" + tag + " A" + tag + " B" + tag,
                                     "Bar bc" + tag + " B" + tag + " C" + tag,
                                     "Bar ca" + tag + " C" + tag + " A" + tag, text[3],
                                     "Bar pc" + tag + " P" + tag + " C" + tag, text[4]};
        for (const std::string& line : lines)
            ASSERT_EQ(run(line), kOk) << line;
        EXPECT_EQ(run("Calc"), kOk) << errorText;
        EXPECT_LE(CNManager::numDistributions(), 2) << n;
        const double c = std::cos(angle), s = std::sin(angle);
        const std::map<std::string, std::pair<double, double>> drawn{
            {"A", {0, 0}}, {"B", {length, 0}}, {"C", {cx, cy}}, {"P", {px, 0}}};
        for (const auto& [name, xy] : drawn) {
            const SymbolPoint* point = doc->findPoint((name + tag).c_str());
            ASSERT_NE(point, nullptr) << name << tag;
            EXPECT_NEAR(point->x(), c * xy.first - s * xy.second, 1e-9) << name << tag;
            EXPECT_NEAR(point->y(), s * xy.first + c * xy.second, 1e-9) << name << tag;
        }
    }
}

// A parameter tied to the slope of AB swings it from 0 to 90 degrees in 9 steps of 10 degrees,
// checked frame by frame. What the drive does not need keeps its place: the slider-crank with
// nothing fixed turns its crank about B, so A = B - (cos t, sin t) and the rest stays as drawn,
// as Calc leaves the free four-bar. Before, it searched some thousand distributions for its
// first frame, about a second of work that a busy machine's time limit could cut short
// anywhere. Now at most the first distribution and the pinned one are tried for any frame,
// with the time limit set far out.
struct SwungCase {
    const char* name;
    std::vector<const char*> lines;
    std::function<std::map<std::string, std::pair<double, double>>(double)> expected;
};
void PrintTo(const SwungCase& c, std::ostream* out) { *out << c.name; }

const SwungCase kSwungCases[] = {
    {"free_slider_crank",
     {"Swj A 0 0", "Swj B 0.86602540378443871 0.49999999999999994", "Swj G1 -1 0", "Swj G2 6 0",
      "Bar g G1 G2", "Slj sc 3.8240652953342469 0 0 g", "Swj C 3.8240652953342469 0",
      "Connect C sc", "Bar ab A B", "Bar rod B C"},
     [](double t) {
         const double bx = std::sqrt(3.0) / 2, by = 0.5;
         return std::map<std::string, std::pair<double, double>>{
             {"A", {bx - std::cos(t), by - std::sin(t)}}, {"B", {bx, by}},
             {"C", {3.8240652953342469, 0}}, {"G1", {-1, 0}}, {"G2", {6, 0}}};
     }},
};

class SwungDrawingTest : public ModelControlCommandsTest,
                         public ::testing::WithParamInterface<SwungCase> {};

TEST_P(SwungDrawingTest, EveryFrameOfTheParameterSwingFollowsTheClosedForm) {
    for (const char* line : GetParam().lines)
        ASSERT_EQ(run(line), kOk) << line;
    ASSERT_EQ(run("Param t 0"), kOk);
    ASSERT_EQ(run("VslV drive A B t"), kOk);
    auto* manager = dynamic_cast<CNManager*>(doc->solver());
    ASSERT_NE(manager, nullptr);
    manager->setWatchdogLimit(1e9);
    const double kStep = std::acos(-1.0) / 2 / 9;
    // A run starts at the parameter's value: one frame at 0, then runs of two frames, the
    // first on the value reached, the second one step on.
    for (int frame = 0; frame <= 9; ++frame) {
        std::string errors;
        testing::internal::CaptureStdout();   // the parameter announces its values
        const int code =
            run(std::string("Anim -pa 0 1.5707963267948966 8 ") + (frame == 0 ? "1" : "2") + " t",
                &errors);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(code, kOk) << errorText;
        EXPECT_EQ(errors.find("refused"), std::string::npos) << errors;
        EXPECT_LE(CNManager::numDistributions(), 2) << "frame " << frame;
        const double t = frame * kStep;
        for (const auto& [name, xy] : GetParam().expected(t)) {
            const SymbolPoint* point = doc->findPoint(name.c_str());
            ASSERT_NE(point, nullptr) << name;
            EXPECT_NEAR(point->x(), xy.first, 1e-9) << name << " at " << t;
            EXPECT_NEAR(point->y(), xy.second, 1e-9) << name << " at " << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SwungDrawingTest, ::testing::ValuesIn(kSwungCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same drawings animated: a frame that the first distribution of the DOF cannot take (it
// keeps the driven bar's direction, free in a drawing with nothing fixed) searches the others,
// as Calc does, so every frame moves. Driven by the bar's line ("Anim 5 2", a frame of 5 degrees
// at a time) and by a parameter tied to the slope of AB ("Anim -pa" from 0 to 90 degrees, 17 values
// between): AB turns about A, which keeps its place, and what the drive
// does not need keeps its place too, as Calc leaves it. The watchdog is set far out: the result
// must not depend on how fast the machine is.
struct AnimatedCase {
    const char* name;
    std::vector<const char*> lines;
    const char* bar;   // of AB
    double length;     // |AB|
    // The closed form at the slope th of AB.
    std::function<std::map<std::string, std::pair<double, double>>(double)> expected;
};
void PrintTo(const AnimatedCase& c, std::ostream* out) { *out << c.name; }

const AnimatedCase kAnimatedCases[] = {
    {"bar",
     {"Swj A 0 0", "Swj B 1 0", "Bar ab A B"},
     "ab",
     1.0,
     [](double th) {
         return std::map<std::string, std::pair<double, double>>{
             {"A", {0, 0}}, {"B", {std::cos(th), std::sin(th)}}};
     }},
    {"doubled_bar",
     {"Swj A 0 0", "Swj B 1 0", "Bar b A B", "Bar crank A B"},
     "crank",
     1.0,
     [](double th) {
         return std::map<std::string, std::pair<double, double>>{
             {"A", {0, 0}}, {"B", {std::cos(th), std::sin(th)}}};
     }},
    // The README four-bar without its Fix lines: B, C and D keep their places, A moves.
    {"four_bar",
     {"Swj A 0 0", "Swj B 1 0", "Swj C 3.25 1.984313483298443", "Swj D 3 0", "Bar crank A B",
      "Bar coupler B C", "Bar rocker C D"},
     "crank",
     1.0,
     [](double th) {
         return std::map<std::string, std::pair<double, double>>{
             {"A", {1 - std::cos(th), -std::sin(th)}}, {"B", {1, 0}}, {"C", kC}, {"D", {3, 0}}};
     }},
    // A free triangle turns about A as a whole.
    {"triangle",
     {"Swj A 0 0", "Swj B 2 0", "Swj C 0.5 1.5", "Bar ab A B", "Bar bc B C", "Bar ca C A"},
     "ab",
     2.0,
     [](double th) {
         const double c = std::cos(th), s = std::sin(th);
         return std::map<std::string, std::pair<double, double>>{
             {"A", {0, 0}}, {"B", {2 * c, 2 * s}}, {"C", {0.5 * c - 1.5 * s, 0.5 * s + 1.5 * c}}};
     }},
    // So does one with a chain C-D-E hanging from it, which follows.
    {"triangle_with_tail",
     {"Swj A 0 0", "Swj B 2 0", "Swj C 1 1.5", "Swj D 2 3", "Swj E 3 3.5", "Bar ab A B",
      "Bar bc B C", "Bar ca C A", "Bar cd C D", "Bar de D E"},
     "ab",
     2.0,
     [](double th) {
         const double c = std::cos(th), s = std::sin(th);
         return std::map<std::string, std::pair<double, double>>{
             {"A", {0, 0}}, {"B", {2 * c, 2 * s}}, {"C", {c - 1.5 * s, s + 1.5 * c}}};
     }},
    // The README four-bar with its ground bar A-D and a bar C-E hanging from the rocker's joint:
    // A and D keep their places, and C stands where the coupler from B meets the rocker about D.
    {"four_bar_on_its_ground_with_tail",
     {"Swj A 0 0", "Swj B 1 0", "Swj C 3.25 1.984313483298443", "Swj D 3 0", "Swj E 4 3",
      "Bar ground A D", "Bar crank A B", "Bar coupler B C", "Bar rocker C D", "Bar tail C E"},
     "crank",
     1.0,
     [](double th) {
         const double bx = std::cos(th), by = std::sin(th);
         // Circles (B, 3) and (D, 2), the meeting point left of the way from B to D.
         const double ex = 3 - bx, ey = -by, e = std::hypot(ex, ey);
         const double along = (9 - 4 + e * e) / (2 * e), across = std::sqrt(9 - along * along);
         return std::map<std::string, std::pair<double, double>>{
             {"A", {0, 0}},
             {"B", {bx, by}},
             {"C", {bx + (along * ex - across * ey) / e, by + (along * ey + across * ex) / e}},
             {"D", {3, 0}}};
     }},
};

class AnimatedUnfixedDrawingTest : public ModelControlCommandsTest,
                                   public ::testing::WithParamInterface<AnimatedCase> {
protected:
    void build() {
        for (const char* line : GetParam().lines)
            ASSERT_EQ(run(line), kOk) << line;
        auto* manager = dynamic_cast<CNManager*>(doc->solver());
        ASSERT_NE(manager, nullptr);
        manager->setWatchdogLimit(1e9);
    }
    void expectPose(double th) {
        for (const auto& [name, xy] : GetParam().expected(th)) {
            const SymbolPoint* point = doc->findPoint(name.c_str());
            ASSERT_NE(point, nullptr) << name;
            EXPECT_NEAR(point->x(), xy.first, 1e-6) << name << " at " << th;
            EXPECT_NEAR(point->y(), xy.second, 1e-6) << name << " at " << th;
        }
    }
};

TEST_P(AnimatedUnfixedDrawingTest, EveryFrameOfTheLineDriveTurnsTheBar) {
    build();
    const double kPi = std::acos(-1.0);
    // Frame by frame: each run's first frame stands at the bar's angle, its second turns it on.
    for (int frame = 1; frame <= 2; ++frame) {
        std::string errors;
        ASSERT_EQ(run(std::string("Anim 5 2 ") + GetParam().bar, &errors), kOk);
        EXPECT_EQ(errors.find("refused"), std::string::npos) << errors;
        expectPose(frame * 5 * kPi / 180);
    }
}

TEST_P(AnimatedUnfixedDrawingTest, TheParameterSwingTurnsTheBarAtEveryFrame) {
    build();
    ASSERT_EQ(run("Param t 0"), kOk);
    ASSERT_EQ(run("VslV drive A B t"), kOk);
    const double kQuarterTurn = std::acos(-1.0) / 2;
    std::string errors;
    testing::internal::CaptureStdout();   // the parameter t announces its values
    const int code = run("Anim -pa 0 1.5707963267948966 17 19 t", &errors);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, kOk);
    EXPECT_EQ(errors.find("refused"), std::string::npos) << errors;
    // 17 values between the ends: 19 frames of 5 degrees, from 0 to the quarter turn.
    expectPose(kQuarterTurn);
}

INSTANTIATE_TEST_SUITE_P(Table, AnimatedUnfixedDrawingTest, ::testing::ValuesIn(kAnimatedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "Test 0" runs mkforceplan on the truss: missing, failing or silent, the line fails.
TEST_F(ModelControlCommandsTest, ForcePlanThatIsNotMadeFailsTheLine) {
    const char* path = std::getenv("PATH");
    const std::string oldPath = path ? path : "";
    const std::string bin = kelo::test::scratchDir() + "/bin";
    ::mkdir(bin.c_str(), 0755);
    setenv("PATH", bin.c_str(), 1);
    const struct {
        const char* body;   // of the stand-in; null: none on PATH
        int code;
    } cases[] = {
        {nullptr, 169},
        {"exit 3", 169},
        {"exit 0", 169},
        {"echo plan > \"$2\"", kOk},
    };
    for (const auto& c : cases) {
        const std::string script = bin + "/mkforceplan";
        std::remove(script.c_str());
        if (c.body) {
            kelo::test::writeFile(script, std::string("#!/bin/sh\n") + c.body + "\n");
            ::chmod(script.c_str(), 0755);
        }
        EXPECT_EQ(run("Test 0"), c.code) << (c.body ? c.body : "missing");
        if (c.code != kOk) {
            EXPECT_EQ(errorText, "no force plan made");
        }
    }
    setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
