// network/containers/KVNArray.h
//
// KVNArray<T>: a KVSArray that grows when written past its end. Growing takes the needed room plus
// the owner's step, or half again the capacity when that is more (network/containers/ArrayGrowth.h), so an
// array fed one item at a time reallocates only log1.5(n) times.
// Writing past the end grows the array unless it is fixed; reading past the end is a range error.
#pragma once

#include "network/containers/ArrayGrowth.h"
#include "network/containers/KVSArray.h"

#include <cstdint>

template <class T>
class KVNArray : public KVSArray<T> {
public:
    static constexpr int kDefaultStep = 5;

    // count items set to fillValue; capacity == count.
    explicit KVNArray(unsigned count = 0, const T& fillValue = T(), int step = kDefaultStep);
    KVNArray(const KVNArray& other);              // same fill value, items, step and fixed flag
    KVNArray& operator=(const KVNArray& other);   // assign(other)
    KVNArray(KVNArray&& other) noexcept;          // takes the storage; other is left empty
    KVNArray& operator=(KVNArray&& other) noexcept;
    ~KVNArray() override;                         // frees the storage

    void clear() override;                               // frees the storage; count and capacity 0
    void set(unsigned index, const T& value) override;   // grows to index + 1 unless fixed (rangeError)
    const T* at(unsigned index) const override;          // no growth: index >= count is rangeError
    T* at(unsigned index) override;                      // grows to index + 1 unless fixed (rangeError)
    // An item-by-item copy of other; on a different count the storage is exactly other's count.
    virtual void assign(const KVSArray<T>& other);
    virtual void setStep(int step);                      // least extra room taken when the array grows

    // Sets count; items revealed get fillValue (useFill) or T(); never exposes old spare values.
    void resize(unsigned newCount, bool useFill);
    const T& append(const T& value);                     // the stored copy (valid until the next growth)
    void appendAll(const KVSArray<T>& other);            // other's items behind the own, in order
    void appendReversed(const KVSArray<T>& other);       // other's first item becomes the last
    int find(const T& value, unsigned& index) const;     // 1 and the first match, else 0 and count
    int removeItem(const T& value);                      // the last item fills the hole; 1 when found
    void removeAt(unsigned index);                       // the same by index; index >= count is rangeError

    unsigned capacity() const { return capacity_; }
    int step() const { return step_; }
    bool isFixed() const { return fixed_ != 0; }
    void setFixed(bool fixed) { fixed_ = fixed ? 1 : 0; }

private:
    void growFor(unsigned index);   // makes index valid, or rangeError on a fixed array
    void fill(unsigned from, unsigned to, bool useFill);

    unsigned capacity_ = 0;
    int step_ = kDefaultStep;
    int fixed_ = 0;
};

template <class T>
KVNArray<T>::KVNArray(unsigned count, const T& fillValue, int step)
    : KVSArray<T>(count, fillValue), capacity_(count), step_(step)
{
}

template <class T>
KVNArray<T>::KVNArray(const KVNArray& other)
    : KVSArray<T>(other), capacity_(other.count_), step_(other.step_), fixed_(other.fixed_)
{
}

template <class T>
KVNArray<T>& KVNArray<T>::operator=(const KVNArray& other)
{
    assign(other);
    return *this;
}

template <class T>
KVNArray<T>::KVNArray(KVNArray&& other) noexcept
    : KVSArray<T>(std::move(other)), capacity_(other.capacity_), step_(other.step_),
      fixed_(other.fixed_)
{
    other.capacity_ = 0;
}

template <class T>
KVNArray<T>& KVNArray<T>::operator=(KVNArray&& other) noexcept
{
    if (this == &other)
        return *this;
    KVSArray<T>::operator=(std::move(other));
    capacity_ = other.capacity_;
    step_ = other.step_;
    fixed_ = other.fixed_;
    other.capacity_ = 0;
    return *this;
}

template <class T>
KVNArray<T>::~KVNArray()
{
    capacity_ = 0;
}

template <class T>
void KVNArray<T>::clear()
{
    KVSArray<T>::clear();
    capacity_ = 0;
}

template <class T>
void KVNArray<T>::growFor(unsigned index)
{
    if (index < this->count_)
        return;
    if (fixed_ || index == UINT32_MAX)
        rangeError();
    resize(index + 1, true);
}

template <class T>
void KVNArray<T>::set(unsigned index, const T& value)
{
    growFor(index);
    this->items_[index] = value;
}

template <class T>
const T* KVNArray<T>::at(unsigned index) const
{
    return KVSArray<T>::at(index);
}

template <class T>
T* KVNArray<T>::at(unsigned index)
{
    growFor(index);
    return &this->items_[index];
}

template <class T>
void KVNArray<T>::assign(const KVSArray<T>& other)
{
    if (this == &other)
        return;
    if (other.count() != this->count_) {
        T* items = allocItems<T>(other.count());
        delete[] this->items_;
        this->items_ = items;
        this->count_ = other.count();
        capacity_ = other.count();
    }
    for (unsigned i = 0; i < this->count_; ++i)
        this->items_[i] = *other.at(i);
}

template <class T>
void KVNArray<T>::setStep(int step)
{
    step_ = step;
}

template <class T>
void KVNArray<T>::fill(unsigned from, unsigned to, bool useFill)
{
    for (unsigned i = from; i < to; ++i)
        this->items_[i] = useFill ? this->fillValue_ : T();
}

template <class T>
void KVNArray<T>::resize(unsigned newCount, bool useFill)
{
    if (newCount == this->count_)
        return;
    if (newCount > capacity_) {
        // 64-bit sum: a count near the 32-bit limit must not wrap into a small allocation.
        const unsigned step = unsigned(step_ > 0 ? step_ : 0);
        if (std::uint64_t(newCount) + step > UINT32_MAX)
            rangeError();
        unsigned capacity = unsigned(grownCapacity(capacity_, newCount, step, UINT32_MAX));
        T* items = allocItems<T>(capacity);
        for (unsigned i = 0; i < this->count_; ++i)
            items[i] = std::move(this->items_[i]);
        delete[] this->items_;
        this->items_ = items;
        capacity_ = capacity;
    }
    if (newCount > this->count_)
        fill(this->count_, newCount, useFill);
    this->count_ = newCount;
}

template <class T>
const T& KVNArray<T>::append(const T& value)
{
    T copy = value;   // value may live in this array's own storage
    unsigned index = this->count_;
    resize(index + 1, true);
    this->items_[index] = copy;
    return this->items_[index];
}

template <class T>
void KVNArray<T>::appendAll(const KVSArray<T>& other)
{
    KVSArray<T> source(other);   // other may be this array
    unsigned old = this->count_;
    resize(old + source.count(), true);
    for (unsigned i = 0; i < source.count(); ++i)
        this->items_[old + i] = *source.at(i);
}

template <class T>
void KVNArray<T>::appendReversed(const KVSArray<T>& other)
{
    KVSArray<T> source(other);
    unsigned old = this->count_;
    unsigned n = source.count();
    resize(old + n, true);
    for (unsigned i = 0; i < n; ++i)
        this->items_[old + i] = *source.at(n - 1 - i);
}

template <class T>
int KVNArray<T>::find(const T& value, unsigned& index) const
{
    for (index = 0; index < this->count_; ++index)
        if (this->items_[index] == value)
            return 1;
    return 0;
}

template <class T>
int KVNArray<T>::removeItem(const T& value)
{
    unsigned index;
    if (!find(value, index))
        return 0;
    removeAt(index);
    return 1;
}

template <class T>
void KVNArray<T>::removeAt(unsigned index)
{
    if (index >= this->count_)
        rangeError();
    unsigned last = this->count_ - 1;
    if (index != last)
        this->items_[index] = this->items_[last];
    this->count_ = last;
}
