// gui/FXDMDialogBox.h
//
// FXDMDialogBox: the non-modal property dialog of one element, one selector row per property
// descriptor. It remembers that the user closed it (the toolkit unmapped it), so that the
// dialog service can delete it after the next redraw.
//
// Before editing: never delete one with `delete`; use discard(), which waits while a selector
// change is running (its handler would return into a deleted object).
#pragma once

#include <fx.h>

#include <vector>

class FXDMselectorBase;
class propChangeNotificationHandler;
class propDescrList;

class FXDMDialogBox : public FX::FXDialogBox {
    FXDECLARE(FXDMDialogBox)
public:
    enum { ID_DISCARD = FX::FXDialogBox::ID_LAST, ID_LAST };

    // A top-level window of the application at (x, y) with every decoration; builds one row
    // per descriptor that has a selector, each telling `handler` of its changes, and shows
    // itself (created at once when the application is).
    FXDMDialogBox(FX::FXApp* application, const FX::FXString& title, const propDescrList& list,
                  propChangeNotificationHandler* handler, FX::FXint x, FX::FXint y);
    ~FXDMDialogBox() override;   // the selectors, with the enum selectors' popups

    // Repaints and reloads every selector's value, in row order.
    void refreshSelectors();
    bool unmapped() const { return unmapped_; }
    const std::vector<FXDMselectorBase*>& selectors() const { return selectors_; }

    // Hides the dialog, unbinds its selectors from the element and deletes it: at once, or
    // from the event loop while a selector change is still running.
    static void discard(FXDMDialogBox* dialog);

    long onUnmap(FX::FXObject* sender, FX::FXSelector sel, void* ptr);
    long onDiscard(FX::FXObject*, FX::FXSelector, void*);

protected:
    FXDMDialogBox() = default;   // for the class registry

private:
    void buildSelectors(const propDescrList& list, propChangeNotificationHandler* handler);

    std::vector<FXDMselectorBase*> selectors_;
    FX::FXMatrix* layout_ = nullptr;
    bool unmapped_ = false;
};
