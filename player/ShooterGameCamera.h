#pragma once
// The aiming camera on the mission's main camera: it runs after every other per-frame step,
// keeps the view over the followed object's right shoulder, turns by the input's look deltas,
// keeps clear of walls, places the aim point where the view's centre meets the world, owns the
// field of view, replays the rig's named shakes and orbits the followed object after the end.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
} // namespace engine

class ShooterGameCamera : public engine::Component {
    ENGINE_COMPONENT(ShooterGameCamera, engine::Component)
public:
    engine::Handle<engine::GameObject> shake_obj;
    engine::Handle<engine::GameObject> sub_shake_obj;
    engine::Handle<engine::GameObject> player;
    engine::Handle<engine::GameObject> target;
    float smooth_speed = 5;
    engine::Vector3 pivotOffset{0, 1, 0};
    engine::Vector3 camOffset{1, 0.6f, -2.5f};
    engine::Vector3 closeOffset{0, 1.8f, 0};
    float cameraSwingSpeed = 100;
    float maxVerticalAngle = 20, minVerticalAngle = -20;
    float angleH = 0, angleV = 0;
    engine::Handle<engine::GameObject> camera_trans;
    float maxCamDist = 1;
    int mask = 0;
    engine::Vector3 smoothPlayerPos{0};
    bool inited = false;
    float rx = 0, ry = 0;
    float CAMERA_CHAISAW_FOV = 55, CAMERA_AIM_FOV = 50, CAMERA_NORMAL_FOV = 70;
    float padding = 0.3f;
    float winTime = -1;
    bool camera_pause = false;
    bool camera_shake = false;
    engine::Vector3 before_shake_ori_pos{0};
    engine::Quaternion before_shake_ori_rot{1, 0, 0, 0};
    engine::Vector3 before_sub_shake_ori_pos{0};
    engine::Quaternion before_sub_shake_ori_rot{1, 0, 0, 0};

    static constexpr float kZoomSpeed = 120; // degrees per second

    // The field of view steps toward its aim, normal or chainsaw value.
    virtual void ZoomIn(float deltaTime);
    virtual void ZoomOut(float deltaTime);
    virtual void ZoomChaisawSpecial(float deltaTime);

    float AngleV() const { return angleV; }
    void SetAngleH(float h) { angleH = h; }

    void StartShake(const std::string& shake_ani);
    void StopShake();
    void StartCommonShake();
    void StopCommonShake();

    // The rig node path of a shake; empty for a name outside the table.
    static std::string ShakeNodePath(const std::string& shake_ani);
    // The look gain's factor for a platform kind ("iphone", "android"; 1 elsewhere).
    static float PlatformSwingFactor(const std::string& platform);

    engine::Camera* ViewCamera() const;

    // The view's turn for the look angles, Quat::Euler(-v, h, 0), and the followed object's,
    // Quat::Euler(0, h, 0), bit for bit.
    engine::Quaternion AimRotation(float v, float h);
    engine::Quaternion YawRotation(float h);

    void Start() override;
    void LateUpdate() override;

    engine::Task SetUp();

private:
    void Zoom(float fov, float deltaTime);
    void BeginShake(const std::string& clip, const std::string& node_path, const char* stop_call);
    // Moves and turns the camera by the rig node's motion since the shake began.
    void ApplyShakeMotion();
    void FollowStep(float dt);
    engine::Quaternion HeadingTurn(float h);
    void Orbit(const engine::Vector3& local_point);
    engine::GameObject* Followed() const;

    struct TurnMemo {
        bool heading_valid = false, pitch_valid = false;
        uint32_t h = 0, v = 0; // the angles' bits
        engine::Quaternion heading{1, 0, 0, 0}, pitch{1, 0, 0, 0};
        // The two products, for the angles' bits they were made from.
        bool aim_valid = false, yaw_valid = false;
        uint32_t aim_h = 0, aim_v = 0, yaw_h = 0;
        engine::Quaternion aim{1, 0, 0, 0}, yaw{1, 0, 0, 0};
    };
    TurnMemo memo_;
    // The follow's wall cast and the aim cast.
    engine::RaycastMemo follow_ray_, aim_ray_;
};
