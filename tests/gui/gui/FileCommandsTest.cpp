// tests/gui/gui/FileCommandsTest.cpp
//
// The main window's file commands in this process on the test's display: Save, Save as with
// its overwrite question, New, Open, Re-Open and closing, and the status line they leave. The
// window's file dialogs and message boxes are answered by a subclass from scripted answers,
// which also records what was asked; everything behind them (the model file, the drawing, the
// title, the settings) is real.
#include "ScriptedWindow.h"
#include "WindowFixture.h"

#include "app/miniVarnApp.h"
#include "commands/SymbolCommander.h"
#include "drawing/DA_fox.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "gui/miniVarnWindow.h"
#include "model/Mechanism.h"
#include "model/XMLHandler.h"
#include "model/extras/Animations.h"
#include "symbols/SymbolManager.h"

#include <fx.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace FX;
using kelo::test::GuiDriver;
using kelo::test::kAppName;
using kelo::test::kVendor;
using kelo::test::readFile;
using kelo::test::scratchDir;
using kelo::test::writeFile;

namespace {

const std::string kTitlePrefix = std::string(kAppName) + " - ";
const char* const kModelPatterns = "Mechanism (*.zvkm)\nAll Files (*)";

using kelo::test::ScriptedWindow;
using BoxKind = ScriptedWindow::BoxKind;
using Box = ScriptedWindow::Box;
using FileAsk = ScriptedWindow::FileAsk;

// Joint name to position: what a drawing's shape comes down to for these tests.
std::map<std::string, std::pair<double, double>> jointPositions(const SymbolManager& document) {
    std::map<std::string, std::pair<double, double>> joints;
    for (PrElList::Node* n = document.elements().head(); n; n = n->next)
        if (auto* joint = dynamic_cast<SwivelJoint*>(n->element))
            joints[joint->name()] = {joint->x(), joint->y()};
    return joints;
}

int barCount(const SymbolManager& document) {
    int bars = 0;
    for (PrElList::Node* n = document.elements().head(); n; n = n->next)
        bars += dynamic_cast<SimpleBar*>(n->element) != nullptr;
    return bars;
}

int occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

class FileCommandsTest : public kelo::test::WindowFixtureOf<ScriptedWindow> {
protected:
    void SetUp() override {
        VARNSDK::XMLHandler::setDefaultSchemaDirectory(kelo::test::sourcePath("model/schema"));
        open(0);
    }

    std::string title() const { return window_->getTitle().text(); }
    void close() { window_->handle(window_, FXSEL(SEL_CLOSE, 0), nullptr); }
    void drawFourBar() {
        SwivelJoint *j1, *j2, *j3, *j4;
        SimpleBar *b1, *b2, *b3;
        document().buildFourBar(j1, j2, j3, j4, b1, b2, b3);
    }
    std::string path(const std::string& name) const { return scratchDir() + "/" + name; }
    std::string registryPath() const {
        return scratchDir() + "/.foxrc/" + kVendor + "/" + kAppName;
    }
    // Saves the drawing as a new file through Save as.
    void saveAs(const std::string& file) {
        window_->fileAnswers = {file};
        ASSERT_TRUE(window_->saveMechanism(true));
    }

};

// ---------------------------------------------------------------- Save as onto an existing file

TEST_F(FileCommandsTest, SaveAsOntoAnExistingFileAsksAndOnlyYesOverwritesIt) {
    const std::string existing = path("existing.zvkm");
    const std::string fresh = path("fresh.zvkm");
    const std::string original = "the bytes of another program\n";
    const struct {
        const char* label;
        std::vector<std::string> files;   // "" cancels the dialog
        std::vector<FXuint> answers;
        bool saved;
        const char* writtenTo;            // null: nothing written
    } cases[] = {
        {"Cancel", {existing}, {MBOX_CLICKED_CANCEL}, false, nullptr},
        {"No, then the dialog cancelled", {existing, ""}, {MBOX_CLICKED_NO}, false, nullptr},
        {"No, then a new name", {existing, fresh}, {MBOX_CLICKED_NO}, true, "fresh.zvkm"},
        {"Yes", {existing}, {MBOX_CLICKED_YES}, true, "existing.zvkm"},
    };
    drawFourBar();
    const std::string saveDirectory = path("start");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile(existing, original);
        std::filesystem::remove(fresh);
        app_->setLastSaveDirectory(saveDirectory.c_str());
        window_->fileAsks.clear();
        window_->boxes.clear();
        window_->fileAnswers.assign(c.files.begin(), c.files.end());
        window_->boxAnswers.assign(c.answers.begin(), c.answers.end());

        EXPECT_EQ(window_->saveMechanism(true), c.saved);
        EXPECT_TRUE(window_->fileAnswers.empty());
        EXPECT_TRUE(window_->boxAnswers.empty());
        ASSERT_EQ(window_->fileAsks.size(), c.files.size());
        for (const FileAsk& ask : window_->fileAsks) {
            EXPECT_EQ(ask.title, "Save as");
            EXPECT_EQ(ask.patterns, kModelPatterns);
            EXPECT_EQ(ask.startDirectory, saveDirectory);
        }
        ASSERT_FALSE(window_->boxes.empty());
        EXPECT_EQ(window_->boxes[0].caption, "Overwrite File");
        EXPECT_EQ(window_->boxes[0].text,
                  "The file is already existing.\nDo you want to overwrite the existing file?");

        const bool overwritten = c.writtenTo && std::string(c.writtenTo) == "existing.zvkm";
        EXPECT_EQ(readFile(existing) == original, !overwritten);
        EXPECT_EQ(std::filesystem::exists(fresh), c.writtenTo && !overwritten);
        if (c.writtenTo) {
            EXPECT_EQ(title(), kTitlePrefix + c.writtenTo);
            EXPECT_EQ(document().currentFileName(), path(c.writtenTo));
            // Only a name that was new moves the directory Save as starts in.
            EXPECT_STREQ(app_->lastSaveDirectory().text(),
                         overwritten ? saveDirectory.c_str() : scratchDir().c_str());
        } else {
            EXPECT_EQ(title(), kTitlePrefix + "unnamed");
            EXPECT_EQ(document().currentFileName(), "");
            EXPECT_STREQ(app_->lastSaveDirectory().text(), saveDirectory.c_str());
        }
    }
}

// ---------------------------------------------------------------- the file flows

TEST_F(FileCommandsTest, CreatingTheWindowHandsTheSchemaLocationToTheDrawing) {
    EXPECT_EQ(document().schemaLocation(), "urn:kelo:zvkm:mechanism mechanism.xsd");
    app_->reg().writeStringEntry("Paths", "SchemaLocation", "urn:kelo:zvkm:mechanism mine.xsd");
    window_->create();
    EXPECT_EQ(document().schemaLocation(), "urn:kelo:zvkm:mechanism mine.xsd");
}

TEST_F(FileCommandsTest, SaveNewOpenAndReOpenKeepDrawingTitleAndDirectories) {
    EXPECT_EQ(title(), kTitlePrefix + "unnamed");
    drawFourBar();
    const auto drawn = jointPositions(document());
    ASSERT_EQ(drawn.size(), 4u);
    std::filesystem::create_directories(path("models"));
    const std::string file = path("models/four bar.zvkm");

    // Save of a drawing without a file asks for a name; the next Save writes without asking.
    window_->fileAnswers = {file};
    command(miniVarnWindow::ID_SAVE);
    EXPECT_EQ(window_->fileAsks.size(), 1u);
    EXPECT_EQ(title(), kTitlePrefix + "four bar.zvkm");
    EXPECT_EQ(document().currentFileName(), file);
    std::filesystem::remove(file);
    command(miniVarnWindow::ID_SAVE);
    EXPECT_EQ(window_->fileAsks.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(file));

    // New asks its question untranslated; No drops the drawing.
    window_->boxAnswers = {MBOX_CLICKED_NO};
    command(miniVarnWindow::ID_NEW);
    ASSERT_EQ(window_->boxes.size(), 1u);
    EXPECT_EQ(window_->boxes[0].caption, kAppName);
    EXPECT_EQ(window_->boxes[0].text, "Wollen Sie den vorhandenen Mechanismus vorher speichern?");
    EXPECT_EQ(title(), kTitlePrefix + "unbenannt");
    EXPECT_TRUE(jointPositions(document()).empty());
    EXPECT_EQ(document().currentFileName(), "");

    // Re-Open without a file does nothing and asks nothing.
    command(miniVarnWindow::ID_REOPEN);
    EXPECT_EQ(window_->boxes.size(), 1u);
    EXPECT_TRUE(jointPositions(document()).empty());

    // Open brings the drawing back, starting in the remembered directory.
    app_->setLastOpenDirectory(path("elsewhere").c_str());
    window_->boxAnswers = {MBOX_CLICKED_NO};
    window_->fileAnswers = {file};
    command(miniVarnWindow::ID_OPEN);
    ASSERT_EQ(window_->boxes.size(), 2u);
    EXPECT_EQ(window_->boxes[1].text, "Do you want to save the existing mechanism previously?");
    ASSERT_EQ(window_->fileAsks.size(), 2u);
    EXPECT_EQ(window_->fileAsks[1].title, "Open");
    EXPECT_EQ(window_->fileAsks[1].patterns, kModelPatterns);
    EXPECT_EQ(window_->fileAsks[1].startDirectory, path("elsewhere"));
    EXPECT_EQ(title(), kTitlePrefix + "four bar.zvkm");
    EXPECT_EQ(document().currentFileName(), file);
    const auto opened = jointPositions(document());
    ASSERT_EQ(opened.size(), drawn.size());
    for (const auto& [name, at] : drawn) {
        SCOPED_TRACE(name);
        ASSERT_EQ(opened.count(name), 1u);
        EXPECT_NEAR(opened.at(name).first, at.first, 1e-9);
        EXPECT_NEAR(opened.at(name).second, at.second, 1e-9);
    }
    EXPECT_EQ(barCount(document()), 3);

    // Re-Open reads the file again over a changed drawing; the title stays.
    document().clear();
    command(miniVarnWindow::ID_REOPEN);
    EXPECT_EQ(barCount(document()), 3);
    EXPECT_EQ(title(), kTitlePrefix + "four bar.zvkm");
    EXPECT_TRUE(window_->boxesOf(BoxKind::error).empty());

    // Closing asks every time; No ends the program, which stores both directories.
    window_->boxAnswers = {MBOX_CLICKED_NO};
    close();
    EXPECT_EQ(window_->boxes.back().text, "Do you want to save the current mechanism?");
    const std::string settings = readFile(registryPath());
    EXPECT_NE(settings.find("LastOpenDirectory=" + path("models")), std::string::npos) << settings;
    EXPECT_NE(settings.find("LastSaveDirectory=" + path("models")), std::string::npos) << settings;
}

TEST_F(FileCommandsTest, AnimationDataQuestionsChooseWhatIsWritten) {
    drawFourBar();
    // One recorded frame 0 that puts swj4 elsewhere: its value shows up once in the animation
    // section (kept), and once more in the drawing's positions (frame 0 as the static state).
    auto animation =
        document().exchangeModel()->obtainAnimationManager()->addAnimation("anim1", 1, 0);
    animation->addFrame()->addPosition("swj4.pt", 0.4375f, 1.0f);
    const struct {
        const char* label;
        std::vector<FXuint> answers;
        int occurrences;
    } cases[] = {
        {"keep", {MBOX_CLICKED_YES, MBOX_CLICKED_NO}, 1},
        {"frame 0 as the static state", {MBOX_CLICKED_YES, MBOX_CLICKED_YES}, 2},
        // Last: leaving the data out deletes it from the drawing's model.
        {"leave out", {MBOX_CLICKED_NO}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string file = path(std::string(c.label) + ".zvkm");
        window_->boxes.clear();
        window_->boxAnswers.assign(c.answers.begin(), c.answers.end());
        saveAs(file);
        EXPECT_TRUE(window_->boxAnswers.empty());
        ASSERT_GE(window_->boxes.size(), 1u);
        EXPECT_EQ(window_->boxes[0].caption, "Animation data is existing");
        if (c.answers.size() > 1) {
            EXPECT_EQ(window_->boxes[1].caption, "Save animation data");
        }
        EXPECT_EQ(occurrences(readFile(file), "0.4375"), c.occurrences);
    }
    // Without animation data nothing is asked.
    window_->boxes.clear();
    saveAs(path("plain.zvkm"));
    EXPECT_TRUE(window_->boxes.empty());
}

// ---------------------------------------------------------------- failures

TEST_F(FileCommandsTest, AFailedSaveIsReportedAndKeepsTheWindowOpenOnClose) {
    writeFile(path("a file"), "not a directory\n");
    const std::string unwritable[] = {path("no such directory/x.zvkm"), path("a file/x.zvkm")};
    drawFourBar();
    const std::string titleBefore = title();
    for (const std::string& file : unwritable) {
        SCOPED_TRACE(file);
        window_->boxes.clear();
        window_->fileAnswers = {file};
        EXPECT_FALSE(window_->saveMechanism(true));
        const auto errors = window_->boxesOf(BoxKind::error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].text.find(file), std::string::npos);
        EXPECT_EQ(title(), titleBefore);
        EXPECT_EQ(document().currentFileName(), "");
        EXPECT_STRNE(app_->lastSaveDirectory().text(), FXPath::directory(file.c_str()).text());

        // Yes to the close question runs the same failing save: the program goes on.
        window_->fileAnswers = {file};
        window_->boxAnswers = {MBOX_CLICKED_YES};
        close();
        EXPECT_TRUE(window_->fileAnswers.empty());
        EXPECT_FALSE(std::filesystem::exists(registryPath()));
        EXPECT_TRUE(window_->shown());
    }
    // Cancel keeps it open too; No ends the program.
    window_->boxAnswers = {MBOX_CLICKED_CANCEL};
    close();
    EXPECT_FALSE(std::filesystem::exists(registryPath()));
    window_->boxAnswers = {MBOX_CLICKED_NO};
    close();
    EXPECT_TRUE(std::filesystem::exists(registryPath()));
}

TEST_F(FileCommandsTest, AFailedOpenKeepsTheDrawingAndTheFileItCameFrom) {
    drawFourBar();
    const std::string good = path("good.zvkm");
    saveAs(good);
    const std::string goodBytes = readFile(good);
    writeFile(path("junk.zvkm"), "no model at all\n");
    writeFile(path("other.xml"), "<?xml version=\"1.0\"?>\n<Other/>\n");
    const std::string unreadable[] = {path("junk.zvkm"), path("other.xml"), path("missing.zvkm")};
    for (const std::string& file : unreadable) {
        SCOPED_TRACE(file);
        const std::string before = std::filesystem::exists(file) ? readFile(file) : "";
        window_->boxes.clear();
        window_->boxAnswers = {MBOX_CLICKED_NO};
        window_->fileAnswers = {file};
        command(miniVarnWindow::ID_OPEN);
        ASSERT_EQ(window_->boxesOf(BoxKind::error).size(), 1u);
        EXPECT_EQ(barCount(document()), 3);
        EXPECT_EQ(document().currentFileName(), good);
        EXPECT_EQ(title(), kTitlePrefix + "good.zvkm");

        // Save still writes where the drawing came from, never to the file that failed.
        command(miniVarnWindow::ID_SAVE);
        EXPECT_EQ(readFile(good), goodBytes);
        EXPECT_EQ(std::filesystem::exists(file) ? readFile(file) : "", before);
    }
}

// ---------------------------------------------------------------- the status line

// What ends the selection the pick put on the status line; a tool button is clicked, a menu item
// sent as its click sends it.
struct SelectionEnd {
    const char* name;
    FXSelector button;   // 0: the menu item
    FXSelector item;
};
const SelectionEnd kSelectionEnds[] = {
    {"Delete", miniVarnWindow::ID_DELETE, 0},
    {"Unmark All", miniVarnWindow::ID_UNMARK_ALL, 0},
    {"New", 0, miniVarnWindow::ID_NEW},
    {"Open", 0, miniVarnWindow::ID_OPEN},
};

TEST_F(FileCommandsTest, TheStatusLineDropsTheSelectionThatEnded) {
    drawFourBar();
    const std::string file = path("four bar.zvkm");
    saveAs(file);
    command(miniVarnWindow::ID_MARK_MOVE);
    FXStatusLine* status = kelo::test::widgetsOf<FXStatusLine>(window_).front();
    DA_fox* canvas = window_->canvas();
    for (const SelectionEnd& end : kSelectionEnds) {
        SCOPED_TRACE(end.name);
        window_->fileAnswers = {file};
        window_->boxAnswers = {MBOX_CLICKED_NO};
        command(miniVarnWindow::ID_OPEN);
        ASSERT_EQ(barCount(document()), 3);
        // A click on the middle of the crank bar1, from swj1 (0, 0) to swj3 (0, 1).
        driver_->xdotool({"mousemove", "--window", std::to_string(canvas->id()),
                          std::to_string(canvas->worldToPixelX(0.0)),
                          std::to_string(canvas->worldToPixelY(0.5)), "click", "1"});
        ASSERT_TRUE(driver_->pumpUntil([&] { return status->getNormalText() == "Selected: bar1 "; }))
            << status->getNormalText().text();

        window_->fileAnswers = {file};
        window_->boxAnswers = {MBOX_CLICKED_NO};
        if (end.button)
            click(toolButton(end.button));
        else
            command(end.item);
        EXPECT_TRUE(driver_->pumpUntil([&] { return status->getNormalText() == ""; }))
            << status->getNormalText().text();
    }
}

// ---------------------------------------------------------------- during an animation

// Sends the file commands to the window from inside the running animation, then stops it.
class DuringAnimation : public FXObject {
    FXDECLARE(DuringAnimation)
public:
    DuringAnimation() = default;
    explicit DuringAnimation(ScriptedWindow* window, std::string file)
        : window_(window), file_(std::move(file)) {}
    long onTimeout(FXObject*, FXSelector, void*) {
        ran = true;
        wasRunning = window_->document()->animationRunning() != 0;
        for (FXSelector id :
             {miniVarnWindow::ID_NEW, miniVarnWindow::ID_OPEN, miniVarnWindow::ID_REOPEN}) {
            window_->fileAnswers = {file_};
            window_->boxAnswers = {MBOX_CLICKED_NO};
            window_->handle(window_, FXSEL(SEL_COMMAND, id), nullptr);
            statusTexts.push_back(window_->statusText().text());
            window_->setStatusText("");
        }
        window_->handle(window_, FXSEL(SEL_COMMAND, miniVarnWindow::ID_STOP_ANIMATION), nullptr);
        return 1;
    }
    bool ran = false;
    bool wasRunning = false;
    std::vector<std::string> statusTexts;   // after each command

private:
    ScriptedWindow* window_ = nullptr;
    std::string file_;
};

FXDEFMAP(DuringAnimation) DuringAnimationMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, 0, DuringAnimation::onTimeout),
};
FXIMPLEMENT(DuringAnimation, FXObject, DuringAnimationMap, ARRAYNUMBER(DuringAnimationMap))

TEST_F(FileCommandsTest, NewOpenAndReOpenDuringAnAnimationLeaveTheDrawingAlone) {
    drawFourBar();
    const std::string file = path("four bar.zvkm");
    saveAs(file);
    window_->boxes.clear();
    document().select(document().findBar("bar1"));
    const auto before = jointPositions(document());

    DuringAnimation during(window_, file);
    app_->addTimeout(&during, 0, 200);
    command(miniVarnWindow::ID_START_ANIMATION);   // returns once the animation has stopped
    ASSERT_TRUE(during.ran);
    EXPECT_TRUE(during.wasRunning);
    EXPECT_EQ(document().animationRunning(), 0);
    EXPECT_EQ(barCount(document()), 3);
    EXPECT_EQ(jointPositions(document()).size(), before.size());
    EXPECT_TRUE(window_->boxes.empty());
    EXPECT_EQ(title(), kTitlePrefix + "four bar.zvkm");
    EXPECT_EQ(during.statusTexts, std::vector<std::string>(3, "Stop the animation first."));

    // Once it has stopped, New works again.
    window_->boxAnswers = {MBOX_CLICKED_NO};
    command(miniVarnWindow::ID_NEW);
    EXPECT_EQ(barCount(document()), 0);
}

// ---------------------------------------------------------------- the program's own dialogs

using XdoCommands = std::vector<std::vector<std::string>>;   // xdotool argument lists

// Answers the modal dialogs the window opens, one list of xdotool commands per dialog, as a
// user would. Each command goes to the focused window, and the dialog is given the focus before
// each (there is no window manager to give it): a question box closed just before can hand the
// focus back to the main window after the dialog's first focus.
class DialogAnswers : public FXObject {
    FXDECLARE(DialogAnswers)
public:
    DialogAnswers() = default;
    DialogAnswers(FXApp* application, GuiDriver* driver, std::vector<XdoCommands> answers)
        : app_(application), driver_(driver), answers_(std::move(answers)) {
        app_->addTimeout(this, 0, kPollMs);
    }
    ~DialogAnswers() override { app_->removeTimeout(this, 0); }
    long onTimeout(FXObject*, FXSelector, void*) {
        FXWindow* dialog = app_->getModalWindow();
        if (dialog && dialog == answered_ && ++pollsSinceAnswer_ > kGiveUpPolls) {
            // The keys went astray: end the dialog as cancelled rather than hang the test.
            ADD_FAILURE() << "a dialog did not take its answer";
            app_->stopModal(dialog, 0);
        }
        // The focus goes only to a window the server shows.
        if (dialog && dialog != answered_ && next_ < answers_.size() && driver_->viewable(dialog)) {
            answered_ = dialog;
            pollsSinceAnswer_ = 0;
            if (auto* files = dynamic_cast<FXFileDialog*>(dialog))
                listed_.push_back(files->getDirectory().text());
            const std::string id = std::to_string(dialog->id());
            for (const std::vector<std::string>& args : answers_[next_]) {
                driver_->xdotool({"windowfocus", "--sync", id});
                driver_->xdotool(args);
            }
            ++next_;
        }
        if (next_ < answers_.size() || app_->getModalWindow()) app_->addTimeout(this, 0, kPollMs);
        return 1;
    }
    std::size_t answered() const { return next_; }
    // The directory each answered file dialog was listing when its answer began.
    const std::vector<std::string>& listed() const { return listed_; }

private:
    static constexpr FXuint kPollMs = 50;
    static constexpr int kGiveUpPolls = GuiDriver::kGuard.count() / kPollMs;
    FXApp* app_ = nullptr;
    GuiDriver* driver_ = nullptr;
    std::vector<XdoCommands> answers_;
    std::size_t next_ = 0;
    FXWindow* answered_ = nullptr;
    int pollsSinceAnswer_ = 0;
    std::vector<std::string> listed_;
};

FXDEFMAP(DialogAnswers) DialogAnswersMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, 0, DialogAnswers::onTimeout),
};
FXIMPLEMENT(DialogAnswers, FXObject, DialogAnswersMap, ARRAYNUMBER(DialogAnswersMap))

// The question boxes and the file dialog of the real program, answered with keys.
TEST_F(FileCommandsTest, TheProgramsOwnDialogsAnswerCloseAndSaveAs) {
    drawFourBar();
    const std::string file = path("typed.zvkm");
    window_->realDialogs = true;
    {
        // Close, Cancel: the program goes on.
        DialogAnswers answers(app_, driver_.get(), {{{"key", "alt+c"}}});
        close();
        EXPECT_EQ(answers.answered(), 1u);
        EXPECT_TRUE(window_->shown());
        EXPECT_FALSE(std::filesystem::exists(registryPath()));
    }
    {
        // Close, Yes: the Save-as dialog takes a typed name; the file is written, the program ends.
        DialogAnswers answers(app_, driver_.get(),
                              {{{"key", "alt+y"}},
                               {{"key", "alt+f"}, {"type", file}, {"key", "Return"}}});
        close();
        EXPECT_EQ(answers.answered(), 2u);
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(title(), kTitlePrefix + "typed.zvkm");
        EXPECT_TRUE(std::filesystem::exists(registryPath()));
    }
}

// A full path typed into a file dialog that lists another directory: the next dialog of the
// same kind starts in the typed file's directory, and so does the next start of the program.
TEST_F(FileCommandsTest, ATypedFullPathIsRememberedAsItsFilesDirectory) {
    const std::string start = path("start"), other = path("other");
    std::filesystem::create_directories(start);
    std::filesystem::create_directories(other);
    drawFourBar();
    ASSERT_TRUE(document().exportMechanism(other + "/model.zvkm", 0, false).written);
    writeFile(other + "/picture.gif", "GIF89a");
    app_->setLastOpenDirectory(start.c_str());
    app_->setLastSaveDirectory(start.c_str());
    app_->reg().writeStringEntry("Paths", "BackgroundDirectory", start.c_str());
    window_->realDialogs = true;

    const XdoCommands no = {{"key", "alt+n"}};
    const XdoCommands cancel = {{"key", "alt+c"}};
    const auto typed = [](const std::string& file) {
        return XdoCommands{{"key", "alt+f"}, {"type", file}, {"key", "Return"}};
    };
    const struct {
        const char* label;
        std::function<void()> run;
        std::vector<XdoCommands> before;   // the questions asked before the file dialog
        std::string file;
        const char* key;
    } cases[] = {
        {"Open", [&] { command(miniVarnWindow::ID_OPEN); }, {no}, other + "/model.zvkm",
         "LastOpenDirectory"},
        {"Save as", [&] { window_->saveMechanism(true); }, {}, other + "/new.zvkm",
         "LastSaveDirectory"},
        {"background", [&] { command(miniVarnWindow::ID_BACKGROUND); }, {}, other + "/picture.gif",
         "BackgroundDirectory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<XdoCommands> choose = c.before, again = c.before;
        choose.push_back(typed(c.file));
        again.push_back(cancel);
        {
            DialogAnswers answers(app_, driver_.get(), choose);
            c.run();
            ASSERT_EQ(answers.answered(), choose.size());
            EXPECT_EQ(answers.listed(), std::vector<std::string>{start});
        }
        EXPECT_TRUE(window_->boxesOf(BoxKind::error).empty());
        DialogAnswers answers(app_, driver_.get(), again);
        c.run();
        ASSERT_EQ(answers.answered(), again.size());
        EXPECT_EQ(answers.listed(), std::vector<std::string>{other});
    }
    EXPECT_TRUE(std::filesystem::exists(other + "/new.zvkm"));

    {
        DialogAnswers answers(app_, driver_.get(), {no});
        close();
        ASSERT_EQ(answers.answered(), 1u);
    }
    const std::string settings = readFile(registryPath());
    for (const auto& c : cases)
        EXPECT_NE(settings.find(std::string(c.key) + "=" + other + "\n"), std::string::npos)
            << c.key << "\n" << settings;
}

}  // namespace
