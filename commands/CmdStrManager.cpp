// commands/CmdStrManager.cpp
#include "commands/CmdStrManager.h"

#include "commands/mdlCmdErrorManager.h"
#include "network/cnContext.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Blank, tab, line feed, vertical tab, form feed, carriage return; bytes above 0x7F never.
bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Compares the character itself, so a byte above 0x7F in a signed char is simply no digit;
// std::isdigit would need a cast to unsigned char first.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips [sign] digits [. digits] | [sign] . digits, then an optional exponent; returns the end
// of the number, or null when the text is not one.
const char* scanDecimal(const char* p) {
    if (*p == '+' || *p == '-') ++p;
    // Digits on both sides of the point count together, so "5." and ".5" are numbers while "+" and
    // "." are not.
    int mantissaDigits = 0;
    while (isDigit(*p)) ++p, ++mantissaDigits;
    if (*p == '.') {
        ++p;
        while (isDigit(*p)) ++p, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return nullptr;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        // An exponent mark without digits spoils the whole word: "1e" and "1e+" are refused, not
        // read as 1.
        if (!isDigit(*p)) return nullptr;
        while (isDigit(*p)) ++p;
    }
    return p;
}

// strtod reads the decimal point of the process's locale; command files always use '.'.
locale_t cLocale() {
    // Made at the first call and kept for the rest of the process, so parsing a number does not
    // build a locale each time.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// A strict decimal of a finite value, however large.
bool readDecimal(const char* word, double& value) {
    if (word == nullptr) return false;
    // The scan settles the syntax first, because strtod_l alone would also take "inf", "nan",
    // hexadecimal such as "0x10" and leading blanks.
    const char* end = scanDecimal(word);
    if (end == nullptr || *end != '\0') return false;
    char* parsedEnd = nullptr;
    const double parsed = strtod_l(word, &parsedEnd, cLocale());
    // "1e999" passes the scan but comes back as infinity, so it is refused here. On every failing
    // path value keeps what the caller had in it.
    if (parsedEnd != end || std::isinf(parsed)) return false;
    value = parsed;   // an underflow reads as (signed) zero or a denormal: still a number
    return true;
}

// The same entry text in "Help" and in the default "ListCmd" style.
void printEntry(const CmdDescription* description) {
    const char* help = description->getHelp();
    const char* usage = description->getUsage();
    // Help comes before usage, which stands on its own line below. A null text is printed as
    // empty, since a null pointer for %s is undefined.
    std::fprintf(stderr, "%s   \t%s\n           \t%s\n", description->getName(),
                 help ? help : "", usage ? usage : "");
}

// Replaces just the opening angle bracket, which would start a tag inside the table cells "ListCmd
// html" prints; a null text gives an empty string.
std::string escapeHtml(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '<')
            out += "&lt;";
        else
            out += *p;
    }
    return out;
}

// True for a filled slot whose description has a non-empty name. "ListCmd" uses this test for its
// count and for its listing, so the number in the heading matches the entries that follow.
bool hasName(const CmdDescription* description) {
    const char* name = description ? description->getName() : nullptr;
    return name != nullptr && *name != '\0';
}

class CmdStrManager_LoadFile : public CmdDescription {
public:
    using CmdDescription::CmdDescription;
    const char* getName() const override { return "LoadFile"; }
    const char* getUsage() const override { return "LoadFile <fileName>"; }
    const char* getHelp() const override { return "Load file of commands with specified filename."; }
    int getMinParams() const override { return 1; }
    int getMaxParams() const override { return 1; }

    bool execute(int& code, char* params) override {
        // The trace has to come before the split: splitParams writes NULs into params, and
        // printing it afterwards would show no more than the first word.
        if (owner_->traceOn()) std::fprintf(stderr, "CmdStrManager_LoadFile::execute(%s)\n", params);
        // One place, matching getMaxParams: splitParams may fill that many, so this array and
        // getMaxParams must be changed together. The same holds for the word arrays of the other
        // commands here.
        char* words[1] = {};
        if (!splitParams(code, params, words)) return false;
        // The name points into the text of the line being run. When that line comes from a file,
        // the outer loadFile keeps the text in its own string until this call returns.
        return owner_->loadFile(code, words[0]);
    }
};

class CmdStrManager_Comment : public CmdDescription {
public:
    using CmdDescription::CmdDescription;
    const char* getName() const override { return "#"; }
    const char* getUsage() const override { return "# <comment>"; }
    const char* getHelp() const override {
        return "Line comment. Line will be skipped and can include any comments";
    }

    // The text is not split, so a comment may have any number of words. The "#" must stand as a
    // word of its own, because commands are looked up by the whole first word: "#note" would be
    // searched for under that name.
    bool execute(int& code, char*) override {
        code = CEC_noError;
        return true;
    }
};

class CmdStrManager_ListCommands : public CmdDescription {
public:
    using CmdDescription::CmdDescription;
    const char* getName() const override { return "ListCmd"; }
    const char* getUsage() const override { return "ListCmd [html]"; }
    const char* getHelp() const override {
        return "Get a list of registered commands. Html-style is possible. When style is unknown "
               "default style is used.";
    }
    int getMinParams() const override { return 0; }
    int getMaxParams() const override { return 1; }

    bool execute(int& code, char* params) override {
        if (owner_->traceOn())
            std::fprintf(stderr, "CmdStrManager_ListCommands::execute(%s)\n", params);
        char* words[1] = {};
        int count = 0;
        if (!splitParams(code, params, words, &count)) return false;
        const bool html = count == 1 && std::strcmp(words[0], "html") == 0;

        int listed = 0;
        // A separate counting pass, because the heading states the number before the first entry
        // is printed.
        for (int slot = 0; slot < CmdStrManager::kCommandSlots; ++slot)
            if (hasName(owner_->commandAt(slot))) ++listed;
        std::fprintf(stderr, "List of %d supported commands will be printed in %s style.\n", listed,
                     html ? "html" : "default");

        for (int slot = 0; slot < CmdStrManager::kCommandSlots; ++slot) {
            const CmdDescription* description = owner_->commandAt(slot);
            if (!hasName(description)) continue;
            if (!html) {
                printEntry(description);
                continue;
            }
            std::fprintf(stderr, "\n<TR>\n<TD>%s</TD>\n<TD>%s</TD>\n<TD>%s</TD>\n</TR>\n\n",
                         escapeHtml(description->getName()).c_str(),
                         escapeHtml(description->getHelp()).c_str(),
                         escapeHtml(description->getUsage()).c_str());
        }
        return true;
    }
};

class CmdStrManager_Help : public CmdDescription {
public:
    using CmdDescription::CmdDescription;
    const char* getName() const override { return "Help"; }
    const char* getUsage() const override { return "Help [<command id>]"; }
    const char* getHelp() const override {
        return "Get help for a command or list help for all registered commands.";
    }
    int getMinParams() const override { return 0; }
    int getMaxParams() const override { return 1; }

    bool execute(int& code, char* params) override {
        if (owner_->traceOn()) std::fprintf(stderr, "CmdStrManager_Help::execute(%s)\n", params);
        char* words[1] = {};
        int count = 0;
        if (!splitParams(code, params, words, &count)) return false;
        // A word that names no registered command is not an error: control falls through to the
        // full list, just as without a word.
        if (count == 1) {
            if (const CmdDescription* description = owner_->findCommand(words[0])) {
                printEntry(description);
                return true;
            }
        }
        if (CmdDescription* list = owner_->findCommand("ListCmd")) {
            // A writable array rather than a literal, since execute takes a char* and may cut the
            // text in place.
            char noParams[1] = "";
            list->execute(code, noParams);
        }
        return true;
    }
};

// The command "Alias" makes: another name for a registered command, which runs as that command
// itself (its counts, its trace line).
class CmdStrManager_Alias_Instance : public CmdDescription {
public:
    CmdStrManager_Alias_Instance(CmdStrManager* owner, CmdDescription* aliased, const char* name)
        : CmdDescription(owner), aliased_(aliased), name_(name) {}
    const char* getName() const override { return name_.c_str(); }
    const char* getUsage() const override { return aliased_->getUsage(); }
    const char* getHelp() const override { return aliased_->getHelp(); }
    bool execute(int& code, char* params) override { return aliased_->execute(code, params); }

private:
    // Destroying the table may delete the aliased description before this one; that is harmless as
    // long as this class has no destructor that follows the pointer.
    CmdDescription* aliased_;   // a description of the same table, not owned
    // A copy, because the word it is made from lies in the text of the "Alias" line, which does
    // not outlive that line.
    std::string name_;
};

class CmdStrManager_Alias : public CmdDescription {
public:
    using CmdDescription::CmdDescription;
    const char* getName() const override { return "Alias"; }
    const char* getUsage() const override {
        return "Alias <known command name> <other name for this command>";
    }
    const char* getHelp() const override {
        return "May be used to get shorter or alternative command names.";
    }
    int getMinParams() const override { return 2; }
    int getMaxParams() const override { return 2; }

    bool execute(int& code, char* params) override {
        if (owner_->traceOn()) std::fprintf(stderr, "CmdStrManager_Alias::execute(%s)\n", params);
        char* words[2] = {};
        if (!splitParams(code, params, words)) return false;
        // The known name may itself be an alias; the new one then forwards to it, and the call
        // passes through both.
        CmdDescription* known = owner_->findCommand(words[0]);
        if (known == nullptr) {
            code = CEC_unknownId;
            owner_->noteErrorSubject(CEC_unknownId, words[0]);
            return false;
        }
        // The table owns the alias once addCommand has returned true; when it returns false the
        // alias still belongs to this method and is deleted here.
        auto* alias = new CmdStrManager_Alias_Instance(owner_, known, words[1]);
        if (!owner_->addCommand(alias)) {
            delete alias;
            code = CEC_unknownId;
            owner_->noteErrorSubject(CEC_unknownId, words[1]);
            return false;
        }
        return true;
    }
};

// The lines of a command file, read a block at a time. A line is everything up to its line feed,
// whatever bytes it holds, without the line feed. A line that grows longer than the interpreter
// takes is flagged as soon as it does, and the reading ends there: the file is refused at that
// line, and a source without end (/dev/zero) would never bring its line feed.
class LineReader {
public:
    explicit LineReader(FILE* file) : file_(file) {}

    // False at the end of the file with nothing read. After a line flagged too long, only its
    // first kMaxCommandLineLength bytes are in line and nothing more is to be read.
    bool next(std::string& line, bool& tooLong) {
        line.clear();
        tooLong = false;
        // Tells a last line without a line feed, which is still delivered, from the real end.
        // "a\nb" gives "a", "b" and then false; "a\n" gives "a" and then false, with no empty line
        // after it.
        bool any = false;
        for (;;) {
            // Refills just when the block is used up, as refill overwrites it. A line that crosses
            // a block border is already partly in line by then, and the next round appends the
            // rest.
            if (begin_ == end_ && !refill()) return any;
            any = true;
            const char* start = block_ + begin_;
            const std::size_t available = end_ - begin_;
            const void* feed = std::memchr(start, '\n', available);
            const std::size_t length =
                feed != nullptr ? std::size_t(static_cast<const char*>(feed) - start) : available;
            // What the line may still take; the min keeps the unsigned subtraction from wrapping.
            // With 10 bytes of room and 25 found, 10 are appended and the line is flagged; a line
            // of exactly kMaxLength bytes passes.
            const std::size_t room = kMaxLength - std::min(kMaxLength, line.size());
            line.append(start, std::min(length, room));
            if (length > room) {
                tooLong = true;
                return true;
            }
            begin_ += length;
            // Steps over the line feed, so the next call starts on the following line. Without a
            // line feed the block is exhausted and the loop goes on to refill it.
            if (feed != nullptr) {
                ++begin_;
                return true;
            }
        }
    }

private:
    static constexpr std::size_t kMaxLength = kMaxCommandLineLength;
    bool refill() {
        begin_ = 0;
        // A read error gives 0 bytes just like the end of the file; loadFile tells the two apart
        // afterwards with ferror.
        end_ = std::fread(block_, 1, sizeof block_, file_);
        return end_ > 0;
    }
    FILE* file_;
    char block_[1 << 16];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

}  // namespace

// ---- CmdErrorManager ----

const char* CmdErrorManager::errorText(int code) const {
    // The position in this table is the error code: 0 gives "no error", 1 "unknown command", and
    // the 23 entries cover 0 to 22. A text inserted in the middle would shift the meaning of those
    // after it.
    static const char* const kTexts[] = {
        "no error",
        "unknown command",
        "a new object id is needed",
        "to many prefixes for command",
        "to few parameters in command string",
        "to much parameters in command string",
        "one parameter needed",
        "no parameter needed",
        "can not open file ",
        "unexpected number of parameters in command string",
        "unknown id",
        "first id is unknown",
        "second id is unknown",
        "parameter 1 must be a number",
        "parameter 2 must be a number",
        "parameter 3 must be a number",
        "parameter 4 must be a number",
        "parameter 5 must be a number",
        "parameter 1 must be an integer",
        "parameter 2 must be an integer",
        "parameter 3 must be an integer",
        "parameter 4 must be an integer",
        "parameter 5 must be an integer",
    };
    constexpr int kCount = static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0]));
    if (code >= 0 && code < kCount) return kTexts[code];
    if (code == CEC_lineTooLong) return "line too long";
    if (code == CEC_filesNestedTooDeep) return "files nested too deep";
    // Codes with no text here give an empty string rather than null, so the result can go straight
    // to printf.
    return "";
}

// ---- CmdDescription_base ----

int CmdDescription_base::countWords(const char* text) {
    int count = 0;
    bool inWord = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (isWhite(*p)) {
            inWord = false;
        } else if (!inWord) {
            // A word is counted at its first character, so runs of blanks and blanks at either end
            // add nothing: "  a  bc " gives 2. The text is only read, unlike in splitParams.
            inWord = true;
            ++count;
        }
    }
    return count;
}

// Cuts text in place: each word is ended by a NUL and words receives pointers into text, so they
// live as long as it does. words needs getMaxParams() places. On success code is left alone; count
// is set on success only, and may be null. A null text counts as empty.
bool CmdDescription_base::splitParams(int& code, char* text, char** words, int* count) const {
    const int maxParams = getMaxParams();
    int found = 0;
    char* p = text ? text : const_cast<char*>("");
    while (*p) {
        while (isWhite(*p)) ++p;
        if (*p == '\0') break;
        // Checked before the word is stored, so the array is not overrun: with a maximum of 2 and
        // "a b c", the third word returns here before words[2] is written. The first two have been
        // cut by then.
        if (++found > maxParams) {
            code = CEC_tooManyParams;
            return false;
        }
        words[found - 1] = p;
        while (*p && !isWhite(*p)) ++p;
        // Moves past the blank it overwrites, but not past the text's own terminator, where the
        // outer loop must stop.
        if (*p) *p++ = '\0';
    }
    if (found < getMinParams()) {
        code = CEC_tooFewParams;
        return false;
    }
    if (count) *count = found;
    return true;
}

// Returns n, one past the last index, when the word is not found or an argument is null, so
// callers compare the result with n. Null entries are skipped.
int CmdDescription_base::indexOfWord(const char* word, char* const* words, int n) {
    if (word == nullptr || words == nullptr) return n;
    for (int i = 0; i < n; ++i)
        if (words[i] != nullptr && std::strcmp(words[i], word) == 0) return i;
    return n;
}

// Cuts off one word by overwriting the single character after it, and hands that place back as
// terminator so that restoreBlank can undo the cut. At most one leading white character is
// skipped; a second one ends an empty word. When the word runs to the end of the text the result
// is false, and the text and the outputs are unchanged.
bool CmdDescription_base::splitNextWord(char* text, char*& word, char*& rest, char*& terminator) {
    if (text == nullptr) return false;
    char* p = text;
    if (isWhite(*p)) ++p;
    char* start = p;
    while (*p && !isWhite(*p)) ++p;
    if (*p == '\0') return false;
    *p = '\0';
    word = start;
    terminator = p;
    rest = p + 1;
    return true;
}

// Puts back a blank whatever white character stood there, so a tab comes back as a blank. A null
// terminator is ignored.
void CmdDescription_base::restoreBlank(char* terminator) {
    if (terminator) *terminator = ' ';
}

// ---- CmdStrManager ----

CmdStrManager::CmdStrManager(cnContext* context)
    : errorManager_(new CmdErrorManager), context_(context) {
    // The qualified name runs this class's own version; during construction an override in a
    // derived class could not be reached anyway.
    CmdStrManager::registerCommands();
}

CmdStrManager::~CmdStrManager() {
    // Both tables own their descriptions. The context is not deleted here, so it stays with
    // whoever passed it in.
    for (CmdDescription*& description : commands_) {
        delete description;
        description = nullptr;
    }
    for (PrefixDescription*& description : prefixes_) {
        delete description;
        description = nullptr;
    }
    delete errorManager_;
}

bool CmdStrManager::registerCommands() {
    using Maker = CmdDescription* (*)(CmdStrManager*);
    // The order here is the slot order in a new table, and so the order in which "ListCmd" prints
    // these commands.
    const Maker makers[] = {
        [](CmdStrManager* m) -> CmdDescription* { return new CmdStrManager_LoadFile(m); },
        [](CmdStrManager* m) -> CmdDescription* { return new CmdStrManager_Comment(m); },
        [](CmdStrManager* m) -> CmdDescription* { return new CmdStrManager_ListCommands(m); },
        [](CmdStrManager* m) -> CmdDescription* { return new CmdStrManager_Help(m); },
        [](CmdStrManager* m) -> CmdDescription* { return new CmdStrManager_Alias(m); },
    };
    for (Maker make : makers) {
        CmdDescription* description = make(this);
        if (!addCommand(description)) {
            delete description;
            return false;
        }
    }
    return true;
}

// Takes the first free slot. Ownership passes to the table with a true result; on false, for null
// or a full table, the caller still has to delete the description. Names are not compared with
// those already present.
bool CmdStrManager::addCommand(CmdDescription* description) {
    if (description == nullptr) return false;
    for (CmdDescription*& slot : commands_) {
        if (slot == nullptr) {
            slot = description;
            return true;
        }
    }
    return false;
}

// Same contract as addCommand: the table owns the description after true, the caller after false.
bool CmdStrManager::addPrefix(PrefixDescription* description) {
    if (description == nullptr) return false;
    for (PrefixDescription*& slot : prefixes_) {
        if (slot == nullptr) {
            slot = description;
            return true;
        }
    }
    return false;
}

CmdDescription* CmdStrManager::findCommand(const char* word) const {
    if (word == nullptr) return nullptr;
    // Slots are searched from the lowest, so of two commands with the same name the one in the
    // lower slot answers.
    for (CmdDescription* description : commands_) {
        if (description == nullptr) continue;
        const char* name = description->getName();
        // The first letters tell most names apart without a call (the scan runs for every line).
        if (name && name[0] == word[0] && std::strcmp(name, word) == 0) return description;
    }
    return nullptr;
}

// Cuts the line in place into its first word and the remaining text: "  Anim -pa x \n" gives
// "Anim" and "-pa x". For a single word, rest is an empty string, not null. A blank or null line
// returns false and leaves word and rest unset.
bool CmdStrManager::splitFirstWord(char* line, char*& word, char*& rest) {
    if (line == nullptr) return false;
    // Trimming the end first also removes the carriage return of a line ended by CR LF, which
    // would otherwise stick to the last word.
    char* end = line + std::strlen(line);
    while (end > line && isWhite(end[-1])) --end;
    *end = '\0';
    if (end == line) return false;

    char* start = line;
    while (isWhite(*start)) ++start;
    char* after = start;
    while (*after && !isWhite(*after)) ++after;
    // The start of the rest is found before the NUL is written at after; done the other way round,
    // the scan would stop at that NUL and rest would come out empty.
    char* next = after;
    while (isWhite(*next)) ++next;
    *after = '\0';
    word = start;
    rest = next;
    return true;
}

// Runs the leading words that name prefixes and moves word and rest on to the command. A true
// result with a null word means that the line held prefixes only, which is not an error.
bool CmdStrManager::executePrefixes(int& code, char*& word, char*& rest) {
    while (word != nullptr) {
        PrefixDescription* prefix = nullptr;
        for (PrefixDescription* candidate : prefixes_) {
            if (candidate == nullptr) continue;
            const char* name = candidate->getName();
            if (name && std::strcmp(name, word) == 0) {
                prefix = candidate;
                break;
            }
        }
        if (prefix == nullptr) return true;
        if (prefixCount_ >= kPrefixStackSize) {
            code = CEC_tooManyPrefixes;
            return false;
        }
        // Pushed before it runs, so that executeLine also calls postExecute for a prefix whose own
        // execute fails.
        prefixStack_[prefixCount_++] = prefix;
        // The prefix receives the address of rest, so it can take words of its own by moving the
        // pointer; the next word is then searched from wherever it left it.
        if (!prefix->execute(code, &rest)) return false;
        // A line that ends after its prefixes has no command word left.
        char* next = nullptr;
        // rest is both input and output here: splitFirstWord works on its own copy of the pointer,
        // so replacing rest does not disturb the scan.
        if (rest == nullptr || !splitFirstWord(rest, next, rest)) next = nullptr;
        word = next;
    }
    return true;
}

bool CmdStrManager::executeLine(int& code, char* word, char* rest) {
    // A line run from inside another line's command ("LoadFile") gets a stack of its own; the
    // outer line's prefixes come back afterwards so they are undone exactly once, by their line.
    PrefixDescription* outerStack[kPrefixStackSize];
    const int outerCount = prefixCount_;
    std::copy(prefixStack_, prefixStack_ + outerCount, outerStack);
    prefixCount_ = 0;
    // Forgets the subject of an earlier error, so that a failure of this line is not reported with
    // a name from another one.
    noteErrorSubject(CEC_noError, nullptr);

    bool ok = executePrefixes(code, word, rest);
    if (ok && word != nullptr) {
        // Reset after the prefixes, so a command that succeeds without touching code reports no
        // error.
        code = CEC_noError;
        CmdDescription* command = findCommand(word);
        if (command == nullptr) {
            code = CEC_unknownCommand;
            noteErrorSubject(code, word);
            ok = false;
        } else {
            // Gives a command without parameters an empty, writable text instead of null.
            char empty[1] = "";
            ok = command->execute(code, rest ? rest : empty);
        }
    }
    // Undone in reverse order, the last prefix first, and also after a prefix or the command has
    // failed. One postExecute that returns false fails the line, but the remaining ones still run.
    for (int i = prefixCount_ - 1; i >= 0; --i)
        if (!prefixStack_[i]->postExecute(code)) ok = false;

    std::copy(outerStack, outerStack + outerCount, prefixStack_);
    prefixCount_ = outerCount;
    return ok;
}

bool CmdStrManager::parseDouble(const char* word, double& value) {
    double parsed = 0.0;
    if (!readDecimal(word, parsed)) return false;
    // The limit holds for both signs. isNumber does not apply it, so a word can be a number there
    // and still be refused here.
    if (std::abs(parsed) > kLargestNumber) {
        std::fprintf(stderr, "ERROR: the number %s is beyond the largest a command takes (%g)\n",
                     word, kLargestNumber);
        return false;
    }
    value = parsed;
    return true;
}

bool CmdStrManager::parseInt(const char* word, int& value) {
    if (word == nullptr) return false;
    const char* p = word;
    if (*p == '+' || *p == '-') ++p;
    // The digits are checked by hand because strtol stops at the first character it cannot use:
    // "3.5" or "12mm" would pass as 3 or 12, and leading blanks would be skipped.
    if (!isDigit(*p)) return false;
    while (isDigit(*p)) ++p;
    if (*p != '\0') return false;
    // strtol sets errno on overflow but does not clear it, so a value left by an earlier call
    // would look like a failure.
    errno = 0;
    const long parsed = std::strtol(word, nullptr, 10);
    // Where long is wider than int, 2147483648 converts without ERANGE and is caught by the
    // INT_MAX test; where both have the same width, ERANGE catches it.
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool CmdStrManager::isNumber(const char* word) {
    double ignored = 0.0;
    return readDecimal(word, ignored);
}

void CmdStrManager::setErrorManager(CmdErrorManager* manager) {
    // Takes ownership of the manager and deletes the old one. Setting the current one again must
    // do nothing, or it would be deleted while still in use. After null, errorText answers "?".
    if (manager == errorManager_) return;
    delete errorManager_;
    errorManager_ = manager;
}

const char* CmdStrManager::errorText(int code) const {
    return errorManager_ ? errorManager_->errorText(code) : "?";
}

bool CmdStrManager::traceOn() const {
    return context_ != nullptr && context_->DBG_P_MOV_EVAL2CURR != 0;
}

CmdDescription* CmdStrManager::commandAt(int slot) const {
    // A slot out of range gives null just like an empty one, so callers need a single test.
    return slot >= 0 && slot < kCommandSlots ? commands_[slot] : nullptr;
}

PrefixDescription* CmdStrManager::prefixAt(int slot) const {
    return slot >= 0 && slot < kPrefixSlots ? prefixes_[slot] : nullptr;
}

bool CmdStrManager::loadFile(int& code, const char* fileName) {
    // Ends the recursion of a file that loads itself, directly or through others.
    if (loadNesting_ >= kMaxLoadFileNesting) {
        code = CEC_filesNestedTooDeep;
        noteErrorSubject(code, fileName);
        return false;
    }
    noteErrorSubject(CEC_noError, nullptr);
    FILE* file = std::fopen(fileName, "r");
    if (file == nullptr) {
        code = CEC_cannotOpenFile;
        noteErrorSubject(CEC_cannotOpenFile, fileName);
        return false;
    }
    // Raised once the file is open, so the early returns above need no matching decrement; from
    // here on the way out must pass the one at the end.
    ++loadNesting_;

    std::string line;
    long lineNumber = 0;
    bool ok = true;
    bool tooLong = false;
    // The reader holds a 64 KiB block, so it lives on the heap; nested files would otherwise each
    // put one on the stack.
    auto reader = std::make_unique<LineReader>(file);
    while (reader->next(line, tooLong)) {
        ++lineNumber;
        if (tooLong) {
            code = CEC_lineTooLong;
            ok = false;
        } else if (std::memchr(line.data(), '\0', line.size()) != nullptr) {
            // The interpreter's text would end at the NUL: the line would run cut short.
            code = MEC_lineHoldsNul;
            ok = false;
        } else {
            char* word = nullptr;
            char* rest = nullptr;
            // Blank lines are skipped but have already been counted, so reported line numbers
            // match the file. The line is cut inside the string's own buffer, which next refills
            // afterwards.
            if (!splitFirstWord(&line[0], word, rest)) continue;
            ok = executeLine(code, word, rest);
        }
        // The first failing line ends the file. With nested files each level reports in turn:
        // first the inner file's line, then the "LoadFile" line of the outer one.
        if (!ok) {
            std::fprintf(stderr, "Error %d at %s:%ld (%s)\n", code, fileName, lineNumber,
                         errorText(code));
            break;
        }
    }

    // A file that opens but cannot be read, a directory among them, ran none of its lines or
    // not all of them: no success.
    if (ok && std::ferror(file)) {
        code = CEC_cannotOpenFile;
        noteErrorSubject(CEC_cannotOpenFile, fileName);
        ok = false;
    }
    --loadNesting_;
    std::fclose(file);
    return ok;
}
