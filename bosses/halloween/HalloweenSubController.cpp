/*
 * Runs the boss's copy from its entrance to a death by damage or by age. Init takes a share of the
 * boss's health, adds the wind sword state and starts the skill clock at a random point. Dologic
 * ages the copy and ends it through OnTimeDead when its time is up; until then
 * DetermineNormalState picks between fan, strike and chase much as the boss does.
 */
#include "bosses/halloween/HalloweenSubController.h"

#include <vector>

#include "audio/AnimationUtil.h"
#include "bosses/BossRules.h"
#include "bosses/halloween/HalloweenProjectile.h"
#include "bosses/halloween/HalloweenStates.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(HalloweenSubController) {
    b.Field("life_time", &HalloweenSubController::life_time);
}

void HalloweenSubController::Init() {
    ANI_IDLE = "Zombie_Hook_Demon_Idle01";
    ANI_ATTACK = "Zombie_Hook_Demon_Attack01";
    ANI_INJURED = "Zombie_Hook_Demon_Damage01";
    ANI_DEAD = "Zombie_Hook_Demon_Death01";
    ANI_RUN = "Zombie_Hook_Demon_Run01";
    ANI_HALF_HP = "Zombie_Hook_Demon_Bellow01";
    ANI_SHOW = ANI_REPLICATION_02;

    // The ratio is read by itself ahead of the base Init, so that the base set-up already sees the
    // reduced health. A boss with 20000 health and a ratio of 0.05 gives a copy with 1000.
    boss_rules::ReadExtra(*this, "HalloweenSubController", {{"replicationHpRatio", &hp_ratio}});
    // Outside a boss mission there is no boss to take a share of: the copy keeps its own row's
    // health.
    GameSceneController* scene = GameSceneController::Instance();
    if (const EnemyData* boss = scene ? scene->GetBossData() : nullptr)
        enemy_data.hp_capacity = enemy_data.cur_hp = boss->hp_capacity * hp_ratio;

    EnemyController::Init();
    SKILL_WINDSWORD_STATE = AddState(EnemyStateType::HalloweenWindSwordSub);

    boss_rules::ReadExtra(*this, "HalloweenSubController",
                          {{"injuredPercent", &injured_val_percent},
                           {"LifeTime", &life_time},
                           {"WindSwordRange", &windsword_range},
                           {"WindSwordCDTime", &windsword_interval_time},
                           {"WindSwordDmgRatio", &windsword_dmg_ratio},
                           {"WindSwordSpeed", &windsword_speed}});
    // Needs the interval read just above. With 8 seconds the clock starts anywhere from 0 to 8, so
    // two copies made together seldom throw in step.
    cur_windsword_time = FirstWindSwordClock();
    CreateHpBar(engine::Vector3(0, kHpBarHeight, 0));
    SetState(SHOW_STATE);
}

// Virtual, so a subclass can replace the random start with a fixed one.
float HalloweenSubController::FirstWindSwordClock() const { return engine::Random::Range(0.0f, windsword_interval_time); }

void HalloweenSubController::Dologic(float deltaTime) {
    bool skip_base = false;
    // A copy that has already been killed stops ageing, so its life span cannot run out on top of
    // that and bring a second death.
    if (CurrentStateType() != EnemyStateType::Dead) {
        cur_time += deltaTime;
        if (cur_time >= life_time) {
            is_dead = true;
            OnTimeDead();
            // On the step that ends the life span the base logic is left out, so the state just
            // entered is not also run in the same call. Later steps reach the base again.
            skip_base = true;
        }
    }
    if (!skip_base) EnemyController::Dologic(deltaTime);
    boss_rules::TickSkill(windsword_enable, cur_windsword_time, windsword_interval_time, deltaTime);
}

void HalloweenSubController::OnTimeDead() {
    // The health is emptied before OnDead runs, and the bar is refreshed last so that it shows the
    // zero. The full capacity is passed as the damage of this death.
    enemy_data.cur_hp = 0;
    // Itself as the attacker: a death always names one.
    OnDead(enemy_data.hp_capacity, nullptr, this, centroid(), engine::Vector3(0, 1, 0));
    SetState(DEAD_STATE);
    UpdateCurHpBar();
}

bool HalloweenSubController::CouldEnterWindSwordState() const {
    return halloween::CouldEnterWindSword(*this, windsword_enable, windsword_range);
}

// The boss's order without rage and replication: a fan that is ready and has a clear line goes
// before the strike, even at close quarters.
void HalloweenSubController::DetermineNormalState() {
    CheckTargetPlayer();
    if (!target_player) SetState(IDLE_STATE);
    else if (CouldEnterWindSwordState()) SetState(SKILL_WINDSWORD_STATE);
    else if (CouldEnterAttackState()) SetState(SHOOT_STATE);
    else SetState(CATCHING_STATE);
}

void HalloweenSubController::Fire() {
    ANI_ATTACK = ANI_CUR_ATTACK = ani_attack;
    AnimationUtil::CrossAnimate(game_object, ani_attack, engine::WrapMode::ClampForever);
}

// He turns with the target only while the strike clip is playing, and the state is left once that
// clip has run its full length.
void HalloweenSubController::FireUpdate(float) {
    if (AnimationUtil::IsPlayingAnimation(game_object, ani_attack)) AlwaysLookAtTarget();
    if (AnimationUtil::IsAnimationPlayedPercentage(game_object, ani_attack, 1.0f)) SetState(AFTER_SHOOT_STATE);
}

void HalloweenSubController::CheckHit() {
    if (enemyState == SHOOT_STATE) {
        halloween::MeleeStrike(*this);
    } else if (enemyState == SKILL_WINDSWORD_STATE) {
        const std::vector<std::string>& accessory = Accessory();
        // The copy's blade is its first accessory, whereas the boss's is its third, so the two
        // lists are not interchangeable. An empty list throws nothing and is logged.
        halloween::ThrowWindSwords(*this, accessory.empty() ? "" : accessory[0], windsword_speed,
                                   enemy_data.damage_val * windsword_dmg_ratio);
    }
}

std::string HalloweenSubController::HurtClip(int draw) {
    switch (draw % 3) {
    case 0: return ani_damage_1;
    case 1: return ani_damage_2;
    default: return ani_damage_3;
    }
}
