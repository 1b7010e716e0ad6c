// model/Wheel.cpp
#include "model/Wheel.h"

#include "model/Connection.h"
#include "model/Line.h"
#include "model/Param.h"
#include "model/Point.h"

#include <iostream>

namespace VARNSDK {
namespace COMPONENTSPACES {

Wheel::Wheel(const TrackedRef<MetaObject>& parent, const std::string& id, double x, double y, double radiusValue)
    : Element(parent, id, WheelKind) {
    // Horizontal through the centre: direction 0 and offset y, as a joint's line is made; the
    // export sets both parameters from the drawing's reference line anyway.
    line.set(new ElementLine(TrackedRef<MetaObject>(this), "line", y, 0.0));
    radius.set(new Param(TrackedRef<MetaObject>(this), "radius", radiusValue));
    appendPoint("pt1", 1, x, y);
    takeDefaultId("wheel");
}

Wheel::Wheel(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : Element(parent, element, lenient, WheelKind) {
    if (readFromElement(element, [&] { return readXml(element, lenient); }))
        printCreationError(std::cerr, "Wheel", id);
}

Wheel::~Wheel() {
    line.reset();
    radius.reset();
}

void Wheel::print() const {
    Element::print();
    if (line) line->print();
    if (radius) radius->print();
}

TrackedRef<Param> Wheel::findParam(const std::string& name) const {
    if (name == "radius" || name.empty()) return getMainParam();
    if (line && (name == "dir" || name == "offs")) return line->findParam(name);
    return TrackedRef<Param>();
}

void Wheel::pruneUnusedParts() {
    if (!findPartnerLine(line)) line.reset();
}

void Wheel::releaseParts() {
    if (line) {
        if (TrackedRef<Param> offset = line->getOffsetRef()) offset->releaseScalar();
        if (TrackedRef<Param> direction = line->getDirectionRef()) direction->releaseScalar();
    }
    if (radius) radius->releaseScalar();
}

int Wheel::writeXml(DOMElement* parentElement, bool lenient) {
    Element::writeXml(parentElement, false);
    if (!lenient && (!line || !radius)) xmlWriteError = 1;
    writePoints(lenient);
    // Strict, both parts are present here; lenient, a missing one is left out.
    if (xmlWriteError == 0 && line) line->writeXml(outElement, lenient);
    if (xmlWriteError == 0 && radius) radius->writeXml(outElement, lenient);
    return xmlWriteError;
}

TrackedRef<ElementLine> Wheel::getLine() const { return TrackedRef<ElementLine>(line); }

TrackedRef<Param> Wheel::getMainParam() const { return TrackedRef<Param>(radius); }

int Wheel::readXml(const DOMElement* element, bool lenient) {
    xmlReadError = Element::readXml(element, lenient);

    DOMElement* lineElement = nullptr;
    if (xmlReadError == 0) xmlReadError = XMLHandler::firstChildElement(element, "Line", lineElement);
    if (xmlReadError == 0) line.set(new ElementLine(lineElement, TrackedRef<MetaObject>(this), lenient));

    DOMElement* child = nullptr;
    if (xmlReadError == 0) xmlReadError = XMLHandler::firstChildElement(element, "Param", child);
    for (; xmlReadError == 0 && child; XMLHandler::nextSiblingElement("Param", child)) {
        std::string childId;
        XMLHandler::getStringAttribute(child, "id", childId);
        // A later radius replaces an earlier one.
        if (childId.substr(childId.rfind('.') + 1) == "radius")
            radius.set(new Param(child, TrackedRef<MetaObject>(this), lenient));
    }
    return xmlReadError;
}

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
