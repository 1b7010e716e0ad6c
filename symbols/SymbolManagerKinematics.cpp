// symbols/SymbolManagerKinematics.cpp
//
// The document's recording pass: every free point records one sample of its motion, the
// time-base point first, since its sample sets the time steps that all the others use.
#include "symbols/SymbolManager.h"

#include "elements/Kinematics.h"
#include "elements/KinematicsObserver.h"
#include "elements/SymbolPoint.h"

#include <vector>

void SymbolManager::recordKinematics(double value) {
    Kinematics::setTimeBasePoint(nullptr);
    SymbolPoint* timeBase = nullptr;
    std::vector<SymbolPoint*> others;
    for (const PrElList::Node* node = elements().head(); node; node = node->next) {
        auto* p = dynamic_cast<SymbolPoint*>(node->element);
        if (!p || p->isFixed() != 0) continue;
        if (!timeBase && p->isReferencePoint())
            timeBase = p;
        else
            others.push_back(p);
    }

    if (timeBase) {
        Kinematics::setTimeBasePoint(static_cast<CAgetPointData*>(timeBase));
        timeBase->recordKinematicsSample(value);
    } else {
        Kinematics::setFixedTimeSteps();
    }
    for (SymbolPoint* p : others) p->recordKinematicsSample(value);

    if (kinematicsObserver()) kinematicsObserver()->kinematicsRecorded();
}

void SymbolManager::clearKinematics() {
    setStopAnim(1);
    for (const PrElList::Node* node = elements().head(); node; node = node->next)
        if (auto* p = dynamic_cast<SymbolPoint*>(node->element); p && p->hasKinematics())
            p->kinematics()->clear();
}
