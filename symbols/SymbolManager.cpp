// symbols/SymbolManager.cpp
//
// The document: construction, the element registry, the deletion cascade, the selection, the
// action codes and the small command helpers. The text save lives in SymbolManagerSave.cpp, the
// kinematics recording in SymbolManagerKinematics.cpp.
#include "symbols/SymbolManager.h"

#include "drawing/AttributeList.h"
#include "drawing/DrawAssistant.h"
#include "elements/ForceArrow.h"
#include "elements/GenevaMec.h"
#include "elements/PureShape.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "elements/elementTypeCode.h"
#include "model/Mechanism.h"
#include "network/CNManager.h"
#include "network/transfer/CSTO_param.h"
#include "network/cnContext.h"
#include "planar/cs_virtInterface2d.h"
#include "planar/netDescr.h"
#include "symbols/DialogManager.h"
#include "symbols/IInstructor.h"
#include "symbols/SymbolManagerListener.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr double kPi = 3.141592653589793;

// The twelve constants every drawing holds, in the order of standardConstant(index).
struct StandardConstant {
    const char* name;
    double value;
};
constexpr StandardConstant kStandardConstants[SymbolManager::kStandardConstantCount] = {
    {"const0", 0.0},          {"const1", 1.0},           {"const2", 2.0},
    {"constM1", -1.0},        {"constPI", kPi},          {"constMPI", -kPi},
    {"constPI2", kPi / 2},    {"constMPI2", -kPi / 2},   {"constPI4", kPi / 4},
    {"const3PI4", 3 * kPi / 4}, {"constMPI4", -kPi / 4}, {"constM3PI4", -3 * kPi / 4},
};

const char* const kExchangeModelName = "varnmechanism";
// Search half-width of solver arguments without bounds: wider than the solver's default, since
// drawings are laid out over about -10..10 world units.
constexpr double kGuessScale = 10.0;
constexpr int kMaxGuesses = 4;
// Animation step that replaces a requested step of 0 (degrees): a zero step would never move.
constexpr double kMinAnimationStepDeg = 0.01;

// An element that declared it refers to another; its serial tells it from a later element at
// the same address.
using Holder = PrincipleElement::Dependent;

std::vector<PrincipleElement*> snapshot(const PrElList& list) {
    std::vector<PrincipleElement*> out;
    out.reserve(static_cast<std::size_t>(list.count()));
    for (PrElList::Node* n = list.head(); n; n = n->next) out.push_back(n->element);
    return out;
}

// The (n+1)-th entry of the list that is a T.
template <class T>
T* nthOfClass(const PrElList& list, int n) {
    for (PrElList::Node* node = list.head(); node; node = node->next) {
        T* e = dynamic_cast<T*>(node->element);
        if (e && n-- == 0) return e;
    }
    return nullptr;
}


// A drawing is hundreds of thousands of small blocks. glibc keeps freed small blocks aside in
// its fast bins and merges them all in one later walk, long after they left the cache: the
// deletion of a large drawing cost per element twice what a small one does. While a whole
// drawing goes, freed blocks merge at once, while their neighbours are still at hand; after it,
// the fast bins serve again the small blocks that every drag step makes and frees.
class FreedBlocksMergedAtOnce {
public:
    FreedBlocksMergedAtOnce() { setFastLimit(0); }
    ~FreedBlocksMergedAtOnce() { setFastLimit(kGlibcDefaultFastLimit); }
    FreedBlocksMergedAtOnce(const FreedBlocksMergedAtOnce&) = delete;
    FreedBlocksMergedAtOnce& operator=(const FreedBlocksMergedAtOnce&) = delete;

private:
    static constexpr int kGlibcDefaultFastLimit = int(64 * sizeof(std::size_t) / 4);
    static void setFastLimit([[maybe_unused]] int bytes) {
#ifdef __GLIBC__
        mallopt(M_MXFAST, bytes);
#endif
    }
};

}  // namespace

SymbolManager::SymbolManager() : symParamDB(0) {
    exchangeModel_.set(new VARNSDK::Mechanism(kExchangeModelName));
    solver_ = createPlanarSolver();
    solver_->setMaxGuesses(kMaxGuesses);
    solver_->getContext()->guessScale = kGuessScale;
    stopAnim_ = 1;
    static const int kShapeCursors[] = {3, 6, 4, 5, 7};
    cursorShapes_.resize(int(std::size(kShapeCursors)), false);
    for (int i = 0; i < cursorShapes_.size(); ++i) cursorShapes_.at(i) = kShapeCursors[i];
    createStandardSymbols();
}

int SymbolManager::currentCursorShape() const {
    const int index = cursorShapes_.current();
    return index >= 0 && index < cursorShapes_.size() ? cursorShapes_.at(index) : 13;
}

SymbolManager::~SymbolManager() {
    const FreedBlocksMergedAtOnce merging;
    destroying_ = true;
    // The whole drawing goes, so its elements are taken straight from the element list, in the
    // order a selection of all would give, without selecting each one first; no name is looked up
    // while it goes, so the name table is dropped at once instead of entry by entry.
    selection_.clear();
    selectedNodes_.clear();
    byName_ = NameIndex<PrincipleElement, OwnNameOf>();
    ++deferredPathForgets_;
    while (!elements_.empty()) removeElement(elements_.head()->element);
    --deferredPathForgets_;
    if (deferredPathForgets_ == 0) forgetPathDrivers();
    delete solver_;
    solver_ = nullptr;
    exchangeModel_.reset();
}

void SymbolManager::createStandardSymbols() {
    if (destroying_) return;
    if (!animationParam_) {
        animationParam_ = new SymbolParam(0.0, "Varn_animationParam", this, nullptr);
        animationParam_->setVisibility(0, false);
    }
    if (!horizLine_) {
        horizLine_ = new SymbolLine(0.0, 0.0, "horizLine", this, nullptr);
        horizLine_->setVisibility(1, false);
        horizLine_->setFixed(1);
    }
    for (int i = 0; i < kStandardConstantCount; ++i) {
        if (standardConstants_[i]) continue;
        SymbolParam* c = new SymbolParam(kStandardConstants[i].value, kStandardConstants[i].name, this, nullptr);
        standardConstants_[i] = c;
        c->setFixed(2);
        c->setVisibility(1, false);
    }
}

SymbolParam* SymbolManager::standardConstant(int index) const {
    if (index < 0 || index >= kStandardConstantCount) return nullptr;
    return standardConstants_[index];
}

SymbolParam* SymbolManager::standardConstantOf(double value) const {
    for (int i = 0; i < kStandardConstantCount; ++i)
        if (kStandardConstants[i].value == value) return standardConstants_[i];
    return nullptr;
}

bool SymbolManager::isStandardSymbol(const PrincipleElement* element) const {
    if (!element) return false;
    if (element == animationParam_ || element == horizLine_) return true;
    for (const SymbolParam* c : standardConstants_)
        if (c && element == c) return true;
    return false;
}

// ---- drawing ----

void SymbolManager::propertyChanged() { redraw(); }

void SymbolManager::clearShowFlagOfAll(int which) {
    for (PrincipleElement* e : snapshot(elements_)) e->setVisibility(0, which != 0);
}

void SymbolManager::setShowFlagOfAll(int which) {
    for (PrincipleElement* e : snapshot(elements_)) e->setVisibility(1, which != 0);
}

int SymbolManager::makeConsistent(PrincipleElement* element) {
    if (!solver_) return 0;
    return solver_->makeConsistent(element ? element->transferObject() : nullptr);
}

namespace {

bool broken(const netDescr* handle) { return handle && handle->isActive() && !handle->holds(); }

// A dimension driven by a given parameter is two descriptions: its own and the tie to the given.
template <class Operand>
bool brokenTie(PrincipleElement* element) {
    auto* dimension = dynamic_cast<SymbolCnsDimension<Operand>*>(element);
    return dimension && broken(dimension->tieHandle());
}

}  // namespace

std::vector<std::string> SymbolManager::brokenConstraints() const {
    std::vector<std::string> names;
    if (!solver_) return names;
    for (const PrElList::Node* n = elements_.head(); n; n = n->next) {
        PrincipleElement* e = n->element;
        if (broken(e->cnObject()) || brokenTie<SymbolPoint>(e) || brokenTie<SymbolLine>(e))
            names.emplace_back(e->name());
    }
    return names;
}

std::string SymbolManager::solverTimeLimitHit() const {
    const auto* manager = dynamic_cast<const CNManager*>(solver_);
    return manager && manager->stoppedAtTimeLimit() ? manager->refusedBy() : std::string();
}

void SymbolManager::doAction(int code) {
    switch (code) {
    case AC_stopAnimation:
        stopAnim_ = 1;
        for (SymbolManagerListener* l : listeners_) l->modeChanged(interactionMode_);
        break;
    case AC_unmarkAll:
        deselectAll();
        redraw();
        break;
    case AC_deleteMarked:
        if (animationRunning_) break;
        deleteSelection();
        redraw();
        break;
    case AC_showSubElements:
        showSubElementsOfSelection(0);
        redraw();
        break;
    case AC_toggleFixMarked:
        if (animationRunning_) break;
        toggleFixOfSelection();
        redraw();
        break;
    case AC_dumpText:
        writeModelText(stderr);
        break;
    case AC_markAll:
        selectAll();
        redraw();
        break;
    case AC_redraw:
        redraw();
        break;
    case AC_newModel:
        newModel();
        break;
    case AC_writeTestModel:
        writeTestModel();
        break;
    case AC_animateMarked:
        if (animationRunning_) break;
        animateSelection(false);
        break;
    case AC_generateVariants:
        generateVariants(variantRange{0.0, 1.0, false}, variantRange{0.0, 1.0, false},
                         variantRange{0.0, 1.0, false});
        break;
    default:
        break;
    }
}

// ---- named variables ----

int SymbolManager::getIntVariable(const char* name) const {
    if (name && std::strcmp(name, "stopAnim") == 0) return stopAnim_;
    return 0;
}

double SymbolManager::getDoubleVariable(const char* name) const {
    if (name && std::strcmp(name, "animationAglDeg") == 0) return animationAglDeg_;
    return 0.0;
}

void SymbolManager::setIntVariable(const char*, int) {}

void SymbolManager::setDoubleVariable(const char* name, double value) {
    if (name && std::strcmp(name, "animationAglDeg") == 0) setAnimationStep(value);
}

void SymbolManager::setAnimationStep(double degrees) {
    animationAglDeg_ = degrees == 0.0 ? kMinAnimationStepDeg : degrees;
}

void SymbolManager::setFrameCount(int n) { frameCount_ = n <= 0 ? -1 : n; }

// ---- accessors ----

cnContext* SymbolManager::solverContext() const {
    return solver_ ? solver_->getContext() : nullptr;
}

void SymbolManager::setSolverOption(CNFeatureInfo* option) {
    solverOption_ = option;
    if (solver_) solver_->setFeatureInfo(option);
}

void SymbolManager::addListener(SymbolManagerListener* listener) {
    listeners_.push_back(listener);
}

void SymbolManager::removeListener(SymbolManagerListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

IInstructor* SymbolManager::instructor() {
    if (!instructor_) {
        ownInstructor_ = std::make_unique<InstructorDummy>();
        instructor_ = ownInstructor_.get();
    }
    return instructor_;
}

VARNSDK::Mechanism* SymbolManager::exchangeModel() const { return exchangeModel_.get(); }

// ---- registry and look-up ----

const std::string& SymbolManager::OwnNameOf::operator()(const PrincipleElement* element) const {
    return element->ownName();
}

bool SymbolManager::addElement(PrincipleElement* element) {
    // An element is registered once, here or with another registry.
    if (!element || element->registration().registry != nullptr) return false;
    // Names are unique in the registry, so the first element of a name is the only one.
    if (!byName_.insert(element)) return false;
    elements_.append(element);
    registered_.insert(element, Registered{});
    element->setRegistration({this, elements_.tail(), ++nextSerial_});
    pointsStale_ = true;
    return true;
}

bool SymbolManager::isRegistered(const PrincipleElement* element) const {
    return element && registered_.contains(element);
}

void SymbolManager::unregister(PrincipleElement* element) {
    elements_.erase(element->registration().node);
    pointsStale_ = true;
    registered_.erase(element);
    element->setRegistration({});
    if (!destroying_) byName_.erase(element);
}

void SymbolManager::addDependency(PrincipleElement* holder, const PrincipleElement* target) {
    if (!target || !holder || holder->registration().registry != this) return;
    const unsigned long serial = holder->registration().serial;
    std::vector<Holder>& holders = target->dependents();
    // Drop the entries of deleted holders whenever the list has doubled, so a long-lived target
    // (a standard constant) does not collect them for ever.
    if (holders.size() >= 16 && (holders.size() & (holders.size() - 1)) == 0) {
        auto gone = [this](const Holder& h) { return !isHolding(h.element, h.serial); };
        holders.erase(std::remove_if(holders.begin(), holders.end(), gone), holders.end());
    }
    holders.push_back(Holder{holder, serial});
}

bool SymbolManager::isHolding(const PrincipleElement* holder, unsigned long serial) const {
    // Registered, so alive and readable; the same registration, not a later element at the
    // address of a deleted holder.
    return registered_.contains(holder) && holder->registration().serial == serial;
}

std::vector<PrincipleElement*> SymbolManager::takeHolders(const PrincipleElement* target) {
    std::vector<Holder> holders;
    holders.swap(target->dependents());
    if (holders.empty()) return {};
    std::sort(holders.begin(), holders.end(),
              [](const Holder& a, const Holder& b) { return a.serial < b.serial; });
    std::vector<PrincipleElement*> live;
    unsigned long last = 0;
    for (const Holder& h : holders) {
        if (h.serial == last) continue;
        if (!isHolding(h.element, h.serial)) continue;
        live.push_back(h.element);
        last = h.serial;
    }
    return live;
}

PrincipleElement* SymbolManager::findElement(const char* name) const {
    if (!name) return nullptr;
    return byName_.find(name);
}

SymbolParam* SymbolManager::findParam(const char* name) const {
    return dynamic_cast<SymbolParam*>(findElement(name));
}

SymbolPoint* SymbolManager::findPoint(const char* name) const {
    return dynamic_cast<SymbolPoint*>(findElement(name));
}

SymbolLine* SymbolManager::findLine(const char* name) const {
    return dynamic_cast<SymbolLine*>(findElement(name));
}

SymbolCircle* SymbolManager::findCircle(const char* name) const {
    return dynamic_cast<SymbolCircle*>(findElement(name));
}

SymbolPoint* SymbolManager::findPointConnectedTo(SymbolPoint* point, bool mark) const {
    if (saveNesting_ > 0) {
        // A save asks for every bar end: its first walk noted the answers.
        SymbolPoint* q = point != nullptr ? saveConnectedTo_[saveSlotOf(point)] : nullptr;
        return q != nullptr && q->markConnectionWritten(point, mark) ? q : nullptr;
    }
    for (PrElList::Node* n = elements_.head(); n; n = n->next) {
        SymbolPoint* q = dynamic_cast<SymbolPoint*>(n->element);
        if (q && q->markConnectionWritten(point, mark)) return q;
    }
    return nullptr;
}

SymbolLine* SymbolManager::driveLineOf(PrincipleElement* element) const {
    if (auto* line = dynamic_cast<SymbolLine*>(element)) return line;
    // A bar, a Geneva drive or an arrow is driven by turning its axis, a wheel by its reference
    // line.
    if (dynamic_cast<SimpleBar*>(element) || dynamic_cast<GenevaMec*>(element) ||
        dynamic_cast<ForceArrow*>(element))
        return static_cast<SymbolLineSeg*>(element)->axis();
    if (auto* wheel = dynamic_cast<Wheel*>(element)) return wheel->referenceLine();
    return nullptr;
}

// ---- deletion ----

void SymbolManager::removeElement(PrincipleElement* element) {
    if (!element) return;
    PrElList list;
    list.append(element);
    deleteElements(list);
}

void SymbolManager::deleteElements(PrElList& list) {
    PrElList doomed;
    while (!list.empty()) {
        PrincipleElement* e = list.popFront();
        if (!isRegistered(e)) continue;
        unregister(e);
        deselect(e);
        doomed.append(e);
        // Only the elements that refer to e can lose anything by its going; they are asked in
        // the order of the element list, as a walk over the whole list would ask them.
        for (PrincipleElement* d : takeHolders(e)) {
            if (!isRegistered(d)) continue;   // deleted by an earlier detach of this walk
            const bool wasValid = d->isValid() != 0;
            d->detachElement(e);
            if (wasValid && !d->isValid()) list.append(d);
        }
    }

    for (PrElList::Node* n = doomed.head(); n; n = n->next) {
        PrincipleElement* e = n->element;
        if (SymbolPoint* p = dynamic_cast<SymbolPoint*>(e))
            for (SymbolManagerListener* l : listeners_) l->pointRemoved(p);
        if (e == animationParam_) animationParam_ = nullptr;
        if (e == horizLine_) horizLine_ = nullptr;
        forgetDrivingLine(e);
        // Only a parameter that drove a recorded path can leave one to forget; a closing
        // drawing keeps no point to forget it in.
        if (pathDriversRecorded_ && !destroying_)
            if (auto* param = dynamic_cast<CSTO_param*>(e)) forgottenDrivers_.insert(param, true);
        for (SymbolParam*& c : standardConstants_)
            if (e == c) c = nullptr;
        deselect(e);
        if (dialogManager_) dialogManager_->closeKey(e);
        delete e;
        for (SymbolManagerListener* l : listeners_) l->elementDeleted(e);
    }

    if (deferredPathForgets_ == 0) forgetPathDrivers();
    resetCreationState(doomed);
    createStandardSymbols();
}

void SymbolManager::resetCreationState(const PrElList& destroyed) {
    creationStepOpen_ = 0;
    dragArc_ = dragCircle_ = dragLine_ = dragSegment_ = dragPoint_ = nullptr;
    stepFirstPoint_ = stepSecondPoint_ = nullptr;
    contourJoinPoint_ = openSimpleShape_ = openPureShape_ = openRigidShape_ = nullptr;
    // Picking is off only while the shape commands build a shape; one dropped unfinished (a
    // script stopped inside it, another tool chosen) gives it back.
    pickingDisabled_ = false;
    nextShapeName_.clear();
    nextPieceName_.clear();
    nextPieceSmooth_ = false;
    for (PrincipleElement** ref : {&pairFirstPoint_, &pairSecondPoint_, &chainLastJoint_, &chainNewJoint_})
        if (*ref && destroyed.contains(*ref)) *ref = nullptr;
}

void SymbolManager::deleteSelection() {
    // The cascade shrinks the selection under us, so always take the first entry afresh.
    ++deferredPathForgets_;
    while (!selection_.empty()) {
        PrincipleElement* e = selection_.head()->element;
        removeElement(e);
        // A marked element that is not registered is not removed by the cascade.
        if (!selection_.empty() && selection_.head()->element == e) deselect(e);
    }
    --deferredPathForgets_;
    if (deferredPathForgets_ == 0) forgetPathDrivers();
}

void SymbolManager::clear() {
    selectAll();
    deleteSelection();
}

bool SymbolManager::refuseWhileAnimating() {
    if (!animationRunning_) return false;
    for (SymbolManagerListener* l : listeners_) l->statusText(kStopAnimationFirst);
    return true;
}

void SymbolManager::newModel() {
    // A running animation loop holds elements of this drawing and goes on using them after the
    // event that asked for the new drawing.
    if (animationRunning_) return;
    exchangeModel_.set(new VARNSDK::Mechanism(kExchangeModelName));
    selectAll();
    deleteSelection();
    currentFileName_.clear();
    redraw();
}

// ---- open contour ----

PureShape* SymbolManager::createPureShape(const char* name, PrincipleElement* parent) {
    PureShape* shape = (name == nullptr || *name == '\0') ? new PureShape(this, parent)
                                                         : new PureShape(name, this, parent);
    openPureShape_ = shape;
    return shape;
}

PureShape* SymbolManager::openPureShape() const { return static_cast<PureShape*>(openPureShape_); }

bool SymbolManager::closeContour() {
    PureShape* shape = openPureShape();
    if (shape == nullptr) return false;
    shape->close();
    openPureShape_ = nullptr;
    return true;
}

// ---- selection ----

bool SymbolManager::isSelected(const PrincipleElement* element) const {
    return element && selectedNodes_.contains(element);
}

void SymbolManager::appendToSelection(PrincipleElement* element) {
    selection_.append(element);
    selectedNodes_.insert(element, selection_.tail());
}

void SymbolManager::select(PrincipleElement* element) {
    if (!element || isSelected(element)) return;
    appendToSelection(element);
    element->setMarkedRaw(1);
}

void SymbolManager::deselect(PrincipleElement* element) {
    PrElList::Node* const* node = selectedNodes_.find(element);
    if (node == nullptr) return;
    selection_.erase(*node);
    selectedNodes_.erase(element);
    element->setMarkedRaw(0);
}

std::string SymbolManager::selectionText() const {
    if (selection_.count() == 0) return "";
    std::string text = "Selected: ";
    for (PrElList::Node* n = elements_.head(); n; n = n->next)
        if (isSelected(n->element)) text += std::string(n->element->name()) + " ";
    return text;
}

void SymbolManager::deselectAll() {
    selectedNodes_.clear();
    while (PrincipleElement* e = selection_.popFront()) e->setMarked(0);
}

void SymbolManager::selectAll() {
    selection_.clear();
    selectedNodes_.clear();
    selectedNodes_.reserve(static_cast<std::size_t>(elements_.count()));
    for (PrElList::Node* n = elements_.head(); n; n = n->next) {
        appendToSelection(n->element);
        n->element->setMarked(1);
    }
}

void SymbolManager::selectInRectangle(double x1, double y1, double x2, double y2) {
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double bottom = std::min(y1, y2), top = std::max(y1, y2);
    for (PrElList::Node* n = elements_.head(); n; n = n->next) {
        PrincipleElement* e = n->element;
        if (e->hasParent() || isSelected(e)) continue;
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        e->boundingBox(xmin, ymin, xmax, ymax);
        if (xmin > left && xmax < right && ymin > bottom && ymax < top) {
            appendToSelection(e);
            e->setMarked(1);
        }
    }
}

void SymbolManager::toggleFixOfSelection() {
    bool anyFree = false;
    for (PrElList::Node* n = selection_.head(); n; n = n->next)
        if (!n->element->isFixed()) anyFree = true;
    const int fix = anyFree ? 1 : 0;
    for (PrincipleElement* e : snapshot(selection_)) e->setFixed(fix);
}

void SymbolManager::showSubElementsOfSelection(int mode) {
    for (PrincipleElement* e : snapshot(selection_)) e->showHide(mode);
}

SymbolPoint* SymbolManager::firstSelectedPoint(int n) const { return nthOfClass<SymbolPoint>(selection_, n); }
SymbolLine* SymbolManager::firstSelectedLine(int n) const { return nthOfClass<SymbolLine>(selection_, n); }
SymbolLineSeg* SymbolManager::firstSelectedSegment(int n) const { return nthOfClass<SymbolLineSeg>(selection_, n); }
SymbolCircle* SymbolManager::firstSelectedCircle(int n) const { return nthOfClass<SymbolCircle>(selection_, n); }
SymbolArc* SymbolManager::firstSelectedArc(int n) const { return nthOfClass<SymbolArc>(selection_, n); }

PrincipleElement* SymbolManager::firstSelectedOfType(int elementTypeCode, int n) const {
    for (PrElList::Node* node = selection_.head(); node; node = node->next)
        if (isElementOfType(node->element, elementTypeCode) && n-- == 0) return node->element;
    return nullptr;
}

int SymbolManager::countSelectedPoints() const {
    int count = 0;
    for (PrElList::Node* n = selection_.head(); n; n = n->next)
        if (dynamic_cast<SymbolPoint*>(n->element)) ++count;
    return count;
}

// ---- traces and command helpers ----

void SymbolManager::positionProtocol(bool start, bool stop, FILE* file, bool clear) {
    for (PrincipleElement* e : snapshot(elements_)) e->controlTrace(start, stop, file, clear);
}

std::string SymbolManager::namePart(const std::string& name, int index) {
    if (index < 0) return name;
    if (index == 0) return name.substr(0, name.find('.'));
    std::string rest = name;
    for (int i = 0; i < index; ++i) {
        const std::size_t dot = rest.find('.');
        if (dot != std::string::npos) rest.erase(0, dot + 1);
    }
    return rest;
}

bool SymbolManager::putInFeature(PrincipleElement* a, PrincipleElement* b) {
    if (!solver_) return false;
    return solver_->isSubFeatOf(a ? a->transferObject() : nullptr,
                                b ? b->transferObject() : nullptr) != nullptr;
}

void SymbolManager::setConstraintInactive(PrincipleElement* element) {
    if (!element || !solver_) return;
    if (netDescr* handle = element->cnObject()) solver_->deactivateCns(handle);
}

std::string SymbolManager::addConditionalConstraint(const char* name,
                                                    const std::vector<netDescr*>& conditions,
                                                    const std::vector<int>& negations,
                                                    const std::vector<netDescr*>& constraints) {
    const char* used = name ? name : "aCondCnssEntry";
    if (solver_) solver_->addCondCnss(used, conditions, negations, constraints);
    return used;
}

bool SymbolManager::setAttributes(AttributeList& list) {
    const std::string& target = list.getTarget();
    if (target == "$DrawAssistant") return drawAssistant_ && drawAssistant_->parseAttribute(list);
    PrincipleElement* e = findElement(target.c_str());
    return e && e->readAttributes(list);
}
