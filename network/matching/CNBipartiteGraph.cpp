// network/matching/CNBipartiteGraph.cpp
#include "network/matching/CNBipartiteGraph.h"

#include "network/matching/CNBG_InfoHandler.h"
#include "network/matching/CNBiGrVertexMatch.h"
#include "network/containers/KVNQueue.h"
#include "network/containers/fatalErrors.h"

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <vector>

// ---- member places ----

void CNBiGrMemberPlaces::placeLast(const KVNArray<unsigned>& members)
{
    if (members.count() > 0)
        (*places_)[*members.at(members.count() - 1)] = members.count() - 1;
}

int CNBiGrMemberPlaces::removePlaced(KVNArray<unsigned>& members, unsigned member)
{
    if (members.count() < kPlacedFrom) {
        places_.reset();
        return members.removeItem(member);
    }
    unsigned index = 0;
    auto known = places_ != nullptr ? places_->find(member) : decltype(places_->end()){};
    if (places_ == nullptr || known == places_->end() || known->second >= members.count() ||
        *members.at(known->second) != member) {
        // No places yet, or the list changed without them: a search, then places for all.
        if (!members.find(member, index))
            return 0;
        places_ = std::make_unique<std::unordered_map<unsigned, unsigned>>();
        places_->reserve(members.count());
        for (unsigned i = 0; i < members.count(); ++i)
            (*places_)[*members.at(i)] = i;
    } else {
        index = known->second;
    }
    const unsigned last = *members.at(members.count() - 1);
    members.removeAt(index);
    places_->erase(member);
    if (last != member)
        (*places_)[last] = index;
    return 1;
}

namespace {

constexpr unsigned kNone = CNBipartiteGraph::kNone;

// The breadth-first search shared by the first and the next matching. The rings are emptied for
// every root, so no entry of an earlier, stopped search is ever dequeued with a stale predecessor.
class DofSearch {
public:
    // With pruneFailed, the equations a failed search met are passed over by every later search
    // (see augmentFrom); only for a matching that augmentations alone change.
    DofSearch(const CNBipartiteGraph& graph, CNBiGrVertexMatch& matching, bool pruneFailed = false)
        : graph_(graph),
          sourceMatch_(matching.sourceMatch()),
          sinkMatch_(matching.sinkMatch()),
          ring_(graph.sinkVertexCount()),
          predecessor_(graph.sinkVertexCount(), kNone),
          stamp_(graph.sourceVertexCount(), kNone),
          pruneFailed_(pruneFailed)
    {
    }

    // Searches an alternating path from the free DOF root to a free equation and flips it, so the
    // root gains an equation and every other matched DOF keeps one. False: no such path.
    // A failed search met only matched equations, and none of them leads to a free one; no later
    // augmentation can flip their matches (its path would lead there), so they never will: a
    // later search skips them instead of walking them again. Skipping changes neither the order
    // in which the other equations are met nor the path found, so the matching is the same; but
    // the free DOF of a long free chain no longer each walk the whole chain.
    bool augmentFrom(unsigned root)
    {
        ++searchStamp_;
        while (!ring_.isEmpty())
            ring_.popFront();
        met_.clear();
        ring_.pushBack(root);
        while (!ring_.isEmpty()) {
            unsigned dof = ring_.popFront();
            const CNBiGrVtx& vertex = graph_.sinkVertex(dof);
            // From the last edge to the first: later constraints of the object are tried first.
            for (unsigned i = vertex.edgeCount(); i-- > 0;) {
                unsigned equation = vertex.edge(i);
                ++steps_;
                if (stamp_[equation] == searchStamp_ || stamp_[equation] == kNeverFree)
                    continue;
                stamp_[equation] = searchStamp_;
                unsigned holder = *sourceMatch_.at(equation);
                if (holder == kNone) {
                    flip(dof, equation);
                    return true;
                }
                if (pruneFailed_)
                    met_.push_back(equation);
                predecessor_[holder] = dof;
                ring_.pushBack(holder);
            }
        }
        for (unsigned equation : met_)
            stamp_[equation] = kNeverFree;
        return false;
    }

    unsigned long steps() const { return steps_; }   // equations examined so far

private:
    // dof takes equation, its old equation goes to the DOF that reached it, up to the free root.
    void flip(unsigned dof, unsigned equation)
    {
        for (;;) {
            unsigned old = *sinkMatch_.at(dof);
            sinkMatch_.set(dof, equation);
            sourceMatch_.set(equation, dof);
            if (old == kNone)
                return;
            equation = old;
            dof = predecessor_[dof];
        }
    }

    const CNBipartiteGraph& graph_;
    KVNArray<unsigned>& sourceMatch_;
    KVNArray<unsigned>& sinkMatch_;
    KVNQueue<unsigned> ring_;
    std::vector<unsigned> predecessor_;   // per DOF: the DOF whose edge reached its equation
    std::vector<unsigned> stamp_;         // per equation: the search that last saw it, or kNeverFree
    unsigned searchStamp_ = 0;
    const bool pruneFailed_;
    std::vector<unsigned> met_;           // the matched equations the current search met
    unsigned long steps_ = 0;
    // The stamp of an equation that a failed search met; no search count reaches it.
    static constexpr unsigned kNeverFree = kNone - 1;
};

// The first matching's loop: every DOF in vertex order that is not kept gets one augmenting
// search. One instance for each case, so the usual one, without kept DOF, asks nothing more.
template <class Kept>
bool matchInOrder(DofSearch& search, unsigned sources, unsigned sinks, int allowPartial, Kept kept)
{
    unsigned matched = 0;
    unsigned slack = sinks - sources;
    for (unsigned k = 0; k < sinks; ++k) {
        if (!kept(k) && search.augmentFrom(k)) {
            if (++matched == sources)
                return true;
        } else if (!allowPartial) {
            if (slack == 0)
                break;
            --slack;
        }
    }
    return allowPartial != 0;
}

void fillNone(KVNArray<unsigned>& array, unsigned count)
{
    array.resize(count, true);
    for (unsigned i = 0; i < count; ++i)
        array.set(i, kNone);
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

CNBipartiteGraph::CNBipartiteGraph(unsigned sourceSlots, unsigned sinkSlots)
    : sinkVertexGroup_(0, kNone, kVertexStep),
      sinkVertexType_(0, kNone, kVertexStep),
      sourceVertexGroup_(0, kNone, kVertexStep),
      sourceGroups_(sourceSlots),
      sinkGroups_(sinkSlots)
{
    // Linked from the last slot down, so the head of each free list is the lowest id.
    for (unsigned i = sourceSlots; i-- > 0;) {
        sourceGroups_.at(i)->link = firstFreeSource_;
        firstFreeSource_ = int(i);
    }
    for (unsigned i = sinkSlots; i-- > 0;) {
        sinkGroups_.at(i)->link = firstFreeSink_;
        firstFreeSink_ = int(i);
    }
}

// ---- level 1 ----

unsigned CNBipartiteGraph::addGroup(GroupTable& groups, int& firstFree, int& sumCard,
                                    int& numInUse, int c)
{
    if (firstFree < 0) {
        unsigned slot = groups.count();
        groups.grow(slot + 1);   // a free default group with link -1
        firstFree = int(slot);
    }
    unsigned id = unsigned(firstFree);
    CNBiGrGrp& group = *groups.at(id);
    firstFree = group.link;
    ++numInUse;
    group.link = int(id);
    group.cardinality = c;
    sumCard += c;
    return id;
}

void CNBipartiteGraph::reserveGroups(unsigned sourceSlots, unsigned sinkSlots)
{
    sourceGroups_.reserve(sourceSlots);
    sinkGroups_.reserve(sinkSlots);
}

unsigned CNBipartiteGraph::addSourceGroup(int cardinality)
{
    return addGroup(sourceGroups_, firstFreeSource_, sumSourceCard_, numSourceGroups_, cardinality);
}

unsigned CNBipartiteGraph::addSinkGroup(int cardinality)
{
    return addGroup(sinkGroups_, firstFreeSink_, sumSinkCard_, numSinkGroups_, cardinality);
}

void CNBipartiteGraph::removeMember(CNBiGrGrp& group, unsigned groupId, GroupTable& partners,
                                    unsigned member)
{
    if (!group.places.remove(group.members, member))
        return;
    if (member < partners.count()) {
        CNBiGrGrp& partner = *partners.at(member);
        partner.places.remove(partner.members, groupId);
    }
}

void CNBipartiteGraph::removeGroup(GroupTable& groups, GroupTable& partners,
                                   int& firstFree, int& sumCard, int& numInUse, unsigned id,
                                   const char* sideText)
{
    if (id >= groups.count())
        return;
    CNBiGrGrp& group = *groups.at(id);
    if (group.link != int(id)) {
        std::fprintf(stderr, "ERROR: ----------------------------------\n");
        std::fprintf(stderr, "  try to delete free %s group (ID=%d)\n", sideText, int(id));
        return;
    }
    int old = group.cardinality;
    group.cardinality = 0;
    while (group.members.count() > 0)
        removeMember(group, id, partners, *group.members.at(group.members.count() - 1));
    group.firstVertex = -1;
    group.typeId = 0;   // a reused sink slot must not inherit the old object's type
    sumCard -= old;
    group.link = firstFree;
    firstFree = int(id);
    --numInUse;
}

void CNBipartiteGraph::removeSourceGroup(unsigned id)
{
    removeGroup(sourceGroups_, sinkGroups_, firstFreeSource_, sumSourceCard_, numSourceGroups_, id, "src");
}

void CNBipartiteGraph::removeSinkGroup(unsigned id)
{
    removeGroup(sinkGroups_, sourceGroups_, firstFreeSink_, sumSinkCard_, numSinkGroups_, id, "snk");
}

bool CNBipartiteGraph::isSourceInUse(unsigned id) const
{
    return id < sourceGroups_.count() && sourceGroups_.at(id)->link == int(id);
}

bool CNBipartiteGraph::isSinkInUse(unsigned id) const
{
    return id < sinkGroups_.count() && sinkGroups_.at(id)->link == int(id);
}

const CNBiGrGrp* CNBipartiteGraph::sourceGroup(unsigned id) const
{
    return id < sourceGroups_.count() ? sourceGroups_.at(id) : nullptr;
}

const CNBiGrGrp* CNBipartiteGraph::sinkGroup(unsigned id) const
{
    return id < sinkGroups_.count() ? sinkGroups_.at(id) : nullptr;
}

// A free slot keeps cardinality 0, so the sums stay the sums of the groups in use.
void CNBipartiteGraph::setSourceCardinality(unsigned id, int cardinality)
{
    if (!isSourceInUse(id))
        return;
    CNBiGrGrp& group = *sourceGroups_.at(id);
    sumSourceCard_ += cardinality - group.cardinality;
    group.cardinality = cardinality;
}

void CNBipartiteGraph::setSinkCardinality(unsigned id, int cardinality)
{
    if (!isSinkInUse(id))
        return;
    CNBiGrGrp& group = *sinkGroups_.at(id);
    sumSinkCard_ += cardinality - group.cardinality;
    group.cardinality = cardinality;
}

void CNBipartiteGraph::setSinkType(unsigned id, int typeId)
{
    if (isSinkInUse(id))
        sinkGroups_.at(id)->typeId = typeId;
}

void CNBipartiteGraph::addEdge(unsigned sourceId, unsigned sinkId)
{
    if (!isSourceInUse(sourceId) || !isSinkInUse(sinkId))
        return;
    CNBiGrGrp& source = *sourceGroups_.at(sourceId);
    CNBiGrGrp& sink = *sinkGroups_.at(sinkId);
    // Edges are mutual, so the shorter list answers whether this one exists: the ground's
    // sink group joins every fixing constraint, and a scan of it per edge is quadratic.
    unsigned index;
    const bool known = source.members.count() <= sink.members.count()
                           ? source.members.find(sinkId, index)
                           : sink.members.find(sourceId, index);
    if (known)
        return;
    sink.members.append(sourceId);
    sink.places.appended(sink.members);
    source.members.append(sinkId);
    source.places.appended(source.members);
}

void CNBipartiteGraph::clearSourceEdges(unsigned sourceId)
{
    if (sourceId >= sourceGroups_.count())
        return;
    CNBiGrGrp& source = *sourceGroups_.at(sourceId);
    while (source.members.count() > 0)
        removeMember(source, sourceId, sinkGroups_, *source.members.at(source.members.count() - 1));
}

// ---- level 2 ----

bool CNBipartiteGraph::generateLevel2(const KVSArray<unsigned>& sinkGroupIds)
{
    std::vector<unsigned> ids(sinkGroupIds.count());
    for (unsigned i = 0; i < sinkGroupIds.count(); ++i)
        ids[i] = *sinkGroupIds.at(i);
    return generateLevel2(ids.data(), unsigned(ids.size()));
}

bool CNBipartiteGraph::generateLevel2(const std::vector<unsigned>& sinkGroupIds)
{
    return generateLevel2(sinkGroupIds.data(), unsigned(sinkGroupIds.size()));
}

bool CNBipartiteGraph::generateLevel2(const unsigned* ids, unsigned count)
{
    fillNone(sinkVertexGroup_, unsigned(sumSinkCard_ > 0 ? sumSinkCard_ : 0));
    fillNone(sinkVertexType_, unsigned(sumSinkCard_ > 0 ? sumSinkCard_ : 0));
    fillNone(sourceVertexGroup_, unsigned(sumSourceCard_ > 0 ? sumSourceCard_ : 0));
    for (unsigned s = 0; s < sourceGroups_.count(); ++s)
        sourceGroups_.at(s)->firstVertex = -1;
    // The sink side's lists are written in place, vertex by vertex: a DOF lists the equations of
    // its group's members in member order. The source side is their reverse.
    sinkVertices_.clear();

    unsigned nextSink = 0;
    unsigned nextSource = 0;
    // The vertex counts are those the edges address, so a trailing group without edges has no
    // vertices.
    unsigned sinkCount = 0;
    for (unsigned n = 0; n < count; ++n) {
        unsigned sinkId = ids[n];
        if (sinkId == kNone)
            continue;
        if (sinkId >= sinkGroups_.count()) {
            std::fprintf(stderr, "BiGr::generateLevel2 - snk ERROR\n");
            fatalExit(-1);
        }
        const CNBiGrGrp& sink = *sinkGroups_.at(sinkId);
        if (sink.cardinality <= 0)
            continue;
        unsigned firstSink = nextSink;
        if (std::uint64_t(nextSink) + unsigned(sink.cardinality) > std::uint64_t(sumSinkCard_)) {
            std::fprintf(stderr, "BiGr::generateLevel2 - snk ERROR\n");
            fatalExit(-1);
        }
        nextSink += unsigned(sink.cardinality);
        for (unsigned k = firstSink; k < nextSink; ++k) {
            sinkVertexGroup_.set(k, sinkId);
            sinkVertexType_.set(k, unsigned(sink.typeId));
        }
        bool joined = false;
        for (unsigned m = 0; m < sink.members.count(); ++m) {
            unsigned sourceId = *sink.members.at(m);
            if (sourceId >= sourceGroups_.count())
                continue;
            CNBiGrGrp& source = *sourceGroups_.at(sourceId);
            if (source.cardinality <= 0)
                continue;
            joined = true;
            if (source.firstVertex < 0) {
                if (std::uint64_t(nextSource) + unsigned(source.cardinality) >
                    std::uint64_t(sumSourceCard_)) {
                    std::fprintf(stderr, "BiGr::generateLevel2 - src ERROR\n");
                    fatalExit(-1);
                }
                source.firstVertex = int(nextSource);
                nextSource += unsigned(source.cardinality);
                for (unsigned u = unsigned(source.firstVertex); u < nextSource; ++u)
                    sourceVertexGroup_.set(u, sourceId);
            }
        }
        for (unsigned k = firstSink; k < nextSink; ++k) {
            sinkVertices_.openVertex();
            if (!joined)
                continue;
            for (unsigned m = 0; m < sink.members.count(); ++m) {
                unsigned sourceId = *sink.members.at(m);
                if (sourceId >= sourceGroups_.count())
                    continue;
                const CNBiGrGrp& source = *sourceGroups_.at(sourceId);
                if (source.cardinality <= 0)
                    continue;
                const unsigned firstSource = unsigned(source.firstVertex);
                const unsigned endSource = firstSource + unsigned(source.cardinality);
                for (unsigned u = firstSource; u < endSource; ++u)
                    sinkVertices_.addEdge(u);
            }
        }
        if (joined)
            sinkCount = nextSink;
    }
    sinkVertices_.closeVertices(sinkCount);
    sourceVertices_.buildReverse(nextSource, sinkVertices_);
    return true;
}

unsigned CNBipartiteGraph::sourceGroupOfVertex(unsigned u) const
{
    return u < sourceVertexGroup_.count() ? *sourceVertexGroup_.at(u) : kNone;
}

unsigned CNBipartiteGraph::sinkGroupOfVertex(unsigned k) const
{
    return k < sinkVertexGroup_.count() ? *sinkVertexGroup_.at(k) : kNone;
}

unsigned CNBipartiteGraph::sinkTypeOfVertex(unsigned k) const
{
    return k < sinkVertexType_.count() ? *sinkVertexType_.at(k) : kNone;
}

// ---- matchings ----

bool CNBipartiteGraph::findFirstMatching(CNBiGrVertexMatch& matching, int allowPartial,
                                         const std::vector<bool>* keptFree)
{
    const unsigned sources = sourceVertexCount();
    const unsigned sinks = sinkVertexCount();
    if (!allowPartial && sinks < sources)
        return false;
    fillNone(matching.sourceMatch(), sources);
    fillNone(matching.sinkMatch(), sinks);
    firstMatchingSteps_ = 0;
    if (sources == 0)
        return true;

    // Every DOF in vertex order gets one augmenting search; a DOF whose search fails stays free for
    // good, so more than sinks - sources failures mean some equation can never be matched.
    // (Only matched DOF are ever dequeued, and every one of them was an earlier root, so searching
    // their full edge lists is the same as searching the edges copied at their augmentation.)
    DofSearch search(*this, matching, true);
    const bool found = keptFree != nullptr
                           ? matchInOrder(search, sources, sinks, allowPartial,
                                          [keptFree](unsigned k) {
                                              return k < keptFree->size() && (*keptFree)[k];
                                          })
                           : matchInOrder(search, sources, sinks, allowPartial,
                                          [](unsigned) { return false; });
    firstMatchingSteps_ = search.steps();
    return found;
}

unsigned CNBipartiteGraph::findMatchingInOrder(CNBiGrVertexMatch& matching,
                                               const std::vector<unsigned>& order)
{
    const unsigned sources = sourceVertexCount();
    const unsigned sinks = sinkVertexCount();
    fillNone(matching.sourceMatch(), sources);
    fillNone(matching.sinkMatch(), sinks);
    unsigned matched = 0;
    DofSearch search(*this, matching, true);
    for (unsigned k : order)
        if (matched < sources && k < sinks && search.augmentFrom(k))
            ++matched;
    return matched;
}

bool CNBipartiteGraph::isValidMatching(const CNBiGrVertexMatch& matching,
                                       unsigned& matchedEquations, int allowPartial) const
{
    matchedEquations = 0;
    const unsigned sources = sourceVertexCount();
    const unsigned sinks = sinkVertexCount();
    const KVNArray<unsigned>& sourceMatch = matching.sourceMatch();
    const KVNArray<unsigned>& sinkMatch = matching.sinkMatch();
    if (sourceMatch.count() != sources || sinkMatch.count() != sinks)
        return false;
    for (unsigned u = 0; u < sources; ++u) {
        unsigned k = *sourceMatch.at(u);
        if (k == kNone) {
            if (!allowPartial)
                return false;
            continue;
        }
        if (k >= sinks || !sourceVertex(u).hasEdge(k) || *sinkMatch.at(k) != u)
            return false;
        ++matchedEquations;
    }
    unsigned matchedDofs = 0;
    for (unsigned k = 0; k < sinks; ++k)
        if (*sinkMatch.at(k) != kNone)
            ++matchedDofs;
    return matchedDofs == matchedEquations;
}

// Walks the DOF in vertex order like an odometer: the first free DOF behind a group whose used DOF
// were released becomes the new start, takes an equation, and the released equations are matched
// again from vertex 0 upwards. The distribution found therefore uses a DOF the given one left free.
bool CNBipartiteGraph::findNextMatching(CNBiGrVertexMatch& matching, int allowPartial,
                                        const std::vector<bool>* varied)
{
    unsigned target;
    if (!isValidMatching(matching, target, allowPartial))
        return false;
    const unsigned sinks = sinkVertexCount();
    // A DOF outside the varied part is passed over as if level 2 did not hold it.
    auto varies = [varied](unsigned k) {
        return varied == nullptr || (k < varied->size() && (*varied)[k]);
    };
    unsigned first = 0;
    while (first < sinks && !varies(first))
        ++first;
    if (first >= sinks)
        return false;
    KVNArray<unsigned>& sourceMatch = matching.sourceMatch();
    KVNArray<unsigned>& sinkMatch = matching.sinkMatch();

    DofSearch search(*this, matching);
    KVNQueue<unsigned> held(sinks);   // used DOF of the current group, released at its end
    unsigned current = target;
    unsigned start = first;
    unsigned k = first;
    unsigned lastGroup = sinkGroupOfVertex(first);
    bool released = false;
    bool restart = true;
    long budget = 0;
    for (;;) {
        if (restart) {
            restart = false;
            while (!held.isEmpty())
                held.popFront();
            unsigned curGroup = sinkGroupOfVertex(first);
            bool moved = k != start;
            bool newStart = false;
            for (k = first; k < sinks && !newStart; ++k) {
                if (!varies(k))
                    continue;
                if (sinkGroupOfVertex(k) != curGroup) {
                    curGroup = sinkGroupOfVertex(k);
                    while (!held.isEmpty()) {
                        unsigned dof = held.popFront();
                        sourceMatch.set(*sinkMatch.at(dof), kNone);
                        sinkMatch.set(dof, kNone);
                        --current;
                        released = true;
                    }
                }
                if (*sinkMatch.at(k) != kNone)
                    held.pushBack(k);
                else if (k > start && released && (moved || curGroup != lastGroup)) {
                    lastGroup = curGroup;
                    start = k;
                    budget = long(k) - long(target) + long(current) + 1;
                    newStart = true;
                }
            }
            if (!newStart)
                return false;
            k = start;
        } else {
            k = (k == start) ? first : k + 1;
            while (k < sinks && !varies(k))
                ++k;
        }
        // A root that already holds an equation cannot gain one: it counts as a failed attempt.
        bool found = k < sinks && *sinkMatch.at(k) == kNone && search.augmentFrom(k);
        if (found) {
            if (++current == target)
                return true;
            continue;
        }
        if (budget-- == 0 || k == start || k + 1 >= sinks)
            restart = true;
    }
}

std::vector<bool> CNBipartiteGraph::linkedSinkVertices(const std::vector<unsigned>& sinkGroupIds) const
{
    const unsigned sinks = sinkVertexCount();
    std::vector<bool> linked(sinks, false);
    std::vector<bool> seenEquation(sourceVertexCount(), false);
    std::vector<bool> wanted(sinkSlotCount(), false);
    for (unsigned id : sinkGroupIds)
        if (id < wanted.size())
            wanted[id] = true;
    std::vector<unsigned> pending;
    for (unsigned k = 0; k < sinks; ++k) {
        const unsigned group = sinkGroupOfVertex(k);
        if (group < wanted.size() && wanted[group]) {
            linked[k] = true;
            pending.push_back(k);
        }
    }
    while (!pending.empty()) {
        const CNBiGrVtx dof = sinkVertex(pending.back());
        pending.pop_back();
        for (unsigned i = 0; i < dof.edgeCount(); ++i) {
            const unsigned equation = dof.edge(i);
            if (seenEquation[equation])
                continue;
            seenEquation[equation] = true;
            const CNBiGrVtx source = sourceVertex(equation);
            for (unsigned j = 0; j < source.edgeCount(); ++j)
                if (!linked[source.edge(j)]) {
                    linked[source.edge(j)] = true;
                    pending.push_back(source.edge(j));
                }
        }
    }
    return linked;
}

// ---- dumps ----

const char* CNBipartiteGraph::groupName(unsigned id, int side) const
{
    if (!infoHandler_)
        return "";
    const char* name = infoHandler_->groupName(id, side);
    return name ? name : "";
}

void CNBipartiteGraph::printSummary() const
{
    std::fprintf(stderr, "Bipartite Graph :\n");
    std::fprintf(stderr, "sumSnkCard:%u\n", unsigned(sumSinkCard_));
    std::fprintf(stderr, "sumSrcCard:%u\n", unsigned(sumSourceCard_));
    std::fprintf(stderr, "numSnkGrps:%u\n", unsigned(numSinkGroups_));
    std::fprintf(stderr, "numSrcGrps:%u\n", unsigned(numSourceGroups_));
}

void CNBipartiteGraph::printLevel1() const
{
    std::fprintf(stderr, "Bipartite Graph Level 1:\n");
    std::fprintf(stderr, "  Connections seen from srcs: [grpID, card]\n");
    if (numSourceGroups_ == 0) {
        std::fprintf(stderr, "    no source groups stored\n");
    } else {
        int printed = 0;
        for (unsigned id = 0; id < sourceGroups_.count(); ++id) {
            if (!isSourceInUse(id))
                continue;
            const CNBiGrGrp& group = *sourceGroups_.at(id);
            std::fprintf(stderr, "[%4d, %i, %30s] to :", int(id), group.cardinality, groupName(id, 0));
            for (unsigned m = 0; m < group.members.count(); ++m)
                std::fprintf(stderr, "%4d", int(*group.members.at(m)));
            for (unsigned m = 0; m < group.members.count(); ++m)
                std::fprintf(stderr, "  %s", groupName(*group.members.at(m), 1));
            std::fprintf(stderr, "\n");
            ++printed;
        }
        if (printed != numSourceGroups_)
            std::fprintf(stderr, "ERROR: numSrcGrps=%4d,  but found %4d\n", numSourceGroups_, printed);
    }
    std::fprintf(stderr, "  Connections seen from sinks: [grpID, typeID, card]\n");
    if (numSinkGroups_ == 0) {
        std::fprintf(stderr, "    no sink groups stored\n");
        return;
    }
    int printed = 0;
    for (unsigned id = 0; id < sinkGroups_.count(); ++id) {
        if (!isSinkInUse(id))
            continue;
        const CNBiGrGrp& group = *sinkGroups_.at(id);
        std::fprintf(stderr, "[%4d,%3d, %i, %15s ] to :", int(id), group.typeId, group.cardinality,
                     groupName(id, 1));
        for (unsigned m = 0; m < group.members.count(); ++m)
            std::fprintf(stderr, "%4d", int(*group.members.at(m)));
        for (unsigned m = 0; m < group.members.count(); ++m)
            std::fprintf(stderr, "  %s", groupName(*group.members.at(m), 0));
        std::fprintf(stderr, "\n");
        ++printed;
    }
    if (printed != numSinkGroups_)
        std::fprintf(stderr, "ERROR: numSnkGrps=%4d,  but found %4d\n", numSinkGroups_, printed);
}

void CNBipartiteGraph::printLevel1Plot() const
{
    std::fprintf(stderr, "# Bipartite Graph Level 1:\n");
    std::fprintf(stderr, "#    sinks (objects)\n");
    for (unsigned id = 0; id < sinkGroups_.count(); ++id) {
        if (!isSinkInUse(id))
            continue;
        std::string name = groupName(id, 1);
        if (name.empty() || contains(name, "const ") || contains(name, ".X") || contains(name, ".Y") ||
            contains(name, ".d"))
            continue;
        double x = 0.0;
        double y = 0.0;
        if (!infoHandler_ || !infoHandler_->groupPosition(id, 1, x, y))
            x = y = 0.0;
        std::fprintf(stderr, "ObjNode %15s %+9.5lf %+9.5lf\n", abbreviateName(name.c_str()).c_str(), x, y);
    }
    std::fprintf(stderr, "\n#    sources (constraints)\n");
    for (unsigned id = 0; id < sourceGroups_.count(); ++id) {
        if (!isSourceInUse(id))
            continue;
        const CNBiGrGrp& group = *sourceGroups_.at(id);
        std::string name = groupName(id, 0);
        if (name.empty() || group.cardinality == 0 || contains(name, ".X_isSubOf") ||
            contains(name, ".Y_isSubOf") || contains(name, ".d_isSubOf"))
            continue;
        double x = 0.0;
        double y = 0.0;
        if (!infoHandler_ || !infoHandler_->groupPosition(id, 0, x, y))
            x = y = 0.0;
        std::fprintf(stderr, "CnsNode %30s %+9.5lf %+9.5lf", abbreviateName(name.c_str()).c_str(), x, y);
        for (unsigned m = 0; m < group.members.count(); ++m) {
            std::string member = groupName(*group.members.at(m), 1);
            if (!contains(member, "const "))
                std::fprintf(stderr, " %s", abbreviateName(member.c_str()).c_str());
        }
        std::fprintf(stderr, "\n");
    }
}

void CNBipartiteGraph::printLevel2() const
{
    std::fprintf(stderr, "Bipartite Graph Level 2:\n");
    std::fprintf(stderr, "  Edges seen from srcs:\n");
    if (sourceVertexCount() == 0)
        std::fprintf(stderr, "    no sources stored\n");
    for (unsigned u = 0; u < sourceVertexCount(); ++u) {
        std::fprintf(stderr, "%4d to :", int(u));
        const CNBiGrVtx& vertex = sourceVertex(u);
        for (unsigned i = 0; i < vertex.edgeCount(); ++i)
            std::fprintf(stderr, "%4d", int(vertex.edge(i)));
        std::fprintf(stderr, "\n");
    }
    std::fprintf(stderr, "  Edges seen from sinks: [grpID, typeID]\n");
    if (sinkVertexCount() == 0)
        std::fprintf(stderr, "    no sinks stored\n");
    for (unsigned k = 0; k < sinkVertexCount(); ++k) {
        unsigned group = sinkGroupOfVertex(k);
        if (group == kNone)
            std::fprintf(stderr, "   [????, ");
        else
            std::fprintf(stderr, "   [%4d, ", int(group));
        if (group == kNone)
            std::fprintf(stderr, " ????] ");
        else
            std::fprintf(stderr, " %3d] ", int(sinkTypeOfVertex(k)));
        std::fprintf(stderr, "%4d to :", int(k));
        const CNBiGrVtx& vertex = sinkVertex(k);
        for (unsigned i = 0; i < vertex.edgeCount(); ++i)
            std::fprintf(stderr, "%4d", int(vertex.edge(i)));
        std::fprintf(stderr, "\n");
    }
}

std::string CNBipartiteGraph::abbreviateName(const char* name)
{
    // The plot listing leaves room for 299 characters plus the terminator.
    constexpr std::size_t kMaxLength = 299;
    const std::string text = name ? name : "";
    if (contains(text, "_isSubOf_"))
        return "sub";
    static const char* const kRelations[][2] = {
        {"_in_", "in"}, {"_to_", "to"}, {"_ag_", "ag"}, {"_eq_", "pa"}, {"_pd_", "pd"}, {"_ad_", "ad"},
    };
    for (const auto& relation : kRelations)
        if (contains(text, relation[0]))
            return relation[1];

    static const char* const kReplaced[][2] = {
        {"const ", ""}, {" ", ""}, {".d", ""}, {"57.2957795131", "180/PI"}, {"3.1415926536", "PI"},
        {"mirror", "!"},
    };
    std::string out;
    std::size_t i = 0;
    while (i < text.size() && out.size() < kMaxLength) {
        bool replaced = false;
        for (const auto& rule : kReplaced) {
            std::size_t length = std::strlen(rule[0]);
            if (text.compare(i, length, rule[0]) == 0) {
                out += rule[1];
                i += length;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    if (out.size() > kMaxLength)
        out.resize(kMaxLength);
    return out;
}
