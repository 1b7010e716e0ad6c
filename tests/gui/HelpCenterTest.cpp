// tests/gui/HelpCenterTest.cpp
//
// The help centre against a recording stand-in for the desktop's opener, put first on PATH. The
// opener is not waited for, so its log is polled with a deadline.
#include "gui/helpCenter.h"

#include "support/OpenerRecorder.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using kelo::test::readFile;
using kelo::test::scratchDir;
using kelo::test::writeFile;

namespace {

using Call = kelo::test::OpenerRecorder::Call;

void makeExecutable(const std::string& path, const std::string& content) {
    writeFile(path, content);
    chmod(path.c_str(), 0755);
}

class HelpCenterTest : public ::testing::Test {
protected:
    void SetUp() override { opener_ = std::make_unique<kelo::test::OpenerRecorder>(scratchDir()); }

    static void usePath(const std::string& path) { setenv("PATH", path.c_str(), 1); }
    // Waits until the log holds `count` calls (or a generous deadline passes) and gives them.
    std::vector<Call> calls(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<Call> found = opener_->calls();
        while (found.size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            found = opener_->calls();
        }
        return found;
    }
    // A help directory below the scratch directory holding the page.
    static std::string helpDirWith(const std::string& name, const std::string& page) {
        const std::string dir = scratchDir() + "/" + name + "/";
        mkdir(dir.c_str(), 0755);
        if (!page.empty()) writeFile(dir + page, "<html></html>");
        return dir;
    }

    std::unique_ptr<kelo::test::OpenerRecorder> opener_;
};

struct PathCase {
    const char* dir;      // below the scratch directory
    const char* page;
    const char* opened;   // the file in the directory the opener gets
};
// Blanks, quotes and shell characters must reach the opener as they are, in one argument.
const PathCase kPathCases[] = {
    {"hlp", "allg.html", "allg.html"},
    {"my help", "auswahl.html", "auswahl.html"},
    {"it's \"here\" $HOME;`ls`", "a b.html", "a b.html"},
    // A name that leads to a folder (an empty one: the directory itself) opens its general page,
    // never a listing of the folder.
    {"bare", "", "allg.html"},
    {"nested", "tools", "tools/allg.html"},
    {"nested slash", "tools/", "tools/allg.html"},
};

TEST_F(HelpCenterTest, TheOpenerGetsTheDirectoryAndPageAsOneArgument) {
    ScriptHelpCenter center;
    std::vector<Call> expected;
    for (const PathCase& c : kPathCases) {
        const std::string dir = helpDirWith(c.dir, "");
        if (std::string(c.page) != c.opened) mkdir((dir + c.page).c_str(), 0755);
        writeFile(dir + c.opened, "<html></html>");
        center.setHtmlDir(dir);
        EXPECT_EQ(center.showHtml(c.page), HelpStart::started) << c.dir;
        EXPECT_EQ(center.failureText(HelpStart::started, c.page), "");
        expected.push_back({dir + c.opened});
        // One at a time: the opener processes are not ordered among themselves.
        EXPECT_EQ(calls(expected.size()), expected) << c.dir;
    }
}

TEST_F(HelpCenterTest, ClosingTheViewRunsNothing) {
    ScriptHelpCenter center;
    center.setHtmlDir(helpDirWith("hlp", "allg.html"));
    testing::internal::CaptureStdout();
    center.closeView();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "helpCenter::closeView()\n");
    // The show after it marks the end: anything started before would have logged first.
    center.showHtml("allg.html");
    EXPECT_EQ(calls(1), std::vector<Call>{{scratchDir() + "/hlp/allg.html"}});
}

TEST_F(HelpCenterTest, AMissingPageIsReportedAndStartsNothing) {
    ScriptHelpCenter center;
    const std::string dir = helpDirWith("hlp", "allg.html");
    center.setHtmlDir(dir);
    testing::internal::CaptureStdout();
    EXPECT_EQ(center.showHtml("gone.html"), HelpStart::pageMissing);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ScriptHelpCenter::showHtml()\n");
    EXPECT_EQ(center.failureText(HelpStart::pageMissing, "gone.html"),
              "Help page not found: " + dir + "gone.html");
    // A folder without a general page is a missing page too, and it is named.
    mkdir((dir + "empty").c_str(), 0755);
    EXPECT_EQ(center.showHtml("empty"), HelpStart::pageMissing);
    EXPECT_EQ(center.failureText(HelpStart::pageMissing, "empty"),
              "Help page not found: " + dir + "empty/allg.html");
    center.showHtml("allg.html");
    EXPECT_EQ(calls(1), std::vector<Call>{{dir + "allg.html"}});
}

TEST_F(HelpCenterTest, AnOpenerOnlyInTheWorkingDirectoryIsNeverRun) {
    ScriptHelpCenter center;
    const std::string dir = helpDirWith("hlp", "allg.html");
    center.setHtmlDir(dir);
    // Planted where empty and relative PATH entries point; the real opener is not reachable.
    opener_->plantAt(scratchDir() + "/xdg-open");
    for (const char* path : {"", ".", ":bin", "./bin:/nonexistent"}) {
        usePath(path);
        EXPECT_EQ(center.showHtml("allg.html"), HelpStart::openerFailed) << '"' << path << '"';
    }
    EXPECT_EQ(center.failureText(HelpStart::openerFailed, "allg.html"),
              "Help viewer could not be started: " + dir + "allg.html");
    // A planted recorder that did run would have logged before this marker call.
    usePath(opener_->bin());
    center.showHtml("allg.html");
    EXPECT_EQ(calls(1), std::vector<Call>{{dir + "allg.html"}});
}

TEST_F(HelpCenterTest, AnOpenerThatCannotStartIsReported) {
    ScriptHelpCenter center;
    center.setHtmlDir(helpDirWith("hlp", "allg.html"));
    // Executable, but its interpreter does not exist: the start itself fails.
    makeExecutable(opener_->bin() + "/xdg-open", "#!/nonexistent/interpreter\n");
    EXPECT_EQ(center.showHtml("allg.html"), HelpStart::openerFailed);
}

TEST(helpCenterTrace, TheInterfaceOnlyWritesItsTraceLines) {
    helpCenter center;
    testing::internal::CaptureStdout();
    EXPECT_EQ(center.showHtml("allg.html"), HelpStart::started);
    center.closeView();
    center.setHtmlDir("/x/hlp/");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "helpCenter::showHtml(allg.html)\nhelpCenter::closeView()\nhelpCenter::setHtmlDir(/x/hlp/)\n");
}

TEST(theHelpCenter, IsOneObjectPerProcess) { EXPECT_EQ(theHelpCenter(), theHelpCenter()); }

}  // namespace
