// planar/cn2_constraints.h
//
// The constraints of the planar network: distances and slopes between points, points on lines
// and circles, angles between directions, tangencies, parallel lines at a distance and the
// half-plane hint over three points. They compute nothing themselves: they report a residual
// (which = 1 reads the committed values of their objects, 0 the evaluation values), whether they
// hold, and build the steps that compute their argument or measure them.
// Every residual that compares angles folds the difference into (-pi, pi] first: arguments are
// unwrapped angles, so a raw difference may be off by any multiple of 2 pi.
#pragma once

#include "network/graph/cn_constr.h"
#include "planar/point_obj.h"

class cn_arg;
class cn2_pt;
class cn2_line;
class cn2_crcl;
class cn2_dir;
class CSConfigInfo2;

// The constraints whose third object is a scalar argument (a distance or an angle).
class cn_conWith1Arg : public cn_constr {
public:
    const char* className() const override;   // "cn_conWith1Arg"
    cn_arg* getArg() const;                   // the third object; null once it is gone

protected:
    cn_conWith1Arg(int equations, int numObjects, CNManager* manager, const char* name);
    // Objects a, b and the argument, a and b linked, the argument carried and told of its
    // user; registers with the manager (when there is one) last.
    void attachWithArg(cn_object* a, cn_object* b, cn_arg* argument, CNManager* manager);
};

// Half-plane hint: p2 on or left of the ray p0 -> p1 (true tag) or strictly right of it (false
// tag). No equations: it only checks, and tells evaluators on which side a point belongs.
class cn2_xhs3Pts : public cn_constr {
public:
    // The tag is not owned. An empty name gives "%cHS(%s, %s, %s)" with 'T', 'F' or '0' (no tag).
    cn2_xhs3Pts(cn2_pt* p0, cn2_pt* p1, cn2_pt* p2, const CSConfigInfo2* tag, CNManager* manager,
                const char* name);
    const char* className() const override;   // "cn2_xhs3Pts"
    int getEquations(int& n, int& type) const override;   // always 0, type 1
    double residual(int which) const override;   // 0 when the side matches the tag, else 1
    int holds(int which) const override;
    double holdsValue(int which) const override;

    // A point on the side where the client (one of the three points) belongs, from the three
    // positions read with which; 0 and out unchanged for any other client (a line on stdout).
    virtual int getRefPtFor(const cn_object* client, point_obj& out, int which) const;
    // holds(which) when it holds; otherwise the argument is negated and its setValue answers.
    virtual int flipUnlessHolds(cn_arg* argument, int which);

    const CSConfigInfo2* getTag() const { return tag_; }

private:
    const CSConfigInfo2* tag_;
};

// Distance between two points: |b - a| = d.
class cn2_vtov : public cn_conWith1Arg {
public:
    cn2_vtov(cn2_pt* a, cn2_pt* b, cn_arg* distance, CNManager* manager, const char* name);   // "%s_to_%s"
    const char* className() const override;   // "cn2_vtov"
    // Walk of the distance range check: adds a known length and hands the walk to the far point.
    int accept(CNCycleInfo* visitor) override;
    int getEquations(int& n, int& type) const override;
    double residual(int which) const override;
    int holds(int which) const override;           // by relation kind, distance tolerance
    double holdsValue(int which) const override;   // graded over the context's ramp
    ev_base* makeArgEvaluator(cn_object* target) override;
    ev_base* makeMeasurement() override;
    // Narrows the range of the distance argument by the triangle inequality over paths of
    // distances known in the current plan; 1 when a bound changed.
    int extraCheck(cn_object* object, double& lower, bool& lowerSet, double& upper,
                   bool& upperSet) override;
};

// Slope: the direction from a to b is the angle argument.
class cn2_vslv : public cn_conWith1Arg {
public:
    cn2_vslv(cn2_pt* a, cn2_pt* b, cn_arg* angle, CNManager* manager, const char* name);   // "%s_sl_%s"
    const char* className() const override;   // "cn2_vslv"
    int getEquations(int& n, int& type) const override;
    double residual(int which) const override;   // folded; 0 for points closer than the tolerance
    int holds(int which) const override;         // by relation kind, angle tolerance
    double holdsValue(int which) const override;
    ev_base* makeArgEvaluator(cn_object* target) override;
    ev_base* makeMeasurement() override;

    // The slope as seen from the point: the argument from a, the reverse angle from b.
    double angleSeenFrom(const cn_object* point, int which) const;
};

// Point on line.
class cn2_vinl : public cn_constr {
public:
    cn2_vinl(cn2_pt* point, cn2_line* line, CNManager* manager, const char* name);   // "%s_in_%s"
    const char* className() const override;   // "cn2_vinl"
    int getEquations(int& n, int& type) const override;
    double residual(int which) const override;   // unsigned distance
    // The same distance, negative on the right of the line's direction.
    double signedResidual(int which) const;
    int holds(int which) const override;         // "==" only
    double holdsValue(int which) const override;
    ev_base* makeMeasurement() override;
};

// Point on circle.
class cn2_vinc : public cn_constr {
public:
    cn2_vinc(cn2_pt* point, cn2_crcl* circle, CNManager* manager, const char* name);   // "%s_in_%s"
    const char* className() const override;   // "cn2_vinc"
    int getEquations(int& n, int& type) const override;
    double residual(int which) const override;
    int holds(int which) const override;         // "==" only
    double holdsValue(int which) const override;
    ev_base* makeMeasurement() override;
};

// Angle from direction a to direction b.
class cn2_dagd : public cn_conWith1Arg {
public:
    cn2_dagd(cn2_dir* a, cn2_dir* b, cn_arg* angle, CNManager* manager, const char* name);   // "%s_ag_%s"
    const char* className() const override;   // "cn2_dagd"
    int getEquations(int& n, int& type) const override;
    double residual(int which) const override;   // folded into (-pi, pi]
    int holds(int which) const override;         // by relation kind, angle tolerance
    double holdsValue(int which) const override;
    ev_base* makeArgEvaluator(cn_object* target) override;
    ev_base* makeMeasurement() override;
};

// The tangencies, which keep one flag choosing between two ways of touching.
class cn2_tangency : public cn_constr {
public:
    int getTangencyFlag() const { return flag_; }

protected:
    cn2_tangency(int flag, CNManager* manager, const char* name);

private:
    int flag_;
};

// Line tangent to circle; side flag 1: the centre lies left of the line, 0: right.
class cn2_ltgc : public cn2_tangency {
public:
    cn2_ltgc(cn2_line* line, cn2_crcl* circle, int sideFlag, CNManager* manager, const char* name);   // "%s_tg_%s"
    const char* className() const override;   // "cn2_ltgc"
    int getEquations(int& n, int& type) const override;
    double residual(int which) const override;
    int holds(int which) const override;         // "==" only
    double holdsValue(int which) const override;
    ev_base* makeMeasurement() override;
};

// Circles touching; outer flag 1: from outside, 0: from inside.
class cn2_ctgc : public cn2_tangency {
public:
    cn2_ctgc(cn2_crcl* c1, cn2_crcl* c2, int outerFlag, CNManager* manager, const char* name);   // "%s_tg_%s"
    const char* className() const override;   // "cn2_ctgc"
    int getEquations(int& n, int& type) const override;
    double residual(int which) const override;
    int holds(int which) const override;         // "==" only
    double holdsValue(int which) const override;
    ev_base* makeMeasurement() override;
};

// Parallel lines at a signed distance: b's base point lies d left of line a. The parallelism is
// an internal angle constraint (a cn2_dagd at the frozen argument "parallel" = 0, or pi for lines
// that run opposite ways) between the lines' directions, held as this constraint's part 0; the
// own equation fixes the distance.
class cn2_lpdl : public cn_conWith1Arg {
public:
    cn2_lpdl(cn2_line* a, cn2_line* b, cn_arg* distance, CNManager* manager, const char* name);   // "%s_pd_%s"
    // opposite != 0: b runs against a (direction angle a + pi).
    cn2_lpdl(cn2_line* a, cn2_line* b, cn_arg* distance, int opposite, CNManager* manager, const char* name);
    int killYourSelf(int sameObj) override;   // the internal argument and angle constraint go first
    const char* className() const override;   // "cn2_lpdl"
    int getEquations(int& n, int& type) const override;   // fixedDof - dof, like the base
    double residual(int which) const override;   // distance error plus folded angle error
    int holds(int which) const override;
    double holdsValue(int which) const override;
    ev_base* makeArgEvaluator(cn_object* target) override;
    ev_base* makeMeasurement() override;

    virtual cn2_dagd* getAngleCns() const;   // the internal angle constraint
    int runsOpposite() const { return opposite_; }   // 1 when b runs against a
    double turn() const;                              // angle from a to b: 0 or pi

private:
    int opposite_ = 0;
    cn_arg* parallel_ = nullptr;
    cn2_dagd* angle_ = nullptr;
};

// The first and second objects of the constraint and its third taken as the argument; each out
// pointer may be null, and gets null where the constraint has no such object.
void getArgObjects(const cn_constr* constraint, cn_object** first, cn_object** second,
                   cn_arg** argument);
