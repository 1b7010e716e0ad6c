// planar/netDescr.cpp
#include "planar/netDescr.h"

#include "network/transfer/CSTO2_circle.h"
#include "network/transfer/CSTO2_line.h"
#include "network/transfer/CSTO2_point.h"
#include "network/transfer/CSTO_param.h"
#include "network/transfer/CSTO_simple.h"
#include "network/graph/cn_arg.h"
#include "network/graph/cn_constr.h"
#include "network/graph/printableName.h"
#include "planar/CSConfigInfo.h"
#include "planar/normAngle.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// A description without a relation is an equation: relation kind 0.
bool residualHolds(double residual, int relation)
{
    return relationHolds(residual, relation < 0 ? cnRelEqual : relation);
}

// Collects the operands for the usedObjects lists, leaving out absent ones but keeping order and
// duplicates: y, null, x, null becomes y, x. Because nulls are dropped, a position in the result
// does not tell which operand it was.
std::vector<const CSTransfObj*> present(std::initializer_list<const CSTransfObj*> objects)
{
    std::vector<const CSTransfObj*> result;
    result.reserve(objects.size());
    for (const CSTransfObj* object : objects)
        if (object != nullptr)
            result.push_back(object);
    return result;
}

void centreOf(const CSTO2_circle& circle, CSTO2_simplePoint& centre)
{
    circle.getCenter(centre);
}

}  // namespace

const char* descrRelationName(int relation)
{
    if (relation == -1)
        return "=";
    if (relation < cnRelEqual || relation > cnRelNotEqual)
        return "??";
    return relationKindText(relation);
}

// True when the distance makes its two points one: the value must equal 0.0 exactly, with no
// tolerance, and the status must be nonzero. A distance of 1e-12 does not merge, nor does a zero
// whose status is 0. A null distance gives false.
bool vtovMergesPoints(const CSTO_param* distance)
{
    return distance != nullptr && distance->getValue() == 0.0 && distance->getStatus() != 0;
}

// Both 0 and pi count because lines at either angle are parallel, running the same way or opposite
// ways. The angle is not folded here before it is tested, and a null angle gives false.
bool laglMergesLines(const CSTO_param* angle)
{
    return angle != nullptr && (angle->isFrozenAt(0.0) || angle->isFrozenAt(kPi));
}

// Returns the number of the rule that matched, 1 to 5, and puts the two parameters that must be
// equal into a and b; 0 means no merge. The first match wins, so the order of the tests fixes
// which pair is reported: with m and x both frozen at 1 and n at 0, rule 1 gives y and x, although
// rule 2 would fit as well.
int lnEqMergeRule(CSTO_param* y, CSTO_param* m, CSTO_param* x, CSTO_param* n, int relation,
                  bool simplify, CSTO_param*& a, CSTO_param*& b)
{
    // Cleared before the first return, so a caller that gets 0 finds null in both outputs and not
    // values left from an earlier call.
    a = nullptr;
    b = nullptr;
    // The relation must be exactly -1. An explicit relation kind, even cnRelEqual, is not merged,
    // and neither is an equation with a missing operand, since the tests below dereference m, x, n
    // and y.
    if (relation != -1 || !simplify || y == nullptr || m == nullptr || x == nullptr || n == nullptr)
        return 0;
    // y = m·x + n: with the frozen operands below, the equation states one parameter equals another.
    if (m->isFrozenAt(1.0) && n->isFrozenAt(0.0)) {
        // y = 1·x + 0, so y equals x.
        a = y, b = x;
        return 1;
    }
    if (x->isFrozenAt(1.0) && n->isFrozenAt(0.0)) {
        // y = m·1 + 0, so y equals m.
        a = y, b = m;
        return 2;
    }
    // One frozen zero factor is enough: the product vanishes whatever the other factor does later,
    // which leaves y = n.
    if (m->isFrozenAt(0.0) || x->isFrozenAt(0.0)) {
        a = y, b = n;
        return 3;
    }
    if (x->isFrozenAt(-1.0) && y->isFrozenAt(0.0)) {
        // 0 = m·(-1) + n, so m equals n. Here y is the frozen zero and is not part of the pair.
        a = m, b = n;
        return 4;
    }
    if (m->isFrozenAt(-1.0) && y->isFrozenAt(0.0)) {
        // 0 = (-1)·x + n, so x equals n; the mirror of rule 4 with the factors exchanged.
        a = x, b = n;
        return 5;
    }
    return 0;
}

// ---- netDescr --------------------------------------------------------------------------------

netDescr::netDescr(netDescrBoss* owner) : owner_(owner) {}

void netDescr::print() const
{
    printTo(stderr);
}

// The owner is told only on a real change from 1 to 0, so repeated calls stay silent. The flag is
// written before notify, which lets the owner read the new state through isActive; notifying first
// would show it the old one.
void netDescr::deactivate()
{
    const int was = active_;
    active_ = 0;
    if (was == 1 && owner_ != nullptr)
        owner_->notify(this);
}

// The counterpart of deactivate: the owner hears of a change from 0 to 1, again after the flag is
// set. Without an owner the flag still changes and nobody is told.
void netDescr::activate()
{
    const int was = active_;
    active_ = 1;
    if (was == 0 && owner_ != nullptr)
        owner_->notify(this);
}

int netDescr::isActive() const
{
    return active_;
}

// The base description names no objects. Derived descriptions override this, and uses() relies on
// the override, so an operand left out of the list there is not found by uses().
std::vector<const CSTransfObj*> netDescr::usedObjects() const
{
    return {};
}

// Compares addresses, not names or values. The list is built anew for each call, so the answer
// follows the operands held at that moment, at the price of an allocation per query.
bool netDescr::uses(const CSTransfObj* object) const
{
    if (object == nullptr)
        return false;
    const std::vector<const CSTransfObj*> objects = usedObjects();
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// ---- NDisSubFeatOf ---------------------------------------------------------------------------

NDisSubFeatOf::NDisSubFeatOf(CSTransfObj* sub, CSTransfObj* feature, netDescrBoss* owner,
                             netDescrBuilder* solver)
    : netDescr(owner), sub_(sub), feature_(feature), solver_(solver)
{
}

void NDisSubFeatOf::printTo(FILE* file) const
{
    std::fprintf(file, "isSubFeatOf(%s, %s)\n", printableName(sub_), printableName(feature_));
}

// Like the other build methods that go through solver_, this hands the stored operands on and
// returns the solver's own result. The pointer is not tested, so a solver must have been given
// before build is called; printing and holds do without it.
int NDisSubFeatOf::build()
{
    return solver_->linkSubFeature(sub_, feature_);
}

std::vector<const CSTransfObj*> NDisSubFeatOf::usedObjects() const
{
    return present({sub_, feature_});
}

// A sub-feature link has no numeric residual to measure, so it counts as satisfied exactly while
// it is active.
bool NDisSubFeatOf::holds() const
{
    return isActive() != 0;
}

// ---- NDlnEq ----------------------------------------------------------------------------------

NDlnEq::NDlnEq(CSTO_param* y, CSTO_param* m, CSTO_param* x, CSTO_param* n, int relation,
               netDescrBoss* owner, netDescrBuilder* solver)
    : netDescr(owner), y_(y), m_(m), x_(x), n_(n), relation_(relation), solver_(solver)
{
}

// The relation is printed second, between the left side and the operands of the right side, so a
// plain equation reads lnEq(y, =, m, x, n).
void NDlnEq::printTo(FILE* file) const
{
    std::fprintf(file, "lnEq(%s, %s, %s, %s, %s)\n", printableName(y_), descrRelationName(relation_),
                 printableName(m_), printableName(x_), printableName(n_));
}

int NDlnEq::build()
{
    return solver_->lnEq(y_, m_, x_, n_, relation_);
}

std::vector<const CSTransfObj*> NDlnEq::usedObjects() const
{
    return present({y_, m_, x_, n_});
}

// The residual is left side minus right side: y = 7, m = 2, x = 3, n = 1 gives 7 - (6 + 1) = 0.
// The sign matters for an inequality, so the sides must not be exchanged. All four parameters must
// be present here, although usedObjects tolerates missing ones.
bool NDlnEq::holds() const
{
    const double r = y_->getValue() - (m_->getValue() * x_->getValue() + n_->getValue());
    return residualHolds(r, relation_);
}

// ---- NDfunction1: NDsin, NDcos, NDabs --------------------------------------------------------

NDfunction1::NDfunction1(const char* name, Function function, BuildCall buildCall, CSTO_param* y,
                         CSTO_param* x, int relation, netDescrBoss* owner, netDescrBuilder* solver)
    : netDescr(owner), name_(name), function_(function), buildCall_(buildCall), y_(y), x_(x),
      relation_(relation), solver_(solver)
{
}

void NDfunction1::printTo(FILE* file) const
{
    std::fprintf(file, "%s(%s, %s, %s)\n", name_, printableName(y_), descrRelationName(relation_),
                 printableName(x_));
}

// The solver method is chosen by the stored member pointer, which lets one build serve sine,
// cosine and absolute value.
int NDfunction1::build()
{
    return (solver_->*buildCall_)(y_, x_, relation_);
}

std::vector<const CSTransfObj*> NDfunction1::usedObjects() const
{
    return present({y_, x_});
}

// Uses the numeric function, not the solver call, so it can be evaluated before or without build.
// For the absolute value, y = 2 and x = -2 give 2 - 2 = 0.
bool NDfunction1::holds() const
{
    return residualHolds(y_->getValue() - function_(x_->getValue()), relation_);
}

// The standard functions may not have their address taken; the lambdas wrap them.
NDsin::NDsin(CSTO_param* y, CSTO_param* x, int relation, netDescrBoss* owner,
             netDescrBuilder* solver)
    : NDfunction1("sin", [](double v) { return std::sin(v); }, &netDescrBuilder::sin, y, x,
                  relation, owner, solver)
{
}

// The printed name, the numeric function and the solver call must all mean the same function. If
// they differed, build would state one equation while holds tested another.
NDcos::NDcos(CSTO_param* y, CSTO_param* x, int relation, netDescrBoss* owner,
             netDescrBuilder* solver)
    : NDfunction1("cos", [](double v) { return std::cos(v); }, &netDescrBuilder::cos, y, x,
                  relation, owner, solver)
{
}

NDabs::NDabs(CSTO_param* y, CSTO_param* x, int relation, netDescrBoss* owner,
             netDescrBuilder* solver)
    : NDfunction1("abs", [](double v) { return std::fabs(v); }, &netDescrBuilder::abs, y, x,
                  relation, owner, solver)
{
}

// ---- NDatan2 ---------------------------------------------------------------------------------

NDatan2::NDatan2(CSTO_param* y, CSTO_param* a, CSTO_param* b, int relation, netDescrBoss* owner,
                 netDescrBuilder* solver)
    : netDescr(owner), y_(y), a_(a), b_(b), relation_(relation), solver_(solver)
{
}

void NDatan2::printTo(FILE* file) const
{
    std::fprintf(file, "atan2(%s, %s, %s, %s)\n", printableName(y_), descrRelationName(relation_),
                 printableName(a_), printableName(b_));
}

int NDatan2::build()
{
    return solver_->atan2(y_, a_, b_, relation_);
}

std::vector<const CSTransfObj*> NDatan2::usedObjects() const
{
    return present({y_, a_, b_});
}

// The operand order is that of std::atan2, ordinate first: a = 1 and b = 0 give pi/2, whereas
// exchanging them would give 0.
bool NDatan2::holds() const
{
    return residualHolds(y_->getValue() - std::atan2(a_->getValue(), b_->getValue()), relation_);
}

// ---- NDaeqa ----------------------------------------------------------------------------------

NDaeqa::NDaeqa(CSTO_param* a, CSTO_param* b, netDescrBoss* owner, netDescrBuilder* solver)
    : netDescr(owner), a_(a), b_(b), solver_(solver)
{
}

void NDaeqa::printTo(FILE* file) const
{
    std::fprintf(file, "aeqa(%s, %s)\n", printableName(a_), printableName(b_));
}

int NDaeqa::build()
{
    return solver_->aeqa(a_, b_);
}

std::vector<const CSTransfObj*> NDaeqa::usedObjects() const
{
    return present({a_, b_});
}

// This description stores no relation; the -1 passed here makes residualHolds test it as an
// equation, as the geometric descriptions below do too.
bool NDaeqa::holds() const
{
    return residualHolds(a_->getValue() - b_->getValue(), -1);
}

// ---- ND2veqv ---------------------------------------------------------------------------------

ND2veqv::ND2veqv(CSTO2_point* p, CSTO2_point* q, netDescrBoss* owner, netDescrBuilder* solver)
    : netDescr(owner), p_(p), q_(q), solver_(solver)
{
}

void ND2veqv::printTo(FILE* file) const
{
    std::fprintf(file, "veqv(%s, %s)\n", printableName(p_), printableName(q_));
}

int ND2veqv::build()
{
    return solver_->veqv(p_, q_);
}

std::vector<const CSTransfObj*> ND2veqv::usedObjects() const
{
    return present({p_, q_});
}

// A single distance covers both coordinates, since it is zero only where the points coincide.
bool ND2veqv::holds() const
{
    return residualHolds(p_->distanceTo(*q_), -1);
}

// ---- ND2vtov ---------------------------------------------------------------------------------

ND2vtov::ND2vtov(CSTO2_point* p, CSTO2_point* q, CSTO_param* distance, int relation,
                 netDescrBoss* owner, netDescrBuilder* solver)
    : netDescr(owner), p_(p), q_(q), distance_(distance), relation_(relation), solver_(solver)
{
}

void ND2vtov::printTo(FILE* file) const
{
    std::fprintf(file, "vtov(%s, %s, %s, %s)\n", printableName(p_), printableName(q_),
                 descrRelationName(relation_), printableName(distance_));
}

int ND2vtov::build()
{
    return solver_->vtov(p_, q_, distance_, relation_);
}

std::vector<const CSTransfObj*> ND2vtov::usedObjects() const
{
    return present({p_, q_, distance_});
}

// Actual distance minus required distance, so a positive residual means the points are too far
// apart and an inequality reads the right way round. Points (0, 0) and (3, 4) with a required
// distance of 5 give 0.
bool ND2vtov::holds() const
{
    return residualHolds(p_->distanceTo(*q_) - distance_->getValue(), relation_);
}

// ---- ND2vslv ---------------------------------------------------------------------------------

ND2vslv::ND2vslv(CSTO2_point* p, CSTO2_point* q, CSTO_param* angle, netDescrBoss* owner,
                 netDescrBuilder* solver)
    : netDescr(owner), p_(p), q_(q), angle_(angle), solver_(solver)
{
}

void ND2vslv::printTo(FILE* file) const
{
    std::fprintf(file, "vslv(%s, %s, %s)\n",
                 printableName(p_), printableName(q_), printableName(angle_));
}

int ND2vslv::build()
{
    return solver_->vslv(p_, q_, angle_);
}

std::vector<const CSTransfObj*> ND2vslv::usedObjects() const
{
    return present({p_, q_, angle_});
}

// The angle parameter may be unwrapped past pi, so the difference is folded before comparing.
bool ND2vslv::holds() const
{
    // With a measured angle of -pi/2 and a parameter of 3·pi/2 the raw difference is -2·pi, which
    // folds to 0; unfolded, the same direction would be refused.
    return residualHolds(normAngle(p_->angleTo(*q_) - angle_->getValue()), -1);
}

// ---- ND2vinl, ND2vinc ------------------------------------------------------------------------

ND2vinl::ND2vinl(CSTO2_point* point, CSTO2_line* line, netDescrBoss* owner,
                 netDescrBuilder* solver)
    : netDescr(owner), point_(point), line_(line), solver_(solver)
{
}

void ND2vinl::printTo(FILE* file) const
{
    std::fprintf(file, "vinl(%s, %s)\n", printableName(point_), printableName(line_));
}

int ND2vinl::build()
{
    return solver_->vinl(point_, line_);
}

std::vector<const CSTransfObj*> ND2vinl::usedObjects() const
{
    return present({point_, line_});
}

// The sign of the distance tells the side of the line, which has no say here because the test is
// for equality with zero.
bool ND2vinl::holds() const
{
    return residualHolds(line_->signedDistanceOf(*point_), -1);
}

ND2vinc::ND2vinc(CSTO2_point* point, CSTO2_circle* circle, netDescrBoss* owner,
                 netDescrBuilder* solver)
    : netDescr(owner), point_(point), circle_(circle), solver_(solver)
{
}

void ND2vinc::printTo(FILE* file) const
{
    std::fprintf(file, "vinc(%s, %s)\n", printableName(point_), printableName(circle_));
}

int ND2vinc::build()
{
    return solver_->vinc(point_, circle_);
}

std::vector<const CSTransfObj*> ND2vinc::usedObjects() const
{
    return present({point_, circle_});
}

bool ND2vinc::holds() const
{
    return residualHolds(circle_->distanceFromCircle(*point_), -1);
}

// ---- ND2lagl, ND2ltol, ND2leql ---------------------------------------------------------------

ND2lagl::ND2lagl(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* angle, netDescrBoss* owner,
                 netDescrBuilder* solver)
    : netDescr(owner), l1_(l1), l2_(l2), angle_(angle), solver_(solver)
{
}

void ND2lagl::printTo(FILE* file) const
{
    std::fprintf(file, "lagl(%s, %s, %s)\n",
                 printableName(l1_), printableName(l2_), printableName(angle_));
}

int ND2lagl::build()
{
    return solver_->lagl(l1_, l2_, angle_);
}

std::vector<const CSTransfObj*> ND2lagl::usedObjects() const
{
    return present({l1_, l2_, angle_});
}

// a2 − a1 − angle, folded: an angle parameter of 270 degrees means −90.
bool ND2lagl::holds() const
{
    return residualHolds(normAngle(l1_->angleDiff(*l2_, 0) - angle_->getValue()), -1);
}

ND2ltol::ND2ltol(int sense, CSTO2_line* l1, CSTO2_line* l2, CSTO_param* distance,
                 netDescrBoss* owner, netDescrBuilder* solver)
    : netDescr(owner), sense_(sense), l1_(l1), l2_(l2), distance_(distance), solver_(solver)
{
}

// The sense is not printed, so two descriptions that differ only in it give the same text.
void ND2ltol::printTo(FILE* file) const
{
    std::fprintf(file, "ltol(%s, %s, %s)\n",
                 printableName(l1_), printableName(l2_), printableName(distance_));
}

// The solver receives the whole sense value, while holds uses just its remainder by 2.
int ND2ltol::build()
{
    return solver_->ltol(l1_, l2_, distance_, sense_);
}

std::vector<const CSTransfObj*> ND2ltol::usedObjects() const
{
    return present({l1_, l2_, distance_});
}

// |direction mismatch| + |offset of l2's foot point from l1 − distance|. The direction is
// compared in the stored sense, so lines asked to run opposite ways hold when they do.
bool ND2ltol::holds() const
{
    CSTO2_simplePoint foot;
    double x = 0.0;
    double y = 0.0;
    l2_->getFootPoint(x, y);
    foot.setXY(x, y, CSTO_writePlain);
    // Absolute values keep the two errors from cancelling: a mismatch of 0.1 and an offset of -0.1
    // would otherwise add up to 0. The distance itself is signed, so with l1 along +x and the foot
    // of l2 at (0, 3) a parameter of 3 fits and -3 does not.
    const double r = std::fabs(l1_->angleDiff(*l2_, sense_ % 2)) +
                     std::fabs(l1_->signedDistanceOf(foot) - distance_->getValue());
    return residualHolds(r, -1);
}

ND2leql::ND2leql(CSTO2_line* l1, CSTO2_line* l2, int sense, netDescrBoss* owner,
                 netDescrBuilder* solver)
    : netDescr(owner), l1_(l1), l2_(l2), sense_(sense), solver_(solver)
{
}

void ND2leql::printTo(FILE* file) const
{
    std::fprintf(file, "leql(%s, %s)\n", printableName(l1_), printableName(l2_));
}

int ND2leql::build()
{
    return solver_->leql(l1_, l2_, sense_);
}

std::vector<const CSTransfObj*> ND2leql::usedObjects() const
{
    return present({l1_, l2_});
}

bool ND2leql::holds() const
{
    // Only the parity of the sense counts for the comparison: 0 and 2 act alike, as do 1 and 3.
    return residualHolds(l1_->deviation(*l2_, sense_ % 2), -1);
}

// ---- ND2ltgc, ND2ctgc ------------------------------------------------------------------------

ND2ltgc::ND2ltgc(CSTO2_line* line, CSTO2_circle* circle, int side, netDescrBoss* owner,
                 netDescrBuilder* solver)
    : netDescr(owner), line_(line), circle_(circle), side_(side), solver_(solver)
{
}

// Any nonzero side prints as the centre being on the left, the same reading that gives the factor
// +1 in holds.
void ND2ltgc::printTo(FILE* file) const
{
    std::fprintf(file, "ltgc(%s, %s, %s)\n", printableName(line_), printableName(circle_),
                 side_ != 0 ? "cIsLft" : "cIsRgt");
}

int ND2ltgc::build()
{
    return solver_->ltgc(line_, circle_, side_);
}

std::vector<const CSTransfObj*> ND2ltgc::usedObjects() const
{
    return present({line_, circle_});
}

// Tangent with the circle on the left: the centre lies r left of the line (signed distance +r).
bool ND2ltgc::holds() const
{
    CSTO2_simplePoint centre;
    centreOf(*circle_, centre);
    const double s = side_ != 0 ? 1.0 : -1.0;
    // For a line along +x, radius 2 and centre (5, -2), side 0 gives -2 - (-1·2) = 0 and holds;
    // side 1 gives -2 - 2 = -4 and does not.
    return residualHolds(line_->signedDistanceOf(centre) - s * circle_->getRadius(), -1);
}

ND2ctgc::ND2ctgc(CSTO2_circle* c1, CSTO2_circle* c2, int side, netDescrBoss* owner,
                 netDescrBuilder* solver)
    : netDescr(owner), c1_(c1), c2_(c2), side_(side), solver_(solver)
{
}

void ND2ctgc::printTo(FILE* file) const
{
    std::fprintf(file, "ctgc(%s, %s, %s)\n", printableName(c1_), printableName(c2_),
                 side_ != 0 ? "outside" : "inside");
}

int ND2ctgc::build()
{
    return solver_->ctgc(c1_, c2_, side_);
}

std::vector<const CSTransfObj*> ND2ctgc::usedObjects() const
{
    return present({c1_, c2_});
}

// Touching from outside the centres are r1 + r2 apart, from inside |r2 − r1|.
bool ND2ctgc::holds() const
{
    CSTO2_simplePoint centre1;
    CSTO2_simplePoint centre2;
    centreOf(*c1_, centre1);
    centreOf(*c2_, centre2);
    const double s = side_ != 0 ? 1.0 : -1.0;
    // Radii 2 and 5 call for centres 7 apart outside and 3 apart inside. The absolute value makes
    // the inside case independent of which circle is larger: radii 5 and 2 give |2 - 5| = 3 as
    // well.
    const double r = centre1.distanceTo(centre2) - std::fabs(c2_->getRadius() + s * c1_->getRadius());
    return residualHolds(r, -1);
}

// ---- NDxhsPts2 -------------------------------------------------------------------------------

NDxhsPts2* NDxhsPts2::create(const CSConfigInfo2* tag, const std::vector<CSTO2_point*>& points,
                             netDescrBoss* owner, netDescrBuilder* solver)
{
    // Refuses a missing tag or a count other than three by returning null, so callers must test
    // the result. The points themselves are not checked here; holds answers false when one of them
    // is null.
    if (tag == nullptr || points.size() != 3)
        return nullptr;
    return new NDxhsPts2(tag, points, owner, solver);
}

NDxhsPts2::NDxhsPts2(const CSConfigInfo2* tag, const std::vector<CSTO2_point*>& points,
                     netDescrBoss* owner, netDescrBuilder* solver)
    : netDescr(owner), tag_(tag), points_(points), solver_(solver)
{
}

void NDxhsPts2::printTo(FILE* file) const
{
    std::fprintf(file, "hintXHSpts2(");
    // A space follows every name, the last one included, so three points print as hintXHSpts2(A B
    // C ).
    for (const CSTO2_point* point : points_)
        std::fprintf(file, "%s ", printableName(point));
    std::fprintf(file, ")\n");
}

int NDxhsPts2::build()
{
    return solver_->xhsPts2(tag_, points_);
}

// Filters by hand because present takes a fixed initializer list and the points are in a vector.
// The tag is not reported, so uses() answers for the points alone.
std::vector<const CSTransfObj*> NDxhsPts2::usedObjects() const
{
    std::vector<const CSTransfObj*> objects;
    for (const CSTO2_point* point : points_)
        if (point != nullptr)
            objects.push_back(point);
    return objects;
}

// s = ((x2 − x1)(y3 − y1) − (y2 − y1)(x3 − x1)) / |p2 − p1|: the signed distance of p3 from the
// directed line p1→p2, positive on the left. Coinciding p1 and p2 give no line: the hint holds.
bool NDxhsPts2::holds() const
{
    // Must come before the indexing below, which reads elements 0 to 2.
    if (points_.size() < 3 || tag_ == nullptr)
        return false;
    const CSTO2_point* p1 = points_[0];
    const CSTO2_point* p2 = points_[1];
    const CSTO2_point* p3 = points_[2];
    if (p1 == nullptr || p2 == nullptr || p3 == nullptr)
        return false;
    const double d = p1->distanceTo(*p2);
    // This test has to precede the division: with coinciding points the quotient would be 0/0, a
    // NaN, and both comparisons at the end would be false.
    if (d == 0.0)
        return true;
    // For p1 = (0, 0), p2 = (4, 0) and p3 = (1, 2) this is (4·2 - 0·1)/4 = 2, so p3 lies 2 to the
    // left.
    const double s = ((p2->getX() - p1->getX()) * (p3->getY() - p1->getY()) -
                      (p2->getY() - p1->getY()) * (p3->getX() - p1->getX())) / d;
    // A tag whose isFalse() is 1 asks for p3 strictly on the right; otherwise left is wanted. A
    // point exactly on the line, s = 0, satisfies only the second case.
    return tag_->isFalse() == 1 ? s < 0.0 : s >= 0.0;
}

// ---- ND3lnEq ---------------------------------------------------------------------------------

ND3lnEq::ND3lnEq(cn_arg* y, cn_arg* m, cn_arg* x, cn_arg* n, int relation, CNManager* manager)
    : netDescr3(nullptr), y_(y), m_(m), x_(x), n_(n), relation_(relation), manager_(manager)
{
}

// Unlike the lnEq text of NDlnEq, this one leaves out the relation.
void ND3lnEq::printTo(FILE* file) const
{
    std::fprintf(file, "lnEq(%s, %s, %s, %s)\n",
                 printableName(y_), printableName(m_), printableName(x_), printableName(n_));
}

// The equation registers itself with the manager, which owns it; an empty name makes the
// formula its name.
int ND3lnEq::build()
{
    auto* equation = new cn_lnEq(y_, m_, x_, n_, manager_, "");
    // Set only when a relation was given; with -1 the equation keeps what its constructor chose.
    // Each call of build makes a further equation, so it is meant to run once per description, and
    // it reports 1 whatever the operands are.
    if (relation_ != -1)
        equation->setRelation(relation_);
    return 1;
}

// The operands are network arguments, not transfer objects, so they cannot appear in this list;
// usesObject answers for them instead.
std::vector<const CSTransfObj*> ND3lnEq::usedObjects() const
{
    return {};
}

// Nothing is evaluated, so false here does not tell whether the equation is met by the current
// values.
bool ND3lnEq::holds() const
{
    return false;
}

// The null test comes first because an operand may itself be null, and a null query would then
// match it. The comparison is by identity, not by value.
bool ND3lnEq::usesObject(const cn_object* object) const
{
    return object != nullptr && (object == y_ || object == m_ || object == x_ || object == n_);
}
