// gui/FXPopUpManager.h
//
// FXPopUpManager: the context menu of the canvas in mark-and-move mode. An element gets its own
// menu (the bar items only for a SimpleBar), the empty canvas gets the view menu. The menu runs
// modally and its commands act while it is open; only "Properties" and "Animate" are left as
// requests that the drawing reads after showPopup has returned.
#pragma once

#include "symbols/PopUpManager.h"

#include <fx.h>

class SymbolManager;
class PrincipleElement;

class FXPopUpManager : public FX::FXObject, public PopUpManager {
    FXDECLARE(FXPopUpManager)
public:
    // The command ids the menu items send; the gaps are ids no item uses.
    enum {
        ID_FIXED = 0,
        ID_FIXED_DIRECTION = 1,
        ID_FIXED_LENGTH = 2,
        ID_SHOW_DIMENSIONS = 3,
        ID_SHOW_SUB_ELEMENTS = 4,
        ID_PROPERTIES = 6,
        ID_DELETE = 7,
        ID_RASTER = 8,
        ID_ANIMATE = 9,
        ID_VIEW_ALL = 11,
        ID_RESET_VIEW = 12,
        ID_MARK_ALL = 13,
        ID_UNMARK_ALL = 14,
        ID_ALIGN_HORIZONTALLY = 16,
        ID_ALIGN_VERTICALLY = 17,
        ID_HIDE = 18,
    };

    // The menu pane is owned by `owner`; the document is not owned and may be null (then only
    // the element commands that need no document act).
    FXPopUpManager(FX::FXApp* application, FX::FXWindow* owner, SymbolManager* document);

    // Builds the element's menu (null: the canvas menu), pops it up at the screen position and
    // returns when it has closed; both requests are cleared first.
    void showPopup(PrincipleElement* element, int screenX, int screenY) override;
    bool propertiesRequested() const override { return propertiesRequested_; }
    bool animateRequested() const override { return animateRequested_; }

    // The menu's commands; an element command without a current element does nothing.
    long onCommand(FX::FXObject* sender, FX::FXSelector sel, void* data);

    // The element the running menu belongs to; null outside showPopup.
    PrincipleElement* currentElement() const { return current_; }

protected:
    FXPopUpManager() = default;   // for the class registry

private:
    void addElementItems(FX::FXMenuPane* pane);
    void addCanvasItems(FX::FXMenuPane* pane);
    void elementCommand(FX::FXSelector id);
    void barCommand(FX::FXSelector id);
    void documentCommand(FX::FXSelector id);

    FX::FXApp* application_ = nullptr;
    FX::FXWindow* owner_ = nullptr;
    SymbolManager* document_ = nullptr;
    PrincipleElement* current_ = nullptr;
    bool propertiesRequested_ = false;
    bool animateRequested_ = false;
};
