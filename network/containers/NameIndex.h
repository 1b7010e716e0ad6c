// network/containers/NameIndex.h
//
// NameIndex<Object, NameOf>: a map from names to objects that carry their own name, kept in one
// open-addressed array (linear probing) of the name's hash and the object's address. A
// node-based map of strings paid a heap node and a copy of the name per entry, and on every
// regrowth walked all its nodes scattered over the heap; on large drawings those reads cost more
// than the registration itself. Here an object is only read when its name's hash matches, and
// regrowth reads the array alone. NameOf(object) gives the name, which must not change while the
// object is in the index. Iteration order is not offered; nothing may depend on one.
#pragma once

#include "network/containers/LinearProbing.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

template <class Object, class NameOf>
class NameIndex {
public:
    Object* find(std::string_view name) const;   // null when no object has the name
    bool insert(Object* object);                  // false, and no change, when its name is taken
    bool erase(const Object* object);             // only when its name maps to this very object
    std::size_t size() const { return size_; }

private:
    struct Slot {
        std::size_t hash = 0;
        Object* object = nullptr;   // null: empty
    };

    static std::size_t hashOf(std::string_view name) { return std::hash<std::string_view>()(name); }
    std::size_t home(std::size_t hash) const;
    // The slot holding name, or the empty slot that ends its probe.
    std::size_t slotOf(std::string_view name, std::size_t hash) const;
    void rehash(std::size_t capacity);   // capacity: a power of two

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    unsigned shift_ = 64;   // 64 - log2(capacity)
};

template <class Object, class NameOf>
std::size_t NameIndex<Object, NameOf>::home(std::size_t hash) const
{
    // Fibonacci hashing spreads the string hash's bits into the top bits that are kept.
    return fibonacciHome(std::uint64_t(hash), shift_);
}

template <class Object, class NameOf>
std::size_t NameIndex<Object, NameOf>::slotOf(std::string_view name, std::size_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(hash);
    while (slots_[i].object != nullptr &&
           (slots_[i].hash != hash || std::string_view(NameOf()(slots_[i].object)) != name))
        i = (i + 1) & mask;
    return i;
}

template <class Object, class NameOf>
Object* NameIndex<Object, NameOf>::find(std::string_view name) const
{
    if (size_ == 0)
        return nullptr;
    return slots_[slotOf(name, hashOf(name))].object;
}

template <class Object, class NameOf>
bool NameIndex<Object, NameOf>::insert(Object* object)
{
    if (object == nullptr)
        return false;
    if (4 * (size_ + 1) > 3 * slots_.size())
        rehash(slots_.empty() ? 16 : 2 * slots_.size());
    const std::string_view name = NameOf()(object);
    const std::size_t hash = hashOf(name);
    Slot& slot = slots_[slotOf(name, hash)];
    if (slot.object != nullptr)
        return false;
    slot.hash = hash;
    slot.object = object;
    ++size_;
    return true;
}

template <class Object, class NameOf>
bool NameIndex<Object, NameOf>::erase(const Object* object)
{
    if (object == nullptr || size_ == 0)
        return false;
    const std::string_view name = NameOf()(object);
    const std::size_t hole = slotOf(name, hashOf(name));
    if (slots_[hole].object != object)
        return false;
    closeProbeGap(slots_, hole, [](const Slot& slot) { return slot.object != nullptr; },
                  [this](const Slot& slot) { return home(slot.hash); });
    --size_;
    return true;
}

template <class Object, class NameOf>
void NameIndex<Object, NameOf>::rehash(std::size_t capacity)
{
    std::vector<Slot> old;
    old.swap(slots_);
    shift_ = fibonacciShift(capacity);
    // Names are distinct, so each entry goes to the first empty slot of its probe.
    refillProbed(slots_, old, capacity, [](const Slot& slot) { return slot.object != nullptr; },
                 [this](const Slot& slot) { return home(slot.hash); });
}
