// symbols/symParamDB.cpp
//
// The capacity is managed by hand (reserve): a store grows by 20 spare slots, or by half its
// capacity once that is more, so a drawing of n parameters copies its values O(n) times in all,
// not n²/20. SymbolParams keep indices, never pointers, into the array.
#include "symbols/symParamDB.h"

#include "network/containers/ArrayGrowth.h"

#include <limits>

namespace {
// Spare slots added whenever the store grows.
constexpr int kSpareSlots = 20;
}

symParamDB::symParamDB(int initialCapacity) {
    if (initialCapacity > 0) values_.reserve(static_cast<std::size_t>(initialCapacity + kSpareSlots));
}

int symParamDB::append(int n) {
    const int first = count();
    if (n <= 0) return first;
    if (first + n > capacity())
        values_.reserve(static_cast<std::size_t>(
            grownCapacity(static_cast<std::uint64_t>(capacity()), static_cast<std::uint64_t>(first + n),
                          kSpareSlots, std::numeric_limits<int>::max())));
    values_.resize(static_cast<std::size_t>(first + n), 0.0);
    return first;
}

bool symParamDB::setValue(int index, double value) {
    if (index < 0 || index >= count()) return false;
    double& slot = values_[static_cast<std::size_t>(index)];
    const bool changed = slot != value;
    slot = value;
    return changed;
}

double symParamDB::value(int index) const {
    if (index < 0 || index >= count()) return 0.0;
    return values_[static_cast<std::size_t>(index)];
}

void symParamDB::assign(const symParamDB& other) {
    if (&other == this) return;
    if (capacity() < other.count()) values_.reserve(static_cast<std::size_t>(other.count() + kSpareSlots));
    values_.assign(other.values_.begin(), other.values_.end());
}

void symParamDB::clear() {
    std::vector<double>().swap(values_);
}
