/*
 * Runs a throw in two halves, then a timed heal. FireUpdate calls Fire when the next shot is due;
 * Fire raises `fireable`, shows the held canister and plays the clip. CheckHit takes the flag
 * down, calls OnFire and makes the canister, which gets its range, heal amount and thrower before
 * a push sends it off. From then on the canister runs on its own timers: MedicineBoom schedules
 * Recover, and Recover schedules DeleteSelf.
 */
#include "weapons/MedicineController.h"

#include "audio/AnimationUtil.h"
#include "audio/ObjectPool.h"
#include "data/WeaponData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"

ENGINE_DEFINE_COMPONENT(MedicineController) {}
ENGINE_DEFINE_COMPONENT(MedicineProjectile) {
    // Recover and DeleteSelf are started through Invoke by name, so these strings must stay equal
    // to the ones passed there.
    b.Method("MedicineBoom", &MedicineProjectile::MedicineBoom);
    b.Method("Recover", &MedicineProjectile::Recover);
    b.Method("DeleteSelf", &MedicineProjectile::DeleteSelf);
}

void MedicineController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::Medicine;
}

void MedicineController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    ANI_IDLE_RUN = "Prop_UpperBody_Run01";
    ANI_IDLE_SHOOT = "Prop_UpperBody_Idle01";
    ANI_SHOOT = "Prop_UpperBody_Attack01";
    ANI_RELOAD = "W1200_UpperBody_Reload01";
    ANI_SHIFT_WEAPON = "Prop_UpperBody_ShiftWeapon01";
    ANI_IDLE_DOWN = "Prop_LowerBody_Idle01";
    ANI_SHOOT_DOWN = "Prop_LowerBody_Attack01";
    // Only the upper-body clips are limited to the spine, which leaves the legs to the lower-body
    // clips. A clip the player lacks, or a null spine, is skipped.
    if (auto* anim = player ? player->GetComponent<engine::Animation>() : nullptr) {
        for (const std::string* clip : {&ANI_IDLE_RUN, &ANI_IDLE_SHOOT, &ANI_SHOOT, &ANI_RELOAD, &ANI_SHIFT_WEAPON})
            if (engine::AnimationState* s = anim->GetState(*clip); s && spine) s->AddMixingTransform(spine);
    }
    ResetFireAniSpeed(player);
    render_obj = game_object;
    WeaponController::SetWeaponAni(player, spine);
}

void MedicineController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

void MedicineController::FireUpdate(PlayerController* player, float deltaTime) {
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->ZoomOut(deltaTime);
    if (CouldMakeNextShoot()) Fire(player, deltaTime);
}

void MedicineController::Fire(PlayerController* player, float) {
    // A refusal by EnableFire leaves fire_interval, the flag and the clip as they were.
    if (!weapon_data || !weapon_data->EnableFire()) return;
    fire_interval = 0;
    fireable = true;
    // The last release hid the canister in the hand, so it has to be shown again for this throw.
    ShowHeld(true);
    if (player) {
        const std::string clip = player->GetFireStateAnimation(player->MoveState(), player->FireState());
        // Stopped first so that a clip still running from the last throw starts over.
        AnimationUtil::Stop(player->game_object, clip);
        AnimationUtil::PlayAnimate(player->game_object, clip, engine::WrapMode::Once);
    }
}

void MedicineController::ShowHeld(bool shown) {
    engine::GameObject* held = render_obj.Get();
    if (auto* r = held ? held->GetComponent<engine::Renderer>() : nullptr) r->SetEnabled(shown);
}

// With the fallback of 0 the squared range in Recover is 0 too, and no squared distance is less
// than that, so no character qualifies while the player can still be healed.
float MedicineController::HealRange() const {
    const WeaponConfig* row = weapon_data ? weapon_data->config.get() : nullptr;
    if (row && row->Ex_conf) {
        if (std::optional<float> range = row->Ex_conf->Get("healRange")) return *range;
    }
    engine::Log::Error("weapon:", weapon_data ? weapon_data->weapon_name : std::string("Medicine"),
                       " has no healRange; its canister heals only the thrower");
    return 0;
}

void MedicineController::CheckHit(PlayerController* player) {
    if (!fireable) return;
    fireable = false;
    if (weapon_data) weapon_data->OnFire();
    ShowHeld(false);
    if (!player || !Accessory || Accessory->empty()) {
        engine::Log::Error("weapon:Medicine has no canister template");
        return;
    }
    engine::World* world = game_object->GetWorld();
    const engine::Vector3 at = player->transform->Position() + engine::Vector3(0, kHeldOffsetUp, 0);
    engine::GameObject* copy = world->Instantiate((*Accessory)[0], at, engine::Quaternion{1, 0, 0, 0});
    auto* canister = copy ? copy->GetComponent<MedicineProjectile>() : nullptr;
    if (!canister) {
        engine::Log::Error("weapon:Medicine: template ", (*Accessory)[0], " has no MedicineProjectile");
        if (copy) world->Destroy(copy);
        return;
    }
    canister->explode_radius = HealRange();
    // For a canister `damage` is the amount healed; Recover passes it on to the player and the
    // characters.
    canister->damage = weapon_data ? weapon_data->damage_val : 0;
    canister->object_controller = player;
    // The delay counts from the release, not from landing, so the canister may still be in the air
    // when it heals.
    canister->MedicineBoom();
    if (auto* body = copy->GetComponent<engine::Rigidbody>()) {
        const engine::Transform* t = player->transform;
        // Up and forward weigh the same, with a slight drift to the right. The sum has length
        // about 1.45, so the impulse of 7 splits into about 4.84 up, 4.84 forward and 1.45 right.
        body->AddForce(engine::Vec::Normalized(t->Up() + t->Forward() + 0.3f * t->Right()) * kThrowImpulse,
                       engine::ForceMode::Impulse);
    }
}

// MedicineProjectile ---------------------------------------------------------------------------

engine::Vector3 MedicineProjectile::centroid() const { return transform->Position() + engine::Vector3(0, 0.5f, 0); }

void MedicineProjectile::Start() {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetSleepThreshold(SleepThresholdForSpeed(0.01f));
}

void MedicineProjectile::MedicineBoom() { Invoke("Recover", kHealDelay); }

// The player needs no distance or sight test; characters need both. At a range of 5 the limit is
// 25, so one whose centroid is 3 and 4 units off along two axes, exactly 5 away, gets nothing.
void MedicineProjectile::Recover() {
    engine::Log::Info("heal:", damage, " range:", explode_radius);
    GameSceneController* scene = GameSceneController::Instance();
    if (scene) {
        // A dead player stays dead: rising from 0 is the rebirth's job, not a canister's.
        PlayerController* player = scene->player_controller;
        if (player && player->avatar_data && player->FireStateType() != PlayerStateType::Dead &&
            player->avatar_data->cur_hp > 0)
            player->Recover(damage);
        const engine::Vector3 centre = centroid();
        engine::GameObject* pool_obj = scene->hp_add_ring_pool.Get();
        if (auto* pool = pool_obj ? pool_obj->GetComponent<ObjectPool>() : nullptr)
            pool->CreateObject(centre, engine::Quaternion{1, 0, 0, 0});
        const float r2 = explode_radius * explode_radius;
        // Copied first: a healed character's own reaction may change the registry.
        std::vector<NPCController*> npcs;
        for (auto& [id, npc] : scene->NPC_Set) npcs.push_back(npc);
        for (NPCController* npc : npcs) {
            if (!npc) continue;
            const engine::Vector3 c = npc->centroid();
            if (engine::Vec::SqrMagnitude(c - centre) < r2 && !GameSceneController::CheckBlockBetween(centre, c))
                npc->Recover(damage);
        }
    }
    // Scheduled even without a scene, so the canister goes about 0.75 seconds after its release
    // either way.
    Invoke("DeleteSelf", kRemoveDelay);
}

void MedicineProjectile::DeleteSelf() {
    if (!game_object->IsDestroyPending()) game_object->GetWorld()->Destroy(game_object);
}
