/*
 * Runs the whirlwind, enchant, scarecrow and robot skills together with the player states that
 * show them. Init binds a skill to its avatar, and OnSkillConjure sets the matching fire state on
 * it. From then on the state works: entry hides the weapon and starts the clip, the per-tick logic
 * looks for the end, and exit shows the weapon again. The whirlwind ends by a timer and deals its
 * damage in ticks, while the other three end at a fraction of their clip. Skills and states that
 * lack the right avatar skip the avatar's steps.
 */
#include "player/avatars/Skills.h"

#include <algorithm>
#include <vector>

#include "audio/AnimationUtil.h"
#include "data/GameConfig.h"
#include "data/SkillData.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "player/EnemyActor.h"
#include "player/avatars/Avatars.h"
#include "scene/GameSceneController.h"

using engine::Vector3;
using engine::WrapMode;

namespace {
template <class T> T* AvatarOf(ObjectController* owner) {
    // IsA makes the cast valid, which static_cast would not check by itself. Null and foreign
    // owners give null.
    return owner && owner->GetType().IsA(T::StaticType()) ? static_cast<T*>(owner) : nullptr;
}

// The kinds keep their avatar; a wrong owner only logs.
template <class T> T* BindOwner(ObjectController* owner, const char* error) {
    T* avatar = AvatarOf<T>(owner);
    if (!avatar) engine::Log::Error(error);
    return avatar;
}

float Sqr(const Vector3& v) { return glm::dot(v, v); }

// A copy, since a hit may take an enemy out of the registry.
std::vector<EnemyActor*> Enemies(const GameSceneController& scene) {
    std::vector<EnemyActor*> out;
    for (const auto& [id, e] : scene.Enemy_Set)
        if (e) out.push_back(e);
    return out;
}

// Plays a skill clip once and holds it, the weapon in hand hidden.
void StartSkillClip(PlayerController* p, const char* clip) {
    // The caller's OnExitState has to show the weapon again. Stopping the running clips first
    // keeps them from mixing with the skill clip.
    p->ShowCurWeapon(false);
    AnimationUtil::Stop(p->game_object);
    AnimationUtil::PlayAnimate(p->game_object, clip, WrapMode::ClampForever);
}

void EndAt(PlayerController* p, const char* clip, float fraction) {
    // The player picks the next fire state itself. A fraction below 1 cuts the tail of the clip:
    // at 0.85 a clip of 2 seconds is left after 1.7.
    if (AnimationUtil::IsAnimationPlayedPercentage(p->game_object, clip, fraction)) p->CalculateSetFireState();
}
} // namespace

// Whirlwind ----------------------------------------------------------------------------------

void SkillWhirlwinController::Init(SkillData* data, ObjectController* owner) {
    // The base runs first, then the avatar is bound and the damage of one tick is worked out from
    // the record.
    SkillController::Init(data, owner);
    human = BindOwner<HumanController>(owner, "SkillWhirlwinController owner error.");
    // The record's damage spread over the life_time / frequency_val ticks of one whirlwind; a
    // table with no life time deals nothing rather than dividing by zero.
    damage_val = data && data->life_time > 0 ? data->damage_val / data->life_time * data->frequency_val : 0;
    engine::Log::Info("SkillWhirlwinController damage_val:", damage_val);
}

void SkillWhirlwinController::OnSkillConjure() {
    SkillController::OnSkillConjure();
    // The cast itself hits nothing; hits come later through OnSkilllogic.
    if (human) human->SetFireState(human->WHIRLWIND_SKILL_STATE);
}

void SkillWhirlwinController::OnSkilllogic(float deltaTime) {
    cur_whirlwind_time += deltaTime;
    // At most one tick per call, and the overshoot is dropped: a step of 1.2 with frequency_val
    // 0.5 gives one tick, not two.
    if (skill_data && cur_whirlwind_time >= skill_data->frequency_val) {
        cur_whirlwind_time = 0;
        CheckSkillHit();
    }
}

void SkillWhirlwinController::CheckSkillHit() {
    GameSceneController* scene = GameSceneController::Instance();
    // Covers a skill bound to the wrong owner as well as a missing scene or record.
    if (!scene || !human || !skill_data) return;
    const float range = skill_data->range_val;
    const Vector3 me = human->centroid();
    // Enemies: no line-of-sight test.
    for (EnemyActor* e : Enemies(*scene)) {
        const Vector3 c = e->centroid();
        // Strictly inside the range, measured between centroids.
        if (glm::length(c - me) < range) e->OnHit(damage_val, nullptr, human, c, Vector3(0, -1, 0));
    }
    // Copied handles keep the loop valid when a hit takes a box off the scene's list; a handle
    // that has gone empty is skipped.
    std::vector<engine::Handle<engine::GameObject>> boxes = scene->wood_box_list;
    for (const auto& h : boxes) {
        auto* box = h ? h->GetComponent<WoodBoxController>() : nullptr;
        if (!box) continue;
        const Vector3 c = box->centroid();
        // Boxes need a free line to the avatar, and that check is made after the distance test has
        // passed. Squares are compared to save the root.
        if (Sqr(c - me) < range * range && !GameSceneController::CheckBlockBetween(me, c))
            box->OnHit(damage_val, nullptr, human, c, me - c);
    }
}

// Enchant ------------------------------------------------------------------------------------

void SkillEnchantController::Init(SkillData* data, ObjectController* owner) {
    SkillController::Init(data, owner);
    doctor = BindOwner<DoctorController>(owner, "SkillEnchantController owner error.");
}

void SkillEnchantController::OnSkillConjure() {
    SkillController::OnSkillConjure();
    if (doctor) doctor->SetFireState(doctor->ENCHANT_SKILL_STATE);
    engine::Log::Info("SkillEnchantController OnSkillConjure");
}

bool SkillEnchantController::EnableEnchantMonst(EnemyType enemy_type) const {
    const GameConfig* config = GameConfig::Instance();
    // Without configuration or record nothing can be enchanted.
    if (!config || !skill_data) return false;
    const auto& list = config->Skill_Enchant_Monster_List;
    // Level 0 allows one entry and level 2 allows three, capped at the list's size. The max with 0
    // must come before the cast, or a negative sum would turn into a huge unsigned count.
    const size_t count = std::min(list.size(), static_cast<size_t>(std::max(skill_data->level + 1, 0)));
    // The order of the list matters, since the search stops after the first count entries. Getting
    // the end of that stretch back means not found.
    return std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count), enemy_type) !=
           list.begin() + static_cast<std::ptrdiff_t>(count);
}

// Scarecrow and robot ------------------------------------------------------------------------

void SkillScarecrowController::Init(SkillData* data, ObjectController* owner) {
    SkillController::Init(data, owner);
    cowboy = BindOwner<CowboyController>(owner, "SkillScarecrowController owner error.");
}

void SkillScarecrowController::OnSkillConjure() {
    SkillController::OnSkillConjure();
    // The base cast has run by now, with or without a Cowboy; just the state change depends on
    // one.
    if (cowboy) cowboy->SetFireState(cowboy->SCARECROW_SKILL_STATE);
}

void SkillBaseballRobotController::Init(SkillData* data, ObjectController* owner) {
    SkillController::Init(data, owner);
    mike = BindOwner<MikeController>(owner, "SkillBaseballRobotController owner error.");
}

void SkillBaseballRobotController::OnSkillConjure() {
    SkillController::OnSkillConjure();
    // The robot itself is left to the state's entry, which calls OnBaseballRobotSkill.
    if (mike) mike->SetFireState(mike->BASEBALL_ROBOT_SKILL_STATE);
    engine::Log::Info("SkillBaseballRobotController");
}

// Skill states -------------------------------------------------------------------------------

void PlayerWhirlwindState::OnEnterState() {
    // The life time is read along with the avatar on the first entry and kept for later ones. With
    // no skill or record it stays 0, and the state ends on its first tick.
    if (!human) {
        human = AvatarOf<HumanController>(m_player);
        if (human)
            if (SkillController* s = human->Skill("Whirlwind"); s && s->skill_data) skill_life_time = s->skill_data->life_time;
    }
    m_player->ShowCurWeapon(false);
    // The object is used again for later casts, so the time of the last one must be cleared.
    cur_skill_time = 0;
    AnimationUtil::Stop(m_player->game_object);
    // Looped because the timer, not the clip's length, decides how long the whirlwind lasts.
    AnimationUtil::PlayAnimate(m_player->game_object, HumanController::ANI_WHIRLWIND, WrapMode::Loop);
    if (human) human->ShowWhirlwindEff();
}

void PlayerWhirlwindState::DoStateLogic(float deltaTime) {
    // Comes before the time test, so the tick that ends the state still counts for the hits.
    if (human) human->OnWhirlwindLogic(deltaTime);
    cur_skill_time += deltaTime;
    if (cur_skill_time >= skill_life_time) m_player->SetFireState(m_player->IDLE_SHOOT_STATE);
}

void PlayerWhirlwindState::OnExitState() {
    // Undoes the entry's effect and hidden weapon, also when another state cuts the whirlwind
    // short.
    if (human) human->HideWhirlwindEff();
    m_player->ShowCurWeapon(true);
}

void PlayerEnchantState::OnEnterState() {
    // Looked up once and kept. With another avatar the clip is still played, without the gun.
    if (!doctor) doctor = AvatarOf<DoctorController>(m_player);
    m_player->ShowCurWeapon(false);
    if (doctor) doctor->ShowEnchantGun();
    AnimationUtil::Stop(m_player->game_object);
    AnimationUtil::PlayAnimate(m_player->game_object, DoctorController::ANI_ENCHANT, WrapMode::ClampForever);
}

// The clip is clamped, so its pose holds until this test passes.
void PlayerEnchantState::DoStateLogic(float) { EndAt(m_player, DoctorController::ANI_ENCHANT, 0.95f); }

void PlayerEnchantState::OnExitState() {
    m_player->ShowCurWeapon(true);
    if (doctor) doctor->HideEnchantGun();
}

void PlayerScarecrowState::OnEnterState() {
    if (!cowboy) cowboy = AvatarOf<CowboyController>(m_player);
    // The clip is started before the avatar's hook, so the hook finds it already running.
    StartSkillClip(m_player, CowboyController::ANI_SCARECROW);
    if (cowboy) cowboy->OnScarecrowSkillStart();
}

void PlayerScarecrowState::DoStateLogic(float) { EndAt(m_player, CowboyController::ANI_SCARECROW, 0.85f); }

void PlayerScarecrowState::OnExitState() {
    // Called on every exit, including one that comes before 0.85 of the clip was played.
    if (cowboy) cowboy->OnScarecrowSkillEnd();
    m_player->ShowCurWeapon(true);
}

void PlayerBaseballRobotState::OnEnterState() {
    if (!mike) mike = AvatarOf<MikeController>(m_player);
    StartSkillClip(m_player, MikeController::ANI_BASE_BALL_ROBOT);
    // Partner of OnBaseballRobotSkillEnd in OnExitState; the two must stay paired.
    if (mike) mike->OnBaseballRobotSkill();
}

void PlayerBaseballRobotState::DoStateLogic(float) { EndAt(m_player, MikeController::ANI_BASE_BALL_ROBOT, 0.85f); }

void PlayerBaseballRobotState::OnExitState() {
    m_player->ShowCurWeapon(true);
    if (mike) mike->OnBaseballRobotSkillEnd();
}
