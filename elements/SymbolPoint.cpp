// elements/SymbolPoint.cpp
//
// SymbolPoint: construction, drawing, text lines, fixed direction, connection records and the
// point's answers to the solver and to its motion recorder.
#include "elements/SymbolPoint.h"

#include "drawing/DATextLabel.h"
#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/ElementOwner.h"
#include "elements/PropertyDescriptors.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleSpring.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "network/transfer/CSTO2_line.h"
#include "network/cnContext.h"
#include "planar/CSConfigInfo.h"
#include "planar/cs_virtInterface2d.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Gives a point its position, its optional fixed direction and its joints to other points, and
// passes these on to the solver as constraints. Each joint is one record in a linked list held by
// one of the two points; the record keeps the constraint handles and the angle parameter until
// releaseConnection takes them back. A text save runs in order: beginSave clears the written
// flags, markConnectionWritten may set some of them, and writeConnections prints the rest. The
// motion recorder is created only when a path is switched or a sample is stored; the queries read
// a shared default until then.
constexpr double kPi = 3.14159265358979323846;
// Two points closer than this (world units) give no direction to project on; fixed, not a
// tuning knob: it only keeps the projections from dividing by zero.
constexpr double kCoincidentPoints = 1e-20;
// Half the length of the fixed-direction stroke, in point radii.
constexpr double kDirectionStrokeRadii = 5.0;
// The ring of a marked point, in point radii.
constexpr double kMarkRingRadii = 1.3;
// The point's property step in world units.
constexpr double kPositionStep = 0.1;

// A switch of the solver's context; off without a solver.
int contextSwitch(cs_virtInterface2d* solver, int cnContext::*field) {
    if (solver == nullptr) return 0;
    cnContext* context = solver->getContext();
    // A solver that has no context yet also reads as off.
    return context != nullptr ? context->*field : 0;
}

// Into (-pi, pi].
double wrapAngle(double a) {
    while (a > kPi) a -= 2.0 * kPi;
    while (a <= -kPi) a += 2.0 * kPi;
    // For example 1.5 pi becomes -0.5 pi. Exactly -pi becomes pi, because the second loop also
    // takes the lower bound.
    return a;
}

}  // namespace

// In this file only the constructor without a name or prefix takes a number from this counter, so
// sub-points such as a segment's ".pt1" and ".pt2" leave it unchanged.
int SymbolPoint::nextNumber = 1;

SymbolPoint::SymbolPoint(double x, double y, CSTO2_line* line, ElementOwner* owner,
                         PrincipleElement* parent)
    : PrincipleElement("pt", nextNumber++, owner, parent), path_(true) {
    init(x, y, line);
}

SymbolPoint::SymbolPoint(double x, double y, const char* name, CSTO2_line* line,
                         ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent), path_(true) {
    init(x, y, line);
}

SymbolPoint::SymbolPoint(double x, double y, const char* prefix, int number, CSTO2_line* line,
                         ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement(prefix, number, owner, parent), path_(true) {
    init(x, y, line);
}

// Shared by all three constructors. The line may be null; addAngleRelation then refuses the point
// until setLine gives it one.
void SymbolPoint::init(double x, double y, CSTO2_line* line) {
    pointKind_ = PointKind::point;
    path_.setResolution(3);
    x_ = x;
    y_ = y;
    setLine(line);
    connectionCount_ = 0;
    fixedDirection_ = nullptr;
    connections_ = nullptr;
    descriptors().append(
        new PropertyDescriptorCSTO_point("Position (x,y)", static_cast<CSTO2_point*>(this),
                                         kPositionStep));
}

SymbolPoint::~SymbolPoint() {
    // Every record owns constraints and an angle parameter that name this point.
    while (connections_ != nullptr) releaseConnection(connections_);
    // This has to come after the records are released: the solver drops the constraints that name
    // a removed element, and releaseConnection would then hand it handles that are gone.
    if (cs_virtInterface2d* s = solver()) s->removeElement(static_cast<CSTO2_point*>(this));
    if (fixedDirection_ != nullptr) removeSubElement(fixedDirection_);
    // The recorder goes while the point is still whole, its path among it.
    kinematics_.reset();
}

// ---- text save ----

void SymbolPoint::beginSave(FILE* file) {
    PrincipleElement::beginSave(file);
    // Without this reset a second save would print no connections, since writeConnections leaves
    // every flag set.
    for (Connection* c = connections_; c != nullptr; c = c->next) c->written = 0;
}

// A point that belongs to another element is saved through the sub-element route; only a
// free-standing one writes its own Point2 line.
bool SymbolPoint::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    return writePositionLines(file, "Point2");
}

bool SymbolPoint::writePositionLines(FILE* file, const char* word) {
    std::fprintf(file, "%s %s %s %s\n", word, name(), lf(x_).c_str(), lf(y_).c_str());
    double direction = 0.0;
    // The direction is held in radians and saved in degrees, so pi/2 is written as 90. The line
    // names the point and therefore follows the one that introduces it.
    if (fixedDirection(direction))
        std::fprintf(file, "Fix1D %s %s\n", name(), lf(direction * kDegPerRad).c_str());
    return true;
}

void SymbolPoint::writeConnections(FILE* file) {
    // Records are added at the head of the list, so the newest connection is written first.
    for (Connection* c = connections_; c != nullptr; c = c->next)
        if (c->written == 0) std::fprintf(file, "Connect %s %s\n", name(), c->point->name());
    // Marking all records makes a repeated call within the same save write nothing.
    for (Connection* c = connections_; c != nullptr; c = c->next) c->written = 1;
}

// ---- drawing ----

void SymbolPoint::draw() {
    const int border = drawColor(DA_black);
    // A red inside shows that the point's path is switched on; otherwise the inside takes the
    // border's colour.
    const int inner = isPathShown() ? int(DA_red) : border;
    drawPointSymbol(inner, border);
}

void SymbolPoint::drawPointSymbolWithBorder(int border) {
    const int inner = isPathShown() ? int(DA_red) : drawColor(DA_black);
    drawPointSymbol(inner, border);
}

// The order sets what lies on top: path and recorded motion first, then the direction stroke, then
// the symbol over them, with the mark ring and the name last.
void SymbolPoint::drawPointSymbol(int inner, int border) {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr) return;
    if (path_.count() > 0) path_.draw(da);   // most points have no recorded path
    drawKinematics(3);
    da->setLineWidthInPixel(1.0);
    const double r = da->getVisRadius();
    // The stroke shows the one direction in which the point may still move, so a fully fixed point
    // does not get it.
    if (isFixed() == 0 && fixedDirection_ != nullptr) {
        da->setFGColor(DA_color(drawColor(border)));
        // The turned frame has its origin at the point, so the stroke is a plain horizontal line
        // in it: with r = 0.2 it runs from -1 to 1.
        da->pushTransform(x_, y_, fixedDirection_->angle() * kDegPerRad);
        da->drawLineStyledT(-kDirectionStrokeRadii * r, 0.0, kDirectionStrokeRadii * r, 0.0, 0);
        da->popTransform();
    }
    da->drawCircle(x_, y_, r, DA_color(border), DA_color(inner));
    if (isMarked(true)) da->drawCircle(x_, y_, kMarkRingRadii * r, DA_green, DA_anyColor);
    if (isNameShown() && textLabel_ != nullptr)
        textLabel_->print(name(), x_, y_, colorOr(0), 0, nullptr, nullptr);
}

void SymbolPoint::drawKinematics(int mode) {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr) return;
    DrawAssistant* back = da->getSourceCanvas();
    // With a source canvas and the switch on, the point leaves only a ring there, with mode as its
    // colour, and the recorder's own drawing is skipped.
    if (back != nullptr && contextSwitch(solver(), &cnContext::DBG_B_2D_DRAW_IN_BACK) != 0) {
        back->drawCircle(x_, y_, da->getVisRadius(), DA_color(mode), DA_anyColor);
        return;
    }
    // Tests the pointer instead of calling kinematics(), so that a redraw does not create a
    // recorder for every point.
    if (kinematics_) kinematics_->draw(contextSwitch(solver(), &cnContext::DBG_B_2D_CALC_3_FOR_1));
}

bool SymbolPoint::hitTest(double x, double y) {
    return std::hypot(x - x_, y - y_) <= pickTolerance();
}

void SymbolPoint::showHide(int mode) {
    PrincipleElement* target = fixedDirection_ != nullptr
                                   ? static_cast<PrincipleElement*>(fixedDirection_)
                                   : static_cast<PrincipleElement*>(this);
    // Mode 0 toggles, 2 hides and any other value shows. The target is the direction line when
    // there is one, so the point itself then stays as it is.
    if (mode == 0)
        target->setVisibility(target->isHidden() ? 0 : 1, false);
    else if (mode == 2)
        target->setVisibility(1, false);
    else
        target->setVisibility(0, false);
}

// ---- fixed direction ----

int SymbolPoint::setFixedDirection(double angle) {
    // The line through the point at that angle: d = x sin(a) - y cos(a).
    const double distance = x_ * std::sin(angle) - y_ * std::cos(angle);
    // An existing line is turned in place and the result is 2; a first call creates the line and
    // returns 1.
    if (fixedDirection_ != nullptr) {
        // Turned about the point, with its direction parameter; the solver reads the new line
        // afresh, or it would keep (or restore) the old one.
        fixedDirection_->setDistance(distance, 0);
        fixedDirection_->setAngle(angle, 0);
        // Mode 0 stores the value directly. The interactive mode would start a solver change from
        // here.
        if (SymbolParam* direction = fixedDirection_->directionParam())
            direction->setValue(angle, 0);
        if (cs_virtInterface2d* s = solver())
            s->notifyFixed(static_cast<CSTO2_line*>(fixedDirection_));
        return 2;
    }
    const std::string lineName = ownName() + ".fixDir";
    // For a point at (2, 1) and an angle of pi/2 the distance is 2 * 1 - 1 * 0 = 2, which is the
    // vertical line x = 2.
    fixedDirection_ = new SymbolLine(distance, angle, lineName.c_str(), owner(), this);
    dependOn(fixedDirection_);
    fixedDirection_->setFixed(1);
    // The description goes with the line, so its handle is not kept.
    if (cs_virtInterface2d* s = solver())
        s->vinl(static_cast<CSTO2_point*>(this), static_cast<CSTO2_line*>(fixedDirection_));
    // Hides the new line, not the point: fixedDirection_ is already set, so showHide picks the
    // line as its target.
    showHide(2);
    return 1;
}

bool SymbolPoint::fixedDirection(double& angle) const {
    // On false the caller's angle is left untouched.
    if (fixedDirection_ == nullptr) return false;
    angle = fixedDirection_->angle();
    return true;
}

// ---- connections ----

void SymbolPoint::setLine(CSTO2_line* line) {
    // The line is not owned. The dependency on an earlier line is not withdrawn here, but
    // detachElement compares with the current line_, so the end of the earlier one does not clear
    // the new one.
    line_ = line;
    // A line of the drawing (a segment's axis) tells the point when it goes.
    if (const PrincipleElement* element = dynamic_cast<const PrincipleElement*>(line))
        dependOn(element);
}

int SymbolPoint::connectionCount() const { return connectionCount_; }

SymbolPoint* SymbolPoint::connectionAt(int index) const {
    // Index 0 is the newest connection: after connecting to A and then B, 0 gives B, 1 gives A and
    // 2 gives null.
    if (index < 0) return nullptr;
    Connection* c = connections_;
    for (; c != nullptr && index > 0; c = c->next) --index;
    return c != nullptr ? c->point : nullptr;
}

SymbolPoint::Connection* SymbolPoint::findConnection(const SymbolPoint* q) const {
    // Looks only at this point's own list. A joint made from the other side is recorded there,
    // which is why addAngleRelation asks both points.
    for (Connection* c = connections_; c != nullptr; c = c->next)
        if (c->point == q) return c;
    return nullptr;
}

// Joins this point to q and holds the present angle between their two lines. The result is 1 when
// the joint was made and 0 when it was refused: for null or the point itself, for a pair already
// joined from either side, or when one of them has no line.
int SymbolPoint::addAngleRelation(SymbolPoint* q) {
    if (q == nullptr || q == this) return 0;
    if (findConnection(q) != nullptr || q->findConnection(this) != nullptr) return 0;
    if (line_ == nullptr || q->line() == nullptr) return 0;

    Connection* record = new Connection;
    record->point = q;
    dependOn(q);
    record->next = connections_;
    connections_ = record;

    cs_virtInterface2d* s = solver();
    if (s == nullptr) return 0;

    CSTO2_line* other = q->line();
    // Point "pt3" on line "a.axis" joined to a point on "b.axis" gives "pt3.a.axis_aglTo_b.axis".
    const std::string paramName = ownName() + "." + line_->getName() + "_aglTo_" +
                                  other->getName();
    // The difference of two angles can leave the range: from 3.0 to -3.0 it is -6.0, which wraps
    // to about 0.283.
    const double angle = wrapAngle(other->getAngle() - line_->getAngle());
    record->angleParam = new SymbolParam(angle, paramName.c_str(), owner(), this);
    dependOn(record->angleParam);
    // Status 1 makes the angle a given value for the solver, so the two lines keep the angle they
    // had when joined.
    record->angleParam->setFixed(1);
    record->coincidence = s->veqv(static_cast<CSTO2_point*>(this), static_cast<CSTO2_point*>(q));
    record->angleConstraint = s->lagl(line_, other, record->angleParam);

    // The hint needs a bar that slides through the joint. If both points have one, that of q is
    // used, and the other point supplies the segment.
    if (q->slidingBar() != nullptr)
        addThreePointHint(record, q, this);
    else if (slidingBar() != nullptr)
        addThreePointHint(record, this, q);

    // Set together with the count, so that releaseConnection lowers the count only for records
    // that raised it.
    record->counted = true;
    ++connectionCount_;
    return 1;
}

// Tells the solver on which side of the sliding bar the joined segment lies, so that it can keep
// to that one of the two mirrored positions. Here joint carries the bar and p is an end of the
// segment; false means that no hint was set.
bool SymbolPoint::addThreePointHint(Connection* record, SymbolPoint* joint, SymbolPoint* p) {
    cs_virtInterface2d* s = solver();
    if (s == nullptr || record == nullptr || joint == nullptr || p == nullptr) return false;
    auto* segment = dynamic_cast<SymbolLineSeg*>(p->parent());
    SymbolLineSeg* bar = joint->slidingBar();
    if (segment == nullptr || bar == nullptr) return false;

    SymbolPoint* a = bar->firstPoint();
    SymbolPoint* b = bar->secondPoint();
    // The far end of the segment is the end that is not p.
    SymbolPoint* c = segment->firstPoint() == p ? segment->secondPoint() : segment->firstPoint();
    if (a == nullptr || b == nullptr || c == nullptr) return false;
    std::printf("PPP-Hint detected (%s, %s, %s)\n", a->name(), b->name(), c->name());
    // Two bar ends in one place give no direction, and so no side to choose.
    if (a->x() == b->x() && a->y() == b->y()) {
        std::printf("PPP-Hint problem: dst=0 (%s, %s, %s)\n", a->name(), b->name(), c->name());
        return false;
    }

    // Which side of a->b the segment's far end lies on: the sign of the cross product.
    const double side = (c->y() - a->y()) * (b->x() - a->x()) - (c->x() - a->x()) * (b->y() - a->y());
    // The old constraint goes before its tag, because the solver refers to the tag for as long as
    // the hint stands.
    if (record->hint != nullptr) s->removeCns(record->hint);
    delete record->hintConfig;
    // With a = (0, 0), b = (4, 0) and c = (1, 2) the product is 2 * 4 - 1 * 0 = 8, so c lies on
    // the left and the tag is True. A point exactly on the line counts as left.
    record->hintConfig = side >= 0.0 ? static_cast<CSConfigInfo2*>(new CSConfigInfo2_True)
                                     : static_cast<CSConfigInfo2*>(new CSConfigInfo2_False);
    const std::vector<CSTO2_point*> points = {static_cast<CSTO2_point*>(a),
                                              static_cast<CSTO2_point*>(b),
                                              static_cast<CSTO2_point*>(c)};
    record->hint = s->hintXHSpts2(record->hintConfig, points);
    return true;
}

// Adds a counted record without any constraints. It does not look for an existing record of q;
// that check is left to the caller.
SymbolPoint::Connection* SymbolPoint::pushConnection(SymbolPoint* q) {
    Connection* record = new Connection;
    record->point = q;
    dependOn(q);
    record->next = connections_;
    connections_ = record;
    record->counted = true;
    ++connectionCount_;
    return record;
}

// Like addAngleRelation, but the angle is measured from the given axis instead of this point's own
// line, and no conditions are checked first. q must not be null. If q has no line or axis is null,
// the points are only made coincident.
SymbolPoint::Connection* SymbolPoint::connectAtAxisAngle(SymbolPoint* q, SymbolLine* axis) {
    CSTO2_line* other = q->line();
    SymbolParam* angleParam = nullptr;
    if (other != nullptr && axis != nullptr) {
        const std::string paramName = ownName() + ".aglTo_" + other->getName();
        angleParam = new SymbolParam(axis->angleToLine(other), paramName.c_str(), owner(), this);
        dependOn(angleParam);
        angleParam->setFixed(1);
    }
    // The record is made and counted even without a solver; its constraint handles are then not
    // set here.
    Connection* record = pushConnection(q);
    record->angleParam = angleParam;
    if (cs_virtInterface2d* s = solver()) {
        record->coincidence = s->veqv(static_cast<CSTO2_point*>(this), static_cast<CSTO2_point*>(q));
        if (angleParam != nullptr)
            record->angleConstraint = s->lagl(static_cast<CSTO2_line*>(axis), other, angleParam);
    }
    return record;
}

int SymbolPoint::releaseConnectionTo(const SymbolPoint* q) {
    Connection* record = findConnection(q);
    if (record == nullptr) return 0;
    releaseConnection(record);
    return 1;
}

int SymbolPoint::connect(SymbolPoint*) { return 0; }

int SymbolPoint::disconnect(SymbolPoint*) { return 0; }

bool SymbolPoint::markConnectionWritten(SymbolPoint* q, bool flag) {
    Connection* record = findConnection(q);
    if (record == nullptr) return false;
    // With flag false the call only reports whether the connection exists. A joint between two bar
    // ends is not marked, so writeConnections still prints its Connect line; the result is true in
    // that case too.
    if (flag && !(isBarEnd(this) && isBarEnd(q))) record->written = 1;
    return true;
}

bool SymbolPoint::isBarEnd(const SymbolPoint* point) {
    return point && dynamic_cast<const SimpleBar*>(point->parent()) != nullptr;
}

void SymbolPoint::releaseConnection(Connection* record) {
    if (record == nullptr) return;
    // Unlink first: removing the angle parameter re-enters detachElement on this point.
    for (Connection** link = &connections_; *link != nullptr; link = &(*link)->next) {
        // The loop walks the links themselves, so removing the first record needs no special case.
        if (*link == record) {
            *link = record->next;
            break;
        }
    }
    record->next = nullptr;
    // A record that addAngleRelation left without a solver was never counted, and lowering the
    // count for it would make it too small.
    if (record->counted) --connectionCount_;

    // The constraints are removed before the angle parameter: deleting the parameter makes the
    // solver drop whatever uses it, and the angle handle would then be stale.
    if (cs_virtInterface2d* s = solver()) {
        if (record->coincidence != nullptr) s->removeCns(record->coincidence);
        if (record->angleConstraint != nullptr) s->removeCns(record->angleConstraint);
        if (record->hint != nullptr) s->removeCns(record->hint);
    }
    // The solver keeps no pointer to the tag once the hint is removed.
    delete record->hintConfig;
    record->hintConfig = nullptr;
    if (record->angleParam != nullptr) removeSubElement(record->angleParam);
    delete record;
}

void SymbolPoint::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    if (e == fixedDirection_) {
        fixedDirection_ = nullptr;
        // A point that loses its fixed direction no longer matches its definition and is marked
        // invalid.
        valid_ = 0;
    }
    // A line element has two base classes, and their pointers can differ in value, so e is cast to
    // the line interface before the comparison.
    if (line_ != nullptr && dynamic_cast<CSTO2_line*>(e) == line_) line_ = nullptr;
    for (Connection* c = connections_; c != nullptr; c = c->next)
        if (c->angleParam == e) c->angleParam = nullptr;
    // The connected point is going: its record must not outlive it.
    Connection* c = connections_;
    while (c != nullptr) {
        // The next link is read first because releaseConnection deletes the record.
        Connection* next = c->next;
        if (c->point == e) releaseConnection(c);
        c = next;
    }
}

// ---- geometry with another point ----

double SymbolPoint::distanceTo(const SymbolPoint* o) const {
    return std::hypot(o->x() - x(), o->y() - y());
}

double SymbolPoint::angleTo(const SymbolPoint* o) const {
    // The angle lies in -pi to pi and is 0 when the two points coincide.
    return std::atan2(o->y() - y(), o->x() - x());
}

// t of the foot of (px, py) on the line this -> o: ((o - this) . (p - this)) / |o - this|².
double SymbolPoint::projectionParameter(double px, double py, const SymbolPoint* o) const {
    const double dx = o->x() - x();
    const double dy = o->y() - y();
    const double length = std::hypot(dx, dy);
    if (length < kCoincidentPoints) return 0.0;
    // The result is 0 at this point, 1 at o, and outside that range beyond the ends. From (0, 0)
    // to (4, 0), the point (1, 3) gives 4 / 16 = 0.25.
    return (dy * (py - y()) + dx * (px - x())) / (length * length);
}

// The same dot product over |o - this|: the distance of the foot from this point.
double SymbolPoint::projectedDistance(double px, double py, const SymbolPoint* o) const {
    const double dx = o->x() - x();
    const double dy = o->y() - y();
    const double length = std::hypot(dx, dy);
    if (length < kCoincidentPoints) return 0.0;
    // In world units and signed: the same example gives 4 / 4 = 1, and a foot behind this point
    // gives a negative value.
    return (dy * (py - y()) + dx * (px - x())) / length;
}

void SymbolPoint::pointAtParameter(double& px, double& py, double t, const SymbolPoint* o) const {
    // The inverse of projectionParameter: t = 0.25 between (0, 0) and (4, 0) gives (1, 0). px and
    // py are outputs only, and t is not limited to 0..1.
    px = x() + t * (o->x() - x());
    py = y() + t * (o->y() - y());
}

// ---- path, kinematics and springs ----

void SymbolPoint::showPath(int mode) {
    // Modes 0 and 1 are passed on as they are and any other value becomes 2. The call creates the
    // recorder if there is none yet.
    kinematics()->setShown(Kinematics::KL_canvas, 0, Kinematics::KI_positionTrail, mode == 0 || mode == 1 ? mode : 2);
}

bool SymbolPoint::isPathShown() const {
    return kinematicsOrFresh().isShownOnCanvas(Kinematics::KI_positionTrail);
}

// The colour is set on the Kinematics class without naming this point, so it is not a setting of
// this point alone.
void SymbolPoint::setPathColor(int colour) { Kinematics::setItemColour(Kinematics::KI_positionTrail, colour); }

void SymbolPoint::recordKinematicsSample(double time) {
    cs_virtInterface2d* s = solver();
    // Tested before kinematics() is called, so with storing switched off no recorder is created.
    if (contextSwitch(s, &cnContext::DBG_B_2D_STORE_KIN_PTS) == 0) return;
    const bool withTime = contextSwitch(s, &cnContext::DBG_B_2D_SHOW4_WHEN_DRV2) != 0;
    // Without the time switch each sample carries time 0.
    kinematics()->addSample(x_, y_, 0.0, withTime ? time : 0.0);
}

// An end point of a spring is moved by the spring's force unless it is held.
bool SymbolPoint::isFreeSpringEnd() const {
    return isFixed() == 0 && dynamic_cast<const SimpleSpring*>(parent()) != nullptr;
}

void SymbolPoint::springForce(double& fx, double& fy) const {
    fx = 0.0;
    fy = 0.0;
    addSpringForce(fx, fy);
}

void SymbolPoint::addSpringForce(double& fx, double& fy) const {
    // Adds to what fx and fy already hold, so forces can be summed over several points. A point
    // whose parent is not a spring adds nothing; springForce clears the sums first.
    if (const auto* spring = dynamic_cast<const SimpleSpring*>(parent()))
        spring->addForceOn(fx, fy, this);
}

// ---- transfer object ----

const char* SymbolPoint::getName() const { return name(); }

const char* SymbolPoint::getDescription() const { return typeIdOr("p"); }

// While the point is temporarily free the solver sees status 0, although fixed_ keeps the real
// state for afterwards.
int SymbolPoint::getStatus() const { return isTemporarilyFree() ? 0 : fixed_; }

// ---- what the motion recorder asks ----

bool SymbolPoint::isReferencePoint() const { return kinematicsOrFresh().isTimeBase(); }

double SymbolPoint::kinematicsSetting() const { return kinematicsOrFresh().speedValue(); }

Kinematics* SymbolPoint::kinematics() {
    if (!kinematics_) {
        // Created on first use; the recorder is told its point at once because it asks the point
        // for its data.
        kinematics_ = std::make_unique<Kinematics>();
        kinematics_->setPoint(this);
    }
    return kinematics_.get();
}

const Kinematics& SymbolPoint::kinematicsOrFresh() const {
    if (kinematics_) return *kinematics_;
    // One unchanging default stands in for every point without a recorder, so queries on a const
    // point neither allocate nor need a null check.
    static const Kinematics fresh;
    return fresh;
}

KinematicsObserver* SymbolPoint::kinematicsObserver() const {
    // A point without an owner has no observer, and the result is then null.
    return owner() != nullptr ? owner()->kinematicsObserver() : nullptr;
}

bool SymbolPoint::showPathCircles() const {
    return contextSwitch(solver(), &cnContext::DBG_B_2D_SHOW_PATH_CRCLS) != 0;
}
