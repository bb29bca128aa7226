// Component lookups by type, base type and registered name; the seeded random source.
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include "tests/support/TestSupport.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Builds small objects from a base component and two derived ones, then looks them up by C++ type,
// by base type and by registered name. Kind tells which class stands behind a Weapon pointer, so
// results and their order can be compared as plain numbers. Further tests remove components, hide
// objects and reseed the random source to check that the answers follow.
class Weapon : public Component {
    ENGINE_COMPONENT(Weapon, Component)
public:
    virtual int Kind() const { return 0; }
};

class Rifle : public Weapon {
    ENGINE_COMPONENT(Rifle, Weapon)
public:
    int Kind() const override { return 1; }
};

class Mine : public Weapon {
    ENGINE_COMPONENT(Mine, Weapon)
public:
    int Kind() const override { return 2; }
};

} // namespace

ENGINE_DEFINE_COMPONENT(Weapon) {}
ENGINE_DEFINE_COMPONENT(Rifle) {}
ENGINE_DEFINE_COMPONENT(Mine) {}

TEST(ComponentLookupTest, BaseTypesComeInTheOrderTheObjectHoldsThem) {
    World w;
    GameObject* g = w.CreateObject("g");
    g->AddComponent<Mine>();
    g->AddComponent<Rifle>();
    g->AddComponent<Mine>();
    std::vector<int> kinds;
    for (Weapon* weapon : g->GetComponents<Weapon>()) kinds.push_back(weapon->Kind());
    // The list keeps the order of adding, not grouped by type: Mine, Rifle, Mine gives 2, 1, 2.
    // The single lookup returns the first match, here a Mine.
    EXPECT_EQ(kinds, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(g->GetComponent<Weapon>()->Kind(), 2);
    EXPECT_EQ(g->GetComponent<Rifle>()->Kind(), 1);
}

TEST(ComponentLookupTest, LookupsFollowComponentsRemovedInAndOutOfAFrame) {
    // Removing a component must keep lookups by type in step with the list, whether it goes at
    // once or at the end of the frame.
    for (bool in_frame : {false, true}) {
        World w;
        GameObject* g = w.CreateObject("g");
        Mine* first = g->AddComponent<Mine>();
        Rifle* rifle = g->AddComponent<Rifle>();
        Mine* second = g->AddComponent<Mine>();
        if (in_frame) {
            // Destroying from a hook puts the call inside a frame, where removal waits for its
            // end. The hook would pass the same pointer again in a later frame, so only one tick
            // is run.
            w.AddFrameHook(FramePhase::BeforeFrame, [&] { w.Destroy(first); });
            w.Tick(0.01f);
        } else {
            w.Destroy(first);
        }
        EXPECT_EQ(g->GetComponent<Mine>(), second) << in_frame;
        // With the first Mine gone, the Rifle is the earliest Weapon left, while a lookup for Mine
        // has to skip it and find the later one.
        EXPECT_EQ(g->GetComponent<Weapon>(), rifle) << in_frame;
        EXPECT_EQ(g->GetComponent("Mine"), second) << in_frame;
        EXPECT_EQ(g->GetComponents<Weapon>(), (std::vector<Weapon*>{rifle, second})) << in_frame;
        // This call is outside a frame in both variants, so the next lookups must already miss the
        // Rifle.
        w.Destroy(rifle);
        EXPECT_EQ(g->GetComponent<Rifle>(), nullptr) << in_frame;
        EXPECT_EQ(g->GetComponent<Weapon>(), second) << in_frame;
    }
}

TEST(ComponentLookupTest, ByRegisteredNameIncludingBaseNames) {
    testing_support::ExpectLogError logged_error("unknown component type NoSuchType on g");
    World w;
    GameObject* g = w.CreateObject("g");
    EXPECT_EQ(g->GetComponent("Weapon"), nullptr);
    Component* added = g->AddComponent("Rifle");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(g->GetComponent("Rifle"), added);
    EXPECT_EQ(g->GetComponent("Weapon"), added) << "a base name finds the derived component";
    EXPECT_EQ(g->GetComponent("NoSuchType"), nullptr);
    // An unknown name gives null when adding as well as when looking up, and the error text
    // expected at the top names both the type and the object.
    EXPECT_EQ(g->AddComponent("NoSuchType"), nullptr);
    // The relation runs one way: a Rifle is a Weapon, but a Weapon is not a Rifle.
    EXPECT_TRUE(Rifle::StaticType().IsA(Weapon::StaticType()));
    EXPECT_FALSE(Weapon::StaticType().IsA(Rifle::StaticType()));
}

TEST(ComponentLookupTest, ChildrenAndParentsSkipInactiveObjectsUnlessAsked) {
    World w;
    GameObject* root = w.CreateObject("root");
    GameObject* child = w.CreateObject("child");
    child->transform->SetParent(root->transform);
    child->AddComponent<Rifle>();
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Rifle>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Rifle>(true), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Weapon>(true).size(), 1u);
    root->AddComponent<Mine>();
    // The search starts at an inactive child and still reaches the component on its active parent.
    EXPECT_EQ(child->GetComponentInParent<Mine>(), root->GetComponent<Mine>());
    // Once active again, the child's Rifle counts beside the root's Mine, which makes two.
    child->SetActive(true);
    EXPECT_EQ(GameObject::FindObjectsOfType<Weapon>().size(), 2u);
}

TEST(RandomTest, OneSeedFixesEveryDraw) {
    // Mixes whole numbers, a float range and a point in the circle, so the seed must fix all three
    // kinds of draw. Whole numbers below 100 are exact as floats, so comparing the lists is exact.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 5; ++i) out.push_back(static_cast<float>(Random::Range(0, 100)));
        out.push_back(Random::Range(-1.0f, 1.0f));
        out.push_back(Random::InsideUnitCircle().x);
        return out;
    };
    Random::InitState(42);
    auto a = draw();
    // Seeding again rewinds the sequence; without it the second list would carry on from where the
    // first stopped.
    Random::InitState(42);
    EXPECT_EQ(draw(), a);
    Random::InitState(43);
    EXPECT_NE(draw(), a);
    struct Case { int min, max; };
    // The upper bound is left out: {0, 1} can only give 0, and {-3, 3} gives -3 to 2. An empty or
    // reversed range returns its minimum, so {7, 3} gives 7.
    for (Case c : {Case{0, 1}, Case{5, 5}, Case{7, 3}, Case{-3, 3}}) {
        for (int i = 0; i < 50; ++i) {
            int v = Random::Range(c.min, c.max);
            if (c.max <= c.min) EXPECT_EQ(v, c.min);
            else EXPECT_TRUE(v >= c.min && v < c.max) << v;
        }
    }
}
