// network/plans/typeOrderMap.h
//
// typeOrderMap: for every object type character, the order text that ranks the buckets of the
// distribution search (the position of a character in the text is its bucket's rank), with a
// default order for characters that have no text of their own.
// Before editing: an empty entry means "use the default"; the texts handed out point into the map
// and stay valid only until the next change of that entry or the default.
#pragma once

#include <array>
#include <string>

class typeOrderMap {
public:
    typeOrderMap();   // every entry empty, default order "cprod"
    virtual ~typeOrderMap() = default;

    // Replaces the default order with a copy of `order`; null is ignored.
    void setDefaultOrder(const char* order);
    // For every character of `types`, its entry becomes a copy of `order`, or empty (back to the
    // default) when `order` is null. Null `types` is ignored.
    void setOrder(const char* types, const char* order);
    // The entry of `type` (taken as an unsigned byte), or the default when the entry is empty.
    const char* getOrder(char type) const;

private:
    std::array<std::string, 256> orders_;
    std::string defaultOrder_;
};
