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

// The same colour is set on the element by holdOperands() and passed to drawColor() by
// drawSymbol(), so a change here reaches both uses.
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
void removeFromSolver(const PrincipleElement* element, netDescr*& handle) {
    // A null handle means there is nothing to withdraw, because no description was made or
    // detachElement() has already forgotten it. An element without a solver just loses its handle.
    // Nulling the handle afterwards makes a second call do nothing.
    if (handle != nullptr)
        if (cs_virtInterface2d* s = element->solver()) s->removeCns(handle);
    handle = nullptr;
}

// Every operand present and already written: the reading command must find them by name.
bool allWritten(std::initializer_list<const PrincipleElement*> operands) {
    // The null test must come first, since it guards the isWritten() call and also lets callers
    // use name() on the operands after a true answer.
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
    // drawLineStyled() takes no colour argument, unlike drawCircle(), so the foreground colour has
    // to be set before the spokes are drawn.
    da->setFGColor(static_cast<DA_color>(colour));
    for (const PrincipleElement* e : operands)
        if (e != nullptr) da->drawLineStyled(x, y, e->x(), e->y(), 0);
}

// The limit is inclusive: with a tolerance of 5, a click 3 across and 4 up from the symbol is at
// distance 5 and still hits.
bool isNear(const PrincipleElement* symbol, double px, double py, double x, double y) {
    return std::hypot(x - px, y - py) <= symbol->pickTolerance();
}

}  // namespace

// ---- two operands -----------------------------------------------------------------------------

template <class First, class Second>
SymbolCnsPair<First, Second>::~SymbolCnsPair() {
    // The removal happens here because the PrincipleElement base is still alive and can be asked
    // for its solver. If a derived destructor has already removed the description, the null handle
    // turns this call into a no-op.
    removeDescription();
}

// Neither constructor describes the constraint to the solver. The derived constructors do that in
// their own bodies, once this base has stored the operands that describe() passes on.
template <class First, class Second>
SymbolCnsPair<First, Second>::SymbolCnsPair(const char* prefix, int number, ElementOwner* owner,
                                            PrincipleElement* parent, First* first, Second* second)
    : PrincipleElement(prefix, number, owner, parent) {
    holdOperands(first, second);
}

template <class First, class Second>
SymbolCnsPair<First, Second>::SymbolCnsPair(const char* name, ElementOwner* owner,
                                            PrincipleElement* parent, First* first, Second* second)
    : PrincipleElement(name, owner, parent) {
    holdOperands(first, second);
}

// Shared by both constructors. The operands are held as plain pointers that this class never
// deletes; detachElement() clears them when they go.
template <class First, class Second>
void SymbolCnsPair<First, Second>::holdOperands(First* first, Second* second) {
    first_ = first;
    second_ = second;
    dependOn(first_);
    dependOn(second_);
    setColor(kConstraintColor);
}

template <class First, class Second>
bool SymbolCnsPair<First, Second>::operandsWritten() const {
    return allWritten({first_, second_});
}

template <class First, class Second>
bool SymbolCnsPair<First, Second>::writeLine(FILE* file, const char* keyword) {
    // A constraint with a parent leaves by this branch before its operands are looked at, so it
    // prints no line of its own here.
    if (hasParent()) return writeAsSubElement();
    // False means nothing was printed because an operand is missing or not yet written. The check
    // also guards the name() calls below, since it rejects null operands. A point on line
    // constraint gives, for example, "VonL vonl1 p1 l1".
    if (!operandsWritten()) return false;
    std::fprintf(file, "%s %s %s %s\n", keyword, name(), first_->name(), second_->name());
    return true;
}

template <class First, class Second>
void SymbolCnsPair<First, Second>::drawSymbol(bool withSpokes) {
    DrawAssistant* da = drawAssistant();
    // The operands are checked because x() and y() answer 0 without them, which would put a marker
    // at the origin.
    if (da == nullptr || !hasOperands()) return;
    if (withSpokes)
        drawMarkerWithSpokes(da, x(), y(), drawColor(kConstraintColor), {first_, second_});
    else
        drawMarker(da, x(), y(), drawColor(kConstraintColor));
}

template <class First, class Second>
void SymbolCnsPair<First, Second>::removeDescription() {
    removeFromSolver(this, handle_);
}

// Clears whichever operand is e. The two comparisons are independent, so an element serving as
// both operands is cleared from both places. Losing one operand is enough to make the whole
// constraint invalid.
template <class First, class Second>
void SymbolCnsPair<First, Second>::detachElement(PrincipleElement* e) {
    if (e == nullptr) return;
    if (e == first_) first_ = nullptr;
    if (e == second_) second_ = nullptr;
    if (!hasOperands()) {
        // The handle is forgotten without calling removeCns(), so the destructor will not pass it
        // to the solver later.
        handle_ = nullptr;
        valid_ = 0;
    }
}

template <class First, class Second>
bool SymbolCnsPair<First, Second>::hitTest(double x, double y) {
    // position() dereferences both operands without checking, so every caller has to test
    // hasOperands() first.
    if (!hasOperands()) return false;
    double px = 0.0, py = 0.0;
    position(px, py);
    return isNear(this, px, py, x, y);
}

// Worked out afresh through the virtual position(), the same source hitTest() uses, so the place
// that can be picked follows the place that is drawn. With an operand missing the answer is 0.
template <class First, class Second>
double SymbolCnsPair<First, Second>::x() const {
    double px = 0.0, py = 0.0;
    if (hasOperands()) position(px, py);
    return px;
}

template <class First, class Second>
double SymbolCnsPair<First, Second>::y() const {
    double px = 0.0, py = 0.0;
    if (hasOperands()) position(px, py);
    return py;
}

// The default place is the midpoint of the two reference points: (0, 0) and (10, 4) give (5, 2).
// Derived classes override it where the symbol belongs on the geometry itself. Both operands must
// be present.
template <class First, class Second>
void SymbolCnsPair<First, Second>::position(double& px, double& py) const {
    px = (first_->x() + second_->x()) / 2.0;
    py = (first_->y() + second_->y()) / 2.0;
}

// The member bodies exist only in this .cpp, so each operand pairing used elsewhere must be
// instantiated here or linking fails. The list has to stay below the member definitions, because
// an explicit instantiation covers only members already defined at that point.
template class SymbolCnsPair<SymbolPoint, SymbolLine>;
template class SymbolCnsPair<SymbolPoint, SymbolCircle>;
template class SymbolCnsPair<SymbolLine, SymbolCircle>;
template class SymbolCnsPair<SymbolCircle, SymbolCircle>;
template class SymbolCnsPair<SymbolPoint, SymbolPoint>;
template class SymbolCnsPair<SymbolLine, SymbolLine>;

// ---- point on line ----------------------------------------------------------------------------

int SymbolCnsVonL::nextNumber = 1;

// Only this constructor advances the counter; the one taking a name leaves it alone. The other
// constraint classes below follow the same pattern, each with its own counter.
SymbolCnsVonL::SymbolCnsVonL(SymbolPoint* point, SymbolLine* line, ElementOwner* owner,
                             PrincipleElement* parent)
    : SymbolCnsPair("vonl", nextNumber++, owner, parent, point, line) {
    describe();
}

SymbolCnsVonL::SymbolCnsVonL(SymbolPoint* point, SymbolLine* line, const char* name,
                             ElementOwner* owner, PrincipleElement* parent)
    : SymbolCnsPair(name, owner, parent, point, line) {
    describe();
}

// Without a solver the element still exists and can be drawn and written, but no description is
// made.
void SymbolCnsVonL::describe() {
    if (cs_virtInterface2d* s = solver()) handle_ = s->vinl(first_, second_);
}

bool SymbolCnsVonL::writeCommand(FILE* file) { return writeLine(file, "VonL"); }

void SymbolCnsVonL::draw() { drawSymbol(false); }

void SymbolCnsVonL::position(double& px, double& py) const {
    px = first_->x();
    py = first_->y();
    // projectPoint() works in place: px and py go in as the point and come out as its projection
    // on the line. For a line along the x axis, the point (3, 4) puts the symbol at (3, 0).
    second_->projectPoint(px, py);
}

// ---- point on circle --------------------------------------------------------------------------

int SymbolCnsVonC::nextNumber = 1;

SymbolCnsVonC::SymbolCnsVonC(SymbolPoint* point, SymbolCircle* circle, ElementOwner* owner,
                             PrincipleElement* parent)
    : SymbolCnsPair("vonc", nextNumber++, owner, parent, point, circle) {
    describe();
}

SymbolCnsVonC::SymbolCnsVonC(SymbolPoint* point, SymbolCircle* circle, const char* name,
                             ElementOwner* owner, PrincipleElement* parent)
    : SymbolCnsPair(name, owner, parent, point, circle) {
    describe();
}

void SymbolCnsVonC::describe() {
    if (cs_virtInterface2d* s = solver()) handle_ = s->vinc(first_, second_);
}

bool SymbolCnsVonC::writeCommand(FILE* file) { return writeLine(file, "VonC"); }

void SymbolCnsVonC::draw() { drawSymbol(false); }

// A point inside the circle stays where it is, so the symbol sits on the point being pulled.
void SymbolCnsVonC::position(double& px, double& py) const {
    px = first_->x();
    py = first_->y();
    // The true selects the behaviour for inside points; tangentPoint() passes false to the same
    // method. With a circle of radius 5 around the origin, the point (3, 0) stays at (3, 0) here.
    second_->projectPoint(px, py, true);
}

// ---- line tangent to circle -------------------------------------------------------------------

int SymbolCnsLtgC::nextNumber = 1;

SymbolCnsLtgC::SymbolCnsLtgC(SymbolLine* line, SymbolCircle* circle, ElementOwner* owner,
                             PrincipleElement* parent)
    : SymbolCnsPair("ltgc", nextNumber++, owner, parent, line, circle) {
    describe();
}

SymbolCnsLtgC::SymbolCnsLtgC(SymbolLine* line, SymbolCircle* circle, const char* name,
                             ElementOwner* owner, PrincipleElement* parent)
    : SymbolCnsPair(name, owner, parent, line, circle) {
    describe();
}

// The side is taken from the drawing as it is, so the solver keeps the circle where the user
// put it instead of flipping it through the line.
void SymbolCnsLtgC::describe() {
    // Must be settled before the next line passes it to the solver. It is computed when the
    // constructor runs and does not follow later movement of the circle.
    if (hasOperands()) side_ = first_->isLeftOf(second_->x(), second_->y()) ? 1 : 0;
    if (cs_virtInterface2d* s = solver()) handle_ = s->ltgc(first_, second_, side_);
}

// The line carries no side word, so a constraint made again from it takes its side from the
// positions the operands have at that moment.
bool SymbolCnsLtgC::writeCommand(FILE* file) { return writeLine(file, "LtgC"); }

void SymbolCnsLtgC::draw() { drawSymbol(false); }

// The circle's centre projected on the line is the touching point once the tangency holds: a
// circle of radius 5 centred at (2, 5) touches the x axis at (2, 0).
void SymbolCnsLtgC::position(double& px, double& py) const {
    px = second_->x();
    py = second_->y();
    first_->projectPoint(px, py);
}

// ---- circle tangent to circle -----------------------------------------------------------------

int SymbolCnsCtgC::nextNumber = 1;

SymbolCnsCtgC::SymbolCnsCtgC(SymbolCircle* circle1, SymbolCircle* circle2, ElementOwner* owner,
                             PrincipleElement* parent)
    : SymbolCnsPair("ctgc", nextNumber++, owner, parent, circle1, circle2) {
    describe();
}

SymbolCnsCtgC::SymbolCnsCtgC(SymbolCircle* circle1, SymbolCircle* circle2, const char* name,
                             ElementOwner* owner, PrincipleElement* parent)
    : SymbolCnsPair(name, owner, parent, circle1, circle2) {
    describe();
}

// Like the line's side: circles drawn apart touch from outside, one drawn over the other's
// centre touches from inside.
void SymbolCnsCtgC::describe() {
    // As with the tangent line, the choice is made once from the drawing and must precede the
    // ctgc() call that receives it. It is not written to the command line either.
    if (hasOperands()) outside_ = first_->isApartFrom(second_) ? 1 : 0;
    if (cs_virtInterface2d* s = solver()) handle_ = s->ctgc(first_, second_, outside_);
}

bool SymbolCnsCtgC::writeCommand(FILE* file) { return writeLine(file, "CtgC"); }

void SymbolCnsCtgC::draw() { drawSymbol(false); }

// Touching circles meet on the line through both centres, and the smaller circle's centre
// projects onto the larger one exactly there, from inside as from outside.
void SymbolCnsCtgC::tangentPoint(double& x, double& y) const {
    // With an operand missing, x and y keep whatever the caller put in them.
    if (!hasOperands()) return;
    // The order matters for inside contact. Take radius 5 at (0, 0) and radius 2 at (3, 0):
    // projecting (3, 0) onto the large circle gives the contact (5, 0), whereas projecting (0, 0)
    // onto the small one would give (1, 0). With equal radii the first circle counts as the
    // smaller.
    const bool firstIsSmaller = first_->radius() <= second_->radius();
    const SymbolCircle* small = firstIsSmaller ? first_ : second_;
    const SymbolCircle* large = firstIsSmaller ? second_ : first_;
    x = small->x();
    y = small->y();
    large->projectPoint(x, y, false);
}

// ---- coincident points ------------------------------------------------------------------------

int SymbolCnsVeqV::nextNumber = 1;

SymbolCnsVeqV::SymbolCnsVeqV(SymbolPoint* point1, SymbolPoint* point2, ElementOwner* owner,
                             PrincipleElement* parent)
    : SymbolCnsPair("veqv", nextNumber++, owner, parent, point1, point2) {
    describe();
}

SymbolCnsVeqV::SymbolCnsVeqV(SymbolPoint* point1, SymbolPoint* point2, const char* name,
                             ElementOwner* owner, PrincipleElement* parent)
    : SymbolCnsPair(name, owner, parent, point1, point2) {
    describe();
}

void SymbolCnsVeqV::describe() {
    if (cs_virtInterface2d* s = solver()) handle_ = s->veqv(first_, second_);
}

bool SymbolCnsVeqV::writeCommand(FILE* file) { return writeLine(file, "VeqV"); }

// The marker sits midway between the points, so the spokes show which two are joined while they
// are still apart and shrink to nothing when they coincide.
void SymbolCnsVeqV::draw() { drawSymbol(true); }

// ---- identical lines --------------------------------------------------------------------------

int SymbolCnsLeqL::nextNumber = 1;

SymbolCnsLeqL::SymbolCnsLeqL(SymbolLine* line1, SymbolLine* line2, ElementOwner* owner,
                             PrincipleElement* parent)
    : SymbolCnsPair("leql", nextNumber++, owner, parent, line1, line2) {
    describe();
}

SymbolCnsLeqL::SymbolCnsLeqL(SymbolLine* line1, SymbolLine* line2, const char* name,
                             ElementOwner* owner, PrincipleElement* parent)
    : SymbolCnsPair(name, owner, parent, line1, line2) {
    describe();
}

void SymbolCnsLeqL::describe() {
    if (cs_virtInterface2d* s = solver()) handle_ = s->leql(first_, second_, 0);
}

bool SymbolCnsLeqL::writeCommand(FILE* file) { return writeLine(file, "LeqL"); }

// Spokes run to each line's reference point, with the marker at their midpoint.
void SymbolCnsLeqL::draw() { drawSymbol(true); }

// ---- half-space hint --------------------------------------------------------------------------

int SymbolHintXHS::nextNumber = 1;

// With three operands the hint cannot use SymbolCnsPair, so it repeats that class's handling of
// operands, handle and validity for a, b and c.
SymbolHintXHS::SymbolHintXHS(SymbolPoint* a, SymbolPoint* b, SymbolPoint* c, unsigned char right,
                             ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement("xhs", nextNumber++, owner, parent) {
    init(a, b, c, right);
}

SymbolHintXHS::SymbolHintXHS(SymbolPoint* a, SymbolPoint* b, SymbolPoint* c, unsigned char right,
                             const char* name, ElementOwner* owner, PrincipleElement* parent)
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
    // Any nonzero value of right selects the true tag. The tag must be chosen before the solver
    // call below, which receives the pointer.
    config_ = right_ ? trueTag() : falseTag();
    if (cs_virtInterface2d* s = solver())
        handle_ = s->hintXHSpts2(config_, std::vector<CSTO2_point*>{a_, b_, c_});
    setColor(kHintColor);
}

SymbolHintXHS::~SymbolHintXHS() { removeFromSolver(this, handle_); }

// The side is a word of its own, so the line reads back through the one "XHS" command.
bool SymbolHintXHS::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    if (!allWritten({a_, b_, c_})) return false;
    // The side stands before the points, for example "XHS xhs1 R p1 p2 p3".
    std::fprintf(file, "XHS %s %c %s %s %s\n", name(), right_ ? 'R' : 'L', a_->name(), b_->name(),
                 c_->name());
    return true;
}

void SymbolHintXHS::draw() {
    DrawAssistant* da = drawAssistant();
    if (da == nullptr || a_ == nullptr || b_ == nullptr || c_ == nullptr) return;
    drawMarkerWithSpokes(da, x(), y(), drawColor(kHintColor), {a_, b_, c_});
}

// Losing one of the three points invalidates the hint. As in the pair, the handle is dropped
// without removeCns(), so the destructor leaves the solver alone.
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
    // The parameters x and y hide the methods of the same names, so this-> is needed to reach the
    // symbol's position.
    return isNear(this, this->x(), this->y(), x, y);
}

// The symbol sits at the centroid of the points: (0, 0), (6, 0) and (0, 3) give (2, 1). If a point
// is missing the answer is 0, so draw() and hitTest() check for that themselves.
double SymbolHintXHS::x() const {
    if (a_ == nullptr || b_ == nullptr || c_ == nullptr) return 0.0;
    return (a_->x() + b_->x() + c_->x()) / 3.0;
}

double SymbolHintXHS::y() const {
    if (a_ == nullptr || b_ == nullptr || c_ == nullptr) return 0.0;
    return (a_->y() + b_->y() + c_->y()) / 3.0;
}
