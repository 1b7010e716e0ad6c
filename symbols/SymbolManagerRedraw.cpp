// symbols/SymbolManagerRedraw.cpp
//
// The redraw in its fixed order, fitting the view to the drawing, and the image exports.

#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/PrincipleElement.h"
#include "elements/SymbolPoint.h"
#include "symbols/SymbolManagerListener.h"


namespace {
// Only one redraw runs at a time in the process: an element drawn during a redraw may ask for
// another (a parameter whose value changed), which must not start over inside the first.
bool redrawActive = false;
}  // namespace

void SymbolManager::redraw() {
    if (!drawAssistant_ || redrawActive) return;
    redrawActive = true;
    for (SymbolManagerListener* l : listeners_) l->redrawStarted();
    drawAssistant_->startDrawingScene();
    drawAssistant_->clear(DA_anyColor);
    for (PrElList::Node* n = elements_.head(); n; n = n->next) {
        PrincipleElement* e = n->element;
        if (e->isHidden()) continue;
        e->draw();
        if (dynamic_cast<SymbolPoint*>(e)) e->recordTrace();
        for (SymbolManagerListener* l : listeners_) l->elementDrawn(e);
    }
    for (SymbolManagerListener* l : listeners_) l->sceneDrawn();
    drawAssistant_->stopDrawingScene();
    for (SymbolManagerListener* l : listeners_) l->sceneShown();
    redrawActive = false;
}

void SymbolManager::zoomToFit() {}
int SymbolManager::exportImage(int, const char*) { return 0; }
