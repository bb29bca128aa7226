// Reading the five avatars (each a 250 KB glTF with its buffer, 119 clips) from their glTF and
// from their compiled files. Before the timings both reads are checked to give the same assets,
// and the ratio is printed.
#include "engine/core/Files.h"
#include "engine/model/ModelAsset.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kAvatars[] = {"Human", "Doctor", "Swat", "Mike", "Cowboy"};

std::string File(const char* avatar) {
    return engine::Paths::ContentRoot() + "resources/Models/Avatar/" + avatar + ".gltf";
}

std::shared_ptr<engine::ModelAsset> Read(const char* avatar, bool compiled) {
    const std::string file = File(avatar), name = std::string("Models/Avatar/") + avatar;
    return compiled ? engine::ModelAsset::ReadCompiled(file, name) : engine::ModelAsset::ReadFile(file, name);
}

template <class T>
bool Same(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The lists a copy and a clip player read, bit for bit (the unit tests compare every field).
bool Agree(const engine::ModelAsset& a, const engine::ModelAsset& b) {
    if (a.nodes.size() != b.nodes.size() || a.meshes.size() != b.meshes.size() || a.clips.size() != b.clips.size() ||
        a.skins.size() != b.skins.size())
        return false;
    for (size_t i = 0; i < a.nodes.size(); ++i)
        if (a.nodes[i].path != b.nodes[i].path || a.nodes[i].children != b.nodes[i].children) return false;
    for (size_t m = 0; m < a.meshes.size(); ++m) {
        if (a.meshes[m].size() != b.meshes[m].size()) return false;
        for (size_t p = 0; p < a.meshes[m].size(); ++p) {
            const auto &x = a.meshes[m][p], &y = b.meshes[m][p];
            if (!Same(x.mesh->Vertices(), y.mesh->Vertices()) || !Same(x.mesh->Triangles(), y.mesh->Triangles()) ||
                !Same(x.joints, y.joints) || !Same(x.weights, y.weights))
                return false;
        }
    }
    for (size_t s = 0; s < a.skins.size(); ++s)
        if (!Same(a.skins[s].inverse_bind, b.skins[s].inverse_bind)) return false;
    for (size_t c = 0; c < a.clips.size(); ++c) {
        if (a.clips[c]->tracks.size() != b.clips[c]->tracks.size()) return false;
        for (size_t t = 0; t < a.clips[c]->tracks.size(); ++t) {
            const auto &x = a.clips[c]->tracks[t], &y = b.clips[c]->tracks[t];
            if (x.path != y.path || !Same(x.times, y.times) || !Same(x.values, y.values)) return false;
        }
    }
    return true;
}

double MicrosecondsPerRead(bool compiled, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r)
        for (const char* avatar : kAvatars) benchmark::DoNotOptimize(Read(avatar, compiled));
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / (rounds * 5);
}

void Setup() {
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    for (const char* avatar : kAvatars) {
        auto gltf = Read(avatar, false), compiled = Read(avatar, true);
        if (!gltf || !compiled || !Agree(*gltf, *compiled)) {
            std::fprintf(stderr, "the compiled %s does not read to the glTF's asset\n", avatar);
            std::exit(1);
        }
    }
    const double plain = MicrosecondsPerRead(false, 4), fast = MicrosecondsPerRead(true, 4);
    std::printf("an avatar: %.0f us from its glTF, %.0f us compiled (%.1fx)\n", plain, fast, plain / fast);
}

void BM_ReadAvatar(benchmark::State& state, bool compiled) {
    for (auto _ : state)
        for (const char* avatar : kAvatars) benchmark::DoNotOptimize(Read(avatar, compiled));
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK_CAPTURE(BM_ReadAvatar, Gltf, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadAvatar, Compiled, true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Setup();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
