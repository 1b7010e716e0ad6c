// elements/ForceArrow.h
//
// ForceArrow: a force drawn as a thick arrow. Its signed length "<name>.slen" is the force
// value: the magnitude is the arrow's length, the sign its direction. Two hidden lines normal
// to the arrow through its ends carry the length; a relative arrow gives the signed length to
// their distance itself.
#pragma once

#include "elements/SymbolLineSeg.h"

class SymbolLine;
class SymbolParam;

class ForceArrow : public SymbolLineSeg {
public:
    ForceArrow(bool relative, double x1, double y1, double x2, double y2, ElementOwner* owner,
               PrincipleElement* parent);   // "F%d"
    ForceArrow(bool relative, double x1, double y1, double x2, double y2, const char* name,
               ElementOwner* owner, PrincipleElement* parent);
    // Its constraints go; the owner deletes the signed length and both normal lines.
    ~ForceArrow() override;

    // "ForceArrow" forms, as the bar's, with the word "rel" last for a relative arrow.
    bool writeCommand(FILE* file) override;
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    void showHide(int mode) override;   // 0 toggle, 1 show, 2 hide: ends, axis, lines, lengths
    double x() const override;          // the midpoint of the ends
    double y() const override;

    bool isRelative() const { return relative_ != 0; }
    SymbolParam* signedLength() const { return signedLength_; }
    SymbolLine* normalLine1() const { return normal1_; }
    SymbolLine* normalLine2() const { return normal2_; }

    static int nextNumber;   // the "F" counter, from 1

private:
    void init(bool relative);

    unsigned char relative_ = 0;
    SymbolLine* normal1_ = nullptr;
    SymbolLine* normal2_ = nullptr;
    SymbolParam* signedLength_ = nullptr;
    netDescr* magnitude_ = nullptr;
    netDescr* startOnLine1_ = nullptr;
    netDescr* endOnLine2_ = nullptr;
    netDescr* normalAngle_ = nullptr;
    netDescr* normalDistance_ = nullptr;
};
