// elements/CAptDataBuff.cpp
#include "elements/CAptDataBuff.h"

// Stores records in a linked chain of fixed-size chunks and walks it both ways with cursors. The
// first chunk's back link gives append the tail without a walk, so append and clear must keep it
// current.
void CAptCursor::forward() {
    if (!chunk) return;
    // With no next chunk the cursor stays on this one with index at count or beyond, so isValid()
    // is false.
    if (++index >= chunk->count && chunk->next) {
        chunk = chunk->next;
        index = 0;
    }
}

// The first chunk's back link names the last chunk, not a predecessor; a true predecessor is
// recognised by its next link pointing back here.
void CAptCursor::backward() {
    if (!chunk) return;
    if (index > 0) {
        --index;
        return;
    }
    CAptDataChunk* before = chunk->back;
    // With chunks A and B, A.back is B but B.next is null, so stepping back from A's start gives
    // -1.
    if (before && before != chunk && before->next == chunk) {
        chunk = before;
        index = before->count - 1;
    } else {
        index = -1;
    }
}

CAptDataBuff::CAptDataBuff() { first_.back = &first_; }

CAptDataBuff::~CAptDataBuff() { clear(); }

CAptCursor CAptDataBuff::append() {
    CAptDataChunk* last = first_.back;
    if (last->count >= CAptDataChunk::kCapacity) {
        CAptDataChunk* fresh = new CAptDataChunk;
        fresh->back = last;
        last->next = fresh;
        first_.back = fresh;
        last = fresh;
    }
    last->records[last->count] = CAptData{};
    // The cursor takes the old count: with 3 records stored it gets index 3, and count becomes 4.
    return CAptCursor{last, last->count++};
}

void CAptDataBuff::clear() {
    CAptDataChunk* chunk = first_.next;
    while (chunk) {
        // Read before the delete, which frees the link along with the chunk.
        CAptDataChunk* next = chunk->next;
        delete chunk;
        chunk = next;
    }
    first_.count = 0;
    first_.next = nullptr;
    first_.back = &first_;
}

// An empty store still answers 1, for the embedded chunk.
int CAptDataBuff::chunkCount() const {
    int n = 0;
    for (const CAptDataChunk* c = &first_; c; c = c->next) ++n;
    return n;
}

int CAptDataBuff::recordCount() const {
    int n = 0;
    for (const CAptDataChunk* c = &first_; c; c = c->next) n += c->count;
    return n;
}
