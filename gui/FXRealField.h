// gui/FXRealField.h
//
// FXRealField: the text field of a real value in the property dialogs. It shows and reads its
// number in the edition's way (gui/NumberText.h), so the German edition takes "0,7" as 0.7.
// A text committed with Return that is no finite number is refused where it was typed: a
// message box says so, and field and target hold the value from before the edit again; no
// commit reaches the target. A dialog whose OK takes the fields asks acceptText() first.
//
// Before editing: the value travels through the toolkit's real-value messages of a data target,
// so the target must be one (or answer ID_GETREALVALUE and SEL_UPDATE as one does).
#pragma once

#include <fx.h>

class FXRealField : public FX::FXTextField {
    FXDECLARE(FXRealField)
public:
    FXRealField(FX::FXComposite* parent, FX::FXint columns, FX::FXObject* target,
                FX::FXSelector selector, FX::FXuint options);

    long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
    long onCmdSetRealValue(FX::FXObject*, FX::FXSelector, void*);
    // The typed number; a text that is no number (yet) gives the value before the edit. The
    // target asks at every keystroke as well, so a half-typed "-" or "abc" writes no stray
    // value. An infinity ("1e999") is handed on, for the target's owner to refuse on a commit.
    long onCmdGetRealValue(FX::FXObject*, FX::FXSelector, void*);

    // A commit other than Return, such as a dialog's OK: true when the text is a finite number;
    // otherwise the text is refused as on Return, and false tells the dialog to stay open.
    bool acceptText();
    // A field that passes on every keystroke (no TEXTFIELD_ENTER_ONLY) keeps a text that is no
    // finite number shown when left, for the next commit to refuse; the toolkit would quietly
    // show the value before the edit again, and a following OK would take it without a word.
    void killFocus() override;

protected:
    FXRealField() = default;   // for the class registry

private:
    bool holdsNumber(double& value) const;   // the text read as a number, maybe infinite
    bool holdsFiniteNumber() const;
    // Notes the target's value without showing it: the value an edit starting now replaces.
    void noteValueBeforeEdit();
    double valueBeforeEdit();
    void refuseText();                       // message box, then the value before the edit again

    double before_ = 0.0;   // the target's value when the edit began
    bool noting_ = false;   // the target's answer is being noted, not shown
};
