// tests/app/miniVarnAppTest.cpp
//
// The application object without a display: it is the only one of its process, the top-level
// canvases made on it go when it goes, it installs the edition's translator, and it keeps the
// two dialog directories in the settings registry below HOME (a scratch directory here).
#include "app/miniVarnApp.h"
#include "drawing/DA_fox.h"
#include "gui/VarnTranslator.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

namespace {

using kelo::test::readFile;
using kelo::test::scratchDir;
using kelo::test::writeFile;

const char* const kAppName = "Varn Free Edition";
const char* const kVendor = "Varn Team";

int g_canvasesDeleted = 0;

// A top-level canvas that counts its own deletion.
class CountedCanvas : public DA_fox {
public:
    using DA_fox::DA_fox;
    ~CountedCanvas() override { ++g_canvasesDeleted; }
};

TEST(miniVarnAppTest, TopLevelCanvasesAreDeletedWithTheApplication) {
    g_canvasesDeleted = 0;
    auto* app = new miniVarnApp(kAppName, kVendor);
    new CountedCanvas(app);
    new CountedCanvas(app);
    delete app;
    EXPECT_EQ(g_canvasesDeleted, 2);
}

TEST(miniVarnAppTest, NewApplicationMayFollowOneThatIsGone) {
    { miniVarnApp first(kAppName, kVendor); }
    miniVarnApp second(kAppName, kVendor);
    EXPECT_EQ(FX::FXApp::instance(), &second);
}

TEST(miniVarnAppDeathTest, SecondApplicationWhileOneExistsAborts) {
    miniVarnApp first(kAppName, kVendor);
    EXPECT_DEATH({ miniVarnApp second(kAppName, kVendor); }, "second application object");
}

struct TranslatorCase {
    const char* name;
    int language;
    const char* unnamed;   // what the interface shows for "unnamed"
};
const TranslatorCase kTranslatorCases[] = {
    {"English", 0, "unnamed"},
    {"German", 1, "unbenannt"},
};

class miniVarnAppTranslatorTest : public ::testing::TestWithParam<TranslatorCase> {};

TEST_P(miniVarnAppTranslatorTest, InstallsTheTranslatorOfTheEdition) {
    const TranslatorCase& c = GetParam();
    miniVarnApp app(kAppName, kVendor, c.language);
    auto* translator = dynamic_cast<VarnTranslator*>(app.getTranslator());
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(translator->language(), c.language);
    EXPECT_STREQ(translator->tr("miniVarnWindow", "unnamed"), c.unnamed);
}

INSTANTIATE_TEST_SUITE_P(Editions, miniVarnAppTranslatorTest, ::testing::ValuesIn(kTranslatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The application with HOME in the test's scratch directory, so the registry is the test's own.
class miniVarnAppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* home = std::getenv("HOME")) oldHome_ = home;
        setenv("HOME", scratchDir().c_str(), 1);
    }
    void TearDown() override {
        if (oldHome_) setenv("HOME", oldHome_->c_str(), 1);
        else unsetenv("HOME");
    }

    static std::string registryPath() {
        return scratchDir() + "/.foxrc/" + kVendor + "/" + kAppName;
    }

    // Makes the application and initialises it without a display.
    static void start(miniVarnApp& app) {
        char program[] = "kelo";
        char* argv[] = {program, nullptr};
        int argc = 1;
        app.init(argc, argv, false);
    }

    // The value of key in section of the registry file; "<absent>" when it has none.
    static std::string registryValue(const std::string& section, const std::string& key) {
        std::istringstream lines(readFile(registryPath()));
        std::string line, current;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.front() == '[') current = line.substr(1, line.find(']') - 1);
            else if (current == section && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
        }
        return "<absent>";
    }

private:
    std::optional<std::string> oldHome_;
};

TEST_F(miniVarnAppSettingsTest, FirstRunStartsInHomeAndExitWritesBothKeysUnchanged) {
    miniVarnApp app(kAppName, kVendor);
    start(app);
    EXPECT_EQ(app.lastOpenDirectory(), FX::FXString(scratchDir().c_str()));
    EXPECT_EQ(app.lastSaveDirectory(), FX::FXString(scratchDir().c_str()));

    app.exit(0);
    EXPECT_EQ(registryValue("Paths", "LastOpenDirectory"), scratchDir());
    EXPECT_EQ(registryValue("Paths", "LastSaveDirectory"), scratchDir());
}

TEST_F(miniVarnAppSettingsTest, DirectoriesOfTheRegistryAreReadAndAssignedOnesWritten) {
    std::filesystem::create_directories(scratchDir() + "/.foxrc/" + kVendor);
    writeFile(registryPath(),
              "[Paths]\nLastOpenDirectory=/models/open\nLastSaveDirectory=/models/save\n");
    miniVarnApp app(kAppName, kVendor);
    start(app);
    EXPECT_EQ(app.lastOpenDirectory(), FX::FXString("/models/open"));
    EXPECT_EQ(app.lastSaveDirectory(), FX::FXString("/models/save"));

    app.setLastSaveDirectory("/models/saved-elsewhere");
    app.exit(0);
    EXPECT_EQ(registryValue("Paths", "LastOpenDirectory"), "/models/open");
    EXPECT_EQ(registryValue("Paths", "LastSaveDirectory"), "/models/saved-elsewhere");
}

// In a child process, since a trap that is not masked ends the process with SIGFPE.
TEST(maskFloatingPointExceptionsDeathTest, DivisionByZeroGivesInfinityInsteadOfATrap) {
    EXPECT_EXIT(
        {
            feenableexcept(FE_DIVBYZERO);
            maskFloatingPointExceptions();
            volatile double zero = 0.0;
            const double quotient = 1.0 / zero;
            std::exit(std::isinf(quotient) && fegetexcept() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
