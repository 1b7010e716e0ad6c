// tests/planar/plane_objTest.cpp
#include "planar/plane_obj.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(plane_obj, DefaultIsAllZero)
{
    const plane_obj p;
    EXPECT_TRUE(p.base.equals(kZeroPoint));
    EXPECT_TRUE(p.normal.equals(kZeroPoint));
}

TEST(plane_obj, SetFromStoresUnitNormal)
{
    plane_obj p;
    testing::internal::CaptureStderr();
    p.setFrom({1, 2, 3}, {0, 0, 4});
    // The empty capture shows that a normal of length 4 draws no warning, though it is scaled to
    // (0, 0, 1) before it is stored.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(p.normal.equals(kUnitZ));
    EXPECT_TRUE(p.base.equals({1, 2, 3}));
    const plane_obj copy(p);
    EXPECT_TRUE(copy.normal.equals(kUnitZ));
}

TEST(plane_obj, SetFromZeroNormalWarns)
{
    plane_obj p;
    testing::internal::CaptureStderr();
    // A length of 1e-8 is not zero, so the warning has to come from a length threshold. The text
    // is matched in full, newline included.
    p.setFrom({1, 2, 3}, {0, 0, 1e-8});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNG: refDir to small\n");
}

TEST(plane_obj, ProjectGivesFootAndHeight)
{
    plane_obj p;
    p.setFrom({0, 0, 2}, {0, 0, 1});
    point_obj q;
    // The height is signed along the normal: 7 - 2 = 5 here, and -1 - 2 = -3 for the point below
    // the plane.
    EXPECT_DOUBLE_EQ(p.project({3, 4, 7}, q), 5);
    EXPECT_TRUE(q.equals({3, 4, 2}));
    EXPECT_DOUBLE_EQ(p.project({3, 4, -1}, q), -3);
}

TEST(plane_obj, IsSameComparesNormalAndOffset)
{
    // Measured along their own normals, a and b lie at 2, c at 3 and d at -2. Reversing d negates
    // both its normal and its offset, which then match a.
    plane_obj a, b, c, d;
    a.setFrom({0, 0, 2}, {0, 0, 1});
    b.setFrom({5, -3, 2}, {0, 0, 1});     // same plane, other base point
    c.setFrom({0, 0, 3}, {0, 0, 1});      // parallel plane
    d.setFrom({1, 1, 2}, {0, 0, -1});     // same plane, normal reversed
    EXPECT_TRUE(a.isSame(b, 0));
    EXPECT_FALSE(a.isSame(c, 0));
    EXPECT_FALSE(a.isSame(d, 0));
    EXPECT_TRUE(a.isSame(d, 1));
    EXPECT_FALSE(a.isSame(d, 0x100));     // only the low byte of flip counts
    // Called through the base: the one virtual operation.
    std::unique_ptr<plane_obj> held = std::make_unique<plane_obj>(b);
    EXPECT_TRUE(held->isSame(a, 0));
}

}  // namespace
