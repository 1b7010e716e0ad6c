// network/containers/cn_arr.h
//
// cn_arr: the array of element pointers that every network element embeds (parts, wholes, users,
// the objects of a constraint). It owns the pointer storage, not the elements. Counts are 16-bit:
// an array holds at most kMaxCount items, and asking for more ends the process through rangeError
// instead of wrapping the count and overrunning the storage.
#pragma once

#include <cstdint>

class cn_element;

class cn_arr {
public:
    static constexpr unsigned kMaxCount = 65535;   // the 16-bit count's limit, fixed

    explicit cn_arr(unsigned step = 0, bool fixed = false);   // empty
    cn_arr(const cn_arr&) = delete;
    cn_arr& operator=(const cn_arr&) = delete;
    ~cn_arr();                                        // frees the storage; count and capacity 0

    // The one indexing rule of the elements: past the end the array first grows to index + 1
    // (new items null), or ends the process through rangeError when it is fixed.
    cn_element*& at(unsigned index);
    cn_element* at(unsigned index) const;             // no growth: index >= count is rangeError

    int find(const cn_element* element, unsigned& index) const;   // 1 and the first match, else 0 and count
    // Searches from pos: 1 with pos on the first match (not beyond it), else 0 with pos == count.
    int findFrom(const cn_element* element, unsigned& pos) const;
    // newCount <= count only lowers count; growing past capacity allocates newCount + step
    // pointers, or 1.5 times the capacity when that is more (at most kMaxCount); zeroFill nulls
    // the revealed items. newCount > kMaxCount: rangeError.
    void resize(unsigned newCount, bool zeroFill);

    unsigned count() const { return count_; }
    unsigned capacity() const { return capacity_; }
    unsigned step() const { return step_; }
    void setStep(unsigned step);                      // above kMaxCount: rangeError
    bool isFixed() const { return fixed_ != 0; }
    void setFixed(bool fixed) { fixed_ = fixed ? 1 : 0; }

private:
    void growTo(unsigned index);           // the slow path of at: grow to index + 1, or rangeError
    [[noreturn]] static void outOfRange(); // rangeError

    cn_element** items_ = nullptr;
    std::uint16_t count_ = 0;
    std::uint16_t capacity_ = 0;
    std::uint16_t step_ = 0;
    std::uint16_t fixed_ = 0;
};

// Inline: every element access of a drag step comes through here.
inline cn_element*& cn_arr::at(unsigned index)
{
    if (index >= count_)
        growTo(index);
    return items_[index];
}

inline cn_element* cn_arr::at(unsigned index) const
{
    if (index >= count_)
        outOfRange();
    return items_[index];
}
