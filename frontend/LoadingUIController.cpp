#include "frontend/LoadingUIController.h"

LoadingUIController* LoadingUIController::instance = nullptr;

ENGINE_DEFINE_COMPONENT(LoadingUIController) {}

void LoadingUIController::FinishedLoading() {
    if (instance) instance->loading_finished = true;
}

// The latest loading screen is the live one.
void LoadingUIController::Awake() { instance = this; }

void LoadingUIController::OnDestroy() {
    if (instance == this) instance = nullptr;
}
