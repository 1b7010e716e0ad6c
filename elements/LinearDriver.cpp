// elements/LinearDriver.cpp
//
// The drive is a segment whose length is freed and held by two linear bounds instead:
// piston length <= length <= 2 * piston length. The piston length is a fixed parameter the
// user changes; the solver moves the drive anywhere inside the range.
#include "elements/LinearDriver.h"

#include "drawing/AttributeList.h"
#include "drawing/DATextLabel.h"
#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/ElementOwner.h"
#include "elements/PropertyDescriptors.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "planar/cs_virtInterface2d.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// A new drive starts with its piston at two thirds of its length, so it can move both ways.
constexpr double kPistonShare = 2.0 / 3.0;

// Indexes of the owner's standard constants used by the bounds.
constexpr int kConst0 = 0;
constexpr int kConst1 = 1;
constexpr int kConst2 = 2;

// Half width of the cylinder from the point radius, or from the bar line when that is thicker.
constexpr double kCylinderByRadius = 0.7;
constexpr double kCylinderByBarLine = 0.6;

// Range and step of the property dialog's selectors.
constexpr double kSelectorLower = -100.0;
constexpr double kSelectorUpper = 100.0;
constexpr double kSelectorStep = 0.1;

}  // namespace

int LinearDriver::nextNumber = 1;

LinearDriver::LinearDriver(double x1, double y1, double x2, double y2, ElementOwner* owner,
                           PrincipleElement* parent)
    : SymbolLineSeg(x1, y1, x2, y2, "linDrv", nextNumber++, owner, parent) {
    init();
}

LinearDriver::LinearDriver(double x1, double y1, double x2, double y2, const char* name,
                           ElementOwner* owner, PrincipleElement* parent)
    : SymbolLineSeg(x1, y1, x2, y2, name, owner, parent) {
    init();
}

void LinearDriver::init() {
    const double p = kPistonShare * length();
    piston_ = new SymbolParam(p, (ownName() + ".minLen").c_str(), owner_, this);
    dependOn(piston_);
    cs_virtInterface2d* s = solver();
    if (s && owner_ && lengthParam()) {
        // length = 1 * piston + 0 (>=) and length = 2 * piston + 0 (<=)
        lowerBound_ = s->lnEq(lengthParam(), owner_->standardConstant(kConst1), piston_,
                              owner_->standardConstant(kConst0), ">=", true);
        upperBound_ = s->lnEq(lengthParam(), owner_->standardConstant(kConst2), piston_,
                              owner_->standardConstant(kConst0), "<=", true);
    }
    freeLengthAtStart();
    piston_->setFixed(1);
    cylinderLineWidth_ = 0;
    cylinderWidth_ = 0.0;
    cylinderLineColor_ = 0;
    cylinderFillColor_ = 0;
    descriptors().append(new PropertyDescriptorCSTO_param("Piston Length", piston_, kSelectorLower,
                                                          kSelectorUpper, kSelectorStep));
    descriptors().append(new propDescrInt("Width of Cylinder Line", &cylinderLineWidth_,
                                          static_cast<int>(kSelectorLower),
                                          static_cast<int>(kSelectorUpper)));
    descriptors().append(new propDescrDouble("Width of Cylinder", &cylinderWidth_,
                                             kSelectorLower, kSelectorUpper, kSelectorStep));
    descriptors().append(new propDescrEnum<DA_color>("Color of Cylinder Line",
                                                     &cylinderLineColor_));
    descriptors().append(new propDescrEnum<DA_color>("Fill Color of Cylinder",
                                                     &cylinderFillColor_));
}

LinearDriver::~LinearDriver() {
    if (cs_virtInterface2d* s = solver()) {
        for (netDescr* handle : {lowerBound_, upperBound_})
            if (handle) s->removeCns(handle);
    }
    lowerBound_ = upperBound_ = nullptr;
    removeSubElement(piston_);
}

bool LinearDriver::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    return writeTwoEndedCommand(file, "LinDrv", this, nullptr);
}

// A reload builds the drive from its written ends and starts the piston at two thirds of that.
double LinearDriver::pistonOnReload() const {
    SymbolPoint* first = firstPoint();
    SymbolPoint* second = secondPoint();
    if (!first || !second) return 0.0;
    auto written = [](double v) { return std::strtod(lf(v).c_str(), nullptr); };
    return kPistonShare * std::hypot(written(second->x()) - written(first->x()),
                                     written(second->y()) - written(first->y()));
}

int LinearDriver::subElementFixedOnLoad(const PrincipleElement* sub) const {
    if (sub != nullptr && sub == piston_) return 1;
    return SymbolLineSeg::subElementFixedOnLoad(sub);
}

bool LinearDriver::writeAttributes(FILE* file) {
    if (file == nullptr) return true;
    PrincipleElement::writeAttributes(file);
    if (piston_ && lf(piston_->getValue()) != lf(pistonOnReload()))
        std::fprintf(file, "SetAttributes %s PistonLength %s\n", name(),
                     lf(piston_->getValue()).c_str());
    if (cylinderLineWidth_ != 0)
        std::fprintf(file, "SetAttributes %s CylinderLineWidth %d\n", name(), cylinderLineWidth_);
    if (cylinderWidth_ != 0.0)
        std::fprintf(file, "SetAttributes %s CylinderWidth %s\n", name(),
                     lf(cylinderWidth_).c_str());
    if (cylinderLineColor_ != 0)
        std::fprintf(file, "SetAttributes %s CylinderLineColor %d\n", name(), cylinderLineColor_);
    if (cylinderFillColor_ != 0)
        std::fprintf(file, "SetAttributes %s CylinderFillColor %d\n", name(), cylinderFillColor_);
    return true;
}

bool LinearDriver::readAttributes(AttributeList& list) {
    bool inRange = true;
    const bool ok = readAttributesWith(list, [&](const std::string& attribute, AttributeList& values) {
        if (attribute == "PistonLength" || attribute == "CylinderWidth") {
            const double current = attribute == "CylinderWidth" ? cylinderWidth_
                                   : piston_ != nullptr      ? piston_->getValue()
                                                             : 0.0;
            double value = 0;
            if (!nextAttributeValue(values, attribute, current, value)) return true;
            if (attribute == "CylinderWidth")
                cylinderWidth_ = value;
            else if (piston_)
                piston_->setValue(value, 0);
            return true;
        }
        if (attribute == "CylinderLineWidth") {
            int value = 0;
            if (nextAttributeValue(values, attribute, cylinderLineWidth_, value)) cylinderLineWidth_ = value;
            return true;
        }
        if (attribute != "CylinderLineColor" && attribute != "CylinderFillColor") return false;
        int value = 0;
        if (!nextAttributeValue(values, attribute,
                                attribute == "CylinderLineColor" ? cylinderLineColor_ : cylinderFillColor_,
                                value))
            return true;
        // The property dialog indexes its colour list by the value: keep codes it can show.
        if (value < 0 || value > DA_magenta)
            inRange = false;
        else
            (attribute == "CylinderLineColor" ? cylinderLineColor_ : cylinderFillColor_) = value;
        return true;
    });
    return ok && inRange;
}

void LinearDriver::draw() {
    DrawAssistant* da = drawAssistant();
    SymbolPoint* first = firstPoint();
    if (!da || !first || !secondPoint() || !piston_) return;
    const double barLine = da->getBarLineWidth();

    da->setOverwrt();
    da->setFGColor(static_cast<DA_color>(drawColor(2)));
    da->setLineWidth(barLine);

    // In the drive's own frame: the first end at the origin, the second at (L, 0).
    const double L = length();
    const double p = piston_->getValue();
    da->pushTransform(first->x(), first->y(), angle() * kDegPerRad);
    da->drawLineStyledT(L, 0.0, p, 0.0, 0);

    da->setLineWidthInPixel(1);
    double w = kCylinderByRadius * da->getVisRadius();
    if (barLine / 2.0 > w) w = kCylinderByBarLine * barLine;
    if (cylinderWidth_ > 0.0) w = cylinderWidth_ / 2.0;
    if (cylinderLineWidth_ > 0) da->setLineWidthInPixel(cylinderLineWidth_);
    if (cylinderLineColor_ != 0) da->setFGColor(static_cast<DA_color>(cylinderLineColor_));
    const double cylinder[] = {0.0, -w, p, -w, p, w, 0.0, w};
    da->drawPolygonT(cylinder, 4, static_cast<DA_color>(cylinderFillColor_), 1);
    da->popTransform();

    da->setLineWidthInPixel(1);
    if (nameShown_ && textLabel_)
        textLabel_->print(name(), x(), y(), colorOr(0), 0, nullptr, nullptr);
}

// The bounds name the length and the piston length: when either goes, the solver dropped them.
void LinearDriver::detachElement(PrincipleElement* e) {
    if (!e) return;
    if (e == piston_ || e == lengthParam()) lowerBound_ = upperBound_ = nullptr;
    if (e == piston_) {
        piston_ = nullptr;
        valid_ = 0;
    }
    SymbolLineSeg::detachElement(e);
}
