// network/matching/CNBipartiteGraph.h
//
// CNBipartiteGraph: which equations determine which unknowns. Level 1 holds groups (a constraint's
// equations as a source group, an object's DOF as a sink group) joined by group edges; level 2
// expands every listed group into one vertex per equation or DOF, and a CNBiGrMtc on level 2 is one
// distribution of DOFs; the searches here see only its vertex match arrays. Before editing: level 2 and every matching found on it are valid only until
// the next generateLevel2, and the vertex order (the order of the listed sink groups) decides which
// DOF the searches take first, so reordering any loop changes the distributions the user sees.
#pragma once

#include "network/matching/CNBiGrGrp.h"
#include "network/matching/CNBiGrVtx.h"
#include "network/containers/KVNArray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CNBG_InfoHandler;
class CNBiGrVertexMatch;

class CNBipartiteGraph {
public:
    static constexpr unsigned kNone = 0xffffffffu;   // "no id / no vertex" everywhere
    static constexpr int kVertexStep = 100;

    // All slots free, the free lists in ascending id order, no info handler.
    CNBipartiteGraph(unsigned sourceSlots, unsigned sinkSlots);
    CNBipartiteGraph(const CNBipartiteGraph&) = delete;
    CNBipartiteGraph& operator=(const CNBipartiteGraph&) = delete;
    virtual ~CNBipartiteGraph() = default;

    // Not owned; null gives empty names and (0, 0) positions in the dumps.
    void setInfoHandler(CNBG_InfoHandler* handler) { infoHandler_ = handler; }
    CNBG_InfoHandler* infoHandler() const { return infoHandler_; }

    // Level 1. Ids are reused last-freed first; the slot arrays grow by one slot when none is free.
    unsigned addSourceGroup(int cardinality);
    unsigned addSinkGroup(int cardinality);
    // Drops the group's edges and frees the slot; a free id prints two ERROR lines and changes nothing.
    void removeSourceGroup(unsigned id);
    void removeSinkGroup(unsigned id);
    // Ids that are beyond the slots or free are ignored by these four.
    void setSourceCardinality(unsigned id, int cardinality);
    void setSinkCardinality(unsigned id, int cardinality);
    void setSinkType(unsigned id, int typeId);   // typeId: rank of the object's type in the type order
    void addEdge(unsigned sourceId, unsigned sinkId);   // a repeated edge changes nothing
    // Room for this many slots on each side, so that adding groups one by one copies none of the
    // groups already there; ids, counts and free lists stay as they are.
    void reserveGroups(unsigned sourceSlots, unsigned sinkSlots);
    void clearSourceEdges(unsigned sourceId);           // drops every edge of the source group

    // Level 2 from the listed sink groups in list order (kNone entries are skipped); always true.
    // Counts that disagree with the cardinality sums end the program with status -1.
    bool generateLevel2(const KVSArray<unsigned>& sinkGroupIds);
    bool generateLevel2(const std::vector<unsigned>& sinkGroupIds);

    // A maximum matching from scratch. allowPartial 0: false (matching untouched when K < S) as soon
    // as some equation cannot get a DOF; allowPartial 1: the maximum matching, always true.
    // keptFree: DOF vertices that stay unmatched, as if level 2 did not hold them.
    bool findFirstMatching(CNBiGrVertexMatch& matching, int allowPartial,
                           const std::vector<bool>* keptFree = nullptr);
    // A maximum matching that augments from the listed DOF vertices only, in the list's order:
    // a DOF early in it is matched where the equations allow, one late in it stays free where
    // they allow; DOF not listed stay free. Returns the number of matched equations.
    unsigned findMatchingInOrder(CNBiGrVertexMatch& matching, const std::vector<unsigned>& order);
    // The equations the last findFirstMatching's searches examined: its work, counted.
    unsigned long firstMatchingSteps() const { return firstMatchingSteps_; }
    // Another valid matching that uses a DOF the given one left free and releases the DOF of the
    // object groups before it. Changes the matching in place, also when it answers false. With
    // varied (one flag per sink vertex), only the flagged DOF are released, started from or
    // rematched; the flags must cover whole connected parts of level 2 (see linkedSinkVertices),
    // so every other DOF keeps its equation.
    bool findNextMatching(CNBiGrVertexMatch& matching, int allowPartial,
                          const std::vector<bool>* varied = nullptr);
    // Per sink vertex: whether level-2 edges join it, through equations and DOF, to a DOF of one
    // of the sink groups. A matching of the flagged part never touches the other vertices.
    std::vector<bool> linkedSinkVertices(const std::vector<unsigned>& sinkGroupIds) const;
    // Sizes fit level 2, both directions agree, every pair is an edge, and (unless allowPartial)
    // every equation is matched; matchedEquations gets the number of matched equations.
    bool isValidMatching(const CNBiGrVertexMatch& matching, unsigned& matchedEquations,
                         int allowPartial) const;
    // Moves DOF use between objects along the type ranks of the sink vertices (see the .cpp).
    // False and the matching unchanged when it is invalid or no DOF can be released; flag is always 1.
    bool redistributeByType(CNBiGrVertexMatch& matching, int allowPartial, int flag = 1);

    // Dumps to the standard error stream.
    void printSummary() const;
    void printLevel1() const;
    void printLevel1Plot() const;
    void printLevel2() const;

    // The info handler's name of a group (side 0 source, else sink); "" without a handler.
    const char* groupName(unsigned id, int side) const;
    // The short node name of the plot listing (at most 299 characters).
    static std::string abbreviateName(const char* name);

    // Read access for the matching and for diagnosis.
    unsigned sourceVertexCount() const { return sourceVertices_.vertexCount(); }
    unsigned sinkVertexCount() const { return sinkVertices_.vertexCount(); }
    CNBiGrVtx sourceVertex(unsigned u) const { return sourceVertices_.vertex(u); }
    CNBiGrVtx sinkVertex(unsigned k) const { return sinkVertices_.vertex(k); }
    unsigned sourceGroupOfVertex(unsigned u) const;   // kNone when u has no group
    unsigned sinkGroupOfVertex(unsigned k) const;     // kNone when k has no group
    unsigned sinkTypeOfVertex(unsigned k) const;      // kNone when k has no group
    unsigned sourceSlotCount() const { return sourceGroups_.count(); }
    unsigned sinkSlotCount() const { return sinkGroups_.count(); }
    const CNBiGrGrp* sourceGroup(unsigned id) const;   // null beyond the slots
    const CNBiGrGrp* sinkGroup(unsigned id) const;     // null beyond the slots
    bool isSourceInUse(unsigned id) const;
    bool isSinkInUse(unsigned id) const;
    int sumSourceCard() const { return sumSourceCard_; }
    int sumSinkCard() const { return sumSinkCard_; }
    int numSourceGroups() const { return numSourceGroups_; }
    int numSinkGroups() const { return numSinkGroups_; }

private:
    // One side's group slots, kept in chunks that never move: a large drawing's first build adds
    // tens of thousands of groups one by one, and a single array moved every group at each
    // regrowth, a pass over memory far beyond the cache. Chunk k holds kFirst << k slots, so a
    // small graph stays small and a large one needs few chunks.
    class GroupTable {
    public:
        explicit GroupTable(unsigned count) { grow(count); }
        unsigned count() const { return count_; }
        CNBiGrGrp* at(unsigned id) { return slot(id); }               // id < count()
        const CNBiGrGrp* at(unsigned id) const { return slot(id); }   // id < count()
        // New slots: free default groups.
        void grow(unsigned count)
        {
            reserve(count);
            count_ = count;
        }
        void reserve(unsigned count)
        {
            while (room_ < count) {
                const unsigned size = kFirst << chunks_.size();
                chunks_.push_back(std::make_unique<CNBiGrGrp[]>(size));
                room_ += size;
            }
        }

    private:
        static constexpr unsigned kFirst = 8;
        CNBiGrGrp* slot(unsigned id) const
        {
            // Chunk k starts at kFirst * (2^k - 1): the place of the top bit of id + kFirst.
            const std::uint64_t shifted = std::uint64_t(id) + kFirst;
            const unsigned top = 63u - unsigned(__builtin_clzll(shifted));
            const unsigned k = top - 3u;   // kFirst is 2^3
            return &chunks_[k][shifted - (std::uint64_t(1) << top)];
        }

        std::vector<std::unique_ptr<CNBiGrGrp[]>> chunks_;
        unsigned room_ = 0;
        unsigned count_ = 0;
    };

    // Slot bookkeeping shared by the two sides.
    unsigned addGroup(GroupTable& groups, int& firstFree, int& sumCard, int& numInUse, int c);
    void removeGroup(GroupTable& groups, GroupTable& partners, int& firstFree,
                     int& sumCard, int& numInUse, unsigned id, const char* sideText);
    // Drops member from group's list and group from member's list; nothing when absent.
    static void removeMember(CNBiGrGrp& group, unsigned groupId, GroupTable& partners,
                             unsigned member);
    bool generateLevel2(const unsigned* ids, unsigned count);

    CNBG_InfoHandler* infoHandler_ = nullptr;
    CNBiGrAdjacency sourceVertices_;
    CNBiGrAdjacency sinkVertices_;
    KVNArray<unsigned> sinkVertexGroup_;
    KVNArray<unsigned> sinkVertexType_;
    KVNArray<unsigned> sourceVertexGroup_;
    GroupTable sourceGroups_;
    GroupTable sinkGroups_;
    int firstFreeSource_ = -1;
    int firstFreeSink_ = -1;
    int sumSourceCard_ = 0;
    int sumSinkCard_ = 0;
    int numSourceGroups_ = 0;
    int numSinkGroups_ = 0;
    unsigned long firstMatchingSteps_ = 0;
};
