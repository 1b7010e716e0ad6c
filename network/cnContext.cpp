// network/cnContext.cpp
#include "network/cnContext.h"

#include "drawing/DA_fox.h"
#include "drawing/DrawAssi3Dcli.h"
#include "files/FileReplacement.h"

#include <fx.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <locale>
#include <sstream>

namespace {

// clearPrintSwitches recognises its switches by this prefix alone: DBG_P_DA_GRP_ORDER matches,
// DBG_B_USE_TYPE_IN_DA does not.
constexpr const char* kPrintSwitchPrefix = "DBG_P_";
constexpr const char* kViewerCommand = "view3dhost";

// Debug windows are square; window 2 is the smaller one.
constexpr int kDebugWindow1SizePx = 700;
constexpr int kDebugWindow2SizePx = 500;

// True for an empty line too. Counting the carriage return as blank lets empty lines with CRLF
// endings pass.
bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

}  // namespace

cnContext::cnContext() {
    firstTypeOrder_.setDefaultOrder("cpord");
    secondTypeOrder_.setDefaultOrder("dcpor");
// The text name is made from the member's own name, so renaming a switch also changes the name
// expected in switch files. Registration must precede loadSwitches, which does nothing while the
// table is empty.
#define KELO_CN_REGISTER_SWITCH(name, defaultValue) registerSwitch(&name, defaultValue, #name);
    KELO_CN_SWITCHES(KELO_CN_REGISTER_SWITCH)
#undef KELO_CN_REGISTER_SWITCH
    // A switch file in the working directory overrides the defaults of every new network.
    loadSwitches(nullptr);
}

cnContext::~cnContext() {
    // Runs first, while the context is still whole. The window is emptied and let go here, not
    // deleted, unlike the debug windows and the 3D client; those may be null if never requested.
    clearSwitchWindow();
    delete debugWindow1_;
    delete debugWindow2_;
    delete client3D_;
}

// The table keeps both pointers, so the variable and the name text must live as long as the
// context. A null name still sets the default, but the switch cannot be found by name.
void cnContext::registerSwitch(int* value, int defaultValue, const char* name) {
    if (name)
        switches_.push_back({value, name});
    *value = defaultValue;
}

// Needs an exact match including case; returns false for a null or unknown name and then changes
// nothing.
bool cnContext::setSwitch(const char* name, int value) {
    if (!name)
        return false;
    for (const cnSwitchEntry& entry : switches_) {
        if (std::strcmp(entry.name, name) == 0) {
            *entry.value = value;
            return true;
        }
    }
    return false;
}

void cnContext::clearPrintSwitches() {
    const size_t prefixLength = std::strlen(kPrintSwitchPrefix);
    for (const cnSwitchEntry& entry : switches_) {
        if (std::strncmp(entry.name, kPrintSwitchPrefix, prefixLength) == 0)
            *entry.value = 0;
    }
}

// Null means the remembered file. A file that cannot be opened is passed over silently, and
// switches it does not mention keep their present values.
void cnContext::loadSwitches(const char* fileName) {
    if (switches_.empty())
        return;
    const std::string path = fileName ? fileName : switchFileName_;
    std::ifstream in(path);
    if (!in)
        return;
    // Whole lines, however long: a name is never read into a fixed buffer.
    std::string line;
    unsigned lineNumber = 0;
    size_t next = 0;
    // The number goes up for comments and blank lines too, so messages give the true line in the
    // file.
    while (std::getline(in, line))
        applySwitchLine(line, path.c_str(), ++lineNumber, next);
    in.close();
    // Remembered only once the file could be opened, so a wrong name does not become the target of
    // the next save.
    setSwitchFileName(fileName);
}

void cnContext::applySwitchLine(const std::string& line, const char* fileName,
                                unsigned lineNumber, size_t& next) {
    if (line.empty() || line[0] == '#' || isBlank(line))
        return;
    std::istringstream fields(line);
    // Keeps the reading of integers independent of the program's global locale, which may group
    // digits.
    fields.imbue(std::locale::classic());
    std::string name;
    int value = 0;
    if (!(fields >> name >> value)) {
        std::fprintf(stderr,
                     "ERROR: switch file \"%s\", line %u: expected a switch name and an integer "
                     "value; line skipped\n",
                     fileName, lineNumber);
        return;
    }
    // Search on from the last match and wrap round once, so a saved file is read in one pass.
    const size_t count = switches_.size();
    // With five switches and a match at index 4, the next search starts at 0. A name that matches
    // nothing costs one full round, is ignored and leaves the starting point as it was.
    for (size_t step = 0; step < count; ++step) {
        const size_t i = (next + step) % count;
        if (name == switches_[i].name) {
            *switches_[i].value = value;
            next = (i + 1) % count;
            return;
        }
    }
}

bool cnContext::saveSwitches(const char* fileName, const char* comment) {
    if (switches_.empty())
        return false;
    const std::string path = fileName ? fileName : switchFileName_;
    FileReplacement replacement(path);
    std::FILE* out = replacement.file();
    if (!out) {
        std::fprintf(stderr, "ERROR: cannot write switch file \"%s\": %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    // asctime's form ends with its own newline, so a blank line follows the header.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The preset newline keeps the header line well formed if the local time cannot be had.
    char stamp[64] = "\n";
    if (localtime_r(&now, &local))
        asctime_r(&local, stamp);
    bool written = std::fprintf(out, "# saved switches from: %s\n", stamp) >= 0;
    if (comment)
        written = std::fprintf(out, "# %s \n\n", comment) >= 0 && written;
    // Written in table order, which suits the search in applySwitchLine. The call stands before
    // "&& written" so that it runs even after an earlier failure, while the failure is kept.
    for (const cnSwitchEntry& entry : switches_)
        written = std::fprintf(out, "%-30s %d\n", entry.name, *entry.value) >= 0 && written;
    // Buffered write errors (a full disk) only show when the file is closed; the old file stays.
    if (!written || !replacement.commit()) {
        // EIO stands in when errno is 0, so that the message does not report success as the
        // reason.
        std::fprintf(stderr, "ERROR: could not write switch file \"%s\": %s\n", path.c_str(),
                     std::strerror(errno != 0 ? errno : EIO));
        return false;
    }
    setSwitchFileName(fileName);
    return true;
}

void cnContext::setSwitchFileName(const char* fileName) {
    if (!fileName || switchFileName_ == fileName)
        return;
    switchFileName_ = fileName;
    updateSwitchWindowCaptions();
}

void cnContext::updateSwitchWindowCaptions() {
    if (!switchWindow_)
        return;
    // Only the last path component is shown: "dir/a.txt" gives "reload a.txt". A name ending in a
    // slash leaves nothing, and the captions stay as they were.
    const size_t slash = switchFileName_.rfind('/');
    const std::string base =
        slash == std::string::npos ? switchFileName_ : switchFileName_.substr(slash + 1);
    if (base.empty())
        return;
    switchWindow_->setReloadCaption(("reload " + base).c_str());
    switchWindow_->setSaveCaption(("save " + base).c_str());
}

void cnContext::refreshSwitchWindow() {
    if (switchWindow_)
        switchWindow_->refreshItems();
}

void cnContext::clearSwitchWindow() {
    if (!switchWindow_)
        return;
    switchWindow_->hideWithParent();
    std::printf("clear items in ctrlwin\n");
    switchWindow_->removeAllItems();
    // With the pointer cleared, later refreshes and caption updates do nothing.
    switchWindow_ = nullptr;
}

const char* cnContext::getTypeOrder(bool second, char type) const {
    return (second ? secondTypeOrder_ : firstTypeOrder_).getOrder(type);
}

// Makes the window on first request and returns the same one afterwards. The context owns it and
// deletes it in its destructor, so callers must not. Any number but 1 or 2 gives null.
DrawAssistant* cnContext::getDebugWindow(int which) {
    DA_fox** slot = nullptr;
    int sizePx = 0;
    if (which == 1) {
        slot = &debugWindow1_;
        sizePx = kDebugWindow1SizePx;
    } else if (which == 2) {
        slot = &debugWindow2_;
        sizePx = kDebugWindow2SizePx;
    } else {
        return nullptr;
    }
    if (!*slot) {
        // A window can only be made once the application is connected to the display.
        FX::FXApp* app = FX::FXApp::instance();
        // The slot stays null here, so a later call tries again once the display is there.
        if (!app || !app->getRootWindow() || !app->getRootWindow()->id())
            return nullptr;
        DA_fox* window = new DA_fox(app);
        window->create();
        window->show();
        window->resize(sizePx, sizePx);
        *slot = window;
    }
    return *slot;
}

// Created on first use and kept; the context owns it.
DrawAssi3Dcli* cnContext::get3DClient() {
    if (!client3D_)
        client3D_ = new DrawAssi3Dcli(kViewerCommand);
    return client3D_;
}
