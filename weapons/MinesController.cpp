/*
 * Lays mines and sets them off in chains. Fire starts the throw; CheckHit releases one mine, fills
 * it in, pushes it and adds it to the scene's `mine_area`, the list the mines share. The mine
 * stays unseen until its body sleeps, when Update turns it into a trigger. An enemy's touch clears
 * `alive` and enters ChainBoom, which first marks the mines to go, then takes each off the list
 * and calls its BoomEnemy. OnDestroy keeps the list free of mines that leave in other ways.
 */
#include "weapons/MinesController.h"

#include <algorithm>

#include "audio/AnimationUtil.h"
#include "data/WeaponData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "weapons/BlastReach.h"

ENGINE_DEFINE_COMPONENT(MinesController) {}

ENGINE_DEFINE_COMPONENT(MineProjectile) {
    b.Field("alive", &MineProjectile::alive);
}

namespace {

void ShowRenderers(engine::GameObject* obj, bool shown) {
    if (!obj) return;
    for (engine::Renderer* r : obj->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(shown);
}

} // namespace

// The mine layer --------------------------------------------------------------------------------

void MinesController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::Mines;
}

void MinesController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    ANI_IDLE_RUN = "W1200_UpperBody_Run01";
    ANI_IDLE_SHOOT = "W1200_UpperBody_Idle01";
    ANI_SHOOT = "Mines_UpperBody_Attack01";
    ANI_RELOAD = "W1200_UpperBody_Reload01";
    ANI_SHIFT_WEAPON = "W1200_UpperBody_Shiftweapon01";
    ANI_SHOOT_DOWN = "Mines_LowerBody_Attack01";
    if (auto* anim = player ? player->GetComponent<engine::Animation>() : nullptr) {
        for (const std::string* clip : {&ANI_IDLE_RUN, &ANI_IDLE_SHOOT, &ANI_SHOOT, &ANI_RELOAD, &ANI_SHIFT_WEAPON})
            if (engine::AnimationState* s = anim->GetState(*clip); s && spine) s->AddMixingTransform(spine);
    }
    ResetFireAniSpeed(player);
    SetShopWeaponAni(player, spine);
    WeaponController::SetWeaponAni(player, spine);
}

// When the child is missing, render_obj keeps its former value; ShowHandMine does nothing while it
// is empty.
void MinesController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) {
    engine::Transform* hand = transform->Find("Weapon_Mine");
    if (!hand) {
        engine::Log::Error("weapon:Mines can't find Weapon_Mine!");
        return;
    }
    render_obj = hand->game_object;
}

void MinesController::FireUpdate(PlayerController* player, float deltaTime) {
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->ZoomOut(deltaTime);
    if (CouldMakeNextShoot()) Fire(player, deltaTime);
}

void MinesController::ShowHandMine(bool shown) {
    if (render_obj)
        if (auto* r = render_obj->GetComponent<engine::Renderer>()) r->SetEnabled(shown);
}

void MinesController::Fire(PlayerController* player, float deltaTime) {
    if (!weapon_data || !weapon_data->EnableFire()) return;
    WeaponController::Fire(player, deltaTime);
    fireable = true;
    ShowHandMine(true);
    if (player) {
        const std::string clip = player->GetFireStateAnimation(player->MoveState(), player->FireState());
        AnimationUtil::Stop(player->game_object, clip);
        AnimationUtil::PlayAnimate(player->game_object, clip, engine::WrapMode::Once);
    }
    AnimationUtil::PlayAnimate(game_object, "Attack01", engine::WrapMode::Once);
}

void MinesController::CheckHit(PlayerController* player) {
    if (!fireable) return;
    fireable = false;
    if (weapon_data) weapon_data->OnFire();
    ShowHandMine(false);
    if (!player) return;
    // With no template the name is empty, Instantiate is not called, and the error below covers
    // this case too.
    const std::string mine_template = Accessory && !Accessory->empty() ? (*Accessory)[0] : std::string();
    const engine::Vector3 p = player->transform->Position();
    engine::GameObject* obj =
        mine_template.empty() ? nullptr
                              : game_object->GetWorld()->Instantiate(mine_template, p + engine::Vector3(0, 1, 0),
                                                                     engine::Quaternion{1, 0, 0, 0});
    auto* mine = obj ? obj->GetComponent<MineProjectile>() : nullptr;
    if (!mine) {
        engine::Log::Error("weapon:Mines has no mine template carrying a MineProjectile (", mine_template, ")");
        if (obj) game_object->GetWorld()->Destroy(obj);
        return;
    }
    mine->explode_radius = kMineRadius;
    mine->damage = weapon_data ? weapon_data->damage_val : 0;
    mine->object_controller = player;
    // The push runs level from the player towards the weapon, because the height difference is
    // taken out first. With the player at (0, 0, 0) and the weapon at (0.3, 1.2, 0.4), the offset
    // (0.3, 0, 0.4) has length 0.5 and gives an impulse of (1.8, 0, 2.4).
    engine::Vector3 w = transform->Position();
    w.y = p.y;
    if (auto* body = obj->GetComponent<engine::Rigidbody>())
        body->AddForce(engine::Vec::Normalized(w - p) * 3.0f, engine::ForceMode::Impulse);
    // From here on a blast can set the mine off even while it still rolls: ChainBoom looks at
    // `alive`, not at Armed.
    if (GameSceneController* scene = GameSceneController::Instance()) scene->mine_area.push_back(mine);
}

// The mine --------------------------------------------------------------------------------------

engine::Vector3 MineProjectile::centroid() const { return transform->Position() + engine::Vector3(0, 0.5f, 0); }

void MineProjectile::Start() {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetSleepThreshold(SleepThresholdForSpeed(kRestSpeed));
    ShowRenderers(game_object, false);
    alive = true;
}

// The collider's trigger flag doubles as the armed state; there is no separate field to keep in
// step.
bool MineProjectile::Armed() const {
    const auto* collider = GetComponent<engine::Collider>();
    return collider && collider->IsTrigger();
}

void MineProjectile::Update() {
    auto* collider = GetComponent<engine::Collider>();
    if (!collider || collider->IsTrigger()) return;
    auto* body = GetComponent<engine::Rigidbody>();
    // A mine with a body has to fall asleep first; one without a body arms on its first Update.
    if (body && !body->IsSleeping()) return;
    if (body) {
        // The body has to let go before the collider becomes a trigger: a trigger no longer rests
        // on the ground, and gravity would pull the mine through it.
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
    collider->SetTrigger(true);
    ShowRenderers(game_object, true);
}

void MineProjectile::OnDestroy() {
    // A mine the scene takes away without a chain must not stay listed.
    if (GameSceneController* scene = GameSceneController::Instance()) std::erase(scene->mine_area, this);
}

void MineProjectile::OnProjectileCollideEnter(engine::GameObject* obj) { Touched(obj); }
void MineProjectile::OnProjectileCollideStay(engine::GameObject* obj) { Touched(obj); }

void MineProjectile::Touched(engine::GameObject* obj) {
    // Only the first touch counts: one step may report several enemies, and a set-off mine waits
    // for the end of the frame to go.
    if (!obj || obj->Layer() != PhysicsLayer::ENEMY || !alive) return;
    // Cleared before the chain, so the marking loops skip this mine; the collecting loop still
    // picks it up because it is no longer alive.
    alive = false;
    ChainBoom(centroid(), explode_radius);
}

// Choosing and blowing up are separate passes, so the effects of a blast cannot change which mines
// this chain picked. Suppose the point reaches only A, A reaches only B, and B reaches C: A and B
// go but C stays, since a mine marked as a neighbour passes nothing on. The loops use list entries
// without a null check and rely on OnDestroy to remove mines that are gone.
void MineProjectile::ChainBoom(const engine::Vector3& point, float radius) {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return;
    std::vector<MineProjectile*>& list = scene->mine_area;
    for (MineProjectile* m : list) {
        if (!m->alive || !blast_reach::Reaches(point, radius, m->centroid())) continue;
        m->alive = false;
        const engine::Vector3 c = m->centroid();
        for (MineProjectile* n : list)
            if (n->alive && blast_reach::Reaches(c, m->explode_radius, n->centroid())) n->alive = false;
    }
    std::vector<engine::Handle<MineProjectile>> collected;
    for (MineProjectile* m : list)
        if (!m->alive) collected.emplace_back(m);
    for (const auto& h : collected) {
        MineProjectile* m = h.Get();
        if (!m) continue;
        // Off the list before its blast, so a chain started by one of its hits cannot collect this
        // mine again.
        std::erase(scene->mine_area, m);
        m->BoomEnemy();
    }
}

void MineProjectile::BoomEnemy() {
    const engine::Vector3 c = centroid();
    ObjectController* thrower = object_controller.Get();
    // Each handle is read just before its hit, so an enemy removed by the effects of an earlier
    // hit is passed over.
    for (const auto& h : blast_reach::Enemies(c, explode_radius))
        if (ObjectController* enemy = h.Get()) enemy->OnHit(damage, nullptr, thrower, enemy->centroid(), {0, 1, 0});
    if (GameSceneController* scene = GameSceneController::Instance())
        blast_reach::SpawnBlast(scene->boom_m_pool.Get(), c);
    if (!game_object->IsDestroyPending()) game_object->GetWorld()->Destroy(game_object);
}
