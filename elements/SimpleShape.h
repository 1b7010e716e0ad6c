// elements/SimpleShape.h
//
// SimpleShape: a contour of bars and arcs joined end to start by the solver, built piece by
// piece by the shape-picking mode and the shape commands, and closed by joining the last end to
// the first start. Each piece is a link (SimpleShapeData) of a chain kept newest first; a link
// holds the constraints that join its piece to the one before it.
//
// Before editing: the pieces are elements of their own, made with the shape as their parent so
// that the text save writes them only through the shape's commands. The shape cannot exist
// without any of them: deleting one deletes the shape, and the shape takes the rest along.
#pragma once

#include "elements/PrincipleElement.h"

#include <cstdio>
#include <vector>

class SimpleBar;
class SymbolArc;
class SymbolCircle;
class SymbolParam;
class SymbolPoint;

// One link of the chain: a piece of the contour and the constraints that join it to the piece
// added before it. A plain record, not an element; the shape owns it.
class SimpleShapeData {
public:
    SimpleShapeData(PrincipleElement* element, SimpleShapeData* next)
        : element(element), next(next) {}
    virtual ~SimpleShapeData() = default;

    // The command that starts this piece again when read back: "LineSegFrom_Pt <point>" for a
    // bar whose start is tied to an existing point, else "LineSegFrom_XY x y" for a bar and
    // "ArcFrom_XYA x y sweep" for an arc (start position; sweep in degrees, positive
    // counter-clockwise); then the piece's name, and "smooth" when it joins the piece before
    // smoothly. False, nothing written, for a link without a bar or an arc.
    virtual bool writeText(FILE* file);

    bool isSmooth() const;               // a corner angle or a tangency to the piece before

    SimpleBar* bar() const;              // the piece as a bar, or null
    SymbolArc* arc() const;              // the piece as an arc, or null
    SymbolPoint* startPoint() const;     // the bar's first point or the arc's start point
    SymbolPoint* endPoint() const;       // the bar's second point or the arc's end point
    SymbolCircle* circle() const;        // the arc's circle; null for a bar

    PrincipleElement* element = nullptr;  // the piece, not owned
    netDescr* joint = nullptr;            // previous end = this start; on the oldest, after
                                          // close: newest end = this start
    netDescr* angle = nullptr;            // smooth bar after bar: the fixed corner angle
    netDescr* lineTangent = nullptr;      // smooth join of a bar and an arc
    netDescr* circleTangent = nullptr;    // smooth join of two arcs
    SymbolParam* angleParam = nullptr;    // the corner angle, a sub-element of this bar,
                                          // deleted with the shape
    SymbolPoint* tiePoint = nullptr;      // an existing point this link's start is tied to
    netDescr* tie = nullptr;              // the coincidence with tiePoint
    SimpleShapeData* next = nullptr;      // the link added before this one
};

class SimpleShape : public PrincipleElement {
public:
    // Starts at (x, y), the first pick: no links, closed flag 0. "shape%d".
    SimpleShape(double x, double y, ElementOwner* owner, PrincipleElement* parent);
    SimpleShape(double x, double y, const char* name, ElementOwner* owner, PrincipleElement* parent);
    // Removes the links' constraints; the owner deletes the corner angle parameters and the
    // piece of every remaining link.
    ~SimpleShape() override;

    // PrincipleElement
    // "DefineShape <name>", one line per link oldest first (SimpleShapeData::writeText), then
    // "CloseShape", or "CloseShape x y" with the newest end when the contour is open. False,
    // nothing written, while a point a link is tied to is not written yet.
    bool writeCommand(FILE* file) override;
    void draw() override;
    // A piece being deleted takes its link out and makes the shape invalid; a tie point or a
    // corner angle parameter being deleted is only forgotten.
    void detachElement(PrincipleElement* e) override;
    void setMarkedRaw(int value) override { setMarked(value); }
    // 1 shows, 0 toggles by the newest link, anything else hides the pieces' helper lines and
    // circles. Nothing without links.
    void showHide(int mode) override;
    int setFixed(int value) override;          // and every piece; 1
    int subElementFixedOnLoad(const PrincipleElement* sub) const override;   // pieces: the shape's
    bool hitTest(double x, double y) override; // any piece is hit
    double x() const override { return x_; }   // the reference position
    double y() const override { return y_; }
    double angle() const override { return 0.0; }

    // Added operations.
    virtual int setClosedFlag(int value);      // stores and answers (value != 0)
    // The newest link's end position (0 for a missing point); the reference without links.
    virtual void currentEnd(double& x, double& y) const;
    virtual SymbolPoint* headEndPoint() const;     // null without links
    virtual void referencePosition(double& x, double& y) const;
    virtual SymbolPoint* headStartPoint() const;   // null without links
    // Appends the bar (its second point and axis hidden), joined to the previous piece; smooth
    // keeps the corner angle to a previous bar or the tangency to a previous arc.
    virtual void addBar(SimpleBar* bar, bool smooth);
    // Appends the arc (its end point, lines and circle hidden); smooth keeps it tangent to the
    // previous bar or arc.
    virtual void addArc(SymbolArc* arc, bool smooth);
    // Joins the newest end to the oldest start and sets the closed flag; nothing without links
    // or when joined already.
    virtual void close();

    // Within pick tolerance of the reference position (where a pick closes the contour).
    bool isHit(double x, double y) const;
    // The start (x, y) of every bar or arc link, newest first, replaces xy; the count of them.
    int contourPolygon(std::vector<double>& xy) const;
    // Ties the contour at its current end to an existing point, so the point lies on it: with
    // links the newest end (the next link starts there), without links the start of the first
    // link to come. The point is named by the link's command line.
    void joinPoint(SymbolPoint* point);

    int linkCount() const { return linkCount_; }
    SimpleShapeData* newestLink() const { return chain_; }
    int closedFlag() const { return closed_; }

    static int nextNumber;   // the "shape" counter, from 1

private:
    SimpleShapeData* addLink(PrincipleElement* element);   // the shared part of addBar/addArc
    SimpleShapeData* oldestLink() const;
    void releaseLink(SimpleShapeData* link);   // removes its constraints, deletes the record

    int linkCount_ = 0;
    SimpleShapeData* chain_ = nullptr;   // newest first
    double x_ = 0.0;
    double y_ = 0.0;
    int closed_ = 0;
    // A point tied at the current end before the next link exists; its coincidence, made with
    // the newest end when there was one, passes to the next link (or the oldest, on close).
    SymbolPoint* pendingTie_ = nullptr;
    netDescr* pendingTieCns_ = nullptr;
    // Corner parameters of links taken out with their deleted bar, deleted with the shape.
    std::vector<PrincipleElement*> strayParams_;
};
