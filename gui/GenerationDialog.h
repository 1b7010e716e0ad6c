// gui/GenerationDialog.h
//
// GenerationDialog: asks for the ranges of the variant generation's three lengths a, b and c.
// Each row chooses "dyn" (a range from min to max) or "stat" (the single value min); with "stat"
// the max field is hidden. The fields are bound to the rows' members through data targets, and
// the caller reads rows() after the dialog was confirmed. Its texts are not translated.
#pragma once

#include <fx.h>

class FXRealField;

class GenerationDialog : public FX::FXDialogBox {
    FXDECLARE(GenerationDialog)
public:
    // Each row's pair of radio buttons: "dyn" then "stat", rows a, b, c in order.
    enum {
        ID_DYN_A = FX::FXDialogBox::ID_LAST,   // 62
        ID_STAT_A,
        ID_DYN_B,
        ID_STAT_B,
        ID_DYN_C,
        ID_STAT_C,                             // 67
        // The handlers take the ids up to here, room for a fourth and fifth choice.
        ID_LAST_HANDLED = ID_DYN_A + 9,        // 71
        ID_LAST
    };
    static constexpr int kRowCount = 3;

    struct Row {
        FXRealField* minField = nullptr;
        FXRealField* maxField = nullptr;
        bool dynamic = true;
        double minValue = 0.0;
        double maxValue = 0.0;
    };

    // The options gain a title bar, a border and resizability. The geometry is a request: a
    // dialog too small for its rows is grown to fit when it is created.
    GenerationDialog(FX::FXWindow* owner, const FX::FXString& title, FX::FXuint options,
                     FX::FXint x, FX::FXint y, FX::FXint width, FX::FXint height);

    void create() override;

    // OK closes the dialog only when every shown field holds a number; otherwise the first that
    // does not refuses its text in a message box and the dialog stays.
    long onCmdAccept(FX::FXObject* sender, FX::FXSelector sel, void* data);

    const Row& row(int index) const { return rows_[index]; }   // 0 a, 1 b, 2 c

    // A row's first id chooses "dyn" and shows its max field, the second "stat" and hides it.
    long onCommand(FX::FXObject* sender, FX::FXSelector sel, void* data);
    // Checks the radio button of the row's current choice and unchecks the other.
    long onUpdate(FX::FXObject* sender, FX::FXSelector sel, void* data);

protected:
    GenerationDialog();   // for the class registry: only the data targets are bound

private:
    // The row of a radio id and whether the id is the row's "dyn" choice; false for other ids.
    static bool rowOf(FX::FXSelector id, int& row, bool& dynamic);

    Row rows_[kRowCount];
    FX::FXDataTarget minTargets_[kRowCount];
    FX::FXDataTarget maxTargets_[kRowCount];
};
