// planar/ev2_circle.cpp
#include "planar/ev2_circle.h"

#include "network/cnContext.h"
#include "network/graph/cn_arg.h"
#include "planar/Tolerances.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"
#include "planar/normAngle.h"

#include <algorithm>
#include <cstdio>

namespace {

using ev2_stepArgs::circleOf;
using ev2_stepArgs::lineOf;
using ev2_stepArgs::pointOf;
using ev2_stepArgs::startPosition;

// The evaluation values of the circle: the mid point's position and the radius.
void writeCircle(cn2_crcl* target, const point_obj& centre, double radius)
{
    // A missing mid point or radius object is skipped and the other part is still written. The z
    // coordinate is written as 0, whatever the given centre holds.
    if (cn2_pt* mid = target->midPoint())
        mid->setPoint(point_obj(centre.x, centre.y, 0.0), 0);
    if (cn_arg* r = target->radius())
        r->setValue(radius, 0);
}

// Turns the optional result of a construction into the step's return value. An empty result gives
// 0 before anything is written, so a failed step leaves the target's values as they were. Only the
// centre of the found circle is used; the radius written is the one passed in.
int writeIfFound(cn2_crcl* target, const std::optional<circle_obj>& found, double radius)
{
    if (!found)
        return 0;
    writeCircle(target, found->centre, radius);
    return 1;
}

// The order of the points matters: callers ask for the side of the directed line p -> q, so
// swapping them would change the stored configuration.
line_obj lineThrough(const point_obj& p, const point_obj& q)
{
    line_obj l;
    l.setThrough(p, q);
    return l;
}

// bitIf(true, 2) is 4 and bitIf(false, 2) is 0. Callers add the results, which works as a bitwise
// or as long as each call in a sum uses a different bit.
int bitIf(bool set, int bit) { return set ? (1 << bit) : 0; }

// 1 for a tangency from inside (outer flag 0), 0 from outside.
int insideFlag(const cn2_ctgc* touching)
{
    // A null constraint gives 0, the same as a tangency from outside.
    return touching != nullptr && touching->getTangencyFlag() == 0 ? 1 : 0;
}

}  // namespace

// ---- ev2_cl_cc -----------------------------------------------------------------------------

ev2_cl_cc::ev2_cl_cc(cn2_crcl* target, cn2_vinc* on1, cn2_vinc* on2) : ev2_circleStep(target, 2, 2)
{
    // The arguments are attached first because the configuration below is worked out from
    // getArg(0) and getArg(1).
    attach(0, on1, target);
    attach(1, on2, target);
    const point_obj m = target->getCircle().centre;
    // Two circles of one radius can pass through two points. The present centre decides which one
    // is meant, and evaluate passes the stored number back with the points in the same order;
    // exchanging the arguments in one place only would break that match.
    storeConfig(m.sideOf(pointOf(getArg(0), 1), pointOf(getArg(1), 1)) ? 1 : 0);
}

const char* ev2_cl_cc::getTypeName() const { return "ev2_cl_cc"; }
// The kind ids run without a gap from 15 here to 27 at gs2_cl_ctgc, one for each step type.
int ev2_cl_cc::getKindId() const { return 15; }

int ev2_cl_cc::evaluate()
{
    const double r = target()->getCircle().radius;
    // The radius is an input of this step, not a result. Points farther apart than 2r have no
    // common circle of that radius, so an empty result is an ordinary outcome and returns 0.
    return writeIfFound(target(), pointOf(getArg(0), 0).circleThroughPoints(pointOf(getArg(1), 0), r, getConfig()), r);
}

// ---- ev2_cl_ct -----------------------------------------------------------------------------

ev2_cl_ct::ev2_cl_ct(cn2_crcl* target, cn2_vinc* on, cn2_ltgc* tangent) : ev2_circleStep(target, 2, 4)
{
    attach(0, on, target);
    attach(1, tangent, target);
    const point_obj m = target->getCircle().centre;
    const point_obj p = pointOf(getArg(0), 1);
    const line_obj l = lineOf(getArg(1), 1);
    // Bit 0: the point lies ahead of the centre's foot; bit 1: the side the circle keeps.
    const point_obj foot = l.project(m);
    // A point on the line itself has no side, so the centre then decides bit 1 in its place.
    const point_obj q = l.contains(p, kPointOnLine) ? m : p;
    // For a line through the origin with direction (1, 0), centre (0, 2) and point (3, 1), the
    // foot is (0, 0) and the dot product is 3, so bit 0 is set. If the point is also left of the
    // line the configuration is 1 + 2 = 3, which evaluate splits again into 3 & 1 = 1 and 3 / 2 =
    // 1.
    storeConfig(bitIf(p.minus(foot).dot(l.dir) > 0.0, 0) + bitIf(l.isLeft(q), 1));
}

const char* ev2_cl_ct::getTypeName() const { return "ev2_cl_ct"; }
int ev2_cl_ct::getKindId() const { return 16; }

int ev2_cl_ct::evaluate()
{
    const double r = target()->getCircle().radius;
    const int config = getConfig();
    return writeIfFound(target(), lineOf(getArg(1), 0).circleThroughPoint(pointOf(getArg(0), 0), r, config & 1, config / 2), r);
}

// ---- ev2_cl_c2 -----------------------------------------------------------------------------

ev2_cl_c2::ev2_cl_c2(cn2_crcl* target, cn2_vinc* on, cn2_ctgc* tangent) : ev2_circleStep(target, 2, 2)
{
    attach(0, on, target);
    attach(1, tangent, target);
    const circle_obj t = target->getCircle();
    const point_obj p = pointOf(getArg(0), 1);
    // Bit 1 below compares the larger radius with the distance of the centres. Radii 5 and 2 touch
    // from inside at distance 3, where 5 > 3, and from outside at distance 7, where 5 < 7.
    const circle_obj b = circleOf(getArg(1), 1);
    // Bit 0: the side of P -> B's centre; bit 1: touching from inside (one circle holds the other).
    storeConfig(bitIf(!lineThrough(p, b.centre).isRight(t.centre), 0)
                + bitIf(std::max(t.radius, b.radius) > t.centre.distance(b.centre), 1));
}

const char* ev2_cl_c2::getTypeName() const { return "ev2_cl_c2"; }
int ev2_cl_c2::getKindId() const { return 17; }

int ev2_cl_c2::evaluate()
{
    circle_obj t = target()->getCircle();
    // The construction works on the local copy t, so the target is written only after it has
    // succeeded.
    if (!t.centreThroughPointTangentTo(pointOf(getArg(0), 0), circleOf(getArg(1), 0), getConfig()))
        return 0;
    writeCircle(target(), t.centre, t.radius);
    return 1;
}

// ---- ev2_cl_tt -----------------------------------------------------------------------------

ev2_cl_tt::ev2_cl_tt(cn2_crcl* target, cn2_ltgc* tangent1, cn2_ltgc* tangent2) : ev2_circleStep(target, 2, 4)
{
    attach(0, tangent1, target);
    attach(1, tangent2, target);
    const point_obj m = target->getCircle().centre;
    // One bit for each line: 1 means left of the first only, 2 left of the second only, 3 left of
    // both. evaluate unpacks them in the same order.
    storeConfig(bitIf(lineOf(getArg(0), 1).isLeft(m), 0) + bitIf(lineOf(getArg(1), 1).isLeft(m), 1));
}

const char* ev2_cl_tt::getTypeName() const { return "ev2_cl_tt"; }
int ev2_cl_tt::getKindId() const { return 18; }

int ev2_cl_tt::evaluate()
{
    const double r = target()->getCircle().radius;
    const int config = getConfig();
    return writeIfFound(target(), lineOf(getArg(0), 0).circleTangentToLines(lineOf(getArg(1), 0), r, config & 1, config / 2), r);
}

// ---- ev2_cl_t2 -----------------------------------------------------------------------------

ev2_cl_t2::ev2_cl_t2(cn2_crcl* target, cn2_ltgc* tangent, cn2_ctgc* touching) : ev2_circleStep(target, 2, 2)
{
    attach(0, tangent, target);
    attach(1, touching, target);
    const circle_obj t = target->getCircle();
    const line_obj l = lineOf(getArg(0), 1);
    // The three bits below are independent. A centre right of the line, behind B and touching it
    // from inside gives 1 + 0 + 4 = 5, and evaluate hands that number on undivided.
    const circle_obj b = circleOf(getArg(1), 1);
    // Bit 0: right of the line; bit 1: ahead of B along it; bit 2: touching B from inside.
    storeConfig(bitIf(l.isRight(t.centre), 0) + bitIf(l.dir.dot(t.centre.minus(b.centre)) >= 0.0, 1)
                + bitIf(std::max(t.radius, b.radius) > t.centre.distance(b.centre), 2));
}

const char* ev2_cl_t2::getTypeName() const { return "ev2_cl_t2"; }
int ev2_cl_t2::getKindId() const { return 19; }

int ev2_cl_t2::evaluate()
{
    circle_obj t = target()->getCircle();
    double deficit = 0.0;
    if (!t.centreTangentToLineAndCircle(lineOf(getArg(0), 0), circleOf(getArg(1), 0), getConfig(), deficit)) {
        // On failure the deficit reported by the construction is kept in rootValue_ as well as
        // returning 0. A successful evaluation does not touch rootValue_ here.
        rootValue_ = deficit;
        return 0;
    }
    writeCircle(target(), t.centre, t.radius);
    return 1;
}

// ---- ev2_cl_22 -----------------------------------------------------------------------------

ev2_cl_22::ev2_cl_22(cn2_crcl* target, cn2_ctgc* touching1, cn2_ctgc* touching2) : ev2_circleStep(target, 2, 2)
{
    attach(0, touching1, target);
    attach(1, touching2, target);
    const circle_obj t = target->getCircle();
    const circle_obj b1 = circleOf(getArg(0), 1);
    // Both touching circles are read before the configuration, since bit 0 needs the line between
    // their centres. Not right of that line and inside at both gives 1 + 2 + 4 = 7.
    const circle_obj b2 = circleOf(getArg(1), 1);
    // Bit 0: the side of B1 -> B2; bits 1 and 2: touching B1 / B2 from inside.
    storeConfig(bitIf(!lineThrough(b1.centre, b2.centre).isRight(t.centre), 0)
                + bitIf(t.centre.distance(b1.centre) < std::max(t.radius, b1.radius), 1)
                + bitIf(t.centre.distance(b2.centre) < std::max(t.radius, b2.radius), 2));
    std::printf("conf22: %d\n", getConfig());
}

const char* ev2_cl_22::getTypeName() const { return "ev2_cl_22"; }
int ev2_cl_22::getKindId() const { return 20; }

int ev2_cl_22::evaluate()
{
    circle_obj t = target()->getCircle();
    if (!t.centreTangentToCircles(circleOf(getArg(0), 0), circleOf(getArg(1), 0), getConfig()))
        return 0;
    writeCircle(target(), t.centre, t.radius);
    return 1;
}

// ---- ev2_cl_vinc, ev2_cl_ltgc, ev2_cl_ctgc, ev2_cl_none ------------------------------------

ev2_cl_vinc::ev2_cl_vinc(cn2_crcl* target, cn2_vinc* on) : ev2_circleStep(target, 1, 1)
{
    // No configuration is stored, because evaluate does not read one: the reference position alone
    // selects the circle.
    attach(0, on, target);
}

const char* ev2_cl_vinc::getTypeName() const { return "ev2_cl_vinc"; }
int ev2_cl_vinc::getKindId() const { return 21; }

int ev2_cl_vinc::evaluate()
{
    // The circle through P whose centre lies from P towards the reference.
    const circle_obj t = target()->getCircle();
    const point_obj p = pointOf(getArg(0), 0);
    const point_obj reference = hasInitValues() ? startPosition(*this) : t.centre;
    // A reference that coincides with P gives no direction for the centre, so the step fails
    // instead of choosing one.
    if (reference.distance(p) < kCoordinateEquality)
        return 0;
    // With P at (0, 0), the reference at (6, 8) and radius 5, the centre lands at (3, 4).
    return writeIfFound(target(), p.circleAlong(reference.minus(p), t.radius), t.radius);
}

ev2_cl_ltgc::ev2_cl_ltgc(cn2_crcl* target, cn2_ltgc* tangent) : ev2_circleStep(target, 1, 2)
{
    attach(0, tangent, target);
    storeConfig(lineOf(getArg(0), 1).isLeft(target->getCircle().centre) ? 1 : 0);
}

const char* ev2_cl_ltgc::getTypeName() const { return "ev2_cl_ltgc"; }
int ev2_cl_ltgc::getKindId() const { return 22; }

int ev2_cl_ltgc::evaluate()
{
    const circle_obj t = target()->getCircle();
    // The tangency leaves the circle free to slide along the line. The reference settles where it
    // ends up, and the configuration settles the side.
    const point_obj reference = hasInitValues() ? startPosition(*this) : t.centre;
    const circle_obj placed = lineOf(getArg(0), 0).circleAtFoot(t.radius, reference, getConfig());
    writeCircle(target(), placed.centre, t.radius);
    return 1;
}

ev2_cl_ctgc::ev2_cl_ctgc(cn2_crcl* target, cn2_ctgc* touching) : ev2_circleStep(target, 1, 1)
{
    attach(0, touching, target);
    // The side comes from the constraint's own flag, not from measured distances as in ev2_cl_c2.
    storeConfig(insideFlag(touching));
}

const char* ev2_cl_ctgc::getTypeName() const { return "ev2_cl_ctgc"; }
int ev2_cl_ctgc::getKindId() const { return 23; }

int ev2_cl_ctgc::evaluate()
{
    circle_obj t = target()->getCircle();
    // The start position has to replace the centre before moveTangentTo, which moves the circle
    // from wherever t stands.
    if (hasInitValues())
        t.centre = startPosition(*this);
    t.moveTangentTo(circleOf(getArg(0), 0), getConfig());
    writeCircle(target(), t.centre, t.radius);
    return 1;
}

ev2_cl_none::ev2_cl_none(cn2_crcl* target) : ev2_circleStep(target, 0, 0) {}

const char* ev2_cl_none::getTypeName() const { return "ev2_cl_none"; }
int ev2_cl_none::getKindId() const { return 24; }

int ev2_cl_none::evaluate()
{
    // Nothing constrains the circle, so without start values nothing is written and the step still
    // succeeds.
    if (hasInitValues())
        writeCircle(target(), startPosition(*this), target()->getCircle().radius);
    return 1;
}

// ---- guess steps ---------------------------------------------------------------------------
// The guess parameter x is kept in error_, the origin and direction in refPoint_, refDirection_.

namespace {

point_obj refOf(const double* ref) { return point_obj(ref[0], ref[1], 0.0); }

// Only x and y are kept; refOf restores the point with z = 0.
void storeRef(double* ref, const point_obj& p)
{
    ref[0] = p.x;
    ref[1] = p.y;
}

}  // namespace

gs2_cl_vinc::gs2_cl_vinc(cn2_crcl* target, cn2_vinc* on) : gs2_circleStep(target, 1, 1)
{
    attach(0, on, target);
    // The guess parameter is an angle in this step, hence the scale of kPi; in gs2_cl_ltgc it is a
    // distance along the line.
    setScale(kPi);
}

const char* gs2_cl_vinc::getTypeName() const { return "gs2_cl_vinc"; }
int gs2_cl_vinc::getKindId() const { return 25; }

int gs2_cl_vinc::reset()
{
    // Fixes the direction that belongs to x = 0, so it has to run before evaluate. Its length does
    // not matter, because evaluate reduces it to a unit vector.
    storeRef(refDirection_, target()->getCircle().centre.minus(pointOf(getArg(0), 0)));
    return 1;
}

int gs2_cl_vinc::evaluate()
{
    // centre = P + unit(direction turned by x)·r, with the radius the plan holds now.
    const double r = target()->getEvalCircle().radius;
    // With P = (1, 0), stored direction (3, 0) and r = 2, x = 0 puts the centre at (3, 0) and x =
    // kPi at (-1, 0).
    const point_obj centre = pointOf(getArg(0), 0).plus(refOf(refDirection_).rotated(error_).unit().scaled(r));
    writeCircle(target(), centre, r);
    return 1;
}

gs2_cl_ltgc::gs2_cl_ltgc(cn2_crcl* target, cn2_ltgc* tangent) : gs2_circleStep(target, 1, 2)
{
    attach(0, tangent, target);
    storeConfig(lineOf(getArg(0), 1).isLeft(target->getCircle().centre) ? 1 : 0);
    // Without a context the scale set by the base class stays in force.
    if (const cnContext* context = target->getContext())
        setScale(context->guessScale);
}

const char* gs2_cl_ltgc::getTypeName() const { return "gs2_cl_ltgc"; }
int gs2_cl_ltgc::getKindId() const { return 26; }

int gs2_cl_ltgc::reset()
{
    // Keeps the starting centre and the line's direction fixed while x varies, so that successive
    // guesses are measured from one origin.
    storeRef(refPoint_, target()->getCircle().centre);
    storeRef(refDirection_, lineOf(getArg(0), 0).dir);
    return 1;
}

int gs2_cl_ltgc::evaluate()
{
    const double r = target()->getCircle().radius;
    // From reference (2, 5) and direction (1, 0), x = 3 gives (5, 5). This is only a position
    // along the line; circleAtFoot then sets the distance from it.
    const point_obj reference = refOf(refPoint_).plus(refOf(refDirection_).scaled(error_));
    writeCircle(target(), lineOf(getArg(0), 0).circleAtFoot(r, reference, getConfig()).centre, r);
    return 1;
}

gs2_cl_ctgc::gs2_cl_ctgc(cn2_crcl* target, cn2_ctgc* touching) : gs2_circleStep(target, 1, 1)
{
    attach(0, touching, target);
    storeConfig(insideFlag(touching));
    setScale(kPi);
}

const char* gs2_cl_ctgc::getTypeName() const { return "gs2_cl_ctgc"; }
int gs2_cl_ctgc::getKindId() const { return 27; }

int gs2_cl_ctgc::reset()
{
    // Stored as a unit vector because evaluate adds it to the other circle's centre without
    // scaling it.
    storeRef(refDirection_, target()->getCircle().centre.minus(circleOf(getArg(0), 0).centre).unit());
    return 1;
}

int gs2_cl_ctgc::evaluate()
{
    const circle_obj b = circleOf(getArg(0), 0);
    circle_obj t = target()->getCircle();
    // This centre is provisional, one unit from b's centre, and carries only the direction.
    // moveTangentTo then sets the distance: for radii 2 and 5, tangent circles have centres 7
    // apart from outside and 3 from inside.
    t.centre = b.centre.plus(refOf(refDirection_).rotated(error_));
    t.moveTangentTo(b, getConfig());
    writeCircle(target(), t.centre, t.radius);
    return 1;
}
