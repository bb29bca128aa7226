// Compiled models: every shipped model reads to the same asset from its compiled file as from its
// glTF, the committed files match a fresh compile, and stale, short or damaged files fall back to
// the glTF with the right message and never crash the reader.
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/model/ModelBinary.h"
#include "tests/support/TestSupport.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Bytes made by ModelAsset::Compile are read back and held against a direct read of the glTF, with
// ExpectSameAsset as the yardstick. They travel two ways: ModelAsset::ReadCompiled takes them from
// disk and reports through the log, while model_binary::Read takes a string and hands back a
// result code and a reason. Damage is made on in-memory copies, and Resealed renews the closing
// checksum wherever a test wants the deeper checks reached. The fixture switches the global
// content root to a temporary folder and puts it back afterwards, so its tests leave the shipped
// models alone.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    // The empty check comes first because data() of an empty vector may be null, which memcmp must
    // not be given even for zero bytes. Comparing bytes tells -0 from 0 and lets a NaN equal
    // itself, which == would not.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
// A list compares by its bytes; a single value as the engine compares it.
using engine::SameBits;

// The shader is compared as the pointer GetShader hands out, so both materials must have found the
// same shader object and not merely one of equal name.
void ExpectSameMaterial(const Material& a, const Material& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.GetShader(), b.GetShader());
    EXPECT_EQ(a.RenderQueue(), b.RenderQueue());
    EXPECT_EQ(a.Floats(), b.Floats());
    EXPECT_EQ(a.Textures(), b.Textures());
    // The loop below advances two iterators but tests only the first for its end, so unequal sizes
    // have to stop the function here.
    ASSERT_EQ(a.Vectors().size(), b.Vectors().size());
    for (auto i = a.Vectors().begin(), j = b.Vectors().begin(); i != a.Vectors().end(); ++i, ++j) {
        EXPECT_EQ(i->first, j->first);
        EXPECT_TRUE(SameBits(i->second, j->second)) << i->first;
    }
}

// Every field, bit for bit, and the same sharing of materials between primitives.
void ExpectSameAsset(const ModelAsset& a, const ModelAsset& b) {
    EXPECT_EQ(a.source, b.source);
    // A fatal check, as are the other size checks here: each list of b is indexed with the bounds
    // of the matching list in a.
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (size_t i = 0; i < a.nodes.size(); ++i) {
        const ModelNode &x = a.nodes[i], &y = b.nodes[i];
        SCOPED_TRACE(x.path);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.path, y.path);
        EXPECT_EQ(x.parent, y.parent);
        EXPECT_EQ(x.children, y.children);
        EXPECT_TRUE(SameBits(x.position, y.position));
        EXPECT_TRUE(SameBits(x.rotation, y.rotation));
        EXPECT_TRUE(SameBits(x.scale, y.scale));
        EXPECT_EQ(x.mesh, y.mesh);
        EXPECT_EQ(x.skin, y.skin);
    }
    EXPECT_EQ(a.roots, b.roots);
    ASSERT_EQ(a.meshes.size(), b.meshes.size());
    // Maps each material of a to the material of b first met in the same place. If two primitives
    // of a share M while b has N and then P, the second emplace keeps N and the comparison with P
    // fails.
    std::map<const Material*, const Material*> pairs;
    for (size_t m = 0; m < a.meshes.size(); ++m) {
        ASSERT_EQ(a.meshes[m].size(), b.meshes[m].size());
        for (size_t p = 0; p < a.meshes[m].size(); ++p) {
            const ModelPrimitive &x = a.meshes[m][p], &y = b.meshes[m][p];
            SCOPED_TRACE(x.mesh->name);
            EXPECT_EQ(x.mesh->name, y.mesh->name);
            EXPECT_TRUE(SameBits(x.mesh->Vertices(), y.mesh->Vertices()));
            EXPECT_TRUE(SameBits(x.mesh->Normals(), y.mesh->Normals()));
            EXPECT_TRUE(SameBits(x.mesh->UV(), y.mesh->UV()));
            EXPECT_TRUE(SameBits(x.mesh->Colors(), y.mesh->Colors()));
            EXPECT_EQ(x.mesh->Triangles(), y.mesh->Triangles());
            EXPECT_TRUE(SameBits(x.mesh->GetBounds(), y.mesh->GetBounds()));
            EXPECT_EQ(x.mesh->Version(), y.mesh->Version());
            EXPECT_TRUE(SameBits(x.joints, y.joints));
            EXPECT_TRUE(SameBits(x.weights, y.weights));
            ASSERT_TRUE(x.material && y.material);
            auto [it, fresh] = pairs.emplace(x.material.get(), y.material.get());
            EXPECT_EQ(it->second, y.material.get()) << "a material shared in one is not shared in the other";
            // A shared material is compared in full only at its first primitive; later ones need
            // just the pointer check above.
            if (fresh) ExpectSameMaterial(*x.material, *y.material);
        }
    }
    ASSERT_EQ(a.skins.size(), b.skins.size());
    for (size_t s = 0; s < a.skins.size(); ++s) {
        EXPECT_EQ(a.skins[s].joints, b.skins[s].joints);
        EXPECT_TRUE(SameBits(a.skins[s].inverse_bind, b.skins[s].inverse_bind));
    }
    ASSERT_EQ(a.clips.size(), b.clips.size());
    for (size_t c = 0; c < a.clips.size(); ++c) {
        const AnimationClip &x = *a.clips[c], &y = *b.clips[c];
        SCOPED_TRACE(x.name);
        EXPECT_EQ(x.name, y.name);
        EXPECT_TRUE(SameBits(x.length, y.length));
        EXPECT_TRUE(SameBits(x.frame_rate, y.frame_rate));
        EXPECT_EQ(x.wrap_mode, y.wrap_mode);
        EXPECT_EQ(x.Events().size(), y.Events().size());
        ASSERT_EQ(x.tracks.size(), y.tracks.size());
        for (size_t t = 0; t < x.tracks.size(); ++t) {
            const NodeTrack &u = x.tracks[t], &v = y.tracks[t];
            EXPECT_EQ(u.path, v.path);
            EXPECT_EQ(u.property, v.property);
            EXPECT_EQ(u.interpolation, v.interpolation);
            EXPECT_TRUE(SameBits(u.times, v.times)) << u.path;
            EXPECT_TRUE(SameBits(u.values, v.values)) << u.path;
            // The prepared state is private: its answers show it.
            EXPECT_EQ(u.Constant(), v.Constant());
            // Samples before the start, at it, inside and far past the end: a clip of 2 seconds is
            // asked at -2, 0, 0.74 and 2,000,000. The floor of 1 keeps these times apart for a
            // clip of no length. Both cursors restart at zero each time, so no answer depends on
            // the one before.
            for (float f : {-1.0f, 0.0f, 0.37f, 1e6f}) {
                uint32_t cu = 0, cv = 0;
                const float time = f * std::max(x.length, 1.0f);
                EXPECT_TRUE(SameBits(u.Sample(time, cu), v.Sample(time, cv))) << u.path << " at " << time;
            }
        }
    }
}

// The length is passed apart from the string so that a caller can leave the closing checksum out
// of the sum. crc32_z takes a size_t, where plain crc32 takes a narrower length.
uint32_t Crc(const std::string& bytes, size_t size) {
    return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), size));
}

// The bytes with their closing checksum made right again, as a careful forger would.
std::string Resealed(std::string bytes) {
    // The last four bytes hold the checksum of all the bytes before them. The input must have at
    // least four, or the unsigned subtraction wraps round.
    const uint32_t crc = Crc(bytes, bytes.size() - 4);
    std::memcpy(bytes.data() + bytes.size() - 4, &crc, 4);
    return bytes;
}

TEST(CompiledModelTest, EveryShippedModelIsCompiledUpToDateAndReadsToTheSameAsset) {
    const fs::path resources = fs::path(Paths::ContentRoot()) / "resources";
    int models = 0;
    for (const auto& entry : fs::recursive_directory_iterator(resources / "Models")) {
        if (entry.path().extension() != ".gltf") continue;
        const std::string file = entry.path().string();
        // The resource name is the path below resources without its extension and with forward
        // slashes, such as Models/Weapon/Chainsaw. Compile and both readers get the same one, so
        // that what they derive from it can agree.
        const std::string name = fs::relative(entry.path(), resources).replace_extension().generic_string();
        SCOPED_TRACE(name);
        ++models;
        std::string fresh, committed;
        ASSERT_TRUE(ModelAsset::Compile(file, name, fresh));
        ASSERT_TRUE(Files::ReadAllBytes(ModelAsset::CompiledPath(file), committed))
            << "no compiled file: cmake --build <dir> --target compiled_models";
        // Compared inside EXPECT_TRUE so that a failure prints the hint and not two long binary
        // strings.
        EXPECT_TRUE(fresh == committed) << "stale compiled file: cmake --build <dir> --target compiled_models";

        // The capture opens after Compile, so the zero count below speaks for the two reads alone.
        LogCapture log;
        auto from_gltf = ModelAsset::ReadFile(file, name);
        auto compiled = ModelAsset::ReadCompiled(file, name);
        ASSERT_NE(from_gltf, nullptr);
        ASSERT_NE(compiled, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
        ExpectSameAsset(*from_gltf, *compiled);
    }
    // A floor on the count, since a walk that found no models would otherwise pass without
    // checking anything.
    EXPECT_GT(models, 50);
}

// Gives each test one small model in a content root of its own. Its compiled form is held only in
// memory: no compiled file lies beside the glTF until a test writes one, whole or damaged.
class CompiledFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterModelTypes();
        // Taken before the content root is switched, because afterwards the same expression would
        // point into the temporary folder.
        const std::string shipped = Paths::ContentRoot() + "resources/Models/Weapon/";
        root = testing_support::MakeTempDir("compiled");
        old_root = Paths::ContentRoot();
        fs::create_directories(root + "resources/Models");
        // The shaders are looked up below the content root, so the temporary one needs its own
        // copy for the materials to load as they do from the shipped root.
        fs::copy(old_root + "shaders", root + "shaders", fs::copy_options::recursive);
        for (const char* f : {"Chainsaw.gltf", "Chainsaw.bin"}) fs::copy_file(shipped + f, dir() + f);
        Paths::SetContentRoot(root);
        ASSERT_TRUE(ModelAsset::Compile(dir() + "Chainsaw.gltf", "Models/Chainsaw", compiled));
        reference = ModelAsset::ReadFile(dir() + "Chainsaw.gltf", "Models/Chainsaw");
        ASSERT_NE(reference, nullptr);
    }
    // The content root is global to the process, and later tests would look in the temporary
    // folder if it stayed set.
    void TearDown() override { Paths::SetContentRoot(old_root); }
    std::string dir() const { return root + "resources/Models/"; }
    std::string root, old_root, compiled;
    std::shared_ptr<ModelAsset> reference;
};

TEST_F(CompiledFallbackTest, StaleAndDamagedFilesFallBackToTheGltfWithTheirMessage) {
    testing_support::ExpectLogError logged_error("model Models/Case");
    // Takes its string by value, so the compiled bytes stay whole for the next case. One changed
    // bit keeps the length the same.
    auto flip = [](std::string b, size_t at) { b[at] = static_cast<char>(b[at] ^ 0x40); return b; };
    auto huge_count = compiled;
    // With 0x7f on top, a 32-bit count is at least 2,130,706,432 whatever the lower bytes hold, so
    // a reader must test it against the bytes left before it reserves or loops.
    huge_count[15] = 0x7f; // the top byte of the count of sources
    std::string other_version = compiled;
    other_version[8] = 2;
    struct Case {
        const char* what;
        std::string bytes;
        const char* gltf_tail; // appended to the glTF: an edit made after compiling
        bool bin_edited;
        LogLevel level;
        const char* message;
    };
    // A file that is whole but no longer fits its sources or format is a warning; one that is not
    // whole is an error. Where the checksum is not the matter under test the bytes are resealed,
    // so that it cannot be the reason for refusal. In the last case the closing four bytes are
    // dropped, four extra ones added, and "crc!" merely holds the place that Resealed overwrites.
    const Case cases[] = {
        {"glTF edited", compiled, " ", false, LogLevel::Warning, "is out of date"},
        {"buffer edited", compiled, "", true, LogLevel::Warning, "Chainsaw.bin changed since it was compiled"},
        {"another format version", Resealed(other_version), "", false, LogLevel::Warning, "format version 2"},
        {"truncated", compiled.substr(0, compiled.size() / 2), "", false, LogLevel::Error, "is damaged"},
        {"empty", "", "", false, LogLevel::Error, "not a compiled model"},
        {"a byte flipped", flip(compiled, compiled.size() / 2), "", false, LogLevel::Error, "checksum"},
        {"a count past the end, resealed", Resealed(huge_count), "", false, LogLevel::Error, "do not hold together"},
        {"bytes after the end", Resealed(compiled.substr(0, compiled.size() - 4) + "junk" + "crc!"), "", false,
         LogLevel::Error, "past its end"},
    };
    std::string gltf_text, bin_bytes;
    ASSERT_TRUE(Files::ReadAllBytes(dir() + "Chainsaw.gltf", gltf_text));
    ASSERT_TRUE(Files::ReadAllBytes(dir() + "Chainsaw.bin", bin_bytes));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder each: a stale file is warned about once.
        const std::string folder = "Case" + std::to_string(n++);
        const std::string gltf = dir() + folder + "/Chainsaw.gltf", name = "Models/" + folder + "/Chainsaw";
        fs::create_directories(dir() + folder);
        std::string bin = bin_bytes;
        // One bit in the middle changes and the size does not, so a comparison of sizes alone
        // would miss the edit.
        if (c.bin_edited) bin[bin.size() / 2] = static_cast<char>(bin[bin.size() / 2] ^ 1);
        ASSERT_TRUE(Files::WriteAllText(gltf, gltf_text + c.gltf_tail));
        ASSERT_TRUE(Files::WriteAllText(dir() + folder + "/Chainsaw.bin", bin));
        ASSERT_TRUE(Files::WriteAllText(ModelAsset::CompiledPath(gltf), c.bytes));
        LogCapture log;
        EXPECT_EQ(ModelAsset::ReadCompiled(gltf, name), nullptr);
        EXPECT_TRUE(log.Contains(c.level, c.message)) << (log.Lines().empty() ? "nothing logged" : log.Lines().back().text);
        // And the game goes on with the glTF.
        World world;
        GameObject* g = world.CreateObject("Saw");
        // Load gets the same name whose compiled file was just refused, and must still succeed by
        // way of the glTF.
        ASSERT_TRUE(g->AddComponent<Model>()->Load(name));
        // Read anew from this case's folder: the fixture's reference has another name, and one
        // case has changed the buffer.
        auto fresh = ModelAsset::ReadFile(gltf, name);
        ASSERT_NE(fresh, nullptr);
        ExpectSameAsset(*fresh, *g->GetComponent<Model>()->Asset());
    }
}

TEST_F(CompiledFallbackTest, AStaleFileIsWarnedAboutOnceAndAWholeOneIsReadQuietly) {
    const std::string gltf = dir() + "Chainsaw.gltf";
    ASSERT_TRUE(Files::WriteAllText(ModelAsset::CompiledPath(gltf), compiled));
    {
        // The inner scope ends this capture before the next one opens, so the two halves of the
        // test do not share lines.
        LogCapture log;
        auto asset = ModelAsset::ReadCompiled(gltf, "Models/Chainsaw");
        ASSERT_NE(asset, nullptr);
        EXPECT_TRUE(log.Lines().empty());
        ExpectSameAsset(*reference, *asset);
    }
    std::string text;
    ASSERT_TRUE(Files::ReadAllBytes(gltf, text));
    // A closing newline leaves the JSON's meaning as it was but changes its bytes, and that is
    // enough to make the compiled file stale.
    ASSERT_TRUE(Files::WriteAllText(gltf, text + "\n"));
    LogCapture log;
    EXPECT_EQ(ModelAsset::ReadCompiled(gltf, "Models/Chainsaw"), nullptr);
    // The second read is refused like the first; only its message is left out.
    EXPECT_EQ(ModelAsset::ReadCompiled(gltf, "Models/Chainsaw"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(CompiledFallbackTest, ASourceNamedOutsideTheModelsFolderIsRefused) {
    // The stamp names the buffer by its path below the folder: point it above, same length.
    std::string bytes = compiled;
    const size_t at = bytes.find("Chainsaw.bin");
    ASSERT_NE(at, std::string::npos);
    // Both names have 12 characters, so any stored length and every later offset still hold and
    // the path is the only thing wrong.
    bytes.replace(at, 12, "../secret.bn");
    // The file really exists at the place the path leads to, so the refusal cannot come from a
    // missing source.
    Files::WriteAllText(root + "resources/secret.bn", "x");
    model_binary::ReadResult result;
    std::string why;
    EXPECT_EQ(model_binary::Read(Resealed(bytes), dir() + "Chainsaw.gltf", "Models/Chainsaw", result, why), nullptr);
    EXPECT_EQ(result, model_binary::ReadResult::Corrupt);
    EXPECT_NE(why.find("outside the model's folder"), std::string::npos) << why;
}

// Cut at every byte, and every byte changed under a made-good checksum: the reader refuses or
// gives an asset whose every index holds; it never reads past the bytes (sanitizer build).
TEST_F(CompiledFallbackTest, TruncationAndDamageAtEveryByteNeverCrashTheReader) {
    const std::string gltf = dir() + "Chainsaw.gltf";
    model_binary::ReadResult result;
    std::string why;
    // Covers every proper prefix, starting with the empty string; the full length is left out
    // because it should load.
    for (size_t n = 0; n < compiled.size(); ++n) {
        EXPECT_EQ(model_binary::Read(compiled.substr(0, n), gltf, "Models/Chainsaw", result, why), nullptr) << n;
        EXPECT_NE(result, model_binary::ReadResult::Loaded);
    }
    int loaded = 0;
    // Stops before the last four bytes, since Resealed would overwrite a change there. With 100
    // bytes the last position tried is 95.
    for (size_t at = 0; at + 4 < compiled.size(); ++at) {
        // Flips the lowest bit, the highest bit and all eight: a byte of 5 becomes 4, 133 and 250.
        // That gives off-by-one values, sign changes and large jumps.
        for (unsigned char bits : {0x01, 0x80, 0xff}) {
            std::string bytes = compiled;
            bytes[at] = static_cast<char>(bytes[at] ^ bits);
            auto asset = model_binary::Read(Resealed(bytes), gltf, "Models/Chainsaw", result, why);
            if (!asset) continue;
            ++loaded;
            const size_t nodes = asset->nodes.size();
            for (const ModelNode& node : asset->nodes) {
                // An index of -1 means none. The size is cast to int because in an unsigned
                // comparison -1 would turn into a huge number and fail.
                ASSERT_TRUE(node.parent >= -1 && node.parent < static_cast<int>(nodes));
                ASSERT_TRUE(node.mesh >= -1 && node.mesh < static_cast<int>(asset->meshes.size()));
                ASSERT_TRUE(node.skin >= -1 && node.skin < static_cast<int>(asset->skins.size()));
                for (int c : node.children) ASSERT_TRUE(c >= 0 && c < static_cast<int>(nodes));
            }
            for (int r : asset->roots) ASSERT_TRUE(r >= 0 && r < static_cast<int>(nodes));
            for (const auto& prims : asset->meshes)
                for (const ModelPrimitive& p : prims) {
                    ASSERT_TRUE(p.mesh && p.material && p.mesh->IsValid());
                    // A primitive is either unskinned, with no joints at all, or has one entry for
                    // each vertex.
                    ASSERT_TRUE(p.joints.empty() || p.joints.size() == static_cast<size_t>(p.mesh->VertexCount()));
                    ASSERT_EQ(p.joints.size(), p.weights.size());
                }
            for (const auto& clip : asset->clips)
                for (const NodeTrack& t : clip->tracks) {
                    ASSERT_EQ(t.times.size(), t.values.size());
                    uint32_t cursor = 0;
                    // The value is of no interest; the call makes the sampler walk keys that came
                    // from altered bytes.
                    t.Sample(0.5f, cursor);
                }
        }
    }
    EXPECT_GT(loaded, 0); // changes inside the numbers still read
}

} // namespace

// The folded CRC against zlib's own loop: every length around the 16- and 64-byte steps, every
// start alignment, and every shipped model file whole.
TEST(CompiledModelTest, TheFoldedChecksumIsZlibsBitForBit) {
    // Room for the longest block below, 4096 + 63 bytes from the start, and for the largest
    // shifted one, 15 + 300.
    std::string bytes(4096 + 64, '\0');
    uint32_t seed = 12345;
    for (char& c : bytes) {
        // A fixed seed gives the same bytes in every run, so a failure repeats. The top byte is
        // used because the low bits of such a generator repeat after a short cycle.
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    for (size_t start = 0; start < 16; ++start)
        for (size_t len = 0; len <= 300; ++len) {
            const char* p = bytes.data() + start;
            const auto want = static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(p), len));
            ASSERT_EQ(model_binary::Crc32(p, len), want) << "start " << start << " length " << len;
            // The third argument must not alter the answer, so both settings are held to zlib's
            // value.
            ASSERT_EQ(model_binary::Crc32(p, len, false), want);
        }
    for (size_t len : {size_t(1023), size_t(4096), size_t(4096 + 63)})
        EXPECT_EQ(model_binary::Crc32(bytes.data(), len),
                  static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), len)));
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(Paths::ContentRoot()) / "resources/Models")) {
        if (!entry.is_regular_file()) continue;
        std::string file;
        ASSERT_TRUE(Files::ReadAllBytes(entry.path().string(), file));
        // Makes sure the whole file was read; a short read would give matching checksums over the
        // wrong bytes.
        EXPECT_EQ(file.size(), entry.file_size()) << entry.path();
        EXPECT_EQ(model_binary::Crc32(file.data(), file.size()),
                  static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(file.data()), file.size())))
            << entry.path();
        ++files;
    }
    EXPECT_GT(files, 100);
}
