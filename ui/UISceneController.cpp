/*
 * Tracks the current scene controller and its stack of side panels. Showing a panel pushes it and
 * hides the one it covers with Hide(false), which leaves that one on the stack. Hide(true) pops
 * the top and shows the panel below. The single back button moves under each UIShopPanelController
 * shown through its own Show.
 */
#include "ui/UISceneController.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "ui/UIMoneyController.h"
#include "ui/ZUIMeshSprite.h"

ENGINE_DEFINE_COMPONENT(UIShopPanelController) {
    b.Method("ChangeMask", &UIShopPanelController::ChangeMask);
}
ENGINE_DEFINE_COMPONENT(UISubPanelController) {}
ENGINE_DEFINE_COMPONENT(UISceneController) {
    b.Field("Fade", &UISceneController::Fade);
    b.Field("ZUIControls", &UISceneController::ZUIControls);
    b.Field("SceneAudio", &UISceneController::SceneAudio);
    b.Field("BackButton", &UISceneController::BackButton);
    b.Field("MoneyController", &UISceneController::MoneyController);
}

engine::Handle<UISceneController> UISceneController::instance_;

void UISceneController::Awake() { instance_ = this; }

void UISceneController::OnDestroy() {
    // A controller of a newer scene stays current.
    if (instance_.Get() == this) instance_.Reset();
}

// Empty handles are dropped from the top first, so callers get a live panel or null; empty ones
// deeper down stay until they surface.
UIShopPanelController* UISceneController::TopPanel() {
    while (!PanelStack.empty() && !PanelStack.back()) PanelStack.pop_back();
    return PanelStack.empty() ? nullptr : PanelStack.back().Get();
}

// Side panels -----------------------------------------------------------------------------------

namespace {
// The back button and the parent of its normal look, shown or hidden together.
void SetBackButtonShown(UISceneController* scene, engine::Transform* under, bool shown) {
    ZUIButtonClick* back = scene ? scene->BackButton.Get() : nullptr;
    if (!back) {
        engine::Log::Warning(UIShopPanelController::NoBackButton);
        return;
    }
    if (under) {
        back->transform->SetParent(under, false);
        back->transform->SetLocalPosition({0, 0, 0.5f});
    }
    back->game_object->SetActive(shown);
    if (engine::GameObject* normal = back->m_NormalObj.Get())
        if (engine::Transform* p = normal->transform->Parent()) p->game_object->SetActive(shown);
}
} // namespace

namespace {
// Step 2 of showing: the panel goes on top unless it is there already; the old top is hidden
// but stays on the stack.
void PushOnStack(UISceneController* scene, UIShopPanelController* panel) {
    if (!scene) return;
    UIShopPanelController* top = scene->TopPanel();
    if (top == panel) return;
    if (top) top->Hide(false);
    scene->PanelStack.emplace_back(panel);
}

// With A below B, hiding B pops B and shows A; A is then already on top, so its Show does not push
// it again.
void PopAndShowBelow(UISceneController* scene) {
    if (!scene) return;
    if (scene->TopPanel()) scene->PanelStack.pop_back();
    if (UIShopPanelController* next = scene->TopPanel()) next->Show();
}
} // namespace

void UIShopPanelController::Show() {
    const float z = transform->LocalPosition().z;
    transform->SetLocalPosition({0, 0, z});
    game_object->SetActive(true);
    UISceneController* scene = UISceneController::Instance();
    PushOnStack(scene, this);
    // Has to follow PushOnStack, because hiding the old top also hides the back button.
    SetBackButtonShown(scene, transform, true);
    if (scene) scene->OnSidePanelShown();
}

void UIShopPanelController::Hide(bool isPopFromStack) {
    game_object->SetActive(false);
    UISceneController* scene = UISceneController::Instance();
    // Comes before the pop: the Show of the panel below may turn the button on again, and the
    // reverse order would hide it from that panel.
    SetBackButtonShown(scene, nullptr, false);
    if (isPopFromStack) PopAndShowBelow(scene);
    // Checked after the pop, so it fires only when no panel is left; after Hide(false) a panel
    // still on the stack prevents it.
    if (scene && !scene->TopPanel()) scene->OnPanelStackEmpty();
}

void UIShopPanelController::ChangeMask(const std::string& maskName) {
    UISceneController* scene = UISceneController::Instance();
    ZUIButtonClick* back = scene ? scene->BackButton.Get() : nullptr;
    if (!back) return;
    engine::Transform* mask = back->transform->Find("Mask");
    ZUIMeshSprite* sprite = mask ? mask->game_object->GetComponent<ZUIMeshSprite>() : nullptr;
    if (sprite && sprite->texture() != maskName) sprite->SetTexture(maskName);
}

void UISubPanelController::Show() {
    const float z = transform->LocalPosition().z;
    transform->SetLocalPosition({0, 0, z});
    game_object->SetActive(true);
    // Only the stack is updated: this kind of panel does not take the back button or call
    // OnSidePanelShown.
    PushOnStack(UISceneController::Instance(), this);
}

void UISubPanelController::Hide(bool isPopFromStack) {
    game_object->SetActive(false);
    UISceneController* scene = UISceneController::Instance();
    // Hidden first here too, so that a panel revealed by the pop can show the button again.
    SetBackButtonShown(scene, nullptr, false);
    if (isPopFromStack) PopAndShowBelow(scene);
}
