// symbols/SymbolManagerPointer.cpp
//
// Pointer interaction of a drawing: modes and creation types, picking, the selection rectangle,
// panning, the wheel, and the dispatch of a release to the creation step of the current type.

#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/PrincipleElement.h"
#include "symbols/SymbolManagerListener.h"


bool SymbolManager::suppressPickOnRelease = false;

void SymbolManager::setMode(int mode) {
    interactionMode_ = mode;
    for (SymbolManagerListener* l : listeners_) l->modeChanged(interactionMode_);
}

void SymbolManager::setCreationType(int type) {
    creationType_ = type;
    for (SymbolManagerListener* l : listeners_) l->creationTypeChanged(creationType_);
}

void SymbolManager::setModifierState(int state) { modifierState_ = state; }
void SymbolManager::computeEffectiveType() { effectiveType_ = creationType_; }
int SymbolManager::handleDown(double, double, int button) { lastButton_ = button; return 0; }
int SymbolManager::handleUp(double, double, int button) { lastButton_ = button; return 0; }
int SymbolManager::handleMove(double, double, int button) { lastButton_ = button; return 0; }
int SymbolManager::handleWheel(double, double, int) { return 0; }
void SymbolManager::pickAt(double, double, int) {}
bool SymbolManager::takePickedPoint(double&, double&) { return false; }
bool SymbolManager::takePickedPointKeepMark(double&, double&) { return false; }
void SymbolManager::creationDispatch(double, double) {}
void SymbolManager::createChainStep(double, double) {}
