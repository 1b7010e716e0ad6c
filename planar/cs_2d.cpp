// planar/cs_2d.cpp
//
// cs_2d: construction, the creating operations that file descriptions, the value writers, the
// settings and the dumps. The rebuild and the change protocol live in cs_2dChange.cpp, the call
// protocol and the parameter search in cs_2dProtocol.cpp.
#include "planar/cs_2d.h"

#include "network/transfer/CSTO_NFT.h"
#include "network/graph/cn_arg.h"
#include "network/plans/ev_compos.h"
#include "network/graph/printableName.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_pt.h"

#include <cstring>

namespace {

// Turns calls on transfer objects into net descriptions and files each in one of two lists:
// identities, which merge elements, and constraints, which relate them. Filing also records which
// descriptions use each transfer object, normally through a place number kept in the object itself
// and otherwise in a table by address. Adding, removing or notifying sets the dirty flag of the
// list concerned and calls structureChanged, which leaves the rebuilding to later. The remaining
// operations pass values to the transformer or settings to the manager and its context. The
// position of a text in this table is its relation number.
const char* const kRelationTexts[] = {"==", ">=", "<=", ">", "<", "!="};

}   // namespace

// Nothing here keeps the new solver, so it belongs to the caller.
cs_virtInterface2d* createPlanarSolver()
{
    return new cs_2d();
}

cs_2d::cs_2d() : CNManager(nullptr), transformer_(this)
{
    getContext()->DBG_B_WEAK_DA = 1;
    // The iterative steps of this solver's plans name their debug plots after its configuration.
    getContext()->planCfgText = &planCfgText_;
}

cs_2d::~cs_2d()
{
    // The file is closed only while the protocol is on; pointer and flag are then cleared in
    // either case, before the net is taken down.
    if (protocolOn_ && protocolFile_ != nullptr)
        std::fclose(protocolFile_);
    protocolFile_ = nullptr;
    protocolOn_ = 0;
    // The context has nothing to synchronise with: no outside copy of the settings exists.
    resetNet();
    delete extPlan_;
    extPlan_ = nullptr;
    // The context holds the address of a member that is about to vanish, so the link is cut while
    // this object still exists.
    getContext()->planCfgText = nullptr;
}

// ---- relation texts ---------------------------------------------------------------------------

int cs_2d::parseRelation(const char* text)
{
    if (text == nullptr)
        return -1;
    // The index found is the relation number, so ">=" gives 1 and "!=" gives 5. The comparison is
    // exact; a text with a blank in it gives -1.
    for (int kind = 0; kind < 6; ++kind)
        if (std::strcmp(text, kRelationTexts[kind]) == 0)
            return kind;
    return -1;
}

const char* cs_2d::relationName(int relation)
{
    return descrRelationName(relation);
}

bool cs_2d::isValidRelation(const char* relation)
{
    return parseRelation(relation) != -1;
}

// ---- feature information, context ------------------------------------------------------------

int cs_2d::setFeatureInfo(CNFeatureInfo* info)
{
    attachedFeatureInfo_ = info;
    return CNManager::setFeatureInfo(info);
}

extPlanDefHandler2d* cs_2d::getExtPlanDefHandler()
{
    // The solver is its own handler for external plan definitions.
    return this;
}

cnContext* cs_2d::getContext()
{
    return CNManager::getContext();
}

cnContext* cs_2d::getContextSynced(int)
{
    return getContext();
}

bool cs_2d::holdsPlace(const cn_object* object) const
{
    // A null object fails both casts and so counts as holding no place.
    return dynamic_cast<const cn2_pt*>(object) != nullptr ||
           dynamic_cast<const cn2_crcl*>(object) != nullptr;
}

// ---- descriptions -----------------------------------------------------------------------------

netDescr* cs_2d::own(netDescr* description)
{
    // Ownership starts here and does not end with removal from a list: removeCns only unlists a
    // description, so pointers to it held elsewhere stay valid.
    descriptions_.emplace_back(description);
    return description;
}

bool cs_2d::isListedIn(const KVNArray<netDescr*>& list, const netDescr* description)
{
    const unsigned index = description->listIndex();
    // The stored index alone proves nothing, since both lists count from 0. A constraint with
    // index 3 is told from the identity at index 3 by comparing the pointer, and an index beyond
    // the end is rejected before it is read.
    return index < list.count() && *list.at(index) == description;
}

void cs_2d::file(KVNArray<netDescr*>& list, netDescr* description)
{
    // Taken before the append, the count is exactly the slot the description will get. removeCns
    // depends on this index to find it without a search.
    description->setListIndex(list.count());
    list.append(own(description));
    for (const CSTransfObj* object : description->usedObjects()) {
        if (object == nullptr)   // no element to remove, so nothing to find
            continue;
        std::vector<netDescr*>& users = usersOf(object);
        // Looking at the last entry is enough, because all objects of one description are filed in
        // a single run. With objects p, q, p the second p finds this description at the end of its
        // own list.
        if (users.empty() || users.back() != description)   // an object named twice counts once
            users.push_back(description);
    }
}

cs_2d::ObjectUsers* cs_2d::placeOf(const CSTransfObj* object)
{
    const CSTransfObj::SolverPlace& place = object->solverPlace();
    // The place must name this solver and lie within the table, and the entry must point back to
    // the object. The last test, just below, catches a place number left by an earlier solver at
    // the same address.
    if (place.solver != this || place.index >= usersByPlace_.size())
        return nullptr;
    ObjectUsers& users = usersByPlace_[place.index];
    return users.object == object ? &users : nullptr;
}

std::vector<netDescr*>& cs_2d::usersOf(const CSTransfObj* object)
{
    if (ObjectUsers* placed = placeOf(object))
        return placed->descriptions;
    CSTransfObj::SolverPlace& place = object->solverPlace();
    // An object has room for one solver's place only. While another solver holds it, this one
    // files the object by address and leaves the place alone.
    if (place.solver != nullptr && place.solver != this)
        return descriptionsOf_[object];
    // Free, or left by a solver that went at this address: the place becomes ours.
    unsigned index;
    // Numbers given back by takeUsersOf are used again before the table grows, so the table stays
    // as small as the largest number of objects placed at once.
    if (freePlaces_.empty()) {
        index = unsigned(usersByPlace_.size());
        usersByPlace_.emplace_back();
    } else {
        index = freePlaces_.back();
        freePlaces_.pop_back();
    }
    ObjectUsers& users = usersByPlace_[index];
    // Both directions are set together, entry to object and object to entry; placeOf accepts the
    // place only when they agree.
    users.object = object;
    place.solver = this;
    place.index = index;
    // Filed here by address while another solver held the place; the table is nearly always
    // empty, and asking an empty one first costs a call per new place.
    if (descriptionsOf_.size() != 0)
        users.descriptions = takeKeptByAddress(object);
    return users.descriptions;
}

std::vector<netDescr*> cs_2d::takeKeptByAddress(const CSTransfObj* object)
{
    std::vector<netDescr*> taken;
    if (std::vector<netDescr*>* kept = descriptionsOf_.find(object)) {
        taken = std::move(*kept);
        // The emptied entry is erased too, so that the table can become empty again and usersOf
        // can skip the lookup.
        descriptionsOf_.erase(object);
    }
    return taken;
}

std::vector<netDescr*> cs_2d::takeUsersOf(const CSTransfObj* object)
{
    ObjectUsers* placed = placeOf(object);
    if (placed == nullptr)
        return takeKeptByAddress(object);
    std::vector<netDescr*> taken;
    // The swap leaves the entry with an empty list, so the next object given this number does not
    // inherit the old users.
    taken.swap(placed->descriptions);
    placed->object = nullptr;
    CSTransfObj::SolverPlace& place = object->solverPlace();
    // The number is noted as free while the place still carries it; afterwards the object no
    // longer refers to this solver.
    freePlaces_.push_back(place.index);
    place.solver = nullptr;   // free for another solver
    return taken;
}

netDescr* cs_2d::addIdentity(netDescr* description)
{
    // An identity sets only the identity flag and addConstraint only the constraint flag, so the
    // rebuild can tell which kind of change took place.
    file(identityList_, description);
    identityDirty_ = 1;
    structureChanged();
    return description;
}

netDescr* cs_2d::addConstraint(netDescr* description)
{
    file(constraintList_, description);
    constraintDirty_ = 1;
    structureChanged();
    return description;
}

void cs_2d::notify(netDescr*)
{
    // The description is not looked at: any notification counts as a change of the identities.
    identityDirty_ = 1;
    structureChanged();
}

int cs_2d::removeCns(netDescr* description)
{
    if (description == nullptr)
        return 0;
    // Conditional entries that use the description go first, even when it turns out to be in
    // neither list and the result is 0.
    condHandler_.removeUsing(description);
    const bool constraint = isListedIn(constraintList_, description);
    if (!constraint && !isListedIn(identityList_, description))
        return 0;
    KVNArray<netDescr*>& list = constraint ? constraintList_ : identityList_;
    // The index has to be read before the description is marked as unlisted, which overwrites it.
    const unsigned index = description->listIndex();
    description->setListIndex(netDescr::kUnlisted);
    list.removeAt(index);   // the last one moves into index
    // With four entries, removing index 1 moves the entry from 3 to 1, and that one must learn its
    // new index. Removing index 3 leaves a count of 3, so there is nothing to renumber.
    if (index < list.count())
        (*list.at(index))->setListIndex(index);
    if (constraint)
        constraintDirty_ = 1;
    else
        identityDirty_ = 1;
    structureChanged();
    return 1;
}

int cs_2d::deactivateCns(netDescr* description)
{
    if (description == nullptr)
        return 0;
    description->deactivate();
    return 1;
}

int cs_2d::activateCns(netDescr* description)
{
    if (description == nullptr)
        return 0;
    description->activate();
    return 1;
}

CSTO_paramNFT* cs_2d::getCSTOConst(double value, const char* name)
{
    // The call is logged before it is carried out and flushed at once, so the line is in the file
    // even if the call does not return.
    if (protocolOn_ && protocolFile_ != nullptr) {
        std::fprintf(protocolFile_, "%4d: cs_2d::getCSTOConst(%lf, %s)\n", dbgProtNextNo(), value,
                     printableName(name));
        std::fflush(protocolFile_);
    }
    return constArgTransfer(value, name);
}

cn_arg* cs_2d::makeConstArg(double value, const char* name)
{
    cn_arg* arg = CNManager::makeConstArg(value, name);
    // A constant made by the manager itself is entered in the transformer with its transfer
    // object, so that both sides know the pair. An argument whose transfer object is missing or
    // not a CSTO_param is left out.
    if (arg != nullptr)
        if (auto* transfer = dynamic_cast<CSTO_param*>(arg->getTransferObject()))
            transformer_.constParamEntry(transfer, arg);
    return arg;
}

// Declaring an element in advance does nothing in this solver: an object gets its place in usersOf
// when the first description naming it is filed.
void cs_2d::declareTransfObjA(CSTransfObj*) {}
void cs_2d::declarePoint(CSTO2_point*) {}
void cs_2d::declareTransfObjB(CSTransfObj*) {}
void cs_2d::declareTransfObjC(CSTransfObj*) {}
void cs_2d::declareParam(CSTO_param*) {}

void cs_2d::setCircleMidPoint(CSTO2_point* point, CSTO2_circle* circle)
{
    transformer_.setCircleMidPoint(point, circle);
}

void cs_2d::setCircleRadius(CSTO_param* radius, CSTO2_circle* circle)
{
    transformer_.setCircleRadius(radius, circle);
}

netDescr* cs_2d::isSubFeatOf(CSTransfObj* sub, CSTransfObj* feature)
{
    // An element without a transfer object has no place in the network to link.
    if (sub == nullptr || feature == nullptr)
        return nullptr;
    return addConstraint(new NDisSubFeatOf(sub, feature, this, &transformer_));
}

netDescr* cs_2d::aeqa(CSTO_param* a, CSTO_param* b)
{
    return addIdentity(new NDaeqa(a, b, this, &transformer_));
}

netDescr* cs_2d::veqv(CSTO2_point* p, CSTO2_point* q)
{
    return addIdentity(new ND2veqv(p, q, this, &transformer_));
}

netDescr* cs_2d::leql(CSTO2_line* l1, CSTO2_line* l2, int sense)
{
    return addIdentity(new ND2leql(l1, l2, sense, this, &transformer_));
}

netDescr* cs_2d::lnEq(CSTO_param* y, CSTO_param* m, CSTO_param* x, CSTO_param* n,
                      const char* relation, bool simplify)
{
    // An unknown relation text is not refused here; it goes on as -1, as in the other operations
    // that take a relation.
    const int kind = parseRelation(relation);
    CSTO_param* a = nullptr;
    CSTO_param* b = nullptr;
    // When the merge rule applies, it has set a and b to the two parameters that are to be one,
    // and the equation is filed as an identity instead of a constraint.
    if (lnEqMergeRule(y, m, x, n, kind, simplify, a, b) != 0)
        return aeqa(a, b);
    return addConstraint(new NDlnEq(y, m, x, n, kind, this, &transformer_));
}

netDescr* cs_2d::sin(CSTO_param* y, CSTO_param* x, const char* relation)
{
    return addConstraint(new NDsin(y, x, parseRelation(relation), this, &transformer_));
}

netDescr* cs_2d::cos(CSTO_param* y, CSTO_param* x, const char* relation)
{
    return addConstraint(new NDcos(y, x, parseRelation(relation), this, &transformer_));
}

netDescr* cs_2d::atan2(CSTO_param* y, CSTO_param* a, CSTO_param* b, const char* relation)
{
    return addConstraint(new NDatan2(y, a, b, parseRelation(relation), this, &transformer_));
}

netDescr* cs_2d::abs(CSTO_param* y, CSTO_param* x, const char* relation)
{
    return addConstraint(new NDabs(y, x, parseRelation(relation), this, &transformer_));
}

netDescr* cs_2d::vtov(CSTO2_point* p, CSTO2_point* q, CSTO_param* distance, const char* relation)
{
    netDescr* d = new ND2vtov(p, q, distance, parseRelation(relation), this, &transformer_);
    // The description is the same in both cases; the distance decides the list. If it makes the
    // two points coincide they are merged as an identity, otherwise the distance is a constraint.
    return vtovMergesPoints(distance) ? addIdentity(d) : addConstraint(d);
}

netDescr* cs_2d::vslv(CSTO2_point* p, CSTO2_point* q, CSTO_param* angle)
{
    return addConstraint(new ND2vslv(p, q, angle, this, &transformer_));
}

netDescr* cs_2d::lagl(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* angle)
{
    netDescr* d = new ND2lagl(l1, l2, angle, this, &transformer_);
    // As with vtov, the angle alone decides whether the two lines are merged or only related.
    return laglMergesLines(angle) ? addIdentity(d) : addConstraint(d);
}

netDescr* cs_2d::ltol(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* distance, int sense)
{
    // ND2ltol takes the sense first, while ND2leql takes it after the lines.
    return addConstraint(new ND2ltol(sense, l1, l2, distance, this, &transformer_));
}

netDescr* cs_2d::vinl(CSTO2_point* point, CSTO2_line* line)
{
    return addConstraint(new ND2vinl(point, line, this, &transformer_));
}

netDescr* cs_2d::vinc(CSTO2_point* point, CSTO2_circle* circle)
{
    return addConstraint(new ND2vinc(point, circle, this, &transformer_));
}

netDescr* cs_2d::ltgc(CSTO2_line* line, CSTO2_circle* circle, int side)
{
    return addConstraint(new ND2ltgc(line, circle, side, this, &transformer_));
}

netDescr* cs_2d::ctgc(CSTO2_circle* c1, CSTO2_circle* c2, int side)
{
    return addConstraint(new ND2ctgc(c1, c2, side, this, &transformer_));
}

int cs_2d::addCondCnss(const char* name, const std::vector<netDescr*>& conditions,
                       const std::vector<int>& negations, const std::vector<netDescr*>& thens)
{
    // The entry keeps to the given descriptions, which is why removeCns clears the entries using a
    // description before it unlists it.
    condHandler_.push(new cn_condCnssEntryND(name, conditions, negations, thens, getContext()));
    return 0;
}

netDescr* cs_2d::hintXHSpts2(const CSConfigInfo2* tag, const std::vector<CSTO2_point*>& points)
{
    // A hint without a tag has no side to keep: create refuses it like a wrong point count.
    NDxhsPts2* hint = NDxhsPts2::create(tag, points, this, &transformer_);
    // Only a hint that was really created is filed; after a refusal the lists and flags stay as
    // they were.
    return hint != nullptr ? addConstraint(hint) : nullptr;
}

// ---- values and identities --------------------------------------------------------------------

int cs_2d::setCircleValue(CSTO2_circle* circle, const CSTO2_circle* source)
{
    return transformer_.setCircleValue(circle, source);
}

int cs_2d::setLineValue(CSTO2_line* line, const CSTO2_line* source)
{
    return transformer_.setLineValue(line, source);
}

int cs_2d::setPointValue(CSTO2_point* point, const CSTO2_point* source)
{
    return transformer_.setPointValue(point, source);
}

int cs_2d::setParamValue(CSTO_param* param, const CSTO_param* source)
{
    return transformer_.setParamValue(param, source);
}

void cs_2d::listPointMap(std::vector<std::pair<CSTO2_point*, std::vector<CSTO2_point*>>>& groups)
{
    transformer_.listPointMap(groups);
}

void cs_2d::collectIdentPoints(std::vector<CSTO2_point*>& points, CSTO2_point* point)
{
    transformer_.collectIdentPoints(points, point);
}

int cs_2d::notifyFixChanged(CSTransfObj*)
{
    // A fixed or released element changes the DOF of its object: the whole net is rebuilt, and
    // a change begun before must be begun again.
    identityDirty_ = 1;
    // Both flags are set because a fixed element can appear in identities and constraints alike,
    // and the element passed in is not examined.
    constraintDirty_ = 1;
    structureChanged();
    changedElement_ = nullptr;
    changedObject_ = nullptr;
    return 1;
}

int cs_2d::notifyFixed(CSTransfObj* element)
{
    return notifyFixChanged(element);
}

int cs_2d::notifyReleased(CSTransfObj* element)
{
    return notifyFixChanged(element);
}

void cs_2d::setActFeature(CSTransfObj* feature)
{
    // The manager works with network objects, so the feature is translated first; null is passed
    // on as null.
    CNManager::setActFeature(feature != nullptr ? transformer_.featureObjectOf(feature) : nullptr);
}

// ---- settings ---------------------------------------------------------------------------------

void cs_2d::setVerbose(int verbose)
{
    verbose_ = verbose;
    cnContext* context = getContext();
    // Turning verbose on sets a chosen group of switches and leaves the others alone; turning it
    // off clears the print switches as a whole, including those set by other means.
    if (verbose != 0) {
        context->DBG_P_COM_CNMNG_CNEL = 1;
        context->DBG_P_CRE_CNELEM_FREE = 1;
        context->DBG_P_COM_DISTRCMD = 1;
        context->DBG_P_TIME_DRAG = 1;
        context->DBG_P_FUNC_CNMNG_DRAG = 1;
        context->DBG_P_BUILDPLAN = 1;
        context->DBG_P_BUILDPLAN_IT = 1;
    } else {
        context->clearPrintSwitches();
        context->DBG_P_COM_CNMNG_CNEL = 0;
    }
    // Comes last, once the switches have their new values; the other setters that change switches
    // or limits keep the same order.
    context->refreshSwitchWindow();
}

void cs_2d::setTolerance(double tolerance)
{
    CNManager::setTolerance(tolerance);
}

void cs_2d::setMaxGuesses(int maxGuesses)
{
    // A negative count is ignored and the earlier limit stays; 0 is accepted.
    if (maxGuesses < 0)
        return;
    CNManager::setMaxGuesses(maxGuesses);
    getContext()->refreshSwitchWindow();
}

void cs_2d::setUseTypeOrder(int use)
{
    getContext()->DBG_B_USE_TYPE_IN_DA = use;
    getContext()->refreshSwitchWindow();
}

void cs_2d::setCanTryOtherPlan(int noRetry)
{
    // The argument is the opposite of the setting: 0 allows other distributions to be tried, any
    // other value forbids it.
    setTryOtherDistributions(noRetry == 0 ? 1 : 0);
    getContext()->refreshSwitchWindow();
}

void cs_2d::setIterPlanType(int type)
{
    // The caller numbers the two multi-variable plan types the other way round.
    switch (type) {
    case 1: setPlanType(2); break;
    case 2: setPlanType(1); break;
    case 3: setPlanType(3); break;
    // Every number outside 1 to 3, negative ones included, selects type 0.
    default: setPlanType(0); break;
    }
}

// ---- dumps ------------------------------------------------------------------------------------

void cs_2d::printPlans()
{
    // The external plan and the manager's own plan can exist side by side; each is printed if
    // present, the external one first.
    if (extPlan_ != nullptr)
        extPlan_->print_id();
    if (ev_base* plan = getPlan())
        plan->print_id();
}

void cs_2d::dumpBySwitches()
{
    // The switches are independent, so one call can write several dumps, in this fixed order. The
    // graph dumps take a mode number, and the BG1G switch stands for mode 3.
    cnContext* context = getContext();
    if (context->DBG_B_DUMP_TRF)
        transformer_.print();
    if (context->DBG_B_DUMP_FEAT)
        dumpFeatureHierarchy(nullptr, false);
    if (context->DBG_B_DUMP_NET)
        dumpElements();
    if (context->DBG_B_DUMP_BG0)
        dumpBipartiteGraph(0);
    if (context->DBG_B_DUMP_BG1)
        dumpBipartiteGraph(1);
    if (context->DBG_B_DUMP_BG2)
        dumpBipartiteGraph(2);
    if (context->DBG_B_DUMP_BG1G)
        dumpBipartiteGraph(3);
    if (context->DBG_B_DUMP_DISTR)
        dumpDistribution();
    if (context->DBG_B_DUMP_CNS)
        printResiduals(true);
    if (context->DBG_B_DUMP_OBJ)
        printObjects();
    if (context->DBG_B_DUMP_PLAN)
        printPlans();
}
