// elements/SymbolPoint.h
//
// SymbolPoint: the point of a solution principle and the base of every joint, polar point and
// node. It embeds the point transfer object through which the solver moves it, its recorded
// path and its motion recorder, and the connection records that join it to other points.
//
// Before editing: a connection record owns the constraints, the hint and the angle parameter it
// made; they go when the record goes (the connected point deleted, or this point deleted).
#pragma once

#include "elements/CAgetPointData.h"
#include "elements/Kinematics.h"
#include "elements/PrincipleElement.h"
#include "elements/pathInfo.h"
#include "network/transfer/CSTO2_point.h"

#include <memory>

class CSTO2_line;
class CSConfigInfo2;
class SymbolLine;
class SymbolLineSeg;
class SymbolParam;

class SymbolPoint : public PrincipleElement, public CSTO2_point, public CAgetPointData {
public:
    // A record that joins this point to another point.
    struct Connection {
        SymbolPoint* point = nullptr;           // not owned
        netDescr* coincidence = nullptr;        // veqv, or null
        netDescr* angleConstraint = nullptr;    // lagl, or null
        netDescr* hint = nullptr;               // three-point half-space hint, or null
        CSConfigInfo2* hintConfig = nullptr;    // owned
        SymbolParam* angleParam = nullptr;      // sub-element of this point, or null
        Connection* next = nullptr;
        int written = -1;                       // -1 new, 0 after beginSave, 1 written
        bool counted = false;                   // made with a solver: in the connection count
    };

    SymbolPoint(double x, double y, CSTO2_line* line, ElementOwner* owner,
                PrincipleElement* parent);      // "pt%d"
    SymbolPoint(double x, double y, const char* name, CSTO2_line* line, ElementOwner* owner,
                PrincipleElement* parent);
    SymbolPoint(double x, double y, const char* prefix, int number, CSTO2_line* line,
                ElementOwner* owner, PrincipleElement* parent);
    // The solver drops its descriptions; every connection record is undone; the fixed-direction
    // line is deleted through the owner.
    ~SymbolPoint() override;

    // PrincipleElement
    void beginSave(FILE* file) override;        // every record's mark to 0
    // "Point2 %s %lf %lf\n", then "Fix1D %s %lf\n" (degrees) for a fixed direction.
    bool writeCommand(FILE* file) override;
    void writeConnections(FILE* file) override; // "Connect %s %s\n" per unwritten record
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    void showHide(int mode) override;           // on the fixed-direction line when there is one
    CSTransfObj* transferObject() override { return static_cast<CSTO2_point*>(this); }
    bool hitTest(double x, double y) override;
    double x() const override { return x_; }
    double y() const override { return y_; }
    double size() const override { return 0.0; }
    double angle() const override { return 0.0; }

    // Added operations.
    virtual int setFixedDirection(double angle);   // 1 made, 2 turned
    virtual bool fixedDirection(double& angle) const;
    virtual int connectionCount() const;
    virtual SymbolPoint* connectionAt(int index) const;   // 0 is the newest; null past the end
    // Every connection record, newest first (connectionAt walks to its index each time).
    const Connection* connectionRecords() const { return connections_; }
    virtual int addAngleRelation(SymbolPoint* q);  // 1 made, 0 refused
    virtual int connect(SymbolPoint* q);           // 0: a plain point joins nothing
    virtual int disconnect(SymbolPoint* q);        // 0
    // Finds q's record; with flag set marks it written unless both points are ends of bars.
    virtual bool markConnectionWritten(SymbolPoint* q, bool flag);
    virtual CSTO2_line* line() const { return line_; }
    virtual void setLine(CSTO2_line* line);
    virtual void drawPointSymbol(int inner, int border);
    virtual void drawPointSymbolWithBorder(int border);
    using CSTO2_point::angleTo;
    using CSTO2_point::distanceTo;
    virtual double distanceTo(const SymbolPoint* o) const;
    virtual double angleTo(const SymbolPoint* o) const;          // radians
    virtual double projectionParameter(double px, double py, const SymbolPoint* o) const;
    virtual double projectedDistance(double px, double py, const SymbolPoint* o) const;
    virtual void pointAtParameter(double& px, double& py, double t, const SymbolPoint* o) const;
    virtual void showPath(int mode);             // 0 off, 1 on, other toggles
    virtual bool isPathShown() const;
    virtual void setPathColor(int colour);       // shared by all points
    virtual void drawKinematics(int mode);
    virtual bool isFreeSpringEnd() const;
    virtual void springForce(double& fx, double& fy) const;
    virtual void addSpringForce(double& fx, double& fy) const;
    virtual Connection* findConnection(const SymbolPoint* q) const;
    virtual bool addThreePointHint(Connection* record, SymbolPoint* joint, SymbolPoint* p);
    virtual void recordKinematicsSample(double time);
    // The bar a sliding joint slides on; null for every other point (the sliding joint
    // overrides it), so the three-point hint needs no knowledge of the joint class.
    virtual SymbolLineSeg* slidingBar() const { return nullptr; }

    // CSTransfObj / CSTO2_point
    const char* getName() const override;            // the element's name
    const char* getDescription() const override;     // type text, or "p"
    int getStatus() const override;                  // 0 while temporarily free, else fixed
    void setName(const char*) override {}
    void setDescription(const char*) override {}
    void setStatus(int) override {}
    double getX() const override { return x_; }
    double getY() const override { return y_; }
    void setX(double x, int) override { x_ = x; }
    void setY(double y, int) override { y_ = y; }

    // CAgetPointData
    bool isReferencePoint() const override;
    double kinematicsSetting() const override;
    const char* pointName() const override { return name(); }
    void position(double& x, double& y) const override { x = x_; y = y_; }
    // Made on first use: a recorder holds a chunk of records (tens of kilobytes), and most points
    // of a large drawing never record a motion.
    Kinematics* kinematics() override;
    bool hasKinematics() const { return kinematics_ != nullptr; }
    DrawAssistant* drawAssistant() const override { return PrincipleElement::drawAssistant(); }
    KinematicsObserver* kinematicsObserver() const override;
    bool showPathCircles() const override;

    pathInfo& path() { return path_; }
    SymbolLine* fixedDirectionLine() const { return fixedDirection_; }

    static int nextNumber;   // the "pt" counter, from 1

protected:
    // A new record for q at the head of the list, counted; the caller makes its constraints.
    Connection* pushConnection(SymbolPoint* q);
    // A joint's connection: q coincides with this point and, when q has a line and an axis is
    // given, keeps its present angle to the axis through the fixed sub-element parameter
    // "<name>.aglTo_<line>" that the record owns. Constraints only with a solver.
    Connection* connectAtAxisAngle(SymbolPoint* q, SymbolLine* axis);
    // Undoes q's record: 1, or 0 when q is not connected.
    int releaseConnectionTo(const SymbolPoint* q);
    // "<word> <name> <x> <y>", then "Fix1D <name> <degrees>" for a fixed direction: the direction
    // line is a sub-element and writes nothing itself. True.
    bool writePositionLines(FILE* file, const char* word);
    Connection* firstConnection() const { return connections_; }
    // Unlinks the record from the list and undoes it: its constraints, hint, configuration and
    // angle parameter; the record is deleted.
    void releaseConnection(Connection* record);
    // The point is an end of a bar; connections between two bar ends are written by the bars.
    static bool isBarEnd(const SymbolPoint* point);

private:
    void init(double x, double y, CSTO2_line* line);

    // The fields a redraw reads, together after the element's own.
    double x_ = 0.0;
    double y_ = 0.0;
    SymbolLine* fixedDirection_ = nullptr;
    std::unique_ptr<Kinematics> kinematics_;   // let go before path_ (see the destructor)
    pathInfo path_;
    Connection* connections_ = nullptr;         // walked by each text save
    CSTO2_line* line_ = nullptr;
    int connectionCount_ = 0;
    // A recorder that was never asked for answers as a fresh one would.
    const Kinematics& kinematicsOrFresh() const;
};
