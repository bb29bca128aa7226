#pragma once
// The coop room "UICoopRoom": the room's number, its boss and rewards, up to four members with
// the master always in slot 0; publishes this player's room card and ready mark, lets the master
// of a private room remove members and start, starts a public room once four members are ready,
// and takes every member through the loading screen into the match.
#include <string>
#include <vector>

#include "coop/ZNetConnection.h"
#include "engine/core/Task.h"
#include "ui/UISceneController.h"
#include "ui/ZUIButton.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

class CoopRoomUserItem : public engine::Component {
    ENGINE_COMPONENT(CoopRoomUserItem, engine::Component)
public:
    ZNetUserPtr cur_user;
    engine::Handle<ZUILabel> user_name, user_combat_val;
    engine::Handle<ZUIMeshSprite> user_icon, bk_img;
    engine::Handle<ZUIButtonClick> kick_button;

    void Awake() override;
    // Shows the member (or hides the slot without one); false when the slot does not take it.
    bool ResetUserItem(const ZNetUserPtr& user, bool can_kick);
};

class UICoopRoomController : public UISceneController {
    ENGINE_COMPONENT(UICoopRoomController, UISceneController)
public:
    static constexpr const char* kUnableToConnect = "Unable to connect to the server! Please try again later.";
    static constexpr const char* kKicked = "You were removed from the room.";
    static constexpr const char* kRoomClosed = "Room closed, try another one!";
    static constexpr const char* kWaiting = "Waiting for server...";
    static constexpr int kPublicRoomStart = 4;

    ZNetObjectPtr znetObj;
    std::vector<engine::Handle<CoopRoomUserItem>> user_item_list;
    engine::Handle<ZUIButtonClick> start_button;
    engine::Handle<engine::GameObject> reward_root;
    engine::Handle<ZUIMeshSprite> reward_weapon;
    engine::Handle<ZUILabel> reward_weapon_name;
    engine::Handle<ZUILabel> room_id_label;
    engine::Handle<ZUIMeshSprite> boss_icon;

    static UICoopRoomController* Instance();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void OnStartButton(const ZUIEvent& e);
    void OnBackButton(const ZUIEvent& e);
    void OnKickButton(const ZUIEvent& e);

    void StartGame();
    void RefreshClientsShow();
    void ClearClientsData();
    ZNetUserPtr FindRoomMaster() const;

    void OnConnectionLost(const ZNetEventData& data);
    void OnConnectionTimeOut(const ZNetEventData& data);
    void OnDisConnection(const ZNetEventData& data);
    void OnReverseHearRenew(const ZNetEventData& data);
    void OnReverseHearTimeout(const ZNetEventData& data);
    void OnReverseHearWaiting(const ZNetEventData& data);
    void OnUserEnterRoom(const ZNetEventData& data);
    void OnUserExitRoom(const ZNetEventData& data);
    void OnDestroyRoom(const ZNetEventData& data);
    void OnDestroyRoomRes(const ZNetEventData& data);
    void OnRoomVarsUpdate(const ZNetEventData& data);
    void OnUserVarsUpdate(const ZNetEventData& data);
    void OnRoomNameChange(const ZNetEventData&) {}
    void OnUserKicked(const ZNetEventData& data);
    void OnRoomStart(const ZNetEventData& data);
    void OnMasterChange(const ZNetEventData& data);

    bool auto_started = false;  // a public room starts once per room screen
    // The scene this screen last asked for.
    std::string leaving_to;

private:
    engine::Task Opening();
    engine::Task CheckStartButtonState();
    void BuildRewards();
    // Leaves for the hall after a failure box; `drop`: the connection goes too.
    void FailToHall(const std::string& text, bool drop);
    void Box(const std::string& text);
    void LeaveTo(const std::string& scene);
    bool IsPrivate() const;
    void TryAutoStart();
};
