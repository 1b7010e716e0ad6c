// gui/FXDMselectors.cpp
//
// The selector rows. Parameters and points never take a written value directly: the edited
// value goes to the solver as a change of that element, so everything that depends on it moves
// along (or the solver refuses, and the next reload shows what holds).
#include "gui/FXDMselectors.h"

#include "elements/PropertyDescriptors.h"
#include "gui/FXDoubleDial.h"
#include "gui/FXRealField.h"
#include "gui/NumberText.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

using namespace FX;

namespace {

// A typed number too large for a double ("1e999") reads as an infinity, which no element can
// hold and no save can write: it is refused, with a line in the console, and the old value stays.
bool finiteOrRefused(double value, const char* label) {
    // isfinite turns down NaN as well as both infinities. Callers test here before they open a
    // ChangeScope, so a refused number never reaches the solver or the change handler.
    if (std::isfinite(value)) return true;
    // The label can be null, and passing null to %s is undefined, hence the "?" in its place.
    std::fprintf(stderr, "ERROR: %s: %g is no finite number; the value stays as it was\n",
                 label ? label : "?", value);
    return false;
}

// Used with LAYOUT_FIX_WIDTH, so the dial's constructor already sees this width when it works out
// its revolution increment: with the 2-pixel thick frame, (50 - 4) / 2 = 23 positions per turn.
constexpr FXint kDialWidthPixels = 50;
// Wide enough for the longest text a real field shows, so no value loses its sign or its first
// digits to a scrolled field (a column is the width of the digit 8; signs and points are narrower).
constexpr FXint kRealFieldColumns = kNumberTextMaxChars;
constexpr FXint kTextFieldColumns = 10;
constexpr FXint kSpinnerColumns = 5;

// A count and not a flag: if one change starts while another is still running, the end of the
// inner one must not make the outer one look finished.
int gChangesRunning = 0;

// The matrix of one row: `columns` widgets side by side.
FXMatrix* rowOf(FXComposite* parent, int columns) {
    // Filled by columns, the matrix places widgets from left to right in the order they are
    // created, so the creation order in each selector's constructor is the order on screen. The
    // padding is zero; the row stretches with its parent.
    return new FXMatrix(parent, columns, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0,
                        0);
}

// No TEXTFIELD_REAL: its filter drops the decimal comma as it is typed (see FXRealField).
FXTextField* realField(FXComposite* row, FXDataTarget* target) {
    // With TEXTFIELD_ENTER_ONLY the field sends its command on Enter and not when it merely loses
    // the focus, so half-typed text is not committed by clicking elsewhere.
    return new FXRealField(row, kRealFieldColumns, target, FXDataTarget::ID_VALUE,
                           TEXTFIELD_ENTER_ONLY | FRAME_SUNKEN | FRAME_THICK | JUSTIFY_RIGHT);
}

// Shared by the two selectors that have a dial. Field and dial of such a row get the same data
// target, so a value committed in one shows in the other at the next GUI update.
FXDoubleDial* dialOf(FXComposite* row, FXDataTarget* target, double step, double lower,
                     double upper) {
    auto* dial = new FXDoubleDial(row, target, FXDataTarget::ID_VALUE,
                                  DIAL_HORIZONTAL | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FIX_WIDTH |
                                      LAYOUT_CENTER_Y,
                                  0, 0, kDialWidthPixels, 0);
    // The step must be set before the range: setStep only stores it, while setRealRange computes
    // the number of positions from it. For 0 to 10 with step 0.5 that is trunc(10 / 0.5 + 0.5) =
    // 20; in the other order the count would still rest on the previous step.
    dial->setStep(step);
    dial->setRealRange(lower, upper);
    return dial;
}

}  // namespace

// ---------------------------------------------------------------- FXDMselectorBase

FXIMPLEMENT(FXDMselectorBase, FXObject, nullptr, 0)

FXDMselectorBase::FXDMselectorBase(FXApp* application, propDescrBase* descriptor)
    : descriptor_(descriptor), translator_(application->getTranslator()) {}

FXDMselectorBase::~FXDMselectorBase() = default;

// The data targets are disconnected but not destroyed, because the widgets still hold pointers to
// them. A command that still arrives finds a null descriptor, which is why each command handler
// tests for it first.
void FXDMselectorBase::detach() {
    for (auto& t : targets_) t->connect();
    descriptor_ = nullptr;
    handler_ = nullptr;
}

int FXDMselectorBase::changesRunning() { return gChangesRunning; }

// Scoped counting, so every early return from a handler after this point still lowers the count
// again.
FXDMselectorBase::ChangeScope::ChangeScope() { ++gChangesRunning; }
FXDMselectorBase::ChangeScope::~ChangeScope() { --gChangesRunning; }

// A null label, or a selector already detached, gives an empty label. Without a translator the
// text is used as it is.
FXString FXDMselectorBase::translatedLabel(const char* context) const {
    const char* label = descriptor_ && descriptor_->label() ? descriptor_->label() : "";
    return translator_ ? translator_->tr(context, label) : label;
}

void FXDMselectorBase::tellHandler() {
    if (handler_) handler_->propertyChanged();
}

// Must be called before anything in the element is touched, since a refusal only reloads the
// edited value. Without a document there is nothing to ask, and the change goes on. reloadValue is
// virtual, so each caller gets its own edited values back.
bool FXDMselectorBase::refusedWhileAnimating(SymbolManager* document, FXWindow* field) {
    if (!document || !document->refuseWhileAnimating()) return false;
    field->getApp()->beep();
    reloadValue();   // the field shows the value that holds again
    return true;
}

// ---------------------------------------------------------------- FXDMenumSelector

FXDEFMAP(FXDMenumSelector) FXDMenumSelectorMap[] = {
    FXMAPFUNCS(SEL_COMMAND, FXDMselectorBase::ID_OPTION, FXDMselectorBase::ID_LAST - 1,
               FXDMenumSelector::onCmdOption),
};

FXIMPLEMENT(FXDMenumSelector, FXDMselectorBase, FXDMenumSelectorMap,
            ARRAYNUMBER(FXDMenumSelectorMap))

FXDMenumSelector::FXDMenumSelector(FXComposite* parent, FXWindow* popupOwner,
                                   propDescrEnumBase* descriptor)
    : FXDMselectorBase(parent->getApp(), descriptor) {
    FXMatrix* row = rowOf(parent, 2);
    // The label comes first here, as in the int and text rows; the rows with real fields put it
    // last.
    new FXLabel(row, translatedLabel("FXDMenumSelector"), nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
    popup_ = new FXPopup(popupOwner);
    // Option messages run from ID_OPTION to ID_LAST - 1, the range the message map covers. That
    // makes room for 10000 options; values beyond that get no entry.
    const int count = std::min(descriptor->valueCount(), ID_LAST - ID_OPTION);
    hasValues_ = count > 0;
    for (int i = 0; i < count; ++i) {
        const char* name = descriptor->valueName(i);
        new FXOption(popup_, translator_ ? translator_->tr("FXDMenumSelector", name) : name,
                     nullptr, this, ID_OPTION + i, JUSTIFY_HZ_APART | ICON_AFTER_TEXT);
    }
    // An option menu without values still gets one entry, whose message maps to index 0.
    if (!hasValues_)
        new FXOption(popup_, "?", nullptr, this, ID_OPTION, JUSTIFY_HZ_APART | ICON_AFTER_TEXT);
    menu_ = new FXOptionMenu(row, popup_, FRAME_RAISED | FRAME_THICK | JUSTIFY_HZ_APART |
                                              ICON_AFTER_TEXT | LAYOUT_FILL_X);
    // The menu shows the variable at every update; choices arrive through the options.
    int* value = descriptor->valuePointer();
    if (value) {
        // Message 0 has no entry in the map, so a write through this data target does not tell the
        // handler by itself; onCmdOption does that.
        menu_->setTarget(bind(*value, 0));
        menu_->setSelector(FXDataTarget::ID_VALUE);
        // A variable outside the option range, say 7 with three options, must not be used as an
        // option index, so the menu then keeps its initial entry.
        if (*value >= 0 && *value < menu_->getNumOptions()) menu_->setCurrentNo(*value);
    }
}

FXDMenumSelector::~FXDMenumSelector() { delete popup_; }

long FXDMenumSelector::onCmdOption(FXObject*, FXSelector sel, void*) {
    auto* d = static_cast<propDescrEnumBase*>(descriptor_);
    // Returning 1 marks the message as handled even when there is nothing to write to.
    if (!d || !d->valuePointer()) return 1;
    ChangeScope scope;
    *d->valuePointer() = static_cast<int>(FXSELID(sel)) - ID_OPTION;
    // The message number carries the index: the third option sends ID_OPTION + 2, which stores 2.
    // The menu is moved only if it does not show that entry yet.
    if (menu_->getCurrentNo() != *d->valuePointer()) menu_->setCurrentNo(*d->valuePointer());
    // The "?" entry of an enumeration without values only resets the variable.
    if (hasValues_) tellHandler();
    return 1;
}

// ---------------------------------------------------------------- FXDMintSelector

FXDEFMAP(FXDMintSelector) FXDMintSelectorMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXDMselectorBase::ID_VALUE, FXDMintSelector::onCmdValue),
};

FXIMPLEMENT(FXDMintSelector, FXDMselectorBase, FXDMintSelectorMap, ARRAYNUMBER(FXDMintSelectorMap))

FXDMintSelector::FXDMintSelector(FXComposite* parent, propDescrInt* descriptor)
    : FXDMselectorBase(parent->getApp(), descriptor) {
    FXMatrix* row = rowOf(parent, 2);
    new FXLabel(row, translatedLabel("FXDMintSelector"), nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
    // A descriptor without a variable still gets its row, but the spinner then has no target and
    // changes nothing.
    FXDataTarget* target = descriptor->valuePointer() ? bind(*descriptor->valuePointer(), ID_VALUE)
                                                      : nullptr;
    spinner_ = new FXSpinner(row, kSpinnerColumns, target, FXDataTarget::ID_VALUE,
                             FRAME_SUNKEN | FRAME_THICK);
    // The descriptor's bounds when they make a range; else the spinner is not limited.
    if (descriptor->lowerBound() <= descriptor->upperBound())
        spinner_->setRange(descriptor->lowerBound(), descriptor->upperBound());
    else
        spinner_->setRange(INT_MIN, INT_MAX);
}

// The data target has already written the spinner's number into the variable when this message
// arrives, so only the handler is left to tell.
long FXDMintSelector::onCmdValue(FXObject*, FXSelector, void*) {
    if (!descriptor_) return 1;
    ChangeScope scope;
    tellHandler();
    return 1;
}

// ---------------------------------------------------------------- FXDMdoubleSelector

FXDEFMAP(FXDMdoubleSelector) FXDMdoubleSelectorMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXDMselectorBase::ID_VALUE, FXDMdoubleSelector::onCmdValue),
};

FXIMPLEMENT(FXDMdoubleSelector, FXDMselectorBase, FXDMdoubleSelectorMap,
            ARRAYNUMBER(FXDMdoubleSelectorMap))

FXDMdoubleSelector::FXDMdoubleSelector(FXComposite* parent, propDescrDouble* descriptor)
    : FXDMselectorBase(parent->getApp(), descriptor) {
    FXMatrix* row = rowOf(parent, 3);
    FXDataTarget* target = descriptor->valuePointer() ? bind(*descriptor->valuePointer(), ID_VALUE)
                                                      : nullptr;
    dial_ = dialOf(row, target, descriptor->step(), descriptor->lowerBound(),
                   descriptor->upperBound());
    field_ = realField(row, target);
    new FXLabel(row, translatedLabel("FXDMdoubleSelector"), nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
    // The starting value is the fallback until a first commit has been accepted.
    if (descriptor->valuePointer()) accepted_ = *descriptor->valuePointer();
}

// The target writes straight into the element's double before this runs, so a refused number is
// already there and has to be replaced. With 2.5 accepted and "1e999" typed, the variable holds
// infinity on entry and 2.5 on return, and the handler hears nothing.
long FXDMdoubleSelector::onCmdValue(FXObject*, FXSelector, void*) {
    if (!descriptor_) return 1;
    double* value = static_cast<propDescrDouble*>(descriptor_)->valuePointer();
    if (value && !finiteOrRefused(*value, descriptor_->label())) {
        *value = accepted_;
        return 1;
    }
    if (value) accepted_ = *value;
    ChangeScope scope;
    tellHandler();
    return 1;
}

// ---------------------------------------------------------------- FXDMCSTO_paramSelector

// Only the commands: the dial's continuous changes while it is dragged must not run the solver.
FXDEFMAP(FXDMCSTO_paramSelector) FXDMCSTO_paramSelectorMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXDMselectorBase::ID_VALUE, FXDMCSTO_paramSelector::onCmdValue),
};

FXIMPLEMENT(FXDMCSTO_paramSelector, FXDMselectorBase, FXDMCSTO_paramSelectorMap,
            ARRAYNUMBER(FXDMCSTO_paramSelectorMap))

FXDMCSTO_paramSelector::FXDMCSTO_paramSelector(FXComposite* parent,
                                               PropertyDescriptorCSTO_param* descriptor)
    : FXDMselectorBase(parent->getApp(), descriptor) {
    FXMatrix* row = rowOf(parent, 3);
    // The widgets are bound to the descriptor's editValue and not to the parameter, so a commit
    // leaves the parameter itself alone until the solver is asked in onCmdValue.
    FXDataTarget* target = bind(descriptor->editValue, ID_VALUE);
    dial_ = dialOf(row, target, descriptor->step(), descriptor->lowerBound(),
                   descriptor->upperBound());
    field_ = realField(row, target);
    // Unlike translatedLabel, this shows the label untranslated.
    new FXLabel(row, descriptor->label() ? descriptor->label() : "", nullptr,
                JUSTIFY_LEFT | LAYOUT_FILL_X);
}

// Overwrites editValue with what the parameter holds; the widgets follow at the next GUI update.
// It does nothing once detached or when the descriptor has no parameter.
void FXDMCSTO_paramSelector::reloadValue() {
    auto* d = static_cast<PropertyDescriptorCSTO_param*>(descriptor_);
    if (!d || !d->param) return;
    d->editValue = d->param->getValue();
    std::printf("onUpdate: setting to %g\n", d->editValue);
    std::fflush(stdout);
}

long FXDMCSTO_paramSelector::onCmdValue(FXObject*, FXSelector, void*) {
    auto* d = static_cast<PropertyDescriptorCSTO_param*>(descriptor_);
    if (!d || !d->param) return 1;
    // Only the edited copy is bad here, as the parameter was never written, so reading it back is
    // enough.
    if (!finiteOrRefused(d->editValue, d->label())) {
        d->editValue = d->param->getValue();
        return 1;
    }
    // The handler doubles as the document when it is a SymbolManager. For any other handler, or
    // none, the cast gives null: no solver runs and the parameter keeps its value, but the handler
    // is still told.
    auto* document = dynamic_cast<SymbolManager*>(handler_);
    if (refusedWhileAnimating(document, field_)) return 1;
    ChangeScope scope;
    CSTO_param* param = d->param;
    // A fixed parameter would refuse the change, so it is released for the change only.
    const int status = param->getStatus();
    // The status is saved above and cleared before initChg, and only after the animation check, so
    // a refused change leaves a fixed parameter fixed.
    param->setStatus(0);
    std::printf("onChanged: setting to %g\n", d->editValue);
    std::fflush(stdout);
    if (cs_virtInterface2d* solver = document ? document->solver() : nullptr) {
        // The holder carries the wanted value to the solver. It lives on the stack until after
        // stopChg, so it outlasts the whole init, change, stop sequence.
        CSTO_simpleParam holder(d->editValue);
        solver->initChg(param, 1);
        solver->chgParam(param, &holder);
        solver->stopChg(param);
    }
    // Fixed again only after stopChg, for the reason it was released. A status other than 1 is not
    // put back.
    if (status == 1) param->setStatus(1);
    tellHandler();
    return 1;
}

// ---------------------------------------------------------------- FXDMCSTO_pointSelector

FXDEFMAP(FXDMCSTO_pointSelector) FXDMCSTO_pointSelectorMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXDMselectorBase::ID_X, FXDMCSTO_pointSelector::onCmdValue),
    FXMAPFUNC(SEL_COMMAND, FXDMselectorBase::ID_Y, FXDMCSTO_pointSelector::onCmdValue),
};

FXIMPLEMENT(FXDMCSTO_pointSelector, FXDMselectorBase, FXDMCSTO_pointSelectorMap,
            ARRAYNUMBER(FXDMCSTO_pointSelectorMap))

FXDMCSTO_pointSelector::FXDMCSTO_pointSelector(FXComposite* parent,
                                               PropertyDescriptorCSTO_point* descriptor)
    : FXDMselectorBase(parent->getApp(), descriptor) {
    FXMatrix* row = rowOf(parent, 3);
    // Both fields lead to the same handler, which always submits the pair. For a point at (1, 2),
    // entering 5 for x sends (5, 2); text typed for y but not entered is not in editY yet and does
    // not count.
    xField_ = realField(row, bind(descriptor->editX, ID_X));
    yField_ = realField(row, bind(descriptor->editY, ID_Y));
    new FXLabel(row, descriptor->label() ? descriptor->label() : "", nullptr,
                JUSTIFY_LEFT | LAYOUT_FILL_X);
}

// Both coordinates are reloaded together, so the edited pair always comes from one position of the
// point.
void FXDMCSTO_pointSelector::reloadValue() {
    auto* d = static_cast<PropertyDescriptorCSTO_point*>(descriptor_);
    if (!d || !d->point) return;
    d->editX = d->point->getX();
    d->editY = d->point->getY();
}

long FXDMCSTO_pointSelector::onCmdValue(FXObject*, FXSelector, void*) {
    auto* d = static_cast<PropertyDescriptorCSTO_point*>(descriptor_);
    if (!d || !d->point) return 1;
    // One bad coordinate drops the whole edit, including a good value in the other field. If x is
    // refused, y is not tested, so there is one console line.
    if (!finiteOrRefused(d->editX, d->label()) || !finiteOrRefused(d->editY, d->label())) {
        reloadValue();
        return 1;
    }
    auto* document = dynamic_cast<SymbolManager*>(handler_);
    if (refusedWhileAnimating(document, xField_)) return 1;
    ChangeScope scope;
    CSTO2_point* point = d->point;
    // The same order as for a parameter: save the status, release, change through the solver, fix
    // again if it was 1, then tell the handler.
    const int status = point->getStatus();
    point->setStatus(0);
    if (cs_virtInterface2d* solver = document ? document->solver() : nullptr) {
        CSTO2_simplePoint holder(d->editX, d->editY);
        solver->initChg(point, 2);
        solver->chgPoint(point, &holder);
        solver->stopChg(point);
    }
    if (status == 1) point->setStatus(1);
    tellHandler();
    return 1;
}

// ---------------------------------------------------------------- FXDMcharPoiSelector

FXDEFMAP(FXDMcharPoiSelector) FXDMcharPoiSelectorMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXDMselectorBase::ID_VALUE, FXDMcharPoiSelector::onCmdValue),
};

FXIMPLEMENT(FXDMcharPoiSelector, FXDMselectorBase, FXDMcharPoiSelectorMap,
            ARRAYNUMBER(FXDMcharPoiSelectorMap))

FXDMcharPoiSelector::FXDMcharPoiSelector(FXComposite* parent, propDescrCharPoi* descriptor)
    : FXDMselectorBase(parent->getApp(), descriptor) {
    // The copy is needed because a data target can bind an FXString but not a std::string. Without
    // a text in the descriptor the field starts empty.
    if (const std::string* text = descriptor->valuePointer()) text_ = text->c_str();
    FXMatrix* row = rowOf(parent, 2);
    new FXLabel(row, translatedLabel("FXDMcharPoiSelector"), nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
    field_ = new FXTextField(row, kTextFieldColumns, bind(text_, ID_VALUE), FXDataTarget::ID_VALUE,
                             TEXTFIELD_ENTER_ONLY | FRAME_SUNKEN | FRAME_THICK);
}

long FXDMcharPoiSelector::onCmdValue(FXObject*, FXSelector, void*) {
    auto* d = static_cast<propDescrCharPoi*>(descriptor_);
    if (!d) return 1;
    ChangeScope scope;
    // The commit has only reached text_ so far. It must be copied into the element's string before
    // the handler is told, or the redraw would still see the old text.
    if (std::string* text = d->valuePointer()) text->assign(text_.text(), text_.length());
    tellHandler();
    return 1;
}
