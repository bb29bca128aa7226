/*
 * Takes the player from start-up to a room through network events. Start runs StartUp, which
 * registers the listeners before GetCoopIp reads the server entry; ConnectServer and SendLogin
 * then lead to OnLogin. Create, auto-match and join only send requests and their replies arrive as
 * events, so OnRoomJoin alone moves on to the room scene. GameData's cur_coop_boss is the shared
 * choice behind the two room buttons, the reward preview and the room group. The connection is
 * stored in ZNetConnection before login, which lets it outlive this scene. The smaller components
 * serve the boss buttons and the number entry.
 */
#include "coop/UICoopHallController.h"

#include <charconv>

#include "audio/GameAudioBehaviours.h"
#include "coop/CoopBossCfg.h"
#include "coop/CoopMessages.h"
#include "data/Configure.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "net/ZNetRequests.h"
#include "scene/hud/GameMsgBoxController.h"
#include "services/GameVersion.h"
#include "engine/platform/Device.h"
#include "services/wwwClient.h"
#include "ui/IndicatorBlockController.h"
#include "ui/ZUIButton.h"

ENGINE_DEFINE_COMPONENT(UICoopBossItem) {
    b.Field("ui_board", &UICoopBossItem::ui_board);
    b.Field("ui_bk", &UICoopBossItem::ui_bk);
    b.Field("ui_name", &UICoopBossItem::ui_name);
    b.Field("boss_info", &UICoopBossItem::boss_info);
}

ENGINE_DEFINE_COMPONENT(CoopBossInfo) { b.Field("cur_boss_type", &CoopBossInfo::cur_boss_type); }
ENGINE_DEFINE_COMPONENT(AutoMatchButton) { b.Field("cur_boss_type", &AutoMatchButton::cur_boss_type); }
ENGINE_DEFINE_COMPONENT(UICoopPanelController) { b.Field("spacing", &UICoopPanelController::spacing); }

// OnMsgOkButton is left out because no button event calls it: OnOKButton passes it to the message
// box as a callback.
ENGINE_DEFINE_COMPONENT(UISearchRoomPanelController) {
    b.Field("label_room_id", &UISearchRoomPanelController::label_room_id);
    b.Method("OnEditButton", &UISearchRoomPanelController::OnEditButton);
    b.Method("OnCancelButton", &UISearchRoomPanelController::OnCancelButton);
    b.Method("OnOKButton", &UISearchRoomPanelController::OnOKButton);
}

// reward_list is not bound here, since OnBossButton fills it at run time with the preview items it
// creates.
ENGINE_DEFINE_COMPONENT(UICoopHallController) {
    b.Field("search_room_panel", &UICoopHallController::search_room_panel);
    b.Field("boss_info_panel", &UICoopHallController::boss_info_panel);
    b.Field("coop_boss_item_list", &UICoopHallController::coop_boss_item_list);
    b.Field("reward_root", &UICoopHallController::reward_root);
    b.Field("create_button", &UICoopHallController::create_button);
    b.Field("auto_match_button", &UICoopHallController::auto_match_button);
    b.Method("OnBossButton", &UICoopHallController::OnBossButton);
    b.Method("OnCreateButton", &UICoopHallController::OnCreateButton);
    b.Method("OnSeachButton", &UICoopHallController::OnSeachButton);
    b.Method("OnAutoMatchSelectButton", &UICoopHallController::OnAutoMatchSelectButton);
    b.Method("OnBackButton", &UICoopHallController::OnBackButton);
}

namespace {
// Each button handler starts with this test, so other event types from the same control are
// ignored.
bool Click(const ZUIEvent& e) { return e.eventType == ZUIButtonClick::CommandClick; }

// Null both when there is no GameData and when the current choice has no configuration. A non-null
// result therefore also proves that GameData exists, which the create and auto-match handlers rely
// on when they log the choice.
const CoopBossCfg* ChosenBoss() {
    const GameData* data = GameData::Instance();
    return data ? coop_message::BossConfig(data->cur_coop_boss) : nullptr;
}

bool BossChosen() { return ChosenBoss() != nullptr; }

// A missing item, child or sprite component is skipped silently, so a template without that child
// still yields a usable preview item.
void SetSpriteFrame(engine::GameObject* item, const std::string& child, const std::string& frame) {
    engine::Transform* t = item ? item->transform->Find(child) : nullptr;
    if (ZUIMeshSprite* s = t ? t->game_object->GetComponent<ZUIMeshSprite>() : nullptr) s->SetTexture(frame);
}
} // namespace

// Boss buttons --------------------------------------------------------------------------------

void UICoopBossItem::SetBossName(const std::string& name) {
    if (ZUILabel* l = ui_name.Get()) l->SetText(name);
}

// Board and background change together; OnBossButton calls this on every listed item, which also
// resets the one chosen before.
void UICoopBossItem::SetItemChoiced(bool chosen) {
    if (ZUIMeshSpriteSliced* s = ui_board.Get()) s->SetTexture(chosen ? "Dikuang_dianji" : "Dikuang");
    if (ZUIMeshSprite* s = ui_bk.Get()) s->SetTexture(chosen ? "touxiang_ditu_dianji" : "touxiang_ditu");
}

// The parent's item is looked up on first use and kept in the handle. OnBossButton can therefore
// call this whether or not Start has run, and an empty handle is looked up again on the next call.
// The result is null when there is no parent or the parent has no such component.
UICoopBossItem* CoopBossInfo::BossItem() {
    if (!boss_item && transform->Parent()) boss_item = transform->Parent()->game_object->GetComponent<UICoopBossItem>();
    return boss_item.Get();
}

// With no item or no configuration for the type, the label keeps the text it already has.
void CoopBossInfo::Start() {
    UICoopBossItem* item = BossItem();
    const CoopBossCfg* cfg = coop_message::BossConfig(cur_boss_type);
    if (item && cfg) item->SetBossName(cfg->boss_show_name);
}

// Search panel --------------------------------------------------------------------------------

std::optional<int> UISearchRoomPanelController::ParseRoomId(const std::string& text) {
    static const std::regex digits("^[0-9]+$");
    // The length is checked before conversion: ten digits reach at most 9999999999, which fits in
    // a long long. Together with the digits-only test this means the from_chars below cannot fail,
    // so its result is not examined.
    if (text.empty() || text.size() > kMaxDigits || !std::regex_match(text, digits)) return std::nullopt;
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    // The join request carries a 16-bit room id; 0 names no room.
    if (value < 1 || value > 0xFFFF) return std::nullopt;
    // Leading zeros are accepted: "00542" gives 542. "0" and "65536" were both turned away by the
    // range test above, so the narrowing to int loses nothing.
    return int(value);
}

// input_str and the label are changed together here, so what is shown matches what OnOKButton will
// parse.
void UISearchRoomPanelController::SetField(const std::string& text) {
    input_str = text;
    if (ZUILabel* l = label_room_id.Get()) l->SetText(text);
}

// Showing the panel does not open the field for typing; that takes OnEditButton. Outside editor
// mode the text left from the last use is still there, since Hide does not clear it.
void UISearchRoomPanelController::Show() {
    UIShopPanelController::Show();
    if (GameConfig::IsEditorMode()) SetField("542");
}

// Typing is switched off first, so a hidden panel no longer takes keys into its field.
void UISearchRoomPanelController::Hide(bool isPopFromStack) {
    is_input_name = false;
    UIShopPanelController::Hide(isPopFromStack);
}

void UISearchRoomPanelController::Update() {
    // The window's typed text while the field is open; backspace takes the last character back.
    if (is_input_name) {
        std::string typed = input_str;
        // Backspace acts on the text from earlier frames, before this frame's characters are
        // appended, so a key typed in the same frame is not the one removed.
        if (engine::Input::GetKeyDown(engine::KeyCode::Backspace) && !typed.empty()) typed.pop_back();
        typed += engine::Input::InputString();
        // The label is only touched when the text has really changed, not on every frame.
        if (typed != input_str) SetField(typed);
    }
    // The cut stands outside the typing branch so that text added through Type is trimmed as well.
    // Twelve characters entered at once are shortened to the first ten.
    if (input_str.size() > kMaxDigits) SetField(input_str.substr(0, kMaxDigits));
}

// Ignored while the field is closed. Over-long text is accepted here and shortened by the next
// Update.
void UISearchRoomPanelController::Type(const std::string& text) {
    if (is_input_name) SetField(input_str + text);
}

// Editing starts from an empty field. In editor mode the fixed number is put in instead and the
// field stays closed to typing.
void UISearchRoomPanelController::OnEditButton(const ZUIEvent& e) {
    if (!Click(e)) return;
    if (GameConfig::IsEditorMode()) return SetField("542");
    SetField("");
    is_input_name = true;
}

void UISearchRoomPanelController::OnCancelButton(const ZUIEvent& e) {
    if (!Click(e)) return;
    if (UISceneController* scene = UISceneController::Instance()) scene->PlaySound(UISceneController::ClickSound);
    is_input_name = false;
    Hide(true);
}

void UISearchRoomPanelController::OnOKButton(const ZUIEvent& e) {
    if (!Click(e)) return;
    if (UISceneController* scene = UISceneController::Instance()) scene->PlaySound(UISceneController::ClickSound);
    is_input_name = false;
    // The pattern only proves that the text is digits; ParseRoomId adds the length and range
    // limits. "70000" passes the first test and fails the second, so it ends in the message box
    // like any other unusable text.
    const std::optional<int> id = std::regex_match(input_str, myRex) ? ParseRoomId(input_str) : std::nullopt;
    if (id) {
        if (UICoopHallController* hall = UICoopHallController::Instance()) hall->JoinRoomPrivate(*id);
        Hide(true);
        return;
    }
    // The panel stays open behind the box, and confirming the box clears the field and reopens it
    // for another try.
    GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton, game_object, kInvalidId,
                                     [this] { OnMsgOkButton(); }, {});
}

void UISearchRoomPanelController::OnMsgOkButton() {
    SetField("");
    is_input_name = true;
}

// The hall ------------------------------------------------------------------------------------

UICoopHallController* UICoopHallController::Instance() {
    // The cast gives null when there is no scene controller or the current one is another screen,
    // so callers such as the search panel must test the result.
    return dynamic_cast<UICoopHallController*>(UISceneController::Instance());
}

std::optional<UICoopHallController::ServerEntry> UICoopHallController::ReadServerEntry(const std::string& text) {
    Configure doc;
    if (!doc.Load(text)) return std::nullopt;
    // A missing key reads as an empty string, which the host and port checks below then reject; a
    // missing version simply matches no client in GetCoopIp.
    auto get = [&](const char* key) { return doc.GetSingle("Morbrik", key).value_or(""); };
    auto port_of = [](const std::string& s) -> std::optional<int> {
        int port = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), port);
        // The whole text must be a number from 1 to 65535. "80x" stops before its end and is
        // refused, "70000" parses but is out of range, and an empty text is refused too.
        if (s.empty() || ec != std::errc() || end != s.data() + s.size() || port < 1 || port > 0xFFFF) return std::nullopt;
        return port;
    };
    ServerEntry entry;
    entry.ver = get("VerAndroid");
    entry.test_ver = get("TestVerAndroid");
    // The generic pair is read first and always replaced by the phone's pair, which is the one used.
    entry.host = get("CoopIPName");
    std::optional<int> port = port_of(get("CoopPort"));
    entry.host = get("CoopIPAndroidName");
    port = port_of(get("CoopPortAndroid"));
    // Only the phone's pair counts by now, so a file that has just the generic pair gives no
    // entry.
    if (entry.host.empty() || !port) return std::nullopt;
    entry.port = *port;
    return entry;
}

void UICoopHallController::Awake() {
    // The base class goes first, then configuration and game data are made available, because
    // Start already reads the chosen boss through GameData.
    UISceneController::Awake();
    GameConfig::CheckGameConfig();
    if (!GameData::Instance()) GameData::CheckGameData();
    MenuAudioController::CheckGameMenuAudio();
    room_password = engine::BuildSettings::Get("room_password");
}

void UICoopHallController::Start() {
    // The choice lives in GameData and may be left from an earlier visit, so the buttons are set
    // from it at once instead of waiting for a boss click.
    RefreshRoomButtons();
    StartCoroutine(StartUp());
}

engine::Task UICoopHallController::StartUp() {
    // An initialized connection is taken over again; otherwise the new object belongs to this hall
    // alone until SendLogin stores it in ZNetConnection.
    zNetObject = ZNetConnection::IsInitialized() ? ZNetConnection::Connection() : std::make_shared<ZNetObject>();
    // The role is cleared on every entry to the hall, and only a successful OnRoomCreation sets it
    // again.
    ZNetConnection::IsServer = false;
    co_await engine::NextFrame();
    ZNetObject* net = zNetObject.get();
    // The returned listener copies the handler pointer and this, so it stays valid after the
    // coroutine and its local helper are gone. It also keeps a raw pointer to the hall, which is
    // why the listeners have to be removed when the hall goes.
    auto on = [this](void (UICoopHallController::*handler)(const ZNetEventData&)) {
        return [this, handler](const ZNetEventData& d) { (this->*handler)(d); };
    };
    net->AddEventListener(ZNetEventSystem::CONNECTION, on(&UICoopHallController::OnConnection));
    net->AddEventListener(ZNetEventSystem::LOGIN, on(&UICoopHallController::OnLogin));
    net->AddEventListener(ZNetEventRoom::ROOM_CREATION, on(&UICoopHallController::OnRoomCreation));
    net->AddEventListener(ZNetEventRoom::ROOM_JOIN, on(&UICoopHallController::OnRoomJoin));
    net->AddEventListener(ZNetEventRoom::GET_ROOM_LIST, on(&UICoopHallController::OnRoomList));
    net->AddEventListener(ZNetEventSystem::DISCONNECT, on(&UICoopHallController::OnDisConnection));
    net->AddEventListener(ZNetEventSystem::CONNECTION_KILLED, on(&UICoopHallController::OnConnectionLost));
    net->AddEventListener(ZNetEventSystem::CONNECTION_TIMEOUT, on(&UICoopHallController::OnConnectionTimeOut));
    net->AddEventListener(ZNetEventSystem::REVERSE_HEART_RENEW, on(&UICoopHallController::OnReverseHearRenew));
    net->AddEventListener(ZNetEventSystem::REVERSE_HEART_TIMEOUT, on(&UICoopHallController::OnReverseHearTimeout));
    net->AddEventListener(ZNetEventSystem::REVERSE_HEART_WAITING, on(&UICoopHallController::OnReverseHearWaiting));
    // A host that does not resolve is a connection that timed out.
    net->AddEventListener(ZNetEventSystem::GetHostAddresses_Error, on(&UICoopHallController::OnConnectionTimeOut));
    // Started last, so the listeners are in place before ConnectServer can produce any connection
    // or login event.
    StartCoroutine(GetCoopIp());
}

engine::Task UICoopHallController::GetCoopIp() {
    IndicatorBlockController::ShowIndicator(ZUIControls.Get(), kConnecting);
    std::optional<std::string> body;
    // The callbacks write to these locals by reference, which works because the coroutine's frame
    // stays alive while it waits for the request.
    bool failed = false;
    co_await wwwClient::SendRequest(
        GameVersion::VersionFileUrl(), std::nullopt,
        [&](const std::string&, const wwwClient::Bytes& bytes) { body = std::string(bytes.begin(), bytes.end()); },
        [&](const std::string&, const wwwClient::Bytes&) { failed = true; }, std::string(GameVersion::kVersionFile));
    std::optional<ServerEntry> entry;
    // The body goes through Encipher before it is parsed as a configuration.
    if (!failed && body) entry = ReadServerEntry(GameVersion::Encipher(*body));
    if (!entry) {
        // Logged only when a reply came but could not be used. Both cases end in the same box,
        // whose button returns to the map.
        if (!failed) engine::Log::Error("coop hall: the version file names no usable room server");
        IndicatorBlockController::Hide();
        Box(kUnableToConnect, [this] { LeaveTo("UIMap"); });
        co_return;
    }
    coop_ip = entry->host;
    coop_port = entry->port;
    GameConfig* config = GameConfig::Instance();
    const std::string version(GameVersion::kGameVersion);
    // The served version is tested first, so if both entries name this client's version it gets
    // index 0. The index feeds RoomGroup: with 0 and 500 the two kinds of client ask for different
    // groups and do not meet in the same rooms.
    if (entry->ver == version) {
        if (config) config->server_group_index = 0;
    } else if (entry->test_ver == version) {
        if (config) config->server_group_index = 500;
    } else {
        engine::Log::Info("game version error.");
        IndicatorBlockController::Hide();
        // The box is asked not to hide itself, and the coroutine ends here, so this client never
        // connects.
        Box(kUpdateRequired, [this] { OnVersionUpdate(); }, false);
        co_return;
    }
    ConnectServer(coop_ip, coop_port);
}

void UICoopHallController::ConnectServer(const std::string& host, int port) {
    if (!zNetObject) return;
    // A connection taken over from earlier may still be up. No new connection event is then
    // awaited, and login is sent directly; otherwise OnConnection sends it.
    if (zNetObject->IsConnected()) {
        SendLogin();
        return;
    }
    engine::Log::Info("Connecting to server: ", host, " ", port);
    zNetObject->Connect(host, port);
}

void UICoopHallController::SendLogin() {
    // Storing the connection comes before the login request. From here on it is the shared one,
    // and OnDestroy leaves its listeners to UnregisterSceneCallbacks.
    ZNetConnection::Connection(zNetObject);
    const GameData* data = GameData::Instance();
    zNetObject->Send(LoginRequest(data ? data->NickName : std::string()));
}

void UICoopHallController::OnVersionUpdate() {
    engine::UrlOpener::Open(engine::BuildSettings::Get("review_url"), "coop hall");
}

// After OnBackButton has reset the handle the local copy is null and nothing is pumped.
void UICoopHallController::FixedUpdate() {
    // Held while pumping: a listener may drop the hall's handle.
    if (ZNetObjectPtr net = zNetObject) net->Pump(engine::Time::FixedDeltaTime());
}

void UICoopHallController::OnDestroy() {
    IndicatorBlockController::DestroyIndicatorBlock();
    ZNetConnection::UnregisterSceneCallbacks();
    // A connection never stored is this hall's alone: its listeners go with it.
    if (zNetObject && zNetObject != ZNetConnection::Connection()) zNetObject->RemoveAllEventListeners();
    UISceneController::OnDestroy();
}

// An empty on_ok makes a plain notice, as used for a failed create or join, after which the player
// stays in the hall.
void UICoopHallController::Box(const std::string& text, std::function<void()> on_ok, bool auto_hide) {
    GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton, ZUIControls.Get(), text,
                                     std::move(on_ok), {}, auto_hide);
}

// The name is recorded even if no load follows. With a fade the scene change is left to FadeOut;
// without one the world loads the scene directly.
void UICoopHallController::LeaveTo(const std::string& scene) {
    leaving_to = scene;
    if (ZUIFade* fade = Fade.Get()) fade->FadeOut(scene);
    else if (engine::World* world = engine::World::Current()) world->LoadScene(scene);
}

// Listeners are removed before Disconnect, so a disconnect event raised by it cannot come back
// into this hall's handlers. The indicator is hidden first so that it does not stay up with the
// message box.
void UICoopHallController::Fail(const std::string& log_line, bool drop) {
    IndicatorBlockController::Hide();
    engine::Log::Info(log_line);
    if (drop) {
        ZNetConnection::UnregisterSceneCallbacks();
        if (zNetObject) zNetObject->RemoveAllEventListeners();
        ZNetConnection::Disconnect();
    }
    Box(kUnableToConnect, [this] { LeaveTo("UIMap"); });
}

int UICoopHallController::RoomGroup() const {
    const GameConfig* config = GameConfig::Instance();
    const GameData* data = GameData::Instance();
    // Base, version index and boss are added up, giving each boss its own group within a version.
    // A boss value of 2 on the test version gives 8001 + 500 + 2 = 8503; without GameData the boss
    // part is -1.
    return kRoomGroupBase + (config ? config->server_group_index : 0) + (data ? int(data->cur_coop_boss) : -1);
}

void UICoopHallController::RefreshRoomButtons() {
    const bool chosen = BossChosen();
    for (ZUIButtonClick* button : {create_button.Get(), auto_match_button.Get()})
        if (button) button->SetEnabled(chosen);
}

// Buttons ---------------------------------------------------------------------------------------

void UICoopHallController::OnBossButton(const ZUIEvent& e) {
    if (!Click(e) || !e.control) return;
    auto* info = e.control->game_object->GetComponent<CoopBossInfo>();
    GameData* data = GameData::Instance();
    if (!info || !data) return;
    PlaySound(ClickSound);
    // The choice is stored before RefreshRoomButtons and ChosenBoss run, since both read it back
    // from GameData.
    data->cur_coop_boss = info->cur_boss_type;
    if (engine::GameObject* panel = boss_info_panel.Get(); panel && !panel->ActiveSelf()) panel->SetActive(true);
    UICoopBossItem* chosen = info->BossItem();
    // If the button has no display item, chosen is null and every listed item is drawn as not
    // chosen.
    for (auto& item : coop_boss_item_list)
        if (item) item->SetItemChoiced(item.Get() == chosen);
    engine::World* world = engine::World::Current();
    // The previous boss's preview is destroyed before the list is cleared, because its handles are
    // the way to reach those objects.
    for (auto& item : reward_list)
        if (item && world) world->DestroyImmediate(item.Get());
    reward_list.clear();
    RefreshRoomButtons();
    const CoopBossCfg* cfg = ChosenBoss();
    // A type without configuration leaves the preview empty, and the two room buttons have just
    // been disabled for it.
    if (!cfg) return;
    engine::Log::Info("boss info:", "boss_type:", int(cfg->boss_type), " boss_name:", cfg->boss_name,
                      " hp_capacity:", cfg->hp_capacity, " damage_base:", cfg->damage_base, " day_level:", cfg->day_level,
                      " reward_crystal:", cfg->reward_crystal, " reward_gold:", cfg->reward_gold,
                      " reward_gold_failed:", cfg->reward_gold_failed);
    engine::GameObject* root = reward_root.Get();
    reward_list.push_back(CreateMoneyReward(root, cfg->reward_crystal, "money_crystal", 0));
    reward_list.push_back(CreateMoneyReward(root, cfg->reward_gold, "money_cash", 1));
    // Slots 0 and 1 belong to crystal and gold, so the first fragment takes slot 2 at x = 90 and
    // the next one 135.
    int index = 2;
    for (const std::string& fragment : cfg->rewards_weapon_fragments)
        reward_list.push_back(CreateDebrisReward(root, fragment, index++));
    // A template that could not be created returned null; its handle is dropped, while its slot
    // stays as a gap in the row.
    std::erase_if(reward_list, [](const auto& h) { return !h; });
}

engine::GameObject* UICoopHallController::CreateMoneyReward(engine::GameObject* root, int amount, const std::string& frame,
                                                          int index, float x0) {
    engine::World* world = engine::World::Current();
    engine::GameObject* item = world ? world->Instantiate("Prefab/reward_money", root ? root->transform : nullptr) : nullptr;
    if (!item) {
        engine::Log::Error("coop rewards: no template Prefab/reward_money");
        return nullptr;
    }
    // Slots are 45 units apart from x0: index 1 with x0 = 0 lands at x = 45.
    item->transform->SetLocalPosition({45.0f * float(index) + x0, 0, -2});
    SetSpriteFrame(item, "money", frame);
    engine::Transform* value = item->transform->Find("value");
    if (ZUILabel* l = value ? value->game_object->GetComponent<ZUILabel>() : nullptr) l->SetText(std::to_string(amount));
    return item;
}

// Like the money item but without an amount, so only the picture is set from the fragment's name.
engine::GameObject* UICoopHallController::CreateDebrisReward(engine::GameObject* root, const std::string& frame, int index,
                                                           float x0) {
    engine::World* world = engine::World::Current();
    engine::GameObject* item = world ? world->Instantiate("Prefab/reward_debris", root ? root->transform : nullptr) : nullptr;
    if (!item) {
        engine::Log::Error("coop rewards: no template Prefab/reward_debris");
        return nullptr;
    }
    item->transform->SetLocalPosition({45.0f * float(index) + x0, 0, -2});
    SetSpriteFrame(item, "image", frame);
    return item;
}

// zNetObject must be set, as it is used without a test; OnCreateButton checks it first. The boss
// number is sent along as text, and an empty password makes the room one that OnRoomList can join.
void UICoopHallController::CreateRoom(const std::string& password) {
    const GameData* data = GameData::Instance();
    const int boss = data ? int(data->cur_coop_boss) : -1;
    using Cmd = CreateRoomRequest;
    zNetObject->Send(CreateRoomRequest((data ? data->NickName : std::string()) + "'s Room", password, RoomGroup(), kRoomUsers,
                                       Cmd::RoomType::limit, Cmd::RoomSwitchMasterType::Auto, std::to_string(boss)));
}

void UICoopHallController::OnCreateButton(const ZUIEvent& e) {
    if (!Click(e) || !zNetObject) return;
    if (!BossChosen()) {
        engine::Log::Warning("OnCreateButton: no boss chosen");
        return;
    }
    PlaySound(ClickSound);
    engine::Log::Info("OnCreateButton:", int(GameData::Instance()->cur_coop_boss));
    CreateRoom(room_password);
    // The indicator stays up until OnRoomCreation reports a failure or OnRoomJoin arrives.
    IndicatorBlockController::ShowIndicator(ZUIControls.Get(), "");
}

void UICoopHallController::OnSeachButton(const ZUIEvent& e) {
    if (!Click(e)) return;
    PlaySound(ClickSound);
    if (UIShopPanelController* panel = search_room_panel.Get()) panel->Show();
}

void UICoopHallController::OnAutoMatchSelectButton(const ZUIEvent& e) {
    if (!Click(e) || !zNetObject) return;
    if (!BossChosen()) {
        engine::Log::Warning("OnAutoMatchSelectButton: no boss chosen");
        return;
    }
    PlaySound(ClickSound);
    IndicatorBlockController::ShowIndicator(ZUIControls.Get(), kSearching);
    engine::Log::Info("OnAutoMatchSelectButton:", int(GameData::Instance()->cur_coop_boss));
    // Only rooms of this boss and version group are asked for; OnRoomList picks one from the reply
    // or opens a new one.
    zNetObject->Send(GetRoomListRequest(RoomGroup(), 0, 10, GetRoomListRequest::ListType::not_full_not_game));
}

void UICoopHallController::OnBackButton(const ZUIEvent& e) {
    if (!Click(e)) return;
    PlaySound(BackSound);
    ZNetConnection::UnregisterSceneCallbacks();
    if (zNetObject) zNetObject->RemoveAllEventListeners();
    ZNetConnection::Disconnect();
    // With the handle gone, create, auto-match and join do nothing if they are used while the
    // screen fades out.
    zNetObject.reset();
    LeaveTo("UIMap");
}

void UICoopHallController::JoinRoomPrivate(int room_id) {
    if (!zNetObject) return;
    IndicatorBlockController::ShowIndicator(ZUIControls.Get(), "");
    engine::Log::Info("join room:", room_id);
    // The same password is used here and by OnCreateButton, so the number is all a player has to
    // pass on to a friend.
    zNetObject->Send(JoinRoomRequest(room_id, room_password));
}

// Connection events -----------------------------------------------------------------------------

void UICoopHallController::OnConnection(const ZNetEventData&) {
    engine::Log::Info("On connected...");
    SendLogin();
}

void UICoopHallController::OnLogin(const ZNetEventData& data) {
    IndicatorBlockController::Hide();
    // Zero means success. Any other result drops the connection, so another attempt needs a fresh
    // entry into the hall.
    if (data.GetInt("result") != 0) return Fail("OnLogin Fail!", true);
    logged_in = true;
    engine::Log::Info("OnLogin OK! id:", zNetObject ? zNetObject->Myself().Id() : -1);
}

void UICoopHallController::OnRoomCreation(const ZNetEventData& data) {
    if (data.GetInt("result") != 0) {
        engine::Log::Info("OnRoomCreation Fail!");
        IndicatorBlockController::Hide();
        Box(kCreateFailed, {});
        return;
    }
    engine::Log::Info("OnRoomCreation OK!, room id:", data.GetInt("roomId"));
    // Success only marks this client as the room's server. The indicator is left showing, and the
    // change of scene waits for OnRoomJoin.
    ZNetConnection::IsServer = true;
}

void UICoopHallController::OnRoomJoin(const ZNetEventData& data) {
    const int64_t result = data.GetInt("result");
    IndicatorBlockController::Hide();
    if (result != 0) {
        engine::Log::Info("OnRoomJoin Fail! result:", result);
        Box(kJoinFailed, {});
        return;
    }
    engine::Log::Info("OnRoomJoin OK!");
    // The scene's callbacks are taken off but the connection is not closed, because the room scene
    // goes on using the stored one.
    ZNetConnection::UnregisterSceneCallbacks();
    LeaveTo("UICoopRoom");
}

void UICoopHallController::OnRoomList(const ZNetEventData& data) {
    const std::vector<ZNetRoomPtr> rooms = data.GetRoomList("roomList");
    if (!rooms.empty()) {
        engine::Log::Info("OnRoomList count:", rooms.size());
        for (const ZNetRoomPtr& room : rooms) {
            // Rooms are looked at in list order, and null or password-protected ones are passed
            // over. One join request is sent for the first that remains; if it fails, OnRoomJoin
            // shows its box and no further room is tried.
            if (!room || room->IsPasswordProtected()) continue;
            engine::Log::Info("Randomly join room:", room->Name(), "  room Commnet: ", room->Commnet());
            zNetObject->Send(JoinRoomRequest(room->Id(), ""));
            IndicatorBlockController::Hide();
            return;
        }
    }
    // Reached with an empty list and also when every listed room was passed over. The new room has
    // no password, so other players' auto-match can find it.
    engine::Log::Info("Match failed, create room by self.");
    CreateRoom("");
}

// Unlike a lost connection, this shows no box and does not leave the hall.
void UICoopHallController::OnDisConnection(const ZNetEventData&) {
    IndicatorBlockController::Hide();
    engine::Log::Info("OnDisConnection");
}

void UICoopHallController::OnConnectionLost(const ZNetEventData&) { Fail("OnConnectionLost", true); }
// Also registered for a host name that cannot be resolved, so both cases show the same message and
// lead back to the map.
void UICoopHallController::OnConnectionTimeOut(const ZNetEventData&) { Fail("OnConnectionTimeOut", true); }

// Waiting is not yet a failure: the connection is kept, and either OnReverseHearRenew hides the
// indicator or OnReverseHearTimeout gives up.
void UICoopHallController::OnReverseHearWaiting(const ZNetEventData&) {
    engine::Log::Warning("OnReverseHearWaiting");
    IndicatorBlockController::ShowIndicator(ZUIControls.Get(), kWaiting);
}

void UICoopHallController::OnReverseHearRenew(const ZNetEventData&) {
    engine::Log::Warning("OnReverseHearRenew");
    IndicatorBlockController::Hide();
}

void UICoopHallController::OnReverseHearTimeout(const ZNetEventData&) {
    engine::Log::Warning("OnReverseHearTimeout");
    Fail("OnReverseHearTimeout", true);
}
