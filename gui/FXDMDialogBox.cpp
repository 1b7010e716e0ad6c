// gui/FXDMDialogBox.cpp
//
// The property dialog and the choice of a selector by the descriptor's class.
#include "gui/FXDMDialogBox.h"

#include "elements/PropertyDescriptors.h"
#include "gui/FXDMselectors.h"

#include <cstdio>

using namespace FX;

namespace {

constexpr FXint kLayoutPadding = 4;
// How long a discarded dialog waits before it looks again whether a change still runs (ms).
constexpr FXuint kDiscardRetryMs = 50;

// Asks every widget below `window` for its value now, as the next GUI update would, so the
// dialog never shows a widget's default before its first update.
void showCurrentValues(FXWindow* window) {
    for (FXWindow* child = window->getFirst(); child; child = child->getNext()) {
        child->handle(child, FXSEL(SEL_UPDATE, 0), nullptr);
        showCurrentValues(child);
    }
}

}  // namespace

FXDEFMAP(FXDMDialogBox) FXDMDialogBoxMap[] = {
    FXMAPFUNC(SEL_UNMAP, 0, FXDMDialogBox::onUnmap),
    FXMAPFUNC(SEL_CHORE, FXDMDialogBox::ID_DISCARD, FXDMDialogBox::onDiscard),
    FXMAPFUNC(SEL_TIMEOUT, FXDMDialogBox::ID_DISCARD, FXDMDialogBox::onDiscard),
};

FXIMPLEMENT(FXDMDialogBox, FXDialogBox, FXDMDialogBoxMap, ARRAYNUMBER(FXDMDialogBoxMap))

FXDMDialogBox::FXDMDialogBox(FXApp* application, const FXString& title, const propDescrList& list,
                             propChangeNotificationHandler* handler, FXint x, FXint y)
    : FXDialogBox(application, title, DECOR_ALL, x, y, 0, 0, 0, 0, 0, 0) {
    layout_ = new FXMatrix(this, 1, MATRIX_BY_COLUMNS | LAYOUT_FILL_X | LAYOUT_FILL_Y,
                           0, 0, 0, 0, kLayoutPadding, kLayoutPadding, kLayoutPadding,
                           kLayoutPadding, 0, 0);
    buildSelectors(list, handler);
    showCurrentValues(layout_);
    if (getParent()->id()) create();
    show();
}

FXDMDialogBox::~FXDMDialogBox() {
    for (FXDMselectorBase* s : selectors_) delete s;
}

void FXDMDialogBox::buildSelectors(const propDescrList& list,
                                   propChangeNotificationHandler* handler) {
    for (const auto& item : list) {
        propDescrBase* d = item.get();
        FXDMselectorBase* selector = nullptr;
        bool reload = false;
        if (auto* e = dynamic_cast<propDescrEnumBase*>(d)) {
            selector = new FXDMenumSelector(layout_, this, e);
        } else if (auto* i = dynamic_cast<propDescrInt*>(d)) {
            selector = new FXDMintSelector(layout_, i);
        } else if (auto* r = dynamic_cast<propDescrDouble*>(d)) {
            selector = new FXDMdoubleSelector(layout_, r);
        } else if (auto* p = dynamic_cast<PropertyDescriptorCSTO_param*>(d)) {
            selector = new FXDMCSTO_paramSelector(layout_, p);
            reload = true;
        } else if (auto* q = dynamic_cast<PropertyDescriptorCSTO_point*>(d)) {
            selector = new FXDMCSTO_pointSelector(layout_, q);
            reload = true;
        } else if (auto* t = dynamic_cast<propDescrCharPoi*>(d)) {
            selector = new FXDMcharPoiSelector(layout_, t);
        }
        if (!selector) continue;   // read-only and unknown kinds get no row
        selector->setChangeHandler(handler);
        if (reload) selector->reloadValue();
        selectors_.push_back(selector);
    }
}

void FXDMDialogBox::refreshSelectors() {
    update();
    for (FXDMselectorBase* s : selectors_) s->reloadValue();
}

void FXDMDialogBox::discard(FXDMDialogBox* dialog) {
    if (!dialog) return;
    dialog->hide();
    for (FXDMselectorBase* s : dialog->selectors_) s->detach();
    if (FXDMselectorBase::changesRunning() > 0)
        dialog->getApp()->addChore(dialog, ID_DISCARD);
    else
        delete dialog;
}

long FXDMDialogBox::onUnmap(FXObject* sender, FXSelector sel, void* ptr) {
    std::printf("Unmapping FXDMDialogBox\n");
    std::fflush(stdout);
    unmapped_ = true;
    return FXDialogBox::onUnmap(sender, sel, ptr);
}

long FXDMDialogBox::onDiscard(FXObject*, FXSelector, void*) {
    // A modal loop inside a change runs chores too; wait for the change to end.
    if (FXDMselectorBase::changesRunning() > 0) {
        getApp()->addTimeout(this, ID_DISCARD, kDiscardRetryMs);
        return 1;
    }
    delete this;
    return 1;
}
