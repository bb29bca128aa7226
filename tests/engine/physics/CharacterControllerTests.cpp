// The capsule character controller: resting on a floor, stopping at and sliding along walls,
// ceilings, its flags and its velocity.
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <cmath>
#include <functional>

using namespace physics_test;

namespace {

class CharacterTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("floor", {0, -0.5f, 0}, {40, 1, 40}, FLOOR);
        Box("wall", {3, 2, 0}, {1, 4, 40}, WALL); // its face at x = 2.5
        // A capsule 2 high with radius 0.5, its object at the capsule's centre.
        cc = Make<CharacterController>("player", {0, 3, 0}, PLAYER);
        Step(); // a frame time for the velocity
    }
    // Moves once per frame, `times` frames.
    int MoveEachFrame(const Vector3& motion, int times) {
        int flags = 0;
        for (int i = 0; i < times; ++i) {
            flags = cc->Move(motion);
            Step();
        }
        return flags;
    }
    CharacterController* cc = nullptr;
};

TEST_F(CharacterTest, FallsOntoTheFloorAndStaysThere) {
    EXPECT_EQ(cc->Move({0, -0.5f, 0}), CollisionNone) << "still in the air";
    int flags = MoveEachFrame({0, -0.5f, 0}, 10);
    EXPECT_EQ(flags, CollisionBelow);
    EXPECT_TRUE(cc->IsGrounded());
    // The capsule's bottom rests a skin above the floor's top.
    EXPECT_NEAR(cc->transform->Position().y, 1 + cc->SkinWidth(), 2e-3f);
    EXPECT_NEAR(glm::length(cc->Velocity()), 0, 1e-3f);
    // A tiny downward step (gravity over one frame) still finds the floor.
    EXPECT_EQ(cc->Move({0, -0.003f, 0}), CollisionBelow);
    // Walking along the floor keeps the height and reports the floor below.
    float y = cc->transform->Position().y;
    flags = cc->Move({0.1f, -0.003f, 0.2f});
    EXPECT_EQ(flags, CollisionBelow);
    EXPECT_NEAR(cc->transform->Position().x, 0.1f, 1e-3f);
    EXPECT_NEAR(cc->transform->Position().z, 0.2f, 1e-3f);
    EXPECT_NEAR(cc->transform->Position().y, y, 1e-3f);
}

TEST_F(CharacterTest, ARestingCharacterSeesEveryChangeAroundIt) {
    // A character resting on the floor asks the same move frame after frame, and the answer is
    // reused; each change below must reach its moves once the next frame has synced it. A floor
    // rising into the capsule pushes it out to touch (centre 1 above the top, no skin).
    auto find = [](const char* name) { return GameObject::Find(name); };
    struct Case {
        const char* what;
        std::function<void(CharacterController& cc)> change;
        float centre;  // the capsule's height after the change; NAN: falling freely; < 0: at rest
    };
    const Case cases[] = {
        {"nothing", [](CharacterController&) {}, -1},
        {"floor moved up", [&](CharacterController&) { find("floor")->transform->SetPosition({0, -0.3f, 0}); }, 1.2f},
        {"floor moved away", [&](CharacterController&) { find("floor")->transform->SetPosition({0, -9, 0}); }, NAN},
        {"floor on a layer it does not touch", [&](CharacterController&) { find("floor")->SetLayer(UI_OBJECT); }, NAN},
        {"floor switched off", [&](CharacterController&) { find("floor")->GetComponent<BoxCollider>()->SetEnabled(false); }, NAN},
        {"floor made its child", [&](CharacterController& c) { find("floor")->transform->SetParent(c.transform, true); }, NAN},
        {"a block appears under it", [&](CharacterController&) {
             GameObject* g = World::Current()->CreateObject("block");
             g->SetLayer(FLOOR);
             g->transform->SetPosition({0, 0.25f, 0});
             g->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 1});
         }, 1.5f},
    };
    const Vector3 fall(0, -0.05f, 0);
    for (const Case& k : cases) {
        World w;
        Box("floor", {0, -0.5f, 0}, {40, 1, 40}, FLOOR);
        auto* c = Make<CharacterController>("player", {0, 1.2f, 0}, PLAYER);
        w.Tick(0.02f);
        for (int i = 0; i < 8; ++i) {
            c->Move(fall);
            w.Tick(0.02f);
        }
        const float rest = 1 + c->SkinWidth();
        ASSERT_NEAR(c->transform->Position().y, rest, 2e-3f) << k.what;
        k.change(*c);
        w.Tick(0.02f);
        for (int frame = 1; frame <= 3; ++frame) {
            const float before = c->transform->Position().y;
            const int flags = c->Move(fall);
            const float y = c->transform->Position().y;
            if (std::isnan(k.centre)) {
                EXPECT_EQ(flags, CollisionNone) << k.what << " frame " << frame;
                EXPECT_NEAR(y, before - 0.05f, 1e-4f) << k.what << " frame " << frame;
            } else {
                EXPECT_EQ(flags, CollisionBelow) << k.what << " frame " << frame;
                EXPECT_NEAR(y, k.centre < 0 ? rest : k.centre, 2e-3f) << k.what << " frame " << frame;
            }
            w.Tick(0.02f);
        }
    }
}

// A move asked while the floor was on a layer it does not touch falls through it; once the floor
// is back on its layer (with no sync between), the same move from the same spot must stand on it
// again, not hand back the fall.
TEST_F(CharacterTest, AMoveKeptWhileTheFloorWasAwayIsNotReusedOnceItIsBack) {
    World w;
    GameObject* floor = Box("floor", {0, -0.5f, 0}, {40, 1, 40}, FLOOR)->game_object;
    auto* c = Make<CharacterController>("player", {0, 1.2f, 0}, PLAYER);
    const Vector3 fall(0, -0.05f, 0);
    w.Tick(0.02f);
    for (int i = 0; i < 8; ++i) {
        c->Move(fall);
        w.Tick(0.02f);
    }
    const Vector3 rest = c->transform->Position();
    ASSERT_NEAR(rest.y, 1 + c->SkinWidth(), 2e-3f);
    floor->SetLayer(UI_OBJECT);
    EXPECT_EQ(c->Move(fall), CollisionNone);
    EXPECT_NEAR(c->transform->Position().y, rest.y - 0.05f, 1e-4f);
    floor->SetLayer(FLOOR);
    c->transform->SetPosition(rest);
    EXPECT_EQ(c->Move(fall), CollisionBelow);
    EXPECT_NEAR(c->transform->Position().y, rest.y, 1e-4f);
}

TEST_F(CharacterTest, StopsAtAWallAndSlidesAlongIt) {
    MoveEachFrame({0, -1, 0}, 3);
    struct Case {
        const char* what;
        Vector3 motion;
        int flags;
        float z_per_move;
    };
    const Case cases[] = {
        {"straight at it", {0.5f, 0, 0}, CollisionSides, 0},
        {"at an angle", {0.5f, 0, 0.25f}, CollisionSides, 0.25f},
        {"with gravity", {0.5f, -0.01f, 0}, CollisionSides | CollisionBelow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cc->transform->SetPosition({0, 1 + cc->SkinWidth(), 0});
        Physics::SyncTransforms();
        int flags = MoveEachFrame(c.motion, 10);
        EXPECT_EQ(flags, c.flags);
        EXPECT_NEAR(cc->transform->Position().x, 2.5f - 0.5f - cc->SkinWidth(), 2e-3f);
        EXPECT_NEAR(cc->transform->Position().z, c.z_per_move * 10, 1e-3f);
        EXPECT_NEAR(cc->transform->Position().y, 1 + cc->SkinWidth(), 2e-3f);
        // Held against the wall it no longer moves across it.
        EXPECT_NEAR(cc->Velocity().x, 0, 1e-3f);
        EXPECT_NEAR(cc->Velocity().z, c.z_per_move / 0.02f, 1e-2f);
    }
}

TEST_F(CharacterTest, VelocityIsTheLastMoveOverTheFrameTime) {
    MoveEachFrame({0, -1, 0}, 3);
    cc->Move({0.03f, 0, 0});
    EXPECT_NEAR(cc->Velocity().x, 0.03f / 0.02f, 1e-3f);
    EXPECT_EQ(cc->LastCollisionFlags(), CollisionNone);
    EXPECT_FALSE(cc->IsGrounded());
}

TEST_F(CharacterTest, HitsACeilingAbove) {
    Box("ceiling", {0, 5.5f, 0}, {10, 1, 10}, WALL); // its underside at 5
    EXPECT_EQ(cc->Move({0, 2, 0}), CollisionAbove);
    EXPECT_NEAR(cc->transform->Position().y, 4 - cc->SkinWidth(), 2e-3f);
}

TEST_F(CharacterTest, PassesThroughTriggersAndLayersTheMatrixKeepsApart) {
    MoveEachFrame({0, -1, 0}, 3);
    Box("zone", {1.5f, 1, 0}, {1, 2, 2}, 0, true);
    Box("ui_block", {-1.5f, 1, 0}, {1, 2, 2}, UI_OBJECT);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionNone);
    EXPECT_NEAR(cc->transform->Position().x, 1, 1e-3f);
    EXPECT_EQ(cc->Move({-3, 0, 0}), CollisionNone);
    EXPECT_NEAR(cc->transform->Position().x, -2, 1e-3f);
}

TEST_F(CharacterTest, PushedOutOfAColliderItWasPlacedIn) {
    MoveEachFrame({0, -1, 0}, 3);
    // A crate put where it overlaps the capsule by 0.2 (crate from x = 0.3, capsule to 0.5).
    Box("crate", {0.8f, 1, 0}, {1, 2, 2}, WALL);
    int flags = cc->Move({0, 0, 0.01f});
    EXPECT_TRUE(flags & CollisionSides);
    EXPECT_NEAR(cc->transform->Position().x, -0.2f, 2e-3f);
    EXPECT_NEAR(cc->transform->Position().z, 0.01f, 1e-3f);
}

// Two characters on one spot push each other apart, unless one lets characters through: then the
// other neither stops at it nor is pushed out of it, and casts still see it.
TEST_F(CharacterTest, ACharacterThatLetsOthersThroughNeitherBlocksNorShoves) {
    MoveEachFrame({0, -1, 0}, 3);
    const Vector3 at = cc->transform->Position();
    auto* other = Make<CharacterController>("teammate", at + Vector3(0.3f, 0, 0), PLAYER);
    Step();
    cc->Move({0, 0, 0.01f});
    EXPECT_LT(cc->transform->Position().x, at.x - 0.1f) << "pushed out of the other capsule";

    cc->transform->SetPosition(at);
    other->SetDetectCollisions(false);
    Step();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(cc->Move({0, -0.003f, 0}) & CollisionSides);
        Step();
    }
    EXPECT_NEAR(cc->transform->Position().x, at.x, 1e-3f) << "not pushed";
    cc->Move({1.4f, -0.003f, 0});  // short of the wall
    EXPECT_NEAR(cc->transform->Position().x, at.x + 1.4f, 1e-3f) << "walks through it";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vector3(-5, 0, 0), {1, 0, 0}, hit, 100, Mask({PLAYER})));
    EXPECT_EQ(hit.collider, other);
}

TEST_F(CharacterTest, CastsAndTriggersSeeTheCharacter) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 3, 0}, {1, 0, 0}, hit, 100, Mask({PLAYER})));
    EXPECT_EQ(hit.collider, cc);
    EXPECT_NEAR(hit.point.x, -0.5f, 3e-3f);
    auto* zone = Box("zone", {0, 0.6f, 0}, {2, 1, 2}, 0, true);
    auto* calls = zone->game_object->AddComponent<Recorder>();
    MoveEachFrame({0, -1, 0}, 3);
    ASSERT_FALSE(calls->calls.empty());
    EXPECT_EQ(calls->calls.front(), "enter player");
}

TEST_F(CharacterTest, ADisabledControllerDoesNotMove) {
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionNone);
    EXPECT_EQ(cc->transform->Position(), Vector3(0, 3, 0));
}

} // namespace
