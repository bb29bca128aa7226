/*
 * Drives the mission map screen and its icons, plus an older map screen with its own panels. On
 * start-up the scene collects free map points, waits for the configuration, then spawns one icon
 * per mission; an icon draws a random point and follows it as the map is dragged. Clicking an icon
 * copies its quest into a panel, and a daily mission must first get the server time, whose answer
 * comes back through two callbacks stored on GameData. Those callbacks are a single shared slot,
 * so both screens set them for themselves and clear them when destroyed. Handlers look up the
 * scene and GameData afresh and do nothing when these are null.
 */
#include "frontend/UIMapSceneController.h"

#include <cmath>
#include <cstdio>

#include "audio/GameAudioBehaviours.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "frontend/UIMapPanels.h"
#include "scene/hud/GameMsgBoxController.h"
#include "ui/IndicatorBlockController.h"
#include "ui/UIMoneyController.h"
#include "ui/ZUI.h"
#include "ui/ZUIFade.h"

ENGINE_DEFINE_COMPONENT(UIMapSceneController) {
    // The bound name and the member name differ here, so renaming one does not rename the other.
    b.Field("ZUICamera", &UIMapSceneController::ZUICamera_);
    b.Field("BackToShopButton", &UIMapSceneController::BackToShopButton);
    b.Field("MissionPanel", &UIMapSceneController::MissionPanel);
    b.Field("MissionDailyPanel", &UIMapSceneController::MissionDailyPanel);
    b.Field("NickNamePanel", &UIMapSceneController::NickNamePanel);
    b.Field("MissionIcons", &UIMapSceneController::MissionIcons);
    b.Field("coop_trans", &UIMapSceneController::coop_trans);
    b.Method("OnTapJoyPointsAdd", &UIMapSceneController::OnTapJoyPointsAdd);
}
ENGINE_DEFINE_COMPONENT(UIMapInputController) {
    b.Field("ZUICamera", &UIMapInputController::ZUICamera_);
    b.Field("MapTransform", &UIMapInputController::MapTransform);
    b.Field("Left", &UIMapInputController::Left);
    b.Field("Right", &UIMapInputController::Right);
    b.Field("Up", &UIMapInputController::Up);
    b.Field("Down", &UIMapInputController::Down);
    b.Method("OnBackToShopEvent", &UIMapInputController::OnBackToShopEvent);
    b.Method("OnBackToSceneEvent", &UIMapInputController::OnBackToSceneEvent);
    b.Method("OnMoveMapEvent", &UIMapInputController::OnMoveMapEvent);
}
ENGINE_DEFINE_COMPONENT(MissionIconObj) {
    b.Field("Background", &MissionIconObj::Background);
    b.Field("Image", &MissionIconObj::Image);
    b.Field("Arrow", &MissionIconObj::Arrow);
    b.Method("OnMissionButtonEvent", &MissionIconObj::OnMissionButtonEvent);
}
// Only the settings are bound; the running state (deltaTime, positiveDirection, startValue) and
// the two callbacks are left to code.
ENGINE_DEFINE_COMPONENT(MissionIconEffect) {
    b.Field("updown", &MissionIconEffect::updown);
    b.Field("brightness", &MissionIconEffect::brightness);
    b.Field("frameBrightness", &MissionIconEffect::frameBrightness);
    b.Field("zoom", &MissionIconEffect::zoom);
    b.Field("speed", &MissionIconEffect::speed);
    b.Field("minValue", &MissionIconEffect::minValue);
    b.Field("maxValue", &MissionIconEffect::maxValue);
}
ENGINE_DEFINE_COMPONENT(MapPoint) {
    b.Field("Color", &MapPoint::Color);
    b.Field("Size", &MapPoint::Size);
}
ENGINE_DEFINE_COMPONENT(MapMissionButton) {}
ENGINE_DEFINE_COMPONENT(MapMissionInfoPanelController) { b.Field("mission_title", &MapMissionInfoPanelController::mission_title); }
ENGINE_DEFINE_COMPONENT(DailyInfoPanelController) {
    b.Field("mission_title", &DailyInfoPanelController::mission_title);
    b.Field("ok_button", &DailyInfoPanelController::ok_button);
    b.Field("cancel_button", &DailyInfoPanelController::cancel_button);
}
ENGINE_DEFINE_COMPONENT(MainMapUIController) {
    b.Field("fade_panel", &MainMapUIController::fade_panel);
    b.Field("mission_info_panel", &MainMapUIController::mission_info_panel);
    b.Field("daily_info_panel", &MainMapUIController::daily_info_panel);
    b.Field("cash_label", &MainMapUIController::cash_label);
}

namespace {
// Event code that the click handlers compare with eventType; they drop events with another code
// before playing a sound or opening anything.
constexpr int kClick = 3;

// Falls back to a lookup by object name when no main camera is registered; may return null, which
// callers have to check.
engine::Camera* MainCamera() {
    if (engine::Camera* c = engine::Camera::Main()) return c;
    engine::GameObject* g = engine::GameObject::Find("Main Camera");
    return g ? g->GetComponent<engine::Camera>() : nullptr;
}

// Days since 1970-01-01 of a civil date.
int64_t DaysFromCivil(int y, int m, int d) {
    // Counts the year from March, so that the leap day is the last day of the shifted year.
    // January and February belong to the year before: 1970-01-01 is handled as year 1969.
    y -= m <= 2;
    // A cycle of 400 years has exactly 146097 days. Subtracting 399 makes the division round down
    // for negative years, which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // March is month 0 here, and (153 * month + 2) / 5 gives the days before that month: April is
    // 1, so 155 / 5 = 31. January is 10 and gives 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01. For that date era is 4 and
    // doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// No time zone is applied, so a difference of two results is meaningful only when both dates are
// in the same zone. The day count is 64-bit, which keeps the multiplication from overflowing an
// int.
int64_t ToSeconds(const GameData::DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}
} // namespace

namespace {
std::string MissionKindName(MissionType t) {
    switch (t) {
    case MissionType::Cleaner: return "Cleaner";
    case MissionType::Time_ALive: return "Time_ALive";
    case MissionType::Npc_Resources: return "Npc_Resources";
    case MissionType::Npc_Convoy: return "Npc_Convoy";
    case MissionType::Boss: return "Boss";
    case MissionType::Coop: return "Coop";
    case MissionType::Tutorial: return "Tutorial";
    case MissionType::MainMission: return "MainMission";
    default: return "None";
    }
}
} // namespace

// Negative input shows as zero and fractions are cut off, not rounded. The day part appears only
// from one full day on: 90061 seconds gives "1.01:01:01", while 3661.9 gives "01:01:01".
std::string FormatCountdown(double seconds) {
    long long s = seconds > 0 ? static_cast<long long>(seconds) : 0;
    const long long days = s / 86400;
    s %= 86400;
    // A 64-bit second count holds at most a 15-digit number of days, and the time part adds nine
    // characters, so the text fits.
    char buf[48];
    if (days > 0)
        std::snprintf(buf, sizeof buf, "%lld.%02lld:%02lld:%02lld", days, s / 3600, (s / 60) % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    return buf;
}

// Scene --------------------------------------------------------------------------------------

UIMapSceneController* UIMapSceneController::Instance() {
    // The type check makes the cast valid: while another kind of scene is current the result is
    // null, and callers must expect that.
    UISceneController* s = UISceneController::Instance();
    return s && s->GetType().IsA(StaticType()) ? static_cast<UIMapSceneController*>(s) : nullptr;
}

// The rectangle is centred on the origin, so an icon's position is also its direction from the
// middle of the screen. With a divisor of 2, 1136 x 640 pixels become 568 x 320 units starting at
// (-284, -160).
engine::Rect UIMapSceneController::ScreenRectFor(int width, int height) {
    int d = 1;
    if (ZUI::IsRetina()) d = ZUI::IsDoubleHD() ? 4 : 2;
    const int w = width / d, h = height / d;
    return {static_cast<float>(-(w / 2)), static_cast<float>(-(h / 2)), static_cast<float>(w), static_cast<float>(h)};
}

// Prepares ScreenRect and the point list before StartUp spawns icons, since MissionIconObj::Init
// draws from the list and its arrow code reads the rectangle.
void UIMapSceneController::Awake() {
    UISceneController::Awake();
    GameConfig::CheckGameConfig();
    GameData::CheckGameData();
    MenuAudioController::CheckGameMenuAudio();
    ScreenRect = ScreenRectFor(engine::Screen::Width(), engine::Screen::Height());
    // Points still free for missions. The coop point is left out because the coop icon uses
    // coop_trans and takes nothing from this list.
    mission_icon_trans_list.clear();
    if (engine::GameObject* points = engine::GameObject::Find(PointsPath))
        for (engine::Transform* child : points->transform->Children())
            if (child->game_object->name != CoopPointName) mission_icon_trans_list.emplace_back(child->game_object);
}

void UIMapSceneController::Start() { StartCoroutine(StartUp()); }

// Runs over many frames: sets the day label, waits until the configuration is loaded, then creates
// the icons one per frame. The callbacks for the server time are set last.
engine::Task UIMapSceneController::StartUp() {
    GameData* data = GameData::Instance();
    if (engine::GameObject* label = engine::GameObject::Find("LabelDay"))
        if (ZUILabel* text = label->GetComponent<ZUILabel>(); text && data)
            text->SetText("Day " + std::to_string(data->day_level));
    while (!GameConfig::Instance() || !GameConfig::Instance()->Load_finished) co_await engine::WaitFrames(1);
    // Fetched again because frames have passed since the first lookup and the old pointer may no
    // longer be valid.
    data = GameData::Instance();
    if (!data) co_return;
    std::vector<QuestInfo> list;
    data->SetMapMissionList(list);
    for (const QuestInfo& info : list) {
        // World and parent are looked up for each icon, as the loop gives up control between icons
        // and either may be gone by then. A failed icon is logged and the rest still get their
        // turn.
        engine::World* world = engine::World::Current();
        engine::GameObject* icons = MissionIcons.Get();
        engine::GameObject* icon = world && icons ? world->Instantiate(IconTemplate, icons->transform) : nullptr;
        if (MissionIconObj* obj = icon ? icon->GetComponent<MissionIconObj>() : nullptr)
            obj->Init(info);
        else
            engine::Log::Error("mission map: no icon from ", IconTemplate);
        co_await engine::WaitFrames(1);
    }
    data = GameData::Instance();
    if (!data) co_return;
    // The callbacks hold a handle rather than a raw pointer, so an answer that arrives after this
    // object is gone finds null and does nothing.
    engine::Handle<UIMapSceneController> self(this);
    data->reset_nist_time_finish = [self] { if (UIMapSceneController* m = self.Get()) m->OnResetServerTimeFinish(); };
    data->reset_nist_time_error = [self] { if (UIMapSceneController* m = self.Get()) m->OnResetSeverTimeError(); };
    data->cur_game_type = GamePlayType::Normal;
    data->is_crazy_daily = false;
}

// Empties both callback slots so that GameData keeps no link to a scene that is going away.
void UIMapSceneController::OnDestroy() {
    UISceneController::OnDestroy();
    if (GameData* data = GameData::Instance()) {
        data->reset_nist_time_finish = nullptr;
        data->reset_nist_time_error = nullptr;
    }
}

// Shows the busy indicator and asks for the server time. The request ends in
// OnResetServerTimeFinish or OnResetSeverTimeError, and both take the indicator down.
void UIMapSceneController::ConnectServer() {
    IndicatorBlockController::ShowIndicator(ZUIControls.Get(), ConnectingText);
    if (GameData* data = GameData::Instance()) StartCoroutine(data->ResetCurServerTime());
}

void UIMapSceneController::OnResetServerTimeFinish() {
    IndicatorBlockController::Hide();
    // The daily panel opens only from here, once the server time is known. The icon's click
    // handler has already put the quest into it.
    if (UIShopPanelController* p = MissionDailyPanel.Get()) p->Show();
}

// Without a server time the daily panel stays closed and the player gets a message with one button
// instead.
void UIMapSceneController::OnResetSeverTimeError() {
    IndicatorBlockController::Hide();
    GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton, ZUIControls.Get(), NoServerText,
                                     nullptr, nullptr, true);
}

void UIMapSceneController::OnTapJoyPointsAdd() {
    if (UIMoneyController* money = MoneyController.Get()) money->UpdateInfo();
}

// Counterpart of OnPanelStackEmpty: the way back to the shop is hidden while a side panel is open
// and returns when the last one has closed.
void UIMapSceneController::OnSidePanelShown() {
    if (engine::GameObject* b = BackToShopButton.Get()) b->SetActive(false);
}

void UIMapSceneController::OnPanelStackEmpty() {
    if (engine::GameObject* b = BackToShopButton.Get()) b->SetActive(true);
}

// Input --------------------------------------------------------------------------------------

void UIMapInputController::OnBackToShopEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    UISceneController* scene = UISceneController::Instance();
    if (!scene) return;
    scene->PlaySound(UISceneController::BackSound);
    // The scene change goes through the fade, which receives the name of the scene to go to.
    if (ZUIFade* fade = scene->Fade.Get()) fade->FadeOut(SceneName::MAIN_SHOP);
}

void UIMapInputController::OnBackToSceneEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    UISceneController* scene = UISceneController::Instance();
    if (!scene) return;
    scene->PlaySound(UISceneController::BackSound);
    // Closes only the topmost panel, so panels below it stay open; the argument tells Hide that
    // the panel is being popped from the stack. With no panel open, only the sound plays.
    if (UIShopPanelController* top = scene->TopPanel()) top->Hide(true);
}

void UIMapInputController::OnMoveMapEvent(const ZUIEvent& e) {
    constexpr int kMove = 2;
    if (e.eventType != kMove) return;
    engine::GameObject* map = MapTransform.Get();
    if (!map) return;
    // The map lies in the x-z plane: horizontal drag moves x, vertical drag moves z, and y keeps
    // its value.
    engine::Vector3 p = map->transform->LocalPosition() + engine::Vector3{e.wparam, 0, e.lparam} * kDragScale;
    // An axis is limited only if both of its markers exist. Left must not lie to the right of
    // Right, nor Down above Up, because std::clamp is undefined when the lower bound exceeds the
    // upper.
    if (Left && Right) p.x = std::clamp(p.x, Left->transform->LocalPosition().x, Right->transform->LocalPosition().x);
    if (Down && Up) p.z = std::clamp(p.z, Down->transform->LocalPosition().z, Up->transform->LocalPosition().z);
    map->transform->SetLocalPosition(p);
    // MissionIconObj::Update repositions icons but leaves their arrows alone, so a drag refreshes
    // the arrows here.
    if (UIMapSceneController* scene = UIMapSceneController::Instance())
        if (engine::GameObject* icons = scene->MissionIcons.Get())
            for (engine::Transform* child : icons->transform->Children())
                if (MissionIconObj* icon = child->game_object->GetComponent<MissionIconObj>()) icon->UpdateArrow();
}

// Icons --------------------------------------------------------------------------------------

std::string MissionIconObj::ImageFrame(const QuestInfo& info) {
    // Coop has one fixed picture, whatever its day type.
    if (info.mission_type == MissionType::Coop) return "Boss-raid";
    // Kinds without a case below, such as Cleaner or Time_ALive, keep this word.
    std::string word = "zombie_";
    switch (info.mission_type) {
    case MissionType::Npc_Convoy: word = "help_"; break;
    case MissionType::Boss: word = "boss_"; break;
    case MissionType::Npc_Resources: word = "resource_"; break;
    default: break;
    }
    // The number is the enum's underlying value, so reordering MissionDayType would select other
    // pictures. A Boss mission with day type value 2 gives "mission_boss_2".
    return "mission_" + word + std::to_string(static_cast<int>(info.mission_day_type));
}

void MissionIconObj::Init(const QuestInfo& info) {
    // Stored before the early returns below, because the click handler and panels work from this
    // copy.
    questInfo = info;
    if (ZUIMeshSprite* bk = Background.Get())
        bk->SetTexture("mission_bk_" + std::to_string(static_cast<int>(info.mission_day_type)));
    if (ZUIMeshSprite* image = Image.Get()) image->SetTexture(ImageFrame(info));
    UIMapSceneController* scene = UIMapSceneController::Instance();
    if (!scene) return;
    if (info.mission_type == MissionType::Coop) {
        mapPoint = scene->coop_trans;
        // Replaces the background chosen above, so it has to come after that call.
        if (ZUIMeshSprite* bk = Background.Get()) bk->SetTexture("");
    } else {
        auto& points = scene->mission_icon_trans_list;
        // Drops points whose objects have been destroyed, so that the draw below picks among live
        // ones.
        std::erase_if(points, [](const engine::Handle<engine::GameObject>& h) { return !h; });
        if (points.empty()) {
            // The scene has fewer free points than the day has missions: this one stays hidden.
            engine::Log::Error("mission map: no free map point for the mission in ", info.scene_name);
            game_object->SetActive(false);
            return;
        }
        // Relies on the upper bound being exclusive: with 5 free points the index has to stay
        // within 0 to 4.
        const int i = engine::Random::Range(0, static_cast<int>(points.size()));
        mapPoint = points[static_cast<size_t>(i)];
        // Taking the point out of the shared list keeps two missions from landing on the same
        // spot. The handle is copied first, since erasing shifts the later entries.
        points.erase(points.begin() + i);
    }
    if (engine::GameObject* point = mapPoint.Get()) {
        // The icon must be placed before its arrow is worked out, because UpdateArrow reads the
        // icon's position.
        PositionFromWorldToZUI(point->transform->Position());
        UpdateArrow();
    }
}

void MissionIconObj::PositionFromWorldToZUI(const engine::Vector3& p) {
    // Remembered so that Update can skip the projection while the point stands still.
    lastMapPointPosition = p;
    engine::Camera* main = MainCamera();
    UIMapSceneController* scene = UIMapSceneController::Instance();
    ZUICamera* ui = scene ? scene->ZUICamera_.Get() : nullptr;
    if (!main || !ui) return;
    // Goes from the world through the main camera to screen pixels, then through the interface
    // camera to its own coordinates. Depth is dropped on the way.
    const engine::Vector3 screen = main->WorldToScreenPoint(p);
    const engine::Vector3 at = ui->ScreenToUIPoint({screen.x, screen.y, 0});
    engine::Transform* parent = transform->Parent();
    // Depth comes from the parent, which keeps the icon in its parent's plane wherever the map
    // point lies.
    const float z = parent ? parent->Position().z : transform->Position().z;
    transform->SetPosition({at.x, at.y, z});
}

// For an icon outside the screen, puts the arrow on the screen edge along the line from the centre
// to the icon and turns it that way.
void MissionIconObj::UpdateArrow() {
    engine::GameObject* arrow = Arrow.Get();
    UIMapSceneController* scene = UIMapSceneController::Instance();
    if (!arrow || !scene) return;
    const engine::Vector3 pos = transform->Position();
    const float x = pos.x, y = pos.y;
    const engine::Rect& r = scene->ScreenRect;
    if (r.Contains({x, y})) {
        arrow->SetActive(false);
        return;
    }
    arrow->SetActive(true);
    // The added 90 degrees fits an arrow picture that points down when unrotated: an icon straight
    // below has angle -90 and ends at 0, one to the right ends at 90.
    const float degrees = std::atan2(y, x) * 180.0f / 3.14159265358979f + 90.0f;
    arrow->transform->SetEulerAngles({0, 0, degrees});
    // Used when the interface camera cannot supply its own ratio.
    float aspect = 1.5f;
    if (ZUICamera* ui = scene->ZUICamera_.Get())
        if (engine::Camera* c = ui->GetComponent<engine::Camera>()) aspect = c->Aspect();
    float X, Y;
    // Chooses the edge that the line from the centre meets first; testing y == 0 first avoids a
    // division by zero. On a 480 x 320 screen with aspect 1.5, an icon at (600, 100) has ratio 6
    // and meets the right edge at (240, 40). One at (100, 400) has ratio 0.25 and meets the top at
    // (40, 160).
    if (y == 0 || std::fabs(x / y) > aspect) {
        X = r.width / 2 * (x > 0 ? 1.0f : -1.0f);
        Y = X * (x != 0 ? y / x : 0.0f);
    } else {
        Y = r.height / 2 * (y > 0 ? 1.0f : -1.0f);
        X = Y * (x / y);
    }
    arrow->transform->SetPosition({X, Y, arrow->transform->Position().z});
}

// Follows the map point, projecting again only when it has moved. An icon without a point stays
// where it is.
void MissionIconObj::Update() {
    if (engine::GameObject* point = mapPoint.Get()) {
        const engine::Vector3 p = point->transform->Position();
        if (p != lastMapPointPosition) PositionFromWorldToZUI(p);
    }
}

void MissionIconObj::OnMissionButtonEvent(const ZUIEvent& e) {
    if (e.eventType != kClick) return;
    UIMapSceneController* scene = UIMapSceneController::Instance();
    if (!scene) return;
    scene->PlaySound(UISceneController::ClickSound);
    GameData* data = GameData::Instance();
    if (questInfo.mission_type == MissionType::Coop) {
        // Coop needs a nickname, so the player is asked for one first. Missing game data is
        // treated like a missing name.
        if (!data || data->NickName.empty()) {
            if (UIShopPanelController* p = scene->NickNamePanel.Get()) p->Show();
        } else if (ZUIFade* fade = scene->Fade.Get()) {
            fade->FadeOut(SceneName::COOP_HALL);
        }
    } else if (questInfo.mission_day_type == MissionDayType::Daily) {
        // The quest is handed over before the connection starts, because the panel is opened later
        // by the callback, which carries no quest.
        if (auto* p = dynamic_cast<UIMapMissionDailyPanelController*>(scene->MissionDailyPanel.Get())) p->QuestInfo_ = questInfo;
        scene->ConnectServer();
    } else if (auto* p = dynamic_cast<UIMapMissionPanelController*>(scene->MissionPanel.Get())) {
        // Show takes no argument, so the quest has to be in place before the call.
        p->QuestInfo_ = questInfo;
        p->Show();
    }
}

// Periodic effect ----------------------------------------------------------------------------

void MissionIconEffect::Start() {
    // The rest height. For the up and down movement minValue and maxValue are offsets from it; for
    // brightness and zoom they are the values themselves.
    if (updown) startValue = transform->LocalPosition().y;
}

void MissionIconEffect::Update() { Step(engine::Time::DeltaTime()); }

// Collects frame time until kStep is reached, then advances whichever effects are switched on.
// Shorter frames only add to the total.
void MissionIconEffect::Step(float frame) {
    deltaTime += frame;
    if (deltaTime < kStep) return;
    const float t = deltaTime;
    const float sign = positiveDirection ? 1.0f : -1.0f;
    // Moves v one step and reverses at the bound in the direction of travel.
    auto advance = [&](float v, float lo, float hi, float amount) {
        // The value never passes a bound: going up from 0.95 by 0.1 with an upper bound of 1 gives
        // 1 and reports a reversal. It needs lo <= hi.
        const float n = std::clamp(v + sign * amount, lo, hi);
        bool reversed = false;
        // Only the bound ahead counts. A value resting on the lower bound right after turning does
        // not turn again while it moves up.
        if (positiveDirection && n >= hi) reversed = true;
        if (!positiveDirection && n <= lo) reversed = true;
        return std::pair{n, reversed};
    };
    // The effects share one direction, so if one of them reaches its bound they all turn. The flip
    // waits until the end so that each effect in this step sees the same direction.
    bool reverse = false;
    std::function<void()> callback;
    if (updown) {
        engine::Vector3 p = transform->LocalPosition();
        auto [n, r] = advance(p.y, startValue + minValue, startValue + maxValue, t * speed);
        p.y = n;
        transform->SetLocalPosition(p);
        reverse = reverse || r;
    }
    if (brightness) {
        if (engine::Renderer* renderer = game_object->GetComponent<engine::Renderer>())
            if (std::shared_ptr<engine::Material> m = renderer->GetMaterial()) {
                auto [a, r] = advance(m->GetColor("_Color").a, minValue, maxValue, t * speed);
                // Only alpha is read, but the result goes to all four channels, so colour and
                // transparency fade together.
                m->SetColor("_Color", {a, a, a, a});
                reverse = reverse || r;
            }
    }
    if (frameBrightness) {
        if (ZUIMeshSprite* sprite = game_object->GetComponent<ZUIMeshSprite>()) {
            auto [a, r] = advance(sprite->alpha(), minValue, maxValue, t * speed);
            sprite->SetColor({1, 1, 1, a});
            if (r) {
                reverse = true;
                // Picks the callback by the direction just travelled, before it is flipped. If
                // zoom also turns in this step, its choice replaces this one.
                callback = positiveDirection ? onFrameBrightnessMax : onFrameBrightnessMin;
            }
        }
    }
    if (zoom) {
        engine::Vector3 s = transform->LocalScale();
        auto [nx, r] = advance(s.x, minValue, maxValue, frame * speed);
        // Height moves in the same direction as width, but only width decides when to turn.
        auto [ny, unused] = advance(s.y, minValue, maxValue, frame * speed);
        (void)unused;
        transform->SetLocalScale({nx, ny, s.z});
        if (r) {
            reverse = true;
            callback = positiveDirection ? onFrameBrightnessMax : onFrameBrightnessMin;
        }
    }
    if (reverse) positiveDirection = !positiveDirection;
    deltaTime = 0;
    // Runs last, on a local copy, so the callback meets a finished step and may replace the stored
    // callbacks without destroying the one that is running.
    if (callback) callback();
}

// Older map screen ---------------------------------------------------------------------------

void DailyInfoPanelController::Show() {
    UIPanelController::Show();
    // Stops the countdown, since Update would otherwise write over the connecting text.
    update_time_show = false;
    if (ZUILabel* l = mission_title.Get()) l->SetText("CONNECTING...");
}

void DailyInfoPanelController::Hide() {
    update_time_show = false;
    UIPanelController::Hide();
}

// Turns the checked server date and the next allowed date into a countdown and starts it. Update
// does nothing until this has run.
void DailyInfoPanelController::OnConnectFinish() {
    GameData* data = GameData::Instance();
    if (!data) return;
    if (engine::GameObject* b = ok_button.Get()) b->SetActive(false);
    if (engine::GameObject* b = cancel_button.Get()) b->SetActive(false);
    // Going through absolute seconds makes month and year ends come out right: from January 31,
    // 23:59:30 to February 1, 00:00:00 is 30 seconds.
    total_cd_second = static_cast<double>(ToSeconds(data->next_cd_date) - ToSeconds(data->last_checked_date_now));
    last_total_cd_second = total_cd_second;
    update_time_show = true;
    // Shown at once, because Update first refreshes the label after a full second has been counted
    // down.
    ShowTime();
}

void DailyInfoPanelController::OnConnectError() {
    update_time_show = false;
    if (ZUILabel* l = mission_title.Get()) l->SetText("CONNECTING FAILED");
}

void DailyInfoPanelController::ShowTime() {
    if (ZUILabel* l = mission_title.Get()) l->SetText(FormatCountdown(total_cd_second));
}

void DailyInfoPanelController::Update() {
    if (!update_time_show) return;
    total_cd_second -= engine::Time::DeltaTime();
    // Rewrites the label only after at least one second. From 10.0 with frames of 0.4 the first
    // refresh comes at 8.8 and shows 00:00:08. Below zero the label stays at 00:00:00.
    if (last_total_cd_second - total_cd_second >= 1) {
        last_total_cd_second = total_cd_second;
        ShowTime();
    }
}

void MainMapUIController::Awake() {
    GameConfig::CheckGameConfig();
    GameData::CheckGameData();
    is_inited = true;
}

void MainMapUIController::OnDestroy() {
    if (GameData* data = GameData::Instance()) {
        data->reset_nist_time_finish = nullptr;
        data->reset_nist_time_error = nullptr;
    }
}

void MainMapUIController::HidePanels() {
    // Panels whose handle is empty are skipped.
    for (auto& p : panel_set)
        if (UIPanelController* panel = p.Get()) panel->Hide();
}

void MainMapUIController::OnMissionButton(engine::GameObject* button) {
    MapMissionButton* mission = button ? button->GetComponent<MapMissionButton>() : nullptr;
    GameData* data = GameData::Instance();
    if (!mission || !data) return;
    // The choice is copied into GameData, where OnGo picks it up, so it does not depend on the
    // button living on.
    data->cur_quest_info = std::make_shared<QuestInfo>(mission->quest_info);
    // Closes whatever is open first, so the panels of two choices do not overlap.
    HidePanels();
    if (MapMissionInfoPanelController* panel = mission_info_panel.Get()) {
        panel->Show();
        if (ZUILabel* l = panel->mission_title.Get())
            l->SetText("Mission type:" + MissionKindName(mission->quest_info.mission_type));
    }
    engine::Log::Info("mission comment:", mission->quest_info.mission_tag.str(),
                      " scene:", mission->quest_info.scene_name);
}

// Starts the mission chosen in OnMissionButton; without a choice it does nothing.
void MainMapUIController::OnGo() {
    GameData* data = GameData::Instance();
    if (!data || !data->cur_quest_info) return;
    // Set before the fade begins, since the fade leads to the loading scene and not to the mission
    // itself.
    data->loading_to_scene = data->cur_quest_info->scene_name;
    if (data->cur_quest_info->mission_day_type == MissionDayType::Daily) {
        // A daily mission is counted when it starts, not when it is completed, and the count is
        // saved before the screen changes.
        ++data->daily_mission_count;
        data->SaveDailyData();
    }
    if (ZUIFade* fade = fade_panel.Get()) fade->FadeOut(SceneName::LOADING);
}

// Only closes the panels; the chosen quest stays in GameData.
void MainMapUIController::OnCancel() { HidePanels(); }

void MainMapUIController::OnBack() {
    if (ZUIFade* fade = fade_panel.Get()) fade->FadeOut(SceneName::MAIN_SHOP);
}

void MainMapUIController::OnDailyButton() { IndicatorBlockController::Hide(); }

void MainMapUIController::ResetCurNistTime() {
    engine::Log::Info("ResetCurNistTime...");
    GameData* data = GameData::Instance();
    if (!data) return;
    engine::Handle<MainMapUIController> self(this);
    // Both callbacks are in place before the request starts, so even an immediate answer reaches
    // this screen. They replace any that were set before.
    data->reset_nist_time_finish = [self] { if (MainMapUIController* m = self.Get()) m->OnResetNistTimeFinish(); };
    data->reset_nist_time_error = [self] { if (MainMapUIController* m = self.Get()) m->OnResetNistTimeError(); };
    StartCoroutine(data->ResetCurServerTime());
}

// Passes the answer on to the daily panel, which reads the dates from GameData itself.
void MainMapUIController::OnResetNistTimeFinish() {
    if (DailyInfoPanelController* p = daily_info_panel.Get()) p->OnConnectFinish();
}

void MainMapUIController::OnResetNistTimeError() {
    if (DailyInfoPanelController* p = daily_info_panel.Get()) p->OnConnectError();
}
