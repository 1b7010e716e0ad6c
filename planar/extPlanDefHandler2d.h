// planar/extPlanDefHandler2d.h
//
// extPlanDefHandler2d: the recorded-plan handler of the plane. It rebuilds every planar step
// (argument, circle, direction, line and point steps, and the distance measurement) from its kind
// id, so that a plan recorded with a model is replayed exactly instead of being chosen anew, and it
// computes the configuration of the two-solution point steps from the current picture.
// Before editing: the solver derives from this class and supplies the name resolution
// (resolveTarget, applyExtPlanDef); this class resolves nothing itself and adds no data.
#pragma once

#include "network/plans/extPlanDef.h"

class CNManager;

class extPlanDefHandler2d : public extPlanDefHandler {
public:
    ~extPlanDefHandler2d() override;

    // The step of the kind over the target, built with the constraints taken from the list by
    // their element kind (each taken one is removed; of two of one kind the first taken becomes
    // the step's second). Kinds 0-10 go to the base handler. A target or constraint of the wrong
    // class prints one ERROR: line and gives null; an unknown kind gives null silently. The step
    // gets the recorded configuration when it lies within its count. The caller owns the step.
    ev_base* makeConstructor(int kind, cn_element* target, cn_list& constraints, int config) override;
    // The configuration of ev2_dir_dagd (the recorded one), ev2_pt_dd and ev2_pt_di (from the
    // current positions of the entry's transfer objects); true when computed. Other kinds: false,
    // config unchanged. A missing or wrongly typed transfer object prints one ERROR: line; false.
    bool calcConfig(extPlanDefEntry* entry, int& config) override;

    // The step of one recorded entry over the elements of the manager's network that the entry
    // names: the target (none when the entry has none), for each argument the first constraint
    // using it that also involves the target, and the named constraints in front of those. Null
    // when an argument or a constraint is missing.
    ev_base* buildByName(extPlanDefEntry* entry, const CNManager& manager);
};
