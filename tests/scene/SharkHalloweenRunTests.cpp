// Boss missions against the shark and the Halloween boss, headless, on the Depot arena: the
// scripted player fights each down and the mission is won; the Halloween's replication brings
// two copies from the grave nearest it with a share of its full health, and its rage waits for
// seven eighths of the health it starts the mission with.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "bosses/BossRules.h"
#include "bosses/halloween/HalloweenController.h"
#include "bosses/halloween/HalloweenSubController.h"
#include "bosses/shark/SharkController.h"
#include "scene/missions/BossMissionController.h"
#include "tests/scene/CleanerRun.h"
#include "tests/support/TestSupport.h"

using cleaner_run::Options;
using cleaner_run::ScriptedCleanerRun;

namespace {

// The frame cap of 20 * 60 * 30 is 36000 frames, twenty minutes of play at 30 frames a second. The
// seed is passed in so that each test picks its own run.
Options BossOptions(EnemyType boss, uint32_t seed) {
    Options o;
    o.seed = seed;
    o.mission_type = MissionType::Boss;
    o.boss_type = boss;
    o.max_frames = 20 * 60 * 30;
    return o;
}

// Looks the boss up afresh on every call. Null when the mission controller is not a boss
// mission's, so callers can poll it while the run goes on.
EnemyController* Boss(ScriptedCleanerRun& run) {
    auto* kind = dynamic_cast<BossMissionController*>(run.Scene()->mission_controller);
    return kind ? kind->MissionBoss() : nullptr;
}

// Polls before each frame, so a boss that is already there costs no frame. Gives up after 60 * 30
// = 1800 frames, or on reaching the shop, and then returns null unless the boss is there by then.
EnemyController* RunToBoss(ScriptedCleanerRun& run) {
    for (int i = 0; i < 60 * 30 && !Boss(run) && !run.AtShop(); ++i) run.Frame();
    return Boss(run);
}

// With the player's fire held and the camera's roam stopped first.
EnemyController* RunToQuietBoss(ScriptedCleanerRun& run) {
    run.hold_fire = true;
    run.Frame();
    run.Scene()->StopCameraRoam();
    return RunToBoss(run);
}

// Builds a separate list from the scene's enemies as they stand now, dead ones included. The
// pointers are raw and a later frame may destroy what they point to, so callers ask again instead
// of keeping the list.
std::vector<HalloweenSubController*> Copies(GameSceneController* scene) {
    std::vector<HalloweenSubController*> out;
    for (const auto& [id, enemy] : scene->Enemy_Set)
        if (auto* sub = dynamic_cast<HalloweenSubController*>(enemy)) out.push_back(sub);
    return out;
}

} // namespace

TEST(SharkHalloweenRun, AScriptedPlayerBeatsEachBossAndWinsTheMission) {
    struct Case {
        const char* what;
        EnemyType boss;
        uint32_t seed;
    } cases[] = {{"the shark", EnemyType::E_SHARK, 5}, {"the Halloween boss", EnemyType::E_HALLOWEEN, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the run, so it is destroyed after it and covers the whole of the run's
        // life.
        testing_support::ExpectSceneLoad loading("Loading");
        ScriptedCleanerRun run(BossOptions(c.boss, c.seed));
        ASSERT_TRUE(run.Loaded());
        GameSceneController* scene = run.Scene();
        EnemyController* boss = RunToBoss(run);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->GetEnemyType(), c.boss);
        EXPECT_TRUE(boss->IsBoss());
        // A mission boss starts above its own capacity: with hp_capacity 1000 it has 4000 health.
        EXPECT_FLOAT_EQ(boss->enemy_data.cur_hp, 4 * boss->enemy_data.hp_capacity);
        // The fight is about the mission's course, not the balance.
        ASSERT_NE(scene->player_controller, nullptr);
        // Capacity and current health are raised together, so the player outlasts the fight
        // without its health exceeding its capacity.
        if (AvatarData* avatar = scene->player_controller->avatar_data) avatar->hp_capacity = avatar->cur_hp = 1e7f;
        // A frame can destroy the boss object. The handle then tests false, where the raw pointer
        // would dangle, hence the second test right after run.Frame() below.
        engine::Handle<EnemyController> held(boss);
        bool raged = false;
        std::set<EnemyStateType> skills;
        int copies = 0;
        std::set<int> seen_copies;
        while (!run.AtShop() && !run.GaveUp() && held && !held->IsDead()) {
            run.Frame();
            if (!held) break;
            const EnemyStateType state = held->CurrentStateType();
            raged = raged || state == EnemyStateType::HalfHp;
            // Relies on the order of EnemyStateType: the shark's skill states checked below are
            // collected only if their values are not less than HalloweenReplication. States are
            // sampled once a frame.
            if (int(state) >= int(EnemyStateType::HalloweenReplication)) skills.insert(state);
            for (HalloweenSubController* sub : Copies(scene))
                if (seen_copies.insert(sub->enemy_id).second) ++copies;
        }
        ASSERT_TRUE(held) << "the boss object went before it died";
        ASSERT_TRUE(held->IsDead()) << "never beaten; boss hp " << held->enemy_data.cur_hp << " of "
                                    << held->enemy_data.hp_capacity << " after " << run.Frames() << " frames";
        EXPECT_TRUE(raged) << "it rages on its way down";
        EXPECT_TRUE(held->is_hp_bar_inited) << "the mission's boss has its bar";
        if (c.boss == EnemyType::E_SHARK) {
            // Any one of the three is enough, since which skills the shark uses depends on how the
            // fight goes.
            EXPECT_TRUE(skills.count(EnemyStateType::SharkDive) || skills.count(EnemyStateType::SharkMissile) ||
                        skills.count(EnemyStateType::SharkRush))
                << "it fought with its skills";
        } else {
            EXPECT_TRUE(skills.count(EnemyStateType::HalloweenReplication));
            EXPECT_GE(copies, 2) << "its copies came";
        }
        EXPECT_TRUE(scene->is_boss_dead);
        run.RunToShop();
        ASSERT_TRUE(run.AtShop());
        EXPECT_GE(run.win_frame, 0);
        EXPECT_EQ(run.lose_frame, -1);
        // The boss's death took every copy with it.
        for (HalloweenSubController* sub : Copies(scene)) EXPECT_TRUE(sub->IsDead());
    }
}

TEST(SharkHalloweenRun, TheReplicationBringsTwoCopiesAtTheGraveNearestTheBossWithAShareOfItsFullHealth) {
    ScriptedCleanerRun run(BossOptions(EnemyType::E_HALLOWEEN, 8));
    ASSERT_TRUE(run.Loaded());
    GameSceneController* scene = run.Scene();
    auto* boss = dynamic_cast<HalloweenController*>(RunToQuietBoss(run));
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(scene->GetBossData(), &boss->enemy_data);
    auto* kind = dynamic_cast<BossMissionController*>(scene->mission_controller);
    ASSERT_NE(kind, nullptr);
    // Found before the cast and with no frame in between, so it is chosen from the same boss
    // position the cast starts from.
    engine::GameObject* grave = kind->FindClosedGrave(boss->transform->Position());
    ASSERT_NE(grave, nullptr);
    // Clears copies the boss may already have made, so those counted below come from this cast.
    // Looping over the returned list keeps the loop valid while enemies are destroyed.
    for (HalloweenSubController* sub : Copies(scene)) run.World()->DestroyImmediate(sub->game_object);

    // Frame counts below are relative to this one. The cast is called directly, without waiting
    // for the boss to choose the skill.
    const uint64_t asked = engine::Time::FrameCount();
    boss->OnReplicationCast();
    std::vector<uint64_t> registered_at;
    for (int i = 0; i < 10; ++i) {
        run.Frame();
        while (registered_at.size() < Copies(scene).size()) registered_at.push_back(engine::Time::FrameCount() - asked);
    }
    // Holds one entry for each copy, the frame at which it was first counted: copies seen after 1
    // and 2 frames give {1, 2}. Two arriving in one frame would give a difference of 0. The size
    // must be checked before the entries are indexed.
    ASSERT_EQ(registered_at.size(), 2u);
    EXPECT_EQ(registered_at[1] - registered_at[0], 1u) << "one frame apart";
    const engine::Vector3 at = grave->transform->Position(), scale = grave->transform->LocalScale();
    std::vector<float> clocks;
    for (HalloweenSubController* sub : Copies(scene)) {
        const engine::Vector3 p = sub->transform->Position();
        // The grave's scale serves as its width: with scale.x of 2, a copy may stand up to 1 from
        // the centre, plus 0.01 of tolerance.
        EXPECT_LE(std::fabs(p.x - at.x), scale.x * 0.5f + 0.01f);
        EXPECT_LE(std::fabs(p.z - at.z), scale.z * 0.5f + 0.01f);
        // A share of the boss's full health, not of the fourfold health it started with.
        EXPECT_NEAR(sub->enemy_data.hp_capacity, boss->enemy_data.hp_capacity * 0.05f, 1e-3f);
        // Unlike the boss, a copy starts at exactly its capacity: a boss capacity of 1000 gives it
        // 50 of 50.
        EXPECT_FLOAT_EQ(sub->enemy_data.cur_hp, sub->enemy_data.hp_capacity);
        EXPECT_FALSE(sub->IsBoss());
        clocks.push_back(sub->cur_windsword_time);
    }
    EXPECT_NE(clocks[0], clocks[1]);
}

TEST(SharkHalloweenRun, TheHalloweenRagesOnlyOnceSevenEighthsOfItsStartingHealthAreGone) {
    ScriptedCleanerRun run(BossOptions(EnemyType::E_HALLOWEEN, 10));
    ASSERT_TRUE(run.Loaded());
    GameSceneController* scene = run.Scene();
    auto* boss = dynamic_cast<HalloweenController*>(RunToQuietBoss(run));
    ASSERT_NE(boss, nullptr);
    // Its first frame sets it up; then the show.
    for (int i = 0; i < 30 * 30 && (boss->CurrentStateType() == EnemyStateType::Show ||
                                    boss->CurrentStateType() == EnemyStateType::None);
         ++i)
        run.Frame();
    ASSERT_NE(boss->CurrentStateType(), EnemyStateType::Show);
    const float start = boss->enemy_data.cur_hp, capacity = boss->enemy_data.hp_capacity;
    ASSERT_FLOAT_EQ(start, 4 * capacity);
    ASSERT_NE(scene->player_controller, nullptr);
    // Switched off so that neither skill competes with the rage in the choice at the end.
    boss->windsword_enable = boss->replication_enable = false;
    struct Case {
        float gone;  // share of the starting health taken
        bool rage;
    } cases[] = {{0.5f, false}, {0.85f, false}, {0.874f, false}, {0.875f, true}};
    // With a capacity of 1000 the boss starts at 4000: 0.874 gone leaves 504 and no rage, 0.875
    // leaves 500, half the capacity, and the rage is due. The raging case must stay last, because
    // the choice below uses the health it leaves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gone);
        boss->enemy_data.cur_hp = start * (1 - c.gone);
        EXPECT_EQ(boss_rules::RageDue(*boss), c.rage);
    }
    // And the choice takes it, with the player beside the boss.
    PlayerController* player = scene->player_controller;
    player->transform->SetPosition(boss->transform->Position() + engine::Vector3(0, 0, 4));
    boss->target_player = player;
    // Starting from idle shows that the HalfHp state checked below was entered by
    // DetermineNormalState, with no frame run in between.
    boss->SetState(boss->IDLE_STATE);
    boss->DetermineNormalState();
    ASSERT_EQ(boss->target_player.Get(), player);
    EXPECT_EQ(boss->CurrentStateType(), EnemyStateType::HalfHp);
}
