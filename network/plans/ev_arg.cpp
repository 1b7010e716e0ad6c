// network/plans/ev_arg.cpp
#include "network/plans/ev_arg.h"

#include "network/cnContext.h"
#include "network/graph/cn_arg.h"

#include <cmath>

namespace {

constexpr double kQuarterPi = 0.7853981633974483;
// The fixed point of cos: c = cos(c).
constexpr double kCosFixedPoint = 0.7390851332151607;

bool nearZero(double v) { return std::fabs(v) < kEvDegenerateEps; }

double ev(const cn_arg* arg) { return arg->getEvalValue(); }
void put(cn_arg* arg, double v) { arg->setValue(v, 0); }

// Which operands are the target, as bits in operand order (first operand bit 0).
int targetBits(const cn_arg* target, std::initializer_list<cn_arg*> operands)
{
    int bits = 0;
    int bit = 1;
    for (const cn_arg* operand : operands) {
        if (operand == target)
            bits |= bit;
        bit <<= 1;
    }
    return bits;
}

// Case code of y = m*x + n by the target bits (y 1, m 2, x 4, n 8); 0: not solvable this way.
int lnEqCase(int bits)
{
    static const int kCaseByBits[16] = {
        0,    // none
        1,    // y
        3,    // m
        8,    // y, m
        4,    // x
        9,    // y, x
        15,   // m, x
        14,   // y, m, x
        2,    // n
        10,   // y, n
        11,   // m, n
        7,    // y, m, n
        12,   // x, n
        6,    // y, x, n
        13,   // m, x, n
        5,    // y, m, x, n
    };
    return kCaseByBits[bits & 15];
}

// T = atan2(C, A) by the target bits (T 1, C 2, A 4).
int atan2Case(int bits)
{
    switch (bits) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 7: return 4;
    case 6: return 5;
    default: return 0;
    }
}

// One-operand functions by the target bits (first 1, second 2): codes 1, 2, 3.
int unaryCase(int bits) { return bits; }

const char* argName(const cn_arg* arg) { return arg != nullptr ? arg->getName() : ""; }

}  // namespace

// ---- ArgEquationStep ------------------------------------------------------------------------

ArgEquationStep::ArgEquationStep(cn_arg* target, int numOperands)
    : ev_simple(target, numOperands, 1, target->getName())
{
}

int ArgEquationStep::evaluate()
{
    auto* target = static_cast<cn_arg*>(getTarget());
    const double before = ev(target);
    if (solve() == 0)
        return 0;
    if (std::isfinite(ev(target)))
        return 1;
    put(target, before);   // a failed step leaves the value as it was
    return 0;
}

cn_constr* ArgEquationStep::getCns(int) const { return ev_simple::getCns(0); }
cn_constr* ArgEquationStep::getCnsGrow(int) { return ev_simple::getCns(0); }

void ArgEquationStep::attach(cn_constr* equation, std::initializer_list<cn_arg*> operands,
                             int (*caseByBits)(int))
{
    const cn_arg* target = static_cast<const cn_arg*>(getTarget());
    case_ = caseByBits(targetBits(target, operands));
    int i = 0;
    for (cn_arg* operand : operands)
        setArg(i++, operand);
    constraints().at(0) = equation;
    if (case_ != 0)
        equation->markSolved(true);
}

// ---- ev_arg_lnEq ---------------------------------------------------------------------------

ev_arg_lnEq::ev_arg_lnEq(cn_arg* target, cn_lnEq* equation) : ArgEquationStep(target, 4)
{
    equation->getOperands(y_, m_, x_, n_);
    attach(equation, {y_, m_, x_, n_}, lnEqCase);
}

const char* ev_arg_lnEq::getTypeName() const { return "ev_arg_lnEq"; }
int ev_arg_lnEq::getKindId() const { return evKindArgLnEq; }

int ev_arg_lnEq::solve()
{
    const double y = ev(y_), m = ev(m_), x = ev(x_), n = ev(n_);
    cn_arg* t = static_cast<cn_arg*>(getTarget());
    switch (case_) {
    case 1:   // y = m*x + n
        put(y_, m * x + n);
        return 1;
    case 2:   // n = y - m*x
        put(n_, y - m * x);
        return 1;
    case 3:   // m = (y - n) / x; x = 0 leaves any m when y = n
        if (nearZero(x))
            return nearZero(y - n) ? 1 : 0;
        put(m_, (y - n) / x);
        return 1;
    case 4:   // x = (y - n) / m
        if (nearZero(m))
            return nearZero(y - n) ? 1 : 0;
        put(x_, (y - n) / m);
        return 1;
    case 5:   // t = t*t + t  ->  t = 0
        put(t, 0.0);
        return 1;
    case 6:   // t = m*t + t  ->  m*t = 0
        if (!nearZero(m))
            put(t, 0.0);
        return 1;
    case 7:   // t = t*x + t  ->  t*x = 0
        if (!nearZero(x))
            put(t, 0.0);
        return 1;
    case 8:   // t = t*x + n  ->  t = n / (1 - x)
        if (nearZero(1.0 - x))
            return nearZero(n) ? 1 : 0;
        put(t, n / (1.0 - x));
        return 1;
    case 9:   // t = m*t + n  ->  t = n / (1 - m)
        if (nearZero(1.0 - m))
            return nearZero(n) ? 1 : 0;
        put(t, n / (1.0 - m));
        return 1;
    case 10:   // t = m*x + t holds only when m*x = 0
        return nearZero(m * x) ? 1 : 0;
    case 11:   // y = t*x + t  ->  t = y / (x + 1)
        if (nearZero(x + 1.0))
            return nearZero(y) ? 1 : 0;
        put(t, y / (x + 1.0));
        return 1;
    case 12:   // y = m*t + t  ->  t = y / (m + 1)
        if (nearZero(m + 1.0))
            return nearZero(y) ? 1 : 0;
        put(t, y / (m + 1.0));
        return 1;
    case 13: {   // y = t² + t  ->  t = -1/2 -/+ sqrt(y + 1/4), the root on the current side
        if (y < -0.25)
            return 0;
        const double a = std::sqrt(y + 0.25);
        put(t, (m + x + n) / 3.0 < -0.5 ? -0.5 - a : -0.5 + a);
        return 1;
    }
    case 14: {   // t = t² + n  ->  t = 1/2 -/+ sqrt(1/4 - n)
        if (n > 0.25)
            return 0;
        const double a = std::sqrt(0.25 - n);
        put(t, (y + m + x) / 3.0 < 0.5 ? 0.5 - a : 0.5 + a);
        return 1;
    }
    case 15: {   // y = t² + n  ->  t = -/+ sqrt(y - n)
        if (y < n)
            return 0;
        const double a = std::sqrt(y - n);
        put(t, (m + x) / 2.0 < 0.0 ? -a : a);
        return 1;
    }
    default:
        return 0;
    }
}

void ev_arg_lnEq::print_id()
{
    const char *y = argName(y_), *m = argName(m_), *x = argName(x_), *n = argName(n_);
    std::fprintf(stderr, "ev_arg_lnEq( %s ) ", getName());
    switch (case_) {
    case 1: std::fprintf(stderr, "%s = %s * %s + %s", y, m, x, n); break;
    case 2: std::fprintf(stderr, "%s = %s - %s * %s", n, y, m, x); break;
    case 3: std::fprintf(stderr, "%s = (%s - %s) / %s", m, y, n, x); break;
    case 4: std::fprintf(stderr, "%s = (%s - %s) / %s", x, y, n, m); break;
    case 5: std::fprintf(stderr, "%s = %s * %s + %s, 4equal -> is 0", y, m, x, n); break;
    case 6: std::fprintf(stderr, "(CC3M) %s == %s * %s + %s", y, m, x, n); break;
    case 7: std::fprintf(stderr, "(CC3X) %s == %s * %s + %s", y, m, x, n); break;
    case 8: std::fprintf(stderr, "(CCYM) %s == %s * %s + %s", y, m, x, n); break;
    case 9: std::fprintf(stderr, "(CCYX) %s == %s * %s + %s", y, m, x, n); break;
    case 10: std::fprintf(stderr, "(CCYN) %s == %s * %s + %s", y, m, x, n); break;
    case 11: std::fprintf(stderr, "(CCMN) %s == %s * %s + %s", y, m, x, n); break;
    case 12: std::fprintf(stderr, "(CCXN) %s == %s * %s + %s", y, m, x, n); break;
    case 13: std::fprintf(stderr, "%s = -0.5 +-sqrt(0.25 + %s)", m, y); break;
    case 14: std::fprintf(stderr, "%s = 0.5 +-sqrt(0.25 - %s)", m, n); break;
    case 15: std::fprintf(stderr, "%s = +-sqrt(%s - %s)", m, y, n); break;
    default: std::fprintf(stderr, "???"); break;
    }
    std::fprintf(stderr, "\n");
}

// ---- ev_arg_atan2 --------------------------------------------------------------------------

ev_arg_atan2::ev_arg_atan2(cn_arg* target, cn_atan2* equation) : ArgEquationStep(target, 3)
{
    equation->getOperands(t_, c_, a_);
    attach(equation, {t_, c_, a_}, atan2Case);
}

const char* ev_arg_atan2::getTypeName() const { return "ev_arg_atan2"; }
int ev_arg_atan2::getKindId() const { return evKindArgAtan2; }

int ev_arg_atan2::solve()
{
    const double T = ev(t_), C = ev(c_), A = ev(a_);
    switch (case_) {
    case 1:   // T = atan2(C, A)
        put(t_, std::atan2(C, A));
        return 1;
    case 2:   // C = tan(T) * A; atan2 only gives T back when A lies on the side of cos T
        if (!(A * std::cos(T) > 0.0))
            return 0;
        put(c_, std::tan(T) * A);
        return 1;
    case 3: {   // A = C / tan(T); C must lie on the side of sin T
        const double t = std::tan(T);
        if (nearZero(t))   // T = 0 or pi: any A on the side of cos T, with C = 0
            return (nearZero(C) && A * std::cos(T) > 0.0) ? 1 : 0;
        if (!(C * std::sin(T) > 0.0))
            return 0;
        put(a_, C / t);
        return 1;
    }
    case 4:   // t = atan2(t, t) holds for t = pi/4
        put(t_, kQuarterPi);
        return 1;
    case 5:   // T = atan2(v, v): pi/4 for v > 0, -3pi/4 for v < 0, 0 for v = 0
        return std::fabs(std::remainder(T - std::atan2(C, A), 2.0 * kPi)) < kEvAngleEps ? 1 : 0;
    default:
        return 0;
    }
}

void ev_arg_atan2::print_id()
{
    std::fprintf(stderr, "ev_arg_atan2( %s ) - T:%s, C:%s, A:%s\n", getName(), argName(t_), argName(c_),
                 argName(a_));
}

// ---- ev_arg_sin, ev_arg_cos, ev_arg_abs ----------------------------------------------------

ev_arg_sin::ev_arg_sin(cn_arg* target, cn_sin* equation) : ArgEquationStep(target, 2)
{
    equation->getOperands(s_, a_);
    attach(equation, {s_, a_}, unaryCase);
}

const char* ev_arg_sin::getTypeName() const { return "ev_arg_sin"; }
int ev_arg_sin::getKindId() const { return evKindArgSin; }

int ev_arg_sin::solve()
{
    switch (case_) {
    case 1:
        put(s_, std::sin(ev(a_)));
        return 1;
    case 2: {   // A = arcsin S, the principal value
        const double s = ev(s_);
        if (s > 1.0 || s < -1.0)
            return 0;
        put(a_, std::asin(s));
        return 1;
    }
    case 3:   // t = sin t holds only for t = 0
        put(s_, 0.0);
        put(a_, 0.0);
        return 1;
    default:
        return 0;
    }
}

void ev_arg_sin::print_id()
{
    std::fprintf(stderr, "ev_arg_sin( %s ) - S:%s, A:%s\n", getName(), argName(s_), argName(a_));
}

ev_arg_cos::ev_arg_cos(cn_arg* target, cn_cos* equation) : ArgEquationStep(target, 2)
{
    equation->getOperands(c_, a_);
    attach(equation, {c_, a_}, unaryCase);
}

const char* ev_arg_cos::getTypeName() const { return "ev_arg_cos"; }
int ev_arg_cos::getKindId() const { return evKindArgCos; }

int ev_arg_cos::solve()
{
    switch (case_) {
    case 1:
        put(c_, std::cos(ev(a_)));
        return 1;
    case 2: {   // A = arccos C, the principal value
        const double c = ev(c_);
        if (c > 1.0 || c < -1.0)
            return 0;
        put(a_, std::acos(c));
        return 1;
    }
    case 3:   // t = cos t
        put(c_, kCosFixedPoint);
        put(a_, kCosFixedPoint);
        return 1;
    default:
        return 0;
    }
}

void ev_arg_cos::print_id()
{
    std::fprintf(stderr, "ev_arg_cos( %s ) - C:%s, A:%s\n", getName(), argName(c_), argName(a_));
}

ev_arg_abs::ev_arg_abs(cn_arg* target, cn_abs* equation) : ArgEquationStep(target, 2)
{
    equation->getOperands(u_, s_);
    attach(equation, {u_, s_}, unaryCase);
}

const char* ev_arg_abs::getTypeName() const { return "ev_arg_abs"; }
int ev_arg_abs::getKindId() const { return evKindArgAbs; }

int ev_arg_abs::solve()
{
    switch (case_) {
    case 1:
        put(u_, std::fabs(ev(s_)));
        return 1;
    case 2: {   // S = -/+ U: the sign S had when last committed
        const double u = ev(u_);
        if (u < 0.0)
            return 0;
        put(s_, s_->getValue() < 0.0 ? -u : u);
        return 1;
    }
    case 3:   // t = |t|
        put(u_, std::fabs(ev(u_)));
        return 1;
    default:
        return 0;
    }
}

void ev_arg_abs::print_id()
{
    std::fprintf(stderr, "ev_arg_abs( %s ) - U:%s, S:%s\n", getName(), argName(u_), argName(s_));
}

// ---- ev_arg_none, gs_arg -------------------------------------------------------------------

ev_arg_none::ev_arg_none(cn_arg* arg) : ev_simple(arg, 0, 1, arg->getName()) {}

const char* ev_arg_none::getTypeName() const { return "ev_arg_none"; }
int ev_arg_none::getKindId() const { return evKindArgNone; }

int ev_arg_none::evaluate()
{
    if (hasInitValues() != 0)
        put(static_cast<cn_arg*>(getTarget()), getInitPosition()[0]);
    return 1;
}

gs_arg::gs_arg(cn_arg* arg) : gs_simple(arg, 0, 1, arg->getName()) {}

const char* gs_arg::getTypeName() const { return "gs_arg"; }
int gs_arg::getKindId() const { return evKindGsArg; }

int gs_arg::reset()
{
    auto* arg = static_cast<cn_arg*>(getTarget());
    double lower = 0.0;
    double upper = 0.0;
    if (arg->valueRange(lower, upper) != 0) {
        center_ = (lower + upper) / 2.0;
        scale_ = (upper - lower) / 2.0;
    } else {
        center_ = arg->value(1);
        if (const cnContext* context = arg->getContext())
            scale_ = context->guessScale;
    }
    return 1;
}

int gs_arg::evaluate()
{
    put(static_cast<cn_arg*>(getTarget()), center_ + error_);
    return 1;
}
