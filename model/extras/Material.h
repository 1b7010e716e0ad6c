// model/extras/Material.h
//
// PHYSICS::Material: a material of the "Physics" section, its density and the names of the
// parts made of it. Owned by the PhysicManager, which alone deletes it.
#pragma once

#include <set>
#include <string>

#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {
namespace PHYSICS {

class Material : public MetaObject {
public:
    // Density 0, no parts, the next material number (process-wide, never reset); then reads
    // the "Material" element. A failed read prints the construction message naming "Material".
    Material(const TrackedRef<MetaObject>& parent, const DOMElement* element);
    // Empties partRefs; the manager's list is left alone (only the manager deletes a material).
    ~Material() override;

    // "Material" at every level.
    std::string getTypeName(int level = 0) const override;

    // Reads "id", "density" and "partRefs" (all required; the first missing one ends the
    // reading, except that a missing "partRefs" still leaves an empty set). The part names are
    // split at every single blank: two blanks in a row give an empty name. Gives xmlReadError.
    int readXml(const DOMElement* element);

    double getDensity() const { return density; }
    // Each part name once, in ascending byte order.
    const std::set<std::string>& getPartRefs() const { return partRefs; }

private:
    double density = 0;
    std::set<std::string> partRefs;
};

}  // namespace PHYSICS
}  // namespace VARNSDK
