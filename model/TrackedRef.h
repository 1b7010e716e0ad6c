// model/TrackedRef.h
//
// TrackedRef, OwnerPtr and the two list kinds: the only links between model objects.
// All references copied (directly or through other copies) from one reference form a doubly
// linked chain; the owning link heads the chain of its object, and deleting the object through
// any reference of that chain nulls every reference in it. So a holder never sees freed memory,
// provided its reference was copied from the owner's chain (one built from a plain pointer
// starts a chain of its own and is not nulled).
// One thread only: chains are not locked.
#pragma once

#include <list>
#include <type_traits>
#include <utility>

namespace VARNSDK {

class MetaObject;

// The three words every reference and owning link carries, and the chain operations on them.
class TrackedRefBase {
public:
    // The referenced object; null for an empty reference and once the object was deleted.
    MetaObject* getObject() const { return object; }
    explicit operator bool() const { return object != nullptr; }

    // Unlinks this reference from its chain (its neighbours are joined) and clears all three words.
    // Harmless on an empty or nulled reference.
    void release();

    // Sets object to null here and in every reference reached through next (resp. prev).
    void nullFollowing();
    void nullPreceding();

protected:
    TrackedRefBase() = default;
    explicit TrackedRefBase(MetaObject* target) : object(target) {}
    TrackedRefBase(const TrackedRefBase& src) { linkAfter(src); }
    TrackedRefBase& operator=(const TrackedRefBase&) = delete;   // would copy the links
    ~TrackedRefBase() { release(); }

    // Takes src's object and links this reference into src's chain right after src.
    // This reference must be unlinked.
    void linkAfter(const TrackedRefBase& src);
    // Unlinks from the old chain, then links after src (no change when src is this reference).
    void relink(const TrackedRefBase& src);
    // Deletes the object through its deleting destructor, then nulls the whole chain.
    void deleteObjectAndNullChain();

    MetaObject* object = nullptr;
    TrackedRefBase* prev = nullptr;
    TrackedRefBase* next = nullptr;
};

// A reference to a T (MetaObject or a class derived from it).
template <class T>
class TrackedRef : public TrackedRefBase {
public:
    // Empty: all three words null.
    TrackedRef() = default;
    // A new chain of its own around a plain pointer (not nulled when the owner deletes the object).
    explicit TrackedRef(T* target) : TrackedRefBase(toMeta(target)) {}
    // Linked into src's chain right after src.
    TrackedRef(const TrackedRef& src) : TrackedRefBase(src) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TrackedRef(const TrackedRef<U>& src) : TrackedRefBase(src) {}
    // Takes src's place in its chain; src ends empty.
    TrackedRef(TrackedRef&& src) : TrackedRefBase(src) { src.release(); }

    TrackedRef& operator=(const TrackedRef& src) { assign(src); return *this; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TrackedRef& operator=(const TrackedRef<U>& src) { assign(src); return *this; }

    // Unlinks this reference from its old chain, then links it into src's chain after src.
    // Assigning an empty or nulled reference gives a null reference linked into that chain.
    void assign(const TrackedRefBase& src) { relink(src); }

    T* get() const { return static_cast<T*>(object); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

private:
    static MetaObject* toMeta(T* target) { return target; }
    template <class U> friend class TrackedRef;
};

// The owning link of an object: heads the object's chain; deletes the object when reset or
// destroyed. Not copyable; a temporary OwnerPtr made from a copy of a list entry can reset it.
template <class T>
class OwnerPtr : public TrackedRef<T> {
public:
    OwnerPtr() = default;
    // Owns a newly built object (the owning link heads a new chain).
    explicit OwnerPtr(T* newObject) : TrackedRef<T>(newObject) {}
    // Joins src's chain, taking on the right to delete its object (see the class comment).
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    explicit OwnerPtr(const TrackedRef<U>& src) : TrackedRef<T>(src) {}
    OwnerPtr(const OwnerPtr&) = delete;
    OwnerPtr& operator=(const OwnerPtr&) = delete;
    ~OwnerPtr() { reset(); }

    // Owns a newly built object; an object owned before is deleted first.
    void set(T* newObject) {
        reset();
        this->release();
        TrackedRef<T> temporary(newObject);
        this->assign(temporary);
        temporary.release();
    }

    // Deletes the object (nothing when null), then sets object to null in this link and in
    // every reference of its chain, whichever reference of the chain this link is.
    void reset() {
        if (this->object) this->deleteObjectAndNullChain();
    }
};

// A list of references that does not own its objects.
template <class T>
using RefList = std::list<TrackedRef<T>>;

// A list whose entries own their objects. Destroying it (or deleteAll) deletes every object as
// OwnerPtr::reset does, then frees the entries. An owner whose children remove their own
// entries in their destructors must call deleteAll in its own destructor, while it is whole.
template <class T>
class OwnerList : public std::list<TrackedRef<T>> {
public:
    OwnerList() = default;
    OwnerList(const OwnerList&) = delete;
    OwnerList& operator=(const OwnerList&) = delete;
    ~OwnerList() { deleteAll(); }

    void deleteAll() {
        // Detach the entries first: a child's destructor that erases its own entry then finds
        // nothing to erase, and no iterator of the loop below is invalidated.
        std::list<TrackedRef<T>> entries;
        entries.splice(entries.begin(), *this);
        for (TrackedRef<T>& entry : entries) OwnerPtr<T>(entry).reset();
    }
};

}  // namespace VARNSDK
