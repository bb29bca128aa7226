/*
 * Runs the coop room screen from its opening until the player leaves for the hall or the match.
 * Opening hooks the handlers to the shared connection, publishes the player's card, checks the
 * boss and, last, publishes the ready mark. FixedUpdate pumps the connection, and the handlers
 * redraw the slots from the room's own user list, so the screen keeps no member list apart from
 * the slots. A start is a round trip: StartGame writes the GameStarted variable, its update makes
 * the master send RoomStartRequest, and OnRoomStart takes each member to the loading screen.
 * Listeners are removed before any path reaches LeaveTo.
 */
#include "coop/UICoopRoomController.h"

#include "audio/GameAudioBehaviours.h"
#include "coop/CoopBossCfg.h"
#include "coop/CoopMessages.h"
#include "coop/UICoopHallController.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "net/ZNetRequests.h"
#include "scene/hud/GameMsgBoxController.h"
#include "ui/IndicatorBlockController.h"

ENGINE_DEFINE_COMPONENT(CoopRoomUserItem) {}

ENGINE_DEFINE_COMPONENT(UICoopRoomController) {
    b.Field("user_item_list", &UICoopRoomController::user_item_list);
    b.Field("start_button", &UICoopRoomController::start_button);
    b.Field("reward_root", &UICoopRoomController::reward_root);
    b.Field("reward_weapon", &UICoopRoomController::reward_weapon);
    b.Field("reward_weapon_name", &UICoopRoomController::reward_weapon_name);
    b.Field("room_id_label", &UICoopRoomController::room_id_label);
    b.Field("boss_icon", &UICoopRoomController::boss_icon);
    b.Method("OnStartButton", &UICoopRoomController::OnStartButton);
    b.Method("OnBackButton", &UICoopRoomController::OnBackButton);
    b.Method("OnKickButton", &UICoopRoomController::OnKickButton);
}

namespace {
// Lets the button handlers ignore every event type except the click command.
bool Click(const ZUIEvent& e) { return e.eventType == ZUIButtonClick::CommandClick; }

// A missing child gives an empty handle instead of a failure, which is why users of these handles
// test Get() first.
template <class T> engine::Handle<T> Child(engine::Transform* t, const char* name) {
    engine::Transform* c = t->Find(name);
    return c ? c->game_object->GetComponent<T>() : nullptr;
}

// Accepts null, so callers can pass handle.Get() unchecked, and calls SetActive only when the
// state really changes.
void ShowObject(engine::Component* c, bool shown) {
    if (c && c->game_object->ActiveSelf() != shown) c->game_object->SetActive(shown);
}
} // namespace

// A slot ----------------------------------------------------------------------------------------

void CoopRoomUserItem::Awake() {
    user_name = Child<ZUILabel>(transform, "User_Name");
    user_combat_val = Child<ZUILabel>(transform, "User_CombatVal");
    user_icon = Child<ZUIMeshSprite>(transform, "User_Icon");
    kick_button = Child<ZUIButtonClick>(transform, "KickButton");
    bk_img = Child<ZUIMeshSprite>(transform, "BK");
}

// The slot is activated first and hidden again on the paths that refuse the user. A member whose
// card has not arrived still takes the slot; the update that brings the card redraws it through
// OnUserVarsUpdate.
bool CoopRoomUserItem::ResetUserItem(const ZNetUserPtr& user, bool can_kick) {
    game_object->SetActive(true);
    cur_user = user;
    if (!user) {
        game_object->SetActive(false);
        return false;
    }
    if (const NetDataObject* variable = user->GetVariable(ZNetUserVarType::RoomState)) {
        const std::optional<coop_message::RoomState> card = coop_message::ReadRoomState(*variable);
        // An unreadable card counts like one that says the player is not in the room. Clearing
        // cur_user leaves OnKickButton nobody to act on here, and the false result lets
        // RefreshClientsShow offer the slot to the next member.
        if (!card || !card->in_room) {
            cur_user.reset();
            game_object->SetActive(false);
            return false;
        }
        if (ZUILabel* l = user_name.Get()) l->SetText(card->nickname);
        const GameConfig* config = GameConfig::Instance();
        const ConfigRow<AvatarConfig>* row = config ? config->AvatarConfig_Set.Find(card->avatar_type) : nullptr;
        // Builds the texture name from the row and the card: avatar_name "Hero" with avatar_level
        // 2 gives "Hero_02_icon". An avatar type without a configuration row leaves the icon as it
        // is.
        if (ZUIMeshSprite* icon = user_icon.Get(); icon && row)
            icon->SetTexture((*row)->avatar_name + "_0" + std::to_string(card->avatar_level) + "_icon");
        if (ZUILabel* l = user_combat_val.Get()) l->SetText("Day:" + std::to_string(card->day));
        if (ZUIMeshSprite* bk = bk_img.Get()) bk->SetTexture(user->IsItMe() ? "shuxin_dikuang" : "shuxin_dikuang_lv");
    }
    // Three conditions must hold together: this peer is the master, the slot shows somebody else,
    // and the caller allows kicking, which RefreshClientsShow does for private rooms only.
    ShowObject(kick_button.Get(), ZNetConnection::IsServer && !user->IsItMe() && can_kick);
    return true;
}

// The room --------------------------------------------------------------------------------------

UICoopRoomController* UICoopRoomController::Instance() {
    // Null while the current scene controller is some other screen.
    return dynamic_cast<UICoopRoomController*>(UISceneController::Instance());
}

void UICoopRoomController::Awake() {
    UISceneController::Awake();
    GameConfig::CheckGameConfig();
    if (!GameData::Instance()) GameData::CheckGameData();
    MenuAudioController::CheckGameMenuAudio();
    // Stays hidden until CheckStartButtonState has found that this peer may start the room by
    // hand.
    ShowObject(start_button.Get(), false);
}

void UICoopRoomController::Start() { StartCoroutine(Opening()); }

// Set-up runs in steps with a frame between them. Events can arrive during those frames and
// FailToHall may drop znetObj, so it is tested again after each wait.
engine::Task UICoopRoomController::Opening() {
    if (!ZNetConnection::IsInitialized()) {
        engine::Log::Error("znetObj init error!");
        co_return;
    }
    // From here FixedUpdate has a connection to pump. There must be no co_await before the last
    // AddEventListener, or events pumped in between would find no handler.
    znetObj = ZNetConnection::Connection();
    ZNetObject* net = znetObj.get();
    // Turns a member function into a listener. The lambda holds a bare this while the connection
    // outlives the scene, so OnDestroy has to remove the listeners.
    auto on = [this](void (UICoopRoomController::*handler)(const ZNetEventData&)) {
        return [this, handler](const ZNetEventData& d) { (this->*handler)(d); };
    };
    net->AddEventListener(ZNetEventSystem::CONNECTION_KILLED, on(&UICoopRoomController::OnConnectionLost));
    net->AddEventListener(ZNetEventSystem::REVERSE_HEART_RENEW, on(&UICoopRoomController::OnReverseHearRenew));
    net->AddEventListener(ZNetEventSystem::REVERSE_HEART_TIMEOUT, on(&UICoopRoomController::OnReverseHearTimeout));
    net->AddEventListener(ZNetEventSystem::REVERSE_HEART_WAITING, on(&UICoopRoomController::OnReverseHearWaiting));
    net->AddEventListener(ZNetEventRoom::USER_ENTER_ROOM, on(&UICoopRoomController::OnUserEnterRoom));
    net->AddEventListener(ZNetEventRoom::USER_EXIT_ROOM, on(&UICoopRoomController::OnUserExitRoom));
    net->AddEventListener(ZNetEventRoom::ROOM_REMOVE, on(&UICoopRoomController::OnDestroyRoom));
    net->AddEventListener(ZNetEventRoom::ROOM_REMOVE_RES, on(&UICoopRoomController::OnDestroyRoomRes));
    net->AddEventListener(ZNetEventRoom::ROOM_VARIABLES_UPDATE, on(&UICoopRoomController::OnRoomVarsUpdate));
    net->AddEventListener(ZNetEventRoom::USER_VARIABLES_UPDATE, on(&UICoopRoomController::OnUserVarsUpdate));
    net->AddEventListener(ZNetEventRoom::ROOM_NAME_CHANGE, on(&UICoopRoomController::OnRoomNameChange));
    net->AddEventListener(ZNetEventRoom::USER_BE_KICKED, on(&UICoopRoomController::OnUserKicked));
    net->AddEventListener(ZNetEventRoom::ROOM_START, on(&UICoopRoomController::OnRoomStart));
    net->AddEventListener(ZNetEventRoom::ROOM_MASTER_CHANGE, on(&UICoopRoomController::OnMasterChange));
    // Without a current room the label reads "ROOM:0".
    const ZNetRoomPtr room = net->CurRoom();
    if (ZUILabel* l = room_id_label.Get()) l->SetText("ROOM:" + std::to_string(room ? room->Id() : 0));

    co_await engine::NextFrame();
    GameData* data = GameData::Instance();
    if (data && znetObj) {
        // An avatar missing from the saved set yields null, and the card then carries the Normal
        // state.
        const AvatarData* avatar = data->AvatarData_Set.Contains(data->cur_avatar) ? data->AvatarData_Set.Find(data->cur_avatar)->get() : nullptr;
        // The avatar's state travels as the number the receiving slot puts into its icon name. The
        // closing true is the in_room mark; a card without it would keep this player out of every
        // slot.
        coop_message::RoomState card{data->cur_avatar, data->NickName, data->day_level,
                                     avatar ? int(avatar->avatar_state) : int(AvatarData::AvatarState::Normal), true};
        coop_message::SetUserVariable(znetObj.get(), ZNetUserVarType::RoomState, coop_message::WriteRoomState(card));
    }

    co_await engine::NextFrame();
    if (!znetObj) co_return;
    const ZNetRoomPtr current = znetObj->CurRoom();
    // The boss is carried in the room's comment. Parsing it is not enough: it must also have a
    // configuration, because BuildRewards and StartGame take everything from there.
    const std::optional<CoopBossType> boss = current ? coop_message::BossFromComment(current->Commnet()) : std::nullopt;
    if (!boss || !coop_message::BossConfig(*boss)) {
        // A room of no boss this game knows: out of it, and back to the hall.
        engine::Log::Error("coop room: the room's comment \"", current ? current->Commnet() : std::string(),
                           "\" names no coop boss");
        // The connection is kept for the hall. FailToHall removes the listeners right after this
        // request, so the exit event it causes cannot change the scene while the box is still
        // open.
        znetObj->Send(LeaveRoomRequest());
        FailToHall(kRoomClosed, false);
        co_return;
    }
    // Must come before BuildRewards, and before any StartGame, since both look up the
    // configuration by cur_coop_boss.
    if (data) data->cur_coop_boss = *boss;
    RefreshClientsShow();
    StartCoroutine(CheckStartButtonState());
    if (data) data->cur_game_type = GamePlayType::Coop;
    BuildRewards();

    co_await engine::NextFrame();
    // Sent last because the master's TryAutoStart waits for this mark from every member; an
    // earlier one could start a public room while this screen is still being set up.
    if (znetObj) coop_message::SetUserVariable(znetObj.get(), ZNetUserVarType::RoomReady, coop_message::WriteRoomReady());
}

void UICoopRoomController::BuildRewards() {
    const GameData* data = GameData::Instance();
    const CoopBossCfg* cfg = data ? coop_message::BossConfig(data->cur_coop_boss) : nullptr;
    if (!cfg) return;
    engine::GameObject* root = reward_root.Get();
    constexpr float x0 = -90;  // centred under the room's panel
    UICoopHallController::CreateMoneyReward(root, cfg->reward_crystal, "money_crystal", 0, x0);
    UICoopHallController::CreateMoneyReward(root, cfg->reward_gold, "money_cash", 1, x0);
    // Places 0 and 1 belong to the crystals and the gold, so fragments continue from 2: three of
    // them take places 2, 3 and 4.
    int index = 2;
    for (const std::string& fragment : cfg->rewards_weapon_fragments)
        UICoopHallController::CreateDebrisReward(root, fragment, index++, x0);
    if (ZUIMeshSprite* s = reward_weapon.Get()) s->SetTexture("Gameui_" + cfg->reward_weapon);
    const GameConfig* config = GameConfig::Instance();
    const ConfigRow<WeaponConfig>* weapon = config ? config->WeaponConfig_Set.Find(cfg->reward_weapon) : nullptr;
    // Falls back to the configuration key itself when the weapon has no row.
    if (ZUILabel* l = reward_weapon_name.Get()) l->SetText(weapon ? (*weapon)->show_name : cfg->reward_weapon);
    // The texture name ends in the enum's number, so a boss of value 3 asks for "big_boss_icon_3";
    // renumbering the enum would change the pictures.
    if (ZUIMeshSprite* s = boss_icon.Get()) s->SetTexture("big_boss_icon_" + std::to_string(int(data->cur_coop_boss)));
}

void UICoopRoomController::FixedUpdate() {
    // The local copy holds a share for the whole call. A handler run by Pump may reach FailToHall,
    // which drops both the holder's share and this screen's, and the object would otherwise be
    // freed while still pumping.
    if (ZNetObjectPtr net = znetObj) net->Pump(engine::Time::FixedDeltaTime());
}

void UICoopRoomController::OnDestroy() {
    IndicatorBlockController::DestroyIndicatorBlock();
    ZNetConnection::UnregisterSceneCallbacks();
    UISceneController::OnDestroy();
}

// A room is private when it has a password. With no connection or no current room the answer is
// false, the same as for a public room.
bool UICoopRoomController::IsPrivate() const {
    const ZNetRoomPtr room = znetObj ? znetObj->CurRoom() : nullptr;
    return room && room->IsPasswordProtected();
}

// Started by Opening and again by OnMasterChange, because a player who becomes master later needs
// the button too.
engine::Task UICoopRoomController::CheckStartButtonState() {
    co_await engine::NextFrame();
    // A public room stops here: it has no button and is started by TryAutoStart. For a private one
    // the wait that follows is for the network clock, since StartGame stamps the start with
    // NetworkTime.
    if (!ZNetConnection::IsServer || !IsPrivate()) co_return;
    while (znetObj && !znetObj->TimeManager().IsSynchronized()) co_await engine::NextFrame();
    ShowObject(start_button.Get(), true);
}

// Resetting a slot with no user hides it and also forgets its cur_user.
void UICoopRoomController::ClearClientsData() {
    for (auto& slot : user_item_list)
        if (slot) slot->ResetUserItem(nullptr, false);
}

// Null when there is no room, or when the master's id is not in the user list; RefreshClientsShow
// then leaves every slot hidden.
ZNetUserPtr UICoopRoomController::FindRoomMaster() const {
    const ZNetRoomPtr room = znetObj ? znetObj->CurRoom() : nullptr;
    if (!room) return nullptr;
    for (const ZNetUserPtr& u : room->UserList())
        if (u && u->Id() == room->RoomMasterID()) return u;
    return nullptr;
}

// Rebuilds all slots from scratch, so joins, exits, kicks and master changes need no handling of
// their own.
void UICoopRoomController::RefreshClientsShow() {
    ClearClientsData();
    const ZNetUserPtr master = FindRoomMaster();
    if (!master || user_item_list.empty()) return;
    const bool can_kick = IsPrivate();
    if (user_item_list[0]) user_item_list[0]->ResetUserItem(master, can_kick);
    size_t slot = 1;
    // CurRoom needs no test here: a master was found, and FindRoomMaster finds one only in a
    // current room.
    for (const ZNetUserPtr& u : znetObj->CurRoom()->UserList()) {
        if (!u || u->Id() == master->Id() || slot >= user_item_list.size()) continue;
        // The index advances only when the slot took the member. If the list is master, A, B and
        // A's card says not in the room, slot 1 refuses A and then takes B, leaving no gap.
        if (user_item_list[slot] && user_item_list[slot]->ResetUserItem(u, can_kick)) ++slot;
    }
}

// Called on each user variable update. Only the master's peer goes on, so the members do not all
// try to start the same room.
void UICoopRoomController::TryAutoStart() {
    if (auto_started || !ZNetConnection::IsServer || IsPrivate()) return;
    const ZNetRoomPtr room = znetObj ? znetObj->CurRoom() : nullptr;
    if (!room || room->UserCount() < kPublicRoomStart) return;
    // One member without the ready mark postpones the start; the update that brings the mark runs
    // this test again.
    for (const ZNetUserPtr& u : room->UserList())
        if (!u || !u->ContainsVariable(ZNetUserVarType::RoomReady)) return;
    // Set before starting, because further variable updates may arrive before the room start event
    // does.
    auto_started = true;
    StartGame();
}

// Loads nothing itself. It only announces the chosen scene to the room; the button and
// TryAutoStart both end here.
void UICoopRoomController::StartGame() {
    const GameData* data = GameData::Instance();
    const CoopBossCfg* cfg = data ? coop_message::BossConfig(data->cur_coop_boss) : nullptr;
    if (!znetObj || !cfg || cfg->scene_list.empty()) {
        engine::Log::Error("coop room: no scene to start for boss ", data ? int(data->cur_coop_boss) : -1);
        return;
    }
    // Relies on Range leaving out its upper bound: a list of three must give 0, 1 or 2. An empty
    // list was turned away above.
    const std::string& scene = cfg->scene_list[size_t(engine::Random::Range(0, int(cfg->scene_list.size())))];
    // The random pick is made once, on the master, and shared through this variable, so all
    // members load the same scene and boss.
    coop_message::SetRoomVariable(znetObj.get(), ZNetRoomVarType::GameStarted,
                                  coop_message::WriteGameStarted({scene, znetObj->TimeManager().NetworkTime(), data->cur_coop_boss}));
    // Stays up until OnRoomStart or a failure hides it.
    IndicatorBlockController::ShowIndicator(ZUIControls.Get(), "");
}

// The screen stays open behind the box; the change to the hall happens in the button's callback.
void UICoopRoomController::Box(const std::string& text) {
    GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton, ZUIControls.Get(), text,
                                     [this] { LeaveTo("UICoopHall"); }, {});
}

void UICoopRoomController::LeaveTo(const std::string& scene) {
    leaving_to = scene;
    // The fade is handed the scene name; a screen without a fade loads the scene directly.
    if (ZUIFade* fade = Fade.Get()) fade->FadeOut(scene);
    else if (engine::World* world = engine::World::Current()) world->LoadScene(scene);
}

void UICoopRoomController::FailToHall(const std::string& text, bool drop) {
    IndicatorBlockController::Hide();
    // Must precede Disconnect: UnregisterSceneCallbacks works on the stored connection and does
    // nothing once that is forgotten.
    ZNetConnection::UnregisterSceneCallbacks();
    if (drop) {
        ZNetConnection::Disconnect();
        // Disconnect releases the holder's share only. This screen's share has to go as well, or
        // FixedUpdate would keep pumping the lost connection behind the box.
        znetObj.reset();
    }
    Box(text);
}

// Buttons ---------------------------------------------------------------------------------------

void UICoopRoomController::OnStartButton(const ZUIEvent& e) {
    if (!Click(e)) return;
    engine::Log::Info("OnStartButton");
    PlaySound(ClickSound);
    StartGame();
}

void UICoopRoomController::OnBackButton(const ZUIEvent& e) {
    if (!Click(e) || !znetObj) return;
    engine::Log::Info("OnBackButton");
    PlaySound(BackSound);
    // Only asks to leave. The scene changes when OnUserExitRoom reports this player, or
    // OnDestroyRoomRes reports success.
    znetObj->Send(LeaveRoomRequest());
    IndicatorBlockController::ShowIndicator(ZUIControls.Get(), "");
}

void UICoopRoomController::OnKickButton(const ZUIEvent& e) {
    if (!Click(e) || !e.control || !znetObj) return;
    engine::Log::Info("OnKickButton");
    // One handler serves the buttons of all slots, so the slot is found from the pressed control.
    // This needs the button to be a direct child of the object that carries CoopRoomUserItem.
    engine::Transform* parent = e.control->transform->Parent();
    CoopRoomUserItem* slot = parent ? parent->game_object->GetComponent<CoopRoomUserItem>() : nullptr;
    if (!slot || !slot->cur_user) return;
    IndicatorBlockController::ShowIndicator(ZUIControls.Get(), "");
    // The slots are left alone until the server answers; OnUserKicked then hides the indicator and
    // redraws them.
    znetObj->Send(KickUserRequest(slot->cur_user->Id()));
}

// Connection events -----------------------------------------------------------------------------

void UICoopRoomController::OnConnectionLost(const ZNetEventData&) {
    engine::Log::Info("OnConnectionLost");
    FailToHall(kUnableToConnect, true);
}

void UICoopRoomController::OnConnectionTimeOut(const ZNetEventData&) { engine::Log::Info("OnConnectionTimeOut"); }
void UICoopRoomController::OnDisConnection(const ZNetEventData&) { engine::Log::Info("OnDisConnection"); }

void UICoopRoomController::OnReverseHearRenew(const ZNetEventData&) {
    engine::Log::Warning("OnReverseHearRenew");
    IndicatorBlockController::Hide();
}

void UICoopRoomController::OnReverseHearTimeout(const ZNetEventData&) {
    engine::Log::Warning("OnReverseHearTimeout");
    FailToHall(kUnableToConnect, true);
}

// Puts up the indicator for a late server. OnReverseHearRenew takes it down again, while
// OnReverseHearTimeout gives up and shows the failure box.
void UICoopRoomController::OnReverseHearWaiting(const ZNetEventData&) {
    engine::Log::Warning("OnReverseHearWaiting");
    IndicatorBlockController::ShowIndicator(ZUIControls.Get(), kWaiting);
}

void UICoopRoomController::OnUserEnterRoom(const ZNetEventData& data) {
    const ZNetUserPtr user = data.GetUser("user");
    engine::Log::Info("User: ", user ? user->Name() : std::string(), " has just joined Room.");
    RefreshClientsShow();
}

void UICoopRoomController::OnUserExitRoom(const ZNetEventData& data) {
    const ZNetUserPtr user = data.GetUser("user");
    if (!user) return;
    engine::Log::Info("User: ", user->Name(), " has just left Room.");
    // For another member's exit a redraw is enough, and those behind move up a slot. This player's
    // own exit leads on to the hall.
    if (!user->IsItMe()) return RefreshClientsShow();
    ZNetConnection::UnregisterSceneCallbacks();
    LeaveTo("UICoopHall");
}

void UICoopRoomController::OnUserKicked(const ZNetEventData& data) {
    const ZNetUserPtr user = data.GetUser("user");
    if (!user) return;
    engine::Log::Info("user:", user->Id(), " be kicked.");
    if (!user->IsItMe()) {
        // Takes down the indicator raised by OnKickButton on the master's screen.
        IndicatorBlockController::Hide();
        return RefreshClientsShow();
    }
    // Without this, an exit event for the same player could leave for the hall before the box has
    // been read.
    ZNetConnection::UnregisterSceneCallbacks();
    Box(kKicked);
}

void UICoopRoomController::OnDestroyRoom(const ZNetEventData&) {
    engine::Log::Info("OnDestroyRoom");
    FailToHall(kRoomClosed, false);
}

void UICoopRoomController::OnDestroyRoomRes(const ZNetEventData& data) {
    // A nonzero result means the room was not removed, so the player stays in it.
    if (data.GetInt("result") != 0) return;
    engine::Log::Info("OnDestroyRoomRes");
    ZNetConnection::UnregisterSceneCallbacks();
    LeaveTo("UICoopHall");
}

// The second step of a start. The master asks for the start only when its own GameStarted variable
// comes back, so the room already holds the scene before the start event goes out.
void UICoopRoomController::OnRoomVarsUpdate(const ZNetEventData& data) {
    engine::Log::Info("On room variable update...");
    const ZNetUserPtr user = data.GetUser("user");
    if (!user || data.GetInt("key") != int(ZNetRoomVarType::GameStarted)) return;
    if (!ZNetConnection::IsServer || !user->IsItMe() || !znetObj) return;
    znetObj->Send(RoomStartRequest());
    const ZNetRoomPtr room = znetObj->CurRoom();
    const NetDataObject* started = room ? room->GetVariable(ZNetRoomVarType::GameStarted) : nullptr;
    engine::Log::Info("GameStartTime:", started ? started->GetDouble("GameStartTime") : 0.0);
}

// Cards and ready marks both arrive here, hence the redraw followed by the start test.
void UICoopRoomController::OnUserVarsUpdate(const ZNetEventData&) {
    RefreshClientsShow();
    TryAutoStart();
}

void UICoopRoomController::OnRoomStart(const ZNetEventData&) {
    IndicatorBlockController::Hide();
    const ZNetRoomPtr room = znetObj ? znetObj->CurRoom() : nullptr;
    const NetDataObject* variable = room ? room->GetVariable(ZNetRoomVarType::GameStarted) : nullptr;
    const std::optional<coop_message::GameStarted> started =
        variable ? coop_message::ReadGameStarted(*variable) : std::nullopt;
    if (!started) {
        // No start this game can play: out of the room rather than into an unknown scene.
        engine::Log::Error("coop room: the room started without a valid GameStarted");
        if (znetObj) znetObj->Send(LeaveRoomRequest());
        FailToHall(kUnableToConnect, false);
        return;
    }
    GameData* data = GameData::Instance();
    // Taken from the variable, so the match uses the master's boss even if Opening has not set one
    // here yet.
    if (data) data->cur_coop_boss = started->boss;
    // The master may start before this screen's own set-up has marked the game a coop one.
    if (data) data->cur_game_type = GamePlayType::Coop;
    engine::Log::Info("OnRoomStart scene:", started->scene_name, " boss:", int(started->boss));
    MenuAudioController::DestroyGameMenuAudio();
    // The next scene is always "Loading"; the real destination is handed over in GameData and so
    // must be set before leaving.
    if (data) data->loading_to_scene = started->scene_name;
    ZNetConnection::UnregisterSceneCallbacks();
    LeaveTo("Loading");
}

void UICoopRoomController::OnMasterChange(const ZNetEventData& data) {
    const ZNetUserPtr user = data.GetUser("user");
    if (!user) return;
    engine::Log::Info("OnMasterChange..");
    if (user->IsItMe()) {
        engine::Log::Info("I become master!");
        // Set before the two calls below, which read it for the start button and the kick buttons.
        ZNetConnection::IsServer = true;
        StartCoroutine(CheckStartButtonState());
    }
    // Needed on every peer, since the new master moves to slot 0.
    RefreshClientsShow();
}
