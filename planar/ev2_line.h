// planar/ev2_line.h
//
// The plan steps that compute a planar line: through points, at an angle to a known direction,
// tangent to circles, parallel to another line, or through one point or circle once the line's
// own direction is known, plus the guess steps that turn or shift a line by a guessed parameter.
// A line has an orientation, so most steps keep in their configuration which way it points as
// well as which geometric solution to take. Only the tangent constructions can fail; they then
// write nothing and leave their deficit in rootValue.
#pragma once

#include "planar/ev2_stepBase.h"
#include "planar/line_obj.h"

class cn2_line;
class cn2_vinl;
class cn2_dagd;
class cn2_ltgc;
class cn2_lpdl;

using ev2_lineStep = ev2_step<ev_simple, cn2_line>;
using gs2_lineStep = ev2_step<gs_simple, cn2_line>;

// Through two points; configuration 1 points from point 1 to point 2.
class ev2_ln_ii : public ev2_lineStep {
public:
    ev2_ln_ii(cn2_line* target, cn2_vinl* on1, cn2_vinl* on2);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Through a point at an angle to another direction.
class ev2_ln_ia : public ev2_lineStep {
public:
    ev2_ln_ia(cn2_line* target, cn2_vinl* on, cn2_dagd* angle);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Through a point, tangent to a circle; configuration 0-3 as the tangent construction reads it.
class ev2_ln_it : public ev2_lineStep {
public:
    ev2_ln_it(cn2_line* target, cn2_vinl* on, cn2_ltgc* tangent);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 0 for a point inside the circle
};

// At an angle to another direction, tangent to a circle; bit 0 orientation, bit 1 side.
class ev2_ln_at : public ev2_lineStep {
public:
    ev2_ln_at(cn2_line* target, cn2_dagd* angle, cn2_ltgc* tangent);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Tangent to two circles; configuration 0-7 as the tangent construction reads it.
class ev2_ln_tt : public ev2_lineStep {
public:
    ev2_ln_tt(cn2_line* target, cn2_ltgc* tangent1, cn2_ltgc* tangent2);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 0 when no such tangent exists
};

// Parallel to another line at the constraint's distance.
class ev2_ln_lpdl : public ev2_lineStep {
public:
    ev2_ln_lpdl(cn2_line* target, cn2_lpdl* parallel);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Through a point, turned towards the start position when one was given.
class ev2_ln_vinl : public ev2_lineStep {
public:
    ev2_ln_vinl(cn2_line* target, cn2_vinl* on);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// At an angle to another direction, through the old base point or the start position.
class ev2_ln_dagd : public ev2_lineStep {
public:
    ev2_ln_dagd(cn2_line* target, cn2_dagd* angle);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Tangent to a circle: parallel to the old line, or through the start position when one was given.
class ev2_ln_ltgc : public ev2_lineStep {
public:
    ev2_ln_ltgc(cn2_line* target, cn2_ltgc* tangent);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 0 for a start position inside the circle
};

// No constraint: the line from the start position (x, y, direction angle), else unchanged.
class ev2_ln_none : public ev2_lineStep {
public:
    explicit ev2_ln_none(cn2_line* target);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Direction known: through a point.
class ev2_ln_dirI : public ev2_lineStep {
public:
    ev2_ln_dirI(cn2_line* target, cn2_vinl* on);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Direction known: tangent to a circle on the side of the configuration.
class ev2_ln_dirT : public ev2_lineStep {
public:
    ev2_ln_dirT(cn2_line* target, cn2_ltgc* tangent);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Direction known: at the constraint's distance from a parallel line.
class ev2_ln_dirP : public ev2_lineStep {
public:
    ev2_ln_dirP(cn2_line* target, cn2_lpdl* parallel);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Direction known, no constraint: through the start position, else unchanged.
class ev2_ln_dir0 : public ev2_lineStep {
public:
    explicit ev2_ln_dir0(cn2_line* target);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Guess: the line through the point, turned by the guess (scale pi).
class gs2_ln_vinl : public gs2_lineStep {
public:
    gs2_ln_vinl(cn2_line* target, cn2_vinl* on);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
    int reset() override;      // origin := the point, direction := the committed direction; 1
};

// Guess: the line at the angle, shifted sideways by the guess (the context's guess scale).
class gs2_ln_dagd : public gs2_lineStep {
public:
    gs2_ln_dagd(cn2_line* target, cn2_dagd* angle);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
    int reset() override;      // origin := the committed base point; 1
};

// Guess: the tangent touching where the guess turns the nearest circle point to (scale pi).
class gs2_ln_ltgc : public gs2_lineStep {
public:
    gs2_ln_ltgc(cn2_line* target, cn2_ltgc* tangent);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
    int reset() override;      // origin := foot of the centre on the committed line; 1
};

// Guess: direction known, the line shifted sideways by the guess (the context's guess scale).
class gs2_ln_dir : public gs2_lineStep {
public:
    explicit gs2_ln_dir(cn2_line* target);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
    int reset() override;      // origin := the committed base point; 1
};
