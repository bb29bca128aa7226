// The tutorial kind and its guide overlay on the shipped tutorial arena, played by the scripted
// player of tests/scene/TutorialRun.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/ZAudioManager.h"
#include "data/GameData.h"
#include "engine/core/World.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/missions/TutorialMissionController.h"
#include "tests/scene/TutorialRun.h"
#include "tests/support/TestSupport.h"
#include "ui/ZUIButton.h"
#include "ui/ZUIControl.h"
#include "ui/ZUIJoystick.h"

namespace {

using tutorial_run::Page;
using tutorial_run::TutorialRun;

const char* const kMove = "Touch this area to move your avatar.";
const char* const kRotate = "Touch this area to rotate your avatar.";
const char* const kKill = "Kill this zombie to gain power!";
const char* const kFire = "Touch the firestick to fire!";
const char* const kSkill = "Touch the skillstick to use skills!";
const char* const kTreasure =
    "Now let's hunt treasures. Try to explore boxes in this scene and destroy them to get treasures.";
const char* const kOver = "Congratulations, you've finished this tutorial! Now begin your journey to kill zombies.";

std::vector<std::string> Texts(const std::vector<Page>& pages) {
    std::vector<std::string> out;
    for (const Page& p : pages) out.push_back(p.text);
    return out;
}

TEST(TutorialRun, TheScriptedPlayerWinsTheTutorialPageByPage) {
    TutorialRun t;
    ASSERT_TRUE(t.run.Loaded());
    GameData* profile = t.run.Profile();
    ASSERT_TRUE(profile->is_enter_tutorial) << "a fresh profile starts in the tutorial";
    GameSceneController* scene = t.run.Scene();
    ASSERT_TRUE(t.RunUntil([&] { return scene->mission_won; })) << "no win in " << t.run.Frames() << " frames";
    ASSERT_NE(dynamic_cast<TutorialMissionController*>(scene->mission_controller), nullptr);

    EXPECT_EQ(Texts(t.pages), (std::vector<std::string>{kMove, kRotate, kKill, kFire, kSkill, kTreasure, kOver}));
    ASSERT_EQ(t.pages.size(), 7u);
    for (const Page& p : t.pages) {
        EXPECT_EQ(p.time_scale_shown, 0) << p.text << ": a page stops game time";
        EXPECT_GE(p.dismissed_frame, p.shown_frame + 10) << p.text << ": shown until its button is tapped";
    }
    // The zombie comes out one frame after the move page and stands still until both control
    // pages are gone.
    const Page &move = t.pages[0], &rotate = t.pages[1], &kill = t.pages[2];
    EXPECT_EQ(move.zombie_sqr_distance, -1) << "no enemy before the first page";
    EXPECT_GE(rotate.zombie_sqr_distance, 0) << "the zombie is out while the rotate page shows";
    EXPECT_EQ(rotate.zombie_at, rotate.zombie_at_last);
    // Pointed out on the frame it first comes within about 17.3 units, having walked from the
    // far nest (about 53 units away).
    EXPECT_LT(kill.zombie_sqr_distance, TutorialMissionController::kNearSqrDistance);
    EXPECT_GT(kill.zombie_sqr_distance, 14.0f * 14.0f);
    EXPECT_GT(kill.shown_frame, rotate.dismissed_frame + 3 * 30) << "three seconds of play after the pages";
    // The kill page runs straight into the fire and skill pages.
    EXPECT_EQ(t.pages[3].shown_frame, kill.dismissed_frame);
    EXPECT_EQ(t.pages[4].shown_frame, t.pages[3].dismissed_frame);

    // The arrow went with the skill page; the fire stick and skill button are back where they
    // were and work again.
    GuideController* guide = t.Guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->Arrow->ActiveSelf());
    EXPECT_FALSE(guide->game_object->ActiveSelf());
    engine::Transform* hud = scene->game_main_panel->transform;
    engine::Transform* fire = hud->Find(GuideController::kFireStick);
    engine::Transform* skill = hud->Find(GuideController::kSkillStick);
    ASSERT_TRUE(fire && skill);
    EXPECT_TRUE(fire->game_object->GetComponent<ZUIControl>()->IsEnabled());
    EXPECT_FALSE(skill->game_object->GetComponent<ZUIButton>()->m_bDisable);
    EXPECT_EQ(fire->LocalPosition(), engine::Vector3(50, -80, -1));
    EXPECT_TRUE(scene->game_main_panel->game_object->ActiveSelf()) << "the fire page shows the HUD again";

    // The treasure page once the zombie is gone, the closing page on the pick-up, and the kind's
    // end one second of game time after that page was tapped away.
    const Page &treasure = t.pages[5], &over = t.pages[6];
    EXPECT_EQ(treasure.zombie_sqr_distance, -1) << "the arena was empty";
    EXPECT_EQ(t.over_set_frame, over.dismissed_frame);
    ASSERT_GE(t.finished_frame, 0);
    EXPECT_NEAR((t.finished_frame - over.dismissed_frame) * cleaner_run::kFrame, 1.0f, 2 * cleaner_run::kFrame);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(t.volume_after_last_page, 1);
    EXPECT_FALSE(profile->is_enter_tutorial) << "the win takes the profile out of the tutorial";
}

TEST(TutorialRun, WithNoNestItLogsAndSkipsTheZombieAndItsPages) {
    testing_support::ExpectLogError expected("the scene has no Scene_Config/Nest");
    TutorialRun t;
    ASSERT_TRUE(t.run.Loaded());
    // The arena without its nests, before the kind looks for them.
    engine::GameObject* nests = engine::GameObject::Find("Scene_Config/Nest");
    ASSERT_NE(nests, nullptr);
    for (engine::Transform* nest : std::vector<engine::Transform*>(nests->transform->Children()))
        nest->SetParent(nullptr);
    GameSceneController* scene = t.run.Scene();
    ASSERT_TRUE(t.RunUntil([&] { return scene->mission_won; }));
    EXPECT_EQ(Texts(t.pages), (std::vector<std::string>{kMove, kRotate, kTreasure, kOver}));
    EXPECT_EQ(t.run.peak_enemies, 0);
    EXPECT_TRUE(scene->game_main_panel->game_object->ActiveSelf()) << "the HUD comes back without the fire page";
}

TEST(TutorialRun, AZombieGoneBeforeItCameNearLeavesOutTheKillPagesInsteadOfWaitingForEver) {
    TutorialRun t;
    ASSERT_TRUE(t.run.Loaded());
    GameSceneController* scene = t.run.Scene();
    // Walking in, still far off, it dies to something other than the player.
    EnemyController* zombie = nullptr;
    ASSERT_TRUE(t.RunUntil([&] {
        if (t.pages.size() < 2 || t.pages[1].dismissed_frame < 0 || t.run.Frames() < t.pages[1].dismissed_frame + 60)
            return false;
        for (const auto& [id, actor] : scene->Enemy_Set) zombie = dynamic_cast<EnemyController*>(actor);
        return zombie != nullptr;
    }));
    ASSERT_GT(zombie->SqrDistanceFromPlayer(), TutorialMissionController::kNearSqrDistance);
    zombie->OnMissionOverDead(nullptr, zombie->transform->Position(), {0, 1, 0});
    ASSERT_TRUE(t.RunUntil([&] { return scene->mission_won; }));
    EXPECT_EQ(Texts(t.pages), (std::vector<std::string>{kMove, kRotate, kTreasure, kOver}));
    EXPECT_TRUE(scene->game_main_panel->game_object->ActiveSelf());
}

TEST(TutorialRun, APageIgnoresAllButTheTapAndOnlyTheTutorialShowsTheClosingPage) {
    TutorialRun t;
    t.tap_pages = false;
    ASSERT_TRUE(t.run.Loaded());
    ASSERT_TRUE(t.RunUntil([&] { return t.PageShown(); }));
    GuideController* guide = t.Guide();
    ASSERT_EQ(guide->Content->Text(), kMove);
    EXPECT_TRUE(guide->Area->ActiveSelf());
    EXPECT_FALSE(t.run.Scene()->game_main_panel->game_object->ActiveSelf()) << "the HUD waits for the fire page";
    EXPECT_EQ(guide->Event_button->transform->LocalPosition(), engine::Vector3(-240, 120, -6));
    EXPECT_EQ(guide->game_object->transform->LocalPosition(), engine::Vector3(0, 0, -100));
    EXPECT_EQ(ZAudioManager::instance()->musicVolume(), 0);
    for (int type : {1, 2, 4}) {
        guide->OnSkipEvent(ZUIEvent{nullptr, type, 0, 0, {}});
        EXPECT_EQ(guide->Content->Text(), kMove) << "event type " << type;
    }
    // Another text does nothing; the closing page takes over at once, even this early.
    GuideController::TriggerGuide("Tutorial");
    EXPECT_EQ(guide->Content->Text(), kMove);
    GuideController::TriggerGuide("Tutorial Over");
    EXPECT_EQ(guide->Content->Text(), kOver);
    guide->OnSkipEvent(ZUIEvent{nullptr, GuideController::kClick, 0, 0, {}});
    EXPECT_TRUE(t.run.Scene()->tutorial_ui_over);
    EXPECT_FALSE(guide->game_object->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST(TutorialRun, OutsideTheTutorialAPickUpShowsNoPage) {
    cleaner_run::ScriptedCleanerRun run(cleaner_run::Options{.seed = 3});
    ASSERT_TRUE(run.Loaded());
    for (int i = 0; i < 90; ++i) run.Frame();
    GuideController::TriggerGuide("Tutorial Over");
    EXPECT_EQ(engine::GameObject::Find("ZUI/ZUIControls/GuideUI(Clone)"), nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(run.Scene()->tutorial_ui_over);
}

} // namespace
