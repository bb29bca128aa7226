// The HUD as the Depot arena ships it: every control shows a frame of the UI atlases, the skill
// buttons are bound to the avatar's skills and cool down on screen, every counted shot redraws
// the ammunition, and no control reaches past the screen's edge at 960 x 640 or at 16 : 9.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "audio/EffectScripts.h"
#include "data/AvatarData.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"
#include "player/PlayerController.h"
#include "player/SightBeadScript.h"
#include "player/SkillController.h"
#include "player/SkillUIController.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/ScreenBloodController.h"
#include "tests/scene/MissionTestWorld.h"
#include "tests/scene/ServiceErrors.h"
#include "ui/ZUI.h"
#include "ui/ZUIButton.h"
#include "ui/ZUICamera.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

namespace {

// Length of one simulated frame in seconds. The tests below turn seconds into ticks with it, so
// half a second is 15 ticks and 30 ticks make one second.
constexpr float kFrame = 1.0f / 30.0f;

// Each test gets a world of its own from SetUp(), but no scene: a test that needs the arena calls
// Play() first, which loads it and fills the pointers below. A test that reopens the world has to
// call Play() again.
class HudScene : public ::testing::Test {
protected:
    void SetUp() override { world = mission_test::OpenMissionWorld("hud_scene"); }
    void TearDown() override {
        mission_test::CloseMissionWorld(world);
        // The screen size is static and outlives the world, so a test that changed it must not
        // hand its size on to the next one.
        engine::Screen::SetSize(960, 640);
    }
    // The Depot arena with a side Cleaner quest, up to its first playing frame.
    void Play() {
        auto quest = std::make_shared<QuestInfo>();
        quest->scene_name = "Depot";
        quest->mission_type = MissionType::Cleaner;
        quest->mission_day_type = MissionDayType::Side;
        quest->camera_roam_enable = false;
        // The quest is in the GameData singleton before LoadScene() runs, so it is already the
        // current one while the arena sets itself up.
        GameData::Instance()->cur_quest_info = quest;
        ASSERT_TRUE(world->LoadScene("Depot"));
        scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
        // Waits at most 40 frames, about 1.3 seconds, and stops as soon as the scene is ready. The
        // assertion after the loop tells a finished start from one that ran out of frames.
        for (int i = 0; i < 40 && !scene->Inited(); ++i) Tick();
        ASSERT_TRUE(scene->Inited());
        Tick(2);
        hud = scene->game_main_panel;
        ASSERT_NE(hud, nullptr);
        root = engine::GameObject::Find("ZUI")->GetComponent<ZUI>();
        ASSERT_NE(root, nullptr);
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    // Paths start at the main panel, not at the ZUI root, and a path that isn't there gives null.
    // The result panels are looked up from the root with a path that begins with ZUIControls.
    engine::GameObject* Hud(const std::string& path) const {
        engine::Transform* t = hud->transform->Find(path);
        return t ? t->game_object : nullptr;
    }
    // The frame a sprite shows, looked up in the HUD root's atlases.
    bool FrameFound(const ZUIMeshSprite* sprite) const {
        // False for a missing sprite, for an empty frame name and for a name the atlases lack, so
        // the result of GetComponent() can be passed in unchecked.
        return sprite && !sprite->m_texture.empty() && root->GetTextureInfo(sprite->m_texture) != nullptr;
    }

    std::unique_ptr<engine::World> world;
    // This pointer and the two after it are borrowed from the loaded scene. Play() sets them, and
    // they must not be used once that world has been closed.
    GameSceneController* scene = nullptr;
    GameMainPanelController* hud = nullptr;
    ZUI* root = nullptr;
};

TEST_F(HudScene, EveryControlShowsAFrameOfTheAtlasesAndItsCaption) {
    // The capture starts before Play() so that errors logged while the arena loads are also
    // counted by the last check.
    engine::LogCapture log;
    Play();
    // The buy button is listed by its greyed face, button_d, because the loop wants active objects
    // and that is the face shown while there is ammunition.
    const char* controls[] = {"PauseButton",
                              "FireArea/ShootJoy",
                              "WeaponButton",
                              "WeaponButton/button_n",
                              "AddBulletButton/button_d",
                              "WeaponButton/ReloadIcon",
                              "SwitchButton",
                              "SkillButton1/button_n",
                              "SightBead/Sight_Bead_Up",
                              "SightBead/Sight_Bead_Left",
                              "HpBar",
                              "ComboBar/star_1"};
    for (const char* path : controls) {
        SCOPED_TRACE(path);
        engine::GameObject* o = Hud(path);
        ASSERT_NE(o, nullptr);
        // Looks at the parents too: a control that is itself switched on still fails here if its
        // panel is off.
        EXPECT_TRUE(o->ActiveInHierarchy());
        const auto* sprite = o->GetComponent<ZUIMeshSprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(FrameFound(sprite)) << "no frame " << sprite->m_texture;
        // A frame name that resolves doesn't prove that anything was built from it, so the
        // sprite's mesh must also exist and have vertices.
        ASSERT_NE(sprite->OwnMesh(), nullptr);
        EXPECT_FALSE(sprite->OwnMesh()->Vertices().empty()) << "nothing drawn";
    }
    // The weapon button shows the rifle in hand, the label its ammunition.
    EXPECT_EQ(Hud("WeaponButton/button_n")->GetComponent<ZUIMeshSprite>()->m_texture,
              "Gameui_" + scene->player_controller->CurPrimaryWeapon()->weapon_data->weapon_name);
    // Only the form with a slash is checked here. The exact numbers are compared in
    // EveryCountedShotRedrawsTheAmmunition.
    EXPECT_NE(hud->bullet_label->text.find('/'), std::string::npos);
    // The result panels and the pause panel carry their art and captions.
    const struct {
        const char* path;
        const char* text;
    } captions[] = {{"ZUIControls/FailedPanel/Title", "MISSION FAILED"},
                    {"ZUIControls/RewardPanel/Title", "MISSION COMPLETE"},
                    {"ZUIControls/RewardPanel/RewardOk/Caption", "OK"},
                    {"ZUIControls/PausePanel/Resume/Caption", "RESUME"}};
    // These panels need not be showing at this point, so only their texts and frames are compared,
    // not whether they are active.
    for (const auto& c : captions) {
        engine::Transform* t = root->transform->Find(c.path);
        ASSERT_NE(t, nullptr) << c.path;
        EXPECT_EQ(t->GetComponent<ZUILabel>()->text, c.text);
    }
    for (const char* path :
         {"ZUIControls/FailedPanel/Picture", "ZUIControls/RewardPanel/Picture", "ZUIControls/FailedPanel/Back"})
        EXPECT_TRUE(FrameFound(root->transform->Find(path)->GetComponent<ZUIMeshSprite>())) << path;
    EXPECT_EQ(scene_test::UnexpectedErrors(log), "");
}

TEST_F(HudScene, TheCrosshairsThreeLooksAreInTheAtlas) {
    Play();
    SightBeadScript* bead = scene->SightBead;
    ASSERT_NE(bead, nullptr);
    for (const char* frame : {"zhunxin-1", "zhunxin-2", "zhunxin-3"}) {
        SCOPED_TRACE(frame);
        // All three looks get the same rotation, since only the frame name and the mesh matter to
        // this test.
        bead->ResetSightTexture(frame, engine::Quaternion{1, 0, 0, 0});
        Tick();
        for (ZUIMeshSprite* arm :
             {bead->Sight_Bead_Up, bead->Sight_Bead_Down, bead->Sight_Bead_Left, bead->Sight_Bead_Right}) {
            ASSERT_NE(arm, nullptr);
            EXPECT_EQ(arm->m_texture, frame);
            EXPECT_TRUE(FrameFound(arm));
            EXPECT_FALSE(arm->OwnMesh()->Vertices().empty());
        }
    }
}

TEST_F(HudScene, TheSkillButtonsFollowTheAvatarsSkillSlots) {
    Play();
    PlayerController* player = scene->player_controller;
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->avatar_data, nullptr);
    const std::vector<std::string>& slots = player->avatar_data->skill_list;
    ASSERT_FALSE(slots.empty());
    int bound = 0;
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        SkillUIController* button = scene->SkillButton(static_cast<int>(i));
        ASSERT_NE(button, nullptr);
        // The scene and the main panel each give access to the buttons, and both must lead to the
        // same object.
        EXPECT_EQ(button, hud->skill_button_list[i]);
        // A slot is empty when the list is too short or when it holds the word null. A list of one
        // skill followed by null therefore leaves the first button on and the second off.
        const bool empty = i >= slots.size() || slots[i] == "null";
        EXPECT_EQ(button->game_object->ActiveSelf(), !empty);
        if (empty) continue;
        ++bound;
        // Checked before the lookup below, because indexing a map with a missing key would add an
        // empty entry instead of failing.
        ASSERT_TRUE(player->skill_set.count(slots[i]));
        EXPECT_EQ(button->avatar_skill, player->skill_set[slots[i]].get());
        ASSERT_TRUE(button->frame_n);
        EXPECT_EQ(button->frame_n->m_texture, slots[i]);
        EXPECT_TRUE(FrameFound(button->frame_n.Get())) << slots[i];
    }
    // Without this the loop would also pass if both slots were empty and no binding had been
    // compared.
    ASSERT_GT(bound, 0);

    // A click on the first button casts its skill; the label counts the cool-down down in whole
    // seconds and empties once the skill is ready again.
    SkillUIController* first = scene->SkillButton(0);
    SkillController* skill = first->avatar_skill;
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->skill_use_state, SkillUseState::Ready);
    auto* click = first->GetComponent<ZUIButtonClick>();
    ASSERT_NE(click, nullptr);
    // The handler names count from 1 while SkillButton() counts from 0.
    EXPECT_EQ(click->invokeFunctionName, "OnAvatarSkillButton1");
    click->PostEvent(click, ZUIButtonClick::CommandClick, 0, 0, {});
    Tick();
    EXPECT_EQ(skill->skill_use_state, SkillUseState::Saving);
    const float cd = skill->CdInterval();
    // More than a second is needed so that moving the clock to half a second before the end,
    // further down, still gives a positive time.
    ASSERT_GT(cd, 1.0f);
    // The label is the time left, rounded to the nearest whole second: with a cool-down of 10 and
    // 0.03 seconds gone, 9.97 shows as 10. After 3 seconds it would show 7.
    EXPECT_EQ(first->cd_label->text, std::to_string(static_cast<int>(std::nearbyint(cd - skill->cur_cd_time))));
    Tick(static_cast<int>(3 / kFrame));
    EXPECT_EQ(first->cd_label->text, std::to_string(static_cast<int>(std::nearbyint(cd - skill->cur_cd_time))));
    // The cast to whole frames cuts off any fraction, and one tick has already run since the
    // click. The tolerance of 0.1 seconds, three frames, takes up such differences.
    EXPECT_NEAR(skill->cur_cd_time, 3, 0.1f);
    // The last half second of the cool-down (the idle player would not live through all of it).
    skill->cur_cd_time = cd - 0.5f;
    Tick(static_cast<int>(1 / kFrame));
    EXPECT_EQ(skill->skill_use_state, SkillUseState::Ready);
    EXPECT_EQ(first->cd_label->text, "");
}

TEST_F(HudScene, EveryCountedShotRedrawsTheAmmunition) {
    Play();
    WeaponController* weapon = scene->player_controller->CurPrimaryWeapon();
    ASSERT_NE(weapon, nullptr);
    WeaponData* data = weapon->weapon_data;
    ASSERT_NE(data, nullptr);
    // Two shots from a clip of more than two leave a bullet in it, which keeps the last-bullet
    // case out of this loop.
    ASSERT_GT(data->clip_bullet_count, 2);
    for (int shot = 0; shot < 2; ++shot) {
        ASSERT_TRUE(data->OnFire());
        // No tick runs between the shot and this check, so the label has to be rewritten within
        // OnFire() itself.
        EXPECT_EQ(hud->bullet_label->text,
                  std::to_string(data->clip_bullet_count) + "/" + std::to_string(data->GetRemainCount()));
    }
    // With ammunition left the buy button is greyed and its price hidden; the last bullet fired
    // offers the purchase when the profile can pay for it.
    engine::GameObject* buy_n = Hud("AddBulletButton/button_n");
    engine::GameObject* buy_d = Hud("AddBulletButton/button_d");
    engine::GameObject* price = Hud("AddBulletButton/Price");
    ASSERT_TRUE(buy_n && buy_d && price);
    EXPECT_FALSE(buy_n->ActiveSelf());
    EXPECT_TRUE(buy_d->ActiveSelf());
    EXPECT_FALSE(price->ActiveSelf());
    // One bullet in the clip and one in total make the next shot the last, so the label must read
    // 0/0.
    data->clip_bullet_count = data->total_bullet_count = 1;
    ASSERT_TRUE(data->OnFire());
    EXPECT_EQ(hud->bullet_label->text, "0/0");
    // Both answers are valid, as they depend on the profile's money. The two faces must be
    // opposites either way, and the price shows in both cases.
    const bool affordable = data->EnableBuyButtletInBattlet();
    EXPECT_EQ(buy_n->ActiveSelf(), affordable);
    EXPECT_EQ(buy_d->ActiveSelf(), !affordable);
    EXPECT_TRUE(price->ActiveSelf());
    if (affordable) {
        auto* buy = Hud("AddBulletButton")->GetComponent<ZUIButtonClick>();
        buy->PostEvent(buy, ZUIButtonClick::CommandClick, 0, 0, {});
        EXPECT_GT(data->total_bullet_count, 0) << "the click buys ammunition";
        // With ammunition back, the button returns to its greyed face.
        EXPECT_TRUE(buy_d->ActiveSelf());
    }
}

// A hit flashes a red edge round the whole screen, the player's and the boss's blows each their
// own, and it fades out within a second.
TEST_F(HudScene, AHitFlashesARedEdgeRoundTheScreenThatFades) {
    Play();
    ZUICamera* camera = root->Camera();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(scene->screen_blood, nullptr);
    ASSERT_NE(scene->boss_screen_blood1, nullptr);
    // If both names led to one object, the second pass of the loop would only repeat the first.
    EXPECT_NE(scene->screen_blood, scene->boss_screen_blood1);
    for (const bool boss : {false, true}) {
        SCOPED_TRACE(boss ? "boss" : "player");
        ScreenBloodController* blood = boss ? scene->boss_screen_blood1 : scene->screen_blood;
        auto* sprite = blood->GetComponent<ZUIMeshSprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(FrameFound(sprite)) << "no frame " << sprite->m_texture;
        EXPECT_FLOAT_EQ(sprite->color().a, 0) << "clear until a hit";
        if (boss) scene->ShowBossScreenBlood(false);
        else scene->ShowScreenBlood(false);
        Tick();
        EXPECT_GT(sprite->color().a, 0.9f);
        ASSERT_NE(sprite->OwnMesh(), nullptr);
        // The limits start inside out, so the first vertex replaces all four of them.
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const engine::Vector3& v : sprite->OwnMesh()->Vertices()) {
            // Each vertex goes from the sprite's own space to the UI's world space and then to
            // screen pixels, the units of the limits.
            const engine::Vector3 s = camera->UIToScreenPoint(sprite->transform->TransformPoint(v));
            left = std::min(left, s.x), right = std::max(right, s.x);
            bottom = std::min(bottom, s.y), top = std::max(top, s.y);
        }
        // The flash has to cover the screen, so its edges may lie outside but fall at most half a
        // pixel short: at 960 wide, left is at most 0.5 and right at least 959.5.
        EXPECT_LE(left, 0.5f);
        EXPECT_GE(right, engine::Screen::Width() - 0.5f);
        EXPECT_LE(bottom, 0.5f);
        EXPECT_GE(top, engine::Screen::Height() - 0.5f);
        Tick(30);
        EXPECT_FLOAT_EQ(sprite->color().a, 0) << "gone within a second";
    }
}

// Every drawn HUD sprite's corners, through the UI camera, land inside the window.
TEST_F(HudScene, NothingReachesPastTheScreensEdge) {
    const struct { int w, h; } sizes[] = {{960, 640}, {1136, 640}, {1280, 720}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        engine::Screen::SetSize(size.w, size.h);
        // The world is closed and reopened after the size is set, so the HUD is built for that
        // size and not carried over from the last. Play() then replaces the pointers into the
        // closed world.
        mission_test::CloseMissionWorld(world);
        world = mission_test::OpenMissionWorld("hud_scene");
        Play();
        ZUICamera* camera = root->Camera();
        ASSERT_NE(camera, nullptr);
        int drawn = 0;
        for (ZUIMeshSprite* sprite : hud->game_object->GetComponentsInChildren<ZUIMeshSprite>(false)) {
            if (!sprite->OwnMesh() || sprite->OwnMesh()->Vertices().empty()) continue;
            // The bars' fills are cut by their clip rectangles; their backs show their extent.
            ++drawn;
            for (const engine::Vector3& v : sprite->OwnMesh()->Vertices()) {
                const engine::Vector3 s = camera->UIToScreenPoint(sprite->transform->TransformPoint(v));
                // Half a pixel of slack on each side allows for rounding: at 1136 wide, x may run
                // from -0.5 to 1136.5.
                EXPECT_GE(s.x, -0.5f) << sprite->game_object->name;
                EXPECT_LE(s.x, size.w + 0.5f) << sprite->game_object->name;
                EXPECT_GE(s.y, -0.5f) << sprite->game_object->name;
                EXPECT_LE(s.y, size.h + 0.5f) << sprite->game_object->name;
            }
        }
        // Guards against a pass in which hardly any sprite had a mesh and so almost nothing was
        // measured.
        EXPECT_GT(drawn, 15);
    }
}

} // namespace

namespace {

// A template under resources/, by its path.
bool TemplateExists(const std::string& path) {
    // No separator is added after the content root, so ContentRoot() has to end with one. The path
    // comes without its extension: Prefabs/UIWeapon/AK47 is looked up as
    // resources/Prefabs/UIWeapon/AK47.json.
    return engine::Files::IsFile(engine::Paths::ContentRoot() + "resources/" + path + ".json");
}

} // namespace

// Whatever a win unlocks, the unlock panel has a model of it to show, with the lock effect.
TEST_F(HudScene, EveryWeaponAndAvatarHasItsUnlockPresentation) {
    // Play() isn't needed here: the profile's tables and the open world are enough to instantiate
    // the templates.
    engine::World* w = world.get();
    GameData* profile = GameData::Instance();
    ASSERT_NE(profile, nullptr);
    std::vector<std::string> refs;
    // Weapons are found by their key in the table, avatars by the avatar_name in their data, and
    // avatar entries without data are left out.
    for (const auto& [name, weapon] : profile->WeaponData_Set) refs.push_back("Prefabs/UIWeapon/" + name);
    for (const auto& [type, avatar] : profile->AvatarData_Set)
        if (avatar) refs.push_back("Prefabs/UIAvatar/" + avatar->avatar_name);
    // An empty or half-loaded profile would otherwise pass with little or nothing checked.
    ASSERT_GE(refs.size(), 20u);
    for (const std::string& path : refs) {
        SCOPED_TRACE(path);
        engine::GameObject* o = w->Instantiate(path);
        ASSERT_NE(o, nullptr);
        auto* ref = o->GetComponent<SingleTemplateReference>();
        ASSERT_NE(ref, nullptr);
        // The reference holds template paths, not the model itself. Only the files' existence is
        // checked; the model and the effect are not instantiated.
        EXPECT_TRUE(TemplateExists(ref->Instance)) << ref->Instance;
        ASSERT_EQ(ref->Accessory.size(), 1u);
        EXPECT_TRUE(TemplateExists(ref->Accessory[0])) << ref->Accessory[0];
        // Destroyed on each pass so that the instances don't pile up in the world.
        w->Destroy(o);
    }
}
