// elements/SymbolParam.h
//
// SymbolParam: the scalar parameter of a solution principle (a distance, a slope, an angle, a
// length, a radius) that constraints refer to and the user can drive. Its value lives in a slot
// of the owner's symParamDB, so the solver and the animation read one array; without an owner
// the parameter keeps its own value. It draws nothing.
#pragma once

#include "elements/PrincipleElement.h"
#include "network/transfer/CSTO_param.h"

#include <string>

class SymbolParam : public PrincipleElement, public CSTO_param {
public:
    SymbolParam(double value, const char* name, ElementOwner* owner, PrincipleElement* parent);
    SymbolParam(double value, ElementOwner* owner, PrincipleElement* parent);   // "arg%d"
    // The solver drops every description that uses it; it leaves the parameter panel. The table
    // slot is not released.
    ~SymbolParam() override;

    // PrincipleElement
    // "Param %s %lf\n"; nothing for a constant written as its number.
    bool writeCommand(FILE* file) override;
    bool writesOwnLine() const override { return !writtenAsNumber(nullptr); }
    void draw() override {}
    void setVisibility(int hide, bool nameLabel) override;   // hidden leaves the panel
    CSTransfObj* transferObject() override { return this; }
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }
    double size() const override { return 0.0; }
    double angle() const override { return 0.0; }

    // CSTransfObj / CSTO_param
    const char* getName() const override;            // the element's name
    const char* getDescription() const override;     // type text, or "d"
    int getStatus() const override;                  // the fixed field
    void setName(const char*) override {}
    void setDescription(const char*) override {}
    // Ignored while frozen; outside 0..2 becomes 2; setFixed, then the solver fix/unfix.
    void setStatus(int status) override;
    double getValue() const override;                // the table slot, or the own value
    // Ignored while frozen. Mode 2 with a solver runs the change protocol on this parameter
    // (the owner redraws when the value changed); any other mode stores the value directly.
    void setValue(double value, int mode) override;

    // value minus previous value; with a period p, wrapped into (-p, p].
    double wrappedValue() const;
    void setPeriod(double period) { period_ = period; }
    double period() const { return period_; }
    double previousValue() const { return previous_; }

    // A frozen constant made from a number ("const_2.5") is written as that number ("2.5")
    // where a line names it, so that the reader makes it a frozen constant again; true with the
    // number's text (when text is not null) for such a constant.
    bool writtenAsNumber(std::string* text) const;

    static int nextNumber;   // the "arg" counter, from 1

private:
    void reserveSlot();
    void refresh();          // own value from the table slot

    double value_;
    double previous_;
    double period_ = 0.0;
};
