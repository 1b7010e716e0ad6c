// commands/AnimationCommands.cpp
//
// The commands that run the mechanism: "Anim" (marked driving lines, a parameter swung between
// two values, parameters played from a file, a point moved along a file), "PathOfPoint",
// "CalcPath" and "ObjPosProt", which records element positions and writes them to the one
// protocol file of the process.
//
// Before editing: a file "Anim" opens belongs to this command alone and is closed on every way
// out. The protocol file is shared by all drawings and outlives the commands; only "ObjPosProt"
// with names and "-X", or the end of the process, closes it.
#include "commands/ModelCommand.h"
#include "commands/mdlCmdErrorManager.h"
#include "drawing/DrawAssistant.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "symbols/SymbolManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

template <class Command>
CmdDescription* make(InternalSymbolCommander& commander) {
    return new Command(commander);
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<FILE, FileCloser>;

// The integer part of a number word; false for one beyond int's range, which is refused rather
// than clamped: a frame count clamped to the largest int would run for ever.
bool wholePart(double value, int& whole) {
    const double truncated = std::trunc(value);
    if (!(truncated >= static_cast<double>(INT_MIN) && truncated <= static_cast<double>(INT_MAX))) return false;
    whole = static_cast<int>(truncated);
    return true;
}

bool numberWord(const char* word, double& value) { return CmdStrManager::parseDouble(word, value); }

// The position protocol file: one for the whole process, with the name it was opened under
// (a copy: the command line it came from is gone after the line).
class ProtocolFile {
public:
    ~ProtocolFile() { close(); }
    FILE* file() const { return file_.get(); }
    const std::string& name() const { return name_; }
    void adopt(OwnedFile file, const std::string& name) {
        file_ = std::move(file);
        name_ = name;
    }
    void close() {
        file_.reset();
        name_.clear();
    }

private:
    OwnedFile file_;
    std::string name_;
};

ProtocolFile& protocolFile() {
    static ProtocolFile file;
    return file;
}

// ---- Anim ---------------------------------------------------------------------------------------

class mdlCmdStrMng_Anim : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_Anim(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        if (words.empty()) {
            code = CEC_tooFewParams;
            return false;
        }
        const char* first = words[0];
        const std::vector<char*> rest(words.begin() + 1, words.end());
        if (std::strcmp(first, "-pa") == 0) return animateParameter(code, rest);
        if (std::strcmp(first, "-pl") == 0) return playParameters(code, rest);
        if (std::strcmp(first, "-pt") == 0) return movePoint(code, rest);
        return animateLines(code, words);
    }

private:
    // [from [to [steps between [frames]]]] parameter. The settings change only once the
    // parameter is known, so a failing line leaves them as they were.
    bool animateParameter(int& code, const std::vector<char*>& words) {
        double numbers[4] = {0, 0, 0, 0};
        std::size_t read = 0, at = 0;
        while (read < 4 && words.size() - at > 1 && numberWord(words[at], numbers[read])) {
            ++read;
            ++at;
        }
        const std::size_t left = words.size() - at;
        if (left > 1) return failOn(code, MEC_dataAfterId, words[at + 1]);
        if (left == 0) {
            code = MEC_errorReadingParamId;
            return false;
        }
        SymbolParam* parameter =
            found(code, symbols().findParam(words[at]), MEC_errorReadingParamId, words[at]);
        if (parameter == nullptr) return false;
        SymbolManager& doc = symbols();
        // The steps between and the frames are the line's 4th and 5th words.
        int stepsBetween = 0, frames = doc.frameCount();
        if (read > 2 && !wholePart(std::fabs(numbers[2]), stepsBetween))
            return failOn(code, CEC_param4NotInteger, words[2]);
        if (read > 3 && !wholePart(numbers[3], frames)) return failOn(code, CEC_param5NotInteger, words[3]);
        if (!endsByItself(code, frames)) return false;
        if (read > 0) doc.setAnimationRange(numbers[0], doc.animationTo());
        if (read > 1) doc.setAnimationRange(doc.animationFrom(), numbers[1]);
        if (read > 2) doc.setAnimationStepsBetween(stepsBetween);
        if (read > 3) doc.setFrameCount(frames > 0 ? frames : -1);
        doc.animateParameter(parameter, false, true);
        reportRefusedFrames();
        return framesWritten(code) && tookSteps(code);
    }

    // <file> [parameters]: the columns of the file set the parameters in word order.
    bool playParameters(int& code, const std::vector<char*>& words) {
        if (words.empty()) {
            code = MEC_fileNameNeeded;
            return false;
        }
        OwnedFile file(std::fopen(words[0], "r"));
        if (!file) return failOn(code, CEC_cannotOpenFile, words[0]);
        std::vector<SymbolParam*> parameters;
        for (std::size_t i = 1; i < words.size(); ++i) {
            SymbolParam* parameter =
                found(code, symbols().findParam(words[i]), MEC_errorReadingParamId, words[i]);
            if (parameter == nullptr) return false;
            parameters.push_back(parameter);
        }
        return played(code, symbols().playAnimationFile(std::move(parameters), file.get()), words[0]);
    }

    // <point> <file> [first row [last row]].
    bool movePoint(int& code, const std::vector<char*>& words) {
        if (words.empty()) {
            code = MEC_errorReadingPoint;
            return false;
        }
        SymbolPoint* point = found(code, symbols().findPoint(words[0]), MEC_errorReadingPoint, words[0]);
        if (point == nullptr) return false;
        if (words.size() < 2) {
            code = MEC_fileNameNeeded;
            return false;
        }
        OwnedFile file(std::fopen(words[1], "r"));
        if (!file) return failOn(code, CEC_cannotOpenFile, words[1]);
        int rows[2] = {0, 0};
        if (words.size() > 4) return failOn(code, MEC_dataAfterId, words[4]);
        for (std::size_t i = 2; i < words.size(); ++i) {
            double value = 0.0;
            if (!readNumber(code, words[i], MEC_dataAfterId, value)) return false;
            if (!wholePart(value, rows[i - 2])) return failOn(code, MEC_dataAfterId, words[i]);
        }
        return played(code, symbols().readAnimationData(point, file.get(), rows[0], rows[1]),
                      words[1]);
    }

    // [step angle [frames]] [names]: the named elements join the selection, whose driving lines
    // are then animated. A single word is always a name.
    bool animateLines(int& code, const std::vector<char*>& words) {
        SymbolManager& doc = symbols();
        std::size_t at = 0;
        double step = 0.0, framesWord = 0.0;
        int frames = doc.frameCount();
        const bool stepGiven = words.size() > 1 && numberWord(words[0], step);
        if (stepGiven) ++at;
        const bool framesGiven = stepGiven && words.size() - at > 1 && numberWord(words[at], framesWord);
        if (framesGiven && !wholePart(framesWord, frames)) return failOn(code, CEC_param2NotInteger, words[at]);
        if (framesGiven) ++at;
        // Every name is looked up before anything changes, so a line naming an unknown element
        // leaves the settings and the selection as they were.
        std::vector<PrincipleElement*> named;
        for (; at < words.size(); ++at) {
            PrincipleElement* element = found(code, doc.findElement(words[at]), CEC_unknownId, words[at]);
            if (element == nullptr) return false;
            named.push_back(element);
        }
        const bool drives = std::any_of(named.begin(), named.end(), [&doc](PrincipleElement* e) {
            return doc.driveLineOf(e) != nullptr;
        });
        if (drives || hasDrivingLine(doc.selection())) {
            if (!endsByItself(code, frames)) return false;
        }
        if (stepGiven) doc.setAnimationStep(step);
        if (framesGiven) doc.setFrameCount(frames);
        for (PrincipleElement* element : named) doc.select(element);
        const bool moved = doc.animateSelection(false);
        reportRefusedFrames();
        if (!framesWritten(code)) return false;
        if (moved) return true;
        code = MEC_fixRefused;
        return false;
    }

    // Without a driving line the plain form relaxes the drawing, which settles by itself.
    bool hasDrivingLine(const PrElList& elements) const {
        for (const PrElList::Node* n = elements.head(); n; n = n->next)
            if (symbols().driveLineOf(n->element) != nullptr) return true;
        return false;
    }

    // A frame count of 0 or less runs until a stop request, which only a window can make.
    bool endsByItself(int& code, int frames) const {
        if (frames > 0 || symbols().stopRequestsPossible()) return true;
        code = MEC_endlessAnimation;
        return false;
    }

    // A parameter swing that the solver let take no step made no frame.
    bool tookSteps(int& code) const {
        if (symbols().lastAnimation().solved > 0) return true;
        code = MEC_fixRefused;
        return false;
    }

    // A captured frame file that was opened but not written whole (a full disk) fails the line
    // with 171, naming it; that file keeps its old bytes.
    bool framesWritten(int& code) const {
        const std::string& frame = symbols().lastAnimation().unwrittenFrame;
        return frame.empty() || failOn(code, MEC_notWritten, frame.c_str());
    }

    // One line on standard error per run of frames the solver refused, with what refused them:
    // an animation that turns back or stands still at a limit still succeeds, and says where.
    void reportRefusedFrames() const {
        for (const SymbolManager::RefusedFrames& run : symbols().lastAnimation().refusedRuns) {
            const std::string frames =
                run.first == run.last
                    ? "frame " + std::to_string(run.first)
                    : "frames " + std::to_string(run.first) + " to " + std::to_string(run.last);
            std::fprintf(stderr, "Anim: %s refused by %s\n", frames.c_str(),
                         run.refusedBy.empty() ? "the solver" : run.refusedBy.c_str());
        }
    }

    // A file driver's answer: a file it could not read (named with its line on standard error,
    // beside the driver's own line on standard output) or a range it refused (named), then rows
    // whose solve the solver refused.
    bool played(int& code, bool readAndRun, const char* fileName) const {
        const SymbolManager::AnimationOutcome& outcome = symbols().lastAnimation();
        if (!readAndRun) {
            if (outcome.endless) {
                code = MEC_endlessAnimation;
            } else if (outcome.unreadableLine > 0) {
                code = MEC_animationFileUnreadable;
                std::fprintf(stderr, "ERROR: animation file \"%s\" could not be read in line %d\n",
                             fileName, outcome.unreadableLine);
            } else {
                return failOn(code, MEC_unknownFileType, fileName);
            }
            return false;
        }
        reportRefusedFrames();
        if (!framesWritten(code)) return false;
        if (outcome.refused == 0) return true;
        code = MEC_fixRefused;
        return false;
    }
};
const CommandTexts mdlCmdStrMng_Anim::kTexts{
    "mdlCmdStrMng_Anim", "Anim",
    "Anim [<step angle> [<steps>]] [<list of ids>]   or   Anim -pt <point id> <file name> "
    "[fstStep [lstStp]] or   Anim -pl  <file name> <list of parameter ids> or   Anim -pa "
    "[<from> [<to>  [<steps between> [<steps>]]]] <param id>",
    "Animates lines or bars with given IDs. The angle between 2 steps and the number of steps "
    "may be specified. -pa shows that there is a parameter to be animated.-pl shows that there "
    "is a list of parameters to be animated.-pt shows that there is a point to be animated.",
    1, 100};

// ---- PathOfPoint --------------------------------------------------------------------------------

class mdlCmdStrMng_PathOfPoint : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_PathOfPoint(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        SymbolPoint* point = found(code, symbols().findPoint(words[0]), MEC_errorReadingPoint, words[0]);
        if (point == nullptr) return false;
        int colour = 0;
        if (words.size() > 1) {
            const char* word = words[1];
            if (word[0] == 'O' && word[1] == 'F') {
                point->showPath(0);
                return true;
            }
            colour = colourOf(word[0]);
            if (colour == 0) return failOn(code, MEC_pathParameter, word);
        }
        point->showPath(1);
        // The colour table is shared: the colour applies to every point's path.
        if (colour != 0) point->setPathColor(colour);
        return true;
    }

private:
    static int colourOf(char letter) {
        switch (letter) {
        case 'W': return DA_white;
        case 'K': return DA_black;
        case 'R': return DA_red;
        case 'G': return DA_green;
        case 'B': return DA_blue;
        case 'Y': return DA_yellow;
        case 'C': return DA_cyan;
        case 'M': return DA_magenta;
        default: return 0;
        }
    }
};
const CommandTexts mdlCmdStrMng_PathOfPoint::kTexts{
    "mdlCmdStrMng_PathOfPoint", "PathOfPoint", "PathOfPoint <name of point> [<color of point>]",
    "Define a color for the path of an point or switch it off. The color may be R, G, B, C, M, "
    "Y, W, K or OFF. K means black.",
    1, 2};

// ---- CalcPath -----------------------------------------------------------------------------------

class mdlCmdStrMng_TestPaths : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_TestPaths(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        std::size_t at = 0;
        const bool multipleRoots = !words.empty() && std::strcmp(words[0], "-z") == 0;
        if (multipleRoots) ++at;
        std::vector<SymbolPoint*> points;
        for (; at < words.size(); ++at) {
            SymbolPoint* point = found(code, symbols().findPoint(words[at]), CEC_unknownId, words[at]);
            if (point == nullptr) return false;
            points.push_back(point);
        }
        if (symbols().analysePath(points, multipleRoots)) return true;
        // Another animation runs or no driver could move: the drawing refused the walk.
        code = MEC_fixRefused;
        return false;
    }
};
const CommandTexts mdlCmdStrMng_TestPaths::kTexts{
    "mdlCmdStrMng_TestPaths", "CalcPath", "CalcPath [-z] [<list of point IDs>]",
    "Perform path calculation for given points or all. Use parameter -z to force output of "
    "multiple roots.",
    0, 100};

// ---- ObjPosProt ---------------------------------------------------------------------------------

class mdlCmdStrMng_ObjPosProt : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_ObjPosProt(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        std::size_t at = 0;
        auto option = [&](const char* text) {
            if (at >= words.size() || std::strcmp(words[at], text) != 0) return false;
            ++at;
            return true;
        };
        const bool start = option("-1");
        const bool stop = option("-0");
        const char* fileName = nullptr;
        const bool write = option("-w");
        if (write) {
            if (at >= words.size()) {
                code = MEC_fileNameNeeded;
                return false;
            }
            fileName = words[at++];
        }
        const bool clear = option("-c");
        const bool close = option("-X");
        if (!(start || stop || write || clear || close)) {
            if (at < words.size()) return failOn(code, MEC_unknownActionId, words[at]);
            code = MEC_unknownActionId;
            return false;
        }

        // Every name is looked up before anything changes, so a line naming an unknown element
        // leaves the protocol and the elements as they were.
        std::vector<PrincipleElement*> named;
        for (std::size_t k = at; k < words.size(); ++k) {
            PrincipleElement* element = found(code, symbols().findElement(words[k]), CEC_unknownId, words[k]);
            if (element == nullptr) return false;
            named.push_back(element);
        }

        ProtocolFile& protocol = protocolFile();
        if (write && !(protocol.file() && protocol.name() == fileName)) {
            // The new file is opened before the old one is closed, so a name that cannot be
            // opened leaves the protocol as it was.
            OwnedFile file(std::fopen(fileName, "w"));
            if (!file) return failOn(code, CEC_cannotOpenFile, fileName);
            protocol.adopt(std::move(file), fileName);
        }

        if (named.empty()) {
            symbols().positionProtocol(start, stop, protocol.file(), clear);
            return written(code, protocol);
        }
        for (PrincipleElement* element : named) element->controlTrace(start, stop, protocol.file(), clear);
        const bool ok = written(code, protocol);
        if (close) protocol.close();
        return ok;
    }

private:
    // What the elements wrote is on disk when the command returns, though the file stays open.
    // A write that failed (a full disk, a size limit) fails the line with 171, naming the file:
    // the rows go to the file as they are written, so those before stay; the file stays open,
    // its error cleared, so that the next line answers for its own rows.
    bool written(int& code, ProtocolFile& protocol) const {
        FILE* file = protocol.file();
        if (file == nullptr) return true;
        if (std::fflush(file) == 0 && !std::ferror(file)) return true;
        std::clearerr(file);
        return failOn(code, MEC_notWritten, protocol.name().c_str());
    }
};
const CommandTexts mdlCmdStrMng_ObjPosProt::kTexts{
    "mdlCmdStrMng_ObjPosProt", "ObjPosProt", "ObjPosProt -1 -0 -w <fileName> -c -X [<list of ids>]",
    "Controls storing of object positions with given IDs or all. Use -1 to start protocol, -0 "
    "to stop protocol, -w to write all stored positions to a file, -c to clear the buffers and "
    "-X to close the file.",
    0, 100};

}  // namespace

const std::vector<CommandMaker>& animationCommands() {
    static const std::vector<CommandMaker> commands{
        {"Anim", make<mdlCmdStrMng_Anim>},
        {"PathOfPoint", make<mdlCmdStrMng_PathOfPoint>},
        {"CalcPath", make<mdlCmdStrMng_TestPaths>},
        {"ObjPosProt", make<mdlCmdStrMng_ObjPosProt>},
    };
    return commands;
}
