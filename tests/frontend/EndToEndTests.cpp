// The game from its launch to the shop, headless, as a player goes: the start-up scene, the cover
// and its start button pressed by a finger, the loading screen, and the shop up with the day,
// the card gone and the menu music still playing; and a new profile's way into the tutorial.
// The adverts' configuration and the statistics go to the test service on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/GameAudioBehaviours.h"
#include "engine/audio/AudioSource.h"
#include "frontend/GameCoverUIController.h"
#include "frontend/LoadingUIController.h"
#include "frontend/UIShopSceneController.h"
#include "scene/GameSceneController.h"
#include "scene/missions/TutorialMissionController.h"
#include "services/GameServiceRequests.h"
#include "tests/frontend/ServiceTestWorld.h"
#include "tools/game-service/GameService.h"

namespace {

const std::string kKey = "LaunchKey-012345";

class Launch : public frontend_test::ServiceWorld {
protected:
    Launch() : ServiceWorld("launch", kKey) {}
    void SetUp() override {
        ServiceWorld::SetUp();
        if (HasFatalFailure()) return;
        UseServiceAccount();
        UseServiceAds();
    }
    bool Scene(const char* name) { return world->ActiveSceneName() == name; }
};

TEST_F(Launch, PastTheTutorialTheGameGoesFromLaunchThroughTheCoverAndLoadingToTheShop) {
    data->is_enter_tutorial = false;
    ASSERT_TRUE(world->LoadScene("GameStart"));
    ASSERT_TRUE(Until([&] { return Scene("GameCover"); }, 10));
    GameCoverUIController* cover = GameCoverUIController::Instance();
    ASSERT_NE(cover, nullptr);
    MenuAudioController* music = MenuAudioController::Instance();
    ASSERT_NE(music, nullptr) << "the cover starts the menu music";
    engine::Handle<MenuAudioController> kept(music);
    // The check has nothing to fetch and the fade-in ends: the start button takes the finger.
    ASSERT_TRUE(Until([&] { return cover->check_time_out && cover->fade->state == ZUIFade::State::Idle; }));
    ASSERT_TRUE(frontend_test::ClickByName(*world, "StartButton"));
    ASSERT_TRUE(Until([&] { return Scene("Loading"); }));
    engine::Handle<LoadingUIController> loading(LoadingUIController::Instance());
    ASSERT_TRUE(loading);
    engine::Handle<engine::GameObject> card(loading->scene_zui_obj.Get());
    ASSERT_TRUE(card);
    EXPECT_EQ(loading->card_kind, "Zombie");
    ASSERT_TRUE(Until([&] { return Scene("UIShop"); }));
    EXPECT_TRUE(card) << "the card stays over the shop until it reports";
    ASSERT_TRUE(Until([&] { return !loading; }, 10));
    EXPECT_FALSE(card);
    UIShopSceneController* shop = UIShopSceneController::Instance();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(engine::GameObject::Find("LabelDay")->GetComponent<ZUILabel>()->Text(), "Day 1");
    EXPECT_TRUE(kept) << "the same menu music plays on";
    EXPECT_EQ(MenuAudioController::Instance(), kept.Get());
    bool playing = false;
    for (engine::AudioSource* s : kept->game_object->GetComponentsInChildren<engine::AudioSource>(true))
        playing = playing || s->IsPlaying();
    EXPECT_TRUE(playing);
    // The cover's "Login" reached the service on the way.
    bool login = false;
    for (const auto& r : service->Received())
        login = login || (r.json.is_object() && r.json.value("action", "") == "Login");
    EXPECT_TRUE(login);
}

TEST_F(Launch, ANewProfileGoesThroughTheLoadingScreenIntoTheTutorial) {
    ASSERT_TRUE(data->is_enter_tutorial) << "a new profile";
    ASSERT_TRUE(world->LoadScene("GameStart"));
    ASSERT_TRUE(Until([&] { return Scene("Loading"); }, 10));
    EXPECT_EQ(data->loading_to_scene, "GameTutorial");
    ASSERT_NE(LoadingUIController::Instance(), nullptr);
    ASSERT_TRUE(Until([&] { return Scene("GameTutorial"); }));
    // The tutorial kind takes the mission, and its first page comes up.
    ASSERT_TRUE(Until([&] {
        GameSceneController* scene = GameSceneController::Instance();
        return scene && dynamic_cast<TutorialMissionController*>(scene->mission_controller) &&
               engine::GameObject::Find("ZUI/ZUIControls/GuideUI(Clone)");
    }));
}

} // namespace
