// network/containers/ArrayGrowth.h
//
// The growth rule of the network's hand-made arrays (KVNArray, KVNQueue, cn_arr,
// cursorShapeBuffer). An array that must grow takes room for what it needs plus its step, and at
// least half again its present capacity. The step alone made an array fed one item at a time
// copy itself every step items (n² / step copies for n items); growing by half bounds the copies
// by about 3n and the reallocations by log1.5(n). Half rather than double keeps the spare room
// of the many small arrays of a network (every element holds several) moderate.
#pragma once

#include <cstdint>

// The new capacity of an array of `capacity` items that must hold `needed` items (> capacity):
// needed + step, or capacity * 1.5 when that is more, the latter never beyond `limit`. Callers
// test needed + step against their limit themselves (a range error, or a cut).
inline std::uint64_t grownCapacity(std::uint64_t capacity, std::uint64_t needed, std::uint64_t step,
                                   std::uint64_t limit)
{
    std::uint64_t byStep = needed + step;
    std::uint64_t byHalf = capacity + capacity / 2;
    if (byHalf > limit)
        byHalf = limit;
    return byStep > byHalf ? byStep : byHalf;
}
