// app/miniVarnApp.cpp
#include "app/miniVarnApp.h"

// No message map of its own: every message goes to FXApp.
FXIMPLEMENT(miniVarnApp, FX::FXApp, nullptr, 0)

namespace {
// FOX itself does not refuse a second application object, so the program keeps count.
const miniVarnApp* g_theApp = nullptr;
}  // namespace

miniVarnApp::miniVarnApp() { claimTheOneInstance(); }

miniVarnApp::miniVarnApp(const FX::FXString& name, const FX::FXString& vendor)
    : FX::FXApp(name, vendor) {
    claimTheOneInstance();
}

miniVarnApp::~miniVarnApp() {
    if (g_theApp == this) g_theApp = nullptr;
}

void miniVarnApp::claimTheOneInstance() {
    if (g_theApp != nullptr) {
        FX::fxerror("miniVarnApp: a second application object in one process (the first is %p)\n",
                    static_cast<const void*>(g_theApp));
    }
    g_theApp = this;
}
