// tests/elements/SymbolParamTest.cpp
//
// SymbolParam and PureFeature: the table slot, direct and solver-driven changes, freezing, the
// wrapped difference of a periodic parameter, the parameter panel and the text lines.
#include "elements/SymbolParam.h"

#include "drawing/Pi.h"
#include "drawing/RecordingDrawAssistant.h"
#include "elements/ParameterPanel.h"
#include "elements/PureFeature.h"
#include "elements/SymbolLine.h"
#include "symbols/SymbolManager.h"
#include "support/WrittenText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using kelo::test::writtenBy;

using kelo::test::RecordingDrawAssistant;

// The solver converges far below this; the angles driven here are far above it.
constexpr double kSolved = 1e-6;
// Round-off of one wrap of a few radians.
constexpr double kExact = 1e-12;

// Records the panel calls as "add name lower upper a b" and "remove name".
class RecordingPanel : public ParameterPanel {
public:
    void addParameter(CSTO_param* param, double lower, double upper, int a, int b) override {
        calls.push_back("add " + std::string(param->getName()) + " " + std::to_string(int(lower)) +
                        " " + std::to_string(int(upper)) + " " + std::to_string(a) + " " +
                        std::to_string(b));
    }
    void removeParameter(CSTO_param* param) override {
        calls.push_back("remove " + std::string(param->getName()));
    }
    void refresh() override {}

    std::vector<std::string> calls;
};

// ---- construction and the table slot --------------------------------------------------------

TEST(SymbolParam, UnnamedParametersAreArgOneAndTwoInConsecutiveSlots) {
    SymbolManager doc;
    SymbolParam::nextNumber = 1;
    auto* first = new SymbolParam(1.5, &doc, nullptr);
    auto* second = new SymbolParam(-2.5, &doc, nullptr);
    EXPECT_EQ(first->ownName(), "arg1");
    EXPECT_EQ(second->ownName(), "arg2");
    EXPECT_EQ(second->paramIndex(), first->paramIndex() + 1);
    EXPECT_EQ(doc.value(first->paramIndex()), 1.5);
    EXPECT_EQ(doc.value(second->paramIndex()), -2.5);
    EXPECT_EQ(doc.findParam("arg2"), second);
}

TEST(SymbolParam, ValueLivesInTheOwnersTable) {
    SymbolManager doc;
    auto* p = new SymbolParam(1.0, "p", &doc, nullptr);
    doc.symParamDB::setValue(p->paramIndex(), 4.0);   // the animation writes the table directly
    EXPECT_EQ(p->getValue(), 4.0);
}

TEST(SymbolParam, WithoutOwnerKeepsItsOwnValue) {
    SymbolParam p(2.0, "p", nullptr, nullptr);
    EXPECT_EQ(p.paramIndex(), -1);
    p.setValue(3.0, 0);
    EXPECT_EQ(p.getValue(), 3.0);
    EXPECT_EQ(p.previousValue(), 2.0);
}

// ---- direct changes ---------------------------------------------------------------------------

TEST(SymbolParam, DirectChangeStoresTheValueAndRemembersThePreviousOne) {
    SymbolManager doc;
    auto* p = new SymbolParam(1.0, "p", &doc, nullptr);
    p->setValue(2.0, 0);
    EXPECT_EQ(p->getValue(), 2.0);
    EXPECT_EQ(doc.value(p->paramIndex()), 2.0);
    EXPECT_EQ(p->previousValue(), 1.0);
    // The same value again is no change: the previous value is not overwritten.
    p->setValue(2.0, 0);
    EXPECT_EQ(p->previousValue(), 1.0);
}

TEST(SymbolParam, FrozenParameterIgnoresEveryChange) {
    SymbolManager doc;
    auto* p = new SymbolParam(1.0, "p", &doc, nullptr);
    p->setStatus(5);   // outside 0..2 freezes
    EXPECT_EQ(p->getStatus(), 2);
    EXPECT_TRUE(p->isFrozen());
    p->setStatus(0);
    EXPECT_EQ(p->getStatus(), 2);
    p->setValue(7.0, 0);
    EXPECT_EQ(p->getValue(), 1.0);
}

TEST(SymbolParam, SetStatusFixesAndFrees) {
    SymbolManager doc;
    auto* p = new SymbolParam(1.0, "p", &doc, nullptr);
    p->setStatus(1);
    EXPECT_EQ(p->isFixed(), 1);
    p->setStatus(0);
    EXPECT_EQ(p->isFixed(), 0);
}

// ---- changes through the solver -----------------------------------------------------------------

// Line l at angle 0 is tied to the horizontal line by its direction parameter (lagl); driving
// the parameter must turn the line.
class SymbolParamSolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.setDrawAssistant(&da);
        line = new SymbolLine(1.0, 0.0, "l", &doc, nullptr);
    }

    RecordingDrawAssistant da;
    SymbolManager doc;
    SymbolLine* line = nullptr;
};

TEST_F(SymbolParamSolverTest, InteractiveChangeOfTheDirectionTurnsTheLineAndRedraws) {
    da.clearLog();
    line->directionParam()->setValue(0.5, 2);
    EXPECT_NEAR(line->directionParam()->getValue(), 0.5, kSolved);
    EXPECT_NEAR(line->getAngle(), 0.5, kSolved);
    const auto& lines = da.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "startDrawingScene()"), lines.end());
}

TEST_F(SymbolParamSolverTest, FrozenDirectionIgnoresSetValueAndSetStatus) {
    SymbolParam* dir = line->directionParam();
    dir->setStatus(2);
    dir->setValue(0.5, 2);
    dir->setStatus(0);
    EXPECT_EQ(dir->getStatus(), 2);
    EXPECT_EQ(dir->getValue(), 0.0);
    EXPECT_EQ(line->getAngle(), 0.0);
}

TEST_F(SymbolParamSolverTest, DirectChangeLeavesTheLineAlone) {
    line->directionParam()->setValue(0.5, 0);
    EXPECT_EQ(line->directionParam()->getValue(), 0.5);
    EXPECT_EQ(line->getAngle(), 0.0);
}

// ---- wrapped value ------------------------------------------------------------------------------

struct WrapCase {
    const char* name;
    double period, from, to, expect;
};
const WrapCase kWrapCases[] = {
    {"direction_3_to_minus_3", kPi, 3.0, -3.0, -6.0 + 2 * kPi},
    {"direction_minus_3_to_3", kPi, -3.0, 3.0, 6.0 - 2 * kPi},
    {"exactly_one_period_stays", 2.0, 0.0, 2.0, 2.0},
    {"minus_one_period_becomes_plus", 2.0, 0.0, -2.0, 2.0},
    {"no_period_no_wrap", 0.0, 3.0, -3.0, -6.0},
};
class SymbolParamWrapTest : public ::testing::TestWithParam<WrapCase> {};
TEST_P(SymbolParamWrapTest, WrapsTheDifferenceIntoTheHalfOpenPeriod) {
    const WrapCase& c = GetParam();
    SymbolManager doc;
    auto* p = new SymbolParam(c.from, "p", &doc, nullptr);
    p->setPeriod(c.period);
    p->setValue(c.to, 0);
    EXPECT_NEAR(p->wrappedValue(), c.expect, kExact);
}
INSTANTIATE_TEST_SUITE_P(Table, SymbolParamWrapTest, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the parameter panel ------------------------------------------------------------------------

TEST(SymbolParam, PanelSeesCreationHidingShowingAndDeletion) {
    RecordingPanel panel;
    SymbolManager doc;
    doc.setParameterPanel(&panel);
    auto* p = new SymbolParam(1.0, "p", &doc, nullptr);
    p->setVisibility(1, false);
    p->setVisibility(1, false);   // already hidden: no second removal
    p->setVisibility(0, true);    // the name label only
    p->setVisibility(0, false);
    doc.removeElement(p);
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"add p -10 10 -1 -1", "remove p",
                                                     "add p -10 10 -1 -1", "remove p"}));
    doc.setParameterPanel(nullptr);
}

// ---- the parameter named t ------------------------------------------------------------------------

TEST(SymbolParam, ParameterNamedTPrintsEveryChangeThatIsNotIgnored) {
    SymbolManager doc;
    auto* t = new SymbolParam(0.0, "t", &doc, nullptr);
    testing::internal::CaptureStdout();
    t->setValue(1.5, 0);
    t->setValue(1.5, 0);   // unchanged, yet printed
    t->setStatus(2);
    t->setValue(2.5, 0);   // frozen: ignored, not printed
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "t catched with 1.500000\nt catched with 1.500000\n");
}

// ---- text lines and transfer answers ----------------------------------------------------------------

TEST(SymbolParam, WritesParamLineAndNothingAsSubElement) {
    SymbolManager doc;
    auto* p = new SymbolParam(-0.25, "p", &doc, nullptr);
    auto* sub = new SymbolParam(1.0, "p.sub", &doc, p);
    EXPECT_EQ(writtenBy([&](FILE* f) { EXPECT_TRUE(p->writeCommand(f)); }), "Param p -0.250000\n");
    EXPECT_EQ(writtenBy([&](FILE* f) { EXPECT_FALSE(sub->writeCommand(f)); }), "");
    p->setWritten(1);
    EXPECT_TRUE(sub->writeCommand(nullptr));
}

TEST(SymbolParam, DescriptionIsTheTypeTextOrD) {
    SymbolParam p(0.0, "p", nullptr, nullptr);
    EXPECT_STREQ(p.getDescription(), "d");
    p.setTypeId("Length");
    EXPECT_STREQ(p.getDescription(), "Length");
    EXPECT_STREQ(p.getName(), "p");
}

TEST(PureFeature, AutomaticNameDescriptionAndLine) {
    SymbolManager doc;
    PureFeature::nextNumber = 1;
    auto* f = new PureFeature(&doc, nullptr);
    EXPECT_EQ(f->ownName(), "feat1");
    EXPECT_STREQ(f->getDescription(), "G");
    f->setStatus(1);   // a feature has no status of its own to set
    EXPECT_EQ(f->getStatus(), 0);
    EXPECT_EQ(writtenBy([&](FILE* file) { EXPECT_TRUE(f->writeCommand(file)); }), "Feat feat1 \n");
}

}   // namespace
