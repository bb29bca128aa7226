// A whole round, headless, as a player goes: launch, cover, loading, the shop's map, the day's
// story mission from its panel, the loading screen, day 1's Cleaner mission fought by a scripted
// player, the result panel's OK, the loading screen and the shop showing the next day. And the
// daily panel opened from the test service's date, and the box when the service fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "audio/GameAudioBehaviours.h"
#include "data/AvatarData.h"
#include "data/WeaponData.h"
#include "frontend/GameCoverUIController.h"
#include "frontend/LoadingUIController.h"
#include "frontend/UIMapPanels.h"
#include "frontend/UIMapSceneController.h"
#include "frontend/UIShopSceneController.h"
#include "player/EnemyActor.h"
#include "player/PlatformInputController.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"
#include "scene/ScriptedPlayer.h"
#include "services/GameServiceRequests.h"
#include "tests/frontend/ServiceTestWorld.h"
#include "tools/game-service/GameService.h"
#include "ui/IndicatorBlockController.h"
#include "ui/ZUIButton.h"
#include "ui/ZUIFade.h"

namespace {

const std::string kKey = "RoundKey-0123456";

class Round : public frontend_test::ServiceWorld {
protected:
    Round() : ServiceWorld("round", kKey) {}
    void SetUp() override {
        ServiceWorld::SetUp();
        if (HasFatalFailure()) return;
        UseServiceAccount();
        UseServiceAds();
        data->timeserver_url = service->BaseUrl() + std::string(GameServiceRequests::kTimeserverPath);
        data->is_enter_tutorial = false;
        data->day_level = 1;
        data->total_crystal = GameDataInt(500); // a stocked-up player, who buys ammunition in the mission
        // ... and has trained the avatar in the shop, enough to see the story's first day through.
        if (auto* slot = data->AvatarData_Set.Find(data->cur_avatar)) {
            AvatarData* avatar = slot->get();
            avatar->hp_level = avatar->armor_level = avatar->damage_level = 8;
            avatar->ResetData();
        }
    }
    bool Scene(const char* name) { return world->ActiveSceneName() == name; }
    static bool Calm(UISceneController* s) { return s && s->Fade && s->Fade->state == ZUIFade::State::Idle; }

    // From launch to a calm shop.
    void ToShop() {
        ASSERT_TRUE(world->LoadScene("GameStart"));
        ASSERT_TRUE(Until([&] { return Scene("GameCover"); }, 10));
        GameCoverUIController* cover = GameCoverUIController::Instance();
        ASSERT_NE(cover, nullptr);
        ASSERT_TRUE(Until([&] { return cover->check_time_out && cover->fade->state == ZUIFade::State::Idle; }));
        ASSERT_TRUE(frontend_test::ClickByName(*world, "StartButton"));
        ASSERT_TRUE(Until([&] { return Scene("UIShop") && !LoadingUIController::Instance() && Calm(UIShopSceneController::Instance()); }, 600));
    }
    // From the shop's room object "map" to a calm map with its icons.
    void ToMap() {
        UIShopSceneController* shop = UIShopSceneController::Instance();
        ASSERT_NE(shop, nullptr);
        engine::Camera* camera = shop->MainCamera->GetComponent<engine::Camera>();
        ASSERT_TRUE(frontend_test::TouchByName(*world, "map", camera));
        ASSERT_TRUE(Until([&] { return Scene("UIMap"); }, 60));
        ASSERT_TRUE(Until([&] {
            UIMapSceneController* m = UIMapSceneController::Instance();
            return m && Calm(m) && m->MissionIcons->transform->ChildCount() == 2;
        }));
    }
    // Presses an icon of the map where the screen shows it.
    void PressIcon(MissionDayType day) {
        UIMapSceneController* map = UIMapSceneController::Instance();
        ASSERT_NE(map, nullptr);
        for (engine::Transform* t : map->MissionIcons->transform->Children()) {
            MissionIconObj* icon = t->game_object->GetComponent<MissionIconObj>();
            if (!icon || icon->questInfo.mission_day_type != day) continue;
            const engine::Vector3 p = map->ZUICamera_->UIToScreenPoint(icon->transform->Position());
            frontend_test::PressAt(*world, {p.x, p.y});
            return;
        }
        FAIL() << "no icon of day kind " << static_cast<int>(day);
    }

};

// Turns towards the nearest enemy at a hand's speed and fires while facing it with the
// crosshair locked; buys ammunition when both clip and stock are empty.
void ScriptPlayer(GameSceneController* scene) {
    scripted::AimAndFire(*scene, frontend_test::kFrame);
    scripted::BuyAmmunitionWhenDry(*scene);
}

TEST_F(Round, FromTheShopThroughDayOnesMissionBackToTheShopOnDayTwo) {
    ToShop();
    ASSERT_EQ(engine::GameObject::Find("LabelDay")->GetComponent<ZUILabel>()->Text(), "Day 1");
    ToMap();
    EXPECT_NE(MenuAudioController::Instance(), nullptr) << "the map keeps the menu music";
    PressIcon(MissionDayType::Main);
    UIMapSceneController* map = UIMapSceneController::Instance();
    ASSERT_EQ(map->TopPanel(), map->MissionPanel.Get());
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/MissionPanel/StartButton"));
    EXPECT_EQ(MenuAudioController::Instance(), nullptr);
    EXPECT_EQ(data->loading_to_scene, "Church");
    ASSERT_TRUE(Until([&] { return Scene("Loading") || Scene("Church"); }, 10));
    ASSERT_TRUE(Until([&] { return Scene("Church") && GameSceneController::Instance(); }, 300));

    // The mission, with the scripted player, up to the result panel.
    GameSceneController* scene = GameSceneController::Instance();
    ASSERT_TRUE(data->cur_quest_info);
    EXPECT_EQ(data->cur_quest_info->mission_type, MissionType::Cleaner);
    bool shown = false;
    for (int i = 0; i < 20 * 60 * 30 && !shown; ++i) {
        scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr) << "left the mission at frame " << i;
        ScriptPlayer(scene);
        frontend_test::Tick(*world);
        shown = scene->mission_finished_done && scene->game_reward_panel &&
                scene->game_reward_panel->game_object->ActiveInHierarchy();
        ASSERT_NE(scene->GamePlayingState, GameSceneController::PlayingState::Lose)
            << "the player lost at frame " << i << " with " << scene->Enemy_Set.size() << " enemies about";
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(data->day_level, 2);
    frontend_test::Tick(*world, 20); // a moment to read the panel
    ZUIButtonClick* ok = nullptr;
    for (ZUIButtonClick* b : scene->game_reward_panel->game_object->GetComponentsInChildren<ZUIButtonClick>(true))
        if (b->invokeFunctionName == "OnRewardOK") ok = b;
    ASSERT_NE(ok, nullptr);
    ZUI* root = ok->game_object->GetComponentInParent<ZUI>();
    const engine::Vector3 at = root->Camera()->UIToScreenPoint(ok->transform->Position());
    frontend_test::PressAt(*world, {at.x, at.y});
    ASSERT_TRUE(Until([&] { return Scene("Loading") || Scene("UIShop"); }, 120)) << "requested " << scene->requested_scene;
    ASSERT_TRUE(Until([&] { return Scene("UIShop") && !LoadingUIController::Instance(); }, 600));
    ASSERT_TRUE(Until([&] { return engine::GameObject::Find("LabelDay")->GetComponent<ZUILabel>()->Text() == "Day 2"; }, 10));
}

TEST_F(Round, TheDailyPanelOpensOnTheServiceDateAndABoxSaysWhenItFails) {
    ToShop();
    ToMap();
    service->SetServerDate("2026-12-30 10:00:00");
    PressIcon(MissionDayType::Daily);
    UIMapSceneController* map = UIMapSceneController::Instance();
    ASSERT_TRUE(Until([&] { return map->TopPanel() == map->MissionDailyPanel.Get(); }, 600));
    EXPECT_TRUE(data->daily_mode_enable);
    EXPECT_EQ(data->EnableDailyMission(), GameData::DailyMissionStatus::Free);
    auto* daily = static_cast<UIMapMissionDailyPanelController*>(map->MissionDailyPanel.Get());
    EXPECT_EQ(daily->QuestInfo_.mission_day_type, MissionDayType::Daily);
    EXPECT_TRUE(daily->Start_->game_object->ActiveSelf());
    EXPECT_FALSE(IndicatorBlockController::Instance()->game_object->ActiveSelf());
    ASSERT_TRUE(frontend_test::ClickByName(*world, "ZUI/ZUIControls/DailyPanel/BackButton/Looks/Normal"));
    ASSERT_EQ(map->TopPanel(), nullptr);

    testing_support::ExpectLogError failed("Server date request failed: HTTP 500");
    service->SetFault("/gameapi/GameCommonNo.do", {game_service::Fault::Kind::Fail});
    PressIcon(MissionDayType::Daily);
    ASSERT_TRUE(Until([&] { return GameMsgBoxController::Instance() && GameMsgBoxController::Instance()->game_object->ActiveSelf(); }, 600));
    EXPECT_EQ(GameMsgBoxController::Instance()->msg_content->Text(), UIMapSceneController::NoServerText);
    EXPECT_EQ(map->TopPanel(), nullptr);
    EXPECT_FALSE(data->daily_mode_enable);
}

} // namespace
