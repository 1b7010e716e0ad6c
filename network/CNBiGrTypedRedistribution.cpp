// network/CNBiGrTypedRedistribution.cpp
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
#include "network/CNBipartiteGraph.h"

#include "network/CNBiGrMtc.h"
#include "network/KVNQueue.h"

#include <algorithm>
#include <vector>

namespace {

constexpr unsigned kNone = CNBipartiteGraph::kNone;

class TypedRedistribution {
public:
    TypedRedistribution(const CNBipartiteGraph& graph, CNBiGrMtc& matching)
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
};

}  // namespace

bool CNBipartiteGraph::redistributeByType(CNBiGrMtc& matching, int allowPartial, int flag)
{
    (void)flag;   // the only value ever passed is 1
    unsigned matched;
    if (!isValidMatching(matching, matched, allowPartial))
        return false;
    TypedRedistribution redistribution(*this, matching);
    return redistribution.run();
}
