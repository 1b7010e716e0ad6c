// network/containers/cn_list.cpp
#include "network/containers/cn_list.h"

#include "network/graph/cn_element.h"
#include "network/containers/fatalErrors.h"

#include <cstdio>
#include <mutex>
#include <vector>

bool cn_list::debugDuplicates = false;

namespace {

// Nodes come from blocks and go back to a free list instead of the heap: the work lists of a large
// network make and drop hundreds of thousands of nodes, and a heap allocation each cost more than
// the list work, and scattered the nodes of one list over memory. The free list is per thread, so
// it needs no lock; a node freed by another thread simply joins that thread's free list. Blocks are
// never given back (a list's peak is soon needed again), and stay listed for leak checkers.
constexpr int kNodesPerBlock = 256;

thread_local cn_listNode* freeNodes = nullptr;   // linked through next

void addNodeBlock()
{
    // Never destroyed: a list destroyed after the end of main still returns its nodes here.
    static std::mutex* blocksMutex = new std::mutex;
    static std::vector<cn_listNode*>* blocks = new std::vector<cn_listNode*>;
    cn_listNode* block = checkAlloc(new (std::nothrow) cn_listNode[kNodesPerBlock]);
    {
        std::lock_guard<std::mutex> lock(*blocksMutex);
        blocks->push_back(block);
    }
    for (int i = kNodesPerBlock; i-- > 0;) {
        block[i].next = freeNodes;
        freeNodes = &block[i];
    }
}

cn_listNode* newNode(cn_object* object)
{
    if (freeNodes == nullptr)
        addNodeBlock();
    cn_listNode* node = freeNodes;
    freeNodes = node->next;
    node->next = nullptr;
    node->object = object;
    return node;
}

void freeNode(cn_listNode* node)
{
    node->object = nullptr;
    node->next = freeNodes;
    freeNodes = node;
}

// The print shows single digits for the two distribution counters; larger values read as 9.
unsigned capAtNine(int counter)
{
    return unsigned(counter) > 9u ? 9u : unsigned(counter);
}

}  // namespace

cn_list::~cn_list()
{
    clear();
}

void cn_list::append(cn_object* object)
{
    if (debugDuplicates && object != nullptr && contains(object))
        std::printf("cn_list: Element %s already included!!!\n", object->getName());
    cn_listNode* node = newNode(object);
    if (tail_ == nullptr) {
        node->next = node;
    } else {
        node->next = tail_->next;
        tail_->next = node;
    }
    tail_ = node;
    ++count_;
}

void cn_list::pushFront(cn_object* object)
{
    cn_listNode* node = newNode(object);
    if (tail_ == nullptr) {
        node->next = node;
        tail_ = node;
    } else {
        node->next = tail_->next;
        tail_->next = node;
    }
    ++count_;
}

void cn_list::unlinkAfter(cn_listNode* prev)
{
    cn_listNode* node = prev->next;
    if (node == prev) {
        tail_ = nullptr;
    } else {
        prev->next = node->next;
        if (node == tail_)
            tail_ = prev;
    }
    freeNode(node);
    --count_;
}

cn_object* cn_list::popFront()
{
    if (tail_ == nullptr)
        return nullptr;
    cn_object* object = tail_->next->object;
    unlinkAfter(tail_);
    return object;
}

cn_object* cn_list::first() const
{
    return tail_ == nullptr ? nullptr : tail_->next->object;
}

int cn_list::contains(const cn_object* object) const
{
    if (tail_ == nullptr)
        return 0;
    const cn_listNode* node = tail_;
    do {
        node = node->next;
        if (node->object == object)
            return 1;
    } while (node != tail_);
    return 0;
}

cn_object* cn_list::takeKind(int kind, bool remove)
{
    if (tail_ == nullptr)
        return nullptr;
    cn_listNode* prev = tail_;
    do {
        cn_object* object = prev->next->object;
        if (object != nullptr && object->getKind() == kind) {
            if (remove)
                unlinkAfter(prev);
            return object;
        }
        prev = prev->next;
    } while (prev != tail_);
    return nullptr;
}

void cn_list::appendAll(const cn_list& other)
{
    if (other.tail_ == nullptr)
        return;
    // Counted, not walked to the tail: appending a list to itself must stop after one round.
    const cn_listNode* node = other.tail_->next;
    for (int n = other.count_; n > 0; --n, node = node->next)
        append(node->object);
}

void cn_list::moveAll(cn_list& other)
{
    if (&other == this)
        return;
    while (!other.isEmpty()) {
        cn_object* object = other.popFront();
        if (object == nullptr)
            return;
        append(object);
    }
}

void cn_list::assign(const cn_list& other)
{
    if (&other == this)
        return;
    clear();
    appendAll(other);
}

void cn_list::clear()
{
    while (tail_ != nullptr)
        unlinkAfter(tail_);
    count_ = 0;
}

void cn_list::print() const
{
    if (tail_ == nullptr) {
        std::printf("List is empty!\n");
        return;
    }
    std::printf("List includes %d elements.\n", count_);
    std::printf("      o, c, e, d  name\n");
    const cn_listNode* node = tail_;
    int number = 0;
    do {
        node = node->next;
        ++number;
        const cn_object* object = node->object;
        if (object == nullptr) {
            std::printf("%3d:            no name, NULL-POINTER !!! \n", number);
            continue;
        }
        std::printf("%3d:  %u, %u, %u, %u  %s\n", number, unsigned(object->dofCount()),
                    unsigned(object->fixedDofCount()), capAtNine(object->evDofCount()),
                    capAtNine(object->drDofCount()), object->getName());
    } while (node != tail_);
}

cn_object* cn_listCursor::next()
{
    if (list_ == nullptr || list_->tail_ == nullptr) {
        list_ = nullptr;
        return nullptr;
    }
    cn_listNode* firstNode = list_->tail_->next;
    if (prev_ == nullptr) {
        prev_ = list_->tail_;
        current_ = firstNode;
    } else {
        prev_ = current_;
        current_ = current_->next;
        if (current_ == firstNode) {
            list_ = nullptr;
            return nullptr;
        }
    }
    return current_->object;
}

void cn_listCursor::erase()
{
    if (prev_ == nullptr || current_ == nullptr || list_ == nullptr)
        return;
    bool wasTail = current_ == list_->tail_;
    list_->unlinkAfter(prev_);
    if (wasTail) {
        // The tail was the last node of the walk: nothing follows it.
        list_ = nullptr;
        prev_ = nullptr;
        current_ = nullptr;
        return;
    }
    current_ = prev_;
    if (current_ == list_->tail_)
        prev_ = nullptr;   // the first node was erased: the next step starts at the new first node
}
