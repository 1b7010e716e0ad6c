// commands/CmdStrManager.h
//
// CmdStrManager: the line interpreter of the command language. It keeps a table of command
// descriptions and a table of prefix descriptions, splits a line into words in place, runs the
// prefixes at the head of the line, finds the command by its exact name, runs it, and lets the
// prefixes undo their effect. Its built-ins are "LoadFile", "#", "ListCmd", "Help" and "Alias".
//
// Before editing: words are never copied. A line is cut in place (a terminator written after
// each word), so every word handed to a command points into the caller's buffer, which lives
// only while the line runs. A command that keeps a word keeps a copy.
#pragma once

#include "elements/CommandText.h"

#include <string>

class CmdStrManager;
class cnContext;

// Codes of the interpreter and of generic parameter errors; the model commands add theirs
// (mdlCmdErrorManager). The texts are fixed and never translated.
enum cmdErrorCodeValue : int {
    CEC_noError = 0,
    CEC_unknownCommand = 1,
    CEC_newIdNeeded = 2,
    CEC_tooManyPrefixes = 3,
    CEC_tooFewParams = 4,
    CEC_tooManyParams = 5,
    CEC_oneParamNeeded = 6,
    CEC_noParamNeeded = 7,
    CEC_cannotOpenFile = 8,
    CEC_unexpectedParamCount = 9,
    CEC_unknownId = 10,
    CEC_firstIdUnknown = 11,
    CEC_secondIdUnknown = 12,
    CEC_param1NotNumber = 13,
    CEC_param2NotNumber = 14,
    CEC_param3NotNumber = 15,
    CEC_param4NotNumber = 16,
    CEC_param5NotNumber = 17,
    CEC_param1NotInteger = 18,
    CEC_param2NotInteger = 19,
    CEC_param3NotInteger = 20,
    CEC_param4NotInteger = 21,
    CEC_param5NotInteger = 22,
    // A line longer than kMaxCommandLineLength: refused whole, never run in pieces.
    CEC_lineTooLong = 30,
    // "LoadFile" deeper than kMaxLoadFileNesting (a file that loads itself).
    CEC_filesNestedTooDeep = 31,
};

// The longest command line run; "LoadFile" reads in pieces of this size, and a line that does
// not fit is an error rather than several commands.
constexpr int kMaxCommandLineLength = kLongestCommandLine;
// Files loaded from files: deep enough for any hand-made script tree, far below the stack.
constexpr int kMaxLoadFileNesting = 32;

// Turns a code into its fixed text.
class CmdErrorManager {
public:
    virtual ~CmdErrorManager() = default;
    // The text of codes 0 to 22 (and 30, 31); "" for any other code. Never null.
    virtual const char* errorText(int code) const;
};

// Root of every command and prefix description. The texts returned are constant.
class CmdDescription_base {
public:
    explicit CmdDescription_base(CmdStrManager* owner) : owner_(owner) {}
    virtual ~CmdDescription_base() = default;
    CmdDescription_base(const CmdDescription_base&) = delete;
    CmdDescription_base& operator=(const CmdDescription_base&) = delete;

    virtual const char* getName() const { return ""; }
    virtual const char* getUsage() const { return ""; }
    virtual const char* getHelp() const { return ""; }
    virtual int getMinParams() const { return 0; }
    virtual int getMaxParams() const { return getMinParams(); }
    virtual CmdStrManager* getManager() const { return owner_; }

    // The number of maximal runs of non-white-space characters.
    static int countWords(const char* text);
    // Cuts text into words in place: words[i] point into text (room for getMaxParams entries).
    // More words than getMaxParams: code 5, false at once; fewer than getMinParams: code 4.
    bool splitParams(int& code, char* text, char** words, int* count = nullptr) const;
    // The index of the first of n entries equal to word; n when none (or words is null).
    static int indexOfWord(const char* word, char* const* words, int n);
    // Skips one white-space character, cuts the next word off with a terminator and hands out
    // the word, the rest after it and the terminator's position; false when no white space
    // follows the word (the last word of a text is never split off this way).
    static bool splitNextWord(char* text, char*& word, char*& rest, char*& terminator);
    static void restoreBlank(char* terminator);   // undoes a cut; nothing for null

protected:
    CmdStrManager* owner_;   // not owned
};

// A command: runs on the rest of its line.
class CmdDescription : public CmdDescription_base {
public:
    using CmdDescription_base::CmdDescription_base;
    // params is the rest of the line after the command word, never null, cut in place as the
    // command likes. True on success; on failure false with the code set (0 when none fits).
    virtual bool execute(int& code, char* params) = 0;
};

// A prefix: runs before the command of its line and is undone after it.
class PrefixDescription : public CmdDescription_base {
public:
    using CmdDescription_base::CmdDescription_base;
    // May take words off the front of the rest of the line by moving *rest.
    virtual bool execute(int& code, char** rest) = 0;
    virtual bool postExecute(int& code) = 0;
};

class CmdStrManager {
public:
    static constexpr int kCommandSlots = 300;
    static constexpr int kPrefixSlots = 30;
    static constexpr int kPrefixStackSize = 20;

    // The base error manager, cleared tables, the five built-ins in slots 0 to 4.
    explicit CmdStrManager(cnContext* context);
    virtual ~CmdStrManager();   // destroys every description of both tables
    CmdStrManager(const CmdStrManager&) = delete;
    CmdStrManager& operator=(const CmdStrManager&) = delete;

    // The base version adds "LoadFile", "#", "ListCmd", "Help", "Alias"; false at the first one
    // that cannot be added.
    virtual bool registerCommands();
    // Takes ownership on success (first empty slot); false when null or the table is full, and
    // the caller keeps the description then.
    bool addCommand(CmdDescription* description);
    bool addPrefix(PrefixDescription* description);
    CmdDescription* findCommand(const char* word) const;   // first exact match; null for null

    // Cuts trailing white space, then hands out the first word (terminated in place) and the
    // rest. False, outputs untouched, for a line of nothing but white space.
    static bool splitFirstWord(char* line, char*& word, char*& rest);
    bool executePrefixes(int& code, char*& word, char*& rest);
    // Runs one line whose first word is already split off. True when it succeeded; false with
    // the code set otherwise. Every prefix pushed on the line is undone before it returns.
    bool executeLine(int& code, char* word, char* rest);

    // Strict decimal numbers: [sign] digits [. digits] [e [sign] digits], or [sign] . digits
    // with the same exponent; no hexadecimal, "nan", "inf", blanks or trailing characters, and
    // nothing that overflows to an infinity. False for null. A number beyond kLargestNumber is
    // refused with an "ERROR: " line on standard error.
    static bool parseDouble(const char* word, double& value);
    static bool parseInt(const char* word, int& value);   // [sign] digits within int's range
    // The form of parseDouble's numbers, whatever their size: the word plays a number's part.
    static bool isNumber(const char* word);

    // The largest magnitude of a number in a command line; the text save writes none larger.
    static constexpr double kLargestNumber = kLargestCommandNumber;

    CmdErrorManager* errorManager() const { return errorManager_; }
    // Takes ownership; the old manager is destroyed.
    void setErrorManager(CmdErrorManager* manager);
    // The text of a code through the error manager; "?" without one.
    const char* errorText(int code) const;

    cnContext* context() const { return context_; }
    void setContext(cnContext* context) { context_ = context; }
    // The interpreter's traces are on while the context's switch "DBG_P_MOV_EVAL2CURR" is.
    bool traceOn() const;

    // Read-only views of the tables, for "ListCmd", "Help" and tests.
    CmdDescription* commandAt(int slot) const;          // null for an empty slot or out of range
    PrefixDescription* prefixAt(int slot) const;

    // "LoadFile": runs the file's lines until the first failing one (reported as
    // "Error %d at %s:%ld (%s)\n"). True when every line succeeded.
    bool loadFile(int& code, const char* fileName);

    // The file or word a failing line was about (the file that could not be opened, the id
    // that names nothing) and the code it failed with, noted by the command that failed; empty
    // when it noted none. Each line and each file run starts with none, so after a failure it
    // belongs to that failure.
    const std::string& errorSubject() const { return errorSubject_; }
    int errorSubjectCode() const { return errorSubjectCode_; }
    void noteErrorSubject(int code, const char* subject) {
        errorSubjectCode_ = code;
        errorSubject_ = subject ? subject : "";
    }

private:
    CmdDescription* commands_[kCommandSlots] = {};
    PrefixDescription* prefixes_[kPrefixSlots] = {};
    PrefixDescription* prefixStack_[kPrefixStackSize] = {};
    int prefixCount_ = 0;
    CmdErrorManager* errorManager_ = nullptr;   // owned
    cnContext* context_ = nullptr;              // not owned
    int loadNesting_ = 0;                       // files being loaded right now
    std::string errorSubject_;
    int errorSubjectCode_ = 0;
};
