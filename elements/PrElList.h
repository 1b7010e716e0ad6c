// elements/PrElList.h
//
// PrElList: the list of element pointers in which the symbol manager keeps its elements and its
// selection, and which the deletion cascade and the redraw use as work lists. It owns its nodes,
// never the elements; the order is insertion order and an element may appear more than once.
// Nodes also link back, so that an owner that keeps a node per element removes it in O(1).
#pragma once

class PrincipleElement;

class PrElList {
public:
    struct Node {
        Node* next;
        PrincipleElement* element;
        Node* prev;
    };

    PrElList() = default;
    virtual ~PrElList();   // clear
    PrElList(const PrElList&) = delete;
    PrElList& operator=(const PrElList&) = delete;

    void clear();                                // frees every node
    PrincipleElement* popFront();                // null when empty
    int removeAll(PrincipleElement* element);    // every node of the element; how many went
    void append(PrincipleElement* element);
    void erase(Node* node);                      // a node of this list, freed
    void appendAll(const PrElList& other);       // in the other list's order
    bool contains(const PrincipleElement* element) const;

    int count() const { return count_; }
    bool empty() const { return count_ == 0; }
    Node* head() const { return head_; }
    Node* tail() const { return tail_; }

private:
    int count_ = 0;
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
};
