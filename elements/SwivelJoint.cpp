// elements/SwivelJoint.cpp
//
// SwivelJoint: connections by coincidence, the bearing symbols, the "Swj" line and the symbol
// attributes.
#include "elements/SwivelJoint.h"

#include "drawing/AttributeList.h"
#include "drawing/DATextLabel.h"
#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/PropertyDescriptors.h"
#include "planar/cs_virtInterface2d.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Bounds and step of the "Angle" and "Symbol Size" properties.
constexpr double kSymbolLowerBound = -100.0;
constexpr double kSymbolUpperBound = 100.0;
constexpr double kSymbolStep = 0.1;

// The bearing symbol, in point radii: its line width, and its stroke unit t.
constexpr double kLineWidthRadii = 0.4;
constexpr double kStrokeUnitRadii = 0.5;

// The bearing block drawn for these names has a fixed size in world units, whatever the zoom.
constexpr double kBlockLineWidth = 0.005;
constexpr double kBlockPinRadius = 0.02;

bool isBearingBlockName(const std::string& name) { return name == "SWJX1" || name == "SWJX2"; }

}  // namespace

int SwivelJoint::nextNumber = 1;

SwivelJoint::SwivelJoint(double x, double y, ElementOwner* owner, PrincipleElement* parent)
    : SymbolPoint(x, y, "swj", nextNumber++, nullptr, owner, parent) {
    init();
}

SwivelJoint::SwivelJoint(double x, double y, const char* name, ElementOwner* owner,
                         PrincipleElement* parent)
    : SymbolPoint(x, y, name, nullptr, owner, parent) {
    init();
}

void SwivelJoint::init() {
    pointKind_ = PointKind::swivelJoint;
    bearingBlock_ = isBearingBlockName(ownName());
    SymbolAngle = 0.0;
    SymbolSize = 0.0;
    descriptors().append(new propDescrDouble("Angle", &SymbolAngle, kSymbolLowerBound,
                                             kSymbolUpperBound, kSymbolStep));
    descriptors().append(new propDescrDouble("Symbol Size", &SymbolSize, kSymbolLowerBound,
                                             kSymbolUpperBound, kSymbolStep));
}

SwivelJoint::~SwivelJoint() {
    while (Connection* record = firstConnection()) releaseConnection(record);
}

// ---- connections ----

int SwivelJoint::connect(SymbolPoint* p) {
    if (p == nullptr || p == this || findConnection(p) != nullptr) return 0;
    Connection* record = pushConnection(p);
    if (cs_virtInterface2d* s = solver())
        record->coincidence = s->veqv(static_cast<CSTO2_point*>(this), static_cast<CSTO2_point*>(p));
    return 1;
}

int SwivelJoint::disconnect(SymbolPoint* p) { return releaseConnectionTo(p); }

void SwivelJoint::detachElement(PrincipleElement* e) {
    // The point's records and its fixed direction are all a swivel joint refers to.
    SymbolPoint::detachElement(e);
}

double SwivelJoint::angle() const {
    double direction = 0.0;
    return fixedDirection(direction) ? direction : SymbolAngle;
}

// ---- text save ----

bool SwivelJoint::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    // A floating bearing keeps its direction through the reload.
    return writePositionLines(file, "Swj");
}

bool SwivelJoint::writeAttributes(FILE* file) {
    if (file == nullptr) return true;
    PrincipleElement::writeAttributes(file);
    // Negative values are orientations and sizes too; only the initial 0 is left out.
    if (SymbolAngle != 0.0)
        std::fprintf(file, "SetAttributes %s SymbolAngle %s\n", name(), lf(SymbolAngle).c_str());
    if (SymbolSize != 0.0)
        std::fprintf(file, "SetAttributes %s SymbolSize %s\n", name(), lf(SymbolSize).c_str());
    return true;
}

bool SwivelJoint::readAttributes(AttributeList& list) {
    return readAttributesWith(list, [this](const std::string& attribute, AttributeList& values) {
        if (attribute != "SymbolAngle" && attribute != "SymbolSize") return false;
        double& kept = attribute == "SymbolAngle" ? SymbolAngle : SymbolSize;
        double value = 0;
        if (nextAttributeValue(values, attribute, kept, value)) kept = value;
        return true;
    });
}

// ---- drawing ----

void SwivelJoint::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr) return;
    const DA_color c = DA_color(drawColor(DA_black));

    // A name-keyed bearing block for hand-made drawings: black, fixed size, no label or path.
    if (bearingBlock_) {
        const double h = 0.04 / std::sqrt(2.0);
        const double block[] = {0.0,   0.04,  h,     h,     0.04,  0.0,   0.04, -0.02,
                                0.08,  -0.02, 0.08,  -0.06, -0.08, -0.06, -0.08, -0.02,
                                -0.04, -0.02, -0.04, 0.0,   -h,    h};
        da->setFGColor(c);
        da->pushTransform(x(), y(), angle() * kDegPerRad);
        da->setFGColor(DA_black);
        da->setLineWidth(kBlockLineWidth);
        da->drawPolygonT(block, 11, DA_anyColor, 1);
        da->drawCircleT(0.0, 0.0, kBlockPinRadius, DA_white, DA_black);
        da->setFGColor(DA_black);
        da->popTransform();
        return;
    }

    const double r = da->getVisRadius();
    da->setFGColor(c);
    da->setLineWidth(kLineWidthRadii * r);

    double direction = 0.0;
    const bool hasDirection = fixedDirection(direction);
    if (isFixed() != 0 || hasDirection) {
        const double t = kStrokeUnitRadii * r;
        da->pushTransform(x(), y(), angle() * kDegPerRad);
        if (isFixed() != 0) {
            // Fixed bearing: the legs stand on the ground line.
            da->drawLineStyledT(0.0, 0.0, -3.0 * t, -7.0 * t, 0);
            da->drawLineStyledT(0.0, 0.0, 3.0 * t, -7.0 * t, 0);
        } else {
            // Floating bearing: the legs end on a base above the ground line.
            da->drawLineStyledT(0.0, 0.0, -3.0 * t, -5.0 * t, 0);
            da->drawLineStyledT(0.0, 0.0, 3.0 * t, -5.0 * t, 0);
            da->drawLineStyledT(-5.0 * t, -5.0 * t, 5.0 * t, -5.0 * t, 0);
        }
        da->drawLineStyledT(-5.0 * t, -7.0 * t, 5.0 * t, -7.0 * t, 0);
        for (int i = 0;; ++i) {
            const double u = -4.5 * t + i * 1.8 * t;
            if (u >= 4.0 * t) break;
            da->drawLineStyledT(u, -7.0 * t, u + 2.5 * t, -9.5 * t, 0);
        }
        da->popTransform();
    }

    path().draw(da);
    drawKinematics(3);
    da->drawCircle(x(), y(), r, c, isPathShown() ? DA_red : DA_white);
    if (isNameShown() && textLabel_ != nullptr)
        textLabel_->print(name(), x(), y(), colorOr(0), 0, nullptr, nullptr);
}
