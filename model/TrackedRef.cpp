// model/TrackedRef.cpp
//
// The chain operations of TrackedRef and OwnerPtr.
#include "model/TrackedRef.h"

#include "model/MetaObject.h"

namespace VARNSDK {

void TrackedRefBase::linkAfter(const TrackedRefBase& src) {
    // The chain is shared state of all its references; linking changes src's neighbours only.
    TrackedRefBase& source = const_cast<TrackedRefBase&>(src);
    object = source.object;
    prev = &source;
    next = source.next;
    if (next) next->prev = this;
    source.next = this;
}

void TrackedRefBase::relink(const TrackedRefBase& src) {
    if (&src == this) return;
    release();
    linkAfter(src);
}

void TrackedRefBase::release() {
    if (prev) prev->next = next;
    if (next) next->prev = prev;
    object = nullptr;
    prev = nullptr;
    next = nullptr;
}

void TrackedRefBase::nullFollowing() {
    for (TrackedRefBase* ref = this; ref; ref = ref->next) ref->object = nullptr;
}

void TrackedRefBase::nullPreceding() {
    for (TrackedRefBase* ref = this; ref; ref = ref->prev) ref->object = nullptr;
}

void TrackedRefBase::deleteObjectAndNullChain() {
    // The object's destructor may erase the very entry this reset runs on (a child taking its
    // entry out of its parent's list), so the chain is held and walked from a local link.
    TrackedRefBase keeper;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"   // keeper unlinks itself when it goes
#endif
    keeper.linkAfter(*this);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    delete keeper.object;
    keeper.nullPreceding();
    keeper.nullFollowing();
}

}  // namespace VARNSDK
