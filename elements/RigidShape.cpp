// elements/RigidShape.cpp
//
// The vertices are stored in the parent's frame and turned into the world only while drawing,
// picking and editing, so the shape needs no constraint to follow its parent.
#include "elements/RigidShape.h"

#include "drawing/AttributeList.h"
#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/ElementOwner.h"
#include "elements/PropertyDescriptors.h"
#include "elements/PureShape.h"
#include "elements/SimpleShape.h"
#include "elements/SymbolPoint.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Range of the "Line Width" selector of the property dialog (pixels).
constexpr int kLineWidthLower = -100;
constexpr int kLineWidthUpper = 100;

// One scratch array for all rigid shapes: it grows to the largest outline drawn and never
// shrinks, so a redraw allocates nothing once every outline has been drawn.
std::vector<double>& scratchPoints() {
    static std::vector<double> points;
    return points;
}

}  // namespace

int RigidShape::nextNumber = 1;

RigidShape::RigidShape(ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement("rigidshape", nextNumber++, owner, parent) {
    init();
}

RigidShape::RigidShape(const char* name, ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent) {
    init();
}

void RigidShape::init() {
    descriptors().append(new propDescrEnum<DA_color>("Fill Color", &innerColor_));
    descriptors().append(
        new propDescrInt("Line Width", &lineWidthInPixel_, kLineWidthLower, kLineWidthUpper));
    if (parent_ != nullptr) dependOn(parent_);
}

RigidShape::~RigidShape() {
    // Without an owner nobody else holds the free corner points this shape made for the edit.
    if (editShape_ != nullptr && owner_ == nullptr) {
        std::vector<PureShapeData> corners;
        editShape_->corners(corners);
        for (const PureShapeData& c : corners) delete c.point;
    }
    if (editShape_ != nullptr) removeSubElement(editShape_);
    vertices_.clear();
}

// ---- frame ----

// World = parent position + R(a)·local; local = R(-a)·(world - parent position).
void RigidShape::toWorld(double u, double v, double& x, double& y) const {
    const double a = parent_->angle();
    const double c = std::cos(a);
    const double s = std::sin(a);
    x = parent_->x() + u * c - v * s;
    y = parent_->y() + u * s + v * c;
}

void RigidShape::toLocal(double x, double y, double& u, double& v) const {
    const double a = parent_->angle();
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double dx = x - parent_->x();
    const double dy = y - parent_->y();
    u = dx * c + dy * s;
    v = dy * c - dx * s;
}

// ---- text save ----

bool RigidShape::writeCommand(FILE* file) {
    if (file == nullptr || parent_ == nullptr || !parent_->isWritten()) return false;
    std::fprintf(file, "DefineRigidShape %s %s\n", name(), parent_->name());
    for (const RigidShapeVertex& p : vertices_)
        std::fprintf(file, "AddVertexToRigidShape %s %s\n", lf(p.x).c_str(), lf(p.y).c_str());
    std::fputs("CloseRigidShape\n", file);
    return true;
}

bool RigidShape::writeAttributes(FILE* file) {
    // A shape without its definition line would make the attribute line name nothing.
    if (file == nullptr || !written_) return true;
    std::fprintf(file, "SetAttributes %s InnerColor %i LineWidth %i\n", name(), innerColor_,
                 lineWidthInPixel_);
    return PrincipleElement::writeAttributes(file);
}

bool RigidShape::readAttributes(AttributeList& list) {
    bool colorsAccepted = true;
    while (list.hasMore()) {
        const std::string attribute = list.nextString();
        int* target = nullptr;
        if (attribute == "InnerColor")
            target = &innerColor_;
        else if (attribute == "LineWidth")
            target = &lineWidthInPixel_;
        else if (attribute == "Color")
            target = &color_;
        else
            continue;   // unknown: passed over one token at a time
        int value = 0;
        if (!nextAttributeValue(list, attribute, *target, value)) continue;
        // The property dialog indexes its colour lists by the value: keep codes it can show.
        if (target != &lineWidthInPixel_ && (value < DA_anyColor || value > DA_magenta))
            colorsAccepted = false;
        else
            *target = value;
    }
    return list.isOk() && colorsAccepted;
}

// ---- drawing and picking ----

void RigidShape::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr) return;

    std::vector<double>& points = scratchPoints();
    const std::size_t n = vertices_.size();
    if (points.size() < 2 * n) points.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        points[2 * i] = vertices_[i].x;
        points[2 * i + 1] = vertices_[i].y;
    }

    if (parent_ != nullptr) da->pushTransform(parent_->x(), parent_->y(), parent_->angle() * kDegPerRad);
    // The width is the shape's own: the elements drawn after it keep theirs.
    const int previousWidth = da->getLineWidthInPixel();
    if (lineWidthInPixel_ > 0) da->setLineWidthInPixel(lineWidthInPixel_);
    da->setFGColor(DA_color(drawColor(DA_black)));
    if (innerColor_ != 0)
        da->drawPolygonT(points.data(), static_cast<int>(n), DA_color(innerColor_), 1);
    else
        da->drawPolygonT(points.data(), static_cast<int>(n), DA_anyColor, 0);
    if (lineWidthInPixel_ > 0) da->setLineWidthInPixel(previousWidth);
    if (parent_ != nullptr) da->popTransform();
}

bool RigidShape::hitTest(double x, double y) {
    if (parent_ == nullptr) return false;
    double u = 0.0;
    double v = 0.0;
    toLocal(x, y, u, v);
    const double tolerance = pickTolerance();
    for (const RigidShapeVertex& p : vertices_)
        if (std::hypot(p.x - u, p.y - v) < tolerance) return true;
    return false;
}

// ---- deletion ----

void RigidShape::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    if (e == parent_) valid_ = 0;
    // The edit shape dies with its last corner point; endEdit must not reach it afterwards.
    if (e == editShape_) editShape_ = nullptr;
}

// ---- vertices ----

void RigidShape::setFromShape(SimpleShape* shape) {
    if (parent_ == nullptr || shape == nullptr) return;
    std::vector<double> starts;
    const int n = shape->contourPolygon(starts);
    vertices_.clear();
    for (int i = 0; i < n; ++i) {
        RigidShapeVertex p;
        toLocal(starts[2 * i], starts[2 * i + 1], p.x, p.y);
        vertices_.push_back(p);
    }
    if (owner_ != nullptr) owner_->redraw();
}

void RigidShape::addVertex(double x, double y) { vertices_.push_back(RigidShapeVertex{x, y}); }

RigidShape::Vertices::iterator RigidShape::verticesBegin() { return vertices_.begin(); }

RigidShape::Vertices::iterator RigidShape::verticesEnd() { return vertices_.end(); }

// ---- editing ----

void RigidShape::beginEdit() {
    // A second edit shape would lose the first one, which names this shape as its parent.
    if (parent_ == nullptr || editShape_ != nullptr) return;
    const std::string editName = "edit:" + ownName();
    editShape_ = owner_ != nullptr ? owner_->createPureShape(editName.c_str(), this)
                                   : new PureShape(editName.c_str(), nullptr, this);
    dependOn(editShape_);
    for (const RigidShapeVertex& p : vertices_) {
        double x = 0.0;
        double y = 0.0;
        toWorld(p.x, p.y, x, y);
        editShape_->addCorner(new SymbolPoint(x, y, nullptr, owner_, nullptr), 0.0, 0.0, false);
    }
    if (owner_ != nullptr) {
        owner_->closeContour();
        owner_->redraw();
    } else {
        editShape_->close();
    }
}

bool RigidShape::endEdit() {
    if (editShape_ == nullptr || parent_ == nullptr) return false;
    std::vector<PureShapeData> corners;
    editShape_->corners(corners);
    if (corners.size() < 3) return false;

    vertices_.clear();
    for (const PureShapeData& c : corners) {
        if (c.point == nullptr) continue;
        RigidShapeVertex p;
        toLocal(c.point->x(), c.point->y(), p.x, p.y);
        vertices_.push_back(p);
    }
    std::vector<PrincipleElement*> deleted;
    for (const PureShapeData& c : corners) {
        PrincipleElement* point = c.point;
        if (point == nullptr || std::find(deleted.begin(), deleted.end(), point) != deleted.end())
            continue;
        deleted.push_back(point);
        removeOwned(point);
    }
    // Deleting the last corner point has usually taken the edit shape along already.
    if (editShape_ != nullptr) removeSubElement(editShape_);
    if (owner_ != nullptr) owner_->redraw();
    return true;
}
