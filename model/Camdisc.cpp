// model/Camdisc.cpp
#include "model/Camdisc.h"

#include "model/Connection.h"
#include "model/Line.h"
#include "model/Param.h"
#include "model/Point.h"
#include "model/Scalar.h"

#include <cstring>
#include <iostream>
#include <utility>
#include <vector>

namespace VARNSDK {
namespace COMPONENTSPACES {

namespace {

// The first parameter of the list whose id equals the given one; empty when there is none.
TrackedRef<Param> findById(const OwnerList<Param>& list, const std::string& id) {
    for (const TrackedRef<Param>& param : list)
        if (param && param->getId() == id) return TrackedRef<Param>(param);
    return TrackedRef<Param>();
}

// The value of the parameter's scalar; 0 without one.
double valueOf(const TrackedRef<Param>& param) {
    TrackedRef<Scalar> scalar = param ? param->getScalarRef() : TrackedRef<Scalar>();
    return scalar ? scalar->getValue() : 0;
}

void releaseScalarOf(const TrackedRef<Param>& param) {
    if (param) param->releaseScalar();
}

}  // namespace

Camdisc::Camdisc(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : Element(parent, element, lenient, CamdiscKind) {
    if (readFromElement(element, [&] { return readXml(element, lenient); }))
        printCreationError(std::cerr, "Camdisc", id);
}

Camdisc::~Camdisc() {
    line.reset();
    radii.deleteAll();
    angles.deleteAll();
}

void Camdisc::print() const {
    Element::print();
    for (const TrackedRef<Param>& radius : radii) {
        if (!radius) continue;
        radius->print();
        // Radius k prints with angle k: the id's text after "radius" names both.
        const std::string radiusId = radius->getId();
        const std::string suffix = radiusId.size() > 6 ? radiusId.substr(6) : "";
        if (TrackedRef<Param> angle = findAngleById("angle" + suffix)) angle->print();
    }
    if (line) line->print();
}

TrackedRef<Param> Camdisc::findParam(const std::string& name) const {
    if (name == "dir" || name == "offs") return line ? line->findParam(name) : TrackedRef<Param>();
    return findRadius(name);
}

void Camdisc::pruneUnusedParts() {
    if (!findPartnerLine(line)) line.reset();
}

void Camdisc::releaseParts() {
    if (line) {
        releaseScalarOf(line->getOffsetRef());
        releaseScalarOf(line->getDirectionRef());
    }
    for (const TrackedRef<Param>& radius : radii) releaseScalarOf(radius);
    for (const TrackedRef<Param>& angle : angles) releaseScalarOf(angle);
}

int Camdisc::writeXml(DOMElement* parentElement, bool lenient) {
    Element::writeXml(parentElement, false);
    // The reader does not need the profile kind: failing to name it is no write error.
    if (xmlWriteError == 0) XMLHandler::setStringAttribute(outElement, "xsi:type", "CamdiscPolar");
    if (!lenient && !line) xmlWriteError = 1;
    writePoints(lenient);
    if (xmlWriteError == 0 && line) line->writeXml(outElement, lenient);
    for (const OwnerList<Param>* list : {&radii, &angles})
        for (const TrackedRef<Param>& param : *list)
            if (xmlWriteError == 0 && param) param->writeXml(outElement, lenient);
    return xmlWriteError;
}

TrackedRef<ElementLine> Camdisc::getLine() const { return TrackedRef<ElementLine>(line); }

TrackedRef<Param> Camdisc::findRadius(const std::string& radiusId) const { return findById(radii, radiusId); }

TrackedRef<Param> Camdisc::findAngleById(const std::string& angleId) const { return findById(angles, angleId); }

TrackedRef<Param> Camdisc::findAngle(int k) const { return findAngleById("angle" + std::to_string(k)); }

int Camdisc::readXml(const DOMElement* element, bool lenient) {
    xmlReadError = Element::readXml(element, lenient);

    DOMElement* lineElement = nullptr;
    if (xmlReadError == 0) xmlReadError = XMLHandler::firstChildElement(element, "Line", lineElement);
    if (xmlReadError == 0) line.set(new ElementLine(lineElement, TrackedRef<MetaObject>(this), lenient));

    // Two passes, so that every radius precedes every angle whatever the order in the file.
    const std::pair<const char*, OwnerList<Param>*> passes[] = {{"radius", &radii}, {"angle", &angles}};
    for (const auto& [prefix, list] : passes) {
        DOMElement* child = nullptr;
        if (xmlReadError == 0) XMLHandler::firstChildElement(element, "Param", child);
        for (; xmlReadError == 0 && child; XMLHandler::nextSiblingElement("Param", child)) {
            std::string childId;
            XMLHandler::getStringAttribute(child, "id", childId);
            const std::string name = childId.substr(childId.rfind('.') + 1);
            if (name.compare(0, std::strlen(prefix), prefix) == 0)
                list->emplace_back(new Param(child, TrackedRef<MetaObject>(this), lenient));
        }
    }
    completeProfile();
    return xmlReadError;
}

void Camdisc::completeProfile() {
    const int radiusCount = static_cast<int>(radii.size());
    OwnerList<Param> profile;
    std::vector<int> waiting;
    // Appends the m waiting angles, spread evenly between the two values: the j-th gets
    // from + j (to - from) / (m + 1).
    auto fillWaiting = [&](double from, double to) {
        const double gaps = static_cast<double>(waiting.size()) + 1;
        for (std::size_t j = 1; j <= waiting.size(); ++j)
            profile.emplace_back(new Param(TrackedRef<MetaObject>(this), "angle" + std::to_string(waiting[j - 1]),
                                           from + static_cast<double>(j) * (to - from) / gaps));
        waiting.clear();
    };
    // Moves the first read angle of that number to the end of the profile; false when there is none.
    auto takeAngle = [&](int k) {
        const std::string wanted = "angle" + std::to_string(k);
        for (auto entry = angles.begin(); entry != angles.end(); ++entry) {
            if (!*entry || (*entry)->getId() != wanted) continue;
            profile.splice(profile.end(), angles, entry);
            return true;
        }
        return false;
    };

    if (!takeAngle(1)) profile.emplace_back(new Param(TrackedRef<MetaObject>(this), "angle1", 0.0));
    for (int k = 2; k <= radiusCount; ++k) {
        if (!findAngle(k)) {
            waiting.push_back(k);
            continue;
        }
        fillWaiting(valueOf(profile.back()), valueOf(findAngle(k)));
        takeAngle(k);
    }
    if (!waiting.empty()) fillWaiting(valueOf(profile.back()), valueOf(profile.front()) + kFullTurnRad);

    angles.deleteAll();   // angles of other numbers or names
    angles.splice(angles.end(), profile);
}

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
