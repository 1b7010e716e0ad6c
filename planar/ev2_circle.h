// planar/ev2_circle.h
//
// The plan steps that place a planar circle of known radius: through points, tangent to lines
// and circles, or, with one constraint, as near as possible to where it is, plus the guess steps
// that move it along a guessed parameter. Every step keeps the radius the circle has now (its
// committed radius) and writes the centre and that radius as the circle's evaluation values;
// a construction without solution writes nothing.
#pragma once

#include "planar/ev2_stepBase.h"
#include "planar/circle_obj.h"

class cn2_crcl;
class cn2_vinc;
class cn2_ltgc;
class cn2_ctgc;

using ev2_circleStep = ev2_step<ev_simple, cn2_crcl>;
using gs2_circleStep = ev2_step<gs_simple, cn2_crcl>;

// Through two points; configuration 1 puts the centre left of point 1 -> point 2.
class ev2_cl_cc : public ev2_circleStep {
public:
    ev2_cl_cc(cn2_crcl* target, cn2_vinc* on1, cn2_vinc* on2);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 0 for coinciding points or points more than a diameter apart
};

// Through a point, tangent to a line; bit 0 sign flag, bit 1 side flag.
class ev2_cl_ct : public ev2_circleStep {
public:
    ev2_cl_ct(cn2_crcl* target, cn2_vinc* on, cn2_ltgc* tangent);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;
};

// Through a point, tangent to another circle.
class ev2_cl_c2 : public ev2_circleStep {
public:
    ev2_cl_c2(cn2_crcl* target, cn2_vinc* on, cn2_ctgc* tangent);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;
};

// Tangent to two lines; bit 0 and bit 1 choose one of the four angles between them.
class ev2_cl_tt : public ev2_circleStep {
public:
    ev2_cl_tt(cn2_crcl* target, cn2_ltgc* tangent1, cn2_ltgc* tangent2);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;
};

// Tangent to a line and another circle; a failure leaves its deficit in rootValue.
class ev2_cl_t2 : public ev2_circleStep {
public:
    ev2_cl_t2(cn2_crcl* target, cn2_ltgc* tangent, cn2_ctgc* touching);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;
};

// Tangent to two other circles. The constructor prints "conf22: %d" with its configuration.
class ev2_cl_22 : public ev2_circleStep {
public:
    ev2_cl_22(cn2_crcl* target, cn2_ctgc* touching1, cn2_ctgc* touching2);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;
};

// Through a point, centre towards the old centre or the start position.
class ev2_cl_vinc : public ev2_circleStep {
public:
    ev2_cl_vinc(cn2_crcl* target, cn2_vinc* on);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 0 when the reference coincides with the point
};

// Tangent to a line, centre over the foot of the old centre or the start position.
class ev2_cl_ltgc : public ev2_circleStep {
public:
    ev2_cl_ltgc(cn2_crcl* target, cn2_ltgc* tangent);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Tangent to another circle, moved along the line between the centres.
class ev2_cl_ctgc : public ev2_circleStep {
public:
    ev2_cl_ctgc(cn2_crcl* target, cn2_ctgc* touching);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// No constraint: centred on the start position, else unchanged.
class ev2_cl_none : public ev2_circleStep {
public:
    explicit ev2_cl_none(cn2_crcl* target);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Guess: through the point, the centre turned about it by the guess (scale pi).
class gs2_cl_vinc : public gs2_circleStep {
public:
    gs2_cl_vinc(cn2_crcl* target, cn2_vinc* on);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
    int reset() override;      // direction := old centre - point; 1
};

// Guess: tangent to the line, slid along it by the guess (the context's guess scale).
class gs2_cl_ltgc : public gs2_circleStep {
public:
    gs2_cl_ltgc(cn2_crcl* target, cn2_ltgc* tangent);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
    int reset() override;      // origin := old centre, direction := the line's; 1
};

// Guess: tangent to the other circle, turned about its centre by the guess (scale pi).
class gs2_cl_ctgc : public gs2_circleStep {
public:
    gs2_cl_ctgc(cn2_crcl* target, cn2_ctgc* touching);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
    int reset() override;      // direction := unit(old centre - other centre); 1
};
