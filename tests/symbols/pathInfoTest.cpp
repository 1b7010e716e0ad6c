// tests/symbols/pathInfoTest.cpp
//
// pathInfo: the closed curve through its entries, index wrapping, the path parameter and arc
// length, the nearest-point search (whole path and near a reference), entry editing, the change
// hook and drawing.
#include "elements/pathInfo.h"

#include "drawing/RecordingDrawAssistant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using kelo::test::RecordingDrawAssistant;

constexpr double kPi = 3.14159265358979323846;

struct Pt {
    double x, y;
};

// The start value of -99 lies on none of the curves here, so a positionAt that left its outputs
// unset would fail the comparison instead of passing by chance.
Pt at(const pathInfo& path, int index, double fraction) {
    Pt p{-99.0, -99.0};
    path.positionAt(index, fraction, p.x, p.y);
    return p;
}

// Uses the two-argument append, which leaves each entry's parameter at 0. Tests that need stored
// parameters append their entries themselves.
void fill(pathInfo& path, const std::vector<Pt>& points) {
    for (const Pt& p : points) path.append(p.x, p.y);
}

// The square (1, 1), (-1, 1), (-1, -1), (1, -1), counter-clockwise.
const std::vector<Pt> kSquare = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

// n points on the circle of radius r about the origin, counter-clockwise from (r, 0).
std::vector<Pt> circle(int n, double r) {
    std::vector<Pt> points;
    // k stops at n - 1, so the start point is not repeated: the path itself closes the curve from
    // the last entry back to the first.
    for (int k = 0; k < n; ++k) points.push_back({r * std::cos(2 * kPi * k / n), r * std::sin(2 * kPi * k / n)});
    return points;
}

// A macro and not a function, so a failure is reported at the line of the test that uses it. The
// point is copied to q_ first, so the argument is evaluated once although both coordinates are
// checked.
#define EXPECT_AT(p, ex, ey)          \
    do {                              \
        const Pt q_ = (p);            \
        EXPECT_NEAR(q_.x, (ex), 1e-9); \
        EXPECT_NEAR(q_.y, (ey), 1e-9); \
    } while (0)

// ---- the curve ----

TEST(pathInfoCurve, TwoEntriesAreAStraightBackAndForth) {
    pathInfo path(false);
    fill(path, {{0, 0}, {4, 2}});
    // Segment 0 runs from entry 0 to entry 1 and segment 1 back again. Fraction 0.75 of the way
    // back therefore leaves a quarter of (4, 2), which is (1, 0.5), the same point as fraction
    // 0.25 on the way out.
    EXPECT_AT(at(path, 0, 0.25), 1, 0.5);
    EXPECT_AT(at(path, 1, 0.5), 2, 1);     // halfway back to entry 0
    EXPECT_AT(at(path, 1, 0.75), 1, 0.5);
    EXPECT_AT(at(path, 1, 1.0), 0, 0);
}

TEST(pathInfoCurve, SquarePassesThroughEveryEntryAndFractionOneIsTheNextEntry) {
    pathInfo path(false);
    fill(path, kSquare);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_AT(at(path, i, 0.0), kSquare[i].x, kSquare[i].y);
        EXPECT_AT(at(path, i, 1.0), kSquare[(i + 1) % 4].x, kSquare[(i + 1) % 4].y);
    }
    // By symmetry the middle of the top side lies on the y axis, bulging outwards.
    const Pt top = at(path, 0, 0.5);
    // The neighbours (1, -1) and (-1, -1) bend the curve, so the middle of the side lies above y =
    // 1. A straight polygon would give exactly 1 and fail the second check.
    EXPECT_NEAR(top.x, 0.0, 1e-12);
    EXPECT_GT(top.y, 1.0);
}

TEST(pathInfoCurve, IndicesAndFractionsOutsideTheSegmentWrap) {
    pathInfo path(false);
    fill(path, kSquare);
    // Whole parts of the fraction carry over into the index before that wraps modulo 4. For
    // example (-4, -0.5) is place -4.5, so segment -5 at 0.5, and -5 wraps to 3; (100, 3.5) is
    // segment 103 at 0.5, and 103 modulo 4 is 3.
    const Pt lastMiddle = at(path, 3, 0.5);
    struct Case {
        int index;
        double fraction;
    };
    // Every case names the middle of the last segment (3 -> 0).
    for (const Case c : {Case{-1, 0.5}, Case{-5, 0.5}, Case{7, 0.5}, Case{0, -0.5}, Case{2, 1.5},
                         Case{1, 2.5}, Case{-4, -0.5}, Case{100, 3.5}}) {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.fraction));
        EXPECT_AT(at(path, c.index, c.fraction), lastMiddle.x, lastMiddle.y);
    }
}

TEST(pathInfoCurve, EqualConsecutiveEntriesGiveFinitePositions) {
    // Three equal entries make both tangent denominators of the middle segments 0.
    pathInfo path(false);
    fill(path, {{1, 1}, {1, 1}, {1, 1}, {3, 1}, {3, 3}});
    for (int i = 0; i < 5; ++i) {
        // The step 0.125 is exact in binary, so the loop really reaches 1.0 and tests both ends of
        // each segment.
        for (double f = 0.0; f <= 1.0; f += 0.125) {
            const Pt p = at(path, i, f);
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << i << " " << f;
        }
    }
    EXPECT_AT(at(path, 1, 0.5), 1, 1);   // between two equal entries the curve stays put
    EXPECT_TRUE(std::isfinite(path.computeLength(4, 1.0)));
    EXPECT_NEAR(path.distanceToPath(1, 1), 0.0, 1e-9);
    RecordingDrawAssistant da;
    da.updateMapping();
    path.draw(&da);
    // A coordinate that is not a number would be printed as "nan" in the recorded call, so
    // searching the text is enough to find it.
    for (const std::string& line : da.linesOf("drawLine")) EXPECT_EQ(line.find("nan"), std::string::npos) << line;
}

// ---- wrapping and the empty path ----

TEST(pathInfoWrap, EntryIndicesWrapForEveryMultipleOfTheCount) {
    pathInfo path(false);
    // The entries lie 10 apart on the x axis, so the distance from the origin tells which entry
    // was taken.
    fill(path, {{0, 0}, {10, 0}, {20, 0}});
    struct Case {
        int index;
        int wrapped;
    };
    // Exact negative multiples are the edge case: -3 % 3 is 0 in C++, so adding the count without
    // a second modulo would give index 3, one past the end. For -4 the remainder is -1, which
    // becomes 2.
    for (const Case c : {Case{-1, 2}, Case{-3, 0}, Case{-6, 0}, Case{-4, 2}, Case{3, 0}, Case{7, 1}}) {
        SCOPED_TRACE(c.index);
        EXPECT_DOUBLE_EQ(path.distanceToEntry(c.index, 0, 0), 10.0 * c.wrapped);
        EXPECT_DOUBLE_EQ(path.entry(c.index).x, 10.0 * c.wrapped);
    }
    pathInfo single(false);
    single.append(3, 4);
    EXPECT_DOUBLE_EQ(single.distanceToEntry(-1, 0, 0), 5.0);
    EXPECT_DOUBLE_EQ(single.entry(-1).x, 3.0);
    // With one entry, the segment starts and ends at the same entry, so each fraction gives that
    // entry's position.
    EXPECT_AT(at(single, -1, 0.5), 3, 4);
}

TEST(pathInfoWrap, EmptyPathAnswersWithoutTouchingEntries) {
    pathInfo path(true);
    EXPECT_EQ(path.count(), 0);
    // The odd start values show which outputs a call leaves alone. entryPosition returns false and
    // keeps x, whereas positionAt on an empty path sets the origin.
    double x = 7, y = 8;
    EXPECT_FALSE(path.entryPosition(0, x, y));
    EXPECT_EQ(x, 7);
    EXPECT_AT(at(path, 2, 0.5), 0, 0);
    EXPECT_EQ(path.lengthAt(0, 1.0), 0.0);
    // lengthAt has two sources, the stored parameters and the measured length. Both must answer 0
    // when there is nothing to read.
    path.setStoredParameter(false);
    EXPECT_EQ(path.lengthAt(-1, 0.5), 0.0);
    EXPECT_EQ(path.computeLength(3, 0.5), 0.0);
    EXPECT_EQ(path.distanceToEntry(-1, 0, 0), 1e30);
    EXPECT_EQ(path.distanceToPath(0, 0), 1e30);
    EXPECT_EQ(path.nearestEntry(0, 0, 1e9), -1);

    // The parameter goes in as the reference and comes out as the result. With no entries it keeps
    // its value of 2.5, so a caller does not lose its reference, while index and distance are
    // overwritten with -1 and 1e30.
    double fraction = 5, distance = 5, parameter = 2.5;
    int index = 5;
    EXPECT_EQ(path.nearestPoint(1, 1, fraction, distance, index, parameter, 10), 0);
    EXPECT_EQ(parameter, 2.5);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(distance, 1e30);
    double px = 9, py = 9;
    EXPECT_EQ(path.project(1, 1, px, py, parameter, index), 1e30);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(parameter, 2.5);
    path.projectGlobal(1, 1, px, py, parameter, index);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(parameter, 2.5);

    path.remove(0);
    path.setEntry(0, 1, 1);
    EXPECT_EQ(path.count(), 0);
    RecordingDrawAssistant da;
    da.updateMapping();
    path.draw(&da);
    // Not even a colour call is recorded: an empty path leaves the drawing state as it was.
    EXPECT_TRUE(da.lines().empty());
}

// ---- path parameter and arc length ----

TEST(pathInfoLength, StoredParametersInterpolateAndExtrapolateAtTheEnd) {
    pathInfo path(true);
    // Parameters 0, 10, 20, 30 for entries 0 to 3.
    for (int k = 0; k < 4; ++k) path.append(k, 0, 10.0 * k);
    struct Case {
        int index;
        double fraction;
        double expected;
    };
    // The closing segment has two rules. Inside it the value runs from 30 back to entry 0's
    // parameter, so fraction 0.5 gives (30 + 0) / 2 = 15. Exactly at its end the value is 40, one
    // step of 10 past the last entry, and not 0, so that the end of the path has a total of its
    // own.
    for (const Case c : {Case{1, 0.5, 15}, Case{2, 1.0, 30}, Case{3, 1.0, 40}, Case{-1, 1.0, 40},
                         Case{3, 0.5, 15}, Case{0, -0.5, 15}, Case{0, 1.5, 15}, Case{5, 0.0, 10}}) {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.fraction));
        EXPECT_DOUBLE_EQ(path.lengthAt(c.index, c.fraction), c.expected);
    }
    pathInfo single(true);
    single.append(0, 0, 7.0);
    // A single entry has no step to extrapolate by, so its own parameter is the answer even at
    // fraction 1.
    EXPECT_DOUBLE_EQ(single.lengthAt(0, 1.0), 7.0);
}

TEST(pathInfoLength, MeasuredLengthOfStraightAndCircleLikePaths) {
    pathInfo line(false);
    fill(line, {{0, 0}, {4, 3}});
    // Each side is 5 long (3-4-5 triangle). The length counts from entry 0 through the whole
    // segments before the index: half of segment 1 is 5 + 2.5 = 7.5.
    EXPECT_NEAR(line.computeLength(0, 0.5), 2.5, 1e-12);
    EXPECT_NEAR(line.computeLength(1, 0.5), 7.5, 1e-12);
    EXPECT_NEAR(line.computeLength(1, 1.0), 10.0, 1e-12);   // the whole closed path
    EXPECT_NEAR(line.computeLength(0, 1.0), 5.0, 1e-12);
    EXPECT_DOUBLE_EQ(line.lengthAt(1, 0.5), line.computeLength(1, 0.5));   // not stored: measured

    pathInfo round(false);
    fill(round, circle(24, 2.0));
    const double perimeter = 4 * kPi;
    // The curve only approximates the circle between its entries, hence the relative tolerance.
    // Entry 6 of 24 is a quarter of the way round.
    EXPECT_NEAR(round.computeLength(23, 1.0), perimeter, 2e-4 * perimeter);
    EXPECT_NEAR(round.computeLength(6, 0.0), perimeter / 4, 2e-4 * perimeter);
    // The end of one segment and the start of the next are the same place and must measure the
    // same.
    EXPECT_NEAR(round.computeLength(11, 1.0), round.computeLength(12, 0.0), 1e-12);
}

// ---- nearest entry and nearest point ----

TEST(pathInfoNearest, NearestEntryIsStrictlyInsideTheRadiusFirstOfEqualsWins) {
    pathInfo path(false);
    fill(path, {{0, 0}, {2, 0}, {0, 2}, {-2, 0}});
    // Radius 0 finds nothing even though entry 0 lies exactly at the point, because the distance
    // must be smaller than the radius.
    EXPECT_EQ(path.nearestEntry(0, 0, 0.0), -1);
    EXPECT_EQ(path.nearestEntry(1, 0, 1.0), -1);        // distance equal to the radius
    EXPECT_EQ(path.nearestEntry(1, 0, 1.0001), 0);      // entries 0 and 1 tie: the first
    EXPECT_EQ(path.nearestEntry(0, 1.9, 5.0), 2);
}

// Ellipse 4 wide, 1 high, 16 entries from the top (0, 1) counter-clockwise; stored parameter k.
// From (0, 0.2) the curve has two local minima: the top (0.8 away, entry 0) and the bottom
// (1.2 away, entry 8).
pathInfo ellipse() {
    pathInfo path(true);
    for (int k = 0; k < 16; ++k) {
        const double t = 2 * kPi * k / 16;
        // The parameter k makes the expected results easy to read: the top is 0, the leftmost
        // point 4, the bottom 8, and the extrapolated end of the path 16.
        path.append(-4 * std::sin(t), std::cos(t), k);
    }
    return path;
}

TEST(pathInfoNearest, GlobalSearchFindsTheNearestPointOfTheWholePath) {
    const pathInfo path = ellipse();
    double fraction = 0, distance = 0, parameter = -1;
    int index = -1;
    ASSERT_EQ(path.nearestPoint(0, 0.2, fraction, distance, index, parameter, 10), 1);
    EXPECT_NEAR(distance, 0.8, 1e-9);
    const Pt p = at(path, index, fraction);
    EXPECT_NEAR(p.x, 0.0, 1e-7);
    EXPECT_NEAR(p.y, 1.0, 1e-9);
    // The found place is normalized: the end of a segment is reported as fraction 0 of the next
    // one, never as fraction 1.
    EXPECT_GE(fraction, 0.0);
    EXPECT_LT(fraction, 1.0);
    EXPECT_DOUBLE_EQ(parameter, path.lengthAt(index, fraction));

    // The start value 3 would mislead a search near a reference: it is 3 from the top and 5 from
    // the bottom. From (0.1, -3) the top is also a local minimum, about 4 away, so finding the
    // bottom at 2 shows that projectGlobal ignores the value passed in.
    double px = 0, py = 0, global = 3;
    EXPECT_NEAR(path.projectGlobal(0.1, -3, px, py, global, index), 2.0, 1e-3);
    EXPECT_NEAR(py, -1.0, 1e-3);
    EXPECT_NEAR(global, 8.0, 0.1);
    EXPECT_NEAR(path.distanceToPath(0, 0.2), 0.8, 1e-9);
}

TEST(pathInfoNearest, LocalSearchTakesTheMinimumCyclicallyClosestToTheReference) {
    const pathInfo path = ellipse();
    struct Case {
        double reference;
        double expectedY;   // 1: the top, -1: the bottom
    };
    // Total 16 (the extrapolated end): 15.5 is 0.5 from the top across the end, 12.5 is 3.5.
    for (const Case c : {Case{0.5, 1}, Case{7.0, -1}, Case{11.5, -1}, Case{12.5, 1}, Case{15.5, 1}}) {
        SCOPED_TRACE(c.reference);
        double px = 0, py = 0, parameter = c.reference;
        int index = -1;
        const double distance = path.project(0, 0.2, px, py, parameter, index);
        EXPECT_NEAR(px, 0.0, 1e-7);
        EXPECT_NEAR(py, c.expectedY, 1e-9);
        EXPECT_NEAR(distance, std::fabs(c.expectedY - 0.2), 1e-9);
        const double found = c.expectedY > 0 ? 0.0 : 8.0;
        const double gap = std::fabs(parameter - found);
        // The top may come back as slightly above 0 or slightly below 16. Taking the shorter way
        // round the cycle accepts both.
        EXPECT_LT(std::fmin(gap, 16 - gap), 1e-6);
    }
}

TEST(pathInfoNearest, SingleEntryPathIsFoundFromBothSides) {
    // The refinement probes negative places, which wrap to the last (here the only) entry.
    pathInfo path(false);
    path.append(3, 4);
    for (double reference : {-1.0, 0.0}) {
        double fraction = 0, distance = 0, parameter = reference;
        int index = -1;
        ASSERT_EQ(path.nearestPoint(0, 0, fraction, distance, index, parameter, 5), 1);
        // The index must come back wrapped to the real entry; -1 is the answer of an empty path.
        EXPECT_EQ(index, 0);
        EXPECT_NEAR(distance, 5.0, 1e-12);
    }
}

// ---- editing ----

TEST(pathInfoEdit, AppendFormsFillTheirFields) {
    pathInfo path(true);
    // append returns the index of the new entry.
    EXPECT_EQ(path.append(1, 2), 0);
    EXPECT_EQ(path.append(3, 4, 2.5), 1);
    EXPECT_EQ(path.append(5, 6, 3.5, 2, {0.1, 0.2}), 2);
    const pathInfoEntry& plain = path.entry(0);
    EXPECT_EQ(plain.parameter, 0.0);
    // -1 stands for no driver, the default when append is not given one.
    EXPECT_EQ(plain.driverIndex, -1);
    EXPECT_EQ(path.entry(1).parameter, 2.5);
    const pathInfoEntry& full = path.entries()[2];
    EXPECT_EQ(full.x, 5);
    EXPECT_EQ(full.parameter, 3.5);
    EXPECT_EQ(full.driverIndex, 2);
    EXPECT_EQ(full.values, (std::vector<double>{0.1, 0.2}));
    double x = 0, y = 0;
    EXPECT_TRUE(path.entryPosition(1, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    // entry gives a reference to the stored entry, not a copy, so the change shows through
    // entries(). Index -1 wraps to the last entry, which is 2 here.
    path.entry(-1).configurations = {1, 0};   // the analysis completes entries in place
    EXPECT_EQ(path.entries()[2].configurations.size(), 2u);
}

TEST(pathInfoEdit, InsertAtKeepsTheDisplacedFieldsAndRefusesOutOfRange) {
    pathInfo path(true);
    path.append(0, 0, 1.0, 4, {9.0});
    path.append(1, 0, 2.0);
    // With two entries, 0 to 2 are valid places to insert. Unlike reading with entry, insertAt
    // does not wrap its index, so 3 and -1 are refused and the path stays as it is.
    EXPECT_EQ(path.insertAt(3, 5, 5), -1);
    EXPECT_EQ(path.insertAt(-1, 5, 5), -1);
    EXPECT_EQ(path.count(), 2);

    EXPECT_EQ(path.insertAt(0, 7, 8), 0);
    ASSERT_EQ(path.count(), 3);
    EXPECT_EQ(path.entry(0).x, 7);
    // The new entry takes over parameter and driver index from the entry it displaces; only the
    // position is new. The old entry moves up to index 1.
    EXPECT_EQ(path.entry(0).parameter, 1.0);
    EXPECT_EQ(path.entry(0).driverIndex, 4);
    EXPECT_EQ(path.entry(1).x, 0);
    EXPECT_EQ(path.entry(2).x, 1);

    EXPECT_EQ(path.insertAt(3, 9, 9), 3);   // at the count: appended, fresh fields
    EXPECT_EQ(path.entry(3).x, 9);
    EXPECT_EQ(path.entry(3).parameter, 0.0);
    EXPECT_EQ(path.entry(3).driverIndex, -1);
}

TEST(pathInfoEdit, InsertNearestGoesAfterTheStartOfTheNearestSegment) {
    struct Case {
        double x, y;
        int expected;
    };
    // Square segments: 0 top, 1 left, 2 bottom, 3 right (back to entry 0). A point on entry 1
    // touches segments 0 and 1; the later one is examined first and wins.
    for (const Case c : {Case{0, 1.2, 1}, Case{-1.3, 0, 2}, Case{0.2, -0.9, 3}, Case{1.5, 0, 4},
                         Case{-1, 1, 2}, Case{5, 5, 4}}) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        pathInfo path(false);
        fill(path, kSquare);
        // The result is the segment number plus 1. A point nearest to the closing segment 3 thus
        // goes to the end as entry 4, not to the front. (5, 5) is nearest to the corner at entry
        // 0, shared by segments 0 and 3, and the later segment 3 wins.
        EXPECT_EQ(path.insertNearest(c.x, c.y), c.expected);
        ASSERT_EQ(path.count(), 5);
        EXPECT_EQ(path.entry(c.expected).x, c.x);
        EXPECT_EQ(path.entry(c.expected).y, c.y);
    }
    pathInfo two(false);
    fill(two, {{0, 0}, {1, 0}});
    EXPECT_EQ(two.insertNearest(0.5, 0), 2);   // fewer than three entries: appended
}

// Overrides the hook that pathInfo calls after an edit and counts the calls, so a missing or
// doubled call shows as a wrong total.
class CountingPath : public pathInfo {
public:
    CountingPath() : pathInfo(false) {}
    void changed() override { ++changes; }
    int changes = 0;
};

TEST(pathInfoEdit, EveryChangeCallsTheHookRefusedEditsDoNot) {
    CountingPath path;
    path.append(0, 0);
    path.append(1, 0, 1.0);
    path.append(1, 1, 2.0, 0, {});
    EXPECT_EQ(path.changes, 3);
    // Four edits, each of a different kind, bring the count from 3 to 7. insertNearest must report
    // once, however it places its entry.
    path.insertNearest(0.5, -0.1);
    path.setEntry(0, 0, -1);
    path.insertAt(0, 2, 2);
    path.remove(1);
    EXPECT_EQ(path.changes, 7);
    // Editing calls refuse indices out of range where reading calls wrap them. remove(count())
    // tests the first index past the end.
    path.setEntry(9, 0, 0);
    path.setEntry(-1, 0, 0);
    path.insertAt(9, 0, 0);
    path.remove(-1);
    path.remove(path.count());
    EXPECT_EQ(path.changes, 7);
    // Three appended and two inserted, less one removed.
    EXPECT_EQ(path.count(), 4);
    path.clear();
    // Clearing four entries is one change, not four.
    EXPECT_EQ(path.changes, 8);
    EXPECT_EQ(path.count(), 0);
}

TEST(pathInfoEdit, SettingsKeepOnlyValidValues) {
    pathInfo path(true);
    EXPECT_TRUE(path.storedParameter());
    path.setStoredParameter(false);
    EXPECT_FALSE(path.storedParameter());
    EXPECT_EQ(path.resolution(), 100);
    path.setResolution(3);
    // Zero and negative values are ignored, not clamped, so the last valid value of 3 stays.
    path.setResolution(0);
    path.setResolution(-4);
    EXPECT_EQ(path.resolution(), 3);
}

// ---- drawing ----

struct Line {
    double x1, y1, x2, y2;
    int colour;
};

std::vector<Line> drawnLines(const RecordingDrawAssistant& da) {
    std::vector<Line> out;
    for (const std::string& text : da.linesOf("drawLine")) {
        // Zeroed first, because a failed EXPECT does not stop the function and the line is still
        // added to the result.
        Line l{};
        EXPECT_EQ(std::sscanf(text.c_str(), "drawLine(%lf, %lf, %lf, %lf, %d)", &l.x1, &l.y1, &l.x2, &l.y2,
                              &l.colour),
                  5)
            << text;
        out.push_back(l);
    }
    return out;
}

TEST(pathInfoDraw, DrawsTheClosedCurveInRedAsOneChain) {
    pathInfo path(false);
    fill(path, kSquare);
    RecordingDrawAssistant da;
    da.updateMapping();   // 200 pixels per world unit: sides of 400 pixels, 20 points each
    path.draw(&da);
    ASSERT_FALSE(da.lines().empty());
    EXPECT_EQ(da.lines().front(), "setFGColor(3)");
    const std::vector<Line> lines = drawnLines(da);
    // Four sides of 20 points each. At 20 pixels a step, no point is close enough to its
    // predecessor to be skipped.
    ASSERT_EQ(lines.size(), 80u);
    EXPECT_NEAR(lines.front().x1, 1, 1e-6);
    EXPECT_NEAR(lines.front().y1, 1, 1e-6);
    EXPECT_NEAR(lines.back().x2, 1, 1e-6);   // closed: back to entry 0
    EXPECT_NEAR(lines.back().y2, 1, 1e-6);
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].colour, DA_red);
        if (k > 0) {
            // Compared exactly: both numbers come from the same point, printed and read back the
            // same way, so any difference means a gap in the chain.
            EXPECT_EQ(lines[k].x1, lines[k - 1].x2);
            EXPECT_EQ(lines[k].y1, lines[k - 1].y2);
        }
    }
    // With 20 points a side, the first line ends at fraction 1 / 20 = 0.05 of segment 0.
    const Pt tenth = at(path, 0, 0.05);
    EXPECT_NEAR(lines.front().x2, tenth.x, 1e-6);
    EXPECT_NEAR(lines.front().y2, tenth.y, 1e-6);
}

TEST(pathInfoDraw, PointsWithinTwoPixelsAreSkipped) {
    RecordingDrawAssistant da;
    da.updateMapping();   // two pixels are 0.01 world units
    pathInfo tiny(false);
    // 0.009 units are 1.8 pixels, so even the far entry stays within two pixels of the start and
    // no line is drawn.
    fill(tiny, {{0, 0}, {0.009, 0}});
    tiny.draw(&da);
    EXPECT_TRUE(drawnLines(da).empty());

    // A side of 0.12 visited every 1.2 pixels: every second point is farther than 2 pixels.
    da.clearLog();
    pathInfo small(false);
    fill(small, {{0, 0}, {0.12, 0}});
    small.draw(&da);
    const std::vector<Line> lines = drawnLines(da);
    // The gap is measured from the last point drawn, not the last one visited. One step of 1.2
    // pixels is skipped and two make 2.4, so each side of 20 steps gives 10 lines of 2.4 / 200 =
    // 0.012 units. Measured from the last point visited, nothing would ever be drawn.
    ASSERT_EQ(lines.size(), 20u);
    for (const Line& l : lines) EXPECT_NEAR(std::hypot(l.x2 - l.x1, l.y2 - l.y1), 0.012, 1e-6);
    EXPECT_NEAR(lines[9].x2, 0.12, 1e-6);
    EXPECT_NEAR(lines[19].x2, 0.0, 1e-6);
}

}  // namespace
