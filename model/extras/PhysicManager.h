// model/extras/PhysicManager.h
//
// PHYSICS::PhysicManager: the "Physics" section of a model file: the units the model's
// quantities are meant in, the gravity vector and the materials. The section is read and
// never written (no writer exists), so a file read and saved again loses it; nothing else in
// the system reads these values. Its id is always "physics".
#pragma once

#include <string>

#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {
namespace PHYSICS {

class Material;

// The unit codes a "Units" element selects by its texts ("m" is metre, code 5, and so on).
enum LengthUnit : int { kNanometre, kMicrometre, kMillimetre, kCentimetre, kDecimetre, kMetre, kKilometre };
enum MassUnit : int { kBelowGram, kGram, kKilogram };
enum TimeUnit : int { kNanosecond, kMicrosecond, kMillisecond, kSecond, kMinute, kHour };
enum AngleUnit : int { kDegree, kRadian };

class PhysicManager : public MetaObject {
public:
    // Metre, kilogram, second, radian, no gravity, no materials; then reads the "Physics" child
    // of the document root. A failed read prints the construction message naming
    // "PhysicManager physics". Made only by Mechanism::createPhysicManagerFromXml.
    PhysicManager(const TrackedRef<MetaObject>& parent, DOMElement* root, bool lenient);
    // Deletes every material, then empties the list.
    ~PhysicManager() override;

    // "PhysicManager" at every level.
    std::string getTypeName(int level = 0) const override;
    // Visits the materials.
    void forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const override;

    // Reads the section under the root: "xmlns", the units and gravity that are given (none is
    // required; a text not in its unit's table keeps the unit), then every "Material" (at least
    // one, inside a required "Materials"). lenient has no effect. Gives xmlReadError.
    int readXml(DOMElement* root, bool lenient);

    // The stored values, for inspection only.
    int getLengthUnit() const { return lengthUnit; }
    int getMassUnit() const { return massUnit; }
    int getTimeUnit() const { return timeUnit; }
    int getAngleUnit() const { return angleUnit; }
    double getGravityX() const { return gravityX; }
    double getGravityY() const { return gravityY; }
    double getGravityZ() const { return gravityZ; }
    std::string getNamespaceUri() const { return namespaceUri; }
    const OwnerList<Material>& getMaterials() const { return materials; }

private:
    OwnerList<Material> materials;
    int lengthUnit = kMetre;
    int massUnit = kKilogram;
    int timeUnit = kSecond;
    int angleUnit = kRadian;
    double gravityX = 0;
    double gravityY = 0;
    double gravityZ = 0;
    std::string namespaceUri;
};

}  // namespace PHYSICS
}  // namespace VARNSDK
