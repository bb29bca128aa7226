// Colliders, bodies and character controllers declared in scene and template files.
#include "engine/core/Files.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace physics_test;

namespace {

// Runs scene and template loading against files that each test writes itself. The content root
// points at a temporary folder for the length of a test, so the names passed to LoadScene and
// Instantiate resolve to the JSON written there.
class SceneFileTest : public PhysicsTest {
protected:
    // The old root has to be read before it is replaced, or TearDown would have nothing to go back
    // to.
    void SetUp() override {
        PhysicsTest::SetUp();
        RegisterPhysicsTypes();
        saved_root_ = Paths::ContentRoot();
        root_ = testing_support::MakeTempDir("physics-content");
        Paths::SetContentRoot(root_);
    }
    // The content root is shared by the whole process. Left on the temporary folder, it would make
    // later tests look for their content there.
    void TearDown() override { Paths::SetContentRoot(saved_root_); }
    // The path is joined without a separator, so root_ has to end in one. A failed ASSERT returns
    // from this helper alone; the test body carries on.
    void Write(const std::string& rel, const std::string& text) { ASSERT_TRUE(Files::WriteAllText(root_ + rel, text)); }

    std::string saved_root_, root_;
};

TEST_F(SceneFileTest, ScenesAndTemplatesDeclareColliders) {
    Write("scenes/Yard.json", R"({"objects": [
      {"name": "Floor", "layer": 10, "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
      {"name": "Pickup", "layer": 26, "position": [4, 0.5, 0],
       "components": [{"type": "SphereCollider", "fields": {"radius": 0.5, "is_trigger": true}}]},
      {"name": "Player", "layer": 9, "position": [0, 0.92, 0],
       "components": [{"type": "CharacterController", "fields": {"radius": 0.4, "height": 1.8, "skin_width": 0.02}}]},
      {"name": "Ramp", "layer": 10,
       "components": [{"type": "MeshCollider", "fields": {
          "vertices": [[5, 0, -1], [5, 0, 1], [7, 1, 1], [7, 1, -1]], "triangles": [0, 1, 2, 0, 2, 3]}}]}
    ]})");
    Write("resources/Prefabs/Crate.json", R"({"root": {"name": "Crate", "layer": 25,
      "components": [
        {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0]}},
        {"type": "Rigidbody", "fields": {"mass": 4, "drag": 0.5, "use_gravity": true, "is_kinematic": false}}]}})");
    ASSERT_TRUE(world.LoadScene("Yard"));

    RaycastHit hit;
    // The mask lets the ray meet layer 26 alone. A trigger counts as a hit because the base SetUp
    // switches that on for queries.
    ASSERT_TRUE(Physics::Raycast({4, 5, 0}, {0, -1, 0}, hit, 10, Mask({26})));
    EXPECT_EQ(hit.collider->game_object->name, "Pickup");
    EXPECT_TRUE(hit.collider->IsTrigger());
    ASSERT_TRUE(Physics::Raycast({6, 5, 0}, {0, -1, 0}, hit, 10, Mask({FLOOR})));
    EXPECT_EQ(hit.collider->game_object->name, "Ramp");
    // The ramp climbs from y 0 at x 5 to y 1 at x 7, so x 6 gives 0.5. The floor's top lies below
    // it at y 0, which makes the ramp the first hit.
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    auto* player = GameObject::Find("Player")->GetComponent<CharacterController>();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->Radius(), 0.4f);
    // Half the height plus the skin, 0.9 + 0.02, is the start height of 0.92, so the controller
    // already stands on the floor. The mask picks out one bit because the result is a set of
    // flags.
    EXPECT_EQ(player->Move({0, -0.1f, 0}) & CollisionBelow, CollisionBelow);

    GameObject* crate = world.Instantiate("Prefabs/Crate", {-3, 2, 0}, Quaternion(1, 0, 0, 0));
    ASSERT_NE(crate, nullptr);
    auto* rb = crate->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->Mass(), 4);
    EXPECT_FLOAT_EQ(rb->Drag(), 0.5f);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->AttachedRigidbody(), rb);
    // 100 steps of 0.02 s are two simulated seconds, time to fall two units and settle.
    Step(100);
    // The box sits half a unit above its object: the object comes to rest on the floor's top.
    EXPECT_NEAR(crate->transform->Position().y, 0, 0.03f);
    EXPECT_NEAR(crate->transform->Position().x, -3, 0.01f);
}

TEST_F(SceneFileTest, PhysicsSurvivesASceneLoadWithItsGravity) {
    Write("scenes/One.json", R"({"objects": [{"name": "Wall", "components": [{"type": "BoxCollider"}]}]})");
    Write("scenes/Two.json", R"({"objects": [{"name": "Post", "position": [5, 0, 0],
                                  "components": [{"type": "CapsuleCollider"}]}]})");
    ASSERT_TRUE(world.LoadScene("One"));
    // Set between the two loads, so the last check shows that loading a scene leaves gravity
    // alone.
    Physics::SetGravity({0, -3, 0});
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    ASSERT_TRUE(world.LoadScene("Two"));
    // The same ray hit Wall a moment ago. Post stands five units aside, so a hit here could only
    // come from a leftover collider.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0})) << "the old scene's colliders are gone";
    EXPECT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}));
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -3, 0));
}

} // namespace
