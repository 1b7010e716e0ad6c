// model/extras/Simulations.h
//
// The "Simulations" section of the model file: generators that drive a parameter
// (ScalarGenerator) or a point (PositionGenerator) from a begin time, either to an end time and
// end values (finite) or at a speed without end (infinite), and simulations that run a number of
// steps with a chosen set of active generators. A SimulationManager owns both lists; it is made
// only by reading a file, and writing reproduces what was read. The classes share one file pair
// because none is used without the others.
//
// The one thing to know before editing: a generator is infinite exactly when its element has no
// "endTime", and reading checks the end attributes against that (kEndRules in the .cpp).
// Generators live as long as their manager, so a simulation's active generators never read null.
#pragma once

#include <string>

#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {
namespace SIMULATIONS {

class Generator;
class Simulation;

class SimulationManager : public MetaObject {
public:
    // An empty manager with id "simulations" and number 0 that then reads the "Simulations" child
    // of the document root; a failed read prints the construction message naming
    // "SimulationManager simulations".
    SimulationManager(const TrackedRef<MetaObject>& parent, DOMElement* root, bool lenient);
    // Deletes the simulations, then the generators.
    ~SimulationManager() override;

    // "SimulationManager" at every level.
    std::string getTypeName(int level = 0) const override;
    // Visits the simulations.
    void forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const override;

    // The first generator in list order with that id; empty when there is none.
    TrackedRef<Generator> findGenerator(const std::string& generatorId) const;
    // Replace the caller's list by new references to the generators (all scalar generators
    // before all position generators) resp. the simulations, in list order. Give 0.
    int getGenerators(RefList<Generator>& out) const;
    int getSimulations(RefList<Simulation>& out) const;
    // Erase every entry of the object from its list and give its number (0 for a null
    // reference); the reference passed in is released. Called by the destructors.
    int removeGenerator(TrackedRef<Generator> generator);
    int removeSimulation(TrackedRef<Simulation> simulation);

    // Reads the section: "Generators" (required; the first counts) with every scalar generator,
    // then every position generator; "xmlns" (optional); then every "Simulation". Each list stops
    // at the first failure. Gives xmlReadError (1 without the section).
    int readXml(DOMElement* root, bool lenient);
    // Appends the section with its "Generators" and simulations to the root. Gives xmlWriteError.
    int writeXml(DOMElement* root, bool lenient) const;

private:
    OwnerList<Simulation> simulations;
    OwnerList<Generator> generators;
    std::string namespaceUri;
};

// The part every generator shares: id, begin time and, for a finite one, end time.
class Generator : public MetaObject {
public:
    // Leaves the manager's list.
    ~Generator() override;

    // "Generator" at every level.
    std::string getTypeName(int level = 0) const override;

    double getBeginTime() const { return beginTime; }
    double getEndTime() const { return endTime; }
    // True when the file gave no "endTime": the generator runs on at its speed.
    bool isInfinite() const { return infinite; }

    // Reads "id" and "beginTime" (required) and "endTime" (missing: infinite). Gives xmlReadError.
    int readXml(const DOMElement* element);
    // Appends an element named by the concrete type name with "id", "beginTime" and, when
    // finite, "endTime"; the concrete writers add to it. Gives xmlWriteError.
    int writeXml(DOMElement* parent);

protected:
    // A generator built from its element: reads the common part (a failure prints the
    // construction message naming "Generator"). Only the concrete generators are built.
    Generator(const TrackedRef<MetaObject>& parent, const DOMElement* element);

    // One check of the end attributes: for a generator of that kind, the attribute is read into
    // value when present, and being present (forbidden) or missing (required) is the fault.
    template <class G>
    struct EndRule {
        bool forInfinite;
        const char* attribute;
        double G::*value;
        bool forbidden;
        const char* fault;   // follows "ReadError: A[n] (in)finite " and the type name
    };
    // Applies the rules of this generator's kind in order; the first fault (unless lenient)
    // prints its message, sets xmlReadError and ends the check. Gives xmlReadError.
    template <class G, std::size_t N>
    int checkEnd(G& generator, const DOMElement* element, bool lenient, const EndRule<G> (&rules)[N]) const;

    DOMElement* writtenElement = nullptr;   // the element of the last write; meaningless otherwise
    double beginTime = 0;
    double endTime = 0;
    bool infinite = false;
};

// Drives the parameter named by paramRef from beginValue, to endValue or at speed.
class ScalarGenerator : public Generator {
public:
    // The common part, then the next scalar generator number and the own attributes; a failed
    // read prints the construction message naming "ScalarGenerator".
    ScalarGenerator(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);

    // "ScalarGenerator" at every level.
    std::string getTypeName(int level = 0) const override;

    std::string getParamRef() const { return paramRef; }
    double getBeginValue() const { return beginValue; }
    double getEndValue() const { return endValue; }
    double getSpeed() const { return speed; }

    // The common part again, "paramRef" and "beginValue" (required), then the end rules (not
    // enforced when lenient, where every present value is read). Gives xmlReadError.
    int readXml(const DOMElement* element, bool lenient);
    // The common part, "paramRef", "beginValue", then "speed" when infinite or "endValue" when
    // finite. Gives xmlWriteError.
    int writeXml(DOMElement* parent);

private:
    std::string paramRef;
    double beginValue = 0;
    double endValue = 0;
    double speed = 0;
};

// Drives the point named by pointRef from (beginX, beginY), to (endX, endY) or at (speedX, speedY).
class PositionGenerator : public Generator {
public:
    // The common part, then the next position generator number and the own attributes; a failed
    // read prints the construction message naming "PositionGenerator".
    PositionGenerator(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);

    // "PositionGenerator" at every level.
    std::string getTypeName(int level = 0) const override;

    std::string getPointRef() const { return pointRef; }
    double getBeginX() const { return beginX; }
    double getBeginY() const { return beginY; }
    double getEndX() const { return endX; }
    double getEndY() const { return endY; }
    double getSpeedX() const { return speedX; }
    double getSpeedY() const { return speedY; }

    // As ScalarGenerator::readXml with "pointRef", "beginX", "beginY" and the position rules.
    int readXml(const DOMElement* element, bool lenient);
    // The common part, "pointRef", "beginX", "beginY", then the speeds when infinite or the
    // end point when finite. Gives xmlWriteError.
    int writeXml(DOMElement* parent);

private:
    std::string pointRef;
    double beginX = 0;
    double beginY = 0;
    double endX = 0;
    double endY = 0;
    double speedX = 0;
    double speedY = 0;
};

// A run of duration in steps with the listed generators active.
class Simulation : public MetaObject {
public:
    // The next simulation number and an empty id, then reads the "Simulation" element; a failed
    // read prints the construction message.
    Simulation(const TrackedRef<MetaObject>& parent, const DOMElement* element);
    // Releases the active generators (they stay with the manager), then leaves the manager's list.
    ~Simulation() override;

    // "Simulation" at every level.
    std::string getTypeName(int level = 0) const override;

    double getDuration() const { return duration; }
    int getSteps() const { return steps; }
    // Replaces the caller's list by new references to the active generators, in file order. Gives 0.
    int getActiveGens(RefList<Generator>& out) const;

    // Reads "id", "duration", "steps" (required) and "activeGens": ids split at single blanks,
    // each looked up in the manager; an id naming no generator (an empty id never does) prints
    // its message and fails the read, the others are still taken. A missing "activeGens" is no active generator, as an
    // empty one is. Gives xmlReadError.
    int readXml(const DOMElement* element);
    // Appends a "Simulation" element with "id", "duration", "steps" and "activeGens" (the ids
    // joined by single blanks; empty for none). Gives xmlWriteError.
    int writeXml(DOMElement* parent) const;

private:
    double duration = 0;
    int steps = 0;
    RefList<Generator> activeGens;
};

}  // namespace SIMULATIONS
}  // namespace VARNSDK
