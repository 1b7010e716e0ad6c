// symbols/SymbolManager.h
//
// SymbolManager: the document of one solution principle. It owns every element of the drawing,
// the selection, the drawing's planar solver, the standard symbols every drawing has, the
// parameter value store and the exchange Mechanism; elements reach it, as their ElementOwner,
// for the solver, the drawing layer, the parameter store, unique names and their own removal.
//
// Before editing: elements are destroyed only through deleteElements, which runs the validity
// cascade (detachElement) and re-creates a standard symbol that was deleted; an element's own
// destructor asks removeElement for its sub-elements, which re-enters deleteElements.
#pragma once

#include "drawing/InteractManager.h"
#include "elements/ElementOwner.h"
#include "elements/PrElList.h"
#include "model/TrackedRef.h"
#include "network/containers/NameIndex.h"
#include "network/containers/PointerIndex.h"
#include "network/containers/cursorShapeBuffer.h"
#include "symbols/symParamDB.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CSTO_param;
class CSTransfObj;
class DialogManager;
class DrawAssistant;
class IInstructor;
class KinematicsObserver;
class ParameterPanel;
class PopUpManager;
class PrincipleElement;
class PureShape;
struct PathDriveDefinition;
class SymbolCircle;
class SymbolLine;
class SymbolLineSeg;
class SymbolArc;
class SymbolParam;
class SwivelJoint;
class SlidingJoint;
class RigidJoint;
class ObjNode;
class ObjLink;
class Wheel;
class WheelCnct;
class SimpleBar;
class SimpleShape;
class SimpleSpring;
class PiezoStick;
class LinearDriver;
class GenevaMec;
class ForceArrow;
class PureFeature;
class RigidShape;
class PtInLocPolar;
class SymbolCnsLnEq;
class SymbolCnsSin;
class SymbolCnsCos;
class SymbolCnsAbs;
class SymbolCnsVtoV;
class SymbolCnsVslV;
class SymbolCnsLtoL;
class SymbolCnsLagL;
class SymbolCnsVonL;
class SymbolCnsVonC;
class SymbolCnsLtgC;
class SymbolCnsCtgC;
class SymbolCnsVeqV;
class SymbolCnsLeqL;
class SymbolHintXHS;
class DirectionConnection;
class PointStopperConnection;
class SymbolPoint;
class SymbolManagerListener;
class cnContext;
class cs_virtInterface2d;
class CNFeatureInfo;
class extPlanDef;
class netDescr;
namespace VARNSDK { class Mechanism; }

// Called by property dialogs when an element's property changed.
class propChangeNotificationHandler {
public:
    virtual ~propChangeNotificationHandler() = default;
    virtual void propertyChanged() = 0;
};

// The operation codes of SymbolManager::doAction.
enum actionCode : int {
    AC_stopAnimation = 0,
    AC_unmarkAll = 1,
    AC_deleteMarked = 2,
    AC_animateMarked = 3,
    AC_showSubElements = 4,
    AC_toggleFixMarked = 5,
    AC_dumpText = 6,
    AC_markAll = 7,
    AC_redraw = 8,
    AC_writeTestModel = 9,
    AC_newModel = 10,
    AC_generateVariants = 11,
};

class SymbolManager : public InteractManager,
                      public symParamDB,
                      public propChangeNotificationHandler,
                      public ElementOwner {
public:
    // Makes the exchange Mechanism "varnmechanism", the planar solver (4 guesses, search
    // half-width 10) and the standard symbols.
    SymbolManager();
    // Deletes every element (standard symbols are not re-made), then the solver and the model.
    ~SymbolManager() override;
    SymbolManager(const SymbolManager&) = delete;
    SymbolManager& operator=(const SymbolManager&) = delete;

    // InteractManager and ElementOwner: the whole drawing through the drawing layer; nothing
    // without one.
    void redraw() override;
    void propertyChanged() override;   // redraws

    // every element setVisibility(0, which != 0): all shown, or all name labels shown.
    void clearShowFlagOfAll(int which);
    // every element setVisibility(1, which != 0): all hidden, or all name labels hidden.
    void setShowFlagOfAll(int which);
    // The solver's makeConsistent on the element's transfer object (null: the whole drawing);
    // 0 without a solver.
    int makeConsistent(PrincipleElement* element);
    // The names of the active constraint elements that the positions shown break, in drawing
    // order; empty without a solver.
    std::vector<std::string> brokenConstraints() const;
    // When the solver's time limit stopped the search of its latest change (a Calc included):
    // the limit as named for a refusal ("time limit (5 s)"); else empty.
    std::string solverTimeLimitHit() const;
    void doAction(int code);          // an actionCode; other codes do nothing

    int getIntVariable(const char* name) const;        // "stopAnim"; else 0
    double getDoubleVariable(const char* name) const;  // "animationAglDeg"; else 0.0
    void setIntVariable(const char* name, int value);  // no effect
    void setDoubleVariable(const char* name, double value);   // "animationAglDeg"; 0 -> 0.01

    cs_virtInterface2d* solver() const override { return solver_; }
    cnContext* solverContext() const;                  // null without a solver
    void setDrawAssistant(DrawAssistant* da) { drawAssistant_ = da; }
    DrawAssistant* drawAssistant() const override { return drawAssistant_; }
    void setDialogManager(DialogManager* dm) { dialogManager_ = dm; }
    DialogManager* dialogManager() const { return dialogManager_; }
    void setPopUpManager(PopUpManager* pm) { popUpManager_ = pm; }
    void setKinematicsObserver(KinematicsObserver* o) { kinematicsObserver_ = o; }
    KinematicsObserver* kinematicsObserver() const override { return kinematicsObserver_; }
    void setParameterPanel(ParameterPanel* p) { parameterPanel_ = p; }
    ParameterPanel* parameterPanel() const override { return parameterPanel_; }
    void setSolverOption(CNFeatureInfo* option);       // handed to the solver as well
    CNFeatureInfo* solverOption() const { return solverOption_; }
    void addListener(SymbolManagerListener* listener); // not owned
    void removeListener(SymbolManagerListener* listener);   // told no more; unknown ones ignored
    IInstructor* instructor();                         // an InstructorDummy when none is set
    void setInstructor(IInstructor* instructor) { instructor_ = instructor; }

    // Registry and look-up.
    // False, nothing changed, when an element of the same name is registered; else appended.
    bool addElement(PrincipleElement* element) override;
    PrincipleElement* findElement(const char* name) const;   // first of that name; null for null
    SymbolParam* findParam(const char* name) const;
    SymbolPoint* findPoint(const char* name) const override;
    SymbolLine* findLine(const char* name) const;
    SymbolCircle* findCircle(const char* name) const;
    SimpleBar* findBar(const char* name) const;
    Wheel* findWheel(const char* name) const;
    // The first point whose connection records hold the point (markConnectionWritten(point, mark)).
    SymbolPoint* findPointConnectedTo(SymbolPoint* point, bool mark) const override;
    // The line that drives the element: a SymbolLine itself, the axis of a bar, a Geneva drive
    // or an arrow, a wheel's reference line.
    SymbolLine* driveLineOf(PrincipleElement* element) const;
    const PrElList& elements() const override { return elements_; }
    bool isStandardSymbol(const PrincipleElement* element) const;
    bool isRegistered(const PrincipleElement* element) const override;
    // The holder refers to the target: when the target is deleted, the holder is asked
    // detachElement(target). Elements call it through PrincipleElement::dependOn; only these
    // holders are asked, so an element that keeps a pointer to another must declare it.
    void addDependency(PrincipleElement* holder, const PrincipleElement* target) override;

    // ElementOwner: the parameters' values live in this document's symParamDB.
    int appendParameterValues(int n) override { return symParamDB::append(n); }
    bool setParameterValue(int index, double value) override { return symParamDB::setValue(index, value); }
    double parameterValue(int index) const override { return symParamDB::value(index); }

    // Deletion.
    void removeElement(PrincipleElement* element) override;   // with its dependants; null ignored
    void deleteElements(PrElList& list);               // the cascade; empties the list
    void deleteSelection();                            // first entry while the selection is not empty
    void clear();                                      // selectAll, deleteSelection
    void newModel();                                   // new Mechanism, delete all, redraw

    // Selection.
    bool isSelected(const PrincipleElement* element) const;
    void select(PrincipleElement* element);
    void deselect(PrincipleElement* element);
    void deselectAll();
    void selectAll();
    void selectInRectangle(double x1, double y1, double x2, double y2);
    void toggleFixOfSelection();
    void showSubElementsOfSelection(int mode);
    const PrElList& selection() const { return selection_; }
    // The status line's text for the marked elements: "Selected: " and each marked name followed
    // by a blank, in the order of the elements; empty when nothing is marked.
    std::string selectionText() const;
    SymbolPoint* firstSelectedPoint(int n) const;
    SymbolLine* firstSelectedLine(int n) const;
    SymbolLineSeg* firstSelectedSegment(int n) const;
    SymbolCircle* firstSelectedCircle(int n) const;
    SymbolArc* firstSelectedArc(int n) const;
    PrincipleElement* firstSelectedOfType(int elementTypeCode, int n) const;
    int countSelectedPoints() const;

    // Element factories. Each makes one element and returns it (null when it could not be
    // made). A null or empty name picks the class's automatic name; a taken name gets "_new"
    // appended until unique. fixed != 0 fixes the element once, right after construction.
    // Angles are radians.
    SymbolPoint* createPoint(double x, double y, int fixed, const char* name, PrincipleElement* parent);
    SwivelJoint* createSwivelJoint(double x, double y, int fixed, const char* name,
                                   PrincipleElement* parent);
    // The factory of the "Rgj" command, which reads the lines the text save writes for rigid
    // joints.
    RigidJoint* createRigidJoint(double x, double y, int fixed, const char* name,
                                 PrincipleElement* parent);
    ObjNode* createObjNode(double x, double y, int constraintNode, int fixed, const char* name,
                           PrincipleElement* parent);
    ObjLink* createObjLink(SymbolPoint* node1, SymbolPoint* node2, int fixed, const char* name,
                           PrincipleElement* parent);
    // The line through (x, y) at the angle: distance x·sin(angle) - y·cos(angle).
    SymbolLine* createLine(double x, double y, double angle, int fixed, const char* name,
                           PrincipleElement* parent);
    SymbolCircle* createCircle(double x, double y, double r, int fixed, const char* name,
                               PrincipleElement* parent);
    // A free segment and a free arc (angles from the centre, counterclockwise a1 to a2).
    SymbolLineSeg* createLineSeg(double x1, double y1, double x2, double y2, int fixed,
                                 const char* name, PrincipleElement* parent);
    SymbolArc* createArc(double cx, double cy, double r, double a1, double a2, int fixed,
                         const char* name, PrincipleElement* parent);
    Wheel* createWheel(double x, double y, double radius, double angle, int fixed, const char* name,
                       PrincipleElement* parent);
    // kind 2 without a name: the standard constant of exactly that value when there is one,
    // else a frozen parameter named "const_<value>". kind != 0 becomes the transfer status.
    SymbolParam* createParam(double value, int kind, const char* name, PrincipleElement* parent);
    PureFeature* createPureFeature(int fixed, const char* name, PrincipleElement* parent);
    // A new RigidShape under the element named parentName; it becomes the open rigid shape.
    // Null, open shape unchanged, when no element has that name.
    RigidShape* createRigidShape(const char* name, const char* parentName);
    RigidShape* openRigidShape() const;
    bool addRigidShapeVertex(double x, double y);   // false: no rigid shape open
    bool closeRigidShape();                         // forgets the open one; true
    // Relations; relation is the relation word or null (an equation).
    SymbolCnsLnEq* createLnEq(SymbolParam* y, SymbolParam* m, SymbolParam* x, SymbolParam* n,
                              const char* name, PrincipleElement* parent, const char* relation);
    SymbolCnsSin* createSin(SymbolParam* s, SymbolParam* a, const char* name, PrincipleElement* parent,
                            const char* relation);
    SymbolCnsCos* createCos(SymbolParam* c, SymbolParam* a, const char* name, PrincipleElement* parent,
                            const char* relation);
    SymbolCnsAbs* createAbs(SymbolParam* u, SymbolParam* s, const char* name, PrincipleElement* parent,
                            const char* relation);
    // Dimensions; a null parameter makes the element its own.
    SymbolCnsVtoV* createVtoV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* distance, const char* name,
                              PrincipleElement* parent, const char* relation);
    SymbolCnsVslV* createVslV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* slope, const char* name,
                              PrincipleElement* parent);
    SymbolCnsLtoL* createLtoL(SymbolLine* l1, SymbolLine* l2, SymbolParam* distance, const char* name,
                              PrincipleElement* parent, const char* relation);
    SymbolCnsLagL* createLagL(SymbolLine* l1, SymbolLine* l2, SymbolParam* angle, const char* name,
                              PrincipleElement* parent);
    SymbolCnsVonL* createVonL(SymbolPoint* p, SymbolLine* l, const char* name, PrincipleElement* parent);
    SymbolCnsVonC* createVonC(SymbolPoint* p, SymbolCircle* c, const char* name, PrincipleElement* parent);
    SymbolCnsLtgC* createLtgC(SymbolLine* l, SymbolCircle* c, const char* name, PrincipleElement* parent);
    SymbolCnsCtgC* createCtgC(SymbolCircle* c1, SymbolCircle* c2, const char* name,
                              PrincipleElement* parent);
    SymbolCnsVeqV* createVeqV(SymbolPoint* p1, SymbolPoint* p2, const char* name, PrincipleElement* parent);
    SymbolCnsLeqL* createLeqL(SymbolLine* l1, SymbolLine* l2, const char* name, PrincipleElement* parent);
    // side != 0: the left half-plane, 0 the right.
    SymbolHintXHS* createHintXHS(SymbolPoint* p1, SymbolPoint* p2, SymbolPoint* p3, int side,
                                 const char* name, PrincipleElement* parent);
    // phi in radians, counted from the value of the direction parameter.
    PtInLocPolar* createPtInLocPolar(SymbolPoint* reference, SymbolParam* direction, double r,
                                     double phi, const char* name, PrincipleElement* parent);
    // On a bar: (x, y) becomes its foot on the bar (clamped to the ends), the angle the bar's.
    SlidingJoint* createSlidingJoint(double x, double y, double angle, SimpleBar* bar, int axisFixed,
                                     int fixed, const char* name, PrincipleElement* parent);
    DirectionConnection* createDirectionConnection(PrincipleElement* first, SimpleBar* second);
    PointStopperConnection* createPointStopper(SymbolPoint* point, SimpleBar* bar);
    // One coupling chosen by the classes of a and b; false when none applies or it declined.
    bool connectBars(PrincipleElement* a, PrincipleElement* b);
    // The segment components, each in four forms: between coordinates, from a point to
    // coordinates (the point takes the first end when it accepts), from coordinates to a point
    // (the point takes the second end), between two points.
    SimpleBar* createBar(double x1, double y1, double x2, double y2, int fixed, const char* name,
                         PrincipleElement* parent);
    SimpleBar* createBar(SymbolPoint* p, double x2, double y2, int fixed, const char* name,
                         PrincipleElement* parent);
    SimpleBar* createBar(double x1, double y1, SymbolPoint* p, int fixed, const char* name,
                         PrincipleElement* parent);
    SimpleBar* createBar(SymbolPoint* p1, SymbolPoint* p2, int fixed, const char* name,
                         PrincipleElement* parent);
    SimpleSpring* createSpring(double x1, double y1, double x2, double y2, int fixed, const char* name,
                               PrincipleElement* parent);
    SimpleSpring* createSpring(SymbolPoint* p, double x2, double y2, int fixed, const char* name,
                               PrincipleElement* parent);
    SimpleSpring* createSpring(double x1, double y1, SymbolPoint* p, int fixed, const char* name,
                               PrincipleElement* parent);
    SimpleSpring* createSpring(SymbolPoint* p1, SymbolPoint* p2, int fixed, const char* name,
                               PrincipleElement* parent);
    PiezoStick* createPiezoStick(double x1, double y1, double x2, double y2, int fixed,
                                 const char* name, PrincipleElement* parent);
    PiezoStick* createPiezoStick(SymbolPoint* p, double x2, double y2, int fixed, const char* name,
                                 PrincipleElement* parent);
    PiezoStick* createPiezoStick(double x1, double y1, SymbolPoint* p, int fixed, const char* name,
                                 PrincipleElement* parent);
    PiezoStick* createPiezoStick(SymbolPoint* p1, SymbolPoint* p2, int fixed, const char* name,
                                 PrincipleElement* parent);
    LinearDriver* createLinearDriver(double x1, double y1, double x2, double y2, int fixed,
                                     const char* name, PrincipleElement* parent);
    LinearDriver* createLinearDriver(SymbolPoint* p, double x2, double y2, int fixed, const char* name,
                                     PrincipleElement* parent);
    LinearDriver* createLinearDriver(double x1, double y1, SymbolPoint* p, int fixed, const char* name,
                                     PrincipleElement* parent);
    LinearDriver* createLinearDriver(SymbolPoint* p1, SymbolPoint* p2, int fixed, const char* name,
                                     PrincipleElement* parent);
    GenevaMec* createGenevaMec(double x1, double y1, double x2, double y2, int fixed,
                               const char* name, PrincipleElement* parent);
    GenevaMec* createGenevaMec(SymbolPoint* p, double x2, double y2, int fixed, const char* name,
                               PrincipleElement* parent);
    GenevaMec* createGenevaMec(double x1, double y1, SymbolPoint* p, int fixed, const char* name,
                               PrincipleElement* parent);
    GenevaMec* createGenevaMec(SymbolPoint* p1, SymbolPoint* p2, int fixed, const char* name,
                               PrincipleElement* parent);
    // The arrow's forms add its colour and the relative flag; the fourth form runs from
    // (x1, y1) to the point, which takes the arrow's second end.
    ForceArrow* createForceArrow(double x1, double y1, double x2, double y2, int fixed,
                                 const char* name, int color, bool relative, PrincipleElement* parent);
    ForceArrow* createForceArrow(SymbolPoint* p, double x2, double y2, int fixed, const char* name,
                                 int color, bool relative, PrincipleElement* parent);
    ForceArrow* createForceArrow(SymbolPoint* p1, SymbolPoint* p2, int fixed, const char* name,
                                 int color, bool relative, PrincipleElement* parent);
    ForceArrow* createForceArrow(double x1, double y1, SymbolPoint* p, int fixed, const char* name,
                                 int color, bool relative, PrincipleElement* parent);
    // Recolours the bar and everything rigidly coupled to it (direction connections, locked
    // sliding joints), walking each element once.
    void propagateBarColor(int color, SimpleBar* bar);

    // Built-in test linkages, added to whatever the drawing holds.
    void buildFourBar(SwivelJoint*& swj1, SwivelJoint*& swj2, SwivelJoint*& swj3, SwivelJoint*& swj4,
                      SimpleBar*& bar1, SimpleBar*& bar2, SimpleBar*& bar3);
    WheelCnct* wheelConnectionTest();
    void gearRackConnectionTest();

    // ---- pointer interaction (SymbolManagerPointer.cpp) ----
    // The interaction mode (0..13) and the creation type (an elementTypeCode); both reset the
    // creation state, redraw and tell the listeners; frozen while an animation runs.
    void setMode(int mode);
    int mode() const { return interactionMode_; }
    void setCreationType(int type);
    int creationType() const { return creationType_; }
    // 0 none, 1 Shift, 2 Ctrl, 3 Alt; the chain tool shows it in its cursor.
    void setModifierState(int state);
    int modifierState() const { return modifierState_; }
    // The type whose pick, preview and step apply: in shape picking the kind the cursor shows.
    int effectiveType() const { return effectiveType_; }
    bool addToSelection() const { return addToSelection_; }
    int lastButton() const { return lastButton_; }
    int handleDown(double x, double y, int button) override;
    int handleUp(double x, double y, int button) override;
    int handleMove(double x, double y, int button) override;
    int handleWheel(double x, double y, int delta) override;
    // Marks the element under the pointer that passes the type filter; repeated picks cycle
    // through a stack of overlapping elements.
    void pickAt(double x, double y, int filter);
    // The first marked point snaps (x, y) to itself and becomes the step's first or second
    // point; false, nothing changed, when no point is marked.
    bool takePickedPoint(double& x, double& y);
    bool takePickedPointKeepMark(double& x, double& y);   // the point stays marked
    // Set when the solver refused to start a drag: the release then picks nothing.
    static bool suppressPickOnRelease;

    // ---- dragging with the solver (SymbolManagerDrag.cpp) ----
    int handleDrag(double x, double y, int button) override;
    // One row of the position protocol for a dragged point (switch "DBG_B_2D_PROT_POS").
    void writePositionProtocol(double x, double y, const char* name);
    bool dragInProgress() const {
        return dragPoint_ || dragLine_ || dragSegment_ || dragCircle_ || dragArc_;
    }
    // The plan a point drag follows along the point's recorded path; not owned, null: none.
    void setPathDrive(const PathDriveDefinition* definition) { pathDrive_ = definition; }
    const PathDriveDefinition* pathDrive() const { return pathDrive_; }

    // ---- redraw, view fitting and image export (SymbolManagerRedraw.cpp) ----
    // Fits the world window to every shown element that is not a constraint; no redraw.
    void zoomToFit();
    // kind 1 "ppm", 2 EPS, 3 PNG through "convert", 4 nothing, 5 BMP, 6 PNG dump of the canvas.
    // 1 when the whole file was written, 0 when the write failed or nothing was produced.
    int exportImage(int kind, const char* fileName);
    // What an export did: wrote the whole file; opened nothing (a name that cannot be opened or
    // that the kind refuses, a kind that writes no file); or could not write the file whole,
    // which then keeps its old bytes.
    enum class ImageExport { written, notOpened, notWritten };
    ImageExport exportImageFile(int kind, const char* fileName);
    void setShowScaleBar(bool on) { showScaleBar_ = on; }
    bool showScaleBar() const { return showScaleBar_; }
    double pathMarkerX() const { return pathMarkerX_; }
    double pathMarkerY() const { return pathMarkerY_; }
    double pathMarkerParam() const { return pathMarkerParam_; }
    // Debugging aid, off: each redraw first lays the first two vertices of the rigid shape
    // "platte" at the height of the parameter "distance".
    void setPlatteTestDisplay(bool on) { platteTestDisplay_ = on; }

    // ---- interactive creation of geometry and constraints (SymbolManagerCreate.cpp) ----
    // Each step takes the click in world units; the two-click steps open a step on the first
    // click and make their element on the second. None is returned while nothing was made.
    SymbolPoint* createPointAtClick(double x, double y, int fixed, PrincipleElement* parent);
    SymbolLine* createLineAtClick(double x, double y, int fixed, PrincipleElement* parent);
    SymbolCircle* createCircleAtClick(double x, double y, int fixed, PrincipleElement* parent);
    Wheel* createWheelAtClick(double x, double y, int fixed, PrincipleElement* parent);
    // The arc tangent to previewValue at the start; a bar from the start to the click when no
    // arc passes there. Both slots are emptied first. The element made takes the name when one
    // is given.
    void createArcAtClick(double x, double y, int fixed, PrincipleElement* parent, SymbolArc*& arc,
                          SimpleBar*& bar, const char* name = nullptr);
    void createSweepArcAtClick(double x, double y, double sweep, int fixed, PrincipleElement* parent,
                               SymbolArc*& arc, SimpleBar*& bar, const char* name = nullptr);
    // The constraints between marked elements; none, selection kept, while an operand is missing.
    SymbolCnsVtoV* createVtoVFromSelection(PrincipleElement* parent);
    SymbolCnsVslV* createVslVFromSelection(PrincipleElement* parent);
    SymbolCnsVeqV* createVeqVFromSelection(PrincipleElement* parent);
    SymbolCnsLtoL* createLtoLFromSelection(PrincipleElement* parent);
    SymbolCnsLagL* createLagLFromSelection(PrincipleElement* parent);
    SymbolCnsLeqL* createLeqLFromSelection(PrincipleElement* parent);
    SymbolCnsVonL* createVonLFromSelection(PrincipleElement* parent);
    SymbolCnsVonC* createVonCFromSelection(PrincipleElement* parent);
    SymbolCnsLtgC* createLtgCFromSelection(PrincipleElement* parent);
    SymbolCnsCtgC* createCtgCFromSelection(PrincipleElement* parent);
    // The preview of the open step, drawn in XOR so that drawing it again erases it.
    void drawRubberBand();
    void moveRubberBand(double x, double y);
    bool creationStepOpen() const { return creationStepOpen_ != 0; }
    double arcSweep() const { return arcSweep_; }
    void setArcSweep(double radians) { arcSweep_ = radians; }
    int previewShape() const { return previewShape_; }
    double previewValue() const { return previewValue_; }

    // ---- interactive creation of components (SymbolManagerComponents.cpp) ----
    SimpleBar* createBarAtClick(double x, double y, int fixed, PrincipleElement* parent,
                                const char* name = nullptr);
    SimpleSpring* createSpringAtClick(double x, double y, int fixed, PrincipleElement* parent);
    PiezoStick* createPiezoStickAtClick(double x, double y, int fixed, PrincipleElement* parent);
    ForceArrow* createForceArrowAtClick(double x, double y, int fixed, PrincipleElement* parent);
    LinearDriver* createLinearDriverAtClick(double x, double y, int fixed, PrincipleElement* parent);
    GenevaMec* createGenevaMecAtClick(double x, double y, int fixed, PrincipleElement* parent);
    // The joint made by this call, or none when nothing was made.
    SwivelJoint* createSwivelJointAtClick(double x, double y, int fixed, PrincipleElement* parent);
    SlidingJoint* createSlidingJointAtClick(double x, double y, int axisFixed, int fixed,
                                            PrincipleElement* parent);
    RigidJoint* createRigidJointAtClick(double x, double y, PrincipleElement* parent);
    void connectSelectedBars();
    void createFourBarAtClick(double x, double y);
    void startWheelPair(double x, double y);
    void createWheelPair(double x, double y, PrincipleElement* parent);
    void startDoubleLever(double x, double y);
    void createDoubleLever(double x, double y, PrincipleElement* parent);
    // The joint of one click of the bar chain (chainLastJoint afterwards).
    PrincipleElement* placeChainJoint(double x, double y, bool first);
    PtInLocPolar* createPtInLocPolarAtClick(double x, double y);

    // ---- contour tool (SymbolManagerContour.cpp) ----
    // One click of the shape-picking mode, or CloseShape at the contour's start.
    void shapePick(double x, double y, PrincipleElement* parent);
    SimpleBar* createDirectedBarAtClick(double x, double y, int fixed, PrincipleElement* parent,
                                        const char* name = nullptr);
    // The shape the next press starts takes this name (none: a counter name).
    void nameNextShape(const char* name) { nextShapeName_ = name ? name : ""; }
    // The piece that starts at the last press takes this name when the next press ends it, and
    // joins the piece before it smoothly (corner angle or tangency) when smooth is set.
    void describeNextPiece(const char* name, bool smooth);
    // Ends the newest piece of the open shape at (x, y) and leaves the contour open; the drawing
    // no longer builds on it. False without an open shape.
    bool endSimpleShapeOpen(double x, double y);
    // LineSegFrom_Pt: a press and release at the point, which is then joined to the newest
    // piece's end (or waits as contourJoinPoint); false in every case.
    bool addContourSegment(SymbolPoint* point);
    // ContourCornerFrom_Pt: false when no contour is open.
    bool addContourCorner(SymbolPoint* point, double radius, double style, bool given);
    SimpleShape* openSimpleShape() const;
    // The canvas cursor codes the right button cycles through in shape picking, with the
    // current index.
    const cursorShapeBuffer& cursorShapes() const { return cursorShapes_; }
    // The current code; 13 when the index lies past the end.
    int currentCursorShape() const;

    // Kinematics and traces.
    void clearKinematics();                            // stopAnim = 1; every point clears its samples
    void recordKinematics(double value);               // one sample of every free point; observer told
    void positionProtocol(bool start, bool stop, FILE* file, bool clear);   // every controlTrace

    // Text save: the whole drawing as command lines. False when an element could not be
    // written so that a command line reads it back: the rest is written, the element is named
    // on standard error.
    bool writeModelText(FILE* file);
    // While a save is open, a name unique among the saved elements (x, x._2, x._3 ...); else
    // ownName itself. The text lives as long as the save.
    const char* uniqueSaveName(const PrincipleElement* element, const std::string& ownName) override;
    void leaveSave();
    int saveNesting() const { return saveNesting_; }

    // Small helpers of the commands.
    static std::string namePart(const std::string& name, int index);
    // The solver's isSubFeatOf with both transfer objects; false when either has none.
    bool putInFeature(PrincipleElement* a, PrincipleElement* b);
    void setConstraintInactive(PrincipleElement* element);
    std::string addConditionalConstraint(const char* name, const std::vector<netDescr*>& conditions,
                                         const std::vector<int>& negations,
                                         const std::vector<netDescr*>& constraints) override;
    bool setAttributes(class AttributeList& list);     // "$DrawAssistant" or an element

    void setAnimationStep(double degrees);             // 0 -> 0.01
    void setFrameCount(int n);                         // <= 0 -> -1 (unlimited)
    int frameCount() const { return frameCount_; }
    void setSchemaLocation(const std::string& location) { schemaLocation_ = location; }
    const std::string& schemaLocation() const { return schemaLocation_; }
    std::string currentFileName() const { return currentFileName_; }
    // Set by the window after a save that wrote the file: only Open, Save and Save as bind
    // the drawing to a file, never the exports of tests or variant generation.
    void setCurrentFileName(const std::string& name) { currentFileName_ = name; }
    VARNSDK::Mechanism* exchangeModel() const;

    // Standard symbols.
    SymbolLine* horizLine() const override { return horizLine_; }
    SymbolParam* animationParam() const { return animationParam_; }
    // One of the twelve constants, in the order const0, const1, const2, constM1, constPI,
    // constMPI, constPI2, constMPI2, constPI4, const3PI4, constMPI4, constM3PI4.
    SymbolParam* standardConstant(int index) const override;
    static constexpr int kStandardConstantCount = 12;
    // The constant of exactly that value, or null.
    SymbolParam* standardConstantOf(double value) const;

    // A new PureShape of that name ("shape<n>" when null or empty) under the parent; it becomes
    // the open contour, the one the contour commands extend.
    PureShape* createPureShape(const char* name, PrincipleElement* parent) override;
    PureShape* openPureShape() const;                  // null when no contour is open
    bool closeContour() override;                      // closes and forgets it; false: none open

    // Contour building: while set, no element is picked (every pick tolerance is 0).
    bool pickingDisabled() const override { return pickingDisabled_; }
    void setPickingDisabled(bool on) { pickingDisabled_ = on; }

    int animationRunning() const { return animationRunning_; }
    // The running animation keeps the solver's change open: a change asked from outside it (a
    // property dialog, New, Open) would run inside that change and stall it. True while one
    // runs, after telling the listeners kStopAnimationFirst as the status text.
    bool refuseWhileAnimating();
    static constexpr const char* kStopAnimationFirst = "Stop the animation first.";
    int stopAnim() const { return stopAnim_; }
    void setStopAnim(int v) { stopAnim_ = v; }

    // Animation records.
    // While recording is on, every step of a line animation becomes a key frame of the exchange
    // model's animation "anim<number>", so another program can replay the motion.
    bool animationRecording() const { return animationRecording_ != 0; }
    void setAnimationRecording(bool on) { animationRecording_ = on ? 1 : 0; }
    void toggleAnimationRecording() { animationRecording_ = animationRecording_ ? 0 : 1; }
    unsigned animationNumber() const { return animationNumber_; }
    // A line animation starts: its frames go to the next animation. Gives the new number.
    unsigned beginAnimationRecord() { return ++animationNumber_; }
    double animationDuration() const { return animationDuration_; }
    double previousAnimationDuration() const { return previousAnimationDuration_; }
    // The duration so far becomes the previous one, after which the next animation begins.
    void setAnimationDuration(double seconds) {
        previousAnimationDuration_ = animationDuration_;
        animationDuration_ = seconds;
    }
    // One key frame of the current animation; nothing while recording is off.
    void recordAnimationFrame();

    // Relaxation.
    // Free spring ends follow their springs' forces, the drawing solved after every move, until
    // the forces vanish. quiet: no redraw per iteration. False, nothing done, while another
    // animation runs.
    bool forceBasedAnimation(bool quiet);
    // Overlapping object nodes are pushed apart and linked ones pulled together until nothing
    // moves; the solver is not involved. False, nothing done, while another animation runs.
    bool relaxNodes(bool quiet);

    // Animation drivers (SymbolManagerAnimate.cpp). Each runs its loop inside the calling event
    // handler; a stop request reaches it through DrawAssistant::flushScreen. A driver that started
    // leaves stopAnim at 1 however it ends, so the document is idle again; one refused because
    // another runs changes nothing.
    // Turns the line against the horizontal line by animationAglDeg per step, solving, sampling
    // kinematics and recording a key frame after each. severalLines: leave at the second failed
    // step. True when the loop ended through stopAnim.
    bool animateLine(SymbolLine* line, bool severalLines, bool interactive);
    // Swings the parameter between animationFrom and animationTo. True when the loop ended
    // through stopAnim, and at once while another driver runs.
    bool animateParameter(SymbolParam* parameter, bool stopOnFailure, bool interactive);
    // Animates the driving lines of the marked elements in turn; without any, relaxes the drawing.
    // False when the lines were there and the solver took not one step of them, and while another
    // animation runs.
    bool animateSelection(bool limited);
    // Consecutive frames of a run that the solver refused, counted from 1 in the order played,
    // and what refused them: the distinct lastRefusal texts of the solver, separated by "; ".
    struct RefusedFrames {
        int first = 0;
        int last = 0;
        std::string refusedBy;
    };
    // What the latest run of a driver (animateSelection: of all its lines) did: the frames it
    // played, the frames the solver took and those it refused, the runs of refused frames,
    // whether readAnimationData refused a range that only a stop request would end, the line
    // (from 1) at which a file driver stopped reading its file (0 when it read the whole file),
    // and the first captured frame file that was opened but not written whole (it keeps its old
    // bytes).
    struct AnimationOutcome {
        int frames = 0;
        int solved = 0;
        int refused = 0;
        bool endless = false;
        int unreadableLine = 0;
        std::vector<RefusedFrames> refusedRuns;
        std::string unwrittenFrame;
    };
    const AnimationOutcome& lastAnimation() const { return lastAnimation_; }
    // Whether a stop request can reach a running loop, as the window's Stop does through
    // flushScreen; true unless told. Without one, readAnimationData refuses a range that goes
    // round for ever, and the "Anim" command any animation without a frame count.
    void setStopRequestsPossible(bool possible) { stopRequestsPossible_ = possible; }
    bool stopRequestsPossible() const { return stopRequestsPossible_; }
    // Seconds and microseconds since 1970-01-01 UTC; the zone in minutes west of UTC and the
    // daylight-saving flag. Either out-record may be null. Always 0.
    struct WallTime {
        long seconds = 0;
        long microseconds = 0;
    };
    struct WallZone {
        int minutesWest = 0;
        int daylightSaving = 0;
    };
    static int wallClock(WallTime* time, WallZone* zone);
    double animationFrom() const { return animationFrom_; }
    double animationTo() const { return animationTo_; }
    void setAnimationRange(double from, double to) { animationFrom_ = from; animationTo_ = to; }
    int animationStepsBetween() const { return animationStepsBetween_; }
    void setAnimationStepsBetween(int steps) { animationStepsBetween_ = steps; }
    double animationStep() const { return animationAglDeg_; }
    // The first and second driving line animateSelection found (shared by all documents).
    static SymbolLine* firstDrivingLine();
    static SymbolLine* secondDrivingLine();
    // A deleted line is no driving line any more, in whichever document it was.
    static void forgetDrivingLine(const PrincipleElement* element);

    // Animation files and parameter sweeps (SymbolManagerAnimationFiles.cpp).
    // Sets the parameters row by row from an animation file (a step count, then rows of an index
    // and one value in degrees per parameter, one column per list entry; a null entry's column is
    // read and not applied), solving, redrawing and sampling kinematics after each row. False,
    // nothing moved, for a bad file (its fault printed on standard output) and while another
    // animation runs. The file stays open; the caller closes it.
    bool playAnimationFile(std::vector<SymbolParam*> parameters, FILE* file);
    // Moves the point along the rows of a point-data file (a row count, then "index x y" rows),
    // from row first to row last (counted from 1). first outside the rows: the row nearest the
    // point; last 0 or less: one full cycle; last beyond the rows: round and round until a stop
    // request, refused (lastAnimation().endless) when none can come. False, nothing moved, for a
    // bad file, a refused range, a null point and while another animation runs.
    bool readAnimationData(SymbolPoint* point, FILE* file, int first, int last);
    // Sweeps the parameter from `from` to `to` degrees in count samples (the caller has opened a
    // change on it); the sum of the squared distances of the list's check point from y = 0.4,
    // or -1 on failure.
    double sampleParameter(SymbolParam* parameter, double from, double to, int count,
                           const std::vector<PrincipleElement*>& elements);

    // Parameter optimisation (SymbolManagerOptimize.cpp).
    // Tunes the parameters whose type-ID is "Opt" so that the first point marked "Chk" keeps
    // close to y = 0.4 while the element marked "Drv" turns from -90 to 90 degrees (the measure
    // of sampleParameter): a random search over populationSize candidate settings, each step
    // moving the tuned values toward 0 or 1 by up to stepScale of their distance. Progress and
    // the final setting go to standard output; the best setting stays in the drawing, solved at
    // the driver's start angle. Runs until the measure is 0, a stop request or 100000 steps.
    // Nothing while an animation runs or when a role is missing; "Can't optimize!" for
    // populationSize or selectionPeriod below 1 and when the solver refuses the drive. A run
    // leaves the document idle (no animation running, stopAnim 1). False when no search ran.
    bool optimize(int populationSize, int selectionPeriod, double stepScale);

    // Variant generation (SymbolManagerVariants.cpp).
    // One range of a four-bar's link length; single: only `from`.
    struct variantRange {
        double from = 0.0;
        double to = 1.0;
        bool single = false;
    };
    // Writes one model file "generated/#a#b#c#.zvkm" per crank, coupler and rocker length on a
    // grid of 0.1 (lengths relative to the ground link; a + b + c below 1 is skipped), each with
    // its recorded full turn of the crank as "anim1"; every combination gets a trace line on
    // standard output. The drawing, its animation records, the recording flag and the solver
    // settings are as before afterwards, and the drawing is redrawn; the step angle stays 0.72
    // degrees. When "generated" cannot be made the generation says so on standard error and
    // writes nothing. Nothing while an animation runs.
    void generateVariants(variantRange a, variantRange b, variantRange c);

    // Exchange with outside programs (SymbolManagerExchange.cpp).
    // Cinderella export: the swivel joints as the solver's current plan constructs them and the
    // bars as segments, written to fileName with CR LF lines, shown through cat and compressed by
    // gzip into fileName + ".cdy" (the text file goes). When the file cannot be made, "Can't write
    // file" on standard output and nothing else happens.
    void exportCinderella(const std::string& fileName);
    // The point transfer objects the solver merges with the point, its representative first;
    // empty without a solver.
    std::vector<class CSTO2_point*> identicalPoints(SymbolPoint* point) const;
    // Writes the shown truss (joints, bars, supports, force arrows) to "cremonaIn.txt" in the
    // working directory, runs mkforceplan on it and tells every listener planFileWritten
    // ("cremonaOut.txt") once that file is there. An input file that cannot be written, or a
    // mkforceplan that is missing, fails or leaves no output, is reported on standard error and
    // no listener is told. False when no plan file was made.
    bool generateCremonaPlan();

    // Plan definitions and the built-in tests (SymbolManagerPlans.cpp).
    // Evaluation plans recorded by hand under a name and fixed in the solver by name. Each
    // operation answers true, or false with code set (300 to 311).
    // Makes the named definition the recording one, emptied when it is registered already.
    bool startPlanDef(int& code, const char* name);   // 304 one records, 300 no name
    bool stopPlanDef(int& code, const char* name);    // 301 unknown name, 303 not the recording one
    // Appends one step to the recording definition; words: evaluator kind name, the name of the
    // element the step computes, the names of its source elements. Kind and sources are not
    // checked against each other: the solver judges the plan when it is fixed.
    bool definePlanEntry(int& code, int wordCount, const char* const* words);
    // Fixes the definition in the solver ("plan fixed" on standard output). A plan the solver
    // refuses (311) is not left half-built in it: the solver plans by itself again, as it does
    // after a release.
    bool activatePlanDef(int& code, const char* name);    // 301 unknown name, 311 refused
    // Releases the solver's fixed plan, whichever it is ("plan unfixed").
    bool deactivatePlanDef(int& code, const char* name);  // 301 unknown name
    extPlanDef* planDefinition(const char* name) const;   // null when none has that name
    extPlanDef* runningPlanDefinition() const { return runningPlanDefinition_; }
    // The built-in fixed-plan test: the first call in a process lays five points and five
    // distances into this drawing and records a plan for them; calls alternate between fixing
    // ("test plan fixed") and releasing it ("test plan unfixed"). The plan lives for the process.
    void testPlan();
    // 0 the Cremona force plan, 1 testPlan, 2 delete everything and run the solver's parameter
    // search, 3 and 4 the wheel and gear-rack test linkages, anything else the Cinderella export
    // "cindy". False when the force plan was not made; the other tests answer true.
    bool runTest(int number);


    // Path analysis (SymbolManagerPathAnalysis.cpp).
    // Runs the drawing through its range of motion without a chosen driver: the free line
    // directions and sliding distances are stepped one at a time (a degree, 1/180), always the one
    // that moved most next, until the points are back where they began, 1000 steps, or nothing can
    // move. Every solved step goes into the paths of the points (empty list: every free point no
    // other point holds). The plan of the first driver without nested guesses becomes the
    // definition "masterPlan" and the path drive. replay: the first analysed point is then moved
    // along its path again while the zero finders write their protocol into "nst.txt". The
    // solver's settings are as before afterwards. False while another animation runs, and when
    // no driver can move.
    bool analysePath(const std::vector<SymbolPoint*>& points, bool replay);
    // Debugging aid, off: the lines "b64.axis" and "b56.axis" never drive, step 91 is announced,
    // and the replay follows the point "sBar4.pt2" instead of the first analysed point.
    void setPathAnalysisDebugHooks(bool on) { pathAnalysisDebugHooks_ = on; }


    // Export to the model file.
    // What an export did: whether the model file was written, and one message naming what the
    // file cannot hold (elements left out, locked distances); empty when it holds the drawing.
    struct ModelExport {
        bool written = false;
        std::string notSaved;
    };
    // Writes the drawing's joints, bars, wheels and their connections, each with a 2-D shape, as
    // a model file ("@stdout": standard output). exportMode 1 drops the animation records first,
    // 2 writes the positions and values of key frame 0 instead of the drawing's; trace reports
    // progress on standard output. The drawing, the current file name and the exchange model's
    // own shapes stay as they were.
    ModelExport exportMechanism(const std::string& fileName, int exportMode, bool trace);
    // Moves the points and parameters of the exchange model's component space number 1 to key
    // frame `frame` of every animation; nothing without animations or without that space.
    void exportHelper(int frame);

    // Import of a model file.
    // Replaces the drawing by the joints, bars, wheels and their connections of the component
    // space "cspace1" of a model file, and the exchange model's shapes by the file's. The file
    // is read in full first: when it cannot be read, or holds no "cspace1", the drawing, the
    // shapes and the current file name stay as they were and the answer is false. An object
    // whose parts are missing is left out with a message. On success the current file name
    // becomes fileName. trace: progress lines on standard output.
    bool importMechanism(const std::string& fileName, bool trace);
    // How many objects of the file the last successful import left out, each named on standard
    // error then; 0 when it opened the file whole (and before any import).
    int importLeftOut() const { return importLeftOut_; }
    // "pt" and digits: the id the model gives an element's points. A further point of a bar or
    // wheel with such an id is named "<element>.<id>"; any other id is the point's own name.
    static bool isModelPointId(const std::string& id);

private:
    // One step of an animation driver through the animation parameter: one solve at value, or
    // three around it when the solver's three-point switch is on; each solve is sampled with the
    // line direction code (lineStep) or 0. storeValue also writes each value into the animation
    // parameter itself. False when a solve failed.
    bool solveAnimationStep(double value, double signedStep, bool lineStep, SymbolParam& driver,
                            bool storeValue);
    // Counts the next frame of the running driver as taken or refused by the solver.
    void noteFrame(bool solved);
    AnimationOutcome lastAnimation_;
    bool stopRequestsPossible_ = true;
    void writeTestModel();   // action 9: "test.zvkm" with trace; what failed on standard error
    void createStandardSymbols();
    // No creation step open, every creation and drag reference null; a pair or chain reference
    // that held a destroyed element is cleared.
    void resetCreationState(const PrElList& destroyed);

    int interactionMode_ = 0;
    int creationType_ = 16;
    int effectiveType_ = 16;
    int modifierState_ = 0;
    int lastButton_ = 0;
    bool addToSelection_ = false;

    // Pointer interaction (SymbolManagerPointer.cpp).
    void creationDispatch(double x, double y);   // modes 0 and 1, left button
    void createChainStep(double x, double y);
    void computeEffectiveType();
    void rightButtonPick(PrincipleElement* element);   // menu, properties, or leaving the tool
    void pressScreenPosition(int& sx, int& sy) const;  // (pressX_, pressY_) on the screen; 0, 0 headless
    PrincipleElement* firstSelectedOfCreationKind() const;   // what mode 6 deletes
    bool rememberStepPoint(SymbolPoint* p, double& x, double& y);
    void joinChainJoint(SymbolPoint* joint, SymbolPoint* barEnd);
    void endChain();                                   // right button while a chain is open
    int pressPending_ = 0;
    double pressX_ = 0.0, pressY_ = 0.0;
    bool panActive_ = false;
    double panRefX_ = 0.0, panRefY_ = 0.0;
    bool rectangleSelecting_ = false;
    bool chainFirstClick_ = true;
    bool chainJointPending_ = true;
    double chainAnchorX_ = 0.0, chainAnchorY_ = 0.0;

    // Dragging (SymbolManagerDrag.cpp).
    bool endDrag();   // the release of a drag in progress; false when none runs
    double dragCentreX_ = 0.0, dragCentreY_ = 0.0;
    bool dragFixedPointFreed_ = false;
    double pathMarkerX_ = -1.0, pathMarkerY_ = -1.0, pathMarkerParam_ = -1.0;
    const PathDriveDefinition* pathDrive_ = nullptr;
    // The element the solver's open change was begun on (the drag's, or a path driver's).
    CSTransfObj* changeOpenOn_ = nullptr;
    // Position of the previous pointer event of a drag: the press, then each drag event.
    double previousPointerX_ = 0.0, previousPointerY_ = 0.0;
    void startDrag(double x, double y);
    void dragPointTo(double x, double y);
    void dragPointAlongPath(SymbolPoint* point, double x, double y);
    void dragLineTo(double x, double y);
    void dragRadiusTo(double x, double y);

    // Plan definitions (SymbolManagerPlans.cpp).
    // Deletes a definition where extPlanDef is complete, so this header needs only its name.
    struct PlanDefinitionDeleter {
        void operator()(extPlanDef* definition) const;
    };
    // Never removed while the document lives: a path drive may point into one.
    std::unordered_map<std::string, std::unique_ptr<extPlanDef, PlanDefinitionDeleter>> planDefinitions_;
    extPlanDef* runningPlanDefinition_ = nullptr;   // one of planDefinitions_, or null

    // Path analysis (SymbolManagerPathAnalysis.cpp).
    struct PathAnalysis;   // the working data of one analysis
    void collectPathDrivers(PathAnalysis& analysis, const std::vector<SymbolPoint*>& points);
    void choosePathMaster(PathAnalysis& analysis);
    void walkPaths(PathAnalysis& analysis);
    bool tryPathStep(PathAnalysis& analysis, std::size_t driver, int step);
    void recordPathStep(PathAnalysis& analysis, std::size_t driver, int step);
    void replayPath(PathAnalysis& analysis);
    // Drops every recorded path that a parameter of forgottenDrivers_ drove, in one walk over
    // the drawing, and empties the set.
    void forgetPathDrivers();
    // The parameters deleted since the last forgetPathDrivers. A deletion of many elements
    // (Clear, New, Open, closing the drawing) forgets them all in one walk at its end.
    PointerIndex<bool> forgottenDrivers_;
    // Whether a path analysis ever named a driver: until one does, no deletion has a path to
    // forget, and the deleted parameters are not collected.
    bool pathDriversRecorded_ = false;
    int deferredPathForgets_ = 0;
    bool pathAnalysisDebugHooks_ = false;
    // The path drive the last analysis made; shared so this header needs only its name.
    std::shared_ptr<PathDriveDefinition> analysedPathDrive_;

    // Redraw (SymbolManagerRedraw.cpp).
    bool showScaleBar_ = true;
    std::string frameFileFormat_ = "imgs/a%05d.bmp";
    void runPlatteTestDisplay();
    bool platteTestDisplay_ = false;
    void drawScaleBar();
    void captureFrame();
    bool exportEPS(const char* fileName);
    // The points the redraw puts aside, one list per drawing group; kept so a redraw allocates
    // nothing once the lists have grown to the drawing's size.
    std::vector<PrincipleElement*> pointsAside_[5];
    // Kinematics (SymbolManagerKinematics.cpp): the registered points in element order, for the
    // recording pass of every accepted drag move and animation step; found by their kind tags
    // again only after the element list has changed.
    const std::vector<SymbolPoint*>& registeredPoints();
    std::vector<SymbolPoint*> points_;
    bool pointsStale_ = true;
    friend class SymbolManagerTestAccess;   // tests pose as a running animation

    // Creation steps (SymbolManagerCreate.cpp).
    void openCreationStep(double x, double y);
    void drawPreview(bool traceArcs);   // one XOR pass of the preview; traceArcs: "wrtArc" lines
    double rubberStartX_ = 0.0, rubberStartY_ = 0.0, rubberEndX_ = 0.0, rubberEndY_ = 0.0;
    int previewPending_ = 0;
    int previewShape_ = 14;
    double previewValue_ = 0.0;
    double arcSweep_ = 1.5707963267948966;

    // Composite tools (SymbolManagerComponents.cpp).
    double pairFirstX_ = 0.0, pairFirstY_ = 0.0, pairSecondX_ = 0.0, pairSecondY_ = 0.0;
    template <class Seg, class Make>
    Seg* twoClickComponent(double x, double y, bool skipSlidingJoints, Make make);
    void pairStepClick(double x, double y, const char* afterFirst, const char* afterSecond,
                       int secondHalfType);
    void finishPairStep(int firstHalfType);
    SymbolPoint* pivotAt(PrincipleElement* remembered, double x, double y, PrincipleElement* parent);

    // Contour tool (SymbolManagerContour.cpp).
    cursorShapeBuffer cursorShapes_;
    // The piece of the current kind from the open step's start to (x, y), appended to shape.
    void makeContourPiece(double x, double y, SimpleShape* shape);

    // Creation, drag, pair and chain references of the interaction; none is owned.
    int creationStepOpen_ = 0;
    PrincipleElement* dragArc_ = nullptr;
    PrincipleElement* dragCircle_ = nullptr;
    PrincipleElement* dragLine_ = nullptr;
    PrincipleElement* dragSegment_ = nullptr;
    PrincipleElement* dragPoint_ = nullptr;
    PrincipleElement* stepFirstPoint_ = nullptr;
    PrincipleElement* stepSecondPoint_ = nullptr;
    PrincipleElement* contourJoinPoint_ = nullptr;
    PrincipleElement* openSimpleShape_ = nullptr;
    std::string nextShapeName_;       // of the shape the next press starts
    std::string nextPieceName_;       // of the contour piece the next press ends
    bool nextPieceSmooth_ = false;
    PrincipleElement* openPureShape_ = nullptr;
    PrincipleElement* openRigidShape_ = nullptr;
    PrincipleElement* pairFirstPoint_ = nullptr;
    PrincipleElement* pairSecondPoint_ = nullptr;
    PrincipleElement* chainLastJoint_ = nullptr;
    PrincipleElement* chainNewJoint_ = nullptr;
    PrElList elements_;
    PrElList selection_;
    cs_virtInterface2d* solver_ = nullptr;
    SymbolLine* horizLine_ = nullptr;
    SymbolParam* animationParam_ = nullptr;
    SymbolParam* standardConstants_[kStandardConstantCount] = {};
    DrawAssistant* drawAssistant_ = nullptr;
    DialogManager* dialogManager_ = nullptr;
    PopUpManager* popUpManager_ = nullptr;
    KinematicsObserver* kinematicsObserver_ = nullptr;
    ParameterPanel* parameterPanel_ = nullptr;
    CNFeatureInfo* solverOption_ = nullptr;
    std::vector<SymbolManagerListener*> listeners_;
    IInstructor* instructor_ = nullptr;
    std::unique_ptr<IInstructor> ownInstructor_;
    int animationRunning_ = 0;
    unsigned char animationRecording_ = 0;
    unsigned animationNumber_ = 0;
    double animationDuration_ = 0.0;
    double previousAnimationDuration_ = 0.0;
    int stopAnim_ = 1;
    double animationAglDeg_ = 0.3;
    int frameCount_ = -1;
    double animationFrom_ = 0.0;
    double animationTo_ = 1.0;
    int animationStepsBetween_ = -1;
    bool pickingDisabled_ = false;
    bool destroying_ = false;
    // The registry's indexes, so that naming, look-up and the deletion cascade stay linear in
    // the size of a drawing. Every registered element carries its registration
    // (PrincipleElement::registration: its node in elements_ and a serial that grows with
    // registration order, the order of elements_); the set of addresses answers for an element
    // that may have been deleted, whose registration can no longer be read.
    struct Registered {};
    PointerIndex<Registered> registered_;
    struct OwnNameOf {
        const std::string& operator()(const PrincipleElement* element) const;
    };
    NameIndex<PrincipleElement, OwnNameOf> byName_;
    // The elements that declared they refer to a target (dependOn) are kept in the target
    // (PrincipleElement::dependents); stale entries of deleted holders are skipped by their
    // serial and dropped now and then.
    PointerIndex<PrElList::Node*> selectedNodes_;
    unsigned long nextSerial_ = 0;
    void unregister(PrincipleElement* element);
    void appendToSelection(PrincipleElement* element);   // selection_ and its index
    // The live holders of the target in registration order, each once; the entry is dropped.
    std::vector<PrincipleElement*> takeHolders(const PrincipleElement* target);
    // The recorded holder is still registered as it was when it declared the dependency.
    bool isHolding(const PrincipleElement* holder, unsigned long serial) const;
    int saveNesting_ = 0;
    // While a save is open, what the save knows of each element, at the element's save slot:
    // the save's first walk numbers the elements in list order, so the save's look-ups read
    // dense arrays in about the order it writes instead of tables keyed by scattered addresses.
    mutable std::vector<PrincipleElement*> saveElements_;   // tells a valid slot from a stale one
    mutable std::vector<const char*> saveNames_;            // the unique save name, once asked
    // By slot: the first point of the element list whose connection records hold the point.
    mutable std::vector<SymbolPoint*> saveConnectedTo_;
    // The element's slot; one is appended for an element that has none.
    std::size_t saveSlotOf(const PrincipleElement* element) const;
    // The first element asked of each own name; a later one of that name gets "name._<n>".
    NameIndex<PrincipleElement, OwnNameOf> saveNameHolders_;
    // How many elements of a holder's name were asked, for the few names asked more than once.
    std::unordered_map<const PrincipleElement*, int> saveNameCounts_;
    std::deque<std::string> saveNameTexts_;   // the names made with "._<n>"; never move
    // While set, a save name not given yet is answered with the own name and not recorded, and
    // every answer is noted (slot, answer): the save catches each element's attribute lines
    // beside its connection lines, while the element is at hand, and keeps them only where the
    // names asked again in the save's own order give the same answers.
    bool saveNamesTentative_ = false;
    std::vector<std::pair<std::size_t, const char*>> tentativeNames_;
    VARNSDK::OwnerPtr<VARNSDK::Mechanism> exchangeModel_;
    std::string currentFileName_;
    int importLeftOut_ = 0;
    std::string schemaLocation_;
};
