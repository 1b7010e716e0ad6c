// gui/FXDoubleDial.cpp
//
// The real-to-position mapping of the dial and its answers to the toolkit's real-value messages.
#include "gui/FXDoubleDial.h"

#include <algorithm>
#include <cmath>

using namespace FX;

namespace {

// Far more positions than any dial can show, and far enough below INT_MAX that converting the
// count (or a position derived from it) to int is always defined.
constexpr double kMaxPositions = 1.0e9;

double usableStep(double step) { return step > 0.0 && std::isfinite(step) ? step : 1.0; }

}  // namespace

FXDEFMAP(FXDoubleDial) FXDoubleDialMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXWindow::ID_SETREALVALUE, FXDoubleDial::onCmdSetRealValue),
    FXMAPFUNC(SEL_COMMAND, FXWindow::ID_GETREALVALUE, FXDoubleDial::onCmdGetRealValue),
    FXMAPFUNC(SEL_COMMAND, FXWindow::ID_SETREALRANGE, FXDoubleDial::onCmdSetRealRange),
    FXMAPFUNC(SEL_COMMAND, FXWindow::ID_GETREALRANGE, FXDoubleDial::onCmdGetRealRange),
};

FXIMPLEMENT(FXDoubleDial, FXDial, FXDoubleDialMap, ARRAYNUMBER(FXDoubleDialMap))

FXDoubleDial::FXDoubleDial(FXComposite* parent, FXObject* target, FXSelector sel, FXuint opts,
                           FXint x, FXint y, FXint w, FXint h)
    : FXDial(parent, target, sel, opts, x, y, w, h) {
    recomputePositions();
}

int FXDoubleDial::positionCountFor(double lower, double upper, double step) {
    // count = trunc((upper - lower) / step + 0.5); an inverted or unusable range has none.
    const double count = (upper - lower) / usableStep(step) + 0.5;
    if (!(count >= 0.0)) return 0;
    return static_cast<int>(std::min(count, kMaxPositions));
}

int FXDoubleDial::positionOf(double value, double lower, double step, int positionCount) {
    // p = trunc((value - lower) / step), kept on the dial.
    const double p = (value - lower) / usableStep(step);
    if (!(p >= 0.0)) return 0;
    return static_cast<int>(std::min(p, static_cast<double>(positionCount)));
}

void FXDoubleDial::setStep(double step) { step_ = usableStep(step); }

void FXDoubleDial::setRealRange(double lower, double upper) {
    lower_ = lower;
    upper_ = upper;
    recomputePositions();
    if (target) target->tryHandle(this, FXSEL(SEL_UPDATE, message), nullptr);
}

void FXDoubleDial::setRealValue(double value) {
    setValue(positionOf(value, lower_, step_, positions_));
}

double FXDoubleDial::getRealValue() const { return getValue() * step_ + lower_; }

void FXDoubleDial::recomputePositions() {
    positions_ = positionCountFor(lower_, upper_, step_);
    setRange(0, positions_);
    // Half a dial's inner width per revolution; at least one position, since the dial divides by it.
    setRevolutionIncrement(std::max(1, (getWidth() - 2 * getBorderWidth()) / 2));
}

long FXDoubleDial::onCmdSetRealValue(FXObject*, FXSelector, void* ptr) {
    setRealValue(*static_cast<FXdouble*>(ptr));
    return 1;
}

long FXDoubleDial::onCmdGetRealValue(FXObject*, FXSelector, void* ptr) {
    *static_cast<FXdouble*>(ptr) = getRealValue();
    return 1;
}

long FXDoubleDial::onCmdSetRealRange(FXObject*, FXSelector, void* ptr) {
    const FXdouble* range = static_cast<const FXdouble*>(ptr);
    setRealRange(range[0], range[1]);
    return 1;
}

long FXDoubleDial::onCmdGetRealRange(FXObject*, FXSelector, void* ptr) {
    FXdouble* range = static_cast<FXdouble*>(ptr);
    range[0] = lower_;
    range[1] = upper_;
    return 1;
}
