// gui/FXTextFieldWithData.cpp
#include "gui/FXTextFieldWithData.h"

#include "gui/FXComplexTreeList.h"
#include "gui/NumberText.h"
#include "gui/VarnTranslator.h"
#include "network/transfer/CSTO_param.h"

#include <cmath>
#include <cstdio>

using namespace FX;

// Keeps a text field and one bound variable in step, in both directions. updateText formats the
// variable into the field, and applyText parses, limits and stores what was typed. A drag goes
// round the text: onLeftBtnPress takes the start value and derives a step from the digit under the
// pointer, onMotion adds to dragValue_ and stores it, and the text is then rebuilt from the
// variable. kind_ decides which bound pointer is used, so the two have to change together, as bind
// and unbind do.
FXDEFMAP(FXTextFieldWithData) FXTextFieldWithDataMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, FXTextFieldWithData::onPaint),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXTextFieldWithData::onLeftBtnPress),
    FXMAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXTextFieldWithData::onLeftBtnRelease),
    FXMAPFUNC(SEL_MOTION, 0, FXTextFieldWithData::onMotion),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, 0, FXTextFieldWithData::onRightButton),
    FXMAPFUNC(SEL_RIGHTBUTTONRELEASE, 0, FXTextFieldWithData::onRightButton),
};
FXIMPLEMENT(FXTextFieldWithData, FXTextField, FXTextFieldWithDataMap,
            ARRAYNUMBER(FXTextFieldWithDataMap))

FXTextFieldWithData::FXTextFieldWithData() = default;

// Zero columns give the field no text width of its own, so a useful width has to come from w or
// the layout options.
FXTextFieldWithData::FXTextFieldWithData(FXComposite* parent, FXObject* target, FXSelector selector,
                                         FXuint options, FXint x, FXint y, FXint w, FXint h)
    : FXTextField(parent, 0, target, selector, options, x, y, w, h, 2, 2, 2, 2) {}

// Clearing everything keeps the rule the switches rely on: the pointer belonging to kind_ is
// non-null and the others are null. Binding a null pointer therefore leaves the field unbound.
void FXTextFieldWithData::unbind() {
    kind_ = kNone;
    boundInt_ = nullptr;
    boundDouble_ = nullptr;
    boundText_ = nullptr;
    boundTransfer_ = nullptr;
}
void FXTextFieldWithData::bind(int* value) { unbind(); if (value) { kind_ = kInteger; boundInt_ = value; } }
void FXTextFieldWithData::bind(double* value) { unbind(); if (value) { kind_ = kDouble; boundDouble_ = value; } }
void FXTextFieldWithData::bind(FXString* value) { unbind(); if (value) { kind_ = kText; boundText_ = value; } }
void FXTextFieldWithData::bind(CSTO_param* value) { unbind(); if (value) { kind_ = kTransfer; boundTransfer_ = value; } }

void FXTextFieldWithData::updateText() {
    FXString text;
    switch (kind_) {
    // Padded on the left to the width: 7 at the default width of 3 becomes two blanks and "7".
    case kInteger: text.format("%*d", shownWidth(), *boundInt_); break;
    case kDouble: text.format("%*.*lf", shownWidth(), shownPrecision(), *boundDouble_); break;
    case kText: text = *boundText_; break;
    case kTransfer:
        text.format("%*.*lf", shownWidth(), shownPrecision(), boundTransfer_->getValue());
        break;
    default: break;
    }
    if (text != getText()) setText(text);
}

void FXTextFieldWithData::applyText() {
    const FXString text = getText();
    switch (kind_) {
    case kInteger: {
        int v = 0;
        // Takes the leading integer: "12 mm" stores 12, while "abc" stores nothing. With a maximum
        // of 10, "25" stores 10.
        if (std::sscanf(text.text(), "%d", &v) == 1)
            *boundInt_ = static_cast<int>(clamp(v));
        break;
    }
    case kText:
        // A text that is too long is refused whole, not cut, and the bound string stays as it was.
        if (text.length() <= maximum_) *boundText_ = text;
        break;
    case kDouble:
    case kTransfer: {
        double v = 0.0;
        // Text that is no number ("nan", "abc") and numbers beyond a double's range alike:
        // no value of the solver may take them.
        if (!parseNumber(text.text(), VarnTranslator::languageOf(getApp()), v) ||
            !std::isfinite(v)) {
            std::fprintf(stderr, "ERROR: %s is no finite number; the value stays as it was\n",
                         text.text());
            break;
        }
        v = clamp(v);
        if (precision_ > 0) {
            const double scale = std::pow(10.0, precision_);
            // Rounds to precision_ decimals, halves upwards: with 2 decimals 0.125 becomes 0.13
            // and -0.125 becomes -0.12. Without a set precision the value is stored unrounded,
            // although six decimals are shown.
            v = std::floor(scale * v + 0.5) / scale;
        }
        if (kind_ == kDouble) *boundDouble_ = v;
        else boundTransfer_->setValue(v, 2);
        break;
    }
    default: break;
    }
}

long FXTextFieldWithData::onPaint(FXObject* sender, FXSelector sel, void* data) {
    // While the field has the focus its text may be a half-typed entry, which a repaint must not
    // replace.
    if (!hasFocus()) updateText();
    return FXTextField::onPaint(sender, sel, data);
}

long FXTextFieldWithData::onLeftBtnPress(FXObject* sender, FXSelector sel, void* data) {
    const auto* event = static_cast<const FXEvent*>(data);
    pressX_ = lastX_ = event->win_x;
    pressY_ = lastY_ = event->win_y;
    // Integer and text bindings start from 0.0; storeDragValue ignores them, so a drag never
    // changes their value.
    pressValue_ = kind_ == kDouble ? *boundDouble_
                : kind_ == kTransfer ? boundTransfer_->getValue() : 0.0;
    dragValue_ = pressValue_;
    const FXString text = getText();
    // The character the pointer is over, not the nearest gap between characters.
    int i = 0;
    while (i < text.length() && event->win_x >= coord(i + 1)) ++i;
    const int dot = text.find('.');
    const int p = dot >= 0 ? dot : text.length();
    // The power of ten of the digit at i. In "12.34" p is 2: i = 0 gives 1 (tens), i = 1 gives 0,
    // and past the point, which itself takes no place value, i = 3 gives -1 (tenths).
    exponent_ = p >= i ? p - i - 1 : p - i;
    // Four pixels of travel change the chosen digit by one: 2.5 per pixel on the tens, 0.025 on
    // the tenths.
    sensitivity_ = 0.25 * std::pow(10.0, exponent_);
    std::printf("theExponent: %i %i\n", i, p);
    std::printf("         ->: %i %lf\n", exponent_, sensitivity_);
    const long handled = FXTextField::onLeftBtnPress(sender, sel, data);
    if (getParent() && getParent()->isMemberOf(FXMETACLASS(FXComplexTreeList))) {
        FXint lx = 0, ly = 0;
        translateCoordinatesTo(lx, ly, getParent(), event->win_x, event->win_y);
        std::printf("SDF %d %d -> %d %d\n", event->win_x, event->win_y, lx, ly);
        static_cast<FXComplexTreeList*>(getParent())->makeCurrentFor(this);
        // Asked for last, so the field ends up with the focus whatever makeCurrentFor did with it.
        setFocus();
    }
    return handled;
}

void FXTextFieldWithData::storeDragValue() {
    if (kind_ == kDouble) *boundDouble_ = dragValue_;
    else if (kind_ == kTransfer) boundTransfer_->setValue(dragValue_, 2);
}

long FXTextFieldWithData::onMotion(FXObject*, FXSelector, void* data) {
    const auto* event = static_cast<const FXEvent*>(data);
    if (!(event->state & LEFTBUTTONMASK) || !(flags & FLAG_PRESSED)) return 0;
    // Window y grows downwards, so moving up raises the value: from y = 100 to 96 at 0.25 adds 1.
    // Clamping the running value at each step lets a drag that overshot a limit respond as soon as
    // it turns back.
    dragValue_ = clamp(dragValue_ + (lastY_ - event->win_y) * sensitivity_);
    lastX_ = event->win_x;
    lastY_ = event->win_y;
    std::printf("FXTextFieldWithData::drag( %d, %d ) -> %20.10lf\n", event->win_x, event->win_y,
                dragValue_);
    // Stored before updateText, which formats the bound value and not dragValue_.
    storeDragValue();
    updateText();
    const FXint left = border + padleft;
    const FXint right = width - border - padright;
    // The toolkit's own motion handler is not called, so its selecting is done here: by timer
    // beyond the text area, directly within it.
    if (event->win_x < left || event->win_x >= right) {
        getApp()->addTimeout(this, ID_AUTOSCROLL, getApp()->getScrollSpeed(), const_cast<FXEvent*>(event));
    } else {
        const FXint at = index(event->win_x);
        setCursorPos(at);
        extendSelection(at);
    }
    return 1;
}

long FXTextFieldWithData::onRightButton(FXObject* sender, FXSelector sel, void* data) {
    if (FXComplexTreeList::handRightButtonToList(this, sel, data)) return 1;
    // One handler is mapped to press and release, so the type decides which toolkit handler gets
    // an event the list did not take.
    return FXSELTYPE(sel) == SEL_RIGHTBUTTONPRESS ? FXTextField::onRightBtnPress(sender, sel, data)
                                                  : FXTextField::onRightBtnRelease(sender, sel, data);
}

long FXTextFieldWithData::onLeftBtnRelease(FXObject* sender, FXSelector sel, void* data) {
    // Only a drag started here stores its value: a release without a press changes nothing.
    const bool dragging = (flags & FLAG_PRESSED) != 0;
    // The flag is read before the toolkit's release handler runs, since that handler ends the
    // pressed state.
    if (dragging) storeDragValue();
    const long handled = FXTextField::onLeftBtnRelease(sender, sel, data);
    // Called directly because onPaint leaves the text alone while the field has the focus, as it
    // usually does after a click.
    updateText();
    return handled;
}
