// Whole boss missions against the rock thrower and the wrestler, headless, on the Depot arena:
// the boss comes after its show, the scripted player fights it down while it uses its skills on
// him, the death show ends the kind and the win leads to the shop.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bosses/haoke/HaokeController.h"
#include "bosses/haoke/HaokeProjectile.h"
#include "bosses/wrestler/WrestlerController.h"
#include "scene/missions/BossMissionController.h"
#include "tests/scene/CleanerRun.h"
#include "tests/support/TestSupport.h"

using cleaner_run::Options;
using cleaner_run::ScriptedCleanerRun;

namespace {

struct Fight {
    std::set<EnemyStateType> states;  // every state the boss was in
    int rocks = 0;                    // rocks that left the boss's hand
    bool burst = false;               // a rock's burst was seen
    float player_lost = 0;            // health the player lost
    bool won = false, at_shop = false;
    std::string why;
};

// Plays a boss mission against `type` to the shop, noting what the boss did.
Fight PlayBossMission(EnemyType type, uint32_t seed) {
    Fight f;
    Options o;
    o.seed = seed;
    o.mission_type = MissionType::Boss;
    o.boss_type = type;
    o.max_frames = 20 * 60 * 30;
    ScriptedCleanerRun run(o);
    if (!run.Loaded()) {
        f.why = "the arena did not load";
        return f;
    }
    GameSceneController* scene = run.Scene();
    EnemyController* boss = nullptr;
    for (int i = 0; i < 60 * 30 && !boss && !run.AtShop(); ++i) {
        run.Frame();
        auto* kind = dynamic_cast<BossMissionController*>(scene->mission_controller);
        boss = kind ? dynamic_cast<EnemyController*>(kind->MissionBoss()) : nullptr;
    }
    if (!boss) {
        f.why = "no boss came";
        return f;
    }
    // The course of the mission, not its balance: the player outlasts the boss's blows.
    PlayerController* player = scene->player_controller;
    if (!player || !player->avatar_data) {
        f.why = "no player";
        return f;
    }
    player->avatar_data->hp_capacity = player->avatar_data->cur_hp = 1e7f;
    engine::Handle<EnemyController> held(boss);
    std::set<HaokeProjectile*> thrown;
    while (!run.AtShop() && !run.GaveUp() && held && !held->IsDead()) {
        run.Frame();
        if (held) f.states.insert(held->CurrentStateType());
        for (auto* rock : engine::GameObject::FindObjectsOfType<HaokeProjectile>())
            if (rock->is_ready) thrown.insert(rock);
        if (!f.burst && !thrown.empty())
            for (auto& g : run.World()->Objects())
                f.burst = f.burst || (g && g->ActiveInHierarchy() &&
                                      (g->name == "StoneBoom(Clone)" || g->name == "StoneBoomG(Clone)"));
    }
    f.rocks = int(thrown.size());
    f.player_lost = 1e7f - player->avatar_data->cur_hp;
    if (!held || !held->IsDead()) {
        f.why = "the boss never fell";
        return f;
    }
    run.RunToShop();
    f.at_shop = run.AtShop();
    f.won = run.win_frame >= 0 && run.lose_frame < 0;
    return f;
}

} // namespace

TEST(ChargeBossRun, AScriptedPlayerBeatsTheRockThrowerThroughHisSkills) {
    testing_support::ExpectSceneLoad loading("Loading");
    const Fight f = PlayBossMission(EnemyType::E_HAOKE_A, 5);
    ASSERT_TRUE(f.why.empty()) << f.why;
    EXPECT_TRUE(f.won);
    EXPECT_TRUE(f.at_shop);
    EXPECT_TRUE(f.states.count(EnemyStateType::HalfHp)) << "he raged on the way down";
    EXPECT_TRUE(f.states.count(EnemyStateType::Haoke_Summon));
    EXPECT_GT(f.rocks, 0) << "rocks left his hand";
    EXPECT_TRUE(f.burst) << "and burst where they came down";
    EXPECT_GT(f.player_lost, 0) << "his skills reached the player";
}

TEST(ChargeBossRun, AScriptedPlayerBeatsTheWrestlerThroughHisSkills) {
    testing_support::ExpectSceneLoad loading("Loading");
    const Fight f = PlayBossMission(EnemyType::E_WRESTLER, 6);
    ASSERT_TRUE(f.why.empty()) << f.why;
    EXPECT_TRUE(f.won);
    EXPECT_TRUE(f.at_shop);
    EXPECT_TRUE(f.states.count(EnemyStateType::HalfHp)) << "he raged on the way down";
    EXPECT_TRUE(f.states.count(EnemyStateType::WrestlerBellow)) << "the roar came";
    EXPECT_TRUE(f.states.count(EnemyStateType::WrestlerWind) || f.states.count(EnemyStateType::WrestlerRush));
    EXPECT_GT(f.player_lost, 0) << "his skills reached the player";
}
