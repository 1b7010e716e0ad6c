// commands/ConditionalCommands.cpp
//
// Conditional constraints and the two constraint prefixes. "CNIfCond" hands the solver a list
// of constraints that are on exactly while all of a list of (possibly negated) conditions hold;
// the conditions are constraint symbols used as checks. "CNInactive" makes the constraint of its
// line start switched off, "Modifier" gives it a relation. A prefix's effect lives in the
// commander for one line only: the interpreter undoes it at the end of the line, whatever the
// line's outcome.
#include "commands/ModelCommand.h"
#include "commands/mdlCmdErrorManager.h"
#include "elements/PrincipleElement.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"

#include <string>
#include <vector>

namespace {

class mdlCmdStrMng_CondCnss : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CondCnss(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // All conditions are checked before the constraints, and both before the emptiness tests,
    // so that the first bad word decides the code and nothing reaches the solver.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        const int count = static_cast<int>(words.size());
        const int then = indexOfWord("CNThenCnss", words.data(), count);
        if (then == count) {
            code = MEC_noThenKeyword;
            return false;
        }
        std::vector<netDescr*> conditions;
        std::vector<int> negations;
        for (int i = 0; i < then; ++i) {
            const char* name = words[i];
            const bool negated = name[0] == '!';
            netDescr* condition = networkObject(negated ? name + 1 : name);
            if (condition == nullptr) return failOn(code, MEC_unknownCondition, name);
            conditions.push_back(condition);
            negations.push_back(negated ? 1 : 0);
        }
        std::vector<netDescr*> constraints;
        for (int i = then + 1; i < count; ++i) {
            netDescr* constraint = networkObject(words[i]);
            if (constraint == nullptr) return failOn(code, MEC_unknownConstraint, words[i]);
            constraints.push_back(constraint);
        }
        if (conditions.empty()) {
            code = MEC_noConditions;
            return false;
        }
        if (constraints.empty()) {
            code = MEC_noConstraints;
            return false;
        }
        const std::string entry =
            symbols().addConditionalConstraint(nullptr, conditions, negations, constraints);
        if (entry.empty()) {
            code = MEC_condCnssFailed;
            return false;
        }
        return true;
    }

private:
    // The constraint-network object of the named element; null for an unknown name and for an
    // element that has none (a point, a parameter).
    netDescr* networkObject(const char* name) const {
        PrincipleElement* element = symbols().findElement(name);
        return element != nullptr ? element->cnObject() : nullptr;
    }
};
const CommandTexts mdlCmdStrMng_CondCnss::kTexts{
    "mdlCmdStrMng_CondCnss", "CNIfCond",
    "CNIfCond [!]cond1 [more cond.] CNThenCnss cns1 [more cnss]",
    "1 or more cnss are activated if all (possibly negated) conditions are true. Different "
    "CNIfCond-lines are connected via OR, that means if no line activates a conditional "
    "constraint, then it's deactivated.",
    3, 100};

class mdlCmdStrMng_Inact : public PrefixDescription {
public:
    explicit mdlCmdStrMng_Inact(InternalSymbolCommander& c)
        : PrefixDescription(&c), commander_(c) {}

    const char* getName() const override { return "CNInactive"; }
    const char* getUsage() const override { return "CNInactive <constraint definition>"; }
    const char* getHelp() const override {
        return "Makes following constraint definition inactive. It may be activated again via a "
               "condition.";
    }
    int getMinParams() const override { return 0; }
    int getMaxParams() const override { return 0; }

    bool execute(int&, char**) override {
        commander_.inactiveNext = 1;
        return true;
    }
    bool postExecute(int&) override {
        commander_.inactiveNext = 0;
        return true;
    }

private:
    InternalSymbolCommander& commander_;
};

class mdlCmdStrMng_Modifier : public PrefixDescription {
public:
    explicit mdlCmdStrMng_Modifier(InternalSymbolCommander& c)
        : PrefixDescription(&c), commander_(c) {}

    const char* getName() const override { return "Modifier"; }
    const char* getUsage() const override { return "Modifier <modifier> <constraint definition>"; }
    const char* getHelp() const override {
        return "Modifys constraint to a checker for one of following relations: >=, >, <=, <, !=, "
               "==. Use <modifier> to choose one of these. You may use this to generate inequality "
               "constraints or check ranges.";
    }
    int getMinParams() const override { return 0; }
    int getMaxParams() const override { return 0; }

    // Takes the relation word off the line; a relation with nothing after it, or a word the
    // solver does not accept, leaves the line as it was. The word is copied: the line's buffer
    // is gone once the line has run.
    bool execute(int& code, char** rest) override {
        char* word = nullptr;
        char* after = nullptr;
        char* terminator = nullptr;
        cs_virtInterface2d* solver = commander_.symbolManager->solver();
        if (!splitNextWord(*rest, word, after, terminator)) {
            code = MEC_errorReadingModifier;
            if (*rest != nullptr && **rest != '\0') commander_.noteErrorSubject(code, *rest);
            return false;
        }
        if (solver == nullptr || !solver->isValidRelation(word)) {
            code = MEC_errorReadingModifier;
            commander_.noteErrorSubject(code, word);   // before the cut is undone
            restoreBlank(terminator);
            return false;
        }
        commander_.currentModifier = std::string(word);
        *rest = after;
        return true;
    }
    bool postExecute(int&) override {
        commander_.currentModifier.reset();
        return true;
    }

private:
    InternalSymbolCommander& commander_;
};

template <class Command>
CmdDescription* make(InternalSymbolCommander& commander) {
    return new Command(commander);
}

}  // namespace

const std::vector<CommandMaker>& conditionalCommands() {
    static const std::vector<CommandMaker> commands{
        {"CNIfCond", make<mdlCmdStrMng_CondCnss>},
    };
    return commands;
}

PrefixDescription* makeInactivePrefix(InternalSymbolCommander& commander) {
    return new mdlCmdStrMng_Inact(commander);
}

PrefixDescription* makeModifierPrefix(InternalSymbolCommander& commander) {
    return new mdlCmdStrMng_Modifier(commander);
}
