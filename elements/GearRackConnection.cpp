// elements/GearRackConnection.cpp
//
// The coupling, with r the wheel's radius and phi its turn angle against the rack's axis:
//   angle(rack axis -> wheel reference line) = normal angle = accumulated angle (phi)
//   contact point on the rack's axis and on the line through the centre across the axis (the
//   centre's foot), the axis tangent to the rim on the side the wheel lies on at creation
//   d1 = |first end - contact|, d2 = |second end - contact|
//   d1 = k * phi + d0,   0 <= d1, d2 <= rack length
// with k = -r when the wheel lies left of the axis (seen from the first end), +r when right, and
// d0 fixed so that the drawing as it is satisfies it. So the rim rolls on the rack without
// slipping, and the rack stops where the contact reaches an end.
#include "elements/GearRackConnection.h"

#include "elements/ElementOwner.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "planar/cs_virtInterface2d.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace {

// Indexes of the owner's standard constants.
constexpr int kConst0 = 0;
constexpr int kConst1 = 1;
constexpr int kConstHalfPi = 6;

// Index of the tangency of the rack's axis to the rim among the connection's constraints.
constexpr std::size_t kTangency = 4;

// The name given, else the next counter name; a model file keeps its connections' names.
std::string connectionName(const char* name) {
    if (name != nullptr && *name != '\0') return name;
    return "GearRackConnection" + std::to_string(GearRackConnection::nextNumber++);
}

}  // namespace

int GearRackConnection::nextNumber = 1;

GearRackConnection::GearRackConnection(SymbolLineSeg* rack, Wheel* gear, ElementOwner* owner,
                                       PrincipleElement* parent, const char* name)
    : PrincipleElement(connectionName(name).c_str(), owner, parent) {
    rack_ = rack;
    gear_ = gear;
    if (rack_) dependOn(rack_);
    if (gear_) dependOn(gear_);
    if (solver() && rack_ && gear_ && rack_->axis() && rack_->lengthParam() &&
        rack_->firstPoint() && rack_->secondPoint() && gear_->referenceLine() && gear_->rim())
        build();
}

void GearRackConnection::build() {
    cs_virtInterface2d* s = solver();
    SymbolParam* zero = owner_->standardConstant(kConst0);
    SymbolParam* one = owner_->standardConstant(kConst1);
    SymbolParam* rightAngle = owner_->standardConstant(kConstHalfPi);
    const std::string base = ownName();
    SymbolLine* axis = rack_->axis();
    SymbolCircle* rim = gear_->rim();
    const SymbolPoint* end1 = rack_->firstPoint();
    const SymbolPoint* end2 = rack_->secondPoint();

    // The start values are those of the drawing as it is, so that connecting moves nothing:
    // the contact point is the centre's foot on the axis, the turn is counted from there.
    const double turn = gear_->angle() - axis->angle();
    double cx = gear_->x();
    double cy = gear_->y();
    axis->projectPoint(cx, cy);
    // The tangency keeps the wheel on the side of the axis where it is now (1: on the left);
    // a fixed side would hold only racks that run one way past the wheel.
    const int side = axis->signedDistance(gear_->x(), gear_->y()) > 0.0 ? 1 : 0;
    // A counter-clockwise turn carries the contact towards the second end when the wheel lies
    // on the axis' left, towards the first end when it lies on the right.
    const double perRadian = side == 1 ? -gear_->radius() : gear_->radius();
    const double dist1 = std::hypot(end1->x() - cx, end1->y() - cy);
    const double dist2 = std::hypot(end2->x() - cx, end2->y() - cy);

    normalAngle_ = new SymbolParam(turn, (base + ".agl.norm").c_str(), owner_, this);
    accumulatedAngle_ = new SymbolParam(turn, (base + ".agl.accu").c_str(), owner_, this);
    contactPoint_ = new SymbolPoint(cx, cy, (base + ".RefPt").c_str(), nullptr, owner_, this);
    firstEndDistance_ = new SymbolParam(dist1, (base + ".DistRefPtToBarPt1").c_str(), owner_,
                                        this);
    secondEndDistance_ = new SymbolParam(dist2, (base + ".DistRefPtToBarPt2").c_str(), owner_,
                                         this);
    ratio_ = new SymbolParam(perRadian, (base + ".RatioAglToTrans").c_str(), owner_, this);
    ratio_->setFixed(1);
    startDistance_ = new SymbolParam(dist1 - perRadian * turn, (base + ".DistAtTurn0").c_str(),
                                     owner_, this);
    startDistance_->setFixed(1);
    const double across = axis->angle() + rightAngle->getValue();
    normalLine_ = new SymbolLine(gear_->x() * std::sin(across) - gear_->y() * std::cos(across),
                                 across, (base + ".Normal").c_str(), owner_, this);
    for (PrincipleElement* part : subElements()) dependOn(part);

    SymbolParam* d1 = firstEndDistance_;
    SymbolParam* d2 = secondEndDistance_;
    constraints_ = {
        {s->lagl(axis, gear_->referenceLine(), normalAngle_), {rack_, gear_, normalAngle_}},
        {s->lnEq(normalAngle_, one, accumulatedAngle_, zero, nullptr, false),
         {normalAngle_, accumulatedAngle_}},
        {s->vinl(contactPoint_, axis), {contactPoint_, rack_}},
        // The contact is the centre's foot on the axis: two lines crossing at right angles,
        // which the solver places exactly, where a point on the rim and on a tangent of it is a
        // double root that it finds only to the square root of its tolerance.
        {s->vinl(contactPoint_, normalLine_), {contactPoint_, normalLine_}},
        {s->ltgc(axis, rim, side), {rack_, gear_}},
        {s->vtov(rack_->firstPoint(), contactPoint_, d1, nullptr), {rack_, contactPoint_, d1}},
        {s->vtov(rack_->secondPoint(), contactPoint_, d2, nullptr), {rack_, contactPoint_, d2}},
        {s->lnEq(d1, ratio_, accumulatedAngle_, startDistance_, "=", true),
         {d1, ratio_, accumulatedAngle_, startDistance_}},
        {s->lagl(axis, normalLine_, rightAngle), {rack_, normalLine_}},
        {s->vinl(gear_->rim()->center(), normalLine_), {gear_, normalLine_}},
    };
    for (SymbolParam* d : {d1, d2}) {
        constraints_.push_back({s->lnEq(d, one, rack_->lengthParam(), zero, "<=", true), {d, rack_}});
        constraints_.push_back({s->lnEq(d, zero, zero, zero, ">=", true), {d}});
    }
    // A rack on a guide, or a wheel whose centre is guided along the rack, is already tangent:
    // the tangency then repeats a constraint and takes the wheel's turn as its degree of
    // freedom, so nothing could move. The solver keeps it off while the turn can be driven only
    // without it, deciding again whenever guides or fixings change.
    s->dropWhenRepeated(constraints_[kTangency].handle, gear_->referenceDirection());

    showHide(2);
}

// A constraint that named a deleted element went with it and was forgotten in detachElement.
// The tangency of the rack's axis to the rim names no sub-element of this connection, so the
// sub-elements' removal alone would leave it behind: every remaining handle is removed here.
GearRackConnection::~GearRackConnection() {
    removeConstraints();
    removeSubElement(normalAngle_);
    removeSubElement(accumulatedAngle_);
    removeSubElement(contactPoint_);
    removeSubElement(firstEndDistance_);
    removeSubElement(secondEndDistance_);
    removeSubElement(ratio_);
    removeSubElement(startDistance_);
    removeSubElement(normalLine_);
    rack_ = nullptr;
    gear_ = nullptr;
}

void GearRackConnection::removeConstraints() {
    if (cs_virtInterface2d* s = solver())
        for (const NamedConstraint& c : constraints_)
            if (c.handle) s->removeCns(c.handle);
    constraints_.clear();
}

bool GearRackConnection::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!rack_ || !gear_) return true;
    if (!rack_->isWritten() || !gear_->isWritten()) return false;
    std::fprintf(file, "Connect %s %s\n", gear_->name(), rack_->name());
    return true;
}

// The solver dropped every description naming the deleted element (or a part of it); those
// handles are forgotten so that the destructor does not remove them a second time.
void GearRackConnection::detachElement(PrincipleElement* e) {
    if (!e) return;
    bool mine = false;
    if (e == rack_) {
        rack_ = nullptr;
        mine = true;
    }
    if (e == gear_) {
        gear_ = nullptr;
        mine = true;
    }
    for (SymbolParam** ref : {&normalAngle_, &accumulatedAngle_, &firstEndDistance_,
                              &secondEndDistance_, &ratio_, &startDistance_})
        if (*ref == e) {
            *ref = nullptr;
            mine = true;
        }
    if (contactPoint_ == e) {
        contactPoint_ = nullptr;
        mine = true;
    }
    if (normalLine_ == e) {
        normalLine_ = nullptr;
        mine = true;
    }
    if (!mine) return;
    for (NamedConstraint& c : constraints_)
        if (std::find(c.names.begin(), c.names.end(), e) != c.names.end()) c.handle = nullptr;
    valid_ = 0;
}

void GearRackConnection::showHide(int mode) {
    if (!contactPoint_) return;
    int hide = 0;
    if (mode == 0)
        hide = contactPoint_->isHidden() ? 0 : 1;
    else if (mode == 2)
        hide = 1;
    for (PrincipleElement* part : subElements())
        if (part) part->setVisibility(hide, false);
}

std::array<PrincipleElement*, 8> GearRackConnection::subElements() const {
    return {normalAngle_,       accumulatedAngle_, contactPoint_,  firstEndDistance_,
            secondEndDistance_, ratio_,            startDistance_, normalLine_};
}
