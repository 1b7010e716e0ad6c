// tests/symbols/PlansTest.cpp
//
// Plans recorded by script and fixed in the solver, the built-in fixed-plan test and the test
// dispatch. Plan operations are written as the command lines that reach them ("StartPlan p"), so
// a table row reads like the script a user would type.
#include "symbols/SymbolManager.h"

#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/cnContext.h"
#include "network/plans/extPlanDef.h"
#include "planar/cs_2d.h"
#include "planar/ev2_point.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both documents solve the same equations by the same steps: only round-off may differ.
constexpr double kSamePosition = 1e-12;

// A four-bar of points and distances: A and D fixed a unit apart, the crank AB driven by the
// slope "crank.slope", coupler BC and rocker CD of unit length (a parallelogram). A bar off to
// the side is an element the solver has no transfer object for.
struct FourBar {
    explicit FourBar(SymbolManager& doc) {
        doc.solverContext()->DBG_B_DUMP_TRF = 0;
        doc.solverContext()->DBG_B_DUMP_NET = 0;
        a = doc.createPoint(0.0, 0.0, 1, "A", nullptr);
        b = doc.createPoint(0.0, 1.0, 0, "B", nullptr);
        c = doc.createPoint(1.0, 1.0, 0, "C", nullptr);
        d = doc.createPoint(1.0, 0.0, 1, "D", nullptr);
        doc.createVtoV(a, b, nullptr, "AB", nullptr, nullptr);
        doc.createVtoV(b, c, nullptr, "BC", nullptr, nullptr);
        doc.createVtoV(c, d, nullptr, "CD", nullptr, nullptr);
        slope = doc.createVslV(a, b, nullptr, "crank", nullptr)->dimension();
        // The drive: a free slope is the root of each change.
        slope->setStatus(0);
        doc.createBar(2.0, 0.0, 3.0, 0.0, 0, "bar", nullptr);
    }
    void turnCrank(double delta) { slope->setValue(slope->getValue() + delta, 2); }

    SymbolPoint *a, *b, *c, *d;
    SymbolParam* slope;
};

// Runs one plan command line on the document: the command word, then its words ('' stands for
// an empty word).
bool run(SymbolManager& doc, int& code, const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w == "''" ? "" : w);
    std::vector<const char*> ptrs;
    for (const std::string& w : words) ptrs.push_back(w.c_str());
    const char* name = ptrs.empty() ? nullptr : ptrs[0];
    if (command == "StartPlan") return doc.startPlanDef(code, name);
    if (command == "StopPlan") return doc.stopPlanDef(code, name);
    if (command == "PlanEntry") return doc.definePlanEntry(code, int(ptrs.size()), ptrs.data());
    if (command == "SetPlan") return doc.activatePlanDef(code, name);
    if (command == "UnsetPlan") return doc.deactivatePlanDef(code, name);
    ADD_FAILURE() << "no plan command: " << line;
    return false;
}

cs_2d& solverOf(SymbolManager& doc) { return dynamic_cast<cs_2d&>(*doc.solver()); }

// What a refused operation must leave as it was.
struct PlanState {
    const extPlanDef* running;
    const extPlanDef* p;
    const extPlanDef* q;
    int pEntries, qEntries;
    const void* fixedPlan;

    static PlanState of(SymbolManager& doc) {
        const extPlanDef* p = doc.planDefinition("p");
        const extPlanDef* q = doc.planDefinition("q");
        return {doc.runningPlanDefinition(), p, q, p ? p->count() : -1, q ? q->count() : -1,
                solverOf(doc).externalPlan()};
    }
    bool operator==(const PlanState& o) const {
        return running == o.running && p == o.p && q == o.q && pEntries == o.pEntries &&
               qEntries == o.qEntries && fixedPlan == o.fixedPlan;
    }
};

// Command lines that must all succeed.
void script(SymbolManager& doc, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        int code = 0;
        ASSERT_TRUE(run(doc, code, line)) << line << " gave " << code;
    }
}

class PlanDefinitionTest : public ::testing::Test {
protected:
    void script(const std::vector<std::string>& lines) { ::script(doc, lines); }

    SymbolManager doc;
    FourBar bars{doc};
};

// ---- misuse --------------------------------------------------------------------------------

struct Misuse {
    std::vector<std::string> before;
    std::string line;
    int code;
};

TEST(PlanMisuseTest, EveryMisuseIsRefusedWithItsCodeAndChangesNothing) {
    const std::vector<Misuse> cases = {
        {{"StartPlan p"}, "StartPlan p", 304},
        {{"StartPlan p"}, "StartPlan q", 304},
        {{}, "StartPlan", 300},
        {{}, "StartPlan ''", 300},
        {{"StartPlan p"}, "StopPlan q", 301},
        {{"StartPlan q", "StopPlan q", "StartPlan p"}, "StopPlan q", 303},
        {{"StartPlan p", "StopPlan p"}, "StopPlan p", 303},
        {{}, "PlanEntry ev2_pt_dd C B D", 305},
        {{"StartPlan p", "StopPlan p"}, "PlanEntry ev2_pt_dd C B D", 305},
        {{"StartPlan p"}, "PlanEntry", 306},
        {{"StartPlan p"}, "PlanEntry ev2_pt_nosuch C B D", 302},
        {{"StartPlan p"}, "PlanEntry ev2_pt_nosuch X", 302},   // the kind is tested first
        {{"StartPlan p"}, "PlanEntry ev2_pt_dd", 306},
        {{"StartPlan p"}, "PlanEntry ev2_pt_dd X B D", 307},
        {{"StartPlan p"}, "PlanEntry ev2_pt_dd bar B D", 309},
        {{"StartPlan p"}, "PlanEntry ev2_pt_dd C B X", 308},
        {{"StartPlan p"}, "PlanEntry ev2_pt_dd C B bar", 310},
        {{"StartPlan p"}, "PlanEntry ev2_pt_dd C X bar", 308},   // sources in their order
        {{"StartPlan p", "PlanEntry ev2_pt_dd C B D"}, "PlanEntry ev2_pt_dd C B X", 308},
        {{}, "SetPlan p", 301},
        {{"StartPlan q", "StopPlan q"}, "SetPlan p", 301},
        {{}, "UnsetPlan p", 301},
    };
    for (const Misuse& m : cases) {
        SCOPED_TRACE(m.line);
        SymbolManager fresh;
        FourBar freshBars(fresh);
        script(fresh, m.before);
        const PlanState before = PlanState::of(fresh);
        int code = 0;
        EXPECT_FALSE(run(fresh, code, m.line));
        EXPECT_EQ(m.code, code);
        EXPECT_TRUE(before == PlanState::of(fresh));
    }
}

// ---- recording -------------------------------------------------------------------------------

TEST_F(PlanDefinitionTest, EntriesRecordKindClientSourcesAndTheSolversHandler) {
    script({"StartPlan p", "PlanEntry ev2_pt_ds B A crank.slope", "PlanEntry ev2_pt_dd C B D",
            "PlanEntry ev2_pt_none A"});
    const extPlanDef* p = doc.planDefinition("p");
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(p, doc.runningPlanDefinition());
    ASSERT_EQ(3, p->count());
    const extPlanDefEntry* dd = p->first()->next();
    EXPECT_EQ(evKindPtDd, dd->getKind());
    EXPECT_EQ(bars.c->transferObject(), dd->getTarget().get());
    ASSERT_EQ(2u, dd->getArgs().size());
    EXPECT_EQ(bars.b->transferObject(), dd->getArgs()[0].get());
    EXPECT_EQ(bars.d->transferObject(), dd->getArgs()[1].get());
    EXPECT_EQ(0, dd->getConfig());
    EXPECT_EQ(static_cast<extPlanDefHandler*>(doc.solver()->getExtPlanDefHandler()),
              dd->getHandler());
    EXPECT_TRUE(p->last()->getArgs().empty());

    script({"StopPlan p"});
    EXPECT_EQ(nullptr, doc.runningPlanDefinition());
    EXPECT_EQ(3, p->count());
}

TEST_F(PlanDefinitionTest, RestartingADefinitionEmptiesItAndRecordsItAnew) {
    script({"StartPlan p", "PlanEntry ev2_pt_dd C B D", "PlanEntry ev2_pt_dd C D B", "StopPlan p",
            "StartPlan q", "StopPlan q"});
    const extPlanDef* p = doc.planDefinition("p");
    script({"StartPlan p"});
    EXPECT_EQ(p, doc.planDefinition("p"));
    EXPECT_EQ(p, doc.runningPlanDefinition());
    EXPECT_EQ(0, p->count());
    script({"PlanEntry ev2_pt_ds B A crank.slope", "StopPlan p"});
    ASSERT_EQ(1, p->count());
    EXPECT_EQ("B", p->first()->getTargetName());
    EXPECT_NE(nullptr, doc.planDefinition("q"));
}

// ---- fixing and releasing --------------------------------------------------------------------

class FixedPlanTest : public PlanDefinitionTest {
protected:
    // The steps the solver itself takes for the four-bar: B from A by length and slope, C where
    // the circles about B and D meet. With B before D, C is the solution the drawing shows.
    void recordFourBarPlan(SymbolManager& target, const char* name) {
        const std::string n = name;
        ::script(target, {"StartPlan " + n, "PlanEntry ev2_pt_ds B A crank.slope",
                        "PlanEntry ev2_pt_dd C B D", "StopPlan " + n});
    }
    void expectSamePositions() {
        EXPECT_NEAR(own.b->x(), bars.b->x(), kSamePosition);
        EXPECT_NEAR(own.b->y(), bars.b->y(), kSamePosition);
        EXPECT_NEAR(own.c->x(), bars.c->x(), kSamePosition);
        EXPECT_NEAR(own.c->y(), bars.c->y(), kSamePosition);
    }
    std::string fixOrRelease(const std::string& line) {
        int code = 0;
        testing::internal::CaptureStdout();
        const bool done = run(doc, code, line);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(done) << line << " gave " << code;
        return out;
    }

    SymbolManager ownDoc;
    FourBar own{ownDoc};
};

TEST_F(FixedPlanTest, ARecordedFourBarPlanGivesTheSolversOwnPositions) {
    recordFourBarPlan(doc, "p");
    EXPECT_EQ("plan fixed\n", fixOrRelease("SetPlan p"));
    ASSERT_NE(nullptr, solverOf(doc).externalPlan());
    for (double delta : {-0.3, -0.6, 0.4}) {
        SCOPED_TRACE(delta);
        own.turnCrank(delta);
        bars.turnCrank(delta);
        expectSamePositions();
    }
    EXPECT_NE(nullptr, solverOf(doc).externalPlan());
    // The crank has turned: the comparison is not of the start pose.
    EXPECT_GT(bars.c->x(), 1.4);

    EXPECT_EQ("plan unfixed\n", fixOrRelease("UnsetPlan p"));
    EXPECT_EQ(nullptr, solverOf(doc).externalPlan());
    own.turnCrank(0.2);
    bars.turnCrank(0.2);
    expectSamePositions();
}

TEST_F(FixedPlanTest, ReleasingAnyRegisteredNameReleasesTheFixedPlan) {
    recordFourBarPlan(doc, "q");
    script({"StartPlan p", "StopPlan p", "SetPlan q"});
    ASSERT_NE(nullptr, solverOf(doc).externalPlan());
    EXPECT_EQ("plan unfixed\n", fixOrRelease("UnsetPlan p"));
    EXPECT_EQ(nullptr, solverOf(doc).externalPlan());
}

// A refused plan would leave C to an empty step: the solver must plan by itself again.
TEST_F(FixedPlanTest, ARefusedPlanIsNotLeftInTheSolver) {
    recordFourBarPlan(doc, "p");
    script({"SetPlan p", "StartPlan bad", "PlanEntry ev2_pt_dd C B", "StopPlan bad"});
    int code = 0;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(run(doc, code, "SetPlan bad"));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ(311, code);
    EXPECT_EQ(nullptr, solverOf(doc).externalPlan());
    own.turnCrank(-0.3);
    bars.turnCrank(-0.3);
    expectSamePositions();
}

// ---- the built-in tests ----------------------------------------------------------------------

// The fixed-plan test keeps its plan for the whole process, so it is driven from this one test.
TEST(TestPlanTest, AlternatesBetweenFixingAndReleasingOnePlanBuiltOnce) {
    SymbolManager doc;
    doc.solverContext()->DBG_B_DUMP_TRF = 0;
    doc.solverContext()->DBG_B_DUMP_NET = 0;
    auto& solver = dynamic_cast<cs_2d&>(*doc.solver());
    const char* const expected[] = {"test plan fixed\n", "test plan unfixed\n", "test plan fixed\n"};
    for (const char* line : expected) {
        testing::internal::CaptureStdout();
        doc.runTest(1);
        EXPECT_EQ(line, testing::internal::GetCapturedStdout());
        EXPECT_EQ(std::string(line) == expected[0], solver.externalPlan() != nullptr);
    }
    for (const char* name : {"A", "B", "C", "D", "E", "AtoC", "BtoC", "CtoD", "BtoD", "BtoE"})
        EXPECT_NE(nullptr, doc.findElement(name)) << name;
    EXPECT_EQ(nullptr, doc.findElement("A_new"));
}

// Each number reaches its own test: a file it writes, an element it lays into the drawing, a
// line it prints; number 2 clears the drawing first.
struct Dispatch {
    int number;
    const char* file;
    const char* element;
    const char* printed;
    bool clears;
};

TEST(TestDispatchTest, EachNumberRunsItsTest) {
    const std::vector<Dispatch> cases = {
        {0, "cremonaIn.txt", nullptr, nullptr, false},
        {2, nullptr, nullptr, "Search for other interesting parameters", true},
        {3, nullptr, "Wheel1", "WheelConnectionTest", false},
        {4, nullptr, "sBar1", "GearRackConnectionTest", false},
        {-1, "cindy.cdy", nullptr, nullptr, false},
        {5, "cindy.cdy", nullptr, nullptr, false},
    };
    for (const Dispatch& t : cases) {
        SCOPED_TRACE(t.number);
        if (t.file != nullptr) std::remove(t.file);
        SymbolManager doc;
        FourBar bars(doc);
        // The search has no end of its own; one round shows it ran.
        solverOf(doc).setParamSearchIterations(1);
        testing::internal::CaptureStdout();
        doc.runTest(t.number);
        const std::string out = testing::internal::GetCapturedStdout();
        if (t.file != nullptr) {
            EXPECT_TRUE(kelo::test::fileExists(t.file)) << t.file;
        }
        if (t.element != nullptr) {
            EXPECT_NE(nullptr, doc.findElement(t.element)) << t.element;
        }
        if (t.printed != nullptr) {
            EXPECT_NE(std::string::npos, out.find(t.printed)) << out;
        }
        EXPECT_EQ(t.clears, doc.findElement("A") == nullptr);
    }
}

}  // namespace
