// gui/FXTextFieldWithData.h
//
// A text field bound to a value of the caller (an integer, a double, a text or a scalar transfer
// object). It shows the value while it has no keyboard focus, stores a typed value on Return
// (applyText) and changes the value by a vertical mouse drag, faster over the higher digits.
#pragma once

#include <fx.h>

class CSTO_param;

class FXTextFieldWithData : public FX::FXTextField {
    FXDECLARE(FXTextFieldWithData)
public:
    enum BindingKind { kInteger = 0, kDouble = 1, kText = 2, kTransfer = 3, kNone = 4 };

    FXTextFieldWithData(FX::FXComposite* parent, FX::FXObject* target = nullptr,
                        FX::FXSelector selector = 0,
                        FX::FXuint options = FX::FRAME_SUNKEN | FX::FRAME_THICK,
                        FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0);

    // Binding one value replaces any earlier binding; the pointee must outlive the field.
    void bind(int* value);
    void bind(double* value);
    // A text binding holds a string that grows as needed; the maximum caps the accepted length.
    void bind(FX::FXString* value);
    void bind(CSTO_param* value);
    void unbind();
    int bindingKind() const { return kind_; }
    CSTO_param* boundTransfer() const { return boundTransfer_; }

    void setLimits(double minimum, double maximum) { minimum_ = minimum; maximum_ = maximum; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    // Values of 0 or less mean a width of 3 and 6 decimals.
    void setFormat(int displayWidth, int precision) { width_ = displayWidth; precision_ = precision; }
    double dragSensitivity() const { return sensitivity_; }

    // Shows the bound value (only when the shown text differs).
    void updateText();
    // Stores the shown text into the bound value, clamped and rounded.
    void applyText();

    long onPaint(FX::FXObject*, FX::FXSelector, void*);
    long onLeftBtnPress(FX::FXObject*, FX::FXSelector, void*);
    long onLeftBtnRelease(FX::FXObject*, FX::FXSelector, void*);
    long onMotion(FX::FXObject*, FX::FXSelector, void*);
    // In a complex tree list the right button goes to the list.
    long onRightButton(FX::FXObject*, FX::FXSelector, void*);

protected:
    FXTextFieldWithData();

private:
    int shownWidth() const { return width_ > 0 ? width_ : 3; }
    int shownPrecision() const { return precision_ > 0 ? precision_ : 6; }
    double clamp(double v) const { return v < minimum_ ? minimum_ : (v > maximum_ ? maximum_ : v); }
    void storeDragValue();

    int kind_ = kNone;
    int* boundInt_ = nullptr;
    double* boundDouble_ = nullptr;
    FX::FXString* boundText_ = nullptr;
    CSTO_param* boundTransfer_ = nullptr;
    double minimum_ = -1e30;
    double maximum_ = 1e30;
    int width_ = -1;
    int precision_ = -1;
    FX::FXint pressX_ = 0, pressY_ = 0, lastX_ = 0, lastY_ = 0;
    double pressValue_ = 0.0;
    double dragValue_ = 0.0;
    int exponent_ = 0;
    double sensitivity_ = 1.0;
};
