// elements/SymbolLine.h
//
// SymbolLine: the infinite straight line of a solution principle (a bar's axis, a point's fixed
// direction, a construction line), in normal form: points p with p.x sin(a) - p.y cos(a) = d.
// It owns a direction parameter "<name>.dir" (period pi) that the solver ties to the drawing's
// horizontal line, so the line's angle can be driven and fixed like any parameter.
#pragma once

#include "elements/PrincipleElement.h"
#include "network/transfer/CSTO2_line.h"

class SymbolParam;

class SymbolLine : public PrincipleElement, public CSTO2_line {
public:
    SymbolLine(double distance, double angle, ElementOwner* owner, PrincipleElement* parent);
    SymbolLine(double distance, double angle, const char* name, ElementOwner* owner,
               PrincipleElement* parent);
    SymbolLine(double distance, double angle, const char* prefix, int number,
               ElementOwner* owner, PrincipleElement* parent);
    // The solver drops its descriptions; the owner deletes the direction parameter.
    ~SymbolLine() override;

    // PrincipleElement
    bool writeCommand(FILE* file) override;   // "Line2 %s %lf %lf %lf\n": name, foot x, y, degrees
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    CSTransfObj* transferObject() override { return static_cast<CSTO2_line*>(this); }
    bool hitTest(double x, double y) override;
    double x() const override;                // the foot of the perpendicular from the origin
    double y() const override;
    double angle() const override { return angle_; }
    double size() const override { return 0.0; }

    // Added operations.
    virtual void projectPoint(double& x, double& y) const;
    virtual bool isLeftOf(double x, double y) const;
    virtual double signedDistance(double x, double y) const;   // positive on the left
    virtual double angleToLine(const CSTO2_line* other) const; // into (-pi, pi]
    // Cramer's rule; false for parallel lines (|determinant| < 1e-12) and not-a-number results.
    virtual bool intersection(const CSTO2_line* other, double& x, double& y) const;
    virtual double distanceToLine(const CSTO2_line* other) const;

    double angleChange() const;               // angle minus previous angle, into (-pi, pi]
    SymbolParam* directionParam() const { return direction_; }
    netDescr* directionConstraint() const { return directionCns_; }

    // CSTransfObj / CSTO2_line
    const char* getName() const override;
    const char* getDescription() const override;   // type text, or "o"
    int getStatus() const override { return fixed_; }
    void setName(const char*) override {}
    void setDescription(const char*) override {}
    void setStatus(int) override {}
    double getDistance() const override { return distance_; }
    double getAngle() const override { return angle_; }
    void setDistance(double distance, int) override { distance_ = distance; }
    void setAngle(double angle, int mode) override;   // keeps the previous angle on a change

    static int nextNumber;   // the "line" counter, from 1

private:
    void init(double distance, double angle);
    void fitTestLine();      // the "testTGLine" debug fit of drawing

    double distance_ = 0.0;
    double angle_ = 0.0;
    double previousAngle_ = 0.0;
    SymbolParam* direction_ = nullptr;
    netDescr* directionCns_ = nullptr;
};
