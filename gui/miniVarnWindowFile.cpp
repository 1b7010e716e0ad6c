// gui/miniVarnWindowFile.cpp
//
// The main window's file commands: New, Open, Re-Open, Save, Save as and closing the program.
// They decide which questions are asked, where the file dialogs start, which directory is
// remembered and what the title shows; reading and writing the model file is the drawing's
// import and export. A failed write or read is reported and changes neither the title nor the
// file the drawing is bound to, so a later Save never overwrites a file the drawing did not
// come from.
#include "gui/miniVarnWindow.h"

#include "app/miniVarnApp.h"
#include "commands/SymbolCommander.h"
#include "drawing/DA_fox.h"
#include "gui/helpCenter.h"
#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "symbols/SymbolManager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

using namespace FX;

namespace {

constexpr FXint kFileDialogWidth = 500;
constexpr FXint kFileDialogHeight = 300;
constexpr FXuval kBackgroundStreamBuffer = 8192;

// Animation export modes of the drawing's export.
constexpr int kExportAnimationKept = 0;
constexpr int kExportAnimationDropped = 1;
constexpr int kExportFrameZeroAsState = 2;

// New asks this in both editions, and its title suffix is the same in both.
const char* const kNewQuestion = "Wollen Sie den vorhandenen Mechanismus vorher speichern?";
const char* const kNewTitleSuffix = " - unbenannt";

miniVarnApp* varnApp(FXApp* application) { return static_cast<miniVarnApp*>(application); }

// A name whose existence the file system cannot tell counts as existing: the user is asked
// before anything is written there.
bool mayExist(const std::string& name) {
    std::error_code error;
    const bool exists = std::filesystem::exists(name, error);
    return exists || error;
}

// The last component of a path; "/" and "\" separate components, and a drive prefix ends one.
std::string lastPathComponent(const std::string& name) {
    const std::size_t cut = name.find_last_of("/\\:");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// Runs the file dialog on the patterns (the first preselected), started in the directory; the
// file chosen when it was confirmed.
bool runFileDialog(FXFileDialog& dialog, const FXString& patterns, const FXString& startDirectory,
                   FXString& file) {
    dialog.setPatternList(patterns);
    dialog.setCurrentPattern(0);
    dialog.setDirectory(startDirectory);
    if (!dialog.execute(PLACEMENT_CURSOR)) return false;
    file = dialog.getFilename();
    return true;
}

// The directory a dialog remembers: the chosen file's own, which differs from the one the dialog
// was listing when a full path was typed.
FXString directoryOf(const FXString& file) { return FXPath::directory(file); }

// The patterns of the model-file dialogs, Mechanism first and preselected.
FXString modelFilePatterns(const FXWindow& window) {
    return FXString(window.tr("Mechanism")) + " (*.zvkm)\n" + window.tr("All Files") + " (*)";
}

// Switches the wait cursor on for the scope.
class WaitCursor {
public:
    explicit WaitCursor(FXApp* application) : app_(application) { app_->beginWaitCursor(); }
    ~WaitCursor() { app_->endWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    FXApp* app_;
};

}  // namespace

void miniVarnWindow::create() {
    FXMainWindow::create();
    const std::string published =
        std::string(VARNSDK::kMechanismNamespace) + " " + VARNSDK::kMechanismSchemaFile;
    document()->setSchemaLocation(
        getApp()->reg().readStringEntry(kSettingsPaths, kSettingSchemaLocation, published.c_str()));
}

bool miniVarnWindow::askFileName(const FXString& title, const FXString& patterns,
                                 const FXString& startDirectory, FXString& file) {
    FXFileDialog dialog(this, title, 0, 0, 0, kFileDialogWidth, kFileDialogHeight);
    return runFileDialog(dialog, patterns, startDirectory, file);
}

FXuint miniVarnWindow::messageBox(BoxKind kind, FXuint buttons, const FXString& caption,
                                  const FXString& text) {
    switch (kind) {
    case BoxKind::question:
        return FXMessageBox::question(this, buttons, caption.text(), "%s", text.text());
    case BoxKind::error:
        return FXMessageBox::error(this, buttons, caption.text(), "%s", text.text());
    case BoxKind::warning:
        break;
    }
    return FXMessageBox::warning(this, buttons, caption.text(), "%s", text.text());
}

void miniVarnWindow::setFileTitle(const std::string& fileName) {
    setTitle(getApp()->getAppName() + " - " + lastPathComponent(fileName).c_str());
}

bool miniVarnWindow::saveMechanism(bool ask) {
    SymbolManager& doc = *document();
    miniVarnApp* app = varnApp(getApp());
    std::string name = doc.currentFileName();
    // The directory to remember once the file is written; empty: keep the remembered one.
    FXString newSaveDirectory;
    if (name.empty() || ask) {
        const FXString patterns = modelFilePatterns(*this);
        for (;;) {
            FXString file;
            if (!askFileName(tr("Save as"), patterns, app->lastSaveDirectory(), file)) return false;
            name = file.text();
            if (!mayExist(name)) {
                newSaveDirectory = directoryOf(file);
                break;
            }
            const FXuint answer = messageBox(
                BoxKind::question, MBOX_YES_NO_CANCEL, tr("Overwrite File"),
                tr("The file is already existing.\nDo you want to overwrite the existing file?"));
            if (answer == MBOX_CLICKED_YES) break;
            if (answer == MBOX_CLICKED_CANCEL) return false;
        }
    }

    SymbolManager::ModelExport result;
    VARNSDK::Mechanism* model = doc.exchangeModel();
    if (model && model->hasAnimationManager()) {
        int mode = kExportAnimationDropped;
        if (messageBox(BoxKind::question, MBOX_YES_NO, tr("Animation data is existing"),
                       tr("Do you want to save the animation data?")) == MBOX_CLICKED_YES) {
            mode = messageBox(BoxKind::question, MBOX_YES_NO, tr("Save animation data"),
                              tr("Do you want to set Frame 0 as the statical state?")) ==
                           MBOX_CLICKED_YES
                       ? kExportFrameZeroAsState
                       : kExportAnimationKept;
        }
        WaitCursor wait(getApp());
        result = doc.exportMechanism(name, mode, false);
    } else {
        result = doc.exportMechanism(name, kExportAnimationKept, false);
    }

    if (!result.written) {
        messageBox(BoxKind::error, MBOX_OK, getApp()->getAppName(),
                   FXString(tr("The mechanism could not be saved to the file:")) + "\n" +
                       name.c_str());
        return false;
    }
    doc.setCurrentFileName(name);
    if (!newSaveDirectory.empty()) app->setLastSaveDirectory(newSaveDirectory);
    setFileTitle(name);
    // The file is written, but the user must know what it does not hold.
    if (!result.notSaved.empty())
        messageBox(BoxKind::warning, MBOX_OK, getApp()->getAppName(), result.notSaved.c_str());
    return true;
}

bool miniVarnWindow::offerToSave(const FXString& question) {
    switch (messageBox(BoxKind::question, MBOX_YES_NO_CANCEL, getApp()->getAppName(), question)) {
    case MBOX_CLICKED_YES:
        return saveMechanism(false);
    case MBOX_CLICKED_NO:
        return true;
    default:
        return false;
    }
}

// While an animation runs, its loop holds elements of the drawing; New, Open and Re-Open would
// delete them under it, so they are refused until it has stopped.
void miniVarnWindow::newMechanism() {
    if (document()->refuseWhileAnimating()) {
        getApp()->beep();
        return;
    }
    if (!offerToSave(kNewQuestion)) return;
    commander_->doAction(AC_newModel);
    setTitle(getApp()->getAppName() + kNewTitleSuffix);
}

void miniVarnWindow::openMechanism() {
    if (document()->refuseWhileAnimating()) {
        getApp()->beep();
        return;
    }
    if (!offerToSave(tr("Do you want to save the existing mechanism previously?"))) return;
    miniVarnApp* app = varnApp(getApp());
    FXString file;
    if (!askFileName(tr("Open"), modelFilePatterns(*this), app->lastOpenDirectory(), file)) return;
    app->setLastOpenDirectory(directoryOf(file));
    if (importFile(file.text())) setFileTitle(file.text());
}

void miniVarnWindow::reopenMechanism() {
    if (document()->refuseWhileAnimating()) {
        getApp()->beep();
        return;
    }
    const std::string name = document()->currentFileName();
    if (!name.empty()) importFile(name);
}

bool miniVarnWindow::importFile(const std::string& fileName) {
    bool read = false;
    {
        WaitCursor wait(getApp());
        read = document()->importMechanism(fileName, false);
    }
    if (!read) {
        const FXString text =
            tr("The file could not be opened as a mechanism; the drawing is kept:");
        messageBox(BoxKind::error, MBOX_OK, getApp()->getAppName(),
                   text + "\n" + fileName.c_str());
    } else if (selectionShown_) {
        statusText(document()->selectionText().c_str());   // the read drawing has its own marks
    }
    return read;
}

long miniVarnWindow::onClose(FXObject*, FXSelector, void*) {
    if (!offerToSave(tr("Do you want to save the current mechanism?"))) return 1;
    commander_->doAction(AC_stopAnimation);
    theHelpCenter()->closeView();
    getApp()->exit(0);
    return 1;
}

// The drawing reads model files against this location; it has the namespace-and-file form the
// model files' own schemaLocation has, and the reader finds the schema by its file name.
void miniVarnWindow::chooseSchema() {
    FXString file;
    if (!askFileName("XMLSchema-Datei für Validierung wählen", "XMLSchema (*.xsd)", "", file))
        return;
    document()->setSchemaLocation(std::string(VARNSDK::kMechanismNamespace) + " " + file.text());
}

void miniVarnWindow::chooseBackground() {
    const FXString start =
        getApp()->reg().readStringEntry(kSettingsPaths, kSettingBackgroundDirectory, ".");
    FXString file;
    if (!askBackgroundFile(start, file)) return;
    getApp()->reg().writeStringEntry(kSettingsPaths, kSettingBackgroundDirectory,
                                     directoryOf(file).text());
    loadBackgroundImage(file);
}

bool miniVarnWindow::askBackgroundFile(const FXString& startDirectory, FXString& file) {
    // Owned by the application, so it is not stacked over the main window.
    FXFileDialog dialog(getApp(), "Hintergrundbild laden", 0, 0, 0, kFileDialogWidth,
                        kFileDialogHeight);
    return runFileDialog(dialog, "*.gif", startDirectory, file);
}

void miniVarnWindow::loadBackgroundImage(const FXString& file) {
    if (!canvas_) return;
    FXFileStream stream;
    if (!stream.open(file, FXStreamLoad, kBackgroundStreamBuffer)) return;
    // A file the reader cannot decode leaves the 1 x 1 image, which is shown all the same.
    auto image = std::make_unique<FXGIFImage>(getApp(), nullptr, 0, 1, 1);
    image->loadPixels(stream);
    stream.close();
    image->create();
    // The canvas lets go of the previous picture before that one is released.
    canvas_->setLayerPicture(image.get());
    backgroundImage_ = std::move(image);

    int width = 0, height = 0;
    canvas_->getBGImageSize(width, height);
    const double aspect = height != 0 ? double(width) / height : 1.0;
    canvas_->setBGLayerCenter(0.0, 0.0);
    canvas_->setBGLayerSize(aspect, 1.0);
    canvas_->setBGLayerFlag(1);   // a script may have hidden the layer
    canvas_->updateBGLayerImage();
    document()->redraw();
}
