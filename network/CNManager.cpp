// network/CNManager.cpp
#include "network/CNManager.h"

#include "network/matching/CNBiGrMtc.h"
#include "network/matching/CNBipartiteGraph.h"
#include "network/transfer/CSTO_NFT.h"
#include "network/graph/cn_arg.h"
#include "network/graph/cn_constr.h"
#include "network/graph/cn_element.h"
#include "network/plans/ev_base.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// -0.0 and +0.0 are one constant: keyed apart, the network would hold two arguments for zero.
double constantKey(double value)
{
    // The comparison treats both zeros as equal and gives back the positive one. The default name
    // of a constant is printed from this key, so zero shows no minus sign there.
    return value == 0.0 ? 0.0 : value;
}

}  // namespace

// ---- ElementTable --------------------------------------------------------------------------

bool ElementTable::hinted(const cn_element* element) const
{
    // The duplicate flag is not cleared when the second entry goes, so a table that once held an
    // element twice scans from then on.
    return !hasDuplicates_ && element->getManager() == owner_;
}

void ElementTable::setHint(cn_element* element, int index) const
{
    // The place is stored in the element, not in the table, which is why this can be a const
    // method. Elements of another manager keep the hint that their own manager gave them.
    if (hinted(element))
        element->setPlaceHint(cn_element::PlaceList(list_), unsigned(index));
}

void ElementTable::append(cn_element* element, int group, int type)
{
    if (element == nullptr || group == -1)
        return;
    // The look-up must come before the push, as it asks for an earlier entry. The new entry is
    // appended in either case. Once the flag is set, setHint below does nothing, so the hint of
    // the first entry is not overwritten.
    if (!hasDuplicates_ && findElement(element) >= 0)
        hasDuplicates_ = true;   // the first entry stays the one found
    entries_.push_back(Entry{element, group, type});
    setHint(element, count() - 1);
}

int ElementTable::findElement(const cn_element* element) const
{
    if (element == nullptr)
        return -1;
    if (hinted(element)) {
        const unsigned place = element->placeHint(cn_element::PlaceList(list_));
        // A hint can be out of date: a removed element keeps its old place, which may now be
        // beyond the end or belong to another element. Comparing the entry settles it, and a
        // mismatch means the element is not in the table, without a scan.
        return place < entries_.size() && entries_[place].element == element ? int(place) : -1;
    }
    for (int i = 0; i < count(); ++i)
        if (entries_[i].element == element)
            return i;
    return -1;
}

int ElementTable::findGroup(int group) const
{
    // Groups carry no hint, so this look-up costs time in proportion to the table, unlike
    // findElement for the manager's own elements.
    for (int i = 0; i < count(); ++i)
        if (entries_[i].group == group)
            return i;
    return -1;
}

int ElementTable::groupAt(int index) const
{
    return (index >= 0 && index < count()) ? entries_[index].group : -1;
}

void ElementTable::removeAt(int index)
{
    if (index < 0 || index >= count())
        return;
    // Removing index 0 from A, B, C leaves C, B, and C gets the hint 0. Indices kept from before a
    // removal may therefore name another element, and a loop that removes entries must look at the
    // same index again.
    entries_[index] = entries_.back();
    entries_.pop_back();
    // When the last entry itself was removed, index now equals the count and no entry has moved.
    if (index < count())
        setHint(entries_[index].element, index);
}

// ---- CNManagerElemData, Stopwatch ----------------------------------------------------------

CNManagerElemData::~CNManagerElemData()
{
    // Take each constant out first: its kill may call back into the manager.
    while (!constants.empty()) {
        cn_arg* arg = constants.begin()->second;
        constants.erase(constants.begin());
        if (arg != nullptr)
            arg->killYourSelf(0);
    }
    // Only the pointers are dropped here; the elements are not deleted through this list.
    elements.clear();
}

void Stopwatch::start()
{
    // A monotonic clock: setting the system time must not fire the watchdog.
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count();
    seconds_ = ms / 1000;
    // 1234567 ms are kept as 1234 seconds and 567000 microseconds.
    microseconds_ = (ms % 1000) * 1000;
}

double Stopwatch::elapsed() const
{
    Stopwatch now;
    // The local stopwatch started when it was constructed, so it holds the present time. The
    // microsecond difference may be negative and the sum still comes out right: from 1 s 900000 to
    // 3 s 100000 gives -0.8 + 2 = 1.2 seconds.
    return double(now.microseconds_ - microseconds_) * 1e-6 + double(now.seconds_ - seconds_);
}

// ---- construction --------------------------------------------------------------------------

CNManager::CNManager(MessageCallback messageCallback)
    : graph_(new CNBipartiteGraph(0, 0)),
      messageCallback_(messageCallback),
      objects_(new ElementTable(this, cn_element::kObjectTable)),
      constraints_(new ElementTable(this, cn_element::kConstraintTable)),
      elemData_(new CNManagerElemData)
{
    // The matching works on the graph, so the graph is made before it, and the destructor deletes
    // them in the opposite order.
    matching_ = new CNBiGrMtc(graph_);
    graph_->setInfoHandler(this);
    // The source group that stands for the user's change.
    changeGroup_ = graph_->addSourceGroup(0);
    // Last: the root registers itself, so the tables, the graph and the element list must exist.
    root_ = new cn_netObj(this, "");
}

CNManager::~CNManager()
{
    // The plan refers to objects of the network, so it goes before the elements are killed.
    resetChangeState();
    if (root_ != nullptr)
        root_->killYourSelf(0);
    root_ = nullptr;
    // This needs the tables, the graph and the element list in place, because a killed element
    // reports to unregisterElem, which uses all of them.
    killRemaining();
    // Each pointer is nulled at once: unregisterElem reads null as "being destroyed".
    delete objects_;
    objects_ = nullptr;
    delete constraints_;
    constraints_ = nullptr;
    delete matching_;
    matching_ = nullptr;
    delete graph_;
    graph_ = nullptr;
    // This kills the constants still held. They were made around the objects in
    // constantTransfers_, so those are deleted only afterwards. The element tables are already
    // null here, and unregisterElem returns at once when such a constant reports.
    delete elemData_;
    elemData_ = nullptr;
    for (auto& entry : constantTransfers_)
        delete entry.second;
    constantTransfers_.clear();
    groupOrder_.clear();
}

void CNManager::resetChangeState()
{
    delete plan_;
    plan_ = nullptr;
    settled_ = false;
    // The noted reach holds step numbers of the plan just deleted and must not be applied to the
    // next one.
    reach_.known = false;
    lastRunSettled_ = false;
    changeObject_ = nullptr;
    changeSelector_ = 0;
    changeObjects_.clear();
    changeSelectors_.clear();
    maxDofMode_ = 0;
    forgetLastValue();
}

void CNManager::killRemaining()
{
    // Objects first: each takes its constraints with it.
    while (objects_->count() > 0) {
        // Index 0 is read anew in each round, since a kill shrinks the table and moves its last
        // entry into the gap. A kill that is refused ends the loop, which would otherwise meet the
        // same element for ever.
        cn_element* element = objects_->at(0).element;
        if (element == nullptr || !element->killYourSelf(0))
            break;
    }
    while (!elemData_->elements.empty()) {
        if (!elemData_->elements.back()->killYourSelf(0))
            break;
    }
}

// ---- registration --------------------------------------------------------------------------

bool CNManager::traceOn() const
{
    return context_.DBG_P_COM_CNMNG_CNEL != 0;
}

void CNManager::traceRegistry(const char* format, const cn_element* element) const
{
    // The format has to take a pointer and then a string, in that order. It writes no line end of
    // its own, so the callers can add the group numbers to the same line.
    if (traceOn())
        std::fprintf(stderr, format, static_cast<const void*>(element), nameOf(element));
}

int CNManager::sinkTypeRank(const cn_element* element) const
{
    // The rank of the object's type letter in the default type order; unlisted types rank last.
    const char* order = context_.getTypeOrder(false, '\0');
    if (order == nullptr)
        return 0;
    const char* found = std::strchr(order, element->getTypeChar());
    // With an order of three letters, the third letter gets rank 2 and an unlisted one gets 3, the
    // length. A type of zero also gets 3, although strchr would match the terminator.
    return found != nullptr && element->getTypeChar() != '\0' ? int(found - order)
                                                              : int(std::strlen(order));
}

void CNManager::addEdgesOf(cn_constr* constraint, unsigned sourceGroup)
{
    for (int i = 0; i < constraint->numObjects(); ++i) {
        // An object that is null or not in the table yet gives no edge. Objects therefore have to
        // be registered before the constraints that use them, or the constraint must be linked
        // again through notifyRedirectLinks.
        int index = objects_->findElement(constraint->objectAt(i));
        if (index >= 0)
            graph_->addEdge(sourceGroup, unsigned(objects_->groupAt(index)));
    }
}

void CNManager::registerElem(cn_element* element)
{
    if (element == nullptr || elemData_ == nullptr || objects_ == nullptr || constraints_ == nullptr)
        return;
    traceRegistry("CNManager::registerElem(%p) %s->", element);
    if (isRegistered(element)) {
        if (traceOn())
            std::fprintf(stderr, "ERROR: element is already registered!\n");
        return;
    }
    // The hint is the index that the push below will fill, so it is taken from the size before the
    // push. An element of another manager gets no hint here, and placeOf finds it by a scan.
    if (element->getManager() == this)
        element->setPlaceHint(cn_element::kElementList, unsigned(elemData_->elements.size()));
    elemData_->elements.push_back(element);
    int n = 0;
    int type = 0;
    // Equations and DOF are asked for separately, so one element can have both a source group and
    // a sink group and stand in both tables.
    if (element->getEquations(n, type)) {
        unsigned group = graph_->addSourceGroup(n);
        constraints_->append(element, int(group), type);
        if (traceOn())
            std::fprintf(stderr, "cnss(%u)", group);
        // An element with equations that is no constraint keeps its source group without edges.
        if (cn_constr* constraint = element->asConstraint())
            addEdgesOf(constraint, group);
    }
    if (element->isObject()) {
        // An object without DOF still gets a sink group, of size 0. Constraints can then be linked
        // to it, and notifyChangeOfDOF can enlarge the group later.
        if (!element->getDof(n, type)) {
            n = 0;
            type = 0;
        }
        unsigned group = graph_->addSinkGroup(n);
        graph_->setSinkType(group, sinkTypeRank(element));
        objects_->append(element, int(group), type);
        if (traceOn())
            std::fprintf(stderr, "objs(%u)", group);
    }
    if (traceOn())
        std::fprintf(stderr, "\n");
}

void CNManager::unregisterElem(cn_element* element)
{
    if (elemData_ == nullptr || objects_ == nullptr || constraints_ == nullptr)
        return;
    if (element == nullptr) {
        if (traceOn())
            std::fprintf(stderr, "CNManager::unregisterElem(0 was called)\n");
        return;
    }
    traceRegistry("CNManager::unregisterElem(%p) %s->", element);
    std::vector<cn_element*>& elements = elemData_->elements;
    const size_t i = placeOf(element);
    // An element missing from the list does not end the call: the constants and both tables are
    // still searched for it.
    if (i == elements.size()) {
        if (traceOn())
            std::fprintf(stderr, "ERROR: element is not registered!\n");
    } else {
        // The last element fills the gap, so its hint has to follow it. When the removed element
        // was itself the last, i equals the new size and there is no hint to move.
        elements[i] = elements.back();
        elements.pop_back();
        if (i < elements.size() && elements[i]->getManager() == this)
            elements[i]->setPlaceHint(cn_element::kElementList, unsigned(i));
    }
    // The constants are keyed by value, so the element has to be sought by its pointer. Dropping
    // the entry makes the next makeConstArg of that value build a new argument instead of giving
    // out the killed one.
    for (auto c = elemData_->constants.begin(); c != elemData_->constants.end(); ++c) {
        if (c->second != element)
            continue;
        // The constant's transfer object stays: callers keep it as the parameter of their
        // constraints, and a rebuilt network makes the constant anew around the same object.
        elemData_->constants.erase(c);
        break;
    }
    int index = constraints_->findElement(element);
    if (index >= 0) {
        if (traceOn())
            std::fprintf(stderr, "cnss(%u)", unsigned(constraints_->groupAt(index)));
        // The group id is read from the table entry, so the graph's group must go before the entry
        // does.
        graph_->removeSourceGroup(unsigned(constraints_->groupAt(index)));
        constraints_->removeAt(index);
    }
    index = objects_->findElement(element);
    if (index >= 0) {
        if (traceOn())
            std::fprintf(stderr, "objs(%u)", unsigned(objects_->groupAt(index)));
        graph_->removeSinkGroup(unsigned(objects_->groupAt(index)));
        objects_->removeAt(index);
    }
    if (traceOn())
        std::fprintf(stderr, "\n");
}

void CNManager::notifyChangeOfDOF(cn_element* element)
{
    if (element == nullptr || objects_ == nullptr || constraints_ == nullptr)
        return;
    traceRegistry("CNManager::notifyChangeOfDOF(%p) %s->", element);
    int index = constraints_->findElement(element);
    if (index >= 0) {
        // A reference, so that the type written below changes the table entry itself.
        ElementTable::Entry& entry = constraints_->at(index);
        int n = 0;
        int type = 6;
        // An element that no longer gives equations keeps its entry and its group, with size 0 and
        // the type an empty entry starts with. Its edges stay, so the group can grow again without
        // being linked anew.
        if (!element->getEquations(n, type)) {
            n = 0;
            type = 6;
        }
        if (traceOn())
            std::fprintf(stderr, "cnss(%u)", unsigned(entry.group));
        if (cardinalityOf(entry.group, false) != n)
            graph_->setSourceCardinality(unsigned(entry.group), n);
        if (entry.type != type)
            entry.type = type;
    }
    index = objects_->findElement(element);
    if (index >= 0) {
        ElementTable::Entry& entry = objects_->at(index);
        int n = 0;
        int type = 0;
        // The same holds on the sink side, where the type falls back to 0, as in registerElem.
        if (!element->getDof(n, type)) {
            n = 0;
            type = 0;
        }
        if (traceOn())
            std::fprintf(stderr, "objs(%u)", unsigned(entry.group));
        if (cardinalityOf(entry.group, true) != n)
            graph_->setSinkCardinality(unsigned(entry.group), n);
        if (entry.type != type)
            entry.type = type;
    }
    if (traceOn())
        std::fprintf(stderr, "\n");
}

void CNManager::notifyRedirectLinks(cn_constr* constraint)
{
    if (constraint == nullptr) {
        if (traceOn())
            std::fprintf(stderr, "CNManager::notifyRedirectLinks(0) was called\n");
        return;
    }
    if (constraints_ == nullptr)
        return;
    traceRegistry("CNManager::notifyRedirectLinks(%p) %s", constraint);
    if (!isRegistered(constraint)) {
        if (traceOn())
            std::fprintf(stderr, "ERROR: element is not registered!\n");
        return;
    }
    int index = constraints_->findElement(constraint);
    // A constraint taken out by disableCnsInDA ends here: it is still in the element list but has
    // no source group whose edges could be renewed.
    if (index < 0) {
        if (traceOn())
            std::fprintf(stderr, "ERROR: element is not found in cnss!\n");
        return;
    }
    unsigned group = unsigned(constraints_->groupAt(index));
    // addEdgesOf only adds edges, so the old ones go first; otherwise the constraint would stay
    // linked to objects it no longer uses.
    graph_->clearSourceEdges(group);
    addEdgesOf(constraint, group);
    if (traceOn())
        std::fprintf(stderr, "\n");
}

void CNManager::disableCnsInDA(cn_constr* constraint)
{
    if (constraints_ == nullptr)
        return;
    traceRegistry("CNManager::disableCnsInDA(%p) %s", constraint);
    int index = constraints_->findElement(constraint);
    if (index >= 0) {
        if (traceOn())
            std::fprintf(stderr, "cnss(%u)", unsigned(constraints_->groupAt(index)));
        graph_->removeSourceGroup(unsigned(constraints_->groupAt(index)));
        // The element list is left alone, so isRegistered still answers true while isRegisteredCns
        // answers false. A later unregisterElem finds no entry in this table and does not remove
        // the group a second time.
        constraints_->removeAt(index);
    }
    if (traceOn())
        std::fprintf(stderr, "\n");
}

int CNManager::cardinalityOf(int group, bool sink) const
{
    if (graph_ == nullptr || group < 0)
        return -1;
    unsigned id = unsigned(group);
    // Source and sink groups are numbered separately, so the same id can be in use on both sides
    // and the caller's flag decides which one is meant.
    bool inUse = sink ? graph_->isSinkInUse(id) : graph_->isSourceInUse(id);
    if (!inUse)
        return -1;
    return sink ? graph_->sinkGroup(id)->cardinality : graph_->sourceGroup(id)->cardinality;
}

int CNManager::cardinalityOf(int group) const
{
    if (constraints_ == nullptr)
        return -1;
    // An id missing from the constraints table is read as a sink id. The group of the user's
    // change is in no table, so its size must be asked for with the two-argument form.
    return cardinalityOf(group, constraints_->findGroup(group) < 0);
}

// ---- lookups -------------------------------------------------------------------------------

size_t CNManager::placeOf(const cn_element* element) const
{
    const std::vector<cn_element*>& elements = elemData_->elements;
    if (element == nullptr)
        return elements.size();
    // The own elements carry their place; another manager's are rare enough for a scan.
    if (element->getManager() == this) {
        const size_t place = element->placeHint(cn_element::kElementList);
        // The hint is confirmed against the list, because an element already taken out still
        // carries its old place. The size of the list stands for not found.
        return place < elements.size() && elements[place] == element ? place : elements.size();
    }
    return size_t(std::find(elements.begin(), elements.end(), element) - elements.begin());
}

bool CNManager::isRegistered(const cn_element* element) const
{
    return placeOf(element) < elemData_->elements.size();
}

cn_object* CNManager::findObjectByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (int i = 0; i < objects_->count(); ++i) {
        cn_element* element = objects_->at(i).element;
        if (element != nullptr && element->isObject() && std::strcmp(element->getName(), name) == 0)
            return element->asObject();
    }
    return nullptr;
}

cn_constr* CNManager::findConstraintByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (int i = 0; i < constraints_->count(); ++i) {
        cn_element* element = constraints_->at(i).element;
        // This table also takes elements that have equations without being constraints; they give
        // null here and are passed over.
        cn_constr* constraint = element == nullptr ? nullptr : element->asConstraint();
        if (constraint != nullptr && std::strcmp(constraint->getName(), name) == 0)
            return constraint;
    }
    return nullptr;
}

bool CNManager::isRegisteredCns(const cn_constr* constraint) const
{
    return constraints_ != nullptr && constraints_->findElement(constraint) >= 0;
}

bool CNManager::groupOfElement(const cn_element* element, int& group, char& letter) const
{
    letter = '?';
    group = -1;
    int index = constraints_->findElement(element);
    if (index >= 0) {
        group = constraints_->groupAt(index);
        letter = 'C';
    }
    index = objects_->findElement(element);
    if (index >= 0) {
        // For an element in both tables the sink group replaces the source group found above, so
        // with the letter X the id belongs to the object side.
        group = objects_->groupAt(index);
        letter = letter == 'C' ? 'X' : 'O';
    }
    return letter != '?';
}

bool CNManager::elementOfGroup(int group, cn_element*& element, char& letter) const
{
    letter = '?';
    element = nullptr;
    int index = constraints_->findGroup(group);
    if (index >= 0) {
        element = constraints_->at(index).element;
        letter = 'C';
    }
    index = objects_->findGroup(group);
    if (index >= 0) {
        element = objects_->at(index).element;
        // Here X says only that the number is in use on both sides. The two groups may belong to
        // different elements, and the object is the one given back.
        letter = letter == 'C' ? 'X' : 'O';
    }
    return letter != '?';
}

const char* CNManager::groupName(unsigned id, int side) const
{
    // Side 0 means the source groups; other values mean the sink groups. A table that is already
    // null counts as one without the group.
    const ElementTable* table = side == 0 ? constraints_ : objects_;
    int index = table == nullptr ? -1 : table->findGroup(int(id));
    if (index < 0 || table->at(index).element == nullptr)
        return "unknown in Boss";
    return table->at(index).element->getName();
}

bool CNManager::groupPosition(unsigned id, int side, double& x, double& y) const
{
    const ElementTable* table = side == 0 ? constraints_ : objects_;
    int index = table == nullptr ? -1 : table->findGroup(int(id));
    if (index < 0 || table->at(index).element == nullptr)
        return false;
    return table->at(index).element->getPosition(x, y);
}

cn_object* CNManager::soleObjectOf(const cn_constr* constraint) const
{
    if (matching_ == nullptr || constraints_ == nullptr)
        return nullptr;
    int index = constraints_->findElement(constraint);
    if (index < 0)
        return nullptr;
    unsigned sink = matching_->soleSinkOf(unsigned(constraints_->groupAt(index)));
    if (sink == CNBiGrMtc::kNone)
        return nullptr;
    int objectIndex = objects_->findGroup(int(sink));
    // The matching knows only group ids, so the sink is translated back through the objects table.
    return objectIndex < 0 ? nullptr : objects_->at(objectIndex).element->asObject();
}

int CNManager::changeDofCount() const
{
    if (changeObject_ == nullptr)
        return 0;
    // Outside maximal-DOF mode the selector itself is the count.
    if (!maxDofMode_)
        return int(changeSelector_);
    int index = objects_->findElement(changeObject_);
    if (index < 0 || matching_ == nullptr)
        return 0;
    return matching_->freeDofFor(unsigned(objects_->groupAt(index)));
}

bool CNManager::isFixedInPlan(const cn_object* object) const
{
    // Scope 1: the steps still to come.
    return plan_ != nullptr && !plan_->computes(object, 1);
}

bool CNManager::classifyObject(const cn_object*) const
{
    return false;
}

bool CNManager::holdsPlace(const cn_object*) const
{
    return false;
}

// ---- constant arguments --------------------------------------------------------------------

cn_arg* CNManager::makeConstArg(double value, const char* name)
{
    // NaN equals nothing, so as a key of the ordered tree it would find whatever constant came
    // first, and once stored it would answer for other values: no constant, as without a manager.
    if (std::isnan(value))
        return nullptr;
    // Look-up and storage use the same key, so -0.0 finds the constant made for 0.0.
    double key = constantKey(value);
    auto found = elemData_->constants.find(key);
    if (found != elemData_->constants.end())
        return found->second;
    std::string argName;
    if (name == nullptr || name[0] == '\0') {
        // Wide enough for any double in %12.10lf (-DBL_MAX needs 321 characters).
        char buffer[400];
        // 2.5 is printed with ten decimals and trimmed to "const 2.5", and 3 becomes "const 3".
        // Values that differ only beyond the tenth decimal share a name but stay separate
        // constants, as the key is the full value.
        std::snprintf(buffer, sizeof buffer, "const %12.10lf", key);
        trimNumber(buffer);
        argName = buffer;
    } else {
        argName = name;
    }
    // The reference makes a null entry when the value is new, and the object is then stored
    // through it. An object left from an earlier argument of this value is reused and keeps its
    // first name, while the new argument takes the name given now.
    CSTO_paramNFT*& transfer = constantTransfers_[key];
    if (transfer == nullptr) {
        transfer = new CSTO_paramNFT(key);
        transfer->setName(argName.c_str());
        transfer->setStatus(2);
        transfer->setDescription("");
    }
    auto* arg = new cn_arg(transfer, this, argName.c_str());
    // Taking away as many DOF as the argument has, both total and fixed, brings the two counts to
    // zero, so the matching has nothing of the constant to use for an equation.
    arg->addDof(-arg->dofCount(), -arg->fixedDofCount());
    // The sink group got its size when the argument registered itself, so the graph must be told
    // that it is now 0.
    notifyChangeOfDOF(arg);
    elemData_->constants[key] = arg;
    return arg;
}

CSTO_paramNFT* CNManager::constArgTransfer(double value, const char* name)
{
    // The call is made for its effect: it ensures that the transfer object exists. The pointer
    // test also keeps NaN away from the search below.
    if (makeConstArg(value, name) == nullptr)
        return nullptr;
    auto found = constantTransfers_.find(constantKey(value));
    return found == constantTransfers_.end() ? nullptr : found->second;
}

// ---- structure and settings ----------------------------------------------------------------

void CNManager::linkSubFeatures(cn_feat* part, cn_element* whole)
{
    if (part == nullptr || whole == nullptr)
        return;
    // The link is kept on both sides, so each of the two features can find the other.
    part->addSuper(whole);
    whole->addSub(part);
    auto* element = dynamic_cast<cn_element*>(part);
    // A part that is no object is linked itself, but its own parts are not visited.
    if (element == nullptr || !element->isObject())
        return;
    // Nested parts are linked straight to the same whole: if the part holds a and a holds b, both
    // become subs of the whole. The parts must form no cycle, or this would not end.
    for (int i = 0; i < element->numParts(); ++i)
        if (cn_element* sub = element->partAt(i))
            linkSubFeatures(sub, whole);
}

void CNManager::resetNet()
{
    // Only the objects table is emptied here. Unlike killRemaining, this does not go on through
    // the element list, so an element that goes with no object stays registered.
    while (objects_->count() > 0) {
        cn_element* element = objects_->at(0).element;
        if (element == nullptr || !element->killYourSelf(0))
            break;
    }
    root_ = new cn_netObj(this, "");
}

void CNManager::setTolerance(double tolerance)
{
    if (plan_ != nullptr)
        plan_->setEpsZeroY(tolerance);
    planTolerance_ = tolerance;
}

void CNManager::setActFeature(cn_feat* feature)
{
    actFeature_ = feature;
    if (featureInfo_ != nullptr) {
        cn_feat* current = nullptr;
        featureInfo_->currentFeature(current);
        // The provider is told only when its feature differs, so choosing the one it already has
        // does not set its selection again.
        if (current != feature)
            featureInfo_->setCurrentFeature(feature);
    }
    if (feature != nullptr)
        std::printf("actFeature set to >%s<\n", feature->getName());
}

int CNManager::setFeatureInfo(CNFeatureInfo* provider)
{
    // Stored before attach runs, so a provider that calls the manager from there is already in
    // use.
    featureInfo_ = provider;
    return provider != nullptr ? provider->attach(this) : 0;
}

// ---- texts ---------------------------------------------------------------------------------

int trimNumber(char* text)
{
    // Without a decimal point trailing zeros carry value, as in 100, and the text stays. The point
    // is sought anywhere, so the text should hold a single number, at its end, as makeConstArg
    // passes it.
    if (text == nullptr || text[0] == '\0' || std::strchr(text, '.') == nullptr)
        return 0;
    size_t end = std::strlen(text);
    if (text[end - 1] != '0')
        return 0;
    size_t i = end;
    // Afterwards i is the index of the first of the trailing zeros, and the character before it
    // decides what happens.
    while (i > 0 && text[i - 1] == '0')
        --i;
    if (i == 0)
        return 0;
    char c = text[i - 1];
    // A digit before the zeros: in "1.50" i is 3, and ending the text there gives "1.5".
    if (c >= '0' && c <= '9') {
        text[i] = '\0';
        return 1;
    }
    if (c != '.')
        return 0;
    size_t dot = i - 1;
    // With no digit before the point, cutting at the point would leave no number, so ".00" becomes
    // "0". The second write stays inside the text, as at least one zero followed the point.
    if (dot == 0 || text[dot - 1] == ' ' || text[dot - 1] == '\t' || text[dot - 1] == '\n') {
        text[dot] = '0';
        text[dot + 1] = '\0';
    } else {
        text[dot] = '\0';
    }
    return 1;
}
