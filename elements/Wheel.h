// elements/Wheel.h
//
// Wheel: a disc turning about its centre. Its rim "<name>.crcl" is a circle, its hidden
// reference line "<name>.refl" runs through the centre, and its angle against the horizontal
// line is the parameter "<name>.refDir" (radians), which a drive or a wheel contact turns.
#pragma once

#include "elements/PrincipleElement.h"

#include <string>
#include <vector>

class SymbolCircle;
class SymbolLine;
class SymbolParam;

class Wheel : public PrincipleElement {
public:
    // startAngle in radians, the unit of the reference line, its direction and the "Wheel" line.
    Wheel(double x, double y, double radius, double startAngle, ElementOwner* owner,
          PrincipleElement* parent);   // "Wheel%d"
    Wheel(double x, double y, double radius, double startAngle, const char* name,
          ElementOwner* owner, PrincipleElement* parent);
    // The owner deletes the reference line, the direction and the rim.
    ~Wheel() override;

    // PrincipleElement
    bool writeCommand(FILE* file) override;   // "Wheel %s %lf %lf %lf %lf\n": centre, radius, radians
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    void showHide(int mode) override;         // reference line, rim and its centre
    int setFixed(int value) override;         // also the centre and the reference line
    // The centre and the reference line follow the wheel's state; the rim keeps its own.
    int subElementFixedOnLoad(const PrincipleElement* sub) const override;
    bool hitTest(double x, double y) override;   // anywhere on the disc
    double x() const override;                // the centre
    double y() const override;
    double angle() const override;            // the reference line's angle
    void boundingBox(double& xmin, double& ymin, double& xmax, double& ymax) const override;
    // "MeshWith <wheel>": the newest contact from this wheel to that one becomes meshing
    // (mode -1); the line a meshing contact writes after its "Connect" line. "Color" as usual.
    // Also "LineWidth" <pixels>.
    bool readAttributes(AttributeList& list) override;
    // "Color" as usual, and "LineWidth" when it is not the initial 1 pixel.
    bool writeAttributes(FILE* file) override;

    // Added operations.
    virtual bool hitRim(double x, double y);
    virtual void projectOnRim(double& x, double& y) const;   // a point outside onto the rim
    virtual double radius() const;
    virtual bool connectWheel(Wheel* other);  // a belt contact (mode 1)

    // Elements attached to the wheel (polar points), not owned, each once.
    void addPolarDependent(PrincipleElement* element);
    void polarDependents(std::vector<PrincipleElement*>& out) const;

    SymbolLine* referenceLine() const { return referenceLine_; }
    SymbolCircle* rim() const { return rim_; }
    SymbolParam* referenceDirection() const { return referenceDirection_; }
    int lineWidthInPixels() const { return lineWidthPixels_; }
    void setLineWidthInPixels(int pixels) { lineWidthPixels_ = pixels; }

    static int nextNumber;   // the "Wheel" counter, from 1

private:
    void init(double x, double y, double radius, double startAngle);
    bool meshWith(const std::string& otherName);   // false when no such contact exists

    SymbolLine* referenceLine_ = nullptr;
    SymbolCircle* rim_ = nullptr;
    SymbolParam* referenceDirection_ = nullptr;
    netDescr* centreOnLine_ = nullptr;
    netDescr* directionCns_ = nullptr;
    int lineWidthPixels_ = 1;
    std::vector<PrincipleElement*> attached_;
};
