// network/containers/KVNQueue.h
//
// KVNQueue<T>: a KVSQueue that grows when a push or an assign finds it too small, by its step or by
// half its capacity when that is more (network/containers/ArrayGrowth.h); growing lays the queue out again
// from ring position 0. A fixed queue never grows.
#pragma once

#include "network/containers/ArrayGrowth.h"
#include "network/containers/KVSQueue.h"

#include <cstdint>

template <class T>
class KVNQueue : public KVSQueue<T> {
public:
    explicit KVNQueue(unsigned capacity = 0, int step = 5);   // empty, not fixed

    void pushFront(const T& value) override;       // grows first when full (fixed: rangeError)
    void pushBack(const T& value) override;        // grows first when full (fixed: rangeError)
    void assign(const KVSQueue<T>& other) override;   // grows to other's count first (fixed: rangeError)

    // Capacity >= needed: nothing; else storage of needed + step items, or 1.5 times the capacity
    // when that is more; queue order from position 0.
    void grow(unsigned needed);

    int step() const { return step_; }
    bool isFixed() const { return fixed_ != 0; }
    void setFixed(bool fixed) { fixed_ = fixed ? 1 : 0; }

private:
    void makeRoom(unsigned needed);

    int step_;
    int fixed_ = 0;
};

template <class T>
KVNQueue<T>::KVNQueue(unsigned capacity, int step) : KVSQueue<T>(capacity), step_(step)
{
}

template <class T>
void KVNQueue<T>::grow(unsigned needed)
{
    if (this->capacity_ >= needed)
        return;
    const unsigned step = unsigned(step_ > 0 ? step_ : 0);
    if (std::uint64_t(needed) + step > UINT32_MAX)
        rangeError();
    this->reallocate(unsigned(grownCapacity(this->capacity_, needed, step, UINT32_MAX)));
}

template <class T>
void KVNQueue<T>::makeRoom(unsigned needed)
{
    if (this->capacity_ >= needed)
        return;
    if (fixed_)
        rangeError();
    grow(needed);
}

template <class T>
void KVNQueue<T>::pushFront(const T& value)
{
    T copy = value;   // value may be an item of this queue
    makeRoom(this->count_ + 1);
    KVSQueue<T>::pushFront(copy);
}

template <class T>
void KVNQueue<T>::pushBack(const T& value)
{
    T copy = value;
    makeRoom(this->count_ + 1);
    KVSQueue<T>::pushBack(copy);
}

template <class T>
void KVNQueue<T>::assign(const KVSQueue<T>& other)
{
    if (this == &other)
        return;
    makeRoom(other.count());
    KVSQueue<T>::assign(other);
}
