// A collider whose layer meets no layer (an enemy's bite) stays out of Bullet's world: the casts
// test it on their own. They must report it exactly as when its layer meets something and it
// sits in the world; a layer or matrix change moves it in and out, pairs and events following.
#include <algorithm>
#include <cstdio>

#include "engine/physics/PhysicsScene.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace physics_test;

// Two fixtures check that a collider answers casts alike whether or not it sits in Bullet's world.
// QueryOnlyRayTest writes hits, distances and bounds as text lines, runs the same scene with the
// collider kept out and then put in, and compares the lines one by one. QueryOnlyMoveTest keeps
// one scene alive and changes layers or the layer matrix between steps, checking membership,
// trigger events, casts and character movement. The matrix and plain_bullet outlive a scene, so
// code that changes them reloads or resets them around its runs.
constexpr int ENEMY_ATTACK = 27, ENEMY_PROJECTILE = 15;

// Floats go in through Bits, so two equal lines mean equal bits rather than values that merely
// print alike. The last word tells a hit that carries a rigidbody from one that does not.
std::string Line(const RaycastHit& h) {
    return (h.collider ? h.collider->game_object->name : "?") + " " + Bits(h.point) + " " + Bits(h.normal) + " " +
           Bits(h.distance) + (h.rigidbody ? " body" : "");
}

// Walks the objects Bullet really holds instead of asking the scene. A body may carry several
// colliders, so the collider is looked up within each body. A scene must already exist, since
// Current(false) is dereferenced at once.
bool InBulletsWorld(const Collider& c) {
    btDiscreteDynamicsWorld& dw = PhysicsScene::Current(false)->DynamicsWorld();
    for (int i = 0; i < dw.getNumCollisionObjects(); ++i) {
        auto* b = static_cast<PhysicsBody*>(dw.getCollisionObjectArray()[i]->getUserPointer());
        if (b && b->IndexOf(&c) >= 0) return true;
    }
    return false;
}

enum class Shape { Sphere, Capsule, Box };

struct ShapeCase {
    const char* what;
    Shape shape;
    bool trigger, kinematic;
};

const ShapeCase kShapes[] = {
    {"trigger sphere", Shape::Sphere, true, false},
    {"solid sphere", Shape::Sphere, false, false},
    {"trigger capsule on a kinematic body", Shape::Capsule, true, true},
    {"solid capsule on a kinematic body", Shape::Capsule, false, true},
    {"turned trigger box", Shape::Box, true, false},
    {"turned solid box on a kinematic body", Shape::Box, false, true},
};

struct Ray {
    const char* what;
    Vector3 from, to;
    // The ray's reach, apart from the distance between from and to. Against the sphere of radius
    // 0.5 at z 5, whose near side is at z 4.5, a reach of 4.3 from z 0 ends before it and 5.1 ends
    // inside it.
    float length;
};

// The collider sits at (0, 1, 5) with a reach of about 0.5; a wall stands behind it.
const Ray kRays[] = {
    {"through the middle", {0, 1, 0}, {0, 1, 5}, 50},
    {"slanted through", {-2, 3, 1}, {0.1f, 0.9f, 5}, 50},
    {"grazing inside the edge", {0.49f, 1, 0}, {0.49f, 1, 5}, 50},
    {"grazing outside the edge", {0.52f, 1, 0}, {0.52f, 1, 5}, 50},
    {"missing wide", {3, 1, 0}, {3, 1.5f, 5}, 50},
    {"starting inside", {0, 1.1f, 5}, {2, 2, 9}, 50},
    {"stopping short", {0, 1, 0}, {0, 1, 5}, 4.3f},
    {"ending inside", {0, 1, 0}, {0, 1, 5}, 5.1f},
    {"from behind the wall", {0.2f, 1, 12}, {0, 1, 5}, 50},
};

// Cast builds the scene afresh on each call, so the two runs being compared share no bodies or
// cached state.
class QueryOnlyRayTest : public PhysicsTest {
protected:
    // One line per ray, mask and trigger setting: the nearest hit and every hit (by name, as the
    // walk's order is no promise).
    std::vector<std::string> Cast(const ShapeCase& c, bool meets, bool plain) {
        // Set before the World below is created, so the whole life of the scene runs on one path.
        PhysicsScene::plain_bullet = plain;
        Physics::ReloadLayerMatrix();
        // Nothing in this scene is on the floor layer. Meeting it is enough to bring the collider
        // into Bullet's world, yet it adds no contact that could change the results.
        if (meets) Physics::IgnoreLayerCollision(ENEMY_ATTACK, FLOOR, false);
        std::vector<std::string> trace;
        {
            // The inner block ends the World before plain_bullet is reset.
            World w;
            Box("wall", {0, 1, 8}, {6, 4, 1}, WALL);
            GameObject* g = w.CreateObject(c.what);
            g->SetLayer(ENEMY_ATTACK);
            g->transform->SetPosition({0, 1, 5});
            // The turn matters most for the box: a cast that ignored rotation would give other
            // points and normals.
            g->transform->SetEulerAngles({10, 35, -20});
            if (c.kinematic) {
                auto* rb = g->AddComponent<Rigidbody>();
                rb->SetIsKinematic(true);
                rb->SetUseGravity(false);
            }
            Collider* collider = nullptr;
            if (c.shape == Shape::Sphere) {
                auto* s = g->AddComponent<SphereCollider>();
                s->SetRadius(0.5f);
                collider = s;
            } else if (c.shape == Shape::Capsule) {
                auto* s = g->AddComponent<CapsuleCollider>();
                s->SetRadius(0.45f);
                s->SetHeight(1.6f);
                s->SetCenter({0, 0.1f, 0});
                collider = s;
            } else {
                auto* s = g->AddComponent<BoxCollider>();
                s->SetSize({0.9f, 1.0f, 0.8f});
                collider = s;
            }
            collider->SetTrigger(c.trigger);
            Step();
            // Guards the comparison itself: if both runs had the collider on the same side, equal
            // traces would prove nothing.
            EXPECT_EQ(InBulletsWorld(*collider), meets);
            // The last mask matches neither the wall nor the collider, so its lines must stay
            // without hits. The masks with and without the wall show whether a hit on one hides
            // the other.
            const int masks[] = {Physics::kAllLayers, Mask({ENEMY_ATTACK}), Mask({ENEMY_ATTACK, WALL}), Mask({WALL}),
                                 Mask({FLOOR, ENEMY})};
            for (const Ray& r : kRays)
                for (int mask : masks)
                    for (auto triggers : {QueryTriggerInteraction::Ignore, QueryTriggerInteraction::Collide}) {
                        std::string line = std::string(r.what) + " mask " + std::to_string(mask) +
                                           (triggers == QueryTriggerInteraction::Collide ? " triggers:" : ":");
                        RaycastHit hit;
                        if (Physics::Raycast(r.from, r.to - r.from, hit, r.length, mask, triggers))
                            line += " nearest " + Line(hit);
                        std::vector<std::string> all;
                        for (const RaycastHit& h : Physics::RaycastAll(r.from, r.to - r.from, r.length, mask, triggers))
                            all.push_back(Line(h));
                        // Sorting drops the order in which hits were found, which may differ
                        // between the two runs, while a missing, extra or altered hit still shows.
                        std::sort(all.begin(), all.end());
                        for (const std::string& h : all) line += " | " + h;
                        trace.push_back(line);
                    }
            // The collider's own cast and bounds read its pose alone.
            RaycastHit own;
            std::string line = "own:";
            if (collider->Raycast({0.1f, 1.2f, 0}, {0, 0, 1}, own, 50)) line += " " + Line(own);
            const Bounds b = collider->GetBounds();
            // Adds one last line, so a trace has 9 rays x 5 masks x 2 trigger settings + 1 = 91
            // lines.
            trace.push_back(line + " bounds " + Bits(b.Min()) + " " + Bits(b.Max()));
        }
        // The flag is static and would otherwise carry over into later tests.
        PhysicsScene::plain_bullet = false;
        return trace;
    }
};

TEST_F(QueryOnlyRayTest, CastsFindABodyOutsideTheWorldAsInside) {
    for (bool plain : {false, true})
        for (const ShapeCase& c : kShapes) {
            SCOPED_TRACE(std::string(c.what) + (plain ? " on Bullet's own path" : ""));
            const std::vector<std::string> outside = Cast(c, false, plain);
            const std::vector<std::string> inside = Cast(c, true, plain);
            // Must stop here on a mismatch, as the loop below indexes both traces by the same i.
            ASSERT_EQ(outside.size(), inside.size());
            int hits = 0;
            for (size_t i = 0; i < inside.size(); ++i) {
                EXPECT_EQ(outside[i], inside[i]);
                // Counts lines whose nearest hit is the collider. A trigger can show up only when
                // triggers are collected and under the three masks holding its layer, so one ray
                // adds at most 3, and passing 10 takes at least four different rays.
                hits += outside[i].find(" nearest " + std::string(c.what)) != std::string::npos;
            }
            // The rays really reach the collider, not only the wall.
            EXPECT_GT(hits, 10);
        }
}

class QueryOnlyMoveTest : public PhysicsTest {};

TEST_F(QueryOnlyMoveTest, LayerAndMatrixChangesMoveABiteInAndOutOfTheWorld) {
    // A bite on an enemy's head, overlapping a box on the enemy layer.
    Box("box", {0, 1, 0}, {1, 1, 1}, ENEMY);
    GameObject* head = World::Current()->CreateObject("head");
    head->transform->SetPosition({0, 1.4f, 0.3f});
    SphereCollider* bite = Ball("bite", {0, 0, 0}, 0.4f, ENEMY_ATTACK, true);
    // Passing false keeps the local position of zero, so the bite lands on the head at (0, 1.4,
    // 0.3). That is inside the box, which reaches up to y 1.5 and out to z 0.5.
    bite->transform->SetParent(head->transform, false);
    auto* calls = bite->game_object->AddComponent<Recorder>();
    const Vector3 from{0, 1.4f, -3}, dir{0, 0, 1};
    // Holds both layers the bite takes on, so one ray finds it in every stage. The enemy layer is
    // left out because the box's near face at z -0.5 lies in front of the bite's at z -0.1.
    const int mask = Mask({ENEMY_ATTACK, ENEMY_PROJECTILE});

    // Expected state after one Step. Stages run in order on the same bite, and each starts from
    // what the one before left: an exit is due only because the previous stage was touching the
    // box.
    struct Stage {
        const char* what;
        int layer;
        bool meets_enemies; // the matrix lets the bite's layer meet the enemy layer
        bool in_world;
        std::vector<std::string> calls;
    };
    const Stage stages[] = {
        {"meets nothing", ENEMY_ATTACK, false, false, {}},
        {"turns to a layer that meets the box", ENEMY_PROJECTILE, false, true, {"enter box"}},
        {"stays", ENEMY_PROJECTILE, false, true, {"stay box"}},
        {"turns back", ENEMY_ATTACK, false, false, {"exit box"}},
        {"the matrix lets its layer meet the box", ENEMY_ATTACK, true, true, {"enter box"}},
        {"stays", ENEMY_ATTACK, true, true, {"stay box"}},
        {"the matrix turns it away again", ENEMY_ATTACK, false, false, {"exit box"}},
        {"rests outside", ENEMY_ATTACK, false, false, {}},
    };
    RaycastHit first;
    // The reference hit is taken before the first Step; every later stage must give the same bits,
    // wherever the bite is kept.
    ASSERT_TRUE(Physics::Raycast(from, dir, first, 10, mask, QueryTriggerInteraction::Collide));
    const Bounds first_bounds = bite->GetBounds();
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.what);
        bite->game_object->SetLayer(s.layer);
        // The getter says ignored while the stage says meets, so equal values mean the matrix is
        // the wrong way round. With the pair ignored (true) and meeting wanted (true), ignore is
        // set to false. Stages that already agree leave the matrix alone.
        if (Physics::GetIgnoreLayerCollision(ENEMY_ATTACK, ENEMY) == s.meets_enemies)
            Physics::IgnoreLayerCollision(ENEMY_ATTACK, ENEMY, !s.meets_enemies);
        Step();
        EXPECT_EQ(InBulletsWorld(*bite), s.in_world);
        EXPECT_EQ(calls->calls, s.calls);
        // Each stage is compared with the events of its own step only.
        calls->calls.clear();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, dir, hit, 10, mask, QueryTriggerInteraction::Collide));
        EXPECT_EQ(Line(hit), Line(first));
        // The bite is a trigger, so ignoring triggers must hide it both inside and outside the
        // world.
        EXPECT_FALSE(Physics::Raycast(from, dir, hit, 10, mask, QueryTriggerInteraction::Ignore));
        const Bounds b = bite->GetBounds();
        EXPECT_EQ(Bits(b.Min()) + " " + Bits(b.Max()), Bits(first_bounds.Min()) + " " + Bits(first_bounds.Max()));
    }
    // Outside the world it still follows the head: casts and bounds see it where the head is now.
    head->transform->SetPosition({1, 1.4f, 0.3f});
    // Read before the Step, so the bounds must come from the current transform and not from the
    // last sync.
    EXPECT_LT(glm::length(bite->GetBounds().center - Vector3(1, 1.4f, 0.3f)), 1e-5f);
    Step();
    RaycastHit hit;
    // The bite now spans x 0.6 to 1.4, so the old ray at x 0 passes it and the same ray moved by 1
    // hits it.
    EXPECT_FALSE(Physics::Raycast(from, dir, hit, 10, mask, QueryTriggerInteraction::Collide));
    ASSERT_TRUE(Physics::Raycast(from + Vector3(1, 0, 0), dir, hit, 10, mask, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, bite);
}

// A character moving in the same frame as a layer or matrix change meets what the change lets it
// meet, before the next sync has moved anything into the world.
TEST_F(QueryOnlyMoveTest, ACharacterMeetsABodyWhoseLayerTurnedSinceTheSync) {
    struct Case {
        const char* what;
        int before, after;
        bool matrix_lets_player_meet_it;
        bool blocked;
    };
    const Case cases[] = {
        {"stays on a layer meeting nothing", ENEMY_ATTACK, ENEMY_ATTACK, false, false},
        {"turns wall", ENEMY_ATTACK, WALL, false, true},
        {"the matrix lets it meet the player", ENEMY_ATTACK, ENEMY_ATTACK, true, true},
        {"a wall turning to meet nothing", WALL, ENEMY_ATTACK, false, false},
        {"a wall", WALL, WALL, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have let the attack layer meet the player. Left in place, that would
        // block the player in the case where a wall turns to meet nothing.
        Physics::ReloadLayerMatrix();
        World w;
        Box("floor", {0, -0.5f, 0}, {20, 1, 20}, FLOOR);
        BoxCollider* block = Box("block", {0, 1, 2}, {2, 2, 0.5f}, c.before);
        auto* player = Make<CharacterController>("player", {0, 1.1f, 0}, PLAYER);
        // Syncs the block on its old layer. No Step may come between the change below and Move, or
        // the case would no longer test a change made since the sync.
        Step();
        block->game_object->SetLayer(c.after);
        if (c.matrix_lets_player_meet_it) Physics::IgnoreLayerCollision(ENEMY_ATTACK, PLAYER, false);
        player->Move({0, 0, 3});
        const float z = player->transform->Position().z;
        // The block's near face is at z 1.75 and the player's own width stops it earlier, hence
        // below 1.5. Unblocked, the move of 3 from z 0 ends near 3.
        if (c.blocked) EXPECT_LT(z, 1.5f);
        else EXPECT_GT(z, 2.9f);
    }
}

} // namespace
