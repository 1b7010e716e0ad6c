// tests/model/TrackedRefTest.cpp
//
// TrackedRef chains, OwnerPtr and OwnerList. The fixture Node owns its children in an
// OwnerList, and a child's destructor takes its own entry out of its parent's list, the way
// every owner in the model works; AddressSanitizer turns any dangling link into a failure.
#include "model/MetaObject.h"

#include <gtest/gtest.h>

using namespace VARNSDK;

namespace {

// Exercises reference chains with a small tree of nodes. Copies of a TrackedRef join one chain
// with the link they came from, and deleting the object through an OwnerPtr or OwnerList sets the
// links of that chain to null; a reference made from a plain pointer starts a chain of its own and
// is not told. Node supplies the owning side: addChild hands out a copy of its list entry, and the
// destructor deletes the children before the node takes itself out of its parent's list.
class Node : public MetaObject {
public:
    Node(const TrackedRef<MetaObject>& parent, const std::string& id) : MetaObject(parent, id) {}
    ~Node() override {
        // Runs while this list is still whole, because each dying child calls removeChild on it.
        children.deleteAll();
        // The cast gives null for a root, which has no parent list to leave.
        if (Node* owner = dynamic_cast<Node*>(parent.get())) owner->removeChild(this);
    }

    TrackedRef<Node> addChild(const std::string& childId) {
        children.push_back(TrackedRef<Node>(new Node(TrackedRef<MetaObject>(this), childId)));
        return children.back();
    }
    void removeChild(const Node* child) {
        children.remove_if([child](const TrackedRef<Node>& entry) { return entry.get() == child; });
    }
    void forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const override {
        visitList(children, visit);
    }

    OwnerList<Node> children;
};

}  // namespace

TEST(TrackedRef, CopyOfACopyOfTheOwningLinkReadsNullAfterReset) {
    OwnerPtr<Node> owner(new Node(TrackedRef<MetaObject>(), "a"));
    TrackedRef<Node> copy(owner);
    TrackedRef<Node> copyOfCopy(copy);
    TrackedRef<MetaObject> upcast(copyOfCopy);
    owner.reset();
    EXPECT_FALSE(owner);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(copyOfCopy);
    EXPECT_FALSE(upcast);
}

TEST(TrackedRef, ReferenceFromAPlainPointerIsNotInTheOwnersChain) {
    OwnerPtr<Node> owner(new Node(TrackedRef<MetaObject>(), "a"));
    Node* plain = owner.get();
    // Address taken while the object lives, since the object may no longer be read after the
    // reset.
    const MetaObject* address = plain;
    TrackedRef<Node> ownChain(plain);
    owner.reset();
    // Still set, and dangling: only copies of the owner's chain are tracked.
    EXPECT_EQ(ownChain.getObject(), address);
}

TEST(TrackedRef, AssigningFromAnotherChainKeepsTheFormerNeighboursJoined) {
    OwnerPtr<Node> first(new Node(TrackedRef<MetaObject>(), "a"));
    OwnerPtr<Node> second(new Node(TrackedRef<MetaObject>(), "b"));
    TrackedRef<Node> before(first);
    TrackedRef<Node> moving(before);
    // One chain now runs through before, moving and after, so taking moving out must join its two
    // neighbours.
    TrackedRef<Node> after(moving);
    moving.assign(second);
    EXPECT_EQ(moving->getId(), "b");
    first.reset();
    EXPECT_FALSE(before);
    EXPECT_FALSE(after);   // reached through the link that joined it to "before"
    EXPECT_TRUE(moving);
    second.reset();
    EXPECT_FALSE(moving);
}

TEST(TrackedRef, AssigningANulledReferenceGivesNull) {
    OwnerPtr<Node> owner(new Node(TrackedRef<MetaObject>(), "a"));
    TrackedRef<Node> nulled(owner);
    owner.reset();
    OwnerPtr<Node> other(new Node(TrackedRef<MetaObject>(), "b"));
    TrackedRef<Node> ref(other);
    ref.assign(nulled);
    EXPECT_FALSE(ref);
    ref.release();
    ref.release();   // releasing twice is harmless
    EXPECT_FALSE(ref);
}

TEST(TrackedRef, MovedReferenceTakesThePlaceInTheChain) {
    OwnerPtr<Node> owner(new Node(TrackedRef<MetaObject>(), "a"));
    TrackedRef<Node> source(owner);
    TrackedRef<Node> moved(std::move(source));
    EXPECT_FALSE(source);
    EXPECT_EQ(moved.get(), owner.get());
    // Reaches moved only if it was linked in where source had been; copying the pointer alone
    // would leave it dangling.
    owner.reset();
    EXPECT_FALSE(moved);
}

TEST(OwnerPtr, ResettingATemporaryCopyOfAListEntryDeletesAndNullsEveryCopy) {
    Node root(TrackedRef<MetaObject>(), "root");
    TrackedRef<Node> fromFactory = root.addChild("x");
    root.addChild("y");
    TrackedRef<Node> second(fromFactory);
    // The temporary is a copy of the list entry, yet its reset deletes x itself: x's destructor
    // erases the entry, so of x and y only y is left.
    OwnerPtr<Node>(root.children.front()).reset();
    EXPECT_FALSE(fromFactory);
    EXPECT_FALSE(second);
    ASSERT_EQ(root.children.size(), 1u);   // the child's destructor erased its entry
    EXPECT_EQ(root.children.front()->getId(), "y");
}

TEST(OwnerPtr, SetDeletesTheObjectOwnedBefore) {
    OwnerPtr<Node> owner(new Node(TrackedRef<MetaObject>(), "a"));
    TrackedRef<Node> old(owner);
    owner.set(new Node(TrackedRef<MetaObject>(), "b"));
    EXPECT_FALSE(old);
    EXPECT_EQ(owner->getId(), "b");
}

TEST(OwnerList, DestroyingTheOwnerDeletesTheChildrenAndNullsTheirReferences) {
    // Both outlive root, so they can show that the deletion went down two levels.
    TrackedRef<Node> child;
    TrackedRef<Node> grandchild;
    {
        Node root(TrackedRef<MetaObject>(), "root");
        child = root.addChild("x");
        grandchild = child->addChild("y");
    }
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
}

TEST(refCast, GivesAReferenceOnlyForTheRightClass) {
    Node root(TrackedRef<MetaObject>(), "root");
    TrackedRef<MetaObject> asMeta(root.addChild("x"));
    TrackedRef<Node> asNode = refCast<Node>(asMeta);
    EXPECT_TRUE(asNode);
    MetaObject notANode(TrackedRef<MetaObject>(), "m");
    EXPECT_FALSE(refCast<Node>(TrackedRef<MetaObject>(&notANode)));
    OwnerPtr<Node>(asNode).reset();
    // refCast gives a link of the same chain, so deleting through asNode also nulls asMeta.
    EXPECT_FALSE(asMeta);
}
