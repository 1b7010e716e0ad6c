// network/graph/cn_constr.h
//
// cn_constr: a relation over an ordered list of objects contributing scalar equations to the DOF
// distribution; in a plan it determines one target object or only checks. cn_netLink ties one
// object of two networks together; cn_isSub makes an object a part of another. A constraint lives
// exactly as long as all its objects: the death of any of them kills it.
#pragma once

#include "network/graph/cn_element.h"

class netDescr;

// Relation kinds of an inequality (cn_constr::setRelation).
enum cnRelationKind {
    cnRelEqual = 0,        // "=="
    cnRelGreaterEq = 1,    // ">="
    cnRelLessEq = 2,       // "<="
    cnRelGreater = 3,      // ">"
    cnRelLess = 4,         // "<"
    cnRelNotEqual = 5,     // "!="
};

// Constraint codes (cn_constr::getCnsCode).
enum cnConstraintCode {
    cnCodeNone = 0,
    cnCodeNetLink = 1,
    cnCodeIsSub = 2,
    cnCodeSin = 4,
    cnCodeCos = 5,
    cnCodeAbs = 6,
    cnCodeLnEq = 7,
    cnCodeAtan2 = 8,
};

// A residual within this of its bound counts as meeting it (model units). Fixed, not a tuning
// knob: recorded plans and the planar inequalities rely on the same value.
constexpr double kRelationEps = 0.0001;

// Whether a residual satisfies the relation kind; other kinds and NaN never hold.
bool relationHolds(double residual, int kind);
// "==", ">=", "<=", ">", "<", "!=" for kinds 0-5, "?" for any other.
const char* relationKindText(int kind);

class cn_constr : public cn_element {
public:
    cn_constr(int equations, int numArgs, CNManager* manager, const char* name);   // does not register
    ~cn_constr() override;

    int killYourSelf(int sameObj) override;   // objects are told (unless disabled), then deleted
    bool getPosition(double& x, double& y) const override;   // average of the objects that have one
    int notifyDel(cn_element* dying) override;
    const char* className() const override;
    int valueText(int which, char* buffer, int length) const override;
    int isFree() const final;   // isFreeElement answers for it without the call
    int canChange() const override;
    int getEquations(int& n, int& type) const override;
    int getDof(int& n, int& type) const override;
    int linkedDof(bool recursive) const override;
    void print() const override;
    int relationText() override;

    virtual CSTransfObj* getTransferObject() const;
    virtual int passesThrough() const;           // 1: also entered in the users of masters
    virtual void disable();
    virtual void enable();
    virtual int acceptsPair(cn_object* object, cn_list& seen);
    virtual int extraCount(cn_object* object, cn_list& objs, cn_list& seen);
    virtual int collectObjects(cn_list& list);
    virtual void collectRoots(cn_list& list);
    virtual int isActive() const;
    virtual int setActive(int flag);
    virtual void redirect(cn_object* oldObject, cn_object* newObject, int mode);
    virtual double residual(int which) const = 0;   // committed values (1) or evaluation values (0)
    virtual int holds(int which) const = 0;
    virtual double holdsValue(int which) const = 0;
    virtual int setRelation(int kind);
    virtual ev_base* makeArgEvaluator(cn_object* target);   // the caller owns the step
    virtual ev_base* makeMeasurement();
    virtual int extraCheck(cn_object* object, double& lower, bool& lowerSet, double& upper, bool& upperSet);
    virtual cn_object* findObject(const cn_object* object) const;   // first other object

    void linkObjects(cn_object* a, cn_object* b);
    void linkObjects(cn_object* a, cn_object* b, cn_object* c);
    void linkObjects(cn_object* a, cn_object* b, cn_object* c, cn_object* d);
    void setObjects(cn_object* a, cn_object* b);
    void setObjects(cn_object* a, cn_object* b, cn_object* c);
    void setObjects(cn_object* a, cn_object* b, cn_object* c, cn_object* d);
    void markSolved(bool solved);
    // Not virtual: every solve asks them of every constraint, and no constraint kind differs, so
    // the constraint's table of calls stays unread.
    int buildDirection(bool check);
    int usesToken(const cn_object* object) const;
    double argValue(int which) const;               // the carried scalar argument; 0 without one
    void updateDirection(cn_list& list);
    cn_object* nextOtherObject(int& cursor, cn_object* object);
    void printObjects() const;

    int numObjects() const;
    cn_object* objectAt(int index) const;     // null beyond the count
    bool hasObject(const cn_object* object) const;
    int getNumArgs() const { return numArgs_; }
    int getSolvedCount() const { return solvedCount_; }
    cn_object* getTarget() const { return target_; }
    int getRelation() const { return relation_; }
    int getCnsCode() const { return cnsCode_; }
    int equations() const { return fixedDof_ - dof_; }
    bool isDisabled() const { return hasRole(cnRoleDisabled); }

protected:
    void setCnsCode(int code) { cnsCode_ = code; }
    // The scalar argument a planar constraint carries (read by argValue); null for none.
    void setCarriedArg(class cn_arg* arg) { arg_ = arg; }
    // Text of the relation in formulas: "=" for an equation, else the kind's text.
    const char* formulaRelation() const;
    int checkRelationHolds(double r) const;   // relationHolds with the constraint's relation

private:
    void enterInto(cn_object* object);        // users or check users by role
    void leaveFrom(cn_object* object);

    cn_arr objects_;
    int numArgs_ = 0;
    int solvedCount_ = 0;
    cn_object* target_ = nullptr;
    int relation_ = cnRelEqual;
    int active_ = 0;
    int cnsCode_ = cnCodeNone;
    class cn_arg* arg_ = nullptr;
};

// element->isFree() without the virtual call, which would read one more cache line of every
// element a solve asks: the kinds that answer differently are told apart on the element's line.
inline int isFreeElement(const cn_element* element)
{
    if (const cn_constr* constraint = element->asConstraint())
        return constraint->cn_constr::isFree();
    return element->isObject() ? static_cast<const cn_object*>(element)->isFreeObject() : 0;
}

// Inline: residuals and steps read their objects on every drag step.
inline cn_object* cn_constr::objectAt(int index) const
{
    if (index < 0 || unsigned(index) >= objects_.count())
        return nullptr;
    cn_element* element = objects_.at(unsigned(index));
    return element != nullptr ? element->asObject() : nullptr;
}

// Two objects that are the same thing in two networks.
class cn_netLink : public cn_constr {
public:
    cn_netLink(cn_object* a, cn_object* b, CNManager* manager, const char* name);   // registers
    const char* className() const override;
    int passesThrough() const override;
    double residual(int which) const override;
    int holds(int which) const override;
    double holdsValue(int which) const override;
};

// The part is a sub-element of the whole at a position; its equations are the part's DOF.
class cn_isSub : public cn_constr {
public:
    cn_isSub(cn_object* part, cn_object* whole, int index, CNManager* manager);   // registers
    const char* className() const override;
    int passesThrough() const override;
    double residual(int which) const override;
    int holds(int which) const override;
    double holdsValue(int which) const override;
    void collectRoots(cn_list& list) override;
    ev_base* makeArgEvaluator(cn_object* target) override;
    void redirect(cn_object* oldObject, cn_object* newObject, int mode) override;

    virtual int isPart(const cn_object* object) const;
    virtual cn_object* getPart() const;
    virtual cn_object* getWhole() const;
};
