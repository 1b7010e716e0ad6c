// planar/extPlanDefHandler2d.cpp
#include "planar/extPlanDefHandler2d.h"

#include "network/CNManager.h"
#include "network/transfer/CSTO2_line.h"
#include "network/transfer/CSTO2_point.h"
#include "network/graph/cnElemCastException.h"
#include "network/graph/cn_arg.h"
#include "network/graph/cn_element.h"
#include "network/containers/cn_list.h"
#include "network/graph/printableName.h"
#include "planar/cn2_casts.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"
#include "planar/ev2_circle.h"
#include "planar/ev2_dirArg.h"
#include "planar/ev2_line.h"
#include "planar/ev2_point.h"
#include "planar/point_obj.h"

#include <cmath>
#include <cstdio>

namespace {

// Evaluator type ids of the planar steps besides the point steps (ev2_point.h names those);
// recorded plans store them, so they are fixed.
enum ev2StepKindId {
    evKindArgVtov = 11,
    evKindArgVslv = 12,
    evKindArgDagd = 13,
    evKindArgLpdl = 14,
    evKindClCc = 15,
    evKindClCt = 16,
    evKindClC2 = 17,
    evKindClTt = 18,
    evKindClT2 = 19,
    evKindCl22 = 20,
    evKindClVinc = 21,
    evKindClLtgc = 22,
    evKindClCtgc = 23,
    evKindClNone = 24,
    evKindGsClVinc = 25,
    evKindGsClLtgc = 26,
    evKindGsClCtgc = 27,
    evKindDirDagd = 28,
    evKindDirNone = 29,
    evKindGsDir = 30,
    evKindLnIi = 31,
    evKindLnIa = 32,
    evKindLnIt = 33,
    evKindLnAt = 34,
    evKindLnTt = 35,
    evKindLnLpdl = 36,
    evKindLnVinl = 37,
    evKindLnDagd = 38,
    evKindLnLtgc = 39,
    evKindLnNone = 40,
    evKindLnDirI = 41,
    evKindLnDirT = 42,
    evKindLnDirP = 43,
    evKindLnDir0 = 44,
    evKindGsLnVinl = 45,
    evKindGsLnDagd = 46,
    evKindGsLnLtgc = 47,
    evKindGsLnDir = 48,
    evKindMs2Vtov = 155,
};

// A record does not keep which coordinate of a point was the known one: the coordinate steps are
// rebuilt with y known and x computed.
constexpr int kReplayXKnown = 0;
// ev2_pt_none is rebuilt to use the start position it is given, as the plan builder makes it.
constexpr int kReplayUseStart = 0;

template <class Cns>
using Take = Cns* (*)(cn_list&);

// One constraint.
template <class Step, class Target, class Cns>
ev_base* withOne(Target* target, cn_list& constraints, Take<Cns> take)
{
    Cns* constraint = take(constraints);
    return new Step(target, constraint);
}

// Two constraints of different kinds, taken in the constructor's order.
template <class Step, class Target, class First, class Second>
ev_base* withTwo(Target* target, cn_list& constraints, Take<First> takeFirst, Take<Second> takeSecond)
{
    First* first = takeFirst(constraints);
    Second* second = takeSecond(constraints);
    return new Step(target, first, second);
}

// Two constraints of one kind. The solver's replay pushes each recorded constraint to the front
// of the list, so they stand there reversed: the first one taken is the step's second.
template <class Step, class Target, class Cns>
ev_base* withPair(Target* target, cn_list& constraints, Take<Cns> take)
{
    Cns* second = take(constraints);
    Cns* first = take(constraints);
    return new Step(target, first, second);
}

ev_base* makeArgStep(int kind, cn_element* target, cn_list& c)
{
    cn_arg* arg = castToCnArg(target);
    switch (kind) {
    case evKindArgVtov: return withOne<ev2_arg_vtov>(arg, c, castToCn2Vtov);
    case evKindArgVslv: return withOne<ev2_arg_vslv>(arg, c, castToCn2Vslv);
    case evKindArgDagd: return withOne<ev2_arg_dagd>(arg, c, castToCn2Dagd);
    case evKindArgLpdl: return withOne<ev2_arg_lpdl>(arg, c, castToCn2Lpdl);
    default: return nullptr;
    }
}

ev_base* makeCircleStep(int kind, cn_element* target, cn_list& c)
{
    cn2_crcl* circle = castToCn2Crcl(target);
    switch (kind) {
    case evKindClCc: return withPair<ev2_cl_cc>(circle, c, castToCn2Vinc);
    case evKindClCt: return withTwo<ev2_cl_ct>(circle, c, castToCn2Vinc, castToCn2Ltgc);
    case evKindClC2: return withTwo<ev2_cl_c2>(circle, c, castToCn2Vinc, castToCn2Ctgc);
    case evKindClTt: return withPair<ev2_cl_tt>(circle, c, castToCn2Ltgc);
    case evKindClT2: return withTwo<ev2_cl_t2>(circle, c, castToCn2Ltgc, castToCn2Ctgc);
    case evKindCl22: return withPair<ev2_cl_22>(circle, c, castToCn2Ctgc);
    case evKindClVinc: return withOne<ev2_cl_vinc>(circle, c, castToCn2Vinc);
    case evKindClLtgc: return withOne<ev2_cl_ltgc>(circle, c, castToCn2Ltgc);
    case evKindClCtgc: return withOne<ev2_cl_ctgc>(circle, c, castToCn2Ctgc);
    case evKindClNone: return new ev2_cl_none(circle);
    case evKindGsClVinc: return withOne<gs2_cl_vinc>(circle, c, castToCn2Vinc);
    case evKindGsClLtgc: return withOne<gs2_cl_ltgc>(circle, c, castToCn2Ltgc);
    case evKindGsClCtgc: return withOne<gs2_cl_ctgc>(circle, c, castToCn2Ctgc);
    default: return nullptr;
    }
}

ev_base* makeDirStep(int kind, cn_element* target, cn_list& c)
{
    cn2_dir* dir = castToCn2Dir(target);
    switch (kind) {
    case evKindDirDagd: return withOne<ev2_dir_dagd>(dir, c, castToCn2Dagd);
    case evKindDirNone: return new ev2_dir_none(dir);
    case evKindGsDir: return new gs2_dir(dir);
    default: return nullptr;
    }
}

ev_base* makeLineStep(int kind, cn_element* target, cn_list& c)
{
    cn2_line* line = castToCn2Line(target);
    switch (kind) {
    case evKindLnIi: return withPair<ev2_ln_ii>(line, c, castToCn2Vinl);
    case evKindLnIa: return withTwo<ev2_ln_ia>(line, c, castToCn2Vinl, castToCn2Dagd);
    case evKindLnIt: return withTwo<ev2_ln_it>(line, c, castToCn2Vinl, castToCn2Ltgc);
    case evKindLnAt: return withTwo<ev2_ln_at>(line, c, castToCn2Dagd, castToCn2Ltgc);
    case evKindLnTt: return withPair<ev2_ln_tt>(line, c, castToCn2Ltgc);
    case evKindLnLpdl: return withOne<ev2_ln_lpdl>(line, c, castToCn2Lpdl);
    case evKindLnVinl: return withOne<ev2_ln_vinl>(line, c, castToCn2Vinl);
    case evKindLnDagd: return withOne<ev2_ln_dagd>(line, c, castToCn2Dagd);
    case evKindLnLtgc: return withOne<ev2_ln_ltgc>(line, c, castToCn2Ltgc);
    case evKindLnNone: return new ev2_ln_none(line);
    case evKindLnDirI: return withOne<ev2_ln_dirI>(line, c, castToCn2Vinl);
    case evKindLnDirT: return withOne<ev2_ln_dirT>(line, c, castToCn2Ltgc);
    case evKindLnDirP: return withOne<ev2_ln_dirP>(line, c, castToCn2Lpdl);
    case evKindLnDir0: return new ev2_ln_dir0(line);
    case evKindGsLnVinl: return withOne<gs2_ln_vinl>(line, c, castToCn2Vinl);
    case evKindGsLnDagd: return withOne<gs2_ln_dagd>(line, c, castToCn2Dagd);
    case evKindGsLnLtgc: return withOne<gs2_ln_ltgc>(line, c, castToCn2Ltgc);
    case evKindGsLnDir: return new gs2_ln_dir(line);
    default: return nullptr;
    }
}

// The coordinate steps: the constraint, then which coordinate is known.
template <class Step, class Cns>
ev_base* coordinateStep(cn2_pt* point, cn_list& constraints, Take<Cns> take)
{
    Cns* constraint = take(constraints);
    return new Step(point, constraint, kReplayXKnown);
}

ev_base* makePointStep(int kind, cn_element* target, cn_list& c)
{
    cn2_pt* point = castToCn2Pt(target);
    switch (kind) {
    case evKindPtDd: return withPair<ev2_pt_dd>(point, c, castToCn2Vtov);
    case evKindPtDi: return withTwo<ev2_pt_di>(point, c, castToCn2Vtov, castToCn2Vinl);
    case evKindPtDc: return withTwo<ev2_pt_dc>(point, c, castToCn2Vtov, castToCn2Vinc);
    case evKindPtIi: return withPair<ev2_pt_ii>(point, c, castToCn2Vinl);
    case evKindPtIc: return withTwo<ev2_pt_ic>(point, c, castToCn2Vinl, castToCn2Vinc);
    case evKindPtIs: return withTwo<ev2_pt_is>(point, c, castToCn2Vinl, castToCn2Vslv);
    case evKindPtCc: return withPair<ev2_pt_cc>(point, c, castToCn2Vinc);
    case evKindPtCs: return withTwo<ev2_pt_cs>(point, c, castToCn2Vinc, castToCn2Vslv);
    case evKindPtDs: return withTwo<ev2_pt_ds>(point, c, castToCn2Vtov, castToCn2Vslv);
    case evKindPtSs: return withPair<ev2_pt_ss>(point, c, castToCn2Vslv);
    case evKindPtVtov: return withOne<ev2_pt_vtov>(point, c, castToCn2Vtov);
    case evKindPtVinl: return withOne<ev2_pt_vinl>(point, c, castToCn2Vinl);
    case evKindPtVinc: return withOne<ev2_pt_vinc>(point, c, castToCn2Vinc);
    case evKindPtVslv: return withOne<ev2_pt_vslv>(point, c, castToCn2Vslv);
    case evKindPtNone: return new ev2_pt_none(point, kReplayUseStart);
    case evKindPtCoordD: return coordinateStep<ev2_pt_CoordD>(point, c, castToCn2Vtov);
    case evKindPtCoordC: return coordinateStep<ev2_pt_CoordC>(point, c, castToCn2Vinc);
    case evKindPtCoordI: return coordinateStep<ev2_pt_CoordI>(point, c, castToCn2Vinl);
    case evKindPtCoordS: return coordinateStep<ev2_pt_CoordS>(point, c, castToCn2Vslv);
    case evKindPtCoord0: return new ev2_pt_Coord0(point, kReplayXKnown);
    case evKindGsPtVtov: return withOne<gs2_pt_vtov>(point, c, castToCn2Vtov);
    case evKindGsPtVinl: return withOne<gs2_pt_vinl>(point, c, castToCn2Vinl);
    case evKindGsPtVinc: return withOne<gs2_pt_vinc>(point, c, castToCn2Vinc);
    case evKindGsPtVslv: return withOne<gs2_pt_vslv>(point, c, castToCn2Vslv);
    case evKindGsPtCoord: return new gs2_pt_Coord(point, kReplayXKnown);
    default: return nullptr;
    }
}

// The planar step of the kind; null for a kind this handler does not build. Throws
// cnElemCastException for a target or constraint of the wrong class, before anything is made.
ev_base* makePlanarStep(int kind, cn_element* target, cn_list& constraints)
{
    if (kind >= evKindArgVtov && kind <= evKindArgLpdl)
        return makeArgStep(kind, target, constraints);
    if (kind >= evKindClCc && kind <= evKindGsClCtgc)
        return makeCircleStep(kind, target, constraints);
    if (kind >= evKindDirDagd && kind <= evKindGsDir)
        return makeDirStep(kind, target, constraints);
    if (kind >= evKindLnIi && kind <= evKindGsLnDir)
        return makeLineStep(kind, target, constraints);
    if (kind >= evKindPtDd && kind <= evKindGsPtCoord)
        return makePointStep(kind, target, constraints);
    // Of the measurements only the distance one is rebuilt; the target plays no part in it.
    if (kind == evKindMs2Vtov)
        return new ms2_vtov(castToCn2Vtov(constraints));
    return nullptr;
}

const char* kindName(int kind)
{
    return printableName(evaluatorTypeName(kind));
}

// The position of a recorded point transfer object; false when it is missing or no point.
bool recordedPoint(const extPlanRef& ref, point_obj& p)
{
    const auto* point = dynamic_cast<const CSTO2_point*>(ref.get());
    if (point == nullptr)
        return false;
    p = point_obj(point->getX(), point->getY());
    return true;
}

// The unit direction of a recorded line transfer object; false when it is missing or no line.
bool recordedDirection(const extPlanRef& ref, point_obj& d)
{
    const auto* line = dynamic_cast<const CSTO2_line*>(ref.get());
    if (line == nullptr)
        return false;
    d = point_obj(std::cos(line->getAngle()), std::sin(line->getAngle()));
    return true;
}

// ev2_pt_dd: the side of the target towards the directed line from argument 0 to argument 1.
bool sideConfig(const extPlanDefEntry& entry, int& config)
{
    point_obj t, a0, a1;
    const auto& args = entry.getArgs();
    if (!recordedPoint(entry.getTarget(), t) || args.size() < 2 || !recordedPoint(args[0], a0) ||
        !recordedPoint(args[1], a1))
        return false;
    config = t.sideOf(a0, a1) ? 1 : 0;
    return true;
}

// ev2_pt_di: whether the target lies ahead of argument 0 along the direction of line argument 1,
// (T - A0)·(cos a, sin a) > 0 — the same as ahead of A0's foot on that line.
bool aheadConfig(const extPlanDefEntry& entry, int& config)
{
    point_obj t, a0, d;
    const auto& args = entry.getArgs();
    if (!recordedPoint(entry.getTarget(), t) || args.size() < 2 || !recordedPoint(args[0], a0) ||
        !recordedDirection(args[1], d))
        return false;
    config = t.isAhead(a0, d) ? 1 : 0;
    return true;
}

}  // namespace

extPlanDefHandler2d::~extPlanDefHandler2d() = default;

ev_base* extPlanDefHandler2d::makeConstructor(int kind, cn_element* target, cn_list& constraints, int config)
{
    if (ev_base* step = extPlanDefHandler::makeConstructor(kind, target, constraints, config))
        return step;
    ev_base* step = nullptr;
    try {
        step = makePlanarStep(kind, target, constraints);
    } catch (const cnElemCastException& e) {
        const char* targetName = target == nullptr ? "unknownObj" : target->getName();
        std::fprintf(stderr, "ERROR: extPlanDefHandler2d::makeConstructor(%s, %s) -> %s\n", kindName(kind),
                     targetName != nullptr ? targetName : "", e.getText());
        return nullptr;
    }
    if (step != nullptr)
        step->setConfig(config);
    return step;
}

bool extPlanDefHandler2d::calcConfig(extPlanDefEntry* entry, int& config)
{
    if (extPlanDefHandler::calcConfig(entry, config))
        return true;
    if (entry == nullptr)
        return false;
    bool computed = true;
    switch (entry->getKind()) {
    case evKindDirDagd: config = entry->getConfig(); return true;
    case evKindPtDd: computed = sideConfig(*entry, config); break;
    case evKindPtDi: computed = aheadConfig(*entry, config); break;
    default: return false;
    }
    if (!computed)
        std::fprintf(stderr, "ERROR: extPlanDefHandler2d::calcConfig(%s)\n", kindName(entry->getKind()));
    return computed;
}

ev_base* extPlanDefHandler2d::buildByName(extPlanDefEntry* entry, const CNManager& manager)
{
    // An entry without a target names none; the root's empty name must not stand in for it.
    cn_object* target =
        entry->hasTarget() ? manager.findObjectByName(entry->getTargetName().c_str()) : nullptr;
    std::vector<cn_object*> args;
    for (const std::string& name : entry->getArgNames()) {
        cn_object* arg = manager.findObjectByName(name.c_str());
        if (arg == nullptr)
            return nullptr;
        args.push_back(arg);
    }
    cn_list work;
    if (target != nullptr) {
        for (cn_object* arg : args) {
            for (int i = 0; i < arg->numUsers(); ++i) {
                cn_constr* user = arg->userAt(i);
                if (user != nullptr && user->hasObject(target)) {
                    work.append(listEntry(user));
                    break;
                }
            }
        }
    }
    // The named constraints go in front in reverse order of the record, so that of two of one
    // kind the step takes them back in the order it was built with.
    for (const std::string& name : entry->getCnsNames()) {
        cn_constr* constraint = manager.findConstraintByName(name.c_str());
        if (constraint == nullptr)
            return nullptr;
        work.pushFront(listEntry(constraint));
    }
    return makeConstructor(entry->getKind(), target, work, entry->getConfig());
}
