// elements/PiezoStick.h
//
// PiezoStick: a piezo-electric actuator; a spring in every respect but its command word and
// its symbol, a body with two leads ending in terminals.
#pragma once

#include "elements/SimpleSpring.h"

class PiezoStick : public SimpleSpring {
public:
    PiezoStick(double x1, double y1, double x2, double y2, ElementOwner* owner,
               PrincipleElement* parent);   // "piezoStick%d", stiffness 0.1
    PiezoStick(double x1, double y1, double x2, double y2, const char* name,
               ElementOwner* owner, PrincipleElement* parent);   // stiffness 0.4

    bool writeCommand(FILE* file) override;   // "PiezoStick" forms, as the bar's
    void draw() override;

    static int nextNumber;   // the "piezoStick" counter, from 1
};
