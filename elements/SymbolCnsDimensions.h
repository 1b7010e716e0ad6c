// elements/SymbolCnsDimensions.h
//
// The dimensional constraints: distance between two points (SymbolCnsVtoV), slope from one
// point to another (SymbolCnsVslV), distance between two parallel lines (SymbolCnsLtoL) and
// angle between two lines (SymbolCnsLagL). Each owns a parameter that holds the dimension
// ("<name>.dist", ".slope", ".dist", ".agl"): fixed at the value the drawing had when the
// constraint was made, or, when a given parameter is named, free and tied to it.
//
// Before editing: the given parameter is kept (not owned) so that the text save can name it;
// when it is deleted the dimension stays, fixed at its present value.
#pragma once

#include "elements/SymbolCnsGeometric.h"

#include <string>

class SymbolLine;
class SymbolParam;
class SymbolPoint;

// The own parameter of a dimension, the given one and the description that ties them.
struct DimensionTie {
    SymbolParam* own = nullptr;       // sub-element of the constraint
    SymbolParam* given = nullptr;     // not owned; null when untied or deleted
    netDescr* tie = nullptr;          // aeqa(given, own), or null

    // e is being deleted. The given parameter: forget it and its tie (dropped by the solver with
    // it) and fix the dimension where it is. The own parameter: forget it and the tie. False
    // once the own parameter is gone.
    bool detach(const PrincipleElement* e);
    void removeFrom(cs_virtInterface2d* solver);   // removeCns of a standing tie
    bool givenWritten() const;                     // true when untied
    // The fourth word of the line: the given parameter's name, else the dimension as a number.
    std::string valueWord() const;
};

// What the four share on top of their two operands: the dimension and its tie, the deletion
// that goes with them and the shape of their command line.
template <class Operand>
class SymbolCnsDimension : public SymbolCnsPair<Operand, Operand> {
public:
    // Both descriptions leave the solver, the owner deletes the own parameter.
    ~SymbolCnsDimension() override;

    // PrincipleElement
    void detachElement(PrincipleElement* e) override;   // invalid once an operand or the own goes
    void setMarkedRaw(int value) override { this->setMarked(value); }

    SymbolParam* dimension() const { return dim_.own; }
    SymbolParam* givenParam() const { return dim_.given; }
    netDescr* tieHandle() const { return dim_.tie; }

protected:
    SymbolCnsDimension(const char* prefix, int number, ElementOwner* owner,
                       PrincipleElement* parent, Operand* first, Operand* second)
        : SymbolCnsPair<Operand, Operand>(prefix, number, owner, parent, first, second) {}
    SymbolCnsDimension(const char* name, ElementOwner* owner, PrincipleElement* parent,
                       Operand* first, Operand* second)
        : SymbolCnsPair<Operand, Operand>(name, owner, parent, first, second) {}

    // Makes the own parameter "<name><suffix>" at value: fixed when untied, free for the tie
    // to drive otherwise.
    void makeDimension(double value, const char* suffix, SymbolParam* given);
    // handle is the solver's dimensional description; a given parameter is tied to the own one.
    void describe(cs_virtInterface2d* solver, netDescr* handle);
    // "<head> name first second <value>\n" once the operands and the given parameter are
    // written; an invalid constraint, about to be deleted, writes nothing and answers true.
    bool writeDimension(FILE* file, const std::string& head, const std::string& value);
    // The dimension line between the operands' reference points, in the given style.
    void drawLink(int style);
    bool isNearLink(double x, double y) const;   // near the segment between the operands

    DimensionTie dim_;
};

// Made once, in the .cpp: dimensions between points and between lines.
extern template class SymbolCnsDimension<SymbolPoint>;
extern template class SymbolCnsDimension<SymbolLine>;

// |point 2 - point 1| relation dimension.
class SymbolCnsVtoV : public SymbolCnsDimension<SymbolPoint> {
public:
    SymbolCnsVtoV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given, ElementOwner* owner,
                  PrincipleElement* parent, const char* relation);   // "vtov%d"
    SymbolCnsVtoV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given, const char* name,
                  ElementOwner* owner, PrincipleElement* parent, const char* relation);

    // PrincipleElement
    // "VtoV name p1 p2 [value]\n", behind "Modifier <rel> " when a relation is kept; the value
    // word is the given parameter's name, or the distance when the drawing has moved away from
    // it (none while they agree). After both points and the given parameter.
    bool writeCommand(FILE* file) override;
    void draw() override;
    bool hitTest(double x, double y) override;            // near the segment between the points

    SymbolPoint* firstPoint() const { return first_; }
    SymbolPoint* secondPoint() const { return second_; }
    const std::string& relation() const { return relation_; }   // empty: equation

    static int nextNumber;   // the "vtov" counter, from 1

private:
    void init(SymbolParam* given, const char* relation);

    std::string relation_;
};

// The direction angle from point 1 to point 2 (radians) equals the dimension.
class SymbolCnsVslV : public SymbolCnsDimension<SymbolPoint> {
public:
    SymbolCnsVslV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given, ElementOwner* owner,
                  PrincipleElement* parent);   // "vslv%d"
    SymbolCnsVslV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given, const char* name,
                  ElementOwner* owner, PrincipleElement* parent);

    // PrincipleElement
    // "VslV name p1 p2 [value]\n": the value word as for VtoV, a slope in radians.
    bool writeCommand(FILE* file) override;
    void draw() override;
    bool hitTest(double x, double y) override;

    SymbolPoint* firstPoint() const { return first_; }
    SymbolPoint* secondPoint() const { return second_; }

    static int nextNumber;   // the "vslv" counter, from 1

private:
    void init(SymbolParam* given);
};

// The distance between two parallel lines equals the dimension.
class SymbolCnsLtoL : public SymbolCnsDimension<SymbolLine> {
public:
    // orientation goes to the solver unchanged.
    SymbolCnsLtoL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given, ElementOwner* owner,
                  PrincipleElement* parent, int orientation);   // "ltol%d"
    SymbolCnsLtoL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given, const char* name,
                  ElementOwner* owner, PrincipleElement* parent, int orientation);

    // PrincipleElement
    // "LtoL name l1 l2 [value]\n": the value word as for VtoV, a signed distance.
    bool writeCommand(FILE* file) override;
    void draw() override;
    bool hitTest(double x, double y) override;   // near the segment between the reference points

    SymbolLine* firstLine() const { return first_; }
    SymbolLine* secondLine() const { return second_; }
    int orientation() const { return orientation_; }

    static int nextNumber;   // the "ltol" counter, from 1

private:
    void init(SymbolParam* given);

    int orientation_ = 0;
};

// The angle from line 1 to line 2 equals the dimension.
class SymbolCnsLagL : public SymbolCnsDimension<SymbolLine> {
public:
    SymbolCnsLagL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given, ElementOwner* owner,
                  PrincipleElement* parent);   // "LagL%d"
    SymbolCnsLagL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given, const char* name,
                  ElementOwner* owner, PrincipleElement* parent);

    // PrincipleElement
    // "LagL name l1 l2 [value]\n": the value word as for VtoV, an angle in degrees. Written
    // after both lines and the given parameter.
    bool writeCommand(FILE* file) override;
    void draw() override;

    SymbolLine* firstLine() const { return first_; }
    SymbolLine* secondLine() const { return second_; }

    static int nextNumber;   // the "LagL" counter, from 1

private:
    void init(SymbolParam* given);
    // The intersection of the lines; for parallel lines, line 1's reference point.
    void position(double& px, double& py) const override;
};
