// symbols/SymbolManagerImport.cpp
//
// The import of a model file: the component space "cspace1" of the file becomes the drawing's
// joints, bars, wheels and their connections, and the file's shapes become the exchange model's.
//
// Before editing: the file is read and every object's values are taken out of the model before
// the drawing is touched, so a file that cannot be read leaves the drawing as it was. Angles
// pass unchanged: the model keeps radians, and so does every element.
#include "symbols/SymbolManager.h"

#include "elements/GearRackConnection.h"
#include "elements/PtInLocPolar.h"
#include "elements/RigidJoint.h"
#include "elements/SimpleBar.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "elements/WheelCnct.h"
#include "model/ComponentSpace.h"
#include "model/ComponentSpaceManager.h"
#include "model/Connection.h"
#include "model/Coupling.h"
#include "model/Element.h"
#include "model/Line.h"
#include "model/Mechanism.h"
#include "model/Param.h"
#include "model/Point.h"
#include "model/Position.h"
#include "model/Scalar.h"
#include "model/Wheel.h"
#include "model/XMLHandler.h"
#include "model/extras/ShapeManager.h"
#include "planar/Tolerances.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

namespace cs = VARNSDK::COMPONENTSPACES;
using VARNSDK::MetaObject;
using VARNSDK::TrackedRef;

// The model that receives the file carries the name of the document's own model.
constexpr const char* kReadModelName = "varnmechanism";
// The one component space the import takes; the export writes its space under this id.
constexpr const char* kImportedSpaceId = "cspace1";

// A point of the model with what the drawing needs of it.
struct ModelPoint {
    const MetaObject* source = nullptr;   // the model point: connections name it
    std::string id;
    double x = 0.0;
    double y = 0.0;
    bool fixed = false;
};

// A line's fixed flags, direction (radians) and, when the file gives a finite one, offset.
struct ModelLine {
    bool fixed = false;
    bool directionFixed = false;
    double direction = 0.0;
    bool hasOffset = false;
    double offset = 0.0;
};

// A bar or a wheel of the model.
struct ModelElement {
    int kind = 0;                       // cs::BarKind or cs::WheelKind; 0 for other kinds
    const MetaObject* source = nullptr;
    std::string id;
    bool fixed = false;
    ModelPoint first;                   // a bar's "pt1", a wheel's centre
    ModelPoint second;                  // a bar's "pt2"
    std::vector<ModelPoint> further;    // the polar points, in the element's order
    ModelLine line;
    double radius = 0.0;                // wheels
    bool mainFixed = true;              // the bar's length or the wheel's radius; held without one
    bool hasLength = false;             // bars: the file gives a finite length
    double length = 0.0;
};

// A swivel, sliding or rigid joint of the model.
struct ModelCoupling {
    int kind = 0;
    const MetaObject* source = nullptr;
    std::string id;
    bool fixed = false;
    ModelPoint point;
    ModelLine line;
    bool hasLine = false;
};

// A connection of the model with its ends: the element point and the coupling of a point
// connection, the element and the coupling of a line connection, the two wheels, the wheel and
// the bar, the two couplings.
struct ModelConnection {
    int kind = 0;                       // 0 for the kinds the drawing cannot hold
    std::string id;
    const MetaObject* first = nullptr;
    const MetaObject* second = nullptr;
    int direction = 0;                  // wheel connections: 0 the same way, 1 different
};

struct ModelContent {
    std::vector<ModelElement> elements;
    std::vector<ModelCoupling> couplings;
    std::vector<ModelConnection> connections;
    int leftOut = 0;   // objects the drawing could hold but whose parts are missing
};

// A name of the file as our own messages quote it: a name of any length stays readable and costs
// no more than its first 100 characters and its length.
std::string quoted(const std::string& name) {
    constexpr std::size_t kQuoted = 100;
    if (name.size() <= kQuoted) return name;
    return name.substr(0, kQuoted) + "... (" + std::to_string(name.size()) + " characters)";
}

void reportLeftOut(const std::string& fileName, const MetaObject& object, const std::string& fault) {
    std::cerr << "ERROR: " << fileName << ": " << object.getTypeName() << " " << quoted(object.getId())
              << " not imported: " << fault << "." << std::endl;
}

// Each reader answers the fault that keeps the object out of the drawing, or "" when every
// part it needs is there.

std::string readPoint(const cs::Point* point, const std::string& name, ModelPoint& out) {
    if (point == nullptr) return "it has no point " + name;
    TrackedRef<cs::Position> position = point->getPositionRef();
    if (!position) return "its point " + name + " has no position";
    if (!std::isfinite(position->getX()) || !std::isfinite(position->getY()))
        return "its point " + name + " has no finite position";
    out.source = point;
    out.id = point->getId();
    out.x = position->getX();
    out.y = position->getY();
    out.fixed = point->isFixed();
    return "";
}

std::string readLine(const cs::Line* line, ModelLine& out) {
    if (line == nullptr) return "it has no line";
    TrackedRef<cs::Param> direction = line->getDirectionRef();
    if (!direction) return "its line has no direction";
    TrackedRef<cs::Scalar> value = direction->getScalarRef();
    if (!value || !std::isfinite(value->getValue())) return "its line's direction has no value";
    out.fixed = line->isFixed();
    out.directionFixed = direction->isFixed();
    out.direction = value->getValue();
    TrackedRef<cs::Param> offset = line->getOffsetRef();
    TrackedRef<cs::Scalar> offsetValue = offset ? offset->getScalarRef() : TrackedRef<cs::Scalar>();
    out.hasOffset = offsetValue && std::isfinite(offsetValue->getValue());
    if (out.hasOffset) out.offset = offsetValue->getValue();
    return "";
}

std::string readElement(const cs::Element& element, ModelElement& out) {
    if (element.getKind() != cs::BarKind && element.getKind() != cs::WheelKind) return "";
    out.kind = element.getKind();
    out.source = &element;
    out.id = element.getId();
    out.fixed = element.isFixed();
    std::string fault = readPoint(element.getPt1().get(), "pt1", out.first);
    if (fault.empty() && out.kind == cs::BarKind) fault = readPoint(element.getPt2().get(), "pt2", out.second);
    if (fault.empty()) fault = readLine(element.getLine().get(), out.line);
    if (TrackedRef<cs::Param> main = element.getMainParam()) {
        out.mainFixed = main->isFixed();
        TrackedRef<cs::Scalar> value = main->getScalarRef();
        out.hasLength = out.kind == cs::BarKind && value && std::isfinite(value->getValue());
        if (out.hasLength) out.length = value->getValue();
    }
    if (fault.empty() && out.kind == cs::WheelKind) {
        TrackedRef<cs::Param> radius = element.getMainParam();
        TrackedRef<cs::Scalar> value = radius ? radius->getScalarRef() : TrackedRef<cs::Scalar>();
        if (!value || !std::isfinite(value->getValue()) || value->getValue() <= 0.0)
            fault = "it has no positive radius";
        else
            out.radius = value->getValue();
    }
    VARNSDK::RefList<cs::ElementPoint> points;
    element.getPoints(points);
    for (const TrackedRef<cs::ElementPoint>& point : points) {
        if (!fault.empty()) break;
        if (!point || point.get() == out.first.source || point.get() == out.second.source) continue;
        ModelPoint further;
        fault = readPoint(point.get(), quoted(point->getId()), further);
        out.further.push_back(further);
    }
    return fault;
}

std::string readCoupling(const cs::Coupling& coupling, ModelCoupling& out) {
    out.kind = coupling.getKind();
    out.source = &coupling;
    out.id = coupling.getId();
    out.fixed = coupling.isFixed();
    std::string fault = readPoint(coupling.getPointRef().get(), "pt", out.point);
    // A rigid joint needs no line; it keeps the values of one the file gives it.
    if (fault.empty() && out.kind != cs::RigidJointKind) fault = readLine(coupling.getLineRef().get(), out.line);
    if (fault.empty())
        out.hasLine = out.kind != cs::RigidJointKind || readLine(coupling.getLineRef().get(), out.line).empty();
    return fault;
}

// The parent of a point or a line end: the element or coupling that owns it.
const MetaObject* ownerOf(const TrackedRef<MetaObject>& part) {
    return part ? part->getParent().get() : nullptr;
}

std::string readConnection(const cs::Connection& connection, ModelConnection& out) {
    out.id = connection.getId();
    switch (connection.getKind()) {
    case cs::PointConnectionKind:
        out.first = connection.getRef1().get();
        out.second = ownerOf(connection.getRef2());
        break;
    case cs::LineConnectionKind:
        out.first = ownerOf(connection.getRef1());
        out.second = ownerOf(connection.getRef2());
        break;
    case cs::WheelConnectionKind:
        out.direction = static_cast<const cs::WheelConnection&>(connection).getDirection();
        out.first = connection.getRef1().get();
        out.second = connection.getRef2().get();
        break;
    case cs::GearRackConnectionKind:
    case cs::CouplingConnectionKind:
        out.first = connection.getRef1().get();
        out.second = connection.getRef2().get();
        break;
    default:
        return "";
    }
    out.kind = connection.getKind();
    return out.first != nullptr && out.second != nullptr ? "" : "an end is missing";
}

// Reads every object of the list that the drawing can hold into out; one with missing parts is
// left out with a message. A reader leaves the kind 0 for an object the drawing cannot hold.
template <class Object, class Read>
void readAll(const VARNSDK::RefList<Object>& objects, const std::string& fileName, std::vector<Read>& out,
             std::string (*read)(const Object&, Read&), int& leftOut) {
    for (const TrackedRef<Object>& object : objects) {
        if (!object) continue;
        Read value;
        const std::string fault = read(*object, value);
        if (!fault.empty()) {
            reportLeftOut(fileName, *object, fault);
            ++leftOut;
        } else if (value.kind != 0)
            out.push_back(value);
    }
}

// The joints, bars, wheels and connections of the space; every other object is passed over.
ModelContent readSpace(const cs::ComponentSpace& space, const std::string& fileName) {
    ModelContent content;
    VARNSDK::RefList<cs::Element> elements;
    space.getElements(elements);
    readAll(elements, fileName, content.elements, readElement, content.leftOut);
    VARNSDK::RefList<cs::Coupling> couplings;
    space.getCouplings(couplings);
    readAll(couplings, fileName, content.couplings, readCoupling, content.leftOut);
    VARNSDK::RefList<cs::Connection> connections;
    space.getConnections(connections);
    readAll(connections, fileName, content.connections, readConnection, content.leftOut);
    return content;
}

// Builds the drawing's elements from the model's values; the drawing was cleared before.
class DrawingBuilder {
public:
    DrawingBuilder(SymbolManager& document, const std::string& fileName, bool trace)
        : document_(document), fileName_(fileName), trace_(trace) {}

    int leftOut() const { return leftOut_; }   // connections left out, each named

    void build(const ModelContent& content) {
        for (const ModelElement& element : content.elements) {
            traceImport(element.id);
            if (element.kind == cs::BarKind)
                buildBar(element);
            else
                buildWheel(element);
        }
        for (const ModelCoupling& coupling : content.couplings) {
            traceImport(coupling.id);
            buildCoupling(coupling);
        }
        // Connections only once every element and joint stands. The list stands grouped by
        // kind. A joint lists its joined points most recent first, and so does the file; the
        // joins of a kind are made from the last listed back, so that every joint's list reads
        // as the file does and a save after the open writes the connections as they were.
        const std::vector<ModelConnection>& connections = content.connections;
        for (std::size_t begin = 0, end = 0; begin < connections.size(); begin = end) {
            const int kind = connections[begin].kind;
            while (end < connections.size() && connections[end].kind == kind) ++end;
            const bool joins = kind == cs::PointConnectionKind || kind == cs::CouplingConnectionKind;
            for (std::size_t i = begin; i < end; ++i) buildConnection(connections[joins ? begin + end - 1 - i : i]);
        }
    }

private:
    void traceImport(const std::string& id) const {
        if (trace_) std::cout << "Importing: " << id << std::endl;
    }

    void buildBar(const ModelElement& m) {
        auto* bar = new SimpleBar(m.first.x, m.first.y, m.second.x, m.second.y, m.id.c_str(), &document_, nullptr);
        // The file's length where it agrees with the ends: worked out again from them, it could
        // differ in the last digits.
        const double length = std::hypot(m.second.x - m.first.x, m.second.y - m.first.y);
        if (m.hasLength && std::abs(m.length - length) <= kCoordinateEquality)
            bar->lengthParam()->setValue(m.length, CSTO_writePlain);
        if (holdsPoints(m.line, {m.first, m.second})) keepLine(bar->axis(), m.line);
        bar->setFixed(m.fixed);
        bar->lengthParam()->setFixed(m.mainFixed);
        bar->axis()->setFixed(m.line.fixed);
        bar->axis()->directionParam()->setFixed(m.line.directionFixed);
        bar->firstPoint()->setFixed(m.first.fixed);
        bar->secondPoint()->setFixed(m.second.fixed);
        built_[m.source] = bar;
        points_[m.first.source] = bar->firstPoint();
        points_[m.second.source] = bar->secondPoint();
        for (const ModelPoint& p : m.further) {
            PtInLocPolar* point = buildPolarPoint(m.id, p, bar->firstPoint(), bar->axis()->directionParam());
            point->setLine(bar->axis());
            bar->addPolarDependent(point);
        }
    }

    void buildWheel(const ModelElement& m) {
        auto* wheel = new Wheel(m.first.x, m.first.y, m.radius, m.line.direction, m.id.c_str(), &document_, nullptr);
        if (holdsPoints(m.line, {m.first})) keepLine(wheel->referenceLine(), m.line);
        SymbolPoint* centre = wheel->rim()->center();
        wheel->setFixed(m.fixed);
        wheel->rim()->radiusParam()->setFixed(m.mainFixed);
        wheel->referenceLine()->setFixed(m.line.fixed);
        wheel->referenceLine()->directionParam()->setFixed(m.line.directionFixed);
        // A wheel turning about a held centre: the save writes the centre's flag as "pt1"'s.
        centre->setFixed(m.first.fixed);
        built_[m.source] = wheel;
        points_[m.first.source] = centre;
        // The wheel's own direction, as for points placed on a wheel by hand: the point then
        // turns with the wheel and is saved as a point on that wheel.
        for (const ModelPoint& p : m.further) {
            PtInLocPolar* point = buildPolarPoint(m.id, p, centre, wheel->referenceDirection());
            point->setLine(wheel->referenceLine());
            wheel->addPolarDependent(point);
        }
    }

    // Whether the file's line is the one the element's points lie on: each point within the
    // solver's own equality of coordinates of it, p.x sin(a) - p.y cos(a) = d.
    static bool holdsPoints(const ModelLine& m, std::initializer_list<ModelPoint> points) {
        if (!m.hasOffset) return false;
        const double sine = std::sin(m.direction);
        const double cosine = std::cos(m.direction);
        return std::all_of(points.begin(), points.end(), [&](const ModelPoint& p) {
            return std::abs(p.x * sine - p.y * cosine - m.offset) <= kCoordinateEquality;
        });
    }

    // The values the file gives the line of an element that lies on it (holdsPoints): its
    // direction parameter and angle, its offset. Worked out again from the points, they could
    // differ in the last digits, and a save after the open would not write the file opened.
    static void keepLine(SymbolLine* line, const ModelLine& m) {
        line->directionParam()->setValue(m.direction, CSTO_writePlain);
        line->setAngle(m.direction, CSTO_writePlain);
        if (m.hasOffset) line->setDistance(m.offset, CSTO_writePlain);
    }

    // The point at distance r from the reference and at the angle phi from the element's
    // direction d: r = |p - ref|, phi = atan2(dy, dx) - d. It stands at p itself, not at the
    // position r and phi give back, which may differ in the last digits.
    PtInLocPolar* buildPolarPoint(const std::string& elementId, const ModelPoint& p, SymbolPoint* reference,
                                  SymbolParam* direction) {
        const double dx = p.x - reference->x();
        const double dy = p.y - reference->y();
        // The model's own point ids stand below the element's name; any other id is the name.
        const bool counted = p.id.empty() || SymbolManager::isModelPointId(p.id);
        const std::string name = counted ? elementId + "." + p.id : p.id;
        PtInLocPolar* point = document_.createPtInLocPolar(reference, direction, std::hypot(dx, dy),
                                                           std::atan2(dy, dx) - direction->getValue(), name.c_str(),
                                                           nullptr);
        point->setXY(p.x, p.y, CSTO_writePlain);
        point->setFixed(p.fixed);
        points_[p.source] = point;
        return point;
    }

    void buildCoupling(const ModelCoupling& m) {
        const char* name = m.id.c_str();
        SymbolPoint* joint = nullptr;
        switch (m.kind) {
        case cs::SwivelJointKind: {
            joint = new SwivelJoint(m.point.x, m.point.y, name, &document_, nullptr);
            if (m.fixed || m.point.fixed) joint->setFixed(1);
            // A held direction parameter carries the bearing's direction; else it is 0.
            if (m.line.fixed) joint->setFixedDirection(m.line.directionFixed ? m.line.direction : 0.0);
            break;
        }
        case cs::SlidingJointKind: {
            // The axis takes the stored direction; a line connection then lays it on its bar.
            auto* slider = new SlidingJoint(m.point.x, m.point.y, m.line.direction, nullptr, name, &document_, nullptr);
            if (holdsPoints(m.line, {m.point})) keepLine(slider->axis(), m.line);
            slider->setFixed(m.fixed);
            slider->axis()->setFixed(m.line.fixed);
            slider->axis()->directionParam()->setFixed(m.line.directionFixed);
            joint = slider;
            break;
        }
        case cs::RigidJointKind: {
            auto* rigid = new RigidJoint(m.point.x, m.point.y, name, &document_, nullptr);
            if (m.hasLine && holdsPoints(m.line, {m.point})) keepLine(rigid->axis(), m.line);
            if (m.fixed || m.point.fixed) rigid->setFixed(1);
            joint = rigid;
            break;
        }
        default:
            return;
        }
        built_[m.source] = joint;
    }

    template <class T>
    T* builtAs(const MetaObject* source) const {
        auto found = built_.find(source);
        return found == built_.end() ? nullptr : dynamic_cast<T*>(found->second);
    }

    SymbolPoint* pointOf(const MetaObject* source) const {
        auto found = points_.find(source);
        return found == points_.end() ? nullptr : found->second;
    }

    void buildConnection(const ModelConnection& m) {
        traceImport(m.id);
        if (joinEnds(m)) return;
        std::cerr << "ERROR: " << fileName_ << ": connection " << quoted(m.id)
                  << " not imported: an element it joins was not imported." << std::endl;
        ++leftOut_;
    }

    // False when an end was not built or is of another class.
    bool joinEnds(const ModelConnection& m) {
        switch (m.kind) {
        case cs::PointConnectionKind: {
            SymbolPoint* point = pointOf(m.first);
            SymbolPoint* joint = builtAs<SymbolPoint>(m.second);
            if (point == nullptr || joint == nullptr) return false;
            joint->connect(point);
            return true;
        }
        case cs::LineConnectionKind: {
            SimpleBar* bar = builtAs<SimpleBar>(m.first);
            SlidingJoint* slider = builtAs<SlidingJoint>(m.second);
            if (bar == nullptr || slider == nullptr) return false;
            slider->setBar(bar);
            slider->axis()->setDistance(bar->axis()->getDistance(), 0);
            slider->axis()->setAngle(bar->axis()->getAngle(), 0);
            return true;
        }
        case cs::WheelConnectionKind: {
            Wheel* first = builtAs<Wheel>(m.first);
            Wheel* second = builtAs<Wheel>(m.second);
            if (first == nullptr || second == nullptr || first == second) return false;
            // Wheels turning the same way are a belt (+1), the other way meshing gears (-1).
            new WheelCnct(first, second, m.direction == 0 ? 1 : -1, &document_, nullptr, m.id.c_str());
            return true;
        }
        case cs::GearRackConnectionKind: {
            Wheel* gear = builtAs<Wheel>(m.first);
            SimpleBar* rack = builtAs<SimpleBar>(m.second);
            if (gear == nullptr || rack == nullptr) return false;
            new GearRackConnection(rack, gear, &document_, nullptr, m.id.c_str());
            return true;
        }
        case cs::CouplingConnectionKind: {
            // One join per connection, made by the first joint, as the save writes one for each
            // joint that holds the other in its list: joined both ways, the save writes two.
            SymbolPoint* first = builtAs<SymbolPoint>(m.first);
            SymbolPoint* second = builtAs<SymbolPoint>(m.second);
            if (first == nullptr || second == nullptr) return false;
            first->connect(second);
            return true;
        }
        default:
            return true;
        }
    }

    SymbolManager& document_;
    const std::string& fileName_;
    bool trace_;
    std::unordered_map<const MetaObject*, PrincipleElement*> built_;   // model element or coupling
    std::unordered_map<const MetaObject*, SymbolPoint*> points_;       // model element point
    int leftOut_ = 0;                                                   // connections not joined
};

// Reads the file into the model: without a schema location first, then, when the schema the
// file names cannot be found, with the document's. False when the file could not be read.
bool readModelFile(VARNSDK::Mechanism& model, const std::string& fileName, const std::string& schemaLocation) {
    VARNSDK::xmlReadError = 0;
    try {
        try {
            return model.readFile(fileName, "", false) == 0;
        } catch (const VARNSDK::Exception&) {
            return model.readFile(fileName, schemaLocation, false) == 0;
        }
    } catch (const VARNSDK::Exception& error) {
        std::cerr << error.getCode() << " " << error.what() << std::endl;
        return false;
    }
}

// The document's shapes become copies of the model's, in the model's order.
void replaceShapes(VARNSDK::Mechanism& document, const VARNSDK::Mechanism& model) {
    TrackedRef<VARNSDK::SHAPES::ShapeManager> former = document.getShapeManager();
    if (former) VARNSDK::OwnerPtr<VARNSDK::SHAPES::ShapeManager>(former).reset();
    TrackedRef<VARNSDK::SHAPES::ShapeManager> own = document.obtainShapeManager();
    VARNSDK::RefList<VARNSDK::SHAPES::Shape> shapes;
    model.getShapeManager()->getShapes(shapes);
    for (const TrackedRef<VARNSDK::SHAPES::Shape>& shape : shapes) own->addShapeCopy(shape);
}

}  // namespace

bool SymbolManager::isModelPointId(const std::string& id) {
    return id.size() > 2 && id.compare(0, 2, "pt") == 0 &&
           std::all_of(id.begin() + 2, id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool SymbolManager::importMechanism(const std::string& fileName, bool trace) {
    if (trace) std::cout << fileName << std::endl;
    // The running animation drives elements that the import would delete.
    if (animationRunning_ != 0) {
        std::cerr << "ERROR: " << fileName << ": not opened while an animation runs." << std::endl;
        return false;
    }

    auto model = std::make_unique<VARNSDK::Mechanism>(kReadModelName);
    const bool read = readModelFile(*model, fileName, schemaLocation_);
    // The status is answered here; later readers and writers start from a clear word.
    VARNSDK::xmlReadError = 0;
    if (!read) {
        std::cerr << "ERROR: " << fileName << ": the model file cannot be read; the drawing is kept." << std::endl;
        return false;
    }
    if (!model->hasComponentSpaceManager()) {
        std::cerr << "ERROR: " << fileName << ": the model file holds no component spaces; the drawing is kept."
                  << std::endl;
        return false;
    }
    TrackedRef<VARNSDK::COMPONENTSPACES::ComponentSpace> space =
        model->getComponentSpaceManager()->getComponentSpace(kImportedSpaceId);
    if (!space) {
        std::cout << "no cspace1 found!" << std::endl;
        return false;
    }
    const ModelContent content = readSpace(*space, fileName);

    clear();
    DrawingBuilder builder(*this, fileName, trace);
    builder.build(content);
    importLeftOut_ = content.leftOut + builder.leftOut();
    if (model->hasShapeManager()) replaceShapes(*exchangeModel_, *model);
    currentFileName_ = fileName;
    return true;
}
