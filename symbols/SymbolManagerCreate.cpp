// symbols/SymbolManagerCreate.cpp
//
// Interactive creation of points, lines, circles, wheels, arcs and the constraints between
// marked elements, with the preview that follows the pointer while a step is open.

#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/PrincipleElement.h"
#include "symbols/SymbolManagerListener.h"


SymbolPoint* SymbolManager::createPointAtClick(double, double, int, PrincipleElement*) { return nullptr; }
SymbolLine* SymbolManager::createLineAtClick(double, double, int, PrincipleElement*) { return nullptr; }
SymbolCircle* SymbolManager::createCircleAtClick(double, double, int, PrincipleElement*) { return nullptr; }
Wheel* SymbolManager::createWheelAtClick(double, double, int, PrincipleElement*) { return nullptr; }
void SymbolManager::createArcAtClick(double, double, int, PrincipleElement*, SymbolArc*& arc, SimpleBar*& bar) { arc = nullptr; bar = nullptr; }
void SymbolManager::createSweepArcAtClick(double, double, double, int, PrincipleElement*, SymbolArc*& arc, SimpleBar*& bar) { arc = nullptr; bar = nullptr; }
SymbolCnsVtoV* SymbolManager::createVtoVFromSelection(PrincipleElement*) { return nullptr; }
SymbolCnsVslV* SymbolManager::createVslVFromSelection(PrincipleElement*) { return nullptr; }
SymbolCnsVeqV* SymbolManager::createVeqVFromSelection(PrincipleElement*) { return nullptr; }
SymbolCnsLtoL* SymbolManager::createLtoLFromSelection(PrincipleElement*) { return nullptr; }
SymbolCnsLagL* SymbolManager::createLagLFromSelection(PrincipleElement*) { return nullptr; }
SymbolCnsLeqL* SymbolManager::createLeqLFromSelection(PrincipleElement*) { return nullptr; }
SymbolCnsVonL* SymbolManager::createVonLFromSelection(PrincipleElement*) { return nullptr; }
SymbolCnsVonC* SymbolManager::createVonCFromSelection(PrincipleElement*) { return nullptr; }
SymbolCnsLtgC* SymbolManager::createLtgCFromSelection(PrincipleElement*) { return nullptr; }
SymbolCnsCtgC* SymbolManager::createCtgCFromSelection(PrincipleElement*) { return nullptr; }
void SymbolManager::drawRubberBand() {}
void SymbolManager::moveRubberBand(double, double) {}
void SymbolManager::openCreationStep(double, double) {}
