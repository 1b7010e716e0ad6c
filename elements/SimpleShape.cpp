// elements/SimpleShape.cpp
//
// The contour is its pieces and the coincidences between them: each new link joins the previous
// end to its own start, and closing joins the newest end to the oldest start. The shape is
// written as the commands that build it again piece by piece, so the joins come back with it.
#include "elements/SimpleShape.h"

#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/ElementOwner.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "planar/cs_virtInterface2d.h"

#include <cmath>
#include <string>

namespace {

// A whole turn in the degrees of the arc command, which takes sweeps within one turn.
constexpr double kFullTurnDeg = 360.0;

// The solver of the first element's owner, else of the second's.
cs_virtInterface2d* solverOf(const PrincipleElement* a, const PrincipleElement* b) {
    cs_virtInterface2d* s = a ? a->solver() : nullptr;
    if (!s && b) s = b->solver();
    return s;
}

void removeHandle(cs_virtInterface2d* s, netDescr*& handle) {
    if (s && handle) s->removeCns(handle);
    handle = nullptr;
}

void hide(PrincipleElement* e, int hideIt) {
    if (e) e->setVisibility(hideIt, false);
}

}  // namespace

// ---- SimpleShapeData ----

SimpleBar* SimpleShapeData::bar() const { return dynamic_cast<SimpleBar*>(element); }

SymbolArc* SimpleShapeData::arc() const { return dynamic_cast<SymbolArc*>(element); }

SymbolPoint* SimpleShapeData::startPoint() const {
    if (SimpleBar* b = bar()) return b->firstPoint();
    if (SymbolArc* a = arc()) return a->startPoint();
    return nullptr;
}

SymbolPoint* SimpleShapeData::endPoint() const {
    if (SimpleBar* b = bar()) return b->secondPoint();
    if (SymbolArc* a = arc()) return a->endPoint();
    return nullptr;
}

SymbolCircle* SimpleShapeData::circle() const {
    SymbolArc* a = arc();
    return a ? a->circle() : nullptr;
}

// The arc command builds the arc from its start, this sweep and the next piece's start with
// positive sweeps counter-clockwise, as end angle - start angle counts them. A sweep past a whole
// turn (angles kept continuous through long drags) is the same arc within one turn.
bool SimpleShapeData::writeText(FILE* file) {
    SymbolPoint* start = startPoint();
    if (!start) return false;
    std::string line;
    if (bar()) {
        if (tiePoint)
            line = std::string("LineSegFrom_Pt ") + tiePoint->name();
        else
            line = "LineSegFrom_XY " + lf(start->x()) + " " + lf(start->y());
    } else {
        SymbolArc* a = arc();
        const double sweepDeg =
            std::fmod((a->endAngle() - a->startAngle()) * kDegPerRad, kFullTurnDeg);
        line = "ArcFrom_XYA " + lf(start->x()) + " " + lf(start->y()) + " " + lf(sweepDeg);
    }
    line += std::string(" ") + element->name();
    if (isSmooth()) line += " smooth";
    std::fprintf(file, "%s\n", line.c_str());
    return true;
}

bool SimpleShapeData::isSmooth() const {
    return angle != nullptr || angleParam != nullptr || lineTangent != nullptr ||
           circleTangent != nullptr;
}

// ---- SimpleShape ----

int SimpleShape::nextNumber = 1;

SimpleShape::SimpleShape(double x, double y, ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement("shape", nextNumber++, owner, parent), x_(x), y_(y) {}

SimpleShape::SimpleShape(double x, double y, const char* name, ElementOwner* owner,
                         PrincipleElement* parent)
    : PrincipleElement(name, owner, parent), x_(x), y_(y) {}

// The constraints go before the pieces, while every operand still exists; the pieces are
// deleted through the owner. A piece already gone in the same cascade is no longer registered.
// The owner deletes no sub-element by its parent, so the corner parameters, which the bars do
// not know of, go here too; otherwise they would outlive their bars.
SimpleShape::~SimpleShape() {
    removeHandle(solverOf(pendingTie_, this), pendingTieCns_);
    // Corner parameters before the pieces, so none outlives a bar that is still there.
    std::vector<PrincipleElement*> doomed(strayParams_.begin(), strayParams_.end());
    strayParams_.clear();
    for (SimpleShapeData* link = chain_; link; link = link->next)
        if (link->angleParam) doomed.push_back(link->angleParam);
    while (chain_) {
        SimpleShapeData* link = chain_;
        chain_ = link->next;
        if (link->element) doomed.push_back(link->element);
        releaseLink(link);
    }
    linkCount_ = 0;
    pendingTie_ = nullptr;
    for (PrincipleElement* e : doomed)
        if (!owner_ || owner_->isRegistered(e)) removeOwned(e);
}

void SimpleShape::releaseLink(SimpleShapeData* link) {
    cs_virtInterface2d* s = solverOf(link->element, this);
    removeHandle(s, link->joint);
    removeHandle(s, link->angle);
    removeHandle(s, link->lineTangent);
    removeHandle(s, link->circleTangent);
    removeHandle(solverOf(link->tiePoint, link->element), link->tie);
    delete link;
}

SimpleShapeData* SimpleShape::oldestLink() const {
    SimpleShapeData* link = chain_;
    while (link && link->next) link = link->next;
    return link;
}

// Reading the lines back starts a piece at each position in turn and closes at the first one,
// so the joins and the closing are rebuilt; the pieces themselves are sub-elements and write
// nothing. A point tied to a link's start is named so that it is tied again.
bool SimpleShape::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    // A shape whose first piece was never made has nothing to build again.
    if (chain_ == nullptr) return true;
    std::vector<SimpleShapeData*> oldestFirst;
    for (SimpleShapeData* link = chain_; link; link = link->next) {
        if (link->tiePoint && !link->tiePoint->isWritten()) return false;
        oldestFirst.insert(oldestFirst.begin(), link);
    }
    // The pieces' presses must not pick what the lines before made: the points joined to the
    // shape have Connect lines of their own.
    std::fprintf(file, "DefineShape %s nopick\n", name());
    for (SimpleShapeData* link : oldestFirst) link->writeText(file);
    // An open contour ends where its newest piece ends, not back at its start.
    SymbolPoint* end = chain_ ? chain_->endPoint() : nullptr;
    if (closed_ || end == nullptr)
        std::fprintf(file, "CloseShape\n");
    else
        std::fprintf(file, "CloseShape %s %s\n", lf(end->x()).c_str(), lf(end->y()).c_str());
    return true;
}

void SimpleShape::draw() {
    DrawAssistant* da = drawAssistant();
    if (!da) return;
    da->setFGColor(static_cast<DA_color>(drawColor(2)));
    const bool withMarks = marked_ != 0;
    const double r = da->getVisRadius();
    auto mark = [&](const SymbolPoint* p) {
        if (p) da->drawCircle(p->x(), p->y(), r, static_cast<DA_color>(0), static_cast<DA_color>(0));
    };
    for (SimpleShapeData* link = chain_; link; link = link->next) {
        if (SimpleBar* b = link->bar()) {
            SymbolPoint* p1 = b->firstPoint();
            SymbolPoint* p2 = b->secondPoint();
            if (p1 && p2) da->drawLineStyled(p1->x(), p1->y(), p2->x(), p2->y(), 0);
            if (withMarks) {
                mark(p1);
                mark(p2);
            }
        } else if (SymbolArc* a = link->arc()) {
            da->drawArc(a->x(), a->y(), a->radius(), a->startAngle(), a->endAngle());
            if (withMarks) {
                if (a->circle()) mark(a->circle()->center());
                mark(a->startPoint());
                mark(a->endPoint());
            }
        } else if (link->element) {
            link->element->draw();
        }
    }
}

// Only the piece's own link goes; the rest of the contour goes with the shape in the owner's
// cascade. Constraints naming the deleted piece's points went with them in the solver.
void SimpleShape::detachElement(PrincipleElement* e) {
    if (!e) return;
    for (auto it = strayParams_.begin(); it != strayParams_.end(); ++it)
        if (*it == e) {
            strayParams_.erase(it);
            break;
        }
    if (e == pendingTie_) {
        pendingTie_ = nullptr;
        pendingTieCns_ = nullptr;
    }
    for (SimpleShapeData* link = chain_; link; link = link->next) {
        if (link->tiePoint == e) {
            link->tiePoint = nullptr;
            link->tie = nullptr;
        }
        if (link->angleParam == e) {
            link->angleParam = nullptr;
            link->angle = nullptr;
        }
    }
    for (SimpleShapeData** at = &chain_; *at; at = &(*at)->next) {
        if ((*at)->element != e) continue;
        SimpleShapeData* link = *at;
        *at = link->next;
        link->element = nullptr;
        if (link->angleParam) strayParams_.push_back(link->angleParam);
        releaseLink(link);
        --linkCount_;
        valid_ = 0;
        break;
    }
}

// A bar counts as shown while its axis is, an arc while its end line is.
void SimpleShape::showHide(int mode) {
    if (!chain_) return;
    int hideIt = 1;
    if (mode == 1) {
        hideIt = 0;
    } else if (mode == 0) {
        bool shown = false;
        if (SimpleBar* b = chain_->bar())
            shown = b->axis() && !b->axis()->isHidden();
        else if (SymbolArc* a = chain_->arc())
            shown = a->endLine() && !a->endLine()->isHidden();
        hideIt = shown ? 1 : 0;
    }
    for (SimpleShapeData* link = chain_; link; link = link->next) {
        if (SimpleBar* b = link->bar()) {
            hide(b->axis(), hideIt);
        } else if (SymbolArc* a = link->arc()) {
            hide(a->startLine(), hideIt);
            hide(a->endLine(), hideIt);
            hide(a->circle(), hideIt);
        }
    }
}

int SimpleShape::subElementFixedOnLoad(const PrincipleElement* sub) const {
    for (SimpleShapeData* link = chain_; link; link = link->next)
        if (sub != nullptr && link->element == sub) return fixed_ != 0 ? 1 : 0;
    return PrincipleElement::subElementFixedOnLoad(sub);
}

int SimpleShape::setFixed(int value) {
    PrincipleElement::setFixed(value);
    for (SimpleShapeData* link = chain_; link; link = link->next)
        if (link->element) link->element->setFixed(value);
    return 1;
}

bool SimpleShape::hitTest(double px, double py) {
    for (SimpleShapeData* link = chain_; link; link = link->next)
        if (link->element && link->element->hitTest(px, py)) return true;
    return false;
}

int SimpleShape::setClosedFlag(int value) {
    closed_ = value != 0 ? 1 : 0;
    return closed_;
}

void SimpleShape::currentEnd(double& px, double& py) const {
    if (!chain_) {
        px = x_;
        py = y_;
        return;
    }
    SymbolPoint* end = chain_->endPoint();
    px = end ? end->x() : 0.0;
    py = end ? end->y() : 0.0;
}

SymbolPoint* SimpleShape::headEndPoint() const { return chain_ ? chain_->endPoint() : nullptr; }

void SimpleShape::referencePosition(double& px, double& py) const {
    px = x_;
    py = y_;
}

SymbolPoint* SimpleShape::headStartPoint() const {
    return chain_ ? chain_->startPoint() : nullptr;
}

// The new link starts where the previous one ends; a point tied at that end, or at the start of
// a contour without links yet, becomes the new link's tie.
SimpleShapeData* SimpleShape::addLink(PrincipleElement* element) {
    auto* link = new SimpleShapeData(element, chain_);
    dependOn(element);
    if (SimpleShapeData* previous = link->next) {
        SymbolPoint* end = previous->endPoint();
        SymbolPoint* start = link->startPoint();
        if (end && start)
            if (cs_virtInterface2d* s = solverOf(end, start)) link->joint = s->veqv(end, start);
    }
    if (pendingTie_) {
        link->tiePoint = pendingTie_;
        link->tie = pendingTieCns_;
        SymbolPoint* start = link->startPoint();
        if (!link->tie && start)
            if (cs_virtInterface2d* s = solverOf(pendingTie_, start))
                link->tie = s->veqv(pendingTie_, start);
        pendingTie_ = nullptr;
        pendingTieCns_ = nullptr;
    }
    chain_ = link;
    ++linkCount_;
    return link;
}

// A smooth corner keeps the angle the two bars make now: a fixed parameter, owned by the new
// bar, holds the previous bar's angle minus the new one's.
void SimpleShape::addBar(SimpleBar* bar, bool smooth) {
    if (!bar) return;
    hide(bar->secondPoint(), 1);
    hide(bar->axis(), 1);
    SimpleShapeData* link = addLink(bar);
    SimpleShapeData* previous = link->next;
    if (!smooth || !previous) return;
    SymbolLine* axis = bar->axis();
    if (!axis) return;
    if (SimpleBar* pb = previous->bar()) {
        SymbolLine* previousAxis = pb->axis();
        if (!previousAxis) return;
        const std::string name = axis->ownName() + "_aglTo_" + previousAxis->ownName();
        auto* param = new SymbolParam(axis->angleToLine(previousAxis), name.c_str(),
                                      axis->owner(), axis->parent());
        param->setFixed(1);
        link->angleParam = param;
        dependOn(param);
        if (cs_virtInterface2d* s = solverOf(axis, previousAxis))
            link->angle = s->lagl(axis, previousAxis, param);
    } else if (SymbolCircle* circle = previous->circle()) {
        const int side = axis->isLeftOf(circle->x(), circle->y()) ? 1 : 0;
        if (cs_virtInterface2d* s = solverOf(axis, circle))
            link->lineTangent = s->ltgc(axis, circle, side);
    }
}

// A smooth arc touches the previous piece: the previous bar's line, or the previous arc's
// circle from outside when the circles lie apart and from inside otherwise.
void SimpleShape::addArc(SymbolArc* arc, bool smooth) {
    if (!arc) return;
    hide(arc->endPoint(), 1);
    hide(arc->startLine(), 1);
    hide(arc->endLine(), 1);
    hide(arc->circle(), 1);
    SimpleShapeData* link = addLink(arc);
    SimpleShapeData* previous = link->next;
    SymbolCircle* circle = arc->circle();
    if (!smooth || !previous || !circle) return;
    if (SimpleBar* pb = previous->bar()) {
        SymbolLine* previousAxis = pb->axis();
        if (!previousAxis) return;
        const int side = previousAxis->isLeftOf(circle->x(), circle->y()) ? 1 : 0;
        if (cs_virtInterface2d* s = solverOf(previousAxis, circle))
            link->lineTangent = s->ltgc(previousAxis, circle, side);
    } else if (SymbolCircle* previousCircle = previous->circle()) {
        const int apart = previousCircle->isApartFrom(circle) ? 1 : 0;
        if (cs_virtInterface2d* s = solverOf(previousCircle, circle))
            link->circleTangent = s->ctgc(previousCircle, circle, apart);
    }
}

// A point tied at the newest end now lies at the oldest start as well.
void SimpleShape::close() {
    SimpleShapeData* oldest = oldestLink();
    if (!oldest || oldest->joint) return;
    closed_ = 1;
    SymbolPoint* end = chain_->endPoint();
    SymbolPoint* start = oldest->startPoint();
    if (end && start)
        if (cs_virtInterface2d* s = solverOf(end, start)) oldest->joint = s->veqv(end, start);
    if (pendingTie_ && !oldest->tiePoint) {
        oldest->tiePoint = pendingTie_;
        oldest->tie = pendingTieCns_;
        pendingTie_ = nullptr;
        pendingTieCns_ = nullptr;
    }
}

bool SimpleShape::isHit(double px, double py) const {
    return std::hypot(px - x_, py - y_) <= pickTolerance();
}

int SimpleShape::contourPolygon(std::vector<double>& xy) const {
    xy.clear();
    for (SimpleShapeData* link = chain_; link; link = link->next) {
        if (!link->bar() && !link->arc()) continue;
        SymbolPoint* start = link->startPoint();
        xy.push_back(start ? start->x() : 0.0);
        xy.push_back(start ? start->y() : 0.0);
    }
    return static_cast<int>(xy.size() / 2);
}

void SimpleShape::joinPoint(SymbolPoint* point) {
    if (!point || pendingTie_) return;
    pendingTie_ = point;
    dependOn(point);
    SymbolPoint* end = headEndPoint();
    if (end)
        if (cs_virtInterface2d* s = solverOf(point, end)) pendingTieCns_ = s->veqv(point, end);
}
