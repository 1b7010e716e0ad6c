// tests/elements/elementTypeCodeTest.cpp
#include "elements/elementTypeCode.h"

#include "elements/PureFeature.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Every code from -1 to 54 against every element class there is: exactly the listed codes
// accept it. Code 52 accepts everything that is not a geometric constraint, 53 everything.
TEST(elementTypeCode, AcceptsExactlyTheListedCodes) {
    SymbolManager doc;
    struct Case {
        const char* what;
        PrincipleElement* element;
        std::set<int> codes;
    };
    const Case cases[] = {
        {"param", new SymbolParam(1.0, "tp", &doc, nullptr), {0, 52, 53}},
        {"feature", new PureFeature("tf", &doc, nullptr), {52, 53}},
        {"point", new SymbolPoint(1, 2, "tpt", nullptr, &doc, nullptr), {1, 9, 10, 39, 52, 53}},
        {"line", new SymbolLine(0, 0, "tl", &doc, nullptr), {2, 9, 11, 52, 53}},
        {"circle", new SymbolCircle(0, 0, 1, "tc", &doc, nullptr), {3, 10, 11, 52, 53}},
        {"segment", new SymbolLineSeg(0, 0, 1, 0, "ts", &doc, nullptr), {24, 52, 53}},
        {"arc", new SymbolArc(0, 0, 1, 0, 1, &doc, nullptr), {6, 7, 8, 52, 53}},
    };
    for (const Case& c : cases) {
        for (int code = -1; code <= 54; ++code)
            EXPECT_EQ(isElementOfType(c.element, code), c.codes.count(code) == 1)
                << c.what << " code " << code;
    }
}
