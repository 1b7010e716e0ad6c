// elements/PureShape.cpp
//
// The shape keeps no geometry of its own: every drawing reads the corner points afresh, so a
// corner follows its point wherever the solver or a drag puts it.
#include "elements/PureShape.h"

#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/SymbolPoint.h"

#include <algorithm>

bool PureShapeData::writeText(FILE* file) const {
    if (point == nullptr || file == nullptr) return false;
    std::fprintf(file, "PSCorner %s %s\n", lf(point->x()).c_str(), lf(point->y()).c_str());
    return true;
}

int PureShape::nextNumber = 1;

PureShape::PureShape(ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement("shape", nextNumber++, owner, parent) {}

PureShape::PureShape(const char* name, ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent) {}

PureShape::~PureShape() { corners_.clear(); }

// ---- text save ----

bool PureShape::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (file == nullptr) return false;
    // The corner lines name their points, which must exist when the lines are read back.
    for (const PureShapeData& c : corners_)
        if (c.point != nullptr && !c.point->isWritten()) return false;

    std::fprintf(file, "DefineContour %s\n", name());
    for (const PureShapeData& c : corners_) {
        if (c.point == nullptr) continue;
        if (c.given)
            std::fprintf(file, "ContourCornerFrom_Pt %s %s %s\n", c.point->name(),
                         lf(c.radius).c_str(), lf(c.style).c_str());
        else
            std::fprintf(file, "ContourCornerFrom_Pt %s\n", c.point->name());
    }
    // An open contour is read back open: the next "DefineContour" replaces it.
    if (closed_) std::fputs("CloseContour\n", file);
    return true;
}

// ---- drawing ----

void PureShape::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr) return;

    for (PureShapeData& c : corners_) {
        if (c.point == nullptr) {
            c.noPoint = 1;
            continue;
        }
        c.entryX = c.exitX = c.point->x();
        c.entryY = c.exitY = c.point->y();
        c.noPoint = 0;
    }

    da->setFGColor(DA_color(drawColor(DA_black)));
    // A closed shape starts from the last corner, so its closing segment is drawn first.
    bool pending = false;
    double px = 0.0;
    double py = 0.0;
    if (closed_ && corners_.size() > 1) {
        pending = true;
        px = corners_.back().exitX;
        py = corners_.back().exitY;
    }
    for (const PureShapeData& c : corners_) {
        if (c.point == nullptr) continue;
        if (pending) da->drawLineStyled(px, py, c.entryX, c.entryY, 0);
        pending = true;
        px = c.exitX;
        py = c.exitY;
    }
}

// ---- deletion, visibility, picking ----

void PureShape::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    const auto gone = std::remove_if(corners_.begin(), corners_.end(), [e](const PureShapeData& c) {
        return static_cast<PrincipleElement*>(c.point) == e;
    });
    if (gone == corners_.end()) return;
    corners_.erase(gone, corners_.end());
    if (corners_.empty()) valid_ = 0;
}

void PureShape::showHide(int mode) {
    if (corners_.empty()) return;
    bool show = mode == 1;
    if (mode == 0) {
        const SymbolPoint* first = corners_.front().point;
        show = !(first != nullptr && !first->isHidden());
    }
    for (const PureShapeData& c : corners_)
        if (c.point != nullptr) c.point->setVisibility(show ? 0 : 1, false);
}

bool PureShape::hitTest(double x, double y) {
    for (const PureShapeData& c : corners_)
        if (c.point != nullptr && c.point->hitTest(x, y)) return true;
    return false;
}

double PureShape::x() const {
    return !corners_.empty() && corners_.front().point ? corners_.front().point->x() : 0.0;
}

double PureShape::y() const {
    return !corners_.empty() && corners_.front().point ? corners_.front().point->y() : 0.0;
}

// ---- building ----

void PureShape::addCorner(SymbolPoint* point, double radius, double style, bool given) {
    PureShapeData c;
    c.point = point;
    c.radius = radius;
    c.style = style;
    c.given = given ? 1 : 0;
    corners_.push_back(c);
    if (point != nullptr) dependOn(point);
}

void PureShape::close() { closed_ = 1; }

void PureShape::corners(std::vector<PureShapeData>& out) const { out = corners_; }
