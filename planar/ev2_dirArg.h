// planar/ev2_dirArg.h
//
// The small planar steps: direction steps (a line's direction from an angle to another direction,
// kept, or turned by a guess), argument steps (a constraint's distance or angle measured from
// geometry the plan has already placed, for plans that compute the argument from the geometry)
// and the measurements of the planar constraints. None of them fails.
#pragma once

#include "network/plans/ev_meas.h"
#include "planar/ev2_stepBase.h"
#include "planar/cn2_kinds.h"

class cn_arg;
class cn2_dir;
class cn2_dagd;
class cn2_vtov;
class cn2_vslv;
class cn2_lpdl;

using ev2_dirStep = ev2_step<ev_simple, cn2_dir>;
using gs2_dirStep = ev2_step<gs_simple, cn2_dir>;
using ev2_argStep = ev2_step<ev_simple, cn_arg>;

// Lines whose direction angles differ by more than this (radians, after folding) are not
// parallel and have no parallel distance. The same value as the planar angle tolerance, so an
// argument step and the constraint it feeds agree on what is parallel.
constexpr double kParallelAngleTolerance = kCn2AngleTolerance;

// The other direction turned by the angle (configuration 1, the other is the constraint's first
// object) or by minus the angle (0). The configuration is fixed.
class ev2_dir_dagd : public ev2_dirStep {
public:
    ev2_dir_dagd(cn2_dir* target, cn2_dagd* angle);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// No constraint: the direction at the start position's angle, else unchanged.
class ev2_dir_none : public ev2_dirStep {
public:
    explicit ev2_dir_none(cn2_dir* target);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Guess: the committed direction turned by the guess (scale pi).
class gs2_dir : public gs2_dirStep {
public:
    explicit gs2_dir(cn2_dir* target);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
    int reset() override;      // reference direction := the committed vector; 1
};

// The argument steps: the constraint's first and second object are the step's arguments 0 and 1.
class ev2_arg_base : public ev2_argStep {
public:
    cn_object* getFirst() const { return first_; }
    cn_object* getSecond() const { return second_; }

protected:
    ev2_arg_base(cn_arg* target, cn_constr* constraint);
    void writeValue(double value);   // the target's evaluation value (an angle is unwrapped)

private:
    cn_object* first_ = nullptr;
    cn_object* second_ = nullptr;
};

// The distance between the two points.
class ev2_arg_vtov : public ev2_arg_base {
public:
    ev2_arg_vtov(cn_arg* target, cn2_vtov* distance);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// The slope angle from the first point to the second.
class ev2_arg_vslv : public ev2_arg_base {
public:
    ev2_arg_vslv(cn_arg* target, cn2_vslv* slope);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// The angle from the first direction to the second, in (-pi, pi].
class ev2_arg_dagd : public ev2_arg_base {
public:
    ev2_arg_dagd(cn_arg* target, cn2_dagd* angle);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// The signed distance of the second line's base point from the first line (positive on its
// left); 0 when the lines are not parallel.
class ev2_arg_lpdl : public ev2_arg_base {
public:
    ev2_arg_lpdl(cn_arg* target, cn2_lpdl* parallel);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Measurements of the planar constraints: the constraint's residual, as ev_meas reports it.
class ms2_vtov : public ev_meas {   // measures cn2_vtov
public:
    using ev_meas::ev_meas;
    const char* getTypeName() const override { return "ms2_vtov"; }
    int getKindId() const override { return 155; }
};

// An iterative step drives its measurement to zero by the sign changes it brackets: the
// unsigned distance only touches zero, and a zero next to where the point's step ends (a
// touching position) was then missed for a far one. This one measures the signed distance.
class ms2_vinl : public ev_meas {   // measures cn2_vinl
public:
    using ev_meas::ev_meas;
    const char* getTypeName() const override { return "ms2_vinl"; }
    int getKindId() const override { return 156; }
    int evaluate() override;
};

class ms2_vinc : public ev_meas {   // measures cn2_vinc
public:
    using ev_meas::ev_meas;
    const char* getTypeName() const override { return "ms2_vinc"; }
    int getKindId() const override { return 157; }
};

class ms2_vslv : public ev_meas {   // measures cn2_vslv
public:
    using ev_meas::ev_meas;
    const char* getTypeName() const override { return "ms2_vslv"; }
    int getKindId() const override { return 158; }
};

class ms2_dagd : public ev_meas {   // measures cn2_dagd
public:
    using ev_meas::ev_meas;
    const char* getTypeName() const override { return "ms2_dagd"; }
    int getKindId() const override { return 159; }
};

class ms2_ltgc : public ev_meas {   // measures cn2_ltgc
public:
    using ev_meas::ev_meas;
    const char* getTypeName() const override { return "ms2_ltgc"; }
    int getKindId() const override { return 160; }
};

class ms2_ctgc : public ev_meas {   // measures cn2_ctgc
public:
    using ev_meas::ev_meas;
    const char* getTypeName() const override { return "ms2_ctgc"; }
    int getKindId() const override { return 161; }
};

class ms2_lpdl : public ev_meas {   // measures cn2_lpdl
public:
    using ev_meas::ev_meas;
    const char* getTypeName() const override { return "ms2_lpdl"; }
    int getKindId() const override { return 162; }
};
