// network/zerofinders/hybZeroFinder.h
//
// hybZeroFinder: finds the zeros of a one-variable function on [xmin, xmax] with a fixed budget
// of samples. Each sample costs a full evaluation of part of a plan, the function is undefined
// where the mechanism cannot be assembled, and zeros may be crossings, touching points or lie at
// the border of the defined region — so the finder grows outwards from the start point and then
// mixes four strategies fed by the priority maps of its sample store: sign changes (blended
// secant), extrema (parabola vertex), limits (borders of the defined region) and gaps.
//
// Before editing: the budget counts samples taken, including repeats of a known x; the only
// evaluation outside it is the final calcY that leaves the network in the state of the result.
#pragma once

#include "network/zerofinders/uniVarZeroFinder.h"
#include "network/zerofinders/zf_angleGuessSource.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

class ev_base;
class zf_sampleStore;
struct zf_sample;

// Process-wide settings and counters of the one-variable searches.
extern int g_zfSampleBudget;     // budget of every hybrid step's search (100)
extern int g_zfDumpBudget;       // budget while the function dump file is open (1000)
extern FILE* g_zfDumpFile;       // the path analysis's function dump file, or null (not owned)
extern double g_zfPathParam;     // current path parameter of the path analysis (-1)
// The guess step of the current dump, or null. The dump writes the angle of a step that is a
// zf_angleGuessSource (every guess step is); a step that is not one gets no dump line.
extern ev_base* g_zfDumpGuess;
extern int g_zfZeroCount;        // zeros seen by the last findBest / counted by the last nthBest
extern int g_zfTotalSamples;     // samples spent by every search, summed by finish

class hybZeroFinder : public uniVarZeroFinder {
public:
    // A new store (minimum spacing 0, zero tolerance epsZeroY, minimum zero distance epsX).
    hybZeroFinder(cnContext* context, DrawAssistant* debugView, yCalculatorN* function);
    // Every field of other, but an empty store of its own (minimum zero distance = other's epsX),
    // so that zeros can be counted without disturbing other's samples.
    hybZeroFinder(const hybZeroFinder& other);
    // Every field of other with its samples, which other is left without: a finder handed on,
    // as a function returns one, answers from the samples it took whether or not the compiler
    // elides the move. other may only be destroyed then.
    hybZeroFinder(hybZeroFinder&& other) noexcept;
    hybZeroFinder& operator=(const hybZeroFinder&) = delete;
    ~hybZeroFinder() override;

    void beforeSetFunction() override;                 // clears the store
    void afterSetFunction(yCalculatorN* f) override;   // hands f to the store
    // Announces a changed value on standard output; sets the finder's, the store's and the
    // annealing threshold.
    void setEpsZeroY(double v) override;
    void setEpsX(double v) override;                   // also the store's minimum spacing
    double zeroTolerance() const { return epsZeroY; }  // |y| at or below this is a zero

    int sampleAt(double x, int* valid, double* y, int record) override;
    int findFirst(double* x) override;
    int findNext(double* x, int continueSearch) override;
    // The zero nearest to the aim (0 unless setAim), each zero settled first where it lies at
    // the bottom of a dip (settleDip); the network is left in its state. In dump mode every
    // zero is listed in the dump line as met and the first one is taken. While the context
    // moves a mechanism on (cnContext::continuing), none when the function falls from the start
    // towards the end of its domain nearer than that zero (endsBefore): limitMet then tells where;
    // nor when a jump of the function settled after the budget ran out lies on the way to it.
    int findBest(double* x) override;
    void setAim(double v) { aim_ = v; }
    double getAim() const { return aim_; }
    // After a findBest while moving on: whether the function ends nearer the aim than the zero
    // taken (or anywhere, when none was), with the last defined sample and the first undefined
    // one beyond it of the end nearest the aim.
    bool limitMet(double* inside, double* beyond) const {
        *inside = limitInside_;
        *beyond = limitBeyond_;
        return limitMet_;
    }
    // After a findBest while moving on: limitMet for the end that the start reaches nearest the
    // aim, however far, among samples taken anew over the whole range (the search that found a
    // zero near the aim sampled only around it).
    bool limitReached(double* inside, double* beyond);
    // After a findBest while moving on: limitMet for the end that the start reaches nearest the
    // aim, however far, among the samples this finder holds now; no sample is taken.
    bool limitSampled(double* inside, double* beyond);
    // The last defined sample of the end of the domain nearest from that the samples reach from
    // it; NaN when they show none or have no sample at from.
    double nearestEnd(double from);
    // After a findBest while moving on that gave none because the function ends nearer than
    // the zero nearest the aim (endsBefore): true, with that zero in *z.
    bool endedBefore(double* z) const {
        *z = endedBefore_;
        return !std::isnan(endedBefore_);
    }
    // After a findBest while moving on, in the state it left: whether the function, followed
    // from the start the way |y| falls, turns away from zero again in a dip before it crosses
    // (walksIntoDip). Samples it takes (a share of kDipShare beyond the budget, only where the
    // samples leave it in doubt) set *sampled: the network then stands elsewhere. behind: a fold
    // that the move to the start passed, which its branch runs away from (NaN: none). held: the
    // caller holds the zero taken for the start's own, which a dip the other way does not undo.
    bool dipsBeforeCrossing(bool* sampled, double behind = std::nan(""), bool held = false);
    // The same from start (or the next sample of the last search towards the zero) towards the
    // zero towards.
    bool dipsOnTheWay(double start, double towards, bool* sampled, double behind = std::nan(""),
                      bool held = false);
    // The n-th zero (0-based) in ascending order; 0 when there are not more than n zeros.
    int nthBest(int n, double* x) override;
    int collectZeros(std::vector<double>& zeros) override;   // ascending; 1 also when empty
    // After collectZeros spent its budget: the sign changes it left between defined samples, each
    // settled with a share of its own beyond the budget, added to zeros where they settle to one.
    void settleLeftCrossings(std::vector<double>& zeros);
    // Each zero of zeros whose sample lies below zero where both its neighbours lie above (or
    // the other way round) stands between two crossings close together, where the function runs
    // flat along zero: both are settled, with a share of their own beyond the budget, and added
    // to zeros where they settle to a zero.
    void splitPairedZeros(std::vector<double>& zeros);

    // Every sample: markers in debugView when set, else a listing on the standard error stream.
    virtual void drawState();
    virtual void setAnnealThreshold(double v) { annealThreshold = v; }
    virtual void setFixedStart(double v);
    virtual void clearFixedStart() { hasFixedStart = 0; }
    virtual double startPoint();                       // fixed start, else the range middle
    // Searches from now on only [lo, hi] of the function's range: a start at an end of the
    // domain, searched on its defined side, spends no samples on refining that end.
    void keepWithin(double lo, double hi)
    {
        keepLo_ = lo;
        keepHi_ = hi;
    }

    // The strategies: *n is the share on entry and the samples taken on return; 1 with *x set
    // as soon as a sample is a zero.
    virtual int refineSignChanges(unsigned* n, double* x);
    virtual int refineExtrema(unsigned* n, double* x);
    virtual int bisectGaps(unsigned* n, double* x);
    virtual int refineLimits(unsigned* n, double* x);

    zf_sampleStore& getStore() { return *store; }      // the current search's samples
    // Whether the samples go from the guess a to the guess b without leaving the function's
    // domain: undefined at first they may be (a start that does not close with a new value),
    // but none follows a defined one on the way.
    bool reaches(double a, double b);
    // reaches, after the defined samples on the way were bisected (taking at most budget samples)
    // until none lies more than width from the next: an undefined stretch narrower than the
    // search's spacing may part two defined samples.
    bool reachesClosely(double a, double b, double width, unsigned budget);

protected:
    // True when the samples show the function falling from the start towards a limit of its
    // domain that lies nearer than the zero z: the solution the start belongs to runs into a
    // step's end there (a touching position) and goes on in another configuration, so z lies
    // on another branch. The mechanism then stops rather than jump to it. A zero at the limit
    // itself, or a start that lies on the fold there (yCalculatorN::foldsAt), is no such case;
    // nor is a limit on the other side of the start from z when the search was aimed the way
    // of z and no undefined stretch lies between the start and z.
    bool endsBefore(double start, double z);
    // After a search that spent its budget with a sign change left unrefined, while moving on:
    // of the sign changes between defined samples nearer the aim than z that are crossings by
    // their values (an end nearer zero than half |y| at the start), the nearest the aim, settled
    // with a share beyond the budget; z when there is none or it settles to no zero (a jump),
    // but NaN where that jump lies between the start and z.
    double crossingNearer(double start, double z);
    // True when |y| falls at every sample from origin to v, keeping its sign: the start's own
    // solution lies that way. A start that climbs first on that side (a first solve's drawing,
    // far from any pose, may) is not held to the limit: its zero lies elsewhere.
    bool fallsTowards(const zf_sample* origin, const zf_sample* v);
    // True when |y| falls from the start only into a dip that stays clear of zero, settled to
    // its bottom (settleDip): the zero the start stood on met another and both vanished, at a
    // fold in what moved the mechanism rather than in the guess. Any zero elsewhere is on
    // another branch. A start on a zero, a crossing next to it and an end of the domain or of
    // the samples on the way are none; so is a dip away from the zero taken (towards, NaN when
    // none was) unless the search was aimed that way, or nowhere while the dip lies towards
    // the fold behind (NaN: none) that the move to the start passed or the zero taken is held
    // (the caller found it to be the start's own); aimed nowhere, neither is a dip on the way to
    // a zero that lies away from that fold.
    bool walksIntoDip(double start, double towards, double behind, bool held);
    // Whether a and b, of opposite signs, bound a jump of the function (an angle wrapping round)
    // rather than a crossing: bisected down to kJumpWidth, no sample between comes nearer zero
    // than half the scale (|y| at the start). False also where the samples run out or the
    // function is undefined between.
    bool jumpsBetween(zf_sample a, zf_sample b, double scale);
    // Notes the end of the domain nearest the aim within reach of it (limitMet) that the samples
    // reach from the start from.
    void nearestLimit(double reach, double from);
    // The zero z placed more closely where its sample is the bottom of a dip: both neighbours
    // on one side of zero and further from it. The dip is searched down to its lowest point, a
    // touching zero; where it goes through zero there are two crossings, each refined, and the
    // one nearer the aim is the zero. z itself elsewhere, or when z has no sample.
    double settleDip(double z);
    // Refines the crossing between a and b (y of opposite signs) to kSettleWidth: the end nearer
    // zero, with its y.
    zf_sample settleCrossing(zf_sample a, zf_sample b, unsigned* left);
    // The crossing between a and b settled with a share of kSettleShare beyond the budget: whether
    // it settles to a zero (a jump of the function does not), with where it settled in *x.
    bool settlesBeyondBudget(zf_sample a, zf_sample b, double* x);
    // Samples x for the settling, charged to the budget; false when undefined or none is left.
    bool settleSample(double x, double* y, unsigned* left);
    int finish(int found);       // counts the samples spent; returns found
    void traceSample(double x);  // completes a trace line with the sample's y
    bool switchOn(int cnContext::*sw) const;
    void trace(const char* format, ...) const;   // under DBG_P_ZF_TEST_SMP, no line feed
    // A growth sample or a start/border sample: 1 when it is a zero.
    int takeSample(double x, char mark, double* out);
    // Runs sample with a budget of share samples of its own beyond what the search has left,
    // which it gets back afterwards; counts and returns the samples spent.
    template <class Sampling>
    unsigned spendBeyondBudget(unsigned share, Sampling sample) {
        const unsigned spare = remaining;
        remaining = share;
        sample();
        const unsigned spent = share - remaining;
        g_zfTotalSamples += int(spent);
        remaining = spare;
        return spent;
    }
    // Runs a strategy with min(share, remaining) samples and charges them.
    int runStrategy(int (hybZeroFinder::*strategy)(unsigned*, double*), unsigned share, double* x,
                    unsigned* taken);

    unsigned remaining = 0;
    double aim_ = 0.0;
    bool limitMet_ = false;
    // Where the last findBest while moving on started and the zero it took (NaN: none).
    double walkFrom_ = std::nan("");
    double walkTowards_ = std::nan("");
    double endedBefore_ = std::nan("");   // the zero endsBefore refused (NaN: none)
    double limitInside_ = 0.0, limitBeyond_ = 0.0;
    double annealThreshold;
    int hasFixedStart = 0;
    double fixedStart = 0.0;
    double keepLo_ = -HUGE_VAL, keepHi_ = HUGE_VAL;   // keepWithin's bounds
    std::unique_ptr<zf_sampleStore> store;
};
