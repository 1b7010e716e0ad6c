// elements/SymbolCircle.cpp
//
// The circle stores nothing of its own: centre and radius are its sub-elements, so that the
// solver, the drag of the centre and the radius parameter all change the one value.
#include "elements/SymbolCircle.h"

#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "planar/cs_virtInterface2d.h"

#include <cmath>
#include <cstdio>
#include <string>

// Only the constructor without a name advances this counter; a circle that is given its name
// leaves it alone.
int SymbolCircle::nextNumber = 1;

SymbolCircle::SymbolCircle(double cx, double cy, double r, ElementOwner* owner,
                           PrincipleElement* parent)
    : PrincipleElement("circ", nextNumber++, owner, parent)
{
    init(cx, cy, r);
}

SymbolCircle::SymbolCircle(double cx, double cy, double r, const char* name,
                           ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent)
{
    init(cx, cy, r);
}

// The circle's own name prefixes both parts, so a circle "arc1.circ" gets "arc1.circ.mp" and
// "arc1.circ.rad". Both must exist before the solver is told of them, since the bindings take the
// two pointers.
void SymbolCircle::init(double cx, double cy, double r)
{
    center_ = new SymbolPoint(cx, cy, (ownName() + ".mp").c_str(), nullptr, owner_, this);
    radius_ = new SymbolParam(r, (ownName() + ".rad").c_str(), owner_, this);
    dependOn(center_);
    dependOn(radius_);
    radius_->setFixed(CSTO_fixed);
    if (cs_virtInterface2d* cs = solver()) {
        cs->setCircleMidPoint(center_, this);
        cs->setCircleRadius(radius_, this);
    }
}

// Either pointer may already be null here, because detachElement() clears it when that part is
// deleted first. The solver's entry for the circle itself is removed last, after both parts.
SymbolCircle::~SymbolCircle()
{
    if (radius_ != nullptr)
        removeSubElement(radius_);
    if (center_ != nullptr)
        removeSubElement(center_);
    if (cs_virtInterface2d* cs = solver())
        cs->removeElement(static_cast<CSTO2_circle*>(this));
}

bool SymbolCircle::writeCommand(FILE* file)
{
    // A circle built inside another element, such as the one in an arc, writes no "Circle2" line
    // of its own.
    if (hasParent())
        return writeAsSubElement();
    std::fprintf(file, "Circle2 %s %s %s %s\n", name(), lf(x()).c_str(), lf(y()).c_str(),
                 lf(radius()).c_str());
    return true;
}

void SymbolCircle::draw()
{
    drawCircleSymbolWithBorder(drawColor(DA_black));
}

void SymbolCircle::drawCircleSymbol(int inner, int border)
{
    DrawAssistant* da = drawAssistant();
    if (da == nullptr)
        return;
    da->drawCircle(x(), y(), radius(), static_cast<DA_color>(border), DA_anyColor);
    if (center_ != nullptr)
        center_->drawPointSymbol(inner, border);
    if (nameShown_ != 0 && textLabel_ != nullptr)
        textLabel_->print(name(), x(), y(), colorOr(0), 0, nullptr, nullptr);
}

void SymbolCircle::drawCircleSymbolWithBorder(int border)
{
    DrawAssistant* da = drawAssistant();
    if (da == nullptr)
        return;
    da->drawCircle(x(), y(), radius(), static_cast<DA_color>(border), DA_anyColor);
    if (center_ != nullptr)
        center_->drawPointSymbolWithBorder(border);
}

// The circle cannot stand without either part, so losing one marks it invalid. Clearing the
// pointer also keeps the destructor from removing the part again and makes x(), y() or radius()
// answer 0 from then on.
void SymbolCircle::detachElement(PrincipleElement* e)
{
    if (e == nullptr)
        return;
    if (e == center_) {
        center_ = nullptr;
        valid_ = 0;
    }
    if (e == radius_) {
        radius_ = nullptr;
        valid_ = 0;
    }
}

int SymbolCircle::subElementFixedOnLoad(const PrincipleElement* sub) const
{
    // Only the centre follows the circle's fixed state; the radius parameter gets the base class's
    // answer, in step with setFixed().
    if (sub != nullptr && sub == center_)
        return fixed_ != 0 ? 1 : 0;
    return PrincipleElement::subElementFixedOnLoad(sub);
}

int SymbolCircle::setFixed(int value)
{
    PrincipleElement::setFixed(value);
    // The centre receives the state the base class stored, not the raw argument. The radius
    // parameter keeps the state it has.
    if (center_ != nullptr)
        center_->setFixed(fixed_);
    return 1;
}

bool SymbolCircle::hitTest(double x, double y)
{
    const double fromCentre = std::hypot(x - this->x(), y - this->y());
    // Only the rim can be picked, not the interior: with radius 5 and tolerance 0.2, distances
    // from 4.8 to 5.2 hit.
    return std::fabs(fromCentre - radius()) <= pickTolerance();
}

double SymbolCircle::x() const
{
    return center_ != nullptr ? center_->getX() : 0.0;
}

double SymbolCircle::y() const
{
    return center_ != nullptr ? center_->getY() : 0.0;
}

double SymbolCircle::size() const
{
    return radius();
}

bool SymbolCircle::isApartFrom(const SymbolCircle* other) const
{
    const double centres = std::hypot(other->x() - x(), other->y() - y());
    // True when the centres are further apart than the larger radius. With radii 3 and 2, a
    // distance of 3.5 passes and exactly 3 does not. The other circle must not be null.
    return centres > std::fmax(radius(), other->radius());
}

// Along the ray from the centre to distance r. The centre itself has no ray; it goes to the
// point at angle 0, so the result always lies on the circle.
void SymbolCircle::projectPoint(double& x, double& y, bool onlyOutside) const
{
    const double r = radius();
    const double dx = x - this->x();
    const double dy = y - this->y();
    const double fromCentre = std::hypot(dx, dy);
    // With onlyOutside, a point inside or on the circle stays where it is.
    if (onlyOutside && fromCentre <= r)
        return;
    // Without this case the scaling below would divide by zero.
    if (fromCentre == 0.0) {
        x = this->x() + r;
        y = this->y();
        return;
    }
    // Scales the offset to length r: for centre (0, 0) and r = 5, the point (6, 8) at distance 10
    // becomes (3, 4).
    x = this->x() + dx * r / fromCentre;
    y = this->y() + dy * r / fromCentre;
}

double SymbolCircle::radius() const
{
    return radius_ != nullptr ? radius_->getValue() : 0.0;
}

const char* SymbolCircle::getName() const
{
    return name();
}

const char* SymbolCircle::getDescription() const
{
    return typeIdOr("o");
}

void SymbolCircle::getCenter(CSTO2_point& center) const
{
    // Without a centre the caller's point is left unchanged.
    if (center_ == nullptr)
        return;
    center.setX(center_->getX(), CSTO_writePlain);
    center.setY(center_->getY(), CSTO_writePlain);
}

double SymbolCircle::getRadius() const
{
    return radius();
}

void SymbolCircle::setCenter(const CSTO2_point& center, int mode)
{
    if (center_ == nullptr)
        return;
    // The coordinates are set in two calls, x before y, both with the caller's mode.
    center_->setX(center.getX(), mode);
    center_->setY(center.getY(), mode);
}

void SymbolCircle::setRadius(double r, int mode)
{
    if (radius_ != nullptr)
        radius_->setValue(r, mode);
}
