// tests/network/containers/NameIndexTest.cpp
#include "network/containers/NameIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct Named {
    std::string name;
};

struct NameOf {
    const std::string& operator()(const Named* object) const { return object->name; }
};

using Index = NameIndex<Named, NameOf>;

TEST(NameIndex, ANameMapsToTheFirstObjectThatTookIt)
{
    Named a{"a"}, b{"b"}, otherA{"a"};
    Index index;
    EXPECT_EQ(index.find("a"), nullptr);
    EXPECT_FALSE(index.erase(&a));
    EXPECT_FALSE(index.insert(nullptr));
    EXPECT_TRUE(index.insert(&a));
    EXPECT_FALSE(index.insert(&otherA));   // the name is taken: a stays
    EXPECT_TRUE(index.insert(&b));
    EXPECT_EQ(index.find("a"), &a);
    EXPECT_EQ(index.find(std::string("b")), &b);
    EXPECT_EQ(index.find("c"), nullptr);
    EXPECT_FALSE(index.erase(&otherA));    // same name, another object: a stays
    EXPECT_EQ(index.find("a"), &a);
    EXPECT_TRUE(index.erase(&a));
    EXPECT_EQ(index.find("a"), nullptr);
    EXPECT_EQ(index.find("b"), &b);
    EXPECT_EQ(index.size(), 1u);
}

// Removals in the middle of probe runs, growth and wrap-around, checked against a std::map after
// every step: a wrong backward shift loses a name that is still present.
TEST(NameIndex, AgreesWithAnOrderedMapThroughRandomChanges)
{
    std::vector<Named> objects(3000);
    for (std::size_t i = 0; i < objects.size(); ++i)
        objects[i].name = "J" + std::to_string(i % 1500);   // two objects per name
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, objects.size() - 1);
    Index index;
    std::map<std::string, const Named*> expected;
    for (int step = 0; step < 20000; ++step) {
        Named* object = &objects[pick(random)];
        if (step % 3 == 0) {
            auto found = expected.find(object->name);
            const bool present = found != expected.end() && found->second == object;
            EXPECT_EQ(index.erase(object), present);
            if (present)
                expected.erase(found);
        } else {
            EXPECT_EQ(index.insert(object), expected.emplace(object->name, object).second);
        }
        ASSERT_EQ(index.size(), expected.size());
        if (step % 500 != 0)
            continue;
        for (int i = 0; i < 1600; ++i) {
            const std::string name = "J" + std::to_string(i);
            auto found = expected.find(name);
            EXPECT_EQ(index.find(name), found == expected.end() ? nullptr : found->second);
        }
    }
}

}  // namespace
