// The wave loop every wave-fighting mission kind shares: which waves a day level gets, which
// grave a spawn goes to, the pace of a line, the enemy cap, the stop test and scenes with empty
// or missing spawn data.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "audio/ObjectPool.h"
#include "data/GameData.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "scene/QuestInfo.h"
#include "scene/missions/MissionController.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/support/TestSupport.h"

namespace enemies_test {
namespace {

using engine::Vector3;

// One line of a wave: how many of a type come, and from which kind of point.
EnemySpawnInfo Line(EnemyType type, int count, SpawnFromType from) {
    EnemySpawnInfo line;
    line.EType(type);
    line.Count(count);
    line.From(from);
    return line;
}

// Builds a wave list from nested braces, the outer level being waves and the inner one their
// lines. The returned row owns the list, while RunWaves is given a bare pointer, so a test keeps
// the row in a local for as long as the frames run.
ConfigRow<EnemyWaveInfoList> Waves(std::vector<std::vector<EnemySpawnInfo>> waves) {
    auto list = std::make_shared<EnemyWaveInfoList>();
    std::vector<EnemyWaveInfo> all;
    for (const auto& lines : waves) all.push_back(EnemyWaveInfo{lines});
    list->wave_info_list = all;
    return list;
}

// A kind that records its spawn calls instead of making enemies.
class RecordingKind : public MissionController {
    ENGINE_COMPONENT(RecordingKind, MissionController)
public:
    // One spawn request as the loop made it. The point is null when the loop found no grave, and
    // the time is scaled game time, which the pace checks subtract.
    struct Call {
        EnemyType type;
        bool nest;
        engine::GameObject* point;
        double time;
    };
    std::vector<Call> calls;
    // Makes nothing and returns a fixed weight of 1, so no enemy comes to count towards the cap.
    float SpwanZombiesFromGrave(EnemyType type, engine::GameObject* grave) override {
        calls.push_back({type, false, grave, engine::Time::ScaledTime()});
        return 1;
    }
    float SpwanZombiesFromNest(EnemyType type, engine::GameObject* nest) override {
        calls.push_back({type, true, nest, engine::Time::ScaledTime()});
        return 1;
    }
};

class WaveLoopTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        (void)RecordingKind::StaticType();
        kind = world->CreateObject("Kind")->AddComponent<RecordingKind>();
    }
    // Appends to the given list as well as creating the object, so the order of calls is the order
    // the loop and the tie rule see.
    engine::GameObject* Point(const char* name, const Vector3& at, std::vector<engine::Handle<engine::GameObject>>& list) {
        engine::GameObject* g = world->CreateObject(name);
        g->transform->SetPosition(at);
        list.push_back(g);
        return g;
    }
    RecordingKind* kind = nullptr;
};

// Days between two keys go up, not down: day 2 takes key 5 and not key 1. Past the last key, day
// 11 and day 400 both take key 10.
TEST_F(WaveLoopTest, TheDayLevelTakesTheSmallestKeyNotBelowItAndTheLastKeyAboveAll) {
    MissionController::WaveTable table;
    table.Set(1, Waves({{Line(EnemyType::E_ZOMBIE, 1, SpawnFromType::Grave)}}));
    table.Set(5, Waves({{Line(EnemyType::E_NURSE, 1, SpawnFromType::Grave)}}));
    table.Set(10, Waves({{Line(EnemyType::E_CROW, 1, SpawnFromType::Grave)}}));
    const struct {
        int day;
        int key;
    } cases[] = {{0, 1}, {1, 1}, {2, 5}, {5, 5}, {6, 10}, {10, 10}, {11, 10}, {400, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(MissionController::ChooseWaveList(table, c.day), table.Find(c.key)->get()) << "day " << c.day;
    // An empty table has no last key to fall back on, so the answer is null.
    EXPECT_EQ(MissionController::ChooseWaveList(MissionController::WaveTable{}, 3), nullptr);
}

// The second wave repeats the zombie and the nurse from other points, yet adds only the crow: a
// type counts once whatever its wave, count or origin.
TEST_F(WaveLoopTest, TheTypeListHoldsEachTypeOnceInOrderOfFirstAppearance) {
    auto list = Waves({{Line(EnemyType::E_NURSE, 3, SpawnFromType::Grave), Line(EnemyType::E_ZOMBIE, 2, SpawnFromType::Nest)},
                       {Line(EnemyType::E_ZOMBIE, 1, SpawnFromType::Grave), Line(EnemyType::E_CROW, 1, SpawnFromType::Nest),
                        Line(EnemyType::E_NURSE, 1, SpawnFromType::Nest)}});
    EXPECT_EQ(MissionController::WaveEnemyTypes(list.get()),
              (std::vector<EnemyType>{EnemyType::E_NURSE, EnemyType::E_ZOMBIE, EnemyType::E_CROW}));
    // A missing list is a permitted input and gives no types.
    EXPECT_TRUE(MissionController::WaveEnemyTypes(nullptr).empty());
}

// The limit lies between 99.9 and 100 units, with 100 itself already too far. In the height case
// the grave 9 units straight up loses to the one 5 units aside; measured on the ground alone it
// would have won at distance 0.
TEST_F(WaveLoopTest, TheClosestGraveIsWithinAboutAHundredUnitsAndTiesKeepTheEarlier) {
    const struct {
        const char* name;
        std::vector<Vector3> graves;
        int chosen;  // index, -1 for none
    } cases[] = {
        {"nearest wins", {{10, 0, 0}, {3, 0, 0}, {-5, 0, 0}}, 1},
        {"a tie keeps the earlier", {{0, 0, 4}, {4, 0, 0}}, 0},
        {"height counts", {{0, 9, 0}, {5, 0, 0}}, 1},
        {"99.9 units away is close enough", {{99.9f, 0, 0}}, 0},
        {"100 units away is too far", {{100, 0, 0}, {0, 0, -120}}, -1},
        {"no graves", {}, -1},
    };
    for (const auto& c : cases) {
        // Graves of earlier cases stay in the world but leave the list, and the search goes by the
        // list.
        kind->zombie_grave_array.clear();
        std::vector<engine::GameObject*> made;
        for (const Vector3& at : c.graves) made.push_back(Point("Grave", at, kind->zombie_grave_array));
        // The test for a negative index comes first, so made is never indexed with -1.
        engine::GameObject* want = c.chosen < 0 ? nullptr : made[c.chosen];
        EXPECT_EQ(kind->FindClosedGrave({0, 0, 0}), want) << c.name;
    }
}

// Traced: nest calls at 0 to 0.4 s, the last wait ends at 0.5, one line interval leads to 1.5,
// grave calls follow at 1.5 and 1.6, their last wait ends at 1.7, and line and wave intervals lead
// to 5.7, where the second wave begins.
TEST_F(WaveLoopTest, ALineSpawnsEveryTenthOfASecondThenWaitsItsIntervals) {
    engine::GameObject* nest = Point("Nest", {2, 0, 0}, kind->zombie_nest_array);
    engine::GameObject* grave = Point("Grave", {5, 0, 0}, kind->zombie_grave_array);
    auto list = Waves({{Line(EnemyType::E_ZOMBIE, 5, SpawnFromType::Nest), Line(EnemyType::E_NURSE, 2, SpawnFromType::Grave)}});
    const double start = engine::Time::ScaledTime();
    // The arguments are the list, then the wave interval and the line interval in that order, the
    // stop test, and a callback for an early stop, which may be left empty.
    kind->StartCoroutine(kind->RunWaves({list.get(), {3.0f, 1.0f}, [] { return false; }, {}}));
    // Six seconds reach just past the second wave's start at 5.7 s, and the fine step keeps the
    // lateness of each wait small.
    Run(6.0f, 0.01f);
    ASSERT_GE(kind->calls.size(), 8u);  // into the second wave
    // Every wait ends on the first frame past its time, so each may run one 0.01 s frame long.
    const auto slack = [](int waits) { return 0.011 * waits + 0.005; };
    // Call i comes after i waits, so its allowed lateness grows with i.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(kind->calls[i].nest);
        EXPECT_EQ(kind->calls[i].point, nest);
        EXPECT_NEAR(kind->calls[i].time - start, 0.1 * i, slack(i)) << i;
    }
    // The grave line starts one line interval after the nest line's last wait.
    EXPECT_NEAR(kind->calls[5].time - start, 0.5 + 1.0, slack(6));
    EXPECT_EQ(kind->calls[5].point, grave);
    EXPECT_EQ(kind->calls[6].type, EnemyType::E_NURSE);
    // The next wave follows the line interval and the wave interval.
    EXPECT_NEAR(kind->calls[7].time - start, 1.5 + 0.2 + 1.0 + 3.0, slack(10));
}

TEST_F(WaveLoopTest, ThirtyTwoRegisteredEnemiesHoldSpawningLookingOnceASecond) {
    Point("Nest", {2, 0, 0}, kind->zombie_nest_array);
    // The entries are null, so it is the number of registered ids that holds the spawning, not the
    // state of the enemies behind them.
    for (int id = 0; id < MissionController::MISSION_ENEMY_LIMIT; ++id) scene->Enemy_Set[id] = nullptr;
    auto list = Waves({{Line(EnemyType::E_ZOMBIE, 2, SpawnFromType::Nest)}});
    // Both intervals are zero, so a delay seen here can come only from the cap.
    kind->StartCoroutine(kind->RunWaves({list.get(), {0, 0}, [] { return false; }, {}}));
    // Long enough for several looks, all of which must find the set full.
    Run(2.5f, 0.05f);
    EXPECT_TRUE(kind->calls.empty());
    // One entry fewer puts the count just below the limit, which is enough to let the line go on.
    scene->Enemy_Set.erase(0);
    const double freed = engine::Time::ScaledTime();
    Run(1.2f, 0.05f);
    ASSERT_FALSE(kind->calls.empty());
    // The next look is on the once-a-second beat, not at once.
    EXPECT_GT(kind->calls[0].time - freed, 0.2);
    // One second between looks plus one frame of 0.05 s.
    EXPECT_LE(kind->calls[0].time - freed, 1.05);
    // Takes the remaining null entries out before the fixture is torn down.
    scene->Enemy_Set.clear();
}

// With three calls made at 0, 0.1 and 0.2 s, the stop test ends the zombie line and keeps the
// nurse line from adding a call. The intervals of 1 s and 2 s are still waited out before RunWaves
// returns.
TEST_F(WaveLoopTest, TheStopTestEndsTheLineThenOneLineAndOneWaveIntervalLater) {
    Point("Nest", {2, 0, 0}, kind->zombie_nest_array);
    auto list = Waves({{Line(EnemyType::E_ZOMBIE, 10, SpawnFromType::Nest), Line(EnemyType::E_NURSE, 10, SpawnFromType::Nest)}});
    int early_stops = 0;
    bool done = false;
    // The coroutine reaches its captures through the lambda object, so run, like the locals it
    // refers to, has to live until the last frame of the test.
    auto run = [&]() -> engine::Task {
        co_await kind->RunWaves({list.get(), {2.0f, 1.0f}, [&] { return kind->calls.size() >= 3; }, [&] { ++early_stops; }});
        done = true;
    };
    kind->StartCoroutine(run());
    // Ends at 3.3 s with the loop still waiting; the further 0.4 s must see it finish.
    Run(0.5f + 1.0f + 2.0f - 0.2f, 0.01f);
    EXPECT_EQ(kind->calls.size(), 3u);
    EXPECT_FALSE(done);
    Run(0.4f, 0.01f);
    EXPECT_TRUE(done);
    EXPECT_EQ(kind->calls.size(), 3u);
    // The callback may be called more than once, so only a lower bound is checked.
    EXPECT_GE(early_stops, 1);
}

// Graves 100 units or more from the player are never chosen: each grave spawn gets none and the
// line still keeps its tenth-of-a-second pace.
TEST_F(WaveLoopTest, AGraveLineWithOnlyFarGravesSpawnsNothingButKeepsItsPace) {
    Point("Grave", {100, 0, 0}, kind->zombie_grave_array);
    Point("Grave", {0, 0, -150}, kind->zombie_grave_array);
    // Intervals of 5 s keep a second wave out of the 1 s run, so exactly the three calls of this
    // line are seen.
    auto list = Waves({{Line(EnemyType::E_ZOMBIE, 3, SpawnFromType::Grave)}});
    const double start = engine::Time::ScaledTime();
    kind->StartCoroutine(kind->RunWaves({list.get(), {5.0f, 5.0f}, [] { return false; }, {}}));
    Run(1.0f, 0.01f);
    // The loop still makes its spawn call when it has no grave and passes null; the last test in
    // this file shows what the real method does with that.
    ASSERT_EQ(kind->calls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kind->calls[i].point, nullptr) << i;
        EXPECT_NEAR(kind->calls[i].time - start, 0.1 * i, 0.011 * i + 0.005) << i;
    }
}

// With zero intervals and nothing to spawn, no wait slows the loop, so it must give up the frame
// on its own once per pass. Without that, the first pass would never come back and the test would
// hang.
TEST_F(WaveLoopTest, EmptyOrMissingSpawnDataNeverSpinsWithinAFrame) {
    // The crow case has both a nest and a grave, but the scene has no way points, and these are
    // what a crow line depends on.
    const struct {
        const char* name;
        ConfigRow<EnemyWaveInfoList> list;
        bool with_nest, with_grave;
        size_t calls;  // spawn calls over the run
    } cases[] = {
        {"no wave list", nullptr, true, true, 0},
        {"a list without waves", Waves({}), true, true, 0},
        {"a wave without lines", Waves({{}}), true, true, 0},
        {"nest line without nests", Waves({{Line(EnemyType::E_ZOMBIE, 3, SpawnFromType::Nest)}}), false, true, 0},
        {"grave line without graves", Waves({{Line(EnemyType::E_ZOMBIE, 3, SpawnFromType::Grave)}}), true, false, 0},
        {"crow line without crow way points", Waves({{Line(EnemyType::E_CROW, 3, SpawnFromType::Nest)}}), true, true, 0},
    };
    for (const auto& c : cases) {
        // The recorder is shared by the cases, so its calls and both point lists start empty each
        // time.
        kind->calls.clear();
        kind->zombie_nest_array.clear();
        kind->zombie_grave_array.clear();
        if (c.with_nest) Point("Nest", {1, 0, 0}, kind->zombie_nest_array);
        if (c.with_grave) Point("Grave", {1, 0, 0}, kind->zombie_grave_array);
        int passes = 0;
        bool stop = false;
        engine::LogCapture log;
        // The stop test doubles as the counter of passes. It refers to locals of this loop body,
        // so the coroutine must not outlive the current case.
        const uint64_t id = kind->StartCoroutine(kind->RunWaves({c.list.get(), {0, 0}, [&] { ++passes; return stop; }, {}}));
        Run(10 / 30.0f);
        // At most one pass a frame, each looking at the stop test at its top and before a line.
        EXPECT_LE(passes, 2 * 11) << c.name;
        // The lower bound shows that the loop keeps going with nothing to do, even for a null
        // list, and does not end early.
        EXPECT_GE(passes, 5) << c.name;
        EXPECT_EQ(kind->calls.size(), c.calls) << c.name;
        // A skipped line is reported once, not on each of those passes.
        EXPECT_LE(log.Count(engine::LogLevel::Warning), 1) << c.name;
        // Lets the loop end by its own stop test within a few frames; StopCoroutine then ends it
        // if it is still running, before passes and stop go out of scope.
        stop = true;
        Run(3 / 30.0f);
        kind->StopCoroutine(id);
    }
}

// The real grave spawn: a random spot of the grave's footprint, and a ground-stone effect there
// unless the type is one of the big bosses.
class GraveSpawnTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        // The plain MissionController, so the real spawn methods run and not the recorder's.
        base = world->CreateObject("Kind")->AddComponent<MissionController>();
        auto* pool_obj = world->CreateObject("GroundStonePool");
        pool = pool_obj->AddComponent<ObjectPool>();
        pool->life = 0;
        // Forty is enough for the heaviest test, which uses 2 stones in its table and 30 in its
        // loop, none of which is handed back.
        for (int i = 0; i < 40; ++i) {
            engine::GameObject* stone = world->CreateObject("GroundStone");
            stone->transform->SetParent(pool_obj->transform);
            // An inactive stone is a free one; the tests take the active ones as placed.
            stone->SetActive(false);
            pool->objects.push_back(stone);
            // Runs in step with objects, one time for each stone, so both lists must grow
            // together.
            pool->createdTime.push_back(0);
        }
        scene->ground_stone_pool = pool_obj;
        grave = world->CreateObject("Grave");
        grave->transform->SetPosition({10, 0, -4});
        // With the position above, the footprint runs from x 8 to 12 and from z -5 to -3.
        grave->transform->SetLocalScale({4, 1, 2});
    }
    // Plain pointers to objects the world owns, set anew for each test in SetUp.
    MissionController* base = nullptr;
    ObjectPool* pool = nullptr;
    engine::GameObject* grave = nullptr;
};

// The weight comes back whether or not a stone is placed. The nurse has no weight set in the table
// here and gives 0, yet still gets her stone, so the two do not depend on each other.
TEST_F(GraveSpawnTest, SpawnsInsideTheFootprintWithAGroundStoneExceptForBigBosses) {
    // No enemy templates are set up here, so making the enemy fails with this error; the weight
    // and the stone are what is tested.
    testing_support::ExpectLogError logged_error("EnemyFactory: no template reference for enemy type");
    Row(EnemyType::E_ZOMBIE, "Zombie").missionWeight = 1.5f;
    Row(EnemyType::E_FATCOOK, "FatCook").missionWeight = 20;
    GameData* profile = GameData::Instance();
    if (!profile) profile = world->CreateObject("GameData")->AddComponent<GameData>();
    // The zombie and the nurse appear twice to show that the mission matters as well as the type:
    // in the tutorial neither of them gets a stone.
    const struct {
        EnemyType type;
        MissionType mission;
        float weight;
        bool stone;
    } cases[] = {{EnemyType::E_ZOMBIE, MissionType::Cleaner, 1.5f, true},
                 {EnemyType::E_NURSE, MissionType::Cleaner, 0, true},
                 {EnemyType::E_FATCOOK, MissionType::Cleaner, 20, false},
                 {EnemyType::E_HAOKE_A, MissionType::Boss, 0, false},
                 {EnemyType::E_HAOKE_B, MissionType::Boss, 0, false},
                 {EnemyType::E_ZOMBIE, MissionType::Tutorial, 1.5f, false},
                 {EnemyType::E_NURSE, MissionType::Tutorial, 0, false}};
    for (const auto& c : cases) {
        auto quest = std::make_shared<QuestInfo>();
        quest->mission_type = c.mission;
        // The mission kind is taken from the current quest at the time of the spawn, so a fresh
        // quest goes in before each call.
        profile->cur_quest_info = quest;
        // Stones stay in use from case to case, so the difference is checked and not the total.
        const int before = pool->CountInUse();
        EXPECT_FLOAT_EQ(base->SpwanZombiesFromGrave(c.type, grave), c.weight);
        EXPECT_EQ(pool->CountInUse() - before, c.stone ? 1 : 0) << int(c.type) << " in " << int(c.mission);
    }
    // The spawns below run without any quest and must still place their stones.
    profile->cur_quest_info = nullptr;
    // If no stone were active, these starting values would pass the four bounds further down, but
    // the spread would be -99 - 99 = -198 and fail.
    float min_x = 99, max_x = -99, min_z = 99, max_z = -99;
    // Thirty random spots over a width of 4 are all but certain to spread over more than 2.
    for (int i = 0; i < 30; ++i) base->SpwanZombiesFromGrave(EnemyType::E_ZOMBIE, grave);
    for (const auto& h : pool->objects) {
        engine::GameObject* stone = h.Get();
        if (!stone->ActiveSelf()) continue;
        const Vector3 p = stone->transform->Position();
        min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
        min_z = std::min(min_z, p.z), max_z = std::max(max_z, p.z);
        // The height is the grave's own, 0; the random offset is in x and z.
        EXPECT_FLOAT_EQ(p.y, 0);
    }
    EXPECT_GE(min_x, 8.0f);
    EXPECT_LE(max_x, 12.0f);
    EXPECT_GE(min_z, -5.0f);
    EXPECT_LE(max_z, -3.0f);
    EXPECT_GT(max_x - min_x, 2.0f);  // spread over the footprint, not one spot
}

// A crow starts at the first crow way point from a grave or a nest alike, with no ground stone;
// the scene "test_new1" makes none. The weight comes back either way.
TEST_F(GraveSpawnTest, ACrowStartsAtTheFirstWayPointAndNeverInTheCrowlessScene) {
    testing_support::ExpectLogError logged_error("no shader list at");
    Row(EnemyType::E_CROW, "Crow").missionWeight = 3;
    EnemyFactory::SetKindClassName(EnemyType::E_CROW, "enemies_test::ProbeEnemy");
    engine::GameObject* nest = world->CreateObject("Nest");
    nest->transform->SetPosition({-6, 0, 1});
    // Two way points, so that taking the first is a real choice. Neither shares its place with the
    // grave or the nest, so a crow's position tells where it was started.
    for (const Vector3& at : {Vector3(3, 4, -2), Vector3(9, 4, 9)}) {
        engine::GameObject* w = world->CreateObject("WayPoint");
        w->transform->SetPosition(at);
        scene->way_points.push_back(w);
    }
    // Scenes of their own to tell the crowless one from any other; what the test built stays.
    const std::string root = testing_support::MakeTempDir("crow-scenes");
    std::filesystem::create_directories(root + "scenes");
    // The new root holds its own scenes but links to the shipped resources, so templates still
    // load after the switch.
    std::filesystem::create_directory_symlink(std::string(GAME_ASSETS_DIR) + "/resources", root + "resources");
    for (const char* name : {"test_new1", "Arena"})
        ASSERT_TRUE(engine::Files::WriteAllText(root + "scenes/" + name + ".json", R"({"objects": []})"));
    // The content root is global to the process and would affect later tests if it were left
    // changed.
    engine::Paths::SetContentRoot(root);
    // Puts the root back when the test ends, including when a failed assertion returns from the
    // middle of it.
    struct RootBack {
        ~RootBack() { engine::Paths::SetContentRoot(GAME_ASSETS_DIR); }
    } root_back;
    // Loading a scene destroys the objects of the old one, so everything the loop still points to
    // is marked to survive the change.
    for (engine::GameObject* g : {scene->game_object, config->game_object, base->game_object, pool->game_object, grave,
                                  nest, scene->way_points[0].Get(), scene->way_points[1].Get()})
        world->DontDestroyOnLoad(g);

    const struct {
        const char* scene_name;
        size_t crows;
    } cases[] = {{"test_new1", 0}, {"Arena", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene_name);
        ASSERT_TRUE(world->LoadScene(c.scene_name));
        // The scene change took the loaded templates with it.
        EnemyMap* map = scene->game_object->GetComponent<EnemyMap>();
        if (!map) map = scene->game_object->AddComponent<EnemyMap>();
        // The scene has to refer to the map that is filled on the next line, as the spawn looks up
        // its template there.
        scene->enemy_ref_map = map;
        map->ResetEnemyMapInfo({EnemyType::E_CROW});
        // Enemies already registered are remembered and skipped below, so made counts those of
        // this case alone.
        std::set<EnemyActor*> before;
        for (const auto& [id, e] : scene->Enemy_Set) before.insert(e);
        EXPECT_FLOAT_EQ(base->SpwanZombiesFromGrave(EnemyType::E_CROW, grave), 3);
        EXPECT_FLOAT_EQ(base->SpwanZombiesFromNest(EnemyType::E_CROW, nest), 3);
        // Gives the new crows time to start and register before they are counted.
        Run(0.3f);
        size_t made = 0;
        for (const auto& [id, e] : scene->Enemy_Set) {
            if (before.count(e)) continue;
            ++made;
            EXPECT_EQ(e->transform->Position(), Vector3(3, 4, -2));
            EXPECT_EQ(e->GetEnemyType(), EnemyType::E_CROW);
        }
        // Two in an ordinary scene, one from the grave call and one from the nest call.
        EXPECT_EQ(made, c.crows);
        // No stone for a crow even from the grave call, which does place one for a zombie.
        EXPECT_EQ(pool->CountInUse(), 0);
    }
}

TEST_F(GraveSpawnTest, MissingPointsAreLoggedAndSpawnNothing) {
    testing_support::ExpectLogError logged_error("Spwan zombie from");
    // With a weight of 1.5 in the table, the 0 returned below shows that the missing point stopped
    // the spawn, not a missing weight.
    Row(EnemyType::E_ZOMBIE, "Zombie").missionWeight = 1.5f;
    // The expected error above matches the opening words shared by both messages; the capture
    // tells them apart, so each method must log its own.
    engine::LogCapture capture;
    EXPECT_EQ(base->SpwanZombiesFromGrave(EnemyType::E_ZOMBIE, nullptr), 0);
    EXPECT_EQ(base->SpwanZombiesFromNest(EnemyType::E_ZOMBIE, nullptr), 0);
    EXPECT_EQ(pool->CountInUse(), 0);
    EXPECT_TRUE(capture.Contains("Spwan zombie from grave, grave is null."));
    EXPECT_TRUE(capture.Contains("Spwan zombie from nest, nest is null."));
}

} // namespace
} // namespace enemies_test

// The class sits in an unnamed namespace and cannot be named from another source file, so its
// definition has to be in this one, after the class.
ENGINE_DEFINE_COMPONENT(enemies_test::RecordingKind) {}
