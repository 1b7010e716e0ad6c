// tests/symbols/AnimationRecordTest.cpp
//
// Key frames of recorded line animations in the exchange model: what one frame holds for each
// kind of element, how runs are numbered and placed on the time line, and that nothing is
// recorded while recording is off.
#include "elements/PtInLocPolar.h"
#include "elements/RigidJoint.h"
#include "elements/SimpleBar.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/Wheel.h"
#include "model/Mechanism.h"
#include "model/extras/Animations.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using VARNSDK::RefList;
using VARNSDK::TrackedRef;
using namespace VARNSDK::ANIMATIONS;

using PositionRecord = std::tuple<std::string, float, float>;
using ScalarRecord = std::pair<std::string, float>;

std::vector<TrackedRef<Animation>> animationsOf(const SymbolManager& doc) {
    std::vector<TrackedRef<Animation>> out;
    if (!doc.exchangeModel()->hasAnimationManager()) return out;
    RefList<Animation> list;
    doc.exchangeModel()->getAnimationManager()->getAnimations(list);
    for (const TrackedRef<Animation>& a : list) out.emplace_back(a);
    return out;
}

PositionRecord at(const std::string& id, const PrincipleElement* e) {
    return {id, static_cast<float>(e->x()), static_cast<float>(e->y())};
}

ScalarRecord valueOf(const SymbolParam* p) { return {p->name(), static_cast<float>(p->getValue())}; }

ScalarRecord offsetOf(const SymbolLine* line) {
    return {std::string(line->name()) + ".offs", static_cast<float>(line->getDistance())};
}

class AnimationRecordTest : public ::testing::Test {
protected:
    SymbolManager doc;

    // One run of `steps` steps, as a line animation records them.
    void run(int steps) {
        doc.beginAnimationRecord();
        for (int i = 0; i < steps; ++i) doc.recordAnimationFrame();
    }
};

TEST_F(AnimationRecordTest, NothingIsRecordedWhileRecordingIsOff) {
    doc.createSwivelJoint(1, 2, 0, "J", nullptr);
    run(3);
    EXPECT_FALSE(doc.exchangeModel()->hasAnimationManager());
}

// Free joints, free segments with their polar points and every wheel are recorded, in element
// order; fixed joints and fixed segments are not.
TEST_F(AnimationRecordTest, FrameHoldsTheDrawingsPlacesAndDirections) {
    SwivelJoint* j = doc.createSwivelJoint(1.1, 2.2, 0, "J", nullptr);
    doc.createSwivelJoint(0.3, 0.7, 1, "F", nullptr);
    SimpleBar* guide = doc.createBar(5, 0.5, 9, 1.5, 1, "guide", nullptr);
    SlidingJoint* s = doc.createSlidingJoint(6.3, 0, 0, guide, 0, 0, "S", nullptr);
    RigidJoint* r = doc.createRigidJoint(2.5, 1.5, 0, "R", nullptr);
    SimpleBar* bar = doc.createBar(1.1, 2.2, 3.3, 4.7, 0, "bar", nullptr);
    PtInLocPolar* bp = doc.createPtInLocPolar(bar->firstPoint(), bar->axis()->directionParam(), 0.9,
                                              0.3, "bp", nullptr);
    Wheel* w = doc.createWheel(7.7, 8.8, 1.3, 0.6, 1, "W", nullptr);
    PtInLocPolar* wp = doc.createPtInLocPolar(w->rim()->center(), w->referenceDirection(), 1.3, 0.2,
                                              "wp", nullptr);
    ASSERT_TRUE(j && guide && s && r && bar && bp && w && wp);
    ASSERT_TRUE(s->line() && r->line());

    doc.setAnimationRecording(true);
    run(1);

    auto animations = animationsOf(doc);
    ASSERT_EQ(animations.size(), 1u);
    TrackedRef<Frame> frame = animations[0]->frameByNumber(animations[0]->getLastFrameNumber());
    ASSERT_TRUE(frame);
    RefList<Position> positions;
    frame->getPositions(positions);
    std::vector<PositionRecord> gotPositions;
    for (const auto& p : positions) gotPositions.emplace_back(p->getPointRef(), p->getX(), p->getY());
    RefList<Scalar> scalars;
    frame->getScalars(scalars);
    std::vector<ScalarRecord> gotScalars;
    for (const auto& v : scalars) gotScalars.emplace_back(v->getParamRef(), v->getValue());

    const auto* sLine = static_cast<const SymbolLine*>(s->line());
    const auto* rLine = static_cast<const SymbolLine*>(r->line());
    const std::vector<PositionRecord> positionsWanted{
        at("J.pt", j), at("S.pt", s), at("R.pt", r), at("bar.pt1", bar->firstPoint()),
        at("bar.pt2", bar->secondPoint()), at("bp", bp), at("W.pt1", w), at("wp", wp)};
    const std::vector<ScalarRecord> scalarsWanted{
        valueOf(sLine->directionParam()), valueOf(rLine->directionParam()),
        {"bar.axis.dir", static_cast<float>(bar->axis()->directionParam()->getValue())},
        offsetOf(bar->axis()),
        valueOf(w->referenceLine()->directionParam()), offsetOf(w->referenceLine())};
    EXPECT_EQ(gotPositions, positionsWanted);
    EXPECT_EQ(gotScalars, scalarsWanted);
}

// The animation dialog sets the duration before each run; the second run begins where the
// first one of the previous duration ended.
TEST_F(AnimationRecordTest, RunsFollowEachOtherOnTheTimeLine) {
    doc.createSwivelJoint(1, 2, 0, "J", nullptr);
    doc.setAnimationRecording(true);
    doc.setAnimationDuration(2.5);
    run(2);
    doc.setAnimationDuration(2.5);
    run(3);

    auto animations = animationsOf(doc);
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_EQ(animations[0]->getId(), "anim1");
    EXPECT_EQ(animations[0]->getBegin(), 0.0f);
    EXPECT_EQ(animations[0]->getDuration(), 2.5f);
    EXPECT_EQ(animations[1]->getId(), "anim2");
    EXPECT_EQ(animations[1]->getBegin(), 2.5f);
    EXPECT_EQ(animations[1]->getDuration(), 2.5f);
    EXPECT_EQ(doc.animationNumber(), 2u);
}

// Frames are numbered in the order of the steps from frame 0, the frame a save can offer as
// the mechanism's static state.
TEST_F(AnimationRecordTest, TenStepsGiveTenFramesOfOneAnimation) {
    doc.createSwivelJoint(1, 2, 0, "J", nullptr);
    doc.setAnimationRecording(true);
    run(10);

    auto animations = animationsOf(doc);
    ASSERT_EQ(animations.size(), 1u);
    int count = 0;
    animations[0]->forEachChild([&count](const VARNSDK::TrackedRefBase&) {
        ++count;
        return false;   // on to the next frame
    });
    EXPECT_EQ(count, 10);
    for (int n = 0; n < 10; ++n) EXPECT_TRUE(animations[0]->frameByNumber(n)) << "frame " << n;
    EXPECT_EQ(animations[0]->getLastFrameNumber(), 9);
}

// A new drawing takes the recorded animations with its exchange model; the numbering goes on.
TEST_F(AnimationRecordTest, NewDrawingDropsTheRecordsButKeepsTheNumber) {
    doc.setAnimationRecording(true);
    run(1);
    doc.newModel();
    EXPECT_FALSE(doc.exchangeModel()->hasAnimationManager());
    run(1);
    auto animations = animationsOf(doc);
    ASSERT_EQ(animations.size(), 1u);
    EXPECT_EQ(animations[0]->getId(), "anim2");
}

}  // namespace
