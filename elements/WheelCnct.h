// elements/WheelCnct.h
//
// WheelCnct: couples the turning of two wheels, as meshing gears (mode -1) or as a belt drive
// (mode 1). Each wheel's angle from the line of centres is tied to one common arc length:
//   arc = accu1 · r1 = ±accu2 · r2,
// minus only for meshing gears that lie outside each other; a wheel running inside another,
// and a belt, turn the same way.
//
// Before editing: the "Connect" command rebuilds a contact as a belt, so a meshing contact
// writes a second line, "SetAttributes <first wheel> MeshWith <second wheel>", which the first
// wheel reads back (Wheel::readAttributes) and which makes the contact just made meshing
// through setMode. Wheel names survive a reload; the contact's own counter name does not.
#pragma once

#include "elements/PrincipleElement.h"

class SymbolLine;
class SymbolParam;
class Wheel;

class WheelCnct : public PrincipleElement {
public:
    // Named name, or "WheelCnct%d" when name is null or empty. Without a solver no constraint is
    // made; null wheels make an invalid contact without sub-elements.
    WheelCnct(Wheel* first, Wheel* second, int mode, ElementOwner* owner,
              PrincipleElement* parent, const char* name = nullptr);
    // Removes its constraints; the owner deletes the line of centres and the five parameters.
    ~WheelCnct() override;

    // PrincipleElement
    // False while a wheel is unwritten; then "Connect %s %s\n", and for mode -1 the
    // "SetAttributes %s MeshWith %s\n" line that restores the mode.
    bool writeCommand(FILE* file) override;
    void draw() override;                     // a belt (mode 1) or a mesh stroke, turning marks
    void detachElement(PrincipleElement* e) override;
    void showHide(int mode) override;         // line of centres and the five parameters
    bool hitTest(double x, double y) override;   // near the contact point
    double x() const override;                // the contact point (r2·c1 + r1·c2) / (r1 + r2)
    double y() const override;
    double angle() const override;            // atan2(x2 - x1, y1 - y2): along the common tangent

    // Added operations.
    virtual Wheel* firstElement() const { return first_; }
    virtual Wheel* secondElement() const { return second_; }

    int mode() const { return mode_; }
    // Stores the mode and rebuilds the relation of the second wheel by the sense rule.
    void setMode(int mode);
    // The wheels lie outside each other: the distance of the centres exceeds the larger radius.
    bool wheelsApart() const;

    SymbolLine* lineOfCentres() const { return lineOfCentres_; }
    SymbolParam* normalAngle(int wheel) const { return wheel == 0 ? normal1_ : normal2_; }
    SymbolParam* accumulatedAngle(int wheel) const { return wheel == 0 ? accu1_ : accu2_; }
    SymbolParam* arcLength() const { return arcLength_; }
    netDescr* secondRelation() const { return arc2Eq_; }
    netDescr* tangency() const { return tangency_; }   // made switched off

    static int nextNumber;   // the "WheelCnct" counter, from 1

private:
    void contactPoint(double& x, double& y) const;
    void init();
    void makeSecondRelation();
    void drawTurningMark(DrawAssistant* da, const Wheel* wheel, double frameDeg, double s);

    Wheel* first_ = nullptr;
    Wheel* second_ = nullptr;
    int mode_ = 1;
    SymbolLine* lineOfCentres_ = nullptr;
    SymbolParam* normal1_ = nullptr;
    SymbolParam* normal2_ = nullptr;
    SymbolParam* accu1_ = nullptr;
    SymbolParam* accu2_ = nullptr;
    SymbolParam* arcLength_ = nullptr;
    netDescr* centre1OnLine_ = nullptr;
    netDescr* centre2OnLine_ = nullptr;
    netDescr* angle1Cns_ = nullptr;
    netDescr* angle2Cns_ = nullptr;
    netDescr* accu1Eq_ = nullptr;
    netDescr* accu2Eq_ = nullptr;
    netDescr* arc1Eq_ = nullptr;
    netDescr* arc2Eq_ = nullptr;
    netDescr* tangency_ = nullptr;
};
