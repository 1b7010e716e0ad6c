// elements/Wheel.cpp
//
// The wheel stores nothing of its geometry itself: centre and radius are the rim's, the angle is
// the reference line's, so the solver, a drag of the centre and a wheel contact all change the
// one value. The angle is radians everywhere: line, ".refDir" and the "Wheel" line agree, so a
// save and reload keeps the wheel where it was.
#include "elements/Wheel.h"

#include "drawing/AttributeList.h"
#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/ElementOwner.h"
#include "elements/PrElList.h"
#include "elements/PropertyDescriptors.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/WheelCnct.h"
#include "planar/cs_virtInterface2d.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Range and step of the property dialog's selectors.
constexpr double kSelectorLower = -100.0;
constexpr double kSelectorUpper = 100.0;
constexpr double kSelectorStep = 0.1;

// A new wheel's rim line, in pixels.
constexpr int kInitialLineWidth = 1;

// The ground hatch of a fixed wheel: five strokes under the rim, from -96 to -80 degrees, each
// slanting by (0.05 r, -0.075 r) so that it scales with the wheel.
constexpr int kHatchStrokes = 5;
constexpr double kHatchFirstDeg = -96.0;
constexpr double kHatchStepDeg = 4.0;
constexpr double kHatchDx = 0.05;
constexpr double kHatchDy = -0.075;

}   // namespace

int Wheel::nextNumber = 1;

Wheel::Wheel(double x, double y, double radius, double startAngle, ElementOwner* owner,
             PrincipleElement* parent)
    : PrincipleElement("Wheel", nextNumber++, owner, parent)
{
    init(x, y, radius, startAngle);
}

Wheel::Wheel(double x, double y, double radius, double startAngle, const char* name,
             ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent)
{
    init(x, y, radius, startAngle);
}

void Wheel::init(double x, double y, double radius, double startAngle)
{
    const double a = startAngle;
    referenceLine_ = new SymbolLine(x * std::sin(a) - y * std::cos(a), a,
                                    (ownName() + ".refl").c_str(), owner_, this);
    referenceDirection_ = new SymbolParam(a, (ownName() + ".refDir").c_str(), owner_, this);
    rim_ = new SymbolCircle(x, y, radius, (ownName() + ".crcl").c_str(), owner_, this);
    dependOn(referenceLine_);
    dependOn(referenceDirection_);
    dependOn(rim_);

    cs_virtInterface2d* cs = solver();
    if (cs != nullptr && owner_->horizLine() != nullptr) {
        centreOnLine_ = cs->vinl(rim_->center(), referenceLine_);
        directionCns_ = cs->lagl(owner_->horizLine(), referenceLine_, referenceDirection_);
    }

    lineWidthPixels_ = kInitialLineWidth;
    descriptors().append(new PropertyDescriptorCSTO_param(
        "Radius", rim_->radiusParam(), kSelectorLower, kSelectorUpper, kSelectorStep));
    descriptors().append(new PropertyDescriptorCSTO_param(
        "Angle", referenceLine_->directionParam(), kSelectorLower, kSelectorUpper,
        kSelectorStep));
    descriptors().append(
        new PropertyDescriptorCSTO_point("Position (x,y)", rim_->center(), kSelectorStep));
    descriptors().append(new propDescrInt("Line Width", &lineWidthPixels_,
                                          static_cast<int>(kSelectorLower),
                                          static_cast<int>(kSelectorUpper)));
    showHide(2);
}

Wheel::~Wheel()
{
    if (cs_virtInterface2d* cs = solver()) {
        for (netDescr* handle : {centreOnLine_, directionCns_})
            if (handle != nullptr)
                cs->removeCns(handle);
    }
    centreOnLine_ = directionCns_ = nullptr;
    if (referenceLine_ != nullptr)
        removeSubElement(referenceLine_);
    if (referenceDirection_ != nullptr)
        removeSubElement(referenceDirection_);
    if (rim_ != nullptr)
        removeSubElement(rim_);
    attached_.clear();
}

bool Wheel::writeCommand(FILE* file)
{
    if (hasParent())
        return writeAsSubElement();
    std::fprintf(file, "Wheel %s %s %s %s %s\n", name(), lf(x()).c_str(), lf(y()).c_str(),
                 lf(radius()).c_str(), lf(angle()).c_str());
    return true;
}

void Wheel::draw()
{
    DrawAssistant* da = drawAssistant();
    if (da == nullptr)
        return;
    const DA_color c = static_cast<DA_color>(drawColor(DA_black));
    const double r = radius();
    da->setOverwrt();
    da->setFGColor(c);
    da->setLineWidth(da->getBarLineWidth());
    da->setLineWidthInPixel(lineWidthPixels_);

    // In the wheel's own frame: rim, hub and the diameter along the reference direction.
    da->pushTransform(x(), y(), angle() * kDegPerRad);
    da->drawCircleT(0.0, 0.0, r, c, DA_anyColor);
    da->drawCircleT(0.0, 0.0, da->getVisRadius(), c, c);
    da->drawLineStyledT(-r, 0.0, r, 0.0, 0);
    da->popTransform();

    if (isFixed() == 0)
        return;
    for (int i = 0; i < kHatchStrokes; ++i) {
        const double theta = (kHatchFirstDeg + kHatchStepDeg * i) / kDegPerRad;
        const double hx = x() + r * std::cos(theta);
        const double hy = y() + r * std::sin(theta);
        da->drawLineStyled(hx, hy, hx + kHatchDx * r, hy + kHatchDy * r, 0);
    }
}

// The solver drops the descriptions that use a deleted operand, so their handles go with it.
void Wheel::detachElement(PrincipleElement* e)
{
    if (e == nullptr)
        return;
    if (e == referenceLine_) {
        referenceLine_ = nullptr;
        centreOnLine_ = directionCns_ = nullptr;
        valid_ = 0;
    }
    if (e == rim_) {
        rim_ = nullptr;
        centreOnLine_ = nullptr;
        valid_ = 0;
    }
    if (e == referenceDirection_) {
        referenceDirection_ = nullptr;
        directionCns_ = nullptr;
    }
    attached_.erase(std::remove(attached_.begin(), attached_.end(), e), attached_.end());
}

void Wheel::showHide(int mode)
{
    int hide = mode == 2 ? 1 : 0;
    if (mode == 0)
        hide = referenceLine_ != nullptr && referenceLine_->isHidden() ? 0 : 1;
    if (referenceLine_ != nullptr)
        referenceLine_->setVisibility(hide, false);
    if (rim_ != nullptr) {
        rim_->setVisibility(hide, false);
        if (rim_->center() != nullptr)
            rim_->center()->setVisibility(hide, false);
    }
}

int Wheel::subElementFixedOnLoad(const PrincipleElement* sub) const
{
    if (sub == nullptr)
        return -1;
    if (sub == referenceLine_ || (rim_ != nullptr && sub == rim_->center()))
        return fixed_ != 0 ? 1 : 0;
    if (sub == rim_)
        return 0;
    return PrincipleElement::subElementFixedOnLoad(sub);
}

int Wheel::setFixed(int value)
{
    PrincipleElement::setFixed(value);
    if (rim_ != nullptr && rim_->center() != nullptr)
        rim_->center()->setFixed(fixed_);
    if (referenceLine_ != nullptr)
        referenceLine_->setFixed(fixed_);
    return 1;
}

bool Wheel::hitTest(double x, double y)
{
    return std::hypot(x - this->x(), y - this->y()) < std::fabs(radius());
}

double Wheel::x() const
{
    return rim_ != nullptr ? rim_->x() : 0.0;
}

double Wheel::y() const
{
    return rim_ != nullptr ? rim_->y() : 0.0;
}

double Wheel::angle() const
{
    return referenceLine_ != nullptr ? referenceLine_->angle() : 0.0;
}

// |r|, so that a negative radius still gives xmin <= xmax.
void Wheel::boundingBox(double& xmin, double& ymin, double& xmax, double& ymax) const
{
    const double r = std::fabs(radius());
    xmin = x() - r;
    xmax = x() + r;
    ymin = y() - r;
    ymax = y() + r;
}

bool Wheel::readAttributes(AttributeList& list)
{
    std::vector<std::string> others{list.getTarget()};
    bool meshed = true;
    while (list.hasMore()) {
        const std::string attribute = list.nextString();
        if (attribute == "MeshWith") {
            const std::string other = list.nextString();
            if (list.isOk())
                meshed = meshWith(other) && meshed;
        } else if (attribute == "LineWidth") {
            int pixels = 0;
            if (nextAttributeValue(list, attribute, lineWidthPixels_, pixels))
                lineWidthPixels_ = pixels;
        } else {
            others.push_back(attribute);
            // "Color" takes the next word as its value, whatever that word is.
            if (attribute == "Color" && list.hasMore())
                others.push_back(list.nextString());
        }
    }
    AttributeList rest(others);
    const bool restOk = PrincipleElement::readAttributes(rest);
    return list.isOk() && restOk && meshed;
}

bool Wheel::writeAttributes(FILE* file)
{
    if (file == nullptr)
        return true;
    PrincipleElement::writeAttributes(file);
    if (lineWidthPixels_ != kInitialLineWidth)
        std::fprintf(file, "SetAttributes %s LineWidth %d\n", name(), lineWidthPixels_);
    return true;
}

// The newest contact: a "MeshWith" line follows the "Connect" line that made it, so a second
// contact of the same pair made earlier keeps its own mode.
bool Wheel::meshWith(const std::string& otherName)
{
    if (owner_ == nullptr)
        return false;
    WheelCnct* newest = nullptr;
    for (PrElList::Node* n = owner_->elements().head(); n != nullptr; n = n->next) {
        auto* contact = dynamic_cast<WheelCnct*>(n->element);
        if (contact != nullptr && contact->firstElement() == this &&
            contact->secondElement() != nullptr &&
            otherName == contact->secondElement()->ownName())
            newest = contact;
    }
    if (newest == nullptr)
        return false;
    newest->setMode(-1);
    return true;
}

bool Wheel::hitRim(double x, double y)
{
    return rim_ != nullptr && rim_->hitTest(x, y);
}

void Wheel::projectOnRim(double& x, double& y) const
{
    if (rim_ != nullptr)
        rim_->projectPoint(x, y, true);
}

double Wheel::radius() const
{
    return rim_ != nullptr ? rim_->radius() : 0.0;
}

// Only the owner can delete a contact, so without one (or with no partner) none is made.
bool Wheel::connectWheel(Wheel* other)
{
    if (owner_ == nullptr || other == nullptr || other == this)
        return false;
    new WheelCnct(this, other, 1, owner_, nullptr);
    return true;
}

void Wheel::addPolarDependent(PrincipleElement* element)
{
    if (element == nullptr || element == this)
        return;
    if (std::find(attached_.begin(), attached_.end(), element) != attached_.end())
        return;
    attached_.push_back(element);
    dependOn(element);
}

void Wheel::polarDependents(std::vector<PrincipleElement*>& out) const
{
    out = attached_;
}
