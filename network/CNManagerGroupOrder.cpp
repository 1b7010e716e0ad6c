// network/CNManagerGroupOrder.cpp
//
// The order in which the object groups enter level 2 of the bipartite graph. It decides which DOF
// the matching takes first, so which objects keep their DOF free: the walk starts at the changed
// object and spreads breadth-first, or follows the feature hierarchy around the active feature.
#include "network/CNManager.h"

#include "network/matching/CNBipartiteGraph.h"
#include "network/containers/arrayOfObjPoiVec.h"
#include "network/graph/cn_constr.h"
#include "network/graph/cn_element.h"

#include <deque>
#include <set>

namespace {

// The topmost wholes of an element (itself when it is no part), each once.
void collectTopmost(cn_element* element, std::set<cn_element*>& path, std::vector<cn_element*>& out)
{
    // The set is shared by the whole recursion, so a top reached through two wholes is listed once
    // and a loop of wholes comes to an end.
    if (element == nullptr || !path.insert(element).second)
        return;
    if (element->numWholes() == 0) {
        out.push_back(element);
        return;
    }
    for (unsigned i = 0; i < element->getWholes().count(); ++i)
        collectTopmost(element->getWholes().at(i), path, out);
}

// Breadth-first queue of the walk: an element enters with all its parts, each once.
struct WalkQueue {
    // Keeps every element ever queued, also after it was popped, so that nothing enters the walk
    // twice.
    std::set<cn_element*> seen;
    std::deque<cn_element*> queue;

    // Parts are added depth-first, right behind their whole: an element with parts P and Q, where
    // P has part R, queues as element, P, R, Q. Marking before the recursion ends loops of parts.
    void addWithParts(cn_element* element)
    {
        if (element == nullptr || !seen.insert(element).second)
            return;
        queue.push_back(element);
        for (int i = 0; i < element->numParts(); ++i)
            addWithParts(element->partAt(i));
    }
};

// An object does not count as part of itself, and a null whole gives false, so callers may pass a
// start that does not exist.
bool isPartOf(const cn_object* object, const cn_element* whole)
{
    return whole != nullptr && object != whole && object->hasWhole(whole);
}


}  // namespace

bool CNManager::placeable(const cn_object* object) const
{
    return placeableAt(objects_->findElement(object));
}

bool CNManager::placeableAt(int index) const
{
    // A negative index means the object is not in the table. A group of cardinality zero has
    // nothing to match and is kept out of the order.
    return index >= 0 && cardinalityOf(objects_->groupAt(index), true) > 0;
}

// Puts the object into exactly one bucket: start, part of a start, or the general ones. A list of
// changed objects takes precedence; the single changed object counts as a start only when that
// list is empty and maxDofMode_ is set.
void CNManager::placeObject(arrayOfObjPoiVec& buckets, cn_object* object, const cn_feat* startFeature)
{
    bool second = classifyObject(object);
    if (changeObjects_.empty() && maxDofMode_ && changeObject_ != nullptr) {
        // The start may be a feature that is no element. The cast then gives null and only the
        // changed object's parts are recognised.
        auto* startElement = dynamic_cast<const cn_element*>(startFeature);
        if (object == changeObject_ || object == startFeature) {
            buckets.addStart(object);
            return;
        }
        if (isPartOf(object, changeObject_) || isPartOf(object, startElement)) {
            buckets.addSubOfStart(object, second);
            return;
        }
    } else if (!changeObjects_.empty()) {
        // Two passes, so being listed wins over being a part. With A and B both listed and B a
        // part of A, a single pass would meet A first and file B as a part.
        for (cn_object* listed : changeObjects_) {
            if (object == listed) {
                buckets.addStart(object);
                return;
            }
        }
        for (cn_object* listed : changeObjects_) {
            if (isPartOf(object, listed)) {
                buckets.addSubOfStart(object, second);
                return;
            }
        }
    }
    if (context_.DBG_B_USE_TYPE_IN_DA)
        buckets.addByType(object->getTypeChar(), object, second);
    else
        buckets.addOther(object, second);
}

// Fills groupOrder_ and builds level 2 from it. With the feature switch on, featureGroupOrder does
// the work and may call back here with the switch off.
bool CNManager::computeGroupOrder()
{
    if (context_.DBG_B_USE_FEAT_IN_DA)
        return featureGroupOrder();
    char startLetter = changeObject_ != nullptr ? changeObject_->getTypeChar() : '\0';
    arrayOfObjPoiVec buckets(context_, unsigned(objects_->count()), &groupOrder_, startLetter, 0);
    std::vector<cn_object*> starts = changeObjects_;
    if (starts.empty() && changeObject_ != nullptr)
        starts.push_back(changeObject_);
    if (!starts.empty()) {
        WalkQueue walk;
        for (cn_object* start : starts) {
            // The path is new for each start, so two starts under one whole both yield that whole;
            // the walk's own set drops the second.
            std::set<cn_element*> path;
            std::vector<cn_element*> tops;
            collectTopmost(start, path, tops);
            for (cn_element* top : tops)
                walk.addWithParts(top);
        }
        while (!walk.queue.empty()) {
            cn_element* element = walk.queue.front();
            walk.queue.pop_front();
            cn_object* object = element->asObject();
            if (object == nullptr)
                continue;
            // Neighbours are the objects that share a constraint with this one. They join the back
            // of the queue together with their parts, which makes the walk spread in rings around
            // the starts.
            for (int u = 0; u < object->numUsers(); ++u) {
                cn_constr* user = object->userAt(u);
                for (int i = 0; user != nullptr && i < user->numObjects(); ++i)
                    walk.addWithParts(user->objectAt(i));
            }
            // Tested only after the neighbours were queued, so the walk passes through objects
            // that are not placed. In a chain A, B, C with B's cardinality zero, C is still
            // reached from A.
            if (placeable(object))
                placeObject(buckets, object, nullptr);
        }
    } else {
        // Without a start there is nothing to spread from, so the objects are taken in table
        // order. The loop counts objects, while groups are looked up by index, hence firstIndexAt.
        for (int i = 0; i < objects_->count(); ++i) {
            cn_object* object = objects_->at(i).element->asObject();
            if (object != nullptr && placeableAt(objects_->firstIndexAt(i)))
                placeObject(buckets, object, nullptr);
        }
    }
    // The buckets hold a pointer to this list and write into it on flushing, so the old order must
    // go before the first flush. The starts are flushed last and so stand behind the other groups.
    groupOrder_.clear();
    buckets.flush();
    buckets.flushStart();
    return finishGroupOrder();
}

bool CNManager::featureGroupOrder()
{
    // The remembered feature is replaced only if a current one is reported; otherwise the last one
    // stays in use. When it is null, the changed object serves as start.
    if (featureInfo_ != nullptr) {
        cn_feat* current = nullptr;
        if (featureInfo_->currentFeature(current))
            actFeature_ = current;
    }
    cn_feat* start = actFeature_ != nullptr ? actFeature_ : changeObject_;
    CNFInfoI walker;
    cn_featList startList, directSubs, deeperSubs, brothers, subsOfBrothers, higher, rest;
    if (start != nullptr) {
        // The start is marked in the walker before its relatives are collected. The same walker
        // serves all these calls, and the loop over the remaining objects asks it what was
        // visited.
        walker.visitWithLevel(start, 0);
        startList.append(start);
        walker.collectSubs(startList, directSubs, true);
        walker.collectSubsDeep(directSubs, deeperSubs, true);
        start->collectBrothers(brothers, walker, true);
        walker.collectSubsDeep(brothers, subsOfBrothers, true);
        start->collectHigher(higher, walker, true);
    }
    // Also the way out when there is no start, since the lists are then empty. Past this point
    // start is not null, which the code below relies on.
    if (directSubs.isEmpty() && deeperSubs.isEmpty() && brothers.isEmpty() && subsOfBrothers.isEmpty()
        && higher.isEmpty()) {
        int saved = context_.DBG_B_USE_FEAT_IN_DA;
        // Switched off for the nested call, as computeGroupOrder would otherwise come straight
        // back here without end. The old value is put back afterwards.
        context_.DBG_B_USE_FEAT_IN_DA = 0;
        bool result = computeGroupOrder();
        context_.DBG_B_USE_FEAT_IN_DA = saved;
        return result;
    }
    // Gathers objects no list has claimed. Each contributes its lowest feature and what is
    // collected from there; marking that feature as visited keeps it from being added again.
    for (int i = 0; i < objects_->count(); ++i) {
        cn_element* element = objects_->at(i).element;
        if (element == nullptr || walker.isVisited(element))
            continue;
        cn_feat* lowest = walker.findLowest(element);
        if (lowest == nullptr)
            continue;
        walker.visitWithLevel(lowest, 0);
        rest.append(lowest);
        lowest->collectRest(rest, walker, false);
    }

    groupOrder_.clear();
    if (context_.DBG_P_DA_FEAT_GRPS) {
        const std::pair<const char*, const cn_featList*> printed[] = {
            {"\n----startList----\n", &startList},      {"\n----Higher----\n", &higher},
            {"\n----directSubsOfStart----\n", &directSubs}, {"\n----deeperSubsOfStart----\n", &deeperSubs},
            {"\n----brothersOfStart----\n", &brothers}, {"\n----subsOfBrothers----\n", &subsOfBrothers},
            {"\n----rest----\n", &rest},
        };
        for (const auto& list : printed) {
            std::printf("%s", list.first);
            list.second->print();
        }
        std::fflush(stdout);
    }

    char startLetter = start->getTypeChar();
    // Both bucket sets write into the same groupOrder_, so the order of the flushes below is the
    // order of the groups: near ones first, then far ones, then the starts of both.
    arrayOfObjPoiVec near(context_, unsigned(objects_->count()), &groupOrder_, startLetter, 1);
    arrayOfObjPoiVec far(context_, unsigned(objects_->count()), &groupOrder_, startLetter, 0);
    auto place = [&](const cn_featList& list, arrayOfObjPoiVec& buckets) {
        cn_featNode* cursor = nullptr;
        for (int i = 0; i < list.getCount(); ++i) {
            cn_feat* feature = i == 0 ? list.first(cursor) : cn_featList::next(cursor);
            auto* element = dynamic_cast<cn_element*>(feature);
            cn_object* object = element != nullptr ? element->asObject() : nullptr;
            // Features that are no objects, and objects without a usable group, stay in the lists
            // but get no place in the order.
            if (object != nullptr && placeable(object))
                placeObject(buckets, object, start);
        }
    };
    // Local buckets before the type order only when both switches ask for it.
    bool localFirst = context_.DBG_B_USE_TYPE_IN_DA && context_.DBG_B_LOCBEFTY_IN_DA;
    place(startList, near);
    place(directSubs, near);
    near.flush();
    // With localFirst each list is flushed alone, so the deeper subs come before the brothers
    // whatever their types. Without it these lists and the higher features share one flush.
    for (const cn_featList* list : {&deeperSubs, &brothers, &subsOfBrothers, &rest}) {
        place(*list, far);
        if (localFirst)
            far.flush();
    }
    place(higher, far);
    far.flush();
    near.flushStart();
    far.flushStart();
    return finishGroupOrder();
}

void CNManager::groupOrderToIds(std::vector<unsigned>& ids) const
{
    ids.clear();
    for (unsigned i = 0; i < groupOrder_.count(); ++i) {
        // Objects no longer found in the table are dropped, so there may be fewer ids than
        // entries.
        int index = objects_->findElement(*groupOrder_.at(i));
        if (index >= 0)
            ids.push_back(unsigned(objects_->groupAt(index)));
    }
}

// Common end of both ways of ordering. It needs a flushed groupOrder_ and an existing graph_, and
// returns the result of building level 2.
bool CNManager::finishGroupOrder()
{
    std::vector<unsigned> ids;
    groupOrderToIds(ids);
    if (context_.DBG_P_DA_GRP_ORDER)
        printGroupOrder(ids);
    return graph_->generateLevel2(ids);
}
