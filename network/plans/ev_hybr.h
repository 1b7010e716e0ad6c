// network/plans/ev_hybr.h
//
// ev_hybr: the iterative plan step for objects coupled so that none of them can be computed
// directly. Its first step guesses one free parameter (the head), the following steps compute
// the other coupled objects from that guess (possibly through nested ev_hybr steps), and its last
// step measures a constraint the guess has not used. The measured residual as a function of the
// guess x in [-1, 1] is this step's yCalculatorN function; an embedded hybrid zero finder
// searches its zeros, and evaluating the step leaves the network in the state of one zero. The
// zeros are the step's solution configurations.
//
// What a move of a mechanism guarantees (the outermost step while the context moves it on):
// it lands on a zero that the last pose reaches, i.e. among the samples taken no undefined one
// follows a defined one between the last pose's guess and that zero; or it passes one fold,
// where the last pose reaches an end of the domain at which a step's two configurations touch,
// onto a zero of the other configuration on this side of that end, reached from it likewise,
// that leaves a dragged point on the pointer. No zero taken turns a triangle of three points
// at fixed distances over, one of whose sides the step measures: no motion reaches its mirror.
// Of such zeros it takes the one nearest the predicted guess, unless another brings the changed
// object clearly nearer its new place. Where the zero found turns a triangle over, the fold
// looked for is the end nearest the prediction however far; so is it, among the search's
// samples, where the zero kept leaves a dragged point short of the pointer, or none is kept after
// the zero found did so (a move across a fold that the prediction points away from; among samples
// over the whole range where the search's show no end), and passed then only onto the pointer;
// and where the zero kept leaves it short, the touching pose at the end nearest the prediction
// is taken instead where it puts the point on the pointer. A zero that leaves a dragged point
// short is kept past the nearest end of the domain the last pose reaches only where the last
// pose stands away from that end and the zero takes the point no farther from the pointer.
// A move from a pose on the pointer whose zero kept leaves a dragged point short, or that finds
// none, takes instead the pose where the point's offset, followed from the last pose, vanishes
// (where it is a zero), or the touching pose at the end of the domain nearest the last pose,
// where either puts the point on the pointer. A zero that puts a dragged point within the
// nearness of the pointer but measurably off it gives way to the pose nearby where the point's
// offset vanishes and the function is a zero too (near a cusp of the point's path).
// Otherwise the move is refused (evaluate gives 0, and the rollback keeps the pose and every
// configuration): where it finds no such zero, where the function falls from the last pose
// into an end of its domain nearer than the zero (on the zero's side when the prediction points
// there) and no fold is passed, unless that zero leaves a dragged point on the pointer, where
// the zero through the fold nearer the prediction and the zero taken both leave a dragged point
// short of the pointer, or where the last pose's root vanished in a dip and no fold is passed
// (a drag's pass, onto the pointer, is looked for there too, through the end nearest the
// prediction at any distance); a dip on the way back to a fold the last move passed is none
// where the search had no prediction, and no dip refuses a zero that leaves a dragged point on
// the pointer and that the last pose reaches. Where a drag's last pose stands at an end of the domain, a
// move so refused looks anew for the pose on the pointer on the side the domain lies, in either
// configuration of the step that ends there. All of it is judged from the samples the budget
// took: an undefined stretch or a zero that falls between them goes unseen, but for a zero that
// puts a dragged point on the pointer where the zero kept leaves it short after a move that
// passed a fold, looked for where the point's miss is least.
//
// Before editing: every sample of the search runs the whole sub-plan (calcY), so anything that
// calcY does is repeated some hundred times per evaluation; the finder keeps a pointer to this
// step as its function, so the step must never be copied or moved.
#pragma once

#include "network/plans/ev_compos.h"
#include "network/zerofinders/hybZeroFinder.h"
#include "network/zerofinders/yCalculatorN.h"

#include <limits>
#include <string>
#include <vector>

class cn_list;
class cnContext;
class ev_simple;

// A named value that iterationHook applies to the target of every step of that name: the
// position handed to the target's setValues. Nothing in the system fills the list at present; it
// is the place to pin an object while a sub-plan is sampled.
struct hybrIterationValue {
    std::string stepName;
    double position[3] = {0.0, 0.0, 0.0};
};
extern std::vector<hybrIterationValue> g_hybrIterationValues;

class ev_hybr : public ev_compos, public yCalculatorN {
public:
    // n: number of coupled objects (capacity hint 3n + 1); maxGuesses: the nesting depth still
    // allowed for iterative steps inside this one. No redistribution at first: the composite makes
    // one itself when plan_rest needs it. The finder gets the budget g_zfSampleBudget and this
    // step as its function.
    ev_hybr(cnContext* context, int n, int maxGuesses, const char* name);
    ~ev_hybr() override;
    ev_hybr(const ev_hybr&) = delete;
    ev_hybr& operator=(const ev_hybr&) = delete;

    const char* getTypeName() const override;   // "ev_hybr"
    void setEpsZeroY(double eps) override;      // every step, then the finder's zero tolerance
    // Searches a zero (nearest to the current position, or while the mechanism is moved on
    // nearest where the branch it is on leads, through a fold of the guess too: see passFold,
    // and of the zeros the last pose reaches the one nearest the changed object's new place:
    // see keepReached; the first found, or the n-th by the configuration, by the switches) and
    // leaves the network in its state; 0 when none exists within the budget (the cursor is
    // then 0).
    int evaluate() override;
    void assign() override;
    void rollback() override;   // also undoes a configuration passFold changed
    int reset() override;                       // the head's reset; 0 without a head
    // The number of zeros, counted anew on every call by a copy of the finder with the budget
    // g_zfDumpBudget; the network is left in the state of the copy's last sample.
    int getNumConfigs() const override;
    bool setConfigByName(const char* name, int i) override;
    int resetConfig() override;
    // This step's own zero index first; when it wraps, the inner steps from the last to the first.
    bool nextConfig() override;
    // "[name:config of zeros]" (always), then the texts of the steps from the last to the first.
    void appendConfigText(std::string& text) override;
    void iterationHook() override;              // applies g_hybrIterationValues
    // Rebuilds a recorded gs ... ms block starting at the guess entry under the cursor; nested
    // blocks become nested ev_hybr steps. The cursor ends on the entry after the closing
    // measurement (null at the end of the plan). False when the cursor is not on a guess entry,
    // the plan ends before the measurement, or an entry could not be rebuilt.
    bool buildFromExtPlan(extPlanDef* plan, extPlanDefEntry*& cursor) override;
    // Head guess, the rest up to a closing measurement; on success the objects it solved are in
    // ready and its steps are in place. Failures are counted in the context's statistics.
    bool constructPlan(cn_list& unready, cn_list& nextReady, cn_list& ready, cn_list& surplus) override;
    // Moves the steps that the closing measurement does not depend on to parent (in order), under
    // DBG_B_DECR_ITR only; gives the number moved.
    int drainToParent(ev_compos* parent) override;

    // Pairs the head guess with the closing measurement, takes the guessed object's name and
    // warns about steps that leave DOF free.
    virtual void finishPlan();

    // The function: f(x) = the residual of the closing measurement with the guess at x.
    bool calcY(double x, double* y) override;
    bool compute_errors(const dblVector& x, dblVector& y) override;   // x and y of size 1
    bool resetHeads() override;                  // the head's reset
    int numVariables() override;                 // 1
    int plotDimension() override;                // 1 + nesting depth of the composites below
    double residual() override;                  // the closing measurement's residual
    double guessValue(int variable) override;    // the head's guess in [-1, 1]; 0 without a guess head
    double resultValue(int result) override;     // the closing measurement's residual
    yCalculatorN* innerFunction() override;      // the first nested iterative step, or null
    // Whether the step that ends between x and beyond touches at x: its other configuration
    // gives the same residual there. Leaves the network in the state of a sample at x.
    bool foldsAt(double x, double beyond) override;
    // The debug plot: the function file "test_<name>.fnc" (or "test%04d.fnc" during a path
    // analysis) with `samples` samples, converted by the outside program curvetoeps into
    // "fnc_<name>.eps". Names are reduced to [A-Za-z0-9_.-] and capped, so user text can only
    // name files in the working directory. A missing converter or its failure is ignored.
    void dumpFunction(unsigned samples) override;

    hybZeroFinder& getFinder() { return finder_; }

protected:
    bool plan_head(cn_list& unready, cn_list& nextReady, cn_list& ready, cn_list& postponed,
                   cn_list& surplus);
    bool plan_rest(cn_list& unready, cn_list& nextReady, cn_list& ready, cn_list& postponed,
                   cn_list& surplus);

private:
    // The head step of the three selection ways; null when the way finds none (its error lines
    // are printed then).
    ev_base* selectHead(cn_list& unready, cn_list& nextReady, cn_list& postponed, cn_list& surplus,
                        cn_object*& object, cn_list& passing);
    // Takes constraints from the front of surplus: the first with a measurement step closes this
    // step (true); the ones before it go back. Without any, those taken are checked by one step.
    bool closeWithMeasurement(cn_list& surplus, bool* checked);
    // Whether the head guess feeds the constraint of a surplus entry, through the steps that
    // compute its objects.
    bool feedsOn(cn_object* entry);
    // The first surplus entry with a measurement that the head feeds; null when there is none.
    cn_object* closingEntry(cn_list& surplus);
    int countZeros();   // getNumConfigs' work: needs the function, which is not const
    ev_base* head() const { return stepAt(0); }
    ev_base* closing() const { return stepAt(getCount() - 1); }

    // While moving on, when the search met an end of its domain nearer the aim than the zero
    // it found (or found none): the step that ends there takes its other configuration and
    // the zero nearest that end is searched; it is taken when nearer the aim than the one found
    // (found and *x), it turns no triangle over and it leaves no fed object farther from its fed
    // position than fedReached_; when it is not, of the zeros through the fold that are, the
    // one nearest the end. Keeps configFixed steps and composite steps as they are. Where the
    // last pose stands at the fold (within kReachSpacing), those zeros include the ones on the
    // pointer that appendPointerZeros adds. A zero found that puts a dragged point on the pointer
    // where the end's own sample is a zero too is the touching pose: nearerThanZero passes none.
    // sought: which end. overWholeRange (the zero found turns a triangle over) and
    // anyAmongSamples (the zero kept leaves a dragged point short of the pointer, or a drag's last
    // pose's root vanished in a dip): the end nearest the aim that the last pose reaches is
    // passed, at any distance, to a zero at any distance from the aim; the first among samples
    // taken anew over the whole range, the second among those the search took or, where they
    // show none (a search about the aim may not reach as far as the end), over the whole range.
    // *shortOfPointer: the zero through the fold nearest it continues the motion, nearer the
    // aim than the zero found, but leaves a dragged point short of the pointer.
    enum class EndSought { nearerThanZero, overWholeRange, anyAmongSamples };
    int passFold(int found, double* x, EndSought sought, bool* shortOfPointer);
    // While moving on, where no zero was taken: the end of the domain nearest the aim that the
    // last pose reaches (among samples taken anew over the whole range where overWholeRange, else
    // among the search's), bisected, when its pose turns no triangle over and puts every object
    // the change value feeds within fedReached_ of its fed position; 0 when it does not. The
    // network stands in the state of the last sample.
    int landOnEnd(double* x, bool overWholeRange);
    // landOnEnd for the end of the domain nearest the last pose, among samples taken anew over
    // the whole range (the search's, taken about the aim, may show no end the other way).
    int landOnNearestEnd(double* x);
    // The end between the defined guess inside and the undefined one beyond, bisected down to
    // kSampleSpacing, taken (in *x) as landOnEnd takes it; 0 when it is not.
    int landBetween(double inside, double beyond, double* x);
    // While a point is dragged, where no zero was taken and the last pose stands at an end of its
    // domain (within kReachSpacing, by the search's samples): the zeros are searched anew on the
    // side of the end where the domain lies, so that refining the end takes none of the budget, in
    // this configuration and, where none is found, in the other of the step that ends there (the
    // move passes the fold at the pose), a zero between two crossings close together split into
    // them; of those the last pose reaches that turn no triangle over and put every fed object
    // within fedReached_ of its fed position, or have a pose beside them that does
    // (onPointerBeside), the one nearest that pose. 0 when there is none; the network then stands
    // elsewhere.
    int leaveEnd(double* x);
    // The simple step with two configurations at which the sub-plan fails at x; null when it
    // fails at another step or not at all.
    ev_base* twoWayStepEndingAt(double x);
    // While moving on, the zero taken (*x) must be one the last pose reaches: going from the
    // guess 0 to it (from the defined sample of the end within kReachSpacing where the last pose
    // reads as undefined), no undefined sample follows a defined one, and it turns no triangle over
    // (turnsTriangleOver). When it is not, or it leaves an object the change value feeds
    // farther from its fed position than fedReached_, all zeros are searched, and of those
    // reached and turning none over the one that brings the fed object clearly nearer is taken,
    // of equally near ones the one nearest the aim. Past a limit none is taken that leaves the
    // fed object farther than fedReached_ from its fed position and lies farther from the last
    // pose than the nearest end of the domain that pose reaches (where the zero taken is
    // reached: and farther than that zero, which lies beyond the end's distance too, unless the
    // last pose stands by the end, within kReachSpacing, or the zero taken leaves the fed object
    // farther than the last pose does, and the zero taken lies beyond it): the drag stays by the
    // limit or the move is refused. From a last pose by the end, reached is asked from the end's
    // defined sample; a zero about to be taken in place of the search's is reached only where no
    // end lies between the samples on the way (endsBetweenSamples). Nor is one that leaves the fed object short
    // taken where the zero taken is kept and leaves the fed objects where the last pose has them.
    // From a last pose by the end, the crossings the search over the whole range left are
    // settled too, and *pastEnd tells that the zero taken lay beyond the end. 0 when there is
    // none; else the network is left in the state of the zero in *x.
    int keepReached(double* x, bool* pastEnd);
    // Whether the zero z (function value y), which leaves a dragged point miss from the pointer,
    // may put it within fedReached_ of the pointer somewhere among the guesses about z where the
    // function lies within the residual tolerance. The network is left in the state of z.
    bool missWithinTolerance(double z, double y, double miss);
    // Whether the stretch from a to b, defined at every sample finder holds there, holds an end of
    // the domain between two of them: towards an end where a step's two configurations come
    // together, the square of the function's change with that step's configuration falls about
    // linearly to zero. Where it extrapolates so from two defined samples to zero between the
    // next two, the guess twice as far on from the nearer is sampled, so that samples nearing the
    // end fall beyond it, up to kGapSteps times; where that guess lies past the stretch but the
    // zero within twice its length, the stretch's middle instead, as the square falls faster than
    // linearly near the end. The samples join finder's; the network is left elsewhere.
    bool endsBetweenSamples(hybZeroFinder& finder, double a, double b);
    // Adds to zeros, ascending, the zeros where a dragged point lies on the pointer that a search
    // by the function's signs misses: where the function only touches zero, or crosses it twice
    // close together. They lie where the point's miss has a least value: sampled over the guess
    // range, each least narrowed down. The network is left elsewhere.
    void appendPointerZeros(std::vector<double>& zeros);
    // Whether the zero x leaves the objects the change value feeds within fedReached_ of where
    // the last pose (the guess 0) has them; the network is left in the state of the last pose.
    bool leavesFedInPlace(double x);
    // Whether a zero that leaves the fed objects miss from their fed positions (fedMiss) leaves
    // them farther than the last pose (the guess 0) does; the network is left in that pose.
    bool leavesFedFarther(double miss);
    // Whether the zero the network stands at moves the fed objects from where the last pose (the
    // guess 0) has them away from their fed positions' side; the network is left in that pose.
    bool movesFedAway();
    // Whether the zero z is reached from the last pose among samples over the whole range (the
    // caller asks the search's own), turns no triangle over and puts every object the change
    // value feeds within fedReached_ of its fed position; else whether the next zero on from z
    // (of two crossings close together) is, then in *z. The network is left in the state of *z.
    bool reachedOnPointer(double* z);
    // The zeros of the whole range, ascending, searched by a copy of the finder with the full
    // sample budget; the copy holds their samples, for asking which the last pose reaches.
    hybZeroFinder searchAllZeros(std::vector<double>& zeros);
    // While a point is dragged, where the zero *x leaves it farther from the pointer than a share
    // (kOffPointerShare) of fedReached_ but within fedReached_: the guess nearest *x where the
    // offsets of the fed objects from their fed positions vanish (offsetVanishing), taken (in *x)
    // when it is a zero within the residual tolerance that turns no triangle over and brings the
    // fed objects half as near; else, stepped out from *x the other way until the offsets turn
    // round (within kReachSpacing), the guess where they vanish there, taken likewise; else,
    // stepped out likewise from the guess nearest *x on away from *x, where the point's path
    // passes the pointer without reaching it. The network is left in the state of *x.
    void settleOnPointer(double* x);
    // The guess near from where the offsets of the fed objects from their fed positions vanish:
    // kOnPointerSteps steps, each to where the offsets' change over kOffsetSlopeStep of the guess
    // brings them nearest zero. NaN where a sample is undefined or a step leaves reach of from.
    // The network stands elsewhere.
    double offsetVanishing(double from, double reach);
    // Stepped out from the guess from the way way (+1 or -1), the first step first, each next one
    // twice the last and the last the whole reach (kReachSpacing), while the offsets keep their
    // direction against away (sense 1: the same, -1: the opposite): the guess where they vanish
    // (offsetVanishing) past where they turn round; NaN where first is not above 0 and below the
    // reach, where they do not turn round within it, or where a sample is undefined. The network
    // stands elsewhere.
    double offsetVanishingPast(double from, double way, double first, const std::vector<double>& away, double sense);
    // The zero of the function that Newton steps reach from the guess from (kOnPointerSteps at
    // most), from itself where it is one; NaN where from is NaN, a sample is undefined or a step
    // leaves reach of from. The network stands at the zero.
    double zeroNextTo(double from, double reach);
    // The guess where the offsets vanish followed from the last pose (the guess 0) over the whole
    // range, settled onto the function's zero there (zeroNextTo), or, where that zero is none or
    // leaves a fed object off its fed position, the one where they vanish again on past it or
    // else the other way from the last pose (offsetVanishingPast), taken (in *x) when the search's
    // samples show the last pose reaching it and it is a zero within the residual tolerance that
    // turns no triangle over and puts every fed object within fedReached_ of its fed position; 0
    // when it is not, the network standing elsewhere.
    int followOffset(double* x);
    // Whether the guess where the offsets vanish next to the zero *x (within kReachSpacing),
    // settled onto the function's zero there (zeroNextTo), turns no triangle over and puts every
    // fed object within fedReached_ of its fed position: then taken in *x, the network standing
    // there; else the network is left in the state of *x.
    bool onPointerBeside(double* x);
    // Whether, of the zeros over the whole range, one that the last pose reaches (its samples
    // bisected down to kReachSpacing on the way) turns no triangle over and puts every fed object
    // within fedReached_ of its fed position: then the one nearest that pose, in *x, the network
    // standing there; else the network is left in the state of *x.
    bool onPointerAmongAll(double* x);
    // The offsets of the objects that the change value feeds from their fed positions, in order.
    void fedOffsets(std::vector<double>& offsets);
    // Puts in fedValues_ the values of the object the step computes, where it has a fed position
    // to compare them with (a point's or a value's); false where it has none.
    bool fedValuesOf(ev_simple* step);
    // How far the objects that the change value feeds lie from their fed positions, over the
    // steps of this one and of nested ones; -1 when no such step has a position to compare.
    double fedMiss();
    // The steps of this one and of nested ones that a change value can feed, found once per plan.
    const std::vector<ev_simple*>& feedable();
    // The values of the objects those steps compute, where a fed position is given, in order.
    void appendFedValues(std::vector<double>& values);
    // Notes, in the pose the network stands in, the sides and the turn of every triangle whose
    // side the closing measurement measures (found once per plan).
    void noteTriangles();
    // Whether the pose the network stands in turns a noted triangle over: its sides are kept
    // but its turn is reversed, which no motion of three points at fixed distances does.
    bool turnsTriangleOver();
    // Sets fedReached_ from the spread of the points the guess and the fed steps place and of
    // those they are placed from, as the network stands now (by noteTriangles, once per plan);
    // a plan whose fed steps have no position to reach (no drag) asks no nearness and skips it.
    void notePlacedSpread();

    hybZeroFinder finder_;
    // The guess of the last evaluation and of the last accepted move while moving on, each
    // relative to the pose it started from.
    double lastGuess_ = 0.0, acceptedGuess_ = 0.0;
    bool hasLastGuess_ = false, hasAcceptedGuess_ = false;
    // Whether the last evaluation and the last accepted move left every dragged point on the
    // pointer (or dragged none); a drag starts with the point pressed.
    bool lastOnPointer_ = true, acceptedOnPointer_ = true;
    // The guess of the last accepted move that ran along the branch, passing no fold, kept while
    // later moves are refused or leave the guess where it stood: the way the branch ran to the
    // pose (NaN: none, as at a drag's first move or after a pass through a fold).
    double ranWith_ = std::numeric_limits<double>::quiet_NaN();
    bool passedFold_ = false;   // this evaluation went through a fold
    // Where the fold passed by this evaluation and by the last accepted move lies from the pose
    // each left (NaN: none): the branch runs on away from it.
    double lastFoldBehind_ = std::numeric_limits<double>::quiet_NaN();
    double foldBehind_ = std::numeric_limits<double>::quiet_NaN();
    // passFold searched through a fold: the finder holds the other configuration's samples.
    bool searchedBeyond_ = false;
    // A move from the pose that stands was refused because its root vanished: until a move is
    // taken, an end of the domain met from there is no touching that passFold goes through,
    // but where a point is dragged, onto a pose that puts it on the pointer.
    bool standsAtVanished_ = false;
    unsigned undefinedSamples_ = 0;   // samples of this evaluation where calcY found no value
    // The steps passFold turned since the last assign, with the configuration each had.
    std::vector<std::pair<ev_base*, int>> flipped_;
    // The object the enclosing step guesses: the head guess prefers objects coupled to it.
    const cn_object* near_ = nullptr;
    // The steps fedMiss looks at, found once per plan, and its scratch.
    std::vector<ev_simple*> feedable_;
    bool feedableKnown_ = false;
    std::vector<double> fedValues_;
    // Three points pairwise joined by constraints of one equation, one of them the measured one;
    // with the sides and the turn (twice the signed area) of the pose noted last.
    struct Triangle {
        cn_object* corner[3];
        double side[3];
        double turn;
    };
    std::vector<Triangle> triangles_;
    bool trianglesKnown_ = false;
    // How near its fed position a fed object has reached it (model length units): a share of the
    // spread of the points about the drag, found with the triangles.
    double fedReached_ = 1e-4;
    // notePlacedSpread's points (x, y pairs), kept so that a plan made anew allocates nothing.
    std::vector<double> spreadPoints_;
    unsigned char recount_ = 1;   // the zeros must be counted anew; set by every change
};
