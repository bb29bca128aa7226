/*
 * Copies the audio manager's two switches and the profile's sensitivity ratio into the panel's
 * controls.
 */
#include "scene/hud/GamePausePanelController.h"

#include "audio/ZAudioManager.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "ui/ZUIButton.h"
#include "ui/ZUISlider.h"

ENGINE_DEFINE_COMPONENT(GamePausePanelController) {
    b.Field("music_button", &GamePausePanelController::music_button);
    b.Field("sound_button", &GamePausePanelController::sound_button);
    b.Field("sensitivity_slider", &GamePausePanelController::sensitivity_slider);
}
ENGINE_DEFINE_COMPONENT(GameTutotialPanelController) {}

void GamePausePanelController::ResetButtonState() {
    const ZAudioManager* audio = ZAudioManager::instance();
    // Each control is checked on its own, so a missing button or manager does not stop the others
    // from being refreshed. Pressed means on, matching the kOn event that GameZUIEvent turns into
    // isMusicOn(true).
    if (music_button && audio) {
        music_button->m_bPressed = audio->isMusicOn();
        music_button->Show();
    }
    if (sound_button && audio) {
        sound_button->m_bPressed = audio->isSoundOn();
        sound_button->Show();
    }
    const GameData* profile = GameData::Instance();
    if (sensitivity_slider && profile) sensitivity_slider->SetSliderValue(profile->sensitivity_ratio);
}
