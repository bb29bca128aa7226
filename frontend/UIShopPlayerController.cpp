#include "frontend/UIShopPlayerController.h"

#include "audio/AnimationUtil.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

using engine::WrapMode;

ENGINE_DEFINE_COMPONENT(UIShopPlayerController) {
    b.Field("ANI_IDLE", &UIShopPlayerController::ANI_IDLE);
    b.Field("ANI_IDLE_AFTER", &UIShopPlayerController::ANI_IDLE_AFTER);
    b.Field("ANI_ONCLICK", &UIShopPlayerController::ANI_ONCLICK);
    b.Field("ANI_ONCLICK_AFTER", &UIShopPlayerController::ANI_ONCLICK_AFTER);
    b.Field("AvatarType", &UIShopPlayerController::AvatarType_);
    b.Field("avatar_state", &UIShopPlayerController::avatar_state);
    b.Field("CameraViewTrans", &UIShopPlayerController::CameraViewTrans);
    b.Field("RenderList", &UIShopPlayerController::RenderList);
    b.Field("avatar_material", &UIShopPlayerController::avatar_material);
    b.Field("SubAnimationObj", &UIShopPlayerController::SubAnimationObj);
    b.Method("OnAnimateSwatCap", &UIShopPlayerController::OnAnimateSwatCap);
    b.Method("OnBackFromClicked", &UIShopPlayerController::OnBackFromClicked);
}

namespace {
// The model and, when there is one, its second animated object.
template <class F> void OnBoth(UIShopPlayerController* p, F&& f) {
    f(p->game_object);
    if (engine::GameObject* sub = p->SubAnimationObj.Get()) f(sub);
}
} // namespace

std::unique_ptr<UIShopPlayerState> UIShopPlayerState::Create(UIShopPlayerStateType type, UIShopPlayerController* player) {
    std::unique_ptr<UIShopPlayerState> state;
    switch (type) {
    case UIShopPlayerStateType::IdleAfter: state = std::make_unique<UIShopPlayerStateIdleAfter>(); break;
    case UIShopPlayerStateType::OnClick: state = std::make_unique<UIShopPlayerStateOnClick>(); break;
    case UIShopPlayerStateType::OnCLickAfter: state = std::make_unique<UIShopPlayerStateOnClickAfter>(); break;
    default: state = std::make_unique<UIShopPlayerStateIdle>(); break;
    }
    state->stateType = type;
    state->player = player;
    return state;
}

void UIShopPlayerStateIdle::OnEnterState() {
    currentTime = 0;
    OnBoth(player, [&](engine::GameObject* o) { AnimationUtil::CrossAnimate(o, player->ANI_IDLE, WrapMode::Loop); });
}

void UIShopPlayerStateIdle::DoStateLogic(float deltaTime) {
    currentTime += deltaTime;
    if (currentTime >= IdleTime) player->SetPlayerState(player->IdleAfterState);
}

void UIShopPlayerStateIdleAfter::OnEnterState() {
    OnBoth(player, [&](engine::GameObject* o) {
        AnimationUtil::CrossAnimate(o, player->ANI_IDLE_AFTER, WrapMode::ClampForever, UIShopPlayerController::kPickFade);
    });
}

void UIShopPlayerStateIdleAfter::DoStateLogic(float) {
    if (AnimationUtil::IsAnimationPlayedPercentage(player->game_object, player->ANI_IDLE_AFTER,
                                                   UIShopPlayerController::kPlayedShare))
        player->SetPlayerState(player->IdleState);
}

void UIShopPlayerStateOnClick::OnEnterState() {
    AnimationUtil::CrossAnimate(player->game_object, player->ANI_ONCLICK, WrapMode::ClampForever,
                                UIShopPlayerController::kPickFade);
    // The Swat's cap plays the picked clip only when the model's own clip raises it.
    if (player->avatarType() == AvatarType::Swat) return;
    if (engine::GameObject* sub = player->SubAnimationObj.Get())
        AnimationUtil::CrossAnimate(sub, player->ANI_ONCLICK, WrapMode::ClampForever, UIShopPlayerController::kPickFade);
}

void UIShopPlayerStateOnClick::DoStateLogic(float) {
    if (AnimationUtil::IsAnimationPlayedPercentage(player->game_object, player->ANI_ONCLICK,
                                                   UIShopPlayerController::kPlayedShare))
        player->SetPlayerState(player->OnclickAfterState);
}

void UIShopPlayerStateOnClickAfter::OnEnterState() {
    OnBoth(player, [&](engine::GameObject* o) { AnimationUtil::CrossAnimate(o, player->ANI_ONCLICK_AFTER, WrapMode::Loop); });
}

// -----------------------------------------------------------------------------------------------

void UIShopPlayerController::Awake() {
    shop_pos = transform->LocalPosition();
    shop_rot = transform->LocalRotation();
    shop_pos_hide = shop_pos + engine::Vector3(0, -kHideDrop, 0);
    ApplyAvatarMaterial();
}

// Once, whichever comes first: this model's waking or the shop's first recolouring.
void UIShopPlayerController::ApplyAvatarMaterial() {
    if (material_applied_ || avatar_material.empty()) return;
    material_applied_ = true;
    std::shared_ptr<engine::Material> material = engine::Material::Load(avatar_material);
    if (!material) return;
    for (engine::Handle<engine::Renderer>& r : RenderList)
        if (engine::Renderer* renderer = r.Get()) renderer->SetSharedMaterial(material);
}

void UIShopPlayerController::Start() {
    IdleState = states_.Add(UIShopPlayerStateType::Idle, UIShopPlayerState::Create(UIShopPlayerStateType::Idle, this));
    IdleAfterState = states_.Add(UIShopPlayerStateType::IdleAfter,
                                 UIShopPlayerState::Create(UIShopPlayerStateType::IdleAfter, this));
    OnclickState = states_.Add(UIShopPlayerStateType::OnClick, UIShopPlayerState::Create(UIShopPlayerStateType::OnClick, this));
    OnclickAfterState = states_.Add(UIShopPlayerStateType::OnCLickAfter,
                                    UIShopPlayerState::Create(UIShopPlayerStateType::OnCLickAfter, this));
    OnBackFromClicked();
}

void UIShopPlayerController::Update() {
    if (playerState) playerState->DoStateLogic(engine::Time::DeltaTime());
}

void UIShopPlayerController::SetPlayerState(UIShopPlayerState* state) {
    if (!state) return;
    if (playerState && playerState->GetStateType() == state->GetStateType()) return;
    if (playerState) playerState->OnExitState();
    playerState = state;
    playerState->OnEnterState();
    playerStateType = state->GetStateType();
}

void UIShopPlayerController::OnBackFromClicked() {
    SetPlayerState(IdleState);
    if (AvatarType_ != AvatarType::Swat) return;
    engine::GameObject* sub = SubAnimationObj.Get();
    if (!sub) return;
    AnimationUtil::Stop(sub, ANI_ONCLICK);
    if (engine::Transform* bone = sub->transform->Find(SwatCapBone)) bone->Rotate(engine::Vector3(0, 0, 1), -82.0f);
}

void UIShopPlayerController::OnAnimateSwatCap() {
    if (engine::GameObject* sub = SubAnimationObj.Get()) AnimationUtil::PlayAnimate(sub, ANI_ONCLICK, WrapMode::Once);
}

UIShopPlayerController::Colours UIShopPlayerController::ColoursFor(int exist_state, bool isChosen) {
    const engine::Color white(1, 1, 1, 1), none(1, 1, 1, 0), grey(0.6f, 0.6f, 0.6f, 1);
    switch (exist_state) {
    case ToInt(AvatarExistState::Owned):
        return isChosen ? Colours{{0.3f, 1, 0, 0.6f}, white} : Colours{none, grey};
    case ToInt(AvatarExistState::Unlocked): return {none, grey};
    case ToInt(AvatarExistState::Locked): return {none, {0.1f, 0.1f, 0.1f, 1}};
    default: return {{0, 0, 0, 0}, white};
    }
}

void UIShopPlayerController::ChangeAvatarShader(bool isChosen) {
    ApplyAvatarMaterial();
    const int exist = avatar_data ? ToInt(avatar_data->exist_state) : -1;
    const Colours c = ColoursFor(exist, isChosen);
    for (engine::Handle<engine::Renderer>& r : RenderList) {
        engine::Renderer* renderer = r.Get();
        if (!renderer) continue;
        std::shared_ptr<engine::Material> m = renderer->GetMaterial();
        if (!m) continue;
        m->SetColor("_OutlineColor", c.outline);
        m->SetColor("_Color", c.tint);
    }
}

void UIShopPlayerController::ShowInShop() {
    transform->SetLocalPosition(shop_pos);
    transform->SetLocalRotation(shop_rot);
}

void UIShopPlayerController::HideInShop() {
    transform->SetLocalPosition(shop_pos_hide);
    transform->SetLocalRotation(shop_rot_hide);
}

bool UIShopPlayerController::CheckAvatarPosInShop() {
    if (avatar_data && avatar_state == avatar_data->avatar_state) {
        ShowInShop();
        return true;
    }
    HideInShop();
    return false;
}
