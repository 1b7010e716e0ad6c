// tests/gui/gui/AnimationDialogsTest.cpp
//
// The Animation and Generation dialogs as the main window runs them: real modal dialogs on the
// test's display, answered with xdotool from a timer while their loop runs, and what the window
// does with the answers (the animation's settings and run, the variant files); also property
// dialogs used while an animation runs.
#include "WindowFixture.h"

#include "drawing/DA_fox.h"
#include "elements/PropertyDescriptors.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "gui/AnimationDialog.h"
#include "gui/FXDMDialogBox.h"
#include "gui/FXDMselectors.h"
#include "gui/FXDialogManager.h"
#include "gui/FXRealField.h"
#include "gui/GenerationDialog.h"
#include "model/Mechanism.h"
#include "model/XMLHandler.h"
#include "model/extras/Animations.h"

#include <fx.h>
#include <fxkeys.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace FX;
using kelo::test::scratchDir;
using kelo::test::widgetsOf;

namespace {

// Runs a list of steps from a timer, one after the other, while the modal loops and the
// animation loop of the window dispatch events. A step returns true when it is done; until then
// it is asked again on every poll.
class StepRunner : public FXObject {
    FXDECLARE(StepRunner)
public:
    using Step = std::function<bool()>;
    StepRunner() = default;
    StepRunner(FXApp* application, std::vector<Step> steps, std::function<void()> giveUp)
        : app_(application), steps_(std::move(steps)), giveUp_(std::move(giveUp)) {
        app_->addTimeout(this, 0, kPollMs);
    }
    ~StepRunner() override { app_->removeTimeout(this, 0); }

    long onTimeout(FXObject*, FXSelector, void*) {
        if (next_ < steps_.size() && steps_[next_]()) ++next_;
        if (next_ < steps_.size() && ++polls_ > kGiveUpPolls) {
            // A step never came about: end what runs rather than hang the test.
            ADD_FAILURE() << "step " << next_ << " never completed";
            next_ = steps_.size();
            giveUp_();
        }
        if (next_ < steps_.size()) app_->addTimeout(this, 0, kPollMs);
        return 1;
    }
    bool finished() const { return next_ == steps_.size(); }

private:
    static constexpr FXuint kPollMs = 50;
    static constexpr int kGiveUpPolls = kelo::test::GuiDriver::kGuard.count() / kPollMs;
    FXApp* app_ = nullptr;
    std::vector<Step> steps_;
    std::function<void()> giveUp_;
    std::size_t next_ = 0;
    int polls_ = 0;
};

FXDEFMAP(StepRunner) StepRunnerMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, 0, StepRunner::onTimeout),
};
FXIMPLEMENT(StepRunner, FXObject, StepRunnerMap, ARRAYNUMBER(StepRunnerMap))

std::set<std::string> generatedFiles() {
    std::set<std::string> names;
    if (!std::filesystem::is_directory("generated")) return names;
    for (const auto& e : std::filesystem::directory_iterator("generated"))
        names.insert(e.path().filename().string());
    return names;
}

std::vector<std::string> textsOf(const std::vector<FXLabel*>& widgets) {
    std::vector<std::string> texts;
    for (const FXLabel* w : widgets) texts.push_back(w->getText().text());
    return texts;
}

class AnimationDialogsTest : public kelo::test::WindowFixtureOf<> {
protected:
    using Step = StepRunner::Step;

    // Calls `start` with the steps answering from a timer; the steps must all complete.
    void runWithSteps(const std::function<void()>& start, std::vector<Step> steps) {
        StepRunner runner(app_, std::move(steps), [this] {
            if (FXWindow* modal = app_->getModalWindow()) app_->stopModal(modal, 0);
            if (!window_->animationButton()->primaryShown())
                command(miniVarnWindow::ID_STOP_ANIMATION);
        });
        start();
        EXPECT_TRUE(driver_->pumpUntil([&] { return runner.finished(); }));
        EXPECT_EQ(app_->getModalWindow(), nullptr);
    }

    // A step that waits for the modal dialog of that class to be on the screen, gives it the
    // keyboard focus and hands it to `answer`.
    template <class Dialog>
    Step whenShown(std::function<void(Dialog&)> answer) {
        return [this, answer] {
            auto* dialog = dynamic_cast<Dialog*>(app_->getModalWindow());
            // The focus goes only to a window the server shows.
            if (!dialog || !driver_->viewable(dialog)) return false;
            driver_->xdotool({"windowfocus", "--sync", std::to_string(dialog->id())});
            driver_->settle();
            answer(*dialog);
            return true;
        };
    }

    void clickIn(FXWindow* top, FXWindow* widget) {
        FXint x = 0, y = 0;
        widget->translateCoordinatesTo(x, y, top, widget->getWidth() / 2, widget->getHeight() / 2);
        driver_->xdotool({"mousemove", "--window", std::to_string(top->id()), std::to_string(x),
                          std::to_string(y), "click", "1"});
        driver_->settle();
    }
    // Replaces the field's text by typing, as a user would.
    void typeInto(FXWindow* top, FXTextField* field, const std::string& text) {
        clickIn(top, field);
        driver_->xdotool({"key", "--window", std::to_string(top->id()), "End"});
        driver_->xdotool({"key", "--window", std::to_string(top->id()), "--repeat", "30",
                          "BackSpace"});
        driver_->xdotool({"type", "--window", std::to_string(top->id()), text});
        driver_->settle();
        EXPECT_EQ(field->getText().text(), text);
    }
    FXButton* buttonOf(FXWindow* dialog, const char* text) {
        for (FXButton* b : widgetsOf<FXButton>(dialog))
            if (b->getText() == text) return b;
        ADD_FAILURE() << "no button " << text;
        return nullptr;
    }
    // Every text field in the order built, whether it takes reals or integers.
    std::vector<FXTextField*> fieldsOf(FXWindow* dialog) {
        std::vector<FXTextField*> found;
        kelo::test::forEachWidget(dialog, [&](FXWindow* w) {
            if (w->getMetaClass() == FXMETACLASS(FXTextField) ||
                w->getMetaClass() == FXMETACLASS(FXRealField))
                found.push_back(static_cast<FXTextField*>(w));
        });
        return found;
    }
    std::vector<FXRadioButton*> radiosOf(FXWindow* dialog) {
        return widgetsOf<FXRadioButton>(dialog);
    }

    void keepScreenshot(FXWindow* window, const std::string& name) {
        EXPECT_TRUE(driver_->keepScreenshot(window, name)) << name;
    }

    // Types `text` into the dialog's field and presses OK: the field refuses the text in a box
    // titled in German, which is answered from a timer of its own, since the box runs its modal
    // loop inside the click. Gives the texts of the box; the dialog stays on the screen.
    std::string refusedOnOk(FXDialogBox& dialog, FXTextField* field, const std::string& text) {
        std::string boxText;
        const Step answer = whenShown<FXMessageBox>([&](FXMessageBox& box) {
            EXPECT_STREQ(box.getTitle().text(), "Keine Zahl");
            for (FXLabel* label : widgetsOf<FXLabel>(&box)) boxText += label->getText().text();
            driver_->pressKeys(&box, {"Return"});
        });
        StepRunner answerer(app_, {answer}, [this] {
            if (FXWindow* modal = app_->getModalWindow()) app_->stopModal(modal, 0);
        });
        typeInto(&dialog, field, text);
        clickIn(&dialog, buttonOf(&dialog, "OK"));
        EXPECT_TRUE(driver_->pumpUntil([&] { return answerer.finished(); }));
        driver_->settle();
        EXPECT_EQ(app_->getModalWindow(), &dialog);
        EXPECT_TRUE(dialog.shown());
        return boxText;
    }

    // Crank A-B (1) turning fully against coupler 3, rocker 2 and ground 3; the crank is marked,
    // so the animation turns its axis.
    void drawMarkedCrankRocker() {
        SymbolManager& doc = document();
        SwivelJoint* a = doc.createSwivelJoint(0, 0, 1, "A", nullptr);
        SwivelJoint* d = doc.createSwivelJoint(3, 0, 1, "D", nullptr);
        SwivelJoint* b = doc.createSwivelJoint(1, 0, 0, "B", nullptr);
        // |C - B| = 3 and |C - D| = 2.
        SwivelJoint* c = doc.createSwivelJoint(3.25, std::sqrt(3.9375), 0, "C", nullptr);
        SimpleBar* crank = doc.createBar(a, b, 0, "crank", nullptr);
        ASSERT_NE(doc.createBar(b, c, 0, "coupler", nullptr), nullptr);
        ASSERT_NE(doc.createBar(c, d, 0, "rocker", nullptr), nullptr);
        ASSERT_NE(crank, nullptr);
        doc.select(crank);
    }
    std::vector<VARNSDK::TrackedRef<VARNSDK::ANIMATIONS::Animation>> animations() {
        std::vector<VARNSDK::TrackedRef<VARNSDK::ANIMATIONS::Animation>> out;
        if (!document().exchangeModel()->hasAnimationManager()) return out;
        VARNSDK::RefList<VARNSDK::ANIMATIONS::Animation> list;
        document().exchangeModel()->getAnimationManager()->getAnimations(list);
        for (const auto& a : list) out.emplace_back(a);
        return out;
    }
    int edition_ = 0;   // the English edition unless a subclass says otherwise
};

// ---------------------------------------------------------------- the Generation dialog

class GenerationDialogTest : public AnimationDialogsTest {
protected:
    void SetUp() override {
        VARNSDK::XMLHandler::setDefaultSchemaDirectory(kelo::test::sourcePath("model/schema"));
        open(edition_);
    }
    // The ranges the tests type: a from 0.1 to 0.2, b "stat" at 0.5, c from 0.6 to 0.7. The
    // generation writes the four variants of kTypedRangesVariants for them.
    static void expectTypedRanges(const GenerationDialog& dialog) {
        EXPECT_EQ(dialog.row(0).minValue, 0.1);
        EXPECT_EQ(dialog.row(0).maxValue, 0.2);
        EXPECT_EQ(dialog.row(1).minValue, 0.5);
        EXPECT_EQ(dialog.row(2).minValue, 0.6);
        EXPECT_EQ(dialog.row(2).maxValue, 0.7);
    }
    static inline const std::set<std::string> kTypedRangesVariants{
        "#0.1#0.5#0.6#.zvkm", "#0.1#0.5#0.7#.zvkm", "#0.2#0.5#0.6#.zvkm", "#0.2#0.5#0.7#.zvkm"};
};

// Row a from 0.1 to 0.2, row b "stat" at 0.5 (its max left at 0.0), row c from 0.6 to 0.7: the
// generation gets b as the single value, so four variants are written.
TEST_F(GenerationDialogTest, StatHidesMaxAndConfirmedRangesWriteTheirVariants) {
    bool capturing = false;
    runWithSteps([this] { command(miniVarnWindow::ID_GENERATION); },
                 {whenShown<GenerationDialog>([&](GenerationDialog& dialog) {
                     EXPECT_STREQ(dialog.getTitle().text(), "GenerationDialog");
                     const std::vector<FXRadioButton*> radios = radiosOf(&dialog);
                     const std::vector<FXTextField*> fields = fieldsOf(&dialog);
                     ASSERT_EQ(radios.size(), 6u);
                     ASSERT_EQ(fields.size(), 6u);
                     for (int r = 0; r < 3; ++r) {
                         SCOPED_TRACE(r);
                         EXPECT_TRUE(dialog.row(r).dynamic);
                         EXPECT_TRUE(radios[2 * r]->getCheck());
                         EXPECT_FALSE(radios[2 * r + 1]->getCheck());
                         EXPECT_TRUE(dialog.row(r).maxField->shown());
                     }
                     keepScreenshot(&dialog, "generation-dialog");

                     clickIn(&dialog, radios[3]);   // row b: "stat"
                     EXPECT_TRUE(driver_->pumpUntil([&] { return radios[3]->getCheck(); }));
                     app_->forceRefresh();   // the update cycle unchecks "dyn"
                     EXPECT_FALSE(radios[2]->getCheck());
                     EXPECT_FALSE(dialog.row(1).dynamic);
                     EXPECT_FALSE(dialog.row(1).maxField->shown());
                     EXPECT_TRUE(dialog.row(0).maxField->shown());
                     EXPECT_TRUE(dialog.row(2).maxField->shown());

                     typeInto(&dialog, dialog.row(0).minField, "0.1");
                     typeInto(&dialog, dialog.row(0).maxField, "0.2");
                     typeInto(&dialog, dialog.row(1).minField, "0.5");
                     typeInto(&dialog, dialog.row(2).minField, "0.6");
                     typeInto(&dialog, dialog.row(2).maxField, "0.7");
                     expectTypedRanges(dialog);
                     EXPECT_EQ(dialog.row(1).maxValue, 0.0);
                     clickIn(&dialog, buttonOf(&dialog, "OK"));
                     // The generation's trace lines, shown only when the test fails.
                     testing::internal::CaptureStdout();
                     capturing = true;
                 })});
    if (capturing) {
        const std::string trace = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::printf("%s", trace.c_str());
    }
    EXPECT_EQ(generatedFiles(), kTypedRangesVariants);

    // The canvas shows the drawing again, not the last variant: as the server has it, pixel for
    // pixel what a redraw of the (empty) drawing paints.
    driver_->settle();
    const std::string shown = scratchDir() + "/after-generation.png";
    const std::string redrawn = scratchDir() + "/redrawn.png";
    const std::string canvas = std::to_string(window_->canvas()->id());
    driver_->run({"import", "-window", canvas, shown});
    document().redraw();
    driver_->settle();
    driver_->run({"import", "-window", canvas, redrawn});
    const kelo::test::ProgramResult differing =
        driver_->run({"compare", "-metric", "AE", shown, redrawn, "null:"});
    EXPECT_EQ(differing.output, "0");
}

TEST_F(GenerationDialogTest, CancelWritesNothing) {
    runWithSteps([this] { command(miniVarnWindow::ID_GENERATION); },
                 {whenShown<GenerationDialog>([this](GenerationDialog& dialog) {
                     typeInto(&dialog, dialog.row(0).minField, "0.1");
                     typeInto(&dialog, dialog.row(0).maxField, "0.2");
                     clickIn(&dialog, buttonOf(&dialog, "Abbrechen"));
                 })});
    EXPECT_FALSE(std::filesystem::exists("generated"));
}

class GermanGenerationDialogTest : public GenerationDialogTest {
protected:
    GermanGenerationDialogTest() { edition_ = 1; }
};

// The German edition used to drop a typed comma, so "0,1" became 1. The ranges of the first test,
// typed with commas and one point, write the same four variants; a text that is no number is
// refused at OK, and the dialog stays for a number.
TEST_F(GermanGenerationDialogTest, DecimalCommaGivesTheRangesAndTextThatIsNoNumberIsRefused) {
    runWithSteps([this] { command(miniVarnWindow::ID_GENERATION); },
                 {whenShown<GenerationDialog>([&](GenerationDialog& dialog) {
                     clickIn(&dialog, radiosOf(&dialog)[3]);   // row b: "stat"
                     EXPECT_TRUE(driver_->pumpUntil([&] { return !dialog.row(1).dynamic; }));
                     typeInto(&dialog, dialog.row(0).minField, "0,1");
                     typeInto(&dialog, dialog.row(0).maxField, "0.2");
                     typeInto(&dialog, dialog.row(1).minField, "0,5");
                     typeInto(&dialog, dialog.row(2).minField, "0,6");
                     const std::string box = refusedOnOk(dialog, dialog.row(2).maxField, "0,7x");
                     EXPECT_NE(box.find("\"0,7x\""), std::string::npos) << box;
                     EXPECT_STREQ(dialog.row(2).maxField->getText().text(), "0");
                     EXPECT_EQ(dialog.row(2).maxValue, 0.0);
                     typeInto(&dialog, dialog.row(2).maxField, "0,7");
                     expectTypedRanges(dialog);
                     clickIn(&dialog, buttonOf(&dialog, "OK"));
                 })});
    EXPECT_EQ(generatedFiles(), kTypedRangesVariants);
}

// ---------------------------------------------------------------- the Animation dialog

class AnimationDialogTest : public AnimationDialogsTest {
protected:
    void SetUp() override {
        open(edition_);
        drawMarkedCrankRocker();
        command(miniVarnWindow::ID_RECORD_ANIMATION);
        ASSERT_TRUE(document().animationRecording());
    }
    Step answerAnimation(const std::string& steps, const std::string& duration, const char* button) {
        return whenShown<AnimationDialog>([this, steps, duration, button](AnimationDialog& dialog) {
            const std::vector<FXTextField*> fields = fieldsOf(&dialog);
            ASSERT_EQ(fields.size(), 2u);
            typeInto(&dialog, fields[0], duration);
            typeInto(&dialog, fields[1], steps);
            clickIn(&dialog, buttonOf(&dialog, button));
        });
    }
};

TEST_F(AnimationDialogTest, PresetFromTheDocumentAndStepsGiveACountedRecordedTurn) {
    document().setFrameCount(12);
    document().setAnimationDuration(1.5);
    runWithSteps([this] { command(miniVarnWindow::ID_START_ANIMATION); },
                 {whenShown<AnimationDialog>([&](AnimationDialog& dialog) {
                     EXPECT_STREQ(dialog.getTitle().text(), "Animation");
                     // Grown to hold its fields, not clipped to the requested 100 x 100.
                     EXPECT_GE(dialog.getWidth(), dialog.getDefaultWidth());
                     EXPECT_GE(dialog.getHeight(), dialog.getDefaultHeight());
                     const std::vector<FXTextField*> fields = fieldsOf(&dialog);
                     ASSERT_EQ(fields.size(), 2u);
                     EXPECT_STREQ(fields[0]->getText().text(), "1.5");
                     EXPECT_STREQ(fields[1]->getText().text(), "12");
                     keepScreenshot(&dialog, "animation-dialog");
                     typeInto(&dialog, fields[0], "4");
                     typeInto(&dialog, fields[1], "36");
                     clickIn(&dialog, buttonOf(&dialog, "OK"));
                 })});
    // A counted run ends by itself and never offers Stop; Stop would stay until pressed.
    EXPECT_TRUE(window_->animationButton()->primaryShown());
    EXPECT_DOUBLE_EQ(document().animationStep(), 10.0);
    // The run used the frame count of 36 up, one recorded frame per step, and gave it back.
    EXPECT_EQ(document().frameCount(), -1);
    EXPECT_EQ(document().animationDuration(), 4.0);
    EXPECT_EQ(document().previousAnimationDuration(), 1.5);
    EXPECT_EQ(document().animationRunning(), 0);
    const auto recorded = animations();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0]->getLastFrameNumber() + 1, 36);
    EXPECT_FLOAT_EQ(recorded[0]->getDuration(), 4.0f);
}

// No step count: the small step, an unlimited run and Stop offered until it is pressed.
TEST_F(AnimationDialogTest, ZeroStepsRunsUntilStopped) {
    bool stopShownWhileRunning = false;
    runWithSteps([this] { command(miniVarnWindow::ID_START_ANIMATION); },
                 {answerAnimation("0", "2.5", "OK"), [&] {
                      if (!document().animationRunning()) return false;
                      stopShownWhileRunning = !window_->animationButton()->primaryShown();
                      click(window_->animationButton()->button());
                      return true;
                  }});
    EXPECT_TRUE(stopShownWhileRunning);
    EXPECT_TRUE(window_->animationButton()->primaryShown());
    EXPECT_DOUBLE_EQ(document().animationStep(), 0.3);
    EXPECT_EQ(document().frameCount(), -1);
    EXPECT_EQ(document().animationDuration(), 2.5);
    EXPECT_EQ(document().animationRunning(), 0);
    EXPECT_EQ(animations().size(), 1u);
}

TEST_F(AnimationDialogTest, CancelChangesNothingAndStartsNoAnimation) {
    document().setAnimationStep(5.0);
    document().setFrameCount(7);
    document().setAnimationDuration(3.0);
    runWithSteps([this] { command(miniVarnWindow::ID_START_ANIMATION); },
                 {answerAnimation("36", "9", "Cancel")});
    EXPECT_TRUE(window_->animationButton()->primaryShown());
    EXPECT_EQ(document().animationStep(), 5.0);
    EXPECT_EQ(document().frameCount(), 7);
    EXPECT_EQ(document().animationDuration(), 3.0);
    EXPECT_TRUE(animations().empty());
}

// ---------------------------------------------------------------- properties during an animation

class PropertiesDuringAnimationTest : public AnimationDialogsTest {
protected:
    void SetUp() override {
        open(0);
        drawMarkedCrankRocker();
    }
    // A property dialog of the element below the main window, so it never covers the canvas;
    // each further one to the right of the last.
    FXDMDialogBox* propertiesOf(PrincipleElement* element) {
        auto* manager = dynamic_cast<FXDialogManager*>(document().dialogManager());
        manager->showProperties(element, &document(), kDialogSpacing * opened_++,
                                window_->getY() + window_->getHeight() + 10);
        driver_->settle();
        return manager->dialogsOf(element).back();
    }
    std::string statusLine() const {
        return widgetsOf<FXStatusLine>(window_).front()->getNormalText().text();
    }
    static constexpr int kDialogSpacing = 400;   // pixels, wider than a property dialog
    int opened_ = 0;
};

template <class Selector>
Selector* selectorOf(FXDMDialogBox* dialog, const std::string& label) {
    for (FXDMselectorBase* s : dialog->selectors())
        if (auto* found = dynamic_cast<Selector*>(s))
            if (found->descriptor() && found->descriptor()->label() == label) return found;
    ADD_FAILURE() << "no selector for " << label;
    return nullptr;
}

// A length and a position typed into their dialogs while the crank turns: both run the solver,
// which the animation holds. Each is refused with a message, the values stay, and the rocker
// joint C keeps moving.
TEST_F(PropertiesDuringAnimationTest, SolverChangesAreRefusedAndTheAnimationGoesOn) {
    auto* c = dynamic_cast<SwivelJoint*>(document().findPoint("C"));
    auto* b = dynamic_cast<SwivelJoint*>(document().findPoint("B"));
    auto* d = dynamic_cast<SwivelJoint*>(document().findPoint("D"));
    SimpleBar* coupler = document().findBar("coupler");
    ASSERT_TRUE(b && c && d && coupler);
    FXDMDialogBox* couplerDialog = propertiesOf(coupler);
    FXDMDialogBox* jointDialog = propertiesOf(c);
    auto* length = selectorOf<FXDMCSTO_paramSelector>(couplerDialog, "Length");
    auto* position = selectorOf<FXDMCSTO_pointSelector>(jointDialog, "Position (x,y)");
    ASSERT_TRUE(length && position);
    struct Commit {
        FXDMDialogBox* dialog;
        FXTextField* field;
        const char* text;
    };
    const Commit commits[] = {{couplerDialog, length->field(), "2.5"},
                              {jointDialog, position->xField(), "0.5"}};

    std::vector<std::string> messages;
    std::vector<std::pair<double, double>> positions;
    int polls = 0;
    runWithSteps([this] { command(miniVarnWindow::ID_START_ANIMATION); },
                 {[&] { return document().animationRunning() != 0; },
                  [&] {
                      for (const Commit& commit : commits) {
                          driver_->xdotool({"windowfocus", "--sync", std::to_string(commit.dialog->id())});
                          typeInto(commit.dialog, commit.field, commit.text);
                          driver_->pressKeys(commit.dialog, {"Return"});
                          driver_->settle();
                          messages.push_back(statusLine());
                      }
                      positions.emplace_back(c->x(), c->y());
                      return true;
                  },
                  [&] {
                      // Some steps later the joint stands elsewhere.
                      if (++polls < 5) return false;
                      positions.emplace_back(c->x(), c->y());
                      return true;
                  },
                  [&] {
                      click(window_->animationButton()->button());
                      return true;
                  }});
    EXPECT_EQ(messages, std::vector<std::string>(2, "Stop the animation first."));
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_NE(positions[0], positions[1]);
    // The lengths the crank-rocker was drawn with: |C - B| = 3, |C - D| = 2.
    EXPECT_NEAR(std::hypot(c->x() - b->x(), c->y() - b->y()), 3.0, 1e-6);
    EXPECT_NEAR(std::hypot(c->x() - d->x(), c->y() - d->y()), 2.0, 1e-6);
    EXPECT_NEAR(coupler->length(), 3.0, 1e-6);
    // Once the animation has ended the refusal no longer holds; the next commit is taken.
    EXPECT_EQ(statusLine(), "");
    driver_->xdotool({"windowfocus", "--sync", std::to_string(couplerDialog->id())});
    typeInto(couplerDialog, length->field(), "2.5");
    driver_->pressKeys(couplerDialog, {"Return"});
    EXPECT_TRUE(driver_->pumpUntil([&] { return std::fabs(coupler->length() - 2.5) < 1e-6; }))
        << coupler->length();
}

class GermanAnimationDialogTest : public AnimationDialogTest {
protected:
    GermanAnimationDialogTest() { edition_ = 1; }
};

// "0,5" used to become 5 seconds in the German edition. A text that is no number is refused at
// OK with the preset duration kept; "0,5" then gives the run and its record half a second.
TEST_F(GermanAnimationDialogTest, DecimalCommaGivesTheDurationAndTextThatIsNoNumberIsRefused) {
    document().setFrameCount(12);
    document().setAnimationDuration(1.5);
    runWithSteps([this] { command(miniVarnWindow::ID_START_ANIMATION); },
                 {whenShown<AnimationDialog>([&](AnimationDialog& dialog) {
                     const std::vector<FXTextField*> fields = fieldsOf(&dialog);
                     ASSERT_EQ(fields.size(), 2u);
                     const std::string box = refusedOnOk(dialog, fields[0], "abc");
                     EXPECT_NE(box.find("\"abc\""), std::string::npos) << box;
                     EXPECT_STREQ(fields[0]->getText().text(), "1.5");
                     EXPECT_EQ(dialog.duration, 1.5);
                     typeInto(&dialog, fields[0], "0,5");
                     EXPECT_EQ(dialog.duration, 0.5);
                     clickIn(&dialog, buttonOf(&dialog, "OK"));
                 })});
    EXPECT_EQ(document().animationDuration(), 0.5);
    EXPECT_EQ(document().previousAnimationDuration(), 1.5);
    const auto recorded = animations();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0]->getLastFrameNumber() + 1, 12);
    EXPECT_FLOAT_EQ(recorded[0]->getDuration(), 0.5f);
}

// ---------------------------------------------------------------- both editions

class DialogTextsTest : public AnimationDialogsTest,
                        public ::testing::WithParamInterface<int> {};

TEST_P(DialogTextsTest, AnimationTextsAreTranslatedGenerationTextsAreNot) {
    const bool german = GetParam() == 1;
    open(GetParam());
    command(miniVarnWindow::ID_RECORD_ANIMATION);
    runWithSteps([this] { command(miniVarnWindow::ID_START_ANIMATION); },
                 {whenShown<AnimationDialog>([&](AnimationDialog& dialog) {
                     EXPECT_EQ(textsOf(widgetsOf<FXLabel>(&dialog)),
                               (german ? std::vector<std::string>{"Dauer:", "Schritte:"}
                                       : std::vector<std::string>{"Duration:", "Steps:"}));
                     const std::vector<FXButton*> buttons = widgetsOf<FXButton>(&dialog);
                     ASSERT_EQ(buttons.size(), 2u);
                     // The toolkit keeps the text without its '&' and makes Alt+letter the key.
                     EXPECT_STREQ(buttons[0]->getText().text(), "OK");
                     EXPECT_STREQ(buttons[1]->getText().text(), german ? "Abbrechen" : "Cancel");
                     EXPECT_TRUE(dialog.getAccelTable()->hasAccel(MKUINT(KEY_o, ALTMASK)));
                     if (german) keepScreenshot(&dialog, "animation-dialog-german");
                     // Cancel through its own key: alt+a in German, alt+c in English.
                     driver_->pressKeys(&dialog, {german ? "alt+a" : "alt+c"});
                 })});
    EXPECT_TRUE(animations().empty());

    runWithSteps([this] { command(miniVarnWindow::ID_GENERATION); },
                 {whenShown<GenerationDialog>([&](GenerationDialog& dialog) {
                     EXPECT_EQ(textsOf(widgetsOf<FXLabel>(&dialog)),
                               (std::vector<std::string>{"dyn stat min max", "a", "b", "c"}));
                     const std::vector<FXButton*> buttons = widgetsOf<FXButton>(&dialog);
                     ASSERT_EQ(buttons.size(), 2u);
                     EXPECT_STREQ(buttons[0]->getText().text(), "OK");
                     EXPECT_STREQ(buttons[1]->getText().text(), "Abbrechen");
                     EXPECT_FALSE(dialog.getAccelTable()->hasAccel(MKUINT(KEY_a, ALTMASK)));
                     clickIn(&dialog, buttons[1]);
                 })});
    EXPECT_FALSE(std::filesystem::exists("generated"));
}

INSTANTIATE_TEST_SUITE_P(Editions, DialogTextsTest, ::testing::Values(0, 1));

}  // namespace
