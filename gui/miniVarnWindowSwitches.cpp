// gui/miniVarnWindowSwitches.cpp
//
// The View menu's solver properties: the switch window of the document's solver context.
#include "gui/miniVarnWindow.h"

#include "gui/FXComplexTreeList.h"
#include "gui/FXTextFieldWithData.h"
#include "gui/VarnTranslator.h"
#include "gui/contextCtrlWin.h"
#include "network/cnContext.h"
#include "symbols/SymbolManager.h"

#include <cstdio>

using namespace FX;

namespace {

// The switch window's frame: closing it by the window manager only hides it, since the main
// window keeps it for the next toggle.
class SolverPropertiesShell : public FXMainWindow {
    FXDECLARE(SolverPropertiesShell)
public:
    SolverPropertiesShell(FXApp* app, const FXString& title)
        : FXMainWindow(app, title, nullptr, nullptr, DECOR_ALL, 0, 0, 380, 460) {}
    long onClose(FXObject*, FXSelector, void*) {
        hide();
        return 1;
    }
protected:
    SolverPropertiesShell() = default;
};

FXDEFMAP(SolverPropertiesShell) SolverPropertiesShellMap[] = {
    FXMAPFUNC(SEL_CLOSE, 0, SolverPropertiesShell::onClose),
};
FXIMPLEMENT(SolverPropertiesShell, FXMainWindow, SolverPropertiesShellMap,
            ARRAYNUMBER(SolverPropertiesShellMap))

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One check item per switch and a value row per tuning value of the context.
void fillSwitchList(contextCtrlWin* list, cnContext* context) {
    list->removeAllItems();
    FXTreeItem* switches = list->appendItem(nullptr, list->tr("Switches"));
    for (const cnSwitchEntry& entry : context->getSwitches())
        list->appendItem(switches, new FXLBoxCkbInt01(list, entry.value, -1, entry.name));
    FXTreeItem* values = list->appendItem(nullptr, list->tr("Values"));
    const struct { const char* name; double* value; } kValues[] = {
        {"ineqRampUpper", &context->ineqRampUpper},
        {"ineqRampLower", &context->ineqRampLower},
        {"guessScale", &context->guessScale},
    };
    for (const auto& v : kValues) {
        auto* row = new FXLBoxTFWithData(list, v.name, "");
        row->field()->bind(v.value);
        list->appendItem(values, row);
    }
    list->expandTree(switches);
    list->expandTree(values);
    list->markColumnsDirty();
    list->setContext(context);
    context->setSwitchWindow(list);
    const std::string file = baseName(context->getSwitchFileName());
    list->setSaveCaption(("save " + file).c_str());
    list->setReloadCaption(("reload " + file).c_str());
    list->recalc();
}

}  // namespace

void miniVarnWindow::toggleSolverProperties() {
    if (switchShell_ && switchShell_->shown()) {
        switchShell_->hide();
        return;
    }
    cnContext* context = document() ? document()->solverContext() : nullptr;
    if (!context) {
        setStatusText("no solver context: nothing to show");
        return;
    }
    auto* list = static_cast<contextCtrlWin*>(switchList_);
    if (!switchShell_) {
        switchShell_ = new SolverPropertiesShell(getApp(), tr("Solver properties"));
        // The class's own registry entry: naming it also links the class into the program,
        // where a lookup by name would find nothing in a static library nobody else refers to.
        FXObject* made = FXMETACLASS(contextCtrlWin)->makeInstance();
        list = static_cast<contextCtrlWin*>(made);
        list->reparent(switchShell_);
        switchList_ = list;
        switchPopup_ = new FXMenuPane(switchShell_);
        new FXMenuCommand(switchPopup_, tr("Hide"), nullptr, list, contextCtrlWin::ID_HIDE);
        list->setSaveCommand(
            new FXMenuCommand(switchPopup_, "save", nullptr, list, contextCtrlWin::ID_SAVE_STD));
        new FXMenuCommand(switchPopup_, tr("Save as..."), nullptr, list, contextCtrlWin::ID_SAVE_OTHER);
        list->setReloadCommand(
            new FXMenuCommand(switchPopup_, "reload", nullptr, list, contextCtrlWin::ID_RELOAD_STD));
        new FXMenuCommand(switchPopup_, tr("Reload from..."), nullptr, list,
                          contextCtrlWin::ID_RELOAD_OTHER);
        list->setPopup(switchPopup_);
        switchShell_->create();
        // A menu pane belongs to the root window, not to the frame: creating the frame leaves
        // it without a window of its own, and it would never appear.
        switchPopup_->create();
    }
    // A new solver, or one that let go of the window, gets its items built afresh.
    if (context->getSwitchWindow() != list) fillSwitchList(list, context);
    list->show();
    switchShell_->show(PLACEMENT_SCREEN);
    list->recalc();
}
