// gui/AnimationDialog.cpp
//
// The Animation dialog's layout: two labelled fields and the OK and Cancel buttons, every text
// through the translator. The duration is read in the edition's way (gui/FXRealField.h).
#include "gui/AnimationDialog.h"

#include "gui/FXRealField.h"
#include "gui/dialogLayout.h"

using namespace FX;
using namespace dialogLayout;

FXDEFMAP(AnimationDialog) AnimationDialogMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_ACCEPT, AnimationDialog::onCmdAccept),
};

FXIMPLEMENT(AnimationDialog, FXDialogBox, AnimationDialogMap, ARRAYNUMBER(AnimationDialogMap))

AnimationDialog::AnimationDialog() {
    durationTarget_.connect(duration);
    stepsTarget_.connect(steps);
}

AnimationDialog::AnimationDialog(FXWindow* owner, const FXString& title, FXuint options, FXint x,
                                 FXint y, FXint width, FXint height)
    : FXDialogBox(owner, title, options | DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE, x, y, width,
                  height, 0, 0, 0, 0, kSpacing, kSpacing),
      durationTarget_(duration), stepsTarget_(steps) {
    auto* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, kSpacing,
                                      kSpacing, kSpacing, kSpacing, kSpacing, kSpacing);

    auto* durationRow = new FXHorizontalFrame(frame, LAYOUT_FILL_X);
    new FXLabel(durationRow, tr("Duration:"));
    // No TEXTFIELD_REAL: its filter drops the German decimal comma as it is typed.
    durationField_ = new FXRealField(durationRow, kFieldColumns, &durationTarget_,
                                     FXDataTarget::ID_VALUE,
                                     FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);

    auto* stepsRow = new FXHorizontalFrame(frame);
    new FXLabel(stepsRow, tr("Steps:"));
    new FXTextField(stepsRow, kFieldColumns, &stepsTarget_, FXDataTarget::ID_VALUE,
                    TEXTFIELD_INTEGER | FRAME_SUNKEN | FRAME_THICK);

    auto* buttons = new FXHorizontalFrame(frame, LAYOUT_SIDE_BOTTOM);
    const FXuint buttonOptions = BUTTON_NORMAL | FRAME_RAISED | FRAME_THICK;
    new FXButton(buttons, tr("&OK"), nullptr, this, ID_ACCEPT, buttonOptions, 0, 0, 0, 0,
                 kButtonPadX, kButtonPadX, kButtonPadY, kButtonPadY);
    new FXButton(buttons, tr("&Cancel"), nullptr, this, ID_CANCEL, buttonOptions, 0, 0, 0, 0,
                 kButtonPadX, kButtonPadX, kButtonPadY, kButtonPadY);
}

void AnimationDialog::create() {
    FXDialogBox::create();
    // The requested size is a minimum; the fields and buttons are never clipped.
    resize(FXMAX(getWidth(), getDefaultWidth()), FXMAX(getHeight(), getDefaultHeight()));
}

long AnimationDialog::onCmdAccept(FXObject* sender, FXSelector sel, void* data) {
    if (!durationField_->acceptText()) return 1;
    return FXDialogBox::onCmdAccept(sender, sel, data);
}
