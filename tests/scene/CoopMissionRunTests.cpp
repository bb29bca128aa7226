// The coop boss mission on the shipped Depot arena and tables, headless, with a recording
// connection in place of the room server: the room master makes four enemies, then the room's
// boss, then waves until the boss is down, and announces each; the other peers wait; a new master
// carries on from the counters. Around it: the enemy cap, the boss's arrival show, the lines that
// spawn nothing, a day without coop waves, a scene without boss points, and the summons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "coop/BossCoopMissionController.h"
#include "coop/CoopBossCfg.h"
#include "coop/CoopMessages.h"
#include "coop/CoopTypes.h"
#include "coop/ZNetConnection.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/MissionInfoPanels.h"
#include "scene/missions/BossMissionController.h"
#include "tests/scene/MissionTestWorld.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"

namespace {

constexpr float kDt = 1.0f / 30;
using coop_message::Key;
using ZNetSdk::NetDataType;

// Keeps every request with the game time it was sent at.
class TimedRecorder : public ZNetRecorder {
public:
    std::vector<double> sent_at;

protected:
    void Deliver(const ZNetRequest& request) override {
        ZNetRecorder::Deliver(request);
        sent_at.push_back(engine::Time::ScaledTime());
    }
};

// One announcement as a peer reads it off the wire.
struct Announcement {
    Key key;
    coop_message::Spawn spawn;
    double at;
};

EnemySpawnInfo Line(EnemyType type, int count, SpawnFromType from) {
    EnemySpawnInfo line;
    line.EType(type);
    line.Count(count);
    line.From(from);
    return line;
}

engine::GameObject* Points(const char* group) { return engine::GameObject::Find(std::string("Scene_Config/") + group); }

std::vector<engine::GameObject*> Children(const char* group) {
    std::vector<engine::GameObject*> out;
    if (engine::GameObject* root = Points(group))
        for (int i = 0; i < root->transform->ChildCount(); ++i) out.push_back(root->transform->GetChild(i)->game_object);
    return out;
}

// The nearest of the points to a position.
engine::GameObject* Nearest(const std::vector<engine::GameObject*>& points, const engine::Vector3& at) {
    engine::GameObject* best = nullptr;
    float best_d = 1e30f;
    for (engine::GameObject* p : points) {
        const float d = glm::length(p->transform->Position() - at);
        if (d < best_d) {
            best_d = d;
            best = p;
        }
    }
    return best;
}

// Inside the grave's footprint (its local scale x and z), on its height.
bool InFootprint(engine::GameObject* grave, const engine::Vector3& at) {
    const engine::Vector3 c = grave->transform->Position(), s = grave->transform->LocalScale();
    return std::abs(at.x - c.x) <= s.x / 2 + 1e-3f && std::abs(at.z - c.z) <= s.z / 2 + 1e-3f && std::abs(at.y - c.y) < 1e-3f;
}

class CoopMissionRun : public ::testing::Test {
protected:
    void SetUp() override {
        world = mission_test::OpenMissionWorld("coop-mission");
        RegisterCoopTypes();
        profile = GameData::Instance();
        ASSERT_NE(profile, nullptr);
        profile->statistics_url.clear();
        profile->cur_game_type = GamePlayType::Coop;
        profile->cur_coop_boss = CoopBossType::E_FATCOOK;
        auto quest = std::make_shared<QuestInfo>();
        quest->scene_name = "Depot";
        quest->mission_type = MissionType::Boss;
        quest->mission_day_type = MissionDayType::Side;
        quest->boss_type = EnemyType::E_FATCOOK;
        quest->camera_roam_enable = false;
        profile->cur_quest_info = quest;
        profile->day_level = 8;
        // The coop driver adds this kind and hands it its boss-arrival show; the single-player
        // driver stands in here, adding it for the Boss kind.
        MissionController::RegisterKind(MissionType::Boss, [this](engine::GameObject* owner) -> MissionController* {
            Adopt(owner->AddComponent<BossCoopMissionController>());
            return kind;
        });
        net = std::make_shared<TimedRecorder>();
        auto room = std::make_shared<ZNetRoom>(1, "room");
        room->Joined();
        room->AddUser(std::make_shared<ZNetUser>(1, "me", true));
        room->SetRoomMasterID(1);
        net->SetCurRoom(room);
        ZNetConnection::SetConnection(ZNetObjectPtr(ZNetObjectPtr(), net.get()));
        ZNetConnection::IsServer = true;
        boss_row = coop_message::BossConfig(CoopBossType::E_FATCOOK);
        ASSERT_NE(boss_row, nullptr);
    }
    void TearDown() override {
        ZNetConnection::Disconnect();
        ZNetConnection::IsServer = false;
        BossMissionController::Register();
        mission_test::CloseMissionWorld(world);
    }

    // Loads the arena; `before_first_frame` runs once the scene is up, before the kind collects
    // its points.
    bool Load(const std::function<void()>& before_first_frame = {}) {
        if (!world->LoadScene("Depot")) return false;
        scene = GameSceneController::Instance();
        if (!scene) return false;
        if (before_first_frame) before_first_frame();
        for (int i = 0; i < 300 && !kind; ++i) Frame();
        return kind != nullptr;
    }
    // The kind the driver added, watched from the frame it came in.
    void Adopt(BossCoopMissionController* added) {
        kind = added;
        kind_added_at = engine::Time::ScaledTime();
        kind->boss_arrival_show = [this](EnemyController* boss) {
            shows.push_back({boss, engine::Time::ScaledTime()});
            if (GameSceneController* s = GameSceneController::Instance()) s->StartCgLimit(show_seconds);
        };
    }
    void Frame() {
        world->Tick(kDt);
        // The coop driver adds the kind itself during its start-up.
        if (!kind && scene)
            if (auto* added = scene->GetComponent<BossCoopMissionController>()) Adopt(added);
        // The fight is not under test: the player takes the blows for as long as the test lasts.
        if (scene && scene->player_controller && scene->player_controller->avatar_data)
            scene->player_controller->avatar_data->cur_hp = scene->player_controller->avatar_data->hp_capacity = 1e7f;
    }
    void Run(float seconds) {
        for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) Frame();
    }
    // Frames until the condition holds, at most `seconds`; whether it held.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    MissionIconPanelController* BossPanel() const {
        return scene && scene->game_main_panel ? dynamic_cast<MissionIconPanelController*>(scene->game_main_panel->boss_panel)
                                               : nullptr;
    }
    EnemyController* Boss() const { return kind ? kind->MissionBoss() : nullptr; }

    // The spawn announcements so far, read back from their bytes.
    std::vector<Announcement> Announcements() const {
        std::vector<Announcement> out;
        for (size_t i = 0; i < net->sent.size(); ++i) {
            auto* b = dynamic_cast<const BroadcastMessageRequest*>(net->sent[i].get());
            if (!b) continue;
            const std::vector<uint8_t> bytes = b->data.ToBinary();
            std::optional<NetDataObject> wire = NetDataObject::NewFromBinaryData(bytes);
            if (!wire) {
                ADD_FAILURE() << "a broadcast that does not decode";
                continue;
            }
            const std::optional<Key> key = coop_message::FirstKey(*wire);
            if (key == Key::spawnEnemy || key == Key::spawnBoss) {
                const bool is_boss = key == Key::spawnBoss;
                // Element by element as the receiver reads them.
                const auto* array = wire->Get(coop_message::KeyName(*key))->As<NetDataType::DATA_ARRAY>();
                EXPECT_NE(array, nullptr);
                if (!array) continue;
                EXPECT_EQ(array->Size(), is_boss ? 8 : 5);
                for (int e = 0; e < array->Size(); ++e)
                    EXPECT_EQ(array->GetElementAt(e)->Type(), e < 2 ? NetDataType::SHORT : NetDataType::FLOAT) << e;
                auto spawn = is_boss ? coop_message::ReadSpawnBoss(*wire) : coop_message::ReadSpawnEnemy(*wire);
                EXPECT_TRUE(spawn) << wire->Dump();
                if (spawn) out.push_back({*key, *spawn, net->sent_at[i]});
            }
        }
        return out;
    }
    std::vector<Announcement> Of(Key key) const {
        std::vector<Announcement> out;
        for (const Announcement& a : Announcements())
            if (a.key == key) out.push_back(a);
        return out;
    }
    // The coop wave table replaced by one key's waves.
    static void UseWaves(const std::vector<std::vector<EnemySpawnInfo>>& waves, int key = 8) {
        auto list = std::make_shared<EnemyWaveInfoList>();
        std::vector<EnemyWaveInfo> ws;
        for (const auto& w : waves) ws.push_back(EnemyWaveInfo{SpawnLines(w)});
        list->wave_info_list = ws;
        GameConfig* cfg = GameConfig::Instance();
        cfg->EnemyWaveInfo_Boss_Coop_Set = {};
        cfg->EnemyWaveInfo_Boss_Coop_Set.Set(key, list);
    }
    static void RemoveChildren(const char* group) {
        for (engine::GameObject* child : Children(group)) engine::World::Current()->DestroyImmediate(child);
    }

    std::unique_ptr<engine::World> world;
    GameData* profile = nullptr;
    GameSceneController* scene = nullptr;
    BossCoopMissionController* kind = nullptr;
    double kind_added_at = -1;
    struct Show {
        EnemyController* boss;
        double at;
    };
    std::vector<Show> shows;
    float show_seconds = 3;
    std::shared_ptr<TimedRecorder> net;
    const CoopBossCfg* boss_row = nullptr;
};

TEST_F(CoopMissionRun, TheMasterBringsFourEnemiesThenTheBossAndAnnouncesEach) {
    ASSERT_TRUE(Load());
    EXPECT_EQ(kind->mission_type, MissionType::Boss);
    // The day-8 coop waves of the shipped table, then the room's boss.
    const std::vector<EnemyType> preload = {EnemyType::E_ZOMBIE, EnemyType::E_ZOMBIE_COMMIS, EnemyType::E_NURSE,
                                            EnemyType::E_FATCOOK};
    EXPECT_EQ(kind->GetMissionEnemyTypeList(), preload);
    ASSERT_TRUE(RunUntil([&] { return Boss() != nullptr; }, 30)) << "the boss never came";
    EnemyController* boss = Boss();

    // The coop base's boss panel shows the boss's icon and its count from the start.
    ASSERT_NE(BossPanel(), nullptr);
    ASSERT_TRUE(BossPanel()->mission_content && BossPanel()->npc_icon);
    EXPECT_EQ(BossPanel()->mission_content->Text(), "0 / 1");
    EXPECT_EQ(BossPanel()->npc_icon->texture(), boss_row->boss_name + "_icon_s");
    EXPECT_NE(BossPanel()->npc_icon->texInfo(), nullptr) << "a frame the base's atlases have";

    const std::vector<Announcement> all = Announcements();
    ASSERT_EQ(all.size(), 5u) << "four enemies, then the boss, and nothing between";
    const std::vector<engine::GameObject*> nests = Children("Nest"), graves = Children("Grave");
    ASSERT_FALSE(nests.empty());
    ASSERT_FALSE(graves.empty());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Announcement& a = all[size_t(i)];
        EXPECT_EQ(a.key, Key::spawnEnemy);
        EXPECT_EQ(a.spawn.id, i) << "numbered by the scene's counter";
        EXPECT_TRUE(a.spawn.type == EnemyType::E_ZOMBIE || a.spawn.type == EnemyType::E_ZOMBIE_COMMIS ||
                    a.spawn.type == EnemyType::E_NURSE);
        // Made here under the announced id (it has walked off since).
        auto it = scene->Enemy_Set.find(a.spawn.id);
        ASSERT_NE(it, scene->Enemy_Set.end());
        EXPECT_EQ(it->second->GetEnemyType(), a.spawn.type);
        // At a nest, or on the footprint of the grave nearest the player.
        const bool at_nest = glm::length(Nearest(nests, a.spawn.position)->transform->Position() - a.spawn.position) < 0.01f;
        const bool at_grave = InFootprint(Nearest(graves, scene->player_controller->transform->Position()), a.spawn.position);
        EXPECT_TRUE(at_nest || at_grave);
        // Three seconds of the panel, one of the weapon display, then one a second.
        const double since = i == 0 ? a.at - kind_added_at : a.at - all[size_t(i) - 1].at;
        EXPECT_GE(since, i == 0 ? 4.0 - 1e-6 : 1.0 - 1e-6);
    }

    const Announcement& b = all[4];
    EXPECT_EQ(b.key, Key::spawnBoss);
    EXPECT_EQ(b.spawn.type, EnemyType::E_FATCOOK);
    EXPECT_EQ(b.spawn.id, 4);
    EXPECT_EQ(boss->EnemyID(), 4);
    EXPECT_GE(b.at - all[3].at, 1.0 - 1e-6) << "the wait after the fourth spawn";
    // At one of the boss points, facing as it does, and announced so.
    engine::GameObject* point = Nearest(Children("Boss"), boss->transform->Position());
    ASSERT_NE(point, nullptr);
    EXPECT_LT(glm::length(point->transform->Position() - b.spawn.position), 0.01f);
    EXPECT_LT(glm::length(point->transform->EulerAngles() - b.spawn.angles), 0.01f);
    // The room's coop boss with the row's hp.
    EXPECT_TRUE(boss->IsBoss());
    EXPECT_FLOAT_EQ(boss->enemy_data.hp_capacity, boss_row->hp_capacity);
    EXPECT_FLOAT_EQ(boss->enemy_data.cur_hp, boss_row->hp_capacity);
    EXPECT_EQ(scene->GetBossData(), &boss->enemy_data);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].boss, boss);

    // No enemy during the arrival show; the waves come back after it, 0.1 s apart at least.
    ASSERT_TRUE(RunUntil([&] { return Of(Key::spawnEnemy).size() >= 8; }, 30));
    const std::vector<Announcement> with_boss = Of(Key::spawnEnemy);
    EXPECT_GE(with_boss[4].at - shows[0].at, show_seconds - 1e-3) << "held while the show plays";
    for (size_t i = 5; i < with_boss.size(); ++i) {
        EXPECT_EQ(with_boss[i].spawn.id, int(i) + 1) << "the boss took id 4";
        EXPECT_GE(with_boss[i].at - with_boss[i - 1].at, 0.1 - 1e-6);
    }
    EXPECT_EQ(Of(Key::spawnBoss).size(), 1u);
    EXPECT_FALSE(scene->IsMissionFinished());
}

// Every boss of the shipped table comes on the shipped arena after four of its day's enemies, with
// every kind it needs loaded (a missing template or row would be logged and fail the test).
TEST_F(CoopMissionRun, EveryCoopBossComesAfterFourOfItsDaysEnemies) {
    for (int b = 0; b < 5; ++b) {
        const CoopBossType room = CoopBossType(b);
        const CoopBossCfg* row = coop_message::BossConfig(room);
        ASSERT_NE(row, nullptr) << b;
        SCOPED_TRACE(row->boss_name);
        profile->cur_coop_boss = room;
        profile->cur_quest_info->boss_type = row->boss_type;
        kind = nullptr;
        show_seconds = 0;
        net->sent.clear();
        net->sent_at.clear();
        ASSERT_TRUE(Load());
        const std::vector<EnemyType> types = kind->GetMissionEnemyTypeList();
        ASSERT_GE(types.size(), 2u) << "the day's waves and the boss";
        EXPECT_EQ(types.back(), row->boss_type);
        ASSERT_TRUE(RunUntil([&] { return Boss() != nullptr; }, 30));
        EXPECT_EQ(Boss()->GetEnemyType(), row->boss_type);
        EXPECT_FLOAT_EQ(Boss()->enemy_data.cur_hp, row->hp_capacity);
        const std::vector<Announcement> made = Of(Key::spawnEnemy);
        ASSERT_EQ(made.size(), 4u);
        for (const Announcement& a : made)
            EXPECT_NE(std::find(types.begin(), types.end() - 1, a.spawn.type), types.end() - 1) << int(a.spawn.type);
        EXPECT_EQ(BossPanel()->npc_icon->texture(), row->boss_name + "_icon_s");
        EXPECT_NE(BossPanel()->npc_icon->texInfo(), nullptr);
    }
}

TEST_F(CoopMissionRun, APeerThatIsNotMasterWaitsAndANewMasterCarriesOnFromTheCounter) {
    ZNetConnection::IsServer = false;
    ASSERT_TRUE(Load());
    Run(8);
    EXPECT_TRUE(Announcements().empty()) << "only the master spawns";
    EXPECT_TRUE(scene->Enemy_Set.empty());
    ASSERT_TRUE(BossPanel()->mission_content && BossPanel()->npc_icon);
    EXPECT_EQ(BossPanel()->mission_content->Text(), "0 / 1") << "but every peer shows the boss's count";
    EXPECT_EQ(BossPanel()->npc_icon->texture(), "FatCook_icon_s");

    // Two enemies came from the old master; then the master flag comes here.
    scene->SetEnemyIndex(2);
    ZNetConnection::IsServer = true;
    ASSERT_TRUE(RunUntil([&] { return Boss() != nullptr; }, 20));
    const std::vector<Announcement> all = Announcements();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].spawn.id, 2);
    EXPECT_EQ(all[1].spawn.id, 3);
    EXPECT_EQ(all[2].key, Key::spawnBoss);
    EXPECT_EQ(all[2].spawn.id, 4);
}

// The kind takes a share of the held connection; once the driver drops it, the kind lets go of its
// share too and announces nothing more on it.
TEST_F(CoopMissionRun, AConnectionTheHolderDroppedIsLetGo) {
    ZNetConnection::IsServer = false;
    auto owned = std::make_shared<TimedRecorder>();
    ZNetConnection::SetConnection(owned);
    ASSERT_TRUE(Load());
    Run(1);
    ASSERT_EQ(kind->znetObj, owned) << "taken at the start";
    const long shares = owned.use_count();
    ZNetConnection::Disconnect();
    Run(3.5f);  // into the wait for the master flag
    EXPECT_EQ(kind->znetObj, nullptr);
    EXPECT_EQ(owned.use_count(), shares - 2) << "the holder's share and the kind's";
    // A master from then on makes its enemies without a word on the old connection.
    ZNetConnection::IsServer = true;
    ASSERT_TRUE(RunUntil([&] { return scene->GetCurEnemyIndex() >= 2; }, 10));
    int announced = 0;
    for (const auto& r : owned->sent)
        if (auto* b = dynamic_cast<const BroadcastMessageRequest*>(r.get())) announced += coop_message::FirstKey(b->data) == Key::spawnEnemy;
    EXPECT_EQ(announced, 0);
}

TEST_F(CoopMissionRun, ANewMasterFindsTheAnnouncedBossAndMakesNoSecond) {
    ZNetConnection::IsServer = false;
    ASSERT_TRUE(Load());
    Run(5);
    // The old master's boss, as the announcement's receiver makes and hands it.
    engine::GameObject* point = Children("Boss").front();
    EnemyController* remote = EnemyFactory::CreateRemoteEnemy(EnemyType::E_FATCOOK, point->transform->Position(),
                                                              point->transform->Rotation(), 6, true);
    ASSERT_NE(remote, nullptr);
    remote->SetEnemyBeCoopBoss(*boss_row);
    kind->boss = remote;
    EXPECT_EQ(scene->GetCurEnemyIndex(), 7);
    show_seconds = 0;

    ZNetConnection::IsServer = true;
    ASSERT_TRUE(RunUntil([&] { return Of(Key::spawnEnemy).size() >= 2; }, 20));
    EXPECT_TRUE(Of(Key::spawnBoss).empty());
    EXPECT_TRUE(shows.empty()) << "the boss's show played where it was announced";
    EXPECT_EQ(Boss(), remote);
    const std::vector<Announcement> spawned = Of(Key::spawnEnemy);
    EXPECT_EQ(spawned[0].spawn.id, 7);
    EXPECT_EQ(spawned[1].spawn.id, 8);
}

TEST_F(CoopMissionRun, WithThirtyTwoAliveNothingSpawnsUntilOneGoesLookingOnceASecond) {
    // A boss without summons, which would come past the cap.
    profile->cur_coop_boss = CoopBossType::E_WRESTLER;
    profile->cur_quest_info->boss_type = EnemyType::E_WRESTLER;
    ASSERT_TRUE(Load());
    show_seconds = 0;
    ASSERT_TRUE(RunUntil([&] { return Boss() != nullptr; }, 30));
    // A cut-scene holds the next spawn; the scene fills up while it plays.
    scene->StartCgLimit(2.5f);
    Run(1.5f);
    // The boss and the four before it, and enough far away to fill the scene up to the cap.
    engine::GameObject* far = Children("Nest").front();
    const EnemyType filler = kind->GetMissionEnemyTypeList().front();
    std::vector<engine::Handle<EnemyController>> extra;
    for (int id = 1000; int(scene->Enemy_Set.size()) < MissionController::MISSION_ENEMY_LIMIT; ++id)
        extra.emplace_back(EnemyFactory::CreateRemoteEnemy(filler, far->transform->Position(),
                                                           engine::Quaternion(1, 0, 0, 0), id, false));
    const size_t before = Of(Key::spawnEnemy).size();
    Run(3);
    ASSERT_EQ(int(scene->Enemy_Set.size()), MissionController::MISSION_ENEMY_LIMIT);
    EXPECT_EQ(Of(Key::spawnEnemy).size(), before) << "nothing while 32 are alive, the cut-scene over or not";

    // One goes: the next spawn follows at the next once-a-second look.
    EnemyController* gone = extra.back().Get();
    ASSERT_NE(gone, nullptr);
    scene->Enemy_Set.erase(gone->EnemyID());
    world->DestroyImmediate(gone->game_object);
    const double freed = engine::Time::ScaledTime();
    ASSERT_TRUE(RunUntil([&] { return Of(Key::spawnEnemy).size() > before; }, 3));
    EXPECT_LE(Of(Key::spawnEnemy)[before].at - freed, 1.0 + 1e-3);
}

TEST_F(CoopMissionRun, ALineFromNeitherNestNorGraveSpawnsNothingAndDoesNotWait) {
    UseWaves({{Line(EnemyType::E_NURSE, 3, SpawnFromType(2)), Line(EnemyType::E_ZOMBIE, 1, SpawnFromType::Nest)}});
    ASSERT_TRUE(Load());
    ASSERT_TRUE(RunUntil([&] { return !Of(Key::spawnEnemy).empty(); }, 10));
    const Announcement first = Of(Key::spawnEnemy).front();
    EXPECT_EQ(first.spawn.type, EnemyType::E_ZOMBIE) << "the other line made nothing";
    // The zombie comes at the first pick (4 s after the start), not after three waits.
    EXPECT_LT(first.at - kind_added_at, 4.5);
    ASSERT_TRUE(RunUntil([&] { return Boss() != nullptr; }, 20));
    for (const Announcement& a : Of(Key::spawnEnemy)) EXPECT_EQ(a.spawn.type, EnemyType::E_ZOMBIE);
}

TEST_F(CoopMissionRun, APassThatSpawnsNothingWaitsASecondBeforeTheNextPick) {
    const struct {
        const char* what;
        std::vector<std::vector<EnemySpawnInfo>> waves;
        const char* removed;      // the scene's points taken away before the kind collects them
        const char* logged;       // the error that says so
    } cases[] = {
        {"a wave without lines", {{}}, nullptr, nullptr},
        {"a line of count 0", {{Line(EnemyType::E_ZOMBIE, 0, SpawnFromType::Nest)}}, nullptr, nullptr},
        {"only lines of another From", {{Line(EnemyType::E_ZOMBIE, 2, SpawnFromType(5))}}, nullptr, nullptr},
        {"no nest", {{Line(EnemyType::E_ZOMBIE, 2, SpawnFromType::Nest)}}, "Nest", "Spwan zombie from nest, nest is null."},
        {"no grave", {{Line(EnemyType::E_ZOMBIE, 2, SpawnFromType::Grave)}}, "Grave", "Spwan zombie from grave, grave is null."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<testing_support::ExpectLogError> expected;
        if (c.logged) expected = std::make_unique<testing_support::ExpectLogError>(c.logged);
        UseWaves(c.waves);
        kind = nullptr;
        ASSERT_TRUE(Load([&] {
            if (c.removed) RemoveChildren(c.removed);
        }));
        ASSERT_TRUE(RunUntil([&] { return kind->wave_passes > 0; }, 10));
        const int first = kind->wave_passes;
        Run(5);
        // Once a second, never within a frame.
        EXPECT_GE(kind->wave_passes - first, 4);
        EXPECT_LE(kind->wave_passes - first, 6);
        EXPECT_TRUE(Announcements().empty());
        EXPECT_EQ(Boss(), nullptr) << "the counter never reached four";
        net->sent.clear();
        net->sent_at.clear();
    }
}

TEST_F(CoopMissionRun, WithoutCoopWavesForTheDayTheBossComesAloneAndItsDeathIsLookedForOnceASecond) {
    testing_support::ExpectLogError expected("no coop waves for day 8");
    UseWaves({{Line(EnemyType::E_ZOMBIE, 2, SpawnFromType::Nest)}}, 5);  // below the boss's day only
    show_seconds = 0;
    ASSERT_TRUE(Load());
    EXPECT_EQ(kind->GetMissionEnemyTypeList(), std::vector<EnemyType>{EnemyType::E_FATCOOK});
    ASSERT_TRUE(RunUntil([&] { return Boss() != nullptr; }, 10));
    EXPECT_LT(engine::Time::ScaledTime() - kind_added_at, 4.5) << "no enemies to make first";
    Run(4);
    EXPECT_TRUE(Of(Key::spawnEnemy).empty());
    EXPECT_FALSE(scene->IsMissionFinished());
    Boss()->enemy_data.cur_hp = 0;
    const double down = engine::Time::ScaledTime();
    ASSERT_TRUE(RunUntil([&] { return scene->IsMissionFinished(); }, 3));
    EXPECT_LE(engine::Time::ScaledTime() - down, 1.0 + 2 * kDt);
    EXPECT_TRUE(kind->is_mission_finished);
}

TEST_F(CoopMissionRun, WithoutABossPointTheBossComesAtANest) {
    testing_support::ExpectLogError expected("no boss point, the boss comes at a nest");
    ASSERT_TRUE(Load([] { RemoveChildren("Boss"); }));
    EXPECT_TRUE(kind->zombie_boss_array.empty());
    ASSERT_TRUE(RunUntil([&] { return Boss() != nullptr; }, 30));
    engine::GameObject* nest = Nearest(Children("Nest"), Boss()->transform->Position());
    ASSERT_NE(nest, nullptr);
    EXPECT_LT(glm::length(nest->transform->Position() - Boss()->transform->Position()), 0.01f);
    ASSERT_EQ(Of(Key::spawnBoss).size(), 1u);
    EXPECT_LT(glm::length(nest->transform->Position() - Of(Key::spawnBoss)[0].spawn.position), 0.01f);
}

// Without a boss the match could only be won by mistake: the kind logs why and never reports
// itself finished.
TEST_F(CoopMissionRun, WhereTheBossCannotComeTheKindNeverFinishes) {
    const struct {
        const char* what;
        bool points;  // the scene keeps its boss points and nests
        CoopBossType room;
        std::vector<const char*> logged;
    } cases[] = {
        {"neither boss points nor nests", false, CoopBossType::E_FATCOOK,
         {"no boss point, the boss comes at a nest", "Spwan zombie from nest, nest is null.", "the boss could not be made"}},
        {"a room boss without a row", true, CoopBossType::E_NONE, {"no boss row for the room's boss", "the boss could not be made",
          "coop mission difficulty: no profile, configuration or boss row"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<testing_support::ExpectLogError>> expected;
        for (const char* line : c.logged) expected.push_back(std::make_unique<testing_support::ExpectLogError>(line));
        profile->cur_coop_boss = c.room;
        kind = nullptr;
        ASSERT_TRUE(Load([&] {
            if (c.points) return;
            RemoveChildren("Boss");
            RemoveChildren("Nest");
        }));
        Run(20);
        EXPECT_EQ(Boss(), nullptr);
        EXPECT_TRUE(Of(Key::spawnBoss).empty());
        EXPECT_FALSE(kind->is_mission_finished);
        EXPECT_FALSE(scene->IsMissionFinished());
    }
}

TEST_F(CoopMissionRun, TheBossDyingMidWaveEndsTheLineThenBothIntervalsPassThenTheKindFinishes) {
    UseWaves({{Line(EnemyType::E_ZOMBIE, 40, SpawnFromType::Nest), Line(EnemyType::E_NURSE, 5, SpawnFromType::Nest)}});
    show_seconds = 0;
    ASSERT_TRUE(Load());
    ASSERT_TRUE(RunUntil([&] { return Of(Key::spawnEnemy).size() >= 7; }, 30)) << "into the first wave with the boss";
    Boss()->enemy_data.cur_hp = 0;
    const double down = engine::Time::ScaledTime();
    const size_t made = Of(Key::spawnEnemy).size();
    ASSERT_TRUE(RunUntil([&] { return scene->IsMissionFinished(); }, 20));
    const double finished = engine::Time::ScaledTime();
    EXPECT_EQ(Of(Key::spawnEnemy).size(), made) << "the line ends, the next line never starts";
    const EnemyWaveIntervalInfo interval = GameConfig::Instance()->EnemyWave_Interval_Boss_Coop;
    ASSERT_GT(interval.line_interval + interval.wave_interval, 0);
    EXPECT_GE(finished - down, interval.line_interval + interval.wave_interval - 0.1 - 1e-3);
    EXPECT_LE(finished - down, interval.line_interval + interval.wave_interval + 0.1 + 2 * kDt);
}

TEST_F(CoopMissionRun, TheSummonsRiseFromTheGraveNearestTheBossOnePerFrame) {
    const struct {
        CoopBossType room;
        const char* summon;
        EnemyType type;
        size_t count;
        bool with_boss;
    } cases[] = {{CoopBossType::E_FATCOOK, "FatcookSummon", EnemyType::E_BOOMER_TIMER, 4, true},
                 {CoopBossType::E_FATCOOK, "FatcookSummon", EnemyType::E_BOOMER_TIMER, 4, false},
                 {CoopBossType::E_HALLOWEEN, "HalloweenSummon", EnemyType::E_HALLOWEEN_SUB, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.summon) + (c.with_boss ? " with the boss" : " without a boss"));
        profile->cur_coop_boss = c.room;
        profile->cur_quest_info->boss_type = GameConfig::GetEnemyTypeFromBossType(c.room);
        kind = nullptr;
        show_seconds = 0;
        ASSERT_TRUE(Load());
        ASSERT_TRUE(RunUntil([&] { return Boss() != nullptr; }, 30));
        const std::vector<engine::GameObject*> graves = Children("Grave");
        ASSERT_GE(graves.size(), 2u);
        // The boss stands at the grave farthest from the player, so the two nearest differ.
        const engine::Vector3 player_at = scene->player_controller->transform->Position();
        engine::GameObject* boss_grave = graves.front();
        for (engine::GameObject* g : graves)
            if (glm::length(g->transform->Position() - player_at) > glm::length(boss_grave->transform->Position() - player_at))
                boss_grave = g;
        engine::GameObject* expected = c.with_boss ? boss_grave : Nearest(graves, player_at);
        ASSERT_NE(expected, Nearest(graves, c.with_boss ? player_at : boss_grave->transform->Position()));
        if (c.with_boss)
            Boss()->transform->SetPosition(boss_grave->transform->Position());
        else
            kind->boss = nullptr;
        const size_t before = Of(Key::spawnEnemy).size();
        kind->StartCoroutine(c.summon);
        std::vector<uint64_t> frames = {engine::Time::FrameCount()};
        for (int i = 0; i < 10; ++i) {
            const size_t n = Of(Key::spawnEnemy).size();
            Frame();
            if (Of(Key::spawnEnemy).size() > n) frames.push_back(engine::Time::FrameCount());
        }
        const std::vector<Announcement> all = Of(Key::spawnEnemy);
        std::vector<Announcement> summoned;
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].spawn.type == c.type) summoned.push_back(all[i]);
        ASSERT_EQ(summoned.size(), c.count);
        for (const Announcement& a : summoned) EXPECT_TRUE(InFootprint(expected, a.spawn.position));
        for (const Announcement& a : summoned) EXPECT_EQ(scene->Enemy_Set.count(a.spawn.id), 1u) << "made here too";
        EXPECT_EQ(frames.size(), c.count) << "the first at once, the rest one per frame";
        for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[i - 1] + 1);
        net->sent.clear();
        net->sent_at.clear();
    }
    // Only the master summons.
    ZNetConnection::IsServer = false;
    const int made = scene->GetCurEnemyIndex();
    kind->StartCoroutine("FatcookSummon");
    Run(0.5f);
    EXPECT_TRUE(Of(Key::spawnEnemy).empty());
    EXPECT_EQ(scene->GetCurEnemyIndex(), made);
}

TEST_F(CoopMissionRun, TheKindNoDriverAddsMarksItselfCoopAndSpawnsNothing) {
    ASSERT_TRUE(Load());
    auto* other = scene->game_object->AddComponent<CoopMissionController>();
    Run(3);
    EXPECT_EQ(other->mission_type, MissionType::Coop);
    EXPECT_EQ(other->player.Get(), scene->player_controller);
    EXPECT_FALSE(other->zombie_nest_array.empty());
    // Today's single-player boss waves, then the quest's boss.
    std::vector<EnemyType> expected =
        MissionController::TodaysEnemyTypes(&GameConfig::EnemyWaveInfo_Boss_Set);
    expected.push_back(EnemyType::E_FATCOOK);
    EXPECT_EQ(other->GetMissionEnemyTypeList(), expected);
    EXPECT_GT(expected.size(), 1u);
}

} // namespace
