// network/plans/ev_multi.h
//
// ev_multi: the iterative plan step with several guesses. Its sub-plan alternates guess steps
// (heads) and measurement steps (results) until every head has a result; the results pair with
// the heads like parentheses. The whole sub-plan is one function of nHeads variables that a
// multi-variable zero finder drives to zero: zf_broyd for plan type 1, zf_mubi2 for plan type 2.
// ev_cuni (plan type 3) builds the same sub-plan but solves it head by head: each head gets an
// ev_cuni_unistub with a hybrid one-variable finder, and an outer stub's function solves the
// stubs nested inside it at every sample.
//
// Before editing: step indexes into the sub-plan (heads, results, stub ranges) are fixed once the
// plan is built; nothing may add or remove steps afterwards. The stubs move the owner's cursor.
#pragma once

#include "network/containers/PatriciaTree.h"
#include "network/plans/ev_compos.h"
#include "network/zerofinders/hybZeroFinder.h"
#include "network/zerofinders/yCalculatorN.h"

#include <vector>

class multiVarZeroFinder;
class ev_cuni_unistub;
struct cnStatCounters;

class ev_multi : public ev_compos, public yCalculatorN {
public:
    // n: the number of coupled objects (sizes the step list); maxHeads: the guesses allowed.
    ev_multi(cnContext* context, int n, int planType, int maxHeads, const char* name);
    ~ev_multi() override;   // deletes the finder, then the steps
    ev_multi(const ev_multi&) = delete;
    ev_multi& operator=(const ev_multi&) = delete;

    const char* getTypeName() const override;   // "ev_multi"
    void setEpsZeroY(double eps) override;       // the finder's tolerance only (none: nothing)
    int evaluate() override;                     // the finder's search; 0 without a finder
    int reset() override;                        // every head's reset; 1
    void iterationHook() override;               // nothing
    // Builds heads and results from the unready list; false (with the steps built so far kept)
    // when the guesses run out, a result has no open head or the results never catch up.
    bool constructPlan(cn_list& unready, cn_list& nextReady, cn_list& ready,
                       cn_list& surplus) override;
    int drainToParent(ev_compos* parent) override;   // 0: every step stays

    // The function with plain arrays: n must equal nHeads; y[k] is the residual of result k.
    virtual bool computeErrorsArray(int n, const double* x, double* y);

    // The function of the finders: x[i] drives head i, y[i] is the residual of head i's result.
    bool compute_errors(const dblVector& x, dblVector& y) override;
    bool resetHeads() override;                  // every head's reset; true
    int numVariables() override;                 // nHeads
    int plotDimension() override;                // nHeads
    yCalculatorN* innerFunction() override;      // null: the sub-plan has no nested function
    double residual() override;                  // sum of |residual| over the results
    double guessValue(int variable) override;    // head's error / scale; 0 beyond the heads
    double resultValue(int result) override;     // residual of head `result`'s result; 0 beyond

    // Pairs results with heads like parentheses: before result k every head whose step index
    // lies below the result's is opened, and the result closes the head opened last. False when
    // a result finds no open head. The pair arrays are resized to the heads and the results.
    static bool pairHeadsAndResults(const std::vector<int>& headSteps,
                                    const std::vector<int>& resultSteps,
                                    std::vector<int>& headToResult, std::vector<int>& resultToHead);

    int getPlanType() const { return planType_; }
    int getMaxHeads() const { return maxHeads_; }
    int getNumHeads() const { return nHeads_; }
    int getNumResults() const { return nResults_; }
    int getHeadStep(int head) const;         // step index of head i; -1 beyond the heads
    int getResultStep(int result) const;     // step index of result k; -1 beyond the results
    int getResultOfHead(int head) const;     // -1 when unpaired or beyond the heads
    int getHeadOfResult(int result) const;   // -1 when unpaired or beyond the results
    multiVarZeroFinder* getFinder() const { return finder_; }

protected:
    // The heads and results of the sub-plan; P collects postponed objects.
    virtual bool plan_rest(cn_list& unready, cn_list& nextReady, cn_list& ready, cn_list& postponed,
                           cn_list& surplus);
    bool switchOn(int cnContext::*sw) const;
    void countFailure(long cnStatCounters::*counter);   // a statistics counter of the context

private:
    // Sets the heads to x and runs the sub-plan once; a failing step is traced under
    // DBG_P_ZF_TEST_SMP when stepTraceAsSample, else under DBG_P_EV_ERROR.
    bool runWithGuesses(const double* x, bool stepTraceAsSample);
    void traceInputs(const double* x, int n) const;
    void traceOutputs(const double* y, int n) const;
    // Takes the surplus constraints in turn as results; true once every head has its result.
    // False in *failed when a result finds no open head.
    bool takeResults(cn_object* object, cn_list& postponed, cn_list& surplus, bool* failed);
    bool pairResults();

    int planType_ = 0;
    int maxHeads_ = 0;
    int nHeads_ = 0;
    int nResults_ = 0;
    std::vector<int> headStep_;       // maxHeads entries
    std::vector<int> resultStep_;     // maxHeads entries
    std::vector<int> headToResult_;   // maxHeads entries
    std::vector<int> resultToHead_;   // maxHeads entries
    multiVarZeroFinder* finder_ = nullptr;   // owned
};

// Plan type 3: one hybrid one-variable search per head, nested like the head/result pairs.
class ev_cuni : public ev_multi {
public:
    ev_cuni(cnContext* context, int n, int maxHeads, const char* name);
    ~ev_cuni() override;   // deletes the stubs, then the ev_multi part

    void setEpsZeroY(double eps) override;   // every stub's tolerance
    // Solves stub 0 (which holds every other stub); with DBG_B_ZF_SIM_ANNEAL the tolerance is
    // annealed from 500 down to stub 0's tolerance.
    int evaluate() override;
    // The ev_multi construction, then one stub per head ranging from the head to its result.
    bool constructPlan(cn_list& unready, cn_list& nextReady, cn_list& ready,
                       cn_list& surplus) override;

    virtual bool stubCalcY(int i, double x, double* y);   // stub i's calcY; false beyond the stubs
    virtual ev_cuni_unistub* getStub(int i) const;        // null beyond the stubs
    int getNumStubs() const { return int(stubs_.size()); }

private:
    friend class ev_cuni_unistub;   // the stubs run the owner's steps and move its cursor
    void moveCursor(int cursor) { setCursor(cursor); }

    std::vector<ev_cuni_unistub*> stubs_;   // owned
};

// The one-variable function of one head of an ev_cuni: the guess of its head against the
// residual of its paired result, with the stubs nested in its range solved at every sample.
class ev_cuni_unistub : public yCalculatorN {
public:
    // head: step index of the head; end: one past the step index of its result; index: its
    // position among the owner's stubs. A search budget of 100 and an empty history.
    ev_cuni_unistub(ev_cuni* owner, int head, int end, int index);
    ~ev_cuni_unistub() override;
    ev_cuni_unistub(const ev_cuni_unistub&) = delete;
    ev_cuni_unistub& operator=(const ev_cuni_unistub&) = delete;

    // Sets the head to x and runs the owner's steps from the head to the result, solving the
    // inner stubs on the way; y is the result's residual. False when a step or an inner stub
    // fails; true with a NaN y (reported on the standard error stream).
    bool calcY(double x, double* y) override;
    bool calcY2(double x1, double x2, double* y1, double* y2) override;   // calcY(x1); y2 = 0
    bool compute_errors(const dblVector& x, dblVector& y) override;       // calcY's result
    // The largest guess of the solved inner stubs when DBG_B_ZF_GROW_ADAPT gives one above
    // 0.001, else 0.001.
    double getSampleStep() override;
    void setInnerEpsZeroY(double eps) override;   // every inner stub's tolerance
    bool resetHeads() override;                    // the head's reset
    int numVariables() override;                   // 1
    double residual() override;                    // the result's residual
    double guessValue(int variable) override;      // head's error / scale for a guess step, else 0
    double resultValue(int result) override;       // the result's residual

    // Searches a zero from a fresh reset of the head (budget 50); the network holds it on
    // success. On failure the owner's cursor goes back to the head (or where it stood before).
    virtual bool solve();
    // solve() from the start estimated for the outer value x; a zero is remembered for x.
    virtual bool solveAt(double x);
    virtual int getHead() const { return head_; }
    virtual void setAnnealThreshold(double v) { finder_.setAnnealThreshold(v); }
    virtual void setEpsZeroY(double v) { finder_.setEpsZeroY(v); }
    // The largest head error of the stubs inside this one (with includeOwn, this one too) whose
    // residual is within its tolerance; false when none counts.
    virtual bool largestGuess(double* out, int includeOwn);
    // The tolerance last given (the one the zero test uses): the finder's own copy is reset to
    // its default by every search, so it cannot tell what the stub was set to.
    virtual double getEpsZeroY() const { return finder_.zeroTolerance(); }
    // The start for the outer value x from earlier roots: the root at x, else interpolated
    // between the neighbours, else the nearest root (extrapolated from two with
    // DBG_B_ZF_ESTIM_START_XTP), 0 without history; clamped to [-1, 1]. False when
    // DBG_B_ZF_ESTIM_START is off.
    virtual bool estimateStart(double x, double* out);
    virtual void clearHistory() { history_.clear(); }

    void rememberRoot(double x, double root);   // history entry x -> root (a NaN x is ignored)
    int getEnd() const { return end_; }
    int getIndex() const { return index_; }
    double getRoot() const { return root_; }
    hybZeroFinder& getFinder() { return finder_; }

private:
    // The finder with access to the tolerance of its zero test (the base keeps it protected).
    class Finder : public hybZeroFinder {
    public:
        using hybZeroFinder::hybZeroFinder;
        double zeroTolerance() const;
    };

    bool switchOn(int cnContext::*sw) const;
    ev_base* stepAt(int i) const;
    double resultResidual() const;                 // getRootValue of step end - 1
    int firstStubFrom(int from, int cursor) const; // first stub >= from whose head is at or after cursor
    void reportFailure(bool afterStep);
    template <class Visit>
    void forInnerStubs(Visit visit) const;         // the stubs after this one with their head inside

    double root_ = 0.0;
    Finder finder_;
    int head_;
    int end_;
    int index_;
    ev_cuni* owner_;
    PatriciaTree<DoubleKey, double> history_;   // outer value -> root found there
};
