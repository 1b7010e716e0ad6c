// gui/miniVarnWindow.h
//
// miniVarnWindow: the program's only top-level window. It builds the menus, the tool panel of
// "Activities" and "Symbols", the status bar and the canvas, owns the commander that drives the
// drawing, and turns menu commands, tool buttons and keys into calls of the commander. Every
// text it shows goes through tr(), so the German edition differs only by its translator.
#pragma once

#include "symbols/IInstructor.h"
#include "symbols/SymbolManagerListener.h"

#include <fx.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class DA_fox;
class FXDialogManager;
class FXPopUpManager;
class SymbolCommander;
class SymbolManager;

// Gives one toolkit button two states (Start and Stop animation): id, icon, tip and help text
// are switched together.
class alternateButton {
public:
    // The primary state is copied from the button as it is now; the alternate icon's display
    // resource is made on the first switch. Nothing is owned but the alternate icon.
    alternateButton(FX::FXButton* button, FX::FXSelector alternateId, FX::FXIcon* alternateIcon,
                    const FX::FXString& alternateTip, const std::string& alternateHelpPage,
                    const FX::FXString& alternateHelpText);
    ~alternateButton();
    alternateButton(const alternateButton&) = delete;
    alternateButton& operator=(const alternateButton&) = delete;

    void showAlternate();   // only from the primary state; else nothing
    void showPrimary();     // only from the alternate state; else nothing
    bool primaryShown() const { return primaryShown_; }
    const std::string& alternateHelpPage() const { return alternateHelpPage_; }
    FX::FXButton* button() const { return button_; }

private:
    FX::FXButton* button_;
    bool primaryShown_ = true;
    FX::FXSelector primaryId_;
    FX::FXIcon* primaryIcon_;
    FX::FXString primaryTip_, primaryHelpText_;
    FX::FXSelector alternateId_;
    FX::FXIcon* alternateIcon_;
    FX::FXString alternateTip_, alternateHelpText_;
    std::string alternateHelpPage_;
};

class miniVarnWindow : public FX::FXMainWindow,
                       public SymbolManagerListener,
                       public IInstructor {
    FXDECLARE(miniVarnWindow)
public:
    // The program's own command ids follow the toolkit's last main-window id.
    enum {
        ID_CANVAS = FX::FXMainWindow::ID_LAST,   // 60
        ID_NONE,                                 // 61: no effect
        ID_SAVE,                                 // 62
        ID_SAVE_AS,                              // 63
        ID_NEW,                                  // 64
        ID_OPEN,                                 // 65
        ID_REOPEN,                               // 66
        ID_SET_SCHEMA,                           // 67
        ID_GENERATION,                           // 68
        ID_TEST3,                                // 69
        ID_BACKGROUND,                           // 70
        ID_HELP,                                 // 71
        ID_ABOUT,                                // 72
        ID_ABOUT_FOX,                            // 73
        ID_VIEW_ALL,                             // 74
        ID_RESET_VIEW,                           // 75
        ID_RASTER,                               // 76
        ID_CONSOLE,                              // 77
        ID_TOOL_BAR,                             // 78
        ID_TOOL_WHEEL,                           // 79
        ID_TOOL_WHEEL_PAIR,                      // 80
        ID_TOOL_SWIVEL,                          // 81
        ID_TOOL_FIXED_SWIVEL,                    // 82
        ID_TOOL_SLIDING_SWIVEL,                  // 83
        ID_TOOL_SLIDING,                         // 84
        ID_TOOL_RIGID,                           // 85
        ID_TOOL_POINT_AT_ELEMENT,                // 86
        ID_TOOL_MARK_TYPE,                       // 87
        ID_TOOL_FOUR_BAR,                        // 88
        ID_RECORD_ANIMATION,                     // 89
        ID_MARK_MOVE,                            // 90
        ID_DELETE,                               // 91
        ID_UNMARK_ALL,                           // 92
        ID_START_ANIMATION,                      // 93
        ID_STOP_ANIMATION,                       // 94
        ID_FIX,                                  // 95
        ID_LAST_COMMAND,                         // 96: no effect
        ID_SOLVER_PROPERTIES,                    // shows or hides the solver's switch window
        ID_LAST
    };

    // Builds the whole window on the application (which must be a miniVarnApp).
    explicit miniVarnWindow(FX::FXApp* application);
    // Deletes the three menu panes and the icons and clears the help-page map. The commander and
    // its drawing live until the process ends; the drawing is told to forget the window.
    ~miniVarnWindow() override;

    void create() override;

    long onCommand(FX::FXObject* sender, FX::FXSelector sel, void* data);
    long onUpdate(FX::FXObject* sender, FX::FXSelector sel, void* data);
    long onKeyPress(FX::FXObject* sender, FX::FXSelector sel, void* data);
    long onKeyRelease(FX::FXObject* sender, FX::FXSelector sel, void* data);
    // Asks whether to save the drawing first, then stops a running animation and ends the
    // program (the application's exit writes the settings). Cancel, or a save that was
    // cancelled or failed, keeps the window open.
    long onClose(FX::FXObject* sender, FX::FXSelector sel, void* data);

    // Writes the drawing to its model file, asking for a name (Save as) when it has none or
    // `ask` is set. True when the file was written; false when the user cancelled or the write
    // failed (an error box has said so, and the title and the file name stay as they were).
    bool saveMechanism(bool ask);

    // The status line's normal text.
    void setStatusText(const FX::FXString& text);
    FX::FXString statusText() const;
    // The elementTypeCode of a tool id and true; false for any other id.
    static bool elementTypeOfTool(FX::FXSelector id, int& type);
    // The help page stored for the id, or "allg.html" when the id has none.
    std::string helpPageOf(FX::FXSelector id) const;
    // One tool button in the grid; a null tip, help page or status text is not given (an empty
    // help page counts as given).
    FX::FXButton* addToolButton(FX::FXComposite* grid, FX::FXSelector id, FX::FXIcon* icon,
                                const char* tip, const char* helpPage, const char* statusText);
    // Command 70's loading step: the GIF file becomes the canvas's background layer, centred on
    // the origin, one world unit high; a file that cannot be opened changes nothing.
    void loadBackgroundImage(const FX::FXString& file);
    // Passes the modifier state of a key event to the drawing and grabs or releases the keyboard.
    void applyModifierKeys(const FX::FXEvent* event);

    SymbolCommander* commander() const { return commander_; }
    SymbolManager* document() const;
    DA_fox* canvas() const { return canvas_; }
    alternateButton* animationButton() const { return animationButton_.get(); }
    FX::FXStatusBar* statusBar() const { return statusBar_; }

    // SymbolManagerListener: the drawing's status texts reach the status line translated.
    void statusText(const char* text) override;
    // SymbolManagerListener: a "Selected: " text on the status line is renewed from the marks.
    void redrawStarted() override;
    // IInstructor: the instruction texts of the creation tools go to the status line.
    void showInstruction(const char* text) override;

    // The kinds of message box the file commands show.
    enum class BoxKind { question, error, warning };

protected:
    miniVarnWindow();   // for the class registry: only the empty help-page map

    // The dialogs of the file commands, virtual so that a test can answer them.
    // A modal file dialog at the pointer; false when cancelled, else the chosen file as an
    // absolute path.
    virtual bool askFileName(const FX::FXString& title, const FX::FXString& patterns,
                             const FX::FXString& startDirectory, FX::FXString& file);
    // The background picture's GIF file dialog, owned by the application rather than the window;
    // the same answers as askFileName.
    virtual bool askBackgroundFile(const FX::FXString& startDirectory, FX::FXString& file);
    // A modal message box with the buttons (MBOX_YES_NO_CANCEL, MBOX_YES_NO or MBOX_OK);
    // the MBOX_CLICKED_ code of the button pressed.
    virtual FX::FXuint messageBox(BoxKind kind, FX::FXuint buttons, const FX::FXString& caption,
                                  const FX::FXString& text);

private:
    void buildMenus();
    void buildToolPanel(FX::FXComposite* panel);
    void startAnimation();
    // Command 68: the variant generation's ranges asked in the GenerationDialog.
    void runGenerationDialog();
    // Commands 67 and 70: the validation schema and the background image chosen in file dialogs.
    void chooseSchema();
    void chooseBackground();
    // Shows the switch window of the solver's context, building it on first use, or hides it.
    void toggleSolverProperties();
    // The file commands New, Open and Re-Open.
    void newMechanism();
    void openMechanism();
    void reopenMechanism();
    // Asks the question of New and Open (Yes saves first); false when the command must stop.
    bool offerToSave(const FX::FXString& question);
    // Reads the model file into the drawing; on failure an error box, and the drawing, its file
    // name and the title stay as they were. Whether the drawing was replaced.
    bool importFile(const std::string& fileName);
    void setFileTitle(const std::string& fileName);
    // Opens the help page; a failure goes to the status line until a page opens.
    void showHelpPage(const std::string& page);
    FX::FXIcon* ownIcon(const char** xpm);

    SymbolCommander* commander_ = nullptr;
    DA_fox* canvas_ = nullptr;
    std::map<FX::FXSelector, std::string> helpPages_;
    FX::FXMenuPane* fileMenu_ = nullptr;
    FX::FXMenuPane* viewMenu_ = nullptr;
    FX::FXMenuPane* extrasMenu_ = nullptr;
    FX::FXMenuPane* infoMenu_ = nullptr;
    // The background layer's source picture: the canvas only refers to it.
    std::unique_ptr<FX::FXImage> backgroundImage_;
    std::unique_ptr<alternateButton> animationButton_;
    // The window and tool icons; the widgets only refer to them.
    std::vector<std::unique_ptr<FX::FXIcon>> icons_;
    FX::FXStatusBar* statusBar_ = nullptr;
    bool selectionShown_ = false;    // the status line shows the pick's "Selected: " text
    FX::FXString helpFailure_;       // the last help failure put on the status line
    std::unique_ptr<FXDialogManager> dialogManager_;   // the elements' property dialogs
    std::unique_ptr<FXPopUpManager> popUpManager_;   // the canvas's context menu

    // The solver's switch window: a top-level window owned by the application, made on first
    // use and afterwards only shown and hidden; its list shows the context it was filled for.
    FX::FXTopWindow* switchShell_ = nullptr;
    FX::FXTreeList* switchList_ = nullptr;
    FX::FXPopup* switchPopup_ = nullptr;

public:
    FX::FXTopWindow* solverPropertiesWindow() const { return switchShell_; }
};
