// commands/PlanCommands.cpp
//
// Evaluation plans recorded by script and the configurations of the solver's current plan.
// "StartPlan", "PlanEntry" and "StopPlan" record a named plan, "SetPlan" and "UnsetPlan" fix it
// in the solver and release it; the document checks every word and sets the codes 300 to 311
// itself. "IncConfig", "ResetConfigs" and "SetConfig" choose between the alternative solutions
// of the steps of whichever plan the solver currently uses, a fixed one first.
#include "commands/ModelCommand.h"
#include "elements/PrincipleElement.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/PlanDefinitionCodes.h"
#include "symbols/SymbolManager.h"

#include <vector>

namespace {

template <class Command>
CmdDescription* make(InternalSymbolCommander& commander) {
    return new Command(commander);
}

// A plan operation of the document that takes the plan's name.
using NamedPlanOperation = bool (SymbolManager::*)(int&, const char*);


// "StartPlan", "StopPlan", "SetPlan", "UnsetPlan": one word, the plan's name, handed on; the
// document's answer and code are the command's.
class NamedPlanCommand final : public ModelCommand {
public:
    NamedPlanCommand(InternalSymbolCommander& c, const CommandTexts& texts,
                     NamedPlanOperation operation)
        : ModelCommand(c, texts), operation_(operation) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        if ((symbols().*operation_)(code, words[0])) return true;
        if (code == kPlanStopFirst || code == kPlanStartFirst) return false;
        return failOn(code, code, words[0]);
    }

private:
    NamedPlanOperation operation_;
};

template <const CommandTexts& Texts, NamedPlanOperation Operation>
CmdDescription* makeNamed(InternalSymbolCommander& commander) {
    return new NamedPlanCommand(commander, Texts, Operation);
}

const CommandTexts kStartTexts{"mdlCmdStrMng_StartEPD", "StartPlan", "StartPlan <id>",
                               "Starts plan definition.", 1, 1};
const CommandTexts kStopTexts{"mdlCmdStrMng_StopEPD", "StopPlan", "StopPlan <id>",
                              "Stops plan definition.", 1, 1};
const CommandTexts kActivateTexts{"mdlCmdStrMng_ActivateEPD", "SetPlan", "SetPlan <id>",
                                  "Fix the plan with <id> in the solver.", 1, 1};
const CommandTexts kDeactivateTexts{"mdlCmdStrMng_DeActivateEPD", "UnsetPlan", "UnsetPlan <id>",
                                    "Unfix the plan with <id> in the solver.", 1, 1};

class mdlCmdStrMng_DefEntryEPD final : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_DefEntryEPD(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // Kind, client and sources are all looked up by the document, in that order.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        if (symbols().definePlanEntry(code, static_cast<int>(words.size()), words.data())) return true;
        if (const char* word = refusedWord(code, words)) return failOn(code, code, word);
        return false;
    }

private:
    // The word a refused entry is about, looked up again as the document looked it up; null
    // for a refusal no word decides.
    const char* refusedWord(int refusal, const std::vector<char*>& words) const {
        if (refusal == kPlanUnknownKind) return words[0];
        if (refusal == kPlanUnknownClient || refusal == kPlanClientNotSolved) return words[1];
        if (refusal != kPlanUnknownSource && refusal != kPlanSourceNotSolved) return nullptr;
        for (std::size_t i = 2; i < words.size(); ++i) {
            PrincipleElement* source = symbols().findElement(words[i]);
            if (source == nullptr || source->transferObject() == nullptr) return words[i];
        }
        return nullptr;
    }
};
const CommandTexts mdlCmdStrMng_DefEntryEPD::kTexts{
    "mdlCmdStrMng_DefEntryEPD", "PlanEntry", "PlanEntry <type id> <client id> [<source obj ids>]",
    "Define a plan entry.", 1, 100};

class mdlCmdStrMng_IncConfig final : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_IncConfig(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // Past the last configuration the solver starts again at the first and answers false; a
    // script stepping through all of them must not stop there.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        if (cs_virtInterface2d* solver = symbols().solver()) solver->nextPlanCfg();
        return true;
    }
};
const CommandTexts mdlCmdStrMng_IncConfig::kTexts{
    "mdlCmdStrMng_IncConfig", "IncConfig", "IncConfig",
    "Increment config of the current plan (NOTE: The plan must exist!).", 0, 0};

class mdlCmdStrMng_ResetConfigs final : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_ResetConfigs(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        if (cs_virtInterface2d* solver = symbols().solver()) solver->resetPlanCfg();
        return true;
    }
};
const CommandTexts mdlCmdStrMng_ResetConfigs::kTexts{
    "mdlCmdStrMng_ResetConfigs", "ResetConfigs", "ResetConfigs",
    "Reset configs in current plan (NOTE: The plan must exist!).", 0, 0};

class mdlCmdStrMng_SetConfigFor final : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_SetConfigFor(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // The number is read before the step is looked for, so a bad number is told as such even
    // for a step that does not exist.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        int config = 0;
        if (!CmdStrManager::parseInt(words[1], config)) return failOn(code, CEC_secondIdUnknown, words[1]);
        cs_virtInterface2d* solver = symbols().solver();
        if (solver == nullptr || !solver->setPlanCfg(words[0], config))
            return failOn(code, CEC_firstIdUnknown, words[0]);
        return true;
    }
};
const CommandTexts mdlCmdStrMng_SetConfigFor::kTexts{
    "mdlCmdStrMng_SetConfigFor", "SetConfig",
    "SetConfig <name of plan entry> <configuration number>",
    "Set a certain configuration in a plan entry.", 2, 2};

}  // namespace

const std::vector<CommandMaker>& planCommands() {
    static const std::vector<CommandMaker> commands{
        {"PlanEntry", make<mdlCmdStrMng_DefEntryEPD>},
        {"StartPlan", makeNamed<kStartTexts, &SymbolManager::startPlanDef>},
        {"StopPlan", makeNamed<kStopTexts, &SymbolManager::stopPlanDef>},
        {"SetPlan", makeNamed<kActivateTexts, &SymbolManager::activatePlanDef>},
        {"UnsetPlan", makeNamed<kDeactivateTexts, &SymbolManager::deactivatePlanDef>},
        {"IncConfig", make<mdlCmdStrMng_IncConfig>},
        {"ResetConfigs", make<mdlCmdStrMng_ResetConfigs>},
        {"SetConfig", make<mdlCmdStrMng_SetConfigFor>},
    };
    return commands;
}
