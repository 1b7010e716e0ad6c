// elements/SymbolCnsRelations.h
//
// The relations between parameters: a = b·c + d (SymbolCnsLnEq) and a = sin b, a = cos b,
// a = |b| (SymbolCnsSin, SymbolCnsCos, SymbolCnsAbs), each an equation or, with a relation text
// such as "<=", an inequality or check kept by the solver. They have no geometry: they make
// their description in the solver, write their command line and die with any operand.
//
// Before editing: the relation text is kept only when the solver accepts it, and it is written
// back in the line, so an inequality reloads as the same inequality.
#pragma once

#include "elements/PrincipleElement.h"

#include <initializer_list>
#include <string>
#include <vector>

class SymbolParam;

// The relation text as kept and written: the text itself when the solver accepts it (without a
// solver: one of "==", ">=", "<=", ">", "<", "!="), else empty, a plain equation.
std::string keptRelation(cs_virtInterface2d* solver, const char* relation);

// What the four relations share: the parameters they tie (not owned), the solver's description
// and the kept relation. No geometry: nothing drawn, the reference point at the origin.
class SymbolCnsRelation : public PrincipleElement {
public:
    ~SymbolCnsRelation() override;   // the description leaves the solver

    // PrincipleElement
    void draw() override {}
    // An operand is going: forget it, and the description the solver drops with it; the
    // relation is invalid from then on.
    void detachElement(PrincipleElement* e) override;
    void setMarkedRaw(int value) override { setMarked(value); }
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }
    double size() const override { return 0.0; }
    double angle() const override { return 0.0; }
    netDescr* cnObject() const override { return handle_; }

    SymbolParam* a() const { return operands_[0]; }
    SymbolParam* b() const { return operands_[1]; }
    const std::string& relation() const { return relation_; }   // empty: equation

protected:
    // Keeps the relation the solver accepts and declares the operands; the class then makes
    // the description.
    SymbolCnsRelation(const char* prefix, int number, ElementOwner* owner,
                      PrincipleElement* parent, const char* relation,
                      std::initializer_list<SymbolParam*> operands);
    SymbolCnsRelation(const char* name, ElementOwner* owner, PrincipleElement* parent,
                      const char* relation, std::initializer_list<SymbolParam*> operands);

    const char* relationOrNull() const { return relation_.empty() ? nullptr : relation_.c_str(); }
    bool operandsWritten() const;      // false also while an operand is missing
    // "<keyword> name a b" for an equation, "<keyword> name a <rel> b" for a kept relation,
    // once both operands are written.
    bool writeFunctionOf(FILE* file, const char* keyword);

    std::vector<SymbolParam*> operands_;   // null once deleted
    netDescr* handle_ = nullptr;           // null without a solver or once dropped

private:
    void holdOperands(const char* relation, std::initializer_list<SymbolParam*> operands);

    std::string relation_;
};

// a relation b·c + d.
class SymbolCnsLnEq : public SymbolCnsRelation {
public:
    SymbolCnsLnEq(SymbolParam* a, SymbolParam* b, SymbolParam* c, SymbolParam* d,
                  ElementOwner* owner, PrincipleElement* parent, const char* relation);  // "lneq%d"
    SymbolCnsLnEq(SymbolParam* a, SymbolParam* b, SymbolParam* c, SymbolParam* d,
                  const char* name, ElementOwner* owner, PrincipleElement* parent,
                  const char* relation);

    // PrincipleElement
    // "LnEq %s %s <rel> %s * %s + %s\n", <rel> the kept relation or "=", after all operands.
    bool writeCommand(FILE* file) override;

    SymbolParam* c() const { return operands_[2]; }
    SymbolParam* d() const { return operands_[3]; }

    static int nextNumber;   // the "lneq" counter, from 1

private:
    void init();
};

// a relation sin b.
class SymbolCnsSin : public SymbolCnsRelation {
public:
    SymbolCnsSin(SymbolParam* a, SymbolParam* b, ElementOwner* owner, PrincipleElement* parent,
                 const char* relation);   // "sin%d"
    SymbolCnsSin(SymbolParam* a, SymbolParam* b, const char* name, ElementOwner* owner,
                 PrincipleElement* parent, const char* relation);

    bool writeCommand(FILE* file) override;   // "Sin %s %s [<rel>] %s\n" after both operands

    static int nextNumber;   // the "sin" counter, from 1

private:
    void init();
};

// a relation cos b.
class SymbolCnsCos : public SymbolCnsRelation {
public:
    SymbolCnsCos(SymbolParam* a, SymbolParam* b, ElementOwner* owner, PrincipleElement* parent,
                 const char* relation);   // "cos%d"
    SymbolCnsCos(SymbolParam* a, SymbolParam* b, const char* name, ElementOwner* owner,
                 PrincipleElement* parent, const char* relation);

    bool writeCommand(FILE* file) override;   // "Cos %s %s [<rel>] %s\n" after both operands

    static int nextNumber;   // the "cos" counter, from 1

private:
    void init();
};

// a relation |b|.
class SymbolCnsAbs : public SymbolCnsRelation {
public:
    SymbolCnsAbs(SymbolParam* a, SymbolParam* b, ElementOwner* owner, PrincipleElement* parent,
                 const char* relation);   // "abs%d"
    SymbolCnsAbs(SymbolParam* a, SymbolParam* b, const char* name, ElementOwner* owner,
                 PrincipleElement* parent, const char* relation);

    bool writeCommand(FILE* file) override;   // "Abs %s %s [<rel>] %s\n" after both operands

    static int nextNumber;   // the "abs" counter, from 1

private:
    void init();
};
