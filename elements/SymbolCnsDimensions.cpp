// elements/SymbolCnsDimensions.cpp
//
// A dimensional constraint is its solver description on the operands and its own parameter;
// with a given parameter a second description (aeqa) keeps the own parameter equal to it, so
// the dimension follows whatever drives the given parameter.
#include "elements/SymbolCnsDimensions.h"

#include "drawing/DATextLabel.h"
#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/PlaneHelpers.h"
#include "elements/SymbolCnsRelations.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int kDefaultColor = DA_magenta;
constexpr int kStyleSolid = 0;
constexpr int kStyleSlope = 2;
constexpr int kStyleLineDistance = 3;
// A distance constraint named "a" is drawn five times as wide as the others.
constexpr double kBoldFactor = 5.0;
// An own parameter within this of the drawing (relative above 1) agrees with it: half the last
// decimal the save writes, so a drawing read back from saved positions agrees again.
constexpr double kSavedAgreement = 5e-7;
constexpr double kFullTurnRad = 6.283185307179586;

// The signed distance of l2's foot point from l1, the value an untied line distance holds.
double signedLineDistance(const SymbolLine* l1, const SymbolLine* l2) {
    double fx = 0.0, fy = 0.0;
    l2->getFootPoint(fx, fy);
    CSTO2_simplePoint foot(fx, fy);
    return l1->signedDistanceOf(foot);
}

// The value word of an untied dimension. Its own parameter, fixed where the drawing stood when
// it was made, is left out while the drawing still agrees with it: the reader makes it again
// from the drawing, fixed, so the reload holds the same elements. A drawing that has moved away
// (the constraint switched off, or an inequality) needs the number, which the reader turns into
// a constant the dimension follows. Angles agree modulo a full turn; scale turns the stored
// value into the line's unit.
std::string untiedValueWord(const DimensionTie& dim, double drawn, bool angle, double scale) {
    if (dim.own == nullptr) return std::string();
    const double value = dim.own->getValue();
    double difference = value - drawn;
    if (angle) difference = std::remainder(difference, kFullTurnRad);
    if (std::fabs(difference) <= kSavedAgreement * std::max(1.0, std::fabs(drawn)))
        return std::string();
    return lf(value * scale);
}

}  // namespace

// --- DimensionTie -----------------------------------------------------------------------------

bool DimensionTie::detach(const PrincipleElement* e) {
    if (!e) return own != nullptr;
    if (given && e == given) {
        given = nullptr;
        tie = nullptr;
        // Nothing drives the dimension any more: it keeps the value the tie gave it last.
        if (own) own->setFixed(1);
    }
    if (own && e == own) {
        own = nullptr;
        tie = nullptr;
    }
    return own != nullptr;
}

void DimensionTie::removeFrom(cs_virtInterface2d* solver) {
    if (solver && tie) solver->removeCns(tie);
    tie = nullptr;
}

bool DimensionTie::givenWritten() const { return !given || given->isWritten(); }

std::string DimensionTie::valueWord() const {
    if (given) return given->name();
    return lf(own ? own->getValue() : 0.0);
}

// --- SymbolCnsDimension -----------------------------------------------------------------------

template <class Operand>
SymbolCnsDimension<Operand>::~SymbolCnsDimension() {
    this->removeDescription();
    dim_.removeFrom(this->solver());
    this->removeSubElement(dim_.own);
}

template <class Operand>
void SymbolCnsDimension<Operand>::makeDimension(double value, const char* suffix,
                                                SymbolParam* given) {
    dim_.own = new SymbolParam(value, (this->ownName() + suffix).c_str(), this->owner(), this);
    dim_.given = given;
    this->dependOn(dim_.own);
    if (given) this->dependOn(given);
    // Untied, the dimension is held where the drawing has it now.
    dim_.own->setFixed(given ? 0 : 1);
}

template <class Operand>
void SymbolCnsDimension<Operand>::describe(cs_virtInterface2d* solver, netDescr* handle) {
    this->handle_ = handle;
    if (dim_.given) dim_.tie = solver->aeqa(dim_.given, dim_.own);
}

template <class Operand>
void SymbolCnsDimension<Operand>::detachElement(PrincipleElement* e) {
    if (!e) return;
    SymbolCnsPair<Operand, Operand>::detachElement(e);
    // The solver drops the dimensional description with the own parameter.
    if (!dim_.detach(e)) {
        this->handle_ = nullptr;
        this->valid_ = 0;
    }
}

template <class Operand>
bool SymbolCnsDimension<Operand>::writeDimension(FILE* file, const std::string& head,
                                                 const std::string& value) {
    if (this->hasParent()) return this->writeAsSubElement();
    if (!this->hasOperands() || !dim_.own) return true;   // invalid: about to be deleted
    if (!this->operandsWritten() || !dim_.givenWritten()) return false;
    std::fprintf(file, "%s %s %s %s%s%s\n", head.c_str(), this->name(), this->first_->name(),
                 this->second_->name(), value.empty() ? "" : " ", value.c_str());
    return true;
}

template <class Operand>
void SymbolCnsDimension<Operand>::drawLink(int style) {
    DrawAssistant* da = this->drawAssistant();
    if (!da || !this->hasOperands()) return;
    da->setFGColor(static_cast<DA_color>(this->drawColor(kDefaultColor)));
    da->drawLineStyled(this->first_->x(), this->first_->y(), this->second_->x(),
                       this->second_->y(), style);
}

// Near the segment between the two reference points: the clamped projection lies within the
// pick tolerance.
template <class Operand>
bool SymbolCnsDimension<Operand>::isNearLink(double x, double y) const {
    if (!this->hasOperands()) return false;
    double px = x, py = y;
    projectOnSegment(this->first_->x(), this->first_->y(), this->second_->x(),
                     this->second_->y(), px, py, true);
    return std::hypot(x - px, y - py) <= this->pickTolerance();
}

template class SymbolCnsDimension<SymbolPoint>;
template class SymbolCnsDimension<SymbolLine>;

// --- SymbolCnsVtoV ----------------------------------------------------------------------------

int SymbolCnsVtoV::nextNumber = 1;

SymbolCnsVtoV::SymbolCnsVtoV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given,
                             ElementOwner* owner, PrincipleElement* parent, const char* relation)
    : SymbolCnsDimension("vtov", nextNumber++, owner, parent, p1, p2) {
    init(given, relation);
}

SymbolCnsVtoV::SymbolCnsVtoV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given,
                             const char* name, ElementOwner* owner, PrincipleElement* parent,
                             const char* relation)
    : SymbolCnsDimension(name, owner, parent, p1, p2) {
    init(given, relation);
}

void SymbolCnsVtoV::init(SymbolParam* given, const char* relation) {
    relation_ = keptRelation(solver(), relation);
    makeDimension(hasOperands() ? first_->distanceTo(second_) : 0.0, ".dist", given);
    if (cs_virtInterface2d* s = solver()) {
        const char* kept = relation_.empty() ? nullptr : relation_.c_str();
        describe(s, s->vtov(first_, second_, dim_.own, kept));
    }
}

bool SymbolCnsVtoV::writeCommand(FILE* file) {
    const std::string head = relation_.empty() ? "VtoV" : "Modifier " + relation_ + " VtoV";
    if (dim_.given || !hasOperands()) return writeDimension(file, head, dim_.valueWord());
    return writeDimension(file, head, untiedValueWord(dim_, first_->distanceTo(second_), false, 1.0));
}

void SymbolCnsVtoV::draw() {
    DrawAssistant* da = drawAssistant();
    if (!da || !hasOperands()) return;
    da->setLineWidth(ownName() == "a" ? kBoldFactor * lineWidth() : lineWidth());
    drawLink(kStyleSolid);
    if (!nameShown_) return;
    const char* text = name();
    da->drawText(x(), y(), text, static_cast<int>(std::strlen(text)));
    if (textLabel_) textLabel_->print(text, x(), y(), colorOr(0), 0, nullptr, nullptr);
}

bool SymbolCnsVtoV::hitTest(double x, double y) { return isNearLink(x, y); }

// --- SymbolCnsVslV ----------------------------------------------------------------------------

int SymbolCnsVslV::nextNumber = 1;

SymbolCnsVslV::SymbolCnsVslV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given,
                             ElementOwner* owner, PrincipleElement* parent)
    : SymbolCnsDimension("vslv", nextNumber++, owner, parent, p1, p2) {
    init(given);
}

SymbolCnsVslV::SymbolCnsVslV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given,
                             const char* name, ElementOwner* owner, PrincipleElement* parent)
    : SymbolCnsDimension(name, owner, parent, p1, p2) {
    init(given);
}

void SymbolCnsVslV::init(SymbolParam* given) {
    makeDimension(hasOperands() ? first_->angleTo(second_) : 0.0, ".slope", given);
    if (cs_virtInterface2d* s = solver()) describe(s, s->vslv(first_, second_, dim_.own));
}

// The slope is written in radians: the command passes its number to the parameter unchanged.
bool SymbolCnsVslV::writeCommand(FILE* file) {
    if (dim_.given || !hasOperands()) return writeDimension(file, "VslV", dim_.valueWord());
    return writeDimension(file, "VslV", untiedValueWord(dim_, first_->angleTo(second_), true, 1.0));
}

void SymbolCnsVslV::draw() { drawLink(kStyleSlope); }

bool SymbolCnsVslV::hitTest(double x, double y) { return isNearLink(x, y); }

// --- SymbolCnsLtoL ----------------------------------------------------------------------------

int SymbolCnsLtoL::nextNumber = 1;

SymbolCnsLtoL::SymbolCnsLtoL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given,
                             ElementOwner* owner, PrincipleElement* parent, int orientation)
    : SymbolCnsDimension("ltol", nextNumber++, owner, parent, l1, l2), orientation_(orientation) {
    init(given);
}

SymbolCnsLtoL::SymbolCnsLtoL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given,
                             const char* name, ElementOwner* owner, PrincipleElement* parent,
                             int orientation)
    : SymbolCnsDimension(name, owner, parent, l1, l2), orientation_(orientation) {
    init(given);
}

void SymbolCnsLtoL::init(SymbolParam* given) {
    // The solver holds the signed distance of l2's foot point from l1; the unsigned distance of
    // the feet would put a line lying on the right of l1 over to its left.
    makeDimension(hasOperands() ? signedLineDistance(first_, second_) : 0.0, ".dist", given);
    if (cs_virtInterface2d* s = solver())
        describe(s, s->ltol(first_, second_, dim_.own, orientation_));
}

bool SymbolCnsLtoL::writeCommand(FILE* file) {
    if (dim_.given || !hasOperands()) return writeDimension(file, "LtoL", dim_.valueWord());
    return writeDimension(file, "LtoL",
                          untiedValueWord(dim_, signedLineDistance(first_, second_), false, 1.0));
}

void SymbolCnsLtoL::draw() { drawLink(kStyleLineDistance); }

bool SymbolCnsLtoL::hitTest(double x, double y) { return isNearLink(x, y); }

// --- SymbolCnsLagL ----------------------------------------------------------------------------

int SymbolCnsLagL::nextNumber = 1;

SymbolCnsLagL::SymbolCnsLagL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given,
                             ElementOwner* owner, PrincipleElement* parent)
    : SymbolCnsDimension("LagL", nextNumber++, owner, parent, l1, l2) {
    init(given);
}

SymbolCnsLagL::SymbolCnsLagL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given,
                             const char* name, ElementOwner* owner, PrincipleElement* parent)
    : SymbolCnsDimension(name, owner, parent, l1, l2) {
    init(given);
}

void SymbolCnsLagL::init(SymbolParam* given) {
    makeDimension(hasOperands() ? first_->angleToLine(second_) : 0.0, ".agl", given);
    if (cs_virtInterface2d* s = solver()) describe(s, s->lagl(first_, second_, dim_.own));
}

// The command reads its number in degrees.
bool SymbolCnsLagL::writeCommand(FILE* file) {
    if (dim_.given) return writeDimension(file, "LagL", dim_.given->name());
    if (!hasOperands()) return writeDimension(file, "LagL", "");
    return writeDimension(file, "LagL",
                          untiedValueWord(dim_, first_->angleToLine(second_), true, kDegPerRad));
}

void SymbolCnsLagL::draw() {
    DrawAssistant* da = drawAssistant();
    if (!da || !hasOperands()) return;
    const DA_color c = static_cast<DA_color>(drawColor(kDefaultColor));
    da->setFGColor(c);
    da->drawCircle(x(), y(), da->getVisRadius(), c, DA_anyColor);
}

// Parallel lines do not meet; the symbol then sits on the first line so it stays pickable.
void SymbolCnsLagL::position(double& px, double& py) const {
    if (!first_->intersection(second_, px, py)) {
        px = first_->x();
        py = first_->y();
    }
}
