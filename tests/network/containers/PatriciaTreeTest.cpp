// tests/network/containers/PatriciaTreeTest.cpp
#include "network/containers/PatriciaTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

// Exercises the Patricia trees as maps and sets keyed by doubles or by pointer-sized words. Most
// tests insert and remove keys and compare the tree with a sorted vector, std::set or std::map
// given the same operations. Double keys come out in numeric order because their bits are mapped
// before comparison, whereas word keys are tested from the least significant bit and come out in
// bit-reversed order. Other tests pin down how nodes are allocated in blocks and reused.
std::vector<double> keysInOrder(const PatriciaDoubleMap& tree)
{
    std::vector<double> keys;
    double key;
    for (bool more = tree.first(key); more; more = tree.next(key, key))
        keys.push_back(key);
    return keys;
}

std::vector<std::uintptr_t> keysInOrder(const PatriciaWordMap& tree)
{
    std::vector<std::uintptr_t> keys;
    std::uintptr_t key;
    // The same variable serves as query and result, so next must be done with the old key before
    // it writes the new one. The loop ends when no further key exists, and an empty tree gives an
    // empty vector.
    for (bool more = tree.first(key); more; more = tree.next(key, key))
        keys.push_back(key);
    return keys;
}

// Keys of every kind the maps meet: values of either sign from denormal to huge, both zeros,
// infinities, and repeats.
std::vector<double> randomDoubles(std::mt19937_64& rng, int n)
{
    std::uniform_int_distribution<int> kind(0, 9);
    // The factor from unit is below 1, so even exponent 1023 stays finite. The low end reaches the
    // denormals and may round to zero.
    std::uniform_int_distribution<int> exponent(-1074, 1023);
    std::uniform_real_distribution<double> unit(0.5, 1.0);
    std::uniform_real_distribution<double> plain(-1000.0, 1000.0);
    std::vector<double> keys;
    for (int i = 0; i < n; ++i) {
        double sign = (rng() & 1) ? -1.0 : 1.0;
        switch (kind(rng)) {
        case 0: keys.push_back(sign * 0.0); break;
        case 1: keys.push_back(sign * std::numeric_limits<double>::infinity()); break;
        // Repeats an earlier key so that insertion meets duplicates. Before there is one to
        // repeat, 1.0 stands in.
        case 2: keys.push_back(keys.empty() ? 1.0 : keys[rng() % keys.size()]); break;
        case 3: keys.push_back(std::round(plain(rng))); break;
        case 4: keys.push_back(sign * std::numeric_limits<double>::denorm_min() * double(rng() % 50)); break;
        case 5: case 6: keys.push_back(plain(rng)); break;
        default: keys.push_back(sign * std::ldexp(unit(rng), exponent(rng))); break;
        }
    }
    return keys;
}

// Gives the order the tree should iterate in. Which zero survives depends on the sort, but
// comparing vectors with == treats both alike. The keys must not contain NaN, which would break
// the ordering std::sort relies on.
std::vector<double> sortedUnique(std::vector<double> keys)
{
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());   // -0.0 == +0.0: one key
    return keys;
}

TEST(PatriciaTree, KeyOrderFlagMatchesThisProcessor)
{
    const int expect = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 1 : 0;
    EXPECT_EQ(keyOrderFlag(), expect);
}

// 1.0 = 0x3FF0..., -1.0 = 0xBFF0...: the sign bit is inverted for non-negative keys and every
// bit for negative ones.
struct BitCase {
    const char* name;
    double key;
    // Counted from the most significant end: 0 is the sign, 1 to 11 the exponent, 12 the top
    // mantissa bit and 63 the last one.
    int bit;
    // The bit after mapping, not the raw one. The mapping makes comparison from bit 0 onwards
    // agree with numeric order.
    int expect;
};
// GoogleTest calls this to show a failing parameter by its name instead of dumping its bytes.
void PrintTo(const BitCase& c, std::ostream* out) { *out << c.name; }
// Raw bit 0 of 1.0 is 0 and becomes 1, while bits 1 to 63 stay as they are. For -1.0 raw bits 0
// and 1 are 1 and 0 and become 0 and 1. Minus zero is the exception: by the rule for negative keys
// its sign would map to 0 and its last bit to 1, but it must give the same bits as plus zero.
const BitCase kBitCases[] = {
    {"one_sign", 1.0, 0, 1},         {"one_top_exponent", 1.0, 1, 0},
    {"one_exponent_low", 1.0, 2, 1}, {"one_mantissa", 1.0, 12, 0},
    {"minus_one_sign", -1.0, 0, 0},  {"minus_one_top_exponent", -1.0, 1, 1},
    {"minus_one_exponent_low", -1.0, 2, 0}, {"minus_one_mantissa", -1.0, 12, 1},
    {"zero_sign", 0.0, 0, 1},        {"zero_last", 0.0, 63, 0},
    {"minus_zero_sign", -0.0, 0, 1}, {"minus_zero_last", -0.0, 63, 0},
    {"half_mantissa_top", 1.5, 12, 1},
};
class KeyBitOfDoubleTest : public ::testing::TestWithParam<BitCase> {};
TEST_P(KeyBitOfDoubleTest, MatchesTheHandMappedBits)
{
    EXPECT_EQ(keyBitOfDouble(GetParam().key, GetParam().bit), GetParam().expect);
}
// The lambda turns each case name into part of the test name, so the names must be unique and
// limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, KeyBitOfDoubleTest, ::testing::ValuesIn(kBitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PatriciaTree, KeyBitOfDoubleAltReadsTheTrailingBytesMostSignificantBitFirst)
{
    struct {
        double priority;
        int number;
    } key{-2.5, 1};
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(keyBitOfDoubleAlt(&key, i), keyBitOfDouble(-2.5, i)) << i;
    unsigned char bytes[sizeof key];
    std::memcpy(bytes, &key, sizeof bytes);
    // Bits 64 to 95 are the int behind the double, read raw in memory order without the sign
    // mapping. Bit 71 is in byte 71 / 8 = 8 at shift 7 - 7 = 0, so it is the lowest bit of the
    // first int byte. The loop ends before any padding the struct may have.
    for (int i = 64; i < 96; ++i)
        EXPECT_EQ(keyBitOfDoubleAlt(&key, i), (bytes[i / 8] >> (7 - i % 8)) & 1) << i;
    if (keyOrderFlag() == 0) {
        EXPECT_EQ(keyBitOfDoubleAlt(&key, 71), 1);   // 1 stored least significant byte first
        EXPECT_EQ(keyBitOfDoubleAlt(&key, 64), 0);
    }
}

TEST(PatriciaTree, WordKeyBitsCountFromTheLeastSignificant)
{
    EXPECT_EQ(keyBitOfWord(5, 0), 1);
    EXPECT_EQ(keyBitOfWord(5, 1), 0);
    EXPECT_EQ(keyBitOfWord(5, 2), 1);
    // Bit 40 is out of reach for an implementation that narrows the key to 32 bits.
    EXPECT_EQ(keyBitOfWord(std::uintptr_t(1) << 40, 40), 1);
}

TEST(PatriciaTree, FourKeysInEveryOrderComeOutAscending)
{
    std::vector<double> keys = {-1.5, -0.25, 0.0, 2.0};
    // std::next_permutation must start from the sorted order to go through all 24 insertion orders
    // before it returns false.
    std::vector<int> order = {0, 1, 2, 3};
    do {
        PatriciaDoubleMap tree;
        for (int i : order)
            *tree.findOrInsert(keys[i]) = &keys[i];
        for (double& key : keys) {
            ASSERT_NE(tree.find(key), nullptr);
            EXPECT_EQ(tree.find(key)->value, &key);
        }
        EXPECT_EQ(keysInOrder(tree), keys);
        // For a key already present the slot still holds the earlier value, and no node is added.
        void** slot = tree.findOrInsert(2.0);
        EXPECT_EQ(*slot, &keys[3]);
        EXPECT_EQ(tree.count(), 4u);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(PatriciaTree, ThousandsOfRandomDoubleKeysIterateLikeStdSort)
{
    std::mt19937_64 rng(20240611);
    for (int round = 0; round < 5; ++round) {
        std::vector<double> keys = randomDoubles(rng, 4000);
        PatriciaDoubleMap tree;
        for (double key : keys)
            tree.findOrInsert(key);
        std::vector<double> expect = sortedUnique(keys);
        ASSERT_EQ(tree.count(), expect.size());
        ASSERT_EQ(keysInOrder(tree), expect);

        // Remove every other key, the first-inserted among them, and check the rest.
        std::vector<double> kept;
        for (size_t i = 0; i < expect.size(); ++i) {
            // Comparing with keys[0] adds the first-inserted key to the removals even when it lies
            // at an odd position.
            if (i % 2 == 0 || expect[i] == keys[0])
                EXPECT_EQ(tree.remove(expect[i]), 1) << expect[i];
            else
                kept.push_back(expect[i]);
        }
        ASSERT_EQ(keysInOrder(tree), kept);
        for (double key : expect)
            EXPECT_EQ(tree.contains(key), std::binary_search(kept.begin(), kept.end(), key) ? 1 : 0);
    }
}

// next() of any value, stored or not, is the smallest stored key above it.
TEST(PatriciaTree, NextOfAnyValueIsTheSmallestKeyAbove)
{
    std::mt19937_64 rng(7);
    std::vector<double> keys = randomDoubles(rng, 2000);
    PatriciaDoubleMap tree;
    std::set<double> reference;
    for (double key : keys) {
        tree.findOrInsert(key);
        reference.insert(key == 0.0 ? 0.0 : key);
    }
    for (double query : randomDoubles(rng, 3000)) {
        double following = 0;
        // upper_bound is strictly greater, as next has to be: a stored query must not return
        // itself, and infinity has nothing above it.
        auto above = reference.upper_bound(query);
        bool found = tree.next(query, following);
        ASSERT_EQ(found, above != reference.end()) << query;
        if (found) {
            EXPECT_EQ(following, *above) << query;
        }
    }
}

TEST(PatriciaTree, BothZerosAreOneKey)
{
    PatriciaDoubleMap tree;
    int marker = 0;
    *tree.findOrInsert(-0.0) = &marker;
    EXPECT_EQ(tree.count(), 1u);
    ASSERT_NE(tree.find(0.0), nullptr);
    EXPECT_EQ(tree.find(0.0)->value, &marker);
    EXPECT_EQ(*tree.findOrInsert(0.0), &marker);
    EXPECT_EQ(tree.count(), 1u);
    double key = -1;
    ASSERT_TRUE(tree.first(key));
    // -0.0 == 0.0 holds, so only the sign bit shows that the key was stored as plus zero although
    // minus zero was inserted.
    EXPECT_FALSE(std::signbit(key));
    EXPECT_EQ(tree.remove(0.0), 1);
    EXPECT_EQ(tree.count(), 0u);
}

TEST(PatriciaTree, NanIsNeverStored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PatriciaDoubleMap tree;
    // One ordinary key makes sure that NaN is refused by a tree with something to compare against,
    // not merely missed in an empty one.
    tree.findOrInsert(1.0);
    // No slot exists for NaN, so a caller that may pass one has to check the pointer before
    // writing through it.
    EXPECT_EQ(tree.findOrInsert(nan), nullptr);
    EXPECT_EQ(tree.insert(nan), 0);
    EXPECT_EQ(tree.find(nan), nullptr);
    EXPECT_EQ(tree.remove(nan), 0);
    double following;
    EXPECT_FALSE(tree.next(nan, following));
    EXPECT_EQ(tree.count(), 1u);
}

TEST(PatriciaTree, RemovingTheFirstKeyKeepsTheOthersFindable)
{
    const double keys[] = {5.0, -3.0, 8.0, 0.5, -7.25, 12.0};
    PatriciaDoubleMap tree;
    for (double key : keys)
        tree.findOrInsert(key);
    // Starts out non-null so that the null afterwards proves that remove handed back the stored
    // value, which findOrInsert had left null.
    void* value = &tree;
    EXPECT_EQ(tree.remove(5.0, value), 1);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(tree.remove(5.0), 0);
    for (double key : keys)
        EXPECT_EQ(tree.contains(key), key == 5.0 ? 0 : 1) << key;
    EXPECT_EQ(keysInOrder(tree), (std::vector<double>{-7.25, -3.0, 0.5, 8.0, 12.0}));
    for (double key : {-7.25, -3.0, 0.5, 8.0, 12.0})
        EXPECT_EQ(tree.remove(key), 1);
    EXPECT_EQ(tree.count(), 0u);
    double key;
    EXPECT_FALSE(tree.first(key));
}

// Automatic blocks hold 10 * floor(sqrt(count + 1)) nodes: 10 for the first key, 30 once ten
// keys are in (floor(sqrt(11)) = 3), 60 at forty (floor(sqrt(41)) = 6).
TEST(PatriciaTree, AutomaticBlocksGrowWithTheSquareRootOfTheCount)
{
    PatriciaDoubleMap tree;
    EXPECT_EQ(tree.allocated(), 0);
    // Running totals of the blocks: 10, then 10 + 30 = 40, then 40 + 60 = 100.
    const int expectAllocated[] = {10, 40, 100};
    const int growAt[] = {0, 10, 40};
    int block = 0;
    for (int n = 0; n < 41; ++n) {
        // n is the number of keys already in the tree, so a new block is due when n equals the
        // total allocated so far.
        if (block < 3 && n == growAt[block])
            ++block;
        tree.findOrInsert(double(n));
        EXPECT_EQ(tree.allocated(), expectAllocated[block - 1]) << "after " << n + 1 << " keys";
    }
    // Removed nodes are reused before any new block.
    for (int n = 0; n < 41; ++n)
        tree.remove(double(n));
    // The negated keys need 41 nodes, which the 100 already allocated can supply, so the total
    // must not move.
    for (int n = 0; n < 41; ++n)
        tree.findOrInsert(-double(n));
    EXPECT_EQ(tree.allocated(), 100);
}

// One way of sizing a set's node storage, with the number of distinct keys to insert and the
// number of nodes that should then be allocated.
struct BlockCase {
    const char* name;
    unsigned preallocate;
    int blockSize;
    int keys;
    int expectAllocated;
};
void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name; }
// Six keys need two blocks of 5, so 10. A block size of 0 allocates singly, 3 for 3 keys. With 7
// nodes preallocated the eighth key adds a block of 5, making 12, and without keys the 7 remain.
const BlockCase kSetBlockCases[] = {
    {"visited_set_blocks_of_five", 0, 5, 6, 10},
    {"zero_block_size_means_one", 0, 0, 3, 3},
    {"preallocated_then_blocks", 7, 5, 8, 12},
    {"preallocated_only", 7, 5, 0, 7},
};
class PatriciaSetBlockTest : public ::testing::TestWithParam<BlockCase> {};
TEST_P(PatriciaSetBlockTest, AllocatesWholeBlocks)
{
    PatriciaWordSet set(GetParam().preallocate, GetParam().blockSize);
    for (int i = 0; i < GetParam().keys; ++i)
        set.insert(std::uintptr_t(1000 + i));
    EXPECT_EQ(set.allocated(), GetParam().expectAllocated);
}
INSTANTIATE_TEST_SUITE_P(Table, PatriciaSetBlockTest, ::testing::ValuesIn(kSetBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PatriciaTree, ClearKeepsTheBlocksForReuse)
{
    PatriciaWordSet set(0, 5);
    for (std::uintptr_t k = 1; k <= 12; ++k)
        set.insert(k);
    EXPECT_EQ(set.allocated(), 15);
    set.clear();
    EXPECT_EQ(set.count(), 0u);
    EXPECT_EQ(set.contains(3), 0);
    // Fifteen new keys use up exactly the 15 nodes of the three blocks, so the unchanged total
    // shows that clear made every node available again.
    for (std::uintptr_t k = 100; k < 115; ++k)
        EXPECT_EQ(set.insert(k), 1);
    EXPECT_EQ(set.allocated(), 15);
    EXPECT_EQ(set.insert(100), 0);
}

// Addresses that differ only above bit 31 are different keys.
TEST(PatriciaTree, WordKeysUseTheWholePointer)
{
    static_assert(sizeof(WordKey::Key) == sizeof(void*), "address keys are pointer-sized");
    PatriciaWordSet set(0, 5);
    const std::uintptr_t low = 0x12345678;
    // Differs from low in the topmost bit alone, which a key cut to 32 bits on a 64-bit platform
    // would lose.
    const std::uintptr_t high = low | (std::uintptr_t(1) << (WordKey::kBits - 1));
    EXPECT_EQ(set.insert(low), 1);
    EXPECT_EQ(set.insert(high), 1);
    EXPECT_EQ(set.count(), 2u);
    // Never inserted, and different from low only in bit 40. A lookup that compared just the low
    // half would wrongly report it.
    EXPECT_EQ(set.contains(low | (std::uintptr_t(1) << 40)), 0);
}

// Bit 0 becomes the top bit, so comparing reversed keys as numbers gives the order of a tree that
// tests bit 0 first. The keys 1, 2 and 3 come out as 2, 1, 3.
std::uintptr_t bitReversed(std::uintptr_t key)
{
    std::uintptr_t out = 0;
    for (int i = 0; i < WordKey::kBits; ++i)
        out = (out << 1) | ((key >> i) & 1);
    return out;
}

// The heap-like branch has 4096 * 4 = 16384 possible results, few enough that keys recur within
// 20000 steps and that lookups and removals also hit stored keys.
std::uintptr_t randomAddress(std::mt19937_64& rng)
{
    // Heap-like addresses (high bits shared, aligned) mixed with arbitrary words.
    if (rng() % 3 == 0)
        return std::uintptr_t(rng());
    return (std::uintptr_t(0x7f3a) << 32) + ((rng() % 4096) << 4) + ((rng() % 4) << 32);
}

TEST(PatriciaTree, WordSetMatchesStdSetAndIteratesBitReversed)
{
    std::mt19937_64 rng(99);
    PatriciaWordSet set(0, 5);
    std::set<std::uintptr_t> reference;
    for (int i = 0; i < 20000; ++i) {
        std::uintptr_t key = randomAddress(rng);
        switch (rng() % 3) {
        case 0:
            ASSERT_EQ(set.insert(key), reference.insert(key).second ? 1 : 0);
            break;
        case 1:
            ASSERT_EQ(set.contains(key), reference.count(key) ? 1 : 0);
            break;
        default:
            ASSERT_EQ(set.remove(key), reference.erase(key) ? 1 : 0);
            break;
        }
        ASSERT_EQ(set.count(), reference.size());
    }
    std::vector<std::uintptr_t> expect(reference.begin(), reference.end());
    // std::set is in numeric order, so its content has to be sorted again into the tree's order
    // before the two can be compared.
    std::sort(expect.begin(), expect.end(),
              [](std::uintptr_t a, std::uintptr_t b) { return bitReversed(a) < bitReversed(b); });
    EXPECT_EQ(keysInOrder(set), expect);

    PatriciaWordSet copy(set);
    EXPECT_EQ(copy.blockSize(), 5);
    // A copy takes over the block size for later growth but allocates just one node per key, not
    // whole blocks.
    EXPECT_EQ(copy.allocated(), int(set.count()));
    EXPECT_EQ(keysInOrder(copy), expect);
}

TEST(PatriciaTree, WordMapMatchesStdMap)
{
    std::mt19937_64 rng(5);
    PatriciaWordMap map;
    std::map<std::uintptr_t, void*> reference;
    // Only the addresses are used, as 64 distinguishable values; the characters themselves are
    // never read.
    static char values[64];
    for (int i = 0; i < 20000; ++i) {
        std::uintptr_t key = randomAddress(rng);
        void* value = &values[rng() % 64];
        switch (rng() % 3) {
        case 0:
            *map.findOrInsert(key) = value;
            reference[key] = value;
            break;
        case 1: {
            auto* node = map.find(key);
            // The node must be null exactly when the reference lacks the key, so the iterator is
            // dereferenced only after that has been asserted.
            auto it = reference.find(key);
            ASSERT_EQ(node != nullptr, it != reference.end());
            if (node) {
                ASSERT_EQ(node->value, it->second);
            }
            break;
        }
        default: {
            // Filled by remove with the value the key had, and compared only when the key was
            // present.
            void* removed = nullptr;
            auto it = reference.find(key);
            ASSERT_EQ(map.remove(key, removed), it != reference.end() ? 1 : 0);
            if (it != reference.end()) {
                ASSERT_EQ(removed, it->second);
                reference.erase(it);
            }
            break;
        }
        }
        ASSERT_EQ(map.count(), reference.size());
    }
    PatriciaWordMap copy(map);
    for (const auto& [key, value] : reference)
        EXPECT_EQ(copy.find(key)->value, value);
}

TEST(PatriciaTree, RemoveFromAnEmptyWordMapIsZero)
{
    PatriciaWordMap map;
    void* value = nullptr;
    EXPECT_EQ(map.remove(4, value), 0);
}

// A tree of one key answers it when it is greater as a signed number.
TEST(PatriciaTree, SingleKeyNextComparesSigned)
{
    PatriciaWordSet set;
    set.insert(5);
    std::uintptr_t following = 0;
    EXPECT_TRUE(set.next(3, following));
    EXPECT_EQ(following, 5u);
    EXPECT_FALSE(set.next(5, following));
    EXPECT_FALSE(set.next(7, following));
    // As an unsigned word this is the largest possible value and nothing would follow it. Compared
    // as signed, -1 is below 5, so the key is found.
    EXPECT_TRUE(set.next(~std::uintptr_t(0), following));   // -1 as a signed word
}

}  // namespace
