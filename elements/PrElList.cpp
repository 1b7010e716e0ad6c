// elements/PrElList.cpp
//
// A doubly linked list with head and tail.
#include "elements/PrElList.h"

// Keeps element pointers in the order they were appended, duplicates included, in nodes the list
// allocates and frees; the elements themselves are not deleted here. Head and tail are both null
// exactly when the list is empty.
PrElList::~PrElList() { clear(); }

void PrElList::clear() {
    while (head_) {
        Node* next = head_->next;
        delete head_;
        head_ = next;
    }
    tail_ = nullptr;
    count_ = 0;
}

PrincipleElement* PrElList::popFront() {
    if (!head_) return nullptr;
    Node* first = head_;
    PrincipleElement* element = first->element;
    head_ = first->next;
    if (head_)
        head_->prev = nullptr;
    else
        tail_ = nullptr;
    delete first;
    --count_;
    return element;
}

int PrElList::removeAll(PrincipleElement* element) {
    int removed = 0;
    Node* node = head_;
    while (node) {
        // Read before erase() frees the node.
        Node* next = node->next;
        if (node->element == element) {
            erase(node);
            ++removed;
        }
        node = next;
    }
    return removed;
}

// A missing neighbour marks an end of the list, so head or tail moves instead; erasing a sole node
// leaves both null. The node must belong to this list.
void PrElList::erase(Node* node) {
    if (node->prev)
        node->prev->next = node->next;
    else
        head_ = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        tail_ = node->prev;
    delete node;
    --count_;
}

void PrElList::append(PrincipleElement* element) {
    Node* node = new Node{nullptr, element, tail_};
    if (tail_)
        tail_->next = node;
    else
        head_ = node;
    tail_ = node;
    ++count_;
}

// Appending [A, B] to itself gives [A, B, A, B]; the other list keeps its nodes.
void PrElList::appendAll(const PrElList& other) {
    // Count first: appending a list to itself must stop at its original end.
    const int n = other.count_;
    Node* node = other.head_;
    for (int i = 0; i < n && node; ++i, node = node->next)
        append(node->element);
}

bool PrElList::contains(const PrincipleElement* element) const {
    for (Node* node = head_; node; node = node->next)
        if (node->element == element) return true;
    return false;
}
