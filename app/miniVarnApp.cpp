// app/miniVarnApp.cpp
#include "app/miniVarnApp.h"

#include "gui/ConsoleWindow.h"
#include "gui/VarnTranslator.h"

#include <cfenv>

// No message map of its own: every message goes to FXApp.
FXIMPLEMENT(miniVarnApp, FX::FXApp, nullptr, 0)

miniVarnApp* theVarnApp = nullptr;

namespace {
// FOX itself does not refuse a second application object, so the program keeps count.
const miniVarnApp* g_theApp = nullptr;
}  // namespace

miniVarnApp::miniVarnApp() { claimTheOneInstance(); }

miniVarnApp::miniVarnApp(const FX::FXString& name, const FX::FXString& vendor, int language)
    : FX::FXApp(name, vendor) {
    claimTheOneInstance();
    // FXApp made a default translator of its own and setTranslator does not delete it.
    FX::FXTranslator* toolkitDefault = getTranslator();
    setTranslator(new VarnTranslator(this, language));
    delete toolkitDefault;
}

miniVarnApp::~miniVarnApp() {
    // The console restores fds 1 and 2 and ends its reader while the application still exists.
    delete console_;
    console_ = nullptr;
    if (theVarnApp == this) theVarnApp = nullptr;
    if (g_theApp == this) g_theApp = nullptr;
}

void miniVarnApp::init(int& argc, char** argv, bool connect) {
    FX::FXApp::init(argc, argv, connect);
    const FX::FXString home = FX::FXSystem::getHomeDirectory();
    lastOpenDirectory_ = reg().readStringEntry(kSettingsPaths, kSettingLastOpenDirectory, home.text());
    lastSaveDirectory_ = reg().readStringEntry(kSettingsPaths, kSettingLastSaveDirectory, home.text());
    // Fonts exist only once the display is open; without one there is nothing to show it on.
    if (connect && console_ == nullptr) console_ = new ConsoleWindow(this);
}

void miniVarnApp::exit(FX::FXint code) {
    // Written also when unchanged, so a first run leaves both keys in the registry.
    reg().writeStringEntry(kSettingsPaths, kSettingLastOpenDirectory, lastOpenDirectory_.text());
    reg().writeStringEntry(kSettingsPaths, kSettingLastSaveDirectory, lastSaveDirectory_.text());
    FX::FXApp::exit(code);
}

void miniVarnApp::claimTheOneInstance() {
    if (g_theApp != nullptr) {
        FX::fxerror("miniVarnApp: a second application object in one process (the first is %p)\n",
                    static_cast<const void*>(g_theApp));
    }
    g_theApp = this;
}

void maskFloatingPointExceptions() { fedisableexcept(FE_ALL_EXCEPT); }
