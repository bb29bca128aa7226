// Writing and reading the main save of a full profile: every table row as a record, raised
// levels, held items, through the phone's pipeline and a real file.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

namespace {

struct FullProfile {
    std::string dir;
    std::unique_ptr<engine::World> world;
    GameData* profile = nullptr;

    FullProfile() {
        char pattern[] = "/tmp/morbrik-savebench-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        dir = pattern;
        engine::Paths::SetSaveDir(dir);
        engine::BuildSettings::Override("platform", "android");
        world = std::make_unique<engine::World>();
        GameConfig::CheckGameConfig();
        GameData::CheckGameData();
        profile = GameData::Instance();
        if (!profile) std::abort();
        int i = 0;
        for (auto& [name, weapon] : profile->WeaponData_Set) {
            weapon->exist_state = WeaponExistState::Owned;
            weapon->level = weapon->damage_level = 1 + i % 5;
            weapon->total_bullet_count = 100 * i++;
        }
        for (auto& [type, avatar] : profile->AvatarData_Set) {
            avatar->exist_state = AvatarExistState::Owned;
            avatar->hp_level = avatar->damage_level = avatar->armor_level = 3;
        }
        if (GameConfig* cfg = GameConfig::Instance())
            for (const auto& [name, row] : cfg->ProbsConfig_Set)
                profile->WeaponFragmentProbs_Set.Set(name, GameProb{row, 2});
        profile->NickName = "Zo\xC3\xAB #1";
        profile->SaveData();
    }
    ~FullProfile() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

FullProfile& Profile() {
    static FullProfile full;
    return full;
}

void BM_SaveData(benchmark::State& state) {
    GameData* profile = Profile().profile;
    for (auto _ : state) profile->SaveData();
    std::string stored;
    engine::Files::ReadAllText(GameData::MainSavePath(), stored);
    state.counters["file_bytes"] = static_cast<double>(stored.size());
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

void BM_LoadData(benchmark::State& state) {
    GameData* profile = Profile().profile;
    profile->SaveData();
    for (auto _ : state) {
        bool loaded = profile->LoadData();
        benchmark::DoNotOptimize(loaded);
        if (!loaded) state.SkipWithError("the main save did not load");
    }
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMicrosecond);

} // namespace
