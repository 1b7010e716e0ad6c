// model/extras/Simulations.cpp
#include "model/extras/Simulations.h"

#include "model/extras/OwnerListHelpers.h"

#include <iostream>

namespace VARNSDK {
namespace SIMULATIONS {

namespace {

// The running numbers of the three counted classes: process-wide and never reset.
int scalarGeneratorCounter = 0;
// The two generator counters and the simulation counter are separate, so a scalar and a position
// generator may draw the same number. The base Generator constructor draws none; only the concrete
// constructors do.
int positionGeneratorCounter = 0;
int simulationCounter = 0;

// Builds one object of class T from every child of parent named tag, appending each to list,
// while nothing has failed.
template <class T, class Base, class... Args>
void readChildren(const DOMElement* parent, const std::string& tag, OwnerList<Base>& list,
                  const TrackedRef<MetaObject>& owner, Args... args) {
    // Starts as null, so that the loop has nothing to visit when the lookup finds no child. The
    // lookup's result is dropped on purpose: a parent without such children is no read error.
    DOMElement* child = nullptr;
    XMLHandler::firstChildElement(parent, tag, child);
    // The constructor of T reports failure only through the shared xmlReadError, which is tested
    // before the next child is built. That order matters: the next constructor would assign
    // xmlReadError anew and wipe the failure. The object that failed is still in the list.
    for (; xmlReadError == 0 && child; XMLHandler::nextSiblingElement(tag, child))
        list.emplace_back(new T(owner, child, args...));
}

}  // namespace

// SimulationManager -----------------------------------------------------------------------------

SimulationManager::SimulationManager(const TrackedRef<MetaObject>& parent, DOMElement* root, bool lenient)
    : MetaObject(parent, "simulations") {
    kind = SimulationManagerKind;
    // A failed read prints a message but leaves the manager constructed, with whatever was read up
    // to the failure. A caller learns of it through xmlReadError.
    if (readFromElement(root, [&] { return readXml(root, lenient); }))
        printCreationError(std::cerr, getTypeName(), id);
}

// The lists are emptied here in the body, while both still exist, because the destructors of the
// entries may call back into removeSimulation and removeGenerator, which erase from these same
// lists.
SimulationManager::~SimulationManager() {
    // Simulations first: they refer to the generators.
    deleteFromFront(simulations);
    deleteFromFront(generators);
}

std::string SimulationManager::getTypeName(int) const { return "SimulationManager"; }

// Visits the simulations only; a caller that needs the generators has to take them from
// getGenerators.
void SimulationManager::forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const {
    visitList(simulations, visit);
}

// Linear search in list order, skipping null entries; the result is a null reference when no id
// matches. Duplicate ids are not rejected on reading, and the first one wins: if a scalar and a
// position generator are both called "g1", a simulation naming "g1" gets the scalar one, since
// those are read first.
TrackedRef<Generator> SimulationManager::findGenerator(const std::string& generatorId) const {
    for (const TrackedRef<Generator>& entry : generators)
        if (entry && entry->getId() == generatorId) return TrackedRef<Generator>(entry);
    return TrackedRef<Generator>();
}

int SimulationManager::getGenerators(RefList<Generator>& out) const { return copyReferences(generators, out); }

int SimulationManager::getSimulations(RefList<Simulation>& out) const { return copyReferences(simulations, out); }

int SimulationManager::removeGenerator(TrackedRef<Generator> generator) { return eraseEntries(generators, generator); }

int SimulationManager::removeSimulation(TrackedRef<Simulation> simulation) {
    return eraseEntries(simulations, simulation);
}

// Everything below hangs on xmlReadError staying 0: once it is set, the remaining readChildren
// calls build nothing, and the value returned is that of the first failure.
int SimulationManager::readXml(DOMElement* root, bool lenient) {
    DOMElement* section = nullptr;
    DOMElement* generatorsElement = nullptr;
    // Plain assignment, so an error left over from an earlier read is cleared here. A failed
    // lookup of either element counts as a read error, unlike the lookups in readChildren.
    xmlReadError = XMLHandler::firstChildElement(root, "Simulations", section);
    if (xmlReadError == 0) xmlReadError = XMLHandler::firstChildElement(section, "Generators", generatorsElement);

    // Generators are complete before any simulation names them; all scalar generators come
    // first, whatever the order in the file.
    const TrackedRef<MetaObject> self(this);
    // The lenient flag travels through the trailing arguments into the generator's constructor and
    // ends in checkEnd. Simulations take no such flag, so their reading is equally strict in both
    // modes.
    readChildren<ScalarGenerator>(generatorsElement, "ScalarGenerator", generators, self, lenient);
    readChildren<PositionGenerator>(generatorsElement, "PositionGenerator", generators, self, lenient);
    if (section) {
        XMLHandler::getStringAttribute(section, "xmlns", namespaceUri);   // a missing one is no error
        // Each simulation resolves its generator ids during its own construction by asking its
        // parent, so the owner passed here must be this manager.
        readChildren<Simulation>(section, "Simulation", simulations, self);
    }
    return xmlReadError;
}

int SimulationManager::writeXml(DOMElement* root, bool lenient) const {
    DOMElement* section = nullptr;
    appendSectionElement(*this, "Simulations", namespaceUri, lenient, root, section);
    DOMElement* generatorsElement = nullptr;
    // The Generators element is appended even when there are no generators, because readXml
    // requires it.
    if (xmlWriteError == 0)
        xmlWriteError = XMLHandler::appendChildElement("Generators", generatorsElement, findXMLHandler(*this), section);
    // Each generator by its kind; the kind is set by the class that built it.
    for (const TrackedRef<Generator>& generator : generators) {
        // After the first error the loop still runs through the rest of the list, but writes
        // nothing more.
        if (xmlWriteError || !generator) continue;
        // The casts below are unchecked, so kind must match the real class. It does because the
        // base constructor sets GeneratorKind first and the concrete constructor then overwrites
        // it. A further generator class needs a kind and a case here, and a readChildren call in
        // readXml.
        switch (generator->getKind()) {
        case ScalarGeneratorKind:
            xmlWriteError = static_cast<ScalarGenerator*>(generator.get())->writeXml(generatorsElement);
            break;
        case PositionGeneratorKind:
            xmlWriteError = static_cast<PositionGenerator*>(generator.get())->writeXml(generatorsElement);
            break;
        default:
            xmlWriteError = generator->writeXml(generatorsElement);
            break;
        }
    }
    for (const TrackedRef<Simulation>& simulation : simulations)
        if (xmlWriteError == 0 && simulation) xmlWriteError = simulation->writeXml(section);
    return xmlWriteError;
}

// Generator -------------------------------------------------------------------------------------

Generator::Generator(const TrackedRef<MetaObject>& parent, const DOMElement* element) : MetaObject(parent, "") {
    kind = GeneratorKind;
    // Named literally: while this part is built the object is no concrete generator yet.
    if (readFromElement(element, [&] { return readXml(element); })) printCreationError(std::cerr, "Generator", id);
}

// Takes the dying generator out of its manager's list, so that findGenerator and writeXml no
// longer meet it. Nothing happens when the parent is no SimulationManager.
Generator::~Generator() {
    if (TrackedRef<SimulationManager> manager = refCast<SimulationManager>(parent))
        manager->removeGenerator(TrackedRef<Generator>(this));
}

std::string Generator::getTypeName(int) const { return "Generator"; }

// Runs twice for a concrete generator: from the base constructor, then again from the derived
// readXml. Both passes read the same element, so the second gives the same values. The id and
// beginTime are required.
int Generator::readXml(const DOMElement* element) {
    xmlReadError = XMLHandler::getStringAttribute(element, "id", id);
    if (xmlReadError) {
        id.clear();
        return xmlReadError;
    }
    if (XMLHandler::getDoubleAttribute(element, "beginTime", beginTime)) return xmlReadError = 1;
    // An endTime that cannot be read is no error but the mark of an infinite generator:
    // beginTime="0" alone gives infinite = true. That flag then picks the rules in checkEnd and
    // the attributes in writeXml, so it must be settled before either runs.
    if (XMLHandler::getDoubleAttribute(element, "endTime", endTime)) infinite = true;
    return xmlReadError;
}

// Writes the common attributes and leaves the new element in writtenElement, where the derived
// writeXml adds its own. The derived methods must therefore call this first and test xmlWriteError
// before they touch the element. Clearing it at the start keeps an element of an earlier write
// from being reused.
int Generator::writeXml(DOMElement* parentElement) {
    writtenElement = nullptr;
    if (xmlWriteError) return xmlWriteError;
    // The tag is the type name of the concrete class, and it has to equal the tag
    // SimulationManager::readXml looks for, or the generator would not be read back.
    xmlWriteError = XMLHandler::appendChildElement(getTypeName(), writtenElement, findXMLHandler(*this), parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(writtenElement, "id", id);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setDoubleAttribute(writtenElement, "beginTime", beginTime);
    if (xmlWriteError == 0 && !infinite)
        xmlWriteError = XMLHandler::setDoubleAttribute(writtenElement, "endTime", endTime);
    return xmlWriteError;
}

// Walks a table of rules, using only those for the generator's own case, infinite or finite. The
// generator is passed in as its concrete type because the rules hold pointers to members of that
// type; callers pass *this, so infinite belongs to the same object.
template <class G, std::size_t N>
int Generator::checkEnd(G& generator, const DOMElement* element, bool lenient, const EndRule<G> (&rules)[N]) const {
    for (const EndRule<G>& rule : rules) {
        // Stops at the first fault, so one message is printed per generator and the table order
        // decides which.
        if (xmlReadError) break;
        if (rule.forInfinite != infinite) continue;
        // This call both tests for the attribute and stores its value, so it must run in lenient
        // mode too, even for an attribute the rule forbids.
        const bool present = XMLHandler::getDoubleAttribute(element, rule.attribute, generator.*rule.value) == 0;
        // A rule holds when presence and prohibition differ. An infinite scalar generator with
        // endValue="5" has present = true and forbidden = true: they are equal, so it is a fault.
        // With a speed given, present = true and forbidden = false, and the rule is met.
        if (lenient || present != rule.forbidden) continue;
        std::cerr << (infinite ? "ReadError: An infinite " : "ReadError: A finite ") << generator.getTypeName()
                  << rule.fault << std::endl;
        xmlReadError = 1;
    }
    return xmlReadError;
}

// ScalarGenerator -------------------------------------------------------------------------------

ScalarGenerator::ScalarGenerator(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : Generator(parent, element) {
    takeNumber(scalarGeneratorCounter);
    kind = ScalarGeneratorKind;
    if (readFromElement(element, [&] { return readXml(element, lenient); }))
        printCreationError(std::cerr, getTypeName(), id);
}

std::string ScalarGenerator::getTypeName(int) const { return "ScalarGenerator"; }

int ScalarGenerator::readXml(const DOMElement* element, bool lenient) {
    // What an infinite generator must and must not carry, and a finite one, in the order checked.
    static const EndRule<ScalarGenerator> kEndRules[] = {
        {true, "endValue", &ScalarGenerator::endValue, true, " isn't allowed to have an endValue!"},
        {true, "speed", &ScalarGenerator::speed, false, " must have a speed!"},
        {false, "endValue", &ScalarGenerator::endValue, false, " must have an endValue!"},
        {false, "speed", &ScalarGenerator::speed, true, " isn't allowed to have a speed!"},
    };
    // Its return value is not needed, as the result is in xmlReadError. It must come before
    // checkEnd, which relies on infinite.
    Generator::readXml(element);
    if (xmlReadError == 0) xmlReadError = XMLHandler::getStringAttribute(element, "paramRef", paramRef);
    if (xmlReadError == 0 && XMLHandler::getDoubleAttribute(element, "beginValue", beginValue)) xmlReadError = 1;
    if (xmlReadError) return xmlReadError;
    return checkEnd(*this, element, lenient, kEndRules);
}

int ScalarGenerator::writeXml(DOMElement* parentElement) {
    Generator::writeXml(parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(writtenElement, "paramRef", paramRef);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setDoubleAttribute(writtenElement, "beginValue", beginValue);
    // Writes just the one attribute that the strict rules demand for this case, so the output
    // passes them. An infinite generator read leniently with an endValue keeps it in memory, but
    // only its speed is written.
    if (xmlWriteError == 0)
        xmlWriteError = infinite ? XMLHandler::setDoubleAttribute(writtenElement, "speed", speed)
                                 : XMLHandler::setDoubleAttribute(writtenElement, "endValue", endValue);
    return xmlWriteError;
}

// PositionGenerator -----------------------------------------------------------------------------

PositionGenerator::PositionGenerator(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : Generator(parent, element) {
    takeNumber(positionGeneratorCounter);
    kind = PositionGeneratorKind;
    if (readFromElement(element, [&] { return readXml(element, lenient); }))
        printCreationError(std::cerr, getTypeName(), id);
}

std::string PositionGenerator::getTypeName(int) const { return "PositionGenerator"; }

int PositionGenerator::readXml(const DOMElement* element, bool lenient) {
    static const EndRule<PositionGenerator> kEndRules[] = {
        {true, "endX", &PositionGenerator::endX, true, " isn't allowed to have an endX!"},
        {true, "endY", &PositionGenerator::endY, true, " isn't allowed to have an endY!"},
        {true, "speedX", &PositionGenerator::speedX, false, " must have a x-speed!"},
        {true, "speedY", &PositionGenerator::speedY, false, " must have a y-speed!"},
        {false, "endX", &PositionGenerator::endX, false, " must have an endX!"},
        {false, "endY", &PositionGenerator::endY, false, " must have an endY!"},
        {false, "speedX", &PositionGenerator::speedX, true, " isn't allowed to have a x-speed!"},
        {false, "speedY", &PositionGenerator::speedY, true, " isn't allowed to have a y-speed!"},
    };
    Generator::readXml(element);
    if (xmlReadError == 0) xmlReadError = XMLHandler::getStringAttribute(element, "pointRef", pointRef);
    // beginY is not looked at once beginX has failed; either failure is turned into the error
    // value 1.
    if (xmlReadError == 0 && (XMLHandler::getDoubleAttribute(element, "beginX", beginX) ||
                              XMLHandler::getDoubleAttribute(element, "beginY", beginY)))
        xmlReadError = 1;
    if (xmlReadError) return xmlReadError;
    return checkEnd(*this, element, lenient, kEndRules);
}

int PositionGenerator::writeXml(DOMElement* parentElement) {
    Generator::writeXml(parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(writtenElement, "pointRef", pointRef);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setDoubleAttribute(writtenElement, "beginX", beginX);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setDoubleAttribute(writtenElement, "beginY", beginY);
    // Both axes follow the one infinite flag: a generator has two speeds or two end values, never
    // a speed in x and an end in y.
    if (xmlWriteError == 0)
        xmlWriteError = infinite ? XMLHandler::setDoubleAttribute(writtenElement, "speedX", speedX)
                                 : XMLHandler::setDoubleAttribute(writtenElement, "endX", endX);
    if (xmlWriteError == 0)
        xmlWriteError = infinite ? XMLHandler::setDoubleAttribute(writtenElement, "speedY", speedY)
                                 : XMLHandler::setDoubleAttribute(writtenElement, "endY", endY);
    return xmlWriteError;
}

// Simulation ------------------------------------------------------------------------------------

Simulation::Simulation(const TrackedRef<MetaObject>& parent, const DOMElement* element) : MetaObject(parent, "") {
    takeNumber(simulationCounter);
    kind = SimulationKind;
    if (readFromElement(element, [&] { return readXml(element); }))
        printCreationError(std::cerr, getTypeName(), id);
}

Simulation::~Simulation() {
    // Drops the references only; the generators themselves belong to the manager, which deletes
    // them after its simulations.
    activeGens.clear();
    if (TrackedRef<SimulationManager> manager = refCast<SimulationManager>(parent))
        manager->removeSimulation(TrackedRef<Simulation>(this));
}

std::string Simulation::getTypeName(int) const { return "Simulation"; }

int Simulation::getActiveGens(RefList<Generator>& out) const { return copyReferences(activeGens, out); }

int Simulation::readXml(const DOMElement* element) {
    xmlReadError = XMLHandler::getStringAttribute(element, "id", id);
    if (xmlReadError) {
        id.clear();
        return xmlReadError;
    }
    if (XMLHandler::getDoubleAttribute(element, "duration", duration)) return xmlReadError = 1;
    if (XMLHandler::getIntAttribute(element, "steps", steps)) return xmlReadError = 1;
    // A simulation without active generators is written without ids, so a missing "activeGens"
    // reads as the empty list.
    std::string text;
    XMLHandler::getStringAttribute(element, "activeGens", text);

    // Ids are split at single blanks: two blanks in a row or a leading blank give an empty id.
    TrackedRef<SimulationManager> manager = refCast<SimulationManager>(parent);
    // Cuts one id off the front per turn. "g1 g2" gives the token "g1" and leaves "g2"; then no
    // blank is found, the whole rest is the token and text becomes empty, which ends the loop. A
    // single trailing blank is harmless: after "g1 " nothing remains, so no empty id arises.
    while (!text.empty()) {
        const std::string::size_type blank = text.find(' ');
        const std::string token = text.substr(0, blank);
        text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
        // An empty id names no generator, not even one whose id is empty: a list of such ids
        // would not read back as written.
        TrackedRef<Generator> generator;
        // Without a manager as parent there is nowhere to look, and every id is reported as not
        // found.
        if (manager && !token.empty()) generator = manager->findGenerator(token);
        if (generator) {
            // An id listed twice is entered twice; the order and the repeats of the file are kept
            // and written back.
            activeGens.push_back(generator);
        } else {
            std::cerr << "Read error: Generator with id " << token << " not found!" << std::endl;
            // The loop goes on after an unknown id, so one pass reports them all and still enters
            // the known ones. The error then stops readChildren from building further simulations.
            xmlReadError = 1;
        }
    }
    return xmlReadError;
}

int Simulation::writeXml(DOMElement* parentElement) const {
    if (xmlWriteError) return xmlWriteError;
    DOMElement* element = nullptr;
    xmlWriteError = XMLHandler::appendChildElement(getTypeName(), element, findXMLHandler(*this), parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "id", id);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setDoubleAttribute(element, "duration", duration);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setIntAttribute(element, "steps", steps);
    // Written also when empty, so that a reader that requires it takes the file as well.
    std::string ids;
    for (const TrackedRef<Generator>& generator : activeGens) {
        // Compares addresses, not generators, to recognise the first entry. With the same
        // generator listed twice, comparing the references would miss the second blank and give
        // "g1g1" instead of "g1 g1".
        if (&generator != &activeGens.front()) ids += ' ';
        if (generator) ids += generator->getId();
    }
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "activeGens", ids);
    return xmlWriteError;
}

}  // namespace SIMULATIONS
}  // namespace VARNSDK
