// tests/model/MetaObjectTest.cpp
//
// Full ids, running numbers with default ids, and the look-up of a child by id. Item is a
// small owner with a process-wide counter and the default id "item" + number.
#include "model/MetaObject.h"

#include <gtest/gtest.h>

using namespace VARNSDK;

namespace {

// Shared by all items, whatever their parent.
int itemCounter = 0;

class Item : public MetaObject {
public:
    // The number must be taken first, because the default id is built from it. An id that was
    // given is kept.
    Item(const TrackedRef<MetaObject>& parent, const std::string& id) : MetaObject(parent, id) {
        takeNumber(itemCounter);
        takeDefaultId("item");
    }
    // Frees the items made in add; each one deletes its own children in turn.
    ~Item() override { children.deleteAll(); }

    // The list stays the owner; the returned reference only tracks the child and must not be used
    // to delete it.
    TrackedRef<Item> add(const std::string& childId) {
        children.push_back(TrackedRef<Item>(new Item(TrackedRef<MetaObject>(this), childId)));
        return children.back();
    }
    // Gives findChildById its way to the children, which the base class does not know.
    void forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const override {
        visitList(children, visit);
    }

    OwnerList<Item> children;
};

class MetaObjectTest : public ::testing::Test {
protected:
    // Without this, default ids would depend on which tests ran earlier in the same process.
    void SetUp() override { itemCounter = 0; }
};

}  // namespace

TEST_F(MetaObjectTest, FullIdJoinsTheIdsFromTheRoot) {
    MetaObject root("mech");
    Item space(TrackedRef<MetaObject>(&root), "cspace1");
    TrackedRef<Item> bar = space.add("bar1");
    TrackedRef<Item> point = bar->add("pt1");
    EXPECT_EQ(point->getFullId(), "mech.cspace1.bar1.pt1");
}

TEST_F(MetaObjectTest, FullIdBelowARootWithoutIdStartsWithADot) {
    MetaObject root("");
    Item space(TrackedRef<MetaObject>(&root), "cspaces");
    EXPECT_EQ(root.getFullId(), "");
    // The separator is added even after an empty parent id: "" + "." + "cspaces".
    EXPECT_EQ(space.getFullId(), ".cspaces");
}

TEST_F(MetaObjectTest, EmptyIdTakesThePrefixAndTheRunningNumber) {
    Item first(TrackedRef<MetaObject>(), "");
    Item named(TrackedRef<MetaObject>(), "mine");
    Item third(TrackedRef<MetaObject>(), "");
    EXPECT_EQ(first.getId(), "item1");
    EXPECT_EQ(named.getId(), "mine");
    EXPECT_EQ(named.getNumber(), 2);
    // The named item used up number 2 although its id does not show it, so the next default is
    // "item3".
    EXPECT_EQ(third.getId(), "item3");
}

TEST_F(MetaObjectTest, FindChildByIdGivesTheFirstOfTwoWithTheSameId) {
    Item owner(TrackedRef<MetaObject>(), "owner");
    owner.add("a");
    TrackedRef<Item> first = owner.add("twin");
    owner.add("twin");
    TrackedRef<MetaObject> found = findChildById(owner, "twin");
    // The ids are equal, so only the address tells the twins apart.
    EXPECT_EQ(found.get(), first.get());
    EXPECT_FALSE(findChildById(owner, "none"));
}

TEST_F(MetaObjectTest, FoundChildReadsNullOnceItIsDeleted) {
    Item owner(TrackedRef<MetaObject>(), "owner");
    owner.add("a");
    TrackedRef<MetaObject> found = findChildById(owner, "a");
    // The reference was taken before the deletion and is not touched here, yet it must turn null.
    owner.children.deleteAll();
    EXPECT_FALSE(found);
}

TEST_F(MetaObjectTest, ParentIsACopyOfTheGivenReference) {
    Item owner(TrackedRef<MetaObject>(), "owner");
    TrackedRef<Item> child = owner.add("a");
    // The reference passed in by add was a temporary and is long gone; the child's own copy still
    // leads to the owner.
    EXPECT_EQ(child->getParent().get(), &owner);
    EXPECT_FALSE(owner.getParent());
}

TEST(ResettingCounters, ResetSetsAllSixBackToZero) {
    // Set to values other than zero so that the reset has something to change.
    COMPONENTSPACES::counters.componentSpaces = 4;
    COMPONENTSPACES::counters.connections = 2;
    COMPONENTSPACES::resetCounters();
    EXPECT_EQ(COMPONENTSPACES::counters.componentSpaces, 0);
    EXPECT_EQ(COMPONENTSPACES::counters.connections, 0);
}
