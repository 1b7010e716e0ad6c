// commands/ModelControlCommands.cpp
//
// The commands that act on the drawing as a whole, on single elements' flags, on the view and on
// the solver's settings: clearing, removing, saving as command text, recalculating, pausing,
// optimising, fixing, type IDs and type orders, switches, hiding and showing, image snapshots, the
// view rectangle, the attribute lines and the built-in tests. Two are accepted and do nothing
// ("Quit", "ActionMode").
//
// Before editing: every command checks all of its words before it changes anything, except
// "Hide" and "Show", which keep the changes made to the names before an unknown one.
#include "commands/ModelCommand.h"
#include "commands/mdlCmdErrorManager.h"
#include "drawing/AttributeList.h"
#include "drawing/DrawAssistant.h"
#include "elements/PrincipleElement.h"
#include "files/FileReplacement.h"
#include "network/cnContext.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

template <class Command>
CmdDescription* make(InternalSymbolCommander& commander) {
    return new Command(commander);
}

bool isWord(const char* word, const char* expected) { return std::strcmp(word, expected) == 0; }

// The number a word begins with, trailing characters ignored, as the view rectangle's words are
// read: "2x" gives 2. Only a decimal number counts; a word that does not begin with one (also
// "nan", "inf" or a hexadecimal "0x10", which gives its leading 0) and a number too large for a
// double give 0.
double leadingNumber(const char* word) {
    const char* p = word;
    if (*p == '+' || *p == '-') ++p;
    int digits = 0;
    while (*p >= '0' && *p <= '9') ++p, ++digits;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') ++p, ++digits;
    }
    if (digits == 0) return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-') ++exponent;
        if (*exponent >= '0' && *exponent <= '9') {
            p = exponent;
            while (*p >= '0' && *p <= '9') ++p;
        }
    }
    double value = 0.0;
    return CmdStrManager::parseDouble(std::string(word, p).c_str(), value) ? value : 0.0;
}

// The usual text-to-integer reading of a switch value: leading blanks, a sign and digits; no
// digits give 0, a value beyond int's range gives its nearest bound.
int switchValue(const char* word) {
    const long value = std::strtol(word, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// ---------------------------------------------------------------- the drawing as a whole

class mdlCmdStrMng_Quit final : public ModelCommand {
public:
    explicit mdlCmdStrMng_Quit(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{"mdlCmdStrMng_Quit", "Quit", "Quit",
                                            "Stop the application", 0, 0};

protected:
    // Kept as an accepted command: a script ending in "Quit" must not end the program.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        return split(code, params, words);
    }
};

class mdlCmdStrMng_Clear final : public ModelCommand {
public:
    explicit mdlCmdStrMng_Clear(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{
        "mdlCmdStrMng_Clear", "Clear", "Clear",
        "Clear drawing window (removes all objects and constraints).", 0, 0};

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        symbols().clear();
        symbols().redraw();
        return true;
    }
};

class mdlCmdStrMng_ClearKin final : public ModelCommand {
public:
    explicit mdlCmdStrMng_ClearKin(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{
        "mdlCmdStrMng_ClearKin", "ClearKin", "ClearKin",
        "Clear info according to kinematics (collected in points)", 0, 0};

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        symbols().clearKinematics();
        symbols().redraw();
        return true;
    }
};

class mdlCmdStrMng_Dump final : public ModelCommand {
public:
    explicit mdlCmdStrMng_Dump(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{"mdlCmdStrMng_Dump", "Dump", "Dump",
                                            "List defined objects", 0, 0};

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        symbols().writeModelText(stderr);
        return true;
    }
};

class mdlCmdStrMng_SaveModel final : public ModelCommand {
public:
    explicit mdlCmdStrMng_SaveModel(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{"mdlCmdStrMng_SaveModel", "SaveModel",
                                            "SaveModel <name of file>", "Save the model in a file.",
                                            1, 1};

protected:
    // A write that fails on the way (a full disk) fails the line with 171 and keeps the old file
    // byte for byte: the caller must not take a truncated script for a saved drawing. Nor a
    // script that leaves out an element it could not write readably; the rest is in the file. A
    // write-protected file is not opened, as for every other writer.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        FileReplacement out(words[0]);
        if (out.file() == nullptr) return failOn(code, CEC_cannotOpenFile, words[0]);
        const bool whole = symbols().writeModelText(out.file());
        if (!out.commit()) return failOn(code, MEC_notWritten, words[0]);
        if (!whole) {
            code = MEC_notWhollySaved;
            return false;
        }
        return true;
    }
};

class mdlCmdStrMng_Calc final : public ModelCommand {
public:
    explicit mdlCmdStrMng_Calc(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{
        "mdlCmdStrMng_Calc", "Calc", "Calc [<id>]",
        "Calculate consistent values for all objects. An ID of an already defined object may be "
        "given (root of calculation).",
        0, 1};

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        PrincipleElement* root = nullptr;
        if (!words.empty()) {
            root = found(code, symbols().findElement(words[0]), CEC_unknownId, words[0]);
            if (root == nullptr) return false;
        }
        if (symbols().makeConsistent(root) != 0) return true;
        // The drawing stays as the solver left it; the line says so, with the constraints that
        // the positions shown break, or with the time limit when that cut the search short.
        const std::string limit = symbols().solverTimeLimitHit();
        const std::vector<std::string> broken = symbols().brokenConstraints();
        if (!limit.empty()) {
            std::fprintf(stderr, "ERROR: the solver's search was stopped at its %s\n", limit.c_str());
            std::fprintf(stderr, "ERROR: constraints not holding: %s\n", limit.c_str());
        } else if (!broken.empty()) {
            std::string names;
            for (const std::string& name : broken) names += " " + name;
            std::fprintf(stderr, "ERROR: constraints not holding:%s\n", names.c_str());
        }
        code = MEC_notConsistent;
        return false;
    }
};

class mdlCmdStrMng_Sleep final : public ModelCommand {
public:
    explicit mdlCmdStrMng_Sleep(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{
        "mdlCmdStrMng_Sleep", "Sleep", "Sleep [<seconds>]",
        "Sleep for 1 second or the specified number of seconds.", 0, 1};

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        int seconds = 1;
        if (!words.empty() && !CmdStrManager::parseInt(words[0], seconds))
            return failOn(code, CEC_param1NotInteger, words[0]);
        // What the script drew so far is shown before the pause, which is why it pauses.
        if (DrawAssistant* da = symbols().drawAssistant()) da->flushScreen();
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::seconds(seconds));
        return true;
    }
};

class mdlCmdStrMng_Optimize final : public ModelCommand {
public:
    explicit mdlCmdStrMng_Optimize(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{"mdlCmdStrMng_Optimize", "Optimize", "Optimize",
                                            "Try to optimize some parameters.", 0, 3};

protected:
    // Population size, selection period and step scale; every word is read before the search
    // starts, so a bad third word leaves the drawing untouched.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        int populationSize = 5;
        int selectionPeriod = 10;
        double stepScale = 0.1;
        if (words.size() > 0 && !CmdStrManager::parseInt(words[0], populationSize))
            return failOn(code, CEC_param1NotInteger, words[0]);
        if (words.size() > 1 && !CmdStrManager::parseInt(words[1], selectionPeriod))
            return failOn(code, CEC_param2NotInteger, words[1]);
        if (words.size() > 2 && !readNumber(code, words[2], CEC_param3NotNumber, stepScale))
            return false;
        if (symbols().optimize(populationSize, selectionPeriod, stepScale)) return true;
        code = MEC_cannotOptimize;
        return false;
    }
};

// ---------------------------------------------------------------- single elements

// "Fix" and "Unfix": the element's own answer decides, so a refusal is a failure of the line.
class FixCommand : public ModelCommand {
public:
    FixCommand(InternalSymbolCommander& c, const CommandTexts& texts, int value)
        : ModelCommand(c, texts), value_(value) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        PrincipleElement* element = found(code, symbols().findElement(words[0]), CEC_unknownId, words[0]);
        if (element == nullptr) return false;
        if (element->setFixed(value_) == 0) {
            code = MEC_fixRefused;
            return false;
        }
        return true;
    }

private:
    const int value_;
};

class mdlCmdStrMng_Fix final : public FixCommand {
public:
    explicit mdlCmdStrMng_Fix(InternalSymbolCommander& c) : FixCommand(c, kTexts, 1) {}
    static inline const CommandTexts kTexts{"mdlCmdStrMng_Fix", "Fix", "Fix <name of object>",
                                            "Fix an object", 1, 1};
};

class mdlCmdStrMng_UnFix final : public FixCommand {
public:
    explicit mdlCmdStrMng_UnFix(InternalSymbolCommander& c) : FixCommand(c, kTexts, 0) {}
    static inline const CommandTexts kTexts{"mdlCmdStrMng_UnFix", "Unfix",
                                            "Unfix <name of object>", "Unfix an object", 1, 1};
};

class mdlCmdStrMng_SnapShot final : public ModelCommand {
public:
    explicit mdlCmdStrMng_SnapShot(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{
        "mdlCmdStrMng_SnapShot", "SnapShot",
        "SnapShot [\"ppm\"|\"png\"|\"ps\"|\"scan\"] <name of file>",
        "Save the contents of the drawing window in a file.", 2, 2};

protected:
    // The file name goes to the export as it stands; the export starts any converter from an
    // argument vector, so no shell ever reads it. No file written is a failed save, never a
    // success: 8 when nothing could be opened, 171 when the file (kept as it was) could not be
    // written whole.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        const ImageKind kind = imageKind(words[0]);
        symbols().redraw();   // also for an unknown type: the window shows what a save would
        if (kind == unknownKind) return failOn(code, MEC_unknownFileType, words[0]);
        switch (symbols().exportImageFile(kind, words[1])) {
        case SymbolManager::ImageExport::written: return true;
        case SymbolManager::ImageExport::notWritten: return failOn(code, MEC_notWritten, words[1]);
        case SymbolManager::ImageExport::notOpened: break;
        }
        return failOn(code, CEC_cannotOpenFile, words[1]);
    }

private:
    // SymbolManager::exportImage's kinds that a script may ask for.
    enum ImageKind { unknownKind = 0, kindPPM = 1, kindEPS = 2, kindPNG = 3, kindScan = 4 };

    // The export's kind for a type word compared exactly; unknownKind for any other word.
    static ImageKind imageKind(const char* word) {
        if (isWord(word, "ppm")) return kindPPM;
        if (isWord(word, "ps")) return kindEPS;
        if (isWord(word, "png")) return kindPNG;
        if (isWord(word, "scan")) return kindScan;
        return unknownKind;
    }
};

class mdlCmdStrMng_TypeID final : public ModelCommand {
public:
    explicit mdlCmdStrMng_TypeID(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{
        "mdlCmdStrMng_TypeID", "TypeID", "TypeID <name of object> [<ID of type>]",
        "Set or reset special type ID for an object.", 1, 2};

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        PrincipleElement* element = found(code, symbols().findElement(words[0]), CEC_unknownId, words[0]);
        if (element == nullptr) return false;
        element->setTypeId(words.size() == 2 ? words[1] : nullptr);   // none clears it
        return true;
    }
};

class mdlCmdStrMng_Remove final : public ModelCommand {
public:
    explicit mdlCmdStrMng_Remove(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{
        "mdlCmdStrMng_Remove", "Remove", "Remove <list of ids>",
        "Remove an object or constraint. NOTE: removing an object will remove its constraints "
        "too!",
        1, 100};

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        for (const char* word : words) {
            if (symbols().findElement(word) == nullptr) {
                symbols().redraw();
                return failOn(code, CEC_unknownId, word);
            }
        }
        // Looked up again: an earlier removal may have taken this one with its dependants.
        for (const char* word : words)
            if (PrincipleElement* element = symbols().findElement(word))
                symbols().removeElement(element);
        symbols().redraw();
        return true;
    }
};

// "Hide" and "Show": named elements one by one, or every element of the drawing; with "-l"
// first, the name labels instead of the elements.
class VisibilityCommand : public ModelCommand {
public:
    VisibilityCommand(InternalSymbolCommander& c, const CommandTexts& texts, int hide)
        : ModelCommand(c, texts), hide_(hide) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        std::size_t first = 0;
        const bool labels = !words.empty() && isWord(words[0], "-l");
        if (labels) first = 1;
        if (first == words.size()) {
            if (hide_)
                symbols().setShowFlagOfAll(labels ? 1 : 0);
            else
                symbols().clearShowFlagOfAll(labels ? 1 : 0);
            return true;
        }
        for (std::size_t i = first; i < words.size(); ++i) {
            PrincipleElement* element = found(code, symbols().findElement(words[i]), CEC_unknownId, words[i]);
            if (element == nullptr) return false;
            element->setVisibility(hide_, labels);
        }
        return true;
    }

private:
    const int hide_;
};

class mdlCmdStrMng_Hide final : public VisibilityCommand {
public:
    explicit mdlCmdStrMng_Hide(InternalSymbolCommander& c) : VisibilityCommand(c, kTexts, 1) {}
    static inline const CommandTexts kTexts{
        "mdlCmdStrMng_Hide", "Hide", "Hide [-l] [<list of ids>]",
        "Hides objects & constraints with given IDs or all. The parameter -l may be used to hide "
        "labels too.",
        0, 100};
};

class mdlCmdStrMng_Show final : public VisibilityCommand {
public:
    explicit mdlCmdStrMng_Show(InternalSymbolCommander& c) : VisibilityCommand(c, kTexts, 0) {}
    static inline const CommandTexts kTexts{
        "mdlCmdStrMng_Show", "Show", "Show [-l] [<list of ids>]",
        "Shows objects & constraints with given IDs or all. The parameter -l may be used to show "
        "labels too.",
        0, 100};
};

class mdlCmdStrMng_SetAttributes final : public ModelCommand {
public:
    explicit mdlCmdStrMng_SetAttributes(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{
        "mdlCmdStrMng_SetAttributes", "SetAttributes",
        "SetAttributes <object name> <paramName> <paramValue> [<paramName> <paramValue> ... "
        "<paramName> <paramValue>]",
        "Sets a number of named attributes for an object.", 3, 101};

protected:
    // The receivers apply an attribute only once all of its values were read, so a line cut
    // short keeps the attributes before the cut and fails on the one it cut.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        AttributeList list(words.data(), static_cast<int>(words.size()));
        if (!symbols().setAttributes(list)) return failOn(code, MEC_attributeRefused, words[0]);
        return true;
    }
};

// ---------------------------------------------------------------- solver settings and view

class mdlCmdStrMng_TypeOrder final : public ModelCommand {
public:
    explicit mdlCmdStrMng_TypeOrder(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{
        "mdlCmdStrMng_TypeOrder", "TypeOrder",
        "TypeOrder [-l] [<type-IDs-string>] <order-string>",
        "Set default type order or order for special types. The optional parameter indicates "
        "that it should be used only in the current feature of interest (locally).",
        1, 3};

protected:
    // The context's first map is the general order, its second the local one of the current
    // feature of interest.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        const bool local = isWord(words[0], "-l");
        const std::size_t first = local ? 1 : 0;
        const std::size_t count = words.size() - first;
        if (count == 0) {
            code = CEC_tooFewParams;
            return false;
        }
        if (count == 3) {
            code = CEC_tooManyParams;
            return false;
        }
        cnContext* context = symbols().solverContext();
        if (context == nullptr) {
            code = MEC_notAvailable;
            return false;
        }
        typeOrderMap& map = local ? context->getSecondTypeOrderMap() : context->getFirstTypeOrderMap();
        if (count == 2)
            map.setOrder(words[first], words[first + 1]);
        else
            map.setDefaultOrder(words[first]);
        return true;
    }
};

class mdlCmdStrMng_setSwitchTo final : public ModelCommand {
public:
    explicit mdlCmdStrMng_setSwitchTo(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{
        "mdlCmdStrMng_setSwitchTo", "SetSwitchTo", "SetSwitchTo <switchID> <switchValue>",
        "Set the value of a certain switch.", 2, 2};

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        const int value = switchValue(words[1]);
        cs_virtInterface2d* solver = symbols().solver();
        cnContext* context = symbols().solverContext();
        if (solver == nullptr || context == nullptr) {
            code = MEC_notAvailable;
            return false;
        }
        if (isWord(words[0], "CanTryOtherPlan")) {
            // The line names the permission ("CanTryOtherPlan 0": no other plans); the solver's
            // setter takes the opposite sense, a nonzero argument forbidding the retry.
            solver->setCanTryOtherPlan(value == 0 ? 1 : 0);
            return true;
        }
        if (!context->setSwitch(words[0], value)) return failOn(code, MEC_unknownSwitch, words[0]);
        return true;
    }
};

class mdlCmdStrMng_ActionMode final : public ModelCommand {
public:
    explicit mdlCmdStrMng_ActionMode(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{
        "mdlCmdStrMng_ActionMode", "ActionMode", "ActionMode P[C|M|D|F] or G[C|S|M] or K or S",
        "Set module to: solution (P)rinciples, (G)eometry, (K)inematics or (S)weep. Set action "
        "mode to: Create (C), Delete (D), ToggleFix (F), Shapes (S) or Move (M)",
        1, 1};

protected:
    // Accepted whatever the word is, so that older scripts still run; nothing changes.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        return split(code, params, words);
    }
};

class mdlCmdStrMng_SetLimits final : public ModelCommand {
public:
    explicit mdlCmdStrMng_SetLimits(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{
        "mdlCmdStrMng_SetLimits", "SetLimits", "SetLimits <left> <right> <top> <bottom>",
        "Sets the view to a rectangle (left, top)-(right, bottom) ", 4, 4};

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        const double left = leadingNumber(words[0]);
        const double right = leadingNumber(words[1]);
        const double top = leadingNumber(words[2]);
        const double bottom = leadingNumber(words[3]);
        if (DrawAssistant* da = symbols().drawAssistant())
            da->setWorldWindow(left, right, top, bottom, 1);   // the old view stays in the history
        return true;
    }
};

// ---------------------------------------------------------------- the built-in tests

class mdlCmdStrMng_Test final : public ModelCommand {
public:
    explicit mdlCmdStrMng_Test(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}
    static inline const CommandTexts kTexts{"mdlCmdStrMng_Test", "Test", "Test",
                                            "Perform some test. Semantics may change.", 0, 1};

protected:
    // Without a number the default -1 falls to the catch-all test, the exchange export.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        int number = -1;
        if (!words.empty() && !CmdStrManager::parseInt(words[0], number))
            return failOn(code, CEC_param1NotInteger, words[0]);
        if (symbols().runTest(number)) return true;
        code = MEC_noForcePlan;
        return false;
    }
};

}  // namespace

const std::vector<CommandMaker>& modelControlCommands() {
    static const std::vector<CommandMaker> commands{
        {"Quit", make<mdlCmdStrMng_Quit>},
        {"Clear", make<mdlCmdStrMng_Clear>},
        {"ClearKin", make<mdlCmdStrMng_ClearKin>},
        {"Dump", make<mdlCmdStrMng_Dump>},
        {"SaveModel", make<mdlCmdStrMng_SaveModel>},
        {"Calc", make<mdlCmdStrMng_Calc>},
        {"Sleep", make<mdlCmdStrMng_Sleep>},
        {"Optimize", make<mdlCmdStrMng_Optimize>},
        {"Fix", make<mdlCmdStrMng_Fix>},
        {"Unfix", make<mdlCmdStrMng_UnFix>},
        {"SnapShot", make<mdlCmdStrMng_SnapShot>},
        {"TypeID", make<mdlCmdStrMng_TypeID>},
        {"TypeOrder", make<mdlCmdStrMng_TypeOrder>},
        {"SetSwitchTo", make<mdlCmdStrMng_setSwitchTo>},
        {"Remove", make<mdlCmdStrMng_Remove>},
        {"Hide", make<mdlCmdStrMng_Hide>},
        {"Show", make<mdlCmdStrMng_Show>},
        {"Test", make<mdlCmdStrMng_Test>},
        {"ActionMode", make<mdlCmdStrMng_ActionMode>},
        {"SetLimits", make<mdlCmdStrMng_SetLimits>},
        {"SetAttributes", make<mdlCmdStrMng_SetAttributes>},
    };
    return commands;
}
