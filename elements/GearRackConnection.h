// elements/GearRackConnection.h
//
// GearRackConnection: a rack (a bar) driven by a gear (a Wheel). The rack's axis touches the
// wheel's rim at the contact point "<name>.RefPt", and the contact point's distance from the
// rack's first end changes by the radius times the wheel's turn, so the rack rolls along the wheel.
//
// Before editing: the element refers to the rack and the wheel without owning them; deleting
// either deletes the connection through the owner's cascade. Members exist only with a solver.
#pragma once

#include "elements/PrincipleElement.h"

#include <array>
#include <vector>

class SymbolLine;
class SymbolLineSeg;
class SymbolParam;
class SymbolPoint;
class Wheel;

class GearRackConnection : public PrincipleElement {
public:
    // Named name, or "GearRackConnection%d" when name is null or empty.
    GearRackConnection(SymbolLineSeg* rack, Wheel* gear, ElementOwner* owner,
                       PrincipleElement* parent, const char* name = nullptr);
    // The constraints go, then the owner deletes the six sub-elements.
    ~GearRackConnection() override;

    // PrincipleElement
    // "Connect <wheel> <bar>\n" once both are written (the command rebuilds the connection when
    // the bar's ends are off the wheel's centre); false, writing nothing, before.
    bool writeCommand(FILE* file) override;
    void draw() override {}
    void detachElement(PrincipleElement* e) override;
    void showHide(int mode) override;   // the six sub-elements; 0 toggles, 1 shows, 2 hides
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }
    double angle() const override { return 0.0; }

    SymbolLineSeg* rack() const { return rack_; }
    Wheel* gear() const { return gear_; }
    SymbolParam* normalAngle() const { return normalAngle_; }
    SymbolParam* accumulatedAngle() const { return accumulatedAngle_; }
    SymbolPoint* contactPoint() const { return contactPoint_; }
    SymbolParam* firstEndDistance() const { return firstEndDistance_; }
    SymbolParam* secondEndDistance() const { return secondEndDistance_; }
    SymbolParam* ratio() const { return ratio_; }
    // Fixed: the first end's distance from the contact point at normal angle 0.
    SymbolParam* startDistance() const { return startDistance_; }
    // The line through the wheel's centre at right angles to the rack's axis.
    SymbolLine* normalLine() const { return normalLine_; }

    static int nextNumber;   // the "GearRackConnection" counter, from 1

private:
    void build();
    void removeConstraints();
    std::array<PrincipleElement*, 8> subElements() const;   // null where deleted

    SymbolLineSeg* rack_ = nullptr;
    Wheel* gear_ = nullptr;
    SymbolParam* normalAngle_ = nullptr;
    SymbolParam* accumulatedAngle_ = nullptr;
    SymbolPoint* contactPoint_ = nullptr;
    SymbolParam* firstEndDistance_ = nullptr;
    SymbolParam* secondEndDistance_ = nullptr;
    SymbolParam* ratio_ = nullptr;
    SymbolParam* startDistance_ = nullptr;
    SymbolLine* normalLine_ = nullptr;
    // A constraint and the elements it names (the rack, the wheel, or a sub-element standing
    // for their parts): when one of them is deleted the solver drops the constraint.
    struct NamedConstraint {
        netDescr* handle = nullptr;
        std::array<const PrincipleElement*, 4> names{};
    };
    std::vector<NamedConstraint> constraints_;   // in the order made
};
