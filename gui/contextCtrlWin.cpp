// gui/contextCtrlWin.cpp
#include "gui/contextCtrlWin.h"

#include <cstdio>

using namespace FX;

// A tree list of switches whose right click opens a popup menu, and whose menu commands hide the
// window or save and reload the switches through the context it is attached to. A save or reload
// ends with a call for the context to refresh its switch window. The context and the window refer
// to each other, so the destructor and removeAllItems each clear one side of that link.
static_assert(static_cast<int>(contextCtrlWin::ID_HIDE) >= static_cast<int>(FXComplexTreeList::ID_LAST),
              "the popup's ids follow the tree list's own");

FXDEFMAP(contextCtrlWin) contextCtrlWinMap[] = {
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, 0, contextCtrlWin::onRightButtonPress),
    FXMAPFUNCS(SEL_COMMAND, contextCtrlWin::ID_HIDE, contextCtrlWin::ID_RELOAD_OTHER,
               contextCtrlWin::onCommand),
};
FXIMPLEMENT(contextCtrlWin, FXComplexTreeList, contextCtrlWinMap, ARRAYNUMBER(contextCtrlWinMap))

contextCtrlWin::contextCtrlWin() = default;

// Clears the context's pointer only while it still names this window, so a context that already
// has another window keeps it.
contextCtrlWin::~contextCtrlWin() {
    if (context_ && context_->getSwitchWindow() == this) context_->setSwitchWindow(nullptr);
}

void contextCtrlWin::refreshItems() {
    forEachComplexItem([](FXComplexTreeItem* item) { item->refresh(); });
}

void contextCtrlWin::setReloadCaption(const char* text) {
    if (reloadCommand_ && text) reloadCommand_->setText(text);
}
void contextCtrlWin::setSaveCaption(const char* text) {
    if (saveCommand_ && text) saveCommand_->setText(text);
}

void contextCtrlWin::hideWithParent() {
    if (getParent()) getParent()->hide();
    hide();
}

void contextCtrlWin::removeAllItems() {
    clearItems();
    // The context calls this only while it lets go of the window.
    context_ = nullptr;
}

// file changes only when true comes back, so a cancelled dialog leaves the caller's string as it
// was.
bool contextCtrlWin::askSwitchFile(const FXString& title, FXString& file) {
    FXFileDialog dialog(this, title, DECOR_ALL, 0, 0, 500, 300);
    dialog.setPatternList("*.def");
    if (!dialog.execute(PLACEMENT_CURSOR)) return false;
    file = dialog.getFilename();
    return true;
}

// The two standard commands pass a null file name, the two others the name chosen in the dialog;
// without a context nothing is saved or loaded.
long contextCtrlWin::onCommand(FXObject*, FXSelector sel, void*) {
    std::printf("Popup\n");
    FXString file;
    switch (FXSELID(sel)) {
    case ID_HIDE:
        hideWithParent();
        break;
    case ID_SAVE_STD:
        std::printf("save std\n");
        if (context_) {
            context_->saveSwitches(nullptr, "");
            context_->refreshSwitchWindow();
        }
        break;
    case ID_SAVE_OTHER:
        std::printf("save oth\n");
        if (context_ && askSwitchFile("  Save Context to File ", file)) {
            std::printf(" saveAs : selected file is %s\n", file.text());
            context_->saveSwitches(file.text(), "");
            context_->refreshSwitchWindow();
        }
        break;
    case ID_RELOAD_STD:
        std::printf("open std\n");
        if (context_) {
            context_->loadSwitches(nullptr);
            context_->refreshSwitchWindow();
        }
        break;
    case ID_RELOAD_OTHER:
        std::printf("open oth\n");
        if (context_ && askSwitchFile("  Load Context from File ", file)) {
            std::printf(" reload : selected file is %s\n", file.text());
            context_->loadSwitches(file.text());
            context_->refreshSwitchWindow();
        }
        break;
    default:
        // Zero tells FOX that the message was not handled.
        return 0;
    }
    std::fflush(stdout);
    return 1;
}

long contextCtrlWin::onRightButtonPress(FXObject*, FXSelector, void* data) {
    if (popup_) {
        const auto* event = static_cast<const FXEvent*>(data);
        FXint x = 0, y = 0;
        // The click is relative to this window, but a popup is placed within its parent: a click
        // at (10, 20) in a window at (300, 200) opens it at (310, 220).
        translateCoordinatesTo(x, y, popup_->getParent(), event->win_x, event->win_y);
        popup_->popup(nullptr, x, y);
    }
    return 1;
}
