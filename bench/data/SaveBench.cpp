// Writing and reading the main save of a full profile: every table row as a record, raised
// levels, held items, through the phone's pipeline and a real file.
#include <string>

#include <benchmark/benchmark.h>

#include "bench/data/FullProfile.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

namespace {

// Other benchmarks point the save folder elsewhere; these write into the profile's own.
FullProfile& Profile() {
    FullProfile& full = FullProfile::Get();
    engine::Paths::SetSaveDir(full.dir);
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
