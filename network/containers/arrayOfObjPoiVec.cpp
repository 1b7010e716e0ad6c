// network/containers/arrayOfObjPoiVec.cpp
#include "network/containers/arrayOfObjPoiVec.h"

#include "network/cnContext.h"
#include "network/graph/cn_element.h"

namespace {

// Only '?' is looked up; any other letter passes through even when the object has a state. A null
// object, or a state outside 1 to 4, keeps '?'.
char stateLetter(const cn_object* object, char letter)
{
    if (letter != '?' || object == nullptr)
        return letter;
    switch (object->getState()) {
    case 1: return 'p';
    case 2: return 'r';
    case 3: return 'd';
    case 4: return 'c';
    default: return letter;
    }
}

}  // namespace

arrayOfObjPoiVec::arrayOfObjPoiVec(const cnContext& context, unsigned capacity, Bucket* output,
                                   char startLetter, unsigned char mode)
    : mode_(mode),
      useTypes_(context.DBG_B_USE_TYPE_IN_DA != 0),
      reverse_(context.DBG_B_REVS_SORT != 0),
      output_(output)
{
    (void)capacity;   // buckets grow by their step; the hint only mattered for fixed storage
    letterMap_.fill(-1);
    setTypeOrder(context.getTypeOrder(mode_ == 1, startLetter));
}

void arrayOfObjPoiVec::setTypeOrder(const char* text)
{
    typeOrder_ = text == nullptr ? "" : text;
    letterMap_.fill(-1);
    // The position in the text doubles as the index into typeBuckets_. With "a?a" the letter 'a'
    // ends at 2, so the bucket at 0 stays empty.
    for (size_t i = 0; i < typeOrder_.size(); ++i)
        letterMap_[static_cast<unsigned char>(typeOrder_[i])] = static_cast<int>(i);
    // Fresh buckets replace the old ones, so objects added under the previous order are dropped,
    // not carried over.
    for (auto& set : typeBuckets_)
        set.assign(typeOrder_.size(), Bucket());
    clearBuckets();
}

void arrayOfObjPoiVec::addByType(char letter, cn_object* object, bool second)
{
    letter = stateLetter(object, letter);
    // The cast keeps a letter above 127 from becoming a negative index where char is signed.
    int index = letterMap_[static_cast<unsigned char>(letter)];
    // With the order "p?r", a '?' object of state 2 becomes 'r' and lands in bucket 2. One that
    // stays '?' uses bucket 1, which flush() empties just before the other buckets.
    if (!typeOrder_.empty() && useTypes_ && index >= 0)
        typeBuckets_[second ? 1 : 0][static_cast<size_t>(index)].append(object);
    else
        addOther(object, second);
}

void arrayOfObjPoiVec::addOther(cn_object* object, bool second)
{
    other_[second ? 1 : 0].append(object);
}

void arrayOfObjPoiVec::addSubOfStart(cn_object* object, bool second)
{
    subOfStart_[second ? 1 : 0].append(object);
}

void arrayOfObjPoiVec::addStart(cn_object* object)
{
    start_.append(object);
}

void arrayOfObjPoiVec::appendBucket(Bucket& bucket, bool reversed)
{
    // Without an output the objects are simply dropped, because the bucket is emptied either way.
    if (output_ != nullptr) {
        if (reversed)
            output_->appendReversed(bucket);
        else
            output_->appendAll(bucket);
    }
    bucket.clear();
}

void arrayOfObjPoiVec::appendStartBuckets(bool reversed)
{
    // The flag turns round the objects inside each bucket; the sequence of the three buckets stays
    // the same.
    appendBucket(subOfStart_[0], reversed);
    appendBucket(subOfStart_[1], reversed);
    appendBucket(start_, reversed);
}

void arrayOfObjPoiVec::flush()
{
    // Remembers whether a '?' gave the untyped objects their place; without one they go last. An
    // empty order text therefore outputs just the other buckets.
    bool otherPlaced = false;
    for (size_t i = 0; i < typeOrder_.size(); ++i) {
        appendBucket(typeBuckets_[0][i], reverse_);
        appendBucket(typeBuckets_[1][i], reverse_);
        if (typeOrder_[i] == '?') {
            appendBucket(other_[0], reverse_);
            appendBucket(other_[1], reverse_);
            otherPlaced = true;
        } else if (typeOrder_[i] == '@') {
            // If the text has no '@', the start buckets stay filled until flushStart() or
            // clearBuckets(). After an '@' they are empty, so a later flushStart() adds nothing.
            appendStartBuckets(reverse_);
        }
    }
    if (!otherPlaced) {
        appendBucket(other_[0], reverse_);
        appendBucket(other_[1], reverse_);
    }
}

void arrayOfObjPoiVec::flushStart()
{
    // Ignores reverse_: this path keeps the order in which the objects were added.
    appendStartBuckets(false);
}

void arrayOfObjPoiVec::clearBuckets()
{
    start_.clear();
    for (int s = 0; s < 2; ++s) {
        subOfStart_[s].clear();
        other_[s].clear();
        for (Bucket& bucket : typeBuckets_[s])
            bucket.clear();
    }
}
