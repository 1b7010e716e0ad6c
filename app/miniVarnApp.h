// app/miniVarnApp.h
//
// miniVarnApp: the program's application object, one per process. It installs the edition's
// translator, keeps the console and the two directories the Open and Save-as dialogs start in,
// reads those from the settings registry at init and writes them back at exit. It owns every
// top-level window (FOX deletes the windows still open when the application goes). The drawing
// layer reaches it only as an FXApp (repaint, runWhileEvents), so the canvas never depends on it.
#pragma once

#include <fx.h>

class ConsoleWindow;

class miniVarnApp : public FX::FXApp {
    FXDECLARE(miniVarnApp)
public:
    // The application `name` of `vendor` (the two names also key the settings registry), with
    // the translator of `language` (0 English, 1 German) installed; the console comes with init.
    // A second miniVarnApp while one exists is a programming error and aborts with a message.
    miniVarnApp(const FX::FXString& name, const FX::FXString& vendor, int language = 0);
    // Deletes the console, then the top-level windows still open, then lets a new application
    // object be made.
    ~miniVarnApp() override;

    // The toolkit's initialisation with the command line unchanged, then the two directories
    // from "Paths" (the home directory when absent), then the hidden console when `connect`.
    void init(int& argc, char** argv, bool connect = true) override;
    // Writes both directories to "Paths", then ends the event loop with the code.
    void exit(FX::FXint code = 0) override;

    FX::FXString lastOpenDirectory() const { return lastOpenDirectory_; }
    FX::FXString lastSaveDirectory() const { return lastSaveDirectory_; }
    void setLastOpenDirectory(const FX::FXString& dir) { lastOpenDirectory_ = dir; }
    void setLastSaveDirectory(const FX::FXString& dir) { lastSaveDirectory_ = dir; }

    // The console window; null before init, without a display, and once the application is
    // being destroyed.
    ConsoleWindow* console() const { return console_; }

protected:
    miniVarnApp();   // for the class registry only

private:
    miniVarnApp(const miniVarnApp&) = delete;
    miniVarnApp& operator=(const miniVarnApp&) = delete;

    void claimTheOneInstance();

    FX::FXString lastOpenDirectory_;
    FX::FXString lastSaveDirectory_;
    ConsoleWindow* console_ = nullptr;
};

// The settings section every key of the program lies in, and its keys.
inline constexpr const char* kSettingsPaths = "Paths";
inline constexpr const char* kSettingLastOpenDirectory = "LastOpenDirectory";
inline constexpr const char* kSettingLastSaveDirectory = "LastSaveDirectory";
inline constexpr const char* kSettingSchemaLocation = "SchemaLocation";
inline constexpr const char* kSettingBackgroundDirectory = "BackgroundDirectory";

// The process-wide application, set by main after init; the property-dialog and context-menu
// services are made with it. Null before.
extern miniVarnApp* theVarnApp;

// Masks every floating-point exception, so that a division by zero or an overflow anywhere in
// the program gives an infinity or a NaN instead of a trap.
void maskFloatingPointExceptions();
