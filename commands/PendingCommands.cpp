// commands/PendingCommands.cpp
//
// Commands whose words, texts and counts are settled but whose drawing operations the document
// does not offer yet: optimisation, snapshots, animation, paths, position protocols, the built-in
// tests, plan definitions and plan configurations. They are registered so that
// "ListCmd" and "Help" show the whole command set and a script line with a wrong word count is
// still told so; a line with acceptable counts fails with MEC_notAvailable.
//
// Before editing: when a command gets its operation, move it out of this table into its family
// file; the registration order does not depend on which file defines it.
#include "commands/ModelCommand.h"
#include "commands/mdlCmdErrorManager.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace {

const CommandTexts kPendingTexts[] = {
    {"mdlCmdStrMng_Optimize", "Optimize", "Optimize", "Try to optimize some parameters.", 0, 3},
    {"mdlCmdStrMng_SnapShot", "SnapShot", "SnapShot [\"ppm\"|\"png\"|\"ps\"|\"scan\"] <name of file>",
     "Save the contents of the drawing window in a file.", 2, 2},
    {"mdlCmdStrMng_PathOfPoint", "PathOfPoint", "PathOfPoint <name of point> [<color of point>]",
     "Define a color for the path of an point or switch it off. The color may be R, G, B, C, M, "
     "Y, W, K or OFF. K means black.",
     1, 2},
    {"mdlCmdStrMng_TestPaths", "CalcPath", "CalcPath [-z] [<list of point IDs>]",
     "Perform path calculation for given points or all. Use parameter -z to force output of "
     "multiple roots.",
     0, 100},
    {"mdlCmdStrMng_Anim", "Anim",
     "Anim [<step angle> [<steps>]] [<list of ids>]   or   Anim -pt <point id> <file name> "
     "[fstStep [lstStp]] or   Anim -pl  <file name> <list of parameter ids> or   Anim -pa "
     "[<from> [<to>  [<steps between> [<steps>]]]] <param id>",
     "Animates lines or bars with given IDs. The angle between 2 steps and the number of steps "
     "may be specified. -pa shows that there is a parameter to be animated.-pl shows that there "
     "is a list of parameters to be animated.-pt shows that there is a point to be animated.",
     1, 100},
    {"mdlCmdStrMng_ObjPosProt", "ObjPosProt", "ObjPosProt -1 -0 -w <fileName> -c -X [<list of ids>]",
     "Controls storing of object positions with given IDs or all. Use -1 to start protocol, -0 "
     "to stop protocol, -w to write all stored positions to a file, -c to clear the buffers and "
     "-X to close the file.",
     0, 100},
    {"mdlCmdStrMng_Test", "Test", "Test", "Perform some test. Semantics may change.", 0, 1},
    {"mdlCmdStrMng_DefEntryEPD", "PlanEntry", "PlanEntry <type id> <client id> [<source obj ids>]",
     "Define a plan entry.", 1, 100},
    {"mdlCmdStrMng_StartEPD", "StartPlan", "StartPlan <id>", "Starts plan definition.", 1, 1},
    {"mdlCmdStrMng_StopEPD", "StopPlan", "StopPlan <id>", "Stops plan definition.", 1, 1},
    {"mdlCmdStrMng_ActivateEPD", "SetPlan", "SetPlan <id>", "Fix the plan with <id> in the solver.",
     1, 1},
    {"mdlCmdStrMng_DeActivateEPD", "UnsetPlan", "UnsetPlan <id>",
     "Unfix the plan with <id> in the solver.", 1, 1},
    {"mdlCmdStrMng_IncConfig", "IncConfig", "IncConfig",
     "Increment config of the current plan (NOTE: The plan must exist!).", 0, 0},
    {"mdlCmdStrMng_ResetConfigs", "ResetConfigs", "ResetConfigs",
     "Reset configs in current plan (NOTE: The plan must exist!).", 0, 0},
    {"mdlCmdStrMng_SetConfigFor", "SetConfig", "SetConfig <name of plan entry> <configuration number>",
     "Set a certain configuration in a plan entry.", 2, 2},
};
constexpr std::size_t kPendingCount = sizeof kPendingTexts / sizeof kPendingTexts[0];

class PendingCommand final : public ModelCommand {
public:
    PendingCommand(InternalSymbolCommander& c, const CommandTexts& texts) : ModelCommand(c, texts) {}

protected:
    // The word counts are checked as the finished command will check them, so a script that
    // fails here for a count fails there the same way.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        code = MEC_notAvailable;
        return false;
    }
};

// A maker is a plain function, so each entry of the table gets one of its own.
template <std::size_t Index>
CmdDescription* makePending(InternalSymbolCommander& commander) {
    return new PendingCommand(commander, kPendingTexts[Index]);
}

template <std::size_t... Index>
std::vector<CommandMaker> pendingMakers(std::index_sequence<Index...>) {
    return {CommandMaker{kPendingTexts[Index].word, makePending<Index>}...};
}

}  // namespace

const std::vector<CommandMaker>& pendingCommands() {
    static const std::vector<CommandMaker> commands =
        pendingMakers(std::make_index_sequence<kPendingCount>{});
    return commands;
}
