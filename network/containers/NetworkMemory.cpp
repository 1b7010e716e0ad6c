// network/containers/NetworkMemory.cpp
#include "network/containers/NetworkMemory.h"

#include <boost/pool/pool.hpp>

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KELO_PLAIN_NETWORK_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELO_PLAIN_NETWORK_MEMORY 1
#endif
#endif

namespace {

// Blocks are pooled by size in steps of 16 bytes; every element and nearly every item array is
// at most kLargestPooled, the rare larger block comes from the heap.
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargestPooled = 1024;
// A pool grows by doubling up to this many blocks at once, so that its last growth wastes little.
constexpr std::size_t kMostBlocksPerGrowth = 8192;

using SizePool = boost::pool<boost::default_user_allocator_new_delete>;

// Made on first use and never destroyed: elements may die in the destructors of other statics.
SizePool* g_pools[kLargestPooled / kStep];

// Pooled blocks in use over all sizes, and the most in use since the pools last gave their
// memory back. When the last block of a network of some size goes (a closed drawing, the end of
// a test) the pools give their memory back; the few blocks of a scratch network made and dropped
// while a drawing has none are kept, so that the pools do not grow anew for each of them.
std::size_t g_live = 0;
std::size_t g_mostLive = 0;
constexpr std::size_t kBlocksWorthGivingBack = 4096;

SizePool& poolFor(std::size_t bytes)
{
    const std::size_t steps = (bytes + kStep - 1) / kStep;
    SizePool*& pool = g_pools[steps - 1];
    if (pool == nullptr)
        pool = new SizePool(steps * kStep, 32, kMostBlocksPerGrowth);
    return *pool;
}

bool pooled(std::size_t bytes)
{
#ifdef KELO_PLAIN_NETWORK_MEMORY
    // The address sanitizer must see every block on its own to find a use after its release.
    (void)bytes;
    return false;
#else
    return bytes != 0 && bytes <= kLargestPooled;
#endif
}

} // namespace

void* networkAllocate(std::size_t bytes)
{
    if (!pooled(bytes))
        return ::operator new(bytes);
    void* memory = poolFor(bytes).malloc();
    if (memory == nullptr)
        throw std::bad_alloc();
    if (++g_live > g_mostLive)
        g_mostLive = g_live;
    return memory;
}

void networkFree(void* memory, std::size_t bytes)
{
    if (memory == nullptr)
        return;
    if (pooled(bytes)) {
        poolFor(bytes).free(memory);
        if (--g_live == 0 && g_mostLive >= kBlocksWorthGivingBack) {
            for (SizePool* pool : g_pools)
                if (pool != nullptr)
                    pool->purge_memory();
            g_mostLive = 0;
        }
    } else {
        ::operator delete(memory);
    }
}
