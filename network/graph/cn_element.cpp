// network/graph/cn_element.cpp
#include "network/graph/cn_element.h"

#include "network/CNManager.h"
#include "network/cnContext.h"
#include "network/graph/cn_constr.h"
#include "network/plans/ev_base.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Without a manager there is no context, and then tracing counts as off, so this may be asked of
// an element at any point of its life, its destructor included.
bool traceOn(const cn_element* element)
{
    const cnContext* context = element->getContext();
    return context != nullptr && context->DBG_P_COM_CNDEL != 0;
}

// Kinds that no element carries but that the relinking rules set apart with the sub-feature
// constraints.
constexpr int kKindUnrelinked = 5;

}  // namespace

// ---- element arrays ------------------------------------------------------------------------

void arrAppend(cn_arr& array, cn_element* element)
{
    // Writes one place past the last entry and relies on at() to grow the array. Before the call
    // count() is n, afterwards the new element sits at index n.
    array.at(array.count()) = element;
}

// A null result has two meanings: the array was empty, or its last entry was itself null. A loop
// that must get past null entries has to test count() instead of the returned pointer.
cn_element* arrPopLast(cn_arr& array)
{
    if (array.count() == 0)
        return nullptr;
    cn_element* last = array.at(array.count() - 1);
    array.resize(array.count() - 1, false);
    return last;
}

// Takes out one entry and does not keep the order: removing B from [A, B, C, D] leaves [A, D, C].
// Code that walks an array by index while something removes from it can therefore miss the element
// that was moved down. Returns 0 when the element is not listed.
int arrRemoveSwap(cn_arr& array, const cn_element* element)
{
    unsigned index = 0;
    if (!array.find(element, index))
        return 0;
    unsigned last = array.count() - 1;
    array.at(index) = array.at(last);
    array.resize(last, false);
    return 1;
}

// ---- arrays with an index of places ----------------------------------------------------------
//
// An array of many elements keeps each element's place, built when the array reaches a power
// of two from kIndexedFrom on and dropped when an element would be listed twice (or null), so
// that every answer stays the one the plain search gives.

namespace {

using Places = std::unique_ptr<PointerIndex<unsigned>>;
constexpr unsigned kIndexedFrom = 64;

// The index is built aside and handed over only when complete. A null or repeated element ends the
// build early and leaves places as it was, so the array goes on being searched plainly.
void indexPlaces(const cn_arr& array, Places& places)
{
    auto index = std::make_unique<PointerIndex<unsigned>>();
    index->reserve(array.count());
    for (unsigned i = 0; i < array.count(); ++i) {
        const cn_element* element = array.at(i);
        if (element == nullptr || !index->insert(element, i))
            return;
    }
    places = std::move(index);
}

void appendPlaced(cn_arr& array, Places& places, cn_element* element)
{
    arrAppend(array, element);
    const unsigned count = array.count();
    if (places != nullptr) {
        // The new element went to index count - 1. If it is null or already indexed, one place per
        // element can no longer describe the array, so the whole index goes and the plain search
        // takes over.
        if (element == nullptr || !places->insert(element, count - 1))
            places.reset();
    } else if (count >= kIndexedFrom && (count & (count - 1)) == 0) {
        // A power of two has a single bit set, so count & (count - 1) is 0 for 64, 128 and 256 but
        // 64 for 65. After a dropped index or a failed build the next try comes when the array
        // reaches such a size again, which keeps the cost of repeated builds low.
        indexPlaces(array, places);
    }
}

// As arrRemoveSwap: the last element takes the place of the one that leaves.
int removePlaced(cn_arr& array, Places& places, const cn_element* element)
{
    // With no index, or for a null element, the plain search answers. An index never holds null,
    // so asking it would gain nothing.
    if (places == nullptr || element == nullptr)
        return arrRemoveSwap(array, element);
    const unsigned* found = places->find(element);
    if (found == nullptr)
        return 0;
    const unsigned index = *found;
    const unsigned last = array.count() - 1;
    cn_element* moved = array.at(last);
    array.at(index) = moved;
    array.resize(last, false);
    places->erase(element);
    // If the last element is the one leaving, its entry has just been erased and must not be
    // written back. Otherwise the moved element gets its new place: removing A from [A, B, C] puts
    // C at index 0, and its entry changes from 2 to 0.
    if (moved != element)
        (*places)[moved] = index;
    return 1;
}

cn_element* popPlaced(cn_arr& array, Places& places)
{
    cn_element* last = arrPopLast(array);
    // The index has to forget the popped element, or a later removal would find a place beyond the
    // end of the array.
    if (places != nullptr && last != nullptr)
        places->erase(last);
    return last;
}

}  // namespace

// ---- cn_element ----------------------------------------------------------------------------

// An element made without a manager cannot reach the switch that would report it, so it is not
// reported.
cn_element::cn_element(CNManager* manager, const char* name) : cn_feat(name), manager_(manager) {}

cn_element::~cn_element()
{
    if (traceOn(this))
        std::printf("CNDEL: cn_element::~cn_element() %s\n", nameOf(this));
}

// Unlinks the element from both directions of the graph before the memory object itself is ended.
// A normal kill goes on only if startKill() agrees, which stops an element that is reached again
// through its neighbours. kForcedKill skips that question, for callers that have already asked it.
int cn_element::killYourSelf(int sameObj)
{
    if (traceOn(this))
        std::printf("CNDEL: cn_element::killYourSelf(sameObj = %d) %s\n", sameObj, nameOf(this));
    if (sameObj != kForcedKill && !startKill())
        return 0;
    // The link is popped before the neighbour is told, so whatever the neighbour does in return
    // meets an array that no longer holds it. The array is read afresh in every round because
    // notifyDel may change it.
    while (cn_element* whole = arrPopLast(wholes_))
        whole->notifyDel(this);
    // Looping on count() lets the walk pass null entries, which arrPopLast returns just as it does
    // for an empty array.
    while (parts_.count() > 0)
        if (cn_element* part = arrPopLast(parts_))
            part->notifyDel(this);
    // The manager must drop its registration while the element still exists, so this comes before
    // the base class kill.
    cutFromNet();
    return KVMemObj::killYourSelf(kForcedKill);
}

cnContext* cn_element::getContext() const
{
    return manager_ == nullptr ? nullptr : manager_->getContext();
}

void cn_element::cutFromNet()
{
    if (traceOn(this))
        std::printf("CNDEL: cn_element::cutFromNet() %s\n", nameOf(this));
    if (manager_ != nullptr)
        manager_->unregisterElem(this);
}

// Tells the two directions apart by looking in parts_ first. A lost part kills this element too,
// and so the deletion climbs from parts to wholes; a lost whole just removes the link, and the
// part lives on. The result is that of the kill or of the removal.
int cn_element::notifyDel(cn_element* dying)
{
    if (traceOn(this))
        std::printf("CNDEL: cn_element::notifyDel(%s) %s\n", nameOf(dying), nameOf(this));
    if (dying != nullptr && arrRemoveSwap(parts_, dying))
        return killYourSelf(0);   // an element does not survive the loss of a part
    return removeWhole(dying);
}

const char* cn_element::className() const { return "cn_element"; }
int cn_element::valueText(int, char*, int) const { return 0; }
int cn_element::accept(CNCycleInfo*) { return 0; }
int cn_element::getState() const { return state_; }
void cn_element::setState(int value) { state_ = value; }

// Resolves a path that starts with the separator, one level per call. With "." as separator,
// ".a.b" gives the name "a" and the rest ".b"; the part named "a" is then asked for ".b", where no
// rest remains and the part "b" is returned. A path without the leading separator finds nothing.
cn_element* cn_element::findByPath(const char* path)
{
    if (path == nullptr)
        return nullptr;
    const cnContext* context = getContext();
    const std::string separator = context != nullptr ? context->pathSeparator : std::string(".");
    // An empty separator is refused because strstr would match it at once and no name could be cut
    // off.
    if (separator.empty() || std::strncmp(path, separator.c_str(), separator.size()) != 0)
        return nullptr;
    const char* name = path + separator.size();
    const char* rest = std::strstr(name, separator.c_str());
    size_t nameLength = rest != nullptr ? size_t(rest - name) : std::strlen(name);
    for (unsigned j = 0; j < parts_.count(); ++j) {
        const char* partName = subElementName(int(j));
        // The name is not terminated inside the path, so lengths are compared first; otherwise a
        // part called "ab" would match a search for "a".
        if (partName == nullptr || std::strlen(partName) != nameLength ||
            std::strncmp(partName, name, nameLength) != 0)
            continue;
        cn_element* part = parts_.at(j);
        if (rest == nullptr || part == nullptr)
            return part;
        // The first part with a matching name decides. If the rest of the path fails below it,
        // later parts of the same name are not tried.
        return part->findByPath(rest);
    }
    return nullptr;
}

int cn_element::setValues(const double*, const double*) { return 0; }
int cn_element::isFree() const { return 0; }
int cn_element::canChange() const { return 0; }

void cn_element::collectFree(cn_list& list, bool partsOnly)
{
    for (unsigned i = 0; i < parts_.count(); ++i)
        if (cn_element* part = parts_.at(i))
            part->collectFree(list, partsOnly);
}

int cn_element::allSolvable() const
{
    for (unsigned i = 0; i < parts_.count(); ++i) {
        const cn_element* part = parts_.at(i);
        if (part != nullptr && !part->allSolvable())
            return 0;
    }
    return 1;
}

// Passes the running totals down through the parts. A part is visited only if it has a nonzero
// evDof_ or carries drive mark 1. Nested calls pass reset as false so they add to the totals; seen
// is not cleared by reset, so the caller decides what it holds at the start.
void cn_element::countDof(int& n, cn_list& objs, cn_list& others, cn_list& seen, bool reset)
{
    if (reset) {
        n = 0;
        objs.clear();
        others.clear();
    }
    for (unsigned i = 0; i < parts_.count(); ++i) {
        cn_element* part = parts_.at(i);
        if (part != nullptr && (part->evDof_ != 0 || part->driveMark_ == 1))
            part->countDof(n, objs, others, seen, false);
    }
}

int cn_element::getEquations(int&, int&) const { return 0; }
int cn_element::getDof(int&, int&) const { return 0; }

// Takes differences, not new values, and returns the resulting fixed count. A negative deltaFixed
// releases a fix, as refreshDof does.
int cn_element::addDof(int deltaDof, int deltaFixed)
{
    dof_ += deltaDof;
    fixedDof_ += deltaFixed;
    return fixedDof_;
}

const char* cn_element::subElementName(int) const { return nullptr; }

int cn_element::freeDof(bool recursive) const
{
    int free = dof_ - drDof_ - fixedDof_;
    if (recursive) {
        for (unsigned i = 0; i < parts_.count(); ++i)
            if (const cn_element* part = parts_.at(i))
                free += part->freeDof(true);
        // linkedDof(false) takes off the equations of this element's own sub-feature constraints,
        // since the parts' own calls have taken off theirs. With dof_ 6, drDof_ 1, nothing fixed,
        // parts that add 2 and 3 linked equations, the result is 5 + 2 - 3 = 4.
        free -= linkedDof(false);
    }
    return free;
}

int cn_element::linkedDof(bool) const { return 0; }

void cn_element::print() const
{
    std::fprintf(stderr, "cn_element( %s )\n", getName());
}

int cn_element::relationText() { return 0; }

// Sets one direction of the link only. The caller has to enter this element among the wholes of
// the part, or the part's death will not be reported here.
void cn_element::setPart(cn_element* element, int index)
{
    parts_.at(unsigned(index)) = element;
}

// Replaces all matching entries, with pos carrying the search on from the last hit. Only this
// array changes: the parts lists of the old and new element are left to the caller. replacePart
// does the same for the other direction.
int cn_element::replaceWhole(cn_element* oldElement, cn_element* newElement)
{
    int replaced = 0;
    unsigned pos = 0;
    while (wholes_.findFrom(oldElement, pos)) {
        wholes_.at(pos) = newElement;
        replaced = 1;
    }
    return replaced;
}

int cn_element::replacePart(cn_element* oldElement, cn_element* newElement)
{
    int replaced = 0;
    unsigned pos = 0;
    while (parts_.findFrom(oldElement, pos)) {
        parts_.at(pos) = newElement;
        replaced = 1;
    }
    return replaced;
}

int cn_element::removeWhole(cn_element* element)
{
    return arrRemoveSwap(wholes_, element);
}

void cn_element::appendWhole(cn_element* element)
{
    arrAppend(wholes_, element);
}

// Climbs until it meets elements that have no whole; an element without wholes is its own root.
// The walk does not look whether a root is already in the list when it is reached along a second
// path.
void cn_element::collectRoots(cn_list& list)
{
    if (wholes_.count() == 0) {
        list.append(listEntry(this));
        return;
    }
    for (unsigned i = 0; i < wholes_.count(); ++i)
        if (cn_element* whole = wholes_.at(i))
            whole->collectRoots(list);
}

void cn_element::collectWholes(cn_list& list)
{
    for (unsigned i = 0; i < wholes_.count(); ++i) {
        if (cn_element* whole = wholes_.at(i)) {
            list.append(listEntry(whole));
            whole->collectWholes(list);
        }
    }
}

void cn_element::collectParts(cn_list& list)
{
    for (unsigned i = 0; i < parts_.count(); ++i) {
        if (cn_element* part = parts_.at(i)) {
            list.append(listEntry(part));
            part->collectParts(list);
        }
    }
}

// Searches upwards through all levels, not just the direct wholes. An element does not count as
// its own whole, and a null argument gives 0 because null entries are skipped.
int cn_element::hasWhole(const cn_element* element) const
{
    for (unsigned i = 0; i < wholes_.count(); ++i) {
        const cn_element* whole = wholes_.at(i);
        if (whole == nullptr)
            continue;
        if (whole == element || whole->hasWhole(element))
            return 1;
    }
    return 0;
}

int cn_element::sumDrDof(bool recursive) const
{
    int sum = drDof_;
    if (recursive)
        for (unsigned i = 0; i < parts_.count(); ++i)
            if (const cn_element* part = parts_.at(i))
                sum += part->sumDrDof(true);
    return sum;
}

int cn_element::sumDriveDof(bool recursive) const
{
    int sum = driveDof_;
    if (recursive)
        for (unsigned i = 0; i < parts_.count(); ++i)
            if (const cn_element* part = parts_.at(i))
                sum += part->sumDriveDof(true);
    return sum;
}

void cn_element::addDistCounters(int deltaEv, int deltaDr)
{
    evDof_ += deltaEv;
    drDof_ += deltaDr;
}

void cn_element::setDistCounters(int ev, int dr)
{
    evDof_ = ev;
    drDof_ = dr;
}

// Mark 1 spreads to all wholes above, so that countDof, starting at a whole, finds its way down to
// the marked part even where evDof_ is 0. Any other value stays on this element, so clearing a
// mark here leaves the wholes marked.
void cn_element::setDriveMark(int value)
{
    driveMark_ = value;
    if (value != 1)
        return;
    for (unsigned i = 0; i < wholes_.count(); ++i)
        if (cn_element* whole = wholes_.at(i))
            whole->setDriveMark(1);
}

// The disabled bit is held aside and put back, so a change of role neither enables nor disables
// the element. An empty role takes any new one; equation may become check or both; both may become
// equation. Other changes are ignored: a check asked to become an equation stays a check and the
// result is 0. Asking for the role already held gives 1.
int cn_element::setRole(int newRole)
{
    const int disabled = role_ & cnRoleDisabled;
    int role = role_ & ~cnRoleDisabled;
    if (role == 0)
        role = newRole;
    else if (role == cnRoleEquation && (newRole == cnRoleCheck || newRole == (cnRoleEquation | cnRoleCheck)))
        role = newRole;
    else if (role == (cnRoleEquation | cnRoleCheck) && newRole == cnRoleEquation)
        role = newRole;
    role_ = role | disabled;
    return role == newRole ? 1 : 0;
}

int cn_element::numParts() const { return int(parts_.count()); }
int cn_element::numWholes() const { return int(wholes_.count()); }

// ---- cn_object -----------------------------------------------------------------------------

cn_object::cn_object(int dof, int fixedDof, CNManager* manager, const char* name)
    : cn_element(manager, name)
{
    dof_ = dof;
    fixedDof_ = fixedDof;
    setRoleBits(cnRoleObject);
    setKind(cnKindObject);
}

cn_object::~cn_object()
{
    if (traceOn(this))
        std::printf("CNDEL: cn_object::~cn_object() %s\n", nameOf(this));
    if (slaveGroup_ != nullptr) {
        // A slave still listed here must not keep pointing at this object.
        while (cn_object* slave = slaveGroup_->slaves.popFront())
            if (slave->master_ == this)
                slave->master_ = nullptr;
        delete slaveGroup_;
    }
    if (master_ != nullptr)
        master_->removeSlave(this);
}

int cn_object::killYourSelf(int sameObj)
{
    if (traceOn(this))
        std::printf("CNDEL: cn_object::killYourSelf(sameObj = %d) %s\n", sameObj, nameOf(this));
    // startKill() comes first so that it is called for a forced kill as well. The kill is then
    // marked as begun before any neighbour is told, and a neighbour that reports back with a
    // normal kill is turned away.
    if (!startKill() && sameObj != kForcedKill)
        return 0;
    while (cn_element* user = popPlaced(users_, userPlaces_))
        user->notifyDel(this);
    while (cn_element* user = popPlaced(checkUsers_, checkUserPlaces_))
        user->notifyDel(this);
    if (slaveGroup_ != nullptr) {
        // The slaves are copied first because notifyDel can set off further kills and with them
        // removals from the group's list, which would disturb a walk over it.
        std::vector<cn_object*> slaves;
        cn_listCursor cursor(slaveGroup_->slaves);
        while (!cursor.finished())
            if (cn_object* slave = cursor.next())
                slaves.push_back(slave);
        for (cn_object* slave : slaves)
            slave->notifyDel(this);
    }
    if (master_ != nullptr)
        master_->removeSlave(this);
    // The forced form is needed here: startKill() has already been asked above, and asking again
    // in the base class would stop the kill halfway.
    return cn_element::killYourSelf(kForcedKill);
}

int cn_object::notifyDel(cn_element* dying)
{
    if (traceOn(this))
        std::printf("CNDEL: cn_object::notifyDel(%s) %s\n", nameOf(dying), nameOf(this));
    if (dying == nullptr)
        return 0;
    if (dying == master_)
        setMaster(nullptr);   // the master is going: nothing may reach it through this link
    if (cn_constr* constraint = dying->asConstraint()) {
        // A dying constraint leaves every list here and up the master chain it was entered into.
        const bool check = dying->hasRole(cnRoleCheck);
        const bool equation = dying->hasRole(cnRoleEquation);
        // This mirrors addUserTo, which enters a passing constraint in the lists of the masters as
        // well. The inner loops run until nothing is found, so a constraint that was entered twice
        // leaves twice. A constraint can have both roles and is then taken from both kinds of
        // list.
        for (cn_object* object = this; object != nullptr; object = object->master_) {
            while (equation && object->removeUserFrom(constraint, false)) {}
            while (check && object->removeUserFrom(constraint, true)) {}
        }
    }
    // The base class still has to run, because the dying element may also be a part or a whole of
    // this object.
    return cn_element::notifyDel(dying);
}

const char* cn_object::className() const { return "cn_object"; }

int cn_object::isFree() const { return isFreeObject(); }

int cn_object::canChange() const
{
    return getManager() == nullptr ? 1 : (getManager()->isFixedInPlan(this) ? 1 : 0);
}

void cn_object::collectFree(cn_list& list, bool partsOnly)
{
    for (unsigned i = 0; i < checkUsers_.count(); ++i) {
        cn_element* user = checkUsers_.at(i);
        if (user != nullptr && isFreeElement(user) && !list.contains(listEntry(user)))
            list.append(listEntry(user));
    }
    if (!partsOnly) {
        for (unsigned i = 0; i < users_.count(); ++i) {
            cn_constr* user = userAt(int(i));
            // The qualified call asks the test of cn_constr itself and bypasses any override in a
            // derived constraint.
            if (user == nullptr || user->evDofCount() == 0 || !user->cn_constr::isFree())
                continue;
            // The constraint is marked even if the list holds it already; only the append depends
            // on that check.
            user->markSolved(true);
            if (!list.contains(listEntry(user)))
                list.append(listEntry(user));
        }
    }
    cn_element::collectFree(list, partsOnly);
}

// One check constraint that may change and does not hold is enough for the answer 0. Equation
// constraints play no part here; the parts are asked afterwards through the base class.
int cn_object::allSolvable() const
{
    for (unsigned i = 0; i < checkUsers_.count(); ++i) {
        cn_constr* user = checkUserAt(int(i));
        if (user != nullptr && user->canChange() && !user->holds(1))
            return 0;
    }
    return cn_element::allSolvable();
}

namespace {

// A sub-feature constraint whose part (first object) or whole (second object) is the object.
bool isSubWithPart(const cn_constr* c, const cn_object* object)
{
    return c->getKind() == cnKindIsSub && c->objectAt(0) == object;
}

bool isSubWithWhole(const cn_constr* c, const cn_object* object)
{
    return c->getKind() == cnKindIsSub && c->objectAt(1) == object;
}

}  // namespace

// Sorts the constraints of this object and adds up equations. Those that do not use this object's
// token go to others; those that do go to objs and add their equations to n, except a sub-feature
// constraint in which this object is the part. The equations are added only if the constraint was
// really appended.
void cn_object::countDof(int& n, cn_list& objs, cn_list& others, cn_list& seen, bool reset)
{
    if (reset) {
        n = 0;
        objs.clear();
        others.clear();
    }
    for (unsigned i = 0; i < users_.count(); ++i) {
        cn_constr* c = userAt(int(i));
        if (c == nullptr)
            continue;
        if (!c->usesToken(this)) {
            others.append(listEntry(c));
        } else if (!isSubWithPart(c, this)) {
            if (appendIfNoWholeContains(objs, c))
                n += c->equations();
        }
    }
    cn_element::countDof(n, objs, others, seen, false);
    seen.append(this);
    const cnContext* context = getContext();
    // This second pass has to follow the walk over the parts and the entry of this object in seen,
    // because acceptsPair and extraCount are given the completed lists.
    if (context != nullptr && context->DBG_B_LNK_UNIQOBJS != 0) {
        for (unsigned i = 0; i < users_.count(); ++i) {
            cn_constr* c = userAt(int(i));
            if (c != nullptr && c->acceptsPair(this, seen))
                n += c->extraCount(this, objs, seen);
        }
    }
}

int cn_object::getDof(int& n, int& type) const
{
    n = dof_ - fixedDof_;
    type = getState();
    return 1;
}

// Adds the equations of the sub-feature constraints in which this object is the whole. With
// recursive set it follows each constraint to its part, which need not be an entry of parts_.
int cn_object::linkedDof(bool recursive) const
{
    int sum = 0;
    for (unsigned i = 0; i < users_.count(); ++i) {
        cn_constr* c = userAt(int(i));
        if (c == nullptr || !isSubWithWhole(c, this))
            continue;
        sum += c->equations();
        if (recursive)
            if (cn_object* part = c->objectAt(0))
                sum += part->linkedDof(true);
    }
    return sum;
}

void cn_object::print() const
{
    char text[1001];
    // valueText may write nothing, as the base version does, so the text must be empty beforehand.
    // The buffer has one char more than the length passed, which leaves room for the terminator.
    text[0] = '\0';
    valueText(0, text, 1000);
    std::fprintf(stderr, "%s[ %s, %d, %d ]\n\t%s\n", className(), getName(), dof_, fixedDof_, text);
}

CSTransfObj* cn_object::getTransferObject() const { return nullptr; }
int cn_object::isOpposite(const cn_object*, int) const { return 0; }
int cn_object::reserved2(void*, void*) { return 0; }
int cn_object::reserved3(void*, void*, void*) { return 0; }
int cn_object::isScalar() const { return 0; }

int cn_object::takeValueFrom(cn_object*)
{
    return isScalar() == 0 ? 1 : 0;
}

cn_object* cn_object::getMaster() const { return master_; }
cn_object* cn_object::masterOrSelf() { return master_ != nullptr ? master_ : this; }

// Changes only the pointer of this object; the slave list of the master is kept by addSlave and
// removeSlave. A change from one master to another passes through the state without a master, and
// old is read before that inner call clears the field.
cn_object* cn_object::setMaster(cn_object* newMaster)
{
    cn_object* old = master_;
    if (newMaster == master_)
        return old;
    if (master_ != nullptr && newMaster != nullptr)
        setMaster(nullptr);
    master_ = newMaster;
    return old;
}

cn_object* cn_object::duplicate() { return nullptr; }

void cn_object::copyDofFrom(const cn_object* other)
{
    if (other == nullptr)
        return;
    dof_ = other->dof_;
    fixedDof_ = other->fixedDof_;
    // Parts are paired by index up to the shorter list: with 3 parts here and 5 there, the first 3
    // are copied. Pairs in which either side is null or not an object are passed over.
    const unsigned common = std::min(getParts().count(), other->getParts().count());
    for (unsigned i = 0; i < common; ++i) {
        cn_element* mine = getParts().at(i);
        const cn_element* theirs = other->getParts().at(i);
        if (mine != nullptr && theirs != nullptr && mine->isObject() && theirs->isObject())
            static_cast<cn_object*>(mine)->copyDofFrom(static_cast<const cn_object*>(theirs));
    }
}

int cn_object::redirectLinks(cn_object* newObject)
{
    const int mode = slaveGroup_ == nullptr ? 1 : 0;
    // Redirecting changes the user lists: work on a snapshot.
    std::vector<cn_constr*> users;
    for (unsigned i = 0; i < users_.count(); ++i)
        if (cn_constr* c = userAt(int(i)))
            users.push_back(c);
    for (cn_constr* c : users) {
        bool redirect = false;
        if (c->getKind() == cnKindIsSub) {
            // A sub-feature constraint moves only if its whole is another object that has no
            // master. When this object is the whole, or the whole is itself a slave, the
            // constraint is handed to the manager to be disabled instead.
            cn_object* whole = c->objectAt(1);
            redirect = whole != nullptr && whole != this && whole->masterOrSelf() == whole;
        } else {
            redirect = c->getKind() != kKindUnrelinked;
        }
        if (redirect)
            c->redirect(this, newObject, mode);
        else if (getManager() != nullptr)
            getManager()->disableCnsInDA(c);
    }
    std::vector<cn_constr*> checks;
    for (unsigned i = 0; i < checkUsers_.count(); ++i)
        if (cn_constr* c = checkUserAt(int(i)))
            checks.push_back(c);
    // Check constraints of the two excluded kinds are simply left as they are; unlike the equation
    // users above they are not disabled.
    for (cn_constr* c : checks)
        if (c->getKind() != cnKindIsSub && c->getKind() != kKindUnrelinked)
            c->redirect(this, newObject, mode);
    // Slaves move only between two objects that both have a group already. In all other cases the
    // links above have been redirected but the result is 0.
    if (slaveGroup_ == nullptr || newObject == nullptr || newObject->slaveGroup_ == nullptr)
        return 0;
    while (cn_object* slave = slaveGroup_->slaves.popFront()) {
        // popFront has already taken the slave out of this group, so clearing its master keeps
        // addSlave from searching the old group for it again.
        slave->master_ = nullptr;
        newObject->addSlave(slave);
    }
    return 1;
}

int cn_object::updateDof()
{
    int result = 1;
    // isScalar() serves both as a flag and as the fixed count to reach. With k = 1, dof_ = 1 and
    // fixedDof_ = 0, min(1, 1) is added and the object is fully fixed; a second call finds
    // fixedDof_ equal to k and changes nothing.
    const int k = isScalar();
    if (k != 0 && fixedDof_ != k) {
        addDof(0, std::min(dof_, k - fixedDof_));
        if (master_ != nullptr) {
            // A slave hands its value up before the master updates its own count. The manager is
            // told at the top of the chain, where there is no master left, and the result says
            // whether the master took the value.
            const int took = master_->takeValueFrom(this);
            master_->updateDof();
            result = took ? 1 : 0;
        } else if (getManager() != nullptr) {
            getManager()->notifyChangeOfDOF(this);
        }
    }
    if (slaveGroup_ == nullptr)
        for (unsigned i = 0; i < getParts().count(); ++i) {
            cn_element* part = getParts().at(i);
            if (part != nullptr && part->isObject())
                static_cast<cn_object*>(part)->updateDof();
        }
    return result;
}

// The counterpart of updateDof: it releases fixes. A master looks for the first slave that is
// still determined and takes its value, and releases its own fix only if there is none. A master
// returns without going into its parts.
int cn_object::refreshDof()
{
    if (slaveGroup_ != nullptr) {
        cn_object* determined = nullptr;
        cn_listCursor cursor(slaveGroup_->slaves);
        while (!cursor.finished())
            if (cn_object* slave = cursor.next())
                if (determined == nullptr && slave->isDetermined())
                    determined = slave;
        if (determined != nullptr) {
            const int held = fixedDof_;
            fixedDof_ = 0;   // so that the value is not refused as a conflict with the old fix
            takeValueFrom(determined);
            fixedDof_ = held;
        } else if (isScalar() != 0 && fixedDof_ != 0) {
            addDof(0, -fixedDof_);
            if (getManager() != nullptr)
                getManager()->notifyChangeOfDOF(this);
        }
        return 1;
    }
    if (isScalar() != 0 && fixedDof_ != 0) {
        // The fix must go before the master is refreshed. The master searches its slaves for a
        // determined one and would otherwise find this object and keep the value that is being
        // given up.
        addDof(0, -fixedDof_);
        if (master_ != nullptr)
            master_->refreshDof();
        else if (getManager() != nullptr)
            getManager()->notifyChangeOfDOF(this);
    }
    for (unsigned i = 0; i < getParts().count(); ++i) {
        cn_element* part = getParts().at(i);
        if (part != nullptr && part->isObject())
            static_cast<cn_object*>(part)->refreshDof();
    }
    return 1;
}

int cn_object::getMark() const { return mark_; }

int cn_object::setMark(int flag)
{
    mark_ = flag != 0 ? 1 : 0;
    return mark_;
}

int cn_object::hasDeterminedPart() const
{
    if (fixedDof_ != 0)
        return 1;
    for (unsigned i = 0; i < getParts().count(); ++i) {
        const cn_element* part = getParts().at(i);
        if (part != nullptr && part->isObject() && static_cast<const cn_object*>(part)->hasDeterminedPart())
            return 1;
    }
    return 0;
}

int cn_object::isDetermined() const { return fixedDof_ != 0 ? 1 : 0; }

// Counts the freedom that is left, where countDof counts equations. An object with dof_ 3 and
// nothing fixed or directed, under one constraint of 2 equations, gives n = 1. A negative n means
// more equations than freedom. The lists and n grow across the recursion, so only the outermost
// call may reset them.
void cn_object::countDofRec(int& n, cn_list& objs, cn_list& others, bool reset)
{
    if (reset) {
        n = 0;
        objs.clear();
        others.clear();
    }
    n += dof_ - fixedDof_ - drDof_;
    std::vector<cn_object*> remembered;
    for (unsigned i = 0; i < users_.count(); ++i) {
        cn_constr* c = userAt(int(i));
        if (c == nullptr)
            continue;
        if (!c->usesToken(this)) {
            if (isSubWithWhole(c, this)) {
                // The part brings its own freedom and the constraint takes its equations away: 3
                // for the object, minus 3 equations, plus 3 for the part gives 3 again. The parts
                // are visited after the loop, once this object's constraints are all sorted.
                if (cn_object* part = c->objectAt(0))
                    remembered.push_back(part);
                n -= c->equations();
            }
            others.append(listEntry(c));
        } else if (!isSubWithPart(c, this)) {
            if (appendIfNoWholeContains(objs, c))
                n -= c->equations();
        }
    }
    for (cn_object* part : remembered)
        part->countDofRec(n, objs, others, false);
}

ev_base* cn_object::findConstructor(bool searchWholes) const
{
    if (constructor_ != nullptr || !searchWholes)
        return constructor_;
    // Nearest wholes first: breadth-first up the whole relation.
    std::vector<const cn_element*> level(1, this);
    std::vector<const cn_element*> visited;
    while (!level.empty()) {
        std::vector<const cn_element*> up;
        for (const cn_element* element : level)
            for (unsigned i = 0; i < element->getWholes().count(); ++i) {
                const cn_element* whole = element->getWholes().at(i);
                // An element can be reached through several wholes; visited keeps it from being
                // searched twice and ends the climb even if the links form a ring.
                if (whole == nullptr || std::find(visited.begin(), visited.end(), whole) != visited.end())
                    continue;
                visited.push_back(whole);
                // Passing false asks the whole for its own constructor only, because climbing
                // further is the work of this loop. Wholes that are not objects have none to give
                // but are still climbed through.
                if (whole->isObject())
                    if (ev_base* step = static_cast<const cn_object*>(whole)->findConstructor(false))
                        return step;
                up.push_back(whole);
            }
        level.swap(up);
    }
    return nullptr;
}

void cn_object::collectNegative(cn_list& list)
{
    int n = 0;
    cn_list objs;
    cn_list others;
    countDofRec(n, objs, others, true);
    // Overdetermined objects go to the front and exactly determined ones to the end, so the list
    // has the negative ones first. With 2 degrees of freedom and 3 equations n is -1 and the
    // object goes to the front. An object with freedom left is not listed.
    if (n < 0)
        list.pushFront(this);
    else if (n == 0)
        list.append(this);
    // The count may have gathered constraints that have no manager. They are killed here, after n
    // has been used; the list itself is local and ends with the call.
    sweepUnmanaged(objs);
}

void cn_object::collectNegativeWholes(cn_list& list)
{
    cn_list wholes;
    collectWholes(wholes);
    cn_listCursor cursor(wholes);
    while (!cursor.finished()) {
        cn_element* whole = listElement(cursor.next());
        if (whole != nullptr && whole->isObject() && !list.contains(listEntry(whole)))
            static_cast<cn_object*>(whole)->collectNegative(list);
    }
}

int cn_object::initArg(double a, double b, double c)
{
    return constructor_ != nullptr ? constructor_->init_arg(a, b, c) : 0;
}

ev_base* cn_object::makeConstructor(cn_list&, cn_list&, int)
{
    std::fprintf(stderr, "cn_object::makeConstructor\n");
    return nullptr;
}

void cn_object::ev_init()
{
    std::fprintf(stderr, "cn_object::ev_init()\n");
}

// Commits the parts first and joins their results: a 2 from any part wins, then a 0, and otherwise
// the result is 1, also without parts. Results 1, 0 and 2 give 2; 1 and 0 give 0.
int cn_object::commitValue()
{
    bool gaveTwo = false;
    bool gaveZero = false;
    for (unsigned i = 0; i < getParts().count(); ++i) {
        cn_element* part = getParts().at(i);
        if (part == nullptr || !part->isObject())
            continue;
        const int r = static_cast<cn_object*>(part)->commitValue();
        gaveTwo = gaveTwo || r == 2;
        gaveZero = gaveZero || r == 0;
    }
    // Slaves are given the value only by a scalar master.
    if (slaveGroup_ != nullptr && isScalar() != 0) {
        cn_listCursor cursor(slaveGroup_->slaves);
        while (!cursor.finished())
            if (cn_object* slave = cursor.next())
                slave->takeValueFrom(this);
    }
    return gaveTwo ? 2 : (gaveZero ? 0 : 1);
}

void cn_object::appendValues(std::vector<double>&) {}

// Enters the constraint here and, as long as it passes through, in every master above, and returns
// the last object entered. For a slave S with master M both lists get the constraint and M is
// returned. notifyDel climbs the same chain to undo this.
cn_object* cn_object::addUserTo(cn_constr* constraint, bool check)
{
    cn_object* object = this;
    appendPlaced(check ? checkUsers_ : users_, check ? checkUserPlaces_ : userPlaces_, constraint);
    while (constraint->passesThrough() && object->master_ != nullptr) {
        object = object->master_;
        appendPlaced(check ? object->checkUsers_ : object->users_,
                     check ? object->checkUserPlaces_ : object->userPlaces_, constraint);
    }
    return object;
}

cn_object* cn_object::addUser(cn_constr* constraint) { return addUserTo(constraint, false); }
cn_object* cn_object::addCheckUser(cn_constr* constraint) { return addUserTo(constraint, true); }

int cn_object::removeUserFrom(cn_constr* constraint, bool check)
{
    return removePlaced(check ? checkUsers_ : users_, check ? checkUserPlaces_ : userPlaces_,
                        constraint);
}

// Removal goes downwards, through the slaves of this object and their slaves, while entry goes
// upwards. The result tells only whether this object's own list held the constraint.
int cn_object::removeUser(cn_constr* constraint)
{
    if (slaveGroup_ != nullptr) {
        cn_listCursor cursor(slaveGroup_->slaves);
        while (!cursor.finished())
            if (cn_object* slave = cursor.next())
                slave->removeUser(constraint);
    }
    return removeUserFrom(constraint, false);
}

int cn_object::removeCheckUser(cn_constr* constraint)
{
    if (slaveGroup_ != nullptr) {
        cn_listCursor cursor(slaveGroup_->slaves);
        while (!cursor.finished())
            if (cn_object* slave = cursor.next())
                slave->removeCheckUser(constraint);
    }
    return removeUserFrom(constraint, true);
}

// Each user is taken off the list before it is told, so one that calls back does not find itself
// listed. Check users are not touched.
int cn_object::killUsers()
{
    while (cn_element* user = popPlaced(users_, userPlaces_))
        user->notifyDel(this);
    return 1;
}

void cn_object::clearCountersDeep()
{
    evDof_ = 0;
    drDof_ = 0;
    driveDof_ = 0;
    driveMark_ = 0;
    for (unsigned i = 0; i < getParts().count(); ++i) {
        cn_element* part = getParts().at(i);
        if (part != nullptr && part->isObject())
            static_cast<cn_object*>(part)->clearCountersDeep();
    }
}

void cn_object::refreshDirections(cn_list& list)
{
    // The flag is cleared at the end, so an object reached again along another path does no second
    // update unless it has been flagged anew.
    if (getRefreshFlag() != 1)
        return;
    for (unsigned i = 0; i < users_.count(); ++i)
        if (cn_constr* c = userAt(int(i)))
            c->updateDirection(list);
    setRefreshFlag(0);
}

void cn_object::refreshAll(cn_list& constraints, cn_list& list)
{
    // The counters must be zeroed before any updateDirection call, or what those calls add would
    // be wiped out again. The given constraints come first, then the flagged wholes.
    clearCountersDeep();
    cn_listCursor cursor(constraints);
    while (!cursor.finished())
        if (cn_element* element = listElement(cursor.next()))
            if (cn_constr* c = element->asConstraint())
                c->updateDirection(list);
    cn_list wholes;
    collectWholes(wholes);
    cn_listCursor wholeCursor(wholes);
    while (!wholeCursor.finished()) {
        cn_element* whole = listElement(wholeCursor.next());
        if (whole != nullptr && whole->isObject())
            static_cast<cn_object*>(whole)->refreshDirections(list);
    }
    setRefreshFlag(0);
}

int cn_object::canBeFreed(cn_list& objs, cn_list& others, int maxDof)
{
    // driveDof_ is this object's own share of the sum, so a difference means that the parts hold
    // driven freedom. On this and the next refusal objs and others are left as the caller passed
    // them.
    if (sumDriveDof(true) != driveDof_)
        return 0;
    if (maxDof != 0 && sumDrDof(true) != 0)
        return 0;
    // n is taken before constraints are dropped from objs below, so the dropped ones still count
    // in the answer. A negative n passes even with maxDof 0.
    int n = 0;
    countDofRec(n, objs, others, true);
    std::vector<cn_element*> doomed;
    cn_listCursor cursor(objs);
    while (!cursor.finished()) {
        cn_element* element = listElement(cursor.next());
        cn_constr* c = element == nullptr ? nullptr : element->asConstraint();
        if (c != nullptr && (c->getCnsCode() == cnCodeNetLink || c->getManager() == nullptr)) {
            cursor.erase();
            // The kill waits until the walk is over, because it can reach further constraints and
            // their lists.
            doomed.push_back(c);
        }
    }
    for (cn_element* c : doomed)
        c->killYourSelf(0);
    return maxDof >= n ? 1 : 0;
}

int cn_object::numUsers() const { return int(users_.count()); }
int cn_object::numCheckUsers() const { return int(checkUsers_.count()); }

// Null stands for an index out of range, an empty entry or a user that is not a constraint. Loops
// up to users_.count() therefore have to test each result.
cn_constr* cn_object::userAt(int index) const
{
    if (index < 0 || unsigned(index) >= users_.count())
        return nullptr;
    cn_element* element = users_.at(unsigned(index));
    return element == nullptr ? nullptr : element->asConstraint();
}

cn_constr* cn_object::checkUserAt(int index) const
{
    if (index < 0 || unsigned(index) >= checkUsers_.count())
        return nullptr;
    cn_element* element = checkUsers_.at(unsigned(index));
    return element == nullptr ? nullptr : element->asConstraint();
}

void cn_object::addSlave(cn_object* slave)
{
    // An object must not become its own master: loops that climb master_, such as the one in
    // addUserTo, would then not end.
    if (slave == nullptr || slave == this)
        return;
    if (slaveGroup_ == nullptr) {
        slaveGroup_ = new cn_slaveGroup;
        slaveGroup_->master = this;
    }
    // The slave leaves its former group before it enters this one, so that it is listed under one
    // master at a time. A slave already listed here is not entered again.
    if (slave->master_ != nullptr && slave->master_ != this)
        slave->master_->removeSlave(slave);
    if (!slaveGroup_->slaves.contains(slave))
        slaveGroup_->slaves.append(slave);
    slave->setMaster(this);
}

int cn_object::removeSlave(cn_object* slave)
{
    if (slaveGroup_ == nullptr || slave == nullptr)
        return 0;
    int found = 0;
    cn_listCursor cursor(slaveGroup_->slaves);
    while (!cursor.finished()) {
        if (cursor.next() == slave) {
            // Takes out the entry that next() has just returned and walks on, so repeated entries
            // go as well. The group stays even when it becomes empty, and tests of slaveGroup_
            // against null still treat this object as a master.
            cursor.erase();
            found = 1;
        }
    }
    if (found && slave->master_ == this)
        slave->master_ = nullptr;
    return found;
}

// ---- cn_netObj -----------------------------------------------------------------------------

cn_netObj::cn_netObj(CNManager* manager, const char* name) : cn_object(0, 0, manager, name)
{
    setKind(cnKindNetObj);
    // The same value that getDof reports as type, so the state and the reported type agree.
    setState(6);
    if (manager != nullptr)
        manager->registerElem(this);
}

const char* cn_netObj::className() const { return "cn_netObj"; }

int cn_netObj::valueText(int, char* buffer, int length) const
{
    if (buffer != nullptr && length > 0)
        buffer[0] = '\0';
    return 1;
}

int cn_netObj::getDof(int& n, int& type) const
{
    // A net object has no freedom of its own, so the answer is fixed and does not depend on the
    // counters.
    n = 0;
    type = 6;
    return 1;
}

// ---- helpers -------------------------------------------------------------------------------

const char* groupName(const cn_element* element)
{
    // Counter and buffer are shared by all calls. The returned text is valid only until the next
    // call, so a caller that keeps the name must copy it. The first call for a plain cn_object
    // gives "cn_objectGrp1"; a null element gives just "Grp" and the number, and longer names are
    // cut to fit.
    static long counter = 0;
    static char buffer[256];
    ++counter;
    std::snprintf(buffer, sizeof buffer, "%sGrp%ld", element != nullptr ? element->className() : "", counter);
    return buffer;
}

// Refuses the element if a member of the list has it as a whole on any level above. The result
// tells the counting methods whether to include its equations, so a constraint that is covered by
// a listed member is not counted beside it. Equality with a member is not tested.
int appendIfNoWholeContains(cn_list& list, cn_element* element)
{
    cn_listCursor cursor(list);
    while (!cursor.finished()) {
        cn_element* member = listElement(cursor.next());
        if (member != nullptr && member->hasWhole(element))
            return 0;
    }
    list.append(listEntry(element));
    return 1;
}

void sweepUnmanaged(cn_list& list)
{
    std::vector<cn_element*> doomed;
    cn_listCursor cursor(list);
    while (!cursor.finished()) {
        cn_element* element = listElement(cursor.next());
        if (element == nullptr)
            continue;
        // Two kinds leave the list: elements without a manager, which are also killed, and managed
        // ones whose evDofCount() is 0, which live on. Managed elements with a nonzero count stay
        // listed.
        if (element->getManager() == nullptr) {
            cursor.erase();
            doomed.push_back(element);
        } else if (element->evDofCount() == 0) {
            cursor.erase();
        }
    }
    // Killed after the walk: a kill may reach other members of the list.
    for (cn_element* element : doomed)
        element->killYourSelf(0);
}
