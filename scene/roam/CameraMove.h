#pragma once
// What a roam does with the camera's pose after every frame: place it as it is, shake it up and
// down by a damped oscillation, or push it along its view by the scroll wheel; and the roam
// listener that installs one of them for the time its roam runs.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "scene/roam/CameraRoam.h"

class DampedVibration {
public:
    static constexpr float e = 2.7182817f;
    float m_A = 0, m_beta = 0, m_omega = 0, m_alpha = 0;

    void SetParameter(float A, float beta, float omega, float alpha);
    // A e^(-beta t) cos(omega t + alpha).
    float CalculateDistance(float time) const;
    // The time of the n-th zero of the cosine at or after 0 (n = 1 the first).
    float CalculateZeroTime(int n) const;
};

enum class CameraMoveType : int { Normal = 0, Vibration = 1, Focalize = 2 };

class CameraMove : public ICameraMove {
public:
    void OnPoisitonMove(engine::Camera* camera, const engine::Vector3& position) override;
    void OnRotationMove(engine::Camera* camera, const engine::Quaternion& rotation) override;
};

class CameraMoveVibration : public CameraMove {
public:
    DampedVibration dv;
    float time = 0;
    void OnPoisitonMove(engine::Camera* camera, const engine::Vector3& position) override;
};

class CameraMoveFocalize : public CameraMove {
public:
    float focalize = 0;
    float modify = 10;
    void OnPoisitonMove(engine::Camera* camera, const engine::Vector3& position) override;
};

class CameraMoveEvent : public engine::Component, public IRoamEvent {
    ENGINE_COMPONENT(CameraMoveEvent, engine::Component)
public:
    CameraMoveType type = CameraMoveType::Normal;
    engine::Handle<CameraRoam> roam;

    void OnRoamTrigger() override;
    void OnRoamStop() override;
};
