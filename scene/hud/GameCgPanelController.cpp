/*
 * Switches the skip button's whole object on or off, and does nothing when the panel has no such
 * button.
 */
#include "scene/hud/GameCgPanelController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "ui/ZUIButton.h"

ENGINE_DEFINE_COMPONENT(GameCgPanelController) { b.Field("skip_button", &GameCgPanelController::skip_button); }

void GameCgPanelController::HideSkipButton() {
    if (skip_button) skip_button->game_object->SetActive(false);
}

void GameCgPanelController::ShowSkipButton() {
    if (skip_button) skip_button->game_object->SetActive(true);
}
