// symbols/SymbolManagerComponents.cpp
//
// Interactive creation of bars and the other two-point components, joints, couplings, and the
// composite tools: four-bar, wheel pair, double lever, bar chain and polar points.
//
// Before editing: the two-click components share the open step of the geometry steps
// (openCreationStep, takePickedPoint); the wheel pair and the double lever keep that step open
// over their second click and switch the creation type to their second half, so the pointer
// dispatch calls createWheelPair / createDoubleLever for the third click.

#include "symbols/SymbolManager.h"

#include "elements/DirectionConnection.h"
#include "elements/ForceArrow.h"
#include "elements/GenevaMec.h"
#include "elements/LinearDriver.h"
#include "elements/PiezoStick.h"
#include "elements/PlaneHelpers.h"
#include "elements/PrincipleElement.h"
#include "elements/PtInLocPolar.h"
#include "elements/RigidJoint.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleSpring.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "elements/WheelCnct.h"
#include "elements/elementTypeCode.h"
#include "symbols/IInstructor.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The wheels of a pair mesh as gears (the contact's sense -1).
constexpr int kMeshingContact = -1;

// The second half of the three-click tools and the first half they return to.
constexpr int kWheelPairFirstHalf = ETC_wheelPair;        // 31
constexpr int kWheelPairSecondHalf = ETC_wheelPair + 1;   // 32
constexpr int kDoubleLeverFirstHalf = ETC_doubleLever;    // 33
constexpr int kDoubleLeverSecondHalf = ETC_doubleLever + 1;   // 34

// The (n+1)-th marked element of the class, in marking order.
template <class T>
T* nthSelected(const PrElList& selection, int n) {
    for (PrElList::Node* node = selection.head(); node; node = node->next)
        if (auto* e = dynamic_cast<T*>(node->element); e && n-- == 0) return e;
    return nullptr;
}

template <class T>
int countSelected(const PrElList& selection) {
    int count = 0;
    for (PrElList::Node* node = selection.head(); node; node = node->next)
        if (dynamic_cast<T*>(node->element)) ++count;
    return count;
}

SymbolPoint* asPoint(PrincipleElement* e) { return dynamic_cast<SymbolPoint*>(e); }

// The polar point's name: the carrier's name, ".pt" and a number.
std::string polarPointName(const PrincipleElement* carrier, std::size_t number) {
    return std::string(carrier->name()) + ".pt" + std::to_string(number);
}

}  // namespace

// ---- two-click components ----

// The shared two clicks of the segment components. The first click opens the step; the second
// makes the element from the start to the click (make), offers the remembered points the ends
// (a bar skips sliding joints, which reach bars only through the Connect tool), closes the step
// and empties the selection. Both remembered points are forgotten when the step closes, so a
// point that was not joined never reaches a later step.
template <class Seg, class Make>
Seg* SymbolManager::twoClickComponent(double x, double y, bool skipSlidingJoints, Make make) {
    if (!creationStepOpen_) {
        // A new step starts without points of an earlier one.
        stepFirstPoint_ = stepSecondPoint_ = nullptr;
        takePickedPoint(x, y);
        openCreationStep(x, y);
        return nullptr;
    }
    takePickedPoint(x, y);
    Seg* segment = make(rubberStartX_, rubberStartY_, x, y);
    if (segment != nullptr) {
        auto offer = [skipSlidingJoints](PrincipleElement* remembered, SymbolPoint* end) {
            SymbolPoint* point = asPoint(remembered);
            if (point == nullptr) return;
            if (skipSlidingJoints && dynamic_cast<SlidingJoint*>(point)) return;
            point->connect(end);
        };
        offer(stepFirstPoint_, segment->firstPoint());
        offer(stepSecondPoint_, segment->secondPoint());
    }
    stepFirstPoint_ = stepSecondPoint_ = nullptr;
    creationStepOpen_ = 0;
    deselectAll();
    return segment;
}

SimpleBar* SymbolManager::createBarAtClick(double x, double y, int fixed, PrincipleElement* parent,
                                           const char* name) {
    instructor()->showInstruction("Select location of second point of bar.");
    const bool completing = creationStepOpen_ != 0;
    SimpleBar* bar = twoClickComponent<SimpleBar>(
        x, y, true, [&](double x1, double y1, double x2, double y2) {
            return createBar(x1, y1, x2, y2, fixed, name, parent);
        });
    if (completing) instructor()->showInstruction("Select location of first point of bar.");
    return bar;
}

SimpleSpring* SymbolManager::createSpringAtClick(double x, double y, int fixed,
                                                 PrincipleElement* parent) {
    return twoClickComponent<SimpleSpring>(
        x, y, false, [&](double x1, double y1, double x2, double y2) {
            return createSpring(x1, y1, x2, y2, fixed, nullptr, parent);
        });
}

PiezoStick* SymbolManager::createPiezoStickAtClick(double x, double y, int fixed,
                                                   PrincipleElement* parent) {
    return twoClickComponent<PiezoStick>(
        x, y, false, [&](double x1, double y1, double x2, double y2) {
            return createPiezoStick(x1, y1, x2, y2, fixed, nullptr, parent);
        });
}

ForceArrow* SymbolManager::createForceArrowAtClick(double x, double y, int fixed,
                                                   PrincipleElement* parent) {
    // Built directly rather than through the factory, which would also set a colour: the
    // interactive arrow keeps its class's own.
    return twoClickComponent<ForceArrow>(
        x, y, false, [&](double x1, double y1, double x2, double y2) {
            auto* arrow = new ForceArrow(true, x1, y1, x2, y2, this, parent);
            if (fixed != 0) arrow->toggleFixed();
            return arrow;
        });
}

LinearDriver* SymbolManager::createLinearDriverAtClick(double x, double y, int fixed,
                                                       PrincipleElement* parent) {
    return twoClickComponent<LinearDriver>(
        x, y, false, [&](double x1, double y1, double x2, double y2) {
            return createLinearDriver(x1, y1, x2, y2, fixed, nullptr, parent);
        });
}

GenevaMec* SymbolManager::createGenevaMecAtClick(double x, double y, int fixed,
                                                 PrincipleElement* parent) {
    return twoClickComponent<GenevaMec>(
        x, y, false, [&](double x1, double y1, double x2, double y2) {
            return createGenevaMec(x1, y1, x2, y2, fixed, nullptr, parent);
        });
}

// ---- joints ----

SwivelJoint* SymbolManager::createSwivelJointAtClick(double x, double y, int fixed,
                                                     PrincipleElement* parent) {
    const int marked = countSelectedPoints();
    if (marked > 1) {
        std::printf("more than 1 point selected\n");
        return nullptr;
    }
    if (marked == 0) {
        SwivelJoint* joint = createSwivelJoint(x, y, fixed, nullptr, parent);
        stepFirstPoint_ = joint;
        return joint;
    }
    SymbolPoint* point = firstSelectedPoint(0);
    SwivelJoint* joint = nullptr;
    // A joint on a joint would only double it: nothing is made then.
    if (dynamic_cast<SwivelJoint*>(point) == nullptr) {
        joint = createSwivelJoint(point->x(), point->y(), fixed, nullptr, parent);
        stepFirstPoint_ = joint;
        if (joint != nullptr) joint->connect(point);
    }
    deselectAll();
    return joint;
}

SlidingJoint* SymbolManager::createSlidingJointAtClick(double x, double y, int axisFixed, int fixed,
                                                       PrincipleElement* parent) {
    SlidingJoint* joint = nullptr;
    if (countSelected<SimpleBar>(selection_) <= 1) {
        joint = createSlidingJoint(x, y, 0.0, nthSelected<SimpleBar>(selection_, 0), axisFixed,
                                   fixed, nullptr, parent);
    } else {
        std::printf("more than 1 bar selected\n");
    }
    deselectAll();
    return joint;
}

RigidJoint* SymbolManager::createRigidJointAtClick(double x, double y, PrincipleElement* parent) {
    const int marked = countSelectedPoints();
    if (marked > 1) {
        std::printf("more than 1 point selected\n");
        return nullptr;
    }
    RigidJoint* joint = nullptr;
    if (marked == 0) {
        joint = createRigidJoint(x, y, 0, nullptr, parent);
    } else {
        SymbolPoint* point = firstSelectedPoint(0);
        joint = createRigidJoint(point->x(), point->y(), 0, nullptr, parent);
        if (joint != nullptr) joint->connect(point);
        deselectAll();
    }
    if (joint != nullptr) stepFirstPoint_ = joint;
    return joint;
}

void SymbolManager::connectSelectedBars() {
    if (selection_.count() != 2) return;
    PrincipleElement* first = selection_.head()->element;
    PrincipleElement* second = selection_.head()->next->element;
    if (connectBars(first, second)) deselectAll();
}

// ---- four-bar linkage ----

void SymbolManager::createFourBarAtClick(double x, double y) {
    SwivelJoint* j1 = createSwivelJoint(x, y, 0, nullptr, nullptr);
    SwivelJoint* j2 = createSwivelJoint(x + 0.75, y, 0, nullptr, nullptr);
    SwivelJoint* j3 = createSwivelJoint(x, y + 0.2, 0, nullptr, nullptr);
    SwivelJoint* j4 = createSwivelJoint(x + 0.75, y + 0.75, 0, nullptr, nullptr);
    if (j1) j1->setFixed(1);
    if (j2) j2->setFixed(1);
    // The two-point bar form joins each joint to the bar end on its side.
    createBar(j1, j3, 0, nullptr, nullptr);
    createBar(j3, j4, 0, nullptr, nullptr);
    createBar(j4, j2, 0, nullptr, nullptr);
}

// ---- wheel pair and double lever ----

// The first two clicks of both three-click tools: the first opens the step, the second stores
// both positions and points and moves the creation type to the tool's second half.
void SymbolManager::pairStepClick(double x, double y, const char* afterFirst,
                                  const char* afterSecond, int secondHalfType) {
    if (!creationStepOpen_) {
        stepFirstPoint_ = stepSecondPoint_ = nullptr;
        takePickedPoint(x, y);
        instructor()->showInstruction(afterFirst);
        openCreationStep(x, y);
        return;
    }
    takePickedPoint(x, y);
    instructor()->showInstruction(afterSecond);
    pairFirstX_ = rubberStartX_;
    pairFirstY_ = rubberStartY_;
    pairFirstPoint_ = stepFirstPoint_;
    pairSecondX_ = x;
    pairSecondY_ = y;
    pairSecondPoint_ = stepSecondPoint_;
    // Set directly: choosing a type through setCreationType would close the open step.
    creationType_ = effectiveType_ = secondHalfType;
}

// The end of both three-click tools: solve once, close the step, empty the selection, forget
// every remembered point and return to the tool's first half.
void SymbolManager::finishPairStep(int firstHalfType) {
    makeConsistent(nullptr);
    creationStepOpen_ = 0;
    deselectAll();
    pairFirstPoint_ = pairSecondPoint_ = nullptr;
    stepFirstPoint_ = stepSecondPoint_ = nullptr;
    creationType_ = effectiveType_ = firstHalfType;
}

// The joint a centre or pivot is held by: the remembered point, else a fixed swivel joint made
// there under the joint step's selection rules (which may make none).
SymbolPoint* SymbolManager::pivotAt(PrincipleElement* remembered, double x, double y,
                                    PrincipleElement* parent) {
    if (SymbolPoint* point = asPoint(remembered)) return point;
    return createSwivelJointAtClick(x, y, 1, parent);
}

void SymbolManager::startWheelPair(double x, double y) {
    pairStepClick(x, y, "Select second wheel center.", "Select diameter ratio.",
                  kWheelPairSecondHalf);
}

void SymbolManager::createWheelPair(double x, double y, PrincipleElement* parent) {
    if (!creationStepOpen_) {
        instructor()->showInstruction("Select first wheel center.");
        openCreationStep(x, y);
        return;
    }
    // r1 + r2 = the centre distance: the wheels touch from outside. A third click on the first
    // centre or beyond the second would give a wheel of no or negative radius, so it is refused
    // and the step waits for another.
    const double centreDistance = std::hypot(pairSecondX_ - pairFirstX_, pairSecondY_ - pairFirstY_);
    const double r1 = std::hypot(x - rubberStartX_, y - rubberStartY_);
    if (!(r1 > 0.0 && r1 < centreDistance)) {
        instructor()->showInstruction("Select diameter ratio.");
        return;
    }
    instructor()->showInstruction("Select first wheel center.");
    const double r2 = centreDistance - r1;
    double d = 0.0, angle = 0.0;
    lineThroughPoints(pairFirstX_, pairFirstY_, pairSecondX_, pairSecondY_, d, angle);

    Wheel* w1 = createWheel(pairFirstX_, pairFirstY_, r1, angle, 0, nullptr, parent);
    Wheel* w2 = createWheel(pairSecondX_, pairSecondY_, r2, angle, 0, nullptr, parent);
    if (w1 != nullptr && w2 != nullptr) new WheelCnct(w1, w2, kMeshingContact, this, nullptr);

    // Each centre on the point picked for it, else on a new fixed joint.
    if (w1 != nullptr) {
        if (SymbolPoint* holder = pivotAt(pairFirstPoint_, pairFirstX_, pairFirstY_, parent))
            holder->connect(w1->rim()->center());
        pairFirstPoint_ = nullptr;
    }
    if (w2 != nullptr) {
        if (SymbolPoint* holder = pivotAt(pairSecondPoint_, pairSecondX_, pairSecondY_, parent))
            holder->connect(w2->rim()->center());
        pairSecondPoint_ = nullptr;
    }
    finishPairStep(kWheelPairFirstHalf);
}

void SymbolManager::startDoubleLever(double x, double y) {
    pairStepClick(x, y, "Select second point of double lever.",
                  "Select third point of double lever.", kDoubleLeverSecondHalf);
}

void SymbolManager::createDoubleLever(double x, double y, PrincipleElement* parent) {
    instructor()->showInstruction("Select first point of double lever.");
    if (!creationStepOpen_) {
        openCreationStep(x, y);
        return;
    }
    SimpleBar* b1 = createBar(pairFirstX_, pairFirstY_, pairSecondX_, pairSecondY_, 0, nullptr, parent);
    SimpleBar* b2 = createBar(pairSecondX_, pairSecondY_, x, y, 0, nullptr, parent);
    if (b1 != nullptr && b2 != nullptr) {
        // Keeps the angle between the arms.
        createDirectionConnection(b1, b2);
        // Both arms turn on one pivot at the second click; the first click's point stays apart.
        if (SymbolPoint* pivot = pivotAt(pairSecondPoint_, pairSecondX_, pairSecondY_, parent)) {
            pivot->connect(b1->secondPoint());
            pivot->connect(b2->firstPoint());
        }
    }
    finishPairStep(kDoubleLeverFirstHalf);
}

// ---- bar chain ----

PrincipleElement* SymbolManager::placeChainJoint(double x, double y, bool first) {
    if (countSelected<SimpleBar>(selection_) > 0) {
        PrincipleElement* joint = nullptr;
        if (modifierState_ == 1) {
            joint = createSlidingJointAtClick(x, y, 1, 0, nullptr);
        } else if (modifierState_ == 2) {
            joint = createSlidingJointAtClick(x, y, 0, 0, nullptr);
        } else if (SlidingJoint* slider = createSlidingJointAtClick(x, y, 1, 0, nullptr)) {
            // The swivel sits where the slider landed (the foot of the click on the bar), so the
            // chain's next bar starts on the bar and the coincidence holds from the start.
            SwivelJoint* swivel = createSwivelJoint(slider->x(), slider->y(), 0, nullptr, nullptr);
            if (swivel != nullptr) swivel->connect(slider);
            joint = swivel;
        }
        chainLastJoint_ = chainNewJoint_ = joint;
    } else if (countSelected<Wheel>(selection_) > 0) {
        // A wheel is no chain joint: the chain stays where it was.
    } else if (countSelectedPoints() > 0) {
        chainLastJoint_ = first ? stepFirstPoint_ : stepSecondPoint_;
        // This click's joint was not made by the tool, so a right click must not remove it.
        chainNewJoint_ = nullptr;
    } else {
        SwivelJoint* joint = createSwivelJointAtClick(x, y, modifierState_ == 1 ? 1 : 0, nullptr);
        chainLastJoint_ = chainNewJoint_ = joint;
    }
    deselectAll();
    return chainLastJoint_;
}

// ---- points in local polar coordinates ----

PtInLocPolar* SymbolManager::createPtInLocPolarAtClick(double x, double y) {
    PtInLocPolar* point = nullptr;
    if (auto* wheel = dynamic_cast<Wheel*>(firstSelectedOfType(ETC_wheel, 0))) {
        if (wheel->hitRim(x, y)) wheel->projectOnRim(x, y);
        SymbolPoint* centre = wheel->rim()->center();
        SymbolParam* direction = wheel->referenceDirection();
        const double r = std::hypot(x - centre->x(), y - centre->y());
        const double phi = std::atan2(y - centre->y(), x - centre->x()) - direction->getValue();
        std::vector<PrincipleElement*> existing;
        wheel->polarDependents(existing);
        const std::string name = polarPointName(wheel, existing.size() + 2);
        point = createPtInLocPolar(centre, direction, r, phi, name.c_str(), wheel);
        if (point != nullptr) {
            point->setLine(wheel->referenceLine());
            wheel->addPolarDependent(point);
        }
    } else if (SimpleBar* bar = nthSelected<SimpleBar>(selection_, 0)) {
        if (bar->hitTest(x, y)) bar->projectPoint(x, y, true);
        SymbolPoint* origin = bar->firstPoint();
        const double r = std::hypot(x - origin->x(), y - origin->y());
        const double phi = std::atan2(y - origin->y(), x - origin->x()) - bar->angle();
        std::vector<PrincipleElement*> existing;
        bar->polarDependents(existing);
        const std::string name = polarPointName(bar, existing.size() + 3);
        point = createPtInLocPolar(origin, bar->axis()->directionParam(), r, phi, name.c_str(), bar);
        if (point != nullptr) {
            point->setLine(bar->axis());
            bar->addPolarDependent(point);
        }
    }
    if (point != nullptr) deselectAll();
    return point;
}
