// tests/network/cnContextTest.cpp
//
// The switch registry, switch files and type orders of cnContext. Expected defaults and file
// lines are written out by hand from the switch list, not taken from the registry under test.
#include "network/cnContext.h"

#include "drawing/DrawAssi3Dcli.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using kelo::test::fileExists;
using kelo::test::readFile;
using kelo::test::splitLines;
using kelo::test::writeFile;

namespace {

// Tests cnContext: its registry of named int switches, the files that save and load them, the
// switch window, the type orders and the lazily made helpers. A registry entry pairs a name with a
// pointer to the field, so the helpers here read and write live values through it. A new context
// reads cnvaldef.def from the working directory, so the default values hold only where no such
// file exists. A successful save or load also makes its file the current one, and that name drives
// the window's captions.
constexpr size_t kSwitchCount = 100;

// Returns the address of the field itself, not a copy, so tests can compare it with the named
// member. An unknown name gives null, and callers must check before they read.
int* findSwitch(const cnContext& context, const std::string& name) {
    for (const cnSwitchEntry& entry : context.getSwitches())
        if (name == entry.name)
            return entry.value;
    return nullptr;
}

// Takes a snapshot in registry order, so two contexts compare position by position and index 29 is
// the 30th switch.
std::vector<int> allValues(const cnContext& context) {
    std::vector<int> values;
    for (const cnSwitchEntry& entry : context.getSwitches())
        values.push_back(*entry.value);
    return values;
}

// compare looks at no more characters than the text has, so a text shorter than the prefix is
// unequal and gives false instead of an error.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Matches `text` against `shape`: 'A' an upper-case letter, 'a' a lower-case letter, '9' a digit,
// '_' a digit or a blank, anything else itself.
bool hasShape(const std::string& text, const std::string& shape) {
    // Equal lengths are required first, which keeps shape[i] in range throughout the loop.
    if (text.size() != shape.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // The character tests of cctype are undefined for negative values other than EOF, so the
        // character is made unsigned first.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool ok = shape[i] == 'A'   ? std::isupper(c)
                        : shape[i] == 'a' ? std::islower(c)
                        : shape[i] == '9' ? std::isdigit(c)
                        : shape[i] == '_' ? (std::isdigit(c) || c == ' ')
                                          : c == static_cast<unsigned char>(shape[i]);
        if (!ok)
            return false;
    }
    return true;
}

// Records what the context asks of its switch window.
class RecordingSwitchWindow : public cnSwitchWindow {
public:
    void refreshItems() override { calls.push_back("refresh"); }
    // The tag in front keeps captions and plain calls apart in the single list, which also
    // preserves their order.
    void setReloadCaption(const char* text) override { calls.push_back(std::string("reload:") + text); }
    void setSaveCaption(const char* text) override { calls.push_back(std::string("save:") + text); }
    void hideWithParent() override { calls.push_back("hide"); }
    void removeAllItems() override { calls.push_back("remove"); }
    std::vector<std::string> calls;
};

struct DefaultCase {
    const char* name;
    int expected;
};
// A sample of the switches, with entries for both values, 0 and 1. Since it is not read from the
// registry, a changed default shows up as a failure.
const DefaultCase kDefaultCases[] = {
    {"DBG_B_DUMP_TRF", 0},      {"DBG_B_DUMP_FEAT", 0},        {"DBG_B_DUMP_NET", 0},
    {"DBG_P_CCNS_STATE", 0},    {"DBG_B_USE_STATRFO", 1},      {"DBG_B_MAX_DOFS", 1},
    {"DBG_B_AUTO_PLAN", 0},     {"DBG_B_REDIST_ALLOWED", 1},   {"DBG_B_USE_TYPE_IN_DA", 1},
    {"DBG_B_REVS_SORT", 1},     {"DBG_B_FST_DSTR_ONLY", 1},    {"DBG_B_SEL_GS_RSC", 0},
    {"DBG_B_ALLOW_CONTMOVMODE", 1}, {"DBG_S_CONTMOVMODE", 0},  {"DBG_V_ZF_RAND_FOR_FUNC", 1},
    {"DBG_B_ZF_EXTR_IN_GROW", 1}, {"DBG_B_2D_SHOW_PATH_CRCLS", 1}, {"DBG_B_2D_MVFIXPTS", 0},
    {"DBG_B_2D_SHOW_LEN_OF_UNFIX", 1}, {"DBG_B_CHECK_CNSS", 1}, {"DBG_P_ZF_IERROR", 0},
};

}  // namespace

TEST(cnContext, NewContextHasTheListedDefaults) {
    // The constructor looks for a switch file in the working directory, so this test needs a
    // directory without cnvaldef.def.
    cnContext context;
    for (const DefaultCase& c : kDefaultCases) {
        const int* value = findSwitch(context, c.name);
        // A missing name stops the test here, before the pointer is read on the next line.
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(*value, c.expected) << c.name;
    }
    // The registry points at the named fields themselves.
    EXPECT_EQ(findSwitch(context, "DBG_B_AUTO_PLAN"), &context.DBG_B_AUTO_PLAN);
    EXPECT_EQ(findSwitch(context, "DBG_P_ZF_IERROR"), &context.DBG_P_ZF_IERROR);

    EXPECT_EQ(context.getSwitchFileName(), "cnvaldef.def");
    EXPECT_EQ(context.pathSeparator, ".");
    EXPECT_DOUBLE_EQ(context.ineqRampUpper, 0.001);
    EXPECT_DOUBLE_EQ(context.ineqRampLower, 0.00001);
    EXPECT_DOUBLE_EQ(context.guessScale, 3.0);
    EXPECT_EQ(context.preGuessHook, nullptr);
    EXPECT_EQ(context.getSwitchWindow(), nullptr);
    const cnStatCounters& s = context.statCounters;
    EXPECT_EQ(s.head + s.dr + s.OvI + s.OvO + s.Dep + s.NMe, 0);
}

TEST(cnContext, RegistersExactlyOneHundredDistinctSwitchesInListOrder) {
    cnContext context;
    const std::vector<cnSwitchEntry>& switches = context.getSwitches();
    // Asserted rather than expected, because the lines below index into the vector.
    ASSERT_EQ(switches.size(), kSwitchCount);
    EXPECT_STREQ(switches.front().name, "DBG_B_DUMP_TRF");
    EXPECT_STREQ(switches[11].name, "DBG_P_CCNS_STATE");
    EXPECT_STREQ(switches.back().name, "DBG_P_ZF_IERROR");

    // Sets drop duplicates, so a name or a field registered twice would bring the size below 100.
    // Comparing the fields as well catches two names that point at the same int.
    std::set<std::string> names;
    std::set<int*> fields;
    int print = 0, dumps = 0, planar = 0;
    for (const cnSwitchEntry& entry : switches) {
        names.insert(entry.name);
        fields.insert(entry.value);
        // The bool adds 0 or 1, so this counts the names with that prefix.
        print += startsWith(entry.name, "DBG_P_");
        dumps += startsWith(entry.name, "DBG_B_DUMP_");
        planar += startsWith(entry.name, "DBG_B_2D_");
    }
    EXPECT_EQ(names.size(), kSwitchCount);
    EXPECT_EQ(fields.size(), kSwitchCount);
    EXPECT_EQ(print, 37);
    EXPECT_EQ(dumps, 11);
    EXPECT_EQ(planar, 14);
}

TEST(cnContext, SetSwitchMatchesWholeCaseSensitiveNamesOnly) {
    struct Case { const char* name; bool accepted; };
    // The rejected names differ from a real one by case, by a missing last letter or by a trailing
    // blank; the empty and null names must be refused as well.
    const Case cases[] = {
        {"DBG_B_AUTO_PLAN", true},  {"dbg_b_auto_plan", false}, {"DBG_B_AUTO_PLA", false},
        {"DBG_B_AUTO_PLAN ", false}, {"", false},               {nullptr, false},
    };
    for (const Case& c : cases) {
        // A new context for each case, so that the accepted 5 cannot carry over to the next one.
        cnContext context;
        const std::vector<int> before = allValues(context);
        EXPECT_EQ(context.setSwitch(c.name, 5), c.accepted) << (c.name ? c.name : "(null)");
        EXPECT_EQ(context.DBG_B_AUTO_PLAN, c.accepted ? 5 : 0);
        if (!c.accepted) {
            // Checking all values, not just the one switch, shows that a refused name did not land
            // on some other field.
            EXPECT_EQ(allValues(context), before);
        }
    }
}

TEST(cnContext, ClearPrintSwitchesZeroesOnlyTracePrints) {
    cnContext context;
    // Sets a non-zero value everywhere, because many switches start at 0 and clearing those would
    // not be visible.
    for (const cnSwitchEntry& entry : context.getSwitches())
        *entry.value = 7;
    context.clearPrintSwitches();
    EXPECT_EQ(context.DBG_P_CCNS_STATE, 0);
    EXPECT_EQ(context.DBG_P_ZF_IERROR, 0);
    // Names with V, B or S in place of P must keep their 7; the loop below applies the same rule
    // to the whole registry.
    EXPECT_EQ(context.DBG_V_ZF_SMPL, 7);
    EXPECT_EQ(context.DBG_B_DUMP_NET, 7);
    EXPECT_EQ(context.DBG_S_CONTMOVMODE, 7);
    for (const cnSwitchEntry& entry : context.getSwitches())
        EXPECT_EQ(*entry.value, startsWith(entry.name, "DBG_P_") ? 0 : 7) << entry.name;
}

TEST(cnContext, SaveWritesDateHeaderCommentAndOneAlignedLinePerSwitch) {
    cnContext context;
    context.DBG_B_AUTO_PLAN = -12;
    context.DBG_P_EVITER_SHOW_GUESSES_ON_FAIL = 4;   // 33 characters: no padding, one space
    ASSERT_TRUE(context.saveSwitches("out.def", "my comment"));

    const std::vector<std::string> lines = splitLines(readFile("out.def"));
    // Four lines come before the switches: the date, a blank, the comment and another blank. The
    // index 4 + n below is therefore the switch at position n.
    ASSERT_EQ(lines.size(), 4 + kSwitchCount);
    // The local time as asctime writes it, e.g. "Wed Jun  5 21:49:08 1993".
    EXPECT_TRUE(hasShape(lines[0], "# saved switches from: Aaa Aaa _9 99:99:99 9999")) << lines[0];
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "# my comment ");
    EXPECT_EQ(lines[3], "");
    // Names are padded so the values start in one column: this name is one character shorter than
    // the next and gets one blank more.
    EXPECT_EQ(lines[4], "DBG_B_DUMP_TRF                 0");
    EXPECT_EQ(lines[5], "DBG_B_DUMP_FEAT                0");
    EXPECT_EQ(lines[4 + 29], "DBG_B_AUTO_PLAN                -12");
    EXPECT_EQ(lines[4 + 59], "DBG_P_EVITER_SHOW_GUESSES_ON_FAIL 4");
    EXPECT_EQ(lines.back(), "DBG_P_ZF_IERROR                0");
    // A save that succeeds makes its target the current switch file.
    EXPECT_EQ(context.getSwitchFileName(), "out.def");
}

TEST(cnContext, SaveWithoutCommentPutsSwitchesAfterTheBlankLine) {
    cnContext context;
    ASSERT_TRUE(context.saveSwitches("plain.def", nullptr));
    const std::vector<std::string> lines = splitLines(readFile("plain.def"));
    // Without a comment its line and the blank after it are left out, so two lines come before the
    // switches instead of four.
    ASSERT_EQ(lines.size(), 2 + kSwitchCount);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "DBG_B_DUMP_TRF                 0");

    // An empty comment still counts as a comment.
    ASSERT_TRUE(context.saveSwitches("empty.def", ""));
    const std::vector<std::string> withEmpty = splitLines(readFile("empty.def"));
    ASSERT_EQ(withEmpty.size(), 4 + kSwitchCount);
    // The line is "# ", the comment and one blank, so an empty comment leaves the sign followed by
    // two blanks.
    EXPECT_EQ(withEmpty[2], "#  ");
}

TEST(cnContext, SaveThenLoadRestoresEveryValue) {
    cnContext source;
    int v = -50;
    // Gives each switch a different value, from -47 up to 250 in steps of 3, so a value loaded
    // into the wrong switch would show. The first ones also cover negative numbers.
    for (const cnSwitchEntry& entry : source.getSwitches())
        *entry.value = (v += 3);
    ASSERT_TRUE(source.saveSwitches("round.def", "round trip"));

    cnContext target;
    target.loadSwitches("round.def");
    EXPECT_EQ(allValues(target), allValues(source));
    EXPECT_EQ(target.getSwitchFileName(), "round.def");

    // With no name the current switch file is written and read again.
    target.DBG_B_WEAK_DA = 9;
    // With no argument this writes to round.def, which the load above made current.
    ASSERT_TRUE(target.saveSwitches());
    // Changed in memory only, so the 9 checked below can come from nowhere but the file.
    target.DBG_B_WEAK_DA = 0;
    target.loadSwitches();
    EXPECT_EQ(target.DBG_B_WEAK_DA, 9);
}

TEST(cnContext, SwitchFileInWorkingDirectoryOverridesDefaultsOfNewContext) {
    // Taken from a temporary context before the file is written; a context made afterwards would
    // already hold the changed value.
    const std::vector<int> defaults = allValues(cnContext());
    // The unknown name must be passed over: the comparison of all values below allows for a change
    // in one switch only.
    writeFile("cnvaldef.def", "# local settings\nDBG_B_AUTO_PLAN 1\nNO_SUCH_SWITCH 5\n");
    cnContext context;
    EXPECT_EQ(context.DBG_B_AUTO_PLAN, 1);
    std::vector<int> expected = defaults;
    expected[29] = 1;   // DBG_B_AUTO_PLAN is the 30th switch
    EXPECT_EQ(allValues(context), expected);
    EXPECT_EQ(context.getSwitchFileName(), "cnvaldef.def");
}

TEST(cnContext, LoadTakesSubsetsInAnyOrderAndWrapsRoundOnce) {
    writeFile("some.def",
              "DBG_P_ZF_IERROR 1\n"
              "DBG_B_DUMP_TRF 1\n"      // before the previous match: found by wrapping round
              "DBG_P_ZF_IERROR 2\n"
              "   DBG_B_AUTO_PLAN    +3   trailing words\n");
    cnContext context;
    context.loadSwitches("some.def");
    // Later lines win: the same switch is given 1 and then 2.
    EXPECT_EQ(context.DBG_P_ZF_IERROR, 2);
    // The search goes on from the previous match. DBG_P_ZF_IERROR is the last switch and
    // DBG_B_DUMP_TRF the first, so the search must start again from the top to find it.
    EXPECT_EQ(context.DBG_B_DUMP_TRF, 1);
    // Blanks before the name, a plus sign and words after the number are all accepted.
    EXPECT_EQ(context.DBG_B_AUTO_PLAN, 3);
    EXPECT_EQ(context.DBG_B_DUMP_NET, 0);
}

TEST(cnContext, LoadOfMissingFileChangesNothing) {
    cnContext context;
    // Differs from the default, so a load that reset the switches before it opened the file would
    // be noticed.
    context.DBG_B_AUTO_PLAN = 4;
    const std::vector<int> before = allValues(context);
    testing::internal::CaptureStderr();
    context.loadSwitches("missing.def");
    // A missing file is not an error: nothing is printed, and the current file name stays as it
    // was.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(allValues(context), before);
    EXPECT_EQ(context.getSwitchFileName(), "cnvaldef.def");
}

TEST(cnContext, MalformedLinesGetAnErrorNamingTheFileAndAreSkipped) {
    writeFile("bad.def",
              "# comment\n"
              "\n"
              "   \t\n"
              "DBG_B_AUTO_PLAN\n"
              "DBG_B_AUTO_PLAN abc\n"
              "DBG_B_AUTO_PLAN 99999999999999999999\n"
              "DBG_B_WEAK_DA 1\n");
    cnContext context;
    testing::internal::CaptureStderr();
    context.loadSwitches("bad.def");
    const std::vector<std::string> errors = splitLines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(errors.size(), 3u);
    // Lines are counted from 1, with comments and blank lines included.
    const unsigned badLines[] = {4, 5, 6};
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_TRUE(startsWith(errors[i], "ERROR: ")) << errors[i];
        EXPECT_NE(errors[i].find("\"bad.def\""), std::string::npos) << errors[i];
        EXPECT_NE(errors[i].find("line " + std::to_string(badLines[i])), std::string::npos)
            << errors[i];
    }
    EXPECT_EQ(context.DBG_B_AUTO_PLAN, 0);
    // Reading goes on after a bad line, so the switch on the last line is set.
    EXPECT_EQ(context.DBG_B_WEAK_DA, 1);
}

// Names used to be read into a fixed buffer, and lines longer than 999 characters were read in
// pieces, so the tail of a long comment could set a switch.
TEST(cnContext, OverlongNamesAndLinesDoNoHarm) {
    const std::string longName(100000, 'N');
    // The switch text starts 1201 characters into the comment, so a reader that worked in pieces
    // of 999 would take it for a line of its own.
    const std::string longComment = "#" + std::string(1200, ' ') + "DBG_B_AUTO_PLAN 1";
    // The second name begins with a real switch name and then runs on, so it must not match in
    // part. The valid last line shows that the reader is still in step after the long ones.
    writeFile("long.def", longName + " 5\n" + "DBG_B_DUMP_TRF" + std::string(5000, 'X') +
                              " 7\n" + longComment + "\n" + "DBG_B_WEAK_DA 1\n");
    cnContext reference;
    cnContext context;
    context.loadSwitches("long.def");
    // Starts from the values of an untouched context, so the comparison allows for exactly one
    // change.
    std::vector<int> expected = allValues(reference);
    expected[27] = 1;   // DBG_B_WEAK_DA is the 28th switch
    EXPECT_EQ(allValues(context), expected);
}

TEST(cnContext, SaveToUnwritablePathReportsFailure) {
    cnContext context;
    testing::internal::CaptureStderr();
    // The directory does not exist and saving must not create it, which is checked below.
    EXPECT_FALSE(context.saveSwitches("no-such-dir/x.def", nullptr));
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(startsWith(error, "ERROR: ")) << error;
    EXPECT_NE(error.find("no-such-dir/x.def"), std::string::npos) << error;
    // A failed save must not become the current file, or the next save or load without a name
    // would go to the wrong place.
    EXPECT_EQ(context.getSwitchFileName(), "cnvaldef.def");
    EXPECT_FALSE(fileExists("no-such-dir"));

    // A device that is always full fails only when the buffered lines are flushed.
    if (fileExists("/dev/full")) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(context.saveSwitches("/dev/full", nullptr));
        EXPECT_TRUE(startsWith(testing::internal::GetCapturedStderr(), "ERROR: "));
        EXPECT_EQ(context.getSwitchFileName(), "cnvaldef.def");
    }
}

TEST(cnContext, SwitchWindowFollowsFileNameRefreshAndClear) {
    // Declared outside the block so that it outlives the context, whose destructor still calls it.
    RecordingSwitchWindow window;
    {
        cnContext context;
        context.setSwitchWindow(&window);
        context.setSwitchFileName("settings/run/my.def");
        context.setSwitchFileName("settings/run/my.def");   // the same text: nothing
        context.setSwitchFileName(nullptr);
        // The captions show the part after the last slash, which is empty here, so neither caption
        // is set.
        context.setSwitchFileName("settings/");              // nothing after the slash
        context.refreshSwitchWindow();
        ASSERT_TRUE(context.saveSwitches("other.def"));
        EXPECT_EQ(context.getSwitchFileName(), "other.def");
        // Capture starts inside the block and is read after it, because the line is printed when
        // the context is destroyed at the closing brace.
        testing::internal::CaptureStdout();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "clear items in ctrlwin\n");
    // The first two captions come from my.def without its directories. The repeated, null and
    // slash-only names add nothing, then the save renames to other.def. The last two calls come
    // from the destructor.
    const std::vector<std::string> expected = {
        "reload:reload my.def", "save:save my.def", "refresh",
        "reload:reload other.def", "save:save other.def", "hide", "remove",
    };
    EXPECT_EQ(window.calls, expected);
}

TEST(cnContext, ClearSwitchWindowDetachesIt) {
    RecordingSwitchWindow window;
    cnContext context;
    context.setSwitchWindow(&window);
    testing::internal::CaptureStdout();
    // Hides the window, empties it and then lets go of it, in that order.
    context.clearSwitchWindow();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "clear items in ctrlwin\n");
    EXPECT_EQ(context.getSwitchWindow(), nullptr);
    // With no window attached this must do nothing; the list below has no "refresh" in it.
    context.refreshSwitchWindow();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"hide", "remove"}));
}

TEST(cnContext, TypeOrdersFallBackToEachTablesDefault) {
    cnContext context;
    // The flag picks the table: false the first, true the second. Each starts with its own default
    // order.
    EXPECT_STREQ(context.getTypeOrder(false, 'p'), "cpord");
    EXPECT_STREQ(context.getTypeOrder(true, 'p'), "dcpor");

    // Each character of the first argument gets the order, so one call covers 'p' and 'c'. 'o'
    // keeps the default, and the second table is not touched.
    context.getFirstTypeOrderMap().setOrder("pc", "dcp");
    EXPECT_STREQ(context.getTypeOrder(false, 'p'), "dcp");
    EXPECT_STREQ(context.getTypeOrder(false, 'c'), "dcp");
    EXPECT_STREQ(context.getTypeOrder(false, 'o'), "cpord");
    EXPECT_STREQ(context.getTypeOrder(true, 'p'), "dcpor");

    // A null order removes the entry for the characters named, so 'p' falls back to the default
    // while 'c' keeps what the same earlier call gave it.
    context.getFirstTypeOrderMap().setOrder("p", nullptr);
    EXPECT_STREQ(context.getTypeOrder(false, 'p'), "cpord");
    EXPECT_STREQ(context.getTypeOrder(false, 'c'), "dcp");

    // Changing the default reaches the characters that have no entry of their own, such as 'x'.
    context.getSecondTypeOrderMap().setDefaultOrder("rop");
    EXPECT_STREQ(context.getTypeOrder(true, 'x'), "rop");
}

TEST(typeOrderMap, DefaultNullArgumentsAndHighCharacters) {
    typeOrderMap map;
    // A map on its own starts with "cprod", which differs from both defaults seen through a
    // context.
    EXPECT_STREQ(map.getOrder('c'), "cprod");
    // Null is ignored as a default and as a list of characters; neither call may change the
    // result.
    map.setDefaultOrder(nullptr);
    map.setOrder(nullptr, "xyz");
    EXPECT_STREQ(map.getOrder('c'), "cprod");
    // Characters above 127 are negative as plain char; they index the table as unsigned bytes.
    map.setOrder("\xe9\x01", "pc");
    EXPECT_STREQ(map.getOrder('\xe9'), "pc");
    EXPECT_STREQ(map.getOrder('\x01'), "pc");
    EXPECT_STREQ(map.getOrder('\x7f'), "cprod");
}

TEST(cnContext, DebugWindowsNeedAnApplicationAndOnlyNumbersOneAndTwo) {
    cnContext context;
    // Numbers outside 1 and 2 give null and need no application to decide it.
    EXPECT_EQ(context.getDebugWindow(0), nullptr);
    EXPECT_EQ(context.getDebugWindow(3), nullptr);
    EXPECT_EQ(context.getDebugWindow(1), nullptr);   // no application in this binary
}

TEST(cnContext, ThreeDClientIsMadeOnceAndKept) {
    cnContext context;
    // Making the client may write a message to stderr; it is captured and dropped so that the test
    // does not depend on the viewer.
    testing::internal::CaptureStderr();   // the viewer is usually not installed
    DrawAssi3Dcli* client = context.get3DClient();
    testing::internal::GetCapturedStderr();
    // The client is made even when the viewer cannot be started, so callers get an object rather
    // than null.
    ASSERT_NE(client, nullptr);
    EXPECT_STREQ(client->command(), "view3dhost");
    // The second request must return the same object, not make another client.
    EXPECT_EQ(context.get3DClient(), client);
}
