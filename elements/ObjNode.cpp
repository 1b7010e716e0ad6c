// elements/ObjNode.cpp
//
// ObjNode and ObjLink: node drawing and link lists, the "ObjNode" / "CnsNode" lines, and the
// link geometry the layout uses (side tests, crossing, uncrossing).
#include "elements/ObjNode.h"

#include "drawing/DATextLabel.h"
#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/PlaneHelpers.h"
#include "planar/cs_virtInterface2d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Pixels added around the name: to the half size for the circle's radius, to the whole size
// for the box.
constexpr int kCircleMarginPixels = 5;
constexpr int kBoxMarginPixels = 6;
// Fill codes of a node: green when marked, else black.
constexpr int kMarkedFill = DA_green;
constexpr int kPlainFill = DA_black;
// Two nodes closer than this (world units) give the link no direction; fixed, not a tuning
// knob: it only keeps the side test from dividing by zero.
constexpr double kCoincidentNodes = 1e-20;

bool isConstraintNode(const SymbolPoint* point) {
    const auto* node = dynamic_cast<const ObjNode*>(point);
    return node != nullptr && node->nodeKind() == 1;
}

}  // namespace

// ======================================================================== ObjNode

int ObjNode::nextNumber = 1;

ObjNode::ObjNode(double x, double y, ElementOwner* owner, PrincipleElement* parent)
    : SymbolPoint(x, y, "objNode", nextNumber++, nullptr, owner, parent) {
    init();
}

ObjNode::ObjNode(double x, double y, const char* name, ElementOwner* owner,
                 PrincipleElement* parent)
    : SymbolPoint(x, y, name, nullptr, owner, parent) {
    init();
}

void ObjNode::init() {
    size_ = 0.0;
    nodeKind_ = 0;
    nameShown_ = 1;
}

ObjNode::~ObjNode() {
    while (Connection* record = firstConnection()) releaseConnection(record);
    // With an owner every link of this node is dying with it already (it depends on the node);
    // without one, the links must not keep a pointer to a node that is gone.
    for (const LinkEntry& entry : links_) entry.link->forgetNode(this);
    links_.clear();
}

// ---- links ----

int ObjNode::addLink(ObjLink* link) {
    if (link == nullptr) return 0;
    for (const LinkEntry& entry : links_)
        if (entry.link == link) return 0;
    links_.insert(links_.begin(), LinkEntry{link, -1});
    dependOn(link);
    return 1;
}

int ObjNode::removeLink(ObjLink* link) {
    for (auto it = links_.begin(); it != links_.end(); ++it) {
        if (it->link == link) {
            links_.erase(it);
            return 1;
        }
    }
    return 0;
}

ObjLink* ObjNode::linkAt(int index) const {
    if (index < 0 || index >= linkCount()) return nullptr;
    return links_[index].link;
}

int ObjNode::linkMark(int index) const {
    if (index < 0 || index >= linkCount()) return -1;
    return links_[index].mark;
}

void ObjNode::setLinkMark(int index, int mark) {
    if (index >= 0 && index < linkCount()) links_[index].mark = mark;
}

// ---- connections: as a swivel joint, by coincidence ----

int ObjNode::connect(SymbolPoint* p) {
    if (p == nullptr || p == this || findConnection(p) != nullptr) return 0;
    Connection* record = pushConnection(p);
    if (cs_virtInterface2d* s = solver())
        record->coincidence = s->veqv(static_cast<CSTO2_point*>(this), static_cast<CSTO2_point*>(p));
    return 1;
}

int ObjNode::disconnect(SymbolPoint* p) { return releaseConnectionTo(p); }

void ObjNode::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    SymbolPoint::detachElement(e);
    if (auto* link = dynamic_cast<ObjLink*>(e)) removeLink(link);
}

// ---- text save ----

bool ObjNode::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (nodeKind_ != 1) {
        std::fprintf(file, "ObjNode %s %s %s\n", name(), lf(x()).c_str(), lf(y()).c_str());
        return true;
    }
    // A link between two constraint nodes is written by the later of them, so neither waits for
    // the other; any other linked point waits for nothing and is awaited, or its link is lost.
    for (const LinkEntry& entry : links_) {
        SymbolPoint* other = entry.link->otherNode(this);
        if (other != nullptr && !isConstraintNode(other) && !other->isWritten()) return false;
    }
    std::fprintf(file, "CnsNode %s %s %s", name(), lf(x()).c_str(), lf(y()).c_str());
    // Oldest link first: the reader links in word order and each new link goes to the front,
    // so the reloaded node lists its links as this one does.
    for (auto it = links_.rbegin(); it != links_.rend(); ++it) {
        const LinkEntry& entry = *it;
        SymbolPoint* other = entry.link->otherNode(this);
        if (other != nullptr && other != this && other->isWritten())
            std::fprintf(file, " %s", other->name());
    }
    std::fputc('\n', file);
    return true;
}

// ---- drawing ----

void ObjNode::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr) return;
    const int c = drawColor(DA_black);
    da->setFGColor(DA_color(c));
    const int fill = isMarked(true) ? kMarkedFill : kPlainFill;

    int w = 0;
    int h = 0;
    if (textLabel_ != nullptr) textLabel_->getSizeWith(name(), w, h);
    const double s = da->getScaleX() > 0.0 ? da->getScaleX() : 1.0;
    // The circle holds the name's larger side; the box the name with a margin.
    const double r = (std::max(w, h) / 2 + kCircleMarginPixels) / s;
    const double hw = (w + kBoxMarginPixels) / s / 2.0;
    const double hh = (h + kBoxMarginPixels) / s / 2.0;
    const double px = x();
    const double py = y();
    if (nodeKind_ == 1) {
        const double box[] = {px - hw, py - hh, px + hw, py - hh, px + hw, py + hh, px - hw, py + hh};
        da->drawPolygon(box, 4, DA_color(fill));
    } else {
        da->drawCircle(px, py, r, DA_color(fill), DA_white);
    }
    if (isNameShown() && textLabel_ != nullptr)
        textLabel_->print(name(), px - hw, py + hh, DA_black, 0, nullptr, nullptr);
    size_ = r;
}

// ======================================================================== ObjLink

ObjLink::ObjLink(SymbolPoint* node1, SymbolPoint* node2, const char* name, ElementOwner* owner,
                 PrincipleElement* parent)
    : PrincipleElement(name, owner, parent), node1_(node1), node2_(node2) {
    if (node1_) dependOn(node1_);
    if (node2_) dependOn(node2_);
    if (!node1_ || !node2_) valid_ = 0;
    if (auto* n = dynamic_cast<ObjNode*>(node1_)) n->addLink(this);
    if (auto* n = dynamic_cast<ObjNode*>(node2_)) n->addLink(this);
}

ObjLink::~ObjLink() {
    if (auto* n = dynamic_cast<ObjNode*>(node1_)) n->removeLink(this);
    if (auto* n = dynamic_cast<ObjNode*>(node2_)) n->removeLink(this);
}

void ObjLink::forgetNode(const SymbolPoint* node) {
    if (node == nullptr) return;
    if (node == node1_) node1_ = nullptr;
    if (node == node2_) node2_ = nullptr;
    if (!node1_ || !node2_) valid_ = 0;
}

bool ObjLink::writeCommand(FILE*) {
    if (!node1_ || !node2_) return false;
    if (!isConstraintNode(node1_) && !isConstraintNode(node2_)) return false;
    return node1_->isWritten() && node2_->isWritten();
}

void ObjLink::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr || !node1_ || !node2_) return;
    da->setFGColor(DA_color(drawColor(DA_black)));
    da->drawLineStyled(node1_->x(), node1_->y(), node2_->x(), node2_->y(), 0);
}

void ObjLink::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    if (e == node1_ || e == node2_) forgetNode(static_cast<SymbolPoint*>(e));
}

bool ObjLink::hitTest(double px, double py) {
    if (!node1_ || !node2_) return false;
    double fx = px;
    double fy = py;
    projectOnSegment(node1_->x(), node1_->y(), node2_->x(), node2_->y(), fx, fy, true);
    return std::hypot(px - fx, py - fy) <= pickTolerance();
}

double ObjLink::x() const {
    if (!node1_ || !node2_) return node1_ ? node1_->x() : (node2_ ? node2_->x() : 0.0);
    return (node1_->x() + node2_->x()) / 2.0;
}

double ObjLink::y() const {
    if (!node1_ || !node2_) return node1_ ? node1_->y() : (node2_ ? node2_->y() : 0.0);
    return (node1_->y() + node2_->y()) / 2.0;
}

SymbolPoint* ObjLink::otherNode(const SymbolPoint* node) const {
    return node == node1_ ? node2_ : node1_;
}

// (dx·(py − y1) − dy·(px − x1)) / L with (dx, dy) = node 2 − node 1: the cross product, positive
// on the left.
double ObjLink::signedDistance(const SymbolPoint* point) const {
    if (point == nullptr || !node1_ || !node2_) return 0.0;
    const double dx = node2_->x() - node1_->x();
    const double dy = node2_->y() - node1_->y();
    const double ex = point->x() - node1_->x();
    const double ey = point->y() - node1_->y();
    const double length = std::hypot(dx, dy);
    if (length < kCoincidentNodes) return std::hypot(ex, ey);
    return (dx * ey - dy * ex) / length;
}

bool ObjLink::crosses(const ObjLink* other) const {
    if (other == nullptr || other == this) return false;
    if (!node1_ || !node2_ || !other->node1_ || !other->node2_) return false;
    auto strictlyApart = [](double a, double b) { return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0); };
    return strictlyApart(signedDistance(other->node1_), signedDistance(other->node2_)) &&
           strictlyApart(other->signedDistance(node1_), other->signedDistance(node2_));
}

bool ObjLink::uncross(ObjLink* other) {
    if (!crosses(other)) return false;
    SymbolPoint* a = (random_() % 2 == 0) ? node1_ : node2_;
    SymbolPoint* b = (random_() % 2 == 0) ? other->node1_ : other->node2_;
    const double ax = a->x(), ay = a->y();
    a->setX(b->x(), 0);
    a->setY(b->y(), 0);
    b->setX(ax, 0);
    b->setY(ay, 0);
    return true;
}
