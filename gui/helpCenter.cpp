// gui/helpCenter.cpp
//
// The opener is started from an argument vector, never through a shell, and not waited for. A
// short-lived intermediate child starts it and ends at once, so the opener is adopted by init and
// reaped there: the program waits only for that one intermediate pid and never takes the exit
// status of another child (a converter the drawing is waiting for, say).
#include "gui/helpCenter.h"

#include "drawing/ProgramPath.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

extern char** environ;

namespace {

const char* const kOpener = "xdg-open";
// What a folder of pages shows: an opener given the folder itself would list its files.
const char* const kGeneralPage = "allg.html";

// Everything the opener is started with, prepared before the fork: the intermediate child of a
// threaded program may not allocate.
class OpenerStart {
public:
    OpenerStart(const std::string& opener, const std::string& file) : words_{opener, file} {
        for (std::string& w : words_) argv_.push_back(&w[0]);
        argv_.push_back(nullptr);
        ::posix_spawnattr_init(&attributes_);
        // A session of its own, default signal handling and no blocked signals: the viewer is
        // not ended by the terminal's Ctrl-C and does not inherit what the program masked.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        ::posix_spawnattr_setsigmask(&attributes_, &none);
        ::posix_spawnattr_setsigdefault(&attributes_, &all);
        ::posix_spawnattr_setflags(&attributes_,
                                   POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // No console output of its own, and none of the program's descriptors (the display
        // connection, the console's pipes) held open by a viewer that may outlive it.
        ::posix_spawn_file_actions_init(&actions_);
        for (int fd = 0; fd <= 2; ++fd)
            ::posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
        ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    }
    ~OpenerStart() {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attributes_);
    }
    OpenerStart(const OpenerStart&) = delete;
    OpenerStart& operator=(const OpenerStart&) = delete;

    // Runs in the intermediate child: starts the opener, and exits 0 when it was started.
    [[noreturn]] void fromChild() {
        pid_t opener = 0;
        const int error = ::posix_spawn(&opener, argv_[0], &actions_, &attributes_, argv_.data(), environ);
        ::_exit(error == 0 ? 0 : 1);
    }

private:
    std::vector<std::string> words_;
    std::vector<char*> argv_;
    posix_spawnattr_t attributes_;
    posix_spawn_file_actions_t actions_;
};

// Starts the opener on the file, detached; whether it was started.
bool startOpener(const std::string& opener, const std::string& file) {
    OpenerStart start(opener, file);
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) start.fromChild();
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// ---------------------------------------------------------------- helpCenter

HelpStart helpCenter::showHtml(const std::string& page) {
    std::printf("helpCenter::showHtml(%s)\n", page.c_str());
    return HelpStart::started;
}

void helpCenter::closeView() { std::printf("helpCenter::closeView()\n"); }

void helpCenter::setHtmlDir(const std::string& directory) {
    std::printf("helpCenter::setHtmlDir(%s)\n", directory.c_str());
}

// ---------------------------------------------------------------- ScriptHelpCenter

HelpStart ScriptHelpCenter::showHtml(const std::string& page) {
    std::printf("ScriptHelpCenter::showHtml()\n");
    // What the trace says comes before anything the opener might print.
    std::fflush(stdout);
    const std::string file = shownFile(page);
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return HelpStart::pageMissing;
    const std::string opener = findProgramOnPath(kOpener);
    if (opener.empty() || !startOpener(opener, file)) return HelpStart::openerFailed;
    return HelpStart::started;
}

std::string ScriptHelpCenter::shownFile(const std::string& page) const {
    std::string file = pagePath(page);
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        if (file.empty() || file.back() != '/') file += '/';
        file += kGeneralPage;
    }
    return file;
}

std::string ScriptHelpCenter::failureText(HelpStart result, const std::string& page) const {
    switch (result) {
    case HelpStart::pageMissing:
        return "Help page not found: " + shownFile(page);
    case HelpStart::openerFailed:
        return "Help viewer could not be started: " + shownFile(page);
    case HelpStart::started:
        break;
    }
    return {};
}

void ScriptHelpCenter::closeView() {
    helpCenter::closeView();
    std::fflush(stdout);
}

ScriptHelpCenter* theHelpCenter() {
    static ScriptHelpCenter center;
    return &center;
}
