// model/Param.h
//
// Param: a named scalar parameter of a line ("dir", "offs") or of an element ("length",
// "radius", ...). Its value lives in a COMPONENTSPACES::Scalar of its component space, which the
// parameter makes, owns and names in the file by "scalarRef".
//
// The component space is found upwards: the parent's parent for a parameter of an element, the
// parent's grandparent for one of a line. The file id chains the ids from there down
// ("bar1.length", "swj1.line.dir"); the reader keeps the part after the last ".".
#pragma once

#include <string>

#include "model/FixableObject.h"

namespace VARNSDK {
namespace COMPONENTSPACES {

class ComponentSpace;
class Scalar;

class Param : public FixableObject {
public:
    // Not fixed; an empty id gives "prm" and the number (always 0: parameters keep no counter).
    // Makes its scalar with the value in its component space; without a component space it has none.
    Param(const TrackedRef<MetaObject>& parent, const std::string& id, double value);
    // Reads the "Param" element strictly (lenient is not used); a failed read prints the
    // construction message with the file id to the error stream.
    Param(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    // Deletes its scalar, which leaves the component space's list; every reference to it reads null.
    ~Param() override;

    // "Param" at every level.
    std::string getTypeName(int level = 0) const override;
    // Two lines: indent, "Param (<full id>) " and the fixed ending; indent, "  scalar_id <number>".
    // The indent is two blanks under an element, four under a line.
    void print() const override;

    // Sets the scalar's value; without a scalar makes a new one in the component space (none
    // without a component space).
    void setValue(double value);
    // Takes the scalar out of the component space's list; it stays alive and stays this
    // parameter's value.
    void releaseScalar();
    // A new reference copied from the owning link; empty without a scalar.
    TrackedRef<Scalar> getScalarRef() const { return TrackedRef<Scalar>(scalar); }

    // Reads "id" (cut after the last "."), "scalarRef" and "fixed". A scalar already claimed by
    // another parameter is copied into a new one. Gives xmlReadError.
    int readXml(const DOMElement* element);
    // Appends a "Param" element with the file id, "scalarRef" and "fixed"; fails (1) without a
    // component space or scalar, also when lenient. Gives xmlWriteError.
    int writeXml(DOMElement* parent, bool lenient) const;

private:
    // The component space two or three levels up; empty when there is none.
    TrackedRef<ComponentSpace> findComponentSpace() const;
    // How many levels the component space lies above the parent: 1 (parent's parent),
    // 2 (parent's grandparent), or 0 when there is none.
    int componentSpaceDepth() const;
    // The ids from below the component space down to this parameter, joined by ".".
    std::string fileId() const;

    OwnerPtr<Scalar> scalar;
};

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
