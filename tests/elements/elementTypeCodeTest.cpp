// tests/elements/elementTypeCodeTest.cpp
#include "elements/elementTypeCode.h"

#include "elements/ForceArrow.h"
#include "elements/GenevaMec.h"
#include "elements/PiezoStick.h"
#include "elements/LinearDriver.h"
#include "elements/PureFeature.h"
#include "elements/RigidJoint.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleShape.h"
#include "elements/SimpleSpring.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolCnsGeometric.h"
#include "elements/SymbolCnsRelations.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Every code from -1 to 54 against every element class there is: exactly the listed codes
// accept it. Code 52 accepts everything that is not a geometric constraint, 53 everything.
TEST(elementTypeCode, AcceptsExactlyTheListedCodes) {
    // Each element below is built with this document's address, so it has to be declared first and
    // stay alive until the loops have run.
    SymbolManager doc;
    // These two are only operands: the lneq row takes them as p, q, p, q and the sin row as p, q.
    // The param row tests a separate object.
    auto* p = new SymbolParam(1.0, "p", &doc, nullptr);
    auto* q = new SymbolParam(2.0, "q", &doc, nullptr);
    // The vtov, vslv and veqv rows relate a to b, vonl and vonc use a alone, and xhs needs all
    // three points.
    auto* a = new SymbolPoint(0, 0, "a", nullptr, &doc, nullptr);
    auto* b = new SymbolPoint(1, 0, "b", nullptr, &doc, nullptr);
    auto* c = new SymbolPoint(0, 1, "c", nullptr, &doc, nullptr);
    // Lines for the constraint rows: ltol, lagl and leql take both, vonl and ltgc only the first.
    auto* l = new SymbolLine(0, 0, "l", &doc, nullptr);
    auto* m = new SymbolLine(1, 0.5, "m", &doc, nullptr);
    // The vonc and ltgc rows use k; ctgc needs two circles and so also takes n.
    auto* k = new SymbolCircle(3, 0, 1, "k", &doc, nullptr);
    auto* n = new SymbolCircle(5, 0, 1, "n", &doc, nullptr);
    // The codes of a geometric constraint that has no code of its own, as in the xhs row. The rows
    // vtov to ctgc add one code each from 41 to 50. The lneq and sin rows list 52 instead of 51,
    // so they do not count as geometric constraints here.
    const std::set<int> constraint = {51, 53};
    // An aggregate, so the rows fill its fields by position; reordering the fields means
    // reordering each row.
    struct Case {
        const char* what;
        PrincipleElement* element;
        // The complete set, not a minimum: a code left out is asserted to be refused. For the
        // shape row, {12, 52, 53}, code 12 must give true and 13 false.
        std::set<int> codes;
    };
    // Codes overlap between rows: 9 covers point and line, 10 point and circle, 11 line and
    // circle. The three joints also carry the point's 1, 9, 10 and 39.
    const Case cases[] = {
        {"param", new SymbolParam(1.0, "tp", &doc, nullptr), {0, 52, 53}},
        {"feature", new PureFeature("tf", &doc, nullptr), {52, 53}},
        {"point", new SymbolPoint(1, 2, "tpt", nullptr, &doc, nullptr), {1, 9, 10, 39, 52, 53}},
        {"line", new SymbolLine(0, 0, "tl", &doc, nullptr), {2, 9, 11, 52, 53}},
        {"circle", new SymbolCircle(0, 0, 1, "tc", &doc, nullptr), {3, 10, 11, 52, 53}},
        {"segment", new SymbolLineSeg(0, 0, 1, 0, "ts", &doc, nullptr), {24, 52, 53}},
        {"arc", new SymbolArc(0, 0, 1, 0, 1, &doc, nullptr), {6, 7, 8, 52, 53}},
        {"swivel joint", new SwivelJoint(0, 0, "tsw", &doc, nullptr),
         {1, 9, 10, 16, 17, 18, 38, 39, 52, 53}},
        {"sliding joint", new SlidingJoint(0, 0, 0, nullptr, "tsl", &doc, nullptr),
         {1, 9, 10, 19, 21, 38, 39, 52, 53}},
        {"rigid joint", new RigidJoint(0, 0, "trg", &doc, nullptr), {1, 9, 10, 20, 39, 52, 53}},
        {"bar", new SimpleBar(0, 0, 1, 0, "tb", &doc, nullptr), {4, 5, 14, 15, 24, 39, 52, 53}},
        {"linear driver", new LinearDriver(0, 0, 1, 0, "td", &doc, nullptr), {24, 52, 53}},
        {"force arrow", new ForceArrow(false, 0, 0, 1, 0, "tF", &doc, nullptr), {4, 24, 52, 53}},
        {"lneq", new SymbolCnsLnEq(p, q, p, q, &doc, nullptr, nullptr), {52, 53}},
        {"sin", new SymbolCnsSin(p, q, &doc, nullptr, nullptr), {52, 53}},
        {"vtov", new SymbolCnsVtoV(a, b, nullptr, &doc, nullptr, nullptr), {41, 51, 53}},
        {"vslv", new SymbolCnsVslV(a, b, nullptr, &doc, nullptr), {42, 51, 53}},
        {"veqv", new SymbolCnsVeqV(a, b, &doc, nullptr), {43, 51, 53}},
        {"ltol", new SymbolCnsLtoL(l, m, nullptr, &doc, nullptr, 0), {44, 51, 53}},
        {"lagl", new SymbolCnsLagL(l, m, nullptr, &doc, nullptr), {45, 51, 53}},
        {"leql", new SymbolCnsLeqL(l, m, &doc, nullptr), {46, 51, 53}},
        {"vonl", new SymbolCnsVonL(a, l, &doc, nullptr), {47, 51, 53}},
        {"vonc", new SymbolCnsVonC(a, k, &doc, nullptr), {48, 51, 53}},
        {"ltgc", new SymbolCnsLtgC(l, k, &doc, nullptr), {49, 51, 53}},
        {"ctgc", new SymbolCnsCtgC(k, n, &doc, nullptr), {50, 51, 53}},
        {"xhs", new SymbolHintXHS(a, b, c, 1, &doc, nullptr), constraint},
        {"wheel", new Wheel(9, 9, 1, 0, "tw", &doc, nullptr), {24, 30, 39, 52, 53}},
        {"spring", new SimpleSpring(0, 0, 1, 0, "tsp", &doc, nullptr), {24, 25, 52, 53}},
        {"piezo stick", new PiezoStick(0, 0, 1, 0, "tpz", &doc, nullptr), {24, 25, 27, 52, 53}},
        {"Geneva drive", new GenevaMec(0, 0, 4, 0, "tg", &doc, nullptr), {24, 29, 52, 53}},
        {"shape", new SimpleShape(0, 0, &doc, nullptr), {12, 52, 53}},
    };
    // Inside this loop c is the table row and hides the point c above.
    for (const Case& c : cases) {
        // Both ends, -1 and 54, are in no row, so they check that values just outside 0 to 53 are
        // refused. A new code past 53 needs this bound raised. EXPECT_EQ does not stop the test,
        // so one run reports every mismatch.
        for (int code = -1; code <= 54; ++code)
            EXPECT_EQ(isElementOfType(c.element, code), c.codes.count(code) == 1)
                << c.what << " code " << code;
    }
}
