/*
 * Drives a melee weapon in two steps: FireUpdate picks and starts a swing, and CheckHit later
 * compares bounding boxes to find what it cut. The swing names in ANI_SHOOT and ANI_SHOOT_DOWN are
 * shared state, swapped as a pair between swings. CheckHit leaves its grab result in the player's
 * chaisaw_target_enemy, switches the blood on and moves the player into the finishing state.
 */
#include "weapons/ChaisawController.h"

#include <vector>

#include "audio/AnimationUtil.h"
#include "data/WeaponData.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "player/EnemyActor.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "weapons/WeaponAim.h"

ENGINE_DEFINE_COMPONENT(ChaisawController) {}

namespace {
// The surfaces a grabbed enemy can be set down on.
constexpr int kGroundMask =
    PhysicsLayer::Mask(PhysicsLayer::WALL, PhysicsLayer::FLOOR, PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD);

engine::Collider* ColliderOf(engine::GameObject* obj) {
    return obj ? obj->GetComponent<engine::Collider>() : nullptr;
}
} // namespace

void ChaisawController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::Saw;
    if (engine::Transform* blood = transform->FindDeep("ChainsawBlood")) {
        chaisaw_blood = blood->game_object;
        // Hidden until CheckHit grabs an enemy.
        blood->game_object->SetActive(false);
    }
}

void ChaisawController::Start() { AnimationUtil::PlayAnimate(game_object, "cycle", engine::WrapMode::Loop); }

void ChaisawController::Reset(engine::Transform* bone) {
    WeaponController::Reset(bone);
    // Comes after the base Reset so that this quarter turn is the rotation that stays.
    if (bone) transform->SetLocalRotation(engine::Quat::Euler(90, 0, 0));
}

void ChaisawController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    ANI_IDLE_RUN = "Electric_saw_UpperBody_Run01";
    ANI_IDLE_SHOOT = "Electric_saw_UpperBody_Idle01";
    // FireUpdate swaps before it plays, so starting from the second swing makes the first one
    // shown ani_shoot1.
    ANI_SHOOT = ani_shoot2;
    ANI_RELOAD = "AK_UpperBody_Reload01";
    ANI_SHIFT_WEAPON = "Electric_saw_UpperBody_ShiftWeapon01";
    ANI_IDLE_DOWN = "Electric_saw_LowerBody_Idle01";
    ANI_SHOOT_DOWN = ani_shoot1_down;
    ANI_SWITCH_DOWN = "Electric_saw_LowerBody_ShiftWeapon01";
    if (auto* anim = player ? player->GetComponent<engine::Animation>() : nullptr) {
        if (spine) {
            // Both swings are listed, not just the current ANI_SHOOT, because
            // RandomAttackAnimation later changes the name without setting up mixing again.
            for (const std::string* clip :
                 {&ANI_IDLE_RUN, &ANI_IDLE_SHOOT, &ANI_SHOOT, &ANI_RELOAD, &ANI_SHIFT_WEAPON, &ani_shoot1, &ani_shoot2})
                if (engine::AnimationState* s = anim->GetState(*clip)) s->AddMixingTransform(spine);
        }
        // A layer of -1 puts the leg clips beneath those on layer 0, so the upper body's swing
        // takes precedence over them.
        for (const std::string* clip : {&ani_shoot1_down, &ani_shoot2_down})
            if (engine::AnimationState* s = anim->GetState(*clip)) s->layer = -1;
    }
    render_obj = game_object;
    if (weapon_data && weapon_data->weapon_name == "Chainsaw") {
        if (engine::Transform* large = transform->FindDeep("Electric_saw_Large")) render_obj = large->game_object;
    }
    ResetFireAniSpeed(player);
    WeaponController::SetWeaponAni(player, spine);
}

void ChaisawController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) {
    render_obj = game_object;
    if (weapon_data && weapon_data->weapon_name == "Chainsaw") {
        if (engine::Transform* root = transform->FindDeep("Saw_Root")) render_obj = root->game_object;
    }
}

// Speeds up a swing that is longer than the fire interval so that it fits: a clip of 1 second at
// an interval of 0.5 plays at speed 2. A shorter clip keeps its speed, and an interval of 0 or
// less is refused before it can become a divisor.
void ChaisawController::ResetFireAniSpeed(engine::GameObject* player) {
    auto* anim = player ? player->GetComponent<engine::Animation>() : nullptr;
    if (!anim) return;
    const float interval = FireRate();
    if (interval <= 0) return;
    for (const std::string* clip : {&ani_shoot1, &ani_shoot2}) {
        engine::AnimationState* s = anim->GetState(*clip);
        if (s && interval < s->Length()) s->speed = s->Length() / interval;
    }
}

// Strictly alternates, with no chance involved; any name other than ani_shoot1 leads to the first
// swing.
void ChaisawController::RandomAttackAnimation() {
    if (ANI_SHOOT == ani_shoot1) {
        ANI_SHOOT = ani_shoot2;
        ANI_SHOOT_DOWN = ani_shoot2_down;
    } else {
        ANI_SHOOT = ani_shoot1;
        ANI_SHOOT_DOWN = ani_shoot1_down;
    }
}

void ChaisawController::FireUpdate(PlayerController* player, float deltaTime) {
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->ZoomOut(deltaTime);
    if (!player || !weapon_data || !weapon_data->EnableFire()) return;
    engine::GameObject* body = player->game_object;
    const std::string current = player->GetFireStateAnimation(player->MoveState(), player->FireState());
    // Tested against the names of the running swing, so it must come before the swap. Swapping
    // first would look for a clip that is not playing and start a new swing on every call.
    if (AnimationUtil::IsPlayingAnimation(body, current) && !AnimationUtil::AnimationEnds(body, current)) return;
    RandomAttackAnimation();
    player->GetMoveIdleAnimation(player->FireState());
    const std::string next = player->GetFireStateAnimation(player->MoveState(), player->FireState());
    AnimationUtil::CrossAnimate(body, next, engine::WrapMode::Once);
}

void ChaisawController::CheckHit(PlayerController* player) {
    if (!player) return;
    // Cleared before any early return, so a swing that grabs nobody doesn't leave the previous
    // victim behind.
    player->chaisaw_target_enemy = nullptr;
    GameSceneController* scene = GameSceneController::Instance();
    engine::Collider* saw = ColliderOf(game_object);
    if (!scene || !saw || !weapon_data) return;
    const engine::Bounds saw_bounds = saw->GetBounds();
    const float damage = GetDamageValWithAvatar(player->ComboDamageRatio(), player->avatar_data);
    const engine::Vector3 p = player->centroid();
    bool hit = false;
    EnemyActor* grabbed = nullptr;

    // Copied first: a cut may take an enemy out of the registry.
    std::vector<EnemyActor*> enemies;
    for (auto& [id, enemy] : scene->Enemy_Set) enemies.push_back(enemy);
    for (EnemyActor* enemy : enemies) {
        engine::Collider* body = enemy ? ColliderOf(enemy->game_object) : nullptr;
        if (!body || !body->GetBounds().Intersects(saw_bounds)) continue;
        const engine::Vector3 e = enemy->centroid();
        // Points from the enemy to the player.
        const engine::Vector3 n = p - e;
        hit = true;
        // Offered the enemy's full health as damage. An enemy that accepts is grabbed, skips the
        // ordinary hit and ends the loop, so enemies after it in the walk are not cut by this
        // swing; boxes still are.
        if (enemy->OnChaisawSpecialHit(enemy->HpCapacity(), this, player, e, n)) {
            grabbed = enemy;
            break;
        }
        enemy->OnHit(damage, this, player, e, n);
    }
    // Copied for the same reason as the enemies: a hit may change the list.
    const auto boxes = scene->wood_box_list;
    for (const auto& entry : boxes) {
        ObjectController* box = weapon_aim::WoodBoxOf(entry.Get());
        engine::Collider* body = box ? ColliderOf(entry.Get()) : nullptr;
        if (!body || !body->GetBounds().Intersects(saw_bounds)) continue;
        box->OnHit(damage, this, player, box->centroid(), {0, 1, 0});
        hit = true;
    }
    if (!hit) return; // a swing into the air costs nothing

    // One cartridge and one combo gain, however many targets were cut.
    weapon_data->OnFire();
    if (weapon_data->config) player->AddComboValue(weapon_data->config->combo_base);
    if (!grabbed) return;

    player->chaisaw_target_enemy = grabbed;
    EnableChaisawBlood(true);
    player->SetFireState(player->CHAISAW_SKILL_STATE);
    engine::Transform* seat = player->ChaisawPos();
    // The grab already stands at this point; with no seat, or no ground within 100 units below it,
    // the enemy simply stays where it is.
    if (!seat) return;
    const engine::Vector3 from = seat->Position();
    engine::RaycastHit ground;
    if (!engine::Physics::Raycast(from, {0, -1, 0}, ground, 100, kGroundMask)) return;
    // Lifted slightly off the surface: ground at height 2 puts the enemy at 2.1. It turns to the
    // player only after the move, since the facing depends on where it stands.
    grabbed->transform->SetPosition({from.x, ground.point.y + 0.1f, from.z});
    grabbed->transform->LookAt(player->transform->Position());
}

void ChaisawController::EnableChaisawBlood(bool status) {
    if (chaisaw_blood) chaisaw_blood->SetActive(status);
}
