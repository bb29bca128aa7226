#pragma once
// Two stacked side panels of the shop: the settings panel (music and sound switches, credits,
// the store review and the support page) and the promotion panel with its button, which stands
// in the shop exactly while no other panel is open and links to the maker's other games.
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "ui/UISceneController.h"
#include "ui/ZUIButton.h"

class UIShopSettingsPanelController : public UIShopPanelController {
    ENGINE_COMPONENT(UIShopSettingsPanelController, UIShopPanelController)
public:
    static constexpr const char* CreditPanelName = "CreditPanel";
    static constexpr const char* CreditImageName = "image";

    engine::Handle<ZUIButtonPush> MusicButton; // pressed: music on
    engine::Handle<ZUIButtonPush> SoundButton; // pressed: sound on

    void Show() override;
    // The switches as the audio kit holds them.
    void UpdateMusicButtons();

    void OnButtonSettingsEvent(const ZUIEvent& e);
    void OnButtonMusicEvent(const ZUIEvent& e);
    void OnButtonSoundEvent(const ZUIEvent& e);
    void OnButtonCreditEvent(const ZUIEvent& e);
    void OnButtonReviewEvent(const ZUIEvent& e);
    void OnButtonSupportEvent(const ZUIEvent& e);

    // The credits picture's scale for a screen whose longer side has this many pixels; none
    // where the picture keeps the scale it has.
    static std::optional<engine::Vector3> CreditImageScale(int longer_side);
};

class UIPromotionPanelController : public UIShopPanelController {
    ENGINE_COMPONENT(UIPromotionPanelController, UIShopPanelController)
public:
    static constexpr int kGameCount = 6;

    engine::Handle<engine::GameObject> Promotion_Button;

    void ShowButton();
    void HideButton();

    void OnPromotionButton(const ZUIEvent& e);
    // The six store-page buttons, first to sixth game.
    void OnGameButton1(const ZUIEvent& e) { OpenGame(1, e); }
    void OnGameButton2(const ZUIEvent& e) { OpenGame(2, e); }
    void OnGameButton3(const ZUIEvent& e) { OpenGame(3, e); }
    void OnGameButton4(const ZUIEvent& e) { OpenGame(4, e); }
    void OnGameButton5(const ZUIEvent& e) { OpenGame(5, e); }
    void OnGameButton6(const ZUIEvent& e) { OpenGame(6, e); }

    // The build setting "promotion_url_<n>" (n from 1 to 6): the store page of that game.
    static std::string GameUrl(int n);

private:
    void OpenGame(int n, const ZUIEvent& e);
};

void RegisterShopSettingsTypes();
