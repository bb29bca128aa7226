#pragma once
// The mission map's side panels: a story mission (picture, description, rewards, start), the
// daily mission (difficulty, rewards, start or the wait until the server's midnight and the
// price to skip it) and the nickname asked for before the first coop visit.
#include <regex>
#include <string>

#include "engine/core/GameObject.h"
#include "scene/QuestInfo.h"
#include "scene/hud/GameMsgBoxController.h"
#include "ui/UISceneController.h"
#include "ui/ZUIButton.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

// The reward tiles of a mission under `reward`: crystals, vouchers, cash (each when above 0),
// then one tile per reward item; returns the number of tiles.
int BuildMissionRewards(engine::GameObject* reward, const QuestInfo& info, bool hard, bool log_items);
// One tile at slot `index`: a money tile with its picture and amount, or an item tile.
engine::GameObject* AddMoneyTile(engine::GameObject* reward, int index, const std::string& picture, int amount);
engine::GameObject* AddItemTile(engine::GameObject* reward, int index, const std::string& picture);
void DestroyChildren(engine::GameObject* parent);

class UIMapMissionPanelController : public UIShopPanelController {
    ENGINE_COMPONENT(UIMapMissionPanelController, UIShopPanelController)
public:
    QuestInfo QuestInfo_;
    engine::Handle<ZUIMeshSprite> SceneImage;
    engine::Handle<ZUILabel> Description;
    engine::Handle<engine::GameObject> Reward;
    engine::Handle<ZUIMeshSprite> weapon_award;

    static std::string ScenePicture(const std::string& scene_name);

    void Show() override;
    void Hide(bool isPopFromStack) override;
    void OnStartGameEvent(const ZUIEvent& e);
};

class UIMapMissionDailyPanelController : public UIShopPanelController {
    ENGINE_COMPONENT(UIMapMissionDailyPanelController, UIShopPanelController)
public:
    static constexpr const char* HardText = "Get fivefold rewards while difficulty level is quadrupled.";
    static constexpr const char* EasyText = "Have fun slaying zombies!";

    QuestInfo QuestInfo_;
    engine::Handle<ZUILabel> Description;
    engine::Handle<engine::GameObject> Reward;
    engine::Handle<ZUIButtonSelect> DailyEasyMode, DailyHardMode;
    engine::Handle<engine::GameObject> DailyUnlock;
    engine::Handle<ZUIButtonClick> CDTimerButton;
    engine::Handle<ZUIMeshSprite> UnlockCrystal;
    engine::Handle<ZUILabel> UnlockValue;
    engine::Handle<ZUIButtonClick> Start_;
    engine::Handle<GameMsgBoxController> msgBox;
    int missionPrice = 0;
    int cdPrice = 0;
    double curCDTimer = 0, preCDTimer = 0;
    bool isUpdateTimer = false;

    void Show() override;
    void UpdateMissionInfo();
    void UpdateButtonInfo();
    void Update() override;

    void OnStartGameEvent(const ZUIEvent& e);
    void OnUnlockMissionEvent(const ZUIEvent& e);
    void OnSelectEasyEvent(const ZUIEvent& e);
    void OnSelectHardEvent(const ZUIEvent& e);
    void OnPurchaseMission();
    void OnUnlockMission();
    void OnMsgboxCancel();

private:
    void RefreshTimerLabels();
    void CloseDialog();
    void StartMission();
};

class UIMapNicknamePanelController : public UIShopPanelController {
    ENGINE_COMPONENT(UIMapNicknamePanelController, UIShopPanelController)
public:
    static constexpr size_t kMaxLength = 8;
    static constexpr const char* InvalidText = "Invalid name. Please try again!";

    engine::Handle<ZUILabel> nick_name;
    bool is_input_name = false;
    std::regex myRex{"^[A-Za-z0-9]+$"};
    std::string input_str;

    void Show() override;
    void Hide(bool isPopFromStack) override;
    void Update() override;
    void OnOKButton(const ZUIEvent& e);
    void OnEditButton(const ZUIEvent& e);
    void OnMsgOkButton();

private:
    void SetName(const std::string& name);
};

void RegisterMissionMapTypes();
