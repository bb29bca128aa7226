// The enemy's and the wood box's damage intake as the player's weapons reach them.
#include <gtest/gtest.h>

#include <memory>

#include "audio/ZAudioController.h"
#include "data/GameConfig.h"
#include "data/WeaponData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerTypes.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"
#include "tests/support/QuietProfile.h"

namespace {

// Shared set-up for the tests below: the types are registered first, then the world is made and
// set current, then the config and game data are checked, and only after that are the scene and
// the attacker created. The world owns both, so the two raw pointers are valid just as long as
// this struct lives.
struct EnemyWorld {
    EnemyWorld() {
        engine::RegisterPhysicsTypes();
        RegisterPlayerTypes();
        RegisterSceneTypes();
        enemy_target::RegisterTypes();
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        GameConfig::CheckGameConfig();
        testing_support::CheckGameDataQuietly();
        scene = world->CreateObject("GameScene")->AddComponent<GameSceneController>();
        attacker = world->CreateObject("Attacker")->AddComponent<ObjectController>();
    }
    std::unique_ptr<engine::World> world;
    GameSceneController* scene = nullptr;
    ObjectController* attacker = nullptr;
};

TEST(EnemyHit, HealthHatredAndDeath) {
    EnemyWorld w;
    EnemyController* a = enemy_target::Spawn(*w.world, {0, 0, 0}, 30);
    EnemyController* b = enemy_target::Spawn(*w.world, {2, 0, 0}, 30);
    // Ids, layer and the scene's table are read after one step, once both enemies have been
    // through a tick.
    w.world->Tick(1.0f / 30);
    EXPECT_EQ(a->game_object->Layer(), PhysicsLayer::ENEMY);
    EXPECT_EQ(a->GetControllerType(), ObjectController::ControllerType::Enemy);
    ASSERT_EQ(w.scene->Enemy_Set.size(), 2u);
    EXPECT_NE(a->enemy_id, b->enemy_id);

    // A hit of 0 still enters the attacker in the hate table, which separates the starting 1 from
    // the damage added later.
    a->OnHit(0, nullptr, w.attacker, {}, {0, 1, 0});
    EXPECT_FLOAT_EQ(a->hate_set[w.attacker], 1); // a new attacker starts at 1
    // Hatred grows by the damage, 1 + 20 = 21, while health falls from 30 to 10.
    a->OnHit(20, nullptr, w.attacker, {}, {0, 1, 0});
    EXPECT_FLOAT_EQ(a->hate_set[w.attacker], 21);
    EXPECT_FLOAT_EQ(a->enemy_data.cur_hp, 10);
    EXPECT_FALSE(a->IsDead());

    // 15 taken from the 10 left gives -5: health is not clamped at zero.
    a->OnHit(15, nullptr, w.attacker, {}, {0, 1, 0});
    EXPECT_TRUE(a->IsDead());
    // A dying enemy stays registered and ignores further hits.
    a->OnHit(15, nullptr, w.attacker, {}, {0, 1, 0});
    // Had the second hit of 15 counted, this would read -20.
    EXPECT_FLOAT_EQ(a->enemy_data.cur_hp, -5);
    EXPECT_EQ(w.scene->Enemy_Set.count(a->enemy_id), 1u);

    // The target is set by hand so that the removal has to clear both the table entry and the
    // current target.
    a->target_player = w.attacker;
    a->RemoveTargetFromHateSet(w.attacker);
    EXPECT_EQ(a->target_player, nullptr);
    EXPECT_EQ(a->hate_set.count(w.attacker), 0u);

    // The id is copied first because b must not be read once its object is destroyed.
    const int b_id = b->enemy_id;
    w.world->Destroy(b->game_object);
    w.world->Tick(1.0f / 30);
    EXPECT_EQ(w.scene->Enemy_Set.count(b_id), 0u);
}

TEST(EnemyHit, HitSoundByWeaponKind) {
    struct Case {
        WeaponType type;
        bool has_weapon;
        std::vector<std::string> played;
    } cases[] = {
        {WeaponType::AssaultRifle, true, {"BulletHitBody01"}},
        {WeaponType::ShotGun, true, {"BulletHitBody01"}},
        {WeaponType::MachineGun, true, {"BulletHitBody01"}},
        {WeaponType::Pistol, true, {"BulletHitBody01"}},
        {WeaponType::Baseball, true, {"BluntHitBody01"}},
        {WeaponType::IceGun, true, {}},
        {WeaponType::NoGun, false, {}},
    };
    // Each case gets a world of its own, so no sound or weapon carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EnemyWorld w;
        EnemyController* enemy = enemy_target::Spawn(*w.world, {0, 0, 0});
        std::vector<std::string> played;
        enemy->game_object->AddComponent<ZAudioController>()->SetAudioEventPlayDelegate(
            [&](std::string& name) { played.push_back(name); });
        WeaponData record;
        record.weapon_type = c.type;
        auto* weapon = w.world->CreateObject("Weapon")->AddComponent<WeaponController>();
        weapon->weapon_data = &record;
        // The NoGun row passes a null weapon: the hit must be accepted and stay silent.
        enemy->OnHit(10, c.has_weapon ? weapon : nullptr, w.attacker, {}, {0, 1, 0});
        EXPECT_EQ(played, c.played);
        // The record is a local declared after the world, so it dies first; clearing the pointer
        // keeps the weapon from holding a dead record while the world is torn down.
        weapon->weapon_data = nullptr;
    }
    // An enemy without a sound-event player is not given one by a hit.
    EnemyWorld w;
    EnemyController* enemy = enemy_target::Spawn(*w.world, {0, 0, 0});
    // Checked before the hit, since otherwise the two checks after it would prove nothing.
    ASSERT_EQ(enemy->GetComponent<ZAudioController>(), nullptr);
    WeaponData record;
    record.weapon_type = WeaponType::AssaultRifle;
    auto* weapon = w.world->CreateObject("Weapon")->AddComponent<WeaponController>();
    weapon->weapon_data = &record;
    enemy->OnHit(10, weapon, w.attacker, {}, {0, 1, 0});
    EXPECT_EQ(enemy->GetComponent<ZAudioController>(), nullptr);
    // Neither the component nor an "Audio" child may appear.
    EXPECT_EQ(enemy->transform->Find("Audio"), nullptr);
    weapon->weapon_data = nullptr;
}

} // namespace
