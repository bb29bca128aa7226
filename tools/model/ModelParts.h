#pragma once
// What every model builder writes the same way: the description's vectors and turns, the
// mirroring into glTF's right-handed space, the binary buffer with its views and accessors, the
// flat-coloured material and the way a broken description becomes an error text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "tools/model/ModelBuilder.h"

namespace model_tool::parts {

constexpr float kPi = 3.14159265358979f;

struct Fail {
    std::string what;
};

inline glm::vec3 Vec(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 3) throw Fail{"expected [x, y, z], got " + j.dump()};
    return glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// As above, with the place named in the error.
inline glm::vec3 Vec(const nlohmann::json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) throw Fail{where + ": expected [x, y, z], got " + j.dump()};
    return glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// Euler degrees applied z, then x, then y, as the engine reads them.
inline glm::quat Euler(glm::vec3 deg) {
    const glm::vec3 r = glm::radians(deg);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// glTF is right-handed: x mirrored.
inline glm::vec3 Mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }
inline glm::quat Mirror(glm::quat q) { return glm::quat(q.w, q.x, -q.y, -q.z); }

inline bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The binary buffer with its views and accessors; each view starts on a 4-byte boundary.
class Buffer {
public:
    nlohmann::json views = nlohmann::json::array();
    nlohmann::json accessors = nlohmann::json::array();
    std::string bytes;

    // Floats; `minmax` adds the bounds per component (positions, key times).
    int Add(const std::vector<float>& data, const char* type, int components, bool minmax = false) {
        nlohmann::json acc = View(data.data(), data.size() * sizeof(float), 5126,
                                  data.size() / static_cast<size_t>(components), type);
        if (minmax && !data.empty()) {
            std::vector<float> lo(static_cast<size_t>(components), 1e30f), hi(static_cast<size_t>(components), -1e30f);
            for (size_t i = 0; i < data.size(); ++i) {
                const size_t c = i % static_cast<size_t>(components);
                lo[c] = std::min(lo[c], data[i]);
                hi[c] = std::max(hi[c], data[i]);
            }
            acc["min"] = lo;
            acc["max"] = hi;
        }
        accessors.push_back(acc);
        return static_cast<int>(accessors.size() - 1);
    }
    int AddShorts(const std::vector<uint16_t>& data, const char* type, int components) {
        accessors.push_back(View(data.data(), data.size() * sizeof(uint16_t), 5123,
                                 data.size() / static_cast<size_t>(components), type));
        return static_cast<int>(accessors.size() - 1);
    }
    int AddIndices(const std::vector<uint16_t>& data) { return AddShorts(data, "SCALAR", 1); }
    int AddJoints(const std::vector<uint16_t>& data) { return AddShorts(data, "VEC4", 4); }

private:
    nlohmann::json View(const void* p, size_t size, int component, size_t count, const char* type) {
        while (bytes.size() % 4) bytes.push_back('\0');
        views.push_back({{"buffer", 0}, {"byteOffset", bytes.size()}, {"byteLength", size}});
        bytes.append(static_cast<const char*>(p), size);
        return {{"bufferView", views.size() - 1}, {"componentType", component}, {"count", count}, {"type", type}};
    }
};

inline nlohmann::json Asset() { return {{"version", "2.0"}, {"generator", "morbrik model tool"}}; }

// Flat-coloured boxes, rigidly skinned when they name a joint.
struct Geometry {
    std::vector<float> positions, normals, colors, weights;
    std::vector<uint16_t> joints, indices;

    // A box at `center` (model or node space) with sides `size`, bound to `joint` when >= 0.
    void Box(glm::vec3 center, glm::vec3 size, glm::vec4 color, int joint) {
        using glm::vec3;
        const vec3 h = size * 0.5f;
        const vec3 faces[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (vec3 n : faces) {
            // From outside the face, a runs right and b up: a x b points into the box, so the
            // corners below run clockwise in the engine's left-handed view.
            const vec3 b = std::fabs(n.y) > 0.5f ? vec3(0, 0, 1) : vec3(0, 1, 0);
            const vec3 a = glm::cross(n, b);
            const uint16_t base = static_cast<uint16_t>(positions.size() / 3);
            for (vec3 c : {n - a - b, n - a + b, n + a + b, n + a - b}) {
                const vec3 p = Mirror(center + c * h), m = Mirror(n);
                positions.insert(positions.end(), {p.x, p.y, p.z});
                normals.insert(normals.end(), {m.x, m.y, m.z});
                colors.insert(colors.end(), {color.r, color.g, color.b, color.a});
                if (joint >= 0) {
                    joints.insert(joints.end(), {static_cast<uint16_t>(joint), 0, 0, 0});
                    weights.insert(weights.end(), {1, 0, 0, 0});
                }
            }
            // Mirroring turns the engine's clockwise corners into glTF's counter-clockwise ones.
            indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                           static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
        }
    }
};

// A glTF animation moving and turning one node: keys at `times`, xyz per key in `moves`, xyzw
// per key in `turns`.
inline nlohmann::json MoveTurnClip(Buffer& buf, const std::string& clip, int node, const std::vector<float>& times,
                                   const std::vector<float>& moves, const std::vector<float>& turns) {
    using nlohmann::json;
    const int input = buf.Add(times, "SCALAR", 1, true);
    json samplers = json::array({{{"input", input}, {"output", buf.Add(moves, "VEC3", 3)}, {"interpolation", "LINEAR"}},
                                 {{"input", input}, {"output", buf.Add(turns, "VEC4", 4)}, {"interpolation", "LINEAR"}}});
    json channels = json::array({{{"sampler", 0}, {"target", {{"node", node}, {"path", "translation"}}}},
                                 {{"sampler", 1}, {"target", {{"node", node}, {"path", "rotation"}}}}});
    return {{"name", clip}, {"channels", channels}, {"samplers", samplers}};
}

// The glTF "buffers" list naming the one binary file beside the model.
inline nlohmann::json Buffers(const std::string& uri, const Buffer& buf) {
    return nlohmann::json::array({{{"uri", uri}, {"byteLength", buf.bytes.size()}}});
}

// A glTF document of one scene with its nodes and the buffer read from `bin`; the caller adds
// meshes, skins, materials and clips.
inline nlohmann::json Document(const std::string& scene, const nlohmann::json& roots, const nlohmann::json& nodes,
                               const Buffer& buf, const std::string& bin) {
    return {{"asset", Asset()},
            {"scene", 0},
            {"scenes", nlohmann::json::array({{{"name", scene}, {"nodes", roots}}})},
            {"nodes", nodes},
            {"accessors", buf.accessors},
            {"bufferViews", buf.views},
            {"buffers", Buffers(bin, buf)}};
}

// One glTF node per entry, in order: its name, its translation from the parent (mirrored; left
// out at rest) and its children by parent index; `more(i, node)` adds meshes and skins. Nodes
// without a parent go to `roots` when given.
template <class Node, class More>
nlohmann::json NodeTree(const std::vector<Node>& nodes, glm::vec3 Node::*position, nlohmann::json* roots, More&& more) {
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = 0; i < nodes.size(); ++i) {
        nlohmann::json n = {{"name", nodes[i].name}};
        if (nodes[i].*position != glm::vec3(0)) {
            const glm::vec3 t = Mirror(nodes[i].*position);
            n["translation"] = {t.x, t.y, t.z};
        }
        nlohmann::json kids = nlohmann::json::array();
        for (size_t k = 0; k < nodes.size(); ++k)
            if (nodes[k].parent == static_cast<int>(i)) kids.push_back(k);
        if (!kids.empty()) n["children"] = kids;
        more(static_cast<int>(i), n);
        if (roots && nodes[i].parent < 0) roots->push_back(i);
        out.push_back(n);
    }
    return out;
}

// The one white, unlit-looking material the vertex colours sit on.
inline nlohmann::json FlatMaterials(const char* name) {
    return nlohmann::json::array({{{"name", name},
                                   {"pbrMetallicRoughness",
                                    {{"baseColorFactor", {1, 1, 1, 1}}, {"metallicFactor", 0}, {"roughnessFactor", 1}}},
                                   {"extras", {{"shader", "Mobile/Diffuse"}}}}});
}

// The last node of a slash-separated path, making each node of it the first time it is named:
// `make(part, parent)` adds one and returns its index. `by_path` holds the nodes made so far.
template <class Make>
int NodeAt(const std::string& path, const std::string& model, std::map<std::string, int>& by_path, Make&& make) {
    int parent = -1;
    std::string so_far;
    size_t from = 0;
    while (from <= path.size()) {
        size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(from, slash - from);
        if (part.empty()) throw Fail{model + ": empty node name in " + path};
        so_far += (so_far.empty() ? "" : "/") + part;
        auto it = by_path.find(so_far);
        if (it == by_path.end()) it = by_path.emplace(so_far, make(part, parent)).first;
        parent = it->second;
        from = slash + 1;
    }
    return parent;
}

// Runs `build`; a broken description leaves no files and its reason, behind the given prefixes,
// in `error`.
template <class Build>
std::vector<OutputFile> Guarded(std::string* error, Build&& build, const std::string& fail_prefix = "",
                                const std::string& json_prefix = "description: ") {
    try {
        return build();
    } catch (const Fail& f) {
        if (error) *error = fail_prefix + f.what;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = json_prefix + e.what();
    }
    return {};
}

} // namespace model_tool::parts
