// elements/PtInLocPolar.h
//
// PtInLocPolar: a point held in local polar coordinates about a reference point, at the fixed
// distance "<name>.dist" and at the fixed angle "<name>.locSlp" measured from a direction
// parameter. With a wheel's rim centre and the wheel's "<name>.refDir" as its frame, the point
// turns with the wheel.
//
// Before editing: the absolute direction "<name>.glbSlp" is free; the solver ties it to the
// local angle plus the direction parameter, and the point to the reference point through it.
#pragma once

#include "elements/SymbolPoint.h"

class SymbolParam;

class PtInLocPolar : public SymbolPoint {
public:
    // b (radians) is measured from the direction parameter's value; the point is built at
    // reference + r·(cos(d + b), sin(d + b)). Neither reference is owned.
    PtInLocPolar(SymbolPoint* referencePoint, SymbolParam* directionParam, double r, double b,
                 ElementOwner* owner, PrincipleElement* parent);   // "PtLocP%d"
    PtInLocPolar(SymbolPoint* referencePoint, SymbolParam* directionParam, double r, double b,
                 const char* name, ElementOwner* owner, PrincipleElement* parent);
    // The constraints still standing go; the owner deletes the local slope, the global slope and
    // the distance; then the point's own destruction.
    ~PtInLocPolar() override;

    // PrincipleElement
    // On a wheel (the reference is the wheel's rim centre and its direction): "PoW %s %lf %lf %s \n"
    // with the wheel's name, after the wheel. Any other frame: "PiLP %s %lf %lf %s %s\n" (global
    // position, reference point, direction parameter), after both references.
    bool writeCommand(FILE* file) override;
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    double angle() const override;   // the global slope's value

    // Added operations.
    virtual SymbolPoint* referencePoint() const { return referencePoint_; }
    virtual SymbolParam* distanceParam() const { return distance_; }
    virtual SymbolParam* localSlopeParam() const { return localSlope_; }

    SymbolParam* directionParam() const { return direction_; }
    SymbolParam* globalSlopeParam() const { return globalSlope_; }

    static int nextNumber;   // the "PtLocP" counter, from 1

private:
    void init(SymbolPoint* referencePoint, SymbolParam* directionParam, double r, double b);
    // The "PoW" or "PiLP" line; false while its wheel, point or parameter is not written.
    bool writePolarLine(FILE* file);

    SymbolPoint* referencePoint_ = nullptr;
    SymbolParam* direction_ = nullptr;
    SymbolParam* distance_ = nullptr;      // owned, fixed
    SymbolParam* localSlope_ = nullptr;    // owned, fixed
    SymbolParam* globalSlope_ = nullptr;   // owned, free
    netDescr* slopeCns_ = nullptr;         // vslv(reference, point, global slope)
    netDescr* distanceCns_ = nullptr;      // vtov(reference, point, distance)
    netDescr* sumRelation_ = nullptr;      // global slope = local slope · const1 + direction
};
