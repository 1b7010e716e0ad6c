// network/containers/arrayOfObjPoiVec.h
//
// arrayOfObjPoiVec: the buckets that sort objects while the manager builds the order in which
// object groups enter the distribution search. The position of a type letter in the type-order
// text is its bucket's rank; '?' marks where untyped objects go and '@' where the changed object
// and its parts go. Every bucket pair has a "second" half for objects the manager classifies apart.
#pragma once

#include "network/containers/KVNArray.h"

#include <array>
#include <string>
#include <vector>

class cnContext;
class cn_object;

class arrayOfObjPoiVec {
public:
    using Bucket = KVNArray<cn_object*>;

    // Reads DBG_B_USE_TYPE_IN_DA and DBG_B_REVS_SORT from the context and takes the context's
    // type order of `mode` (0 first table, 1 second) for startLetter. The output is not owned.
    arrayOfObjPoiVec(const cnContext& context, unsigned capacity, Bucket* output, char startLetter,
                     unsigned char mode);
    arrayOfObjPoiVec(const arrayOfObjPoiVec&) = delete;
    arrayOfObjPoiVec& operator=(const arrayOfObjPoiVec&) = delete;
    virtual ~arrayOfObjPoiVec() = default;

    // One type bucket per character in each set; a later duplicate character wins the letter map.
    void setTypeOrder(const char* text);
    // '?' becomes 'p', 'r', 'd' or 'c' for an object of state 1 to 4; a letter without bucket
    // (or types off) sends the object to the other bucket.
    void addByType(char letter, cn_object* object, bool second);
    void addOther(cn_object* object, bool second);
    void addSubOfStart(cn_object* object, bool second);
    void addStart(cn_object* object);
    // Type buckets in text order into the output, others after '?' (or at the end), start buckets
    // after '@'; each bucket reversed when reverse is set. Flushed buckets are emptied.
    void flush();
    // Appends the sub-of-start buckets (first, second) and the start bucket, in their own order.
    void flushStart();
    void clearBuckets();

    const std::string& typeOrder() const { return typeOrder_; }

private:
    void appendBucket(Bucket& bucket, bool reversed);
    void appendStartBuckets(bool reversed);

    unsigned char mode_;
    bool useTypes_;
    bool reverse_;
    Bucket start_;
    std::array<Bucket, 2> subOfStart_;
    std::array<Bucket, 2> other_;
    std::array<std::vector<Bucket>, 2> typeBuckets_;
    std::array<int, 256> letterMap_;   // indexed by the letter as unsigned char; -1 for none
    std::string typeOrder_;
    Bucket* output_;
};
