// tests/network/plans/RecordedPlanTestSupport.h
//
// What the recorded-plan tests share: a handler that resolves transfer objects through a map, as a
// solver does through its descriptions, and a scalar network whose arguments all stand behind
// transfer objects the handler knows, so a plan recorded from it can be rebuilt.
#pragma once

#include "network/CNManager.h"
#include "network/transfer/CSTO_NFT.h"
#include "network/graph/cn_arg.h"
#include "network/containers/cn_list.h"
#include "network/plans/ev_arg.h"
#include "network/plans/ev_compos.h"
#include "network/plans/extPlanDef.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace network_test {

// Resolves transfer objects through elements and replays an entry by building its step.
class MapHandler : public extPlanDefHandler {
public:
    std::map<const CSTransfObj*, cn_element*> elements;

    bool resolveTarget(CSTransfObj* reference, cn_element*& element) override
    {
        auto found = elements.find(reference);
        if (reference == nullptr || found == elements.end())
            return false;
        element = found->second;
        return true;
    }
    ev_base* applyExtPlanDef(extPlanDefEntry* entry) override { return buildStep(entry); }
};

// Also makes the sine and cosine steps, which the base handler leaves to derived handlers; they
// take the recorded configuration like every other step.
class TrigMapHandler : public MapHandler {
public:
    ev_base* makeConstructor(int kind, cn_element* target, cn_list& constraints, int config) override
    {
        ev_base* step = nullptr;
        if (kind == evKindArgSin) {
            if (auto* eq = dynamic_cast<cn_sin*>(taken(constraints, cnKindSin)))
                step = new ev_arg_sin(castToCnArg(target), eq);
        } else if (kind == evKindArgCos) {
            if (auto* eq = dynamic_cast<cn_cos*>(taken(constraints, cnKindCos)))
                step = new ev_arg_cos(castToCnArg(target), eq);
        } else {
            return extPlanDefHandler::makeConstructor(kind, target, constraints, config);
        }
        if (step != nullptr)
            step->setConfig(config);
        return step;
    }

private:
    // The first constraint of the kind code, taken out of the list; null when there is none.
    static cn_element* taken(cn_list& constraints, int kind)
    {
        cn_object* entry = constraints.takeKind(kind, true);
        return entry != nullptr ? listElement(entry) : nullptr;
    }
};

// A manager whose arguments each stand behind their own transfer object, registered with handler.
template <class Handler>
struct MappedNet {
    std::map<std::string, std::unique_ptr<CSTO_paramNFT>> transfers;   // outlive the manager
    CNManager manager;
    Handler handler;

    // A free argument starting at value, evaluated once so the plan starts from it.
    cn_arg* arg(const char* name, double value)
    {
        auto& transfer = transfers[name];
        transfer = std::make_unique<CSTO_paramNFT>(value);
        transfer->setName(name);
        auto* result = new cn_arg(transfer.get(), &manager, name);
        result->ev_init();
        handler.elements[transfer.get()] = result;
        return result;
    }
    cn_arg* constant(double value)
    {
        cn_arg* result = manager.makeConstArg(value, "");
        handler.elements[result->getTransferObject()] = result;
        return result;
    }

    // Opens a change of driven and records the plan the manager composed for it; that plan, or
    // null (the failure reported) when the change could not be prepared or recorded.
    ev_compos* prepareAndRecord(cn_arg* driven, unsigned& selector, extPlanDef& recorded)
    {
        const int prepared = manager.prepareForChange(driven, selector, 0, 1);
        EXPECT_EQ(prepared, 1);
        auto* composed = prepared == 1 ? dynamic_cast<ev_compos*>(manager.getPlan()) : nullptr;
        EXPECT_NE(composed, nullptr);
        if (composed == nullptr || !composed->toExtPlanDef(&handler, &recorded)) {
            ADD_FAILURE() << "the composed plan was not recorded";
            return nullptr;
        }
        return composed;
    }
};

}  // namespace network_test
