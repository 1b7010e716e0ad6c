// network/matching/CNBiGrMtc.cpp
#include "network/matching/CNBiGrMtc.h"

#include "network/matching/CNBipartiteGraph.h"

#include <cstdio>

// Both count arrays start with no entries, so usedByGroup and usedByOthers give 0 for every sink
// until countUse has run.
CNBiGrMtc::CNBiGrMtc(CNBipartiteGraph* graph)
    : graph_(graph),
      usedByOthers_(0, 0u),
      usedByGroup_(0, 0u)
{
}

// One pass over the DOF vertices fills both count arrays. They describe only this g and the
// matching as it is now: call it again before usedByGroup, usedByOthers or freeDofFor when either
// changes.
bool CNBiGrMtc::countUse(unsigned g)
{
    // Emptied before the graph test, so that a call without a graph leaves no counts of an earlier
    // group behind.
    usedByOthers_.clear();
    usedByGroup_.clear();
    if (!graph_)
        return false;
    unsigned groups = unsigned(graph_->numSinkGroups());
    usedByOthers_.resize(groups, true);
    usedByGroup_.resize(groups, true);
    const CNBiGrGrp* source = graph_->sourceGroup(g);
    unsigned equations = source && source->cardinality > 0 ? unsigned(source->cardinality) : 0;
    unsigned own = 0;
    for (unsigned k = 0; k < sinkMatch().count(); ++k) {
        unsigned u = *sinkMatch().at(k);
        unsigned sink = graph_->sinkGroupOfVertex(k);
        if (u == kNone || sink == kNone)
            continue;
        // Sink ids can lie beyond the number of groups in use (freed slots): at() grows the arrays.
        if (graph_->sourceGroupOfVertex(u) == g) {
            ++*usedByGroup_.at(sink);
            ++own;
        } else {
            ++*usedByOthers_.at(sink);
        }
    }
    // With 3 equations, two on sink 5 and one on sink 7, the counts are 2 and 1, own is 3 and the
    // result true; one unmatched equation makes own 2 and the result false.
    return own == equations;
}

unsigned CNBiGrMtc::usedByGroup(unsigned sinkId) const
{
    return sinkId < usedByGroup_.count() ? *usedByGroup_.at(sinkId) : 0;
}

unsigned CNBiGrMtc::usedByOthers(unsigned sinkId) const
{
    return sinkId < usedByOthers_.count() ? *usedByOthers_.at(sinkId) : 0;
}

int CNBiGrMtc::freeDofFor(unsigned sinkId) const
{
    const CNBiGrGrp* sink = graph_ ? graph_->sinkGroup(sinkId) : nullptr;
    int cardinality = sink ? sink->cardinality : 0;
    // The counted group's own DOF are not subtracted, as it may keep them: 6 DOF with 4 used by
    // others leave 2, however many it holds itself.
    return cardinality - int(usedByOthers(sinkId));
}

// Reads the matching directly, so it needs no countUse before it.
unsigned CNBiGrMtc::soleSinkOf(unsigned g) const
{
    const CNBiGrGrp* source = graph_ ? graph_->sourceGroup(g) : nullptr;
    if (!source || source->cardinality <= 0 || source->firstVertex < 0)
        return kNone;
    unsigned first = unsigned(source->firstVertex);
    unsigned end = first + unsigned(source->cardinality);
    // The matching may be shorter than level 2, as when it is still empty.
    if (end > sourceMatch().count())
        return kNone;
    unsigned sole = kNone;
    for (unsigned u = first; u < end; ++u) {
        unsigned k = *sourceMatch().at(u);
        unsigned sink = k == kNone ? kNone : graph_->sinkGroupOfVertex(k);
        // The first equation sets sole and the later ones must agree: sinks 5, 5, 7 end in kNone
        // at the third.
        if (sink == kNone || (u != first && sink != sole))
            return kNone;
        sole = sink;
    }
    return sole;
}

void CNBiGrMtc::printResults() const
{
    std::fprintf(stderr, "Results\n");
    std::fprintf(stderr, "  seen from sources:\n");
    for (unsigned u = 0; u < sourceMatch().count(); ++u) {
        unsigned k = *sourceMatch().at(u);
        const char* sourceName = graph_ ? graph_->groupName(graph_->sourceGroupOfVertex(u), 0) : "";
        const char* sinkName = "";
        if (graph_ && k != kNone)
            sinkName = graph_->groupName(graph_->sinkGroupOfVertex(k), 1);
        // An unmatched equation shows as -1, which is kNone cast to int.
        std::fprintf(stderr, " %4d -> %4d; %30s -> %s\n", int(u), int(k), sourceName, sinkName);
    }
    std::fprintf(stderr, "  seen from sinks:\n");
    for (unsigned k = 0; k < sinkMatch().count(); ++k) {
        unsigned u = *sinkMatch().at(k);
        const char* sinkName = graph_ ? graph_->groupName(graph_->sinkGroupOfVertex(k), 1) : "";
        if (u == kNone) {
            std::fprintf(stderr, " %4d <- free; %20s <- free\n", int(k), sinkName);
            continue;
        }
        const char* sourceName = graph_ ? graph_->groupName(graph_->sourceGroupOfVertex(u), 0) : "";
        std::fprintf(stderr, " %4d <- %4d;  %20s <- %s\n", int(k), int(u), sinkName, sourceName);
    }
}
