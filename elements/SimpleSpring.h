// elements/SimpleSpring.h
//
// SimpleSpring: a segment whose length is free and which pulls or pushes its end points by a
// linear spring force, stiffness times the extension over its rest length. The end points ask
// it for the force on themselves (SymbolPoint::springForce).
#pragma once

#include "elements/SymbolLineSeg.h"

class SymbolPoint;

class SimpleSpring : public SymbolLineSeg {
public:
    SimpleSpring(double x1, double y1, double x2, double y2, ElementOwner* owner,
                 PrincipleElement* parent);   // "sSpring%d", stiffness 0.1
    SimpleSpring(double x1, double y1, double x2, double y2, const char* name,
                 ElementOwner* owner, PrincipleElement* parent);   // stiffness 0.4
    SimpleSpring(double x1, double y1, double x2, double y2, const char* prefix, int number,
                 ElementOwner* owner, PrincipleElement* parent);   // stiffness 0.1
    ~SimpleSpring() override;

    // "Spring" with the joints at its ends or their coordinates, as the bar's line.
    bool writeCommand(FILE* file) override;
    void draw() override;                      // a zig-zag of teeth along the axis
    // "RestLength" and "Stiffness" besides "Color": the two-ended line carries only the ends,
    // and without them a stretched spring would reload relaxed and at the default stiffness.
    bool readAttributes(AttributeList& list) override;
    bool writeAttributes(FILE* file) override;

    // Added operations.
    virtual double restLength() const;
    virtual double extension() const;          // end points' distance - rest length
    virtual double energy() const;             // k x² / 2
    virtual double force() const;              // -k x
    // The force on the end point: 0, then addForceOn.
    virtual void forceOn(double& fx, double& fy, const SymbolPoint* point) const;
    // Adds the force on the end point: towards the other end when stretched, away from it when
    // compressed. Nothing while the ends coincide (no direction).
    virtual void addForceOn(double& fx, double& fy, const SymbolPoint* point) const;
    virtual void setRestLength(double length);
    virtual void setStiffness(double stiffness);

    double stiffness() const { return stiffness_; }

    static int nextNumber;   // the "sSpring" counter, from 1

private:
    void init(double stiffness);

    double restLength_ = 0.0;
    double stiffness_ = 0.0;
};
