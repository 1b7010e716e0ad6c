// network/containers/LinearProbing.h
//
// What the open-addressed tables of this folder (PointerIndex, NameIndex) share: the removal of
// an entry from a table of linear probing, which must close the gap it leaves.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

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
