// symbols/SymbolManagerPlans.cpp
//
// Evaluation plans recorded by script under a name (start, entries, stop) and fixed in or
// released from the solver by name, the built-in fixed-plan test, and the dispatcher of the
// built-in tests and exports.
//
// Before editing: a definition refers to elements through their transfer objects only as
// extPlanRef, which read null once the element is gone; the solver judges whether a recorded
// step fits its client and sources when the plan is fixed, not when it is recorded.
#include "symbols/SymbolManager.h"
#include "symbols/PlanDefinitionCodes.h"

#include "elements/PrincipleElement.h"
#include "elements/SymbolPoint.h"
#include "network/plans/extPlanDef.h"
#include "planar/cs_virtInterface2d.h"
#include "planar/ev2_point.h"
#include "planar/extPlanDefHandler2d.h"

#include <cstdio>
#include <vector>

namespace {


bool refuse(int& code, int reason) {
    code = reason;
    return false;
}

// The fixed-plan test's state lives for the process, whatever drawing it was built in.
struct TestPlanState {
    extPlanDef plan;
    bool fixNext = true;
};

TestPlanState& testPlanState() {
    static TestPlanState state;
    return state;
}

}  // namespace

void SymbolManager::PlanDefinitionDeleter::operator()(extPlanDef* definition) const {
    delete definition;
}

extPlanDef* SymbolManager::planDefinition(const char* name) const {
    if (name == nullptr) return nullptr;
    auto found = planDefinitions_.find(name);
    return found == planDefinitions_.end() ? nullptr : found->second.get();
}

bool SymbolManager::startPlanDef(int& code, const char* name) {
    if (runningPlanDefinition_ != nullptr) return refuse(code, kPlanStopFirst);
    if (name == nullptr || *name == '\0') return refuse(code, kPlanBadName);
    auto& slot = planDefinitions_[name];
    if (slot)
        slot->clear();
    else
        slot.reset(new extPlanDef());
    runningPlanDefinition_ = slot.get();
    return true;
}

bool SymbolManager::stopPlanDef(int& code, const char* name) {
    extPlanDef* definition = planDefinition(name);
    if (definition == nullptr) return refuse(code, kPlanUnknownName);
    if (definition != runningPlanDefinition_) return refuse(code, kPlanNotRecording);
    runningPlanDefinition_ = nullptr;
    return true;
}

bool SymbolManager::definePlanEntry(int& code, int wordCount, const char* const* words) {
    if (runningPlanDefinition_ == nullptr) return refuse(code, kPlanStartFirst);
    if (wordCount < 1 || words == nullptr) return refuse(code, kPlanTooFewWords);
    const int kind = evaluatorTypeId(words[0]);
    if (kind == 0) return refuse(code, kPlanUnknownKind);
    if (wordCount < 2) return refuse(code, kPlanTooFewWords);
    PrincipleElement* clientElement = findElement(words[1]);
    if (clientElement == nullptr) return refuse(code, kPlanUnknownClient);
    CSTransfObj* client = clientElement->transferObject();
    if (client == nullptr) return refuse(code, kPlanClientNotSolved);
    std::vector<CSTransfObj*> sources;
    for (int i = 2; i < wordCount; ++i) {
        PrincipleElement* source = findElement(words[i]);
        if (source == nullptr) return refuse(code, kPlanUnknownSource);
        if (source->transferObject() == nullptr) return refuse(code, kPlanSourceNotSolved);
        sources.push_back(source->transferObject());
    }
    extPlanDefHandler* handler = solver_ != nullptr ? solver_->getExtPlanDefHandler() : nullptr;
    runningPlanDefinition_->append(new extPlanDefEntry(kind, client, handler, sources, 0));
    return true;
}

bool SymbolManager::activatePlanDef(int& code, const char* name) {
    extPlanDef* definition = planDefinition(name);
    if (definition == nullptr) return refuse(code, kPlanUnknownName);
    if (solver_ == nullptr) return refuse(code, kPlanRefused);
    if (!solver_->activateExtPlan(definition)) {
        // A refused plan stays in the solver with empty steps in place of those it could not
        // build; solving with it would leave those elements wherever they happen to be.
        solver_->deactivateExtPlan();
        return refuse(code, kPlanRefused);
    }
    std::printf("plan fixed\n");
    std::fflush(stdout);
    return true;
}

bool SymbolManager::deactivatePlanDef(int& code, const char* name) {
    if (planDefinition(name) == nullptr) return refuse(code, kPlanUnknownName);
    if (solver_ != nullptr) solver_->deactivateExtPlan();
    std::printf("plan unfixed\n");
    std::fflush(stdout);
    return true;
}

void SymbolManager::testPlan() {
    TestPlanState& state = testPlanState();
    if (state.plan.count() == 0) {
        SymbolPoint* a = createPoint(-0.2, 0.0, 0, "A", nullptr);
        SymbolPoint* b = createPoint(0.2, 0.0, 0, "B", nullptr);
        SymbolPoint* c = createPoint(0.1, 0.2, 0, "C", nullptr);
        SymbolPoint* d = createPoint(0.3, 0.3, 0, "D", nullptr);
        SymbolPoint* e = createPoint(0.1, -0.3, 0, "E", nullptr);
        createVtoV(a, c, nullptr, "AtoC", nullptr, nullptr);
        createVtoV(b, c, nullptr, "BtoC", nullptr, nullptr);
        createVtoV(c, d, nullptr, "CtoD", nullptr, nullptr);
        createVtoV(b, d, nullptr, "BtoD", nullptr, nullptr);
        createVtoV(b, e, nullptr, "BtoE", nullptr, nullptr);
        // B on its circle about E, then C and D each where two circles meet.
        extPlanDefHandler* handler = solver_ != nullptr ? solver_->getExtPlanDefHandler() : nullptr;
        state.plan.append(new extPlanDefEntry(evKindPtVtov, b->transferObject(), handler,
                                              {e->transferObject()}, 0));
        state.plan.append(new extPlanDefEntry(evKindPtDd, c->transferObject(), handler,
                                              {a->transferObject(), b->transferObject()}, 0));
        state.plan.append(new extPlanDefEntry(evKindPtDd, d->transferObject(), handler,
                                              {c->transferObject(), b->transferObject()}, 0));
    }
    if (state.fixNext) {
        state.fixNext = false;
        if (solver_ != nullptr) solver_->activateExtPlan(&state.plan);
        std::printf("test plan fixed\n");
    } else {
        state.fixNext = true;
        if (solver_ != nullptr) solver_->deactivateExtPlan();
        std::printf("test plan unfixed\n");
    }
    std::fflush(stdout);
}

bool SymbolManager::runTest(int number) {
    switch (number) {
    case 0:
        return generateCremonaPlan();
    case 1:
        testPlan();
        break;
    case 2:
        selectAll();
        deleteSelection();
        if (solver_ != nullptr) solver_->dbgParamSearch(1);
        break;
    case 3:
        wheelConnectionTest();
        break;
    case 4:
        gearRackConnectionTest();
        break;
    default:
        exportCinderella("cindy");
        break;
    }
    return true;
}
