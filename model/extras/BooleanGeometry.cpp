// model/extras/BooleanGeometry.cpp
#include "model/extras/BooleanGeometry.h"

#include <iostream>
#include <set>
#include <vector>

namespace VARNSDK {
namespace SHAPES {

namespace {

// The class part of a construction from the file: only the id is read (again); the operands
// wait for resolveOperands.
void readClassPart(Geometry& geometry, const DOMElement* element, const std::string& typeName) {
    // A nonzero result only leads to a printed message. The constructor that called this still
    // finishes, so the object exists even after a failed read.
    if (readFromElement(element, [&] { return geometry.readXml(element); }))
        printCreationError(std::cerr, typeName, "");
}

// The tags of the Boolean classes, in the order their elements are searched.
const char* const kBooleanTags[] = {"Union", "Intersection", "Difference"};

}  // namespace

// Boolean ---------------------------------------------------------------------------------------

Boolean::Boolean(const TrackedRef<MetaObject>& parent, const std::string& id, const TrackedRef<Geometry>& geometry1,
                 const TrackedRef<Geometry>& geometry2, bool createdByScript)
    : Geometry(parent, id, createdByScript), geometry1(geometry1), geometry2(geometry2) {}

// No class part is read here: while this constructor runs, virtual calls reach Boolean's versions
// at most, so each derived constructor calls readClassPart from its own body.
Boolean::Boolean(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Geometry(element, parent, lenient) {}

Boolean::Boolean(const TrackedRef<MetaObject>& parent, const Boolean& source)
    : Geometry(parent, source), geometry1(source.geometry1), geometry2(source.geometry2) {}

Boolean::~Boolean() {
    geometry1.release();
    geometry2.release();
}

// Each derived class overrides this with its own type; an inherited version would turn a Union
// into a plain Boolean. The copy still refers to the source's operands until setOperands is called
// on it.
Geometry* Boolean::copyTo(const TrackedRef<MetaObject>& newParent) const { return new Boolean(newParent, *this); }

void Boolean::print(std::ostream& out) const {
    Geometry::print(out);
    if (geometry1) out << "georef1=" << geometry1->getId() << " ";
    if (geometry2) out << "georef2=" << geometry2->getId();
    out << std::endl;
}

int Boolean::writeXml(DOMElement* parentElement, bool lenient) {
    // The base write comes first, and its failure ends the method before any operand attribute is
    // set on xmlElement.
    if (Geometry::writeXml(parentElement, lenient)) return xmlWriteError;
    // The id is written without the Shape's prefix. resolveOperand accepts both forms, because it
    // drops everything up to the last dot.
    if (geometry1) xmlWriteError = XMLHandler::setStringAttribute(xmlElement, "geometry1", geometry1->getId());
    if (xmlWriteError) return xmlWriteError;
    if (geometry2) xmlWriteError = XMLHandler::setStringAttribute(xmlElement, "geometry2", geometry2->getId());
    // Tested last, so that one valid operand is still written: with geometry1 empty and geometry2
    // "b", the element gets geometry2="b" and the result is 1.
    if (!geometry1 || !geometry2) xmlWriteError = 1;
    return xmlWriteError;
}

int Boolean::setOperands(const TrackedRef<Geometry>& newGeometry1, const TrackedRef<Geometry>& newGeometry2) {
    // Both candidates are checked before either is assigned, so a refusal leaves the old pair
    // intact. An empty operand passes, since the cast of a null pointer gives null; this is how an
    // operand can be cleared.
    for (const Geometry* operand : {newGeometry1.get(), newGeometry2.get()}) {
        const Boolean* booleanOperand = dynamic_cast<const Boolean*>(operand);
        if (operand == this || (booleanOperand && booleanOperand->uses(this))) return 1;
    }
    geometry1.assign(newGeometry1);
    geometry2.assign(newGeometry2);
    return 0;
}

bool Boolean::uses(const Geometry* geometry) const {
    // Depth first through the operands; each Boolean is opened once, so shared operands cost
    // nothing twice and even operands that met themselves again would end the walk.
    std::set<const Boolean*> opened;
    // The walk starts with this Boolean itself, so asking whether it uses itself gives true. For D
    // = Difference(U, c) and U = Union(a, b), the query for a opens D, compares U and c, pushes U,
    // then opens U and meets a.
    std::vector<const Boolean*> pending{this};
    while (!pending.empty()) {
        const Boolean* current = pending.back();
        pending.pop_back();
        if (current == geometry) return true;
        if (!opened.insert(current).second) continue;
        for (const Geometry* operand : {current->geometry1.get(), current->geometry2.get()}) {
            // Plain geometries are compared here because they never enter pending; only Booleans
            // have operands to follow. An empty operand is not pushed either.
            if (operand == geometry) return true;
            if (const Boolean* booleanOperand = dynamic_cast<const Boolean*>(operand)) pending.push_back(booleanOperand);
        }
    }
    return false;
}

int Boolean::resolveOperands(const DOMElement* shapeElement) {
    // The own element: the first Union, Intersection or Difference child (in this tag order)
    // whose whole id is the Shape's id, "." and the own id.
    const std::string fileId = shapeId() + "." + id;
    const DOMElement* own = nullptr;
    // A new Boolean class needs its tag in kBooleanTags, otherwise its elements are not searched
    // and its operands stay unresolved.
    for (const char* tag : kBooleanTags) {
        DOMElement* child = nullptr;
        XMLHandler::firstChildElement(shapeElement, tag, child);
        // The step to the next sibling still runs once after a match, so the match is kept in own
        // and not in child.
        for (; child && xmlReadError == 0 && !own; XMLHandler::nextSiblingElement(tag, child)) {
            std::string childId;
            xmlReadError = XMLHandler::getStringAttribute(child, "id", childId);
            if (xmlReadError == 0 && childId == fileId) own = child;
        }
        if (own || xmlReadError) break;
    }
    // Without a matching element this gives 0, so the caller sees no error.
    if (!own || xmlReadError) return xmlReadError;

    // Both operands are always attempted.
    const int failed1 = resolveOperand(own, "geometry1", geometry1);
    // Each result goes into its own variable first; calling both inside the || below would skip
    // the second operand once the first had failed.
    const int failed2 = resolveOperand(own, "geometry2", geometry2);
    return failed1 || failed2 ? 1 : 0;
}

int Boolean::resolveOperand(const DOMElement* element, const char* attribute, TrackedRef<Geometry>& operand) {
    std::string name;
    const int missing = XMLHandler::getStringAttribute(element, attribute, name);
    const std::string::size_type dot = name.rfind('.');
    // "s1.box" has its last dot at index 2, so three characters go and "box" remains. A name
    // without a dot is used whole.
    if (dot != std::string::npos) name.erase(0, dot + 1);

    TrackedRef<Geometry> found;
    // Without a parent there is nothing to search, so found stays empty and the reference is
    // reported as not found.
    if (TrackedRef<MetaObject> shape = getParent()) found = refCast<Geometry>(findChildById(*shape, name));
    if (!found) {
        std::cerr << attribute << " reference of " << getFullId() << " not found!" << std::endl;
        return 1;
    }
    // Operands from a file could close a loop of Booleans, which no walk along them would leave.
    const Boolean* booleanOperand = dynamic_cast<const Boolean*>(found.get());
    // Booleans are resolved one after another, so the later one closes the loop. If A already has
    // B as operand, B naming A is refused here, because A uses B.
    if (found.get() == this || (booleanOperand && booleanOperand->uses(this))) {
        std::cerr << "ERROR: " << getFullId() << ": " << attribute << " reference " << name
                  << " would make the Boolean geometry its own operand" << std::endl;
        return 1;
    }
    // Assigned only after all checks, so a refused reference leaves the operand as it was.
    operand.assign(found);
    return missing;
}

// Union, Intersection, Difference ---------------------------------------------------------------

Union::Union(const TrackedRef<MetaObject>& parent, const std::string& id, const TrackedRef<Geometry>& geometry1,
             const TrackedRef<Geometry>& geometry2, bool createdByScript)
    : Boolean(parent, id, geometry1, geometry2, createdByScript) {
    // kind is an inherited member, which C++ does not allow in this constructor's initializer
    // list, so it is set in the body.
    kind = UnionKind;
}

Union::Union(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Boolean(element, parent, lenient) {
    kind = UnionKind;
    readClassPart(*this, element, getTypeName());
}

// Setting kind again makes the copy's kind independent of what the base copy constructors carry
// over.
Union::Union(const TrackedRef<MetaObject>& parent, const Union& source) : Boolean(parent, source) { kind = UnionKind; }

std::string Union::getTypeName(int) const { return "Union"; }

Geometry* Union::copyTo(const TrackedRef<MetaObject>& newParent) const { return new Union(newParent, *this); }

Intersection::Intersection(const TrackedRef<MetaObject>& parent, const std::string& id,
                           const TrackedRef<Geometry>& geometry1, const TrackedRef<Geometry>& geometry2,
                           bool createdByScript)
    : Boolean(parent, id, geometry1, geometry2, createdByScript) {
    kind = IntersectionKind;
}

Intersection::Intersection(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Boolean(element, parent, lenient) {
    kind = IntersectionKind;
    // The type name for a failure message is correct here, because the object already counts as an
    // Intersection in its own constructor body.
    readClassPart(*this, element, getTypeName());
}

Intersection::Intersection(const TrackedRef<MetaObject>& parent, const Intersection& source)
    : Boolean(parent, source) {
    kind = IntersectionKind;
}

std::string Intersection::getTypeName(int) const { return "Intersection"; }

Geometry* Intersection::copyTo(const TrackedRef<MetaObject>& newParent) const {
    return new Intersection(newParent, *this);
}

Difference::Difference(const TrackedRef<MetaObject>& parent, const std::string& id,
                       const TrackedRef<Geometry>& geometry1, const TrackedRef<Geometry>& geometry2,
                       bool createdByScript)
    : Boolean(parent, id, geometry1, geometry2, createdByScript) {
    // The operand order carries meaning for a difference: exchanging geometry1 and geometry2
    // describes another shape. Reading, writing and copying therefore keep the two apart.
    kind = DifferenceKind;
}

Difference::Difference(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Boolean(element, parent, lenient) {
    kind = DifferenceKind;
    // Both operands are still empty after this; resolveOperands has to run once the Shape's other
    // geometries exist.
    readClassPart(*this, element, getTypeName());
}

Difference::Difference(const TrackedRef<MetaObject>& parent, const Difference& source) : Boolean(parent, source) {
    kind = DifferenceKind;
}

std::string Difference::getTypeName(int) const { return "Difference"; }

Geometry* Difference::copyTo(const TrackedRef<MetaObject>& newParent) const { return new Difference(newParent, *this); }

}  // namespace SHAPES
}  // namespace VARNSDK
