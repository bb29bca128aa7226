#pragma once
// The player's world with the aiming camera on a main camera, its aim point, and walls.
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "player/ShooterGameCamera.h"
#include "tests/player/PlayerTestSupport.h"

namespace player_test {

class CameraWorld : public PlayerWorld {
public:
    explicit CameraWorld(const WorldOptions& o = {}, const std::string& camera_platform = "") : PlayerWorld(o) {
        StartPlayer();
        // The look gain's platform is read by the camera's set-up; the input stays on its path.
        if (!camera_platform.empty()) engine::BuildSettings::Override("platform", camera_platform);
        engine::GameObject* g = world->CreateObject("Main Camera");
        g->tag = "MainCamera";
        view = g->AddComponent<engine::Camera>();
        view->field_of_view = 70;
        camera = g->AddComponent<ShooterGameCamera>();
        aim = world->CreateObject("Target");
        camera->target = aim;
        for (int i = 0; i < 10 && !camera->inited; ++i) Tick();
    }

    engine::GameObject* Wall(const Vector3& center, const Vector3& size, int layer = PhysicsLayer::WALL) {
        engine::GameObject* w = world->CreateObject("Wall");
        w->SetLayer(layer);
        w->transform->SetPosition(center);
        w->AddComponent<engine::BoxCollider>()->SetSize(size);
        return w;
    }
    Vector3 ClosePoint() const {
        return player->transform->Position() + engine::Quat::Euler(0, camera->angleH, 0) * camera->closeOffset;
    }
    Vector3 CameraPos() const { return camera->transform->Position(); }

    ShooterGameCamera* camera = nullptr;
    engine::Camera* view = nullptr;
    engine::GameObject* aim = nullptr;
};

} // namespace player_test
