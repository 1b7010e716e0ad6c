// tests/network/containers/PointerIndexTest.cpp
#include "network/containers/PointerIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(PointerIndex, InsertFindAndEraseKeepTheirOwnKeys)
{
    int a = 0, b = 0;
    PointerIndex<std::string> index;
    EXPECT_EQ(index.find(&a), nullptr);
    EXPECT_FALSE(index.erase(&a));
    EXPECT_TRUE(index.insert(&a, "a"));
    EXPECT_FALSE(index.insert(&a, "again"));   // the first value stays
    index[&b] = "b";
    ASSERT_NE(index.find(&a), nullptr);
    EXPECT_EQ(*index.find(&a), "a");
    EXPECT_EQ(index[&b], "b");
    EXPECT_EQ(index.size(), 2u);
    EXPECT_TRUE(index.erase(&a));
    EXPECT_FALSE(index.contains(&a));
    EXPECT_TRUE(index.contains(&b));
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_FALSE(index.contains(&b));
}

TEST(PointerIndex, NullIsNeverAKey)
{
    PointerIndex<int> index;
    EXPECT_FALSE(index.insert(nullptr, 1));
    EXPECT_EQ(index.find(nullptr), nullptr);
    EXPECT_FALSE(index.erase(nullptr));
    EXPECT_EQ(index.size(), 0u);
}

// Removals in the middle of probe runs, growth and wrap-around, checked against a std::map after
// every step: a wrong backward shift loses a key that is still present.
TEST(PointerIndex, AgreesWithAnOrderedMapThroughRandomChanges)
{
    std::vector<char> objects(3000);   // distinct addresses, some adjacent
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, objects.size() - 1);
    PointerIndex<int> index;
    std::map<const void*, int> expected;
    for (int step = 0; step < 20000; ++step) {
        const void* key = &objects[pick(random)];
        if (step % 3 == 0) {
            EXPECT_EQ(index.erase(key), expected.erase(key) == 1);
        } else {
            EXPECT_EQ(index.insert(key, step), expected.emplace(key, step).second);
        }
        ASSERT_EQ(index.size(), expected.size());
        if (step % 500 != 0)
            continue;
        for (const char& object : objects) {
            auto found = expected.find(&object);
            const int* value = index.find(&object);
            ASSERT_EQ(value != nullptr, found != expected.end());
            if (value != nullptr) {
                EXPECT_EQ(*value, found->second);
            }
        }
    }
}

// A pair is two full addresses in their order: keys that agree in one address, in the low halves
// of both, or that are each other's swap, are all different keys.
TEST(PointerIndex, AddressPairsKeyByBothFullAddressesInTheirOrder)
{
    constexpr std::uintptr_t kLow = 0x12345670;
    constexpr std::uintptr_t kOther = 0x7654320;
    constexpr std::uintptr_t kHighBit = std::uintptr_t(1) << 40;
    const AddressPair keys[] = {
        {kLow, kOther}, {kLow | kHighBit, kOther}, {kLow, kOther | kHighBit}, {kOther, kLow},
        {kLow | (std::uintptr_t(1) << 63), kOther}, {0, kLow}, {kLow, 0},
    };
    PointerIndex<int, AddressPair> index;
    for (int i = 0; i < int(std::size(keys)); ++i)
        EXPECT_TRUE(index.insert(keys[i], i));
    ASSERT_EQ(index.size(), std::size(keys));
    for (int i = 0; i < int(std::size(keys)); ++i) {
        ASSERT_NE(index.find(keys[i]), nullptr);
        EXPECT_EQ(*index.find(keys[i]), i);
    }
    EXPECT_FALSE(index.insert(keys[0], 99));
    EXPECT_FALSE(index.insert(AddressPair{}, 1));   // the empty slot's pair is never a key
    EXPECT_EQ(index.find(AddressPair{}), nullptr);
    EXPECT_EQ(index.find(AddressPair{kOther, kOther}), nullptr);
}

TEST(PointerIndex, ReserveKeepsTheEntries)
{
    std::vector<int> objects(100);
    PointerIndex<int> index;
    for (int i = 0; i < 10; ++i)
        index.insert(&objects[i], i);
    index.reserve(1000);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(*index.find(&objects[i]), i);
    EXPECT_EQ(index.find(&objects[50]), nullptr);
}

}  // namespace
