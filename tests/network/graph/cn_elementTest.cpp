// tests/network/graph/cn_elementTest.cpp
#include "network/graph/cn_element.h"

#include "network/CNManager.h"
#include "network/graph/cn_arg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// An object made of named parts, as the planar objects are ("x", "y", "z" by position).
class Compound : public cn_object {
public:
    // Without a dof argument the object has no freedom of its own and serves purely as a holder of
    // parts.
    Compound(CNManager* manager, const char* name, int dof = 0) : cn_object(dof, 0, manager, name)
    {
        // Entering it in the manager is what lets the tests find it by name and count it among the
        // elements.
        manager->registerElem(this);
    }
    // The index is the position given to cn_isSub, so part 1 answers to the name y. Positions
    // outside 0 to 2 have no name.
    const char* subElementName(int index) const override
    {
        static const char* const kNames[] = {"x", "y", "z"};
        return (index >= 0 && index < 3) ? kNames[index] : nullptr;
    }
};

// Plain pointers into the manager's graph; each is valid only until its object is killed.
struct WholeWithTwoParts {
    Compound* whole;
    cn_arg* x;
    cn_arg* y;
};

// A whole "W" whose parts 0 and 1 are the arguments "W.x" = 1 and "W.y" = 2.
WholeWithTwoParts makeWholeWithTwoParts(CNManager& manager)
{
    auto* whole = new Compound(&manager, "W");
    auto* x = new cn_arg(1.0, &manager, "W.x");
    auto* y = new cn_arg(2.0, &manager, "W.y");
    // The membership is a constraint of its own between part and whole. Its pointer is dropped,
    // since both ends know it.
    new cn_isSub(x, whole, 0, &manager);
    new cn_isSub(y, whole, 1, &manager);
    return {whole, x, y};
}

struct SlaveAndOther {
    cn_arg* master;
    cn_arg* slave;
    cn_arg* other;
};

// "slave" made a slave of "master" (both 1), and a free "other" (0) for an equation through it.
SlaveAndOther makeSlaveAndOther(CNManager& manager)
{
    auto* master = new cn_arg(1.0, &manager, "master");
    auto* slave = new cn_arg(1.0, &manager, "slave");
    auto* other = new cn_arg(0.0, &manager, "other");
    // Done before any equation exists, so that equations made later through the slave are entered
    // in the master too.
    master->addSlave(slave);
    return {master, slave, other};
}

}  // namespace

TEST(cn_object, KillingAnObjectKillsEveryConstraintThatUsesIt)
{
    CNManager manager;
    auto* p = new cn_arg(0.5, &manager, "p");
    auto* q = new cn_arg(0.0, &manager, "q");
    auto* r = new cn_arg(0.0, &manager, "r");
    new cn_sin(q, p, &manager, "");
    new cn_cos(r, p, &manager, "");
    ASSERT_NE(manager.findConstraintByName("q = sin(p)"), nullptr);
    ASSERT_EQ(manager.numElements(), 6);   // root, three arguments, two equations

    EXPECT_NE(p->killYourSelf(0), 0);
    EXPECT_EQ(manager.findConstraintByName("q = sin(p)"), nullptr);
    EXPECT_EQ(manager.findConstraintByName("r = cos(p)"), nullptr);
    // Of the six elements p and its two equations are gone; the root, q and r remain.
    EXPECT_EQ(manager.numElements(), 3);
    EXPECT_EQ(q->numUsers(), 0);
    EXPECT_EQ(r->numUsers(), 0);
    EXPECT_EQ(manager.constraintTable().count(), 0);
}

TEST(cn_object, KillingAWholeLeavesItsPartsAlive)
{
    CNManager manager;
    auto [whole, x, y] = makeWholeWithTwoParts(manager);
    EXPECT_EQ(whole->partAt(1), y);
    EXPECT_EQ(x->numWholes(), 1);

    // The two membership constraints die with the whole, but a part does not depend on its whole
    // and lives on.
    whole->killYourSelf(0);
    EXPECT_EQ(manager.findObjectByName("W"), nullptr);
    EXPECT_EQ(manager.findObjectByName("W.x"), x);
    EXPECT_EQ(manager.findObjectByName("W.y"), y);
    EXPECT_EQ(x->numWholes(), 0);
    EXPECT_EQ(x->numUsers(), 0);
    EXPECT_EQ(manager.constraintTable().count(), 0);
}

TEST(cn_object, KillingAPartKillsItsWhole)
{
    CNManager manager;
    auto [whole, x, y] = makeWholeWithTwoParts(manager);

    // The other way round the kill spreads: the membership of x takes W along, as a whole lacking
    // a part cannot stand, and W takes the membership of y. Only y itself survives.
    x->killYourSelf(0);
    EXPECT_EQ(manager.findObjectByName("W"), nullptr);
    EXPECT_EQ(manager.findObjectByName("W.y"), y);
    EXPECT_EQ(y->numWholes(), 0);
    EXPECT_EQ(y->numUsers(), 0);
    EXPECT_EQ(manager.numElements(), 2);   // root and y
}

TEST(cn_element, FindByPathFollowsNamedParts)
{
    CNManager manager;
    auto* outer = new Compound(&manager, "outer");
    auto* inner = new Compound(&manager, "inner");
    auto* leaf = new cn_arg(1.0, &manager, "leaf");
    new cn_isSub(inner, outer, 0, &manager);   // outer.x is inner
    new cn_isSub(leaf, inner, 1, &manager);    // inner.y is leaf
    EXPECT_EQ(outer->findByPath(".x.y"), leaf);
    EXPECT_EQ(outer->findByPath(".x"), inner);
    // A path has to begin with a dot.
    EXPECT_EQ(outer->findByPath("x.y"), nullptr);
    // z is a known part name, but nothing was entered at position 2.
    EXPECT_EQ(outer->findByPath(".z"), nullptr);
    EXPECT_EQ(outer->findByPath(nullptr), nullptr);
}

TEST(cn_object, DofCounts)
{
    CNManager manager;
    auto* three = new Compound(&manager, "three", 3);
    // One of the three degrees of freedom is now used up, so getDof reports 2.
    three->addDof(0, 1);
    int n = -1;
    int type = -1;
    ASSERT_EQ(three->getDof(n, type), 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(type, 6);
    ASSERT_EQ(manager.getRoot()->getDof(n, type), 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(type, 6);

    auto* two = new Compound(&manager, "two", 2);
    // One of two degrees is counted as taken, which leaves 1 free.
    two->setDistCounters(0, 1);
    EXPECT_EQ(two->freeDof(false), 1);
}

TEST(cn_object, FixAndReleaseTellTheManagerOnce)
{
    CNManager manager;
    auto* p = new cn_arg(2.0, &manager, "p");
    const ElementTable& objects = manager.objectTable();
    const int group = objects.at(objects.findElement(p)).group;
    // The group's number follows the free degrees of its member: 1 while p is free, 0 once it is
    // fixed, 1 again after the release.
    EXPECT_EQ(manager.cardinalityOf(group), 1);

    EXPECT_EQ(p->updateDof(), 1);
    EXPECT_EQ(p->fixedDofCount(), 1);
    EXPECT_EQ(manager.cardinalityOf(group), 0);
    // A repeated fix still reports success but must not be counted again, or the group would fall
    // below zero.
    EXPECT_EQ(p->updateDof(), 1);
    EXPECT_EQ(p->fixedDofCount(), 1);

    EXPECT_EQ(p->refreshDof(), 1);
    EXPECT_EQ(p->fixedDofCount(), 0);
    EXPECT_EQ(manager.cardinalityOf(group), 1);
}

TEST(cn_object, GroupNamesCountAcrossClasses)
{
    CNManager manager;
    auto* p = new cn_arg(2.0, &manager, "p");
    const std::string first = groupName(p);
    const std::string second = groupName(manager.getRoot());
    ASSERT_EQ(first.rfind("cn_argGrp", 0), 0u);
    ASSERT_EQ(second.rfind("cn_netObjGrp", 0), 0u);
    // Both names draw on one counter shared by the classes. Its value depends on the calls made
    // before, so only the step of 1 is checked.
    EXPECT_EQ(std::atol(second.c_str() + std::strlen("cn_netObjGrp")),
              std::atol(first.c_str() + std::strlen("cn_argGrp")) + 1);
}

// Regression: a slave kept the address of its killed master and walked it on the next addUser.
TEST(cn_object, SlaveForgetsAKilledMaster)
{
    CNManager manager;
    auto [master, slave, other] = makeSlaveAndOther(manager);
    ASSERT_EQ(slave->getMaster(), master);
    ASSERT_EQ(slave->masterOrSelf(), master);

    // From here on the master pointer is dead; the slave has to drop it and count as its own
    // master.
    master->killYourSelf(0);
    EXPECT_EQ(slave->getMaster(), nullptr);
    EXPECT_EQ(slave->masterOrSelf(), slave);
    auto* eq = new cn_sin(other, slave, &manager, "");   // walks the master chain of slave
    EXPECT_EQ(slave->numUsers(), 1);
    // The fix now applies to the slave itself, there being no master to pass it to.
    EXPECT_EQ(slave->updateDof(), 1);
    eq->killYourSelf(0);
}

TEST(cn_object, ConstraintThroughASlaveLeavesTheMasterWhenItDies)
{
    CNManager manager;
    auto [master, slave, other] = makeSlaveAndOther(manager);
    auto* eq = new cn_sin(other, slave, &manager, "");
    EXPECT_EQ(master->numUsers(), 1);   // entered through the slave

    eq->killYourSelf(0);
    EXPECT_EQ(master->numUsers(), 0);
    EXPECT_EQ(slave->numUsers(), 0);
    slave->killYourSelf(0);   // the master's group must let go of it
    // Still 1 although the only slave is gone, so this answer does not mean that a slave is left.
    EXPECT_EQ(master->hasSlaves(), 1);
    master->killYourSelf(0);
    EXPECT_EQ(manager.numElements(), 2);
}

TEST(cn_object, FixOfASlaveGoesToItsMaster)
{
    CNManager manager;
    auto* master = new cn_arg(1.0, &manager, "master");
    auto* slave = new cn_arg(3.0, &manager, "slave");
    master->addSlave(slave);
    // The slave's value 3.0 is carried to the master before the master is fixed, replacing its
    // 1.0.
    EXPECT_EQ(slave->updateDof(), 1);
    EXPECT_DOUBLE_EQ(master->getValue(), 3.0);
    EXPECT_EQ(master->fixedDofCount(), 1);
    EXPECT_EQ(slave->refreshDof(), 1);
    EXPECT_EQ(slave->fixedDofCount(), 0);
    EXPECT_EQ(master->fixedDofCount(), 0);   // the release went up to the master as well
}

// q = sin(p) with q already solved: the equation is q's token, so it counts against q, not p.
TEST(cn_object, CountDofRecSeparatesTokenFromOtherConstraints)
{
    CNManager manager;
    auto* p = new cn_arg(0.5, &manager, "p");
    auto* q = new cn_arg(0.0, &manager, "q");
    auto* eq = new cn_sin(q, p, &manager, "");
    // Marks q as solved, so that buildDirection picks it as the target of the equation. This has
    // to come before the counting.
    q->setDistCounters(1, 0);
    ASSERT_EQ(eq->buildDirection(false), 1);
    ASSERT_EQ(eq->getTarget(), q);

    int n = 99;
    cn_list objs;
    cn_list others;
    q->countDofRec(n, objs, others, true);
    EXPECT_EQ(n, 0);   // 1 DOF - 1 equation
    EXPECT_EQ(objs.getCount(), 1);
    EXPECT_EQ(others.getCount(), 0);
    // The lists are used again without clearing: each call starts them afresh, which is why objs
    // goes from 1 back to 0. For p the equation is not its token, so it lands in others and the
    // one degree of freedom stays.
    p->countDofRec(n, objs, others, true);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(objs.getCount(), 0);
    EXPECT_EQ(others.getCount(), 1);
}

TEST(cn_element, SetRoleFollowsTheAllowedChanges)
{
    CNManager manager;
    auto* p = new cn_arg(0.5, &manager, "p");
    auto* q = new cn_arg(0.0, &manager, "q");
    auto* eq = new cn_sin(q, p, &manager, "");
    EXPECT_EQ(eq->getRole(), cnRoleEquation);
    // Roles are bit flags that can be combined, but only certain steps between them are allowed; a
    // refused one returns 0.
    EXPECT_EQ(eq->setRole(cnRoleEquation | cnRoleCheck), 1);
    EXPECT_EQ(eq->setRole(cnRoleCheck), 0);   // 6 may only go back to 2
    EXPECT_EQ(eq->setRole(cnRoleEquation), 1);
    // Sets the disabled bit beside the role instead of replacing it, so enableRole can bring the
    // former role back.
    eq->disableRole();
    EXPECT_EQ(eq->getRole(), cnRoleEquation | cnRoleDisabled);
    eq->enableRole();
    EXPECT_EQ(eq->getRole(), cnRoleEquation);
}
