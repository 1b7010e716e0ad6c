// network/containers/cursorShapeBuffer.cpp
#include "network/containers/cursorShapeBuffer.h"

#include "network/containers/ArrayGrowth.h"
#include "network/containers/fatalErrors.h"

#include <cstdint>

// A negative step counts as 0, which keeps the unsigned conversions in resize() valid.
cursorShapeBuffer::cursorShapeBuffer(int step) : step_(step > 0 ? step : 0)
{
}

cursorShapeBuffer::~cursorShapeBuffer()
{
    delete[] items_;
    items_ = nullptr;
    size_ = capacity_ = 0;
}

int cursorShapeBuffer::find(int value, int& index) const
{
    // The caller's index is the loop counter itself, so a miss leaves it at size_.
    for (index = 0; index < size_; ++index)
        if (items_[index] == value)
            return 1;
    return 0;
}

void cursorShapeBuffer::moveToFront(int index)
{
    if (index <= 0 || index >= size_)
        return;
    int moved = items_[index];
    // Runs from the back so that each item is read before it is overwritten: 7, 8, 9 with index 2
    // becomes 9, 7, 8.
    for (int i = index; i > 0; --i)
        items_[i] = items_[i - 1];
    items_[0] = moved;
    if (current_ == index)
        current_ = 0;
}

void cursorShapeBuffer::resize(int newSize, bool zeroFill)
{
    if (newSize < 0)
        rangeError();
    if (newSize <= size_) {
        // Capacity and current_ stay as they are; the owner looks after the current index.
        size_ = newSize;
        return;
    }
    if (newSize > capacity_) {
        // Added in 64 bits, since a newSize near INT32_MAX plus the step would overflow an int.
        if (std::uint64_t(newSize) + unsigned(step_) > INT32_MAX)
            rangeError();
        int capacity = int(grownCapacity(unsigned(capacity_), unsigned(newSize), unsigned(step_),
                                         INT32_MAX));
        int* items = allocItems<int>(unsigned(capacity));
        for (int i = 0; i < size_; ++i)
            items[i] = items_[i];
        delete[] items_;
        items_ = items;
        capacity_ = capacity;
    }
    // Slots revealed again after a shrink still hold their old ids unless they are cleared here.
    if (zeroFill)
        for (int i = size_; i < newSize; ++i)
            items_[i] = 0;
    size_ = newSize;
}

int& cursorShapeBuffer::at(int index)
{
    // Access never grows this list, so resize() has to come first.
    if (index < 0 || index >= size_)
        rangeError();
    return items_[index];
}

int cursorShapeBuffer::at(int index) const
{
    if (index < 0 || index >= size_)
        rangeError();
    return items_[index];
}
