// elements/PointStopperConnection.cpp
//
// The side of the bar is the sign of the side distance s: the point lies on a line parallel to
// the bar's axis at signed distance s. Two conditional constraints keep that sign: while the
// point is nearer than the bar's length L to both ends (d1 < L, d2 < L) and s < 0, s < 0 is
// enforced, likewise for s > 0. The solver tests the conditions after every step, so the side
// the point is on when a drag starts is the side it keeps; beyond either end nothing holds it.
#include "elements/PointStopperConnection.h"

#include "elements/ElementOwner.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "planar/cs_virtInterface2d.h"

#include <string>
#include <vector>

namespace {

// Initial values of the side and end distances; the solver replaces them at the first step.
constexpr double kInitialDistance = 0.3;

// Indexes of the owner's standard constants.
constexpr int kConst0 = 0;
constexpr int kConst1 = 1;

// The stopped point is drawn red.
constexpr int kStoppedPointColor = 3;

// The name the solver's conditional entries of a stopper carry.
constexpr const char* kConditionName = "ccnsL";

}  // namespace

int PointStopperConnection::nextNumber = 1;

PointStopperConnection::PointStopperConnection(SimpleBar* bar, SymbolPoint* point,
                                               ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement("PointStopperConnection", nextNumber++, owner, parent) {
    bar_ = bar;
    point_ = point;
    if (bar_) dependOn(bar_);
    if (point_) {
        dependOn(point_);
        point_->setColor(kStoppedPointColor);
    }
    if (solver() && bar_ && point_ && bar_->axis() && bar_->lengthParam() && bar_->firstPoint() &&
        bar_->secondPoint())
        build();
}

void PointStopperConnection::build() {
    cs_virtInterface2d* s = solver();
    SymbolParam* zero = owner_->standardConstant(kConst0);
    SymbolParam* one = owner_->standardConstant(kConst1);
    const std::string base = ownName();

    sideLine_ = new SymbolLine(0.0, 0.0, (base + ".refl").c_str(), owner_, this);
    sideDistance_ = new SymbolParam(kInitialDistance, (base + ".dist").c_str(), owner_, this);
    dependOn(sideLine_);
    dependOn(sideDistance_);
    sideLineParallel_ = s->ltol(bar_->axis(), sideLine_, sideDistance_, 0);
    pointOnSideLine_ = s->vinl(point_, sideLine_);

    // s < 0 and s > 0: conditions of the entries and, switched on by them, their constraints.
    negativeSide_ = s->lnEq(sideDistance_, one, zero, zero, "<", true);
    positiveSide_ = s->lnEq(sideDistance_, one, zero, zero, ">", true);
    s->deactivateCns(negativeSide_);
    s->deactivateCns(positiveSide_);

    firstEndDistance_ = new SymbolParam(kInitialDistance, (base + ".distPt1ToStopper").c_str(),
                                        owner_, this);
    secondEndDistance_ = new SymbolParam(kInitialDistance, (base + ".distPt2ToStopper").c_str(),
                                         owner_, this);
    dependOn(firstEndDistance_);
    dependOn(secondEndDistance_);
    firstEndToPoint_ = s->vtov(bar_->firstPoint(), point_, firstEndDistance_, nullptr);
    secondEndToPoint_ = s->vtov(bar_->secondPoint(), point_, secondEndDistance_, nullptr);

    // d1 < L and d2 < L: the point is beside the bar.
    besideFirstEnd_ = s->lnEq(firstEndDistance_, one, bar_->lengthParam(), zero, "<", true);
    besideSecondEnd_ = s->lnEq(secondEndDistance_, one, bar_->lengthParam(), zero, "<", true);
    s->deactivateCns(besideFirstEnd_);
    s->deactivateCns(besideSecondEnd_);

    const std::vector<int> noNegation = {0, 0, 0};
    owner_->addConditionalConstraint(kConditionName,
                                     {besideFirstEnd_, besideSecondEnd_, negativeSide_},
                                     noNegation, {negativeSide_});
    owner_->addConditionalConstraint(kConditionName,
                                     {besideFirstEnd_, besideSecondEnd_, positiveSide_},
                                     noNegation, {positiveSide_});

    for (PrincipleElement* part : {static_cast<PrincipleElement*>(sideLine_),
                                   static_cast<PrincipleElement*>(sideDistance_),
                                   static_cast<PrincipleElement*>(firstEndDistance_),
                                   static_cast<PrincipleElement*>(secondEndDistance_)})
        part->setVisibility(1, false);
}

// A constraint the solver dropped with a deleted element was forgotten in detachElement;
// removing the others also ends the conditional entries that test or switch them.
PointStopperConnection::~PointStopperConnection() {
    removeConstraints();
    removeSubElement(sideLine_);
    removeSubElement(sideDistance_);
    removeSubElement(firstEndDistance_);
    removeSubElement(secondEndDistance_);
    bar_ = nullptr;
    point_ = nullptr;
}

void PointStopperConnection::removeConstraints() {
    cs_virtInterface2d* s = solver();
    for (netDescr** handle :
         {&sideLineParallel_, &pointOnSideLine_, &negativeSide_, &positiveSide_, &firstEndToPoint_,
          &secondEndToPoint_, &besideFirstEnd_, &besideSecondEnd_}) {
        if (s && *handle) s->removeCns(*handle);
        *handle = nullptr;
    }
}

bool PointStopperConnection::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!bar_ || !point_) return true;
    if (!bar_->isWritten() || !point_->isWritten()) return false;
    std::fprintf(file, "Connect %s %s\n", point_->name(), bar_->name());
    return true;
}

// The deleted element goes with every description naming it (or a part of it) in the solver:
// those handles are forgotten so that the destructor does not remove them again.
void PointStopperConnection::detachElement(PrincipleElement* e) {
    if (!e) return;
    if (e == bar_) {
        bar_ = nullptr;
        sideLineParallel_ = firstEndToPoint_ = secondEndToPoint_ = nullptr;
        besideFirstEnd_ = besideSecondEnd_ = nullptr;
        valid_ = 0;
    }
    if (e == point_) {
        point_ = nullptr;
        pointOnSideLine_ = firstEndToPoint_ = secondEndToPoint_ = nullptr;
        valid_ = 0;
    }
    if (e == sideLine_) {
        sideLine_ = nullptr;
        sideLineParallel_ = pointOnSideLine_ = nullptr;
        valid_ = 0;
    }
    if (e == sideDistance_) {
        sideDistance_ = nullptr;
        sideLineParallel_ = negativeSide_ = positiveSide_ = nullptr;
        valid_ = 0;
    }
    if (e == firstEndDistance_) {
        firstEndDistance_ = nullptr;
        firstEndToPoint_ = besideFirstEnd_ = nullptr;
        valid_ = 0;
    }
    if (e == secondEndDistance_) {
        secondEndDistance_ = nullptr;
        secondEndToPoint_ = besideSecondEnd_ = nullptr;
        valid_ = 0;
    }
}

void PointStopperConnection::showHide(int mode) {
    if (!sideLine_) return;
    int hide = 0;
    if (mode == 0)
        hide = sideLine_->isHidden() ? 0 : 1;
    else if (mode == 2)
        hide = 1;
    for (PrincipleElement* part : {static_cast<PrincipleElement*>(sideLine_),
                                   static_cast<PrincipleElement*>(sideDistance_),
                                   static_cast<PrincipleElement*>(firstEndDistance_),
                                   static_cast<PrincipleElement*>(secondEndDistance_)})
        if (part) part->setVisibility(hide, false);
}
