// network/containers/LinearProbing.h
//
// What the open-addressed tables of this folder (PointerIndex, NameIndex) share: the removal of
// an entry from a table of linear probing, which must close the gap it leaves, and the refill of
// a table grown.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Fibonacci hashing: the multiplication carries the key's bits into the top bits, of which a
// table of 2^(64 - shift) slots keeps the top 64 - shift as the home slot.
inline std::size_t fibonacciHome(std::uint64_t bits, unsigned shift) {
    return std::size_t((bits * 0x9E3779B97F4A7C15ull) >> shift);
}

// The shift of fibonacciHome for a table of capacity slots, a power of two.
inline unsigned fibonacciShift(std::size_t capacity) {
    unsigned shift = 64;
    for (std::size_t c = capacity; c > 1; c /= 2) --shift;
    return shift;
}

// Empties slots[hole], a size a power of two, and closes the gap by backward shift: every later
// entry of the same probe run whose home does not lie between the hole and itself moves into the
// hole, so no probe ever stops short of its entry. occupied(slot) tells a used slot, home(slot)
// the slot its probe starts at.
template <class Slot, class Occupied, class Home>
void closeProbeGap(std::vector<Slot>& slots, std::size_t hole, Occupied occupied, Home home)
{
    const std::size_t mask = slots.size() - 1;
    for (std::size_t j = (hole + 1) & mask; occupied(slots[j]); j = (j + 1) & mask) {
        const std::size_t h = home(slots[j]);
        const bool stays = hole < j ? (hole < h && h <= j) : (hole < h || h <= j);
        if (stays)
            continue;
        slots[hole] = std::move(slots[j]);
        hole = j;
    }
    slots[hole] = Slot();
}

// Moves the entries of old into slots, made a table of capacity slots (a power of two), each to
// the first empty slot of its probe. The table is made as it fills rather than all before: a
// table larger than the cache would otherwise be written twice, once empty and once more, after
// it has left the cache, with its entries. The walk starts after an empty slot of old, so the
// entries come in about the order of their new places.
template <class Slot, class Occupied, class Home>
void refillProbed(std::vector<Slot>& slots, std::vector<Slot>& old, std::size_t capacity,
                  Occupied occupied, Home home)
{
    // Empty slots are made this far ahead of the farthest one used, a few cache lines.
    constexpr std::size_t kAhead = 64;
    slots.clear();
    slots.reserve(capacity);
    const std::size_t mask = capacity - 1;
    const std::size_t count = old.size();   // a power of two, or 0
    std::size_t empty = 0;
    while (empty < count && occupied(old[empty]))
        ++empty;
    for (std::size_t n = 1; n <= count; ++n) {
        Slot& slot = old[(empty + n) & (count - 1)];
        if (!occupied(slot))
            continue;
        std::size_t i = home(slot);
        if (slots.size() <= i)
            slots.resize(std::min(capacity, i + kAhead));
        while (occupied(slots[i])) {
            i = (i + 1) & mask;
            if (i == slots.size())
                slots.resize(std::min(capacity, i + kAhead));
        }
        slots[i] = std::move(slot);
    }
    slots.resize(capacity);
}
