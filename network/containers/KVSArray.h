// network/containers/KVSArray.h
//
// KVSArray<T>: a range-tested array of a fixed number of items. Every index is checked: an index
// at or beyond count() ends the process through rangeError, so callers never get a fault back.
// Items are copied with T's assignment, so element types that embed arrays copy by value.
#pragma once

#include "network/containers/fatalErrors.h"

#include <utility>

template <class T>
class KVSArray {
public:
    // count items, each set to fillValue.
    explicit KVSArray(unsigned count = 0, const T& fillValue = T());
    KVSArray(const KVSArray& other);              // same fill value, count and items
    KVSArray& operator=(const KVSArray& other);   // the same, replacing the own items
    // Moves take the storage over and leave the source empty (count 0), so a growing array of
    // arrays hands its items' storage on instead of copying every one.
    KVSArray(KVSArray&& other) noexcept;
    KVSArray& operator=(KVSArray&& other) noexcept;
    virtual ~KVSArray();                          // frees the storage

    virtual void clear();                                // frees the storage; count 0
    virtual void set(unsigned index, const T& value);    // index >= count: rangeError
    virtual const T* at(unsigned index) const;           // the item's address; index >= count: rangeError
    virtual T* at(unsigned index);                       // the same, for writing
    virtual void copyValues(const KVSArray& other);      // copies only when the counts are equal

    unsigned count() const { return count_; }
    const T& fillValue() const { return fillValue_; }

protected:
    T fillValue_;
    T* items_ = nullptr;
    unsigned count_ = 0;
};

template <class T>
KVSArray<T>::KVSArray(unsigned count, const T& fillValue) : fillValue_(fillValue)
{
    items_ = allocItems<T>(count);
    count_ = count;
    for (unsigned i = 0; i < count_; ++i)
        items_[i] = fillValue_;
}

template <class T>
KVSArray<T>::KVSArray(const KVSArray& other) : fillValue_(other.fillValue_)
{
    items_ = allocItems<T>(other.count_);
    count_ = other.count_;
    for (unsigned i = 0; i < count_; ++i)
        items_[i] = other.items_[i];
}

template <class T>
KVSArray<T>& KVSArray<T>::operator=(const KVSArray& other)
{
    if (this == &other)
        return *this;
    T* items = allocItems<T>(other.count_);
    for (unsigned i = 0; i < other.count_; ++i)
        items[i] = other.items_[i];
    delete[] items_;
    items_ = items;
    count_ = other.count_;
    fillValue_ = other.fillValue_;
    return *this;
}

template <class T>
KVSArray<T>::KVSArray(KVSArray&& other) noexcept
    : fillValue_(std::move(other.fillValue_)), items_(other.items_), count_(other.count_)
{
    other.items_ = nullptr;
    other.count_ = 0;
}

template <class T>
KVSArray<T>& KVSArray<T>::operator=(KVSArray&& other) noexcept
{
    if (this == &other)
        return *this;
    delete[] items_;
    items_ = other.items_;
    count_ = other.count_;
    fillValue_ = std::move(other.fillValue_);
    other.items_ = nullptr;
    other.count_ = 0;
    return *this;
}

template <class T>
KVSArray<T>::~KVSArray()
{
    delete[] items_;
    items_ = nullptr;
    count_ = 0;
}

template <class T>
void KVSArray<T>::clear()
{
    delete[] items_;
    items_ = nullptr;
    count_ = 0;
}

template <class T>
void KVSArray<T>::set(unsigned index, const T& value)
{
    if (index >= count_)
        rangeError();
    items_[index] = value;
}

template <class T>
const T* KVSArray<T>::at(unsigned index) const
{
    if (index >= count_)
        rangeError();
    return &items_[index];
}

template <class T>
T* KVSArray<T>::at(unsigned index)
{
    if (index >= count_)
        rangeError();
    return &items_[index];
}

template <class T>
void KVSArray<T>::copyValues(const KVSArray& other)
{
    if (other.count_ != count_ || this == &other)
        return;
    for (unsigned i = 0; i < count_; ++i)
        items_[i] = other.items_[i];
}
