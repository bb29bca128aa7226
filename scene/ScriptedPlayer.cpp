/*
 * Plays a mission through the same channels a person would use. AimAndFire picks a target with
 * NearestEnemy, swings the camera with TurnTo and sets the fire flag on the input controller,
 * frame by frame. TouchPress feeds made-up touches to engine::Input and needs one Step() a frame
 * to carry a press through to its end.
 */
#include "scene/ScriptedPlayer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "player/EnemyActor.h"
#include "player/PlatformInputController.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"
#include "ui/ZUI.h"
#include "ui/ZUICamera.h"
#include "ui/ZUIControl.h"

namespace scripted {

EnemyActor* NearestEnemy(const GameSceneController& scene) {
    PlayerController* player = scene.player_controller;
    if (!player) return nullptr;
    const engine::Vector3 here = player->transform->Position();
    EnemyActor* best = nullptr;
    float best_sq = 0;
    // Height is left out and squared distances are compared, since they sort like the real ones:
    // offsets of 3 and 4 give 25. The first living enemy is taken through !best, so the zero in
    // best_sq is never compared.
    for (const auto& [id, enemy] : scene.Enemy_Set) {
        if (!enemy || enemy->IsDead()) continue;
        const engine::Vector3 d = enemy->transform->Position() - here;
        const float sq = d.x * d.x + d.z * d.z;
        if (!best || sq < best_sq) {
            best = enemy;
            best_sq = sq;
        }
    }
    return best;
}

bool TurnTo(GameSceneController& scene, const engine::Vector3& where, float dt, float tolerance) {
    ShooterGameCamera* camera = scene.main_camera;
    if (!camera || !scene.player_controller) return false;
    const engine::Vector3 d = where - scene.player_controller->transform->Position();
    const float want = std::atan2(d.x, d.z) * 57.2957795f;
    // The remainder takes the short way round, within 180 degrees either side: from 350 to 10 it
    // gives 20, not -340. At 60 frames a second the step is 6, so that turn takes four frames.
    float turn = std::remainder(want - camera->angleH, 360.0f);
    const float step = 360.0f * dt;
    // Judged before the turn is cut to one step, so the result describes the angle at the start of
    // this frame.
    const bool facing = std::fabs(turn) < tolerance;
    turn = std::fmax(-step, std::fmin(step, turn));
    camera->SetAngleH(camera->angleH + turn);
    return facing;
}

void AimAndFire(GameSceneController& scene, float dt, bool hold_fire) {
    PlatformInputController* input = scene.input_controller;
    if (!scene.player_controller || !input || !scene.main_camera || !scene.Inited()) return;
    if (scene.GamePlayingState != GameSceneController::PlayingState::Gaming) {
        // Let go of the trigger here, or a flag set in the last frame of play would stay on.
        input->is_primary_fire = false;
        return;
    }
    EnemyActor* target = NearestEnemy(scene);
    const bool facing = target && TurnTo(scene, target->transform->Position(), dt, 10.0f);
    // Not while the crosshair points at the floor.
    const bool locked = scene.auto_lock_target.type != NearestTargetType::None;
    // hold_fire stops only the shot; the camera has already followed the target.
    input->is_primary_fire = facing && locked && !hold_fire;
}

bool BuyAmmunitionWhenDry(GameSceneController& scene) {
    PlayerController* player = scene.player_controller;
    WeaponController* weapon = player ? player->CurPrimaryWeapon() : nullptr;
    // Both counts must be used up: an empty clip with 30 rounds in stock returns false.
    if (!weapon || !weapon->weapon_data || weapon->weapon_data->clip_bullet_count > 0 ||
        weapon->weapon_data->total_bullet_count > 0)
        return false;
    scene.OnAddBulletButton();
    return true;
}

bool TouchPress::Press(engine::Component& button) { return Press(*button.game_object); }

bool TouchPress::Press(engine::GameObject& button) {
    if (Busy() || !button.ActiveInHierarchy()) return false;
    ZUI* root = button.GetComponentInParent<ZUI>();
    ZUICamera* camera = root ? root->Camera() : nullptr;
    if (!camera) return false;
    const engine::Vector3 at = camera->UIToScreenPoint(button.transform->Position());
    // The point is kept so that the finger lifts where it went down, even if the button moves or
    // goes away meanwhile.
    at_ = {at.x, at.y};
    engine::Input::SetTouches({{kFinger, at_, {0, 0}, engine::TouchPhase::Began}});
    stage_ = 1;
    return true;
}

bool TouchPress::Press(engine::GameObject& root, const std::string& function) {
    // The first match decides: if its press cannot start, later controls are not tried.
    for (ZUIControl* control : root.GetComponentsInChildren<ZUIControl>())
        if (control->invokeFunctionName == function && control->game_object->ActiveInHierarchy()) return Press(*control);
    return false;
}

// Stages run 0 idle, 1 down, 2 up, 3 cleared, then 0 again. Call Press after Step within a frame;
// the other way round, the lift would be sent before the world ticked on the touch.
void TouchPress::Step() {
    if (stage_ == 1) {
        engine::Input::SetTouches({{kFinger, at_, {0, 0}, engine::TouchPhase::Ended}});
        stage_ = 2;
    } else if (stage_ == 2) {
        engine::Input::SetTouches({});
        stage_ = 3;
    } else if (stage_ == 3) {
        stage_ = 0;
    }
}

} // namespace scripted
