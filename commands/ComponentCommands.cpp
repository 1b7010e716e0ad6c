// commands/ComponentCommands.cpp
//
// The component commands: joints, nodes, polar points, the two-ended components, wheels and
// connections. Each decides by the number and kind of its words which arrangement was written,
// checks every word, and only then calls one factory of the drawing, with the component
// unfixed and without a parent. The lines the text save writes for these components read back
// through exactly these arrangements.
#include "commands/ModelCommand.h"
#include "commands/mdlCmdErrorManager.h"
#include "drawing/DrawAssistant.h"
#include "elements/ForceArrow.h"
#include "elements/GenevaMec.h"
#include "elements/LinearDriver.h"
#include "elements/ObjNode.h"
#include "elements/PiezoStick.h"
#include "elements/PtInLocPolar.h"
#include "elements/RigidJoint.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleSpring.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "symbols/SymbolManager.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The colour words of "ForceArrow", compared exactly; -1 for any other word.
int parseColorName(const char* word) {
    // The caller accepts any result of zero or more as a colour, so a new entry needs a code that
    // is not negative, or its word would stay on the line as if it were no colour. The comparison
    // is exact: "Red" gives -1.
    static const struct {
        const char* name;
        int code;
    } kColours[] = {
        {"unknown", DA_anyColor}, {"white", DA_white},   {"black", DA_black},
        {"red", DA_red},          {"green", DA_green},   {"blue", DA_blue},
        {"yellow", DA_yellow},    {"cyan", DA_cyan},     {"magenta", DA_magenta},
    };
    for (const auto& colour : kColours)
        if (std::strcmp(word, colour.name) == 0) return colour.code;
    return -1;
}

// ---- single-position components: none; name; x y; name x y ----

class PositionCommand : public ModelCommand {
protected:
    using ModelCommand::ModelCommand;
    // Called once the words have passed their checks. name is null when the line gave none, and
    // otherwise points into the line being run.
    virtual PrincipleElement* create(double x, double y, const char* name) = 0;

    // The word count alone decides the arrangement, so an odd count means that a name comes first.
    // "Swj J1 10 20" has three words and gives the name J1 and (10, 20); "Swj 10 20" has two and
    // gives no name. A single word is a name even when it looks like a number, so "Swj 5" makes a
    // joint named 5 at the default position.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        const char* name = (words.size() == 1 || words.size() == 3) ? words[0] : nullptr;
        double x = 0.0;
        double y = 0.0;
        if (words.size() >= 2) {
            // The coordinates are the last two words: index 0 of two words, index 1 of three. The
            // subtraction relies on the test above, because with fewer than two words the unsigned
            // result would wrap around.
            const std::size_t first = words.size() - 2;
            if (!readPosition(code, words[first], words[first + 1], x, y)) return false;
        }
        return created(code, create(x, y, name));
    }
};

class mdlCmdStrMng_CreateSwj_XY : public PositionCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateSwj_XY(InternalSymbolCommander& c) : PositionCommand(c, kTexts) {}

protected:
    PrincipleElement* create(double x, double y, const char* name) override {
        return symbols().createSwivelJoint(x, y, 0, name, nullptr);
    }
};
// The two numbers at the end bound the words after the command word. Here 0 to 3 covers nothing, a
// name, a position, and a name with a position. They must agree with the counts
// PositionCommand::run tells apart.
const CommandTexts mdlCmdStrMng_CreateSwj_XY::kTexts{
    "mdlCmdStrMng_CreateSwj_XY", "Swj", "Swj [id] [<x-coord> <y-coord>]",
    "Generate a swivel joint at position (x,y) or (0,0).", 0, 3};

// Reads the "Rgj" lines the text save writes for rigid joints.
class mdlCmdStrMng_CreateRgj_XY : public PositionCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateRgj_XY(InternalSymbolCommander& c) : PositionCommand(c, kTexts) {}

protected:
    PrincipleElement* create(double x, double y, const char* name) override {
        return symbols().createRigidJoint(x, y, 0, name, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreateRgj_XY::kTexts{
    "mdlCmdStrMng_CreateRgj_XY", "Rgj", "Rgj [id] [<x-coord> <y-coord>]",
    "Generate a rigid joint at position (x,y) or (0,0).", 0, 3};

class mdlCmdStrMng_CreateObjNode_XY : public PositionCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateObjNode_XY(InternalSymbolCommander& c)
        : PositionCommand(c, kTexts) {}

protected:
    PrincipleElement* create(double x, double y, const char* name) override {
        // The third argument is 0 here and 1 in "CnsNode"; it is what separates a plain object
        // node from a constraint node, since both commands use the same factory.
        return symbols().createObjNode(x, y, 0, 0, name, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreateObjNode_XY::kTexts{
    "mdlCmdStrMng_CreateObjNode_XY", "ObjNode", "ObjNode [id] [<x-coord> <y-coord>]",
    "Generate an object node at position (x,y) or (0,0).", 0, 3};

// ---- "CnsNode": a constraint node linked to the listed nodes ----

class mdlCmdStrMng_CreateCnsNode : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateCnsNode(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // Links made before an unknown listed node stay: the line fails with the node in place.
    bool run(int& code, char* params) override {
        // words[0] is read without a test further down, which relies on split refusing a line with
        // fewer words than the minimum of 1 in this command's texts.
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        double x = 0.0;
        double y = 0.0;
        // Index of the first listed node. Words 1 and 2 are skipped only when both are numbers:
        // "CnsNode K 10 20 A B" starts at 3, "CnsNode K A B" at 1. Two nodes whose names are
        // numbers, written directly after the id, are therefore read as a position.
        std::size_t listStart = 1;
        const bool placed = words.size() >= 3 && CmdStrManager::parseDouble(words[1], x) &&
                            CmdStrManager::parseDouble(words[2], y);
        if (placed) {
            listStart = 3;
        } else {
            // The first parse may have succeeded before the second failed. In "CnsNode K 3 B" the
            // word 3 fills x, but B is no number, so both words are node names and x must go back
            // to 0.
            x = 0.0;
            y = 0.0;
        }
        ObjNode* node = symbols().createObjNode(x, y, 1, 0, words[0], nullptr);
        if (!created(code, node)) return false;

        double sumX = 0.0;
        double sumY = 0.0;
        int listed = 0;
        for (std::size_t i = listStart; i < words.size(); ++i) {
            // A node listed twice passes through the loop twice, so it is handed to the link
            // factory twice and counts twice in the mean.
            SymbolPoint* other = found(code, symbols().findPoint(words[i]), MEC_errorReadingPoint, words[i]);
            if (other == nullptr) return false;
            sumX += other->x();
            sumY += other->y();
            ++listed;
            if (!created(code, symbols().createObjLink(node, other, 0, nullptr, nullptr)))
                return false;
        }
        // Without a position of its own the node sits at the mean of its neighbours.
        if (!placed && listed > 0)
            static_cast<CSTO2_point*>(node)->setXY(sumX / listed, sumY / listed, CSTO_writePlain);
        return true;
    }
};
const CommandTexts mdlCmdStrMng_CreateCnsNode::kTexts{
    "mdlCmdStrMng_CreateCnsNode", "CnsNode",
    "CnsNode id [<x-coord> <y-coord>] [<list of node ids>]",
    "Generates a constraint node and according connections to other nodes.", 1, 100};

// ---- "Slj" and "PoB": sliding joints, free or on a bar ----

class mdlCmdStrMng_CreateSlj_XYB : public ModelCommand {
public:
    static const CommandTexts kTexts;
    // Delegates to the protected constructor with 0, the unlocked form. "PoB" uses the same
    // constructor with its own texts and 1, so both commands share run and arrange, and a change
    // to either method affects both.
    explicit mdlCmdStrMng_CreateSlj_XYB(InternalSymbolCommander& c)
        : mdlCmdStrMng_CreateSlj_XYB(c, kTexts, 0) {}

protected:
    mdlCmdStrMng_CreateSlj_XYB(InternalSymbolCommander& c, const CommandTexts& texts,
                               unsigned char locked)
        : ModelCommand(c, texts), locked_(locked) {}

    // Works in two stages. arrange only assigns roles to words, leaving a role null when its word
    // is absent; the values are then read, and the joint is created only when all the words given
    // were good. An absent word leaves its default: zero coordinates, zero slope, no bar, no name.
    bool run(int& code, char* params) override {
        std::vector<char*> w;
        if (!split(code, params, w)) return false;
        const char* name = nullptr;
        const char* xWord = nullptr;
        const char* yWord = nullptr;
        const char* slopeWord = nullptr;
        const char* barWord = nullptr;
        if (!arrange(w, name, xWord, yWord, slopeWord, barWord)) return false;

        double x = 0.0;
        double y = 0.0;
        double slopeDeg = 0.0;
        SimpleBar* bar = nullptr;
        if (xWord && !readNumber(code, xWord, MEC_errorReadingX, x)) return false;
        if (yWord && !readNumber(code, yWord, MEC_errorReadingY, y)) return false;
        if (slopeWord && !readNumber(code, slopeWord, MEC_errorReadingSlope, slopeDeg)) return false;
        // With one to four words, arrange gives the bar role only to a word that already names a
        // bar. The lookup can therefore fail only for the five-word form, where the last word is
        // taken as a bar by its place.
        if (barWord && (bar = symbols().findBar(barWord)) == nullptr)
            return failOn(code, MEC_unknownBar, barWord);
        // The line gives the slope in degrees and the factory gets radians: a slope word of 90 is
        // passed as about 1.5708.
        SlidingJoint* joint =
            symbols().createSlidingJoint(x, y, slopeDeg * kRadPerDeg, bar, 0, 0, name, nullptr);
        // The lock is a separate step after creation, so a null joint has to be skipped here;
        // created then receives the null and settles the result.
        if (joint != nullptr && locked_ != 0) joint->setLocked(1);
        return created(code, joint);
    }

private:
    // Which word plays which role, decided by the word count, the bar names and the numbers.
    bool arrange(const std::vector<char*>& w, const char*& name, const char*& xWord,
                 const char*& yWord, const char*& slopeWord, const char*& barWord) const {
        // Bars are tested before numbers in the branches below, so a bar whose name looks like a
        // number, such as 7, is taken as the bar and not as a slope.
        auto isBar = [this](const char* word) { return symbols().findBar(word) != nullptr; };
        // isNumber looks at the form of the word and not at its size. A number that is too large
        // still takes a number's role and is refused when its value is read, instead of silently
        // becoming the joint's name.
        auto isNumber = [](const char* word) { return CmdStrManager::isNumber(word); };
        switch (w.size()) {
        case 0:
            return true;
        case 1:
            // One word can be a bar, a slope or a name, tried in that order. "Slj 30" is a slope
            // of 30 degrees, while "Slj J1" is a name unless a bar is called J1.
            if (isBar(w[0])) barWord = w[0];
            else if (isNumber(w[0])) slopeWord = w[0];
            else name = w[0];
            return true;
        case 2:
            // Four readings of two words: "Slj 45 B1" is slope and bar, "Slj J1 B1" name and bar,
            // "Slj 10 20" a position, "Slj J1 45" name and slope. The conditional below picks
            // which of the two pointers receives the first word.
            if (isBar(w[1])) {
                (isNumber(w[0]) ? slopeWord : name) = w[0];
                barWord = w[1];
            } else if (isNumber(w[0])) {
                xWord = w[0];
                yWord = w[1];
            } else {
                name = w[0];
                slopeWord = w[1];
            }
            return true;
        case 3:
            // The last word decides whether there is a bar, and the first whether the line starts
            // with a number or a name. With a bar B1: "10 20 B1" is position and bar, "J1 30 B1"
            // name, slope and bar. Without one: "10 20 30" is position and slope, "J1 10 20" name
            // and position.
            if (isBar(w[2])) {
                if (isNumber(w[0])) {
                    xWord = w[0];
                    yWord = w[1];
                } else {
                    name = w[0];
                    slopeWord = w[1];
                }
                barWord = w[2];
            } else if (isNumber(w[0])) {
                xWord = w[0];
                yWord = w[1];
                slopeWord = w[2];
            } else {
                name = w[0];
                xWord = w[1];
                yWord = w[2];
            }
            return true;
        case 4:
            // Four words leave out one of the five roles: the name, the slope or the bar. When the
            // last word names no bar it is read as a slope, so "Slj J1 10 20 B9" with no bar B9
            // fails with the slope's error code and not with the unknown bar's.
            if (isBar(w[3]) && isNumber(w[0])) {
                xWord = w[0];
                yWord = w[1];
                slopeWord = w[2];
                barWord = w[3];
            } else if (isBar(w[3])) {
                name = w[0];
                xWord = w[1];
                yWord = w[2];
                barWord = w[3];
            } else {
                name = w[0];
                xWord = w[1];
                yWord = w[2];
                slopeWord = w[3];
            }
            return true;
        default:
            // Five words fill all the roles in the order of the usage text, so nothing has to be
            // told apart; the values are checked later in run. The maximum of 5 in the texts of
            // both commands keeps longer lines away from this branch.
            name = w[0];
            xWord = w[1];
            yWord = w[2];
            slopeWord = w[3];
            barWord = w[4];
            return true;
        }
    }

    // 0 for "Slj" and 1 for "PoB"; fixed when the command is built, because one command object
    // serves many lines.
    const unsigned char locked_;
};
const CommandTexts mdlCmdStrMng_CreateSlj_XYB::kTexts{
    "mdlCmdStrMng_CreateSlj_XYB", "Slj",
    "Slj [id] [<x-coord> <y-coord>] [<slope in degree>] [<bar>]",
    "Generate a sliding joint on bar near position (x,y) or (0,0).", 0, 5};

// The same joint held at its distance along the bar: a point of the bar, which turns with it.
class mdlCmdStrMng_CreatePoB_XYB : public mdlCmdStrMng_CreateSlj_XYB {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreatePoB_XYB(InternalSymbolCommander& c)
        : mdlCmdStrMng_CreateSlj_XYB(c, kTexts, 1) {}
};
const CommandTexts mdlCmdStrMng_CreatePoB_XYB::kTexts{
    "mdlCmdStrMng_CreatePoB_XYB", "PoB",
    "PoB [id] [<x-coord> <y-coord>] [<slope in degree>] [<bar>]",
    "Generate a point on a bar near position (x,y) or (0,0).", 0, 5};

// ---- polar points: "PoW" and "PiLP" ----

// The point at (x, y) in the frame of the reference point and direction: its distance from the
// reference, and its angle atan2(y - py, x - px) counted from the direction's present value.
PtInLocPolar* createPolarAt(SymbolManager& symbols, SymbolPoint* reference,
                            SymbolParam* direction, double x, double y, const char* name) {
    // Both pointers must be non-null; the callers check this first. With the reference at (1, 1),
    // the point at (4, 5) and a direction value of 0.5, the differences are 3 and 4, the distance
    // is 5 and the angle 0.927 - 0.5 = 0.427 in radians. The difference is not brought back into
    // one turn, so it can lie below -pi or above pi.
    const double dx = x - reference->x();
    const double dy = y - reference->y();
    return symbols.createPtInLocPolar(reference, direction, std::hypot(dx, dy),
                                      std::atan2(dy, dx) - direction->getValue(), name, nullptr);
}

class mdlCmdStrMng_CreatePoW_XYW : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreatePoW_XYW(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        // Index of the x word: 1 when a name comes first, otherwise 0. The later words are counted
        // from it, so the three-word and four-word forms share the same code.
        const std::size_t first = words.size() == 4 ? 1 : 0;
        double x = 0.0;
        double y = 0.0;
        if (!readPosition(code, words[first], words[first + 1], x, y)) return false;
        Wheel* wheel = symbols().findWheel(words[first + 2]);
        // createPolarAt reads the centre and the direction through their pointers, so a wheel that
        // lacks its rim, its centre or its direction is refused here, with the same code as a name
        // that is no wheel.
        if (wheel == nullptr || wheel->rim() == nullptr || wheel->rim()->center() == nullptr ||
            wheel->referenceDirection() == nullptr)
            return failOn(code, MEC_unknownWheel, words[first + 2]);
        return created(code, createPolarAt(symbols(), wheel->rim()->center(),
                                           wheel->referenceDirection(), x, y,
                                           first == 1 ? words[0] : nullptr));
    }
};
const CommandTexts mdlCmdStrMng_CreatePoW_XYW::kTexts{
    "mdlCmdStrMng_CreatePoW_XYW", "PoW", "PoW [id] <x-coord> <y-coord> <wheel>",
    "Generate a point on a wheel at (x,y).", 3, 4};

class mdlCmdStrMng_CreatePiLP_XYPD : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreatePiLP_XYPD(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        // Five words mean that a name comes first; with four, the x-coordinate does. The reference
        // point and the direction follow two and three places after x.
        const std::size_t first = words.size() == 5 ? 1 : 0;
        double x = 0.0;
        double y = 0.0;
        if (!readPosition(code, words[first], words[first + 1], x, y)) return false;
        SymbolPoint* reference =
            found(code, symbols().findPoint(words[first + 2]), MEC_errorReadingPoint, words[first + 2]);
        if (reference == nullptr) return false;
        SymbolParam* direction =
            found(code, symbols().findParam(words[first + 3]), MEC_errorReadingParamId, words[first + 3]);
        if (direction == nullptr) return false;
        return created(code, createPolarAt(symbols(), reference, direction, x, y,
                                           first == 1 ? words[0] : nullptr));
    }
};
const CommandTexts mdlCmdStrMng_CreatePiLP_XYPD::kTexts{
    "mdlCmdStrMng_CreatePiLP_XYPD", "PiLP", "PiLP [id] <x-coord> <y-coord> <refpoint> <refdir>",
    "Generate a point in a local polar coord system at (x,y). x and y are global coordinates. "
    "refpoint is the local origin and refdir the local reference direction.",
    4, 5};

// ---- two-ended components ----

// Where the two ends of a component are, as the words gave them.
struct Ends {
    // The form says which fields below hold something. coordinates uses both pairs and no point,
    // twoPoints uses p1 and p2 and no pair, and the two mixed forms use p1 with x2 and y2. create
    // must read only the fields of its form.
    enum Form { coordinates, pointFirst, pointLast, twoPoints };
    Form form = coordinates;
    const char* name = nullptr;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;   // pointFirst/pointLast use x2, y2
    SymbolPoint* p1 = nullptr;
    SymbolPoint* p2 = nullptr;                       // the point of pointFirst/pointLast is p1
    int color = DA_black;
    bool relative = false;
};

// Reads the arrangement of the ends and hands them to one factory. A coordinate may be a
// number or the name of a parameter, which gives the parameter's present value: the same
// words that count as coordinate-like when the arrangement is chosen.
class TwoEndedCommand : public ModelCommand {
protected:
    using ModelCommand::ModelCommand;

    // Takes words off the end that are not ends (the arrow's colour and "rel"); false with the
    // code set when too few are left.
    virtual bool takeTrailingWords(int&, std::vector<char*>&, Ends&) const { return true; }
    // Called only after the ends have been read without error, so the points that belong to the
    // form are not null.
    virtual PrincipleElement* create(const Ends& ends) = 0;

    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        Ends ends;
        // This must come before readEnds, which chooses the arrangement by the number of words
        // left: a colour still on the line would be counted as part of an end.
        if (!takeTrailingWords(code, words, ends)) return false;
        if (!readEnds(code, words, ends)) return false;
        return created(code, create(ends));
    }

private:
    bool readCoordinate(int& code, const char* word, double& value, int failCode) const {
        // The number is tried first, so a word that parses as a number keeps that value even when
        // a parameter has the same name. From a parameter only the present value is copied; the
        // component gets a plain coordinate, not a tie to the parameter.
        if (CmdStrManager::parseDouble(word, value)) return true;
        if (SymbolParam* param = symbols().findParam(word)) {
            value = param->getValue();
            return true;
        }
        return failOn(code, failCode, word);
    }

    bool readPoint(int& code, const char* word, SymbolPoint*& point, int failCode) const {
        point = found(code, symbols().findPoint(word), failCode, word);
        return point != nullptr;
    }

    // The point (w[p]) with the coordinates (w[c], w[c + 1]), read in word order.
    bool readPointAndCoordinates(int& code, const std::vector<char*>& w, std::size_t p,
                                 std::size_t c, Ends& ends) const {
        // p and c are word positions, and their order gives the direction. "Bar 0 0 J1" calls this
        // with p = 2 and c = 0, which is pointLast; "Bar J1 5 5" uses p = 0 and c = 1, which is
        // pointFirst. The coordinates go to x2 and y2 in both forms.
        ends.form = p < c ? Ends::pointFirst : Ends::pointLast;
        if (p < c && !readPoint(code, w[p], ends.p1, MEC_unknownPoint1)) return false;
        if (!readCoordinate(code, w[c], ends.x2, MEC_errorReadingX)) return false;
        if (!readCoordinate(code, w[c + 1], ends.y2, MEC_errorReadingY)) return false;
        // For pointFirst the point has already been read and the result is simply true. For
        // pointLast it is read now, after the coordinates, and a failure carries the code of the
        // first point because p1 is the only point of these forms.
        return p < c || readPoint(code, w[p], ends.p1, MEC_unknownPoint1);
    }

    bool readFourCoordinates(int& code, const std::vector<char*>& w, std::size_t c,
                             Ends& ends) const {
        ends.form = Ends::coordinates;
        return readCoordinate(code, w[c], ends.x1, MEC_errorReadingX) &&
               readCoordinate(code, w[c + 1], ends.y1, MEC_errorReadingY) &&
               readCoordinate(code, w[c + 2], ends.x2, MEC_errorReadingX) &&
               readCoordinate(code, w[c + 3], ends.y2, MEC_errorReadingY);
    }

    bool readTwoPoints(int& code, const std::vector<char*>& w, std::size_t p, Ends& ends) const {
        ends.form = Ends::twoPoints;
        return readPoint(code, w[p], ends.p1, MEC_unknownPoint1) &&
               readPoint(code, w[p + 1], ends.p2, MEC_unknownPoint2);
    }

    bool isPoint(const char* word) const { return symbols().findPoint(word) != nullptr; }

    // Chooses by word count and then by what the words name in the drawing at this moment, so the
    // same line can be read differently once a point or parameter of that name exists.
    bool readEnds(int& code, const std::vector<char*>& w, Ends& ends) const {
        switch (w.size()) {
        case 2:
            return readTwoPoints(code, w, 0, ends);
        case 3:
            // Points named like numbers are points: the save names its joints so.
            if (!isCoordinateLike(w[1]) || (isPoint(w[1]) && isPoint(w[2]))) {
                ends.name = w[0];
                return readTwoPoints(code, w, 1, ends);
            }
            if (isCoordinateLike(w[0])) return readPointAndCoordinates(code, w, 2, 0, ends);
            return readPointAndCoordinates(code, w, 0, 1, ends);
        case 4:
            // "Bar 0 0 10 5" is four coordinates without a name. The first word must be a plain
            // number, and none of the others may name a point; otherwise the first word is taken
            // as the component's name.
            if (CmdStrManager::isNumber(w[0]) && symbols().findParam(w[0]) == nullptr &&
                !isPoint(w[1]) && !isPoint(w[2]) && !isPoint(w[3]) && isCoordinateLike(w[1]) &&
                isCoordinateLike(w[3]))
                return readFourCoordinates(code, w, 0, ends);
            ends.name = w[0];
            // After the name, a point comes either first or last. "Bar B1 J1 10 5" has a second
            // word that is no number, so the point leads; in "Bar B1 10 5 J1" the second word is a
            // number and the point is last. If 10 is itself a point and the last word is not, the
            // point leads again.
            if (!CmdStrManager::isNumber(w[1]) || symbols().findParam(w[1]) != nullptr ||
                (isPoint(w[1]) && !isPoint(w[3])))
                return readPointAndCoordinates(code, w, 1, 2, ends);
            return readPointAndCoordinates(code, w, 3, 1, ends);
        case 5:
            ends.name = w[0];
            return readFourCoordinates(code, w, 1, ends);
        default:   // only an arrow's line can still hold more after its trailing words
            // "ForceArrow F1 0 0 10 5 pink" ends here: pink is no colour word, so it stays on the
            // line, six words remain, and the code is CEC_tooManyParams.
            code = w.size() < 2 ? CEC_tooFewParams : CEC_tooManyParams;
            return false;
        }
    }
};

// A component with the forms of the bar. It runs the way its words run, as the arrow
// does: a point written after the coordinates takes its second end, so a saved line whose second
// end alone sits on a joint comes back the same way round.
template <class Element,
          Element* (SymbolManager::*Between)(double, double, double, double, int, const char*,
                                             PrincipleElement*),
          Element* (SymbolManager::*FromPoint)(SymbolPoint*, double, double, int, const char*,
                                               PrincipleElement*),
          Element* (SymbolManager::*ToPoint)(double, double, SymbolPoint*, int, const char*,
                                             PrincipleElement*),
          Element* (SymbolManager::*Joining)(SymbolPoint*, SymbolPoint*, int, const char*,
                                             PrincipleElement*)>
class SegmentCommand : public TwoEndedCommand {
public:
    SegmentCommand(InternalSymbolCommander& c, const CommandTexts& texts)
        : TwoEndedCommand(c, texts) {}

protected:
    // The four template parameters have different signatures, so an alias that names the same
    // overloaded factory four times still gets a different overload in each place. A new component
    // of this kind needs those four overloads, an alias, its texts and an entry in the table at
    // the end.
    PrincipleElement* create(const Ends& e) override {
        SymbolManager& s = symbols();
        switch (e.form) {
        case Ends::coordinates:
            return (s.*Between)(e.x1, e.y1, e.x2, e.y2, 0, e.name, nullptr);
        case Ends::pointFirst:
            return (s.*FromPoint)(e.p1, e.x2, e.y2, 0, e.name, nullptr);
        case Ends::pointLast:
            // readPointAndCoordinates keeps the coordinates of both mixed forms in x2 and y2. Here
            // they are the first end of the component, so they are passed before the point.
            return (s.*ToPoint)(e.x2, e.y2, e.p1, 0, e.name, nullptr);
        case Ends::twoPoints:
            return (s.*Joining)(e.p1, e.p2, 0, e.name, nullptr);
        }
        return nullptr;
    }
};

using mdlCmdStrMng_CreateSBar_PP =
    SegmentCommand<SimpleBar, &SymbolManager::createBar, &SymbolManager::createBar,
                   &SymbolManager::createBar, &SymbolManager::createBar>;
using mdlCmdStrMng_CreateGMec_PP =
    SegmentCommand<GenevaMec, &SymbolManager::createGenevaMec, &SymbolManager::createGenevaMec,
                   &SymbolManager::createGenevaMec, &SymbolManager::createGenevaMec>;
using mdlCmdStrMng_CreateSSpring_PP =
    SegmentCommand<SimpleSpring, &SymbolManager::createSpring, &SymbolManager::createSpring,
                   &SymbolManager::createSpring, &SymbolManager::createSpring>;
using mdlCmdStrMng_CreatePiezoStick_PP =
    SegmentCommand<PiezoStick, &SymbolManager::createPiezoStick, &SymbolManager::createPiezoStick,
                   &SymbolManager::createPiezoStick, &SymbolManager::createPiezoStick>;
using mdlCmdStrMng_CreateLinearDriver_PP =
    SegmentCommand<LinearDriver, &SymbolManager::createLinearDriver, &SymbolManager::createLinearDriver,
                   &SymbolManager::createLinearDriver, &SymbolManager::createLinearDriver>;

// The bounds 2 and 5 span the shortest line, two point names, and the longest, a name with four
// coordinates. These texts stand outside the class because SegmentCommand is shared by several
// commands and has none of its own.
const CommandTexts kBarTexts{
    "mdlCmdStrMng_CreateSBar_PP", "Bar", "Bar [id] <point 1> <point 2>",
    "Generate a simple bar between point1 and point2). point may be a name of an existing point "
    "or xy-coordinates.",
    2, 5};
const CommandTexts kGenevaTexts{
    "mdlCmdStrMng_CreateGMec_PP", "GenevaMec4", "GenevaMec4 [id] <point 1> <point 2>",
    "Generate a geneva mechanism between point1 and point2). point may be a name of an existing "
    "point or xy-coordinates.",
    2, 5};
const CommandTexts kSpringTexts{
    "mdlCmdStrMng_CreateSSpring_PP", "Spring", "Spring [id] <point 1> <point 2>",
    "Generate a simple spring between point1 and point2. point may be a name of an existing "
    "point or xy-coordinates.",
    2, 5};
const CommandTexts kPiezoTexts{
    "mdlCmdStrMng_CreatePiezoStick_PP", "PiezoStick", "PiezoStick [id] <point 1> <point 2>",
    "Generate a piezo stick between point1 and point2). point may be a name of an existing point "
    "or xy-coordinates.",
    2, 5};
const CommandTexts kLinearDriverTexts{
    "mdlCmdStrMng_CreateLinearDriver_PP", "LinDrv", "LinDrv [id] <point 1> <point 2>",
    "Generate a linear driver between point1 and point2). point may be a name of an existing "
    "point or xy-coordinates.",
    2, 5};

// The arrow runs the way the words run: from a point written first, to a point written last.
class mdlCmdStrMng_CreateForceArrow_PP : public TwoEndedCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateForceArrow_PP(InternalSymbolCommander& c)
        : TwoEndedCommand(c, kTexts) {}

protected:
    // "rel" last, then a colour word before it.
    bool takeTrailingWords(int& code, std::vector<char*>& words, Ends& ends) const override {
        // "rel" is looked for only in last place. In "ForceArrow F1 J1 J2 red rel" first rel and
        // then red is removed, leaving a name and two points. Written as "red" after "rel", the
        // colour is removed but rel stays and is read as part of the ends.
        if (!words.empty() && std::strcmp(words.back(), "rel") == 0) {
            ends.relative = true;
            words.pop_back();
        }
        if (!words.empty()) {
            // One colour word at most is taken off. A last word such as red is always taken as the
            // colour, even when a point of that name exists.
            const int colour = parseColorName(words.back());
            if (colour >= 0) {
                ends.color = colour;
                words.pop_back();
            }
        }
        // split counted the words before the trailing ones were removed, so the minimum is checked
        // again: "ForceArrow J1 red" has two words but only one end left.
        if (words.size() >= 2) return true;
        code = CEC_tooFewParams;
        return false;
    }

    PrincipleElement* create(const Ends& e) override {
        SymbolManager& s = symbols();
        switch (e.form) {
        case Ends::coordinates:
            return s.createForceArrow(e.x1, e.y1, e.x2, e.y2, 0, e.name, e.color, e.relative,
                                      nullptr);
        case Ends::pointFirst:
            return s.createForceArrow(e.p1, e.x2, e.y2, 0, e.name, e.color, e.relative, nullptr);
        // The coordinates come before the point in the call, so the arrow starts at the
        // coordinates and ends at the point, as the words were written.
        case Ends::pointLast:
            return s.createForceArrow(e.x2, e.y2, e.p1, 0, e.name, e.color, e.relative, nullptr);
        case Ends::twoPoints:
            return s.createForceArrow(e.p1, e.p2, 0, e.name, e.color, e.relative, nullptr);
        }
        return nullptr;
    }
};
// The maximum of 7 is a name, four coordinates, a colour and "rel". Another trailing word would
// need a higher bound here as well as a step in takeTrailingWords.
const CommandTexts mdlCmdStrMng_CreateForceArrow_PP::kTexts{
    "mdlCmdStrMng_CreateForceArrow_PP", "ForceArrow",
    "ForceArrow [id] <point 1> <point 2> [<color>] [rel]",
    "Generate a force arrow between point1 and point2. point may be a name of an existing point "
    "or xy-coordinates. Use rel to generate relative arrows (e.g. used in chains).",
    2, 7};

// ---- "Wheel" ----

class mdlCmdStrMng_CreateWheel : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateWheel(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // The start angle is taken as it stands: the wheel's own line writes it in that unit.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        const std::size_t first = words.size() == 5 ? 1 : 0;
        double values[4] = {};
        // Runs parallel to values: the code at index i belongs to the i-th number after the
        // optional name, in the order x, y, radius, start angle. Changing the order of the words
        // means changing this table and the factory call together.
        static const int kCodes[4] = {MEC_errorReadingX, MEC_errorReadingY,
                                      MEC_errorReadingRadius, MEC_errorReadingAngleValue};
        for (std::size_t i = 0; i < 4; ++i)
            if (!readNumber(code, words[first + i], kCodes[i], values[i])) return false;
        return created(code, symbols().createWheel(values[0], values[1], values[2], values[3], 0,
                                                   first == 1 ? words[0] : nullptr, nullptr));
    }
};
const CommandTexts mdlCmdStrMng_CreateWheel::kTexts{
    "mdlCmdStrMng_CreateWheel", "Wheel", "Wheel [id] <mid x> <mid y> <radius> <start angle>",
    "Generate a wheel.", 4, 5};

// ---- "Connect" ----

class mdlCmdStrMng_CreateCnct2 : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateCnct2(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        // Both names are looked up before anything is connected, so an unknown second element
        // leaves the drawing as it was. Separate codes tell which of the two words was wrong.
        PrincipleElement* first = found(code, symbols().findElement(words[0]), CEC_firstIdUnknown, words[0]);
        if (first == nullptr) return false;
        PrincipleElement* second =
            found(code, symbols().findElement(words[1]), CEC_secondIdUnknown, words[1]);
        if (second == nullptr) return false;
        // Any two elements get this far; whether the pair can be joined is decided by connectBars,
        // and its refusal is reported as MEC_cannotConnect without noting a word.
        if (symbols().connectBars(first, second)) return true;
        code = MEC_cannotConnect;
        return false;
    }
};
const CommandTexts mdlCmdStrMng_CreateCnct2::kTexts{
    "mdlCmdStrMng_CreateCnct2", "Connect", "Connect <idObj1> <idObj2>",
    "Define a connection between 2 objects, e.g. a joint and a bar.", 2, 2};

template <class Command>
CmdDescription* make(InternalSymbolCommander& commander) {
    // The new description belongs to whoever called the maker; CmdStrManager::addCommand takes it
    // over only when it succeeds.
    return new Command(commander);
}

// Texts is a reference fixed at compile time, so it must name an object with static storage, such
// as the constants above. This gives a command that needs its texts from outside a maker with the
// same signature as make.
template <class Command, const CommandTexts& Texts>
CmdDescription* makeWith(InternalSymbolCommander& commander) {
    return new Command(commander, Texts);
}

}  // namespace

// The table is built on the first call and shared afterwards. It holds words and functions only;
// no command exists until its maker is called. Each word repeats the command word in that
// command's texts, so a renamed command has to be changed in both places.
const std::vector<CommandMaker>& componentCommands() {
    static const std::vector<CommandMaker> commands{
        {"Swj", make<mdlCmdStrMng_CreateSwj_XY>},
        {"Rgj", make<mdlCmdStrMng_CreateRgj_XY>},
        {"ObjNode", make<mdlCmdStrMng_CreateObjNode_XY>},
        {"CnsNode", make<mdlCmdStrMng_CreateCnsNode>},
        {"Slj", make<mdlCmdStrMng_CreateSlj_XYB>},
        {"PoB", make<mdlCmdStrMng_CreatePoB_XYB>},
        {"PoW", make<mdlCmdStrMng_CreatePoW_XYW>},
        {"PiLP", make<mdlCmdStrMng_CreatePiLP_XYPD>},
        {"Bar", makeWith<mdlCmdStrMng_CreateSBar_PP, kBarTexts>},
        {"GenevaMec4", makeWith<mdlCmdStrMng_CreateGMec_PP, kGenevaTexts>},
        {"Spring", makeWith<mdlCmdStrMng_CreateSSpring_PP, kSpringTexts>},
        {"PiezoStick", makeWith<mdlCmdStrMng_CreatePiezoStick_PP, kPiezoTexts>},
        {"LinDrv", makeWith<mdlCmdStrMng_CreateLinearDriver_PP, kLinearDriverTexts>},
        {"ForceArrow", make<mdlCmdStrMng_CreateForceArrow_PP>},
        {"Wheel", make<mdlCmdStrMng_CreateWheel>},
        {"Connect", make<mdlCmdStrMng_CreateCnct2>},
    };
    return commands;
}
