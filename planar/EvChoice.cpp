// planar/EvChoice.cpp
#include "planar/EvChoice.h"

#include "network/cnContext.h"
#include "network/graph/cn_constr.h"
#include "network/containers/cn_list.h"
#include "network/plans/ev_simple.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_kinds.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"
#include "planar/ev2_circle.h"
#include "planar/ev2_dirArg.h"
#include "planar/ev2_line.h"
#include "planar/ev2_point.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <new>

namespace {

// Picks the step that computes a point, line, circle or direction from the constraints that are
// ready. A chooseEval function sorts the ready entries by constraint code into the lists of a
// local record, and the counts, the parts already known and the number of guesses select a stage.
// The stage takes the constraints its step needs out of the lists, and what remains becomes the
// surplus, so the surplus must be filled last. A null result means that no step could be chosen or
// allocated.
cn_constr* constraintOf(cn_object* entry)
{
    return entry != nullptr ? listElement(entry)->asConstraint() : nullptr;
}

// The step consumes the first constraint of a class list. The sorting put only constraints of
// that class's code into the list, so the cast is exact.
template <class Constraint>
Constraint* take(cn_list& list)
{
    // Popping unlinks the constraint, which is what keeps it out of the surplus later. Callers
    // look at the record's count before they take.
    return static_cast<Constraint*>(constraintOf(list.popFront()));
}

// A failed allocation gives no step rather than an exception through the plan builder.
template <class Step, class... Args>
ev_base* make(Args... args)
{
    try {
        return new Step(args...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int equationCount(const cn_constr* constraint)
{
    int n = 0;
    int type = 0;
    // The call fills both outputs; just the number of equations matters here, and the type is
    // dropped.
    constraint->getEquations(n, type);
    return n;
}

// A known object still gets a step when the plan is to solve it; otherwise the shared failing
// step tells the plan builder that there is nothing to add.
template <class Step, class Target, class... Args>
ev_base* fixedStep(Target* target, Args... args)
{
    return target->isSolve() ? make<Step>(target, args...) : static_cast<ev_base*>(&g_evFail);
}

// Two constraints of one class meet: the step gets the second taken before the first.
template <class Step, class Constraint, class Target>
ev_base* makeFromTwo(Target* target, cn_list& list)
{
    // The two pops stand in separate statements because C++ leaves the evaluation order of call
    // arguments open. A list holding A, B always gives the step B, A this way.
    Constraint* first = take<Constraint>(list);
    Constraint* second = take<Constraint>(list);
    return make<Step>(target, second, first);
}

// Hands each ready entry to sort with its constraint and that constraint's code (cnCodeNone when
// the entry is no constraint).
template <class Sort>
void sortReady(cn_list& ready, Sort sort)
{
    cn_listCursor cursor(ready);
    while (!cursor.finished()) {
        cn_object* entry = cursor.next();
        if (entry == nullptr)
            continue;
        const cn_constr* c = constraintOf(entry);
        // An entry that is no constraint gets cnCodeNone, so it falls to the default case of the
        // sorters and ends in their list of others. The sorters may therefore use c without a null
        // check under a real constraint code.
        sort(entry, c, c != nullptr ? c->getCnsCode() : cnCodeNone);
    }
}

// A ready sub-constraint names this part of the element: the part is known; one already solved
// should not have been ready and is reported.
void notePartReady(const cn_object* part, const cn_element* candidate, bool& ready,
                   const char* unexpected)
{
    if (part != candidate)
        return;
    // The flag is set before the solved check, so the message is a report and nothing more: the
    // choice goes on with the part counted as known.
    ready = true;
    if (part->isSolved())
        std::printf("%s\n", unexpected);
}

// The surplus: the unsorted constraints first, then what the step left of each class list.
void fillSurplus(cn_list& surplus, std::initializer_list<const cn_list*> lists)
{
    // Clearing first drops whatever the caller's list held from an earlier choice. The order of
    // the lists in the argument is the order of the surplus.
    surplus.clear();
    for (const cn_list* list : lists)
        surplus.appendAll(*list);
}

// ---- points ------------------------------------------------------------------------------------

struct EvChoicePt {
    bool coincident = false;   // a ready distance carries two equations: the points coincide
    // Set when the whole point is ready, or when both coordinates are.
    bool fixed = false;
    bool xReady = false;
    bool yReady = false;
    int total = 0;             // nD + nI + nC + nS
    int circular = 0;          // nD + nC
    int straight = 0;          // nI + nS
    // The counts are taken once after sorting and are not lowered when a step takes a constraint.
    // A stage may therefore test them freely before its takes, but must not take more than they
    // promise.
    int nD = 0, nI = 0, nC = 0, nS = 0, nH = 0;
    cn_list other, distance, onLine, onCircle, slope, hints;
};

void notePointPart(const cn2_pt* point, const cn_isSub* sub, EvChoicePt& rec)
{
    // The sub-constraint covers the point itself, so there is no single coordinate left to look
    // for.
    if (sub->isPart(point)) {
        rec.fixed = true;
        return;
    }
    const cn_object* part = sub->getPart();
    if (part == nullptr)
        return;
    // Part 0 is the x coordinate and part 1 the y coordinate; a part that is neither leaves both
    // flags alone.
    notePartReady(part, point->partAt(0), rec.xReady, "UnexpRdyXcForPt");
    notePartReady(part, point->partAt(1), rec.yReady, "UnexpRdyYcForPt");
}

void sortPt(const cn2_pt* point, cn_list& ready, EvChoicePt& rec)
{
    sortReady(ready, [&](cn_object* entry, const cn_constr* c, int code) {
        switch (code) {
        case cnCodeIsSub:
            notePointPart(point, static_cast<const cn_isSub*>(c), rec);
            break;
        case cnCodeVtov:
            rec.distance.append(entry);
            // Such a distance still counts as one in nD, which is why the coincidence needs a flag
            // of its own beside the counts.
            if (equationCount(c) == 2)
                rec.coincident = true;
            break;
        case cnCodeVinl: rec.onLine.append(entry); break;
        case cnCodeVinc: rec.onCircle.append(entry); break;
        case cnCodeVslv: rec.slope.append(entry); break;
        case cnCodeXhs3Pts: rec.hints.append(entry); break;
        default: rec.other.append(entry); break;
        }
    });
    // Two known coordinates are as good as a known point. This also guarantees that
    // pointCoordStage sees exactly one of the two flags set.
    if (rec.xReady && rec.yReady)
        rec.fixed = true;
    rec.nD = rec.distance.getCount();
    rec.nI = rec.onLine.getCount();
    rec.nC = rec.onCircle.getCount();
    rec.nS = rec.slope.getCount();
    rec.nH = rec.hints.getCount();
    // Hints stay out of these sums, so a point with one distance and two hints has a total of 1
    // and cannot reach the two-curve stage.
    rec.circular = rec.nD + rec.nC;
    rec.straight = rec.nI + rec.nS;
    rec.total = rec.circular + rec.straight;
}

// One coordinate is known; the step completes the other (xKnown 1: y is computed).
ev_base* pointCoordStage(cn2_pt* point, EvChoicePt& rec, int guesses)
{
    // Exactly one coordinate is ready here, so 0 means that y is the known one.
    const int xKnown = rec.xReady ? 1 : 0;
    if (rec.nD >= 1)
        return make<ev2_pt_CoordD>(point, take<cn2_vtov>(rec.distance), xKnown);
    if (rec.nC >= 1)
        return make<ev2_pt_CoordC>(point, take<cn2_vinc>(rec.onCircle), xKnown);
    if (rec.nI >= 1)
        return make<ev2_pt_CoordI>(point, take<cn2_vinl>(rec.onLine), xKnown);
    if (rec.nS >= 1)
        return make<ev2_pt_CoordS>(point, take<cn2_vslv>(rec.slope), xKnown);
    if (guesses > 0)
        return make<gs2_pt_Coord>(point, xKnown);
    // No sorted constraint and no guess is left. The step without a constraint is used if the
    // point has unmatched freedom or no unsorted entry is waiting; otherwise the answer is null.
    if (point->sumDrDof(false) != 0 || rec.other.isEmpty())
        return make<ev2_pt_Coord0>(point, xKnown);
    return nullptr;
}

// The first entry of the list whose constraint satisfies pred, unlinked from the list; null
// when there is none.
template <class Pred>
cn_object* takeWhere(cn_list& list, Pred pred)
{
    cn_listCursor cursor(list);
    for (;;) {
        cn_object* entry = cursor.next();
        if (cursor.finished())
            return nullptr;
        if (entry != nullptr && pred(constraintOf(entry))) {
            // Unlinking the entry here hands it to the caller alone, so neither a later take nor
            // the surplus meets it again.
            cursor.erase();
            return entry;
        }
    }
}

// A distance and a slope to one other point (a bar whose slope is given) place the point at
// that distance in that direction. Never singular, unlike a guide met by the slope's line,
// which is parallel to it where the bar lies along the guide; the guide is left to a check.
ev_base* pointPolarStep(cn2_pt* point, EvChoicePt& rec)
{
    // Each slope is tried in turn against all the distances. With slopes to A and B and a distance
    // to B, the slope to A finds no partner and stays in its list, and the slope to B is paired.
    cn_listCursor cursor(rec.slope);
    for (;;) {
        cn_object* entry = cursor.next();
        if (cursor.finished())
            return nullptr;
        cn_constr* slope = constraintOf(entry);
        cn_object* other = slope != nullptr ? slope->findObject(point) : nullptr;
        if (other == nullptr)
            continue;
        // The pair must share the very same other object. The null test is needed because
        // takeWhere passes on entries that are not constraints as null.
        cn_object* distance = takeWhere(rec.distance, [point, other](cn_constr* c) {
            return c != nullptr && c->findObject(point) == other;
        });
        if (distance == nullptr)
            continue;
        // The slope is unlinked only once its distance was found, so a search without a match
        // leaves both lists as they were and the counts still fit them.
        cursor.erase();
        return make<ev2_pt_ds>(point, static_cast<cn2_vtov*>(constraintOf(distance)),
                               static_cast<cn2_vslv*>(slope));
    }
}

// Two curves meet. Straight curves first: intersecting lines needs no choice between solutions.
ev_base* pointTwoStage(cn2_pt* point, EvChoicePt& rec)
{
    // This comes before the line cases, so a slope and distance to one point win even when a line
    // is ready too. Without a matching pair the choice goes on below.
    if (rec.nS >= 1 && rec.nD >= 1)
        if (ev_base* polar = pointPolarStep(point, rec))
            return polar;
    if (rec.nI >= 2)
        return makeFromTwo<ev2_pt_ii, cn2_vinl>(point, rec.onLine);
    if (rec.nI == 1) {
        cn2_vinl* line = take<cn2_vinl>(rec.onLine);
        if (rec.nS >= 1)
            return make<ev2_pt_is>(point, line, take<cn2_vslv>(rec.slope));
        if (rec.nD >= 1)
            return make<ev2_pt_di>(point, take<cn2_vtov>(rec.distance), line);
        // The total is at least 2 on entry, so with one line and neither slope nor distance, a
        // circle must be there.
        return make<ev2_pt_ic>(point, line, take<cn2_vinc>(rec.onCircle));
    }
    if (rec.nS >= 2)
        return makeFromTwo<ev2_pt_ss, cn2_vslv>(point, rec.slope);
    if (rec.nS == 1) {
        if (rec.nC >= 1) {
            cn2_vinc* circle = take<cn2_vinc>(rec.onCircle);
            return make<ev2_pt_cs>(point, circle, take<cn2_vslv>(rec.slope));
        }
        // No line and no circle is left beside the single slope, so the total of 2 or more
        // guarantees a distance.
        cn2_vtov* distance = take<cn2_vtov>(rec.distance);
        return make<ev2_pt_ds>(point, distance, take<cn2_vslv>(rec.slope));
    }
    if (rec.nC >= 2)
        return makeFromTwo<ev2_pt_cc, cn2_vinc>(point, rec.onCircle);
    if (rec.nC == 1) {
        cn2_vtov* distance = take<cn2_vtov>(rec.distance);
        return make<ev2_pt_dc>(point, distance, take<cn2_vinc>(rec.onCircle));
    }
    // Lines, slopes and circles are all ruled out here, so there are at least two distances to
    // take.
    return makeFromTwo<ev2_pt_dd, cn2_vtov>(point, rec.distance);
}

// One curve and a free DOF: the point moves to the nearest point of the preferred family's curve.
ev_base* pointOneStage(cn2_pt* point, EvChoicePt& rec)
{
    // One constraint and one unmatched DOF make 2 and pass. A smaller sum is accepted only if no
    // unsorted entry is waiting, since such an entry may still have a say.
    if (rec.total + point->sumDrDof(false) < 2 && !rec.other.isEmpty())
        return nullptr;
    const cnContext* context = point->getContext();
    // A point without a context is treated as if circles were preferred.
    const bool preferCircles = context == nullptr || context->DBG_B_PREF_CIRC2D != 0;
    // The two branches try the same four classes in opposite family order: distance, circle,
    // slope, line here, and slope, line, circle, distance below. The order decides which
    // constraint the point follows and which ones become surplus.
    if (preferCircles) {
        if (rec.circular >= 1 && rec.nD >= 1)
            return make<ev2_pt_vtov>(point, take<cn2_vtov>(rec.distance));
        if (rec.circular >= 1)
            return make<ev2_pt_vinc>(point, take<cn2_vinc>(rec.onCircle));
        if (rec.total >= 1 && rec.nS >= 1)
            return make<ev2_pt_vslv>(point, take<cn2_vslv>(rec.slope));
        if (rec.total >= 1)
            return make<ev2_pt_vinl>(point, take<cn2_vinl>(rec.onLine));
    } else {
        if (rec.straight >= 1 && rec.nS >= 1)
            return make<ev2_pt_vslv>(point, take<cn2_vslv>(rec.slope));
        if (rec.straight >= 1)
            return make<ev2_pt_vinl>(point, take<cn2_vinl>(rec.onLine));
        if (rec.total >= 1 && rec.nC >= 1)
            return make<ev2_pt_vinc>(point, take<cn2_vinc>(rec.onCircle));
        if (rec.total >= 1)
            return make<ev2_pt_vtov>(point, take<cn2_vtov>(rec.distance));
    }
    // Reached with a total of 0: nothing restrains the point, and the step gets no constraint.
    return make<ev2_pt_none>(point, 0);
}

ev_base* pointGuessStage(cn2_pt* point, EvChoicePt& rec)
{
    // Distances and circles go first regardless of the context's preference. Between the straight
    // ones a line goes before a slope, the reverse of pointOneStage.
    if (rec.circular >= 1)
        return rec.nD >= 1 ? make<gs2_pt_vtov>(point, take<cn2_vtov>(rec.distance))
                           : make<gs2_pt_vinc>(point, take<cn2_vinc>(rec.onCircle));
    if (rec.total >= 1)
        return rec.nI >= 1 ? make<gs2_pt_vinl>(point, take<cn2_vinl>(rec.onLine))
                           : make<gs2_pt_vslv>(point, take<cn2_vslv>(rec.slope));
    // A guess still needs one constraint to work with, so a point without any gets no step.
    return nullptr;
}

// ---- lines -------------------------------------------------------------------------------------

struct EvChoiceLn {
    bool fixed = false;
    bool dirReady = false;
    int weight = 0;   // total + nP: a parallel distance fixes both DOF of the line
    int total = 0;    // nI + nT + nA + nP
    int nI = 0, nT = 0, nA = 0, nP = 0;   // nA capped at 1: angles all act on the one direction
    cn_list other, onLine, tangent, angle, parallel;
};

void noteLinePart(const cn2_line* line, const cn_isSub* sub, EvChoiceLn& rec)
{
    if (sub->isPart(line)) {
        rec.fixed = true;
        return;
    }
    // Apart from the line itself, only its direction is expected; any other part, or none, is
    // reported and otherwise ignored.
    const cn_object* part = sub->getPart();
    if (part == nullptr || part != line->partAt(0)) {
        std::printf("UnknownRdySubInLine\n");
        return;
    }
    rec.dirReady = true;
    if (part->isSolved())
        std::printf("UnexpRdyDirForLine\n");
    // The direction settles one DOF, and unmatched freedom covers the rest, so no constraint is
    // needed to place the line and it counts as fixed.
    if (line->sumDrDof(false) != 0)
        rec.fixed = true;
}

void sortLn(const cn2_line* line, cn_list& ready, EvChoiceLn& rec)
{
    sortReady(ready, [&](cn_object* entry, const cn_constr* c, int code) {
        switch (code) {
        case cnCodeIsSub: noteLinePart(line, static_cast<const cn_isSub*>(c), rec); break;
        case cnCodeVinl: rec.onLine.append(entry); break;
        case cnCodeDagd: rec.angle.append(entry); break;
        case cnCodeLtgc: rec.tangent.append(entry); break;
        case cnCodeLpdl: rec.parallel.append(entry); break;
        default: rec.other.append(entry); break;
        }
    });
    rec.nI = rec.onLine.getCount();
    rec.nT = rec.tangent.getCount();
    // Two ready angles and nothing else give nA 1 and weight 1, so lineTwoStage is not tried with
    // two angles that could never locate the line. The second angle ends up in the surplus.
    rec.nA = std::min(rec.angle.getCount(), 1);
    rec.nP = rec.parallel.getCount();
    rec.total = rec.nI + rec.nT + rec.nA + rec.nP;
    // One parallel distance alone gives total 1 and weight 2, enough for lineTwoStage.
    rec.weight = rec.total + rec.nP;
}

ev_base* lineDirectionStage(cn2_line* line, EvChoiceLn& rec, int guesses)
{
    // The direction is already known, so one constraint that locates the line is enough. Angles
    // are not tried, as they act on the direction only, and go to the surplus.
    if (rec.nI >= 1)
        return make<ev2_ln_dirI>(line, take<cn2_vinl>(rec.onLine));
    if (rec.nT >= 1)
        return make<ev2_ln_dirT>(line, take<cn2_ltgc>(rec.tangent));
    if (rec.nP >= 1)
        return make<ev2_ln_dirP>(line, take<cn2_lpdl>(rec.parallel));
    if (guesses > 0)
        return make<gs2_ln_dir>(line);
    if (line->sumDrDof(false) != 0 || rec.other.isEmpty())
        return make<ev2_ln_dir0>(line);
    return nullptr;
}

ev_base* lineTwoStage(cn2_line* line, EvChoiceLn& rec)
{
    // A parallel distance is used alone, since it settles both DOF; points, angles and tangents
    // beside it stay in their lists.
    if (rec.nP >= 1)
        return make<ev2_ln_lpdl>(line, take<cn2_lpdl>(rec.parallel));
    if (rec.nI >= 2)
        return makeFromTwo<ev2_ln_ii, cn2_vinl>(line, rec.onLine);
    if (rec.nI == 1) {
        cn2_vinl* point = take<cn2_vinl>(rec.onLine);
        if (rec.nA >= 1)
            return make<ev2_ln_ia>(line, point, take<cn2_dagd>(rec.angle));
        // With no parallel distance, weight equals total and is at least 2, so one point without
        // an angle implies a tangent.
        return make<ev2_ln_it>(line, point, take<cn2_ltgc>(rec.tangent));
    }
    if (rec.nA >= 1) {
        cn2_dagd* angle = take<cn2_dagd>(rec.angle);
        return make<ev2_ln_at>(line, angle, take<cn2_ltgc>(rec.tangent));
    }
    // Neither point nor angle is left, so the weight of at least 2 comes from two or more
    // tangents.
    return makeFromTwo<ev2_ln_tt, cn2_ltgc>(line, rec.tangent);
}

ev_base* lineOneStage(cn2_line* line, EvChoiceLn& rec)
{
    // One constraint is followed and the rest of the freedom stays: a point first, then an angle,
    // then a tangent, and none at all if the three lists are empty.
    if (rec.nI >= 1)
        return make<ev2_ln_vinl>(line, take<cn2_vinl>(rec.onLine));
    if (rec.nA >= 1)
        return make<ev2_ln_dagd>(line, take<cn2_dagd>(rec.angle));
    if (rec.nT >= 1)
        return make<ev2_ln_ltgc>(line, take<cn2_ltgc>(rec.tangent));
    return make<ev2_ln_none>(line);
}

ev_base* lineGuessStage(cn2_line* line, EvChoiceLn& rec)
{
    if (rec.weight < 1)
        return nullptr;
    if (rec.nI >= 1)
        return make<gs2_ln_vinl>(line, take<cn2_vinl>(rec.onLine));
    if (rec.nT >= 1)
        return make<gs2_ln_ltgc>(line, take<cn2_ltgc>(rec.tangent));
    // Only a parallel distance would be left, which has no guess step; it weighs 2, so the
    // counters never send such a line here.
    if (rec.nA < 1)
        return nullptr;
    return make<gs2_ln_dagd>(line, take<cn2_dagd>(rec.angle));
}

// ---- circles -----------------------------------------------------------------------------------

struct EvChoiceCl {
    bool fixed = false;
    bool radiusReady = false;
    bool midReady = false;
    int total = 0;   // nC + nT + nCT
    int nC = 0, nT = 0, nCT = 0;
    cn_list other, onCircle, tangentLine, tangentCircle;
};

void noteCirclePart(const cn2_crcl* circle, const cn_isSub* sub, EvChoiceCl& rec)
{
    // The whole circle is known, so its radius and centre need no look.
    if (sub->isPart(circle)) {
        rec.fixed = true;
        return;
    }
    const cn_object* part = sub->getPart();
    if (part == nullptr)
        return;
    // Part 1 is the radius and part 0 the centre, the reverse of the order tested here.
    notePartReady(part, circle->partAt(1), rec.radiusReady, "UnexpRdyRadiusForCrcl");
    notePartReady(part, circle->partAt(0), rec.midReady, "UnexpRdyMidPtForCrcl");
}

void sortCl(const cn2_crcl* circle, cn_list& ready, EvChoiceCl& rec)
{
    sortReady(ready, [&](cn_object* entry, const cn_constr* c, int code) {
        switch (code) {
        case cnCodeIsSub: noteCirclePart(circle, static_cast<const cn_isSub*>(c), rec); break;
        case cnCodeVinc: rec.onCircle.append(entry); break;
        case cnCodeLtgc: rec.tangentLine.append(entry); break;
        case cnCodeCtgc: rec.tangentCircle.append(entry); break;
        default: rec.other.append(entry); break;
        }
    });
    if (rec.radiusReady && rec.midReady)
        rec.fixed = true;
    rec.nC = rec.onCircle.getCount();
    rec.nT = rec.tangentLine.getCount();
    rec.nCT = rec.tangentCircle.getCount();
    rec.total = rec.nC + rec.nT + rec.nCT;
}

ev_base* circleTwoStage(cn2_crcl* circle, EvChoiceCl& rec)
{
    if (rec.nC >= 2)
        return makeFromTwo<ev2_cl_cc, cn2_vinc>(circle, rec.onCircle);
    if (rec.nC == 1) {
        cn2_vinc* point = take<cn2_vinc>(rec.onCircle);
        if (rec.nCT >= 1)
            return make<ev2_cl_c2>(circle, point, take<cn2_ctgc>(rec.tangentCircle));
        // A total of at least 2 with one point and no tangent circle leaves at least one tangent
        // line.
        return make<ev2_cl_ct>(circle, point, take<cn2_ltgc>(rec.tangentLine));
    }
    if (rec.nCT >= 2)
        return makeFromTwo<ev2_cl_22, cn2_ctgc>(circle, rec.tangentCircle);
    if (rec.nCT == 1) {
        cn2_ltgc* line = take<cn2_ltgc>(rec.tangentLine);
        return make<ev2_cl_t2>(circle, line, take<cn2_ctgc>(rec.tangentCircle));
    }
    // No point and no tangent circle is left, so both constraints are tangent lines.
    return makeFromTwo<ev2_cl_tt, cn2_ltgc>(circle, rec.tangentLine);
}

ev_base* circleGuessStage(cn2_crcl* circle, EvChoiceCl& rec)
{
    // A point on the circle goes before a tangent circle, and that before a tangent line, as in
    // circleOneStage. The difference lies at the end: without any constraint there is no guess.
    if (rec.nC + rec.nCT >= 1)
        return rec.nC >= 1 ? make<gs2_cl_vinc>(circle, take<cn2_vinc>(rec.onCircle))
                           : make<gs2_cl_ctgc>(circle, take<cn2_ctgc>(rec.tangentCircle));
    if (rec.nT >= 1)
        return make<gs2_cl_ltgc>(circle, take<cn2_ltgc>(rec.tangentLine));
    return nullptr;
}

ev_base* circleOneStage(cn2_crcl* circle, EvChoiceCl& rec)
{
    if (rec.nC + rec.nCT >= 1)
        return rec.nC >= 1 ? make<ev2_cl_vinc>(circle, take<cn2_vinc>(rec.onCircle))
                           : make<ev2_cl_ctgc>(circle, take<cn2_ctgc>(rec.tangentCircle));
    if (rec.nT >= 1)
        return make<ev2_cl_ltgc>(circle, take<cn2_ltgc>(rec.tangentLine));
    return make<ev2_cl_none>(circle);
}

// ---- directions --------------------------------------------------------------------------------

struct EvChoiceDir {
    bool fixed = false;
    int nA = 0;
    cn_list other, angle;
};

void sortDir(cn_list& ready, EvChoiceDir& rec)
{
    sortReady(ready, [&](cn_object* entry, const cn_constr*, int code) {
        switch (code) {
        // Any ready sub-constraint fixes the direction; unlike the other sorters, this one does
        // not ask which part it names.
        case cnCodeIsSub: rec.fixed = true; break;
        case cnCodeDagd: rec.angle.append(entry); break;
        default: rec.other.append(entry); break;
        }
    });
    rec.nA = rec.angle.getCount();
}

}  // namespace

ev_base* chooseEvalPt(cn2_pt* point, cn_list& ready, cn_list& surplus, int guesses)
{
    EvChoicePt rec;
    sortPt(point, ready, rec);
    ev_base* step = nullptr;
    if (rec.fixed) {
        step = fixedStep<ev2_pt_none>(point, 0);
    } else if (rec.coincident) {
        // This must come before the counts are judged: a coincidence adds 1 to the total, too
        // little for pointTwoStage.
        step = make<ev2_pt_vtov>(point, take<cn2_vtov>(rec.distance));
    } else if (rec.xReady || rec.yReady) {
        step = pointCoordStage(point, rec, guesses);
    } else {
        // With two constraints and nothing unmatched, two curves meet. With one constraint, one
        // DOF to determine and one unmatched, pointOneStage follows the single curve. Where
        // neither fits, only a guess can help, and without guesses the result is null.
        const int toDetermine = point->freeDof(true);
        const int unmatched = point->sumDrDof(true);
        if (rec.total >= 2 && unmatched == 0)
            step = pointTwoStage(point, rec);
        else if (unmatched > 0 && rec.total >= toDetermine)
            step = pointOneStage(point, rec);
        else if (guesses > 0)
            step = pointGuessStage(point, rec);
    }
    // The hints decide nothing here; the step keeps them beside its constraints.
    if (step != nullptr && step != &g_evFail)
        step->collectCnss(rec.hints);
    // Filled after the stage ran: of three ready lines, pointTwoStage takes two and the third is
    // found here.
    fillSurplus(surplus, {&rec.other, &rec.distance, &rec.onLine, &rec.onCircle, &rec.slope, &rec.hints});
    return step;
}

ev_base* chooseEvalLn(cn2_line* line, cn_list& ready, cn_list& surplus, int guesses)
{
    EvChoiceLn rec;
    sortLn(line, ready, rec);
    ev_base* step = nullptr;
    if (rec.fixed) {
        step = fixedStep<ev2_ln_none>(line);
    } else if (rec.dirReady) {
        step = lineDirectionStage(line, rec, guesses);
    } else {
        // The same choice as for points, but judged by weight, so that a single parallel distance
        // counts as two.
        const int toDetermine = line->freeDof(true);
        const int unmatched = line->sumDrDof(true);
        if (rec.weight >= 2 && unmatched == 0)
            step = lineTwoStage(line, rec);
        else if (unmatched > 0 && rec.weight >= toDetermine)
            step = lineOneStage(line, rec);
        else if (guesses > 0)
            step = lineGuessStage(line, rec);
    }
    fillSurplus(surplus, {&rec.other, &rec.onLine, &rec.angle, &rec.tangent, &rec.parallel});
    return step;
}

ev_base* chooseEvalCl(cn2_crcl* circle, cn_list& ready, cn_list& surplus, int guesses)
{
    EvChoiceCl rec;
    sortCl(circle, ready, rec);
    // A guessed parameter stands in for the unmatched DOF.
    const int need = 3 - (rec.radiusReady ? 1 : 0) - (rec.midReady ? 2 : 0) -
                     (guesses != 0 ? guesses : circle->sumDrDof(false));
    // With neither radius nor centre ready, no guesses and one unmatched DOF, need is 3 - 1 = 2.
    // With the centre known and nothing unmatched it is 3 - 2 = 1.
    ev_base* step = nullptr;
    // Too few constraints stop the choice only while unsorted entries are waiting; with none
    // waiting, the circle is computed from what there is.
    if (rec.total >= need || rec.other.isEmpty()) {
        if (rec.fixed)
            step = fixedStep<ev2_cl_none>(circle);
        else if (rec.total >= 2)
            step = circleTwoStage(circle, rec);
        else if (guesses > 0)
            step = circleGuessStage(circle, rec);
        else
            step = circleOneStage(circle, rec);
    }
    fillSurplus(surplus, {&rec.other, &rec.onCircle, &rec.tangentLine, &rec.tangentCircle});
    return step;
}

ev_base* chooseEvalDir(cn2_dir* direction, cn_list& ready, cn_list& surplus, int guesses)
{
    // Cleared up front because a guess count other than 0 and 1 returns at once, leaving the
    // surplus empty.
    surplus.clear();
    if (guesses == 1) {
        // The guessing step is built from the direction alone, so all ready entries are surplus.
        surplus.assign(ready);
        return make<gs2_dir>(direction);
    }
    if (guesses != 0)
        return nullptr;
    EvChoiceDir rec;
    sortDir(ready, rec);
    // Stays null when the direction is neither known nor given by an angle; the ready entries then
    // all come back as surplus, apart from sub-constraints.
    ev_base* step = nullptr;
    if (rec.fixed)
        step = fixedStep<ev2_dir_none>(direction);
    else if (rec.nA >= 1)
        step = make<ev2_dir_dagd>(direction, take<cn2_dagd>(rec.angle));
    fillSurplus(surplus, {&rec.other, &rec.angle});
    return step;
}
