// tests/symbols/OptimizeTest.cpp
//
// The parameter optimiser on real linkages with their solver: a detuned straight-line linkage
// made straighter again, a drawing that is already perfect, missing roles, refused arguments and
// a refused drive, and the idle document every way out of a run must leave (no animation
// running, stopAnim 1, the temporary drive parameter gone). Also the shared 15-bit generator the
// search draws from.
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/cnContext.h"
#include "symbols/Rand15.h"
#include "symbols/SymbolManager.h"
#include "AnimationProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kelo::test::FlushProbe;
using kelo::test::Pt;
using kelo::test::circlesMeet;
using kelo::test::expectIdle;

constexpr double kPi = 3.141592653589793;
constexpr double kRadPerDeg = kPi / 180.0;
// A solved coordinate or length compared with its closed form.
constexpr double kSolved = 1e-7;

// The first draws of the generator x' = x·1103515245 + 12345, (x / 65536) mod 32768 from
// seed 1, as printed by the example generator of the C standard.
TEST(Rand15, SeedOneGivesTheSequenceOfTheCStandardExample) {
    Rand15 generator;
    for (int expected : {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086})
        EXPECT_EQ(generator.next(), expected);
}

// Hoecken's straight-line linkage scaled by 0.1: crank AB 0.1 about A (0, 0), rocker CD 0.25
// about D (-0.2, 0), coupler BC 0.25, and the tracing point P on the coupler line at 0.5 from B
// (C halfway). While the crank turns from -90 to 90 degrees, away from D, P runs within 0.001 of
// y = 0.4005, so its straightness error (the summed squares of the distances from y = 0.4 over
// 20 samples) is 7.0e-6. The tracing distance e is the tuned parameter.
class HoeckenLinkage : public ::testing::Test {
protected:
    static constexpr double kCrank = 0.1, kCoupler = 0.25, kRocker = 0.25, kTracing = 0.5;
    static constexpr Pt kD{-0.2, 0.0};

    void SetUp() override {
        screen.doc = &doc;
        doc.setDrawAssistant(&screen);
        // The network dumps these ask for would flood the test output.
        doc.solverContext()->DBG_B_DUMP_TRF = 0;
        doc.solverContext()->DBG_B_DUMP_NET = 0;
    }

    // Where P lies with the crank at angleDeg and the tracing distance e.
    static Pt tracingPoint(double angleDeg, double e) {
        const Pt b{kCrank * std::cos(angleDeg * kRadPerDeg), kCrank * std::sin(angleDeg * kRadPerDeg)};
        const Pt c = circlesMeet(b, kCoupler, kD, kRocker, false);
        return {b.x + e / kCoupler * (c.x - b.x), b.y + e / kCoupler * (c.y - b.y)};
    }
    // The straightness error of the sweep the optimiser measures, in closed form.
    static double straightnessError(double e) {
        double sum = 0.0;
        for (int i = 0; i < 20; ++i) {
            const double deviation = tracingPoint(-90.0 + i * 180.0 / 19, e).y - 0.4;
            sum += deviation * deviation;
        }
        return sum;
    }

    // The linkage with the crank at 0 degrees and the tracing distance e, marked for the search.
    void build(double e) {
        const Pt b = {kCrank, 0.0};
        const Pt c = circlesMeet(b, kCoupler, kD, kRocker, false);
        const Pt p = tracingPoint(0.0, e);
        SwivelJoint* a = doc.createSwivelJoint(0, 0, 1, "A", nullptr);
        jb = doc.createSwivelJoint(b.x, b.y, 0, "B", nullptr);
        crank = doc.createBar(a, jb, 0, "crank", nullptr);
        SymbolPoint* d = doc.createPoint(kD.x, kD.y, 1, "D", nullptr);
        SymbolPoint* pc = doc.createPoint(c.x, c.y, 0, "C", nullptr);
        tracer = doc.createPoint(p.x, p.y, 0, "P", nullptr);
        SymbolLine* couplerLine =
            doc.createLine(b.x, b.y, std::atan2(c.y - b.y, c.x - b.x), 0, "couplerLine", nullptr);
        tracing = doc.createParam(e, 1, "e", nullptr);
        ASSERT_TRUE(a && jb && crank && d && pc && tracer && couplerLine && tracing);
        ASSERT_TRUE(doc.createVtoV(jb, pc, doc.createParam(kCoupler, 1, "b", nullptr), "BC", nullptr, nullptr));
        ASSERT_TRUE(doc.createVtoV(pc, d, doc.createParam(kRocker, 1, "c", nullptr), "CD", nullptr, nullptr));
        ASSERT_TRUE(doc.createVonL(jb, couplerLine, "onB", nullptr));
        ASSERT_TRUE(doc.createVonL(pc, couplerLine, "onC", nullptr));
        ASSERT_TRUE(doc.createVonL(tracer, couplerLine, "onP", nullptr));
        ASSERT_TRUE(doc.createVtoV(jb, tracer, tracing, "BP", nullptr, nullptr));
        tracing->setTypeId("Opt");
        tracer->setTypeId("Chk");
        crank->setTypeId("Drv");
    }

    // Runs the optimiser, stopped after `candidates` candidates; what it printed.
    std::string optimize(int candidates, int populationSize = 5, int period = 10, double step = 0.1) {
        screen.stopAfter = candidates;
        testing::internal::CaptureStdout();
        doc.optimize(populationSize, period, step);
        return testing::internal::GetCapturedStdout();
    }

    FlushProbe screen;   // outlives the document, which still talks to it while it is destroyed
    SymbolManager doc;
    SwivelJoint* jb = nullptr;
    SimpleBar* crank = nullptr;
    SymbolPoint* tracer = nullptr;
    SymbolParam* tracing = nullptr;
};

void expectIdleWithoutDriveParameter(const SymbolManager& doc) {
    expectIdle(doc);
    EXPECT_EQ(doc.findElement("tmpOptimizAgl"), nullptr);
}

// The tracing point moved from 0.5 to 0.55 along the coupler bends the line; the search brings
// it back toward 0.5 and leaves the best setting solved at the crank's start angle.
TEST_F(HoeckenLinkage, SearchReducesStraightnessErrorOfDetunedLinkage) {
    EXPECT_LT(straightnessError(kTracing), 1e-5) << "the tuned linkage is straight";
    const double detuned = 0.55;
    build(detuned);
    const int elementsBefore = doc.elements().count();
    const std::string out = optimize(20);

    const double before = straightnessError(detuned);
    const double after = straightnessError(tracing->getValue());
    std::printf("straightness error before %.6g, after %.6g (e %.6f -> %.6f, 20 candidates)\n",
                before, after, detuned, tracing->getValue());
    EXPECT_LT(after, before);
    EXPECT_LT(tracing->getValue(), detuned);
    EXPECT_GT(tracing->getValue(), 0.45);

    // Each accepted candidate printed "Q best: q1 ... q5"; the setting closes the output.
    std::istringstream lines(out);
    std::string line;
    int progressLines = 0;
    while (std::getline(lines, line) && line != "Setting:") ++progressLines;
    EXPECT_GT(progressLines, 0);
    EXPECT_LE(progressLines, 20);
    char expectedSetting[64];
    std::snprintf(expectedSetting, sizeof expectedSetting, "  0: %lf", tracing->getValue());
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, expectedSetting);
    EXPECT_FALSE(std::getline(lines, line)) << "nothing after the setting";

    // The drawing shows the best setting with the crank back at 0 degrees. Solving from a
    // parameter the network does not know left the crank at the sweep's last sample, 90 degrees,
    // and the points where the last candidate had put them.
    const Pt p = tracingPoint(0.0, tracing->getValue());
    EXPECT_NEAR(jb->x(), kCrank, kSolved);
    EXPECT_NEAR(jb->y(), 0.0, kSolved);
    EXPECT_NEAR(tracer->x(), p.x, kSolved);
    EXPECT_NEAR(tracer->y(), p.y, kSolved);
    EXPECT_EQ(doc.elements().count(), elementsBefore);
    expectIdleWithoutDriveParameter(doc);
}

// The search leaves the best candidate it measured, not the last one: the setting's straightness
// error, in closed form, is the smallest of the start's and of every candidate's printed quality
// (each progress line opens with its candidate's quality).
TEST_F(HoeckenLinkage, SearchLeavesTheBestCandidateItPrinted) {
    const double detuned = 0.55;
    build(detuned);
    // 23 candidates end on a row other than the best one.
    const std::string out = optimize(23, 5, 1000);
    double best = straightnessError(detuned);
    std::istringstream lines(out);
    std::string line;
    int candidates = 0;
    double last = -1.0;
    while (std::getline(lines, line) && line != "Setting:") {
        double q = 0.0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf", &q), 1) << line;
        best = std::min(best, q);
        last = q;
        ++candidates;
    }
    ASSERT_GT(candidates, 2);
    ASSERT_GT(last, best) << "the last candidate was the best; the run shows nothing";
    // Printed with six decimals.
    EXPECT_NEAR(straightnessError(tracing->getValue()), best, 1e-6);
}

// A drawing already perfect gives start quality 0: no candidate is tried and the setting lists
// the current values. The check point is fixed on y = 0.4 while the driven line turns about A.
class PerfectDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        screen.doc = &doc;
        doc.setDrawAssistant(&screen);
        doc.solverContext()->DBG_B_DUMP_TRF = 0;
        doc.solverContext()->DBG_B_DUMP_NET = 0;
        a = doc.createPoint(0, 0, 1, "A", nullptr);
        line = doc.createLine(0, 0, 0.3, 0, "L", nullptr);
        check = doc.createPoint(1, 0.4, 1, "P", nullptr);
        k = doc.createParam(0.3, 1, "k", nullptr);
        ASSERT_TRUE(a && line && check && k);
        ASSERT_TRUE(doc.createVonL(a, line, "onA", nullptr));
        line->setTypeId("Drv");
        check->setTypeId("Chk");
        k->setTypeId("Opt");
    }
    std::string optimize(int populationSize = 5, int period = 10) {
        testing::internal::CaptureStdout();
        doc.optimize(populationSize, period, 0.1);
        return testing::internal::GetCapturedStdout();
    }

    FlushProbe screen;
    SymbolManager doc;
    SymbolPoint* a = nullptr;
    SymbolLine* line = nullptr;
    SymbolPoint* check = nullptr;
    SymbolParam* k = nullptr;
};

TEST_F(PerfectDrawing, StartQualityZeroListsCurrentValuesWithoutSearching) {
    doc.setStopAnim(0);
    const int elementsBefore = doc.elements().count();
    EXPECT_EQ(optimize(), "Setting:\n  0: 0.300000\n");
    EXPECT_EQ(screen.flushes, 0) << "no candidate was tried";
    EXPECT_EQ(k->getValue(), 0.3);
    EXPECT_NEAR(line->angle(), 0.3, kSolved) << "the driven line is back where it started";
    EXPECT_EQ(doc.elements().count(), elementsBefore);
    expectIdleWithoutDriveParameter(doc);
}

// Without one of the three roles nothing happens and nothing is written. An "Opt" mark on an
// element that is not a parameter, or a "Chk" mark on one that is not a point, is no role.
struct MissingRoleCase {
    const char* name;
    const char* lineId;
    const char* checkId;
    const char* paramId;
    const char* extraId;   // on a second parameter "j"
};
const MissingRoleCase kMissingRoles[] = {
    {"no_driver", nullptr, "Chk", "Opt", nullptr},
    {"no_tuned_parameter", "Drv", "Chk", nullptr, nullptr},
    {"no_check_point", "Drv", nullptr, "Opt", nullptr},
    {"opt_on_a_point_is_ignored", "Drv", "Opt", "Chk", nullptr},
    {"chk_on_a_parameter_is_ignored", "Drv", nullptr, "Opt", "Chk"},
    {"type_id_compared_exactly", "Drv", "chk", "Opt", nullptr},
};
class MissingRole : public PerfectDrawing, public ::testing::WithParamInterface<MissingRoleCase> {};

TEST_P(MissingRole, DoesNothingAndWritesNothing) {
    const MissingRoleCase& c = GetParam();
    line->setTypeId(c.lineId);
    check->setTypeId(c.checkId);
    k->setTypeId(c.paramId);
    SymbolParam* j = doc.createParam(0.7, 1, "j", nullptr);
    j->setTypeId(c.extraId);
    const int elementsBefore = doc.elements().count();
    EXPECT_EQ(optimize(), "");
    EXPECT_EQ(k->getValue(), 0.3);
    EXPECT_EQ(j->getValue(), 0.7);
    EXPECT_EQ(doc.elements().count(), elementsBefore);
    expectIdleWithoutDriveParameter(doc);
}
INSTANTIATE_TEST_SUITE_P(Table, MissingRole, ::testing::ValuesIn(kMissingRoles),
                         [](const auto& info) { return std::string(info.param.name); });

// The search steps through the rows modulo the population size and selects modulo size times
// period: a zero or negative count used to divide by zero and end the program.
struct BadCountCase {
    const char* name;
    int populationSize, period;
};
const BadCountCase kBadCounts[] = {
    {"population_zero", 0, 10},
    {"population_negative", -3, 10},
    {"period_zero", 5, 0},
};
class BadCount : public PerfectDrawing, public ::testing::WithParamInterface<BadCountCase> {};

TEST_P(BadCount, IsRefusedWithItsMessage) {
    const int elementsBefore = doc.elements().count();
    EXPECT_EQ(optimize(GetParam().populationSize, GetParam().period), "Can't optimize!");
    EXPECT_EQ(k->getValue(), 0.3);
    EXPECT_EQ(doc.elements().count(), elementsBefore);
    expectIdleWithoutDriveParameter(doc);
}
INSTANTIATE_TEST_SUITE_P(Table, BadCount, ::testing::ValuesIn(kBadCounts),
                         [](const auto& info) { return std::string(info.param.name); });

// A line held by two fixed points cannot turn: the solver refuses the drive before any sweep.
TEST_F(PerfectDrawing, RefusedDriveIsReportedAndLeavesDocumentIdle) {
    SymbolPoint* b = doc.createPoint(std::cos(0.3), std::sin(0.3), 1, "B", nullptr);
    ASSERT_TRUE(doc.createVonL(b, line, "onB", nullptr));
    const int elementsBefore = doc.elements().count();
    testing::internal::CaptureStderr();
    const std::string out = optimize();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "Can't optimize!");
    EXPECT_EQ(screen.flushes, 1);
    EXPECT_EQ(k->getValue(), 0.3);
    EXPECT_EQ(doc.elements().count(), elementsBefore);
    expectIdleWithoutDriveParameter(doc);
}

// A search asked for from inside a running animation's screen flush is ignored, and the
// animation keeps running until its own stop.
TEST_F(PerfectDrawing, IgnoredWhileAnotherAnimationRuns) {
    SymbolParam* swing = doc.createParam(0.0, 0, "swing", nullptr);
    doc.setAnimationStepsBetween(3);
    screen.stopAfter = 2;
    bool stillRunning = false;
    screen.onFlush = [&] {
        if (screen.flushes != 1) return;
        doc.optimize(5, 10, 0.1);
        stillRunning = doc.animationRunning() == 1 && doc.stopAnim() == 0 &&
                       !doc.findElement("tmpOptimizAgl");
    };
    testing::internal::CaptureStdout();
    doc.animateParameter(swing, false, true);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(out.find("Setting:"), std::string::npos);
    EXPECT_EQ(screen.flushes, 2);
    EXPECT_EQ(k->getValue(), 0.3);
    expectIdleWithoutDriveParameter(doc);
}

}  // namespace
