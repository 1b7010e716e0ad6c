// model/Position.h
//
// COMPONENTSPACES::Position: the coordinates of a point, listed (not owned) in the
// "Positions" of its component space and owned by the point that uses it, which names it in the
// file by "posRef". A position read from a file waits in the list, without owner, until a point
// claims it.
#pragma once

#include <string>

#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {
namespace COMPONENTSPACES {

class Point;

class Position : public MetaObject {
public:
    // Made by ComponentSpace::createPosition: parent the component space, a copy of the owner
    // reference, the next position number; an empty id gives "pos" and the number, drawing further
    // numbers while that id names a position the space already lists.
    Position(const TrackedRef<MetaObject>& parent, const std::string& id, const TrackedRef<Point>& owner,
             double x, double y);
    // (0, 0), no owner, the next number, then reads the "Position" element; a failed read prints
    // the construction message naming "Position".
    Position(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    // Leaves the component space's list.
    ~Position() override;

    // "Position" at every level.
    std::string getTypeName(int level = 0) const override;

    // The coordinates (world units).
    double getX() const { return x; }
    double getY() const { return y; }
    // A new reference copied from owner; empty when no point has claimed the position.
    TrackedRef<Point> getOwner() const { return TrackedRef<Point>(owner); }
    // Re-links owner as a copy of the given reference.
    void setOwner(const TrackedRef<Point>& newOwner) { owner.assign(newOwner); }

    // Reads "id", "x" and "y" (all required; what was not read is 0). Gives xmlReadError.
    int readXml(const DOMElement* element);
    // Appends a "Position" element with "id", "x" and "y" (the shortest exact form); nothing
    // while xmlWriteError is set. Gives xmlWriteError.
    int writeXml(DOMElement* parent) const;

private:
    friend class Point;   // Point::setPosition moves its position

    double x = 0;
    double y = 0;
    TrackedRef<Point> owner;
};

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
