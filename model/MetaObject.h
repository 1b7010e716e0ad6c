// model/MetaObject.h
//
// MetaObject: the base of every class of the exchange model. It knows its parent, carries a
// running number, a kind code and an id, and names itself and its dotted path from the root.
// Model objects point at each other only through TrackedRef and OwnerPtr (model/TrackedRef.h);
// an object is deleted only through its owning link or the owning list that holds it.
#pragma once

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>

#include "model/ObjectKind.h"
#include "model/TrackedRef.h"

namespace VARNSDK {

class MetaObject {
public:
    // A child: parent linked as a copy of the given reference, kind 0, the id copied when it is
    // not empty. The number is left to the concrete class.
    MetaObject(const TrackedRef<MetaObject>& parent, const std::string& id);
    // The root (the Mechanism only): no parent.
    explicit MetaObject(const std::string& id);
    MetaObject(const MetaObject&) = delete;
    MetaObject& operator=(const MetaObject&) = delete;
    // Releases parent. Derived destructors first take their entries out of their parent's lists.
    virtual ~MetaObject();

    // The dotted path of ids from the root: the parent's full id, ".", the own id; the own id
    // alone without a parent. A root without id gives "", and a full id below it starts with ".".
    virtual std::string getFullId() const;
    // The same text written to out, without building it: an id may be as long as its file.
    void writeFullId(std::ostream& out) const;
    // The class name: level 0 its own name. Classes that answer a positive level with a base
    // class's name say so; every other class ignores the level.
    virtual std::string getTypeName(int level = 0) const;

    int getKind() const { return kind; }
    int getNumber() const { return number; }
    // A new reference copied from parent (linked right after it); empty for the root.
    TrackedRef<MetaObject> getParent() const { return TrackedRef<MetaObject>(parent); }
    std::string getId() const { return id; }
    void setId(const std::string& newId) { id = newId; }

    // Calls visit on each entry of this object's child list, in list order, until visit gives
    // true. findChildById searches through it; an owner with a child list overrides it.
    virtual void forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const;
    // What findChildById gives. This searches forEachChild; an owner that keeps its children
    // indexed by id overrides it with the same answer.
    virtual TrackedRef<MetaObject> findChild(const std::string& id) const;

protected:
    // For forEachChild overrides: visits the entries of one owning or reference list.
    template <class List>
    static bool visitList(const List& list, const std::function<bool(const TrackedRefBase&)>& visit) {
        for (const TrackedRefBase& entry : list)
            if (visit(entry)) return true;
        return false;
    }
    // The running number of a class with a process-wide counter: counter plus one, stored back.
    void takeNumber(int& counter);
    // When the id is empty: the prefix followed by the number in decimal ("cspace1").
    void takeDefaultId(const std::string& prefix);

    TrackedRef<MetaObject> parent;
    int number = 0;
    int kind = MetaObjectKind;
    std::string id;
};

// The first child of owner (in the order of its forEachChild) whose id equals id, as a new
// reference copied from the child's list entry; an empty reference when no child has that id.
TrackedRef<MetaObject> findChildById(const MetaObject& owner, const std::string& id);

// A reference of type T copied from src (linked into src's chain) when src refers to a T;
// an empty, unlinked reference otherwise.
template <class T>
TrackedRef<T> refCast(const TrackedRefBase& src) {
    TrackedRef<T> result;
    if (dynamic_cast<T*>(src.getObject())) result.assign(src);
    return result;
}

// Whether text is the pieces joined one after the other, without building the joined text (the
// id a child must have is its parent's id and a suffix, and an id may be as long as its file).
bool isJoinedId(const std::string& text, std::initializer_list<std::string_view> pieces);

namespace COMPONENTSPACES {
// The running numbers of component spaces, their positions and scalars, elements, couplings
// and connections. Every ComponentSpace destructor sets all six back to 0 (resetCounters).
struct ResettingCounters {
    int componentSpaces = 0;
    int positions = 0;
    int scalars = 0;
    int elements = 0;
    int couplings = 0;
    int connections = 0;
};
extern ResettingCounters counters;
void resetCounters();
}  // namespace COMPONENTSPACES

}  // namespace VARNSDK
