// model/Connection.h
//
// Connection and its seven kinds: the ties between the parts of one component space (an element
// point to a coupling point, an element line to a coupling line, two wheels, a gear and its
// rack, two couplings, a cam disc and its wheel, a point and the bar that stops it). A
// connection owns neither end: a deleted end reads null, and a connection with an empty end is
// not written. Also here: findPartnerLine, through which elements and couplings learn whether a
// line connection uses their line.
//
// Before editing: the file names the ends by id, resolved in the connection's component space
// while the connection is read (so the space reads connections after its elements and
// couplings). An id naming an object of another kind than the end's is an unresolved end, like
// a missing id: the reference message, and the read fails. So every end holds an object of the
// kind its accessor names, and no caller ever casts an end to a class it is not.
#pragma once

#include <string>

#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {
namespace COMPONENTSPACES {

class Bar;
class Camdisc;
class Coupling;
class CouplingLine;
class CouplingPoint;
class ElementLine;
class ElementPoint;
class Line;
class Wheel;

class Connection : public MetaObject {
public:
    // Leaves the component space's list; the ends are released, never deleted.
    ~Connection() override;

    // Every connection class gives its own name and ignores the level.
    std::string getTypeName(int level = 0) const override;
    // "<type> id: <number> (<full id>)", then one line per present end: its label, its full id, ")".
    virtual void print() const;
    // This version reads "id" (a missing one fails and leaves the id empty); the classes' versions
    // read their ends and further attributes, not the id again, and fail when an end stays
    // empty. Gives xmlReadError.
    virtual int readXml(const DOMElement* element, bool lenient);
    // Appends the element named by the type name with "id", then the ends (this version) and
    // the class's further attributes; an empty end fails (1, no message). Nothing while
    // xmlWriteError is set. lenient is not used. Gives xmlWriteError.
    virtual int writeXml(DOMElement* parent, bool lenient);

    // New references copied from the two ends (first and second in the class's table).
    TrackedRef<MetaObject> getRef1() const { return TrackedRef<MetaObject>(ref1); }
    TrackedRef<MetaObject> getRef2() const { return TrackedRef<MetaObject>(ref2); }

protected:
    // What an end may be; the file names element and coupling ends by id, point and line ends by
    // "<owner id>.<part id>".
    enum class EndKind {
        Wheel, Bar, Camdisc, Coupling, ElementPoint, CouplingPoint, ElementLine, CouplingLine,
        AnyPoint,   // an element point, else a coupling point
    };
    // One end of a connection class: its attribute, kind and print label, and whether the
    // reference message is printed also when the attribute itself could not be read.
    struct EndRule {
        const char* attribute;
        EndKind kind;
        const char* printLabel;
        bool reportUnread;
    };

    // From values: both ends copied, the next connection number, the concrete kind; an empty id
    // gives the default prefix and the number (no prefix: the id stays empty).
    Connection(const TrackedRef<MetaObject>& parent, const std::string& id, const TrackedRefBase& end1,
               const TrackedRefBase& end2, int concreteKind, const char* defaultPrefix);
    // From an element: no ends, the next connection number; reads "id" (Connection::readXml) and
    // prints the construction message naming "Connection" without id when xmlReadError is set.
    Connection(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient, int concreteKind);

    // The rules of the first and the second end.
    virtual const EndRule& firstEnd() const = 0;
    virtual const EndRule& secondEnd() const = 0;

    // The subclass layer of the construction from an element: readXml, then the construction
    // message naming the type and the id when xmlReadError is set.
    void readFromFile(const DOMElement* element, bool lenient);
    // Reads the end's attribute while xmlReadError is 0 and resolves it in the component space;
    // prints "Reference <attribute>=<value> of <type> <id> not found." when the end stays empty
    // (after an unread attribute only when the rule says so).
    void readEnd(const DOMElement* element, const EndRule& rule, TrackedRef<MetaObject>& end);
    // Both ends in the order first, second; then requireEnds. Gives xmlReadError.
    int readEnds(const DOMElement* element);
    // An empty end fails the read: a connection that could not be written again is not read.
    void requireEnds();
    // Writes the end's attribute while xmlWriteError is 0.
    void writeEnd(const EndRule& rule, const TrackedRef<MetaObject>& end);

    TrackedRef<MetaObject> ref1;
    TrackedRef<MetaObject> ref2;
    DOMElement* outElement = nullptr;   // the element written last; not owned

private:
    // The end named by the attribute's value, when it is of the rule's kind; otherwise empty.
    // An owner that names no element or coupling for a point or line end sets xmlReadError.
    TrackedRef<MetaObject> resolveEnd(EndKind kind, const std::string& value) const;
};

// An element point (or a coupling point) that a bar stops. Read from files only.
class PointBarStopper : public Connection {
public:
    PointBarStopper(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    std::string getTypeName(int level = 0) const override;
    // "barRef", then "pointRef".
    int readXml(const DOMElement* element, bool lenient) override;

protected:
    const EndRule& firstEnd() const override;
    const EndRule& secondEnd() const override;
};

// An element point joined with a coupling point; default id "pointcon" and the number.
class PointConnection : public Connection {
public:
    PointConnection(const TrackedRef<MetaObject>& parent, const std::string& id,
                    const TrackedRef<ElementPoint>& elementPoint, const TrackedRef<CouplingPoint>& couplingPoint);
    PointConnection(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    std::string getTypeName(int level = 0) const override;
    int readXml(const DOMElement* element, bool lenient) override;

protected:
    const EndRule& firstEnd() const override;
    const EndRule& secondEnd() const override;
};

// An element line joined with a coupling line; default id "linecon" and the number.
class LineConnection : public Connection {
public:
    LineConnection(const TrackedRef<MetaObject>& parent, const std::string& id,
                   const TrackedRef<ElementLine>& elementLine, const TrackedRef<CouplingLine>& couplingLine);
    LineConnection(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    std::string getTypeName(int level = 0) const override;
    int readXml(const DOMElement* element, bool lenient) override;

    // New references copied from the first and the second end.
    TrackedRef<ElementLine> getElementLine() const;
    TrackedRef<CouplingLine> getCouplingLine() const;

protected:
    const EndRule& firstEnd() const override;
    const EndRule& secondEnd() const override;
};

// Two wheels that roll on each other; default id "wheelcon" and the number.
class WheelConnection : public Connection {
public:
    // direction: 0 the wheels turn the same way, 1 in different directions; stored unchanged.
    WheelConnection(const TrackedRef<MetaObject>& parent, const std::string& id, const TrackedRef<Wheel>& wheel1,
                    const TrackedRef<Wheel>& wheel2, int direction);
    WheelConnection(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    std::string getTypeName(int level = 0) const override;
    // "wheel1Ref", "wheel2Ref", then "direction": "same" (0) or "different" (1); any other text
    // prints "Unknown direction type!" and fails.
    int readXml(const DOMElement* element, bool lenient) override;
    // A direction other than 0 and 1 fails (1, no message).
    int writeXml(DOMElement* parent, bool lenient) override;

    int getDirection() const { return direction; }

protected:
    const EndRule& firstEnd() const override;
    const EndRule& secondEnd() const override;

private:
    int direction = 0;
};

// A gear (a wheel) and its rack (a bar); default id "gearrackcon" and the number.
class GearRackConnection : public Connection {
public:
    GearRackConnection(const TrackedRef<MetaObject>& parent, const std::string& id, const TrackedRef<Wheel>& wheel,
                       const TrackedRef<Bar>& bar);
    GearRackConnection(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    std::string getTypeName(int level = 0) const override;
    int readXml(const DOMElement* element, bool lenient) override;

protected:
    const EndRule& firstEnd() const override;
    const EndRule& secondEnd() const override;
};

// Two couplings joined; default id "couplingcon" and the number. The role names the pair of
// coupling kinds ("SlidingSwivelJoint", "SlidingRigidJoint", "SwivelingRigidJoint"); two
// couplings of one kind have an empty role.
class CouplingConnection : public Connection {
public:
    CouplingConnection(const TrackedRef<MetaObject>& parent, const std::string& id,
                       const TrackedRef<Coupling>& coupling1, const TrackedRef<Coupling>& coupling2);
    CouplingConnection(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    std::string getTypeName(int level = 0) const override;
    // The connection lines, then "  role <role>".
    void print() const override;
    // "coupling1Ref", "coupling2Ref", then "role" (required, any text).
    int readXml(const DOMElement* element, bool lenient) override;
    // The role is written also when empty.
    int writeXml(DOMElement* parent, bool lenient) override;

    std::string getRole() const { return role; }

protected:
    const EndRule& firstEnd() const override;
    const EndRule& secondEnd() const override;

private:
    std::string role;
};

// A cam disc driving a wheel. Read from files only.
class CamConnection : public Connection {
public:
    CamConnection(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    std::string getTypeName(int level = 0) const override;
    int readXml(const DOMElement* element, bool lenient) override;

protected:
    const EndRule& firstEnd() const override;
    const EndRule& secondEnd() const override;
};

// The other line of the first line connection (in list order) of the line's component space
// (its parent's parent) that names the line at either end; empty when none does, when that
// other line is gone, or for an empty line.
TrackedRef<Line> findPartnerLine(const TrackedRefBase& line);

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
