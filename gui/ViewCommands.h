// gui/ViewCommands.h
//
// The view commands that the View menu and the canvas's context menu share.
#pragma once

class SymbolManager;

// The view fitted to the drawing.
void viewAll(SymbolManager& document);
// The world window -1..1 in both axes, the previous one kept in the view history. Nothing
// without a drawing layer.
void resetView(SymbolManager& document);
// Snapping to the raster and the raster display each switched to the opposite of its own state.
// Nothing without a drawing layer.
void toggleRaster(SymbolManager& document);
