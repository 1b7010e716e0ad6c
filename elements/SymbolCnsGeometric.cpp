// elements/SymbolCnsGeometric.cpp
//
// The symbols keep nothing of the geometry themselves: each position is worked out from the
// operands whenever it is asked, so the symbol follows every solve without being told.
#include "elements/SymbolCnsGeometric.h"

#include "drawing/DrawAssistant.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolPoint.h"
#include "planar/CSConfigInfo.h"
#include "planar/cs_virtInterface2d.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {

constexpr int kConstraintColor = DA_magenta;
constexpr int kHintColor = DA_blue;

// The hint's two tags live for the whole process: the solver keeps a pointer to the tag and
// never frees it, so a tag must outlive every solver, also one destroyed during exit.
const CSConfigInfo2* trueTag() {
    static const CSConfigInfo2* tag = new CSConfigInfo2_True;
    return tag;
}

const CSConfigInfo2* falseTag() {
    static const CSConfigInfo2* tag = new CSConfigInfo2_False;
    return tag;
}

// The description leaves the solver; the handle is nulled either way.
void removeDescription(const PrincipleElement* element, netDescr*& handle) {
    if (handle != nullptr)
        if (cs_virtInterface2d* s = element->solver()) s->removeCns(handle);
    handle = nullptr;
}

// Every operand present and already written: the reading command must find them by name.
bool operandsWritten(std::initializer_list<const PrincipleElement*> operands) {
    for (const PrincipleElement* e : operands)
        if (e == nullptr || !e->isWritten()) return false;
    return true;
}

// The common symbol: a circle of the visible radius at the position, no fill.
void drawMarker(DrawAssistant* da, double x, double y, int colour) {
    da->drawCircle(x, y, da->getVisRadius(), static_cast<DA_color>(colour), DA_anyColor);
}

// The marker and a line from it to each operand's reference point.
void drawMarkerWithSpokes(DrawAssistant* da, double x, double y, int colour,
                          std::initializer_list<const PrincipleElement*> operands) {
    drawMarker(da, x, y, colour);
    da->setFGColor(static_cast<DA_color>(colour));
    for (const PrincipleElement* e : operands)
        if (e != nullptr) da->drawLineStyled(x, y, e->x(), e->y(), 0);
}

bool isNear(const PrincipleElement* symbol, double px, double py, double x, double y) {
    return std::hypot(x - px, y - py) <= symbol->pickTolerance();
}

}  // namespace

// ---- point on line ----------------------------------------------------------------------------

int SymbolCnsVonL::nextNumber = 1;

SymbolCnsVonL::SymbolCnsVonL(SymbolPoint* point, SymbolLine* line, SymbolManager* owner,
                             PrincipleElement* parent)
    : PrincipleElement("vonl", nextNumber++, owner, parent) {
    init(point, line);
}

SymbolCnsVonL::SymbolCnsVonL(SymbolPoint* point, SymbolLine* line, const char* name,
                             SymbolManager* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent) {
    init(point, line);
}

void SymbolCnsVonL::init(SymbolPoint* point, SymbolLine* line) {
    point_ = point;
    line_ = line;
    dependOn(point_);
    dependOn(line_);
    if (cs_virtInterface2d* s = solver()) handle_ = s->vinl(point_, line_);
    setColor(kConstraintColor);
}

SymbolCnsVonL::~SymbolCnsVonL() { removeDescription(this, handle_); }

bool SymbolCnsVonL::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!operandsWritten({point_, line_})) return false;
    std::fprintf(file, "VonL %s %s %s\n", name(), point_->name(), line_->name());
    return true;
}

void SymbolCnsVonL::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr || point_ == nullptr || line_ == nullptr) return;
    drawMarker(da, x(), y(), drawColor(kConstraintColor));
}

void SymbolCnsVonL::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    if (e == point_) point_ = nullptr;
    if (e == line_) line_ = nullptr;
    if (point_ == nullptr || line_ == nullptr) {
        handle_ = nullptr;
        valid_ = 0;
    }
}

bool SymbolCnsVonL::hitTest(double x, double y) {
    if (point_ == nullptr || line_ == nullptr) return false;
    return isNear(this, this->x(), this->y(), x, y);
}

double SymbolCnsVonL::x() const {
    if (point_ == nullptr || line_ == nullptr) return 0.0;
    double px = point_->x(), py = point_->y();
    line_->projectPoint(px, py);
    return px;
}

double SymbolCnsVonL::y() const {
    if (point_ == nullptr || line_ == nullptr) return 0.0;
    double px = point_->x(), py = point_->y();
    line_->projectPoint(px, py);
    return py;
}

// ---- point on circle --------------------------------------------------------------------------

int SymbolCnsVonC::nextNumber = 1;

SymbolCnsVonC::SymbolCnsVonC(SymbolPoint* point, SymbolCircle* circle, SymbolManager* owner,
                             PrincipleElement* parent)
    : PrincipleElement("vonc", nextNumber++, owner, parent) {
    init(point, circle);
}

SymbolCnsVonC::SymbolCnsVonC(SymbolPoint* point, SymbolCircle* circle, const char* name,
                             SymbolManager* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent) {
    init(point, circle);
}

void SymbolCnsVonC::init(SymbolPoint* point, SymbolCircle* circle) {
    point_ = point;
    circle_ = circle;
    dependOn(point_);
    dependOn(circle_);
    if (cs_virtInterface2d* s = solver()) handle_ = s->vinc(point_, circle_);
    setColor(kConstraintColor);
}

SymbolCnsVonC::~SymbolCnsVonC() { removeDescription(this, handle_); }

bool SymbolCnsVonC::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!operandsWritten({point_, circle_})) return false;
    std::fprintf(file, "VonC %s %s %s\n", name(), point_->name(), circle_->name());
    return true;
}

void SymbolCnsVonC::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr || point_ == nullptr || circle_ == nullptr) return;
    drawMarker(da, x(), y(), drawColor(kConstraintColor));
}

void SymbolCnsVonC::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    if (e == point_) point_ = nullptr;
    if (e == circle_) circle_ = nullptr;
    if (point_ == nullptr || circle_ == nullptr) {
        handle_ = nullptr;
        valid_ = 0;
    }
}

bool SymbolCnsVonC::hitTest(double x, double y) {
    if (point_ == nullptr || circle_ == nullptr) return false;
    double px = 0.0, py = 0.0;
    position(px, py);
    return isNear(this, px, py, x, y);
}

// A point inside the circle stays where it is, so the symbol sits on the point being pulled.
void SymbolCnsVonC::position(double& x, double& y) const {
    x = y = 0.0;
    if (point_ == nullptr || circle_ == nullptr) return;
    x = point_->x();
    y = point_->y();
    circle_->projectPoint(x, y, true);
}

double SymbolCnsVonC::x() const {
    double px, py;
    position(px, py);
    return px;
}

double SymbolCnsVonC::y() const {
    double px, py;
    position(px, py);
    return py;
}

// ---- line tangent to circle -------------------------------------------------------------------

int SymbolCnsLtgC::nextNumber = 1;

SymbolCnsLtgC::SymbolCnsLtgC(SymbolLine* line, SymbolCircle* circle, SymbolManager* owner,
                             PrincipleElement* parent)
    : PrincipleElement("ltgc", nextNumber++, owner, parent) {
    init(line, circle);
}

SymbolCnsLtgC::SymbolCnsLtgC(SymbolLine* line, SymbolCircle* circle, const char* name,
                             SymbolManager* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent) {
    init(line, circle);
}

// The side is taken from the drawing as it is, so the solver keeps the circle where the user
// put it instead of flipping it through the line.
void SymbolCnsLtgC::init(SymbolLine* line, SymbolCircle* circle) {
    line_ = line;
    circle_ = circle;
    dependOn(line_);
    dependOn(circle_);
    if (line_ != nullptr && circle_ != nullptr)
        side_ = line_->isLeftOf(circle_->x(), circle_->y()) ? 1 : 0;
    if (cs_virtInterface2d* s = solver()) handle_ = s->ltgc(line_, circle_, side_);
    setColor(kConstraintColor);
}

SymbolCnsLtgC::~SymbolCnsLtgC() { removeDescription(this, handle_); }

bool SymbolCnsLtgC::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!operandsWritten({line_, circle_})) return false;
    std::fprintf(file, "LtgC %s %s %s\n", name(), line_->name(), circle_->name());
    return true;
}

void SymbolCnsLtgC::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr || line_ == nullptr || circle_ == nullptr) return;
    double px, py;
    position(px, py);
    drawMarker(da, px, py, drawColor(kConstraintColor));
}

void SymbolCnsLtgC::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    if (e == line_) line_ = nullptr;
    if (e == circle_) circle_ = nullptr;
    if (line_ == nullptr || circle_ == nullptr) {
        handle_ = nullptr;
        valid_ = 0;
    }
}

bool SymbolCnsLtgC::hitTest(double x, double y) {
    if (line_ == nullptr || circle_ == nullptr) return false;
    double px, py;
    position(px, py);
    return isNear(this, px, py, x, y);
}

void SymbolCnsLtgC::position(double& x, double& y) const {
    x = y = 0.0;
    if (line_ == nullptr || circle_ == nullptr) return;
    x = circle_->x();
    y = circle_->y();
    line_->projectPoint(x, y);
}

double SymbolCnsLtgC::x() const {
    double px, py;
    position(px, py);
    return px;
}

double SymbolCnsLtgC::y() const {
    double px, py;
    position(px, py);
    return py;
}

// ---- circle tangent to circle -----------------------------------------------------------------

int SymbolCnsCtgC::nextNumber = 1;

SymbolCnsCtgC::SymbolCnsCtgC(SymbolCircle* circle1, SymbolCircle* circle2, SymbolManager* owner,
                             PrincipleElement* parent)
    : PrincipleElement("ctgc", nextNumber++, owner, parent) {
    init(circle1, circle2);
}

SymbolCnsCtgC::SymbolCnsCtgC(SymbolCircle* circle1, SymbolCircle* circle2, const char* name,
                             SymbolManager* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent) {
    init(circle1, circle2);
}

// Like the line's side: circles drawn apart touch from outside, one drawn over the other's
// centre touches from inside.
void SymbolCnsCtgC::init(SymbolCircle* circle1, SymbolCircle* circle2) {
    circle1_ = circle1;
    circle2_ = circle2;
    dependOn(circle1_);
    dependOn(circle2_);
    if (circle1_ != nullptr && circle2_ != nullptr)
        outside_ = circle1_->isApartFrom(circle2_) ? 1 : 0;
    if (cs_virtInterface2d* s = solver()) handle_ = s->ctgc(circle1_, circle2_, outside_);
    setColor(kConstraintColor);
}

SymbolCnsCtgC::~SymbolCnsCtgC() { removeDescription(this, handle_); }

bool SymbolCnsCtgC::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!operandsWritten({circle1_, circle2_})) return false;
    std::fprintf(file, "CtgC %s %s %s\n", name(), circle1_->name(), circle2_->name());
    return true;
}

void SymbolCnsCtgC::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr || circle1_ == nullptr || circle2_ == nullptr) return;
    double px = 0.0, py = 0.0;
    tangentPoint(px, py);
    drawMarker(da, px, py, drawColor(kConstraintColor));
}

void SymbolCnsCtgC::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    if (e == circle1_) circle1_ = nullptr;
    if (e == circle2_) circle2_ = nullptr;
    if (circle1_ == nullptr || circle2_ == nullptr) {
        handle_ = nullptr;
        valid_ = 0;
    }
}

bool SymbolCnsCtgC::hitTest(double x, double y) {
    if (circle1_ == nullptr || circle2_ == nullptr) return false;
    double px = 0.0, py = 0.0;
    tangentPoint(px, py);
    return isNear(this, px, py, x, y);
}

double SymbolCnsCtgC::x() const {
    double px = 0.0, py = 0.0;
    tangentPoint(px, py);
    return px;
}

double SymbolCnsCtgC::y() const {
    double px = 0.0, py = 0.0;
    tangentPoint(px, py);
    return py;
}

// Touching circles meet on the line through both centres, and the smaller circle's centre
// projects onto the larger one exactly there, from inside as from outside.
void SymbolCnsCtgC::tangentPoint(double& x, double& y) const {
    if (circle1_ == nullptr || circle2_ == nullptr) return;
    const bool firstIsSmaller = circle1_->radius() <= circle2_->radius();
    const SymbolCircle* small = firstIsSmaller ? circle1_ : circle2_;
    const SymbolCircle* large = firstIsSmaller ? circle2_ : circle1_;
    x = small->x();
    y = small->y();
    large->projectPoint(x, y, false);
}

// ---- coincident points ------------------------------------------------------------------------

int SymbolCnsVeqV::nextNumber = 1;

SymbolCnsVeqV::SymbolCnsVeqV(SymbolPoint* point1, SymbolPoint* point2, SymbolManager* owner,
                             PrincipleElement* parent)
    : PrincipleElement("veqv", nextNumber++, owner, parent) {
    init(point1, point2);
}

SymbolCnsVeqV::SymbolCnsVeqV(SymbolPoint* point1, SymbolPoint* point2, const char* name,
                             SymbolManager* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent) {
    init(point1, point2);
}

void SymbolCnsVeqV::init(SymbolPoint* point1, SymbolPoint* point2) {
    point1_ = point1;
    point2_ = point2;
    dependOn(point1_);
    dependOn(point2_);
    if (cs_virtInterface2d* s = solver()) handle_ = s->veqv(point1_, point2_);
    setColor(kConstraintColor);
}

SymbolCnsVeqV::~SymbolCnsVeqV() { removeDescription(this, handle_); }

bool SymbolCnsVeqV::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!operandsWritten({point1_, point2_})) return false;
    std::fprintf(file, "VeqV %s %s %s\n", name(), point1_->name(), point2_->name());
    return true;
}

void SymbolCnsVeqV::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr || point1_ == nullptr || point2_ == nullptr) return;
    drawMarkerWithSpokes(da, x(), y(), drawColor(kConstraintColor), {point1_, point2_});
}

void SymbolCnsVeqV::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    if (e == point1_) point1_ = nullptr;
    if (e == point2_) point2_ = nullptr;
    if (point1_ == nullptr || point2_ == nullptr) {
        handle_ = nullptr;
        valid_ = 0;
    }
}

bool SymbolCnsVeqV::hitTest(double x, double y) {
    if (point1_ == nullptr || point2_ == nullptr) return false;
    return isNear(this, this->x(), this->y(), x, y);
}

double SymbolCnsVeqV::x() const {
    if (point1_ == nullptr || point2_ == nullptr) return 0.0;
    return (point1_->x() + point2_->x()) / 2.0;
}

double SymbolCnsVeqV::y() const {
    if (point1_ == nullptr || point2_ == nullptr) return 0.0;
    return (point1_->y() + point2_->y()) / 2.0;
}

// ---- identical lines --------------------------------------------------------------------------

int SymbolCnsLeqL::nextNumber = 1;

SymbolCnsLeqL::SymbolCnsLeqL(SymbolLine* line1, SymbolLine* line2, SymbolManager* owner,
                             PrincipleElement* parent)
    : PrincipleElement("leql", nextNumber++, owner, parent) {
    init(line1, line2);
}

SymbolCnsLeqL::SymbolCnsLeqL(SymbolLine* line1, SymbolLine* line2, const char* name,
                             SymbolManager* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent) {
    init(line1, line2);
}

void SymbolCnsLeqL::init(SymbolLine* line1, SymbolLine* line2) {
    line1_ = line1;
    line2_ = line2;
    dependOn(line1_);
    dependOn(line2_);
    if (cs_virtInterface2d* s = solver()) handle_ = s->leql(line1_, line2_, 0);
    setColor(kConstraintColor);
}

SymbolCnsLeqL::~SymbolCnsLeqL() { removeDescription(this, handle_); }

bool SymbolCnsLeqL::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!operandsWritten({line1_, line2_})) return false;
    std::fprintf(file, "LeqL %s %s %s\n", name(), line1_->name(), line2_->name());
    return true;
}

void SymbolCnsLeqL::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr || line1_ == nullptr || line2_ == nullptr) return;
    drawMarkerWithSpokes(da, x(), y(), drawColor(kConstraintColor), {line1_, line2_});
}

void SymbolCnsLeqL::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    if (e == line1_) line1_ = nullptr;
    if (e == line2_) line2_ = nullptr;
    if (line1_ == nullptr || line2_ == nullptr) {
        handle_ = nullptr;
        valid_ = 0;
    }
}

bool SymbolCnsLeqL::hitTest(double x, double y) {
    if (line1_ == nullptr || line2_ == nullptr) return false;
    return isNear(this, this->x(), this->y(), x, y);
}

double SymbolCnsLeqL::x() const {
    if (line1_ == nullptr || line2_ == nullptr) return 0.0;
    return (line1_->x() + line2_->x()) / 2.0;
}

double SymbolCnsLeqL::y() const {
    if (line1_ == nullptr || line2_ == nullptr) return 0.0;
    return (line1_->y() + line2_->y()) / 2.0;
}

// ---- half-space hint --------------------------------------------------------------------------

int SymbolHintXHS::nextNumber = 1;

SymbolHintXHS::SymbolHintXHS(SymbolPoint* a, SymbolPoint* b, SymbolPoint* c, unsigned char right,
                             SymbolManager* owner, PrincipleElement* parent)
    : PrincipleElement("xhs", nextNumber++, owner, parent) {
    init(a, b, c, right);
}

SymbolHintXHS::SymbolHintXHS(SymbolPoint* a, SymbolPoint* b, SymbolPoint* c, unsigned char right,
                             const char* name, SymbolManager* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent) {
    init(a, b, c, right);
}

void SymbolHintXHS::init(SymbolPoint* a, SymbolPoint* b, SymbolPoint* c, unsigned char right) {
    a_ = a;
    b_ = b;
    c_ = c;
    right_ = right;
    dependOn(a_);
    dependOn(b_);
    dependOn(c_);
    config_ = right_ ? trueTag() : falseTag();
    if (cs_virtInterface2d* s = solver())
        handle_ = s->hintXHSpts2(config_, std::vector<CSTO2_point*>{a_, b_, c_});
    setColor(kHintColor);
}

SymbolHintXHS::~SymbolHintXHS() { removeDescription(this, handle_); }

// The side is a word of its own, so the line reads back through the one "XHS" command.
bool SymbolHintXHS::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!operandsWritten({a_, b_, c_})) return false;
    std::fprintf(file, "XHS %s %c %s %s %s\n", name(), right_ ? 'R' : 'L', a_->name(), b_->name(),
                 c_->name());
    return true;
}

void SymbolHintXHS::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr || a_ == nullptr || b_ == nullptr || c_ == nullptr) return;
    drawMarkerWithSpokes(da, x(), y(), drawColor(kHintColor), {a_, b_, c_});
}

void SymbolHintXHS::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    if (e == a_) a_ = nullptr;
    if (e == b_) b_ = nullptr;
    if (e == c_) c_ = nullptr;
    if (a_ == nullptr || b_ == nullptr || c_ == nullptr) {
        handle_ = nullptr;
        valid_ = 0;
    }
}

bool SymbolHintXHS::hitTest(double x, double y) {
    if (a_ == nullptr || b_ == nullptr || c_ == nullptr) return false;
    return isNear(this, this->x(), this->y(), x, y);
}

double SymbolHintXHS::x() const {
    if (a_ == nullptr || b_ == nullptr || c_ == nullptr) return 0.0;
    return (a_->x() + b_->x() + c_->x()) / 3.0;
}

double SymbolHintXHS::y() const {
    if (a_ == nullptr || b_ == nullptr || c_ == nullptr) return 0.0;
    return (a_->y() + b_->y() + c_->y()) / 3.0;
}
