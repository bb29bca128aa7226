#pragma once
// The shop: the avatars' room with its camera, the touches on the room's objects and the
// shop's side panels (on the panel stack of the front-end scene base).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/render/ParticleSystem.h"
#include "frontend/UIShopPlayerController.h"
#include "frontend/UIShopSettingsPanels.h"
#include "ui/UISceneController.h"
#include "ui/ZUICamera.h"

class UIShopCamera : public engine::Component {
    ENGINE_COMPONENT(UIShopCamera, engine::Component)
public:
    engine::Handle<engine::GameObject> TarTrans;
    float SmoothSpeed = 1; // a move lasts 1 / SmoothSpeed seconds
    bool isSmooth = false;
    float startSmoothTime = 0;
    engine::Vector3 lastPos{0};
    engine::Quaternion lastRot{1, 0, 0, 0};
    float lerpTime = 0;

    void SmoothCameraTo(engine::GameObject* target);
    void Update() override;
};

class UIShopInputController : public engine::Component {
    ENGINE_COMPONENT(UIShopInputController, engine::Component)
public:
    static constexpr float kTouchDepth = 0.3f;
    static constexpr float kRayLength = 1000.0f;
    static constexpr int kRoomLayer = 30; // UI_OBJECT

    engine::Handle<ZUICamera> ZUICamera_;

    void OnTouchEvent(const ZUIEvent& e);
    void OnBackToSceneEvent(const ZUIEvent& e);
};

class UIShopSceneController : public UISceneController {
    ENGINE_COMPONENT(UIShopSceneController, UISceneController)
public:
    static constexpr const char* MapScene = "UIMap";
    static constexpr const char* LotteryScene = "UILottery";

    engine::Handle<UIShopPlayerController> currentAvatar;
    engine::Handle<UIShopCamera> MainCamera;
    engine::Handle<UIShopInputController> InputController;
    engine::Handle<engine::GameObject> CameraOrigin;
    engine::Handle<UIShopPanelController> AvatarPanel;
    engine::Handle<UIShopPanelController> PrimaryWeaponPanel;
    engine::Handle<UIShopPanelController> SecondaryWeaponPanel;
    // The promotion panel with its button; a shop without one works all the same.
    engine::Handle<UIPromotionPanelController> PromotionPanel;
    engine::Handle<UIShopPanelController> SkillDetalPanel;
    std::vector<engine::Handle<UIShopPlayerController>> avatarSet;
    engine::Handle<engine::ParticleSystem> level_up_eff;

    // The current front-end scene when it is the shop.
    static UIShopSceneController* Instance();
    UIShopPlayerController* CurrentAvatar() const { return currentAvatar.Get(); }

    void ShowAvatarPanel(UIShopPlayerController* avatar);
    void OnAvatarOnClick(AvatarType type);
    void UpdateAvatarShaders();
    void CheckAvatarPosInShop();
    void OnAvatarSkinChanged();
    bool CheckShopCameraAtOrigin() const;
    void HidePanels();
    void OnTapJoyPointsAdd();

    void OnSidePanelShown() override;
    void OnPanelStackEmpty() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task StartUp();
};
