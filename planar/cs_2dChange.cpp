// planar/cs_2dChange.cpp
//
// cs_2d: the rebuild of the network from the descriptions, and the interactive change protocol
// the elements drive while the user drags (initChg, chgParam/chgPoint/chgLine per pointer move,
// stopChg), with notifyChg, makeConsistent, the configurations of the plan, the external plan
// built from a recorded definition and the two replay operations of the plane.
//
// A rebuild kills every network object. While a change is open the solver therefore keeps its
// element, and renewChange takes the element's new object and prepares the change again; a
// pointer kept from before the rebuild would be freed memory.
#include "planar/cs_2d.h"

#include "network/graph/cn_arg.h"
#include "network/graph/cn_constr.h"
#include "network/graph/cn_element.h"
#include "network/containers/cn_list.h"
#include "network/plans/ev_compos.h"
#include "network/graph/printableName.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kHandleUnused = ">>> Handle will not be used !!!   <<<\n";

}   // namespace

// ---- rebuild ----------------------------------------------------------------------------------

bool cs_2d::needsRebuild() const
{
    return identityDirty_ || constraintDirty_ ||
           (valuesDirty_ && !CNManager::getContext()->DBG_B_KEEPPLAN_AFTER_OBJCHG);
}

bool cs_2d::transferCnss()
{
    if (!needsRebuild())
        return false;
    rebuildNetwork();
    if (changedElement_ != nullptr)
        renewChange();
    return true;
}

void cs_2d::printDescriptionForRebuild(const netDescr* description) const
{
    if (!description->isActive()) {
        std::printf("DEACTIVATED: ");
        std::fflush(stdout);
    }
    description->print();
}

void cs_2d::rebuildNetwork()
{
    cnContext* context = getContext();
    stopChange(changedObject_, handle_);
    changedObject_ = nullptr;
    deactivateExtPlan();
    const bool trace = context->DBG_P_I3_CNSS2NET != 0;
    if (trace) {
        std::printf("\n\n################## Transfering Cnss ###############\n");
        std::printf("-------------- old cnss: ---------------\n");
        std::fflush(stdout);
        printResiduals(true);
        std::printf("\n------------ end old cnss: -------------\n");
    }
    transformer_.clear();
    resetNet();
    // A description makes about one dictionary entry, mostly its first use of a point or line.
    transformer_.reserveEntries(identityList_.count() + constraintList_.count());
    // Identities first: every later description then finds the merged objects.
    for (const KVNArray<netDescr*>* list : {&identityList_, &constraintList_}) {
        for (unsigned i = 0; i < list->count(); ++i) {
            netDescr* description = *list->at(i);
            if (trace)
                printDescriptionForRebuild(description);
            if (description->isActive())
                description->build();
        }
    }
    identityDirty_ = constraintDirty_ = valuesDirty_ = 0;
    if (trace) {
        std::printf("-------------- new cnss: ---------------\n");
        std::fflush(stdout);
        printResiduals(true);
        std::printf("\n------------ end new cnss: -------------\n");
    }
    if (attachedFeatureInfo_ != nullptr)
        attachedFeatureInfo_->update();
}

// Moved on its own, the mid point could only be placed by an iteration over one of its
// coordinates; the circle's own steps put the centre as near the given position as the circle's
// constraints allow.
cn_object* cs_2d::changeObjectOf(CSTransfObj* element)
{
    cn_object* object = transformer_.netObjectOf(element);
    if (auto* point = dynamic_cast<cn2_pt*>(object))
        for (int i = 0; i < point->numWholes(); ++i)
            if (auto* circle = dynamic_cast<cn2_crcl*>(point->getWholes().at(unsigned(i))))
                if (circle->midPoint() == point)
                    return circle;
    return object;
}

void cs_2d::renewChange()
{
    changedObject_ = changeObjectOf(changedElement_);
    cnContext* context = getContext();
    // A failed preparation leaves no plan: the next step is then rejected, not run on a stale one.
    if (changedObject_ != nullptr && !context->DBG_B_AUTO_PLAN)
        prepareForChange(changedObject_, handle_, context->DBG_B_MAX_DOFS, 1);
}

void cs_2d::forgetChange()
{
    changedElement_ = nullptr;
    changedObject_ = nullptr;
    handle_ = 0;
}

int cs_2d::removeElement(CSTransfObj* element)
{
    if (element == nullptr)
        return 0;
    const std::vector<netDescr*> descriptions = takeUsersOf(element);
    if (!descriptions.empty()) {
        for (KVNArray<netDescr*>* list : {&identityList_, &constraintList_}) {
            droppedIndexes_.clear();
            for (netDescr* description : descriptions)
                if (isListedIn(*list, description))
                    droppedIndexes_.push_back(description->listIndex());
            dropListed(*list, droppedIndexes_);
        }
    }
    // The network goes: end the manager's change on it first. The change itself survives unless
    // its own element is the one removed; the next step takes its object anew.
    stopChange(changedObject_, handle_);
    if (element == changedElement_)
        forgetChange();
    changedObject_ = nullptr;
    deactivateExtPlan();
    // Clearing walks all the room the transformer's tables ever took, even when they are empty:
    // after the first of many removals there is nothing to clear, only the network to reset.
    if (transformer_.isClear())
        resetNet();
    else
        transformer_.reset(element);
    // After the clear: the entries are gone, and only the bindings kept across it are searched.
    transformer_.forgetBindings(element);
    identityDirty_ = constraintDirty_ = 1;
    structureChanged();
    droppable_.erase(std::remove_if(droppable_.begin(), droppable_.end(),
                                    [element](const Droppable& d) { return d.probe == element; }),
                     droppable_.end());
    return attachedFeatureInfo_ != nullptr ? attachedFeatureInfo_->update() : 1;
}

void cs_2d::dropListed(KVNArray<netDescr*>& list, std::vector<unsigned>& indexes)
{
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // indexes[low, high) are the places still to empty, in rising order.
    size_t low = 0;
    size_t high = indexes.size();
    while (low < high) {
        const unsigned index = indexes[low];
        netDescr* description = *list.at(index);
        condHandler_.removeUsing(description);
        description->setListIndex(netDescr::kUnlisted);
        const unsigned last = list.count() - 1;
        list.removeAt(index);   // the last one moves into index
        if (index == last) {
            ++low;
        } else if (indexes[high - 1] == last) {
            --high;   // the one moved in goes too: index is emptied again
        } else {
            (*list.at(index))->setListIndex(index);
            ++low;
        }
    }
}

// ---- descriptions that others may come to repeat ------------------------------------------------

int cs_2d::dropWhenRepeated(netDescr* description, CSTransfObj* probe)
{
    if (description == nullptr)
        return 0;
    droppable_.push_back({description, probe});
    structureChanged();
    return 1;
}

bool cs_2d::canChange(CSTransfObj* probe)
{
    structuralProbe_ = true;
    const bool free = initChg(probe, 1) != 0;
    structuralProbe_ = false;
    stopChg(probe);
    return free;
}

// A repeated constraint counts as a constraint of its own: it takes a degree of freedom that the
// constraint it repeats holds already, so the probe could not move with it on.
void cs_2d::settleDroppable()
{
    if (settling_ || droppable_.empty() || settledRevision_ == structureRevision_ ||
        changedElement_ != nullptr || extPlan_ != nullptr)
        return;
    settling_ = true;
    droppable_.erase(std::remove_if(droppable_.begin(), droppable_.end(),
                                    [this](const Droppable& d) {
                                        return !isListedIn(constraintList_, d.description) &&
                                               !isListedIn(identityList_, d.description);
                                    }),
                     droppable_.end());
    for (const Droppable& d : droppable_) {
        d.description->activate();
        if (canChange(d.probe))
            continue;
        d.description->deactivate();
        if (!canChange(d.probe))
            d.description->activate();
    }
    settledRevision_ = structureRevision_;
    settling_ = false;
}

// ---- the change protocol ----------------------------------------------------------------------

int cs_2d::notifyChg(CSTransfObj* element)
{
    cn_object* object = transformer_.netObjectOf(element);
    if (object == nullptr) {
        if (verbose_)
            std::fprintf(stderr, "notifyChg : element not linked in net\n");
        return 0;
    }
    auto* arg = dynamic_cast<cn_arg*>(object);
    auto* param = dynamic_cast<CSTO_param*>(element);
    if (arg != nullptr && param != nullptr) {
        if (arg->getValue() != param->getValue())
            valuesDirty_ = 1;
        return 1;
    }
    auto* netPoint = dynamic_cast<cn2_pt*>(object);
    auto* point = dynamic_cast<CSTO2_point*>(element);
    if (netPoint != nullptr && point != nullptr) {
        const point_obj p = netPoint->getPoint();
        if (point->getX() != p.x || point->getY() != p.y)
            valuesDirty_ = 1;
        return 1;
    }
    return 0;
}

int cs_2d::initChg(CSTransfObj* element, int handle)
{
    settleDroppable();
    transferCnss();
    if (extPlan_ != nullptr) {
        forgetLastValue();
        return 1;
    }
    cnContext* context = getContext();
    if (context->DBG_B_AUTO_PLAN) {
        transformer_.setHandle(element, handle);
        changedObject_ = changeObjectOf(element);
        handle_ = unsigned(transformer_.getHandle(element));
        changedElement_ = element;
        if (!needsPrepare(changedObject_, handle_))
            return 1;
        return prepareForChange(changedObject_, handle_, context->DBG_B_MAX_DOFS, 1);
    }
    changedObject_ = changeObjectOf(element);
    if (changedObject_ == nullptr) {
        if (verbose_)
            std::fprintf(stderr, "initChg : element not linked in net\n");
        changedElement_ = element;
        handle_ = unsigned(handle);
        return 2;
    }
    unsigned selector = unsigned(handle);
    const int result = prepareForChange(changedObject_, selector, context->DBG_B_MAX_DOFS, 1);
    if (result != 0) {
        handle_ = selector;
        changedElement_ = element;
        if (selector == 0 && handle > 0) {
            std::fprintf(stderr, "%s", kHandleUnused);
            return 0;
        }
        return result;
    }
    if (verbose_) {
        dumpBipartiteGraph(0);
        printObjects();
        std::fprintf(stderr, "=====================================\n");
    }
    return 0;
}

void cs_2d::dumpState(const char* closingLine)
{
    dumpBipartiteGraph(0);
    printObjects();
    std::fprintf(stderr, "%s", closingLine);
}

int cs_2d::evaluateExternalPlan(cn_object* commit, double x, double y, double z)
{
    // A change value moves the mechanism on like the manager's own plan does, so a replayed
    // plan follows the branch the recorded drag followed, step for step.
    const double value[3] = {x, y, z};
    return runContinuing(commit != nullptr, value, [this, commit] {
        if (extPlan_->evaluate()) {
            extPlan_->assign();
            if (commit != nullptr)
                commit->commitValue();
            // Merged elements share their representative's object: they take its new value too.
            transformer_.writeBack();
            return 1;
        }
        extPlan_->rollback();
        return 0;
    });
}

int cs_2d::changeStep(CSTransfObj* element, const char* operation, const char* noun,
                      bool rebuildAgain, double x, double y, double z)
{
    if (getContext()->DBG_B_AUTO_PLAN) {
        if (rebuildAgain)
            transferCnss();
        changedObject_ = changeObjectOf(element);
        handle_ = unsigned(transformer_.getHandle(element));
        changedElement_ = element;
    } else if (element != changedElement_ || element == nullptr) {
        if (verbose_)
            std::fprintf(stderr, "%s : change not initialized\n", operation);
        return 0;
    }
    const int result = changeDoubles(changedObject_, handle_, x, y, z);
    if (result == 0 && verbose_) {
        std::fprintf(stderr, "change of %s was rejected\n", noun);
        dumpState("==============vvvvv=====================\n");
    }
    return result;
}

int cs_2d::chgParam(CSTO_param* param, CSTO_param* source)
{
    transferCnss();
    const double value = source->getValue();
    if (extPlan_ != nullptr) {
        cn_object* object = transformer_.findNetObject(param, nullptr, false);
        if (object == nullptr)
            param->setValue(value, CSTO_writePlain);
        else if (auto* arg = dynamic_cast<cn_arg*>(object))
            arg->setValue(value, 1);
        return evaluateExternalPlan(object, value, 0.0, 0.0);
    }
    return changeStep(param, "chgParam", "param", true, value, 0.0, 0.0);
}

int cs_2d::chgPoint(CSTO2_point* point, CSTO2_point* source)
{
    transferCnss();
    const double x = source->getX();
    const double y = source->getY();
    if (extPlan_ != nullptr) {
        cn_object* object = transformer_.findNetObject(point, nullptr, false);
        if (object == nullptr)
            point->setXY(x, y, CSTO_writePlain);
        else if (auto* netPoint = dynamic_cast<cn2_pt*>(object))
            netPoint->setFromTransfer(*source, 1);
        return evaluateExternalPlan(object, x, y, 0.0);
    }
    const int result = changeStep(point, "chgPoint", "point", true, x, y, 0.0);
    if (handle_ == 0) {
        std::fprintf(stderr, "%s", kHandleUnused);
        return 0;
    }
    return result;
}

int cs_2d::chgLine(CSTO2_line* line, CSTO2_line* source)
{
    transferCnss();
    double footX = 0.0;
    double footY = 0.0;
    source->getFootPoint(footX, footY);
    if (extPlan_ != nullptr) {
        cn_object* object = transformer_.findNetObject(line, nullptr, false);
        if (object == nullptr) {
            line->setDistance(source->getDistance(), CSTO_writePlain);
            line->setAngle(source->getAngle(), CSTO_writePlain);
        } else if (auto* netLine = dynamic_cast<cn2_line*>(object)) {
            netLine->setFromTransfer(*source, 1);
        }
        return evaluateExternalPlan(object, footX, footY, source->getAngle());
    }
    const int result = changeStep(line, "chgLine", "line", false, footX, footY, source->getAngle());
    if (handle_ == 0) {
        std::fprintf(stderr, "%s", kHandleUnused);
        return 0;
    }
    return result;
}

int cs_2d::changeDoubles(cn_object* object, unsigned& selector, double x, double y, double z)
{
    // One stopwatch and one pair of hooks for the whole step, however many passes it takes.
    const ChangeValueScope scope(*this);
    bool replanAtEnd = false;
    int result = 0;
    for (int pass = 1;; ++pass) {
        // One evaluation, searching further distributions when allowed, with the manager's own
        // conditional constraints.
        result = evaluateChangeDoubles(object, selector, x, y, z);
        if (result == 0)
            break;
        if (const std::vector<cn_object*>* computed = lastComputedObjects())
            transformer_.writeBackFrom(*computed, planNumber());
        else
            transformer_.writeBack();
        condHandler_.evaluateConditions();
        if (condHandler_.switchedOff())
            replanAtEnd = true;
        if (!condHandler_.switchedOn() || pass == kMaxConditionPasses)
            break;
        // A description came on: it must hold in what this step returns, so evaluate again on
        // the rebuilt network.
        result = prepareWithinStep(selector);
        object = changedObject_;
        if (result == 0)
            break;
    }
    if (replanAtEnd)
        prepareWithinStep(selector);
    return result;
}

int cs_2d::prepareWithinStep(unsigned& selector)
{
    if (needsRebuild()) {
        rebuildNetwork();
        relinkSubnets();
    }
    changedObject_ = changeObjectOf(changedElement_);
    if (!needsPrepare(changedObject_, selector))
        return 1;
    return prepareForChange(changedObject_, selector, getContext()->DBG_B_MAX_DOFS, 0);
}

int cs_2d::stopChg(CSTransfObj* element)
{
    if (extPlan_ != nullptr || getContext()->DBG_B_AUTO_PLAN)
        return 1;
    if (element != changedElement_) {
        if (verbose_)
            std::fprintf(stderr, "stopChg : change not initialized\n");
        return 0;
    }
    if (ev_base* plan = getPlan()) {
        ownPlan_.clear();
        plan->toExtPlanDef(getExtPlanDefHandler(), &ownPlan_);
    }
    const int result = stopChange(changedObject_, handle_);
    if (result != 0)
        forgetChange();
    return result;
}

int cs_2d::makeConsistent(CSTransfObj* element)
{
    settleDroppable();
    transferCnss();
    if (extPlan_ != nullptr)
        return evaluateExternalPlan(nullptr, 0.0, 0.0, 0.0);
    if (changedElement_ != nullptr && verbose_)
        std::fprintf(stderr, "### Warning !!! makeConsist called in chg-mode\n");
    cnContext* context = getContext();
    if (context->DBG_B_AUTO_PLAN) {
        changedObject_ = nullptr;
        if (element != nullptr) {
            changedObject_ = transformer_.netObjectOf(element);
            transformer_.setHandle(element, 0);
        }
        handle_ = 0;
        changedElement_ = element;
        const int savedGive = getGiveRootValues();
        setGiveRootValues(0);
        const int result = changeDoubles(changedObject_, handle_, 0.0, 0.0, 0.0);
        setGiveRootValues(savedGive);
        return result;
    }
    changedElement_ = nullptr;
    changedObject_ = nullptr;
    cn_object* root = nullptr;
    if (element != nullptr) {
        root = transformer_.netObjectOf(element);
        if (root == nullptr) {
            if (verbose_)
                std::fprintf(stderr, "makeConsistent : given root not found\n");
            return 0;
        }
    }
    const int result = CNManager::makeConsistent(root) ? 1 : 0;
    if (result == 0 && verbose_)
        std::fprintf(stderr, "makeConsistent : failed\n");
    return result;
}

// ---- configurations of the plan ---------------------------------------------------------------

ev_base* cs_2d::currentPlan() const
{
    if (extPlan_ != nullptr)
        return extPlan_;
    return getPlan();
}

void cs_2d::refreshPlanCfgText(bool evaluate)
{
    planCfgText_.clear();
    ev_base* plan = currentPlan();
    if (plan == nullptr)
        return;
    if (evaluate)
        plan->evaluate();
    plan->appendConfigText(planCfgText_);
}

void cs_2d::announcePlanCfg()
{
    if (getContext()->DBG_P_PLAN_CFG_CHG)
        std::printf("new plan cfg: %s\n", planCfgText_.c_str());
}

bool cs_2d::setPlanCfg(const char* stepName, int config)
{
    ev_base* plan = currentPlan();
    if (plan == nullptr || !plan->setConfigByName(stepName, config))
        return false;
    refreshPlanCfgText(false);
    announcePlanCfg();
    return true;
}

bool cs_2d::resetPlanCfg()
{
    transferCnss();
    ev_base* plan = currentPlan();
    if (plan == nullptr || !plan->resetConfig())
        return false;
    refreshPlanCfgText(true);
    announcePlanCfg();
    return true;
}

bool cs_2d::nextPlanCfg()
{
    ev_base* plan = currentPlan();
    if (plan == nullptr || !plan->nextConfig())
        return false;
    refreshPlanCfgText(true);
    announcePlanCfg();
    return true;
}

void cs_2d::getPlanCfgText(std::string& text, bool evaluate)
{
    refreshPlanCfgText(evaluate);
    text = planCfgText_;
}

bool cs_2d::collectConfigs(std::vector<std::pair<int, int>>& configs)
{
    auto* plan = dynamic_cast<ev_compos*>(getPlan());
    if (plan == nullptr)
        return false;
    return plan->collectConfigs(configs);
}

bool cs_2d::calcConfigs(extPlanDef* definition, std::vector<std::pair<int, int>>& configs)
{
    configs.clear();
    if (definition == nullptr)
        return true;
    int index = 0;
    for (extPlanDefEntry* entry = definition->first(); entry != nullptr;
         entry = entry->next(), ++index) {
        int config = 0;
        if (calcConfig(entry, config) && config != 0)
            configs.emplace_back(index, config);
    }
    return true;
}

// ---- external plan ----------------------------------------------------------------------------

void cs_2d::deactivateExtPlan()
{
    delete extPlan_;
    extPlan_ = nullptr;
}

bool cs_2d::activateExtPlan(extPlanDef* definition)
{
    stopChg(changedElement_);
    deactivateExtPlan();
    transferCnss();
    if (definition == nullptr)
        return false;
    // The steps are made by this solver, whoever recorded the definition.
    extPlanDef own(*definition);
    for (extPlanDefEntry* entry = own.first(); entry != nullptr; entry = entry->next())
        entry->setHandler(getExtPlanDefHandler());
    extPlan_ = new ev_solver(getContext(), own.count(), 0, "");
    extPlanDefEntry* cursor = nullptr;
    return extPlan_->buildFromExtPlan(&own, cursor);
}

bool cs_2d::getExtPlanDef(extPlanDef* definition)
{
    if (definition == nullptr)
        return true;
    if (ev_base* plan = getPlan())
        plan->toExtPlanDef(getExtPlanDefHandler(), definition);
    else
        definition->copyFrom(ownPlan_);
    return true;
}

// ---- replay in the plane ----------------------------------------------------------------------

bool cs_2d::translatePlanName(CSTransfObj* element, cn_object** object)
{
    if (element == nullptr)
        return false;
    int sense = 0;
    cn_object* found = transformer_.findNetObject(element, &sense, true);
    if (object != nullptr)
        *object = found;
    if (found == nullptr)
        return false;
    if (sense % 2 != 0) {
        std::printf("Translation problem AntiCounter: %s -> %s\n", printableName(element),
                    printableName(found));
        return false;
    }
    CSTransfObj* own = found->getTransferObject();
    if (own == element)
        return true;
    std::printf("Translation problem E->I(->E): %s -> %s (-> %s)\n", printableName(element),
                printableName(found), printableName(own));
    return false;
}

bool cs_2d::resolveTarget(CSTransfObj* reference, cn_element*& element)
{
    cn_object* object = nullptr;
    const bool ok = translatePlanName(reference, &object);
    element = object;
    return ok;
}

ev_base* cs_2d::applyExtPlanDef(extPlanDefEntry* entry)
{
    return entry != nullptr ? buildByName(entry, *this) : nullptr;
}
