/*
 * Turns glTF models into ModelAsset objects in the engine's left-handed space and shares them by
 * resource path. Load tries its cache, then the compiled sibling, and reads the glTF through
 * ReadFile and ReadGltf only when neither gives an asset. ReadGltf lets tinygltf parse the file,
 * with file access going through callbacks that keep to the model's folder, and then converts the
 * result in a fixed order: nodes, paths, meshes, skins, clips. The order matters because joint
 * indices are checked against finished skins and clip tracks copy finished node paths. File
 * indices are kept as list positions throughout, so nodes, meshes and skins refer to each other by
 * the numbers the file uses.
 */
#include "engine/model/ModelAsset.h"
#include "engine/model/ModelBinary.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <tiny_gltf.h>

#include <cstring>
#include <map>

namespace engine {

namespace {

Vector3 MirrorX(const Vector3& v) { return {-v.x, v.y, v.z}; }
// Mirroring x keeps a turn about the x axis and reverses turns about y and z, hence the two signs.
// A quarter turn about y, (w 0.707, y 0.707), becomes (w 0.707, y -0.707).
Quaternion MirrorX(const Quaternion& q) { return Quaternion(q.w, q.x, -q.y, -q.z); }
// The mirror is its own inverse, so s * m * s is the same transform expressed in mirrored space.
// Products survive it: mirroring a and b and multiplying them equals mirroring a * b, which keeps
// node matrices and inverse bind matrices consistent with each other.
Matrix4x4 MirrorX(const Matrix4x4& m) {
    Matrix4x4 s(1);
    s[0][0] = -1;
    return s * m * s;
}

// Reads the floats of an accessor, `count` components per element, whatever its stored type.
bool ReadFloats(const tinygltf::Model& m, int index, int count, std::vector<float>& out) {
    // Indices come straight from the file, and -1 stands for an absent reference, so each step
    // from accessor to view to buffer is checked before it is followed.
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return false;
    const auto& a = m.accessors[static_cast<size_t>(index)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) return false;
    const auto& view = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) return false;
    const auto& buf = m.buffers[static_cast<size_t>(view.buffer)].data;
    const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    // An accessor with more components than asked for is accepted and the extra ones are ignored;
    // one with fewer is refused.
    if (comps < count || csize <= 0) return false;
    // A stride of zero means the elements are packed, so the step is the element's own size.
    const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(comps * csize);
    const size_t start = view.byteOffset + a.byteOffset;
    if (a.count > buf.size() || stride > buf.size()) return false; // no product below can wrap
    // The last element counts with its own size, not a whole stride, because interleaved data may
    // end without padding. Ten float positions at stride 32 need 9 * 32 + 12 = 300 bytes, not 320.
    // The end must lie within both the buffer and the view.
    if (a.count > 0 && (start + (a.count - 1) * stride + static_cast<size_t>(comps * csize) > buf.size() ||
                        start + (a.count - 1) * stride + static_cast<size_t>(comps * csize) > view.byteOffset + view.byteLength))
        return false;
    // An accessor of no elements gives an empty list and still counts as read.
    out.resize(a.count * static_cast<size_t>(count));
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = buf.data() + start + i * stride;
        for (int c = 0; c < count; ++c) {
            const unsigned char* q = p + c * csize;
            float v = 0;
            switch (a.componentType) {
            // Values are copied out byte by byte because p need not be aligned for the type read.
            case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, q, 4); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *q; if (a.normalized) v /= 255.0f; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                std::memcpy(&s, q, 2);
                v = s;
                if (a.normalized) v /= 65535.0f;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t s;
                std::memcpy(&s, q, 4);
                v = static_cast<float>(s);
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                int8_t s;
                std::memcpy(&s, q, 1);
                // Signed normalized values have one step more below zero than above: -128 / 127 is
                // about -1.008, so it is clamped to -1.
                v = a.normalized ? std::max(s / 127.0f, -1.0f) : s;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t s;
                std::memcpy(&s, q, 2);
                v = a.normalized ? std::max(s / 32767.0f, -1.0f) : s;
                break;
            }
            // By now out already has its full size, so a caller must not use its contents after
            // false.
            default: return false;
            }
            out[i * static_cast<size_t>(count) + static_cast<size_t>(c)] = v;
        }
    }
    return true;
}

// State handed to the tinygltf callbacks through their user pointer. It has to outlive the load,
// and dir is either empty or ends in a slash, so cutting it off a path leaves a relative one.
struct Confined {
    std::string dir;
    std::string refused;             // the first file asked for outside the model's folder
    std::vector<std::string>* read;  // the files read, below dir, when the caller wants them
};

// The model's folder and the part of `path` below it; false when it reaches outside.
bool Inside(Confined& c, const std::string& path, std::string& below) {
    // tinygltf tries "./uri" after the model's folder: that second guess is not the file.
    if (path.rfind(c.dir, 0) != 0) return false;
    below = path.substr(c.dir.size());
    if (Resources::IsSafeRelativePath(below)) return true;
    // Kept apart from tinygltf's own error text, so that ReadGltf can reject the model even if the
    // parser carries on without the file.
    if (c.refused.empty()) c.refused = below;
    return false;
}

// Checks the path again instead of relying on an earlier ConfinedExists call. Files are recorded
// relative to the model's folder, and only after they were read successfully.
bool ConfinedRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    auto* c = static_cast<Confined*>(user);
    std::string below;
    if (!Inside(*c, path, below)) {
        if (err) *err += "refused to read " + path + " outside the model's folder\n";
        return false;
    }
    // Bytes as they are: a buffer may well begin with what a text reader takes for a byte-order mark.
    std::string text;
    if (!Files::ReadAllBytes(path, text)) {
        if (err) *err += "cannot read " + path + "\n";
        return false;
    }
    out->assign(text.begin(), text.end());
    if (c->read) c->read->push_back(below);
    return true;
}

// A file outside the folder is reported as absent even if it exists, and the request is still
// noted in refused.
bool ConfinedExists(const std::string& path, void* user) {
    std::string below;
    return Inside(*static_cast<Confined*>(user), path, below) && Files::IsFile(path);
}

// Leaves the path unexpanded, so the text that Inside checks is the text that is opened.
std::string SamePath(const std::string& p, void*) { return p; }

bool NoWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are read only\n";
    return false;
}

// Images are not used yet; their bytes are left alone.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // Returning true tells tinygltf that the image was handled; false would count as a failed
    // image.
    return true;
}

// An index outside the list, such as -1 for a primitive without a material, gives a white opaque
// material named "Default".
std::shared_ptr<Material> MakeMaterial(const tinygltf::Model& m, int index, model_binary::GltfSources* sources) {
    std::string shader_name = ModelAsset::kDiffuseShader;
    Color color = Color::White();
    std::string name = "Default";
    if (index >= 0 && index < static_cast<int>(m.materials.size())) {
        const auto& mat = m.materials[static_cast<size_t>(index)];
        name = mat.name;
        const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) color = Color(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                         static_cast<float>(f[3]));
        if (mat.alphaMode == "BLEND") shader_name = ModelAsset::kAlphaShader;
        // Tested after the alpha mode so that it wins: a BLEND material whose extras name a shader
        // gets that shader, not the alpha one.
        if (mat.extras.IsObject() && mat.extras.Has("shader") && mat.extras.Get("shader").IsString())
            shader_name = mat.extras.Get("shader").Get<std::string>();
    }
    auto material = std::make_shared<Material>(Shader::Find(shader_name));
    material->name = name;
    material->SetColor(color);
    // Records the name asked for under the material's address, which stays meaningful only while
    // the asset keeps the material alive.
    if (sources) sources->shaders[material.get()] = shader_name;
    return material;
}

} // namespace

// The result points into clips, so it holds only until that list changes. Of several clips with
// one name the first is found, and an unknown name gives null.
const std::shared_ptr<AnimationClip>* ModelAsset::FindClip(const std::string& name) const {
    for (auto& c : clips)
        if (c->name == name) return &c;
    return nullptr;
}

// Bypasses both the cache and the compiled sibling: each call parses the glTF again and returns a
// separate asset.
std::shared_ptr<ModelAsset> ModelAsset::ReadFile(const std::string& file, const std::string& name) {
    return model_binary::ReadGltf(file, name, nullptr);
}

// Gives null when the file cannot be read or parsed, asks for a file outside its folder, or has a
// bad child link. Lesser defects, such as an unreadable primitive or track, are logged and left
// out while the rest is kept. A non-null sources collects the files read and the shader names
// asked for.
std::shared_ptr<ModelAsset> model_binary::ReadGltf(const std::string& file, const std::string& name, GltfSources* sources) {
    std::string text;
    if (!Files::ReadAllText(file, text)) {
        Log::Error("model ", name, ": cannot read ", file);
        return nullptr;
    }
    const bool binary = file.size() > 4 && file.compare(file.size() - 4, 4, ".glb") == 0;
    // Keeps the slash: "a/b/Human.gltf" gives "a/b/". With no slash, npos + 1 wraps to 0 and dir
    // is empty.
    Confined confined{file.substr(0, file.find_last_of('/') + 1), {}, sources ? &sources->files : nullptr};
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&ConfinedExists, &SamePath, &ConfinedRead, &NoWrite, &confined});
    loader.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model m;
    std::string err, warn;
    // The trailing slash is dropped because tinygltf puts its own between folder and file. The
    // joined path then starts with confined.dir exactly, which Inside depends on.
    const std::string base = confined.dir.empty() ? "." : confined.dir.substr(0, confined.dir.size() - 1);
    bool ok = binary ? loader.LoadBinaryFromMemory(&m, &err, &warn, reinterpret_cast<const unsigned char*>(text.data()),
                                                   static_cast<unsigned>(text.size()), base)
                     : loader.LoadASCIIFromString(&m, &err, &warn, text.data(), static_cast<unsigned>(text.size()), base);
    // Files a model names must lie beside it or below.
    if (!confined.refused.empty()) {
        // Tested before ok, so the log names the refused file rather than the parse error that may
        // follow from it.
        Log::Error("model ", name, ": refused to read ", confined.refused, " outside the model's folder");
        return nullptr;
    }
    if (!warn.empty()) Log::Warning("model ", name, ": ", warn);
    if (!ok) {
        Log::Error("model ", name, " is not readable: ", err);
        return nullptr;
    }

    auto asset = std::make_shared<ModelAsset>();
    asset->source = name;
    // Sized in full first, because a node writes the parent of its children, which may come later
    // in the list. For the same reason the loop fills nodes field by field and must not replace
    // one whole.
    asset->nodes.resize(m.nodes.size());
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        const auto& n = m.nodes[i];
        ModelNode& out = asset->nodes[i];
        // Unnamed nodes are called after their index, such as "Node7", so that they still have a
        // usable path.
        out.name = n.name.empty() ? "Node" + std::to_string(i) : n.name;
        if (n.matrix.size() == 16) {
            Matrix4x4 mat;
            // glTF stores matrices by column, and so does glm: element 13 goes to column 3, row 1,
            // the y translation.
            for (int c = 0; c < 16; ++c) mat[c / 4][c % 4] = static_cast<float>(n.matrix[static_cast<size_t>(c)]);
            mat = MirrorX(mat);
            out.position = Vector3(mat[3]);
            // The length of each column is the scale along that axis, and dividing it out leaves
            // the rotation. A column (0, 2, 0) gives scale 2 and axis (0, 1, 0).
            out.scale = Vector3(glm::length(Vector3(mat[0])), glm::length(Vector3(mat[1])), glm::length(Vector3(mat[2])));
            glm::mat3 r{Vector3(mat[0]) / out.scale.x, Vector3(mat[1]) / out.scale.y, Vector3(mat[2]) / out.scale.z};
            out.rotation = glm::quat_cast(r);
        } else {
            if (n.translation.size() == 3)
                out.position = MirrorX(Vector3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                               static_cast<float>(n.translation[2])));
            // glTF stores x, y, z, w while the constructor takes w first, so index 3 leads.
            if (n.rotation.size() == 4)
                out.rotation = MirrorX(Quaternion(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                                  static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
            // Scale is not mirrored: its factors lie on the diagonal, where the two sign changes
            // cancel.
            if (n.scale.size() == 3)
                out.scale = Vector3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2]));
        }
        // An index out of range becomes -1 here, so later code needs only a sign test before using
        // it.
        out.mesh = n.mesh >= 0 && n.mesh < static_cast<int>(m.meshes.size()) ? n.mesh : -1;
        out.skin = n.skin >= 0 && n.skin < static_cast<int>(m.skins.size()) ? n.skin : -1;
        for (int c : n.children) {
            // Each node may have one parent at most and never itself. A longer loop passes this
            // test: with A under B and B under A both have parents, so neither becomes a root and
            // the walk below never reaches them.
            if (c < 0 || c >= static_cast<int>(m.nodes.size()) || asset->nodes[static_cast<size_t>(c)].parent >= 0 ||
                static_cast<size_t>(c) == i) {
                Log::Error("model ", name, ": node ", out.name, " has a bad child ", c);
                return nullptr;
            }
            asset->nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
            out.children.push_back(c);
        }
    }
    const int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
    // Scene entries that are children of another node are skipped, since they are reached through
    // their parent. When the file has no such scene, every node without a parent becomes a root.
    if (scene < static_cast<int>(m.scenes.size())) {
        for (int r : m.scenes[static_cast<size_t>(scene)].nodes)
            if (r >= 0 && r < static_cast<int>(m.nodes.size()) && asset->nodes[static_cast<size_t>(r)].parent < 0)
                asset->roots.push_back(r);
    } else {
        for (size_t i = 0; i < asset->nodes.size(); ++i)
            if (asset->nodes[i].parent < 0) asset->roots.push_back(static_cast<int>(i));
    }
    // Paths from the roots down; a cycle leaves a node without one and it is dropped.
    std::vector<int> stack(asset->roots.rbegin(), asset->roots.rend());
    for (int r : asset->roots) asset->nodes[static_cast<size_t>(r)].path = asset->nodes[static_cast<size_t>(r)].name;
    // Bounds the walk to nodes.size() + 1 steps, whatever the links look like.
    size_t guard = 0;
    while (!stack.empty() && guard++ <= asset->nodes.size()) {
        int i = stack.back();
        stack.pop_back();
        for (int c : asset->nodes[static_cast<size_t>(i)].children) {
            auto& child = asset->nodes[static_cast<size_t>(c)];
            child.path = asset->nodes[static_cast<size_t>(i)].path + "/" + child.name;
            stack.push_back(c);
        }
    }

    // One material per glTF index, shared by the primitives that use it. Primitives without a
    // material share the entry at -1.
    std::map<int, std::shared_ptr<Material>> materials;
    for (size_t mi = 0; mi < m.meshes.size(); ++mi) {
        std::vector<ModelPrimitive> prims;
        for (const auto& p : m.meshes[mi].primitives) {
            // Mode -1 is tinygltf's mark for a mode that was not set, which glTF defines as
            // triangles.
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
                Log::Warning("model ", name, ": mesh ", m.meshes[mi].name, " has a primitive that is not triangles");
                continue;
            }
            auto pos = p.attributes.find("POSITION");
            std::vector<float> v, nrm, uv, col, jnt, wgt, idx;
            if (pos == p.attributes.end() || !ReadFloats(m, pos->second, 3, v)) {
                Log::Error("model ", name, ": mesh ", m.meshes[mi].name, " has no readable positions");
                continue;
            }
            // Positions fix the vertex count; every other attribute must supply exactly this many
            // elements or it is left out.
            const size_t count = v.size() / 3;
            // Leaves out empty whenever it returns false, so the code below can test empty()
            // instead of keeping the result. A missing attribute is silent, an unusable one is
            // logged.
            auto read = [&](const char* attr, int comps, std::vector<float>& out) {
                auto it = p.attributes.find(attr);
                if (it == p.attributes.end()) return false;
                if (!ReadFloats(m, it->second, comps, out) || out.size() != count * static_cast<size_t>(comps)) {
                    Log::Warning("model ", name, ": ", attr, " of mesh ", m.meshes[mi].name, " is not usable");
                    out.clear();
                    return false;
                }
                return true;
            };
            read("NORMAL", 3, nrm);
            read("TEXCOORD_0", 2, uv);
            // A three-component colour fails the first read, as it has too few components, and is
            // read again as three with alpha 1 added: (0.2, 0.4, 0.6) becomes (0.2, 0.4, 0.6, 1).
            if (!read("COLOR_0", 4, col) && read("COLOR_0", 3, col)) {
                std::vector<float> rgba;
                for (size_t i = 0; i < count; ++i) rgba.insert(rgba.end(), {col[i * 3], col[i * 3 + 1], col[i * 3 + 2], 1.0f});
                col = std::move(rgba);
            }
            read("JOINTS_0", 4, jnt);
            read("WEIGHTS_0", 4, wgt);
            auto mesh = std::make_shared<Mesh>(m.meshes[mi].name);
            std::vector<Vector3> verts(count), normals;
            for (size_t i = 0; i < count; ++i) verts[i] = MirrorX(Vector3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]));
            mesh->SetVertices(std::move(verts));
            if (!nrm.empty()) {
                normals.resize(count);
                for (size_t i = 0; i < count; ++i) normals[i] = MirrorX(Vector3(nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]));
                mesh->SetNormals(std::move(normals));
            }
            if (!uv.empty()) {
                std::vector<Vector2> t(count);
                // glTF's v runs down the image, ours up.
                for (size_t i = 0; i < count; ++i) t[i] = Vector2(uv[i * 2], 1 - uv[i * 2 + 1]);
                mesh->SetUV(std::move(t));
            }
            if (!col.empty()) {
                std::vector<Color> c(count);
                for (size_t i = 0; i < count; ++i) c[i] = Color(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]);
                mesh->SetColors(std::move(c));
            }
            // The indices keep the file's order. Mirroring x has already turned the faces, so
            // swapping corners here as well would turn them back.
            std::vector<int> tris;
            if (p.indices >= 0) {
                if (!ReadFloats(m, p.indices, 1, idx)) {
                    Log::Error("model ", name, ": indices of mesh ", m.meshes[mi].name, " are not readable");
                    continue;
                }
                tris.reserve(idx.size());
                for (float f : idx) tris.push_back(static_cast<int>(f));
            } else {
                // Without indices every three vertices in a row form a triangle.
                for (size_t i = 0; i < count; ++i) tris.push_back(static_cast<int>(i));
            }
            mesh->SetTriangles(std::move(tris));
            if (!mesh->IsValid()) {
                Log::Error("model ", name, ": mesh ", m.meshes[mi].name, " has indices past its vertices");
                continue;
            }
            mesh->RecalculateBounds();
            ModelPrimitive prim;
            prim.mesh = mesh;
            // The lookup adds an empty entry on first use, and the reference lets the next line
            // fill it in place. It comes after the mesh checks, so no material is made for a
            // primitive that is dropped.
            auto& mat = materials[p.material];
            if (!mat) mat = MakeMaterial(m, p.material, sources);
            prim.material = mat;
            // Skinning needs both lists. With only one of them the primitive keeps neither and
            // stays unskinned.
            if (!jnt.empty() && !wgt.empty()) {
                prim.joints.resize(count);
                prim.weights.resize(count);
                for (size_t i = 0; i < count; ++i) {
                    prim.joints[i] = glm::ivec4(static_cast<int>(jnt[i * 4]), static_cast<int>(jnt[i * 4 + 1]),
                                                static_cast<int>(jnt[i * 4 + 2]), static_cast<int>(jnt[i * 4 + 3]));
                    prim.weights[i] = Vector4(wgt[i * 4], wgt[i * 4 + 1], wgt[i * 4 + 2], wgt[i * 4 + 3]);
                }
            }
            prims.push_back(std::move(prim));
        }
        // Added even when no primitive survived, because nodes refer to meshes by their position
        // in this list.
        asset->meshes.push_back(std::move(prims));
    }

    for (const auto& s : m.skins) {
        ModelSkin skin;
        // A bad joint stays in the list as -1 rather than being removed. Removing it would shift
        // the joints after it away from their matrices and from the indices stored in the
        // vertices.
        for (int j : s.joints) skin.joints.push_back(j >= 0 && j < static_cast<int>(m.nodes.size()) ? j : -1);
        std::vector<float> mats;
        // The matrices are used only if there is exactly one per joint; otherwise each joint gets
        // the identity, which is also glTF's meaning when none are given.
        if (s.inverseBindMatrices >= 0 && ReadFloats(m, s.inverseBindMatrices, 16, mats) && mats.size() == skin.joints.size() * 16) {
            for (size_t j = 0; j < skin.joints.size(); ++j) {
                Matrix4x4 ib;
                // Joint 2, element 13 comes from mats[45] and goes to column 3, row 1.
                for (int c = 0; c < 16; ++c) ib[c / 4][c % 4] = mats[j * 16 + static_cast<size_t>(c)];
                skin.inverse_bind.push_back(MirrorX(ib));
            }
        } else {
            skin.inverse_bind.assign(skin.joints.size(), Matrix4x4(1));
        }
        asset->skins.push_back(std::move(skin));
    }
    // Joint indices past the skin would read outside it when skinning.
    for (size_t i = 0; i < asset->nodes.size(); ++i) {
        const ModelNode& n = asset->nodes[i];
        if (n.mesh < 0 || n.skin < 0) continue;
        const int joints = static_cast<int>(asset->skins[static_cast<size_t>(n.skin)].joints.size());
        // Primitives belong to the mesh, not the node, so a mesh used with several skins is fitted
        // to all of them: with skins of 20 and 30 joints, index 25 is cleared for both.
        for (auto& prim : asset->meshes[static_cast<size_t>(n.mesh)])
            for (auto& j : prim.joints)
                for (int c = 0; c < 4; ++c)
                    if (j[c] < 0 || j[c] >= joints) {
                        j[c] = 0;
                        // The distance of j from the start of the list is its vertex number, and
                        // weights has the same length as joints. The zero weight takes the
                        // replaced joint out of the sum; the other weights are not rescaled.
                        prim.weights[static_cast<size_t>(&j - prim.joints.data())][c] = 0;
                    }
    }

    for (const auto& a : m.animations) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = a.name;
        for (const auto& ch : a.channels) {
            if (ch.target_node < 0 || ch.target_node >= static_cast<int>(asset->nodes.size())) continue;
            if (ch.sampler < 0 || ch.sampler >= static_cast<int>(a.samplers.size())) continue;
            const auto& smp = a.samplers[static_cast<size_t>(ch.sampler)];
            NodeTrack track;
            // Tracks find their node by path, so the path walk has to be finished before this.
            track.path = asset->nodes[static_cast<size_t>(ch.target_node)].path;
            int comps = 3;
            if (ch.target_path == "translation") track.property = NodeTrack::Property::Translation;
            else if (ch.target_path == "rotation") {
                track.property = NodeTrack::Property::Rotation;
                comps = 4;
            } else if (ch.target_path == "scale") track.property = NodeTrack::Property::Scale;
            else continue; // morph weights: nothing to move
            // Cubic splines fall under Linear: their tangents are dropped and the kept values are
            // joined by straight steps.
            track.interpolation = smp.interpolation == "STEP" ? NodeTrack::Interpolation::Step : NodeTrack::Interpolation::Linear;
            std::vector<float> times, values;
            if (!ReadFloats(m, smp.input, 1, times) || !ReadFloats(m, smp.output, comps, values)) {
                Log::Warning("model ", name, ": clip ", a.name, " has an unreadable track");
                continue;
            }
            // Cubic splines store in-tangent, value, out-tangent per key: keep the values.
            const bool cubic = smp.interpolation == "CUBICSPLINE";
            const size_t per_key = cubic ? 3 : 1;
            // This equality keeps the pointer arithmetic below inside values.
            if (values.size() != times.size() * per_key * static_cast<size_t>(comps)) {
                Log::Warning("model ", name, ": clip ", a.name, " has a track whose keys and values differ");
                continue;
            }
            for (size_t k = 0; k < times.size(); ++k) {
                // For a cubic track the middle of the three entries is taken: key 2 of a
                // translation starts at (2 * 3 + 1) * 3 = 21.
                const float* p = &values[(k * per_key + (cubic ? 1 : 0)) * static_cast<size_t>(comps)];
                // The same mirroring as MirrorX, applied to raw floats. Rotations stay in x, y, z,
                // w order here, unlike the Quaternion constructor; translations change the sign of
                // x, and scales stay as they are.
                Vector4 value = comps == 4 ? Vector4(p[0], -p[1], -p[2], p[3])
                                           : Vector4(track.property == NodeTrack::Property::Translation ? -p[0] : p[0], p[1], p[2], 0);
                // The first key that goes back in time ends the track, while equal times are kept:
                // 0, 0.5, 0.4, 0.9 leaves 0 and 0.5.
                if (!track.times.empty() && times[k] < track.times.back()) break; // keys must rise
                track.times.push_back(times[k]);
                track.values.push_back(value);
                // The clip grows to the latest key kept in any of its tracks; dropped keys do not
                // lengthen it.
                clip->length = std::max(clip->length, times[k]);
            }
            track.Prepare();
            clip->tracks.push_back(std::move(track));
        }
        asset->clips.push_back(std::move(clip));
    }
    return asset;
}

std::shared_ptr<const ModelAsset> ModelAsset::Load(const std::string& resource_path) {
    // Weak pointers let a model go once nobody holds it. An expired entry fails lock(), and the
    // model is loaded again and the entry replaced. Looking here before the path check is fine, as
    // only paths that passed it are ever stored.
    static std::map<std::string, std::weak_ptr<const ModelAsset>> cache;
    World* world = World::Current();
    if (auto it = cache.find(resource_path); it != cache.end())
        if (auto live = it->second.lock()) {
            // A cached model is handed to the current world just like a fresh one, since an
            // earlier load may have happened under another world or none.
            if (world) world->KeepForScene(live);
            return live;
        }
    static const char* const kExtensions[] = {".gltf", ".glb", nullptr};
    if (!Resources::IsSafeRelativePath(resource_path)) {
        Log::Error("model path refused: ", resource_path);
        return nullptr;
    }
    auto file = Resources::Locate(resource_path, kExtensions);
    if (!file) {
        Log::Error("no model at ", resource_path);
        return nullptr;
    }
    std::shared_ptr<const ModelAsset> asset = ReadCompiled(*file, resource_path);
    if (!asset) asset = ReadFile(*file, resource_path);
    // Failures are not remembered, so a later call for the same path tries the files again.
    if (asset) cache[resource_path] = asset;
    // Without a current world nothing but the returned pointer keeps the asset alive.
    if (asset && world) world->KeepForScene(asset);
    return asset;
}

} // namespace engine
