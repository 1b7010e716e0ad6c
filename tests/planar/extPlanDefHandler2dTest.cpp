// tests/planar/extPlanDefHandler2dTest.cpp
//
// The planar recorded-plan handler: every planar kind rebuilds the step of its class over the
// constraints it is given, wrong elements give one error line and no step, the recorded
// configuration is taken only within the step's count, calcConfig agrees with what the point
// steps compute from the picture, and a recorded four-bar plan rebuilt through the handler moves
// the mechanism exactly as the plan it was recorded from.
#include "PlanarNetTestSupport.h"
#include "TransferTestObjects.h"

#include "network/CNManager.h"
#include "network/graph/cn_arg.h"
#include "network/containers/cn_list.h"
#include "network/plans/ev_base.h"
#include "network/plans/ev_compos.h"
#include "network/plans/extPlanDef.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"
#include "planar/ev2_line.h"
#include "planar/ev2_point.h"
#include "planar/extPlanDefHandler2d.h"
#include "planar/normAngle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using planar_test::RecordingPoint;
using planar_test::TestLine;
using planar_test::TestPoint;

namespace {

std::string makeError(const char* kind, const char* target, const char* message)
{
    return std::string("ERROR: extPlanDefHandler2d::makeConstructor(") + kind + ", " + target + ") -> " + message + "\n";
}

// The constraints the way the solver's replay hands them over: each recorded constraint pushed to
// the front, so they stand in reverse of the step's order.
void pushRecorded(cn_list& list, const std::vector<cn_constr*>& stepOrder)
{
    for (cn_constr* constraint : stepOrder)
        list.pushFront(listEntry(constraint));
}

// One picture holding a target of every class and, for each, constraints of every kind that a
// planar step of that target takes. Names are those of the constraint table below.
//   points:  P (1, 2) the target, A (0, 0), B (4, 0)
//   lines:   L through (0, 3) the target, M1 the x axis shifted to y = -1, M2 the vertical x = 3
//   circles: C centre (2, 2) r 1 the target, E1 centre (6, 5) r 1.5, E2 centre (-4, 3) r 1
//   directions: D (1, 1) the target, F (1, 0); argument X the target of the argument steps.
class Picture {
public:
    CNManager manager;
    cn2_pt *P, *A, *B;
    cn2_line *L, *M1, *M2;
    cn2_crcl *C, *E1, *E2;
    cn2_dir *D, *F;
    cn_arg* X;
    std::map<std::string, cn_constr*> cns;

    Picture()
    {
        P = new cn2_pt(1.0, 2.0, &manager, "P");
        A = new cn2_pt(0.0, 0.0, &manager, "A");
        B = new cn2_pt(4.0, 0.0, &manager, "B");
        L = line(point_obj(0.0, 3.0), point_obj(1.0, 0.2), "L");
        M1 = line(point_obj(0.0, -1.0), point_obj(1.0, 0.0), "M1");
        M2 = line(point_obj(3.0, 0.0), point_obj(0.0, 1.0), "M2");
        C = circle(point_obj(2.0, 2.0), 1.0, "C");
        E1 = circle(point_obj(6.0, 5.0), 1.5, "E1");
        E2 = circle(point_obj(-4.0, 3.0), 1.0, "E2");
        D = new cn2_dir(point_obj(1.0, 1.0), &manager, "D");
        F = new cn2_dir(point_obj(1.0, 0.0), &manager, "F");
        X = new cn_arg(1.0, &manager, "X");

        cns["vtovAP"] = new cn2_vtov(A, P, value(2.2), &manager, "vtovAP");
        cns["vtovBP"] = new cn2_vtov(B, P, value(3.6), &manager, "vtovBP");
        cns["vinlP1"] = new cn2_vinl(P, M1, &manager, "vinlP1");
        cns["vinlP2"] = new cn2_vinl(P, M2, &manager, "vinlP2");
        cns["vincP1"] = new cn2_vinc(P, E1, &manager, "vincP1");
        cns["vincP2"] = new cn2_vinc(P, E2, &manager, "vincP2");
        cns["vslvAP"] = new cn2_vslv(A, P, value(1.1), &manager, "vslvAP");
        cns["vslvBP"] = new cn2_vslv(B, P, value(2.6), &manager, "vslvBP");

        cns["vinlAL"] = new cn2_vinl(A, L, &manager, "vinlAL");
        cns["vinlBL"] = new cn2_vinl(B, L, &manager, "vinlBL");
        cns["dagdL"] = new cn2_dagd(F, L->direction(), value(0.2), &manager, "dagdL");
        cns["ltgcL1"] = new cn2_ltgc(L, E1, 1, &manager, "ltgcL1");
        cns["ltgcL2"] = new cn2_ltgc(L, E2, 0, &manager, "ltgcL2");
        cns["lpdlL"] = new cn2_lpdl(M1, L, value(4.0), &manager, "lpdlL");

        cns["vincAC"] = new cn2_vinc(A, C, &manager, "vincAC");
        cns["vincBC"] = new cn2_vinc(B, C, &manager, "vincBC");
        cns["ltgcC1"] = new cn2_ltgc(M1, C, 1, &manager, "ltgcC1");
        cns["ltgcC2"] = new cn2_ltgc(M2, C, 0, &manager, "ltgcC2");
        cns["ctgcC1"] = new cn2_ctgc(C, E1, 1, &manager, "ctgcC1");
        cns["ctgcC2"] = new cn2_ctgc(C, E2, 1, &manager, "ctgcC2");

        cns["dagdD"] = new cn2_dagd(F, D, value(0.8), &manager, "dagdD");

        cns["vtovX"] = new cn2_vtov(A, B, X, &manager, "vtovX");
        cns["vslvX"] = new cn2_vslv(A, B, X, &manager, "vslvX");
        cns["dagdX"] = new cn2_dagd(F, D, X, &manager, "dagdX");
        cns["lpdlX"] = new cn2_lpdl(M1, L, X, &manager, "lpdlX");
    }

    cn_element* target(char name) const
    {
        switch (name) {
        case 'P': return P;
        case 'L': return L;
        case 'C': return C;
        case 'D': return D;
        case 'X': return X;
        default: return nullptr;
        }
    }

    std::vector<cn_constr*> constraints(const std::vector<const char*>& names)
    {
        std::vector<cn_constr*> result;
        for (const char* name : names)
            result.push_back(cns.at(name));
        return result;
    }

private:
    cn_arg* value(double v) { return new cn_arg(v, &manager, ""); }
    cn2_line* line(const point_obj& base, const point_obj& dir, const char* name)
    {
        line_obj l;
        l.base = base;
        l.dir = dir.unit();
        return new cn2_line(l, &manager, name);
    }
    cn2_crcl* circle(const point_obj& centre, double r, const char* name)
    {
        circle_obj c;
        c.setFrom(centre, r);
        return new cn2_crcl(c, &manager, name);
    }
};

// Each table case works on a fresh picture with its own handler.
template <class Case>
class HandlerTable : public ::testing::TestWithParam<Case> {
protected:
    Picture picture;
    extPlanDefHandler2d handler;
};

// A kind, its target in the picture and the constraints in the step's own order.
struct KindCase {
    const char* kind;
    char target;
    std::vector<const char*> stepCnss;
};

const KindCase kKindCases[] = {
    {"ev2_arg_vtov", 'X', {"vtovX"}},
    {"ev2_arg_vslv", 'X', {"vslvX"}},
    {"ev2_arg_dagd", 'X', {"dagdX"}},
    {"ev2_arg_lpdl", 'X', {"lpdlX"}},
    {"ev2_cl_cc", 'C', {"vincAC", "vincBC"}},
    {"ev2_cl_ct", 'C', {"vincAC", "ltgcC1"}},
    {"ev2_cl_c2", 'C', {"vincAC", "ctgcC1"}},
    {"ev2_cl_tt", 'C', {"ltgcC1", "ltgcC2"}},
    {"ev2_cl_t2", 'C', {"ltgcC1", "ctgcC1"}},
    {"ev2_cl_22", 'C', {"ctgcC1", "ctgcC2"}},
    {"ev2_cl_vinc", 'C', {"vincAC"}},
    {"ev2_cl_ltgc", 'C', {"ltgcC1"}},
    {"ev2_cl_ctgc", 'C', {"ctgcC1"}},
    {"ev2_cl_none", 'C', {}},
    {"gs2_cl_vinc", 'C', {"vincBC"}},
    {"gs2_cl_ltgc", 'C', {"ltgcC2"}},
    {"gs2_cl_ctgc", 'C', {"ctgcC2"}},
    {"ev2_dir_dagd", 'D', {"dagdD"}},
    {"ev2_dir_none", 'D', {}},
    {"gs2_dir", 'D', {}},
    {"ev2_ln_ii", 'L', {"vinlAL", "vinlBL"}},
    {"ev2_ln_ia", 'L', {"vinlAL", "dagdL"}},
    {"ev2_ln_it", 'L', {"vinlAL", "ltgcL1"}},
    {"ev2_ln_at", 'L', {"dagdL", "ltgcL1"}},
    {"ev2_ln_tt", 'L', {"ltgcL1", "ltgcL2"}},
    {"ev2_ln_lpdl", 'L', {"lpdlL"}},
    {"ev2_ln_vinl", 'L', {"vinlAL"}},
    {"ev2_ln_dagd", 'L', {"dagdL"}},
    {"ev2_ln_ltgc", 'L', {"ltgcL2"}},
    {"ev2_ln_none", 'L', {}},
    {"ev2_ln_dirI", 'L', {"vinlBL"}},
    {"ev2_ln_dirT", 'L', {"ltgcL1"}},
    {"ev2_ln_dirP", 'L', {"lpdlL"}},
    {"ev2_ln_dir0", 'L', {}},
    {"gs2_ln_vinl", 'L', {"vinlAL"}},
    {"gs2_ln_dagd", 'L', {"dagdL"}},
    {"gs2_ln_ltgc", 'L', {"ltgcL1"}},
    {"gs2_ln_dir", 'L', {}},
    {"ev2_pt_dd", 'P', {"vtovAP", "vtovBP"}},
    {"ev2_pt_di", 'P', {"vtovAP", "vinlP1"}},
    {"ev2_pt_dc", 'P', {"vtovAP", "vincP1"}},
    {"ev2_pt_ii", 'P', {"vinlP1", "vinlP2"}},
    {"ev2_pt_ic", 'P', {"vinlP1", "vincP1"}},
    {"ev2_pt_is", 'P', {"vinlP2", "vslvAP"}},
    {"ev2_pt_cc", 'P', {"vincP1", "vincP2"}},
    {"ev2_pt_cs", 'P', {"vincP2", "vslvBP"}},
    {"ev2_pt_ds", 'P', {"vtovBP", "vslvAP"}},
    {"ev2_pt_ss", 'P', {"vslvAP", "vslvBP"}},
    {"ev2_pt_vtov", 'P', {"vtovBP"}},
    {"ev2_pt_vinl", 'P', {"vinlP2"}},
    {"ev2_pt_vinc", 'P', {"vincP1"}},
    {"ev2_pt_vslv", 'P', {"vslvAP"}},
    {"ev2_pt_none", 'P', {}},
    {"ev2_pt_CoordD", 'P', {"vtovAP"}},
    {"ev2_pt_CoordC", 'P', {"vincP2"}},
    {"ev2_pt_CoordI", 'P', {"vinlP1"}},
    {"ev2_pt_CoordS", 'P', {"vslvBP"}},
    {"ev2_pt_Coord0", 'P', {}},
    {"gs2_pt_vtov", 'P', {"vtovAP"}},
    {"gs2_pt_vinl", 'P', {"vinlP2"}},
    {"gs2_pt_vinc", 'P', {"vincP2"}},
    {"gs2_pt_vslv", 'P', {"vslvBP"}},
    {"gs2_pt_Coord", 'P', {}},
    {"ms2_vtov", 'P', {"vtovAP"}},
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.kind; }

class extPlanDefHandler2dKinds : public HandlerTable<KindCase> {};

TEST_P(extPlanDefHandler2dKinds, BuildsTheStepOfTheKindOverItsConstraints)
{
    const KindCase& c = GetParam();
    const int kind = evaluatorTypeId(c.kind);
    ASSERT_NE(kind, 0) << c.kind;
    const std::vector<cn_constr*> stepCnss = picture.constraints(c.stepCnss);
    cn_list list;
    pushRecorded(list, stepCnss);
    // An unrelated constraint of a kind the step does not take stays behind.
    cn_constr* bystander = picture.cns.at("dagdD");
    if (c.target != 'D' && c.target != 'L' && c.target != 'X')
        list.append(listEntry(bystander));
    const int listed = list.getCount();

    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();   // ev2_cl_22 reports its configuration
    std::unique_ptr<ev_base> step(handler.makeConstructor(kind, picture.target(c.target), list, 0));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(step, nullptr);
    EXPECT_STREQ(step->getTypeName(), c.kind);
    EXPECT_EQ(step->getKindId(), kind);
    if (kind != evaluatorTypeId("ms2_vtov")) {
        EXPECT_EQ(step->getTarget(), picture.target(c.target));
    }
    for (size_t i = 0; i < stepCnss.size(); ++i)
        EXPECT_EQ(step->getCns(int(i)), stepCnss[i]) << "constraint " << i;
    EXPECT_EQ(list.getCount(), listed - int(stepCnss.size()));
}

INSTANTIATE_TEST_SUITE_P(Table, extPlanDefHandler2dKinds, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.kind); });

// A target of the wrong class or a constraint missing from the list: one error line, no step.
struct FailureCase {
    const char* name;
    const char* kind;
    char target;   // '-' for none
    std::vector<const char*> listed;
    const char* targetText;
    const char* message;
};

const FailureCase kFailureCases[] = {
    {"point_step_on_line", "ev2_pt_ii", 'L', {"vinlAL", "vinlBL"}, "L", "can't cast cn2_pt"},
    {"point_step_without_target", "ev2_pt_dd", '-', {"vtovAP", "vtovBP"}, "unknownObj", "can't cast cn2_pt"},
    {"line_step_on_point", "ev2_ln_vinl", 'P', {"vinlP1"}, "P", "can't cast cn2_line"},
    {"circle_step_on_line", "gs2_cl_ltgc", 'L', {"ltgcC1"}, "L", "can't cast cn2_crcl"},
    {"dir_step_on_point", "ev2_dir_none", 'P', {}, "P", "can't cast cn2_dir"},
    {"arg_step_on_point", "ev2_arg_vtov", 'P', {"vtovAP"}, "P", "can't cast cn_arg"},
    {"dd_with_one_distance", "ev2_pt_dd", 'P', {"vtovAP"}, "P", "no cn2_vtov found"},
    {"di_without_line", "ev2_pt_di", 'P', {"vtovAP", "vincP1"}, "P", "no cn2_vinl found"},
    {"dc_without_circle", "ev2_pt_dc", 'P', {"vtovAP"}, "P", "no cn2_vinc found"},
    {"ds_without_slope", "ev2_pt_ds", 'P', {"vtovAP"}, "P", "no cn2_vslv found"},
    {"ln_ia_without_angle", "ev2_ln_ia", 'L', {"vinlAL"}, "L", "no cn2_dagd found"},
    {"ln_it_without_tangent", "ev2_ln_it", 'L', {"vinlAL"}, "L", "no cn2_ltgc found"},
    {"cl_c2_without_touching", "ev2_cl_c2", 'C', {"vincAC", "ltgcC1"}, "C", "no cn2_ctgc found"},
    {"ln_dirP_without_parallel", "ev2_ln_dirP", 'L', {"vinlAL"}, "L", "no cn2_lpdl found"},
    {"measurement_without_distance", "ms2_vtov", '-', {}, "unknownObj", "no cn2_vtov found"},
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class extPlanDefHandler2dFailures : public HandlerTable<FailureCase> {};

TEST_P(extPlanDefHandler2dFailures, ReportsOneErrorLineAndGivesNoStep)
{
    const FailureCase& c = GetParam();
    cn_list list;
    pushRecorded(list, picture.constraints(c.listed));
    ::testing::internal::CaptureStderr();
    ev_base* step = handler.makeConstructor(evaluatorTypeId(c.kind), picture.target(c.target), list, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), makeError(c.kind, c.targetText, c.message));
    EXPECT_EQ(step, nullptr);
    delete step;
}

INSTANTIATE_TEST_SUITE_P(Table, extPlanDefHandler2dFailures, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

class extPlanDefHandler2dTest : public ::testing::Test {
protected:
    Picture picture;
    extPlanDefHandler2d handler;

    // calcConfig on an entry of the kind refuses with exactly the expected standard error and
    // leaves the configuration untouched.
    void expectCalcConfigRefused(const char* kind, CSTransfObj* target, const std::vector<CSTransfObj*>& args,
                                 const std::string& expectedStderr)
    {
        extPlanDefEntry entry(evaluatorTypeId(kind), target, &handler, args, 1);
        int config = 7;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(handler.calcConfig(&entry, config)) << kind;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), expectedStderr) << kind;
        EXPECT_EQ(config, 7) << kind;
    }
};

// The two distances reach the step reversed (the replay pushes each to the front), so the step's
// constraints come out in their recorded order; the recorded configuration replaces the one the
// constructor computed.
TEST_F(extPlanDefHandler2dTest, DdWithTwoDistancesTakesTheRecordedConfiguration)
{
    cn2_vtov* fromA = static_cast<cn2_vtov*>(picture.cns.at("vtovAP"));
    cn2_vtov* fromB = static_cast<cn2_vtov*>(picture.cns.at("vtovBP"));
    // P (1, 2) lies left of A -> B: the constructor computes configuration 1.
    const int computed = ev2_pt_dd(picture.P, fromA, fromB).getConfig();
    ASSERT_EQ(computed, 1);
    cn_list list;
    list.append(listEntry(fromB));
    list.append(listEntry(fromA));
    std::unique_ptr<ev_base> step(handler.makeConstructor(evKindPtDd, picture.P, list, 0));
    ASSERT_NE(step, nullptr);
    EXPECT_STREQ(step->getTypeName(), "ev2_pt_dd");
    EXPECT_EQ(step->getCns(0), fromA);
    EXPECT_EQ(step->getCns(1), fromB);
    EXPECT_EQ(step->getArg(0), picture.A);
    EXPECT_EQ(step->getArg(1), picture.B);
    EXPECT_EQ(step->getConfig(), 0);
    EXPECT_TRUE(list.isEmpty());
}

// ev2_ln_it has two configurations, but its constructor may compute 0 to 3: a recorded 3 is out
// of the count and is not taken, while a recorded configuration within it is.
TEST_F(extPlanDefHandler2dTest, LnItTakesNoRecordedConfigurationBeyondItsCount)
{
    auto* on = static_cast<cn2_vinl*>(picture.cns.at("vinlAL"));
    auto* tangent = static_cast<cn2_ltgc*>(picture.cns.at("ltgcL1"));
    const int computed = ev2_ln_it(picture.L, on, tangent).getConfig();
    ASSERT_NE(computed, 3);
    cn_list list;
    pushRecorded(list, {on, tangent});
    std::unique_ptr<ev_base> step(handler.makeConstructor(evaluatorTypeId("ev2_ln_it"), picture.L, list, 3));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getNumConfigs(), 2);
    EXPECT_EQ(step->getConfig(), computed);

    const int other = computed == 0 ? 1 : 0;
    pushRecorded(list, {on, tangent});
    step.reset(handler.makeConstructor(evaluatorTypeId("ev2_ln_it"), picture.L, list, other));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getConfig(), other);
}

// A record keeps no known coordinate: the coordinate step is rebuilt with y known and x computed.
// A (0, 0), distance 2.2, P's evaluated y = 2: x = ±sqrt(2.2² - 2²); configuration 1 is the
// smaller value. Had it taken x as known (x = 100), the completion would fail.
TEST_F(extPlanDefHandler2dTest, CoordDIsRebuiltWithYKnown)
{
    const double x = std::sqrt(2.2 * 2.2 - 2.0 * 2.0);
    for (int config : {0, 1}) {
        cn_list list;
        pushRecorded(list, {picture.cns.at("vtovAP")});
        std::unique_ptr<ev_base> step(handler.makeConstructor(evKindPtCoordD, picture.P, list, config));
        ASSERT_NE(step, nullptr);
        EXPECT_STREQ(step->getTypeName(), "ev2_pt_CoordD");
        picture.P->setPoint(point_obj(100.0, 2.0), 0);
        ASSERT_EQ(step->evaluate(), 1) << config;
        EXPECT_NEAR(picture.P->getEvalPoint().x, config == 0 ? x : -x, 1e-12) << config;
        EXPECT_EQ(picture.P->getEvalPoint().y, 2.0) << config;
    }
}

// The other measurements are not rebuilt, and a kind neither handler knows says nothing.
TEST_F(extPlanDefHandler2dTest, UnbuiltKindsGiveNoStepSilently)
{
    for (int kind : {156, 160, 162, 74, 174, 500}) {
        cn_list list;
        pushRecorded(list, {picture.cns.at("vinlP1"), picture.cns.at("ltgcL1"), picture.cns.at("vtovAP")});
        ::testing::internal::CaptureStderr();
        ev_base* step = handler.makeConstructor(kind, picture.P, list, 0);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << kind;
        EXPECT_EQ(step, nullptr) << kind;
        EXPECT_EQ(list.getCount(), 3) << kind;
        delete step;
    }
}

// The scalar steps of the network core are still built, by the base handler.
TEST_F(extPlanDefHandler2dTest, CoreKindsGoToTheBaseHandler)
{
    cn_list list;
    std::unique_ptr<ev_base> step(handler.makeConstructor(evKindArgNone, picture.X, list, 0));
    ASSERT_NE(step, nullptr);
    EXPECT_STREQ(step->getTypeName(), "ev_arg_none");
    step.reset(handler.makeConstructor(evKindNop, nullptr, list, 0));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getKindId(), evKindNop);
}

// ---- calcConfig --------------------------------------------------------------------------------

TEST_F(extPlanDefHandler2dTest, CalcConfigOfDirDagdIsTheRecordedOne)
{
    for (int recorded : {0, 1}) {
        extPlanDefEntry entry(evaluatorTypeId("ev2_dir_dagd"), nullptr, &handler, {}, recorded);
        int config = -1;
        EXPECT_TRUE(handler.calcConfig(&entry, config));
        EXPECT_EQ(config, recorded);
    }
}

TEST_F(extPlanDefHandler2dTest, CalcConfigOfOtherKindsDeclinesQuietly)
{
    TestPoint t("T", 1.0, 1.0), a("A", 0.0, 0.0), b("B", 2.0, 0.0);
    for (const char* kind : {"ev2_pt_dc", "ev2_ln_it", "ev_arg_none", "ms2_vtov"})
        expectCalcConfigRefused(kind, &t, {&a, &b}, "");
}

// A transfer object that is missing or of the wrong class stops the computation with one line.
TEST_F(extPlanDefHandler2dTest, CalcConfigWithWrongTransferObjectsReportsAndFails)
{
    TestPoint t("T", 1.0, 1.0), a("A", 0.0, 0.0), b("B", 2.0, 0.0);
    TestLine l("l", 0.0, 0.0);
    struct Case {
        const char* kind;
        CSTransfObj* target;
        std::vector<CSTransfObj*> args;
    };
    const Case cases[] = {
        {"ev2_pt_di", &t, {&a, &b}},   // the second argument is a point, not a line
        {"ev2_pt_di", &t, {&l, &l}},
        {"ev2_pt_di", nullptr, {&a, &l}},
        {"ev2_pt_dd", &t, {&a, &l}},
        {"ev2_pt_dd", &l, {&a, &b}},
        {"ev2_pt_dd", &t, {&a}},
        {"ev2_pt_dd", &t, {&a, nullptr}},
    };
    for (const Case& c : cases)
        expectCalcConfigRefused(c.kind, c.target, c.args,
                                std::string("ERROR: extPlanDefHandler2d::calcConfig(") + c.kind + ")\n");
}

// Random pictures, seeded so a failure replays. Pictures closer to a tie than this are skipped:
// there both sides are right up to round-off (model units).
constexpr double kClearOfTie = 1e-6;
constexpr int kRandomPictures = 200;

struct Dice {
    std::mt19937 engine{31337u};
    double in(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine); }
    point_obj point() { return point_obj(in(-10.0, 10.0), in(-10.0, 10.0)); }
};

// calcConfig against the constructor over the random pictures. Nearly all pictures must count,
// and both configurations must turn up, or the comparison says little.
class AgreementTally {
public:
    void compare(extPlanDefHandler2d& handler, ev_base& step, int picture)
    {
        extPlanDefEntry entry(&handler, &step);
        int config = -1;
        ASSERT_TRUE(handler.calcConfig(&entry, config)) << picture;
        EXPECT_EQ(config, step.getConfig()) << "picture " << picture;
        ones_ += config;
        ++compared_;
    }
    void expectBothConfigurationsSeen() const
    {
        EXPECT_GT(compared_, kRandomPictures * 9 / 10);
        EXPECT_GT(ones_, 0);
        EXPECT_LT(ones_, compared_);
    }

private:
    int compared_ = 0;
    int ones_ = 0;
};

// calcConfig reads the transfer objects the entry recorded from the step; the constructor read
// the committed picture the network took from them. Both must name the same solution.
TEST(extPlanDefHandler2dCalcConfig, DdAgreesWithTheConstructorOverRandomPictures)
{
    Dice dice;
    extPlanDefHandler2d handler;
    AgreementTally tally;
    for (int i = 0; i < kRandomPictures; ++i) {
        const point_obj pt = dice.point(), pa = dice.point(), pb = dice.point();
        double side = 0.0;
        pt.sideOf(pa, pb, &side);
        if (std::fabs(side) < kClearOfTie || pa.distance(pb) < kClearOfTie)
            continue;
        TestPoint t("T", pt.x, pt.y), a("A", pa.x, pa.y), b("B", pb.x, pb.y);
        CNManager manager;
        auto* target = new cn2_pt(&t, &manager, "T");
        auto* first = new cn2_pt(&a, &manager, "A");
        auto* second = new cn2_pt(&b, &manager, "B");
        auto* d1 = new cn2_vtov(first, target, new cn_arg(1.0, &manager, ""), &manager, "");
        auto* d2 = new cn2_vtov(target, second, new cn_arg(1.0, &manager, ""), &manager, "");
        ev2_pt_dd step(target, d1, d2);
        ASSERT_NO_FATAL_FAILURE(tally.compare(handler, step, i));
    }
    tally.expectBothConfigurationsSeen();
}

TEST(extPlanDefHandler2dCalcConfig, DiAgreesWithTheConstructorOverRandomPictures)
{
    Dice dice;
    extPlanDefHandler2d handler;
    AgreementTally tally;
    for (int i = 0; i < kRandomPictures; ++i) {
        const point_obj pt = dice.point(), pa = dice.point();
        const double angle = dice.in(-kPi, kPi);
        const double distance = dice.in(-10.0, 10.0);
        const point_obj dir(std::cos(angle), std::sin(angle));
        if (std::fabs(pt.minus(pa).dot(dir)) < kClearOfTie)
            continue;
        TestPoint t("T", pt.x, pt.y), a("A", pa.x, pa.y);
        TestLine l("l", distance, angle);
        CNManager manager;
        auto* target = new cn2_pt(&t, &manager, "T");
        auto* centre = new cn2_pt(&a, &manager, "A");
        auto* line = new cn2_line(&l, &manager, "l", nullptr);
        auto* d = new cn2_vtov(centre, target, new cn_arg(1.0, &manager, ""), &manager, "");
        auto* on = new cn2_vinl(target, line, &manager, "");
        ev2_pt_di step(target, d, on);
        ASSERT_NO_FATAL_FAILURE(tally.compare(handler, step, i));
    }
    tally.expectBothConfigurationsSeen();
}

// ---- round trip --------------------------------------------------------------------------------

// Rebuilds recorded entries from a bare manager's network by their recorded names, as the planar
// solver does from its own.
class ByNameHandler : public extPlanDefHandler2d {
public:
    explicit ByNameHandler(CNManager& manager) : manager_(manager) {}

    ev_base* applyExtPlanDef(extPlanDefEntry* entry) override
    {
        return buildByName(entry, manager_);
    }

private:
    CNManager& manager_;
};

// Ground A (0, 0) - D (3, 0), crank A-B 1, coupler B-C 3, rocker D-C 2: a Grashof crank-rocker,
// so the crank turns fully and C never meets a dead point. The points write back to transfer
// objects, which calcConfig reads.
class extPlanDefHandler2dRoundTrip : public ::testing::Test {
protected:
    static constexpr double kCrank = 1.0;
    static constexpr double kCoupler = 3.0;
    static constexpr double kRocker = 2.0;
    static constexpr double kGround = 3.0;
    // Half a degree per step, two full turns.
    static constexpr int kStepsPerTurn = 720;

    RecordingPoint ta{0.0, 0.0}, tb{0.0, 0.0}, tc{0.0, 0.0}, td{kGround, 0.0};
    CNManager manager;
    ByNameHandler handler{manager};
    cn2_pt *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    cn_arg* theta = nullptr;

    void build(double theta0)
    {
        tb.setXY(kCrank * std::cos(theta0), kCrank * std::sin(theta0), 0);
        // C above the ground line: at distance 3 from B and 2 from D on the left of B -> D.
        const point_obj pb(tb.getX(), tb.getY()), pd(kGround, 0.0);
        const double e = pb.distance(pd);
        const double along = (kCoupler * kCoupler - kRocker * kRocker + e * e) / (2.0 * e);
        const double h = std::sqrt(kCoupler * kCoupler - along * along);
        const point_obj u = pd.minus(pb).scaled(1.0 / e);
        tc.setXY(pb.x + along * u.x - h * u.y, pb.y + along * u.y + h * u.x, 0);

        a = fixedPoint(&ta, "A");
        d = fixedPoint(&td, "D");
        b = new cn2_pt(&tb, &manager, "B");
        c = new cn2_pt(&tc, &manager, "C");
        theta = new cn_arg(theta0, &manager, "theta");
        new cn2_vtov(a, b, fixedArg(kCrank, "crank"), &manager, "crankBar");
        new cn2_vslv(a, b, theta, &manager, "crankAngle");
        new cn2_vtov(b, c, fixedArg(kCoupler, "coupler"), &manager, "couplerBar");
        new cn2_vtov(d, c, fixedArg(kRocker, "rocker"), &manager, "rockerBar");
    }

    unsigned selector = 1;
    ev_compos* composed = nullptr;
    extPlanDef recorded;
    std::unique_ptr<ev_solver> rebuilt;

    // Opens the drag of theta and records the plan the manager composed for it.
    void prepareAndRecord()
    {
        ASSERT_EQ(manager.prepareForChange(theta, selector, 0, 1), 1);
        composed = dynamic_cast<ev_compos*>(manager.getPlan());
        ASSERT_NE(composed, nullptr);
        ASSERT_TRUE(composed->toExtPlanDef(&handler, &recorded));
    }
    // Rebuilds the recorded plan into rebuilt, the way a solver rebuilds an external plan.
    void replayRecorded()
    {
        rebuilt = std::make_unique<ev_solver>(manager.getContext(), recorded.count(), 0, "rebuilt");
        extPlanDefEntry* cursor = nullptr;
        ASSERT_TRUE(rebuilt->buildFromExtPlan(&recorded, cursor));
    }

private:
    cn2_pt* fixedPoint(CSTO2_point* transfer, const char* name)
    {
        auto* p = new cn2_pt(transfer, &manager, name);
        p->updateDof();
        return p;
    }
    cn_arg* fixedArg(double value, const char* name)
    {
        auto* arg = new cn_arg(value, &manager, name);
        arg->updateDof();
        return arg;
    }
};

TEST_F(extPlanDefHandler2dRoundTrip, RebuiltPlanMovesTheFourBarLikeTheRecordedOne)
{
    build(0.3);
    ASSERT_NO_FATAL_FAILURE(prepareAndRecord());
    ASSERT_EQ(recorded.count(), composed->getCount());
    extPlanDefEntry* couplerEntry = nullptr;
    for (extPlanDefEntry* e = recorded.first(); e != nullptr; e = e->next())
        if (e->getKind() == evKindPtDd && e->getTargetName() == "C")
            couplerEntry = e;
    ASSERT_NE(couplerEntry, nullptr);

    ASSERT_NO_FATAL_FAILURE(replayRecorded());
    ASSERT_EQ(rebuilt->getCount(), composed->getCount());
    ev_base* input = nullptr;
    for (int i = 0; i < composed->getCount(); ++i) {
        const ev_base* original = composed->stepAt(i);
        ev_base* step = rebuilt->stepAt(i);
        EXPECT_EQ(step->getKindId(), original->getKindId()) << i;
        EXPECT_EQ(step->getTarget(), original->getTarget()) << i;
        EXPECT_EQ(step->getConfig(), original->getConfig()) << i;
        for (int j = 0; j < original->getNumCnss(); ++j)
            EXPECT_EQ(step->getCns(j), original->getCns(j)) << i << " constraint " << j;
        if (step->getTarget() == theta)
            input = step;
    }
    ASSERT_NE(input, nullptr);

    // Far from the mechanism, so a rebuilt plan that computed nothing cannot pass.
    const point_obj scrambled(40.0, -40.0);
    for (int i = 1; i <= 2 * kStepsPerTurn; ++i) {
        const double angle = 0.3 + 2.0 * kPi * i / kStepsPerTurn;
        ASSERT_EQ(manager.changeDoubles(theta, selector, angle, 0.0, 0.0), 1) << "step " << i;
        const point_obj pb = b->getPoint(), pc = c->getPoint();
        b->setPoint(scrambled, 0);
        c->setPoint(scrambled, 0);
        ASSERT_EQ(input->init_arg(angle, 0.0, 0.0), 1);
        ASSERT_EQ(rebuilt->evaluate(), 1) << "step " << i;
        ASSERT_EQ(b->getEvalPoint().x, pb.x) << "step " << i;
        ASSERT_EQ(b->getEvalPoint().y, pb.y) << "step " << i;
        ASSERT_EQ(c->getEvalPoint().x, pc.x) << "step " << i;
        ASSERT_EQ(c->getEvalPoint().y, pc.y) << "step " << i;
        // C keeps its side of the coupler's base line, so the picture still gives the recorded
        // configuration.
        int config = -1;
        ASSERT_TRUE(handler.calcConfig(couplerEntry, config));
        ASSERT_EQ(config, couplerEntry->getConfig()) << "step " << i;
    }
    EXPECT_EQ(manager.stopChange(theta, selector), 1);
}

// The recorded configuration decides the branch: with the coupler entry's configuration flipped,
// the rebuilt plan puts C at the mirror image across B -> D.
TEST_F(extPlanDefHandler2dRoundTrip, FlippedRecordedConfigurationGivesTheMirrorBranch)
{
    build(1.1);
    ASSERT_NO_FATAL_FAILURE(prepareAndRecord());
    for (extPlanDefEntry* e = recorded.first(); e != nullptr; e = e->next())
        if (e->getKind() == evKindPtDd)
            e->setConfig(1 - e->getConfig());

    ASSERT_NO_FATAL_FAILURE(replayRecorded());
    ev_base* input = nullptr;
    for (int i = 0; i < rebuilt->getCount(); ++i)
        if (rebuilt->stepAt(i)->getTarget() == theta)
            input = rebuilt->stepAt(i);
    ASSERT_NE(input, nullptr);

    const double angle = 2.0;
    ASSERT_EQ(manager.changeDoubles(theta, selector, angle, 0.0, 0.0), 1);
    const point_obj pb = b->getPoint(), pc = c->getPoint(), pd(kGround, 0.0);
    ASSERT_EQ(input->init_arg(angle, 0.0, 0.0), 1);
    ASSERT_EQ(rebuilt->evaluate(), 1);
    // The mirror of C across the line B -> D: same distances to B and D, the other side.
    const point_obj mirrored = c->getEvalPoint();
    EXPECT_NEAR(mirrored.distance(pb), kCoupler, 1e-12);
    EXPECT_NEAR(mirrored.distance(pd), kRocker, 1e-12);
    double sideOriginal = 0.0, sideMirrored = 0.0;
    pc.sideOf(pb, pd, &sideOriginal);
    mirrored.sideOf(pb, pd, &sideMirrored);
    EXPECT_NEAR(sideMirrored, -sideOriginal, 1e-12);
    EXPECT_GT(std::fabs(sideOriginal), 0.1);
    EXPECT_EQ(manager.stopChange(theta, selector), 1);
}

}  // namespace
