// gui/ViewCommands.cpp
#include "gui/ViewCommands.h"

#include "drawing/DrawAssistant.h"
#include "symbols/SymbolManager.h"

void viewAll(SymbolManager& document) {
    document.zoomToFit();
    // Fitting only moves the world window; the drawing is painted anew in it.
    document.redraw();
}

void resetView(SymbolManager& document) {
    DrawAssistant* canvas = document.drawAssistant();
    if (!canvas) return;
    canvas->setWorldWindow(-1, 1, -1, 1, 1);
    document.redraw();
}

void toggleRaster(SymbolManager& document) {
    DrawAssistant* canvas = document.drawAssistant();
    if (!canvas) return;
    canvas->setSnapToRaster(!canvas->isSnapToRaster());
    canvas->setRasterVisible(!canvas->isRasterVisible());
}
