// planar/ev2_stepBase.h
//
// ev2_step: what every planar line, circle and direction step does when it is built. The step is
// named after its target; each constraint it consumes is stored in its constraint array, the
// constraint's other object (as seen from the target or one of its parts) becomes the matching
// argument, and the constraint is marked solved so that no other step consumes it.
#pragma once

#include "network/graph/cn_constr.h"
#include "network/graph/cn_element.h"
#include "network/plans/ev_simple.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"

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

// What the line and circle steps read from their arguments: the point, circle or line as
// evaluated (which 0) or as committed (which 1); a missing argument reads as the zero value.
namespace ev2_stepArgs {

inline point_obj pointOf(const cn_object* object, int which)
{
    const auto* point = static_cast<const cn2_pt*>(object);
    return point != nullptr ? point->point(which) : point_obj{};
}

inline circle_obj circleOf(const cn_object* object, int which)
{
    const auto* circle = static_cast<const cn2_crcl*>(object);
    return circle != nullptr ? circle->circle(which) : circle_obj{};
}

inline line_obj lineOf(const cn_object* object, int which)
{
    const auto* line = static_cast<const cn2_line*>(object);
    return line != nullptr ? line->line(which) : line_obj{};
}

// The start position with its third component taken as 0 (a position, not a direction angle).
inline point_obj startPosition(const ev_simple& step)
{
    const double* start = step.getInitPosition();
    return point_obj(start[0], start[1], 0.0);
}

}  // namespace ev2_stepArgs
