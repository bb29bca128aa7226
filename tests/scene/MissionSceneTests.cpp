// A mission scene loaded from its file with the real tables and a fresh profile: the driver comes
// up one step per frame from the chosen quest, shows its caption, forces the camera show where the
// quest needs one, refuses quests of no scene kind, and serves the actors (id counters, line of
// sight, auto-aim, loot, pause).
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "audio/EffectScripts.h"
#include "coop/CoopTypes.h"
#include "audio/ObjectPool.h"
#include "audio/ZAudioManager.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyData.h"
#include "enemies/EnemyTarget.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/model/Model.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "player/PlayerController.h"
#include "player/SightBeadScript.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/SceneTypes.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/missions/MissionController.h"
#include "tests/scene/MissionTestWorld.h"
#include "tests/data/StatisticsRecorder.h"
#include "tests/support/TestSupport.h"
#include "ui/UIPanelController.h"
#include "ui/ZUILabel.h"

using engine::Vector3;

namespace {

// Loads mission scenes into a test world, advances them in fixed steps of a thirtieth of a second
// and checks the state their driver exposes. The fixture opens the world and fetches the profile
// and the config; its Load helper then stores a quest in the profile, loads the scene and
// refreshes the pointer to the scene driver, so it comes before any other use of that pointer.
// Table-driven tests load again for each row within the same world. Later tests swap in recording
// mission kinds, and the auto-aim tests call the driver's targeting directly, without advancing
// the world.
constexpr float kFrame = 1.0f / 30.0f;

// An aggregate filled by position in the case tables, so the order of the fields matters. An empty
// brace list gives the defaults: a side quest of kind Cleaner in Depot on day 7, without the
// camera show.
struct QuestSetup {
    std::string scene = "Depot";
    MissionType type = MissionType::Cleaner;
    MissionDayType day_type = MissionDayType::Side;
    bool camera_roam = false;
    int day = 7;
};

// Counts the loading screen's "ready" reports.
int g_ready_reports = 0;
// The hook is given the address of a plain function, which can't capture the fixture, so the count
// lives in a global that SetUp zeroes for each test.
void CountReady() { ++g_ready_reports; }

// Owns the world; the other pointers only refer to objects held elsewhere. The scene pointer stays
// null until a test loads a scene, and is valid only until the next load.
class MissionScene : public ::testing::Test {
protected:
    void SetUp() override {
        g_ready_reports = 0;
        // Installed before the world opens, so a report made at any point of a later load or
        // start-up is counted.
        GameSceneController::finished_loading_hook = &CountReady;
        world = mission_test::OpenMissionWorld("mission_scene");
        profile = GameData::Instance();
        config = GameConfig::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use the profile
        // and the config without checking them again.
        ASSERT_NE(profile, nullptr);
        ASSERT_NE(config, nullptr);
    }
    void TearDown() override {
        // The world goes first, while the hook is still set; the hook is cleared afterwards so
        // that it doesn't carry over into the next test.
        mission_test::CloseMissionWorld(world);
        GameSceneController::finished_loading_hook = nullptr;
    }
    // Writes the quest into the profile as the map does and loads its scene.
    void Load(const QuestSetup& q) {
        auto quest = std::make_shared<QuestInfo>();
        quest->scene_name = q.scene;
        quest->mission_type = q.type;
        quest->mission_day_type = q.day_type;
        quest->camera_roam_enable = q.camera_roam;
        // The quest and the day have to be in the profile before LoadScene, because the load
        // already works on the quest record: the editor mode test finds it rewritten without a
        // single frame run.
        profile->cur_quest_info = quest;
        profile->day_level = q.day;
        // A failed ASSERT returns from this helper only; the calling test is marked failed but
        // runs on.
        ASSERT_TRUE(world->LoadScene(q.scene));
        // Fetched after each load, since the driver of the previous scene must not be used once
        // another scene has replaced it.
        scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
    }
    // Runs frames until the start-up has finished (or a limit).
    void StartUp() {
        // The limit of 40 frames, about 1.3 seconds, turns a start-up that gets stuck into a
        // failed assertion instead of an endless loop.
        for (int i = 0; i < 40 && !scene->Inited(); ++i) Tick();
        ASSERT_TRUE(scene->Inited());
    }
    // A missing panel counts as not shown. ActiveSelf reads the panel's own flag, so the result
    // says nothing about an inactive parent.
    bool Shown(UIPanelController* p) const { return p && p->game_object->ActiveSelf(); }

    std::unique_ptr<engine::World> world;
    GameData* profile = nullptr;
    GameConfig* config = nullptr;
    GameSceneController* scene = nullptr;
};

// Start-up ------------------------------------------------------------------------------------------

TEST_F(MissionScene, ACleanerSideQuestComesUpOneStepPerFrame) {
    // Created before the load so that events sent during loading and start-up are recorded too.
    StatisticsRecorder stats;
    Load({});
    // Each variable takes the index of the first frame after which its object was seen, and -1
    // means not yet. Two steps done in the same frame would get equal numbers and fail the
    // comparisons below.
    int player_frame = -1, pools_frame = -1, kind_frame = -1, inited_frame = -1;
    for (int f = 0; f < 40 && inited_frame < 0; ++f) {
        Tick();
        if (player_frame < 0 && scene->player_controller) player_frame = f;
        if (pools_frame < 0 && scene->boom_l_pool) pools_frame = f;
        if (kind_frame < 0 && scene->mission_controller) kind_frame = f;
        if (inited_frame < 0 && scene->Inited()) inited_frame = f;
    }
    // Rules out -1 for the player. The next comparison then forces the pools to a later frame, and
    // the two equalities fix the kind and the ready state relative to that, so no step can be
    // missing unnoticed.
    ASSERT_GE(player_frame, 0);
    // One step per frame: the pools come after the player, the kind a frame after the pools,
    // and the scene is ready the frame after the kind.
    EXPECT_GT(pools_frame, player_frame);
    EXPECT_EQ(kind_frame, pools_frame + 1);
    EXPECT_EQ(inited_frame, kind_frame + 1);
    EXPECT_EQ(scene->mission_controller->mission_type, MissionType::Cleaner);
    EXPECT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::Gaming);

    // The avatar stands at spawn point 0.
    ASSERT_FALSE(scene->player_spawn_array.empty());
    const Vector3 spawn = scene->player_spawn_array[0]->transform->Position();
    const Vector3 at = scene->player_controller->transform->Position();
    // Only the ground position is compared, within 0.05; the height is left out.
    EXPECT_NEAR(at.x, spawn.x, 0.05f);
    EXPECT_NEAR(at.z, spawn.z, 0.05f);

    // Exactly one report is expected, so both a missing and a repeated one fail.
    EXPECT_EQ(g_ready_reports, 1);
    EXPECT_EQ(scene->music_name, "MusicMap01");
    // The name and the count are checked apart: each Game_Count event must carry a count of 1, and
    // there must be one such event in the whole start-up.
    int game_counts = 0;
    for (const SeenEvent& e : stats.events)
        if (e.action == "Game_Count") {
            ++game_counts;
            EXPECT_EQ(e.data, (nlohmann::json{{"Count", 1}}));
        }
    EXPECT_EQ(game_counts, 1);

    // The info panel of the kind shows, the caption half a second later.
    EXPECT_TRUE(Shown(scene->cur_game_info_panel));
    // Compares pointers: the current panel must be the HUD's own clean_panel object, not just some
    // visible panel.
    EXPECT_EQ(scene->cur_game_info_panel, scene->game_main_panel->clean_panel);
    EXPECT_TRUE(Shown(scene->game_main_panel));
    EXPECT_FALSE(Shown(scene->game_pause_panel));
    Tick(10); // 0.4 s after the kind was added
    EXPECT_EQ(scene->hud.mission_label, "");
    Tick(5); // 0.57 s
    EXPECT_EQ(scene->hud.mission_label, "DAY  7");
    EXPECT_EQ(scene->game_main_panel->mission_day_label->Text(), "DAY  7");
    EXPECT_EQ(scene->hud.icon, "Human_01_icon");
}

TEST_F(MissionScene, ThePoolsHaveTheirNamesCountsAndLives) {
    Load({});
    StartUp();
    const struct {
        // A pointer to member lets one loop read a different pool field per row. It is applied to
        // the scene loaded by this test, so the table itself holds no scene pointers.
        engine::Handle<engine::GameObject> GameSceneController::*field;
        const char* name;
        int index; // into Eff_Accessory, -1 for the guided-missile sight
        int count;
        float life;
    } cases[] = {
        {&GameSceneController::boom_l_pool, "BoomLPool", 0, 1, 3},
        {&GameSceneController::boom_m_pool, "BoomMPool", 1, 3, 3},
        {&GameSceneController::blood_pool, "HitBloodPool", 2, 5, 0.6f},
        {&GameSceneController::fire_line_pool, "FireLinePool", 3, 5, 1},
        {&GameSceneController::level_up_pool, "LevelUpPool", 4, 1, 3},
        {&GameSceneController::pgm_sight_pool, "PgmSightPool", -1, 3, -1},
        {&GameSceneController::ground_stone_pool, "GroundStonePool", 7, 3, 3},
        {&GameSceneController::assault_cartridge_pool, "AssaultCartridgePool", 8, 3, 1},
        {&GameSceneController::shotgun_cartridge_pool, "ShotgunCartridgePool", 9, 2, 1},
        {&GameSceneController::add_item_pool, "AddItemPool", 10, 1, 3},
        {&GameSceneController::stone_boom_pool, "StoneBoomPool", 13, 1, 3},
        {&GameSceneController::stone_boom_g_pool, "StoneBoomGPool", 14, 1, 3},
        {&GameSceneController::hp_add_ring_pool, "HpAddRingPool", 15, 1, 3},
        {&GameSceneController::boom_s_pool, "BoomSPool", 16, 3, 3},
        {&GameSceneController::combo_get_pool1, "ComboGetPool1", 17, 1, 1.5f},
        {&GameSceneController::combo_get_pool2, "ComboGetPool2", 18, 1, 1.5f},
        {&GameSceneController::combo_get_pool3, "ComboGetPool3", 19, 1, 1.5f},
        {&GameSceneController::boom_blood_pool, "BoomBloodPool", 20, 1, 1.5f},
        {&GameSceneController::blood_ground, "BloodGroundPool", 21, 1, 6},
        {&GameSceneController::boom_ion_pool, "BoomIonPool", 22, 3, 3},
    };
    // For each row the pool object must exist and have an ObjectPool, the expected name, the
    // number of prebuilt copies and their life. The ASSERTs end the test at the first missing
    // object, because the lines after them dereference it.
    for (const auto& c : cases) {
        engine::GameObject* obj = (scene->*c.field).Get();
        ASSERT_NE(obj, nullptr) << c.name;
        auto* pool = obj->GetComponent<ObjectPool>();
        ASSERT_NE(pool, nullptr) << c.name;
        EXPECT_EQ(obj->name, c.name);
        EXPECT_EQ(pool->objects.size(), static_cast<size_t>(c.count)) << c.name;
        EXPECT_FLOAT_EQ(pool->life, c.life) << c.name;
        // The source object is compared by identity. Index 0 must be the very first entry of
        // Eff_Accessory, while -1 selects the separate pgm_sight field. The indexes have gaps, so
        // a pool's place in the table can't stand in for its index.
        EXPECT_EQ(pool->obj_ref, c.index < 0 ? scene->pgm_sight : scene->Eff_Accessory[static_cast<size_t>(c.index)])
            << c.name;
        // The size alone would also count empty entries, so each copy is tested as well.
        for (const auto& copy : pool->objects) EXPECT_TRUE(copy) << c.name << ": a copy failed to build";
    }
}

TEST_F(MissionScene, MusicAndCaptionFollowTheSceneAndTheDay) {
    // Side and Tutorial quests show the day number, while Main and Daily quests show a fixed text:
    // the Daily row is on day 12, yet its caption has no 12 in it. Music follows the scene name,
    // and two of the scenes share MusicMap03.
    const struct {
        QuestSetup quest;
        const char* music;
        const char* caption;
    } cases[] = {
        {{"Depot", MissionType::Cleaner, MissionDayType::Side, false, 7}, "MusicMap01", "DAY  7"},
        {{"Church", MissionType::Cleaner, MissionDayType::Main, false, 3}, "MusicMap02", "IMPORTANT MISSION"},
        {{"Junkyard", MissionType::Cleaner, MissionDayType::Daily, false, 12}, "MusicMap03", "DAILY MISSION"},
        {{"GameTutorial", MissionType::Tutorial, MissionDayType::Tutorial, false, 1}, "MusicMap03", "DAY  1"},
    };
    for (const auto& c : cases) {
        Load(c.quest);
        StartUp();
        // The caption is due half a second after the kind is added. The cast truncates, so a
        // quotient rounded to just under 15 gives 14; the two extra frames still make 16, or about
        // 0.53 seconds.
        Tick(static_cast<int>(0.5f / kFrame) + 2);
        EXPECT_EQ(scene->music_name, c.music) << c.quest.scene;
        EXPECT_EQ(scene->hud.mission_label, c.caption) << c.quest.scene;
        EXPECT_EQ(scene->mission_day_type, c.quest.day_type) << c.quest.scene;
    }
}

TEST_F(MissionScene, BossAndResourceQuestsAlwaysOpenWithTheCameraShow) {
    // The second column is what the quest record asks for, the third what must happen. Boss and
    // Npc_Resources turn a false into a true, while Cleaner keeps whatever the record says, which
    // is why it appears with both values.
    const struct {
        MissionType type;
        bool roam_in_record;
        bool show;
        const char* roam_object;
    } cases[] = {
        {MissionType::Boss, false, true, "SceneRoamPath_Boss"},
        {MissionType::Npc_Resources, false, true, "SceneRoamPath_Res"},
        {MissionType::Cleaner, true, true, "SceneRoamPath"},
        {MissionType::Cleaner, false, false, nullptr},
        {MissionType::Time_ALive, false, false, nullptr},
    };
    for (const auto& c : cases) {
        Load({"Depot", c.type, MissionDayType::Side, c.roam_in_record, 7});
        StartUp();
        const std::string what = std::to_string(static_cast<int>(c.type));
        // The driver writes its decision back into the quest record, so the flag is read from the
        // profile and not from the driver.
        EXPECT_EQ(profile->cur_quest_info->camera_roam_enable, c.show) << what;
        if (!c.show) {
            EXPECT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::Gaming) << what;
            // Without a show there is no roam path and nothing to skip, so the remaining checks
            // don't apply to this row.
            continue;
        }
        EXPECT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::CG) << what;
        EXPECT_TRUE(Shown(scene->cg_panel)) << what;
        EXPECT_FALSE(Shown(scene->game_main_panel)) << what;
        ASSERT_TRUE(scene->roam_order) << what;
        // The parent's name tells which of the paths was chosen, since the boss, resource and
        // plain shows each have their own.
        EXPECT_EQ(scene->roam_order->transform->Parent()->game_object->name, c.roam_object);
        // Skipped: play resumes a second after the button, the caption half a second later.
        scene->StopCameraRoam();
        EXPECT_TRUE(scene->IsSkipCg());
        EXPECT_TRUE(scene->enable_boss_spawn);
        // At most 27 frames, so no more than 0.9 seconds since the skip: play must still be held
        // back. The further 0.2 seconds below take the total past one second.
        Tick(static_cast<int>(0.9f / kFrame));
        EXPECT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::CG) << what;
        Tick(static_cast<int>(0.2f / kFrame));
        EXPECT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::Gaming) << what;
        EXPECT_TRUE(Shown(scene->game_main_panel)) << what;
        EXPECT_FALSE(Shown(scene->cg_panel)) << what;
    }
}

TEST_F(MissionScene, EachKindGetsItsInfoPanelAndNpcBar) {
    using Panel = UIPanelController* GameMainPanelController::*;
    // The panels are stored as members of the HUD class rather than as objects, because each load
    // brings a new HUD. A null member stands for a kind without an info panel, and hud->*c.panel
    // is evaluated only when it is set.
    const struct {
        MissionType type;
        Panel panel; // none: no info panel
        bool npc_bar;
    } cases[] = {
        {MissionType::Cleaner, &GameMainPanelController::clean_panel, false},
        {MissionType::Time_ALive, &GameMainPanelController::time_alive_panel, false},
        {MissionType::Npc_Resources, &GameMainPanelController::npc_res_panel, true},
        {MissionType::Npc_Convoy, &GameMainPanelController::npc_convoy_panel, true},
        {MissionType::Boss, &GameMainPanelController::boss_panel, false},
        {MissionType::Tutorial, nullptr, false},
    };
    for (const auto& c : cases) {
        Load({"Depot", c.type, MissionDayType::Side, false, 7});
        StartUp();
        const std::string what = std::to_string(static_cast<int>(c.type));
        GameMainPanelController* hud = scene->game_main_panel;
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(scene->cur_game_info_panel, c.panel ? hud->*c.panel : nullptr) << what;
        // The bar is expected for the two Npc kinds and must be hidden for the rest, so a bar that
        // is merely left on fails too.
        EXPECT_EQ(hud->npc_hp_bar->ActiveSelf(), c.npc_bar) << what;
        EXPECT_EQ(scene->mission_controller->mission_type, c.type) << what;
    }
}

TEST_F(MissionScene, TheGameTypePicksTheSceneBase) {
    const struct {
        GamePlayType type;
        const char* base;
    } cases[] = {{GamePlayType::Normal, "GameSceneBase(Clone)"}, {GamePlayType::Coop, "GameSceneCoopBase(Clone)"}};
    RegisterCoopTypes();  // the coop base carries the coop panels
    for (const auto& c : cases) {
        // Set before the load, because the base object is already looked up straight after it,
        // with no frame in between.
        profile->cur_game_type = c.type;
        // The coop driver finds no room connection held here, and says so; the scene still comes up.
        std::optional<testing_support::ExpectLogError> offline;
        // The optional limits the expectation to the coop row. It is built before Load, so that
        // the message is caught, and destroyed at the end of the iteration.
        if (c.type == GamePlayType::Coop) offline.emplace("ZNetConnection init error!");
        Load({});
        EXPECT_NE(engine::GameObject::Find(c.base), nullptr) << c.base;
        // Finding the base by name shows that it exists; the parent check shows that this driver
        // really belongs to it.
        EXPECT_EQ(scene->game_object->transform->Parent()->game_object->name, c.base);
    }
    // Put back to Normal so that the coop choice doesn't stay in the profile.
    profile->cur_game_type = GamePlayType::Normal;
}

TEST_F(MissionScene, EditorModeReplacesTheKindAndTheShow) {
    // The quest loaded below is an Npc_Convoy without a show, which differs from both editor
    // kinds. Rows one and two therefore pass only if the record was replaced, and row three, with
    // the editor off, only if its editor values were ignored.
    const struct {
        bool enabled;
        int editor_type;
        bool editor_roam;
        MissionType expect_type;
        bool expect_roam;
    } cases[] = {
        {true, static_cast<int>(MissionType::Time_ALive), true, MissionType::Time_ALive, true},
        {true, static_cast<int>(MissionType::Cleaner), false, MissionType::Cleaner, false},
        {false, static_cast<int>(MissionType::Time_ALive), true, MissionType::Npc_Convoy, false},
    };
    for (const auto& c : cases) {
        // Has to precede Load, as the replacement is checked right after loading without running a
        // frame.
        config->editor_mode = {c.enabled, c.editor_type, c.editor_roam};
        Load({"Depot", MissionType::Npc_Convoy, MissionDayType::Side, false, 7});
        EXPECT_EQ(profile->cur_quest_info->mission_type, c.expect_type);
        EXPECT_EQ(profile->cur_quest_info->camera_roam_enable, c.expect_roam);
    }
    // Switches the editor mode off again, so that the last row's settings don't stay in the
    // config.
    config->editor_mode = {};
}

// A quest whose kind no mission scene has, or whose kind is not built yet, stops the start-up and
// goes back to the shop instead of playing a mission that never ends.
TEST_F(MissionScene, AQuestOfNoSceneKindReturnsToTheShop) {
    // Both guards live for the whole test and so cover every row. The second one holds the load of
    // the Loading scene, which keeps the refused scene in place for the checks below.
    testing_support::ExpectLogError no_kind("has no mission kind here");
    testing_support::ExpectSceneLoad no_loading("Loading");
    const struct {
        MissionType type;
        bool unbuilt;
    } cases[] = {{MissionType::None, false},        {MissionType::Coop, false},
                 {MissionType::MainMission, false}, {static_cast<MissionType>(42), false}};
    for (const auto& [type, unbuilt] : cases) {
        int not_built = 0;
        int errors = 0, loads = 0;
        // The hook captures the local counters by reference, so it must be removed before they go
        // out of scope at the end of the iteration.
        const int hook = engine::Log::AddHook([&](engine::LogLevel level, std::string_view text) {
            // Tested before the level filter, so that the message is counted whatever level it is
            // logged at.
            if (text == "scene load held: Loading") ++loads;
            if (level != engine::LogLevel::Error) return;
            if (text.find("has no mission kind") != std::string_view::npos) ++errors;
            if (text.find("(not built yet)") != std::string_view::npos) ++not_built;
        });
        Load({"Depot", type, MissionDayType::Side, false, 7});
        // Twenty frames leave room for an error or a scene request that repeats each frame, which
        // the counts of exactly one would catch.
        Tick(20);
        engine::Log::RemoveHook(hook);
        const std::string what = std::to_string(static_cast<int>(type));
        EXPECT_EQ(errors, 1) << what;
        EXPECT_EQ(not_built, unbuilt ? 1 : 0) << what;
        EXPECT_EQ(loads, 1) << what << ": the loading screen is asked for";
        EXPECT_EQ(profile->loading_to_scene, SceneName::MAIN_SHOP) << what;
        // A refused quest leaves no kind behind, never becomes ready and sends no report to the
        // loading screen.
        EXPECT_EQ(scene->mission_controller, nullptr) << what;
        EXPECT_FALSE(scene->Inited()) << what;
        EXPECT_EQ(g_ready_reports, 0) << what;
        // Cleared so that the next row can't pass on the value left by this one.
        profile->loading_to_scene.clear();
    }
}

TEST_F(MissionScene, ADirectlyOpenedSceneTakesTheDaysFirstQuest) {
    // Loads the scene without the Load helper, which would put a quest into the profile. With none
    // there, the driver has to find one during the load itself.
    profile->cur_quest_info.reset();
    ASSERT_TRUE(world->LoadScene("Depot"));
    scene = GameSceneController::Instance();
    ASSERT_NE(profile->cur_quest_info, nullptr);
    std::vector<QuestInfo> day;
    // Builds the day's list again to learn its first entry. The quest is compared by kind and day
    // type, not by identity, as this list is a separate one.
    profile->SetMapMissionList(day);
    ASSERT_FALSE(day.empty());
    EXPECT_EQ(profile->cur_quest_info->mission_type, day.front().mission_type);
    EXPECT_EQ(profile->cur_quest_info->mission_day_type, day.front().mission_day_type);
}

// Outcome check --------------------------------------------------------------------------------------

TEST_F(MissionScene, ACleanerMissionIsWonAtTheFirstCheckAfterItsLastEnemyLeft) {
    Load({});
    StartUp();
    EnemyController* last = enemy_target::Spawn(*world, {0, 0, -10});
    // The id is arbitrary; what matters is the entry in Enemy_Set. The kind reports itself
    // finished on the next line, yet this one entry has to hold the win back.
    scene->Enemy_Set[99] = last;
    scene->mission_controller->MissionFinished();
    Tick(static_cast<int>(2.0f / kFrame));
    EXPECT_FALSE(scene->mission_check_finished) << "an enemy is still there";
    // Only the set is emptied; the test doesn't destroy the enemy object. This shows that the
    // check goes by the set.
    scene->Enemy_Set.clear();
    const float cleared = static_cast<float>(engine::Time::ScaledTime());
    // Kept so that the later comparison proves a new check ran after the set was emptied, and not
    // one from before it.
    const float check_before = scene->last_check_mission_finished;
    for (int i = 0; i < 60 && !scene->mission_check_finished; ++i) {
        Tick();
        // Won only by a check: the frame it turns true is a frame the check ran.
        if (scene->mission_check_finished) {
            // Both sides are the same scaled time narrowed to float, so exact equality is right
            // here and means that the check ran in this very frame.
            EXPECT_EQ(scene->last_check_mission_finished, static_cast<float>(engine::Time::ScaledTime()));
        }
    }
    ASSERT_TRUE(scene->mission_check_finished);
    EXPECT_GT(scene->last_check_mission_finished, check_before);
    // In the worst case the set empties just after a check. The next check then comes one full
    // interval later, plus up to one frame because checks happen on frame boundaries.
    EXPECT_LE(scene->last_check_mission_finished - cleared, scene->check_mission_rate + kFrame);

    // While paused no check runs.
    Load({});
    StartUp();
    // No enemy is registered in this fresh scene, so the pause is the only thing that can hold
    // back the win during the three seconds below.
    scene->mission_controller->MissionFinished();
    scene->OnGamePause();
    Tick(static_cast<int>(3.0f / kFrame));
    EXPECT_FALSE(scene->mission_check_finished);
    scene->OnGameResume();
    Tick(static_cast<int>(1.2f / kFrame));
    EXPECT_TRUE(scene->mission_check_finished);
}

TEST_F(MissionScene, PauseAndResumeSetTimeScaleVolumesAndPanels) {
    Load({});
    StartUp();
    ZAudioManager* audio = ZAudioManager::instance();
    ASSERT_NE(audio, nullptr);
    scene->OnGamePause();
    // The stops and restores are compared exactly, since time scale and volumes are set to 0 and 1
    // and not faded.
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_EQ(audio->musicVolume(), 0);
    EXPECT_EQ(audio->soundVolume(), 0);
    EXPECT_TRUE(Shown(scene->game_pause_panel));
    EXPECT_FALSE(Shown(scene->game_main_panel));
    scene->OnGameResume();
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(audio->musicVolume(), 1);
    EXPECT_EQ(audio->soundVolume(), 1);
    EXPECT_FALSE(Shown(scene->game_pause_panel));
    EXPECT_TRUE(Shown(scene->game_main_panel));
}

// Services ------------------------------------------------------------------------------------------

TEST_F(MissionScene, IdCountersHandOutInOrderAndFollowTheirSetters) {
    Load({});
    // An empty function marks a counter without a setter. The lambdas read the fixture's scene
    // pointer at the time of the call, so they use the scene loaded above.
    const struct {
        const char* what;
        std::function<int()> next;
        std::function<void(int)> set; // none: no setter
    } cases[] = {
        {"enemy", [&] { return scene->EnemyIndex(); }, [&](int v) { scene->SetEnemyIndex(v); }},
        {"npc", [&] { return scene->NPCIndex(); }, nullptr},
        {"guardian", [&] { return scene->GuardianIndex(); }, nullptr},
        {"wood box", [&] { return scene->WoodBoxIndex(); }, [&](int v) { scene->SetWoodBoxIndex(v); }},
        {"game item", [&] { return scene->GameItemIndex(); }, [&](int v) { scene->SetGameItemIndex(v); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.next(), 0) << c.what;
        EXPECT_EQ(c.next(), 1) << c.what;
        EXPECT_EQ(c.next(), 2) << c.what;
        if (!c.set) continue;
        // The setter takes the next id to hand out, not the last one used: after set(8) the next
        // call returns 8 and leaves the counter at 9.
        c.set(7 + 1); // a remote creation with id 7
        EXPECT_EQ(c.next(), 8) << c.what;
    }
    // Enemy ids were handed out as 0, 1, 2 and, after the setter, 8, so the pending one is 9.
    EXPECT_EQ(scene->GetCurEnemyIndex(), 9);
    EXPECT_EQ(scene->GetCurEnemyIndex(), 9) << "reading does not advance";
}

TEST_F(MissionScene, LineOfSightIsBlockedByTheArenasWalls) {
    Load({});
    Tick(2);
    // The first three rows share the same stretch of z and change only one thing: x = 0 at height
    // 1 meets the inner wall, x = -12 passes its end, and height 4 clears it. Together they pin
    // the wall's extent as well as its presence.
    const struct {
        const char* what;
        Vector3 a, b;
        bool blocked;
    } cases[] = {
        {"through the inner wall", {0, 1, 0}, {0, 1, 12}, true},
        {"past the inner wall's end", {-12, 1, 0}, {-12, 1, 12}, false},
        {"over the inner wall", {0, 4, 0}, {0, 4, 12}, false},
        {"through an outer wall", {0, 1, 25}, {0, 1, 35}, true},
        {"into the floor", {5, 1, 5}, {5, -1, 5}, true},
        {"across the yard", {-20, 1, -20}, {20, 1, -20}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(GameSceneController::CheckBlockBetween(c.a, c.b), c.blocked) << c.what;
}

TEST_F(MissionScene, LootKeepsTheProfilesCashInItsRange) {
    Load({});
    const struct {
        // The rows cover both ends of the range: 99999800 + 500 would be 100000300 and stops at
        // 99999999, while 20 - 50 would be -30 and stops at 0.
        int before, loot, after;
    } cases[] = {{99999800, 500, 99999999}, {100, 50, 150}, {20, -50, 0}, {0, 0, 0}};
    int total = 0;
    for (const auto& c : cases) {
        profile->total_cash = GameDataInt(c.before);
        scene->LootCash(c.loot);
        total += c.loot;
        EXPECT_EQ(profile->total_cash.GetIntVal(), c.after) << c.before << " + " << c.loot;
        // The mission's own total adds the raw amounts and isn't clamped: it runs 500, 550, 500,
        // 500 over the four rows.
        EXPECT_EQ(scene->mission_total_cash, total);
    }
}

TEST_F(MissionScene, KillsAddUpPerTypeAndTheCutSceneLimitEnds) {
    Load({});
    scene->UpdateEnemyDeathInfo(EnemyType::E_ZOMBIE, 1);
    scene->UpdateEnemyDeathInfo(EnemyType::E_ZOMBIE, 2);
    scene->UpdateEnemyDeathInfo(EnemyType::E_CROW, 1);
    EXPECT_EQ(scene->enemy_death_info_set[EnemyType::E_ZOMBIE], 3);
    EXPECT_EQ(scene->enemy_death_info_set[EnemyType::E_CROW], 1);
    scene->StartCgLimit(1.0f);
    EXPECT_TRUE(scene->is_play_cg);
    // About 0.8 seconds, still inside the limit of one second; the next 0.3 bring it to about 1.1,
    // past the limit.
    Tick(static_cast<int>(0.8f / kFrame));
    EXPECT_TRUE(scene->is_play_cg);
    Tick(static_cast<int>(0.3f / kFrame));
    EXPECT_FALSE(scene->is_play_cg);
}

TEST_F(MissionScene, AOneShotSoundPlaysWhereAskedAndGoesAway) {
    Load({});
    const Vector3 at(3, 1, -4);
    engine::GameObject* once = scene->CreateAudioOncePlayer("UI_click", 0.5f, at);
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(once->name, "AudioOnce");
    EXPECT_EQ(once->transform->Position(), at);
    EXPECT_NE(once->transform->Find("Audio/UI_click"), nullptr) << "the event plays on it";
    // A handle turns false once its object is destroyed, whereas the raw pointer would dangle.
    // Only the handle is used after the frames below.
    engine::Handle<engine::GameObject> handle(once);
    // The player was given a life of 0.5 seconds: it must still exist at about 0.4 and be gone at
    // about 0.6.
    Tick(static_cast<int>(0.4f / kFrame));
    EXPECT_TRUE(handle);
    Tick(static_cast<int>(0.2f / kFrame));
    EXPECT_FALSE(handle);
}

// A kind that records what the driver forwards to it.
class RecordingKind : public MissionController {
public:
    float spent = 0;
    int spawn_starts = 0;
    EnemyData boss;
    // Hands out the address of the member, so the test can tell by pointer that the driver passed
    // this record through.
    const EnemyData* MissionBossData() const override { return &boss; }
    void SpendMissionLife(float exp) override { spent += exp; }
    void StartSpawnEnemy() override { ++spawn_starts; }
};

TEST_F(MissionScene, SpawnBudgetAndStartCallsReachOnlyTheirKind) {
    const struct {
        MissionType type;
        float spent;
        // Each start call belongs to one kind: OnStartConvoyed to Npc_Convoy and OnStartTakeRes to
        // Npc_Resources. The spent value of 5 is the sum of the two spawns, 2 + 3, and only
        // Cleaner is charged.
        int starts_convoy, starts_res;
    } cases[] = {
        {MissionType::Cleaner, 5, 0, 0},
        {MissionType::Time_ALive, 0, 0, 0},
        {MissionType::Npc_Convoy, 0, 1, 0},
        {MissionType::Npc_Resources, 0, 0, 1},
        {MissionType::Boss, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Load({"Depot", c.type, MissionDayType::Side, false, 7});
        RecordingKind* kind = scene->game_object->AddComponent<RecordingKind>();
        // The quest and the kind get the same type, so the driver reaches the same answer
        // whichever of them it reads.
        kind->mission_type = c.type;
        scene->mission_controller = kind;
        scene->OnEnemySpawn(2);
        scene->OnEnemySpawn(3);
        EXPECT_FLOAT_EQ(kind->spent, c.spent);
        scene->OnStartConvoyed();
        EXPECT_EQ(kind->spawn_starts, c.starts_convoy);
        // Reset between the two calls; otherwise the convoy's start would be counted again in the
        // second expectation.
        kind->spawn_starts = 0;
        scene->OnStartTakeRes();
        EXPECT_EQ(kind->spawn_starts, c.starts_res);
        // Only a boss mission has a boss to read.
        EXPECT_EQ(scene->GetBossData(), c.type == MissionType::Boss ? &kind->boss : nullptr);
    }
}

// A boss kind whose summon routines count their runs.
class SummonKind : public MissionController {
    ENGINE_COMPONENT(SummonKind, MissionController)
public:
    int fatcook = 0, halloween = 0;
    // Has no suspension point, so one run completes at once and the counter equals the number of
    // times the routine was run.
    engine::Task FatcookSummon() {
        ++fatcook;
        co_return;
    }
    engine::Task HalloweenSummon() {
        ++halloween;
        co_return;
    }
};

} // namespace

// Stands at global scope, which is why the unnamed namespace is closed before it and opened again
// after it. It binds each coroutine to the name by which it can be started.
ENGINE_DEFINE_COMPONENT(SummonKind) {
    b.Method("FatcookSummon", &SummonKind::FatcookSummon);
    b.Method("HalloweenSummon", &SummonKind::HalloweenSummon);
}

namespace {

TEST_F(MissionScene, SummonsRunOnlyInABossMission) {
    const struct {
        MissionType type;
        int runs;
        // A boss mission runs both routines once in silence. Any other kind runs neither and logs
        // one warning per call, hence 2.
        int warnings;
    } cases[] = {{MissionType::Boss, 1, 0}, {MissionType::Cleaner, 0, 2}, {MissionType::Time_ALive, 0, 2}};
    for (const auto& c : cases) {
        Load({"Depot", c.type, MissionDayType::Side, false, 7});
        SummonKind* kind = scene->game_object->AddComponent<SummonKind>();
        kind->mission_type = c.type;
        scene->mission_controller = kind;
        int warnings = 0;
        const int hook = engine::Log::AddHook([&](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Warning &&
                (text == "fatcook summon disenable." || text == "halloween summon disenable."))
                ++warnings;
        });
        scene->FatCookSummon();
        scene->HalloweenSummon();
        // Gives a started routine a frame to run in before the counters are read.
        Tick();
        engine::Log::RemoveHook(hook);
        EXPECT_EQ(kind->fatcook, c.runs);
        EXPECT_EQ(kind->halloween, c.runs);
        EXPECT_EQ(warnings, c.warnings);
    }
}

// Auto-aim -------------------------------------------------------------------------------------------

class AutoAim : public MissionScene {
protected:
    // The base SetUp has to run first, since Load needs the world and the profile it prepares.
    void SetUp() override {
        MissionScene::SetUp();
        Load({});
        StartUp();
        Tick(5); // the camera settles behind the player
        weapon_config = std::make_shared<WeaponConfig>();
        weapon_config->is_auto_lock = true;
        // The record shares this config object, so a test can flip is_auto_lock later and the
        // weapon sees it without being rebuilt.
        record.config = weapon_config;
        record.weapon_type = WeaponType::AssaultRifle;
        weapon = world->CreateObject("Weapon")->AddComponent<WeaponController>();
        // The weapon points at the fixture's own record. TearDown closes the world before the
        // fixture's members are destroyed, so the record outlives its user.
        weapon->weapon_data = &record;
    }
    EnemyController* Enemy(int id, Vector3 at) {
        EnemyController* e = enemy_target::Spawn(*world, at, 100, "E_" + std::to_string(id));
        // Spawning alone is not relied on to register the enemy; the entry in Enemy_Set is made
        // here under the id the test chose.
        scene->Enemy_Set[id] = e;
        return e;
    }
    // Frames of auto-aim without moving the world.
    void Aim(float seconds) {
        // Steps of 0.1 seconds: Aim(0.5f) makes five calls. The small margin stops a sixth one
        // when the float sum ends up slightly below the requested time.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) scene->DoAutoLock(0.1f, weapon);
    }
    // Gives null both when nothing is locked and when the locked object no longer exists.
    ObjectController* Target() const { return scene->auto_lock_target.target_obj.Get(); }

    std::shared_ptr<WeaponConfig> weapon_config;
    WeaponData record;
    WeaponController* weapon = nullptr;
};

TEST_F(AutoAim, ChoosesTheNearestVisibleEnemyOrBox) {
    // The player stands at (0, 0, -20) looking along +z; the inner wall crosses x -8..8 at z 6.
    EnemyController* far = Enemy(1, {0.5f, 0, -4});
    EnemyController* near = Enemy(2, {-0.5f, 0, -8});
    Enemy(3, {0, 0, 12}); // nearer than nothing, but behind the wall
    // Seen from the player, the two visible enemies are about 16 and 12 units away, so the second
    // must win although it was added later.
    Aim(0.5f);
    EXPECT_EQ(Target(), near);
    EXPECT_EQ(scene->auto_lock_target.type, NearestTargetType::Enemy);
    (void)far;

    // A wood box nearer than every enemy wins; a broken one never does.
    scene->ResetAutoLock();
    // The box is 8 units from the player, against about 12 for the nearest enemy.
    WoodBoxController* box = enemy_target::SpawnWoodBox(*world, {0, 0, -12});
    // Adds the box only if it isn't listed yet, so the list doesn't get it twice.
    if (std::find(scene->wood_box_list.begin(), scene->wood_box_list.end(), box->game_object) == scene->wood_box_list.end())
        scene->wood_box_list.emplace_back(box->game_object);
    Aim(0.5f);
    EXPECT_EQ(Target(), box);
    EXPECT_EQ(scene->auto_lock_target.type, NearestTargetType::Box);
    box->OnHit(1000, nullptr, nullptr, box->transform->Position(), {0, 1, 0});
    ASSERT_TRUE(box->Broken());
    // The held box is dropped the frame it breaks, not kept as a lock on empty floor.
    scene->DoAutoLock(0.01f, weapon);
    // The step of 0.01 seconds is far shorter than the half-second test interval, so the lock must
    // have been dropped by a check made on each call.
    EXPECT_EQ(Target(), nullptr);
    scene->ResetAutoLock();
    Aim(0.5f);
    EXPECT_EQ(Target(), near);
}

TEST_F(AutoAim, KeepsItsTargetHalfASecondThenDropsItBehindAWall) {
    // The player's own aiming ran while the room came up; the clock starts here.
    scene->ResetAutoLock();
    EnemyController* first = Enemy(1, {0, 0, -8});
    // About 18 units away against 12 for the first, so it is not chosen while the first can be
    // seen.
    EnemyController* second = Enemy(2, {-3, 0, -2});
    Aim(0.5f);
    ASSERT_EQ(Target(), first);
    // The target walks behind the inner wall: kept until the next test...
    first->transform->SetPosition({0, 0, 12});
    // Aim doesn't tick the world, so the new position is passed to physics by hand before sight is
    // tested again.
    engine::Physics::SyncTransforms();
    // Three steps after the lock stay below the half second; the two steps further down complete
    // it and trigger the new choice.
    Aim(0.3f);
    EXPECT_EQ(Target(), first);
    // ... then dropped and replaced by the nearest visible one.
    Aim(0.2f);
    EXPECT_EQ(Target(), second);
}

TEST_F(AutoAim, DropsADeadTargetAtOnceAndLetsTheWeaponTurnItOff) {
    EnemyController* e = Enemy(1, {0, 0, -8});
    Aim(0.5f);
    ASSERT_EQ(Target(), e);
    e->OnHit(1000, nullptr, nullptr, e->centroid(), {0, 1, 0});
    ASSERT_TRUE(e->IsDead());
    scene->DoAutoLock(0.01f, weapon);
    EXPECT_EQ(Target(), nullptr);
    // Losing the target also puts the crosshair back at the centre, in the same call.
    EXPECT_EQ(scene->SightBead->transform->LocalPosition(), Vector3(0));

    // A weapon without auto-aim leaves the crosshair centred; the guided launcher hides it.
    weapon_config->is_auto_lock = false;
    // A living enemy in plain view, so the missing target can only come from the weapon's setting.
    Enemy(2, {0, 0, -6});
    Aim(0.5f);
    EXPECT_EQ(Target(), nullptr);
    EXPECT_TRUE(scene->SightBead->game_object->ActiveSelf());
    record.weapon_type = WeaponType::PGM;
    weapon_config->is_auto_lock = true;
    Aim(0.5f);
    EXPECT_FALSE(scene->SightBead->game_object->ActiveSelf());
    EXPECT_NE(Target(), nullptr) << "auto-aim still runs for the guided launcher";
}

// Scene colours --------------------------------------------------------------------------------------

TEST_F(MissionScene, OnlyChannelAndLabScenesAreTinted) {
    Load({});
    // Stored as bytes from 0 to 255 and expected below as floats: 255, 0, 0, 255 becomes 1, 0, 0,
    // 1. A scene of the same group without an entry, such as MORBRIK_Other, gets white.
    config->Channel_Scene_Color_Set.Set("MORBRIK_River", engine::Color32{255, 0, 0, 255});
    const struct {
        const char* scene;
        const char* set; // the material set made, none for no tint
        engine::Color colour;
    } cases[] = {
        {"Depot", nullptr, {}},
        {"Church", nullptr, {}},
        {"MORBRIK_River", "ChannelMaterialSet", {1, 0, 0, 1}},
        {"MORBRIK_Other", "ChannelMaterialSet", engine::Color::White()},
        {"Lab_01", "LabMaterialSet", engine::Color::White()},
        {"Somewhere", nullptr, {}},
    };
    // The test relies on this being the same material the tint is written to, so the driver's
    // change can be read back through this pointer.
    auto material = engine::Material::Load("Materials/Scene/SceneTint");
    ASSERT_NE(material, nullptr);
    for (const auto& c : cases) {
        // Black is none of the expected tints, so a material that is still black was not written
        // to, and an earlier row's colour can't be mistaken for this one's.
        material->SetColor("_Color", engine::Color::Black());
        const size_t before = world->ObjectCount();
        // Called directly with a name, so the rows don't need those scenes to be loaded; Depot
        // stays loaded throughout.
        scene->ApplySceneColor(c.scene);
        if (!c.set) {
            // No tint also means that no material set was created, so the number of objects must
            // not change.
            EXPECT_EQ(world->ObjectCount(), before) << c.scene;
            EXPECT_EQ(material->GetColor("_Color"), engine::Color::Black()) << c.scene;
            continue;
        }
        EXPECT_NE(engine::GameObject::Find(std::string(c.set) + "(Clone)"), nullptr) << c.scene;
        EXPECT_EQ(material->GetColor("_Color"), c.colour) << c.scene;
    }
}

} // namespace
