// planar/ev2_point.cpp
#include "planar/ev2_point.h"

#include "network/cnContext.h"
#include "planar/circle_obj.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_kinds.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"
#include "planar/line_obj.h"
#include "planar/normAngle.h"
#include "planar/point_obj.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Extrapolation of ev2_pt_di's side value from its history (newest first): the next value of
// the cubic through the last four samples, damped towards the current one. The coefficients sum
// to 1, so a side value that stands still is predicted unchanged. Fixed, not a tuning knob.
constexpr double kPredictNow = 2.7;
constexpr double kPredictBack1 = 2.6;
constexpr double kPredictBack2 = 1.1;
constexpr double kPredictBack3 = 0.2;

// While a mechanism is moved along a path, gs2_pt_vtov guesses within a tenth of the full turn:
// the point is known to be near its last position.
constexpr double kContinuousMoveGuessShare = 0.1;

// Common construction: constraint i goes into the step's constraint array and is marked solved;
// its other object, as seen from the target, becomes argument i.
cn_object* takeConstraint(cn_arr& constraints, int i, cn_object* target, cn_constr* constraint)
{
    constraints.at(unsigned(i)) = constraint;
    constraint->markSolved(true);
    return constraint->findObject(target);
}

const cn2_pt* asPoint(const cn_object* object) { return static_cast<const cn2_pt*>(object); }
const cn2_line* asLine(const cn_object* object) { return static_cast<const cn2_line*>(object); }
const cn2_crcl* asCircle(const cn_object* object) { return static_cast<const cn2_crcl*>(object); }
cn2_pt* targetPoint(const ev_simple& step) { return static_cast<cn2_pt*>(step.getTarget()); }

// Argument point, line and circle i as the plan has just evaluated them. The line's direction is
// made unit: the intersections measure distances along it.
point_obj argPoint(const ev_simple& step, int i) { return asPoint(step.getArg(i))->getEvalPoint(); }

line_obj argLine(const ev_simple& step, int i)
{
    const line_obj raw = asLine(step.getArg(i))->getEvalLine();
    line_obj l;
    l.setFrom(raw.base, raw.dir);
    return l;
}

line_obj committedLine(const ev_simple& step, int i)
{
    const line_obj raw = asLine(step.getArg(i))->getLine();
    line_obj l;
    l.setFrom(raw.base, raw.dir);
    return l;
}

circle_obj argCircle(const ev_simple& step, int i) { return asCircle(step.getArg(i))->getEvalCircle(); }

// The evaluation value of constraint i's scalar argument: a distance or a slope angle.
double cnsValue(const ev_simple& step, int i) { return step.getCns(i)->argValue(0); }

// The line through argument point i in the direction of angle a.
line_obj slopeLine(const ev_simple& step, int i, double a)
{
    line_obj l;
    l.setFromAngle(argPoint(step, i), a);
    return l;
}

// A slope is the direction from its first point to its second: the ray from argument point i
// in the direction the slope constraint i gives as seen from that point.
line_obj slopeRay(const ev_simple& step, int i)
{
    const auto* slope = static_cast<const cn2_vslv*>(step.getCns(i));
    return slopeLine(step, i, slope->angleSeenFrom(step.getArg(i), 0));
}

// Whether p lies on the ray (not behind its start): the meeting point behind it is the one
// with the slope turned round.
bool onRay(const line_obj& ray, const point_obj& p)
{
    return p.minus(ray.base).dot(ray.dir) >= -kCn2DistanceTolerance;
}

circle_obj circleAround(const point_obj& centre, double r)
{
    circle_obj c;
    c.setFrom(centre, r);
    return c;
}

// The point a one-constraint step moves onto its curve: the start position init_arg gave, else
// the committed position.
point_obj referenceOf(const ev_simple& step)
{
    if (step.hasInitValues()) {
        const double* start = step.getInitPosition();
        return point_obj(start[0], start[1]);
    }
    return targetPoint(step)->getPoint();
}

// Configuration 1 when the committed target lies ahead of the foot of `from` on the line l.
int aheadOfFoot(const ev_simple& step, const line_obj& l, const point_obj& from)
{
    return targetPoint(step)->getPoint().isAhead(l.project(from), l.dir) ? 1 : 0;
}

// Configuration 1 when the committed target lies left of the directed line a -> b.
int leftOf(const ev_simple& step, const point_obj& a, const point_obj& b, double* side = nullptr)
{
    return targetPoint(step)->getPoint().sideOf(a, b, side) ? 1 : 0;
}

// The context while a continuous move runs, else null. A step reads it once per evaluation: the
// context is reached through a virtual call.
const cnContext* continuousMoveContext(const ev_simple& step)
{
    const cnContext* context = step.getTarget()->getContext();
    return context != nullptr && context->DBG_B_ALLOW_CONTMOVMODE != 0 && context->DBG_S_CONTMOVMODE != 0
               ? context
               : nullptr;
}

bool continuousMove(const ev_simple& step) { return continuousMoveContext(step) != nullptr; }

// A continuous move goes on from the values before (not at its first value).
bool continuesMove(const cnContext* moving) { return moving != nullptr && moving->DBG_S_CONTMOVMODE_INIT == 0; }

double contextGuessScale(const cn_object* target)
{
    const cnContext* context = target->getContext();
    return context != nullptr ? context->guessScale : 1.0;
}

// The slope direction ev2_pt_ds walks from argument point 2 towards the target: the slope seen
// from point 2, turned round for a negative distance (whose circle is then taken with |r|).
double slopeSeenForDs(const ev_simple& step, double r)
{
    const auto* slope = static_cast<const cn2_vslv*>(step.getCns(1));
    double a = slope->angleSeenFrom(step.getArg(1), 0);
    if (r < 0.0)
        a += a <= 0.0 ? kPi : -kPi;
    return a;
}

// Writes the point found as the target's evaluation position; 1.
int place(const ev_simple& step, const point_obj& p)
{
    targetPoint(step)->setPoint(p, 0);
    return 1;
}

// The completed point; a failed completion has already left its deficit in rootValue.
int placeCompleted(const ev_simple& step, int ok, const point_obj& p)
{
    return ok != 0 ? place(step, p) : 0;
}

// A side value comes from coordinates and lengths whose magnitudes sum to `size`; within this
// share of that sum it, or a prediction from such values, is round-off. Far above the round-off
// of the few products and sums behind a prediction, far below any step a drive makes.
constexpr double kSideRoundOff = 1e-12;

// The magnitudes behind a side value: the coordinates of a point and a length.
double magnitude(const point_obj& p) { return std::fabs(p.x) + std::fabs(p.y); }

// Two circles touching meet at a height that is the square root of a difference of squares, so
// round-off in those squares leaves a side value this share of `size` off the touching: the
// square root of kSideRoundOff.
constexpr double kTouchingSideRoundOff = 1e-6;

// The next configuration is the side the predicted side value lies on. A prediction within the
// round-off of the values behind it (the point heads for the touching, or stands there again
// after a refused value) names no side: the configuration it came along stays, as both meet there.
void followPrediction(ev_simple& step, double predicted, double size)
{
    if (step.isConfigFixed() == 0 && std::fabs(predicted) > kSideRoundOff * size)
        step.setConfig(predicted > 0.0 ? 1 : 0);
}

// A drive that turned back after the pose taken last (a swing at the end of its range) goes back
// over the poses taken: the next side value lies where the one before the last lay, not where
// the prediction for going on past the turn points (across a touching taken at the turn, on the
// other branch). True when the prediction was made anew.
bool followTurnBack(ev_simple& step, const cnContext& moving, const TakenPose& taken, double size)
{
    if (!moving.turnedBack || !taken.takenTwice())
        return false;
    followPrediction(step, taken.sideBefore(), size);
    return true;
}

}  // namespace

// ---- ev2_pt_dd -------------------------------------------------------------------------------

ev2_pt_dd::ev2_pt_dd(cn2_pt* target, cn2_vtov* distance1, cn2_vtov* distance2)
    : ev_simple(target, 2, 2, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, distance1));
    setArg(1, takeConstraint(constraints(), 1, target, distance2));
    setConfig(leftOf(*this, asPoint(getArg(0))->getPoint(), asPoint(getArg(1))->getPoint(), &previousSide_));
}

const char* ev2_pt_dd::getTypeName() const { return "ev2_pt_dd"; }
int ev2_pt_dd::getKindId() const { return evKindPtDd; }

// Circles (P1, r1) and (P2, r2) meet. Without a meeting point the error is a signed measure of the
// miss: r1 + r2 - D when that is not negative (one circle inside the other), else |r1 - r2| - D
// (apart). Only diagnostics read it.
int ev2_pt_dd::evaluate()
{
    const point_obj p1 = argPoint(*this, 0), p2 = argPoint(*this, 1);
    const double r1 = cnsValue(*this, 0), r2 = cnsValue(*this, 1);
    const point_obj reference = targetPoint(*this)->getPoint();
    const auto size = [&] { return magnitude(p1) + magnitude(p2) + std::fabs(r1) + std::fabs(r2); };
    const cnContext* moving = continuousMoveContext(*this);
    const bool goesOn = continuesMove(moving);
    if (goesOn)
        followTurnBack(*this, *moving, taken_, size());
    double side = 0.0;
    const auto found = circleAround(p1, r1).intersectCircle(circleAround(p2, r2), getConfig(), &side, &reference);
    if (!found) {
        const double D = p1.distance(p2);
        error_ = r1 + r2 - D;
        if (error_ < 0.0)
            error_ = std::fabs(r1 - r2) - D;
        return 0;
    }
    // Continuous move: head for the intersection on the side the point is moving to, so that it
    // passes through the touching position onto the other branch instead of bouncing back.
    if (moving != nullptr) {
        taken_.evaluated(getConfig(), side);
        if (goesOn) {
            // Standing at the touching again (after a refused value) the two side values are the
            // round-off of a square root, whose difference names no side: the configuration stays.
            const double magnitudes = size();
            const double touching = kTouchingSideRoundOff * magnitudes;
            if (std::fabs(side) > touching || std::fabs(previousSide_) > touching)
                followPrediction(*this, 2.0 * side - previousSide_, magnitudes);
        }
        previousSide_ = side;
    }
    place(*this, *found);
    return targetPoint(*this)->allSolvable();
}

void ev2_pt_dd::assign()
{
    ev_simple::assign();
    taken_.assigned();
}

// Approaching the touching position, the move predicts the crossing; a refused value (the drive
// went past the limit) leaves the point where it was, on its side, and so does the next value.
void ev2_pt_dd::rollback()
{
    ev_simple::rollback();
    if (taken_.refused(*this))
        previousSide_ = taken_.side();
}

// ---- ev2_pt_di -------------------------------------------------------------------------------

ev2_pt_di::ev2_pt_di(cn2_pt* target, cn2_vtov* distance, cn2_vinl* onLine)
    : ev_simple(target, 2, 2, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, distance));
    setArg(1, takeConstraint(constraints(), 1, target, onLine));
    setConfig(aheadOfFoot(*this, committedLine(*this, 1), asPoint(getArg(0))->getPoint()));
}

const char* ev2_pt_di::getTypeName() const { return "ev2_pt_di"; }
int ev2_pt_di::getKindId() const { return evKindPtDi; }

int ev2_pt_di::evaluate()
{
    const point_obj p1 = argPoint(*this, 0);
    const double distance = cnsValue(*this, 0);
    const double r1 = std::fabs(distance);
    const line_obj l = argLine(*this, 1);
    const double size = magnitude(p1) + magnitude(l.base) + r1;
    const cnContext* moving = continuousMoveContext(*this);
    const bool goesOn = continuesMove(moving);
    if (goesOn) {
        // The history before the turn extrapolates past it: the way back starts afresh from the
        // pose taken last.
        if (followTurnBack(*this, *moving, taken_, size)) {
            std::fill(std::begin(history_) + 1, std::end(history_), 0.0);
            historyCount_ = 1;
        }
        leaveTouching(l.distance(p1), distance, size);
    }
    double side = 0.0;
    const auto found = circleAround(p1, r1).intersectLine(l, getConfig(), &side);
    if (!found) {
        error_ = l.distance(p1) - r1;
        return 0;
    }
    if (moving != nullptr) {
        taken_.evaluated(getConfig(), side);
        followContinuousMove(side, size, !goesOn);
    }
    place(*this, *found);
    return targetPoint(*this)->allSolvable();
}

void ev2_pt_di::assign()
{
    ev_simple::assign();
    taken_.assigned();
}

void ev2_pt_di::rollback()
{
    ev_simple::rollback();
    if (!taken_.refused(*this))
        return;
    std::fill(std::begin(history_), std::end(history_), 0.0);
    historyCount_ = 0;
}

// A point at a distance from a point of its line (a slider's distance from its guide's end) that
// stood at that point, with no side value yet telling which way it goes on (its first value, or
// the first after a refused one), goes on to the side the signed distance names: there both
// configurations meet, and one of them would take a distance on the guide off it.
void ev2_pt_di::leaveTouching(double centreOffLine, double distance, double size)
{
    const double roundOff = kSideRoundOff * size;
    if (historyCount_ == 0 || isConfigFixed() != 0 || centreOffLine > roundOff)
        return;
    for (double h : history_)
        if (std::fabs(h) > roundOff)
            return;
    setConfig(distance > 0.0 ? 1 : 0);
}

// The next side value is predicted from the history h0, h1, h2 (newest first) by the polynomial
// extrapolation of the samples known so far; its sign is the configuration of the next step.
void ev2_pt_di::followContinuousMove(double side, double size, bool init)
{
    double& h0 = history_[0];
    double& h1 = history_[1];
    double& h2 = history_[2];
    if (init) {
        h0 = h1 = h2 = side;
    } else {
        double predicted = side;
        if (historyCount_ == 1)
            predicted = 2.0 * side - h0;
        else if (historyCount_ >= 2)
            predicted = kPredictNow * side - kPredictBack1 * h0 + kPredictBack2 * h1 - kPredictBack3 * h2;
        const int before = getConfig();
        followPrediction(*this, predicted, size);
        if (std::strcmp(getName(), "Km") == 0) {
            std::printf("   ->          %s : %i %+lf (%+lf, %+lf, %+lf) %i [%+lf %+lf %+lf %+lf]", getName(),
                        getConfig(), predicted, side - h0, side - 2.0 * h0 + h1, side - 3.0 * h0 + 3.0 * h1 - h2,
                        historyCount_, side, h0, h1, h2);
            if (getConfig() != before)
                std::printf("chgd");
            std::printf("\n");
        }
    }
    h2 = h1;
    h1 = h0;
    h0 = side;
    historyCount_ = std::min(historyCount_ + 1, kHistoryCapacity);
}

// ---- ev2_pt_dc, ev2_pt_cc --------------------------------------------------------------------

ev2_pt_dc::ev2_pt_dc(cn2_pt* target, cn2_vtov* distance, cn2_vinc* onCircle)
    : ev_simple(target, 2, 2, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, distance));
    setArg(1, takeConstraint(constraints(), 1, target, onCircle));
    setConfig(leftOf(*this, asPoint(getArg(0))->getPoint(), asCircle(getArg(1))->getCircle().centre));
}

const char* ev2_pt_dc::getTypeName() const { return "ev2_pt_dc"; }
int ev2_pt_dc::getKindId() const { return evKindPtDc; }

int ev2_pt_dc::evaluate()
{
    const circle_obj c1 = circleAround(argPoint(*this, 0), cnsValue(*this, 0));
    const auto found = c1.intersectCircle(argCircle(*this, 1), getConfig());
    return found ? place(*this, *found) : 0;
}

ev2_pt_cc::ev2_pt_cc(cn2_pt* target, cn2_vinc* onCircle1, cn2_vinc* onCircle2)
    : ev_simple(target, 2, 2, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, onCircle1));
    setArg(1, takeConstraint(constraints(), 1, target, onCircle2));
    setConfig(leftOf(*this, asCircle(getArg(0))->getCircle().centre, asCircle(getArg(1))->getCircle().centre));
}

const char* ev2_pt_cc::getTypeName() const { return "ev2_pt_cc"; }
int ev2_pt_cc::getKindId() const { return evKindPtCc; }

int ev2_pt_cc::evaluate()
{
    const auto found = argCircle(*this, 0).intersectCircle(argCircle(*this, 1), getConfig());
    return found ? place(*this, *found) : 0;
}

// ---- ev2_pt_ic, ev2_pt_cs, ev2_pt_ds: a circle meets a line ----------------------------------

ev2_pt_ic::ev2_pt_ic(cn2_pt* target, cn2_vinl* onLine, cn2_vinc* onCircle)
    : ev_simple(target, 2, 2, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, onLine));
    setArg(1, takeConstraint(constraints(), 1, target, onCircle));
    setConfig(aheadOfFoot(*this, committedLine(*this, 0), asCircle(getArg(1))->getCircle().centre));
}

const char* ev2_pt_ic::getTypeName() const { return "ev2_pt_ic"; }
int ev2_pt_ic::getKindId() const { return evKindPtIc; }

int ev2_pt_ic::evaluate()
{
    const auto found = argCircle(*this, 1).intersectLineFrom(argLine(*this, 0), getConfig());
    return found ? place(*this, *found) : 0;
}

ev2_pt_cs::ev2_pt_cs(cn2_pt* target, cn2_vinc* onCircle, cn2_vslv* slope)
    : ev_simple(target, 2, 2, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, onCircle));
    setArg(1, takeConstraint(constraints(), 1, target, slope));
    line_obj l;
    l.setFromAngle(asPoint(getArg(1))->getPoint(), cnsValue(*this, 1));
    setConfig(aheadOfFoot(*this, l, asCircle(getArg(0))->getCircle().centre));
}

const char* ev2_pt_cs::getTypeName() const { return "ev2_pt_cs"; }
int ev2_pt_cs::getKindId() const { return evKindPtCs; }

int ev2_pt_cs::evaluate()
{
    const auto found = argCircle(*this, 0).intersectLineFrom(slopeLine(*this, 1, cnsValue(*this, 1)), getConfig());
    return found ? place(*this, *found) : 0;
}

// The first configuration is measured along the direction the evaluation walks (the slope seen
// from point 2, turned for a negative distance): measured along the raw slope angle, a target
// that is the slope's first point would jump to the other intersection on its first evaluation.
ev2_pt_ds::ev2_pt_ds(cn2_pt* target, cn2_vtov* distance, cn2_vslv* slope)
    : ev_simple(target, 2, 2, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, distance));
    setArg(1, takeConstraint(constraints(), 1, target, slope));
    line_obj l;
    l.setFromAngle(asPoint(getArg(1))->getPoint(), slopeSeenForDs(*this, cnsValue(*this, 0)));
    setConfig(aheadOfFoot(*this, l, asPoint(getArg(0))->getPoint()));
}

const char* ev2_pt_ds::getTypeName() const { return "ev2_pt_ds"; }
int ev2_pt_ds::getKindId() const { return evKindPtDs; }

// The circle (P1, |r1|) meets the ray from P2 in the slope direction seen from P2.
int ev2_pt_ds::evaluate()
{
    const double r1 = cnsValue(*this, 0);
    const point_obj p2 = argPoint(*this, 1);
    const line_obj ray = slopeLine(*this, 1, slopeSeenForDs(*this, r1));
    const auto found = circleAround(argPoint(*this, 0), std::fabs(r1)).intersectLineFrom(ray, getConfig(), &p2);
    return found ? place(*this, *found) : 0;
}

// ---- ev2_pt_ii, ev2_pt_is, ev2_pt_ss: two lines meet -----------------------------------------

ev2_pt_ii::ev2_pt_ii(cn2_pt* target, cn2_vinl* onLine1, cn2_vinl* onLine2)
    : ev_simple(target, 2, 1, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, onLine1));
    setArg(1, takeConstraint(constraints(), 1, target, onLine2));
}

const char* ev2_pt_ii::getTypeName() const { return "ev2_pt_ii"; }
int ev2_pt_ii::getKindId() const { return evKindPtIi; }

int ev2_pt_ii::evaluate()
{
    const auto found = argLine(*this, 0).intersect(argLine(*this, 1));
    return found ? place(*this, *found) : 0;
}

ev2_pt_is::ev2_pt_is(cn2_pt* target, cn2_vinl* onLine, cn2_vslv* slope)
    : ev_simple(target, 2, 1, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, onLine));
    setArg(1, takeConstraint(constraints(), 1, target, slope));
}

const char* ev2_pt_is::getTypeName() const { return "ev2_pt_is"; }
int ev2_pt_is::getKindId() const { return evKindPtIs; }

int ev2_pt_is::evaluate()
{
    const line_obj ray = slopeRay(*this, 1);
    const auto found = argLine(*this, 0).intersect(ray);
    return found && onRay(ray, *found) ? place(*this, *found) : 0;
}

ev2_pt_ss::ev2_pt_ss(cn2_pt* target, cn2_vslv* slope1, cn2_vslv* slope2)
    : ev_simple(target, 2, 1, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, slope1));
    setArg(1, takeConstraint(constraints(), 1, target, slope2));
}

const char* ev2_pt_ss::getTypeName() const { return "ev2_pt_ss"; }
int ev2_pt_ss::getKindId() const { return evKindPtSs; }

int ev2_pt_ss::evaluate()
{
    const line_obj ray1 = slopeRay(*this, 0);
    const line_obj ray2 = slopeRay(*this, 1);
    const auto found = ray1.intersect(ray2);
    return found && onRay(ray1, *found) && onRay(ray2, *found) ? place(*this, *found) : 0;
}

// ---- one constraint --------------------------------------------------------------------------

ev2_pt_vtov::ev2_pt_vtov(cn2_pt* target, cn2_vtov* distance) : ev_simple(target, 1, 1, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, distance));
}

const char* ev2_pt_vtov::getTypeName() const { return "ev2_pt_vtov"; }
int ev2_pt_vtov::getKindId() const { return evKindPtVtov; }

int ev2_pt_vtov::evaluate()
{
    point_obj q;
    circleAround(argPoint(*this, 0), cnsValue(*this, 0)).closestPoint(referenceOf(*this), q);
    return place(*this, q);
}

ev2_pt_vinl::ev2_pt_vinl(cn2_pt* target, cn2_vinl* onLine) : ev_simple(target, 1, 1, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, onLine));
}

const char* ev2_pt_vinl::getTypeName() const { return "ev2_pt_vinl"; }
int ev2_pt_vinl::getKindId() const { return evKindPtVinl; }

int ev2_pt_vinl::evaluate()
{
    point_obj foot;
    argLine(*this, 0).distance(referenceOf(*this), &foot);
    return place(*this, foot);
}

ev2_pt_vinc::ev2_pt_vinc(cn2_pt* target, cn2_vinc* onCircle) : ev_simple(target, 1, 1, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, onCircle));
}

const char* ev2_pt_vinc::getTypeName() const { return "ev2_pt_vinc"; }
int ev2_pt_vinc::getKindId() const { return evKindPtVinc; }

int ev2_pt_vinc::evaluate()
{
    point_obj q;
    argCircle(*this, 0).closestPoint(referenceOf(*this), q);
    return place(*this, q);
}

ev2_pt_vslv::ev2_pt_vslv(cn2_pt* target, cn2_vslv* slope) : ev_simple(target, 1, 1, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, slope));
}

const char* ev2_pt_vslv::getTypeName() const { return "ev2_pt_vslv"; }
int ev2_pt_vslv::getKindId() const { return evKindPtVslv; }

int ev2_pt_vslv::evaluate()
{
    point_obj foot;
    slopeLine(*this, 0, cnsValue(*this, 0)).distance(referenceOf(*this), &foot);
    return place(*this, foot);
}

ev2_pt_none::ev2_pt_none(cn2_pt* target, int ignoreStart)
    : ev_simple(target, 0, 1, target->getName()), ignoreStart_(ignoreStart)
{
}

const char* ev2_pt_none::getTypeName() const { return "ev2_pt_none"; }
int ev2_pt_none::getKindId() const { return evKindPtNone; }

int ev2_pt_none::evaluate()
{
    if (ignoreStart_ == 0 && hasInitValues())
        place(*this, referenceOf(*this));
    return 1;
}

// ---- coordinate steps ------------------------------------------------------------------------

namespace {

// Configuration 1 (the smaller value) when the committed centre's unknown coordinate exceeds
// the committed target's.
int centreAboveTarget(const ev_simple& step, const point_obj& centre, int xKnown)
{
    const point_obj t = targetPoint(step)->getPoint();
    return (xKnown != 0 ? centre.y > t.y : centre.x > t.x) ? 1 : 0;
}

}  // namespace

ev2_pt_CoordD::ev2_pt_CoordD(cn2_pt* target, cn2_vtov* distance, int xKnown)
    : ev_simple(target, 1, 2, target->getName()), xKnown_(xKnown)
{
    setArg(0, takeConstraint(constraints(), 0, target, distance));
    setConfig(centreAboveTarget(*this, asPoint(getArg(0))->getPoint(), xKnown_));
}

const char* ev2_pt_CoordD::getTypeName() const { return "ev2_pt_CoordD"; }
int ev2_pt_CoordD::getKindId() const { return evKindPtCoordD; }

int ev2_pt_CoordD::evaluate()
{
    point_obj p = targetPoint(*this)->getEvalPoint();
    const int flags = getConfig() + 2 * (xKnown_ != 0 ? 1 : 0);
    const int ok = completeAtDistance(p, argPoint(*this, 0), cnsValue(*this, 0), flags, rootValue_);
    return placeCompleted(*this, ok, p);
}

ev2_pt_CoordC::ev2_pt_CoordC(cn2_pt* target, cn2_vinc* onCircle, int xKnown)
    : ev_simple(target, 1, 2, target->getName()), xKnown_(xKnown)
{
    setArg(0, takeConstraint(constraints(), 0, target, onCircle));
    setConfig(centreAboveTarget(*this, asCircle(getArg(0))->getCircle().centre, xKnown_));
}

const char* ev2_pt_CoordC::getTypeName() const { return "ev2_pt_CoordC"; }
int ev2_pt_CoordC::getKindId() const { return evKindPtCoordC; }

int ev2_pt_CoordC::evaluate()
{
    point_obj p = targetPoint(*this)->getEvalPoint();
    const circle_obj c = argCircle(*this, 0);
    const int flags = getConfig() + 2 * (xKnown_ != 0 ? 1 : 0);
    const int ok = completeAtDistance(p, c.centre, c.radius, flags, rootValue_);
    return placeCompleted(*this, ok, p);
}

ev2_pt_CoordI::ev2_pt_CoordI(cn2_pt* target, cn2_vinl* onLine, int xKnown)
    : ev_simple(target, 1, 1, target->getName()), xKnown_(xKnown)
{
    setArg(0, takeConstraint(constraints(), 0, target, onLine));
}

const char* ev2_pt_CoordI::getTypeName() const { return "ev2_pt_CoordI"; }
int ev2_pt_CoordI::getKindId() const { return evKindPtCoordI; }

int ev2_pt_CoordI::evaluate()
{
    point_obj p = targetPoint(*this)->getEvalPoint();
    const line_obj l = argLine(*this, 0);
    const int ok = p.completeOnLine(l.base, l.dir, xKnown_ != 0 ? 1 : 0, rootValue_);
    return placeCompleted(*this, ok, p);
}

ev2_pt_CoordS::ev2_pt_CoordS(cn2_pt* target, cn2_vslv* slope, int xKnown)
    : ev_simple(target, 1, 1, target->getName()), xKnown_(xKnown)
{
    setArg(0, takeConstraint(constraints(), 0, target, slope));
}

const char* ev2_pt_CoordS::getTypeName() const { return "ev2_pt_CoordS"; }
int ev2_pt_CoordS::getKindId() const { return evKindPtCoordS; }

int ev2_pt_CoordS::evaluate()
{
    point_obj p = targetPoint(*this)->getEvalPoint();
    point_obj dir;
    dir.fromAngle(cnsValue(*this, 0));
    const int ok = p.completeOnLine(argPoint(*this, 0), dir, xKnown_ != 0 ? 1 : 0, rootValue_);
    return placeCompleted(*this, ok, p);
}

ev2_pt_Coord0::ev2_pt_Coord0(cn2_pt* target, int xKnown)
    : ev_simple(target, 0, 1, target->getName()), xKnown_(xKnown)
{
}

const char* ev2_pt_Coord0::getTypeName() const { return "ev2_pt_Coord0"; }
int ev2_pt_Coord0::getKindId() const { return evKindPtCoord0; }

int ev2_pt_Coord0::evaluate()
{
    if (!hasInitValues())
        return 1;
    point_obj p = targetPoint(*this)->getEvalPoint();
    const double* start = getInitPosition();
    if (xKnown_ != 0)
        p.y = start[1];
    else
        p.x = start[0];
    return place(*this, p);
}

// ---- guess steps -----------------------------------------------------------------------------

namespace {

void storeReference(double* refPoint, double* refDirection, const point_obj& origin, const point_obj& direction)
{
    refPoint[0] = origin.x;
    refPoint[1] = origin.y;
    refPoint[2] = 0.0;
    refDirection[0] = direction.x;
    refDirection[1] = direction.y;
}

}  // namespace

gs2_pt_vtov::gs2_pt_vtov(cn2_pt* target, cn2_vtov* distance) : gs_simple(target, 1, 1, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, distance));
    setScale(continuousMove(*this) ? kPi * kContinuousMoveGuessShare : kPi);
}

const char* gs2_pt_vtov::getTypeName() const { return "gs2_pt_vtov"; }
int gs2_pt_vtov::getKindId() const { return evKindGsPtVtov; }

// The guess turns the direction from argument point 1 towards the committed target; a target on
// that point looks towards the point's own committed position, and failing that along +x.
int gs2_pt_vtov::reset()
{
    const point_obj origin = argPoint(*this, 0);
    const cnContext* context = getTarget()->getContext();
    point_obj direction = kUnitX;
    if (context == nullptr || context->DBG_B_ZF_ITR_ALL == 0) {
        direction = targetPoint(*this)->getPoint().minus(origin);
        if (direction.isZero())
            direction = asPoint(getArg(0))->getPoint().minus(origin);
        direction = direction.isZero() ? kUnitX : direction.unit();
    }
    storeReference(refPoint_, refDirection_, origin, direction);
    return 1;
}

// P = origin + (direction turned by x)·r1.
int gs2_pt_vtov::evaluate()
{
    const point_obj origin(refPoint_[0], refPoint_[1]);
    const point_obj direction(refDirection_[0], refDirection_[1]);
    return place(*this, origin.plus(direction.rotated(error_).scaled(cnsValue(*this, 0))));
}

gs2_pt_vinl::gs2_pt_vinl(cn2_pt* target, cn2_vinl* onLine) : gs_simple(target, 1, 1, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, onLine));
    setScale(contextGuessScale(target));
}

const char* gs2_pt_vinl::getTypeName() const { return "gs2_pt_vinl"; }
int gs2_pt_vinl::getKindId() const { return evKindGsPtVinl; }

int gs2_pt_vinl::reset()
{
    const line_obj l = argLine(*this, 0);
    storeReference(refPoint_, refDirection_, l.project(targetPoint(*this)->getPoint()), l.dir);
    return 1;
}

// P = origin + direction·x.
int gs2_pt_vinl::evaluate()
{
    const point_obj origin(refPoint_[0], refPoint_[1]);
    return place(*this, origin.plus(point_obj(refDirection_[0], refDirection_[1]).scaled(error_)));
}

gs2_pt_vinc::gs2_pt_vinc(cn2_pt* target, cn2_vinc* onCircle) : gs_simple(target, 1, 1, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, onCircle));
    setScale(kPi);
}

const char* gs2_pt_vinc::getTypeName() const { return "gs2_pt_vinc"; }
int gs2_pt_vinc::getKindId() const { return evKindGsPtVinc; }

// The direction stays unnormalised: a committed target on the centre keeps a zero direction and
// so places the point on the centre.
int gs2_pt_vinc::reset()
{
    const circle_obj c = argCircle(*this, 0);
    storeReference(refPoint_, refDirection_, c.centre, targetPoint(*this)->getPoint().minus(c.centre));
    radius_ = c.radius;
    return 1;
}

// P = origin + unit(direction turned by x)·radius.
int gs2_pt_vinc::evaluate()
{
    const point_obj origin(refPoint_[0], refPoint_[1]);
    const point_obj direction(refDirection_[0], refDirection_[1]);
    return place(*this, origin.plus(direction.rotated(error_).unit().scaled(radius_)));
}

gs2_pt_vslv::gs2_pt_vslv(cn2_pt* target, cn2_vslv* slope) : gs_simple(target, 1, 1, target->getName())
{
    setArg(0, takeConstraint(constraints(), 0, target, slope));
    setScale(contextGuessScale(target));
}

const char* gs2_pt_vslv::getTypeName() const { return "gs2_pt_vslv"; }
int gs2_pt_vslv::getKindId() const { return evKindGsPtVslv; }

int gs2_pt_vslv::reset()
{
    const line_obj l = slopeLine(*this, 0, cnsValue(*this, 0));
    storeReference(refPoint_, refDirection_, l.project(targetPoint(*this)->getPoint()), l.dir);
    return 1;
}

int gs2_pt_vslv::evaluate()
{
    const point_obj origin(refPoint_[0], refPoint_[1]);
    return place(*this, origin.plus(point_obj(refDirection_[0], refDirection_[1]).scaled(error_)));
}

gs2_pt_Coord::gs2_pt_Coord(cn2_pt* target, int xKnown)
    : gs_simple(target, 0, 1, target->getName()), xKnown_(xKnown)
{
    setScale(contextGuessScale(target));
}

const char* gs2_pt_Coord::getTypeName() const { return "gs2_pt_Coord"; }
int gs2_pt_Coord::getKindId() const { return evKindGsPtCoord; }

// From the known coordinate's evaluation value and the other's committed value, along the
// unknown coordinate's axis.
int gs2_pt_Coord::reset()
{
    const point_obj evaluated = targetPoint(*this)->getEvalPoint();
    const point_obj committed = targetPoint(*this)->getPoint();
    if (xKnown_ != 0)
        storeReference(refPoint_, refDirection_, point_obj(evaluated.x, committed.y), kUnitY);
    else
        storeReference(refPoint_, refDirection_, point_obj(committed.x, evaluated.y), kUnitX);
    return 1;
}

int gs2_pt_Coord::evaluate()
{
    const point_obj origin(refPoint_[0], refPoint_[1]);
    return place(*this, origin.plus(point_obj(refDirection_[0], refDirection_[1]).scaled(error_)));
}
