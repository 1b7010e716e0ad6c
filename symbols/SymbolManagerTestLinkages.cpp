// symbols/SymbolManagerTestLinkages.cpp
//
// Fixed example mechanisms laid into the current drawing: the four-bar linkage the variant
// generation starts from, and the wheel-contact and gear-rack tests of the test dispatch.
//
// Before editing: nothing here clears, solves or redraws the drawing; the elements are named
// exactly, so a second call gets "_new" names from the element naming.
#include "symbols/SymbolManager.h"

#include "elements/GearRackConnection.h"
#include "elements/PtInLocPolar.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "elements/WheelCnct.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A swivel joint of the test linkages: named, top-level, fixed when asked.
SwivelJoint* joint(SymbolManager* owner, const char* name, double x, double y, bool fixed) {
    SwivelJoint* j = new SwivelJoint(x, y, name, owner, nullptr);
    if (fixed) j->setFixed(1);
    return j;
}

// A polar point "<wheel>.pt2" on the wheel's rim at (x, y), turning with the wheel: distance and
// angle measured from the wheel's centre.
void rimPoint(SymbolManager* owner, Wheel* wheel, double x, double y) {
    SymbolPoint* centre = wheel->rim()->center();
    const double r = std::hypot(x - centre->x(), y - centre->y());
    const double phi = std::atan2(y - centre->y(), x - centre->x());
    const std::string name = wheel->ownName() + ".pt2";
    auto* point = new PtInLocPolar(centre, wheel->referenceDirection(), r, phi, name.c_str(),
                                   owner, nullptr);
    wheel->addPolarDependent(point);
}

}  // namespace

void SymbolManager::buildFourBar(SwivelJoint*& swj1, SwivelJoint*& swj2, SwivelJoint*& swj3,
                                 SwivelJoint*& swj4, SimpleBar*& bar1, SimpleBar*& bar2,
                                 SimpleBar*& bar3) {
    // Ground pivots at (0, 0) and (1, 0), coupler from (0, 1) to (1, 1): a unit square.
    swj1 = joint(this, "swj1", 0.0, 0.0, true);
    swj2 = joint(this, "swj2", 1.0, 0.0, true);
    swj3 = joint(this, "swj3", 0.0, 1.0, false);
    swj4 = joint(this, "swj4", 1.0, 1.0, false);
    bar1 = createBar(swj1, swj3, 0, "bar1", nullptr);
    bar2 = createBar(swj3, swj4, 0, "bar2", nullptr);
    bar3 = createBar(swj4, swj2, 0, "bar3", nullptr);
}

WheelCnct* SymbolManager::wheelConnectionTest() {
    std::printf("WheelConnectionTest\n");
    SwivelJoint* pivot1 = joint(this, "Swj1", -0.2, 0.0, true);
    SwivelJoint* pivot2 = joint(this, "Swj2", 1.2, 0.0, true);
    auto* wheel1 = new Wheel(-0.2, 0.0, 0.75, 0.0, "Wheel1", this, nullptr);
    auto* wheel2 = new Wheel(1.2, 0.0, 0.4, 0.0, "Wheel2", this, nullptr);
    pivot1->connect(wheel1->rim()->center());
    pivot2->connect(wheel2->rim()->center());
    // On top of the first wheel's rim.
    rimPoint(this, wheel1, -0.2, 0.75);
    return new WheelCnct(wheel1, wheel2, 1, this, nullptr);
}

void SymbolManager::gearRackConnectionTest() {
    std::printf("GearRackConnectionTest\n");
    SwivelJoint* pivot = joint(this, "swj", 0.5, 0.0, true);
    auto* wheel = new Wheel(0.5, 0.0, 0.2, 0.0, "Wheel1", this, nullptr);
    pivot->connect(wheel->rim()->center());
    rimPoint(this, wheel, 0.5, 0.2);

    // The rack runs under the wheel, touching its rim; its axis keeps its direction.
    auto* rack = new SimpleBar(-0.5, -0.2, 1.5, -0.2, "sBar1", this, nullptr);
    rack->axis()->setFixed(1);
    // Nine teeth at tenths of the rack's length from its first end. All request the same name,
    // so the naming makes each unique.
    const std::string toothName = rack->ownName() + ".pt2";
    for (int i = 1; i <= 9; ++i) {
        auto* tooth = new PtInLocPolar(rack->firstPoint(), rack->axis()->directionParam(),
                                       i * 0.1 * rack->length(), 0.0, toothName.c_str(), this,
                                       nullptr);
        rack->addPolarDependent(tooth);
    }
    new GearRackConnection(rack, wheel, this, nullptr);
}
