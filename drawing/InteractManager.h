// drawing/InteractManager.h
//
// InteractManager: the listener of a drawing canvas. The DrawAssistant hands it pointer events
// in world units and asks it to redraw; the symbol manager, the commander and Kinematics
// implement it. The drawing layer never owns its listener.
//
// Call contract (the drawing layer keeps it): a press arrives as handleMove then
// handleDown at the same position and button, a release as handleDrag then handleUp; no event
// outside the world window is passed on; positions are snapped when snapping is on, except for
// the wheel.
#pragma once

class InteractManager {
public:
    virtual ~InteractManager() = default;

    // Repaint everything the listener shows, through the canvas that called.
    virtual void redraw() {}
    // A button pressed at (x, y) (world units); button 1 left, 3 right. The result is not used.
    virtual int handleDown(double x, double y, int button) { (void)x; (void)y; (void)button; return 0; }
    // A button released at (x, y).
    virtual int handleUp(double x, double y, int button) { (void)x; (void)y; (void)button; return 0; }
    // The pointer moved with no button held, or the position of a press.
    virtual int handleMove(double x, double y, int button) { (void)x; (void)y; (void)button; return 0; }
    // The pointer moved with a button held, or the position of a release.
    virtual int handleDrag(double x, double y, int button) { (void)x; (void)y; (void)button; return 0; }
    // The wheel turned at (x, y) (never snapped); the sign of delta is the direction.
    virtual int handleWheel(double x, double y, int delta) { (void)x; (void)y; (void)delta; return 0; }
};
