// symbols/SymbolManagerContour.cpp
//
// The contour tool of the shape-picking mode and the contour operations the shape commands use.

#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/PrincipleElement.h"
#include "symbols/SymbolManagerListener.h"


void SymbolManager::shapePick(double, double, PrincipleElement*) {}
SimpleBar* SymbolManager::createDirectedBarAtClick(double, double, int, PrincipleElement*) { return nullptr; }
bool SymbolManager::addContourSegment(SymbolPoint*) { return false; }
bool SymbolManager::addContourCorner(SymbolPoint*, double, double, bool) { return false; }
SimpleShape* SymbolManager::openSimpleShape() const { return nullptr; }
