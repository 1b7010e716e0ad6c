// model/Element.h
//
// Element: a rigid member of a mechanism in a component space: a fixable object with a list of
// named points ("pt1", "pt2", ...) and, depending on its kind, a line and parameters. Bars,
// springs, force arrows and linear drivers (model/LineSegElement.h), wheels, cam discs and point
// representations derive from it; the component space owns them, grouped by kind.
//
// Before editing: the kind code is set by the first constructor that runs, from the concrete
// class (the protected constructors take it), so getTypeName names the concrete class also in
// the messages printed while a base part reads its element. Callers reach the line and the main
// parameter of any kind through getLine and getMainParam, never by casting to a subclass.
#pragma once

#include <string>
#include <unordered_map>

#include "model/FixableObject.h"

namespace VARNSDK {
namespace COMPONENTSPACES {

class ElementLine;
class ElementPoint;
class Param;

class Element : public FixableObject {
public:
    // Not fixed, no points, the next element number, kind Element; the id as given, also empty.
    Element(const TrackedRef<MetaObject>& parent, const std::string& id);
    // The same with an empty id; reads nothing. A null element sets xmlReadError; while
    // xmlReadError is set (now or before) it prints the construction message naming "Element".
    Element(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    // Leaves the component space's list, then deletes the points.
    ~Element() override;

    // The concrete class's name at level 0 ("Bar", "Wheel", ...); above that "LineSegElement"
    // at level 1 for the line-segment kinds, else "Element".
    std::string getTypeName(int level = 0) const override;
    // "<type> id: <number> (<full id>) " and the fixed ending, then every point.
    void print() const override;

    // The first point whose id equals the name; empty when there is none.
    virtual TrackedRef<ElementPoint> findPoint(const std::string& name) const;
    // A parameter by name (see the subclasses); the Element version gives an empty reference.
    virtual TrackedRef<Param> findParam(const std::string& name) const;
    // The line of a line-segment element; empty for every other kind.
    virtual TrackedRef<ElementLine> getAxis() const;
    // Deletes parts that no connection uses; the Element version does nothing.
    virtual void pruneUnusedParts();
    // Widens the box by every point with a position: x <= minX moves minX, x > maxX moves maxX,
    // the same for y. The caller seeds the four values.
    virtual void getBounds(double& minX, double& minY, double& maxX, double& maxY) const;
    // Takes the scalars of the element's parameters out of the component space's list (they stay
    // the parameters' values); called when the element leaves the space. Element: nothing.
    virtual void releaseParts();
    // Appends the element named by the type name with "id" and "fixed" and keeps it in
    // outElement for the subclasses' children; nothing while xmlWriteError is set. Gives xmlWriteError.
    virtual int writeXml(DOMElement* parent, bool lenient);
    // The element's line (line-segment elements, wheels, cam discs); empty for the other kinds.
    virtual TrackedRef<ElementLine> getLine() const;
    // The parameter that sizes the element: the length of a line-segment element, the radius of
    // a wheel; empty for the other kinds.
    virtual TrackedRef<Param> getMainParam() const;

    // Replaces the list by references to every point, in list order (copies of the entries).
    void getPoints(RefList<ElementPoint>& out) const;
    // Appends the point "pt<n>" with number n, one more than the last point's (1 for the first).
    TrackedRef<ElementPoint> addPoint(double x, double y);
    // findPoint of "pt1" and of "pt2".
    TrackedRef<ElementPoint> getPt1() const { return findPoint("pt1"); }
    TrackedRef<ElementPoint> getPt2() const { return findPoint("pt2"); }

    // Reads "id", "fixed" and every "Point" child (at least one) in file order; without a point
    // "pt1" prints "<type> <id> must have a Point named: <ElementName>.pt1" to the error stream
    // and fails. Every element reader starts here. Gives xmlReadError.
    int readXml(const DOMElement* element, bool lenient);

protected:
    // For the concrete classes: the same as the public constructors, with the concrete kind.
    Element(const TrackedRef<MetaObject>& parent, const std::string& id, int concreteKind);
    Element(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient, int concreteKind);

    // Appends a new point with that id and number (the constructors from values use it).
    TrackedRef<ElementPoint> appendPoint(const std::string& pointId, int pointNumber, double x, double y);
    // Prints "<type> <id> must have a Point named: <ElementName>.<name>" to the error stream
    // and sets xmlReadError when the element has no point of that name.
    void requirePoint(const std::string& name);
    // Writes every point into outElement while xmlWriteError stays 0.
    void writePoints(bool lenient) const;

    OwnerList<ElementPoint> points;
    DOMElement* outElement = nullptr;   // the element written last; not owned

private:
    // Lists a new point and indexes it under its id (the first point of an id keeps it).
    TrackedRef<ElementPoint>& listPoint(ElementPoint* point);

    // Connections name an element's points by id; an element may have any number of points.
    std::unordered_map<std::string, const TrackedRef<ElementPoint>*> pointsById;
};

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
