// tests/network/containers/cn_listTest.cpp
//
// The list's own bookkeeping: stand-in addresses are enough, since only takeKind, print and the
// duplicate report look behind an object pointer (see cn_listObjectsTest.cpp).
#include "network/containers/cn_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

cn_object* fake(int n)
{
    // The addresses are consecutive bytes, so n can be recovered as the distance from fake(0).
    // Keep n below 16.
    static char storage[16];
    return reinterpret_cast<cn_object*>(&storage[n]);
}

std::vector<cn_object*> objectsOf(cn_list& list)
{
    std::vector<cn_object*> out;
    cn_listCursor cursor(list);
    // The count, not a null, ends the loop, since a list may hold null objects.
    for (int n = list.getCount(); n > 0; --n)
        out.push_back(cursor.next());
    return out;
}

TEST(cn_list, PushFrontAndAppendMeetInOrder)
{
    cn_list list;
    // The first pushFront has to set the tail as well as the head, or the append that follows
    // would not land behind 1.
    list.pushFront(fake(1));
    list.append(fake(2));
    list.pushFront(fake(3));
    EXPECT_EQ(objectsOf(list), (std::vector<cn_object*>{fake(3), fake(1), fake(2)}));
    EXPECT_EQ(list.first(), fake(3));
    EXPECT_EQ(list.popFront(), fake(3));
    EXPECT_EQ(list.popFront(), fake(1));
    // Two pops leave only 2, which is now both head and tail; 4 must be linked behind it.
    list.append(fake(4));
    EXPECT_EQ(objectsOf(list), (std::vector<cn_object*>{fake(2), fake(4)}));
    EXPECT_EQ(list.getCount(), 2);
}

TEST(cn_list, PopFrontOfAnEmptyListIsNull)
{
    cn_list list;
    EXPECT_EQ(list.popFront(), nullptr);
    EXPECT_EQ(list.first(), nullptr);
    list.append(fake(1));
    // Removing the only node must bring the list back to its empty state, with a count of 0.
    list.popFront();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.getCount(), 0);
}

TEST(cn_list, ContainsComparesPointers)
{
    cn_list list;
    list.append(fake(1));
    list.append(nullptr);
    EXPECT_EQ(list.contains(fake(1)), 1);
    // Null is found only because it was appended; it is compared like any other pointer.
    EXPECT_EQ(list.contains(nullptr), 1);
    EXPECT_EQ(list.contains(fake(2)), 0);
}

TEST(cn_list, CursorWalksEachNodeOnceThenFinishes)
{
    cn_list list;
    for (int i = 1; i <= 3; ++i)
        list.append(fake(i));
    cn_listCursor cursor(list);
    EXPECT_EQ(cursor.next(), fake(1));
    EXPECT_EQ(cursor.next(), fake(2));
    EXPECT_EQ(cursor.next(), fake(3));
    // Returning the last object does not finish the cursor. It takes one more next(), which gives
    // null, and further calls keep giving null.
    EXPECT_FALSE(cursor.finished());
    EXPECT_EQ(cursor.next(), nullptr);
    EXPECT_TRUE(cursor.finished());
    EXPECT_EQ(cursor.next(), nullptr);

    cn_list empty;
    cn_listCursor none(empty);
    // On an empty list the first next() already finishes the cursor.
    EXPECT_EQ(none.next(), nullptr);
    EXPECT_TRUE(none.finished());
}

TEST(cn_list, ErasingAfterEveryStepEmptiesTheListVisitingEachOnce)
{
    cn_list list;
    for (int i = 1; i <= 4; ++i)
        list.append(fake(i));
    std::vector<cn_object*> visited;
    cn_listCursor cursor(list);
    for (cn_object* object = cursor.next(); object != nullptr; object = cursor.next()) {
        visited.push_back(object);
        // erase() removes the node that next() has just returned, and the cursor must keep its
        // place so that the following next() gives the successor. Ending the loop on null works
        // here because no null object is stored.
        cursor.erase();
    }
    EXPECT_EQ(visited, (std::vector<cn_object*>{fake(1), fake(2), fake(3), fake(4)}));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.getCount(), 0);
}

struct EraseCase {
    const char* name;
    int eraseValue;                 // the object erased when the walk meets it
    std::vector<int> visited;       // what the walk returns, the erased one included
    // Values still in the list after the walk, in order.
    std::vector<int> remaining;
};
// GoogleTest calls this to show the parameter in its messages; without it the struct would be
// printed as raw bytes.
void PrintTo(const EraseCase& c, std::ostream* out) { *out << c.name; }
// Each row starts from the list 1, 2, 3. The erased node has no predecessor, has both neighbours,
// or has no successor, and each position needs different links repaired.
const EraseCase kEraseCases[] = {
    {"first", 1, {1, 2, 3}, {2, 3}},
    {"middle", 2, {1, 2, 3}, {1, 3}},
    {"tail", 3, {1, 2, 3}, {1, 2}},
};
class cn_listEraseTest : public ::testing::TestWithParam<EraseCase> {};
TEST_P(cn_listEraseTest, WalkGoesOnAfterTheErasedNode)
{
    cn_list list;
    for (int i = 1; i <= 3; ++i)
        list.append(fake(i));
    std::vector<int> visited;
    cn_listCursor cursor(list);
    for (cn_object* object = cursor.next(); object != nullptr; object = cursor.next()) {
        int value = int(reinterpret_cast<char*>(object) - reinterpret_cast<char*>(fake(0)));
        visited.push_back(value);
        if (value == GetParam().eraseValue)
            cursor.erase();
    }
    EXPECT_EQ(visited, GetParam().visited);
    std::vector<cn_object*> remaining;
    for (int v : GetParam().remaining)
        remaining.push_back(fake(v));
    EXPECT_EQ(objectsOf(list), remaining);
    // The tail stays right: appending lands at the end.
    list.append(fake(7));
    remaining.push_back(fake(7));
    EXPECT_EQ(objectsOf(list), remaining);
}
// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, cn_listEraseTest, ::testing::ValuesIn(kEraseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(cn_list, MoveAllStopsAtANullAndDropsIt)
{
    cn_list from;
    from.append(fake(1));
    from.append(nullptr);
    from.append(fake(3));
    cn_list to;
    to.append(fake(5));
    // 1 is moved, then the null is taken out of from and ends the move without reaching to. 3 is
    // never reached and stays in from.
    to.moveAll(from);
    EXPECT_EQ(objectsOf(to), (std::vector<cn_object*>{fake(5), fake(1)}));
    EXPECT_EQ(objectsOf(from), (std::vector<cn_object*>{fake(3)}));
}

TEST(cn_list, AppendAllCopiesAndAssignReplaces)
{
    cn_list a;
    a.append(fake(1));
    a.append(fake(2));
    cn_list b;
    b.append(fake(9));
    b.appendAll(a);
    EXPECT_EQ(objectsOf(b), (std::vector<cn_object*>{fake(9), fake(1), fake(2)}));
    EXPECT_EQ(a.getCount(), 2);
    // Appending a list to itself doubles it from 3 to 6. The end has to be settled before copying
    // starts, since a loop that ran to the live tail would keep meeting its own new nodes.
    b.appendAll(b);
    EXPECT_EQ(b.getCount(), 6);
    // The six old entries are dropped, not extended.
    b.assign(a);
    EXPECT_EQ(objectsOf(b), (std::vector<cn_object*>{fake(1), fake(2)}));
    b.clear();
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(b.getCount(), 0);
}

TEST(cn_list, PrintOfAnEmptyList)
{
    cn_list list;
    ::testing::internal::CaptureStdout();
    list.print();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "List is empty!\n");
}

TEST(cn_list, PrintMarksNullObjects)
{
    cn_list list;
    list.append(nullptr);
    ::testing::internal::CaptureStdout();
    list.print();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "List includes 1 elements.\n"
              "      o, c, e, d  name\n"
              "  1:            no name, NULL-POINTER !!! \n");
}

TEST(cn_list, TakeKindSkipsNullObjects)
{
    cn_list list;
    list.append(nullptr);
    // A null object has no kind to read, so the search must step over it. It also stays in the
    // list, although true asks for removal of a match.
    EXPECT_EQ(list.takeKind(8, true), nullptr);
    EXPECT_EQ(list.getCount(), 1);
}

}  // namespace
