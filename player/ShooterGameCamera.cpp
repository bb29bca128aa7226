/*
 * Drives the third-person view from LateUpdate, once SetUp has found a followed object and an aim
 * point and set inited. The scene's playing state picks the step: FollowStep while gaming, Orbit
 * after a win or loss, nothing during CG. FollowStep turns input into angles, angles into
 * rotations, and those into a wall-limited position and an aim point. Shakes run on top:
 * BeginShake saves a baseline and starts a rig clip, ApplyShakeMotion copies the node's motion
 * onto the camera, and a scheduled stop call ends it.
 */
#include "player/ShooterGameCamera.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "audio/AnimationUtil.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "player/PhysicsLayer.h"
#include "player/PlatformInputController.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"

using engine::Quaternion;
using engine::Vector3;

ENGINE_DEFINE_COMPONENT(ShooterGameCamera) {
    b.Field("shake_obj", &ShooterGameCamera::shake_obj);
    b.Field("player", &ShooterGameCamera::player);
    b.Field("target", &ShooterGameCamera::target);
    b.Field("smooth_speed", &ShooterGameCamera::smooth_speed);
    b.Field("pivotOffset", &ShooterGameCamera::pivotOffset);
    b.Field("camOffset", &ShooterGameCamera::camOffset);
    b.Field("closeOffset", &ShooterGameCamera::closeOffset);
    b.Field("cameraSwingSpeed", &ShooterGameCamera::cameraSwingSpeed);
    b.Field("maxVerticalAngle", &ShooterGameCamera::maxVerticalAngle);
    b.Field("minVerticalAngle", &ShooterGameCamera::minVerticalAngle);
    b.Field("angleH", &ShooterGameCamera::angleH);
    b.Field("angleV", &ShooterGameCamera::angleV);
    b.Field("padding", &ShooterGameCamera::padding);
    // BeginShake schedules the two stop methods by name, so these strings must match the ones
    // StartShake and StartCommonShake pass.
    b.Method("StopShake", &ShooterGameCamera::StopShake);
    b.Method("StopCommonShake", &ShooterGameCamera::StopCommonShake);
    b.Method("SetUp", &ShooterGameCamera::SetUp);
}

namespace {

constexpr const char* kCommonShake = "Camera_Shake01";

// The name is both the lookup key and the clip played on the rig; the path is searched from the
// transform of shake_obj.
struct ShakeEntry {
    const char* name;
    const char* path;
};

// The rig's clips and the node each one moves.
constexpr ShakeEntry kShakes[] = {
    {"Camera_Shake01", "Dummy_Root_Camera_Shake01/Dummy_Camera_Shake01/Camera01"},
    {"Boss_FatCook_Camera_Death01", "Dummy_Root_Camera_FatCook_Death01/Dummy_Camera_FatCook_Death01/Camera01"},
    {"Boss_FatCook_Camera_Bellow01", "Dummy_Root_Camera_FatCook_Bellow01/Dummy_Camera_FatCook_Bellow01/Camera01"},
    {"Boss_FatCook_Camera_Show01", "Dummy_Root_Camera_FatCook_Show01/Dummy_Camera_FatCook_Show01/Camera01"},
    {"Boss_FatCook_Camera_Show02", "Dummy_Root_Camera_FatCook_Show02/Dummy_Camera_FatCook_Show02/Camera01"},
    {"Haoke_Camera_Death01", "Dummy_Root_Camera_HaoKe_Death01/Dummy_Camera_HaoKe_Death01/Camera01"},
    {"Haoke_Camera_Bellow01", "Dummy_Root_Camera_HaoKe_Bellow01/Dummy_Camera_HaoKe_Bellow01/Camera01"},
    {"Haoke_Camera_Show01", "Dummy_Root_Camera_HaoKe_Show01/Dummy_Camera_HaoKe_Show01/Camera01"},
    {"Haoke_Camera_Show02", "Dummy_Root_Camera_HaoKe_Show02/Dummy_Camera_HaoKe_Show02/Camera01"},
    {"Wrestler_Camera_Bellow01", "Dummy_Root_Camera_Wrestler_Bellow01/Dummy_Camera_Wrestler_Bellow01/Camera01"},
    {"Wrestler_Camera_Show01", "Dummy_Root_Camera_Wrestler_Show01/Dummy_Camera_Wrestler_Show01/Camera01"},
    {"Wrestler_Camera_Show02", "Dummy_Root_Camera_Wrestler_Show02/Dummy_Camera_Boss_Wrestler_Show02/Camera01"},
    {"Hook_Demon_Camera_Bellow01", "Dummy_Root_Camera_Hook_Demon_Bellow01/Dummy_Camera_Hook_Demon_Bellow01/Camera01"},
    {"Hook_Demon_Camera_Show01", "Dummy_Root_Camera_Hook_Demon_Show01/Dummy_Camera_Hook_Demon_Show01/Camera01"},
    {"Hook_Demon_Camera_Show02", "Dummy_Root_Camera_Hook_Demon_Show02/Dummy_Camera_Hook_Demon_Show02/Camera01"},
    {"Zombie_Guter_Tennung_Camera_Bellow01",
     "Dummy_Root_Camera_Zombie_Guter_Trennung_Bellow01/Dummy_Camera_Zombie_Guter_Trennung_Bellow01/Camera01"},
    {"Zombie_Guter_Tennung_Camera_Show01",
     "Dummy_Root_Camera_Zombie_Guter_Tennung_Show01/Dummy_Camera_Zombie_Guter_Tennung_Show01/Camera01"},
    {"Zombie_Guter_Tennung_Camera_Show02",
     "Dummy_Root_Camera_Zombie_Guter_Tennung_Show02/Dummy_Camera_Zombie_Guter_Tennung_Show02/Camera01"},
};

} // namespace

// The match is exact and case-sensitive. On an empty result BeginShake skips the node search and
// leaves sub_shake_obj as it was.
std::string ShooterGameCamera::ShakeNodePath(const std::string& shake_ani) {
    for (const ShakeEntry& e : kShakes)
        if (shake_ani == e.name) return e.path;
    return {};
}

float ShooterGameCamera::PlatformSwingFactor(const std::string& platform) {
    if (platform == "iphone") return 0.4f;
    if (platform == "android") return 0.6f;
    return 1;
}

engine::Camera* ShooterGameCamera::ViewCamera() const { return GetComponent<engine::Camera>(); }

engine::GameObject* ShooterGameCamera::Followed() const { return player.Get(); }

void ShooterGameCamera::Start() { StartCoroutine(SetUp()); }

// A coroutine that waits frame by frame, first for the followed object and then for the aim point.
// inited is set last, so LateUpdate never runs on half a setup.
engine::Task ShooterGameCamera::SetUp() {
    if (GameSceneController* scene = GameSceneController::Instance()) scene->main_camera = this;
    // Only the three wall layers count, so objects on other layers neither pull the camera in nor
    // stop the aim ray.
    mask = PhysicsLayer::Mask(PhysicsLayer::WALL_METAL, PhysicsLayer::WALL, PhysicsLayer::WALL_WOOD);
    camera_trans = game_object;
    maxCamDist = 3;
    while (!Followed()) {
        // The driver hands over its player when it makes it; a camera that registers later
        // picks the registered player up itself.
        GameSceneController* scene = GameSceneController::Instance();
        if (scene && scene->player_controller) player = scene->player_controller->game_object;
        if (!Followed()) co_await engine::NextFrame();
    }
    // Starting at the player's own position keeps the eased height from having to travel up or
    // down from zero first.
    smoothPlayerPos = Followed()->transform->Position();
    while (!target.Get()) co_await engine::NextFrame();
    // Scales the field in place, so this must run once per camera: the default 100 becomes 40 on
    // "iphone" and 60 on "android".
    cameraSwingSpeed *= PlatformSwingFactor(engine::BuildSettings::Platform());
    inited = true;
}

// Makes one step, so a caller repeats it each frame until the value is reached. MoveTowards does
// not overshoot: from 70 to 50 at 120 degrees per second takes about 0.17 s.
void ShooterGameCamera::Zoom(float fov, float deltaTime) {
    if (engine::Camera* cam = ViewCamera())
        cam->field_of_view = engine::Mathf::MoveTowards(cam->field_of_view, fov, kZoomSpeed * deltaTime);
}

void ShooterGameCamera::ZoomIn(float deltaTime) { Zoom(CAMERA_AIM_FOV, deltaTime); }
void ShooterGameCamera::ZoomOut(float deltaTime) { Zoom(CAMERA_NORMAL_FOV, deltaTime); }
void ShooterGameCamera::ZoomChaisawSpecial(float deltaTime) { Zoom(CAMERA_CHAISAW_FOV, deltaTime); }

void ShooterGameCamera::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    // Leaving here also skips the ResetInput call at the end.
    if (dt == 0 || engine::Time::TimeScale() == 0 || !Followed() || !inited) return;
    if (camera_pause && !camera_shake) return; // someone else holds the camera
    if (camera_pause && camera_shake) {
        // ApplyShakeMotion adds the whole offset since the shake began, not one frame's share, so
        // the saved pose is restored first; otherwise the offsets would pile up.
        transform->SetPositionAndRotation(before_shake_ori_pos, before_shake_ori_rot);
        ApplyShakeMotion();
        return;
    }
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return;
    using State = GameSceneController::PlayingState;
    const double t = engine::Time::ScaledTime();
    switch (scene->GamePlayingState) {
    case State::CG: return;
    case State::Gaming: FollowStep(dt); break;
    case State::Lose: {
        engine::Camera* cam = ViewCamera();
        if (cam && cam->near_clip_plane != 0.3f) cam->near_clip_plane = 0.3f;
        // The angle grows by 0.3 radians per second, so a full circle of radius 3 takes about 21
        // s.
        const float a = 0.3f * static_cast<float>(t);
        Orbit({3 * std::sin(a), 4, 3 * std::cos(a)});
        break;
    }
    case State::Win: {
        // The first Win frame latches the start time, with -1 meaning not yet set. The angle then
        // begins at -0.51 and reaches 0, straight in front of the followed object, 1.7 s later.
        if (winTime < 0) winTime = static_cast<float>(t);
        const float a = 0.3f * (static_cast<float>(t) - winTime - 1.7f);
        Orbit({3 * std::sin(a), 2, 3 * std::cos(a)});
        break;
    }
    }
    // Must stay after the switch, because FollowStep reads this frame's rotationX and rotationY
    // from the same controller.
    if (scene->input_controller) scene->input_controller->ResetInput();
}

// The point is in the followed object's own space, so the circle turns with that object as well as
// around it.
void ShooterGameCamera::Orbit(const Vector3& local_point) {
    engine::Transform* followed = Followed()->transform;
    transform->SetPosition(followed->TransformPoint(local_point));
    transform->LookAt(followed->Position());
}

namespace {
// The follow writes the same pose frame after frame while the player stands and looks still;
// writing it again would only mark the hierarchy under it stale and count as a move. Only an
// unparented transform is checked: its local pose is what SetRotation and SetPosition store.
void KeepRotation(engine::Transform& t, const Quaternion& r) {
    if (!t.Parent() && engine::SameBits(t.LocalRotation(), glm::normalize(r))) return;
    t.SetRotation(r);
}
void KeepPosition(engine::Transform& t, const Vector3& p) {
    if (!t.Parent() && engine::SameBits(t.LocalPosition(), p)) return;
    t.SetPosition(p);
}

// These turn by nothing, yet stay in the products: leaving them out could change the sign of a
// zero, and so the bits the header promises to match.
const Quaternion kNoTurnX = engine::Quat::AngleAxis(0, Vector3(1, 0, 0));
const Quaternion kNoTurnZ = engine::Quat::AngleAxis(0, Vector3(0, 0, 1));
} // namespace

// Quat::Euler(-v, h, 0) and Quat::Euler(0, h, 0), product for product: the turn about y is the
// same in both and the pitch rarely changes, so each turn is worked out once per new angle (by
// its bits: a signed zero makes a different quaternion).
Quaternion ShooterGameCamera::AimRotation(float v, float h) {
    // Most frames look where the last one did: the product itself is kept too.
    if (memo_.aim_valid && std::bit_cast<uint32_t>(v) == memo_.aim_v && std::bit_cast<uint32_t>(h) == memo_.aim_h)
        return memo_.aim;
    // Pitch and heading are cached apart, so a purely sideways look recomputes only the heading.
    if (!memo_.pitch_valid || std::bit_cast<uint32_t>(v) != memo_.v) {
        memo_.pitch = engine::Quat::AngleAxis(-v, Vector3(1, 0, 0));
        memo_.v = std::bit_cast<uint32_t>(v);
        memo_.pitch_valid = true;
    }
    // The pitch acts first and the heading second, which keeps the horizon level. Negating v makes
    // a positive angle look up.
    memo_.aim = HeadingTurn(h) * memo_.pitch * kNoTurnZ;
    memo_.aim_v = std::bit_cast<uint32_t>(v);
    memo_.aim_h = std::bit_cast<uint32_t>(h);
    memo_.aim_valid = true;
    return memo_.aim;
}

// Shares HeadingTurn with AimRotation; FollowStep asks for the aim first, so a new heading is
// usually worked out already.
Quaternion ShooterGameCamera::YawRotation(float h) {
    if (memo_.yaw_valid && std::bit_cast<uint32_t>(h) == memo_.yaw_h) return memo_.yaw;
    memo_.yaw = HeadingTurn(h) * kNoTurnX * kNoTurnZ;
    memo_.yaw_h = std::bit_cast<uint32_t>(h);
    memo_.yaw_valid = true;
    return memo_.yaw;
}

Quaternion ShooterGameCamera::HeadingTurn(float h) {
    // The valid flag is needed because the stored bits start at 0, which is also the key of a real
    // angle 0.
    if (!memo_.heading_valid || std::bit_cast<uint32_t>(h) != memo_.h) {
        memo_.heading = engine::Quat::AngleAxis(h, Vector3(0, 1, 0));
        memo_.h = std::bit_cast<uint32_t>(h);
        memo_.heading_valid = true;
    }
    return memo_.heading;
}

// The order matters: the angles set the rotations, the rotations set the camera position, and the
// final pose sets the aim point.
void ShooterGameCamera::FollowStep(float dt) {
    engine::Camera* cam = ViewCamera();
    if (cam && cam->near_clip_plane != 0.1f) cam->near_clip_plane = 0.1f;

    GameSceneController* scene = GameSceneController::Instance();
    PlatformInputController* input = scene ? scene->input_controller : nullptr;
    rx = input ? input->rotationX : 0;
    ry = input ? input->rotationY : 0;
    // The inputs are deltas, so no frame time enters. At a swing speed of 100 an rx of 1 turns 3
    // degrees. The heading is left unbounded while the pitch is clamped.
    angleH += rx * cameraSwingSpeed * 0.03f;
    angleV = engine::Mathf::Clamp(angleV + ry * cameraSwingSpeed * 0.03f, minVerticalAngle, maxVerticalAngle);

    engine::Transform* aim_obj = target.Get()->transform;
    // Measured before the camera moves; it serves as the aim distance when the aim ray meets no
    // wall.
    const float d0 = engine::Vec::Distance(aim_obj->Position(), transform->Position());

    const Quaternion aim = AimRotation(angleV, angleH);
    const Quaternion yaw = YawRotation(angleH);
    KeepRotation(*transform, aim);
    engine::Transform* followed = Followed()->transform;
    // The followed object gets the heading alone, so it stays upright while the view pitches.
    KeepRotation(*followed, yaw);

    const Vector3 followed_pos = followed->Position();
    // Only the height lags, by at most smooth_speed units per second, which softens steps and
    // drops; x and z are then copied so the view never trails sideways.
    smoothPlayerPos = engine::Vec::MoveTowards(smoothPlayerPos, followed_pos, smooth_speed * dt);
    smoothPlayerPos.x = followed_pos.x;
    smoothPlayerPos.z = followed_pos.z;

    // With the default offsets, both angles at 0 and the player at the origin, the far point is
    // (1, 1.6, -2.5) and the close point (0, 1.8, 0), so far_dist is 2.7.
    const Vector3 far_point = smoothPlayerPos + yaw * pivotOffset + aim * camOffset;
    const Vector3 close_point = followed_pos + yaw * closeOffset;
    const float far_dist = engine::Vec::Distance(far_point, close_point);
    // A degenerate rig (offsets cancelling out) looks from straight behind.
    const Vector3 dir = far_dist > 1e-5f ? (far_point - close_point) / far_dist : aim * Vector3(0, 0, -1);

    // Closes a share of the gap each frame, half of it at dt = 0.1; the cap at 1 prevents
    // overshoot on frames longer than 0.2 s. The camera thus glides back out after a wall, while a
    // hit below pulls it in at once.
    maxCamDist += (far_dist - maxCamDist) * std::min(1.0f, 5 * dt);
    // Both casts repeat their arguments while the player stands and looks still: the memos
    // answer them again while no wall moved, came or went.
    engine::RaycastHit hit;
    // The ray runs past the camera by the padding, so a wall just behind it counts too. A hit at
    // 1.5 leaves the camera at 1.2, and one at 0.2 leaves it at 0.
    if (follow_ray_.Raycast(close_point, dir, hit, maxCamDist + padding, mask))
        // A wall nearer than the padding must not flip the camera to the close point's far side.
        maxCamDist = std::max(0.0f, hit.distance - padding);
    const Vector3 cam_pos = close_point + dir * maxCamDist;
    KeepPosition(*transform, cam_pos);

    const Vector3 forward = transform->Forward();
    float aim_dist = std::max(5.0f, d0);
    // A hit puts the aim point 0.05 behind the surface. A miss keeps the previous distance, but at
    // least 5.
    if (aim_ray_.Raycast(cam_pos, forward, hit, 100, mask)) aim_dist = hit.distance + 0.05f;
    KeepPosition(*aim_obj, cam_pos + forward * aim_dist);

    // Comes last, so the shake moves the view but not the aim point. The next frame computes the
    // pose afresh, which keeps shakes from adding up here.
    if (camera_shake) ApplyShakeMotion();
}

void ShooterGameCamera::ApplyShakeMotion() {
    engine::GameObject* node = sub_shake_obj.Get();
    if (!node) return; // nothing to replay: the pose holds
    const Vector3 moved = node->transform->Position() - before_sub_shake_ori_pos;
    const Vector3 turned = engine::Quat::ToEuler(node->transform->Rotation()) - engine::Quat::ToEuler(before_sub_shake_ori_rot);
    // Moving before turning applies the offset along the camera's unshaken axes.
    transform->Translate(moved, engine::Space::Self);
    transform->Rotate(turned, engine::Space::Self);
}

// The order is fixed: stop the rig, record the node's resting pose, then play the clip. Recording
// after the start would measure the motion from the wrong pose.
void ShooterGameCamera::BeginShake(const std::string& clip, const std::string& node_path, const char* stop_call) {
    before_shake_ori_pos = transform->Position();
    before_shake_ori_rot = transform->Rotation();
    camera_shake = true;

    engine::GameObject* rig = shake_obj.Get();
    if (!node_path.empty()) {
        engine::Transform* node = rig ? rig->transform->Find(node_path) : nullptr;
        if (!node) engine::Log::Error("camera shake " + clip + ": the rig has no node " + node_path);
        sub_shake_obj = node ? node->game_object : nullptr;
    }
    AnimationUtil::Stop(rig);
    // A repeat of the same kind of shake must not be ended by the earlier one's timer.
    CancelInvoke(stop_call);

    if (engine::GameObject* node = sub_shake_obj.Get()) {
        before_sub_shake_ori_pos = node->transform->Position();
        before_sub_shake_ori_rot = node->transform->Rotation();
    }

    float length = 0;
    engine::Animation* anim = rig ? rig->GetComponent<engine::Animation>() : nullptr;
    engine::AnimationState* state = anim ? anim->GetState(clip) : nullptr;
    if (state) {
        AnimationUtil::PlayAnimate(rig, clip, engine::WrapMode::Once);
        length = state->Length();
    } else {
        // Without its clip the shake replays nothing, but it still ends and hands the camera back.
        engine::Log::Error("camera shake " + clip + ": the rig has no such clip");
        sub_shake_obj = nullptr;
    }
    // The stop is tied to the clip's length, and a missing clip leaves it at 0.
    Invoke(stop_call, length);
}

void ShooterGameCamera::StartShake(const std::string& shake_ani) {
    BeginShake(shake_ani, ShakeNodePath(shake_ani), "StopShake");
}

void ShooterGameCamera::StartCommonShake() { BeginShake(kCommonShake, ShakeNodePath(kCommonShake), "StopCommonShake"); }

// Ends a named shake. Unlike StopCommonShake it also resets the panels to the main game panel.
// Clearing camera_pause hands the view back to the playing-state steps.
void ShooterGameCamera::StopShake() {
    camera_pause = camera_shake = false;
    transform->SetParent(nullptr, true);
    if (GameSceneController* scene = GameSceneController::Instance()) {
        scene->HidePanels();
        scene->ShowGameMainPanel();
    }
}

void ShooterGameCamera::StopCommonShake() {
    camera_pause = camera_shake = false;
    // Without a parent the camera also qualifies again for the unchanged-pose check in
    // KeepRotation and KeepPosition.
    transform->SetParent(nullptr, true);
}
