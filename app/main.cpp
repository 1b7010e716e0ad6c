// app/main.cpp
//
// The program's entry point, built twice: KELO_LANGUAGE_DE makes the German edition, without it
// the English one; nothing else differs. The main window is a local object declared after the
// application, so it is destroyed first, as its widgets need the application to go.
#include "app/miniVarnApp.h"
#include "gui/miniVarnWindow.h"

#include <fx.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

#ifdef KELO_LANGUAGE_DE
constexpr int kEditionLanguage = 1;   // German
#else
constexpr int kEditionLanguage = 0;   // English
#endif

// The outside programs that come with kelo (curvetoeps) are installed beside it and started by
// name: the program's own directory goes first on PATH so they are found without installing.
void putOwnDirectoryFirstOnPath()
{
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return;
    exe[n] = '\0';
    std::string path(exe, std::strrchr(exe, '/') - exe);
    if (const char* old = std::getenv("PATH"); old != nullptr && old[0] != '\0')
        path += std::string(":") + old;
    setenv("PATH", path.c_str(), 1);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before anything computes: a division by zero anywhere gives an infinity, never a trap.
    maskFloatingPointExceptions();
    putOwnDirectoryFirstOnPath();

    miniVarnApp app("Varn Free Edition", "Varn Team", kEditionLanguage);
    app.init(argc, argv);
    theVarnApp = &app;

    miniVarnWindow window(&app);
    app.create();
    window.show(FX::PLACEMENT_SCREEN);
    return app.run();
}
