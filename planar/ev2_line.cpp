// planar/ev2_line.cpp
#include "planar/ev2_line.h"

#include "network/cnContext.h"
#include "planar/circle_obj.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"
#include "planar/normAngle.h"

namespace {

using ev2_stepArgs::circleOf;
using ev2_stepArgs::lineOf;
using ev2_stepArgs::pointOf;
using ev2_stepArgs::startPosition;

point_obj dirOf(const cn_object* object, int which)
{
    // Index 0 reads the evaluation value, which the evaluate methods use; the constructors read
    // index 1, the committed value, through the similar helpers. The cast is unchecked, and null
    // gives a default vector.
    const auto* dir = static_cast<const cn2_dir*>(object);
    return dir != nullptr ? dir->vector(which) : point_obj{};
}

// The constraint's value a (an angle or a distance), signed by an orientation bit. For an angle:
// the line's direction is the other direction turned by +a when the other is the constraint's
// first object, by -a otherwise.
double signedValue(const cn_constr* constraint, int orientation)
{
    // A missing constraint counts as a value of 0, so the direction is not turned or the line is
    // not shifted.
    const double a = constraint != nullptr ? constraint->argValue(0) : 0.0;
    return orientation != 0 ? a : -a;
}

// 1 when the other direction of the angle constraint is its first object.
int otherDirectionFirst(const cn_constr* angle, const cn_object* other)
{
    // The result serves directly as the orientation bit of signedValue: 1 turns by +a, 0 by -a.
    return angle != nullptr && angle->objectAt(0) == other ? 1 : 0;
}

// The target's index among the parallel-distance constraint's two lines.
int indexAmongLines(const cn_constr* parallel, const cn_object* line)
{
    // Anything but a match with the first object, a null constraint included, gives 1.
    return parallel != nullptr && parallel->objectAt(0) == line ? 0 : 1;
}

// base = foot of `from` on R, shifted s along R's left normal: at signed distance s from R.
point_obj parallelBase(const line_obj& other, const point_obj& from, double s)
{
    point_obj normal;
    // The normal is taken from a unit direction so that s is a true length. With R along +x
    // through the origin, from = (3, 5) and s = 2, the foot is (3, 0) and the result (3, 2).
    normal.leftNormalOf(other.dir.unit());
    return other.project(from).plus(normal.scaled(s));
}

// True when the parallel-distance constraint asks its lines to run opposite ways.
bool runsOpposite(const cn_constr* parallel)
{
    const auto* lpdl = static_cast<const cn2_lpdl*>(parallel);
    return lpdl != nullptr && lpdl->runsOpposite();
}

// The target's offset from the other line of a parallel-distance constraint, along the other's
// left normal; the second line lies a left of the first. As the second, +a. As the first, the
// other lies a to our left: running the same way we lie a to its right (-a), running opposite
// ways our left is its right (+a).
double offsetFromOther(const cn_constr* parallel, int targetIndex)
{
    // For a = 2, the second line gets +2 whichever way the lines run; the first gets -2 when they
    // run the same way and +2 when they run opposite ways.
    return signedValue(parallel, targetIndex == 1 || runsOpposite(parallel) ? 1 : 0);
}

line_obj lineThrough(const point_obj& base, const point_obj& dir)
{
    line_obj l;
    l.setFrom(base, dir);
    return l;
}

// The context's guess scale; the step's own default without a context.
double guessScaleOf(const cn_object* target, double fallback)
{
    // A null target is accepted here and also gives the fallback.
    const cnContext* context = target != nullptr ? target->getContext() : nullptr;
    return context != nullptr ? context->guessScale : fallback;
}

}  // namespace

// ---- ev2_ln_ii -----------------------------------------------------------------------------

ev2_ln_ii::ev2_ln_ii(cn2_line* target, cn2_vinl* on1, cn2_vinl* on2) : ev2_lineStep(target, 2, 1)
{
    attach(0, on1, target);
    attach(1, on2, target);
    const point_obj p1 = pointOf(getArg(0), 1);
    const point_obj p2 = pointOf(getArg(1), 1);
    // The configuration keeps the line's orientation: 1 when it runs from point 1 towards point 2,
    // 0 when it runs back. It is decided on committed positions, so points that move during
    // evaluation do not flip the line.
    storeConfig(target->getLine().dir.facesSameWay(p2.minus(p1)) ? 1 : 0);
}

const char* ev2_ln_ii::getTypeName() const { return "ev2_ln_ii"; }
int ev2_ln_ii::getKindId() const { return 31; }

int ev2_ln_ii::evaluate()
{
    const point_obj p1 = pointOf(getArg(0), 0);
    const point_obj p2 = pointOf(getArg(1), 0);
    line_obj result;
    // Coinciding points define no direction, so the line passes through the common point with its
    // committed direction, and the step still succeeds.
    if (p1.equals(p2))
        result = lineThrough(p1, target()->getLine().dir);
    else if (getConfig() == 1)
        result.setThrough(p1, p2);
    else
        result.setThrough(p2, p1);
    target()->setLine(result, 0);
    return 1;
}

// ---- ev2_ln_ia -----------------------------------------------------------------------------

ev2_ln_ia::ev2_ln_ia(cn2_line* target, cn2_vinl* on, cn2_dagd* angle) : ev2_lineStep(target, 2, 2)
{
    attach(0, on, target);
    // The angle constraint links directions, not lines, so it is attached against the target's
    // direction; argument 1 is then the other direction.
    attach(1, angle, target->direction());
    storeConfig(otherDirectionFirst(angle, getArg(1)));
}

const char* ev2_ln_ia::getTypeName() const { return "ev2_ln_ia"; }
int ev2_ln_ia::getKindId() const { return 32; }

int ev2_ln_ia::evaluate()
{
    // With the other direction at 1.0 rad and an angle of 0.3, configuration 1 gives a line at 1.3
    // rad and configuration 0 one at 0.7.
    const point_obj dir = dirOf(getArg(1), 0).rotated(signedValue(getCns(1), getConfig()));
    target()->setLine(lineThrough(pointOf(getArg(0), 0), dir), 0);
    return 1;
}

// ---- ev2_ln_it -----------------------------------------------------------------------------

ev2_ln_it::ev2_ln_it(cn2_line* target, cn2_vinl* on, cn2_ltgc* tangent) : ev2_lineStep(target, 2, 2)
{
    attach(0, on, target);
    attach(1, tangent, target);
    const point_obj p = pointOf(getArg(0), 1);
    const circle_obj c = circleOf(getArg(1), 1);
    // A point outside a circle has two tangents, each of which can run two ways. Where the centre
    // lies as seen from the point, relative to the line's direction, selects the one that matches
    // the committed line.
    storeConfig(c.centre.minus(p).quadrantCode(target->getLine().dir));
}

const char* ev2_ln_it::getTypeName() const { return "ev2_ln_it"; }
int ev2_ln_it::getKindId() const { return 33; }

int ev2_ln_it::evaluate()
{
    line_obj result = target()->getLine();
    double deficit = 0.0;
    // When no tangent exists, the deficit goes to rootValue_ and the target's evaluation line is
    // not written, so the caller must heed the 0.
    if (!result.tangentThroughPoint(pointOf(getArg(0), 0), circleOf(getArg(1), 0), getConfig(), deficit)) {
        rootValue_ = deficit;
        return 0;
    }
    target()->setLine(result, 0);
    return 1;
}

// ---- ev2_ln_at -----------------------------------------------------------------------------

ev2_ln_at::ev2_ln_at(cn2_line* target, cn2_dagd* angle, cn2_ltgc* tangent) : ev2_lineStep(target, 2, 2)
{
    attach(0, angle, target->direction());
    attach(1, tangent, target);
    const circle_obj c = circleOf(getArg(1), 1);
    // The two bits are independent: another direction that is the constraint's first object
    // together with a centre on the left gives 1 + 2 = 3. Evaluate takes them apart again.
    storeConfig(otherDirectionFirst(angle, getArg(0)) + 2 * (target->getLine().isLeft(c.centre) ? 1 : 0));
}

const char* ev2_ln_at::getTypeName() const { return "ev2_ln_at"; }
int ev2_ln_at::getKindId() const { return 34; }

int ev2_ln_at::evaluate()
{
    // Bit 0 orients the angle, bit 1 picks the side of the circle the tangent runs on.
    const int config = getConfig();
    const point_obj dir = dirOf(getArg(0), 0).rotated(signedValue(getCns(0), config & 1));
    const line_obj turned = lineThrough(target()->getLine().base, dir);
    // The configuration is 0 to 3, so halving it leaves just the side bit. The side must stay the
    // one stored in the constructor, or the line would jump across the circle.
    target()->setLine(circleOf(getArg(1), 0).parallelTangent(turned, config / 2), 0);
    return 1;
}

// ---- ev2_ln_tt -----------------------------------------------------------------------------

ev2_ln_tt::ev2_ln_tt(cn2_line* target, cn2_ltgc* tangent1, cn2_ltgc* tangent2) : ev2_lineStep(target, 2, 4)
{
    attach(0, tangent1, target);
    attach(1, tangent2, target);
    const line_obj l = target->getLine();
    const point_obj c1 = circleOf(getArg(0), 1).centre;
    const point_obj c2 = circleOf(getArg(1), 1).centre;
    // Bit 0 tells whether the line runs from circle 1 towards circle 2, bits 1 and 2 whether each
    // centre lies on its right. A line running that way with centre 1 on the right and centre 2 on
    // the left gives 1 + 2 = 3. Note that the other tangent steps store left, not right, as their
    // side bit.
    storeConfig((l.dir.facesSameWay(c2.minus(c1)) ? 1 : 0) + 2 * (l.isRight(c1) ? 1 : 0)
                + 4 * (l.isRight(c2) ? 1 : 0));
}

const char* ev2_ln_tt::getTypeName() const { return "ev2_ln_tt"; }
int ev2_ln_tt::getKindId() const { return 35; }

int ev2_ln_tt::evaluate()
{
    line_obj result = target()->getLine();
    double deficit = 0.0;
    // The circles must be passed in the same order as in the constructor, since each side bit
    // belongs to one of them. A failure reports its deficit and leaves the evaluation line
    // unwritten.
    if (!result.tangentToCircles(circleOf(getArg(0), 0), circleOf(getArg(1), 0), getConfig(), deficit)) {
        rootValue_ = deficit;
        return 0;
    }
    target()->setLine(result, 0);
    return 1;
}

// ---- ev2_ln_lpdl ---------------------------------------------------------------------------

ev2_ln_lpdl::ev2_ln_lpdl(cn2_line* target, cn2_lpdl* parallel) : ev2_lineStep(target, 1, 2)
{
    attach(0, parallel, target);
    // The configuration is the target's index in the constraint, 0 or 1, and it decides the sign
    // of the offset.
    storeConfig(indexAmongLines(parallel, target));
}

const char* ev2_ln_lpdl::getTypeName() const { return "ev2_ln_lpdl"; }
int ev2_ln_lpdl::getKindId() const { return 36; }

int ev2_ln_lpdl::evaluate()
{
    // The other line's place and direction, the direction turned round for opposite ways.
    const line_obj other = lineOf(getArg(0), 0);
    const double s = offsetFromOther(getCns(0), getConfig());
    const point_obj dir = runsOpposite(getCns(0)) ? other.dir.negated() : other.dir;
    // The foot of the committed base keeps the line's base close to where it was along the other
    // line. For another line along +x through the origin, a = 2 and opposite ways, the target runs
    // along -x at y = 2, whichever of the two it is.
    target()->setLine(lineThrough(parallelBase(other, target()->getLine().base, s), dir), 0);
    return 1;
}

// ---- ev2_ln_vinl ---------------------------------------------------------------------------

ev2_ln_vinl::ev2_ln_vinl(cn2_line* target, cn2_vinl* on) : ev2_lineStep(target, 1, 1)
{
    attach(0, on, target);
}

const char* ev2_ln_vinl::getTypeName() const { return "ev2_ln_vinl"; }
int ev2_ln_vinl::getKindId() const { return 37; }

int ev2_ln_vinl::evaluate()
{
    const point_obj p = pointOf(getArg(0), 0);
    const point_obj committedDir = target()->getLine().dir;
    point_obj dir = committedDir;
    if (hasInitValues()) {
        const point_obj start = startPosition(*this);
        // A start position on the point itself gives no direction, so the committed one stays.
        if (start.differs(p)) {
            // Towards the cursor, but keeping the line's orientation.
            dir = start.minus(p).unit();
            // With the start to the left of the point and a committed direction of +x, the raw
            // direction is -x and is turned back to +x.
            dir.alignWith(committedDir);
        }
    }
    target()->setLine(lineThrough(p, dir), 0);
    return 1;
}

// ---- ev2_ln_dagd ---------------------------------------------------------------------------

ev2_ln_dagd::ev2_ln_dagd(cn2_line* target, cn2_dagd* angle) : ev2_lineStep(target, 1, 2)
{
    attach(0, angle, target->direction());
    storeConfig(otherDirectionFirst(angle, getArg(0)));
}

const char* ev2_ln_dagd::getTypeName() const { return "ev2_ln_dagd"; }
int ev2_ln_dagd::getKindId() const { return 38; }

int ev2_ln_dagd::evaluate()
{
    const point_obj dir = dirOf(getArg(0), 0).rotated(signedValue(getCns(0), getConfig()));
    // The angle fixes only the direction, so the position is free: the start position if there is
    // one, else the committed base.
    const point_obj base = hasInitValues() ? startPosition(*this) : target()->getLine().base;
    target()->setLine(lineThrough(base, dir), 0);
    return 1;
}

// ---- ev2_ln_ltgc ---------------------------------------------------------------------------

ev2_ln_ltgc::ev2_ln_ltgc(cn2_line* target, cn2_ltgc* tangent) : ev2_lineStep(target, 1, 2)
{
    attach(0, tangent, target);
    storeConfig(target->getLine().isLeft(circleOf(getArg(0), 1).centre) ? 1 : 0);
}

const char* ev2_ln_ltgc::getTypeName() const { return "ev2_ln_ltgc"; }
int ev2_ln_ltgc::getKindId() const { return 39; }

int ev2_ln_ltgc::evaluate()
{
    const line_obj committed = target()->getLine();
    const circle_obj c = circleOf(getArg(0), 0);
    // Without a start position the line keeps its committed direction and its side of the circle,
    // and only shifts until it touches.
    if (!hasInitValues()) {
        target()->setLine(c.parallelTangent(committed, getConfig()), 0);
        return 1;
    }
    // The tangent through the cursor, on the side where the circle is seen from it now.
    const point_obj start = startPosition(*this);
    storeConfig(circleOf(getArg(0), 1).centre.minus(start).quadrantCode(committed.dir));
    line_obj result = committed;
    double deficit = 0.0;
    // A start position inside the circle has no tangent through it; the step then fails with the
    // deficit in rootValue_ and writes no line.
    if (!result.tangentThroughPoint(start, c, getConfig(), deficit)) {
        rootValue_ = deficit;
        return 0;
    }
    target()->setLine(result, 0);
    return 1;
}

// ---- ev2_ln_none ---------------------------------------------------------------------------

ev2_ln_none::ev2_ln_none(cn2_line* target) : ev2_lineStep(target, 0, 1) {}

const char* ev2_ln_none::getTypeName() const { return "ev2_ln_none"; }
int ev2_ln_none::getKindId() const { return 40; }

int ev2_ln_none::evaluate()
{
    // Without start values nothing is written and the step still succeeds.
    if (!hasInitValues())
        return 1;
    // (x, y, direction angle).
    const double* start = getInitPosition();
    line_obj result;
    // The start position must hold three values here, the third being an angle in radians.
    result.setFromAngle(point_obj(start[0], start[1], 0.0), start[2]);
    target()->setLine(result, 0);
    return 1;
}

// ---- ev2_ln_dirI, ev2_ln_dirT, ev2_ln_dirP, ev2_ln_dir0 -------------------------------------

ev2_ln_dirI::ev2_ln_dirI(cn2_line* target, cn2_vinl* on) : ev2_lineStep(target, 2, 1)
{
    attach(0, on, target);
    // The line's own direction is an argument of the step because evaluate reads it from the
    // evaluation line: it has to be placed before this step runs. The same holds for the three
    // steps that follow.
    attachObject(1, target->direction());
}

const char* ev2_ln_dirI::getTypeName() const { return "ev2_ln_dirI"; }
int ev2_ln_dirI::getKindId() const { return 41; }

int ev2_ln_dirI::evaluate()
{
    // The evaluation direction is used, not the committed one, so a direction found earlier in the
    // plan is kept and only the position changes.
    target()->setLine(lineThrough(pointOf(getArg(0), 0), target()->getEvalLine().dir), 0);
    return 1;
}

ev2_ln_dirT::ev2_ln_dirT(cn2_line* target, cn2_ltgc* tangent) : ev2_lineStep(target, 2, 2)
{
    attach(0, tangent, target);
    attachObject(1, target->direction());
    // The side comes from the committed line and circle, so the tangent stays on its side even
    // when the direction has since turned.
    storeConfig(target->getLine().isLeft(circleOf(getArg(0), 1).centre) ? 1 : 0);
}

const char* ev2_ln_dirT::getTypeName() const { return "ev2_ln_dirT"; }
int ev2_ln_dirT::getKindId() const { return 42; }

int ev2_ln_dirT::evaluate()
{
    target()->setLine(circleOf(getArg(0), 0).parallelTangent(target()->getEvalLine(), getConfig()), 0);
    return 1;
}

ev2_ln_dirP::ev2_ln_dirP(cn2_line* target, cn2_lpdl* parallel) : ev2_lineStep(target, 2, 2)
{
    attach(0, parallel, target);
    attachObject(1, target->direction());
    storeConfig(indexAmongLines(parallel, target));
}

const char* ev2_ln_dirP::getTypeName() const { return "ev2_ln_dirP"; }
int ev2_ln_dirP::getKindId() const { return 43; }

int ev2_ln_dirP::evaluate()
{
    const line_obj own = target()->getEvalLine();
    const double s = offsetFromOther(getCns(0), getConfig());
    // Unlike ev2_ln_lpdl, this step takes just the offset from the other line and keeps its own
    // direction, which is already placed.
    target()->setLine(lineThrough(parallelBase(lineOf(getArg(0), 0), own.base, s), own.dir), 0);
    return 1;
}

ev2_ln_dir0::ev2_ln_dir0(cn2_line* target) : ev2_lineStep(target, 1, 1)
{
    attachObject(0, target->direction());
}

const char* ev2_ln_dir0::getTypeName() const { return "ev2_ln_dir0"; }
int ev2_ln_dir0::getKindId() const { return 44; }

int ev2_ln_dir0::evaluate()
{
    // Nothing else fixes the position, so without a start position the evaluation line is left as
    // it is.
    if (!hasInitValues())
        return 1;
    target()->setLine(lineThrough(startPosition(*this), target()->getEvalLine().dir), 0);
    return 1;
}

// ---- guess steps ---------------------------------------------------------------------------
// The guess parameter x (the zero finder's variable times the scale) is kept in error_; the
// origin and direction the guess moves from in refPoint_ and refDirection_.

namespace {

point_obj refPointOf(const double* ref) { return point_obj(ref[0], ref[1], 0.0); }
point_obj refDirectionOf(const double* ref) { return point_obj(ref[0], ref[1], 0.0); }

// Two doubles are written, so ref must have room for x and y; z is dropped and comes back as 0.
void storeRef(double* ref, const point_obj& p)
{
    ref[0] = p.x;
    ref[1] = p.y;
}

}  // namespace

gs2_ln_vinl::gs2_ln_vinl(cn2_line* target, cn2_vinl* on) : gs2_lineStep(target, 1, 1)
{
    attach(0, on, target);
    // The guess is an angle about the point, so the zero finder's variable is scaled by pi.
    setScale(kPi);
}

const char* gs2_ln_vinl::getTypeName() const { return "gs2_ln_vinl"; }
int gs2_ln_vinl::getKindId() const { return 45; }

int gs2_ln_vinl::reset()
{
    // The point is read at its evaluation place and copied. Evaluate uses the copy, so reset must
    // run after the point has been placed, and again whenever it moves.
    storeRef(refPoint_, pointOf(getArg(0), 0));
    // A line without a direction object starts from the x axis.
    storeRef(refDirection_, target()->direction() != nullptr ? target()->direction()->getVector() : kUnitX);
    return 1;
}

int gs2_ln_vinl::evaluate()
{
    // The turn starts from the stored direction each time: with +x stored and error_ = pi / 2 the
    // line runs along +y. A guess of 0 gives back the stored direction.
    target()->setLine(lineThrough(refPointOf(refPoint_), refDirectionOf(refDirection_).rotated(error_)), 0);
    return 1;
}

gs2_ln_dagd::gs2_ln_dagd(cn2_line* target, cn2_dagd* angle) : gs2_lineStep(target, 1, 1)
{
    attach(0, angle, target->direction());
    storeConfig(otherDirectionFirst(angle, getArg(0)));
    // The guess here is a distance and not an angle, so its scale comes from the context instead
    // of pi.
    setScale(guessScaleOf(target, getScale()));
}

const char* gs2_ln_dagd::getTypeName() const { return "gs2_ln_dagd"; }
int gs2_ln_dagd::getKindId() const { return 46; }

int gs2_ln_dagd::reset()
{
    // The guess shifts the line across itself: along its normal.
    const double s = signedValue(getCns(0), getConfig());
    storeRef(refPoint_, target()->getLine().base);
    // The quarter turn added to the line's angle gives its left normal: for a line at 0.3 rad the
    // guess moves the base along 0.3 + pi / 2.
    storeRef(refDirection_, dirOf(getArg(0), 0).rotated(s + kPi / 2.0));
    return 1;
}

int gs2_ln_dagd::evaluate()
{
    const point_obj dir = dirOf(getArg(0), 0).rotated(signedValue(getCns(0), getConfig()));
    // The shift is measured from the stored base, so guesses do not add up. With base (0, 0), a
    // line along +x and error_ = 2, the new base is (0, 2).
    const point_obj base = refPointOf(refPoint_).plus(refDirectionOf(refDirection_).scaled(error_));
    target()->setLine(lineThrough(base, dir), 0);
    return 1;
}

gs2_ln_ltgc::gs2_ln_ltgc(cn2_line* target, cn2_ltgc* tangent) : gs2_lineStep(target, 1, 1)
{
    attach(0, tangent, target);
    setScale(kPi);
}

const char* gs2_ln_ltgc::getTypeName() const { return "gs2_ln_ltgc"; }
int gs2_ln_ltgc::getKindId() const { return 47; }

int gs2_ln_ltgc::reset()
{
    const point_obj centre = circleOf(getArg(0), 0).centre;
    // The foot of the centre on the committed line is where the line comes nearest to the centre,
    // so the guess starts from the side of the circle the line is on now.
    const point_obj origin = target()->getLine().project(centre);
    storeRef(refPoint_, origin);
    // The direction runs from the centre to the foot and is a unit vector. For a centre at (0, 0)
    // and the line y = 3, the foot is (0, 3) and the direction (0, 1).
    storeRef(refDirection_, origin.minus(centre).unit());
    return 1;
}

int gs2_ln_ltgc::evaluate()
{
    // The guess turns the direction to the touching point, not the line itself: from (0, 1), an
    // error_ of pi moves the touching point to the opposite side of the circle.
    const point_obj touch = refDirectionOf(refDirection_).rotated(error_);
    // The circle is read afresh at its evaluation values, and the tangent is built from it and the
    // turned direction alone; the origin kept in refPoint_ is not needed.
    target()->setLine(circleOf(getArg(0), 0).tangentAtDirection(touch), 0);
    return 1;
}

gs2_ln_dir::gs2_ln_dir(cn2_line* target) : gs2_lineStep(target, 1, 1)
{
    attachObject(0, target->direction());
    // The direction is given and the guess is a distance across the line, hence the context's
    // scale.
    setScale(guessScaleOf(target, getScale()));
}

const char* gs2_ln_dir::getTypeName() const { return "gs2_ln_dir"; }
int gs2_ln_dir::getKindId() const { return 48; }

int gs2_ln_dir::reset()
{
    point_obj normal;
    // The direction is read at its evaluation value, so it must be placed before reset. Its left
    // normal becomes the path of the guess, and a positive guess moves the line to its left.
    normal.leftNormalOf(dirOf(getArg(0), 0));
    storeRef(refPoint_, target()->getLine().base);
    storeRef(refDirection_, normal);
    return 1;
}

int gs2_ln_dir::evaluate()
{
    // The stored base and normal stay fixed between resets, so equal guesses give equal bases
    // whatever order the zero finder tries them in.
    const point_obj base = refPointOf(refPoint_).plus(refDirectionOf(refDirection_).scaled(error_));
    // The direction comes from the argument at each call, while the path of the base stays the one
    // stored by reset; if the direction changes, reset has to run again for the shift to be square
    // to the line.
    target()->setLine(lineThrough(base, dirOf(getArg(0), 0)), 0);
    return 1;
}
