// tests/app/KeloProgramTest.cpp
//
// Each edition of the built program as a user meets it, on the test's X server with HOME and the
// working directory in the test's scratch directory: the title and size of the main window, a
// small mechanism built with the tool panel and the mouse, the console shown and hidden from the
// Info menu, and quitting, which ends with status 0 and leaves both dialog directories in the
// settings registry. Widgets are found in the X window tree (every toolkit widget is an X
// window), so the test does not depend on fonts or pixel offsets.
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using kelo::test::ProgramResult;
using kelo::test::readFile;
using kelo::test::runProgram;
using kelo::test::scratchDir;
using kelo::test::writeFile;

// Generous bounds for a loaded machine; a healthy run needs a fraction of a second for each.
constexpr auto kWaitLimit = std::chrono::seconds(30);
constexpr auto kDisplayWait = std::chrono::seconds(5);
constexpr int kItemClickAttempts = 3;
constexpr auto kItemClickWait = std::chrono::seconds(3);
constexpr int kWindowWaitSeconds = 30;
constexpr int kMainWidth = 600;   // the main window's size at start
constexpr int kMainHeight = 360;
// Tool buttons are 30 x 30 icons in a thick frame without padding; nothing else in the window is
// a square of about that size.
constexpr int kToolButtonMin = 30;
constexpr int kToolButtonMax = 40;
constexpr std::size_t kToolButtonCount = 15;   // 5 activities, 10 symbols
// Sorted by row, then column: Activities Mark/Move, Unmark All, Delete / Fix/Unfix, Start; then
// Symbols SwivelJoint, Sliding SwivelJoint, fixed SwivelJoint / SlidingJoint, RigidJoint, Bar /
// Point at element.
constexpr std::size_t kSwivelJointButton = 5;
constexpr std::size_t kBarButton = 10;
// A joint symbol and a bar leave at least this many dark pixels in the boxes probed around them;
// the empty canvas leaves none.
constexpr int kJointBoxHalf = 8;
constexpr int kBarBoxHalf = 3;
constexpr int kMinDarkPixels = 3;

struct Edition {
    const char* name;
    const char* program;      // below the build tree
    const char* unnamed;      // the title's suffix at start
    const char* console;      // the console window's title
    const char* screenshot;   // kept below the build tree's artifacts
};
void PrintTo(const Edition& edition, std::ostream* out) { *out << edition.name; }

const Edition kEditions[] = {
    {"English", "/app/kelo", "unnamed", "Console", "main-window-en.png"},
    {"German", "/app/kelo-de", "unbenannt", "Konsole", "main-window-de.png"},
};

// A window of the X server with its place on the screen.
struct XRect {
    Window id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool leaf = true;       // no child windows
    bool viewable = false;  // mapped, and so are its ancestors
    int centreX() const { return width / 2; }
    int centreY() const { return height / 2; }
};

// The window tree of the display the test runs on.
class XTree {
public:
    XTree() = default;
    ~XTree() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    XTree(const XTree&) = delete;
    XTree& operator=(const XTree&) = delete;

    // An X server started without -noreset resets when its last client leaves and turns away
    // a connection that comes meanwhile; a failed open may be tried again.
    bool open() {
        if (display_ == nullptr) display_ = XOpenDisplay(nullptr);
        return display_ != nullptr;
    }

    XRect rect(Window w) const {
        XRect r;
        r.id = w;
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display_, w, &a)) return r;
        r.width = a.width;
        r.height = a.height;
        r.viewable = a.map_state == IsViewable;
        Window child = 0;
        XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &r.x, &r.y, &child);
        r.leaf = children(w).empty();
        return r;
    }

    std::vector<Window> children(Window w) const {
        Window root = 0, parent = 0;
        Window* kids = nullptr;
        unsigned count = 0;
        std::vector<Window> result;
        if (XQueryTree(display_, w, &root, &parent, &kids, &count)) {
            result.assign(kids, kids + count);
            XFree(kids);
        }
        return result;
    }

    std::vector<XRect> descendants(Window w) const {
        std::vector<XRect> all;
        for (Window c : children(w)) {
            all.push_back(rect(c));
            const auto below = descendants(c);
            all.insert(all.end(), below.begin(), below.end());
        }
        return all;
    }

    // The top-level windows shown now.
    std::set<Window> shownTopLevels() const {
        std::set<Window> shown;
        for (Window c : children(DefaultRootWindow(display_)))
            if (rect(c).viewable) shown.insert(c);
        return shown;
    }

private:
    Display* display_ = nullptr;
};

bool byRowThenColumn(const XRect& a, const XRect& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

std::string idOf(Window w) { return std::to_string(w); }

// Two calls: an open menu lost the click when it came in the same xdotool call as the move
// ("mousemove ... click 1"); after a synced move of its own it arrives.
void moveTo(Window w, int x, int y) {
    ASSERT_EQ(runProgram({"xdotool", "mousemove", "--sync", "--window", idOf(w), std::to_string(x),
                          std::to_string(y)}).exitCode, 0);
}

void click(Window w, int x, int y) {
    moveTo(w, x, y);
    ASSERT_EQ(runProgram({"xdotool", "click", "1"}).exitCode, 0);
}

void clickCentre(const XRect& r) { click(r.id, r.centreX(), r.centreY()); }

// Polls until the condition holds or the limit is reached; the result is the last answer.
bool eventually(const std::function<bool()>& condition,
                std::chrono::steady_clock::duration limit = kWaitLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool visibleWindowNamed(const std::string& pattern) {
    return runProgram({"xdotool", "search", "--onlyvisible", "--name", pattern}).exitCode == 0;
}

// The window's pixels as 8-bit RGB rows.
struct Picture {
    int width = 0, height = 0;
    std::string rgb;

    // Pixels darker than mid grey in the square of the given half side around (x, y).
    int darkPixelsAround(int x, int y, int half) const {
        int dark = 0;
        for (int row = std::max(0, y - half); row <= std::min(height - 1, y + half); ++row)
            for (int col = std::max(0, x - half); col <= std::min(width - 1, x + half); ++col) {
                const auto* p = reinterpret_cast<const unsigned char*>(&rgb[3 * (row * width + col)]);
                if (p[0] + p[1] + p[2] < 3 * 128) ++dark;
            }
        return dark;
    }
};

Picture grab(const XRect& window) {
    Picture picture;
    if (runProgram({"import", "-window", idOf(window.id), "-depth", "8", "rgb:grab.rgb"}).exitCode != 0)
        return picture;
    picture.rgb = readFile("grab.rgb");
    if (picture.rgb.size() != std::size_t(3 * window.width * window.height)) return {};
    picture.width = window.width;
    picture.height = window.height;
    return picture;
}

// An active menu item is filled with the dark selection colour; an inactive one is light grey
// with only its label dark.
bool isHighlighted(const Picture& item) {
    if (item.width == 0) return false;
    const int all = item.width * item.height;
    return 2 * item.darkPixelsAround(item.width / 2, item.height / 2, std::max(item.width, item.height)) > all;
}

// The value of the key in the section of an INI file; "<absent>" when there is none.
std::string iniValue(const std::string& path, const std::string& section, const std::string& key) {
    std::istringstream lines(readFile(path));
    std::string line, current;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '[') current = line.substr(1, line.find(']') - 1);
        else if (current == section && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "<absent>";
}

std::string registryPath() { return scratchDir() + "/.foxrc/Varn Team/Varn Free Edition"; }

class KeloProgramTest : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override {
        ASSERT_TRUE(eventually([&] { return tree_.open(); }, kDisplayWait)) << "no X display";
    }

    void TearDown() override {
        if (pid_ > 0) {   // the test failed before the program ended
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (HasFailure()) std::printf("program output:\n%s\n", readFile("program.log").c_str());
    }

    // Starts the edition with HOME and the working directory in the scratch directory and its
    // output in program.log, then waits for its main window.
    void start() {
        const std::string path = std::string(KELO_BINARY_DIR) + GetParam().program;
        setenv("HOME", scratchDir().c_str(), 1);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "program.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        const int spawned = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0) << path;

        const std::string title = std::string("Varn Free Edition - ") + GetParam().unnamed;
        const ProgramResult search = runProgram({"timeout", std::to_string(kWindowWaitSeconds),
                                                 "xdotool", "search", "--sync", "--name", "^" + title + "$"});
        ASSERT_EQ(search.exitCode, 0) << "no window titled \"" << title << "\": " << search.output;
        main_ = tree_.rect(std::strtoul(search.output.c_str(), nullptr, 10));
        ASSERT_TRUE(eventually([&] { return tree_.rect(main_.id).viewable; }));
        main_ = tree_.rect(main_.id);
    }

    // Closing asks whether to save the mechanism first, in a box captioned with the program's
    // name; the answer is No ("&No" and "&Nein" both take Alt+N).
    void answerTheCloseQuestionNo() {
        const ProgramResult search =
            runProgram({"timeout", std::to_string(kWindowWaitSeconds), "xdotool", "search", "--sync",
                        "--onlyvisible", "--name", "^Varn Free Edition$"});
        ASSERT_EQ(search.exitCode, 0) << "no close question: " << search.output;
        const std::string box = std::to_string(std::strtoul(search.output.c_str(), nullptr, 10));
        ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", box}).exitCode, 0);
        ASSERT_EQ(runProgram({"xdotool", "key", "--window", box, "alt+n"}).exitCode, 0);
    }

    // The exit status, or -1 when the program was killed or did not end in time.
    int waitForExit() {
        int status = 0;
        if (!eventually([&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<XRect> toolButtons() const {
        std::vector<XRect> buttons;
        for (const XRect& r : tree_.descendants(main_.id))
            if (r.leaf && r.width == r.height && r.width >= kToolButtonMin && r.width <= kToolButtonMax)
                buttons.push_back(r);
        std::sort(buttons.begin(), buttons.end(), byRowThenColumn);
        return buttons;
    }

    // The largest widget without children.
    XRect canvas() const {
        XRect largest;
        for (const XRect& r : tree_.descendants(main_.id))
            if (r.leaf && r.width * r.height > largest.width * largest.height) largest = r;
        return largest;
    }

    // The status line: the widest child of the status bar, the main window's lowest child.
    XRect statusLine() const {
        XRect bar;
        for (Window c : tree_.children(main_.id)) {
            const XRect r = tree_.rect(c);
            if (r.viewable && r.y >= bar.y) bar = r;
        }
        XRect line;
        for (Window c : tree_.children(bar.id))
            if (const XRect r = tree_.rect(c); r.width > line.width) line = r;
        return line;
    }

    // The menu titles, left to right: the children of the topmost child of the main window.
    std::vector<XRect> menuTitles() const {
        XRect bar;
        bar.y = main_.y + main_.height;
        for (Window c : tree_.children(main_.id)) {
            const XRect r = tree_.rect(c);
            if (r.viewable && r.y < bar.y) bar = r;
        }
        std::vector<XRect> titles;
        for (Window c : tree_.children(bar.id)) titles.push_back(tree_.rect(c));
        std::sort(titles.begin(), titles.end(), byRowThenColumn);
        return titles;
    }

    // Opens the menu under the title and chooses its last item (Exit in File, Console in Info).
    void chooseLastItem(const XRect& title) {
        ASSERT_EQ(runProgram({"xdotool", "windowraise", idOf(main_.id)}).exitCode, 0);
        const std::set<Window> before = tree_.shownTopLevels();
        clickCentre(title);
        Window pane = 0;
        ASSERT_TRUE(eventually([&] {
            for (Window w : tree_.shownTopLevels())   // a tooltip has no children, a pane its items
                if (!before.count(w) && !tree_.children(w).empty()) pane = w;
            return pane != 0;
        })) << "no menu opened";
        std::vector<XRect> items;
        for (Window c : tree_.children(pane)) items.push_back(tree_.rect(c));
        ASSERT_FALSE(items.empty());
        const XRect item = *std::max_element(items.begin(), items.end(), byRowThenColumn);
        // An item carries out its command only when the button is released while it is active,
        // which it becomes when the pane sees the pointer enter it; a release on an inactive item
        // closes the pane and does nothing. An item the pointer entered before the pane took the
        // pointer may stay inactive, so the pointer leaves for the pane's frame and enters again
        // until the item is drawn highlighted, and only then clicks. A click lost before the pane
        // took the pointer leaves the pane open and is repeated.
        for (int attempt = 0; attempt < kItemClickAttempts; ++attempt) {
            moveTo(pane, 1, 1);
            moveTo(item.id, item.centreX(), item.centreY());
            if (!eventually([&] { return isHighlighted(grab(item)); }, kItemClickWait)) continue;
            ASSERT_EQ(runProgram({"xdotool", "click", "1"}).exitCode, 0);
            if (eventually([&] { return !tree_.shownTopLevels().count(pane); }, kItemClickWait))
                return;
        }
        ADD_FAILURE() << "the menu item took no click";
    }

    XTree tree_;
    XRect main_;
    pid_t pid_ = -1;
};

TEST_P(KeloProgramTest, FirstStartBuildsAMechanismAndCtrlQWritesBothDirectories) {
    const Edition& edition = GetParam();
    start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(main_.width, kMainWidth);
    EXPECT_EQ(main_.height, kMainHeight);

    const std::vector<XRect> buttons = toolButtons();
    ASSERT_EQ(buttons.size(), kToolButtonCount);
    const XRect area = canvas();
    // Two joints side by side in the upper half, away from anything drawn at the centre.
    const int y = area.height * 2 / 5;
    const int x1 = area.width * 7 / 20, x2 = area.width * 13 / 20, xm = (x1 + x2) / 2;
    const Picture empty = grab(area);
    ASSERT_GT(empty.width, 0) << "no screenshot of the canvas";
    ASSERT_EQ(empty.darkPixelsAround(x1, y, kJointBoxHalf) + empty.darkPixelsAround(x2, y, kJointBoxHalf) +
                  empty.darkPixelsAround(xm, y, kBarBoxHalf), 0) << "the canvas is not empty at start";

    clickCentre(buttons[kSwivelJointButton]);
    click(area.id, x1, y);
    click(area.id, x2, y);
    clickCentre(buttons[kBarButton]);
    click(area.id, x1, y);
    click(area.id, x2, y);
    Picture built;
    EXPECT_TRUE(eventually([&] {
        built = grab(area);
        return built.darkPixelsAround(x1, y, kJointBoxHalf) >= kMinDarkPixels &&
               built.darkPixelsAround(x2, y, kJointBoxHalf) >= kMinDarkPixels &&
               built.darkPixelsAround(xm, y, kBarBoxHalf) >= kMinDarkPixels;
    })) << "joints " << built.darkPixelsAround(x1, y, kJointBoxHalf) << ", "
        << built.darkPixelsAround(x2, y, kJointBoxHalf) << ", bar " << built.darkPixelsAround(xm, y, kBarBoxHalf);

    // The screenshot shows the bar button's help text, the edition's own letters in the status
    // line; it is taken once the line has changed.
    const XRect status = statusLine();
    const Picture instruction = grab(status);
    moveTo(buttons[kBarButton].id, buttons[kBarButton].centreX(), buttons[kBarButton].centreY());
    EXPECT_TRUE(eventually([&] { return grab(status).rgb != instruction.rgb; })) << "no help text";
    const std::string artifacts = std::string(KELO_BINARY_DIR) + "/artifacts";
    std::filesystem::create_directories(artifacts);
    EXPECT_EQ(runProgram({"import", "-window", idOf(main_.id), artifacts + "/" + edition.screenshot}).exitCode, 0);

    click(area.id, area.centreX(), area.height - 10);   // the pointer over the window for the key
    // Without a window manager nobody gives the window the keyboard focus.
    ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", idOf(main_.id)}).exitCode, 0);
    ASSERT_EQ(runProgram({"xdotool", "key", "ctrl+q"}).exitCode, 0);
    answerTheCloseQuestionNo();
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_EQ(iniValue(registryPath(), "Paths", "LastOpenDirectory"), scratchDir());
    EXPECT_EQ(iniValue(registryPath(), "Paths", "LastSaveDirectory"), scratchDir());
}

TEST_P(KeloProgramTest, ConsoleTogglesFromTheInfoMenuAndExitKeepsThePreparedDirectories) {
    const Edition& edition = GetParam();
    std::filesystem::create_directories(scratchDir() + "/.foxrc/Varn Team");
    writeFile(registryPath(), "[Paths]\nLastOpenDirectory=/models/open\nLastSaveDirectory=/models/save\n");
    start();
    ASSERT_FALSE(HasFatalFailure());
    const std::string console = std::string("^") + edition.console + "$";
    EXPECT_FALSE(visibleWindowNamed(console)) << "the console is hidden at start";

    const std::vector<XRect> titles = menuTitles();
    ASSERT_GE(titles.size(), 3u) << "File, View, Info";
    chooseLastItem(titles.back());
    EXPECT_TRUE(eventually([&] { return visibleWindowNamed(console); })) << "console shown";
    chooseLastItem(titles.back());
    EXPECT_TRUE(eventually([&] { return !visibleWindowNamed(console); })) << "console hidden";

    chooseLastItem(titles.front());   // File, Exit
    answerTheCloseQuestionNo();
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_EQ(iniValue(registryPath(), "Paths", "LastOpenDirectory"), "/models/open");
    EXPECT_EQ(iniValue(registryPath(), "Paths", "LastSaveDirectory"), "/models/save");
}

INSTANTIATE_TEST_SUITE_P(Editions, KeloProgramTest, ::testing::ValuesIn(kEditions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
