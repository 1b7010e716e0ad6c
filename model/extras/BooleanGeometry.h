// model/extras/BooleanGeometry.h
//
// The Boolean geometries of a Shape: Union, Intersection and Difference of two other
// geometries of the same Shape. They record which operation applies to which operands, read,
// write and print that record; they compute no combined geometry. Their base Boolean holds the
// two operand references, which read null once their geometry is deleted.
//
// The one thing to know before editing: operands from the file are resolved only after every
// geometry of the Shape exists (resolveOperands), and an operand that would make a Boolean its
// own operand, directly or through other Booleans, is refused, so the operands never form a
// cycle and every walk along them ends.
#pragma once

#include <ostream>
#include <string>

#include "model/extras/Geometry.h"

namespace VARNSDK {
namespace SHAPES {

class Boolean : public Geometry {
public:
    // Each operand a new reference to the given one (empty when it is empty).
    Boolean(const TrackedRef<MetaObject>& parent, const std::string& id, const TrackedRef<Geometry>& geometry1,
            const TrackedRef<Geometry>& geometry2, bool createdByScript);
    // The Geometry part only (the id); the operands stay empty until resolveOperands.
    Boolean(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    // The operands refer to the source's operands, that is into the source's Shape; the Shape
    // copy points them into the copy with setOperands.
    Boolean(const TrackedRef<MetaObject>& parent, const Boolean& source);
    // Releases both operand references.
    ~Boolean() override;

    Geometry* copyTo(const TrackedRef<MetaObject>& parent) const override;
    // Head, then "georef1=<id> " and "georef2=<id>" for the operands that are set, and a line end.
    void print(std::ostream& out) const override;
    // The id, then "geometry1" and "geometry2" as the operands' own ids. An empty operand fails
    // the write (xmlWriteError 1, no message) after what was set so far. Gives xmlWriteError.
    int writeXml(DOMElement* parentElement, bool lenient) override;

    // New references to the operands (empty when unset or deleted).
    TrackedRef<Geometry> getGeometry1() const { return TrackedRef<Geometry>(geometry1); }
    TrackedRef<Geometry> getGeometry2() const { return TrackedRef<Geometry>(geometry2); }
    // Replaces both operands. An operand that is this Boolean or uses it refuses the change:
    // 1 and nothing changed; else 0.
    int setOperands(const TrackedRef<Geometry>& newGeometry1, const TrackedRef<Geometry>& newGeometry2);
    // True when geometry is this Boolean or is reached from it through operands, at any depth.
    bool uses(const Geometry* geometry) const;

    // Finds this Boolean's own element among the Union, Intersection and Difference children of
    // the Shape element (by the whole "id": the Shape's id, "." and the own id), then looks up
    // "geometry1" and "geometry2" (the part after their last ".") among the Shape's geometries.
    // An operand that is missing, names no geometry or would make this Boolean its own operand
    // is reported and left empty; both are always attempted. No element found: nothing changes.
    // Gives xmlReadError (1 also when a Union, Intersection or Difference child lacks "id").
    int resolveOperands(const DOMElement* shapeElement);

protected:
    TrackedRef<Geometry> geometry1;
    TrackedRef<Geometry> geometry2;

private:
    // Looks up one operand attribute for resolveOperands; 0 with operand set, else 1.
    int resolveOperand(const DOMElement* element, const char* attribute, TrackedRef<Geometry>& operand);
};

class Union : public Boolean {
public:
    Union(const TrackedRef<MetaObject>& parent, const std::string& id, const TrackedRef<Geometry>& geometry1,
          const TrackedRef<Geometry>& geometry2, bool createdByScript);
    Union(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    Union(const TrackedRef<MetaObject>& parent, const Union& source);
    ~Union() override = default;
    std::string getTypeName(int level = 0) const override;   // "Union"
    Geometry* copyTo(const TrackedRef<MetaObject>& parent) const override;
};

class Intersection : public Boolean {
public:
    Intersection(const TrackedRef<MetaObject>& parent, const std::string& id, const TrackedRef<Geometry>& geometry1,
          const TrackedRef<Geometry>& geometry2, bool createdByScript);
    Intersection(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    Intersection(const TrackedRef<MetaObject>& parent, const Intersection& source);
    ~Intersection() override = default;
    std::string getTypeName(int level = 0) const override;   // "Intersection"
    Geometry* copyTo(const TrackedRef<MetaObject>& parent) const override;
};

class Difference : public Boolean {
public:
    Difference(const TrackedRef<MetaObject>& parent, const std::string& id, const TrackedRef<Geometry>& geometry1,
          const TrackedRef<Geometry>& geometry2, bool createdByScript);
    Difference(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    Difference(const TrackedRef<MetaObject>& parent, const Difference& source);
    ~Difference() override = default;
    std::string getTypeName(int level = 0) const override;   // "Difference"
    Geometry* copyTo(const TrackedRef<MetaObject>& parent) const override;
};

}  // namespace SHAPES
}  // namespace VARNSDK
