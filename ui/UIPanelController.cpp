/*
 * Switches the object's active flag and overwrites its x and y, so a place set elsewhere is lost
 * on either call.
 */
#include "ui/UIPanelController.h"

ENGINE_DEFINE_COMPONENT(UIPanelController) {
    b.Method("Show", &UIPanelController::Show);
    b.Method("Hide", &UIPanelController::Hide);
}

void UIPanelController::Show() {
    transform->SetLocalPosition({0, 0, transform->LocalPosition().z});
    game_object->SetActive(true);
}

void UIPanelController::Hide() {
    transform->SetLocalPosition({0, 0, transform->LocalPosition().z});
    game_object->SetActive(false);
}
