// model/Connection.cpp
#include "model/Connection.h"

#include "model/ComponentSpace.h"
#include "model/Coupling.h"
#include "model/Element.h"
#include "model/Line.h"

#include <iostream>

namespace VARNSDK {
namespace COMPONENTSPACES {

namespace {

// A file value "<owner>.<part>" split at its last "."; without "." both halves are the whole value.
struct OwnerAndPart {
    std::string owner;
    std::string part;
};
OwnerAndPart splitAtLastDot(const std::string& value) {
    // The last dot counts, so an owner id may contain dots but a part id may not: "a.b.p1" gives
    // owner "a.b" and part "p1".
    const std::size_t dot = value.rfind('.');
    if (dot == std::string::npos) return {value, value};
    return {value.substr(0, dot), value.substr(dot + 1)};
}

// A reference to the object as a plain MetaObject, linked into the given reference's chain.
template <class T>
TrackedRef<MetaObject> asMeta(const TrackedRef<T>& ref) {
    TrackedRef<MetaObject> result;
    result.assign(ref);
    return result;
}

// How the file names an end: points and lines by their owner's id, ".", their own id; elements
// and couplings by their id.
std::string endText(const MetaObject& end) {
    const int endKind = end.getKind();
    // The test relies on the order of the kind constants: a new kind placed inside one of these
    // two ranges would be written as a part, with its owner's id in front.
    const bool isPart = (endKind >= PointKind && endKind <= CouplingPointKind) ||
                        (endKind >= LineKind && endKind <= CouplingLineKind);
    if (!isPart) return end.getId();
    // A point "p1" whose parent is "bar1" gives "bar1.p1", the form that splitAtLastDot takes
    // apart on reading. Without a parent the text is ".p1".
    TrackedRef<MetaObject> owner = end.getParent();
    return (owner ? owner->getId() : std::string()) + "." + end.getId();
}

// The role of a coupling connection from the kinds of its two couplings, in either order.
std::string roleOf(const TrackedRef<Coupling>& first, const TrackedRef<Coupling>& second) {
    // The value constructor passes its arguments on unchecked, so an empty coupling has to be
    // caught before its kind is asked for.
    if (!first || !second) return "";
    const int a = first->getKind();
    const int b = second->getKind();
    // Matches the two kinds in both orders, so a swivel joint given first and a sliding joint
    // second still gives "SlidingSwivelJoint". Two couplings of the same kind match none of the
    // three pairs and give an empty role.
    auto pair = [&](int x, int y) { return (a == x && b == y) || (a == y && b == x); };
    if (pair(SlidingJointKind, SwivelJointKind)) return "SlidingSwivelJoint";
    if (pair(SlidingJointKind, RigidJointKind)) return "SlidingRigidJoint";
    if (pair(SwivelJointKind, RigidJointKind)) return "SwivelingRigidJoint";
    return "";
}

}  // namespace

// ----- Connection -----

Connection::Connection(const TrackedRef<MetaObject>& parent, const std::string& id, const TrackedRefBase& end1,
                       const TrackedRefBase& end2, int concreteKind, const char* defaultPrefix)
    : MetaObject(parent, id) {
    // The number must be taken before takeDefaultId below, because a default id is made of the
    // prefix and the number.
    takeNumber(counters.connections);
    // The ends are stored as given, even when empty; a missing one is noticed in writeXml, which
    // then gives 1.
    ref1.assign(end1);
    ref2.assign(end2);
    kind = concreteKind;
    if (defaultPrefix) takeDefaultId(defaultPrefix);
}

// Reads the id and nothing else. While this base constructor runs, virtual calls do not reach the
// derived class, so Connection::readXml is named outright. The ends follow when the derived
// constructor calls readFromFile.
Connection::Connection(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient,
                       int concreteKind)
    : MetaObject(parent, "") {
    takeNumber(counters.connections);
    kind = concreteKind;
    // The id is not named here: this message never carries one.
    if (readFromElement(element, [&] { return Connection::readXml(element, lenient); }))
        printCreationError(std::cerr, "Connection", "");
}

Connection::~Connection() {
    // The derived part is already destroyed here, so the space can rely on nothing but the base
    // part of the connection while it erases the entries. Without a component space as parent
    // there is no list to leave.
    if (TrackedRef<ComponentSpace> space = refCast<ComponentSpace>(parent))
        space->removeConnection(TrackedRef<Connection>(this));
    ref2.release();
    ref1.release();
}

std::string Connection::getTypeName(int) const { return "Connection"; }

void Connection::print() const {
    std::cout << getTypeName() << " id: " << number << " (" << getFullId() << ")" << std::endl;
    // The label comes from the end's rule and brings the opening bracket, as in "  point (", which
    // is closed here. An empty end is left out.
    if (ref1) std::cout << firstEnd().printLabel << ref1->getFullId() << ")" << std::endl;
    if (ref2) std::cout << secondEnd().printLabel << ref2->getFullId() << ")" << std::endl;
}

int Connection::readXml(const DOMElement* element, bool) {
    xmlReadError = XMLHandler::getStringAttribute(element, "id", id);
    if (xmlReadError) id.clear();
    return xmlReadError;
}

int Connection::writeXml(DOMElement* parentElement, bool) {
    // An error from an earlier write is kept, so a connection that failed once appends nothing on
    // a later call.
    if (xmlWriteError) return xmlWriteError;
    // getTypeName is virtual, so the element gets the name of the concrete class, such as
    // "LineConnection".
    xmlWriteError = XMLHandler::appendChildElement(getTypeName(), outElement, findXMLHandler(*this), parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(outElement, "id", id);
    // The element is already appended at this point: a connection lacking an end gives 1 and
    // leaves an element without end attributes.
    if (!ref1 || !ref2) return xmlWriteError = 1;
    writeEnd(firstEnd(), ref1);
    writeEnd(secondEnd(), ref2);
    return xmlWriteError;
}

// Must be called from the constructor of the concrete class, not from Connection's: readXml,
// firstEnd, secondEnd and getTypeName are virtual and reach that class's versions only once its
// own constructor body runs.
void Connection::readFromFile(const DOMElement* element, bool lenient) {
    if (readFromElement(element, [&] { return readXml(element, lenient); }))
        printCreationError(std::cerr, getTypeName(), id);
}

void Connection::readEnd(const DOMElement* element, const EndRule& rule, TrackedRef<MetaObject>& end) {
    std::string value;
    bool read = false;
    // After an earlier error the attribute is not read and the value stays empty, so the end is
    // left as it was.
    if (xmlReadError == 0) {
        xmlReadError = XMLHandler::getStringAttribute(element, rule.attribute, value);
        read = xmlReadError == 0;
    }
    // resolveEnd can set xmlReadError itself, which then keeps the next end from being read.
    if (read) end.assign(resolveEnd(rule.kind, value));
    // A value that was read but led to nothing is reported for either setting of the rule. An
    // attribute that was not read is reported only with reportUnread, and then with an empty
    // value, as in "Reference barRef= of PointBarStopper".
    if (!end && (read || rule.reportUnread))
        std::cerr << "Reference " << rule.attribute << "=" << value << " of " << getTypeName() << " " << id
                  << " not found." << std::endl;
}

// The order matters for the messages. If the owner named in a line connection's "elementLineRef"
// is unknown, the error set there stops "couplingLineRef" from being read, and since that rule has
// reportUnread a second message with an empty value follows.
int Connection::readEnds(const DOMElement* element) {
    readEnd(element, firstEnd(), ref1);
    readEnd(element, secondEnd(), ref2);
    requireEnds();
    return xmlReadError;
}

void Connection::requireEnds() {
    // Catches the ends that came back empty without an error code, for example a "barRef" naming
    // an element that is not a bar.
    if (!ref1 || !ref2) xmlReadError = 1;
}

TrackedRef<MetaObject> Connection::resolveEnd(EndKind endKind, const std::string& value) const {
    // Names are looked up in the parent space alone, so both ends must belong to the space that
    // holds the connection. Without such a space the result is empty and requireEnds makes it an
    // error.
    TrackedRef<ComponentSpace> space = refCast<ComponentSpace>(parent);
    if (!space) return TrackedRef<MetaObject>();
    // An element end holds an element of its own kind only.
    auto elementOfKind = [&](int wanted) {
        // The whole value is the id here, dots included. An unknown id or another kind gives an
        // empty end but leaves xmlReadError alone, so the other end is still looked up.
        TrackedRef<Element> found = space->getElement(value);
        return found && found->getKind() == wanted ? asMeta(found) : TrackedRef<MetaObject>();
    };
    const OwnerAndPart name = splitAtLastDot(value);
    switch (endKind) {
    case EndKind::Wheel: return elementOfKind(WheelKind);
    case EndKind::Bar: return elementOfKind(BarKind);
    case EndKind::Camdisc: return elementOfKind(CamdiscKind);
    case EndKind::Coupling: return asMeta(space->getCoupling(value));
    case EndKind::ElementPoint:
        // An element is asked for the point by its part name. If the element exists but has no
        // such point, the empty result returns from here and does not reach the error below the
        // switch.
        if (TrackedRef<Element> owner = space->getElement(name.owner)) return asMeta(owner->findPoint(name.part));
        break;
    case EndKind::CouplingPoint:
        // The coupling is asked for its one point, so the part name plays no role: "joint1.p1" and
        // plain "joint1" find the same point.
        if (TrackedRef<Coupling> owner = space->getCoupling(name.owner)) return asMeta(owner->getPointRef());
        break;
    case EndKind::ElementLine:
        if (TrackedRef<Element> owner = space->getElement(name.owner)) return asMeta(owner->getAxis());
        break;
    case EndKind::CouplingLine:
        if (TrackedRef<Coupling> owner = space->getCoupling(name.owner)) return asMeta(owner->getLineRef());
        break;
    case EndKind::AnyPoint:
        // Elements are tried before couplings. When both hold the same id the element wins, even
        // if it has no point of that name.
        if (TrackedRef<Element> owner = space->getElement(name.owner)) return asMeta(owner->findPoint(name.part));
        if (TrackedRef<Coupling> owner = space->getCoupling(name.owner)) return asMeta(owner->getPointRef());
        break;
    }
    // A point or line end whose owner is neither element nor coupling of the space.
    xmlReadError = 1;
    return TrackedRef<MetaObject>();
}

void Connection::writeEnd(const EndRule& rule, const TrackedRef<MetaObject>& end) {
    if (xmlWriteError == 0 && end)
        xmlWriteError = XMLHandler::setStringAttribute(outElement, rule.attribute, endText(*end));
}


// ----- The seven kinds -----

PointBarStopper::PointBarStopper(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : Connection(parent, element, lenient, PointBarStopperKind) {
    readFromFile(element, lenient);
}

std::string PointBarStopper::getTypeName(int) const { return "PointBarStopper"; }

// The bar is read before the point, unlike the order of the ends. If "barRef" cannot be read,
// "pointRef" is skipped, and its rule keeps that silent. ref1 is still the point and ref2 the bar.
int PointBarStopper::readXml(const DOMElement* element, bool) {
    readEnd(element, secondEnd(), ref2);
    readEnd(element, firstEnd(), ref1);
    requireEnds();
    return xmlReadError;
}

const Connection::EndRule& PointBarStopper::firstEnd() const {
    // A rule holds the attribute name, what the value may refer to, the label for print and
    // whether an unread attribute is reported. It is static because callers get a reference that
    // must outlive the call.
    static const EndRule rule{"pointRef", EndKind::AnyPoint, "  point (", false};
    return rule;
}

const Connection::EndRule& PointBarStopper::secondEnd() const {
    static const EndRule rule{"barRef", EndKind::Bar, "  bar (", true};
    return rule;
}

PointConnection::PointConnection(const TrackedRef<MetaObject>& parent, const std::string& id,
                                 const TrackedRef<ElementPoint>& elementPoint,
                                 const TrackedRef<CouplingPoint>& couplingPoint)
    : Connection(parent, id, elementPoint, couplingPoint, PointConnectionKind, "pointcon") {}

PointConnection::PointConnection(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : Connection(parent, element, lenient, PointConnectionKind) {
    readFromFile(element, lenient);
}

std::string PointConnection::getTypeName(int) const { return "PointConnection"; }

int PointConnection::readXml(const DOMElement* element, bool) { return readEnds(element); }

const Connection::EndRule& PointConnection::firstEnd() const {
    // With false here and in secondEnd, a missing attribute prints no "not found" line;
    // requireEnds still turns it into an error, so the construction message appears.
    static const EndRule rule{"elementPointRef", EndKind::ElementPoint, "  elempoint (", false};
    return rule;
}

const Connection::EndRule& PointConnection::secondEnd() const {
    static const EndRule rule{"couplingPointRef", EndKind::CouplingPoint, "  couppoint (", false};
    return rule;
}

LineConnection::LineConnection(const TrackedRef<MetaObject>& parent, const std::string& id,
                               const TrackedRef<ElementLine>& elementLine, const TrackedRef<CouplingLine>& couplingLine)
    : Connection(parent, id, elementLine, couplingLine, LineConnectionKind, "linecon") {}

LineConnection::LineConnection(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : Connection(parent, element, lenient, LineConnectionKind) {
    readFromFile(element, lenient);
}

std::string LineConnection::getTypeName(int) const { return "LineConnection"; }

int LineConnection::readXml(const DOMElement* element, bool) { return readEnds(element); }

// The base class keeps both ends as plain MetaObject references, so the line type has to be
// recovered by a cast.
TrackedRef<ElementLine> LineConnection::getElementLine() const { return refCast<ElementLine>(ref1); }

TrackedRef<CouplingLine> LineConnection::getCouplingLine() const { return refCast<CouplingLine>(ref2); }

const Connection::EndRule& LineConnection::firstEnd() const {
    static const EndRule rule{"elementLineRef", EndKind::ElementLine, "  elemline (", true};
    return rule;
}

const Connection::EndRule& LineConnection::secondEnd() const {
    static const EndRule rule{"couplingLineRef", EndKind::CouplingLine, "  coupline (", true};
    return rule;
}

// The direction is stored unchecked; a value other than 0 or 1 is refused when the connection is
// written.
WheelConnection::WheelConnection(const TrackedRef<MetaObject>& parent, const std::string& id,
                                 const TrackedRef<Wheel>& wheel1, const TrackedRef<Wheel>& wheel2, int direction)
    : Connection(parent, id, wheel1, wheel2, WheelConnectionKind, "wheelcon"), direction(direction) {}

WheelConnection::WheelConnection(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : Connection(parent, element, lenient, WheelConnectionKind) {
    // Reading has to wait for this body: the class's own members are initialised after the base
    // constructor, so a direction read any earlier would not last.
    readFromFile(element, lenient);
}

std::string WheelConnection::getTypeName(int) const { return "WheelConnection"; }

int WheelConnection::readXml(const DOMElement* element, bool) {
    readEnd(element, firstEnd(), ref1);
    readEnd(element, secondEnd(), ref2);
    std::string text;
    // After an error at one of the ends the text stays empty, so the last branch below is taken
    // and its message is printed too.
    if (xmlReadError == 0) xmlReadError = XMLHandler::getStringAttribute(element, "direction", text);
    // The comparison is exact: "Same" with a capital letter counts as unknown. In the unknown case
    // direction keeps the value it had.
    if (text == "same") {
        direction = 0;
    } else if (text == "different") {
        direction = 1;
    } else {
        std::cerr << "Unknown direction type!" << std::endl;
        xmlReadError = 1;
    }
    requireEnds();
    return xmlReadError;
}

int WheelConnection::writeXml(DOMElement* parentElement, bool lenient) {
    Connection::writeXml(parentElement, lenient);
    // The base call has already appended the element with its ends, so a direction of 2 gives 1
    // but leaves that element without a "direction".
    if (direction != 0 && direction != 1) return xmlWriteError = 1;
    if (xmlWriteError == 0)
        xmlWriteError = XMLHandler::setStringAttribute(outElement, "direction", direction == 0 ? "same" : "different");
    return xmlWriteError;
}

const Connection::EndRule& WheelConnection::firstEnd() const {
    static const EndRule rule{"wheel1Ref", EndKind::Wheel, "  wheel1 (", true};
    return rule;
}

const Connection::EndRule& WheelConnection::secondEnd() const {
    static const EndRule rule{"wheel2Ref", EndKind::Wheel, "  wheel2 (", true};
    return rule;
}

GearRackConnection::GearRackConnection(const TrackedRef<MetaObject>& parent, const std::string& id,
                                       const TrackedRef<Wheel>& wheel, const TrackedRef<Bar>& bar)
    : Connection(parent, id, wheel, bar, GearRackConnectionKind, "gearrackcon") {}

GearRackConnection::GearRackConnection(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : Connection(parent, element, lenient, GearRackConnectionKind) {
    readFromFile(element, lenient);
}

std::string GearRackConnection::getTypeName(int) const { return "GearRackConnection"; }

int GearRackConnection::readXml(const DOMElement* element, bool) { return readEnds(element); }

const Connection::EndRule& GearRackConnection::firstEnd() const {
    static const EndRule rule{"wheelRef", EndKind::Wheel, "  gear (", true};
    return rule;
}

const Connection::EndRule& GearRackConnection::secondEnd() const {
    static const EndRule rule{"barRef", EndKind::Bar, "  rack (", true};
    return rule;
}

// The role is worked out once from the kinds of the two couplings, and swapping them gives the
// same role.
CouplingConnection::CouplingConnection(const TrackedRef<MetaObject>& parent, const std::string& id,
                                       const TrackedRef<Coupling>& coupling1, const TrackedRef<Coupling>& coupling2)
    : Connection(parent, id, coupling1, coupling2, CouplingConnectionKind, "couplingcon"),
      role(roleOf(coupling1, coupling2)) {}

CouplingConnection::CouplingConnection(const TrackedRef<MetaObject>& parent, const DOMElement* element,
                                       bool lenient)
    : Connection(parent, element, lenient, CouplingConnectionKind) {
    readFromFile(element, lenient);
}

std::string CouplingConnection::getTypeName(int) const { return "CouplingConnection"; }

void CouplingConnection::print() const {
    Connection::print();
    std::cout << "  role " << role << std::endl;
}

int CouplingConnection::readXml(const DOMElement* element, bool) {
    readEnd(element, firstEnd(), ref1);
    readEnd(element, secondEnd(), ref2);
    // The role is taken from the file as it stands; roleOf is not used on this path.
    if (xmlReadError == 0) xmlReadError = XMLHandler::getStringAttribute(element, "role", role);
    requireEnds();
    return xmlReadError;
}

int CouplingConnection::writeXml(DOMElement* parentElement, bool lenient) {
    Connection::writeXml(parentElement, lenient);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(outElement, "role", role);
    return xmlWriteError;
}

const Connection::EndRule& CouplingConnection::firstEnd() const {
    // Coupling ends are named by the coupling's id alone, so the value is looked up whole, without
    // splitting at a dot.
    static const EndRule rule{"coupling1Ref", EndKind::Coupling, "  coupling1 (", true};
    return rule;
}

const Connection::EndRule& CouplingConnection::secondEnd() const {
    static const EndRule rule{"coupling2Ref", EndKind::Coupling, "  coupling2 (", true};
    return rule;
}

CamConnection::CamConnection(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : Connection(parent, element, lenient, CamConnectionKind) {
    readFromFile(element, lenient);
}

std::string CamConnection::getTypeName(int) const { return "CamConnection"; }

int CamConnection::readXml(const DOMElement* element, bool) { return readEnds(element); }

const Connection::EndRule& CamConnection::firstEnd() const {
    static const EndRule rule{"camdiscRef", EndKind::Camdisc, "  camdisc (", true};
    return rule;
}

const Connection::EndRule& CamConnection::secondEnd() const {
    static const EndRule rule{"wheelRef", EndKind::Wheel, "  wheel (", true};
    return rule;
}

// ----- Partner lines -----

TrackedRef<Line> findPartnerLine(const TrackedRefBase& line) {
    // The way up takes two steps: the parent of a line is its element or coupling, and the parent
    // of that is the space whose connections are searched.
    const MetaObject* given = line.getObject();
    TrackedRef<MetaObject> owner = given ? given->getParent() : TrackedRef<MetaObject>();
    TrackedRef<ComponentSpace> space =
        owner ? refCast<ComponentSpace>(owner->getParent()) : TrackedRef<ComponentSpace>();
    // Past this point given cannot be null, since the space was reached through it. An empty end
    // of a listed connection therefore never matches below.
    if (!space) return TrackedRef<Line>();
    RefList<Connection> connections;
    space->getConnections(connections);
    for (const TrackedRef<Connection>& listed : connections) {
        if (!listed || listed->getKind() != LineConnectionKind) continue;
        // Lines are compared by object, not by id, and from either side: a coupling line gives its
        // element line and the other way round. If several connections hold the line, the first in
        // list order decides.
        if (listed->getRef2().getObject() == given) return refCast<Line>(listed->getRef1());
        if (listed->getRef1().getObject() == given) return refCast<Line>(listed->getRef2());
    }
    return TrackedRef<Line>();
}

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
