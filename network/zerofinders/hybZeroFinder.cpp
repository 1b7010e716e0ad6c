// network/zerofinders/hybZeroFinder.cpp
#include "network/zerofinders/hybZeroFinder.h"

#include "drawing/DrawAssistant.h"
#include "network/cnContext.h"
#include "network/plans/ev_base.h"
#include "network/zerofinders/yCalculatorN.h"
#include "network/zerofinders/zeroFinderTolerances.h"
#include "network/zerofinders/zf_sampleStore.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <string>
#include <utility>

int g_zfSampleBudget = 100;
int g_zfDumpBudget = 1000;
FILE* g_zfDumpFile = nullptr;
double g_zfPathParam = -1.0;
ev_base* g_zfDumpGuess = nullptr;
int g_zfZeroCount = 0;
int g_zfTotalSamples = 0;

namespace {

// The dump line separates its fields by blanks, so the step name keeps only [A-Za-z0-9_.-]
// and a bounded length.
std::string dumpName(const char* name)
{
    return safeDebugName(name != nullptr ? name : "", zf::kDumpNameMax);
}

// The guess step of the dump when the dump is on and the step can tell its angle, else null.
const zf_angleGuessSource* dumpSource()
{
    if (g_zfDumpFile == nullptr || g_zfDumpGuess == nullptr)
        return nullptr;
    return dynamic_cast<const zf_angleGuessSource*>(g_zfDumpGuess);
}

void dumpAngle(const zf_angleGuessSource* source)
{
    std::fprintf(g_zfDumpFile, "%11.6lf ", source->guessAngleDegrees());
}

// Vertex of the parabola through (a,b), (c,d), (e,f):
// v = [(a-e)(d-f)(a+e) - (c-e)(b-f)(c+e)] / (2 [(a-e)(d-f) - (c-e)(b-f)]).
// False when the three points lie (nearly) on a line.
bool parabolaVertex(const zf_sample& p, const zf_sample& m, const zf_sample& s, double* v)
{
    double a = p.x, b = p.y, c = m.x, d = m.y, e = s.x, f = s.y;
    double l = (a - e) * (d - f);
    double o = (c - e) * (b - f);
    if (std::fabs(l - o) < zf::kFlatDifference)
        return false;
    *v = (l * (e + a) - o * (e + c)) / (l - o) / 2.0;
    return true;
}

// Ends a dump line; a write that failed (full disk, closed stream) is reported once per line.
void endDumpLine()
{
    std::fputc('\n', g_zfDumpFile);
    if (std::ferror(g_zfDumpFile)) {
        std::fprintf(stderr, "ERROR: function dump file: write failed\n");
        std::clearerr(g_zfDumpFile);
    }
}

}  // namespace

hybZeroFinder::hybZeroFinder(cnContext* context_, DrawAssistant* debugView_, yCalculatorN* function_)
    : uniVarZeroFinder(context_, debugView_, function_),
      annealThreshold(epsZeroY),
      store(new zf_sampleStore(function_, context_, 0.0, epsZeroY, epsX))
{
}

hybZeroFinder::hybZeroFinder(const hybZeroFinder& other)
    : uniVarZeroFinder(other),
      remaining(other.remaining),
      annealThreshold(other.annealThreshold),
      hasFixedStart(other.hasFixedStart),
      fixedStart(other.fixedStart),
      keepLo_(other.keepLo_),
      keepHi_(other.keepHi_),
      store(new zf_sampleStore(other.function, other.context, 0.0, other.epsZeroY, other.epsX))
{
}

hybZeroFinder::hybZeroFinder(hybZeroFinder&& other) noexcept
    : uniVarZeroFinder(other),
      remaining(other.remaining),
      aim_(other.aim_),
      limitMet_(other.limitMet_),
      walkFrom_(other.walkFrom_),
      walkTowards_(other.walkTowards_),
      endedBefore_(other.endedBefore_),
      limitInside_(other.limitInside_),
      limitBeyond_(other.limitBeyond_),
      annealThreshold(other.annealThreshold),
      hasFixedStart(other.hasFixedStart),
      fixedStart(other.fixedStart),
      keepLo_(other.keepLo_),
      keepHi_(other.keepHi_),
      store(std::move(other.store))
{
}

hybZeroFinder::~hybZeroFinder() = default;

void hybZeroFinder::beforeSetFunction()
{
    store->clear();
}

void hybZeroFinder::afterSetFunction(yCalculatorN* f)
{
    store->setFunction(f);
}

void hybZeroFinder::setEpsZeroY(double v)
{
    if (v != epsZeroY)
        std::printf("hybZeroFinder::setEpsZeroY(%20.16lf)\n", v);
    epsZeroY = v;
    store->epsZeroY = v;
    annealThreshold = v;
}

void hybZeroFinder::setEpsX(double v)
{
    epsX = v;
    store->minSpacing = v;
}

void hybZeroFinder::setFixedStart(double v)
{
    hasFixedStart = 1;
    fixedStart = v;
}

double hybZeroFinder::startPoint()
{
    return hasFixedStart ? fixedStart : (xmin + xmax) / 2.0;
}

bool hybZeroFinder::switchOn(int cnContext::*sw) const
{
    return switchIsOn(context, sw);
}

void hybZeroFinder::trace(const char* format, ...) const
{
    if (!switchOn(&cnContext::DBG_P_ZF_TEST_SMP))
        return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

void hybZeroFinder::traceSample(double x)
{
    if (!switchOn(&cnContext::DBG_P_ZF_TEST_SMP))
        return;
    zf_sample* s = store->find(x);
    if (s != nullptr && s->valid)
        std::printf("   is %12.10lf\n", s->y);
    else
        std::printf("   is invalid\n");
}

int hybZeroFinder::sampleAt(double x, int* valid, double* y, int record)
{
    *valid = 0;
    if (function == nullptr)
        return 0;
    if (record) {
        if (zf_sample* known = store->find(x)) {
            *valid = known->valid;
            *y = known->y;
            traceSample(x);
            return 0;
        }
    }
    // A NaN result is as undefined as a failed evaluation: no map may see it.
    bool defined = function->calcY(x, y) && !std::isnan(*y);
    if (!defined) {
        if (record)
            store->add(x, 0.0, false);
        traceSample(x);
        if (debugView != nullptr)
            debugView->drawVerticalLine(x, DA_color(4));
        return 0;
    }

    *valid = 1;
    int zero;
    if (record) {
        unsigned before = store->getNextNumber();
        zf_sample* s = store->add(x, *y, true);
        if (s != nullptr) {
            zero = store->zeroTest(x);
            if (zero) {
                // The crossings this sample has just created are this zero.
                store->removeSignChangesAbove(before);
                store->removeExtremum(s);
            }
        } else {
            // Refused for crowding its neighbour: judged by its value alone.
            zero = std::fabs(*y) <= store->epsZeroY ? 1 : 0;
        }
    } else {
        zero = std::fabs(*y) <= epsZeroY ? 1 : 0;
    }
    traceSample(x);
    if (debugView != nullptr) {
        if (zero)
            debugView->drawMarker(x, *y, 4, DA_color(8));
        else
            debugView->drawMarker(x, *y, 1, DA_color(4));
    }
    if (switchOn(&cnContext::DBG_B_ZF_INTRN_ANNEAL) && !zero && std::fabs(*y) < annealThreshold) {
        annealThreshold *= zf::kAnnealFactor;
        function->setInnerEpsZeroY(annealThreshold);
    }
    return zero;
}

int hybZeroFinder::finish(int found)
{
    long steps = long(budget) - long(remaining);
    if (switchOn(&cnContext::DBG_P_ZF_STEPS_NEEDED))
        std::printf("steps needed: %4ld %s\n", steps, found ? "found" : "-----");
    g_zfTotalSamples += int(steps);
    return found;
}

int hybZeroFinder::takeSample(double x, char mark, double* out)
{
    *out = x;
    --remaining;
    trace("%c    %lf", mark, x);
    return testAt(x, 1);
}

int hybZeroFinder::runStrategy(int (hybZeroFinder::*strategy)(unsigned*, double*), unsigned share,
                               double* x, unsigned* taken)
{
    unsigned n = std::min(share, remaining);
    int found = n > 0 ? (this->*strategy)(&n, x) : 0;
    remaining -= std::min(n, remaining);
    if (taken != nullptr)
        *taken += n;
    return found;
}

int hybZeroFinder::refineSignChanges(unsigned* n, double* x)
{
    unsigned share = *n;
    unsigned& count = *n;
    count = 0;
    for (;;) {
        zf_sample* a = store->takeSignChange();
        if (a == nullptr)
            return 0;
        zf_sample* b = store->successor(a->x);
        if (!a->valid || b == nullptr || !b->valid || a->y * b->y >= 0.0) {
            if (switchOn(&cnContext::DBG_P_ZF_IERROR))
                std::fprintf(stderr, "invalid change of sign found between (%lf, %lf) and (%lf, %lf)\n",
                             a->x, a->y, b ? b->x : 0.0, b ? b->y : 0.0);
            return 0;
        }
        double x1 = a->x, y1 = a->y, x2 = b->x, y2 = b->y;
        for (;;) {
            // Regula falsi blended with bisection: the secant is trusted as far as the
            // neighbouring chords have the bracket's slope angle phi.
            double xs = secant(x1, y1, x2, y2);
            double phi = std::atan2(y2 - y1, x2 - x1);
            double w1 = 1.0, w2 = 1.0;
            zf_sample* before = store->predecessor(x1);
            if (before != nullptr && before->valid)
                w1 = std::max(0.0, 1.0 - std::fabs(std::atan2(y1 - before->y, x1 - before->x) - phi));
            zf_sample* after = store->successor(x2);
            if (after != nullptr && after->valid)
                w2 = std::max(0.0, 1.0 - std::fabs(std::atan2(after->y - y2, after->x - x2) - phi));
            double d = w1 * w2 * zf::kSecantBlend;
            double xn = d * xs + (1.0 - d) * (x1 + x2) / 2.0;
            // Narrowed below the samples' spacing with neither end a zero, the bracket holds a
            // jump (an angle wrapping round), not a crossing: further samples there only spend
            // the budget that the zeros next to the start need.
            if (store->crowds(xn))
                break;
            trace("  o  %12.10lf  betw.(%12.10lf, %12.10lf) (%12.10lf, %12.10lf)", xn, x1, y1, x2, y2);
            int valid = 0;
            double y = 0.0;
            int zero = sampleAt(xn, &valid, &y, 1);
            ++count;
            if (zero) {
                *x = xn;
                return 1;
            }
            if (count >= share)
                return 0;
            if (!valid)
                break;   // the bracket holds an undefined stretch: next sign change
            if (y * y1 > 0.0) {
                x1 = xn;
                y1 = y;
            } else {
                x2 = xn;
                y2 = y;
            }
        }
    }
}

int hybZeroFinder::refineExtrema(unsigned* n, double* x)
{
    unsigned share = *n;
    unsigned& count = *n;
    count = 0;
    while (count < share) {
        double key = 0.0;
        zf_sample* m = store->takeExtremum(&key);
        if (m == nullptr)
            return 0;
        zf_sample* p = store->predecessor(m->x);
        zf_sample* s = store->successor(m->x);
        bool broken = p == nullptr || s == nullptr || !p->valid || !m->valid || !s->valid ||
                      (m->y > 0.0 && (p->y < m->y || s->y < m->y)) ||
                      (m->y < 0.0 && (p->y > m->y || s->y > m->y));
        if (broken) {
            if (switchOn(&cnContext::DBG_P_ZF_IERROR))
                std::fprintf(stderr,
                             "invalid interest. extrema found between (%lf, %lf) (%lf, %lf) and (%lf, %lf)\n",
                             p ? p->x : 0.0, p ? p->y : 0.0, m->x, m->y, s ? s->x : 0.0, s ? s->y : 0.0);
            return 0;
        }
        double v = 0.0;
        if (!parabolaVertex(*p, *m, *s, &v))
            v = (p->x + m->x + s->x) / 3.0;
        double side = v < m->x ? p->x : s->x;
        double xn = zf::kVertexBlend * v + (1.0 - zf::kVertexBlend) * (m->x + side) / 2.0;
        trace("   . %12.10lf  from (%12.10lf, %12.10lf)(%12.10lf, %12.10lf)(%12.10lf, %12.10lf) wgt:%12.10lf",
              xn, p->x, p->y, m->x, m->y, s->x, s->y, key);
        ++count;
        if (testAt(xn, 1)) {
            *x = xn;
            return 1;
        }
    }
    return 0;
}

int hybZeroFinder::bisectGaps(unsigned* n, double* x)
{
    unsigned share = *n;
    unsigned& count = *n;
    count = 0;
    while (count < share) {
        zf_sample* g = store->takeGap();
        if (g == nullptr)
            return 0;
        zf_sample* s = store->successor(g->x);
        double xn = (g->x + s->x) / 2.0;
        trace("-    %12.10lf  betw. %12.10lf and %12.10lf", xn, g->x, s->x);
        ++count;
        if (testAt(xn, 1)) {
            *x = xn;
            return 1;
        }
    }
    return 0;
}

int hybZeroFinder::refineLimits(unsigned* n, double* x)
{
    unsigned share = *n;
    unsigned& count = *n;
    count = 0;
    while (count < share) {
        double key = 0.0;
        zf_sample* l = store->takeLimit(&key);
        if (l == nullptr)
            return 0;
        zf_sample* r = store->successor(l->x);
        if (l->valid && r->valid) {
            std::fprintf(stderr, "limit not found betw. (%lf, %lf)(%lf, %lf)\n", l->x, l->y, r->x, r->y);
            return 0;
        }
        if (!l->valid && !r->valid) {
            if (switchOn(&cnContext::DBG_P_ZF_IERROR))
                std::fprintf(stderr, "limit not found betw. (%lf, %lf) (%lf, %lf)\n", l->x, l->y, r->x, r->y);
            return 0;
        }
        zf_sample* v = l->valid ? l : r;
        zf_sample* u = l->valid ? r : l;
        zf_sample* w = v == l ? store->predecessor(l->x) : store->successor(r->x);
        // Halve the bracket; where the defined side extrapolates to a zero inside it, go
        // halfway towards that zero.
        double xn = (v->x + u->x) / 2.0;
        if (w != nullptr && w->valid) {
            double t = secant(v->x, v->y, w->x, w->y);
            if ((v->x < t) != (u->x < t))
                xn = (xn + t) / 2.0;
        }
        trace(" |   %12.10lf  betw.(%12.10lf, %12.10lf)(%12.10lf, %12.10lf) wgt: %12.10lf",
              xn, l->x, l->y, r->x, r->y, key);
        ++count;
        if (testAt(xn, 1)) {
            *x = xn;
            return 1;
        }
    }
    return 0;
}

int hybZeroFinder::findFirst(double* x)
{
    remaining = budget;
    store->clear();
    if (!setDefaults())
        return finish(0);
    xmin = std::max(xmin, keepLo_);
    xmax = std::min(xmax, keepHi_);
    store->lo = xmin;
    store->hi = xmax;
    if (remaining == 0)
        return finish(0);

    double x0 = startPoint();
    if (store->find(x0) == nullptr) {
        if (takeSample(x0, hasFixedStart ? 'S' : 'Z', x))
            return finish(1);
        if (remaining == 0)
            return finish(0);
    }

    // Growth: x0 -+ s, x0 -+ 3s, x0 -+ 9s, ... so that the zero nearest the start shows first.
    double r = switchOn(&cnContext::DBG_B_ZF_GROW_MODE) && function != nullptr ? function->getSampleStep()
                                                                              : zf::kGrowStepShare;
    double s = (xmax - xmin) * r;
    bool inside = true;
    while (inside && s > 0.0) {
        inside = false;
        for (double xg : {x0 - s, x0 + s}) {
            if (!(xg > xmin && xg < xmax))
                continue;
            inside = true;
            if (takeSample(xg, 'G', x))
                return finish(1);
            if (remaining == 0)
                return finish(0);
            if (runStrategy(&hybZeroFinder::refineSignChanges, zf::kGrowShare, x, nullptr))
                return finish(1);
            if (remaining == 0)
                return finish(0);
            if (switchOn(&cnContext::DBG_B_ZF_EXTR_IN_GROW)) {
                if (runStrategy(&hybZeroFinder::refineExtrema, zf::kGrowShare, x, nullptr))
                    return finish(1);
                if (remaining == 0)
                    return finish(0);
            }
        }
        s *= zf::kGrowFactor;
    }
    return findNext(x, 1);
}

int hybZeroFinder::findNext(double* x, int continueSearch)
{
    if (!continueSearch)
        remaining = budget;
    if (remaining == 0)
        return finish(0);

    const double middle = (xmin + xmax) / 2.0;
    const struct {
        double at;
        char mark;
    } fixedPoints[] = {{middle, 'Z'}, {xmin, 'B'}, {xmax, 'B'}};
    for (const auto& point : fixedPoints) {
        // A range narrowed to a zero found ends a rounding away from that zero's sample.
        if (store->crowds(point.at))
            continue;
        if (takeSample(point.at, point.mark, x))
            return finish(1);
        if (remaining == 0)
            return finish(0);
    }

    using Strategy = int (hybZeroFinder::*)(unsigned*, double*);
    const struct {
        Strategy run;
        unsigned share;
    } cycle[] = {{&hybZeroFinder::refineSignChanges, zf::kSignChangeShare},
                 {&hybZeroFinder::refineExtrema, zf::kExtremumShare},
                 {&hybZeroFinder::refineLimits, zf::kLimitShare},
                 {&hybZeroFinder::bisectGaps, zf::kGapShare}};
    for (;;) {
        unsigned taken = 0;
        for (const auto& step : cycle) {
            if (runStrategy(step.run, step.share, x, &taken))
                return finish(1);
            if (remaining == 0)
                return finish(0);
        }
        if (taken == 0)
            return finish(0);
    }
}

int hybZeroFinder::findBest(double* x)
{
    g_zfZeroCount = 0;
    limitMet_ = false;
    walkFrom_ = std::nan("");
    endedBefore_ = std::nan("");
    const zf_angleGuessSource* dump = dumpSource();
    if (dump != nullptr)
        std::fprintf(g_zfDumpFile, "%s %11.6lf ", dumpName(g_zfDumpGuess->getName()).c_str(), g_zfPathParam);

    // Only a mechanism moved on from a pose holds to the branch of that pose; a first solve
    // takes any zero its samples found.
    const bool holdsBranch = dump == nullptr && context != nullptr && context->continuing;
    double z = 0.0;
    if (!findFirst(&z)) {
        if (holdsBranch) {
            walkFrom_ = startPoint();
            nearestLimit(HUGE_VAL, walkFrom_);
            walkTowards_ = std::nan("");
        }
        if (dump != nullptr)
            endDumpLine();
        return 0;
    }
    // The start of this search, the current position: read once findFirst has reset the range
    // that the last search narrowed, and before the narrowing below moves its middle again.
    const double origin = startPoint();
    double best = z;
    int taken = 1;
    for (int k = 1;; ++k) {
        ++g_zfZeroCount;
        // The dump lists the zeros where the search met them.
        if (dump == nullptr)
            z = settleDip(z);
        if (switchOn(&cnContext::DBG_P_ZF_FOUND))
            std::printf(">>>>>>>>>>>>>> %d. zero found :%lf\n", k, z);
        if (dump != nullptr) {
            dumpAngle(dump);
        } else if (k == 1 || std::fabs(z - aim_) < std::fabs(best - aim_)) {
            best = z;
            taken = k;
            const double reach = std::fabs(z - aim_);
            if (reach < zf::kExactZeroX)
                break;
            // A zero nearer the aim can only lie within that distance of it.
            xmin = std::max(xmin, aim_ - reach);
            xmax = std::min(xmax, aim_ + reach);
            store->lo = xmin;
            store->hi = xmax;
        }
        if (!findNext(&z, 1))
            break;
    }
    // Where the budget ran out with a sign change left unrefined, a crossing the samples show
    // nearer the aim than the zero taken is the zero nearest the aim, wherever the samples went
    // first.
    if (holdsBranch && remaining == 0 && store->hasSignChange())
        best = crossingNearer(origin, best);
    if (std::isnan(best)) {
        if (switchOn(&cnContext::DBG_P_ZF_TAKE))
            std::printf(">>>>>>>>>>>> none: a jump of the function lies on the way to the zero\n");
        return 0;
    }
    if (holdsBranch) {
        nearestLimit(std::fabs(best - aim_), origin);
        walkFrom_ = origin;
        walkTowards_ = best;
    }
    if (holdsBranch && endsBefore(origin, best)) {
        endedBefore_ = best;
        if (switchOn(&cnContext::DBG_P_ZF_TAKE))
            std::printf(">>>>>>>>>>>> none: the function ends nearer than %10.8lf\n", best);
        return 0;
    }

    double y = 0.0;
    bool consistent = function->calcY(best, &y);
    if (!consistent && dump != nullptr)
        std::fputs(" ->Problem to make consist again", g_zfDumpFile);
    if (switchOn(&cnContext::DBG_P_ZF_TAKE))
        std::printf(">>>>>>>>>>>> take %d. (%10.8lf, %10.8lf) \n", taken, best, y);
    if (dump != nullptr)
        endDumpLine();
    *x = best;
    return 1;
}

namespace {

// Calls visit (v, u) for every end of the defined region among the samples from first on: v
// the last defined sample, u the undefined one next to it; stops at the first call that answers
// true, or where a sample lies beyond last.
template <class Visit>
bool forEachLimit(zf_sampleStore& store, zf_sample* first, double last, Visit visit)
{
    zf_sample* next = nullptr;
    for (zf_sample* s = first; s != nullptr; s = next) {
        next = store.successor(s->x);
        if (next == nullptr || next->x > last)
            break;
        if (s->valid != next->valid && visit(s->valid ? s : next, s->valid ? next : s))
            return true;
    }
    return false;
}

template <class Visit>
bool forEachLimit(zf_sampleStore& store, Visit visit)
{
    return forEachLimit(store, store.first(), HUGE_VAL, visit);
}

// The ends among the samples from lo to hi only.
template <class Visit>
bool forEachLimitWithin(zf_sampleStore& store, double lo, double hi, Visit visit)
{
    zf_sample* first = store.find(lo);
    return forEachLimit(store, first != nullptr ? first : store.successor(lo), hi, visit);
}

}  // namespace

bool hybZeroFinder::endsBefore(double start, double z)
{
    const zf_sample* origin = store->find(start);
    if (origin == nullptr || !origin->valid)
        return false;
    // Only an end nearer than z counts: the samples beyond tell nothing, and walking them all cost
    // a drag step 1 %. Aimed the way of z, the move carried the start's root that way, where |y|
    // may rise first: an end the other way tells nothing then, as for walksIntoDip's dip. Not
    // where an undefined stretch lies between: no move carried the root across it.
    const double reach = std::fabs(z - start);
    const bool aimedAtZ = aim_ != start && (aim_ - start) * (z - start) > 0.0 && reaches(start, z);
    const auto fallsInto = [&](const zf_sample* v, const zf_sample* u) {
        // v between the start and u, u nearer than z: a zero between v and u lies at the end
        // itself. A start on the fold of the step that ends there is that end, from which the
        // branch goes on both ways: back in this configuration, on in the other.
        return (v->x - start) * (u->x - v->x) >= 0.0 && std::fabs(u->x - start) < reach &&
               fallsTowards(origin, v) && !function->foldsAt(start, u->x);
    };
    return forEachLimitWithin(*store, aimedAtZ && z > start ? start : start - reach,
                              aimedAtZ && z < start ? start : start + reach, fallsInto);
}

double hybZeroFinder::crossingNearer(double start, double z)
{
    const zf_sample* origin = store->find(start);
    if (origin == nullptr || !origin->valid)
        return z;
    // An end nearer zero than half the start's |y| makes a sign change a crossing, as jumpsBetween
    // judges before it samples; one with a zero at an end was refined already.
    const double near = std::fabs(origin->y) / 2.0;
    double nearest = std::fabs(z - aim_);
    zf_sample a, b;
    bool any = false;
    for (zf_sample* s = store->successor(aim_ - nearest); s != nullptr && s->x < aim_ + nearest;) {
        zf_sample* t = store->successor(s->x);
        if (t == nullptr)
            break;
        const double middle = (s->x + t->x) / 2.0;
        if (s->valid && t->valid && (s->y < 0.0) != (t->y < 0.0) && std::fabs(s->y) > epsZeroY &&
            std::fabs(t->y) > epsZeroY && std::min(std::fabs(s->y), std::fabs(t->y)) < near &&
            std::fabs(middle - aim_) < nearest) {
            nearest = std::fabs(middle - aim_);
            a = *s;
            b = *t;
            any = true;
        }
        s = t;
    }
    if (!any)
        return z;
    // A share of its own beyond the spent budget, as the check of a dip has.
    zf_sample settled = a;
    spendBeyondBudget(zf::kSettleShare, [&] {
        unsigned left = zf::kSettleShare;
        settled = settleCrossing(a, b, &left);
    });
    // Settled down to its end nearer zero, a jump of the function (an angle wrapping round)
    // is as far from zero as it was: only a zero by the search's own test is taken. A jump on
    // the way from the start to z leaves z on no way the samples show the start's branch takes.
    if (std::fabs(settled.y) <= store->epsZeroY)
        return settled.x;
    return (settled.x - start) * (z - settled.x) > 0.0 ? std::nan("") : z;
}

bool hybZeroFinder::jumpsBetween(zf_sample a, zf_sample b, double scale)
{
    // A steep crossing comes as near as this to zero on the way; an angle that wraps round
    // stays about as far from zero as it was.
    const double near = scale / 2.0;
    if (std::fabs(a.y) < near || std::fabs(b.y) < near)
        return false;
    unsigned left = zf::kSettleShare;
    while (std::fabs(b.x - a.x) > zf::kJumpWidth) {
        zf_sample v;
        v.x = (a.x + b.x) / 2.0;
        if (!settleSample(v.x, &v.y, &left) || std::fabs(v.y) < near)
            return false;
        ((v.y < 0.0) == (a.y < 0.0) ? a : b) = v;
    }
    return true;
}

bool hybZeroFinder::dipsBeforeCrossing(bool* sampled, double behind, bool held)
{
    *sampled = false;
    return !std::isnan(walkFrom_) && dipsOnTheWay(walkFrom_, walkTowards_, sampled, behind, held);
}

bool hybZeroFinder::dipsOnTheWay(double start, double towards, bool* sampled, double behind, bool held)
{
    // Where no sample lies at start, the walk starts at the next one towards the zero.
    const zf_sample* from = store->find(start);
    if (from == nullptr)
        from = towards > start ? store->successor(start) : store->predecessor(start);
    if (from == nullptr)
        return false;
    // The search may have spent its budget: the check has a share of its own, which it spends
    // only on a dip or a sign change in doubt.
    bool dips = false;
    *sampled = spendBeyondBudget(zf::kDipShare, [&] { dips = walksIntoDip(from->x, towards, behind, held); }) != 0;
    return dips;
}

bool hybZeroFinder::walksIntoDip(double start, double towards, double behind, bool held)
{
    const zf_sample* origin = store->find(start);
    if (origin == nullptr || !origin->valid || std::fabs(origin->y) <= epsZeroY)
        return false;
    const auto crosses = [&](const zf_sample* from, const zf_sample* s) {
        return std::fabs(s->y) <= epsZeroY ||
               ((s->y < 0.0) != (from->y < 0.0) && !jumpsBetween(*from, *s, std::fabs(origin->y)));
    };
    const auto defined = [](const zf_sample* s) { return s != nullptr && s->valid; };
    // s goes on from `from` on its side of zero: no crossing, and no jump to be bisected either.
    const auto sameSide = [&](const zf_sample* from, const zf_sample* s) {
        return defined(s) && (s->y < 0.0) == (from->y < 0.0) && std::fabs(s->y) > epsZeroY;
    };
    const zf_sample* below = store->predecessor(start);
    const zf_sample* above = store->successor(start);
    if ((defined(below) && crosses(origin, below)) || (defined(above) && crosses(origin, above)))
        return false;
    const auto falls = [&](const zf_sample* s) { return defined(s) && std::fabs(s->y) < std::fabs(origin->y); };
    // Both ways falling (the start on a hump) goes the steeper way.
    bool up = falls(above) && !(falls(below) && std::fabs(below->y) < std::fabs(above->y));
    const zf_sample* bottom = origin;
    const zf_sample* next = nullptr;
    if (falls(above) || falls(below)) {
        // A zero taken the way |y| rises first may be where a large move carried the root: the
        // dip the other way then tells nothing, unless the search was aimed that way or nowhere.
        // Aimed nowhere just past a fold, the branch runs on away from it: the dip on the way
        // back to that fold tells nothing either; nor, aimed nowhere, where the zero taken is held.
        const auto fallingWay = [&](double x) { return x != start && (x > start) == up; };
        const bool awayFromDip =
            aim_ != start ? !fallingWay(aim_) : held || (!std::isnan(behind) && fallingWay(behind));
        if (!std::isnan(towards) && !fallingWay(towards) && awayFromDip)
            return false;
        // Nor does a dip on the way to a zero that lies away from that fold: the branch runs on
        // that way, and a large move carries its root past a wobble of the function.
        if (aim_ == start && !std::isnan(behind) && !std::isnan(towards) && fallingWay(towards) &&
            !fallingWay(behind))
            return false;
        const auto onwards = [&](const zf_sample* s) { return up ? store->successor(s->x) : store->predecessor(s->x); };
        next = onwards(origin);
        while (sameSide(bottom, next) && std::fabs(next->y) < std::fabs(bottom->y)) {
            bottom = next;
            next = onwards(bottom);
        }
        // The dip turns away for good where |y| climbs halfway back to where it started or up
        // to a jump (an angle wraps round where it is farthest from zero), before it comes down
        // below the bottom again or the domain ends: a wobble on the way down to a zero does
        // not, nor a stretch that runs flat into the touching of a step's configurations.
        if (!defined(next) || crosses(bottom, next))
            return false;
        const zf_sample* last = bottom;
        const double turned = (std::fabs(origin->y) + std::fabs(bottom->y)) / 2.0;
        // Below the bottom again and falling on without a turn into a jump: |y| is least where
        // the angle wraps round, which is no way down to a zero.
        const auto fallsIntoJump = [&](const zf_sample* s) {
            const zf_sample* t = onwards(s);
            while (sameSide(s, t) && std::fabs(t->y) <= std::fabs(s->y)) {
                s = t;
                t = onwards(s);
            }
            return defined(t) && !sameSide(s, t) && std::fabs(t->y) > epsZeroY &&
                   jumpsBetween(*s, *t, std::fabs(origin->y));
        };
        bool intoJump = false;
        while (!intoJump && sameSide(last, next) && std::fabs(next->y) <= turned) {
            if (std::fabs(next->y) < std::fabs(bottom->y) && !(intoJump = fallsIntoJump(next)))
                return false;
            last = next;
            next = onwards(last);
        }
        if (!intoJump && (!defined(next) || crosses(last, next)))
            return false;
    } else if (!std::isnan(towards) || !defined(below) || !defined(above)) {
        // The start at the bottom, both ways rising: only a dip with both sides defined, and
        // where no zero was taken.
        return false;
    }
    // Between samples the dip may yet reach zero: settled, its bottom tells.
    const zf_sample* settled = store->find(settleDip(bottom->x));
    return settled != nullptr && settled->valid && std::fabs(settled->y) > epsZeroY;
}

bool hybZeroFinder::reaches(double a, double b)
{
    const auto awayFromA = [&](const zf_sample* v, const zf_sample* u) {
        // Defined, then undefined on the way from a to b.
        return (u->x - v->x) * (b - a) > 0.0;
    };
    return !forEachLimitWithin(*store, std::min(a, b), std::max(a, b), awayFromA);
}

bool hybZeroFinder::reachesClosely(double a, double b, double width, unsigned budget)
{
    const double lo = std::min(a, b), hi = std::max(a, b);
    zf_sample* s = store->find(lo);
    for (s = s != nullptr ? s : store->successor(lo); s != nullptr && s->x < hi;) {
        zf_sample* t = store->successor(s->x);
        if (t == nullptr || t->x > hi)
            break;
        if (!(s->valid && t->valid && t->x - s->x > width && budget != 0)) {
            s = t;
            continue;
        }
        --budget;
        int valid = 0;
        double y = 0.0;
        sampleAt((s->x + t->x) / 2.0, &valid, &y, 1);
        if (!valid)
            return false;
    }
    return reaches(a, b);
}

bool hybZeroFinder::limitReached(double* inside, double* beyond)
{
    // Only for the samples it leaves over the whole range; the zeros are not asked here.
    std::vector<double> zeros;
    collectZeros(zeros);
    nearestLimit(HUGE_VAL, walkFrom_);
    return limitMet(inside, beyond);
}

bool hybZeroFinder::limitSampled(double* inside, double* beyond)
{
    limitMet_ = false;
    if (!std::isnan(walkFrom_))
        nearestLimit(HUGE_VAL, walkFrom_);
    return limitMet(inside, beyond);
}

void hybZeroFinder::nearestLimit(double reach, double from)
{
    limitMet_ = false;
    double nearest = reach;
    // An end across an undefined stretch from the start is no fold of the start's branch: the
    // aim may lie in that stretch, nearer the far end than the one the branch runs into.
    forEachLimit(*store, [&](const zf_sample* v, const zf_sample* u) {
        if (std::fabs(v->x - aim_) < nearest && reaches(from, v->x)) {
            nearest = std::fabs(v->x - aim_);
            limitMet_ = true;
            limitInside_ = v->x;
            limitBeyond_ = u->x;
        }
        return false;
    });
}

double hybZeroFinder::nearestEnd(double from)
{
    // The first end met either way from from is one the samples reach from it: before it they
    // are all defined or all undefined.
    double nearest = std::nan("");
    for (const bool up : {false, true}) {
        const auto onwards = [&](const zf_sample* s) { return up ? store->successor(s->x) : store->predecessor(s->x); };
        const zf_sample* s = store->find(from);
        for (const zf_sample* t = s != nullptr ? onwards(s) : nullptr; t != nullptr; s = t, t = onwards(t))
            if (s->valid != t->valid) {
                const double v = s->valid ? s->x : t->x;
                if (!(std::fabs(nearest - from) <= std::fabs(v - from)))
                    nearest = v;
                break;
            }
    }
    return nearest;
}

bool hybZeroFinder::settleSample(double x, double* y, unsigned* left)
{
    if (*left == 0 || remaining == 0)
        return false;
    --*left;
    --remaining;
    trace("  v  %12.10lf", x);
    int valid = 0;
    sampleAt(x, &valid, y, 1);
    return valid != 0;
}

double hybZeroFinder::settleDip(double z)
{
    const zf_sample* m = store->find(z);
    const zf_sample* p = store->predecessor(z);
    const zf_sample* s = store->successor(z);
    if (m == nullptr || p == nullptr || s == nullptr || !m->valid || !p->valid || !s->valid ||
        (p->y < 0.0) != (s->y < 0.0) || std::fabs(p->y) <= std::fabs(m->y) ||
        std::fabs(s->y) <= std::fabs(m->y))
        return z;
    // g = sign * y is positive at both neighbours and lowest at m: a bracketed minimisation of
    // g, by the parabola through the three points where it lands inside, else golden section.
    const double sign = p->y < 0.0 ? -1.0 : 1.0;
    zf_sample a = *p, b = *m, c = *s;
    unsigned left = zf::kSettleShare;
    while (sign * b.y > 0.0) {
        double u = b.x;
        if (parabolaVertex(a, b, c, &u) && std::fabs(u - b.x) < zf::kSettleWidth)
            return b.x;   // the parabola puts the bottom at b
        if (!(u > a.x && u < c.x) || u == b.x)
            u = c.x - b.x > b.x - a.x ? b.x + zf::kGoldenShare * (c.x - b.x)
                                      : b.x - zf::kGoldenShare * (b.x - a.x);
        zf_sample v;
        v.x = u;
        if (!settleSample(u, &v.y, &left))
            return b.x;
        if (sign * v.y < sign * b.y) {
            (u < b.x ? c : a) = b;
            b = v;
        } else {
            (u < b.x ? a : c) = v;
        }
        if (c.x - a.x < zf::kSettleWidth)
            return b.x;
    }
    if (b.y == 0.0)
        return b.x;
    // Through zero: a crossing on either side of b.
    const double lower = settleCrossing(a, b, &left).x;
    const double upper = settleCrossing(b, c, &left).x;
    return std::fabs(lower - aim_) <= std::fabs(upper - aim_) ? lower : upper;
}

zf_sample hybZeroFinder::settleCrossing(zf_sample a, zf_sample b, unsigned* left)
{
    // Regula falsi that halves the weight of an end kept twice in a row (Illinois), so that
    // both ends close in; wa and wb are the values the secant uses.
    double wa = a.y, wb = b.y;
    int lastMoved = 0;   // -1: a, +1: b
    // Down to kSettleWidth, and on while neither end is a zero by the search's test: a steep
    // crossing gets there within a few samples more, a jump of the function never does.
    const auto zero = [&](const zf_sample& s) { return std::fabs(s.y) <= store->epsZeroY; };
    while (b.x - a.x > zf::kSettleWidth || !(zero(a) || zero(b))) {
        zf_sample v;
        v.x = secant(a.x, wa, b.x, wb);
        if (!(v.x > a.x && v.x < b.x) || !settleSample(v.x, &v.y, left))
            break;
        if (v.y == 0.0)
            return v;
        if ((v.y < 0.0) == (a.y < 0.0)) {
            a = v;
            wa = v.y;
            if (lastMoved < 0)
                wb /= 2.0;
            lastMoved = -1;
        } else {
            b = v;
            wb = v.y;
            if (lastMoved > 0)
                wa /= 2.0;
            lastMoved = 1;
        }
    }
    return std::fabs(a.y) <= std::fabs(b.y) ? a : b;
}

bool hybZeroFinder::fallsTowards(const zf_sample* origin, const zf_sample* v)
{
    if (v == origin)
        return false;
    const bool up = v->x > origin->x;
    const zf_sample* previous = origin;
    while (previous != v) {
        const zf_sample* s = up ? store->successor(previous->x) : store->predecessor(previous->x);
        if (s == nullptr || !s->valid || (s->y < 0.0) != (origin->y < 0.0) ||
            std::fabs(s->y) >= std::fabs(previous->y))
            return false;
        previous = s;
    }
    return true;
}

int hybZeroFinder::collectZeros(std::vector<double>& zeros)
{
    zeros.clear();
    double z = 0.0;
    if (!findFirst(&z))
        return 1;
    for (int k = 1;; ++k) {
        if (switchOn(&cnContext::DBG_P_ZF_FOUND))
            std::printf(">>>>>>>>>>>>>> %d. zero found :%lf\n", k, z);
        zeros.push_back(z);
        if (!findNext(&z, 1))
            break;
    }
    std::sort(zeros.begin(), zeros.end());
    return 1;
}

void hybZeroFinder::settleLeftCrossings(std::vector<double>& zeros)
{
    if (remaining != 0)
        return;
    std::vector<std::pair<zf_sample, zf_sample>> crossings;
    for (zf_sample* s = store->first(); s != nullptr;) {
        zf_sample* t = store->successor(s->x);
        if (t == nullptr)
            break;
        if (s->valid && t->valid && (s->y < 0.0) != (t->y < 0.0) && std::fabs(s->y) > store->epsZeroY &&
            std::fabs(t->y) > store->epsZeroY)
            crossings.emplace_back(*s, *t);
        s = t;
    }
    // Listed first: settling adds samples between them. A jump of the function settles to no zero.
    double x = 0.0;
    for (const auto& crossing : crossings)
        if (settlesBeyondBudget(crossing.first, crossing.second, &x))
            zeros.push_back(x);
    std::sort(zeros.begin(), zeros.end());
}

bool hybZeroFinder::settlesBeyondBudget(zf_sample a, zf_sample b, double* x)
{
    zf_sample settled = a;
    spendBeyondBudget(zf::kSettleShare, [&] {
        unsigned share = zf::kSettleShare;
        settled = settleCrossing(a, b, &share);
    });
    *x = settled.x;
    return std::fabs(settled.y) <= store->epsZeroY;
}

void hybZeroFinder::splitPairedZeros(std::vector<double>& zeros)
{
    std::vector<double> crossings;
    for (double z : zeros) {
        const zf_sample* m = store->find(z);
        const zf_sample* p = store->predecessor(z);
        const zf_sample* s = store->successor(z);
        if (m == nullptr || p == nullptr || s == nullptr || !m->valid || !p->valid || !s->valid ||
            (p->y < 0.0) == (m->y < 0.0) || (s->y < 0.0) == (m->y < 0.0) ||
            std::fabs(p->y) <= store->epsZeroY || std::fabs(s->y) <= store->epsZeroY)
            continue;
        // Copied first: settling adds samples between them.
        const zf_sample a = *p, b = *m, c = *s;
        double x = 0.0;
        for (const auto& side : {std::make_pair(a, b), std::make_pair(b, c)})
            if (settlesBeyondBudget(side.first, side.second, &x) && x != z)
                crossings.push_back(x);
    }
    zeros.insert(zeros.end(), crossings.begin(), crossings.end());
    std::sort(zeros.begin(), zeros.end());
}

int hybZeroFinder::nthBest(int n, double* x)
{
    g_zfZeroCount = 0;
    std::vector<double> zeros;
    collectZeros(zeros);
    if (zeros.empty())
        return 0;
    g_zfZeroCount = int(zeros.size());
    for (size_t i = 0; i < zeros.size(); ++i)
        std::printf("hyZF-nthBest %3d: %lf %s\n", int(i + 1), zeros[i], int(i) == n ? "<--" : "");
    std::printf("\n");
    // Fewer zeros than asked for (the mechanism moved to where branches vanish): no solution.
    if (n < 0 || size_t(n) >= zeros.size())
        return 0;
    *x = zeros[size_t(n)];
    double y = 0.0;
    if (!function->calcY(*x, &y)) {
        std::printf("hyZF: Problem to make consist again\n");
        return 0;
    }
    if (switchOn(&cnContext::DBG_P_ZF_TAKE))
        std::printf(">>>>>>>>>>>> take (%10.8lf, %10.8lf) \n", *x, y);
    return 1;
}

void hybZeroFinder::drawState()
{
    for (zf_sample* s = store->first(); s != nullptr; s = store->successor(s->x)) {
        if (debugView != nullptr) {
            if (!s->valid)
                debugView->drawVerticalLine(s->x, DA_color(4));
            else if (s->isZero)
                debugView->drawMarker(s->x, s->y, 4, DA_color(8));
            else
                debugView->drawMarker(s->x, s->y, 1, DA_color(4));
            continue;
        }
        std::fprintf(stderr, "key: %lf\n     x: %lf,  y: ", s->x, s->x);
        if (s->valid)
            std::fprintf(stderr, "%lf", s->y);
        else
            std::fprintf(stderr, "---------");
        if (s->gapEntry != nullptr)
            std::fprintf(stderr, "  dx:%lf, xt: ", s->gapEntry->key);
        else
            std::fprintf(stderr, "  dx: --------- , xt: ");
        if (s->extremumEntry != nullptr)
            std::fprintf(stderr, "%lf, lm: ", s->extremumEntry->key);
        else
            std::fprintf(stderr, "--------- , lm: ");
        if (s->limitEntry != nullptr)
            std::fprintf(stderr, "%lf ", s->limitEntry->key);
        else
            std::fprintf(stderr, "--------- ");
        std::fprintf(stderr, s->signChange != nullptr ? "chgSgn\n" : "\n");
    }
}
