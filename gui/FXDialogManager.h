// gui/FXDialogManager.h
//
// FXDialogManager: the property-dialog service of the desktop program. It opens a dialog per
// request, keeps the dialogs by element, refreshes the open ones after every redraw and deletes
// those the user closed. When an element is deleted its dialogs are deleted with it, so no
// hidden window is left pointing into the element's descriptors.
#pragma once

#include "symbols/DialogManager.h"

#include <fx.h>

#include <list>
#include <map>
#include <vector>

class FXDMDialogBox;

class FXDialogManager : public DialogManager {
public:
    explicit FXDialogManager(FX::FXApp* application);   // no dialogs yet
    // Forgets the map only: dialogs still open stay with the toolkit, which deletes them.
    ~FXDialogManager() override;
    FXDialogManager(const FXDialogManager&) = delete;
    FXDialogManager& operator=(const FXDialogManager&) = delete;

    // A new dialog "<name> (Properties)" for the element's descriptors at screen (x, y), kept
    // with the element's other dialogs. A null element does nothing.
    void showProperties(PrincipleElement* element, propChangeNotificationHandler* handler,
                        int screenX, int screenY) override;
    // Deletes the closed dialogs ("unused DBox") and refreshes the open ones, in key order.
    // Keys whose dialogs are all gone stay with an empty list.
    void freeUnused() override;
    // Hides and deletes every dialog of the element and forgets it; an unknown element: nothing.
    void closeKey(PrincipleElement* element) override;

    // The dialogs kept for the element, in the order they were opened.
    std::vector<FXDMDialogBox*> dialogsOf(PrincipleElement* element) const;

private:
    FX::FXApp* application_;
    // The dialogs by element; all dialogs of one element share its key.
    std::map<PrincipleElement*, std::list<FXDMDialogBox*>> dialogs_;
};
