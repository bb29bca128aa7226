// The weapons' models and templates, their projectiles and the effects they carry, from
// assets/model-src/Weapons.json. A model is a node tree of named points and parts; each part is
// one mesh of flat-coloured boxes, every box fixed to a node, so one renderer shows or hides the
// whole part while its nodes turn (the gatling's barrels, the saw's chain).
#include "tools/model/ModelBuilder.h"
#include "tools/model/ModelParts.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <map>
#include <set>

namespace model_tool {

namespace {

using json = nlohmann::json;
using glm::quat;
using glm::vec3;
using glm::vec4;

constexpr int kPlayerLayer = 9;

using namespace parts;

// Descriptions are drawn with y up and z forward. A weapon mounted on the hand bone as it is
// (no turn of its own) meets a bone whose -y runs along the forearm and whose z is up, so its
// drawing is turned 90 degrees about x on the way out; "turned" weapons get that turn when
// they are mounted, and projectiles and effects are used as drawn.
struct Frame {
    bool bake = false;
    vec3 Point(vec3 v) const { return bake ? vec3(v.x, -v.z, v.y) : v; }
    vec3 Size(vec3 s) const { return bake ? vec3(s.x, s.z, s.y) : s; }
    // The turn Point applies: a quarter turn about x, the drawing's +z onto the bone's -y.
    quat Bake() const { return bake ? glm::angleAxis(kPi / 2, vec3(1, 0, 0)) : quat(1, 0, 0, 0); }
    quat Turn(quat q) const { return bake ? Bake() * q * glm::inverse(Bake()) : q; }
};

struct Node {
    std::string name;
    int parent = -1;
    vec3 position{0}; // relative to the parent, in the output frame
    vec3 model{0}; // in the model's frame
};

float Curve(const std::string& curve, float u, const std::string& clip) {
    if (curve == "linear") return u;
    if (curve == "in") return u * u; // speeds up
    if (curve == "out") return 1 - (1 - u) * (1 - u); // slows down
    if (curve == "bump") return std::sin(kPi * u); // there and back
    if (curve == "wave") return std::sin(2 * kPi * u); // there, through and back
    throw Fail{"clip " + clip + ": no curve named " + curve};
}

struct Built {
    std::string gltf;
    std::string bin;
    json clip_setups = json::array();
};

// One model: nodes, parts and node clips. `name` is the file's root node.
Built BuildModel(const std::string& name, const json& spec, const json& palette, Frame frame,
                 const std::string& bin_name) {
    std::vector<Node> nodes{{name, -1, vec3(0), vec3(0)}};
    std::map<std::string, int> index{{"", 0}};
    if (spec.contains("nodes"))
        for (const json& n : spec["nodes"]) {
            const std::string node = n.at(0).get<std::string>(), parent = n.at(1).get<std::string>();
            if (node.empty() || index.count(node)) throw Fail{name + ": node \"" + node + "\" is empty or twice"};
            auto p = index.find(parent);
            if (p == index.end()) throw Fail{name + ": node " + node + " names an unknown parent " + parent};
            const vec3 local = Vec(n.at(2));
            const Node& up = nodes[static_cast<size_t>(p->second)];
            index[node] = static_cast<int>(nodes.size());
            nodes.push_back({node, p->second, frame.Point(local), up.model + local});
        }
    auto node_of = [&](const json& j, const char* what) {
        auto it = index.find(j.get<std::string>());
        if (it == index.end()) throw Fail{name + ": " + what + " names no node " + j.get<std::string>()};
        return it->second;
    };
    auto colour = [&](const json& key) {
        const std::string k = key.get<std::string>();
        if (!palette.contains(k)) throw Fail{name + ": no colour " + k};
        return vec4(Vec(palette[k]), 1);
    };

    Buffer buf;
    json meshes = json::array();
    std::map<int, int> plain, skinned; // node -> mesh
    bool any_skin = false;
    if (spec.contains("parts"))
        for (const json& part : spec["parts"]) {
            const int host = node_of(part.at("node"), "a part");
            if (plain.count(host) || skinned.count(host))
                throw Fail{name + ": two parts on node " + nodes[static_cast<size_t>(host)].name};
            bool rigid = true;
            for (const json& piece : part.at("pieces")) rigid = rigid && node_of(piece.at(0), "a piece") == host;
            // A part whose boxes all sit on its own node is a plain mesh in that node's space;
            // otherwise its boxes follow their nodes, and the part's node must be at the origin.
            if (!rigid && nodes[static_cast<size_t>(host)].model != vec3(0))
                throw Fail{name + ": part " + nodes[static_cast<size_t>(host)].name +
                           " moves with other nodes, so it must sit at the origin"};
            Geometry g;
            for (const json& piece : part.at("pieces")) {
                const int joint = node_of(piece.at(0), "a piece");
                vec3 center = Vec(piece.at(1));
                if (rigid) center -= nodes[static_cast<size_t>(host)].model;
                g.Box(frame.Point(center), frame.Size(Vec(piece.at(2))), colour(piece.at(3)), rigid ? -1 : joint);
            }
            if (g.positions.empty())
                throw Fail{name + ": part " + nodes[static_cast<size_t>(host)].name + " has no boxes"};
            json attrs = {{"POSITION", buf.Add(g.positions, "VEC3", 3, true)},
                          {"NORMAL", buf.Add(g.normals, "VEC3", 3)},
                          {"COLOR_0", buf.Add(g.colors, "VEC4", 4)}};
            if (!rigid) {
                attrs["JOINTS_0"] = buf.AddShorts(g.joints, "VEC4", 4);
                attrs["WEIGHTS_0"] = buf.Add(g.weights, "VEC4", 4);
                any_skin = true;
            }
            meshes.push_back({{"name", nodes[static_cast<size_t>(host)].name},
                              {"primitives",
                               json::array({{{"attributes", attrs},
                                             {"indices", buf.AddShorts(g.indices, "SCALAR", 1)},
                                             {"material", 0}}})}});
            (rigid ? plain : skinned)[host] = static_cast<int>(meshes.size() - 1);
        }

    json skins = json::array();
    if (any_skin) {
        std::vector<float> ibm;
        std::vector<int> joints;
        for (size_t b = 0; b < nodes.size(); ++b) {
            // Rest poses have no rotation: the inverse is a translation back.
            vec3 t = Mirror(-frame.Point(nodes[b].model));
            const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t.x, t.y, t.z, 1};
            ibm.insert(ibm.end(), m, m + 16);
            joints.push_back(static_cast<int>(b));
        }
        skins.push_back(
            {{"name", name}, {"joints", joints}, {"skeleton", 0}, {"inverseBindMatrices", buf.Add(ibm, "MAT4", 16)}});
    }

    Built out;
    json animations = json::array();
    std::set<std::string> seen;
    if (spec.contains("clips"))
        for (const json& c : spec["clips"]) {
            const std::string clip = c.at("name").get<std::string>();
            if (!seen.insert(clip).second) throw Fail{name + ": clip " + clip + " twice"};
            const float length = c.at("length").get<float>();
            if (!(length > 0)) throw Fail{name + ": clip " + clip + " needs a length above 0"};
            const int node = node_of(c.at("node"), ("clip " + clip).c_str());
            const vec3 turn = c.contains("turn") ? Vec(c["turn"]) : vec3(0);
            const vec3 move = c.contains("move") ? Vec(c["move"]) : vec3(0);
            const std::string curve = c.value("curve", "linear");
            const float widest = std::max({std::fabs(turn.x), std::fabs(turn.y), std::fabs(turn.z)});
            // Keys close enough that no step between two of them turns half way round.
            const int keys = std::max(9, static_cast<int>(std::ceil(widest / 30)) + 1);
            std::vector<float> times, t_values, r_values;
            for (int k = 0; k < keys; ++k) {
                const float u = static_cast<float>(k) / static_cast<float>(keys - 1);
                const float f = Curve(curve, u, clip);
                times.push_back(length * u);
                const vec3 t = Mirror(nodes[static_cast<size_t>(node)].position + frame.Point(move * f));
                t_values.insert(t_values.end(), {t.x, t.y, t.z});
                const quat q = Mirror(frame.Turn(Euler(turn * f)));
                r_values.insert(r_values.end(), {q.x, q.y, q.z, q.w});
            }
            animations.push_back(MoveTurnClip(buf, clip, node, times, t_values, r_values));
            out.clip_setups.push_back({{"name", clip}, {"wrap", c.value("wrap", 1)}});
        }

    // Points (nodes with no part, no piece, no clip and no children) are where shots, effects and
    // cases leave: their own axes are the drawing's, +z along the barrel. A baked drawing turns
    // its points with it; parts and moving nodes stay unturned, their boxes already baked.
    std::set<int> points;
    for (size_t i = 1; i < nodes.size(); ++i) points.insert(static_cast<int>(i));
    for (const Node& n : nodes) points.erase(n.parent);
    for (const auto& [host, mesh] : plain) points.erase(host);
    for (const auto& [host, mesh] : skinned) points.erase(host);
    if (spec.contains("parts"))
        for (const json& part : spec["parts"])
            for (const json& piece : part.at("pieces")) points.erase(node_of(piece.at(0), "a piece"));
    if (spec.contains("clips"))
        for (const json& c : spec["clips"]) points.erase(node_of(c.at("node"), "a clip"));
    const quat point_turn = Mirror(frame.Bake());

    const json gnodes = parts::NodeTree(nodes, &Node::position, nullptr, [&](int i, json& n) {
        if (frame.bake && points.count(i)) n["rotation"] = {point_turn.x, point_turn.y, point_turn.z, point_turn.w};
        if (auto it = plain.find(i); it != plain.end()) n["mesh"] = it->second;
        if (auto it = skinned.find(i); it != skinned.end()) {
            n["mesh"] = it->second;
            n["skin"] = 0;
        }
    });
    json gltf = parts::Document(name, json::array({0}), gnodes, buf, bin_name);
    gltf["materials"] = parts::FlatMaterials("Weapon");
    if (!meshes.empty()) gltf["meshes"] = meshes;
    if (!skins.empty()) gltf["skins"] = skins;
    if (!animations.empty()) gltf["animations"] = animations;
    out.gltf = gltf.dump() + "\n";
    out.bin = std::move(buf.bytes);
    return out;
}

void Emit(std::vector<OutputFile>& out, const std::string& model_path, const Built& b) {
    out.push_back({model_path + ".gltf", b.gltf});
    out.push_back({model_path + ".bin", b.bin});
}

// The template of a model: the model merged into its root, clip set-ups, and the entry's own
// layer, components and children.
json ModelTemplate(const std::string& name, const json& entry, const std::string& model_path, const Built& b,
                   int layer) {
    json components = json::array();
    if (!b.clip_setups.empty())
        components.push_back(
            {{"type", "Animation"}, {"fields", {{"play_automatically", false}, {"clips", b.clip_setups}}}});
    components.push_back({{"type", "Model"}, {"fields", {{"path", model_path}, {"merge_root", true}}}});
    if (entry.contains("components"))
        for (const json& c : entry["components"]) components.push_back(c);
    json root = {{"name", name}, {"layer", entry.value("layer", layer)}, {"components", components}};
    if (entry.contains("children")) root["children"] = entry["children"];
    return {{"root", root}};
}

std::string Name(const json& entry, std::set<std::string>& seen, const char* kind) {
    const std::string name = entry.at("name").get<std::string>();
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos)
        throw Fail{std::string(kind) + " name \"" + name + "\" is not a plain name"};
    if (!seen.insert(name).second) throw Fail{std::string(kind) + " " + name + " twice"};
    return name;
}

std::vector<OutputFile> Build(const json& d) {
    const json& palette = d.at("colors");
    std::vector<OutputFile> out;
    std::set<std::string> seen_weapons, seen_projectiles, seen_effects, seen_effect_models;
    for (const json& w : d.at("weapons")) {
        const std::string name = Name(w, seen_weapons, "weapon");
        const std::string mount = w.value("mount", "bone");
        if (mount != "bone" && mount != "turned") throw Fail{name + ": mount is \"bone\" or \"turned\", not " + mount};
        const Built b = BuildModel(name, w, palette, Frame{mount == "bone"}, name + ".bin");
        Emit(out, WeaponModelPath(name), b);
        out.push_back({WeaponModelTemplatePath(name) + ".json",
                       ModelTemplate(name, w, WeaponModelPath(name), b, kPlayerLayer).dump(1) + "\n"});
        json accessory = w.value("accessory", json::array());
        json reference = {
            {"root",
             {{"name", name},
              {"components",
               json::array({{{"type", "SingleTemplateReference"},
                             {"fields", {{"Instance", WeaponModelTemplatePath(name)}, {"Accessory", accessory}}}}})}}}};
        out.push_back({WeaponTemplatePath(name) + ".json", reference.dump(1) + "\n"});
    }
    for (const json& p : d.value("projectiles", json::array())) {
        const std::string name = Name(p, seen_projectiles, "projectile");
        const std::string model = "Models/Weapon/Projectile/" + name;
        const Built b = BuildModel(name, p, palette, Frame{false}, name + ".bin");
        Emit(out, model, b);
        out.push_back({ProjectileTemplatePath(name) + ".json", ModelTemplate(name, p, model, b, 16).dump(1) + "\n"});
    }
    for (const json& m : d.value("effect_models", json::array())) {
        const std::string name = Name(m, seen_effect_models, "effect model");
        Emit(out, "Models/Effect/" + name, BuildModel(name, m, palette, Frame{false}, name + ".bin"));
    }
    for (const json& e : d.value("effects", json::array())) {
        const std::string name = Name(e, seen_effects, "effect");
        json root = e.at("root");
        root["name"] = name;
        out.push_back({"Prefabs/Effect/" + name + ".json", json{{"root", root}}.dump(1) + "\n"});
    }
    if (seen_weapons.empty()) throw Fail{"no weapons"};
    return out;
}

} // namespace

std::string WeaponTemplatePath(const std::string& weapon) { return "Prefabs/Weapon/" + weapon; }
std::string WeaponModelTemplatePath(const std::string& weapon) { return "Prefabs/Weapon/Model/" + weapon; }
std::string WeaponModelPath(const std::string& weapon) { return "Models/Weapon/" + weapon; }
std::string ProjectileTemplatePath(const std::string& projectile) { return "Prefabs/Weapon/Projectile/" + projectile; }

std::vector<OutputFile> BuildWeapons(const nlohmann::json& description, std::string* error) {
    return parts::Guarded(error, [&] {
        return Build(description);
    });
}

} // namespace model_tool
