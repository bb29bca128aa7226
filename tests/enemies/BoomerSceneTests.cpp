// Boomers in the shipped arena: spawned at a grave by the mission's own spawning, a boomer walks
// the navigation mesh to a player who stands still, turns to him in attack range and bursts,
// hurting him by its table damage when he is inside its range and not at all when he has stepped
// just beyond it; the timed boomer, out of reach, bursts on its own when its time is up. Neither
// pays loot or counts as a kill, and the mission is still won once they are gone.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "audio/ObjectPool.h"
#include "data/AvatarData.h"
#include "data/GameData.h"
#include "enemies/BoomerController.h"
#include "enemies/BoomerTimerController.h"
#include "enemies/EnemyFactory.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/missions/CleanerMissionController.h"
#include "tests/scene/MissionTestWorld.h"

using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

class BoomerScene : public ::testing::Test {
protected:
    // The arena with a Cleaner quest whose budget is already spent: no waves come, and the
    // mission is won once the enemies the test brings are gone.
    void Open() {
        engine::Random::InitState(41);
        world = mission_test::OpenMissionWorld("boomer_scene");
        GameData* profile = GameData::Instance();
        ASSERT_NE(profile, nullptr);
        auto quest = std::make_shared<QuestInfo>();
        quest->scene_name = "Depot";
        quest->mission_type = MissionType::Cleaner;
        quest->mission_day_type = MissionDayType::Side;
        profile->cur_quest_info = quest;
        profile->day_level = 2;
        ASSERT_TRUE(world->LoadScene("Depot"));
        scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
        for (int i = 0; i < 40 && !scene->Inited(); ++i) world->Tick(kFrame);
        ASSERT_TRUE(scene->Inited());
        kind = dynamic_cast<CleanerMissionController*>(scene->mission_controller);
        ASSERT_NE(kind, nullptr);
        kind->mission_life = 0;
        player = scene->player_controller;
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->avatar_data, nullptr);
        player->avatar_data->hp_capacity = player->avatar_data->cur_hp = 1e4f;
        ASSERT_NE(scene->enemy_ref_map, nullptr);
        scene->enemy_ref_map->ResetEnemyMapInfo({EnemyType::E_BOOMER, EnemyType::E_BOOMER_TIMER});
        ASSERT_FALSE(kind->zombie_grave_array.empty());
    }
    void TearDown() override {
        if (world) mission_test::CloseMissionWorld(world);
    }

    // Through the mission's own spawning at the grave farthest from the player, as a wave does.
    EnemyController* SpawnAtFarthestGrave(EnemyType type) {
        engine::GameObject* far = nullptr;
        float best = -1;
        for (auto& grave : kind->zombie_grave_array) {
            if (!grave) continue;
            const float d = glm::distance(Flat(grave->transform->Position()), Flat(player->transform->Position()));
            if (d > best) {
                best = d;
                far = grave.Get();
            }
        }
        if (!far) return nullptr;
        std::set<int> before;
        for (auto& [id, e] : scene->Enemy_Set) before.insert(id);
        kind->SpwanZombiesFromGrave(type, far);
        for (int i = 0; i < 6; ++i) {
            world->Tick(kFrame);
            for (auto& [id, e] : scene->Enemy_Set)
                if (!before.count(id)) return dynamic_cast<EnemyController*>(e);
        }
        return nullptr;
    }

    std::unique_ptr<engine::World> world;
    GameSceneController* scene = nullptr;
    CleanerMissionController* kind = nullptr;
    PlayerController* player = nullptr;
};

// The player stays, or steps back along the boomer's line as the clip starts so that his middle
// ends just inside or just beyond the burst's range.
TEST_F(BoomerScene, BoomerWalksToThePlayerAndItsBurstHurtsHimOnlyInsideItsRange) {
    struct Case {
        const char* name;
        float step_to;  // the centroid distance he steps to, less the range; 0 stays
        bool hurt;
    } cases[] = {{"stays", 0, true}, {"steps to just inside", -0.1f, true}, {"steps to just beyond", 0.1f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        if (HasFatalFailure()) return;
        auto* b = dynamic_cast<BoomerController*>(SpawnAtFarthestGrave(EnemyType::E_BOOMER));
        ASSERT_NE(b, nullptr);
        const Vector3 start = b->transform->Position();
        const Vector3 stand = player->transform->Position();
        ASSERT_GT(glm::distance(Flat(start), Flat(stand)), b->explodeRange + 3);
        engine::NavMesh* mesh = engine::NavMesh::Current();
        ASSERT_NE(mesh, nullptr);
        auto* pool = scene->boom_m_pool ? scene->boom_m_pool->GetComponent<ObjectPool>() : nullptr;
        ASSERT_NE(pool, nullptr);
        const int blasts_before = pool->CountInUse();
        const int cash = scene->mission_total_cash;
        const float armour_kept = 1 - player->avatar_data->armor_val / 100;
        const float hp = player->avatar_data->cur_hp;
        const int id = b->EnemyID();
        engine::Handle<engine::GameObject> body = b->game_object;

        float off_mesh = 0, walked = 0;
        Vector3 last = start, burst_at(0), player_at(0), facing(0);
        bool stepped = false, burst = false;
        for (int f = 0; f < 60 * 30 && !burst; ++f) {
            world->Tick(kFrame);
            ASSERT_TRUE(body);
            const Vector3 at = b->transform->Position();
            walked += glm::distance(Flat(at), Flat(last));
            last = at;
            if (b->CurrentStateType() != EnemyStateType::Show && !b->Exploded()) {
                const std::optional<Vector3> on = mesh->NearestPoint(at, 3);
                off_mesh = std::max(off_mesh, on ? glm::distance(*on, at) : 3.0f);
            }
            if (b->CurrentStateType() == EnemyStateType::Shoot && !stepped) {
                stepped = true;
                // It is within attack range of him when it starts.
                EXPECT_LE(glm::distance(Flat(at), Flat(player->transform->Position())), b->enemy_data.attack_range + 0.05f);
                if (c.step_to != 0) {
                    const Vector3 away = glm::normalize(Flat(player->centroid() - b->centroid()));
                    const float r = b->explodeRange + c.step_to;
                    const Vector3 centre = b->centroid() + away * r;
                    player->transform->SetPosition(player->transform->Position() + Flat(centre - player->centroid()));
                }
            }
            if (b->Exploded()) {
                burst = true;
                burst_at = b->centroid();
                player_at = player->centroid();
                facing = b->transform->Forward();
            }
        }
        ASSERT_TRUE(burst);
        ASSERT_TRUE(stepped);
        // It walked the mesh, turned to him and burst at its range from his middle.
        EXPECT_LT(off_mesh, 0.3f);
        EXPECT_GT(walked, glm::distance(Flat(start), Flat(stand)) - b->enemy_data.attack_range - 0.5f);
        const Vector3 to_player = glm::normalize(Flat(player_at - burst_at));
        EXPECT_GT(glm::dot(glm::normalize(Flat(facing)), to_player), 0.95f);
        const float reach = glm::distance(player_at, burst_at);
        if (c.step_to != 0) EXPECT_NEAR(reach, b->explodeRange + c.step_to, 0.02f);
        else EXPECT_LT(reach, b->explodeRange);
        const float expected_loss = c.hurt ? b->enemy_data.damage_val * armour_kept : 0;
        EXPECT_GT(b->enemy_data.damage_val, 0);
        EXPECT_NEAR(hp - player->avatar_data->cur_hp, expected_loss, 1e-3f);
        // The blast at its middle, and nothing paid or counted.
        EXPECT_EQ(pool->CountInUse(), blasts_before + 1);
        bool blast_there = false;
        for (const auto& copy : pool->objects)
            if (copy && copy->ActiveSelf() && glm::distance(copy->transform->Position(), burst_at) < 1e-3f) blast_there = true;
        EXPECT_TRUE(blast_there);
        EXPECT_EQ(scene->mission_total_cash, cash);
        EXPECT_EQ(scene->enemy_death_info_set[EnemyType::E_BOOMER], 0);
        for (int f = 0; f < 6; ++f) world->Tick(kFrame);
        EXPECT_FALSE(body);
        EXPECT_EQ(scene->Enemy_Set.count(id), 0u);
        // With the budget spent and the boomer gone, the once-a-second check wins the mission.
        for (int f = 0; f < 8 * 30 && scene->GamePlayingState == GameSceneController::PlayingState::Gaming; ++f)
            world->Tick(kFrame);
        EXPECT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::Win);
        mission_test::CloseMissionWorld(world);
    }
}

// Held at its grave, far from the player, the timed boomer bursts when its life time is up and
// the player out of its range is not hurt.
TEST_F(BoomerScene, TimedBoomerOutOfReachBurstsOnItsOwnWhenItsTimeIsUp) {
    Open();
    if (HasFatalFailure()) return;
    auto* t = dynamic_cast<BoomerTimerController*>(SpawnAtFarthestGrave(EnemyType::E_BOOMER_TIMER));
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->nav_pather, nullptr);
    t->nav_pather->SetSpeed(0);
    const Vector3 held = t->transform->Position();
    const float hp = player->avatar_data->cur_hp;
    float time = 0;
    while (!t->Exploded() && time < 10) {
        world->Tick(kFrame);
        time += kFrame;
    }
    ASSERT_TRUE(t->Exploded());
    EXPECT_NEAR(time, t->life_time + 1.2f * BoomerController::kBurstAt, 0.2f);
    EXPECT_LT(glm::distance(Flat(t->transform->Position()), Flat(held)), 0.1f);
    EXPECT_GT(glm::distance(player->centroid(), t->centroid()), t->explodeRange);
    EXPECT_FLOAT_EQ(player->avatar_data->cur_hp, hp);
    EXPECT_EQ(scene->enemy_death_info_set[EnemyType::E_BOOMER_TIMER], 0);
}

} // namespace
