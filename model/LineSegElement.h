// model/LineSegElement.h
//
// LineSegElement: an element with two end points "pt1" and "pt2", the line through them and a
// "length" parameter. Bar, Spring and ForceArrow add nothing but their kind; LinearDriver adds
// the stroke limits "lmin" and "lmax". In the file a line-segment element is its points, its
// "Line", then its "Param" children: the length (found by the exact id "<element>.length"),
// and for a driver the limits (found by the part of their id after the last ".").
#pragma once

#include <string>

#include "model/Element.h"

namespace VARNSDK {
namespace COMPONENTSPACES {

class LineSegElement : public Element {
public:
    // In this order: the line "line" from (x1, y1) towards (x2, y2), the parameter "length" (the
    // distance of the two pairs), the points "pt1" and "pt2" (numbers 1 and 2).
    LineSegElement(const TrackedRef<MetaObject>& parent, const std::string& id, double x1, double y1, double x2,
                   double y2);
    // No line or length; reads the element. A failed read prints the construction message naming
    // "LineSegElement" (for bars, springs and force arrows too) and the id read so far.
    LineSegElement(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    // Deletes the line and the length.
    ~LineSegElement() override;

    // The length, then the line's parameters by "<line id>.dir" and "<line id>.offs"; a name
    // without "." that is "length" or empty gives the length.
    TrackedRef<Param> findParam(const std::string& name) const override;
    TrackedRef<ElementLine> getAxis() const override { return getLine(); }
    // Deletes the line when no line connection names it, and the length in every case.
    void pruneUnusedParts() override;
    void releaseParts() override;
    // The element, the points, the line and the length. Both end points are required; strict,
    // the line and the length too. Gives xmlWriteError.
    int writeXml(DOMElement* parent, bool lenient) override;
    // "  <Param>" of the length and then the line, after the points.
    void print() const override;
    TrackedRef<ElementLine> getLine() const override;
    TrackedRef<Param> getMainParam() const override { return getLength(); }

    // A new reference copied from the owning link; empty when there is no length.
    TrackedRef<Param> getLength() const;

    // Element::readXml, then "pt2" (message " must have a Point named: <ElementName>.pt2"), the
    // length among the "Param" children (at least one required; a missing length is no error
    // when others exist) and the "Line" child (strict: required). Lenient: a new length from the
    // end points, and a missing line becomes the axis through them. Gives xmlReadError.
    int readXml(const DOMElement* element, bool lenient);

protected:
    LineSegElement(const TrackedRef<MetaObject>& parent, const std::string& id, double x1, double y1, double x2,
                   double y2, int concreteKind);
    LineSegElement(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient, int concreteKind);

    // The length parameter's value; 0 without one.
    double lengthValue() const;

private:
    OwnerPtr<ElementLine> line;
    OwnerPtr<Param> length;
};

// A rigid bar; default id "bar" and the number.
class Bar : public LineSegElement {
public:
    Bar(const TrackedRef<MetaObject>& parent, const std::string& id, double x1, double y1, double x2, double y2);
    Bar(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
};

// A spring between its end points; made from file elements only.
class Spring : public LineSegElement {
public:
    Spring(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
};

// A force acting along the segment; made from file elements only.
class ForceArrow : public LineSegElement {
public:
    ForceArrow(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
};

// A drive whose length runs between lmin and lmax; made from file elements only.
class LinearDriver : public LineSegElement {
public:
    // Reads the line-segment part, then the limits; a missing limit prints "<type> <id> must have
    // lmin and lmax Params." and fails (lenient: 0.5 and 1.5 times the length). A failure prints
    // the construction message naming "LinearDriver", after the line-segment part's own.
    LinearDriver(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    // Deletes lmin and lmax.
    ~LinearDriver() override;

    // "lmax" and the empty name give lmax, "lmin" gives lmin, the rest as LineSegElement.
    TrackedRef<Param> findParam(const std::string& name) const override;
    void releaseParts() override;
    // The line-segment element, then lmin and lmax, which are required also when lenient.
    int writeXml(DOMElement* parent, bool lenient) override;
    // The header and points, then length, line, lmax and lmin.
    void print() const override;

    TrackedRef<Param> getLmin() const;
    TrackedRef<Param> getLmax() const;

private:
    // The limits among the "Param" children; see the constructor. Gives xmlReadError.
    int readLimits(const DOMElement* element, bool lenient);

    OwnerPtr<Param> lmin;
    OwnerPtr<Param> lmax;
};

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
