/*
 * Chooses between the boss's strike, wind sword, replication, chase and rage, and carries out the
 * blows that go with them. Init settles the entrance, adds the two skill states and reads the
 * tuning values; Dologic then keeps the two cool-downs running. DetermineNormalState reads the
 * ready flags that the skill states clear on entry, and CheckHit looks at the current state to
 * decide between a strike and a fan of blades.
 */
#include "bosses/halloween/HalloweenController.h"

#include <vector>

#include "audio/AnimationUtil.h"
#include "bosses/BossRules.h"
#include "bosses/halloween/HalloweenProjectile.h"
#include "bosses/halloween/HalloweenStates.h"
#include "coop/ZNetConnection.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(HalloweenController) {
    b.Field("windsword_range", &HalloweenController::windsword_range);
    // Init passes this name to Invoke as a string, so the registered name and that string have to
    // stay the same.
    b.Method("PlayGroundStone", &HalloweenController::PlayGroundStone);
    b.Method("HideGroundStone", &HalloweenController::HideGroundStone);
}

void HalloweenController::Init() {
    ANI_IDLE = "Zombie_Hook_Demon_Idle01";
    ANI_ATTACK = "Zombie_Hook_Demon_Attack01";
    ANI_INJURED = "Zombie_Hook_Demon_Damage01";
    ANI_DEAD = "Zombie_Hook_Demon_Death01";
    ANI_RUN = "Zombie_Hook_Demon_Run01";
    ANI_SHOW = "Zombie_Hook_Demon_Show01";
    ANI_HALF_HP = "Zombie_Hook_Demon_Bellow01";

    // Only the second entrance holds the stones back, by 1.8 seconds; the others start them with
    // no delay. A show name that matches neither branch keeps the default entrance clip.
    float rock_delay = 0;
    if (IsBoss()) {
        GameSceneController* scene = GameSceneController::Instance();
        const std::string show = scene ? scene->enable_spawn_ani : "";
        if (show == "Hook_Demon_Camera_Show01") {
            ANI_SHOW = "Zombie_Hook_Demon_Show01";
            stone_ani1 = stone_ani2 = "Zombie_FatCook01";
        } else if (show == "Hook_Demon_Camera_Show02") {
            ANI_SHOW = "Zombie_Hook_Demon_Show02";
            stone_ani1 = stone_ani2 = "01";
            rock_delay = 1.8f;
        }
        CreateHpBar(engine::Vector3(0, kHpBarHeight, 0));
    }
    Invoke("PlayGroundStone", rock_delay);

    EnemyController::Init();
    SKILL_REPLICATION_STATE = AddState(EnemyStateType::HalloweenReplication);
    SKILL_WINDSWORD_STATE = AddState(EnemyStateType::HalloweenWindSword);

    boss_rules::ReadExtra(*this, "HalloweenController",
                          {{"injuredPercent", &injured_val_percent},
                           {"replicationCDTime", &replication_interval_time},
                           {"WindSwordRange", &windsword_range},
                           {"WindSwordCDTime", &windsword_interval_time},
                           {"WindSwordDmgRatio", &windsword_dmg_ratio},
                           {"WindSwordSpeed", &windsword_speed}});

    eff_bellow_obj = Effect("fatcook_houjiao");
    eff_angry_obj = Effect("crazy_boss");
    StopParticles(eff_bellow_obj.Get());
    StopParticles(eff_angry_obj.Get());

    // Comes last, so the entrance begins with the skill states, tuned values and effect handles in
    // place.
    SetState(SHOW_STATE);
}

// The stones are taken from the accessory list starting at index 0, and CheckHit takes the blade
// from index 2, so the order of that list matters.
void HalloweenController::PlayGroundStone() {
    boss_rules::PlayAccessoryStones(*this, 0, stone_ani1, stone_ani2, ground_stone1, ground_stone2);
}

void HalloweenController::HideGroundStone() { boss_rules::HideGroundStone(*this, ground_stone1, ground_stone2); }

// Each skill has its own flag and clock, so using one does not put off the other.
void HalloweenController::Dologic(float deltaTime) {
    EnemyController::Dologic(deltaTime);
    boss_rules::TickSkill(replication_enable, cur_replication_time, replication_interval_time, deltaTime);
    boss_rules::TickSkill(windsword_enable, cur_windsword_time, windsword_interval_time, deltaTime);
}

bool HalloweenController::CouldEnterWindSwordState() const {
    return halloween::CouldEnterWindSword(*this, windsword_enable, windsword_range);
}

// The first match wins, and rage gives way only to a missing target. With both skills ready the
// wind sword goes first if the target is in range and sight; replication has no distance test, so
// it can also be cast at a distant target.
void HalloweenController::DetermineNormalState() {
    CheckTargetPlayer();
    if (!target_player) SetState(IDLE_STATE);
    else if (boss_rules::RageDue(*this)) SetState(HALF_HP_STATE);
    else if (CouldEnterWindSwordState()) SetState(SKILL_WINDSWORD_STATE);
    else if (replication_enable) SetState(SKILL_REPLICATION_STATE);
    else if (CouldEnterAttackState()) SetState(SHOOT_STATE);
    else SetState(CATCHING_STATE);
}

// Both clip names are set to the clip being played. It is clamped at its end, so FireUpdate can
// see it reach its full length.
void HalloweenController::Fire() {
    ANI_ATTACK = ANI_CUR_ATTACK = ani_attack;
    AnimationUtil::CrossAnimate(game_object, ani_attack, engine::WrapMode::ClampForever);
}

void HalloweenController::FireUpdate(float) {
    if (AnimationUtil::IsPlayingAnimation(game_object, ani_attack)) AlwaysLookAtTarget();
    if (AnimationUtil::IsAnimationPlayedPercentage(game_object, ani_attack, 1.0f)) SetState(AFTER_SHOOT_STATE);
}

// The state is tested again here, so a call that arrives after the boss has left both attacking
// states does nothing.
void HalloweenController::CheckHit() {
    if (enemyState == SHOOT_STATE) {
        halloween::MeleeStrike(*this);
    } else if (enemyState == SKILL_WINDSWORD_STATE) {
        // With fewer than three accessories the path is empty, and ThrowWindSwords logs that and
        // throws nothing. A damage of 40 with a ratio of 1.5 gives each blade 60.
        const std::vector<std::string>& accessory = Accessory();
        halloween::ThrowWindSwords(*this, accessory.size() > 2 ? accessory[2] : "", windsword_speed,
                                   enemy_data.damage_val * windsword_dmg_ratio);
    }
}

void HalloweenController::OnReplicationCast() {
    engine::Log::Info("OnReplicationCast...");
    // In coop only the room master brings them.
    const GameData* profile = GameData::Instance();
    // Without this, every machine in the room would ask for its own pair of copies. A missing
    // profile counts as not being in coop.
    if (profile && profile->cur_game_type == GamePlayType::Coop && !ZNetConnection::IsServer) return;
    if (GameSceneController* scene = GameSceneController::Instance()) scene->HalloweenSummon();
}

// The remainder spreads any non-negative draw over the three clips: 3 gives the first, 4 the
// second and 5 the third.
std::string HalloweenController::HurtClip(int draw) {
    switch (draw % 3) {
    case 0: return ani_damage_1;
    case 1: return ani_damage_2;
    default: return ani_damage_3;
    }
}

void HalloweenController::PlayHalfHpEffect() {
    EnemyController::PlayHalfHpEffect();
    PlayRoarAndAura();
    boss_rules::PlayRageShow(*this, "Hook_Demon_Camera_Bellow01");
}

// Only the roar is stopped here; the aura started with it in PlayHalfHpEffect is left alone.
void HalloweenController::OnHalfHpEffOver() {
    EnemyController::OnHalfHpEffOver();
    StopRoar();
}
