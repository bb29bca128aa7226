// How an enemy reacts to a hit, by state and weapon: ignored while showing or dead, frozen by the
// ice gun without the freeze growing, hurt otherwise; kills counted and looted; a peer's damage
// checked; the bat's slide; the timed removal.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/ZAudioController.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "player/WeaponController.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "weapons/IceGunController.h"

namespace enemies_test {
namespace {

using T = EnemyStateType;
using engine::Vector3;

// The driver with its loot recorded instead of paid to a profile.
class LootScene : public RecordingScene {
public:
    std::vector<int> loot;
    void LootEnemyCash(int cash) override { loot.push_back(cash); }
};

class EnemyReaction : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        world->Destroy(scene->game_object);
        Frame();
        loot_scene = world->CreateObject("LootScene")->AddComponent<LootScene>();
        attacker = world->CreateObject("Attacker")->AddComponent<ObjectController>();
        rifle_data.weapon_type = WeaponType::AssaultRifle;
        rifle = world->CreateObject("Rifle")->AddComponent<WeaponController>();
        rifle->weapon_data = &rifle_data;
        ice = world->CreateObject("IceGun")->AddComponent<IceGunController>();
        ice->weapon_type = WeaponType::IceGun;
        ice->weapon_data = nullptr;
        ice->frozenTime = 2;
    }
    void TearDown() override {
        rifle->weapon_data = nullptr;
        EnemyWorld::TearDown();
    }
    ProbeEnemy* Enemy(float hp = 50) {
        ProbeEnemy* e = MakeProbe({0, 0, 0}, false);
        Frame();
        e->enemy_data.hp_capacity = e->enemy_data.cur_hp = hp;
        e->enemy_data.loot_cash = 7;
        e->enemy_data.enemy_type = EnemyType::E_ZOMBIE;
        auto* audio = e->game_object->AddComponent<ZAudioController>();
        audio->SetAudioEventPlayDelegate([this](std::string& name) { sounds.push_back(name); });
        e->Zaudio_controller = audio;
        return e;
    }
    LootScene* loot_scene = nullptr;
    ObjectController* attacker = nullptr;
    WeaponData rifle_data;
    WeaponController* rifle = nullptr;
    IceGunController* ice = nullptr;
    std::vector<std::string> sounds;
};

TEST_F(EnemyReaction, AHitReactsByStateAndWeapon) {
    const struct {
        const char* name;
        T before;
        bool ice_gun;
        float damage;
        T after;
        float hp_after;
        bool hatred;
        int kills, loot;
        std::vector<std::string> sounds;
    } cases[] = {
        {"showing ignores everything", T::Show, false, 10, T::Show, 50, false, 0, 0, {}},
        {"dead ignores everything", T::Dead, false, 10, T::Dead, 50, false, 0, 0, {}},
        {"a rifle hurts", T::Idle, false, 10, T::Injured, 40, true, 0, 0, {"BulletHitBody01"}},
        {"a rifle interrupts an attack", T::Shoot, false, 10, T::Injured, 40, true, 0, 0, {"BulletHitBody01"}},
        {"no damage still hurts", T::Catching, false, 0, T::Injured, 50, true, 0, 0, {"BulletHitBody01"}},
        {"a rifle kill", T::Idle, false, 60, T::Dead, -10, true, 1, 7, {"BulletHitBody01"}},
        {"the ice gun freezes", T::Catching, true, 10, T::Frozen, 40, true, 0, 0, {}},
        {"an ice kill bursts", T::Idle, true, 50, T::Dead, 0, true, 1, 7, {"FreezeBurst"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        loot_scene->loot.clear();
        loot_scene->enemy_death_info_set.clear();
        ProbeEnemy* e = Enemy();
        e->enemyState = c.before == T::Show ? e->SHOW_STATE : c.before == T::Shoot ? e->SHOOT_STATE : e->IDLE_STATE;
        if (c.before == T::Dead) e->enemyState = e->DEAD_STATE;
        if (c.before == T::Catching) e->enemyState = e->CATCHING_STATE;
        e->OnHit(c.damage, c.ice_gun ? static_cast<WeaponController*>(ice) : rifle, attacker, {0, 1, 0}, {0, 0, 1});
        EXPECT_EQ(e->CurrentStateType(), c.after);
        EXPECT_FLOAT_EQ(e->enemy_data.cur_hp, c.hp_after);
        EXPECT_EQ(e->hate_set.count(attacker), c.hatred ? 1u : 0u);
        if (c.hatred) {
            EXPECT_FLOAT_EQ(e->hate_set[attacker], 1 + c.damage);
        }
        EXPECT_EQ(loot_scene->enemy_death_info_set[EnemyType::E_ZOMBIE], c.kills);
        EXPECT_EQ(loot_scene->loot, c.kills ? std::vector<int>{c.loot} : std::vector<int>{});
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(e->is_ice_dead, c.ice_gun && c.after == T::Dead);
        world->Destroy(e->game_object);
        Frame();
    }
}

TEST_F(EnemyReaction, ASecondFreezeDoesNotLengthenTheFirst) {
    ProbeEnemy* e = Enemy(100);
    e->OnHit(1, ice, attacker, {}, {0, 1, 0});
    ASSERT_EQ(e->CurrentStateType(), T::Frozen);
    Run(1.5f);
    ice->frozenTime = 5;
    e->OnHit(1, ice, attacker, {}, {0, 1, 0});
    EXPECT_FLOAT_EQ(e->frozenTime, 5);
    Run(0.7f);
    EXPECT_NE(e->CurrentStateType(), T::Frozen);  // thawed on the first freeze's two seconds
}

TEST_F(EnemyReaction, APeersDamageMustBeFiniteAndNotNegative) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        bool kill;
        float damage, ice_time;
        bool frozen;
        float hp_after;
        T after;
        int kills;
    } cases[] = {
        {"a hit", false, 10, 0, false, 40, T::Idle, 0},
        {"a freezing hit", false, 10, 3, true, 40, T::Frozen, 0},
        {"a kill", true, 10, 0, false, 40, T::Dead, 1},
        {"a negative hit", false, -10, 0, false, 50, T::Idle, 0},
        {"a hit of nan", false, nan, 0, false, 50, T::Idle, 0},
        {"an endless hit", false, inf, 0, false, 50, T::Idle, 0},
        {"a freeze of nan", false, 10, nan, true, 50, T::Idle, 0},
        {"a negative kill", true, -1, 0, false, 50, T::Idle, 0},
        {"a kill of nan", true, nan, 0, false, 50, T::Idle, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loot_scene->enemy_death_info_set.clear();
        ProbeEnemy* e = Enemy();
        engine::LogCapture capture;
        if (c.kill)
            e->OnDeadRemote(c.damage, attacker);
        else
            e->OnHitRemote(c.damage, attacker, c.frozen, c.ice_time);
        EXPECT_FLOAT_EQ(e->enemy_data.cur_hp, c.hp_after);
        EXPECT_EQ(e->CurrentStateType(), c.after);
        EXPECT_EQ(loot_scene->enemy_death_info_set[EnemyType::E_ZOMBIE], c.kills);
        const bool dropped = c.hp_after == 50;
        EXPECT_EQ(capture.Contains(engine::LogLevel::Error, "dropped a peer's"), dropped);
        EXPECT_EQ(e->hate_set.count(attacker), dropped ? 0u : 1u);
        world->Destroy(e->game_object);
        Frame();
    }
}

TEST_F(EnemyReaction, AMissionOverDeathPaysTheLootButIsNotCounted) {
    ProbeEnemy* e = Enemy();
    e->OnMissionOverDead(attacker, {0, 1, 0}, {0, -1, 0});
    EXPECT_EQ(e->CurrentStateType(), T::Dead);
    EXPECT_EQ(loot_scene->loot, std::vector<int>{7});
    EXPECT_EQ(loot_scene->enemy_death_info_set[EnemyType::E_ZOMBIE], 0);
    e->OnMissionOverDead(attacker, {0, 1, 0}, {0, -1, 0});
    EXPECT_EQ(loot_scene->loot.size(), 1u);
}

TEST_F(EnemyReaction, TimedRemovalLeavesTheTablesAfterAFrameAndTheSceneLater) {
    for (bool converted : {false, true}) {
        SCOPED_TRACE(converted ? "converted" : "hostile");
        ProbeEnemy* e = Enemy();
        e->enemy_id = 40;
        auto& table = converted ? loot_scene->Enemy_Enchant_Set : loot_scene->Enemy_Set;
        table[40] = e;
        engine::Handle<engine::GameObject> obj = e->game_object;
        e->StartCoroutine(e->RemoveOnTime(1.0f));
        EXPECT_EQ(table.count(40), 1u);
        Frame();
        EXPECT_EQ(table.count(40), 0u);
        EXPECT_TRUE(obj.Get());
        Run(1.2f);
        EXPECT_FALSE(obj.Get());
    }
}

TEST_F(EnemyReaction, TheBatsPushSlidesTheBodyForAFifthOfASecond) {
    ProbeEnemy* e = Enemy();
    auto* body = e->game_object->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    e->OnRepel({5, 0, 0});
    EXPECT_TRUE(e->is_repel);
    EXPECT_FALSE(body->IsKinematic());
    Run(0.5f);
    EXPECT_FALSE(e->is_repel);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_NEAR(e->transform->Position().x, 5 * 0.2f, 0.15f);
}

} // namespace
} // namespace enemies_test
