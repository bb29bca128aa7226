/*
 * Drives a replica weapon through the fire states by direct calls rather than player input. Hold
 * puts the replica in hand, BeginShoot and EndShoot set the shooting flag together with the fire
 * state, and Update runs the fire step only while both agree. Hold has to come first, because
 * Update and Reload leave the weapon alone while none is current.
 */
#include "tests/weapons/ReplicaTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "player/PlayerAnimationEvent.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(replica_test::StandInTeammate) {}

namespace replica_test {

void StandInTeammate::Start() {
    // A teammate never takes the scene's own-player seat, and never publishes.
    znetObj = nullptr;
    is_myself = false;
    controller_type = ControllerType::Player;
    FireLight(false, 0);
}

void StandInTeammate::Update() {
    // A frame with no elapsed time is skipped, so a stopped clock never reaches the fire step.
    if (!cur_weapon_ || engine::Time::DeltaTime() == 0) return;
    if (shooting && FireStateType() == PlayerStateType::Shoot) cur_weapon_->FireUpdate(this, engine::Time::DeltaTime());
}

engine::Transform* StandInTeammate::Hand() const { return transform->Find(WeaponBonePath(WeaponType::AssaultRifle)); }

void StandInTeammate::Hold(WeaponController* replica) {
    if (!replica) return;
    replica->SetWeaponAni(game_object, spine.Get());
    replica->Reset(Hand());
    primary_weapon.push_back(replica);
    cur_primary_weapon_ = replica;
    cur_weapon_ = replica;
    replica->GunOn();
    ResetFireIdle(true);
}

void StandInTeammate::BeginShoot() {
    shooting = true;
    SetFireState(SHOOT_STATE);
}

void StandInTeammate::EndShoot() {
    shooting = false;
    // Without a Shoot state to leave, only the flag is cleared and the fire state stays as it was.
    if (FireStateType() != PlayerStateType::Shoot) return;
    SetFireState(AFTER_SHOOT_STATE);
    ResetFireIdle(true);
}

void StandInTeammate::Reload() {
    // What a teammate's Reload state asks of the weapon: its enter step, then its end.
    shooting = false;
    // The flag has already dropped here, which alone keeps Update from firing during the reload;
    // the fire state is not touched.
    if (!cur_weapon_) return;
    cur_weapon_->OnWeaponReload(this);
    cur_weapon_->ResetFireInterval();
}

StandInTeammate* MakeTeammate(engine::World& world, const std::string& path, const engine::Vector3& position,
                              int user_id) {
    // The quaternion is w first, so this is the identity rotation and the model faces +z.
    engine::GameObject* model = world.Instantiate(path, position, engine::Quaternion(1, 0, 0, 0));
    if (!model) return nullptr;
    auto* mate = model->AddComponent<StandInTeammate>();
    mate->znet_user = ZNetUser(user_id, "Mate" + std::to_string(user_id));
    if (GameSceneController* scene = GameSceneController::Instance()) scene->Player_Set[mate->znet_user] = mate;
    return mate;
}

void RegisterTypes() { (void)StandInTeammate::StaticType(); }

} // namespace replica_test
