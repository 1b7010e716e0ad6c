// model/ComponentSpace.cpp
#include "model/ComponentSpace.h"

#include "model/ComponentSpaceManager.h"
#include "model/Position.h"
#include "model/Scalar.h"

#include <iostream>
#include <vector>

namespace VARNSDK {
namespace COMPONENTSPACES {

namespace {

// How a component space reads its five sections: each section is required; inside it the
// children are read name by name in this order, all children of one name in file order.
// Elements, couplings and connections join this table with their classes.
struct ChildReader {
    const char* tag;
    void (*create)(ComponentSpace& space, DOMElement* element, bool lenient);
};
struct SectionReader {
    const char* name;
    std::vector<ChildReader> children;
};
const SectionReader kSectionReaders[] = {
    {"Positions", {{"Position", [](ComponentSpace& s, DOMElement* e, bool l) { s.createPositionFromXml(e, l); }}}},
    {"Scalars", {{"Scalar", [](ComponentSpace& s, DOMElement* e, bool l) { s.createScalarFromXml(e, l); }}}},
    {"Elements", {}},
    {"Couplings", {}},
    {"Connections", {}},
};

// Deletes, first entry first, every object of an owning list whose kind lies in [first, last];
// each object's destructor erases its own entry.
template <class T>
void deleteKinds(OwnerList<T>& list, int first, int last) {
    for (std::size_t count = list.size(); count > 0 && !list.empty(); --count) {
        TrackedRef<T> entry(list.front());
        const MetaObject* object = entry.getObject();
        if (object && object->getKind() >= first && object->getKind() <= last) OwnerPtr<T>(entry).reset();
    }
}

// Deletes the listed objects that no owner has claimed (read from a file and never used).
template <class T>
void deleteUnclaimed(RefList<T>& list) {
    RefList<T> unclaimed;
    for (const TrackedRef<T>& entry : list)
        if (entry && !entry->getOwner()) unclaimed.emplace_back(entry);
    for (TrackedRef<T>& entry : unclaimed) OwnerPtr<T>(entry).reset();
}

}  // namespace

ComponentSpace::ComponentSpace(const TrackedRef<MetaObject>& parent, const std::string& id)
    : MetaObject(parent, id) {
    takeNumber(counters.componentSpaces);
    kind = ComponentSpaceKind;
    takeDefaultId("cspace");
}

ComponentSpace::ComponentSpace(const TrackedRef<MetaObject>& parent, DOMElement* element, bool lenient)
    : ComponentSpace(parent, "") {
    if (readFromElement(element, [&] { return readXml(element, lenient); }))
        printCreationError(std::cerr, getTypeName(), id);
}

ComponentSpace::~ComponentSpace() {
    if (TrackedRef<ComponentSpaceManager> manager = refCast<ComponentSpaceManager>(parent))
        manager->removeComponentSpace(TrackedRef<ComponentSpace>(this));
    deleteKinds(elements, FirstElementKind, LastElementKind);
    deleteKinds(couplings, FirstCouplingKind, LastCouplingKind);
    deleteKinds(connections, FirstConnectionKind, LastConnectionKind);
    resetCounters();
    deleteUnclaimed(positions);
    deleteUnclaimed(scalars);
}

std::string ComponentSpace::getTypeName(int) const { return "ComponentSpace"; }

void ComponentSpace::forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const {
    visitList(positions, visit);
}

TrackedRef<Position> ComponentSpace::createPosition(const std::string& id, const TrackedRef<Point>& owner, double x,
                                                    double y) {
    positions.emplace_back(new Position(TrackedRef<MetaObject>(this), id, owner, x, y));
    return TrackedRef<Position>(positions.back());
}

TrackedRef<Scalar> ComponentSpace::createScalar(const std::string& id, const TrackedRef<Param>& owner, double value) {
    scalars.emplace_back(new Scalar(TrackedRef<MetaObject>(this), id, owner, value));
    return TrackedRef<Scalar>(scalars.back());
}

TrackedRef<Position> ComponentSpace::createPositionFromXml(DOMElement* element, bool lenient) {
    positions.emplace_back(new Position(element, TrackedRef<MetaObject>(this), lenient));
    return TrackedRef<Position>(positions.back());
}

TrackedRef<Scalar> ComponentSpace::createScalarFromXml(DOMElement* element, bool lenient) {
    scalars.emplace_back(new Scalar(element, TrackedRef<MetaObject>(this), lenient));
    return TrackedRef<Scalar>(scalars.back());
}

TrackedRef<Scalar> ComponentSpace::getScalar(const std::string& id) const {
    for (const TrackedRef<Scalar>& entry : scalars)
        if (entry && entry->getId() == id) return TrackedRef<Scalar>(entry);
    return TrackedRef<Scalar>();
}

int ComponentSpace::removeScalar(TrackedRef<Scalar> scalar) {
    const int removedNumber = scalar ? scalar->getNumber() : 0;
    scalars.remove_if([&](const TrackedRef<Scalar>& entry) { return entry.getObject() == scalar.getObject(); });
    scalar.release();
    return removedNumber;
}

void ComponentSpace::erasePosition(const MetaObject* position) {
    positions.remove_if([&](const TrackedRef<Position>& entry) { return entry.getObject() == position; });
}

int ComponentSpace::readXml(DOMElement* element, bool lenient) {
    if (xmlReadError == 0) {
        XMLHandler::getStringAttribute(element, "id", id);   // a missing id keeps the default
        xmlReadError = XMLHandler::getStringAttribute(element, "type", type);
    }
    for (const SectionReader& section : kSectionReaders) {
        DOMElement* sectionElement = nullptr;
        if (xmlReadError == 0) xmlReadError = XMLHandler::firstChildElement(element, section.name, sectionElement);
        for (const ChildReader& reader : section.children) {
            DOMElement* child = nullptr;
            if (xmlReadError == 0) XMLHandler::firstChildElement(sectionElement, reader.tag, child);
            for (; xmlReadError == 0 && child; XMLHandler::nextSiblingElement(reader.tag, child))
                reader.create(*this, child, lenient);
        }
    }
    return xmlReadError;
}

int ComponentSpace::writeXml(DOMElement* parentElement, bool) {
    XMLHandler* handler = findXMLHandler(*this);
    DOMElement* element = nullptr;
    if (xmlWriteError == 0)
        xmlWriteError = XMLHandler::appendChildElement(getTypeName(), element, handler, parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "id", id);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "type", type);

    DOMElement* section = nullptr;
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::appendChildElement("Positions", section, handler, element);
    for (const TrackedRef<Position>& position : positions)
        if (xmlWriteError == 0 && position) position->writeXml(section);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::appendChildElement("Scalars", section, handler, element);
    for (const TrackedRef<Scalar>& scalar : scalars)
        if (xmlWriteError == 0 && scalar) scalar->writeXml(section);
    // Elements, couplings and connections write themselves into these sections with their classes.
    for (const char* name : {"Elements", "Couplings", "Connections"})
        if (xmlWriteError == 0) xmlWriteError = XMLHandler::appendChildElement(name, section, handler, element);
    return xmlWriteError;
}

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
