// elements/ForceArrow.cpp
//
// The arrow's length is not held by the end points' distance but by two lines normal to the
// arrow, one through each end, at a distance from each other; the signed length is the force
// value and the length its magnitude. A relative arrow puts the signed length itself between
// the lines, so a negative force turns the arrow round instead of only flipping its head.
#include "elements/ForceArrow.h"

#include "drawing/DATextLabel.h"
#include "drawing/DrawAssistant.h"
#include "elements/ElementOwner.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "planar/cs_virtInterface2d.h"

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Index of the owner's standard constant -pi/2: normal line 1 lies a quarter turn clockwise
// from the axis.
constexpr int kConstMinusHalfPi = 7;

// drawLineStyled end types: the head at the first or at the second point.
constexpr int kHeadAtFirst = 1;
constexpr int kHeadAtSecond = 2;

}  // namespace

int ForceArrow::nextNumber = 1;

ForceArrow::ForceArrow(bool relative, double x1, double y1, double x2, double y2,
                       ElementOwner* owner, PrincipleElement* parent)
    : SymbolLineSeg(x1, y1, x2, y2, "F", nextNumber++, owner, parent) {
    init(relative);
}

ForceArrow::ForceArrow(bool relative, double x1, double y1, double x2, double y2,
                       const char* name, ElementOwner* owner, PrincipleElement* parent)
    : SymbolLineSeg(x1, y1, x2, y2, name, owner, parent) {
    init(relative);
}

void ForceArrow::init(bool relative) {
    SymbolPoint* first = firstPoint();
    SymbolPoint* second = secondPoint();
    SymbolLine* ax = axis();
    second->setVisibility(1, false);
    ax->setVisibility(1, false);
    freeLengthAtStart();
    relative_ = relative ? 1 : 0;

    // The normal direction a - pi/2, kept in [-pi, pi).
    const double a = ax->angle();
    const double n = a >= -kPi / 2.0 ? a - kPi / 2.0 : a + 3.0 * kPi / 2.0;
    const double x1 = first->x(), y1 = first->y();
    const double x2 = second->x(), y2 = second->y();
    const std::string lineName = ownName() + ".oLine";
    normal1_ = new SymbolLine(x1 * std::sin(n) - y1 * std::cos(n), n, lineName.c_str(), 1, owner_,
                              this);
    normal2_ = new SymbolLine(x2 * std::sin(n) - y2 * std::cos(n), n, lineName.c_str(), 2, owner_,
                              this);
    // Normal line 1 runs a quarter turn clockwise from the arrow, so the second end lies on its
    // left: a new arrow has a positive signed length.
    signedLength_ = new SymbolParam(normal1_->signedDistance(x2, y2),
                                    (ownName() + ".slen").c_str(), owner_, this);
    for (const PrincipleElement* part : {static_cast<PrincipleElement*>(normal1_),
                                         static_cast<PrincipleElement*>(normal2_),
                                         static_cast<PrincipleElement*>(signedLength_)})
        dependOn(part);

    cs_virtInterface2d* s = solver();
    if (s && owner_) {
        removeLengthConstraint();
        magnitude_ = s->abs(lengthParam(), signedLength_, nullptr);
        normalDistance_ =
            s->ltol(normal1_, normal2_, relative_ ? signedLength_ : lengthParam(), 0);
        startOnLine1_ = s->vinl(first, normal1_);
        endOnLine2_ = s->vinl(second, normal2_);
        normalAngle_ = s->lagl(ax, normal1_, owner_->standardConstant(kConstMinusHalfPi));
    }
    normal1_->setVisibility(1, false);
    normal2_->setVisibility(1, false);
    signedLength_->setVisibility(1, false);
}

ForceArrow::~ForceArrow() {
    if (cs_virtInterface2d* s = solver()) {
        for (netDescr* handle :
             {magnitude_, normalDistance_, startOnLine1_, endOnLine2_, normalAngle_})
            if (handle) s->removeCns(handle);
    }
    magnitude_ = normalDistance_ = startOnLine1_ = endOnLine2_ = normalAngle_ = nullptr;
    removeSubElement(signedLength_);
    removeSubElement(normal1_);
    removeSubElement(normal2_);
}

bool ForceArrow::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    return writeTwoEndedCommand(file, "ForceArrow", this, relative_ ? "rel" : nullptr);
}

void ForceArrow::draw() {
    DrawAssistant* da = drawAssistant();
    SymbolPoint* first = firstPoint();
    SymbolPoint* second = secondPoint();
    if (!da || !first || !second) return;
    const int colour = drawColor(2);
    const double barLine = da->getBarLineWidth();
    da->setFGColor(static_cast<DA_color>(colour));
    da->setLineWidth(2.0 * barLine);
    const bool forward = relative_ || (signedLength_ && signedLength_->getValue() > 0.0);
    da->drawLineStyled(first->x(), first->y(), second->x(), second->y(),
                       forward ? kHeadAtSecond : kHeadAtFirst);
    da->setLineWidth(barLine);
    if (nameShown_ && textLabel_) textLabel_->print(name(), x(), y(), colour, 0, nullptr, nullptr);
}

// A constraint that names a deleted element went with it in the solver; its handle is
// forgotten so that the destructor does not remove it a second time.
void ForceArrow::detachElement(PrincipleElement* e) {
    if (!e) return;
    if (e == signedLength_) {
        signedLength_ = nullptr;
        magnitude_ = nullptr;
        if (relative_) normalDistance_ = nullptr;
        valid_ = 0;
    }
    if (e == normal1_) {
        normal1_ = nullptr;
        normalDistance_ = startOnLine1_ = normalAngle_ = nullptr;
        valid_ = 0;
    }
    if (e == normal2_) {
        normal2_ = nullptr;
        normalDistance_ = endOnLine2_ = nullptr;
        valid_ = 0;
    }
    if (e == lengthParam()) {
        magnitude_ = nullptr;
        if (!relative_) normalDistance_ = nullptr;
    }
    if (e == firstPoint()) startOnLine1_ = nullptr;
    if (e == secondPoint()) endOnLine2_ = nullptr;
    if (e == axis()) normalAngle_ = nullptr;
    SymbolLineSeg::detachElement(e);
}

void ForceArrow::showHide(int mode) {
    SymbolPoint* first = firstPoint();
    int hide = 0;
    if (mode == 0)
        hide = (first && first->isHidden()) ? 0 : 1;
    else if (mode == 2)
        hide = 1;
    for (PrincipleElement* part :
         {static_cast<PrincipleElement*>(first), static_cast<PrincipleElement*>(secondPoint()),
          static_cast<PrincipleElement*>(axis()), static_cast<PrincipleElement*>(normal1_),
          static_cast<PrincipleElement*>(normal2_),
          static_cast<PrincipleElement*>(lengthParam()),
          static_cast<PrincipleElement*>(signedLength_)})
        if (part) part->setVisibility(hide, false);
}

double ForceArrow::x() const {
    if (!firstPoint() || !secondPoint()) return SymbolLineSeg::x();
    return (firstPoint()->x() + secondPoint()->x()) / 2.0;
}

double ForceArrow::y() const {
    if (!firstPoint() || !secondPoint()) return SymbolLineSeg::y();
    return (firstPoint()->y() + secondPoint()->y()) / 2.0;
}
