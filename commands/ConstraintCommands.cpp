// commands/ConstraintCommands.cpp
//
// The constraint commands: the geometric constraints between points, lines and circles, the
// half-space hint and the equations between parameters. Each looks its operands up by name,
// turns number words into constant parameters where a parameter is expected and calls one
// factory of the drawing. The line's prefixes reach them through the commander: "CNInactive"
// switches the new constraint off, "Modifier" sets the relation of those that take one.
//
// Every word is checked before the first parameter is made, so a refused line adds nothing.
#include "commands/ModelCommand.h"
#include "commands/mdlCmdErrorManager.h"
#include "elements/PrincipleElement.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolCnsGeometric.h"
#include "elements/SymbolCnsRelations.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"

#include <cstring>
#include <vector>

namespace {

// Wraps a constructor, whose address cannot be taken, in a function with one signature that the
// command table can store. The object comes from new and is handed to the caller as a raw pointer;
// nothing here keeps it.
template <class Command>
CmdDescription* make(InternalSymbolCommander& commander) {
    return new Command(commander);
}

// Transfer status of the constants made from number words: 1 for dimensions and the unary
// relations, 2 for the linear equation (which reuses the drawing's standard constants).
constexpr int kConstantStatus = 1;
constexpr int kLinearConstantStatus = 2;

// Compares the whole word and is case-sensitive, so "l" does not match "L" and "+3" does not match
// "+". Neither pointer may be null.
bool isWord(const char* word, const char* expected) { return std::strcmp(word, expected) == 0; }

// What every constraint command shares: relation words, the prefixes' effect and the end of a
// creation.
class ConstraintCommand : public ModelCommand {
protected:
    using ModelCommand::ModelCommand;

    // A word the solver takes as a relation: "==", ">=", "<=", ">", "<", "!=".
    bool isRelation(const char* word) const {
        // Without a solver no word counts as a relation, and this changes how a line is read, not
        // only whether it passes: "LnEq y >= x" would then be taken as id "y", left side ">=" and
        // right side "x".
        cs_virtInterface2d* solver = symbols().solver();
        return word != nullptr && solver != nullptr && solver->isValidRelation(word);
    }
    // The "Modifier" prefix of the line wins over a relation written in the command.
    const char* relationFor(const char* written) const {
        // The result may point into the commander's own string, so it is good only until the
        // prefix is undone at the end of the line. With "Modifier >=" in front of "LnEq y == x"
        // the factory gets ">="; with neither a prefix nor a written relation it gets null.
        const auto& modifier = commander().currentModifier;
        return modifier ? modifier->c_str() : written;
    }
    // Fails the command when the word is neither a parameter name nor a number.
    bool checkValueWord(int& code, const char* word, int errorCode) const {
        // A null word stands for an optional operand that was not written and passes. Callers can
        // therefore check every role of a line without first asking which ones are present.
        if (word == nullptr || isCoordinateLike(word)) return true;
        return failOn(code, errorCode, word);
    }
    // The factory's result; a constraint made on a "CNInactive" line starts switched off.
    bool finish(int& code, PrincipleElement* made) const {
        // The result of the factory is tested first, because the switch-off below needs an
        // existing element. The factories are not told about the prefix, so a command that
        // returned its element without coming through here would ignore "CNInactive".
        if (!created(code, made)) return false;
        if (commander().inactiveNext) symbols().setConstraintInactive(made);
        return true;
    }
};

// One of the drawing's typed look-ups by name.
template <class Element>
using Finder = Element* (SymbolManager::*)(const char*) const;

// The two-operand constraints without a value: [id] first second.
template <class First, class Second>
class PairCommand : public ConstraintCommand {
protected:
    // Pairs each look-up with the code reported when it fails. The two finders are separate
    // because the operands may be of different kinds, such as a point and a line.
    struct Operands {
        Finder<First> findFirst;
        int firstCode;
        Finder<Second> findSecond;
        int secondCode;
    };

    PairCommand(InternalSymbolCommander& c, const CommandTexts& texts, Operands operands)
        : ConstraintCommand(c, texts), operands_(operands) {}

    // Called only once both operands have been found, so neither pointer is null. The name is null
    // when the line carries no id.
    virtual PrincipleElement* create(First* first, Second* second, const char* name) = 0;

    // Splits the line, looks both operands up from left to right and passes them to the derived
    // class's factory call. If both names are unknown, the first one decides the error code, since
    // the second is not looked up any more.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        // A third word can only be a leading id, as these commands take no value. "VonL c p l"
        // gives name "c", first operand "p" and second operand "l", while "VonL p l" starts at
        // index 0. The indexing below needs at least two words.
        const bool named = words.size() == 3;
        const char* firstWord = words[named ? 1 : 0];
        First* first =
            found(code, (symbols().*operands_.findFirst)(firstWord), operands_.firstCode, firstWord);
        if (first == nullptr) return false;
        const char* secondWord = words[named ? 2 : 1];
        Second* second =
            found(code, (symbols().*operands_.findSecond)(secondWord), operands_.secondCode, secondWord);
        if (second == nullptr) return false;
        return finish(code, create(first, second, named ? words[0] : nullptr));
    }

private:
    Operands operands_;
};

// The dimensions: [id] first second [value]. A value is a parameter name or a number, the
// number scaled (degrees to radians for an angle) and made a constant.
template <class Operand>
class DimensionCommand : public ConstraintCommand {
protected:
    // One finder serves both operands, which are of the same type, but the codes differ by
    // position. The scale applies to a value written as a number; 1.0 leaves it unchanged.
    struct Operands {
        Finder<Operand> find;
        int firstCode;
        int secondCode;
        int valueCode;
        double numberScale;
    };

    DimensionCommand(InternalSymbolCommander& c, const CommandTexts& texts, Operands operands)
        : ConstraintCommand(c, texts), operands_(operands) {}

    // value null: the factory makes the element its own.
    virtual PrincipleElement* create(Operand* first, Operand* second, SymbolParam* value,
                                     const char* name) = 0;

    // Decides first whether the line starts with an id, then looks up both operands, then checks
    // the value word, and only then turns that word into a parameter. Keep this order: making the
    // parameter earlier would leave a constant behind for a line that is refused afterwards.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        // Three words are "first second value" when the third can be a value, else
        // "id first second". A third word naming an operand while the first names none is an
        // operand named like a number ("VtoV v A 7"), as the save writes it.
        SymbolManager& document = symbols();
        // A local copy of the member pointer lets the lambda below capture it by value without
        // capturing this.
        const Finder<Operand> find = operands_.find;
        const auto isOperand = [&document, find](const char* word) {
            return (document.*find)(word) != nullptr;
        };
        // Traced for three words: in "VtoV A B 7" the 7 can be a value and no point is called 7,
        // so there is no id. In "VtoV v A 7", with a point called 7 and none called v, the line is
        // named. If the first and third words both name points and the third can also be a value,
        // it is read as the value.
        const bool named =
            words.size() == 4 ||
            (words.size() == 3 && (!isCoordinateLike(words[2]) ||
                                   (isOperand(words[2]) && !isOperand(words[0]))));
        const char* name = named ? words[0] : nullptr;
        const char* firstWord = words[named ? 1 : 0];
        const char* secondWord = words[named ? 2 : 1];
        // The value follows the second operand, at index 2 without an id and 3 with one. For "VtoV
        // A B", and for three words that begin with an id, that index equals the word count, so
        // the value word stays null.
        const std::size_t valueAt = named ? 3 : 2;
        const char* valueWord = valueAt < words.size() ? words[valueAt] : nullptr;

        Operand* first = found(code, (symbols().*operands_.find)(firstWord), operands_.firstCode, firstWord);
        if (first == nullptr) return false;
        Operand* second =
            found(code, (symbols().*operands_.find)(secondWord), operands_.secondCode, secondWord);
        if (second == nullptr) return false;
        // The last check before anything is made. It comes after both look-ups, so a wrong operand
        // is reported ahead of a wrong value.
        if (!checkValueWord(code, valueWord, operands_.valueCode)) return false;
        SymbolParam* value = nullptr;
        // Skipped when no value was written, because a null value has a meaning of its own for the
        // factory.
        if (valueWord != nullptr)
            value = valueOperand(valueWord, kConstantStatus, operands_.numberScale);
        // Null is an error only if a value word was present. Testing the pointer alone would
        // refuse the valid short form "VtoV A B".
        if (valueWord != nullptr && value == nullptr) {
            code = MEC_notCreated;
            return false;
        }
        return finish(code, create(first, second, value, name));
    }

private:
    Operands operands_;
};

// The one dimension that hands a relation to its factory. Its syntax has no place for a relation,
// so one can only come from the "Modifier" prefix.
class mdlCmdStrMng_CreateVtoV_PP : public DimensionCommand<SymbolPoint> {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateVtoV_PP(InternalSymbolCommander& c)
        : DimensionCommand(c, kTexts, {&SymbolManager::findPoint, MEC_unknownPoint1,
                                       MEC_unknownPoint2, MEC_errorReadingDistance, 1.0}) {}

protected:
    PrincipleElement* create(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* distance,
                             const char* name) override {
        // There is no written relation to fall back on, so the factory receives null here unless
        // the line has a "Modifier".
        return symbols().createVtoV(p1, p2, distance, name, nullptr, relationFor(nullptr));
    }
};
const CommandTexts mdlCmdStrMng_CreateVtoV_PP::kTexts{
    "mdlCmdStrMng_CreateVtoV_PP", "VtoV", "VtoV [id] <point 1> <point 2> [<dist>]",
    "Generate a distance constraint between point1 and point2. <point> is a name of an existing "
    "point. <dist> may be a name of a defined arg or a value.",
    2, 4};

// The slope passes as written, not converted from degrees.
class mdlCmdStrMng_CreateVslV_PP : public DimensionCommand<SymbolPoint> {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateVslV_PP(InternalSymbolCommander& c)
        : DimensionCommand(c, kTexts, {&SymbolManager::findPoint, MEC_unknownPoint1,
                                       MEC_unknownPoint2, MEC_errorReadingSlope, 1.0}) {}

protected:
    PrincipleElement* create(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* slope,
                             const char* name) override {
        // The relation of a "Modifier" prefix is not passed on here, unlike for VtoV.
        return symbols().createVslV(p1, p2, slope, name, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreateVslV_PP::kTexts{
    "mdlCmdStrMng_CreateVslV_PP", "VslV", "VslV [id] <point1> <point2> [<slope>]",
    "Generate a slope constraint between point1 and point2. <point> is a name of an existing "
    "point. <slope> may be a name of a defined arg or a value.",
    2, 4};

class mdlCmdStrMng_CreateLtoL_LL : public DimensionCommand<SymbolLine> {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateLtoL_LL(InternalSymbolCommander& c)
        : DimensionCommand(c, kTexts, {&SymbolManager::findLine, MEC_unknownLine1,
                                       MEC_unknownLine2, MEC_errorReadingDistance, 1.0}) {}

protected:
    // A "Modifier" on the line is accepted and ignored.
    PrincipleElement* create(SymbolLine* l1, SymbolLine* l2, SymbolParam* distance,
                             const char* name) override {
        return symbols().createLtoL(l1, l2, distance, name, nullptr, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreateLtoL_LL::kTexts{
    "mdlCmdStrMng_CreateLtoL_LL", "LtoL", "LtoL [id] <line 1> <line 2> [<dist>]",
    "Generate a parallel distance constraint between line1 and line2. <line> is a name of an "
    "existing line. <dist> may be a name of a defined arg or a value.",
    2, 4};

// A number is degrees; a parameter name is taken as it is (its value is radians).
class mdlCmdStrMng_CreateLagL_LL : public DimensionCommand<SymbolLine> {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateLagL_LL(InternalSymbolCommander& c)
        : DimensionCommand(c, kTexts, {&SymbolManager::findLine, MEC_unknownLine1,
                                       MEC_unknownLine2, MEC_errorReadingAngleValue, kRadPerDeg}) {}

protected:
    PrincipleElement* create(SymbolLine* l1, SymbolLine* l2, SymbolParam* angle,
                             const char* name) override {
        // The angle arrives already converted when it was written as a number: 90 comes in as
        // about 1.5708. Scaling again here would convert it twice. It is null when the line gives
        // no angle.
        return symbols().createLagL(l1, l2, angle, name, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreateLagL_LL::kTexts{
    "mdlCmdStrMng_CreateLagL_LL", "LagL", "LagL [id] <line1> <line2> [<angle>]",
    "Generate an angle constraint between line1 and line2. <line> is a name of an existing line. "
    "<angle> may be a name of a defined arg or a value.",
    2, 4};

class mdlCmdStrMng_CreateVeqV_PP : public PairCommand<SymbolPoint, SymbolPoint> {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateVeqV_PP(InternalSymbolCommander& c)
        : PairCommand(c, kTexts, {&SymbolManager::findPoint, MEC_unknownPoint1,
                                  &SymbolManager::findPoint, MEC_unknownPoint2}) {}

protected:
    PrincipleElement* create(SymbolPoint* p1, SymbolPoint* p2, const char* name) override {
        return symbols().createVeqV(p1, p2, name, nullptr);
    }
};
// The closing limits of two and three words match the two layouts that the shared pair code can
// index, without and with an id. The other pair commands use the same limits.
const CommandTexts mdlCmdStrMng_CreateVeqV_PP::kTexts{
    "mdlCmdStrMng_CreateVeqV_PP", "VeqV", "VeqV [id] <point 1> <point 2>",
    "Generate an equality constraint between point1 and point2. <point> is a name of an existing "
    "point.",
    2, 3};

class mdlCmdStrMng_CreateLeqL_LL : public PairCommand<SymbolLine, SymbolLine> {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateLeqL_LL(InternalSymbolCommander& c)
        : PairCommand(c, kTexts, {&SymbolManager::findLine, MEC_unknownLine1,
                                  &SymbolManager::findLine, MEC_unknownLine2}) {}

protected:
    PrincipleElement* create(SymbolLine* l1, SymbolLine* l2, const char* name) override {
        return symbols().createLeqL(l1, l2, name, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreateLeqL_LL::kTexts{
    "mdlCmdStrMng_CreateLeqL_LL", "LeqL", "LeqL [id] <line 1> <line 2>",
    "Generate an equality constraint between line1 and line2. <line> is a name of an existing "
    "line.",
    2, 3};

// The operands are of different kinds, so their order on the line is fixed: point first, line
// second. The codes follow the position, which is why the line is reported as the second operand
// although it is the only line.
class mdlCmdStrMng_CreateVonL_VL : public PairCommand<SymbolPoint, SymbolLine> {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateVonL_VL(InternalSymbolCommander& c)
        : PairCommand(c, kTexts, {&SymbolManager::findPoint, MEC_unknownPoint1,
                                  &SymbolManager::findLine, MEC_unknownLine2}) {}

protected:
    PrincipleElement* create(SymbolPoint* p, SymbolLine* l, const char* name) override {
        return symbols().createVonL(p, l, name, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreateVonL_VL::kTexts{
    "mdlCmdStrMng_CreateVonL_VL", "VonL", "VonL [id] <point> <line>",
    "Generate a point on line constraint between <point> and <line>. <point> is a name of an "
    "existing point, <line> is the name of an existing line.",
    2, 3};

// The point comes first and the circle second; the first word is searched among the points only
// and the second among the circles only.
class mdlCmdStrMng_CreateVonC_VC : public PairCommand<SymbolPoint, SymbolCircle> {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateVonC_VC(InternalSymbolCommander& c)
        : PairCommand(c, kTexts, {&SymbolManager::findPoint, MEC_unknownPoint1,
                                  &SymbolManager::findCircle, MEC_unknownCircle2}) {}

protected:
    PrincipleElement* create(SymbolPoint* p, SymbolCircle* circle, const char* name) override {
        return symbols().createVonC(p, circle, name, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreateVonC_VC::kTexts{
    "mdlCmdStrMng_CreateVonC_VC", "VonC", "VonC [id] <point> <circle>",
    "Generate a point on circle constraint between <point> and <circle>. <point> is a name of an "
    "existing point, <circle> is the name of an existing circle.",
    2, 3};

// The line must be written before the circle. The words are not tried the other way round, so a
// circle's name in first place is reported as an unknown line, unless a line has that name too.
class mdlCmdStrMng_CreateLtgC_LC : public PairCommand<SymbolLine, SymbolCircle> {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateLtgC_LC(InternalSymbolCommander& c)
        : PairCommand(c, kTexts, {&SymbolManager::findLine, MEC_unknownLine1,
                                  &SymbolManager::findCircle, MEC_unknownCircle2}) {}

protected:
    PrincipleElement* create(SymbolLine* l, SymbolCircle* circle, const char* name) override {
        return symbols().createLtgC(l, circle, name, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreateLtgC_LC::kTexts{
    "mdlCmdStrMng_CreateLtgC_LC", "LtgC", "LtgC [id] <line> <circle>",
    "Generate a line tangent circle constraint between <line> and <circle>. <line> is the name of "
    "an existing line, <circle> is the name of an existing circle.",
    2, 3};

class mdlCmdStrMng_CreateCtgC_CC : public PairCommand<SymbolCircle, SymbolCircle> {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateCtgC_CC(InternalSymbolCommander& c)
        : PairCommand(c, kTexts, {&SymbolManager::findCircle, MEC_unknownCircle1,
                                  &SymbolManager::findCircle, MEC_unknownCircle2}) {}

protected:
    PrincipleElement* create(SymbolCircle* c1, SymbolCircle* c2, const char* name) override {
        return symbols().createCtgC(c1, c2, name, nullptr);
    }
};
const CommandTexts mdlCmdStrMng_CreateCtgC_CC::kTexts{
    "mdlCmdStrMng_CreateCtgC_CC", "CtgC", "CtgC [id] <circle1> <circle2>",
    "Generate a circle tangent circle constraint between <circle1> and <circle2>. <circle1> & "
    "<circle2> are names of existing circles.",
    2, 3};

class mdlCmdStrMng_CreateXHS_PPP : public ConstraintCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateXHS_PPP(InternalSymbolCommander& c)
        : ConstraintCommand(c, kTexts) {}

protected:
    // The side word is checked before any look-up. "R" must make a right-hand hint, the one
    // the hint writes back as "R"; the factory's flag asks for the left half-plane.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        // Index of the side word: 0 for four words, 1 for five, where an id comes first. The rest
        // of the method counts from it, so the layout is decided only here.
        const std::size_t at = words.size() == 5 ? 1 : 0;
        int leftSide = 0;
        if (isWord(words[at], "L")) {
            leftSide = 1;
        } else if (!isWord(words[at], "R")) {
            return failOn(code, MEC_badSide, words[at]);
        }
        // Runs parallel to the point array, so the code tells which of the three names was not
        // found.
        const int codes[] = {MEC_unknownPoint1, MEC_unknownPoint2, MEC_unknownPoint3};
        SymbolPoint* points[3] = {};
        // The points follow the side word directly. With an id, the last pass reads index 1 + 1 +
        // 2 = 4, the fifth and last word; without one it reads index 3 of four. The first unknown
        // name ends the command before the hint is made.
        for (int i = 0; i < 3; ++i) {
            points[i] = found(code, symbols().findPoint(words[at + 1 + i]), codes[i], words[at + 1 + i]);
            if (points[i] == nullptr) return false;
        }
        const char* name = at == 1 ? words[0] : nullptr;
        // Ending through the shared step means that "CNInactive" acts on a hint as it does on the
        // other constraints.
        return finish(code, symbols().createHintXHS(points[0], points[1], points[2], leftSide,
                                                    name, nullptr));
    }
};
// The limits of four and five words are what the index arithmetic in run depends on: the side,
// three points and an optional id.
const CommandTexts mdlCmdStrMng_CreateXHS_PPP::kTexts{
    "mdlCmdStrMng_CreateXHS_PPP", "XHS", "XHS [<id>] <X> <point 1> <point 2> <point 3>",
    "Generate an RHS-hint for point1, point2 and point3. <point> is a name of an existing "
    "point.<X> must be R for RHS and L for LHS.",
    4, 5};

// The roles of the words of a "LnEq" line; null for a role that is absent.
struct LinearWords {
    // The order of these fields is the column order of the brace lists in arrange, so moving one
    // without the other would silently swap roles. The pointers refer to the text of the split
    // line and are not copies.
    const char* id = nullptr;
    const char* y = nullptr;
    const char* relation = nullptr;
    const char* m = nullptr;
    const char* x = nullptr;
    const char* n = nullptr;
};

// y = m * x + n: the relation slot and the "*" and "+" markers say which words are present.
class mdlCmdStrMng_CreateLnEq_YmMXN : public ConstraintCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CreateLnEq_YmMXN(InternalSymbolCommander& c)
        : ConstraintCommand(c, kTexts) {}

protected:
    // Works in three stages: arrange gives each word a role by its position, the four value words
    // are checked, and then the parameters are made and passed to the factory. For "LnEq y 2 * x +
    // 3" the roles are y = "y", m = "2", x = "x" and n = "3".
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        LinearWords at;
        if (!arrange(words, at)) {
            code = MEC_lnEqSymbol;
            return false;
        }
        // Checked in the order y, m, x, n, and the first bad word decides the code. A factor or
        // offset that was not written is null and passes.
        if (!checkValueWord(code, at.y, MEC_lnEqY) || !checkValueWord(code, at.m, MEC_lnEqM) ||
            !checkValueWord(code, at.x, MEC_lnEqX) || !checkValueWord(code, at.n, MEC_lnEqN))
            return false;
        // Can be read without a null test, as can x below: every form that arrange accepts fills
        // both. Only the factor and the offset may be missing, and they go through operandOr.
        SymbolParam* y = valueOperand(at.y, kLinearConstantStatus);
        SymbolParam* m = operandOr(at.m, 1.0);
        SymbolParam* x = valueOperand(at.x, kLinearConstantStatus);
        SymbolParam* n = operandOr(at.n, 0.0);
        if (!y || !m || !x || !n) {
            code = MEC_notCreated;
            return false;
        }
        // A relation written on the line is only the fallback here; a "Modifier" replaces it. With
        // neither, the factory receives null.
        return finish(code, symbols().createLnEq(y, m, x, n, at.id, nullptr,
                                                 relationFor(at.relation)));
    }

private:
    // An absent factor is 1, an absent offset 0: the drawing's standard constants.
    SymbolParam* operandOr(const char* word, double absent) const {
        if (word != nullptr) return valueOperand(word, kLinearConstantStatus);
        return symbols().createParam(absent, kLinearConstantStatus, nullptr, nullptr);
    }

    // False for an arrangement that fits no form. A relation in a position that is not tested
    // passes as written; the element keeps only what the solver accepts.
    bool arrange(const std::vector<char*>& w, LinearWords& at) const {
        // Does not check the index, so a case may only ask for positions below its own word count.
        auto is = [&w](std::size_t i, const char* marker) { return isWord(w[i], marker); };
        char* const none = nullptr;
        //        id    y     relation m     x     n
        switch (w.size()) {
        case 2:
            // The shortest form, "y x", which amounts to y = 1 * x + 0 once the absent roles are
            // filled in.
            at = {none, w[0], none, none, w[1], none};
            return true;
        case 3:
            // Only the middle word separates the two readings: "y >= x" has a relation there, "id
            // y x" does not.
            if (isRelation(w[1])) at = {none, w[0], w[1], none, w[2], none};
            else at = {w[0], w[1], none, none, w[2], none};
            return true;
        case 4:
            // The third word decides: "y x + n", "y m * x", or else "id y relation x". The last
            // form is the fallback, so its relation word is stored without having been tested.
            if (is(2, "+")) at = {none, w[0], none, none, w[1], w[3]};
            else if (is(2, "*")) at = {none, w[0], none, w[1], w[3], none};
            else at = {w[0], w[1], w[2], none, w[3], none};
            return true;
        case 5: {
            // Two independent choices give four forms. A relation as second word means there is no
            // id, and the fourth word tells a factor from an offset. "y >= 2 * x" gives relation
            // ">=", m = "2" and x = "x"; "id y x + 3" gives an id, no relation and n = "3".
            const bool related = isRelation(w[1]);
            char* const id = related ? none : w[0];
            char* const y = related ? w[0] : w[1];
            char* const relation = related ? w[1] : none;
            if (is(3, "*")) at = {id, y, relation, w[2], w[4], none};
            else if (is(3, "+")) at = {id, y, relation, none, w[2], w[4]};
            else return false;
            return true;
        }
        case 6:
            // The order of the tests matters, since "y m * x + n" and "id y relation x + n" both
            // have "+" as fifth word. The "*" in third place must be tested first; otherwise "y 2
            // * x + 3" would be read with "y" as id, "2" as left side and "*" as relation.
            if (is(4, "*")) at = {w[0], w[1], w[2], w[3], w[5], none};
            else if (is(4, "+") && is(2, "*")) at = {none, w[0], none, w[1], w[3], w[5]};
            else if (is(4, "+")) at = {w[0], w[1], w[2], none, w[3], w[5]};
            else return false;
            return true;
        case 7:
            // Both forms, "y relation m * x + n" and "id y m * x + n", have their markers in the
            // same places, so these are tested once and the second word then decides between them.
            if (!is(3, "*") || !is(5, "+")) return false;
            if (isRelation(w[1])) at = {none, w[0], w[1], w[2], w[4], w[6]};
            else at = {w[0], w[1], none, w[2], w[4], w[6]};
            return true;
        case 8:
            // The full form "id y relation m * x + n". The relation moves the markers one place to
            // the right compared with seven words.
            if (!is(4, "*") || !is(6, "+")) return false;
            at = {w[0], w[1], w[2], w[3], w[5], w[7]};
            return true;
        default:
            return false;
        }
    }
};
const CommandTexts mdlCmdStrMng_CreateLnEq_YmMXN::kTexts{
    "mdlCmdStrMng_CreateLnEq_YmMXN", "LnEq",
    "LnEq [id] <yDescr> [<modifier>] [<mDescr> *] <xDescr> [+ <nDescr>]",
    "Generate a constraint y = m*x+n or a similar inequality.", 2, 8};

// Sin, Cos and Abs: [id] left [relation] right; they differ only in their texts, codes and
// factory.
template <const CommandTexts& Texts, auto Factory, int LeftCode, int RightCode>
class UnaryRelationCommand : public ConstraintCommand {
public:
    // Takes its texts from the template argument, so the three commands need no class body of
    // their own.
    explicit UnaryRelationCommand(InternalSymbolCommander& c) : ConstraintCommand(c, Texts) {}

protected:
    // Sorts the words into roles by their count, checks both values and then makes both
    // parameters. A bad right word is thus noticed before a constant is made for the left one.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        const char* name = nullptr;
        const char* relation = nullptr;
        const char* left = nullptr;
        // The right operand is the last word in every form, so only the words before it need
        // sorting out. This requires a non-empty line; the texts ask for at least two words.
        const char* right = words.back();
        if (words.size() == 2) {
            left = words[0];
        } else if (words.size() == 3 && isRelation(words[1])) {
            // "Sin s >= a" ends here, with no id. The relation test has to come before the plain
            // three-word case, which would otherwise take "s" as the id and ">=" as the left
            // operand.
            left = words[0], relation = words[1];
        } else if (words.size() == 3) {
            name = words[0], left = words[1];
        } else {
            // Four words have only one reading, id, left, relation, right, so the third word is
            // passed on without a relation test.
            name = words[0], left = words[1], relation = words[2];
        }
        if (!checkValueWord(code, left, LeftCode) || !checkValueWord(code, right, RightCode))
            return false;
        // No scale is given for either operand, unlike for the angle of LagL, so there is no
        // conversion from degrees requested for the angle of Sin and Cos.
        SymbolParam* leftParam = valueOperand(left, kConstantStatus);
        SymbolParam* rightParam = valueOperand(right, kConstantStatus);
        if (!leftParam || !rightParam) {
            code = MEC_notCreated;
            return false;
        }
        // Calls the factory given as a member pointer in the template argument. The three
        // factories must therefore accept the same argument list: left, right, name, one further
        // pointer and the relation.
        return finish(code, (symbols().*Factory)(leftParam, rightParam, name, nullptr,
                                                 relationFor(relation)));
    }
};

// These texts are namespace-scope objects because a reference template argument needs an object
// with static storage duration. They must also be declared ahead of the aliases that name them.
const CommandTexts kSinTexts{
    "mdlCmdStrMng_CreateSin_SmA", "Sin", "Sin [id] <sDescr> [<modifier>] <aDescr>",
    "Generate a constraint s = sin(a) or a similar inequality.", 2, 4};
const CommandTexts kCosTexts{
    "mdlCmdStrMng_CreateCos_CmA", "Cos", "Cos [id] <cDescr> [<modifier>] <aDescr>",
    "Generate a constraint c = cos(a) or a similar inequality.", 2, 4};
const CommandTexts kAbsTexts{
    "mdlCmdStrMng_CreateAbs_UmS", "Abs", "Abs [id] <uDescr> [<modifier>] <sDescr>",
    "Generate a constraint u = abs(s) or a similar inequality.", 2, 4};

using mdlCmdStrMng_CreateSin_SmA =
    UnaryRelationCommand<kSinTexts, &SymbolManager::createSin, MEC_sinS, MEC_sinA>;
using mdlCmdStrMng_CreateCos_CmA =
    UnaryRelationCommand<kCosTexts, &SymbolManager::createCos, MEC_cosC, MEC_cosA>;
using mdlCmdStrMng_CreateAbs_UmS =
    UnaryRelationCommand<kAbsTexts, &SymbolManager::createAbs, MEC_absU, MEC_absS>;

}  // namespace

// Adding a command takes an entry here besides its class. The word in an entry repeats the command
// word in the class's texts, and the two have to be kept equal by hand.
const std::vector<CommandMaker>& constraintCommands() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls give the same table.
    static const std::vector<CommandMaker> commands{
        {"XHS", make<mdlCmdStrMng_CreateXHS_PPP>},
        {"VtoV", make<mdlCmdStrMng_CreateVtoV_PP>},
        {"VslV", make<mdlCmdStrMng_CreateVslV_PP>},
        {"VeqV", make<mdlCmdStrMng_CreateVeqV_PP>},
        {"LtoL", make<mdlCmdStrMng_CreateLtoL_LL>},
        {"LagL", make<mdlCmdStrMng_CreateLagL_LL>},
        {"LeqL", make<mdlCmdStrMng_CreateLeqL_LL>},
        {"VonL", make<mdlCmdStrMng_CreateVonL_VL>},
        {"VonC", make<mdlCmdStrMng_CreateVonC_VC>},
        {"LtgC", make<mdlCmdStrMng_CreateLtgC_LC>},
        {"CtgC", make<mdlCmdStrMng_CreateCtgC_CC>},
        {"LnEq", make<mdlCmdStrMng_CreateLnEq_YmMXN>},
        {"Sin", make<mdlCmdStrMng_CreateSin_SmA>},
        {"Cos", make<mdlCmdStrMng_CreateCos_CmA>},
        {"Abs", make<mdlCmdStrMng_CreateAbs_UmS>},
    };
    return commands;
}
