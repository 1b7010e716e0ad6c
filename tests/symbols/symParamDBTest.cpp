// tests/symbols/symParamDBTest.cpp
//
// The parameter value store: growth in steps of 20 spare slots, change detection, reads and
// writes outside the range, copying and clearing.
#include "symbols/symParamDB.h"

#include <gtest/gtest.h>

TEST(symParamDB, ConstructionReservesTwentySpareSlots) {
    symParamDB none;
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(none.capacity(), 0);

    symParamDB some(5);
    EXPECT_EQ(some.count(), 0);
    EXPECT_EQ(some.capacity(), 25);
}

TEST(symParamDB, AppendGrowsOnlyWhenShortAndKeepsValues) {
    symParamDB db;
    EXPECT_EQ(db.append(3), 0);
    EXPECT_EQ(db.count(), 3);
    EXPECT_EQ(db.capacity(), 23);   // 0 + 3 + 20
    db.setValue(2, 7.5);

    EXPECT_EQ(db.append(20), 3);    // 23 fits exactly: no growth
    EXPECT_EQ(db.capacity(), 23);
    EXPECT_EQ(db.append(1), 23);    // short by one: count + n + 20
    EXPECT_EQ(db.count(), 24);
    EXPECT_EQ(db.capacity(), 44);
    EXPECT_EQ(db.value(2), 7.5);
    EXPECT_EQ(db.value(23), 0.0);
}

// A drawing registers its parameters one at a time: growing by a fixed step alone would copy the
// whole store every 20 parameters.
TEST(symParamDB, OneAtATimeGrowsGeometrically) {
    symParamDB db;
    int reallocations = 0;
    for (int i = 0; i < 10000; ++i) {
        const int before = db.capacity();
        db.append(1);
        if (db.capacity() != before) ++reallocations;
    }
    EXPECT_LT(reallocations, 30);   // 10000 / 20 = 500 with the step alone
}

TEST(symParamDB, SetValueAnswersWhetherItChanged) {
    symParamDB db;
    db.append(2);
    EXPECT_TRUE(db.setValue(1, 4.0));
    EXPECT_FALSE(db.setValue(1, 4.0));
    EXPECT_EQ(db.value(1), 4.0);

    struct Case { int index; };
    for (Case c : {Case{-1}, Case{2}, Case{100}}) {
        SCOPED_TRACE(c.index);
        EXPECT_FALSE(db.setValue(c.index, 9.0));
        EXPECT_EQ(db.value(c.index), 0.0);
    }
    EXPECT_EQ(db.count(), 2);
}

TEST(symParamDB, AssignCopiesValuesAndCount) {
    symParamDB source;
    source.append(30);
    source.setValue(0, 1.0);
    source.setValue(29, -2.0);

    symParamDB small(1);   // capacity 21: short, grows to 30 + 20
    small.append(1);
    small.assign(source);
    EXPECT_EQ(small.count(), 30);
    EXPECT_EQ(small.capacity(), 50);
    EXPECT_EQ(small.value(0), 1.0);
    EXPECT_EQ(small.value(29), -2.0);

    symParamDB large(100);   // capacity 120 is kept
    large.append(40);
    large.assign(source);
    EXPECT_EQ(large.count(), 30);
    EXPECT_EQ(large.capacity(), 120);
    EXPECT_EQ(large.value(30), 0.0);   // past the new count
}

TEST(symParamDB, ClearFreesEverything) {
    symParamDB db(10);
    db.append(5);
    db.setValue(0, 3.0);
    db.clear();
    EXPECT_EQ(db.count(), 0);
    EXPECT_EQ(db.capacity(), 0);
    EXPECT_EQ(db.value(0), 0.0);
    EXPECT_EQ(db.append(1), 0);
    EXPECT_EQ(db.value(0), 0.0);
}
