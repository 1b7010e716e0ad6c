// commands/InternalSymbolCommander.h
//
// InternalSymbolCommander: a SymbolCommander bound to one SymbolManager, and at the same time
// the interpreter that runs the whole model command set on that drawing. Pointer events and
// model operations are forwarded unchanged; command lines run through the interpreter, whose
// error texts include the model codes.
//
// Before editing: currentModifier and inactiveNext are set only while one line runs (the
// prefixes undo them at its end); the commands read them, nothing else keeps them.
#pragma once

#include "commands/CmdStrManager.h"
#include "commands/SymbolCommander.h"

#include <optional>
#include <string>

class InternalSymbolCommander : public SymbolCommander, public CmdStrManager {
public:
    // Binds the drawing (not owned), installs the model error texts, takes the drawing's
    // solver context for traces and registers the command set.
    explicit InternalSymbolCommander(SymbolManager* symbolManager);
    ~InternalSymbolCommander() override;

    // The whole command set behind the built-ins, then the prefixes "CNInactive", "Modifier".
    bool registerCommands() override;

    // An empty line is true; a line of white space false without a message; a failing line
    // writes "Error %d in command line (%s)\n" to standard error.
    bool executeCommandLine(const char* line) override;

    void redraw() override;
    int handleDown(double x, double y, int button) override;
    int handleUp(double x, double y, int button) override;
    int handleMove(double x, double y, int button) override;
    int handleDrag(double x, double y, int button) override;
    int handleWheel(double x, double y, int delta) override;
    void doAction(int code) override;
    void setMode(int mode) override;
    void setElementType(int type) override;
    int getMode() const override;
    int getElementType() const override;
    int getNamedFlag(const char* name) const override;
    double getNamedValue(const char* name) const override;
    void setNamedFlag(const char* name, int value) override;
    void setNamedValue(const char* name, double value) override;
    void setDrawAssistant(DrawAssistant* da) override;
    void setDialogManager(DialogManager* dm) override;
    void setAuxObject(KinematicsObserver* observer) override;
    void setParameterPanel(ParameterPanel* panel) override;
    void setSolverCallback(CNFeatureInfo* info) override;
    void addListener(SymbolManagerListener* listener) override;
    DrawAssistant* getDrawAssistant() const override;
    DialogManager* getDialogManager() const override;
    KinematicsObserver* getAuxObject() const override;
    ParameterPanel* getParameterPanel() const override;
    CNFeatureInfo* getSolverCallback() const override;
    cnContext* solverQuery() const override;
    SymbolManager* getSymbolManager() const override { return symbolManager; }

    // State the prefixes leave for the command of their line. currentModifier is a copy of the
    // relation word (the line's buffer is gone after the line).
    std::optional<std::string> currentModifier;
    int inactiveNext = 0;
    SymbolManager* const symbolManager;   // not owned
};
