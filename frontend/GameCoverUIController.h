#pragma once
// The cover (title) screen: menu music, the configuration-version check with its downloads, an
// interstitial advert, the picture that fits the screen, the "Login" event, and the start button
// that leaves for the shop through the loading screen. It also hosts the gift-code panels.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "frontend/UIRedeemPanels.h"
#include "ui/UIPanelController.h"
#include "ui/ZUIFade.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

class GameCoverUIController : public engine::Component {
    ENGINE_COMPONENT(GameCoverUIController, engine::Component)
public:
    static constexpr const char* TextureFolder = "ZUI/Textures/";
    static constexpr const char* VersionRefused = "An updated version is required to continue playing.";
    static constexpr float kAspect1024 = 1.3333334f;
    static constexpr float kAspect960 = 1.75f;

    engine::Handle<ZUIFade> fade;
    engine::Handle<engine::GameObject> mask_ui;
    int ready_update_file_count = 0;
    float cur_check_time = 0;
    float total_check_time = 15;
    bool check_time_out = false;
    engine::Handle<ZUIMeshSprite> bg_img;
    engine::Handle<engine::GameObject> zui_root;
    engine::Handle<ZUILabel> redeem_award_cout_label;
    engine::Handle<UIRedeemAwardPanelController> redeem_award_panel;
    engine::Handle<UIRedeemPanelController> redeem_panel;

    static GameCoverUIController* Instance() { return instance.Get(); }

    // The picture for a width / height aspect: its texture name and pixel size.
    struct CoverPicture {
        std::string name;
        int width = 0, height = 0;
        bool auto_size = false;
    };
    static CoverPicture PictureFor(float aspect);

    void ShowMask(bool state);
    void OnServerVersion(bool status);
    void OnServerVersionError();
    void OnStartButton(const ZUIEvent& e);
    void OnRedeemButton(const ZUIEvent& e);
    void CheckConfigVersion();
    void CheckUpdateFileFinish(bool is_update_file);
    void OnConfigUpdateFinish(const std::string& action, const std::vector<std::uint8_t>& response_data);
    void OnConfigUpdateError(const std::string& action, const std::vector<std::uint8_t>& post_data);
    void OnVersionUpdate();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Task StartUp();
    void ShowCoverPicture();
    static engine::Handle<GameCoverUIController> instance;
};
