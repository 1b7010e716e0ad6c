// elements/SymbolArc.cpp
//
// The arc is its sub-elements and six constraints: both points on the circle, and each point on
// a line through the centre, so the solver can move the points round the circle and turn the
// lines with them. The angles are read off the points and kept continuous by whole turns.
#include "elements/SymbolArc.h"

#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/PlaneHelpers.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolPoint.h"
#include "planar/cs_virtInterface2d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// a moved by whole turns to the value nearest the stored one.
double nearestTurn(double a, double stored) {
    return a + kTwoPi * std::floor((stored - a + kPi) / kTwoPi);
}

}  // namespace

int SymbolArc::nextNumber = 1;

SymbolArc::SymbolArc(double cx, double cy, double r, double a1, double a2, ElementOwner* owner,
                     PrincipleElement* parent)
    : PrincipleElement("arc", nextNumber++, owner, parent) {
    build(cx, cy, r, a1, a2);
}

SymbolArc::SymbolArc(double cx, double cy, double r, double a1, double a2, const char* name,
                     ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent) {
    build(cx, cy, r, a1, a2);
}

void SymbolArc::build(double cx, double cy, double r, double a1, double a2) {
    const std::string base = ownName();
    circle_ = new SymbolCircle(cx, cy, r, (base + ".circ").c_str(), owner_, this);
    centre_ = circle_->center();
    startAngle_ = a1;
    endAngle_ = a2;
    const double sx = cx + r * std::cos(a1), sy = cy + r * std::sin(a1);
    const double ex = cx + r * std::cos(a2), ey = cy + r * std::sin(a2);
    start_ = new SymbolPoint(sx, sy, (base + ".pt").c_str(), 1, nullptr, owner_, this);
    end_ = new SymbolPoint(ex, ey, (base + ".pt").c_str(), 2, nullptr, owner_, this);
    double d = 0.0;
    double a = 0.0;
    lineThroughPoints(cx, cy, sx, sy, d, a);
    startLine_ = new SymbolLine(d, a, (base + ".line").c_str(), 0, owner_, this);
    lineThroughPoints(cx, cy, ex, ey, d, a);
    endLine_ = new SymbolLine(d, a, (base + ".line").c_str(), 1, owner_, this);
    for (const PrincipleElement* part : {static_cast<PrincipleElement*>(circle_),
                                         static_cast<PrincipleElement*>(centre_),
                                         static_cast<PrincipleElement*>(start_),
                                         static_cast<PrincipleElement*>(end_),
                                         static_cast<PrincipleElement*>(startLine_),
                                         static_cast<PrincipleElement*>(endLine_)})
        dependOn(part);
    if (cs_virtInterface2d* s = solver()) {
        cns_[0] = s->vinc(start_, circle_);
        cns_[1] = s->vinc(end_, circle_);
        cns_[2] = s->vinl(start_, startLine_);
        cns_[3] = centre_ ? s->vinl(centre_, startLine_) : nullptr;
        cns_[4] = s->vinl(end_, endLine_);
        cns_[5] = centre_ ? s->vinl(centre_, endLine_) : nullptr;
    }
    circle_->setVisibility(1, false);
    if (centre_) centre_->setVisibility(1, false);
    startLine_->setVisibility(1, false);
    endLine_->setVisibility(1, false);
}

// The constraints still standing go first; those of a deleted sub-element went with it.
SymbolArc::~SymbolArc() {
    if (cs_virtInterface2d* s = solver()) {
        for (netDescr*& handle : cns_)
            if (handle) s->removeCns(handle);
    }
    std::fill(std::begin(cns_), std::end(cns_), nullptr);
    centre_ = nullptr;
    removeSubElement(circle_);
    removeSubElement(start_);
    removeSubElement(end_);
    removeSubElement(startLine_);
    removeSubElement(endLine_);
}

bool SymbolArc::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    std::fprintf(file, "CN2_Arc %s %s %s %s %s %s\n", name(), lf(x()).c_str(), lf(y()).c_str(),
                 lf(radius()).c_str(), lf(startAngle()).c_str(), lf(endAngle()).c_str());
    return true;
}

void SymbolArc::draw() { drawArcSymbolWithBorder(drawColor(2)); }

void SymbolArc::drawArcSymbol(int, int border) { drawArcSymbolWithBorder(border); }

void SymbolArc::drawArcSymbolWithBorder(int border) {
    DrawAssistant* da = drawAssistant();
    if (!da || !circle_) return;
    da->setFGColor(static_cast<DA_color>(border));
    da->setLineWidth(da->getBarLineWidth());
    da->drawArc(x(), y(), radius(), startAngle(), endAngle());
    da->setLineWidthInPixel(1);
}

// A constraint that names the deleted element went with it in the solver; its handle is
// forgotten so that the destructor does not remove it a second time. The centre belongs to the
// circle, but two constraints name it, and the arc cannot exist without it.
void SymbolArc::detachElement(PrincipleElement* e) {
    if (!e) return;
    if (e == circle_) {
        circle_ = nullptr;
        cns_[0] = cns_[1] = nullptr;
    }
    if (e == centre_) {
        centre_ = nullptr;
        cns_[3] = cns_[5] = nullptr;
    }
    if (e == start_) {
        start_ = nullptr;
        cns_[0] = cns_[2] = nullptr;
    }
    if (e == end_) {
        end_ = nullptr;
        cns_[1] = cns_[4] = nullptr;
    }
    if (e == startLine_) {
        startLine_ = nullptr;
        cns_[2] = cns_[3] = nullptr;
    }
    if (e == endLine_) {
        endLine_ = nullptr;
        cns_[4] = cns_[5] = nullptr;
    }
    if (!circle_ || !centre_ || !start_ || !end_ || !startLine_ || !endLine_) valid_ = 0;
}

void SymbolArc::showHide(int mode) {
    if (!circle_) return;
    int hide = 0;
    if (mode == 0)
        hide = circle_->isHidden() ? 0 : 1;
    else if (mode == 2)
        hide = 1;
    circle_->setVisibility(hide, false);
    if (centre_) centre_->setVisibility(hide, false);
    if (startLine_) startLine_->setVisibility(hide, false);
    if (endLine_) endLine_->setVisibility(hide, false);
}

int SymbolArc::subElementFixedOnLoad(const PrincipleElement* sub) const {
    if (sub != nullptr && (sub == circle_ || sub == start_ || sub == end_ || sub == startLine_ ||
                           sub == endLine_))
        return fixed_ != 0 ? 1 : 0;
    return PrincipleElement::subElementFixedOnLoad(sub);
}

int SymbolArc::setFixed(int value) {
    PrincipleElement::setFixed(value);
    if (circle_) circle_->setFixed(value);
    if (start_) start_->setFixed(value);
    if (end_) end_->setFixed(value);
    if (startLine_) startLine_->setFixed(value);
    if (endLine_) endLine_->setFixed(value);
    return 1;
}

// On the circle within the pick tolerance, and between the two angles: the pick angle is moved
// by whole turns into (hi - 2 pi, hi], where it lies on the arc when it is not below lo.
bool SymbolArc::hitTest(double px, double py) {
    if (!circle_) return false;
    const double cx = x(), cy = y();
    if (std::fabs(std::hypot(px - cx, py - cy) - radius()) > pickTolerance()) return false;
    const double s = startAngle();
    const double e = endAngle();
    if (std::fabs(s - e) >= kTwoPi) return true;
    const double hi = std::max(s, e);
    const double lo = std::min(s, e);
    double g = std::atan2(py - cy, px - cx);
    g += kTwoPi * std::floor((hi - g) / kTwoPi);
    return g >= lo;
}

double SymbolArc::x() const { return circle_ ? circle_->x() : 0.0; }

double SymbolArc::y() const { return circle_ ? circle_->y() : 0.0; }

double SymbolArc::angle() const {
    const double s = startAngle();
    const double e = endAngle();
    const double result = (s < e) ? e + kPi / 2.0 : e - kPi / 2.0;
    std::printf("%s %s %s\n", lf(s * kDegPerRad).c_str(), lf(e * kDegPerRad).c_str(),
                lf(result * kDegPerRad).c_str());
    return result;
}

double SymbolArc::radius() const { return circle_ ? circle_->radius() : 0.0; }

double SymbolArc::startAngle() const {
    if (!circle_ || !start_) return startAngle_;
    startAngle_ = nearestTurn(std::atan2(start_->y() - y(), start_->x() - x()), startAngle_);
    return startAngle_;
}

double SymbolArc::endAngle() const {
    if (!circle_ || !end_) return endAngle_;
    endAngle_ = nearestTurn(std::atan2(end_->y() - y(), end_->x() - x()), endAngle_);
    return endAngle_;
}
