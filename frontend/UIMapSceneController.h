#pragma once
// The mission map: a 3-D map the player drags in its ground plane, an icon per mission of the
// day following its map point, an arrow at the screen edge for an icon that left the screen,
// and the mission, daily-mission and nickname panels behind the icons.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/math/Math.h"
#include "scene/QuestInfo.h"
#include "ui/UIPanelController.h"
#include "ui/UISceneController.h"
#include "ui/ZUICamera.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

class UIMapSceneController : public UISceneController {
    ENGINE_COMPONENT(UIMapSceneController, UISceneController)
public:
    static constexpr const char* PointsPath = "Main Camera/root/map/Morbrik_Map/Points";
    static constexpr const char* CoopPointName = "CoopTrans";
    static constexpr const char* IconTemplate = "ZUI/missionIcon";
    static constexpr const char* ConnectingText = "Connecting to server...";
    static constexpr const char* NoServerText = "Unable to connect to the server! Please try again later.";

    engine::Handle<ZUICamera> ZUICamera_;
    engine::Handle<engine::GameObject> BackToShopButton;
    engine::Rect ScreenRect;
    engine::Handle<UIShopPanelController> MissionPanel;
    engine::Handle<UIShopPanelController> MissionDailyPanel;
    engine::Handle<UIShopPanelController> NickNamePanel;
    engine::Handle<engine::GameObject> MissionIcons;
    engine::Handle<engine::GameObject> coop_trans;
    std::vector<engine::Handle<engine::GameObject>> mission_icon_trans_list;

    static UIMapSceneController* Instance();
    // The visible area in UI units for the screen now (whole units, centred on the origin).
    static engine::Rect ScreenRectFor(int width, int height);

    void ConnectServer();
    void OnResetServerTimeFinish();
    void OnResetSeverTimeError();
    void OnTapJoyPointsAdd();

    void OnSidePanelShown() override;
    void OnPanelStackEmpty() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task StartUp();
};

class UIMapInputController : public engine::Component {
    ENGINE_COMPONENT(UIMapInputController, engine::Component)
public:
    static constexpr float kDragScale = 3;

    engine::Handle<ZUICamera> ZUICamera_;
    engine::Handle<engine::GameObject> MapTransform;
    engine::Handle<engine::GameObject> Left, Right, Up, Down;

    void OnBackToShopEvent(const ZUIEvent& e);
    void OnBackToSceneEvent(const ZUIEvent& e);
    void OnMoveMapEvent(const ZUIEvent& e);
};

class MissionIconObj : public engine::Component {
    ENGINE_COMPONENT(MissionIconObj, engine::Component)
public:
    engine::Handle<ZUIMeshSprite> Background;
    engine::Handle<ZUIMeshSprite> Image;
    engine::Handle<engine::GameObject> Arrow;
    QuestInfo questInfo;
    engine::Vector3 lastMapPointPosition{0};
    engine::Handle<engine::GameObject> mapPoint;

    // The picture of a mission: its kind word and day kind.
    static std::string ImageFrame(const QuestInfo& info);

    void Init(const QuestInfo& info);
    void PositionFromWorldToZUI(const engine::Vector3& p);
    void UpdateArrow();
    void OnMissionButtonEvent(const ZUIEvent& e);
    void Update() override;
};

class MissionIconEffect : public engine::Component {
    ENGINE_COMPONENT(MissionIconEffect, engine::Component)
public:
    static constexpr float kStep = 0.02f;

    bool updown = true;
    bool brightness = false;
    bool frameBrightness = false;
    bool zoom = false;
    float speed = 200;
    float minValue = 0;
    float maxValue = 10;
    float deltaTime = 0;
    bool positiveDirection = true;
    float startValue = 0;
    std::function<void()> onFrameBrightnessMax;
    std::function<void()> onFrameBrightnessMin;

    void Start() override;
    void Update() override;
    // One frame of `frame` seconds.
    void Step(float frame);
};

// Marks a map point; only the scene editor draws it.
class MapPoint : public engine::Component {
    ENGINE_COMPONENT(MapPoint, engine::Component)
public:
    engine::Color Color{1, 0, 0, 1};
    int Size = 1;
};

// The older map screen's pieces, kept for scenes that still carry them (its info panel is named
// apart from the mission HUD's panel of the same role).
class MapMissionButton : public engine::Component {
    ENGINE_COMPONENT(MapMissionButton, engine::Component)
public:
    QuestInfo quest_info;
};

class MapMissionInfoPanelController : public UIPanelController {
    ENGINE_COMPONENT(MapMissionInfoPanelController, UIPanelController)
public:
    engine::Handle<ZUILabel> mission_title;
};

class DailyInfoPanelController : public UIPanelController {
    ENGINE_COMPONENT(DailyInfoPanelController, UIPanelController)
public:
    engine::Handle<ZUILabel> mission_title;
    engine::Handle<engine::GameObject> ok_button;
    engine::Handle<engine::GameObject> cancel_button;
    double total_cd_second = 0;
    double last_total_cd_second = 0;
    bool update_time_show = false;

    void Show() override;
    void Hide() override;
    void OnConnectFinish();
    void OnConnectError();
    void Update() override;

private:
    void ShowTime();
};

class MainMapUIController : public engine::Component {
    ENGINE_COMPONENT(MainMapUIController, engine::Component)
public:
    bool is_inited = false;
    std::vector<engine::Handle<UIPanelController>> panel_set;
    engine::Handle<ZUIFade> fade_panel;
    engine::Handle<engine::GameObject> main_mission_button, side_mission_button1, side_mission_button2,
        daily_mission_button;
    engine::Handle<MapMissionInfoPanelController> mission_info_panel;
    engine::Handle<DailyInfoPanelController> daily_info_panel;
    engine::Handle<engine::GameObject> mission_tags;
    engine::Handle<ZUILabel> cash_label;

    void Awake() override;
    void OnDestroy() override;
    void OnMissionButton(engine::GameObject* button);
    void OnGo();
    void OnCancel();
    void OnBack();
    void OnDailyButton();
    void ResetCurNistTime();
    void OnResetNistTimeFinish();
    void OnResetNistTimeError();
    void MoveCameraTo() {}

private:
    void HidePanels();
};

// The time span as hours:minutes:seconds, with "d." in front when a day or more is left.
std::string FormatCountdown(double seconds);
