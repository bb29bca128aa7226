// Every name the mission scene looks up exists in each mission scene: the scene config tree, the
// boxes, the crow path, the friendly-character points, the trap with its doors and rails, the
// roam paths, the scene base with its panels and rectangles, every effect template, the material
// sets and the music; and the navigation surface covers the floor round the inner wall.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "audio/EffectScripts.h"
#include "coop/CoopTypes.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "enemies/WoodBoxController.h"
#include "enemies/navigation/SimplePathFinding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "player/GameItemController.h"
#include "player/PhysicsLayer.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"
#include "scene/hud/GamePausePanelController.h"
#include "audio/ZAudioManager.h"
#include "engine/core/Time.h"
#include "ui/ZUIButton.h"
#include "scene/objects/SceneTrapController.h"
#include "scene/hud/GameMainPanelController.h"
#include "tests/support/QuietProfile.h"
#include "tests/support/TestSupport.h"

namespace {

// Every TEST_P below runs once for each scene name listed at the end, with a new fixture object
// each time. SetUp builds a fresh world and loads the scene into it, and the tests reach its
// objects by path, by type or through the scene controller. Nothing a test breaks or destroys in
// the world carries over to the next one.
class ArenaContent : public ::testing::TestWithParam<const char*> {
protected:
    // Order matters: settings, component types and the layer matrix are in place before the world
    // exists, and the world is current and the config and game data checked before the scene
    // loads. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        testing_support::FreshSaveDir("arena_content");
        engine::BuildSettings::Override("platform", "android");
        RegisterMissionSceneTypes();
        RegisterCoopTypes();  // the coop scene base is made too
        engine::Physics::ReloadLayerMatrix();
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        GameConfig::CheckGameConfig();
        testing_support::CheckGameDataQuietly();
        ASSERT_TRUE(world->LoadScene(GetParam()));
        scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        // The world goes first, so that whatever runs while it is destroyed still sees the
        // overridden platform. The overrides are static and would otherwise reach later tests in
        // the same process.
        world.reset();
        engine::BuildSettings::ClearOverrides();
    }
    engine::GameObject* Find(const std::string& path) const { return engine::GameObject::Find(path); }
    std::unique_ptr<engine::World> world;
    // Borrowed from the loaded scene, not owned: it must not be used once the world is reset.
    GameSceneController* scene = nullptr;
};

TEST_P(ArenaContent, EveryLookedUpObjectExistsOnItsLayer) {
    const struct {
        const char* path;
        int layer;    // -1: any
        // A minimum, so a scene may hold more. With 0 the check passes on any object, because a
        // child count is never below 0.
        int children; // at least this many; 0: none needed
    } cases[] = {
        {"Scene_Config/PlayerSpawn", -1, 4},  {"Scene_Config/Nest", -1, 1},     {"Scene_Config/Grave", -1, 1},
        {"Scene_Config/Boss", -1, 1},         {"Scene_Config/CrowPath", -1, 2}, {"Scene_Config/NPC", -1, 6},
        {"Scene_Config/NPC/NpcResSpawn", -1, 0}, {"Scene_Config/NPC/NpcResResource", -1, 0},
        {"Scene_Config/NPC/NpcResHome", -1, 0},  {"Scene_Config/NPC/NpcConvoySpawn", -1, 0},
        {"Scene_Config/NPC/NpcConvoyHome", -1, 0}, {"Scene_Config/NPC/NpcConvoyTriger", -1, 0},
        {"Scene", -1, 1},
        {"Floor", PhysicsLayer::FLOOR, 0},    {"OuterWalls/WallNorth", PhysicsLayer::WALL, 0},
        {"InnerWall", PhysicsLayer::WALL_METAL, 0},
        {"Door_Enter/railing", PhysicsLayer::DYNAMIC_SCENE, 0}, {"Door_Enter/Rail", PhysicsLayer::ENEMY_RAIL, 0},
        {"Door_Exit/railing", PhysicsLayer::DYNAMIC_SCENE, 0},  {"Door_Exit/Rail", PhysicsLayer::ENEMY_RAIL, 0},
        {"SceneRoamPath/CameraRoamOrder", -1, 0}, {"SceneRoamPath_Boss/CameraRoamOrder", -1, 0},
        {"SceneRoamPath_Res/CameraRoamOrder", -1, 0},
        {"ZUI", -1, 1},
    };
    // Every mission scene has its ambush trap but the tutorial, which has none.
    if (std::string(GetParam()) == "GameTutorial") {
        // The trap is kept out of the table because its expected result depends on the scene,
        // while each row must hold in all four.
        EXPECT_EQ(Find("Trap01"), nullptr);
    } else {
        ASSERT_NE(Find("Trap01"), nullptr);
        EXPECT_EQ(Find("Trap01")->Layer(), PhysicsLayer::TRAP_TRIGER);
    }
    for (const auto& c : cases) {
        engine::GameObject* o = Find(c.path);
        // Fatal, because the next checks dereference the object. The softer EXPECTs after it let
        // one run report several wrong layers or child counts.
        ASSERT_NE(o, nullptr) << c.path;
        if (c.layer >= 0) {
            EXPECT_EQ(o->Layer(), c.layer) << c.path;
        }
        EXPECT_GE(o->transform->ChildCount(), c.children) << c.path;
    }
    // Names the driver filters by prefix, and a footprint on every grave.
    for (int i = 0; i < Find("Scene_Config/CrowPath")->transform->ChildCount(); ++i) {
        // rfind with start 0 can match only at the front of the name: "WayPoint02" gives 0, while
        // "OldWayPoint" gives npos and fails.
        EXPECT_EQ(Find("Scene_Config/CrowPath")->transform->GetChild(i)->game_object->name.rfind("WayPoint", 0), 0u);
    }
    for (int i = 0; i < Find("Scene")->transform->ChildCount(); ++i) {
        engine::GameObject* box = Find("Scene")->transform->GetChild(i)->game_object;
        EXPECT_EQ(box->name.rfind("Wood_Box", 0), 0u) << box->name;
        EXPECT_EQ(box->Layer(), PhysicsLayer::WOOD_BOX) << box->name;
        EXPECT_NE(box->GetComponent<WoodBoxController>(), nullptr) << box->name;
    }
    engine::Transform* graves = Find("Scene_Config/Grave")->transform;
    for (int i = 0; i < graves->ChildCount(); ++i) {
        // The scale is the grave's footprint, centred on its position: a scale of 3 on x reaches
        // 1.5 to either side. A scale left at 1 fails here.
        const engine::Vector3 s = graves->GetChild(i)->LocalScale();
        EXPECT_GT(s.x, 1) << "grave " << i;
        EXPECT_GT(s.z, 1) << "grave " << i;
    }
}

TEST_P(ArenaContent, TheSceneBaseWiresTheDriver) {
    // The base is made and its UI root stands at the scene root.
    world->Tick(1.0f / 30);
    EXPECT_EQ(Find("ZUI")->transform->Parent(), nullptr);
    EXPECT_EQ(Find("SceneAwake"), nullptr) << "removes itself";
    // Pointers to void let references of unrelated types share one loop. A failure prints only the
    // index, counted from 0 in the order written here: "reference 8" is zui_camera. Add new
    // entries at the end to keep the numbers steady.
    const void* wired[] = {scene->game_main_panel, scene->game_reward_panel, scene->game_failed_panel,
                           scene->game_pause_panel, scene->cg_panel,         scene->unlock_panel,
                           scene->tutorial_panel,   scene->SightBead,        scene->zui_camera,
                           scene->Auto_Lock_Rect,   scene->PGM_Lock_Rect.Get()};
    for (size_t i = 0; i < std::size(wired); ++i) EXPECT_NE(wired[i], nullptr) << "reference " << i;
    GameMainPanelController* hud = scene->game_main_panel;
    // The loop above only records a null and goes on, so the HUD pointer is tested again, fatally,
    // before its fields are read.
    ASSERT_NE(hud, nullptr);
    const void* panels[] = {hud->clean_panel, hud->time_alive_panel, hud->npc_res_panel, hud->npc_convoy_panel,
                            hud->boss_panel,  hud->npc_hp_bar.Get(),  hud->avatar_icon,   hud->mission_day_label};
    for (size_t i = 0; i < std::size(panels); ++i) EXPECT_NE(panels[i], nullptr) << "HUD reference " << i;
}

TEST_P(ArenaContent, EveryTemplateAndSoundTheDriverMakesExists) {
    // Entries are addressed by position, here 6 and 7, so a list of another length may have
    // shifted them. Being fatal, the check also protects the index 7 used below.
    ASSERT_EQ(scene->Eff_Accessory.size(), 23u);
    // The list ends up with 31 paths: 22 effects, the 7 fixed names and the 2 taken from the scene
    // controller.
    std::vector<std::string> paths;
    for (size_t i = 0; i < scene->Eff_Accessory.size(); ++i)
        if (i != 6) paths.push_back(scene->Eff_Accessory[i]); // item 6 is not used
    for (const char* p : {"Prefabs/ObjectPool", "Prefabs/ChannelMaterialSet", "Prefabs/LabMaterialSet",
                          "SoundEvent/MusicMap01", "SoundEvent/MusicMap02", "SoundEvent/MusicMap03",
                          "Prefabs/Scene/GameSceneCoopBase"})
        paths.push_back(p);
    paths.push_back(scene->pgm_sight);
    paths.push_back(scene->hp_bar_ref);
    // The coop base's driver finds no room connection held here, and says so.
    testing_support::ExpectLogError offline("ZNetConnection init error!");
    for (const std::string& p : paths) {
        ASSERT_FALSE(p.empty());
        engine::GameObject* made = world->Instantiate(p);
        EXPECT_NE(made, nullptr) << p;
        if (made) world->Destroy(made);
    }
    // Item 7 is made a second time because the loop has already destroyed its first copy, and here
    // its two named children are looked up.
    engine::GameObject* stone = world->Instantiate(scene->Eff_Accessory[7]);
    ASSERT_NE(stone, nullptr);
    EXPECT_NE(stone->transform->Find("Groud_Cranny"), nullptr);
    EXPECT_NE(stone->transform->Find("Groud_Stone"), nullptr);
}

TEST_P(ArenaContent, TheNavigationSurfaceLeadsRoundTheInnerWall) {
    auto* surface = engine::GameObject::FindObjectOfType<engine::NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(surface->Mesh(), nullptr);
    engine::NavPath path;
    // The two points lie on opposite sides of the inner wall, both at x = 0, so the direct line
    // between them is blocked.
    ASSERT_TRUE(surface->Mesh()->FindPath({0, 0, 0}, {0, 0, 12}, path));
    // A straight path has two corners, its start and its end. A third one proves at least one
    // turn.
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the wall";
    float widest = 0;
    // The absolute value accepts a way round either end. Corners at x = 0, -8 and 0 give 8 and
    // pass, while a path through a gap at x = 3 gives 3 and fails.
    for (const auto& c : path.corners) widest = std::max(widest, std::abs(c.position.x));
    EXPECT_GT(widest, 7.5f) << "the path goes round an end of the wall";
}

// Every box lists items it can drop by a positive weight each, one of every pick-up kind, and a
// break effect; a box broken in the scene drops one of them just above it and goes.
TEST_P(ArenaContent, WoodBoxesDropTheirListedItemsWhenBroken) {
    // Handles rather than plain pointers, because the first box is destroyed below and the test
    // must still be able to ask whether it is alive.
    std::vector<engine::Handle<WoodBoxController>> boxes;
    engine::Transform* parent = Find("Scene")->transform;
    for (int i = 0; i < parent->ChildCount(); ++i)
        boxes.emplace_back(parent->GetChild(i)->game_object->GetComponent<WoodBoxController>());
    ASSERT_FALSE(boxes.empty());
    for (const auto& box : boxes) {
        SCOPED_TRACE(box->game_object->name);
        // The two lists are parallel: entry i of RateTables is the weight of entry i of Accessory.
        // Equal sizes make the shared index below valid.
        ASSERT_EQ(box->Accessory.size(), box->RateTables.size());
        std::set<ItemType> kinds;
        for (size_t i = 0; i < box->Accessory.size(); ++i) {
            EXPECT_GT(box->RateTables[i], 0) << box->Accessory[i];
            // Made 50 units below the arena's origin, well away from the player and the boxes.
            engine::GameObject* item = world->Instantiate(box->Accessory[i], engine::Vector3(0, -50, 0), {1, 0, 0, 0});
            ASSERT_NE(item, nullptr) << box->Accessory[i];
            EXPECT_EQ(item->Layer(), PhysicsLayer::GAME_ITEM) << box->Accessory[i];
            auto* trigger = item->GetComponent<engine::Collider>();
            ASSERT_NE(trigger, nullptr) << box->Accessory[i];
            EXPECT_TRUE(trigger->IsTrigger()) << box->Accessory[i];
            auto* controller = item->GetComponent<GameItemController>();
            ASSERT_NE(controller, nullptr) << box->Accessory[i];
            // A set, so several items of the same kind count once. The comparison after the loop
            // fails on a missing kind as well as on an extra one.
            kinds.insert(controller->item_type);
            // Each sample has to go, because the end of this test expects exactly one
            // GameItemController in the world.
            world->Destroy(item);
        }
        EXPECT_EQ(kinds, (std::set<ItemType>{ItemType::Hp, ItemType::Gold, ItemType::Bullet_PrimaryWeapon}));
        engine::GameObject* eff = world->Instantiate(box->box_break_eff, engine::Vector3(0, -50, 0), {1, 0, 0, 0});
        ASSERT_NE(eff, nullptr) << box->box_break_eff;
        world->Destroy(eff);
    }
    world->Tick(1.0f / 30);
    WoodBoxController* box = boxes[0].Get();
    ASSERT_NE(box, nullptr);
    // Copied before the hit, since the box no longer exists when the item's position is compared
    // with it.
    const engine::Vector3 at = box->transform->Position();
    // With 1 hp the single hit of damage 1 below is just enough to break the box.
    EXPECT_FLOAT_EQ(box->cur_hp, 1);
    box->OnHit(1, nullptr, nullptr, at, {0, 1, 0});
    ASSERT_TRUE(box->Broken());
    for (int i = 0; i < 3; ++i) world->Tick(1.0f / 30);
    EXPECT_FALSE(boxes[0].IsAlive());
    const auto items = engine::GameObject::FindObjectsOfType<GameItemController>();
    ASSERT_EQ(items.size(), 1u);
    const engine::Vector3 p = items[0]->transform->Position();
    EXPECT_NEAR(p.x, at.x, 1e-4);
    EXPECT_NEAR(p.z, at.z, 1e-4);
    // For a box at y = 0 the item must lie between 0.5 and 0.85. The lower bound allows 1e-4 for
    // rounding.
    EXPECT_GE(p.y, at.y + 0.5f - 1e-4);
    EXPECT_LE(p.y, at.y + 0.85f) << "it stays within the player's reach";
}

// The crows' waypoints: each lists its links, every link is a clear flight, and a search from
// any waypoint reaches any other along listed links.
TEST_P(ArenaContent, TheCrowPathLinksEveryWaypointByClearFlights) {
    std::vector<engine::Handle<engine::GameObject>> way_points;
    engine::Transform* path = Find("Scene_Config/CrowPath")->transform;
    for (int i = 0; i < path->ChildCount(); ++i) way_points.emplace_back(path->GetChild(i)->game_object);
    world->Tick(1.0f / 30);
    ASSERT_GE(way_points.size(), 2u);
    // Only walls and floor block a flight. Wooden boxes have their own layer, which is not in this
    // mask, so a box under a link does not count.
    constexpr int walls = PhysicsLayer::Mask(PhysicsLayer::WALL, PhysicsLayer::TRANSPARENT_WALL, PhysicsLayer::WALL_METAL,
                                             PhysicsLayer::WALL_WOOD, PhysicsLayer::FLOOR);
    std::vector<WayPointScript*> points;
    for (const auto& h : way_points) {
        auto* w = h->GetComponent<WayPointScript>();
        ASSERT_NE(w, nullptr) << h->name;
        EXPECT_FALSE(w->nodes.empty()) << h->name;
        for (const auto& n : w->nodes) {
            // Fatal, because an empty link would be dereferenced by the line cast that follows.
            ASSERT_TRUE(n) << h->name;
            EXPECT_FALSE(engine::Physics::Linecast(w->transform->Position(), n->transform->Position(), walls))
                << h->name << " to " << n->game_object->name;
        }
        points.push_back(w);
    }
    SimplePathFinding finder;
    finder.InitPath(way_points);
    // All ordered pairs are searched, so links that lead only one way are caught. A waypoint is
    // also paired with itself, and that search must return a path too.
    for (WayPointScript* from : points)
        for (WayPointScript* to : points) {
            const auto path = finder.SearchPath(from, to);
            ASSERT_FALSE(path.empty());
            // The path comes back goal first: from A to C by way of B it reads C, B, A. Code that
            // follows it has to walk it from the back.
            EXPECT_EQ(path.back(), from->transform) << from->game_object->name << " to " << to->game_object->name;
            EXPECT_EQ(path.front(), to->transform);
            // The parent links are stored on the shared waypoints, so they are cleared to start
            // every search from the same state.
            for (WayPointScript* w : points) w->parent = nullptr;
        }
    // Crows enter at the first waypoint and fly at its height: above the inner wall.
    EXPECT_GT(way_points[0]->transform->Position().y, 3.0f);
}

// The trap's doors, their barriers open at height 4 with a rail trigger each, and an area that
// lies on the arena's floor inside its walls.
TEST_P(ArenaContent, TheTrapHasTwoDoorsWithRailsAndAnAreaOnTheFloor) {
    // The skip returns from the test here. Without it the lookup of "Trap01" below would give null
    // in the tutorial and be dereferenced.
    if (std::string(GetParam()) == "GameTutorial") GTEST_SKIP() << "the tutorial has no trap";
    world->Tick(1.0f / 30);
    auto* trap = Find("Trap01")->GetComponent<SceneTrapController>();
    ASSERT_NE(trap, nullptr);
    for (const auto* door_obj : {trap->Enter_door.Get(), trap->Exit_door.Get()}) {
        ASSERT_NE(door_obj, nullptr);
        auto* door = door_obj->GetComponent<SceneDoorController>();
        ASSERT_NE(door, nullptr) << door_obj->name;
        ASSERT_TRUE(door->trap_door) << door_obj->name;
        // The height is local, measured from the door object, so the check holds wherever the door
        // stands.
        EXPECT_EQ(door->trap_door->transform->LocalPosition(), engine::Vector3(0, SceneDoorController::kOpenHeight, 0));
        ASSERT_TRUE(door->enemy_rail) << door_obj->name;
        EXPECT_EQ(door->enemy_rail->game_object->Layer(), PhysicsLayer::ENEMY_RAIL);
    }
    const engine::Vector3 at = trap->transform->Position(), s = trap->transform->LocalScale();
    EXPECT_GT(s.x, 1);
    EXPECT_GT(s.z, 1);
    // The area is centred on the trap and as wide as its scale: centre x = 10 with scale 6 has its
    // corners at 7 and 13.
    for (float dx : {-0.5f, 0.5f})
        for (float dz : {-0.5f, 0.5f}) {
            const engine::Vector3 corner = at + engine::Vector3(dx * s.x, 0, dz * s.z);
            // The ray starts 1 above the corner and runs 2 down, so the floor may lie up to 1
            // above or below the trap's own height. Only the floor layer can answer it.
            EXPECT_TRUE(engine::Physics::Raycast(corner + engine::Vector3(0, 1, 0), {0, -1, 0}, 2,
                                                 PhysicsLayer::Mask(PhysicsLayer::FLOOR)))
                << "corner " << dx << " " << dz << " stands on the floor";
        }
}

// Paused with the music off, the panel shows the music switch released and the sound switch
// pressed, and changes no setting.
TEST_P(ArenaContent, ThePausePanelOpensShowingTheSettingsWithoutChangingThem) {
    world->Tick(1.0f / 30);
    auto* pause = dynamic_cast<GamePausePanelController*>(scene->game_pause_panel);
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(pause->music_button, nullptr);
    ASSERT_NE(pause->sound_button, nullptr);
    ZAudioManager* audio = ZAudioManager::instance();
    ASSERT_NE(audio, nullptr);
    audio->isMusicOn(false);
    audio->isSoundOn(true);
    // Both buttons start opposite to the settings made above, so the test passes only if opening
    // the panel really sets them.
    pause->music_button->m_bPressed = true;
    pause->sound_button->m_bPressed = false;
    GameData* profile = GameData::Instance();
    // A marker value: if opening the panel wrote its own sensitivity to the profile, the
    // comparison at the end would show it.
    profile->sensitivity_ratio = 0.7f;
    scene->OnGamePause();
    EXPECT_FALSE(pause->music_button->m_bPressed);
    EXPECT_TRUE(pause->sound_button->m_bPressed);
    EXPECT_FALSE(audio->isMusicOn());
    EXPECT_TRUE(audio->isSoundOn());
    EXPECT_FLOAT_EQ(profile->sensitivity_ratio, 0.7f);
    // The time scale is static and outlives this world, so it is put back to normal speed for the
    // tests that follow.
    engine::Time::SetTimeScale(1);
}

// Eight tests over four scenes make 32 cases, of which the tutorial's trap test skips itself. The
// lambda ends each case's name with the scene, as in
// "MissionScenes/ArenaContent.TheSceneBaseWiresTheDriver/Depot". GoogleTest takes only letters,
// digits and underscores there, so a scene name with other characters needs converting first.
INSTANTIATE_TEST_SUITE_P(MissionScenes, ArenaContent, ::testing::Values("Depot", "Church", "Junkyard", "GameTutorial"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
