// elements/LinearDriver.h
//
// LinearDriver: a linear drive (a hydraulic cylinder). Its length is free between the piston
// length "<name>.minLen" and twice that; it is drawn as a cylinder with a piston rod.
#pragma once

#include "elements/SymbolLineSeg.h"

class SymbolParam;

class LinearDriver : public SymbolLineSeg {
public:
    LinearDriver(double x1, double y1, double x2, double y2, ElementOwner* owner,
                 PrincipleElement* parent);   // "linDrv%d"
    LinearDriver(double x1, double y1, double x2, double y2, const char* name,
                 ElementOwner* owner, PrincipleElement* parent);
    // The two bounds go; the owner deletes the piston length.
    ~LinearDriver() override;

    bool writeCommand(FILE* file) override;           // "LinDrv" forms, as the bar's
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    int subElementFixedOnLoad(const PrincipleElement* sub) const override;   // piston length 1
    // "PistonLength" unless a reload gives it again (two thirds of the written length); the
    // cylinder's "CylinderLineWidth", "CylinderWidth", "CylinderLineColor" and
    // "CylinderFillColor" when set; "Color" as usual.
    bool writeAttributes(FILE* file) override;
    // The same names; a colour outside 0..8 is not stored and fails the line.
    bool readAttributes(AttributeList& list) override;

    SymbolParam* pistonLength() const { return piston_; }
    int cylinderLineWidth() const { return cylinderLineWidth_; }
    double cylinderWidth() const { return cylinderWidth_; }
    int cylinderLineColor() const { return cylinderLineColor_; }
    int cylinderFillColor() const { return cylinderFillColor_; }
    void setCylinderLineWidth(int pixels) { cylinderLineWidth_ = pixels; }
    void setCylinderWidth(double width) { cylinderWidth_ = width; }
    void setCylinderLineColor(int colour) { cylinderLineColor_ = colour; }
    void setCylinderFillColor(int colour) { cylinderFillColor_ = colour; }

    static int nextNumber;   // the "linDrv" counter, from 1

private:
    void init();
    double pistonOnReload() const;

    SymbolParam* piston_ = nullptr;
    netDescr* lowerBound_ = nullptr;
    netDescr* upperBound_ = nullptr;
    int cylinderLineWidth_ = 0;     // pixels; 0: one pixel
    double cylinderWidth_ = 0.0;    // world units; 0: from the point radius
    int cylinderLineColor_ = 0;     // DA_color; 0: the element's colour
    int cylinderFillColor_ = 0;     // DA_color; 0: the drawing layer's default fill
};
