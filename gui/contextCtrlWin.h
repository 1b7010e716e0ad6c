// gui/contextCtrlWin.h
//
// The switch window of a constraint network's context: a complex tree list of the context's
// switches and values with a popup menu that hides the window, saves the switches to a switch
// file or reloads them. Made only through the class registry; its owner then places it and
// gives it its popup menu, its reload and save commands and its context.
#pragma once

#include "gui/FXComplexTreeList.h"
#include "network/cnContext.h"

#include <fx.h>

class contextCtrlWin : public FXComplexTreeList, public cnSwitchWindow {
    FXDECLARE(contextCtrlWin)
public:
    enum {
        ID_HIDE = 60,
        ID_SAVE_STD,
        ID_SAVE_OTHER,
        ID_RELOAD_STD,
        ID_RELOAD_OTHER,
    };

    contextCtrlWin();
    ~contextCtrlWin() override;

    void setPopup(FX::FXPopup* popup) { popup_ = popup; }
    FX::FXPopup* popup() const { return popup_; }
    void setContext(cnContext* context) { context_ = context; }
    cnContext* context() const { return context_; }
    void setReloadCommand(FX::FXMenuCommand* command) { reloadCommand_ = command; }
    void setSaveCommand(FX::FXMenuCommand* command) { saveCommand_ = command; }
    FX::FXMenuCommand* reloadCommand() const { return reloadCommand_; }
    FX::FXMenuCommand* saveCommand() const { return saveCommand_; }

    // cnSwitchWindow
    void refreshItems() override;
    void setReloadCaption(const char* text) override;
    void setSaveCaption(const char* text) override;
    void hideWithParent() override;
    void removeAllItems() override;

    long onCommand(FX::FXObject*, FX::FXSelector, void*);
    long onRightButtonPress(FX::FXObject*, FX::FXSelector, void*);

    FX::FXString firstText;
    FX::FXString secondText;

protected:
    // A modal file dialog at the pointer; false when cancelled.
    virtual bool askSwitchFile(const FX::FXString& title, FX::FXString& file);

private:
    FX::FXPopup* popup_ = nullptr;
    cnContext* context_ = nullptr;
    FX::FXMenuCommand* reloadCommand_ = nullptr;
    FX::FXMenuCommand* saveCommand_ = nullptr;
};
