#pragma once
// The coop hall "UICoopHall": finds the room server in the game service's version file, refuses
// play to a client whose version is not served, connects and logs in with the nickname, lets the
// player choose one of five bosses and preview its rewards, and puts the player into a room:
// a private one of its own, one joined by number, or the first open public one (or a new public
// one when none is open). A successful join moves on to "UICoopRoom".
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "coop/ZNetConnection.h"
#include "data/GameEnums.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "ui/UISceneController.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIMeshSpriteSliced.h"

struct CoopBossCfg;
class CoopBossInfo;

class UICoopBossItem : public engine::Component {
    ENGINE_COMPONENT(UICoopBossItem, engine::Component)
public:
    engine::Handle<ZUIMeshSpriteSliced> ui_board;
    engine::Handle<ZUIMeshSprite> ui_bk;
    engine::Handle<ZUILabel> ui_name;
    engine::Handle<CoopBossInfo> boss_info;

    void SetBossName(const std::string& name);
    void SetItemChoiced(bool chosen);
};

// On each boss button: the boss it chooses, and the display item of the button's parent.
class CoopBossInfo : public engine::Component {
    ENGINE_COMPONENT(CoopBossInfo, engine::Component)
public:
    CoopBossType cur_boss_type = CoopBossType::E_NONE;
    UICoopBossItem* BossItem();
    void Start() override;

private:
    engine::Handle<UICoopBossItem> boss_item;
};

class AutoMatchButton : public engine::Component {
    ENGINE_COMPONENT(AutoMatchButton, engine::Component)
public:
    CoopBossType cur_boss_type = CoopBossType::E_NONE;
};

// A scroll list panel nothing shows; its Show does nothing at all.
class UICoopPanelController : public UIShopPanelController {
    ENGINE_COMPONENT(UICoopPanelController, UIShopPanelController)
public:
    float spacing = 100;
    void Show() override {}
};

// Join a room by its number.
class UISearchRoomPanelController : public UIShopPanelController {
    ENGINE_COMPONENT(UISearchRoomPanelController, UIShopPanelController)
public:
    static constexpr size_t kMaxDigits = 10;
    static constexpr const char* kInvalidId = "Invalid room id. Please try again!";

    engine::Handle<ZUILabel> label_room_id;
    bool is_input_name = false;
    std::regex myRex{"^[0-9]+$"};
    std::string input_str;

    void Show() override;
    void Hide(bool isPopFromStack) override;
    void Update() override;
    // The text entry types into the field while it is on.
    void Type(const std::string& text);

    void OnEditButton(const ZUIEvent& e);
    void OnCancelButton(const ZUIEvent& e);
    void OnOKButton(const ZUIEvent& e);
    void OnMsgOkButton();

    // A room number the join request can carry: digits only, 1 to 65535.
    static std::optional<int> ParseRoomId(const std::string& text);

private:
    void SetField(const std::string& text);
};

class UICoopHallController : public UISceneController {
    ENGINE_COMPONENT(UICoopHallController, UISceneController)
public:
    static constexpr const char* kConnecting = "Connecting to server...";
    static constexpr const char* kSearching = "Searching room...";
    static constexpr const char* kWaiting = "Waiting for server...";
    static constexpr const char* kUnableToConnect = "Unable to connect to the server! Please try again later.";
    static constexpr const char* kUpdateRequired = "An updated version is required to continue playing.";
    static constexpr const char* kCreateFailed = "Create room failed!";
    static constexpr const char* kJoinFailed = "Join room failed!";
    static constexpr int kRoomGroupBase = 8001;
    static constexpr int kRoomUsers = 4;

    // What the version file says of the room server.
    struct ServerEntry {
        std::string ver, test_ver, host;
        int port = 0;
    };
    // The "Morbrik" section's versions and the room server of "CoopIPAndroidName" and
    // "CoopPortAndroid" (which replace "CoopIPName" and "CoopPort"); none without a usable pair.
    static std::optional<ServerEntry> ReadServerEntry(const std::string& text);

    ZNetObjectPtr zNetObject;
    engine::Handle<UIShopPanelController> search_room_panel;
    engine::Handle<engine::GameObject> boss_info_panel;
    std::vector<engine::Handle<UICoopBossItem>> coop_boss_item_list;
    engine::Handle<engine::GameObject> reward_root;
    std::vector<engine::Handle<engine::GameObject>> reward_list;
    engine::Handle<ZUIButtonClick> create_button, auto_match_button;
    std::string coop_ip;
    int coop_port = 0;
    // The private rooms' password, shared by every client: a build setting, never logged.
    std::string room_password;

    static UICoopHallController* Instance();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // UI handlers (click only).
    void OnBossButton(const ZUIEvent& e);
    void OnCreateButton(const ZUIEvent& e);
    void OnSeachButton(const ZUIEvent& e);
    void OnAutoMatchSelectButton(const ZUIEvent& e);
    void OnBackButton(const ZUIEvent& e);

    void JoinRoomPrivate(int room_id);
    void ConnectServer(const std::string& host, int port);
    void OnVersionUpdate();
    // The room group of the chosen boss.
    int RoomGroup() const;

    // Preview items under a root at (45 x index + x0, 0, -2).
    static engine::GameObject* CreateMoneyReward(engine::GameObject* root, int amount, const std::string& frame, int index,
                                                 float x0 = 0);
    static engine::GameObject* CreateDebrisReward(engine::GameObject* root, const std::string& frame, int index, float x0 = 0);

    template <class T> static std::vector<T> RandomSortList(const std::vector<T>& list);

    // Connection events (registered at start-up).
    void OnConnection(const ZNetEventData& data);
    void OnLogin(const ZNetEventData& data);
    void OnRoomCreation(const ZNetEventData& data);
    void OnRoomJoin(const ZNetEventData& data);
    void OnRoomList(const ZNetEventData& data);
    void OnDisConnection(const ZNetEventData& data);
    void OnConnectionLost(const ZNetEventData& data);
    void OnConnectionTimeOut(const ZNetEventData& data);
    void OnReverseHearWaiting(const ZNetEventData& data);
    void OnReverseHearRenew(const ZNetEventData& data);
    void OnReverseHearTimeout(const ZNetEventData& data);

    bool logged_in = false;
    // The scene this screen last asked for.
    std::string leaving_to;

private:
    engine::Task StartUp();
    engine::Task GetCoopIp();
    void SendLogin();
    void CreateRoom(const std::string& password);
    void Fail(const std::string& log_line, bool drop);
    void Box(const std::string& text, std::function<void()> on_ok, bool auto_hide = true);
    void LeaveTo(const std::string& scene);
    // Create and auto-match wait for a chosen boss.
    void RefreshRoomButtons();
};

template <class T> std::vector<T> UICoopHallController::RandomSortList(const std::vector<T>& list) {
    std::vector<T> out;
    for (const T& item : list) {
        const int at = engine::Random::Range(0, int(out.size()) + 1);
        out.insert(out.begin() + at, item);
    }
    return out;
}
