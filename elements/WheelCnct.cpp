// elements/WheelCnct.cpp
//
// The coupling is nine descriptions: both centres on the line of centres, each wheel's angle to
// that line (normal angle), the accumulated angles equal to the normal angles, and the common
// arc length tied to each accumulated angle times its wheel's radius. The tangency of the rims
// is made too but switched off: the centres are placed by the user, not by the contact.
#include "elements/WheelCnct.h"

#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/ElementOwner.h"
#include "elements/PlaneHelpers.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "planar/cs_virtInterface2d.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Indexes of the owner's standard constants used by the relations.
constexpr int kConst0 = 0;
constexpr int kConst1 = 1;

// Symbol sizes from the smaller radius: S = 0.05 r; the mesh stroke is 6 S long, the arrowheads
// of the turning marks U = 0.8 S, the marks sit 1.3 U inside the rim and span 2 S of it.
constexpr double kSymbolShare = 0.05;
constexpr double kArrowShare = 0.8;
constexpr double kMarkInset = 1.3;
constexpr double kMeshHalfStroke = 3.0;
constexpr double kMarkHalfSpan = 2.0;

// The name given, else the next counter name; a model file keeps its contacts' names.
std::string contactName(const char* name)
{
    if (name != nullptr && *name != '\0') return name;
    return "WheelCnct" + std::to_string(WheelCnct::nextNumber++);
}

}   // namespace

int WheelCnct::nextNumber = 1;

WheelCnct::WheelCnct(Wheel* first, Wheel* second, int mode, ElementOwner* owner,
                     PrincipleElement* parent, const char* name)
    : PrincipleElement(contactName(name).c_str(), owner, parent), first_(first),
      second_(second), mode_(mode)
{
    if (first_ == nullptr || second_ == nullptr) {
        first_ = second_ = nullptr;
        valid_ = 0;
        return;
    }
    dependOn(first_);
    dependOn(second_);
    init();
}

void WheelCnct::init()
{
    double d = 0.0;
    double gamma = 0.0;
    lineThroughPoints(first_->x(), first_->y(), second_->x(), second_->y(), d, gamma);
    const std::string prefix = ownName() + ".";
    lineOfCentres_ = new SymbolLine(d, gamma, (prefix + "refl").c_str(), owner_, this);

    const double turn1 = first_->angle() - gamma;
    const double turn2 = second_->angle() - gamma;
    const std::string name1 = prefix + first_->ownName();
    const std::string name2 = prefix + second_->ownName();
    normal1_ = new SymbolParam(turn1, (name1 + ".agl.norm").c_str(), owner_, this);
    normal2_ = new SymbolParam(turn2, (name2 + ".agl.norm").c_str(), owner_, this);
    accu1_ = new SymbolParam(turn1, (name1 + ".agl.accu").c_str(), owner_, this);
    accu2_ = new SymbolParam(turn2, (name2 + ".agl.accu").c_str(), owner_, this);
    // The value the first relation gives it, finite for every radius.
    arcLength_ = new SymbolParam(turn1 * first_->radius(), (prefix + "fact").c_str(), owner_,
                                 this);
    for (PrincipleElement* sub : {static_cast<PrincipleElement*>(lineOfCentres_),
                                  static_cast<PrincipleElement*>(normal1_),
                                  static_cast<PrincipleElement*>(normal2_),
                                  static_cast<PrincipleElement*>(accu1_),
                                  static_cast<PrincipleElement*>(accu2_),
                                  static_cast<PrincipleElement*>(arcLength_)})
        dependOn(sub);

    cs_virtInterface2d* cs = solver();
    SymbolCircle* rim1 = first_->rim();
    SymbolCircle* rim2 = second_->rim();
    if (cs != nullptr && rim1 != nullptr && rim2 != nullptr && first_->referenceLine() != nullptr &&
        second_->referenceLine() != nullptr) {
        SymbolParam* c0 = owner_->standardConstant(kConst0);
        SymbolParam* c1 = owner_->standardConstant(kConst1);
        centre1OnLine_ = cs->vinl(rim1->center(), lineOfCentres_);
        centre2OnLine_ = cs->vinl(rim2->center(), lineOfCentres_);
        angle1Cns_ = cs->lagl(lineOfCentres_, first_->referenceLine(), normal1_);
        angle2Cns_ = cs->lagl(lineOfCentres_, second_->referenceLine(), normal2_);
        // normal = 1 · accu + 0
        accu1Eq_ = cs->lnEq(normal1_, c1, accu1_, c0, nullptr, false);
        accu2Eq_ = cs->lnEq(normal2_, c1, accu2_, c0, nullptr, false);
        // arc = accu1 · r1 + 0
        arc1Eq_ = cs->lnEq(arcLength_, accu1_, rim1->radiusParam(), c0, nullptr, true);
        makeSecondRelation();
        tangency_ = cs->ctgc(rim1, rim2, wheelsApart() ? 1 : 0);
        cs->deactivateCns(tangency_);
    }
    showHide(2);
}

// Gears outside each other turn in opposite senses: 0 = accu2 · r2 + arc. Otherwise (a belt,
// or a wheel running inside another) arc = accu2 · r2 + 0.
void WheelCnct::makeSecondRelation()
{
    cs_virtInterface2d* cs = solver();
    if (cs == nullptr || second_ == nullptr || second_->rim() == nullptr || accu2_ == nullptr ||
        arcLength_ == nullptr)
        return;
    SymbolParam* c0 = owner_->standardConstant(kConst0);
    SymbolParam* r2 = second_->rim()->radiusParam();
    if (mode_ == -1 && wheelsApart())
        arc2Eq_ = cs->lnEq(c0, accu2_, r2, arcLength_, nullptr, true);
    else
        arc2Eq_ = cs->lnEq(arcLength_, accu2_, r2, c0, nullptr, true);
}

void WheelCnct::setMode(int mode)
{
    mode_ = mode;
    if (cs_virtInterface2d* cs = solver()) {
        if (arc2Eq_ != nullptr)
            cs->removeCns(arc2Eq_);
        arc2Eq_ = nullptr;
        makeSecondRelation();
    }
}

WheelCnct::~WheelCnct()
{
    if (cs_virtInterface2d* cs = solver()) {
        for (netDescr* handle : {centre1OnLine_, centre2OnLine_, angle1Cns_, angle2Cns_, accu1Eq_,
                                 accu2Eq_, arc1Eq_, arc2Eq_, tangency_})
            if (handle != nullptr)
                cs->removeCns(handle);
    }
    centre1OnLine_ = centre2OnLine_ = angle1Cns_ = angle2Cns_ = nullptr;
    accu1Eq_ = accu2Eq_ = arc1Eq_ = arc2Eq_ = tangency_ = nullptr;
    if (lineOfCentres_ != nullptr)
        removeSubElement(lineOfCentres_);
    if (normal1_ != nullptr)
        removeSubElement(normal1_);
    if (normal2_ != nullptr)
        removeSubElement(normal2_);
    if (accu1_ != nullptr)
        removeSubElement(accu1_);
    if (accu2_ != nullptr)
        removeSubElement(accu2_);
    if (arcLength_ != nullptr)
        removeSubElement(arcLength_);
}

bool WheelCnct::writeCommand(FILE* file)
{
    if (hasParent())
        return writeAsSubElement();
    if (first_ == nullptr || second_ == nullptr || !first_->isWritten() || !second_->isWritten())
        return false;
    std::fprintf(file, "Connect %s %s\n", first_->name(), second_->name());
    if (mode_ == -1)
        std::fprintf(file, "SetAttributes %s MeshWith %s\n", first_->name(), second_->name());
    return true;
}

void WheelCnct::draw()
{
    DrawAssistant* da = drawAssistant();
    if (da == nullptr || first_ == nullptr || second_ == nullptr)
        return;
    const DA_color c = static_cast<DA_color>(drawColor(DA_black));
    const double r1 = first_->radius();
    const double r2 = second_->radius();
    const double s = kSymbolShare * std::min(r1, r2);
    const double q = angle() * kDegPerRad;
    da->setOverwrt();
    da->setFGColor(c);
    da->setLineWidth(da->getBarLineWidth());
    da->setLineWidthInPixel(1);

    if (mode_ == 1) {
        // The outer tangents, in the frame at the first centre whose x axis points to the second.
        const double d = std::hypot(second_->x() - first_->x(), second_->y() - first_->y());
        const double theta = std::atan2(r1 - r2, d);
        const double sn = std::sin(theta);
        const double cs = std::cos(theta);
        da->pushTransform(first_->x(), first_->y(), q - 90.0);
        da->drawLineStyledT(r1 * sn, r1 * cs, d + r2 * sn, r2 * cs, 0);
        da->drawLineStyledT(r1 * sn, -r1 * cs, d + r2 * sn, -r2 * cs, 0);
    } else {
        da->pushTransform(x(), y(), q);
        da->drawLineStyledT(-kMeshHalfStroke * s, 0.0, kMeshHalfStroke * s, 0.0, 0);
    }
    da->popTransform();

    drawTurningMark(da, first_, q - 90.0, s);
    drawTurningMark(da, second_, q + 90.0, s);
}

// An arc of 2α inside the rim facing the other wheel, α = 2S/r, with an arrowhead at its end
// in the sense of the wheel's last turn. A wheel of radius 0 has no rim to mark.
void WheelCnct::drawTurningMark(DrawAssistant* da, const Wheel* wheel, double frameDeg, double s)
{
    const double r = wheel->radius();
    if (r == 0.0)
        return;
    const double u = kArrowShare * s;
    const double rho = r - kMarkInset * u;
    double alpha = kMarkHalfSpan * s / r;
    da->pushTransform(wheel->x(), wheel->y(), frameDeg);
    da->drawArcT(0.0, 0.0, rho, alpha, -alpha);
    const double delta =
        wheel->referenceLine() != nullptr ? wheel->referenceLine()->angleChange() : 0.0;
    if (delta != 0.0) {
        if (delta < 0.0)
            alpha = -alpha;
        const double tipX = rho * std::cos(alpha);
        const double tipY = rho * std::sin(alpha);
        const double half = std::sin(alpha / 2.0);
        da->drawLineStyledT(tipX, tipY, (rho + u) * std::cos(alpha), (rho + u) * half, 0);
        da->drawLineStyledT(tipX, tipY, (rho - u) * std::cos(alpha), (rho - u) * half, 0);
    }
    da->popTransform();
}

// The solver drops the descriptions that use a deleted operand, so their handles go with it.
void WheelCnct::detachElement(PrincipleElement* e)
{
    if (e == nullptr)
        return;
    if (e == first_) {
        first_ = nullptr;
        centre1OnLine_ = angle1Cns_ = arc1Eq_ = tangency_ = nullptr;
    }
    if (e == second_) {
        second_ = nullptr;
        centre2OnLine_ = angle2Cns_ = arc2Eq_ = tangency_ = nullptr;
    }
    if (e == lineOfCentres_) {
        lineOfCentres_ = nullptr;
        centre1OnLine_ = centre2OnLine_ = angle1Cns_ = angle2Cns_ = nullptr;
    }
    if (e == normal1_) {
        normal1_ = nullptr;
        angle1Cns_ = accu1Eq_ = nullptr;
    }
    if (e == normal2_) {
        normal2_ = nullptr;
        angle2Cns_ = accu2Eq_ = nullptr;
    }
    if (e == accu1_) {
        accu1_ = nullptr;
        accu1Eq_ = arc1Eq_ = nullptr;
    }
    if (e == accu2_) {
        accu2_ = nullptr;
        accu2Eq_ = arc2Eq_ = nullptr;
    }
    if (e == arcLength_) {
        arcLength_ = nullptr;
        arc1Eq_ = arc2Eq_ = nullptr;
    }
    if (!first_ || !second_ || !lineOfCentres_ || !normal1_ || !normal2_ || !accu1_ || !accu2_ ||
        !arcLength_)
        valid_ = 0;
}

void WheelCnct::showHide(int mode)
{
    int hide = mode == 2 ? 1 : 0;
    if (mode == 0)
        hide = lineOfCentres_ != nullptr && lineOfCentres_->isHidden() ? 0 : 1;
    for (PrincipleElement* sub : {static_cast<PrincipleElement*>(lineOfCentres_),
                                  static_cast<PrincipleElement*>(normal1_),
                                  static_cast<PrincipleElement*>(normal2_),
                                  static_cast<PrincipleElement*>(accu1_),
                                  static_cast<PrincipleElement*>(accu2_),
                                  static_cast<PrincipleElement*>(arcLength_)})
        if (sub != nullptr)
            sub->setVisibility(hide, false);
}

bool WheelCnct::hitTest(double x, double y)
{
    return std::hypot(x - this->x(), y - this->y()) <= pickTolerance();
}

bool WheelCnct::wheelsApart() const
{
    if (first_ == nullptr || second_ == nullptr || first_->rim() == nullptr ||
        second_->rim() == nullptr)
        return false;
    return first_->rim()->isApartFrom(second_->rim());
}

// The point that divides the line of centres in the ratio of the radii; the midpoint of the
// centres when the radii cancel.
void WheelCnct::contactPoint(double& x, double& y) const
{
    x = y = 0.0;
    if (first_ == nullptr || second_ == nullptr)
        return;
    const double r1 = first_->radius();
    const double r2 = second_->radius();
    if (r1 + r2 == 0.0) {
        x = (first_->x() + second_->x()) / 2.0;
        y = (first_->y() + second_->y()) / 2.0;
        return;
    }
    x = (r2 * first_->x() + r1 * second_->x()) / (r1 + r2);
    y = (r2 * first_->y() + r1 * second_->y()) / (r1 + r2);
}

double WheelCnct::x() const
{
    double x = 0.0, y = 0.0;
    contactPoint(x, y);
    return x;
}

double WheelCnct::y() const
{
    double x = 0.0, y = 0.0;
    contactPoint(x, y);
    return y;
}

double WheelCnct::angle() const
{
    if (first_ == nullptr || second_ == nullptr)
        return 0.0;
    return std::atan2(second_->x() - first_->x(), first_->y() - second_->y());
}
