// elements/Kinematics.cpp
#include "elements/Kinematics.h"

#include "drawing/DrawAssistant.h"
#include "drawing/Pi.h"
#include "elements/CAgetPointData.h"
#include "elements/KinematicsObserver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The shared colour table, indexed by Kinematics::Item.
int g_itemColours[Kinematics::KI_count] = {
    DA_blue, DA_magenta, DA_cyan, DA_green, DA_red, DA_black, DA_red, DA_cyan, DA_blue, DA_yellow,
};

// The time steps of the running recording pass and the accumulated time.
double g_timeStep = 0.1;
double g_firstTimeStep = 0.05;
double g_secondTimeStep = 0.05;
double g_time = 0.0;
const CAgetPointData* g_timeBasePoint = nullptr;

// Without a time-base point a recording pass uses these steps (fixed, not a tuning knob).
constexpr double kFixedTimeStep = 0.1;
constexpr double kFixedHalfStep = 0.05;

// The axes draw a tick per whole x and per 0.1 in y; a window wider than this many ticks gets
// none on that axis rather than a loop over millions of lines.
constexpr double kAxisTickStepY = 0.1;
constexpr double kMaxAxisTicks = 10000;

// The record values that the trail items plot.
int trailValueX(int item) {
    switch (item) {
    case Kinematics::KI_positionTrail: return KV_x;
    case Kinematics::KI_centreTrail: return KV_centreX;
    default: return KV_tipX;
    }
}

// The colour a position-trail record's sample value selects; 0 (or another value) keeps the
// colour in use.
DA_color sampleValueColour(double value) {
    switch (static_cast<int>(value)) {
    case 1: return DA_green;
    case 2: return DA_blue;
    case 3: return DA_magenta;
    case 4: return DA_black;
    default: return DA_anyColor;
    }
}

// The direction from p to q scaled to length 1; a zero vector stays zero.
point unitFromTo(double px, double py, double qx, double qy) {
    const double dx = qx - px, dy = qy - py;
    const double length = std::hypot(dx, dy);
    if (length == 0.0) return point();
    return point(dx / length, dy / length, 0.0);
}

// printf's "%<width>.<precision>f", locale-independent.
std::string fixedField(double value, int width, int precision) {
    std::string text;
    if (std::isnan(value)) {
        text = "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else {
        char buffer[400];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::fixed, precision);
        text.assign(buffer, result.ptr);
    }
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace

Kinematics::Kinematics() : current_(firstRecord()), reference_(firstRecord()) {}

Kinematics::~Kinematics() {
    for (int layer = 0; layer < KL_count; ++layer)
        for (int item = 0; item < KI_count; ++item) giveLabelBack(layer, item);
    if (diagram_) {
        // The window may outlive this call; its canvas must not call back into a dead recorder.
        DrawAssistant* da = diagram_->drawAssistant();
        if (da && da->getListener() == this) da->setListener(nullptr);
        KinematicsObserver* observer = point_ ? point_->kinematicsObserver() : nullptr;
        if (observer) observer->destroyDiagram(diagram_);
        diagram_ = nullptr;
    }
    if (g_timeBasePoint && g_timeBasePoint == point_) g_timeBasePoint = nullptr;
}

void Kinematics::setPoint(CAgetPointData* point) { point_ = point; }

void Kinematics::clear() {
    current_ = firstRecord();
    reference_ = firstRecord();
    CAptDataBuff::clear();
}

// ---------------------------------------------------------------- diagram window

void Kinematics::toggleDiagram() { showDiagram(!isDiagramShown()); }

bool Kinematics::isDiagramShown() const { return diagram_ && diagram_->isShown(); }

void Kinematics::showDiagram(bool on) {
    if (!diagram_) {
        if (!on) return;
        KinematicsObserver* observer = point_ ? point_->kinematicsObserver() : nullptr;
        if (!observer) return;
        diagram_ = observer->createDiagram(point_);
        if (!diagram_) return;
        diagram_->bindPoint(point_);
        if (DrawAssistant* da = diagram_->drawAssistant()) da->setListener(this);
    }
    diagram_->show(on);
}

void Kinematics::referenceToStart() { setReference(firstRecord()); }

void Kinematics::referenceToCurrent() { setReference(current_); }

void Kinematics::setReference(const CAptCursor& cursor) {
    reference_ = cursor;
    if (DrawAssistant* da = diagramCanvas()) {
        da->clear(DA_anyColor);
        drawDiagramAxes();
    }
}

// ---------------------------------------------------------------- shown flags and labels

void Kinematics::setItemColour(int item, int colour) {
    if (item >= 0 && item < KI_count) g_itemColours[item] = colour;
}

int Kinematics::itemColour(int item) { return (item >= 0 && item < KI_count) ? g_itemColours[item] : 0; }

bool Kinematics::inRange(int layer, int kind, int item) {
    return layer >= 0 && layer < KL_count && (kind == 0 || kind == 1) && item >= 0 && item < KI_count;
}

void Kinematics::setShown(int layer, int kind, int item, int state) {
    if (!inRange(layer, kind, item)) return;
    const bool on = (state == 0) ? false : (state == 1) ? true : !isShown(layer, kind, item);
    setShownRaw(layer, kind, item, on);
}

bool Kinematics::isShown(int layer, int kind, int item) const {
    if (!inRange(layer, kind, item)) return false;
    return kind == 0 ? shown_[layer][item] != 0 : labels_[layer][item] != nullptr;
}

void Kinematics::setShownRaw(int layer, int kind, int item, bool on) {
    if (!inRange(layer, kind, item) || isShown(layer, kind, item) == on) return;
    if (kind == 1) {
        if (!on) {
            giveLabelBack(layer, item);
            return;
        }
        if (DrawAssistant* source = labelSource(layer)) labels_[layer][item] = source->getTextLabel();
        setShownRaw(layer, 0, item, true);
        return;
    }
    shown_[layer][item] = on ? 1 : 0;
    if (!on)
        giveLabelBack(layer, item);
    else if (layer == KL_diagram && !labels_[layer][item])
        setShownRaw(layer, 1, item, true);
}

DrawAssistant* Kinematics::labelSource(int layer) const {
    if (layer == KL_canvas) return canvas();
    return diagram_ ? diagram_->labelSource() : nullptr;
}

// A label whose source has gone is ours alone: it is deleted rather than leaked.
void Kinematics::giveLabelBack(int layer, int item) {
    DATextLabel*& label = labels_[layer][item];
    if (!label) return;
    if (DrawAssistant* source = labelSource(layer))
        source->returnTextLabel(label);
    else
        delete label;
    label = nullptr;
}

// ---------------------------------------------------------------- recording

void Kinematics::addSample(double x, double y, double z, double value) {
    const point p(x, y, z);
    if (sampleCount_ == 0) {
        previousA_ = p;
        previousB_ = p;
    }
    const bool isTimeBaseOfPass = point_ && point_->isReferencePoint() &&
                                  (!g_timeBasePoint || g_timeBasePoint == point_);
    if (isTimeBaseOfPass) {
        // The time-base point moves at its speed value along the circle through its last three
        // samples; the steps are the times it takes for the two arcs.
        const point centre = circumcentre(previousA_, previousB_, p);
        const double radius = circumradius(previousA_, previousB_, p);
        const double s1 = arcLength(previousA_, previousB_, centre, radius);
        const double s2 = arcLength(previousB_, p, centre, radius);
        double w = speedValue_;
        if (speedMode_ == KS_angularSpeed) w = linearSpeed(radius, speedValue_);
        if (speedMode_ == KS_revolutionsPerMinute) w = linearSpeed(radius, rpmToRadPerSec(speedValue_));
        g_timeStep = speed(s1 + s2, w);
        g_firstTimeStep = speed(s1, w);
        g_secondTimeStep = speed(s2, w);
        g_time += g_firstTimeStep;
    }
    calcKinematics(previousA_, previousB_, p, g_timeStep, g_firstTimeStep, g_secondTimeStep, current_);

    // The new record starts with the derived values of the one before as an estimate, until the
    // next sample lets them be computed.
    const CAptCursor previous = current_;
    current_ = append();
    double* values = current_.record().values;
    if (previous.isValid()) {
        const double* before = previous.record().values;
        std::copy(before + KV_speed, before + KV_turningAngle + 1, values + KV_speed);
        std::copy(before + KV_centreX, before + KV_curvature + 1, values + KV_centreX);
    }
    values[KV_x] = x;
    values[KV_y] = y;
    values[KV_z] = z;
    values[KV_time] = g_time;
    values[KV_sampleValue] = value;

    ++sampleCount_;
    previousA_ = previousB_;
    previousB_ = p;
}

// From P0 = a, P1 = b, P2 = p:
//   d1 = P1 - P0, d2 = P2 - P1; tangent u ~ (w1 d2 + w2 d1) with w1 = (L1/(L1+L2))^2,
//   w2 = (L2/(L1+L2))^2 (the shorter step weighs less on its own side), unit length;
//   radius R = |L2^2 / (2 u x d2)| (the circle tangent to u at P1 through P2);
//   g = |d1 x d2| / (L1 L2), the sine of the turning angle;
//   s1, s2 = the arcs P0P1 and P1P2 on the circle through the three samples;
//   v = (s1 + s2) / T, at = 2 (s2/t2 - s1/t1) / T, an = v^2 / R.
// A straight path has R = kInfiniteRadius, so curvature and an are 0 and the centre, far out on
// the normal, stays finite.
void Kinematics::calcKinematics(const point& a, const point& b, const point& p, double total,
                                double first, double second, const CAptCursor& cursor) {
    if (!cursor.isValid()) return;
    const auto same = [](const point& m, const point& n) {
        return std::fabs(m.x() - n.x()) < kSameSampleDistance && std::fabs(m.y() - n.y()) < kSameSampleDistance;
    };
    if (same(a, b) && same(b, p) && same(a, p)) return;

    const double d1x = b.x() - a.x(), d1y = b.y() - a.y();
    const double d2x = p.x() - b.x(), d2y = p.y() - b.y();
    const double l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
    const double sum = l1 + l2;

    double ux = 0.0, uy = 0.0;
    if (sum > 0.0) {
        const double w1 = (l1 / sum) * (l1 / sum), w2 = (l2 / sum) * (l2 / sum);
        ux = (w1 * d2x + w2 * d1x) / (w1 + w2);
        uy = (w1 * d2y + w2 * d1y) / (w1 + w2);
        const double length = std::hypot(ux, uy);
        if (length > 0.0) {
            ux /= length;
            uy /= length;
        }
    }

    const double denominator = 2.0 * (ux * d2y - uy * d2x);
    double radius = kInfiniteRadius;
    if (denominator != 0.0) radius = std::min(std::fabs(l2 * l2 / denominator), kInfiniteRadius);
    const double turning = d1x * d2y - d1y * d2x;

    double g = 0.0;
    if (l1 != 0.0 && l2 != 0.0) g = std::min(std::fabs(turning) / (l1 * l2), 1.0);
    // Each step is the arc of the circle through the three samples: a factor linear in the
    // turning angle would read every curved path long, where the true arc exceeds the chord by
    // only about theta^2 / 24.
    const double s1 = l1 * circleArcOverChord(p, a, b), s2 = l2 * circleArcOverChord(a, b, p);
    const double s = s1 + s2;

    const double v = speed(s, total);
    const double at = tangentialAcceleration(speed(s1, first), speed(s2, second), total);
    const double an = normalAcceleration(v, radius);
    const double acc = hypotenuse(at, an);

    double curvature = 0.0;
    if (radius < kVanishingRadius)
        curvature = kInfiniteRadius;
    else if (radius < kInfiniteRadius)
        curvature = 1.0 / radius;

    // The centre lies to the left of the tangent on a counter-clockwise turn, else to the right.
    double cx, cy;
    if (turning > 0.0) {
        cx = b.x() - radius * uy;
        cy = b.y() + radius * ux;
    } else {
        cx = b.x() + radius * uy;
        cy = b.y() - radius * ux;
    }

    double* values = cursor.record().values;
    values[KV_speed] = v;
    values[KV_acceleration] = acc;
    values[KV_normalAcc] = an;
    values[KV_tangentialAcc] = at;
    values[KV_pathLength] = s;
    values[KV_turningAngle] = std::asin(g);
    values[KV_centreX] = cx;
    values[KV_centreY] = cy;
    values[KV_centreZ] = 0.0;
    values[KV_tipX] = b.x() + v * ux;
    values[KV_tipY] = b.y() + v * uy;
    values[KV_tipZ] = 0.0;
    values[KV_curvature] = curvature;
}

// ---------------------------------------------------------------- numeric helpers

double Kinematics::speed(double distance, double time) {
    if (time >= kInfiniteRadius || time == 0.0) return 0.0;
    return distance / time;
}

double Kinematics::normalAcceleration(double v, double radius) {
    if (radius >= kInfiniteRadius) return 0.0;
    if (radius != 0.0) return v * v / radius;
    return v != 0.0 ? kInfiniteRadius : 0.0;
}

double Kinematics::tangentialAcceleration(double sp1, double sp2, double total) {
    if (total >= kInfiniteRadius || total == 0.0) return 0.0;
    return 2.0 * (sp2 - sp1) / total;
}

double Kinematics::hypotenuse(double a, double b) { return std::sqrt(a * a + b * b); }

double Kinematics::linearSpeed(double radius, double angularSpeed) {
    if (radius >= kInfiniteRadius) return angularSpeed;
    return radius * angularSpeed;
}

double Kinematics::quotient(double a, double b) {
    if (a != 0.0) return b / a;
    return b != 0.0 ? kInfiniteRadius : 0.0;
}

double Kinematics::rpmToRadPerSec(double rpm) { return rpm * kPi / 30.0; }

double Kinematics::radPerSecToRpm(double radPerSec) { return radPerSec * 30.0 / kPi; }

// ---------------------------------------------------------------- time base

void Kinematics::setSpeedMode(int mode) {
    if (mode < KS_pathSpeed || mode > KS_revolutionsPerMinute || mode == speedMode_) return;
    if (speedMode_ == KS_revolutionsPerMinute) speedValue_ = rpmToRadPerSec(speedValue_);
    if (mode == KS_revolutionsPerMinute) speedValue_ = radPerSecToRpm(speedValue_);
    speedMode_ = mode;
}

void Kinematics::makeTimeBase(double speed) {
    timeBase_ = 1;
    speedValue_ = speed;
}

double Kinematics::speedValue() const { return speedValue_; }

bool Kinematics::isTimeBase() const { return timeBase_ != 0; }

void Kinematics::setTime(double t) { g_time = t; }
double Kinematics::time() { return g_time; }

void Kinematics::setTimeSteps(double total, double first, double second) {
    g_timeStep = total;
    g_firstTimeStep = first;
    g_secondTimeStep = second;
}

void Kinematics::setFixedTimeSteps() { setTimeSteps(kFixedTimeStep, kFixedHalfStep, kFixedHalfStep); }
double Kinematics::timeStep() { return g_timeStep; }
double Kinematics::firstTimeStep() { return g_firstTimeStep; }
double Kinematics::secondTimeStep() { return g_secondTimeStep; }
void Kinematics::setTimeBasePoint(const CAgetPointData* point) { g_timeBasePoint = point; }
const CAgetPointData* Kinematics::timeBasePoint() { return g_timeBasePoint; }

// ---------------------------------------------------------------- printing

void Kinematics::printAll() const {
    for (CAptCursor c = firstRecord(); c.isValid(); c.forward()) {
        std::printf("%4d \n", 1);
        printSample(c);
    }
}

void Kinematics::printSample(const CAptCursor& cursor) const {
    if (!cursor.isValid()) return;
    const auto f = [&](int which) { return fixedField(cursor.value(which), 9, 6); };
    std::printf("  ptr(%p %3i)   pos (%s, %s, %s)   a an at(%s, %s, %s)  v s phi(%s, %s, %s)"
                "  time   (%s)\n",
                static_cast<void*>(cursor.chunk), cursor.index, f(KV_x).c_str(), f(KV_y).c_str(),
                f(KV_z).c_str(), f(KV_acceleration).c_str(), f(KV_normalAcc).c_str(),
                f(KV_tangentialAcc).c_str(), f(KV_speed).c_str(), f(KV_pathLength).c_str(),
                f(KV_turningAngle).c_str(), fixedField(cursor.value(KV_time), 7, 3).c_str());
}

// ---------------------------------------------------------------- drawing

DrawAssistant* Kinematics::canvas() const { return point_ ? point_->drawAssistant() : nullptr; }

DrawAssistant* Kinematics::diagramCanvas() const { return diagram_ ? diagram_->drawAssistant() : nullptr; }

void Kinematics::draw(int back) {
    const CAptCursor saved = current_;
    if (back >= 1) {
        current_.backward();
        if (!current_.isValid()) {
            current_ = saved;
            return;
        }
    }
    drawTrail(KI_positionTrail);
    if (sampleCount_ > 1 && current_.isValid()) {
        if (isDiagramShown()) drawDiagram();
        drawTrail(KI_centreTrail);
        drawTrail(KI_tipTrail);

        const double x = current_.value(KV_x), y = current_.value(KV_y);
        const point t = unitFromTo(x, y, current_.value(KV_tipX), current_.value(KV_tipY));
        const point n = unitFromTo(x, y, current_.value(KV_centreX), current_.value(KV_centreY));
        const double a = current_.value(KV_acceleration);
        const double at = current_.value(KV_tangentialAcc), an = current_.value(KV_normalAcc);
        point accelerationDirection;
        if (a != 0.0)
            accelerationDirection = point((at * t.x() + an * n.x()) / a, (at * t.y() + an * n.y()) / a, 0.0);

        drawArrow(KI_speed, current_.value(KV_speed), t);
        drawArrow(KI_tangentialAcc, at, t);
        drawArrow(KI_normalAcc, an, n);
        drawArrow(KI_acceleration, a, accelerationDirection);
    }
    current_ = saved;
}

// The value labels in a fixed layout, then the curves on the diagram canvas.
void Kinematics::drawDiagram() {
    const double referenceTime = reference_.isValid() ? reference_.value(KV_time) : 0.0;
    drawDiagramLabel(KI_time, current_.value(KV_time) - referenceTime, 27, 0);
    drawDiagramLabel(KI_pathLength, current_.value(KV_pathLength), 203, 0);
    drawDiagramLabel(KI_turningAngle, current_.value(KV_turningAngle), 115, 0);
    drawDiagramLabel(KI_speed, current_.value(KV_speed), 291, 0);
    drawDiagramLabel(KI_normalAcc, current_.value(KV_normalAcc), 115, 20);
    drawDiagramLabel(KI_tangentialAcc, current_.value(KV_tangentialAcc), 203, 20);
    drawDiagramLabel(KI_acceleration, current_.value(KV_acceleration), 291, 20);

    DrawAssistant* da = diagramCanvas();
    if (!da) return;
    da->startDrawingScene();
    drawDiagramAxes();
    for (int item : {KI_pathLength, KI_turningAngle, KI_speed, KI_tangentialAcc, KI_normalAcc, KI_acceleration})
        drawDiagramCurve(item);
    da->stopDrawingScene();
}

void Kinematics::drawArrow(int item, double value, const point& direction) {
    DrawAssistant* da = canvas();
    if (!da || !isShownOnCanvas(item) || !(std::fabs(value) < kMaxArrowValue)) return;
    const double x = current_.value(KV_x), y = current_.value(KV_y);
    const double endX = x + value * direction.x(), endY = y + value * direction.y();
    const DA_color colour = static_cast<DA_color>(itemColour(item));
    if (std::fabs(value) > da->getVisRadius()) {
        da->setFGColor(colour);
        da->drawLineStyled(x, y, endX, endY, 2);
    }
    if (DATextLabel* label = labels_[KL_canvas][item]) {
        da->setFGColor(colour);
        label->printNumber(value, endX, endY, colour, 0);
    }
}

void Kinematics::drawTrail(int item) {
    DrawAssistant* da = canvas();
    if (!da || !isShownOnCanvas(item) || !current_.isValid()) return;
    da->setFGColor(static_cast<DA_color>(itemColour(item)));
    const double visRadius = da->getVisRadius();
    const int vx = trailValueX(item), vy = vx + 1;
    const bool circles = !point_ || point_->showPathCircles();

    if (circles) {
        CAptCursor c = current_;
        for (int n = 0; n < sampleCount_ && c.isValid(); ++n, c.backward()) {
            if (item == KI_positionTrail) {
                const DA_color selected = sampleValueColour(c.value(KV_sampleValue));
                if (selected != DA_anyColor) da->setFGColor(selected);
            }
            da->drawCircle(c.value(vx), c.value(vy), visRadius / 2, DA_anyColor, DA_anyColor);
        }
        return;
    }
    const int savedWidth = da->getLineWidthInPixel();
    da->setLineWidth(visRadius);
    CAptCursor c = current_;
    for (int n = 1; n < sampleCount_ && c.isValid(); ++n) {
        CAptCursor before = c;
        before.backward();
        if (!before.isValid()) break;
        da->drawLine(c.value(vx), c.value(vy), before.value(vx), before.value(vy), DA_anyColor);
        c = before;
    }
    da->setLineWidthInPixel(savedWidth);
}

void Kinematics::drawDiagramCurve(int item) {
    DrawAssistant* da = diagramCanvas();
    if (!da || !isShown(KL_diagram, 0, item) || !reference_.isValid() || reference_ == current_) return;
    const DA_color colour = static_cast<DA_color>(itemColour(item));
    const double referenceTime = reference_.value(KV_time);
    CAptCursor c = reference_;
    while (c != current_) {
        CAptCursor next = c;
        next.forward();
        if (!next.isValid()) break;
        da->drawLine(c.value(KV_time) - referenceTime, c.value(item),
                     next.value(KV_time) - referenceTime, next.value(item), colour);
        c = next;
    }
}

// Axis lines through the origin across the world window; ticks at whole x (height / 30 above
// and below) and at multiples of 0.1 in y (width / 120 left and right).
void Kinematics::drawDiagramAxes() {
    DrawAssistant* da = diagramCanvas();
    if (!da) return;
    double x1, x2, y1, y2;
    da->getWorldWindow(x1, x2, y1, y2);
    da->drawLine(x1, 0, x2, 0, DA_black);
    da->drawLine(0, y1, 0, y2, DA_black);

    const double tickY = (y2 - y1) / 30, tickX = (x2 - x1) / 120;
    const double firstX = std::floor(x1);
    if (x2 - firstX <= kMaxAxisTicks)
        for (double x = firstX; x < x2; x += 1) da->drawLine(x, -tickY, x, tickY, DA_black);
    const double firstStep = std::floor(y1 / kAxisTickStepY);
    if ((y2 - y1) / kAxisTickStepY <= kMaxAxisTicks)
        for (double k = firstStep; k * kAxisTickStepY < y2; k += 1)
            da->drawLine(-tickX, k * kAxisTickStepY, tickX, k * kAxisTickStepY, DA_black);
}

void Kinematics::drawDiagramLabel(int item, double value, double x, double y) {
    DATextLabel* label = labels_[KL_diagram][item];
    if (!label) return;
    const int colour = itemColour(item);
    if (DrawAssistant* source = labelSource(KL_diagram)) source->setFGColor(static_cast<DA_color>(colour));
    label->printNumber(value, x, y, colour, 0);
}
