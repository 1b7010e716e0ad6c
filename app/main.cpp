// app/main.cpp
//
// The program's entry point, built twice: KELO_LANGUAGE_DE makes the German edition, without it
// the English one; nothing else differs. The main window is a local object declared after the
// application, so it is destroyed first, as its widgets need the application to go.
#include "app/miniVarnApp.h"
#include "gui/miniVarnWindow.h"

#include <fx.h>

#include <csignal>

namespace {

#ifdef KELO_LANGUAGE_DE
constexpr int kEditionLanguage = 1;   // German
#else
constexpr int kEditionLanguage = 0;   // English
#endif

}  // namespace

int main(int argc, char* argv[]) {
    // Before anything computes: a division by zero anywhere gives an infinity, never a trap.
    maskFloatingPointExceptions();
    // A write past the file-size limit fails (EFBIG) and is reported as a failed save; the
    // signal would end the program with the drawing unsaved.
    std::signal(SIGXFSZ, SIG_IGN);

    miniVarnApp app("Varn Free Edition", "Varn Team", kEditionLanguage);
    app.init(argc, argv);
    theVarnApp = &app;

    miniVarnWindow window(&app);
    app.create();
    window.show(FX::PLACEMENT_SCREEN);
    return app.run();
}
