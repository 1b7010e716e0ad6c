// elements/SymbolCnsGeometric.h
//
// The geometric constraint symbols: point on line, point on circle, line tangent to circle,
// circle tangent to circle, coincident points, identical lines, and the half-space hint that
// tells the solver on which side of the line through two points a third one lies. Each makes its
// solver description when it is built, draws a small magenta (the hint: blue) symbol, writes one
// command line and dies with any of its operands.
//
// Before editing: the operands are not owned. Every symbol declares them with dependOn, and when
// an operand goes the solver drops the description with it, so detachElement forgets the handle
// as well as the operand and the destructor never removes a description twice.
#pragma once

#include "elements/PrincipleElement.h"

class CSConfigInfo2;
class SymbolCircle;
class SymbolLine;
class SymbolPoint;

// What every constraint over two operands shares: the operands (not owned) and the solver's
// description of the constraint. The symbol sits at position(), by default the midpoint of the
// operands' reference points, and is picked within the pick tolerance of it.
template <class First, class Second>
class SymbolCnsPair : public PrincipleElement {
public:
    // The description leaves the solver, unless an operand took it along.
    ~SymbolCnsPair() override;

    // PrincipleElement
    // An operand is going: forget it, and the description the solver drops with it; the
    // symbol is invalid from then on.
    void detachElement(PrincipleElement* e) override;
    bool hitTest(double x, double y) override;   // within the pick tolerance of the position
    double x() const override;                   // the position; 0 while an operand is missing
    double y() const override;
    double size() const override { return 0.0; }
    double angle() const override { return 0.0; }
    netDescr* cnObject() const override { return handle_; }

protected:
    // Both take the operands, declare them and colour the symbol magenta; the class's own
    // describe() then makes the solver's description.
    SymbolCnsPair(const char* prefix, int number, ElementOwner* owner, PrincipleElement* parent,
                  First* first, Second* second);
    SymbolCnsPair(const char* name, ElementOwner* owner, PrincipleElement* parent, First* first,
                  Second* second);

    bool hasOperands() const { return first_ != nullptr && second_ != nullptr; }
    // Both operands present and written: the reading command must find them by name.
    bool operandsWritten() const;
    // "<keyword> name first second", once both operands are written; a sub-element writes
    // nothing and answers its parent's mark.
    bool writeLine(FILE* file, const char* keyword);
    // The magenta marker at the position; with spokes, a line from it to each operand too.
    void drawSymbol(bool withSpokes);
    void removeDescription();                    // removeCns of a standing description
    // The symbol's place, only asked while both operands are present.
    virtual void position(double& px, double& py) const;

    First* first_ = nullptr;
    Second* second_ = nullptr;
    netDescr* handle_ = nullptr;

private:
    void holdOperands(First* first, Second* second);
};

// Made once, in the .cpp, for every pair of operand classes the constraints use.
extern template class SymbolCnsPair<SymbolPoint, SymbolLine>;
extern template class SymbolCnsPair<SymbolPoint, SymbolCircle>;
extern template class SymbolCnsPair<SymbolLine, SymbolCircle>;
extern template class SymbolCnsPair<SymbolCircle, SymbolCircle>;
extern template class SymbolCnsPair<SymbolPoint, SymbolPoint>;
extern template class SymbolCnsPair<SymbolLine, SymbolLine>;

// The point kept on the line (solver "vinl"). Drawn at the foot of the perpendicular from the
// point on the line.
class SymbolCnsVonL : public SymbolCnsPair<SymbolPoint, SymbolLine> {
public:
    SymbolCnsVonL(SymbolPoint* point, SymbolLine* line, ElementOwner* owner,
                  PrincipleElement* parent);   // "vonl%d"
    SymbolCnsVonL(SymbolPoint* point, SymbolLine* line, const char* name, ElementOwner* owner,
                  PrincipleElement* parent);

    // "VonL %s %s %s\n": name, point, line; false while an operand is not written.
    bool writeCommand(FILE* file) override;
    void draw() override;                      // a circle of the visible radius at the position

    SymbolPoint* point() const { return first_; }
    SymbolLine* line() const { return second_; }

    static int nextNumber;   // the "vonl" counter, from 1

private:
    void describe();
    void position(double& px, double& py) const override;
};

// The point kept on the circle (solver "vinc"). Drawn at the point projected on the circle when
// it lies outside, else at the point itself.
class SymbolCnsVonC : public SymbolCnsPair<SymbolPoint, SymbolCircle> {
public:
    SymbolCnsVonC(SymbolPoint* point, SymbolCircle* circle, ElementOwner* owner,
                  PrincipleElement* parent);   // "vonc%d"
    SymbolCnsVonC(SymbolPoint* point, SymbolCircle* circle, const char* name,
                  ElementOwner* owner, PrincipleElement* parent);

    bool writeCommand(FILE* file) override;    // "VonC %s %s %s\n": name, point, circle
    void draw() override;

    SymbolPoint* point() const { return first_; }
    SymbolCircle* circle() const { return second_; }

    static int nextNumber;   // the "vonc" counter, from 1

private:
    void describe();
    void position(double& px, double& py) const override;
};

// The line kept tangent to the circle (solver "ltgc"), on the side of the line where the centre
// lay when the symbol was made. Drawn at the foot of the perpendicular from the centre.
class SymbolCnsLtgC : public SymbolCnsPair<SymbolLine, SymbolCircle> {
public:
    SymbolCnsLtgC(SymbolLine* line, SymbolCircle* circle, ElementOwner* owner,
                  PrincipleElement* parent);   // "ltgc%d"
    SymbolCnsLtgC(SymbolLine* line, SymbolCircle* circle, const char* name, ElementOwner* owner,
                  PrincipleElement* parent);

    bool writeCommand(FILE* file) override;    // "LtgC %s %s %s\n": name, line, circle
    void draw() override;

    SymbolLine* line() const { return first_; }
    SymbolCircle* circle() const { return second_; }
    int side() const { return side_; }   // 1: the centre on the left of the line, 0: right

    static int nextNumber;   // the "ltgc" counter, from 1

private:
    void describe();
    void position(double& px, double& py) const override;

    int side_ = 0;
};

// The two circles kept touching (solver "ctgc"), from outside when their centres lay farther
// apart than the larger radius when the symbol was made, else from inside. Drawn at the
// tangent point.
class SymbolCnsCtgC : public SymbolCnsPair<SymbolCircle, SymbolCircle> {
public:
    SymbolCnsCtgC(SymbolCircle* circle1, SymbolCircle* circle2, ElementOwner* owner,
                  PrincipleElement* parent);   // "ctgc%d"
    SymbolCnsCtgC(SymbolCircle* circle1, SymbolCircle* circle2, const char* name,
                  ElementOwner* owner, PrincipleElement* parent);

    bool writeCommand(FILE* file) override;    // "CtgC %s %s %s\n": name, circle 1, circle 2
    void draw() override;

    // The centre of the smaller circle (circle 1 for equal radii) projected on the other one;
    // untouched while a circle is missing.
    virtual void tangentPoint(double& x, double& y) const;

    SymbolCircle* firstCircle() const { return first_; }
    SymbolCircle* secondCircle() const { return second_; }
    int outside() const { return outside_; }   // 1: touching from outside, 0: from inside

    static int nextNumber;   // the "ctgc" counter, from 1

private:
    void describe();
    void position(double& px, double& py) const override { tangentPoint(px, py); }

    int outside_ = 0;
};

// The two points kept coincident (solver "veqv"). Drawn at their midpoint with a line to each.
class SymbolCnsVeqV : public SymbolCnsPair<SymbolPoint, SymbolPoint> {
public:
    SymbolCnsVeqV(SymbolPoint* point1, SymbolPoint* point2, ElementOwner* owner,
                  PrincipleElement* parent);   // "veqv%d"
    SymbolCnsVeqV(SymbolPoint* point1, SymbolPoint* point2, const char* name,
                  ElementOwner* owner, PrincipleElement* parent);

    bool writeCommand(FILE* file) override;    // "VeqV %s %s %s\n": name, point 1, point 2
    void draw() override;

    SymbolPoint* firstPoint() const { return first_; }
    SymbolPoint* secondPoint() const { return second_; }

    static int nextNumber;   // the "veqv" counter, from 1

private:
    void describe();
};

// The two lines kept identical, same direction (solver "leql" with sense 0). Drawn at the
// midpoint of their reference points with a line to each.
class SymbolCnsLeqL : public SymbolCnsPair<SymbolLine, SymbolLine> {
public:
    SymbolCnsLeqL(SymbolLine* line1, SymbolLine* line2, ElementOwner* owner,
                  PrincipleElement* parent);   // "leql%d"
    SymbolCnsLeqL(SymbolLine* line1, SymbolLine* line2, const char* name, ElementOwner* owner,
                  PrincipleElement* parent);

    bool writeCommand(FILE* file) override;    // "LeqL %s %s %s\n": name, line 1, line 2
    void draw() override;

    SymbolLine* firstLine() const { return first_; }
    SymbolLine* secondLine() const { return second_; }

    static int nextNumber;   // the "leql" counter, from 1

private:
    void describe();
};

// The half-space hint: where the solver has to choose between solutions, it takes the one in
// which the triangle a, b, c turns as the hint says. Right set hands it the true tag (a, b, c
// counter-clockwise in world coordinates), else the false tag. No equation of its own. Drawn in
// blue at the centroid of the three points with a line to each.
class SymbolHintXHS : public PrincipleElement {
public:
    SymbolHintXHS(SymbolPoint* a, SymbolPoint* b, SymbolPoint* c, unsigned char right,
                  ElementOwner* owner, PrincipleElement* parent);   // "xhs%d"
    SymbolHintXHS(SymbolPoint* a, SymbolPoint* b, SymbolPoint* c, unsigned char right,
                  const char* name, ElementOwner* owner, PrincipleElement* parent);
    ~SymbolHintXHS() override;

    // "XHS %s R %s %s %s\n" (right set) or "XHS %s L ...": name, a, b, c; false while a point
    // is not written.
    bool writeCommand(FILE* file) override;
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    bool hitTest(double x, double y) override;
    double x() const override;
    double y() const override;
    double size() const override { return 0.0; }
    double angle() const override { return 0.0; }
    netDescr* cnObject() const override { return handle_; }

    SymbolPoint* pointA() const { return a_; }
    SymbolPoint* pointB() const { return b_; }
    SymbolPoint* pointC() const { return c_; }
    bool isRight() const { return right_ != 0; }
    // One of the two process-wide tags: the true one for the right side, else the false one.
    const CSConfigInfo2* configuration() const { return config_; }

    static int nextNumber;   // the "xhs" counter, from 1

private:
    void init(SymbolPoint* a, SymbolPoint* b, SymbolPoint* c, unsigned char right);

    SymbolPoint* a_ = nullptr;
    SymbolPoint* b_ = nullptr;
    SymbolPoint* c_ = nullptr;
    unsigned char right_ = 0;
    const CSConfigInfo2* config_ = nullptr;
    netDescr* handle_ = nullptr;
};
