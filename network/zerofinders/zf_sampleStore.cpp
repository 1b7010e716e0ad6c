// network/zerofinders/zf_sampleStore.cpp
#include "network/zerofinders/zf_sampleStore.h"

#include "network/cnContext.h"
#include "network/zerofinders/zeroFinderTolerances.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

// NaN passes through unchanged, so both add() methods turn it away first: it has no place in an
// ordered map.
double keyOf(double key)
{
    return key == 0.0 ? 0.0 : key;   // -0 and +0 are one key
}

}  // namespace

// The points (1, 2) and (3, -2) give d = -4 and the root 1 - 2 * 2 / -4 = 2.
double secant(double x1, double y1, double x2, double y2)
{
    // Root of the line through both points: x = x1 - y1 (x2 - x1) / (y2 - y1).
    double d = y2 - y1;
    // A nearly level line has its root far off or nowhere, and a NaN gives no line at all. The
    // midpoint stays between the two points.
    if (std::isnan(d) || std::fabs(d) < zf::kFlatDifference)
        return (x1 + x2) / 2.0;
    return x1 - y1 * (x2 - x1) / d;
}

// Compares the lowest byte first, so this is not numeric order: 256 (bytes 0, 1) sorts before 1
// (bytes 1, 0), while 1 to 255 keep their usual order.
bool zf_signOrder::operator()(unsigned a, unsigned b) const
{
    for (unsigned byte = 0; byte < sizeof(unsigned); ++byte) {
        unsigned ba = (a >> (8 * byte)) & 0xffu;
        unsigned bb = (b >> (8 * byte)) & 0xffu;
        if (ba != bb)
            return ba < bb;
    }
    return false;
}

// The member pointers choose which link fields of a sample this object uses. One sample can so be
// in the extremum, gap and limit lists at the same time, but only once in each.
zf_keyedLists::zf_keyedLists(EntryLink entry, SampleLink next, SampleLink prev,
                             std::pmr::memory_resource* pool)
    : entries_(pool), entry_(entry), next_(next), prev_(prev)
{
}

void zf_keyedLists::add(zf_sample* sample, double key)
{
    // This returns before the removal below, so a sample that is already listed keeps its old key.
    if (std::isnan(key))
        return;
    // Must come before the entry is looked up: removing the sample can erase the entry of this
    // same key, and a reference taken earlier would then dangle.
    remove(sample);
    key = keyOf(key);
    zf_listEntry& entry = entries_[key];
    entry.key = key;
    // New samples go to the front, so among equal keys the latest one is taken first.
    sample->*next_ = entry.head;
    sample->*prev_ = nullptr;
    if (entry.head != nullptr)
        entry.head->*prev_ = sample;
    entry.head = sample;
    // The sample keeps the entry's address, which relies on entries_ leaving its elements in place
    // while others come and go.
    sample->*entry_ = &entry;
}

void zf_keyedLists::remove(zf_sample* sample)
{
    zf_listEntry* entry = sample->*entry_;
    if (entry == nullptr)
        return;
    zf_sample* next = sample->*next_;
    zf_sample* prev = sample->*prev_;
    if (prev != nullptr)
        prev->*next_ = next;
    else
        entry->head = next;
    if (next != nullptr)
        next->*prev_ = prev;
    sample->*entry_ = nullptr;
    sample->*next_ = nullptr;
    sample->*prev_ = nullptr;
    // An entry never stays behind empty, because takeLargest() uses the head of the last entry
    // without testing it. The erase comes last since it destroys entry.
    if (entry->head == nullptr)
        entries_.erase(entry->key);
}

zf_sample* zf_keyedLists::takeLargest(double* key)
{
    if (entries_.empty())
        return nullptr;
    auto last = std::prev(entries_.end());
    zf_sample* sample = last->second.head;
    // The key is read before the removal, which may erase the entry that holds it.
    if (key != nullptr)
        *key = last->first;
    remove(sample);
    return sample;
}

// samples_ holds the samples by x; the three lists and signChanges_ only point into it. What
// concerns a gap is recorded on the sample at its left end.
zf_sampleStore::zf_sampleStore(yCalculatorN* function, cnContext* context, double minSpacing_,
                               double epsZeroY_, double minZeroDistance_)
    : minSpacing(minSpacing_),
      epsZeroY(epsZeroY_),
      minZeroDistance(minZeroDistance_),
      function_(function),
      context_(context),
      samples_(&pool_),
      extrema_(&zf_sample::extremumEntry, &zf_sample::extremumNext, &zf_sample::extremumPrev,
               &pool_),
      gaps_(&zf_sample::gapEntry, &zf_sample::gapNext, &zf_sample::gapPrev, &pool_),
      limits_(&zf_sample::limitEntry, &zf_sample::limitNext, &zf_sample::limitPrev, &pool_),
      signChanges_(&pool_)
{
}

// The lists that point to samples are emptied before the samples themselves go.
void zf_sampleStore::clear()
{
    extrema_.clear();
    gaps_.clear();
    limits_.clear();
    signChanges_.clear();
    samples_.clear();
    nextNumber_ = 0;
}

bool zf_sampleStore::traceOn(int cnContext::*sw) const
{
    return switchIsOn(context_, sw);
}

zf_sample* zf_sampleStore::find(double x)
{
    auto it = samples_.find(keyOf(x));
    return it == samples_.end() ? nullptr : &it->second;
}

// lower_bound finds the first key not below x, so the one before it is strictly smaller. x itself
// need not be a sample.
zf_sample* zf_sampleStore::predecessor(double x)
{
    auto it = samples_.lower_bound(keyOf(x));
    if (it == samples_.begin())
        return nullptr;
    return &std::prev(it)->second;
}

zf_sample* zf_sampleStore::successor(double x)
{
    auto it = samples_.upper_bound(keyOf(x));
    return it == samples_.end() ? nullptr : &it->second;
}

zf_sample* zf_sampleStore::first()
{
    return samples_.empty() ? nullptr : &samples_.begin()->second;
}

// A distance of exactly minSpacing is still allowed.
bool zf_sampleStore::tooClose(double x, const zf_sample* p, const zf_sample* s) const
{
    return (p != nullptr && x - p->x < minSpacing) || (s != nullptr && s->x - x < minSpacing);
}

// Makes the same tests as add(), so for an x that is not NaN it tells beforehand whether add()
// would refuse it.
bool zf_sampleStore::crowds(double x)
{
    return samples_.count(keyOf(x)) != 0 || tooClose(x, predecessor(x), successor(x));
}

// Places n between its neighbours p and s, drops what was recorded on the gap p-s, then files the
// two new gaps and looks again at all three samples as extrema. Null means that x was NaN, already
// present or too close, and nothing has changed.
zf_sample* zf_sampleStore::add(double x, double y, bool defined)
{
    if (std::isnan(x))
        return nullptr;
    x = keyOf(x);
    if (samples_.count(x) != 0)
        return nullptr;
    zf_sample* p = predecessor(x);
    zf_sample* s = successor(x);
    if (tooClose(x, p, s))
        return nullptr;

    zf_sample* n = &samples_[x];
    n->x = x;
    // An undefined sample stores 0, which is no real result, so y may be read only where valid is
    // set.
    n->y = defined ? y : 0.0;
    n->valid = defined ? 1 : 0;
    y = n->y;

    // The gap p-s is split: whatever was recorded on it goes.
    if (p != nullptr && s != nullptr) {
        // Two defined ends can only have carried a sign change, and one defined end only a limit,
        // so one removal is enough.
        gaps_.remove(p);
        if (p->valid && s->valid)
            removeSignChange(p, true);
        else if (p->valid != s->valid)
            limits_.remove(p);
    }
    if (s != nullptr) {
        // The key is the width. Adding x = 3 between 2 and 5 files 2 under the new sample and 1
        // under p.
        gaps_.add(n, s->x - x);
        recordSignChange(n, s);
        // An s that is already listed keeps its old weight unless n beats it. With s.y = 2, a new
        // y of 1 or -1 removes it and a y of 3 leaves it.
        if (s->extremumEntry == nullptr)
            examineExtremum(s, n, successor(s->x));
        else if (!n->valid || (y < s->y) == (0.0 < s->y))
            extrema_.remove(s);   // n is nearer to zero: s is no longer the bottom of a dip
    }
    if (p != nullptr) {
        gaps_.add(p, x - p->x);
        recordSignChange(p, n);
        if (p->extremumEntry == nullptr)
            examineExtremum(p, predecessor(p->x), n);
        else if (!n->valid || (y < p->y) == (0.0 < p->y))
            extrema_.remove(p);
        if (s != nullptr)
            examineExtremum(n, p, s);
    }
    if (p != nullptr)
        addLimit(p, n);
    if (s != nullptr)
        addLimit(n, s);
    return n;
}

void zf_sampleStore::recordSignChange(zf_sample* a, zf_sample* b)
{
    // The product must be strictly negative, so a result of exactly 0 is no crossing, and the
    // negated test also turns away NaN.
    if (!a->valid || !b->valid || !(a->y * b->y < 0.0))
        return;
    // A crossing next to an accepted zero is that zero: refining it would find it twice.
    if (a->isZero || b->isZero)
        return;
    // Two huge results of opposite sign point to a pole rather than a zero. One moderate side is
    // enough to keep the crossing.
    if (std::fabs(a->y) > zf::kPoleMagnitude && std::fabs(b->y) > zf::kPoleMagnitude)
        return;
    ++nextNumber_;
    zf_signEntry& entry = signChanges_[nextNumber_];
    entry.number = nextNumber_;
    entry.sample = a;
    // The back pointer lets removeSignChange() find the entry from its left sample, so it must be
    // cleared whenever the entry goes.
    a->signChange = &entry;
}

void zf_sampleStore::removeSignChange(zf_sample* a, bool reportMissing)
{
    if (a->signChange == nullptr)
        return;
    // The erase runs whatever reportMissing says; the flag only decides whether a missing entry is
    // printed.
    if (signChanges_.erase(a->signChange->number) == 0 && reportMissing)
        std::fprintf(stderr, "could not del change of sign\n");
    a->signChange = nullptr;
}

void zf_sampleStore::removeSignChangesAbove(unsigned number)
{
    // With number = 5 and nextNumber_ = 8 the entries 6, 7 and 8 go. The test k != 0 ends the loop
    // when k wraps past the largest unsigned value. nextNumber_ is not lowered, so later entries
    // get fresh numbers.
    for (unsigned k = number + 1; k <= nextNumber_ && k != 0; ++k) {
        auto it = signChanges_.find(k);
        if (it == signChanges_.end())
            continue;
        it->second.sample->signChange = nullptr;
        signChanges_.erase(it);
    }
}

// Files m when it is the bottom of a dip towards zero, where the function may touch or cross zero
// between samples. The key is the expected further fall, so takeExtremum() gets the most promising
// dip first.
void zf_sampleStore::examineExtremum(zf_sample* m, zf_sample* l, zf_sample* r)
{
    if (m == nullptr || l == nullptr || r == nullptr || !m->valid || !l->valid || !r->valid)
        return;
    double y = m->y;
    // m must be the sample nearest to zero of the three, on its side of zero.
    bool nearest = (y < 0.0 && l->y <= y && r->y <= y) || (y > 0.0 && y <= l->y && y <= r->y);
    // Three equal results are a plateau and show no dip. A y of 0 never counts as nearest.
    if (!nearest || (l->y == y && y == r->y))
        return;

    // Expected vertex of a dip through l, m, r: xExp where the mirrored slopes meet,
    // g = l.x + l.y (r.x - l.x) / (l.y + r.y); yExp from the parabola with vertex g through
    // two of the points, y = yExp + k (x - g)^2.
    double g = l->x + l->y * (r->x - l->x) / (l->y + r->y);
    // The sum l.y + r.y above cannot be 0, since both lie on y's side of zero. For l = (0, 2), m =
    // (1, 1), r = (4, 2), g is 2, h is 1 and c is 4, so yExp = (2 * 1 - 4 * 1) / -3 = 2/3.
    double xExp = g;
    double h = (g - m->x) * (g - m->x);
    double c = (g - l->x) * (g - l->x);
    double d = h - c;
    double yExp;
    // Two points equally far from g cannot fix the parabola, so the pairs l-m, l-r and m-r are
    // tried in turn. If none will do, y itself stands in.
    if (std::fabs(d) >= zf::kFlatDifference) {
        yExp = (l->y * h - c * y) / d;
    } else {
        double rr = (g - r->x) * (g - r->x);
        if (std::fabs(rr - c) >= zf::kFlatDifference)
            yExp = (l->y * rr - r->y * c) / (rr - c);
        else if (std::fabs(rr - h) >= zf::kFlatDifference)
            yExp = (y * rr - r->y * h) / (rr - h);
        else
            yExp = y;
    }
    // The weight divides by y, so results this near to zero are not filed.
    if (std::fabs(y) < zf::kFlatDifference)
        return;
    // The share of y that the dip is expected to lose: 0 when the vertex is at y, 1 when it just
    // touches zero, more when it passes through. y = 1 and yExp = 2/3 give 1/3.
    double wgt = (y - yExp) / y;
    // A dip of low weight is still filed when its neighbours are far apart, as the estimate then
    // rests on a coarse picture.
    if (wgt > zf::kExtremumMinWeight || std::fabs(l->x - r->x) > zf::kExtremumMinWidth) {
        extrema_.add(m, wgt);
        return;
    }
    if (!traceOn(&cnContext::DBG_P_ZF_CRAZY_EXTREM_INS))
        return;
    std::printf("wgt:%.12lf xExp:%.12lf yExp:%.12lf xb:%.12lf yb:%.12lf x:%.12lf  y:%.12lf "
                "xa:%.12lf ya:%.12lf \n",
                wgt, xExp, yExp, l->x, l->y, m->x, y, r->x, r->y);
    // The second trace line repeats the four points scaled to run from 0 to 1 on each axis.
    double xs[] = {xExp, l->x, m->x, r->x};
    double ys[] = {yExp, l->y, y, r->y};
    double x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
    double y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
    auto nx = [&](double v) { return (v - x0) / (x1 - x0); };
    auto ny = [&](double v) { return (v - y0) / (y1 - y0); };
    std::printf("                   xExp:%.12lf yExp:%.12lf xb:%.12lf yb:%.12lf x:%.12lf  "
                "y:%.12lf xa:%.12lf ya:%.12lf \n",
                nx(xExp), ny(yExp), nx(l->x), ny(l->y), nx(m->x), ny(y), nx(r->x), ny(r->y));
}

void zf_sampleStore::addLimit(zf_sample* left, zf_sample* right)
{
    if (left->valid == right->valid)
        return;
    zf_sample* v = left->valid ? left : right;
    double xu = left->valid ? right->x : left->x;
    // w is the sample beyond the defined end v, away from the undefined side; with it a line can
    // be drawn through v.
    zf_sample* w = v == left ? predecessor(left->x) : successor(right->x);

    // A limit is promising when it is close and |x y| is small there; an extrapolated zero
    // towards the undefined side (l in (0, 2]) raises it, one on the defined side sinks it.
    double h = std::fabs(xu - v->x) / (std::fabs(v->x * v->y) + zf::kFlatDifference);
    double key = h;
    if (w != nullptr && w->valid) {
        // With v = (2, 0.5), w = (1, 1.5) and xu = 3, h is about 1, the line reaches zero at f =
        // 2.5 and l = 2 - 0.5 = 1.5, so the key is about 1.5.
        double f = secant(v->x, v->y, w->x, w->y);
        double l = (v->x < f) == (v->x < xu) ? 2.0 - std::fabs((v->x - f) / (v->x - xu))
                                             : zf::kLimitWrongSide;
        // Dividing when l is not positive keeps a larger h ahead: l = -1 gives -1 at h = 1 but
        // -0.25 at h = 4.
        key = l > 0.0 ? l * h : l / h;
    }
    if (key < zf::kLimitKeyFloor)
        return;
    // Filed under the left sample even when the right one is defined, because add() and
    // takeLimit() look for it there.
    limits_.add(left, key);
}

int zf_sampleStore::zeroTest(double x)
{
    zf_sample* m = find(x);
    if (m == nullptr)
        return 0;
    // Both marks are cleared first, so a repeated test judges the sample afresh against its
    // present neighbours.
    m->nearZero = 0;
    m->isZero = 0;
    double y = m->y;
    if (!m->valid || std::isnan(y) || std::fabs(y) > epsZeroY)
        return 0;
    m->nearZero = 1;
    zf_sample* p = predecessor(x);
    zf_sample* s = successor(x);
    bool zero;
    // A sign change to a neighbour makes it a zero however close another one lies. A y of exactly
    // 0 fails this test and is judged by distance below.
    if ((p != nullptr && p->valid && p->y * y < 0.0) || (s != nullptr && s->valid && s->y * y < 0.0)) {
        zero = true;
    } else {
        // A touching zero right next to one already seen is the same zero.
        zero = !((p != nullptr && p->nearZero && x - p->x < minZeroDistance) ||
                 (s != nullptr && s->nearZero && s->x - x < minZeroDistance));
    }
    // A refused sample keeps nearZero, so it in turn blocks the next touching sample within
    // minZeroDistance.
    m->isZero = zero ? 1 : 0;
    return m->isZero;
}

// The gap from s to its successor must overlap the range from lo to hi by more than an end point.
// With lo = 0 and hi = 1, the gap -1 to 0 fails and -1 to 0.5 passes.
bool zf_sampleStore::acceptedLikeGap(const zf_sample* s)
{
    zf_sample* next = successor(s->x);
    return s->x < hi && next != nullptr && next->x > lo;
}

// Gaps outside the range are dropped from the list for good, not put back.
zf_sample* zf_sampleStore::takeGap()
{
    while (zf_sample* g = gaps_.takeLargest(nullptr))
        if (acceptedLikeGap(g))
            return g;
    return nullptr;
}

// Here the whole span from the previous to the next sample must overlap the range. When null is
// returned, *key may hold the key of a dropped entry, so it counts only together with a sample.
zf_sample* zf_sampleStore::takeExtremum(double* key)
{
    while (zf_sample* m = extrema_.takeLargest(key)) {
        zf_sample* next = successor(m->x);
        zf_sample* prev = predecessor(m->x);
        if (next != nullptr && next->x > lo && prev != nullptr && prev->x < hi)
            return m;
    }
    return nullptr;
}

zf_sample* zf_sampleStore::takeLimit(double* key)
{
    while (zf_sample* l = limits_.takeLargest(key))
        if (acceptedLikeGap(l))
            return l;
    return nullptr;
}

zf_sample* zf_sampleStore::takeSignChange()
{
    while (!signChanges_.empty()) {
        auto it = signChanges_.begin();
        zf_sample* a = it->second.sample;
        // The sample is read before the erase and its back pointer cleared after it, whether or
        // not the gap is accepted, so nothing points to the erased entry.
        signChanges_.erase(it);
        a->signChange = nullptr;
        if (acceptedLikeGap(a))
            return a;
    }
    return nullptr;
}
