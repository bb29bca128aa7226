// One frame of a coop match beside one frame of a single-player mission, on the same arena in one
// process: the coop arena with its driver, three teammates whose snapshots come five times a
// second, and 32 enemies, on the room master; the single-player arena with the same 32. Neither
// mission kind spawns more, the player does not fire and takes no hits, so both keep their 32 for
// the whole run; they must agree on that count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "coop/CoopMessages.h"
#include "coop/CoopTypes.h"
#include "coop/GameSceneCoopController.h"
#include "coop/ZNetConnection.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyFactory.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "net/ZNetObject.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/SceneTypes.h"
#include "scene/missions/MissionController.h"
#include "tests/support/QuietProfile.h"

namespace {

// Builds a complete arena in coop or single-player form, lets it settle, then times its frames at
// a fixed 1/30 s step. The constructor sets process-wide state such as the platform override,
// random seed, profile and connection, and the destructor takes the world down before it resets
// the connection. Results go into file-level arrays indexed by the coop flag, so the coop run can
// report its ratio only when the single-player run came first.
constexpr float kFrame = 1.0f / 30;
constexpr int kEnemies = 32;

// The save folder is the first member and so is destroyed last, after the world. A null scene
// after construction means the arena did not come up, and callers must check it before they run
// frames.
struct Arena {
    bench::ScopedSaveDir save{"coop-frame"};
    std::unique_ptr<engine::World> world;
    std::shared_ptr<ZNetRecorder> net;
    std::vector<ZNetUserPtr> mates;
    GameSceneController* scene = nullptr;
    int64_t frame = 0;

    explicit Arena(bool coop) {
        engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
        engine::Log::SetEchoToStderr(false);
        engine::BuildSettings::Override("platform", "android");
        engine::Input::Reset();
        engine::Time::SetTimeScale(1);
        // The same seed for both kinds, so they start from the same random sequence.
        engine::Random::InitState(0x5eed1234u);
        RegisterMissionSceneTypes();
        RegisterCoopTypes();
        engine::Physics::ReloadLayerMatrix();
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        GameConfig::CheckGameConfig();
        GameData* profile = testing_support::CheckGameDataQuietly();
        auto quest = std::make_shared<QuestInfo>();
        quest->scene_name = coop ? "Depot_Coop" : "Depot";
        quest->mission_type = MissionType::Cleaner;
        quest->mission_day_type = MissionDayType::Side;
        profile->cur_quest_info = quest;
        profile->day_level = 8;
        profile->cur_game_type = coop ? GamePlayType::Coop : GamePlayType::Normal;
        profile->cur_coop_boss = CoopBossType::E_FATCOOK;
        // The room master: its enemies choose their targets among every player.
        ZNetConnection::IsServer = coop;
        // The local player is user 1 and also the room master. The room is filled before the
        // connection is set, and the connection before the scene loads.
        if (coop) {
            net = std::make_shared<ZNetRecorder>(ZNetUser(1, "me", true));
            auto room = std::make_shared<ZNetRoom>(1, "room");
            room->Joined();
            room->AddUser(std::make_shared<ZNetUser>(1, "me", true));
            room->SetRoomMasterID(1);
            net->SetCurRoom(room);
            ZNetConnection::Connection(net);
        }
        if (!world->LoadScene(quest->scene_name)) return;
        scene = GameSceneController::Instance();
        // Waits at most 90 ticks, three simulated seconds, and stops as soon as the scene reports
        // it is ready.
        for (int i = 0; i < 90 && scene && !scene->Inited(); ++i) world->Tick(kFrame);
        if (!scene || !scene->Inited()) {
            scene = nullptr;
            return;
        }
        if (coop) {
            // Indexed by id - 2: user 2 is Swat, 3 is Doctor and 4 is Mike.
            const AvatarType types[] = {AvatarType::Swat, AvatarType::Doctor, AvatarType::Mike};
            for (int id = 2; id <= 4; ++id) {
                auto user = std::make_shared<ZNetUser>(id, "mate" + std::to_string(id));
                net->CurRoom()->AddUser(user);
                user->SetVariable(ZNetUserVarType::AvatarData,
                                  coop_message::WriteAvatarData({user->Name(), types[id - 2], 1, 1, 1, 1, "AK47", "null", "null"}));
                mates.push_back(user);
            }
        }
        // The 32 at the nests, of the day's first kind.
        MissionController* kind = scene->mission_controller;
        const std::vector<EnemyType> kinds = kind ? kind->GetMissionEnemyTypeList() : std::vector<EnemyType>{};
        // An empty list falls back to the plain zombie, so there is always a type to create.
        const EnemyType type = kinds.empty() ? EnemyType::E_ZOMBIE : kinds.front();
        for (int i = 0; i < kEnemies; ++i) {
            const auto& nests = kind->zombie_nest_array;
            engine::GameObject* nest = nests.empty() ? nullptr : nests[size_t(i) % nests.size()].Get();
            // Enemies take the nests in turn, each shifted on a 4 by 4 grid: number 6 is moved 2
            // along x and 1 along z. The grid repeats from number 16. Without a nest the origin is
            // the base.
            const engine::Vector3 at = (nest ? nest->transform->Position() : engine::Vector3(0)) +
                                       engine::Vector3(float(i % 4), 0, float(i / 4 % 4));
            EnemyFactory::CreateEnemyGetEnemyController(type, at, engine::Quaternion(1, 0, 0, 0));
        }
        // No mission kind spawns more (in either): the frames hold the same 32.
        scene->mission_controller = nullptr;
        // Destroyed only after the scene's pointer to it has been cleared, so the scene is not
        // left pointing at a dead controller.
        world->Destroy(kind);
        // One simulated second of untimed frames, in which every teammate sends its first
        // snapshots.
        for (int i = 0; i < 30; ++i) Frame();
    }
    ~Arena() {
        // The world goes first, while the connection and room its objects may use still exist. The
        // resets after it keep coop settings from leaking into the next arena.
        world.reset();
        ZNetConnection::Disconnect();
        ZNetConnection::IsServer = false;
        if (GameData* p = GameData::Instance()) p->cur_game_type = GamePlayType::Normal;
        engine::BuildSettings::ClearOverrides();
    }

    // A teammate's snapshot five times a second each, then the frame.
    void Frame() {
        ++frame;
        for (size_t i = 0; i < mates.size(); ++i) {
            // The offset staggers the teammates so that no two send on the same frame: the first
            // sends on frames 6 and 12, the second on 4 and 10, the third on 2 and 8.
            if ((frame + int64_t(i) * 2) % 6 != 0) continue;
            const float t = float(frame) * kFrame;
            ZNetEventData data;
            // The three stand at x -2, 0 and 2 and drift slowly along z. Time comes from the frame
            // count, not a clock: frame 30 gives about 1 s, a stamp near 1000 ms.
            data.Put("message", coop_message::WriteTrans({{float(i) * 2 - 2, 0, -18 + t * 0.1f}, {0, t * 5, 0},
                                                          int64_t(t * 1000)}));
            data.Put("user", mates[i]);
            // Hands the message straight to the room listeners, with no network between. In
            // single-player there are no teammates, so the null net is never reached.
            for (auto& l : net->Dispatcher().listeners_room[int(ZNetEventRoom::OBJECT_MESSAGE)]) l(data);
        }
        if (scene) scene->is_logic_paused = true;  // the player takes no hits: the match never ends
        world->Tick(kFrame);
    }
    int Alive() const { return scene ? int(scene->Enemy_Set.size()) : 0; }
    int Players() const { return scene ? int(scene->Player_Set.size()) : 0; }
};

// Index 0 is single-player, 1 is coop. Zero here means that kind has not finished a run.
double frame_us[2] = {0, 0};
int alive[2] = {-1, -1};

void RunFrames(benchmark::State& state, bool coop) {
    Arena arena(coop);
    if (!arena.scene) {
        state.SkipWithError("the arena did not come up");
        return;
    }
    // The local player plus three teammates, checked after the settling frames.
    if (coop && arena.Players() != 4) {
        state.SkipWithError("the three teammates were not made");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        arena.Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    }
    alive[coop] = arena.Alive();
    // A lost or extra enemy would make the two kinds carry different loads, so the time is then
    // not stored.
    if (alive[coop] != kEnemies) {
        state.SkipWithError(("the frame held " + std::to_string(alive[coop]) + " enemies, not 32").c_str());
        return;
    }
    // 600 frames in 1.2 s would give 2000 microseconds per frame.
    frame_us[coop] = seconds / double(state.iterations()) * 1e6;
    state.counters["us_per_frame"] = frame_us[coop];
    state.counters["enemies"] = alive[coop];
    state.counters["players"] = arena.Players();
    // Left out when the single-player time is missing, for instance when a filter selects only the
    // coop benchmark.
    if (coop && frame_us[0] > 0) state.counters["coop_over_single"] = frame_us[1] / frame_us[0];
}

void BM_SinglePlayerFrame32(benchmark::State& state) { RunFrames(state, false); }
void BM_CoopFrameThreeTeammates32(benchmark::State& state) { RunFrames(state, true); }

// Registered first so that its time is ready for the coop ratio. The fixed 600 frames, 20
// simulated seconds, give both kinds the same span of play.
BENCHMARK(BM_SinglePlayerFrame32)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_CoopFrameThreeTeammates32)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace
