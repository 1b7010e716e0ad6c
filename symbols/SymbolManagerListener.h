// symbols/SymbolManagerListener.h
//
// SymbolManagerListener: the observer of one drawing. Listeners are told in registration order;
// every notification does nothing by default so a listener overrides only what it watches.
#pragma once

class PrincipleElement;
class SymbolPoint;

class SymbolManagerListener {
public:
    virtual ~SymbolManagerListener() = default;

    virtual void pointChosenFirst(SymbolPoint*) {}       // interaction mode 12 picked a point
    virtual void pointChosenSecond(SymbolPoint*) {}      // mode 13
    virtual void pointRemoved(SymbolPoint*) {}           // a point is about to be deleted
    virtual void pointChosenThird(SymbolPoint*) {}       // mode 11
    virtual void creationTypeChanged(int) {}             // an elementTypeCode
    virtual void modeChanged(int) {}                     // an interaction mode
    virtual void planFileWritten(const char*) {}         // a force-plan output file is ready
    virtual void pointDragged(SymbolPoint*, double) {}   // point and its x, while adding
    virtual void releasedWhileAdding() {}
    // The element was destroyed: the pointer is an identity only, never dereference it.
    virtual void elementDeleted(PrincipleElement*) {}
    virtual void redrawStarted() {}
    virtual void elementDrawn(PrincipleElement*) {}
    virtual void sceneDrawn() {}
    virtual void sceneShown() {}
    // The text of the status line after a pick: "Selected: " and the marked names, or empty.
    virtual void statusText(const char*) {}
};
