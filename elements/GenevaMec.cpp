// elements/GenevaMec.cpp
//
// The drive is a segment (wheel centre P1, crank centre P2, fixed length L) with a slot cross
// through P1 (axis1, axis2 at a right angle), the crank line through P2 and the pin, the pin
// circle of radius R = L / sqrt 2 about P2 and a helper line through P1 and the pin. With
// R = L / sqrt 2 the pin enters and leaves a slot tangentially, when the slot stands at 45
// degrees to the centre line; there a slot line through P1 touches the pin circle, which is
// the constraint that locks the wheel between engagements.
#include "elements/GenevaMec.h"

#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/ElementOwner.h"
#include "elements/PlaneHelpers.h"
#include "elements/PrElList.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "planar/cs_virtInterface2d.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr double kPi = 3.141592653589793;
// k = 1/sqrt 2: the crank radius over the centre distance of a four-slot drive.
constexpr double kCrankShare = 0.7071067811865476;

// Indexes of the owner's standard constants.
constexpr int kConst0 = 0;
constexpr int kConst1 = 1;
constexpr int kConstPI2 = 6;
constexpr int kConstPI4 = 8;
constexpr int kConst3PI4 = 9;
constexpr int kConstMPI4 = 10;
constexpr int kConstM3PI4 = 11;

// The two tangencies of axis1 to the pin circle that lock the wheel, by the solver's side flag:
// one for a wheel turned to the positive side of the centre line, one for the other.
constexpr int kLockSidePositive = 1;
constexpr int kLockSideNegative = 0;

// The symbol in units of a tenth of the crank radius: slots 2 wide reaching from 3 to 10, the
// wheel's concave rims of radius 8 about the corners (+-10, +-10).
constexpr double kSlotHalfWidth = 1.0;
constexpr double kSlotFlange = 2.0;
constexpr double kSlotBottom = 3.0;
constexpr double kWheelReach = 10.0;
constexpr double kRimRadius = 8.0;
// The locking disc: radius 0.8 R about the crank centre, cleared by an arc of radius 1.03 R
// about the wheel centre; the pin sits at R (10 units) on the crank.
constexpr double kClearance = 1.03;
constexpr double kDiscShare = 0.8;
constexpr double kClearanceRadius = 10.3;
constexpr double kPinOffset = 10.0;
constexpr double kArmStart = 9.0;

// The crank angles where the clearance arc and the disc meet, by the cosine rule over the radii
// 1.03 R and 0.8 R and the centre distance sqrt 2 R:
// cos alpha = (1.03^2 - 0.8^2 + 2) / (2 * 1.03 * sqrt 2), cos beta = (1.03^2 - 0.8^2 - 2) / (2 * 0.8 * sqrt 2).
double clearanceAngle() {
    const double diff = kClearance * kClearance - kDiscShare * kDiscShare;
    return std::acos((diff + 2.0) / (2.0 * kClearance * std::sqrt(2.0)));
}
double discAngle() {
    const double diff = kClearance * kClearance - kDiscShare * kDiscShare;
    return std::acos((diff - 2.0) * kCrankShare / (2.0 * kDiscShare));
}

// One slot along +y, in units: flange, side, bottom, side, flange.
void drawSlot(DrawAssistant* da, double s, double sx, double sy, bool alongX) {
    const double pts[6][2] = {{-kSlotFlange, kWheelReach},  {-kSlotHalfWidth, kWheelReach},
                              {-kSlotHalfWidth, kSlotBottom}, {kSlotHalfWidth, kSlotBottom},
                              {kSlotHalfWidth, kWheelReach},   {kSlotFlange, kWheelReach}};
    for (int i = 0; i < 5; ++i) {
        double x1 = pts[i][0], y1 = pts[i][1], x2 = pts[i + 1][0], y2 = pts[i + 1][1];
        if (alongX) {
            std::swap(x1, y1);
            std::swap(x2, y2);
        }
        da->drawLineStyledT(sx * x1 * s, sy * y1 * s, sx * x2 * s, sy * y2 * s, 0);
    }
}

}  // namespace

int GenevaMec::nextNumber = 1;

GenevaMec::GenevaMec(double x1, double y1, double x2, double y2, ElementOwner* owner,
                     PrincipleElement* parent)
    : SymbolLineSeg(x1, y1, x2, y2, "gMec", nextNumber++, owner, parent) {
    init(x1, y1, x2, y2);
}

GenevaMec::GenevaMec(double x1, double y1, double x2, double y2, const char* name,
                     ElementOwner* owner, PrincipleElement* parent)
    : SymbolLineSeg(x1, y1, x2, y2, name, owner, parent) {
    init(x1, y1, x2, y2);
}

void GenevaMec::init(double x1, double y1, double x2, double y2) {
    const std::string base = ownName();
    const double k = kCrankShare;
    double d = 0.0;
    double a = 0.0;
    lineThroughPoints(x1, y1, x2, y2, d, a);
    const double a2 = a + kPi / 2.0;

    axis1_ = new SymbolLine(d, a, (base + ".axis1").c_str(), owner_, this);
    axis2_ = new SymbolLine(x1 * std::sin(a2) - y1 * std::cos(a2), a2, (base + ".axis2").c_str(),
                            owner_, this);
    drvLn_ = new SymbolLine(d, a, (base + ".drvLn").c_str(), owner_, this);
    hlpLn_ = new SymbolLine(d, a, (base + ".hlpLn").c_str(), owner_, this);
    drvPt_ = new SymbolPoint(k * x1 + (1.0 - k) * x2, k * y1 + (1.0 - k) * y2,
                             (base + ".drvPt").c_str(), nullptr, owner_, this);
    hlpAgl1_ = new SymbolParam(0.0, (base + ".hlpAgl1").c_str(), owner_, this);
    hlpAgl2_ = new SymbolParam(0.0, (base + ".hlpAgl2").c_str(), owner_, this);
    drvCircle_ = new SymbolCircle(x2, y2, std::hypot(x2 - x1, y2 - y1) * k,
                                  (base + ".drvCircle").c_str(), owner_, this);
    gnvSwj_ = new SwivelJoint(x1, y1, (base + ".gnvSwj").c_str(), owner_, this);
    drvSwj_ = new SwivelJoint(x2, y2, (base + ".drvSwj").c_str(), owner_, this);
    for (const PrincipleElement* part :
         {static_cast<PrincipleElement*>(axis1_), static_cast<PrincipleElement*>(axis2_),
          static_cast<PrincipleElement*>(drvLn_), static_cast<PrincipleElement*>(hlpLn_),
          static_cast<PrincipleElement*>(drvPt_), static_cast<PrincipleElement*>(hlpAgl1_),
          static_cast<PrincipleElement*>(hlpAgl2_), static_cast<PrincipleElement*>(drvCircle_),
          static_cast<PrincipleElement*>(gnvSwj_), static_cast<PrincipleElement*>(drvSwj_)})
        dependOn(part);
    if (firstPoint()) gnvSwj_->connect(firstPoint());
    if (secondPoint()) drvSwj_->connect(secondPoint());

    makeConstraints();
    if (lengthParam()) lengthParam()->setFixed(1);
    showHide(2);
}

void GenevaMec::makeConstraints() {
    cs_virtInterface2d* s = solver();
    if (!s || !owner_) return;
    SymbolPoint* p1 = firstPoint();
    SymbolPoint* p2 = secondPoint();
    SymbolLine* segAxis = axis();
    SymbolParam* c0 = owner_->standardConstant(kConst0);
    SymbolParam* c1 = owner_->standardConstant(kConst1);
    auto add = [this](netDescr* descr, std::initializer_list<const PrincipleElement*> uses) {
        handles_.push_back(Handle{descr, std::vector<const PrincipleElement*>(uses)});
        return descr;
    };

    add(s->vinl(p1, axis1_), {p1, axis1_});
    add(s->vinl(p1, axis2_), {p1, axis2_});
    add(s->vinl(p2, drvLn_), {p2, drvLn_});
    add(s->vinl(drvPt_, drvLn_), {drvPt_, drvLn_});
    add(s->vinc(drvPt_, drvCircle_), {drvPt_, drvCircle_});
    add(s->lagl(axis1_, axis2_, owner_->standardConstant(kConstPI2)), {axis1_, axis2_});
    s->setCircleMidPoint(p2, drvCircle_);
    add(s->lagl(axis1_, hlpLn_, hlpAgl1_), {axis1_, hlpLn_, hlpAgl1_});
    add(s->lagl(axis1_, segAxis, hlpAgl2_), {axis1_, segAxis, hlpAgl2_});
    add(s->vinl(drvPt_, hlpLn_), {drvPt_, hlpLn_});
    add(s->vinl(p1, hlpLn_), {p1, hlpLn_});

    // Then-constraints, off until the solver's conditions switch them on.
    netDescr* inSlot1 = add(s->vinl(drvPt_, axis1_), {drvPt_, axis1_});
    netDescr* inSlot2 = add(s->vinl(drvPt_, axis2_), {drvPt_, axis2_});
    netDescr* lockPos = add(s->ltgc(axis1_, drvCircle_, kLockSidePositive), {axis1_, drvCircle_});
    netDescr* lockNeg = add(s->ltgc(axis1_, drvCircle_, kLockSideNegative), {axis1_, drvCircle_});
    for (netDescr* t : {inSlot1, inSlot2, lockPos, lockNeg}) s->deactivateCns(t);

    // Conditions: the pin within the wheel's reach (|P1 pin| <= R), and the sectors of the pin
    // seen from the wheel (hlpAgl1 against +-45 and +-135 degrees) and of the wheel's turn.
    auto sector = [&](SymbolParam* angle, int constant, const char* relation) {
        return add(s->lnEq(angle, c1, owner_->standardConstant(constant), c0, relation, true),
                   {angle});
    };
    netDescr* inReach = add(s->vtov(p1, drvPt_, drvCircle_->radiusParam(), "<="),
                            {p1, drvPt_, drvCircle_});
    netDescr* above45 = sector(hlpAgl1_, kConstPI4, ">");
    netDescr* below135 = sector(hlpAgl1_, kConst3PI4, "<");
    netDescr* belowM45 = sector(hlpAgl1_, kConstMPI4, "<");
    netDescr* aboveM135 = sector(hlpAgl1_, kConstM3PI4, ">");
    netDescr* turnedPositive = sector(hlpAgl2_, kConst0, ">");
    for (netDescr* c : {inReach, above45, below135, belowM45, aboveM135, turnedPositive})
        s->deactivateCns(c);

    s->addCondCnss("ccnsL", {inReach, above45, below135}, {0, 0, 0}, {inSlot2});
    s->addCondCnss("ccns2", {inReach, belowM45, aboveM135}, {0, 0, 0}, {inSlot2});
    s->addCondCnss("ccns3", {inReach, above45, belowM45}, {0, 1, 1}, {inSlot1});
    s->addCondCnss("ccns4", {inReach, below135}, {0, 1}, {inSlot1});
    s->addCondCnss("ccns5", {inReach, aboveM135}, {0, 1}, {inSlot1});
    s->addCondCnss("ccns6", {inReach, turnedPositive}, {1, 0}, {lockPos});
    s->addCondCnss("ccns7", {inReach, turnedPositive}, {1, 1}, {lockNeg});
}

// The descriptions still standing go first; those of a deleted sub-element went with it.
GenevaMec::~GenevaMec() {
    if (cs_virtInterface2d* s = solver()) {
        for (Handle& h : handles_)
            if (h.descr) s->removeCns(h.descr);
    }
    handles_.clear();
    removeSubElement(axis1_);
    removeSubElement(axis2_);
    removeSubElement(drvLn_);
    removeSubElement(drvCircle_);
    removeSubElement(drvPt_);
    removeSubElement(drvSwj_);
    removeSubElement(gnvSwj_);
    removeSubElement(hlpLn_);
    removeSubElement(hlpAgl1_);
    removeSubElement(hlpAgl2_);
}

bool GenevaMec::ownsPoint(const PrincipleElement* point) const {
    return point != nullptr && point->parent() == this;
}

// The four forms of a two-ended component, as the bar writes them. The bar's look-up would
// find the drive's own bearings, which are made again with the drive: an outside joint is
// looked for instead, and the bearings' records are marked written so that no "Connect" line
// repeats a connection the drive makes itself.
bool GenevaMec::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    SymbolPoint* ends[2] = {firstPoint(), secondPoint()};
    if (!ends[0] || !ends[1]) return true;
    SymbolPoint* joints[2] = {nullptr, nullptr};
    if (owner_) {
        for (int i = 0; i < 2; ++i) {
            for (PrElList::Node* n = owner_->elements().head(); n && !joints[i]; n = n->next) {
                auto* q = dynamic_cast<SymbolPoint*>(n->element);
                if (!q || ownsPoint(q)) continue;
                if (q->findConnection(ends[i])) joints[i] = q;
            }
            if (joints[i] && !joints[i]->isWritten()) return false;
        }
    }
    std::string line = std::string("GenevaMec4 ") + name();
    for (int i = 0; i < 2; ++i) {
        if (joints[i]) {
            joints[i]->markConnectionWritten(ends[i], true);
            line += std::string(" ") + joints[i]->name();
        } else {
            line += " " + lf(ends[i]->x()) + " " + lf(ends[i]->y());
        }
    }
    std::fprintf(file, "%s\n", line.c_str());
    if (gnvSwj_) gnvSwj_->markConnectionWritten(ends[0], true);
    if (drvSwj_) drvSwj_->markConnectionWritten(ends[1], true);
    return true;
}

void GenevaMec::draw() {
    DrawAssistant* da = drawAssistant();
    SymbolPoint* p1 = firstPoint();
    SymbolPoint* p2 = secondPoint();
    if (!da || !p1 || !p2 || !axis1_ || !drvLn_) return;
    const double L = length();
    const double s = 0.1 * L * kCrankShare;

    da->setOverwrt();
    da->setFGColor(static_cast<DA_color>(drawColor(2)));
    da->setLineWidth(da->getBarLineWidth());
    da->setLineWidthInPixel(1);

    // The wheel: four slots, one per quarter, and the concave rims between them.
    da->pushTransform(p1->x(), p1->y(), axis1_->angle() * kDegPerRad);
    drawSlot(da, s, 1.0, 1.0, false);
    drawSlot(da, s, 1.0, 1.0, true);
    drawSlot(da, s, 1.0, -1.0, false);
    drawSlot(da, s, -1.0, 1.0, true);
    const double c = kWheelReach * s;
    const double r = kRimRadius * s;
    da->drawArcT(c, c, r, -kPi / 2.0, -kPi);
    da->drawArcT(c, -c, r, kPi / 2.0, kPi);
    da->drawArcT(-c, -c, r, kPi / 2.0, 0.0);
    da->drawArcT(-c, c, r, -kPi / 2.0, 0.0);
    da->popTransform();

    // The crank: pin, locking disc with its clearance, arm.
    const double alpha = clearanceAngle();
    const double beta = discAngle();
    da->pushTransform(p2->x(), p2->y(), drvLn_->angle() * kDegPerRad);
    da->drawCircleT(-kPinOffset * s, 0.0, s, static_cast<DA_color>(0), static_cast<DA_color>(0));
    da->drawArcT(-L, 0.0, kClearanceRadius * s, alpha, -alpha);
    da->drawArcT(0.0, 0.0, kRimRadius * s, beta, -beta);
    da->drawLineStyledT(-kArmStart * s, 0.0, kClearanceRadius * s - L, 0.0, 0);
    da->popTransform();
}

void GenevaMec::detachElement(PrincipleElement* e) {
    if (!e) return;
    for (Handle& h : handles_)
        for (const PrincipleElement* used : h.uses)
            if (used == e) h.descr = nullptr;
    for (SymbolLine** line : {&axis1_, &axis2_, &drvLn_, &hlpLn_})
        if (*line == e) *line = nullptr;
    for (SymbolParam** param : {&hlpAgl1_, &hlpAgl2_})
        if (*param == e) *param = nullptr;
    for (SwivelJoint** joint : {&gnvSwj_, &drvSwj_})
        if (*joint == e) *joint = nullptr;
    if (drvPt_ == e) drvPt_ = nullptr;
    if (drvCircle_ == e) drvCircle_ = nullptr;
    SymbolLineSeg::detachElement(e);
    if (!axis1_ || !axis2_ || !drvLn_ || !hlpLn_ || !drvPt_ || !hlpAgl1_ || !hlpAgl2_ ||
        !drvCircle_ || !gnvSwj_ || !drvSwj_)
        valid_ = 0;
}

void GenevaMec::showHide(int mode) {
    int hide = 0;
    if (mode == 0)
        hide = (drvCircle_ && drvCircle_->isHidden()) ? 0 : 1;
    else if (mode == 2)
        hide = 1;
    for (PrincipleElement* part :
         {static_cast<PrincipleElement*>(firstPoint()), static_cast<PrincipleElement*>(secondPoint()),
          static_cast<PrincipleElement*>(axis()), static_cast<PrincipleElement*>(axis1_),
          static_cast<PrincipleElement*>(axis2_), static_cast<PrincipleElement*>(drvPt_),
          static_cast<PrincipleElement*>(drvLn_), static_cast<PrincipleElement*>(drvCircle_),
          static_cast<PrincipleElement*>(drvCircle_ ? drvCircle_->center() : nullptr),
          static_cast<PrincipleElement*>(hlpLn_)})
        if (part) part->setVisibility(hide, false);
}
