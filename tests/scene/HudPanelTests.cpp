// The HUD, the info, revival and reward panels, the button handlers and the message dialog, on
// small hand-made widget trees.
#include <gtest/gtest.h>

#include <memory>

#include "audio/AudioTypes.h"
#include "audio/ZAudioManager.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "player/PlayerController.h"
#include "player/PlayerTypes.h"
#include "player/SkillUIController.h"
#include "scene/GameAwardItem.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/SceneTypes.h"
#include "scene/hud/GameFailedPanelController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/GameMsgBoxController.h"
#include "scene/hud/GameRebirthPanelController.h"
#include "scene/hud/GameRewardPanelController.h"
#include "scene/hud/GameUnlockPanelController.h"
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

// Assembles HUD and menu panels from bare objects in a private world, calls their methods and
// reads back sizes, textures, texts and active flags. The Hud fixture sets up the types, the world
// and the profile; Widget and Rect make the parts, and Tick and Seconds move the clock in steps of
// this length. References between parts are assigned by hand, in several tests followed by one
// tick so that start-up work is done before the first check. MsgBox builds on Hud for the dialog,
// which is reached through static calls and so needs its own clean-up.
constexpr float kFrame = 1.0f / 40.0f;

// A clip of the given length that scales its object.
std::shared_ptr<engine::AnimationClip> Pulse(const std::string& name, float length) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    engine::NodeTrack track;
    track.property = engine::NodeTrack::Property::Scale;
    // One key at each end of the clip, so x and y shrink from 1.5 to 1 over its whole length.
    track.times = {0, length};
    track.values = {engine::Vector4(1.5f, 1.5f, 1, 0), engine::Vector4(1, 1, 1, 0)};
    track.Prepare();
    // This copies the track into the clip, so the keys must be filled and prepared by now.
    clip->tracks.push_back(track);
    return clip;
}

// Gives each test a new world and a checked profile. The time scale, the build settings and the
// profile are reached through static calls, so SetUp and TearDown both put shared state back
// rather than count on the test before.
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
        // GameObject::Create takes no world, so this one has to be current before a test makes its
        // first widget.
        world->MakeCurrent();
        GameConfig::CheckGameConfig();
        testing_support::CheckGameDataQuietly();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the profile without checking it again; TearDown still runs.
        ASSERT_NE(GameData::Instance(), nullptr);
        GameData::Instance()->statistics_url.clear();
    }
    void TearDown() override {
        // The world goes first, so whatever its objects do while they are destroyed still happens
        // under the overrides the test ran with.
        world.reset();
        engine::Time::SetTimeScale(1);
        engine::BuildSettings::ClearOverrides();
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    // Rounds to the nearest whole frame: 0.25 s is 10 frames, 0.3 s is 12 and 5.1 s is 204. Times
    // in the tests are multiples of 0.025 s, so they come out even.
    void Seconds(float s) { Tick(static_cast<int>(s / kFrame + 0.5f)); }
    // Creates a named object, adds the component and returns the component, not the object. With a
    // parent, the false keeps the child's local placement, so it moves along with the parent
    // instead of staying where it was in the world.
    template <class T> T* Widget(const char* name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::GameObject::Create(name);
        if (parent) o->transform->SetParent(parent->transform, false);
        return o->AddComponent<T>();
    }
    // The height is arbitrary, as the tests read back only the width.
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
    // The target is half the starting width, and half_way lies midway between the two: for hp, 162
    // goes to 81 and passes 121.5.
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
        // Ten frames, half of the half second, so a steady change has covered half its distance.
        Seconds(0.25f);
        EXPECT_NEAR(c.rect->Size().x, c.half_way, 0.5f);
        // A pause holds the bar where it is.
        engine::Time::SetTimeScale(0);
        // Forty frames pass with no game time; a bar driven by real time would reach its target
        // here and fail the next check.
        Seconds(1);
        EXPECT_NEAR(c.rect->Size().x, c.half_way, 0.5f);
        engine::Time::SetTimeScale(1);
        // Only 0.25 s of the change is left. The two extra frames allow for rounding, and the
        // exact comparison that follows shows that the bar stops on its target instead of running
        // past it.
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
    // A quarter of 160 is 40, and one frame has to be enough; the timed bars would have covered
    // only a twentieth of the way by then.
    hud->SetComboBar(0.25f);
    hud->EnableNpcHpBar(false);
    // Asked for while the bar is disabled: the width must still be 85 a second later, although the
    // target is 0.
    hud->SetNpcHpBar(0);
    Tick();
    EXPECT_FLOAT_EQ(hud->Combo_rect->Size().x, 40);
    Seconds(1);
    EXPECT_FLOAT_EQ(hud->npc_hp_rect->Size().x, 85);
}

TEST_F(Hud, BonusPercentsRoundHalvesToEven) {
    // The text is the part above 1 as a percentage. Only 1.125 and 1.375 are real ties, and both
    // are exact in binary: 12.5 goes down to 12 and 37.5 up to 38, the even neighbour each time.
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
    // These ratios are where the label texts below come from: 1.25 gives "Damage + 25%" and 1.1
    // gives "Rate of Fire + 10%".
    player->combo_fire_damage_ratio = 1.25f;
    player->combo_fire_rate_ratio = 1.1f;
    driver->player_controller = player;
    auto* hud = Widget<GameMainPanelController>("GameMainPanel");
    hud->Combo_bar = Widget<ZUIMeshSprite>("ComboBar", hud->game_object);
    std::vector<engine::ParticleSystem*> sparkles;
    // Each star sits under the combo bar and has its own star_eff child. The sparkles are
    // collected in star order, because the panel's list is later compared with this one element by
    // element.
    for (const char* star : {"star_1", "star_2", "star_3"}) {
        auto* sprite = Widget<ZUIMeshSprite>(star, hud->Combo_bar->game_object);
        sparkles.push_back(Widget<engine::ParticleSystem>("star_eff", sprite->game_object));
        sparkles.back()->Stop();
    }
    hud->buff_icon_1 = Widget<ZUIMeshSprite>("Buff1", hud->game_object);
    hud->buff_icon_2 = Widget<ZUIMeshSprite>("Buff2", hud->game_object);
    hud->buff_label_1 = Widget<ZUILabel>("BuffLabel1", hud->game_object);
    hud->buff_label_2 = Widget<ZUILabel>("BuffLabel2", hud->game_object);
    hud->combo_eff = Widget<ZUIMeshSprite>("ComboEff", hud->game_object);
    // The panel fills its star lists during this tick, so the whole tree under the combo bar has
    // to be in place before it.
    Tick();
    ASSERT_EQ(hud->combo_stars.size(), 3u);
    ASSERT_EQ(hud->combo_stars_eff, sparkles);
    const auto active = [](engine::Component* c) { return c->game_object->ActiveSelf(); };
    // The stars string has one digit per star, which completes the texture name: "211" means xx-2
    // for the first star and xx-1 for the others. Tier 1 shows the damage bonus, tier 2 the rate
    // of fire, tier 3 both, and 0 comes last to show that everything is hidden again.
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
        // Clears what the previous tier started, so a playing sparkle can only come from the call
        // that follows.
        for (auto* p : sparkles) p->Stop();
        hud->SetComboBarStar(c.n);
        // Only the star just reached sparkles.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sparkles[i]->IsPlaying(), i + 1 == c.n) << "star " << i + 1;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(hud->combo_stars[i]->m_texture, std::string("xx-") + c.stars[i]);
        EXPECT_EQ(active(hud->buff_icon_1), c.icon1);
        EXPECT_EQ(active(hud->buff_icon_2), c.icon2);
        EXPECT_EQ(active(hud->combo_eff), c.praise != nullptr);
        // Texture and text are compared only for parts that are shown; a hidden one may keep what
        // an earlier tier gave it.
        if (c.praise) { EXPECT_EQ(hud->combo_eff->m_texture, c.praise); }
        EXPECT_EQ(active(hud->buff_label_1), c.label1 != nullptr);
        if (c.label1) { EXPECT_EQ(hud->buff_label_1->text, c.label1); }
        EXPECT_EQ(active(hud->buff_label_2), c.label2 != nullptr);
        if (c.label2) { EXPECT_EQ(hud->buff_label_2->text, c.label2); }
    }
    // The loop ended on tier 0 with both icons hidden, so tier 3 is set again before the second
    // icon's place beside the first is read.
    hud->SetComboBarStar(3);
    EXPECT_EQ(hud->buff_icon_2->transform->LocalPosition(), engine::Vector3(-23, -32, -1));
    // Above three every star stays lit and none sparkles anew.
    for (auto* p : sparkles) p->Stop();
    hud->SetComboBarStar(4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hud->combo_stars[i]->m_texture, "xx-2");
        EXPECT_FALSE(sparkles[i]->IsPlaying());
    }
}

TEST_F(Hud, ThePraiseCaptionAndEntryEffectLastAsLongAsTheirClips) {
    auto* hud = Widget<GameMainPanelController>("GameMainPanel");
    hud->combo_eff = Widget<ZUIMeshSprite>("ComboEff", hud->game_object);
    hud->combo_eff->game_object->AddComponent<engine::Animation>()->AddClip(Pulse("combo_eff1", 0.6f));
    hud->mission_day_label = Widget<ZUILabel>("DayLabel", hud->game_object);
    hud->mission_day_label->game_object->AddComponent<engine::Animation>()->AddClip(Pulse("Mission_day_ani", 2));
    auto* panel = Widget<MissionCleanPanelController>("CleanPanel");
    engine::GameObject* eff = engine::GameObject::Create("MissionEff");
    eff->transform->SetParent(panel->transform, false);
    eff->AddComponent<engine::Animation>()->AddClip(Pulse("mubiao", 0.8f));
    panel->mission_eff = eff;
    Tick();

    // All three effects start at the same moment, and the checks walk along one timeline. At 0.55
    // s the praise still shows and the entry effect has just begun; at 0.75 s the praise is gone;
    // at 1.45 s the entry effect is over, having run from 0.5 to 1.3 s; at 2.15 s the day label is
    // gone too.
    hud->ShowComboLabelEff("cool", "combo_eff1");
    hud->ShowMissionDayLabel("DAY  3");
    panel->Show();
    EXPECT_TRUE(hud->combo_eff->GetComponent<engine::Animation>()->IsPlaying("combo_eff1"));
    Seconds(0.55f);
    EXPECT_TRUE(hud->combo_eff->game_object->ActiveSelf());
    // The panel's entry effect starts half a second after the panel shows.
    EXPECT_TRUE(eff->GetComponent<engine::Animation>()->IsPlaying("mubiao"));
    Seconds(0.2f);
    EXPECT_FALSE(hud->combo_eff->game_object->ActiveSelf()) << "gone with its 0.6 s clip";
    EXPECT_TRUE(eff->ActiveSelf());
    Seconds(0.7f);
    EXPECT_FALSE(eff->ActiveSelf()) << "gone 0.8 s after it started";
    EXPECT_TRUE(hud->mission_day_label->game_object->ActiveSelf());
    Seconds(0.7f);
    EXPECT_FALSE(hud->mission_day_label->game_object->ActiveSelf()) << "gone with its 2 s clip";

    // Without a clip of the asked name the praise keeps its set time.
    hud->combo_eff_time = 0.3f;
    hud->ShowComboLabelEff("IMPRESSIVE!", "no such clip");
    Seconds(0.2f);
    EXPECT_TRUE(hud->combo_eff->game_object->ActiveSelf());
    Seconds(0.2f);
    EXPECT_FALSE(hud->combo_eff->game_object->ActiveSelf());
}

TEST_F(Hud, SkillButtonsComeFromThePanelAndAnEmptySlotHidesItsButton) {
    auto* driver = Widget<GameSceneController>("GameScene");
    driver->run_mission = false;
    auto* hud = Widget<GameMainPanelController>("GameMainPanel");
    driver->game_main_panel = hud;
    SkillUIController* buttons[] = {Widget<SkillUIController>("Skill1", hud->game_object),
                                    Widget<SkillUIController>("Skill2", hud->game_object)};
    // The order of this list is the slot order: index 0 is the first button. The scene controller
    // gets at the buttons through the panel assigned above.
    hud->skill_button_list = {buttons[0], buttons[1]};
    EXPECT_EQ(driver->SkillButton(0), buttons[0]);
    EXPECT_EQ(driver->SkillButton(1), buttons[1]);
    // One past the end and a negative index both give null, so callers have to check the result.
    EXPECT_EQ(driver->SkillButton(2), nullptr);
    EXPECT_EQ(driver->SkillButton(-1), nullptr);
    driver->HideSkillButton(1);
    driver->HideSkillButton(5); // no such slot: nothing
    EXPECT_TRUE(buttons[0]->game_object->ActiveSelf());
    EXPECT_FALSE(buttons[1]->game_object->ActiveSelf());
}

TEST_F(Hud, TheUnlockPanelSetsTheModelBeforeItsCameraAndBreaksTheLock) {
    auto* panel = Widget<GameUnlockPanelController>("UnlockPanel");
    engine::GameObject* stage = engine::GameObject::Create("UnlockStage");
    // Far from the origin, so that a model really placed under the stage can be told from one that
    // was left alone or moved to the world's origin.
    stage->transform->SetPosition({0, -200, 0});
    engine::GameObject* obj_pos = engine::GameObject::Create("ObjPos");
    obj_pos->transform->SetParent(stage->transform, false);
    engine::GameObject* eff_pos = engine::GameObject::Create("EffPos");
    eff_pos->transform->SetParent(stage->transform, false);
    eff_pos->transform->SetLocalPosition({0, 1, 0});
    panel->render_obj_pos = obj_pos->transform;
    panel->render_eff_pos = eff_pos->transform;
    panel->render_camera = Widget<engine::Camera>("RenderCamera", stage);
    panel->Hide();
    EXPECT_FALSE(panel->render_camera->game_object->ActiveSelf());

    engine::GameObject* model = engine::GameObject::Create("Model");
    // Away from zero on every axis, to show that the model's own position is dropped when it is
    // put on its stand.
    model->transform->SetPosition({5, 5, 5});
    engine::GameObject* effect = engine::GameObject::Create("Effect");
    // The lock is a child of the effect, and both the object and its clip are called "suo"; the
    // panel is handed only the effect and has to find the lock from there.
    engine::GameObject* lock = engine::GameObject::Create("suo");
    lock->transform->SetParent(effect->transform, false);
    lock->AddComponent<engine::Animation>()->AddClip(Pulse("suo", 0.5f));
    panel->Show();
    panel->EnableCameraTexture(model, effect);
    EXPECT_TRUE(panel->render_camera->game_object->ActiveSelf());
    EXPECT_EQ(model->transform->Parent(), obj_pos->transform);
    EXPECT_EQ(model->transform->Position(), engine::Vector3(0, -200, 0));
    EXPECT_EQ(effect->transform->Parent(), eff_pos->transform);
    // The stand's own offset counts: 1 above the stage at -200 gives -199.
    EXPECT_EQ(effect->transform->Position(), engine::Vector3(0, -199, 0));
    EXPECT_EQ(panel->eff_obj.Get(), effect);
    // Checked at 0.1 s and again at 0.25 s, either side of the 0.2 s delay. The clip lasts 0.5 s,
    // so it is still playing at the second check.
    Seconds(0.1f);
    EXPECT_FALSE(lock->GetComponent<engine::Animation>()->IsPlaying("suo"));
    Seconds(0.15f);
    EXPECT_TRUE(lock->GetComponent<engine::Animation>()->IsPlaying("suo")) << "the lock breaks 0.2 s on";
    // Hidden, the panel takes its model and effect away and turns its camera off.
    panel->Hide();
    // The objects are looked for only after a frame, so their removal need not be finished when
    // Hide returns.
    Tick();
    EXPECT_EQ(engine::GameObject::Find("Model"), nullptr);
    EXPECT_FALSE(panel->render_camera->game_object->ActiveSelf());
}

TEST(GameAwardItem, WritesItsKindByName) {
    // A kind without a name is written as its number, as with 9, and an empty name leaves nothing
    // after "name:" while the other fields stay in place.
    const struct {
        AwardType type;
        int level;
        const char* name;
        int count;
        const char* text;
    } cases[] = {
        {AwardType::Weapon, 2, "AK47", 1, "type:Weapon level:2 name:AK47 count:1"},
        {AwardType::WeaponFragment, 1, "M16", 3, "type:WeaponFragment level:1 name:M16 count:3"},
        {AwardType::Crystal, 0, "", 5, "type:Crystal level:0 name: count:5"},
        {AwardType::None, 0, "", 0, "type:None level:0 name: count:0"},
        {static_cast<AwardType>(9), 1, "x", 1, "type:9 level:1 name:x count:1"},
    };
    for (const auto& c : cases) {
        GameAwardItem item{c.type, c.level, c.name, c.count};
        EXPECT_EQ(item.ToString(), c.text);
    }
}

TEST_F(Hud, TheCleanBarMovesItsIconToTheShownEdge) {
    auto* panel = Widget<MissionCleanPanelController>("CleanPanel");
    panel->mission_rect = Rect(178);
    panel->mission_bar_icon = Widget<ZUIMeshSprite>("Icon", panel->game_object);
    // The icon starts at minus half of the full 178. At one half the bar is 89 wide and the icon
    // belongs at -44.5, again minus half the width; y and z must come through unchanged.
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
    // Half of the ten seconds leaves 81 of 162. The bar loses about 0.4 per frame, so the
    // tolerance of 1 covers two frames of difference.
    Seconds(5);
    EXPECT_NEAR(panel->time_rect->Size().x, 81, 1);
    // That makes 10.1 s in all. Nothing here calls Hide: the panel has to close itself when its
    // time is up.
    Seconds(5.1f);
    EXPECT_FALSE(panel->game_object->ActiveSelf());
    EXPECT_FALSE(panel->is_update_time);
}

TEST_F(Hud, RewardRowsShowCurrencyAmountsRaisedAndItemsPlain) {
    // A count of 1 is left blank for an item but still written for a currency, which is why
    // shuijing shows "1" and the Human_01_icon row shows nothing. Only currency rows are raised,
    // by 5.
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
    // Rows start at -90 and stand 45 apart.
    const float xs[] = {-90, -45, 0};
    const char* texts[] = {"120", "1", ""};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* row = panel->rows[i].Get();
        // The panel's list holds handles that can come back null, so each one is checked before it
        // is used.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->transform->Parent(), panel->reward_scoller_root->transform);
        EXPECT_EQ(row->transform->LocalPosition(), engine::Vector3(xs[i], -8, -1));
        EXPECT_EQ(row->GetComponent<GameRewardItem>()->reward_count->text, texts[i]);
    }
    // Despite the method's name, a second call adds to the rows: three from before and one new
    // make four.
    panel->ResetGameReward({{GameRewardType::VOUCHER, "daibi", 2}});
    EXPECT_EQ(panel->rows.size(), 4u);
}

TEST_F(Hud, OnlyTheTutorialsFailedPanelOffersARetry) {
    auto* driver = Widget<GameSceneController>("GameScene");
    driver->run_mission = false;
    auto* panel = Widget<GameFailedPanelController>("FailedPanel");
    panel->retry_button = Widget<ZUIButtonClick>("Retry", panel->game_object);
    panel->quit_button = Widget<ZUIButtonClick>("Quit", panel->game_object);
    // The tutorial stands between two other missions, so the last row also shows that a retry
    // button once shown is hidden again.
    const struct {
        MissionType type;
        bool retry;
    } cases[] = {{MissionType::Cleaner, false}, {MissionType::Tutorial, true}, {MissionType::Boss, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto quest = std::make_shared<QuestInfo>();
        quest->mission_type = c.type;
        // The panel takes the mission type from the profile, so the quest has to be set before
        // Show.
        GameData::Instance()->cur_quest_info = quest;
        panel->Show();
        EXPECT_EQ(panel->retry_button->game_object->ActiveSelf(), c.retry);
        EXPECT_FALSE(panel->quit_button->game_object->ActiveSelf());
        if (c.retry) { EXPECT_EQ(panel->retry_button->transform->LocalPosition(), engine::Vector3(0, -40, -2)); }
    }
}

TEST_F(Hud, HandlersActOnlyOnTheirEventIds) {
    testing_support::ExpectSceneLoad logged_error("Loading");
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
    // Each row lists the full state after its event, and the rows build on one another, so their
    // order matters. For the two switches, event 1 turns on and 2 turns off. The slider listens to
    // event 1 only and keeps the ratio between 0.01 and 1: 0 becomes 0.01 and 3 becomes 1.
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
    // The first row expects sound still on and a ratio of 0.4, so all three values are fixed
    // before the loop.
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
        // The dialog is kept behind static calls, so it is removed while the world it lives in
        // still exists; the base TearDown then destroys that world.
        GameMsgBoxController::DestroyMsgBox();
        Hud::TearDown();
    }
    // The default, 3, is the id of a finished click; 1 and 2 are the press and the release, which
    // the dialog's handlers ignore.
    static ZUIEvent Click(int id = 3) {
        ZUIEvent e;
        e.eventType = id;
        return e;
    }
};

TEST_F(MsgBox, LaysOutOneOrTwoButtons) {
    engine::GameObject* root = engine::GameObject::Create("UIRoot");
    using Type = GameMsgBoxController::MsgBoxType;
    // The third row repeats the first. Since the dialog is reused, going back to two buttons must
    // show the cancel button again and move the OK button from the middle to 60.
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
    // The actions below capture these counters by reference, so no click may reach the dialog once
    // the test body has ended.
    int first = 0, second = 0, cancelled = 0;
    GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::DoubleButton, root, "one", [&] { ++first; },
                                     nullptr);
    // The second call reuses the dialog and replaces both its text and its actions, so the first
    // counter must stay at 0. The final false turns auto-hide off.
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
    // The handler is called directly, so it runs its action although the dialog is already hidden.
    // The count is 1 because the second dialog's cancel button was never clicked.
    box->OnCancelButton(Click());
    EXPECT_EQ(cancelled, 1);
}

TEST_F(MsgBox, AFreshDialogAfterItsScreenWentAway) {
    engine::GameObject* root = engine::GameObject::Create("UIRoot");
    GameMsgBoxController* box =
        GameMsgBoxController::ShowMsgBox(GameMsgBoxController::MsgBoxType::SingleButton, root, "a", nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    // The dialog is a child of this root and goes with it. After the tick Instance must give null
    // rather than a stale pointer, so that the next ShowMsgBox builds a new dialog under the new
    // root.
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
