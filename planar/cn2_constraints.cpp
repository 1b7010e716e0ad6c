// planar/cn2_constraints.cpp
#include "planar/cn2_constraints.h"

#include "network/CNManager.h"
#include "network/cnContext.h"
#include "network/graph/cn_arg.h"
#include "planar/CNCycleInfo.h"
#include "planar/CSConfigInfo.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_kinds.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"
#include "planar/cn2_support.h"
#include "planar/ev2_dirArg.h"
#include "planar/normAngle.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The context's ramp bounds, for a constraint made without a manager.
constexpr double kRampUpperWithoutContext = 0.001;
// Lower must stay below upper: holdsValue divides by their difference, here 0.00099, on the
// sloping part of the ramp.
constexpr double kRampLowerWithoutContext = 0.00001;

// A missing object contributes an empty string, so the name formats still have something to print
// for %s when a constraint is built on a null object.
const char* nameOrEmpty(const cn_element* element)
{
    return element != nullptr ? element->getName() : "";
}

// The given name, or the format filled with the two objects' names when it is empty.
std::string nameFor(const char* given, const char* format, const cn_element* a, const cn_element* b)
{
    if (given != nullptr && given[0] != '\0')
        return given;
    return cn2_format(format, nameOrEmpty(a), nameOrEmpty(b));
}

// Called as the last step of construction, when kind, code and objects are in place, so the
// manager does not receive a half-built constraint. Without a manager the constraint simply stays
// unregistered.
void registerWith(CNManager* manager, cn_constr* constraint)
{
    if (manager != nullptr)
        manager->registerElem(constraint);
}

void addUserTo(cn_object* object, cn_constr* constraint)
{
    if (object != nullptr)
        object->addUser(constraint);
}

// Point on line, point on circle, line tangent to circle: both objects take the constraint as
// a user, nothing is linked, and the manager learns of it last.
void attachAsUser(cn_constr* constraint, cn_object* a, cn_object* b, CNManager* manager)
{
    constraint->setObjects(a, b);
    addUserTo(a, constraint);
    addUserTo(b, constraint);
    registerWith(manager, constraint);
}

// The equations of a constraint that solves: its fixed DOF, none while it only checks; type is
// the equation class the DOF distribution reads.
int equationsUnlessCheck(const cn_constr* constraint, int equationType, int& n, int& type)
{
    // The role is read on every call, so a constraint that becomes a check stops contributing
    // equations without further bookkeeping. The return value is 1 in both cases; only n tells
    // them apart.
    n = constraint->hasRole(cnRoleCheck) ? 0 : constraint->fixedDofCount();
    type = equationType;
    return 1;
}

// The static_cast rests on the kind comparison before it, so a class must keep its kind number to
// itself. An empty slot or an object of another kind gives null, which the residuals below answer
// with 0.
template <class T>
const T* objectOfKind(const cn_constr* constraint, int index, int kind)
{
    const cn_object* object = constraint->objectAt(index);
    return (object != nullptr && object->getKind() == kind) ? static_cast<const T*>(object) : nullptr;
}

const cn2_pt* pointAt(const cn_constr* c, int index) { return objectOfKind<cn2_pt>(c, index, cnKindCn2Pt); }
const cn2_line* lineAt(const cn_constr* c, int index) { return objectOfKind<cn2_line>(c, index, cnKindCn2Line); }
const cn2_crcl* circleAt(const cn_constr* c, int index) { return objectOfKind<cn2_crcl>(c, index, cnKindCn2Crcl); }
const cn2_dir* dirAt(const cn_constr* c, int index) { return objectOfKind<cn2_dir>(c, index, cnKindCn2Dir); }

// The two lines of a constraint read with which; false while either of them is gone.
bool linesAt(const cn_constr* c, int which, line_obj& first, line_obj& second)
{
    // Both lines are looked up before either output is written, so on false the caller's lines are
    // untouched and must not be used.
    const cn2_line* a = lineAt(c, 0);
    const cn2_line* b = lineAt(c, 1);
    if (a == nullptr || b == nullptr)
        return false;
    first = a->line(which);
    second = b->line(which);
    return true;
}

// The relation table of the distance and angle constraints. The strict relations take the
// tolerance in the residual's favour: r > -eps, r < eps.
bool holdsByRelation(double r, int kind, double eps)
{
    // With eps 0.01 a residual of 0.005 satisfies all relations except "!=". The strict and
    // non-strict forms differ only at the limit itself: r = 0.01 passes "<=" but not "<", and r =
    // -0.01 passes ">=" but not ">".
    switch (kind) {
    case cnRelEqual:     return std::fabs(r) <= eps;
    case cnRelGreaterEq: return r >= -eps;
    case cnRelLessEq:    return r <= eps;
    case cnRelGreater:   return r > -eps;
    case cnRelLess:      return r < eps;
    case cnRelNotEqual:  return std::fabs(r) > eps;
    default:             return false;
    }
}

// Constraints that know only "==".
bool holdsAsEquation(double r, int kind)
{
    // A NaN residual fails the comparison, so it counts as not holding. The tolerance is a length,
    // which is why the angle constraints do not come through here.
    return kind == cnRelEqual && std::fabs(r) <= kCn2DistanceTolerance;
}

}  // namespace

// Each output may be null when the caller does not want it, and a null constraint gives null
// outputs. Slot 2 is accepted only when it holds an argument: cn2_xhs3Pts keeps its third point
// there, and casting that to cn_arg would be wrong.
void getArgObjects(const cn_constr* constraint, cn_object** first, cn_object** second, cn_arg** argument)
{
    if (first != nullptr)
        *first = constraint != nullptr ? constraint->objectAt(0) : nullptr;
    if (second != nullptr)
        *second = constraint != nullptr ? constraint->objectAt(1) : nullptr;
    if (argument != nullptr) {
        cn_object* third = constraint != nullptr ? constraint->objectAt(2) : nullptr;
        *argument = (third != nullptr && third->getKind() == cnKindArg) ? static_cast<cn_arg*>(third) : nullptr;
    }
}

// ---- cn_conWith1Arg ------------------------------------------------------------------------

cn_conWith1Arg::cn_conWith1Arg(int equations, int numObjects, CNManager* manager, const char* name)
    : cn_constr(equations, numObjects, manager, name)
{
}

const char* cn_conWith1Arg::className() const { return "cn_conWith1Arg"; }

// Looked up from slot 2 on every call instead of being cached, so the result follows the object
// list and can be null. Callers have to test it.
cn_arg* cn_conWith1Arg::getArg() const
{
    cn_arg* arg = nullptr;
    getArgObjects(this, nullptr, nullptr, &arg);
    return arg;
}

// Unlike attachAsUser, the two objects are linked to each other and only the argument gets the
// constraint as a user here. The argument must go in as the third object, because getArg looks for
// it in that slot.
void cn_conWith1Arg::attachWithArg(cn_object* a, cn_object* b, cn_arg* argument, CNManager* manager)
{
    setObjects(a, b, argument);
    setCarriedArg(argument);
    linkObjects(a, b);
    addUserTo(argument, this);
    registerWith(manager, this);
}

// ---- cn2_xhs3Pts ---------------------------------------------------------------------------

namespace {

// The side character comes from the tag, and a hint without one shows '0' in its place. A given
// name wins over the built one.
std::string hintName(const char* given, const CSConfigInfo2* tag, const cn2_pt* p0, const cn2_pt* p1,
                     const cn2_pt* p2)
{
    if (given != nullptr && given[0] != '\0')
        return given;
    return cn2_format("%cHS(%s, %s, %s)", tag != nullptr ? tag->sideChar() : '0', nameOrEmpty(p0),
                      nameOrEmpty(p1), nameOrEmpty(p2));
}

}  // namespace

cn2_xhs3Pts::cn2_xhs3Pts(cn2_pt* p0, cn2_pt* p1, cn2_pt* p2, const CSConfigInfo2* tag, CNManager* manager,
                         const char* name)
    : cn_constr(0, 3, manager, hintName(name, tag, p0, p1, p2).c_str()), tag_(tag)
{
    setKind(cnKindCn2Xhs3Pts);
    setCnsCode(cnCodeXhs3Pts);
    setObjects(p0, p1, p2);
    addUserTo(p0, this);
    // The same point may be passed more than once; these comparisons enter the constraint only
    // once in its list of users. With p0 == p2 and another p1, the third call is skipped.
    if (p1 != p0)
        addUserTo(p1, this);
    if (p2 != p0 && p2 != p1)
        addUserTo(p2, this);
    registerWith(manager, this);
}

const char* cn2_xhs3Pts::className() const { return "cn2_xhs3Pts"; }

// A hint removes no freedom: it only tells which of several solutions is meant. So n is 0 whatever
// the role, and equationsUnlessCheck is not used.
int cn2_xhs3Pts::getEquations(int& n, int& type) const
{
    n = 0;
    type = 1;
    return 1;
}

// A hint without a tag says nothing, so it cannot be violated.
double cn2_xhs3Pts::residual(int which) const
{
    const cn2_pt* p0 = pointAt(this, 0);
    const cn2_pt* p1 = pointAt(this, 1);
    const cn2_pt* p2 = pointAt(this, 2);
    if (tag_ == nullptr || p0 == nullptr || p1 == nullptr || p2 == nullptr)
        return 0.0;
    // The test is reduced to exactly 0 or 1 before it is compared with the tag, so the tag's
    // isTrue has to return 0 or 1 too; another nonzero value would match neither side.
    const int left = p0->point(which).isLeftOfRay(p1->point(which), p2->point(which)) ? 1 : 0;
    return left == tag_->isTrue() ? 0.0 : 1.0;
}

// The exact comparison with 0.0 is sound because the residual takes only the values 0 and 1 and is
// not the result of arithmetic.
int cn2_xhs3Pts::holds(int which) const { return residual(which) == 0.0 ? 1 : 0; }
double cn2_xhs3Pts::holdsValue(int which) const { return holds(which) ? 1.0 : 0.0; }

// q.halfSpaceRefPoint(s) lies left of q -> s: with the true tag every reference point lies on the
// side of the counter-clockwise triangle p0, p1, p2, with the false tag on the other.
int cn2_xhs3Pts::getRefPtFor(const cn_object* client, point_obj& out, int which) const
{
    const cn2_pt* pts[3] = {pointAt(this, 0), pointAt(this, 1), pointAt(this, 2)};
    int index = -1;
    // The search stops at the first match, so a point that fills two slots is treated as the one
    // in the lower slot.
    for (int i = 0; i < 3 && index < 0; ++i)
        if (client != nullptr && client == pts[i])
            index = i;
    // A client outside the hint, or any missing point, leaves out unwritten; the return value 0 is
    // the only sign of it to the caller.
    if (index < 0 || pts[0] == nullptr || pts[1] == nullptr || pts[2] == nullptr) {
        std::printf("Unknown client (%p: %s) in cn2_xhs3Pts::getRefPtFor\n", static_cast<const void*>(client),
                    client != nullptr ? client->getName() : "NULL");
        return 0;
    }
    const point_obj p[3] = {pts[0]->point(which), pts[1]->point(which), pts[2]->point(which)};
    const bool isTrue = tag_ != nullptr && tag_->isTrue();
    // For the client p1 the index is 1, so q is p2 and s is p0. The cyclic order keeps the sense
    // of the triangle for each of the three clients; taking the other two in slot order would
    // reverse the side for p1. A null tag is handled like a false one.
    const point_obj& q = p[(index + 1) % 3];   // the two other points in cyclic order
    const point_obj& s = p[(index + 2) % 3];
    out = isTrue ? q.halfSpaceRefPoint(s) : s.halfSpaceRefPoint(q);
    return 1;
}

// Works for arguments whose sign selects the side: 0.5 becomes -0.5. The hint is not evaluated
// again afterwards, so on the flipping path the result is what setValue returns, not a statement
// that the hint now holds. With a null argument it is a plain test.
int cn2_xhs3Pts::flipUnlessHolds(cn_arg* argument, int which)
{
    const int result = holds(which);
    if (result || argument == nullptr)
        return result;
    return argument->setValue(-argument->value(which), which);
}

// ---- cn2_vtov ------------------------------------------------------------------------------

cn2_vtov::cn2_vtov(cn2_pt* a, cn2_pt* b, cn_arg* distance, CNManager* manager, const char* name)
    : cn_conWith1Arg(1, 3, manager, nameFor(name, "%s_to_%s", a, b).c_str())
{
    // Kind and code are set before attachWithArg because that call ends with the registration. The
    // other constraint constructors keep the same order.
    setKind(cnKindCn2Vtov);
    setCnsCode(cnCodeVtov);
    attachWithArg(a, b, distance, manager);
}

const char* cn2_vtov::className() const { return "cn2_vtov"; }

// One step of a walk along a chain of distances: add this length, then pass the visitor to the end
// it did not come from. The walk ends here with 0 when the visitor does not want users, when the
// distance cannot be used, or when the far end is gone.
int cn2_vtov::accept(CNCycleInfo* visitor)
{
    if (!visitor->wantsUsers())
        return 0;
    const cn_arg* distance = getArg();
    if (distance == nullptr || !distance->canChange())   // not known in the current plan
        return 0;
    // The length is added before the walk moves on, so the far point is visited with this distance
    // already in the visitor's account.
    visitor->addLength(distance->getEvalValue());
    cn_object* a = objectAt(0);
    cn_object* far = a == visitor->previous() ? objectAt(1) : a;
    return far != nullptr ? far->accept(visitor) : 0;
}

// The equation type groups constraints: 1 here and for cn2_vslv, cn2_vinc and cn2_ctgc, 2 for
// cn2_dagd, and 6 for the constraints that involve a line.
int cn2_vtov::getEquations(int& n, int& type) const { return equationsUnlessCheck(this, 1, n, type); }

// Signed, since the inequalities need to know the direction of the miss: points (0, 0) and (3, 4)
// with argument 4 give +1, with argument 6 they give -1. Only x and y count. A missing point gives
// 0, which "==" accepts.
double cn2_vtov::residual(int which) const
{
    const cn2_pt* a = pointAt(this, 0);
    const cn2_pt* b = pointAt(this, 1);
    if (a == nullptr || b == nullptr)
        return 0.0;
    const point_obj pa = a->point(which);
    const point_obj pb = b->point(which);
    return std::sqrt((pa.y - pb.y) * (pa.y - pb.y) + (pa.x - pb.x) * (pa.x - pb.x)) - argValue(which);
}

int cn2_vtov::holds(int which) const
{
    return holdsByRelation(residual(which), getRelation(), kCn2DistanceTolerance) ? 1 : 0;
}

// For "==" the value falls linearly from 1 at |r| <= L to 0 at |r| >= U; "!=" reports the same
// ramp negated. g is the graded quantity, f where the ramp starts at 1, e where it reaches 0.
double cn2_vtov::holdsValue(int which) const
{
    // The bounds come from the context when there is one, so the grade can differ between
    // contexts. They are separate from the tolerance that holds uses; the two methods need not
    // switch at the same residual.
    const cnContext* context = getContext();
    const double upper = context != nullptr ? context->ineqRampUpper : kRampUpperWithoutContext;
    const double lower = context != nullptr ? context->ineqRampLower : kRampLowerWithoutContext;
    const double r = residual(which);
    const int kind = getRelation();
    double g = r;
    double e = upper;
    double f = lower;
    switch (kind) {
    case cnRelEqual:
    case cnRelNotEqual:  g = std::fabs(r); break;
    case cnRelLessEq:
    case cnRelGreater:   break;
    case cnRelGreaterEq:
    // The ramp is mirrored to the negative side. With bounds 0.00001 and 0.001 and r = -0.0005, v
    // is 0.00049 / 0.00099, about 0.495: "<" returns that and ">=" returns -0.495.
    case cnRelLess:      e = -lower; f = -upper; break;
    default:             return 0.0;
    }
    double v = 0.0;
    // Testing g <= f first also guards the division: were the two ends equal, no g could pass both
    // this test and g < e, so e - f is not zero where it divides.
    if (g <= f)
        v = 1.0;
    else if (g < e)
        v = (e - g) / (e - f);
    // The negated relations are graded through their opposite, so their scale runs from -1
    // (violated) to 0 (satisfied), while the others run from 0 to 1. For "!=" with r = 0, v is 1
    // and the result is -1. A caller must read the sign together with the relation.
    const bool negated = kind == cnRelGreaterEq || kind == cnRelGreater || kind == cnRelNotEqual;
    return negated ? -v : v;
}

// The argument evaluators and measurements come with the planar steps; until then none is made
// and the plan builder leaves the constraint to other steps.
ev_base* cn2_vtov::makeArgEvaluator(cn_object* target)
{
    // Only the distance argument is computed from the geometry.
    cn_arg* distance = getArg();
    // The null test on target is needed because getArg can be null as well; the two would compare
    // equal and an evaluator would be made for no argument.
    return target != nullptr && target == distance ? new ev2_arg_vtov(distance, this) : nullptr;
}
ev_base* cn2_vtov::makeMeasurement() { return new ms2_vtov(this); }

// Answers only for the distance argument. The walk gets pointers to the caller's bounds and flags,
// starts at the first point with the second as its goal, and passes through accept of the
// distances on the way. The result is 1 only when the walk reports a change.
int cn2_vtov::extraCheck(cn_object* object, double& lower, bool& lowerSet, double& upper, bool& upperSet)
{
    cn_object* distance = objectAt(2);
    if (object == nullptr || object != distance)
        return 0;
    cn_object* a = objectAt(0);
    cn_object* b = objectAt(1);
    CNDstCycleInfo walk(&lower, &lowerSet, &upper, &upperSet, b);
    if (a != nullptr)
        a->accept(&walk);
    return walk.changed() ? 1 : 0;
}

// ---- cn2_vslv ------------------------------------------------------------------------------

cn2_vslv::cn2_vslv(cn2_pt* a, cn2_pt* b, cn_arg* angle, CNManager* manager, const char* name)
    : cn_conWith1Arg(1, 3, manager, nameFor(name, "%s_sl_%s", a, b).c_str())
{
    setKind(cnKindCn2Vslv);
    setCnsCode(cnCodeVslv);
    attachWithArg(a, b, angle, manager);
}

const char* cn2_vslv::className() const { return "cn2_vslv"; }

int cn2_vslv::getEquations(int& n, int& type) const { return equationsUnlessCheck(this, 1, n, type); }

// direction(a -> b) - angle, folded: the argument may have turned past pi.
double cn2_vslv::residual(int which) const
{
    // The order of the points matters, unlike in cn2_vtov: swapping them turns the direction by
    // pi.
    const cn2_pt* a = pointAt(this, 0);
    const cn2_pt* b = pointAt(this, 1);
    if (a == nullptr || b == nullptr)
        return 0.0;
    const point_obj pa = a->point(which);
    const point_obj pb = b->point(which);
    // Points this close have no usable direction, so the residual is 0 and "==" counts as
    // satisfied instead of depending on round-off.
    if (pa.distance(pb) < kCn2DistanceTolerance)
        return 0.0;
    // Without the fold a direction of 3.1 against an argument of -3.1 would miss by 6.2; folded it
    // is about -0.083, the true gap across the cut at pi.
    return normAngle(pa.directionTo(pb) - argValue(which));
}

int cn2_vslv::holds(int which) const
{
    return holdsByRelation(residual(which), getRelation(), kCn2AngleTolerance) ? 1 : 0;
}

double cn2_vslv::holdsValue(int which) const { return holds(which) ? 1.0 : 0.0; }
ev_base* cn2_vslv::makeArgEvaluator(cn_object* target)
{
    cn_arg* angle = getArg();
    return target != nullptr && target == angle ? new ev2_arg_vslv(angle, this) : nullptr;
}
ev_base* cn2_vslv::makeMeasurement() { return new ms2_vslv(this); }

// The argument is the direction from the first point to the second; seen from the other end it is
// turned by half a circle. Choosing the sign of pi by the sign of the angle keeps a value from -pi
// to pi inside that range: 1 gives about -2.14, and -1 gives about 2.14. Any object other than the
// first point gets the turned angle.
double cn2_vslv::angleSeenFrom(const cn_object* point, int which) const
{
    const double a = argValue(which);
    if (point == objectAt(0))
        return a;
    return a < 0.0 ? a + kPi : a - kPi;
}

// ---- cn2_vinl ------------------------------------------------------------------------------

cn2_vinl::cn2_vinl(cn2_pt* point, cn2_line* line, CNManager* manager, const char* name)
    : cn_constr(1, 2, manager, nameFor(name, "%s_in_%s", point, line).c_str())
{
    setKind(cnKindCn2Vinl);
    setCnsCode(cnCodeVinl);
    attachAsUser(this, point, line, manager);
}

const char* cn2_vinl::className() const { return "cn2_vinl"; }

int cn2_vinl::getEquations(int& n, int& type) const { return equationsUnlessCheck(this, 6, n, type); }

// The sign is dropped here because being on the line has no side. Code that needs to know on which
// side the point lies has to call signedResidual.
double cn2_vinl::residual(int which) const { return std::fabs(signedResidual(which)); }

double cn2_vinl::signedResidual(int which) const
{
    const cn2_pt* p = pointAt(this, 0);
    const cn2_line* l = lineAt(this, 1);
    if (p == nullptr || l == nullptr)
        return 0.0;
    return l->line(which).signedDistance(p->point(which));
}

// Only "==" can hold; with another relation the answer is 0 however far the point is from the
// line.
int cn2_vinl::holds(int which) const { return holdsAsEquation(residual(which), getRelation()) ? 1 : 0; }
double cn2_vinl::holdsValue(int which) const { return holds(which) ? 1.0 : 0.0; }
ev_base* cn2_vinl::makeMeasurement() { return new ms2_vinl(this); }

// ---- cn2_vinc ------------------------------------------------------------------------------

cn2_vinc::cn2_vinc(cn2_pt* point, cn2_crcl* circle, CNManager* manager, const char* name)
    : cn_constr(1, 2, manager, nameFor(name, "%s_in_%s", point, circle).c_str())
{
    setKind(cnKindCn2Vinc);
    setCnsCode(cnCodeVinc);
    attachAsUser(this, point, circle, manager);
}

const char* cn2_vinc::className() const { return "cn2_vinc"; }

int cn2_vinc::getEquations(int& n, int& type) const { return equationsUnlessCheck(this, 1, n, type); }

// Keeps its sign, unlike the point-on-line residual: radius 5 with the point 3 from the centre
// gives -2 (inside), at distance 6 it gives +1 (outside).
double cn2_vinc::residual(int which) const
{
    const cn2_pt* p = pointAt(this, 0);
    const cn2_crcl* c = circleAt(this, 1);
    if (p == nullptr || c == nullptr)
        return 0.0;
    const circle_obj circle = c->circle(which);
    return circle.centre.distance(p->point(which)) - circle.radius;
}

int cn2_vinc::holds(int which) const { return holdsAsEquation(residual(which), getRelation()) ? 1 : 0; }
double cn2_vinc::holdsValue(int which) const { return holds(which) ? 1.0 : 0.0; }
ev_base* cn2_vinc::makeMeasurement() { return new ms2_vinc(this); }

// ---- cn2_dagd ------------------------------------------------------------------------------

cn2_dagd::cn2_dagd(cn2_dir* a, cn2_dir* b, cn_arg* angle, CNManager* manager, const char* name)
    : cn_conWith1Arg(1, 3, manager, nameFor(name, "%s_ag_%s", a, b).c_str())
{
    setKind(cnKindCn2Dagd);
    setCnsCode(cnCodeDagd);
    attachWithArg(a, b, angle, manager);
}

const char* cn2_dagd::className() const { return "cn2_dagd"; }

int cn2_dagd::getEquations(int& n, int& type) const { return equationsUnlessCheck(this, 2, n, type); }

// angle(a -> b) - angle argument, folded into (-pi, pi].
double cn2_dagd::residual(int which) const
{
    const cn2_dir* a = dirAt(this, 0);
    const cn2_dir* b = dirAt(this, 1);
    if (a == nullptr || b == nullptr)
        return 0.0;
    // The angle runs from the first direction to the second, so their order matters. The
    // difference is folded after the subtraction: -3.0 between the directions against an argument
    // of 3.0 gives -6.0, which becomes about 0.283.
    return normAngle(a->vector(which).angleTo(b->vector(which)) - argValue(which));
}

int cn2_dagd::holds(int which) const
{
    return holdsByRelation(residual(which), getRelation(), kCn2AngleTolerance) ? 1 : 0;
}

double cn2_dagd::holdsValue(int which) const { return holds(which) ? 1.0 : 0.0; }
ev_base* cn2_dagd::makeArgEvaluator(cn_object* target)
{
    cn_arg* angle = getArg();
    return target != nullptr && target == angle ? new ev2_arg_dagd(angle, this) : nullptr;
}
ev_base* cn2_dagd::makeMeasurement() { return new ms2_dagd(this); }

// ---- cn2_ltgc, cn2_ctgc --------------------------------------------------------------------

cn2_tangency::cn2_tangency(int flag, CNManager* manager, const char* name)
    : cn_constr(1, 2, manager, name), flag_(flag)
{
}

cn2_ltgc::cn2_ltgc(cn2_line* line, cn2_crcl* circle, int sideFlag, CNManager* manager, const char* name)
    : cn2_tangency(sideFlag, manager, nameFor(name, "%s_tg_%s", line, circle).c_str())
{
    setKind(cnKindCn2Ltgc);
    setCnsCode(cnCodeLtgc);
    // Both objects take the constraint as a user and are not linked, whereas cn2_ctgc links its
    // two circles.
    attachAsUser(this, line, circle, manager);
}

const char* cn2_ltgc::className() const { return "cn2_ltgc"; }

int cn2_ltgc::getEquations(int& n, int& type) const { return equationsUnlessCheck(this, 6, n, type); }

// Signed distance of the centre (positive left of the line) less r on the chosen side.
double cn2_ltgc::residual(int which) const
{
    const cn2_line* l = lineAt(this, 0);
    const cn2_crcl* c = circleAt(this, 1);
    if (l == nullptr || c == nullptr)
        return 0.0;
    const circle_obj circle = c->circle(which);
    // The flag chooses the target value, so the tangent on the wrong side does not pass. For
    // radius 5 and the centre 5 to the left, the residual is 0 with the flag set and 10 with it
    // clear.
    return l->line(which).signedDistance(circle.centre) - (getTangencyFlag() ? circle.radius : -circle.radius);
}

int cn2_ltgc::holds(int which) const { return holdsAsEquation(residual(which), getRelation()) ? 1 : 0; }
double cn2_ltgc::holdsValue(int which) const { return holds(which) ? 1.0 : 0.0; }
ev_base* cn2_ltgc::makeMeasurement() { return new ms2_ltgc(this); }

cn2_ctgc::cn2_ctgc(cn2_crcl* c1, cn2_crcl* c2, int outerFlag, CNManager* manager, const char* name)
    : cn2_tangency(outerFlag, manager, nameFor(name, "%s_tg_%s", c1, c2).c_str())
{
    setKind(cnKindCn2Ctgc);
    setCnsCode(cnCodeCtgc);
    setObjects(c1, c2);
    // Two objects of the same kind are linked to each other, as in attachWithArg, but there is no
    // argument to register a user with.
    linkObjects(c1, c2);
    registerWith(manager, this);
}

const char* cn2_ctgc::className() const { return "cn2_ctgc"; }

int cn2_ctgc::getEquations(int& n, int& type) const { return equationsUnlessCheck(this, 1, n, type); }

// Centre distance less r1 + r2 (touching from outside) or |r1 - r2| (from inside).
double cn2_ctgc::residual(int which) const
{
    const cn2_crcl* a = circleAt(this, 0);
    const cn2_crcl* b = circleAt(this, 1);
    if (a == nullptr || b == nullptr)
        return 0.0;
    const circle_obj c1 = a->circle(which);
    const circle_obj c2 = b->circle(which);
    // Radii 5 and 2 touch at centre distance 7 from outside and 3 from inside; the absolute value
    // makes the order of the circles irrelevant. Equal radii touching from inside have the target
    // 0, which means coincident centres.
    const double touching = getTangencyFlag() ? c1.radius + c2.radius : std::fabs(c1.radius - c2.radius);
    return c1.centre.distance(c2.centre) - touching;
}

int cn2_ctgc::holds(int which) const { return holdsAsEquation(residual(which), getRelation()) ? 1 : 0; }
double cn2_ctgc::holdsValue(int which) const { return holds(which) ? 1.0 : 0.0; }
ev_base* cn2_ctgc::makeMeasurement() { return new ms2_ctgc(this); }

// ---- cn2_lpdl ------------------------------------------------------------------------------

cn2_lpdl::cn2_lpdl(cn2_line* a, cn2_line* b, cn_arg* distance, CNManager* manager, const char* name)
    : cn2_lpdl(a, b, distance, 0, manager, name)
{
}

// Builds two constraints' worth of condition: the distance is the visible argument, and
// parallelism is delegated to an internal cn2_dagd between the lines' directions. turn() may be
// called in the body because opposite_ is already set in the initialiser list, reduced to 0 or 1.
cn2_lpdl::cn2_lpdl(cn2_line* a, cn2_line* b, cn_arg* distance, int opposite, CNManager* manager,
                   const char* name)
    : cn_conWith1Arg(1, 3, manager, nameFor(name, "%s_pd_%s", a, b).c_str()),
      opposite_(opposite != 0 ? 1 : 0)
{
    // The internals first: a frozen angle of 0 (pi when opposite) between the two directions.
    parallel_ = new cn_arg(turn(), manager, "parallel");
    // Subtracting the argument's own counters brings both to zero, so the solver has no freedom
    // left in the angle. The manager is told right after, since the argument was created with
    // other counts.
    parallel_->addDof(-parallel_->dofCount(), -parallel_->fixedDofCount());
    if (manager != nullptr)
        manager->notifyChangeOfDOF(parallel_);
    angle_ = new cn2_dagd(a != nullptr ? a->direction() : nullptr, b != nullptr ? b->direction() : nullptr,
                          parallel_, manager, "");
    // The two links go both ways: the angle is part 0 of this constraint, and this constraint is
    // entered as a whole of the angle. The angle has registered itself in its own constructor, so
    // the manager meets it before this one.
    setPart(angle_, 0);
    angle_->appendWhole(this);

    setKind(cnKindCn2Lpdl);
    setCnsCode(cnCodeLpdl);
    attachWithArg(a, b, distance, manager);
}

// The angle constraint goes before its argument: killing the argument first would kill the
// constraint through it and leave a dangling pointer here.
int cn2_lpdl::killYourSelf(int sameObj)
{
    // A second call while the kill is under way returns at once, unless it is forced.
    if (!startKill() && sameObj != kForcedKill)
        return 0;
    cn2_dagd* angle = angle_;
    cn_arg* parallel = parallel_;
    // The members are cleared before anything is killed, so code that comes back here during the
    // kills finds null instead of an object that is going away. The local copies carry the
    // pointers on.
    angle_ = nullptr;
    parallel_ = nullptr;
    if (angle != nullptr)
        angle->killYourSelf(0);
    if (parallel != nullptr)
        parallel->killYourSelf(0);
    // startKill has already been called for this object, so the base is entered with kForcedKill,
    // the value that passes such a test even when the kill has begun.
    return cn_constr::killYourSelf(kForcedKill);
}

const char* cn2_lpdl::className() const { return "cn2_lpdl"; }

// Does not use equationsUnlessCheck because n is the difference of the two counters here, not the
// fixed count alone.
int cn2_lpdl::getEquations(int& n, int& type) const
{
    n = hasRole(cnRoleCheck) ? 0 : fixedDofCount() - dofCount();
    type = 6;
    return 1;
}

// |s - d| + |angle(a -> b) - turn|, s the signed distance of b's base point from line a; the
// angle folded, so lines along -x with angles +pi and -pi count as parallel.
double cn2_lpdl::residual(int which) const
{
    line_obj la, lb;
    if (!linesAt(this, which, la, lb))
        return 0.0;
    return std::fabs(la.signedDistance(lb.base) - argValue(which)) +
           std::fabs(normAngle(la.angleTo(lb) - turn()));
}

int cn2_lpdl::holds(int which) const
{
    line_obj la, lb;
    // A missing line fails the check here, although residual answers 0 for it.
    if (!linesAt(this, which, la, lb))
        return 0;
    // Parallelism is required as an equality whatever the relation is; the relation applies only
    // to the distance below. That distance is signed, so with "<=" and argument 8 a line at -10,
    // on the other side, also holds.
    if (std::fabs(normAngle(la.angleTo(lb) - turn())) > kCn2AngleTolerance)
        return 0;
    return holdsByRelation(la.signedDistance(lb.base) - argValue(which), getRelation(), kCn2DistanceTolerance)
               ? 1
               : 0;
}

double cn2_lpdl::holdsValue(int which) const { return holds(which) ? 1.0 : 0.0; }
ev_base* cn2_lpdl::makeArgEvaluator(cn_object* target)
{
    // Only the distance can be computed from the geometry; the internal angle argument is frozen
    // and gets no evaluator here.
    cn_arg* distance = getArg();
    return target != nullptr && target == distance ? new ev2_arg_lpdl(distance, this) : nullptr;
}

// None while the internal angle is unsolved: the distance of lines not yet parallel means nothing.
ev_base* cn2_lpdl::makeMeasurement()
{
    // The null test covers the time after killYourSelf has given the angle up.
    if (angle_ == nullptr || angle_->evDofCount() != 0)
        return nullptr;
    return new ms2_lpdl(this);
}

// Null once killYourSelf has run. The angle stays under this constraint's control, which kills it
// with itself.
cn2_dagd* cn2_lpdl::getAngleCns() const { return angle_; }
// The one source of the wanted angle: the constructor freezes it into the argument, and residual
// and holds measure against it, so all three agree on what opposite means.
double cn2_lpdl::turn() const { return opposite_ ? kPi : 0.0; }
