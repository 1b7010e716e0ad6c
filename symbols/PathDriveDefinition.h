// symbols/PathDriveDefinition.h
//
// PathDriveDefinition: what a point drag along a recorded path needs of the plan that drove the
// path: the names of the plan's steps in plan order. A path entry's master configurations are
// (step index, configuration) pairs; index k refers to stepNames[k].
#pragma once

#include <string>
#include <vector>

struct PathDriveDefinition {
    std::vector<std::string> stepNames;
};
