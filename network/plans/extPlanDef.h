// network/plans/extPlanDef.h
//
// extPlanDef: a recorded evaluation plan — one entry per step, naming the step's kind by its
// evaluator type id, its target, arguments and constraints by their transfer objects, and the
// configuration it had. Plans are recorded from live steps, printed, copied, edited by kind name
// and replayed into live steps through an extPlanDefHandler, which resolves the references to
// network elements and makes the steps (makeConstructor).
//
// Before editing: recorded plans outlive the elements they name (the symbol manager keeps them),
// so an entry keeps the names it recorded and its references are extPlanRef, which read null once
// the transfer object is destroyed. Never store a bare CSTransfObj* in an entry.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CSTransfObj;
class cn_element;
class cn_list;
class cn_arg;
class cn_lnEq;
class cn_atan2;
class ev_base;
class extPlanDefHandler;

// The name of an evaluator type id; null for 0, 3, 167 and ids outside 1 to 173.
const char* evaluatorTypeName(int id);
// The id of a kind name; 0 for an unknown name (and for the unnamed check step).
int evaluatorTypeId(const char* name);

// Plan purpose ids of the purpose names of the steps.
enum extPlanPurpose {
    extPurposeSimple = 0,    // "ev_simple"
    extPurposeGuess = 1,     // "ev_guess"
    extPurposeMeas = 2,      // "ev_meas"
    extPurposeChk = 3,       // "ev_chk"
    extPurposeCompos = 4,    // "ev_compos"
    extPurposeOther = 5,
};

// A reference from a recorded plan to a transfer object that becomes null when the transfer
// object is destroyed (CSTransfObj's destructor calls extPlanRefForget). Copies track too.
class extPlanRef {
public:
    extPlanRef() = default;
    explicit extPlanRef(CSTransfObj* object);
    extPlanRef(const extPlanRef& other);
    extPlanRef& operator=(const extPlanRef& other);
    ~extPlanRef();

    CSTransfObj* get() const { return object_; }   // null for a null or dead reference
    void reset(CSTransfObj* object = nullptr);
    const char* name() const;                       // the transfer object's name; null when none

private:
    friend void extPlanRefForget(const CSTransfObj* dying);
    CSTransfObj* object_ = nullptr;
};

// Every reference to the dying transfer object reads null from now on.
void extPlanRefForget(const CSTransfObj* dying);

class extPlanDefEntry {
public:
    extPlanDefEntry() = default;
    extPlanDefEntry(const extPlanDefEntry& other);   // same contents, not linked
    extPlanDefEntry& operator=(const extPlanDefEntry&) = delete;
    // From parts: names are taken from the references (the empty text for null); no constraints.
    extPlanDefEntry(int kind, CSTransfObj* target, extPlanDefHandler* handler,
                    const std::vector<CSTransfObj*>& args, int config);
    extPlanDefEntry(extPlanDefHandler* handler, ev_base* step);   // record (handler, step)
    virtual ~extPlanDefEntry() = default;

    // Records one simple step (kind, configuration, target, arguments, constraints); a null step
    // leaves the entry empty. Composite steps are recorded with extPlanDef::record.
    virtual void record(extPlanDefHandler* handler, ev_base* step);
    virtual ev_base* resolve();             // the handler's buildStep; null without a handler
    virtual ev_base* build();               // the handler's applyExtPlanDef; null without a handler
    virtual bool isGuess() const;           // kind name begins with "gs"
    virtual bool isMeasurement() const;     // "ms"
    virtual bool isPlainEvaluator() const;  // "ev" and no target
    virtual bool isTargetEvaluator() const; // "ev" and a target

    extPlanDefEntry* previous() const { return previous_; }
    extPlanDefEntry* next() const { return next_; }
    int getKind() const { return kind_; }
    void setKind(int kind) { kind_ = kind; }
    extPlanDefHandler* getHandler() const { return handler_; }
    void setHandler(extPlanDefHandler* handler) { handler_ = handler; }
    bool hasTarget() const { return hasTarget_; }   // recorded with a target, alive or not
    const extPlanRef& getTarget() const { return target_; }
    const std::string& getTargetName() const { return targetName_; }
    const std::vector<extPlanRef>& getArgs() const { return args_; }
    const std::vector<std::string>& getArgNames() const { return argNames_; }
    const std::vector<extPlanRef>& getCnss() const { return cnss_; }
    const std::vector<std::string>& getCnsNames() const { return cnsNames_; }
    int getConfig() const { return config_; }
    void setConfig(int config) { config_ = config; }

private:
    friend class extPlanDef;
    bool kindNameStarts(const char* prefix) const;

    extPlanDefEntry* previous_ = nullptr;
    extPlanDefEntry* next_ = nullptr;
    int kind_ = 0;
    extPlanDefHandler* handler_ = nullptr;
    bool hasTarget_ = false;
    extPlanRef target_;
    std::string targetName_;
    std::vector<extPlanRef> args_;
    std::vector<std::string> argNames_;
    std::vector<extPlanRef> cnss_;
    std::vector<std::string> cnsNames_;
    int config_ = 0;
};

class extPlanDef {
public:
    extPlanDef() = default;
    extPlanDef(const extPlanDef& other);            // copyFrom(other)
    extPlanDef& operator=(const extPlanDef&) = delete;
    virtual ~extPlanDef();

    extPlanDefEntry* append(extPlanDefEntry* entry);   // takes ownership; gives the entry
    extPlanDefEntry* clear();                          // deletes all entries, last first; null
    void copyFrom(const extPlanDef& other);            // clear, then copies of other's entries
    // Prints the plan to standard error with the names recorded in the entries, so a plan whose
    // elements died still prints.
    void dump() const;
    int maxGuessDepth() const;                         // deepest nesting of gs ... ms brackets
    // Entry index -> configuration, in increasing index order; every other entry gets 0. No
    // pair: nothing changes.
    void setConfigs(const std::vector<std::pair<int, int>>& pairs);

    // Records a live step: a simple step becomes one entry; a composite step appends the entries
    // of its own steps in its place (its toExtPlanDef calls record for each of them), so
    // iterative blocks keep their gs ... ms brackets.
    void record(extPlanDefHandler* handler, ev_base* step);

    extPlanDefEntry* first() const { return first_; }
    extPlanDefEntry* last() const { return last_; }
    int count() const { return count_; }

private:
    extPlanDefEntry* first_ = nullptr;
    extPlanDefEntry* last_ = nullptr;
    int count_ = 0;
};

// Resolves recorded references to network elements and makes steps; this base builds the scalar
// steps of the network core and resolves nothing (derived handlers know the elements).
class extPlanDefHandler {
public:
    virtual ~extPlanDefHandler() = default;

    virtual bool resolveTarget(CSTransfObj* reference, cn_element*& element);      // false
    virtual bool resolveArgument(CSTransfObj* reference, cn_element*& element);    // false
    virtual bool resolveConstraint(CSTransfObj* reference, cn_element*& element);  // false
    // Each reference's element (null when it fails) is appended; true when none failed.
    virtual bool resolveObjects(const std::vector<extPlanRef>& refs, std::vector<cn_element*>& elements);
    virtual bool resolveArgs(const std::vector<extPlanRef>& refs, std::vector<cn_element*>& elements);
    virtual bool resolveCnss(const std::vector<extPlanRef>& refs, std::vector<cn_element*>& elements);
    // Resolves the entry and makes its step; null when a reference does not resolve. The caller
    // owns the step.
    virtual ev_base* buildStep(extPlanDefEntry* entry);
    // The step of a kind over the target and constraints (kinds 0-3 and 7-10 here); null for
    // other kinds and for elements of the wrong class (with an ERROR line). Constraints the step
    // takes are removed from the list. The caller owns the step.
    virtual ev_base* makeConstructor(int kind, cn_element* target, cn_list& constraints, int config);
    virtual bool calcConfig(extPlanDefEntry* entry, int& config);   // false
    virtual ev_base* applyExtPlanDef(extPlanDefEntry* entry);       // null
    virtual const char* elementTypeName(const cn_element* element) const;   // "cn_element"
    virtual int kindOf(const cn_element* element) const;            // the element kind code; 0 for null
    virtual int purposeId(const char* name) const;                  // extPlanPurpose; 5 with a line
    virtual bool isGuessKind(int kind) const;
    virtual bool isGuessEntry(const extPlanDefEntry* entry) const;
};

// The casts of recorded elements; they throw cnElemCastException.
cn_arg* castToCnArg(cn_element* element);   // "can't cast cn_arg"
// Takes the first constraint of kind code 12 (13) out of the list: "no cn_lnEq found" when there
// is none, "can't cast cn_lnEq" when it is not one.
cn_lnEq* castToCnLnEq(cn_list& constraints);
cn_atan2* castToCnAtan2(cn_list& constraints);
