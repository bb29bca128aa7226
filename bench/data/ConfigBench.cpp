// A full configuration load of the 21 shipped tables: from the shipped resources, from the local
// copies a phone reads on every later start, and pugixml alone parsing the same 21 texts.
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <unistd.h>

#include "data/GameConfig.h"
#include "data/Utils.h"
#include "engine/core/Files.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

namespace {

// A private save folder for the local copies, removed when the benchmarks end.
struct BenchSaveDir {
    BenchSaveDir() {
        path = std::filesystem::temp_directory_path() / ("morbrik-config-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~BenchSaveDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

void UseBenchSaveDir() {
    static BenchSaveDir dir;
    engine::Paths::SetSaveDir(dir.path.string() + "/");
}

void BM_ConfigInitFromShipped(benchmark::State& state) {
    UseBenchSaveDir();
    engine::BuildSettings::Override("platform", "editor"); // the shipped resources, nothing written
    engine::World world;
    GameConfig* cfg = world.CreateObject("GameConfig")->AddComponent<GameConfig>();
    for (auto _ : state) {
        cfg->Init();
        if (!cfg->Load_finished) state.SkipWithError(cfg->load_error.c_str());
    }
    engine::BuildSettings::ClearOverrides();
}
BENCHMARK(BM_ConfigInitFromShipped)->Unit(benchmark::kMillisecond);

void BM_ConfigInitFromLocalCopies(benchmark::State& state) {
    UseBenchSaveDir();
    engine::BuildSettings::Override("platform", "android");
    engine::World world;
    GameConfig* cfg = world.CreateObject("GameConfig")->AddComponent<GameConfig>();
    cfg->Init(); // the first start writes the copies the measured loads read
    for (auto _ : state) {
        cfg->Init();
        if (!cfg->Load_finished) state.SkipWithError(cfg->load_error.c_str());
    }
    engine::BuildSettings::ClearOverrides();
}
BENCHMARK(BM_ConfigInitFromLocalCopies)->Unit(benchmark::kMillisecond);

void BM_PugixmlParseShippedTables(benchmark::State& state) {
    std::vector<std::string> texts;
    size_t bytes = 0;
    for (const std::string& name : GameConfig::TableNames()) {
        texts.push_back(Utils::LoadResourcesFileForText("Config/" + name));
        bytes += texts.back().size();
    }
    for (auto _ : state) {
        for (const std::string& text : texts) {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_PugixmlParseShippedTables)->Unit(benchmark::kMillisecond);

} // namespace
