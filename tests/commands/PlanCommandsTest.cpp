// tests/commands/PlanCommandsTest.cpp
//
// The plan-definition and configuration commands as script lines through a commander on a real
// drawing: every refused line with its code and text, leaving the plans as they were, and a
// four-bar plan recorded, fixed, stepped through its configurations and released by script.
#include "commands/InternalSymbolCommander.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/cnContext.h"
#include "network/plans/extPlanDef.h"
#include "planar/cs_2d.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A four-bar of points and distances: A and D fixed 2 apart, the crank AB of length 1 turned by
// the free slope parameter "s" (radians; B straight above A at the start), coupler BC 2 and
// rocker CD 1 (a parallelogram), and a bar off to the side, an element the solver knows nothing
// of.
const std::vector<std::string> kFourBar = {
    "Point2 A 0 0", "Point2 B 0 1", "Point2 C 2 1", "Point2 D 2 0", "Fix A", "Fix D",
    "VtoV AB A B",  "VtoV BC B C",  "VtoV CD C D",  "Param s 1.5707963267948966",
    "VslV crank A B s",
    "Bar rod 5 0 6 0",
};

// The script that records the steps the solver itself would take: B from A by length and slope,
// C where the circles about B and D meet.
const std::vector<std::string> kRecordPlan = {
    "StartPlan p", "PlanEntry ev2_pt_ds B A s", "PlanEntry ev2_pt_dd C B D", "StopPlan p"};

class Drawing {
public:
    Drawing() {
        doc->solverContext()->DBG_B_DUMP_TRF = 0;
        doc->solverContext()->DBG_B_DUMP_NET = 0;
        script(kFourBar);
        slope = doc->findParam("s");
    }

    // True when the line succeeded; else what it wrote to standard error is in errors.
    bool run(const std::string& line, std::string* errors = nullptr, std::string* out = nullptr) {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const bool ok = cmd.executeCommandLine(line.c_str());
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::string text = testing::internal::GetCapturedStderr();
        if (errors) *errors = text;
        if (out) *out = printed;
        return ok;
    }
    void script(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            std::string errors;
            ASSERT_TRUE(run(line, &errors)) << line << ": " << errors;
        }
    }

    cs_2d& solver() { return dynamic_cast<cs_2d&>(*doc->solver()); }
    std::string configText() {
        std::string text;
        solver().getPlanCfgText(text, false);
        return text;
    }
    void turnCrankTo(double value) { slope->setValue(value, 2); }
    SymbolPoint* point(const char* name) { return doc->findPoint(name); }

    std::unique_ptr<SymbolManager> doc = std::make_unique<SymbolManager>();
    InternalSymbolCommander cmd{doc.get()};
    SymbolParam* slope = nullptr;
};

// What a refused line must leave as it was.
struct PlanState {
    const extPlanDef* running;
    int pEntries, qEntries;   // -1: no such definition
    const void* fixedPlan;
    std::string configs;
    double cx, cy;

    static PlanState of(Drawing& d) {
        const extPlanDef* p = d.doc->planDefinition("p");
        const extPlanDef* q = d.doc->planDefinition("q");
        SymbolPoint* c = d.point("C");
        return {d.doc->runningPlanDefinition(), p ? p->count() : -1, q ? q->count() : -1,
                d.solver().externalPlan(), d.configText(), c->x(), c->y()};
    }
    bool operator==(const PlanState& o) const {
        return running == o.running && pEntries == o.pEntries && qEntries == o.qEntries &&
               fixedPlan == o.fixedPlan && configs == o.configs && cx == o.cx && cy == o.cy;
    }
};

struct Refusal {
    std::vector<std::string> before;
    std::string line;
    const char* error;
};

TEST(PlanCommandRefusalTest, EveryRefusedLineGivesItsCodeAndTextAndChangesNothing) {
    const std::vector<std::string> recorded = kRecordPlan;
    std::vector<std::string> fixed = kRecordPlan;
    fixed.push_back("SetPlan p");
    const std::vector<Refusal> cases = {
        {{}, "StartPlan", "Error 4 in command line (to few parameters in command string)\n"},
        {{}, "StartPlan p q", "Error 5 in command line (to much parameters in command string)\n"},
        {{"StartPlan p"}, "StartPlan p", "Error 304 in command line (stop the definition first)\n"},
        {{"StartPlan p"}, "StartPlan q", "Error 304 in command line (stop the definition first)\n"},
        {{}, "StopPlan", "Error 4 in command line (to few parameters in command string)\n"},
        {{"StartPlan p"}, "StopPlan q", "Error 301 in command line (unknown ID)\n"},
        {{"StartPlan q", "StopPlan q", "StartPlan p"}, "StopPlan q",
         "Error 303 in command line (ID doesn't match the current plan)\n"},
        {recorded, "StopPlan p", "Error 303 in command line (ID doesn't match the current plan)\n"},
        {{}, "PlanEntry", "Error 4 in command line (to few parameters in command string)\n"},
        {{}, "PlanEntry ev2_pt_dd C B D",
         "Error 305 in command line (start the definition first)\n"},
        {recorded, "PlanEntry ev2_pt_dd C B D",
         "Error 305 in command line (start the definition first)\n"},
        {{"StartPlan p"}, "PlanEntry ev2_pt_nosuch C B D",
         "Error 302 in command line (unknown type ID)\n"},
        {{"StartPlan p"}, "PlanEntry ev2_pt_dd", "Error 306 in command line (to few parameters)\n"},
        {{"StartPlan p"}, "PlanEntry ev2_pt_dd X B D",
         "Error 307 in command line (unknown client ID)\n"},
        {{"StartPlan p"}, "PlanEntry ev2_pt_dd C B X",
         "Error 308 in command line (unknown source object ID)\n"},
        {{"StartPlan p"}, "PlanEntry ev2_pt_dd rod B D",
         "Error 309 in command line (client is unknown in the solver)\n"},
        {{"StartPlan p"}, "PlanEntry ev2_pt_dd C B rod",
         "Error 310 in command line (source object is unknown in the solver)\n"},
        {{"StartPlan p", "PlanEntry ev2_pt_dd C B D"}, "PlanEntry ev2_pt_dd C B X",
         "Error 308 in command line (unknown source object ID)\n"},
        {{}, "SetPlan", "Error 4 in command line (to few parameters in command string)\n"},
        {{}, "SetPlan p", "Error 301 in command line (unknown ID)\n"},
        {{"StartPlan q", "PlanEntry ev2_pt_dd C B", "StopPlan q"}, "SetPlan q",
         "Error 311 in command line (bad plan)\n"},
        {{}, "UnsetPlan p q", "Error 5 in command line (to much parameters in command string)\n"},
        {fixed, "UnsetPlan q", "Error 301 in command line (unknown ID)\n"},
        {fixed, "IncConfig 1", "Error 5 in command line (to much parameters in command string)\n"},
        {fixed, "ResetConfigs all",
         "Error 5 in command line (to much parameters in command string)\n"},
        {fixed, "SetConfig C", "Error 4 in command line (to few parameters in command string)\n"},
        {fixed, "SetConfig C 1 2",
         "Error 5 in command line (to much parameters in command string)\n"},
        {fixed, "SetConfig s1 x", "Error 12 in command line (second id is unknown)\n"},
        {fixed, "SetConfig nosuch x", "Error 12 in command line (second id is unknown)\n"},
        {fixed, "SetConfig C 1.5", "Error 12 in command line (second id is unknown)\n"},
        {fixed, "SetConfig nosuch 1", "Error 11 in command line (first id is unknown)\n"},
        {fixed, "SetConfig C 2", "Error 11 in command line (first id is unknown)\n"},
        {fixed, "SetConfig C -1", "Error 11 in command line (first id is unknown)\n"},
        {{}, "SetConfig C 1", "Error 11 in command line (first id is unknown)\n"},
    };
    for (const Refusal& r : cases) {
        SCOPED_TRACE(r.line);
        Drawing d;
        d.script(r.before);
        const PlanState before = PlanState::of(d);
        std::string errors;
        EXPECT_FALSE(d.run(r.line, &errors));
        // The error line comes last; a refused plan has the solver's reason before it.
        const std::string error = r.error;
        ASSERT_GE(errors.size(), error.size()) << errors;
        EXPECT_EQ(error, errors.substr(errors.size() - error.size()));
        EXPECT_TRUE(before == PlanState::of(d));
    }
}

// ---- a four-bar plan by script ----------------------------------------------------------------

class FourBarPlanTest : public ::testing::Test {
protected:
    // The same drawing solved without a fixed plan must agree up to round-off.
    void expectSamePositions(const char* name) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(own.point(name)->x(), bars.point(name)->x(), 1e-12);
        EXPECT_NEAR(own.point(name)->y(), bars.point(name)->y(), 1e-12);
    }
    void turnBoth(double value) {
        own.turnCrankTo(value);
        bars.turnCrankTo(value);
    }
    // C mirrored in the line BD: the other place where the circles about B and D meet.
    void expectCMirrored() {
        const SymbolPoint* b = bars.point("B");
        const SymbolPoint* c = own.point("C");
        const SymbolPoint* d = own.point("D");
        const double dx = d->x() - b->x(), dy = d->y() - b->y();
        const double t = ((c->x() - b->x()) * dx + (c->y() - b->y()) * dy) / (dx * dx + dy * dy);
        const double mx = 2 * (b->x() + t * dx) - c->x(), my = 2 * (b->y() + t * dy) - c->y();
        EXPECT_NEAR(bars.point("C")->x(), mx, 1e-9);
        EXPECT_NEAR(bars.point("C")->y(), my, 1e-9);
    }

    Drawing bars;   // runs the plan commands
    Drawing own;    // the solver plans by itself
};

TEST_F(FourBarPlanTest, RecordedFixedSteppedAndReleasedByScript) {
    bars.script(kRecordPlan);
    const extPlanDef* p = bars.doc->planDefinition("p");
    ASSERT_NE(nullptr, p);
    ASSERT_EQ(2, p->count());
    EXPECT_EQ("C", p->last()->getTargetName());
    EXPECT_EQ(nullptr, bars.doc->runningPlanDefinition());

    std::string errors, out;
    ASSERT_TRUE(bars.run("SetPlan p", &errors, &out)) << errors;
    EXPECT_EQ("plan fixed\n", out);
    ASSERT_NE(nullptr, bars.solver().externalPlan());

    for (double value : {1.3, 1.9, 1.0}) {
        SCOPED_TRACE(value);
        turnBoth(value);
        expectSamePositions("B");
        expectSamePositions("C");
    }

    // The other solution for C, then back; stepping past the last configuration is no failure.
    const std::string start = bars.configText();
    ASSERT_TRUE(bars.run("SetConfig C 1", &errors)) << errors;
    EXPECT_NE(start, bars.configText());
    turnBoth(1.4);
    expectSamePositions("B");
    expectCMirrored();
    ASSERT_TRUE(bars.run("ResetConfigs", &errors)) << errors;
    EXPECT_EQ(start, bars.configText());
    turnBoth(1.3);   // the drawing takes the configuration at its next solve
    expectSamePositions("C");

    ASSERT_TRUE(bars.run("IncConfig", &errors)) << errors;
    turnBoth(1.2);
    expectCMirrored();
    std::string seen = bars.configText();
    for (int i = 0; i < 8 && seen != start; ++i) {
        ASSERT_TRUE(bars.run("IncConfig", &errors)) << errors;
        seen = bars.configText();
    }
    EXPECT_EQ(start, seen);   // the odometer wrapped back to the first configuration
    turnBoth(1.1);
    expectSamePositions("C");

    ASSERT_TRUE(bars.run("UnsetPlan p", &errors, &out)) << errors;
    EXPECT_EQ("plan unfixed\n", out);
    EXPECT_EQ(nullptr, bars.solver().externalPlan());
    turnBoth(1.7);
    expectSamePositions("C");
}

// Configuration commands without any plan in the solver: nothing to step, nothing refused.
TEST(PlanConfigWithoutPlanTest, IncAndResetSucceed) {
    Drawing d;
    EXPECT_TRUE(d.run("IncConfig"));
    EXPECT_TRUE(d.run("ResetConfigs"));
}

}  // namespace
