/*
 * Implements the avatars' side of their skills. Awake builds the skill's player state and finds or
 * spawns its props, which stay hidden until they are shown; the later calls show effects, fire the
 * charming shot, throw the grenade, or place and release a guardian. Skill numbers are read from
 * the controllers in skill_set, and templates are named by string fields bound in the component
 * definitions. Mike and the Cowboy share the single guardian slot of the base class, so placing a
 * new guardian first retires the old one. Start and end calls come in pairs, because the start
 * limits movement and the end releases it.
 */
#include "player/avatars/Avatars.h"

#include <algorithm>

#include "audio/AnimationUtil.h"
#include "audio/GameAudioBehaviours.h"
#include "data/EnemyTypeName.h"
#include "data/GameConfig.h"
#include "data/SkillData.h"
#include "enemies/EnemyController.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "player/PhysicsLayer.h"
#include "player/ShaderColorFlash.h"
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "player/avatars/GuardianForceController.h"
#include "player/avatars/Skills.h"
#include "scene/GameSceneController.h"
#include "weapons/FireLineScript.h"
#include "weapons/ProjectileController.h"

using engine::Quaternion;
using engine::Vector3;

ENGINE_DEFINE_COMPONENT(AvatarController) {}
// The bound name is how template data reaches the member, so renaming it here without changing the
// data leaves the reference empty.
ENGINE_DEFINE_COMPONENT(HumanController) { b.Field("chaisaw_ref", &HumanController::chaisaw_ref); }
ENGINE_DEFINE_COMPONENT(DoctorController) {
    b.Field("enchant_gun_ref", &DoctorController::enchant_gun_ref);
    b.Field("enchant_bullet_ref", &DoctorController::enchant_bullet_ref);
    b.Field("enchant_eff_ref", &DoctorController::enchant_eff_ref);
}
ENGINE_DEFINE_COMPONENT(SwatController) {
    b.Field("grenade_obj", &SwatController::grenade_obj);
    // Bound by name because SetAvatarData schedules it through Invoke with the same string; the
    // two must match.
    b.Method("ShowSwatShieldEff", &SwatController::ShowSwatShieldEff);
}
ENGINE_DEFINE_COMPONENT(MikeController) { b.Field("baseball_robot_obj", &MikeController::baseball_robot_obj); }
ENGINE_DEFINE_COMPONENT(CowboyController) { b.Field("scarecrow_obj", &CowboyController::scarecrow_obj); }

namespace {
// Identity quaternion: the constructor takes w first.
const Quaternion kNoRotation(1, 0, 0, 0);

engine::GameObject* Spawn(const std::string& path, const Vector3& pos, const Quaternion& rot,
                          engine::Transform* parent = nullptr) {
    // An empty path means the template names no such prop, so it is skipped silently. A path that
    // cannot be created is logged. Both give null, which callers must handle.
    if (path.empty()) return nullptr;
    engine::GameObject* obj = engine::World::Current()->Instantiate(path, pos, rot, parent);
    if (!obj) engine::Log::Error("cannot create ", path);
    return obj;
}

// Limits a clip to the spine and below, so the legs keep the movement clip.
void MixAtSpine(engine::GameObject* body, const std::string& clip, engine::Transform* spine) {
    auto* anim = body->GetComponent<engine::Animation>();
    // Without an animation component or a spine the clip is left unrestricted.
    if (!anim || !spine) return;
    if (engine::AnimationState* s = anim->GetState(clip)) s->AddMixingTransform(spine);
}

void SetParticles(engine::GameObject* obj, bool play) {
    if (!obj) return;
    // The argument includes inactive children, so effects nested under hidden nodes are switched
    // too.
    for (auto* ps : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (play) {
            ps->Play();
        } else {
            ps->Stop();
            // Stop only ends emission. Clear also drops the particles still alive, so none are
            // left over when the effect is shown again.
            ps->Clear();
        }
    }
}
} // namespace

// Shared -------------------------------------------------------------------------------------

void AddRevivalFlash(PlayerController& avatar, const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        // Parts are looked up as paths below the avatar root. One that is missing or has no
        // renderer is skipped, since models need not have every part.
        engine::Transform* t = avatar.transform->Find(part);
        auto* renderer = t ? t->GetComponent<engine::Renderer>() : nullptr;
        if (!renderer) continue;
        // The record may be set again (a teammate's replay): one flash per part.
        if (std::any_of(avatar.avatar_render_set.begin(), avatar.avatar_render_set.end(),
                        [&](const auto& h) { return h.Get() == renderer; }))
            continue;
        // A flash component already on the part is reused and its settings are overwritten.
        auto* flash = renderer->game_object->GetComponent<ShaderColorFlash>();
        if (!flash) flash = renderer->game_object->AddComponent<ShaderColorFlash>();
        flash->start_color = engine::Color(1, 1, 1, 1);
        // White at both ends, so only the alpha changes: from 1 down to 100/255, about 0.39.
        flash->end_color = engine::Color(1, 1, 1, 100.0f / 255.0f);
        flash->flash_interval = 0.3f;
        avatar.avatar_render_set.emplace_back(renderer);
    }
}

// Only adds to the render set; entries already there stay. FlashParts is virtual, so each avatar
// supplies its own list.
void AvatarController::ResetRenderSet() { AddRevivalFlash(*this, FlashParts()); }

SkillController* AvatarController::Skill(const std::string& name) const {
    // Uses find rather than the index operator, which would insert an empty entry for an unknown
    // name. The returned pointer is still owned by skill_set, so callers must not delete or
    // outlive it.
    auto it = skill_set.find(name);
    return it == skill_set.end() ? nullptr : it->second.get();
}

void AvatarController::RemoveCurGuardian() {
    engine::GameObject* old = cur_guardian_obj.Get();
    // The slot is emptied before the removal starts, so the caller can store a new guardian at
    // once while the old one is still going away.
    cur_guardian_obj = nullptr;
    if (!old) return;
    // The coroutine is started on the guardian itself, not on the avatar. An object without this
    // component is only forgotten, not removed.
    if (auto* g = old->GetComponent<GuardianForceController>()) g->StartCoroutine(g->RemoveOnTime(0.1f));
}

// Human --------------------------------------------------------------------------------------

void HumanController::Awake() {
    PlayerController::Awake();
    WHIRLWIND_SKILL_STATE = MakeState(PlayerStateType::Whirlwind);
    // The effect is a node of the model, unlike the saw, which is spawned. If it is missing, the
    // show and hide calls skip it.
    if (engine::Transform* t = transform->Find("xuanfengzhan")) whirlwind_obj = t->game_object;
    if (!chaisaw_ref.empty()) {
        engine::Transform* bone = transform->Find(avatar_paths::kRightProp);
        // The saw is spawned at the hand bone and then attached with its world position kept, so
        // it stays on the bone. Without the bone it hangs from the avatar's root.
        const Vector3 at = bone ? bone->Position() : transform->Position();
        if (engine::GameObject* saw = Spawn(chaisaw_ref, at, kNoRotation)) {
            saw->transform->SetParent(bone ? bone : transform, true);
            saw->transform->SetLocalEulerAngles(Vector3(90, 0, 0));
            chaisaw_obj = saw;
        }
    }
    // Both props start out visible, so they are hidden until the skill shows them.
    HideWhirlwindEff();
}

std::vector<std::string> HumanController::FlashParts() const {
    return {"Avatar_Joe_H_Body", "Avatar_Joe_H_Head", "Avatar_Joe_H_Neck", "Avatar_Joe_H_C_01"};
}

void HumanController::ShowWhirlwindEff() {
    if (whirlwind_obj) {
        // The object is activated before its particles and sound are started, as neither would
        // play on an inactive object.
        whirlwind_obj->SetActive(true);
        SetParticles(whirlwind_obj.Get(), true);
        if (auto* sound = whirlwind_obj->GetComponent<EffectAudioBehaviour>()) sound->PlayEffect();
    }
    if (chaisaw_obj) chaisaw_obj->SetActive(true);
}

void HumanController::HideWhirlwindEff() {
    if (whirlwind_obj) {
        // The reverse of showing: the particles are stopped and cleared while the object is still
        // active.
        SetParticles(whirlwind_obj.Get(), false);
        whirlwind_obj->SetActive(false);
    }
    if (chaisaw_obj) chaisaw_obj->SetActive(false);
}

void HumanController::OnWhirlwindLogic(float deltaTime) {
    // Passes the frame time on to the skill; does nothing while the avatar does not have it.
    if (SkillController* s = Skill("Whirlwind")) s->OnSkilllogic(deltaTime);
}

// Doctor -------------------------------------------------------------------------------------

void DoctorController::Awake() {
    PlayerController::Awake();
    ENCHANT_SKILL_STATE = MakeState(PlayerStateType::Enchant);
    if (!enchant_gun_ref.empty()) {
        engine::Transform* bone = transform->Find(avatar_paths::kRightProp);
        if (engine::GameObject* gun = Spawn(enchant_gun_ref, Vector3(0), kNoRotation)) {
            // Attached without keeping the world pose, then zeroed, so the gun sits exactly on the
            // bone whatever pose it was spawned with.
            gun->transform->SetParent(bone ? bone : transform, false);
            gun->transform->SetLocalPosition(Vector3(0));
            gun->transform->SetLocalRotation(kNoRotation);
            enchant_gun_obj = gun;
            // The muzzle node. If the gun has none the handle stays empty and EnchantFire draws no
            // fire line.
            enchant_gun_fire_ori = gun->transform->Find("fire_ori");
        }
    }
    HideEnchantGun();
    // Restricts the cast clip to the upper body so that the Doctor can walk while casting.
    MixAtSpine(game_object, ANI_ENCHANT, spine.Get());
}

std::vector<std::string> DoctorController::FlashParts() const {
    return {"Avatar_Doctor_H_Body", "Avatar_Doctor_H_Head", "Avatar_Doctor_H_Neck", "Avatar_Doctor_H_01"};
}

void DoctorController::ShowEnchantGun() {
    if (enchant_gun_obj) enchant_gun_obj->SetActive(true);
}
void DoctorController::HideEnchantGun() {
    if (enchant_gun_obj) enchant_gun_obj->SetActive(false);
}

void DoctorController::EnchantFire() {
    engine::Log::Info("EnchantFire...");
    GameSceneController* scene = GameSceneController::Instance();
    engine::Camera* cam = engine::Camera::Main();
    if (!scene || !cam) {
        engine::Log::Error("EnchantFire: no scene or camera");
        return;
    }
    // The shot follows the sight, not the gun: the sight's screen position plus the bead's current
    // offset, so the bead's spread applies to it.
    Vector3 aim = scene->GetSightScreenPos();
    if (scene->SightBead) {
        const engine::Vector2 offset = scene->SightBead->GetFireOffset();
        aim.x += offset.x;
        aim.y += offset.y;
    }
    // For ScreenToWorldPoint z is the distance from the camera, so the far point lies 100 units
    // out along the sight.
    aim.z = 100;
    const Vector3 far_point = cam->ScreenToWorldPoint(aim);
    const Vector3 origin = cam->transform->Position();
    constexpr int mask = PhysicsLayer::Mask(PhysicsLayer::FLOOR, PhysicsLayer::WALL, PhysicsLayer::ENEMY,
                                            PhysicsLayer::DYNAMIC_SCENE, PhysicsLayer::ANIMATION_SCENE,
                                            PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD, PhysicsLayer::WOOD_BOX);
    // The ray starts at the camera, which stands apart from the Doctor, so all hits are collected
    // and sorted out below instead of taking the first.
    const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(origin, far_point - origin, 1000, mask);
    const Vector3 me = transform->Position();
    const engine::RaycastHit* chosen = nullptr;
    // 1000 squared, since squared distances are compared. Hits at 3 and 5 units from the Doctor
    // give 9 and 25, and the one at 3 wins.
    float best = 1000000;
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.transform) continue;
        const bool enemy_layer = hit.transform->game_object->Layer() == PhysicsLayer::ENEMY;
        // An enemy is judged by its own position, other surfaces by the point that was hit,
        // because that point says little about where a large body stands.
        const Vector3 ref = enemy_layer ? hit.transform->Position() : hit.point;
        // What lies behind the Doctor (between him and the camera) is never the target.
        if (transform->InverseTransformPoint(ref).z <= 0) continue;
        // Distance is measured from the Doctor, not from the camera where the ray starts.
        const Vector3 d = hit.point - me;
        const float sqr = glm::dot(d, d);
        if (sqr < best) {
            best = sqr;
            chosen = &hit;
        }
    }
    // The nearest hit on any masked layer wins, so a wall closer than the enemy blocks the charm.
    if (chosen && chosen->transform->game_object->Layer() == PhysicsLayer::ENEMY) {
        if (auto* enemy = chosen->transform->GetComponent<EnemyController>()) {
            auto* skill = dynamic_cast<SkillEnchantController*>(Skill("Enchant"));
            // The skill decides by enemy type whether the charm takes; a missing skill counts as a
            // refusal.
            if (skill && skill->EnableEnchantMonst(enemy->GetEnemyType())) {
                enemy->EnchantMonster();
                if (engine::GameObject* eff = Spawn(enchant_eff_ref, enemy->centroid(), kNoRotation))
                    eff->transform->SetParent(enemy->transform, true);
            } else {
                engine::Log::Info("Enchant monster:", EnemyTypeName(enemy->GetEnemyType()), " failed.");
            }
        }
    }
    // The fire line, whether or not anything was charmed.
    if (enchant_gun_fire_ori && scene->main_camera && scene->main_camera->target) {
        const Vector3 target = scene->main_camera->target->transform->Position();
        // The line is drawn only when the camera's target lies more than 1 unit ahead of the
        // muzzle along its forward axis. It ends at the far point, not at whatever was hit.
        if (enchant_gun_fire_ori->InverseTransformPoint(target).z > 1) {
            const Vector3 muzzle = enchant_gun_fire_ori->Position();
            if (engine::GameObject* line = Spawn(enchant_bullet_ref, muzzle, enchant_gun_fire_ori->Rotation()))
                if (auto* script = line->GetComponent<FireLineScript>()) script->Init(muzzle, far_point);
        }
    }
}

// Swat ---------------------------------------------------------------------------------------

void SwatController::Awake() {
    PlayerController::Awake();
    GRENADE_SKILL_STATE = MakeState(PlayerStateType::Grenade);
    // If the hand is not found, SpawnGrenade throws from the centroid instead.
    right_hand = transform->Find(avatar_paths::kRightHand);
    MixAtSpine(game_object, ANI_GRENADE, spine.Get());
}

void SwatController::SetAvatarData(AvatarData* data) {
    PlayerController::SetAvatarData(data);
    // Runs on every call, so setting the record again schedules the method again.
    Invoke("ShowSwatShieldEff", 1.0f);
}

std::vector<std::string> SwatController::FlashParts() const {
    return {"Avatar_Swat_H_01_Body", "Avatar_Swat_H_01_Head", "Avatar_Swat_H_01_Neck", "Avatar_Swat_H_01"};
}

Vector3 SwatController::GrenadeLaunchVelocity(float gravity_y, const Vector3& camera_forward) {
    // Flight time of 5/6 s back to the hand's height.
    constexpr float t = 0.8333333f;
    // Solves 0 = v*t + g*t*t/2 for v. With gravity -9.81 this gives about 4.09 upwards.
    const float v = (gravity_y * -0.5f * t * t + 0) / t;
    // With a level camera 12 units per second for 5/6 s carries the grenade 10 units before it is
    // back at hand height. Aiming up or down adds to the vertical part, so the flight time then
    // differs.
    return Vector3(0, 1, 0) * v + camera_forward * 12.0f;
}

void SwatController::SpawnGrenade() {
    SkillController* skill = Skill("Grenade");
    engine::Camera* cam = engine::Camera::Main();
    // Everything is checked before the spawn, so a failed throw leaves no grenade without its
    // damage values in the world.
    if (!skill || !skill->skill_data || !cam) {
        engine::Log::Error("SpawnGrenade: no grenade skill or camera");
        return;
    }
    const Vector3 velocity = GrenadeLaunchVelocity(engine::Physics::Gravity().y, cam->transform->Forward());
    const Vector3 at = right_hand ? right_hand->Position() : centroid();
    // Only the rotation needs a unit vector; the projectile gets the full velocity.
    engine::GameObject* grenade = Spawn(grenade_obj, at, engine::Quat::LookRotation(glm::normalize(velocity)));
    auto* projectile = grenade ? grenade->GetComponent<ProjectileController>() : nullptr;
    if (!projectile) return;
    projectile->launch_dir = velocity;
    projectile->launch_speed = velocity;
    // Radius and damage come from the skill's data at the moment of the throw, so later changes do
    // not reach a grenade in flight.
    projectile->explode_radius = skill->skill_data->range_val;
    projectile->damage = skill->skill_data->damage_val;
    projectile->object_controller = this;
}

// Mike ---------------------------------------------------------------------------------------

void MikeController::Awake() {
    PlayerController::Awake();
    BASEBALL_ROBOT_SKILL_STATE = MakeState(PlayerStateType::BaseballRobot);
}

std::vector<std::string> MikeController::FlashParts() const {
    return {"Avatar_Mike_H_Body", "Avatar_Mike_H_Head", "Avatar_Mike_H_Neck", "Avatar_Mike_H_01"};
}

void MikeController::OnBaseballRobotSkill() {
    // Must come before the spawn: afterwards the slot would hold the new robot and that one would
    // be removed.
    RemoveCurGuardian();
    if (engine::GameObject* robot = Spawn(baseball_robot_obj, transform->Position(), transform->Rotation())) {
        // The robot is parented for a moment so that its offset can be given in Mike's own axes:
        // 0.2 sideways, 0.5 ahead, turned by 30 degrees. It is then detached with its world pose
        // kept, so it stays put when he moves.
        robot->transform->SetParent(transform, true);
        robot->transform->SetLocalPosition(Vector3(0.2f, 0, 0.5f));
        robot->transform->SetLocalEulerAngles(Vector3(0, 30, 0));
        robot->transform->SetParent(nullptr, true);
        cur_guardian_obj = robot;
        if (auto* g = robot->GetComponent<GuardianForceController>()) g->SetSkillController(Skill("BaseballRobot"), this);
    }
    // Set even if no robot could be created; OnBaseballRobotSkillEnd clears it.
    is_limit_move = true;
}

void MikeController::OnBaseballRobotSkillEnd() {
    // Cleared before the guardian check, so Mike can move again even when the robot is already
    // gone.
    is_limit_move = false;
    if (!cur_guardian_obj) return;
    if (auto* robot = cur_guardian_obj->GetComponent<BaseballRobotController>()) robot->ActiveRobot();
}

// Cowboy -------------------------------------------------------------------------------------

void CowboyController::Awake() {
    PlayerController::Awake();
    SCARECROW_SKILL_STATE = MakeState(PlayerStateType::Scarecrow);
}

void CowboyController::SetAvatarData(AvatarData* data) {
    // The cap is found before the base class handles the record, so cowboy_cap is already set
    // during that call.
    if (engine::Transform* cap = transform->Find(avatar_paths::kCowboyCap)) cowboy_cap = cap->game_object;
    PlayerController::SetAvatarData(data);
}

// The last entry is a mesh below the cap's bone path, so it needs the full path; the others are
// direct children of the root.
std::vector<std::string> CowboyController::FlashParts() const {
    return {"Avatar_Cowboy_H_Body", "Avatar_Cowboy_H_Head", "Avatar_Cowboy_H_Neck", "Avatar_Cowboy_H_02",
            std::string(avatar_paths::kCowboyCap) + "/Cowboy_01_High"};
}

void CowboyController::OnScarecrowSkillStart() {
    RemoveCurGuardian();
    if (engine::GameObject* crow = Spawn(scarecrow_obj, transform->Position(), transform->Rotation())) {
        // Unlike Mike's robot, the scarecrow stays a child of the Cowboy through the cast, at his
        // position and facing the opposite way. OnScarecrowSkillEnd detaches it.
        crow->transform->SetParent(transform, true);
        crow->transform->SetLocalPosition(Vector3(0));
        crow->transform->SetLocalEulerAngles(Vector3(0, 180, 0));
        cur_guardian_obj = crow;
        if (auto* g = crow->GetComponent<GuardianForceController>()) g->SetSkillController(Skill("Scarecrow"), this);
    }
    SetLimitMove(true);
}

void CowboyController::OnScarecrowSkillEnd() {
    // Detaches only a scarecrow that still hangs from this avatar, keeping its world pose so that
    // it stands where it was placed. One that is gone or has another parent is left alone, and the
    // movement limit is lifted either way.
    if (cur_guardian_obj && cur_guardian_obj->transform->Parent() == transform)
        cur_guardian_obj->transform->SetParent(nullptr, true);
    SetLimitMove(false);
}
