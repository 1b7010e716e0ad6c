// network/CNManagerDumps.cpp
//
// The manager's diagnostic dumps: residuals, elements, graph and distribution, group order, the
// feature hierarchy and the node/edge graph file.
#include "network/CNManager.h"

#include "files/FileReplacement.h"
#include "network/matching/CNBiGrMtc.h"
#include "network/matching/CNBipartiteGraph.h"
#include "network/graph/cn_constr.h"
#include "network/graph/cn_element.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// One digit per count keeps the tuple columns narrow: 12 prints as 9, so a 9 in a dump means nine
// or more.
unsigned capAtNine(int value)
{
    return unsigned(std::min(value, 9));
}

// Walks the feature hierarchy for dumpFeatureHierarchy: each feature printed once.
class FeatureTreePrinter {
public:
    FeatureTreePrinter(FILE* out, bool compact) : out_(out), compact_(compact) {}

    // Also called from outside to hide a feature: a feature marked here without being printed is
    // never climbed to, and never gets a tree of its own.
    void markSeen(const cn_feat* feature) { seen_.insert(feature); }
    bool isSeen(const cn_feat* feature) const { return seen_.count(feature) != 0; }

    // Up through first super-features to the topmost one not yet seen.
    cn_feat* climb(cn_feat* feature) const
    {
        // The features passed on this climb, so that a loop of supers ends. With A under B and B
        // under A, a climb from A reaches B, fails to insert A again and returns B.
        std::set<const cn_feat*> path{feature};
        cn_feat* current = feature;
        for (;;) {
            cn_featNode* cursor = nullptr;
            cn_feat* super = current->firstSuper(cursor);
            if (super == nullptr || isSeen(super) || !path.insert(super).second)
                return current;
            current = super;
        }
    }

    // The tree of a top, then every super-feature queued while printing it.
    void printFromTop(cn_feat* top)
    {
        // The queue can grow during this loop, since printing a queued tree may find further
        // supers. It still ends, because a feature queued twice is dropped by printTree at depth 0
        // the second time.
        printTree(top, 0);
        while (!pending_.empty()) {
            cn_feat* next = pending_.front();
            pending_.pop_front();
            printTree(next, 0);
        }
    }

private:
    // Prints one line, then recurses into the subs. A feature met again below depth 0 gets a line
    // with the "ALREADY SEEN" mark and no subs, which ends loops and shared branches; met again at
    // depth 0 it prints nothing, as it is just a stale queue entry.
    void printTree(cn_feat* feature, int depth)
    {
        bool already = feature != nullptr && isSeen(feature);
        if (already && depth == 0)
            return;
        if (compact_)
            std::fprintf(out_, "(%d %p) ", depth, static_cast<void*>(feature));
        else
            std::fprintf(out_, "%s", std::string(size_t(std::min(3 * depth, 1000)), ' ').c_str());
        if (feature == nullptr) {
            std::fprintf(out_, "NIL (0 subs; 0 cmps)\n");
            return;
        }
        // Must come before the supers and subs are visited: the check for queueing supers and the
        // stop on repeated features both rely on this feature already counting as seen.
        markSeen(feature);
        std::fprintf(out_, "%s%s (%d subs; %d cmps", feature->getName(), already ? " : ALREADY SEEN !!!" : "",
                     feature->numSubs(), feature->numSupers());
        if (feature->numSupers() > 0) {
            std::fprintf(out_, " :");
            cn_featNode* cursor = nullptr;
            // The count bounds the loop, not a null result, because a null entry is printed as NIL
            // and the walk goes on. The cursor is set by firstSuper and moved by nextSuper, so the
            // calls must keep this order.
            for (int i = 0; i < feature->numSupers(); ++i) {
                cn_feat* super = i == 0 ? feature->firstSuper(cursor) : feature->nextSuper(cursor);
                std::fprintf(out_, " %s", super != nullptr ? super->getName() : "NIL");
                // A super outside the tree being printed is not lost: the highest unseen feature
                // above it is queued and printed as a tree of its own afterwards.
                if (super != nullptr && !isSeen(super))
                    pending_.push_back(climb(super));
            }
        }
        std::fprintf(out_, ")\n");
        if (already)
            return;
        cn_featNode* cursor = nullptr;
        for (int i = 0; i < feature->numSubs(); ++i)
            printTree(i == 0 ? feature->firstSub(cursor) : feature->nextSub(cursor), depth + 1);
    }

    FILE* out_;
    bool compact_;
    // Holds features already printed, plus those marked by the caller to be left out.
    std::set<const cn_feat*> seen_;
    // Tops waiting for their own tree. Duplicates are allowed here and sorted out when they are
    // taken.
    std::deque<cn_feat*> pending_;
};

}  // namespace

// Constraints that do not hold are printed in either mode, with an arrow; the flag adds the ones
// that hold.
void CNManager::printResiduals(bool all) const
{
    for (int i = 0; i < constraints_->count(); ++i) {
        cn_element* element = constraints_->at(i).element;
        cn_constr* constraint = element != nullptr ? element->asConstraint() : nullptr;
        if (constraint == nullptr)
            continue;
        // Runs after every drag step: the residual is computed again only for a line printed.
        if (!constraint->holds(1))
            std::fprintf(stderr, "# %3.6lf %s   <----\n", constraint->residual(1),
                         constraint->getName());
        else if (all)
            std::fprintf(stderr, "  %3.6lf %s\n", constraint->residual(1), constraint->getName());
    }
}

void CNManager::printObjects() const
{
    for (int i = 0; i < objects_->count(); ++i)
        if (cn_element* element = objects_->at(i).element)
            element->print();
}

// Levels 0 to 3 print one view each. Another value, such as -1, prints the summary and both levels
// but not the plot, which is reached only through 3.
void CNManager::dumpBipartiteGraph(int level) const
{
    if (graph_ == nullptr) {
        std::fprintf(stderr, "No BipGraph,  can't dump it!\n");
        return;
    }
    switch (level) {
    case 0: graph_->printSummary(); break;
    case 1: graph_->printLevel1(); break;
    case 2: graph_->printLevel2(); break;
    case 3: graph_->printLevel1Plot(); break;
    default:
        graph_->printSummary();
        graph_->printLevel1();
        graph_->printLevel2();
        break;
    }
}

void CNManager::dumpDistribution() const
{
    if (matching_ == nullptr)
        std::fprintf(stderr, "No distribution, can't dump it!\n");
    else
        matching_->printResults();
}

// The first two counts are printed in full, the last two are capped at nine. An element without a
// group still gets its line, with dashes in place of the group number.
void CNManager::dumpElements() const
{
    std::fprintf(stderr, "Address : (o, c, e, d) Type GrpID name\n");
    for (cn_element* element : elemData_->elements) {
        int group = -1;
        char letter = '?';
        unsigned o = unsigned(element->dofCount());
        unsigned c = unsigned(element->fixedDofCount());
        unsigned e = capAtNine(element->evDofCount());
        unsigned d = capAtNine(element->drDofCount());
        if (groupOfElement(element, group, letter))
            std::fprintf(stderr, "%p: (%u, %u, %u, %u) %c: %4d  %s\n", static_cast<void*>(element), o, c, e,
                         d, letter, group, element->getName());
        else
            std::fprintf(stderr, "%p: (%u, %u, %u, %u) ?:----  %s\n", static_cast<void*>(element), o, c, e, d,
                         element->getName());
    }
}

// Takes group ids in the order wanted for the listing. Unlike the element dump it writes to
// stdout.
void CNManager::printGroupOrder(const std::vector<unsigned>& ids) const
{
    std::printf(" o, c, e, d  ty  name\n");
    for (unsigned id : ids) {
        cn_element* element = nullptr;
        char letter = '?';
        // An id that belongs to no group is passed over silently, while a known group with a null
        // element gets a line of its own below.
        if (!elementOfGroup(int(id), element, letter))
            continue;
        if (element == nullptr) {
            std::printf("           no name, NULL-POINTER !!! \n");
            continue;
        }
        std::printf(" %u, %u, %u, %u   %c  %s\n", unsigned(element->dofCount()),
                    unsigned(element->fixedDofCount()), capAtNine(element->evDofCount()),
                    capAtNine(element->drDofCount()), element->getTypeChar(), element->getName());
    }
    // Stdout may be buffered. finishGroupOrder prints this list just before level 2 is built, so
    // the flush makes it visible before that step runs.
    std::fflush(stdout);
}

// A null stream means stderr. The compact form drops the banners and writes depth and address
// instead of indentation.
void CNManager::dumpFeatureHierarchy(FILE* stream, bool compact) const
{
    FILE* out = stream != nullptr ? stream : stderr;
    FeatureTreePrinter printer(out, compact);
    if (!compact)
        std::fprintf(out, "\n\n####  FEATURE HIERARCHY (parts connected with cn_el) #####\n\n");
    else if (root_ != nullptr)
        printer.markSeen(root_);
    for (int i = 0; i < objects_->count(); ++i) {
        cn_element* element = objects_->at(i).element;
        // Objects printed as part of an earlier tree are skipped, so the table order decides only
        // which tree comes first.
        if (element == nullptr || printer.isSeen(element))
            continue;
        printer.printFromTop(printer.climb(element));
    }
    if (!compact)
        std::fprintf(out, "\n\n-------  END of feature hierarchy ------\n\n");
}

void CNManager::writeGraphFile(const char* path) const
{
    // Numbered and counted before anything is written, so the header is written once at its
    // true width (a rewritten fixed-width header breaks at 100,000 nodes).
    std::map<const cn_element*, int> numbers;
    std::vector<int> kinds;   // kind of node number i + 1, recorded when the number is given
    std::vector<std::pair<int, int>> edges;
    // Numbers start at 1 and follow the order of first meeting. The kind is pushed first, so the
    // third new element gets number 3 and its kind sits at kinds[2].
    auto numberOf = [&](const cn_element* element) {
        auto found = numbers.find(element);
        if (found != numbers.end())
            return found->second;
        kinds.push_back(element->getKind());
        int number = int(kinds.size());
        numbers.emplace(element, number);
        return number;
    };
    // An object may be numbered through a constraint before its own turn. If the first element is
    // a constraint on two new objects, it becomes 1, they become 2 and 3, and the edges are "1 2"
    // and "1 3". Elements without edges are numbered too, so they count as nodes.
    for (cn_element* element : elemData_->elements) {
        int number = numberOf(element);
        cn_constr* constraint = element->asConstraint();
        for (int i = 0; constraint != nullptr && i < constraint->numObjects(); ++i)
            if (cn_object* object = constraint->objectAt(i))
                edges.emplace_back(number, numberOf(object));
    }
    std::set<int> distinctKinds(kinds.begin(), kinds.end());

    const char* name = path != nullptr && path[0] != '\0' ? path : "net_isom.txt";
    FileReplacement replacement(name);
    FILE* file = replacement.file();
    if (file == nullptr)
        return;
    std::fprintf(file, "# Knotenanzahl\n%5u\n# Kantenanzahl\n%5u\n# Typenanzahl\n%5u\n", unsigned(kinds.size()),
                 unsigned(edges.size()), unsigned(distinctKinds.size()));
    std::fprintf(file, "# Kanten\n");
    for (const auto& edge : edges)
        std::fprintf(file, "%d %d\n", edge.first, edge.second);
    std::fprintf(file, "# Typen\n");
    // One line per node in number order: the n-th line of this section belongs to node n, which is
    // why no number is written with it.
    for (int kind : kinds)
        std::fprintf(file, "%d\n", kind);
    // A debug file: a failed write is said, and the old file stays.
    if (!replacement.commit())
        std::fprintf(stderr, "ERROR: cannot write the graph file \"%s\": %s\n", name, std::strerror(errno));
}
