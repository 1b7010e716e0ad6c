// symbols/SymbolManager.cpp
//
// The document: construction, the element registry, the deletion cascade, the selection, the
// action codes and the small command helpers. The text save lives in SymbolManagerSave.cpp, the
// kinematics recording in SymbolManagerKinematics.cpp.
#include "symbols/SymbolManager.h"

#include "commands/AttributeList.h"
#include "drawing/DrawAssistant.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/elementTypeCode.h"
#include "model/Mechanism.h"
#include "network/cnContext.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/DialogManager.h"
#include "symbols/IInstructor.h"
#include "symbols/SymbolManagerListener.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

// Only one redraw runs at a time in the process: an element drawn during a redraw may ask for
// another (a parameter whose value changed), which must not start over inside the first.
bool redrawActive = false;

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

template <class T>
T* findOfClass(const PrElList& list, const char* name) {
    if (!name) return nullptr;
    for (PrElList::Node* node = list.head(); node; node = node->next) {
        T* e = dynamic_cast<T*>(node->element);
        if (e && node->element->ownName() == name) return e;
    }
    return nullptr;
}

}  // namespace

SymbolManager::SymbolManager() : symParamDB(0) {
    exchangeModel_.set(new VARNSDK::Mechanism(kExchangeModelName));
    solver_ = createPlanarSolver();
    solver_->setMaxGuesses(kMaxGuesses);
    solver_->getContext()->guessScale = kGuessScale;
    stopAnim_ = 1;
    createStandardSymbols();
}

SymbolManager::~SymbolManager() {
    destroying_ = true;
    selectAll();
    deleteSelection();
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

void SymbolManager::redraw() {
    if (!drawAssistant_ || redrawActive) return;
    redrawActive = true;
    for (SymbolManagerListener* l : listeners_) l->redrawStarted();
    drawAssistant_->startDrawingScene();
    drawAssistant_->clear(DA_anyColor);
    for (PrElList::Node* n = elements_.head(); n; n = n->next) {
        PrincipleElement* e = n->element;
        if (e->isHidden()) continue;
        e->draw();
        if (dynamic_cast<SymbolPoint*>(e)) e->recordTrace();
        for (SymbolManagerListener* l : listeners_) l->elementDrawn(e);
    }
    for (SymbolManagerListener* l : listeners_) l->sceneDrawn();
    drawAssistant_->stopDrawingScene();
    for (SymbolManagerListener* l : listeners_) l->sceneShown();
    redrawActive = false;
}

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
    case AC_animateMarked:
    case AC_writeTestModel:
    case AC_generateVariants:
        // The animation, the model-file export and the variant generation are not built yet.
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

IInstructor* SymbolManager::instructor() {
    if (!instructor_) {
        ownInstructor_ = std::make_unique<InstructorDummy>();
        instructor_ = ownInstructor_.get();
    }
    return instructor_;
}

VARNSDK::Mechanism* SymbolManager::exchangeModel() const { return exchangeModel_.get(); }

// ---- registry and look-up ----

bool SymbolManager::addElement(PrincipleElement* element) {
    if (!element) return false;
    if (findElement(element->ownName().c_str())) return false;
    elements_.append(element);
    return true;
}

PrincipleElement* SymbolManager::findElement(const char* name) const {
    return findOfClass<PrincipleElement>(elements_, name);
}

SymbolParam* SymbolManager::findParam(const char* name) const {
    return findOfClass<SymbolParam>(elements_, name);
}

SymbolPoint* SymbolManager::findPoint(const char* name) const {
    return findOfClass<SymbolPoint>(elements_, name);
}

SymbolLine* SymbolManager::findLine(const char* name) const {
    return findOfClass<SymbolLine>(elements_, name);
}

SymbolCircle* SymbolManager::findCircle(const char* name) const {
    return findOfClass<SymbolCircle>(elements_, name);
}

SymbolPoint* SymbolManager::findPointConnectedTo(SymbolPoint* point, bool mark) const {
    for (PrElList::Node* n = elements_.head(); n; n = n->next) {
        SymbolPoint* q = dynamic_cast<SymbolPoint*>(n->element);
        if (q && q->markConnectionWritten(point, mark)) return q;
    }
    return nullptr;
}

SymbolLine* SymbolManager::driveLineOf(PrincipleElement* element) const {
    return dynamic_cast<SymbolLine*>(element);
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
        if (!elements_.contains(e)) continue;
        elements_.removeAll(e);
        ++registryChanges_;
        deselect(e);
        doomed.append(e);
        // Walk a copy: a detachElement that deletes through the owner must not pull the list
        // from under the walk.
        const unsigned long changesBefore = registryChanges_;
        for (PrincipleElement* d : snapshot(elements_)) {
            if (registryChanges_ != changesBefore && !elements_.contains(d)) continue;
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
        for (SymbolParam*& c : standardConstants_)
            if (e == c) c = nullptr;
        deselect(e);
        if (dialogManager_) dialogManager_->closeKey(e);
        delete e;
        for (SymbolManagerListener* l : listeners_) l->elementDeleted(e);
    }

    resetCreationState(doomed);
    createStandardSymbols();
}

void SymbolManager::resetCreationState(const PrElList& destroyed) {
    creationStepOpen_ = 0;
    dragArc_ = dragCircle_ = dragLine_ = dragSegment_ = dragPoint_ = nullptr;
    stepFirstPoint_ = stepSecondPoint_ = nullptr;
    contourJoinPoint_ = openSimpleShape_ = openPureShape_ = openRigidShape_ = nullptr;
    for (PrincipleElement** ref : {&pairFirstPoint_, &pairSecondPoint_, &chainLastJoint_, &chainNewJoint_})
        if (*ref && destroyed.contains(*ref)) *ref = nullptr;
}

void SymbolManager::deleteSelection() {
    // The cascade shrinks the selection under us, so always take the first entry afresh.
    while (!selection_.empty()) {
        PrincipleElement* e = selection_.head()->element;
        removeElement(e);
        // A marked element that is not registered is not removed by the cascade.
        if (!selection_.empty() && selection_.head()->element == e) deselect(e);
    }
}

void SymbolManager::clear() {
    selectAll();
    deleteSelection();
}

void SymbolManager::newModel() {
    exchangeModel_.set(new VARNSDK::Mechanism(kExchangeModelName));
    selectAll();
    deleteSelection();
    currentFileName_.clear();
    redraw();
}

// ---- selection ----

bool SymbolManager::isSelected(const PrincipleElement* element) const {
    return element && selection_.contains(element);
}

void SymbolManager::select(PrincipleElement* element) {
    if (!element || isSelected(element)) return;
    selection_.append(element);
    element->setMarkedRaw(1);
}

void SymbolManager::deselect(PrincipleElement* element) {
    if (!isSelected(element)) return;
    selection_.removeAll(element);
    element->setMarkedRaw(0);
}

void SymbolManager::deselectAll() {
    while (PrincipleElement* e = selection_.popFront()) e->setMarked(0);
}

void SymbolManager::selectAll() {
    selection_.clear();
    for (PrElList::Node* n = elements_.head(); n; n = n->next) {
        selection_.append(n->element);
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
            selection_.append(e);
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
    if (solver_)
        solver_->isSubFeatOf(a ? a->transferObject() : nullptr, b ? b->transferObject() : nullptr);
    return true;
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
