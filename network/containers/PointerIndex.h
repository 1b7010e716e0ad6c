// network/containers/PointerIndex.h
//
// PointerIndex<Value>: a map from object addresses to small values, kept in one open-addressed
// array (linear probing). The registries of a drawing look every element up by
// its address many times; a node-based hash map paid one heap allocation per entry and two
// scattered memory reads per look-up, which on large drawings cost more than the work itself.
// At most three quarters full: emptier tables probe less but cost fresh memory on every drawing.
// The null address marks an empty slot, so it is never a key: inserting it does nothing and
// finding it finds nothing. Iteration order is not offered; nothing may depend on one.
// PointerIndex<Value, AddressPair> keys by an ordered pair of addresses the same way; the pair of
// two nulls is the one never a key.
#pragma once

#include "network/containers/LinearProbing.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Two addresses as one key, in their order: (a, b) and (b, a) are two keys.
struct AddressPair {
    std::uintptr_t first = 0;
    std::uintptr_t second = 0;
    friend bool operator==(AddressPair a, AddressPair b)
    {
        return a.first == b.first && a.second == b.second;
    }
    friend bool operator!=(AddressPair a, AddressPair b) { return !(a == b); }
};

inline AddressPair addressPairOf(const void* a, const void* b)
{
    return AddressPair{reinterpret_cast<std::uintptr_t>(a), reinterpret_cast<std::uintptr_t>(b)};
}

// The bits a key's home slot is made of, and the key of an empty slot.
inline std::uint64_t probeBits(const void* key)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(key));
}
inline std::uint64_t probeBits(AddressPair key)
{
    // An odd multiplier keeps (a, b) and (b, a) apart and carries the second address's middle
    // bits up as Fibonacci hashing then carries the first's.
    return std::uint64_t(key.first) ^ (std::uint64_t(key.second) * 0xC2B2AE3D27D4EB4Full);
}
inline bool isNullKey(const void* key) { return key == nullptr; }
inline bool isNullKey(AddressPair key) { return key.first == 0 && key.second == 0; }

template <class Value, class Key = const void*>
class PointerIndex {
public:
    Value* find(Key key);                // null when key is absent
    const Value* find(Key key) const;
    bool contains(Key key) const { return find(key) != nullptr; }
    bool insert(Key key, Value value);   // false, and no change, when key is present
    Value& operator[](Key key);          // a new key gets Value(); key not null
    bool erase(Key key);                 // false when key was absent
    void clear();                        // drops every entry, keeps the room
    void reserve(std::size_t count);     // room for count entries without regrowth
    std::size_t size() const { return size_; }

private:
    struct Slot {
        Key key = Key();
        [[no_unique_address]] Value value = Value();   // an empty Value makes a set of keys
    };

    std::size_t home(Key key) const;     // the slot the key's probe starts at
    std::size_t slotOf(Key key) const;   // key's slot, or the empty slot that ends its probe
    void rehash(std::size_t capacity);   // capacity: a power of two

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    unsigned shift_ = 64;   // 64 - log2(capacity): home() keeps the top bits of the product
};

template <class Value, class Key>
std::size_t PointerIndex<Value, Key>::home(Key key) const
{
    // Fibonacci hashing: addresses differ mostly in their middle bits, and the multiplication
    // carries those into the top bits that are kept.
    return fibonacciHome(probeBits(key), shift_);
}

template <class Value, class Key>
std::size_t PointerIndex<Value, Key>::slotOf(Key key) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(key);
    while (!isNullKey(slots_[i].key) && slots_[i].key != key)
        i = (i + 1) & mask;
    return i;
}

template <class Value, class Key>
Value* PointerIndex<Value, Key>::find(Key key)
{
    if (isNullKey(key) || size_ == 0)
        return nullptr;
    Slot& slot = slots_[slotOf(key)];
    return slot.key == key ? &slot.value : nullptr;
}

template <class Value, class Key>
const Value* PointerIndex<Value, Key>::find(Key key) const
{
    return const_cast<PointerIndex*>(this)->find(key);
}

template <class Value, class Key>
bool PointerIndex<Value, Key>::insert(Key key, Value value)
{
    if (isNullKey(key))
        return false;
    if (4 * (size_ + 1) > 3 * slots_.size())
        rehash(slots_.empty() ? 16 : 2 * slots_.size());
    Slot& slot = slots_[slotOf(key)];
    if (slot.key == key)
        return false;
    slot.key = key;
    slot.value = std::move(value);
    ++size_;
    return true;
}

template <class Value, class Key>
Value& PointerIndex<Value, Key>::operator[](Key key)
{
    insert(key, Value());
    return *find(key);
}

template <class Value, class Key>
bool PointerIndex<Value, Key>::erase(Key key)
{
    if (isNullKey(key) || size_ == 0)
        return false;
    const std::size_t hole = slotOf(key);
    if (slots_[hole].key != key)
        return false;
    closeProbeGap(slots_, hole, [](const Slot& slot) { return !isNullKey(slot.key); },
                  [this](const Slot& slot) { return home(slot.key); });
    --size_;
    return true;
}

template <class Value, class Key>
void PointerIndex<Value, Key>::clear()
{
    for (Slot& slot : slots_)
        slot = Slot();
    size_ = 0;
}

template <class Value, class Key>
void PointerIndex<Value, Key>::reserve(std::size_t count)
{
    std::size_t capacity = slots_.empty() ? 16 : slots_.size();
    while (3 * capacity < 4 * count)
        capacity *= 2;
    if (capacity > slots_.size())
        rehash(capacity);
}

template <class Value, class Key>
void PointerIndex<Value, Key>::rehash(std::size_t capacity)
{
    std::vector<Slot> old;
    old.swap(slots_);
    shift_ = fibonacciShift(capacity);
    refillProbed(slots_, old, capacity, [](const Slot& slot) { return !isNullKey(slot.key); },
                 [this](const Slot& slot) { return home(slot.key); });
}
