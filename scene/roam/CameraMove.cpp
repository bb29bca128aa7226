/*
 * Installs a fresh mover in the CameraRoam on the same object when that roam starts and takes it
 * out when it stops. In between, the roam's LateUpdate hands the mover the camera's position and
 * then its rotation; the shaking and the scrolling mover change the position step and inherit the
 * plain rotation step.
 */
#include "scene/roam/CameraMove.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

ENGINE_DEFINE_COMPONENT(CameraMoveEvent) { b.Field("type", &CameraMoveEvent::type); }

namespace {
constexpr float kPi = 3.14159265358979f;
} // namespace

void DampedVibration::SetParameter(float A, float beta, float omega, float alpha) {
    m_A = A;
    m_beta = beta;
    m_omega = omega;
    m_alpha = alpha;
}

float DampedVibration::CalculateDistance(float time) const {
    return m_A * std::pow(e, -m_beta * time) * std::cos(m_omega * time + m_alpha);
}

float DampedVibration::CalculateZeroTime(int n) const {
    // The cosine is zero where omega t + alpha = (2k + 1) pi / 2, and k counts downwards when
    // omega is negative so that time still runs forwards. With alpha 0, omega 30 and n 1, x is
    // -0.5, k is 0 and the result is pi / 60, about 0.052.
    const float x = m_alpha / kPi - 0.5f;
    const float k = m_omega > 0 ? static_cast<float>(n) + std::ceil(x) - 1 : std::floor(x) - static_cast<float>(n) + 1;
    return ((2 * k + 1) * kPi / 2 - m_alpha) / m_omega;
}

void CameraMove::OnPoisitonMove(engine::Camera* camera, const engine::Vector3& position) {
    if (camera) camera->transform->SetPosition(position);
}

void CameraMove::OnRotationMove(engine::Camera* camera, const engine::Quaternion& rotation) {
    if (camera) camera->transform->SetRotation(rotation);
}

void CameraMoveVibration::OnPoisitonMove(engine::Camera* camera, const engine::Vector3& position) {
    time += engine::Time::DeltaTime();
    dv.SetParameter(3, 0.1f, 30, 0);
    const float d = dv.CalculateDistance(time);
    if (camera) camera->transform->SetPosition(position + engine::Vector3(0, d, 0));
}

void CameraMoveFocalize::OnPoisitonMove(engine::Camera* camera, const engine::Vector3& position) {
    if (!camera) return;
    camera->transform->SetPosition(position);
    const float axis = engine::Input::GetAxis("Mouse ScrollWheel");
    // The push is kept between frames, so it stays when the wheel rests: an axis value of 0.1 with
    // modify 10 adds 1 to it.
    if (axis != 0) focalize += axis * modify;
    camera->transform->SetPosition(camera->transform->Position() +
                                   engine::Vec::Normalized(camera->transform->Forward()) * focalize);
}

void CameraMoveEvent::OnRoamTrigger() {
    CameraRoam* found = GetComponent<CameraRoam>();
    if (!found) return;
    roam = found;
    // A new mover for each start sets the shake's clock and the scroll push back to zero.
    switch (type) {
    case CameraMoveType::Normal: found->SetCameraMove(std::make_shared<CameraMove>()); break;
    case CameraMoveType::Vibration: found->SetCameraMove(std::make_shared<CameraMoveVibration>()); break;
    case CameraMoveType::Focalize: found->SetCameraMove(std::make_shared<CameraMoveFocalize>()); break;
    }
}

void CameraMoveEvent::OnRoamStop() {
    if (CameraRoam* r = roam.Get()) r->SetCameraMove(nullptr);
    roam = nullptr;
}
