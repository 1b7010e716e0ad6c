// tests/symbols/SymbolManagerTest.cpp
//
// The document: standard symbols, registry, deletion cascade, selection, action codes, named
// variables and the plain redraw. Probe is a small element whose calls are logged, so the tests
// see what the document asked of its elements without depending on any real element class;
// real parameters and points are used where the class matters (look-ups by class).
#include "symbols/SymbolManager.h"

#include "drawing/AttributeList.h"
#include "drawing/RecordingDrawAssistant.h"
#include "elements/ForceArrow.h"
#include "elements/GenevaMec.h"
#include "elements/LinearDriver.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "elements/elementTypeCode.h"
#include "symbols/DialogManager.h"
#include "symbols/IInstructor.h"
#include "symbols/SymbolManagerListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// An element with a square bounding box around (x, y) that logs the document's calls into a
// shared log (which outlives it). It becomes invalid when the element it depends on goes, and
// deletes its child through the owner when it goes itself.
class Probe : public PrincipleElement {
public:
    // Handing the owner to the base constructor is what registers the probe: the tests look probes
    // up right after construction and never add them by hand. A name already taken is changed
    // during this step, so a second "p" ends up as "p_new". The log is only borrowed and must
    // outlive the document, which is why tests declare it before the document.
    Probe(const char* name, SymbolManager* owner, Log* log, PrincipleElement* parent = nullptr)
        : PrincipleElement(name, owner, parent), log_(log) {}
    ~Probe() override {
        // The child goes first, so its own "~" line lands in the log before the parent's. Probes
        // without a child pass null here.
        removeSubElement(child);
        log_->push_back("~" + ownName());
    }

    bool writeCommand(FILE*) override { return true; }
    // Logs instead of drawing, so a probe needs no drawing layer and a redraw can be tested
    // without one.
    void draw() override { log_->push_back("draw " + ownName()); }
    void recordTrace() override { log_->push_back("trace " + ownName()); }
    double x() const override { return x_; }
    double y() const override { return y_; }
    double angle() const override { return 0.0; }
    void boundingBox(double& xmin, double& ymin, double& xmax, double& ymax) const override {
        xmin = x_ - half_, xmax = x_ + half_, ymin = y_ - half_, ymax = y_ + half_;
    }
    // Called by the document's deletion cascade with the element that is going. On a match the
    // pointer is dropped and the probe marks itself invalid, which makes the document delete it as
    // well; that is how deleting const1 reaches a, and deleting a then reaches b. Any other
    // element leaves the probe untouched.
    void detachElement(PrincipleElement* e) override {
        if (e == dependsOn) {
            dependsOn = nullptr;
            valid_ = 0;
        }
    }
    void setMarkedRaw(int value) override {
        log_->push_back("raw " + ownName() + " " + std::to_string(value));
        // Forwarded to the base so that marked() reflects the change; the selection tests check
        // both the log line and the marker.
        PrincipleElement::setMarkedRaw(value);
    }
    // Unlike setMarkedRaw, this does not forward to the base, so the call is logged but the
    // probe's real visibility stays as it was. A test that wants a probe truly hidden has to call
    // the base version by its qualified name.
    void setVisibility(int hide, bool nameLabel) override {
        log_->push_back("vis " + ownName() + " " + std::to_string(hide) + (nameLabel ? " label" : ""));
    }
    void showHide(int mode) override { log_->push_back("showHide " + ownName() + " " + std::to_string(mode)); }
    void controlTrace(bool start, bool stop, FILE* file, bool clear) override {
        // The flags become digits and the file becomes "f" or "-", so start = true, stop = false,
        // an open file and clear = true give "controlTrace a 10f1".
        log_->push_back("controlTrace " + ownName() + " " + std::to_string(start) + std::to_string(stop) +
                        (file ? "f" : "-") + std::to_string(clear));
    }
    bool readAttributes(AttributeList& list) override {
        // Takes the next word from the list, which shows how far the document has read: for the
        // words "a", "Color", "3" the logged word is "Color", because the name was already
        // consumed to find the element.
        log_->push_back("attributes " + ownName() + " " + list.nextString());
        return true;
    }

    // The third argument is half the side of the box: place(1.0, 1.0, 0.5) gives a box from 0.5 to
    // 1.5 in both directions.
    void place(double x, double y, double half) { x_ = x, y_ = y, half_ = half; }
    // Keeps the element and declares it, as an element that refers to another does.
    void needs(PrincipleElement* e) {
        dependsOn = e;
        // Storing the pointer alone is not enough: without this declaration the cascade would not
        // ask the probe, which would then keep a pointer to a deleted element.
        dependOn(e);
    }

    PrincipleElement* dependsOn = nullptr;
    // Set by a test after constructing a probe with this one as parent. The destructor removes it
    // through the owner, so a test must not delete it itself.
    Probe* child = nullptr;

private:
    Log* log_;
    double x_ = 0.0, y_ = 0.0, half_ = 0.5;
};

// A real point that logs its trace samples.
class TracingPoint : public SymbolPoint {
public:
    TracingPoint(const char* name, SymbolManager* owner, Log* log)
        : SymbolPoint(0.0, 0.0, name, nullptr, owner, nullptr), log_(log) {}
    // Only the trace is overridden, not draw(), so in the redraw log a visible point appears as
    // "trace pt" where a probe appears as "draw shown".
    void recordTrace() override { log_->push_back("trace " + ownName()); }

private:
    Log* log_;
};

// Writes each notification as one line, so the order of the document's announcements can be
// compared with the probes' own lines when both share a log.
class LoggingListener : public SymbolManagerListener {
public:
    explicit LoggingListener(Log* log) : log_(log) {}
    // Reads the point's name, so this notification has to arrive while the point still exists.
    void pointRemoved(SymbolPoint* p) override { log_->push_back("pointRemoved " + p->ownName()); }
    void modeChanged(int mode) override { log_->push_back("modeChanged " + std::to_string(mode)); }
    // The argument is left unnamed and unread on purpose: the element's destructor has already run
    // by now, as "~a" precedes "elementDeleted" in the expected logs. Asking it for its name here
    // would touch freed memory.
    void elementDeleted(PrincipleElement*) override { log_->push_back("elementDeleted"); }
    void redrawStarted() override { log_->push_back("redrawStarted"); }
    void elementDrawn(PrincipleElement* e) override { log_->push_back("drawn " + e->ownName()); }
    void sceneDrawn() override { log_->push_back("sceneDrawn"); }
    void sceneShown() override { log_->push_back("sceneShown"); }

private:
    Log* log_;
};

class LoggingDialogs : public DialogManager {
public:
    explicit LoggingDialogs(Log* log) : log_(log) {}
    // Also reads the name, so the document has to close an element's dialogs before it destroys
    // the element.
    void closeKey(PrincipleElement* e) override { log_->push_back("closeKey " + e->ownName()); }

private:
    Log* log_;
};

// Walks from head to tail, so comparing the result checks the order of the list as well as its
// content.
std::vector<std::string> namesOf(const PrElList& list) {
    std::vector<std::string> names;
    for (PrElList::Node* n = list.head(); n; n = n->next) names.push_back(n->element->ownName());
    return names;
}

// Sub-elements (the direction parameter of a line) are registered too; these are the others.
std::vector<std::string> topLevelNamesOf(const PrElList& list) {
    std::vector<std::string> names;
    for (PrElList::Node* n = list.head(); n; n = n->next)
        if (!n->element->hasParent()) names.push_back(n->element->ownName());
    return names;
}

// In the order of registration. The twelve constants start at position 2 and follow the order of
// their index in standardConstant(): const0 is index 0 and constM3PI4, at position 13, is index
// 11. A change of order here has to match the case table in the first test.
const std::vector<std::string> kStandardNames = {
    "Varn_animationParam", "horizLine", "const0",   "const1",    "const2",    "constM1",   "constPI",
    "constMPI",            "constPI2",  "constMPI2", "constPI4", "const3PI4", "constMPI4", "constM3PI4"};

// Looks for a whole line anywhere in the log, for tests where the position and the other entries
// do not matter.
bool contains(const Log& log, const std::string& line) {
    for (const std::string& l : log)
        if (l == line) return true;
    return false;
}

}  // namespace

TEST(SymbolManagerStandardSymbols, NewDocumentHoldsExactlyTheFourteenInOrder) {
    SymbolManager doc;
    EXPECT_EQ(topLevelNamesOf(doc.elements()), kStandardNames);
    ASSERT_NE(doc.exchangeModel(), nullptr);
    EXPECT_EQ(doc.stopAnim(), 1);

    SymbolLine* line = doc.findLine("horizLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line, doc.horizLine());
    EXPECT_TRUE(line->isHidden());
    EXPECT_EQ(line->isFixed(), 1);

    SymbolParam* anim = doc.findParam("Varn_animationParam");
    ASSERT_EQ(anim, doc.animationParam());
    EXPECT_FALSE(anim->isHidden());
    EXPECT_EQ(anim->isFixed(), 0);

    struct Case { int index; const char* name; double value; };
    // The values are compared exactly, without a tolerance, and the same number must also lead
    // back to the constant through standardConstantOf(). They are therefore written out to full
    // double precision.
    const Case cases[] = {
        {0, "const0", 0.0},     {1, "const1", 1.0},
        {2, "const2", 2.0},     {3, "constM1", -1.0},
        {4, "constPI", 3.141592653589793},    {5, "constMPI", -3.141592653589793},
        {6, "constPI2", 1.5707963267948966},  {7, "constMPI2", -1.5707963267948966},
        {8, "constPI4", 0.7853981633974483},  {9, "const3PI4", 2.356194490192345},
        {10, "constMPI4", -0.7853981633974483}, {11, "constM3PI4", -2.356194490192345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SymbolParam* p = doc.findParam(c.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p, doc.standardConstant(c.index));
        EXPECT_EQ(p, doc.standardConstantOf(c.value));
        EXPECT_EQ(p->getValue(), c.value);
        // The fixed state has three levels among the standard symbols: 2 for the constants, 1 for
        // the horizontal line and 0 for the animation parameter, which has to stay changeable.
        EXPECT_EQ(p->isFixed(), 2);
        EXPECT_TRUE(p->isHidden());
        EXPECT_TRUE(doc.isStandardSymbol(p));
    }
    // One past the last valid index, 11; the look-up answers null instead of reading beyond the
    // constants.
    EXPECT_EQ(doc.standardConstant(12), nullptr);
    EXPECT_EQ(doc.standardConstantOf(0.5), nullptr);
}

TEST(SymbolManagerStandardSymbols, EachDocumentHasItsOwnConstants) {
    SymbolManager a;
    SymbolManager b;
    EXPECT_NE(a.standardConstant(1), b.standardConstant(1));
    EXPECT_EQ(a.standardConstant(1)->owner(), &a);
    EXPECT_EQ(b.standardConstant(1)->owner(), &b);
    // The other document's line carries the same name, so this holds only if the check goes by the
    // element and not by its name.
    EXPECT_FALSE(a.isStandardSymbol(b.horizLine()));
}

// The element carries its registration, so a second registry refuses it and the first one
// still deletes it whole.
TEST(SymbolManagerRegistry, AnElementBelongsToOneRegistry) {
    Log log;
    SymbolManager a;
    SymbolManager b;
    Probe* p = new Probe("p", &a, &log);
    const int before = b.elements().count();

    EXPECT_FALSE(b.addElement(p));
    EXPECT_EQ(b.elements().count(), before);
    EXPECT_EQ(b.findElement("p"), nullptr);
    EXPECT_FALSE(b.isRegistered(p));

    a.removeElement(p);
    EXPECT_EQ(a.findElement("p"), nullptr);
    EXPECT_EQ(log.back(), "~p");
}

TEST(SymbolManagerRegistry, AddAndFind) {
    Log log;
    SymbolManager doc;
    Probe* p = new Probe("p", &doc, &log);
    const int before = doc.elements().count();

    EXPECT_FALSE(doc.addElement(p));          // same name registered: nothing changes
    EXPECT_EQ(doc.elements().count(), before);
    Probe* q = new Probe("p", &doc, &log);    // the naming step renames it
    EXPECT_EQ(q->ownName(), "p_new");

    EXPECT_EQ(doc.findElement("p"), p);
    EXPECT_EQ(doc.findElement(nullptr), nullptr);
    EXPECT_EQ(doc.findElement("P"), nullptr);
    EXPECT_EQ(doc.findParam("p"), nullptr);           // wrong class
    EXPECT_EQ(doc.findParam("horizLine"), nullptr);
    EXPECT_EQ(doc.findPoint("const1"), nullptr);
    // A line drives itself, and an element without a line to turn it gives null.
    EXPECT_EQ(doc.driveLineOf(doc.horizLine()), doc.horizLine());
    EXPECT_EQ(doc.driveLineOf(p), nullptr);
    // A bar and an arrow turn with their axes; a drive is not turned by a line.
    auto* bar = new SimpleBar(0, 0, 1, 0, "b", &doc, nullptr);
    auto* arrow = new ForceArrow(false, 0, 0, 1, 0, "f", &doc, nullptr);
    auto* drive = new LinearDriver(0, 0, 1, 0, "d", &doc, nullptr);
    EXPECT_EQ(doc.driveLineOf(bar), bar->axis());
    EXPECT_EQ(doc.driveLineOf(arrow), arrow->axis());
    EXPECT_EQ(doc.driveLineOf(drive), nullptr);
    auto* wheel = new Wheel(3, 3, 1, 0, "w", &doc, nullptr);
    auto* geneva = new GenevaMec(0, 5, 4, 5, "g", &doc, nullptr);
    EXPECT_EQ(doc.driveLineOf(wheel), wheel->referenceLine());
    EXPECT_EQ(doc.driveLineOf(geneva), geneva->axis());
}

TEST(SymbolManagerDeletion, DeletingConst1DeletesItsDependantsAndRemakesIt) {
    Log log;
    LoggingListener listener(&log);
    LoggingDialogs dialogs(&log);
    SymbolManager doc;
    doc.addListener(&listener);
    doc.setDialogManager(&dialogs);

    // a uses const1, b uses a, c uses nothing.
    Probe* a = new Probe("a", &doc, &log);
    a->needs(doc.findParam("const1"));
    Probe* b = new Probe("b", &doc, &log);
    b->needs(a);
    new Probe("c", &doc, &log);

    doc.removeElement(doc.findParam("const1"));

    EXPECT_EQ(doc.findElement("a"), nullptr);
    EXPECT_EQ(doc.findElement("b"), nullptr);
    EXPECT_NE(doc.findElement("c"), nullptr);
    SymbolParam* fresh = doc.findParam("const1");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh, doc.standardConstant(1));
    EXPECT_EQ(fresh->getValue(), 1.0);
    EXPECT_EQ(fresh->isFixed(), 2);
    // The remade constant goes to the end of the list.
    EXPECT_EQ(doc.elements().tail()->element, fresh);
    // Fourteen standard symbols, with const1 counted once because the remade one replaces the
    // deleted one, plus the untouched probe c.
    EXPECT_EQ(topLevelNamesOf(doc.elements()).size(), 15u);

    // Each element runs through the same steps: its dialogs close, it is destroyed, then its
    // deletion is announced. An element is finished before its dependants are started, so a
    // follows const1 and b follows a. The constant has no "~" line because it is a real parameter,
    // not a probe, and making its replacement adds no line at all.
    const Log expected = {"closeKey const1", "elementDeleted", "closeKey a", "~a", "elementDeleted",
                          "closeKey b",      "~b",             "elementDeleted"};
    EXPECT_EQ(log, expected);
}

TEST(SymbolManagerDeletion, SubElementsGoWithTheirParentAndPointsAreAnnounced) {
    Log log;
    LoggingListener listener(&log);
    SymbolManager doc;
    doc.addListener(&listener);
    Probe* parent = new Probe("parent", &doc, &log);
    parent->child = new Probe("child", &doc, &log, parent);
    SymbolPoint* pt = new SymbolPoint(1.0, 2.0, "pt", nullptr, &doc, nullptr);
    Probe* onPoint = new Probe("onPoint", &doc, &log);
    onPoint->needs(pt);

    doc.removeElement(parent);
    EXPECT_EQ(doc.findElement("child"), nullptr);
    // The fourteen standard symbols plus pt and onPoint; parent is gone, and the child would not
    // be counted here anyway, hence the separate look-up above.
    EXPECT_EQ(topLevelNamesOf(doc.elements()).size(), 16u);

    log.clear();
    doc.removeElement(pt);
    EXPECT_EQ(doc.findElement("onPoint"), nullptr);
    // The point is announced before anything else happens, ahead of the "~onPoint" that its
    // deletion causes.
    EXPECT_EQ(log.front(), "pointRemoved pt");
    EXPECT_EQ(topLevelNamesOf(doc.elements()), kStandardNames);

    doc.removeElement(nullptr);   // ignored
    EXPECT_EQ(topLevelNamesOf(doc.elements()), kStandardNames);
}

TEST(SymbolManagerDeletion, DeleteSelectionSurvivesTheCascadeShrinkingIt) {
    Log log;
    SymbolManager doc;
    Probe* a = new Probe("a", &doc, &log);
    Probe* b = new Probe("b", &doc, &log);
    Probe* c = new Probe("c", &doc, &log);
    b->needs(a);
    c->needs(a);
    doc.select(a);
    doc.select(b);
    doc.select(c);

    // A walk that kept a pointer to the next selected element would be left holding b, which is
    // already deleted once a has gone.
    doc.deleteSelection();   // deleting a takes b and c out of the selection under the walk
    EXPECT_TRUE(doc.selection().empty());
    EXPECT_EQ(topLevelNamesOf(doc.elements()), kStandardNames);
}

// The cascade asks only the elements that declared a pointer to the deleted one, but in the
// order of the element list, whatever order they declared it in; a holder that was deleted
// before is never asked, even when a new element took its place in memory.
TEST(SymbolManagerDeletion, DependantsGoInListOrderAndDeletedHoldersAreNotAsked) {
    Log log;
    SymbolManager doc;
    Probe* a = new Probe("a", &doc, &log);
    Probe* b = new Probe("b", &doc, &log);
    Probe* c = new Probe("c", &doc, &log);
    Probe* gone = new Probe("gone", &doc, &log);
    c->needs(a);
    b->needs(a);
    gone->needs(a);
    doc.removeElement(gone);
    new Probe("d", &doc, &log);   // may reuse the memory of "gone"

    log.clear();
    doc.removeElement(a);
    EXPECT_EQ(log, (Log{"~a", "~b", "~c"}));
    // The new probe declared no dependency, so it must survive even if it sits at the address of
    // the deleted holder; a stale entry for that address would wrongly involve it.
    EXPECT_NE(doc.findElement("d"), nullptr);
}

TEST(SymbolManagerDeletion, ClearAndNewModelLeaveOnlyFreshStandardSymbols) {
    Log log;
    SymbolManager doc;
    new Probe("a", &doc, &log);
    doc.clear();
    EXPECT_EQ(topLevelNamesOf(doc.elements()), kStandardNames);
    EXPECT_TRUE(doc.selection().empty());

    new Probe("b", &doc, &log);
    doc.doAction(AC_newModel);
    EXPECT_EQ(topLevelNamesOf(doc.elements()), kStandardNames);
    ASSERT_NE(doc.exchangeModel(), nullptr);
    EXPECT_EQ(doc.currentFileName(), "");
}

TEST(SymbolManagerDeletion, RemovedListenerIsToldNoMore) {
    // A window that goes before its drawing removes itself; the drawing must not reach it again.
    Log kept, removed;
    // Two separate logs, so that a call reaching the removed listener cannot be mistaken for one
    // that the remaining listener received.
    LoggingListener stays(&kept), goes(&removed);
    SymbolManager doc;
    doc.addListener(&goes);
    doc.addListener(&stays);
    doc.removeListener(&goes);
    doc.removeListener(&goes);   // a second time: ignored
    doc.removeElement(new Probe("a", &doc, &kept));
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(kept.back(), "elementDeleted");
}

TEST(SymbolManagerDeletion, DestructionRemakesNothing) {
    // Counts what is still registered each time an element goes.
    class Counter : public SymbolManagerListener {
    public:
        explicit Counter(const SymbolManager* doc) : doc_(doc) {}
        // Reads the element list while the document is being destroyed, so the list has to stay
        // usable until the last element has been announced.
        void elementDeleted(PrincipleElement*) override { left.push_back(doc_->elements().count()); }
        std::vector<int> left;

    private:
        const SymbolManager* doc_;
    };
    Log log;
    SymbolManager* doc = new SymbolManager;
    new Probe("a", doc, &log);
    Counter counter(doc);
    doc->addListener(&counter);
    // Taken from the full list, sub-elements included, since they are announced as well.
    const std::size_t registered = static_cast<std::size_t>(doc->elements().count());
    delete doc;
    // One announcement for each registered element. A standard symbol remade during destruction
    // would have to be deleted in turn and would make this number larger.
    ASSERT_EQ(counter.left.size(), registered);
    // Zero at the last announcement means that an element leaves the list before its deletion is
    // announced.
    EXPECT_EQ(counter.left.back(), 0);
}

TEST(SymbolManagerSelection, SelectAndDeselectUseTheRawMarker) {
    Log log;
    SymbolManager doc;
    Probe* a = new Probe("a", &doc, &log);
    doc.select(a);
    doc.select(a);          // already marked: nothing
    doc.select(nullptr);
    EXPECT_EQ(doc.selection().count(), 1);
    EXPECT_TRUE(doc.isSelected(a));
    EXPECT_EQ(a->marked(), 1);
    doc.deselect(a);
    doc.deselect(a);        // not marked: nothing
    EXPECT_FALSE(doc.isSelected(a));
    EXPECT_EQ(a->marked(), 0);
    // Two lines for five calls: the repeated select, the null and the repeated deselect must not
    // reach the element.
    EXPECT_EQ(log, (Log{"raw a 1", "raw a 0"}));
}

TEST(SymbolManagerSelection, SelectAllAndDeselectAll) {
    Log log;
    SymbolManager doc;
    Probe* a = new Probe("a", &doc, &log);
    doc.doAction(AC_markAll);
    // Compared with the full element list, so selecting all takes in hidden elements and
    // sub-elements, unlike the selection by rectangle.
    EXPECT_EQ(doc.selection().count(), doc.elements().count());
    EXPECT_EQ(a->marked(), 1);
    EXPECT_EQ(doc.horizLine()->marked(), 1);
    doc.doAction(AC_unmarkAll);
    EXPECT_TRUE(doc.selection().empty());
    EXPECT_EQ(a->marked(), 0);
}

TEST(SymbolManagerSelection, RectangleIsStrictAndSkipsSubElements) {
    Log log;
    SymbolManager doc;
    Probe* inside = new Probe("inside", &doc, &log);
    inside->place(1.0, 1.0, 0.5);                 // 0.5..1.5
    Probe* touching = new Probe("touching", &doc, &log);
    touching->place(1.0, 1.5, 0.5);               // top edge at 2.0, on the border
    Probe* sub = new Probe("sub", &doc, &log, touching);
    // Its box, 0.9 to 1.1, lies well inside the rectangle, so only having a parent keeps it out of
    // the selection.
    sub->place(1.0, 1.0, 0.1);
    Probe* outside = new Probe("outside", &doc, &log);
    outside->place(5.0, 5.0, 0.5);

    struct Case { const char* what; double x1, y1, x2, y2; };
    const Case cases[] = {
        {"normalised", 0.0, 0.0, 2.0, 2.0},
        {"right to left", 2.0, 2.0, 0.0, 0.0},
        {"mixed corners", 0.0, 2.0, 2.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rectangle adds to the selection instead of replacing it. Without this reset the
        // result of the first case would make the later ones pass even if they selected nothing.
        doc.deselectAll();
        doc.selectInRectangle(c.x1, c.y1, c.x2, c.y2);
        // The standard symbols sit on the origin, which lies on the rectangle's border.
        EXPECT_EQ(namesOf(doc.selection()), (std::vector<std::string>{"inside"}));
    }
    doc.selectInRectangle(0.0, 0.0, 2.0, 2.0);    // already marked: not appended twice
    EXPECT_EQ(doc.selection().count(), 1);
}

TEST(SymbolManagerSelection, FirstSelectedByClassAndType) {
    Log log;
    SymbolManager doc;
    SymbolPoint* p1 = new SymbolPoint(0.0, 0.0, "p1", nullptr, &doc, nullptr);
    SymbolPoint* p2 = new SymbolPoint(1.0, 0.0, "p2", nullptr, &doc, nullptr);
    Probe* other = new Probe("other", &doc, &log);
    // The selection order differs from the creation order on purpose: the index counts matches in
    // the order of selection and skips other classes, so point 0 is p2 and point 1 is p1, although
    // p1 was created first.
    doc.select(p2);
    doc.select(other);
    doc.select(doc.horizLine());
    doc.select(p1);

    EXPECT_EQ(doc.firstSelectedPoint(0), p2);
    EXPECT_EQ(doc.firstSelectedPoint(1), p1);
    EXPECT_EQ(doc.firstSelectedPoint(2), nullptr);
    EXPECT_EQ(doc.firstSelectedLine(0), doc.horizLine());
    EXPECT_EQ(doc.firstSelectedCircle(0), nullptr);
    EXPECT_EQ(doc.firstSelectedOfType(ETC_point, 1), p1);
    EXPECT_EQ(doc.firstSelectedOfType(ETC_line, 0), doc.horizLine());
    EXPECT_EQ(doc.firstSelectedOfType(ETC_circle, 0), nullptr);
    EXPECT_EQ(doc.countSelectedPoints(), 2);
}

TEST(SymbolManagerSelection, ToggleFixFixesAllWhenAnyIsFree) {
    Log log;
    SymbolManager doc;
    Probe* a = new Probe("a", &doc, &log);
    Probe* b = new Probe("b", &doc, &log);
    // Starts mixed: a is fixed and b is free, so the first toggle must fix both instead of
    // swapping them. With both fixed, the second toggle frees both.
    a->setFixed(1);
    doc.select(a);
    doc.select(b);

    doc.doAction(AC_toggleFixMarked);
    EXPECT_EQ(a->isFixed(), 1);
    EXPECT_EQ(b->isFixed(), 1);
    doc.toggleFixOfSelection();
    EXPECT_EQ(a->isFixed(), 0);
    EXPECT_EQ(b->isFixed(), 0);
}

TEST(SymbolManagerActions, SubElementsDeleteAndStop) {
    Log log;
    LoggingListener listener(&log);
    SymbolManager doc;
    doc.addListener(&listener);
    Probe* a = new Probe("a", &doc, &log);
    doc.select(a);
    // Drops the "raw a 1" line that the selection just wrote.
    log.clear();

    doc.doAction(AC_showSubElements);
    EXPECT_TRUE(contains(log, "showHide a 0"));

    doc.doAction(AC_stopAnimation);
    EXPECT_TRUE(contains(log, "modeChanged 0"));

    // Codes without an action must be ignored; the selection still holding one element shows that
    // nothing was deleted or deselected.
    for (int code : {-1, 12, 99}) doc.doAction(code);
    EXPECT_EQ(doc.selection().count(), 1);

    doc.doAction(AC_deleteMarked);
    EXPECT_EQ(doc.findElement("a"), nullptr);
    EXPECT_TRUE(doc.selection().empty());
}

TEST(SymbolManagerActions, ShowFlagsReachEveryElement) {
    Log log;
    SymbolManager doc;
    new Probe("a", &doc, &log);
    doc.clearShowFlagOfAll(0);
    EXPECT_FALSE(doc.horizLine()->isHidden());
    doc.clearShowFlagOfAll(1);
    doc.setShowFlagOfAll(0);
    EXPECT_TRUE(doc.animationParam()->isHidden());
    doc.setShowFlagOfAll(2);
    // One line for each of the four calls: clearing shows (0) and setting hides (1), while an
    // argument of 0 means the element itself and the 1 or 2 used here its name label.
    EXPECT_EQ(log, (Log{"vis a 0", "vis a 0 label", "vis a 1", "vis a 1 label"}));
}

TEST(SymbolManagerVariables, NamedVariablesAndSettings) {
    SymbolManager doc;
    EXPECT_EQ(doc.getIntVariable("stopAnim"), 1);
    EXPECT_EQ(doc.getIntVariable("other"), 0);
    EXPECT_EQ(doc.getDoubleVariable("animationAglDeg"), 0.3);
    EXPECT_EQ(doc.getDoubleVariable("other"), 0.0);

    // The step has a lower limit of 0.01, so zero is raised to it while 2.5 is kept as given.
    // setAnimationStep() applies the same limit.
    doc.setDoubleVariable("animationAglDeg", 0.0);
    EXPECT_EQ(doc.getDoubleVariable("animationAglDeg"), 0.01);
    doc.setDoubleVariable("animationAglDeg", 2.5);
    EXPECT_EQ(doc.getDoubleVariable("animationAglDeg"), 2.5);
    doc.setDoubleVariable("other", 7.0);
    // The flag can be read by name but not written: the value stays 1, and the call is ignored
    // without an error.
    doc.setIntVariable("stopAnim", 0);
    EXPECT_EQ(doc.getIntVariable("stopAnim"), 1);
    doc.setAnimationStep(0.0);
    EXPECT_EQ(doc.getDoubleVariable("animationAglDeg"), 0.01);

    struct Case { int in, out; };
    // Counts below 1 are stored as -1, so zero and negative inputs cannot be told apart
    // afterwards.
    for (Case c : {Case{5, 5}, Case{0, -1}, Case{-3, -1}}) {
        doc.setFrameCount(c.in);
        EXPECT_EQ(doc.frameCount(), c.out) << c.in;
    }

    EXPECT_NE(doc.solverContext(), nullptr);
    IInstructor* dummy = doc.instructor();
    ASSERT_NE(dummy, nullptr);
    // Asking again returns the same object, so callers may compare or keep the pointer between
    // calls.
    EXPECT_EQ(doc.instructor(), dummy);
}

TEST(SymbolManagerHelpers, NamePart) {
    struct Case { const char* name; int index; const char* expected; };
    // Index 0 gives the text before the first dot. A higher index gives everything after that many
    // dots, so 1 yields "b.c" and not "b", and it stops at the last part when the dots run out. A
    // negative index returns the whole name, and so does any index for a name without dots.
    const Case cases[] = {
        {"a.b.c", 0, "a"}, {"a.b.c", 1, "b.c"}, {"a.b.c", 2, "c"}, {"a.b.c", 3, "c"},
        {"abc", 0, "abc"}, {"abc", 1, "abc"},   {"a.b", -1, "a.b"}, {".x", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SymbolManager::namePart(c.name, c.index), c.expected) << c.name << " " << c.index;
}

TEST(SymbolManagerHelpers, AttributesConditionsAndTraces) {
    Log log;
    kelo::test::RecordingDrawAssistant da;   // outlives the document that draws on it
    SymbolManager doc;
    new Probe("a", &doc, &log);

    AttributeList toLayer(std::vector<std::string>{"$DrawAssistant", "VisRadius", "0.25"});
    EXPECT_FALSE(doc.setAttributes(toLayer));   // no drawing layer yet
    doc.setDrawAssistant(&da);
    // A fresh list, because reading one uses up its words and the refused attempt has already read
    // from the first.
    AttributeList again(std::vector<std::string>{"$DrawAssistant", "VisRadius", "0.25"});
    EXPECT_TRUE(doc.setAttributes(again));
    EXPECT_EQ(da.getVisRadius(), 0.25);

    AttributeList toElement(std::vector<std::string>{"a", "Color", "3"});
    EXPECT_TRUE(doc.setAttributes(toElement));
    AttributeList toNobody(std::vector<std::string>{"nobody", "Color", "3"});
    EXPECT_FALSE(doc.setAttributes(toNobody));

    // Without a name the constraint gets a default one; the return value is the name actually
    // used.
    EXPECT_EQ(doc.addConditionalConstraint(nullptr, {}, {}, {}), "aCondCnssEntry");
    EXPECT_EQ(doc.addConditionalConstraint("c1", {}, {}, {}), "c1");
    EXPECT_FALSE(doc.putInFeature(nullptr, nullptr));   // nothing in the network to link

    doc.positionProtocol(true, false, stdout, true);
    // The attributes for "nobody" leave no line, so an unknown name must not fall through to
    // another element.
    EXPECT_EQ(log, (Log{"attributes a Color", "controlTrace a 10f1"}));
}

TEST(SymbolManagerRedraw, DrawsVisibleElementsBetweenTheSceneCalls) {
    Log log;
    kelo::test::RecordingDrawAssistant da;   // outlives the document that draws on it
    LoggingListener listener(&log);
    SymbolManager doc;
    doc.addListener(&listener);
    // Applies only to elements that already exist, so it has to come before the probes are
    // created, or the point would be hidden too.
    doc.setShowFlagOfAll(0);   // the standard symbols out of the way
    new Probe("shown", &doc, &log);
    new TracingPoint("pt", &doc, &log);
    Probe* hidden = new Probe("hidden", &doc, &log);
    // The qualified call goes past the probe's logging override, which would not hide it and would
    // add a line to the log.
    hidden->PrincipleElement::setVisibility(1, false);

    // Without a drawing layer only the layer's own calls are skipped.
    const Log expected = {"redrawStarted", "draw shown", "drawn shown",
                          "trace pt", "drawn pt", "sceneDrawn", "sceneShown"};
    doc.redraw();
    EXPECT_EQ(log, expected);

    log.clear();
    doc.setDrawAssistant(&da);
    // Reporting a changed property redraws the scene with exactly the same sequence of calls as
    // redraw().
    doc.propertyChanged();
    EXPECT_EQ(log, expected);
    // At least two lines, so that the first and last checks cannot both look at the same one.
    ASSERT_GE(da.lines().size(), 2u);
    EXPECT_EQ(da.lines().front(), "startDrawingScene()");
    EXPECT_EQ(da.lines().back(), "stopDrawingScene()");
}
