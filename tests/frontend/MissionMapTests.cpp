// The mission map as it ships: its visible area per screen, the day's icons over their map points,
// the edge arrow, the drag with its bounds, what an icon click opens, the periodic icon effect,
// and the older map screen's pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/GameAudioBehaviours.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "tools/atlas/AtlasPacker.h"
#include "frontend/UIMapPanels.h"
#include "frontend/UIMapSceneController.h"
#include "frontend/UIShopIapPanelController.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "ui/IndicatorBlockController.h"
#include "ui/UIMoneyController.h"
#include "ui/ZUIFade.h"

using engine::Vector3;

namespace {

// Runs the shipped UIMap scene in a test world, steps its frames by hand, and checks the live
// objects and GameData after each step. The fixture owns the world; data and map are borrowed
// pointers, and map stays null until Open or the test itself loads the scene. Tests mostly call
// the event handlers directly with made-up ZUIEvents, then Tick so the scene's own updates catch
// up. The plain TEST cases need no map scene: they cover the screen rectangle, picture names,
// effect steps, countdown text and the atlas build.
class MissionMap : public ::testing::Test {
protected:
    void SetUp() override {
        world = frontend_test::OpenFrontendWorld("mission_map");
        data = GameData::Instance();
        ASSERT_NE(data, nullptr);
        // Set before the scene loads, because the map builds its label and icons from the day.
        // Several tests count on day 1 for the text "Day 1", the Church mission and exactly two
        // icons.
        data->day_level = 1;
    }
    // Googletest calls this even when an ASSERT stopped SetUp or the test body early, so the world
    // is closed on those paths too.
    void TearDown() override { frontend_test::CloseFrontendWorld(world); }
    // Four frames are enough for day 1, since the map adds one icon a frame and has both after the
    // second. Pass 30 where the fade-in must be over before the test goes on.
    void Open(int frames = 4) {
        ASSERT_TRUE(world->LoadScene("UIMap"));
        map = UIMapSceneController::Instance();
        ASSERT_NE(map, nullptr);
        Tick(frames);
    }
    void Tick(int frames = 1) { frontend_test::Tick(*world, frames); }
    // The order is that of the children under MissionIcons, so on day 1 index 0 is the main
    // mission and index 1 the daily. Inactive icons are included, which lets a test see an icon
    // that was built but got no map point.
    std::vector<MissionIconObj*> Icons() const {
        std::vector<MissionIconObj*> icons;
        for (engine::Transform* t : map->MissionIcons->transform->Children())
            if (MissionIconObj* i = t->game_object->GetComponent<MissionIconObj>()) icons.push_back(i);
        return icons;
    }
    // Looks the drag area up on each call and gives null when the active scene has none.
    UIMapInputController* Input() const {
        engine::GameObject* g = engine::GameObject::Find("ZUI/ZUIControls/DragArea");
        return g ? g->GetComponent<UIMapInputController>() : nullptr;
    }
    // The handlers tested here take type 3 as a click and type 2 as a drag move; type 1 does
    // nothing in them. w and l carry the drag distance, which only the move uses.
    static ZUIEvent Event(int type, float w = 0, float l = 0) { return ZUIEvent{nullptr, type, w, l, {}}; }
    ZUI* Root() const { return map->MissionIcons->GetComponentInParent<ZUI>(); }

    std::unique_ptr<engine::World> world;
    GameData* data = nullptr;
    // Points into the UIMap scene. The tests that go on to the shop stop using it once the other
    // scene is in.
    UIMapSceneController* map = nullptr;
};

// The rectangle is centred on zero and measured in UI units, not pixels. At 1136 x 640 there are
// two pixels to a unit, so it is 568 x 320 and starts at -284, -160; at 2048 x 1536 there are
// four, which gives 512 x 384.
TEST(MissionMapScreen, TheVisibleAreaFollowsTheScreenDensity) {
    const struct {
        int w, h;
        engine::Rect rect;
    } table[] = {
        {480, 320, {-240, -160, 480, 320}},
        {960, 640, {-240, -160, 480, 320}},
        {2048, 1536, {-256, -192, 512, 384}},
        {1136, 640, {-284, -160, 568, 320}},
    };
    for (const auto& c : table) {
        engine::Screen::SetSize(c.w, c.h);
        const engine::Rect r = UIMapSceneController::ScreenRectFor(c.w, c.h);
        EXPECT_EQ(r.x, c.rect.x) << c.w;
        EXPECT_EQ(r.y, c.rect.y) << c.w;
        EXPECT_EQ(r.width, c.rect.width) << c.w;
        EXPECT_EQ(r.height, c.rect.height) << c.w;
    }
    // The screen size is shared by the whole process, so it goes back to the 960 x 640 that the
    // arrow test's numbers depend on.
    engine::Screen::SetSize(960, 640);
}

TEST_F(MissionMap, DayOneBuildsTwoIconsOnTwoFramesOverTheirOwnPoints) {
    // Loads the scene without Open, because Open would tick past the frames on which the icons
    // appear one by one.
    ASSERT_TRUE(world->LoadScene("UIMap"));
    map = UIMapSceneController::Instance();
    ASSERT_NE(map, nullptr);
    // Checked before the first tick, while no icon has taken a point yet.
    EXPECT_EQ(map->mission_icon_trans_list.size(), 6u) << "every point but the coop one is free";
    ASSERT_TRUE(map->coop_trans);
    EXPECT_EQ(map->coop_trans->name, UIMapSceneController::CoopPointName);
    std::vector<size_t> counts;
    for (int i = 0; i < 4; ++i) {
        Tick();
        counts.push_back(Icons().size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 2, 2}));
    // Each icon removes its point from the free list when it takes it: six less two leaves four.
    // That removal is what keeps two icons off the same point.
    EXPECT_EQ(map->mission_icon_trans_list.size(), 4u);
    engine::GameObject* label = engine::GameObject::Find("LabelDay");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<ZUILabel>()->Text(), "Day 1");

    std::vector<MissionIconObj*> icons = Icons();
    ASSERT_EQ(icons.size(), 2u);
    // Day 1: the story entry is the main mission (the side order's row names it), then the daily.
    EXPECT_EQ(icons[0]->questInfo.mission_day_type, MissionDayType::Main);
    EXPECT_EQ(icons[0]->questInfo.mission_type, MissionType::Cleaner);
    EXPECT_EQ(icons[0]->questInfo.scene_name, "Church");
    EXPECT_EQ(icons[1]->questInfo.mission_day_type, MissionDayType::Daily);
    // The digit at the end is the number of the day type: 1 for main, 3 for daily. Background and
    // picture both use it.
    EXPECT_EQ(icons[0]->Background->texture(), "mission_bk_1");
    EXPECT_EQ(icons[0]->Image->texture(), "mission_zombie_1");
    EXPECT_EQ(icons[1]->Background->texture(), "mission_bk_3");
    EXPECT_EQ(icons[1]->Image->texture(), "mission_zombie_3");
    EXPECT_NE(icons[0]->mapPoint.Get(), icons[1]->mapPoint.Get());
    engine::Camera* camera = engine::GameObject::Find("Main Camera")->GetComponent<engine::Camera>();
    ZUICamera* ui = map->ZUICamera_.Get();
    for (MissionIconObj* icon : icons) {
        ASSERT_TRUE(icon->mapPoint);
        EXPECT_NE(Root()->GetTextureInfo(icon->Background->texture()), nullptr);
        EXPECT_NE(Root()->GetTextureInfo(icon->Image->texture()), nullptr);
        // The icon sits where the screen shows its point, and the point is in view in front.
        const Vector3 screen = camera->WorldToScreenPoint(icon->mapPoint->transform->Position());
        // A point behind the camera can still project to x and y on the screen, so the depth has
        // to be checked as well.
        EXPECT_GT(screen.z, 0);
        // The icon lives in the UI camera's space and its point in the main camera's, so both are
        // turned into screen pixels before they are compared, with one pixel of tolerance.
        const Vector3 shown = ui->UIToScreenPoint(icon->transform->Position());
        EXPECT_NEAR(shown.x, screen.x, 1);
        EXPECT_NEAR(shown.y, screen.y, 1);
        EXPECT_TRUE(map->ScreenRect.Contains({icon->transform->Position().x, icon->transform->Position().y}));
        EXPECT_FALSE(icon->Arrow->ActiveSelf());
    }
}

TEST_F(MissionMap, EveryVisitStartsInEasyDailyModeAndTheMapLetsGoOfTheServerDateWhenItEnds) {
    // Both values start as the opposite of what the map should leave, so the checks below prove
    // that opening the map resets them.
    data->is_crazy_daily = true;
    data->cur_game_type = GamePlayType::Coop;
    Open();
    EXPECT_FALSE(data->is_crazy_daily);
    EXPECT_EQ(data->cur_game_type, GamePlayType::Normal);
    // Both are set while the map is up and must be empty after the shop has replaced it. The older
    // map screen's test checks the same release of reset_nist_time_finish.
    EXPECT_TRUE(data->reset_nist_time_finish);
    EXPECT_TRUE(data->reset_nist_time_error);
    ASSERT_TRUE(world->LoadScene("UIShop"));
    Tick();
    EXPECT_FALSE(data->reset_nist_time_finish);
    EXPECT_FALSE(data->reset_nist_time_error);
}

TEST_F(MissionMap, MoreEntriesThanFreePointsLeaveTheExtraOneWithoutAnIcon) {
    // Stays in scope to the end of the test, so it covers the error logged during the ticks below.
    testing_support::ExpectLogError logged("mission map: no free map point");
    ASSERT_TRUE(world->LoadScene("UIMap"));
    map = UIMapSceneController::Instance();
    ASSERT_NE(map, nullptr);
    // Cut down before the first tick, since the icons take their points during the ticks. The one
    // point left goes to the first icon; the second is still created but stays inactive with a
    // null mapPoint, so code that walks the icons must allow for that.
    map->mission_icon_trans_list.resize(1);
    Tick(4);
    std::vector<MissionIconObj*> icons = Icons();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_TRUE(icons[0]->game_object->ActiveSelf());
    EXPECT_FALSE(icons[1]->game_object->ActiveSelf());
    EXPECT_FALSE(icons[1]->mapPoint);
}

TEST_F(MissionMap, TheArrowPointsFromTheEdgeToAnIconOffScreen) {
    Open();
    MissionIconObj* icon = Icons().at(0);
    // The camera's aspect at 960 x 640 is 1.5: steep directions meet the top or bottom edge.
    const struct {
        float x, y;
        float ax, ay;
    } table[] = {
        {400, 100, 240, 60},
        {-400, 100, -240, 60},
        {50, 300, 160.0f * 50 / 300, 160},
        {60, -320, 30, -160},
    };
    // The arrow sits where the line from the centre to the icon meets the edge. For 400, 100 the
    // slope x/y is 4, above 1.5, so it meets the right edge at x 240 and y 100 * 240 / 400 = 60.
    // For 60, -320 it is below 1.5, so it meets the bottom at y -160 and x 60 * 160 / 320 = 30.
    for (const auto& c : table) {
        SCOPED_TRACE(c.x);
        // UpdateArrow is called without a Tick in between, because a frame would move the icon
        // back over its map point and undo this position.
        icon->transform->SetPosition({c.x, c.y, icon->transform->Position().z});
        icon->UpdateArrow();
        ASSERT_TRUE(icon->Arrow->ActiveSelf());
        const Vector3 at = icon->Arrow->transform->Position();
        EXPECT_NEAR(at.x, c.ax, 0.01);
        EXPECT_NEAR(at.y, c.ay, 0.01);
        // The 90 degrees are there because the unturned arrow points down. Adding 360 before fmod
        // keeps the result in 0 to 360: for 60, -320 the direction is about -79.4, which gives
        // 10.6.
        const float want = std::fmod(std::atan2(c.y, c.x) * 180.0f / 3.14159265f + 90.0f + 360.0f, 360.0f);
        EXPECT_NEAR(engine::Quat::ToEuler(icon->Arrow->transform->Rotation()).z, want, 0.05);
    }
    icon->transform->SetPosition({10, -10, icon->transform->Position().z});
    icon->UpdateArrow();
    EXPECT_FALSE(icon->Arrow->ActiveSelf());
}

TEST_F(MissionMap, DraggingMovesTheMapThreeTimesTheFingerWithinItsBoundsAndTheIconsFollow) {
    Open();
    UIMapInputController* input = Input();
    ASSERT_NE(input, nullptr);
    engine::Transform* m = input->MapTransform->transform;
    const Vector3 start = m->LocalPosition();
    input->OnMoveMapEvent(Event(1, 10, 5));
    input->OnMoveMapEvent(Event(3, 10, 5));
    EXPECT_EQ(m->LocalPosition(), start) << "only the move event drags";
    input->OnMoveMapEvent(Event(2, 10, 5));
    // Sideways movement goes to the map's x and vertical movement to its z, each times three: 10
    // and 5 become 30 and 15. The height y never changes in a drag.
    EXPECT_EQ(m->LocalPosition(), start + Vector3(30, 0, 15));
    // Three times 1000 passes both bounds. Each axis is clamped by itself, x to the Right marker
    // and z to the Down marker.
    input->OnMoveMapEvent(Event(2, 1000, -1000));
    EXPECT_EQ(m->LocalPosition(), Vector3(input->Right->transform->LocalPosition().x, start.y,
                                          input->Down->transform->LocalPosition().z));
    // The icons catch up with their points on the next frame.
    MissionIconObj* icon = Icons().at(0);
    Tick();
    engine::Camera* camera = engine::GameObject::Find("Main Camera")->GetComponent<engine::Camera>();
    const Vector3 screen = camera->WorldToScreenPoint(icon->mapPoint->transform->Position());
    const Vector3 shown = map->ZUICamera_->UIToScreenPoint(icon->transform->Position());
    EXPECT_NEAR(shown.x, screen.x, 1);
    EXPECT_NEAR(shown.y, screen.y, 1);
    // Whatever the drag, an icon shows its arrow exactly while it is off the visible area.
    for (MissionIconObj* i : Icons()) {
        i->UpdateArrow();
        const Vector3 p = i->transform->Position();
        EXPECT_EQ(i->Arrow->ActiveSelf(), !map->ScreenRect.Contains({p.x, p.y}));
    }
    // Back home every icon is in view again and the drag's refresh hides the arrows.
    m->SetLocalPosition(start);
    // The icons must be back over their points first, since the refresh below judges each arrow by
    // where its icon is now.
    Tick();
    // A move of zero leaves the map in place but still refreshes the arrows.
    input->OnMoveMapEvent(Event(2, 0, 0));
    for (MissionIconObj* i : Icons()) EXPECT_FALSE(i->Arrow->ActiveSelf());
}

TEST_F(MissionMap, AnIconClickOpensItsPanelTheDailyAfterTheServerDateOrTheNicknameFirst) {
    Open();
    std::vector<std::string> sounds;
    // Records the name of each sound, so the test can show that an event other than a click plays
    // nothing.
    map->SceneAudio->SetAudioEventPlayDelegate([&sounds](std::string& name) { sounds.push_back(name); });
    std::vector<MissionIconObj*> icons = Icons();
    icons[0]->OnMissionButtonEvent(Event(1));
    EXPECT_TRUE(sounds.empty()) << "a click only";
    icons[0]->OnMissionButtonEvent(Event(3));
    EXPECT_EQ(sounds, std::vector<std::string>{"UI_click"});
    EXPECT_EQ(map->TopPanel(), map->MissionPanel.Get());
    EXPECT_EQ(static_cast<UIMapMissionPanelController*>(map->MissionPanel.Get())->QuestInfo_.scene_name, "Church");
    EXPECT_FALSE(map->BackToShopButton->ActiveSelf()) << "a panel covers the way back to the shop";
    // With a panel open, the back event closes that panel and does not leave the map.
    Input()->OnBackToSceneEvent(Event(3));
    EXPECT_EQ(map->TopPanel(), nullptr);
    EXPECT_TRUE(map->BackToShopButton->ActiveSelf());

    // The daily panel waits for the server date: the busy block first.
    icons[1]->OnMissionButtonEvent(Event(3));
    IndicatorBlockController* block = IndicatorBlockController::Instance();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->content->Text(), UIMapSceneController::ConnectingText);
    EXPECT_EQ(map->TopPanel(), nullptr);
    // Plays the failed answer by hand, so no server is needed. The busy block must go away, the
    // message box must tell the player, and the daily panel must stay closed.
    map->OnResetSeverTimeError();
    EXPECT_FALSE(block->game_object->ActiveSelf());
    ASSERT_NE(GameMsgBoxController::Instance(), nullptr);
    EXPECT_EQ(GameMsgBoxController::Instance()->msg_content->Text(), UIMapSceneController::NoServerText);
    EXPECT_EQ(map->TopPanel(), nullptr);
    // The message box is a single shared instance, so it is removed before the coop steps begin.
    GameMsgBoxController::DestroyMsgBox();

    // A coop entry: its own point, the raid picture, and the nickname panel while there is no name.
    engine::GameObject* g = world->Instantiate(UIMapSceneController::IconTemplate, map->MissionIcons->transform);
    MissionIconObj* coop = g->GetComponent<MissionIconObj>();
    QuestInfo raid;
    raid.mission_type = MissionType::Coop;
    raid.mission_day_type = MissionDayType::Side;
    // Coop uses its reserved point, so the number of free points must be the same after Init.
    const size_t free_points = map->mission_icon_trans_list.size();
    coop->Init(raid);
    EXPECT_EQ(coop->mapPoint.Get(), map->coop_trans.Get());
    EXPECT_EQ(map->mission_icon_trans_list.size(), free_points);
    EXPECT_EQ(coop->Background->texture(), "");
    EXPECT_EQ(coop->Image->texture(), "Boss-raid");
    data->NickName.clear();
    coop->OnMissionButtonEvent(Event(3));
    EXPECT_EQ(map->TopPanel(), map->NickNamePanel.Get());
    Input()->OnBackToSceneEvent(Event(3));
    // With a name set, the same click skips the nickname panel and starts the fade to the coop
    // hall. No tick follows, so the fade is seen at its start and the scene does not change.
    data->NickName = "Rex";
    coop->OnMissionButtonEvent(Event(3));
    EXPECT_EQ(map->TopPanel(), nullptr);
    EXPECT_EQ(map->Fade->state, ZUIFade::State::FadeOut);
    EXPECT_EQ(map->Fade->fadeOutScene, SceneName::COOP_HALL);
}

TEST_F(MissionMap, TheWayBackToTheShopFadesWithoutTheLoadingScreen) {
    // The fade-in has to be over before the click. The second 30 frames give the fade-out and the
    // scene change time to finish.
    Open(30);
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/BackToShopButton"));
    EXPECT_EQ(map->Fade->fadeOutScene, "UIShop");
    Tick(30);
    EXPECT_EQ(world->ActiveSceneName(), "UIShop");
    EXPECT_NE(MenuAudioController::Instance(), nullptr);
}

// ImageFrame joins a word for the mission type and the digit of the day type. Time_ALive shares
// the zombie picture with Cleaner, and Coop has one picture whatever the day type.
TEST(MissionIconFrames, EachKindHasItsPicture) {
    const struct {
        MissionType type;
        MissionDayType day;
        const char* frame;
    } table[] = {
        {MissionType::Cleaner, MissionDayType::Main, "mission_zombie_1"},
        {MissionType::Npc_Convoy, MissionDayType::Side, "mission_help_2"},
        {MissionType::Boss, MissionDayType::Side, "mission_boss_2"},
        {MissionType::Npc_Resources, MissionDayType::Daily, "mission_resource_3"},
        {MissionType::Time_ALive, MissionDayType::Main, "mission_zombie_1"},
        {MissionType::Coop, MissionDayType::Side, "Boss-raid"},
    };
    for (const auto& c : table) {
        QuestInfo info;
        info.mission_type = c.type;
        info.mission_day_type = c.day;
        EXPECT_EQ(MissionIconObj::ImageFrame(info), c.frame);
    }
}

TEST(MissionIconEffectSteps, TheEffectMovesSixUnitsAStepAndTurnsAtTheBound) {
    engine::World world;
    // Objects are created in the current world, so this test makes its own world current before
    // Create.
    world.MakeCurrent();
    engine::GameObject* g = engine::GameObject::Create("icon");
    MissionIconEffect* e = g->AddComponent<MissionIconEffect>();
    e->startValue = 0;
    e->Step(0.01f);
    EXPECT_FLOAT_EQ(g->transform->LocalPosition().y, 0) << "less than 0.02 s gathered: no step";
    // The time adds up across calls: 0.01 and 0.02 make 0.03 s, which is past the 0.02 s limit, so
    // this call moves the icon.
    e->Step(0.02f);
    EXPECT_FLOAT_EQ(g->transform->LocalPosition().y, 6);
    EXPECT_TRUE(e->positiveDirection);
    // 6 + 6 would be 12, so the height is held at 10 and the direction turns. On the way down 4 -
    // 6 would be -2, so it is held at 0 and turns again.
    e->Step(0.03f);
    EXPECT_FLOAT_EQ(g->transform->LocalPosition().y, 10);
    EXPECT_FALSE(e->positiveDirection) << "the step that reaches 10 turns it";
    e->Step(0.03f);
    EXPECT_FLOAT_EQ(g->transform->LocalPosition().y, 4);
    e->Step(0.03f);
    EXPECT_FLOAT_EQ(g->transform->LocalPosition().y, 0);
    EXPECT_TRUE(e->positiveDirection);

    // The sprite's alpha pulse calls back at each end.
    engine::GameObject* s = engine::GameObject::Create("frame");
    ZUIMeshSprite* sprite = s->AddComponent<ZUIMeshSprite>();
    sprite->SetColor({1, 1, 1, 0});
    MissionIconEffect* pulse = s->AddComponent<MissionIconEffect>();
    // The up and down movement is switched off so that this effect changes only the sprite's
    // alpha.
    pulse->updown = false;
    pulse->frameBrightness = true;
    pulse->speed = 20;
    pulse->maxValue = 1;
    int at_max = 0, at_min = 0;
    pulse->onFrameBrightnessMax = [&] { ++at_max; };
    pulse->onFrameBrightnessMin = [&] { ++at_min; };
    // At speed 20 a gathered 0.03 s changes the alpha by 0.6. It runs 0, 0.6, then 1 instead of
    // 1.2, then 0.4, then 0 instead of -0.2. Each callback fires on the step that reaches its end,
    // so once each here.
    pulse->Step(0.03f);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.6f);
    pulse->Step(0.03f);
    EXPECT_FLOAT_EQ(sprite->alpha(), 1);
    EXPECT_EQ(at_max, 1);
    pulse->Step(0.03f);
    pulse->Step(0.03f);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0);
    EXPECT_EQ(at_min, 1);
}

TEST(MapCountdown, WholeSecondsAsHoursMinutesSecondsWithDaysInFront) {
    // Fractions are cut off, not rounded, so 59.99 shows 59 seconds, and negative time shows zero.
    // The day part appears only from a full day on: 90061 is 86400 + 3600 + 60 + 1, hence
    // "1.01:01:01".
    const std::pair<double, const char*> table[] = {
        {3600.5, "01:00:00"}, {0, "00:00:00"}, {59.99, "00:00:59"}, {86399, "23:59:59"}, {90061, "1.01:01:01"}, {-3, "00:00:00"}};
    for (auto [s, text] : table) EXPECT_EQ(FormatCountdown(s), text) << s;
}

TEST_F(MissionMap, TheOlderMapScreenStillPicksAMissionAndCountsDownTheDaily) {
    Open();
    engine::GameObject* root = engine::GameObject::Create("OldMap");
    engine::GameObject* label = engine::GameObject::Create("Title");
    label->transform->SetParent(root->transform, false);
    // Both panels write to this one label, so its text shows which of them wrote last.
    ZUILabel* title = label->AddComponent<ZUILabel>();
    engine::GameObject* info_obj = engine::GameObject::Create("Info");
    MapMissionInfoPanelController* info = info_obj->AddComponent<MapMissionInfoPanelController>();
    info->mission_title = title;
    engine::GameObject* daily_obj = engine::GameObject::Create("Daily");
    DailyInfoPanelController* daily = daily_obj->AddComponent<DailyInfoPanelController>();
    daily->mission_title = title;
    MainMapUIController* old = root->AddComponent<MainMapUIController>();
    old->mission_info_panel = info;
    old->daily_info_panel = daily;
    old->panel_set = {info, daily};
    engine::GameObject* button = engine::GameObject::Create("side");
    MapMissionButton* mission = button->AddComponent<MapMissionButton>();
    mission->quest_info.scene_name = "Depot";
    mission->quest_info.mission_type = MissionType::Boss;
    mission->quest_info.mission_day_type = MissionDayType::Daily;

    old->OnMissionButton(button);
    ASSERT_TRUE(data->cur_quest_info);
    EXPECT_EQ(data->cur_quest_info->scene_name, "Depot");
    EXPECT_EQ(title->Text(), "Mission type:Boss");
    // Read after the mission is picked, so the check below measures only what OnGo adds. The
    // mission is a daily one, which is why the count goes up.
    const int count = data->daily_mission_count;
    old->OnGo();
    EXPECT_EQ(data->loading_to_scene, "Depot");
    EXPECT_EQ(data->daily_mission_count, count + 1);

    daily->Show();
    EXPECT_EQ(title->Text(), "CONNECTING...");
    // From 22:59:58 to the next midnight is one hour and two seconds, the "01:00:02" expected
    // below.
    data->last_checked_date_now = {2026, 12, 30, 22, 59, 58};
    data->next_cd_date = {2026, 12, 31, 0, 0, 0};
    old->OnResetNistTimeFinish();
    EXPECT_EQ(title->Text(), "01:00:02");
    // Both fields get the same value, so the time since the last refresh starts at zero. The half
    // second keeps the count away from a whole-second edge, where a small rounding error could
    // change the text.
    daily->total_cd_second = daily->last_total_cd_second = 3602.5;
    Tick(15);
    EXPECT_EQ(title->Text(), "01:00:02") << "refreshed once a whole second has gone";
    // With the 15 frames before, 31 have now passed since the count was set, which is more than a
    // whole second.
    Tick(16);
    EXPECT_EQ(title->Text(), "01:00:01");
    old->OnResetNistTimeError();
    EXPECT_EQ(title->Text(), "CONNECTING FAILED");
    world->Destroy(root);
    // One frame passes after Destroy before the release is checked.
    Tick();
    EXPECT_FALSE(data->reset_nist_time_finish);
}

} // namespace

namespace {

// Every frame a mission of the shipped tables can ask of the map, over two cycles of the spare
// side missions, and the objects the map's code looks up by name.
TEST_F(MissionMap, TheShippedMapHasEveryPictureAndObjectItsMissionsNeed) {
    Open();
    ZUI* root = Root();
    ASSERT_NE(root, nullptr);
    for (const char* path : {UIMapSceneController::PointsPath, "ZUI/ZUIControls/LabelDay",
                             "ZUI/ZUIControls/BackToShopButton", "Main Camera/root/Left", "Main Camera/root/Right",
                             "Main Camera/root/Up", "Main Camera/root/Down"})
        EXPECT_NE(engine::GameObject::Find(path), nullptr) << path;
    EXPECT_NE(engine::GameObject::Find(std::string(UIMapSceneController::PointsPath) + "/CoopTrans"), nullptr);
    // The bounds enclose the map's home and run the right way.
    UIMapInputController* input = Input();
    // A drag is clamped between these markers, so a swapped pair would leave no valid range.
    EXPECT_LT(input->Left->transform->LocalPosition().x, input->Right->transform->LocalPosition().x);
    EXPECT_LT(input->Down->transform->LocalPosition().z, input->Up->transform->LocalPosition().z);
    ASSERT_NE(map->MoneyController->IapPanel.Get(), nullptr);

    std::set<std::string> missing;
    // Collects the names that are not in the atlas instead of failing at the first, so one run
    // reports them all.
    auto need = [&](const std::string& frame) {
        if (!root->GetTextureInfo(frame)) missing.insert(frame);
    };
    for (int day = 1; day <= 100; ++day) {
        // SetMapMissionList builds its list from day_level, so the loop covers 100 days without
        // reloading the scene.
        data->day_level = day;
        std::vector<QuestInfo> list;
        data->SetMapMissionList(list);
        ASSERT_EQ(list.size(), 2u) << day;
        for (const QuestInfo& q : list) {
            // The enum's number becomes part of the picture name, so renumbering MissionDayType
            // would break these names.
            need("mission_bk_" + std::to_string(static_cast<int>(q.mission_day_type)));
            need(MissionIconObj::ImageFrame(q));
            need(UIMapMissionPanelController::ScenePicture(q.scene_name));
            std::string rest = q.reward_prob;
            // Walks the names separated by bars: "a|b" asks for "a", then "b", then stops, and an
            // empty list asks for nothing. The npos test is needed because npos + 1 wraps to 0, so
            // substr would return the whole string again and the loop would never end.
            for (size_t bar; !rest.empty(); rest = bar == std::string::npos ? "" : rest.substr(bar + 1)) {
                bar = rest.find('|');
                need(rest.substr(0, bar));
            }
            // A mission may have no weapon reward, and then there is no picture to look for.
            if (!q.reward_weapon.empty()) need("Gameui_" + q.reward_weapon);
        }
    }
    for (const char* avatar : {"Human", "Doctor", "Swat", "Mike", "Cowboy"}) need(std::string("reward_") + avatar);
    for (const char* f : {"Boss-raid", "mission_arrow", "money_crystal", "money_voucher", "money_cash"}) need(f);
    // Checks all twelve names of kind and day type, including pairs that the 100 days above may
    // never produce.
    for (const char* kind : {"zombie_", "help_", "boss_", "resource_"})
        for (int d = 1; d <= 3; ++d) need(std::string("mission_") + kind + std::to_string(d));
    // The names are joined only when the check fails, because googletest does not evaluate the
    // message otherwise.
    EXPECT_TRUE(missing.empty()) << [&] {
        std::string s;
        for (const std::string& m : missing) s += m + " ";
        return s;
    }();
    // The templates the map and its panels make their pieces from.
    for (const char* t : {UIMapSceneController::IconTemplate, "ZUI/reward_money", "ZUI/reward_debris",
                          UIShopIapPanelController::TileTemplate, CrystalMsgBoxController::TemplatePath,
                          IapDataObj::BlockMaskTemplate}) {
        engine::GameObject* g = world->Instantiate(t);
        EXPECT_NE(g, nullptr) << t;
        // Each copy is destroyed straight away so that the copies do not pile up in the scene.
        if (g) world->Destroy(g);
    }
}

} // namespace

namespace {

// The committed map atlas is what the atlas tool makes from its source.
TEST(MissionMapAtlas, TheCommittedAtlasIsWhatTheToolMakes) {
    std::string text, error;
    ASSERT_TRUE(engine::Files::ReadAllText(engine::Paths::ContentRoot() + "atlas-src/UIMap.json", text));
    atlas::AtlasSource source;
    // The second argument is the folder of the source, given along with the text of the JSON file.
    ASSERT_TRUE(atlas::ReadSource(text, engine::Paths::ContentRoot() + "atlas-src", source, error)) << error;
    atlas::AtlasOutput out;
    ASSERT_TRUE(atlas::Build(source, out, error)) << error;
    auto descriptor = engine::Resources::LoadText(atlas::DescriptorPath("UIMap"));
    ASSERT_TRUE(descriptor);
    // The descriptor must match character for character, so a change in the source or the tool
    // fails here until the atlas is built again.
    EXPECT_EQ(*descriptor, out.descriptor) << "run the ui_atlas target";
    // The same packing comes in a standard and a high-density picture, and both are compared.
    for (auto [name, image] : {std::pair{std::string("UIMap"), out.standard}, {atlas::HighDensityName("UIMap"), out.high}}) {
        auto tex = engine::Texture2D::Load(atlas::TexturePath(name));
        ASSERT_NE(tex, nullptr) << name;
        // Compares the decoded pixels, not the file's bytes, so a different compression of the
        // same picture does not fail the test.
        EXPECT_EQ(tex->Pixels32(), image->Pixels32()) << name << ": run the ui_atlas target";
    }
}

} // namespace
