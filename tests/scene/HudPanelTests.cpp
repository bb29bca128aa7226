// The HUD, the info, revival and reward panels, the button handlers and the message dialog, on
// small hand-made widget trees.
#include <gtest/gtest.h>

#include <memory>

#include "audio/AudioTypes.h"
#include "audio/ZAudioManager.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "player/PlayerController.h"
#include "player/PlayerTypes.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/SceneTypes.h"
#include "scene/hud/GameFailedPanelController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/GameMsgBoxController.h"
#include "scene/hud/GameRebirthPanelController.h"
#include "scene/hud/GameRewardPanelController.h"
#include "scene/hud/GameZUIEvent.h"
#include "scene/hud/MissionInfoPanels.h"
#include "tests/support/QuietProfile.h"
#include "tests/support/TestSupport.h"
#include "ui/UiTypes.h"
#include "ui/ZUIButton.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIRect.h"

namespace {

constexpr float kFrame = 1.0f / 40.0f;

class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::FreshSaveDir("hud_panels");
        engine::BuildSettings::Override("platform", "android");
        engine::Time::SetTimeScale(1);
        RegisterUiTypes();
        engine::RegisterModelTypes();
        RegisterAudioTypes();
        RegisterPlayerTypes();
        RegisterSceneTypes();
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        GameConfig::CheckGameConfig();
        testing_support::CheckGameDataQuietly();
        ASSERT_NE(GameData::Instance(), nullptr);
        GameData::Instance()->statistics_url.clear();
    }
    void TearDown() override {
        world.reset();
        engine::Time::SetTimeScale(1);
        engine::BuildSettings::ClearOverrides();
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    void Seconds(float s) { Tick(static_cast<int>(s / kFrame + 0.5f)); }
    template <class T> T* Widget(const char* name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::GameObject::Create(name);
        if (parent) o->transform->SetParent(parent->transform, false);
        return o->AddComponent<T>();
    }
    ZUIRect* Rect(float width) {
        ZUIRect* r = Widget<ZUIRect>("Rect");
        r->SetSize({width, 10});
        return r;
    }
    std::unique_ptr<engine::World> world;
};

TEST_F(Hud, BarsReachTheirTargetInHalfASecondOfGameTime) {
    auto* hud = Widget<GameMainPanelController>("GameMainPanel");
    hud->Hp_rect = Rect(162);
    hud->Exp_rect = Rect(151);
    hud->npc_hp_rect = Rect(85);
    hud->npc_hp_bar = engine::GameObject::Create("NpcHpBar");
    const struct {
        const char* name;
        void (GameMainPanelController::*set)(float);
        ZUIRect* rect;
        float half_way, target;
    } cases[] = {
        {"hp", &GameMainPanelController::SetHpBar, hud->Hp_rect, 121.5f, 81},
        {"exp", &GameMainPanelController::SetExpBar, hud->Exp_rect, 113.25f, 75.5f},
        {"npc", &GameMainPanelController::SetNpcHpBar, hud->npc_hp_rect, 63.75f, 42.5f},
    };
    Tick();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (hud->*c.set)(0.5f);
        Seconds(0.25f);
        EXPECT_NEAR(c.rect->Size().x, c.half_way, 0.5f);
        // A pause holds the bar where it is.
        engine::Time::SetTimeScale(0);
        Seconds(1);
        EXPECT_NEAR(c.rect->Size().x, c.half_way, 0.5f);
        engine::Time::SetTimeScale(1);
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(c.rect->Size().x, c.target);
    }
    EXPECT_FALSE(hud->hp.updating || hud->exp.updating || hud->npc_hp.updating);
}

TEST_F(Hud, TheComboBarJumpsOnTheNextFrameAndAHiddenNpcBarWaits) {
    auto* hud = Widget<GameMainPanelController>("GameMainPanel");
    hud->Combo_rect = Rect(160);
    hud->npc_hp_rect = Rect(85);
    hud->npc_hp_bar = engine::GameObject::Create("NpcHpBar");
    Tick();
    hud->SetComboBar(0.25f);
    hud->EnableNpcHpBar(false);
    hud->SetNpcHpBar(0);
    Tick();
    EXPECT_FLOAT_EQ(hud->Combo_rect->Size().x, 40);
    Seconds(1);
    EXPECT_FLOAT_EQ(hud->npc_hp_rect->Size().x, 85);
}

TEST_F(Hud, BonusPercentsRoundHalvesToEven) {
    const struct {
        float ratio;
        const char* text;
    } cases[] = {{1.2f, "20%"}, {1.25f, "25%"}, {1.1f, "10%"}, {1, "0%"}, {1.125f, "12%"}, {1.375f, "38%"}, {2, "100%"}};
    for (const auto& c : cases) EXPECT_EQ(GameMainPanelController::GetPersentString(c.ratio), c.text) << c.ratio;
}

TEST_F(Hud, ComboStarsLightTheirTierAndShowItsBonuses) {
    auto* driver = Widget<GameSceneController>("GameScene");
    driver->run_mission = false;
    auto* player = Widget<PlayerController>("Player");
    player->combo_fire_damage_ratio = 1.25f;
    player->combo_fire_rate_ratio = 1.1f;
    driver->player_controller = player;
    auto* hud = Widget<GameMainPanelController>("GameMainPanel");
    hud->Combo_bar = Widget<ZUIMeshSprite>("ComboBar", hud->game_object);
    for (const char* star : {"star_1", "star_2", "star_3"}) Widget<ZUIMeshSprite>(star, hud->Combo_bar->game_object);
    hud->buff_icon_1 = Widget<ZUIMeshSprite>("Buff1", hud->game_object);
    hud->buff_icon_2 = Widget<ZUIMeshSprite>("Buff2", hud->game_object);
    hud->buff_label_1 = Widget<ZUILabel>("BuffLabel1", hud->game_object);
    hud->buff_label_2 = Widget<ZUILabel>("BuffLabel2", hud->game_object);
    hud->combo_eff = Widget<ZUIMeshSprite>("ComboEff", hud->game_object);
    Tick();
    ASSERT_EQ(hud->combo_stars.size(), 3u);
    const auto active = [](engine::Component* c) { return c->game_object->ActiveSelf(); };
    const struct {
        int n;
        const char* stars;
        bool icon1, icon2;
        const char* praise; // none: hidden
        const char* label1; // none: hidden
        const char* label2;
    } cases[] = {
        {1, "211", true, false, "cool", "Damage + 25%", nullptr},
        {2, "221", false, true, "IMPRESSIVE!", "Rate of Fire + 10%", nullptr},
        {3, "222", true, true, "nubelievable", "Damage + 25%", "Rate of Fire + 10%"},
        {0, "111", false, false, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        hud->SetComboBarStar(c.n);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(hud->combo_stars[i]->m_texture, std::string("xx-") + c.stars[i]);
        EXPECT_EQ(active(hud->buff_icon_1), c.icon1);
        EXPECT_EQ(active(hud->buff_icon_2), c.icon2);
        EXPECT_EQ(active(hud->combo_eff), c.praise != nullptr);
        if (c.praise) { EXPECT_EQ(hud->combo_eff->m_texture, c.praise); }
        EXPECT_EQ(active(hud->buff_label_1), c.label1 != nullptr);
        if (c.label1) { EXPECT_EQ(hud->buff_label_1->text, c.label1); }
        EXPECT_EQ(active(hud->buff_label_2), c.label2 != nullptr);
        if (c.label2) { EXPECT_EQ(hud->buff_label_2->text, c.label2); }
    }
    hud->SetComboBarStar(3);
    EXPECT_EQ(hud->buff_icon_2->transform->LocalPosition(), engine::Vector3(-23, -32, -1));
}

TEST_F(Hud, TheCleanBarMovesItsIconToTheShownEdge) {
    auto* panel = Widget<MissionCleanPanelController>("CleanPanel");
    panel->mission_rect = Rect(178);
    panel->mission_bar_icon = Widget<ZUIMeshSprite>("Icon", panel->game_object);
    panel->mission_bar_icon->transform->SetLocalPosition({-89, 3, -1});
    Tick();
    panel->SetMissionBar(0.5f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(panel->mission_rect->Size().x, 89);
    EXPECT_EQ(panel->mission_bar_icon->transform->LocalPosition(), engine::Vector3(-44.5f, 3, -1));
    EXPECT_FALSE(panel->is_mission_update);
}

TEST_F(Hud, TheRevivalBarShrinksOverTenSecondsAndShowsThePrice) {
    auto* driver = Widget<GameSceneController>("GameScene");
    driver->run_mission = false;
    driver->cur_rebirth_cost = 4;
    auto* panel = Widget<GameRebirthPanelController>("RebirthPanel");
    panel->time_rect = Rect(162);
    panel->crystal_label = Widget<ZUILabel>("Price", panel->game_object);
    panel->Show();
    EXPECT_EQ(panel->crystal_label->text, "x4");
    Seconds(5);
    EXPECT_NEAR(panel->time_rect->Size().x, 81, 1);
    Seconds(5.1f);
    EXPECT_FALSE(panel->game_object->ActiveSelf());
    EXPECT_FALSE(panel->is_update_time);
}

TEST_F(Hud, RewardRowsShowCurrencyAmountsRaisedAndItemsPlain) {
    const struct {
        const char* frame;
        int count;
        float y;
        const char* text;
    } cases[] = {{"jinbi", 120, 5, "120"}, {"shuijing", 1, 5, "1"}, {"Human_01_icon", 1, 0, ""}, {"fragment_gun", 3, 0, "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        auto* row = Widget<GameRewardItem>("Row");
        row->reward_frame = Widget<ZUIMeshSprite>("Icon", row->game_object);
        row->reward_count = Widget<ZUILabel>("Count", row->game_object);
        row->SetReward(c.frame, c.count, GameRewardItem::IsCurrencyFrame(c.frame));
        EXPECT_EQ(row->reward_frame->m_texture, c.frame);
        EXPECT_EQ(row->reward_frame->transform->LocalPosition().y, c.y);
        EXPECT_EQ(row->reward_count->text, c.text);
    }
}

TEST_F(Hud, RewardRowsLineUpLeftToRightAndEarlierRowsStay) {
    auto* panel = Widget<GameRewardPanelController>("RewardPanel");
    panel->reward_item = "ZUI/RewardItem";
    panel->reward_scoller_root = engine::GameObject::Create("Rows");
    panel->ResetGameReward({{GameRewardType::CASH, "jinbi", 120},
                            {GameRewardType::CRYSTAL, "shuijing", 1},
                            {GameRewardType::AVATAR, "Doctor_01_icon", 1}});
    ASSERT_EQ(panel->rows.size(), 3u);
    const float xs[] = {-90, -45, 0};
    const char* texts[] = {"120", "1", ""};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* row = panel->rows[i].Get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->transform->Parent(), panel->reward_scoller_root->transform);
        EXPECT_EQ(row->transform->LocalPosition(), engine::Vector3(xs[i], -8, -1));
        EXPECT_EQ(row->GetComponent<GameRewardItem>()->reward_count->text, texts[i]);
    }
    panel->ResetGameReward({{GameRewardType::VOUCHER, "daibi", 2}});
    EXPECT_EQ(panel->rows.size(), 4u);
}

TEST_F(Hud, OnlyTheTutorialsFailedPanelOffersARetry) {
    auto* driver = Widget<GameSceneController>("GameScene");
    driver->run_mission = false;
    auto* panel = Widget<GameFailedPanelController>("FailedPanel");
    panel->retry_button = Widget<ZUIButtonClick>("Retry", panel->game_object);
    panel->quit_button = Widget<ZUIButtonClick>("Quit", panel->game_object);
    const struct {
        MissionType type;
        bool retry;
    } cases[] = {{MissionType::Cleaner, false}, {MissionType::Tutorial, true}, {MissionType::Boss, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto quest = std::make_shared<QuestInfo>();
        quest->mission_type = c.type;
        GameData::Instance()->cur_quest_info = quest;
        panel->Show();
        EXPECT_EQ(panel->retry_button->game_object->ActiveSelf(), c.retry);
        EXPECT_FALSE(panel->quit_button->game_object->ActiveSelf());
        if (c.retry) { EXPECT_EQ(panel->retry_button->transform->LocalPosition(), engine::Vector3(0, -40, -2)); }
    }
}

TEST_F(Hud, HandlersActOnlyOnTheirEventIds) {
    testing_support::ExpectLogError logged_error("no scene named Loading");
    ZAudioManager* audio = ZAudioManager::instance();
    ASSERT_NE(audio, nullptr);
    GameData* profile = GameData::Instance();
    auto* events = Widget<GameZUIEvent>("Events");
    const auto event = [](int id, float w = 0) {
        ZUIEvent e;
        e.eventType = id;
        e.wparam = w;
        return e;
    };
    const struct {
        const char* name;
        void (GameZUIEvent::*handler)(const ZUIEvent&);
        int id;
        float wparam;
        bool music, sound;
        float sensitivity;
    } cases[] = {
        {"music off", &GameZUIEvent::OnMusicButton, 2, 0, false, true, 0.4f},
        {"music click ignored", &GameZUIEvent::OnMusicButton, 3, 0, false, true, 0.4f},
        {"music on", &GameZUIEvent::OnMusicButton, 1, 0, true, true, 0.4f},
        {"sound off", &GameZUIEvent::OnSoudnButton, 2, 0, true, false, 0.4f},
        {"sound on", &GameZUIEvent::OnSoudnButton, 1, 0, true, true, 0.4f},
        {"slider to 0", &GameZUIEvent::OnSliderChange, 1, 0, true, true, 0.01f},
        {"slider other event", &GameZUIEvent::OnSliderChange, 2, 0.7f, true, true, 0.01f},
        {"slider above 1", &GameZUIEvent::OnSliderChange, 1, 3, true, true, 1},
    };
    audio->isMusicOn(true);
    audio->isSoundOn(true);
    profile->sensitivity_ratio = 0.4f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (events->*c.handler)(event(c.id, c.wparam));
        EXPECT_EQ(audio->isMusicOn(), c.music);
        EXPECT_EQ(audio->isSoundOn(), c.sound);
        EXPECT_FLOAT_EQ(profile->sensitivity_ratio, c.sensitivity);
    }
    // The finish button leaves for the shop on a click only.
    profile->loading_to_scene.clear();
    events->OnFinishButton(event(1));
    EXPECT_EQ(profile->loading_to_scene, "");
    events->OnFinishButton(event(3));
    EXPECT_EQ(profile->loading_to_scene, "UIShop");
}

// Message dialog ------------------------------------------------------------------------------------

class MsgBox : public Hud {
protected:
    void TearDown() override {
        GameMsgBoxController::DestroyMsgBox();
        Hud::TearDown();
    }
    static ZUIEvent Click(int id = 3) {
        ZUIEvent e;
        e.eventType = id;
        return e;
    }
};

TEST_F(MsgBox, LaysOutOneOrTwoButtons) {
    engine::GameObject* root = engine::GameObject::Create("UIRoot");
    using Type = GameMsgBoxController::MsgBoxType;
    const struct {
        Type type;
        bool cancel_shown;
        float ok_x;
    } cases[] = {{Type::DoubleButton, true, 60}, {Type::SingleButton, false, 0}, {Type::DoubleButton, true, 60}};
    GameMsgBoxController* first = nullptr;
    for (const auto& c : cases) {
        GameMsgBoxController* box = GameMsgBoxController::ShowMsgBox(c.type, root, "Room closed, try another one!", nullptr, nullptr);
        ASSERT_NE(box, nullptr);
        if (!first) first = box;
        EXPECT_EQ(box, first) << "one dialog at a time";
        EXPECT_EQ(box->transform->Parent(), root->transform);
        EXPECT_EQ(box->transform->LocalPosition(), engine::Vector3(0, 0, -60));
        EXPECT_TRUE(box->game_object->ActiveSelf());
        EXPECT_EQ(box->cancel_button->game_object->ActiveSelf(), c.cancel_shown);
        EXPECT_EQ(box->ok_button->transform->LocalPosition().x, c.ok_x);
        if (c.cancel_shown) { EXPECT_EQ(box->cancel_button->transform->LocalPosition().x, -60); }
        EXPECT_EQ(box->msg_content->text, "Room closed, try another one!");
    }
}

TEST_F(MsgBox, ClicksRunTheLatestActionAndHideOnlyWithAutoHide) {
    engine::GameObject* root = engine::GameObject::Create("UIRoot");
    int first = 0, second = 0, cancelled = 0;
    GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::DoubleButton, root, "one", [&] { ++first; },
                                     nullptr);
    GameMsgBoxController* box = GameMsgBoxController::ShowMsgBox(
        GameMsgBoxController::MsgBoxType::DoubleButton, root, "two", [&] { ++second; }, [&] { ++cancelled; }, false);
    EXPECT_EQ(box->msg_content->text, "two");
    for (int id : {1, 2}) box->OnOKButton(Click(id));
    EXPECT_EQ(second, 0) << "down and up do nothing";
    box->OnOKButton(Click());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(box->game_object->ActiveSelf()) << "auto-hide off keeps it up";
    box = GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::DoubleButton, root, "three", nullptr,
                                           [&] { ++cancelled; });
    box->OnOKButton(Click()); // no action: only hides
    EXPECT_FALSE(box->game_object->ActiveSelf());
    box->OnCancelButton(Click());
    EXPECT_EQ(cancelled, 1);
}

TEST_F(MsgBox, AFreshDialogAfterItsScreenWentAway) {
    engine::GameObject* root = engine::GameObject::Create("UIRoot");
    GameMsgBoxController* box =
        GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton, root, "a", nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    world->Destroy(root);
    Tick();
    EXPECT_EQ(GameMsgBoxController::Instance(), nullptr);
    engine::GameObject* next_root = engine::GameObject::Create("UIRoot2");
    GameMsgBoxController* fresh =
        GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton, next_root, "b", nullptr, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->transform->Parent(), next_root->transform);
}

} // namespace
