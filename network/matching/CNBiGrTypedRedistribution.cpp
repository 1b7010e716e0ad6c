// network/matching/CNBiGrTypedRedistribution.cpp
//
// CNBipartiteGraph::redistributeByType: moves the use of DOF between objects of a local graph along
// the DOF types of the sink vertices. The sink vertices fall into runs of equal type in vertex order;
// phase A releases one used DOF (runs from the first, each run from its end), moving its equation to
// a free DOF of the same type further on or of an earlier type; phase B then gives the free DOF after
// it (and those of the earlier runs) an equation taken from a later DOF.
//
// Types are ranks of the object types in the context's type order (0 = first), set by the caller
// with setSinkType, never type characters. Each search compares a DOF's rank with the rank of the
// run it works in (runType_), so runs need not cover every rank of the order.
//
// Phase A tries the used DOF of a run one by one, and on a large connected graph nearly every try
// fails after visiting the whole graph. A failed search changes nothing, so from the second try of
// a run on, a bound computed once per run (the best target DOF each equation can reach) tells in
// constant time whether the search can succeed; only those that can are run, exactly as before.
#include "network/matching/CNBipartiteGraph.h"

#include "network/matching/CNBiGrVertexMatch.h"
#include "network/containers/KVNQueue.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kNone = CNBipartiteGraph::kNone;

class TypedRedistribution {
public:
    TypedRedistribution(const CNBipartiteGraph& graph, CNBiGrVertexMatch& matching)
        : graph_(graph),
          sourceMatch_(matching.sourceMatch()),
          sinkMatch_(matching.sinkMatch()),
          sinks_(graph.sinkVertexCount()),
          sources_(graph.sourceVertexCount()),
          ring_(std::max(sinks_, sources_)),
          equationFrom_(sources_, kNone),
          dofFrom_(sinks_, kNone),
          dofStamp_(sinks_, kNone),
          equationStamp_(sources_, kNone)
    {
        for (unsigned k = 0; k < sinks_; ++k) {
            if (k == 0 || type(k) != type(k - 1))
                runType_.push_back(type(k));
            if (k + 1 == sinks_ || type(k + 1) != type(k))
                runEnd_.push_back(k + 1);
        }
    }

    // Phase A, then phase B; false when no DOF could be released (matching unchanged).
    bool run()
    {
        if (sinks_ == 0)
            return false;
        unsigned boundary = 0;
        unsigned p = runEnd_[0] - 1;
        run_ = 0;
        group_ = group(p);
        for (;;) {
            if (p == boundary) {
                if (run_ + 1 == runEnd_.size())
                    return false;
                boundary = runEnd_[run_];
                ++run_;
                p = runEnd_[run_];
                group_ = group(runEnd_[run_] - 1);
            }
            --p;
            if (!used(p) || group(p) == group_)
                continue;
            group_ = group(p);
            released_ = p;
            if (!mayFindTargetA(*sinkMatch_.at(released_)))
                continue;
            if (searchA(*sinkMatch_.at(released_))) {
                sinkMatch_.set(released_, kNone);
                break;
            }
        }
        refill();
        return true;
    }

private:
    unsigned type(unsigned k) const { return graph_.sinkTypeOfVertex(k); }
    unsigned group(unsigned k) const { return graph_.sinkGroupOfVertex(k); }
    bool used(unsigned k) const { return *sinkMatch_.at(k) != kNone; }
    unsigned runType() const { return runType_[run_]; }
    void clearRing()
    {
        while (!ring_.isEmpty())
            ring_.popFront();
    }

    // The best free DOF of the run's type an equation can reach in search A: the highest-numbered
    // one, and the highest one of another object than that. Stored as vertex + 1, 0 for none.
    struct Reach {
        unsigned top = 0;
        unsigned other = 0;
    };

    // Folds one candidate DOF (vertex + 1, 0 for none) into reach.
    void addCandidate(Reach& reach, unsigned candidate) const
    {
        if (candidate == 0 || candidate == reach.top || candidate == reach.other)
            return;
        if (candidate > reach.top) {
            // The old top stays best of the other objects unless it shares the new top's object;
            // then the old other one (of another object than both) still is.
            if (reach.top != 0 && group(reach.top - 1) != group(candidate - 1))
                reach.other = reach.top;
            reach.top = candidate;
        } else if (candidate > reach.other && group(candidate - 1) != group(reach.top - 1)) {
            reach.other = candidate;
        }
    }

    void merge(Reach& into, const Reach& from) const
    {
        addCandidate(into, from.top);
        addCandidate(into, from.other);
    }

    // False when search A from equation u cannot succeed: every free DOF of the run's type that u
    // reaches lies at or before released_ or in its object. The first try of a run searches
    // directly (a bound costs about one full search); while tries fail the matching stays as it
    // was, so the bound of the run holds for all later tries.
    bool mayFindTargetA(unsigned u)
    {
        if (triedRun_ != run_) {
            triedRun_ = run_;
            return true;
        }
        if (reachRun_ != run_) {
            computeReach();
            reachRun_ = run_;
        }
        const Reach& reach = reach_[component_[u]];
        for (unsigned candidate : {reach.top, reach.other})
            if (candidate != 0 && candidate - 1 > released_ && group(candidate - 1) != group_)
                return true;
        return false;
    }

    // The successors of search A in the current run: equation v leads to the equation of every
    // used DOF it is joined to and, when it touches a free DOF of an earlier type, to the hub node
    // (number sources_), which leads to the equations of all used DOF of the earlier runs.
    void buildSuccessors()
    {
        const unsigned hub = sources_;
        successorStart_.assign(sources_ + 2, 0);
        successors_.clear();
        reachOwn_.assign(sources_ + 1, Reach());
        for (unsigned v = 0; v < sources_; ++v) {
            successorStart_[v] = unsigned(successors_.size());
            const CNBiGrVtx& vertex = graph_.sourceVertex(v);
            bool toHub = false;
            for (unsigned i = 0; i < vertex.edgeCount(); ++i) {
                unsigned e = vertex.edge(i);
                unsigned w = *sinkMatch_.at(e);
                if (w != kNone)
                    successors_.push_back(w);
                else if (type(e) == runType())
                    addCandidate(reachOwn_[v], e + 1);
                else if (run_ != 0 && type(e) < runType())
                    toHub = true;
            }
            if (toHub)
                successors_.push_back(hub);
        }
        successorStart_[hub] = unsigned(successors_.size());
        if (run_ != 0)
            for (unsigned d = 0; d < runEnd_[run_ - 1]; ++d)
                if (used(d))
                    successors_.push_back(*sinkMatch_.at(d));
        successorStart_[hub + 1] = unsigned(successors_.size());
    }

    // Reach of every equation: the strong components of the successor graph (Tarjan, without
    // recursion), each folding its members' own DOF and the reach of the components it leads to,
    // which are complete before it.
    void computeReach()
    {
        buildSuccessors();
        const unsigned nodes = sources_ + 1;
        component_.assign(nodes, kNone);
        order_.assign(nodes, kNone);
        low_.assign(nodes, 0);
        reach_.clear();
        std::vector<unsigned> members;
        std::vector<std::pair<unsigned, unsigned>> path;   // (node, next successor slot)
        unsigned counter = 0;
        for (unsigned root = 0; root < nodes; ++root) {
            if (order_[root] != kNone)
                continue;
            path.push_back({root, successorStart_[root]});
            order_[root] = low_[root] = counter++;
            members.push_back(root);
            while (!path.empty()) {
                unsigned v = path.back().first;
                unsigned& slot = path.back().second;
                if (slot < successorStart_[v + 1]) {
                    unsigned w = successors_[slot++];
                    if (order_[w] == kNone) {
                        order_[w] = low_[w] = counter++;
                        members.push_back(w);
                        path.push_back({w, successorStart_[w]});
                    } else if (component_[w] == kNone) {
                        low_[v] = std::min(low_[v], order_[w]);
                    }
                    continue;
                }
                path.pop_back();
                if (!path.empty())
                    low_[path.back().first] = std::min(low_[path.back().first], low_[v]);
                if (low_[v] == order_[v])
                    closeComponent(v, members);
            }
        }
    }

    // Pops the component rooted at v off members and gives it its reach.
    void closeComponent(unsigned v, std::vector<unsigned>& members)
    {
        const unsigned id = unsigned(reach_.size());
        size_t first = members.size();
        do
            --first;
        while (members[first] != v);
        for (size_t i = first; i < members.size(); ++i)
            component_[members[i]] = id;
        Reach reach;
        for (size_t i = first; i < members.size(); ++i) {
            unsigned x = members[i];
            merge(reach, reachOwn_[x]);
            for (unsigned s = successorStart_[x]; s < successorStart_[x + 1]; ++s)
                if (component_[successors_[s]] != id)
                    merge(reach, reach_[component_[successors_[s]]]);
        }
        reach_.push_back(reach);
        members.resize(first);
    }

    // Search A, from equations to DOF, for a new DOF of equation u (which holds released_).
    bool searchA(unsigned u)
    {
        ++stamp_;
        found1_ = found2_ = kNone;
        clearRing();
        ring_.pushBack(u);
        dofStamp_[released_] = stamp_;   // never a target, and u must not queue itself again
        while (!ring_.isEmpty()) {
            unsigned v = ring_.popFront();
            const CNBiGrVtx& vertex = graph_.sourceVertex(v);
            for (unsigned i = vertex.edgeCount(); i-- > 0;) {
                unsigned e = vertex.edge(i);
                if (dofStamp_[e] == stamp_)
                    continue;
                dofStamp_[e] = stamp_;
                unsigned w = *sinkMatch_.at(e);
                if (w != kNone) {
                    equationFrom_[w] = v;
                    ring_.pushBack(w);
                    continue;
                }
                if (type(e) == runType() && e > released_ && group(e) != group_) {
                    augmentA(v, e);
                    return true;
                }
                if (found1_ == kNone && run_ != 0 && type(e) < runType()) {
                    // v may take this earlier-type DOF if one used DOF of the earlier runs is
                    // freed for it: their equations may all move on. Stamped DOF are already queued.
                    found1_ = v;
                    found2_ = e;
                    for (unsigned d = 0; d < runEnd_[run_ - 1]; ++d) {
                        if (!used(d) || dofStamp_[d] == stamp_)
                            continue;
                        dofStamp_[d] = stamp_;
                        equationFrom_[*sinkMatch_.at(d)] = v;
                        ring_.pushBack(*sinkMatch_.at(d));
                    }
                }
            }
        }
        return false;
    }

    // Equation v takes DOF e and hands its old DOF to the equation that reached it, up to u.
    // found1 takes the earlier-type DOF found2 instead, and the DOF handed to it stays free.
    void augmentA(unsigned v, unsigned e)
    {
        for (unsigned steps = 0; v != kNone && steps <= sources_; ++steps) {
            unsigned old = *sourceMatch_.at(v);
            if (v == found1_) {
                if (e != kNone)
                    sinkMatch_.set(e, kNone);
                sourceMatch_.set(v, found2_);
                sinkMatch_.set(found2_, v);
                found1_ = kNone;   // found2 is taken now
            } else {
                sourceMatch_.set(v, e);
                sinkMatch_.set(e, v);
            }
            if (old == released_)
                return;
            e = old;
            v = equationFrom_[v];
        }
    }

    // Phase B: the free DOF after the released one up to the end of its run, then those of the
    // earlier runs from vertex 0, stopping one short of the last DOF of the run before.
    void refill()
    {
        unsigned q = released_;
        unsigned end = runEnd_[run_];
        for (;;) {
            ++q;
            if (q >= runEnd_[run_]) {
                q = 0;
                if (run_ == 0)
                    return;
                end = runEnd_[run_ - 1] - 1;
            }
            if (q == end)
                return;
            if (used(q) || group(q) == group_)
                continue;
            searchB(q);
        }
    }

    // Search B, from DOF to equations, for an equation the free DOF q may take from a later DOF.
    void searchB(unsigned q)
    {
        ++stamp_;
        found1_ = kNone;
        clearRing();
        ring_.pushBack(q);
        dofStamp_[q] = stamp_;
        dofFrom_[q] = kNone;
        const bool earlyRoot = type(q) < runType();
        while (!ring_.isEmpty()) {
            unsigned v = ring_.popFront();
            const CNBiGrVtx& vertex = graph_.sinkVertex(v);
            for (unsigned i = vertex.edgeCount(); i-- > 0;) {
                unsigned e = vertex.edge(i);
                if (equationStamp_[e] == stamp_)
                    continue;
                equationStamp_[e] = stamp_;
                unsigned w = *sourceMatch_.at(e);
                if (w == kNone)
                    continue;
                bool steal = w > q && group(w) != group(q) &&
                             (earlyRoot ? type(w) < runType() : type(w) == runType());
                if (steal) {
                    sinkMatch_.set(w, kNone);
                    sourceMatch_.set(e, kNone);
                    augmentB(v, e);
                    return;
                }
                if (!earlyRoot && found1_ == kNone && run_ != 0 && type(w) < runType()) {
                    // w may give its equation up the chain when a free DOF of the earlier runs
                    // takes over an equation for it: those DOF are searched as w's successors.
                    found1_ = w;
                    for (unsigned d = 0; d < runEnd_[run_ - 1]; ++d) {
                        if (used(d) || dofStamp_[d] == stamp_)
                            continue;
                        dofStamp_[d] = stamp_;
                        dofFrom_[d] = w;
                        ring_.pushBack(d);
                    }
                }
                dofStamp_[w] = stamp_;
                dofFrom_[w] = v;
                ring_.pushBack(w);
            }
        }
    }

    // DOF v takes equation e and hands its old equation to the DOF that reached it, up to the root.
    // A free DOF seeded from found1 has no old equation: found1 gives up its own equation instead,
    // which travels on. A chain through found1 by an ordinary edge is an ordinary alternating path.
    void augmentB(unsigned v, unsigned e)
    {
        for (unsigned steps = 0; v != kNone && steps <= sinks_; ++steps) {
            unsigned old = *sinkMatch_.at(v);
            sinkMatch_.set(v, e);
            sourceMatch_.set(e, v);
            unsigned next = dofFrom_[v];
            if (old == kNone && next != kNone && next == found1_) {
                old = *sinkMatch_.at(next);
                sinkMatch_.set(next, kNone);
                found1_ = kNone;
                next = dofFrom_[next];
            }
            if (old == kNone)
                return;
            e = old;
            v = next;
        }
    }

    const CNBipartiteGraph& graph_;
    KVNArray<unsigned>& sourceMatch_;
    KVNArray<unsigned>& sinkMatch_;
    const unsigned sinks_;
    const unsigned sources_;
    std::vector<unsigned> runEnd_;    // one past the last DOF of each run
    std::vector<unsigned> runType_;   // the type rank of each run
    KVNQueue<unsigned> ring_;         // grows: seeding may queue more than one side's count
    std::vector<unsigned> equationFrom_;   // search A: the equation that reached an equation's DOF
    std::vector<unsigned> dofFrom_;        // search B: the DOF that reached a DOF's equation
    std::vector<unsigned> dofStamp_;
    std::vector<unsigned> equationStamp_;
    unsigned stamp_ = 0;
    unsigned run_ = 0;
    unsigned group_ = kNone;
    unsigned released_ = kNone;
    unsigned found1_ = kNone;
    unsigned found2_ = kNone;
    // The reach bound of phase A (see mayFindTargetA), per run while the matching is unchanged.
    unsigned triedRun_ = kNone;
    unsigned reachRun_ = kNone;
    std::vector<unsigned> successorStart_;   // per node, into successors_; one past the hub
    std::vector<unsigned> successors_;
    std::vector<Reach> reachOwn_;            // per node: its own free DOF of the run's type
    std::vector<Reach> reach_;               // per strong component
    std::vector<unsigned> component_;        // per node
    std::vector<unsigned> order_;            // per node: DFS number
    std::vector<unsigned> low_;
};

}  // namespace

bool CNBipartiteGraph::redistributeByType(CNBiGrVertexMatch& matching, int allowPartial, int flag)
{
    (void)flag;   // the only value ever passed is 1
    unsigned matched;
    if (!isValidMatching(matching, matched, allowPartial))
        return false;
    TypedRedistribution redistribution(*this, matching);
    return redistribution.run();
}
