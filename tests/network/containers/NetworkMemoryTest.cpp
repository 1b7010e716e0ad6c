// tests/network/containers/NetworkMemoryTest.cpp
#include "network/containers/NetworkMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Block {
    unsigned char* memory;
    std::size_t bytes;
    unsigned char fill;
};

bool keepsFill(const Block& block)
{
    for (std::size_t i = 0; i < block.bytes; ++i)
        if (block.memory[i] != block.fill)
            return false;
    return true;
}

// Blocks of sizes on both sides of every pool step and of the largest pooled size, allocated
// and freed in a random order: each must be aligned for any type and keep what was written into
// it until it is freed, so no two live blocks overlap.
TEST(NetworkMemory, LiveBlocksOfMixedSizesNeitherOverlapNorMove)
{
    const std::size_t sizes[] = {1, 8, 15, 16, 17, 48, 320, 344, 368, 408, 1023, 1024, 1025, 5000};
    std::mt19937 random(47);
    std::vector<Block> live;
    unsigned char nextFill = 1;
    for (int step = 0; step < 20000; ++step) {
        if (!live.empty() && random() % 3 == 0) {
            const std::size_t which = random() % live.size();
            ASSERT_TRUE(keepsFill(live[which])) << live[which].bytes << " bytes";
            networkFree(live[which].memory, live[which].bytes);
            live[which] = live.back();
            live.pop_back();
            continue;
        }
        const std::size_t bytes = sizes[random() % std::size(sizes)];
        auto* memory = static_cast<unsigned char*>(networkAllocate(bytes));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(memory) % alignof(std::max_align_t), 0u);
        std::memset(memory, nextFill, bytes);
        live.push_back({memory, bytes, nextFill});
        nextFill = static_cast<unsigned char>(nextFill % 255 + 1);
    }
    for (const Block& block : live) {
        EXPECT_TRUE(keepsFill(block)) << block.bytes << " bytes";
        networkFree(block.memory, block.bytes);
    }
}

// Once every pooled block is free the pools give their memory back; the next blocks must be
// whole new ones.
TEST(NetworkMemory, AllocatesAgainAfterEveryBlockOfASizeWasFreed)
{
    for (int round = 0; round < 3; ++round) {
        std::vector<Block> blocks;
        for (int i = 0; i < 5000; ++i) {
            auto* memory = static_cast<unsigned char*>(networkAllocate(200));
            const auto fill = static_cast<unsigned char>(i % 251 + 1);
            std::memset(memory, fill, 200);
            blocks.push_back({memory, 200, fill});
        }
        for (const Block& block : blocks) {
            ASSERT_TRUE(keepsFill(block));
            networkFree(block.memory, block.bytes);
        }
    }
    networkFree(nullptr, 64);
}

} // namespace
