// network/containers/cn_arr.cpp
#include "network/containers/cn_arr.h"

#include "network/containers/ArrayGrowth.h"
#include "network/containers/NetworkMemory.h"
#include "network/containers/fatalErrors.h"

#include <new>

namespace {

// The items come from the network's pools, beside the elements that hold them.
cn_element** newItems(unsigned capacity)
{
    // An allocation failure becomes memoryError() here. That call must not return, since no value
    // follows it.
    try {
        return static_cast<cn_element**>(networkAllocate(capacity * sizeof(cn_element*)));
    } catch (const std::bad_alloc&) {
        memoryError();
    }
}

void freeItems(cn_element** items, unsigned capacity)
{
    // The byte count is computed from the capacity, so callers must pass the one the block was
    // allocated with.
    networkFree(items, capacity * sizeof(cn_element*));
}

} // namespace

cn_arr::cn_arr(unsigned step, bool fixed)
{
    setStep(step);
    setFixed(fixed);
}

cn_arr::~cn_arr()
{
    freeItems(items_, capacity_);
    items_ = nullptr;
    count_ = capacity_ = 0;
}

void cn_arr::setStep(unsigned step)
{
    // Checked before the narrowing below, where 65536 would turn into 0.
    if (step > kMaxCount)
        rangeError();
    step_ = std::uint16_t(step);
}

void cn_arr::growTo(unsigned index)
{
    // The last index that can grow is 65534, giving a count of 65535. Testing before the addition
    // also keeps index + 1 from wrapping to 0.
    if (fixed_ || index >= kMaxCount)
        rangeError();
    resize(index + 1, true);
}

void cn_arr::outOfRange()
{
    rangeError();
}

int cn_arr::find(const cn_element* element, unsigned& index) const
{
    index = 0;
    return findFrom(element, index);
}

int cn_arr::findFrom(const cn_element* element, unsigned& pos) const
{
    for (; pos < count_; ++pos)
        if (items_[pos] == element)
            return 1;
    // Also pulls back a start position that lay beyond the end, so a miss reports exactly count_.
    pos = count_;
    return 0;
}

void cn_arr::resize(unsigned newCount, bool zeroFill)
{
    if (newCount > kMaxCount)
        rangeError();
    // Shrinking keeps the storage and leaves the dropped pointers in it.
    if (newCount <= count_) {
        count_ = std::uint16_t(newCount);
        return;
    }
    if (newCount > capacity_) {
        // Parts, wholes and users grow one at a time with step 0: half again the capacity keeps
        // that linear. Cut at what the 16-bit capacity can count.
        std::uint64_t wanted = grownCapacity(capacity_, newCount, step_, kMaxCount);
        unsigned capacity = unsigned(wanted > kMaxCount ? kMaxCount : wanted);
        cn_element** items = newItems(capacity);
        for (unsigned i = 0; i < count_; ++i)
            items[i] = items_[i];
        for (unsigned i = count_; i < capacity; ++i)
            items[i] = nullptr;
        // Must run before capacity_ is overwritten, because the old block is freed by its old
        // size.
        freeItems(items_, capacity_);
        items_ = items;
        capacity_ = std::uint16_t(capacity);
    }
    // Needed even without a new allocation: after a shrink, the slots past count_ may still hold
    // old pointers.
    if (zeroFill)
        for (unsigned i = count_; i < newCount; ++i)
            items_[i] = nullptr;
    count_ = std::uint16_t(newCount);
}
