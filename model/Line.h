// model/Line.h
//
// COMPONENTSPACES::Line: a line of a coupling or an element, given by two owned parameters:
// the direction "dir" (radians) and the offset "offs", the signed distance of the line from the
// origin along its normal (sin dir, -cos dir). ElementLine and CouplingLine differ from it only
// in kind and type name; all three are written as "Line", under the file id "<owner>.<id>",
// with the direction parameter first.
//
// The order in which a constructor makes the two parameters is the order of their scalars in
// the component space: from values the offset comes first, otherwise the direction.
#pragma once

#include <string>

#include "model/FixableObject.h"

namespace VARNSDK {
namespace COMPONENTSPACES {

class Param;
class Point;

class Line : public FixableObject {
public:
    // The line from (x1, y1) towards (x2, y2); pairs closer than kCoincidentPairs give the
    // direction 0. An empty id gives "line" and the number (always 0: lines keep no counter).
    Line(const TrackedRef<MetaObject>& parent, const std::string& id, double x1, double y1, double x2, double y2);
    // The line with these parameter values.
    Line(const TrackedRef<MetaObject>& parent, const std::string& id, double offset, double direction);
    // Reads the "Line" element; a failed read prints the construction message naming "Line" to
    // standard output.
    Line(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    // Deletes the offset, then the direction parameter.
    ~Line() override;

    // "Line" at every level.
    std::string getTypeName(int level = 0) const override;
    // "  <type> (<full id>) " and the fixed ending, then the offset and the direction parameter.
    void print() const override;

    // New references copied from the owning links.
    TrackedRef<Param> getOffsetRef() const { return TrackedRef<Param>(offset); }
    TrackedRef<Param> getDirectionRef() const { return TrackedRef<Param>(direction); }
    // The direction parameter for "dir", the offset parameter for "offs", else an empty reference.
    TrackedRef<Param> findParam(const std::string& name) const;

    // Reads "id" (cut after the last "."), "fixed" and the "Param" children named
    // "<owner>.<id>.offs" and "<owner>.<id>.dir"; a missing one prints " has no offset" or
    // " has no direction" to the error stream and fails. Gives xmlReadError.
    int readXml(const DOMElement* element, bool lenient);
    // Appends a "Line" element with the file id and "fixed", then the direction and the offset
    // parameter; fails (1) without parent or either parameter, also when lenient. Gives xmlWriteError.
    int writeXml(DOMElement* parent, bool lenient) const;

    // Two coordinate pairs closer than this give no direction of their own (world units).
    // Far below any distance a drawing can hold apart; fixed, not a tuning knob.
    static constexpr double kCoincidentPairs = 1e-20;

protected:
    // The line through the points' positions, direction a.angleTo(b). The offset is in the
    // same normal form as everywhere else, so a vertical line keeps a finite offset.
    Line(const TrackedRef<MetaObject>& parent, const std::string& id, const Point& a, const Point& b);

private:
    OwnerPtr<Param> offset;
    OwnerPtr<Param> direction;
};

// The line of an element.
class ElementLine : public Line {
public:
    ElementLine(const TrackedRef<MetaObject>& parent, const std::string& id, double x1, double y1, double x2,
                double y2);
    ElementLine(const TrackedRef<MetaObject>& parent, const std::string& id, double offset, double direction);
    ElementLine(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    // The line through two points of the element (the lenient reader's axis).
    ElementLine(const TrackedRef<MetaObject>& parent, const std::string& id, const Point& a, const Point& b);

    // "ElementLine" at level 0, "Line" above.
    std::string getTypeName(int level = 0) const override;
};

// The line of a coupling.
class CouplingLine : public Line {
public:
    CouplingLine(const TrackedRef<MetaObject>& parent, const std::string& id, double x1, double y1, double x2,
                 double y2);
    CouplingLine(const TrackedRef<MetaObject>& parent, const std::string& id, double offset, double direction);
    CouplingLine(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);

    // "CouplingLine" at level 0, "Line" above.
    std::string getTypeName(int level = 0) const override;
};

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
