// commands/GeometryCommands.cpp
//
// The commands that make the basic symbols of a drawing (parameters, points, lines, circles,
// free segments and arcs, pure features), place a point or tie it to a direction, and declare
// features. Every word is read before anything is made, so a refused line leaves the drawing
// as it was.
#include "commands/ModelCommand.h"
#include "commands/mdlCmdErrorManager.h"
#include "elements/PrincipleElement.h"
#include "elements/PureFeature.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/transfer/CSTransfObj.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"

#include <cstddef>
#include <vector>

namespace {

template <class Command>
CmdDescription* make(InternalSymbolCommander& commander) {
    return new Command(commander);
}

class mdlCmdStrMng_CreatePureFeat : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreatePureFeat(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        return created(code, symbols().createPureFeature(0, words[0], nullptr));
    }
};
const CommandTexts mdlCmdStrMng_CreatePureFeat::kTexts{
    "mdlCmdStrMng_CreatePureFeat", "Feat", "Feat <id>", "Generate a pure feature.", 1, 1};

class mdlCmdStrMng_CreateParam : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateParam(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // A single word is the name even when it reads as a number.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        const char* name = words.empty() ? nullptr : words[0];
        double value = 0.0;
        if (words.size() == 2 && !readNumber(code, words[1], MEC_errorReadingParamValue, value))
            return false;
        return created(code, symbols().createParam(value, 0, name, nullptr));
    }
};
const CommandTexts mdlCmdStrMng_CreateParam::kTexts{
    "mdlCmdStrMng_CreateParam", "Param", "Param [id [<value>]]",
    "Generate a parameter with given initial value or 0.", 0, 2};

class mdlCmdStrMng_Fix1D : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_Fix1D(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // The number first: a bad number and an unknown point report the number.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        double degrees = 0.0;
        if (words.size() == 2 && !readNumber(code, words[1], MEC_errorReadingParamValue, degrees))
            return false;
        SymbolPoint* point = found(code, symbols().findPoint(words[0]), MEC_unknownPoint1, words[0]);
        if (point == nullptr) return false;
        point->setFixedDirection(degrees * kRadPerDeg);
        return true;
    }
};
const CommandTexts mdlCmdStrMng_Fix1D::kTexts{
    "mdlCmdStrMng_Fix1D", "Fix1D", "Fix1D <id> [<value>]",
    "Fix a point in 1 dimension (on a line through its current position) with given value or 0 "
    "for the angle.",
    1, 2};

class mdlCmdStrMng_SetPt2_XY : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_SetPt2_XY(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // The point's own coordinates first, unannounced, then the solver moves its network object
    // there; the solver's answer is the command's.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        double x = 0.0, y = 0.0;
        if (!readPosition(code, words[1], words[2], x, y)) return false;
        SymbolPoint* point = found(code, symbols().findPoint(words[0]), MEC_unknownPoint1, words[0]);
        if (point == nullptr) return false;
        point->setXY(x, y, CSTO_writePlain);
        cs_virtInterface2d* solver = symbols().solver();
        CSTO2_simplePoint target(x, y);
        if (solver != nullptr && solver->setPointValue(point, &target) != 0) return true;
        code = MEC_fixRefused;
        return false;
    }
};
const CommandTexts mdlCmdStrMng_SetPt2_XY::kTexts{
    "mdlCmdStrMng_SetPt2_XY", "SetPoint2", "SetPoint2 <id> <x-coord> <y-coord>",
    "Place a 2D-Point at a certain position (x,y).", 3, 3};

// Which word plays which role, by the number of words; -1 for a role that is absent.
struct Placement {
    int name;
    int x;
    int y;
    int value;   // the angle or radius
};

// Point2, Line2 and Circle2: an optional name, an optional position (default the origin) and,
// for the last two, a value that is always the last word.
class PlacedElementCommand : public ModelCommand {
protected:
    PlacedElementCommand(InternalSymbolCommander& c, const CommandTexts& texts,
                         const Placement* placements, int valueCode)
        : ModelCommand(c, texts), placements_(placements), valueCode_(valueCode) {}

    virtual PrincipleElement* create(double x, double y, double value, const char* name) = 0;

    // Numbers are read x, y, value: the first that is not a number decides the code.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        const Placement& at = placements_[words.size()];
        double x = 0.0, y = 0.0, value = 0.0;
        if (at.x >= 0 && !readNumber(code, words[at.x], MEC_errorReadingX, x)) return false;
        if (at.y >= 0 && !readNumber(code, words[at.y], MEC_errorReadingY, y)) return false;
        if (at.value >= 0 && !readNumber(code, words[at.value], valueCode_, value)) return false;
        return created(code, create(x, y, value, at.name >= 0 ? words[at.name] : nullptr));
    }

private:
    const Placement* placements_;   // indexed by the word count
    int valueCode_;
};

const Placement kPointPlacements[] = {
    {-1, -1, -1, -1}, {0, -1, -1, -1}, {-1, 0, 1, -1}, {0, 1, 2, -1}};
// Line2 and Circle2; never fewer than one word.
const Placement kValuePlacements[] = {
    {-1, -1, -1, -1}, {-1, -1, -1, 0}, {0, -1, -1, 1}, {-1, 0, 1, 2}, {0, 1, 2, 3}};

class mdlCmdStrMng_CreatePt2_XY : public PlacedElementCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreatePt2_XY(InternalSymbolCommander& c)
        : PlacedElementCommand(c, kTexts, kPointPlacements, CEC_noError) {}

protected:
    PrincipleElement* create(double x, double y, double, const char* name) override {
        return symbols().createPoint(x, y, 0, name, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreatePt2_XY::kTexts{
    "mdlCmdStrMng_CreatePt2_XY", "Point2", "Point2 [id] [<x-coord> <y-coord>]",
    "Generate a 2D-Point at position (x,y) or (0,0).", 0, 3};

class mdlCmdStrMng_CreateLn2_XYA : public PlacedElementCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateLn2_XYA(InternalSymbolCommander& c)
        : PlacedElementCommand(c, kTexts, kValuePlacements, MEC_errorReadingAngle) {}

protected:
    PrincipleElement* create(double x, double y, double degrees, const char* name) override {
        return symbols().createLine(x, y, degrees * kRadPerDeg, 0, name, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreateLn2_XYA::kTexts{
    "mdlCmdStrMng_CreateLn2_XYA", "Line2", "Line2 [id] [<x-coord> <y-coord>] <angle in degree>",
    "Generate a 2D-Line through position (x,y) or (0,0) with a certain angle.", 1, 4};

class mdlCmdStrMng_CreateCl2_XYR : public PlacedElementCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateCl2_XYR(InternalSymbolCommander& c)
        : PlacedElementCommand(c, kTexts, kValuePlacements, MEC_errorReadingRadius) {}

protected:
    // The radius passes as written, a negative one too: the factory decides.
    PrincipleElement* create(double x, double y, double radius, const char* name) override {
        return symbols().createCircle(x, y, radius, 0, name, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreateCl2_XYR::kTexts{
    "mdlCmdStrMng_CreateCl2_XYR", "Circle2", "Circle2 [id] [<x-coord> <y-coord>] <radius>",
    "Generate a 2D-Circle at position (x,y) or (0,0) with a radius.", 1, 4};

// Free segments and free arcs as the text save writes them: an optional name, then numbers
// only. Each number's code stands in codes_ beside it.
class NumbersElementCommand : public ModelCommand {
protected:
    NumbersElementCommand(InternalSymbolCommander& c, const CommandTexts& texts, const int* codes)
        : ModelCommand(c, texts), codes_(codes) {}

    virtual PrincipleElement* create(const std::vector<double>& numbers, const char* name) = 0;

    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        const std::size_t first = words.size() > static_cast<std::size_t>(getMinParams()) ? 1 : 0;
        std::vector<double> numbers(words.size() - first);
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (!readNumber(code, words[first + i], codes_[i], numbers[i])) return false;
        return created(code, create(numbers, first == 1 ? words[0] : nullptr));
    }

private:
    const int* codes_;
};

const int kSegmentCodes[] = {MEC_errorReadingX, MEC_errorReadingY, MEC_errorReadingX,
                             MEC_errorReadingY};
const int kArcCodes[] = {MEC_errorReadingX, MEC_errorReadingY, MEC_errorReadingRadius,
                         MEC_errorReadingAngle, MEC_errorReadingAngle};

class mdlCmdStrMng_CreateLSeg_XYXY : public NumbersElementCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateLSeg_XYXY(InternalSymbolCommander& c)
        : NumbersElementCommand(c, kTexts, kSegmentCodes) {}

protected:
    PrincipleElement* create(const std::vector<double>& n, const char* name) override {
        return symbols().createLineSeg(n[0], n[1], n[2], n[3], 0, name, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreateLSeg_XYXY::kTexts{
    "mdlCmdStrMng_CreateLSeg_XYXY", "LSeg", "LSeg [id] <x1> <y1> <x2> <y2>",
    "Generate a line segment from (x1,y1) to (x2,y2).", 4, 5};

// The angles are radians here, as the arc writes them.
class mdlCmdStrMng_CreateArc_XYRAA : public NumbersElementCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateArc_XYRAA(InternalSymbolCommander& c)
        : NumbersElementCommand(c, kTexts, kArcCodes) {}

protected:
    PrincipleElement* create(const std::vector<double>& n, const char* name) override {
        return symbols().createArc(n[0], n[1], n[2], n[3], n[4], 0, name, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreateArc_XYRAA::kTexts{
    "mdlCmdStrMng_CreateArc_XYRAA", "CN2_Arc",
    "CN2_Arc [id] <mid x> <mid y> <radius> <start angle> <end angle>",
    "Generate an arc around (x,y); angles in radians, counter clockwise from start to end.", 5, 6};

class mdlCmdStrMng_SetCurrentFeat : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_SetCurrentFeat(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // No word clears the feature of interest; an element without a transfer object (a
    // constraint symbol) cannot be one and counts as unknown.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        CSTransfObj* feature = nullptr;
        if (!words.empty()) {
            PrincipleElement* element = symbols().findElement(words[0]);
            feature = element != nullptr ? element->transferObject() : nullptr;
            if (feature == nullptr) return failOn(code, CEC_firstIdUnknown, words[0]);
        }
        if (cs_virtInterface2d* solver = symbols().solver()) solver->setActFeature(feature);
        return true;
    }
};
const CommandTexts mdlCmdStrMng_SetCurrentFeat::kTexts{
    "mdlCmdStrMng_SetCurrentFeat", "CurrentFeat", "CurrentFeat [<id>]",
    "Set the current feature of interest (or reset it).", 0, 1};

class mdlCmdStrMng_FeatureLink : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_FeatureLink(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        PrincipleElement* sub = found(code, symbols().findElement(words[0]), CEC_firstIdUnknown, words[0]);
        if (sub == nullptr) return false;
        PrincipleElement* feature =
            found(code, symbols().findElement(words[1]), CEC_secondIdUnknown, words[1]);
        if (feature == nullptr) return false;
        // A bar or a wheel has no object of its own in the network to link.
        if (symbols().putInFeature(sub, feature)) return true;
        code = MEC_cannotConnect;
        return false;
    }
};
const CommandTexts mdlCmdStrMng_FeatureLink::kTexts{
    "mdlCmdStrMng_FeatureLink", "CNInFeature", "CNInFeature <idSub> <idFeature>",
    "Define that <idSub> belongs to <idFeature>.", 2, 2};

}  // namespace

const std::vector<CommandMaker>& geometryCommands() {
    static const std::vector<CommandMaker> commands{
        {"Feat", make<mdlCmdStrMng_CreatePureFeat>},
        {"Param", make<mdlCmdStrMng_CreateParam>},
        {"Fix1D", make<mdlCmdStrMng_Fix1D>},
        {"SetPoint2", make<mdlCmdStrMng_SetPt2_XY>},
        {"Point2", make<mdlCmdStrMng_CreatePt2_XY>},
        {"Line2", make<mdlCmdStrMng_CreateLn2_XYA>},
        {"Circle2", make<mdlCmdStrMng_CreateCl2_XYR>},
        {"CurrentFeat", make<mdlCmdStrMng_SetCurrentFeat>},
        {"CNInFeature", make<mdlCmdStrMng_FeatureLink>},
        {"LSeg", make<mdlCmdStrMng_CreateLSeg_XYXY>},
        {"CN2_Arc", make<mdlCmdStrMng_CreateArc_XYRAA>},
    };
    return commands;
}
