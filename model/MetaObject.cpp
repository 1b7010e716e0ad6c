// model/MetaObject.cpp
#include "model/MetaObject.h"

#include <ostream>

namespace VARNSDK {

namespace COMPONENTSPACES {
// Gives model objects their identity: a parent link, a number, an id and the dotted path made by
// recursing up the parents. The counters here are shared by the whole process, so resetting them
// makes numbers, and default ids built from them, start over. A class takes its number before its
// default id.
ResettingCounters counters;

void resetCounters() { counters = ResettingCounters(); }
}  // namespace COMPONENTSPACES

MetaObject::MetaObject(const TrackedRef<MetaObject>& parent, const std::string& id)
    : parent(parent) {
    if (!id.empty()) this->id = id;
}

MetaObject::MetaObject(const std::string& id) : id(id) {}

MetaObject::~MetaObject() { parent.release(); }

std::string MetaObject::getFullId() const {
    if (parent) return parent->getFullId() + "." + id;
    return id;
}

void MetaObject::writeFullId(std::ostream& out) const {
    if (parent) {
        parent->writeFullId(out);
        out << '.';
    }
    out << id;
}

bool isJoinedId(const std::string& text, std::initializer_list<std::string_view> pieces) {
    std::string_view rest(text);
    for (std::string_view piece : pieces) {
        // substr gives a shorter view when too little text is left, so the comparison fails before
        // remove_prefix could run past the end. "a.b" matches the pieces "a", "." and "b".
        if (rest.substr(0, piece.size()) != piece) return false;
        rest.remove_prefix(piece.size());
    }
    return rest.empty();
}

std::string MetaObject::getTypeName(int) const { return "MetaObject"; }

void MetaObject::forEachChild(const std::function<bool(const TrackedRefBase&)>&) const {}

void MetaObject::takeNumber(int& counter) {
    // Numbers start at 1: a counter at 0 gives 1 and then stands at 1.
    number = counter + 1;
    counter = number;
}

void MetaObject::takeDefaultId(const std::string& prefix) {
    if (id.empty()) id = prefix + std::to_string(number);
}

TrackedRef<MetaObject> MetaObject::findChild(const std::string& childId) const {
    TrackedRef<MetaObject> found;
    forEachChild([&](const TrackedRefBase& entry) {
        if (!entry || entry.getObject()->getId() != childId) return false;
        found.assign(entry);
        return true;
    });
    return found;
}

TrackedRef<MetaObject> findChildById(const MetaObject& owner, const std::string& id) { return owner.findChild(id); }

}  // namespace VARNSDK
