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

#include "elements/PrincipleElement.h"

#include <string>

class SymbolLine;
class SymbolParam;
class SymbolPoint;

// What the four share: the own parameter, the given one and the two solver descriptions. A
// member of each constraint rather than a base, so every constraint is a plain element.
struct DimensionTie {
    SymbolParam* own = nullptr;       // sub-element of the constraint
    SymbolParam* given = nullptr;     // not owned; null when untied or deleted
    netDescr* handle = nullptr;       // the dimensional constraint
    netDescr* tie = nullptr;          // aeqa(given, own), or null

    // e is being deleted. The given parameter: forget it and its tie (dropped by the solver with
    // it) and fix the dimension where it is. The own parameter: forget it and both descriptions.
    // False once the own parameter is gone.
    bool detach(const PrincipleElement* e);
    void removeFrom(cs_virtInterface2d* solver);   // removeCns of the standing descriptions
    bool givenWritten() const;                     // true when untied
    // The fourth word of the line: the given parameter's name, else the dimension as a number.
    std::string valueWord() const;
};

// |point 2 - point 1| relation dimension.
class SymbolCnsVtoV : public PrincipleElement {
public:
    SymbolCnsVtoV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given, SymbolManager* owner,
                  PrincipleElement* parent, const char* relation);   // "vtov%d"
    SymbolCnsVtoV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given, const char* name,
                  SymbolManager* owner, PrincipleElement* parent, const char* relation);
    // Both descriptions leave the solver, the owner deletes the own parameter.
    ~SymbolCnsVtoV() override;

    // PrincipleElement
    // "VtoV %s %s %s %s\n" (name, points, given name or distance), behind "Modifier <rel> " when
    // a relation is kept; after both points and the given parameter.
    bool writeCommand(FILE* file) override;
    void draw() override;
    void detachElement(PrincipleElement* e) override;   // invalid once a point or the own goes
    void setMarkedRaw(int value) override { setMarked(value); }
    bool hitTest(double x, double y) override;            // near the segment between the points
    double x() const override;                            // midpoint of the points
    double y() const override;
    double size() const override { return 0.0; }
    double angle() const override { return 0.0; }
    netDescr* cnObject() const override { return dim_.handle; }

    SymbolPoint* firstPoint() const { return first_; }
    SymbolPoint* secondPoint() const { return second_; }
    SymbolParam* dimension() const { return dim_.own; }
    SymbolParam* givenParam() const { return dim_.given; }
    netDescr* tieHandle() const { return dim_.tie; }
    const std::string& relation() const { return relation_; }   // empty: equation

    static int nextNumber;   // the "vtov" counter, from 1

private:
    void init(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given, const char* relation);

    SymbolPoint* first_ = nullptr;
    SymbolPoint* second_ = nullptr;
    DimensionTie dim_;
    std::string relation_;
};

// The direction angle from point 1 to point 2 (radians) equals the dimension.
class SymbolCnsVslV : public PrincipleElement {
public:
    SymbolCnsVslV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given, SymbolManager* owner,
                  PrincipleElement* parent);   // "vslv%d"
    SymbolCnsVslV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given, const char* name,
                  SymbolManager* owner, PrincipleElement* parent);
    ~SymbolCnsVslV() override;

    // PrincipleElement
    // "VslV %s %s %s %s\n": name, points, given name or the slope in radians.
    bool writeCommand(FILE* file) override;
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    void setMarkedRaw(int value) override { setMarked(value); }
    bool hitTest(double x, double y) override;
    double x() const override;
    double y() const override;
    double size() const override { return 0.0; }
    double angle() const override { return 0.0; }
    netDescr* cnObject() const override { return dim_.handle; }

    SymbolPoint* firstPoint() const { return first_; }
    SymbolPoint* secondPoint() const { return second_; }
    SymbolParam* dimension() const { return dim_.own; }
    SymbolParam* givenParam() const { return dim_.given; }
    netDescr* tieHandle() const { return dim_.tie; }

    static int nextNumber;   // the "vslv" counter, from 1

private:
    void init(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* given);

    SymbolPoint* first_ = nullptr;
    SymbolPoint* second_ = nullptr;
    DimensionTie dim_;
};

// The distance between two parallel lines equals the dimension.
class SymbolCnsLtoL : public PrincipleElement {
public:
    // orientation goes to the solver unchanged.
    SymbolCnsLtoL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given, SymbolManager* owner,
                  PrincipleElement* parent, int orientation);   // "ltol%d"
    SymbolCnsLtoL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given, const char* name,
                  SymbolManager* owner, PrincipleElement* parent, int orientation);
    ~SymbolCnsLtoL() override;

    // PrincipleElement
    // "LtoL %s %s %s %s\n": name, lines, given name or the distance.
    bool writeCommand(FILE* file) override;
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    void setMarkedRaw(int value) override { setMarked(value); }
    bool hitTest(double x, double y) override;   // near the segment between the reference points
    double x() const override;                   // midpoint of the lines' reference points
    double y() const override;
    double size() const override { return 0.0; }
    double angle() const override { return 0.0; }
    netDescr* cnObject() const override { return dim_.handle; }

    SymbolLine* firstLine() const { return first_; }
    SymbolLine* secondLine() const { return second_; }
    SymbolParam* dimension() const { return dim_.own; }
    SymbolParam* givenParam() const { return dim_.given; }
    netDescr* tieHandle() const { return dim_.tie; }
    int orientation() const { return orientation_; }

    static int nextNumber;   // the "ltol" counter, from 1

private:
    void init(SymbolLine* l1, SymbolLine* l2, SymbolParam* given);

    SymbolLine* first_ = nullptr;
    SymbolLine* second_ = nullptr;
    DimensionTie dim_;
    int orientation_ = 0;
};

// The angle from line 1 to line 2 equals the dimension.
class SymbolCnsLagL : public PrincipleElement {
public:
    SymbolCnsLagL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given, SymbolManager* owner,
                  PrincipleElement* parent);   // "LagL%d"
    SymbolCnsLagL(SymbolLine* l1, SymbolLine* l2, SymbolParam* given, const char* name,
                  SymbolManager* owner, PrincipleElement* parent);
    ~SymbolCnsLagL() override;

    // PrincipleElement
    // "LagL %s %s %s %s\n": name, lines, the given name; untied an empty fourth word. Written
    // after both lines and the given parameter.
    bool writeCommand(FILE* file) override;
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    void setMarkedRaw(int value) override { setMarked(value); }
    bool hitTest(double x, double y) override;   // near the intersection
    // The intersection of the lines; for parallel lines, line 1's reference point.
    double x() const override;
    double y() const override;
    double size() const override { return 0.0; }
    double angle() const override { return 0.0; }
    netDescr* cnObject() const override { return dim_.handle; }

    SymbolLine* firstLine() const { return first_; }
    SymbolLine* secondLine() const { return second_; }
    SymbolParam* dimension() const { return dim_.own; }
    SymbolParam* givenParam() const { return dim_.given; }
    netDescr* tieHandle() const { return dim_.tie; }

    static int nextNumber;   // the "LagL" counter, from 1

private:
    void init(SymbolLine* l1, SymbolLine* l2, SymbolParam* given);
    void position(double& px, double& py) const;

    SymbolLine* first_ = nullptr;
    SymbolLine* second_ = nullptr;
    DimensionTie dim_;
};
