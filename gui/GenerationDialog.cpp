// gui/GenerationDialog.cpp
//
// The Generation dialog's layout and its radio choices. The radio buttons carry no state of their
// own: onUpdate sets them from the rows' flags on every update cycle. The fields read their numbers
// in the edition's way (gui/FXRealField.h).
#include "gui/GenerationDialog.h"

#include "gui/FXRealField.h"
#include "gui/dialogLayout.h"

#include <initializer_list>

using namespace FX;
using namespace dialogLayout;

namespace {

const char* const kRowLabels[GenerationDialog::kRowCount] = {"a", "b", "c"};

}  // namespace

FXDEFMAP(GenerationDialog) GenerationDialogMap[] = {
    FXMAPFUNCS(SEL_COMMAND, GenerationDialog::ID_DYN_A, GenerationDialog::ID_LAST_HANDLED,
               GenerationDialog::onCommand),
    FXMAPFUNCS(SEL_UPDATE, GenerationDialog::ID_DYN_A, GenerationDialog::ID_LAST_HANDLED,
               GenerationDialog::onUpdate),
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_ACCEPT, GenerationDialog::onCmdAccept),
};

FXIMPLEMENT(GenerationDialog, FXDialogBox, GenerationDialogMap, ARRAYNUMBER(GenerationDialogMap))

GenerationDialog::GenerationDialog() {
    for (int r = 0; r < kRowCount; ++r) {
        minTargets_[r].connect(rows_[r].minValue);
        maxTargets_[r].connect(rows_[r].maxValue);
    }
}

GenerationDialog::GenerationDialog(FXWindow* owner, const FXString& title, FXuint options,
                                   FXint x, FXint y, FXint width, FXint height)
    : FXDialogBox(owner, title, options | DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE, x, y, width,
                  height, 0, 0, 0, 0, kSpacing, kSpacing) {
    auto* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, kSpacing,
                                      kSpacing, kSpacing, kSpacing, kSpacing, kSpacing);
    new FXLabel(frame, "dyn stat min max", nullptr, LABEL_NORMAL | LAYOUT_FILL_X);
    for (int r = 0; r < kRowCount; ++r) {
        Row& row = rows_[r];
        minTargets_[r].connect(row.minValue);
        maxTargets_[r].connect(row.maxValue);
        auto* line = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, kSpacing, kSpacing,
                                           kSpacing, kSpacing, kSpacing, kSpacing);
        new FXLabel(line, kRowLabels[r]);
        const FXSelector dynId = ID_DYN_A + 2 * r;
        new FXRadioButton(line, "", this, dynId);
        new FXRadioButton(line, "", this, dynId + 1);
        // No TEXTFIELD_REAL: its filter drops the German decimal comma as it is typed.
        row.minField = new FXRealField(line, kFieldColumns, &minTargets_[r], FXDataTarget::ID_VALUE,
                                       TEXTFIELD_NORMAL);
        row.maxField = new FXRealField(line, kFieldColumns, &maxTargets_[r], FXDataTarget::ID_VALUE,
                                       TEXTFIELD_NORMAL);
    }
    auto* buttons = new FXHorizontalFrame(frame, LAYOUT_SIDE_BOTTOM);
    const FXuint buttonOptions = BUTTON_NORMAL | FRAME_RAISED | FRAME_THICK;
    new FXButton(buttons, "OK", nullptr, this, ID_ACCEPT, buttonOptions, 0, 0, 0, 0, kButtonPadX,
                 kButtonPadX, kButtonPadY, kButtonPadY);
    new FXButton(buttons, "Abbrechen", nullptr, this, ID_CANCEL, buttonOptions, 0, 0, 0, 0,
                 kButtonPadX, kButtonPadX, kButtonPadY, kButtonPadY);
}

void GenerationDialog::create() {
    FXDialogBox::create();
    // The requested size is a minimum; the rows and buttons are never clipped.
    resize(FXMAX(getWidth(), getDefaultWidth()), FXMAX(getHeight(), getDefaultHeight()));
}

long GenerationDialog::onCmdAccept(FXObject* sender, FXSelector sel, void* data) {
    // A hidden max field is not read: its row takes the single value min.
    for (const Row& row : rows_)
        for (FXRealField* field : {row.minField, row.maxField})
            if (field->shown() && !field->acceptText()) return 1;
    return FXDialogBox::onCmdAccept(sender, sel, data);
}

bool GenerationDialog::rowOf(FXSelector id, int& row, bool& dynamic) {
    if (id < ID_DYN_A || id > ID_STAT_C) return false;
    row = static_cast<int>(id - ID_DYN_A) / 2;
    dynamic = (id - ID_DYN_A) % 2 == 0;
    return true;
}

long GenerationDialog::onCommand(FXObject*, FXSelector sel, void*) {
    int r = 0;
    bool dynamic = true;
    if (!rowOf(FXSELID(sel), r, dynamic)) return 0;
    Row& row = rows_[r];
    row.dynamic = dynamic;
    if (dynamic)
        row.maxField->show();
    else
        row.maxField->hide();
    // A hidden field gives up its room; the row is laid out again.
    row.maxField->getParent()->recalc();
    return 1;
}

long GenerationDialog::onUpdate(FXObject* sender, FXSelector sel, void*) {
    int r = 0;
    bool dynamic = true;
    if (!rowOf(FXSELID(sel), r, dynamic)) return 0;
    const bool checked = rows_[r].dynamic == dynamic;
    sender->handle(this, FXSEL(SEL_COMMAND, checked ? ID_CHECK : ID_UNCHECK), nullptr);
    return 1;
}
