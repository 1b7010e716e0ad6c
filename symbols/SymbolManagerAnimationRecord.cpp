// symbols/SymbolManagerAnimationRecord.cpp
//
// One key frame of a recorded line animation: the places of the joints, of the bars' ends and
// of the points held on bars and wheels, and the direction and offset of the bars' and wheels'
// reference lines, stored in the exchange model as 32-bit floats.
#include "symbols/SymbolManager.h"

#include "elements/RigidJoint.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "model/Mechanism.h"
#include "model/extras/Animations.h"

#include <string>
#include <vector>

namespace {

using VARNSDK::ANIMATIONS::Frame;
using VARNSDK::TrackedRef;

void addPosition(Frame& frame, const std::string& id, double x, double y) {
    frame.addPosition(id, static_cast<float>(x), static_cast<float>(y));
}

void addPointPosition(Frame& frame, const SymbolPoint* point) {
    if (point) addPosition(frame, point->name(), point->x(), point->y());
}

// The line's direction parameter by its own name, then the line's distance from the origin.
void addLineScalars(Frame& frame, const SymbolLine* line) {
    if (!line) return;
    if (const SymbolParam* dir = line->directionParam())
        frame.addScalar(dir->name(), static_cast<float>(dir->getValue()));
    frame.addScalar(std::string(line->name()) + ".offs", static_cast<float>(line->getDistance()));
}

void addPolarPoints(Frame& frame, const std::vector<PrincipleElement*>& dependents) {
    for (PrincipleElement* e : dependents) addPointPosition(frame, dynamic_cast<SymbolPoint*>(e));
}

// A sliding or rigid joint: its place and the direction of its line.
void addJointWithLine(Frame& frame, const SymbolPoint* joint) {
    addPosition(frame, std::string(joint->name()) + ".pt", joint->x(), joint->y());
    const auto* line = dynamic_cast<const SymbolLine*>(joint->line());
    if (line && line->directionParam())
        frame.addScalar(line->directionParam()->name(),
                        static_cast<float>(line->directionParam()->getValue()));
}

void recordElement(Frame& frame, PrincipleElement* e) {
    const bool free = e->isFixed() == 0;
    if (auto* joint = dynamic_cast<SwivelJoint*>(e)) {
        if (free) addPosition(frame, std::string(joint->name()) + ".pt", joint->x(), joint->y());
    } else if (auto* slider = dynamic_cast<SlidingJoint*>(e)) {
        if (free) addJointWithLine(frame, slider);
    } else if (auto* rigid = dynamic_cast<RigidJoint*>(e)) {
        if (free) addJointWithLine(frame, rigid);
    } else if (auto* seg = dynamic_cast<SymbolLineSeg*>(e)) {
        if (!free) return;
        addPointPosition(frame, seg->firstPoint());
        addPointPosition(frame, seg->secondPoint());
        std::vector<PrincipleElement*> polar;
        seg->polarDependents(polar);
        addPolarPoints(frame, polar);
        addLineScalars(frame, seg->axis());
    } else if (auto* wheel = dynamic_cast<Wheel*>(e)) {
        // A fixed wheel still turns about its centre, so it is recorded in any case.
        addPosition(frame, std::string(wheel->name()) + ".pt1", wheel->x(), wheel->y());
        std::vector<PrincipleElement*> polar;
        wheel->polarDependents(polar);
        addPolarPoints(frame, polar);
        addLineScalars(frame, wheel->referenceLine());
    }
}

}  // namespace

void SymbolManager::recordAnimationFrame() {
    if (!animationRecording_ || !exchangeModel_) return;
    TrackedRef<VARNSDK::ANIMATIONS::AnimationManager> manager =
        exchangeModel_->obtainAnimationManager();
    // Runs follow each other on one time line: run n begins where n - 1 runs of the previous
    // duration end. An existing animation keeps its begin and duration.
    const double begin = (static_cast<double>(animationNumber_) - 1.0) * previousAnimationDuration_;
    TrackedRef<VARNSDK::ANIMATIONS::Animation> animation =
        manager->addAnimation("anim" + std::to_string(animationNumber_),
                              static_cast<float>(animationDuration_), static_cast<float>(begin));
    TrackedRef<Frame> frame = animation->addFrame();
    for (const PrElList::Node* node = elements().head(); node; node = node->next)
        recordElement(*frame, node->element);
}
