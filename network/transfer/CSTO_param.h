// network/transfer/CSTO_param.h
//
// CSTO_param: the transfer interface of a scalar parameter. Deriving elements store the value
// themselves; the comparisons here are exact on purpose (they tell "unchanged", not "close").
#pragma once

#include "network/transfer/CSTransfObj.h"

class CSTO_param : public CSTransfObj {
public:
    const char* getDescription() const override;   // "CSTO_param": no description given

    virtual double getValue() const = 0;
    virtual void setValue(double value, int mode) = 0;   // mode: a CSTO_writeMode
    // Frozen and holding exactly x.
    virtual bool isFrozenAt(double x) const;
    // Exactly the same value; false for null.
    virtual bool sameValue(const CSTO_param* other) const;
};
