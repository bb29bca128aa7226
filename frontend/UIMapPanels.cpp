/*
 * Fills and runs the panels opened over the mission map: the mission panel, the daily mission
 * panel and the nickname panel. The two mission panels read QuestInfo_, which must be set before
 * Show(), and build their reward tiles with the same helpers, removing the old tiles first. A
 * start goes through GameData::MapSceneQuestInfoWrite(): if it accepts, the menu music ends and
 * the loading scene is loaded, otherwise the crystal shop is shown. The daily panel adds an
 * easy/hard choice kept in GameData, a countdown to the next play and dialogs that ask before
 * crystals are spent. The nickname panel gathers typed text, checks it and saves it before fading
 * to the co-op hall.
 */
#include "frontend/UIMapPanels.h"

#include "audio/GameAudioBehaviours.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "frontend/UIMapSceneController.h"
#include "frontend/UIShopIapPanelController.h"
#include "ui/UIMoneyController.h"
#include "ui/ZUIFade.h"

ENGINE_DEFINE_COMPONENT(UIMapMissionPanelController) {
    b.Field("SceneImage", &UIMapMissionPanelController::SceneImage);
    b.Field("Description", &UIMapMissionPanelController::Description);
    b.Field("Reward", &UIMapMissionPanelController::Reward);
    b.Field("weapon_award", &UIMapMissionPanelController::weapon_award);
    b.Method("OnStartGameEvent", &UIMapMissionPanelController::OnStartGameEvent);
}
ENGINE_DEFINE_COMPONENT(UIMapMissionDailyPanelController) {
    b.Field("Description", &UIMapMissionDailyPanelController::Description);
    b.Field("Reward", &UIMapMissionDailyPanelController::Reward);
    b.Field("DailyEasyMode", &UIMapMissionDailyPanelController::DailyEasyMode);
    b.Field("DailyHardMode", &UIMapMissionDailyPanelController::DailyHardMode);
    b.Field("DailyUnlock", &UIMapMissionDailyPanelController::DailyUnlock);
    b.Field("CDTimerButton", &UIMapMissionDailyPanelController::CDTimerButton);
    b.Field("UnlockCrystal", &UIMapMissionDailyPanelController::UnlockCrystal);
    b.Field("UnlockValue", &UIMapMissionDailyPanelController::UnlockValue);
    // The registered name differs from the member's: a lookup by name needs "Start", while the
    // code uses Start_.
    b.Field("Start", &UIMapMissionDailyPanelController::Start_);
    b.Method("OnStartGameEvent", &UIMapMissionDailyPanelController::OnStartGameEvent);
    b.Method("OnUnlockMissionEvent", &UIMapMissionDailyPanelController::OnUnlockMissionEvent);
    b.Method("OnSelectEasyEvent", &UIMapMissionDailyPanelController::OnSelectEasyEvent);
    b.Method("OnSelectHardEvent", &UIMapMissionDailyPanelController::OnSelectHardEvent);
}
ENGINE_DEFINE_COMPONENT(UIMapNicknamePanelController) {
    b.Field("nick_name", &UIMapNicknamePanelController::nick_name);
    b.Method("OnOKButton", &UIMapNicknamePanelController::OnOKButton);
    b.Method("OnEditButton", &UIMapNicknamePanelController::OnEditButton);
}

void RegisterMissionMapTypes() {
    UIShopIapPanelController::StaticType();
    IapDataObj::StaticType();
    CrystalMsgBoxController::StaticType();
    UIMapSceneController::StaticType();
    UIMapInputController::StaticType();
    MissionIconObj::StaticType();
    MissionIconEffect::StaticType();
    MapPoint::StaticType();
    MapMissionButton::StaticType();
    MapMissionInfoPanelController::StaticType();
    DailyInfoPanelController::StaticType();
    MainMapUIController::StaticType();
    UIMapMissionPanelController::StaticType();
    UIMapMissionDailyPanelController::StaticType();
    UIMapNicknamePanelController::StaticType();
}

namespace {
// The event type the button handlers act on; they drop other events, so one press does not run a
// handler several times.
constexpr int kClick = 3;
// The event type of the easy and hard selectors, which react to being selected and not to a click.
constexpr int kSelect = 1;
constexpr const char* kMoneyTile = "ZUI/reward_money";
constexpr const char* kItemTile = "ZUI/reward_debris";

void PlayClick() {
    if (UISceneController* scene = UISceneController::Instance()) scene->PlaySound(UISceneController::ClickSound);
}

void RefreshMoney() {
    if (UISceneController* scene = UISceneController::Instance())
        if (UIMoneyController* money = scene->MoneyController.Get()) money->UpdateInfo();
}

// Reaches the crystal shop through the current scene's money controller. If a link of that chain
// is missing nothing opens, so callers need no checks of their own.
void ShowIapPanel() {
    if (UISceneController* scene = UISceneController::Instance())
        if (UIMoneyController* money = scene->MoneyController.Get())
            if (UIShopPanelController* iap = money->IapPanel.Get()) iap->Show();
}

// The result becomes part of a picture name: Cowboy leads to "reward_Cowboy". A type without a
// case falls back to its number, so a value of 42 would ask for "reward_42"; a new avatar with a
// named picture needs a case here.
std::string AvatarName(AvatarType t) {
    switch (t) {
    case AvatarType::Human: return "Human";
    case AvatarType::Doctor: return "Doctor";
    case AvatarType::Swat: return "Swat";
    case AvatarType::Mike: return "Mike";
    case AvatarType::Cowboy: return "Cowboy";
    case AvatarType::Armer: return "Armer";
    default: return std::to_string(static_cast<int>(t));
    }
}

void LoadLoadingScene() {
    if (engine::World* world = engine::World::Current()) world->LoadScene(SceneName::LOADING);
}

// Returns null without a world, a parent or an instance of the prefab. The tile builders pass that
// null on, and SetChildSprite() accepts it.
engine::GameObject* MakeTile(engine::GameObject* reward, int index, const char* path) {
    engine::World* world = engine::World::Current();
    if (!world || !reward) return nullptr;
    engine::GameObject* tile = world->Instantiate(path, reward->transform);
    if (!tile) {
        engine::Log::Error("mission rewards: no tile from ", path);
        return nullptr;
    }
    // Tiles stand 45 apart starting at -90: index 0 is at x = -90, index 2 at 0 and index 4 at 90.
    // There is no wrapping, so index 5 goes on to 135.
    tile->transform->SetLocalPosition({45.0f * static_cast<float>(index) - 90.0f, -86, 0});
    return tile;
}

// A null tile, a missing child or a child without a sprite leaves everything as it is.
void SetChildSprite(engine::GameObject* tile, const char* child, const std::string& frame) {
    engine::Transform* t = tile ? tile->transform->Find(child) : nullptr;
    if (ZUIMeshSprite* s = t ? t->game_object->GetComponent<ZUIMeshSprite>() : nullptr) s->SetTexture(frame);
}
} // namespace

// Reward tiles -------------------------------------------------------------------------------

engine::GameObject* AddMoneyTile(engine::GameObject* reward, int index, const std::string& picture, int amount) {
    engine::GameObject* tile = MakeTile(reward, index, kMoneyTile);
    SetChildSprite(tile, "money", picture);
    engine::Transform* value = tile ? tile->transform->Find("value") : nullptr;
    if (ZUILabel* l = value ? value->game_object->GetComponent<ZUILabel>() : nullptr) l->SetText(std::to_string(amount));
    return tile;
}

engine::GameObject* AddItemTile(engine::GameObject* reward, int index, const std::string& picture) {
    engine::GameObject* tile = MakeTile(reward, index, kItemTile);
    SetChildSprite(tile, "image", picture);
    return tile;
}

void DestroyChildren(engine::GameObject* parent) {
    engine::World* world = engine::World::Current();
    if (!parent || !world) return;
    // Detached first, so tiles built in the same frame take the freed slots.
    std::vector<engine::Transform*> children = parent->transform->Children();
    // The loop walks a copy of the child list, because detaching a child changes the parent's own
    // list.
    for (engine::Transform* child : children) {
        child->SetParent(nullptr, false);
        world->Destroy(child->game_object);
    }
}

// Lays out crystals, vouchers, cash and then items, and returns the next free index so that a
// caller can append tiles of its own. Amounts of zero or less take no slot: with no crystals, 2
// vouchers, 500 cash and the items "a|b", the tiles take indices 0 to 3 and the result is 4.
int BuildMissionRewards(engine::GameObject* reward, const QuestInfo& info, bool hard, bool log_items) {
    GameData* data = GameData::Instance();
    if (!data || !reward) return 0;
    // The difficulty passed to the voucher and cash lookups: 0 for a mission that is not daily, 1
    // for daily easy, 2 for daily hard. `hard` has no effect outside daily missions.
    const int crazy = info.mission_day_type == MissionDayType::Daily ? (hard ? 2 : 1) : 0;
    int i = 0;
    if (const int n = data->GetMissionRewardCrystal(info.mission_type, info.mission_day_type); n > 0)
        AddMoneyTile(reward, i++, "money_crystal", n);
    if (const int n = data->GetMissionRewardVoucher(info.mission_type, info.mission_day_type, crazy); n > 0)
        AddMoneyTile(reward, i++, "money_voucher", n);
    if (const int n = data->GetMissionRewardCash(info.mission_type, info.mission_day_type, crazy); n > 0)
        AddMoneyTile(reward, i++, "money_cash", n);
    std::string_view rest = info.reward_prob;
    while (!rest.empty()) {
        // Splits at each bar. For "x|y" the first pass takes "x" and leaves "y"; the second finds
        // no bar, takes all that remains and empties `rest`, which ends the loop. Empty pieces, as
        // in "x||y", are skipped without using an index.
        const size_t bar = rest.find('|');
        const std::string piece(rest.substr(0, bar));
        rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
        if (piece.empty()) continue;
        if (log_items) engine::Log::Info("daily reward item: ", piece);
        AddItemTile(reward, i++, piece);
    }
    return i;
}

// Mission panel ------------------------------------------------------------------------------

std::string UIMapMissionPanelController::ScenePicture(const std::string& scene_name) {
    // Scenes that share one of these prefixes share one picture: "Lab_2" gives "panel_scene_Lab".
    // Other names are used whole, so "Town" gives "panel_scene_Town". The match is case-sensitive.
    if (scene_name.starts_with("MORBRIK")) return "panel_scene_MORBRIK";
    if (scene_name.starts_with("Lab")) return "panel_scene_Lab";
    return "panel_scene_" + scene_name;
}

void UIMapMissionPanelController::Show() {
    UIShopPanelController::Show();
    if (ZUIMeshSprite* s = SceneImage.Get()) s->SetTexture(ScenePicture(QuestInfo_.scene_name));
    if (ZUILabel* l = Description.Get()) l->SetText(QuestInfo_.mission_tag.str());
    DestroyChildren(Reward.Get());
    int n = BuildMissionRewards(Reward.Get(), QuestInfo_, false, false);
    // The avatar goes into the slot after the last reward tile, which is the index
    // BuildMissionRewards() returned.
    if (QuestInfo_.avatar != AvatarType::None) AddItemTile(Reward.Get(), n++, "reward_" + AvatarName(QuestInfo_.avatar));
    if (ZUIMeshSprite* w = weapon_award.Get()) {
        const bool has = !QuestInfo_.reward_weapon.empty();
        // The weapon picture is one fixed object rather than a tile, so it has to be switched off
        // for a mission without a weapon, or the previous mission's picture would stay.
        w->game_object->SetActive(has);
        if (has) w->SetTexture("Gameui_" + QuestInfo_.reward_weapon);
    }
}

void UIMapMissionPanelController::Hide(bool isPopFromStack) {
    UIShopPanelController::Hide(isPopFromStack);
    // Show() builds the tiles anew from QuestInfo_, so none need to be kept while the panel is
    // hidden.
    DestroyChildren(Reward.Get());
}

void UIMapMissionPanelController::OnStartGameEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    GameData* data = GameData::Instance();
    if (!data) return;
    if (!data->MapSceneQuestInfoWrite(QuestInfo_)) {
        // Refused: stay on the map with the menu music and offer crystals.
        engine::Log::Warning("mission map: the mission in ", QuestInfo_.scene_name, " cannot start now");
        ShowIapPanel();
        return;
    }
    MenuAudioController::DestroyGameMenuAudio();
    LoadLoadingScene();
}

// Daily panel --------------------------------------------------------------------------------

void UIMapMissionDailyPanelController::Show() {
    UIShopPanelController::Show();
    GameData* data = GameData::Instance();
    if (ZUIButtonSelect* easy = DailyEasyMode.Get(); easy && data && !data->is_crazy_daily) easy->SetSelected(true);
    if (ZUIButtonSelect* hard = DailyHardMode.Get(); hard && data) hard->SetSelected(data->is_crazy_daily);
    // Both updates are called directly, so the panel's contents do not depend on SetSelected()
    // raising a select event.
    UpdateMissionInfo();
    UpdateButtonInfo();
}

void UIMapMissionDailyPanelController::UpdateMissionInfo() {
    GameData* data = GameData::Instance();
    const bool hard = data && data->is_crazy_daily;
    DestroyChildren(Reward.Get());
    BuildMissionRewards(Reward.Get(), QuestInfo_, hard, true);
    if (ZUILabel* l = Description.Get()) l->SetText(hard ? HardText : EasyText);
}

// Chooses between the start button and the unlock button with its countdown. Free shows the start
// button alone; any other status shows the countdown, and only CrystalEnable also enables the
// button and shows the price. It must run again after a change of difficulty, since cdPrice
// depends on it.
void UIMapMissionDailyPanelController::UpdateButtonInfo() {
    GameData* data = GameData::Instance();
    const GameConfig* cfg = GameConfig::Instance();
    if (!data || !cfg) return;
    using Status = GameData::DailyMissionStatus;
    const Status status = data->EnableDailyMission();
    engine::GameObject* unlock = DailyUnlock.Get();
    engine::GameObject* start = Start_ ? Start_->game_object : nullptr;
    if (status == Status::Free) {
        // A countdown left running would reach zero in Update() and hide the panel.
        isUpdateTimer = false;
        if (unlock) unlock->SetActive(false);
        if (start) start->SetActive(true);
        return;
    }
    if (unlock) unlock->SetActive(true);
    if (start) start->SetActive(false);
    const bool offered = status == Status::CrystalEnable;
    if (ZUIButtonClick* timer = CDTimerButton.Get()) timer->Disable(!offered);
    GameData::DateTime now = data->last_checked_date_now, next = data->next_cd_date;
    auto secs = [](const GameData::DateTime& t) {
        // Whole days by the civil calendar, then the time of day.
        int y = t.year, m = t.month;
        // Years are counted from March, so January and February belong to the year before and a
        // leap day falls at the year's end.
        y -= m <= 2;
        // Integer division rounds toward zero; the -399 makes it round down for negative years.
        const long long era = (y >= 0 ? y : y - 399) / 400;
        const long long yoe = y - era * 400;
        // Days since 1 March, using the 153 days of each five-month run from March. 29 February
        // 2024 gives (153 * 11 + 2) / 5 + 28 = 365 in year 2023, and 1 March 2024 gives 0 in year
        // 2024; their day numbers, 739250 and 739251, are one apart as they should be.
        const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
        const long long days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return static_cast<double>(days * 86400 + t.hour * 3600 + t.minute * 60 + t.second);
    };
    // Only the difference of the two dates counts, so the day the numbering starts from does not
    // matter: 10:00:00 to 10:30:00 is 1800 seconds. Setting both timers alike makes the next label
    // change come a full second later.
    curCDTimer = preCDTimer = secs(next) - secs(now);
    isUpdateTimer = true;
    RefreshTimerLabels();
    // The skip is the whole charge: the wait's price and then the mission's own.
    cdPrice = data->GetDailyCDPrice() + (data->is_crazy_daily ? cfg->daily_price_hard2 : cfg->daily_price_easy2);
    if (engine::GameObject* g = UnlockCrystal ? UnlockCrystal->game_object : nullptr) g->SetActive(offered);
    if (engine::GameObject* g = UnlockValue ? UnlockValue->game_object : nullptr) g->SetActive(offered);
    // The price is used beyond this label: the unlock dialog quotes cdPrice and OnUnlockMission()
    // checks the balance against it.
    if (ZUILabel* l = UnlockValue.Get()) l->SetText(std::to_string(cdPrice));
}

// The button has separate label objects for its normal, pressed and disabled looks, so each gets
// the text and the time stays right when the look changes.
void UIMapMissionDailyPanelController::RefreshTimerLabels() {
    ZUIButtonClick* timer = CDTimerButton.Get();
    if (!timer) return;
    const std::string text = FormatCountdown(curCDTimer);
    for (engine::GameObject* look : {timer->m_NormalLabelObj.Get(), timer->m_PressLabelObj.Get(), timer->m_DisableLabelObj.Get()})
        if (ZUILabel* l = look ? look->GetComponent<ZUILabel>() : nullptr) l->SetText(text);
}

void UIMapMissionDailyPanelController::Update() {
    if (!isUpdateTimer) return;
    if (curCDTimer > 0) {
        curCDTimer -= engine::Time::DeltaTime();
        // Rewrites the labels about once a second instead of each frame: from a mark of 90 they
        // change when the timer is at 89 or below, and that value becomes the new mark.
        if (preCDTimer - curCDTimer >= 1) {
            preCDTimer = curCDTimer;
            RefreshTimerLabels();
        }
    }
    // Stands outside the counting branch, so a wait that was already over when it was set also
    // ends here. The flag is cleared first, so the end is handled once.
    if (curCDTimer <= 0) {
        isUpdateTimer = false;
        Hide(true);
        if (UIMapSceneController* map = UIMapSceneController::Instance()) map->ConnectServer();
    }
}

void UIMapMissionDailyPanelController::CloseDialog() {
    if (GameMsgBoxController* box = msgBox.Get()) {
        // DestroyMsgBox() is used only when this panel's box is the current one; otherwise just
        // the panel's own box is destroyed and the current one is left alone.
        if (GameMsgBoxController::Instance() == box) GameMsgBoxController::DestroyMsgBox();
        else if (engine::World* world = engine::World::Current()) world->Destroy(box->game_object);
    }
    msgBox.Reset();
}

void UIMapMissionDailyPanelController::StartMission() {
    GameData* data = GameData::Instance();
    if (!data) return;
    if (!data->MapSceneQuestInfoWrite(QuestInfo_)) {
        // Refused: the menu music stays, nothing loads, crystals are offered.
        engine::Log::Warning("daily mission cannot start now");
        ShowIapPanel();
        return;
    }
    MenuAudioController::DestroyGameMenuAudio();
    LoadLoadingScene();
    RefreshMoney();
}

void UIMapMissionDailyPanelController::OnStartGameEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    GameData* data = GameData::Instance();
    if (!data) return;
    // An easy mission starts at once; a hard one costs crystals and asks first.
    if (!data->is_crazy_daily) {
        StartMission();
        return;
    }
    // Kept in a member so that OnPurchaseMission() checks the balance against the very price the
    // dialog showed.
    missionPrice = data->GetDailyMissionPrice(true);
    msgBox = GameMsgBoxController::ShowMsgBox(
        GameMsgBoxController::MsgBoxType::DoubleButton, game_object,
        "Spend " + std::to_string(missionPrice) + " zCrystals to proceed with this mission?",
        [this] { OnPurchaseMission(); }, [this] { OnMsgboxCancel(); }, true);
}

void UIMapMissionDailyPanelController::OnUnlockMissionEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    msgBox = GameMsgBoxController::ShowMsgBox(
        GameMsgBoxController::MsgBoxType::DoubleButton, game_object,
        "Spend " + std::to_string(cdPrice) + " zCrystals to skip cooldown and proceed with this mission?",
        [this] { OnUnlockMission(); }, [this] { OnMsgboxCancel(); }, true);
}

void UIMapMissionDailyPanelController::OnSelectEasyEvent(const ZUIEvent& e) {
    if (e.eventType != kSelect) return;
    PlayClick();
    // The choice lives in GameData and not in the panel, so the next Show() selects the same
    // difficulty. Rewards, text and price all depend on it, hence both updates.
    if (GameData* data = GameData::Instance()) data->is_crazy_daily = false;
    UpdateMissionInfo();
    UpdateButtonInfo();
}

void UIMapMissionDailyPanelController::OnSelectHardEvent(const ZUIEvent& e) {
    if (e.eventType != kSelect) return;
    PlayClick();
    if (GameData* data = GameData::Instance()) data->is_crazy_daily = true;
    UpdateMissionInfo();
    UpdateButtonInfo();
}

void UIMapMissionDailyPanelController::OnPurchaseMission() {
    CloseDialog();
    GameData* data = GameData::Instance();
    if (!data) return;
    // A balance equal to the price is enough: 20 crystals pay for a price of 20, while 19 open the
    // shop.
    if (!(data->total_crystal >= missionPrice)) {
        ShowIapPanel();
        return;
    }
    StartMission();
}

// With a wait price of 10 and a mission price of 5, cdPrice is 15. A player with 12 is sent to the
// shop here, before the wait is skipped, instead of paying for the skip and then lacking the
// crystals for the mission.
void UIMapMissionDailyPanelController::OnUnlockMission() {
    CloseDialog();
    GameData* data = GameData::Instance();
    if (!data) return;
    // Checked against the whole charge before the skip takes its part.
    if (!(data->total_crystal >= cdPrice)) {
        ShowIapPanel();
        return;
    }
    // The mission is started only once the wait has been skipped; if the skip is refused, the
    // panel stays and the shop is offered.
    if (!data->ResetDailyCD()) {
        engine::Log::Warning("daily mission: the wait cannot be skipped now");
        ShowIapPanel();
        return;
    }
    StartMission();
}

void UIMapMissionDailyPanelController::OnMsgboxCancel() { CloseDialog(); }

// Nickname panel -----------------------------------------------------------------------------

void UIMapNicknamePanelController::SetName(const std::string& name) {
    // input_str is the text that gets checked and saved, and the label only shows it. Changes go
    // through here to keep the two alike.
    input_str = name;
    if (ZUILabel* l = nick_name.Get()) l->SetText(name);
}

void UIMapNicknamePanelController::Show() {
    UIShopPanelController::Show();
    if (GameConfig::IsEditorMode()) SetName("Test");
}

void UIMapNicknamePanelController::Hide(bool isPopFromStack) {
    // Ends typing with the panel; OnEditButton() has to turn it on again.
    is_input_name = false;
    UIShopPanelController::Hide(isPopFromStack);
}

void UIMapNicknamePanelController::Update() {
    if (is_input_name) {
        // The window's typed text; backspace takes the last character back.
        std::string typed = input_str;
        // Backspace is applied before the frame's new text, so it removes a character that was
        // there earlier and not one typed in this frame.
        if (engine::Input::GetKeyDown(engine::KeyCode::Backspace) && !typed.empty()) typed.pop_back();
        typed += engine::Input::InputString();
        if (typed != input_str) SetName(typed);
    }
    // Applied whether or not typing is on, so a name from any source is cut. The limit counts
    // bytes, as std::string does.
    if (input_str.size() > kMaxLength) SetName(input_str.substr(0, kMaxLength));
}

void UIMapNicknamePanelController::OnEditButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    if (GameConfig::IsEditorMode()) {
        SetName("Test");
        return;
    }
    SetName("");
    is_input_name = true;
}

void UIMapNicknamePanelController::OnOKButton(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    PlayClick();
    // Typing stops before the check, so the name cannot change while the message box is up;
    // OnMsgOkButton() turns it back on.
    is_input_name = false;
    GameData* data = GameData::Instance();
    // regex_match() requires the whole name to fit the pattern, not just a part of it. The
    // separate test refuses an empty name whatever the pattern allows.
    if (data && !input_str.empty() && std::regex_match(input_str, myRex)) {
        data->NickName = input_str;
        data->SaveData();
        if (UISceneController* scene = UISceneController::Instance())
            if (ZUIFade* fade = scene->Fade.Get()) fade->FadeOut(SceneName::COOP_HALL);
        return;
    }
    GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton, game_object, InvalidText,
                                     [this] { OnMsgOkButton(); }, nullptr, true);
}

// The refused name is dropped and typing resumes at once, without another press of the edit
// button.
void UIMapNicknamePanelController::OnMsgOkButton() {
    SetName("");
    is_input_name = true;
}
