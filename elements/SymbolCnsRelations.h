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

// What the four relations share: the parameters they tie, the solver's description and the kept
// relation. A member of each relation rather than a base, so every relation is a plain element.
class ParamRelationLink {
public:
    ParamRelationLink(std::initializer_list<SymbolParam*> operands, cs_virtInterface2d* solver,
                      const char* relation);

    SymbolParam* operand(std::size_t i) const { return operands_[i]; }
    const std::string& relation() const { return relation_; }
    const char* relationOrNull() const { return relation_.empty() ? nullptr : relation_.c_str(); }
    netDescr* handle() const { return handle_; }
    void setHandle(netDescr* handle) { handle_ = handle; }

    bool operandsWritten() const;      // false also while an operand is missing
    // Forgets e as an operand, and the description that the solver drops with it. False once
    // any operand is missing.
    bool detach(const PrincipleElement* e);
    void removeFrom(cs_virtInterface2d* solver);   // removeCns of a standing description

private:
    std::vector<SymbolParam*> operands_;   // not owned; null once deleted
    netDescr* handle_ = nullptr;           // null without a solver or once dropped
    std::string relation_;
};

// a relation b·c + d.
class SymbolCnsLnEq : public PrincipleElement {
public:
    SymbolCnsLnEq(SymbolParam* a, SymbolParam* b, SymbolParam* c, SymbolParam* d,
                  SymbolManager* owner, PrincipleElement* parent, const char* relation);  // "lneq%d"
    SymbolCnsLnEq(SymbolParam* a, SymbolParam* b, SymbolParam* c, SymbolParam* d,
                  const char* name, SymbolManager* owner, PrincipleElement* parent,
                  const char* relation);
    ~SymbolCnsLnEq() override;   // the description leaves the solver

    // PrincipleElement
    // "LnEq %s %s <rel> %s * %s + %s\n", <rel> the kept relation or "=", after all operands.
    bool writeCommand(FILE* file) override;
    void draw() override {}
    void detachElement(PrincipleElement* e) override;   // invalid once an operand goes
    void setMarkedRaw(int value) override { setMarked(value); }
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }
    double size() const override { return 0.0; }
    double angle() const override { return 0.0; }
    netDescr* cnObject() const override { return link_.handle(); }

    SymbolParam* a() const { return link_.operand(0); }
    SymbolParam* b() const { return link_.operand(1); }
    SymbolParam* c() const { return link_.operand(2); }
    SymbolParam* d() const { return link_.operand(3); }
    const std::string& relation() const { return link_.relation(); }   // empty: equation

    static int nextNumber;   // the "lneq" counter, from 1

private:
    void init();

    ParamRelationLink link_;
};

// a relation sin b.
class SymbolCnsSin : public PrincipleElement {
public:
    SymbolCnsSin(SymbolParam* a, SymbolParam* b, SymbolManager* owner, PrincipleElement* parent,
                 const char* relation);   // "sin%d"
    SymbolCnsSin(SymbolParam* a, SymbolParam* b, const char* name, SymbolManager* owner,
                 PrincipleElement* parent, const char* relation);
    ~SymbolCnsSin() override;

    // PrincipleElement
    bool writeCommand(FILE* file) override;   // "Sin %s %s [<rel>] %s\n" after both operands
    void draw() override {}
    void detachElement(PrincipleElement* e) override;
    void setMarkedRaw(int value) override { setMarked(value); }
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }
    double size() const override { return 0.0; }
    double angle() const override { return 0.0; }
    netDescr* cnObject() const override { return link_.handle(); }

    SymbolParam* a() const { return link_.operand(0); }
    SymbolParam* b() const { return link_.operand(1); }
    const std::string& relation() const { return link_.relation(); }

    static int nextNumber;   // the "sin" counter, from 1

private:
    void init();

    ParamRelationLink link_;
};

// a relation cos b.
class SymbolCnsCos : public PrincipleElement {
public:
    SymbolCnsCos(SymbolParam* a, SymbolParam* b, SymbolManager* owner, PrincipleElement* parent,
                 const char* relation);   // "cos%d"
    SymbolCnsCos(SymbolParam* a, SymbolParam* b, const char* name, SymbolManager* owner,
                 PrincipleElement* parent, const char* relation);
    ~SymbolCnsCos() override;

    // PrincipleElement
    bool writeCommand(FILE* file) override;   // "Cos %s %s [<rel>] %s\n" after both operands
    void draw() override {}
    void detachElement(PrincipleElement* e) override;
    void setMarkedRaw(int value) override { setMarked(value); }
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }
    double size() const override { return 0.0; }
    double angle() const override { return 0.0; }
    netDescr* cnObject() const override { return link_.handle(); }

    SymbolParam* a() const { return link_.operand(0); }
    SymbolParam* b() const { return link_.operand(1); }
    const std::string& relation() const { return link_.relation(); }

    static int nextNumber;   // the "cos" counter, from 1

private:
    void init();

    ParamRelationLink link_;
};

// a relation |b|.
class SymbolCnsAbs : public PrincipleElement {
public:
    SymbolCnsAbs(SymbolParam* a, SymbolParam* b, SymbolManager* owner, PrincipleElement* parent,
                 const char* relation);   // "abs%d"
    SymbolCnsAbs(SymbolParam* a, SymbolParam* b, const char* name, SymbolManager* owner,
                 PrincipleElement* parent, const char* relation);
    ~SymbolCnsAbs() override;

    // PrincipleElement
    bool writeCommand(FILE* file) override;   // "Abs %s %s [<rel>] %s\n" after both operands
    void draw() override {}
    void detachElement(PrincipleElement* e) override;
    void setMarkedRaw(int value) override { setMarked(value); }
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }
    double size() const override { return 0.0; }
    double angle() const override { return 0.0; }
    netDescr* cnObject() const override { return link_.handle(); }

    SymbolParam* a() const { return link_.operand(0); }
    SymbolParam* b() const { return link_.operand(1); }
    const std::string& relation() const { return link_.relation(); }

    static int nextNumber;   // the "abs" counter, from 1

private:
    void init();

    ParamRelationLink link_;
};
