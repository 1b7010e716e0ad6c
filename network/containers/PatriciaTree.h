// network/containers/PatriciaTree.h
//
// PatriciaTree: a PATRICIA trie with one node per key. Each node tests one key bit; bit indexes
// rise along downward paths, and a link to a node of equal or lower bit index (an upward link)
// ends a search at the only candidate key. The in-order sequence (left before right) is the
// order of the key bits read from bit 0, which for double keys is ascending numeric order.
// Nodes come from a pool that grows in blocks and is freed only by the destructor.
//
// The key kind (DoubleKey, WordKey, or a composite kind of the caller's) supplies the bit function.
// Keys are normalised before keying: -0.0 and +0.0 are one key, and a NaN key is never stored.
#pragma once

#include "network/containers/fatalErrors.h"

#include <cmath>
#include <cstdint>

// 1 when the most significant byte of a double is stored first in memory, else 0. Computed once
// at program start, before any tree is used.
int keyOrderFlag();

// Bit i of a double key, i = 0 being the sign bit, mapped so that the bit strings sort like the
// numbers: negative keys have every bit inverted, non-negative keys only the sign bit. -0.0 reads
// as +0.0.
int keyBitOfDouble(double key, int i);

// Bit i of a composite key stored as a double followed by further bytes: below 64 as
// keyBitOfDouble, from 64 on bit 7 - i mod 8 of byte i / 8 in memory order.
int keyBitOfDoubleAlt(const void* key, int i);

// Bit i of a word key, counted from the least significant bit.
inline int keyBitOfWord(std::uintptr_t key, int i)
{
    return int((key >> i) & 1u);
}

// Double keys: ascending numeric order.
struct DoubleKey {
    using Key = double;
    static constexpr int kBits = 64;
    static int bit(Key key, int i) { return keyBitOfDouble(key, i); }
    static Key normalise(Key key) { return key == 0.0 ? 0.0 : key; }
    static bool storable(Key key) { return !std::isnan(key); }
    static bool equal(Key a, Key b) { return a == b; }
    // A tree holding one key answers it as the follower of key when this holds.
    static bool singleFollows(Key stored, Key key) { return stored > key; }
};

// Word keys (addresses, running numbers): pointer-sized, so two objects never share a key.
// Their order is that of the bit-reversed key.
struct WordKey {
    using Key = std::uintptr_t;
    static constexpr int kBits = 8 * sizeof(std::uintptr_t);
    static int bit(Key key, int i) { return keyBitOfWord(key, i); }
    static Key normalise(Key key) { return key; }
    static bool storable(Key) { return true; }
    static bool equal(Key a, Key b) { return a == b; }
    static bool singleFollows(Key stored, Key key)
    {
        return std::intptr_t(stored) > std::intptr_t(key);
    }
};

template <class KeyKind, class Value = void*>
class PatriciaTree {
public:
    using Key = typename KeyKind::Key;

    struct Node {
        Key key;
        Value value;
        int bit;       // -1 in a fresh node
        Node* left;    // key bit 0; also the free-list link
        Node* right;   // key bit 1
    };

    // blockSize 0: automatic blocks of 10 * floor(sqrt(count + 1)) nodes. A non-zero preallocate
    // allocates one block of that many nodes at once.
    explicit PatriciaTree(unsigned preallocate = 0, int blockSize = 0);
    // Same block size, one block for other's count, other's keys and values inserted in tree order.
    PatriciaTree(const PatriciaTree& other);
    PatriciaTree& operator=(const PatriciaTree&) = delete;
    ~PatriciaTree();                                    // frees every block

    // The value slot of key, inserting a null value when the key is new; null for a NaN key,
    // which is never stored.
    Value* findOrInsert(Key key);
    Node* find(Key key) const;                          // the node holding key, or null
    int remove(Key key, Value& value);                  // 1 with the stored value, else 0
    int remove(Key key);                                // the same, value discarded
    int insert(Key key);                                // set use: 1 when added, 0 when present or NaN
    int contains(Key key) const;                        // 1 or 0
    void clear();                                       // every node back to the pool; blocks stay
    // The key following key in tree order, whether or not key is stored; false after the last.
    bool next(Key key, Key& following) const;
    bool first(Key& key) const;                         // the first key in tree order; false when empty

    unsigned count() const { return count_; }
    int allocated() const { return allocated_; }        // nodes ever allocated, over all blocks
    int blockSize() const { return blockSize_; }

private:
    struct Block {
        int size;
        Node* nodes;
        Block* next;
    };

    bool isLeaf(const Node* node, int parentBit) const
    {
        return node == firstNode_ || node->bit <= parentBit;
    }
    Node* candidate(Key key) const;                     // the node a search for key ends at
    int firstDifferingBit(Key a, Key b) const;          // -1 when none
    Node* insertKey(Key key, bool& added);              // key normalised and storable
    Node* smallest(Node* node, int parentBit) const;
    void addBlock(int size);
    Node* takeNode();
    void releaseNode(Node* node);

    Block* blocks_ = nullptr;
    Node* root_ = nullptr;
    Node* freeList_ = nullptr;
    Node* firstNode_ = nullptr;   // the first key of the tree: only ever reached as a leaf
    unsigned count_ = 0;
    int allocated_ = 0;
    int blockSize_;
};

// A PatriciaTree used as a set of keys; block size 0 becomes 1.
template <class KeyKind>
class PatriciaSet : public PatriciaTree<KeyKind> {
public:
    explicit PatriciaSet(unsigned preallocate = 0, int blockSize = 1)
        : PatriciaTree<KeyKind>(preallocate, blockSize == 0 ? 1 : blockSize)
    {
    }
};

using PatriciaDoubleMap = PatriciaTree<DoubleKey>;
using PatriciaWordMap = PatriciaTree<WordKey>;
using PatriciaWordSet = PatriciaSet<WordKey>;

template <class KeyKind, class Value>
PatriciaTree<KeyKind, Value>::PatriciaTree(unsigned preallocate, int blockSize)
    : blockSize_(blockSize < 0 ? 0 : blockSize)
{
    if (preallocate > 0)
        addBlock(int(preallocate));
}

template <class KeyKind, class Value>
PatriciaTree<KeyKind, Value>::PatriciaTree(const PatriciaTree& other) : blockSize_(other.blockSize_)
{
    if (other.count_ > 0)
        addBlock(int(other.count_));
    Key key;
    for (bool more = other.first(key); more; more = other.next(key, key))
        *findOrInsert(key) = other.find(key)->value;
}

template <class KeyKind, class Value>
PatriciaTree<KeyKind, Value>::~PatriciaTree()
{
    while (blocks_ != nullptr) {
        Block* block = blocks_;
        blocks_ = block->next;
        delete[] block->nodes;
        delete block;
    }
}

template <class KeyKind, class Value>
typename PatriciaTree<KeyKind, Value>::Node* PatriciaTree<KeyKind, Value>::candidate(Key key) const
{
    if (root_ == nullptr)
        return nullptr;
    Node* node = root_;
    int parentBit = -1;
    while (!isLeaf(node, parentBit)) {
        parentBit = node->bit;
        node = KeyKind::bit(key, parentBit) ? node->right : node->left;
    }
    return node;
}

template <class KeyKind, class Value>
int PatriciaTree<KeyKind, Value>::firstDifferingBit(Key a, Key b) const
{
    for (int i = 0; i < KeyKind::kBits; ++i)
        if (KeyKind::bit(a, i) != KeyKind::bit(b, i))
            return i;
    return -1;
}

template <class KeyKind, class Value>
typename PatriciaTree<KeyKind, Value>::Node* PatriciaTree<KeyKind, Value>::insertKey(Key key,
                                                                                      bool& added)
{
    added = false;
    if (root_ == nullptr) {
        Node* node = takeNode();
        node->key = key;
        node->bit = 0;
        node->left = node->right = node;
        root_ = firstNode_ = node;
        ++count_;
        added = true;
        return node;
    }
    Node* near = candidate(key);
    if (KeyKind::equal(near->key, key))
        return near;
    int differing = firstDifferingBit(key, near->key);
    if (differing < 0)
        fatalExit(-1);   // unequal keys with equal bits: the key kind is broken
    Node* node = takeNode();
    node->key = key;

    // Down again to the first node that tests a bit at or past the differing one.
    Node** link = &root_;
    Node* below = root_;
    int parentBit = -1;
    while (!isLeaf(below, parentBit) && below->bit < differing) {
        parentBit = below->bit;
        link = KeyKind::bit(key, parentBit) ? &below->right : &below->left;
        below = *link;
    }
    node->bit = differing;
    if (KeyKind::bit(key, differing)) {
        node->right = node;
        node->left = below;
    } else {
        node->left = node;
        node->right = below;
    }
    *link = node;
    ++count_;
    added = true;
    return node;
}

template <class KeyKind, class Value>
Value* PatriciaTree<KeyKind, Value>::findOrInsert(Key key)
{
    if (!KeyKind::storable(key))
        return nullptr;
    bool added;
    return &insertKey(KeyKind::normalise(key), added)->value;
}

template <class KeyKind, class Value>
typename PatriciaTree<KeyKind, Value>::Node* PatriciaTree<KeyKind, Value>::find(Key key) const
{
    if (!KeyKind::storable(key))
        return nullptr;
    key = KeyKind::normalise(key);
    Node* node = candidate(key);
    return node != nullptr && KeyKind::equal(node->key, key) ? node : nullptr;
}

template <class KeyKind, class Value>
int PatriciaTree<KeyKind, Value>::insert(Key key)
{
    if (!KeyKind::storable(key))
        return 0;
    bool added;
    insertKey(KeyKind::normalise(key), added);
    return added ? 1 : 0;
}

template <class KeyKind, class Value>
int PatriciaTree<KeyKind, Value>::contains(Key key) const
{
    return find(key) != nullptr ? 1 : 0;
}

template <class KeyKind, class Value>
int PatriciaTree<KeyKind, Value>::remove(Key key)
{
    Value discarded;
    return remove(key, discarded);
}

template <class KeyKind, class Value>
int PatriciaTree<KeyKind, Value>::remove(Key key, Value& value)
{
    if (root_ == nullptr || !KeyKind::storable(key))
        return 0;
    key = KeyKind::normalise(key);

    // x holds the key, p's link reached x, g's link reached p.
    Node* grand = nullptr;
    Node* parent = nullptr;
    Node* x = root_;
    int parentBit = -1;
    while (!isLeaf(x, parentBit)) {
        grand = parent;
        parent = x;
        parentBit = x->bit;
        x = KeyKind::bit(key, parentBit) ? x->right : x->left;
    }
    if (!KeyKind::equal(x->key, key))
        return 0;
    value = x->value;

    if (count_ == 1) {
        root_ = firstNode_ = nullptr;
    } else {
        // Take p out: g's link to p gets p's child that does not lead to x.
        Node* other = KeyKind::bit(key, parent->bit) ? parent->left : parent->right;
        if (grand == nullptr)
            root_ = other;
        else if (KeyKind::bit(key, grand->bit))
            grand->right = other;
        else
            grand->left = other;

        if (parent != x) {
            if (x == firstNode_) {
                parent->bit = 0;
                parent->left = parent->right = parent;
                firstNode_ = parent;
            } else {
                // p takes x's place: x's bit, x's children, and the link down to x.
                parent->bit = x->bit;
                parent->left = x->left == x ? parent : x->left;
                parent->right = x->right == x ? parent : x->right;
                Node** link = &root_;
                while (*link != x)
                    link = KeyKind::bit(key, (*link)->bit) ? &(*link)->right : &(*link)->left;
                *link = parent;
            }
        }
    }
    releaseNode(x);
    --count_;
    return 1;
}

template <class KeyKind, class Value>
void PatriciaTree<KeyKind, Value>::clear()
{
    freeList_ = nullptr;
    for (Block* block = blocks_; block != nullptr; block = block->next)
        for (int i = block->size - 1; i >= 0; --i)
            releaseNode(&block->nodes[i]);
    root_ = firstNode_ = nullptr;
    count_ = 0;
}

template <class KeyKind, class Value>
typename PatriciaTree<KeyKind, Value>::Node* PatriciaTree<KeyKind, Value>::smallest(Node* node,
                                                                                     int parentBit) const
{
    while (!isLeaf(node, parentBit)) {
        parentBit = node->bit;
        node = node->left;
    }
    return node;
}

template <class KeyKind, class Value>
bool PatriciaTree<KeyKind, Value>::first(Key& key) const
{
    if (root_ == nullptr)
        return false;
    key = smallest(root_, -1)->key;
    return true;
}

template <class KeyKind, class Value>
bool PatriciaTree<KeyKind, Value>::next(Key key, Key& following) const
{
    if (root_ == nullptr || !KeyKind::storable(key))
        return false;
    key = KeyKind::normalise(key);
    if (root_ == firstNode_) {
        if (!KeyKind::singleFollows(root_->key, key))
            return false;
        following = root_->key;
        return true;
    }
    // A stored key: its follower is the smallest key right of the deepest left turn. An absent
    // key sits where its first differing bit d would be tested: every key in the subtree there
    // follows it when its bit d is 0, else none of them does.
    Node* near = candidate(key);
    bool stored = KeyKind::equal(near->key, key);
    int differing = KeyKind::kBits;
    if (!stored) {
        differing = firstDifferingBit(key, near->key);
        if (differing < 0)
            fatalExit(-1);
    }
    Node* node = root_;
    int parentBit = -1;
    Node* rightOfTurn = nullptr;
    int turnBit = -1;
    while (!isLeaf(node, parentBit) && node->bit < differing) {
        parentBit = node->bit;
        if (KeyKind::bit(key, parentBit)) {
            node = node->right;
        } else {
            rightOfTurn = node->right;
            turnBit = parentBit;
            node = node->left;
        }
    }
    Node* result = nullptr;
    if (!stored && !KeyKind::bit(key, differing))
        result = smallest(node, parentBit);
    else if (rightOfTurn != nullptr)
        result = smallest(rightOfTurn, turnBit);
    if (result == nullptr)
        return false;
    following = result->key;
    return true;
}

template <class KeyKind, class Value>
void PatriciaTree<KeyKind, Value>::addBlock(int size)
{
    Block* block = checkAlloc(new (std::nothrow) Block);
    block->size = size;
    block->nodes = allocItems<Node>(unsigned(size));
    for (int i = size - 1; i >= 0; --i) {
        Node& node = block->nodes[i];
        node.bit = -1;
        node.right = nullptr;
        node.left = freeList_;
        freeList_ = &node;
    }
    block->next = blocks_;
    blocks_ = block;
    allocated_ += size;
}

template <class KeyKind, class Value>
typename PatriciaTree<KeyKind, Value>::Node* PatriciaTree<KeyKind, Value>::takeNode()
{
    if (freeList_ == nullptr) {
        int size = blockSize_;
        if (size == 0)
            size = 10 * int(std::floor(std::sqrt(double(count_) + 1.0)));
        addBlock(size);
    }
    Node* node = freeList_;
    freeList_ = node->left;
    node->left = node->right = nullptr;
    node->bit = -1;
    node->value = Value();
    return node;
}

template <class KeyKind, class Value>
void PatriciaTree<KeyKind, Value>::releaseNode(Node* node)
{
    node->left = freeList_;
    freeList_ = node;
}
