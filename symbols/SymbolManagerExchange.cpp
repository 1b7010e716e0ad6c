// symbols/SymbolManagerExchange.cpp
//
// Exchange with outside programs: the Cinderella export of the joints and bars as the solver's
// plan constructs them, and the truss handed to mkforceplan for a Cremona force plan.
//
// Before editing: both run their outside programs through runProgram, never a shell; the force
// plan's listeners are told only when mkforceplan really left its output file.
#include "symbols/SymbolManager.h"

#include "elements/CommandText.h"
#include "elements/ForceArrow.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "files/FileReplacement.h"
#include "network/plans/extPlanDef.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/CinderellaTextGenerator.h"
#include "symbols/RunProgram.h"
#include "symbols/SymbolManagerListener.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr const char* kCremonaInput = "cremonaIn.txt";
constexpr const char* kCremonaOutput = "cremonaOut.txt";

// The point transfer objects the export writes, in the order they were reached.
class ExportedPoints {
public:
    void add(CSTransfObj* point) {
        if (point != nullptr && members_.insert(point).second)
            order_.push_back(point);
    }
    bool contains(const CSTransfObj* point) const { return members_.count(point) != 0; }
    size_t size() const { return order_.size(); }
    CSTransfObj* at(size_t i) const { return order_[i]; }

private:
    std::vector<CSTransfObj*> order_;
    std::unordered_set<const CSTransfObj*> members_;
};

// The bar end as written to the file: the end itself when the plan constructs it, else the
// first point merged with it that the plan constructs; null when there is none.
const CSTO2_point* exportedEnd(const SymbolManager& doc, SymbolPoint* end, const ExportedPoints& points)
{
    if (end == nullptr)
        return nullptr;
    if (points.contains(end->transferObject()))
        return end;
    for (CSTO2_point* merged : doc.identicalPoints(end))
        if (points.contains(merged))
            return merged;
    return nullptr;
}

bool regularFileExists(const char* name)
{
    struct stat info {};
    return ::stat(name, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::vector<CSTO2_point*> SymbolManager::identicalPoints(SymbolPoint* point) const
{
    std::vector<CSTO2_point*> points;
    if (solver_ != nullptr && point != nullptr)
        solver_->collectIdentPoints(points, point);
    return points;
}

// ---- Cinderella export ----

void SymbolManager::exportCinderella(const std::string& fileName)
{
    std::printf("Cinderella Test\n");
    extPlanDef plan;
    if (solver_ != nullptr)
        solver_->getExtPlanDef(&plan);
    plan.dump();

    // Binary: the CR of every line end is written explicitly. Written whole, or the file stays.
    FileReplacement replacement(fileName);
    FILE* file = replacement.file();
    if (file == nullptr) {
        std::printf("Can't write file %s\n", fileName.c_str());
        return;
    }
    const CinderellaTextGenerator generator;
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    generator.writeHeader(file, local);

    std::unordered_map<const CSTransfObj*, const extPlanDefEntry*> entryOf;
    for (const extPlanDefEntry* entry = plan.first(); entry != nullptr; entry = entry->next())
        if (entry->getTarget().get() != nullptr)
            entryOf.emplace(entry->getTarget().get(), entry);

    ExportedPoints points;
    std::vector<SimpleBar*> bars;
    for (PrElList::Node* n = elements_.head(); n != nullptr; n = n->next) {
        if (auto* joint = dynamic_cast<SwivelJoint*>(n->element))
            points.add(joint->transferObject());
        else if (auto* bar = dynamic_cast<SimpleBar*>(n->element))
            bars.push_back(bar);
    }

    // Everything the joints are constructed from is written too: breadth first over the plan,
    // the list growing while it is walked.
    std::unordered_set<const extPlanDefEntry*> toWrite;
    for (size_t i = 0; i < points.size(); ++i) {
        auto found = entryOf.find(points.at(i));
        if (found == entryOf.end())
            continue;
        toWrite.insert(found->second);
        for (const extPlanRef& arg : found->second->getArgs())
            points.add(arg.get());
    }
    for (const extPlanDefEntry* entry = plan.first(); entry != nullptr; entry = entry->next())
        if (toWrite.count(entry) != 0)
            generator.writeJoints(file, *entry);

    std::vector<cindyBarInfo> barInfos;
    for (SimpleBar* bar : bars) {
        cindyBarInfo info;
        info.firstPoint = exportedEnd(*this, bar->firstPoint(), points);
        info.secondPoint = exportedEnd(*this, bar->secondPoint(), points);
        if (info.firstPoint == nullptr || info.secondPoint == nullptr)
            continue;
        info.barName = bar->name();
        barInfos.push_back(info);
    }
    generator.writeSegments(file, barInfos);
    generator.writePortInfo(file);
    if (!replacement.commit()) {
        std::fprintf(stderr, "ERROR: %s: %s; not compressed\n", fileName.c_str(), std::strerror(errno));
        return;
    }

    runProgram("cat", {fileName});
    runProgram("gzip", {"-f", "-S", ".cdy", fileName});
}

// ---- Cremona force plan ----

bool SymbolManager::generateCremonaPlan()
{
    std::vector<SwivelJoint*> joints;
    std::vector<SimpleBar*> bars;
    std::vector<ForceArrow*> arrows;
    for (PrElList::Node* n = elements_.head(); n != nullptr; n = n->next) {
        PrincipleElement* e = n->element;
        if (e->isHidden())
            continue;
        if (auto* joint = dynamic_cast<SwivelJoint*>(e))
            joints.push_back(joint);
        else if (auto* bar = dynamic_cast<SimpleBar*>(e))
            bars.push_back(bar);
        else if (auto* arrow = dynamic_cast<ForceArrow*>(e))
            arrows.push_back(arrow);
    }
    // A bar or arrow names a joint only once the joint is marked written; marks of an earlier
    // save must not count.
    for (PrElList::Node* n = elements_.head(); n != nullptr; n = n->next)
        n->element->setWritten(0);

    FileReplacement replacement(kCremonaInput);
    FILE* file = replacement.file();
    if (file == nullptr) {
        std::fprintf(stderr, "ERROR: %s: cannot write: %s; no force plan\n", kCremonaInput, std::strerror(errno));
        return false;
    }
    std::fprintf(file, "# input to generate a cremona plan\n\n");
    // The position only: a joint's save line would add its fixed direction, which the force plan
    // takes from the Fix1D lines below, and a support given twice would count twice.
    for (SwivelJoint* joint : joints) {
        std::fprintf(file, "Swj %s %s %s\n", joint->name(), lf(joint->x()).c_str(), lf(joint->y()).c_str());
        joint->setWritten(1);
    }
    for (SimpleBar* bar : bars)
        bar->writeCommand(file);
    for (SwivelJoint* joint : joints)
        if (joint->isFixed())
            std::fprintf(file, "Fix %s\n", joint->name());
    for (SwivelJoint* joint : joints) {
        double angle = 0.0;
        if (joint->fixedDirection(angle))
            std::fprintf(file, "Fix1D %s %s\n", joint->name(), lf(angle * kDegPerRad).c_str());
    }
    for (ForceArrow* arrow : arrows)
        arrow->writeCommand(file);
    std::fprintf(file, "Mkforceplan %s %s %s %s %s\n", "T", lf(0.0).c_str(), lf(-0.9).c_str(),
                 lf(0.0).c_str(), lf(1.0).c_str());
    if (!replacement.commit()) {
        std::fprintf(stderr, "ERROR: %s: writing failed; no force plan\n", kCremonaInput);
        return false;
    }

    // An output left by an earlier run must not pass for this one.
    std::remove(kCremonaOutput);
    const int status = runProgram("mkforceplan", {kCremonaInput, kCremonaOutput});
    if (status != 0) {
        if (status > 0)
            std::fprintf(stderr, "ERROR: mkforceplan failed (exit status %d); no force plan in %s\n", status,
                         kCremonaOutput);
        else
            std::fprintf(stderr, "ERROR: mkforceplan could not be run; no force plan in %s\n", kCremonaOutput);
        return false;
    }
    if (!regularFileExists(kCremonaOutput)) {
        std::fprintf(stderr, "ERROR: %s: mkforceplan left no output; no force plan\n", kCremonaOutput);
        return false;
    }
    // A listener may unregister itself when told.
    const std::vector<SymbolManagerListener*> listeners = listeners_;
    for (SymbolManagerListener* listener : listeners)
        listener->planFileWritten(kCremonaOutput);
    return true;
}
