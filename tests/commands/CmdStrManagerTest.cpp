// tests/commands/CmdStrManagerTest.cpp
//
// CmdStrManager on its own: splitting, numbers, texts, prefixes, the built-ins and "LoadFile".
// A recording command and two recording prefixes stand in for the model command set.
#include "commands/CmdStrManager.h"

#include "commands/mdlCmdErrorManager.h"
#include "network/cnContext.h"
#include "support/BoundedChild.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// "rec": records its parameter text; fails (with no code) when the text is "fail".
class RecordCommand : public CmdDescription {
public:
    // The log is held by reference, so the Log handed in must outlive the command.
    RecordCommand(CmdStrManager* owner, Log& log) : CmdDescription(owner), log_(log) {}
    const char* getName() const override { return "rec"; }
    // The angle brackets are deliberate: the HTML listing has to turn "<" into "&lt;" and leave
    // ">" as it is.
    const char* getUsage() const override { return "rec <x> > y"; }
    const char* getHelp() const override { return "help <h>"; }
    int getMaxParams() const override { return 100; }
    // The text is logged before the result is decided, so a failing call shows up in the log too.
    // The code parameter is left alone, which is why "rec fail" ends with whatever code the
    // manager had set, expected to be 0.
    bool execute(int&, char* params) override {
        log_.push_back("rec " + std::string(params));
        return std::string(params) != "fail";
    }

private:
    Log& log_;
};

// "pre" records its execute and postExecute; "take" also consumes the next word of the line.
class RecordPrefix : public PrefixDescription {
public:
    RecordPrefix(CmdStrManager* owner, Log& log, const char* name)
        : PrefixDescription(owner), log_(log), name_(name) {}
    const char* getName() const override { return name_; }
    // On entry *rest points at the text after the prefix word. A prefix that takes a parameter
    // moves *rest forward, and the manager goes on from there. For "take X rec a b" it arrives as
    // "X rec a b" and leaves as "rec a b".
    bool execute(int&, char** rest) override {
        std::string entry = name_;
        if (std::string(name_) == "take") {
            char* word = *rest;
            char* p = word;
            while (*p && *p != ' ') ++p;
            // The blank is overwritten in the line buffer itself, so that word ends there, and p
            // steps past it. When the word is the last of the line, p stays on the terminating NUL
            // and *rest becomes an empty string.
            if (*p) *p++ = '\0';
            entry += " " + std::string(word);
            *rest = p;
        }
        log_.push_back(entry);
        return true;
    }
    // Logging the undo step under the same name lets the tests compare its order with that of the
    // execute calls.
    bool postExecute(int&) override {
        log_.push_back(std::string("post ") + name_);
        return true;
    }

private:
    Log& log_;
    // Only the pointer is kept. The fixture passes string literals, which live as long as the
    // program.
    const char* name_;
};

// A description with adjustable counts, for splitParams.
class CountedCommand : public CmdDescription {
public:
    // There is no owner here: the tests use this class for splitParams alone, which is checked
    // against the two counts given here.
    CountedCommand(int minParams, int maxParams)
        : CmdDescription(nullptr), min_(minParams), max_(maxParams) {}
    int getMinParams() const override { return min_; }
    int getMaxParams() const override { return max_; }
    bool execute(int&, char*) override { return true; }

private:
    int min_, max_;
};

// Binary mode keeps "\r\n" and NUL bytes exactly as given, and the string's own length carries
// NULs through. The temporary stream closes at the end of the statement, so the file is complete
// before a test loads it.
void writeFile(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
}

// The count includes "." and ".." and the descriptor opendir itself uses. That surplus is the same
// at each call, so only the difference between two counts has a meaning.
int openFileCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count;
}

class CmdStrManagerTest : public ::testing::Test {
protected:
    // The built-ins are registered by the manager's own constructor before this body runs, so
    // "rec" lands in slot 5, behind them. Prefixes go into a table of their own and take no
    // command slot.
    CmdStrManagerTest() {
        manager.addCommand(new RecordCommand(&manager, log));
        manager.addPrefix(new RecordPrefix(&manager, log, "pre"));
        manager.addPrefix(new RecordPrefix(&manager, log, "take"));
    }

    // Runs one line as the interpreter's callers do; code starts at -1 to see it being set.
    bool run(const std::string& line) {
        // Splitting writes NULs into the text, so the line is copied into a writable buffer. It is
        // a member because word and rest point into it for the whole of executeLine.
        buffer.assign(line.begin(), line.end());
        buffer.push_back('\0');
        code = -1;
        char* word = nullptr;
        char* rest = nullptr;
        // A line with no word returns false before executeLine is reached, and code then stays at
        // -1.
        if (!CmdStrManager::splitFirstWord(buffer.data(), word, rest)) return false;
        return manager.executeLine(code, word, rest);
    }

    // Runs a line and returns what it wrote to standard error.
    std::string runCaptured(const std::string& line, bool* ok = nullptr) {
        // The capture must be ended by GetCapturedStderr before another one starts, so no
        // assertion that could leave early stands between the two.
        testing::internal::CaptureStderr();
        const bool result = run(line);
        if (ok) *ok = result;
        return testing::internal::GetCapturedStderr();
    }

    // Declared before the manager on purpose: members are destroyed in reverse order, so the log
    // is still there while the manager goes, and it exists before the constructor hands out
    // references to it.
    Log log;
    CmdStrManager manager{nullptr};
    std::vector<char> buffer;
    int code = -1;
};

// The layout of one entry in the default style: name, three blanks, tab and help text, then an
// indented second line with the usage.
const char* const kLoadFileEntry =
    "LoadFile   \tLoad file of commands with specified filename.\n           \tLoadFile <fileName>\n";

TEST(CmdStrManagerNumbers, ParseDoubleAcceptsStrictDecimalsOnly) {
    struct Case { const char* word; bool ok; double value; };
    // The rejected words include forms that strtod would take, such as hexadecimal, "nan", "inf"
    // and leading blanks. Range is treated unevenly: "1e-400" underflows to 0.0 and is accepted,
    // while "1e999" overflows and is refused.
    const Case cases[] = {
        {"1", true, 1.0},      {"-2.5", true, -2.5},   {"+5", true, 5.0},    {"5.", true, 5.0},
        {"-.5", true, -0.5},   {"1e-3", true, 0.001},  {"1E+2", true, 100.0}, {"0.25e1", true, 2.5},
        {"1e-400", true, 0.0}, {"0x10", false, 0},     {"0x1p3", false, 0},  {"nan", false, 0},
        {"inf", false, 0},     {"infinity", false, 0}, {"1e", false, 0},     {"1.0x", false, 0},
        {"1,5", false, 0},     {"", false, 0},         {" 1", false, 0},     {"1 ", false, 0},
        {"1e999", false, 0},   {"1.2.3", false, 0},    {".", false, 0},      {"-", false, 0},
        {"e5", false, 0},      {"1e+", false, 0},      {"++1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // No accepted case has the value -7, so this marker shows whether a rejected word wrote to
        // the output.
        double value = -7.0;
        EXPECT_EQ(CmdStrManager::parseDouble(c.word, value), c.ok);
        EXPECT_EQ(CmdStrManager::isNumber(c.word), c.ok);
        if (c.ok) EXPECT_DOUBLE_EQ(value, c.value);
        else EXPECT_EQ(value, -7.0);   // untouched on rejection
    }
    double value = 0;
    EXPECT_FALSE(CmdStrManager::parseDouble(nullptr, value));
    EXPECT_FALSE(CmdStrManager::isNumber(nullptr));
}

TEST(CmdStrManagerNumbers, ParseIntAcceptsWholeNumbersWithinIntRange) {
    struct Case { const char* word; bool ok; int value; };
    // Both ends of the 32-bit range are tried together with their nearest neighbours outside it.
    // The minimum is written as -2147483647 - 1 because 2147483648 is no int literal and the minus
    // sign would be applied only afterwards.
    const Case cases[] = {
        {"0", true, 0},        {"-17", true, -17},   {"+3", true, 3},
        {"2147483647", true, 2147483647},            {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0}, {"-2147483649", false, 0}, {"99999999999999999999", false, 0},
        {"1.0", false, 0},     {"1e3", false, 0},    {"0x10", false, 0},   {"12a", false, 0},
        {"", false, 0},        {"-", false, 0},      {" 1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        int value = -7;
        EXPECT_EQ(CmdStrManager::parseInt(c.word, value), c.ok);
        // One comparison covers both outcomes: the parsed value on success, the untouched marker
        // on rejection.
        EXPECT_EQ(value, c.ok ? c.value : -7);
    }
    int value = 0;
    EXPECT_FALSE(CmdStrManager::parseInt(nullptr, value));
}

TEST(CmdErrorManager, TextsAreExactAndOtherCodesEmpty) {
    struct Case { int code; const char* text; };
    // Parameter errors run in blocks of five: 13 to 17 for "must be a number" and 18 to 22 for
    // "must be an integer", so parameter 5 gives 13 + 4 = 17. The trailing blank in the text of
    // code 8 is part of it. Code 106 is empty here but has a text in mdlCmdErrorManager.
    const Case cases[] = {
        {0, "no error"},
        {1, "unknown command"},
        {2, "a new object id is needed"},
        {3, "to many prefixes for command"},
        {4, "to few parameters in command string"},
        {5, "to much parameters in command string"},
        {6, "one parameter needed"},
        {7, "no parameter needed"},
        {8, "can not open file "},
        {9, "unexpected number of parameters in command string"},
        {10, "unknown id"},
        {11, "first id is unknown"},
        {12, "second id is unknown"},
        {13, "parameter 1 must be a number"},
        {17, "parameter 5 must be a number"},
        {18, "parameter 1 must be an integer"},
        {22, "parameter 5 must be an integer"},
        {30, "line too long"},
        {31, "files nested too deep"},
        {23, ""}, {29, ""}, {32, ""}, {99, ""}, {106, ""}, {-1, ""},
    };
    CmdErrorManager texts;
    // A manager without any setErrorManager call has to give the same texts as a CmdErrorManager
    // used directly.
    CmdStrManager manager(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(texts.errorText(c.code), c.text);
        EXPECT_STREQ(manager.errorText(c.code), c.text);
    }
    // With no error manager set, the answer is "?" and not an empty string, which would mean an
    // unassigned code.
    manager.setErrorManager(nullptr);
    EXPECT_STREQ(manager.errorText(1), "?");
}

TEST(CmdStrManagerSplitting, SplitFirstWordCutsWordAndRest) {
    struct Case { const char* line; bool ok; const char* word; const char* rest; };
    // Blanks of all kinds are trimmed at both ends of the line and between word and rest, but
    // those inside the rest stay: "d A\vB 2" keeps its vertical tab. A line of blanks alone gives
    // false.
    const Case cases[] = {
        {"Help", true, "Help", ""},
        {"  Help  LoadFile  \r\n", true, "Help", "LoadFile"},
        {"\tVtoV d A\vB 2\f", true, "VtoV", "d A\vB 2"},
        {"\xC3\xA4rger x", true, "\xC3\xA4rger", "x"},   // bytes above 0x7F are word characters
        {"", false, "unset", "unset"},
        {" \t\r\n\v\f", false, "unset", "unset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = c.line;
        // Both pointers start at a marker text, so the failing cases prove that word and rest are
        // not assigned when there is no word.
        char* word = const_cast<char*>("unset");
        char* rest = word;
        EXPECT_EQ(CmdStrManager::splitFirstWord(&text[0], word, rest), c.ok);
        EXPECT_STREQ(word, c.word);
        EXPECT_STREQ(rest, c.rest);
    }
}

TEST(CmdStrManagerSplitting, SplitParamsChecksCountsAgainstTheDescription) {
    struct Case { const char* text; int min, max; bool ok; int code; int count; };
    // Too few words give code 4, too many code 5. On success the code is left as it was, hence the
    // -1, in contrast to executeLine, which sets 0 for a command that succeeds.
    const Case cases[] = {
        {"", 0, 0, true, -1, 0},
        {"  a  b ", 2, 2, true, -1, 2},
        {"a", 2, 4, false, 4, 0},
        {"a b c", 1, 2, false, 5, 0},
        {"x", 0, 0, false, 5, 0},
        {"a\tb\nc", 0, 3, true, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CountedCommand description(c.min, c.max);
        std::string text = c.text;
        // One element more than the maximum keeps the vector from being empty when the maximum is
        // 0.
        std::vector<char*> words(c.max + 1, nullptr);
        int code = -1;
        int count = 0;
        EXPECT_EQ(description.splitParams(code, &text[0], words.data(), &count), c.ok);
        EXPECT_EQ(code, c.code);
        if (c.ok) {
            EXPECT_EQ(count, c.count);
        }
    }
    CountedCommand three(1, 3);
    std::string text = " VtoV\t d  A ";
    char* words[3] = {};
    int code = 0;
    // The count argument is optional and is left out here. The words are pointers into text, which
    // therefore has to stay alive and unchanged while they are read.
    ASSERT_TRUE(three.splitParams(code, &text[0], words));
    EXPECT_STREQ(words[0], "VtoV");
    EXPECT_STREQ(words[1], "d");
    EXPECT_STREQ(words[2], "A");
}

TEST(CmdStrManagerSplitting, WordHelpers) {
    EXPECT_EQ(CmdDescription_base::countWords(""), 0);
    EXPECT_EQ(CmdDescription_base::countWords("  a\tbb \r\n c  "), 3);

    char a[] = "a", b[] = "<=";
    // The null entry in the middle must be stepped over, so that "<=" is still found behind it at
    // index 2.
    char* words[] = {a, nullptr, b};
    EXPECT_EQ(CmdDescription_base::indexOfWord("<=", words, 3), 2);
    // Not found is reported as the count passed in, here 3, and not as -1. The comparison respects
    // case, and a null array counts as holding no match.
    EXPECT_EQ(CmdDescription_base::indexOfWord("A", words, 3), 3);
    EXPECT_EQ(CmdDescription_base::indexOfWord("a", nullptr, 3), 3);

    std::string text = " <= x y";
    char *word = nullptr, *rest = nullptr, *terminator = nullptr;
    // The word is ended by a NUL written into the text, and terminator remembers where.
    // restoreBlank puts the blank back there, so the caller's text is whole again; a null
    // terminator is accepted and does nothing.
    ASSERT_TRUE(CmdDescription_base::splitNextWord(&text[0], word, rest, terminator));
    EXPECT_STREQ(word, "<=");
    EXPECT_STREQ(rest, "x y");
    CmdDescription_base::restoreBlank(terminator);
    EXPECT_EQ(text, " <= x y");
    CmdDescription_base::restoreBlank(nullptr);

    std::string last = "x";   // the last word of a text is never split off
    EXPECT_FALSE(CmdDescription_base::splitNextWord(&last[0], word, rest, terminator));
}

TEST_F(CmdStrManagerTest, ConstructionRegistersTheFiveBuiltInsFirst) {
    const char* const names[] = {"LoadFile", "#", "ListCmd", "Help", "Alias", "rec"};
    // Slots are filled without gaps in order of registration, so slot 6 is the first empty one. An
    // index equal to the table size gives null as well.
    for (int slot = 0; slot < 6; ++slot) {
        ASSERT_NE(manager.commandAt(slot), nullptr);
        EXPECT_STREQ(manager.commandAt(slot)->getName(), names[slot]);
    }
    EXPECT_EQ(manager.commandAt(6), nullptr);
    EXPECT_EQ(manager.commandAt(CmdStrManager::kCommandSlots), nullptr);
    EXPECT_EQ(manager.findCommand(nullptr), nullptr);
    EXPECT_EQ(manager.findCommand("pre"), nullptr);   // prefixes are not commands
    EXPECT_FALSE(manager.addCommand(nullptr));
}

TEST_F(CmdStrManagerTest, CommandWordsAreExactAndCommentNeedsItsOwnWord) {
    struct Case { const char* line; bool ok; int code; };
    // A "#" starts a comment only when it is a whole word: "#abc" is looked up as a command and
    // fails with code 1. The rest of a comment line is not interpreted, so "LoadFile x y z" behind
    // it does no harm.
    const Case cases[] = {
        {"loadfile x", false, 1},
        {"LOADFILE x", false, 1},
        {"#abc", false, 1},
        {"#", true, 0},
        {"# LoadFile x y z", true, 0},
        {"rec fail", false, 0},   // a failure without a code of its own
        {"rec 1 2", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        bool ok = false;
        // executeLine only returns a code for these failures. The text "Error ..." is written by
        // LoadFile for lines of a file, or by the commander for a command line.
        EXPECT_EQ(runCaptured(c.line, &ok), "");
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(CmdStrManagerTest, PrefixesAreUndoneLastFirstWhateverTheLineDid) {
    struct Case { const char* line; bool ok; Log expected; };
    // Undo runs for the prefixes executed so far, even when the command is unknown. For "pre take
    // X rec a b" the order is pre, take, rec, then take and pre undone.
    const Case cases[] = {
        {"pre take X rec a b", true, {"pre", "take X", "rec a b", "post take", "post pre"}},
        {"pre nothing", false, {"pre", "post pre"}},
        {"pre rec fail", false, {"pre", "rec fail", "post pre"}},
        // a line that ends after its prefixes succeeds without a command
        {"pre pre", true, {"pre", "pre", "post pre", "post pre"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log.clear();
        EXPECT_EQ(run(c.line), c.ok);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(CmdStrManagerTest, TwentyPrefixesAreAcceptedTheTwentyFirstFailsWithCode3) {
    std::string twenty;
    // This fills the prefix stack exactly; one more "pre" in front of the command goes over the
    // limit.
    for (int i = 0; i < CmdStrManager::kPrefixStackSize; ++i) twenty += "pre ";
    EXPECT_TRUE(run(twenty + "rec x"));
    EXPECT_EQ(log.back(), "post pre");

    log.clear();
    EXPECT_FALSE(run(twenty + "pre rec x"));
    EXPECT_EQ(code, CEC_tooManyPrefixes);
    // Going over the limit must still undo each of the prefixes that had been accepted, and the
    // command itself must not run.
    EXPECT_EQ(std::count(log.begin(), log.end(), "post pre"), CmdStrManager::kPrefixStackSize);
    EXPECT_EQ(std::count(log.begin(), log.end(), "rec x"), 0);
}

TEST_F(CmdStrManagerTest, ListCmdWritesEveryCommandInDefaultOrHtmlStyle) {
    // The 6 is made up of the five built-ins and "rec" from the fixture; the two prefixes are not
    // counted.
    const std::string header = "List of 6 supported commands will be printed in ";
    const std::string recDefault = "rec   \thelp <h>\n           \trec <x> > y\n";
    const std::string recHtml = "\n<TR>\n<TD>rec</TD>\n<TD>help &lt;h></TD>\n<TD>rec &lt;x> > y</TD>\n</TR>\n\n";

    const std::string plain = runCaptured("ListCmd");
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // beginning of the text.
    EXPECT_EQ(plain.rfind(header + "default style.\n" + kLoadFileEntry, 0), 0u) << plain;
    EXPECT_NE(plain.find("#   \tLine comment. Line will be skipped and can include any comments\n"
                         "           \t# <comment>\n"), std::string::npos);
    // Size minus entry length is where the entry must start if it closes the text; a missing entry
    // gives npos and fails as well.
    EXPECT_EQ(plain.size() - recDefault.size(), plain.rfind(recDefault));   // the last entry

    const std::string html = runCaptured("ListCmd html");
    EXPECT_EQ(html.rfind(header + "html style.\n\n<TR>\n<TD>LoadFile</TD>\n"
                                  "<TD>Load file of commands with specified filename.</TD>\n"
                                  "<TD>LoadFile &lt;fileName></TD>\n</TR>\n\n", 0), 0u) << html;
    EXPECT_EQ(html.size() - recHtml.size(), html.rfind(recHtml));

    // The style word respects case. "HTML" is no error but falls back to the default style.
    EXPECT_EQ(runCaptured("ListCmd HTML"), plain);
    bool ok = true;
    EXPECT_EQ(runCaptured("ListCmd html x", &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(code, CEC_tooManyParams);
}

TEST_F(CmdStrManagerTest, HelpShowsOneEntryOrElseTheWholeList) {
    const std::string list = runCaptured("ListCmd");
    // An unknown name is not an error for Help: it prints the same text as ListCmd, just as Help
    // without a parameter does.
    EXPECT_EQ(runCaptured("Help"), list);
    EXPECT_EQ(runCaptured("Help NoSuchCommand"), list);
    EXPECT_EQ(runCaptured("Help LoadFile"), kLoadFileEntry);
    EXPECT_EQ(runCaptured("Help Alias"),
              "Alias   \tMay be used to get shorter or alternative command names.\n"
              "           \tAlias <known command name> <other name for this command>\n");
    bool ok = true;
    runCaptured("Help a b", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(code, CEC_tooManyParams);
}

TEST_F(CmdStrManagerTest, TracesNameTheBuiltInAndItsParameters) {
    cnContext context;
    manager.setContext(&context);
    EXPECT_EQ(runCaptured("Help LoadFile"), kLoadFileEntry);
    // Set after setContext, this shows that the manager looks at the switch while a command runs
    // and keeps no copy of its earlier value.
    context.DBG_P_MOV_EVAL2CURR = 1;
    EXPECT_EQ(runCaptured("Help LoadFile"),
              std::string("CmdStrManager_Help::execute(LoadFile)\n") + kLoadFileEntry);
    EXPECT_EQ(runCaptured("# quiet"), "");
    // The trace comes before the parameters are acted on, so it appears although the alias fails.
    // The comment command writes no trace even with the switch on.
    EXPECT_EQ(runCaptured("Alias Nope x"), "CmdStrManager_Alias::execute(Nope x)\n");
    // The context is a local variable and dies before the fixture's manager, so the manager must
    // let go of it here.
    manager.setContext(nullptr);
}

TEST_F(CmdStrManagerTest, AliasAddsAnotherNameForAKnownCommand) {
    EXPECT_FALSE(run("Alias Nope x"));
    EXPECT_EQ(code, CEC_unknownId);
    EXPECT_FALSE(run("Alias LoadFile"));
    EXPECT_EQ(code, CEC_tooFewParams);

    ASSERT_TRUE(run("Alias LoadFile lf"));
    writeFile("a.txt", "rec from file\n");
    EXPECT_TRUE(run("lf a.txt"));
    EXPECT_EQ(log, Log{"rec from file"});
    // An alias forwards to the original command, including its parameter counts. Its help entry
    // shows the new name in front of the original help and usage.
    EXPECT_FALSE(run("lf"));   // runs as LoadFile itself, with its counts
    EXPECT_EQ(code, CEC_tooFewParams);
    EXPECT_EQ(runCaptured("Help lf"),
              "lf   \tLoad file of commands with specified filename.\n           \tLoadFile <fileName>\n");

    // The built-in "Help" is found before an alias of the same name.
    ASSERT_TRUE(run("Alias LoadFile Help"));
    EXPECT_EQ(runCaptured("Help LoadFile"), kLoadFileEntry);
}

TEST_F(CmdStrManagerTest, AliasFailsWithUnknownIdWhenTheTableIsFull) {
    int used = 0;
    for (int slot = 0; slot < CmdStrManager::kCommandSlots; ++slot)
        if (manager.commandAt(slot)) ++used;
    // The free slots are computed from the table, so the test holds when the number of registered
    // commands changes.
    for (int i = 0; i < CmdStrManager::kCommandSlots - used; ++i)
        ASSERT_TRUE(run("Alias rec r" + std::to_string(i))) << i;
    EXPECT_FALSE(run("Alias rec last"));
    // A full table gives the same code as an unknown command name, so the code alone does not tell
    // the two causes apart.
    EXPECT_EQ(code, CEC_unknownId);
    EXPECT_EQ(manager.findCommand("last"), nullptr);
}

TEST_F(CmdStrManagerTest, LoadFileParameterAndOpenErrorsWriteNothing) {
    struct Case { const char* line; int code; };
    // Called straight from a line, LoadFile returns these failures by code only. The last case
    // relies on no file called missing.txt being in the working directory.
    const Case cases[] = {
        {"LoadFile", CEC_tooFewParams},
        {"LoadFile a b", CEC_tooManyParams},
        {"LoadFile missing.txt", CEC_cannotOpenFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        bool ok = true;
        EXPECT_EQ(runCaptured(c.line, &ok), "");
        EXPECT_FALSE(ok);
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(CmdStrManagerTest, LoadFileStopsAtTheFirstFailingLineCountingPhysicalLines) {
    struct Case { const char* name; std::string content; Log ran; std::string error; };
    const std::string longComment = "# " + std::string(9990, 'x') + " rec tail";   // 10000 chars
    // 4 + 9995 = 9999 characters, a length that must still be accepted and run in full.
    const std::string longestLine = "rec " + std::string(9995, 'y');                // 9999 chars
    // 10001 bytes up to the line feed, a NUL early among them.
    const std::string longNulComment =
        "# " + std::string(20, 'x') + std::string(1, '\0') + std::string(9969, 'x') + " rec tail";
    // Seven of the longest lines, 70,000 bytes: they run past the 65,536 bytes a file is read by.
    std::string longestLines;
    // Each round adds 9999 characters and a line feed, 10,000 bytes, so the seventh line lies
    // across the end of the first block read.
    for (int i = 0; i < 7; ++i) longestLines += longestLine + "\n";
    // Lines before the failing one have run, lines after it have not. Blank and comment lines
    // count too: in "blanks" the failing line is the fifth. The strings with a NUL are built with
    // an explicit length, 27 and 21 bytes, because a plain literal would end at the NUL.
    const Case cases[] = {
        {"third", "rec 1\nrec 2\nbogus\nrec 3\n", {"rec 1", "rec 2"},
         "Error 1 at third.txt:3 (unknown command)\n"},
        {"blanks", "\n  \t\n# rec no\nrec 1\nrec fail\nrec 2\n", {"rec 1", "rec fail"},
         "Error 0 at blanks.txt:5 (no error)\n"},
        {"crlf", "rec a b\r\n# c\r\n\r\nrec c\r\n", {"rec a b", "rec c"}, ""},
        {"nolf", "rec last", {"rec last"}, ""},
        {"longest", longestLine + "\nrec after\n", {longestLine, "rec after"}, ""},
        {"longests", longestLines + "rec after\n",
         {longestLine, longestLine, longestLine, longestLine, longestLine, longestLine, longestLine,
          "rec after"},
         ""},
        // an over-long line is refused whole: its tail never runs as a command of its own
        {"toolong", "rec 1\n" + longComment + "\nrec 2\n", {"rec 1"},
         "Error 30 at toolong.txt:2 (line too long)\n"},
        {"toolongend", "rec 1\n" + longComment, {"rec 1"},
         "Error 30 at toolongend.txt:2 (line too long)\n"},
        // a NUL byte counts as a byte of its line, which ends only at the line feed
        {"nullong", "rec 1\n" + longNulComment + "\nrec 2\n", {"rec 1"},
         "Error 30 at nullong.txt:2 (line too long)\n"},
        // a NUL inside a short line refuses the line: it used to run cut short at the NUL
        {"nulshort", std::string("rec 1\nrec Q\0junk 1 1\nrec 2\n", 27), {"rec 1"},
         "Error 172 at nulshort.txt:2 (line holds a NUL byte)\n"},
        {"nulcomment", std::string("# c\0rec hidden\nrec 1\n", 21), {},
         "Error 172 at nulcomment.txt:1 (line holds a NUL byte)\n"},
    };
    manager.setErrorManager(new mdlCmdErrorManager);   // the text of 172
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".txt";
        writeFile(file, c.content);
        // The log is shared by all cases of the test, so each one has to start with an empty log.
        log.clear();
        bool ok = false;
        EXPECT_EQ(runCaptured("LoadFile " + file, &ok), c.error);
        EXPECT_EQ(ok, c.error.empty());
        EXPECT_EQ(log, c.ran);
    }
}

// A line without end is refused once it passes the limit; reading /dev/zero to its line feed
// used to go on for ever. The child gets processor time enough for a million such refusals.
TEST_F(CmdStrManagerTest, LoadFileOfALineWithoutEndIsRefusedAtTheLimit) {
    // The limit is on processor time, not elapsed time, so a busy machine that merely delays the
    // child does not use it up.
    constexpr rlim_t kProcessorSeconds = 20;
    // The child's three conditions are folded into one number, 0 for success. /dev/zero delivers
    // NUL bytes without a line feed, yet code 30 is expected and not 172: the length limit takes
    // effect first.
    const kelo::test::ChildOutcome outcome = kelo::test::runBoundedChild(RLIMIT_CPU, kProcessorSeconds, [this] {
        testing::internal::CaptureStderr();
        const bool ok = run("LoadFile /dev/zero");
        const std::string errors = testing::internal::GetCapturedStderr();
        return !ok && code == CEC_lineTooLong && errors == "Error 30 at /dev/zero:1 (line too long)\n" ? 0 : 1;
    });
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe();
}

TEST_F(CmdStrManagerTest, NestedFilesKeepTheOuterLinesPrefixes) {
    writeFile("inner.txt", "pre rec x\n");
    writeFile("outer.txt", "pre LoadFile inner.txt\nrec y\n");
    EXPECT_TRUE(run("take Z LoadFile outer.txt"));
    // Each line undoes only its own prefixes. The line in inner.txt undoes its "pre", then the
    // first line of outer.txt does the same, and "take" stays in force until outer.txt is
    // finished. The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(log, (Log{"take Z", "pre", "pre", "rec x", "post pre", "post pre", "rec y", "post take"}));

    writeFile("failing.txt", "pre LoadFile missing.txt\n");
    log.clear();
    // The missing file is reported once, by the file whose line asked for it. The failure then
    // passes out to the typed line through code, and both prefixes are still undone.
    EXPECT_EQ(runCaptured("pre LoadFile failing.txt"),
              "Error 8 at failing.txt:1 (can not open file )\n");
    EXPECT_EQ(code, CEC_cannotOpenFile);
    EXPECT_EQ(log, (Log{"pre", "pre", "post pre", "post pre"}));
}

TEST_F(CmdStrManagerTest, AFileThatLoadsItselfStopsAtTheNestingLimit) {
    writeFile("self.txt", "# loops\nLoadFile self.txt\n");
    const int filesBefore = openFileCount();
    bool ok = true;
    const std::string errors = runCaptured("LoadFile self.txt", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(code, CEC_filesNestedTooDeep);
    std::string expected;
    for (int level = 0; level < kMaxLoadFileNesting; ++level)
        expected += "Error 31 at self.txt:2 (files nested too deep)\n";
    EXPECT_EQ(errors, expected);
    // Equal counts before and after show that the failing path closed the file of each level.
    EXPECT_EQ(openFileCount(), filesBefore);
    writeFile("ok.txt", "rec fine\n");
    // The nesting depth must be back at its start after the failure, or this ordinary load would
    // be refused too.
    EXPECT_TRUE(run("LoadFile ok.txt"));
}

}  // namespace
