// elements/PtInLocPolar.cpp
//
// PtInLocPolar: the three parameters and three constraints of a polar point, its point symbol
// and its "PoW" / "PiLP" line.
#include "elements/PtInLocPolar.h"

#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/ElementOwner.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/Wheel.h"
#include "planar/cs_virtInterface2d.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The index of "const1" among the owner's standard constants.
constexpr int kConstOneIndex = 1;

// The point at distance r from the reference, at angle d + b.
double polarX(const SymbolPoint* p, const SymbolParam* d, double r, double b) {
    return (p ? p->x() : 0.0) + r * std::cos((d ? d->getValue() : 0.0) + b);
}
double polarY(const SymbolPoint* p, const SymbolParam* d, double r, double b) {
    return (p ? p->y() : 0.0) + r * std::sin((d ? d->getValue() : 0.0) + b);
}

// The wheel whose rim centre is the point, or null.
Wheel* wheelOfCentre(const SymbolPoint* point) {
    if (point == nullptr || point->parent() == nullptr) return nullptr;
    return dynamic_cast<Wheel*>(point->parent()->parent());
}

}  // namespace

int PtInLocPolar::nextNumber = 1;

PtInLocPolar::PtInLocPolar(SymbolPoint* referencePoint, SymbolParam* directionParam, double r,
                           double b, ElementOwner* owner, PrincipleElement* parent)
    : SymbolPoint(polarX(referencePoint, directionParam, r, b),
                  polarY(referencePoint, directionParam, r, b), "PtLocP", nextNumber++, nullptr,
                  owner, parent) {
    init(referencePoint, directionParam, r, b);
}

PtInLocPolar::PtInLocPolar(SymbolPoint* referencePoint, SymbolParam* directionParam, double r,
                           double b, const char* name, ElementOwner* owner,
                           PrincipleElement* parent)
    : SymbolPoint(polarX(referencePoint, directionParam, r, b),
                  polarY(referencePoint, directionParam, r, b), name, nullptr, owner, parent) {
    init(referencePoint, directionParam, r, b);
}

void PtInLocPolar::init(SymbolPoint* referencePoint, SymbolParam* directionParam, double r,
                        double b) {
    referencePoint_ = referencePoint;
    direction_ = directionParam;
    const std::string base = ownName();
    const double d = directionParam ? directionParam->getValue() : 0.0;
    localSlope_ = new SymbolParam(b, (base + ".locSlp").c_str(), owner(), this);
    localSlope_->setFixed(1);
    globalSlope_ = new SymbolParam(d + b, (base + ".glbSlp").c_str(), owner(), this);
    distance_ = new SymbolParam(r, (base + ".dist").c_str(), owner(), this);
    distance_->setFixed(1);
    for (const PrincipleElement* e :
         {static_cast<const PrincipleElement*>(referencePoint_),
          static_cast<const PrincipleElement*>(direction_),
          static_cast<const PrincipleElement*>(localSlope_),
          static_cast<const PrincipleElement*>(globalSlope_),
          static_cast<const PrincipleElement*>(distance_)})
        if (e) dependOn(e);
    if (referencePoint_ == nullptr || direction_ == nullptr) {
        valid_ = 0;
        return;
    }

    cs_virtInterface2d* s = solver();
    SymbolParam* one = owner() ? owner()->standardConstant(kConstOneIndex) : nullptr;
    if (s != nullptr) {
        CSTO2_point* pole = referencePoint_;
        CSTO2_point* self = this;
        slopeCns_ = s->vslv(pole, self, globalSlope_);
        distanceCns_ = s->vtov(pole, self, distance_, nullptr);
        if (one != nullptr)
            sumRelation_ = s->lnEq(globalSlope_, localSlope_, one, direction_, nullptr, true);
    }

    // The segment or the wheel the point hangs on lists it, for the saves.
    if (auto* segment = dynamic_cast<SymbolLineSeg*>(referencePoint_->parent()))
        segment->addPolarDependent(this);
    if (Wheel* wheel = wheelOfCentre(referencePoint_)) wheel->addPolarDependent(this);
}

PtInLocPolar::~PtInLocPolar() {
    if (cs_virtInterface2d* s = solver()) {
        for (netDescr* handle : {slopeCns_, distanceCns_, sumRelation_})
            if (handle) s->removeCns(handle);
    }
    slopeCns_ = distanceCns_ = sumRelation_ = nullptr;
    removeSubElement(localSlope_);
    removeSubElement(globalSlope_);
    removeSubElement(distance_);
}

// ---- text save ----

bool PtInLocPolar::writeCommand(FILE* file) {
    // A point placed on a wheel or a bar by hand hangs on it as a sub-element, but no line of
    // the carrier makes it: it writes its own line, and its fix line, as a free point would.
    const bool placedOnCarrier = dynamic_cast<Wheel*>(parent()) != nullptr ||
                                 dynamic_cast<SymbolLineSeg*>(parent()) != nullptr;
    if (hasParent() && !placedOnCarrier) return writeAsSubElement();
    if (!writePolarLine(file)) return false;
    if (hasParent() && isFixed()) std::fprintf(file, "Fix %s\n", name());
    return true;
}

bool PtInLocPolar::writePolarLine(FILE* file) {
    if (referencePoint_ == nullptr || direction_ == nullptr) return false;

    // "PoW" rebuilds exactly this frame: the wheel's rim centre and its direction parameter.
    Wheel* wheel = wheelOfCentre(referencePoint_);
    if (wheel != nullptr && wheel->rim() != nullptr && wheel->rim()->center() == referencePoint_ &&
        wheel->referenceDirection() == direction_) {
        if (!wheel->isWritten()) return false;
        std::fprintf(file, "PoW %s %s %s %s \n", name(), lf(x()).c_str(), lf(y()).c_str(),
                     wheel->name());
        return true;
    }

    // Any other frame is named by its point and its parameter; the reader takes the global
    // position and derives distance and local angle from the frame's state, which is ours.
    if (!referencePoint_->isWritten() || !direction_->isWritten()) return false;
    std::fprintf(file, "PiLP %s %s %s %s %s\n", name(), lf(x()).c_str(), lf(y()).c_str(),
                 referencePoint_->name(), direction_->name());
    return true;
}

// ---- drawing ----

void PtInLocPolar::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr) return;
    const int c = drawColor(DA_black);
    da->setFGColor(DA_color(c));
    da->setOverwrt();
    drawPointSymbol(isPathShown() ? int(DA_red) : c, c);
}

// ---- references ----

void PtInLocPolar::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    SymbolPoint::detachElement(e);
    // The solver dropped the descriptions that used the element; their handles go with it.
    if (e == referencePoint_) {
        referencePoint_ = nullptr;
        slopeCns_ = distanceCns_ = nullptr;
        valid_ = 0;
    }
    if (e == direction_) {
        direction_ = nullptr;
        sumRelation_ = nullptr;
        valid_ = 0;
    }
    if (e == globalSlope_) {
        globalSlope_ = nullptr;
        slopeCns_ = sumRelation_ = nullptr;
        valid_ = 0;
    }
    if (e == localSlope_) {
        localSlope_ = nullptr;
        sumRelation_ = nullptr;
        valid_ = 0;
    }
    if (e == distance_) {
        distance_ = nullptr;
        distanceCns_ = nullptr;
        valid_ = 0;
    }
}

double PtInLocPolar::angle() const { return globalSlope_ ? globalSlope_->getValue() : 0.0; }
