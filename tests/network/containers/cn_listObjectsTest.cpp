// tests/network/containers/cn_listObjectsTest.cpp
//
// The cn_list operations that look at the objects themselves: kind codes, names and counters.
#include "network/containers/cn_list.h"

#include "network/graph/cn_element.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A free object (no manager) with chosen kind code and DOF counters.
class ProbeObject : public cn_object {
public:
    ProbeObject(int kind, const char* name, int dof = 0, int fixedDof = 0, int evDof = 0, int drDof = 0)
        : cn_object(dof, fixedDof, nullptr, name)
    {
        // The base constructor takes only the first two counters; the kind and the other two are
        // set here.
        setKind(kind);
        evDof_ = evDof;
        drDof_ = drDof;
    }
};

class cn_listObjectsTest : public ::testing::Test {
protected:
    // The fixture keeps every object it makes, so the lists in the tests only refer to them and a
    // test has nothing to release itself.
    ProbeObject* make(int kind, const char* name, int dof = 0, int fixedDof = 0, int evDof = 0,
                      int drDof = 0)
    {
        objects_.push_back(new ProbeObject(kind, name, dof, fixedDof, evDof, drDof));
        return objects_.back();
    }
    void TearDown() override
    {
        // The switch is static and shared by all lists. Resetting it here also covers a test that
        // stopped early on a failed assertion.
        cn_list::debugDuplicates = false;
        for (ProbeObject* object : objects_)
            object->killYourSelf(0);
    }
    static std::vector<cn_object*> objectsOf(cn_list& list)
    {
        std::vector<cn_object*> out;
        cn_listCursor cursor(list);
        // Counts nodes instead of stopping at a null, because next() returns null both for a
        // stored null and at the end. A count that is too high shows up as extra nulls in the
        // result.
        for (int n = list.getCount(); n > 0; --n)
            out.push_back(cursor.next());
        return out;
    }
    std::vector<ProbeObject*> objects_;
};

TEST_F(cn_listObjectsTest, TakeKindRemovesTheFirstMatchAndKeepsTheOrder)
{
    cn_object* object = make(cnKindObject, "o");
    cn_object* first = make(cnKindArg, "a");
    cn_object* second = make(cnKindArg, "b");
    cn_list list;
    for (cn_object* o : {object, first, second})
        list.append(o);
    // With true the match is also removed from the list; only the first of the two arguments goes.
    EXPECT_EQ(list.takeKind(cnKindArg, true), first);
    EXPECT_EQ(objectsOf(list), (std::vector<cn_object*>{object, second}));
    // With false the match is returned but stays in the list, so the count is still 2 and the same
    // object can be taken again below.
    EXPECT_EQ(list.takeKind(cnKindArg, false), second);
    EXPECT_EQ(list.getCount(), 2);
    EXPECT_EQ(list.takeKind(cnKindSin, true), nullptr);
    // Taking the tail keeps appends at the end.
    EXPECT_EQ(list.takeKind(cnKindArg, true), second);
    // If the list still held the removed node as its tail, this append would be lost instead of
    // following object.
    list.append(first);
    EXPECT_EQ(objectsOf(list), (std::vector<cn_object*>{object, first}));
}

// The third and fourth counters show one digit: 12 reads as 9.
TEST_F(cn_listObjectsTest, PrintShowsCountersAndNames)
{
    cn_list list;
    // The four numbers appear in the columns o, c, e, d in this order: 3, 1, 12, 2 prints as 3, 1,
    // 9, 2.
    list.append(make(cnKindObject, "p1", 3, 1, 12, 2));
    // A null entry still takes a line and a number, so the next object is printed as 3.
    list.append(nullptr);
    list.append(make(cnKindArg, "len", 1, 0, 0, 15));
    ::testing::internal::CaptureStdout();
    list.print();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "List includes 3 elements.\n"
              "      o, c, e, d  name\n"
              "  1:  3, 1, 9, 2  p1\n"
              "  2:            no name, NULL-POINTER !!! \n"
              "  3:  1, 0, 0, 9  len\n");
}

TEST_F(cn_listObjectsTest, DuplicateReportOnlyWhenSwitchedOn)
{
    cn_object* object = make(cnKindObject, "pt");
    cn_list list;
    list.append(object);
    ::testing::internal::CaptureStdout();
    list.append(object);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    cn_list::debugDuplicates = true;
    ::testing::internal::CaptureStdout();
    // The report does not refuse the object: the third append prints the message and still adds a
    // node, giving a count of 3.
    list.append(object);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "cn_list: Element pt already included!!!\n");
    EXPECT_EQ(list.getCount(), 3);
}

}  // namespace
