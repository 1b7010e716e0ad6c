// network/containers/cn_list.h
//
// cn_list: a circular singly linked list of cn_object pointers, the work list of the manager, the
// plan builder and the planar solver. Only the tail is kept: tail->next is the first node, so both
// ends are reached in one step. The list owns its nodes, not the objects; null objects are allowed.
// Walk it with a cn_listCursor, which can also erase the node it stands on.
#pragma once

class cn_object;

struct cn_listNode {
    cn_listNode* next = nullptr;     // the following node; the tail points to the first
    cn_object* object = nullptr;     // may be null
};

class cn_list {
public:
    // When set, append reports an object that is already in the list (and appends it anyway).
    // Off unless a developer turns it on while hunting a bookkeeping fault.
    static bool debugDuplicates;

    cn_list() = default;
    cn_list(const cn_list&) = delete;
    cn_list& operator=(const cn_list&) = delete;
    ~cn_list();                                   // frees every node

    void append(cn_object* object);               // new node after the tail; it becomes the tail
    void pushFront(cn_object* object);            // new first node; the tail stays
    cn_object* popFront();                        // the first object, its node freed; null when empty
    cn_object* first() const;                     // null when empty
    int contains(const cn_object* object) const;  // 1 when some node holds exactly this pointer
    // The first object whose element kind code is kind (null objects never match); with remove
    // set its node is unlinked and freed. Null when none matches.
    cn_object* takeKind(int kind, bool remove);
    void appendAll(const cn_list& other);         // every object of other, in order; other unchanged
    // Pops other's objects onto this list until other is empty; a popped null ends the move and is dropped.
    void moveAll(cn_list& other);
    void assign(const cn_list& other);            // clear(), then appendAll(other)
    void clear();                                 // frees every node
    void print() const;                           // the objects with their DOF counters, to standard output

    int getCount() const { return count_; }
    bool isEmpty() const { return tail_ == nullptr; }

private:
    friend class cn_listCursor;

    void unlinkAfter(cn_listNode* prev);          // frees prev->next and keeps tail and count right

    cn_listNode* tail_ = nullptr;
    int count_ = 0;
};

// A walk over one list; a plain record placed on the stack. Erasing the current node is allowed,
// anything else that changes the list during the walk is not.
class cn_listCursor {
public:
    explicit cn_listCursor(cn_list& list) : list_(&list) {}

    // The next object (the first one on the first call); null once the walk wrapped around, after
    // which the cursor is finished. A null object inside the list also reads as null.
    cn_object* next();
    // Unlinks and frees the current node; the following next() returns the object after it.
    void erase();
    bool finished() const { return list_ == nullptr; }

private:
    cn_listNode* prev_ = nullptr;
    cn_listNode* current_ = nullptr;
    cn_list* list_;
};
