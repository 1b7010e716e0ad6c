// elements/SwivelJoint.h
//
// SwivelJoint: the revolute joint of a linkage. A connected point is held coincident with it
// and the members turn freely about it; fixed, or with a fixed direction, it is drawn as a
// fixed or a floating bearing.
#pragma once

#include "elements/SymbolPoint.h"

class SwivelJoint : public SymbolPoint {
public:
    SwivelJoint(double x, double y, ElementOwner* owner, PrincipleElement* parent);   // "swj%d"
    SwivelJoint(double x, double y, const char* name, ElementOwner* owner,
                PrincipleElement* parent);
    // The coincidence of every connection goes; then the point's own destruction.
    ~SwivelJoint() override;

    // PrincipleElement
    bool writeCommand(FILE* file) override;           // "Swj %s %lf %lf\n"
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    double angle() const override;                    // the fixed direction, else SymbolAngle
    // "SymbolAngle" and "SymbolSize" (numbers) and the element colour "Color".
    bool readAttributes(AttributeList& list) override;
    // "Color", then "SymbolAngle" and "SymbolSize" when they are not 0.
    bool writeAttributes(FILE* file) override;

    // SymbolPoint
    int connect(SymbolPoint* p) override;             // 1 made, 0 already connected
    int disconnect(SymbolPoint* p) override;          // 1 when p was connected

    double symbolAngle() const { return SymbolAngle; }
    double symbolSize() const { return SymbolSize; }
    void setSymbolAngle(double radians) { SymbolAngle = radians; }
    void setSymbolSize(double size) { SymbolSize = size; }

    static int nextNumber;   // the "swj" counter, from 1

private:
    void init();

    double SymbolAngle = 0.0;   // radians; the symbol's orientation without a fixed direction
    double SymbolSize = 0.0;
    // Named as a bearing block; names never change, so the name is read once, not per redraw.
    bool bearingBlock_ = false;
};
