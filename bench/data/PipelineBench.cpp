// The data-file pipeline over the main save of a full profile (the shipped mask and key), next to
// the plain reference stages; Base64 and MD5 next to libcrypto on the same bytes.
#include <string>

#include <benchmark/benchmark.h>

#include "bench/data/FullProfile.h"
#include "bench/data/Reference.h"
#include "bench/data/SideBySide.h"
#include "data/DataCipher.h"
#include "engine/core/Settings.h"
#include "services/Base64.h"
#include "services/MD5Sample.h"

namespace {

struct Keys {
    std::uint8_t mask;
    std::string key;
};

// The shipped build settings, as the phone reads them.
Keys ShippedKeys() {
    engine::BuildSettings::Override("platform", "android");
    return {static_cast<std::uint8_t>(engine::BuildSettings::GetInt("scramble_mask")), engine::BuildSettings::Get("save_key")};
}

void SetSizes(benchmark::State& state, size_t bytes) {
    state.counters["save_bytes"] = static_cast<double>(bytes);
}

void BM_SaveEncodeVsReference(benchmark::State& state) {
    const Keys keys = ShippedKeys();
    const std::string& text = FullProfile::Plain();
    if (text.empty() || DataCipher::Encode(text) != reference::Encode(text, keys.mask, keys.key)) {
        state.SkipWithError("the pipeline and the reference encode the save differently");
        return;
    }
    SideBySide(
        state, 1.3, [&] { benchmark::DoNotOptimize(DataCipher::Encode(text)); },
        [&] { benchmark::DoNotOptimize(reference::Encode(text, keys.mask, keys.key)); });
    SetSizes(state, text.size());
}
BENCHMARK(BM_SaveEncodeVsReference)->Unit(benchmark::kMicrosecond);

void BM_SaveDecodeVsReference(benchmark::State& state) {
    const Keys keys = ShippedKeys();
    const std::string& stored = FullProfile::Stored();
    if (stored.empty() || DataCipher::Decode(stored) != reference::Decode(stored, keys.mask, keys.key)) {
        state.SkipWithError("the pipeline and the reference decode the save differently");
        return;
    }
    SideBySide(
        state, 1.3, [&] { benchmark::DoNotOptimize(DataCipher::Decode(stored)); },
        [&] { benchmark::DoNotOptimize(reference::Decode(stored, keys.mask, keys.key)); });
    SetSizes(state, stored.size());
}
BENCHMARK(BM_SaveDecodeVsReference)->Unit(benchmark::kMicrosecond);

void BM_Base64EncodeVsLibcrypto(benchmark::State& state) {
    const std::string& bytes = FullProfile::Plain();
    if (Base64::Encode(bytes) != reference::Base64Encode(bytes.data(), bytes.size())) {
        state.SkipWithError("Base64 encodings differ");
        return;
    }
    SideBySide(
        state, 1.1, [&] { benchmark::DoNotOptimize(Base64::Encode(bytes)); },
        [&] { benchmark::DoNotOptimize(reference::Base64Encode(bytes.data(), bytes.size())); });
    SetSizes(state, bytes.size());
}
BENCHMARK(BM_Base64EncodeVsLibcrypto)->Unit(benchmark::kMicrosecond);

void BM_Base64DecodeVsLibcrypto(benchmark::State& state) {
    const std::string& stored = FullProfile::Stored();
    auto ours = Base64::Decode(stored);
    if (!ours || *ours != reference::Base64Decode(stored)) {
        state.SkipWithError("Base64 decodings differ");
        return;
    }
    SideBySide(
        state, 1.1, [&] { benchmark::DoNotOptimize(Base64::Decode(stored)); },
        [&] { benchmark::DoNotOptimize(reference::Base64Decode(stored)); });
    SetSizes(state, stored.size());
}
BENCHMARK(BM_Base64DecodeVsLibcrypto)->Unit(benchmark::kMicrosecond);

void BM_Md5VsLibcrypto(benchmark::State& state) {
    const std::string& bytes = FullProfile::Stored();
    if (MD5Sample::GetMd5String(bytes) != reference::Md5Hex(bytes.data(), bytes.size())) {
        state.SkipWithError("MD5 digests differ");
        return;
    }
    SideBySide(
        state, 1.1, [&] { benchmark::DoNotOptimize(MD5Sample::GetMd5String(bytes)); },
        [&] { benchmark::DoNotOptimize(reference::Md5Hex(bytes.data(), bytes.size())); });
    SetSizes(state, bytes.size());
}
BENCHMARK(BM_Md5VsLibcrypto)->Unit(benchmark::kMicrosecond);

} // namespace
