// network/graph/cn_feat.cpp
#include "network/graph/cn_feat.h"

#include <cstdio>
#include <memory>
#include <vector>

// ---- cn_featList ---------------------------------------------------------------------------

cn_featList::~cn_featList()
{
    clear();
}

cn_featNode* cn_featList::append(cn_feat* feature)
{
    cn_featNode* node = new cn_featNode;
    node->item = feature;
    // tail_ is null exactly when the list is empty; popFront, removeAll and clear keep that so,
    // and this test relies on it.
    if (tail_ == nullptr)
        head_ = node;
    else
        tail_->next = node;
    tail_ = node;
    ++count_;
    return node;
}

// Since null features are allowed, a null result does not mean the list is empty; loops must test
// the return value.
int cn_featList::popFront(cn_feat*& feature)
{
    if (head_ == nullptr) {
        feature = nullptr;
        return 0;
    }
    cn_featNode* node = head_;
    head_ = node->next;
    // Taking the last node has to reset tail_ too, or the next append would write through a
    // deleted node.
    if (head_ == nullptr)
        tail_ = nullptr;
    feature = node->item;
    delete node;
    --count_;
    return 1;
}

// prev moves on only past nodes that stay, so runs of matches unlink correctly: from A, X, X, B,
// removing X twice leaves prev on A, links A to B and returns 2.
int cn_featList::removeAll(const cn_feat* feature)
{
    int removed = 0;
    cn_featNode* prev = nullptr;
    cn_featNode* node = head_;
    while (node != nullptr) {
        cn_featNode* following = node->next;
        if (node->item == feature) {
            if (prev == nullptr)
                head_ = following;
            else
                prev->next = following;
            delete node;
            --count_;
            ++removed;
        } else {
            prev = node;
        }
        node = following;
    }
    tail_ = prev;   // the last node that stayed
    return removed;
}

// A null return with a non-null cursor means the first entry holds null, not that the list has
// ended. That is why the loops below go on while either the feature or the cursor is non-null.
cn_feat* cn_featList::first(cn_featNode*& cursor) const
{
    if (head_ == nullptr) {
        cursor = nullptr;
        return nullptr;
    }
    cursor = head_->next;
    return head_->item;
}

cn_feat* cn_featList::next(cn_featNode*& cursor)
{
    if (cursor == nullptr)
        return nullptr;
    cn_feat* item = cursor->item;
    // The cursor is already past the returned node, so the caller may unlink that one, but must
    // not delete the node the cursor now stands on.
    cursor = cursor->next;
    return item;
}

void cn_featList::clear()
{
    while (head_ != nullptr) {
        cn_featNode* following = head_->next;
        delete head_;
        head_ = following;
    }
    tail_ = nullptr;
    count_ = 0;
}

void cn_featList::print() const
{
    if (count_ == 0) {
        std::printf("List is empty!\n");
        return;
    }
    std::printf("List includes %ld elements.\n", static_cast<long>(count_));
    int number = 1;
    for (const cn_featNode* node = head_; node != nullptr; node = node->next, ++number) {
        if (node->item == nullptr)
            std::printf("%3d: no name, NULL-POINTER !!! \n", number);
        else
            std::printf("%3d: %s\n", number, node->item->getName());
    }
}

// other must be a different list: appending a non-empty list to itself would add a node for each
// one read, and the loop would never reach the end.
void cn_featList::appendAll(const cn_featList& other)
{
    for (const cn_featNode* node = other.head_; node != nullptr; node = node->next)
        append(node->item);
}

bool cn_featList::contains(const cn_feat* feature) const
{
    for (const cn_featNode* node = head_; node != nullptr; node = node->next)
        if (node->item == feature)
            return true;
    return false;
}

// ---- cn_feat -------------------------------------------------------------------------------

cn_feat::cn_feat(const char* name)
{
    setName(name);
}

// Each entry is popped before the neighbour is told, so the loops end whatever the neighbour does.
// removeSuper and removeSub drop every occurrence at once, so for a neighbour listed twice the
// second call just finds nothing.
cn_feat::~cn_feat()
{
    cn_feat* other = nullptr;
    while (subs_.popFront(other))
        if (other != nullptr)
            other->removeSuper(this);
    while (supers_.popFront(other))
        if (other != nullptr)
            other->removeSub(this);
}

cnContext* cn_feat::getContext() const
{
    return nullptr;
}

bool cn_feat::getPosition(double&, double&) const
{
    return false;
}

char cn_feat::getTypeChar() const
{
    return typeString_.empty() ? '?' : typeString_[0];
}

void cn_feat::setTypeString(const char* text)
{
    // Keeps typeString_ non-empty, so getTypeChar has a first character to return.
    typeString_ = (text == nullptr || text[0] == '\0') ? "?" : text;
}

// The pointer goes into name_ and is good only until the next setName or the feature's end.
const char* cn_feat::getName() const
{
    return name_.c_str();
}

void cn_feat::setName(const char* text)
{
    // A std::string must not be built from a null pointer, hence the substitution.
    name_ = text == nullptr ? "" : text;
}

int cn_feat::getUserWord() const { return userWord_; }
void cn_feat::setUserWord(int value) { userWord_ = value; }
int cn_feat::numSubs() const { return subs_.getCount(); }
int cn_feat::numSupers() const { return supers_.getCount(); }
cn_feat* cn_feat::firstSub(cn_featNode*& cursor) const { return subs_.first(cursor); }
cn_feat* cn_feat::nextSub(cn_featNode*& cursor) const { return cn_featList::next(cursor); }
cn_feat* cn_feat::firstSuper(cn_featNode*& cursor) const { return supers_.first(cursor); }
cn_feat* cn_feat::nextSuper(cn_featNode*& cursor) const { return cn_featList::next(cursor); }
int cn_feat::popSub(cn_feat*& feature) { return subs_.popFront(feature); }
int cn_feat::removeSub(const cn_feat* feature) { return subs_.removeAll(feature); }
int cn_feat::popSuper(cn_feat*& feature) { return supers_.popFront(feature); }
int cn_feat::removeSuper(const cn_feat* feature) { return supers_.removeAll(feature); }
void cn_feat::addSub(cn_feat* feature) { subs_.append(feature); }
void cn_feat::addSuper(cn_feat* feature) { supers_.append(feature); }
cn_featList& cn_feat::subList() { return subs_; }
cn_featList& cn_feat::superList() { return supers_; }

// Levels come from the supers' user words as they stand: a super at 5 gives its subs 4. This
// feature is a sub of its supers as well, so it is listed too unless the walker has already marked
// it.
void cn_feat::collectBrothers(cn_featList& out, CNFInfo& walker, bool clearOut)
{
    walker.collectSubs(supers_, out, clearOut);
}

// With user word 0, a sub A and A's sub B, A gets -1, B gets -2, and out receives B, then A.
void cn_feat::collectAllSubs(cn_featList& out, CNFInfo& walker, bool clearOut)
{
    cn_featList direct;
    walker.markAll(userWord_ - 1, subs_, direct, true);
    walker.collectSubsDeepestFirst(direct, out, clearOut);
    // collectSubsDeepestFirst lists only what lies below its input, so the direct subs are added
    // here. This must follow that call, which may clear out.
    out.appendAll(direct);
}

// From a feature at 0 with super S, S gets 1 and its unvisited subs 0, with deeper ones lower
// still. Each round puts those subs in out before their supers, then climbs one level, until no
// new super is found.
void cn_feat::collectRest(cn_featList& out, CNFInfo& walker, bool clearOut)
{
    if (clearOut)
        out.clear();
    cn_featList level;
    walker.markAll(userWord_ + 1, supers_, level, true);
    while (!level.isEmpty()) {
        walker.collectSubsDeepestFirst(level, out, false);
        cn_featList up;
        walker.collectSupers(level, up, true);
        out.appendAll(level);
        level.clear();
        level.appendAll(up);
    }
}

// For a feature at 0 under S, itself under T, where T also contains U: S gets 1, T gets 2 and U
// gets 1, and out becomes S, U, T. Other subs of S are not gathered through S; collectBrothers
// starts from those.
void cn_feat::collectHigher(cn_featList& out, CNFInfo& walker, bool clearOut)
{
    if (clearOut)
        out.clear();
    cn_featList level;
    walker.markAll(userWord_ + 1, supers_, level, true);
    while (!level.isEmpty()) {
        cn_featList up;
        walker.collectSupers(level, up, true);
        out.appendAll(level);
        walker.collectSubs(up, out, false);
        level.clear();
        level.appendAll(up);
    }
}

// ---- CNFInfoI ------------------------------------------------------------------------------

namespace {

std::uintptr_t addressKey(const cn_feat* feature)
{
    return reinterpret_cast<std::uintptr_t>(feature);
}

}  // namespace

// cn_featList cannot be copied, so queue_ is left to its default.
CNFInfoI::CNFInfoI(const CNFInfoI& other) : CNFInfo(), visited_(other.visited_) {}

cn_feat* CNFInfoI::popNext()
{
    cn_feat* feature = nullptr;
    queue_.popFront(feature);
    return feature;
}

int CNFInfoI::markVisited(const cn_feat* feature)
{
    return visited_.insert(addressKey(feature));
}

// A feature seen before keeps the level it has; null is refused before it can enter the visited
// set.
int CNFInfoI::visitWithLevel(cn_feat* feature, int level)
{
    if (feature == nullptr || !markVisited(feature))
        return 0;
    feature->setUserWord(level);
    return 1;
}

int CNFInfoI::isVisited(const cn_feat* feature) const
{
    return visited_.contains(addressKey(feature));
}

void CNFInfoI::clearVisited()
{
    visited_.clear();
}

// Only the visited set is shielded by the copy: the collectors still rewrite the user words of the
// relatives they reach. Relatives this walker has already visited are not considered.
cn_feat* CNFInfoI::findLowest(cn_feat* feature)
{
    if (feature == nullptr)
        return nullptr;
    CNFInfoI copy(*this);   // the search must not mark anything in this walker
    cn_featList relatives;
    feature->collectAllSubs(relatives, copy, true);
    feature->collectRest(relatives, copy, false);
    cn_feat* lowest = feature;
    int best = feature->getUserWord();
    cn_featNode* cursor = nullptr;
    for (cn_feat* f = relatives.first(cursor); f != nullptr || cursor != nullptr; f = cn_featList::next(cursor)) {
        // The strict comparison lets the feature itself win a tie, and otherwise the earliest
        // relative in the list.
        if (f != nullptr && f->getUserWord() < best) {
            lowest = f;
            best = f->getUserWord();
        }
    }
    return lowest;
}

namespace {

using NeighbourStep = cn_feat* (cn_feat::*)(cn_featNode*& cursor) const;

// One level of a walk: the neighbours (subs or supers, by first and next) of every feature of in
// that the walker has not seen yet, appended to out with their feature's user word plus levelStep.
void collectNeighbours(CNFInfoI& walker, const cn_featList& in, cn_featList& out, NeighbourStep first,
                       NeighbourStep next, int levelStep)
{
    cn_featNode* cursor = nullptr;
    for (cn_feat* f = in.first(cursor); f != nullptr || cursor != nullptr; f = cn_featList::next(cursor)) {
        if (f == nullptr)
            continue;
        cn_featNode* neighbourCursor = nullptr;
        for (cn_feat* n = (f->*first)(neighbourCursor); n != nullptr || neighbourCursor != nullptr;
             n = (f->*next)(neighbourCursor)) {
            // Marking comes first, so a feature reachable from several entries is listed once,
            // with the level given by the first of them: from 3 with step -1 it gets 2.
            if (n != nullptr && walker.markVisited(n)) {
                out.append(n);
                n->setUserWord(f->getUserWord() + levelStep);
            }
        }
    }
}

}  // namespace

void CNFInfoI::collectSubs(const cn_featList& in, cn_featList& out, bool clearOut)
{
    if (clearOut)
        out.clear();
    collectNeighbours(*this, in, out, &cn_feat::firstSub, &cn_feat::nextSub, -1);
}

// The walk ends even on a cyclic hierarchy, since a marked feature is not collected again. The
// features of in are not marked here, so one that is also a sub can be listed.
void CNFInfoI::collectSubsDeep(const cn_featList& in, cn_featList& out, bool clearOut)
{
    if (clearOut)
        out.clear();
    cn_featList level;
    collectSubs(in, level, true);
    while (!level.isEmpty()) {
        out.appendAll(level);
        cn_featList below;
        collectSubs(level, below, true);
        level.clear();
        level.appendAll(below);
    }
}

void CNFInfoI::collectSubsDeepestFirst(const cn_featList& in, cn_featList& out, bool clearOut)
{
    if (clearOut)
        out.clear();
    // Lists are held by pointer because cn_featList can be neither copied nor moved. The levels
    // are gathered top down, as marking needs, and only then written in reverse.
    std::vector<std::unique_ptr<cn_featList>> levels;
    auto level = std::make_unique<cn_featList>();
    collectSubs(in, *level, true);
    while (!level->isEmpty()) {
        auto below = std::make_unique<cn_featList>();
        collectSubs(*level, *below, true);
        levels.push_back(std::move(level));
        level = std::move(below);
    }
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        out.appendAll(**it);
}

void CNFInfoI::collectSupers(const cn_featList& in, cn_featList& out, bool clearOut)
{
    if (clearOut)
        out.clear();
    collectNeighbours(*this, in, out, &cn_feat::firstSuper, &cn_feat::nextSuper, +1);
}

// Unlike collectSubs, this lists the features of in themselves, all at one level; duplicates and
// those already visited are skipped and keep their user word.
void CNFInfoI::markAll(int level, const cn_featList& in, cn_featList& out, bool clearOut)
{
    if (clearOut)
        out.clear();
    cn_featNode* cursor = nullptr;
    for (cn_feat* q = in.first(cursor); q != nullptr || cursor != nullptr; q = cn_featList::next(cursor)) {
        if (q != nullptr && markVisited(q)) {
            out.append(q);
            q->setUserWord(level);
        }
    }
}

CNFInfo* newFeatureWalker()
{
    return new CNFInfoI;
}
