// gui/FXDialogManager.cpp
//
// Dialogs are top-level windows of the application: the service has no owner window, so a
// dialog stays where the user put it whatever the main window does.
#include "gui/FXDialogManager.h"

#include "elements/PrincipleElement.h"
#include "elements/PropertyDescriptors.h"
#include "gui/FXDMDialogBox.h"

#include <FXTranslator.h>   // not part of fx.h

#include <cstdio>

using namespace FX;

FXDialogManager::FXDialogManager(FXApp* application) : application_(application) {}

FXDialogManager::~FXDialogManager() = default;

void FXDialogManager::showProperties(PrincipleElement* element,
                                     propChangeNotificationHandler* handler, int screenX,
                                     int screenY) {
    if (!element) return;
    const FXTranslator* translator = application_->getTranslator();
    // Without a translator the English word is used.
    const char* properties =
        translator ? translator->tr("FXDialogManager", "Properties") : "Properties";
    // An element named "A" gives the title "A (Properties)".
    const FXString title =
        FXString(element->ownName().c_str()) + " (" + properties + ")";
    auto* dialog =
        new FXDMDialogBox(application_, title, element->descriptors(), handler, screenX, screenY);
    // The first dialog of an element creates its key. A further request adds another dialog and
    // does not reuse the open one.
    dialogs_[element].push_back(dialog);
    // Resized only now, because the default size follows from the rows the constructor has built.
    dialog->resize(dialog->getDefaultWidth(), dialog->getDefaultHeight());
}

void FXDialogManager::freeUnused() {
    for (auto& [element, list] : dialogs_) {
        for (auto it = list.begin(); it != list.end();) {
            FXDMDialogBox* dialog = *it;
            if (dialog->unmapped()) {
                std::printf("unused DBox\n");
                std::fflush(stdout);
                // Taken out of the list before it is discarded, so the list never holds a deleted
                // dialog; erase returns the next valid iterator.
                it = list.erase(it);
                FXDMDialogBox::discard(dialog);
            } else {
                dialog->refreshSelectors();
                ++it;
            }
        }
    }
}

void FXDialogManager::closeKey(PrincipleElement* element) {
    auto found = dialogs_.find(element);
    if (found == dialogs_.end()) return;
    std::list<FXDMDialogBox*> doomed;
    // The list is moved out and the key erased first, so the map no longer knows these dialogs
    // while they are being discarded, even if a running change delays their deletion.
    doomed.swap(found->second);
    dialogs_.erase(found);
    for (FXDMDialogBox* dialog : doomed) FXDMDialogBox::discard(dialog);
}

// Returns a copy of the list, but the pointers are good only until the dialogs are discarded.
std::vector<FXDMDialogBox*> FXDialogManager::dialogsOf(PrincipleElement* element) const {
    auto found = dialogs_.find(element);
    if (found == dialogs_.end()) return {};
    return {found->second.begin(), found->second.end()};
}
