// network/graph/cn_arg.cpp
#include "network/graph/cn_arg.h"

#include "network/CNManager.h"
#include "network/transfer/CSTO_NFT.h"
#include "network/plans/ev_arg.h"
#include "network/plans/ev_meas.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Above this a fixed argument refuses a value from its master or slave: the two disagree.
constexpr double kTakeValueConflict = 1e-10;
// An argument "is" a constant value only when it holds it to the last bits.
constexpr double kConstMatch = 1e-15;

// Text past 1023 characters is cut off. A format with a single %s leaves b unused, which snprintf
// permits.
std::string formatName(const char* format, const char* a, const char* b = "")
{
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

bool startsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The operands of an equation among an argument's users that is a linear equation.
struct LnEqOperands {
    cn_arg* y = nullptr;
    cn_arg* m = nullptr;
    cn_arg* x = nullptr;
    cn_arg* n = nullptr;
};

// The kind test is what justifies the static_cast. On true all four operands are non-null, so
// callers may dereference them; on false ops may be empty or only partly filled.
bool lnEqOperands(cn_constr* c, LnEqOperands& ops)
{
    if (c == nullptr || c->getKind() != cnKindLnEq)
        return false;
    static_cast<cn_lnEq*>(c)->getOperands(ops.y, ops.m, ops.x, ops.n);
    return ops.y != nullptr && ops.m != nullptr && ops.x != nullptr && ops.n != nullptr;
}

// A variable that merely happens to hold the value now does not match, because equalsConst also
// demands isConst. The pattern searches below rely on this: the relation they find must stay true
// when values change.
bool isConstValue(const cn_arg* arg, double value)
{
    return arg != nullptr && arg->equalsConst(value);
}

// The partner of `self` in a pair (p, q) of the equation, or null when self is in neither place.
cn_arg* partnerIn(const cn_arg* self, cn_arg* p, cn_arg* q)
{
    if (self == p)
        return q;
    if (self == q)
        return p;
    return nullptr;
}

// The argument that the equation defines as the negation of `self` (or self as its negation).
cn_arg* negationPartner(const cn_arg* self, const LnEqOperands& e)
{
    // With n = 0 the equation is y = m*x, so a factor of -1 in either place makes y the negative
    // of the other operand: m = -1 and x = 3 give y = -3.
    if (isConstValue(e.n, 0.0)) {
        if (isConstValue(e.m, -1.0))
            return partnerIn(self, e.x, e.y);
        if (isConstValue(e.x, -1.0))
            return partnerIn(self, e.m, e.y);
    } else if (isConstValue(e.y, 0.0)) {
        // With y = 0 and a factor of 1 the equation reads 0 = x + n, so x and n are negatives of
        // each other.
        if (isConstValue(e.m, 1.0))
            return partnerIn(self, e.x, e.n);
        if (isConstValue(e.x, 1.0))
            return partnerIn(self, e.m, e.n);
    }
    return nullptr;
}

// Looks for y = pi - x. The relation reads the same from both sides (x = pi - y), so self may be
// either operand, and the factor -1 may stand in the m or the x place.
cn_arg* mirrorPartner(const cn_arg* self, const LnEqOperands& e)
{
    if (!isConstValue(e.n, kPi))
        return nullptr;
    if (isConstValue(e.m, -1.0))
        if (cn_arg* partner = partnerIn(self, e.y, e.x))
            return partner;
    if (isConstValue(e.x, -1.0))
        return partnerIn(self, e.y, e.m);
    return nullptr;
}

// Looks for y = x + pi or y = x - pi. Both offsets count, since they differ by a whole turn and so
// name the same direction.
cn_arg* oppositePartner(const cn_arg* self, const LnEqOperands& e)
{
    if (!isConstValue(e.n, kPi) && !isConstValue(e.n, -kPi))
        return nullptr;
    if (isConstValue(e.m, 1.0))
        if (cn_arg* partner = partnerIn(self, e.y, e.x))
            return partner;
    if (isConstValue(e.x, 1.0))
        return partnerIn(self, e.y, e.m);
    return nullptr;
}

}  // namespace

// ---- cn_arg --------------------------------------------------------------------------------

cn_arg::cn_arg(double x, CNManager* manager, const char* name) : cn_object(1, 0, manager, name)
{
    initArgument(x);
}

cn_arg::cn_arg(CSTO_param* transfer, CNManager* manager, const char* name)
    : cn_object(1, 0, manager, name), transfer_(transfer)
{
    initArgument(transfer != nullptr ? transfer->getValue() : 0.0);
}

cn_arg::cn_arg(const cn_arg* other, const char* name)
    : cn_object(1, 0, other != nullptr ? other->getManager() : nullptr, name)
{
    initArgument(other != nullptr ? other->getValue() : 0.0);
}

// Common tail of the three constructors. Committed value, trial value and turn base start equal,
// and registration comes last so that the manager receives an argument whose kind, state and angle
// flag are already set.
void cn_arg::initArgument(double start)
{
    value_ = start;
    evalValue_ = start;
    turnBase_ = start;
    setKind(cnKindArg);
    setState(3);
    // Only the name decides whether the argument accumulates turns, so the name passed to the
    // constructor changes how setValue treats every later value.
    isAngle_ = std::strstr(getName(), "agl.accu") != nullptr;
    if (getManager() != nullptr)
        getManager()->registerElem(this);
}

const char* cn_arg::className() const { return "cn_arg"; }

// The result is 1 even when nothing was written because the buffer is null or the length is not
// positive; a text that is too long is cut to fit.
int cn_arg::valueText(int which, char* buffer, int length) const
{
    if (buffer != nullptr && length > 0)
        std::snprintf(buffer, size_t(length), "%lf", value(which));
    return 1;
}

// Stores a trial value only (commit 0): value_ keeps the old number until commitValue. The second
// array is ignored.
int cn_arg::setValues(const double* position, const double*)
{
    if (position != nullptr)
        setValue(position[0], 0);
    return 1;
}

CSTransfObj* cn_arg::getTransferObject() const { return transfer_; }
int cn_arg::isScalar() const { return 1; }

// An argument with a determined part accepts only a value it already agrees with: holding 2.0 it
// refuses 2.001 and returns 0, but takes 2.0 + 1e-12. Without such a part any value is taken, and
// it is committed at once.
int cn_arg::takeValueFrom(cn_object* other)
{
    if (other == nullptr || other->getKind() != cnKindArg)
        return 0;
    const double v = static_cast<cn_arg*>(other)->getValue();
    if (hasDeterminedPart() && std::fabs(value_ - v) > kTakeValueConflict)
        return 0;
    setValue(v, 1);
    return 1;
}

// The duplicate gets the manager and the current value, but neither the transfer object nor the
// constraints of this argument.
cn_object* cn_arg::duplicate()
{
    return new cn_arg(this, groupName(this));
}

namespace {

// No ready constraint: the argument keeps its value. Otherwise the first ready constraint that
// can solve for the argument gives the step; the others are surplus.
ev_base* chooseArgStep(cn_arg* arg, cn_list& ready, cn_list& surplus)
{
    const int count = ready.getCount();
    if (count == 0)
        return new ev_arg_none(arg);
    ev_base* step = nullptr;
    cn_listCursor cursor(ready);
    for (int i = 0; i < count; ++i) {
        cn_object* entry = cursor.next();
        cn_constr* c = entry != nullptr ? listElement(entry)->asConstraint() : nullptr;
        // Once a step exists no further evaluator is made, so a constraint is never asked for a
        // step that would be thrown away.
        ev_base* made = (step == nullptr && c != nullptr) ? c->makeArgEvaluator(arg) : nullptr;
        // Entries that yield no step also go to surplus. With three ready constraints of which the
        // second is the first to solve, surplus ends up holding the first and the third.
        if (made != nullptr)
            step = made;
        else if (count > 1)
            surplus.append(entry);
    }
    if (step != nullptr)
        return step;
    // Without a step nothing was chosen, so nothing can be left over; the rejected constraints are
    // reported below instead.
    surplus.clear();
    if (count == 1) {
        cn_constr* c = listElement(ready.first())->asConstraint();
        std::fprintf(stderr, "ERROR(ev_arg_1 for %s): invalid constructor! (cns code %d, %s)\n", arg->getName(),
                     c != nullptr ? c->getCnsCode() : 0, c != nullptr ? c->getName() : "");
        return nullptr;
    }
    std::fprintf(stderr, "ERROR(ev_arg_1 for %s): invalid constructor! \n", arg->getName());
    cn_listCursor listing(ready);
    for (int i = 0; i < count; ++i) {
        cn_object* entry = listing.next();
        cn_constr* c = entry != nullptr ? listElement(entry)->asConstraint() : nullptr;
        std::fprintf(stderr, "\t\t(cns%2d code %d, %s)\n", i + 1, c != nullptr ? c->getCnsCode() : 0,
                     c != nullptr ? c->getName() : "");
    }
    std::fprintf(stderr, "\n");
    return nullptr;
}

}  // namespace

// The number of guesses selects the path: 0 solves from the ready constraints, 1 makes a guess
// step, and more than 1 is refused because a scalar has a single value to guess. The old
// constructor is dropped first, so a refusal leaves the argument without one.
ev_base* cn_arg::makeConstructor(cn_list& ready, cn_list& surplus, int guesses)
{
    clearConstructor();
    surplus.clear();
    const cnContext* context = getContext();
    const bool report = context != nullptr && context->DBG_P_BUILDPLAN_NOCR != 0;
    ev_base* step = nullptr;
    if (guesses == 1) {
        step = new gs_arg(this);
        // A guessed value uses none of the ready constraints, so all of them are left over.
        surplus.assign(ready);
    } else if (guesses > 1) {
        if (report)
            std::fprintf(stderr, "ERROR: No point-constructor for %d guesses!\n", guesses);
        return nullptr;
    } else {
        step = chooseArgStep(this, ready, surplus);
    }
    if (step == nullptr && report)
        std::printf("WARNING: no constructor found for rdy arg %s\n", getName());
    // Reached with null as well when no constraint could solve for the argument; the caller sees
    // that in the returned null.
    setConstructor(step);
    return step;
}

// Restarts the trial value from the committed one, discarding an uncommitted trial; the turn base
// is left as it is.
void cn_arg::ev_init() { evalValue_ = value_; }

// Makes the trial value the committed one and passes it to the transfer object. The result is 0
// when the transfer object had to be changed and 1 when it already agreed or there is none.
int cn_arg::commitValue()
{
    // Must come before the assignment, while value_ still holds the old number; notifyShown
    // follows once the new one is in place.
    notifyHidden();
    value_ = evalValue_;
    turnBase_ = value_;
    notifyShown();
    int result = 1;
    if (transfer_ != nullptr && transfer_->getValue() != value_) {   // exact: "unchanged", not "close"
        transfer_->setValue(value_, 1);
        result = 0;
    }
    cn_object::commitValue();
    return result;
}

// Returns commit unchanged. For an accumulated angle the stored number can differ from x by whole
// turns: with turn base 6.2 and x = 0.1 the floor term is floor(9.24 / 6.28) = 1, so 6.383 is
// stored, a step of 0.183 rather than a jump back of 6.1.
int cn_arg::setValue(double x, int commit)
{
    // An accumulated angle keeps turning: take the representative within pi of its turn base.
    if (isAngle_)
        x += 2.0 * kPi * std::floor((turnBase_ - x + kPi) / (2.0 * kPi));
    // Only a commit moves the turn base, so successive trials are all measured from the same base
    // and their order does not matter.
    if (commit) {
        value_ = x;
        turnBase_ = x;
    }
    evalValue_ = x;
    return commit;
}

// An argument the refused step did not reach still holds its committed value and keeps its base.
void cn_arg::keepTriedTurn()
{
    // With 6.2 committed and 6.4 tried, the base becomes 6.4 while value_ stays 6.2, so the next
    // trial lands within pi of 6.4.
    if (isAngle_ && evalValue_ != value_)   // exact: "not evaluated", not "close"
        turnBase_ = evalValue_;
}

// Counterpart of keepTriedTurn: forgets a tried turn and measures from the committed value again.
void cn_arg::countTurnsFromValue() { turnBase_ = value_; }

// The same flag picks the number to start from and where the result goes: non-zero moves and
// commits value_, 0 moves the trial value only. The sum is read back after setValue because an
// accumulated angle may have been shifted by whole turns.
double cn_arg::addToValue(double dx, int which)
{
    setValue((which != 0 ? value_ : evalValue_) + dx, which);
    return which != 0 ? value_ : evalValue_;
}

// dof_ being 0 is not enough: an argument whose fixedDof_ is non-zero is not a constant, so the
// searches for constant factors and offsets pass it over.
int cn_arg::isConst() const { return (dof_ == 0 && fixedDof_ == 0) ? 1 : 0; }

// The tolerance is absolute. Near pi neighbouring doubles are about 4.4e-16 apart, so two steps
// away still match; from 8 upwards the spacing exceeds 1e-15 and only the identical number does.
int cn_arg::equalsConst(double x) const
{
    return (isConst() && std::fabs(getValue() - x) <= kConstMatch) ? 1 : 0;
}

// sign is written only when the result is 1: it is 1 for the same argument and -1 for a known
// negation. Callers must not read it after a 0.
int cn_arg::sameOrLinked(const cn_arg* other, int& sign) const
{
    if (other == this) {
        sign = 1;
        return 1;
    }
    if (isLinkedTo(other)) {
        sign = -1;
        return 1;
    }
    return 0;
}

int cn_arg::isLinkedTo(const cn_arg* other) const
{
    if (other == nullptr)
        return 0;
    // Constants need no equation between them; their values are compared exactly, without the
    // tolerance of equalsConst.
    if (isConst() && other->isConst() && value(1) == -other->value(1))
        return 1;
    for (int i = 0; i < numUsers(); ++i) {
        LnEqOperands e;
        if (lnEqOperands(userAt(i), e) && negationPartner(this, e) == other)
            return 1;
    }
    return 0;
}

// Null when the argument has no manager, so negated, mirrored and opposite can return null for a
// constant too.
cn_arg* cn_arg::constArg(double value) const
{
    return getManager() != nullptr ? getManager()->makeConstArg(value, nullptr) : nullptr;
}

// Searches but adds no equation: a constant is answered through the manager, a variable by the
// first linear equation among its users that states the negation. Null means none is known, and
// makeNegated then builds one.
cn_arg* cn_arg::negated() const
{
    if (isConst())
        return constArg(-getValue());
    for (int i = 0; i < numUsers(); ++i) {
        LnEqOperands e;
        if (lnEqOperands(userAt(i), e))
            if (cn_arg* partner = negationPartner(this, e))
                return partner;
    }
    return nullptr;
}

cn_arg* cn_arg::mirrored() const
{
    // For a constant 1.0 this gives the constant 2.1416; the users need not be searched.
    if (isConst())
        return constArg(kPi - getValue());
    for (int i = 0; i < numUsers(); ++i) {
        LnEqOperands e;
        if (lnEqOperands(userAt(i), e))
            if (cn_arg* partner = mirrorPartner(this, e))
                return partner;
    }
    return nullptr;
}

cn_arg* cn_arg::opposite() const
{
    // The side is chosen so that a value in (-pi, pi] stays in that range: 1.0 becomes -2.1416,
    // -1.0 becomes 2.1416 and 0 becomes pi.
    if (isConst())
        return constArg(getValue() > 0 ? getValue() - kPi : getValue() + kPi);
    for (int i = 0; i < numUsers(); ++i) {
        LnEqOperands e;
        if (lnEqOperands(userAt(i), e))
            if (cn_arg* partner = oppositePartner(this, e))
                return partner;
    }
    return nullptr;
}

// Creates a new argument and the equation derived = m*this + n that ties it to this one. Callers
// pass as start the value the equation gives now, so the pair begins consistent.
cn_arg* cn_arg::makeDerived(double m, double n, const char* format, double start, netDescr** description)
{
    if (description != nullptr)
        *description = nullptr;   // the ND3lnEq description is completed with the constraint descriptions
    CNManager* manager = getManager();
    if (manager == nullptr)
        return nullptr;   // the defining equation needs the manager's constants
    cn_arg* mArg = manager->makeConstArg(m, nullptr);
    cn_arg* nArg = manager->makeConstArg(n, nullptr);
    auto* derived = new cn_arg(start, manager, formatName(format, getName()).c_str());
    // The pointer need not be kept here: the constructor links the equation to its operands and
    // registers it with the manager.
    new cn_lnEq(derived, mArg, this, nArg, manager, "");
    return derived;
}

// The equation built below, y = -1*x + 0, is of the form negationPartner recognises, so a later
// call can find this result instead of adding a second one.
cn_arg* cn_arg::makeNegated(netDescr** description)
{
    if (cn_arg* existing = negated()) {
        if (description != nullptr)
            *description = nullptr;
        return existing;
    }
    return makeDerived(-1.0, 0.0, "neg(%s)", -getValue(), description);
}

cn_arg* cn_arg::makeMirrored(netDescr** description)
{
    if (cn_arg* existing = mirrored()) {
        if (description != nullptr)
            *description = nullptr;
        return existing;
    }
    return makeDerived(-1.0, kPi, "mirror(%s)", kPi - getValue(), description);
}

cn_arg* cn_arg::makeOpposite(netDescr** description)
{
    if (cn_arg* existing = opposite()) {
        if (description != nullptr)
            *description = nullptr;
        return existing;
    }
    // Same choice of side as in opposite(): the value 1.0 gets offset -pi and starts at -2.1416.
    // If the value changes sign later the equation still counts, since oppositePartner accepts
    // both offsets.
    const bool positive = getValue() > 0;
    return makeDerived(1.0, positive ? -kPi : kPi, "opposite(%s)",
                       positive ? getValue() - kPi : getValue() + kPi, description);
}

// Searches for an existing argument equal to a*this + b*other, with a and b each 1 or -1. For a =
// 1, b = -1 an equation s = -1*u + v with u the other argument and v this one gives coefThis = 1
// and coefOther = -1, so s is returned.
cn_arg* cn_arg::combine(int a, const cn_arg* other, int b, bool tryNegated) const
{
    if (other == nullptr)
        return nullptr;
    if (isConst() && other->isConst())
        return constArg(a * value(1) + b * other->value(1));
    for (int i = 0; i < numUsers(); ++i) {
        LnEqOperands e;
        if (!lnEqOperands(userAt(i), e))
            continue;
        // s = su*u + v, with the factor the constant 1 or -1.
        cn_arg* u = nullptr;
        int su = 0;
        // The product commutes, so the constant factor may stand in the m or the x place; an
        // equation with any other factor cannot be a plain sum or difference.
        if (isConstValue(e.m, 1.0) || isConstValue(e.m, -1.0)) {
            u = e.x;
            su = e.m->getValue() > 0 ? 1 : -1;
        } else if (isConstValue(e.x, 1.0) || isConstValue(e.x, -1.0)) {
            u = e.m;
            su = e.x->getValue() > 0 ? 1 : -1;
        } else {
            continue;
        }
        cn_arg* v = e.n;
        int s1 = 0;
        int s2 = 0;
        int coefThis = 0;
        int coefOther = 0;
        // Either argument may be the multiplied operand or the offset. A known negation in a place
        // counts as well, its sign folded into the coefficient.
        if (sameOrLinked(u, s1) && other->sameOrLinked(v, s2)) {
            coefThis = su * s1;
            coefOther = s2;
        } else if (other->sameOrLinked(u, s1) && sameOrLinked(v, s2)) {
            coefThis = s2;
            coefOther = su * s1;
        } else {
            continue;
        }
        if (coefThis == a && coefOther == b)
            return e.y;
        // Here y is the negative of what is wanted, so it helps only if its own negation is known;
        // otherwise the search goes on with the next equation.
        if (coefThis == -a && coefOther == -b)
            if (cn_arg* negation = e.y->negated())
                return negation;
    }
    // Rewrites a*this as -a times the negation and searches that argument's equations. Passing
    // false ends it after one round; otherwise the search would bounce between an argument and its
    // negation.
    if (tryNegated)
        if (cn_arg* negation = negated())
            return negation->combine(-a, other, b, false);
    return nullptr;
}

// Returns an argument equal to a*this + b*other, with a and b each 1 or -1. An existing one found
// by combine is preferred; otherwise a new argument is created with its defining equation.
cn_arg* cn_arg::sum(int a, cn_arg* other, int b, netDescr** description)
{
    if (description != nullptr)
        *description = nullptr;
    if (other == nullptr)
        return nullptr;
    if (cn_arg* existing = combine(a, other, b, true))
        return existing;
    CNManager* manager = getManager();
    if (manager == nullptr)
        return nullptr;
    cn_arg* t = this;
    cn_arg* u = other;
    int c = a;
    int d = b;
    // A subtracted argument with a known negation is replaced by adding that negation, so -1 * t
    // becomes +1 * neg(t) and no new argument is needed for it.
    if (c == -1)
        if (cn_arg* negation = t->negated()) {
            t = negation;
            c = 1;
        }
    if (d == -1)
        if (cn_arg* negation = u->negated()) {
            u = negation;
            d = 1;
        }
    // One linear equation with a constant factor can negate only its product, not its offset, so
    // with two minus signs one negation must be made. t is still this argument here, because it is
    // replaced only together with c.
    if (c == -1 && d == -1) {
        t = makeNegated(nullptr);
        c = 1;
    }
    // Computed from the original operands and signs, so the substitutions above do not affect it.
    const double start = a * value(1) + b * other->value(1);
    cn_arg* plusOne = manager->makeConstArg(1.0, nullptr);
    cn_arg* minusOne = manager->makeConstArg(-1.0, nullptr);
    cn_arg* derived = nullptr;
    if (c == 1 && d == 1) {
        derived = new cn_arg(start, manager, formatName("(%s + %s)", t->getName(), u->getName()).c_str());
        new cn_lnEq(derived, plusOne, t, u, manager, "");
    } else if (c == 1) {
        // The subtracted operand goes into the product with factor -1 and the other becomes the
        // offset: t - u is stored as -1*u + t.
        derived = new cn_arg(start, manager, formatName("(%s - %s)", t->getName(), u->getName()).c_str());
        new cn_lnEq(derived, minusOne, u, t, manager, "");
    } else {
        derived = new cn_arg(start, manager, formatName("(%s - %s)", u->getName(), t->getName()).c_str());
        new cn_lnEq(derived, minusOne, t, u, manager, "");
    }
    return derived;
}

int cn_arg::isAngle() const { return isAngle_ ? 1 : 0; }

// The same four variables pass through all users, so a later constraint works on the bounds
// earlier ones left. A limit on one side only gives 0, and the bounds are then not to be used as a
// range.
int cn_arg::valueRange(double& lower, double& upper)
{
    bool lowerSet = false;
    bool upperSet = false;
    for (int i = 0; i < numUsers(); ++i)
        if (cn_constr* c = userAt(i))
            c->extraCheck(this, lower, lowerSet, upper, upperSet);
    return (lowerSet && upperSet) ? 1 : 0;
}

std::string cn_arg::displayName(int which) const
{
    const char* name = getName();
    // Both tests look at the start of the name only. An argument named otherwise keeps its name in
    // formulas even when its value is fixed.
    const bool byValue = (startsWith(name, "arg") && hasDeterminedPart()) ||
                         (isConst() && startsWith(name, "const"));
    if (!byValue)
        return name;
    char buffer[400];   // room for any double in %12.10lf
    std::snprintf(buffer, sizeof buffer, "%12.10lf", value(which));
    trimNumber(buffer);
    return buffer;
}

namespace {

// The step that solves the equation for target; none when target is no operand or when the
// operands it fills leave the equation unsolvable for it (case code 0).
template <class Step, class Equation>
ev_base* makeEquationStep(cn_object* target, Equation* equation)
{
    // Guards the static_cast below. A null result makes chooseArgStep move on to the next ready
    // constraint.
    if (target == nullptr || target->getKind() != cnKindArg)
        return nullptr;
    auto* step = new Step(static_cast<cn_arg*>(target), equation);
    if (step->getCase() == 0) {
        delete step;
        return nullptr;
    }
    return step;
}

}  // namespace

// ---- scalar equations ----------------------------------------------------------------------

cn_scalarEq::cn_scalarEq(int numArgs, CNManager* manager, const char* name, int kind, int code)
    : cn_constr(1, numArgs, manager, name)
{
    setKind(kind);
    setCnsCode(code);
}

// In the check role the constraint is only tested and adds no equation to the count; type is the
// same in both cases.
int cn_scalarEq::getEquations(int& n, int& type) const
{
    n = hasRole(cnRoleCheck) ? 0 : 1;
    type = 3;
    return 1;
}

int cn_scalarEq::holds(int which) const
{
    return checkRelationHolds(residual(which));
}

double cn_scalarEq::holdsValue(int which) const
{
    return holds(which) ? 1.0 : 0.0;
}

// Null when the place is empty or holds something other than an argument; every reader of operands
// has to allow for that.
cn_arg* cn_scalarEq::argAt(int index) const
{
    cn_object* object = objectAt(index);
    return (object != nullptr && object->getKind() == cnKindArg) ? static_cast<cn_arg*>(object) : nullptr;
}

// Returns 2 when the name already reads like this and 1 when it was replaced, so callers can tell
// whether the text changed.
int cn_scalarEq::takeFormula(const std::string& text)
{
    if (text == getName())
        return 2;
    setName(text.c_str());
    return 1;
}

// To be called at the end of the concrete constructor: relationText is virtual and reads the
// operands, so the class must be complete and setObjects done. The name is settled before the
// manager registers the equation.
void cn_scalarEq::finishConstruction(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        relationText();
    if (getManager() != nullptr)
        getManager()->registerElem(this);
}

namespace {

// A missing operand counts as 0, which lets the residuals be computed without null tests.
double val(const cn_arg* arg, int which)
{
    return arg != nullptr ? arg->value(which) : 0.0;
}

const char* plainName(const cn_arg* arg)
{
    return arg != nullptr ? arg->getName() : "";
}

std::string display(const cn_arg* arg)
{
    return arg != nullptr ? arg->displayName(1) : std::string();
}

std::string join(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += part;
    return text;
}

}  // namespace

// cn_lnEq: y = m*x + n

cn_lnEq::cn_lnEq(cn_arg* y, cn_arg* m, cn_arg* x, cn_arg* n, CNManager* manager, const char* name)
    : cn_scalarEq(4, manager, name, cnKindLnEq, cnCodeLnEq)
{
    linkObjects(y, m, x, n);
    // The order fixes the places: getOperands reads y, m, x and n back from indices 0 to 3.
    setObjects(y, m, x, n);
    finishConstruction(name);
}

const char* cn_lnEq::className() const { return "cn_lnEq"; }

int cn_lnEq::relationText()
{
    cn_arg *y, *m, *x, *n;
    getOperands(y, m, x, n);
    const std::string r = formulaRelation();
    const std::string ys = display(y), ms = display(m), xs = display(x), ns = display(n);
    std::string text;
    // Factors of 1 and -1 and a zero offset are left out of the text, which needs real constants:
    // a variable that is 1 at the moment is still written by name.
    if (isConstValue(n, 0.0)) {
        if (isConstValue(m, 1.0))
            text = join({ys, " ", r, " ", xs});
        else if (isConstValue(x, 1.0))
            text = join({ys, " ", r, " ", ms});
        else if (isConstValue(m, -1.0))
            text = join({ys, " ", r, " -", xs});
        else if (isConstValue(x, -1.0))
            text = join({ys, " ", r, " -", ms});
        else
            text = join({ys, " ", r, " ", ms, " * ", xs});
    } else {
        // With a factor of -1 the offset is written first, giving "n - x" rather than "-x + n".
        if (isConstValue(m, 1.0))
            text = join({ys, " ", r, " ", xs, " + ", ns});
        else if (isConstValue(x, 1.0))
            text = join({ys, " ", r, " ", ms, " + ", ns});
        else if (isConstValue(m, -1.0))
            text = join({ys, " ", r, " ", ns, " - ", xs});
        else if (isConstValue(x, -1.0))
            text = join({ys, " ", r, " ", ns, " - ", ms});
        else
            text = join({ys, " ", r, " ", ms, " * ", xs, " + ", ns});
    }
    return takeFormula(text);
}

double cn_lnEq::residual(int which) const
{
    cn_arg *y, *m, *x, *n;
    getOperands(y, m, x, n);
    const double r = val(y, which) - (val(m, which) * val(x, which) + val(n, which));
    // An accumulated angle set equal to a plain angle takes the representative nearest its last
    // value (cn_arg::setValue), so the two agree only up to whole turns.
    const bool angleAsTurns = isConstValue(m, 1.0) && isConstValue(n, 0.0) && y != nullptr &&
                              x != nullptr && y->isAngle() != x->isAngle();
    if (!angleAsTurns)
        return r;
    // Folds the difference into [-pi, pi): r = 6.2842 gives floor(9.4258 / 6.2832) = 1 and leaves
    // 0.001, so a whole turn between the two does not count as a violation.
    return r - 2.0 * kPi * std::floor((r + kPi) / (2.0 * kPi));
}

ev_base* cn_lnEq::makeArgEvaluator(cn_object* target) { return makeEquationStep<ev_arg_lnEq>(target, this); }
ev_base* cn_lnEq::makeMeasurement() { return new ms_lnEq(this); }

void cn_lnEq::getOperands(cn_arg*& y, cn_arg*& m, cn_arg*& x, cn_arg*& n) const
{
    y = argAt(0);
    m = argAt(1);
    x = argAt(2);
    n = argAt(3);
}

// cn_atan2: y = atan2(a, b)

cn_atan2::cn_atan2(cn_arg* y, cn_arg* a, cn_arg* b, CNManager* manager, const char* name)
    : cn_scalarEq(3, manager, name, cnKindAtan2, cnCodeAtan2)
{
    linkObjects(y, a, b);
    setObjects(y, a, b);
    finishConstruction(name);
}

const char* cn_atan2::className() const { return "cn_atan2"; }

int cn_atan2::relationText()
{
    cn_arg *y, *a, *b;
    getOperands(y, a, b);
    const std::string r = formulaRelation();
    // atan2(a, 1) equals atan(a), so the shorter form is used when b is the constant 1.
    if (isConstValue(b, 1.0))
        return takeFormula(join({plainName(y), " ", r, " atan(", plainName(a), ")"}));
    return takeFormula(join({plainName(y), " ", r, " atan2(", plainName(a), ", ", plainName(b), ")"}));
}

double cn_atan2::residual(int which) const
{
    cn_arg *y, *a, *b;
    getOperands(y, a, b);
    // The difference is taken without folding whole turns, so it vanishes only for a y within
    // atan2's own range of -pi to pi.
    return val(y, which) - std::atan2(val(a, which), val(b, which));
}

ev_base* cn_atan2::makeArgEvaluator(cn_object* target) { return makeEquationStep<ev_arg_atan2>(target, this); }
ev_base* cn_atan2::makeMeasurement() { return new ms_atan2(this); }

void cn_atan2::getOperands(cn_arg*& y, cn_arg*& a, cn_arg*& b) const
{
    y = argAt(0);
    a = argAt(1);
    b = argAt(2);
}

// cn_unaryEq, cn_sin, cn_cos, cn_abs: y = f(x)

// Registering stays with each function's constructor: the manager must see the finished class.
cn_unaryEq::cn_unaryEq(cn_arg* y, cn_arg* x, CNManager* manager, const char* name, int kind, int code,
                       const char* function)
    : cn_scalarEq(2, manager, name, kind, code), function_(function)
{
    linkObjects(y, x);
    setObjects(y, x);
}

// One text serves all the functions: function_ supplies the word, and the operands appear by name,
// even constants.
int cn_unaryEq::relationText()
{
    return takeFormula(
        join({plainName(argAt(0)), " ", formulaRelation(), " ", function_, "(", plainName(argAt(1)), ")"}));
}

void cn_unaryEq::getOperands(cn_arg*& y, cn_arg*& x) const
{
    y = argAt(0);
    x = argAt(1);
}

cn_sin::cn_sin(cn_arg* y, cn_arg* x, CNManager* manager, const char* name)
    : cn_unaryEq(y, x, manager, name, cnKindSin, cnCodeSin, "sin")
{
    finishConstruction(name);
}

const char* cn_sin::className() const { return "cn_sin"; }

double cn_sin::residual(int which) const
{
    // Different x can satisfy the same y: 0.5 fits pi/6 as well as 5*pi/6. The residual does not
    // tell these branches apart.
    return val(argAt(0), which) - std::sin(val(argAt(1), which));
}

ev_base* cn_sin::makeArgEvaluator(cn_object* target) { return makeEquationStep<ev_arg_sin>(target, this); }
ev_base* cn_sin::makeMeasurement() { return new ms_sin(this); }

cn_cos::cn_cos(cn_arg* y, cn_arg* x, CNManager* manager, const char* name)
    : cn_unaryEq(y, x, manager, name, cnKindCos, cnCodeCos, "cos")
{
    finishConstruction(name);
}

const char* cn_cos::className() const { return "cn_cos"; }

double cn_cos::residual(int which) const
{
    // x and -x give the same residual, so the sign of the angle is not fixed by this equation.
    return val(argAt(0), which) - std::cos(val(argAt(1), which));
}

ev_base* cn_cos::makeArgEvaluator(cn_object* target) { return makeEquationStep<ev_arg_cos>(target, this); }
ev_base* cn_cos::makeMeasurement() { return new ms_cos(this); }

cn_abs::cn_abs(cn_arg* y, cn_arg* x, CNManager* manager, const char* name)
    : cn_unaryEq(y, x, manager, name, cnKindAbs, cnCodeAbs, "abs")
{
    finishConstruction(name);
}

const char* cn_abs::className() const { return "cn_abs"; }

double cn_abs::residual(int which) const
{
    // For y = 2 both x = 2 and x = -2 give 0. A negative y can never be met: y = -1 leaves at most
    // -1.
    return val(argAt(0), which) - std::fabs(val(argAt(1), which));
}

ev_base* cn_abs::makeArgEvaluator(cn_object* target) { return makeEquationStep<ev_arg_abs>(target, this); }
ev_base* cn_abs::makeMeasurement() { return new ms_abs(this); }
