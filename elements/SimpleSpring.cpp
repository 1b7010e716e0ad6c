// elements/SimpleSpring.cpp
//
// The spring is a segment with its length freed: the solver moves the ends as the mechanism
// asks, and the spring only reports the force its extension gives, F = -k (length - rest).
#include "elements/SimpleSpring.h"

#include "drawing/AttributeList.h"
#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"

#include <cmath>

namespace {

// Initial stiffness (force per unit of extension): 0.4 for a spring made with a name, 0.1
// otherwise; fixed values, not tuning knobs.
constexpr double kStiffnessUnnamed = 0.1;
constexpr double kStiffnessNamed = 0.4;

// The zig-zag has one tooth per point radius of rest length, never fewer than two. The upper
// bound only keeps a tiny point radius from asking for millions of strokes (and an integer
// overflow); at that density the teeth are a grey band anyway.
constexpr int kMinTeeth = 2;
constexpr int kMaxTeeth = 1000;

}  // namespace

int SimpleSpring::nextNumber = 1;

SimpleSpring::SimpleSpring(double x1, double y1, double x2, double y2, ElementOwner* owner,
                           PrincipleElement* parent)
    : SymbolLineSeg(x1, y1, x2, y2, "sSpring", nextNumber++, owner, parent) {
    init(kStiffnessUnnamed);
}

SimpleSpring::SimpleSpring(double x1, double y1, double x2, double y2, const char* name,
                           ElementOwner* owner, PrincipleElement* parent)
    : SymbolLineSeg(x1, y1, x2, y2, name, owner, parent) {
    init(kStiffnessNamed);
}

SimpleSpring::SimpleSpring(double x1, double y1, double x2, double y2, const char* prefix,
                           int number, ElementOwner* owner, PrincipleElement* parent)
    : SymbolLineSeg(x1, y1, x2, y2, prefix, number, owner, parent) {
    init(kStiffnessUnnamed);
}

// The spring starts relaxed: its rest length is the length it is built with.
void SimpleSpring::init(double stiffness) {
    stiffness_ = stiffness;
    if (SymbolParam* len = lengthParam()) {
        freeLengthAtStart();
        restLength_ = len->getValue();
    }
}

SimpleSpring::~SimpleSpring() = default;

bool SimpleSpring::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    return writeTwoEndedCommand(file, "Spring", this, nullptr);
}

double SimpleSpring::restLength() const { return restLength_; }

double SimpleSpring::extension() const { return length() - restLength_; }

double SimpleSpring::energy() const {
    const double x = extension();
    return 0.5 * stiffness_ * x * x;
}

double SimpleSpring::force() const { return -stiffness_ * extension(); }

void SimpleSpring::forceOn(double& fx, double& fy, const SymbolPoint* point) const {
    fx = 0.0;
    fy = 0.0;
    addForceOn(fx, fy, point);
}

// With d = second - first and m = |d|, the force on the first end is (m - rest) k d / m, the
// one on the second end its negative.
void SimpleSpring::addForceOn(double& fx, double& fy, const SymbolPoint* point) const {
    const SymbolPoint* first = firstPoint();
    const SymbolPoint* second = secondPoint();
    if (!first || !second) return;
    const double dx = second->x() - first->x();
    const double dy = second->y() - first->y();
    const double m = std::hypot(dx, dy);
    if (m == 0.0) return;
    double t = (m - restLength_) * stiffness_ / m;
    if (point == second) t = -t;
    fx += t * dx;
    fy += t * dy;
}

bool SimpleSpring::readAttributes(AttributeList& list) {
    return readAttributesWith(list, [this](const std::string& attribute, AttributeList& values) {
        if (attribute != "RestLength" && attribute != "Stiffness") return false;
        double& kept = attribute == "RestLength" ? restLength_ : stiffness_;
        double value = 0;
        if (nextAttributeValue(values, attribute, kept, value)) kept = value;
        return true;
    });
}

bool SimpleSpring::writeAttributes(FILE* file) {
    if (file == nullptr) return true;
    PrincipleElement::writeAttributes(file);
    std::fprintf(file, "SetAttributes %s RestLength %s Stiffness %s\n", name(),
                 lf(restLength_).c_str(), lf(stiffness_).c_str());
    return true;
}

void SimpleSpring::setRestLength(double length) { restLength_ = length; }

void SimpleSpring::setStiffness(double stiffness) { stiffness_ = stiffness; }

// In the spring's frame (first end at the origin, second at (L, 0)) the teeth go out to +r and
// -r in turn, each spanning 2s of the current length, so they stretch with the spring.
void SimpleSpring::draw() {
    DrawAssistant* da = drawAssistant();
    SymbolPoint* first = firstPoint();
    SymbolParam* len = lengthParam();
    if (!da || !first || !secondPoint() || !len) return;

    da->setOverwrt();
    da->setFGColor(static_cast<DA_color>(drawColor(2)));
    da->setLineWidth(da->getBarLineWidth());

    const double r = da->getVisRadius();
    const double teeth = r > 0.0 ? std::trunc(restLength_ / r) : 0.0;
    int n = kMinTeeth;
    if (teeth > kMaxTeeth)
        n = kMaxTeeth;
    else if (teeth > kMinTeeth)
        n = static_cast<int>(teeth);
    const double L = len->getValue();
    const double s = L / (2.0 * n);

    da->pushTransform(first->x(), first->y(), angle() * kDegPerRad);
    double u = 0.0;
    double a = r;
    for (int i = 0; i < n; ++i) {
        da->drawLineStyledT(u, 0.0, u + s, a, 0);
        da->drawLineStyledT(u + s, a, u + 2.0 * s, 0.0, 0);
        u += 2.0 * s;
        a = -a;
    }
    da->popTransform();
    da->setLineWidthInPixel(1);
}
