// The guardians', skill props' and skill effects' models and templates: rigid boxes on a small
// node tree, one glTF animation per clip keying one node, and the template that places the model
// with its clips beside the components the description lists.
#include "tools/model/ModelBuilder.h"
#include "tools/model/ModelParts.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <map>

namespace model_tool {

namespace {

using json = nlohmann::json;
using glm::quat;
using glm::vec3;

// Nine keys split a full "spin" into steps of 45 degrees. Steps must stay under 180 degrees,
// because interpolation between two rotations takes the shorter way round.
constexpr int kKeys = 9;

using namespace parts;

// The pose of a clip's node at u in 0..1 of the clip: offset, Euler degrees, scale.
struct Key {
    // The defaults are the rest pose, so a motion sets only what it changes.
    vec3 offset{0}, euler{0}, scale{1};
};

Key Sample(const std::string& motion, float u) {
    Key k;
    // One full turn over the clip, so "bob" and "pulse" end where they began. "shake" doubles it
    // and its keys run 0, 12, 0, -12, 0, 12, 0, -12, 0 degrees.
    const float w = 2 * kPi * u;
    if (motion == "bob") k.offset.y = 0.04f * std::sin(w);
    else if (motion == "swing") k.euler.x = -100 * (u < 0.4f ? u / 0.4f : (1 - u) / 0.6f);
    else if (motion == "rise") {
        k.offset.y = -0.6f * (1 - u);
        // Grows from a fifth of full size to exactly 1 while the offset returns to zero, so the
        // clip ends in the rest pose.
        k.scale = vec3(0.2f + 0.8f * u);
    } else if (motion == "shake") k.euler.z = 12 * std::sin(2 * w);
    else if (motion == "fall") k.euler.x = 85 * u;
    else if (motion == "spin") k.euler.y = 360 * u;
    else if (motion == "pulse") k.scale = vec3(1 + 0.25f * std::sin(w));
    else throw Fail{"unknown motion " + motion};
    return k;
}

// Builds one prop: with "boxes" it gives a glTF, its buffer and a template, without them a
// template alone. Node names are resolved to list indices first, since boxes and clips refer to
// nodes by name.
std::vector<OutputFile> BuildProp(const json& p) {
    const std::string name = p.at("name").get<std::string>();
    const std::string templ_path = p.at("template").get<std::string>();
    json root = {{"name", name}, {"layer", p.value("layer", 0)}};
    json components = json::array();
    std::vector<OutputFile> out;

    if (p.contains("boxes")) {
        const std::string model_path = p.at("model").get<std::string>();
        struct Node { std::string name; int parent; vec3 pos; };
        std::vector<Node> nodes;
        std::map<std::string, int> index;
        for (const json& n : p.value("nodes", json::array())) {
            const std::string node = n.at(0).get<std::string>(), parent = n.at(1).get<std::string>();
            if (index.count(node)) throw Fail{name + ": node " + node + " twice"};
            int pi = -1;
            if (!parent.empty()) {
                auto it = index.find(parent);
                // A parent must be listed before its children, which also rules out cycles in the
                // tree.
                if (it == index.end()) throw Fail{name + ": node " + node + " names an unknown parent " + parent};
                pi = it->second;
            }
            index[node] = static_cast<int>(nodes.size());
            nodes.push_back({node, pi, Vec(n.at(2))});
        }
        Buffer buf;
        // One rigid mesh per node that carries boxes.
        std::map<int, std::vector<const json*>> boxes_of;
        for (const json& b : p.at("boxes")) {
            auto it = index.find(b.at(0).get<std::string>());
            if (it == index.end()) throw Fail{name + ": a box names no node: " + b.at(0).dump()};
            // The pointer refers into the caller's description, which at() returns by reference
            // and which outlives this function's work. Looping over a value() result instead would
            // leave these pointers dangling, as that returns a temporary copy.
            boxes_of[it->second].push_back(&b);
        }
        json meshes = json::array();
        std::map<int, int> node_mesh;
        for (const auto& [node, boxes] : boxes_of) {
            // All boxes of a node are merged into one mesh in the node's own space. Joint -1 marks
            // them as unskinned, so the node's animation moves them together.
            Geometry g;
            for (const json* b : boxes) {
                const vec3 c = Vec(b->at(1)), size = Vec(b->at(2)), rgb = Vec(b->at(3));
                g.Box(c, size, glm::vec4(rgb, 1), -1);
            }
            json attrs = {{"POSITION", buf.Add(g.positions, "VEC3", 3, true)},
                          {"NORMAL", buf.Add(g.normals, "VEC3", 3)},
                          {"COLOR_0", buf.Add(g.colors, "VEC4", 4)}};
            meshes.push_back({{"name", nodes[static_cast<size_t>(node)].name},
                              {"primitives", json::array({{{"attributes", attrs},
                                                           {"indices", buf.AddIndices(g.indices)},
                                                           {"material", 0}}})}});
            node_mesh[node] = static_cast<int>(meshes.size() - 1);
        }
        // Clips, each keying one node.
        json animations = json::array(), setups = json::array();
        for (const json& c : p.value("clips", json::array())) {
            const std::string clip = c.at(0).get<std::string>();
            const float length = c.at(1).get<float>();
            if (!(length > 0)) throw Fail{name + ": clip " + clip + " has no length"};
            auto it = index.find(c.at(2).get<std::string>());
            if (it == index.end()) throw Fail{name + ": clip " + clip + " keys no node " + c.at(2).dump()};
            const int node = it->second;
            const std::string motion = c.at(3).get<std::string>();
            std::vector<float> times, t, r, s;
            for (int k = 0; k < kKeys; ++k) {
                const float u = static_cast<float>(k) / (kKeys - 1);
                const Key key = Sample(motion, u);
                times.push_back(length * u);
                // Keys replace the node's translation, so its rest position is added in. Offset
                // and rotation are mirrored, but scale is written as it is, since a reflection
                // does not change the size along an axis.
                const vec3 tr = Mirror(nodes[static_cast<size_t>(node)].pos + key.offset);
                const quat q = Mirror(Euler(key.euler));
                t.insert(t.end(), {tr.x, tr.y, tr.z});
                r.insert(r.end(), {q.x, q.y, q.z, q.w});
                s.insert(s.end(), {key.scale.x, key.scale.y, key.scale.z});
            }
            const int input = buf.Add(times, "SCALAR", 1, true);
            json samplers = json::array(), channels = json::array();
            // All three tracks are written even when the motion leaves some at rest, so each clip
            // fully sets its node and nothing lingers from the clip played before. The table
            // points at the local vectors, which must be complete by now.
            const std::pair<const char*, std::pair<const std::vector<float>*, const char*>> tracks[] = {
                {"translation", {&t, "VEC3"}}, {"rotation", {&r, "VEC4"}}, {"scale", {&s, "VEC3"}}};
            for (const auto& [path, data] : tracks) {
                const int comps = std::string(data.second) == "VEC4" ? 4 : 3;
                samplers.push_back({{"input", input}, {"output", buf.Add(*data.first, data.second, comps)},
                                    {"interpolation", "LINEAR"}});
                channels.push_back({{"sampler", samplers.size() - 1}, {"target", {{"node", node}, {"path", path}}}});
            }
            animations.push_back({{"name", clip}, {"channels", channels}, {"samplers", samplers}});
            // The fifth entry is the wrap mode; without it the clip gets 1.
            setups.push_back({{"name", clip}, {"wrap", c.size() > 4 ? c.at(4).get<int>() : 1}});
        }
        json roots = json::array();
        const json gnodes = parts::NodeTree(nodes, &Node::pos, &roots, [&](int i, json& n) {
            if (auto it = node_mesh.find(i); it != node_mesh.end()) n["mesh"] = it->second;
        });
        const std::string bin = name + ".bin";
        json gltf = parts::Document(name, roots, gnodes, buf, bin);
        gltf["meshes"] = meshes;
        gltf["materials"] = parts::FlatMaterials("Prop");
        // glTF does not allow an empty animations array, so the key is left out when there are no
        // clips.
        if (!animations.empty()) gltf["animations"] = animations;
        // The first clip is the default, which is readable only because the list was just found
        // not to be empty.
        if (!setups.empty())
            components.push_back({{"type", "Animation"},
                                  {"fields", {{"clip", setups[0]["name"]}, {"play_automatically", false}, {"clips", setups}}}});
        components.push_back({{"type", "Model"}, {"fields", {{"path", model_path}}}});
        out.push_back({model_path + ".gltf", gltf.dump() + "\n"});
        // The buffer goes into the model's own folder: "a/b/c" yields "a/b/". Without a slash,
        // rfind returns npos, adding 1 wraps to 0, and the prefix is empty, which is still the
        // right folder.
        out.push_back({model_path.substr(0, model_path.rfind('/') + 1) + bin, buf.bytes});
    }
    // The description's components follow the Animation and Model entries, in the order given.
    for (const json& c : p.value("components", json::array())) components.push_back(c);
    root["components"] = components;
    if (p.contains("children")) root["children"] = p["children"];
    out.push_back({templ_path + ".json", json({{"root", root}}).dump(1) + "\n"});
    return out;
}

} // namespace

std::vector<OutputFile> BuildProps(const nlohmann::json& description, std::string* error) {
    return parts::Guarded(error, [&] {
        std::vector<OutputFile> all;
        for (const json& p : description.at("props")) {
            auto files = BuildProp(p);
            all.insert(all.end(), files.begin(), files.end());
        }
        // A replica template: another prop's model and clips with components of its own; the
        // model itself is written once, by its prop.
        for (const json& r : description.value("replicas", json::array())) {
            const std::string of = r.at("of").get<std::string>();
            // Points into the description, so it stays valid after the loop. The loop does not
            // stop at a match, so if two props share a name the last one is used.
            const json* prop = nullptr;
            for (const json& p : description.at("props"))
                if (p.at("name") == of) prop = &p;
            if (!prop) throw Fail{"replica " + r.value("name", std::string()) + " names no prop " + of};
            // Everything not replaced below is inherited, including the layer, the children and
            // the model path, which is how the replica's template comes to refer to the original
            // prop's model.
            json copy = *prop;
            copy["name"] = r.at("name");
            copy["template"] = r.at("template");
            copy["components"] = r.value("components", json::array());
            // BuildProp produces the model files again for the copy, so the results are filtered
            // by path and just the template is kept. Keeping the rest would write a second glTF
            // over the prop's own, this time naming a buffer after the replica.
            const std::string templ = r.at("template").get<std::string>() + ".json";
            for (OutputFile& f : BuildProp(copy))
                if (f.path == templ) all.push_back(std::move(f));
        }
        return all;
    });
}

} // namespace model_tool
