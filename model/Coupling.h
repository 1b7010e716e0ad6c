// model/Coupling.h
//
// Coupling: a joint of the kinematic structure, where elements are joined. In the model file a
// coupling is one point "pt" (its location, tied to element points by point connections) and
// one line "line" (a direction, tied to element lines by line connections). SwivelJoint,
// SlidingJoint and RigidJoint differ only in kind, element name and default id; all three take
// their number from the one coupling counter, so their numbers run together (swj1, rgj2, ...).
//
// Before editing: the coupling owns its point and line; when it leaves its component space the
// point's position and the line's scalars leave the space's lists first (removeCoupling).
#pragma once

#include <string>

#include "model/FixableObject.h"

namespace VARNSDK {
namespace COMPONENTSPACES {

class CouplingLine;
class CouplingPoint;
class Param;

class Coupling : public FixableObject {
public:
    // The horizontal line "line" through (x, y) (direction 0, offset y), then the point "pt" (number 1) at (x, y), the next coupling number, kind
    // Coupling. The id as given; an empty id stays empty.
    Coupling(const TrackedRef<MetaObject>& parent, const std::string& id, double x, double y);
    // No parts, the next coupling number, then reads the element; a failed read prints the
    // construction message naming "Coupling" (for the three joints too).
    Coupling(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    // Leaves the component space's list (the parts give back their position and scalars), then
    // deletes the line and the point.
    ~Coupling() override;

    // "Coupling" at every level.
    std::string getTypeName(int level = 0) const override;
    // "<type> id: <number> (<full id>) " and the fixed ending, then the point and the line.
    void print() const override;

    // "line.dir" and "line.offs" (the line's id, ".", a parameter name) give the line's
    // parameters; every other name, and a name without ".", an empty reference.
    virtual TrackedRef<Param> findPart(const std::string& name) const;
    // Deletes the line when no line connection of the component space names it; the point stays.
    virtual void pruneUnusedParts();
    // Sets the box to the point's position (overwrites the four values, unlike Element's).
    // Without a point or position the values stay.
    virtual void getBounds(double& minX, double& minY, double& maxX, double& maxY) const;
    // Appends the element named by the type name with "id" and "fixed", then the point and the
    // line. Strict: a coupling without point or line fails (1, no message). Lenient: a missing
    // part is skipped. Gives xmlWriteError.
    virtual int writeXml(DOMElement* parent, bool lenient) const;

    // New references copied from the owning links; empty when the part is missing.
    TrackedRef<CouplingPoint> getPointRef() const { return TrackedRef<CouplingPoint>(point); }
    TrackedRef<CouplingLine> getLineRef() const { return TrackedRef<CouplingLine>(line); }

    // Reads "id" (whole), "fixed", the first "Point" child (its id must end in "pt") and the
    // first "Line" child; lenient: a missing line becomes the horizontal line through the
    // origin. Gives xmlReadError.
    int readXml(const DOMElement* element, bool lenient);

private:
    OwnerPtr<CouplingLine> line;
    OwnerPtr<CouplingPoint> point;
};

// A revolute joint; default id "swj" and the number.
class SwivelJoint : public Coupling {
public:
    SwivelJoint(const TrackedRef<MetaObject>& parent, const std::string& id, double x, double y);
    SwivelJoint(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    std::string getTypeName(int level = 0) const override;   // "SwivelJoint"
};

// A prismatic joint; default id "slj" and the number.
class SlidingJoint : public Coupling {
public:
    SlidingJoint(const TrackedRef<MetaObject>& parent, const std::string& id, double x, double y);
    SlidingJoint(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    std::string getTypeName(int level = 0) const override;   // "SlidingJoint"
};

// A rigid joint; default id "rgj" and the number.
class RigidJoint : public Coupling {
public:
    RigidJoint(const TrackedRef<MetaObject>& parent, const std::string& id, double x, double y);
    RigidJoint(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    std::string getTypeName(int level = 0) const override;   // "RigidJoint"
};

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
