// planar/ev2_dirArg.cpp
#include "planar/ev2_dirArg.h"

#include "network/graph/cn_arg.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"
#include "planar/normAngle.h"

#include <cmath>

namespace {

point_obj pointOf(const cn_object* object)
{
    // The cast is unchecked, so the caller must pass a cn2_pt or null; a null object gives a
    // default point instead of a crash.
    const auto* point = static_cast<const cn2_pt*>(object);
    return point != nullptr ? point->getEvalPoint() : point_obj{};
}

point_obj dirOf(const cn_object* object, int which)
{
    const auto* dir = static_cast<const cn2_dir*>(object);
    return dir != nullptr ? dir->vector(which) : point_obj{};
}

line_obj lineOf(const cn_object* object)
{
    const auto* line = static_cast<const cn2_line*>(object);
    line_obj l;
    if (line != nullptr) {
        // The evaluation line is read, not the committed one, so the measurement follows what
        // earlier steps of the plan have placed.
        const line_obj eval = line->getEvalLine();
        l.setFrom(eval.base, eval.dir);   // distances below need a unit direction
    }
    return l;
}

}  // namespace

// ---- ev2_dir_dagd --------------------------------------------------------------------------

ev2_dir_dagd::ev2_dir_dagd(cn2_dir* target, cn2_dagd* angle) : ev2_dirStep(target, 1, 2)
{
    attach(0, angle, target);
    // The configuration records which side of the constraint the other direction stands on: 1 when
    // it is the first object, 0 when it is the second or there is no constraint.
    storeConfig(angle != nullptr && angle->objectAt(0) == getArg(0) ? 1 : 0);
    setConfigFixed(1);
}

const char* ev2_dir_dagd::getTypeName() const { return "ev2_dir_dagd"; }
int ev2_dir_dagd::getKindId() const { return 28; }

int ev2_dir_dagd::evaluate()
{
    // The angle runs from the constraint's first direction to its second: the second is the
    // first turned by +a, the first the second turned by -a.
    const cn_constr* angle = getCns(0);
    const double a = angle != nullptr ? angle->argValue(0) : 0.0;
    // With a = 0.5 and the other direction at 1.0 rad, configuration 1 gives 1.5 and configuration
    // 0 gives 0.5. In both cases the second direction minus the first is 0.5.
    target()->setVector(dirOf(getArg(0), 0).rotated(getConfig() == 1 ? a : -a), 0);
    return 1;
}

// ---- ev2_dir_none --------------------------------------------------------------------------

ev2_dir_none::ev2_dir_none(cn2_dir* target) : ev2_dirStep(target, 0, 1) {}

const char* ev2_dir_none::getTypeName() const { return "ev2_dir_none"; }
int ev2_dir_none::getKindId() const { return 29; }

int ev2_dir_none::evaluate()
{
    // Only element 0 of the start position is read, and it is an angle in radians. Without start
    // values nothing is written.
    if (hasInitValues() && target() != nullptr) {
        point_obj dir;
        dir.fromAngle(getInitPosition()[0]);
        target()->setVector(dir, 0);
    }
    return 1;
}

// ---- gs2_dir -------------------------------------------------------------------------------

gs2_dir::gs2_dir(cn2_dir* target) : gs2_dirStep(target, 0, 1)
{
    // The guess is an angle, so a change of 1 in the zero finder's variable is half a turn.
    setScale(kPi);
}

const char* gs2_dir::getTypeName() const { return "gs2_dir"; }
int gs2_dir::getKindId() const { return 30; }

int gs2_dir::reset()
{
    // The reference must be stored before the first evaluate, which turns this copy and not the
    // latest result; successive guesses therefore do not add up.
    const point_obj committed = target()->getVector();
    refDirection_[0] = committed.x;
    refDirection_[1] = committed.y;
    return 1;
}

int gs2_dir::evaluate()
{
    // error_ holds the guess x: the zero finder's variable times pi.
    target()->setVector(point_obj(refDirection_[0], refDirection_[1], 0.0).rotated(error_), 0);
    return 1;
}

// ---- argument steps ------------------------------------------------------------------------

ev2_arg_base::ev2_arg_base(cn_arg* target, cn_constr* constraint) : ev2_argStep(target, 2, 1)
{
    // Without a constraint both objects stay null, and the helpers above then supply default
    // geometry to evaluate.
    if (constraint == nullptr)
        return;
    first_ = constraint->objectAt(0);
    second_ = constraint->objectAt(1);
    // Both objects of the constraint are inputs here, because the target is the constraint's
    // argument and not one of its two objects. Their order matters to the slope, angle and
    // parallel steps.
    attachObject(0, first_);
    attachObject(1, second_);
    constraints().at(0) = constraint;
    constraint->markSolved(true);
}

void ev2_arg_base::writeValue(double value)
{
    // Index 0 is the evaluation value; the committed value is left alone.
    if (target() != nullptr)
        target()->setValue(value, 0);
}

ev2_arg_vtov::ev2_arg_vtov(cn_arg* target, cn2_vtov* distance) : ev2_arg_base(target, distance) {}
const char* ev2_arg_vtov::getTypeName() const { return "ev2_arg_vtov"; }
int ev2_arg_vtov::getKindId() const { return 11; }

int ev2_arg_vtov::evaluate()
{
    writeValue(pointOf(getFirst()).distance(pointOf(getSecond())));
    return 1;
}

ev2_arg_vslv::ev2_arg_vslv(cn_arg* target, cn2_vslv* slope) : ev2_arg_base(target, slope) {}
const char* ev2_arg_vslv::getTypeName() const { return "ev2_arg_vslv"; }
int ev2_arg_vslv::getKindId() const { return 12; }

int ev2_arg_vslv::evaluate()
{
    // The order of the points matters: swapping them turns the slope by half a turn.
    writeValue(pointOf(getFirst()).directionTo(pointOf(getSecond())));
    return 1;
}

ev2_arg_dagd::ev2_arg_dagd(cn_arg* target, cn2_dagd* angle) : ev2_arg_base(target, angle) {}
const char* ev2_arg_dagd::getTypeName() const { return "ev2_arg_dagd"; }
int ev2_arg_dagd::getKindId() const { return 13; }

int ev2_arg_dagd::evaluate()
{
    writeValue(dirOf(getFirst(), 0).angleTo(dirOf(getSecond(), 0)));
    return 1;
}

ev2_arg_lpdl::ev2_arg_lpdl(cn_arg* target, cn2_lpdl* parallel) : ev2_arg_base(target, parallel) {}
const char* ev2_arg_lpdl::getTypeName() const { return "ev2_arg_lpdl"; }
int ev2_arg_lpdl::getKindId() const { return 14; }

int ev2_arg_lpdl::evaluate()
{
    // Parallel when the direction angles differ by the constraint's turn (0, or pi for lines
    // running opposite ways) within the tolerance once the difference is folded: lines along -x
    // may carry the angles +pi and -pi and are still parallel.
    const line_obj l1 = lineOf(getFirst());
    const line_obj l2 = lineOf(getSecond());
    const auto* parallel = static_cast<const cn2_lpdl*>(getCns(0));
    const double expected = parallel != nullptr ? parallel->turn() : 0.0;
    // Angles of +pi and -pi with an expected turn of 0 differ by 2 pi, which folds to 0. Angles of
    // 0 and pi with an expected turn of pi also give 0, so both pairs count as parallel.
    const double turn = normAngle(l2.dir.angle() - l1.dir.angle() - expected);
    // The sign is taken against the first line's direction, so swapping the lines can change it. A
    // result of 0 stands for coincident lines as well as for lines that are not parallel.
    writeValue(std::fabs(turn) > kParallelAngleTolerance ? 0.0 : l1.signedDistance(l2.base));
    return 1;
}

// ---- measurements ----------------------------------------------------------------------------

int ms2_vinl::evaluate()
{
    const auto* measured = static_cast<const cn2_vinl*>(getMeasured());
    const double r = measured != nullptr ? measured->signedResidual(0) : 0.0;
    // Both fields get the same signed residual, so a point crossing the line changes the sign of
    // whichever one is read. A missing constraint measures 0.
    error_ = r;
    rootValue_ = r;
    return 1;
}
