// symbols/CinderellaTextGenerator.h
//
// CinderellaTextGenerator: writes a linkage as a construction script of the interactive geometry
// file format "Cindy-1.4": joints as the solver's plan constructs them (free points, points on
// auxiliary circles, intersections of two circles), bars as segments, and the view's port block.
//
// Before editing: every line ends in exactly CR LF whatever the platform, so the file is always
// opened in binary mode and the CR is written here. Numbers never depend on the process locale.
#pragma once

#include <array>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

class CSTO2_point;
class extPlanDefEntry;

// One exported bar: its two end points as written to the file (either may be none, which is
// written "???") and the bar's name.
struct cindyBarInfo {
    const CSTO2_point* firstPoint = nullptr;
    const CSTO2_point* secondPoint = nullptr;
    std::string barName = "uninitBar";
};

class CinderellaTextGenerator {
public:
    struct Position {
        double x = 0.0;
        double y = 0.0;
    };
    // Three homogeneous coordinates, each a complex number text "<real>+i*0.0".
    using Coordinates = std::array<std::string, 3>;

    // The four comment lines that open the file, dated `when` (local time).
    void writeHeader(FILE* file, const std::tm& when) const;
    // The construction of the entry's target: two auxiliary circles and their intersection
    // (ev2_pt_dd), a point on one auxiliary circle (ev2_pt_vtov), a free point (ev2_pt_none);
    // a comment line naming the kind, target and arguments for every other kind, and for an
    // entry whose target or needed arguments are missing or are not points.
    void writeJoints(FILE* file, const extPlanDefEntry& entry) const;
    // Four lines per bar: the segment between its end points and its appearance.
    void writeSegments(FILE* file, const std::vector<cindyBarInfo>& bars) const;
    // The thirteen lines of the Euclidean view, 400 x 400 pixels at scale 200.
    void writePortInfo(FILE* file) const;

    // "%.*lf" in the C locale, trailing zeros removed down to one after the point:
    // 2.5 -> "2.5", 4 -> "4.0", -0 -> "-0.0".
    static std::string formatNumber(double value, int precision);
    // |b - a|², the radius text of an auxiliary circle.
    static std::string squaredDistanceText(Position a, Position b);
    // Which of the two intersections of the circles about a1 and a2 is the target t: the
    // selector names t first or second, followed by the reference direction.
    static std::string intersectionChoice(const char* targetName, Position t, Position a1,
                                          Position a2);
    // The free point (x, y) as k·(x, -y, 1), scaled so that its largest plane component is +4.
    static Coordinates freePointCoordinates(Position p);
    // The direction from t towards a1, scaled so that its larger component is 4; third 0.
    static Coordinates directionCoordinates(Position t, Position a1);
};
