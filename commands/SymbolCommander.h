// commands/SymbolCommander.h
//
// SymbolCommander: the one object through which the user interface drives a drawing. It is
// the canvas's listener (pointer events) and carries the model operations the main window calls;
// the base class does nothing. InternalSymbolCommander is the only real one.
#pragma once

#include "drawing/InteractManager.h"

class CNFeatureInfo;
class DialogManager;
class DrawAssistant;
class KinematicsObserver;
class ParameterPanel;
class SymbolManager;
class SymbolManagerListener;
class cnContext;

class SymbolCommander : public InteractManager {
public:
    ~SymbolCommander() override = default;

    // Runs one command line; the caller's text is never changed. The base runs nothing.
    virtual bool executeCommandLine(const char* line) { (void)line; return true; }
    virtual void doAction(int code) { (void)code; }
    virtual void setMode(int mode) { (void)mode; }
    virtual void setElementType(int type) { (void)type; }
    virtual int getMode() const { return 3; }
    virtual int getElementType() const { return 53; }
    virtual int getNamedFlag(const char* name) const { (void)name; return 0; }
    virtual double getNamedValue(const char* name) const { (void)name; return 0.0; }
    virtual void setNamedFlag(const char* name, int value) { (void)name; (void)value; }
    virtual void setNamedValue(const char* name, double value) { (void)name; (void)value; }
    virtual void setDrawAssistant(DrawAssistant* da) { (void)da; }
    virtual void setDialogManager(DialogManager* dm) { (void)dm; }
    virtual void setAuxObject(KinematicsObserver* observer) { (void)observer; }
    virtual void setParameterPanel(ParameterPanel* panel) { (void)panel; }
    virtual void setSolverCallback(CNFeatureInfo* info) { (void)info; }
    virtual void addListener(SymbolManagerListener* listener) { (void)listener; }
    virtual DrawAssistant* getDrawAssistant() const { return nullptr; }
    virtual DialogManager* getDialogManager() const { return nullptr; }
    virtual KinematicsObserver* getAuxObject() const { return nullptr; }
    virtual ParameterPanel* getParameterPanel() const { return nullptr; }
    virtual CNFeatureInfo* getSolverCallback() const { return nullptr; }
    virtual cnContext* solverQuery() const { return nullptr; }
    virtual SymbolManager* getSymbolManager() const { return nullptr; }
};

// A new InternalSymbolCommander bound to a new SymbolManager; the caller owns both (the
// commander never deletes its drawing: getSymbolManager hands it over).
SymbolCommander* createCommander();
