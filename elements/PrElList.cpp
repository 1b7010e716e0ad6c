// elements/PrElList.cpp
//
// A singly linked list with head and tail; removal walks from the head keeping a link to the
// previous node so that the tail stays right.
#include "elements/PrElList.h"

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
    if (!head_) tail_ = nullptr;
    delete first;
    --count_;
    return element;
}

int PrElList::removeAll(PrincipleElement* element) {
    int removed = 0;
    Node* previous = nullptr;
    Node* node = head_;
    while (node) {
        Node* next = node->next;
        if (node->element == element) {
            if (previous)
                previous->next = next;
            else
                head_ = next;
            if (tail_ == node) tail_ = previous;
            delete node;
            --count_;
            ++removed;
        } else {
            previous = node;
        }
        node = next;
    }
    return removed;
}

void PrElList::append(PrincipleElement* element) {
    Node* node = new Node{nullptr, element};
    if (tail_)
        tail_->next = node;
    else
        head_ = node;
    tail_ = node;
    ++count_;
}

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
