// app/miniVarnApp.h
//
// miniVarnApp: the program's application object, one per process. It owns every top-level
// window (FOX deletes the windows still open when the application goes) and runs the event loop
// that every handler of the program runs in. The drawing layer reaches it only as an FXApp
// (repaint, runWhileEvents), so the canvas never depends on this class.
#pragma once

#include <fx.h>

class miniVarnApp : public FX::FXApp {
    FXDECLARE(miniVarnApp)
public:
    // The application `name` of `vendor` (the two names also key the settings registry).
    // A second miniVarnApp while one exists is a programming error and aborts with a message.
    miniVarnApp(const FX::FXString& name, const FX::FXString& vendor);
    // Deletes the top-level windows still open, then lets a new application object be made.
    ~miniVarnApp() override;

protected:
    miniVarnApp();   // for the class registry only

private:
    miniVarnApp(const miniVarnApp&) = delete;
    miniVarnApp& operator=(const miniVarnApp&) = delete;

    void claimTheOneInstance();
};
