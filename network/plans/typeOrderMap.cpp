// network/plans/typeOrderMap.cpp
#include "network/plans/typeOrderMap.h"

// Resolves the default at lookup, so a later setDefaultOrder also reaches every character whose
// entry is empty.
typeOrderMap::typeOrderMap() : defaultOrder_("cprod") {}

void typeOrderMap::setDefaultOrder(const char* order) {
    if (order)
        defaultOrder_ = order;
}

void typeOrderMap::setOrder(const char* types, const char* order) {
    if (!types)
        return;
    for (const char* c = types; *c; ++c) {
        // Without the cast a signed char such as '\xE9' would be -23 instead of index 233.
        std::string& entry = orders_[static_cast<unsigned char>(*c)];
        if (order)
            entry = order;
        else
            entry.clear();
    }
}

const char* typeOrderMap::getOrder(char type) const {
    const std::string& entry = orders_[static_cast<unsigned char>(type)];
    return entry.empty() ? defaultOrder_.c_str() : entry.c_str();
}
