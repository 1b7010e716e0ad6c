// network/graph/cn_constr.cpp
#include "network/graph/cn_constr.h"

#include "network/CNManager.h"
#include "network/graph/cn_arg.h"
#include "network/plans/ev_simple.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// An element without a context counts as untraced, so teardown code can call this at any stage
// without testing for one first.
bool traceOn(const cn_element* element)
{
    const cnContext* context = element->getContext();
    return context != nullptr && context->DBG_P_COM_CNDEL != 0;
}

}  // namespace

// The tolerance widens the inclusive kinds and narrows the strict ones, which makes the kinds
// exact opposites in pairs for any finite residual: > against <=, < against >=, != against ==. A
// residual of 0.00005 therefore holds for ==, >= and <= but fails for >, < and !=.
bool relationHolds(double residual, int kind)
{
    // A failed computation must not pass as a met relation, whichever kind is asked.
    if (std::isnan(residual))
        return false;
    switch (kind) {
    case cnRelEqual:     return std::fabs(residual) <= kRelationEps;
    case cnRelGreaterEq: return residual >= -kRelationEps;
    case cnRelLessEq:    return residual <= kRelationEps;
    case cnRelGreater:   return residual > kRelationEps;
    case cnRelLess:      return residual < -kRelationEps;
    case cnRelNotEqual:  return std::fabs(residual) > kRelationEps;
    default:             return false;
    }
}

const char* relationKindText(int kind)
{
    switch (kind) {
    case cnRelEqual:     return "==";
    case cnRelGreaterEq: return ">=";
    case cnRelLessEq:    return "<=";
    case cnRelGreater:   return ">";
    case cnRelLess:      return "<";
    case cnRelNotEqual:  return "!=";
    default:             return "?";
    }
}

// ---- cn_constr -----------------------------------------------------------------------------

cn_constr::cn_constr(int equations, int numArgs, CNManager* manager, const char* name)
    : cn_element(manager, name), numArgs_(numArgs)
{
    // With dof_ at 0, the difference fixedDof_ - dof_ that getEquations() and equations() report
    // starts at the full equation count.
    fixedDof_ = equations;
    dof_ = 0;
    // Set here in the base because linkObjects(), called from derived constructors, reads the role
    // to choose the list it enters. setRelation() is what later turns the equation into a check.
    setRoleBits(cnRoleEquation);
    setKind(cnKindConstraint);
    setConstraintView(this);
}

cn_constr::~cn_constr()
{
    if (traceOn(this))
        std::printf("CNDEL: cn_constr::~cn_constr() %s\n", nameOf(this));
    // From here on the element is no longer a constraint, as a cast would tell.
    setConstraintView(nullptr);
}

// An unforced call ends with 0 when startKill() refuses; kForcedKill goes on regardless. The
// objects are told before the base class finishes the kill, while this constraint is still whole.
int cn_constr::killYourSelf(int sameObj)
{
    if (traceOn(this))
        std::printf("CNDEL: cn_constr::killYourSelf(sameObj = %d) %s\n", sameObj, nameOf(this));
    if (!startKill() && sameObj != kForcedKill)
        return 0;
    // disable() has already taken a disabled constraint out of its objects' lists, so they are not
    // told. Otherwise each object is popped before it is notified: a callback into this constraint
    // no longer finds it, and rereading the count on each pass tolerates a list that shrinks
    // meanwhile.
    if (!isDisabled())
        while (objects_.count() > 0)
            if (cn_element* object = arrPopLast(objects_))
                object->notifyDel(this);
    return cn_element::killYourSelf(kForcedKill);
}

// Objects without a position are left out of both the sum and the divisor: positions (0,0) and
// (4,2) plus one object without any give (2,1). An object listed twice weighs twice. When none has
// a position, x and y stay untouched and the result is false.
bool cn_constr::getPosition(double& x, double& y) const
{
    double sumX = 0.0;
    double sumY = 0.0;
    int found = 0;
    for (unsigned i = 0; i < objects_.count(); ++i) {
        const cn_element* object = objects_.at(i);
        double px = 0.0;
        double py = 0.0;
        if (object != nullptr && object->getPosition(px, py)) {
            sumX += px;
            sumY += py;
            ++found;
        }
    }
    if (found == 0)
        return false;
    x = sumX / found;
    y = sumY / found;
    return true;
}

int cn_constr::notifyDel(cn_element* dying)
{
    if (traceOn(this))
        std::printf("CNDEL: cn_constr::notifyDel(%s) %s\n", nameOf(dying), nameOf(this));
    // Only an element with the object role that stands in the list is fatal; any other death is
    // left to the base class. The kill is unforced, so startKill() can still refuse it.
    unsigned index = 0;
    if (dying != nullptr && dying->hasRole(cnRoleObject) && objects_.find(dying, index))
        return killYourSelf(0);   // a constraint dies with any of its objects
    return cn_element::notifyDel(dying);
}

const char* cn_constr::className() const { return "cn_constr"; }

int cn_constr::valueText(int which, char* buffer, int length) const
{
    if (buffer == nullptr || length <= 0)
        return 1;
    if (holds(which))
        std::snprintf(buffer, size_t(length), "OK");
    else   // the committed residual: the one the user sees in the drawing
        std::snprintf(buffer, size_t(length), "Error! Absolute error: %lf", residual(1));
    return 1;
}

// One object that is not free is enough for 0. Null entries are skipped, so an empty list counts
// as free.
int cn_constr::isFree() const
{
    for (unsigned i = 0; i < objects_.count(); ++i) {
        const cn_element* object = objects_.at(i);
        if (object != nullptr && !isFreeElement(object))
            return 0;
    }
    return 1;
}

int cn_constr::canChange() const { return 0; }

int cn_constr::getEquations(int& n, int& type) const
{
    n = fixedDof_ - dof_;
    type = 6;
    return 1;
}

int cn_constr::getDof(int&, int&) const { return 0; }
int cn_constr::linkedDof(bool) const { return 0; }

void cn_constr::print() const
{
    std::fprintf(stderr, "%s::%s( %d )\n", className(), getName(), fixedDof_);
    printObjects();
}

int cn_constr::relationText() { return 0; }
CSTransfObj* cn_constr::getTransferObject() const { return nullptr; }
int cn_constr::passesThrough() const { return 1; }

// The current role picks the list, and leaveFrom() picks it the same way. Code that changes the
// role in between must move the entries itself, as setRelation() does.
void cn_constr::enterInto(cn_object* object)
{
    if (hasRole(cnRoleEquation))
        object->addUser(this);
    else
        object->addCheckUser(this);
}

void cn_constr::leaveFrom(cn_object* object)
{
    const bool equation = hasRole(cnRoleEquation);
    if (equation)
        object->removeUser(this);
    else
        object->removeCheckUser(this);
    // Entered up the master chain as well (addUser): leave it there too.
    if (passesThrough())
        for (cn_object* master = object->getMaster(); master != nullptr; master = master->getMaster()) {
            if (equation)
                master->removeUser(this);
            else
                master->removeCheckUser(this);
        }
}

// Repeated calls do nothing. The constraint keeps its own object list, which is what lets enable()
// enter the same objects again; only their links back to it and the manager's registration are
// dropped. Parts that are constraints follow.
void cn_constr::disable()
{
    if (isDisabled())
        return;
    disableRole();
    for (unsigned i = 0; i < objects_.count(); ++i)
        if (cn_object* object = objectAt(int(i)))
            leaveFrom(object);
    if (getManager() != nullptr)
        getManager()->unregisterElem(this);
    for (unsigned i = 0; i < getParts().count(); ++i) {
        cn_element* part = getParts().at(i);
        cn_constr* c = part == nullptr ? nullptr : part->asConstraint();
        if (c != nullptr && c->hasRole(cnRoleEquation | cnRoleCheck))
            c->disable();
    }
}

void cn_constr::enable()
{
    // Without this test an active constraint would be entered into its objects and registered a
    // second time.
    if (!isDisabled())
        return;
    enableRole();
    for (unsigned i = 0; i < objects_.count(); ++i)
        if (cn_object* object = objectAt(int(i)))
            enterInto(object);
    if (getManager() != nullptr)
        getManager()->registerElem(this);
    for (unsigned i = 0; i < getParts().count(); ++i) {
        cn_element* part = getParts().at(i);
        cn_constr* c = part == nullptr ? nullptr : part->asConstraint();
        if (c != nullptr && c->hasRole(cnRoleEquation | cnRoleCheck))
            c->enable();
    }
}

// Chooses the target for the coming plan: the one distinct object whose isSolved() is true, or
// null when there are none or several. With objects {A, B, A}, A alone solved gives count 1 and
// target A; A and B solved give count 2 and no target. updateDirection() later lowers this count.
int cn_constr::buildDirection(bool check)
{
    // A part relation keeps its evDof_ from before; every other kind starts the solve unsolved.
    if (getKind() != cnKindIsSub)
        markSolved(false);
    // The distinct solved objects, counted where they stand: an object named twice counts at
    // its first place only. No list is built, as this runs for every constraint of every solve.
    int solvedCount = 0;
    cn_object* firstSolved = nullptr;
    for (unsigned i = 0; i < objects_.count(); ++i) {
        cn_object* object = objectAt(int(i));
        unsigned firstPlace = 0;
        if (object == nullptr || !object->isSolved() || !objects_.find(object, firstPlace) ||
            firstPlace != i)
            continue;
        if (solvedCount++ == 0)
            firstSolved = object;
    }
    solvedCount_ = solvedCount;
    target_ = solvedCount == 1 ? firstSolved : nullptr;
    // With no solved object there is nothing this constraint could determine, so the answer is
    // whether the committed values already satisfy it. Without check the result is 1 regardless.
    if (solvedCount == 0 && check)
        return holds(1);
    return 1;
}

int cn_constr::usesToken(const cn_object* object) const
{
    if (target_ == nullptr || object == nullptr)
        return 0;
    // Naming a whole that contains the target counts as well as naming the target itself.
    return (object == target_ || target_->hasWhole(object)) ? 1 : 0;
}

int cn_constr::acceptsPair(cn_object*, cn_list&) { return 0; }
int cn_constr::extraCount(cn_object*, cn_list&, cn_list&) { return 0; }

int cn_constr::collectObjects(cn_list& list)
{
    for (unsigned i = 0; i < objects_.count(); ++i) {
        if (cn_object* object = objectAt(int(i))) {
            list.append(object);
            object->collectParts(list);
        }
    }
    // This is the number of entries in the object list, null ones included, not the number of
    // elements appended: two objects give 2 however many parts they bring.
    return int(objects_.count());
}

void cn_constr::collectRoots(cn_list& list)
{
    for (unsigned i = 0; i < objects_.count(); ++i)
        if (cn_object* object = objectAt(int(i)))
            object->collectRoots(list);
}

int cn_constr::isActive() const { return active_; }

int cn_constr::setActive(int flag)
{
    active_ = flag != 0 ? 1 : 0;
    return active_;
}

// Mode 1 enters the new object without leaving the old one, mode 2 leaves the old one without
// entering the new, and other modes do both. The list entries are replaced in every mode.
void cn_constr::redirect(cn_object* oldObject, cn_object* newObject, int mode)
{
    // Must run before the replacement below: afterwards hasObject() would find the new object in
    // the list and it would never be entered.
    if (mode != 2 && newObject != nullptr && !hasObject(newObject))
        enterInto(newObject);
    unsigned pos = 0;
    // An object may stand at several places, so each occurrence is replaced.
    while (objects_.findFrom(oldObject, pos))
        objects_.at(pos) = newObject;
    if (mode != 1 && oldObject != nullptr)
        leaveFrom(oldObject);
    if (getManager() != nullptr)
        getManager()->notifyRedirectLinks(this);
}

int cn_constr::setRelation(int kind)
{
    // Read before setRole() overwrites it; the disabled bit is masked so that only the underlying
    // role is compared.
    const int before = getRole() & ~cnRoleDisabled;
    if (!setRole(cnRoleCheck))
        return 0;
    relation_ = kind;
    // Only the step from equation to check moves the entries between the lists. On a constraint
    // that is a check already, a further call changes just the kind.
    if (before == cnRoleEquation) {
        for (unsigned i = 0; i < objects_.count(); ++i) {
            cn_object* object = objectAt(int(i));
            if (object == nullptr)
                continue;
            object->removeUser(this);
            object->addCheckUser(this);
        }
    }
    if (getManager() != nullptr)
        getManager()->notifyChangeOfDOF(this);
    // Comes last because formulas take their sign from formulaRelation(), which reads the new role
    // and relation.
    relationText();
    return 1;
}

ev_base* cn_constr::makeArgEvaluator(cn_object*) { return nullptr; }
ev_base* cn_constr::makeMeasurement() { return nullptr; }

int cn_constr::extraCheck(cn_object*, double&, bool&, double&, bool&) { return 0; }

cn_object* cn_constr::findObject(const cn_object* object) const
{
    // Compares identity: in {A, A, B}, asking with A gives B and asking with B gives A. An object
    // that is not in the list gets the first entry.
    for (unsigned i = 0; i < objects_.count(); ++i) {
        cn_object* candidate = objectAt(int(i));
        if (candidate != object)
            return candidate;
    }
    return nullptr;
}

void cn_constr::linkObjects(cn_object* a, cn_object* b)
{
    linkObjects(a, b, nullptr, nullptr);
}

void cn_constr::linkObjects(cn_object* a, cn_object* b, cn_object* c)
{
    linkObjects(a, b, c, nullptr);
}

// Fills only the objects' lists of users, by the current role. The constraint's own list is filled
// by setObjects(), and a constructor needs both, as cn_netLink shows.
void cn_constr::linkObjects(cn_object* a, cn_object* b, cn_object* c, cn_object* d)
{
    // An object whose master (or itself) already holds the constraint is not entered again.
    std::vector<cn_object*> ends;
    for (cn_object* object : {a, b, c, d}) {
        if (object == nullptr)
            continue;
        if (std::find(ends.begin(), ends.end(), object->masterOrSelf()) != ends.end())
            continue;
        ends.push_back(hasRole(cnRoleEquation) ? object->addUser(this) : object->addCheckUser(this));
    }
}

// Positions carry meaning, so the order must be kept: cn_isSub, for one, reads its part at 0 and
// its whole at 1.
void cn_constr::setObjects(cn_object* a, cn_object* b)
{
    objects_.at(0) = a;
    objects_.at(1) = b;
}

void cn_constr::setObjects(cn_object* a, cn_object* b, cn_object* c)
{
    setObjects(a, b);
    objects_.at(2) = c;
}

void cn_constr::setObjects(cn_object* a, cn_object* b, cn_object* c, cn_object* d)
{
    setObjects(a, b, c);
    objects_.at(3) = d;
}

void cn_constr::markSolved(bool solved)
{
    // evDof_ is 0 for solved and 1 for open. An equation passes the state on to its constraint
    // parts; a check keeps it to itself.
    evDof_ = solved ? 0 : 1;
    if (!hasRole(cnRoleEquation))
        return;
    for (unsigned i = 0; i < getParts().count(); ++i) {
        cn_element* part = getParts().at(i);
        if (cn_constr* c = part == nullptr ? nullptr : part->asConstraint())
            c->markSolved(solved);
    }
}

double cn_constr::argValue(int which) const
{
    return arg_ != nullptr ? arg_->value(which) : 0.0;
}

// Call it after an object of this constraint has stopped being solved: the count drops by one, and
// the scan sees only those still solved. Going from 3 to 2 decides nothing; going from 2 to 1
// makes the remaining object the target, and its wholes and negatives are added to the list for
// the caller to follow.
void cn_constr::updateDirection(cn_list& list)
{
    const int before = solvedCount_;
    --solvedCount_;
    if (before != 2)
        return;
    cn_object* solved = nullptr;
    bool twoDifferent = false;
    for (unsigned i = 0; i < objects_.count(); ++i) {
        cn_object* object = objectAt(int(i));
        if (object == nullptr || !object->isSolved())
            continue;
        if (solved == nullptr)
            solved = object;
        else if (object != solved)
            twoDifferent = true;
    }
    // Two distinct objects still solved leave the constraint undecided, whatever the count says.
    if (twoDifferent)
        return;
    target_ = solved;
    if (solved != nullptr) {
        solved->collectNegativeWholes(list);
        solved->collectNegative(list);
    }
}

// Steps through the entries other than the given object. Start with a negative cursor and stop
// once it comes back as -1, since another call would begin again. For {A, B, A, C} and A, the
// first call returns B with cursor 3, the second C with cursor -1. Unless the manager names the
// object as this constraint's sole one, the walk ends at once.
cn_object* cn_constr::nextOtherObject(int& cursor, cn_object* object)
{
    if (getManager() == nullptr || getManager()->soleObjectOf(this) != object) {
        cursor = -1;
        return nullptr;
    }
    const int count = int(objects_.count());
    int i = cursor < 0 ? 0 : cursor;
    while (i < count && objectAt(i) == object)
        ++i;
    if (i >= count) {
        cursor = -1;
        return nullptr;
    }
    cn_object* result = objectAt(i);
    int j = i + 1;
    // Looks ahead past repeats of the object, so a cursor that is not -1 promises another entry.
    while (j < count && objectAt(j) == object)
        ++j;
    cursor = j < count ? j : -1;
    return result;
}

void cn_constr::printObjects() const
{
    for (unsigned i = 0; i < objects_.count(); ++i) {
        std::fprintf(stderr, "\t");
        if (const cn_element* object = objects_.at(i))
            object->print();
        else
            std::fprintf(stderr, "(null)\n");
    }
}

int cn_constr::numObjects() const { return int(objects_.count()); }

bool cn_constr::hasObject(const cn_object* object) const
{
    unsigned index = 0;
    return objects_.find(object, index) != 0;
}

const char* cn_constr::formulaRelation() const
{
    return hasRole(cnRoleCheck) ? relationKindText(relation_) : "=";
}

int cn_constr::checkRelationHolds(double r) const
{
    // relation_ counts only for a check; an equation is tested for equality whatever is stored
    // there.
    return relationHolds(r, hasRole(cnRoleCheck) ? relation_ : cnRelEqual) ? 1 : 0;
}

// ---- cn_netLink ----------------------------------------------------------------------------

namespace {

// A non-empty given name wins; otherwise objects named "P1" and "P2" with "_link_" give
// "P1_link_P2". The returned string is a temporary, and the constructors below may pass its
// c_str() on only because it lives until the base constructor call is over.
std::string pairName(const char* given, const cn_object* a, const char* infix, const cn_object* b)
{
    if (given != nullptr && given[0] != '\0')
        return given;
    return std::string(a != nullptr ? a->getName() : "") + infix + (b != nullptr ? b->getName() : "");
}

}  // namespace

cn_netLink::cn_netLink(cn_object* a, cn_object* b, CNManager* manager, const char* name)
    : cn_constr(0, 2, manager, pairName(name, a, "_link_", b).c_str())
{
    setCnsCode(cnCodeNetLink);
    linkObjects(a, b);
    setObjects(a, b);
    // Registration comes last, so the manager receives a constraint whose code, links and objects
    // are in place.
    if (manager != nullptr)
        manager->registerElem(this);
}

const char* cn_netLink::className() const { return "cn_netLink"; }
int cn_netLink::passesThrough() const { return 0; }
double cn_netLink::residual(int) const { return 0.0; }
int cn_netLink::holds(int) const { return 1; }
double cn_netLink::holdsValue(int) const { return 1.0; }

// ---- cn_isSub ------------------------------------------------------------------------------

cn_isSub::cn_isSub(cn_object* part, cn_object* whole, int index, CNManager* manager)
    : cn_constr(part->dofCount(), 2, manager, pairName(nullptr, part, "_isSubOf_", whole).c_str())
{
    // buildDirection() tests this kind to leave evDof_ alone. Both objects must be non-null, as
    // the constructor dereferences them without a test.
    setKind(cnKindIsSub);
    setCnsCode(cnCodeIsSub);
    // Part and whole must know each other: the whole holds the part at its index and the part
    // lists the whole. redirect() has to keep both sides in step.
    whole->setPart(part, index);
    part->appendWhole(whole);
    part->addUser(this);
    if (whole != part)
        whole->addUser(this);
    setObjects(part, whole);
    if (manager != nullptr)
        manager->registerElem(this);
}

const char* cn_isSub::className() const { return "cn_isSub"; }
int cn_isSub::passesThrough() const { return 0; }
double cn_isSub::residual(int) const { return 0.0; }
int cn_isSub::holds(int) const { return 1; }
double cn_isSub::holdsValue(int) const { return 1.0; }

void cn_isSub::collectRoots(cn_list& list)
{
    // Only the part is followed; the base version would collect through the whole too.
    if (cn_object* part = getPart())
        part->collectRoots(list);
}

ev_base* cn_isSub::makeArgEvaluator(cn_object* target)
{
    // A part is known with its whole: its step computes nothing. The planar null direction step
    // lives above this library, so the core's nothing-step stands in for it, named after the part.
    auto* step = new ev_nop();
    step->setName(target != nullptr ? target->getName() : "");
    return step;
}

void cn_isSub::redirect(cn_object* oldObject, cn_object* newObject, int mode)
{
    // Both ends are read and the links between part and whole moved before the base call, which
    // overwrites the object list; after it, getPart() and getWhole() would already give the new
    // object.
    cn_object* part = getPart();
    cn_object* whole = getWhole();
    if (oldObject == part) {
        if (whole != nullptr) {
            whole->replacePart(oldObject, newObject);
            if (newObject != nullptr)
                newObject->appendWhole(whole);
            if (oldObject != nullptr)
                oldObject->removeWhole(whole);   // the old part is no longer held by it
        }
    } else if (part != nullptr) {
        part->replaceWhole(oldObject, newObject);
        // The part moves to the new whole at the same position: no whole may keep a part that
        // does not list it among its wholes.
        unsigned index = 0;
        if (oldObject != nullptr && oldObject->getParts().find(part, index)) {
            // The slot is emptied rather than removed, so the other parts keep their positions. If
            // Q is part 1 of W and W is replaced by V, slot 1 of W becomes null and Q becomes part
            // 1 of V.
            oldObject->getParts().at(index) = nullptr;
            if (newObject != nullptr)
                newObject->setPart(part, int(index));
        }
    }
    cn_constr::redirect(oldObject, newObject, mode);
}

int cn_isSub::isPart(const cn_object* object) const
{
    return object != nullptr && object == getPart() ? 1 : 0;
}

cn_object* cn_isSub::getPart() const { return objectAt(0); }
cn_object* cn_isSub::getWhole() const { return numObjects() == 2 ? objectAt(1) : nullptr; }
