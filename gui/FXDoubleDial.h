// gui/FXDoubleDial.h
//
// FXDoubleDial: a dial that edits a real value. The toolkit's dial only knows integer
// positions, so the real range [lower, upper] is cut into steps and position p stands for
// lower + p * step. A step of 0 or less counts as 1, and upper < lower is an empty range, so
// no descriptor can make the mapping divide by zero or overflow.
#pragma once

#include <fx.h>

class FXDoubleDial : public FX::FXDial {
    FXDECLARE(FXDoubleDial)
public:
    // Step 1, range 0..100 until set; the revolution increment follows the given width.
    FXDoubleDial(FX::FXComposite* parent, FX::FXObject* target = nullptr, FX::FXSelector sel = 0,
                 FX::FXuint opts = FX::DIAL_HORIZONTAL, FX::FXint x = 0, FX::FXint y = 0,
                 FX::FXint w = 0, FX::FXint h = 0);

    void setStep(double step);                      // <= 0 (or not a number) counts as 1
    double step() const { return step_; }
    // Recomputes the positions and asks the target for a fresh value.
    void setRealRange(double lower, double upper);
    double lowerBound() const { return lower_; }
    double upperBound() const { return upper_; }
    int positionCount() const { return positions_; }

    void setRealValue(double value);   // the position truncated from (value - lower) / step
    double getRealValue() const;       // position * step + lower

    // The pure mapping, shared by the handlers and usable without a dial.
    static int positionCountFor(double lower, double upper, double step);
    static int positionOf(double value, double lower, double step, int positionCount);

    long onCmdSetRealValue(FX::FXObject*, FX::FXSelector, void* ptr);
    long onCmdGetRealValue(FX::FXObject*, FX::FXSelector, void* ptr);
    long onCmdSetRealRange(FX::FXObject*, FX::FXSelector, void* ptr);
    long onCmdGetRealRange(FX::FXObject*, FX::FXSelector, void* ptr);

protected:
    FXDoubleDial() = default;   // for the class registry

private:
    void recomputePositions();

    double step_ = 1.0;
    double lower_ = 0.0;
    double upper_ = 100.0;
    int positions_ = 100;
};
