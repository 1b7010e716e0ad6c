// elements/PrincipleElement.cpp
//
// The shared part of every element: naming, flags, colours, the element side of the text save
// and of the attributes, the pick tolerance and the position trace.
#include "elements/PrincipleElement.h"

#include "drawing/AttributeList.h"
#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/ElementOwner.h"
#include "elements/PropertyDescriptors.h"
#include "elements/SymbolPoint.h"
#include "elements/elementTypeCode.h"
#include "planar/cs_virtInterface2d.h"

#include <cmath>

namespace {

// Shared by every class: the fallback names count across the whole process and never restart.
int unknownElementCount = 0;

constexpr int kFree = 0;
constexpr int kFrozen = 2;
constexpr int kMarkedColor = DA_green;
constexpr int kFallbackColor = DA_black;
constexpr int kLastColor = DA_magenta;
// Pick margin around the visible point radius, in pixels.
constexpr double kPickMarginPx = 5.0;
// Without a drawing layer there is no pixel to measure in. 0.05 world units is small against
// models of size 1 to 100 yet far above solver round-off, so a pick at a point's coordinates hits.
constexpr double kPickToleranceWithoutDrawing = 0.05;

}  // namespace

// --- PositionTrace ----------------------------------------------------------------------------

PositionTrace::PositionTrace(int kind, int valuesPerSample)
    : kind(kind), valuesPerSample(valuesPerSample > 0 ? valuesPerSample : 3) {}

void PositionTrace::print(FILE* file, const char* name) const {
    if (!file) return;
    const int perSample = valuesPerSample > 0 ? valuesPerSample : 3;
    const int samples = static_cast<int>(values.size()) / perSample;
    std::fprintf(file, "%2d %20s %2d %4d: ", kind, name ? name : "", perSample, samples);
    for (int s = 0; s < samples; ++s) {
        for (int j = 0; j < perSample; ++j) {
            const char* separator = j < perSample - 1 ? "," : (s < samples - 1 ? "|" : " ");
            std::fprintf(file, "%s%s",
                         lfSigned(values[static_cast<std::size_t>(s * perSample + j)]).c_str(),
                         separator);
        }
    }
    std::fputc('\n', file);
}

// --- construction and naming ------------------------------------------------------------------

PrincipleElement::PrincipleElement(const char* name, ElementOwner* owner, PrincipleElement* parent)
    : owner_(owner), parent_(parent), descriptors_(std::make_unique<propDescrList>()) {
    if (name && *name) {
        assignName(name);
    } else {
        ++unknownElementCount;
        assignName("unknownPE" + std::to_string(unknownElementCount));
    }
}

PrincipleElement::PrincipleElement(const char* prefix, int number, ElementOwner* owner,
                                   PrincipleElement* parent)
    : owner_(owner), parent_(parent), descriptors_(std::make_unique<propDescrList>()) {
    assignName(std::string(prefix ? prefix : "") + std::to_string(number));
}

void PrincipleElement::assignName(const std::string& name) {
    name_ = sanitizeName(name);
    temporarilyFree_ = 0;
    if (owner_) {
        while (!owner_->addElement(this))
            name_ += "_new";
    }
    if (DrawAssistant* da = drawAssistant()) {
        textLabel_ = da->getTextLabel();
        lineWidth_ = da->getLineWidth();
    } else {
        lineWidth_ = 0.01;
    }
    color_ = 0;
    descriptors_->append(new propDescrConstCharPoi("Identifier", &name_));
    descriptors_->append(new propDescrEnum<SM_show>("Identifier", &nameShown_));
    descriptors_->append(new propDescrEnum<DA_color>("Color", &color_));
}

std::string PrincipleElement::sanitizeName(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        // isspace or iscntrl of the C locale, whatever locale the process runs in; bytes of
        // 0x80 and above (accented letters) stay.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            c = '_';
    }
    return out;
}

PrincipleElement::~PrincipleElement() {
    if (textLabel_) {
        if (DrawAssistant* da = drawAssistant())
            da->returnTextLabel(textLabel_);
        else
            delete textLabel_;   // ours until returned, and there is no pool to return it to
        textLabel_ = nullptr;
    }
}

void PrincipleElement::removeOwned(PrincipleElement* element) {
    if (!element) return;
    if (ElementOwner* o = element->owner())
        o->removeElement(element);
    else
        delete element;   // made without owner: nobody else will
}

void PrincipleElement::dependOn(const PrincipleElement* target) {
    if (owner_) owner_->addDependency(this, target);
}

cs_virtInterface2d* PrincipleElement::solver() const {
    return owner_ ? owner_->solver() : nullptr;
}

DrawAssistant* PrincipleElement::drawAssistant() const {
    return owner_ ? owner_->drawAssistant() : nullptr;
}

// --- colours and marking ----------------------------------------------------------------------

bool PrincipleElement::isParentHitOfType(double x, double y, int elementTypeCode) {
    return parent_ && parent_->hitTest(x, y) && isElementOfType(parent_, elementTypeCode);
}

// Every element asks for its mark and colour on every redraw, so the walks up the parents read
// the fields themselves; no element kind answers these differently (they are final).
bool PrincipleElement::isMarked(bool withAncestors) const {
    if (marked_) return true;
    if (!withAncestors) return false;
    for (const PrincipleElement* p = parent_; p; p = p->parent_)
        if (p->marked_) return true;
    return false;
}

// The mark and the inherited colour in one walk: a marked ancestor anywhere wins over any colour.
int PrincipleElement::drawColor(int defaultColor) const {
    int inherited = 0;
    for (const PrincipleElement* e = this; e; e = e->parent_) {
        if (e->marked_) return kMarkedColor;
        if (!inherited) inherited = e->color_;
    }
    if (inherited) return inherited;
    return defaultColor ? defaultColor : kFallbackColor;
}

int PrincipleElement::colorOr(int defaultColor) const {
    if (int c = color(true)) return c;
    return defaultColor ? defaultColor : kFallbackColor;
}

int PrincipleElement::color(bool inherit) const {
    if (!inherit) return color_;
    for (const PrincipleElement* e = this; e; e = e->parent_)
        if (e->color_) return e->color_;
    return 0;
}

void PrincipleElement::setColor(int color) { color_ = color; }

void PrincipleElement::setMarkedRaw(int value) { marked_ = value; }

int PrincipleElement::setMarked(int flag) {
    marked_ = flag != 0;
    return marked_;
}

int PrincipleElement::marked() const { return marked_; }

// --- text save --------------------------------------------------------------------------------

void PrincipleElement::beginSave(FILE*) {}
void PrincipleElement::writeConnections(FILE*) {}

bool PrincipleElement::isWritten() const {
    if (written_) return true;
    return parent_ && parent_->isWritten();
}

void PrincipleElement::setWritten(int flag) { written_ = static_cast<unsigned char>(flag != 0); }

// --- flags and simple answers -----------------------------------------------------------------

void PrincipleElement::detachElement(PrincipleElement*) {}
int PrincipleElement::isValid() const { return valid_; }
int PrincipleElement::isHidden() const { return hidden_; }
void PrincipleElement::setTemporarilyFree(int flag) {
    temporarilyFree_ = static_cast<unsigned char>(flag != 0);
}

void PrincipleElement::setVisibility(int hide, bool nameLabel) {
    if (nameLabel)
        nameShown_ = !hide;
    else
        hidden_ = hide != 0;
}

void PrincipleElement::showHide(int) {}
PrincipleElement* PrincipleElement::parent() const { return parent_; }
bool PrincipleElement::hasParent() const { return parent_ != nullptr; }

const char* PrincipleElement::name() const {
    return owner_ ? owner_->uniqueSaveName(this, name_) : name_.c_str();
}

void PrincipleElement::setTypeId(const char* text) { typeId_ = text ? text : ""; }
const char* PrincipleElement::typeId() const { return typeId_.empty() ? nullptr : typeId_.c_str(); }
CSTransfObj* PrincipleElement::transferObject() { return nullptr; }

int PrincipleElement::setFixed(int value) {
    // Frozen is for good: the standard constants rely on it whatever a selection asks.
    if (value == fixed_ || fixed_ == kFrozen) return 1;
    fixed_ = value;
    cs_virtInterface2d* s = solver();
    CSTransfObj* object = transferObject();
    if (s && object) {
        if (value == kFree)
            s->notifyReleased(object);
        else
            s->notifyFixed(object);
    }
    return 1;
}

int PrincipleElement::toggleFixed() {
    if (fixed_ == kFrozen) return 1;
    return setFixed(fixed_ == kFree ? 1 : kFree);
}

int PrincipleElement::isFixed() const { return fixed_; }
bool PrincipleElement::hitTest(double, double) { return false; }
bool PrincipleElement::isHitOfType(double, double, int) { return false; }

double PrincipleElement::pickTolerance() const {
    if (owner_ && owner_->pickingDisabled()) return 0.0;
    DrawAssistant* da = drawAssistant();
    if (!da) return kPickToleranceWithoutDrawing;
    const double pixelsPerUnit = da->getScaleX();
    return da->getVisRadius() + (pixelsPerUnit > 0 ? kPickMarginPx / pixelsPerUnit : 0.0);
}

double PrincipleElement::size() const { return 0.0; }

void PrincipleElement::boundingBox(double& xmin, double& ymin, double& xmax, double& ymax) const {
    xmin = xmax = x();
    ymin = ymax = y();
}

netDescr* PrincipleElement::cnObject() const { return nullptr; }

// --- attributes -------------------------------------------------------------------------------

bool PrincipleElement::readAttributes(AttributeList& list) {
    bool colorAccepted = true;
    while (list.hasMore()) {
        const std::string attribute = list.nextString();
        if (attribute != "Color") continue;   // unknown: passed over one token at a time
        int c = 0;
        if (!nextAttributeValue(list, attribute, color_, c)) continue;
        // The property dialog indexes its colour list by the value: keep codes it can show.
        if (c >= 0 && c <= kLastColor)
            color_ = c;
        else
            colorAccepted = false;
    }
    return list.isOk() && colorAccepted;
}

bool PrincipleElement::readAttributesWith(
    AttributeList& list, const std::function<bool(const std::string&, AttributeList&)>& own) {
    std::vector<std::string> others{list.getTarget()};
    while (list.hasMore()) {
        const std::string attribute = list.nextString();
        if (own(attribute, list)) continue;
        others.push_back(attribute);
        // "Color" takes the next word as its value, whatever that word is.
        if (attribute == "Color" && list.hasMore()) others.push_back(list.nextString());
    }
    AttributeList rest(others);
    const bool restOk = PrincipleElement::readAttributes(rest);
    return list.isOk() && restOk;
}

bool PrincipleElement::nextAttributeValue(AttributeList& values, const std::string& attribute,
                                          double current, double& value) const {
    value = values.nextDouble();
    if (!values.isOk()) return false;
    if (values.lastWasNumber() && std::fabs(value) <= kLargestCommandNumber) return true;
    std::fprintf(stderr, "ERROR: %s %s: %s is no number within %g, the value stays %s\n", name(),
                 attribute.c_str(), values.lastToken().c_str(), kLargestCommandNumber,
                 lf(current).c_str());
    return false;
}

bool PrincipleElement::nextAttributeValue(AttributeList& values, const std::string& attribute,
                                          int current, int& value) const {
    value = values.nextInt();
    if (!values.isOk()) return false;
    // A token that begins with a whole number reads as that number ("1e16" as 1); one beyond an
    // int fails as a word does, rather than taking the largest or smallest int.
    if (values.lastWasNumber()) return true;
    std::fprintf(stderr, "ERROR: %s %s: %s is no whole number, the value stays %d\n", name(),
                 attribute.c_str(), values.lastToken().c_str(), current);
    return false;
}

int PrincipleElement::subElementFixedOnLoad(const PrincipleElement* sub) const {
    if (sub == nullptr || sub->parent_ == nullptr || sub->parent_ == this) return -1;
    return sub->parent_->subElementFixedOnLoad(sub);
}

bool PrincipleElement::writeAttributes(FILE* file) {
    if (file && color_ != 0)
        std::fprintf(file, "SetAttributes %s Color %i\n", name(), color_);
    return true;
}

// --- position trace ---------------------------------------------------------------------------

bool PrincipleElement::traceKind(int& kind, int& valuesPerSample) {
    if (isElementOfType(this, ETC_swivelJoint)) {
        double direction = 0;
        const SymbolPoint* point = dynamic_cast<const SymbolPoint*>(this);
        if (point && point->fixedDirection(direction)) {
            kind = 4, valuesPerSample = 3;
        } else if (isFixed()) {
            kind = 3, valuesPerSample = 3;
        } else {
            kind = 2, valuesPerSample = 2;
        }
        return true;
    }
    if (isElementOfType(this, ETC_fixedSlidingJoint) && isFixed()) {
        kind = 6, valuesPerSample = 3;
        return true;
    }
    if (isElementOfType(this, ETC_slidingJoint)) {
        kind = 5, valuesPerSample = 3;
        return true;
    }
    if (isElementOfType(this, ETC_point)) {
        kind = 1, valuesPerSample = 2;
        return true;
    }
    return false;
}

void PrincipleElement::recordTrace() {
    if (!trace_ || trace_->recording != 1) return;
    trace_->values.push_back(x());
    if (trace_->valuesPerSample >= 2) trace_->values.push_back(y());
    if (trace_->valuesPerSample >= 3) trace_->values.push_back(angle());
}

void PrincipleElement::controlTrace(bool start, bool stop, FILE* file, bool clear) {
    if (start) {
        int kind = 0, valuesPerSample = 0;
        if (trace_)
            trace_->recording = 1;
        else if (traceKind(kind, valuesPerSample))
            trace_ = std::make_unique<PositionTrace>(kind, valuesPerSample);
    }
    if (!trace_) return;
    if (stop) trace_->recording = 0;
    if (file) trace_->print(file, name());
    if (clear) trace_->values.clear();
}
