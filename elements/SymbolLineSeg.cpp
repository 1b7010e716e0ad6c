// elements/SymbolLineSeg.cpp
//
// The segment is nothing but its sub-elements and three constraints: the solver keeps the end
// points at the fixed length and both on the axis, so dragging an end or turning the axis's
// direction parameter moves the segment as a rigid whole.
#include "elements/SymbolLineSeg.h"

#include "drawing/DATextLabel.h"
#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/PlaneHelpers.h"
#include "elements/PropertyDescriptors.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "planar/cs_virtInterface2d.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// The ground hatch: strokes of 2.5 h at 45 degrees, 1.8 h apart while below 8.5 h (h half the
// point radius), so five strokes cover the end of a bar.
constexpr double kHatchStroke = 2.5;
constexpr double kHatchStep = 1.8;
constexpr double kHatchReach = 8.5;

// The dimension line lies this far beside the segment, its ticks reach a little further (world
// units, turned with the segment).
constexpr double kDimensionOffset = 0.1;
constexpr double kDimensionTick = 0.12;

// Range and step of the "Length" and "Angle" selectors of the property dialog.
constexpr double kSelectorLower = -100.0;
constexpr double kSelectorUpper = 100.0;
constexpr double kSelectorStep = 0.1;

// The length with four significant digits ("%.4g" in the C locale), whole: a cut text would
// show 12345 for 123456.7.
std::string dimensionText(double length) {
    char text[32];
    const auto result =
        std::to_chars(text, text + sizeof text, length, std::chars_format::general, 4);
    return std::string(text, result.ptr);
}

}  // namespace

SymbolLineSeg::SymbolLineSeg(double x1, double y1, double x2, double y2, const char* name,
                             ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent) {
    init(x1, y1, x2, y2);
}

SymbolLineSeg::SymbolLineSeg(double x1, double y1, double x2, double y2, const char* prefix,
                             int number, ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement(prefix, number, owner, parent) {
    init(x1, y1, x2, y2);
}

void SymbolLineSeg::init(double x1, double y1, double x2, double y2) {
    const std::string base = ownName();
    first_ = new SymbolPoint(x1, y1, (base + ".pt").c_str(), 1, nullptr, owner_, this);
    second_ = new SymbolPoint(x2, y2, (base + ".pt").c_str(), 2, nullptr, owner_, this);
    length_ = new SymbolParam(std::hypot(x2 - x1, y2 - y1), (base + ".len").c_str(), owner_, this);
    length_->setFixed(1);
    double d = 0.0;
    double a = 0.0;
    lineThroughPoints(x1, y1, x2, y2, d, a);
    axis_ = new SymbolLine(d, a, (base + ".axis").c_str(), owner_, this);
    for (const PrincipleElement* part : {static_cast<PrincipleElement*>(first_),
                                         static_cast<PrincipleElement*>(second_),
                                         static_cast<PrincipleElement*>(length_),
                                         static_cast<PrincipleElement*>(axis_)})
        dependOn(part);
    first_->setLine(axis_);
    second_->setLine(axis_);
    if (cs_virtInterface2d* s = solver()) {
        lengthCns_ = s->vtov(first_, second_, length_, nullptr);
        firstOnAxis_ = s->vinl(first_, axis_);
        secondOnAxis_ = s->vinl(second_, axis_);
    }
    axis_->setVisibility(1, false);
    descriptors().append(new PropertyDescriptorCSTO_param("Length", length_, kSelectorLower,
                                                          kSelectorUpper, kSelectorStep));
    descriptors().append(new PropertyDescriptorCSTO_param("Angle", axis_->directionParam(),
                                                          kSelectorLower, kSelectorUpper,
                                                          kSelectorStep));
    showDimensions_ = 0;
}

// The constraints still standing go first; those of a deleted sub-element went with it.
SymbolLineSeg::~SymbolLineSeg() {
    if (cs_virtInterface2d* s = solver()) {
        for (netDescr* handle : {lengthCns_, firstOnAxis_, secondOnAxis_})
            if (handle) s->removeCns(handle);
    }
    lengthCns_ = firstOnAxis_ = secondOnAxis_ = nullptr;
    removeSubElement(length_);
    removeSubElement(axis_);
    removeSubElement(first_);
    removeSubElement(second_);
    polarDependents_.clear();
}

bool SymbolLineSeg::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!first_ || !second_) return true;
    std::fprintf(file, "LSeg %s %s %s %s %s\n", name(), lf(first_->x()).c_str(),
                 lf(first_->y()).c_str(), lf(second_->x()).c_str(), lf(second_->y()).c_str());
    return true;
}

void SymbolLineSeg::draw() { drawSegment(drawColor(2)); }

void SymbolLineSeg::drawSegment(int colour) {
    DrawAssistant* da = drawAssistant();
    if (!da || !first_ || !second_) return;
    const double x1 = first_->x(), y1 = first_->y();
    const double x2 = second_->x(), y2 = second_->y();

    da->setOverwrt();
    da->setFGColor(static_cast<DA_color>(colour));
    da->setLineWidth(da->getBarLineWidth());
    da->drawLineStyled(x1, y1, x2, y2, 0);

    // Only the hatch and the dimension line turn with the segment; a redraw draws every segment.
    const double degrees = fixed_ || showDimensions_ ? angle() * kDegPerRad : 0.0;
    if (fixed_) {
        // The second hatch is the first turned half round about the second end and shifted
        // across, so that both lie on the left of the bar and run inwards from their ends.
        const double h = da->getVisRadius() / 2.0;
        da->pushTransform(x1, y1, degrees);
        for (int i = 0; i * kHatchStep * h < kHatchReach * h; ++i) {
            const double t = i * kHatchStep * h;
            da->drawLineStyledT(t, 0.0, t + kHatchStroke * h, kHatchStroke * h, 0);
        }
        da->popTransform();
        da->pushTransform(x2, y2, degrees + 180.0);
        for (int i = 0; i * kHatchStep * h < kHatchReach * h; ++i) {
            const double t = i * kHatchStep * h;
            da->drawLineStyledT(t, -kHatchStroke * h, t + kHatchStroke * h, 0.0, 0);
        }
        da->popTransform();
    }

    const double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
    if (showDimensions_) {
        const double len = length();
        da->pushTransform(x1, y1, degrees);
        da->setFGColor(DA_blue);
        da->setLineWidthInPixel(1);
        da->drawLineStyledT(0.0, kDimensionOffset, len, kDimensionOffset, 0);
        da->drawLineStyledT(0.0, 0.0, 0.0, kDimensionTick, 0);
        da->drawLineStyledT(len, 0.0, len, kDimensionTick, 0);
        const std::string text = dimensionText(len);
        da->drawText(mx, my, text.c_str(), static_cast<int>(text.size()));
        da->popTransform();
    }

    da->setLineWidthInPixel(1);
    if (nameShown_ && textLabel_) textLabel_->print(name(), mx, my, colorOr(0), 0, nullptr, nullptr);
}

// A constraint that names the deleted sub-element went with it in the solver; its handle is
// forgotten so that the destructor does not remove it a second time.
void SymbolLineSeg::detachElement(PrincipleElement* e) {
    if (!e) return;
    if (e == first_) {
        first_ = nullptr;
        lengthCns_ = firstOnAxis_ = nullptr;
    }
    if (e == second_) {
        second_ = nullptr;
        lengthCns_ = secondOnAxis_ = nullptr;
    }
    if (e == length_) {
        length_ = nullptr;
        lengthCns_ = nullptr;
    }
    if (e == axis_) {
        axis_ = nullptr;
        firstOnAxis_ = secondOnAxis_ = nullptr;
    }
    if (!first_ || !second_ || !length_ || !axis_) valid_ = 0;
    polarDependents_.erase(std::remove(polarDependents_.begin(), polarDependents_.end(), e),
                           polarDependents_.end());
}

void SymbolLineSeg::removeLengthConstraint() {
    if (lengthCns_)
        if (cs_virtInterface2d* s = solver()) s->removeCns(lengthCns_);
    lengthCns_ = nullptr;
}

void SymbolLineSeg::showHide(int mode) {
    if (!axis_) return;
    int hide = 0;
    if (mode == 0)
        hide = axis_->isHidden() ? 0 : 1;
    else if (mode == 2)
        hide = 1;
    axis_->setVisibility(hide, false);
}

void SymbolLineSeg::freeLengthAtStart() {
    lengthFixedAtStart_ = 0;
    if (length_) length_->setFixed(0);
}

int SymbolLineSeg::subElementFixedOnLoad(const PrincipleElement* sub) const {
    if (sub == length_) return lengthFixedAtStart_;
    if (sub == first_ || sub == second_ || sub == axis_) return fixed_ != 0 ? 1 : 0;
    return PrincipleElement::subElementFixedOnLoad(sub);
}

int SymbolLineSeg::setFixed(int value) {
    PrincipleElement::setFixed(value);
    if (first_) first_->setFixed(value);
    if (second_) second_->setFixed(value);
    if (axis_) axis_->setFixed(value);
    return 1;
}

bool SymbolLineSeg::hitTest(double x, double y) {
    if (!first_ || !second_) return false;
    return std::fabs(signedDistance(x, y, true)) <= pickTolerance();
}

double SymbolLineSeg::x() const { return first_ ? first_->x() : 0.0; }

double SymbolLineSeg::y() const { return first_ ? first_->y() : 0.0; }

double SymbolLineSeg::angle() const {
    if (!first_ || !second_) return 0.0;
    return first_->angleTo(second_);
}

void SymbolLineSeg::boundingBox(double& xmin, double& ymin, double& xmax, double& ymax) const {
    if (!first_ || !second_) {
        PrincipleElement::boundingBox(xmin, ymin, xmax, ymax);
        return;
    }
    xmin = std::min(first_->x(), second_->x());
    xmax = std::max(first_->x(), second_->x());
    ymin = std::min(first_->y(), second_->y());
    ymax = std::max(first_->y(), second_->y());
}

void SymbolLineSeg::projectPoint(double& x, double& y, bool clamp) const {
    if (!first_ || !second_) return;
    projectOnSegment(first_->x(), first_->y(), second_->x(), second_->y(), x, y, clamp);
}

// Positive on the left of the direction from the first to the second point:
// (second - first) x ((x, y) - projection) >= 0.
double SymbolLineSeg::signedDistance(double x, double y, bool clamp) const {
    if (!first_ || !second_) return 0.0;
    double px = x, py = y;
    projectPoint(px, py, clamp);
    const double distance = std::hypot(x - px, y - py);
    const double cross = (second_->x() - first_->x()) * (y - py) -
                         (second_->y() - first_->y()) * (x - px);
    return cross >= 0.0 ? distance : -distance;
}

double SymbolLineSeg::length() const {
    if (!first_ || !second_) return 0.0;
    return first_->distanceTo(second_);
}

void SymbolLineSeg::addPolarDependent(PrincipleElement* element) {
    if (!element) return;
    if (std::find(polarDependents_.begin(), polarDependents_.end(), element) !=
        polarDependents_.end())
        return;
    polarDependents_.push_back(element);
    dependOn(element);
}

void SymbolLineSeg::polarDependents(std::vector<PrincipleElement*>& out) const {
    out = polarDependents_;
}
