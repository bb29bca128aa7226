// How an enemy reacts to a hit, by state and weapon: ignored while showing or dead, frozen by the
// ice gun without the freeze growing, hurt otherwise; kills counted and looted; a peer's damage
// checked; the bat's slide; the timed removal.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "audio/ZAudioController.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/WeaponController.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/enemies/HitWeapons.h"
#include "tests/support/TestSupport.h"
#include "weapons/IceGunController.h"

namespace enemies_test {
namespace {

using T = EnemyStateType;
using engine::Vector3;

// The driver with its loot recorded instead of paid to a profile.
class LootScene : public RecordingScene {
public:
    // One entry per payment, so the list shows how often loot was paid as well as how much.
    std::vector<int> loot;
    // Kept apart because they come at different moments: the first with the killing blow, the
    // second when the death show has ended.
    int boss_fight_over = 0, boss_death_over = 0;
    void LootEnemyCash(int cash) override { loot.push_back(cash); }
    void OnBossMissionOver() override { ++boss_fight_over; }
    void OnBossDeadOver() override { ++boss_death_over; }
};

// A child object of `parent` with one clip of its own.
engine::GameObject* ClipChild(engine::GameObject* parent, const char* name, const char* clip, float length,
                              engine::WrapMode mode) {
    // The child goes into the current world and takes the parent's frame as its own, because
    // SetParent is told not to keep the world position.
    engine::GameObject* g = engine::World::Current()->CreateObject(name);
    g->transform->SetParent(parent->transform, false);
    auto* anim = g->AddComponent<engine::Animation>();
    // With automatic play off, a clip found playing later was started by the enemy's code and not
    // by the object becoming active.
    anim->play_automatically = false;
    auto c = std::make_shared<engine::AnimationClip>();
    c->name = clip;
    c->length = length;
    c->wrap_mode = mode;
    anim->AddClip(c);
    return g;
}

// An enemy whose chainsaw grab draw is set by the test, recording its deaths.
class DrawnEnemy : public ProbeEnemy {
    // The macro declares the component's type; its counterpart stands at the end of the file,
    // outside the namespaces.
    ENGINE_COMPONENT(DrawnEnemy, ProbeEnemy)
public:
    int draw = 0;
    int mission_over_deaths = 0;
    std::vector<float> death_damage;
    // Notes the damage and then passes everything on, so the death itself runs as it does for a
    // plain probe.
    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const Vector3& hit_point,
                const Vector3& hit_normal) override {
        death_damage.push_back(damage);
        ProbeEnemy::OnDead(damage, weapon, controller, hit_point, hit_normal);
    }
    // Counted apart from OnDead, so a test can tell that a death came through the mission-over
    // path and still see the damage that path handed on.
    void OnMissionOverDead(ObjectController* player, const Vector3& hit_point, const Vector3& hit_normal) override {
        ++mission_over_deaths;
        ProbeEnemy::OnMissionOverDead(player, hit_point, hit_normal);
    }

protected:
    // Replaces the draw with the test's own number, which lets a case sit exactly on either side
    // of the percentage.
    int ChaisawDraw() const override { return draw; }
};

// Fixture for the reaction tests. It swaps the scene of the base fixture for the recording one,
// and supplies an attacker, the hit weapons and enemies with known health, loot and sound output.
class EnemyReaction : public EnemyWorld, protected HitWeapons {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        // The base fixture has already made a scene. It is destroyed and a frame is run before the
        // replacement is created, so that the two do not stand side by side.
        world->Destroy(scene->game_object);
        Frame();
        loot_scene = world->CreateObject("LootScene")->AddComponent<LootScene>();
        attacker = world->CreateObject("Attacker")->AddComponent<ObjectController>();
        MakeHitWeapons(*world);
    }
    void TearDown() override {
        // Released while the world still exists, because the base TearDown comes after it.
        ReleaseHitWeapons();
        EnemyWorld::TearDown();
    }
    // `parts` adds model children before the enemy's set-up finds them.
    ProbeEnemy* Enemy(float hp = 50, const std::function<void(engine::GameObject*)>& parts = {}) {
        // The order matters: the probe is made, its model parts are attached, and one frame then
        // lets the set-up run. The numbers are written after that frame, so they are what the test
        // sees whatever the set-up has put there.
        ProbeEnemy* e = MakeProbe({0, 0, 0}, false);
        if (parts) parts(e->game_object);
        Frame();
        // Capacity and current health start equal, so the enemy is unhurt.
        e->enemy_data.hp_capacity = e->enemy_data.cur_hp = hp;
        e->enemy_data.loot_cash = 7;
        e->enemy_data.enemy_type = EnemyType::E_ZOMBIE;
        auto* audio = e->game_object->AddComponent<ZAudioController>();
        // Each enemy of a test writes to the same list, which is why a looping test clears it
        // between cases.
        audio->SetAudioEventPlayDelegate([this](std::string& name) { sounds.push_back(name); });
        // The sound component is added after the set-up frame, so the enemy's pointer to it is
        // filled in by hand.
        e->Zaudio_controller = audio;
        return e;
    }
    LootScene* loot_scene = nullptr;
    ObjectController* attacker = nullptr;
    std::vector<std::string> sounds;
};

TEST_F(EnemyReaction, AHitReactsByStateAndWeapon) {
    // Each row gives the state before the hit, the hit, and what must follow. Health starts at 50,
    // so the rifle kill ends at 50 - 60 = -10, and the ice kill at exactly 50 - 50 = 0, which
    // already counts as dead. Damage 0 takes no health but still hurts and still earns hatred.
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
        {"the ice gun freezes", T::Catching, true, 10, T::Frozen, 40, true, 0, 0, {"Freeze"}},
        {"an ice kill bursts", T::Idle, true, 50, T::Dead, 0, true, 1, 7, {"FreezeBurst"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        loot_scene->loot.clear();
        loot_scene->enemy_death_info_set.clear();
        ProbeEnemy* e = Enemy();
        // The state pointer is written directly, without a switch, so nothing that entering a
        // state does can disturb the counts or sounds. Dead and Catching first fall through to
        // Idle here and are set by the two lines below.
        e->enemyState = c.before == T::Show ? e->SHOW_STATE : c.before == T::Shoot ? e->SHOOT_STATE : e->IDLE_STATE;
        if (c.before == T::Dead) e->enemyState = e->DEAD_STATE;
        if (c.before == T::Catching) e->enemyState = e->CATCHING_STATE;
        e->OnHit(c.damage, c.ice_gun ? static_cast<WeaponController*>(ice) : rifle, attacker, {0, 1, 0}, {0, 0, 1});
        EXPECT_EQ(e->CurrentStateType(), c.after);
        EXPECT_FLOAT_EQ(e->enemy_data.cur_hp, c.hp_after);
        // An ignored hit must leave no entry at all, so the count is checked before the value is
        // looked up; the lookup with [] would create one.
        EXPECT_EQ(e->hate_set.count(attacker), c.hatred ? 1u : 0u);
        if (c.hatred) {
            EXPECT_FLOAT_EQ(e->hate_set[attacker], 1 + c.damage);
        }
        // A missing entry reads as 0 through [], so rows without a kill need no entry of their
        // own.
        EXPECT_EQ(loot_scene->enemy_death_info_set[EnemyType::E_ZOMBIE], c.kills);
        EXPECT_EQ(loot_scene->loot, c.kills ? std::vector<int>{c.loot} : std::vector<int>{});
        EXPECT_EQ(sounds, c.sounds);
        // The flag belongs to the ice kill alone: a freeze that leaves health does not set it, nor
        // does a rifle kill.
        EXPECT_EQ(e->is_ice_dead, c.ice_gun && c.after == T::Dead);
        world->Destroy(e->game_object);
        Frame();
    }
}

TEST_F(EnemyReaction, ASecondFreezeDoesNotLengthenTheFirst) {
    // Health of 100 keeps both hits of 1 far from a kill, so only the freeze is in play.
    ProbeEnemy* e = Enemy(100);
    e->OnHit(1, ice, attacker, {}, {0, 1, 0});
    ASSERT_EQ(e->CurrentStateType(), T::Frozen);
    Run(1.5f);
    // The weapon now offers 5 s, so a restarted or lengthened freeze would still be running at the
    // final check.
    ice->frozenTime = 5;
    e->OnHit(1, ice, attacker, {}, {0, 1, 0});
    // The enemy does take over the new length in its own field; the freeze already running keeps
    // the length it began with.
    EXPECT_FLOAT_EQ(e->frozenTime, 5);
    // 1.5 + 0.7 = 2.2 s after the first hit, past its 2 s but only 0.7 s after the second.
    Run(0.7f);
    EXPECT_NE(e->CurrentStateType(), T::Frozen);  // thawed on the first freeze's two seconds
}

TEST_F(EnemyReaction, APeersDamageMustBeFiniteAndNotNegative) {
    // Declares the error as expected for the whole test; the capture inside the loop then tells
    // which rows logged it.
    testing_support::ExpectLogError logged_error("enemy: dropped a peer's");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Rows for damage reported by a peer. An accepted hit takes 10 of the 50 health and, unlike a
    // local rifle hit, leaves the enemy in Idle. A kill is the peer's decision: the enemy dies
    // with 40 health left. In the row with a freeze of nan the damage is fine, yet the whole
    // message is dropped, damage included.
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
        // Hits and kills arrive through separate entry points, and both have to refuse bad
        // numbers.
        if (c.kill)
            e->OnDeadRemote(c.damage, attacker);
        else
            e->OnHitRemote(c.damage, attacker, c.frozen, c.ice_time);
        EXPECT_FLOAT_EQ(e->enemy_data.cur_hp, c.hp_after);
        EXPECT_EQ(e->CurrentStateType(), c.after);
        EXPECT_EQ(loot_scene->enemy_death_info_set[EnemyType::E_ZOMBIE], c.kills);
        // Each accepted row takes 10 damage, so untouched health marks a dropped message. A new
        // row with an accepted damage of 0 would break this shortcut.
        const bool dropped = c.hp_after == 50;
        EXPECT_EQ(capture.Contains(engine::LogLevel::Error, "dropped a peer's"), dropped);
        // A dropped message must not make the attacker hated either.
        EXPECT_EQ(e->hate_set.count(attacker), dropped ? 0u : 1u);
        world->Destroy(e->game_object);
        Frame();
    }
}

TEST_F(EnemyReaction, AMissionOverDeathPaysTheLootButIsNotCounted) {
    ProbeEnemy* e = Enemy();
    // The enemy is at full health here: this death needs no damage from a weapon.
    e->OnMissionOverDead(attacker, {0, 1, 0}, {0, -1, 0});
    EXPECT_EQ(e->CurrentStateType(), T::Dead);
    EXPECT_EQ(loot_scene->loot, std::vector<int>{7});
    EXPECT_EQ(loot_scene->enemy_death_info_set[EnemyType::E_ZOMBIE], 0);
    // Dying twice must not pay twice, so the list still holds the single 7.
    e->OnMissionOverDead(attacker, {0, 1, 0}, {0, -1, 0});
    EXPECT_EQ(loot_scene->loot.size(), 1u);
}

// The won mission's clean-up gives every enemy left its mission-over death: the full hp as the
// damage, looted, never counted as a kill.
TEST_F(EnemyReaction, TheWinsCleanUpGivesEveryEnemyLeftItsMissionOverDeath) {
    (void)DrawnEnemy::StaticType();
    std::vector<DrawnEnemy*> enemies;
    for (int i = 0; i < 2; ++i) {
        // Built by hand because the probe helper returns a plain ProbeEnemy, and these two must
        // record how they died.
        engine::GameObject* g = world->CreateObject("Drawn");
        AddClips(g);
        enemies.push_back(g->AddComponent<DrawnEnemy>());
    }
    // The enemies enter the scene's table during this frame, which the size check below confirms
    // before the clean-up relies on it.
    Frame();
    for (DrawnEnemy* e : enemies) {
        e->enemy_data.hp_capacity = e->enemy_data.cur_hp = 50;
        e->enemy_data.loot_cash = 7;
        e->enemy_data.enemy_type = EnemyType::E_ZOMBIE;
    }
    ASSERT_EQ(loot_scene->Enemy_Set.size(), 2u);
    loot_scene->CleanSceneEnemy();
    for (DrawnEnemy* e : enemies) {
        EXPECT_EQ(e->mission_over_deaths, 1);
        // One entry each, equal to the health of 50: the mission-over death passes through OnDead
        // exactly once.
        EXPECT_EQ(e->death_damage, std::vector<float>{50});
        EXPECT_EQ(e->CurrentStateType(), T::Dead);
    }
    EXPECT_EQ(loot_scene->loot, (std::vector<int>{7, 7}));
    EXPECT_EQ(loot_scene->enemy_death_info_set[EnemyType::E_ZOMBIE], 0);
}

TEST_F(EnemyReaction, TimedRemovalLeavesTheTablesAfterAFrameAndTheSceneLater) {
    // Runs once for each of the scene's two enemy tables, since the removal has to find the enemy
    // in either.
    for (bool converted : {false, true}) {
        SCOPED_TRACE(converted ? "converted" : "hostile");
        ProbeEnemy* e = Enemy();
        // Id and table entry are set by hand, so the test knows which key has to vanish.
        e->enemy_id = 40;
        auto& table = converted ? loot_scene->Enemy_Enchant_Set : loot_scene->Enemy_Set;
        table[40] = e;
        // The handle can be asked after the object is gone and then gives null, which the raw
        // pointer could not do.
        engine::Handle<engine::GameObject> obj = e->game_object;
        e->StartCoroutine(e->RemoveOnTime(1.0f));
        // Starting the coroutine does not remove the entry yet; the next frame does.
        EXPECT_EQ(table.count(40), 1u);
        Frame();
        EXPECT_EQ(table.count(40), 0u);
        EXPECT_TRUE(obj.Get());
        // Longer than the 1 s asked for, so the object itself must be gone by now.
        Run(1.2f);
        EXPECT_FALSE(obj.Get());
    }
}

TEST_F(EnemyReaction, TheBatsPushSlidesTheBodyForAFifthOfASecond) {
    ProbeEnemy* e = Enemy();
    auto* body = e->game_object->AddComponent<engine::Rigidbody>();
    // Starts as a kinematic body without gravity, so the push has to release it and afterwards
    // restore it, and no fall mixes into the distance.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    e->OnRepel({5, 0, 0});
    EXPECT_TRUE(e->is_repel);
    EXPECT_FALSE(body->IsKinematic());
    // Well past the 0.2 s of the slide, so a push that failed to stop would have carried the body
    // much too far.
    Run(0.5f);
    EXPECT_FALSE(e->is_repel);
    EXPECT_TRUE(body->IsKinematic());
    // A speed of 5 for 0.2 s gives 1 unit; the tolerance accepts 0.85 to 1.15.
    EXPECT_NEAR(e->transform->Position().x, 5 * 0.2f, 0.15f);
}

TEST_F(EnemyReaction, AFreezeShowsTheShakingSkinAndBreaksItWhenItEnds) {
    engine::GameObject *skin = nullptr, *broken = nullptr;
    // The lambda runs inside Enemy before the set-up frame, so both pointers are filled when the
    // call returns.
    ProbeEnemy* e = Enemy(100, [&](engine::GameObject* g) {
        skin = ClipChild(g, "Ice_Skin", "Shake01", 1.0f, engine::WrapMode::Loop);
        broken = ClipChild(g, "Ice_Skin_Broken", "Broken01", 0.5f, engine::WrapMode::Once);
    });
    // The set-up hides both parts, although they were created active.
    EXPECT_FALSE(skin->ActiveSelf());
    EXPECT_FALSE(broken->ActiveSelf());
    e->OnHit(1, ice, attacker, {}, {0, 1, 0});
    EXPECT_TRUE(skin->ActiveSelf());
    EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(skin, "Shake01"));
    EXPECT_EQ(sounds, std::vector<std::string>{"Freeze"});
    // Just past the ice gun's 2 s: the freeze has ended, and the 0.5 s break clip is still
    // playing.
    Run(2.1f);
    EXPECT_EQ(e->CurrentStateType(), T::Idle);
    EXPECT_FALSE(skin->ActiveSelf());
    EXPECT_TRUE(broken->ActiveSelf());
    EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(broken, "Broken01"));
    Run(0.6f);
    EXPECT_FALSE(broken->ActiveSelf()) << "hidden again after its clip";
}

TEST_F(EnemyReaction, AnIceKillShattersOnlyAModelThatHasTheShatteredBody) {
    for (bool shattered_model : {true, false}) {
        SCOPED_TRACE(shattered_model ? "with the shattered body" : "without");
        engine::GameObject* shattered = nullptr;
        engine::Renderer *head = nullptr, *body = nullptr;
        ProbeEnemy* e = Enemy(50, [&](engine::GameObject* g) {
            if (shattered_model) shattered = ClipChild(g, "Ice_Body_Broken", "Broken01", 0.5f, engine::WrapMode::Once);
            // Goes through the addresses of the two pointers, so one loop body creates both parts
            // and fills in head and body.
            for (auto* part : {&head, &body}) {
                engine::GameObject* p = engine::World::Current()->CreateObject("Part");
                p->transform->SetParent(g->transform, false);
                *part = p->AddComponent<engine::Renderer>();
            }
        });
        // The parts have no telling names, so the enemy is given them directly.
        e->head_ori = head->game_object;
        e->body_ori = body->game_object;
        // 50 damage against 50 health leaves 0, which makes this an ice kill and not a freeze.
        e->OnHit(50, ice, attacker, {}, {0, 1, 0});
        ASSERT_TRUE(e->is_ice_dead);
        e->OnIceBodyCrash();
        // The intact parts are hidden just when shattered pieces take their place; without them
        // the body has to stay visible.
        EXPECT_EQ(head->IsEnabled(), !shattered_model);
        EXPECT_EQ(body->IsEnabled(), !shattered_model);
        if (shattered) {
            EXPECT_TRUE(shattered->ActiveSelf());
            EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(shattered, "Broken01"));
        }
        world->Destroy(e->game_object);
        Frame();
    }
}

// With the table's default of 20 the grab takes the draws 0 to 20; a refused grab leaves the
// enemy as it was for the chainsaw's ordinary hit.
TEST_F(EnemyReaction, TheChainsawGrabsOnDrawsUpToItsPercentage) {
    (void)DrawnEnemy::StaticType();
    // The cases below rest on this default, so a changed table stops the test here and not in a
    // puzzling row.
    ASSERT_EQ(config->chaisaw_skill_percent, 20);
    const struct {
        int draw;
        // The limit is inclusive: 20 still grabs and 21 does not.
        bool grabbed;
    } cases[] = {{0, true}, {13, true}, {20, true}, {21, false}, {99, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        engine::GameObject* g = world->CreateObject("Drawn");
        AddClips(g);
        auto* e = g->AddComponent<DrawnEnemy>();
        Run(0.5f);
        e->enemy_data.hp_capacity = e->enemy_data.cur_hp = 50;
        e->draw = c.draw;
        // The state is noted and not assumed, because the enemy has run for half a second and a
        // refused grab must leave whatever it was in.
        const T before = e->CurrentStateType();
        EXPECT_EQ(e->OnChaisawSpecialHit(50, nullptr, attacker, {}, {}), c.grabbed);
        EXPECT_EQ(e->CurrentStateType(), c.grabbed ? T::ChaisawInjured : before);
        // The grab takes the damage at once, 50 - 50 = 0, and still the enemy is not dead: the
        // victim is held first, as the next check shows. A refused grab costs no health.
        EXPECT_FLOAT_EQ(e->enemy_data.cur_hp, c.grabbed ? 0 : 50);
        EXPECT_FALSE(e->IsDead());
        EXPECT_EQ(e->hate_set.count(attacker), c.grabbed ? 1u : 0u);
        world->Destroy(g);
        Frame();
    }
}

TEST_F(EnemyReaction, TheChainsawHoldsItsVictimAndTheReleaseDecides) {
    config->chaisaw_skill_percent = 100;  // every draw grabs
    // The kills column also says whether the enemy dies at all, so the later checks compare
    // against it: 50 - 30 = 20 health goes on living, 50 - 50 = 0 dies at the release.
    const struct {
        const char* name;
        float damage;
        T after;
        int kills;
    } cases[] = {
        {"health left: it goes on", 30, T::Idle, 0},
        {"no health left: the chainsaw death", 50, T::Dead, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loot_scene->enemy_death_info_set.clear();
        loot_scene->loot.clear();
        engine::GameObject *head = nullptr, *body = nullptr, *loose = nullptr;
        ProbeEnemy* e = Enemy(50, [&](engine::GameObject* g) {
            // Added so that its removal on death can be checked.
            g->AddComponent<engine::BoxCollider>();
            // Each pair joins the address of a pointer with the name of the part, so one loop
            // makes all three.
            for (auto [part, name] : {std::pair{&head, "Head"}, std::pair{&body, "Body"}, std::pair{&loose, "Loose"}}) {
                *part = engine::World::Current()->CreateObject(name);
                (*part)->transform->SetParent(g->transform, false);
                (*part)->AddComponent<engine::Renderer>();
            }
            // The loose head starts hidden; it has to show only once the real one is off.
            loose->SetActive(false);
        });
        e->head_ori = head;
        e->body_ori = body;
        e->head_broken = loose;
        const engine::Handle<engine::GameObject> loose_left = loose;  // the enemy takes its loose head along
        // Registered by hand under a known key, which the death has to take out of the table.
        e->enemy_id = 41;
        loot_scene->Enemy_Set[41] = e;
        engine::Handle<engine::GameObject> obj = e->game_object;
        Run(0.5f);
        ASSERT_TRUE(e->OnChaisawSpecialHit(c.damage, nullptr, attacker, {}, {}));
        EXPECT_EQ(e->CurrentStateType(), T::ChaisawInjured);
        // The grab stamps the enemy with the current scaled time, as no frame has passed in
        // between.
        EXPECT_FLOAT_EQ(e->LastInjuredTime(), static_cast<float>(engine::Time::ScaledTime()));
        EXPECT_FLOAT_EQ(e->hate_set[attacker], 1 + c.damage);
        // A full second without release, in which even the victim with no health left must neither
        // die nor slip away.
        Run(1.0f);
        EXPECT_EQ(e->CurrentStateType(), T::ChaisawInjured) << "held until the release";
        EXPECT_FALSE(e->IsDead());
        // The decision falls here: the health left from the grab chooses between Idle and the
        // chainsaw death.
        e->OnChaisawInjuredResease(attacker);
        EXPECT_EQ(e->CurrentStateType(), c.after);
        EXPECT_EQ(loot_scene->enemy_death_info_set[EnemyType::E_ZOMBIE], c.kills);
        EXPECT_EQ(loot_scene->loot.size(), static_cast<size_t>(c.kills));
        // The chainsaw death always takes the head off and bursts the body.
        EXPECT_EQ(head->GetComponent<engine::Renderer>()->IsEnabled(), c.kills == 0);
        EXPECT_EQ(body->GetComponent<engine::Renderer>()->IsEnabled(), c.kills == 0);
        EXPECT_EQ(loose->ActiveSelf(), c.kills == 1);
        // The loose head is detached from the enemy, so it can outlive the body.
        EXPECT_EQ(loose->transform->Parent() == nullptr, c.kills == 1);
        // The collider and the table entry are checked a frame later than the state and the
        // renderers.
        Frame();
        EXPECT_EQ(e->GetComponent<engine::Collider>() == nullptr, c.kills == 1);
        EXPECT_EQ(loot_scene->Enemy_Set.count(41), c.kills ? 0u : 1u);
        Run(3.2f);
        EXPECT_EQ(obj.Get() == nullptr, c.kills == 1) << "the dead body goes 3 s after";
        // The survivor is still in the scene and is removed by hand; after the death the handle is
        // already null.
        if (obj.Get()) world->Destroy(obj.Get());
        // Once detached, the loose head no longer goes with the body and needs its own clean-up.
        if (loose_left.Get()) world->Destroy(loose_left.Get());
        loot_scene->Enemy_Set.erase(41);
        Frame();
    }
}

TEST_F(EnemyReaction, ABossDeathPlaysItsShowInSlowedTimeAndEndsTheFight) {
    testing_support::ExpectLogError logged_error("camera shake Boss_FatCook_Camera_Death");
    engine::GameObject* cam = world->CreateObject("MainCamera");
    cam->AddComponent<engine::Camera>();
    auto* camera = cam->AddComponent<ShooterGameCamera>();
    loot_scene->main_camera = camera;
    // The regular enemy goes first as the counterexample: the same kill must leave camera, time
    // and counters alone.
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss ? "a boss" : "a regular enemy");
        loot_scene->boss_fight_over = loot_scene->boss_death_over = 0;
        engine::GameObject* view = nullptr;
        ProbeEnemy* e = Enemy(50, [&](engine::GameObject* g) {
            // The view point hangs under the enemy, and the camera has to find it there when the
            // boss dies.
            view = world->CreateObject("cg_view");
            view->transform->SetParent(g->transform, false);
            view->transform->SetLocalPosition({0, 3, -4});
        });
        e->is_boss = boss;
        // Both rounds use the same enemy type, so the is_boss flag alone makes the difference.
        e->enemy_data.enemy_type = EnemyType::E_FATCOOK;
        e->OnHit(60, rifle, attacker, {}, {0, 1, 0});
        ASSERT_EQ(e->CurrentStateType(), T::Dead);
        EXPECT_EQ(camera->transform->Parent() == view->transform, boss);
        EXPECT_EQ(camera->camera_pause, boss);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), boss ? 0.3f : 1.0f);
        // The fight counts as over with the killing hit itself, before any frame runs.
        EXPECT_EQ(loot_scene->boss_fight_over, boss ? 1 : 0);
        if (boss) {
            // Being parented is not enough: the camera must also sit where the view point is.
            EXPECT_NEAR(glm::distance(camera->transform->Position(), view->transform->Position()), 0, 1e-4f);
        }
        // At a time scale of 0.3 half a second of running moves the clip by 0.5 * 0.3 = 0.15 s, so
        // the show cannot be over.
        Run(0.5f);  // 0.15 s of the 1 s death clip
        EXPECT_EQ(loot_scene->boss_death_over, 0);
        // The clip reaches 0.3 s after about 1 s in all; the rest of this run goes at normal
        // speed.
        Run(1.0f);  // past 30 %: time runs again
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
        // Enough at full speed to pass the end of the 1 s clip.
        Run(1.5f);
        EXPECT_EQ(loot_scene->boss_death_over, boss ? 1 : 0);
        Run(1.0f);
        EXPECT_EQ(loot_scene->boss_death_over, boss ? 1 : 0) << "once";
        // The camera must leave the view point before the enemy is destroyed, or it would go along
        // with its parent. Its world position is kept.
        camera->transform->SetParent(nullptr, true);
        camera->camera_pause = false;
        world->Destroy(e->game_object);
        Frame();
    }
}

TEST_F(EnemyReaction, ABossRageHoldsTheLocalPlayerForItsLength) {
    auto* player = world->CreateObject("Player")->AddComponent<PlayerController>();
    Frame();
    // The scene has to know the player before the rage starts, since that is the player the effect
    // holds.
    ASSERT_EQ(loot_scene->player_controller, player);
    ProbeEnemy* e = Enemy();
    // Start and end are called directly, so the test covers the lock and its release without
    // waiting for the effect.
    e->PlayHalfHpEffect();
    EXPECT_EQ(player->MoveStateType(), PlayerStateType::IdleLock);
    e->OnHalfHpEffOver();
    EXPECT_EQ(player->MoveStateType(), PlayerStateType::Idle);
}

} // namespace
} // namespace enemies_test

// Placed at global scope with the full name, matching the ENGINE_COMPONENT line inside the class.
ENGINE_DEFINE_COMPONENT(enemies_test::DrawnEnemy) {}
