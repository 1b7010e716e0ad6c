// network/zerofinders/zf_mubi2.h
//
// zf_mubi2: the box-bisection zero finder of the multi-variable iterative step. It splits the box
// [-1, 1]^n axis by axis, always taking next the box of highest priority (large, small residual),
// and prefers boxes whose two opposite corners show a sign change in every result. A box is known
// only by those two corners. Before editing: corners are shared between a box and its children;
// only the box that made a corner deletes it (ownsCorner0/1).
#pragma once

#include "network/containers/PatriciaTree.h"
#include "network/containers/dblVector.h"
#include "network/zerofinders/multiVarZeroFinder.h"

#include <cmath>
#include <cstddef>

class yCalculatorN;

// A corner of a box and the function's results there.
struct zf_boxCorner {
    explicit zf_boxCorner(int n) : x(n), f(n) {}
    zf_boxCorner(const zf_boxCorner&) = delete;
    zf_boxCorner& operator=(const zf_boxCorner&) = delete;

    bool ok = false;   // compute_errors succeeded at x
    dblVector x;
    dblVector f;
};

class zf_areaBox2 {
public:
    // A box between two corners owned by nobody (the caller sets the ownership flags).
    zf_areaBox2(yCalculatorN* function, int axis, zf_boxCorner* corner0, zf_boxCorner* corner1);
    virtual ~zf_areaBox2();                        // deletes the children and the owned corners
    zf_areaBox2(const zf_areaBox2&) = delete;
    zf_areaBox2& operator=(const zf_areaBox2&) = delete;

    // volume / sqrt(|m|), m the smallest residual sum over the defined corners (10 when none).
    double priority();
    // The first defined corner whose results are all within the zero tolerance, or null;
    // remembered as zeroCorner.
    zf_boxCorner* findZeroCorner();
    bool hasSignChangeEverywhere() const;
    // Splits at the middle of the axis into child1 (low half) and child2 (high half), evaluating
    // the two new corners. Splitting a box twice ends the process (the maps never hand one out
    // twice).
    void split();
    // Evaluates a corner through the function; counts one evaluation.
    void evaluateCorner(zf_boxCorner* corner);

    int axis;
    double volume = -1.0;
    zf_areaBox2* child1 = nullptr;
    zf_areaBox2* child2 = nullptr;
    yCalculatorN* function;
    zf_boxCorner* zeroCorner = nullptr;
    int n;
    int evaluations = 0;   // evaluations made for this box since last read
    int cornerCount = 2;
    zf_boxCorner* corner0;
    zf_boxCorner* corner1;
    bool ownsCorner0 = false;
    bool ownsCorner1 = false;
    bool signChangeEverywhere = false;
};

// Key of the box maps: priority, then box number. The bits are those of keyBitOfDoubleAlt
// (priority, then the number's bytes in memory order) inverted, so that the tree's first key is
// the largest one: taking the best box is a first() and a remove().
struct zf_boxKey {
    double priority;
    int box;
};
static_assert(offsetof(zf_boxKey, box) == sizeof(double), "the box number must follow the priority");

struct zf_boxKeyKind {
    using Key = zf_boxKey;
    static constexpr int kBits = 64 + 8 * int(sizeof(int));
    static int bit(Key key, int i) { return 1 - keyBitOfDoubleAlt(&key, i); }
    static Key normalise(Key key)
    {
        if (key.priority == 0.0)
            key.priority = 0.0;
        return key;
    }
    static bool storable(Key key) { return !std::isnan(key.priority); }
    static bool equal(Key a, Key b) { return a.priority == b.priority && a.box == b.box; }
    static bool singleFollows(Key stored, Key key)
    {
        for (int i = 0; i < kBits; ++i)
            if (bit(stored, i) != bit(key, i))
                return bit(stored, i) == 1;
        return false;
    }
};

using zf_boxMap = PatriciaTree<zf_boxKeyKind, zf_areaBox2*>;

class zf_mubi2 : public multiVarZeroFinder {
public:
    zf_mubi2(cnContext* context, yCalculatorN* function);   // neither pointer is owned
    ~zf_mubi2() override = default;

    // Searches a zero in [-1, 1]^n within the budget of evaluations; non-zero when found (the
    // network then holds it), 0 otherwise.
    int evaluate() override;
    // The base work, then n and the budget by dimension (1: 100, 2: 2000, 3: 900, 4: 1500,
    // 5 and more: 3000, none: 1); the steps counter restarts.
    void setFunction(yCalculatorN* f) override;
    int stepsTaken() const { return steps; }   // evaluations of the last search

protected:
    int n = 0;

private:
    // Files a box in the sign-change map or the other one under (priority, number).
    void enter(zf_boxMap& signChangeMap, zf_boxMap& otherMap, zf_areaBox2* box, int number);
    // Takes the entry with the largest key, from the sign-change map first.
    zf_areaBox2* takeBest(zf_boxMap& signChangeMap, zf_boxMap& otherMap);
    int report(zf_boxCorner* zero);   // evaluates the zero again and prints what the switches ask
};
