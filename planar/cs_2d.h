// planar/cs_2d.h
//
// cs_2d: the planar constraint solver behind cs_virtInterface2d. It keeps the user's constraints
// as descriptions (planar/netDescr.h) and rebuilds its network from them whenever they changed:
// identities first, so that merged transfer objects share one network object, then the rest.
// It is at once the network's manager, the owner the descriptions notify and the replayer of
// recorded plans in the plane.
//
// Before editing: every rebuild kills the whole network. Nothing may keep a network object across
// transferCnss or removeElement; the change in progress is remembered by its element and its
// network object taken anew after each rebuild (renewChange).
#pragma once

#include "network/CNManager.h"
#include "network/containers/KVNArray.h"
#include "network/containers/PointerIndex.h"
#include "network/plans/extPlanDef.h"
#include "planar/CN2D_transformer.h"
#include "planar/CNCondCnssHandlerND.h"
#include "planar/cs_virtInterface2d.h"
#include "planar/extPlanDefHandler2d.h"
#include "planar/netDescr.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ev_solver;

class cs_2d : public cs_virtInterface2d,
              public CNManager,
              public netDescrBoss,
              public extPlanDefHandler2d {
public:
    cs_2d();
    // Closes the protocol, resets the network, deletes the external plan and every description.
    ~cs_2d() override;
    cs_2d(const cs_2d&) = delete;
    cs_2d& operator=(const cs_2d&) = delete;

    // ---- cs_virtInterface2d (see there) ----
    int setFeatureInfo(CNFeatureInfo* info) override;
    extPlanDefHandler2d* getExtPlanDefHandler() override;
    bool activateExtPlan(extPlanDef* definition) override;
    void deactivateExtPlan() override;
    bool calcConfigs(extPlanDef* definition, std::vector<std::pair<int, int>>& configs) override;
    bool collectConfigs(std::vector<std::pair<int, int>>& configs) override;
    bool setPlanCfg(const char* stepName, int config) override;
    bool resetPlanCfg() override;
    bool nextPlanCfg() override;
    void getPlanCfgText(std::string& text, bool evaluate) override;
    cnContext* getContext() override;   // also the manager's context
    cnContext* getContextSynced(int ignored) override;
    bool holdsPlace(const cn_object* object) const override;   // points and circles
    int removeElement(CSTransfObj* element) override;
    int removeCns(netDescr* description) override;
    int deactivateCns(netDescr* description) override;
    int activateCns(netDescr* description) override;
    bool isValidRelation(const char* relation) override;
    CSTO_paramNFT* getCSTOConst(double value, const char* name) override;
    void declareTransfObjA(CSTransfObj* object) override;
    void declarePoint(CSTO2_point* point) override;
    void declareTransfObjB(CSTransfObj* object) override;
    void declareTransfObjC(CSTransfObj* object) override;
    void declareParam(CSTO_param* param) override;
    void setCircleMidPoint(CSTO2_point* point, CSTO2_circle* circle) override;
    void setCircleRadius(CSTO_param* radius, CSTO2_circle* circle) override;
    netDescr* isSubFeatOf(CSTransfObj* sub, CSTransfObj* feature) override;
    netDescr* aeqa(CSTO_param* a, CSTO_param* b) override;
    netDescr* veqv(CSTO2_point* p, CSTO2_point* q) override;
    netDescr* leql(CSTO2_line* l1, CSTO2_line* l2, int sense) override;
    netDescr* lnEq(CSTO_param* y, CSTO_param* m, CSTO_param* x, CSTO_param* n,
                   const char* relation, bool simplify) override;
    netDescr* sin(CSTO_param* y, CSTO_param* x, const char* relation) override;
    netDescr* cos(CSTO_param* y, CSTO_param* x, const char* relation) override;
    netDescr* atan2(CSTO_param* y, CSTO_param* a, CSTO_param* b, const char* relation) override;
    netDescr* abs(CSTO_param* y, CSTO_param* x, const char* relation) override;
    netDescr* vtov(CSTO2_point* p, CSTO2_point* q, CSTO_param* distance,
                   const char* relation) override;
    netDescr* vslv(CSTO2_point* p, CSTO2_point* q, CSTO_param* angle) override;
    netDescr* lagl(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* angle) override;
    netDescr* ltol(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* distance, int sense) override;
    netDescr* vinl(CSTO2_point* point, CSTO2_line* line) override;
    netDescr* vinc(CSTO2_point* point, CSTO2_circle* circle) override;
    netDescr* ltgc(CSTO2_line* line, CSTO2_circle* circle, int side) override;
    netDescr* ctgc(CSTO2_circle* c1, CSTO2_circle* c2, int side) override;
    int addCondCnss(const char* name, const std::vector<netDescr*>& conditions,
                    const std::vector<int>& negations,
                    const std::vector<netDescr*>& thens) override;
    netDescr* hintXHSpts2(const CSConfigInfo2* tag,
                          const std::vector<CSTO2_point*>& points) override;
    int setCircleValue(CSTO2_circle* circle, const CSTO2_circle* source) override;
    int setLineValue(CSTO2_line* line, const CSTO2_line* source) override;
    int setPointValue(CSTO2_point* point, const CSTO2_point* source) override;
    int setParamValue(CSTO_param* param, const CSTO_param* source) override;
    void listPointMap(
        std::vector<std::pair<CSTO2_point*, std::vector<CSTO2_point*>>>& groups) override;
    void collectIdentPoints(std::vector<CSTO2_point*>& points, CSTO2_point* point) override;
    int notifyFixed(CSTransfObj* element) override;
    int notifyReleased(CSTransfObj* element) override;
    int initChg(CSTransfObj* element, int handle) override;
    int chgParam(CSTO_param* param, CSTO_param* source) override;
    int chgPoint(CSTO2_point* point, CSTO2_point* source) override;
    int chgLine(CSTO2_line* line, CSTO2_line* source) override;
    int stopChg(CSTransfObj* element) override;
    int notifyChg(CSTransfObj* element) override;
    int makeConsistent(CSTransfObj* element) override;
    void setActFeature(CSTransfObj* feature) override;
    bool getExtPlanDef(extPlanDef* definition) override;
    void setVerbose(int verbose) override;
    void setTolerance(double tolerance) override;
    void setMaxGuesses(int maxGuesses) override;
    void setUseTypeOrder(int use) override;
    void setCanTryOtherPlan(int noRetry) override;
    void setIterPlanType(int type) override;
    // Mode 1 runs the search for at most paramSearchIterations() iterations.
    void dbgParamSearch(int mode) override;
    void dumpBySwitches() override;
    int dbgProtCallsToFile(const char* path) override;
    bool dbgStopProtCallsToFile() override;
    bool dbgProtWrite(const char* text) override;
    int dbgProtCount() override;
    // A replayed external plan fails as a whole and names nothing.
    std::string lastRefusal() const override
    {
        return extPlan_ != nullptr ? std::string() : refusedBy();
    }
    int dropWhenRepeated(netDescr* description, CSTransfObj* probe) override;

    // ---- added behind the interface ----
    virtual void printPlans();      // the external plan, then the manager's, each when present
    virtual int dbgProtNextNo();    // the next protocol number (the first line is 1)
    // Rebuilds the network from the active descriptions when a list or a value is dirty; true
    // when it rebuilt. A change in progress is prepared again on the new network.
    virtual bool transferCnss();

    // ---- overrides of the bases ----
    // The constant also gets a parameter entry in the transformer, marked as made by the manager.
    cn_arg* makeConstArg(double value, const char* name) override;
    // One step of a change: evaluate, copy values to merged elements, switch conditional
    // descriptions, and evaluate again on the rebuilt network when one came on.
    int changeDoubles(cn_object* object, unsigned& selector, double x, double y, double z) override;
    void notify(netDescr* description) override;   // identity list dirty
    bool resolveTarget(CSTransfObj* reference, cn_element*& element) override;   // translatePlanName
    ev_base* applyExtPlanDef(extPlanDefEntry* entry) override;

    // The recorded element's network object through its representative; false (with a line on
    // standard output) when it runs the other way or stands for another element.
    bool translatePlanName(CSTransfObj* element, cn_object** object);

    // "==" 0, ">=" 1, "<=" 2, ">" 3, "<" 4, "!=" 5 as whole strings; null or other -1 (plain).
    static int parseRelation(const char* text);
    static const char* relationName(int relation);   // the six texts, "=" for -1, "??" else

    // ---- inspection (tests and dumps) ----
    const KVNArray<netDescr*>& identityList() const { return identityList_; }
    const KVNArray<netDescr*>& constraintList() const { return constraintList_; }
    bool identityListDirty() const { return identityDirty_ != 0; }
    bool constraintListDirty() const { return constraintDirty_ != 0; }
    bool valuesDirty() const { return valuesDirty_ != 0; }
    CSTransfObj* changedElement() const { return changedElement_; }
    cn_object* changedObject() const { return changedObject_; }
    ev_solver* externalPlan() const { return extPlan_; }
    CN2D_transformer& transformer() { return transformer_; }
    CNCondCnssHandlerND& condHandler() { return condHandler_; }
    int verbose() const { return verbose_; }
    // Iterations of one parameter search: the search has no end of its own, and it runs on the
    // caller's (the GUI's) thread, so a run is kept to a few seconds.
    static constexpr int kDefaultParamSearchIterations = 50;
    int paramSearchIterations() const { return paramSearchIterations_; }
    void setParamSearchIterations(int n) { paramSearchIterations_ = n; }

private:
    // Creation: keeps the description for the solver's life, files it, marks the list dirty.
    netDescr* addIdentity(netDescr* description);
    netDescr* addConstraint(netDescr* description);
    netDescr* own(netDescr* description);
    // Appends the description to the list and indexes it by its place and its transfer objects.
    void file(KVNArray<netDescr*>& list, netDescr* description);
    static bool isListedIn(const KVNArray<netDescr*>& list, const netDescr* description);
    // Takes the descriptions at the given indexes out of the list (sorted in place), each after
    // the conditional constraints let go of it. Order and result are those of a walk from the
    // front that moves the last description into each hole and looks at that index again.
    void dropListed(KVNArray<netDescr*>& list, std::vector<unsigned>& indexes);
    int notifyFixChanged(CSTransfObj* element);
    // The descriptions or the fixings changed: the droppable descriptions are decided again.
    void structureChanged() { ++structureRevision_; }
    // Switches each droppable description on or off for the structure as it is now; outside a
    // change only, and not while it runs itself (its probes begin and end changes).
    void settleDroppable();
    // initChg succeeds on it (the change is ended again), asked of the first distribution alone:
    // whether a repeated constraint leaves the probe a DOF, not whether another would.
    bool canChange(CSTransfObj* probe);
    bool needsRebuild() const;
    void rebuildNetwork();   // the rebuild itself, once something is dirty
    void printDescriptionForRebuild(const netDescr* description) const;
    // After a rebuild while a change is open: the changed object anew from the changed element,
    // the change prepared again (with DBG_B_AUTO_PLAN off; the steps prepare themselves when on).
    void renewChange();
    // The network object a change of the element moves: a circle's mid point moves its circle.
    cn_object* changeObjectOf(CSTransfObj* element);
    // The same inside a change step that switched descriptions: rebuilt when dirty and prepared
    // again without starting anew, so the step's stopwatch and hooks run once. 0 when no plan.
    int prepareWithinStep(unsigned& selector);
    void forgetChange();
    // The external plan after the source's value (x, y, z as the manager's plan is fed) went
    // in: assign and commit on success (the element's own object when it has one), else roll
    // back. No commit object: a first solve, no move.
    int evaluateExternalPlan(cn_object* commit, double x, double y, double z);
    // What chgParam/chgPoint/chgLine share on the manager's plan: the change object, one
    // changeDoubles, the dump of a rejected step. operation names the caller in messages, noun
    // what it changes.
    int changeStep(CSTransfObj* element, const char* operation, const char* noun,
                   bool rebuildAgain, double x, double y, double z);
    void dumpState(const char* closingLine);   // graph level 0, objects, the closing line
    ev_base* currentPlan() const;   // the external plan when active, else the manager's
    void refreshPlanCfgText(bool evaluate);
    void announcePlanCfg();

    std::vector<std::unique_ptr<netDescr>> descriptions_;   // every description ever made
    extPlanDef ownPlan_;                                     // saved by the last stopChg
    CNCondCnssHandlerND condHandler_;
    int identityDirty_ = 0;
    int constraintDirty_ = 0;
    int valuesDirty_ = 0;
    KVNArray<netDescr*> identityList_;
    KVNArray<netDescr*> constraintList_;
    // Deleting a drawing removes every element, and each removal must find the descriptions that
    // use the element: a walk over all of them would make deleting n elements cost n². So each
    // transfer object has the descriptions filed with it (one taken out since stays until the
    // object goes, and is passed over as it is no longer listed); each description knows its
    // index in its list (netDescr::listIndex), for removal without a search. They are kept at the
    // place the object carries (CSTransfObj::solverPlace), places being handed out in filing order
    // so that a build fills them one after another; an object placed by another solver is kept
    // by its address instead.
    struct ObjectUsers {
        const CSTransfObj* object = nullptr;   // null: a free place
        std::vector<netDescr*> descriptions;
    };
    std::vector<ObjectUsers> usersByPlace_;
    std::vector<unsigned> freePlaces_;
    PointerIndex<std::vector<netDescr*>> descriptionsOf_;
    ObjectUsers* placeOf(const CSTransfObj* object);               // null unless placed here
    std::vector<netDescr*>& usersOf(const CSTransfObj* object);    // made when missing
    std::vector<netDescr*> takeUsersOf(const CSTransfObj* object); // forgets them
    std::vector<netDescr*> takeKeptByAddress(const CSTransfObj* object);   // forgets them
    std::vector<unsigned> droppedIndexes_;   // removeElement's buffer, kept to spare an allocation
    CSTransfObj* changedElement_ = nullptr;
    cn_object* changedObject_ = nullptr;
    unsigned handle_ = 0;
    CN2D_transformer transformer_;
    int verbose_ = 0;
    ev_solver* extPlan_ = nullptr;   // owned
    FILE* protocolFile_ = nullptr;
    unsigned char protocolOn_ = 0;
    int protocolCount_ = 0;
    std::string planCfgText_;   // the one buffer getPlanCfgText fills
    CNFeatureInfo* attachedFeatureInfo_ = nullptr;   // not owned; updated after each rebuild
    int paramSearchIterations_ = kDefaultParamSearchIterations;
    struct Droppable {
        netDescr* description;
        CSTransfObj* probe;
    };
    std::vector<Droppable> droppable_;
    unsigned structureRevision_ = 0;
    unsigned settledRevision_ = 0;
    bool settling_ = false;
};
