// network/containers/cursorShapeBuffer.h
//
// cursorShapeBuffer: the growable list of cursor shape ids that the symbol manager cycles through
// for its canvas, with a current index that the owner keeps. moveToFront brings a shape to the
// front and keeps the others in order, so recently used shapes stay near the front.
#pragma once

class cursorShapeBuffer {
public:
    explicit cursorShapeBuffer(int step = 5);   // empty
    cursorShapeBuffer(const cursorShapeBuffer&) = delete;
    cursorShapeBuffer& operator=(const cursorShapeBuffer&) = delete;
    virtual ~cursorShapeBuffer();               // frees the storage; size and capacity 0

    int find(int value, int& index) const;      // 1 and the first match, else 0 and index == size
    // 0 < index < size: the item moves to position 0, items before it move up by one; a current
    // index equal to index becomes 0. Other indexes change nothing.
    void moveToFront(int index);
    // Grows to newSize + step items when needed, or 1.5 times the capacity when that is more;
    // revealed items become 0 when zeroFill is set.
    void resize(int newSize, bool zeroFill);

    int& at(int index);                         // index outside 0 ... size - 1: rangeError
    int at(int index) const;
    int size() const { return size_; }
    int capacity() const { return capacity_; }
    int current() const { return current_; }
    void setCurrent(int index) { current_ = index; }

private:
    int* items_ = nullptr;
    int size_ = 0;
    int capacity_ = 0;
    int step_;
    int current_ = 0;
};
