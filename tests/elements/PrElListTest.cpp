// tests/elements/PrElListTest.cpp
#include "elements/PrElList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The list never looks at its elements, so distinct addresses stand in for them.
int storage[4];
PrincipleElement* const A = reinterpret_cast<PrincipleElement*>(&storage[0]);
PrincipleElement* const B = reinterpret_cast<PrincipleElement*>(&storage[1]);
PrincipleElement* const C = reinterpret_cast<PrincipleElement*>(&storage[2]);

std::vector<PrincipleElement*> walk(const PrElList& list) {
    std::vector<PrincipleElement*> out;
    for (PrElList::Node* n = list.head(); n; n = n->next) out.push_back(n->element);
    return out;
}

}  // namespace

TEST(PrElList, PopFrontOnEmptyAndToEmpty) {
    PrElList list;
    EXPECT_EQ(list.popFront(), nullptr);
    EXPECT_EQ(list.count(), 0);
    list.append(A);
    EXPECT_EQ(list.popFront(), A);
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
    list.append(B);   // must not link after a freed tail
    EXPECT_EQ(walk(list), std::vector<PrincipleElement*>{B});
}

TEST(PrElList, RemoveAllKeepsHeadAndTailRight) {
    struct Case {
        std::vector<PrincipleElement*> before;
        PrincipleElement* removed;
        int count;
        std::vector<PrincipleElement*> after;
    };
    const Case cases[] = {
        {{A, B, A}, A, 2, {B}},            // head and tail
        {{A, B, C, B}, B, 2, {A, C}},      // middle and tail: C becomes the tail
        {{A, A}, A, 2, {}},
        {{A, B}, C, 0, {A, B}},
    };
    for (const Case& c : cases) {
        PrElList list;
        for (PrincipleElement* e : c.before) list.append(e);
        EXPECT_EQ(list.removeAll(c.removed), c.count);
        EXPECT_EQ(list.count(), static_cast<int>(c.after.size()));
        // A later append links after the new tail.
        list.append(C);
        std::vector<PrincipleElement*> expected = c.after;
        expected.push_back(C);
        EXPECT_EQ(walk(list), expected);
        EXPECT_EQ(list.tail()->element, C);
    }
}

TEST(PrElList, AppendAllClearAndContains) {
    PrElList a, b;
    a.append(A);
    b.append(B);
    b.append(C);
    a.appendAll(b);
    EXPECT_EQ(walk(a), (std::vector<PrincipleElement*>{A, B, C}));
    a.appendAll(a);   // stops at the original end
    EXPECT_EQ(a.count(), 6);
    EXPECT_TRUE(a.contains(C));
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.head(), nullptr);
    EXPECT_EQ(a.tail(), nullptr);
    EXPECT_FALSE(a.contains(A));
    EXPECT_EQ(walk(b), (std::vector<PrincipleElement*>{B, C}));
}
