// network/plans/ev_arg.h
//
// The plan steps of the scalar part of a network: each solves one scalar equation (cn_lnEq,
// cn_atan2, cn_sin, cn_cos, cn_abs) for its target argument, reading the evaluation values of
// the other operands and writing the target's evaluation value. The case code says which
// operands are the target (the same argument may fill several operands). Every step has one
// configuration: where an equation has several solutions, the one on the side of the current
// value is taken. ev_arg_none keeps or sets an argument without an equation, gs_arg guesses one.
#pragma once

#include "network/plans/ev_simple.h"

#include <initializer_list>

class cn_arg;
class cn_lnEq;
class cn_atan2;
class cn_sin;
class cn_cos;
class cn_abs;

// A denominator or difference below this counts as zero (model units). Fixed, not a tuning
// knob: it only separates an exactly degenerate equation from a solvable one.
constexpr double kEvDegenerateEps = 1e-17;
// Two angles closer than this are one angle (radians). Far above the round-off of atan2 and
// tan near pi/4 (about 1e-16), far below any angle a user sets.
constexpr double kEvAngleEps = 1e-12;

// What the equation steps share: the one equation is the step's only constraint, and the case
// code (0: the equation cannot be solved for the target this way) says which operands are the
// target.
class ArgEquationStep : public ev_simple {
public:
    // The equation solved for the target; fails as well when the target's value came out as
    // no finite number (an overflow or 0/0), so that no infinity or NaN is ever committed.
    int evaluate() final;
    cn_constr* getCns(int i) const override;   // the equation for any i
    cn_constr* getCnsGrow(int i) override;     // the equation for any i
    int getCase() const { return case_; }

protected:
    ArgEquationStep(cn_arg* target, int numOperands);   // named after the target
    // The operands become the step's arguments in order; the case comes from caseByBits over
    // the target bits (first operand bit 0), and an equation with a case is marked solved.
    void attach(cn_constr* equation, std::initializer_list<cn_arg*> operands,
                int (*caseByBits)(int));
    // Writes the target's evaluation value by the case; 0 when the equation has no solution.
    virtual int solve() = 0;

    int case_ = 0;
};

// y = m*x + n solved for the target.
class ev_arg_lnEq : public ArgEquationStep {
public:
    ev_arg_lnEq(cn_arg* target, cn_lnEq* equation);   // case 0: the target is no operand
    const char* getTypeName() const override;
    int getKindId() const override;
    void print_id() override;

protected:
    int solve() override;

private:
    cn_arg* y_;
    cn_arg* m_;
    cn_arg* x_;
    cn_arg* n_;
};

// T = atan2(C, A) solved for the target; results off by a half turn fail.
class ev_arg_atan2 : public ArgEquationStep {
public:
    ev_arg_atan2(cn_arg* target, cn_atan2* equation);
    const char* getTypeName() const override;
    int getKindId() const override;
    void print_id() override;

protected:
    int solve() override;

private:
    cn_arg* t_;
    cn_arg* c_;
    cn_arg* a_;
};

// S = sin(A) solved for the target.
class ev_arg_sin : public ArgEquationStep {
public:
    ev_arg_sin(cn_arg* target, cn_sin* equation);
    const char* getTypeName() const override;
    int getKindId() const override;
    void print_id() override;

protected:
    int solve() override;

private:
    cn_arg* s_;
    cn_arg* a_;
};

// C = cos(A) solved for the target.
class ev_arg_cos : public ArgEquationStep {
public:
    ev_arg_cos(cn_arg* target, cn_cos* equation);
    const char* getTypeName() const override;
    int getKindId() const override;
    void print_id() override;

protected:
    int solve() override;

private:
    cn_arg* c_;
    cn_arg* a_;
};

// U = abs(S) solved for the target; S keeps the sign of its committed value.
class ev_arg_abs : public ArgEquationStep {
public:
    ev_arg_abs(cn_arg* target, cn_abs* equation);
    const char* getTypeName() const override;
    int getKindId() const override;
    void print_id() override;

protected:
    int solve() override;

private:
    cn_arg* u_;
    cn_arg* s_;
};

// An argument without a determining equation: it takes the x of a start position, else stays.
class ev_arg_none : public ev_simple {
public:
    explicit ev_arg_none(cn_arg* arg);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // always 1
};

// A guessed argument: center + error, with the guess x in [-1, 1] spanning the argument's range
// when its constraints bound it on both sides, else center -/+ the context's guess scale.
class gs_arg : public gs_simple {
public:
    explicit gs_arg(cn_arg* arg);
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // always 1
    int reset() override;      // center and scale from the range or the committed value; 1
    double getCenter() const { return center_; }

private:
    double center_ = 0.0;
};
