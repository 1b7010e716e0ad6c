// elements/RigidJoint.h
//
// RigidJoint: joins members rigidly. It owns a hidden axis (also the point's line); every
// connected point of a segment keeps its angle to that axis, so the members keep their mutual
// angles.
#pragma once

#include "elements/SymbolPoint.h"

class SymbolLine;

class RigidJoint : public SymbolPoint {
public:
    RigidJoint(double x, double y, ElementOwner* owner, PrincipleElement* parent);   // "rgj%d"
    RigidJoint(double x, double y, const char* name, ElementOwner* owner,
               PrincipleElement* parent);
    // Every connection is undone (with its angle parameter); the owner deletes the axis.
    ~RigidJoint() override;

    // PrincipleElement
    bool writeCommand(FILE* file) override;           // "Rgj %s %lf %lf\n"
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    double angle() const override;                    // the axis's angle, 0 without one
    bool readAttributes(AttributeList& list) override;   // "Color"
    bool writeAttributes(FILE* file) override;           // "Color" when not 0

    // SymbolPoint
    int connect(SymbolPoint* p) override;
    int disconnect(SymbolPoint* p) override;

    SymbolLine* axis() const { return axis_; }

    static int nextNumber;   // the "rgj" counter, from 1

private:
    void init();

    SymbolLine* axis_ = nullptr;
};
