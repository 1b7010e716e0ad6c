// elements/SymbolLine.cpp
//
// A line is held in normal form (d, a): x·sin a - y·cos a = d. Its reference point, the foot of
// the perpendicular from the origin, is (d·sin a, -d·cos a).
#include "elements/SymbolLine.h"

#include "drawing/DrawAssistant.h"
#include "drawing/Pi.h"
#include "elements/CommandText.h"
#include "elements/ElementOwner.h"
#include "elements/PlaneHelpers.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/transfer/CSTO2_line.h"
#include "planar/cs_virtInterface2d.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Below this |sin(angle difference)| two lines count as parallel and have no intersection. The
// determinant is sin(b - a), so this is an angle of about 1e-12 rad: such lines would meet
// beyond 1e12 times their distance, far outside any drawing, where the result is round-off.
constexpr double kParallelDeterminant = 1e-12;

// The ground hatch of a fixed line: five slanted strokes 1.8 h apart from -4.5 h, each reaching
// 2.5 h along the line and 2.5 h to its left; h is half the visible point radius. A count, not
// a "while t < 4 h" loop, so a zero radius cannot make the loop run for ever.
constexpr int kHatchStrokes = 5;
constexpr double kHatchFirst = -4.5;
constexpr double kHatchStep = 1.8;
constexpr double kHatchLength = 2.5;

const char* const kHorizontalLineName = "horizLine";
const char* const kTestLineName = "testTGLine";

void footOf(const CSTO2_line& line, double& x, double& y)
{
    const double d = line.getDistance();
    const double a = line.getAngle();
    x = d * std::sin(a);
    y = -d * std::cos(a);
}

}   // namespace

int SymbolLine::nextNumber = 1;

SymbolLine::SymbolLine(double distance, double angle, ElementOwner* owner,
                       PrincipleElement* parent)
    : PrincipleElement("line", nextNumber++, owner, parent)
{
    init(distance, angle);
}

SymbolLine::SymbolLine(double distance, double angle, const char* name, ElementOwner* owner,
                       PrincipleElement* parent)
    : PrincipleElement(name, owner, parent)
{
    init(distance, angle);
}

SymbolLine::SymbolLine(double distance, double angle, const char* prefix, int number,
                       ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement(prefix, number, owner, parent)
{
    init(distance, angle);
}

void SymbolLine::init(double distance, double angle)
{
    distance_ = distance;
    angle_ = angle;
    previousAngle_ = angle;
    // A line and the same line run backwards are one line, so its direction repeats after pi.
    direction_ = new SymbolParam(angle, (ownName() + ".dir").c_str(), owner_, this);
    dependOn(direction_);
    direction_->setPeriod(kPi);
    if (ownName() == kHorizontalLineName) {
        // The reference of every other line's direction cannot turn itself.
        direction_->setFixed(CSTO_fixed);
        return;
    }
    cs_virtInterface2d* cs = solver();
    if (cs != nullptr && owner_->horizLine() != nullptr)
        directionCns_ = cs->lagl(owner_->horizLine(), this, direction_);
}

SymbolLine::~SymbolLine()
{
    if (cs_virtInterface2d* cs = solver())
        cs->removeElement(static_cast<CSTO2_line*>(this));
    if (direction_ != nullptr)
        removeSubElement(direction_);
}

bool SymbolLine::writeCommand(FILE* file)
{
    if (hasParent())
        return writeAsSubElement();
    std::fprintf(file, "Line2 %s %s %s %s\n", name(), lf(x()).c_str(), lf(y()).c_str(),
                 lf(angle_ * kDegPerRad).c_str());
    return true;
}

void SymbolLine::draw()
{
    DrawAssistant* da = drawAssistant();
    if (da == nullptr)
        return;
    if (ownName() == kTestLineName)
        fitTestLine();
    da->setOverwrt();
    da->setFGColor(static_cast<DA_color>(drawColor(DA_black)));
    da->setLineWidthInPixel(1);
    da->drawInfiniteLine(distance_, angle_, 2);
    double x1, y1, x2, y2;
    if (isFixed() != 0 && da->clipLineToWorldByAngle(distance_, angle_, x1, y1, x2, y2)) {
        const double h = da->getVisRadius() / 2.0;
        da->pushTransform(x1, y1, angle_ * kDegPerRad);
        for (int i = 0; i < kHatchStrokes; ++i) {
            const double t = (kHatchFirst + kHatchStep * i) * h;
            da->drawLineStyledT(t, 0.0, t + kHatchLength * h, kHatchLength * h, 0);
        }
        da->popTransform();
    }
    if (nameShown_ != 0 && textLabel_ != nullptr)
        textLabel_->print(name(), x(), y(), colorOr(0), 0, nullptr, nullptr);
}

// A debug aid: the line is fitted as the tangent in testTGPt2 of a smooth curve through the
// three test points. With a = P2 - P1, b = P3 - P2 and their lengths La, Lb:
//   bisector t = atan2(La·b.y + Lb·a.y, La·b.x + Lb·a.x), drawn through P2;
//   wa = La/(La+Lb), wb = Lb/(La+Lb), T = (wa²·b + wb²·a)/(wa² + wb²), u = T/|T|: the tangent;
//   R = (Lb²/2)/(u × b): the signed radius of the circle touching u in P2 through P3.
void SymbolLine::fitTestLine()
{
    DrawAssistant* da = drawAssistant();
    if (owner_ == nullptr || da == nullptr)
        return;
    const SymbolPoint* p1 = owner_->findPoint("testTGPt1");
    const SymbolPoint* p2 = owner_->findPoint("testTGPt2");
    const SymbolPoint* p3 = owner_->findPoint("testTGPt3");
    if (p1 == nullptr || p2 == nullptr || p3 == nullptr)
        return;
    const double ax = p2->getX() - p1->getX();
    const double ay = p2->getY() - p1->getY();
    const double bx = p3->getX() - p2->getX();
    const double by = p3->getY() - p2->getY();
    const double la = std::hypot(ax, ay);
    const double lb = std::hypot(bx, by);
    // Coincident test points give no tangent; the line keeps its place rather than turn NaN.
    if (la == 0.0 || lb == 0.0)
        return;

    const double t = std::atan2(la * by + lb * ay, la * bx + lb * ax);
    da->setOverwrt();
    da->setFGColor(static_cast<DA_color>(drawColor(DA_red)));
    da->drawInfiniteLine(std::sin(t) * p2->getX() - std::cos(t) * p2->getY(), t, 2);

    const double wa = la / (la + lb);
    const double wb = lb / (la + lb);
    const double tx = (wa * wa * bx + wb * wb * ax) / (wa * wa + wb * wb);
    const double ty = (wa * wa * by + wb * wb * ay) / (wa * wa + wb * wb);
    const double tl = std::hypot(tx, ty);
    if (tl == 0.0)
        return;
    const double ux = tx / tl;
    const double uy = ty / tl;
    // Stored directly: the fit is no change of the line, so the previous angle stays.
    const double f = std::atan2(uy, ux);
    angle_ = f;
    distance_ = std::sin(f) * p2->getX() - std::cos(f) * p2->getY();

    const double radius = (lb * lb / 2.0) / (ux * by - uy * bx);
    const double at = std::fabs(ax * by - ay * bx) / (la * lb);
    const double av = la > lb ? lb / la : la / lb;
    const double sf = 1.0 + at * ((1.0 + (1.0 / std::sqrt(2.0) - 1.0) * av) * kPi / 2.0 - 1.0);
    std::printf("at:%s  av:%s  sf:%s\n", lf(at).c_str(), lf(av).c_str(), lf(sf).c_str());

    da->pushTransform(p2->getX(), p2->getY(), f * kDegPerRad);
    da->drawCircleT(0.0, radius, da->getVisRadius(), DA_magenta, DA_anyColor);
    da->popTransform();
}

void SymbolLine::detachElement(PrincipleElement* e)
{
    if (e != nullptr && e == direction_) {
        direction_ = nullptr;
        valid_ = 0;
    }
}

bool SymbolLine::hitTest(double x, double y)
{
    return std::fabs(signedDistance(x, y)) <= pickTolerance();
}

double SymbolLine::x() const
{
    return distance_ * std::sin(angle_);
}

double SymbolLine::y() const
{
    return -distance_ * std::cos(angle_);
}

void SymbolLine::projectPoint(double& x, double& y) const
{
    const double c = std::cos(angle_);
    const double s = std::sin(angle_);
    const double cx = this->x();
    const double cy = this->y();
    const double t = c * (x - cx) + s * (y - cy);
    x = cx + t * c;
    y = cy + t * s;
}

bool SymbolLine::isLeftOf(double x, double y) const
{
    return signedDistance(x, y) >= 0.0;
}

double SymbolLine::signedDistance(double x, double y) const
{
    double px = x;
    double py = y;
    projectPoint(px, py);
    const double distance = std::hypot(x - px, y - py);
    const double side = (y - py) * std::cos(angle_) - (x - px) * std::sin(angle_);
    return side < 0.0 ? -distance : distance;
}

double SymbolLine::angleToLine(const CSTO2_line* other) const
{
    return wrapAngleDifference(angle_, other->getAngle());
}

// Cramer's rule on  x·sin a - y·cos a = d,  x·sin b - y·cos b = e:
//   det = -sin a·cos b + cos a·sin b = sin(b - a),
//   x = (e·cos a - d·cos b) / det,  y = (e·sin a - d·sin b) / det.
// Parallel lines (det near 0) would give infinities, coincident ones NaN: both answer false.
bool SymbolLine::intersection(const CSTO2_line* other, double& x, double& y) const
{
    const double d = distance_;
    const double e = other->getDistance();
    const double sa = std::sin(angle_);
    const double ca = std::cos(angle_);
    const double sb = std::sin(other->getAngle());
    const double cb = std::cos(other->getAngle());
    const double det = ca * sb - sa * cb;
    if (!(std::fabs(det) >= kParallelDeterminant))
        return false;
    const double rx = (e * ca - d * cb) / det;
    const double ry = (e * sa - d * sb) / det;
    if (!std::isfinite(rx) || !std::isfinite(ry))
        return false;
    x = rx;
    y = ry;
    return true;
}

double SymbolLine::distanceToLine(const CSTO2_line* other) const
{
    double ox, oy;
    footOf(*other, ox, oy);
    return std::hypot(x() - ox, y() - oy);
}

double SymbolLine::angleChange() const
{
    return wrapAngleDifference(previousAngle_, angle_);
}

const char* SymbolLine::getName() const
{
    return name();
}

const char* SymbolLine::getDescription() const
{
    return typeIdOr("o");
}

void SymbolLine::setAngle(double angle, int)
{
    if (angle != angle_) {
        previousAngle_ = angle_;
        angle_ = angle;
    }
}
