// model/Coupling.cpp
#include "model/Coupling.h"

#include "model/ComponentSpace.h"
#include "model/Connection.h"
#include "model/Line.h"
#include "model/Param.h"
#include "model/Point.h"
#include "model/Position.h"

#include <iostream>

namespace VARNSDK {
namespace COMPONENTSPACES {

// Builds, reads, writes and looks up a joint made of one owned point and one owned line. The
// constructor given an element fills these parts through readXml, the other makes them from a
// position. Reading and writing carry an error code, xmlReadError or xmlWriteError, from step to
// step, so that later steps can be skipped after a failure. The three concrete joints reuse all
// this and then set their own kind; their type names double as the element names that writeXml
// appends.
Coupling::Coupling(const TrackedRef<MetaObject>& parent, const std::string& id, double x, double y)
    : FixableObject(parent, id) {
    // Horizontal through (x, y): direction 0 and offset y, the form files of joints have always
    // held; the export sets both parameters from the drawing's line anyway.
    line.set(new CouplingLine(TrackedRef<MetaObject>(this), "line", y, 0));
    point.set(new CouplingPoint(TrackedRef<MetaObject>(this), "pt", 1, x, y));
    takeNumber(counters.couplings);
    kind = CouplingKind;
}

// While this runs for a derived joint, the object is still a plain Coupling: getTypeName gives
// "Coupling", and kind changes only in the derived constructor's body. Nothing reached from
// readXml may rely on the concrete joint.
Coupling::Coupling(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : FixableObject(parent, "") {
    takeNumber(counters.couplings);
    kind = CouplingKind;
    // The three joints report a failed read under this type name.
    if (readFromElement(element, [&] { return readXml(element, lenient); }))
        printCreationError(std::cerr, "Coupling", id);
}

Coupling::~Coupling() {
    // The space's list is left first because removeCoupling still needs the point's position and
    // the line's scalars, which are gone after the resets. A parent that is no ComponentSpace
    // skips the removal.
    if (TrackedRef<ComponentSpace> space = refCast<ComponentSpace>(parent))
        space->removeCoupling(TrackedRef<Coupling>(this));
    line.reset();
    point.reset();
}

std::string Coupling::getTypeName(int) const { return "Coupling"; }

void Coupling::print() const {
    std::cout << getTypeName() << " id: " << number << " (" << getFullId() << ") ";
    FixableObject::print();
    if (point) point->print();
    if (line) line->print();
}

TrackedRef<Param> Coupling::findPart(const std::string& name) const {
    // Splits at the first dot: "line.dir" gives "line", compared with the line's id, and "dir",
    // passed on to findParam.
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos || !line || name.substr(0, dot) != line->getId()) return TrackedRef<Param>();
    return line->findParam(name.substr(dot + 1));
}

void Coupling::pruneUnusedParts() {
    // A connection whose other line is gone counts as no partner, so the line goes then too.
    // Afterwards a strict writeXml gives 1.
    if (!findPartnerLine(line)) line.reset();
}

void Coupling::getBounds(double& minX, double& minY, double& maxX, double& maxY) const {
    TrackedRef<Position> position = point ? point->getPositionRef() : TrackedRef<Position>();
    if (!position) return;
    minX = maxX = position->getX();
    minY = maxY = position->getY();
}

int Coupling::writeXml(DOMElement* parentElement, bool lenient) const {
    DOMElement* element = nullptr;
    if (xmlWriteError == 0)
        xmlWriteError = XMLHandler::appendChildElement(getTypeName(), element, findXMLHandler(*this), parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "id", id);
    // Tested after the element is appended, so a strict failure leaves an element without parts
    // under the parent. The 1 also replaces an earlier error code.
    if (!lenient && (!line || !point)) return xmlWriteError = 1;

    if (writeFixed(element, lenient)) return xmlWriteError;
    // Lenient, a missing part is left out.
    if (point && point->writeXml(element, lenient)) return xmlWriteError;
    if (line) line->writeXml(element, lenient);
    return xmlWriteError;
}

int Coupling::readXml(const DOMElement* element, bool lenient) {
    xmlReadError = XMLHandler::getStringAttribute(element, "id", id);
    if (xmlReadError) id.clear();
    if (xmlReadError == 0) readFixed(element, lenient);

    DOMElement* pointElement = nullptr;
    if (xmlReadError == 0) xmlReadError = XMLHandler::firstChildElement(element, "Point", pointElement);
    std::string pointId;
    if (xmlReadError == 0) xmlReadError = XMLHandler::getStringAttribute(pointElement, "id", pointId);
    if (xmlReadError == 0) {
        // Text up to the last dot is dropped: "swj1.pt" leaves "pt". Without a dot rfind gives
        // npos, and npos + 1 wraps to 0, so a bare "pt" passes as well.
        if (pointId.substr(pointId.rfind('.') + 1) == "pt")
            point.set(new CouplingPoint(pointElement, TrackedRef<MetaObject>(this), 1));
        else
            xmlReadError = 1;
    }

    DOMElement* lineElement = nullptr;
    // Strict reading stores the error code of a missing Line; lenient reading makes the same call
    // but only tests its result, so a missing line does not fail the read.
    if (xmlReadError == 0 && !lenient) {
        xmlReadError = XMLHandler::firstChildElement(element, "Line", lineElement);
        if (xmlReadError == 0) line.set(new CouplingLine(lineElement, TrackedRef<MetaObject>(this), false));
    } else if (xmlReadError == 0) {
        if (XMLHandler::firstChildElement(element, "Line", lineElement) == 0)
            line.set(new CouplingLine(lineElement, TrackedRef<MetaObject>(this), true));
        else
            line.set(new CouplingLine(TrackedRef<MetaObject>(this), "line", 0, 0, 1, 0));
    }
    return xmlReadError;
}

SwivelJoint::SwivelJoint(const TrackedRef<MetaObject>& parent, const std::string& id, double x, double y)
    : Coupling(parent, id, x, y) {
    kind = SwivelJointKind;
    // Must follow the base constructor, which took the number: with number 3 an empty id becomes
    // "swj3".
    takeDefaultId("swj");
}

SwivelJoint::SwivelJoint(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Coupling(element, parent, lenient) {
    kind = SwivelJointKind;
}

std::string SwivelJoint::getTypeName(int) const { return "SwivelJoint"; }

SlidingJoint::SlidingJoint(const TrackedRef<MetaObject>& parent, const std::string& id, double x, double y)
    : Coupling(parent, id, x, y) {
    kind = SlidingJointKind;
    takeDefaultId("slj");
}

SlidingJoint::SlidingJoint(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Coupling(element, parent, lenient) {
    kind = SlidingJointKind;
}

std::string SlidingJoint::getTypeName(int) const { return "SlidingJoint"; }

RigidJoint::RigidJoint(const TrackedRef<MetaObject>& parent, const std::string& id, double x, double y)
    : Coupling(parent, id, x, y) {
    kind = RigidJointKind;
    takeDefaultId("rgj");
}

// No default id here: the id comes from the element and stays empty when it could not be read.
RigidJoint::RigidJoint(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Coupling(element, parent, lenient) {
    kind = RigidJointKind;
}

std::string RigidJoint::getTypeName(int) const { return "RigidJoint"; }

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
