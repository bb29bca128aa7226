#pragma once
// Two small scene scripts that a scene may carry though no screen of the game leads to them: a
// test screen for the gift-code service and a sprite that shows the avatar camera's picture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "ui/ZUIControl.h"

// A test screen for the gift-code service that no screen of the game leads to: its button
// sends one request for a fixed code to the address of the build setting "test_redeem_url"
// and logs what came back.
class TestUIController : public engine::Component {
    ENGINE_COMPONENT(TestUIController, engine::Component)
public:
    static constexpr const char* TestCode = "MORBRIK-TEST1";

    void Awake() override;
    void Test();
    void OnTestButton(const ZUIEvent& e);
    void OnTestFinish(const std::string& action, const std::vector<std::uint8_t>& result_data);
    void OnTestError(const std::string& action, const std::vector<std::uint8_t>& post_data);
};

// On a mesh sprite: before its first frame, shows the picture of the avatar camera (the render
// texture of the camera on "AvatarCamera"). Without that camera or its texture the sprite keeps
// what it shows, with a warning.
class ZS_FindAvatarTexture : public engine::Component {
    ENGINE_COMPONENT(ZS_FindAvatarTexture, engine::Component)
public:
    static constexpr const char* CameraObject = "AvatarCamera";

    std::shared_ptr<engine::RenderTexture> FindTexture() const;
    void Start() override;
};
