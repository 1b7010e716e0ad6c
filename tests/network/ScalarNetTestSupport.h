// tests/network/ScalarNetTestSupport.h
//
// A scalar network in one manager whose messages are kept, so a test can ask what the manager
// told the user. Each Net starts with an empty record; only one may live at a time.
#pragma once

#include "network/CNManager.h"
#include "network/graph/cn_arg.h"
#include "network/plans/ev_compos.h"

#include <string>
#include <vector>

namespace network_test {

inline std::vector<std::string> g_messages;
inline void recordMessage(const char* text) { g_messages.emplace_back(text); }

// True when the manager sent exactly this message since the Net was made.
inline bool sawMessage(const char* text)
{
    for (const std::string& m : g_messages)
        if (m == text)
            return true;
    return false;
}

struct Net {
    Net() : manager(&recordMessage) { g_messages.clear(); }
    // A free argument the plan computes, starting at value.
    cn_arg* arg(double value, const char* name)
    {
        auto* a = new cn_arg(value, &manager, name);
        a->ev_init();
        return a;
    }
    cn_arg* c(double value) { return manager.makeConstArg(value, ""); }
    cnContext* context() { return manager.getContext(); }
    // The plan's first step of type T (the iterative step), or null.
    template <class T>
    T* step()
    {
        auto* plan = dynamic_cast<ev_compos*>(manager.getPlan());
        for (int i = 0; plan != nullptr && i < plan->getCount(); ++i)
            if (auto* found = dynamic_cast<T*>(plan->stepAt(i)))
                return found;
        return nullptr;
    }
    CNManager manager;
};

}  // namespace network_test
