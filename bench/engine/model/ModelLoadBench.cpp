// Reading the five avatars (each a 250 KB glTF with its buffer, 119 clips) from their glTF and
// from their compiled files. Before the timings both reads are checked to give the same assets,
// and the ratio is printed. Then the compiled files' stamp: our folded CRC-32 against zlib's on
// the same bytes (every avatar's glTF and buffer), checked to agree, with the ratio.
#include "engine/core/Files.h"
#include "engine/model/ModelAsset.h"
#include "engine/model/ModelBinary.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Loads the same avatars through two readers and compares results and speed. main parses the
// benchmark flags, then Setup reads each avatar both ways, checks the pair with Agree and times a
// few rounds by hand, and afterwards does the same for the two CRC-32 routes. A mismatch or an
// unreadable file ends the process with status 1 before the registered benchmarks run. Read is the
// one switch between the readers, so both sides get the same path and name.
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
    // Bytes are compared, so 0.0 and -0.0 count as different while two NaNs with the same bits
    // count as equal. The empty test keeps memcmp away from the data() of an empty vector, which
    // may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The lists a copy and a clip player read, bit for bit (the unit tests compare every field).
bool Agree(const engine::ModelAsset& a, const engine::ModelAsset& b) {
    // Counts are compared first because the loops below index b with a's bounds; the size tests
    // inside the mesh and clip loops are there for the same reason.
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
    // The 5 is the length of kAvatars, here and in BM_ReadAvatar, and must follow it when an
    // avatar is added. With 4 rounds the time is shared over 20 reads.
    return took.count() / (rounds * 5);
}

// What a stamp reads: each avatar's glTF and its buffer.
std::vector<std::string> StampedFiles() {
    std::vector<std::string> files;
    for (const char* avatar : kAvatars) {
        for (const char* ext : {".gltf", ".bin"}) {
            std::string bytes;
            const std::string path = engine::Paths::ContentRoot() + "resources/Models/Avatar/" + avatar + ext;
            if (!engine::Files::ReadAllBytes(path, bytes)) {
                std::fprintf(stderr, "cannot read %s\n", path.c_str());
                std::exit(1);
            }
            // One string per file, the .gltf before the .bin of each avatar.
            files.push_back(std::move(bytes));
        }
    }
    return files;
}

double MicrosecondsPerStamp(const std::vector<std::string>& files, bool fold, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r)
        for (const std::string& f : files) benchmark::DoNotOptimize(engine::model_binary::Crc32(f.data(), f.size(), fold));
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    // Divided by the rounds alone, so the figure is for one pass over all the files and not for a
    // single file.
    return took.count() / rounds;
}

void Setup() {
    // File and StampedFiles build their paths from the content root, so it has to be set before
    // the first read.
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    for (const char* avatar : kAvatars) {
        auto gltf = Read(avatar, false), compiled = Read(avatar, true);
        // A null from either reader stops here, before Agree would get a dereferenced null
        // pointer.
        if (!gltf || !compiled || !Agree(*gltf, *compiled)) {
            std::fprintf(stderr, "the compiled %s does not read to the glTF's asset\n", avatar);
            std::exit(1);
        }
    }
    // The check above has already read every avatar both ways, so neither figure includes a first
    // read. The ratio is glTF time over compiled time: 2000 us against 500 us prints 4.0x.
    const double plain = MicrosecondsPerRead(false, 4), fast = MicrosecondsPerRead(true, 4);
    std::printf("an avatar: %.0f us from its glTF, %.0f us compiled (%.1fx)\n", plain, fast, plain / fast);

    const std::vector<std::string> files = StampedFiles();
    size_t bytes = 0;
    for (const std::string& f : files) {
        bytes += f.size();
        // The last argument picks the route: true folds, false goes through zlib.
        if (engine::model_binary::Crc32(f.data(), f.size(), true) != engine::model_binary::Crc32(f.data(), f.size(), false)) {
            std::fprintf(stderr, "the folded CRC-32 and zlib's disagree\n");
            std::exit(1);
        }
    }
    const double zlib_us = MicrosecondsPerStamp(files, false, 20), folded_us = MicrosecondsPerStamp(files, true, 20);
    // This ratio runs the other way from the avatars' one: 50 us folded against 200 us with zlib
    // prints 0.25x, so below 1 means folding is quicker.
    std::printf("stamps of %zu KB: %.0f us with zlib's CRC-32, %.0f us folded (%.2fx of zlib's time)\n", bytes / 1024,
                zlib_us, folded_us, folded_us / zlib_us);
}

void BM_ReadAvatar(benchmark::State& state, bool compiled) {
    for (auto _ : state)
        for (const char* avatar : kAvatars) benchmark::DoNotOptimize(Read(avatar, compiled));
    // An iteration reads the whole list once, so the item rate counts avatars while the time shown
    // covers all five.
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK_CAPTURE(BM_ReadAvatar, Gltf, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadAvatar, Compiled, true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Runs whatever benchmark filter was given, so a filtered run still makes the checks.
    Setup();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
