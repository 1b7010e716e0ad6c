// tests/gui/VarnTranslatorTest.cpp
//
// VarnTranslator without a display: an application object that never connects is enough to
// build both dictionaries. The German texts expected here are the fixed ones of the German
// edition; the remaining keys are only required to have a German text of their own.
#include "gui/VarnTranslator.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const char kAppName[] = "Varn Free Edition";

class VarnTranslatorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app_ = new FXApp(kAppName, "Varn Team"); }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }

    static std::unique_ptr<VarnTranslator> translator(int language) {
        return std::make_unique<VarnTranslator>(app_, language);
    }

    static FXApp* app_;
};
FXApp* VarnTranslatorTest::app_ = nullptr;

// The German texts the edition must show, grouped by where the user meets them.
const std::pair<const char*, const char*> kGermanRows[] = {
    // The toolkit's message boxes, file dialogs and status line.
    {"&Yes", "&Ja"}, {"&No", "&Nein"}, {"&Cancel", "&Abbrechen"}, {"&OK", "&OK"},
    {"&File Name:", "&Dateiname:"}, {"File F&ilter:", "Datei&typ:"},
    {"Directory:", "Suchen &in:"}, {"All Files", "Alle Dateien"}, {"Link", "Verknüpfung"},
    {"Ready.", "Fertig."},
    // The menus of the main window; the accelerator stays as it is.
    {"&File", "&Datei"}, {"&View", "&Ansicht"}, {"&Extras", "&Extras"}, {"&Info", "&Info"},
    {"About", "Über"},
    {"&New\tCtl-N\tNew Mechanism", "&Neu\tCtl-N\tNeuer Mechanismus"},
    {"Open...\tCtl-O\tOpen Mechanism", "Ö&ffnen...\tCtl-O\tMechanismus laden"},
    {"Re-Open\t\tRe-Open Mechanism", "Wieder ö&ffnen\t\tMechanismus wieder laden"},
    {"E&xit\tCtl-Q\tQuit program", "&Beenden\tCtl-Q\tProgramm beenden"},
    {"&Console", "&Konsole"}, {"Raster", "Raster"},
    // The tool panel and the symbols it places.
    {"Activities", "Aktionen"}, {"Symbols", "Symbole"}, {"SwivelJoint", "Drehgelenk"},
    {"Sliding SwivelJoint", "Loslager"}, {"fixed SwivelJoint", "Festlager"},
    {"SlidingJoint", "Schubgelenk"}, {"RigidJoint", "Schweißpunkt"}, {"Bar", "Getriebeglied"},
    {"4-bar-linkage", "Viergelenk"},
    // Titles, questions, dialog fields and the status line of the program.
    {"unnamed", "unbenannt"}, {"Mechanism", "Mechanismus"}, {"Animation", "Animation"},
    {"Duration:", "Dauer:"}, {"Steps:", "Schritte:"}, {"Position (x,y)", "Position (x,y)"},
    {"Fill Color of Cylinder", "Zylinderfüllfarbe"}, {"Fill Color", "Füllfarbe"},
    {"F1 pressed over", "F1 gedrückt über"}, {"Selected: ", "Ausgewählt: "},
    {"Do you want to save the existing mechanism previously?",
     "Wollen Sie den vorhandenen Mechanismus vorher speichern?"},
    {"Do you want to save the current mechanism?",
     "Wollen Sie den vorhandenen Mechanismus vorher speichern?"},
};

std::vector<std::string> fieldsOf(const std::string& text) {
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == '\t') fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

// What one tr call returns and writes to standard output.
std::pair<std::string, std::string> translateCapturing(const VarnTranslator& translator,
                                                       const char* message) {
    testing::internal::CaptureStdout();
    std::string text = translator.tr("FXMainWindow", message);
    return {text, testing::internal::GetCapturedStdout()};
}

TEST_F(VarnTranslatorTest, EveryKeyIsInBothDictionariesAndEnglishKeepsIt) {
    auto tr = translator(VarnTranslator::English);
    const auto& keys = tr->keys();
    // The 166 interface texts, the two file errors, "Link", the About text, the toolkit notice,
    // the 8 texts of the Extras menu, the Help item and the wheel tools, the refusal during an
    // animation, the 2 texts that refuse a typed text that is no number and the switch window's
    // 2 menu items and 2 groups, none twice: a repeated key would silently drop its second
    // German text.
    EXPECT_EQ(keys.size(), 186u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        ASSERT_NE(tr->lookup(VarnTranslator::English, key.c_str()), nullptr);
        EXPECT_EQ(tr->lookup(VarnTranslator::English, key.c_str()), key);
        EXPECT_NE(tr->lookup(VarnTranslator::German, key.c_str()), nullptr);
    }
}

TEST_F(VarnTranslatorTest, GermanEditionShowsItsFixedTexts) {
    auto tr = translator(VarnTranslator::German);
    for (const auto& [key, german] : kGermanRows) {
        EXPECT_STREQ(tr->tr("FXMainWindow", key), german) << key;
    }
}

TEST_F(VarnTranslatorTest, ExactlyTheNamedKeysAreTheirOwnGermanText) {
    auto tr = translator(VarnTranslator::German);
    std::set<std::string> selfEqual;
    for (const std::string& key : tr->keys()) {
        if (key == tr->lookup(VarnTranslator::German, key.c_str())) selfEqual.insert(key);
    }
    const std::set<std::string> expected = {"&OK",    "&Info",          "Animation", "Raster",
                                            "Name",   "Position (x,y)", "Details",   "Radius",
                                            "magenta", "&Extras"};
    EXPECT_EQ(selfEqual, expected);
}

// A menu item is "label\taccelerator\thelp"; a tooltip key starts with an empty label. The
// German text must keep the fields, leave empty ones empty and keep a menu item's accelerator,
// or the item loses its key binding.
TEST_F(VarnTranslatorTest, GermanTabbedTextsKeepTheirFieldsAndAccelerator) {
    auto tr = translator(VarnTranslator::German);
    int menuItems = 0;
    for (const std::string& key : tr->keys()) {
        if (key.find('\t') == std::string::npos) continue;
        SCOPED_TRACE(key);
        const auto english = fieldsOf(key);
        const auto german = fieldsOf(tr->lookup(VarnTranslator::German, key.c_str()));
        ASSERT_EQ(german.size(), english.size());
        for (size_t i = 0; i < english.size(); ++i) EXPECT_EQ(german[i].empty(), english[i].empty());
        if (!english[0].empty() && english.size() == 3) {
            EXPECT_EQ(german[1], english[1]);
            ++menuItems;
        }
    }
    // The eight File menu texts, the four Extras items, Help and the file dialog's two
    // bookmark items.
    EXPECT_EQ(menuItems, 15);
}

TEST_F(VarnTranslatorTest, UnknownTextIsShownAsItIsWithOneTraceLine) {
    const struct {
        int language;
        const char* trace;
    } cases[] = {
        {VarnTranslator::English, "Not translated: Save As...\n"},
        {VarnTranslator::German, "Nicht übersetzt: Save As...\n"},
    };
    for (const auto& c : cases) {
        auto tr = translator(c.language);
        const auto [text, output] = translateCapturing(*tr, "Save As...");
        EXPECT_EQ(text, "Save As...");
        EXPECT_EQ(output, c.trace);
    }
}

TEST_F(VarnTranslatorTest, KnownKeysLeaveNoTraceLine) {
    for (int language : {VarnTranslator::English, VarnTranslator::German}) {
        auto tr = translator(language);
        testing::internal::CaptureStdout();
        for (const std::string& key : tr->keys()) tr->tr("FXFileList", key.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "language " << language;
    }
}

TEST_F(VarnTranslatorTest, AboutTextCarriesTheNameAndTranslates) {
    const std::string english = VarnTranslator::aboutText(kAppName);
    EXPECT_EQ(english,
              "This program demonstrates the basic working method of Varn.\n"
              "With Varn Free Edition you can create solution principles, move them interactive "
              "and animate them.\n"
              "Varn is a tool for modelling an analysis of technical principles.\n"
              "There are program versions available for Windows and Linux wich can be provided.\n"
              "Varn Team\n");
    auto tr = translator(VarnTranslator::German);
    EXPECT_EQ(tr->keys()[169], english);
    EXPECT_STREQ(tr->tr("FXMainWindow", english.c_str()),
                 "Dieses Programm demonstriert die grundlegende Arbeitsweise von Varn.\n"
                 "Mit Varn Free Edition können Sie Technische Prinzipe erstellen, interaktiv bewegen\n"
                 "und animieren lassen.\n"
                 "Varn ist ein Werkzeug zur Modellierung und Analyse von Technischen Prinzipen.\n"
                 "Es können Versionen für Windows und Linux bereit gestellt werden.\n"
                 "Varn Team\n");
}

TEST_F(VarnTranslatorTest, ToolkitNoticeNamesLicenceAndSourceInBothLanguages) {
    auto german = translator(VarnTranslator::German);
    const std::string germanNotice = german->tr("FXMainWindow", VarnTranslator::kToolkitNotice);
    EXPECT_NE(germanNotice, VarnTranslator::kToolkitNotice);
    for (const std::string& notice : {std::string(VarnTranslator::kToolkitNotice), germanNotice}) {
        EXPECT_NE(notice.find("FOX"), std::string::npos) << notice;
        EXPECT_NE(notice.find("GNU Lesser General Public License"), std::string::npos) << notice;
        EXPECT_NE(notice.find("http://www.fox-toolkit.org"), std::string::npos) << notice;
    }
}

}  // namespace
