// network/zerofinders/zf_sampleStore.h
//
// zf_sampleStore: every sample of one zero search, ordered by x, and four priority maps over
// them — sign changes, interesting extrema, gaps (distance to the next sample) and limits (a
// defined sample next to an undefined one). Adding a sample keeps all maps consistent with the
// new neighbourhood; a strategy takes the best entry of its map and samples there.
//
// The maps are std::map, not PatriciaTree: the finder needs the predecessor of an absent x, the
// largest key and the last entry, and the trie offers only forward traversal with private nodes.
// std::map gives all of them in logarithmic time; its nodes are freed by clear.
// A search adds a node per sample to several maps, and an iterative step searches on every drag
// step: the nodes come from the store's own pool, which keeps them for the next search.
#pragma once

#include <cstdint>
#include <map>
#include <memory_resource>

class cnContext;
class yCalculatorN;
struct zf_listEntry;
struct zf_signEntry;

// The root of the secant through (x1, y1) and (x2, y2); the midpoint when y1 and y2 are
// (nearly) equal or their difference is not a number.
double secant(double x1, double y1, double x2, double y2);

struct zf_sample {
    double x = 0.0;
    double y = 0.0;            // 0 for an undefined sample
    int valid = 0;             // the function is defined at x
    int nearZero = 0;          // |y| <= epsZeroY (set by the zero test)
    int isZero = 0;            // accepted as a zero
    zf_signEntry* signChange = nullptr;   // sign change between this sample and its successor
    zf_listEntry* gapEntry = nullptr;
    zf_sample* gapNext = nullptr;
    zf_sample* gapPrev = nullptr;
    zf_listEntry* extremumEntry = nullptr;
    zf_sample* extremumNext = nullptr;
    zf_sample* extremumPrev = nullptr;
    zf_listEntry* limitEntry = nullptr;   // limit of the gap to the successor
    zf_sample* limitNext = nullptr;
    zf_sample* limitPrev = nullptr;
};

// One key of an extremum, gap or limit map: the samples sharing it, most recent first.
struct zf_listEntry {
    double key = 0.0;
    zf_sample* head = nullptr;
};

struct zf_signEntry {
    unsigned number = 0;
    zf_sample* sample = nullptr;
};

// Sign changes are handed out in the bit order of their number read least significant byte
// first (each byte from its top bit): for numbers below 256 the smallest first.
struct zf_signOrder {
    bool operator()(unsigned a, unsigned b) const;
};

// A map from double keys to lists of samples; which link fields of a sample it uses is fixed at
// construction, so the three maps share the code.
class zf_keyedLists {
public:
    using EntryLink = zf_listEntry* zf_sample::*;
    using SampleLink = zf_sample* zf_sample::*;
    zf_keyedLists(EntryLink entry, SampleLink next, SampleLink prev,
                  std::pmr::memory_resource* pool);   // the nodes' memory, not owned

    void add(zf_sample* sample, double key);   // NaN keys are not stored; -0 is +0
    void remove(zf_sample* sample);            // nothing when the sample is in no list
    // The most recent sample of the largest key, removed from its list; null when empty.
    zf_sample* takeLargest(double* key);
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }

private:
    std::pmr::map<double, zf_listEntry> entries_;
    EntryLink entry_;
    SampleLink next_;
    SampleLink prev_;
};

class zf_sampleStore {
public:
    zf_sampleStore(yCalculatorN* function, cnContext* context, double minSpacing, double epsZeroY,
                   double minZeroDistance);
    zf_sampleStore(const zf_sampleStore&) = delete;
    zf_sampleStore& operator=(const zf_sampleStore&) = delete;

    void clear();                                     // every sample and every map entry
    void setFunction(yCalculatorN* f) { function_ = f; }

    // Adds a sample and updates every map; null (nothing added) when a sample exists at x or a
    // neighbour lies closer than minSpacing.
    zf_sample* add(double x, double y, bool defined);
    zf_sample* find(double x);
    zf_sample* predecessor(double x);                 // largest x below, x stored or not
    zf_sample* successor(double x);                   // smallest x above
    zf_sample* first();                               // smallest x
    // A sample lies at x or closer to it than minSpacing: one taken there would be refused.
    bool crowds(double x);
    unsigned count() const { return unsigned(samples_.size()); }

    // Zero test of the sample at x (sets nearZero and isZero); 1 for a zero.
    int zeroTest(double x);
    unsigned getNextNumber() const { return nextNumber_; }
    // Removes the sign changes numbered above `number` (those a zero sample has just made).
    void removeSignChangesAbove(unsigned number);
    void removeExtremum(zf_sample* s) { extrema_.remove(s); }

    // The takes of the strategies; entries outside (lo, hi) are dropped. Null when none is left.
    zf_sample* takeGap();
    zf_sample* takeExtremum(double* key);
    zf_sample* takeLimit(double* key);
    zf_sample* takeSignChange();
    // Whether a sign change waits to be refined.
    bool hasSignChange() const { return !signChanges_.empty(); }

    double minSpacing;
    double epsZeroY;
    double minZeroDistance;
    double lo = -1.0;
    double hi = 1.0;

private:
    void recordSignChange(zf_sample* a, zf_sample* b);
    void removeSignChange(zf_sample* a, bool reportMissing);
    // x lies closer than minSpacing to its neighbour p below or s above (either may be null).
    bool tooClose(double x, const zf_sample* p, const zf_sample* s) const;
    void examineExtremum(zf_sample* m, zf_sample* l, zf_sample* r);
    void addLimit(zf_sample* left, zf_sample* right);
    bool acceptedLikeGap(const zf_sample* s);
    bool traceOn(int cnContext::*sw) const;

    yCalculatorN* function_;
    cnContext* context_;
    unsigned nextNumber_ = 0;
    std::pmr::unsynchronized_pool_resource pool_;   // before the maps: it outlives them
    std::pmr::map<double, zf_sample> samples_;
    zf_keyedLists extrema_;
    zf_keyedLists gaps_;
    zf_keyedLists limits_;
    std::pmr::map<unsigned, zf_signEntry, zf_signOrder> signChanges_;
};
