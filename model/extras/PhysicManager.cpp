// model/extras/PhysicManager.cpp
#include "model/extras/PhysicManager.h"

#include "model/extras/Material.h"

#include <iostream>

namespace VARNSDK {
namespace PHYSICS {

namespace {

struct UnitText {
    const char* text;
    int code;
};

// The texts of each unit attribute with the codes they select; compared exactly (case matters).
// Fixed by the file format, not tuning knobs.
const UnitText kLengthTexts[] = {{"nm", kNanometre},  {"um", kMicrometre}, {"mm", kMillimetre}, {"cm", kCentimetre},
                                 {"dm", kDecimetre},  {"m", kMetre},       {"km", kKilometre}};
const UnitText kMassTexts[] = {{"mm", kBelowGram}, {"g", kGram}, {"kg", kKilogram}};
const UnitText kTimeTexts[] = {{"ns", kNanosecond}, {"us", kMicrosecond}, {"ms", kMillisecond},
                               {"s", kSecond},      {"min", kMinute},     {"h", kHour}};
const UnitText kAngleTexts[] = {{"deg", kDegree}, {"rad", kRadian}};

// Stores the code of the attribute's text; a missing attribute or a text not in the table
// leaves the unit as it was.
template <std::size_t N>
void readUnit(const DOMElement* units, const char* name, const UnitText (&table)[N], int& unit) {
    std::string text;
    if (XMLHandler::getStringAttribute(units, name, text)) return;
    for (const UnitText& entry : table)
        if (text == entry.text) unit = entry.code;
}

}  // namespace

PhysicManager::PhysicManager(const TrackedRef<MetaObject>& parent, DOMElement* root, bool lenient)
    : MetaObject(parent, "physics") {
    kind = PhysicManagerKind;
    if (readFromElement(root, [&] { return readXml(root, lenient); }))
        printCreationError(std::cerr, getTypeName(), id);
}

PhysicManager::~PhysicManager() { materials.deleteAll(); }

std::string PhysicManager::getTypeName(int) const { return "PhysicManager"; }

void PhysicManager::forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const {
    visitList(materials, visit);
}

int PhysicManager::readXml(DOMElement* root, bool) {
    DOMElement* section = nullptr;
    xmlReadError = XMLHandler::firstChildElement(root, "Physics", section);
    if (xmlReadError) return xmlReadError;
    XMLHandler::getStringAttribute(section, "xmlns", namespaceUri);   // a missing one is no error

    // Units and gravity are optional, attribute by attribute.
    DOMElement* units = nullptr;
    if (XMLHandler::firstChildElement(section, "Units", units) == 0) {
        readUnit(units, "length", kLengthTexts, lengthUnit);
        readUnit(units, "mass", kMassTexts, massUnit);
        readUnit(units, "time", kTimeTexts, timeUnit);
        readUnit(units, "angle", kAngleTexts, angleUnit);
    }
    DOMElement* gravity = nullptr;
    if (XMLHandler::firstChildElement(section, "Gravity", gravity) == 0) {
        XMLHandler::getDoubleAttribute(gravity, "xcomp", gravityX);
        XMLHandler::getDoubleAttribute(gravity, "ycomp", gravityY);
        XMLHandler::getDoubleAttribute(gravity, "zcomp", gravityZ);
    }

    DOMElement* list = nullptr;
    DOMElement* child = nullptr;
    xmlReadError = XMLHandler::firstChildElement(section, "Materials", list);
    if (xmlReadError == 0) xmlReadError = XMLHandler::firstChildElement(list, "Material", child);
    for (; xmlReadError == 0 && child; XMLHandler::nextSiblingElement("Material", child))
        materials.emplace_back(new Material(TrackedRef<MetaObject>(this), child));
    return xmlReadError;
}

}  // namespace PHYSICS
}  // namespace VARNSDK
