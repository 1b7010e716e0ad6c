// network/containers/PointerIndex.h
//
// PointerIndex<Value>: a map from object addresses to small values, kept in one open-addressed
// array (linear probing). The registries of a drawing look every element up by
// its address many times; a node-based hash map paid one heap allocation per entry and two
// scattered memory reads per look-up, which on large drawings cost more than the work itself.
// At most three quarters full: emptier tables probe less but cost fresh memory on every drawing.
// The null address marks an empty slot, so it is never a key: inserting it does nothing and
// finding it finds nothing. Iteration order is not offered; nothing may depend on one.
#pragma once

#include "network/containers/LinearProbing.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class Value>
class PointerIndex {
public:
    Value* find(const void* key);                     // null when key is absent
    const Value* find(const void* key) const;
    bool contains(const void* key) const { return find(key) != nullptr; }
    bool insert(const void* key, Value value);        // false, and no change, when key is present
    Value& operator[](const void* key);               // a new key gets Value(); key not null
    bool erase(const void* key);                      // false when key was absent
    void clear();                                     // drops every entry, keeps the room
    void reserve(std::size_t count);                  // room for count entries without regrowth
    std::size_t size() const { return size_; }

private:
    struct Slot {
        const void* key = nullptr;
        Value value = Value();
    };

    std::size_t home(const void* key) const;          // the slot the key's probe starts at
    std::size_t slotOf(const void* key) const;        // key's slot, or the empty slot that ends its probe
    void rehash(std::size_t capacity);                // capacity: a power of two

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    unsigned shift_ = 64;   // 64 - log2(capacity): home() keeps the top bits of the product
};

template <class Value>
std::size_t PointerIndex<Value>::home(const void* key) const
{
    // Fibonacci hashing: addresses differ mostly in their middle bits, and the multiplication
    // carries those into the top bits that are kept.
    const std::uint64_t bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(key));
    return fibonacciHome(bits, shift_);
}

template <class Value>
std::size_t PointerIndex<Value>::slotOf(const void* key) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(key);
    while (slots_[i].key != nullptr && slots_[i].key != key)
        i = (i + 1) & mask;
    return i;
}

template <class Value>
Value* PointerIndex<Value>::find(const void* key)
{
    if (key == nullptr || size_ == 0)
        return nullptr;
    Slot& slot = slots_[slotOf(key)];
    return slot.key == key ? &slot.value : nullptr;
}

template <class Value>
const Value* PointerIndex<Value>::find(const void* key) const
{
    return const_cast<PointerIndex*>(this)->find(key);
}

template <class Value>
bool PointerIndex<Value>::insert(const void* key, Value value)
{
    if (key == nullptr)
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

template <class Value>
Value& PointerIndex<Value>::operator[](const void* key)
{
    insert(key, Value());
    return *find(key);
}

template <class Value>
bool PointerIndex<Value>::erase(const void* key)
{
    if (key == nullptr || size_ == 0)
        return false;
    const std::size_t hole = slotOf(key);
    if (slots_[hole].key != key)
        return false;
    closeProbeGap(slots_, hole, [](const Slot& slot) { return slot.key != nullptr; },
                  [this](const Slot& slot) { return home(slot.key); });
    --size_;
    return true;
}

template <class Value>
void PointerIndex<Value>::clear()
{
    for (Slot& slot : slots_)
        slot = Slot();
    size_ = 0;
}

template <class Value>
void PointerIndex<Value>::reserve(std::size_t count)
{
    std::size_t capacity = slots_.empty() ? 16 : slots_.size();
    while (3 * capacity < 4 * count)
        capacity *= 2;
    if (capacity > slots_.size())
        rehash(capacity);
}

template <class Value>
void PointerIndex<Value>::rehash(std::size_t capacity)
{
    std::vector<Slot> old;
    old.swap(slots_);
    shift_ = fibonacciShift(capacity);
    refillProbed(slots_, old, capacity, [](const Slot& slot) { return slot.key != nullptr; },
                 [this](const Slot& slot) { return home(slot.key); });
}
