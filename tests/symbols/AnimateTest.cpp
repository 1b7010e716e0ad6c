// tests/symbols/AnimateTest.cpp
//
// The animation drivers on real linkages with their solver: a crank-rocker turned through a full
// turn and compared with its closed form, the step budget, the driven angle across 180 degrees,
// a parameter swinging between its ends, stop requests from the screen flush, and the idle
// document every way out must leave (no animation running, stopAnim 1), on which the next click
// depends.
#include "elements/Kinematics.h"
#include "elements/KinematicsObserver.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/elementTypeCode.h"
#include "model/Mechanism.h"
#include "model/extras/Animations.h"
#include "network/cnContext.h"
#include "symbols/SymbolManager.h"
#include "AnimationProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using kelo::test::FlushProbe;
using kelo::test::Pt;
using kelo::test::circlesMeet;
using VARNSDK::RefList;
using VARNSDK::TrackedRef;
using namespace VARNSDK::ANIMATIONS;

constexpr double kPi = 3.141592653589793;
constexpr double kRadPerDeg = kPi / 180.0;
// Key frames hold 32-bit floats: coordinates below 4 carry about 2.4e-7 of round-off, and the
// solver's own error is far smaller. Twice the float spacing at 4 still tells a wrong place.
constexpr double kFrameCoordinate = 2 * 4 * FLT_EPSILON;
// A solved value compared with the value it was driven to.
constexpr double kSolved = 1e-7;

std::vector<TrackedRef<Animation>> animationsOf(const SymbolManager& doc) {
    std::vector<TrackedRef<Animation>> out;
    if (!doc.exchangeModel()->hasAnimationManager()) return out;
    RefList<Animation> list;
    doc.exchangeModel()->getAnimationManager()->getAnimations(list);
    for (const TrackedRef<Animation>& a : list) out.emplace_back(a);
    return out;
}

// The frames of the newest animation, in order.
int frameCount(const SymbolManager& doc) {
    auto animations = animationsOf(doc);
    return animations.empty() ? 0 : animations.back()->getLastFrameNumber() + 1;
}

// The position recorded for the point id in a frame; false when the frame has none.
bool positionIn(const TrackedRef<Frame>& frame, const std::string& id, Pt& at) {
    RefList<Position> positions;
    frame->getPositions(positions);
    for (const auto& p : positions)
        if (p->getPointRef() == id) {
            at = {p->getX(), p->getY()};
            return true;
        }
    return false;
}

// A four-bar with ground pivots A (0, 0) and D (3, 0), crank AB 1, coupler BC 3, rocker CD 2:
// crank plus longest link (4) is below the other two (5), so the crank turns fully, and |BD|
// stays between 2 and 4, so B, C and D never line up and C stays left of the line from B to D.
// The crank starts at `startDeg`.
class CrankRocker : public ::testing::Test {
protected:
    void SetUp() override {
        da.setWorldWindow(-5, 5, -5, 5, 0);
        da.setPixelWindow(0, 799, 599, 0);
        doc.setDrawAssistant(&da);
        // The network dumps these ask for would flood the test output.
        doc.solverContext()->DBG_B_DUMP_TRF = 0;
        doc.solverContext()->DBG_B_DUMP_NET = 0;
    }

    void build(double startDeg, double crank = 1.0, double coupler = 3.0, double rocker = 2.0,
               double ground = 3.0) {
        lengths = {crank, coupler, rocker};
        groundLength = ground;
        const Pt b{crank * std::cos(startDeg * kRadPerDeg), crank * std::sin(startDeg * kRadPerDeg)};
        const Pt c = circlesMeet(b, coupler, {ground, 0}, rocker, true);
        a = doc.createSwivelJoint(0, 0, 1, "A", nullptr);
        d = doc.createSwivelJoint(ground, 0, 1, "D", nullptr);
        jb = doc.createSwivelJoint(b.x, b.y, 0, "B", nullptr);
        jc = doc.createSwivelJoint(c.x, c.y, 0, "C", nullptr);
        crankBar = doc.createBar(a, jb, 0, "crank", nullptr);
        couplerBar = doc.createBar(jb, jc, 0, "coupler", nullptr);
        rockerBar = doc.createBar(jc, d, 0, "rocker", nullptr);
        ASSERT_TRUE(a && d && jb && jc && crankBar && couplerBar && rockerBar);
        ASSERT_NE(crankBar->axis(), nullptr);
    }

    // Where B and C belong with the crank at angleDeg.
    Pt expectedB(double angleDeg) const {
        return {lengths[0] * std::cos(angleDeg * kRadPerDeg), lengths[0] * std::sin(angleDeg * kRadPerDeg)};
    }
    Pt expectedC(double angleDeg) const {
        return circlesMeet(expectedB(angleDeg), lengths[1], {groundLength, 0}, lengths[2], true);
    }

    // Stops the running animation after n flushes, as a click on the canvas would.
    void releaseAfter(int n) {
        da.onFlush = [this, n] {
            if (da.flushes == n) {
                doc.handleDrag(4, 4, 1);
                doc.handleUp(4, 4, 1);
            }
        };
    }

    // Checks that the document is idle, and that a click with the joint tool makes a joint.
    void expectIdleAndClickCreates() {
        EXPECT_EQ(doc.animationRunning(), 0);
        EXPECT_EQ(doc.stopAnim(), 1);
        EXPECT_EQ(doc.getIntVariable("stopAnim"), 1);
        da.onFlush = nullptr;
        doc.setMode(0);
        doc.setCreationType(ETC_swivelJoint);
        const int before = doc.elements().count();
        doc.handleMove(-4, 4, 1);
        doc.handleDown(-4, 4, 1);
        doc.handleDrag(-4, 4, 1);
        doc.handleUp(-4, 4, 1);
        EXPECT_GT(doc.elements().count(), before) << "a click after the animation created nothing";
    }

    // The service outlives the document, which still talks to it while it is destroyed.
    FlushProbe da;
    SymbolManager doc;
    SwivelJoint *a = nullptr, *d = nullptr, *jb = nullptr, *jc = nullptr;
    SimpleBar *crankBar = nullptr, *couplerBar = nullptr, *rockerBar = nullptr;
    std::vector<double> lengths;
    double groundLength = 0.0;
};

// One full turn and two steps of 0.3 degrees; every key frame holds B and C where the closed
// form puts them for the crank angle of its step.
TEST_F(CrankRocker, FullTurnRecordsKeyFramesOfTheClosedForm) {
    build(90.0);
    doc.setAnimationRecording(true);
    doc.setAnimationStep(0.3);
    EXPECT_TRUE(doc.animateLine(crankBar->axis(), false, false));

    auto animations = animationsOf(doc);
    ASSERT_EQ(animations.size(), 1u);
    EXPECT_EQ(animations[0]->getId(), "anim1");
    ASSERT_EQ(animations[0]->getLastFrameNumber(), 1201);
    double worst = 0.0;
    for (int k = 0; k <= 1201; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        const double angle = 90.0 + 0.3 * k;
        TrackedRef<Frame> frame = animations[0]->frameByNumber(k);
        ASSERT_TRUE(frame);
        Pt b{}, c{};
        ASSERT_TRUE(positionIn(frame, "B.pt", b));
        ASSERT_TRUE(positionIn(frame, "C.pt", c));
        const Pt eb = expectedB(angle), ec = expectedC(angle);
        EXPECT_NEAR(b.x, eb.x, kFrameCoordinate);
        EXPECT_NEAR(b.y, eb.y, kFrameCoordinate);
        EXPECT_NEAR(c.x, ec.x, kFrameCoordinate);
        EXPECT_NEAR(c.y, ec.y, kFrameCoordinate);
        worst = std::max({worst, std::abs(b.x - eb.x), std::abs(b.y - eb.y), std::abs(c.x - ec.x),
                          std::abs(c.y - ec.y)});
        if (HasFailure()) break;
    }
    std::printf("crank-rocker full turn: largest frame deviation %g\n", worst);
}

// Without a frame count a run that is not interactive makes 360 / 0.3 + 2 = 1202 steps; with one
// it makes that many. Either way the frame count is unlimited afterwards, and the run's own
// recorded duration is left alone (it was limited).
struct BudgetCase {
    const char* name;
    int frameCount;
    int steps;
};
const BudgetCase kBudgetCases[] = {
    {"no_frame_count", -1, 1202},
    {"frame_count_7", 7, 7},
};
std::ostream& operator<<(std::ostream& out, const BudgetCase& c) { return out << c.name; }
class LineBudget : public CrankRocker, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(LineBudget, RunStopsItselfAndFrameCountIsUnlimitedAfterwards) {
    build(90.0);
    doc.setAnimationRecording(true);
    doc.setAnimationDuration(2.5);
    doc.setAnimationStep(0.3);
    doc.setFrameCount(GetParam().frameCount);
    EXPECT_TRUE(doc.animateLine(crankBar->axis(), false, false)) << "ends through stopAnim";
    EXPECT_EQ(frameCount(doc), GetParam().steps);
    EXPECT_EQ(doc.frameCount(), -1);
    EXPECT_EQ(animationsOf(doc).back()->getDuration(), 2.5f);
    EXPECT_EQ(da.flushes, 0) << "a run that is not interactive does not flush";
    expectIdleAndClickCreates();
}

INSTANTIATE_TEST_SUITE_P(Table, LineBudget, ::testing::ValuesIn(kBudgetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The driven angle is kept in [-180, 180): from 179.5 degrees in steps of 0.3 the fourth step is
// driven to -179.6 degrees, not 180.4, and the crank is there.
TEST_F(CrankRocker, AnglePassing180ContinuesFromMinus180) {
    build(179.5);
    doc.setAnimationStep(0.3);
    doc.setFrameCount(4);
    doc.animateLine(crankBar->axis(), false, false);

    const SymbolParam* driven = doc.findParam("Varn_animationParam");
    ASSERT_NE(driven, nullptr);
    EXPECT_NEAR(driven->getValue(), -179.6 * kRadPerDeg, kSolved);
    const Pt eb = expectedB(-179.6);
    EXPECT_NEAR(jb->x(), eb.x, kSolved);
    EXPECT_NEAR(jb->y(), eb.y, kSolved);
}

// The driving line turns the way it last turned: a crank that last turned clockwise goes on
// clockwise.
TEST_F(CrankRocker, LineGoesOnInTheDirectionItLastTurned) {
    build(90.0);
    SymbolLine* axis = crankBar->axis();
    axis->setAngle(axis->getAngle() + 0.01, CSTO_writePlain);
    axis->setAngle(axis->getAngle() - 0.01, CSTO_writePlain);
    ASSERT_LT(axis->angleChange(), 0.0);
    doc.setAnimationStep(1.0);
    doc.setFrameCount(11);
    doc.animateLine(axis, false, false);
    const Pt eb = expectedB(80.0);
    EXPECT_NEAR(jb->x(), eb.x, kSolved);
    EXPECT_NEAR(jb->y(), eb.y, kSolved);
}

// Counts the document's recording passes.
class CountingObserver : public KinematicsObserver {
public:
    KinematicsDiagram* createDiagram(CAgetPointData*) override { return nullptr; }
    void destroyDiagram(KinematicsDiagram*) override {}
    void kinematicsRecorded() override { ++passes; }
    int passes = 0;
};

// With the three-point step every step solves at v - d, v and v + d (d a thousandth of the
// step) and samples each; without it, one solve and one sample at v.
struct ThreePointCase {
    const char* name;
    int switchOn;
    int passes;
    double endDeg;
};
const ThreePointCase kThreePointCases[] = {
    {"single_solve", 0, 3, 92.0},
    {"three_point", 1, 9, 92.001},
};
std::ostream& operator<<(std::ostream& out, const ThreePointCase& c) { return out << c.name; }
class ThreePointStep : public CrankRocker, public ::testing::WithParamInterface<ThreePointCase> {};

TEST_P(ThreePointStep, SamplesEverySolveAndEndsAfterTheLast) {
    build(90.0);
    CountingObserver observer;
    doc.setKinematicsObserver(&observer);
    doc.solverContext()->DBG_B_2D_CALC_3_FOR_1 = GetParam().switchOn;
    doc.setAnimationStep(1.0);
    doc.setFrameCount(3);
    doc.animateLine(crankBar->axis(), false, false);
    doc.setKinematicsObserver(nullptr);

    EXPECT_EQ(observer.passes, GetParam().passes);
    const Pt eb = expectedB(GetParam().endDeg);
    EXPECT_NEAR(jb->x(), eb.x, kSolved);
    EXPECT_NEAR(jb->y(), eb.y, kSolved);
    EXPECT_EQ(doc.solverContext()->DBG_S_CONTMOVMODE, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ThreePointStep, ::testing::ValuesIn(kThreePointCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrankRocker, FixedLineIsNotAnimated) {
    build(90.0);
    crankBar->axis()->setFixed(1);
    doc.setAnimationRecording(true);
    da.onFlush = [this] { ADD_FAILURE() << "animationRunning " << doc.animationRunning(); };
    EXPECT_FALSE(doc.animateLine(crankBar->axis(), false, true));
    EXPECT_EQ(doc.animationRunning(), 0);
    EXPECT_EQ(doc.animationNumber(), 0u);
    EXPECT_FALSE(doc.exchangeModel()->hasAnimationManager());
    EXPECT_EQ(jb->x(), expectedB(90.0).x);
}

// A click on the crank in animation mode turns its axis until the next release; the release
// ends the loop after the step in progress, and the unlimited run's recorded animation takes
// the run's time as its duration.
TEST_F(CrankRocker, ReleaseDuringClickedAnimationStopsItAndLeavesDocumentIdle) {
    build(90.0);
    doc.setAnimationRecording(true);
    doc.setAnimationDuration(1000.0);
    doc.setAnimationStep(2.0);
    doc.setMode(8);
    int running = -1;
    da.onFlush = [this, &running] {
        running = doc.animationRunning();
        if (da.flushes == 5) {
            doc.handleDrag(4, 4, 1);
            doc.handleUp(4, 4, 1);
        }
    };
    doc.handleMove(0, 0.5, 1);
    doc.handleDown(0, 0.5, 1);
    doc.handleDrag(0, 0.5, 1);
    doc.handleUp(0, 0.5, 1);

    EXPECT_EQ(running, 1);
    EXPECT_EQ(da.flushes, 5);
    EXPECT_EQ(frameCount(doc), 5);
    const Pt eb = expectedB(98.0);
    EXPECT_NEAR(jb->x(), eb.x, kSolved);
    EXPECT_NEAR(jb->y(), eb.y, kSolved);
    const float duration = animationsOf(doc).back()->getDuration();
    EXPECT_GE(duration, 0.0f);
    EXPECT_LT(duration, 1000.0f);
    expectIdleAndClickCreates();
}

// Marked elements animate through action 3; the drawing cannot be replaced while the loop runs,
// and a driving line that is deleted is forgotten.
TEST_F(CrankRocker, MarkedCrankAnimatesAndNewDrawingWaitsForTheAnimation) {
    build(90.0);
    doc.select(crankBar);
    doc.setAnimationStep(1.0);
    doc.setFrameCount(3);
    const int elementsBefore = doc.elements().count();
    da.onFlush = [this] { doc.doAction(AC_newModel); };
    doc.doAction(AC_animateMarked);

    EXPECT_EQ(da.flushes, 3);
    EXPECT_EQ(doc.elements().count(), elementsBefore);
    EXPECT_EQ(SymbolManager::firstDrivingLine(), crankBar->axis());
    EXPECT_EQ(SymbolManager::secondDrivingLine(), nullptr);
    const Pt eb = expectedB(92.0);
    EXPECT_NEAR(jb->x(), eb.x, kSolved);
    EXPECT_NEAR(jb->y(), eb.y, kSolved);
    expectIdleAndClickCreates();

    doc.removeElement(crankBar);
    EXPECT_EQ(SymbolManager::firstDrivingLine(), nullptr);
}

// The loop used to leave stopAnim at 0 when it ended without a stop request, after which every
// click was taken as the stop of an animation that no longer ran.
// Crank 1, coupler 1, rocker 1, ground 1.5: |BD| may not exceed 2, so the crank cannot pass
// acos(-0.25) = 104.48 degrees; from 90 degrees in steps of 1 the fifteenth step fails.
TEST_F(CrankRocker, SecondFailedStepEndsRunOfSeveralLinesAndLeavesDocumentIdle) {
    build(90.0, 1.0, 1.0, 1.0, 1.5);
    doc.setAnimationRecording(true);
    doc.setAnimationStep(1.0);
    EXPECT_FALSE(doc.animateLine(crankBar->axis(), true, false));
    // Steps 90..104 solved, 105 failed and recorded, 106 failed and left.
    EXPECT_EQ(frameCount(doc), 16);
    EXPECT_EQ(da.flushes, 1);
    expectIdleAndClickCreates();
}

// A crank held by two fixed joints cannot turn: the change is refused before any step.
TEST_F(CrankRocker, RefusedChangeEndsRunWithoutStepsAndLeavesDocumentIdle) {
    build(90.0);
    jb->setFixed(1);
    doc.setAnimationRecording(true);
    EXPECT_FALSE(doc.animateLine(crankBar->axis(), false, true));
    EXPECT_EQ(doc.animationNumber(), 0u);
    EXPECT_EQ(da.flushes, 1);
    EXPECT_EQ(jb->x(), expectedB(90.0).x);
    expectIdleAndClickCreates();
}

// ---- parameter animation ----

// A free parameter swung from 0 to 1: with n steps between, steps of 1 / (n + 1); the value
// turns exactly at 1 and at 0, also when the summed steps miss the end by round-off (0.1).
struct SwingCase {
    const char* name;
    int stepsBetween;
    int frames;
    std::vector<double> expected;
};
const SwingCase kSwingCases[] = {
    {"quarters", 3, 11, {0, 0.25, 0.5, 0.75, 1, 0.75, 0.5, 0.25, 0, 0.25, 0.5}},
    {"tenths", 9, 13, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 0.9, 0.8}},
};
std::ostream& operator<<(std::ostream& out, const SwingCase& c) { return out << c.name; }
class ParameterSwing : public ::testing::TestWithParam<SwingCase> {
protected:
    void SetUp() override {
        doc.setDrawAssistant(&da);
        doc.solverContext()->DBG_B_DUMP_TRF = 0;
        doc.solverContext()->DBG_B_DUMP_NET = 0;
    }
    FlushProbe da;
    SymbolManager doc;
};

TEST_P(ParameterSwing, MovesInEqualStepsAndTurnsAtTheEnds) {
    const SwingCase& c = GetParam();
    SymbolParam* p = doc.createParam(0.0, 0, "p", nullptr);
    ASSERT_NE(p, nullptr);
    std::vector<double> seen;
    da.onFlush = [&] { seen.push_back(p->getValue()); };
    doc.setAnimationRange(0.0, 1.0);
    doc.setAnimationStepsBetween(c.stepsBetween);
    doc.setFrameCount(c.frames);

    EXPECT_TRUE(doc.animateParameter(p, false, true));
    ASSERT_EQ(seen.size(), c.expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (c.expected[i] == 0.0 || c.expected[i] == 1.0)
            EXPECT_EQ(seen[i], c.expected[i]) << "step " << i << " is not exactly on the end";
        else
            EXPECT_NEAR(seen[i], c.expected[i], 1e-12) << "step " << i;
    }
    EXPECT_EQ(doc.frameCount(), -1);
    EXPECT_EQ(doc.animationStepsBetween(), -1);
    EXPECT_EQ(doc.animationRunning(), 0);
    EXPECT_EQ(doc.stopAnim(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ParameterSwing, ::testing::ValuesIn(kSwingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Another driver running refuses the parameter animation at once, with true; the stop action
// from the flush ends the outer one, which then leaves the document idle.
TEST_F(ParameterSwing, SecondDriverIsRefusedAndStopActionEndsTheFirst) {
    SymbolParam* p = doc.createParam(0.0, 0, "p", nullptr);
    SymbolParam* q = doc.createParam(0.0, 0, "q", nullptr);
    doc.setAnimationStepsBetween(3);
    bool nested = false;
    da.onFlush = [&] {
        nested = doc.animateParameter(q, false, true);
        EXPECT_EQ(doc.stopAnim(), 0) << "the refused driver must not stop the running one";
        if (da.flushes == 2) doc.doAction(AC_stopAnimation);
    };
    EXPECT_TRUE(doc.animateParameter(p, false, true));
    EXPECT_TRUE(nested);
    EXPECT_EQ(da.flushes, 2);
    EXPECT_EQ(q->getValue(), 0.0);
    EXPECT_EQ(doc.animationRunning(), 0);
    EXPECT_EQ(doc.stopAnim(), 1);
}

// A fixed parameter cannot be driven: the change is refused, and stopAnim is 1 again.
TEST_F(ParameterSwing, RefusedChangeLeavesDocumentIdle) {
    SymbolParam* p = doc.createParam(0.5, 0, "p", nullptr);
    p->setFixed(1);
    doc.setAnimationStepsBetween(3);
    EXPECT_FALSE(doc.animateParameter(p, true, true));
    EXPECT_EQ(p->getValue(), 0.5);
    EXPECT_EQ(doc.animationRunning(), 0);
    EXPECT_EQ(doc.stopAnim(), 1);
    EXPECT_EQ(doc.animationStepsBetween(), -1);
}

// A point E carried rigidly by the coupler (a triangle B, C, E), recorded through a real
// animation of 1-degree steps. Without a time base every step lasts 0.05 and two steps 0.1. The
// recorder must read, at each sample's own crank angle phi: the path length s of the two steps
// around it and the speed s / 0.1; the tangential acceleration from the two steps' speeds,
// (s2 / 0.05 - s1 / 0.05) / 0.05; and the normal acceleration v^2 times the curvature
// |E' x E''| / |E'|^3. The lengths are integrals of |E'| over the closed-form coupler point
// (Simpson's rule), independent of the recorder's three-sample geometry.
TEST_F(CrankRocker, RecordedMotionOfACouplerPointMatchesItsClosedForm) {
    constexpr double kStartDeg = 30.0, kStepDeg = 1.0;
    constexpr int kSteps = 40;
    // E sits at 1.2 along BC and 0.8 to its left, in the coupler's own frame.
    constexpr double kAlong = 1.2, kLeft = 0.8;
    const auto couplerPoint = [this](double phi) {
        const double deg = phi / kRadPerDeg;
        const Pt b = expectedB(deg), c = expectedC(deg);
        const double ux = (c.x - b.x) / lengths[1], uy = (c.y - b.y) / lengths[1];
        return Pt{b.x + kAlong * ux - kLeft * uy, b.y + kAlong * uy + kLeft * ux};
    };
    constexpr double h = 1e-4;
    const auto rate = [&](double phi) {   // |E'(phi)|
        const Pt q = couplerPoint(phi - h), r = couplerPoint(phi + h);
        return std::hypot(r.x - q.x, r.y - q.y) / (2 * h);
    };
    const auto pathLength = [&](double from, double to) {
        constexpr int n = 64;
        double sum = rate(from) + rate(to);
        for (int i = 1; i < n; ++i) sum += (i % 2 ? 4 : 2) * rate(from + (to - from) * i / n);
        return sum * (to - from) / (3 * n);
    };
    build(kStartDeg);
    const Pt e0 = couplerPoint(kStartDeg * kRadPerDeg);
    SwivelJoint* e = doc.createSwivelJoint(e0.x, e0.y, 0, "E", nullptr);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(doc.createBar(jb, e, 0, "be", nullptr), nullptr);
    ASSERT_NE(doc.createBar(jc, e, 0, "ce", nullptr), nullptr);
    doc.solverContext()->DBG_B_2D_STORE_KIN_PTS = 1;
    doc.setAnimationStep(kStepDeg);
    doc.setFrameCount(kSteps);
    doc.animateLine(crankBar->axis(), false, false);
    const Kinematics* kin = e->kinematics();
    ASSERT_EQ(kin->recordCount(), kSteps);

    const double step = kStepDeg * kRadPerDeg;
    CAptCursor record = kin->firstCursor();
    for (int k = 0; k + 1 < kSteps; ++k, record.forward()) {
        SCOPED_TRACE("sample " + std::to_string(k));
        const double phi = kStartDeg * kRadPerDeg + k * step;
        const Pt at = couplerPoint(phi);
        EXPECT_NEAR(record.value(KV_x), at.x, kSolved);
        EXPECT_NEAR(record.value(KV_y), at.y, kSolved);
        if (k == 0) continue;   // the first sample has no sample before it
        const double s1 = pathLength(phi - step, phi), s2 = pathLength(phi, phi + step);
        const double speed = (s1 + s2) / 0.1;
        const Pt m = couplerPoint(phi - h), p = couplerPoint(phi + h);
        const double dx = (p.x - m.x) / (2 * h), dy = (p.y - m.y) / (2 * h);
        const double ddx = (p.x - 2 * at.x + m.x) / (h * h), ddy = (p.y - 2 * at.y + m.y) / (h * h);
        const double curvature = std::abs(dx * ddy - dy * ddx) / std::pow(std::hypot(dx, dy), 3);
        const double tangential = (s2 / 0.05 - s1 / 0.05) / 0.05;
        // The speed is exact up to the circle through three samples standing in for the curve
        // (1e-7 here); the curvature is a three-sample estimate, good to 4e-4. Reading each step
        // as its chord grown in proportion to the turn made both 2e-3 and 4e-3 high.
        const double normal = speed * speed * curvature;
        EXPECT_NEAR(record.value(KV_speed), speed, 1e-6 * speed);
        EXPECT_NEAR(record.value(KV_normalAcc), normal, 1e-3 * normal);
        EXPECT_NEAR(record.value(KV_tangentialAcc), tangential, 2e-4 * normal);
        if (HasFailure()) break;
    }
}

TEST(WallClock, GivesTheSystemTimeAndAcceptsNullRecords) {
    SymbolManager::WallTime t;
    SymbolManager::WallZone z;
    const long before = static_cast<long>(std::time(nullptr));
    EXPECT_EQ(SymbolManager::wallClock(&t, &z), 0);
    EXPECT_GE(t.seconds, before);
    EXPECT_LE(t.seconds, before + 1);
    EXPECT_GE(t.microseconds, 0);
    EXPECT_LT(t.microseconds, 1000000);
    EXPECT_EQ(SymbolManager::wallClock(nullptr, nullptr), 0);
}

}  // namespace
