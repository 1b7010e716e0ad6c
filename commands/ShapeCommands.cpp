// commands/ShapeCommands.cpp
//
// The commands that build outlines line by line: a contour through existing points
// (DefineContour ... CloseContour), a rigid polygon on a parent element (DefineRigidShape ...
// CloseRigidShape) and a shape of segments and arcs (DefineShape ... CloseShape). The drawing
// keeps the open outline between lines. The shape commands work the shape-picking mode as the
// mouse does: each segment command presses at its start, which ends the segment before, and
// then chooses the kind of the segment that starts there.
#include "commands/ModelCommand.h"
#include "commands/mdlCmdErrorManager.h"
#include "elements/RigidShape.h"
#include "elements/SimpleShape.h"
#include "elements/SymbolPoint.h"
#include "symbols/SymbolManager.h"

#include <cstring>
#include <vector>

namespace {

// The interaction mode of shape picking and the piece kinds a segment command chooses.
constexpr int kShapePickingMode = 2;
constexpr int kLineSegmentType = 4;
constexpr int kTangentArcType = 6;
constexpr int kSweepArcType = 8;
constexpr int kLeftButton = 1;

template <class Command>
CmdDescription* make(InternalSymbolCommander& commander) {
    return new Command(commander);
}

class mdlCmdStrMng_DefineContour : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_DefineContour(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // A contour still open is left as it is; the new one becomes the open one.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        symbols().createPureShape(words.empty() ? nullptr : words[0], nullptr);
        return true;
    }
};
const CommandTexts mdlCmdStrMng_DefineContour::kTexts{
    "mdlCmdStrMng_DefineContour", "DefineContour", "DefineContour [<id>]",
    "Starts generation of a contour. It may be left open.", 0, 1};

class mdlCmdStrMng_ContourCornerFrom_Pt : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_ContourCornerFrom_Pt(InternalSymbolCommander& c)
        : ModelCommand(c, kTexts) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        SymbolPoint* point = found(code, symbols().findPoint(words[0]), MEC_unknownPoint1, words[0]);
        if (point == nullptr) return false;
        double radius = 0.0, style = 0.0;
        if (words.size() > 1 && !readNumber(code, words[1], MEC_errorReadingRadius, radius))
            return false;
        if (words.size() > 2 && !readNumber(code, words[2], MEC_errorReadingParamValue, style))
            return false;
        if (symbols().addContourCorner(point, radius, style, words.size() > 1)) return true;
        code = MEC_mustBeInContourMode;
        return false;
    }
};
const CommandTexts mdlCmdStrMng_ContourCornerFrom_Pt::kTexts{
    "mdlCmdStrMng_ContourCornerFrom_Pt", "ContourCornerFrom_Pt",
    "ContourCornerFrom_Pt <point-ID> [<radius> [<style>]]", "Appends a corner to the current contour.",
    1, 3};

class mdlCmdStrMng_CloseContour : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CloseContour(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        if (symbols().closeContour()) return true;
        code = MEC_mustBeInContourMode;
        return false;
    }
};
const CommandTexts mdlCmdStrMng_CloseContour::kTexts{
    "mdlCmdStrMng_CloseContour", "CloseContour", "CloseContour",
    "Defines a loop and stops generation of a contour.", 0, 0};

class mdlCmdStrMng_DefineRigidShape : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_DefineRigidShape(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // An unknown parent makes nothing.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        return created(code, symbols().createRigidShape(words[0], words[1]));
    }
};
const CommandTexts mdlCmdStrMng_DefineRigidShape::kTexts{
    "mdlCmdStrMng_DefineRigidShape", "DefineRigidShape", "DefineRigidShape <id> <parentId>",
    "Starts generation of a ridid shape polygon.", 2, 2};

class mdlCmdStrMng_AddVertexToRigidShape : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_AddVertexToRigidShape(InternalSymbolCommander& c)
        : ModelCommand(c, kTexts) {}

protected:
    // Without an open rigid shape the vertex has no polygon to go to: the contour code says so.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        double x = 0.0, y = 0.0;
        if (!readPosition(code, words[0], words[1], x, y)) return false;
        if (symbols().addRigidShapeVertex(x, y)) return true;
        code = MEC_mustBeInContourMode;
        return false;
    }
};
const CommandTexts mdlCmdStrMng_AddVertexToRigidShape::kTexts{
    "mdlCmdStrMng_AddVertexToRigidShape", "AddVertexToRigidShape", "AddVertexToRigidShape <x> <y>",
    "Adds a vertex to a ridid shape polygon.", 2, 2};

class mdlCmdStrMng_CloseRigid : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CloseRigid(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        return symbols().closeRigidShape();
    }
};
const CommandTexts mdlCmdStrMng_CloseRigid::kTexts{
    "mdlCmdStrMng_CloseRigid", "CloseRigidShape", "CloseRigidShape",
    "Stops generation of a rigid shape.", 0, 0};

class mdlCmdStrMng_DefineShape : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_DefineShape(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // The shape itself comes with the first segment command's press, and takes the name then.
    // With "nopick" (as the text save writes a shape: its lines give every position, and the
    // points joined to it have Connect lines of their own) the presses pick nothing until
    // CloseShape, so a joint read back at a corner is neither joined twice nor joined where it
    // never was.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        const bool noPick = words.size() == 2 && std::strcmp(words[1], kNoPick) == 0;
        if (words.size() == 2 && !noPick) {
            code = CEC_tooManyParams;
            return false;
        }
        if (symbols().openSimpleShape() != nullptr) {
            code = MEC_alreadyInShapeMode;
            return false;
        }
        symbols().setMode(kShapePickingMode);
        symbols().nameNextShape(words.empty() ? nullptr : words[0]);
        if (noPick) symbols().setPickingDisabled(true);
        return true;
    }

private:
    static constexpr const char* kNoPick = "nopick";
};
const CommandTexts mdlCmdStrMng_DefineShape::kTexts{
    "mdlCmdStrMng_DefineShape", "DefineShape", "DefineShape [<id> [nopick]]",
    "Starts generation of a shape. Use CloseShape to stop. With nopick the segments pick no "
    "points: join them with Connect.",
    0, 2};

// The press and release of the left button that a segment command stands for.
void pressAt(SymbolManager& symbols, double x, double y) {
    symbols.handleDown(x, y, kLeftButton);
    symbols.handleUp(x, y, kLeftButton);
}

// The words after a segment's own: the name of the piece that starts here and "smooth" when it
// joins the piece before smoothly. The next press, which makes the piece, takes them.
void describePiece(SymbolManager& symbols, const std::vector<char*>& words, std::size_t first) {
    bool smooth = false;
    std::size_t end = words.size();
    if (end > first && std::strcmp(words[end - 1], "smooth") == 0) {
        smooth = true;
        --end;
    }
    symbols.describeNextPiece(end > first ? words[first] : nullptr, smooth);
}

class mdlCmdStrMng_LineSegFrom_XY : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_LineSegFrom_XY(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        double x = 0.0, y = 0.0;
        if (!readPosition(code, words[0], words[1], x, y)) return false;
        pressAt(symbols(), x, y);
        symbols().setCreationType(kLineSegmentType);
        describePiece(symbols(), words, 2);
        return true;
    }
};
const CommandTexts mdlCmdStrMng_LineSegFrom_XY::kTexts{
    "mdlCmdStrMng_LineSegFrom_XY", "LineSegFrom_XY", "LineSegFrom_XY <x-ccord> <ycoord> [<id>] [smooth]",
    "Generates a line segment within a shape. Second point comes from next segment. smooth keeps "
    "the corner to the segment before.",
    2, 4};

class mdlCmdStrMng_LineSegFrom_Pt : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_LineSegFrom_Pt(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // From here on the presses pick nothing, so that a later press at a point's position does
    // not take that point, nor close the shape by landing on its start.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        SymbolPoint* point = found(code, symbols().findPoint(words[0]), MEC_unknownPoint1, words[0]);
        if (point == nullptr) return false;
        symbols().addContourSegment(point);
        symbols().setCreationType(kLineSegmentType);
        symbols().setPickingDisabled(true);
        describePiece(symbols(), words, 1);
        return true;
    }
};
const CommandTexts mdlCmdStrMng_LineSegFrom_Pt::kTexts{
    "mdlCmdStrMng_LineSegFrom_Pt", "LineSegFrom_Pt", "LineSegFrom_Pt <point-ID> [<id>] [smooth]",
    "Generates a line segment within a shape. Second point comes from next segment. smooth keeps "
    "the corner to the segment before.",
    1, 3};

class mdlCmdStrMng_ArcFrom_XYA : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_ArcFrom_XYA(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // The sweep keeps its sign: positive turns counter-clockwise, as the arc builder and a
    // saved shape's lines count it, so a shape read back is not mirrored.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        double x = 0.0, y = 0.0, degrees = 0.0;
        if (!readPosition(code, words[0], words[1], x, y)) return false;
        const bool withSweep = words.size() > 2;
        if (withSweep && !readNumber(code, words[2], MEC_errorReadingAngle, degrees)) return false;
        pressAt(symbols(), x, y);
        if (withSweep) {
            symbols().setArcSweep(degrees * kRadPerDeg);
            symbols().setCreationType(kSweepArcType);
        } else {
            symbols().setCreationType(kTangentArcType);
        }
        describePiece(symbols(), words, 3);
        return true;
    }
};
const CommandTexts mdlCmdStrMng_ArcFrom_XYA::kTexts{
    "mdlCmdStrMng_ArcFrom_XYA", "ArcFrom_XYA",
    "ArcFrom_XYA <x-ccord> <ycoord> [<angle in deg> [<id>] [smooth]]",
    "Generates an arc within a shape. Second point comes from next segment. Angle may be -360 .. "
    "+360 deg. 0 deg is similar to a line. Positive values mean counter clockwise and negative "
    "values mean clockwise. When angle isn't given we try to assume some tangency. smooth keeps "
    "the arc tangent to the segment before.",
    2, 5};

class mdlCmdStrMng_CloseShape : public ModelCommand {
public:
    static const CommandTexts kTexts;
    explicit mdlCmdStrMng_CloseShape(InternalSymbolCommander& c) : ModelCommand(c, kTexts) {}

protected:
    // Picking comes back first, so that the pick at the start closes the shape. With a position
    // the last segment ends there and the contour stays open: that press picks nothing, so it
    // neither takes an element there nor closes the shape, and picking comes back after it.
    bool run(int& code, char* params) override {
        std::vector<char*> words;
        if (!split(code, params, words)) return false;
        double x = 0.0, y = 0.0;
        if (words.size() == 1) {
            code = CEC_tooFewParams;
            return false;
        }
        if (words.size() == 2 && !readPosition(code, words[0], words[1], x, y)) return false;
        if (words.size() != 2) symbols().setPickingDisabled(false);
        SimpleShape* shape = symbols().openSimpleShape();
        if (shape == nullptr) {
            symbols().setPickingDisabled(false);
            code = MEC_mustBeInShapeMode;
            return false;
        }
        if (words.size() == 2) {
            symbols().setPickingDisabled(true);
            symbols().endSimpleShapeOpen(x, y);
            symbols().setPickingDisabled(false);
            return true;
        }
        shape->referencePosition(x, y);
        symbols().shapePick(x, y, nullptr);
        return true;
    }
};
const CommandTexts mdlCmdStrMng_CloseShape::kTexts{
    "mdlCmdStrMng_CloseShape", "CloseShape", "CloseShape [<x> <y>]",
    "Stops generation of a shape. First point of shape is used. With x and y the last segment "
    "ends there and the shape stays open.",
    0, 2};

}  // namespace

const std::vector<CommandMaker>& shapeCommands() {
    static const std::vector<CommandMaker> commands{
        {"DefineContour", make<mdlCmdStrMng_DefineContour>},
        {"ContourCornerFrom_Pt", make<mdlCmdStrMng_ContourCornerFrom_Pt>},
        {"CloseContour", make<mdlCmdStrMng_CloseContour>},
        {"DefineRigidShape", make<mdlCmdStrMng_DefineRigidShape>},
        {"AddVertexToRigidShape", make<mdlCmdStrMng_AddVertexToRigidShape>},
        {"CloseRigidShape", make<mdlCmdStrMng_CloseRigid>},
        {"DefineShape", make<mdlCmdStrMng_DefineShape>},
        {"LineSegFrom_XY", make<mdlCmdStrMng_LineSegFrom_XY>},
        {"LineSegFrom_Pt", make<mdlCmdStrMng_LineSegFrom_Pt>},
        {"ArcFrom_XYA", make<mdlCmdStrMng_ArcFrom_XYA>},
        {"CloseShape", make<mdlCmdStrMng_CloseShape>},
    };
    return commands;
}
