// The Halloween boss and its copy from their shipped templates and table rows: set-up and rows,
// the choice of state, the fan of blades and what a blade does on contact, the strike's reach,
// the replication outside a boss mission, the rage, and the copy's health, clock, life span and
// timed death.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/GameAudioBehaviours.h"
#include "bosses/BossRules.h"
#include "bosses/halloween/HalloweenController.h"
#include "bosses/halloween/HalloweenProjectile.h"
#include "bosses/halloween/HalloweenStates.h"
#include "bosses/halloween/HalloweenSubController.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "tests/bosses/BossTestSupport.h"

namespace bosses_test {

// A copy that notes the attacker its deaths name.
class NotingSub : public HalloweenSubController {
    ENGINE_COMPONENT(NotingSub, HalloweenSubController)
public:
    // Each entry is the controller handed to one accepted death, so the size counts deaths and the
    // entry shows whom the death blamed.
    std::vector<ObjectController*> deaths;
    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override {
        // The question has to come before the base call. Asked afterwards it would meet a copy
        // that is already dead, and no death would be noted. Asked here, a repeated call on a dead
        // copy adds no entry, so a size of 1 means that it died once.
        if (!IsDead()) deaths.push_back(controller);
        HalloweenSubController::OnDead(damage, weapon, controller, hit_point, hit_normal);
    }
};

} // namespace bosses_test

// The definition names the class in full and stands at global scope, which is why the namespace is
// closed before it and opened again below.
ENGINE_DEFINE_COMPONENT(bosses_test::NotingSub) {}

namespace bosses_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

class HalloweenTest : public BossWorld {
protected:
    HalloweenController* Boss(const Vector3& at = {0, 0, 0}) {
        return SpawnStanding<HalloweenController>(EnemyType::E_HALLOWEEN, at);
    }
    // Spawns the copy through the same factory path as the boss, but as a NotingSub, so that a
    // test can read whom its death names.
    NotingSub* Sub(const Vector3& at = {0, 0, 0}) {
        (void)NotingSub::StaticType();
        // The factory builds a kind from a class name, so the name must be replaced before the
        // spawn. Otherwise the factory would not build the NotingSub that SpawnStanding is asked
        // for.
        EnemyFactory::SetKindClassName(EnemyType::E_HALLOWEEN_SUB, NotingSub::StaticType().name);
        return SpawnStanding<NotingSub>(EnemyType::E_HALLOWEEN_SUB, at);
    }
    // Starts from idle each time, so the state left by the previous call has no say in the choice.
    // The choice is also carried out: the boss enters the state it picks and a skill picked this
    // way spends its enable flag. Callers must therefore set the flags again before they expect
    // the same skill twice. It is a template because it serves both the boss and the copy.
    template <class B> EnemyStateType ChoiceAt(B* boss, NotingPlayer* player, const Vector3& at) {
        player->transform->SetPosition(at);
        boss->target_player = player;
        boss->SetState(boss->IDLE_STATE);
        boss->DetermineNormalState();
        return boss->CurrentStateType();
    }
    // The angle about the vertical from a to b, degrees, positive counter-clockwise seen from above.
    static float Yaw(const Vector3& a, const Vector3& b) {
        // With x as the first argument the angle is 0 along +z and grows towards +x; height is
        // ignored. A turn from +z to +x gives +90. The loops below bring the difference into -180
        // to 180: from 170 to -170 the raw value is -340, which becomes +20.
        const float ya = std::atan2(a.x, a.z), yb = std::atan2(b.x, b.z);
        float d = (yb - ya) * 57.29578f;
        while (d > 180) d -= 360;
        while (d < -180) d += 360;
        return d;
    }
};

TEST_F(HalloweenTest, SetUpFindsTheShippedPartsAndReadsTheRows) {
    // Spawned with Spawn and not with the standing helper, because the first check wants the boss
    // still in his show.
    auto* boss = Spawn<HalloweenController>(EnemyType::E_HALLOWEEN);
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->CurrentStateType(), EnemyStateType::Show);
    ASSERT_TRUE(boss->eff_bellow_obj);
    ASSERT_TRUE(boss->eff_angry_obj);
    EXPECT_FALSE(boss->eff_bellow_obj->ActiveSelf());
    EXPECT_FLOAT_EQ(boss->injured_val_percent, 0.08f);
    // The values here differ from the defaults that the next test meets with a bare row, 20
    // against 8 for this interval and 15 against 10 for the sword's range, so they can only have
    // come from the table.
    EXPECT_FLOAT_EQ(boss->replication_interval_time, 20);
    EXPECT_FLOAT_EQ(boss->windsword_range, 15);
    EXPECT_FLOAT_EQ(boss->windsword_interval_time, 6);
    EXPECT_FLOAT_EQ(boss->windsword_dmg_ratio, 1.2f);
    EXPECT_FLOAT_EQ(boss->windsword_speed, 12);
    EXPECT_TRUE(boss->windsword_enable && boss->replication_enable) << "both start enabled";
    // The order of the entries matters as well as their number: the blade is taken from index 2
    // here and in the contact test.
    ASSERT_EQ(boss->Accessory().size(), 3u);
    // The rocks are checked only after a frame has run, while the row's values above are there
    // right after the spawn.
    Frame();
    EXPECT_TRUE(boss->ground_stone1 && boss->ground_stone2) << "the rocks come out with the show";
    // The blade: an enemy projectile, a trigger, with its sound.
    engine::GameObject* blade = world->Instantiate(boss->Accessory()[2]);
    ASSERT_TRUE(blade);
    EXPECT_EQ(blade->Layer(), PhysicsLayer::ENEMY_PROJECTILE);
    ASSERT_NE(blade->GetComponent<HalloweenProjectile>(), nullptr);
    EXPECT_TRUE(blade->GetComponent<engine::Collider>() && blade->GetComponent<engine::Collider>()->IsTrigger());
    auto* sound = blade->GetComponent<EffectAudioBehaviour>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->m_AudioName, "HalloweenBlade");
    EXPECT_FALSE(sound->player_on_awake) << "the blade plays it itself, once";
    // Removed at once, so that this loose blade takes no part in the frames that the copy's spawn
    // may run.
    world->DestroyImmediate(blade);

    // Set before the copy is spawned, since the copy's bar is checked straight after its spawn.
    scene->hp_bar_ref = "Prefabs/UI/EnemyHpBar";  // the shipped bar template
    NotingSub* sub = Sub({5, 0, 5});
    ASSERT_TRUE(sub);
    EXPECT_FLOAT_EQ(sub->hp_ratio, 0.05f);
    // The row gives 8 where the default is 5. The health ratio above is 0.05 in both, so it is
    // this line and the next ones that show the row being read.
    EXPECT_FLOAT_EQ(sub->life_time, 8);
    EXPECT_FLOAT_EQ(sub->windsword_range, 12);
    EXPECT_FLOAT_EQ(sub->windsword_dmg_ratio, 0.8f);
    EXPECT_FLOAT_EQ(sub->injured_val_percent, 0.2f);
    EXPECT_TRUE(sub->is_hp_bar_inited) << "a copy always has its bar";
    ASSERT_EQ(sub->Accessory().size(), 1u);
    EXPECT_EQ(sub->Accessory()[0], boss->Accessory()[2]) << "the copy throws the boss's blade";
}

// On purpose: each set-up logs one error per key its row lacks (six lines for the boss, seven
// for the copy, "no ... in the enemy row").
TEST_F(HalloweenTest, RowsWithoutExtraValuesKeepTheDefaultsAndLogEachKey) {
    for (EnemyType type : {EnemyType::E_HALLOWEEN, EnemyType::E_HALLOWEEN_SUB}) {
        // The row is copied, stripped and put in place of the old one. The object the table held
        // before is not altered, so anything else that still holds it sees the full row.
        auto row = std::make_shared<EnemyConfig>(*config->EnemyConfig_Set.Find(type)->get());
        row->Ex_conf.reset();
        config->EnemyConfig_Set.Set(type, row);
    }
    {
        // The text for the boss is also the beginning of the text for the copy. The boss's watcher
        // therefore lives in its own block and is gone before the copy logs its lines.
        testing_support::ExpectLogError missing("in the enemy row of Halloween");
        auto* boss = Spawn<HalloweenController>(EnemyType::E_HALLOWEEN);
        ASSERT_TRUE(boss);
        EXPECT_EQ(missing.Count(), 6);
        // The default of 10 stands where the full row gives 15, and the next line has 8 where it
        // gives 20.
        EXPECT_FLOAT_EQ(boss->windsword_range, 10);
        EXPECT_FLOAT_EQ(boss->replication_interval_time, 8);
    }
    testing_support::ExpectLogError missing("in the enemy row of HalloweenSub");
    NotingSub* sub = Sub({4, 0, 0});
    ASSERT_TRUE(sub);
    EXPECT_EQ(missing.Count(), 7);
    EXPECT_FLOAT_EQ(sub->hp_ratio, 0.05f);
    EXPECT_FLOAT_EQ(sub->life_time, 5);
    EXPECT_FLOAT_EQ(sub->windsword_interval_time, 8);
}

TEST_F(HalloweenTest, TheChoiceTakesTheWindSwordBeforeTheReplicationThenTheStrike) {
    HalloweenController* boss = Boss();
    ASSERT_TRUE(boss);
    NotingPlayer* player = Player({0, 0, 5});
    // Both ready, the target in range and sight: the wind sword, then the replication.
    EXPECT_EQ(ChoiceAt(boss, player, {0, 0, 5}), EnemyStateType::HalloweenWindSword);
    // Entering the sword state has spent the flag. That is why the same call from the same place
    // picks the replication next.
    EXPECT_FALSE(boss->windsword_enable);
    {
        engine::LogCapture log; // outside a boss mission the summon only warns
        EXPECT_EQ(ChoiceAt(boss, player, {0, 0, 5}), EnemyStateType::HalloweenReplication);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "halloween summon disenable."));
    }
    EXPECT_FALSE(boss->replication_enable) << "spent all the same";
    // Distances are measured along +z from the boss at the origin. Both limits include their end:
    // 15 still draws the sword and 3 the strike, while 3.01 already means a chase.
    struct Case {
        const char* what;
        Vector3 at;
        bool sword, replication;
        EnemyStateType expect;
    } cases[] = {
        {"beyond the sword's range: the replication, at any distance", {0, 0, 30}, true, true, EnemyStateType::HalloweenReplication},
        {"at the sword's range", {0, 0, 15}, true, false, EnemyStateType::HalloweenWindSword},
        {"within attack range, skills spent: the strike", {0, 0, 3}, false, false, EnemyStateType::Shoot},
        {"beyond attack range, skills spent: chase", {0, 0, 3.01f}, false, false, EnemyStateType::Catching},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        // Both flags are written for every case, because a case that picks a skill leaves that
        // skill's flag cleared for the next one.
        boss->windsword_enable = c.sword;
        boss->replication_enable = c.replication;
        EXPECT_EQ(ChoiceAt(boss, player, c.at), c.expect);
    }
    // A wall in the line: no sword, the replication still.
    Wall({0, 1.5f, 3}, {6, 3, 0.5f});
    // The wall needs a frame to be in the physics before a line of sight can meet it.
    Frame();
    boss->windsword_enable = boss->replication_enable = true;
    {
        engine::LogCapture log;
        // At 6 units the sword is ready and well within its 15, so only the wall at z 3 keeps it
        // from being chosen. The replication does not ask for sight.
        EXPECT_EQ(ChoiceAt(boss, player, {0, 0, 6}), EnemyStateType::HalloweenReplication);
    }
    // Exactly half health: the rage first.
    boss->enemy_data.cur_hp = boss->enemy_data.hp_capacity * 0.5f;
    // The limit includes its end: health equal to half the capacity is enough.
    EXPECT_EQ(ChoiceAt(boss, player, {0, 0, 6}), EnemyStateType::HalfHp);
}

TEST_F(HalloweenTest, TheWindSwordThrowsThreeBladesFannedAtItsAttackEvent) {
    HalloweenController* boss = Boss();
    ASSERT_TRUE(boss);
    // Far enough off that no blade reaches him while they are counted. One second of flight and at
    // most 60 more frames make 3 s, or 36 units at speed 12, against his 40.
    NotingPlayer* player = Player({0, 0, 40});
    boss->target_player = player;
    boss->transform->SetRotation(engine::Quat::Euler(0, 30, 0)); // facing away from +z on purpose
    // The state is entered directly, so neither the range of 15 nor the sight of the player is
    // asked for.
    boss->SetState(boss->SKILL_WINDSWORD_STATE);
    // Given again after the entry, so that the clip starts from 30 degrees whatever the entry did
    // to the heading.
    boss->transform->SetRotation(engine::Quat::Euler(0, 30, 0));
    std::vector<HalloweenProjectile*> blades;
    Vector3 facing(0);
    for (int i = 0; i < 90 && blades.empty(); ++i) {
        // Read before the frame, so that when the blades appear it holds the heading at the start
        // of the frame that threw them. The fan is measured against this heading and not against
        // the world, so a turn made during the clip does not spoil the angles.
        facing = boss->transform->Forward();
        Frame();
        blades = All<HalloweenProjectile>();
    }
    ASSERT_EQ(blades.size(), 3u) << "one attack event in the sword clip, three blades";
    std::vector<float> angles;
    for (HalloweenProjectile* b : blades) {
        angles.push_back(Yaw(facing, b->launch_dir));
        EXPECT_NEAR(glm::length(b->launch_dir), 1, 1e-4f);
        EXPECT_FLOAT_EQ(b->fly_speed, boss->windsword_speed);
        EXPECT_FLOAT_EQ(b->life, 4);
        EXPECT_NEAR(glm::length(b->launch_speed - b->launch_dir * boss->windsword_speed), 0, 1e-4f);
        EXPECT_FLOAT_EQ(b->damage, boss->enemy_data.damage_val * boss->windsword_dmg_ratio);
        EXPECT_EQ(b->object_controller.Get(), boss);
        EXPECT_NEAR(glm::length(b->transform->Position() - boss->transform->Position()), 0, 0.5f);
    }
    // Sorted, so that the three checks below hold in whatever order the search returns the blades.
    std::sort(angles.begin(), angles.end());
    // Seen from above with +z forward, a turn of +25 degrees about the vertical goes to +x.
    EXPECT_NEAR(angles[0], -25, 0.5f);
    EXPECT_NEAR(angles[1], 0, 0.5f);
    EXPECT_NEAR(angles[2], 25, 0.5f);
    // They fly straight at their speed and do not meet each other.
    std::vector<engine::Handle<HalloweenProjectile>> held(blades.begin(), blades.end());
    std::vector<Vector3> from;
    for (auto* b : blades) from.push_back(b->transform->Position());
    Run(1);
    for (size_t i = 0; i < held.size(); ++i) {
        // A handle turns false when its object is destroyed, so the test stops here before it
        // reads the transform of a blade that is gone.
        ASSERT_TRUE(held[i]);
        const Vector3 moved = held[i]->transform->Position() - from[i];
        EXPECT_NEAR(glm::length(moved), boss->windsword_speed, 0.05f);
        // A dot product above 0.9999 allows less than one degree between the path flown and the
        // launch direction.
        EXPECT_GT(glm::dot(glm::normalize(moved), held[i]->launch_dir), 0.9999f);
    }
    for (int i = 0; i < 60 && boss->CurrentStateType() == EnemyStateType::HalloweenWindSword; ++i) Frame();
    EXPECT_NE(boss->CurrentStateType(), EnemyStateType::HalloweenWindSword) << "the clip ends the state";
    EXPECT_EQ(All<HalloweenProjectile>().size(), 3u) << "no second fan";
    // Even if the loop above ran no frame, 1 + 3.1 = 4.1 s have passed since the throw, just over
    // the blades' life of 4 s.
    Run(3.1f);
    EXPECT_TRUE(All<HalloweenProjectile>().empty()) << "gone after 4 s";
}

TEST_F(HalloweenTest, ABladeStopsAtItsFirstContactHurtingActorsAndPassesItsThrowerAndOtherBlades) {
    HalloweenController* boss = Boss();
    ASSERT_TRUE(boss);
    NotingPlayer* player = Player({0, 0, 40});
    NotingNpc* npc = Npc({0, 0, -40});
    // Makes a blade 20 units up, away from all the actors, and fills in what the throw would have
    // set. Contacts are then made by calling the blade's handler directly, so no physics step
    // decides what is touched.
    auto make = [&] {
        engine::GameObject* g = world->Instantiate(boss->Accessory()[2], Vector3(0, 20, 0), Quaternion(1, 0, 0, 0));
        auto* b = g ? g->GetComponent<HalloweenProjectile>() : nullptr;
        if (b) {
            // The owner has to be set before any contact: it decides whether the touched object is
            // the thrower, and it is the attacker named in the hit.
            b->object_controller = boss;
            b->damage = 9;
            b->life = 4;
        }
        return b;
    };
    enemies_test::ProbeEnemy* bystander = MakeProbe({6, 0, 6}, false);
    bystander->game_object->SetLayer(PhysicsLayer::ENEMY);
    Frame();
    bystander->SetState(bystander->IDLE_STATE);
    // With 100 health a blow of 9 leaves him alive, so the loss can be read off his health.
    bystander->enemy_data.cur_hp = bystander->enemy_data.hp_capacity = 100;
    engine::GameObject* wall = Wall({20, 1, 20}, {1, 2, 1});
    struct Case {
        const char* what;
        engine::GameObject* touched;  // none: another blade
        bool ends;
        float player_hurt, npc_hurt, enemy_hurt;
    } cases[] = {
        {"its thrower", boss->game_object, false, 0, 0, 0},
        {"another blade of the fan", nullptr, false, 0, 0, 0},
        {"a wall", wall, true, 0, 0, 0},
        {"the player", player->game_object, true, 9, 0, 0},
        {"a friendly character", npc->game_object, true, 0, 9, 0},
        {"another enemy", bystander->game_object, true, 0, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->hits.clear();
        npc->hits.clear();
        // Kept for each case, since the bystander is not healed in between and only the difference
        // belongs to the blade.
        const float enemy_hp = bystander->enemy_data.cur_hp;
        HalloweenProjectile* b = make();
        ASSERT_NE(b, nullptr);
        HalloweenProjectile* other = c.touched ? nullptr : make();
        // The contact may destroy the blade and leave the raw pointer dangling, so from here on
        // the handle is asked first.
        engine::Handle<HalloweenProjectile> held(b);
        b->OnProjectileCollideEnter(c.touched ? c.touched : other->game_object);
        // A blade counts as ended when it is destroyed or when it is only marked as spent. The
        // order matters, because a destroyed blade must not be asked.
        EXPECT_EQ(!held || held->IsSpent(), c.ends);
        EXPECT_EQ(player->hits.size(), c.player_hurt > 0 ? 1u : 0u);
        EXPECT_EQ(npc->hits.size(), c.npc_hurt > 0 ? 1u : 0u);
        if (!player->hits.empty()) {
            EXPECT_FLOAT_EQ(player->hits[0].damage, c.player_hurt);
            EXPECT_EQ(player->hits[0].attacker, boss);
        }
        EXPECT_FLOAT_EQ(enemy_hp - bystander->enemy_data.cur_hp, c.enemy_hurt);
        // Clears away a blade that passed through what it touched, or one that is spent but still
        // there.
        if (held) world->DestroyImmediate(b->game_object);
        if (other) world->DestroyImmediate(other->game_object);
    }
}

TEST_F(HalloweenTest, TheStrikeReachesWhatStandsInFrontWithinAttackRangeAndAHalf) {
    HalloweenController* boss = Boss();
    ASSERT_TRUE(boss);
    boss->transform->SetRotation(Quaternion(1, 0, 0, 0));
    // With the attack range of 3 that the choice test meets, the strike reaches 3.5 units.
    const float reach = boss->enemy_data.attack_range + 0.5f;
    NotingPlayer* player = Player({0, 0, 0});
    NotingNpc* npc = Npc({0, 0, 0});
    struct Case {
        const char* what;
        Vector3 offset;  // from the boss's centre; the boss faces +z
        bool hit;
    } cases[] = {
        {"ahead, at the reach", {0, 0, reach}, true},
        {"ahead, just beyond", {0, 0, reach + 0.01f}, false},
        {"ahead and aside, within", {1, 0, 1}, true},
        {"level with it", {1, 0, 0}, false},
        {"behind it", {0, 0, -1}, false},
    };
    // Assigned directly and not through SetState, so no clip starts and no blow comes of its own.
    // CheckHit acts by the current state, and the test alone decides when it is called.
    boss->enemyState = boss->SHOOT_STATE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->hits.clear();
        npc->hits.clear();
        CentreAt(player, boss, c.offset);
        // The character stands at the mirror image of the player's place, so one call tests both
        // sides: for the offset (1, 0, 1) he is at (-1, 0, 1).
        CentreAt(npc, boss, Vector3(-c.offset.x, c.offset.y, c.offset.z));
        boss->CheckHit();
        EXPECT_EQ(player->hits.size(), c.hit ? 1u : 0u);
        EXPECT_EQ(npc->hits.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            EXPECT_FLOAT_EQ(player->hits[0].damage, boss->enemy_data.damage_val);
        }
    }
    // In sight only.
    player->hits.clear();
    CentreAt(player, boss, Vector3(0, 0, 2));
    // Idle during the frame that brings the wall into the physics, so that frame does not run a
    // strike state that was never entered.
    boss->enemyState = boss->IDLE_STATE;
    // The player's centre is 2 units ahead, well within reach, and the wall stands halfway.
    // Nothing but the sight can spare him.
    Wall(boss->centroid() + Vector3(0, 0, 1), {3, 3, 0.2f});
    Frame();
    boss->enemyState = boss->SHOOT_STATE;
    boss->CheckHit();
    EXPECT_TRUE(player->hits.empty());
    boss->enemyState = boss->IDLE_STATE;
}

TEST_F(HalloweenTest, HurtClipsAndTheRage) {
    HalloweenController* boss = Boss();
    ASSERT_TRUE(boss);
    struct Roll {
        int draw;
        const char* clip;
    } rolls[] = {{0, "Zombie_Hook_Demon_Damage01"}, {1, "Zombie_Hook_Demon_Damage02"}, {2, "Zombie_Hook_Demon_Damage03"},
                 {99, "Zombie_Hook_Demon_Damage01"}};
    // Draws 0, 1 and 2 give the three clips in turn, and 99, which 3 divides evenly, gives the
    // first again.
    for (const Roll& r : rolls) EXPECT_EQ(boss->HurtClip(r.draw), r.clip) << r.draw;
    NotingPlayer* player = Player({0, 0, 30});
    // With both skills off and the target 30 units away, the rage is the only choice left besides
    // the chase.
    boss->windsword_enable = boss->replication_enable = false;
    boss->enemy_data.cur_hp = boss->enemy_data.hp_capacity * 0.5f;
    EXPECT_EQ(ChoiceAt(boss, player, {0, 0, 30}), EnemyStateType::HalfHp);
    EXPECT_TRUE(boss->eff_bellow_obj->ActiveSelf());
    EXPECT_TRUE(boss->eff_angry_obj->ActiveSelf());
    for (int i = 0; i < 200 && boss->CurrentStateType() == EnemyStateType::HalfHp; ++i) Frame();
    EXPECT_TRUE(boss_rules::RagePlayed(*boss));
    EXPECT_FALSE(boss->eff_bellow_obj->ActiveSelf()) << "the roar stops with the rage";
    EXPECT_TRUE(boss->eff_angry_obj->ActiveSelf()) << "the aura stays until death";
    boss->SetState(boss->IDLE_STATE);
    // The blow equals the health that is left, so reaching exactly 0 is enough to die.
    boss->OnHit(boss->enemy_data.cur_hp, nullptr, player, boss->centroid(), {0, 1, 0});
    EXPECT_EQ(boss->CurrentStateType(), EnemyStateType::Dead);
    EXPECT_EQ(scene->enemy_death_info_set[EnemyType::E_HALLOWEEN], 1);
    EXPECT_FALSE(boss->eff_angry_obj->ActiveSelf());
}

TEST_F(HalloweenTest, ACopyOutsideABossMissionKeepsItsOwnRowsHealthAndNeverRages) {
    // The rest of the test depends on this: with no boss data there is no boss's health to take a
    // share of.
    ASSERT_EQ(scene->GetBossData(), nullptr);
    NotingSub* sub = Sub();
    ASSERT_TRUE(sub);
    const EnemyConfig* row = config->EnemyConfig_Set.Find(EnemyType::E_HALLOWEEN_SUB)->get();
    EXPECT_GT(sub->enemy_data.hp_capacity, 0) << "not a share of a boss that is none";
    // The ratio used here is the row's own hp_ratio. The copy's hp_ratio field, 0.05 in the set-up
    // test, is a separate value.
    EXPECT_FLOAT_EQ(sub->enemy_data.hp_capacity, scene->enemy_standard_hp * row->hp_ratio);
    EXPECT_FLOAT_EQ(sub->enemy_data.cur_hp, sub->enemy_data.hp_capacity);
    NotingPlayer* player = Player({0, 0, 2});
    sub->windsword_enable = false;
    // At 0.3 the copy is well below the half at which the boss would rage.
    sub->enemy_data.cur_hp = sub->enemy_data.hp_capacity * 0.3f;
    EXPECT_EQ(ChoiceAt(sub, player, {0, 0, 2}), EnemyStateType::Shoot) << "no rage for a copy";
    EXPECT_EQ(ChoiceAt(sub, player, {0, 0, 20}), EnemyStateType::Catching);
    sub->windsword_enable = true;
    EXPECT_EQ(ChoiceAt(sub, player, {0, 0, 5}), EnemyStateType::HalloweenWindSwordSub);
    EXPECT_FALSE(sub->windsword_enable);
}

TEST_F(HalloweenTest, TwoCopiesStartTheirSwordClocksAtDifferentRandomMoments) {
    NotingSub* a = Sub({-3, 0, 0});
    NotingSub* b = Sub({3, 0, 0});
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->windsword_enable);
    EXPECT_NE(a->cur_windsword_time, b->cur_windsword_time);
    for (NotingSub* s : {a, b}) {
        EXPECT_GE(s->cur_windsword_time, 0);
        // The clock may start anywhere from 0 to the full cool-down, so a copy's first throw may
        // be almost due or a whole cool-down away.
        EXPECT_LE(s->cur_windsword_time, s->windsword_interval_time);
    }
}

TEST_F(HalloweenTest, ACopyWhoseClockStartsLowDiesWithoutThrowingPayingItsLootOnce) {
    NotingSub* sub = Sub();
    ASSERT_TRUE(sub);
    NotingPlayer* player = Player({0, 0, 6});
    // The default span and cool-down, the clock drawn low.
    sub->life_time = 5;
    sub->windsword_interval_time = 8;
    // The sum behind the test: 0.2 plus a life of 5 s makes 5.2, short of the cool-down of 8. The
    // player stands at 6 units, within the sword's 12, so the clock alone holds the throw back.
    sub->cur_windsword_time = 0.2f;
    sub->enemy_data.loot_cash = 7;
    sub->target_player = player;
    const int cash = scene->mission_total_cash;
    engine::Handle<NotingSub> held(sub);
    double died_at = -1;
    // The spawn has already used up part of the life, so the start is set back by the time the
    // copy has lived.
    const double start = engine::Time::ScaledTime() - sub->cur_time;
    // Six seconds of frames, one more than the span. The handle ends the loop early if the copy is
    // removed.
    for (int i = 0; i < 6 * 30 && held; ++i) {
        Frame();
        EXPECT_TRUE(All<HalloweenProjectile>().empty()) << "no blade in its life";
        if (died_at < 0 && held && held->CurrentStateType() == EnemyStateType::Dead)
            died_at = engine::Time::ScaledTime();
    }
    ASSERT_GE(died_at, 0);
    EXPECT_NEAR(died_at - start, 5, 0.05) << "its life is the sum of its frame times";
    ASSERT_TRUE(held);
    EXPECT_TRUE(sub->is_dead);
    EXPECT_FLOAT_EQ(sub->enemy_data.cur_hp, 0);
    EXPECT_EQ(scene->mission_total_cash, cash + 7) << "the loot is paid";
    EXPECT_EQ(scene->enemy_death_info_set[EnemyType::E_HALLOWEEN_SUB], 0) << "not counted";
    ASSERT_EQ(sub->deaths.size(), 1u);
    EXPECT_EQ(sub->deaths[0], sub) << "the timed death names the copy itself as the attacker";
    Run(3.2f);
    EXPECT_FALSE(held) << "removed 3 s later";
    EXPECT_EQ(scene->mission_total_cash, cash + 7);
}

TEST_F(HalloweenTest, ACopyKilledOtherwiseDiesOnceWhenItsSpanRunsOut) {
    struct Case {
        const char* what;
        bool by_damage;
        int counted;
    } cases[] = {{"by damage", true, 1}, {"by the boss's death", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NotingSub* sub = Sub();
        ASSERT_TRUE(sub);
        NotingPlayer* player = Player({0, 0, 30});
        sub->enemy_data.loot_cash = 5;
        // The span ends one second from now, so it runs out while the body of the copy killed
        // below is still there.
        sub->life_time = sub->cur_time + 1;
        const int cash = scene->mission_total_cash;
        scene->enemy_death_info_set.clear();
        if (c.by_damage) sub->OnHit(sub->enemy_data.cur_hp + 1, nullptr, player, sub->centroid(), {0, 1, 0});
        else sub->OnMissionOverDead(player, sub->centroid(), {0, 1, 0});
        EXPECT_EQ(sub->CurrentStateType(), EnemyStateType::Dead);
        Run(2);
        // The flag marks the timed death only. This copy is in the Dead state and the flag still
        // stays false.
        EXPECT_FALSE(sub->is_dead) << "no timed death after another";
        EXPECT_EQ(sub->deaths.size(), 1u);
        EXPECT_EQ(scene->mission_total_cash, cash + 5) << "its loot once";
        EXPECT_EQ(scene->enemy_death_info_set[EnemyType::E_HALLOWEEN_SUB], c.counted);
        // Together with the 2 s above this passes the 3 s after which a dead copy is removed, so
        // the next case starts without it.
        Run(1.5f);
        // The scene lets go of the player before he is destroyed, so it keeps no pointer to a dead
        // object when the next case spawns.
        scene->Player_Set.clear();
        scene->player_controller = nullptr;
        world->DestroyImmediate(player->game_object);
    }
}

} // namespace
} // namespace bosses_test
