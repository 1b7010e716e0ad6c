// model/ComponentSpace.h
//
// ComponentSpace: one planar space of a mechanism's kinematic structure and its
// "ComponentSpace" element in the model file. It lists the positions and scalars that carry the
// values (owned by the points and parameters that use them) and owns its elements, couplings
// and connections, each list kept grouped by kind so that a written and re-read space has the
// same order in every list.
//
// Before editing: objects enter the lists only through the factories here and leave only
// through their own destructors, which call back into this class; never erase an entry of an
// object that is still alive from the outside.
#pragma once

#include <list>
#include <string>

#include "model/IdIndex.h"
#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {
namespace COMPONENTSPACES {

class Position;
class Scalar;
class Point;
class Param;
class Element;
class Bar;
class LinearDriver;
class Spring;
class ForceArrow;
class Coupling;
class SwivelJoint;
class SlidingJoint;
class RigidJoint;
class Wheel;
class Camdisc;
class PointRepresentation;
class Connection;
class PointBarStopper;
class PointConnection;
class LineConnection;
class WheelConnection;
class GearRackConnection;
class CouplingConnection;
class CamConnection;
class ElementPoint;
class CouplingPoint;
class ElementLine;
class CouplingLine;

class ComponentSpace : public MetaObject {
public:
    // An empty space of type "planar"; an empty id gives "cspace" and the space's number.
    ComponentSpace(const TrackedRef<MetaObject>& parent, const std::string& id);
    // The same with an empty id, then reads the "ComponentSpace" element; a failed read prints the
    // construction message naming "ComponentSpace".
    ComponentSpace(const TrackedRef<MetaObject>& parent, DOMElement* element, bool lenient);
    // Leaves its manager's list, deletes its elements, couplings and connections, sets the six
    // resetting counters back to 0, and deletes the positions and scalars that no point or
    // parameter has claimed (the others belong to their owners).
    ~ComponentSpace() override;

    // "ComponentSpace" at every level.
    std::string getTypeName(int level = 0) const override;
    // Visits the positions in list order.
    void forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const override;
    // The first listed position with that id, from the index: findChildById looks points'
    // positions up through it.
    TrackedRef<MetaObject> findChild(const std::string& id) const override;

    // Factories: each builds the object with this space as parent, appends it to its list and
    // gives a reference that reads null once the object is deleted. An empty id gives the
    // default id ("pos" or "scalar" and the object's number), never one the list already holds.
    TrackedRef<Position> createPosition(const std::string& id, const TrackedRef<Point>& owner, double x, double y);
    TrackedRef<Scalar> createScalar(const std::string& id, const TrackedRef<Param>& owner, double value);
    // The same from a "Position" or "Scalar" element; the object is listed also when reading failed.
    TrackedRef<Position> createPositionFromXml(DOMElement* element, bool lenient);
    TrackedRef<Scalar> createScalarFromXml(DOMElement* element, bool lenient);

    // Elements and couplings from values, inserted by kind (see insertGrouped); the classes say
    // what the arguments mean (model/LineSegElement.h, model/Coupling.h).
    TrackedRef<Bar> createBar(const std::string& id, double x1, double y1, double x2, double y2);
    TrackedRef<SwivelJoint> createSwivelJoint(const std::string& id, double x, double y);
    TrackedRef<SlidingJoint> createSlidingJoint(const std::string& id, double x, double y);
    TrackedRef<RigidJoint> createRigidJoint(const std::string& id, double x, double y);
    // The same from their file elements; the object is listed also when reading failed.
    TrackedRef<Bar> createBarFromXml(DOMElement* element, bool lenient);
    TrackedRef<LinearDriver> createLinearDriverFromXml(DOMElement* element, bool lenient);
    TrackedRef<Spring> createSpringFromXml(DOMElement* element, bool lenient);
    TrackedRef<ForceArrow> createForceArrowFromXml(DOMElement* element, bool lenient);
    TrackedRef<SwivelJoint> createSwivelJointFromXml(DOMElement* element, bool lenient);
    TrackedRef<SlidingJoint> createSlidingJointFromXml(DOMElement* element, bool lenient);
    TrackedRef<RigidJoint> createRigidJointFromXml(DOMElement* element, bool lenient);
    // Wheels (model/Wheel.h) from values and from file elements; cam discs and point
    // representations from file elements only.
    TrackedRef<Wheel> createWheel(const std::string& id, double x, double y, double radius);
    TrackedRef<Wheel> createWheelFromXml(DOMElement* element, bool lenient);
    TrackedRef<Camdisc> createCamdiscFromXml(DOMElement* element, bool lenient);
    TrackedRef<PointRepresentation> createPointRepresentationFromXml(DOMElement* element, bool lenient);
    // Connections (model/Connection.h) between parts of this space, inserted by kind; the two
    // ends become the connection's first and second end in this order. direction: 0 the wheels
    // turn the same way, 1 in different directions.
    TrackedRef<PointConnection> createPointConnection(const std::string& id,
                                                      const TrackedRef<ElementPoint>& elementPoint,
                                                      const TrackedRef<CouplingPoint>& couplingPoint);
    TrackedRef<LineConnection> createLineConnection(const std::string& id, const TrackedRef<ElementLine>& elementLine,
                                                    const TrackedRef<CouplingLine>& couplingLine);
    TrackedRef<WheelConnection> createWheelConnection(const std::string& id, const TrackedRef<Wheel>& wheel1,
                                                      const TrackedRef<Wheel>& wheel2, int direction);
    TrackedRef<CouplingConnection> createCouplingConnection(const std::string& id,
                                                            const TrackedRef<Coupling>& coupling1,
                                                            const TrackedRef<Coupling>& coupling2);
    TrackedRef<GearRackConnection> createGearRackConnection(const std::string& id, const TrackedRef<Wheel>& wheel,
                                                            const TrackedRef<Bar>& bar);
    // The same from their file elements, read after every element and coupling of the space;
    // the connection is listed also when reading failed.
    TrackedRef<PointBarStopper> createPointBarStopperFromXml(DOMElement* element, bool lenient);
    TrackedRef<PointConnection> createPointConnectionFromXml(DOMElement* element, bool lenient);
    TrackedRef<LineConnection> createLineConnectionFromXml(DOMElement* element, bool lenient);
    TrackedRef<WheelConnection> createWheelConnectionFromXml(DOMElement* element, bool lenient);
    TrackedRef<GearRackConnection> createGearRackConnectionFromXml(DOMElement* element, bool lenient);
    TrackedRef<CouplingConnection> createCouplingConnectionFromXml(DOMElement* element, bool lenient);
    TrackedRef<CamConnection> createCamConnectionFromXml(DOMElement* element, bool lenient);

    // The first listed scalar with that id; empty when there is none.
    TrackedRef<Scalar> getScalar(const std::string& id) const;
    // The first listed element (coupling) with that id; empty when there is none.
    TrackedRef<Element> getElement(const std::string& id) const;
    TrackedRef<Coupling> getCoupling(const std::string& id) const;
    // Replace the list by copies of the entries, in list order; each reads null once its object
    // is deleted.
    void getElements(RefList<Element>& out) const;
    void getCouplings(RefList<Coupling>& out) const;
    void getConnections(RefList<Connection>& out) const;
    // Erases every entry of the scalar from the list and gives its number; the reference passed
    // in is released. Called by the scalar's destructor and when a parameter gives its value back.
    int removeScalar(TrackedRef<Scalar> scalar);
    // Called by the element's destructor: its releaseParts, then its entries leave the list.
    // Gives its number; the reference passed in is released.
    int removeElement(TrackedRef<Element> element);
    // Called by the coupling's destructor: its point gives back its position and its line's
    // parameters their scalars, then its entries leave the list. Gives its number; the
    // reference passed in is released.
    int removeCoupling(TrackedRef<Coupling> coupling);
    // Called by the connection's destructor: its entries leave the list. Gives its number; the
    // reference passed in is released.
    int removeConnection(TrackedRef<Connection> connection);

    // The space type, "planar" unless read otherwise.
    std::string getType() const { return type; }

    // Reads "id", the required "type" and the five required sections. Gives xmlReadError.
    int readXml(DOMElement* element, bool lenient);
    // Appends the "ComponentSpace" element with its five sections, each also when empty.
    // Gives xmlWriteError.
    int writeXml(DOMElement* parent, bool lenient);

private:
    friend class Position;   // a position erases its own entries when it is deleted
    friend class Point;      // a point gives its position back when its coupling leaves

    // Erases every entry of the position from positions.
    void erasePosition(const MetaObject* position);

    RefList<Position> positions;       // first member: the child list that findChildById searches
    RefList<Scalar> scalars;
    // Reading a file looks every position and scalar up by id, and deleting a model erases
    // each: without an index both grow with the square of the list.
    IdIndex<Position> positionIndex{positions};
    IdIndex<Scalar> scalarIndex{scalars};
    OwnerList<Element> elements;       // grouped by kind, see groupedPlace
    OwnerList<Coupling> couplings;
    OwnerList<Connection> connections;
    // Connections name their elements and couplings by id, and deleting a model erases each.
    IdIndex<Element> elementIndex{elements};
    IdIndex<Coupling> couplingIndex{couplings};
    IdIndex<Connection> connectionIndex{connections};
    std::string type = "planar";
};

// Where a new object goes in a list kept grouped by kind: before the first entry whose kind is
// greater than the object's and not greater than highestKind, else at the end. Objects of one
// kind thus stay in the order they came.
// The grouped entries stand sorted by kind, so the place is sought from the end, back to the
// last grouped entry of a kind not greater: a file brings its objects kind by kind, and each
// then goes in at once instead of after a walk through the whole list.
template <class T>
typename std::list<TrackedRef<T>>::iterator groupedPlace(std::list<TrackedRef<T>>& list, const T* object,
                                                         int highestKind) {
    const int kind = static_cast<const MetaObject*>(object)->getKind();
    auto place = list.end();
    for (auto entry = list.end(); entry != list.begin();) {
        const MetaObject* listed = (--entry)->getObject();
        if (!listed || listed->getKind() > highestKind) continue;   // passed over, not grouped
        if (listed->getKind() <= kind) break;
        place = entry;
    }
    return place;
}

// Inserts an entry for a new object at its groupedPlace; gives the new entry, which heads the
// object's chain.
template <class T>
TrackedRef<T>& insertGrouped(std::list<TrackedRef<T>>& list, T* object, int highestKind) {
    return *list.emplace(groupedPlace(list, object, highestKind), object);
}

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
