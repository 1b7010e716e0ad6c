// elements/DirectionConnection.h
//
// DirectionConnection: keeps the relative direction of two elements, two bars or a bar and a
// wheel (or two wheels): the angle from the first element's direction line (a bar's axis, a
// wheel's reference line) to the second's stays the fixed parameter "<name>.angle".
//
// Before editing: the element refers to both elements without owning them; deleting either
// deletes the connection through the owner's cascade. The angle exists only with a solver.
#pragma once

#include "elements/PrincipleElement.h"

class SimpleBar;
class SymbolLine;
class SymbolParam;
class Wheel;

class DirectionConnection : public PrincipleElement {
public:
    // "DirectionConnection%d"; the elements in the order passed.
    DirectionConnection(PrincipleElement* first, PrincipleElement* second, ElementOwner* owner,
                        PrincipleElement* parent);
    // The constraint goes, then the owner deletes the angle parameter.
    ~DirectionConnection() override;

    // PrincipleElement
    // "Connect <first> <second>\n" once both are written; false, writing nothing, before.
    bool writeCommand(FILE* file) override;
    // Two bars: a chord across their corner. A bar and a wheel: a small circle where the rim
    // faces the bar, when an end of the bar sits on the wheel's centre. Two wheels: nothing.
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    bool hitTest(double x, double y) override;   // two bars only: near the chord
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }
    double angle() const override { return 0.0; }

    // Added operations.
    // The corner, where the two direction lines meet; for two bars also the chord's ends, one on
    // each bar. False, nothing set, when a line is missing or the lines are parallel.
    virtual bool markPoints(double& cornerX, double& cornerY, double& mark1X, double& mark1Y,
                            double& mark2X, double& mark2Y) const;
    virtual PrincipleElement* firstElement() const { return first_; }
    virtual PrincipleElement* secondElement() const { return second_; }

    SimpleBar* firstBar() const { return firstBar_; }
    SimpleBar* secondBar() const { return secondBar_; }
    Wheel* firstWheel() const { return firstWheel_; }
    Wheel* secondWheel() const { return secondWheel_; }
    SymbolParam* angleParam() const { return angle_; }

    static int nextNumber;   // the "DirectionConnection" counter, from 1

private:
    void build();
    static SymbolLine* directionLineOf(PrincipleElement* e);
    void drawBarAndWheel();

    PrincipleElement* first_ = nullptr;
    PrincipleElement* second_ = nullptr;
    SimpleBar* firstBar_ = nullptr;
    SimpleBar* secondBar_ = nullptr;
    Wheel* firstWheel_ = nullptr;
    Wheel* secondWheel_ = nullptr;
    SymbolLine* firstLine_ = nullptr;    // not owned
    SymbolLine* secondLine_ = nullptr;
    SymbolParam* angle_ = nullptr;
    netDescr* angleCns_ = nullptr;       // lagl(first line, second line, angle)
};
