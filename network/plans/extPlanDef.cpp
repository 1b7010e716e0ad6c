// network/plans/extPlanDef.cpp
#include "network/plans/extPlanDef.h"

#include "network/transfer/CSTransfObj.h"
#include "network/graph/cnElemCastException.h"
#include "network/graph/cn_arg.h"
#include "network/graph/cn_constr.h"
#include "network/graph/cn_element.h"
#include "network/containers/cn_list.h"
#include "network/plans/ev_arg.h"
#include "network/plans/ev_base.h"
#include "network/plans/ev_chk.h"
#include "network/plans/ev_simple.h"
#include "network/graph/printableName.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace {

// Live references by the transfer object they point to. Never destroyed: recorded plans held in
// statics may release their references after every other static is gone.
std::unordered_map<const CSTransfObj*, std::vector<extPlanRef*>>& liveRefs()
{
    // Created on first call, so a reference built during another static's initialization already
    // finds the map ready.
    static auto* refs = new std::unordered_map<const CSTransfObj*, std::vector<extPlanRef*>>();
    return *refs;
}

// Each live reference to a non-null object is listed once under that object. Null references are
// not listed, so the map never holds a null key.
void trackRef(extPlanRef* ref, const CSTransfObj* object)
{
    if (object != nullptr)
        liveRefs()[object].push_back(ref);
}

void untrackRef(extPlanRef* ref, const CSTransfObj* object)
{
    if (object == nullptr)
        return;
    auto found = liveRefs().find(object);
    if (found == liveRefs().end())
        return;
    std::vector<extPlanRef*>& refs = found->second;
    // The match is on the reference's own address, so other references to the same object stay
    // registered. The cost is linear in the number of references to that object.
    refs.erase(std::remove(refs.begin(), refs.end(), ref), refs.end());
    // An empty list is dropped so the map keeps keys only for objects that are still referred to.
    if (refs.empty())
        liveRefs().erase(found);
}

const char* nameOr(const char* name, const char* fallback)
{
    return name != nullptr ? name : fallback;
}

std::string nameOf(const CSTransfObj* object)
{
    // A null object and a null name both become the empty text, because building a std::string
    // from a null pointer is undefined.
    return object != nullptr && object->getName() != nullptr ? object->getName() : "";
}

std::string nameOf(const cn_element* element)
{
    return element != nullptr && element->getName() != nullptr ? element->getName() : "";
}

// A stored name as the dump prints it: an empty one stands for a missing reference.
const char* dumpName(const std::string& name)
{
    return printableName(name.empty() ? nullptr : name.c_str());
}

// Indexed by extPlanPurpose: purposeId returns the matching index as the id, so the order here
// must follow the enum from extPurposeSimple to extPurposeCompos.
const char* const kPurposeNames[] = {"ev_simple", "ev_guess", "ev_meas", "ev_chk", "ev_compos"};

cn_constr* takeConstraintOfKind(cn_list& constraints, int kind, const char* noneText)
{
    // The entry leaves the list even if the caller's typed cast then fails. Both exceptions, this
    // one and the cast's, end in makeConstructor's handler when the call came from there.
    cn_object* entry = constraints.takeKind(kind, true);
    if (entry == nullptr)
        throw cnElemCastException(noneText);
    return listElement(entry)->asConstraint();
}

}  // namespace

const char* evaluatorTypeName(int id)
{
    return evaluatorKindName(id);
}

int evaluatorTypeId(const char* name)
{
    // The 0 returned for a null or unknown name is also a kind that makeConstructor accepts: it
    // builds an ev_fail from it.
    if (name == nullptr)
        return 0;
    const auto& ids = evaluatorKindIds();
    auto found = ids.find(name);
    return found == ids.end() ? 0 : found->second;
}

// ---------------------------------------------------------------------------------------------
// extPlanRef

extPlanRef::extPlanRef(CSTransfObj* object) : object_(object)
{
    trackRef(this, object_);
}

// A copy must register its own address. The entry's vectors rely on this: when they grow, the
// elements are copied to new storage and the old ones destroyed, which registers the new addresses
// and removes the old ones.
extPlanRef::extPlanRef(const extPlanRef& other) : object_(other.object_)
{
    trackRef(this, object_);
}

extPlanRef& extPlanRef::operator=(const extPlanRef& other)
{
    if (this != &other)
        reset(other.object_);
    return *this;
}

extPlanRef::~extPlanRef()
{
    untrackRef(this, object_);
}

void extPlanRef::reset(CSTransfObj* object)
{
    // Must run before object_ changes, since the old pointer is the key under which this reference
    // is listed.
    untrackRef(this, object_);
    object_ = object;
    trackRef(this, object_);
}

const char* extPlanRef::name() const
{
    return object_ != nullptr ? object_->getName() : nullptr;
}

void extPlanRefForget(const CSTransfObj* dying)
{
    auto found = liveRefs().find(dying);
    if (found == liveRefs().end())
        return;
    // The pointers are cleared directly rather than through reset, which would call untrackRef and
    // erase from the very vector being walked. Once null, these references skip the map when they
    // are later reset or destroyed.
    for (extPlanRef* ref : found->second)
        ref->object_ = nullptr;
    liveRefs().erase(found);
}

// ---------------------------------------------------------------------------------------------
// extPlanDefEntry

extPlanDefEntry::extPlanDefEntry(const extPlanDefEntry& other)
    : kind_(other.kind_), handler_(other.handler_), hasTarget_(other.hasTarget_), target_(other.target_),
      targetName_(other.targetName_), args_(other.args_), argNames_(other.argNames_), cnss_(other.cnss_),
      cnsNames_(other.cnsNames_), config_(other.config_)
{
}

extPlanDefEntry::extPlanDefEntry(int kind, CSTransfObj* target, extPlanDefHandler* handler,
                                 const std::vector<CSTransfObj*>& args, int config)
    : kind_(kind), handler_(handler), hasTarget_(target != nullptr), target_(target),
      targetName_(nameOf(target)), config_(config)
{
    for (CSTransfObj* arg : args) {
        // args_ and argNames_ grow together, so index i means the same argument in both. The name
        // is kept as a copy because the reference may go null later.
        args_.emplace_back(arg);
        argNames_.push_back(nameOf(arg));
    }
}

extPlanDefEntry::extPlanDefEntry(extPlanDefHandler* handler, ev_base* step)
{
    // Called from a constructor, this runs the record of this class even if a derived class
    // overrides it.
    record(handler, step);
}

// Everything recorded earlier is cleared first, so an entry can be recorded again. The list links
// are left alone, so this also works on an entry that already belongs to a plan.
void extPlanDefEntry::record(extPlanDefHandler* handler, ev_base* step)
{
    handler_ = handler;
    hasTarget_ = false;
    target_.reset();
    targetName_.clear();
    args_.clear();
    argNames_.clear();
    cnss_.clear();
    cnsNames_.clear();
    kind_ = 0;
    config_ = 0;
    if (step == nullptr)
        return;
    kind_ = step->getKindId();
    config_ = step->getConfig();
    if (cn_object* target = step->getTarget()) {
        // Set even if the target has no transfer object. Such an entry still counts as having a
        // target, and buildStep then asks the handler to resolve a null reference.
        hasTarget_ = true;
        target_.reset(target->getTransferObject());
        targetName_ = nameOf(target);
    }
    for (int i = 0; i < step->getNumArgs(); ++i) {
        cn_object* arg = step->getArg(i);
        // A missing argument is stored as a null reference with an empty name instead of being
        // skipped, so position i still matches argument i of the step.
        args_.emplace_back(arg != nullptr ? arg->getTransferObject() : nullptr);
        argNames_.push_back(nameOf(arg));
    }
    for (int i = 0; i < step->getNumCnss(); ++i) {
        cn_constr* constraint = step->getCns(i);
        cnss_.emplace_back(constraint != nullptr ? constraint->getTransferObject() : nullptr);
        cnsNames_.push_back(nameOf(constraint));
    }
}

ev_base* extPlanDefEntry::resolve()
{
    return handler_ != nullptr ? handler_->buildStep(this) : nullptr;
}

ev_base* extPlanDefEntry::build()
{
    return handler_ != nullptr ? handler_->applyExtPlanDef(this) : nullptr;
}

bool extPlanDefEntry::kindNameStarts(const char* prefix) const
{
    const char* name = evaluatorTypeName(kind_);
    // A kind without a name matches no prefix, so for kind 0 all four classification methods give
    // false.
    return name != nullptr && std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

bool extPlanDefEntry::isGuess() const
{
    return kindNameStarts("gs");
}

bool extPlanDefEntry::isMeasurement() const
{
    return kindNameStarts("ms");
}

bool extPlanDefEntry::isPlainEvaluator() const
{
    return kindNameStarts("ev") && !hasTarget_;
}

bool extPlanDefEntry::isTargetEvaluator() const
{
    return kindNameStarts("ev") && hasTarget_;
}

// ---------------------------------------------------------------------------------------------
// extPlanDef

extPlanDef::extPlanDef(const extPlanDef& other)
{
    copyFrom(other);
}

extPlanDef::~extPlanDef()
{
    clear();
}

extPlanDefEntry* extPlanDef::append(extPlanDefEntry* entry)
{
    // Both links are overwritten, so the entry must not be null or still belong to another plan;
    // the destructor would otherwise delete it twice.
    entry->previous_ = last_;
    entry->next_ = nullptr;
    if (last_ != nullptr)
        last_->next_ = entry;
    else
        first_ = entry;
    last_ = entry;
    ++count_;
    return entry;
}

extPlanDefEntry* extPlanDef::clear()
{
    while (last_ != nullptr) {
        extPlanDefEntry* entry = last_;
        // The link has to be read before the entry is deleted.
        last_ = entry->previous_;
        delete entry;
    }
    // The loop empties the plan through last_ alone, which leaves first_ pointing at a deleted
    // entry until this line.
    first_ = nullptr;
    count_ = 0;
    return nullptr;
}

void extPlanDef::copyFrom(const extPlanDef& other)
{
    // Without this check, copying a plan onto itself would delete the entries before they could be
    // copied.
    if (&other == this)
        return;
    clear();
    for (const extPlanDefEntry* entry = other.first_; entry != nullptr; entry = entry->next_)
        append(new extPlanDefEntry(*entry));
}

void extPlanDef::dump() const
{
    std::fprintf(stderr, "-------------- extPlanDef ----------------\n");
    for (const extPlanDefEntry* entry = first_; entry != nullptr; entry = entry->next_) {
        std::fprintf(stderr, "%s (", printableName(evaluatorTypeName(entry->kind_)));
        // The conditional yields a temporary string that lives until the end of this statement, so
        // the pointer dumpName takes from it stays valid while the line is printed.
        std::fprintf(stderr, " %s :", dumpName(entry->hasTarget_ ? entry->targetName_ : std::string()));
        const size_t n = entry->argNames_.size();
        // A comma follows each argument but the last, which gets a space: a and b print as " a, b
        // )".
        for (size_t i = 0; i < n; ++i)
            std::fprintf(stderr, " %s%c", dumpName(entry->argNames_[i]), i + 1 < n ? ',' : ' ');
        std::fprintf(stderr, ")\n");
    }
    std::fprintf(stderr, "# ----------------------------------------\n\n");
}

// A running count goes up at a gs step and down at an ms step, and the highest value is kept. For
// gs, gs, ms, gs, ms, ms it runs 1, 2, 1, 2, 1, 0 and the result is 2. Other kinds leave it
// unchanged.
int extPlanDef::maxGuessDepth() const
{
    int depth = 0;
    int deepest = 0;
    for (const extPlanDefEntry* entry = first_; entry != nullptr; entry = entry->next_) {
        if (entry->isGuess())
            deepest = std::max(deepest, ++depth);
        else if (entry->isMeasurement())
            --depth;
    }
    return deepest;
}

// Walks the entries and the pairs side by side in one pass. With five entries, the pairs (1,2) and
// (3,1) give the configurations 0, 2, 0, 1, 0. A pair whose index repeats or goes backwards is
// never matched and also blocks the pairs after it, hence the required increasing order.
void extPlanDef::setConfigs(const std::vector<std::pair<int, int>>& pairs)
{
    if (pairs.empty())
        return;
    size_t i = 0;
    int j = 0;
    for (extPlanDefEntry* entry = first_; entry != nullptr; entry = entry->next_, ++j) {
        if (i < pairs.size() && pairs[i].first == j) {
            entry->config_ = pairs[i].second;
            ++i;
        } else {
            entry->config_ = 0;
        }
    }
}

void extPlanDef::record(extPlanDefHandler* handler, ev_base* step)
{
    if (step != nullptr && step->isSimpleStep() == 0) {
        // A composite is no step of its own kind (it would replay as ev_fail): its steps are
        // recorded in its place.
        step->toExtPlanDef(handler, this);
        return;
    }
    // A null step also lands here and becomes an empty entry of kind 0, which keeps its place in
    // the plan and replays as ev_fail under the base handler.
    append(new extPlanDefEntry(handler, step));
}

// ---------------------------------------------------------------------------------------------
// extPlanDefHandler

bool extPlanDefHandler::resolveTarget(CSTransfObj*, cn_element*&)
{
    // Because of this default, buildStep gives null for an entry with a target or arguments unless
    // a derived handler overrides the lookup.
    return false;
}

bool extPlanDefHandler::resolveArgument(CSTransfObj*, cn_element*&)
{
    return false;
}

bool extPlanDefHandler::resolveConstraint(CSTransfObj*, cn_element*&)
{
    return false;
}

// Each reference goes through resolveTarget, not resolveArgument. buildStep sends the arguments
// through here, so a derived handler's resolveTarget has to know argument objects as well.
bool extPlanDefHandler::resolveObjects(const std::vector<extPlanRef>& refs, std::vector<cn_element*>& elements)
{
    bool all = true;
    for (const extPlanRef& ref : refs) {
        cn_element* element = nullptr;
        if (!resolveTarget(ref.get(), element)) {
            // A failing lookup may have written to element, so it is set back to null. The walk
            // goes on after a failure so that the appended elements line up with refs.
            element = nullptr;
            all = false;
        }
        elements.push_back(element);
    }
    return all;
}

bool extPlanDefHandler::resolveArgs(const std::vector<extPlanRef>& refs, std::vector<cn_element*>& elements)
{
    bool all = true;
    for (const extPlanRef& ref : refs) {
        cn_element* element = nullptr;
        if (!resolveArgument(ref.get(), element)) {
            element = nullptr;
            all = false;
        }
        elements.push_back(element);
    }
    return all;
}

bool extPlanDefHandler::resolveCnss(const std::vector<extPlanRef>& refs, std::vector<cn_element*>& elements)
{
    bool all = true;
    for (const extPlanRef& ref : refs) {
        cn_element* element = nullptr;
        if (!resolveConstraint(ref.get(), element)) {
            element = nullptr;
            all = false;
        }
        elements.push_back(element);
    }
    return all;
}

// The constraints recorded in the entry are not read here. They are found afresh from the current
// users of the resolved arguments, so the step is tied to the network as it is at replay.
ev_base* extPlanDefHandler::buildStep(extPlanDefEntry* entry)
{
    cn_element* target = nullptr;
    if (entry->hasTarget() && !resolveTarget(entry->getTarget().get(), target))
        return nullptr;
    std::vector<cn_element*> args;
    if (!resolveObjects(entry->getArgs(), args))
        return nullptr;

    // The constraint that ties each argument to the target: the first of its users that also
    // holds the target, at most one per argument. Steps record their target among their
    // arguments, and every user of the target holds the target, so the target's own pick says
    // nothing about the step: it goes last, or the typed casts below, which take the first
    // constraint of their kind, would take whichever equation of the target was made first
    // (b = 3a + 1 rebuilt over c = 2b when that one came first).
    cn_list constraints;
    if (target != nullptr) {
        const cn_object* targetObject = target->asObject();
        auto appendTie = [&](cn_element* arg) {
            cn_object* object = arg != nullptr ? arg->asObject() : nullptr;
            if (object == nullptr)
                return;
            for (int i = 0; i < object->numUsers(); ++i) {
                cn_constr* user = object->userAt(i);
                if (user != nullptr && user->hasObject(targetObject)) {
                    constraints.append(listEntry(user));
                    return;
                }
            }
        };
        for (cn_element* arg : args)
            if (arg != target)
                appendTie(arg);
        for (cn_element* arg : args)
            if (arg == target)
                appendTie(arg);
    } else if (entry->getKind() == evKindChk) {
        // Without a target no ties can be looked up, and a check step would be built over an empty
        // list. Other kinds go on with a null target and no constraints.
        return nullptr;
    }
    return makeConstructor(entry->getKind(), target, constraints, entry->getConfig());
}

ev_base* extPlanDefHandler::makeConstructor(int kind, cn_element* target, cn_list& constraints, int config)
{
    // Ids above the last kind stop here; other ids without a case below leave step null and give
    // null as well.
    if (kind > evKindLast)
        return nullptr;
    ev_base* step = nullptr;
    try {
        switch (kind) {
        case 0:
        case evKindFail: step = new ev_fail(); break;
        case evKindNop: step = new ev_nop(); break;
        case evKindChk: step = new ev_chk(constraints); break;
        case evKindArgLnEq: {
            // The equation is taken before the target is cast, so if the target is not a cn_arg
            // the list has already lost that equation when null is returned.
            cn_lnEq* equation = castToCnLnEq(constraints);
            step = new ev_arg_lnEq(castToCnArg(target), equation);
            break;
        }
        case evKindArgAtan2: {
            cn_atan2* equation = castToCnAtan2(constraints);
            step = new ev_arg_atan2(castToCnArg(target), equation);
            break;
        }
        // This kind and gs_arg need just the target, so the constraint list stays as it was.
        case evKindArgNone: step = new ev_arg_none(castToCnArg(target)); break;
        case evKindGsArg: step = new gs_arg(castToCnArg(target)); break;
        default: break;
        }
    } catch (const cnElemCastException& e) {
        // Only failed casts are turned into a null result; any other exception passes through to
        // the caller.
        std::fprintf(stderr, "ERROR: extPlanDefHandler::makeConstructor(%s, %s) -> %s\n",
                     printableName(evaluatorTypeName(kind)),
                     target != nullptr ? target->getName() : "unknownObj", e.getText());
        return nullptr;
    }
    if (step != nullptr)
        step->setConfig(config);
    return step;
}

bool extPlanDefHandler::calcConfig(extPlanDefEntry*, int&)
{
    return false;
}

ev_base* extPlanDefHandler::applyExtPlanDef(extPlanDefEntry*)
{
    // With this default, extPlanDefEntry::build gives null; replay through buildStep does not
    // depend on it.
    return nullptr;
}

const char* extPlanDefHandler::elementTypeName(const cn_element*) const
{
    return "cn_element";
}

int extPlanDefHandler::kindOf(const cn_element* element) const
{
    return element != nullptr ? element->getKind() : 0;
}

int extPlanDefHandler::purposeId(const char* name) const
{
    // A null name matches nothing and falls through to the message, where nameOr keeps a null
    // pointer from reaching %s.
    for (int id = extPurposeSimple; id <= extPurposeCompos; ++id)
        if (name != nullptr && std::strcmp(name, kPurposeNames[id]) == 0)
            return id;
    std::printf("unknown purpose ID %s\n", nameOr(name, "(null)"));
    return extPurposeOther;
}

bool extPlanDefHandler::isGuessKind(int kind) const
{
    // Applies the same "gs" prefix rule as extPlanDefEntry::isGuess, so a change to one has to be
    // made in the other.
    const char* name = evaluatorTypeName(kind);
    return name != nullptr && std::strncmp(name, "gs", 2) == 0;
}

bool extPlanDefHandler::isGuessEntry(const extPlanDefEntry* entry) const
{
    return entry != nullptr && isGuessKind(entry->getKind());
}

// ---------------------------------------------------------------------------------------------
// Casts

cn_arg* castToCnArg(cn_element* element)
{
    // dynamic_cast gives null for a null pointer, so a missing target ends in the same exception
    // as one of the wrong class.
    auto* arg = dynamic_cast<cn_arg*>(element);
    if (arg == nullptr)
        throw cnElemCastException("can't cast cn_arg");
    return arg;
}

cn_lnEq* castToCnLnEq(cn_list& constraints)
{
    // The kind code selects the entry and the cast then confirms its class, which is why there are
    // two different messages. With several equations in the list the first one wins, so the order
    // in which buildStep appends them matters.
    auto* equation = dynamic_cast<cn_lnEq*>(takeConstraintOfKind(constraints, cnKindLnEq, "no cn_lnEq found"));
    if (equation == nullptr)
        throw cnElemCastException("can't cast cn_lnEq");
    return equation;
}

cn_atan2* castToCnAtan2(cn_list& constraints)
{
    auto* equation = dynamic_cast<cn_atan2*>(takeConstraintOfKind(constraints, cnKindAtan2, "no cn_atan2 found"));
    if (equation == nullptr)
        throw cnElemCastException("can't cast cn_atan2");
    return equation;
}
