// tests/symbols/PathAnalysisTest.cpp
//
// Path analysis of a crank-rocker four-bar: ground pivots A (0, 0) and D (2, 0), crank A-B of
// length 0.5 starting at 60 degrees, coupler B-C of 1.8, rocker C-D of 1.5. The crank is the
// shortest link next to the ground, so it turns fully while the rocker swings; the walk steps
// the line directions a degree at a time and records the paths of the joints B and C.
#include "symbols/SymbolManager.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/pathInfo.h"
#include "network/CNManager.h"
#include "network/cnContext.h"
#include "network/plans/extPlanDef.h"
#include "network/zerofinders/hybZeroFinder.h"
#include "planar/cs_virtInterface2d.h"
#include "support/Scratch.h"
#include "symbols/PathDriveDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

class SymbolManagerTestAccess {
public:
    static void setAnimationRunning(SymbolManager& doc, int running) { doc.animationRunning_ = running; }
};

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kCrank = 0.5, kCoupler = 1.8, kRocker = 1.5, kGround = 2.0;
constexpr double kStartDeg = 60.0;
// Each solved position closes the loop to round-off; the protocol's 15 decimals of degrees
// carry far more than this.
constexpr double kClosure = 1e-9;
// The replay protocol prints positions with six decimals.
constexpr double kPrinted = 2e-6;

struct Pt {
    double x, y;
};

// The protocol line of one solved step: its number, driver and the values of all drivers
// (degrees, in the order the drivers were found).
struct StepLine {
    int step;
    std::string driver;
    std::vector<double> valuesDeg;
};

std::vector<StepLine> stepLines(const std::string& out, const char* status) {
    std::vector<StepLine> lines;
    for (const std::string& line : kelo::test::splitLines(out)) {
        std::istringstream in(line);
        std::string word, with;
        StepLine s;
        double target;
        if (!(in >> word) || word != status) continue;
        if (!(in >> s.step >> s.driver >> word >> with >> target) || word != "chgPt") continue;
        while (in >> word && word.rfind("[", 0) != 0) {
            if (word == "->") continue;
            s.valuesDeg.push_back(std::stod(word));
        }
        lines.push_back(s);
    }
    return lines;
}

// The replay's result lines: result, recorded x y, reached x y.
struct ReplayLine {
    int result;
    double x, y, px, py;
};

std::vector<ReplayLine> replayLines(const std::string& out) {
    std::vector<ReplayLine> lines;
    const std::vector<std::string> all = kelo::test::splitLines(out);
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (all[i - 1] != "-----------------------------------------------------") continue;
        ReplayLine r;
        if (std::sscanf(all[i].c_str(), "%d %lf %lf %lf %lf", &r.result, &r.x, &r.y, &r.px, &r.py) == 5)
            lines.push_back(r);
    }
    return lines;
}

class PathAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.solverContext()->DBG_B_DUMP_TRF = 0;
        doc.solverContext()->DBG_B_DUMP_NET = 0;
    }

    // The four-bar with its links made in the given order ("crank", "coupler", "rocker").
    void build(const std::vector<std::string>& order, const char* crankName = "crank") {
        const double a = kStartDeg * kPi / 180;
        const Pt b{kCrank * std::cos(a), kCrank * std::sin(a)};
        // C above the ground: |C - B| = coupler, |C - D| = rocker.
        const double dx = kGround - b.x, dy = -b.y, e = std::hypot(dx, dy);
        const double along = (kCoupler * kCoupler - kRocker * kRocker + e * e) / (2 * e);
        const double h = std::sqrt(kCoupler * kCoupler - along * along);
        const Pt c{b.x + (along * dx - h * dy) / e, b.y + (along * dy + h * dx) / e};
        A = doc.createSwivelJoint(0, 0, 1, "A", nullptr);
        B = doc.createSwivelJoint(b.x, b.y, 0, "B", nullptr);
        C = doc.createSwivelJoint(c.x, c.y, 0, "C", nullptr);
        D = doc.createSwivelJoint(kGround, 0, 1, "D", nullptr);
        for (const std::string& link : order) {
            if (link == "crank") crank = doc.createBar(A, B, 0, crankName, nullptr);
            if (link == "coupler") coupler = doc.createBar(B, C, 0, "coupler", nullptr);
            if (link == "rocker") rocker = doc.createBar(C, D, 0, "rocker", nullptr);
        }
    }

    std::string analyse(const std::vector<SymbolPoint*>& points, bool replay, bool* result = nullptr) {
        testing::internal::CaptureStdout();
        const bool ran = doc.analysePath(points, replay);
        std::string out = testing::internal::GetCapturedStdout();
        if (result) *result = ran;
        return out;
    }

    // A -> B -> C -> D with the three link directions; a line direction is only known up to a
    // half turn, so the link may run either way along it.
    static double closureResidual(const std::vector<double>& deg) {
        const double len[3] = {kCrank, kCoupler, kRocker};
        double best = 1e30;
        for (int signs = 0; signs < 8; ++signs) {
            double x = -kGround, y = 0;
            for (int k = 0; k < 3; ++k) {
                const double s = (signs >> k & 1) ? -1.0 : 1.0;
                x += s * len[k] * std::cos(deg[k] * kPi / 180);
                y += s * len[k] * std::sin(deg[k] * kPi / 180);
            }
            best = std::min(best, std::hypot(x, y));
        }
        return best;
    }

    kelo::test::RecordingDrawAssistant da;
    SymbolManager doc;
    SwivelJoint *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr;
    SimpleBar *crank = nullptr, *coupler = nullptr, *rocker = nullptr;
};

TEST_F(PathAnalysisTest, CrankTurnsOnceEveryStepClosesTheLoopAndTheReplayFollowsThePath) {
    build({"crank", "coupler", "rocker"});
    bool ran = false;
    const std::string out = analyse({}, true, &ran);
    ASSERT_TRUE(ran);

    // The free joints are analysed; the fixed pivots and the bar ends the joints hold are not.
    for (const char* name : {"B", "C"})
        EXPECT_NE(std::string::npos, out.find(std::string("analyse path of: ") + name + "\n"));
    EXPECT_EQ(std::string::npos, out.find("analyse path of: A"));
    EXPECT_EQ(std::string::npos, out.find("analyse path of: crank.pt2"));

    const std::vector<StepLine> ok = stepLines(out, "OK");
    EXPECT_TRUE(stepLines(out, "--").empty());
    // A full turn of one-degree crank steps, numbered from 0, then the points are back.
    ASSERT_EQ(360u, ok.size());
    for (std::size_t i = 0; i < ok.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(int(i), ok[i].step);
        EXPECT_EQ("crank.axis.dir", ok[i].driver);
        ASSERT_EQ(3u, ok[i].valuesDeg.size());
        EXPECT_NEAR(kStartDeg + 1.0 + double(i), ok[i].valuesDeg[0], 1e-9);
        EXPECT_LT(closureResidual(ok[i].valuesDeg), kClosure);
    }

    // One path entry per solved step, on the circles the joints are bound to.
    ASSERT_EQ(360, B->path().count());
    ASSERT_EQ(360, C->path().count());
    for (int i = 0; i < B->path().count(); ++i) {
        const pathInfoEntry& b = B->path().entry(i);
        const pathInfoEntry& c = C->path().entry(i);
        EXPECT_NEAR(kCrank, std::hypot(b.x, b.y), kClosure);
        EXPECT_NEAR(kRocker, std::hypot(c.x - kGround, c.y), kClosure);
        EXPECT_NEAR(kCoupler, std::hypot(c.x - b.x, c.y - b.y), kClosure);
        EXPECT_EQ(double(i), b.parameter);
        EXPECT_EQ(0, b.driverIndex);
        EXPECT_EQ(crank->axis()->directionParam(), b.masterDriver);
        EXPECT_EQ(b.values.at(0), b.masterValue);
    }
    EXPECT_LT(B->path().distanceToEntry(0, B->x(), B->y()), 1.0 / 90);

    // The crank's plan needs no guess: it is the master plan and the path drive.
    const extPlanDef* master = doc.planDefinition("masterPlan");
    ASSERT_NE(nullptr, master);
    EXPECT_EQ(0, master->maxGuessDepth());
    ASSERT_NE(nullptr, doc.pathDrive());
    EXPECT_EQ(std::size_t(master->count()), doc.pathDrive()->stepNames.size());

    // The replay follows the first analysed point through every recorded entry.
    EXPECT_TRUE(kelo::test::fileExists("nst.txt"));
    const std::vector<ReplayLine> replay = replayLines(out);
    ASSERT_EQ(360u, replay.size());
    for (std::size_t i = 0; i < replay.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(1, replay[i].result);
        EXPECT_NEAR(B->path().entry(int(i)).x, replay[i].x, kPrinted);
        EXPECT_NEAR(replay[i].x, replay[i].px, kPrinted);
        EXPECT_NEAR(replay[i].y, replay[i].py, kPrinted);
    }
    EXPECT_EQ(0, doc.animationRunning());
    EXPECT_EQ(1, doc.stopAnim());
}

// A drag of B after the analysis follows B's recorded path: B goes to the place of its path
// nearest the pointer, also across the seam between the last sample (60 degrees, after the full
// turn) and the first (61 degrees).
TEST_F(PathAnalysisTest, DragMovesThePointAlongItsRecordedPathAndAcrossTheSeam) {
    build({"crank", "coupler", "rocker"});
    ASSERT_TRUE(doc.analysePath({}, false));
    // Picking needs the canvas; without it the analysis above redraws nothing.
    da.setWorldWindow(-3, 3, -3, 3, 0);
    da.setPixelWindow(0, 799, 599, 0);
    doc.setDrawAssistant(&da);
    doc.setMode(3);
    doc.setCreationType(53);

    // The drag starts on what lies under the first move: a small one.
    doc.handleMove(B->x(), B->y(), 1);
    doc.handleDown(B->x(), B->y(), 1);
    doc.handleDrag(B->x(), B->y() + 0.001, 1);
    ASSERT_TRUE(doc.dragInProgress());
    for (double deg : {100.0, 200.0, 300.0, 59.7, 60.5, 61.3, 150.0}) {
        SCOPED_TRACE(deg);
        const double a = deg * kPi / 180;
        testing::internal::CaptureStdout();
        // Off the path: its nearest place lies on the same ray.
        doc.handleDrag(0.8 * std::cos(a), 0.8 * std::sin(a), 1);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(doc.dragInProgress());
        EXPECT_NE(std::string::npos, out.find("Drv:"));
        EXPECT_NEAR(0.0, std::remainder(std::atan2(B->y(), B->x()) - a, 2 * kPi), 0.2 * kPi / 180);
        EXPECT_NEAR(kCrank, std::hypot(B->x(), B->y()), kClosure);
        EXPECT_NEAR(kCoupler, std::hypot(C->x() - B->x(), C->y() - B->y()), kClosure);
        EXPECT_NEAR(kRocker, std::hypot(C->x() - kGround, C->y()), kClosure);
        // The coupler stays on the branch it was analysed on: C above the ground.
        EXPECT_GT(C->y(), 0.0);
    }
    doc.handleDrag(B->x(), B->y(), 1);
    doc.handleUp(B->x(), B->y(), 1);
    EXPECT_FALSE(doc.dragInProgress());
}

// A driver deleted among other marked elements takes its paths along too: the deletion of a
// selection forgets the deleted parameters' paths once, at its end.
TEST_F(PathAnalysisTest, ADriverDeletedWithOtherMarkedElementsTakesItsPathsAlong) {
    build({"crank", "coupler", "rocker"});
    ASSERT_TRUE(doc.analysePath({}, false));
    ASSERT_GT(B->path().count(), 0);
    ASSERT_GT(C->path().count(), 0);
    doc.select(rocker);
    doc.select(crank);
    doc.deleteSelection();
    EXPECT_EQ(0, B->path().count());
    EXPECT_EQ(0, C->path().count());
}

// The recorded paths name the crank's angle as their driver: once the crank is gone they are
// dropped, and a drag of B is a plain drag instead of driving a deleted parameter.
TEST_F(PathAnalysisTest, ADeletedDriverTakesThePathsItDroveWithIt) {
    build({"crank", "coupler", "rocker"});
    ASSERT_TRUE(doc.analysePath({}, false));
    ASSERT_GT(B->path().count(), 0);
    doc.removeElement(crank);
    EXPECT_EQ(0, B->path().count());
    EXPECT_EQ(0, C->path().count());

    da.setWorldWindow(-3, 3, -3, 3, 0);
    da.setPixelWindow(0, 799, 599, 0);
    doc.setDrawAssistant(&da);
    doc.setMode(3);
    doc.setCreationType(53);
    const double x = B->x(), y = B->y();
    doc.handleMove(x, y, 1);
    doc.handleDown(x, y, 1);
    doc.handleDrag(x, y + 0.001, 1);
    ASSERT_TRUE(doc.dragInProgress());
    doc.handleDrag(x + 0.3, y + 0.2, 1);
    doc.handleUp(x + 0.3, y + 0.2, 1);
    EXPECT_FALSE(doc.dragInProgress());
    EXPECT_NEAR(x + 0.3, B->x(), 1e-9);
    EXPECT_NEAR(y + 0.2, B->y(), 1e-9);
}

// Every solver setting the analysis changes is as before afterwards, whether it ran (with the
// replay) or found no driver; a request during another animation changes nothing.
TEST_F(PathAnalysisTest, SolverSettingsAreRestoredAfterwards) {
    struct Case {
        const char* name;
        bool fixLinks;
        bool animationRunning;
        bool expectRan;
    };
    for (const Case& c : {Case{"ran", false, false, true}, Case{"no driver", true, false, false},
                          Case{"animation running", false, true, false}}) {
        SCOPED_TRACE(c.name);
        SymbolManager local;
        cnContext* context = local.solverContext();
        context->DBG_B_DUMP_TRF = context->DBG_B_DUMP_NET = 0;
        SwivelJoint* a = local.createSwivelJoint(0, 0, 1, "A", nullptr);
        SwivelJoint* b = local.createSwivelJoint(0.25, 0.4330127018922193, 0, "B", nullptr);
        SimpleBar* bar = local.createBar(a, b, 0, "crank", nullptr);
        SymbolParam* direction = bar->axis()->directionParam();
        if (c.fixLinks) direction->setStatus(CSTO_fixed);
        if (c.animationRunning) SymbolManagerTestAccess::setAnimationRunning(local, 1);

        auto* manager = dynamic_cast<CNManager*>(local.solver());
        ASSERT_NE(nullptr, manager);
        local.solver()->setMaxGuesses(3);
        local.solver()->setCanTryOtherPlan(0);
        context->DBG_P_EVITER_SHOW_GUESSES = 1;
        context->DBG_B_AUTO_PLAN = 0;
        context->DBG_S_CONTMOVMODE = 0;
        context->DBG_S_CONTMOVMODE_INIT = 0;
        const int budget = g_zfSampleBudget;
        const double pathParam = g_zfPathParam;
        const std::string order = context->getTypeOrder(false, 'x');
        const int stopBefore = local.stopAnim();

        testing::internal::CaptureStdout();
        EXPECT_EQ(c.expectRan, local.analysePath({}, true));
        testing::internal::GetCapturedStdout();

        EXPECT_EQ(3, manager->getMaxGuesses());
        EXPECT_EQ(1, manager->getTryOtherDistributions());
        EXPECT_EQ(1, context->DBG_P_EVITER_SHOW_GUESSES);
        EXPECT_EQ(0, context->DBG_B_AUTO_PLAN);
        EXPECT_EQ(0, context->DBG_S_CONTMOVMODE);
        EXPECT_EQ(0, context->DBG_S_CONTMOVMODE_INIT);
        EXPECT_EQ(budget, g_zfSampleBudget);
        EXPECT_EQ(pathParam, g_zfPathParam);
        EXPECT_EQ(nullptr, g_zfDumpFile);
        EXPECT_EQ(order, context->getTypeOrder(false, 'x'));
        EXPECT_EQ(nullptr, direction->typeId());
        if (c.animationRunning) {
            EXPECT_EQ(stopBefore, local.stopAnim());
            EXPECT_EQ(0, b->path().count());
        } else {
            EXPECT_EQ(0, local.animationRunning());
            EXPECT_EQ(1, local.stopAnim());
        }
    }
}

// Given points are recorded, fixed ones too, and no others; a fixed point's path of equal
// samples still has a finite curve.
TEST_F(PathAnalysisTest, OnlyTheGivenPointsAreRecorded) {
    build({"crank", "coupler", "rocker"});
    const std::string out = analyse({A, B}, false);
    EXPECT_NE(std::string::npos, out.find("analyse path of: A\n"));
    EXPECT_EQ(std::string::npos, out.find("analyse path of: C"));
    EXPECT_EQ(0, C->path().count());
    ASSERT_GT(B->path().count(), 300);
    ASSERT_EQ(B->path().count(), A->path().count());
    for (int i = 0; i < A->path().count(); ++i) {
        EXPECT_EQ(0.0, A->path().entry(i).x);
        double x = 1, y = 1;
        A->path().positionAt(i, 0.5, x, y);
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    }
}

// The rocker's joint C swings to and fro on its circle about D, so it passes its first sample
// again in mid-cycle, while the crank is far from where it started. The walk goes on until the
// crank has all but turned once: C is back within 1/90 and the crank within three of its
// one-degree steps of a full turn.
TEST_F(PathAnalysisTest, ARockerPointPassingItsStartInMidCycleDoesNotCloseTheWalk) {
    build({"crank", "coupler", "rocker"});
    const std::vector<StepLine> ok = stepLines(analyse({C}, false), "OK");
    ASSERT_GE(ok.size(), 357u);
    ASSERT_LE(ok.size(), 360u);
    EXPECT_EQ("crank.axis.dir", ok.back().driver);
    EXPECT_NEAR(kStartDeg + 360.0, ok.back().valuesDeg.at(0), 3.0);
    EXPECT_EQ(int(ok.size()), C->path().count());
}

// The driver that moved most in a step drives the next: the rocker, found first, turns a degree,
// which turns the shorter crank by more, so the crank takes over.
TEST_F(PathAnalysisTest, TheDriverThatMovedMostDrivesTheNextStep) {
    build({"rocker", "crank", "coupler"});
    const std::vector<StepLine> ok = stepLines(analyse({}, false), "OK");
    ASSERT_GE(ok.size(), 2u);
    EXPECT_EQ("rocker.axis.dir", ok[0].driver);
    ASSERT_EQ(3u, ok[0].valuesDeg.size());
    EXPECT_GT(std::fabs(ok[0].valuesDeg[1] - kStartDeg), 1.0);
    EXPECT_EQ("crank.axis.dir", ok[1].driver);
}

// The name-keyed debugging hooks act only when switched on: the line "b64.axis" is then no
// driver, and the replay looks for the point "sBar4.pt2", which is missing, so "nst.txt" stays
// empty.
TEST_F(PathAnalysisTest, NameKeyedHooksActOnlyWhenSwitchedOn) {
    for (bool hooks : {false, true}) {
        SCOPED_TRACE(hooks);
        SymbolManager local;
        local.solverContext()->DBG_B_DUMP_TRF = local.solverContext()->DBG_B_DUMP_NET = 0;
        SwivelJoint* a = local.createSwivelJoint(0, 0, 1, "A", nullptr);
        SwivelJoint* b = local.createSwivelJoint(0.25, 0.4330127018922193, 0, "B", nullptr);
        local.createBar(a, b, 0, "b64", nullptr);
        local.createLine(1, 1, 0.3, 0, "free", nullptr);
        local.setPathAnalysisDebugHooks(hooks);

        testing::internal::CaptureStdout();
        const bool ran = local.analysePath({}, true);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ran);
        bool b64Drives = false;
        for (const StepLine& line : stepLines(out, "OK"))
            b64Drives = b64Drives || line.driver == "b64.axis.dir";
        EXPECT_EQ(!hooks, b64Drives);
        EXPECT_EQ(hooks, replayLines(out).empty());
        EXPECT_TRUE(kelo::test::fileExists("nst.txt"));
        if (hooks) {
            EXPECT_EQ("", kelo::test::readFile("nst.txt"));
        }
    }
}

// Without a crank line only the rocker and the coupler drive. Each reverses where the other
// drives on (the rocker where crank and coupler lie in line, which the walk passes in continuous
// move mode), so the walk hands the step between them round the crank's whole turns and ends
// where it began: every recorded pose keeps the three lengths, and B's angle about A sweeps a
// full turn.
TEST_F(PathAnalysisTest, TheRockerAndTheCouplerDriveRoundTheCranksWholeTurn) {
    build({"rocker", "coupler"});
    ASSERT_NE(nullptr, doc.createVtoV(A, B, nullptr, "crankLength", nullptr, nullptr));
    const std::string out = analyse({}, false);
    const std::vector<StepLine> ok = stepLines(out, "OK");
    EXPECT_EQ(std::string::npos, out.find("Can't animate!\n"));
    bool rocker = false, coupler = false;
    for (const StepLine& o : ok) {
        rocker = rocker || o.driver == "rocker.axis.dir";
        coupler = coupler || o.driver == "coupler.axis.dir";
    }
    EXPECT_TRUE(rocker && coupler);
    ASSERT_EQ(int(ok.size()), B->path().count());
    ASSERT_GT(B->path().count(), 5);
    double swept = 0.0, before = std::atan2(B->path().entry(0).y, B->path().entry(0).x);
    for (int i = 0; i < B->path().count(); ++i) {
        const pathInfoEntry& b = B->path().entry(i);
        const pathInfoEntry& c = C->path().entry(i);
        EXPECT_NEAR(kCrank, std::hypot(b.x, b.y), kClosure) << i;
        EXPECT_NEAR(kCoupler, std::hypot(c.x - b.x, c.y - b.y), kClosure) << i;
        EXPECT_NEAR(kRocker, std::hypot(c.x - kGround, c.y), kClosure) << i;
        const double now = std::atan2(b.y, b.x);
        swept += std::remainder(now - before, 2 * kPi);
        before = now;
    }
    // The walk ends where B and C lie within 1/90 of where they began on the mean, so B within
    // 2/90 of its start: whole turns of the crank, at least one, either way round.
    EXPECT_GT(std::fabs(swept), kPi);
    EXPECT_NEAR(0.0, std::remainder(swept, 2 * kPi), 2.0 / 90 / kCrank);
}

// A driver that cannot move hands the step on; when none can, the walk ends. At the rocker's dead
// point (|AC| = coupler - crank, the rocker's direction from C to D at its largest,
// cos = (2.25 + 4 - 1.69) / 6 = 0.76 above the ground) the rocker's first step, a degree up,
// has no pose and the coupler takes it over. A chain drawn stretched along the ground
// (|AB| + |BC| + |CD| = |AD|) cannot move at all.
TEST_F(PathAnalysisTest, ADriverThatCannotMoveHandsTheStepOn) {
    const double phi = -std::acos(0.76);
    const Pt deadC{kGround - kRocker * std::cos(phi), -kRocker * std::sin(phi)};
    const double ac = std::hypot(deadC.x, deadC.y);
    const struct {
        const char* name;
        Pt b, c;
        bool moves;
    } cases[] = {{"dead point", {-kCrank * deadC.x / ac, -kCrank * deadC.y / ac}, deadC, true},
                 {"stretched", {0.5, 0.0}, {1.3, 0.0}, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SymbolManager local;
        local.solverContext()->DBG_B_DUMP_TRF = local.solverContext()->DBG_B_DUMP_NET = 0;
        SwivelJoint* a = local.createSwivelJoint(0, 0, 1, "A", nullptr);
        SwivelJoint* b = local.createSwivelJoint(k.b.x, k.b.y, 0, "B", nullptr);
        SwivelJoint* c = local.createSwivelJoint(k.c.x, k.c.y, 0, "C", nullptr);
        SwivelJoint* d = local.createSwivelJoint(kGround, 0, 1, "D", nullptr);
        ASSERT_NE(nullptr, local.createBar(c, d, 0, "rocker", nullptr));
        ASSERT_NE(nullptr, local.createBar(b, c, 0, "coupler", nullptr));
        ASSERT_NE(nullptr, local.createVtoV(a, b, nullptr, "crankLength", nullptr, nullptr));
        testing::internal::CaptureStdout();
        const bool ran = local.analysePath({}, false);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ran);
        const std::vector<StepLine> ok = stepLines(out, "OK");
        const std::vector<StepLine> failed = stepLines(out, "--");
        ASSERT_FALSE(failed.empty());
        EXPECT_EQ(0, failed[0].step);
        EXPECT_EQ("rocker.axis.dir", failed[0].driver);
        if (k.moves) {
            ASSERT_FALSE(ok.empty());
            EXPECT_EQ(0, ok[0].step);
            EXPECT_EQ("coupler.axis.dir", ok[0].driver);
            EXPECT_EQ(int(ok.size()), b->path().count());
        } else {
            EXPECT_TRUE(ok.empty());
            EXPECT_NE(std::string::npos, out.find("Can't animate!\n"));
            EXPECT_EQ(0, b->path().count());
        }
    }
}

}  // namespace
