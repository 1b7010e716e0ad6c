// network/containers/KVSQueue.h
//
// KVSQueue<T>: a ring queue of fixed capacity; item i (0 = first) sits at ring position
// (head + i) mod capacity. Pushing into a full queue ends the process through rangeError,
// so the owner sizes it for the worst case (KVNQueue grows instead).
#pragma once

#include "network/containers/fatalErrors.h"

template <class T>
class KVSQueue {
public:
    explicit KVSQueue(unsigned capacity = 0);   // empty, head 0
    KVSQueue(const KVSQueue&) = delete;
    KVSQueue& operator=(const KVSQueue&) = delete;
    virtual ~KVSQueue();                        // frees the storage; capacity, head, count 0

    virtual void pushFront(const T& value);     // full: rangeError; head moves back one position
    virtual void pushBack(const T& value);      // full: rangeError
    // Copies other's items in queue order to ring positions 0 ...; too small: rangeError.
    virtual void assign(const KVSQueue& other);

    // The first item sits at head; taking it advances head modulo capacity.
    T& front();                                  // empty: rangeError
    T popFront();                                // empty: rangeError
    const T& item(unsigned i) const;             // item i in queue order; i >= count: rangeError

    unsigned count() const { return count_; }
    unsigned capacity() const { return capacity_; }
    unsigned head() const { return head_; }
    bool isEmpty() const { return count_ == 0; }

protected:
    // Replaces the storage by capacity items holding the queue at positions 0 ... count - 1.
    void reallocate(unsigned capacity);

    T* items_ = nullptr;
    unsigned capacity_ = 0;
    unsigned head_ = 0;
    unsigned count_ = 0;
};

template <class T>
KVSQueue<T>::KVSQueue(unsigned capacity) : capacity_(capacity)
{
    items_ = allocItems<T>(capacity);
}

template <class T>
KVSQueue<T>::~KVSQueue()
{
    delete[] items_;
    items_ = nullptr;
    capacity_ = head_ = count_ = 0;
}

template <class T>
void KVSQueue<T>::pushFront(const T& value)
{
    if (count_ >= capacity_)
        rangeError();
    head_ = head_ == 0 ? capacity_ - 1 : head_ - 1;
    items_[head_] = value;
    ++count_;
}

template <class T>
void KVSQueue<T>::pushBack(const T& value)
{
    if (count_ >= capacity_)
        rangeError();
    items_[(head_ + count_) % capacity_] = value;
    ++count_;
}

template <class T>
void KVSQueue<T>::assign(const KVSQueue& other)
{
    if (this == &other)
        return;
    if (capacity_ < other.count_)
        rangeError();
    for (unsigned i = 0; i < other.count_; ++i)
        items_[i] = other.item(i);
    count_ = other.count_;
    head_ = 0;
}

template <class T>
T& KVSQueue<T>::front()
{
    if (count_ == 0)
        rangeError();
    return items_[head_];
}

template <class T>
T KVSQueue<T>::popFront()
{
    T value = front();
    head_ = (head_ + 1) % capacity_;
    --count_;
    return value;
}

template <class T>
const T& KVSQueue<T>::item(unsigned i) const
{
    if (i >= count_)
        rangeError();
    return items_[(head_ + i) % capacity_];
}

template <class T>
void KVSQueue<T>::reallocate(unsigned capacity)
{
    T* items = allocItems<T>(capacity);
    for (unsigned i = 0; i < count_; ++i)
        items[i] = items_[(head_ + i) % capacity_];
    delete[] items_;
    items_ = items;
    capacity_ = capacity;
    head_ = 0;
}
