// tests/gui/gui/PropertyDialogTest.cpp
//
// The property dialogs of the main window in this process on the test's display: a dialog
// opened for an element is a real window found by its title, a value typed into it goes
// through the solver, open dialogs follow a drag, closed dialogs and those of deleted elements
// are really deleted, and the dial maps real values onto positions without dividing by zero.
#include "WindowFixture.h"
#include "support/StdoutToFile.h"

#include "app/miniVarnApp.h"
#include "elements/PropertyDescriptors.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolParam.h"
#include "gui/FXDMDialogBox.h"
#include "gui/FXDMselectors.h"
#include "gui/FXDialogManager.h"
#include "gui/FXDoubleDial.h"
#include "gui/miniVarnWindow.h"
#include "network/transfer/CSTO_param.h"
#include "symbols/SymbolManager.h"

#include <fx.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace FX;
using kelo::test::GuiDriver;
using kelo::test::readFile;
using kelo::test::scratchDir;
using kelo::test::StdoutToFile;

namespace {


// The solver meets a bar's length to round-off; far below anything a user types.
constexpr double kSolverTolerance = 1e-6;

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class CountingHandler : public propChangeNotificationHandler {
public:
    void propertyChanged() override {
        ++calls;
        if (onChange) onChange();
    }
    int calls = 0;
    std::function<void()> onChange;
};

// An enumeration with no values at all.
class EmptyEnum : public propDescrEnumBase {
public:
    EmptyEnum(const char* label, int* value) : propDescrEnumBase(label, value) {}

protected:
    const propDescrNameTable& names() const override {
        static const propDescrNameTable none;
        return none;
    }
};

template <class Selector>
Selector* selectorOf(FXDMDialogBox* dialog, const char* label) {
    for (FXDMselectorBase* s : dialog->selectors())
        if (auto* found = dynamic_cast<Selector*>(s))
            if (found->descriptor() && std::string(found->descriptor()->label()) == label)
                return found;
    ADD_FAILURE() << "no selector for " << label;
    return nullptr;
}

// What a text field does when the user commits its text: the text goes to its target.
void commitText(FXTextField* field, const char* text) {
    field->setText(text);
    field->getTarget()->handle(field, FXSEL(SEL_COMMAND, field->getSelector()),
                               const_cast<FXchar*>(field->getText().text()));
}

class PropertyDialogTest : public kelo::test::WindowFixtureOf<> {
protected:
    void SetUp() override {
        WindowFixtureOf::open(edition_);
        if (!window_) return;
        manager_ = dynamic_cast<FXDialogManager*>(document().dialogManager());
        ASSERT_NE(manager_, nullptr);
    }

    // Dialogs open below the main window unless told otherwise, so they never cover the canvas.
    FXDMDialogBox* open(PrincipleElement* element, propChangeNotificationHandler* handler,
                        int x = 0, int y = -1) {
        const std::size_t before = manager_->dialogsOf(element).size();
        if (y < 0) y = window_->getY() + window_->getHeight() + 10;
        manager_->showProperties(element, handler, x, y);
        const std::vector<FXDMDialogBox*> dialogs = manager_->dialogsOf(element);
        EXPECT_EQ(dialogs.size(), before + 1);
        driver_->settle();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    // The X windows with exactly this title, mapped or not.
    int windowsTitled(const std::string& title) {
        std::string pattern = "^";
        for (char c : title) {
            if (std::string("()[].*+?^$\\|").find(c) != std::string::npos) pattern += '\\';
            pattern += c;
        }
        pattern += '$';
        const kelo::test::ProgramResult r = driver_->run({"xdotool", "search", "--name", pattern});
        return occurrences(r.output, "\n");
    }

    // A real edit: focus the dialog, click into the field, replace its text by typing, Return.
    void typeInto(FXDMDialogBox* dialog, FXTextField* field, const char* text) {
        driver_->xdotool({"windowfocus", "--sync", std::to_string(dialog->id())});
        FXint x = 0, y = 0;
        field->translateCoordinatesTo(x, y, dialog, field->getWidth() / 2, field->getHeight() / 2);
        driver_->xdotool({"mousemove", "--window", std::to_string(dialog->id()), std::to_string(x),
                          std::to_string(y), "click", "1"});
        driver_->settle();
        std::vector<std::string> erase{"key", "End"};
        for (int i = 0; i < 24; ++i) erase.push_back("BackSpace");
        driver_->xdotool(erase);
        driver_->xdotool({"type", text});
        driver_->xdotool({"key", "Return"});
    }

    // A bar along the x axis from the fixed joint "a" at ax to the free joint "b" at bx.
    std::tuple<SwivelJoint*, SwivelJoint*, SimpleBar*> drawBar(double ax, double bx) {
        SwivelJoint* a = document().createSwivelJoint(ax, 0.0, 1, "a", nullptr);
        SwivelJoint* b = document().createSwivelJoint(bx, 0.0, 0, "b", nullptr);
        return {a, b, a && b ? document().createBar(a, b, 0, "bar", nullptr) : nullptr};
    }
    // The whole screen, kept with the build for a person to look at.
    void keepScreenshot(const char* name) {
        // Every window painted first: exposes wait for an idle moment the test may not give.
        app_->repaint();
        driver_->settle();
        EXPECT_TRUE(driver_->keepScreenshot(nullptr, name)) << name;
    }

    FXDialogManager* manager_ = nullptr;
    int edition_ = 0;   // the English edition unless a subclass says otherwise
};

// ---------------------------------------------------------------- opening and typing

TEST_F(PropertyDialogTest, TypedLengthGoesThroughTheSolverAndTheDialogShowsWhatHolds) {
    SwivelJoint* a = document().createSwivelJoint(-0.4, 0.0, 1, "a", nullptr);
    SwivelJoint* b = document().createSwivelJoint(0.2, 0.0, 0, "b", nullptr);
    SimpleBar* bar = document().createBar(a, b, 0, "bar", nullptr);
    ASSERT_TRUE(a && b && bar);

    StdoutToFile out;
    FXDMDialogBox* dialog = open(bar, &document(), 40, 40);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->getTitle().text(), "bar (Properties)");
    EXPECT_EQ(windowsTitled("bar (Properties)"), 1);
    // The name is read-only: it gets no row, the other descriptors one each.
    EXPECT_EQ(dialog->selectors().size(), bar->descriptors().size() - 1);

    auto* length = selectorOf<FXDMCSTO_paramSelector>(dialog, "Length");
    ASSERT_NE(length, nullptr);
    const int statusBefore = bar->lengthParam()->getStatus();

    typeInto(dialog, length->field(), "0.9");
    ASSERT_TRUE(driver_->pumpUntil([&] { return std::fabs(bar->length() - 0.9) < kSolverTolerance; }))
        << bar->length();

    EXPECT_NEAR(std::hypot(b->x() - a->x(), b->y() - a->y()), 0.9, kSolverTolerance);
    EXPECT_DOUBLE_EQ(a->x(), -0.4);
    EXPECT_EQ(bar->lengthParam()->getStatus(), statusBefore);
    EXPECT_EQ(occurrences(out.text(), "onChanged: setting to 0.9\n"), 1) << out.text();
    // The redraw after the change reloaded the dialog from the parameter.
    EXPECT_NEAR(static_cast<PropertyDescriptorCSTO_param*>(length->descriptor())->editValue,
                bar->length(), kSolverTolerance);
}

TEST_F(PropertyDialogTest, WithoutTheDocumentAsHandlerNoSolverRunsButTheHandlerIsTold) {
    SwivelJoint* a = document().createSwivelJoint(-0.4, 0.0, 1, "a", nullptr);
    SwivelJoint* b = document().createSwivelJoint(0.2, 0.0, 0, "b", nullptr);
    SimpleBar* bar = document().createBar(a, b, 0, "bar", nullptr);
    ASSERT_TRUE(bar);
    bar->lengthParam()->setStatus(1);
    CountingHandler handler;
    FXDMDialogBox* dialog = open(bar, &handler);
    auto* length = selectorOf<FXDMCSTO_paramSelector>(dialog, "Length");
    ASSERT_NE(length, nullptr);
    commitText(length->field(), "0.9");
    EXPECT_EQ(handler.calls, 1);
    EXPECT_NEAR(bar->length(), 0.6, kSolverTolerance);
    EXPECT_EQ(bar->lengthParam()->getStatus(), 1);
}

// ---------------------------------------------------------------- the selectors

TEST_F(PropertyDialogTest, EachDescriptorKindGetsItsSelectorAndCommitsTellTheHandler) {
    int noValues = 7, width = 3;
    double size = 0.5;
    std::string name = "old", constant = "fixed";
    propDescrList list;
    list.append(new EmptyEnum("Nothing", &noValues));
    list.append(new propDescrInt("Width", &width, 0, 10));
    list.append(new propDescrDouble("Size", &size, -1.0, 1.0, 0.1));
    list.append(new propDescrConstCharPoi("Identifier", &constant));
    list.append(new propDescrCharPoi("Name", &name));
    CountingHandler handler;
    auto* dialog = new FXDMDialogBox(app_, "test", list, &handler, 10, 10);
    driver_->settle();

    const std::vector<FXDMselectorBase*>& s = dialog->selectors();
    ASSERT_EQ(s.size(), 4u);
    auto* noValueMenu = dynamic_cast<FXDMenumSelector*>(s[0]);
    auto* widthSpinner = dynamic_cast<FXDMintSelector*>(s[1]);
    auto* sizeRow = dynamic_cast<FXDMdoubleSelector*>(s[2]);
    auto* nameRow = dynamic_cast<FXDMcharPoiSelector*>(s[3]);
    ASSERT_TRUE(noValueMenu && widthSpinner && sizeRow && nameRow);

    // An enumeration without values offers "?", which resets the variable silently.
    ASSERT_EQ(noValueMenu->optionMenu()->getNumOptions(), 1);
    EXPECT_STREQ(static_cast<FXOption*>(noValueMenu->optionMenu()->getMenu()->getFirst())
                     ->getText().text(),
                 "?");
    noValueMenu->handle(nullptr, FXSEL(SEL_COMMAND, FXDMselectorBase::ID_OPTION), nullptr);
    EXPECT_EQ(noValues, 0);
    EXPECT_EQ(handler.calls, 0);

    commitText(sizeRow->field(), "0.25");
    EXPECT_DOUBLE_EQ(size, 0.25);
    EXPECT_EQ(handler.calls, 1);
    commitText(nameRow->field(), "new name");
    EXPECT_EQ(name, "new name");
    EXPECT_EQ(handler.calls, 2);
    widthSpinner->spinner()->increment(TRUE);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(handler.calls, 3);
    // The dial shows the double the field wrote.
    app_->forceRefresh();
    EXPECT_EQ(sizeRow->dial()->getValue(), 12);

    FXDMDialogBox::discard(dialog);
}

TEST_F(PropertyDialogTest, ChoosingAnEnumEntryWritesItsIndexAndTellsTheHandler) {
    SwivelJoint* joint = document().createSwivelJoint(0.0, 0.0, 0, "j", nullptr);
    ASSERT_NE(joint, nullptr);
    CountingHandler handler;
    FXDMDialogBox* dialog = open(joint, &handler);
    auto* color = selectorOf<FXDMenumSelector>(dialog, "Color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->optionMenu()->getNumOptions(), 9);
    color->handle(nullptr, FXSEL(SEL_COMMAND, FXDMselectorBase::ID_OPTION + DA_red), nullptr);
    EXPECT_EQ(joint->color(false), DA_red);
    EXPECT_EQ(color->optionMenu()->getCurrentNo(), DA_red);
    EXPECT_EQ(handler.calls, 1);
}

// ---------------------------------------------------------------- numbers in the fields

// Answers the message box that refuses a typed text. The box runs a modal loop inside the key
// press, so the test gets no turn until it is closed: this timer waits until the box is on the
// X server, visible and with its title, keeps the texts of its labels and presses Return in it.
class RefusalAnswerer : public FXObject {
    FXDECLARE(RefusalAnswerer)
public:
    RefusalAnswerer() = default;
    RefusalAnswerer(FXApp* application, GuiDriver* driver, std::string title)
        : app_(application), driver_(driver), title_(std::move(title)) {
        app_->addTimeout(this, 0, kPollMs);
    }
    ~RefusalAnswerer() override { app_->removeTimeout(this, 0); }

    long onTimeout(FXObject*, FXSelector, void*) {
        if (!answer() && ++polls_ <= kGiveUpPolls) {
            app_->addTimeout(this, 0, kPollMs);
            return 1;
        }
        // A box that never showed itself is ended rather than left to hang the test.
        if (!answered_)
            if (FXWindow* modal = app_->getModalWindow()) app_->stopModal(modal, 0);
        done_ = true;
        return 1;
    }
    bool done() const { return done_; }
    bool answered() const { return answered_; }
    const std::string& text() const { return text_; }

private:
    bool answer() {
        FXWindow* box = app_->getModalWindow();
        if (!box || !box->shown()) return false;
        const kelo::test::ProgramResult found =
            driver_->run({"xdotool", "search", "--onlyvisible", "--name", "^" + title_ + "$"});
        if (found.output.find(std::to_string(box->id())) == std::string::npos) return false;
        for (FXLabel* label : kelo::test::widgetsOf<FXLabel>(box)) text_ += label->getText().text();
        driver_->xdotool({"windowfocus", "--sync", std::to_string(box->id())});
        driver_->xdotool({"key", "Return"});
        answered_ = true;
        return true;
    }

    static constexpr FXuint kPollMs = 50;
    static constexpr int kGiveUpPolls = 200;   // 10 s
    FXApp* app_ = nullptr;
    GuiDriver* driver_ = nullptr;
    std::string title_;
    std::string text_;
    int polls_ = 0;
    bool answered_ = false;
    bool done_ = false;
};

FXDEFMAP(RefusalAnswerer) RefusalAnswererMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, 0, RefusalAnswerer::onTimeout),
};
FXIMPLEMENT(RefusalAnswerer, FXObject, RefusalAnswererMap, ARRAYNUMBER(RefusalAnswererMap))

class GermanPropertyDialogTest : public PropertyDialogTest {
protected:
    GermanPropertyDialogTest() { edition_ = 1; }
};

// The German edition used to drop the comma as it was typed: "0,7" became 7, which the solver
// refused without a word, and a symbol size "0,05" became 5. Now the comma is the decimal point,
// and a text that is no number is refused in a box, the drawing unchanged.
TEST_F(GermanPropertyDialogTest, DecimalCommaIsTakenAndTextThatIsNoNumberIsRefusedVisibly) {
    // A bar of length 0.6 from the fixed joint a to the free joint b.
    SwivelJoint *a = nullptr, *b = nullptr;
    SimpleBar* bar = nullptr;
    std::tie(a, b, bar) = drawBar(-0.4, 0.2);
    ASSERT_TRUE(a && b && bar);
    FXDMDialogBox* barDialog = open(bar, &document(), 40, 40);
    auto* length = barDialog ? selectorOf<FXDMCSTO_paramSelector>(barDialog, "Length") : nullptr;
    ASSERT_NE(length, nullptr);

    // The length measured between the end points: a stays, b moves to 0.7 from it.
    const auto endPointDistance = [&] { return std::hypot(b->x() - a->x(), b->y() - a->y()); };
    typeInto(barDialog, length->field(), "0,7");
    ASSERT_TRUE(driver_->pumpUntil([&] { return std::fabs(endPointDistance() - 0.7) < kSolverTolerance; }))
        << endPointDistance();
    EXPECT_DOUBLE_EQ(a->x(), -0.4);

    FXDMDialogBox* jointDialog = open(b, &document(), 40, 320);
    ASSERT_NE(jointDialog, nullptr);
    auto* size = selectorOf<FXDMdoubleSelector>(jointDialog, "Symbol Size");
    ASSERT_NE(size, nullptr);
    typeInto(jointDialog, size->field(), "0,05");
    EXPECT_TRUE(driver_->pumpUntil([&] { return b->symbolSize() == 0.05; })) << b->symbolSize();

    // Each refusal: a box titled in the edition's language names the text; the field shows the
    // value before the edit. "1e999" passes "1e99" on the way, which must not stay behind.
    const auto refused = [&](FXDMDialogBox* dialog, FXTextField* field, const char* text) {
        SCOPED_TRACE(text);
        RefusalAnswerer answerer(app_, driver_.get(), "Keine Zahl");
        typeInto(dialog, field, text);
        ASSERT_TRUE(driver_->pumpUntil([&] { return answerer.done(); }, std::chrono::seconds(15)));
        EXPECT_TRUE(answerer.answered());
        EXPECT_NE(answerer.text().find(std::string("\"") + text + "\""), std::string::npos)
            << answerer.text();
        EXPECT_NE(answerer.text().find("0,7"), std::string::npos) << answerer.text();
        driver_->settle();
    };
    const double ax = a->x(), ay = a->y(), bx = b->x(), by = b->y();
    StdoutToFile out;
    refused(jointDialog, size->field(), "1e999");
    EXPECT_EQ(b->symbolSize(), 0.05);
    EXPECT_STREQ(size->field()->getText().text(), "0.05");
    refused(barDialog, length->field(), "abc");
    EXPECT_EQ(a->x(), ax);
    EXPECT_EQ(a->y(), ay);
    EXPECT_EQ(b->x(), bx);
    EXPECT_EQ(b->y(), by);
    EXPECT_EQ(out.text().find("onChanged"), std::string::npos) << out.text();
    EXPECT_STREQ(length->field()->getText().text(), "0.7");
    keepScreenshot("property-dialogs-german");
}

// A joint at (v, -v) shows both coordinates whole: each field's text is v to six digits and is
// no wider in the field's font than the field's inside. In the 8-column fields 0.00218818
// showed as "00218818" and -0.00218818 lost its sign.
TEST_F(PropertyDialogTest, PositionFieldsShowTheWholeNumber) {
    struct ShownCase {
        double value;
        const char* x;
        const char* y;
    };
    const ShownCase cases[] = {
        {0.00218818, "0.00218818", "-0.00218818"},
        {-0.0021, "-0.0021", "0.0021"},
        {-1234567.0, "-1.23457e+06", "1.23457e+06"},
        {1.23457e-100, "1.23457e-100", "-1.23457e-100"},
    };
    int n = 0;
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.x);
        const std::string name = "j" + std::to_string(n++);
        SwivelJoint* joint = document().createSwivelJoint(c.value, -c.value, 0, name.c_str(), nullptr);
        ASSERT_NE(joint, nullptr);
        // Side by side below the main window, for the screenshot.
        auto* position = selectorOf<FXDMCSTO_pointSelector>(open(joint, &document(), 320 * (n - 1)),
                                                            "Position (x,y)");
        ASSERT_NE(position, nullptr);
        app_->forceRefresh();
        driver_->settle();
        for (const auto& [field, expected] :
             {std::pair{position->xField(), c.x}, std::pair{position->yField(), c.y}}) {
            EXPECT_STREQ(field->getText().text(), expected);
            const FXint inside = field->getWidth() - 2 * field->getBorderWidth() -
                                 field->getPadLeft() - field->getPadRight();
            EXPECT_LE(field->getFont()->getTextWidth(field->getText()), inside) << expected;
        }
    }
    keepScreenshot("property-dialogs");
}

// ---------------------------------------------------------------- refresh and lifetime

// Two dialogs of the dragged joint and one of its bar: after the drag all three show the
// values that hold now. The drag goes through the drawing's pointer handling, as the canvas
// hands it on, so the test does not depend on how the server delivers pointer motion.
TEST_F(PropertyDialogTest, OpenDialogsFollowADragOfTheElement) {
    SwivelJoint* a = document().createSwivelJoint(-0.4, 0.0, 1, "a", nullptr);
    SwivelJoint* b = document().createSwivelJoint(0.2, 0.0, 0, "b", nullptr);
    SimpleBar* bar = document().createBar(a, b, 0, "bar", nullptr);
    ASSERT_TRUE(bar);
    window_->handle(window_, FXSEL(SEL_COMMAND, miniVarnWindow::ID_MARK_MOVE), nullptr);
    std::vector<FXDMCSTO_pointSelector*> points;
    for (int i = 0; i < 2; ++i)
        points.push_back(selectorOf<FXDMCSTO_pointSelector>(open(b, &document()), "Position (x,y)"));
    auto* angle = selectorOf<FXDMCSTO_paramSelector>(open(bar, &document()), "Angle");
    ASSERT_TRUE(points[0] && points[1] && angle);
    EXPECT_EQ(manager_->dialogsOf(b).size(), 2u);

    document().handleDown(0.2, 0.0, 1);
    document().handleDrag(0.2, 0.01, 1);
    document().handleDrag(0.1, 0.3, 1);
    document().handleUp(0.1, 0.3, 1);
    ASSERT_GT(b->y(), 0.1);

    for (FXDMCSTO_pointSelector* p : points) {
        auto* d = static_cast<PropertyDescriptorCSTO_point*>(p->descriptor());
        EXPECT_DOUBLE_EQ(d->editX, b->x());
        EXPECT_DOUBLE_EQ(d->editY, b->y());
    }
    auto* d = static_cast<PropertyDescriptorCSTO_param*>(angle->descriptor());
    EXPECT_DOUBLE_EQ(d->editValue, d->param->getValue());
    EXPECT_NE(d->editValue, 0.0);
    app_->forceRefresh();
    EXPECT_NEAR(FXDoubleVal(points[1]->yField()->getText()), b->y(), 1e-4);
}

TEST_F(PropertyDialogTest, AClosedDialogIsDeletedAtTheNextRedraw) {
    SwivelJoint* j = document().createSwivelJoint(0.0, 0.0, 0, "j", nullptr);
    SwivelJoint* k = document().createSwivelJoint(0.5, 0.0, 0, "k", nullptr);
    StdoutToFile out;
    FXDMDialogBox* jDialog = open(j, &document());
    open(k, &document());
    ASSERT_NE(jDialog, nullptr);

    driver_->xdotool({"windowfocus", "--sync", std::to_string(jDialog->id())});
    driver_->xdotool({"key", "Escape"});
    // The canvas may redraw on its own as soon as the dialog is gone, so the dialog is only
    // looked at through the service and the trace.
    ASSERT_TRUE(driver_->pumpUntil(
        [&] { return out.text().find("Unmapping FXDMDialogBox\n") != std::string::npos; }));
    document().redraw();
    const std::string trace = out.text();
    EXPECT_EQ(occurrences(trace, "Unmapping FXDMDialogBox\n"), 1) << trace;
    EXPECT_EQ(occurrences(trace, "unused DBox\n"), 1) << trace;
    EXPECT_LT(trace.find("Unmapping"), trace.find("unused DBox"));
    EXPECT_TRUE(manager_->dialogsOf(j).empty());
    EXPECT_EQ(manager_->dialogsOf(k).size(), 1u);
    driver_->settle();
    EXPECT_EQ(windowsTitled("j (Properties)"), 0);
    EXPECT_EQ(windowsTitled("k (Properties)"), 1);
}

TEST_F(PropertyDialogTest, DeletingAnElementDeletesItsDialogs) {
    SwivelJoint* j = document().createSwivelJoint(0.0, 0.0, 0, "j", nullptr);
    open(j, &document());
    open(j, &document());
    ASSERT_EQ(windowsTitled("j (Properties)"), 2);
    document().select(j);
    document().doAction(AC_deleteMarked);
    ASSERT_EQ(document().findPoint("j"), nullptr);
    EXPECT_TRUE(manager_->dialogsOf(j).empty());
    driver_->settle();
    EXPECT_EQ(windowsTitled("j (Properties)"), 0);
}

// A handler that closes the dialog's own element while the change is still running: the
// dialog goes after the change has returned, never under it.
TEST_F(PropertyDialogTest, ClosingAKeyDuringAChangeDeletesTheDialogAfterwards) {
    SwivelJoint* j = document().createSwivelJoint(0.0, 0.0, 0, "j", nullptr);
    CountingHandler handler;
    handler.onChange = [&] { manager_->closeKey(j); };
    FXDMDialogBox* dialog = open(j, &handler);
    auto* size = selectorOf<FXDMdoubleSelector>(dialog, "Symbol Size");
    ASSERT_NE(size, nullptr);
    commitText(size->field(), "0.3");
    EXPECT_EQ(handler.calls, 1);
    EXPECT_TRUE(manager_->dialogsOf(j).empty());
    EXPECT_TRUE(driver_->pumpUntil([&] { return windowsTitled("j (Properties)") == 0; }));
}

// ---------------------------------------------------------------- the dial

struct DialCase {
    double step, lower, upper;
    int positions;
    double value;
    int position;
};
const DialCase kDialCases[] = {
    {0.1, -1.0, 1.0, 20, 0.55, 15},
    {0.1, -1.0, 1.0, 20, 7.0, 20},    // beyond the range: the last position
    {0.1, -1.0, 1.0, 20, -3.0, 0},
    {1.0, 0.0, 100.0, 100, 42.9, 42},
    // A step of 0 or less counts as 1; an inverted range has no positions.
    {0.0, 0.0, 10.0, 10, 3.5, 3},
    {-0.5, 0.0, 10.0, 10, 3.5, 3},
    {std::numeric_limits<double>::quiet_NaN(), 0.0, 10.0, 10, 3.5, 3},
    {0.1, 1.0, -1.0, 0, 0.0, 0},
    {1.0, 0.0, 10.0, 10, std::numeric_limits<double>::quiet_NaN(), 0},
    {1e-12, 0.0, 1e6, 1000000000, 1e6, 1000000000},   // counted up to a limit, never overflowing
};

TEST_F(PropertyDialogTest, DoubleDialMapsValuesOntoPositions) {
    auto* box = new FXDialogBox(app_, "dial");
    auto* dial = new FXDoubleDial(box, nullptr, 0, DIAL_HORIZONTAL | LAYOUT_FIX_WIDTH, 0, 0, 50, 0);
    EXPECT_EQ(dial->positionCount(), 100);
    for (const DialCase& c : kDialCases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.lower << ".." << c.upper << " "
                                        << c.value);
        dial->setStep(c.step);
        dial->setRealRange(c.lower, c.upper);
        FXint lo = -1, hi = -1;
        dial->getRange(lo, hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, c.positions);
        double value = c.value;
        dial->handle(nullptr, FXSEL(SEL_COMMAND, FXWindow::ID_SETREALVALUE), &value);
        EXPECT_EQ(dial->getValue(), c.position);
        double back = 0;
        dial->handle(nullptr, FXSEL(SEL_COMMAND, FXWindow::ID_GETREALVALUE), &back);
        EXPECT_DOUBLE_EQ(back, c.position * dial->step() + c.lower);
    }
    EXPECT_GT(dial->getRevolutionIncrement(), 0);
    double range[2] = {-1.0, 1.0};
    dial->setStep(0.1);
    dial->handle(nullptr, FXSEL(SEL_COMMAND, FXWindow::ID_SETREALRANGE), range);
    double asked[2] = {0, 0};
    dial->handle(nullptr, FXSEL(SEL_COMMAND, FXWindow::ID_GETREALRANGE), asked);
    EXPECT_EQ(asked[0], -1.0);
    EXPECT_EQ(asked[1], 1.0);
    EXPECT_EQ(dial->positionCount(), 20);
    delete box;
}

}  // namespace

// A number too large for a double reads as an infinity: the field refuses it and the value stays.
TEST_F(PropertyDialogTest, TypedInfinityIsRefusedAndTheValueStays) {
    double size = 0.5;
    propDescrList list;
    list.append(new propDescrDouble("Size", &size, -1.0, 1.0, 0.1));
    CountingHandler handler;
    auto* dialog = new FXDMDialogBox(app_, "test", list, &handler, 10, 10);
    SwivelJoint* a = document().createSwivelJoint(0.0, 0.0, 1, "a", nullptr);
    SwivelJoint* b = document().createSwivelJoint(0.3, 0.4, 0, "b", nullptr);
    SimpleBar* bar = document().createBar(a, b, 0, "bar", nullptr);
    ASSERT_TRUE(a && b && bar);
    FXDMDialogBox* barDialog = open(bar, &document(), 40, 40);
    ASSERT_NE(barDialog, nullptr);
    auto* length = selectorOf<FXDMCSTO_paramSelector>(barDialog, "Length");
    ASSERT_NE(length, nullptr);
    auto* position = selectorOf<FXDMCSTO_pointSelector>(open(b, &document()), "Position (x,y)");
    ASSERT_NE(position, nullptr);
    driver_->settle();

    testing::internal::CaptureStderr();
    commitText(static_cast<FXDMdoubleSelector*>(dialog->selectors()[0])->field(), "1e999");
    commitText(length->field(), "-1e999");
    commitText(position->xField(), "1e999");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(size, 0.5);
    EXPECT_EQ(handler.calls, 0);
    // The bar from (0, 0) to (0.3, 0.4) keeps its length 0.5 and its end point.
    EXPECT_NEAR(bar->length(), 0.5, kSolverTolerance);
    EXPECT_EQ(b->x(), 0.3);
    EXPECT_EQ(b->y(), 0.4);
    EXPECT_EQ(occurrences(errors, "is no finite number"), 3) << errors;
    FXDMDialogBox::discard(dialog);
}
