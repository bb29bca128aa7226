// The mission map's panels on the shipped map: the story mission's picture, description and
// reward tiles and its start; the daily mission's difficulty, start, cool-down and skip with
// their prices and questions; and the nickname entry from the window's typed text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/GameAudioBehaviours.h"
#include "engine/input/Input.h"
#include "frontend/UIMapPanels.h"
#include "frontend/UIMapSceneController.h"
#include "frontend/UIShopIapPanelController.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "ui/IndicatorBlockController.h"
#include "ui/UIMoneyController.h"
#include "ui/ZUIFade.h"

using engine::Vector3;
using Status = GameData::DailyMissionStatus;

namespace {

// Each test runs against its own world with the UIMap scene loaded. The panels are driven by
// calling their event handlers directly, and Tick advances frames where a result needs one.
class MapPanels : public ::testing::Test {
protected:
    void SetUp() override {
        world = frontend_test::OpenFrontendWorld("map_panels");
        data = GameData::Instance();
        cfg = GameConfig::Instance();
        ASSERT_NE(data, nullptr);
        // Set before the scene loads, so anything that reads the day while the map comes up
        // already sees day one.
        data->day_level = 1;
        ASSERT_TRUE(world->LoadScene("UIMap"));
        map = UIMapSceneController::Instance();
        ASSERT_NE(map, nullptr);
        // The new scene runs four frames before its panels are fetched and used.
        Tick(4);
        mission = dynamic_cast<UIMapMissionPanelController*>(map->MissionPanel.Get());
        daily = dynamic_cast<UIMapMissionDailyPanelController*>(map->MissionDailyPanel.Get());
        nick = dynamic_cast<UIMapNicknamePanelController*>(map->NickNamePanel.Get());
        // dynamic_cast yields null when a panel is missing or has another type, so a wrongly wired
        // scene stops here and not at a later dereference.
        ASSERT_TRUE(mission && daily && nick);
        // The lambda captures the fixture, so the delegate is usable only while this test object
        // lives. TearDown closes the world before that ends.
        map->SceneAudio->SetAudioEventPlayDelegate([this](std::string& name) { sounds.push_back(name); });
    }
    void TearDown() override { frontend_test::CloseFrontendWorld(world); }
    void Tick(int frames = 1) { frontend_test::Tick(*world, frames); }
    // The handlers are told apart by the type number: the tests send 3 for button presses and 1
    // for a difficulty selection. The first field is null, so no sender is passed.
    static ZUIEvent Event(int type) { return ZUIEvent{nullptr, type, 0, 0, {}}; }

    // One reward tile as read back from the scene. A child with neither a money nor an image part
    // keeps an empty kind, so it cannot match an expected tile.
    struct Tile {
        std::string kind, picture, value;
        Vector3 at;
        bool operator==(const Tile&) const = default;
    };
    // Reads the tiles in child order, so comparing the result with a list checks count and order
    // along with content. A tile with a money child must also have a value child, as its label is
    // read without a check.
    static std::vector<Tile> Tiles(engine::GameObject* reward) {
        std::vector<Tile> tiles;
        for (engine::Transform* t : reward->transform->Children()) {
            Tile tile;
            tile.at = t->LocalPosition();
            if (engine::Transform* m = t->Find("money")) {
                tile.kind = "money";
                tile.picture = m->game_object->GetComponent<ZUIMeshSprite>()->texture();
                tile.value = t->Find("value")->game_object->GetComponent<ZUILabel>()->Text();
            } else if (engine::Transform* i = t->Find("image")) {
                tile.kind = "item";
                tile.picture = i->game_object->GetComponent<ZUIMeshSprite>()->texture();
            }
            tiles.push_back(tile);
        }
        return tiles;
    }
    // Tiles stand 45 apart starting at -90: Slot(0) is x = -90, Slot(2) is 0 and Slot(4) is 90, so
    // a row of five is centred.
    static Vector3 Slot(int i) { return {45.0f * i - 90, -86, 0}; }
    // Gives an empty string when the box is absent, inactive or has no content label, so matching
    // a question's text also proves that the box is open.
    static std::string BoxText() {
        GameMsgBoxController* box = GameMsgBoxController::Instance();
        return box && box->game_object->ActiveSelf() && box->msg_content ? box->msg_content->Text() : "";
    }
    UIShopPanelController* IapPanel() const { return map->MoneyController->IapPanel.Get(); }
    void SetCrystals(int n) { data->total_crystal = GameDataInt(n); }
    QuestInfo DailyQuest() const {
        QuestInfo q;
        q.scene_name = "Depot";
        q.mission_type = MissionType::Cleaner;
        q.mission_day_type = MissionDayType::Daily;
        return q;
    }
    // Daily mode on with `played` missions behind today and `left` seconds to the server's midnight.
    void Daily(int played, int left_seconds = 3600) {
        // Applying a server date is what turns daily mode on. The count and the clock are written
        // afterwards, so the test's values replace whatever this call set.
        data->ApplyServerDate(GameData::DateTime{2026, 12, 30, 12, 0, 0});
        data->daily_mission_count = played;
        // Subtracts the remaining time from 23:59:60. With 3725 seconds left (1 h 2 min 5 s) this
        // gives 22:57:55. The default 3600 gives 22 h 59 min 60 s, which adds up to 82800 seconds,
        // 3600 short of the day's 86400.
        data->last_checked_date_now = {2026, 12, 30, 23 - left_seconds / 3600, 59 - (left_seconds / 60) % 60, 60 - left_seconds % 60};
        data->next_cd_date = {2026, 12, 31, 0, 0, 0};
        // The quest is stored but the panel is not opened; a test calls Show itself once its
        // prices and flags are in place.
        daily->QuestInfo_ = DailyQuest();
    }

    // Owns the scene that the panel pointers below point into. Once a started mission has moved on
    // to the Loading scene, the tests no longer touch those pointers.
    std::unique_ptr<engine::World> world;
    GameData* data = nullptr;
    GameConfig* cfg = nullptr;
    UIMapSceneController* map = nullptr;
    UIMapMissionPanelController* mission = nullptr;
    UIMapMissionDailyPanelController* daily = nullptr;
    UIMapNicknamePanelController* nick = nullptr;
    std::vector<std::string> sounds;
};

TEST_F(MapPanels, TheMissionPanelShowsTheScenePictureDescriptionAndRewardsInOrder) {
    // Expected cash comes from the game data, so the test survives a change of reward amounts. The
    // last argument is 0 for story missions; the daily test passes 1 for easy and 2 for hard.
    const int side_cash = data->GetMissionRewardCash(MissionType::Cleaner, MissionDayType::Side, 0);
    const int main_cash = data->GetMissionRewardCash(MissionType::Cleaner, MissionDayType::Main, 0);
    ASSERT_GT(side_cash, 0);
    ASSERT_GT(main_cash, 0);
    QuestInfo side;
    side.scene_name = "Junkyard";
    side.mission_type = MissionType::Cleaner;
    side.mission_day_type = MissionDayType::Side;
    side.mission_tag = std::string("Clear the yard.");
    mission->QuestInfo_ = side;
    mission->Show();
    EXPECT_EQ(mission->SceneImage->texture(), "panel_scene_Junkyard");
    EXPECT_EQ(mission->Description->Text(), "Clear the yard.");
    // A side mission pays one voucher followed by its cash, which fills the first two slots.
    EXPECT_EQ(Tiles(mission->Reward.Get()), (std::vector<Tile>{{"money", "money_voucher", "1", Slot(0)},
                                                               {"money", "money_cash", std::to_string(side_cash), Slot(1)}}));
    EXPECT_FALSE(mission->weapon_award->game_object->ActiveSelf());

    // Copied from the side mission, so scene and description stay and the differences come from
    // the fields changed below.
    QuestInfo main = side;
    main.mission_day_type = MissionDayType::Main;
    // The bar separates two items, and each gets its own tile in the order written, after the
    // crystal and the cash.
    main.reward_prob = "StoryTape_2|StoryKey_1";
    main.avatar = AvatarType::Cowboy;
    main.reward_weapon = "PGM";
    mission->QuestInfo_ = main;
    // The panel is still showing the side mission. Five tiles are expected, not seven, so a second
    // Show has to replace the old row.
    mission->Show();
    EXPECT_EQ(Tiles(mission->Reward.Get()),
              (std::vector<Tile>{{"money", "money_crystal", "1", Slot(0)},
                                 {"money", "money_cash", std::to_string(main_cash), Slot(1)},
                                 {"item", "StoryTape_2", "", Slot(2)},
                                 {"item", "StoryKey_1", "", Slot(3)},
                                 {"item", "reward_Cowboy", "", Slot(4)}}));
    // The weapon has its own sprite outside the tile row, shown only when the quest names one: it
    // was off for the side mission above.
    EXPECT_TRUE(mission->weapon_award->game_object->ActiveSelf());
    EXPECT_EQ(mission->weapon_award->texture(), "Gameui_PGM");
    ZUI* root = mission->game_object->GetComponentInParent<ZUI>();
    // Matching names alone would also pass for a picture that does not exist, so each one is
    // looked up in the ZUI that draws the panel.
    for (const Tile& t : Tiles(mission->Reward.Get())) EXPECT_NE(root->GetTextureInfo(t.picture), nullptr) << t.picture;
    EXPECT_NE(root->GetTextureInfo("Gameui_PGM"), nullptr);
    mission->Hide(true);
    Tick();
    EXPECT_EQ(mission->Reward->transform->ChildCount(), 0);
}

// ScenePicture needs no world, as it is static and works from the name alone. Lab_2_night drops to
// Lab and MORBRIK_Hill to MORBRIK, other names are used whole, and case matters: "lab" is not
// folded into "Lab".
TEST(MapScenePictures, LabAndMorbrikScenesShareTheirPicture) {
    const std::pair<const char*, const char*> table[] = {{"Lab", "panel_scene_Lab"},
                                                         {"Lab_2_night", "panel_scene_Lab"},
                                                         {"MORBRIK", "panel_scene_MORBRIK"},
                                                         {"MORBRIK_Hill", "panel_scene_MORBRIK"},
                                                         {"Church", "panel_scene_Church"},
                                                         {"lab", "panel_scene_lab"}};
    for (auto [scene, picture] : table) EXPECT_EQ(UIMapMissionPanelController::ScenePicture(scene), picture) << scene;
}

TEST_F(MapPanels, StartingTheStoryMissionLeavesForTheLoadingScreenWithoutTheMenuMusic) {
    // Checked first, because the null check at the end would prove nothing if the menu music had
    // never been there.
    ASSERT_NE(MenuAudioController::Instance(), nullptr);
    QuestInfo main;
    main.scene_name = "Church";
    main.mission_type = MissionType::Cleaner;
    main.mission_day_type = MissionDayType::Main;
    mission->QuestInfo_ = main;
    mission->Show();
    mission->OnStartGameEvent(Event(3));
    // The whole list is compared, so showing the panel may not add a sound of its own to the
    // click.
    EXPECT_EQ(sounds, std::vector<std::string>{"UI_click"});
    // The target scene and the current quest are set within the handler, while the scene itself
    // changes during the next frame.
    EXPECT_EQ(data->loading_to_scene, "Church");
    ASSERT_TRUE(data->cur_quest_info);
    EXPECT_EQ(data->cur_quest_info->mission_day_type, MissionDayType::Main);
    Tick();
    EXPECT_EQ(world->ActiveSceneName(), "Loading");
    EXPECT_EQ(MenuAudioController::Instance(), nullptr);
}

TEST_F(MapPanels, ARefusedStartKeepsTheMusicLoadsNothingAndOffersCrystals) {
    // Daily mode is off until the server date arrives: the daily mission cannot be written.
    ASSERT_FALSE(data->daily_mode_enable);
    daily->QuestInfo_ = DailyQuest();
    daily->Show();
    daily->OnStartGameEvent(Event(3));
    Tick();
    EXPECT_EQ(world->ActiveSceneName(), "UIMap");
    EXPECT_NE(MenuAudioController::Instance(), nullptr);
    EXPECT_EQ(map->TopPanel(), IapPanel());
}

TEST_F(MapPanels, TheDailyPanelFollowsTheStatusAndTheDifficulty) {
    Daily(0);
    daily->Show();
    EXPECT_TRUE(daily->DailyEasyMode->IsSelected());
    EXPECT_FALSE(daily->DailyUnlock->ActiveSelf());
    EXPECT_TRUE(daily->Start_->game_object->ActiveSelf());
    EXPECT_EQ(daily->Description->Text(), UIMapMissionDailyPanelController::EasyText);
    const int easy_cash = data->GetMissionRewardCash(MissionType::Cleaner, MissionDayType::Daily, 1);
    const int hard_cash = data->GetMissionRewardCash(MissionType::Cleaner, MissionDayType::Daily, 2);
    // If both difficulties paid the same, the cash tile could not show which one the panel is
    // using.
    ASSERT_NE(easy_cash, hard_cash);
    // Returns a marker when there is no cash tile, so a missing tile fails with a readable text.
    auto cash_tile = [&] {
        for (const Tile& t : Tiles(daily->Reward.Get()))
            if (t.picture == "money_cash") return t.value;
        return std::string("<none>");
    };
    EXPECT_EQ(cash_tile(), std::to_string(easy_cash));
    daily->OnSelectHardEvent(Event(3));
    EXPECT_FALSE(data->is_crazy_daily) << "the select event only";
    daily->OnSelectHardEvent(Event(1));
    EXPECT_TRUE(data->is_crazy_daily);
    Tick();
    EXPECT_EQ(daily->Description->Text(), UIMapMissionDailyPanelController::HardText);
    EXPECT_EQ(cash_tile(), std::to_string(hard_cash));

    // Played today: the wait and the whole skip price of each difficulty.
    cfg->daily_price_cd = 7;
    // The prices differ so that each sum is recognisable: 7 for the wait plus 11 makes 18 in hard
    // mode, plus 3 makes 10 in easy mode.
    cfg->daily_price_easy2 = 3;
    cfg->daily_price_hard2 = 11;
    data->daily_mission_count = 2;
    ASSERT_EQ(data->EnableDailyMission(), Status::CrystalEnable);
    // Hard is already chosen; selecting it again makes the panel pick up the mission count that
    // was just changed behind its back.
    daily->OnSelectHardEvent(Event(1));
    EXPECT_TRUE(daily->DailyUnlock->ActiveSelf());
    EXPECT_FALSE(daily->Start_->game_object->ActiveSelf());
    EXPECT_FALSE(daily->CDTimerButton->m_bDisable);
    EXPECT_EQ(daily->cdPrice, 18);
    EXPECT_EQ(daily->UnlockValue->Text(), "18");
    daily->OnSelectEasyEvent(Event(1));
    EXPECT_EQ(daily->cdPrice, 10);
    EXPECT_EQ(daily->UnlockValue->Text(), "10");
    EXPECT_TRUE(daily->UnlockValue->game_object->ActiveSelf());
    EXPECT_TRUE(daily->UnlockCrystal->game_object->ActiveSelf());

    // After the fifth: no skip.
    data->daily_mission_count = 5;
    // Called by hand for the same reason. The unlock group stays visible, but its button is
    // disabled and the price and crystal are hidden.
    daily->UpdateButtonInfo();
    EXPECT_TRUE(daily->DailyUnlock->ActiveSelf());
    EXPECT_TRUE(daily->CDTimerButton->m_bDisable);
    EXPECT_FALSE(daily->UnlockValue->game_object->ActiveSelf());
    EXPECT_FALSE(daily->UnlockCrystal->game_object->ActiveSelf());
}

TEST_F(MapPanels, TheCoolDownCountsWholeSecondsThenClosesAndAsksTheServerAgain) {
    Daily(1, 3600);
    daily->Show();
    // The extra half second keeps the next frame within second 3600, shown as 01:00:00. Thirty
    // frames later the timer has dropped below 3600 and the label reads 00:59:59.
    daily->curCDTimer = daily->preCDTimer = 3600.5;
    daily->Update();
    auto label = [&](const engine::Handle<engine::GameObject>& g) { return g->GetComponent<ZUILabel>()->Text(); };
    Tick();
    EXPECT_EQ(label(daily->CDTimerButton->m_NormalLabelObj), "01:00:00");
    // Each button state has its own label object, so the time must be written to all three or it
    // would jump when the button changes state.
    EXPECT_EQ(label(daily->CDTimerButton->m_PressLabelObj), "01:00:00");
    EXPECT_EQ(label(daily->CDTimerButton->m_DisableLabelObj), "01:00:00");
    Tick(30);
    EXPECT_EQ(label(daily->CDTimerButton->m_NormalLabelObj), "00:59:59");
    // Small enough to run out within the next frame, which stops the timer, closes the panel and
    // raises the connecting block.
    daily->curCDTimer = 0.01;
    Tick();
    EXPECT_FALSE(daily->isUpdateTimer);
    EXPECT_EQ(map->TopPanel(), nullptr);
    IndicatorBlockController* block = IndicatorBlockController::Instance();
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->game_object->ActiveSelf());
    EXPECT_EQ(block->content->Text(), UIMapSceneController::ConnectingText);
}

TEST_F(MapPanels, TheHardStartAndTheSkipAskFirstAndTooFewCrystalsOpenThePremiumPanel) {
    cfg->daily_price_hard1 = 20;
    cfg->daily_price_cd = 7;
    cfg->daily_price_easy2 = 3;
    // The hard first mission of the day.
    Daily(0);
    data->is_crazy_daily = true;
    daily->Show();
    // One crystal short of the price of 20. The question is still asked, and the balance is
    // checked when OK is pressed.
    SetCrystals(19);
    daily->OnStartGameEvent(Event(3));
    EXPECT_EQ(BoxText(), "Spend 20 zCrystals to proceed with this mission?");
    daily->msgBox->OnOKButton(Event(3));
    Tick();
    EXPECT_EQ(map->TopPanel(), IapPanel());
    EXPECT_EQ(world->ActiveSceneName(), "UIMap");
    EXPECT_EQ(data->total_crystal.GetIntVal(), 19);
    IapPanel()->Hide(true);
    // The premium panel had taken over the top place, so the daily panel is opened afresh before
    // the cancel path is tried.
    daily->Show();
    daily->OnStartGameEvent(Event(3));
    daily->msgBox->OnCancelButton(Event(3));
    Tick();
    EXPECT_FALSE(daily->msgBox);
    EXPECT_EQ(world->ActiveSceneName(), "UIMap");

    // The skip, in easy mode: the whole charge is checked before anything is taken.
    data->is_crazy_daily = false;
    Daily(2);
    daily->Show();
    ASSERT_EQ(daily->cdPrice, 10);
    // Nine would cover the wait's 7 but not the total of 10. Charging in two steps would leave 2,
    // so an untouched 9 shows that the sum is checked first.
    SetCrystals(9);
    daily->OnUnlockMissionEvent(Event(3));
    EXPECT_EQ(BoxText(), "Spend 10 zCrystals to skip cooldown and proceed with this mission?");
    daily->msgBox->OnOKButton(Event(3));
    EXPECT_EQ(data->total_crystal.GetIntVal(), 9) << "not even the wait's part is taken";
    EXPECT_EQ(map->TopPanel(), IapPanel());
    EXPECT_EQ(data->daily_mission_count, 2);
    IapPanel()->Hide(true);
    daily->Show();
    // Exactly the price is enough: the balance ends at 0, the day's count goes from 2 to 3 and the
    // mission starts.
    SetCrystals(10);
    daily->OnUnlockMissionEvent(Event(3));
    daily->msgBox->OnOKButton(Event(3));
    EXPECT_EQ(data->total_crystal.GetIntVal(), 0);
    EXPECT_EQ(data->daily_mission_count, 3);
    EXPECT_EQ(data->loading_to_scene, "Depot");
    Tick();
    EXPECT_EQ(world->ActiveSceneName(), "Loading");
}

TEST_F(MapPanels, NicknamesOfLettersAndDigitsAreTakenOthersRefused) {
    // The cases cover a space, an empty name, a letter outside ASCII given as UTF-8 bytes, an
    // underscore, and a name of exactly eight characters, the longest that fits.
    struct Case {
        const char* typed;
        bool taken;
    } cases[] = {
        {"Rex42", true}, {"ab cd", false}, {"", false}, {"Zo\xc3\xab", false}, {"x_y", false}, {"ABCDEFGH", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        data->NickName.clear();
        nick->Show();
        nick->OnEditButton(Event(3));
        EXPECT_TRUE(nick->is_input_name);
        EXPECT_EQ(nick->input_str, "");
        engine::Input::AddInputText(c.typed);
        Tick();
        // Typed text appears unfiltered, even when it will be refused; the letters are judged when
        // OK is pressed.
        EXPECT_EQ(nick->nick_name->Text(), c.typed);
        nick->OnOKButton(Event(3));
        EXPECT_FALSE(nick->is_input_name && c.taken);
        if (c.taken) {
            EXPECT_EQ(data->NickName, c.typed);
            EXPECT_EQ(map->Fade->fadeOutScene, SceneName::COOP_HALL);
            // An accepted name starts a fade towards the next scene. It is cancelled here so that
            // later cases still run on the map.
            map->Fade->state = ZUIFade::State::Idle;
            map->Fade->fadeOutScene.clear();
        } else {
            EXPECT_EQ(data->NickName, "");
            EXPECT_EQ(BoxText(), UIMapNicknamePanelController::InvalidText);
            GameMsgBoxController::Instance()->OnOKButton(Event(3));
            EXPECT_TRUE(nick->is_input_name) << "entry opens again";
            EXPECT_EQ(nick->input_str, "");
        }
        nick->Hide(true);
        EXPECT_FALSE(nick->is_input_name);
    }
    // Nine typed: cut to eight before OK; backspace takes one back.
    nick->Show();
    nick->OnEditButton(Event(3));
    engine::Input::AddInputText("ABCDEFGHI");
    Tick();
    EXPECT_EQ(nick->input_str, "ABCDEFGH");
    EXPECT_EQ(nick->nick_name->Text(), "ABCDEFGH");
    engine::Input::SetKey(engine::KeyCode::Backspace, true);
    Tick();
    // Key state is static and outlives the frame, so the key is released once a single frame has
    // taken one letter.
    engine::Input::SetKey(engine::KeyCode::Backspace, false);
    EXPECT_EQ(nick->input_str, "ABCDEFG");
}

TEST_F(MapPanels, OnADesktopBuildTheNicknameIsTest) {
    // Set before Show, because the panel fills in the fixed name as it opens. Editing is then
    // ignored, and OK stores that name.
    engine::BuildSettings::Override("platform", "editor");
    data->NickName.clear();
    nick->Show();
    EXPECT_EQ(nick->input_str, "Test");
    EXPECT_EQ(nick->nick_name->Text(), "Test");
    nick->OnEditButton(Event(3));
    EXPECT_FALSE(nick->is_input_name);
    EXPECT_EQ(nick->input_str, "Test");
    nick->OnOKButton(Event(3));
    EXPECT_EQ(data->NickName, "Test");
}

} // namespace
