// symbols/SymbolManagerKinematics.cpp
//
// The document's recording pass: every free point records one sample of its motion, the
// time-base point first, since its sample sets the time steps that all the others use. The pass
// runs on every accepted drag move, so it walks the document's points, not every element.
#include "symbols/SymbolManager.h"

#include "elements/Kinematics.h"
#include "elements/KinematicsObserver.h"
#include "elements/SymbolPoint.h"
#include "network/cnContext.h"

#include <vector>

void SymbolManager::recordKinematics(double value) {
    Kinematics::setTimeBasePoint(nullptr);
    const std::vector<SymbolPoint*>& points = registeredPoints();
    SymbolPoint* timeBase = nullptr;
    for (SymbolPoint* p : points) {
        if (p->isFixed() == 0 && p->isReferencePoint()) {
            timeBase = p;
            break;
        }
    }

    // Whether points store samples is one switch of the solver's context, which every point of
    // the document reads: while it is off no point records, and none is asked.
    const cnContext* context = solverContext();
    const bool recording = context && context->DBG_B_2D_STORE_KIN_PTS != 0;
    if (timeBase) {
        Kinematics::setTimeBasePoint(static_cast<CAgetPointData*>(timeBase));
        if (recording) timeBase->recordKinematicsSample(value);
    } else {
        Kinematics::setFixedTimeSteps();
    }
    if (recording)
        for (SymbolPoint* p : points)
            if (p != timeBase && p->isFixed() == 0) p->recordKinematicsSample(value);

    if (kinematicsObserver()) kinematicsObserver()->kinematicsRecorded();
}

const std::vector<SymbolPoint*>& SymbolManager::registeredPoints() {
    if (!pointsStale_) return points_;
    points_.clear();
    for (const PrElList::Node* node = elements().head(); node; node = node->next)
        if (node->element->pointKind() != PrincipleElement::PointKind::none)
            points_.push_back(static_cast<SymbolPoint*>(node->element));
    pointsStale_ = false;
    return points_;
}

void SymbolManager::clearKinematics() {
    setStopAnim(1);
    for (const PrElList::Node* node = elements().head(); node; node = node->next)
        if (auto* p = dynamic_cast<SymbolPoint*>(node->element); p && p->hasKinematics())
            p->kinematics()->clear();
}
