// elements/RigidJoint.cpp
//
// RigidJoint: the hidden axis, connections that hold each connected line at its angle to the
// axis, the square symbol and the "Rgj" line.
#include "elements/RigidJoint.h"

#include "drawing/DATextLabel.h"
#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "network/transfer/CSTO2_line.h"
#include "planar/cs_virtInterface2d.h"

#include <cstdio>
#include <string>

namespace {

// Half the side of the square symbol, in pixels: the same size at every zoom.
constexpr double kHalfSquarePixels = 3.0;

}  // namespace

int RigidJoint::nextNumber = 1;

RigidJoint::RigidJoint(double x, double y, ElementOwner* owner, PrincipleElement* parent)
    : SymbolPoint(x, y, "rgj", nextNumber++, nullptr, owner, parent) {
    init();
}

RigidJoint::RigidJoint(double x, double y, const char* name, ElementOwner* owner,
                       PrincipleElement* parent)
    : SymbolPoint(x, y, name, nullptr, owner, parent) {
    init();
}

void RigidJoint::init() {
    pointKind_ = PointKind::rigidJoint;
    const std::string axisName = ownName() + ".axis";
    axis_ = new SymbolLine(0.0, 0.0, axisName.c_str(), owner(), this);
    setLine(axis_);
    axis_->setVisibility(1, false);
}

RigidJoint::~RigidJoint() {
    // The records first: their angle constraints name the axis.
    while (Connection* record = firstConnection()) releaseConnection(record);
    setLine(nullptr);
    if (axis_ != nullptr) removeSubElement(axis_);
}

// ---- connections ----

int RigidJoint::connect(SymbolPoint* p) {
    if (p == nullptr || p == this || findConnection(p) != nullptr) return 0;
    // The record owns the angle parameter, so it goes with the connection instead of staying
    // behind as a loose parameter.
    connectAtAxisAngle(p, axis_);
    return 1;
}

int RigidJoint::disconnect(SymbolPoint* p) { return releaseConnectionTo(p); }

void RigidJoint::detachElement(PrincipleElement* e) {
    SymbolPoint::detachElement(e);
    if (e != nullptr && e == axis_) {
        axis_ = nullptr;
        valid_ = 0;
    }
}

double RigidJoint::angle() const {
    const CSTO2_line* l = line();
    return l != nullptr ? l->getAngle() : 0.0;
}

// ---- text save ----

bool RigidJoint::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    // A floating bearing keeps its direction through the reload.
    return writePositionLines(file, "Rgj");
}

bool RigidJoint::readAttributes(AttributeList& list) {
    return PrincipleElement::readAttributes(list);
}

bool RigidJoint::writeAttributes(FILE* file) {
    return PrincipleElement::writeAttributes(file);
}

// ---- drawing ----

void RigidJoint::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr) return;
    const DA_color c = DA_color(drawColor(DA_black));
    da->setFGColor(c);
    const double scale = da->getScaleX();
    if (scale > 0.0) {
        const double h = kHalfSquarePixels / scale;
        const double square[] = {-h, -h, h, -h, h, h, -h, h};
        da->pushTransform(x(), y(), angle() * kDegPerRad);
        da->drawPolygonT(square, 4, c, 1);
        da->popTransform();
    }
    if (isNameShown() && textLabel_ != nullptr)
        textLabel_->print(name(), x(), y(), colorOr(0), 0, nullptr, nullptr);
}
