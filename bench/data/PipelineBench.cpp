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
    // The override stays on after the return. DataCipher is given no mask or key by its callers
    // here, so it has to run under the same platform as the values handed to the reference.
    engine::BuildSettings::Override("platform", "android");
    return {static_cast<std::uint8_t>(engine::BuildSettings::GetInt("scramble_mask")), engine::BuildSettings::Get("save_key")};
}

void SetSizes(benchmark::State& state, size_t bytes) {
    state.counters["save_bytes"] = static_cast<double>(bytes);
}

// A save-shaped text of 64 KiB: weapon rows of names and numbers, some non-ASCII names among them.
const std::string& LargeSave() {
    static const std::string text = [] {
        std::string out = "[Save]\nVersion = 2.1.2\nWeaponsData = (\n";
        // The loop stops 64 bytes short of the full size. A row is at most 32 bytes long here, so
        // the last row and the closing bracket still fit. Rows 0, 5, 10 and so on get the
        // non-ASCII name.
        for (int i = 0; out.size() < 64 * 1024 - 64; ++i)
            out += std::string(i % 5 ? "Weapon_" : "Zo\xC3\xAB_") + std::to_string(i) + "\t1\t" + std::to_string(i * 37) +
                   "\t2\t3\t4\t5\t6\t7\n";
        out += ")\n";
        // Pads with newlines to exactly 65536 bytes; given the margin above, nothing is cut off.
        out.resize(64 * 1024, '\n');
        return out;
    }();
    return text;
}

// Arg 0: the main save of a full profile; arg 1: a 64 KiB save.
const std::string& SaveText(benchmark::State& state) { return state.range(0) ? LargeSave() : FullProfile::Plain(); }

void BM_SaveEncodeVsReference(benchmark::State& state) {
    const Keys keys = ShippedKeys();
    const std::string& text = SaveText(state);
    // Both encodings must match byte for byte before anything is timed. The empty test comes first
    // because two encodings of nothing could agree and prove nothing.
    if (text.empty() || DataCipher::Encode(text) != reference::Encode(text, keys.mask, keys.key)) {
        state.SkipWithError("the pipeline and the reference encode the save differently");
        return;
    }
    SideBySide(
        state, 1.3, [&] { benchmark::DoNotOptimize(DataCipher::Encode(text)); },
        [&] { benchmark::DoNotOptimize(reference::Encode(text, keys.mask, keys.key)); });
    // This counts the plain text, while the decode benchmark counts the stored Base64 form, so the
    // two figures differ for the same save.
    SetSizes(state, text.size());
}
BENCHMARK(BM_SaveEncodeVsReference)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SaveDecodeVsReference(benchmark::State& state) {
    const Keys keys = ShippedKeys();
    // Argument 1 is encoded once by our own pipeline, outside the timing; argument 0 is the file
    // as the game wrote it.
    const std::string stored = state.range(0) ? DataCipher::Encode(LargeSave()) : FullProfile::Stored();
    if (stored.empty() || DataCipher::Decode(stored) != reference::Decode(stored, keys.mask, keys.key)) {
        state.SkipWithError("the pipeline and the reference decode the save differently");
        return;
    }
    SideBySide(
        state, 1.3, [&] { benchmark::DoNotOptimize(DataCipher::Decode(stored)); },
        [&] { benchmark::DoNotOptimize(reference::Decode(stored, keys.mask, keys.key)); });
    SetSizes(state, stored.size());
}
BENCHMARK(BM_SaveDecodeVsReference)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Base64EncodeVsLibcrypto(benchmark::State& state) {
    // The input is the save's plain text, so this times Base64 alone, without the scramble and
    // cipher stages.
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
    // A refused input gives no value, so that is tested before the result is dereferenced.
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
    // The reference writes lowercase hex, so our digest has to be lowercase too for the strings to
    // match.
    if (MD5Sample::GetMd5String(bytes) != reference::Md5Hex(bytes.data(), bytes.size())) {
        state.SkipWithError("MD5 digests differ");
        return;
    }
    // The input is the stored Base64 text, hashed as it lies in the file. A ratio up to 1.1 is
    // accepted, so 10.5 µs against 10 µs still meets the target.
    SideBySide(
        state, 1.1, [&] { benchmark::DoNotOptimize(MD5Sample::GetMd5String(bytes)); },
        [&] { benchmark::DoNotOptimize(reference::Md5Hex(bytes.data(), bytes.size())); });
    SetSizes(state, bytes.size());
}
BENCHMARK(BM_Md5VsLibcrypto)->Unit(benchmark::kMicrosecond);

} // namespace
