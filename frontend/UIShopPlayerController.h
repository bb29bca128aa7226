#pragma once
// One avatar model in the shop's room, in one of its looks: it idles with a flourish now and
// then, plays the picked clip when its avatar is touched and loops until the avatar panel
// closes; its colours tell the current, owned, buyable and locked avatars apart. Only the model
// of the record's current look stands in the room; the others wait out of sight below it.
#include <memory>
#include <string>
#include <vector>

#include "data/AvatarData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "player/ObjectState.h"

class UIShopPlayerController;

enum class UIShopPlayerStateType : int { None = 0, Idle = 1, IdleAfter = 2, OnClick = 3, OnCLickAfter = 4 };

class UIShopPlayerState : public ObjectState {
public:
    UIShopPlayerStateType stateType = UIShopPlayerStateType::None;
    UIShopPlayerController* player = nullptr;

    UIShopPlayerStateType GetStateType() const { return stateType; }
    // A type outside the four gives an idle state carrying that type.
    static std::unique_ptr<UIShopPlayerState> Create(UIShopPlayerStateType type, UIShopPlayerController* player);
};

class UIShopPlayerStateIdle : public UIShopPlayerState {
public:
    static constexpr float IdleTime = 3.0f;
    float currentTime = 0;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class UIShopPlayerStateIdleAfter : public UIShopPlayerState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class UIShopPlayerStateOnClick : public UIShopPlayerState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class UIShopPlayerStateOnClickAfter : public UIShopPlayerState {
public:
    void OnEnterState() override;
};

class UIShopPlayerController : public engine::Component {
    ENGINE_COMPONENT(UIShopPlayerController, engine::Component)
public:
    // A clip counts as played once its time reaches this share of its length.
    static constexpr float kPlayedShare = 0.9f;
    static constexpr float kPickFade = 0.1f;
    static constexpr float kHideDrop = 5.0f;
    static constexpr const char* SwatCapBone = "Dummy_Swat02_All/Dummy_Swat02_Root/Bone_Swat02_C";

    std::string ANI_IDLE = "Idle01";
    std::string ANI_IDLE_AFTER = "Idle02";
    std::string ANI_ONCLICK = "Idle03";
    std::string ANI_ONCLICK_AFTER = "Idle04";
    UIShopPlayerState* IdleState = nullptr;
    UIShopPlayerState* IdleAfterState = nullptr;
    UIShopPlayerState* OnclickState = nullptr;
    UIShopPlayerState* OnclickAfterState = nullptr;
    AvatarType AvatarType_ = AvatarType::None;
    AvatarData::AvatarState avatar_state = AvatarData::AvatarState::Normal;
    engine::Handle<engine::GameObject> CameraViewTrans;
    std::vector<engine::Handle<engine::Renderer>> RenderList;
    // The material the renderers of RenderList draw with in the room (one that shows the outline
    // and tint colours); empty keeps the model's own.
    std::string avatar_material;
    UIShopPlayerStateType playerStateType = UIShopPlayerStateType::None;
    engine::Handle<engine::GameObject> SubAnimationObj;
    engine::Vector3 shop_pos{0}, shop_pos_hide{0};
    engine::Quaternion shop_rot{1, 0, 0, 0}, shop_rot_hide{1, 0, 0, 0}; // identity (w first)

    AvatarType avatarType() const { return AvatarType_; }
    // The profile's record, which the profile owns for the game's life.
    AvatarData* avatarData() const { return avatar_data; }
    void SetAvatarData(AvatarData* data) { avatar_data = data; }
    UIShopPlayerState* PlayerState() const { return playerState; }

    void SetPlayerState(UIShopPlayerState* state);
    void OnBackFromClicked();
    void OnAnimateSwatCap();
    void ChangeAvatarShader(bool isChosen);
    void ShowInShop();
    void HideInShop();
    bool CheckAvatarPosInShop();

    // Outline and tint of a record's exist state (as a number, so unknown values have a row).
    struct Colours {
        engine::Color outline, tint;
    };
    static Colours ColoursFor(int exist_state, bool isChosen);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ApplyAvatarMaterial();
    bool material_applied_ = false;
    AvatarData* avatar_data = nullptr;
    UIShopPlayerState* playerState = nullptr;
    ObjectStateHost<UIShopPlayerState, UIShopPlayerStateType> states_;
};
