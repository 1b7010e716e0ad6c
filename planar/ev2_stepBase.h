// planar/ev2_stepBase.h
//
// ev2_step: what every planar line, circle and direction step does when it is built. The step is
// named after its target; each constraint it consumes is stored in its constraint array, the
// constraint's other object (as seen from the target or one of its parts) becomes the matching
// argument, and the constraint is marked solved so that no other step consumes it.
#pragma once

#include "network/cn_constr.h"
#include "network/cn_element.h"
#include "network/ev_simple.h"

template <class Base, class Target>
class ev2_step : public Base {
public:
    Target* target() const { return static_cast<Target*>(this->getTarget()); }

protected:
    ev2_step(Target* target, int numArgs, int numConfigs)
        : Base(target, numArgs, numConfigs, target != nullptr ? target->getName() : "")
    {
    }

    // Constraint i := constraint, marked solved; argument i := its other object seen from seenFrom.
    void attach(int i, cn_constr* constraint, const cn_object* seenFrom)
    {
        if (constraint == nullptr)
            return;
        this->setArg(i, constraint->findObject(seenFrom));
        this->constraints().at(unsigned(i)) = constraint;
        constraint->markSolved(true);
    }
    // An argument that comes from no constraint (a line's own direction part).
    void attachObject(int i, cn_object* object) { this->setArg(i, object); }
    // The configuration is stored as computed, even beyond the count the user can step through.
    void storeConfig(int config) { this->setConfigValue(config); }
};
