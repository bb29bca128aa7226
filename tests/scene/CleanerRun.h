#pragma once
// A whole Cleaner mission played headless by a scripted player: the tables and a fresh profile,
// the quest written as the map writes it, the arena loaded, and then, frame by frame, a player
// who turns to the nearest enemy and holds the trigger, buys ammunition when it runs dry,
// presses the result panel's OK button with a touch, and stops when the driver asks for the loading screen.
// Every frame leaves a record (player health, enemies and where they stand, kills, cash, the
// mission's state) so two runs with one seed can be compared frame by frame. Shared by the
// mission tests and the mission benchmark.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "enemies/EnemyController.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "player/EnemyActor.h"
#include "player/PlatformInputController.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/SceneTypes.h"
#include "scene/ScriptedPlayer.h"
#include "scene/missions/CleanerMissionController.h"
#include "scene/missions/MissionController.h"
#include "tests/support/QuietProfile.h"
#include "ui/UIPanelController.h"

namespace cleaner_run {

constexpr float kFrame = 1.0f / 30.0f;

struct Options {
    uint32_t seed = 1;
    std::string scene = "Depot";
    MissionDayType day_type = MissionDayType::Side;
    int day_level = 1;
    // zCrystals in the profile: a stocked-up player's, enough to buy ammunition in the mission.
    int crystals = 30;
    // Frames after which the run gives up (twenty minutes of game time).
    int max_frames = 20 * 60 * 30;
    // The quest's kind; a Boss quest fights boss_type and opens with its show.
    MissionType mission_type = MissionType::Cleaner;
    EnemyType boss_type = EnemyType::E_FATCOOK;
};

// What one frame left behind. Floats are compared bit for bit: a run is the same or it is not.
struct FrameRecord {
    uint64_t frame = 0;
    float player_hp = 0;
    engine::Vector3 player_at{0};
    int enemies = 0;
    uint64_t enemy_poses = 0; // digest of every enemy's id, position and health, in id order
    int kills = 0;
    int cash = 0;
    int state = 0;
    bool spawning_over = false, won = false, finished = false;
    float mission_life = 0;

    bool operator==(const FrameRecord& o) const {
        auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        return frame == o.frame && same(player_hp, o.player_hp) && same(player_at.x, o.player_at.x) &&
               same(player_at.y, o.player_at.y) && same(player_at.z, o.player_at.z) && enemies == o.enemies &&
               enemy_poses == o.enemy_poses && kills == o.kills && cash == o.cash && state == o.state &&
               spawning_over == o.spawning_over && won == o.won && finished == o.finished &&
               same(mission_life, o.mission_life);
    }
    std::string Describe() const {
        std::ostringstream s;
        s << "frame " << frame << ": hp " << player_hp << " at (" << player_at.x << ", " << player_at.y << ", "
          << player_at.z << "), " << enemies << " enemies (poses " << std::hex << enemy_poses << std::dec << "), "
          << kills << " kills, cash " << cash << ", state " << state << ", spawning over " << spawning_over
          << ", won " << won << ", finished " << finished << ", budget " << mission_life;
        return s.str();
    }
};

inline void Mix(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

class ScriptedCleanerRun {
public:
    explicit ScriptedCleanerRun(const Options& options) : options_(options) {
        static int counter = 0;
        save_dir_ = std::filesystem::temp_directory_path() /
                    ("morbrik-cleaner-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(save_dir_);
        std::filesystem::create_directories(save_dir_);
        engine::Paths::SetSaveDir(save_dir_.string() + "/");
        engine::Settings::Reload();
        engine::BuildSettings::Override("platform", "android");
        engine::Input::Reset();
        engine::Time::Reset();
        engine::Time::SetTimeScale(1);
        engine::Random::InitState(options.seed);
        RegisterMissionSceneTypes();
        engine::Physics::ReloadLayerMatrix();

        world_ = std::make_unique<engine::World>();
        world_->MakeCurrent();
        GameConfig::CheckGameConfig();
        profile_ = testing_support::CheckGameDataQuietly();
        if (!profile_) return;
        profile_->statistics_url.clear();
        auto quest = std::make_shared<QuestInfo>();
        quest->scene_name = options.scene;
        quest->mission_type = options.mission_type;
        quest->boss_type = options.boss_type;
        quest->mission_day_type = options.day_type;
        quest->camera_roam_enable = false;
        profile_->cur_quest_info = quest;
        profile_->day_level = options.day_level;
        profile_->total_crystal = GameDataInt(options.crystals);
        start_cash_ = profile_->total_cash.GetIntVal();
        if (!world_->LoadScene(options.scene)) return;
        scene_ = GameSceneController::Instance();
    }

    ~ScriptedCleanerRun() {
        world_.reset();
        engine::Time::SetTimeScale(1);
        engine::Input::Reset();
        engine::BuildSettings::ClearOverrides();
        std::error_code ec;
        std::filesystem::remove_all(save_dir_, ec);
    }

    ScriptedCleanerRun(const ScriptedCleanerRun&) = delete;
    ScriptedCleanerRun& operator=(const ScriptedCleanerRun&) = delete;

    bool Loaded() const { return scene_ != nullptr; }
    bool AtShop() const { return !shop_request_.empty(); }
    bool GaveUp() const { return frames_ >= options_.max_frames; }
    // The scene the driver asked the loading screen to bring up.
    const std::string& ShopRequest() const { return shop_request_; }
    int Frames() const { return frames_; }
    const std::vector<FrameRecord>& Records() const { return records_; }
    // One number for the whole run, field by field as the records compare.
    uint64_t Digest() const {
        uint64_t h = 14695981039346656037ull;
        for (const FrameRecord& r : records_) {
            Mix(h, &r.frame, sizeof r.frame);
            Mix(h, &r.player_hp, sizeof r.player_hp);
            Mix(h, &r.player_at, sizeof r.player_at);
            Mix(h, &r.enemies, sizeof r.enemies);
            Mix(h, &r.enemy_poses, sizeof r.enemy_poses);
            Mix(h, &r.kills, sizeof r.kills);
            Mix(h, &r.cash, sizeof r.cash);
            Mix(h, &r.state, sizeof r.state);
            const bool flags[] = {r.spawning_over, r.won, r.finished};
            Mix(h, flags, sizeof flags);
            Mix(h, &r.mission_life, sizeof r.mission_life);
        }
        return h;
    }
    // The first frame at which a stage was reached, -1 before.
    int spawn_frame = -1, spawning_over_frame = -1, win_frame = -1, result_frame = -1, ok_frame = -1,
        lose_frame = -1, peak_enemies = 0;
    int ammo_bought = 0;
    // The player keeps turning but never fires (the benchmark's full house).
    bool hold_fire = false;
    // More for the player to do in a kind with more than shooting: run every frame after the
    // shooting script, before the world ticks.
    std::function<void()> extra_script;

    GameSceneController* Scene() const { return scene_; }
    GameData* Profile() const { return profile_; }
    engine::World* World() const { return world_.get(); }
    int CashEarned() const { return profile_ ? profile_->total_cash.GetIntVal() - start_cash_ : 0; }

    // Scripts the player for one frame, ticks the world and records what came of it.
    void Frame() {
        if (!scene_ || AtShop()) return;
        Script();
        world_->Tick(kFrame);
        ++frames_;
        Observe();
    }

    // Frames until the driver asks for the shop, or the limit.
    void RunToShop() {
        while (Loaded() && !AtShop() && !GaveUp()) Frame();
    }

    // The enemies on their way or fighting: the registry without the dying.
    int LiveEnemies() const {
        int n = 0;
        for (const auto& [id, enemy] : scene_->Enemy_Set)
            if (enemy && !enemy->IsDead()) ++n;
        return n;
    }

private:
    // A player who swings towards the nearest enemy at a hand's speed and fires once facing it
    // with the crosshair locked.
    void Script() {
        PlayerController* player = scene_->player_controller;
        PlatformInputController* input = scene_->input_controller;
        ShooterGameCamera* camera = scene_->main_camera;
        if (!player || !input || !camera || !scene_->Inited()) return;
        finger_.Step();
        if (scene_->GamePlayingState != GameSceneController::PlayingState::Gaming) {
            input->is_primary_fire = false;
            PressResultButtons();
            return;
        }
        scripted::AimAndFire(*scene_, kFrame, hold_fire);
        if (scripted::BuyAmmunitionWhenDry(*scene_)) ++ammo_bought;
        if (extra_script) extra_script();
    }

    // The reward panel's OK, pressed by a finger half a second after it shows.
    void PressResultButtons() {
        UIPanelController* reward = scene_->game_reward_panel;
        if (ok_frame >= 0 || finger_.Busy() || !reward || !reward->game_object->ActiveSelf()) return;
        if (frames_ - result_frame < 15) return;
        if (finger_.Press(*reward->game_object, "OnRewardOK")) ok_frame = frames_;
    }

    void Observe() {
        if (GameSceneController* now = GameSceneController::Instance(); now != scene_) {
            // Another scene came up in its place.
            shop_request_ = profile_ ? profile_->loading_to_scene : "?";
            return;
        }
        if (!scene_->requested_scene.empty() && profile_) shop_request_ = profile_->loading_to_scene;

        FrameRecord r;
        r.frame = static_cast<uint64_t>(frames_);
        if (PlayerController* player = scene_->player_controller) {
            r.player_at = player->transform->Position();
            if (player->avatar_data) r.player_hp = player->avatar_data->cur_hp;
        }
        // One pass over the registry gives the digest and the live count.
        uint64_t h = 1469598103934665603ull;
        int live = 0;
        for (const auto& [id, enemy] : scene_->Enemy_Set) {
            if (!enemy) continue;
            const engine::Vector3 at = enemy->transform->Position();
            Mix(h, &id, sizeof id);
            Mix(h, &at, sizeof at);
            live += !enemy->IsDead();
        }
        r.enemies = static_cast<int>(scene_->Enemy_Set.size());
        r.enemy_poses = h;
        for (const auto& [type, count] : scene_->enemy_death_info_set) r.kills += count;
        r.cash = profile_ ? profile_->total_cash.GetIntVal() : 0;
        r.state = static_cast<int>(scene_->GamePlayingState);
        r.spawning_over = scene_->mission_controller_finished;
        r.won = scene_->mission_won;
        r.finished = scene_->mission_finished_done;
        if (!scene_->mission_controller || cast_from_.Get() != scene_->mission_controller) {
            cast_from_ = scene_->mission_controller;
            cleaner_ = dynamic_cast<CleanerMissionController*>(scene_->mission_controller);
        }
        if (cleaner_) r.mission_life = cleaner_->mission_life;
        records_.push_back(r);

        if (live > peak_enemies) peak_enemies = live;
        if (spawn_frame < 0 && r.enemies > 0) spawn_frame = frames_;
        if (spawning_over_frame < 0 && r.spawning_over) spawning_over_frame = frames_;
        if (win_frame < 0 && r.won) win_frame = frames_;
        if (lose_frame < 0 && scene_->GamePlayingState == GameSceneController::PlayingState::Lose) lose_frame = frames_;
        if (result_frame < 0 && r.finished && scene_->game_reward_panel &&
            scene_->game_reward_panel->game_object->ActiveSelf())
            result_frame = frames_;
    }

    Options options_;
    std::filesystem::path save_dir_;
    std::unique_ptr<engine::World> world_;
    GameData* profile_ = nullptr;
    GameSceneController* scene_ = nullptr;
    std::vector<FrameRecord> records_;
    // The mission kind, cast once per controller rather than every frame.
    engine::Handle<MissionController> cast_from_;
    CleanerMissionController* cleaner_ = nullptr;
    std::string shop_request_;
    scripted::TouchPress finger_;
    int frames_ = 0;
    int start_cash_ = 0;
};

} // namespace cleaner_run
