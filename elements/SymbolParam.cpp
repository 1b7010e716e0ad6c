// elements/SymbolParam.cpp
//
// The parameter keeps its value in the owner's table; value_ is only a copy, refreshed from the
// slot after every write, so that a parameter without owner still answers its own value.
#include "elements/SymbolParam.h"

#include "elements/CommandText.h"
#include "elements/ElementOwner.h"
#include "elements/ParameterPanel.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A change through the solver writes solved values back through setValue of other parameters
// (and of this one); those writes must not start a second change while the first runs.
bool changeRunning = false;

// The panel's range for a parameter; the two remaining settings are left to the panel (-1).
constexpr double kPanelLower = -10.0;
constexpr double kPanelUpper = 10.0;

// The status of a frozen constant (0 free, 1 fixed, 2 frozen).
constexpr int kFrozenStatus = 2;
// A constant's name holds its value with ten decimals: a name and a value further apart than
// this (relative) belong to different numbers.
constexpr double kNameDigitsTolerance = 1e-9;

}   // namespace

int SymbolParam::nextNumber = 1;

SymbolParam::SymbolParam(double value, const char* name, ElementOwner* owner,
                         PrincipleElement* parent)
    : PrincipleElement(name, owner, parent), value_(value), previous_(value)
{
    reserveSlot();
}

SymbolParam::SymbolParam(double value, ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement("arg", nextNumber++, owner, parent), value_(value), previous_(value)
{
    reserveSlot();
}

SymbolParam::~SymbolParam()
{
    if (cs_virtInterface2d* cs = solver())
        cs->removeElement(static_cast<CSTO_param*>(this));
    if (owner_ != nullptr && owner_->parameterPanel() != nullptr)
        owner_->parameterPanel()->removeParameter(this);
}

void SymbolParam::reserveSlot()
{
    if (owner_ == nullptr)
        return;
    paramIndex_ = owner_->appendParameterValues(1);
    owner_->setParameterValue(paramIndex_, value_);
    if (owner_->parameterPanel() != nullptr)
        owner_->parameterPanel()->addParameter(this, kPanelLower, kPanelUpper, -1, -1);
}

void SymbolParam::refresh()
{
    if (paramIndex_ != -1 && owner_ != nullptr)
        value_ = owner_->parameterValue(paramIndex_);
}

bool SymbolParam::writeCommand(FILE* file)
{
    if (hasParent())
        return writeAsSubElement();
    if (writtenAsNumber(nullptr))
        return true;
    std::fprintf(file, "Param %s %s\n", name(), lf(getValue()).c_str());
    return true;
}

bool SymbolParam::writtenAsNumber(std::string* text) const
{
    static const std::string kPrefix = "const_";
    const std::string& own = ownName();
    if (isFixed() != kFrozenStatus || hasParent() || own.compare(0, kPrefix.size(), kPrefix) != 0)
        return false;
    // The name's digits must read back as this value: a renamed or reused name does not. A
    // second constant of the same number took "_new" on its name; read back from its number, it
    // takes it again.
    std::string digits = own.substr(kPrefix.size());
    static const std::string kRepeat = "_new";
    while (digits.size() > kRepeat.size() &&
           digits.compare(digits.size() - kRepeat.size(), kRepeat.size(), kRepeat) == 0)
        digits.erase(digits.size() - kRepeat.size());
    if (digits.empty() || digits.find_first_not_of("-0123456789.") != std::string::npos)
        return false;
    char* end = nullptr;
    const double parsed = std::strtod(digits.c_str(), &end);
    if (*end != '\0' || !std::isfinite(parsed) ||
        std::abs(parsed - getValue()) > kNameDigitsTolerance * std::max(1.0, std::abs(parsed)))
        return false;
    if (text != nullptr)
        *text = digits;
    return true;
}

void SymbolParam::setVisibility(int hide, bool nameLabel)
{
    const int wasHidden = isHidden();
    PrincipleElement::setVisibility(hide, nameLabel);
    ParameterPanel* panel = owner_ != nullptr ? owner_->parameterPanel() : nullptr;
    // Only a change of the hidden state moves the parameter: showing all elements again must
    // not add every visible parameter to the panel a second time.
    if (panel == nullptr || isHidden() == wasHidden)
        return;
    if (isHidden())
        panel->removeParameter(this);
    else
        panel->addParameter(this, kPanelLower, kPanelUpper, -1, -1);
}

const char* SymbolParam::getName() const
{
    return name();
}

const char* SymbolParam::getDescription() const
{
    return typeIdOr("d");
}

int SymbolParam::getStatus() const
{
    return fixed_;
}

void SymbolParam::setStatus(int status)
{
    if (fixed_ == CSTO_frozen)
        return;
    if (status < CSTO_free || status > CSTO_frozen)
        status = CSTO_frozen;
    setFixed(status);
    if (cs_virtInterface2d* cs = solver()) {
        if (fixed_ != CSTO_free)
            cs->notifyFixed(static_cast<CSTO_param*>(this));
        else
            cs->notifyReleased(static_cast<CSTO_param*>(this));
    }
}

double SymbolParam::getValue() const
{
    if (paramIndex_ != -1 && owner_ != nullptr)
        return owner_->parameterValue(paramIndex_);
    return value_;
}

void SymbolParam::setValue(double value, int mode)
{
    if (fixed_ == CSTO_frozen)
        return;
    if (ownName() == "t")
        std::printf("t catched with %s\n", lf(value).c_str());
    refresh();
    if (value != value_) {
        cs_virtInterface2d* cs = solver();
        if (mode == CSTO_writeInteractive && cs != nullptr) {
            // The solver decides the new value of every element, this one included; it writes
            // them back through setValue with another mode.
            if (!changeRunning) {
                changeRunning = true;
                const double before = getValue();
                CSTO_simpleParam target(value);
                if (cs->initChg(static_cast<CSTO_param*>(this), 1) != 0) {
                    cs->chgParam(this, &target);
                    cs->stopChg(static_cast<CSTO_param*>(this));
                }
                changeRunning = false;
                refresh();
                if (value_ != before)
                    owner_->redraw();
            }
        } else {
            previous_ = value_;
            if (paramIndex_ != -1 && owner_ != nullptr)
                owner_->setParameterValue(paramIndex_, value);
            else
                value_ = value;
        }
    }
    refresh();
}

double SymbolParam::wrappedValue() const
{
    double d = getValue() - previous_;
    if (period_ != 0.0) {
        const double span = 2.0 * period_;
        d -= span * std::floor(d / span);
        if (d > period_)
            d -= span;
    }
    return d;
}
