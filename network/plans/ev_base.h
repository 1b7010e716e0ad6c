// network/plans/ev_base.h
//
// ev_base: one step of an evaluation plan — it computes a target object from objects already
// known, guesses a free parameter, checks or measures constraints, or holds a sequence of steps.
// The plan runs evaluate() of every step, then assign() on success or rollback() on failure.
// A step may have several solution configurations (branches); the manager chooses, fixes and
// steps through them. The virtual operations keep one fixed order (derived classes append theirs),
// and the base operations that a concrete step must override write a trace to standard error.
#pragma once

#include "network/containers/NetworkMemory.h"

#include <cstdio>
#include <map>
#include <string>

class cn_constr;
class cn_element;
class cn_list;
class cn_object;
class extPlanDef;
class extPlanDefHandler;
class XmlObjectCollection;
class XmlWriter;

// Evaluator type ids of the steps of the network core (recorded plans store them).
enum evKindId {
    evKindFail = 1,
    evKindNop = 2,
    evKindChk = 3,
    evKindArgSin = 4,
    evKindArgCos = 5,
    evKindArgAbs = 6,
    evKindArgLnEq = 7,
    evKindArgAtan2 = 8,
    evKindArgNone = 9,
    evKindGsArg = 10,
    evKindMsSin = 150,
    evKindMsCos = 151,
    evKindMsAbs = 152,
    evKindMsLnEq = 153,
    evKindMsAtan2 = 154,
    evKindLast = 173,
};

// The root of every step; it has no operations of its own.
class ev_errSrc {
public:
    virtual ~ev_errSrc() = default;
};

class ev_base : public ev_errSrc, public InNetworkMemory {
public:
    explicit ev_base(const char* name);   // null gives the empty name

    virtual double getRootValue() const;       // the root step's rootValue
    virtual ev_base* getRoot() const;          // follows parent links to a step without parent
    virtual ev_base* getParent() const { return parent_; }
    virtual void setParent(ev_base* parent) { parent_ = parent; }
    virtual void countLevels(int* deepest, int level);   // nothing: composites count nesting
    ~ev_base() override;
    ev_base(const ev_base&) = delete;
    ev_base& operator=(const ev_base&) = delete;
    virtual const char* getTypeName() const;   // "??? unnamed type"; concrete classes their own
    virtual int getKindId() const;             // evaluator type id of a recorded plan; 0 here
    virtual int countUsedEquations() const;
    virtual int countMissingDOF() const;
    virtual void setEpsZeroY(double eps);      // nothing: composites hand it to their zero finders

    // Start values for the step: a position with an optional direction (null keeps the old one)
    // and a mode (0: the cursor gives a position, else a direction), or three doubles. 0: this
    // step takes none.
    virtual int init_arg(const double* position, const double* direction, int mode);
    virtual int init_arg(double x, double y, double z);
    virtual int evaluate();                    // 0: failed, no value changed
    virtual int reset();                       // before a series of evaluations; 1
    virtual void assign();                     // commits the evaluated values
    virtual void rollback();                   // restores the evaluation values
    // 1 when the step computes the element; the scope (which steps count) is read by composites.
    virtual int computes(const cn_element* element, int scope) const;
    virtual double getError() const { return error_; }

    // Solution configurations. setConfig ignores the fixed flag; resetConfig and nextConfig
    // leave a fixed step alone, and nextConfig reports a fixed step as wrapped.
    virtual int getNumConfigs() const { return numConfigs_; }
    virtual int getConfig() const { return config_; }
    virtual int isConfigFixed() const { return configFixed_; }
    virtual bool setConfig(int i);             // false and no change unless 0 <= i < getNumConfigs()
    virtual bool setConfigFixed(int fixed);
    virtual bool setConfigByName(const char* name, int i);   // exact, case-sensitive name
    virtual int resetConfig();                 // config 0 unless fixed; 1
    virtual bool nextConfig();                 // false when it wrapped to 0 (always on a fixed step)
    virtual void appendConfigText(std::string& text);   // "[name:config of numConfigs]"

    // Writes the step's element(s) of the network XML and registers the objects it refers to;
    // gives the number of "entry" elements written.
    virtual int writeXml(XmlWriter& writer, XmlObjectCollection& ids);
    virtual void iterationHook();              // nothing: the hybrid iterative step uses it
    virtual int isSimpleStep() const;          // 1; composites 0
    virtual int isGuess() const;               // 0; guess steps 1
    // False; composites append an entry per step, made with the handler.
    virtual bool toExtPlanDef(extPlanDefHandler* handler, extPlanDef* plan);
    virtual const char* getPurposeName() const;    // "-"
    virtual const char* getTargetTypeName() const; // "-"
    virtual const char* getCnsTypeName(int i) const;
    virtual const char* getArgTypeName(int i) const;
    virtual int getNumCnss() const;
    virtual int getNumArgs() const;
    virtual cn_constr* getCns(int i) const;    // null beyond the count
    virtual cn_constr* getCnsGrow(int i);      // grows the constraint array to i + 1 first
    virtual cn_object* getArg(int i) const;    // null beyond the count
    virtual cn_object* getArgAt(int i) const;  // the same; the one clearMark walks
    virtual cn_object* getTarget() const;
    virtual void collectCnss(cn_list& list);   // keeps the constraints of the list
    // "%s%s( %s )" (prefix, type, name) and per argument a line under the second prefix to the
    // file (standard error when null); gives the number of arguments listed.
    virtual int printIndented(const char* prefix, const char* prefix2, FILE* file);
    virtual void print_id();                   // to standard error
    virtual void printState(int which);        // to standard error
    virtual void printClient();                // the target, to standard error
    virtual void setMark(int mark) { mark_ = mark; }
    virtual int getMark() const { return mark_; }
    // Nothing unless the mark is m; else the mark becomes -1 and the steps that compute this
    // step's arguments are cleared with m, backwards through the plan.
    virtual void clearMark(int m);

    const char* getName() const { return name_.c_str(); }
    void setName(const char* name) { name_ = name == nullptr ? "" : name; }

protected:
    void setNumConfigs(int n) { numConfigs_ = n; }
    void setConfigValue(int config) { config_ = config; }

    double rootValue_ = 0.0;   // residual of a measurement, deficit of a failed construction
    double error_ = 0.0;       // a guess step's scaled parameter; a measurement's residual

private:
    ev_base* parent_ = nullptr;
    int mark_ = 0;
    std::string name_;
    int config_ = 0;
    int numConfigs_ = 0;
    int configFixed_ = 0;
};

// Evaluator type ids by kind name ("ev_nop" 2, "gs_arg" 10, "ms_lnEq" 153, ...); for a name
// given to several ids the lowest id. Filled at program start.
const std::map<std::string, int>& evaluatorKindIds();
// The kind name of an evaluator type id 0-173; null for ids without a name.
const char* evaluatorKindName(int id);
