// planar/cs_virtInterface2d.h
//
// cs_virtInterface2d: the only face of the planar constraint solver that elements, the symbol
// manager, commands and dialogs see. They describe constraints on transfer objects through it,
// drag elements with every constraint kept, step the alternative solutions of the plan and trace
// the solver. cs_2d (planar/cs_2d.h) is its one implementation, made by createPlanarSolver.
//
// Before editing: the order of the operations is fixed (the destructor first, then the 74 below);
// append, never reorder. Descriptions returned here are handles the solver owns: they stay valid
// as long as the solver, also after removeCns or removeElement took them out of the network.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CNFeatureInfo;
class CSConfigInfo2;
class CSTO2_circle;
class CSTO2_line;
class CSTO2_point;
class CSTO_param;
class CSTO_paramNFT;
class CSTransfObj;
class cnContext;
class extPlanDef;
class extPlanDefHandler2d;
class netDescr;

class cs_virtInterface2d {
public:
    virtual ~cs_virtInterface2d() = default;

    // ---- feature information, recorded plans and configurations ----
    // Not owned; attached to the manager (its attach result); its update runs after every rebuild.
    virtual int setFeatureInfo(CNFeatureInfo* info) = 0;
    virtual extPlanDefHandler2d* getExtPlanDefHandler() = 0;   // the solver's replay handler
    // Builds a plan from the recorded definition and evaluates changes on it from now on.
    virtual bool activateExtPlan(extPlanDef* definition) = 0;
    virtual void deactivateExtPlan() = 0;   // the solver's own planning applies again
    // (entry index, configuration) of every entry whose configuration follows from the current
    // positions and is not 0; true.
    virtual bool calcConfigs(extPlanDef* definition, std::vector<std::pair<int, int>>& configs) = 0;
    // (step index, configuration) of the manager's plan, nonzero ones; false without a plan.
    virtual bool collectConfigs(std::vector<std::pair<int, int>>& configs) = 0;
    virtual bool setPlanCfg(const char* stepName, int config) = 0;   // false without a plan
    virtual bool resetPlanCfg() = 0;    // every step to configuration 0; false without a plan
    virtual bool nextPlanCfg() = 0;     // odometer over all steps; false after the last
    // The plan's configuration text (empty without a plan), evaluating the plan first if asked.
    virtual void getPlanCfgText(std::string& text, bool evaluate) = 0;
    virtual cnContext* getContext() = 0;   // never null
    virtual cnContext* getContextSynced(int ignored) = 0;   // the same context

    // ---- descriptions ----
    // Drops every description using the element and resets the network; 0 for null.
    virtual int removeElement(CSTransfObj* element) = 0;
    virtual int removeCns(netDescr* description) = 0;       // 0 when nothing was removed
    virtual int deactivateCns(netDescr* description) = 0;   // 0 for null
    virtual int activateCns(netDescr* description) = 0;     // 0 for null
    // Exactly one of "==", ">=", "<=", ">", "<", "!=".
    virtual bool isValidRelation(const char* relation) = 0;
    // The solver-owned frozen parameter of the constant value: one object per value for the
    // solver's whole life (rebuilds keep it), so descriptions may use it.
    virtual CSTO_paramNFT* getCSTOConst(double value, const char* name) = 0;
    virtual void declareTransfObjA(CSTransfObj* object) = 0;   // the five declarations do nothing
    virtual void declarePoint(CSTO2_point* point) = 0;
    virtual void declareTransfObjB(CSTransfObj* object) = 0;
    virtual void declareTransfObjC(CSTransfObj* object) = 0;
    virtual void declareParam(CSTO_param* param) = 0;
    virtual void setCircleMidPoint(CSTO2_point* point, CSTO2_circle* circle) = 0;
    virtual void setCircleRadius(CSTO_param* radius, CSTO2_circle* circle) = 0;
    // Relation texts below: null or unknown means a plain equation.
    virtual netDescr* isSubFeatOf(CSTransfObj* sub, CSTransfObj* feature) = 0;   // null: either null
    virtual netDescr* aeqa(CSTO_param* a, CSTO_param* b) = 0;
    virtual netDescr* veqv(CSTO2_point* p, CSTO2_point* q) = 0;
    virtual netDescr* leql(CSTO2_line* l1, CSTO2_line* l2, int sense) = 0;   // sense 1: opposite
    // y = m·x + n; with simplify and no relation it may become an aeqa.
    virtual netDescr* lnEq(CSTO_param* y, CSTO_param* m, CSTO_param* x, CSTO_param* n,
                           const char* relation, bool simplify) = 0;
    virtual netDescr* sin(CSTO_param* y, CSTO_param* x, const char* relation) = 0;
    virtual netDescr* cos(CSTO_param* y, CSTO_param* x, const char* relation) = 0;
    virtual netDescr* atan2(CSTO_param* y, CSTO_param* a, CSTO_param* b, const char* relation) = 0;
    virtual netDescr* abs(CSTO_param* y, CSTO_param* x, const char* relation) = 0;
    virtual netDescr* vtov(CSTO2_point* p, CSTO2_point* q, CSTO_param* distance,
                           const char* relation) = 0;
    virtual netDescr* vslv(CSTO2_point* p, CSTO2_point* q, CSTO_param* angle) = 0;
    virtual netDescr* lagl(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* angle) = 0;
    virtual netDescr* ltol(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* distance, int sense) = 0;
    virtual netDescr* vinl(CSTO2_point* point, CSTO2_line* line) = 0;
    virtual netDescr* vinc(CSTO2_point* point, CSTO2_circle* circle) = 0;
    virtual netDescr* ltgc(CSTO2_line* line, CSTO2_circle* circle, int side) = 0;
    virtual netDescr* ctgc(CSTO2_circle* c1, CSTO2_circle* c2, int side) = 0;   // side 1: outside
    // While every condition holds (negated where its flag is nonzero) the then-descriptions are
    // on, else off; 0.
    virtual int addCondCnss(const char* name, const std::vector<netDescr*>& conditions,
                            const std::vector<int>& negations,
                            const std::vector<netDescr*>& thens) = 0;
    // Null unless the tag is given and there are exactly three points.
    virtual netDescr* hintXHSpts2(const CSConfigInfo2* tag,
                                  const std::vector<CSTO2_point*>& points) = 0;

    // ---- values and identities ----
    // The network object of the element's representative takes the source's value; 1.
    virtual int setCircleValue(CSTO2_circle* circle, const CSTO2_circle* source) = 0;
    virtual int setLineValue(CSTO2_line* line, const CSTO2_line* source) = 0;
    virtual int setPointValue(CSTO2_point* point, const CSTO2_point* source) = 0;
    virtual int setParamValue(CSTO_param* param, const CSTO_param* source) = 0;
    virtual void listPointMap(
        std::vector<std::pair<CSTO2_point*, std::vector<CSTO2_point*>>>& groups) = 0;
    virtual void collectIdentPoints(std::vector<CSTO2_point*>& points, CSTO2_point* point) = 0;
    virtual int notifyFixed(CSTransfObj* element) = 0;      // lists dirty, change forgotten; 1
    virtual int notifyReleased(CSTransfObj* element) = 0;   // the same; 1

    // ---- the change protocol: initChg, chg* per pointer move, stopChg ----
    // Nonzero on success, 0 on failure, 2 when the element has no network object.
    virtual int initChg(CSTransfObj* element, int handle) = 0;
    virtual int chgParam(CSTO_param* param, CSTO_param* source) = 0;   // 1 when evaluated
    virtual int chgPoint(CSTO2_point* point, CSTO2_point* source) = 0;
    virtual int chgLine(CSTO2_line* line, CSTO2_line* source) = 0;
    virtual int stopChg(CSTransfObj* element) = 0;
    // An element's value was changed outside a change; 0 when it is not in the network.
    virtual int notifyChg(CSTransfObj* element) = 0;
    virtual int makeConsistent(CSTransfObj* element) = 0;   // solve once; null: the whole network
    virtual void setActFeature(CSTransfObj* feature) = 0;   // null clears
    // Appends the manager's plan, or copies the plan saved at the last stopChg; true.
    virtual bool getExtPlanDef(extPlanDef* definition) = 0;

    // ---- settings ----
    virtual void setVerbose(int verbose) = 0;
    virtual void setTolerance(double tolerance) = 0;
    virtual void setMaxGuesses(int maxGuesses) = 0;   // negative values are ignored
    virtual void setUseTypeOrder(int use) = 0;
    virtual void setCanTryOtherPlan(int noRetry) = 0;   // nonzero switches the retry OFF
    virtual void setIterPlanType(int type) = 0;        // 1 -> 2, 2 -> 1, 3 -> 3, else 0

    // ---- diagnostics ----
    virtual void dbgParamSearch(int mode) = 0;   // mode 1 runs the search, others do nothing
    virtual void dumpBySwitches() = 0;
    // Opens (replacing) the call protocol; the protocol flag after the call (0 for null).
    virtual int dbgProtCallsToFile(const char* path) = 0;
    virtual bool dbgStopProtCallsToFile() = 0;   // false when none is open
    virtual bool dbgProtWrite(const char* text) = 0;   // false when none is open
    virtual int dbgProtCount() = 0;
    // What refused the latest change: the constraints of the plan step that failed, by name
    // and separated by ", ", else the object it computes; "" when no step failed.
    virtual std::string lastRefusal() const = 0;

    // ---- descriptions that others may come to repeat ----
    // The description stays on while the probe's value can be changed with it, and also when the
    // probe cannot be changed either way; it goes off when only without it the probe can be
    // changed. Decided before the next initChg or makeConsistent after every change of the
    // descriptions or the fixings, so guides added later are seen. 0 for a null description.
    virtual int dropWhenRepeated(netDescr* description, CSTransfObj* probe) = 0;
};

// The solver of one drawing; the caller owns it.
cs_virtInterface2d* createPlanarSolver();
