// model/Camdisc.h
//
// Camdisc: a cam disc with a polar profile: radius k (the parameter "radius<k>") lies at the
// polar angle k ("angle<k>"), relative to the disc's line "line". In the file a cam disc is
// its points, its "Line", its radius "Param"s, then its angle "Param"s, and it names its
// profile kind with xsi:type="CamdiscPolar" (which the reader does not look at).
//
// Before editing: after reading, the angle list holds exactly angle1 to angle<n> for n radii,
// in ascending number; missing angles are made by linear interpolation (see completeProfile).
#pragma once

#include <string>

#include "model/Element.h"

namespace VARNSDK {
namespace COMPONENTSPACES {

class Camdisc : public Element {
public:
    // No line, radii or angles; reads the element. A failed read prints the construction message
    // naming "Camdisc" and the id read so far. Cam discs are made from file elements only.
    Camdisc(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    // Deletes the line, every radius and every angle.
    ~Camdisc() override;

    // The header and points, each radius with its angle, then the line.
    void print() const override;
    // "dir" and "offs" give the line's parameters; any other name is looked up among the radii.
    // Angles are not found here.
    TrackedRef<Param> findParam(const std::string& name) const override;
    // Deletes the line when no line connection names it.
    void pruneUnusedParts() override;
    void releaseParts() override;
    // The element with xsi:type="CamdiscPolar", the points, the line, the radii and the angles;
    // strict, the line is required (1, no message). Gives xmlWriteError.
    int writeXml(DOMElement* parent, bool lenient) override;
    TrackedRef<ElementLine> getLine() const override;

    // The first radius (resp. angle) whose id equals the given one; empty when there is none.
    TrackedRef<Param> findRadius(const std::string& radiusId) const;
    TrackedRef<Param> findAngleById(const std::string& angleId) const;
    // findAngleById of "angle<k>".
    TrackedRef<Param> findAngle(int k) const;

    // Element::readXml, then the "Line" child (required), then the "Param" children: every one
    // whose id after its last "." begins with "radius" joins the radii, then every one beginning
    // with "angle" the angles (none is no error). The profile is completed in every case.
    // Gives xmlReadError.
    int readXml(const DOMElement* element, bool lenient);

    // A full turn as the profile completion adds it to the first angle: written to nine
    // decimals, not the exact 2π, so that files complete their profiles the same everywhere.
    static constexpr double kFullTurnRad = 6.283185308;

private:
    // Rebuilds the angle list as angle1 .. angle<n> for n radii: angle1 is 0 when missing; a run
    // of missing angles between two present ones is spread evenly between their values, a run at
    // the end between the last present angle and angle1 plus kFullTurnRad. Angles of other
    // numbers or names leave the list.
    void completeProfile();

    OwnerPtr<ElementLine> line;
    OwnerList<Param> radii;
    OwnerList<Param> angles;
};

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
