// The loading screen's card and its life across the scene change, and the start-up scene's and
// the update poster's way into the tutorial or to the cover.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/Device.h"
#include "engine/render/Texture.h"
#include "frontend/GameInitUIController.h"
#include "frontend/LoadingUIController.h"
#include "frontend/UIShopSceneController.h"
#include "scene/QuestInfo.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "ui/ZUIMeshSprite.h"

namespace {

// Opens a new world for each test and keeps the game data at hand. If the data is missing, the
// fatal assertion in SetUp keeps the test body from running.
class FrontendWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world = frontend_test::OpenFrontendWorld("loading_startup");
        data = GameData::Instance();
        ASSERT_NE(data, nullptr);
    }
    void TearDown() override { frontend_test::CloseFrontendWorld(world); }
    void Tick(int frames = 1) { frontend_test::Tick(*world, frames); }

    std::unique_ptr<engine::World> world;
    GameData* data = nullptr;
};

// Loading screen -------------------------------------------------------------------------------------

TEST_F(FrontendWorld, CardShowsTheFirstKindNotMetThenTheNext) {
    // The shipped loading-show list, in its order, every kind unseen on a new profile.
    ASSERT_EQ(data->Enemy_Loading_Set.size(), 12u);
    // The choice follows this iteration order, so the expectations below depend on how the shipped
    // list is sorted.
    EXPECT_EQ(data->Enemy_Loading_Set.begin()->first, "Zombie");
    EXPECT_EQ(LoadingUIController::ChooseCardKind(), "Zombie");
    *data->Enemy_Loading_Set.Find("Zombie") = 1;
    // This answer comes back again below, after another kind is marked, so choosing a card does
    // not mark its kind as seen; the test sets the marks itself.
    EXPECT_EQ(LoadingUIController::ChooseCardKind(), "Zombie_Commis");
    *data->Enemy_Loading_Set.Find("Nurse") = 1;
    // Marking a kind further down the list leaves the choice where it was.
    EXPECT_EQ(LoadingUIController::ChooseCardKind(), "Zombie_Commis") << "the first unseen in the list's order";
}

TEST_F(FrontendWorld, CardOfAllSeenKindsIsDrawnUniformlyAndAnEmptyListGivesNone) {
    // With no unseen kind left, the choice turns from the list's order to a random draw over all
    // of it.
    for (auto& [name, seen] : data->Enemy_Loading_Set) seen = 1;
    std::map<std::string, int> counts;
    constexpr int kDraws = 2400;
    // 2400 draws over 12 kinds make 200 expected for each. The standard deviation is about 13.5,
    // so the allowed 60 either way is more than four of them and chance alone rarely fails the
    // test.
    for (int i = 0; i < kDraws; ++i) ++counts[LoadingUIController::ChooseCardKind()];
    ASSERT_EQ(counts.size(), 12u) << "every kind comes up";
    for (const auto& [name, n] : counts) {
        EXPECT_TRUE(data->Enemy_Loading_Set.Find(name)) << name;
        EXPECT_NEAR(n, kDraws / 12, 60) << name;
    }
    data->Enemy_Loading_Set.Clear();
    // An empty list has nothing to draw from; the result is an empty name, not an error.
    EXPECT_EQ(LoadingUIController::ChooseCardKind(), "");
}

// The report is a static call that a scene can make even when it was not reached through the
// loading screen. The tick lets delayed creation or destruction happen before the objects are
// counted again.
TEST_F(FrontendWorld, FinishedLoadingWithoutALoadingScreenChangesNothing) {
    ASSERT_EQ(LoadingUIController::Instance(), nullptr);
    const size_t objects = world->ObjectCount();
    LoadingUIController::FinishedLoading();
    Tick();
    EXPECT_EQ(LoadingUIController::Instance(), nullptr);
    EXPECT_EQ(world->ObjectCount(), objects);
}

// Follows one loading screen from its own scene into the cover. The test makes the ready report
// itself, which lets it look at the state just before it and at each frame after it.
TEST_F(FrontendWorld, CardStaysUntilTheTargetReportsThenGoesAFrameBeforeTheScreen) {
    data->loading_to_scene = "GameCover";
    ASSERT_TRUE(world->LoadScene("Loading"));
    LoadingUIController* loading = LoadingUIController::Instance();
    ASSERT_NE(loading, nullptr);
    // The card: the first kind's picture and the text its configuration row gives.
    EXPECT_EQ(loading->card_kind, "Zombie");
    ZUIMeshSprite* img = loading->enemy_img.Get();
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(img->UseCustomize());
    EXPECT_EQ(img->CustomizeTexture(), engine::Texture2D::Load("ZUI/Textures/Loading_Zombie"));
    EXPECT_EQ(img->CustomizeRect(), (engine::Rect{0, 0, 263, 401}));
    // Both the lookup's result and the row it refers to are checked, since the next lines read
    // through both.
    const auto& row = GameConfig::Instance()->EnemyConfig_Set.Find(GameConfig::GetEnemyTypeFromCfg("Zombie"));
    ASSERT_TRUE(row && *row);
    EXPECT_FALSE((*row)->load_content.empty());
    EXPECT_EQ(loading->enemy_content->Text(), (*row)->load_content.str());

    // The handles turn false once their objects are destroyed. The raw pointers could not be asked
    // that, so the handles are taken now, while both objects exist.
    engine::Handle<LoadingUIController> screen(loading);
    engine::Handle<engine::GameObject> card(loading->scene_zui_obj.Get());
    int frames = 0;
    // The limit of 10 frames makes a load that never happens fail at the assertion below instead
    // of looping for ever.
    while (world->ActiveSceneName() != "GameCover" && frames < 10) {
        Tick();
        ++frames;
    }
    ASSERT_EQ(world->ActiveSceneName(), "GameCover");
    EXPECT_LE(frames, 3) << "the configuration is loaded: one frame, then the load";
    // The cover never reports: the card stays on top.
    Tick(10);
    // Both have outlived the scene they were loaded with, and ten frames in the new one.
    ASSERT_TRUE(screen && card);
    // A target ready at once: the card goes at the next resumption, the screen one frame later.
    LoadingUIController::FinishedLoading();
    // One tick at a time, because the order is what is checked: the card is gone after the first
    // while the screen still lives, and the screen is gone after the second.
    Tick();
    EXPECT_FALSE(card) << "the card goes first";
    EXPECT_TRUE(screen);
    Tick();
    EXPECT_FALSE(screen);
    EXPECT_EQ(LoadingUIController::Instance(), nullptr);
}

// Runs a name that no scene has and an empty name. Both end in the shop, but the first error
// logged differs.
TEST_F(FrontendWorld, ARefusedTargetLoadsTheShopWhichTakesTheCardAway) {
    for (const char* target : {"NoSuchScene", ""}) {
        SCOPED_TRACE(std::string("target \"") + target + "\"");
        // The first character tells the cases apart: it is the terminating zero for the empty
        // name. Both expectations are set up before the load and live until the end of the pass,
        // so they span the ticks in which the load is tried.
        testing_support::ExpectLogError refused(*target ? "no scene named NoSuchScene" : "scene name refused");
        testing_support::ExpectLogError fallback("loading screen: cannot load");
        data->loading_to_scene = target;
        ASSERT_TRUE(world->LoadScene("Loading"));
        engine::Handle<LoadingUIController> screen(LoadingUIController::Instance());
        // Ends as soon as the screen is gone, or after 12 frames. Nothing in this test reports
        // ready, so its going shows that the shop did.
        for (int i = 0; i < 12 && screen; ++i) Tick();
        EXPECT_EQ(world->ActiveSceneName(), "UIShop");
        EXPECT_FALSE(screen) << "the shop reported ready";
        EXPECT_NE(UIShopSceneController::Instance(), nullptr);
    }
}

// Start-up ------------------------------------------------------------------------------------------

TEST_F(FrontendWorld, StartUpReArmsTheRemindersOnItsFourthRunAndLeavesOnItsFifth) {
    // With the tutorial pending the way leads through the loading screen; without it the cover is
    // loaded at once.
    struct Case {
        bool tutorial;
        const char* scene;
    } cases[] = {{true, "Loading"}, {false, "GameCover"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        data->is_enter_tutorial = c.tutorial;
        // A known target and no quest beforehand, so the checks below can tell what the start-up
        // wrote from what it left alone.
        data->loading_to_scene = "UIShop";
        data->cur_quest_info = nullptr;
        // Clears what an earlier case scheduled; otherwise the check for an empty list would fail
        // in the second case.
        engine::LocalNotifications::CancelAll();
        engine::GameObject* g = engine::GameObject::Create("GameInit");
        g->AddComponent<GameInitUIController>();
        for (int run = 1; run <= 3; ++run) Tick();
        EXPECT_TRUE(engine::LocalNotifications::Scheduled().empty()) << "three runs only wait";
        Tick();
        EXPECT_EQ(engine::LocalNotifications::Scheduled().size(), 3u) << "the fourth re-arms the reminders";
        // Re-arming and leaving are separate runs: the fourth must not load the scene yet.
        EXPECT_NE(world->ActiveSceneName(), c.scene);
        Tick();
        EXPECT_EQ(world->ActiveSceneName(), c.scene) << "the fifth loads the next scene";
        if (c.tutorial) {
            ASSERT_NE(data->cur_quest_info, nullptr);
            EXPECT_EQ(data->cur_quest_info->mission_type, MissionType::Tutorial);
            EXPECT_EQ(data->cur_quest_info->mission_day_type, MissionDayType::Tutorial);
            EXPECT_EQ(data->loading_to_scene, "GameTutorial");
        } else {
            EXPECT_EQ(data->cur_quest_info, nullptr);
            EXPECT_EQ(data->loading_to_scene, "UIShop") << "the cover is loaded directly";
        }
        // A quiet scene between the cases: the loading screen takes the shop instead.
        data->loading_to_scene = "UIShop";
        // After the tutorial case the loading screen is up and goes to the target just set. After
        // the other case the cover is up with no loading screen, so the shop is loaded here.
        if (!c.tutorial) {
            ASSERT_TRUE(world->LoadScene("UIShop"));
        }
        // Waits for both, the shop active and the loading screen gone, so that the next case does
        // not start with a screen left over.
        for (int i = 0; i < 12 && (LoadingUIController::Instance() || world->ActiveSceneName() != "UIShop"); ++i) Tick();
        ASSERT_EQ(world->ActiveSceneName(), "UIShop");
    }
}

// Builds a poster by hand for each screen size, activates it, and compares the pages and the
// scroller's stops with the spacing of that size.
TEST_F(FrontendWorld, PosterPagesAndStopsFollowTheScreensClass) {
    struct Case {
        int w, h;
        UpdatePosterScript::Resolution resolution;
        // The distance between pages. It is half the width for 1024, 1136 and 960; 2048 shares the
        // 512 of 1024, and 1281 gives 640, its half rounded down.
        float spacing;
    } cases[] = {
        {1024, 768, UpdatePosterScript::Resolution::Ipad, 512},
        {2048, 1536, UpdatePosterScript::Resolution::Ipad, 512},
        {1136, 640, UpdatePosterScript::Resolution::Iphone5, 568},
        {960, 640, UpdatePosterScript::Resolution::Iphone4, 480},
        {1281, 800, UpdatePosterScript::Resolution::Iphone4, 640}, // other sizes keep the class
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Screen::SetSize(c.w, c.h);
        engine::GameObject* g = engine::GameObject::Create("Poster");
        // Inactive while its fields are filled, so the poster sets itself up at SetActive(true)
        // with the scroller, the pages and the tap text in place.
        g->SetActive(false);
        auto* poster = g->AddComponent<UpdatePosterScript>();
        engine::GameObject* s = engine::GameObject::Create("Scroller");
        poster->Scroller = s->AddComponent<ZUIScrollerEx>();
        engine::GameObject* tap = engine::GameObject::Create("TapToPlay");
        auto* blink = tap->AddComponent<ZUIControl>();
        // Off at first, so that the check at the end shows the poster turned it on.
        blink->SetEnabled(false);
        poster->TapToPlay = tap;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* page = engine::GameObject::Create("Page" + std::to_string(i));
            engine::GameObject* slide = engine::GameObject::Create("slide");
            slide->transform->SetParent(page->transform, false);
            poster->Pages.emplace_back(page);
        }
        g->SetActive(true);
        EXPECT_EQ(poster->resolution, c.resolution);
        EXPECT_EQ(poster->resolution_val, c.spacing);
        ZUIScrollerEx* scroller = poster->Scroller.Get();
        // The stops run to the left: for a spacing of 568 they are 0, -568 and -1136, and the
        // range and the border end at the last one.
        EXPECT_EQ(scroller->pageX, (std::vector<float>{0, -c.spacing, -2 * c.spacing}));
        EXPECT_EQ(scroller->rangeXMin, -2 * c.spacing);
        EXPECT_EQ(scroller->borderXMin, -2 * c.spacing);
        EXPECT_EQ(scroller->size, engine::Vector2(c.spacing, 320));
        // The number behind the enumerator is also the numerator of the slide's scale, with 568 as
        // the size that gives 1.
        const float r = static_cast<float>(static_cast<int>(c.resolution));
        for (int i = 0; i < 3; ++i) {
            engine::Transform* page = poster->Pages[static_cast<size_t>(i)]->transform;
            // A page's place mirrors its stop: with 568, page 2 lies at 1136 and its stop is
            // -1136, so it comes to 0 when the scroller rests there.
            EXPECT_EQ(page->LocalPosition(), engine::Vector3(static_cast<float>(i) * c.spacing, 0, 0));
            EXPECT_EQ(page->Find("slide")->LocalScale(), engine::Vector3(r / 568, r / 568, 1));
        }
        // The blink starts on the scroller's end event at the last page only.
        scroller->cur_page = 1;
        // The three events change one condition at a time: end event on the middle page, move on
        // the last page, end event on the last page. Only the last may start the blink.
        poster->OnScrollerEvent(ZUIEvent{nullptr, 3, 0, 0, {}});
        EXPECT_FALSE(blink->IsEnabled());
        scroller->cur_page = 2;
        poster->OnScrollerEvent(ZUIEvent{nullptr, 2, 0, 0, {}});
        EXPECT_FALSE(blink->IsEnabled()) << "a move is not the end";
        poster->OnScrollerEvent(ZUIEvent{nullptr, 3, 0, 0, {}});
        EXPECT_TRUE(blink->IsEnabled());
    }
}

// Presses play with the tutorial pending and again without it, and expects the same two ways as
// the start-up's.
TEST_F(FrontendWorld, PosterPlayButtonBranchesLikeTheStartUp) {
    engine::GameObject* g = engine::GameObject::Create("Poster");
    auto* poster = g->AddComponent<UpdatePosterScript>();
    data->is_enter_tutorial = true;
    poster->OnPlayGameEvent(ZUIEvent{nullptr, 2, 0, 0, {}});
    EXPECT_NE(world->ActiveSceneName(), "Loading") << "only a click plays";
    poster->OnPlayGameEvent(ZUIEvent{nullptr, 3, 0, 0, {}});
    EXPECT_EQ(world->ActiveSceneName(), "Loading");
    EXPECT_EQ(data->loading_to_scene, "GameTutorial");
    EXPECT_EQ(data->cur_quest_info->mission_type, MissionType::Tutorial);

    data->is_enter_tutorial = false;
    // The scene has changed since the first poster was made, so a new one is created and the old
    // pointer is not used again.
    g = engine::GameObject::Create("Poster");
    g->AddComponent<UpdatePosterScript>()->OnPlayGameEvent(ZUIEvent{nullptr, 3, 0, 0, {}});
    EXPECT_EQ(world->ActiveSceneName(), "GameCover");
}

} // namespace
