// tests/commands/ModelControlCommandsTest.cpp
//
// The model, view and solver control commands and the commands registered ahead of their
// drawing operations, run as lines through a commander on a real drawing.
#include "commands/InternalSymbolCommander.h"
#include "drawing/RecordingDrawAssistant.h"
#include "elements/SimpleSpring.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolPoint.h"
#include "network/CNManager.h"
#include "network/cnContext.h"
#include "planar/cs_virtInterface2d.h"
#include "support/Scratch.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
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

    // kOk, or the code of the error line the commander wrote.
    int run(const std::string& line, std::string* errors = nullptr) {
        testing::internal::CaptureStderr();
        const bool ok = cmd.executeCommandLine(line.c_str());
        const std::string text = testing::internal::GetCapturedStderr();
        if (errors) *errors = text;
        if (ok) return kOk;
        int code = -2;
        const std::size_t at = text.rfind("Error ");
        if (at != std::string::npos) std::sscanf(text.c_str() + at, "Error %d in command line", &code);
        return code;
    }

    cnContext& context() { return *doc->solverContext(); }

    std::unique_ptr<SymbolManager> doc = std::make_unique<SymbolManager>();
    InternalSymbolCommander cmd{doc.get()};
    SymbolPoint* p1 = nullptr;
    SymbolPoint* p2 = nullptr;
};

// ---------------------------------------------------------------- word counts and codes

struct LineCase {
    const char* line;
    int code;
};
void PrintTo(const LineCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

const LineCase kLineCases[] = {
    {"Quit", kOk},
    {"Quit now", 5},
    {"quit", 1},
    {"ActionMode X", kOk},
    {"ActionMode", 4},
    {"Calc", kOk},
    {"Calc p1", kOk},
    {"Calc nosuch", 10},
    {"SaveModel", 4},
    {"Fix p1 p2", 5},
    {"Fix nosuch", 10},
    {"Unfix nosuch", 10},
    {"Sleep 2.5", 18},
    {"Sleep 0", kOk},
    {"Sleep -3", kOk},
    {"TypeID nosuch", 10},
    {"TypeOrder -l", 4},
    {"TypeOrder ab cd ef", 5},
    {"SetSwitchTo NO_SUCH_SWITCH 1", 164},
    {"SetSwitchTo DBG_B_2D_STORE_KIN_PTS", 4},
    {"Remove", 4},
    {"Hide nosuch", 10},
    {"Show p1 nosuch", 10},
    {"SetLimits 0 1 2", 4},
    {"SetAttributes p1 Color", 4},
    {"SetAttributes nosuch Color 3", 163},
    // Registered ahead of their drawing operations: the counts first, then 165.
    {"Optimize 3 x", 165},
    {"Optimize 1 2 3 4", 5},
    {"SnapShot png", 4},
    {"SnapShot png a.png", 165},
    {"Anim", 4},
    {"IncConfig now", 5},
    {"StartPlan a", 165},
    {"SetConfig s1 x", 165},
};

class ModelControlLineTest : public ModelControlCommandsTest,
                             public ::testing::WithParamInterface<LineCase> {};

TEST_P(ModelControlLineTest, AnswersWithItsCode) {
    EXPECT_EQ(run(GetParam().line), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Table, ModelControlLineTest, ::testing::ValuesIn(kLineCases));

TEST_F(ModelControlCommandsTest, HelpOfAPendingCommandShowsItsTexts) {
    std::string out;
    ASSERT_EQ(run("Help SnapShot", &out), kOk);
    EXPECT_EQ(out, "SnapShot   \tSave the contents of the drawing window in a file.\n"
                   "           \tSnapShot [\"ppm\"|\"png\"|\"ps\"|\"scan\"] <name of file>\n");
    ASSERT_EQ(run("Help LineSegFrom_Pt", &out), kOk);
    EXPECT_EQ(out, "LineSegFrom_Pt   \tGenerates a line segment within a shape. Second point "
                   "comes from next segment.\n           \tLineSegFrom_Pt <point-ID>\n");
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
    EXPECT_EQ(errors.find("Error 0 "), std::string::npos);
    EXPECT_EQ(run("Unfix r"), 162);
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

TEST_F(ModelControlCommandsTest, SaveModelThatCannotWriteFailsWithEight) {
    EXPECT_EQ(run("SaveModel no/such/dir/saved.txt"), 8);
    // Opens, but every write fails: a truncated file must not pass for a saved drawing.
    if (kelo::test::fileExists("/dev/full")) {
        EXPECT_EQ(run("SaveModel /dev/full"), 8);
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

// ---------------------------------------------------------------- the drawing layer

class DrawingLayerTest : public ModelControlCommandsTest {
protected:
    DrawingLayerTest() {
        da.setKeepAspect(0);
        doc->setDrawAssistant(&da);
    }
    ~DrawingLayerTest() override { doc->setDrawAssistant(nullptr); }

    RecordingDrawAssistant da;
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

// SetAttributes with the values of each attribute read before any is applied: a line cut short
// keeps the attributes before the cut, applies nothing of the cut one and fails with 163.
struct AttributeCase {
    const char* line;
    int code;
    const char* observed;
    double value;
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
    {"SetAttributes nosuch Color 3", 163, "JColor", 0},
};

class AttributeLineTest : public DrawingLayerTest,
                          public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(AttributeLineTest, AppliesOnlyWholeAttributes) {
    auto* joint = new SwivelJoint(0, 0, "J", doc.get(), nullptr);
    auto* spring = new SimpleSpring(0, 0, 3, 4, "s", doc.get(), nullptr);
    const std::map<std::string, std::function<double()>> observed = {
        {"BarLineWidth", [&] { return da.getBarLineWidth(); }},
        {"VisRadius", [&] { return da.getVisRadius(); }},
        {"CaptureX", [&] { return da.getCaptureRect().values[0]; }},
        {"JColor", [&] { return double(joint->color(false)); }},
        {"JSize", [&] { return joint->symbolSize(); }},
        {"JAngle", [&] { return joint->symbolAngle(); }},
        {"sStiffness", [&] { return spring->stiffness(); }},
        {"sRestLength", [&] { return spring->restLength(); }},
    };
    const AttributeCase& c = GetParam();
    EXPECT_EQ(run(c.line), c.code);
    EXPECT_DOUBLE_EQ(observed.at(c.observed)(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, AttributeLineTest, ::testing::ValuesIn(kAttributeCases));

}  // namespace
