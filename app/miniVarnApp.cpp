// app/miniVarnApp.cpp
#include "app/miniVarnApp.h"

#include <cfenv>

// No message map of its own: every message goes to FXApp.
FXIMPLEMENT(miniVarnApp, FX::FXApp, nullptr, 0)

miniVarnApp* theVarnApp = nullptr;

namespace {
// FOX itself does not refuse a second application object, so the program keeps count.
const miniVarnApp* g_theApp = nullptr;
}  // namespace

miniVarnApp::miniVarnApp() { claimTheOneInstance(); }

miniVarnApp::miniVarnApp(const FX::FXString& name, const FX::FXString& vendor, int)
    : FX::FXApp(name, vendor) {
    claimTheOneInstance();
}

miniVarnApp::~miniVarnApp() {
    if (g_theApp == this) g_theApp = nullptr;
}

void miniVarnApp::init(int& argc, char** argv, bool connect) { FX::FXApp::init(argc, argv, connect); }

void miniVarnApp::exit(FX::FXint code) { FX::FXApp::exit(code); }

void miniVarnApp::claimTheOneInstance() {
    if (g_theApp != nullptr) {
        FX::fxerror("miniVarnApp: a second application object in one process (the first is %p)\n",
                    static_cast<const void*>(g_theApp));
    }
    g_theApp = this;
}

void maskFloatingPointExceptions() { fedisableexcept(FE_ALL_EXCEPT); }
