// planar/CN2D_transformer.cpp
#include "planar/CN2D_transformer.h"

#include "network/CNManager.h"
#include "network/graph/cn_arg.h"
#include "network/graph/cn_constr.h"
#include "network/graph/cn_element.h"
#include "network/graph/printableName.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace {

// Pair tables of a symmetric relation (distance, circle tangency) key the two classes by
// (larger address, smaller address), so either order of the arguments finds one pair.
AddressPair orderedPair(const void* a, const void* b)
{
    // Objects at 0x10 and 0x20 give the pair (0x20, 0x10) whichever of them is named first.
    return wordKeyOf(a) > wordKeyOf(b) ? addressPairOf(a, b) : addressPairOf(b, a);
}

// Testing the low bit also works for a negative count, where the remainder n % 2 would be -1
// instead of 1.
bool isOdd(int n) { return (n & 1) != 0; }

bool hasText(const char* text) { return text != nullptr && text[0] != '\0'; }

// The type string of a new object: the transfer object's own description, or the kind letter
// when it has none beyond its interface's class name.
const char* typeStringFor(const CSTransfObj* transfer, const char* className, const char* letter)
{
    const char* description = transfer->getDescription();
    if (!hasText(description) || std::strcmp(description, className) == 0)
        return letter;
    return description;
}

template <class Index>
cn_constr* valueAt(const Index& index, AddressPair key)
{
    // A key that is absent and a key whose slot is still empty both give null, so callers need a
    // single test.
    auto* value = index.find(key);
    return value != nullptr ? *value : nullptr;
}

}  // namespace

CN2D_transformer::CN2D_transformer(CNManager* manager)
    : manager_(manager)
{
}

CN2D_transformer::~CN2D_transformer() = default;   // the dictionary deletes its entries

// ---- entry look-ups ----------------------------------------------------------------------------

cn2_pointDictEntry* CN2D_transformer::pointEntry(CSTO2_point* point)
{
    return dictionary_.pointEntry(point);
}

cn2_paramDictEntry* CN2D_transformer::paramEntry(CSTO_param* param)
{
    return dictionary_.paramEntry(param);
}

cn2_lineDictEntry* CN2D_transformer::lineEntry(CSTO2_line* line)
{
    return dictionary_.lineEntry(line);
}

cn2_circleDictEntry* CN2D_transformer::circleEntry(CSTO2_circle* circle)
{
    return dictionary_.circleEntry(circle);
}

cn2_paramDictEntry* CN2D_transformer::constParamEntry(CSTO_param* param, cn_arg* arg)
{
    return dictionary_.constParamEntry(param, arg);
}

cn2_dictEntry* CN2D_transformer::entryOf(CSTransfObj* object)
{
    return dictionary_.entryOf(object);
}

cn2_dictEntry* CN2D_transformer::repEntryOf(CSTransfObj* object, int* senseCounter)
{
    return entryOf(object)->findRep(senseCounter);
}

// ---- network objects ---------------------------------------------------------------------------

std::string CN2D_transformer::makeName(CSTransfObj* transfer, const char* prefix,
                                       const char* kind, long& counter) const
{
    // The transfer object's own name wins, without the prefix and without using up a number.
    // Otherwise a counter at 3 gives "point3" and moves on to 4, and a frozen parameter at counter
    // 0 becomes "const param0".
    const char* name = transfer->getName();
    if (hasText(name))
        return name;
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s%s%ld", prefix, kind, counter++);
    return buffer;
}

void CN2D_transformer::finishObject(cn_object* object, CSTransfObj* transfer,
                                    const char* typeString)
{
    object->setTypeString(typeString);
    // Only a fixed or frozen object has its degrees of freedom updated here; with another status
    // they stay as the constructor left them. Frozen parameters need more than this and are
    // handled in paramObject.
    const int status = transfer->getStatus();
    if (status == CSTO_fixed || status == CSTO_frozen)
        object->updateDof();
}

cn_object* CN2D_transformer::pointObject(cn2_pointDictEntry* entry)
{
    // The network object is made on first demand and kept in the entry, so later relations on the
    // same class get the same object. The other makers below work the same way.
    if (entry->netObject() != nullptr)
        return entry->netObject();
    CSTO2_point* point = entry->point();
    auto* object = new cn2_pt(point, manager_, makeName(point, "", "point", pointCount_).c_str());
    entry->setNetObject(object);
    finishObject(object, point, typeStringFor(point, "CSTO2_point", "p"));
    return object;
}

cn_object* CN2D_transformer::paramObject(cn2_paramDictEntry* entry)
{
    if (entry->netObject() != nullptr)
        return entry->netObject();
    CSTO_param* param = entry->param();
    const int status = param->getStatus();
    // The prefix goes into a generated name only; a frozen parameter with a name of its own keeps
    // it unchanged.
    const char* prefix = status == CSTO_frozen ? "const " : "";
    auto* arg = new cn_arg(param, manager_, makeName(param, prefix, "param", paramCount_).c_str());
    entry->setNetObject(arg);
    arg->setTypeString(typeStringFor(param, "CSTO_param", "d"));
    if (status == CSTO_fixed) {
        arg->updateDof();
    } else if (status == CSTO_frozen) {
        // A frozen parameter is a constant: no DOF at all, rather than one fixed DOF.
        arg->addDof(-arg->dofCount(), -arg->fixedDofCount());
        // The manager is told after the counts have been brought to zero, so it does not see the
        // old ones.
        manager_->notifyChangeOfDOF(arg);
    }
    return arg;
}

cn_object* CN2D_transformer::lineObject(cn2_lineDictEntry* entry)
{
    if (entry->netObject() != nullptr)
        return entry->netObject();
    CSTO2_line* line = entry->line();
    // A bound parameter is resolved to its representative's argument before the line is built,
    // because the constructor takes it.
    cn_arg* bound = entry->boundParam() != nullptr ? paramRepArg(entry->boundParam()) : nullptr;
    auto* object =
        new cn2_line(line, manager_, makeName(line, "", "line", lineCount_).c_str(), bound);
    entry->setNetObject(object);
    finishObject(object, line, typeStringFor(line, "CSTO2_line", "o"));
    return object;
}

cn_object* CN2D_transformer::circleObject(cn2_circleDictEntry* entry)
{
    if (entry->netObject() != nullptr)
        return entry->netObject();
    CSTO2_circle* circle = entry->circle();
    CSTO2_point* boundMid = entry->boundMidPoint();
    CSTO_param* boundRadius = entry->boundRadius();
    // The bound parts come first, so the circle is built over them instead of new ones.
    auto* midPoint =
        boundMid != nullptr ? static_cast<cn2_pt*>(pointRepObject(boundMid)) : nullptr;
    cn_arg* radius = boundRadius != nullptr ? paramRepArg(boundRadius) : nullptr;
    auto* object = new cn2_crcl(circle, manager_,
                                makeName(circle, "", "circle", circleCount_).c_str(), midPoint,
                                radius);
    entry->setNetObject(object);
    finishObject(object, circle, typeStringFor(circle, "CSTO2_circle", "o"));
    // The mid point's object was finished with the status of its class representative, which may
    // be free while the bound point is not. The bound point's own status is therefore looked at
    // again here.
    if (boundMid != nullptr && boundMid->getStatus() != CSTO_free && object->midPoint() != nullptr)
        object->midPoint()->updateDof();
    return object;
}

cn_object* CN2D_transformer::entryObject(cn2_dictEntry* entry)
{
    // The entry's dynamic type picks the maker. An entry that is none of the four geometric kinds
    // falls through to the plain object below, whose transfer object must not be null because its
    // status and name are read.
    if (auto* point = dynamic_cast<cn2_pointDictEntry*>(entry))
        return pointObject(point);
    if (auto* param = dynamic_cast<cn2_paramDictEntry*>(entry))
        return paramObject(param);
    if (auto* line = dynamic_cast<cn2_lineDictEntry*>(entry))
        return lineObject(line);
    if (auto* circle = dynamic_cast<cn2_circleDictEntry*>(entry))
        return circleObject(circle);
    if (entry->netObject() != nullptr)
        return entry->netObject();
    // A pure feature: a plain object that only carries the feature hierarchy.
    CSTransfObj* transfer = entry->transfer();
    const char* prefix = transfer->getStatus() == CSTO_frozen ? "const " : "";
    auto* object = new cn_object(
        0, 0, manager_, makeName(transfer, prefix, "pureFeature", pureFeatureCount_).c_str());
    // The plain object is registered explicitly, which none of the four makers above does for its
    // own kind.
    manager_->registerElem(object);
    entry->setNetObject(object);
    finishObject(object, transfer, transfer->getDescription());   // null or empty gives "?"
    return object;
}

cn_object* CN2D_transformer::featureObjectOf(CSTransfObj* object)
{
    // Accepts every kind of transfer object and makes a plain object for a pure feature, where
    // netObjectOf answers null instead.
    return entryObject(repEntryOf(object));
}

cn_object* CN2D_transformer::netObjectOf(CSTransfObj* object)
{
    // The kind is tested before any look-up, so asking about a pure feature leaves neither an
    // entry nor a network object behind.
    if (dynamic_cast<CSTO2_point*>(object) == nullptr &&
        dynamic_cast<CSTO_param*>(object) == nullptr &&
        dynamic_cast<CSTO2_line*>(object) == nullptr &&
        dynamic_cast<CSTO2_circle*>(object) == nullptr)
        return nullptr;
    return entryObject(repEntryOf(object));
}

cn_object* CN2D_transformer::findNetObject(CSTransfObj* object, int* senseCounter, bool viaRep)
{
    // A pure query: it uses find rather than entryOf, so nothing is made. When the object has no
    // entry the sense counter is left untouched.
    cn2_dictEntry* entry = dictionary_.find(object);
    if (entry == nullptr)
        return nullptr;
    if (viaRep)
        return entry->findRep(senseCounter)->netObject();
    // Without the representative no path is followed, so the sense is 0. The entry's own network
    // object may still be null, for instance when nothing has asked for it yet.
    if (senseCounter != nullptr)
        *senseCounter = 0;
    return entry->netObject();
}

cn_object* CN2D_transformer::pointRepObject(CSTO2_point* point)
{
    // Relations are built on the representative's object, so points that were merged earlier act
    // as one point in the network.
    return pointObject(pointEntry(point)->repEntry());
}

cn_arg* CN2D_transformer::paramRepArg(CSTO_param* param)
{
    return static_cast<cn_arg*>(paramObject(paramEntry(param)->repEntry()));
}

cn_object* CN2D_transformer::lineRepObject(CSTO2_line* line, int* senseCounter)
{
    // The counter receives the reversals between the line and its representative. Callers for whom
    // direction is irrelevant, such as vinl, pass null.
    return lineObject(static_cast<cn2_lineDictEntry*>(lineEntry(line)->findRep(senseCounter)));
}

cn_object* CN2D_transformer::circleRepObject(CSTO2_circle* circle)
{
    return circleObject(circleEntry(circle)->repEntry());
}

// ---- argument links ----------------------------------------------------------------------------

void CN2D_transformer::fixArg(cn_arg* argument, double value)
{
    // cn_lnEq takes y, m, x, n for y = m·x + n, so this states argument = 1·value + 0; for a value
    // of pi the argument is held at pi.
    new cn_lnEq(argument, manager_->makeConstArg(1.0, nullptr),
                manager_->makeConstArg(value, nullptr), manager_->makeConstArg(0.0, nullptr),
                manager_, "");
}

void CN2D_transformer::tieArgs(cn_arg* argument, cn_arg* existing, double factor, double offset)
{
    // One parameter used twice for the same relation is already tied to itself.
    if (argument == existing && factor == 1.0 && offset == 0.0)
        return;
    // States argument = factor·existing + offset. An argument tied to itself with another factor
    // or offset still becomes a constraint and is left for the network to deal with.
    new cn_lnEq(argument, manager_->makeConstArg(factor, nullptr), existing,
                manager_->makeConstArg(offset, nullptr), manager_, "");
}

cn2_dagd* CN2D_transformer::findDirection(cn2_dictEntry* first, cn2_dictEntry* second,
                                          int* reversed) const
{
    // Both orders are tried because the table holds a pair under the order in which it was first
    // stated. The keys are dictionary entries, so callers must pass representatives. The flag is
    // written only when a constraint is found, which is why callers initialise it.
    if (auto* found = directionPairs_.find(addressPairOf(first, second)); found && *found) {
        *reversed = 0;
        return *found;
    }
    if (auto* found = directionPairs_.find(addressPairOf(second, first)); found && *found) {
        *reversed = 1;
        return *found;
    }
    return nullptr;
}

void CN2D_transformer::setRelationOf(cn_constr* constraint, int relation)
{
    // A relation of -1 means that none was given, and the constraint keeps the one it was
    // constructed with.
    if (relation != -1)
        constraint->setRelation(relation);
}

// ---- relation builders -------------------------------------------------------------------------

int CN2D_transformer::linkSubFeature(CSTransfObj* sub, CSTransfObj* feature)
{
    // Either side may be a pure feature, so both go through featureObjectOf, which makes the
    // objects when needed.
    manager_->linkSubFeatures(featureObjectOf(sub), featureObjectOf(feature));
    return 1;
}

int CN2D_transformer::aeqa(CSTO_param* a, CSTO_param* b)
{
    cn2_paramDictEntry* repA = paramEntry(a)->repEntry();
    cn2_paramDictEntry* repB = paramEntry(b)->repEntry();
    // The builders from here on share their result codes: 2 when the relation already holds, 1
    // when it was made, and 0 when it contradicts what is there.
    if (repA == repB)
        return 2;
    repB->merge(repA);   // a refused merge warns; the identity is still reported as made
    return 1;
}

int CN2D_transformer::veqv(CSTO2_point* p, CSTO2_point* q)
{
    cn2_pointDictEntry* repP = pointEntry(p)->repEntry();
    cn2_pointDictEntry* repQ = pointEntry(q)->repEntry();
    if (repP == repQ)
        return 2;
    // The key must be built with orderedPair, as vtov does, or a distance stated as (q, p) would
    // be missed. Inequalities are not in this table, so they do not stop a merge.
    if (valueAt(vtovPairs_, orderedPair(repP, repQ)) != nullptr)
        return 0;   // a distance between the two classes already keeps them apart
    repQ->merge(repP);
    return 1;
}

int CN2D_transformer::leql(CSTO2_line* l1, CSTO2_line* l2, int sense)
{
    // One counter collects the reversals of both lines, since only their common parity matters: an
    // odd sum means that exactly one of the two runs against its representative.
    int s = 0;
    auto* rep1 = static_cast<cn2_lineDictEntry*>(lineEntry(l1)->findRep(&s));
    auto* rep2 = static_cast<cn2_lineDictEntry*>(lineEntry(l2)->findRep(&s));
    // In one class the parity settles the question. With s = 1, a request for sense 1 already
    // holds and gives 2, while a request for sense 0 contradicts and gives 0.
    if (rep1 == rep2)
        return isOdd(s) == isOdd(sense) ? 2 : 0;
    int reversed = 0;
    // Any recorded direction constraint between the two classes, in either order and whatever its
    // angle, refuses the merge. ltol records such constraints too.
    if (findDirection(rep1, rep2, &reversed) != nullptr)
        return 0;
    // The asked sense is between the lines, but the merge is between the representatives. If l1
    // runs against rep1, l2 runs with rep2 and sense 0 is asked, the sum is 1 and the classes are
    // joined reversed.
    rep2->merge(rep1, isOdd(sense + s) ? 1 : 0);
    return 1;
}

int CN2D_transformer::vtov(CSTO2_point* p, CSTO2_point* q, CSTO_param* distance, int relation)
{
    // An equality with a distance frozen at 0 is an identity, so the points are merged instead of
    // constrained. An inequality with such a distance goes on below.
    if (distance->isFrozenAt(0.0) && (relation == -1 || relation == cnRelEqual))
        return veqv(p, q);
    cn2_pointDictEntry* repP = pointEntry(p)->repEntry();
    cn2_pointDictEntry* repQ = pointEntry(q)->repEntry();
    cn_arg* a = paramRepArg(distance);
    // This must come before the network objects are fetched, since a distance constraint would
    // otherwise be built between a point and itself.
    if (repP == repQ) {
        // The points coincide: a frozen distance either already holds or never can.
        if (distance->isFrozen())
            return relationHolds(distance->getValue(), relation == -1 ? cnRelEqual : relation) ? 1
                                                                                            : 0;
        fixArg(a, 0.0);
        return 1;
    }
    auto* objP = static_cast<cn2_pt*>(pointObject(repP));
    auto* objQ = static_cast<cn2_pt*>(pointObject(repQ));
    if (relation != -1) {
        // Inequalities are not shared: each keeps its own check.
        auto* made = new cn2_vtov(objP, objQ, a, manager_, "");
        made->setRelation(relation);
        return 1;
    }
    // The subscript creates an empty slot for a new pair, which is then filled. A second distance
    // d2 between the same two classes adds no further geometric constraint; it is tied to the
    // first as d2 = 1·d1 + 0.
    cn2_vtov** slot = &vtovPairs_[orderedPair(repP, repQ)];
    if (*slot != nullptr)
        tieArgs(a, (*slot)->getArg(), 1.0, 0.0);
    else
        *slot = new cn2_vtov(objP, objQ, a, manager_, "");
    return 1;
}

int CN2D_transformer::vslv(CSTO2_point* p, CSTO2_point* q, CSTO_param* angle)
{
    cn_arg* a = paramRepArg(angle);
    cn2_pointDictEntry* repP = pointEntry(p)->repEntry();
    cn2_pointDictEntry* repQ = pointEntry(q)->repEntry();
    if (repP == repQ)
        return 1;   // one point has no slope to itself
    // Unlike a distance, a slope depends on the order of its points, so the key keeps the order
    // given and the opposite order is looked up separately.
    if (auto* same = vslvPairs_.find(addressPairOf(repP, repQ)); same && *same) {
        tieArgs(a, (*same)->getArg(), 1.0, 0.0);
        return 1;
    }
    if (auto* back = vslvPairs_.find(addressPairOf(repQ, repP)); back && *back) {
        // With pi/6 stored for q→p, the angle asked for p→q becomes pi/6 + pi = 7·pi/6.
        tieArgs(a, (*back)->getArg(), 1.0, kPi);   // q→p is p→q turned half round
        return 1;
    }
    // The constraint is stored under the representatives in the order stated, which is what the
    // two look-ups above rely on.
    vslvPairs_[addressPairOf(repP, repQ)] =
        new cn2_vslv(static_cast<cn2_pt*>(pointObject(repP)),
                     static_cast<cn2_pt*>(pointObject(repQ)), a, manager_, "");
    return 1;
}

int CN2D_transformer::lagl(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* angle)
{
    // As in leql, a single counter serves both lines: the angle changes by pi only when exactly
    // one of them runs against its representative.
    int s = 0;
    auto* rep1 = static_cast<cn2_lineDictEntry*>(lineEntry(l1)->findRep(&s));
    auto* rep2 = static_cast<cn2_lineDictEntry*>(lineEntry(l2)->findRep(&s));
    cn_arg* a = paramRepArg(angle);
    if (rep1 == rep2) {
        // One line: the angle is 0 when both run the same way through the class, else pi.
        if (angle->isFrozenAt(0.0))
            return isOdd(s) ? 0 : 2;
        if (angle->isFrozenAt(kPi))
            return isOdd(s) ? 2 : 0;
        // A line meets itself at 0 or pi and at no other angle, so any other frozen value
        // contradicts.
        if (angle->isFrozen())
            return 0;
        // An angle that is not frozen is held at the one value the class allows: pi when the lines
        // run opposite ways, otherwise 0.
        fixArg(a, isOdd(s) ? kPi : 0.0);
        return 1;
    }
    int reversed = 0;
    if (cn2_dagd* existing = findDirection(rep1, rep2, &reversed)) {
        // a = ±existing + c: the reversed pair measures the angle the other way round.
        const double offset = !isOdd(s) ? 0.0 : (reversed ? kPi : -kPi);
        // With 2·pi/3 stored and s odd, the same order gives a = 2·pi/3 - pi = -pi/3, and the
        // reversed order gives a = -2·pi/3 + pi = pi/3. With s even the offset is 0 and only the
        // sign can differ.
        tieArgs(a, existing->getArg(), reversed ? -1.0 : 1.0, offset);
        return 1;
    }
    auto* line1 = static_cast<cn2_line*>(lineObject(rep1));
    auto* line2 = static_cast<cn2_line*>(lineObject(rep2));
    // The constraint turns the representatives' directions; a line that runs against its class
    // sees that angle turned by pi (a' = a ± pi), which the found branch above relies on too.
    cn_arg* between = isOdd(s) ? a->makeOpposite(nullptr) : a;
    // What is stored is the angle between the representatives, not between the two lines asked
    // about, so a later call with other members of the same classes can be tied to it.
    directionPairs_[addressPairOf(rep1, rep2)] =
        new cn2_dagd(line1->direction(), line2->direction(), between, manager_, "");
    return 1;
}

// Two lines of one class are one geometric line, at distance 0 from itself. So, as with leql
// and vtov of coincident points: a class that runs against the asked sense contradicts (0); a
// frozen distance holds when it is 0 within kRelationEps (2), else contradicts (0); any other
// distance is tied to the constant 0 (1).
int CN2D_transformer::ltol(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* distance, int sense)
{
    // Parallel lines at distance 0 are one line, so the request becomes a merge, with leql's
    // result codes.
    if (distance->isFrozenAt(0.0))
        return leql(l1, l2, sense);
    // The counters are kept apart here: the parity of the sum decides how the representatives run
    // to each other, but the sign of the distance depends on s1 alone.
    int s1 = 0;
    int s2 = 0;
    auto* rep1 = static_cast<cn2_lineDictEntry*>(lineEntry(l1)->findRep(&s1));
    auto* rep2 = static_cast<cn2_lineDictEntry*>(lineEntry(l2)->findRep(&s2));
    const int s = sense + s1 + s2;
    cn_arg* a = paramRepArg(distance);
    if (rep1 == rep2) {
        if (isOdd(s))
            return 0;
        if (distance->isFrozen())
            return relationHolds(distance->getValue(), cnRelEqual) ? 2 : 0;
        fixArg(a, 0.0);
        return 1;
    }
    // Sense 1 asks l2 to run against l1, and each line may run against its class, so the
    // representatives run opposite ways when the sum is odd. The distance is measured from l1:
    // from a representative that runs against l1 it has the other sign.
    cn_arg* fromRep1 = isOdd(s1) ? a->makeNegated(nullptr) : a;
    // With sense 1, s1 = 1 and s2 = 0 the sum is 2: the representatives run the same way, so the
    // flag is 0, while the distance is passed negated because rep1 runs against l1.
    auto* made = new cn2_lpdl(static_cast<cn2_line*>(lineObject(rep1)),
                              static_cast<cn2_line*>(lineObject(rep2)), fromRep1, isOdd(s) ? 1 : 0,
                              manager_, "");
    int reversed = 0;
    // The angle constraint that belongs to the parallel pair is recorded, so that a later lagl
    // ties its angle to it and a later leql refuses to merge the classes. A direction already
    // recorded for the pair stays in place.
    if (findDirection(rep1, rep2, &reversed) == nullptr)
        directionPairs_[addressPairOf(rep1, rep2)] = made->getAngleCns();
    return 1;
}

int CN2D_transformer::vinl(CSTO2_point* point, CSTO2_line* line)
{
    auto* objPoint = static_cast<cn2_pt*>(pointRepObject(point));
    auto* objLine = static_cast<cn2_line*>(lineRepObject(line, nullptr));
    // The key is made of network objects, not of dictionary entries as in the direction and
    // distance tables. Merged points share one object, so stating the incidence again for another
    // point of the class is recognised and gives 2.
    if (!vinlPairs_.insert(addressPairOf(objPoint, objLine), true))
        return 2;
    new cn2_vinl(objPoint, objLine, manager_, "");
    return 1;
}

int CN2D_transformer::vinc(CSTO2_point* point, CSTO2_circle* circle)
{
    auto* objPoint = static_cast<cn2_pt*>(pointRepObject(point));
    auto* objCircle = static_cast<cn2_crcl*>(circleRepObject(circle));
    // As in vinl, the insert doubles as the test: it fails when this pair of objects is already
    // there, and no second constraint is made.
    if (!vincPairs_.insert(addressPairOf(objPoint, objCircle), true))
        return 2;
    new cn2_vinc(objPoint, objCircle, manager_, "");
    return 1;
}

int CN2D_transformer::ltgc(CSTO2_line* line, CSTO2_circle* circle, int side)
{
    int s = 0;
    cn2_dictEntry* repLine = lineEntry(line)->findRep(&s);
    cn2_circleDictEntry* repCircle = circleEntry(circle)->repEntry();
    auto* objLine = static_cast<cn2_line*>(lineObject(static_cast<cn2_lineDictEntry*>(repLine)));
    auto* objCircle = static_cast<cn2_crcl*>(circleObject(repCircle));
    // The stored flag belongs to the representative line, so the side has to be turned before it
    // is compared or stored. For a line running against its class, side 0 becomes 1 and any other
    // value becomes 0.
    if (isOdd(s))
        side = side == 0 ? 1 : 0;   // the class's line runs the other way: left becomes right
    cn2_ltgc** slot = &ltgcPairs_[addressPairOf(repLine, repCircle)];
    // One tangency is kept per line class and circle class: the same side again gives 2, the other
    // side contradicts and gives 0.
    if (*slot != nullptr)
        return (*slot)->getTangencyFlag() == side ? 2 : 0;
    *slot = new cn2_ltgc(objLine, objCircle, side, manager_, "");
    return 1;
}

int CN2D_transformer::ctgc(CSTO2_circle* c1, CSTO2_circle* c2, int side)
{
    cn2_circleDictEntry* rep1 = circleEntry(c1)->repEntry();
    cn2_circleDictEntry* rep2 = circleEntry(c2)->repEntry();
    auto* obj1 = static_cast<cn2_crcl*>(circleObject(rep1));
    auto* obj2 = static_cast<cn2_crcl*>(circleObject(rep2));
    // Tangency of circles is symmetric, so the ordered key finds the constraint again when c1 and
    // c2 are exchanged.
    cn2_ctgc** slot = &ctgcPairs_[orderedPair(rep1, rep2)];
    if (*slot != nullptr)
        return (*slot)->getTangencyFlag() == side ? 2 : 0;
    *slot = new cn2_ctgc(obj1, obj2, side, manager_, "");
    return 1;
}

int CN2D_transformer::sin(CSTO_param* y, CSTO_param* x, int relation)
{
    // The function relations from here to atan2 have no pair table: each call makes a constraint
    // of its own, even for operands it has seen before. The result argument comes first.
    setRelationOf(new cn_sin(paramRepArg(y), paramRepArg(x), manager_, ""), relation);
    return 1;
}

int CN2D_transformer::cos(CSTO_param* y, CSTO_param* x, int relation)
{
    setRelationOf(new cn_cos(paramRepArg(y), paramRepArg(x), manager_, ""), relation);
    return 1;
}

int CN2D_transformer::abs(CSTO_param* y, CSTO_param* x, int relation)
{
    setRelationOf(new cn_abs(paramRepArg(y), paramRepArg(x), manager_, ""), relation);
    return 1;
}

int CN2D_transformer::atan2(CSTO_param* y, CSTO_param* a, CSTO_param* b, int relation)
{
    setRelationOf(new cn_atan2(paramRepArg(y), paramRepArg(a), paramRepArg(b), manager_, ""),
                  relation);
    return 1;
}

int CN2D_transformer::lnEq(CSTO_param* y, CSTO_param* m, CSTO_param* x, CSTO_param* n,
                           int relation)
{
    // All four arguments are made before anything is decided, because the tests below ask them for
    // their constant value and their kind.
    cn_arg* argY = paramRepArg(y);
    cn_arg* argM = paramRepArg(m);
    cn_arg* argX = paramRepArg(x);
    cn_arg* argN = paramRepArg(n);
    if (relation == -1) {
        // y = m·x + n with constant operands states that two parameters are one; an angle is
        // never merged with a length.
        auto sameKind = [](const cn_arg* u, const cn_arg* v) { return u->isAngle() == v->isAngle(); };
        // With m or x equal to 0 the product vanishes and y = n remains. Here and below, operands
        // of different kinds are not merged, and the equation goes on to the ordinary constraint
        // at the end.
        if ((argM->equalsConst(0.0) || argX->equalsConst(0.0)) && sameKind(argN, argY))
            return aeqa(n, y);
        // With n = 0 the equation is y = m·x: m = 1 leaves y = x, and x = 1 leaves y = m.
        if (argN->equalsConst(0.0)) {
            if (argM->equalsConst(1.0) && sameKind(argY, argX))
                return aeqa(y, x);
            if (argX->equalsConst(1.0) && sameKind(argY, argM))
                return aeqa(y, m);
        }
        // With y = 0 the equation is n = -m·x: m = -1 leaves n = x, and x = -1 leaves n = m.
        if (argY->equalsConst(0.0)) {
            if (argM->equalsConst(-1.0) && sameKind(argN, argX))
                return aeqa(n, x);
            if (argX->equalsConst(-1.0) && sameKind(argN, argM))
                return aeqa(n, m);
        }
    }
    // Reached for every stated relation, including an explicit equality, since merging is tried
    // only when none was given.
    setRelationOf(new cn_lnEq(argY, argM, argX, argN, manager_, ""), relation);
    return 1;
}

int CN2D_transformer::xhsPts2(const CSConfigInfo2* tag, const std::vector<CSTO2_point*>& points)
{
    // A hint without a tag has no side to keep, and its checks would read the missing tag.
    if (points.size() != 3 || tag == nullptr)
        return 0;
    // The order of the three points is passed on unchanged. The result is 0 here as well, so a
    // caller cannot tell from it whether a hint was made.
    new cn2_xhs3Pts(static_cast<cn2_pt*>(pointRepObject(points[0])),
                    static_cast<cn2_pt*>(pointRepObject(points[1])),
                    static_cast<cn2_pt*>(pointRepObject(points[2])), tag, manager_, "");
    return 0;
}

// ---- bindings, values, handles -----------------------------------------------------------------

void CN2D_transformer::setCircleMidPoint(CSTO2_point* point, CSTO2_circle* circle)
{
    // circleObject reads the binding once, when it builds the circle. A binding set after that
    // leaves the existing network object alone and takes effect at the next rebuild, since
    // bindings survive clear.
    dictionary_.bindMidPoint(point, circle);
}

void CN2D_transformer::setCircleRadius(CSTO_param* radius, CSTO2_circle* circle)
{
    dictionary_.bindRadius(radius, circle);
}

void CN2D_transformer::forgetBindings(const CSTransfObj* element)
{
    // Only the dictionary is changed; network objects already built over the element stay as they
    // are.
    dictionary_.forgetBindings(element);
}

int CN2D_transformer::setParamValue(CSTO_param* param, const CSTO_param* source)
{
    // The value goes to the representative's argument, which is made if missing, so it holds for
    // the whole class and not just for this parameter. The point, line and circle setters below do
    // the same.
    paramRepArg(param)->setValue(source->getValue(), 1);
    return 1;
}

int CN2D_transformer::setPointValue(CSTO2_point* point, const CSTO2_point* source)
{
    static_cast<cn2_pt*>(pointRepObject(point))->setFromTransfer(*source, 1);
    return 1;
}

int CN2D_transformer::setLineValue(CSTO2_line* line, const CSTO2_line* source)
{
    // No sense counter is passed, so the source's values reach the representative as they are,
    // even when this line runs against its class.
    static_cast<cn2_line*>(lineRepObject(line, nullptr))->setFromTransfer(*source, 1);
    return 1;
}

int CN2D_transformer::setCircleValue(CSTO2_circle* circle, const CSTO2_circle* source)
{
    static_cast<cn2_crcl*>(circleRepObject(circle))->setFromTransfer(*source, 1);
    return 1;
}

void CN2D_transformer::setHandle(CSTransfObj* object, int handle)
{
    // The handle is kept in the object's own entry, not in the representative's, so merged objects
    // have separate handles. It goes when clear deletes the entry.
    entryOf(object)->setHandle(handle);
}

int CN2D_transformer::getHandle(CSTransfObj* object)
{
    // Asking for the handle of an unknown object makes an entry for it.
    return entryOf(object)->handle();
}

// ---- lifecycle and listings --------------------------------------------------------------------

int CN2D_transformer::writeBack()
{
    return dictionary_.writeBack();
}

int CN2D_transformer::writeBackFrom(const std::vector<cn_object*>& objects, unsigned long plan)
{
    // The list of entries is kept per plan number, so that repeated steps of one plan skip the
    // walk over the whole dictionary. While the number stays the same, the objects passed in are
    // not looked at: a different set, or a merge that must be seen, needs a new number.
    if (!writeBackKept_ || writeBackPlan_ != plan) {
        std::unordered_set<const void*> sources;
        for (cn_object* object : objects) {
            // A representative is recognised by its network object or by its transfer object, so
            // both addresses are collected. A null transfer object is left out, or it would match
            // every representative that has no network object.
            sources.insert(object);
            if (CSTransfObj* transfer = object->getTransferObject())
                sources.insert(transfer);
        }
        writeBackEntries_ = dictionary_.entriesWrittenFrom(sources);
        writeBackPlan_ = plan;
        writeBackKept_ = true;
    }
    return CN2D_dictionary::writeBack(writeBackEntries_);
}

void CN2D_transformer::clear()
{
    // The kept list points to entries that the dictionary is about to delete, so it must be
    // dropped together with them, and the next writeBackFrom has to build it anew even for the
    // same plan number.
    writeBackEntries_.clear();
    writeBackKept_ = false;
    // The pair tables are keyed by addresses of entries and network objects. Left filled, they
    // could take a new entry at a reused address for an old one and report a relation as already
    // present.
    ltgcPairs_.clear();
    ctgcPairs_.clear();
    vincPairs_.clear();
    vinlPairs_.clear();
    vtovPairs_.clear();
    vslvPairs_.clear();
    directionPairs_.clear();
    dictionary_.clear();
    // Restarting the counters lets a rebuild in the same order generate the same names again.
    pureFeatureCount_ = 0;
    pointCount_ = 0;
    paramCount_ = 0;
    lineCount_ = 0;
    circleCount_ = 0;
}

void CN2D_transformer::reset(CSTransfObj*)
{
    // The network and the tables must be reset together, since the tables hold pointers to its
    // objects and constraints. The argument is not used.
    manager_->resetNet();
    clear();
}

void CN2D_transformer::print()
{
    std::printf("##########################################################\n");
    std::printf("##  Transformer\n\n");
    int number = 0;
    // Entries come in the order of their bit-reversed addresses, so the numbers printed can differ
    // from run to run and say nothing about the order of making.
    dictionary_.forEachEntry([&number](cn2_dictEntry* entry) {
        // findRep first: the line then shows the sense after the path was shortened.
        cn2_dictEntry* rep = entry->findRep(nullptr);
        const char* repName = rep != nullptr && rep->transfer() != nullptr
                                  ? printableName(rep->transfer())
                                  : "no ref found";
        std::printf("%3d : %s cno: %p ref:%s (%d)\n", ++number, printableName(entry->transfer()),
                    static_cast<void*>(entry->netObject()), repName, entry->sense());
    });
    std::printf("##########################################################\n\n");
}

void CN2D_transformer::listPointMap(
    std::vector<std::pair<CSTO2_point*, std::vector<CSTO2_point*>>>& groups)
{
    // Earlier contents are discarded, then each point is filed under its representative. If p was
    // merged into q and r stands alone, the result is q with {p} and r with an empty list.
    groups.clear();
    dictionary_.forEachEntry([&groups](cn2_dictEntry* entry) {
        auto* pointEntry = dynamic_cast<cn2_pointDictEntry*>(entry);
        if (pointEntry == nullptr)
            return;
        CSTO2_point* point = pointEntry->point();
        CSTO2_point* rep = pointEntry->repEntry()->point();
        std::printf("%s -> %s\n", printableName(point), printableName(rep));
        // A linear search keeps the groups in the order they are first met, at a cost that grows
        // with points times groups.
        auto group = groups.begin();
        while (group != groups.end() && group->first != rep)
            ++group;
        // The group may be opened by a member visited before its representative. The iterator is
        // taken anew from insert, because the insertion can move the vector's storage.
        if (group == groups.end())
            group = groups.insert(groups.end(), {rep, {}});
        if (point != rep)
            group->second.push_back(point);
    });
    std::printf("%d\n", static_cast<int>(groups.size()));
}

void CN2D_transformer::collectIdentPoints(std::vector<CSTO2_point*>& list, CSTO2_point* point)
{
    // An unknown point gets an entry here, before the walk starts, and then forms a class of its
    // own. The caller's list is appended to, not cleared, and the representative goes in first.
    cn2_pointDictEntry* rep = pointEntry(point)->repEntry();
    list.push_back(rep->point());
    dictionary_.forEachEntry([&list, rep](cn2_dictEntry* entry) {
        auto* pointEntry = dynamic_cast<cn2_pointDictEntry*>(entry);
        // Membership is tested by comparing representative entries, so points merged through
        // several steps are found as well.
        if (pointEntry != nullptr && pointEntry->repEntry() == rep)
            list.push_back(pointEntry->point());
    });
}
