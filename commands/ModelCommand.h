// commands/ModelCommand.h
//
// ModelCommand: what every command of the model command set shares. A command is one object
// with its word, usage, help text and word counts, registered by an InternalSymbolCommander and
// acting on that commander's drawing. Its execute writes the trace line
// "<class name>::execute(<params>)\n" when traces are on, then runs the command's body.
//
// The command families (geometry, constraints, components, model control, ...) each list their
// commands in a table of makers; InternalSymbolCommander::registerCommands adds them in the one
// fixed order that "ListCmd" shows.
#pragma once

#include "commands/CmdStrManager.h"
#include "commands/InternalSymbolCommander.h"
#include "elements/CommandText.h"   // kRadPerDeg: degrees of command lines to the factories' radians

#include <vector>

class PrincipleElement;
class SymbolManager;
class SymbolParam;

// The constant texts of one command.
struct CommandTexts {
    const char* className;   // trace name, e.g. "mdlCmdStrMng_Quit"
    const char* word;
    const char* usage;
    const char* help;
    int minParams;
    int maxParams;
};

class ModelCommand : public CmdDescription {
public:
    ModelCommand(InternalSymbolCommander& commander, const CommandTexts& texts)
        : CmdDescription(&commander), commander_(commander), texts_(texts) {}

    const char* getName() const override { return texts_.word; }
    const char* getUsage() const override { return texts_.usage; }
    const char* getHelp() const override { return texts_.help; }
    int getMinParams() const override { return texts_.minParams; }
    int getMaxParams() const override { return texts_.maxParams; }
    const char* className() const { return texts_.className; }

    // The trace line, then run().
    bool execute(int& code, char* params) final;

protected:
    // The command's body; params as for execute.
    virtual bool run(int& code, char* params) = 0;

    InternalSymbolCommander& commander() const { return commander_; }
    SymbolManager& symbols() const { return *commander_.symbolManager; }

    // splitParams into a vector sized getMaxParams; the words point into params.
    bool split(int& code, char* params, std::vector<char*>& words) const;
    // A number, or the name of an existing parameter (a value where a value is expected).
    bool isCoordinateLike(const char* word) const;
    // A value operand: an existing parameter of that name, else a number made into a new
    // parameter with createParam(value, status). Null (nothing made) for anything else.
    SymbolParam* valueOperand(const char* word, int status, double scale = 1.0) const;

    // What a look-up of word found; null leaves errorCode in code and notes the word as what the
    // line failed on.
    template <class Element>
    Element* found(int& code, Element* element, int errorCode, const char* word) const {
        if (element == nullptr) failOn(code, errorCode, word);
        return element;
    }
    // Leaves errorCode in code and notes the file or word the line failed on; false.
    bool failOn(int& code, int errorCode, const char* subject) const {
        code = errorCode;
        commander_.noteErrorSubject(errorCode, subject);
        return false;
    }
    // A creating command succeeds exactly when its factory made an element; else code 161.
    static bool created(int& code, const PrincipleElement* element);
    // The word as a number, or errorCode left in code and the word noted; true when it was one.
    bool readNumber(int& code, const char* word, int errorCode, double& value) const;
    // x and y from two words, or 104 / 105 for the first that is no number, noted as readNumber does.
    bool readPosition(int& code, const char* xWord, const char* yWord, double& x, double& y) const;

private:
    InternalSymbolCommander& commander_;
    const CommandTexts& texts_;
};

// One command of a family: its word and how to make it for a commander.
struct CommandMaker {
    const char* word;
    CmdDescription* (*make)(InternalSymbolCommander& commander);
};

// The families' tables. Each lists every command its file defines; the order inside a table
// does not matter (registration order is fixed in InternalSymbolCommander.cpp).
const std::vector<CommandMaker>& modelControlCommands();   // Quit, Clear, Dump, SaveModel, ...
const std::vector<CommandMaker>& geometryCommands();       // Feat, Param, Point2, Line2, ...
const std::vector<CommandMaker>& constraintCommands();     // VtoV ... CtgC, XHS, LnEq, Sin, ...
const std::vector<CommandMaker>& componentCommands();      // Swj, Slj, Bar, Wheel, Connect, ...
const std::vector<CommandMaker>& conditionalCommands();    // CNIfCond
const std::vector<CommandMaker>& shapeCommands();          // DefineShape, DefineContour, ...
const std::vector<CommandMaker>& animationCommands();      // Anim, PathOfPoint, CalcPath, ObjPosProt
const std::vector<CommandMaker>& planCommands();           // StartPlan ... SetConfig

PrefixDescription* makeInactivePrefix(InternalSymbolCommander& commander);   // "CNInactive"
PrefixDescription* makeModifierPrefix(InternalSymbolCommander& commander);   // "Modifier"
