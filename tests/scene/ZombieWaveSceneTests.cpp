// The arena with a Cleaner quest of an early day, whose waves are zombies only: they come out of
// their graves and nests, walk the navigation mesh to a player who never moves, and bite; the
// player's rifle, turned each frame to the nearest zombie, kills them, and the driver counts and
// loots every kill until the mission is won.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "enemies/ZombieController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "player/PlatformInputController.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/SceneTypes.h"
#include "scene/missions/CleanerMissionController.h"
#include "tests/scene/MissionTestWorld.h"
#include "tests/support/TestSupport.h"

using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr unsigned kSeed = 29;
constexpr float kDegrees = 57.29578f;
// A zombie in reach this long has run an attack clip to its bite at least once.
constexpr float kBiteTime = 1.5f;
constexpr float kReach = 1.7f;

bool IsZombie(EnemyType t) {
    return t == EnemyType::E_ZOMBIE || t == EnemyType::E_ZOMBIE_E || t == EnemyType::E_ZOMBIE_COMMIS ||
           t == EnemyType::E_ZOMBIE_COMMIS_E;
}

// What the run saw of each zombie.
struct Seen {
    EnemyType type = EnemyType::E_NONE;
    Vector3 first{0};
    float closest = 1e9f;     // to the player, horizontally
    float off_mesh = 0;       // the farthest it stood from the navigation mesh
    float near_time = 0;      // seconds it has stood within biting reach
    int loot = 0;
    float damage = 0;
    float run_speed = 0;      // the speed its run clip gives it
    bool speed_up = false;    // a speed-up run clip
    float fastest = 0;        // its fastest stride while chasing
    Vector3 last{0};
    bool dead = false;
};

class ZombieWaveScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::InitState(kSeed);
        world = mission_test::OpenMissionWorld("zombie_wave_scene");
        profile = GameData::Instance();
        ASSERT_TRUE(mission_test::QuestDepotSide(2));
        ASSERT_TRUE(world->LoadScene("Depot"));
        scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
        for (int i = 0; i < 40 && !scene->Inited(); ++i) world->Tick(kFrame);
        ASSERT_TRUE(scene->Inited());
    }
    void TearDown() override { mission_test::CloseMissionWorld(world); }

    // The nearest zombie that has stood long enough within reach to have bitten, or none.
    ZombieController* NearestTarget(const Vector3& from, const std::map<int, Seen>& seen) const {
        ZombieController* best = nullptr;
        float best_d = 30 * 30;
        for (auto& [id, enemy] : scene->Enemy_Set) {
            auto* z = dynamic_cast<ZombieController*>(enemy);
            if (!z || z->IsDead() || z->CurrentStateType() == EnemyStateType::Show) continue;
            auto it = seen.find(id);
            if (it == seen.end() || it->second.near_time < kBiteTime) continue;
            const Vector3 d = z->transform->Position() - from;
            const float d2 = glm::dot(d, d);
            if (d2 < best_d) {
                best_d = d2;
                best = z;
            }
        }
        return best;
    }

    // Turns the camera, and so the player and the rifle's ray, to the zombie's middle.
    void AimAt(ZombieController* z) {
        ShooterGameCamera* cam = scene->main_camera;
        const Vector3 from = cam->transform->Position();
        const Vector3 to = z->centroid() - Vector3(0, 0.1f, 0);
        const Vector3 d = to - from;
        cam->SetAngleH(std::atan2(d.x, d.z) * kDegrees);
        cam->angleV = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees;
    }

    std::unique_ptr<engine::World> world;
    GameData* profile = nullptr;
    GameSceneController* scene = nullptr;
};

TEST_F(ZombieWaveScene, ZombiesWalkTheMeshToAStillPlayerAndBiteUntilHisRifleKillsThemAll) {
    PlayerController* player = scene->player_controller;
    ASSERT_NE(player, nullptr);
    ASSERT_NE(scene->main_camera, nullptr);
    ASSERT_NE(scene->input_controller, nullptr);
    ASSERT_NE(player->avatar_data, nullptr);
    WeaponController* rifle = player->CurWeapon();
    ASSERT_NE(rifle, nullptr);
    ASSERT_EQ(rifle->GetWeaponType(), WeaponType::AssaultRifle);
    engine::NavMesh* mesh = engine::NavMesh::Current();
    ASSERT_NE(mesh, nullptr);
    // Plenty of health: the test is about the bites and the kills, not about losing.
    player->avatar_data->hp_capacity = player->avatar_data->cur_hp = 1e4f;
    // A budget of a handful of zombies, so the waves end and the mission can be won.
    auto* kind = dynamic_cast<CleanerMissionController*>(scene->mission_controller);
    ASSERT_NE(kind, nullptr);
    kind->mission_life = std::min(kind->mission_life, 60.0f);

    const Vector3 stand = player->transform->Position();
    const int cash_before = scene->mission_total_cash;
    const int bites_before = scene->hud.screen_blood;
    std::map<int, Seen> seen;
    std::map<ZombieController*, int> ids;
    float lowest_hp = player->avatar_data->cur_hp;
    int firing_frames = 0;
    int cash_in_play = cash_before;

    const int limit = static_cast<int>(150 / kFrame);
    int frame = 0;
    for (; frame < limit && scene->GamePlayingState == GameSceneController::PlayingState::Gaming; ++frame) {
        for (auto& [id, enemy] : scene->Enemy_Set) {
            auto* z = dynamic_cast<ZombieController*>(enemy);
            ASSERT_TRUE(z) << "a kind other than a zombie in the early waves: " << int(enemy->GetEnemyType());
            Seen& s = seen[id];
            if (s.type == EnemyType::E_NONE) {
                s.type = z->GetEnemyType();
                s.first = z->transform->Position();
                s.loot = z->enemy_data.loot_cash;
                s.damage = z->enemy_data.damage_val;
                s.speed_up = z->ANI_RUN.find("speedup") != std::string::npos;
                s.run_speed = z->enemy_data.move_speed * (s.speed_up ? z->speed_up_ratio : 1.0f);
                s.last = s.first;
            }
            const Vector3 at = z->transform->Position();
            if (z->CurrentStateType() == EnemyStateType::Catching) {
                const Vector3 step(at.x - s.last.x, 0, at.z - s.last.z);
                s.fastest = std::max(s.fastest, glm::length(step) / kFrame);
            }
            s.last = at;
            const Vector3 flat = Vector3(at.x - stand.x, 0, at.z - stand.z);
            s.closest = std::min(s.closest, glm::length(flat));
            if (glm::length(flat) <= kReach && !z->IsDead()) s.near_time += kFrame;
            if (!z->IsDead() && z->CurrentStateType() != EnemyStateType::Show) {
                const std::optional<Vector3> on = mesh->NearestPoint(at, 3);
                s.off_mesh = std::max(s.off_mesh, on ? glm::distance(*on, at) : 3.0f);
            }
            s.dead = z->IsDead();
        }
        ZombieController* target = NearestTarget(player->transform->Position(), seen);
        if (target) AimAt(target);
        scene->input_controller->is_primary_fire = target != nullptr;
        firing_frames += target != nullptr;
        world->Tick(kFrame);
        lowest_hp = std::min(lowest_hp, player->avatar_data->cur_hp);
        // The win pays the mission's reward on top: the loot is what came in while playing.
        if (!scene->mission_won) cash_in_play = scene->mission_total_cash;
    }
    scene->input_controller->is_primary_fire = false;

    // The mission ended in a win within the time, with every zombie it spawned seen and dead.
    EXPECT_LT(frame, limit);
    EXPECT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::Win);
    ASSERT_GE(seen.size(), 5u);
    EXPECT_TRUE(scene->Enemy_Set.empty());

    // The player never moved.
    const Vector3 now = player->transform->Position();
    EXPECT_NEAR(glm::distance(Vector3(now.x, 0, now.z), Vector3(stand.x, 0, stand.z)), 0, 0.05f);

    // Every zombie walked the mesh from where it came out to the player and bit him; the bites
    // cost health.
    for (const auto& [id, s] : seen) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(IsZombie(s.type));
        EXPECT_TRUE(s.dead);
        EXPECT_LT(s.off_mesh, 0.3f);
        EXPECT_GT(glm::distance(Vector3(s.first.x, 0, s.first.z), Vector3(stand.x, 0, stand.z)), 4);
        EXPECT_LE(s.closest, kReach);
        EXPECT_GE(s.near_time, kBiteTime);
        // A speed-up run strides at move speed x "speedUpRatio", the others at move speed.
        EXPECT_NEAR(s.fastest, s.run_speed, 0.1f * s.run_speed) << (s.speed_up ? "speed-up run" : "plain run");
    }
    int speed_ups = 0;
    for (const auto& [id, s] : seen) speed_ups += s.speed_up;
    EXPECT_GT(speed_ups, 0);
    EXPECT_LT(speed_ups, static_cast<int>(seen.size()));
    const int bites = scene->hud.screen_blood - bites_before;
    EXPECT_GE(bites, static_cast<int>(seen.size()));
    // Each bite takes its zombie's table damage, less the avatar's armour.
    float least = 1e9f, most = 0;
    for (const auto& [id, s] : seen) {
        least = std::min(least, s.damage);
        most = std::max(most, s.damage);
    }
    const float kept = 1 - player->avatar_data->armor_val / 100;
    const float lost = 1e4f - lowest_hp;
    EXPECT_GT(least, 0);
    EXPECT_GE(lost, bites * least * kept * 0.999f);
    EXPECT_LE(lost, bites * most * kept * 1.001f);
    EXPECT_GT(firing_frames, 0);

    // Kills counted by type in the driver and every zombie's loot paid.
    std::map<EnemyType, int> kills;
    int loot = 0;
    for (const auto& [id, s] : seen) {
        ++kills[s.type];
        loot += s.loot;
    }
    for (const auto& [type, count] : kills) EXPECT_EQ(scene->enemy_death_info_set[type], count) << int(type);
    EXPECT_GT(loot, 0);
    EXPECT_EQ(cash_in_play - cash_before, loot);
}

} // namespace
