#include "frontend/UIShopSettingsPanels.h"

#include <algorithm>

#include "audio/ZAudioManager.h"
#include "data/GameDefine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/render/Screen.h"
#include "frontend/SceneTestScripts.h"

ENGINE_DEFINE_COMPONENT(UIShopSettingsPanelController) {
    b.Field("MusicButton", &UIShopSettingsPanelController::MusicButton);
    b.Field("SoundButton", &UIShopSettingsPanelController::SoundButton);
    b.Method("OnButtonSettingsEvent", &UIShopSettingsPanelController::OnButtonSettingsEvent);
    b.Method("OnButtonMusicEvent", &UIShopSettingsPanelController::OnButtonMusicEvent);
    b.Method("OnButtonSoundEvent", &UIShopSettingsPanelController::OnButtonSoundEvent);
    b.Method("OnButtonCreditEvent", &UIShopSettingsPanelController::OnButtonCreditEvent);
    b.Method("OnButtonReviewEvent", &UIShopSettingsPanelController::OnButtonReviewEvent);
    b.Method("OnButtonSupportEvent", &UIShopSettingsPanelController::OnButtonSupportEvent);
}

ENGINE_DEFINE_COMPONENT(UIPromotionPanelController) {
    b.Field("Promotion_Button", &UIPromotionPanelController::Promotion_Button);
    b.Method("ShowButton", &UIPromotionPanelController::ShowButton);
    b.Method("HideButton", &UIPromotionPanelController::HideButton);
    b.Method("OnPromotionButton", &UIPromotionPanelController::OnPromotionButton);
    b.Method("OnGameButton1", &UIPromotionPanelController::OnGameButton1);
    b.Method("OnGameButton2", &UIPromotionPanelController::OnGameButton2);
    b.Method("OnGameButton3", &UIPromotionPanelController::OnGameButton3);
    b.Method("OnGameButton4", &UIPromotionPanelController::OnGameButton4);
    b.Method("OnGameButton5", &UIPromotionPanelController::OnGameButton5);
    b.Method("OnGameButton6", &UIPromotionPanelController::OnGameButton6);
}

void RegisterShopSettingsTypes() {
    UIShopSettingsPanelController::StaticType();
    UIPromotionPanelController::StaticType();
    TestUIController::StaticType();
    ZS_FindAvatarTexture::StaticType();
}

namespace {
constexpr int kClick = 3;

void PlayClick() {
    if (UISceneController* scene = UISceneController::Instance()) scene->PlaySound(UISceneController::ClickSound);
}
} // namespace

// Settings panel ---------------------------------------------------------------------------------

void UIShopSettingsPanelController::OnButtonSettingsEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    Show();
}

void UIShopSettingsPanelController::Show() {
    UIShopPanelController::Show();
    ChangeMask("Mask");
    UpdateMusicButtons();
}

void UIShopSettingsPanelController::UpdateMusicButtons() {
    ZAudioManager* audio = ZAudioManager::instance();
    if (!audio) return;
    if (ZUIButtonPush* music = MusicButton.Get()) {
        music->m_bPressed = audio->isMusicOn();
        music->Show();
    }
    if (ZUIButtonPush* sound = SoundButton.Get()) {
        sound->m_bPressed = audio->isSoundOn();
        sound->Show();
    }
}

void UIShopSettingsPanelController::OnButtonMusicEvent(const ZUIEvent& e) {
    ZAudioManager* audio = ZAudioManager::instance();
    if (!audio) return;
    if (e.eventType == ZUIButtonPush::CommandDown)
        audio->isMusicOn(true);
    else if (e.eventType == ZUIButtonPush::CommandUp)
        audio->isMusicOn(false);
    // The switch shows what the audio kit took, whatever the button thought.
    if (ZUIButtonPush* music = MusicButton.Get()) {
        music->m_bPressed = audio->isMusicOn();
        music->Show();
    }
}

void UIShopSettingsPanelController::OnButtonSoundEvent(const ZUIEvent& e) {
    ZAudioManager* audio = ZAudioManager::instance();
    if (!audio) return;
    if (e.eventType == ZUIButtonPush::CommandDown)
        audio->isSoundOn(true);
    else if (e.eventType == ZUIButtonPush::CommandUp)
        audio->isSoundOn(false);
    if (ZUIButtonPush* sound = SoundButton.Get()) {
        sound->m_bPressed = audio->isSoundOn();
        sound->Show();
    }
}

std::optional<engine::Vector3> UIShopSettingsPanelController::CreditImageScale(int longer_side) {
    // The picture is drawn for a 1136-pixel side.
    if (longer_side == 960) return engine::Vector3(0.8450704f, 0.8450704f, 1);
    if (longer_side == 1024) return engine::Vector3(0.90140843f, 1, 1);
    return std::nullopt;
}

void UIShopSettingsPanelController::OnButtonCreditEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    engine::Transform* parent = transform->Parent();
    engine::Transform* credit = parent ? parent->Find(CreditPanelName) : nullptr;
    UIShopPanelController* panel = credit ? credit->game_object->GetComponent<UIShopPanelController>() : nullptr;
    if (!panel) {
        engine::Log::Warning("settings: no ", CreditPanelName, " beside the panel");
        return;
    }
    panel->Show();
    engine::Transform* image = credit->Find(CreditImageName);
    if (!image) return;
    const int longer = std::max(engine::Screen::Width(), engine::Screen::Height());
    if (auto scale = CreditImageScale(longer)) image->SetLocalScale(*scale);
}

void UIShopSettingsPanelController::OnButtonReviewEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    engine::UrlOpener::Open(GameDefine::review_url(), "settings review");
}

void UIShopSettingsPanelController::OnButtonSupportEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    engine::UrlOpener::Open(GameDefine::GetSupportUrl(), "settings support");
}

// Promotion panel --------------------------------------------------------------------------------

void UIPromotionPanelController::ShowButton() {
    if (engine::GameObject* button = Promotion_Button.Get()) button->SetActive(true);
}

void UIPromotionPanelController::HideButton() {
    if (engine::GameObject* button = Promotion_Button.Get()) button->SetActive(false);
}

void UIPromotionPanelController::OnPromotionButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    Show();
}

std::string UIPromotionPanelController::GameUrl(int n) {
    return engine::BuildSettings::Get("promotion_url_" + std::to_string(n));
}

void UIPromotionPanelController::OpenGame(int n, const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    engine::UrlOpener::Open(GameUrl(n), "promotion");
}
