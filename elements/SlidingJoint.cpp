// elements/SlidingJoint.cpp
//
// The slider is a point on its own hidden axis. On a bar, four constraints tie it there: the
// axis is the bar's axis, the distance parameter is the distance from the bar's first end, and
// the distances to both ends stay below the bar's length, which keeps the slider between them.
#include "elements/SlidingJoint.h"

#include "drawing/AttributeList.h"
#include "drawing/DATextLabel.h"
#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/PropertyDescriptors.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "network/transfer/CSTO2_line.h"
#include "planar/CSConfigInfo.h"
#include "planar/cs_virtInterface2d.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Half the slider symbol's height, in point radii, when no symbol size is set.
constexpr double kSymbolRadii = 0.5;
// The slider's line width, in point radii.
constexpr double kLineWidthRadii = 0.4;
// The block is 8 t long and 4 t high; the locked stroke is 6 t long.
constexpr double kBlockHalfLength = 4.0;
constexpr double kBlockHalfHeight = 2.0;
constexpr double kLockStrokeHalf = 3.0;
// The ground hatch under a fixed block: strokes of 2 t at 45 degrees, 1.7 t apart, from -3.7 t
// while below 3.5 t.
constexpr double kHatchStart = -3.7;
constexpr double kHatchStep = 1.7;
constexpr double kHatchEnd = 3.5;
constexpr double kHatchStroke = 2.0;
// Range and step of the "Symbol Size" selector of the property dialog.
constexpr double kSelectorLower = -100.0;
constexpr double kSelectorUpper = 100.0;
constexpr double kSelectorStep = 0.1;

}  // namespace

int SlidingJoint::nextNumber = 1;

SlidingJoint::SlidingJoint(double x, double y, double angle, SymbolLineSeg* bar,
                           ElementOwner* owner, PrincipleElement* parent)
    : SymbolPoint(x, y, "slj", nextNumber++, nullptr, owner, parent) {
    init(angle, bar);
}

SlidingJoint::SlidingJoint(double x, double y, double angle, SymbolLineSeg* bar, const char* name,
                           ElementOwner* owner, PrincipleElement* parent)
    : SymbolPoint(x, y, name, nullptr, owner, parent) {
    init(angle, bar);
}

void SlidingJoint::init(double angle, SymbolLineSeg* bar) {
    pointKind_ = PointKind::slidingJoint;
    symbolSize_ = 0.0;
    bar_ = nullptr;
    const double px = x();
    const double py = y();
    SymbolPoint* first = bar != nullptr ? bar->firstPoint() : nullptr;
    SymbolPoint* second = bar != nullptr ? bar->secondPoint() : nullptr;

    // The axis in normal form x sin(a) - y cos(a) = d: on a bar its line (d is then the signed
    // distance of the origin from it), else the line through the joint at the given angle.
    double a = angle;
    double d = px * std::sin(a) - py * std::cos(a);
    if (first != nullptr && second != nullptr) {
        a = bar->angle();
        d = first->x() * std::sin(a) - first->y() * std::cos(a);
    }
    axis_ = new SymbolLine(d, a, (ownName() + ".axis").c_str(), owner(), this);
    dependOn(axis_);
    setLine(axis_);

    const double start =
        first != nullptr && second != nullptr ? first->projectedDistance(px, py, second) : 0.0;
    std::printf("sljDst:%s\n", lf(start).c_str());
    distance_ = new SymbolParam(start, (ownName() + ".dist").c_str(), owner(), this);
    dependOn(distance_);
    distance_->setTypeId("M");

    onAxis_ = sameAxis_ = distanceCns_ = firstBound_ = secondBound_ = nullptr;
    if (cs_virtInterface2d* s = solver())
        onAxis_ = s->vinl(static_cast<CSTO2_point*>(this), static_cast<CSTO2_line*>(axis_));
    axis_->setVisibility(1, false);
    setBar(bar);
    descriptors().append(new propDescrDouble("Symbol Size", &symbolSize_, kSelectorLower,
                                             kSelectorUpper, kSelectorStep));
}

// The constraints still standing go first; those of a deleted sub-element went with it.
SlidingJoint::~SlidingJoint() {
    while (Connection* record = firstConnection()) releaseConnection(record);
    removeBarConstraints();
    if (cs_virtInterface2d* s = solver())
        if (onAxis_ != nullptr) s->removeCns(onAxis_);
    onAxis_ = nullptr;
    removeSubElement(axis_);
    removeSubElement(distance_);
}

// ---- bar ----

void SlidingJoint::removeBarConstraints() {
    if (cs_virtInterface2d* s = solver()) {
        for (netDescr* handle : {sameAxis_, distanceCns_, firstBound_, secondBound_})
            if (handle != nullptr) s->removeCns(handle);
    }
    sameAxis_ = distanceCns_ = firstBound_ = secondBound_ = nullptr;
}

// Each hint names the bar's ends: it goes with the bar it was made for.
void SlidingJoint::removeHints() {
    cs_virtInterface2d* s = solver();
    for (Connection* c = firstConnection(); c != nullptr; c = c->next) {
        if (c->hint != nullptr && s != nullptr) s->removeCns(c->hint);
        c->hint = nullptr;
        delete c->hintConfig;
        c->hintConfig = nullptr;
    }
}

void SlidingJoint::setBar(SymbolLineSeg* bar) {
    if (bar == bar_) return;
    bar_ = bar;
    if (bar_ != nullptr) dependOn(bar_);
    cs_virtInterface2d* s = solver();
    if (s == nullptr) return;

    removeBarConstraints();
    SymbolPoint* first = bar_ != nullptr ? bar_->firstPoint() : nullptr;
    SymbolPoint* second = bar_ != nullptr ? bar_->secondPoint() : nullptr;
    if (first != nullptr && second != nullptr && axis_ != nullptr && distance_ != nullptr) {
        distance_->setValue(first->projectedDistance(x(), y(), second), 0);
        auto* self = static_cast<CSTO2_point*>(this);
        sameAxis_ = s->leql(static_cast<CSTO2_line*>(axis_),
                            static_cast<CSTO2_line*>(bar_->axis()), 0);
        distanceCns_ = s->vtov(self, first, distance_, nullptr);
        firstBound_ = s->vtov(self, first, bar_->lengthParam(), "<");
        secondBound_ = s->vtov(self, second, bar_->lengthParam(), "<");
    }
    removeHints();
    for (Connection* c = firstConnection(); c != nullptr; c = c->next)
        addThreePointHint(c, this, c->point);
}

bool SlidingJoint::isLocked() const { return distance_ != nullptr && distance_->isFixed() != 0; }

void SlidingJoint::setLocked(int flag) {
    if (distance_ != nullptr) distance_->setFixed(flag);
}

bool SlidingJoint::isAxisFixed() const { return axis_ != nullptr && axis_->isFixed() != 0; }

void SlidingJoint::setAxisFixed(int flag) {
    if (axis_ != nullptr) axis_->setFixed(flag);
}

bool SlidingJoint::writeAttributes(FILE* file) {
    if (file == nullptr) return true;
    PrincipleElement::writeAttributes(file);
    if (symbolSize_ != 0.0)
        std::fprintf(file, "SetAttributes %s SymbolSize %s\n", name(), lf(symbolSize_).c_str());
    return true;
}

bool SlidingJoint::readAttributes(AttributeList& list) {
    return readAttributesWith(list, [this](const std::string& attribute, AttributeList& values) {
        if (attribute != "SymbolSize") return false;
        double value = 0;
        if (nextAttributeValue(values, attribute, symbolSize_, value)) symbolSize_ = value;
        return true;
    });
}

int SlidingJoint::setFixed(int value) {
    PrincipleElement::setFixed(value);
    // A locked slider keeps its axis as it is: fixing the block must not turn a free bar rigid.
    if (!isLocked() && axis_ != nullptr) axis_->setFixed(value);
    return 1;
}

double SlidingJoint::angle() const { return axis_ != nullptr ? axis_->angle() : 0.0; }

// ---- connections ----

int SlidingJoint::connect(SymbolPoint* p) {
    if (p == nullptr || p == this || findConnection(p) != nullptr) return 0;
    cs_virtInterface2d* s = solver();
    if (s == nullptr || axis_ == nullptr) return 0;
    CSTO2_line* other = p->line();
    if (other == nullptr && dynamic_cast<SwivelJoint*>(p) == nullptr) return 0;

    Connection* record = connectAtAxisAngle(p, axis_);
    addThreePointHint(record, this, p);
    return 1;
}

int SlidingJoint::disconnect(SymbolPoint* p) { return releaseConnectionTo(p); }

// ---- text save ----

// "PoB" is what the reader turns into a locked slider; a held axis travels on the save's
// "Fix" line of the axis (subElementFixedOnLoad).
bool SlidingJoint::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    std::fprintf(file, "%s %s %s %s %s\n", isLocked() ? "PoB" : "Slj", name(),
                 lf(x()).c_str(), lf(y()).c_str(), lf(angle() * kDegPerRad).c_str());
    return true;
}

// The line gives the lock; the joint's own "Fix" line then holds the axis unless locked.
int SlidingJoint::subElementFixedOnLoad(const PrincipleElement* sub) const {
    if (sub == distance_) return isLocked() ? 1 : 0;
    if (sub == axis_) return isFixed() != 0 && !isLocked() ? 1 : 0;
    return SymbolPoint::subElementFixedOnLoad(sub);
}

// Without a bar there is nothing to name: "Connect" takes exactly two names.
void SlidingJoint::writeConnections(FILE* file) {
    if (bar_ != nullptr) std::fprintf(file, "Connect %s %s\n", name(), bar_->name());
    SymbolPoint::writeConnections(file);
}

// ---- drawing ----

void SlidingJoint::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr) return;
    const DA_color c = DA_color(drawColor(2));
    const double r = da->getVisRadius();
    const double degrees = angle() * kDegPerRad;

    if (isLocked()) {
        // The plain point symbol draws the path and the name label itself.
        da->setLineWidth(kLineWidthRadii * r);
        if (bar_ == nullptr) {
            const double t = kSymbolRadii * r;
            da->setFGColor(c);
            da->setOverwrt();
            da->pushTransform(x(), y(), degrees);
            da->drawLineStyledT(-kLockStrokeHalf * t, 0.0, kLockStrokeHalf * t, 0.0, 0);
            da->popTransform();
        }
        SymbolPoint::draw();
        return;
    }

    path().draw(da);
    da->setLineWidth(kLineWidthRadii * r);
    da->setFGColor(c);
    da->setOverwrt();
    da->pushTransform(x(), y(), degrees);
    const double t = symbolSize_ > 0.0 ? symbolSize_ : kSymbolRadii * r;
    const double l = kBlockHalfLength * t;
    const double h = kBlockHalfHeight * t;
    const double block[8] = {-l, -h, l, -h, l, h, -l, h};
    da->drawPolygonT(block, 4, DA_color(0), 1);
    da->drawLineStyledT(-l, -h, l, h, 0);
    da->drawLineStyledT(-l, h, l, -h, 0);
    if (isFixed()) {
        for (int i = 0; (kHatchStart + i * kHatchStep) * t < kHatchEnd * t; ++i) {
            const double u = (kHatchStart + i * kHatchStep) * t;
            da->drawLineStyledT(u, -h, u + kHatchStroke * t, -h - kHatchStroke * t, 0);
        }
    }
    da->popTransform();
    if (isNameShown() && textLabel_ != nullptr)
        textLabel_->print(name(), x(), y(), colorOr(0), 0, nullptr, nullptr);
}

// ---- deletion ----

void SlidingJoint::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    SymbolPoint::detachElement(e);
    if (e == axis_) {
        // The solver drops what names the axis; the handles are forgotten, not removed twice.
        axis_ = nullptr;
        onAxis_ = sameAxis_ = nullptr;
        valid_ = 0;
    }
    if (e == distance_) {
        distance_ = nullptr;
        distanceCns_ = nullptr;
        valid_ = 0;
    }
    if (e == bar_) {
        // The bar's parts are deleted after this call: its constraints and the hints over its
        // ends are still in the solver, so they are taken out now and the joint slides free.
        removeBarConstraints();
        removeHints();
        bar_ = nullptr;
    }
}
