/*
 * Turns a ModelAsset into one flat, checksummed string of bytes and back, and decides whether such
 * bytes still match the files they came from. Compile reads the glTF, stamps each source file with
 * its size and CRC, and hands both to Write, which appends the parts in a fixed order.
 * ReadCompiled finds the compiled file and passes its bytes to Read, which checks header, checksum
 * and stamps before it builds anything. Write and Read hold the layout only in their order of
 * calls, so a field added, moved or resized in one must change in the other, along with kVersion.
 */
#include "engine/model/ModelBinary.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <bit>
#include <cstring>
#include <set>
#include <type_traits>

namespace engine {

namespace model_binary {
namespace {

#if defined(__x86_64__)
// zlib's CRC-32 folded sixteen bytes at a time with carry-less multiplies (the constants of the
// reflected polynomial's folding and Barrett reduction); `crc` and the result are zlib's inner,
// inverted value. `len` is at least 64 and a multiple of 16.
#define GAME_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))
GAME_FOLD_TARGET inline __m128i Load16(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
// Multiplies the low and high halves of x by the two halves of k, which moves x forward in the
// message by the distance k stands for, and xors in the data found there. The remainder of the
// whole message stays the same.
GAME_FOLD_TARGET inline __m128i Fold16(__m128i x, __m128i k, __m128i next) {
    const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(hi, lo), next);
}
// Runs four lanes 64 bytes apart, merges them into one, then takes the remaining blocks singly.
// With len 112, 64 bytes are loaded at the start, the four-lane loop is skipped because 48 are
// left, and the last loop folds three blocks of 16.
GAME_FOLD_TARGET uint32_t FoldCrc(const unsigned char* buf, size_t len, uint32_t crc) {
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};
    // The running CRC enters by being xored into the first four bytes, which is how a reflected
    // CRC continues from an earlier value.
    __m128i x1 = _mm_xor_si128(Load16(buf), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = Load16(buf + 16), x3 = Load16(buf + 32), x4 = Load16(buf + 48);
    buf += 64;
    len -= 64;
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    // Each lane jumps 64 bytes per round, so this loop needs the k1k2 pair; the steps after it
    // move 16 bytes and need k3k4. Swapping the pairs gives a wrong sum without any other sign.
    for (; len >= 64; buf += 64, len -= 64) {
        x1 = Fold16(x1, k, Load16(buf));
        x2 = Fold16(x2, k, Load16(buf + 16));
        x3 = Fold16(x3, k, Load16(buf + 32));
        x4 = Fold16(x4, k, Load16(buf + 48));
    }
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    // The lanes must be merged in message order, x2 to x4, since each fold carries x1 just one
    // block forward.
    x1 = Fold16(x1, k, x2);
    x1 = Fold16(x1, k, x3);
    x1 = Fold16(x1, k, x4);
    for (; len >= 16; buf += 16, len -= 16) x1 = Fold16(x1, k, Load16(buf));
    // 128 bits to 64, then Barrett's reduction to 32.
    const __m128i mask = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k, 0x10));
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, mask), k, 0x00), _mm_srli_si128(x, 4));
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, mask), k, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask), k, 0x00);
    return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}
#undef GAME_FOLD_TARGET

// The processor is asked once, and the static keeps the answer for later calls. Both features are
// needed: pclmul for the multiplies and sse4.1 for the final extract.
bool CanFold() {
    static const bool yes = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return yes;
}
#endif

// Values are copied as raw memory with no byte swapping, so the host's byte order is the file's
// byte order.
static_assert(std::endian::native == std::endian::little, "compiled models are little-endian");

constexpr char kMagic[8] = {'M', 'O', 'D', 'E', 'L', 'B', 'I', 'N'};
// Read turns down any other number as stale, so raising this makes existing compiled files fall
// back to their source.
constexpr uint32_t kVersion = 1;

// glm's types copy member by member (their constructors initialise) but are plain floats and ints.
template <class T>
constexpr bool kPlain = std::is_trivially_copyable_v<T> || (std::is_standard_layout_v<T> && std::is_trivially_destructible_v<T>);

uint32_t Crc(const char* data, size_t size) { return Crc32(data, size); }

// Appends values to `out` as raw bytes, with no padding or tags between them. Strings and arrays
// are a 32-bit count followed by their contents, and an empty one is just the four bytes of its
// count.
class Writer {
public:
    template <class T>
    void Put(const T& v) {
        static_assert(kPlain<T>);
        out.append(static_cast<const char*>(static_cast<const void*>(&v)), sizeof v);
    }
    void Count(size_t n) { Put(static_cast<uint32_t>(n)); }
    void Str(const std::string& s) {
        Count(s.size());
        out.append(s);
    }
    template <class T>
    void Array(const std::vector<T>& v) {
        static_assert(kPlain<T>);
        Count(v.size());
        if (!v.empty()) out.append(static_cast<const char*>(static_cast<const void*>(v.data())), v.size() * sizeof(T));
    }
    std::string out;
};

// Every read checks what is left, so a short or damaged file stops the read, never overruns it.
class Reader {
public:
    Reader(const char* p, const char* end) : p_(p), end_(end) {}
    bool ok() const { return ok_; }
    bool AtEnd() const { return p_ == end_; }
    // Failure sticks: nothing sets ok_ back to true. Callers may therefore read several fields in
    // a row and check ok() once afterwards.
    void Fail() { ok_ = false; }

    template <class T>
    T Get() {
        static_assert(kPlain<T>);
        // After a failure the value-initialised v is returned and p_ stays where it was, so
        // callers get defaults and not stray bytes.
        T v{};
        if (!Need(sizeof v)) return v;
        std::memcpy(static_cast<void*>(&v), p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    // A count of items of at least `item` bytes each: never more than the bytes left hold.
    size_t Count(size_t item) {
        const uint32_t n = Get<uint32_t>();
        // Dividing the bytes left avoids the overflow that n * item could have. With 10 bytes left
        // and items of 4, at most 2 fit, so a count of 3 fails here, before a caller resizes a
        // vector to it.
        if (!ok_ || (item > 0 && n > static_cast<size_t>(end_ - p_) / item)) {
            ok_ = false;
            return 0;
        }
        return n;
    }
    std::string Str() {
        // Count has already checked that n bytes are left, so the copy needs no second check.
        // After a failure n is 0 and the string is empty.
        const size_t n = Count(1);
        std::string s(p_, n);
        p_ += n;
        return s;
    }
    template <class T>
    void Array(std::vector<T>& v) {
        static_assert(kPlain<T>);
        const size_t n = Count(sizeof(T));
        // Replaces whatever v held; after a failed count it is left empty.
        v.resize(n);
        if (n) std::memcpy(static_cast<void*>(v.data()), p_, n * sizeof(T));
        p_ += n * sizeof(T);
    }

private:
    bool Need(size_t n) {
        if (!ok_ || static_cast<size_t>(end_ - p_) < n) ok_ = false;
        return ok_;
    }
    const char* p_;
    const char* end_;
    bool ok_ = true;
};

// Fixes the stored order of a rotation as x, y, z, w, whatever order Quaternion has in memory.
struct QuatBits { float x, y, z, w; };

// An index of -1 means "none" and passes only where the caller allows it. The sign is tested
// before the cast, as a negative int would turn into a huge size_t.
bool InRange(int i, size_t n, bool none_allowed) { return (none_allowed && i == -1) || (i >= 0 && static_cast<size_t>(i) < n); }

} // namespace

uint32_t Crc32(const char* data, size_t size, bool fold) {
    const auto* p = reinterpret_cast<const Bytef*>(data);
    uLong crc = 0;
#if defined(__x86_64__)
    // Folding takes the largest multiple of 16 and zlib does the rest: for 100 bytes, 96 are
    // folded and 4 go to crc32_z. Below 64 bytes zlib does it all, because FoldCrc loads four
    // blocks before it looks at the length.
    if (fold && size >= 64 && CanFold()) {
        const size_t bulk = size & ~size_t(15);
        // FoldCrc works on the inverted value, so zlib's starting 0 goes in as all ones and the
        // result is inverted back before crc32_z carries on from it.
        crc = ~FoldCrc(p, bulk, ~uint32_t(0));
        p += bulk;
        size -= bulk;
    }
#else
    (void)fold;
#endif
    return static_cast<uint32_t>(crc32_z(crc, p, size));
}

// Reads the whole file to sum it. Only size and crc are set, and only on success; out.path is left
// alone, which Compile relies on when it fills its list in place.
bool Stamp(const std::string& full_path, SourceStamp& out) {
    std::string bytes;
    if (!Files::ReadAllBytes(full_path, bytes)) return false;
    out.size = bytes.size();
    out.crc = Crc(bytes.data(), bytes.size());
    return true;
}

// The caller must put the model file's own stamp first, with an empty path, and give the others a
// non-empty one, or Read will reject the result. Every primitive needs a mesh and every clip
// pointer must be set, as they are used without a check.
std::string Write(const ModelAsset& asset, const GltfSources& sources, const std::vector<SourceStamp>& stamps) {
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.Put(kVersion);
    w.Count(stamps.size());
    for (const SourceStamp& s : stamps) {
        w.Str(s.path);
        w.Put(s.size);
        w.Put(s.crc);
    }

    w.Count(asset.nodes.size());
    for (const ModelNode& n : asset.nodes) {
        w.Str(n.name);
        w.Put<int32_t>(n.parent);
        w.Array(n.children);
        w.Put(n.position);
        w.Put(QuatBits{n.rotation.x, n.rotation.y, n.rotation.z, n.rotation.w});
        w.Put(n.scale);
        w.Put<int32_t>(n.mesh);
        w.Put<int32_t>(n.skin);
        w.Str(n.path);
    }
    w.Array(asset.roots);

    // Materials shared by primitives stay shared: a table in the order of first use.
    std::vector<const Material*> materials;
    // emplace succeeds only for a pointer not seen before, and its index is the table's size
    // before the push. Primitives using materials A, B, A thus get 0, 1, 0. A null material is a
    // key like any other and gets one entry.
    std::map<const Material*, int> material_index;
    for (const auto& prims : asset.meshes)
        for (const ModelPrimitive& p : prims)
            if (material_index.emplace(p.material.get(), static_cast<int>(materials.size())).second)
                materials.push_back(p.material.get());
    w.Count(materials.size());
    for (const Material* m : materials) {
        auto shader = sources.shaders.find(m);
        w.Str(m ? m->name : std::string());
        // The name the glTF asked for comes before the name of the shader the material holds, so a
        // request that found no shader survives compiling and is looked up again by Read.
        w.Str(shader != sources.shaders.end() ? shader->second
                                               : (m && m->GetShader() ? m->GetShader()->name : std::string()));
        w.Put(m ? m->GetColor() : Color::White());
    }

    w.Count(asset.meshes.size());
    for (const auto& prims : asset.meshes) {
        w.Count(prims.size());
        for (const ModelPrimitive& p : prims) {
            w.Str(p.mesh->name);
            w.Array(p.mesh->Vertices());
            w.Array(p.mesh->Normals());
            w.Array(p.mesh->UV());
            w.Array(p.mesh->Colors());
            w.Array(p.mesh->Triangles());
            // at() finds every key, since the table was filled from these same primitives.
            w.Put<int32_t>(material_index.at(p.material.get()));
            w.Array(p.joints);
            w.Array(p.weights);
        }
    }

    w.Count(asset.skins.size());
    for (const ModelSkin& s : asset.skins) {
        w.Array(s.joints);
        w.Array(s.inverse_bind);
    }

    w.Count(asset.clips.size());
    for (const auto& c : asset.clips) {
        w.Str(c->name);
        w.Put(c->length);
        w.Put(c->frame_rate);
        // Enums are written with a chosen width (four bytes here, one byte for the track enums
        // below), so the layout does not hang on their underlying types. Read uses the same
        // widths.
        w.Put<int32_t>(static_cast<int32_t>(c->wrap_mode));
        w.Count(c->tracks.size());
        for (const NodeTrack& t : c->tracks) {
            w.Str(t.path);
            w.Put<uint8_t>(static_cast<uint8_t>(t.property));
            w.Put<uint8_t>(static_cast<uint8_t>(t.interpolation));
            w.Array(t.times);
            w.Array(t.values);
        }
    }
    // The sum covers everything before it, magic and version included. It is worked out before Put
    // appends it, so it never covers itself.
    w.Put(Crc(w.out.data(), w.out.size()));
    // `out` is a member, not a local variable, so without std::move the whole string would be
    // copied.
    return std::move(w.out);
}

// Returns an asset only with result Loaded; otherwise it returns null and `why` holds the reason.
// Stale means that another version made the bytes or a source differs or cannot be read, and
// Corrupt covers the rest.
std::shared_ptr<ModelAsset> Read(const std::string& bytes, const std::string& source, const std::string& name,
                                 ReadResult& result, std::string& why) {
    // Set first, so that every early return counts as corrupt unless it says otherwise.
    result = ReadResult::Corrupt;
    const size_t head = sizeof kMagic + sizeof kVersion;
    // The least size is 16 bytes: 8 of magic, 4 of version and 4 of checksum. This check comes
    // first because the copies below read from both ends of the bytes.
    if (bytes.size() < head + sizeof(uint32_t) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "not a compiled model";
        return nullptr;
    }
    uint32_t version, crc;
    std::memcpy(&version, bytes.data() + sizeof kMagic, sizeof version);
    std::memcpy(&crc, bytes.data() + bytes.size() - sizeof crc, sizeof crc);
    if (version != kVersion) {
        // An older or newer compiler's file: recompiling mends it, as for changed sources.
        result = ReadResult::Stale;
        why = "made by format version " + std::to_string(version) + ", not " + std::to_string(kVersion);
        return nullptr;
    }
    // Comes after the version check, so a file of another version is called stale whatever its
    // last four bytes hold.
    if (Crc(bytes.data(), bytes.size() - sizeof crc) != crc) {
        why = "its checksum does not match its bytes";
        return nullptr;
    }
    // The reader gets only the bytes between the version and the checksum, so AtEnd later means
    // that the body was used up exactly.
    Reader r(bytes.data() + head, bytes.data() + bytes.size() - sizeof crc);

    // The files it was made from must still be what they were.
    const std::string folder = source.substr(0, source.find_last_of('/') + 1);
    // The smallest stamp is 16 bytes: the length of an empty path, a 64-bit size and a 32-bit crc.
    const size_t stamps = r.Count(4 + 8 + 4);
    if (r.ok() && stamps == 0) {
        why = "it names no source";
        return nullptr;
    }
    for (size_t i = 0; i < stamps && r.ok(); ++i) {
        SourceStamp want;
        want.path = r.Str();
        want.size = r.Get<uint64_t>();
        want.crc = r.Get<uint32_t>();
        if (!r.ok()) break;
        // Exactly the first stamp may have an empty path, and the others must pass as relative
        // paths. This is settled before Stamp opens a file by that name.
        if ((i == 0) != want.path.empty() || (i > 0 && !Resources::IsSafeRelativePath(want.path))) {
            why = "it names a source outside the model's folder";
            return nullptr;
        }
        const std::string file = i == 0 ? source : folder + want.path;
        SourceStamp have;
        if (!Stamp(file, have) || have.size != want.size || have.crc != want.crc) {
            result = ReadResult::Stale;
            why = file + " changed since it was compiled";
            return nullptr;
        }
    }

    auto asset = std::make_shared<ModelAsset>();
    asset->source = name;
    // 48 bytes is a floor for one node and serves only to cap the resize by the bytes left; each
    // field is still checked as it is read.
    asset->nodes.resize(r.Count(4 * 12));
    for (ModelNode& n : asset->nodes) {
        n.name = r.Str();
        n.parent = r.Get<int32_t>();
        r.Array(n.children);
        n.position = r.Get<Vector3>();
        const auto q = r.Get<QuatBits>();
        // The constructor takes w first, although w is stored last.
        n.rotation = Quaternion(q.w, q.x, q.y, q.z);
        n.scale = r.Get<Vector3>();
        n.mesh = r.Get<int32_t>();
        n.skin = r.Get<int32_t>();
        n.path = r.Str();
        if (!r.ok()) break;
    }
    r.Array(asset->roots);

    struct MaterialEntry {
        std::string name, shader;
        Color color;
        std::shared_ptr<Material> made;
    };
    // Entries are only descriptions at this point. `made` stays null until a primitive uses the
    // entry, and later primitives then share that same Material.
    std::vector<MaterialEntry> materials(r.Count(4 + 4 + sizeof(Color)));
    for (MaterialEntry& m : materials) {
        m.name = r.Str();
        m.shader = r.Str();
        m.color = r.Get<Color>();
    }

    asset->meshes.resize(r.Count(4));
    for (auto& prims : asset->meshes) {
        // 36 bytes is a primitive with everything empty: nine 32-bit values, namely the name's
        // length, the counts of seven arrays and the material index.
        prims.resize(r.Count(4 * 9));
        for (ModelPrimitive& p : prims) {
            if (!r.ok()) break;
            // Set in the order the glTF reader sets them, so the meshes' versions agree.
            auto mesh = std::make_shared<Mesh>(r.Str());
            std::vector<Vector3> verts, normals;
            std::vector<Vector2> uv;
            std::vector<Color> colors;
            std::vector<int> tris;
            r.Array(verts);
            r.Array(normals);
            r.Array(uv);
            r.Array(colors);
            r.Array(tris);
            const int material = r.Get<int32_t>();
            r.Array(p.joints);
            r.Array(p.weights);
            if (!r.ok()) break;
            const size_t count = verts.size();
            // Normals, UVs and colours are either missing or one per vertex. Joints and weights
            // must come in equal numbers, again none or one per vertex. A material index is
            // required, so -1 fails.
            if ((!normals.empty() && normals.size() != count) || (!uv.empty() && uv.size() != count) ||
                (!colors.empty() && colors.size() != count) || p.joints.size() != p.weights.size() ||
                (!p.joints.empty() && p.joints.size() != count) || !InRange(material, materials.size(), false)) {
                r.Fail();
                break;
            }
            mesh->SetVertices(std::move(verts));
            if (!normals.empty()) mesh->SetNormals(std::move(normals));
            if (!uv.empty()) mesh->SetUV(std::move(uv));
            if (!colors.empty()) mesh->SetColors(std::move(colors));
            mesh->SetTriangles(std::move(tris));
            if (!mesh->IsValid()) {
                r.Fail();
                break;
            }
            // Bounds are not stored in the file, so they are worked out again from the vertices.
            mesh->RecalculateBounds();
            p.mesh = std::move(mesh);
            MaterialEntry& m = materials[static_cast<size_t>(material)];
            if (!m.made) {
                m.made = std::make_shared<Material>(Shader::Find(m.shader));
                m.made->name = m.name;
                m.made->SetColor(m.color);
            }
            p.material = m.made;
        }
    }

    asset->skins.resize(r.Count(8));
    for (ModelSkin& s : asset->skins) {
        r.Array(s.joints);
        r.Array(s.inverse_bind);
        // Each joint pairs with the inverse bind matrix at the same position, so the two lists
        // must be equally long.
        if (s.inverse_bind.size() != s.joints.size()) r.Fail();
        // The node list already has its final size, so joints can be checked here. A joint of -1
        // is accepted.
        for (int j : s.joints)
            if (!InRange(j, asset->nodes.size(), true)) r.Fail();
    }

    asset->clips.resize(r.Count(4 * 5));
    for (auto& c : asset->clips) {
        c = std::make_shared<AnimationClip>();
        c->name = r.Str();
        c->length = r.Get<float>();
        c->frame_rate = r.Get<float>();
        const int32_t wrap = r.Get<int32_t>();
        // The valid wrap modes are not a run of numbers, so each is listed. A new WrapMode value
        // must be added here, or clips using it will be rejected as damaged.
        if (wrap != 0 && wrap != 1 && wrap != 2 && wrap != 4 && wrap != 8) r.Fail();
        c->wrap_mode = static_cast<WrapMode>(wrap);
        c->tracks.resize(r.Count(4 + 2 + 8));
        for (NodeTrack& t : c->tracks) {
            t.path = r.Str();
            // Declarators in one declaration are evaluated from left to right, so property is read
            // first, matching the order in Write.
            const auto property = r.Get<uint8_t>(), interpolation = r.Get<uint8_t>();
            r.Array(t.times);
            r.Array(t.values);
            if (!r.ok() || property > static_cast<uint8_t>(NodeTrack::Property::Scale) ||
                interpolation > static_cast<uint8_t>(NodeTrack::Interpolation::Step) || t.times.size() != t.values.size()) {
                r.Fail();
                break;
            }
            // Equal neighbouring times pass, falling ones fail: 0, 0.5, 0.5 is accepted and 0,
            // 0.5, 0.4 is not. Written as a negated >= so that a NaN next to another key fails
            // too, which a plain < would let through.
            for (size_t k = 1; k < t.times.size(); ++k)
                if (!(t.times[k] >= t.times[k - 1])) r.Fail();
            t.property = static_cast<NodeTrack::Property>(property);
            t.interpolation = static_cast<NodeTrack::Interpolation>(interpolation);
            // Called last, once the track's keys, property and interpolation are all in place.
            t.Prepare();
        }
        if (!r.ok()) break;
    }

    // Indices between the parts, once every part is in.
    const size_t nodes = asset->nodes.size();
    // Nodes may point to nodes, meshes and skins that come later in the file, so these checks
    // cannot be made while reading the nodes. Parent, mesh and skin may be -1; a child may not,
    // nor may it be the node itself.
    for (size_t i = 0; i < nodes && r.ok(); ++i) {
        const ModelNode& n = asset->nodes[i];
        if (!InRange(n.parent, nodes, true) || !InRange(n.mesh, asset->meshes.size(), true) ||
            !InRange(n.skin, asset->skins.size(), true))
            r.Fail();
        for (int c : n.children)
            if (!InRange(c, nodes, false) || static_cast<size_t>(c) == i) r.Fail();
    }
    for (int root : asset->roots)
        if (!InRange(root, nodes, false)) r.Fail();
    // A body that parses but leaves bytes over is rejected as well, since its layout is then not
    // the one read here.
    if (!r.ok() || !r.AtEnd()) {
        why = r.ok() ? "it has bytes past its end" : "its contents do not hold together";
        return nullptr;
    }
    result = ReadResult::Loaded;
    return asset;
}

} // namespace model_binary

std::string ModelAsset::CompiledPath(const std::string& file) {
    const size_t slash = file.find_last_of('/');
    const size_t dot = file.find_last_of('.');
    // A dot counts only after the last slash. "models/car.glb" has the stem "models/car", while
    // "v1.2/car" has no extension and keeps its full name.
    const size_t stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : file.size();
    return file.substr(0, stem) + kCompiledExtension;
}

// Sets `out` only on success. A source that cannot be stamped stops the compile, because Read
// would have nothing true to compare that file with.
bool ModelAsset::Compile(const std::string& file, const std::string& name, std::string& out) {
    model_binary::GltfSources sources;
    auto asset = model_binary::ReadGltf(file, name, &sources);
    if (!asset) return false;
    const std::string folder = file.substr(0, file.find_last_of('/') + 1);
    // Starts with one stamp whose path is empty: the model file itself, which Read expects in
    // first place.
    std::vector<model_binary::SourceStamp> stamps(1);
    std::set<std::string> seen;
    // A file the glTF names twice is stamped once, in the order of first mention.
    for (const std::string& f : sources.files)
        if (seen.insert(f).second) stamps.push_back({f, 0, 0});
    for (auto& s : stamps)
        if (!model_binary::Stamp(s.path.empty() ? file : folder + s.path, s)) {
            Log::Error("model ", name, ": cannot read ", s.path.empty() ? file : folder + s.path);
            return false;
        }
    out = model_binary::Write(*asset, sources, stamps);
    return true;
}

std::shared_ptr<ModelAsset> ModelAsset::ReadCompiled(const std::string& file, const std::string& name) {
    const std::string compiled = CompiledPath(file);
    // Having no compiled file is normal and returns null without a message. The first test covers
    // a source that already has the compiled extension, which would otherwise be read as its own
    // compiled form.
    if (compiled == file || !Files::IsFile(compiled)) return nullptr;
    std::string bytes;
    if (!Files::ReadAllBytes(compiled, bytes)) {
        Log::Error("model ", name, ": cannot read ", compiled, "; reading ", file);
        return nullptr;
    }
    model_binary::ReadResult result;
    std::string why;
    auto asset = model_binary::Read(bytes, file, name, result, why);
    if (result == model_binary::ReadResult::Stale) {
        // Said once a file: until it is recompiled every load falls back the same way.
        static std::set<std::string> warned;
        if (warned.insert(compiled).second)
            Log::Warning("model ", name, ": ", compiled, " is out of date (", why, "); reading ", file);
    } else if (result == model_binary::ReadResult::Corrupt) {
        Log::Error("model ", name, ": ", compiled, " is damaged (", why, "); reading ", file);
    }
    return asset;
}

} // namespace engine
