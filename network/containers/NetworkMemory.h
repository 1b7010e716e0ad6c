// network/containers/NetworkMemory.h
//
// The memory of the network's elements and of their item arrays. A solve walks every element
// several times for a few fields each; from pools of equal-sized blocks they lie packed on few
// pages instead of among every other allocation of the program, which decides the time of those
// walks once a drawing has a hundred thousand of them. The network lives on one thread.
#pragma once

#include <cstddef>

// bytes of storage aligned for any type; std::bad_alloc when memory is exhausted.
void* networkAllocate(std::size_t bytes);
// Gives back what networkAllocate(bytes) returned, with the same bytes; null is ignored.
void networkFree(void* memory, std::size_t bytes);

// The base of a class whose objects come from the network's pools: the sized delete of the most
// derived class finds the pool again, so such a class needs a virtual destructor.
struct InNetworkMemory {
    static void* operator new(std::size_t size) { return networkAllocate(size); }
    static void operator delete(void* memory, std::size_t size) { networkFree(memory, size); }
};
