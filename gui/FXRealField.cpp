// gui/FXRealField.cpp
#include "gui/FXRealField.h"

#include "gui/NumberText.h"
#include "gui/VarnTranslator.h"

#include <fxkeys.h>

#include <cmath>

using namespace FX;

FXDEFMAP(FXRealField) FXRealFieldMap[] = {
    //________Type_____From_______________________Handler
    FXMAPFUNC(SEL_KEYPRESS, 0,                         FXRealField::onKeyPress),
    FXMAPFUNC(SEL_COMMAND,  FXWindow::ID_SETREALVALUE, FXRealField::onCmdSetRealValue),
    FXMAPFUNC(SEL_COMMAND,  FXWindow::ID_GETREALVALUE, FXRealField::onCmdGetRealValue),
};
FXIMPLEMENT(FXRealField, FXTextField, FXRealFieldMap, ARRAYNUMBER(FXRealFieldMap))

FXRealField::FXRealField(FXComposite* parent, FXint columns, FXObject* target,
                         FXSelector selector, FXuint options)
    : FXTextField(parent, columns, target, selector, options) {}

bool FXRealField::holdsNumber(double& value) const {
    return parseNumber(getText().text(), VarnTranslator::languageOf(getApp()), value);
}

bool FXRealField::holdsFiniteNumber() const {
    double value = 0.0;
    return holdsNumber(value) && std::isfinite(value);
}

long FXRealField::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
    // A key outside an edit may begin one (the toolkit marks an edit with FLAG_CHANGED).
    if (!(flags & FLAG_CHANGED)) noteValueBeforeEdit();
    const auto* event = static_cast<const FXEvent*>(ptr);
    const bool commits = event->code == KEY_Return || event->code == KEY_KP_Enter;
    if (commits && isEnabled() && isEditable() && !acceptText()) return 1;
    return FXTextField::onKeyPress(sender, sel, ptr);
}

bool FXRealField::acceptText() {
    if (holdsFiniteNumber()) return true;
    refuseText();
    return false;
}

void FXRealField::killFocus() {
    if (!(flags & FLAG_CHANGED) || (options & TEXTFIELD_ENTER_ONLY) || holdsFiniteNumber()) {
        FXTextField::killFocus();
        return;
    }
    // The edit stays open: no commit on leaving, and no update replaces the text.
    flags &= ~FLAG_CHANGED;
    FXTextField::killFocus();
    flags |= FLAG_CHANGED;
    flags &= ~FLAG_UPDATE;
}

long FXRealField::onCmdSetRealValue(FXObject*, FXSelector, void* ptr) {
    before_ = *static_cast<const FXdouble*>(ptr);
    if (!noting_) setText(formatNumber(before_).c_str());
    return 1;
}

long FXRealField::onCmdGetRealValue(FXObject*, FXSelector, void* ptr) {
    double value = 0.0;
    *static_cast<FXdouble*>(ptr) = holdsNumber(value) ? value : valueBeforeEdit();
    return 1;
}

void FXRealField::noteValueBeforeEdit() {
    // A data target answers an update with ID_SETREALVALUE, which notes the value while noting_.
    noting_ = true;
    if (target) target->tryHandle(this, FXSEL(SEL_UPDATE, message), nullptr);
    noting_ = false;
}

double FXRealField::valueBeforeEdit() {
    if (!(flags & FLAG_CHANGED)) noteValueBeforeEdit();   // no edit: the target holds it now
    return before_;
}

void FXRealField::refuseText() {
    getApp()->beep();
    const FXString typed = getText();
    FXMessageBox::error(getShell(), MBOX_OK, tr("Not a number"), "\"%s\"\n%s", typed.text(),
                        tr("This field takes a number only, such as 0.7. The value stays as it was."));
    setText(formatNumber(before_).c_str());
    // The keystrokes may have written a part of the refused text ("1e99" of "1e999") into the
    // target: the value before the edit goes back there too, and the updates resume.
    if (target)
        target->tryHandle(this, FXSEL(SEL_CHANGED, message), const_cast<FXchar*>(getText().text()));
    flags |= FLAG_UPDATE;
    flags &= ~FLAG_CHANGED;
    selectAll();
}
