// network/graph/cn_arg.h
//
// cn_arg: a scalar network object with one DOF (a length, an angle, a coordinate, a constant),
// holding the committed value of the last solve and the evaluation value of the running plan.
// The five scalar equations relate arguments; derived arguments (negation, mirror, opposite,
// sums) are made once, by a defining cn_lnEq, and found again through that equation.
#pragma once

#include "drawing/Pi.h"
#include "network/graph/cn_constr.h"

class CSTO_param;

class cn_arg : public cn_object {
public:
    cn_arg(double x, CNManager* manager, const char* name);
    // Bound to any parameter transfer object (an element's or a manager constant's); not owned.
    cn_arg(CSTO_param* transfer, CNManager* manager, const char* name);
    cn_arg(const cn_arg* other, const char* name);                           // other's manager and value

    const char* className() const override;
    int valueText(int which, char* buffer, int length) const override;   // "%lf" of value(which)
    int setValues(const double* position, const double* direction) override;
    CSTransfObj* getTransferObject() const override;
    int isScalar() const override;
    int takeValueFrom(cn_object* other) override;   // 0 refuses a conflicting value of a fixed argument
    cn_object* duplicate() override;
    ev_base* makeConstructor(cn_list& ready, cn_list& surplus, int guesses) override;
    void ev_init() override;
    int commitValue() override;                     // 0 when the transfer object was written

    // Final and inline: read for every point, distance and angle on every drag step.
    virtual double getEvalValue() const final;
    virtual double getValue() const final;
    virtual double value(int which) const final;    // committed (which != 0) or evaluation value
    virtual int setValue(double x, int commit);     // angles are unwrapped around their turn base
    virtual double addToValue(double dx, int which);
    virtual int isConst() const;                    // no DOF and no fix
    virtual int equalsConst(double x) const;
    virtual int sameOrLinked(const cn_arg* other, int& sign) const;
    virtual int isLinkedTo(const cn_arg* other) const;   // other is this argument's negation
    virtual cn_arg* negated() const;
    virtual cn_arg* makeNegated(netDescr** description);
    virtual cn_arg* mirrored() const;
    virtual cn_arg* makeMirrored(netDescr** description);
    virtual cn_arg* opposite() const;
    virtual cn_arg* makeOpposite(netDescr** description);
    virtual cn_arg* combine(int a, const cn_arg* other, int b, bool tryNegated) const;   // a*this + b*other
    virtual cn_arg* sum(int a, cn_arg* other, int b, netDescr** description);
    virtual int isAngle() const;

    // An accumulated angle counts its turns from the committed value, or, after a refused step
    // of the running change, from the value that step tried: a drive that goes on turning while
    // the mechanism is held keeps its count.
    void keepTriedTurn();         // before a refused step is rolled back
    void countTurnsFromValue();   // at the start of a change

    // Bounds that the user constraints put on the value; 1 when both are set.
    int valueRange(double& lower, double& upper);
    // The name, or the value for a fixed "arg…" argument and a "const…" constant.
    std::string displayName(int which) const;

private:
    void initArgument(double start);
    cn_arg* makeDerived(double m, double n, const char* format, double start, netDescr** description);
    cn_arg* constArg(double value) const;   // the manager's constant of that value

    double value_ = 0.0;
    double evalValue_ = 0.0;
    double turnBase_ = 0.0;
    bool isAngle_ = false;
    CSTO_param* transfer_ = nullptr;
};

inline double cn_arg::getEvalValue() const { return evalValue_; }
inline double cn_arg::getValue() const { return value_; }
inline double cn_arg::value(int which) const { return which != 0 ? getValue() : getEvalValue(); }

// The scalar equations; each holds one equation over its arguments in the order given.
class cn_scalarEq : public cn_constr {
public:
    int getEquations(int& n, int& type) const override;   // 0 equations once an inequality
    int holds(int which) const override;
    double holdsValue(int which) const override;

protected:
    cn_scalarEq(int numArgs, CNManager* manager, const char* name, int kind, int code);
    cn_arg* argAt(int index) const;
    // Makes text the name; 2 when it was the name already, 1 when it changed.
    int takeFormula(const std::string& text);
    void finishConstruction(const char* name);   // formula as name when empty; registers
};

class cn_lnEq : public cn_scalarEq {   // y = m*x + n
public:
    cn_lnEq(cn_arg* y, cn_arg* m, cn_arg* x, cn_arg* n, CNManager* manager, const char* name);
    const char* className() const override;
    int relationText() override;
    double residual(int which) const override;
    ev_base* makeArgEvaluator(cn_object* target) override;
    ev_base* makeMeasurement() override;
    void getOperands(cn_arg*& y, cn_arg*& m, cn_arg*& x, cn_arg*& n) const;
};

class cn_atan2 : public cn_scalarEq {   // y = atan2(a, b)
public:
    cn_atan2(cn_arg* y, cn_arg* a, cn_arg* b, CNManager* manager, const char* name);
    const char* className() const override;
    int relationText() override;
    double residual(int which) const override;
    ev_base* makeArgEvaluator(cn_object* target) override;
    ev_base* makeMeasurement() override;
    void getOperands(cn_arg*& y, cn_arg*& a, cn_arg*& b) const;
};

// y = f(x) for a named function f: the operands, their links and the formula "y = f(x)" are
// shared; each function brings its residual and its steps.
class cn_unaryEq : public cn_scalarEq {
public:
    int relationText() override;
    void getOperands(cn_arg*& y, cn_arg*& x) const;

protected:
    // function: the name written in the formula, a string literal (not copied).
    cn_unaryEq(cn_arg* y, cn_arg* x, CNManager* manager, const char* name, int kind, int code,
               const char* function);

private:
    const char* function_;
};

class cn_sin : public cn_unaryEq {   // y = sin(x)
public:
    cn_sin(cn_arg* y, cn_arg* x, CNManager* manager, const char* name);
    const char* className() const override;
    double residual(int which) const override;
    ev_base* makeArgEvaluator(cn_object* target) override;
    ev_base* makeMeasurement() override;
};

class cn_cos : public cn_unaryEq {   // y = cos(x)
public:
    cn_cos(cn_arg* y, cn_arg* x, CNManager* manager, const char* name);
    const char* className() const override;
    double residual(int which) const override;
    ev_base* makeArgEvaluator(cn_object* target) override;
    ev_base* makeMeasurement() override;
};

class cn_abs : public cn_unaryEq {   // y = |x|
public:
    cn_abs(cn_arg* y, cn_arg* x, CNManager* manager, const char* name);
    const char* className() const override;
    double residual(int which) const override;
    ev_base* makeArgEvaluator(cn_object* target) override;
    ev_base* makeMeasurement() override;
};
