// gui/AnimationDialog.h
//
// AnimationDialog: asks for the number of steps and the duration of a recorded animation before
// it starts. The fields are bound to the public members through data targets; the caller presets
// the members, runs the dialog modally and reads them back only when it was confirmed.
#pragma once

#include <fx.h>

class FXRealField;

class AnimationDialog : public FX::FXDialogBox {
    FXDECLARE(AnimationDialog)
public:
    // The options gain a title bar, a border and resizability. The geometry is a request: a
    // dialog too small for its fields is grown to fit when it is created.
    AnimationDialog(FX::FXWindow* owner, const FX::FXString& title, FX::FXuint options,
                    FX::FXint x, FX::FXint y, FX::FXint width, FX::FXint height);

    void create() override;

    // OK closes the dialog only when the duration field holds a number; otherwise the field
    // refuses its text in a message box and the dialog stays.
    long onCmdAccept(FX::FXObject* sender, FX::FXSelector sel, void* data);

    double duration = 0.0;   // seconds, the "Duration:" field
    FX::FXint steps = 0;     // the "Steps:" field

protected:
    AnimationDialog();   // for the class registry: only the data targets are bound

private:
    FXRealField* durationField_ = nullptr;
    FX::FXDataTarget durationTarget_;
    FX::FXDataTarget stepsTarget_;
};
