/*
 * Turns control events into game actions, with the methods registered by name so that UI controls
 * can be wired to them. A handler first filters on the event id, then looks up its target through
 * a singleton at the moment of the event, and does nothing if that target is absent. The component
 * holds no state of its own, so the results live in the scene driver, the player, the audio
 * manager or the profile.
 */
#include "scene/hud/GameZUIEvent.h"

#include <algorithm>

#include "audio/ZAudioManager.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/GameRebirthPanelController.h"

ENGINE_DEFINE_COMPONENT(GameZUIEvent) {
    b.Method("OnPauseButton", &GameZUIEvent::OnPauseButton);
    b.Method("OnResumeButton", &GameZUIEvent::OnResumeButton);
    b.Method("OnQuitButton", &GameZUIEvent::OnQuitButton);
    b.Method("OnMusicButton", &GameZUIEvent::OnMusicButton);
    b.Method("OnSoudnButton", &GameZUIEvent::OnSoudnButton);
    b.Method("OnSliderChange", &GameZUIEvent::OnSliderChange);
    b.Method("OnWeaponButton", &GameZUIEvent::OnWeaponButton);
    b.Method("OnAddBulletButton", &GameZUIEvent::OnAddBulletButton);
    b.Method("OnAvatarSkillButton1", &GameZUIEvent::OnAvatarSkillButton1);
    b.Method("OnAvatarSkillButton2", &GameZUIEvent::OnAvatarSkillButton2);
    b.Method("OnSwitchGunButton", &GameZUIEvent::OnSwitchGunButton);
    b.Method("OnCgSkip", &GameZUIEvent::OnCgSkip);
    b.Method("OnTutorialSkip", &GameZUIEvent::OnTutorialSkip);
    b.Method("OnRebirthButton", &GameZUIEvent::OnRebirthButton);
    b.Method("OnRebirthSkipButton", &GameZUIEvent::OnRebirthSkipButton);
    b.Method("OnRewardOK", &GameZUIEvent::OnRewardOK);
    b.Method("OnRetryButton", &GameZUIEvent::OnRetryButton);
    b.Method("OnRetryQuitButton", &GameZUIEvent::OnRetryQuitButton);
    b.Method("OnFinishButton", &GameZUIEvent::OnFinishButton);
}

namespace {

GameSceneController* Scene() { return GameSceneController::Instance(); }
// Null both without a scene driver and while the driver has no player, so callers need just one
// check.
PlayerController* Player() { return Scene() ? Scene()->player_controller : nullptr; }

// The pressed control's object goes away (skip buttons).
void HideControl(const ZUIEvent& e) {
    if (e.control) e.control->game_object->SetActive(false);
}

} // namespace

void GameZUIEvent::OnPauseButton(const ZUIEvent& e) {
    if (e.eventType == kClick && Scene()) Scene()->OnGamePause();
}

void GameZUIEvent::OnResumeButton(const ZUIEvent& e) {
    if (e.eventType == kClick && Scene()) Scene()->OnGameResume();
}

void GameZUIEvent::OnQuitButton(const ZUIEvent& e) {
    if (e.eventType == kClick && Scene()) Scene()->OnGameQuit();
}

void GameZUIEvent::OnMusicButton(const ZUIEvent& e) {
    ZAudioManager* audio = ZAudioManager::instance();
    // Ids other than on and off must be dropped here: the next line tests for kOn alone, so a
    // click id of 3 would otherwise switch the music off.
    if (!audio || (e.eventType != kOn && e.eventType != kOff)) return;
    audio->isMusicOn(e.eventType == kOn);
}

void GameZUIEvent::OnSoudnButton(const ZUIEvent& e) {
    ZAudioManager* audio = ZAudioManager::instance();
    // The same filter as for music, for the same reason: anything but kOn would count as off
    // below.
    if (!audio || (e.eventType != kOn && e.eventType != kOff)) return;
    audio->isSoundOn(e.eventType == kOn);
}

void GameZUIEvent::OnSliderChange(const ZUIEvent& e) {
    // kSlide and kOn are both 1, so the id alone does not tell a slider from a push button. This
    // handler belongs on sliders, where wparam carries the value.
    if (e.eventType != kSlide) return;
    // The stored ratio stays within 0.01 to 1: a slider at 0 stores 0.01, and 0.4 is stored as it
    // is. The lower bound keeps the sensitivity from reaching zero.
    if (GameData* profile = GameData::Instance()) profile->sensitivity_ratio = std::clamp(e.wparam, 0.01f, 1.0f);
}

void GameZUIEvent::OnWeaponButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    // EnableReload is asked first, so a tap while the player cannot reload is ignored.
    if (PlayerController* player = Player(); player && player->EnableReload()) player->WeaponReload();
}

void GameZUIEvent::OnAddBulletButton(const ZUIEvent& e) {
    if (e.eventType == kClick && Scene()) Scene()->OnAddBulletButton();
}

void GameZUIEvent::OnAvatarSkillButton1(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    // Skill slots count from zero: button 1 conjures slot 0 and button 2 slot 1.
    if (PlayerController* player = Player()) player->ConjureSkill(0);
}

void GameZUIEvent::OnAvatarSkillButton2(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    if (PlayerController* player = Player()) player->ConjureSkill(1);
}

void GameZUIEvent::OnSwitchGunButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    if (PlayerController* player = Player()) player->ChangeNextPrimaryWeapon();
}

void GameZUIEvent::OnCgSkip(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    // The button disappears even when there is no scene driver to stop the camera roam.
    HideControl(e);
    if (Scene()) Scene()->StopCameraRoam();
}

void GameZUIEvent::OnTutorialSkip(const ZUIEvent& e) {
    if (e.eventType == kClick) HideControl(e);
}

void GameZUIEvent::OnRebirthButton(const ZUIEvent& e) {
    if (e.eventType == kClick && Scene()) Scene()->KeyManRebirth();
}

void GameZUIEvent::OnRebirthSkipButton(const ZUIEvent& e) {
    // Declining goes through the offer panel rather than the driver, because CancelRebirth also
    // has to stop the countdown. Each link down to the panel may be null.
    if (e.eventType != kClick || !Scene() || !Scene()->game_main_panel) return;
    if (GameRebirthPanelController* offer = Scene()->game_main_panel->rebirth_panel) offer->CancelRebirth();
}

void GameZUIEvent::OnRewardOK(const ZUIEvent& e) {
    if (e.eventType == kClick && Scene()) Scene()->OnRewardOkButton();
}

void GameZUIEvent::OnRetryButton(const ZUIEvent& e) {
    if (e.eventType == kClick && Scene()) Scene()->RetryMission();
}

void GameZUIEvent::OnRetryQuitButton(const ZUIEvent& e) {
    if (e.eventType == kClick && Scene()) Scene()->GoShopScene();
}

void GameZUIEvent::OnFinishButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    // The destination is written before the loading scene is requested, so it is already in the
    // profile when that scene starts. Without a profile the loading scene is still requested, with
    // no destination set here.
    if (GameData* profile = GameData::Instance()) profile->loading_to_scene = SceneName::MAIN_SHOP;
    if (engine::World* world = engine::World::Current()) world->LoadScene(SceneName::LOADING);
}
