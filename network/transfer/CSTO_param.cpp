// network/transfer/CSTO_param.cpp
#include "network/transfer/CSTO_param.h"

const char* CSTO_param::getDescription() const {
    return "CSTO_param";
}

bool CSTO_param::isFrozenAt(double x) const {
    return isFrozen() && getValue() == x;
}

// A parameter holding NaN is not the same value even as itself, since NaN compares unequal to
// everything.
bool CSTO_param::sameValue(const CSTO_param* other) const {
    return other != nullptr && getValue() == other->getValue();
}
