// model/Point.h
//
// Point: a named point of a coupling or an element. Its coordinates live in a
// COMPONENTSPACES::Position of the component space (the parent's parent), which the point owns
// and names in the file by "posRef". ElementPoint and CouplingPoint differ from it only in
// kind and type name; all three are written as "Point", under the file id "<owner>.<id>".
#pragma once

#include <string>

#include "model/FixableObject.h"

namespace VARNSDK {
namespace COMPONENTSPACES {

class ComponentSpace;
class Position;

class Point : public FixableObject {
public:
    // Not fixed; makes its position (x, y) in the component space; an empty id then gives "pt"
    // and the number.
    Point(const TrackedRef<MetaObject>& parent, const std::string& id, double x, double y);
    // Reads the "Point" element; a failed read prints the construction message naming "Point"
    // and "<owner id>.<id>" to the error stream.
    Point(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    // Deletes its position, which leaves the component space's list.
    ~Point() override;

    // "Point" at every level.
    std::string getTypeName(int level = 0) const override;
    // "  <type> id: <number> (<full id>) " and the fixed ending, then "    pos_id <number>".
    void print() const override;

    // Moves the position to (x, y); without one makes a new listed position owned by the point.
    void setPosition(double x, double y);
    // Takes the position out of the component space's list; it stays alive and stays the point's.
    void releasePosition();
    // A new reference copied from the owning link; empty without a position.
    TrackedRef<Position> getPositionRef() const { return TrackedRef<Position>(position); }

    // Radians from this point to the other (atan2 of the differences); 0 when either lacks a position.
    double angleTo(const Point& other) const;
    // The distance to the other point; -1 when either lacks a position.
    double distanceTo(const Point& other) const;

    // Reads "id" (cut after the last "."), "posRef" and "fixed". A position already claimed by
    // another point is copied into a new one. Gives xmlReadError.
    int readXml(const DOMElement* element, bool lenient);
    // Appends a "Point" element with the file id, "posRef" and "fixed"; fails (1) without parent
    // or position, also when lenient. Gives xmlWriteError.
    int writeXml(DOMElement* parent, bool lenient) const;

protected:
    // The parent's parent.
    TrackedRef<ComponentSpace> findComponentSpace() const;

private:
    OwnerPtr<Position> position;
};

// A point of an element; its number is its place among the element's points (1, 2, ...).
class ElementPoint : public Point {
public:
    ElementPoint(const TrackedRef<MetaObject>& parent, const std::string& id, int number, double x, double y);
    // Always read strictly.
    ElementPoint(const DOMElement* element, const TrackedRef<MetaObject>& parent, int number);

    // "ElementPoint" at level 0, "Point" above.
    std::string getTypeName(int level = 0) const override;
};

// The point of a coupling (number 1).
class CouplingPoint : public Point {
public:
    CouplingPoint(const TrackedRef<MetaObject>& parent, const std::string& id, int number, double x, double y);
    // Always read strictly.
    CouplingPoint(const DOMElement* element, const TrackedRef<MetaObject>& parent, int number);

    // "CouplingPoint" at level 0, "Point" above.
    std::string getTypeName(int level = 0) const override;
};

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
