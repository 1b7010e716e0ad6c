// gui/ConsoleWindow.h
//
// ConsoleWindow: the program's console. Everything the process writes to standard output and
// standard error is shown here and still reaches the original streams, so a terminal and the
// tests see it too. A reader thread drains the pipe, so a long computation that writes without
// returning to the event loop never blocks on a full pipe. Hidden at start; its own close
// button does nothing, it is shown and hidden from the main window only.
#pragma once

#include <fx.h>

#include <memory>

class ConsoleCapture;   // the pipe and its reader thread

class ConsoleWindow : public FX::FXMainWindow {
    FXDECLARE(ConsoleWindow)
public:
    enum { ID_CAPTURED = FX::FXMainWindow::ID_LAST, ID_LAST };

    // Starts capturing file descriptors 1 and 2. The window is not shown.
    explicit ConsoleWindow(FX::FXApp* application);
    // Stops capturing: the original streams are restored and what is still in the pipe is
    // written through before the reader ends.
    ~ConsoleWindow() override;

    bool isVisible() const { return shown() != 0; }
    void toggle();   // shown -> hidden, hidden -> shown
    // What the window shows so far.
    FX::FXString text() const;

    long onClose(FX::FXObject* sender, FX::FXSelector sel, void* data);      // ignored
    long onCaptured(FX::FXObject* sender, FX::FXSelector sel, void* data);   // text arrived

protected:
    ConsoleWindow() = default;   // for the class registry

private:
    FX::FXText* text_ = nullptr;
    std::unique_ptr<ConsoleCapture> capture_;
};
