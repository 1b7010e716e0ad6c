// model/Line.cpp
#include "model/Line.h"

#include "model/Param.h"
#include "model/Point.h"
#include "model/Position.h"

#include <cmath>
#include <iostream>

namespace VARNSDK {
namespace COMPONENTSPACES {

// With the unit direction (ux, uy) from (x1, y1) to (x2, y2), the line's normal form is
// uy·x − ux·y = offs, so offs = uy·x1 − ux·y1 and dir = atan2(uy, ux).
Line::Line(const TrackedRef<MetaObject>& parent, const std::string& id, double x1, double y1, double x2, double y2)
    : FixableObject(parent, id) {
    kind = LineKind;
    takeDefaultId("line");
    const double length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    double ux = 1;
    double uy = 0;
    // Dividing by a length at or near zero would give no usable direction. Such a pair keeps (1,
    // 0), so dir is 0 and offs is -y1.
    if (length >= kCoincidentPairs) {
        ux = (x2 - x1) / length;
        uy = (y2 - y1) / length;
    }
    // For (2, 0) to (2, 5) the unit direction is (0, 1), so dir is pi/2 and offs is 1·2 − 0·0 = 2.
    // For (0, 2) to (3, 2) dir is 0 and offs is -2: the sign tells on which side of the origin the
    // line runs.
    direction.set(new Param(TrackedRef<MetaObject>(this), "dir", std::atan2(uy, ux)));
    offset.set(new Param(TrackedRef<MetaObject>(this), "offs", uy * x1 - ux * y1));
}

// The same normal form with (ux, uy) = (cos dir, sin dir) and (x1, y1) the position of a.
Line::Line(const TrackedRef<MetaObject>& parent, const std::string& id, const Point& a, const Point& b)
    : FixableObject(parent, id) {
    kind = LineKind;
    takeDefaultId("line");
    const double angle = a.angleTo(b);
    // A point without a position counts as lying at the origin, which makes the offset 0 whatever
    // the angle.
    TrackedRef<Position> at = a.getPositionRef();
    const double x = at ? at->getX() : 0;
    const double y = at ? at->getY() : 0;
    direction.set(new Param(TrackedRef<MetaObject>(this), "dir", angle));
    offset.set(new Param(TrackedRef<MetaObject>(this), "offs", std::sin(angle) * x - std::cos(angle) * y));
}

// Both values are plain doubles with the offset first, so swapped arguments would compile
// unnoticed. They are stored as given; the angle is not brought into a range.
Line::Line(const TrackedRef<MetaObject>& parent, const std::string& id, double offsetValue, double directionValue)
    : FixableObject(parent, id) {
    kind = LineKind;
    offset.set(new Param(TrackedRef<MetaObject>(this), "offs", offsetValue));
    direction.set(new Param(TrackedRef<MetaObject>(this), "dir", directionValue));
    takeDefaultId("line");
}

Line::Line(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : FixableObject(parent, "") {
    kind = LineKind;
    // While this constructor runs, the object is still a plain Line, so the messages that readXml
    // prints through getTypeName() say "Line" for element and coupling lines too.
    if (readFromElement(element, [&] { return readXml(element, lenient); }))
        printCreationError(std::cout, Line::getTypeName(), id);
}

Line::~Line() {
    // The explicit resets set the order. Left to the members alone, the direction would go first,
    // because members are destroyed in reverse order of declaration.
    offset.reset();
    direction.reset();
}

std::string Line::getTypeName(int) const { return "Line"; }

void Line::print() const {
    std::cout << "  " << getTypeName() << " (" << getFullId() << ") ";
    FixableObject::print();
    if (offset) offset->print();
    if (direction) direction->print();
}

// Takes the short names only; LineSegElement::findParam strips the line's id and the dot before it
// calls this.
TrackedRef<Param> Line::findParam(const std::string& name) const {
    if (name == "dir") return getDirectionRef();
    if (name == "offs") return getOffsetRef();
    return TrackedRef<Param>();
}

int Line::readXml(const DOMElement* element, bool lenient) {
    // An error from before or from this attribute leaves the id empty, so a failed line keeps no
    // half-read name.
    if (xmlReadError)
        id.clear();
    else if ((xmlReadError = XMLHandler::getStringAttribute(element, "id", id)))
        id.clear();
    // The file holds the owner's id in front: "bar3.line" is cut to "line" here, and writeXml puts
    // the owner's id back.
    id.erase(0, id.rfind('.') + 1);   // npos + 1 is 0: an id without "." stays whole

    if (xmlReadError == 0) readFixed(element, lenient);

    // The parameters are matched by the owner's id as well as the line's, so the owner must have
    // read its own id before it makes the line. LineSegElement::readXml does so by calling
    // Element::readXml first.
    const std::string parentId = parent ? parent->getId() : std::string();
    DOMElement* child = nullptr;
    // An earlier error leaves child null: the loop is skipped, and a new line then reports both
    // parameters as missing.
    if (xmlReadError == 0) xmlReadError = XMLHandler::firstChildElement(element, "Param", child);
    for (; child; XMLHandler::nextSiblingElement("Param", child)) {
        // Fresh for each child, so a Param whose id cannot be read is not matched under the id of
        // the one before it.
        std::string childId;
        XMLHandler::getStringAttribute(child, "id", childId);
        // A later parameter of the same id replaces the earlier one.
        if (isJoinedId(childId, {parentId, ".", id, ".offs"}))
            offset.set(new Param(child, TrackedRef<MetaObject>(this), lenient));
        else if (isJoinedId(childId, {parentId, ".", id, ".dir"}))
            direction.set(new Param(child, TrackedRef<MetaObject>(this), lenient));
    }

    // Tested in lenient mode too, since a line has no default for either parameter. Neither check
    // returns, so one read can report both.
    if (!offset) {
        std::cerr << getTypeName() << " ";
        writeFullId(std::cerr);
        std::cerr << " has no offset" << std::endl;
        xmlReadError = 1;
    }
    if (!direction) {
        std::cerr << getTypeName() << " ";
        writeFullId(std::cerr);
        std::cerr << " has no direction" << std::endl;
        xmlReadError = 1;
    }
    return xmlReadError;
}

int Line::writeXml(DOMElement* parentElement, bool lenient) const {
    DOMElement* element = nullptr;
    // Level 1 gives "Line" for the subclasses as well, which is the tag that
    // LineSegElement::readXml looks for.
    if (xmlWriteError == 0)
        xmlWriteError = XMLHandler::appendChildElement(getTypeName(1), element, findXMLHandler(*this), parentElement);
    // Must come before the id is formed, which needs the owner.
    if (!parent || !offset || !direction) return xmlWriteError = 1;
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "id", parent->getId() + "." + id);
    if (xmlWriteError == 0) writeFixed(element, lenient);
    if (xmlWriteError == 0) {
        direction->writeXml(element, lenient);
        // Lenient, the offset is tried whatever xmlWriteError holds after the direction.
        if (lenient || xmlWriteError == 0) offset->writeXml(element, lenient);
    }
    return xmlWriteError;
}

ElementLine::ElementLine(const TrackedRef<MetaObject>& parent, const std::string& id, double x1, double y1,
                         double x2, double y2)
    : Line(parent, id, x1, y1, x2, y2) {
    // Has to follow the base constructor, which sets LineKind. The two parameters are therefore
    // made while the kind is still LineKind.
    kind = ElementLineKind;
}

ElementLine::ElementLine(const TrackedRef<MetaObject>& parent, const std::string& id, double offset,
                         double direction)
    : Line(parent, id, offset, direction) {
    kind = ElementLineKind;
}

ElementLine::ElementLine(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Line(element, parent, lenient) {
    kind = ElementLineKind;
}

ElementLine::ElementLine(const TrackedRef<MetaObject>& parent, const std::string& id, const Point& a,
                         const Point& b)
    : Line(parent, id, a, b) {
    kind = ElementLineKind;
}

std::string ElementLine::getTypeName(int level) const { return level == 0 ? "ElementLine" : "Line"; }

CouplingLine::CouplingLine(const TrackedRef<MetaObject>& parent, const std::string& id, double x1, double y1,
                           double x2, double y2)
    : Line(parent, id, x1, y1, x2, y2) {
    kind = CouplingLineKind;
}

CouplingLine::CouplingLine(const TrackedRef<MetaObject>& parent, const std::string& id, double offset,
                           double direction)
    : Line(parent, id, offset, direction) {
    kind = CouplingLineKind;
}

CouplingLine::CouplingLine(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Line(element, parent, lenient) {
    kind = CouplingLineKind;
}

// print asks for level 0 and writeXml for level 1, so the debug print tells a coupling's line from
// an element's while the file does not.
std::string CouplingLine::getTypeName(int level) const { return level == 0 ? "CouplingLine" : "Line"; }

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
