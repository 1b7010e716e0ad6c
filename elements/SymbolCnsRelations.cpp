// elements/SymbolCnsRelations.cpp
//
// The four relations differ only in their solver call and their line; the operands, the
// description and the relation text live in SymbolCnsRelation.
#include "elements/SymbolCnsRelations.h"

#include "elements/SymbolParam.h"
#include "planar/cs_virtInterface2d.h"

#include <cstring>
#include <string>

namespace {

// The relation words the command reader accepts; used only where no solver can be asked.
const char* const kRelationWords[] = {"==", ">=", "<=", ">", "<", "!="};

// An operand as the line names it: a constant made from a number by its number.
std::string operandWord(const SymbolParam* operand) {
    // The text is returned by value: number is local, so a pointer into it would not outlive the
    // call.
    std::string number;
    return operand->writtenAsNumber(&number) ? number : std::string(operand->name());
}

}  // namespace

// An empty result stands for the plain equation and covers a null text as well as a refused one,
// so callers can't tell the two apart.
std::string keptRelation(cs_virtInterface2d* solver, const char* relation) {
    if (!relation) return std::string();
    // With a solver its verdict is final: a word it refuses becomes empty even if kRelationWords
    // lists it.
    if (solver) return solver->isValidRelation(relation) ? std::string(relation) : std::string();
    for (const char* word : kRelationWords)
        if (std::strcmp(word, relation) == 0) return std::string(relation);
    return std::string();
}

// --- SymbolCnsRelation ------------------------------------------------------------------------

SymbolCnsRelation::SymbolCnsRelation(const char* prefix, int number, ElementOwner* owner,
                                     PrincipleElement* parent, const char* relation,
                                     std::initializer_list<SymbolParam*> operands)
    : PrincipleElement(prefix, number, owner, parent) {
    holdOperands(relation, operands);
}

SymbolCnsRelation::SymbolCnsRelation(const char* name, ElementOwner* owner,
                                     PrincipleElement* parent, const char* relation,
                                     std::initializer_list<SymbolParam*> operands)
    : PrincipleElement(name, owner, parent) {
    holdOperands(relation, operands);
}

// Runs in the base constructor, before the derived class's init(), which needs both results:
// relationOrNull() reads relation_, and a() to d() index operands_.
void SymbolCnsRelation::holdOperands(const char* relation,
                                     std::initializer_list<SymbolParam*> operands) {
    relation_ = keptRelation(solver(), relation);
    // Null operands keep their slot. The accessors index by position without a check, so dropping
    // one would shift the rest: {a, null, c, d} must still give c at index 2.
    operands_ = operands;
    for (const SymbolParam* p : operands_)
        if (p) dependOn(p);
}

SymbolCnsRelation::~SymbolCnsRelation() {
    // A null handle_ means that there was no description or that it went with an operand, and
    // removeCns must not be called for either.
    if (cs_virtInterface2d* s = solver())
        if (handle_) s->removeCns(handle_);
    handle_ = nullptr;
}

void SymbolCnsRelation::detachElement(PrincipleElement* e) {
    bool complete = true;
    // The loop doesn't stop at the first match, since one parameter may fill several slots: in p =
    // p * c + d both slots 0 and 1 must be cleared, or a dangling pointer would stay.
    for (SymbolParam*& p : operands_) {
        if (p && p == e) {
            p = nullptr;
            handle_ = nullptr;   // the solver drops it with the parameter
        }
        // Tested after the clearing above, so it counts the slot just emptied as well as those
        // that were null before.
        if (!p) complete = false;
    }
    if (!complete) valid_ = 0;
}

// A cleared or null operand makes this false for good, because nothing refills a slot; such a
// relation no longer writes a line of its own.
bool SymbolCnsRelation::operandsWritten() const {
    for (const SymbolParam* p : operands_)
        if (!p || !p->isWritten()) return false;
    return true;
}

// "Sin name a b" for an equation, "Sin name a <= b" for a kept relation: both forms read back.
bool SymbolCnsRelation::writeFunctionOf(FILE* file, const char* keyword) {
    // Asked before the operands: a sub-element answers through its parent even while an operand is
    // missing.
    if (hasParent()) return writeAsSubElement();
    // This also rules out null operands, which the name() calls below rely on.
    if (!operandsWritten()) return false;
    if (relation_.empty())
        std::fprintf(file, "%s %s %s %s\n", keyword, name(), a()->name(), b()->name());
    else
        std::fprintf(file, "%s %s %s %s %s\n", keyword, name(), a()->name(), relation_.c_str(),
                     b()->name());
    return true;
}

// --- SymbolCnsLnEq ----------------------------------------------------------------------------

int SymbolCnsLnEq::nextNumber = 1;

SymbolCnsLnEq::SymbolCnsLnEq(SymbolParam* a, SymbolParam* b, SymbolParam* c, SymbolParam* d,
                             ElementOwner* owner, PrincipleElement* parent, const char* relation)
    : SymbolCnsRelation("lneq", nextNumber++, owner, parent, relation, {a, b, c, d}) {
    // Called here rather than in the base constructor because each class asks the solver for a
    // different constraint.
    init();
}

SymbolCnsLnEq::SymbolCnsLnEq(SymbolParam* a, SymbolParam* b, SymbolParam* c, SymbolParam* d,
                             const char* name, ElementOwner* owner, PrincipleElement* parent,
                             const char* relation)
    : SymbolCnsRelation(name, owner, parent, relation, {a, b, c, d}) {
    // The given name is used as it stands and nextNumber doesn't advance.
    init();
}

void SymbolCnsLnEq::init() {
    // Without a solver handle_ stays null, yet the relation keeps its operands and can still be
    // written.
    if (cs_virtInterface2d* s = solver())
        handle_ = s->lnEq(a(), b(), c(), d(), relationOrNull(), true);
}

bool SymbolCnsLnEq::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!operandsWritten()) return false;
    // "=" is no solver relation: in the relation place it reads back as the plain equation.
    const char* rel = relation().empty() ? "=" : relation().c_str();
    // With operands w, h, k, m and relation "<=" this gives "LnEq lneq1 w <= h * k + m", and
    // without a relation "LnEq lneq1 w = h * k + m". The operandWord strings are temporaries that
    // last until fprintf returns, so their c_str() pointers hold for the call.
    std::fprintf(file, "LnEq %s %s %s %s * %s + %s\n", name(), operandWord(a()).c_str(), rel,
                 operandWord(b()).c_str(), operandWord(c()).c_str(), operandWord(d()).c_str());
    return true;
}

// --- SymbolCnsSin -----------------------------------------------------------------------------

int SymbolCnsSin::nextNumber = 1;

SymbolCnsSin::SymbolCnsSin(SymbolParam* a, SymbolParam* b, ElementOwner* owner,
                           PrincipleElement* parent, const char* relation)
    : SymbolCnsRelation("sin", nextNumber++, owner, parent, relation, {a, b}) {
    init();
}

SymbolCnsSin::SymbolCnsSin(SymbolParam* a, SymbolParam* b, const char* name, ElementOwner* owner,
                           PrincipleElement* parent, const char* relation)
    : SymbolCnsRelation(name, owner, parent, relation, {a, b}) {
    init();
}

// A null relation asks for the equation a = sin b; otherwise the kept text compares a with sin b.
void SymbolCnsSin::init() {
    if (cs_virtInterface2d* s = solver()) handle_ = s->sin(a(), b(), relationOrNull());
}

// Unlike LnEq, the shared writer puts both operands down by name, even a constant made from a
// number.
bool SymbolCnsSin::writeCommand(FILE* file) { return writeFunctionOf(file, "Sin"); }

// --- SymbolCnsCos -----------------------------------------------------------------------------

int SymbolCnsCos::nextNumber = 1;

SymbolCnsCos::SymbolCnsCos(SymbolParam* a, SymbolParam* b, ElementOwner* owner,
                           PrincipleElement* parent, const char* relation)
    : SymbolCnsRelation("cos", nextNumber++, owner, parent, relation, {a, b}) {
    init();
}

SymbolCnsCos::SymbolCnsCos(SymbolParam* a, SymbolParam* b, const char* name, ElementOwner* owner,
                           PrincipleElement* parent, const char* relation)
    : SymbolCnsRelation(name, owner, parent, relation, {a, b}) {
    init();
}

// With ">=" and b = 0, a has to be at least cos 0 = 1.
void SymbolCnsCos::init() {
    if (cs_virtInterface2d* s = solver()) handle_ = s->cos(a(), b(), relationOrNull());
}

bool SymbolCnsCos::writeCommand(FILE* file) { return writeFunctionOf(file, "Cos"); }

// --- SymbolCnsAbs -----------------------------------------------------------------------------

int SymbolCnsAbs::nextNumber = 1;

SymbolCnsAbs::SymbolCnsAbs(SymbolParam* a, SymbolParam* b, ElementOwner* owner,
                           PrincipleElement* parent, const char* relation)
    : SymbolCnsRelation("abs", nextNumber++, owner, parent, relation, {a, b}) {
    init();
}

SymbolCnsAbs::SymbolCnsAbs(SymbolParam* a, SymbolParam* b, const char* name, ElementOwner* owner,
                           PrincipleElement* parent, const char* relation)
    : SymbolCnsRelation(name, owner, parent, relation, {a, b}) {
    init();
}

// With "<=", a = 3 and b = -5 satisfy the relation, since 3 <= |-5| = 5.
void SymbolCnsAbs::init() {
    if (cs_virtInterface2d* s = solver()) handle_ = s->abs(a(), b(), relationOrNull());
}

bool SymbolCnsAbs::writeCommand(FILE* file) { return writeFunctionOf(file, "Abs"); }
