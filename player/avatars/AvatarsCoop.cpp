/*
 * Gives the teammate avatars their skill props and runs the coop states that show a skill. Awake
 * makes one skill state and, where the avatar carries a prop, finds or spawns it. On entry a state
 * casts m_player to its avatar kind, hides the weapon and plays the skill clip; except for the
 * grenade, the avatar also shows its prop or summons its guardian. Exit brings the weapon back and
 * undoes or finishes that work. Hits, grenade and guardians go through the SkillController found
 * by name in skill_set. A missing prop, bone or skill leaves a null that is tested or handed on to
 * coop_skill.
 */
#include "player/avatars/AvatarsCoop.h"

#include "audio/AnimationUtil.h"
#include "data/SkillData.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "player/avatars/Avatars.h"
#include "player/avatars/GuardianCoopControllers.h"
#include "player/avatars/SkillCoopControllers.h"

using engine::Quaternion;
using engine::Vector3;
using engine::WrapMode;

ENGINE_DEFINE_COMPONENT(HumanCoopController) { b.Field("chaisaw_ref", &HumanCoopController::chaisaw_ref); }
ENGINE_DEFINE_COMPONENT(DoctorCoopController) { b.Field("enchant_gun_ref", &DoctorCoopController::enchant_gun_ref); }
ENGINE_DEFINE_COMPONENT(SwatCoopController) { b.Field("grenade_obj", &SwatCoopController::grenade_obj); }
ENGINE_DEFINE_COMPONENT(MikeCoopController) { b.Field("baseball_robot_obj", &MikeCoopController::baseball_robot_obj); }
ENGINE_DEFINE_COMPONENT(CowboyCoopController) { b.Field("scarecrow_obj", &CowboyCoopController::scarecrow_obj); }

namespace {
const Quaternion kNoRotation(1, 0, 0, 0);

// Null comes back both for an empty path and for a failed creation, but only the failure is
// logged. The object starts without a parent, so a caller that wants it on a bone attaches it
// afterwards.
engine::GameObject* Spawn(const std::string& path, const Vector3& pos, const Quaternion& rot) {
    if (path.empty()) return nullptr;
    engine::GameObject* obj = engine::World::Current()->Instantiate(path, pos, rot, nullptr);
    if (!obj) engine::Log::Error("cannot create ", path);
    return obj;
}

SkillController* SkillOf(const PlayerController& p, const std::string& name) {
    auto it = p.skill_set.find(name);
    return it == p.skill_set.end() ? nullptr : it->second.get();
}

// Made with the coop flag and kept beside the other states, but left out of the state table:
// the member's fire state value never names it, only the skill replica enters it.
PlayerState* MakeSkillState(PlayerCoopController* self, std::vector<std::unique_ptr<PlayerState>>& owned,
                            PlayerStateType type) {
    // The list owns the state on the heap, so the raw pointer handed back stays good when later
    // states make the vector grow.
    owned.push_back(PlayerState::Create(type, self, true));
    return owned.back().get();
}

void SetParticles(engine::GameObject* obj, bool play) {
    if (!obj) return;
    for (auto* ps : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (play) {
            ps->Play();
        } else {
            ps->Stop();
            ps->Clear();
        }
    }
}

// The skill states' common start: the weapon put away, every clip stopped, the skill clip.
void StartSkillClip(PlayerController* p, const char* clip, WrapMode wrap) {
    // The OnExitState of each skill state calls ShowCurWeapon(true) to undo this; a new state that
    // starts here has to do the same.
    p->ShowCurWeapon(false);
    AnimationUtil::Stop(p->game_object);
    AnimationUtil::PlayAnimate(p->game_object, clip, wrap);
}

// Where the local state would pick the next fire state; a teammate's choice does nothing, so
// the clip holds its last frame until the member's next state arrives.
void ChooseAt(PlayerController* p, const char* clip, float fraction) {
    // With a clip of 2 s and a fraction of 0.85 the choice is called for at 1.7 s. Nothing here
    // remembers that it was made, so the call can repeat frame after frame while the state lasts.
    if (AnimationUtil::IsAnimationPlayedPercentage(p->game_object, clip, fraction)) p->CalculateSetFireState();
}

// Gives null when the player is another avatar kind, so the states test the result before using it
// and still play their clip.
template <class T> T* OwnerOf(PlayerController* p) { return dynamic_cast<T*>(p); }
} // namespace

// Human --------------------------------------------------------------------------------------

void HumanCoopController::Awake() {
    PlayerCoopController::Awake();
    WHIRLWIND_SKILL_STATE = MakeSkillState(this, owned_states_, PlayerStateType::Whirlwind);
    // The effect is a child the avatar already has, unlike the chainsaw, which is spawned. Without
    // that child whirlwind_obj stays empty, and showing or hiding skips it.
    if (engine::Transform* t = transform->Find("xuanfengzhan")) whirlwind_obj = t->game_object;
    if (!chaisaw_ref.empty()) {
        engine::Transform* bone = transform->Find(avatar_paths::kRightProp);
        const Vector3 at = bone ? bone->Position() : transform->Position();
        if (engine::GameObject* saw = Spawn(chaisaw_ref, at, kNoRotation)) {
            saw->transform->SetParent(bone ? bone : transform, true);
            // Set after the attachment, so the 90 degrees about x are relative to the bone and
            // follow it.
            saw->transform->SetLocalEulerAngles(Vector3(90, 0, 0));
            chaisaw_obj = saw;
        }
    }
    // Comes last, since the saw has to exist before it can be hidden; both props then wait for
    // ShowWhirlwindEff.
    HideWhirlwindEff();
}

void HumanCoopController::ResetRenderSet() {
    AddRevivalFlash(*this, {"Avatar_Joe_H_Body", "Avatar_Joe_H_Head", "Avatar_Joe_H_Neck"});
}

void HumanCoopController::ShowWhirlwindEff() {
    if (whirlwind_obj) {
        // Switched on before the particles are played; HideWhirlwindEff takes the reverse order
        // and stops them while the object is still active.
        whirlwind_obj->SetActive(true);
        SetParticles(whirlwind_obj.Get(), true);
    }
    if (chaisaw_obj) chaisaw_obj->SetActive(true);
}

void HumanCoopController::HideWhirlwindEff() {
    if (whirlwind_obj) {
        SetParticles(whirlwind_obj.Get(), false);
        whirlwind_obj->SetActive(false);
    }
    if (chaisaw_obj) chaisaw_obj->SetActive(false);
}

// Called by PlayerWhirlwindCoopState each time its logic runs; the hits are the skill's own work,
// and without this skill in skill_set nothing happens.
void HumanCoopController::OnWhirlwindLogic(float deltaTime) {
    if (SkillController* s = SkillOf(*this, "Whirlwind")) s->OnSkilllogic(deltaTime);
}

// Doctor -------------------------------------------------------------------------------------

void DoctorCoopController::Awake() {
    PlayerCoopController::Awake();
    ENCHANT_SKILL_STATE = MakeSkillState(this, owned_states_, PlayerStateType::Enchant);
    if (!enchant_gun_ref.empty()) {
        engine::Transform* bone = transform->Find(avatar_paths::kRightProp);
        if (engine::GameObject* gun = Spawn(enchant_gun_ref, Vector3(0), kNoRotation)) {
            gun->transform->SetParent(bone ? bone : transform, false);
            // The gun is spawned at the world origin, so its local position and rotation are
            // cleared here to seat it exactly on the bone.
            gun->transform->SetLocalPosition(Vector3(0));
            gun->transform->SetLocalRotation(kNoRotation);
            enchant_gun_obj = gun;
            // Looked up under the gun, not the avatar, so it can be found only once the gun
            // exists, and stays empty without one.
            enchant_gun_fire_ori = gun->transform->Find("fire_ori");
        }
    }
    HideEnchantGun();
}

void DoctorCoopController::ResetRenderSet() {
    AddRevivalFlash(*this, {"Avatar_Doctor_H_Body", "Avatar_Doctor_H_Head", "Avatar_Doctor_H_Neck", "Avatar_Doctor_H_01"});
}

void DoctorCoopController::ShowEnchantGun() {
    if (enchant_gun_obj) enchant_gun_obj->SetActive(true);
}
void DoctorCoopController::HideEnchantGun() {
    if (enchant_gun_obj) enchant_gun_obj->SetActive(false);
}

// Swat ---------------------------------------------------------------------------------------

void SwatCoopController::Awake() {
    PlayerCoopController::Awake();
    GRENADE_SKILL_STATE = MakeSkillState(this, owned_states_, PlayerStateType::Grenade);
    right_hand = transform->Find(avatar_paths::kRightHand);
}

void SwatCoopController::ResetRenderSet() {
    AddRevivalFlash(*this, {"Avatar_Swat_H_01_Body", "Avatar_Swat_H_01_Head", "Avatar_Swat_H_01_Neck", "Avatar_Swat_H_01"});
}

// The skill state only plays the clip; OnGrenadeThrowEvent calls this at the moment the clip
// marks, so a clip without that event throws nothing.
void SwatCoopController::SpawnGrenade() {
    coop_skill::ThrowGrenade(*this, right_hand.Get(), grenade_obj, SkillOf(*this, "Grenade"));
}

// Mike ---------------------------------------------------------------------------------------

void MikeCoopController::Awake() {
    PlayerCoopController::Awake();
    BASEBALL_ROBOT_SKILL_STATE = MakeSkillState(this, owned_states_, PlayerStateType::BaseballRobot);
}

void MikeCoopController::ResetRenderSet() {
    AddRevivalFlash(*this, {"Avatar_Mike_H_Body", "Avatar_Mike_H_Head", "Avatar_Mike_H_Neck", "Avatar_Mike_H_01"});
}

// Placed beside Mike, then left standing in the world; it stays idle until the clip ends.
void MikeCoopController::OnBaseballRobotSkill() {
    coop_skill::SummonRobot(*this, baseball_robot_obj, SkillOf(*this, "BaseballRobot"));
    // Movement is held from here until OnBaseballRobotSkillEnd; the two calls have to stay paired
    // or Mike stays limited.
    is_limit_move = true;
}

// Called from the state's exit, so a robot placed on entry is activated even when the member's
// next state cuts the clip short.
void MikeCoopController::OnBaseballRobotSkillEnd() {
    is_limit_move = false;
    coop_skill::ActivateRobot(*this);
}

// Cowboy -------------------------------------------------------------------------------------

void CowboyCoopController::Awake() {
    PlayerCoopController::Awake();
    SCARECROW_SKILL_STATE = MakeSkillState(this, owned_states_, PlayerStateType::Scarecrow);
}

void CowboyCoopController::SetAvatarData(AvatarData* data) {
    if (engine::Transform* cap = transform->Find(avatar_paths::kCowboyCap)) cowboy_cap = cap->game_object;
    PlayerCoopController::SetAvatarData(data);
}

void CowboyCoopController::ResetRenderSet() {
    // The cap's mesh lies one level below the cap node, so its path is put together from the two
    // names.
    AddRevivalFlash(*this, {"Avatar_Cowboy_H_Body", "Avatar_Cowboy_H_Head", "Avatar_Cowboy_H_Neck", "Avatar_Cowboy_H_02",
                            std::string(avatar_paths::kCowboyCap) + "/Cowboy_01_High"});
}

// Carried by the Cowboy while the clip plays, then left where it stands.
void CowboyCoopController::OnScarecrowSkillStart() {
    coop_skill::SummonScarecrow(*this, scarecrow_obj, SkillOf(*this, "Scarecrow"));
    SetLimitMove(true);
}

void CowboyCoopController::OnScarecrowSkillEnd() {
    coop_skill::ReleaseGuardian(*this);
    SetLimitMove(false);
}

void CowboyCoopController::OnRemoteScarecrowTriger() {
    // The handle gives null once the scarecrow is gone, and GetComponent gives null for another
    // kind of guardian; a late message is then dropped.
    engine::GameObject* obj = cur_guardian_obj.Get();
    if (auto* crow = obj ? obj->GetComponent<ScarecrowCoopController>() : nullptr) crow->OnRemoteScarecrowTriger();
}

// Skill states ---------------------------------------------------------------------------------

std::unique_ptr<PlayerState> MakePlayerSkillCoopState(PlayerStateType type) {
    // A new skill kind needs its case here besides its MakeSkillState call in Awake; the default
    // gives null.
    switch (type) {
    case PlayerStateType::Whirlwind: return std::make_unique<PlayerWhirlwindCoopState>();
    case PlayerStateType::Scarecrow: return std::make_unique<PlayerScarecrowCoopState>();
    case PlayerStateType::BaseballRobot: return std::make_unique<PlayerBaseballRobotCoopState>();
    case PlayerStateType::Grenade: return std::make_unique<PlayerGrenadeCoopState>();
    case PlayerStateType::Enchant: return std::make_unique<PlayerEnchantCoopState>();
    default: return nullptr;
    }
}

// The whirlwind lasts until the member's next state: no time-out here.
void PlayerWhirlwindCoopState::OnEnterState() {
    // Cast once and kept: each controller makes its own state in Awake, so the owner does not
    // change between entries.
    if (!human) human = OwnerOf<HumanCoopController>(m_player);
    StartSkillClip(m_player, HumanCoopController::ANI_WHIRLWIND, WrapMode::Loop);
    if (human) human->ShowWhirlwindEff();
}

void PlayerWhirlwindCoopState::DoStateLogic(float deltaTime) {
    if (human) human->OnWhirlwindLogic(deltaTime);
}

void PlayerWhirlwindCoopState::OnExitState() {
    if (human) human->HideWhirlwindEff();
    m_player->ShowCurWeapon(true);
}

void PlayerScarecrowCoopState::OnEnterState() {
    if (!cowboy) cowboy = OwnerOf<CowboyCoopController>(m_player);
    StartSkillClip(m_player, CowboyCoopController::ANI_SCARECROW, WrapMode::ClampForever);
    if (cowboy) cowboy->OnScarecrowSkillStart();
}

void PlayerScarecrowCoopState::DoStateLogic(float) { ChooseAt(m_player, CowboyCoopController::ANI_SCARECROW, 0.85f); }

void PlayerScarecrowCoopState::OnExitState() {
    if (cowboy) cowboy->OnScarecrowSkillEnd();
    m_player->ShowCurWeapon(true);
}

void PlayerBaseballRobotCoopState::OnEnterState() {
    if (!mike) mike = OwnerOf<MikeCoopController>(m_player);
    StartSkillClip(m_player, MikeCoopController::ANI_BASE_BALL_ROBOT, WrapMode::ClampForever);
    if (mike) mike->OnBaseballRobotSkill();
}

void PlayerBaseballRobotCoopState::DoStateLogic(float) {
    ChooseAt(m_player, MikeCoopController::ANI_BASE_BALL_ROBOT, 0.85f);
}

void PlayerBaseballRobotCoopState::OnExitState() {
    m_player->ShowCurWeapon(true);
    if (mike) mike->OnBaseballRobotSkillEnd();
}

// The whole-body throw: the grenade leaves on the clip's event.
void PlayerGrenadeCoopState::OnEnterState() {
    if (!swat) swat = OwnerOf<SwatCoopController>(m_player);
    StartSkillClip(m_player, SwatCoopController::ANI_GRENADE, WrapMode::ClampForever);
}

void PlayerGrenadeCoopState::DoStateLogic(float) { ChooseAt(m_player, SwatCoopController::ANI_GRENADE, 0.85f); }

void PlayerGrenadeCoopState::OnExitState() { m_player->ShowCurWeapon(true); }

// The love gun comes out before the clips stop; the clip plays on the whole body.
void PlayerEnchantCoopState::OnEnterState() {
    if (!doctor) doctor = OwnerOf<DoctorCoopController>(m_player);
    if (doctor) doctor->ShowEnchantGun();
    StartSkillClip(m_player, DoctorCoopController::ANI_ENCHANT, WrapMode::ClampForever);
}

// The choice comes later than at the 0.85 of the other clamped clips: for a 2 s clip, at 1.9 s.
void PlayerEnchantCoopState::DoStateLogic(float) { ChooseAt(m_player, DoctorCoopController::ANI_ENCHANT, 0.95f); }

void PlayerEnchantCoopState::OnExitState() {
    m_player->ShowCurWeapon(true);
    if (doctor) doctor->HideEnchantGun();
}
