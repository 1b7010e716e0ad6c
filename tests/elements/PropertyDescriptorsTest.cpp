// tests/elements/PropertyDescriptorsTest.cpp
#include "elements/PropertyDescriptors.h"

#include <gtest/gtest.h>

#include <string>

// The names are looked up by plain index, so the test fixes their order as well as their wording:
// 0 is "any color" and 8 is "magenta".
TEST(PropertyDescriptors, ColorNamesInEnglishWithFallbacks) {
    int colour = 0;
    propDescrEnum<DA_color> d("Color", &colour);
    ASSERT_EQ(d.valueCount(), 9);
    const char* expected[] = {"any color", "white", "black", "red",    "green",
                              "blue",      "yellow", "cyan", "magenta"};
    for (int i = 0; i < 9; ++i)
        EXPECT_STREQ(d.valueName(i), expected[i]) << i;
    // 9 is the first index past the nine names and -1 the last before them; both must give the
    // fallback text instead of an entry outside the table.
    EXPECT_STREQ(d.valueName(9), "unknown");
    EXPECT_STREQ(d.valueName(-1), "unknown");
    EXPECT_EQ(d.valuePointer(), &colour);
}

TEST(PropertyDescriptors, ShowNames) {
    int shown = 0;
    propDescrEnum<SM_show> d("Identifier", &shown);
    EXPECT_EQ(d.valueCount(), 2);
    EXPECT_STREQ(d.valueName(SM_hide), "hide");
    EXPECT_STREQ(d.valueName(SM_shown), "show");
    EXPECT_STREQ(d.valueName(2), "unknown");
}

// The dialog reads the German names as single ISO 8859-1 bytes; UTF-8 would show as two glyphs.
TEST(PropertyDescriptors, GermanNamesAreLatin1Bytes) {
    // Entry [0] of a row is the German name, while valueName() answers in English in the tests
    // above.
    const propDescrNameTable& colours = propDescrNames<DA_color>();
    EXPECT_EQ(std::string(colours.at(DA_white)[0]), "wei\xDF");
    // The n after \xFC is no hexadecimal digit, so the escape ends there and the string has four
    // bytes.
    EXPECT_EQ(std::string(colours.at(DA_green)[0]), "gr\xFCn");
    EXPECT_STREQ(propDescrNames<SM_show>().at(SM_hide)[0], "verbergen");
    EXPECT_EQ(propDescrLanguage(), 1);
}

// Every constructor takes its bounds in a different order; a swapped pair would let the dialog
// offer a range upside down.
TEST(PropertyDescriptors, BoundsAndStepsKeepTheirMeaning) {
    int i = 0;
    double v = 0;
    propDescrInt di("Line Width", &i, -100, 100);
    EXPECT_EQ(di.lowerBound(), -100);
    EXPECT_EQ(di.upperBound(), 100);
    EXPECT_EQ(di.valuePointer(), &i);

    propDescrDouble dd("Symbol Size", &v, -100, 100, 0.1);
    EXPECT_EQ(dd.lowerBound(), -100);
    EXPECT_EQ(dd.upperBound(), 100);
    EXPECT_EQ(dd.step(), 0.1);
    EXPECT_EQ(dd.valuePointer(), &v);

    // A descriptor without a target must still be constructible, with its edit value starting at
    // 0.
    PropertyDescriptorCSTO_param dp("Length", nullptr, -100, 100, 0.1);
    EXPECT_EQ(dp.lowerBound(), -100);
    EXPECT_EQ(dp.upperBound(), 100);
    EXPECT_EQ(dp.step(), 0.1);
    EXPECT_EQ(dp.editValue, 0.0);

    PropertyDescriptorCSTO_point dq("Position (x,y)", nullptr, 0.1);
    EXPECT_EQ(dq.step(), 0.1);
    EXPECT_EQ(dq.editX, 0.0);
    EXPECT_EQ(dq.editY, 0.0);
    EXPECT_STREQ(dq.label(), "Position (x,y)");
}

TEST(PropertyDescriptors, ConstTextFollowsTheString) {
    std::string name = "p";
    propDescrConstCharPoi d("Identifier", &name);
    // The string changes after the descriptor was built, so text() has to read through the
    // pointer; a copy taken by the constructor would still say "p".
    name = "p_new";
    EXPECT_STREQ(d.text(), "p_new");
    EXPECT_STREQ(propDescrConstCharPoi("Identifier", nullptr).text(), "");
}

// The list takes over the heap descriptors, so nothing here deletes them. Null is dropped on
// append, which is why four calls leave three entries.
TEST(PropertyDescriptors, ListKeepsInsertionOrderAndOwns) {
    int a = 0, b = 0;
    propDescrList list;
    list.append(new propDescrInt("first", &a, 0, 1));
    list.append(nullptr);
    list.append(new propDescrEnum<DA_color>("second", &b));
    list.append(new propDescrCharPoi("third", nullptr));
    ASSERT_EQ(list.size(), 3u);
    std::string labels;
    for (const auto& d : list) labels += std::string(d->label()) + ";";
    EXPECT_EQ(labels, "first;second;third;");
}
