// tests/planar/cn2_networkTest.cpp
//
// A small planar network in one manager: every element registers, links to its neighbours, and
// leaves through the kill protocol with the parts and internals it made. Run under the address
// and leak sanitizers, the destruction of the manager shows that nothing is left behind.
#include "PlanarNetTestSupport.h"

#include "network/graph/cn_arg.h"
#include "planar/CSConfigInfo.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"

#include <gtest/gtest.h>

using planar_test::RecordingCircle;
using planar_test::RecordingPoint;

namespace {

line_obj alongX(double y)
{
    line_obj l;
    l.base = point_obj(0.0, y);
    l.dir = point_obj(1.0, 0.0);
    return l;
}

}  // namespace

// A crank A-B of length 2 with B on a circle, a guide line G through A, a line H parallel to it
// at distance 3, and a half-plane hint over A, B and the circle's centre.
class cn2_network : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = manager.numElements();
        a = new cn2_pt(&transferA, &manager, "A");
        b = new cn2_pt(&transferB, &manager, "B");
        g = new cn2_line(alongX(0.0), &manager, "G");
        h = new cn2_line(alongX(3.0), &manager, "H");
        c = new cn2_crcl(&transferC, &manager, "C", nullptr, nullptr);
        crank = new cn2_vtov(a, b, new cn_arg(2.0, &manager, "len"), &manager, "");
        onCircle = new cn2_vinc(b, c, &manager, "");
        onGuide = new cn2_vinl(a, g, &manager, "");
        parallel = new cn2_lpdl(g, h, new cn_arg(3.0, &manager, "gap"), &manager, "");
        hint = new cn2_xhs3Pts(a, b, c->midPoint(), &tag, &manager, "");
    }

    CSConfigInfo2_True tag;
    RecordingPoint transferA{0.0, 0.0};
    RecordingPoint transferB{2.0, 0.0};
    RecordingCircle transferC{4.0, 0.0, 2.0};
    CNManager manager;   // after the transfer objects and the tag: destroyed before them
    int base = 0;
    cn2_pt* a = nullptr;
    cn2_pt* b = nullptr;
    cn2_line* g = nullptr;
    cn2_line* h = nullptr;
    cn2_crcl* c = nullptr;
    cn2_vtov* crank = nullptr;
    cn2_vinc* onCircle = nullptr;
    cn2_vinl* onGuide = nullptr;
    cn2_lpdl* parallel = nullptr;
    cn2_xhs3Pts* hint = nullptr;
};

// Points 5 elements each (point, 2 arguments, 2 part constraints), lines 3 (line, direction,
// part constraint), the circle 9 (circle, its point's 5, radius, 2 part constraints), the two
// distance arguments, the five constraints and the parallel's internal argument and angle.
TEST_F(cn2_network, EveryElementIsRegistered)
{
    EXPECT_EQ(manager.numElements() - base, 5 + 5 + 3 + 3 + 9 + 2 + 5 + 2);
    for (cn_element* e : {static_cast<cn_element*>(a), static_cast<cn_element*>(parallel->getAngleCns()),
                          static_cast<cn_element*>(hint), static_cast<cn_element*>(c->radius())})
        EXPECT_TRUE(manager.isRegistered(e)) << e->getName();
    EXPECT_EQ(manager.findObjectByName("C.MP.Y"), c->midPoint()->yArg());
    EXPECT_EQ(manager.findConstraintByName("A_to_B"), crank);
}

TEST_F(cn2_network, ConstraintsAreUsersOfTheirObjects)
{
    // a: two part constraints, the crank, the guide and the hint.
    EXPECT_EQ(a->numUsers(), 5);
    EXPECT_TRUE(crank->hasObject(b));
    EXPECT_EQ(parallel->getAngleCns()->getWholes().count(), 1u);
    EXPECT_EQ(g->direction()->numUsers(), 2);   // its part constraint and the internal angle
    // The configuration holds as built.
    for (cn_constr* k : {static_cast<cn_constr*>(crank), static_cast<cn_constr*>(onCircle),
                         static_cast<cn_constr*>(onGuide), static_cast<cn_constr*>(parallel),
                         static_cast<cn_constr*>(hint), static_cast<cn_constr*>(parallel->getAngleCns())})
        EXPECT_EQ(k->holds(1), 1) << k->getName();
}

TEST_F(cn2_network, KillingAPointTakesItsPartsAndConstraints)
{
    const int before = manager.numElements();
    b->killYourSelf(0);
    // b's 5 elements, the crank, the point-on-circle and the hint.
    EXPECT_EQ(manager.numElements(), before - 8);
    EXPECT_EQ(manager.findConstraintByName("A_to_B"), nullptr);
    EXPECT_EQ(a->numUsers(), 3);
    EXPECT_NE(manager.findObjectByName("len"), nullptr);   // the argument lives on
}

TEST_F(cn2_network, KillingALineTakesTheParallelWithItsInternals)
{
    const int before = manager.numElements();
    h->killYourSelf(0);
    // h's 3 elements, the parallel, its internal argument and angle.
    EXPECT_EQ(manager.numElements(), before - 6);
    EXPECT_EQ(manager.findObjectByName("parallel"), nullptr);
    EXPECT_EQ(g->direction()->numUsers(), 1);
}

TEST_F(cn2_network, LosingACoordinateKillsThePoint)
{
    const int before = manager.numElements();
    a->xArg()->killYourSelf(0);
    // a's 5 elements, the crank, the guide and the hint.
    EXPECT_EQ(manager.numElements(), before - 8);
    EXPECT_EQ(manager.findObjectByName("A"), nullptr);
    EXPECT_EQ(manager.findObjectByName("A.Y"), nullptr);
}

TEST_F(cn2_network, KillingTheCircleTakesItsMidPoint)
{
    const int before = manager.numElements();
    c->killYourSelf(0);
    // The circle's 9 elements, the point-on-circle and the hint.
    EXPECT_EQ(manager.numElements(), before - 11);
    EXPECT_EQ(manager.findObjectByName("C.MP"), nullptr);
}

TEST_F(cn2_network, KillingTheParallelAloneKeepsTheLines)
{
    const int before = manager.numElements();
    parallel->killYourSelf(0);
    EXPECT_EQ(manager.numElements(), before - 3);
    EXPECT_EQ(g->direction()->numUsers(), 1);
    EXPECT_EQ(h->direction()->numUsers(), 1);
}

TEST_F(cn2_network, ManagerResetKillsTheWholeNetwork)
{
    manager.resetNet();
    EXPECT_EQ(manager.objectTable().count(), 1);   // only the new root
    EXPECT_EQ(manager.findObjectByName("A"), nullptr);
}
