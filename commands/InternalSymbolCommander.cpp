// commands/InternalSymbolCommander.cpp
#include "commands/InternalSymbolCommander.h"

#include "commands/ModelCommand.h"
#include "commands/mdlCmdErrorManager.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The order of registration, which is also the order "ListCmd" shows. The last three read the
// lines the text save writes for free segments, free arcs and rigid joints.
const char* const kRegistrationOrder[] = {
    "Quit", "Clear", "ClearKin", "Dump", "SaveModel", "Calc", "Sleep", "Optimize", "Fix", "Unfix",
    "SnapShot", "PathOfPoint", "CalcPath", "TypeID", "TypeOrder", "SetSwitchTo", "CurrentFeat",
    "Remove", "Hide", "Anim", "ObjPosProt", "Test", "Show", "ActionMode", "PlanEntry", "StartPlan",
    "StopPlan", "SetPlan", "UnsetPlan", "Feat", "Param", "Fix1D", "SetPoint2", "Point2", "Line2",
    "Circle2", "IncConfig", "ResetConfigs", "SetConfig", "CNInFeature", "Connect", "XHS", "VtoV",
    "VslV", "VeqV", "LtoL", "LagL", "LeqL", "VonL", "VonC", "LtgC", "CtgC", "ObjNode", "CnsNode",
    "Swj", "Slj", "PoB", "Bar", "PoW", "PiLP", "ForceArrow", "GenevaMec4", "Wheel", "Spring",
    "PiezoStick", "LinDrv", "DefineContour", "ContourCornerFrom_Pt", "CloseContour",
    "DefineRigidShape", "AddVertexToRigidShape", "CloseRigidShape", "DefineShape",
    "LineSegFrom_XY", "LineSegFrom_Pt", "ArcFrom_XYA", "CloseShape", "LnEq", "Sin", "Cos", "Abs",
    "CNIfCond", "SetLimits", "SetAttributes", "LSeg", "CN2_Arc", "Rgj",
};

// Searches the family tables in the order listed and compares words exactly, so case counts. A
// word that stood in two tables would be taken from the earlier one; null means that no family has
// it.
const CommandMaker* findMaker(const char* word) {
    // The braced list holds pointers because an initializer list cannot hold references; the
    // tables themselves are not copied.
    for (const auto* family : {&modelControlCommands(), &geometryCommands(), &constraintCommands(),
                               &componentCommands(), &conditionalCommands(), &shapeCommands(),
                               &animationCommands(), &planCommands()}) {
        for (const CommandMaker& maker : *family)
            if (std::strcmp(maker.word, word) == 0) return &maker;
    }
    return nullptr;
}

}  // namespace

SymbolCommander* createCommander() { return new InternalSymbolCommander(new SymbolManager); }

// The drawing must not be null, since its solver context is read at once. The base starts without
// an error manager and gets the model's one in the body, before any command is registered.
InternalSymbolCommander::InternalSymbolCommander(SymbolManager* symbolManager)
    : CmdStrManager(nullptr), symbolManager(symbolManager) {
    setErrorManager(new mdlCmdErrorManager);
    setContext(symbolManager->solverContext());
    // A virtual call inside a constructor runs this class's version, even when a derived class
    // overrides it.
    registerCommands();
}

InternalSymbolCommander::~InternalSymbolCommander() = default;

// Stops at the first failure and keeps what was added until then. The prefixes come last, so a
// failure among the commands leaves both of them out.
bool InternalSymbolCommander::registerCommands() {
    // This list decides what exists for command lines: a maker added to a family's table is not
    // registered until its word stands here too.
    for (const char* word : kRegistrationOrder) {
        const CommandMaker* maker = findMaker(word);
        if (maker == nullptr) {
            std::fprintf(stderr, "ERROR: InternalSymbolCommander: no command \"%s\" to register\n",
                         word);
            return false;
        }
        CmdDescription* description = maker->make(*this);
        // A refused description still belongs to this method and is deleted; an accepted one is
        // not touched here again.
        if (!addCommand(description)) {
            delete description;
            return false;
        }
    }
    for (auto make : {makeInactivePrefix, makeModifierPrefix}) {
        PrefixDescription* prefix = make(*this);
        if (!addPrefix(prefix)) {
            delete prefix;
            return false;
        }
    }
    return true;
}

// Only a line that passes the length check and has a first word reaches the interpreter. Its error
// number comes back in code, which picks the text of the message.
bool InternalSymbolCommander::executeCommandLine(const char* line) {
    if (line == nullptr || *line == '\0') return true;
    int code = CEC_noError;
    bool ok = false;
    // A line of exactly kMaxCommandLineLength characters still runs; one more gives
    // CEC_lineTooLong, and ok stays false so that the message below is written.
    if (std::strlen(line) > static_cast<std::size_t>(kMaxCommandLineLength)) {
        code = CEC_lineTooLong;
    } else {
        // The extra 1 takes in the terminating zero. word and rest are used while this buffer
        // lives, so executeLine has to be called inside this block.
        std::vector<char> copy(line, line + std::strlen(line) + 1);   // the caller's text stays
        char* word = nullptr;
        char* rest = nullptr;
        // Returns directly, past the message below, because a blank line has no command to report
        // on.
        if (!splitFirstWord(copy.data(), word, rest)) return false;
        ok = executeLine(code, word, rest);
    }
    // Prints the caller's line and not the copy, which splitting may have cut into pieces.
    if (!ok) std::fprintf(stderr, "Error %d in command line (%s)\n", code, errorText(code));
    return ok;
}

// This and the forwarding methods below use the drawing without a check, and the pointer is fixed
// at construction, so the drawing must stay alive as long as calls can arrive.
void InternalSymbolCommander::redraw() { symbolManager->redraw(); }
int InternalSymbolCommander::handleDown(double x, double y, int button) {
    return symbolManager->handleDown(x, y, button);
}
int InternalSymbolCommander::handleUp(double x, double y, int button) {
    return symbolManager->handleUp(x, y, button);
}
int InternalSymbolCommander::handleMove(double x, double y, int button) {
    return symbolManager->handleMove(x, y, button);
}
int InternalSymbolCommander::handleDrag(double x, double y, int button) {
    return symbolManager->handleDrag(x, y, button);
}
int InternalSymbolCommander::handleWheel(double x, double y, int delta) {
    return symbolManager->handleWheel(x, y, delta);
}
void InternalSymbolCommander::doAction(int code) { symbolManager->doAction(code); }
void InternalSymbolCommander::setMode(int mode) { symbolManager->setMode(mode); }
void InternalSymbolCommander::setElementType(int type) { symbolManager->setCreationType(type); }
int InternalSymbolCommander::getMode() const { return symbolManager->mode(); }
int InternalSymbolCommander::getElementType() const { return symbolManager->creationType(); }
// Flags are the drawing's int variables and values its double variables. The two are reached
// through separate calls, so a name has to be used with the pair that matches its type.
int InternalSymbolCommander::getNamedFlag(const char* name) const {
    return symbolManager->getIntVariable(name);
}
double InternalSymbolCommander::getNamedValue(const char* name) const {
    return symbolManager->getDoubleVariable(name);
}
void InternalSymbolCommander::setNamedFlag(const char* name, int value) {
    symbolManager->setIntVariable(name, value);
}
void InternalSymbolCommander::setNamedValue(const char* name, double value) {
    symbolManager->setDoubleVariable(name, value);
}
void InternalSymbolCommander::setDrawAssistant(DrawAssistant* da) { symbolManager->setDrawAssistant(da); }
void InternalSymbolCommander::setDialogManager(DialogManager* dm) { symbolManager->setDialogManager(dm); }
// The auxiliary object is the drawing's kinematics observer; getAuxObject reads the same one back.
void InternalSymbolCommander::setAuxObject(KinematicsObserver* observer) {
    symbolManager->setKinematicsObserver(observer);
}
void InternalSymbolCommander::setParameterPanel(ParameterPanel* panel) {
    symbolManager->setParameterPanel(panel);
}
// The object is kept as the drawing's solver option, which is also where getSolverCallback looks
// for it.
void InternalSymbolCommander::setSolverCallback(CNFeatureInfo* info) {
    symbolManager->setSolverOption(info);
}
void InternalSymbolCommander::addListener(SymbolManagerListener* listener) {
    symbolManager->addListener(listener);
}
DrawAssistant* InternalSymbolCommander::getDrawAssistant() const { return symbolManager->drawAssistant(); }
DialogManager* InternalSymbolCommander::getDialogManager() const { return symbolManager->dialogManager(); }
KinematicsObserver* InternalSymbolCommander::getAuxObject() const {
    return symbolManager->kinematicsObserver();
}
ParameterPanel* InternalSymbolCommander::getParameterPanel() const {
    return symbolManager->parameterPanel();
}
CNFeatureInfo* InternalSymbolCommander::getSolverCallback() const { return symbolManager->solverOption(); }
// Asks the drawing at each call, whereas the constructor handed the context to the interpreter
// once.
cnContext* InternalSymbolCommander::solverQuery() const { return symbolManager->solverContext(); }
