// model/Wheel.h
//
// Wheel: an element turning about its centre "pt1", with a line "line" that carries its angle
// and the parameter "radius". Wheels roll on each other (WheelConnection), drive a rack
// (GearRackConnection) or follow a cam disc (CamConnection). In the file a wheel is its points,
// its "Line", then its "Param" children, among which the radius is found by the part of its id
// after the last ".".
#pragma once

#include <string>

#include "model/Element.h"

namespace VARNSDK {
namespace COMPONENTSPACES {

class Wheel : public Element {
public:
    // In this order: the horizontal line "line" through (x, y) (direction 0, offset y, as a
    // coupling's line), the parameter "radius", the centre "pt1" (number 1) at (x, y).
    // An empty id gives "wheel" and the number.
    Wheel(const TrackedRef<MetaObject>& parent, const std::string& id, double x, double y, double radius);
    // No line or radius; reads the element. A failed read prints the construction message naming
    // "Wheel" and the id read so far.
    Wheel(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    // Deletes the line and the radius.
    ~Wheel() override;

    // The header and points, then the line and the radius.
    void print() const override;
    // "radius" and the empty name give the radius, "dir" and "offs" the line's parameters.
    TrackedRef<Param> findParam(const std::string& name) const override;
    // Deletes the line when no line connection names it.
    void pruneUnusedParts() override;
    void releaseParts() override;
    // The element, the points, the line and the radius; strict, the line and the radius are
    // required (1, no message), lenient a missing one is left out. Gives xmlWriteError.
    int writeXml(DOMElement* parent, bool lenient) override;
    TrackedRef<ElementLine> getLine() const override;
    // The radius.
    TrackedRef<Param> getMainParam() const override;

    // Element::readXml, then the "Line" child (required) and the "Param" children (at least one
    // required); the last whose id after its last "." is "radius" becomes the radius, and none
    // is no error.
    // Gives xmlReadError.
    int readXml(const DOMElement* element, bool lenient);

private:
    OwnerPtr<ElementLine> line;
    OwnerPtr<Param> radius;
};

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
