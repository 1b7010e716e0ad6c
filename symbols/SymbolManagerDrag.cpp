// symbols/SymbolManagerDrag.cpp
//
// Dragging points, lines, segments, circles and arcs through the solver's change protocol, and
// the position protocol files.

#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/PrincipleElement.h"
#include "symbols/SymbolManagerListener.h"


int SymbolManager::handleDrag(double, double, int button) { lastButton_ = button; return 0; }
void SymbolManager::writePositionProtocol(double, double, const char*) {}
bool SymbolManager::endDrag() { return false; }
