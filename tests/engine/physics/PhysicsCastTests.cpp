// Ray and line casts by layer mask, against every collider shape, with live layers and poses.
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

using namespace physics_test;

namespace {

// Casts rays and segments into small scenes and checks which collider is met, how far off and with
// what normal. CastTest lines up four boxes on the z axis and varies mask, length, trigger choice,
// layer and pose around them; the tests on plain PhysicsTest build their own scene, often a new
// world per case. Expected distances come from near faces, which is centre minus half the size.
// Some tests step or sync after a change and others cast straight away, and that difference is
// part of what they check.
class CastTest : public PhysicsTest {
protected:
    // Three boxes along +z: enemy at 5, wall at 10, enemy at 15; a trigger at 3.
    void SetUp() override {
        PhysicsTest::SetUp();
        // The near faces, as seen from the origin, are at z = 4.5 here, 9.5 for the wall, 14.5 for
        // the far enemy and 2 for the zone.
        Box("near_enemy", {0, 0, 5}, {1, 1, 1}, ENEMY);
        Box("wall", {0, 0, 10}, {4, 4, 1}, WALL);
        Box("far_enemy", {0, 0, 15}, {1, 1, 1}, ENEMY);
        Box("zone", {0, 0, 3}, {2, 2, 2}, PLAYER, true);
    }
    // Sorting makes the comparison independent of the order of hits, so expected lists must be
    // alphabetical. Repeats are kept, so a collider reported twice would show.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider->game_object->name);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(CastTest, FirstAndAllHitsFollowTheMask) {
    struct Case {
        const char* what;
        int mask;
        const char* first; // "" for no hit
        float distance;
        std::vector<std::string> all; // sorted
    };
    const Case cases[] = {
        {"enemies only", Mask({ENEMY}), "near_enemy", 4.5f, {"far_enemy", "near_enemy"}},
        {"walls only", Mask({WALL}), "wall", 9.5f, {"wall"}},
        {"walls and enemies", Mask({WALL, ENEMY}), "near_enemy", 4.5f, {"far_enemy", "near_enemy", "wall"}},
        {"triggers count", Mask({PLAYER, ENEMY}), "zone", 2.0f, {"far_enemy", "near_enemy", "zone"}},
        {"no layer", 0, "", 0, {}},
        {"a layer nobody has", Mask({FLOOR}), "", 0, {}},
        {"everything", Physics::kAllLayers, "zone", 2.0f, {"far_enemy", "near_enemy", "wall", "zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask);
        // An empty name starts with the terminating zero, so this expects a hit exactly when the
        // case names one.
        EXPECT_EQ(found, *c.first != 0);
        if (found) {
            EXPECT_EQ(hit.collider->game_object->name, c.first);
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            // The ray leaves the origin along +z, so the z of the hit point equals the distance.
            EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
            EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
            EXPECT_EQ(hit.transform, hit.collider->transform);
        }
        // Also run when nothing was hit: the list must then be empty.
        EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, c.mask)), c.all);
    }
}

TEST_F(CastTest, LengthDirectionAndTriggerChoice) {
    // The near face is at 4.5, so 4.4 falls just short and 4.6 just reaches it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, Mask({ENEMY})));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.6f, Mask({ENEMY})));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, 4.6f, Mask({ENEMY}))) << "direction need not be unit length";
    // A zero vector has no unit direction, so the answer must be a plain miss, even with colliders
    // on the axis.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100)) << "no direction";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100)) << "behind the origin";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 0)) << "zero length";

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->game_object->name, "near_enemy");
    // Sets the default for casts that name no trigger choice, so the zone drops out of the next
    // list.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100)),
              (std::vector<std::string>{"far_enemy", "near_enemy", "wall"}));
    // A choice passed with the call wins over that default, and the zone is first again.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->game_object->name, "zone");
}

TEST_F(CastTest, LinecastStopsAtItsEnd) {
    RaycastHit hit;
    // The segment starts behind the near enemy, which ends at 5.5, and stops half a metre before
    // the wall's face at 9.5; the next one reaches 0.1 past that face.
    EXPECT_FALSE(Physics::Linecast({0, 0, 6}, {0, 0, 9}, hit, Mask({WALL, ENEMY})));
    ASSERT_TRUE(Physics::Linecast({0, 0, 6}, {0, 0, 9.6f}, hit, Mask({WALL, ENEMY})));
    EXPECT_EQ(hit.collider->game_object->name, "wall");
    // From the far side the other enemy comes first.
    ASSERT_TRUE(Physics::Linecast({0, 0, 20}, {0, 0, 0}, hit, Mask({ENEMY})));
    EXPECT_EQ(hit.collider->game_object->name, "far_enemy");
    // The segment runs towards -z and meets the box's back face at 15.5, so the normal points to
    // +z.
    EXPECT_NEAR(hit.normal.z, 1, 1e-3f);
    EXPECT_FALSE(Physics::Linecast({0, 0, 6}, {0, 0, 6}, Physics::kAllLayers)) << "an empty segment";
}

TEST_F(CastTest, LayerChangedAtRunTimeCountsAtOnce) {
    GameObject* wall = GameObject::Find("wall");
    wall->SetLayer(ENEMY);
    // No step or sync comes between the layer change and this cast, so the mask has to be tested
    // against the object's present layer.
    EXPECT_FALSE(Physics::Raycast({0, 0, 6}, {0, 0, 1}, 100, Mask({WALL})));
    RaycastHit hit;
    // Starting at 6 leaves the near enemy behind; from the origin it would be hit first on this
    // mask.
    ASSERT_TRUE(Physics::Raycast({0, 0, 6}, {0, 0, 1}, hit, 100, Mask({ENEMY})));
    EXPECT_EQ(hit.collider->game_object->name, "wall");
}

TEST_F(CastTest, CollidersFollowTheirTransforms) {
    GameObject* wall = GameObject::Find("wall");
    wall->transform->SetPosition({0, 0, 8});
    // No step runs in this test, so the new pose is handed to the physics side explicitly.
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 6}, {0, 0, 1}, hit, 100, Mask({WALL})));
    // The wall's near face is now at 8 - 0.5 = 7.5, which is 1.5 from the start at 6.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    // Disabled colliders are not there; enabled again, they are.
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 6}, {0, 0, 1}, 100, Mask({WALL})));
    wall->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 6}, {0, 0, 1}, 100, Mask({WALL})));
    // Deactivating the object must hide its collider too, though the collider itself is still
    // enabled.
    wall->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 6}, {0, 0, 1}, 100, Mask({WALL})));
}

TEST_F(PhysicsTest, EveryKindOfPoseChangeReachesTheCollidersAfterASync) {
    // A wall under a parent at z = 10, synced once while still; then one change per case, which
    // the next query must see. Unchanged colliders are skipped by the sync, so the cases cover
    // each way a pose can change: its own, a parent's, a scale, and a move that comes back.
    struct Case {
        const char* what;
        std::function<void(Transform& parent, Transform& wall)> change;
        float distance; // from z = 0 along +z; < 0: no hit
    };
    // The unit wall's near face is at 10 - 0.5 = 9.5. Its own move by -2 gives 7.5 and the parent
    // at 6 gives 5.5; a quarter turn leaves a centred cube's face where it was; moved aside it
    // spans x = 4.5 to 5.5, off the ray; scaled by 4 it is 4 deep, so 10 - 2 = 8.
    const Case cases[] = {
        {"still", [](Transform&, Transform&) {}, 9.5f},
        {"own move", [](Transform&, Transform& w) { w.SetLocalPosition({0, 0, -2}); }, 7.5f},
        {"parent move", [](Transform& p, Transform&) { p.SetPosition({0, 0, 6}); }, 5.5f},
        {"parent turn", [](Transform& p, Transform&) { p.SetRotation(Quat::Euler({0, 90, 0})); }, 9.5f},
        {"parent moved aside", [](Transform& p, Transform&) { p.SetPosition({5, 0, 10}); }, -1.0f},
        {"parent scale", [](Transform& p, Transform&) { p.SetLocalScale({1, 1, 4}); }, 8.0f},
        {"moved and back", [](Transform&, Transform& w) {
             // Reading the position between the two moves asks for the pose at z = 13. After the
             // way back the collider must be at 10 again, not left at the pose that was read.
             w.SetLocalPosition({0, 0, 3});
             (void)w.Position();
             w.SetLocalPosition({0, 0, 0});
         }, 9.5f},
    };
    for (const Case& c : cases) {
        World w;
        GameObject* parent = w.CreateObject("parent");
        parent->transform->SetPosition({0, 0, 10});
        BoxCollider* box = Box("wall", {0, 0, 10}, {1, 1, 1}, WALL);
        // The wall keeps its place in the world, which makes its local position zero; the moves in
        // the cases count from there.
        box->transform->SetParent(parent->transform, true);
        // This step syncs the resting pose first, so that the later one has a known pose to
        // compare with and a wrongly skipped update would show.
        Step();
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Mask({WALL}))) << c.what;
        c.change(*parent->transform, *box->transform);
        Step();
        RaycastHit hit;
        const bool hits = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Mask({WALL}));
        // A negative distance stands for a miss, so it must never be compared with a hit's
        // distance.
        ASSERT_EQ(hits, c.distance >= 0) << c.what;
        if (hits) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        }
    }
}

TEST_F(PhysicsTest, EveryShapeIsHitWhereItsSurfaceIs) {
    // A ray straight down onto each shape; the hit height is the shape's top.
    struct Case {
        const char* what;
        // Returns the collider it added, so that the hit can be checked against that very
        // component.
        std::function<Collider*(GameObject*)> add;
        Vector3 scale;
        float top;
    };
    // Tops follow from the default sizes: a unit box scaled by 3 reaches 1.5, a sphere of radius
    // 0.5 under a largest scale of 2 reaches 1, and a capsule reaches 1 upright but only its
    // radius, 0.5, when lying along x.
    const Case cases[] = {
        {"box", [](GameObject* g) { auto* b = g->AddComponent<BoxCollider>(); b->SetSize({2, 1, 2}); return b; }, {1, 1, 1}, 0.5f},
        {"scaled box", [](GameObject* g) { return g->AddComponent<BoxCollider>(); }, {1, 3, 1}, 1.5f},
        {"offset box", [](GameObject* g) { auto* b = g->AddComponent<BoxCollider>(); b->SetCenter({0, 1, 0}); return b; }, {1, 1, 1}, 1.5f},
        {"sphere", [](GameObject* g) { auto* s = g->AddComponent<SphereCollider>(); s->SetRadius(0.75f); return s; }, {1, 1, 1}, 0.75f},
        {"sphere scaled by its largest axis", [](GameObject* g) { return g->AddComponent<SphereCollider>(); }, {2, 1, 1}, 1.0f},
        {"upright capsule", [](GameObject* g) { return g->AddComponent<CapsuleCollider>(); }, {1, 1, 1}, 1.0f},
        {"lying capsule", [](GameObject* g) { auto* c = g->AddComponent<CapsuleCollider>(); c->SetDirection(0); return c; }, {1, 1, 1}, 0.5f},
        {"mesh quad", [](GameObject* g) {
             auto* m = g->AddComponent<MeshCollider>();
             // Both triangles are wound so that their normals point up, towards the ray: for 0, 2,
             // 1 the edges (2, 0, 2) x (2, 0, 0) give +y.
             m->SetTriangles({{-1, 0.25f, -1}, {1, 0.25f, -1}, {1, 0.25f, 1}, {-1, 0.25f, 1}}, {0, 2, 1, 0, 3, 2});
             return m;
         }, {1, 1, 1}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        GameObject* g = w.CreateObject(c.what);
        g->transform->SetLocalScale(c.scale);
        Collider* col = c.add(g);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider, col);
        EXPECT_NEAR(hit.point.y, c.top, 2e-3f);
        EXPECT_NEAR(hit.normal.y, 1, 0.05f);
        // The collider's own cast agrees, and its bounds reach the same top.
        RaycastHit own;
        // This asks the one collider alone, without the scene; both rays start at y = 10, so the
        // distances compare directly.
        ASSERT_TRUE(col->Raycast({0, 10, 0}, {0, -1, 0}, own));
        EXPECT_NEAR(own.distance, hit.distance, 1e-3f);
        EXPECT_NEAR(col->GetBounds().Max().y, c.top, 0.05f);
    }
}

TEST_F(PhysicsTest, MeshCollidersReportTheTriangleAndDropBadIndices) {
    // Announced before the triangles are set, because that call logs the error.
    testing_support::ExpectLogError logged_error("mesh collider on ground: triangle");
    auto* m = Make<MeshCollider>("ground", {0, 0, 0});
    // Capturing has to begin before SetTriangles, or the message would be missed.
    LogCapture log;
    // Two triangles of a strip; the third names a vertex that is not there.
    m->SetTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}}, {0, 1, 2, 2, 1, 3, 0, 1, 9});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing vertex"));
    RaycastHit hit;
    // The shared edge runs along x + z = 1. Here the sum is 1.6, which lies in the second
    // triangle, index 1; the next ray's sum of 0.2 lies in the first.
    ASSERT_TRUE(Physics::Raycast({0.8f, 1, 0.8f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.triangle_index, 1);
    ASSERT_TRUE(Physics::Raycast({0.1f, 1, 0.1f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.triangle_index, 0);
}

TEST_F(PhysicsTest, BoundsFollowPoseAndOverlap) {
    auto* a = Box("a", {0, 0, 0}, {2, 2, 2});
    auto* b = Ball("b", {3, 0, 0}, 0.5f);
    EXPECT_FALSE(a->GetBounds().Intersects(b->GetBounds()));
    // The ball now spans x = 0.9 to 1.9 and box a ends at 1, so they overlap. Nothing is synced in
    // between, so the bounds must come from the current pose.
    b->transform->SetPosition({1.4f, 0, 0});
    EXPECT_TRUE(a->GetBounds().Intersects(b->GetBounds()));
    a->transform->SetRotation(Quat::Euler(0, 45, 0));
    Bounds rotated = a->GetBounds();
    // A half size of 1 turned by 45 degrees reaches cos 45 + sin 45 = 1.414 along x; the height is
    // unchanged by a turn about y.
    EXPECT_NEAR(rotated.extents.x, std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(rotated.extents.y, 1.0f, 1e-3f);
    b->SetEnabled(false);
    EXPECT_EQ(b->GetBounds().Size(), Vector3(0)) << "a disabled collider has no bounds";
}

} // namespace
