/*
 * Drives a boss that chases, rushes, dives under with just a fin showing, and launches missiles.
 * Init finds the body parts and effects, adds the three skill states and starts the entrance.
 * Dologic runs the skills' cooldowns, DetermineNormalState picks the next state from them, and
 * CheckHit deals the damage that belongs to the state then active. The paired ready and end
 * methods change speed, visibility and collider for a skill and put them back, so a ready step
 * needs its end step.
 */
#include "bosses/shark/SharkController.h"

#include "audio/AnimationUtil.h"
#include "bosses/BossRules.h"
#include "bosses/shark/SharkProjectile.h"
#include "bosses/shark/SharkStates.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "scene/GameSceneController.h"

// The methods are registered under the names that Invoke uses as strings in this class; renaming
// one means changing both places.
ENGINE_DEFINE_COMPONENT(SharkController) {
    b.Field("rush_range", &SharkController::rush_range);
    b.Field("dive_range", &SharkController::dive_range);
    b.Field("missile_range", &SharkController::missile_range);
    b.Method("PlayGroundStone", &SharkController::PlayGroundStone);
    b.Method("HideGroundStone", &SharkController::HideGroundStone);
    b.Method("HideSharkDiveOutEff", &SharkController::HideSharkDiveOutEff);
    b.Method("OnSharkHideWeapon", &SharkController::OnSharkHideWeapon);
}

namespace {

// The exact chain of child names down to the weapon. If the skeleton changes, the lookup fails,
// Init logs it and shark_fish stays empty.
constexpr const char* kWeaponPath =
    "Dummy_All/Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/"
    "Bip01 R Forearm/Bip01 R Hand/Bip01 Prop1/Zombie_Guter_Trennung_Weapon_Skin";

// Takes null, so a missing fin, weapon or effect costs its display and nothing else.
void SetActive(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

} // namespace

void SharkController::Init() {
    ANI_IDLE = "Zombie_Guter_Trennung_Idle01";
    ANI_ATTACK = "Zombie_Guter_Trennung_Attack01";
    ANI_INJURED = "Zombie_Guter_Trennung_Damage01";
    ANI_DEAD = "Zombie_Guter_Trennung_Death01";
    ANI_RUN = "Zombie_Guter_Trennung_Forward01";
    ANI_SHOW = "Zombie_Guter_Trennung_Show01";
    ANI_HALF_HP = "Zombie_Guter_Trennung_Bellow01";

    shark_fish = Find(kWeaponPath);
    if (!shark_fish) engine::Log::Error("shark: weapon not found");
    shark_fin = Find("Fin");
    if (!shark_fin) engine::Log::Error("shark: fin not found");
    // This also switches the body's collider on, since ShowSharkFin ties the two together.
    ShowSharkFin(false);

    rock_delay_ = 0;
    if (IsBoss()) {
        GameSceneController* scene = GameSceneController::Instance();
        // For a boss the scene's entrance camera clip selects the matching body clip and the delay
        // of the stones: with the name ending in Show02 the stones wait 4.2 seconds. Any other
        // value keeps Show01 and no delay. The names are compared letter by letter.
        const std::string show = scene ? scene->enable_spawn_ani : "";
        if (show == "Zombie_Guter_Tennung_Camera_Show01") {
            ANI_SHOW = "Zombie_Guter_Trennung_Show01";
            rock_delay_ = 0.4f;
        } else if (show == "Zombie_Guter_Tennung_Camera_Show02") {
            ANI_SHOW = "Zombie_Guter_Trennung_Show02";
            rock_delay_ = 4.2f;
        }
        CreateHpBar(engine::Vector3(0, kHpBarHeight, 0));
    }
    stone_ani1 = stone_ani2 = "01";

    rush_eff_obj = Effect("water");
    diving_eff_obj = Effect("smoke_04");
    SetActive(rush_eff_obj.Get(), false);
    SetActive(diving_eff_obj.Get(), false);
    dive_out_eff_obj = Effect("smoke_02");
    HideSharkDiveOutEff();

    rend_obj_list.clear();
    // The weapon belongs to the list, so it vanishes and returns with the body.
    rend_obj_list.push_back(shark_fish);
    for (const char* part : {"Zombie_Guter_Trennung_02", "Zombie_Guter_Trennung_01", "Zombie_Guter_Trennung_03"}) {
        engine::GameObject* g = Find(part);
        if (!g) engine::Log::Error("shark: body part ", part, " not found");
        // A part that was not found is still added, as an empty handle, which SetActive skips
        // later.
        rend_obj_list.emplace_back(g);
    }

    Invoke("PlayGroundStone", rock_delay_);

    EnemyController::Init();
    // The returned pointers are kept because CheckHit compares them with enemyState to tell which
    // skill is striking.
    SKILL_RUSH_STATE = AddState(EnemyStateType::SharkRush);
    SKILL_MISSILE_STATE = AddState(EnemyStateType::SharkMissile);
    SKILL_DIVE_STATE = AddState(EnemyStateType::SharkDive);

    // Hands over the addresses of the tuning fields under their names in the enemy's data, so that
    // the data can replace the values they hold.
    boss_rules::ReadExtra(*this, "SharkController",
                          {{"rushSpeedRatio", &rush_speed_ratio},
                           {"rushRange", &rush_range},
                           {"rushRangeMin", &rush_range_min},
                           {"rushCDTime", &rush_interval_time},
                           {"rushDmgRatio", &rush_dmg_ratio},
                           {"rushRestTime", &rush_rest_time},
                           {"missileSpeed", &missile_speed},
                           {"missileRange", &missile_range},
                           {"missileCDTime", &missile_interval_time},
                           {"missileDmgRatio", &missile_dmg_ratio},
                           {"diveSpeedRatio", &dive_speed_ratio},
                           {"diveRange", &dive_range},
                           {"diveCDTime", &dive_interval_time},
                           {"diveDmgRatio", &dive_dmg_ratio},
                           {"diveTime", &dive_time},
                           {"injuredPercent", &injured_val_percent}});

    eff_bellow_obj = Effect("fatcook_houjiao");
    eff_angry_obj = Effect("crazy_boss");
    StopParticles(eff_bellow_obj.Get());
    StopParticles(eff_angry_obj.Get());

    // Comes last, because the entrance may use the clips, parts and effects prepared above as soon
    // as it begins.
    SetState(SHOW_STATE);
}

void SharkController::PlayGroundStone() {
    boss_rules::PlayAccessoryStones(*this, 0, stone_ani1, stone_ani2, ground_stone1, ground_stone2);
}

void SharkController::HideGroundStone() { boss_rules::HideGroundStone(*this, ground_stone1, ground_stone2); }

void SharkController::Dologic(float deltaTime) {
    EnemyController::Dologic(deltaTime);
    // Each skill has its own flag, clock and interval, so one that is cooling down does not hold
    // up the other two.
    boss_rules::TickSkill(rush_enable, cur_rush_time, rush_interval_time, deltaTime);
    boss_rules::TickSkill(missile_enable, cur_missile_time, missile_interval_time, deltaTime);
    boss_rules::TickSkill(dive_enable, cur_dive_time, dive_interval_time, deltaTime);
}

namespace {

// Without a target there is no sight, which also keeps the skills from being chosen. The line runs
// from centroid to centroid.
bool InSight(const SharkController& shark) {
    const ObjectController* target = shark.target_player.Get();
    return target && !GameSceneController::CheckBlockBetween(shark.centroid(), target->centroid());
}

} // namespace

bool SharkController::CouldEnterDiveState() const {
    // The flag and the squared distance come first; the costlier test for obstacles runs only when
    // both pass.
    return dive_enable && SqrDistanceFromPlayer() <= dive_range * dive_range && InSight(*this);
}

bool SharkController::CouldEnterMissileState() const {
    return missile_enable && SqrDistanceFromPlayer() <= missile_range * missile_range && InSight(*this);
}

bool SharkController::CouldEnterRushState() const {
    const float d = SqrDistanceFromPlayer();
    // The rush needs room to run, so its range is a ring: with limits of 3 and 10, the squared
    // distance must lie from 9 to 100, and a player 2 away (4) is too close.
    return rush_enable && d <= rush_range * rush_range && d >= rush_range_min * rush_range_min && InSight(*this);
}

// The order is the priority. The target is settled first, since the skill tests measure against
// it; rage goes ahead of the skills; and when several skills are ready at once, the dive beats the
// missile and the missile beats the rush. Chasing is what remains.
void SharkController::DetermineNormalState() {
    CheckTargetPlayer();
    if (!target_player) SetState(IDLE_STATE);
    else if (boss_rules::RageDue(*this)) SetState(HALF_HP_STATE);
    else if (CouldEnterDiveState()) SetState(SKILL_DIVE_STATE);
    else if (CouldEnterMissileState()) SetState(SKILL_MISSILE_STATE);
    else if (CouldEnterRushState()) SetState(SKILL_RUSH_STATE);
    else SetState(CATCHING_STATE);
}

// Never chosen: the boss has no blow of its own.
void SharkController::Fire() {
    ANI_CUR_ATTACK = ani_attack;
    AnimationUtil::CrossAnimate(game_object, ani_attack, engine::WrapMode::ClampForever);
}

void SharkController::FireUpdate(float) { AlwaysLookAtTarget(); }

// One entry point serves all three skills, so the state active at the moment of the call decides
// between a pulse and a missile. In other states it does nothing.
void SharkController::CheckHit() {
    if (enemyState == SKILL_RUSH_STATE) Pulse(rush_dmg_range, enemy_data.damage_val * rush_dmg_ratio);
    else if (enemyState == SKILL_DIVE_STATE) Pulse(dive_dmg_range, enemy_data.damage_val * dive_dmg_ratio);
    else if (enemyState == SKILL_MISSILE_STATE) LaunchMissile();
}

// Hurts opponents around the boss equally, without fall-off by distance, if they are in plain
// sight. A radius of 3 reaches a centroid 2.9 away (8.41 < 9) but not one at exactly 3. Victims
// are gathered as handles before the first blow, so one that disappears through an earlier blow is
// skipped.
void SharkController::Pulse(float radius, float damage) {
    const engine::Vector3 from = centroid();
    const auto victims = Opponents([&](ObjectController* c) {
        const engine::Vector3 d = c->centroid() - from;
        return glm::dot(d, d) < radius * radius && !GameSceneController::CheckBlockBetween(from, c->centroid());
    });
    for (const auto& v : victims)
        if (ObjectController* o = v.Get()) o->OnHit(damage, nullptr, this, o->centroid(), engine::Vector3(0, 1, 0));
}

// Launches from the weapon's place and rotation, or from the boss's own centroid and rotation when
// the weapon is missing. The template is the third accessory, so a shorter list gives no missile,
// just a logged error. An instance without a SharkProjectile is destroyed again, or it would stay
// in the world with nothing to fly it.
void SharkController::LaunchMissile() {
    ObjectController* target = target_player.Get();
    engine::GameObject* weapon = shark_fish.Get();
    engine::World* world = game_object->GetWorld();
    if (!target || !world) return;
    StopWeaponClips();
    const std::vector<std::string>& accessory = Accessory();
    const engine::Vector3 at = weapon ? weapon->transform->Position() : centroid();
    const engine::Quaternion turn = weapon ? weapon->transform->Rotation() : transform->Rotation();
    engine::GameObject* g = accessory.size() > 2 ? world->Instantiate(accessory[2], at, turn) : nullptr;
    auto* missile = g ? g->GetComponent<SharkProjectile>() : nullptr;
    if (!missile) {
        engine::Log::Error("shark: no missile template");
        if (g) world->Destroy(g);
        return;
    }
    // The direction is not normalised here; its length is the distance to the target.
    missile->launch_dir = target->centroid() - at;
    missile->fly_speed = kMissileSpeed;
    missile->life = kMissileLife;
    missile->damage = enemy_data.damage_val * missile_dmg_ratio;
    missile->object_controller = this;
    // The missile gets both the target's position at launch and its transform, which goes on
    // moving with the target.
    missile->targetPos = target->centroid();
    missile->target_trans = target->transform;
    AnimationUtil::PlayAnimate(g, kWeaponClip, engine::WrapMode::Loop);
}

void SharkController::StopWeaponClips() { AnimationUtil::Stop(shark_fish.Get()); }

void SharkController::PlayWeaponClip() {
    StopWeaponClips();
    AnimationUtil::PlayAnimate(shark_fish.Get(), kWeaponClip, engine::WrapMode::Loop);
}

std::string SharkController::HurtClip(int draw) {
    // The remainder spreads the draws over three clips: a draw of 7 leaves 1 and gives
    // ani_damage_2.
    switch (draw % 3) {
    case 0: return ani_damage_1;
    case 1: return ani_damage_2;
    default: return ANI_INJURED;
    }
}

void SharkController::PlayHalfHpEffect() {
    EnemyController::PlayHalfHpEffect();
    PlayRoarAndAura();
    boss_rules::PlayRageShow(*this, "Zombie_Guter_Tennung_Camera_Bellow01");
}

void SharkController::OnHalfHpEffOver() {
    EnemyController::OnHalfHpEffOver();
    StopRoar();
}

void SharkController::OnShowOver() { SetActive(shark_fish.Get(), true); }

void SharkController::OnSharkHideWeapon() { SetActive(shark_fish.Get(), false); }

// Fin and collider are opposites: while the fin shows, the body's collider is off and cannot be
// hit through it. Hiding the fin makes the body solid again.
void SharkController::ShowSharkFin(bool show) {
    SetActive(shark_fin.Get(), show);
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(!show);
}

void SharkController::ShowSharkBody(bool show) {
    // Showing the body brings back the weapon too, even if OnSharkHideWeapon had hidden it before.
    for (const auto& part : rend_obj_list) SetActive(part.Get(), show);
}

void SharkController::ShowSharkRushEff(bool show) { SetActive(rush_eff_obj.Get(), show); }

void SharkController::ShowSharkDivingEff(bool show) { SetActive(diving_eff_obj.Get(), show); }

void SharkController::HideSharkDiveOutEff() { StopParticles(dive_out_eff_obj.Get()); }

void SharkController::ShowSharkDiveOutEff() {
    PlayParticles(dive_out_eff_obj.Get());
    // The effect is stopped by name after 2 seconds, so the caller need not keep track of it.
    Invoke("HideSharkDiveOutEff", 2);
}

void SharkController::OnSharkRushReady() {
    if (nav_pather) {
        // The goal is fixed once, so a player who steps aside is not followed. Without a target
        // the goal is the boss's own position, and OnRushUpdate reports arrival at once.
        rush_target = target_player ? target_player->transform->Position() : transform->Position();
        nav_pather->SetTargetPosition(rush_target);
        nav_pather->SetSpeed(enemy_data.move_speed * rush_speed_ratio);
    }
    JustRushTo(true);
    SetPathCatchState(true);
}

bool SharkController::OnRushUpdate(float) const {
    const engine::Vector3 d = transform->Position() - rush_target;
    // Arrival means less than 1 unit from the goal, height included; squared, the limit is still
    // 1.
    return glm::dot(d, d) < 1;
}

void SharkController::OnSharkRushEnd() {
    // Without this the boss would go on chasing at rush speed, because OnSharkRushReady raised it
    // on the shared nav_pather.
    if (nav_pather) nav_pather->SetSpeed(enemy_data.move_speed);
    JustRushTo(false);
    SetActive(rush_eff_obj.Get(), false);
    SetActive(diving_eff_obj.Get(), false);
}

// Raises the speed and swaps the body for the fin. Until OnSharkDiveEnd runs, the boss stays
// hidden, fast and without his collider.
void SharkController::OnSharkDiveReady() {
    if (nav_pather) nav_pather->SetSpeed(enemy_data.move_speed * dive_speed_ratio);
    ShowSharkFin(true);
    SetActive(diving_eff_obj.Get(), true);
    ShowSharkBody(false);
}

// Undoes the four changes of OnSharkDiveReady; the call that hides the fin is also what turns the
// collider back on.
void SharkController::OnSharkDiveEnd() {
    if (nav_pather) nav_pather->SetSpeed(enemy_data.move_speed);
    ShowSharkFin(false);
    SetActive(diving_eff_obj.Get(), false);
    ShowSharkBody(true);
}
