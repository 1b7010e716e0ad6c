// symbols/SymbolManagerDrag.cpp
//
// Dragging points, lines, segments, circles and arcs through the solver's change protocol, and
// the position protocol files.
//
// Before editing: between the drag start (initChg) and the release (stopChg) the solver is in
// its change mode for exactly one element; every pointer move is one change call and one redraw.

#include "symbols/SymbolManager.h"
#include "symbols/FixedText.h"

#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/PrincipleElement.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/elementTypeCode.h"
#include "elements/pathInfo.h"
#include "network/transfer/CSTO_simple.h"
#include "network/cnContext.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/PathDriveDefinition.h"
#include "symbols/SymbolManagerListener.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The position protocol is one per process: one file open at a time, numbered on.
struct PositionProtocol {
    FILE* file = nullptr;
    std::string fileName;
    int fileCount = 0;   // k of the last pos<k>.txt
    int rowCount = 0;    // n, rows written to the open file
};
PositionProtocol protocolState;

// The mark-and-move mode, the only one in which a press and move starts a drag.
constexpr int kModeMarkAndMove = 3;
// What initChg is asked to free: a point's or a line's position, a parameter's value, and a
// circle's radius parameter (fixed; its value is handed over before each change).
constexpr int kChangePosition = 2;
constexpr int kChangeParameter = 1;
constexpr int kChangeRadius = 0;

// A path-driven drag follows the recorded path only once it holds more than this many samples.
constexpr int kMinPathEntriesToDrive = 30;
// Rounds of narrowing the driver's interval between two path samples.
constexpr int kNarrowingRounds = 10;
// The two probes of a round lie this fraction of the interval's width either side of its middle.
constexpr double kProbeFraction = 0.01;
// The turn of a dragged line per move is the movement's perpendicular over this many lengths of
// the movement: at most about 1/100 rad.
constexpr double kLineTurnDamping = 100.0;

// Sets a switch for the lifetime of the scope, then puts the old value back.
class ForcedSwitch {
public:
    ForcedSwitch(cnContext* context, int cnContext::*sw, int value) : context_(context), sw_(sw) {
        if (context_) {
            saved_ = context_->*sw_;
            context_->*sw_ = value;
        }
    }
    ~ForcedSwitch() {
        if (context_) context_->*sw_ = saved_;
    }
    ForcedSwitch(const ForcedSwitch&) = delete;
    ForcedSwitch& operator=(const ForcedSwitch&) = delete;

private:
    cnContext* context_;
    int cnContext::*sw_;
    int saved_ = 0;
};

bool switchOn(const cnContext* context, int cnContext::*sw) { return context && context->*sw != 0; }

// The (step index, configuration) pairs of a path entry: the configuration recorded for index k,
// 0 when the entry records none.
int recordedConfiguration(const pathInfoEntry& entry, int k)
{
    const std::vector<double>& pairs = entry.masterConfigurations;
    for (std::size_t j = 0; j + 1 < pairs.size(); j += 2)
        if (int(pairs[j]) == k) return int(pairs[j + 1]);
    return 0;
}

}  // namespace

int SymbolManager::handleDrag(double x, double y, int button)
{
    lastButton_ = button;
    if (stopAnim_ == 0) return 0;

    // Alt panning: the world point pressed comes back under the pointer.
    if (panActive_ && drawAssistant_) {
        drawAssistant_->pan(x - panRefX_, y - panRefY_);
        redraw();
    }
    if (creationStepOpen_) {
        moveRubberBand(x, y);
        previousPointerX_ = x, previousPointerY_ = y;
        return 0;
    }
    if (interactionMode_ == kModeMarkAndMove && pressPending_ && (x != pressX_ || y != pressY_)) {
        pressPending_ = 0;
        // The press was the previous pointer event of the drag's first move.
        previousPointerX_ = pressX_, previousPointerY_ = pressY_;
        // What the button went down on is dragged: the toolkit merges pointer motion while the
        // program is busy, so the first move can arrive far from the press.
        startDrag(pressX_, pressY_);
    }
    if (dragPoint_)
        dragPointTo(x, y);
    else if (dragLine_ || dragSegment_)
        dragLineTo(x, y);
    else if (dragCircle_ || dragArc_)
        dragRadiusTo(x, y);
    previousPointerX_ = x, previousPointerY_ = y;
    return 0;
}

// The first kind hit, in the order point, line, segment, circle, arc, starts the drag; a kind
// whose change the solver refuses ends the search.
void SymbolManager::startDrag(double x, double y)
{
    cs_virtInterface2d* cs = solver_;
    if (!cs) return;
    cnContext* context = solverContext();

    auto refuse = [this](PrincipleElement* element) {
        suppressPickOnRelease = true;
        deselect(element);
    };

    pickAt(x, y, ETC_point);
    if (SymbolPoint* point = firstSelectedPoint(0)) {
        // The solver would take the change of a fixed point like any other: a fixed point stays
        // put unless the switch allows moving it.
        if (point->isFixed() && !switchOn(context, &cnContext::DBG_B_2D_MVFIXPTS)) {
            refuse(point);
            return;
        }
        if (point->isFixed()) {
            // The solver reads a point's status when it builds the network: tell it the point is
            // free for this drag.
            point->setTemporarilyFree(1);
            cs->notifyReleased(point->transferObject());
            dragFixedPointFreed_ = true;
        }
        if (cs->initChg(point->transferObject(), kChangePosition)) {
            dragPoint_ = point;
            changeOpenOn_ = point->transferObject();
        } else {
            refuse(point);
            if (dragFixedPointFreed_) {
                point->setTemporarilyFree(0);
                cs->notifyFixed(point->transferObject());
                dragFixedPointFreed_ = false;
            }
        }
        return;
    }

    pickAt(x, y, ETC_line);
    if (SymbolLine* line = firstSelectedLine(0)) {
        if (cs->initChg(line->transferObject(), kChangePosition)) {
            dragLine_ = line;
            changeOpenOn_ = line->transferObject();
        } else {
            refuse(line);
        }
        return;
    }

    pickAt(x, y, ETC_barOrForce);   // bars and force arrows
    if (SymbolLineSeg* segment = firstSelectedSegment(0)) {
        if (segment->axis() && cs->initChg(segment->axis()->transferObject(), kChangePosition)) {
            dragSegment_ = segment;
            changeOpenOn_ = segment->axis()->transferObject();
        } else {
            refuse(segment);
        }
        return;
    }

    // Circles and arcs: the radius parameter is the changed element.
    auto startRadiusDrag = [&](PrincipleElement* element, SymbolCircle* circle, PrincipleElement*& slot) {
        SymbolParam* radius = circle ? circle->radiusParam() : nullptr;
        int accepted = 0;
        if (radius) {
            const ForcedSwitch sorted(context, &cnContext::DBG_B_REVS_SORT, 1);
            accepted = cs->initChg(radius->transferObject(), kChangeRadius);
        }
        if (accepted) {
            slot = element;
            changeOpenOn_ = radius->transferObject();
            dragCentreX_ = circle->x();
            dragCentreY_ = circle->y();
        } else {
            refuse(element);
        }
    };

    pickAt(x, y, ETC_circle);
    if (SymbolCircle* circle = firstSelectedCircle(0)) {
        startRadiusDrag(circle, circle, dragCircle_);
        return;
    }

    pickAt(x, y, ETC_arcTangent);   // every arc
    if (SymbolArc* arc = firstSelectedArc(0)) startRadiusDrag(arc, arc->circle(), dragArc_);
}

void SymbolManager::dragPointTo(double x, double y)
{
    auto* point = static_cast<SymbolPoint*>(dragPoint_);
    if (addToSelection_) {
        for (SymbolManagerListener* l : listeners_) l->pointDragged(point, point->x());
        return;
    }
    writePositionProtocol(x, y, point->name());
    if (point->path().count() > kMinPathEntriesToDrive && pathDrive_) {
        dragPointAlongPath(point, x, y);
    } else {
        CSTO2_simplePoint target(x, y);
        if (solver_ && solver_->chgPoint(point, &target)) recordKinematics(0.0);
    }
    redraw();
}

// The driver of the recorded path is driven between the two samples around the place nearest
// to the pointer, in the plan configuration recorded there, to where the point comes closest.
void SymbolManager::dragPointAlongPath(SymbolPoint* point, double x, double y)
{
    pathInfo& path = point->path();
    double px = 0.0, py = 0.0;
    int i = -1;
    if (pathMarkerParam_ < 0.0)
        path.projectGlobal(x, y, px, py, pathMarkerParam_, i);
    else
        path.project(x, y, px, py, pathMarkerParam_, i);
    pathMarkerX_ = px, pathMarkerY_ = py;
    if (i < 0) return;

    // The path is closed: the sample after the last one is the first.
    const pathInfoEntry& here = path.entry(i);
    const pathInfoEntry& next = path.entry((i + 1) % path.count());
    std::printf("Drv: %5d %d\n", i, here.driverIndex);

    CSTO_param* driver = here.masterDriver;
    if (!driver || !solver_->initChg(driver, kChangeParameter)) return;
    changeOpenOn_ = driver;

    const std::vector<std::string>& steps = pathDrive_->stepNames;
    for (std::size_t k = 0; k < steps.size(); ++k)
        solver_->setPlanCfg(steps[k].c_str(), recordedConfiguration(here, int(k)));

    auto driveTo = [&](double value) {
        CSTO_simpleParam target(value);
        return solver_->chgParam(driver, &target) != 0;
    };
    auto distanceToPointer = [&] { return std::hypot(point->x() - x, point->y() - y); };

    // A turning driver ends its recorded path whole periods away from where the path began:
    // across that seam the next sample is taken at its equivalent value next to this one.
    double nextValue = next.masterValue;
    auto* periodic = dynamic_cast<SymbolParam*>(driver);
    if (periodic && periodic->period() > 0.0) {
        const double period = periodic->period();
        nextValue -= period * std::round((nextValue - here.masterValue) / period);
    }

    if (driveTo(here.masterValue) && driveTo(nextValue)) {
        // Keep the half of [start, end] on the side where the point came closer; h carries the
        // interval's direction, so a falling interval narrows the same way.
        double start = here.masterValue, end = nextValue;
        for (int round = 0; round < kNarrowingRounds; ++round) {
            const double m = (start + end) / 2;
            const double h = (end - start) * kProbeFraction;
            if (!driveTo(m - h)) break;
            const double below = distanceToPointer();
            if (!driveTo(m + h)) break;
            const double above = distanceToPointer();
            if (above >= below)
                end = m + h;
            else
                start = m - h;
        }
    }

    std::string configuration;
    solver_->getPlanCfgText(configuration, false);
    std::printf("chgPt with: %s %s\n", signedFixed15(here.masterValue * kDegPerRad).c_str(),
                configuration.c_str());
}

// The line passes through the pointer and turns a little toward the perpendicular of the
// movement: the new direction is (cos a, sin a) + (-dy, dx) / L with L = 100 |(dx, dy)|.
void SymbolManager::dragLineTo(double x, double y)
{
    SymbolLine* line = dragLine_ ? static_cast<SymbolLine*>(dragLine_)
                                 : static_cast<SymbolLineSeg*>(dragSegment_)->axis();
    if (!line || !solver_) return;
    const double dx = x - previousPointerX_, dy = y - previousPointerY_;
    double angle = line->angle();
    if (switchOn(solverContext(), &cnContext::DBG_B_2D_CRAZY_LINE_MOV)) {
        const double moved = std::hypot(dx, dy);
        const double L = moved > 0.0 ? kLineTurnDamping * moved : 1.0;
        angle = std::atan2(std::sin(angle) + dx / L, std::cos(angle) - dy / L);
    }
    CSTO2_simpleLineWithRefPt target(x, y, angle);
    solver_->chgLine(line, &target);
    redraw();
}

// The radius becomes the pointer's distance from the centre noted at the drag start.
void SymbolManager::dragRadiusTo(double x, double y)
{
    SymbolCircle* circle = dragCircle_ ? static_cast<SymbolCircle*>(dragCircle_)
                                       : static_cast<SymbolArc*>(dragArc_)->circle();
    if (!circle || !circle->radiusParam() || !solver_) return;
    SymbolParam* radius = circle->radiusParam();
    const double before = circle->getRadius();
    const double r = std::hypot(x - dragCentreX_, y - dragCentreY_);
    {
        const ForcedSwitch sorted(solverContext(), &cnContext::DBG_B_REVS_SORT, 1);
        // The radius parameter is fixed: the network takes the new value, the change solves the
        // rest, and the element stores what the network holds. An interactive write would open a
        // second change on the parameter and close the drag's.
        CSTO_simpleParam target(r);
        solver_->setParamValue(radius, &target);
        if (solver_->chgParam(radius, &target)) {
            circle->setRadius(r, CSTO_writeSolved);
            recordKinematics(0.0);
        } else {
            CSTO_simpleParam previous(before);
            solver_->setParamValue(radius, &previous);
            circle->setRadius(before, CSTO_writeSolved);
        }
    }
    redraw();
}

bool SymbolManager::endDrag()
{
    PrincipleElement* dragged = nullptr;
    if (dragPoint_)
        dragged = dragPoint_;
    else if (dragLine_)
        dragged = dragLine_;
    else if (dragSegment_)
        dragged = dragSegment_;
    else if (dragCircle_)
        dragged = dragCircle_;
    else if (dragArc_)
        dragged = dragArc_;
    else
        return false;

    deselect(dragged);
    // A path-driven drag leaves the change open on the path's driver, not on the point.
    if (solver_ && changeOpenOn_) solver_->stopChg(changeOpenOn_);
    changeOpenOn_ = nullptr;
    if (dragged == dragPoint_ && dragFixedPointFreed_) {
        auto* point = static_cast<SymbolPoint*>(dragPoint_);
        point->setTemporarilyFree(0);
        if (solver_) solver_->notifyFixed(point->transferObject());
        dragFixedPointFreed_ = false;
    }
    if (dragged == dragPoint_)
        dragPoint_ = nullptr;
    else if (dragged == dragLine_)
        dragLine_ = nullptr;
    else if (dragged == dragSegment_)
        dragSegment_ = nullptr;
    else if (dragged == dragCircle_)
        dragCircle_ = nullptr;
    else
        dragArc_ = nullptr;
    redraw();
    return true;
}

void SymbolManager::writePositionProtocol(double x, double y, const char* name)
{
    PositionProtocol& prot = protocolState;
    if (switchOn(solverContext(), &cnContext::DBG_B_2D_PROT_POS)) {
        if (!prot.file) {
            ++prot.fileCount;
            char fileName[32];
            std::snprintf(fileName, sizeof fileName, "pos%d.txt", prot.fileCount);
            prot.file = std::fopen(fileName, "w");
            if (!prot.file) {
                std::printf("Can't open %s to write positions!\n", fileName);
                return;
            }
            prot.fileName = fileName;
            // A placeholder of fixed width, rewritten with the final count when the file closes.
            std::fprintf(prot.file, "%-10d\n", prot.rowCount);
        }
        ++prot.rowCount;
        std::fprintf(prot.file, "%d %s %s\n", prot.rowCount, lf(x).c_str(), lf(y).c_str());
        std::printf("PosProt: %s %d %s %s\n", name ? name : "", prot.rowCount, lf(x).c_str(),
                    lf(y).c_str());
    } else if (prot.file) {
        std::fclose(prot.file);
        if (FILE* f = std::fopen(prot.fileName.c_str(), "r+")) {
            std::fprintf(f, "%-10d\n", prot.rowCount);
            std::fclose(f);
        }
        prot.file = nullptr;
        prot.rowCount = 0;
    }
}
