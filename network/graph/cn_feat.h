// network/graph/cn_feat.h
//
// cn_feat: a named, typed network item with two lists of related features, the ones it contains
// (subs) and the ones that contain it (supers); CNFInfoI walks that hierarchy breadth-first.
// Relations are made in pairs (s.addSuper(w) with w.addSub(s)): the destructor unlinks both
// sides and relies on that pairing.
#pragma once

#include "network/graph/KVMemObj.h"
#include "network/containers/PatriciaTree.h"

#include <cstdint>
#include <string>

class cn_feat;

// One node of a singly linked feature list; the list owns its nodes, not the features.
struct cn_featNode {
    cn_featNode* next = nullptr;
    cn_feat* item = nullptr;   // null allowed
};

class cn_featList {
public:
    cn_featList() = default;
    cn_featList(const cn_featList&) = delete;
    cn_featList& operator=(const cn_featList&) = delete;
    virtual ~cn_featList();

    cn_featNode* append(cn_feat* feature);        // new node at the tail; returns it
    int popFront(cn_feat*& feature);              // 1 with the first feature, 0 when empty
    int removeAll(const cn_feat* feature);        // unlinks every node holding it; returns how many
    cn_feat* first(cn_featNode*& cursor) const;   // first feature (null when empty), cursor on the next node
    // The feature under the cursor, the cursor moved on; null (cursor stays null) at the end.
    // Consults no list, so it walks any chain of nodes of this shape.
    static cn_feat* next(cn_featNode*& cursor);
    void clear();                                 // frees every node
    void print() const;                           // the list with names, to standard output
    void appendAll(const cn_featList& other);     // every feature of other, in order

    int getCount() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    bool contains(const cn_feat* feature) const;

private:
    cn_featNode* head_ = nullptr;
    cn_featNode* tail_ = nullptr;
    int count_ = 0;
};

class CNFInfo;

class cn_feat : public KVMemObj {
public:
    explicit cn_feat(const char* name);   // null name gives the empty name; type "?"
    ~cn_feat() override;                  // unlinks from every sub and super

    cnContext* getContext() const override;   // null: a bare feature has no context

    virtual bool getPosition(double& x, double& y) const;   // false: a bare feature has no position
    virtual char getTypeChar() const;                        // first character of the type text
    virtual void setTypeString(const char* text);           // null or empty gives "?"
    virtual const char* getName() const;
    virtual void setName(const char* text);                 // null gives the empty name
    virtual int getUserWord() const;
    virtual void setUserWord(int value);
    virtual int numSubs() const;
    virtual int numSupers() const;
    virtual cn_feat* firstSub(cn_featNode*& cursor) const;
    virtual cn_feat* nextSub(cn_featNode*& cursor) const;
    virtual cn_feat* firstSuper(cn_featNode*& cursor) const;
    virtual cn_feat* nextSuper(cn_featNode*& cursor) const;
    virtual int popSub(cn_feat*& feature);
    virtual int removeSub(const cn_feat* feature);          // every occurrence; returns how many
    virtual int popSuper(cn_feat*& feature);
    virtual int removeSuper(const cn_feat* feature);
    virtual void addSub(cn_feat* feature);
    virtual void addSuper(cn_feat* feature);
    virtual cn_featList& subList();
    virtual cn_featList& superList();

    const char* getTypeString() const { return typeString_.c_str(); }

    // Collectors over the hierarchy; each appends to out (cleared first when asked) and marks
    // what it lists in the walker. L is this feature's user word.
    void collectBrothers(cn_featList& out, CNFInfo& walker, bool clearOut);   // siblings, level of their super - 1
    void collectAllSubs(cn_featList& out, CNFInfo& walker, bool clearOut);    // every sub, deepest level first
    void collectRest(cn_featList& out, CNFInfo& walker, bool clearOut);       // supers upwards with their subs
    void collectHigher(cn_featList& out, CNFInfo& walker, bool clearOut);     // supers upwards with their direct subs

private:
    std::string name_;
    std::string typeString_ = "?";
    int userWord_ = 0;
    cn_featList supers_;
    cn_featList subs_;
};

// The feature walker: visits the hierarchy breadth-first, each feature once, writing levels into
// the features' user words.
class CNFInfo {
public:
    virtual ~CNFInfo() = default;
    virtual cn_feat* popNext() = 0;                                 // first queued feature, or null
    virtual int markVisited(const cn_feat* feature) = 0;            // 1 when it was new
    virtual int visitWithLevel(cn_feat* feature, int level) = 0;    // marks and stores the level; 1 when new
    virtual int isVisited(const cn_feat* feature) const = 0;
    virtual void clearVisited() = 0;
    virtual cn_feat* findLowest(cn_feat* feature) = 0;              // lowest-level relative, self included
    virtual void collectSubs(const cn_featList& in, cn_featList& out, bool clearOut) = 0;
    virtual void collectSubsDeep(const cn_featList& in, cn_featList& out, bool clearOut) = 0;
    virtual void collectSubsDeepestFirst(const cn_featList& in, cn_featList& out, bool clearOut) = 0;
    virtual void collectSupers(const cn_featList& in, cn_featList& out, bool clearOut) = 0;
    virtual void markAll(int level, const cn_featList& in, cn_featList& out, bool clearOut) = 0;
};

class CNFInfoI : public CNFInfo {
public:
    CNFInfoI() = default;
    CNFInfoI(const CNFInfoI& other);   // the same visited set, an empty queue
    CNFInfoI& operator=(const CNFInfoI&) = delete;
    ~CNFInfoI() override = default;

    cn_feat* popNext() override;
    int markVisited(const cn_feat* feature) override;
    int visitWithLevel(cn_feat* feature, int level) override;
    int isVisited(const cn_feat* feature) const override;
    void clearVisited() override;
    cn_feat* findLowest(cn_feat* feature) override;
    void collectSubs(const cn_featList& in, cn_featList& out, bool clearOut) override;
    void collectSubsDeep(const cn_featList& in, cn_featList& out, bool clearOut) override;
    void collectSubsDeepestFirst(const cn_featList& in, cn_featList& out, bool clearOut) override;
    void collectSupers(const cn_featList& in, cn_featList& out, bool clearOut) override;
    void markAll(int level, const cn_featList& in, cn_featList& out, bool clearOut) override;

    cn_featList& queue() { return queue_; }   // features queued for the walker's users

private:
    // Keyed by the full address: a key cut to 32 bits lets two features collide on a 64-bit heap.
    PatriciaWordSet visited_{0, 5};
    cn_featList queue_;
};

// A new empty walker; the caller deletes it.
CNFInfo* newFeatureWalker();
