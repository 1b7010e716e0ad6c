// model/ComponentSpace.cpp
#include "model/ComponentSpace.h"

#include "model/Camdisc.h"
#include "model/ComponentSpaceManager.h"
#include "model/Connection.h"
#include "model/Coupling.h"
#include "model/Line.h"
#include "model/LineSegElement.h"
#include "model/Param.h"
#include "model/Point.h"
#include "model/PointRepresentation.h"
#include "model/Position.h"
#include "model/Scalar.h"
#include "model/Wheel.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace VARNSDK {
namespace COMPONENTSPACES {

namespace {

// How a component space reads its five sections: each section is required; inside it the
// children are read name by name in this order, all children of one name in file order.
struct ChildReader {
    // Compared as an exact element name, and its place in the section's children is also its index
    // into the lists that childElementsByTag fills, so tag and reader stay paired by position.
    const char* tag;
    // A plain function pointer, which is why the lambdas in the table capture nothing. It gives no
    // result: a failed creation shows up in xmlReadError, which readXml tests before the next
    // child.
    void (*create)(ComponentSpace& space, DOMElement* element, bool lenient);
};
// One section element and the readers for its children. The order of the readers decides the order
// of creation, not the order in the file.
struct SectionReader {
    const char* name;
    std::vector<ChildReader> children;
};
// The order of the sections matters: positions and scalars must be listed before the points and
// parameters that name them by id, and elements and couplings before the connections that do the
// same. Inside "Elements", children in the file order Wheel w1, Bar b1, Wheel w2 are created as
// b1, w1, w2.
const SectionReader kSectionReaders[] = {
    {"Positions", {{"Position", [](ComponentSpace& s, DOMElement* e, bool l) { s.createPositionFromXml(e, l); }}}},
    {"Scalars", {{"Scalar", [](ComponentSpace& s, DOMElement* e, bool l) { s.createScalarFromXml(e, l); }}}},
    {"Elements",
     {
         {"Bar", [](ComponentSpace& s, DOMElement* e, bool l) { s.createBarFromXml(e, l); }},
         {"Wheel", [](ComponentSpace& s, DOMElement* e, bool l) { s.createWheelFromXml(e, l); }},
         {"Camdisc", [](ComponentSpace& s, DOMElement* e, bool l) { s.createCamdiscFromXml(e, l); }},
         {"LinearDriver", [](ComponentSpace& s, DOMElement* e, bool l) { s.createLinearDriverFromXml(e, l); }},
         {"Spring", [](ComponentSpace& s, DOMElement* e, bool l) { s.createSpringFromXml(e, l); }},
         {"ForceArrow", [](ComponentSpace& s, DOMElement* e, bool l) { s.createForceArrowFromXml(e, l); }},
         {"PointRepresentation",
          [](ComponentSpace& s, DOMElement* e, bool l) { s.createPointRepresentationFromXml(e, l); }},
     }},
    {"Couplings",
     {
         {"SwivelJoint", [](ComponentSpace& s, DOMElement* e, bool l) { s.createSwivelJointFromXml(e, l); }},
         {"SlidingJoint", [](ComponentSpace& s, DOMElement* e, bool l) { s.createSlidingJointFromXml(e, l); }},
         {"RigidJoint", [](ComponentSpace& s, DOMElement* e, bool l) { s.createRigidJointFromXml(e, l); }},
     }},
    {"Connections",
     {
         {"PointBarStopper", [](ComponentSpace& s, DOMElement* e, bool l) { s.createPointBarStopperFromXml(e, l); }},
         {"PointConnection", [](ComponentSpace& s, DOMElement* e, bool l) { s.createPointConnectionFromXml(e, l); }},
         {"LineConnection", [](ComponentSpace& s, DOMElement* e, bool l) { s.createLineConnectionFromXml(e, l); }},
         {"WheelConnection", [](ComponentSpace& s, DOMElement* e, bool l) { s.createWheelConnectionFromXml(e, l); }},
         {"GearRackConnection",
          [](ComponentSpace& s, DOMElement* e, bool l) { s.createGearRackConnectionFromXml(e, l); }},
         {"CouplingConnection",
          [](ComponentSpace& s, DOMElement* e, bool l) { s.createCouplingConnectionFromXml(e, l); }},
         {"CamConnection", [](ComponentSpace& s, DOMElement* e, bool l) { s.createCamConnectionFromXml(e, l); }},
     }},
};

// Deletes, first entry first, every object of an owning list whose kind lies in [first, last];
// each object's destructor erases its own entry.
template <class T>
void deleteKinds(OwnerList<T>& list, int first, int last) {
    // The number of rounds is fixed before the first deletion, so the loop ends even when an entry
    // stays at the front. The list is tested again in each round in case one deletion takes out
    // more than one entry.
    for (std::size_t count = list.size(); count > 0 && !list.empty(); --count) {
        // A copy of the reference, not a reference into the list: the list's own entry disappears
        // while the object is being destroyed.
        TrackedRef<T> entry(list.front());
        // The kind is read through the base class, and both bounds belong to the range. A
        // temporary OwnerPtr then takes the object over, and its reset() deletes it.
        const MetaObject* object = entry.getObject();
        if (object && object->getKind() >= first && object->getKind() <= last) OwnerPtr<T>(entry).reset();
    }
}

// Deletes the listed objects that no owner has claimed (read from a file and never used).
template <class T>
void deleteUnclaimed(RefList<T>& list) {
    // Collected first and deleted afterwards, so that a destructor that erases its entry from the
    // list cannot upset the walk over that list.
    RefList<T> unclaimed;
    for (const TrackedRef<T>& entry : list)
        if (entry && !entry->getOwner()) unclaimed.emplace_back(entry);
    // The references in this second list are separate from the ones in the space's list, so this
    // loop does not depend on what the deletions do there.
    for (TrackedRef<T>& entry : unclaimed) OwnerPtr<T>(entry).reset();
}

// Replaces out by copies of the list's entries (a list copied onto itself stays as it is).
template <class T>
void copyEntries(const std::list<TrackedRef<T>>& list, RefList<T>& out) {
    // Without this test, clear() would empty the source before its entries were copied.
    if (&out == &list) return;
    out.clear();
    for (const TrackedRef<T>& entry : list) out.emplace_back(entry);
}

// Erases the object's entry from the list through its index, releases the reference and gives
// the object's number (0 for an empty reference).
template <class T>
int eraseIndexed(IdIndex<T>& index, TrackedRef<T>& object) {
    // Read first, because after the erase and the release below the reference can no longer be
    // asked for its object's number.
    const int removedNumber = object ? object->getNumber() : 0;
    index.erase(object.getObject());
    // The remove methods pass their own by-value parameter here, so it is that copy which lets go
    // of the object.
    object.release();
    return removedNumber;
}

// The grouped insertion of a new element, coupling or connection, indexed, as a reference of
// its own class.
template <class T, class Base>
TrackedRef<T> insertNew(OwnerList<Base>& list, IdIndex<Base>& index, T* object, int highestKind) {
    // Base is named for groupedPlace because the object arrives as a T*. The place is worked out
    // before the insertion, and the entry that insertAt gives back refers to a Base, so it is cast
    // to the class the caller created. The object is already constructed at this point: it was
    // built as an argument of the call.
    return refCast<T>(index.insertAt(groupedPlace<Base>(list, object, highestKind), object));
}

// Points and parameters name positions and scalars by id, so a second one under a listed id
// would leave its users on the first and be written back as a file that does not validate.
template <class T>
void rejectSecondId(const IdIndex<T>& index, const T& read) {
    // An earlier read error is left alone, so one fault does not cause a second message. The call
    // has to come before the object is appended; afterwards the lookup would find the object
    // itself and reject each id.
    if (xmlReadError != 0 || !index.find(read.getId())) return;
    std::cerr << read.getTypeName() << " id " << read.getId() << " is given twice." << std::endl;
    xmlReadError = 1;
}

// Connections name elements and couplings by id, and a second element, coupling or connection
// under a listed id could not come back under it: the id the element holds fails the read
// before the object reads its parts, whose messages would name a fault that is none.
template <class T>
void rejectListedId(const IdIndex<T>& index, const DOMElement* element, const char* typeName) {
    // Works on the file element because the object does not exist yet. An element without an id
    // passes, as there is nothing to compare, and an error that is already set keeps its value and
    // gets no further message.
    std::string readId;
    if (xmlReadError != 0 || XMLHandler::getStringAttribute(element, "id", readId) != 0 || !index.find(readId))
        return;
    // This reports and sets the error but does not stop the caller, which goes on to construct and
    // list the object. Reading ends in ComponentSpace::readXml, where xmlReadError is tested
    // before the next child.
    std::cerr << typeName << " id " << readId << " is given twice." << std::endl;
    xmlReadError = 1;
}

// The first listed entry with that id, as a new reference; empty when there is none.
template <class T>
TrackedRef<T> findIndexed(const IdIndex<T>& index, const std::string& id) {
    // The index gives a pointer to its entry, null when the id is not listed. Callers receive a
    // reference of their own instead of a pointer into the index.
    const TrackedRef<T>* entry = index.find(id);
    return entry ? TrackedRef<T>(*entry) : TrackedRef<T>();
}

}  // namespace

// Makes an empty space with its number, kind and default id in place. The reading constructor
// builds on this one, so a space read from a file without an id still has one.
ComponentSpace::ComponentSpace(const TrackedRef<MetaObject>& parent, const std::string& id)
    : MetaObject(parent, id) {
    takeNumber(counters.componentSpaces);
    kind = ComponentSpaceKind;
    takeDefaultId("cspace");
}

// Delegating first means the default id and the kind are set before readXml runs. A failed read is
// reported but throws nothing here: the space stays, holding what was created up to the failure,
// and xmlReadError tells the caller.
ComponentSpace::ComponentSpace(const TrackedRef<MetaObject>& parent, DOMElement* element, bool lenient)
    : ComponentSpace(parent, "") {
    if (readFromElement(element, [&] { return readXml(element, lenient); }))
        printCreationError(std::cerr, getTypeName(), id);
}

// The body runs while the lists and indexes still exist, so the objects deleted here can still
// erase their entries from them. Elements go first, then couplings, then connections. Positions
// and scalars come last, and of these just the ones without an owner are deleted here.
ComponentSpace::~ComponentSpace() {
    // A parent that is missing or is not a manager gives an empty reference, and the step is
    // skipped.
    if (TrackedRef<ComponentSpaceManager> manager = refCast<ComponentSpaceManager>(parent))
        manager->removeComponentSpace(TrackedRef<ComponentSpace>(this));
    deleteKinds(elements, FirstElementKind, LastElementKind);
    deleteKinds(couplings, FirstCouplingKind, LastCouplingKind);
    deleteKinds(connections, FirstConnectionKind, LastConnectionKind);
    resetCounters();
    // Covers, for example, a position that was listed in the file but not used by a point. One
    // that still has an owner is left to that owner.
    deleteUnclaimed(positions);
    deleteUnclaimed(scalars);
}

// The argument is ignored. The name is also the tag that writeXml gives the space's element, so
// changing it changes the file format as well as the messages.
std::string ComponentSpace::getTypeName(int) const { return "ComponentSpace"; }

// Positions count as the children here; scalars, elements, couplings and connections are not
// visited. findChild keeps to the same choice.
void ComponentSpace::forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const {
    visitList(positions, visit);
}

// Searches the position index alone, so the id of an element or a scalar gives an empty reference.
// Use getElement, getCoupling or getScalar for those.
TrackedRef<MetaObject> ComponentSpace::findChild(const std::string& childId) const {
    return TrackedRef<MetaObject>(findIndexed(positionIndex, childId));
}

// Adds at the end of the list and does not test the id, unlike the creation from a file. With a
// repeated id, lookups keep giving the entry listed first.
TrackedRef<Position> ComponentSpace::createPosition(const std::string& id, const TrackedRef<Point>& owner, double x,
                                                    double y) {
    return TrackedRef<Position>(positionIndex.append(new Position(TrackedRef<MetaObject>(this), id, owner, x, y)));
}

// Works as createPosition does, with the scalar list's index: the entry goes to the end and a
// repeated id is not rejected.
TrackedRef<Scalar> ComponentSpace::createScalar(const std::string& id, const TrackedRef<Param>& owner, double value) {
    return TrackedRef<Scalar>(scalarIndex.append(new Scalar(TrackedRef<MetaObject>(this), id, owner, value)));
}

// The position is read before its id is tested, since the test takes the id from the finished
// object. A rejected one is appended all the same, so the space still lists it and can delete it
// in its destructor while it has no owner.
TrackedRef<Position> ComponentSpace::createPositionFromXml(DOMElement* element, bool lenient) {
    auto* position = new Position(element, TrackedRef<MetaObject>(this), lenient);
    rejectSecondId(positionIndex, *position);
    return TrackedRef<Position>(positionIndex.append(position));
}

// Keeps the order of createPositionFromXml: read, test the id, append. Testing after the append
// would make the scalar a duplicate of itself.
TrackedRef<Scalar> ComponentSpace::createScalarFromXml(DOMElement* element, bool lenient) {
    auto* scalar = new Scalar(element, TrackedRef<MetaObject>(this), lenient);
    rejectSecondId(scalarIndex, *scalar);
    return TrackedRef<Scalar>(scalarIndex.append(scalar));
}

// Creation from values skips the id test that the file readers make, so a caller that needs unique
// ids has to choose them itself.
TrackedRef<Bar> ComponentSpace::createBar(const std::string& id, double x1, double y1, double x2, double y2) {
    return insertNew(elements, elementIndex,
                     new Bar(TrackedRef<MetaObject>(this), id, x1, y1, x2, y2), LastElementKind);
}

// The three joint kinds share one list and one index, so getCoupling finds a joint by its id
// whatever its kind.
TrackedRef<SwivelJoint> ComponentSpace::createSwivelJoint(const std::string& id, double x, double y) {
    return insertNew(couplings, couplingIndex,
                     new SwivelJoint(TrackedRef<MetaObject>(this), id, x, y), LastCouplingKind);
}

TrackedRef<SlidingJoint> ComponentSpace::createSlidingJoint(const std::string& id, double x, double y) {
    return insertNew(couplings, couplingIndex,
                     new SlidingJoint(TrackedRef<MetaObject>(this), id, x, y), LastCouplingKind);
}

TrackedRef<RigidJoint> ComponentSpace::createRigidJoint(const std::string& id, double x, double y) {
    return insertNew(couplings, couplingIndex,
                     new RigidJoint(TrackedRef<MetaObject>(this), id, x, y), LastCouplingKind);
}

// The id test is a statement of its own so that it runs before the constructor reads the element's
// parts. The element kinds share elementIndex, so a Spring with the id of a listed Bar is rejected
// too. The other element readers follow the same two steps.
TrackedRef<Bar> ComponentSpace::createBarFromXml(DOMElement* element, bool lenient) {
    rejectListedId(elementIndex, element, "Bar");
    return insertNew(elements, elementIndex, new Bar(TrackedRef<MetaObject>(this), element, lenient), LastElementKind);
}

TrackedRef<LinearDriver> ComponentSpace::createLinearDriverFromXml(DOMElement* element, bool lenient) {
    rejectListedId(elementIndex, element, "LinearDriver");
    return insertNew(elements, elementIndex,
                     new LinearDriver(TrackedRef<MetaObject>(this), element, lenient), LastElementKind);
}

TrackedRef<Spring> ComponentSpace::createSpringFromXml(DOMElement* element, bool lenient) {
    rejectListedId(elementIndex, element, "Spring");
    return insertNew(elements, elementIndex,
                     new Spring(TrackedRef<MetaObject>(this), element, lenient), LastElementKind);
}

TrackedRef<ForceArrow> ComponentSpace::createForceArrowFromXml(DOMElement* element, bool lenient) {
    rejectListedId(elementIndex, element, "ForceArrow");
    return insertNew(elements, elementIndex,
                     new ForceArrow(TrackedRef<MetaObject>(this), element, lenient), LastElementKind);
}

// Coupling constructors take the file element first and the parent second, the reverse of the
// element and connection constructors. The id is tested against the couplings alone, so a joint
// may carry the same id as a bar.
TrackedRef<SwivelJoint> ComponentSpace::createSwivelJointFromXml(DOMElement* element, bool lenient) {
    rejectListedId(couplingIndex, element, "SwivelJoint");
    return insertNew(couplings, couplingIndex,
                     new SwivelJoint(element, TrackedRef<MetaObject>(this), lenient), LastCouplingKind);
}

TrackedRef<SlidingJoint> ComponentSpace::createSlidingJointFromXml(DOMElement* element, bool lenient) {
    rejectListedId(couplingIndex, element, "SlidingJoint");
    return insertNew(couplings, couplingIndex,
                     new SlidingJoint(element, TrackedRef<MetaObject>(this), lenient), LastCouplingKind);
}

TrackedRef<RigidJoint> ComponentSpace::createRigidJointFromXml(DOMElement* element, bool lenient) {
    rejectListedId(couplingIndex, element, "RigidJoint");
    return insertNew(couplings, couplingIndex,
                     new RigidJoint(element, TrackedRef<MetaObject>(this), lenient), LastCouplingKind);
}

TrackedRef<Wheel> ComponentSpace::createWheel(const std::string& id, double x, double y, double radius) {
    return insertNew(elements, elementIndex,
                     new Wheel(TrackedRef<MetaObject>(this), id, x, y, radius), LastElementKind);
}

TrackedRef<Wheel> ComponentSpace::createWheelFromXml(DOMElement* element, bool lenient) {
    rejectListedId(elementIndex, element, "Wheel");
    return insertNew(elements, elementIndex,
                     new Wheel(TrackedRef<MetaObject>(this), element, lenient), LastElementKind);
}

// The Camdisc constructor reads the line, the radii and the angles and completes the profile
// itself, so after a good read the disc is listed with its angles already running from angle1 to
// the number of radii.
TrackedRef<Camdisc> ComponentSpace::createCamdiscFromXml(DOMElement* element, bool lenient) {
    rejectListedId(elementIndex, element, "Camdisc");
    return insertNew(elements, elementIndex,
                     new Camdisc(TrackedRef<MetaObject>(this), element, lenient), LastElementKind);
}

TrackedRef<PointRepresentation> ComponentSpace::createPointRepresentationFromXml(DOMElement* element, bool lenient) {
    rejectListedId(elementIndex, element, "PointRepresentation");
    return insertNew(elements, elementIndex, new PointRepresentation(TrackedRef<MetaObject>(this), element, lenient),
                     LastElementKind);
}

// The two ends are given as references, so no lookup by id takes place here. The same holds for
// the other connections made from values below.
TrackedRef<PointConnection> ComponentSpace::createPointConnection(const std::string& id,
                                                                  const TrackedRef<ElementPoint>& elementPoint,
                                                                  const TrackedRef<CouplingPoint>& couplingPoint) {
    return insertNew(connections, connectionIndex,
                     new PointConnection(TrackedRef<MetaObject>(this), id, elementPoint, couplingPoint),
                     LastConnectionKind);
}

TrackedRef<LineConnection> ComponentSpace::createLineConnection(const std::string& id,
                                                                const TrackedRef<ElementLine>& elementLine,
                                                                const TrackedRef<CouplingLine>& couplingLine) {
    return insertNew(connections, connectionIndex,
                     new LineConnection(TrackedRef<MetaObject>(this), id, elementLine, couplingLine),
                     LastConnectionKind);
}

TrackedRef<WheelConnection> ComponentSpace::createWheelConnection(const std::string& id,
                                                                  const TrackedRef<Wheel>& wheel1,
                                                                  const TrackedRef<Wheel>& wheel2, int direction) {
    return insertNew(connections, connectionIndex,
                     new WheelConnection(TrackedRef<MetaObject>(this), id, wheel1, wheel2, direction),
                     LastConnectionKind);
}

TrackedRef<CouplingConnection> ComponentSpace::createCouplingConnection(const std::string& id,
                                                                        const TrackedRef<Coupling>& coupling1,
                                                                        const TrackedRef<Coupling>& coupling2) {
    return insertNew(connections, connectionIndex,
                     new CouplingConnection(TrackedRef<MetaObject>(this), id, coupling1, coupling2),
                     LastConnectionKind);
}

TrackedRef<GearRackConnection> ComponentSpace::createGearRackConnection(const std::string& id,
                                                                        const TrackedRef<Wheel>& wheel,
                                                                        const TrackedRef<Bar>& bar) {
    return insertNew(connections, connectionIndex, new GearRackConnection(TrackedRef<MetaObject>(this), id, wheel, bar),
                     LastConnectionKind);
}

// Connections are read in the last section, when the elements and couplings they name by id are
// already listed. The id test looks at connectionIndex alone, so it compares connections of
// different kinds with each other but not with elements or couplings.
TrackedRef<PointBarStopper> ComponentSpace::createPointBarStopperFromXml(DOMElement* element, bool lenient) {
    rejectListedId(connectionIndex, element, "PointBarStopper");
    return insertNew(connections, connectionIndex, new PointBarStopper(TrackedRef<MetaObject>(this), element, lenient),
                     LastConnectionKind);
}

TrackedRef<PointConnection> ComponentSpace::createPointConnectionFromXml(DOMElement* element, bool lenient) {
    rejectListedId(connectionIndex, element, "PointConnection");
    return insertNew(connections, connectionIndex, new PointConnection(TrackedRef<MetaObject>(this), element, lenient),
                     LastConnectionKind);
}

TrackedRef<LineConnection> ComponentSpace::createLineConnectionFromXml(DOMElement* element, bool lenient) {
    rejectListedId(connectionIndex, element, "LineConnection");
    return insertNew(connections, connectionIndex, new LineConnection(TrackedRef<MetaObject>(this), element, lenient),
                     LastConnectionKind);
}

TrackedRef<WheelConnection> ComponentSpace::createWheelConnectionFromXml(DOMElement* element, bool lenient) {
    rejectListedId(connectionIndex, element, "WheelConnection");
    return insertNew(connections, connectionIndex, new WheelConnection(TrackedRef<MetaObject>(this), element, lenient),
                     LastConnectionKind);
}

TrackedRef<GearRackConnection> ComponentSpace::createGearRackConnectionFromXml(DOMElement* element, bool lenient) {
    rejectListedId(connectionIndex, element, "GearRackConnection");
    return insertNew(connections, connectionIndex,
                     new GearRackConnection(TrackedRef<MetaObject>(this), element, lenient),
                     LastConnectionKind);
}

TrackedRef<CouplingConnection> ComponentSpace::createCouplingConnectionFromXml(DOMElement* element, bool lenient) {
    rejectListedId(connectionIndex, element, "CouplingConnection");
    return insertNew(connections, connectionIndex,
                     new CouplingConnection(TrackedRef<MetaObject>(this), element, lenient),
                     LastConnectionKind);
}

TrackedRef<CamConnection> ComponentSpace::createCamConnectionFromXml(DOMElement* element, bool lenient) {
    rejectListedId(connectionIndex, element, "CamConnection");
    return insertNew(connections, connectionIndex, new CamConnection(TrackedRef<MetaObject>(this), element, lenient),
                     LastConnectionKind);
}

// An unknown id gives an empty reference, not an error, so callers have to test the result.
TrackedRef<Element> ComponentSpace::getElement(const std::string& id) const { return findIndexed(elementIndex, id); }

TrackedRef<Coupling> ComponentSpace::getCoupling(const std::string& id) const { return findIndexed(couplingIndex, id); }

// The caller gets a list of its own in the space's order. Removing an element from the space later
// does not shorten it, and entries that were in it before the call are gone.
void ComponentSpace::getElements(RefList<Element>& out) const { copyEntries(elements, out); }

void ComponentSpace::getCouplings(RefList<Coupling>& out) const { copyEntries(couplings, out); }

void ComponentSpace::getConnections(RefList<Connection>& out) const { copyEntries(connections, out); }

// The parts are released while the element is still at hand, as the erase below ends with the
// reference let go. For a Camdisc, releaseParts releases the scalars of the line, the radii and
// the angles. An empty reference skips this and gives 0.
int ComponentSpace::removeElement(TrackedRef<Element> element) {
    if (element) element->releaseParts();
    return eraseIndexed(elementIndex, element);
}

// Does by hand for a coupling what releaseParts does for an element. Point, line, offset and
// direction are each tested, so a coupling without a line just releases its position.
int ComponentSpace::removeCoupling(TrackedRef<Coupling> coupling) {
    if (coupling) {
        if (TrackedRef<CouplingPoint> point = coupling->getPointRef()) point->releasePosition();
        if (TrackedRef<CouplingLine> line = coupling->getLineRef()) {
            if (TrackedRef<Param> offset = line->getOffsetRef()) offset->releaseScalar();
            if (TrackedRef<Param> direction = line->getDirectionRef()) direction->releaseScalar();
        }
    }
    return eraseIndexed(couplingIndex, coupling);
}

// No parts are released first, unlike for elements and couplings; the entry is erased and the
// number given back.
int ComponentSpace::removeConnection(TrackedRef<Connection> connection) {
    return eraseIndexed(connectionIndex, connection);
}

TrackedRef<Scalar> ComponentSpace::getScalar(const std::string& id) const {
    return findIndexed(scalarIndex, id);
}

int ComponentSpace::removeScalar(TrackedRef<Scalar> scalar) {
    return eraseIndexed(scalarIndex, scalar);
}

// Takes a plain pointer and gives no number, unlike the remove methods, and there is no reference
// to release.
void ComponentSpace::erasePosition(const MetaObject* position) {
    positionIndex.erase(position);
}

// Reads the id, the type and then the five sections. The shared xmlReadError steers it: a value
// other than 0 on entry skips the whole read and is given back unchanged, and the first failure
// ends the creation of further objects. Objects created before a failure stay listed.
int ComponentSpace::readXml(DOMElement* element, bool lenient) {
    if (xmlReadError == 0) {
        XMLHandler::getStringAttribute(element, "id", id);   // a missing id keeps the default
        // Unlike the id, the type is required: its result goes into xmlReadError, and without it
        // no section is read.
        xmlReadError = XMLHandler::getStringAttribute(element, "type", type);
    }
    // Both lists are declared outside the loop so that their storage can serve one section after
    // another.
    std::vector<const char*> tags;
    std::vector<std::vector<DOMElement*>> children;
    for (const SectionReader& section : kSectionReaders) {
        DOMElement* sectionElement = nullptr;
        // A section that is absent counts as an error even if it would have had no children, so a
        // file needs its empty sections too.
        if (xmlReadError == 0) xmlReadError = XMLHandler::firstChildElement(element, section.name, sectionElement);
        if (xmlReadError != 0) continue;
        // The section is walked once; its children are still read name by name.
        tags.clear();
        // Pushed in table order, which is what makes children[i] belong to section.children[i]
        // below.
        for (const ChildReader& reader : section.children) tags.push_back(reader.tag);
        XMLHandler::childElementsByTag(sectionElement, tags, children);
        // The error is tested before each creation. With bars b1 and b2 and wheel w1, a failure in
        // b2 ends the inner loop, and for the wheels the test fails at once, so w1 is not created.
        for (std::size_t i = 0; i < section.children.size(); ++i)
            for (std::size_t j = 0; xmlReadError == 0 && j < children[i].size(); ++j)
                section.children[i].create(*this, children[i][j], lenient);
    }
    return xmlReadError;
}

// Writes the sections in the order of kSectionReaders and appends each one even when its list is
// empty, because readXml requires all five. The first error stops further writing, but what was
// appended before it stays in the document. An error already set on entry means nothing is
// written.
int ComponentSpace::writeXml(DOMElement* parentElement, bool lenient) {
    XMLHandler* handler = findXMLHandler(*this);
    DOMElement* element = nullptr;
    if (xmlWriteError == 0)
        xmlWriteError = XMLHandler::appendChildElement(getTypeName(), element, handler, parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "id", id);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "type", type);

    // One variable serves the five sections in turn, so each loop has to follow directly on the
    // append that points it at its own section.
    DOMElement* section = nullptr;
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::appendChildElement("Positions", section, handler, element);
    // Empty entries are passed over. Positions and scalars are written without the lenient flag,
    // which matters just for the three sections after them.
    for (const TrackedRef<Position>& position : positions)
        if (xmlWriteError == 0 && position) position->writeXml(section);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::appendChildElement("Scalars", section, handler, element);
    for (const TrackedRef<Scalar>& scalar : scalars)
        if (xmlWriteError == 0 && scalar) scalar->writeXml(section);
    // With lenient false an incomplete element fails the write: a Camdisc without a line sets
    // xmlWriteError to 1, and the elements after it and the two remaining sections are left out.
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::appendChildElement("Elements", section, handler, element);
    for (const TrackedRef<Element>& listed : elements)
        if (xmlWriteError == 0 && listed) listed->writeXml(section, lenient);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::appendChildElement("Couplings", section, handler, element);
    for (const TrackedRef<Coupling>& listed : couplings)
        if (xmlWriteError == 0 && listed) listed->writeXml(section, lenient);
    // Written last, as the reader expects: the ids inside the connections refer to elements and
    // couplings from the sections above.
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::appendChildElement("Connections", section, handler, element);
    for (const TrackedRef<Connection>& listed : connections)
        if (xmlWriteError == 0 && listed) listed->writeXml(section, lenient);
    return xmlWriteError;
}

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
