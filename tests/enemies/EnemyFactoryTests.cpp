// The enemy factory's four ways of spawning, the enemy data it computes, the templates the
// mission loads and the coop boss values.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/support/TestSupport.h"

namespace enemies_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Gives the factory what a spawn draws on: the day's standard values, a config row for the type, a
// loaded template, and a class name for the kind. The kinds are replaced by ProbeEnemy, and the
// scene records what the factory reports, so the tests can follow the order of a spawn without the
// behaviour of the real enemies.
class EnemyFactoryTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        // The driver brings its own map.
        map = scene->game_object->GetComponent<EnemyMap>();
        // Reuses the driver's map if it is there already; a second one on the same object could
        // leave the factory reading a different map from the one filled here.
        if (!map) map = scene->game_object->AddComponent<EnemyMap>();
        scene->enemy_standard_hp = 100;
        scene->enemy_standard_reward = 10;
        Row(EnemyType::E_ZOMBIE, "Zombie");
        Row(EnemyType::E_NURSE, "Nurse");
        Row(EnemyType::E_FATCOOK, "FatCook");
        Row(EnemyType::E_BOOMER_TIMER, "BoomerTimer");
        Row(EnemyType::E_HALLOWEEN, "Halloween");
        Row(EnemyType::E_HALLOWEEN_SUB, "HalloweenSub");
        for (EnemyType t : {EnemyType::E_ZOMBIE, EnemyType::E_NURSE, EnemyType::E_FATCOOK, EnemyType::E_BOOMER_TIMER,
                            EnemyType::E_HALLOWEEN, EnemyType::E_HALLOWEEN_SUB})
            EnemyFactory::SetKindClassName(t, "enemies_test::ProbeEnemy");
        // Loads templates for two types only. The other types have rows and classes but no
        // template until a test loads them.
        map->ResetEnemyMapInfo({EnemyType::E_ZOMBIE, EnemyType::E_NURSE});
    }
    EnemyMap* map = nullptr;
};

// Follows a spawn spread over frames: the copy appears one frame after the start, the report
// follows in the second, and set-up and registration in the third.
TEST_F(EnemyFactoryTest, SpawningOverFramesReportsBeforeItRegisters) {
    // The factory takes its templates from the scene's map, so this must be the map filled by the
    // fixture.
    ASSERT_EQ(scene->enemy_ref_map, map);
    const uint64_t start = engine::Time::FrameCount();
    scene->StartCoroutine(EnemyFactory::CreateEnemy(EnemyType::E_ZOMBIE, {1, 0, 2}, Quaternion(1, 0, 0, 0)));
    EnemyController* enemy = nullptr;
    uint64_t copied = 0, set_up = 0, registered = 0;
    // Six frames, twice what the spawn needs, so that a late step is recorded with its real frame
    // instead of being missed.
    for (int i = 0; i < 6; ++i) {
        Frame();
        const uint64_t now = engine::Time::FrameCount();
        // The object starts under the template's clone name and is renamed once it has its id, so
        // it is looked up under both names.
        engine::GameObject* g = engine::GameObject::Find("Zombie_Normal(Clone)");
        if (!g) g = engine::GameObject::Find("Enemy_0");
        if (g && !copied) copied = now;
        if (g && !enemy) enemy = g->GetComponent<EnemyController>();
        // The idle state exists only after the enemy's own set-up, so its first appearance marks
        // that frame.
        if (enemy && enemy->IDLE_STATE && !set_up) set_up = now;
        if (scene->Enemy_Set.count(0) && !registered) registered = now;
    }
    ASSERT_TRUE(enemy);
    ASSERT_EQ(scene->reports.size(), 1u);
    const auto& report = scene->reports[0];
    EXPECT_EQ(report.registered, 0u);  // reported while not yet in the table
    EXPECT_EQ(copied, start + 1);
    EXPECT_EQ(report.frame, start + 2);
    EXPECT_EQ(set_up, start + 3);  // its own set-up runs before it is registered
    EXPECT_EQ(registered, start + 3);
    EXPECT_EQ(scene->Enemy_Set.at(0), enemy);
    EXPECT_EQ(enemy->game_object->name, "Enemy_0");
    EXPECT_EQ(enemy->transform->Position(), Vector3(1, 0, 2));
    EXPECT_FALSE(enemy->is_traped);
    EXPECT_EQ(enemy->GetComponent<EnemyAnimationEvent>()->enemy.Get(), enemy);
}

// The cases share one scene and run in order, since the ids build on each other. A local spawn
// takes the next id; a peer's copy brings its own, 40, and moves the counter to 41 so that later
// local enemies cannot clash with it.
TEST_F(EnemyFactoryTest, SpawningAtOnceForBossesTrapsAndPeers) {
    struct Case {
        const char* name;
        std::function<EnemyController*()> spawn;
        int id;
        bool reported, reported_after_registering, trap;
        int next_id;  // the id the counter hands out next
    };
    const Case cases[] = {
        {"at once", [] { return EnemyFactory::CreateEnemyGetEnemyController(EnemyType::E_NURSE, {2, 0, 0}, Quaternion(1, 0, 0, 0)); },
         0, true, true, false, 1},
        {"for a trap", [] { return EnemyFactory::CreateEnemyForTrap(EnemyType::E_ZOMBIE, {3, 0, 0}); }, 1, false, false,
         true, 2},
        {"a peer's copy", [] { return EnemyFactory::CreateRemoteEnemy(EnemyType::E_ZOMBIE, {4, 0, 0}, Quaternion(1, 0, 0, 0), 40, false); },
         40, true, false, false, 41},
        {"after the peer's copy", [] { return EnemyFactory::CreateEnemyGetEnemyController(EnemyType::E_ZOMBIE, {5, 0, 0}, Quaternion(1, 0, 0, 0)); },
         41, true, true, false, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->reports.clear();
        const size_t before = scene->Enemy_Set.size();
        EnemyController* e = c.spawn();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->EnemyID(), c.id);
        EXPECT_EQ(e->game_object->name, "Enemy_" + std::to_string(c.id));
        EXPECT_EQ(scene->Enemy_Set.at(c.id), e);
        EXPECT_EQ(e->is_traped, c.trap);
        ASSERT_EQ(scene->reports.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            // The report holds the size of the enemy table at that moment. The peer's copy is
            // reported while two enemies are registered, before it joins them; the next spawn
            // finds three and is reported as the fourth.
            EXPECT_EQ(scene->reports[0].registered, before + (c.reported_after_registering ? 1 : 0));
            EXPECT_FLOAT_EQ(scene->reports[0].exp, 10);  // the enemy's reward value
        }
        // Reading the index does not use it up: the 1 read after the first case is the id the
        // trap's enemy then gets.
        EXPECT_EQ(scene->GetCurEnemyIndex(), c.next_id);
    }
    // The enemies' own set-up runs in this frame, and it must not hand the copy a new id in place
    // of 40.
    Frame();
    // A copy's own set-up keeps the id it was given.
    EXPECT_EQ(static_cast<EnemyController*>(scene->Enemy_Set.at(40))->EnemyID(), 40);
    EXPECT_EQ(scene->Enemy_Set.size(), 4u);
}

TEST_F(EnemyFactoryTest, WhatCannotBeSpawnedIsLoggedAndLeavesNothing) {
    testing_support::ExpectLogError logged_error("EnemyFactory: no");
    // The error names the clone, so the template has already been copied when the class turns out
    // to be unknown. That half-built object is what has to be cleaned up.
    testing_support::ExpectLogError logged_error_2("unknown component type NoSuchKind on Zombie_Nurse(Clone)");
    struct Case {
        const char* name;
        EnemyType type;
        std::function<void()> prepare;
        const char* logged;
    };
    const Case cases[] = {
        {"no template loaded", EnemyType::E_CLOWN, [] {}, "no template reference"},
        {"no kind class", EnemyType::E_NURSE, [] { EnemyFactory::SetKindClassName(EnemyType::E_NURSE, "NoSuchKind"); },
         "no enemy class NoSuchKind"},
        {"no table row", EnemyType::E_NURSE,
         [this] {
             EnemyFactory::SetKindClassName(EnemyType::E_NURSE, "enemies_test::ProbeEnemy");
             // Empties the whole table, which is not undone, so this case has to come last. The
             // line before it restores the class name, or the spawn would fail for the previous
             // case's reason.
             config->EnemyConfig_Set = {};
         },
         "no enemy row"},
    };
    // The physics world's own object may come with the first collider.
    auto count = [this] {
        size_t n = 0;
        // Empty slots in the object list are skipped as well, so a removed object does not count
        // as still there.
        for (auto& o : world->Objects()) n += o && o->name != "PhysicsScene";
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        engine::LogCapture log;
        const size_t objects = count();
        EXPECT_EQ(EnemyFactory::CreateEnemyGetEnemyController(c.type, {0, 0, 0}, Quaternion(1, 0, 0, 0)), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
        // Lets the frame pass before counting again, as a destroyed object may stay in the list
        // until then.
        Frame();
        EXPECT_EQ(count(), objects);
        EXPECT_TRUE(scene->Enemy_Set.empty());
        EXPECT_TRUE(scene->reports.empty());
    }
}

TEST_F(EnemyFactoryTest, TheDataComesFromTheRowAndTheDaysStandardValues) {
    struct Case {
        const char* name;
        MissionDayType day;
        EnemyType type;
        float hp_ratio, reward, reward_ratio;
        float hp;
        int loot;
    };
    const Case cases[] = {
        {"main mission", MissionDayType::Main, EnemyType::E_ZOMBIE, 1.5f, 10, 2, 300, 20},
        {"fraction dropped", MissionDayType::Side, EnemyType::E_ZOMBIE, 1, 7.9f, 1, 200, 7},
        {"tutorial", MissionDayType::Tutorial, EnemyType::E_ZOMBIE, 1.5f, 10, 1, 15, 10},
        {"tutorial boss", MissionDayType::Tutorial, EnemyType::E_FATCOOK, 20, 10, 5, 15, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyConfig& row = Row(c.type, "Whatever");
        row.hp_ratio = c.hp_ratio;
        row.reward_ratio = c.reward_ratio;
        row.damage_ratio = 0.5f;
        row.speed_val = 2.5f;
        row.attack_range = 1.7f;
        row.view_range = 9;
        row.attack_priority = EnemyAttackPriority::Hostage;
        scene->mission_day_type = c.day;
        scene->enemy_standard_hp = 200;
        scene->enemy_standard_dps = 30;
        scene->enemy_standard_reward = c.reward;
        EnemyData d = EnemyData::CreateData(*config->EnemyConfig_Set.Find(c.type));
        EXPECT_EQ(d.enemy_type, c.type);
        EXPECT_FLOAT_EQ(d.hp_capacity, c.hp);
        EXPECT_FLOAT_EQ(d.cur_hp, c.hp);
        EXPECT_FLOAT_EQ(d.damage_val, 15);
        EXPECT_EQ(d.loot_cash, c.loot);
        EXPECT_EQ(d.exp, c.loot);
        EXPECT_FLOAT_EQ(d.move_speed, 2.5f);
        EXPECT_FLOAT_EQ(d.attack_range, 1.7f);
        EXPECT_FLOAT_EQ(d.view_range, 9);
        EXPECT_EQ(d.attack_priority, EnemyAttackPriority::Hostage);
    }
}

// The steps act on one enemy in turn: 10 health stays 10 after 0 and -5, drops to 6, reaches 0 and
// counts as dead, then goes on to -3. Reaching exactly 0 is already death.
TEST(EnemyDataTest, DamageCountsOnlyWhenPositiveAndHasNoFloor) {
    EnemyData d;
    d.cur_hp = 10;
    struct Step {
        float damage;
        bool dead;
        float hp;
    };
    for (const Step s : {Step{0, false, 10}, Step{-5, false, 10}, Step{4, false, 6}, Step{6, true, 0}, Step{3, true, -3}}) {
        EXPECT_EQ(d.OnInjured(s.damage), s.dead) << s.damage;
        EXPECT_FLOAT_EQ(d.cur_hp, s.hp) << s.damage;
    }
}

// Loading a boss has to load the enemy it summons too, since that one is not in the list handed to
// the map. Asking for one type therefore yields two entries.
TEST_F(EnemyFactoryTest, TheBossesBringTheirSummonsAndEveryModelIsLoadedInactive) {
    struct Case {
        EnemyType boss, summon;
    };
    for (const Case c : {Case{EnemyType::E_FATCOOK, EnemyType::E_BOOMER_TIMER},
                         Case{EnemyType::E_HALLOWEEN, EnemyType::E_HALLOWEEN_SUB}}) {
        SCOPED_TRACE(int(c.boss));
        EnemyMap* m = world->CreateObject("Map")->AddComponent<EnemyMap>();
        m->ResetEnemyMapInfo({c.boss});
        EXPECT_EQ(m->Enemy_Set.size(), 2u);
        EXPECT_FALSE(m->ModelTemplate(c.boss).empty());
        EXPECT_FALSE(m->ModelTemplate(c.summon).empty());
        // One inactive copy of each model, with no kind on it, and no agent looking for a mesh.
        ASSERT_EQ(m->Preloads().size(), 2u);
        for (const auto& copy : m->Preloads()) {
            ASSERT_TRUE(copy.Get());
            EXPECT_FALSE(copy->ActiveSelf());
            EXPECT_FALSE(copy->ActiveInHierarchy());
            EXPECT_TRUE(copy->GetComponent<engine::Model>());
            EXPECT_FALSE(copy->GetComponent<EnemyController>());
        }
        world->Destroy(m->game_object);
        Frame();
    }
    // Loading a type again replaces its holder.
    auto first = map->Enemy_Set.at(EnemyType::E_ZOMBIE);
    map->ResetEnemyMapInfo({EnemyType::E_ZOMBIE});
    Frame();
    EXPECT_FALSE(first.Get());
    EXPECT_TRUE(map->Enemy_Set.at(EnemyType::E_ZOMBIE).Get());
}

TEST_F(EnemyFactoryTest, EveryTypeNamesItsKindsClass) {
    // The types are given by their numeric values. Those without a kind of their own, -1, 19 and
    // 20, come back with the base class name.
    const std::vector<std::pair<int, const char*>> table = {
        {-1, "EnemyController"}, {0, "ZombieController"}, {1, "ZombieController"}, {2, "ZombieController"},
        {3, "ZombieController"}, {4, "NurseController"}, {5, "NurseController"}, {6, "BoomerController"},
        {7, "BoomerController"}, {8, "BoomerTimerController"}, {9, "CrowController"}, {10, "ClownController"},
        {11, "ClownController"}, {12, "FatCookController"}, {13, "HaokeController"}, {14, "HaokeController"},
        {15, "WrestlerController"}, {16, "HalloweenController"}, {17, "HalloweenSubController"},
        {18, "SharkController"}, {19, "EnemyController"}, {20, "EnemyController"},
    };
    // The fixture has set another class for six of these types, yet the built-in names are
    // expected: that setting does not change this lookup.
    for (auto [type, name] : table) EXPECT_EQ(EnemyFactory::GetEnemyTypeControllerName(EnemyType(type)), name) << type;
    engine::GameObject* g = world->CreateObject("Bare");
    // A type without a usable kind gives null and must leave the object as it was, with no base
    // controller added in its place.
    EXPECT_EQ(EnemyFactory::AddControllerWithEnemyType(EnemyType::E_HELL_FIRER, g), nullptr);
    EXPECT_EQ(EnemyFactory::AddControllerWithEnemyType(EnemyType::E_COUNT, g), nullptr);
    EXPECT_TRUE(g->Components().size() <= 1u);  // the transform at most
}

TEST_F(EnemyFactoryTest, ACoopBossTakesItsRowsValuesOnlyForItsOwnKind) {
    testing_support::ExpectLogError logged_error("coop boss type error!");
    EnemyController* e = EnemyFactory::CreateEnemyGetEnemyController(EnemyType::E_ZOMBIE, {0, 0, 0}, Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(e);
    const float hp = e->enemy_data.hp_capacity;
    CoopBossCfg other;
    other.boss_type = EnemyType::E_SHARK;
    other.hp_capacity = 5000;
    engine::LogCapture log;
    // The config is for another type, so it has to be refused as a whole: no boss flag, and the
    // health stays at the value read before.
    e->SetEnemyBeCoopBoss(other);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "coop boss type error!"));
    EXPECT_FALSE(e->IsBoss());
    EXPECT_FLOAT_EQ(e->enemy_data.hp_capacity, hp);
    // Keeps the 5000 health that was just refused and changes the type, so the matching type is
    // what gets it accepted. The values are then taken as they are, without the day's ratios, and
    // the current health is filled up to the new capacity.
    CoopBossCfg own = other;
    own.boss_type = EnemyType::E_ZOMBIE;
    own.damage_base = 42;
    e->SetEnemyBeCoopBoss(own);
    EXPECT_TRUE(e->IsBoss());
    EXPECT_FLOAT_EQ(e->enemy_data.hp_capacity, 5000);
    EXPECT_FLOAT_EQ(e->enemy_data.cur_hp, 5000);
    EXPECT_FLOAT_EQ(e->enemy_data.damage_val, 42);
}

} // namespace
} // namespace enemies_test
