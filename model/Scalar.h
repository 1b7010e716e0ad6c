// model/Scalar.h
//
// COMPONENTSPACES::Scalar: a value of a component space, listed (not owned) in its "Scalars"
// and owned by the parameter that uses it, which names it in the file by "scalarRef". A scalar
// read from a file waits in the list, without owner, until a parameter claims it.
#pragma once

#include <string>

#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {
namespace COMPONENTSPACES {

class Param;

class Scalar : public MetaObject {
public:
    // Made by ComponentSpace::createScalar: parent the component space, a copy of the owner
    // reference, the next scalar number; an empty id gives "scalar" and the number, drawing further
    // numbers while that id names a scalar the space already lists.
    Scalar(const TrackedRef<MetaObject>& parent, const std::string& id, const TrackedRef<Param>& owner,
           double value);
    // Value 0, no owner, the next number, then reads the "Scalar" element; a failed read prints
    // the construction message naming "Scalar".
    Scalar(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    // Leaves the component space's list.
    ~Scalar() override;

    // "Scalar" at every level.
    std::string getTypeName(int level = 0) const override;

    double getValue() const { return value; }
    void setValue(double newValue) { value = newValue; }
    // A new reference copied from owner; empty when no parameter has claimed the scalar.
    TrackedRef<Param> getOwner() const { return TrackedRef<Param>(owner); }
    // Re-links owner as a copy of the given reference.
    void setOwner(const TrackedRef<Param>& newOwner) { owner.assign(newOwner); }

    // Reads "id" and then "value" (both required; a failure leaves the value 0). Gives xmlReadError.
    int readXml(const DOMElement* element);
    // Appends a "Scalar" element with "id" and "value" (the shortest exact form); nothing while
    // xmlWriteError is set. Gives xmlWriteError.
    int writeXml(DOMElement* parent) const;

private:
    double value = 0;
    TrackedRef<Param> owner;
};

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
