#include "frontend/UIShopSceneController.h"

#include <algorithm>
#include <cmath>

#include "audio/GameAudioBehaviours.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "frontend/LoadingUIController.h"
#include "ui/IndicatorBlockController.h"
#include "ui/UIMoneyController.h"
#include "ui/ZUIInput.h"

ENGINE_DEFINE_COMPONENT(UIShopCamera) {
    b.Field("SmoothSpeed", &UIShopCamera::SmoothSpeed);
}

ENGINE_DEFINE_COMPONENT(UIShopInputController) {
    b.Field("ZUICamera", &UIShopInputController::ZUICamera_);
    b.Method("OnTouchEvent", &UIShopInputController::OnTouchEvent);
    b.Method("OnBackToSceneEvent", &UIShopInputController::OnBackToSceneEvent);
}

ENGINE_DEFINE_COMPONENT(UIShopSceneController) {
    b.Field("MainCamera", &UIShopSceneController::MainCamera);
    b.Field("InputController", &UIShopSceneController::InputController);
    b.Field("CameraOrigin", &UIShopSceneController::CameraOrigin);
    b.Field("AvatarPanel", &UIShopSceneController::AvatarPanel);
    b.Field("PrimaryWeaponPanel", &UIShopSceneController::PrimaryWeaponPanel);
    b.Field("SecondaryWeaponPanel", &UIShopSceneController::SecondaryWeaponPanel);
    b.Field("PromotionPanel", &UIShopSceneController::PromotionPanel);
    b.Field("SkillDetalPanel", &UIShopSceneController::SkillDetalPanel);
    b.Field("level_up_eff", &UIShopSceneController::level_up_eff);
}

namespace {
constexpr int kClick = 3;
} // namespace

// Camera -----------------------------------------------------------------------------------------

void UIShopCamera::SmoothCameraTo(engine::GameObject* target) {
    TarTrans = target;
    isSmooth = true;
    startSmoothTime = static_cast<float>(engine::Time::ScaledTime());
    lastPos = transform->Position();
    lastRot = transform->Rotation();
}

// The target is read every frame, so a target that moves is followed to the end.
void UIShopCamera::Update() {
    engine::GameObject* target = TarTrans.Get();
    if (!isSmooth || !target) return;
    lerpTime = (static_cast<float>(engine::Time::ScaledTime()) - startSmoothTime) * SmoothSpeed;
    const float t = std::clamp(lerpTime, 0.0f, 1.0f);
    const engine::Vector3 to = target->transform->Position();
    engine::Quaternion rot = target->transform->Rotation();
    // Linear, not spherical: through the nearer of the two signs.
    if (glm::dot(lastRot, rot) < 0) rot = -rot;
    transform->SetPositionAndRotation(lastPos + (to - lastPos) * t, glm::normalize(lastRot * (1 - t) + rot * t));
    if (lerpTime >= 1) isSmooth = false;
}

// Input ------------------------------------------------------------------------------------------

void UIShopInputController::OnTouchEvent(const ZUIEvent& e) {
    const ZUIInput* input = std::any_cast<ZUIInput>(&e.data);
    if (!input || input->inputType != ZUIInputType::Began) return;
    UIShopSceneController* scene = UIShopSceneController::Instance();
    if (!scene || !scene->CheckShopCameraAtOrigin()) return;
    ZUICamera* ui = ZUICamera_.Get();
    UIShopCamera* shop_camera = scene->MainCamera.Get();
    engine::Camera* camera = shop_camera ? shop_camera->GetComponent<engine::Camera>() : nullptr;
    if (!ui || !camera) return;

    engine::Vector3 screen = ui->UIToScreenPoint({input->position.x, input->position.y, kTouchDepth});
    screen.z = kTouchDepth;
    const engine::Vector3 from = camera->transform->Position();
    const engine::Vector3 toward = camera->ScreenToWorldPoint(screen);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, toward - from, hit, kRayLength, 1 << kRoomLayer)) return;
    engine::GameObject* obj = hit.transform ? hit.transform->game_object : nullptr;
    if (!obj) return;

    if (UIShopPlayerController* avatar = obj->GetComponent<UIShopPlayerController>()) {
        scene->PlaySound(UISceneController::ClickSound);
        scene->ShowAvatarPanel(avatar);
    } else if (obj->name == "map") {
        if (scene->TopPanel()) return;
        scene->PlaySound(UISceneController::ClickSound);
        if (ZUIFade* fade = scene->Fade.Get()) fade->FadeOut(UIShopSceneController::MapScene);
        if (GameData* data = GameData::Instance()) data->SaveData();
    } else if (obj->name == "Lottery Draw" || obj->name == "LotteryTip") {
        engine::Log::Info("go to Lottery");
        if (ZUIFade* fade = scene->Fade.Get()) fade->FadeOut(UIShopSceneController::LotteryScene);
    }
}

void UIShopInputController::OnBackToSceneEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    UISceneController* scene = UISceneController::Instance();
    if (!scene) return;
    scene->PlaySound(UISceneController::BackSound);
    if (UIShopPanelController* top = scene->TopPanel()) top->Hide(true);
    IndicatorBlockController::Hide();
}

// Scene ------------------------------------------------------------------------------------------

UIShopSceneController* UIShopSceneController::Instance() {
    UISceneController* s = UISceneController::Instance();
    return s && s->GetType().IsA(StaticType()) ? static_cast<UIShopSceneController*>(s) : nullptr;
}

void UIShopSceneController::Awake() {
    UISceneController::Awake();
    GameConfig::CheckGameConfig();
    GameData::CheckGameData();
    MenuAudioController::CheckGameMenuAudio();
    GameData* data = GameData::Instance();
    avatarSet.clear();
    engine::Transform* set = transform->Find("AvatarSet");
    if (!set) {
        engine::GameObject* found = engine::GameObject::Find("AvatarSet");
        set = found ? found->transform : nullptr;
    }
    if (!set) return;
    for (engine::Transform* child : set->Children()) {
        UIShopPlayerController* avatar = child->game_object->GetComponent<UIShopPlayerController>();
        if (!avatar) continue;
        AvatarData* record = nullptr;
        if (data)
            if (auto* slot = data->AvatarData_Set.Find(avatar->avatarType())) record = slot->get();
        avatar->SetAvatarData(record);
        avatar->ChangeAvatarShader(data && avatar->avatarType() == data->cur_avatar);
        avatarSet.emplace_back(avatar);
    }
}

void UIShopSceneController::Start() { StartCoroutine(StartUp()); }

engine::Task UIShopSceneController::StartUp() {
    co_await engine::WaitFrames(1);
    CheckAvatarPosInShop();
    if (engine::GameObject* label = engine::GameObject::Find("LabelDay"))
        if (ZUILabel* text = label->GetComponent<ZUILabel>())
            if (GameData* data = GameData::Instance()) text->SetText("Day " + std::to_string(data->day_level));
    while (!GameConfig::Instance() || !GameConfig::Instance()->Load_finished) co_await engine::WaitFrames(1);
    HidePanels();
    LoadingUIController::FinishedLoading();
    if (GameData* data = GameData::Instance()) data->show_ui_tutorial = false;
}

void UIShopSceneController::OnDestroy() {
    UISceneController::OnDestroy();
    if (GameData* data = GameData::Instance()) data->UnlockList.clear();
}

void UIShopSceneController::ShowAvatarPanel(UIShopPlayerController* avatar) {
    if (!avatar) return;
    currentAvatar = avatar;
    OnAvatarOnClick(avatar->avatarType());
    GameData* data = GameData::Instance();
    AvatarData* record = avatar->avatarData();
    if (data && record && record->exist_state == AvatarExistState::Owned && data->cur_avatar != avatar->avatarType())
        UpdateAvatarShaders();
    if (UIShopCamera* camera = MainCamera.Get()) camera->SmoothCameraTo(avatar->CameraViewTrans.Get());
    if (UIShopPanelController* panel = AvatarPanel.Get()) panel->Show();
}

void UIShopSceneController::OnAvatarOnClick(AvatarType type) {
    for (auto& h : avatarSet)
        if (UIShopPlayerController* a = h.Get(); a && a->avatarData() && a->avatarData()->avatar_type == type)
            a->SetPlayerState(a->OnclickState);
}

void UIShopSceneController::UpdateAvatarShaders() {
    UIShopPlayerController* current = currentAvatar.Get();
    GameData* data = GameData::Instance();
    if (!current || !data) return;
    data->cur_avatar = current->avatarType();
    for (auto& h : avatarSet) {
        UIShopPlayerController* a = h.Get();
        if (!a || !a->avatarData() || a->avatarData()->exist_state != AvatarExistState::Owned) continue;
        a->ChangeAvatarShader(a->avatarType() == current->avatarType());
    }
}

void UIShopSceneController::CheckAvatarPosInShop() {
    for (auto& h : avatarSet) {
        UIShopPlayerController* a = h.Get();
        if (!a || !a->CheckAvatarPosInShop()) continue;
        UIShopPlayerController* current = currentAvatar.Get();
        if (current && current != a && current->avatarType() == a->avatarType() &&
            current->avatar_state != a->avatar_state) {
            currentAvatar = a;
            OnAvatarSkinChanged();
        }
    }
}

void UIShopSceneController::OnAvatarSkinChanged() {
    UIShopPlayerController* current = currentAvatar.Get();
    if (!current) return;
    engine::Log::Info("Avatar Skin Changed, avatar:", current->avatarData() ? current->avatarData()->avatar_name : "");
    if (engine::ParticleSystem* eff = level_up_eff.Get()) {
        eff->transform->SetPosition(current->transform->Position());
        eff->Play();
    }
}

bool UIShopSceneController::CheckShopCameraAtOrigin() const {
    const UIShopCamera* camera = MainCamera.Get();
    const engine::GameObject* origin = CameraOrigin.Get();
    if (!camera || !origin) return false;
    return glm::length(camera->transform->Position() - origin->transform->Position()) < 1.0f;
}

void UIShopSceneController::HidePanels() {
    while (UIShopPanelController* top = TopPanel()) top->Hide(true);
}

void UIShopSceneController::OnTapJoyPointsAdd() {
    if (UIMoneyController* money = MoneyController.Get()) money->UpdateInfo();
}

void UIShopSceneController::OnSidePanelShown() {
    if (UIPromotionPanelController* promotion = PromotionPanel.Get()) promotion->HideButton();
}

void UIShopSceneController::OnPanelStackEmpty() {
    if (UIPromotionPanelController* promotion = PromotionPanel.Get()) promotion->ShowButton();
}
