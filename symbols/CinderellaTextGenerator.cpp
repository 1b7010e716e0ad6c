// symbols/CinderellaTextGenerator.cpp
#include "symbols/CinderellaTextGenerator.h"

#include "network/transfer/CSTO2_point.h"
#include "network/plans/extPlanDef.h"
#include "network/graph/printableName.h"
#include "planar/ev2_point.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Every number of the file is written with this many decimals before the zeros are trimmed.
constexpr int kDigits = 16;

// The imaginary part of every complex number in the file.
constexpr const char* kImaginaryZero = "i*0.0";

// Homogeneous reference directions of the intersection selector.
constexpr const char* kAlongX = "[1.0+i*0.0,0.0+i*0.0,0.0+i*0.0]";
constexpr const char* kAtInfinity = "[0.0+i*0.0,0.0+i*0.0,1.0+i*0.0]";

void line(FILE* file, const std::string& text)
{
    std::fprintf(file, "%s\r\n", text.c_str());
}

std::string quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

std::string real(double value)
{
    return CinderellaTextGenerator::formatNumber(value, kDigits) + "+" + kImaginaryZero;
}

CinderellaTextGenerator::Position positionOf(const CSTO2_point& point)
{
    return {point.getX(), point.getY()};
}

// The entry's target and its first `count` arguments as points; false when one is missing or
// not a point, so the entry can only be named, not constructed.
bool pointsOf(const extPlanDefEntry& entry, size_t count, const CSTO2_point*& target,
              std::vector<const CSTO2_point*>& args)
{
    target = dynamic_cast<const CSTO2_point*>(entry.getTarget().get());
    if (target == nullptr || entry.getArgs().size() < count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const auto* point = dynamic_cast<const CSTO2_point*>(entry.getArgs()[i].get());
        if (point == nullptr)
            return false;
        args.push_back(point);
    }
    return true;
}

void writeAppearance(FILE* file, const std::string& name, const char* style)
{
    line(file, quoted(name) + ".setAppearance(" + style + ");");
}

void writePointLabel(FILE* file, const std::string& name)
{
    line(file, quoted(name) + ".setLabelPos(3,3,1,false,0.0,0.2,1);");
}

// "// kind ( T : A1, A2 )"
void writeComment(FILE* file, const extPlanDefEntry& entry)
{
    std::string text = std::string("// ") + printableName(evaluatorTypeName(entry.getKind())) + " (";
    text += std::string(" ") + printableName(entry.getTarget().name()) + " :";
    const auto& args = entry.getArgs();
    for (size_t i = 0; i < args.size(); ++i)
        text += std::string(" ") + printableName(args[i].name()) + (i + 1 < args.size() ? "," : " ");
    line(file, text + ")");
}

// The point at given distances from two points: the two circles about them through the target
// meet in it.
void writeCircleIntersection(FILE* file, const CSTO2_point& target, const CSTO2_point& a1,
                             const CSTO2_point& a2)
{
    const std::string t = printableName(target.getName());
    const auto p = positionOf(target);
    const auto p1 = positionOf(a1);
    const auto p2 = positionOf(a2);
    line(file, "(" + quoted(t + "_auxCircle_1") + "):=CircleByRadius(" + quoted(printableName(a1.getName())) +
                   "," + CinderellaTextGenerator::squaredDistanceText(p, p1) + "+" + kImaginaryZero + ");");
    writeAppearance(file, t + "_auxCircle_1", "3,5,1,0,0,9,true,false");
    line(file, "(" + quoted(t + "_auxCircle_2") + "):=CircleByRadius(" + quoted(printableName(a2.getName())) +
                   "," + CinderellaTextGenerator::squaredDistanceText(p, p2) + "+" + kImaginaryZero + ");");
    writeAppearance(file, t + "_auxCircle_2", "3,5,1,0,0,9,true,false");
    line(file, "{" + CinderellaTextGenerator::intersectionChoice(t.c_str(), p, p1, p2) +
                   "}:=IntersectionCircleCircle(" + quoted(t + "_auxCircle_1") + "," +
                   quoted(t + "_auxCircle_2") + ");");
    writeAppearance(file, t, "2,5,1,0,0,9,true,false");
    writePointLabel(file, t);
}

// The point at a given distance from one point: on the circle about it, seen from it in the
// target's direction.
void writePointOnCircle(FILE* file, const CSTO2_point& target, const CSTO2_point& a1)
{
    const std::string t = printableName(target.getName());
    const auto p = positionOf(target);
    const auto p1 = positionOf(a1);
    line(file, "(" + quoted(t + "_auxCircle") + "):=CircleByRadius(" + quoted(printableName(a1.getName())) +
                   "," + CinderellaTextGenerator::squaredDistanceText(p, p1) + "+" + kImaginaryZero + ");");
    writeAppearance(file, t + "_auxCircle", "3,5,1,0,0,9,true,false");
    const auto d = CinderellaTextGenerator::directionCoordinates(p, p1);
    line(file, "{null," + quoted(t) + "," + kAlongX + "}:=PointOnCircle(" + quoted(t + "_auxCircle") +
                   ",[" + d[0] + "," + d[1] + "," + d[2] + "]);");
    writeAppearance(file, t, "2,5,12,0,0,9,true,false");
    writePointLabel(file, t);
}

void writeFreePoint(FILE* file, const CSTO2_point& target)
{
    const std::string t = printableName(target.getName());
    const auto f = CinderellaTextGenerator::freePointCoordinates(positionOf(target));
    line(file, "(" + quoted(t) + "):=FreePoint([" + f[0] + "," + f[1] + "," + f[2] + "]);");
    writeAppearance(file, t, "2,5,12,0,0,9,true,false");
    writePointLabel(file, t);
}

}  // namespace

void CinderellaTextGenerator::writeHeader(FILE* file, const std::tm& when) const
{
    char date[96];
    std::snprintf(date, sizeof date, "//Created by VARN on: %02d.%02d.%4d %02d:%02d:%02d", when.tm_mday,
                  when.tm_mon + 1, when.tm_year + 1900, when.tm_hour, when.tm_min, when.tm_sec);
    line(file, "//Cindy-1.4 (JP14)");
    line(file, date);
    line(file, "//For: VARN export to Cinderella");
    line(file, "//DO NOT EDIT --- MACHINE GENERATED CODE");
}

void CinderellaTextGenerator::writeJoints(FILE* file, const extPlanDefEntry& entry) const
{
    const CSTO2_point* target = nullptr;
    std::vector<const CSTO2_point*> args;
    switch (entry.getKind()) {
    case evKindPtDd:
        if (pointsOf(entry, 2, target, args))
            return writeCircleIntersection(file, *target, *args[0], *args[1]);
        break;
    case evKindPtVtov:
        if (pointsOf(entry, 1, target, args))
            return writePointOnCircle(file, *target, *args[0]);
        break;
    case evKindPtNone:
        if (pointsOf(entry, 0, target, args))
            return writeFreePoint(file, *target);
        break;
    default:
        break;
    }
    writeComment(file, entry);
}

void CinderellaTextGenerator::writeSegments(FILE* file, const std::vector<cindyBarInfo>& bars) const
{
    for (const cindyBarInfo& bar : bars) {
        const std::string b = bar.barName;
        const char* p1 = printableName(bar.firstPoint);
        const char* p2 = printableName(bar.secondPoint);
        line(file, "(" + quoted(b) + "):=Segment(" + quoted(p1) + "," + quoted(p2) + ");");
        writeAppearance(file, b, "3,5,13,0,0,9,true,false");
        line(file, quoted(b) + ".setLabelPos(3,3,1,false,0.0,0.2,-1);");
        line(file, quoted(b) + ".setArrowType(0,3,100,8);");
    }
}

void CinderellaTextGenerator::writePortInfo(FILE* file) const
{
    static const char* const kPortLines[] = {
        "Geometry:=Euclidean;", "//Start portinfo", "port EuclideanPort() {", "   setPortWidth(400);",
        "   setPortHeight(400);", "   setMesh(false);", "   setAxes(false);", "   setSnap(false);",
        "   setScale(200);", "   setOriginY(200);", "   setOriginX(200);", "}", "//End portinfo",
    };
    for (const char* text : kPortLines)
        line(file, text);
}

std::string CinderellaTextGenerator::formatNumber(double value, int precision)
{
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char text[400];   // 1e308 in fixed notation: 309 digits, the point and the decimals
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    std::string number(text, result.ptr);
    const auto point = number.find('.');
    if (point == std::string::npos)
        return number;
    const auto lastKept = std::max(number.find_last_not_of('0'), point + 1);
    number.erase(lastKept + 1);
    return number;
}

std::string CinderellaTextGenerator::squaredDistanceText(Position a, Position b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return formatNumber(dx * dx + dy * dy, kDigits);
}

std::string CinderellaTextGenerator::intersectionChoice(const char* targetName, Position t, Position a1,
                                                         Position a2)
{
    // c = e × d with d = a2 - a1, e = t - a1: the side of the line a1 -> a2 on which t lies. The
    // format tells the two intersections apart by exact signs, so no tolerance is applied.
    const double dx = a2.x - a1.x, dy = a2.y - a1.y;
    const double ex = t.x - a1.x, ey = t.y - a1.y;
    const double c = ey * dx - ex * dy;
    const std::string first = quoted(printableName(targetName)) + ",null,";
    const std::string second = "null," + quoted(printableName(targetName)) + ",";
    if (c == 0.0)
        return second + kAlongX;
    if (dy == 0.0)
        return (t.y > a1.y ? first : second) + kAtInfinity;
    return (c * dy < 0.0 ? second : first) + kAlongX;
}

CinderellaTextGenerator::Coordinates CinderellaTextGenerator::freePointCoordinates(Position p)
{
    if (p.x == 0.0 && p.y == 0.0)
        return {"0.0+i*0.0", "0.0+i*0.0", "4.0+i*0.0"};
    const double k = std::fabs(p.x) >= std::fabs(p.y) ? 4.0 / p.x : -4.0 / p.y;
    const double v[3] = {k * p.x, -k * p.y, k};
    // The sign of the (zero) imaginary part: "-" for the negative components of a vector
    // scaled by a negative k (its third component k among them), "+" otherwise.
    Coordinates result;
    for (int i = 0; i < 3; ++i) {
        const bool minus = k < 0.0 && v[i] < 0.0;
        result[i] = formatNumber(v[i], kDigits) + (minus ? "-" : "+") + kImaginaryZero;
    }
    return result;
}

CinderellaTextGenerator::Coordinates CinderellaTextGenerator::directionCoordinates(Position t, Position a1)
{
    const double dx = a1.x - t.x;
    const double dy = a1.y - t.y;
    if (dx == 0.0 && dy == 0.0)
        return {"0.0+i*0.0", "0.0+i*0.0", "0.0+i*0.0"};
    if (std::fabs(dx) < std::fabs(dy))
        return {real(4.0 * dx / dy), real(4.0), "0.0+i*0.0"};
    return {real(4.0), real(4.0 * dy / dx), "0.0+i*0.0"};
}
