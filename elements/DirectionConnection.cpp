// elements/DirectionConnection.cpp
//
// One constraint does the work: lagl(first line, second line, angle) with the angle fixed at the
// lines' angle at creation, so turning one element turns the other by as much. The drawing only
// shows that the two are coupled: a chord across the corner of two bars, or a small circle on
// the rim of a wheel where a bar leaves its centre.
#include "elements/DirectionConnection.h"

#include "drawing/DrawAssistant.h"
#include "elements/ElementOwner.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "planar/cs_virtInterface2d.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The chord's ends lie this share of the shorter bar's reach from the corner ...
constexpr double kChordShare = 0.1;
// ... but at least this many point radii, so that the chord stays visible when zoomed out.
constexpr double kChordMinRadii = 3.0;

// A bar's end closer than this to the wheel's centre sits on it (model length units).
constexpr double kOnCentre = 0.0001;

// Colour of the stroke from the rim to a bar shorter than the wheel's radius.
constexpr DA_color kInnerStrokeColor = DA_magenta;

}  // namespace

int DirectionConnection::nextNumber = 1;

DirectionConnection::DirectionConnection(PrincipleElement* first, PrincipleElement* second,
                                         ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement("DirectionConnection", nextNumber++, owner, parent) {
    first_ = first;
    second_ = second;
    if (first_) dependOn(first_);
    if (second_) dependOn(second_);
    build();
}

void DirectionConnection::build() {
    // A bar-wheel pair, in whichever order, ends with a first bar and a first wheel.
    firstBar_ = dynamic_cast<SimpleBar*>(first_);
    secondBar_ = dynamic_cast<SimpleBar*>(second_);
    firstWheel_ = dynamic_cast<Wheel*>(first_);
    secondWheel_ = dynamic_cast<Wheel*>(second_);
    const bool twoBars = firstBar_ && secondBar_;
    const bool twoWheels = firstWheel_ && secondWheel_;
    if (!twoBars && !twoWheels) {
        if (firstBar_ && secondWheel_) {
            firstWheel_ = secondWheel_;
            secondWheel_ = nullptr;
        }
        if (secondBar_ && firstWheel_) {
            firstBar_ = secondBar_;
            secondBar_ = nullptr;
        }
    }

    firstLine_ = directionLineOf(first_);
    secondLine_ = directionLineOf(second_);
    if (!solver() || !firstLine_ || !secondLine_) return;
    angle_ = new SymbolParam(secondLine_->angle() - firstLine_->angle(),
                             (ownName() + ".angle").c_str(), owner_, this);
    angle_->setFixed(1);
    dependOn(angle_);
    angleCns_ = solver()->lagl(firstLine_, secondLine_, angle_);
}

SymbolLine* DirectionConnection::directionLineOf(PrincipleElement* e) {
    if (SimpleBar* bar = dynamic_cast<SimpleBar*>(e)) return bar->axis();
    if (Wheel* wheel = dynamic_cast<Wheel*>(e)) return wheel->referenceLine();
    return nullptr;
}

DirectionConnection::~DirectionConnection() {
    if (angleCns_)
        if (cs_virtInterface2d* s = solver()) s->removeCns(angleCns_);
    angleCns_ = nullptr;
    removeSubElement(angle_);
    first_ = second_ = nullptr;
}

bool DirectionConnection::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!first_ || !second_) return true;
    if (!first_->isWritten() || !second_->isWritten()) return false;
    std::fprintf(file, "Connect %s %s\n", first_->name(), second_->name());
    return true;
}

// Either element going takes its direction line, and with it the constraint, out of the
// solver; so does the angle parameter.
void DirectionConnection::detachElement(PrincipleElement* e) {
    if (!e) return;
    if (e != first_ && e != second_ && e != angle_) return;
    if (e == first_) first_ = nullptr;
    if (e == second_) second_ = nullptr;
    if (e == angle_) angle_ = nullptr;
    if (e == firstBar_) firstBar_ = nullptr;
    if (e == secondBar_) secondBar_ = nullptr;
    if (e == firstWheel_) firstWheel_ = nullptr;
    if (e == secondWheel_) secondWheel_ = nullptr;
    firstLine_ = secondLine_ = nullptr;
    angleCns_ = nullptr;
    valid_ = 0;
}

// For two bars, each mark lies on its bar towards the bar's end farther from the corner, at
// e = 0.1 * (the shorter of the two reaches), kept between 3 point radii and that reach.
bool DirectionConnection::markPoints(double& cornerX, double& cornerY, double& mark1X,
                                     double& mark1Y, double& mark2X, double& mark2Y) const {
    if (!firstLine_ || !secondLine_) return false;
    double cx = 0.0, cy = 0.0;
    if (!firstLine_->intersection(secondLine_, cx, cy)) return false;
    cornerX = cx;
    cornerY = cy;
    if (!firstBar_ || !secondBar_) return true;

    double ux[2], uy[2], reach[2];
    const SimpleBar* bars[2] = {firstBar_, secondBar_};
    for (int i = 0; i < 2; ++i) {
        const SymbolPoint* p = bars[i]->firstPoint();
        const SymbolPoint* q = bars[i]->secondPoint();
        if (!p || !q) return true;
        const double dp = std::hypot(p->x() - cx, p->y() - cy);
        const double dq = std::hypot(q->x() - cx, q->y() - cy);
        const SymbolPoint* far = dq > dp ? q : p;
        reach[i] = std::max(dp, dq);
        ux[i] = reach[i] > 0.0 ? (far->x() - cx) / reach[i] : 0.0;
        uy[i] = reach[i] > 0.0 ? (far->y() - cy) / reach[i] : 0.0;
    }
    const double shorter = std::min(reach[0], reach[1]);
    const DrawAssistant* da = drawAssistant();
    const double least = da ? kChordMinRadii * da->getVisRadius() : 0.0;
    const double e = std::min(std::max(kChordShare * shorter, least), shorter);
    mark1X = cx + e * ux[0];
    mark1Y = cy + e * uy[0];
    mark2X = cx + e * ux[1];
    mark2Y = cy + e * uy[1];
    return true;
}

void DirectionConnection::draw() {
    DrawAssistant* da = drawAssistant();
    if (!da) return;
    da->setOverwrt();
    da->setFGColor(static_cast<DA_color>(drawColor(2)));
    da->setLineWidth(da->getBarLineWidth());
    if (firstBar_ && secondBar_) {
        double cx, cy, m1x, m1y, m2x, m2y;
        if (markPoints(cx, cy, m1x, m1y, m2x, m2y)) da->drawLineStyled(m1x, m1y, m2x, m2y, 0);
        return;
    }
    if (firstBar_ && firstWheel_) drawBarAndWheel();
}

// Q is the point of the rim facing the bar's other end; a bar shorter than the radius ends
// inside the wheel, so a stroke joins it to Q.
void DirectionConnection::drawBarAndWheel() {
    DrawAssistant* da = drawAssistant();
    const SymbolPoint* p = firstBar_->firstPoint();
    const SymbolPoint* q = firstBar_->secondPoint();
    if (!p || !q) return;
    da->setFGColor(DA_black);
    da->setLineWidthInPixel(1);
    const double wx = firstWheel_->x(), wy = firstWheel_->y();
    const SymbolPoint* other = nullptr;
    if (std::hypot(p->x() - wx, p->y() - wy) < kOnCentre)
        other = q;
    else if (std::hypot(q->x() - wx, q->y() - wy) < kOnCentre)
        other = p;
    if (!other) return;
    const double r = firstWheel_->radius();
    const double dx = other->x() - wx, dy = other->y() - wy;
    const double d = std::hypot(dx, dy);
    const double qx = d > 0.0 ? wx + r * dx / d : wx + r;
    const double qy = d > 0.0 ? wy + r * dy / d : wy;
    da->drawCircle(qx, qy, da->getVisRadius(), DA_anyColor, DA_anyColor);
    if (r > firstBar_->length()) {
        da->setFGColor(kInnerStrokeColor);
        da->drawLineStyled(qx, qy, other->x(), other->y(), 0);
    }
}

// Inside the ellipse with foci M1, M2 whose string is |M1M2| + the pick tolerance.
bool DirectionConnection::hitTest(double x, double y) {
    if (!firstBar_ || !secondBar_) return false;
    double cx, cy, m1x, m1y, m2x, m2y;
    if (!markPoints(cx, cy, m1x, m1y, m2x, m2y)) return false;
    const double chord = std::hypot(m2x - m1x, m2y - m1y);
    return pickTolerance() + chord > std::hypot(x - m1x, y - m1y) + std::hypot(x - m2x, y - m2y);
}
