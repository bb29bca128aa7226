// The data-file pipeline over a 64 KiB save, next to plain MD5 and Base64 of the same bytes.
#include "data/Configure.h"
#include "data/GameData.h"
#include "engine/core/Settings.h"
#include "services/Base64.h"
#include "services/MD5Sample.h"

#include <benchmark/benchmark.h>

namespace {

constexpr size_t kSaveSize = 64 * 1024;

// A save-shaped text: table rows of names and numbers, a few non-ASCII names among them.
const std::string& SaveText() {
    static const std::string text = [] {
        Configure doc;
        doc.AddSection("Save");
        std::vector<std::string> rows;
        size_t size = 0;
        for (int i = 0; size < kSaveSize; ++i) {
            std::string row = (i % 5 ? "Weapon_" : "Zo\xC3\xAB_") + std::to_string(i) + "\t1\t" + std::to_string(i * 37) +
                              "\t2\t3\t4\t5\t6\t7";
            size += row.size() + 4;
            rows.push_back(std::move(row));
        }
        doc.AddValueArray2("Save", "WeaponsData", rows);
        std::string out = doc.Save();
        out.resize(kSaveSize, '\n');
        return out;
    }();
    return text;
}

void PhoneBuild() {
    engine::BuildSettings::Override("platform", "android");
    engine::BuildSettings::Override("save_key", "BenchKey-15char");
    engine::BuildSettings::Override("scramble_mask", "60");
}

void BM_PipelineEncode(benchmark::State& state) {
    PhoneBuild();
    const std::string& text = SaveText();
    for (auto _ : state) benchmark::DoNotOptimize(GameData::DataEncipher(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PipelineEncode);

void BM_PipelineDecode(benchmark::State& state) {
    PhoneBuild();
    const std::string stored = GameData::DataEncipher(SaveText());
    for (auto _ : state) benchmark::DoNotOptimize(GameData::DataDecrypt(stored));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SaveText().size()));
}
BENCHMARK(BM_PipelineDecode);

void BM_Md5(benchmark::State& state) {
    const std::string& text = SaveText();
    for (auto _ : state) benchmark::DoNotOptimize(MD5Sample::GetMd5String(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Md5);

void BM_Base64Encode(benchmark::State& state) {
    const std::string& text = SaveText();
    for (auto _ : state) benchmark::DoNotOptimize(Base64::Encode(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Base64Encode);

void BM_Base64Decode(benchmark::State& state) {
    const std::string encoded = Base64::Encode(SaveText());
    for (auto _ : state) benchmark::DoNotOptimize(Base64::Decode(encoded));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SaveText().size()));
}
BENCHMARK(BM_Base64Decode);

} // namespace
