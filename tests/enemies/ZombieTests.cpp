// The zombie kinds from their shipped templates and table rows: what the set-up finds, the clip
// choices by draw, the speed-up runs, the bite against every touching candidate, and the death
// with its breaks, its collider gone and its removal.
#include <deque>
#include <type_traits>

#include "enemies/ZombieController.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "player/PlayerController.h"
#include "player/avatars/GuardianForceController.h"
#include "scene/NPCController.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/support/TestSupport.h"

namespace enemies_test {

// Spawns zombies through the enemy factory and drives them through set-up, clip choice, biting and
// death, with scripted draws in place of chance and probe victims that record the hits they take.
// The fixture registers the scripted class under the four zombie kinds, so a spawn by type yields
// an object whose draws a test can queue. Tests then advance frames and call CheckHit, Fire or
// OnHit directly, reading the result from the zombie, the probes and the scene. The scene's
// player, NPC, guardian and enemy tables are the shared state: a bite finds its candidates there.
// Draws for the set-up must be queued before the zombie's first frame, and tests that need it idle
// let the Show run out first.
class ScriptedZombie : public ScriptedDraws<ZombieController> {
    ENGINE_COMPONENT(ScriptedZombie, ZombieController)
};

// Its hits list gains an entry per bite, so a test can tell a miss (size 0) from a bite (size 1)
// and from the same victim being hit twice.
class BittenPlayer : public HitLog<PlayerController> {
    ENGINE_COMPONENT(BittenPlayer, PlayerController)
};
class BittenNpc : public HitLog<NPCController> {
    ENGINE_COMPONENT(BittenNpc, NPCController)
};
class BittenGuardian : public HitLog<GuardianForceController> {
    ENGINE_COMPONENT(BittenGuardian, GuardianForceController)
};
// Serves on both sides: the is_enchant flag and the scene table a test puts it in decide whether
// it counts as converted or hostile.
class BittenEnemy : public HitLog<ProbeEnemy> {
    ENGINE_COMPONENT(BittenEnemy, ProbeEnemy)
};

} // namespace enemies_test

ENGINE_DEFINE_COMPONENT(enemies_test::ScriptedZombie) {}
ENGINE_DEFINE_COMPONENT(enemies_test::BittenPlayer) {}
ENGINE_DEFINE_COMPONENT(enemies_test::BittenNpc) {}
ENGINE_DEFINE_COMPONENT(enemies_test::BittenGuardian) {}
ENGINE_DEFINE_COMPONENT(enemies_test::BittenEnemy) {}

namespace enemies_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

// The order matters: the set-up test pairs these kinds by index with its list of expected speed-up
// ratios.
constexpr EnemyType kZombieKinds[] = {EnemyType::E_ZOMBIE, EnemyType::E_ZOMBIE_E, EnemyType::E_ZOMBIE_COMMIS,
                                      EnemyType::E_ZOMBIE_COMMIS_E};

// A part can be hidden by switching off its renderer or by deactivating it or a parent, and both
// count as not shown. An empty handle or an object without a renderer of its own also gives false,
// so a false result alone does not prove that the part exists.
bool Shown(const engine::Handle<engine::GameObject>& g) {
    auto* r = g ? g->GetComponent<engine::Renderer>() : nullptr;
    return r && r->IsEnabled() && g->ActiveInHierarchy();
}

class ZombieTest : public EnemyWorld {
protected:
    void SetUp() override {
        // The base set-up comes first, because the lines below already use the scene and config it
        // provides.
        EnemyWorld::SetUp();
        (void)ScriptedZombie::StaticType();
        (void)BittenPlayer::StaticType();
        (void)BittenNpc::StaticType();
        (void)BittenGuardian::StaticType();
        (void)BittenEnemy::StaticType();
        testing_support::FreshSaveDir("zombie");
        scene->enemy_standard_hp = 100;
        scene->enemy_standard_dps = 10;
        config->LoadEnemyConfig();
        map = scene->game_object->GetComponent<EnemyMap>();
        // A map already on the scene object is reused, so the object does not end up with two.
        if (!map) map = scene->game_object->AddComponent<EnemyMap>();
        map->ResetEnemyMapInfo({std::begin(kZombieKinds), std::end(kZombieKinds)});
        // Without this step the factory would not build the scripted class, and the cast in Spawn
        // would end in its "no zombie" failure.
        for (EnemyType t : kZombieKinds) EnemyFactory::SetKindClassName(t, ScriptedZombie::StaticType().name);
    }

    // Spawned from the kind's template; set up at the next frame with the given clip draws.
    ScriptedZombie* Spawn(EnemyType type = EnemyType::E_ZOMBIE, std::deque<int> clip_draws = {}, const Vector3& at = {0, 0, 0}) {
        // The identity rotation leaves the zombie facing +z. The bite tests rely on that:
        // candidates at positive z are in front of it, and the one at z -1.3 is behind.
        EnemyController* e = EnemyFactory::CreateEnemyGetEnemyController(type, at, Quaternion(1, 0, 0, 0));
        auto* z = dynamic_cast<ScriptedZombie*>(e);
        // ADD_FAILURE is used because the ASSERT macros return nothing and so cannot stand in a
        // function that returns a pointer. The null goes back to the caller, which has to check it
        // before use.
        if (!z) {
            ADD_FAILURE() << "no zombie for type " << int(type);
            return nullptr;
        }
        // The draws go in before the frame because the set-up consumes them there: the run clip
        // takes the first and the rail clip the second.
        z->clip_draws = std::move(clip_draws);
        Frame();
        return z;
    }
    // Out of its Show, standing in its idle pose.
    ScriptedZombie* SpawnStanding(EnemyType type = EnemyType::E_ZOMBIE, const Vector3& at = {0, 0, 0}) {
        ScriptedZombie* z = Spawn(type, {}, at);
        // A failed spawn passes through as null, so the caller's own assertion stops the test.
        if (z) Run(1.7f);
        return z;
    }

    template <class T>
    T* Candidate(const Vector3& at, bool collider = true) {
        engine::GameObject* g = world->CreateObject("Candidate");
        g->transform->SetPosition(at);
        // The capsule is centred at half its height, so it stands on the object's origin. With
        // radius 0.4, a candidate at z 1.3 has its near side at z 0.9, and one at z 2.8 has it at
        // 2.4.
        if (collider) {
            auto* c = g->AddComponent<engine::CapsuleCollider>();
            c->SetRadius(0.4f);
            c->SetHeight(1.8f);
            c->SetCenter({0, 0.9f, 0});
        }
        // Enemy candidates get their clips before the component is added, so the animation is in
        // place when the controller starts. The other candidate types do without.
        if constexpr (std::is_base_of_v<EnemyController, T>) AddClips(g);
        return g->AddComponent<T>();
    }

    // Belongs to the scene's object; the fixture just keeps a pointer to it.
    EnemyMap* map = nullptr;
};

TEST_F(ZombieTest, SetUpFindsItsPartsEffectsAndRowOnEveryKind) {
    const float ratios[] = {1.5f, 1.6f, 1.5f, 1.7f};
    // Opened before the first spawn, so it collects the set-up messages of all four kinds for the
    // check after the loop.
    engine::LogCapture log;
    for (size_t k = 0; k < std::size(kZombieKinds); ++k) {
        SCOPED_TRACE(int(kZombieKinds[k]));
        ScriptedZombie* z = Spawn(kZombieKinds[k]);
        ASSERT_TRUE(z);
        EXPECT_FLOAT_EQ(z->speed_up_ratio, ratios[k]);
        EXPECT_TRUE(z->RailEnable());
        EXPECT_EQ(z->CurrentStateType(), EnemyStateType::Show);
        ASSERT_TRUE(z->attackCollider);
        EXPECT_TRUE(z->attackCollider->IsTrigger());
        // Off the enemy layer: the rifles' rays meet the body, never the bite's reach.
        EXPECT_NE(z->attackCollider->game_object->Layer(), PhysicsLayer::ENEMY);
        EXPECT_TRUE(Shown(z->head_ori));
        EXPECT_TRUE(Shown(z->body_ori));
        // The neck and the loose head must exist but stay inactive while the zombie lives. The
        // death test later tells a fallen head by head_broken being active and cut loose from its
        // parent.
        ASSERT_TRUE(z->neck_ori && z->head_broken);
        EXPECT_FALSE(z->neck_ori->ActiveSelf());
        EXPECT_FALSE(z->head_broken->ActiveSelf());
        EXPECT_EQ(z->body_eff_template, "Prefabs/Effect/Zombie_Broken_Body");
        EXPECT_EQ(z->head_broken_eff_template, "Prefabs/Effect/Zombie_Broken_Head02");
        EXPECT_EQ(z->ANI_IDLE, "Idle01");
        EXPECT_EQ(z->ANI_PERCEIVE, "TurnRound01");
    }
    for (const char* complaint : {"not founded", "speedUpRatio", "EnemyFactory", "no node"})
        EXPECT_FALSE(log.Contains(complaint)) << complaint;

    // Set after the loop, because on a tutorial day the zombie skips the Show and starts idle,
    // which would break the loop's check for the Show state.
    scene->mission_day_type = MissionDayType::Tutorial;
    EXPECT_EQ(Spawn()->CurrentStateType(), EnemyStateType::Idle);
}

TEST_F(ZombieTest, MissingPartsAreLoggedAndTheZombieStillRuns) {
    // These guards announce the errors the bare object is expected to log, so they stand before
    // anything that could log one.
    testing_support::ExpectLogError logged_error("ZombieController: no speedUpRatio in the enemy row of ?");
    testing_support::ExpectLogError logged_error_2("attack collider not founded!");
    testing_support::ExpectLogError logged_error_3("head_ori not founded!");
    testing_support::ExpectLogError logged_error_4("neck_ori not founded!");
    testing_support::ExpectLogError logged_error_5("body_ori not founded!");
    testing_support::ExpectLogError logged_error_6("head_broken not founded!");
    testing_support::ExpectLogError logged_error_7("HeadBrokenCrash error!");
    testing_support::ExpectLogError logged_error_8("BodyBrokenCrash error!");
    engine::GameObject* g = world->CreateObject("BareZombie");
    // The object gets clips and nothing else: no attack collider, no head, neck or body parts, and
    // no kind from the factory.
    AddClips(g);
    engine::LogCapture log;
    auto* z = g->AddComponent<ZombieController>();
    // Hit points are given by hand because this zombie does not come from the factory; the killing
    // hit below is measured against them.
    z->enemy_data.hp_capacity = z->enemy_data.cur_hp = 10;
    Frame();
    for (const char* text : {"attack collider not founded!", "head_ori not founded!", "neck_ori not founded!",
                             "body_ori not founded!", "head_broken not founded!"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, text)) << text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no speedUpRatio"));
    // The fallback ratio is 1, so the speed-up runs of a zombie without a row value move at plain
    // move speed.
    EXPECT_FLOAT_EQ(z->speed_up_ratio, 1);
    Run(1.2f);  // out of the Show
    // With no attack collider the bite has no reach to test, and the call must still return
    // normally.
    z->CheckHit();
    z->OnHit(z->enemy_data.cur_hp + 100, nullptr, nullptr, {0, 1, 0}, {0, 0, 1});
    EXPECT_TRUE(z->IsDead());
}

// Every choice takes the draw modulo its number of clips.
TEST_F(ZombieTest, ClipsAreChosenByTheDrawModuloTheirNumber) {
    // The choices have 5 run, 2 rail, 3 attack, 3 injure and 4 death clips. A draw of 98 gives 98
    // % 5 = 3, the first speed-up run; 98 % 2 = 0, weilan01; 98 % 3 = 2, Attack03 and Damage03;
    // and 98 % 4 = 2, Death03. The injure list starts with Damage02, so draw 0 gives that clip and
    // not Damage01.
    struct Case {
        int r;
        const char *run, *rail, *attack, *injure, *death;
    } cases[] = {
        {0, "Forward01", "weilan01", "Attack01", "Damage02", "Death01"},
        {1, "Forward02", "weilan02", "Attack02", "Damage01", "Death02"},
        {2, "Forward03", "weilan01", "Attack03", "Damage03", "Death03"},
        {3, "Forward_speedup01", "weilan02", "Attack01", "Damage02", "Death04"},
        {4, "Forward_speedup02", "weilan01", "Attack02", "Damage01", "Death01"},
        {98, "Forward_speedup01", "weilan01", "Attack03", "Damage03", "Death03"},
        {99, "Forward_speedup02", "weilan02", "Attack01", "Damage02", "Death04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        // Two equal draws, one for the run clip and one for the rail clip, both taken during
        // set-up.
        ScriptedZombie* z = Spawn(EnemyType::E_ZOMBIE, {c.r, c.r});
        ASSERT_TRUE(z);
        EXPECT_EQ(z->ANI_RUN, c.run);
        EXPECT_EQ(z->ANI_RAIL, c.rail);
        Run(1.7f);  // out of the Show
        // A rail trigger's hold loops the chosen fence clip until the release.
        z->StartRailing();
        // The Rail state is looked for after a frame has passed, whereas the return to Idle is
        // checked straight after EndRailing.
        Frame();
        EXPECT_EQ(z->CurrentStateType(), EnemyStateType::Rail);
        EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(z->game_object, c.rail));
        z->EndRailing();
        EXPECT_EQ(z->CurrentStateType(), EnemyStateType::Idle);
        // The queue is replaced, not added to, before each action, so a leftover draw cannot shift
        // the next choice.
        z->clip_draws = {c.r};
        z->Fire();
        EXPECT_EQ(z->ANI_CUR_ATTACK, c.attack);
        EXPECT_EQ(z->ANI_ATTACK, c.attack);
        EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(z->game_object, c.attack));
        z->clip_draws = {c.r};
        // One point of damage leaves the zombie alive, so the single queued draw goes to the hurt
        // clip and no death clip is chosen.
        z->OnHit(1, nullptr, nullptr, {0, 1, 0}, {0, 0, 1});
        EXPECT_EQ(z->ANI_INJURED, c.injure);
        EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(z->game_object, c.injure));
        // A killing hit chooses its hurt clip first, then the death clip.
        z->clip_draws = {0, c.r};
        z->OnHit(z->enemy_data.cur_hp + 1, nullptr, nullptr, {0, 1, 0}, {0, 0, 1});
        EXPECT_EQ(z->ANI_DEAD, c.death);
        EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(z->game_object, c.death));
    }
}

// The two speed-up runs move at move speed x the row's "speedUpRatio"; the others at move speed.
TEST_F(ZombieTest, SpeedUpRunsMoveFasterByTheRowsRatio) {
    UseArena();
    for (EnemyType type : kZombieKinds) {
        for (int r = 0; r < 5; ++r) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " run draw " << r);
            ScriptedZombie* z = Spawn(type, {r}, {-6, 0, -6});
            ASSERT_TRUE(z && z->nav_pather);
            const float plain = z->enemy_data.move_speed;
            // With a move speed of zero the plain and the raised speed would be equal, and the
            // comparisons below would prove nothing.
            ASSERT_GT(plain, 0);
            // Run draws 3 and 4 select the two speed-up clips. A move speed of 2 with a ratio of
            // 1.5 would give 3 for those, and 2 for draws 0 to 2.
            const float expected = r >= 3 ? plain * z->speed_up_ratio : plain;
            EXPECT_FLOAT_EQ(z->nav_pather->GetSpeed(), expected);
            // The pather and the nav mesh agent each hold a speed, and the two must agree.
            EXPECT_FLOAT_EQ(z->GetComponent<engine::NavMeshAgent>()->speed, expected);
            // Four kinds times five draws spawn twenty zombies at the same spot, so each goes
            // before the next arrives.
            world->Destroy(z->game_object);
        }
    }
}

TEST_F(ZombieTest, BiteHurtsEveryTouchingCandidateOfTheTablesButNoHostileEnemy) {
    ScriptedZombie* z = SpawnStanding();
    ASSERT_TRUE(z);
    auto* near_player = Candidate<BittenPlayer>({0, 0, 1.3f});
    auto* far_player = Candidate<BittenPlayer>({0, 0, 2.8f});
    auto* behind_player = Candidate<BittenPlayer>({0, 0, -1.3f});
    // Stands closer than the bitten player but has no collider, so the miss comes from the missing
    // shape and not from distance.
    auto* bare_player = Candidate<BittenPlayer>({0, 0, 1.0f}, false);
    auto* npc = Candidate<BittenNpc>({0.6f, 0, 1.1f});
    auto* guardian = Candidate<BittenGuardian>({-0.6f, 0, 1.1f});
    auto* converted = Candidate<BittenEnemy>({0.3f, 0, 1.4f});
    auto* hostile = Candidate<BittenEnemy>({-0.3f, 0, 1.4f});
    // Leaves the four players below as the sole player candidates. Their user numbers run from 1
    // to 4, so no entry replaces another.
    scene->Player_Set.clear();
    int user = 0;
    for (PlayerController* p : {(PlayerController*)near_player, (PlayerController*)far_player,
                                (PlayerController*)behind_player, (PlayerController*)bare_player}) {
        ++user;
        scene->Player_Set[ZNetUser(user, "p" + std::to_string(user))] = p;
    }
    scene->NPC_Set[0] = npc;
    scene->GuardianForce_Set[0] = guardian;
    // The flag and the table are set together; the hostile twin mirrored at x -0.3 differs in
    // both, which leaves its side as the reason it is spared.
    converted->is_enchant = true;
    converted->EnemyID(90); // it leaves its table by its own id when it goes
    scene->Enemy_Enchant_Set[90] = converted;
    hostile->EnemyID(91); // it leaves its table by its own id when it goes
    scene->Enemy_Set[91] = hostile;

    z->CheckHit();
    struct Expect {
        const char* who;
        // A reference into the candidate itself, so the candidates must stay alive until the loop
        // below has finished.
        const std::vector<TakenHit>& hits;
        ObjectController* self;
        bool bitten;
    } expects[] = {{"near player", near_player->hits, near_player, true},
                   {"far player", far_player->hits, far_player, false},
                   {"player behind", behind_player->hits, behind_player, false},
                   {"player without a collider", bare_player->hits, bare_player, false},
                   {"npc", npc->hits, npc, true},
                   {"guardian", guardian->hits, guardian, true},
                   {"converted enemy", converted->hits, converted, true},
                   {"hostile enemy", hostile->hits, hostile, false}};
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.who);
        // Exactly one entry is required: a candidate reported twice by the overlap or the tables
        // would fail here too.
        ASSERT_EQ(e.hits.size(), e.bitten ? 1u : 0u);
        if (!e.bitten) continue;
        const TakenHit& b = e.hits[0];
        EXPECT_FLOAT_EQ(b.damage, z->enemy_data.damage_val);
        EXPECT_EQ(b.weapon, nullptr);
        EXPECT_EQ(b.attacker, z);
        // The bite reports the victim's centroid as the hit point and straight up as the normal,
        // whatever the direction it came from.
        EXPECT_NEAR(glm::distance(b.point, e.self->centroid()), 0, 1e-4f);
        EXPECT_EQ(b.normal, Vector3(0, 1, 0));
    }
    // Keeps the damage comparison above from passing on zero against zero.
    EXPECT_GT(z->enemy_data.damage_val, 0);
}

// On the players' side the bite goes to the hostile enemies, bosses included, never to a player.
TEST_F(ZombieTest, ConvertedZombieBitesHostileEnemiesOnly) {
    ScriptedZombie* z = SpawnStanding();
    ASSERT_TRUE(z);
    // The zombie changes tables along with its flag. Left in Enemy_Set, it would still be listed
    // among the hostile enemies it is now meant to bite.
    scene->Enemy_Set.erase(z->EnemyID());
    z->is_enchant = true;
    scene->Enemy_Enchant_Set[z->EnemyID()] = z;
    // The player and the other converted enemy stand well within reach, so their empty hit lists
    // come from the choice of side. The enemy at z 4 shows that reach still counts.
    auto* player = Candidate<BittenPlayer>({0, 0, 1.2f});
    auto* enemy = Candidate<BittenEnemy>({0.4f, 0, 1.3f});
    auto* boss = Candidate<BittenEnemy>({-0.4f, 0, 1.3f});
    auto* far_enemy = Candidate<BittenEnemy>({0, 0, 4});
    auto* other_converted = Candidate<BittenEnemy>({0, 0, 1.0f});
    boss->SetBoss(true);
    scene->Player_Set.clear();
    scene->Player_Set[ZNetUser(1, "p")] = player;
    scene->Enemy_Set[80] = enemy;
    scene->Enemy_Set[81] = boss;
    scene->Enemy_Set[82] = far_enemy;
    other_converted->is_enchant = true;
    scene->Enemy_Enchant_Set[83] = other_converted;

    z->CheckHit();
    EXPECT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(boss->hits.size(), 1u);
    EXPECT_EQ(far_enemy->hits.size(), 0u);
    EXPECT_EQ(player->hits.size(), 0u);
    EXPECT_EQ(other_converted->hits.size(), 0u);
}

// The head tries first; a burst head then tries the body, a fallen head tries the body and bleeds
// from the neck when the body holds. Draws succeed strictly above 50.
TEST_F(ZombieTest, DeathBreaksFollowTheDraws) {
    // Draws are taken in order: head falls, then, if it did not, head bursts, then the burst's
    // clip, then the body. {50, 51, 0, 99} reads as no fall (50 is not above 50), burst, first
    // clip, body bursts. {51, 50} reads as fall, body holds, so the neck bleeds. {50, 50} fails
    // both head draws, and the body is not tried.
    struct Case {
        const char* name;
        std::deque<int> breaks;
        bool frozen, head_fell, head_burst, body_burst, neck_blood;
    } cases[] = {
        {"head falls, body bursts", {51, 51}, false, true, false, true, false},
        {"head falls, body holds", {51, 50}, false, true, false, false, true},
        {"head bursts, body bursts", {50, 51, 0, 99}, false, false, true, true, false},
        {"head bursts, body holds", {50, 99, 1, 50}, false, false, true, false, false},
        {"nothing breaks", {50, 50}, false, false, false, false, false},
        {"frozen kill keeps its head", {99, 99, 99}, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedZombie* z = SpawnStanding();
        ASSERT_TRUE(z);
        z->break_draws = c.breaks;
        // The flag must be set before the killing hit, since the death is decided inside OnHit.
        z->is_ice_dead = c.frozen;
        engine::ParticleSystem* blood = z->neck_blood_obj ? z->neck_blood_obj->GetComponent<engine::ParticleSystem>() : nullptr;
        ASSERT_TRUE(blood);
        // The cases share one scene, so the kill count carries over and is compared with its value
        // just before the hit.
        const int kills = scene->enemy_death_info_set[EnemyType::E_ZOMBIE];
        z->OnHit(z->enemy_data.cur_hp + 1, nullptr, nullptr, {0, 1.7f, 0.2f}, {0, 0, 1});
        EXPECT_TRUE(z->IsDead());
        EXPECT_EQ(z->CurrentStateType(), EnemyStateType::Dead);
        EXPECT_EQ(scene->enemy_death_info_set[EnemyType::E_ZOMBIE], kills + 1);
        // A fallen head is the loose copy switched on and detached, so it no longer moves with the
        // body.
        EXPECT_EQ(z->head_broken && z->head_broken->ActiveSelf() && !z->head_broken->transform->Parent(), c.head_fell);
        EXPECT_EQ(bool(z->head_broken_eff), c.head_burst);
        EXPECT_EQ(bool(z->body_eff), c.body_burst);
        // A frozen kill shatters the ice body instead, which hides the living parts.
        EXPECT_EQ(Shown(z->head_ori), !c.head_fell && !c.head_burst && !c.frozen);
        EXPECT_EQ(Shown(z->body_ori), !c.body_burst && !c.frozen);
        EXPECT_EQ(z->ice_body_broken_obj && z->ice_body_broken_obj->ActiveSelf(), c.frozen);
        EXPECT_EQ(blood->IsPlaying(), c.neck_blood);
        if (c.head_burst) {
            // With an effect present, clip stays null unless one of the two names is playing, so a
            // burst without its animation fails the comparison below.
            const char* clip = z->head_broken_eff ? nullptr : "";
            for (const char* name : {"Zombie_Broken_Head02_01", "Zombie_Broken_Head02_02"})
                if (AnimationUtil::IsPlayingAnimation(z->head_broken_eff.Get(), name)) clip = name;
            // The clip draw after the head's: even plays the first clip, odd the second.
            EXPECT_STREQ(clip, c.breaks[2] % 2 ? "Zombie_Broken_Head02_02" : "Zombie_Broken_Head02_01");
        }
        // A frozen kill takes no break draw: three are queued and three must remain, although 99
        // would have made any of them succeed.
        if (c.frozen) {
            EXPECT_EQ(z->break_draws.size(), c.breaks.size());
        }
    }
}

// After death nothing touches the body; it leaves the tables a frame later and goes after 3 s.
TEST_F(ZombieTest, DeadZombieLosesItsColliderAndIsRemovedAfterThreeSeconds) {
    ScriptedZombie* z = SpawnStanding();
    ASSERT_TRUE(z);
    // The id and a handle are kept before the kill, because z must not be used once the object is
    // gone. The handle turns false at that point, which the last check reads.
    const int id = z->EnemyID();
    engine::Handle<engine::GameObject> body = z->game_object;
    ASSERT_TRUE(body->GetComponent<engine::Collider>());
    z->OnHit(z->enemy_data.cur_hp + 1, nullptr, nullptr, {0, 1, 0}, {0, 0, 1});
    // Right after the hit the collider may still be attached but must be disabled; a frame later
    // it has to be gone altogether.
    EXPECT_FALSE(body->GetComponent<engine::Collider>() && body->GetComponent<engine::Collider>()->IsEnabled());
    engine::RaycastHit hit;
    // The ray starts 5 in front of the zombie at height 1 and runs 10 along -z, straight through
    // where the body stands, so a live collider on the enemy layer would be met.
    EXPECT_FALSE(engine::Physics::Raycast({0, 1, 5}, {0, 0, -1}, hit, 10, PhysicsLayer::Mask(PhysicsLayer::ENEMY)));
    Frame();
    EXPECT_EQ(body->GetComponent<engine::Collider>(), nullptr);
    EXPECT_FALSE(engine::Physics::Raycast({0, 1, 5}, {0, 0, -1}, hit, 10, PhysicsLayer::Mask(PhysicsLayer::ENEMY)));
    EXPECT_EQ(scene->Enemy_Set.count(id), 0u);
    // One frame plus 2.8 s is still short of the 3 s, so the body must remain; another 0.3 s takes
    // it past.
    Run(2.8f);
    EXPECT_TRUE(body);
    Run(0.3f);
    EXPECT_FALSE(body);
}

} // namespace
} // namespace enemies_test
