// elements/SymbolCnsRelations.cpp
//
// The four relations differ only in their solver call and their keyword; the operands, the
// description and the relation text live in ParamRelationLink.
#include "elements/SymbolCnsRelations.h"

#include "elements/SymbolParam.h"
#include "planar/cs_virtInterface2d.h"

#include <cstring>

namespace {

// The relation words the command reader accepts; used only where no solver can be asked.
const char* const kRelationWords[] = {"==", ">=", "<=", ">", "<", "!="};

// "Sin name a b" for an equation, "Sin name a <= b" for a kept relation: both forms read back.
bool writeOneArgumentRelation(FILE* file, const char* keyword, const char* name,
                              const ParamRelationLink& link) {
    if (!link.operandsWritten()) return false;
    if (link.relation().empty())
        std::fprintf(file, "%s %s %s %s\n", keyword, name, link.operand(0)->name(),
                     link.operand(1)->name());
    else
        std::fprintf(file, "%s %s %s %s %s\n", keyword, name, link.operand(0)->name(),
                     link.relation().c_str(), link.operand(1)->name());
    return true;
}

}  // namespace

std::string keptRelation(cs_virtInterface2d* solver, const char* relation) {
    if (!relation) return std::string();
    if (solver) return solver->isValidRelation(relation) ? std::string(relation) : std::string();
    for (const char* word : kRelationWords)
        if (std::strcmp(word, relation) == 0) return std::string(relation);
    return std::string();
}

// --- ParamRelationLink ------------------------------------------------------------------------

ParamRelationLink::ParamRelationLink(std::initializer_list<SymbolParam*> operands,
                                     cs_virtInterface2d* solver, const char* relation)
    : operands_(operands), relation_(keptRelation(solver, relation)) {}

bool ParamRelationLink::operandsWritten() const {
    for (const SymbolParam* p : operands_)
        if (!p || !p->isWritten()) return false;
    return true;
}

bool ParamRelationLink::detach(const PrincipleElement* e) {
    bool complete = true;
    for (SymbolParam*& p : operands_) {
        if (p && p == e) {
            p = nullptr;
            handle_ = nullptr;   // the solver drops it with the parameter
        }
        if (!p) complete = false;
    }
    return complete;
}

void ParamRelationLink::removeFrom(cs_virtInterface2d* solver) {
    if (solver && handle_) solver->removeCns(handle_);
    handle_ = nullptr;
}

// --- SymbolCnsLnEq ----------------------------------------------------------------------------

int SymbolCnsLnEq::nextNumber = 1;

SymbolCnsLnEq::SymbolCnsLnEq(SymbolParam* a, SymbolParam* b, SymbolParam* c, SymbolParam* d,
                             SymbolManager* owner, PrincipleElement* parent, const char* relation)
    : PrincipleElement("lneq", nextNumber++, owner, parent),
      link_({a, b, c, d}, solver(), relation) {
    init();
}

SymbolCnsLnEq::SymbolCnsLnEq(SymbolParam* a, SymbolParam* b, SymbolParam* c, SymbolParam* d,
                             const char* name, SymbolManager* owner, PrincipleElement* parent,
                             const char* relation)
    : PrincipleElement(name, owner, parent), link_({a, b, c, d}, solver(), relation) {
    init();
}

void SymbolCnsLnEq::init() {
    for (const SymbolParam* p : {a(), b(), c(), d()})
        if (p) dependOn(p);
    if (cs_virtInterface2d* s = solver())
        link_.setHandle(s->lnEq(a(), b(), c(), d(), link_.relationOrNull(), true));
}

SymbolCnsLnEq::~SymbolCnsLnEq() { link_.removeFrom(solver()); }

bool SymbolCnsLnEq::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!link_.operandsWritten()) return false;
    // "=" is no solver relation: in the relation place it reads back as the plain equation.
    const char* rel = relation().empty() ? "=" : relation().c_str();
    std::fprintf(file, "LnEq %s %s %s %s * %s + %s\n", name(), a()->name(), rel, b()->name(),
                 c()->name(), d()->name());
    return true;
}

void SymbolCnsLnEq::detachElement(PrincipleElement* e) {
    if (!link_.detach(e)) valid_ = 0;
}

// --- SymbolCnsSin -----------------------------------------------------------------------------

int SymbolCnsSin::nextNumber = 1;

SymbolCnsSin::SymbolCnsSin(SymbolParam* a, SymbolParam* b, SymbolManager* owner,
                           PrincipleElement* parent, const char* relation)
    : PrincipleElement("sin", nextNumber++, owner, parent), link_({a, b}, solver(), relation) {
    init();
}

SymbolCnsSin::SymbolCnsSin(SymbolParam* a, SymbolParam* b, const char* name, SymbolManager* owner,
                           PrincipleElement* parent, const char* relation)
    : PrincipleElement(name, owner, parent), link_({a, b}, solver(), relation) {
    init();
}

void SymbolCnsSin::init() {
    for (const SymbolParam* p : {a(), b()})
        if (p) dependOn(p);
    if (cs_virtInterface2d* s = solver()) link_.setHandle(s->sin(a(), b(), link_.relationOrNull()));
}

SymbolCnsSin::~SymbolCnsSin() { link_.removeFrom(solver()); }

bool SymbolCnsSin::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    return writeOneArgumentRelation(file, "Sin", name(), link_);
}

void SymbolCnsSin::detachElement(PrincipleElement* e) {
    if (!link_.detach(e)) valid_ = 0;
}

// --- SymbolCnsCos -----------------------------------------------------------------------------

int SymbolCnsCos::nextNumber = 1;

SymbolCnsCos::SymbolCnsCos(SymbolParam* a, SymbolParam* b, SymbolManager* owner,
                           PrincipleElement* parent, const char* relation)
    : PrincipleElement("cos", nextNumber++, owner, parent), link_({a, b}, solver(), relation) {
    init();
}

SymbolCnsCos::SymbolCnsCos(SymbolParam* a, SymbolParam* b, const char* name, SymbolManager* owner,
                           PrincipleElement* parent, const char* relation)
    : PrincipleElement(name, owner, parent), link_({a, b}, solver(), relation) {
    init();
}

void SymbolCnsCos::init() {
    for (const SymbolParam* p : {a(), b()})
        if (p) dependOn(p);
    if (cs_virtInterface2d* s = solver()) link_.setHandle(s->cos(a(), b(), link_.relationOrNull()));
}

SymbolCnsCos::~SymbolCnsCos() { link_.removeFrom(solver()); }

bool SymbolCnsCos::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    return writeOneArgumentRelation(file, "Cos", name(), link_);
}

void SymbolCnsCos::detachElement(PrincipleElement* e) {
    if (!link_.detach(e)) valid_ = 0;
}

// --- SymbolCnsAbs -----------------------------------------------------------------------------

int SymbolCnsAbs::nextNumber = 1;

SymbolCnsAbs::SymbolCnsAbs(SymbolParam* a, SymbolParam* b, SymbolManager* owner,
                           PrincipleElement* parent, const char* relation)
    : PrincipleElement("abs", nextNumber++, owner, parent), link_({a, b}, solver(), relation) {
    init();
}

SymbolCnsAbs::SymbolCnsAbs(SymbolParam* a, SymbolParam* b, const char* name, SymbolManager* owner,
                           PrincipleElement* parent, const char* relation)
    : PrincipleElement(name, owner, parent), link_({a, b}, solver(), relation) {
    init();
}

void SymbolCnsAbs::init() {
    for (const SymbolParam* p : {a(), b()})
        if (p) dependOn(p);
    if (cs_virtInterface2d* s = solver()) link_.setHandle(s->abs(a(), b(), link_.relationOrNull()));
}

SymbolCnsAbs::~SymbolCnsAbs() { link_.removeFrom(solver()); }

bool SymbolCnsAbs::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    return writeOneArgumentRelation(file, "Abs", name(), link_);
}

void SymbolCnsAbs::detachElement(PrincipleElement* e) {
    if (!link_.detach(e)) valid_ = 0;
}
