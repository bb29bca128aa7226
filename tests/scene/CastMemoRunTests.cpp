// The remembered ray casts against fresh ones over a whole Cleaner mission: each frame a table
// of casts (the camera's own, fixed ones over the arena, masks that meet walls only, the moving
// enemies, the loose heads and props, everything) goes through memos kept across frames and
// through Physics::Raycast, and the two answers agree to the bit, whatever spawned, died, moved,
// fell or changed layer in between.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "player/PhysicsLayer.h"
#include "player/ShooterGameCamera.h"
#include "tests/scene/CleanerRun.h"
#include "tests/support/TestSupport.h"

using cleaner_run::Options;
using cleaner_run::ScriptedCleanerRun;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::RaycastMemo;
using engine::Vector3;

namespace {

template <class T> bool Same(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

bool SameHit(const RaycastHit& a, const RaycastHit& b) {
    return Same(a.point, b.point) && Same(a.normal, b.normal) && Same(a.distance, b.distance) &&
           a.collider == b.collider && a.rigidbody == b.rigidbody && a.transform == b.transform &&
           a.triangle_index == b.triangle_index;
}

struct Cast {
    const char* what;
    int mask;
    QueryTriggerInteraction triggers;
    bool from_camera; // along the camera's view, else fixed over the arena
    Vector3 origin, direction;
    float length;
};

constexpr int kWalls = PhysicsLayer::Mask(PhysicsLayer::WALL_METAL, PhysicsLayer::WALL, PhysicsLayer::WALL_WOOD);
constexpr int kMoving = PhysicsLayer::Mask(PhysicsLayer::ENEMY, PhysicsLayer::DYNAMIC_SCENE, PhysicsLayer::WALL,
                                           PhysicsLayer::FLOOR, PhysicsLayer::WOOD_BOX);

const Cast kCasts[] = {
    {"camera view, walls", kWalls, QueryTriggerInteraction::UseGlobal, true, {0, 0, 0}, {0, 0, 1}, 100},
    {"camera view, enemies and props", kMoving, QueryTriggerInteraction::UseGlobal, true, {0, 0, 0}, {0, 0, 1}, 100},
    {"camera view, everything, triggers", Physics::kAllLayers, QueryTriggerInteraction::Collide, true, {0, 0, 0},
     {0, 0, 1}, 100},
    {"down on the floor", Physics::kAllLayers, QueryTriggerInteraction::Ignore, false, {0, 10, 0}, {0, -1, 0}, 30},
    {"across the arena, walls", kWalls, QueryTriggerInteraction::UseGlobal, false, {-20, 1, 0}, {1, 0, 0.1f}, 60},
    {"across the arena at body height", kMoving, QueryTriggerInteraction::Ignore, false, {0, 1, -20}, {0.05f, 0, 1},
     60},
    {"a short cast that stops in the air", Physics::kAllLayers, QueryTriggerInteraction::UseGlobal, false,
     {0, 5, 0}, {0, 1, 0}, 0.5f},
};

} // namespace

TEST(CastMemo, AgreesWithFreshCastsFrameByFrameOverAWholeMission) {
    testing_support::ExpectSceneLoad logged_error("Loading");
    ScriptedCleanerRun run(Options{.seed = 5});
    ASSERT_TRUE(run.Loaded());
    constexpr size_t kCount = std::size(kCasts);
    RaycastMemo memos[kCount];
    int hits[kCount] = {}, casts = 0;
    while (!run.AtShop() && !run.GaveUp()) {
        run.Frame();
        const ShooterGameCamera* cam = run.Scene()->main_camera;
        if (!cam) continue;
        const Vector3 eye = cam->transform->Position(), ahead = cam->transform->Forward();
        for (size_t i = 0; i < kCount; ++i) {
            const Cast& c = kCasts[i];
            const Vector3 origin = c.from_camera ? eye : c.origin;
            const Vector3 direction = c.from_camera ? ahead : c.direction;
            // Twice from the memo: once it may answer from the frame before, then from this one.
            for (int round = 0; round < 2; ++round) {
                RaycastHit fresh, kept;
                const bool fresh_found = Physics::Raycast(origin, direction, fresh, c.length, c.mask, c.triggers);
                const bool kept_found = memos[i].Raycast(origin, direction, kept, c.length, c.mask, c.triggers);
                ASSERT_EQ(kept_found, fresh_found) << c.what << " at frame " << run.Frames();
                if (fresh_found) {
                    ASSERT_TRUE(SameHit(kept, fresh)) << c.what << " at frame " << run.Frames() << ": "
                                                      << kept.distance << " against " << fresh.distance;
                    ++hits[i];
                }
            }
        }
        ++casts;
    }
    ASSERT_TRUE(run.AtShop());
    // Both paths ran: the camera stands still most frames, and the casts that meet enemies
    // cast afresh whenever an enemy moved.
    EXPECT_GT(memos[0].Reused(), static_cast<uint64_t>(casts));
    EXPECT_LT(memos[1].Reused(), static_cast<uint64_t>(2 * casts) * 9 / 10);
    for (size_t i = 0; i + 1 < kCount; ++i) EXPECT_GT(hits[i], 0) << kCasts[i].what << " never hit anything";
}

TEST(CastMemo, SeesTheObjectItMetMovedRelayeredOrSwitchedOff) {
    ScriptedCleanerRun run(Options{.seed = 5});
    ASSERT_TRUE(run.Loaded());
    for (int i = 0; i < 90; ++i) run.Frame();
    const ShooterGameCamera* cam = run.Scene()->main_camera;
    ASSERT_NE(cam, nullptr);
    const Vector3 eye = cam->transform->Position(), ahead = cam->transform->Forward();
    constexpr int kSeen = ~(1 << PhysicsLayer::UI_OBJECT);
    constexpr auto kNoTriggers = QueryTriggerInteraction::Ignore;

    RaycastMemo memo;
    RaycastHit first;
    ASSERT_TRUE(memo.Raycast(eye, ahead, first, 100, kSeen, kNoTriggers)) << "the camera looks at nothing";
    ASSERT_NE(first.collider, nullptr);
    engine::GameObject* met = first.transform->game_object;

    // Each change, then the memo against a fresh cast; what the fresh cast met.
    const auto after = [&](const char* change) {
        Physics::SyncTransforms();
        RaycastHit fresh, kept;
        const bool fresh_found = Physics::Raycast(eye, ahead, fresh, 100, kSeen, kNoTriggers);
        const bool kept_found = memo.Raycast(eye, ahead, kept, 100, kSeen, kNoTriggers);
        EXPECT_EQ(kept_found, fresh_found) << change;
        if (kept_found && fresh_found) {
            EXPECT_TRUE(SameHit(kept, fresh)) << change;
        }
        return fresh_found ? fresh.collider : nullptr;
    };
    EXPECT_EQ(after("nothing"), first.collider);
    met->transform->SetPosition(met->transform->Position() + Vector3(0, 50, 0));
    EXPECT_NE(after("the object met moved out of the way"), first.collider);
    met->transform->SetPosition(met->transform->Position() - Vector3(0, 50, 0));
    EXPECT_EQ(after("the object met moved back"), first.collider);

    const int layer = met->Layer();
    met->SetLayer(PhysicsLayer::UI_OBJECT);
    EXPECT_NE(after("the object met on a layer the mask leaves out"), first.collider);
    met->SetLayer(layer);
    EXPECT_EQ(after("the object met back on its layer"), first.collider);

    met->SetActive(false);
    EXPECT_NE(after("the object met switched off"), first.collider);
    met->SetActive(true);
    after("the object met switched on again");
}
