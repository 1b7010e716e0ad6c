// model/Point.cpp
#include "model/Point.h"

#include "model/ComponentSpace.h"
#include "model/Position.h"

#include <cmath>
#include <iostream>

namespace VARNSDK {
namespace COMPONENTSPACES {

// Ties a point to the position holding its coordinates, for plain points and for those of elements
// and couplings. The component space makes and lists positions, while the point owns the one it
// uses; reading claims a listed position by its id, so positions have to be in the space before
// the points that name them are read. The derived constructors let Point do the work, then put in
// their own number and kind.
Point::Point(const TrackedRef<MetaObject>& parent, const std::string& id, double x, double y)
    : FixableObject(parent, id) {
    kind = PointKind;
    if (TrackedRef<ComponentSpace> space = findComponentSpace())
        position.assign(space->createPosition("", TrackedRef<Point>(this), x, y));
    takeDefaultId("pt");
}

Point::Point(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : FixableObject(parent, "") {
    kind = PointKind;
    if (readFromElement(element, [&] { return readXml(element, lenient); }) == 0) return;
    // The type is "Point" for element and coupling points too.
    const std::string owner = parent ? parent->getId() : std::string();
    printCreationError(std::cerr, Point::getTypeName(), id.empty() ? id : owner + "." + id);
}

Point::~Point() { position.reset(); }

std::string Point::getTypeName(int) const { return "Point"; }

void Point::print() const {
    std::cout << "  " << getTypeName() << " id: " << number << " (" << getFullId() << ") ";
    FixableObject::print();
    if (position) std::cout << "    pos_id " << position->getNumber() << std::endl;
}

void Point::setPosition(double x, double y) {
    // Changed in place, so the position keeps its id and number and references to it see the move.
    if (position) {
        position->x = x;
        position->y = y;
    } else if (TrackedRef<ComponentSpace> space = findComponentSpace()) {
        position.assign(space->createPosition("", TrackedRef<Point>(this), x, y));
    }
}

void Point::releasePosition() {
    if (!position) return;
    if (TrackedRef<ComponentSpace> space = findComponentSpace()) space->erasePosition(position.get());
}

double Point::angleTo(const Point& other) const {
    if (!position || !other.position) return 0;
    // From (1, 1) to (1, 3) this is atan2(2, 0), about 1.571. The result lies between -pi and pi.
    // A point straight along +x also gives 0, so 0 alone does not reveal a missing position.
    return std::atan2(other.position->getY() - position->getY(), other.position->getX() - position->getX());
}

double Point::distanceTo(const Point& other) const {
    // No real distance is negative, so -1 stands apart from the 0 of two points in the same place.
    if (!position || !other.position) return -1;
    const double dx = other.position->getX() - position->getX();
    const double dy = other.position->getY() - position->getY();
    return std::sqrt(dx * dx + dy * dy);
}

int Point::readXml(const DOMElement* element, bool lenient) {
    TrackedRef<ComponentSpace> space = findComponentSpace();
    xmlReadError = XMLHandler::getStringAttribute(element, "id", id);
    if (xmlReadError) id.clear();
    id.erase(0, id.rfind('.') + 1);   // npos + 1 is 0: an id without "." stays whole

    std::string positionId;
    if (xmlReadError == 0) xmlReadError = XMLHandler::getStringAttribute(element, "posRef", positionId);
    // An id that was read is already stored, so the constructor's message can name the point when
    // only posRef is bad.
    if (xmlReadError) return xmlReadError;

    TrackedRef<Position> found;
    if (space) found = refCast<Position>(findChildById(*space, positionId));
    // An unknown id, an id of something other than a position and a missing component space all
    // end here as error 1; below this line the space is known to exist.
    if (!found) return xmlReadError = 1;

    // A position serves one point: a second claimant gets a copy of the coordinates.
    if (found->getOwner())
        position.assign(space->createPosition("", TrackedRef<Point>(this), found->getX(), found->getY()));
    else
        position.assign(found);
    position->setOwner(TrackedRef<Point>(this));

    // Comes last, so a failure here leaves the point with its position already claimed.
    return readFixed(element, lenient);
}

// The element name is written out because getTypeName gives "ElementPoint" or "CouplingPoint" in
// the derived classes, while the file uses one name for all three.
int Point::writeXml(DOMElement* parentElement, bool lenient) const {
    DOMElement* element = nullptr;
    if (xmlWriteError == 0)
        xmlWriteError = XMLHandler::appendChildElement("Point", element, findXMLHandler(*this), parentElement);
    if (!parent || !position) return xmlWriteError = 1;
    // The point pt1 of bar1 is written as "bar1.pt1", which readXml cuts back to "pt1".
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "id", parent->getId() + "." + id);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "posRef", position->getId());
    if (xmlWriteError == 0) writeFixed(element, lenient);
    return xmlWriteError;
}

TrackedRef<ComponentSpace> Point::findComponentSpace() const {
    if (!parent) return TrackedRef<ComponentSpace>();
    return refCast<ComponentSpace>(parent->getParent());
}

ElementPoint::ElementPoint(const TrackedRef<MetaObject>& parent, const std::string& id, int number, double x,
                           double y)
    : Point(parent, id, x, y) {
    this->number = number;
    // Has to follow Point's constructor, which sets PointKind.
    kind = ElementPointKind;
}

ElementPoint::ElementPoint(const DOMElement* element, const TrackedRef<MetaObject>& parent, int number)
    : Point(element, parent, false) {
    this->number = number;
    kind = ElementPointKind;
}

std::string ElementPoint::getTypeName(int level) const { return level == 0 ? "ElementPoint" : "Point"; }

CouplingPoint::CouplingPoint(const TrackedRef<MetaObject>& parent, const std::string& id, int number, double x,
                             double y)
    : Point(parent, id, x, y) {
    this->number = number;
    kind = CouplingPointKind;
}

CouplingPoint::CouplingPoint(const DOMElement* element, const TrackedRef<MetaObject>& parent, int number)
    : Point(element, parent, false) {
    // Point's constructor has already read the element and printed any error, so number and kind
    // play no part in the message.
    this->number = number;
    kind = CouplingPointKind;
}

std::string CouplingPoint::getTypeName(int level) const { return level == 0 ? "CouplingPoint" : "Point"; }

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
