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
#include "network/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"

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

// Near the segment between the two reference points: the clamped projection lies within the
// pick tolerance.
bool nearSegment(double x1, double y1, double x2, double y2, double x, double y, double tolerance) {
    double px = x, py = y;
    projectOnSegment(x1, y1, x2, y2, px, py, true);
    return std::hypot(x - px, y - py) <= tolerance;
}

// The own parameter, "<constraint name><suffix>", a sub-element of the constraint.
SymbolParam* makeDimension(double value, const std::string& constraintName, const char* suffix,
                           SymbolManager* owner, PrincipleElement* constraint) {
    return new SymbolParam(value, (constraintName + suffix).c_str(), owner, constraint);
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
        handle = nullptr;
        tie = nullptr;
    }
    return own != nullptr;
}

void DimensionTie::removeFrom(cs_virtInterface2d* solver) {
    if (solver) {
        if (handle) solver->removeCns(handle);
        if (tie) solver->removeCns(tie);
    }
    handle = tie = nullptr;
}

bool DimensionTie::givenWritten() const { return !given || given->isWritten(); }

std::string DimensionTie::valueWord() const {
    if (given) return given->name();
    return lf(own ? own->getValue() : 0.0);
}

// --- SymbolCnsVtoV ----------------------------------------------------------------------------

int SymbolCnsVtoV::nextNumber = 1;

SymbolCnsVtoV::SymbolCnsVtoV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given,
                             SymbolManager* owner, PrincipleElement* parent, const char* relation)
    : PrincipleElement("vtov", nextNumber++, owner, parent) {
    init(p1, p2, given, relation);
}

SymbolCnsVtoV::SymbolCnsVtoV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given,
                             const char* name, SymbolManager* owner, PrincipleElement* parent,
                             const char* relation)
    : PrincipleElement(name, owner, parent) {
    init(p1, p2, given, relation);
}

void SymbolCnsVtoV::init(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given,
                         const char* relation) {
    first_ = p1;
    second_ = p2;
    relation_ = keptRelation(solver(), relation);
    const double distance = p1 && p2 ? p1->distanceTo(p2) : 0.0;
    dim_.own = makeDimension(distance, ownName(), ".dist", owner_, this);
    dim_.given = given;
    for (const PrincipleElement* e : {static_cast<const PrincipleElement*>(p1),
                                      static_cast<const PrincipleElement*>(p2),
                                      static_cast<const PrincipleElement*>(dim_.own),
                                      static_cast<const PrincipleElement*>(given)})
        if (e) dependOn(e);
    // Untied, the dimension is held where the drawing has it now.
    dim_.own->setFixed(given ? 0 : 1);
    if (cs_virtInterface2d* s = solver()) {
        dim_.handle = s->vtov(p1, p2, dim_.own, relation_.empty() ? nullptr : relation_.c_str());
        if (given) dim_.tie = s->aeqa(given, dim_.own);
    }
    setColor(kDefaultColor);
}

SymbolCnsVtoV::~SymbolCnsVtoV() {
    dim_.removeFrom(solver());
    removeSubElement(dim_.own);
}

bool SymbolCnsVtoV::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!first_ || !second_ || !dim_.own) return true;   // invalid: about to be deleted
    if (!first_->isWritten() || !second_->isWritten() || !dim_.givenWritten()) return false;
    if (!relation_.empty()) std::fprintf(file, "Modifier %s ", relation_.c_str());
    std::fprintf(file, "VtoV %s %s %s %s\n", name(), first_->name(), second_->name(),
                 dim_.valueWord().c_str());
    return true;
}

void SymbolCnsVtoV::draw() {
    DrawAssistant* da = drawAssistant();
    if (!da || !first_ || !second_) return;
    da->setLineWidth(ownName() == "a" ? kBoldFactor * lineWidth() : lineWidth());
    da->setFGColor(static_cast<DA_color>(drawColor(kDefaultColor)));
    da->drawLineStyled(first_->x(), first_->y(), second_->x(), second_->y(), kStyleSolid);
    if (!nameShown_) return;
    const char* text = name();
    da->drawText(x(), y(), text, static_cast<int>(std::strlen(text)));
    if (textLabel_) textLabel_->print(text, x(), y(), colorOr(0), 0, nullptr, nullptr);
}

void SymbolCnsVtoV::detachElement(PrincipleElement* e) {
    if (!e) return;
    // A description naming a deleted operand went with it in the solver.
    if (e == first_ || e == second_) {
        if (e == first_) first_ = nullptr;
        if (e == second_) second_ = nullptr;
        dim_.handle = nullptr;
    }
    if (!dim_.detach(e) || !first_ || !second_) valid_ = 0;
}

bool SymbolCnsVtoV::hitTest(double x, double y) {
    if (!first_ || !second_) return false;
    return nearSegment(first_->x(), first_->y(), second_->x(), second_->y(), x, y,
                       pickTolerance());
}

double SymbolCnsVtoV::x() const {
    return first_ && second_ ? (first_->x() + second_->x()) / 2.0 : 0.0;
}

double SymbolCnsVtoV::y() const {
    return first_ && second_ ? (first_->y() + second_->y()) / 2.0 : 0.0;
}

// --- SymbolCnsVslV ----------------------------------------------------------------------------

int SymbolCnsVslV::nextNumber = 1;

SymbolCnsVslV::SymbolCnsVslV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given,
                             SymbolManager* owner, PrincipleElement* parent)
    : PrincipleElement("vslv", nextNumber++, owner, parent) {
    init(p1, p2, given);
}

SymbolCnsVslV::SymbolCnsVslV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given,
                             const char* name, SymbolManager* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent) {
    init(p1, p2, given);
}

void SymbolCnsVslV::init(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given) {
    first_ = p1;
    second_ = p2;
    const double slope = p1 && p2 ? p1->angleTo(p2) : 0.0;
    dim_.own = makeDimension(slope, ownName(), ".slope", owner_, this);
    dim_.given = given;
    for (const PrincipleElement* e : {static_cast<const PrincipleElement*>(p1),
                                      static_cast<const PrincipleElement*>(p2),
                                      static_cast<const PrincipleElement*>(dim_.own),
                                      static_cast<const PrincipleElement*>(given)})
        if (e) dependOn(e);
    // Untied, the dimension is held where the drawing has it now.
    dim_.own->setFixed(given ? 0 : 1);
    if (cs_virtInterface2d* s = solver()) {
        dim_.handle = s->vslv(p1, p2, dim_.own);
        if (given) dim_.tie = s->aeqa(given, dim_.own);
    }
    setColor(kDefaultColor);
}

SymbolCnsVslV::~SymbolCnsVslV() {
    dim_.removeFrom(solver());
    removeSubElement(dim_.own);
}

// The slope is written in radians: the command passes its number to the parameter unchanged.
bool SymbolCnsVslV::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!first_ || !second_ || !dim_.own) return true;
    if (!first_->isWritten() || !second_->isWritten() || !dim_.givenWritten()) return false;
    std::fprintf(file, "VslV %s %s %s %s\n", name(), first_->name(), second_->name(),
                 dim_.valueWord().c_str());
    return true;
}

void SymbolCnsVslV::draw() {
    DrawAssistant* da = drawAssistant();
    if (!da || !first_ || !second_) return;
    da->setFGColor(static_cast<DA_color>(drawColor(kDefaultColor)));
    da->drawLineStyled(first_->x(), first_->y(), second_->x(), second_->y(), kStyleSlope);
}

void SymbolCnsVslV::detachElement(PrincipleElement* e) {
    if (!e) return;
    if (e == first_ || e == second_) {
        if (e == first_) first_ = nullptr;
        if (e == second_) second_ = nullptr;
        dim_.handle = nullptr;
    }
    if (!dim_.detach(e) || !first_ || !second_) valid_ = 0;
}

bool SymbolCnsVslV::hitTest(double x, double y) {
    if (!first_ || !second_) return false;
    return nearSegment(first_->x(), first_->y(), second_->x(), second_->y(), x, y,
                       pickTolerance());
}

double SymbolCnsVslV::x() const {
    return first_ && second_ ? (first_->x() + second_->x()) / 2.0 : 0.0;
}

double SymbolCnsVslV::y() const {
    return first_ && second_ ? (first_->y() + second_->y()) / 2.0 : 0.0;
}

// --- SymbolCnsLtoL ----------------------------------------------------------------------------

int SymbolCnsLtoL::nextNumber = 1;

SymbolCnsLtoL::SymbolCnsLtoL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given,
                             SymbolManager* owner, PrincipleElement* parent, int orientation)
    : PrincipleElement("ltol", nextNumber++, owner, parent), orientation_(orientation) {
    init(l1, l2, given);
}

SymbolCnsLtoL::SymbolCnsLtoL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given,
                             const char* name, SymbolManager* owner, PrincipleElement* parent,
                             int orientation)
    : PrincipleElement(name, owner, parent), orientation_(orientation) {
    init(l1, l2, given);
}

void SymbolCnsLtoL::init(SymbolLine* l1, SymbolLine* l2, SymbolParam* given) {
    first_ = l1;
    second_ = l2;
    // The solver holds the signed distance of l2's foot point from l1; the unsigned distance of
    // the feet would put a line lying on the right of l1 over to its left.
    double distance = 0.0;
    if (l1 && l2) {
        double fx = 0.0, fy = 0.0;
        l2->getFootPoint(fx, fy);
        CSTO2_simplePoint foot(fx, fy);
        distance = l1->signedDistanceOf(foot);
    }
    dim_.own = makeDimension(distance, ownName(), ".dist", owner_, this);
    dim_.given = given;
    for (const PrincipleElement* e : {static_cast<const PrincipleElement*>(l1),
                                      static_cast<const PrincipleElement*>(l2),
                                      static_cast<const PrincipleElement*>(dim_.own),
                                      static_cast<const PrincipleElement*>(given)})
        if (e) dependOn(e);
    // Untied, the dimension is held where the drawing has it now.
    dim_.own->setFixed(given ? 0 : 1);
    if (cs_virtInterface2d* s = solver()) {
        dim_.handle = s->ltol(l1, l2, dim_.own, orientation_);
        if (given) dim_.tie = s->aeqa(given, dim_.own);
    }
    setColor(kDefaultColor);
}

SymbolCnsLtoL::~SymbolCnsLtoL() {
    dim_.removeFrom(solver());
    removeSubElement(dim_.own);
}

bool SymbolCnsLtoL::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!first_ || !second_ || !dim_.own) return true;
    if (!first_->isWritten() || !second_->isWritten() || !dim_.givenWritten()) return false;
    std::fprintf(file, "LtoL %s %s %s %s\n", name(), first_->name(), second_->name(),
                 dim_.valueWord().c_str());
    return true;
}

void SymbolCnsLtoL::draw() {
    DrawAssistant* da = drawAssistant();
    if (!da || !first_ || !second_) return;
    da->setFGColor(static_cast<DA_color>(drawColor(kDefaultColor)));
    da->drawLineStyled(first_->x(), first_->y(), second_->x(), second_->y(), kStyleLineDistance);
}

void SymbolCnsLtoL::detachElement(PrincipleElement* e) {
    if (!e) return;
    if (e == first_ || e == second_) {
        if (e == first_) first_ = nullptr;
        if (e == second_) second_ = nullptr;
        dim_.handle = nullptr;
    }
    if (!dim_.detach(e) || !first_ || !second_) valid_ = 0;
}

bool SymbolCnsLtoL::hitTest(double x, double y) {
    if (!first_ || !second_) return false;
    return nearSegment(first_->x(), first_->y(), second_->x(), second_->y(), x, y,
                       pickTolerance());
}

double SymbolCnsLtoL::x() const {
    return first_ && second_ ? (first_->x() + second_->x()) / 2.0 : 0.0;
}

double SymbolCnsLtoL::y() const {
    return first_ && second_ ? (first_->y() + second_->y()) / 2.0 : 0.0;
}

// --- SymbolCnsLagL ----------------------------------------------------------------------------

int SymbolCnsLagL::nextNumber = 1;

SymbolCnsLagL::SymbolCnsLagL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given,
                             SymbolManager* owner, PrincipleElement* parent)
    : PrincipleElement("LagL", nextNumber++, owner, parent) {
    init(l1, l2, given);
}

SymbolCnsLagL::SymbolCnsLagL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given,
                             const char* name, SymbolManager* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent) {
    init(l1, l2, given);
}

void SymbolCnsLagL::init(SymbolLine* l1, SymbolLine* l2, SymbolParam* given) {
    first_ = l1;
    second_ = l2;
    const double angle = l1 && l2 ? l1->angleToLine(l2) : 0.0;
    dim_.own = makeDimension(angle, ownName(), ".agl", owner_, this);
    dim_.given = given;
    for (const PrincipleElement* e : {static_cast<const PrincipleElement*>(l1),
                                      static_cast<const PrincipleElement*>(l2),
                                      static_cast<const PrincipleElement*>(dim_.own),
                                      static_cast<const PrincipleElement*>(given)})
        if (e) dependOn(e);
    // Untied, the dimension is held where the drawing has it now.
    dim_.own->setFixed(given ? 0 : 1);
    if (cs_virtInterface2d* s = solver()) {
        dim_.handle = s->lagl(l1, l2, dim_.own);
        if (given) dim_.tie = s->aeqa(given, dim_.own);
    }
    setColor(kDefaultColor);
}

SymbolCnsLagL::~SymbolCnsLagL() {
    dim_.removeFrom(solver());
    removeSubElement(dim_.own);
}

// Untied, the fourth word stays empty and the reader makes a new angle parameter of its own.
bool SymbolCnsLagL::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!first_ || !second_ || !dim_.own) return true;
    if (!first_->isWritten() || !second_->isWritten() || !dim_.givenWritten()) return false;
    std::fprintf(file, "LagL %s %s %s %s\n", name(), first_->name(), second_->name(),
                 dim_.given ? dim_.given->name() : "");
    return true;
}

void SymbolCnsLagL::draw() {
    DrawAssistant* da = drawAssistant();
    if (!da || !first_ || !second_) return;
    const DA_color c = static_cast<DA_color>(drawColor(kDefaultColor));
    double px = 0.0, py = 0.0;
    position(px, py);
    da->setFGColor(c);
    da->drawCircle(px, py, da->getVisRadius(), c, DA_anyColor);
}

void SymbolCnsLagL::detachElement(PrincipleElement* e) {
    if (!e) return;
    if (e == first_ || e == second_) {
        if (e == first_) first_ = nullptr;
        if (e == second_) second_ = nullptr;
        dim_.handle = nullptr;
    }
    if (!dim_.detach(e) || !first_ || !second_) valid_ = 0;
}

bool SymbolCnsLagL::hitTest(double x, double y) {
    if (!first_ || !second_) return false;
    double px = 0.0, py = 0.0;
    position(px, py);
    return std::hypot(x - px, y - py) <= pickTolerance();
}

// Parallel lines do not meet; the symbol then sits on the first line so it stays pickable.
void SymbolCnsLagL::position(double& px, double& py) const {
    px = py = 0.0;
    if (!first_ || !second_) return;
    if (!first_->intersection(second_, px, py)) {
        px = first_->x();
        py = first_->y();
    }
}

double SymbolCnsLagL::x() const {
    double px, py;
    position(px, py);
    return px;
}

double SymbolCnsLagL::y() const {
    double px, py;
    position(px, py);
    return py;
}
