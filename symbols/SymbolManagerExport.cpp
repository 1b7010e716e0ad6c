// symbols/SymbolManagerExport.cpp
//
// The export of the drawing to the model file. The drawing is mirrored into one component space
// of the document's exchange Mechanism, every mirrored joint, bar and wheel gets a 2-D shape,
// the Mechanism writes the file, and the space and the export's shapes go again.
//
// Before editing: the exchange Mechanism is the document's, and it outlives the export. Nothing
// may be left in it but what it held before (its animations, its own shapes): the template file
// is read into a Mechanism of its own, and the document's shapes are set aside as copies while
// the export builds its shape section. Component-space counters restart whenever any space is
// deleted, so the template's spaces go before the export's space is made.
#include "symbols/SymbolManager.h"

#include "elements/GearRackConnection.h"
#include "elements/PtInLocPolar.h"
#include "elements/RigidJoint.h"
#include "elements/RigidShape.h"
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
#include "model/LineSegElement.h"
#include "model/Line.h"
#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "model/Param.h"
#include "model/Point.h"
#include "model/Position.h"
#include "model/Wheel.h"
#include "model/XMLHandler.h"
#include "model/trimBlanks.h"
#include "model/extras/Animations.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeManager.h"
#include "model/extras/StandardShape.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

namespace CS = VARNSDK::COMPONENTSPACES;
namespace SH = VARNSDK::SHAPES;
namespace AN = VARNSDK::ANIMATIONS;
using VARNSDK::Mechanism;
using VARNSDK::MetaObject;
using VARNSDK::OwnerPtr;
using VARNSDK::RefList;
using VARNSDK::TrackedRef;
using VARNSDK::refCast;

constexpr const char* kExchangeModelName = "varnmechanism";
constexpr const char* kTemplateFile = "templates.zvkm";
constexpr const char* kPointShape = "Point.2D.normal";
// Scales of the standard shapes: members are drawn at full size, joints and points small.
constexpr double kMemberShapeScale = 1.0;
constexpr double kJointShapeScale = 0.02;
constexpr double kPointShapeScale = 0.019;

// The sub-element's name less its owner's name and dot ("axis" of "bar1.axis", "dir" of
// "bar1.axis.dir" below "bar1.axis"); the part after the first dot when the names do not nest.
std::string partId(const PrincipleElement* sub, const PrincipleElement* owner) {
    const std::string& name = sub->ownName();
    const std::string prefix = owner->ownName() + ".";
    if (name.compare(0, prefix.size(), prefix) == 0 && name.size() > prefix.size())
        return name.substr(prefix.size());
    return SymbolManager::namePart(name, 1);
}

bool isJoint(const PrincipleElement* e) {
    return dynamic_cast<const SwivelJoint*>(e) || dynamic_cast<const SlidingJoint*>(e) ||
           dynamic_cast<const RigidJoint*>(e);
}

// The shape of that id in the Mechanism's shape section; empty without one.
TrackedRef<SH::Shape> findShape(const Mechanism* model, const std::string& id) {
    if (!model || !model->hasShapeManager()) return TrackedRef<SH::Shape>();
    TrackedRef<SH::ShapeManager> manager = model->getShapeManager();
    return refCast<SH::Shape>(VARNSDK::findChildById(*manager, id));
}

// A new standard shape as an open of the file gives it back: the reader trims its script, and
// a save after the open writes the shape read.
void asRead(const TrackedRef<SH::Shape>& shape) {
    if (!shape) return;
    std::string script = shape->getScript();
    VARNSDK::trimBlanks(script);
    shape->setScript(script);
}

// Sets a parameter's value and fixed flag; nothing for a missing parameter.
void setParam(const TrackedRef<CS::Param>& param, const std::string& id, double value, bool fixed) {
    if (!param) return;
    if (!id.empty()) param->setId(id);
    param->setValue(value);
    param->setFixed(fixed);
}

// The line's ids, values and fixed flags: the line itself, its direction "dir" (radians, the
// unit of the drawing and of the file) and its offset "offs".
void setLine(const TrackedRef<CS::Line>& line, const std::string& id, bool fixed, double direction,
             bool directionFixed, double offset) {
    if (!line) return;
    if (!id.empty()) line->setId(id);
    line->setFixed(fixed);
    setParam(line->getDirectionRef(), "dir", direction, directionFixed);
    if (TrackedRef<CS::Param> offs = line->getOffsetRef()) {
        offs->setId("offs");
        offs->setValue(offset);
    }
}

// The model line of a drawing line: its id below the owner, its fixed flag, and the value and
// fixed flag of its direction parameter.
void setLineFrom(const TrackedRef<CS::Line>& line, const SymbolLine* source, const PrincipleElement* owner) {
    const SymbolParam* dir = source->directionParam();
    setLine(line, partId(source, owner), source->isFixed() != 0, dir ? dir->getValue() : source->getAngle(),
            dir && dir->isFixed(), source->getDistance());
}

// A coupling and its point are fixed as the joint is.
void fixAsJoint(const TrackedRef<CS::Coupling>& coupling, const SymbolPoint* joint) {
    const bool fixed = joint->isFixed() != 0;
    coupling->setFixed(fixed);
    if (TrackedRef<CS::CouplingPoint> pt = coupling->getPointRef()) pt->setFixed(fixed);
}

// What a key frame's reference "<owner>.<part>" addresses in the space: the part of the element
// with the owner's id, else what the coupling with that id gives for it; empty for neither.
template <class Target, class OfElement, class OfCoupling>
TrackedRef<Target> keyFrameTarget(const CS::ComponentSpace& space, const std::string& ref,
                                  OfElement ofElement, OfCoupling ofCoupling) {
    const std::string owner = SymbolManager::namePart(ref, 0);
    const std::string part = SymbolManager::namePart(ref, 1);
    if (TrackedRef<CS::Element> element = space.getElement(owner))
        return TrackedRef<Target>(ofElement(*element, part));
    if (TrackedRef<CS::Coupling> coupling = space.getCoupling(owner))
        return TrackedRef<Target>(ofCoupling(*coupling, part));
    return TrackedRef<Target>();
}

// One export: the working data of one call of exportMechanism.
class ModelWriter {
public:
    ModelWriter(SymbolManager& document, Mechanism& model, bool trace)
        : document_(document), model_(model), trace_(trace) {}
    // Removes the export's space and shapes and gives the document's shapes back, also when
    // the export was cut short.
    ~ModelWriter();
    ModelWriter(const ModelWriter&) = delete;
    ModelWriter& operator=(const ModelWriter&) = delete;

    // Steps before the element pass: the shape sources and the component space.
    void begin();
    void exportElements();
    void exportConnections();
    void finishShapes();
    std::string notSavedMessage() const;
    // A rigid shape on an element the file holds: the one part the file loses of such an
    // element. Any other part goes or stays with its element, which is named if it goes.
    bool lostFromHeldElement(const PrincipleElement* e) const;

private:
    void exportElement(PrincipleElement* e);
    TrackedRef<MetaObject> exportSwivelJoint(SwivelJoint* j);
    TrackedRef<MetaObject> exportSlidingJoint(SlidingJoint* j);
    TrackedRef<MetaObject> exportRigidJoint(RigidJoint* j);
    TrackedRef<MetaObject> exportBar(SimpleBar* bar);
    TrackedRef<MetaObject> exportWheel(::Wheel* wheel);
    bool exportWheelContact(WheelCnct* contact);
    bool exportGearRack(::GearRackConnection* connection);
    void recordJoinedPoints(SymbolPoint* joint);
    void addPolarPoints(const TrackedRef<CS::Element>& element,
                        const std::vector<PrincipleElement*>& polar);
    void chooseShape(const TrackedRef<MetaObject>& object);
    // A new connection through make (id): under the model's default id, or, when a contact of
    // the drawing holds that id already (a name an open took from a file), under that id, "_"
    // and the first number no contact holds, so that no two connections of the file share one.
    template <class Make>
    auto newConnection(Make make);
    // A shape of that id in the export's section: present already, or copied from the
    // document's own shapes or from the template file. False when none of them has it.
    bool provideShape(const std::string& id);
    TrackedRef<CS::Wheel> modelWheel(const ::Wheel* wheel) const;

    SymbolManager& document_;
    Mechanism& model_;
    bool trace_;
    std::unique_ptr<Mechanism> documentShapes_;   // copies of the shapes the document held
    std::unique_ptr<Mechanism> templates_;        // the template file's model
    TrackedRef<CS::ComponentSpace> space_;
    TrackedRef<SH::ShapeManager> shapes_;
    std::set<std::string> usedShapeNames_;
    // Keyed by the joint's model id, walked in byte order.
    std::map<std::string, std::vector<SymbolPoint*>> joinedPointsByJoint_;
    std::map<std::string, std::vector<SymbolPoint*>> joinedJointsByJoint_;
    std::map<std::string, std::string> barBySlidingJoint_;
    // The model point each exported drawing point became (bar ends, wheel centres, polar points).
    std::unordered_map<const SymbolPoint*, TrackedRef<CS::ElementPoint>> modelPoints_;
    // Elements the file holds; the ids of its wheel contacts and gear-rack connections.
    std::unordered_set<const PrincipleElement*> held_;
    std::unordered_set<std::string> contactIds_;
    std::vector<std::string> lockedSliders_;
};

void ModelWriter::begin() {
    if (model_.hasShapeManager()) {
        documentShapes_ = std::make_unique<Mechanism>(kExchangeModelName);
        TrackedRef<SH::ShapeManager> own = model_.getShapeManager();
        TrackedRef<SH::ShapeManager> kept = documentShapes_->obtainShapeManager();
        kept->setNamespace(own->getNamespace());
        RefList<SH::Shape> list;
        own->getShapes(list);
        for (const TrackedRef<SH::Shape>& shape : list) kept->addShapeCopy(shape);
        OwnerPtr<SH::ShapeManager>(own).reset();
    }

    std::error_code ec;
    if (std::filesystem::exists(kTemplateFile, ec)) {
        templates_ = std::make_unique<Mechanism>(kExchangeModelName);
        try {
            templates_->readFile(kTemplateFile, "", false);
        } catch (const VARNSDK::Exception& e) {
            std::cerr << e.getCode() << " " << e.what() << std::endl;
        }
        // Only the shapes serve; the template's spaces go now, before the export's space exists.
        if (templates_->hasComponentSpaceManager())
            OwnerPtr<CS::ComponentSpaceManager>(templates_->getComponentSpaceManager()).reset();
        VARNSDK::xmlReadError = 0;
    }

    TrackedRef<CS::ComponentSpaceManager> spaces = model_.obtainComponentSpaceManager();
    space_ = spaces->createComponentSpace("");
    shapes_ = model_.obtainShapeManager();
}

// The place of an element's class in the export: the order in which an open builds the
// drawing again (bars, wheels, then the joints, then the contacts, each class in file order),
// so that the positions, scalars and shapes of a first save stand where a save after the open
// puts them. -1 for the classes the file does not hold.
int exportRank(const PrincipleElement* e) {
    if (dynamic_cast<const SymbolLineSeg*>(e)) return 0;
    if (dynamic_cast<const ::Wheel*>(e)) return 1;
    if (dynamic_cast<const SwivelJoint*>(e)) return 2;
    if (dynamic_cast<const SlidingJoint*>(e)) return 3;
    if (dynamic_cast<const RigidJoint*>(e)) return 4;
    if (dynamic_cast<const WheelCnct*>(e)) return 5;
    if (dynamic_cast<const ::GearRackConnection*>(e)) return 6;
    return -1;
}
constexpr int kExportRanks = 7;

void ModelWriter::exportElements() {
    std::vector<PrincipleElement*> byRank[kExportRanks];
    for (const PrElList::Node* node = document_.elements().head(); node; node = node->next) {
        const int rank = exportRank(node->element);
        if (rank >= 0) byRank[rank].push_back(node->element);
    }
    for (const std::vector<PrincipleElement*>& elements : byRank)
        for (PrincipleElement* e : elements) exportElement(e);
}

void ModelWriter::exportElement(PrincipleElement* e) {
    const std::string& n = e->ownName();
    // A joint, bar or wheel that is part of another element (a shape's pieces, a Geneva drive's
    // joints) goes or stays with that element: the file holds none of those whole, and its
    // parts alone would come back as free elements.
    if (e->hasParent()) return;
    if (trace_) std::printf("Exporting: %s\n", n.c_str());

    TrackedRef<MetaObject> current;
    if (auto* swj = dynamic_cast<SwivelJoint*>(e)) current = exportSwivelJoint(swj);
    else if (auto* slj = dynamic_cast<SlidingJoint*>(e)) current = exportSlidingJoint(slj);
    else if (auto* rgj = dynamic_cast<RigidJoint*>(e)) current = exportRigidJoint(rgj);
    else if (auto* bar = dynamic_cast<SimpleBar*>(e)) current = exportBar(bar);
    else if (auto* wheel = dynamic_cast<::Wheel*>(e)) current = exportWheel(wheel);
    else if (auto* contact = dynamic_cast<WheelCnct*>(e)) {
        if (exportWheelContact(contact)) held_.insert(e);
    } else if (auto* rack = dynamic_cast<::GearRackConnection*>(e)) {
        if (exportGearRack(rack)) held_.insert(e);
    }

    if (current) {
        held_.insert(e);
        chooseShape(current);
    } else if (trace_) {
        std::printf("Not included in export: %s\n", n.c_str());
    }
}

TrackedRef<MetaObject> ModelWriter::exportSwivelJoint(SwivelJoint* j) {
    TrackedRef<CS::SwivelJoint> c = space_->createSwivelJoint(j->ownName(), j->x(), j->y());
    fixAsJoint(c, j);
    // The fixed direction of a floating bearing: a held line whose held direction parameter
    // carries the angle (radians).
    double direction = 0.0;
    const bool held = j->fixedDirection(direction);
    setLine(c->getLineRef(), "", held, held ? direction : 0.0, held, j->y());
    recordJoinedPoints(j);
    return c;
}

TrackedRef<MetaObject> ModelWriter::exportSlidingJoint(SlidingJoint* j) {
    TrackedRef<CS::SlidingJoint> c = space_->createSlidingJoint(j->ownName(), j->x(), j->y());
    fixAsJoint(c, j);
    auto* bar = dynamic_cast<SimpleBar*>(j->bar());
    if (SymbolLine* axis = j->axis()) {
        setLineFrom(c->getLineRef(), axis, j);
        // On its bar the joint's line is the bar's in the file, and an open gives the joint the
        // bar's offset: the solver's own, off in the last digits, would change at the first re-save.
        TrackedRef<CS::Param> offs = c->getLineRef() ? c->getLineRef()->getOffsetRef() : TrackedRef<CS::Param>();
        if (bar != nullptr && bar->axis() != nullptr && offs) offs->setValue(bar->axis()->getDistance());
    }
    // The model's joint has no distance along its bar: a locked one is saved as a free one.
    if (j->isLocked()) lockedSliders_.push_back(j->ownName());
    if (bar != nullptr) barBySlidingJoint_[j->ownName()] = bar->ownName();
    recordJoinedPoints(j);
    return c;
}

TrackedRef<MetaObject> ModelWriter::exportRigidJoint(RigidJoint* j) {
    TrackedRef<CS::RigidJoint> c = space_->createRigidJoint(j->ownName(), j->x(), j->y());
    fixAsJoint(c, j);
    if (SymbolLine* axis = j->axis()) {
        SymbolParam* dir = axis->directionParam();
        const bool dirFixed = dir && dir->isFixed();
        setLine(c->getLineRef(), partId(axis, j), dirFixed, axis->getAngle(), dirFixed,
                axis->getDistance());
    }
    recordJoinedPoints(j);
    return c;
}

TrackedRef<MetaObject> ModelWriter::exportBar(SimpleBar* bar) {
    SymbolPoint* p1 = bar->firstPoint();
    SymbolPoint* p2 = bar->secondPoint();
    if (!p1 || !p2) return TrackedRef<MetaObject>();
    TrackedRef<CS::Bar> b = space_->createBar(bar->ownName(), p1->x(), p1->y(), p2->x(), p2->y());
    b->setFixed(bar->isFixed() != 0);
    if (SymbolParam* len = bar->lengthParam())
        setParam(b->getLength(), "", len->getValue(), len->isFixed() != 0);
    if (SymbolLine* axis = bar->axis()) setLineFrom(b->getLine(), axis, bar);
    TrackedRef<CS::ElementPoint> m1 = b->getPt1();
    TrackedRef<CS::ElementPoint> m2 = b->getPt2();
    m1->setFixed(p1->isFixed() != 0);
    m2->setFixed(p2->isFixed() != 0);
    modelPoints_.emplace(p1, m1);
    modelPoints_.emplace(p2, m2);
    std::vector<PrincipleElement*> polar;
    bar->polarDependents(polar);
    addPolarPoints(b, polar);
    return b;
}

TrackedRef<MetaObject> ModelWriter::exportWheel(::Wheel* wheel) {
    SymbolCircle* rim = wheel->rim();
    if (!rim) return TrackedRef<MetaObject>();
    TrackedRef<CS::Wheel> w = space_->createWheel(wheel->ownName(), rim->x(), rim->y(), rim->radius());
    w->setFixed(wheel->isFixed() != 0);
    if (SymbolParam* r = rim->radiusParam())
        setParam(w->getMainParam(), "", r->getValue(), r->isFixed() != 0);
    TrackedRef<CS::ElementPoint> centre = w->getPt1();
    if (SymbolPoint* c = rim->center()) {
        centre->setFixed(c->isFixed() != 0);
        modelPoints_.emplace(c, centre);
    }
    // The angle is radians in the drawing and in the file alike: written as it stands.
    if (SymbolLine* refl = wheel->referenceLine()) setLineFrom(w->getLine(), refl, wheel);
    std::vector<PrincipleElement*> polar;
    wheel->polarDependents(polar);
    addPolarPoints(w, polar);
    return w;
}

TrackedRef<CS::Wheel> ModelWriter::modelWheel(const ::Wheel* wheel) const {
    if (!wheel) return TrackedRef<CS::Wheel>();
    return refCast<CS::Wheel>(space_->getElement(wheel->ownName()));
}

bool ModelWriter::exportWheelContact(WheelCnct* contact) {
    TrackedRef<CS::Wheel> w1 = modelWheel(contact->firstElement());
    TrackedRef<CS::Wheel> w2 = modelWheel(contact->secondElement());
    if (!w1 || !w2) return false;
    // Direction 0 "same" for a belt (+1), 1 "different" for meshing gears.
    space_->createWheelConnection(contact->ownName(), w1, w2, contact->mode() == 1 ? 0 : 1);
    contactIds_.insert(contact->ownName());
    return true;
}

bool ModelWriter::exportGearRack(::GearRackConnection* connection) {
    TrackedRef<CS::Wheel> wheel = modelWheel(connection->gear());
    TrackedRef<CS::Bar> bar;
    if (connection->rack()) bar = refCast<CS::Bar>(space_->getElement(connection->rack()->ownName()));
    if (!wheel || !bar) return false;
    space_->createGearRackConnection(connection->ownName(), wheel, bar);
    contactIds_.insert(connection->ownName());
    return true;
}

void ModelWriter::recordJoinedPoints(SymbolPoint* joint) {
    std::vector<SymbolPoint*> points;
    std::vector<SymbolPoint*> joints;
    // The joint's own order, newest first; the import joins them in reverse, so a file read
    // back and written again lists its connections as before.
    for (int i = 0; i < joint->connectionCount(); ++i) {
        SymbolPoint* p = joint->connectionAt(i);
        if (!p) continue;
        (isJoint(p) ? joints : points).push_back(p);
    }
    joinedPointsByJoint_[joint->ownName()] = points;
    joinedJointsByJoint_[joint->ownName()] = joints;
}

// The id of a further point in the file, so that the open gives its name back: "<id>" of a point
// named "<element>.<id>" with a model point id, its own name when that is no such id and holds no
// dot; else the model's own id, the first "pt<n>" that no other point of the element has.
void setFurtherPointId(const TrackedRef<CS::ElementPoint>& point, const std::string& name,
                       const CS::Element& element) {
    const std::string prefix = element.getId() + ".";
    std::string id;
    if (name.compare(0, prefix.size(), prefix) == 0 && SymbolManager::isModelPointId(name.substr(prefix.size())))
        id = name.substr(prefix.size());
    else if (!name.empty() && name.find('.') == std::string::npos && !SymbolManager::isModelPointId(name))
        id = name;
    RefList<CS::ElementPoint> points;
    element.getPoints(points);
    const auto taken = [&](const std::string& candidate) {
        return std::any_of(points.begin(), points.end(), [&](const TrackedRef<CS::ElementPoint>& other) {
            return other && other.get() != point.get() && other->getId() == candidate;
        });
    };
    for (int n = point->getNumber(); id.empty() || taken(id); ++n) id = "pt" + std::to_string(n);
    point->setId(id);
}

void ModelWriter::addPolarPoints(const TrackedRef<CS::Element>& element,
                                 const std::vector<PrincipleElement*>& polar) {
    for (PrincipleElement* e : polar) {
        auto* p = dynamic_cast<SymbolPoint*>(e);
        if (!p) continue;
        TrackedRef<CS::ElementPoint> point = element->addPoint(p->x(), p->y());
        setFurtherPointId(point, p->ownName(), *element);
        point->setFixed(p->isFixed() != 0);
        modelPoints_.emplace(p, point);
        held_.insert(p);
    }
}

bool ModelWriter::provideShape(const std::string& id) {
    if (findShape(&model_, id)) return true;
    for (const Mechanism* source : {documentShapes_.get(), templates_.get()}) {
        if (TrackedRef<SH::Shape> shape = findShape(source, id)) {
            shapes_->addShapeCopy(shape);
            return true;
        }
    }
    return false;
}

void ModelWriter::chooseShape(const TrackedRef<MetaObject>& object) {
    const auto* fixable = dynamic_cast<const VARNSDK::FixableObject*>(object.get());
    const std::string suffix = fixable && fixable->isFixed() ? ".2D.fixed" : ".2D.normal";
    std::string name = object->getId() + suffix;
    if (!provideShape(name)) {
        const std::string typeName = object->getTypeName(0) + suffix;
        if (trace_)
            std::printf("Shape %s not found (using %s instead).\n", name.c_str(), typeName.c_str());
        name = typeName;
        if (!provideShape(name)) {
            if (trace_) std::printf("Shape %s not found (creating standard Shape).\n", name.c_str());
            const bool member = object->getTypeName(1) == "Element" || object->getTypeName(2) == "Element";
            asRead(SH::createStandardShape(object, member ? kMemberShapeScale : kJointShapeScale));
        }
    }
    usedShapeNames_.insert(name);
}

template <class Make>
auto ModelWriter::newConnection(Make make) {
    auto connection = make(std::string());
    if (!connection || contactIds_.count(connection->getId()) == 0) return connection;
    const std::string taken = connection->getId();
    OwnerPtr<CS::Connection>(connection).reset();
    std::string id = taken;
    for (int n = 1; contactIds_.count(id) != 0; ++n) id = taken + "_" + std::to_string(n);
    return make(id);
}

void ModelWriter::exportConnections() {
    for (const auto& [jointId, points] : joinedPointsByJoint_) {
        TrackedRef<CS::Coupling> coupling = space_->getCoupling(jointId);
        if (!coupling) continue;
        TrackedRef<CS::CouplingPoint> couplingPoint = coupling->getPointRef();
        if (!couplingPoint) continue;
        for (SymbolPoint* p : points) {
            auto found = modelPoints_.find(p);
            if (found == modelPoints_.end() || !found->second) continue;   // a point the file does not hold
            TrackedRef<CS::PointConnection> con = newConnection([&](const std::string& id) {
                return space_->createPointConnection(id, found->second, couplingPoint);
            });
            if (trace_)
                std::printf("Creating PointConnection %s %s %s\n", con->getId().c_str(),
                            found->second->getFullId().c_str(), couplingPoint->getFullId().c_str());
        }
    }
    for (const auto& [jointId, joints] : joinedJointsByJoint_) {
        TrackedRef<CS::Coupling> first = space_->getCoupling(jointId);
        if (!first) continue;
        for (SymbolPoint* j : joints) {
            TrackedRef<CS::Coupling> second = space_->getCoupling(j->ownName());
            if (!second) continue;
            TrackedRef<CS::CouplingConnection> con = newConnection(
                [&](const std::string& id) { return space_->createCouplingConnection(id, first, second); });
            if (trace_)
                std::printf("Creating CouplingConnection %s %s %s\n", con->getId().c_str(),
                            first->getFullId().c_str(), second->getFullId().c_str());
        }
    }
    for (const auto& [jointId, barName] : barBySlidingJoint_) {
        TrackedRef<CS::Coupling> joint = space_->getCoupling(jointId);
        TrackedRef<CS::Element> bar = space_->getElement(barName);
        if (!joint || !bar) continue;
        TrackedRef<CS::ElementLine> barLine = bar->getLine();
        TrackedRef<CS::CouplingLine> jointLine = joint->getLineRef();
        if (!barLine || !jointLine) continue;
        TrackedRef<CS::LineConnection> con =
            newConnection([&](const std::string& id) { return space_->createLineConnection(id, barLine, jointLine); });
        if (trace_)
            std::printf("Creating LineConnection %s %s %s\n", con->getId().c_str(),
                        barLine->getFullId().c_str(), jointLine->getFullId().c_str());
    }
}

void ModelWriter::finishShapes() {
    usedShapeNames_.insert(kPointShape);
    if (!provideShape(kPointShape)) {
        TrackedRef<MetaObject> firstPoint;
        space_->forEachChild([&firstPoint](const VARNSDK::TrackedRefBase& entry) {
            if (auto* position = dynamic_cast<CS::Position*>(entry.getObject())) {
                TrackedRef<CS::Point> owner = position->getOwner();
                if (owner) firstPoint = owner;
            }
            return true;   // the first position only
        });
        if (firstPoint) asRead(SH::createStandardShape(firstPoint, kPointShapeScale));
    }
    RefList<SH::Shape> list;
    shapes_->getShapes(list);
    for (const TrackedRef<SH::Shape>& shape : list)
        if (shape && usedShapeNames_.count(shape->getId()) == 0) OwnerPtr<SH::Shape>(shape).reset();
    // A shape section must hold a shape to be read back: none is written for an empty drawing.
    shapes_->getShapes(list);
    if (list.empty()) OwnerPtr<SH::ShapeManager>(shapes_).reset();
}

ModelWriter::~ModelWriter() {
    if (space_) OwnerPtr<CS::ComponentSpace>(space_).reset();
    if (model_.hasShapeManager()) OwnerPtr<SH::ShapeManager>(model_.getShapeManager()).reset();
    if (documentShapes_) {
        TrackedRef<SH::ShapeManager> kept = documentShapes_->getShapeManager();
        TrackedRef<SH::ShapeManager> own = model_.obtainShapeManager();
        own->setNamespace(kept->getNamespace());
        RefList<SH::Shape> list;
        kept->getShapes(list);
        for (const TrackedRef<SH::Shape>& shape : list) own->addShapeCopy(shape);
    }
}

bool ModelWriter::lostFromHeldElement(const PrincipleElement* e) const {
    // Asked of every part of every element: the exact class is cheaper to tell than a cast.
    if (typeid(*e) != typeid(RigidShape)) return false;
    const PrincipleElement* top = e;
    while (top->parent() != nullptr) top = top->parent();
    return held_.count(top) != 0;
}

std::string ModelWriter::notSavedMessage() const {
    std::string left;
    for (const PrElList::Node* node = document_.elements().head(); node; node = node->next) {
        const PrincipleElement* e = node->element;
        if (e->hasParent() ? !lostFromHeldElement(e) : document_.isStandardSymbol(e) || held_.count(e) != 0)
            continue;
        left += (left.empty() ? "" : ", ") + e->ownName();
    }
    std::string locked;
    for (const std::string& name : lockedSliders_) locked += (locked.empty() ? "" : ", ") + name;
    std::string message;
    if (!left.empty())
        message = "The model file cannot hold these elements; they were not saved: " + left + ".";
    if (!locked.empty()) {
        if (!message.empty()) message += "\n";
        message += "These sliding joints were saved without their locked distance: " + locked + ".";
    }
    return message;
}

}   // namespace

SymbolManager::ModelExport SymbolManager::exportMechanism(const std::string& fileName, int exportMode,
                                                         bool trace) {
    if (trace) std::printf("\n");
    Mechanism& model = *exchangeModel_;
    ModelWriter writer(*this, model, trace);
    writer.begin();
    writer.exportElements();
    writer.exportConnections();
    writer.finishShapes();

    // The schema location written is the export's own: the application's setting is for reading.
    model.setSchemaLocation(std::string(VARNSDK::kMechanismNamespace) + " " + VARNSDK::kMechanismSchemaFile);
    model.setStringField(VARNSDK::kMechanismNamespace);
    model.getComponentSpaceManager()->setNamespace(VARNSDK::kComponentSpacesNamespace);
    if (model.hasShapeManager()) model.getShapeManager()->setNamespace(VARNSDK::kShapesNamespace);
    if (model.hasAnimationManager())
        model.getAnimationManager()->setNamespace(VARNSDK::kAnimationsNamespace);

    if (exportMode == 1 && model.hasAnimationManager())
        OwnerPtr<AN::AnimationManager>(model.getAnimationManager()).reset();
    else if (exportMode == 2)
        exportHelper(0);

    ModelExport result;
    result.written = model.writeFile(fileName, false) == 0;
    // A status left set would make the next write refuse.
    VARNSDK::xmlWriteError = 0;
    VARNSDK::xmlReadError = 0;
    result.notSaved = writer.notSavedMessage();
    return result;
}

void SymbolManager::exportHelper(int frame) {
    Mechanism& model = *exchangeModel_;
    if (!model.hasAnimationManager() || !model.hasComponentSpaceManager()) return;
    TrackedRef<CS::ComponentSpace> space = model.getComponentSpaceManager()->getComponentSpaceByNumber(1);
    if (!space) return;
    RefList<AN::Animation> animations;
    model.getAnimationManager()->getAnimations(animations);
    for (const TrackedRef<AN::Animation>& animation : animations) {
        if (!animation) continue;
        TrackedRef<AN::Frame> keyFrame = animation->frameByNumber(frame);
        if (!keyFrame) continue;
        RefList<AN::Position> positions;
        keyFrame->getPositions(positions);
        for (const TrackedRef<AN::Position>& p : positions) {
            TrackedRef<CS::Point> target = keyFrameTarget<CS::Point>(
                *space, p->getPointRef(),
                [](const CS::Element& e, const std::string& part) { return e.findPoint(part); },
                [](const CS::Coupling& c, const std::string&) { return c.getPointRef(); });
            if (target) target->setPosition(p->getX(), p->getY());
        }
        RefList<AN::Scalar> scalars;
        keyFrame->getScalars(scalars);
        for (const TrackedRef<AN::Scalar>& s : scalars) {
            TrackedRef<CS::Param> target = keyFrameTarget<CS::Param>(
                *space, s->getParamRef(),
                [](const CS::Element& e, const std::string& part) { return e.findParam(part); },
                [](const CS::Coupling& c, const std::string& part) { return c.findPart(part); });
            if (target) target->setValue(s->getValue());
        }
    }
}

void SymbolManager::writeTestModel() {
    const ModelExport result = exportMechanism("test.zvkm", 0, true);
    if (!result.written) std::fprintf(stderr, "test.zvkm was not written.\n");
    if (!result.notSaved.empty()) std::fprintf(stderr, "%s\n", result.notSaved.c_str());
}
