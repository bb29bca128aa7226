// The enemies' models and templates: rigid box parts on node trees named as the enemy code looks
// them up, one glTF animation per clip, the model template with its clip setups, navigation
// agent, kinematic body and collider on the ENEMY layer, and one holder per enemy kind naming its
// model template.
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

// Each clip is sampled at u = k/8 for k = 0..8 and interpolated linearly in between. A sine's
// crest at u = 0.25 lands on key 2, but a Bump peaking at 0.4 falls between keys: the nearest one,
// u = 0.375, gives 0.9375, so an attack bends the spine about 23.4 degrees rather than 25.
constexpr int kKeys = 9;
constexpr int kEnemyLayer = 12;
constexpr int kNpcLayer = 13;

using namespace parts;

// One box in model space, skinned wholly to one joint.
json BoxMesh(Buffer& buf, vec3 center, vec3 size, vec4 color, int joint) {
    // The vertices are in model space, not bone space; the inverse bind matrices built in
    // BuildModel take them back to the joint when the skin is applied.
    Geometry g;
    g.Box(center, size, color, joint);
    // glTF requires min and max bounds on position accessors and on animation inputs, and those
    // are the two kinds of Add call here that pass true.
    json attributes = {{"POSITION", buf.Add(g.positions, "VEC3", 3, true)},
                       {"NORMAL", buf.Add(g.normals, "VEC3", 3)},
                       {"COLOR_0", buf.Add(g.colors, "VEC4", 4)},
                       {"JOINTS_0", buf.AddJoints(g.joints)},
                       {"WEIGHTS_0", buf.Add(g.weights, "VEC4", 4)}};
    return {{"primitives", json::array({{{"attributes", attributes}, {"indices", buf.AddIndices(g.indices)}, {"material", 0}}})}};
}

// A box in its node's own space, drawn by the node itself: a part that leaves its bone.
json RigidBoxMesh(Buffer& buf, vec3 center, vec3 size, vec4 color) {
    // The joint is -1 and no JOINTS_0 or WEIGHTS_0 is written, so the mesh follows its node's
    // transform. Such a node must not be given a skin.
    Geometry g;
    g.Box(center, size, color, -1);
    json attributes = {{"POSITION", buf.Add(g.positions, "VEC3", 3, true)},
                       {"NORMAL", buf.Add(g.normals, "VEC3", 3)},
                       {"COLOR_0", buf.Add(g.colors, "VEC4", 4)}};
    return {{"primitives", json::array({{{"attributes", attributes}, {"indices", buf.AddIndices(g.indices)}, {"material", 0}}})}};
}

// One entry of the flat node list. `parent` indexes the same list and is -1 directly below the
// model's root; `position` is relative to the parent, already scaled, and stays unmirrored until
// it is written out.
struct Node {
    std::string name;
    int parent = -1;
    vec3 position{0};
    int mesh = -1;  // skinned to the bones when set, unless rigid
    bool rigid = false;
    bool turned = false;  // a view point that faces its own way (Euler degrees)
    vec3 euler{0};
};

// A sampled pose: Euler degrees per bone name, the offset of the moving root and of any other
// bone that moves.
struct Pose {
    // A bone missing from this map is written with no rotation, so a motion lists just the bones
    // it turns.
    std::map<std::string, vec3> euler;
    vec3 root_offset{0};
    // The names must be the same in every sample of a clip: BuildModel takes them from the first
    // pose and reads the others with at(), which throws on a missing name.
    std::map<std::string, vec3> offset;
};

// The pieces of a burst fly out along these, then fall.
constexpr float kPieceDirs[][3] = {{0.8f, 0.9f, 0.1f}, {-0.7f, 1.0f, 0.3f}, {0.2f, 1.2f, -0.8f},
                                   {-0.3f, 0.8f, 0.9f}, {0.9f, 0.5f, -0.6f}, {-0.9f, 0.6f, -0.4f}};

// A triangle that climbs from 0 to 1 at `peak` and falls back to 0 at u = 1. With peak 0.4, u =
// 0.7 gives 0.3 / 0.6 = 0.5. `peak` must lie strictly between 0 and 1, or one of the divisions is
// by zero.
float Bump(float u, float peak) { return u < peak ? u / peak : (1 - u) / (1 - peak); }

// The motions the clips name; `u` runs 0..1 over the clip.
Pose Sample(const std::string& motion, float u) {
    Pose p;
    // One full sine cycle, zero at both ends, so the looping motions built on it finish in the
    // pose they started from.
    const float s = std::sin(2 * kPi * u);
    if (motion == "idle") {
        p.euler["Bip01 Spine"] = {3 * s, 0, 0};
        p.euler["Bip01 Head"] = {0, 6 * s, 0};
    } else if (motion == "run") {
        p.euler["Bip01 L Thigh"] = {35 * s, 0, 0};
        p.euler["Bip01 R Thigh"] = {-35 * s, 0, 0};
        p.euler["Bip01 L UpperArm"] = {-40 * s, 0, 0};
        p.euler["Bip01 R UpperArm"] = {40 * s, 0, 0};
        p.euler["Bip01 Spine"] = {12, 0, 0};
        // The absolute value lifts the body twice per cycle, once for each leg's swing.
        p.root_offset = {0, 0.04f * std::fabs(s), 0};
    } else if (motion == "fly") {
        p.euler["Wing_L"] = {0, 0, 40 * s};
        p.euler["Wing_R"] = {0, 0, -40 * s};
        p.root_offset = {0, 0.1f * s, 0};
    } else if (motion == "attack" || motion == "skill") {
        const float k = Bump(u, 0.4f);
        p.euler["Bip01 Spine"] = {25 * k, 0, 0};
        p.euler["Bip01 R UpperArm"] = {-110 * k, 0, 0};
        p.euler["Bip01 L UpperArm"] = {-60 * k, 0, 0};
        p.euler["Bip01 Head"] = {15 * k, 0, 0};
        p.euler["Dummy_Head"] = {20 * k, 0, 0};
    } else if (motion == "damage") {
        const float k = Bump(u, 0.3f);
        p.euler["Bip01 Spine"] = {-25 * k, 0, 0};
        p.euler["Bip01 Head"] = {-20 * k, 0, 0};
    } else if (motion == "death") {
        // The fall is complete at u = 1 / 1.4, about 0.71, and the pose holds from there to the
        // end; the clamping wrap then keeps the body down.
        const float k = std::min(1.0f, u * 1.4f);
        p.euler["Bip01"] = {-85 * k, 0, 0};
        p.root_offset = {0, -0.7f * k, 0};
    } else if (motion == "show") {
        // Starts two units below the rest position with the arms raised and reaches the rest pose
        // exactly at u = 1.
        p.root_offset = {0, -2.0f * (1 - u), 0};
        p.euler["Bip01 L UpperArm"] = {-150 * (1 - u), 0, 0};
        p.euler["Bip01 R UpperArm"] = {-150 * (1 - u), 0, 0};
    } else if (motion == "rail") {
        p.euler["Bip01 L UpperArm"] = {-100 + 15 * s, 0, 0};
        p.euler["Bip01 R UpperArm"] = {-100 - 15 * s, 0, 0};
        p.euler["Bip01 Spine"] = {15, 0, 0};
    } else if (motion == "bellow") {
        const float k = Bump(u, 0.3f);
        p.euler["Bip01 Spine"] = {-20 * k, 0, 0};
        p.euler["Bip01 L UpperArm"] = {0, 0, -70 * k};
        p.euler["Bip01 R UpperArm"] = {0, 0, 70 * k};
    } else if (motion == "explode") {
        p.euler["Bip01 Spine"] = {10 * std::sin(8 * kPi * u), 0, 0};
        p.root_offset = {0, 0.05f * std::fabs(std::sin(8 * kPi * u)), 0};
    } else if (motion == "burst" || motion == "burst_wide") {
        // Six pieces thrown out and pulled down: the wide burst throws them further and lower.
        const float reach = motion == "burst" ? 1.2f : 2.0f, lift = motion == "burst" ? 1.0f : 0.6f;
        // The names run from Piece01 to Piece06 and must match the ones in BuildModel's rotation
        // list, or the pieces would fly without tumbling.
        for (int i = 0; i < 6; ++i) {
            const float* d = kPieceDirs[i];
            const std::string piece = "Piece0" + std::to_string(i + 1);
            // Sideways travel grows linearly while the height follows a parabola. For Piece01 in
            // "burst", u = 0.5 gives x = 0.8 * 1.2 * 0.5 = 0.48 and y = 0.45 - 0.625 = -0.175; at
            // u = 1 it ends at y = 0.9 - 2.5 = -1.6.
            p.offset[piece] = vec3(d[0] * reach * u, d[1] * lift * u - 2.5f * u * u, d[2] * reach * u);
            p.euler[piece] = {200 * u * d[2], 300 * u * d[0], 0};
        }
    } else if (motion == "jump") {
        // Half a sine, so the body leaves the ground and is back on it at the last key.
        p.root_offset = {0, 1.5f * std::sin(kPi * u), 0};
    } else {
        // A description may give a motion as free text, so a misspelt one stops the build here
        // instead of producing a still clip.
        throw Fail{"unknown motion " + motion};
    }
    return p;
}

// The motion a clip name implies unless the description gives one.
std::string MotionOf(const std::string& clip) {
    // The tests run in order and the first hit wins, so a name that hits both "Run" and "Attack"
    // becomes a run. Adding a test means choosing its place in this order; a name that hits none
    // is an idle.
    if (Has(clip, "Idle") || Has(clip, "Walk")) return "idle";
    if (Has(clip, "Forward") || Has(clip, "Run")) return "run";
    if (Has(clip, "Fly")) return "fly";
    if (Has(clip, "Show")) return "show";
    if (Has(clip, "Death")) return "death";
    if (Has(clip, "amage")) return "damage";
    if (Has(clip, "weilan")) return "rail";
    if (Has(clip, "Bellow")) return "bellow";
    if (Has(clip, "Explode")) return "explode";
    if (Has(clip, "Skill")) return "skill";
    if (Has(clip, "Attack") || Has(clip, "TurnRound")) return "attack";
    if (Has(clip, "Fall")) return "death";
    return "idle";
}

// Once 1, Loop 2, ClampForever 8.
int WrapOf(const std::string& motion, const std::string& clip) {
    // The "_OT" test comes before the clamping one, so a clip with that mark loops even when its
    // motion is a death or a show.
    if (motion == "idle" || motion == "run" || motion == "fly" || motion == "rail" || Has(clip, "_OT")) return 2;
    if (motion == "death" || motion == "show") return 8;
    return 1;
}

// These paths carry no extension: templates refer to each other and to models by the bare path,
// and ".gltf" or ".json" is added only when a file is written.
std::string ModelPathOf(const std::string& model) { return "Models/Enemy/" + model; }
std::string ModelTemplateOf(const std::string& model) { return "Prefabs/EnemyModel/" + model; }
std::string EffectTemplateOf(const std::string& model) { return "Prefabs/Effect/" + model; }
std::string NpcModelTemplateOf(const std::string& model) { return "Prefabs/NPC/Model/" + model; }

// Turns one model description into three files: the glTF, its binary buffer and the template.
// Nodes are appended in a fixed order (skeleton, extra bones, parts, rigid parts, children, common
// children), and meshes, skin and channels refer to them by index, so nothing may be inserted or
// sorted once indices are handed out. A bad description leaves by an exception before any file is
// returned.
std::vector<OutputFile> BuildModel(const json& d, const json& m) {
    const std::string name = m.at("name").get<std::string>();
    const float scale = m.value("scale", 1.0f);
    const json& offsets = d.at("offsets");

    std::vector<Node> nodes;
    std::map<std::string, int> by_path, by_name;
    auto node_at = [&](const std::string& path) {
        return parts::NodeAt(path, name, by_path, [&](const std::string& part, int parent) {
            Node n{part, parent};
            // Offsets are looked up by the bone's own name, not its path. A bone without an entry
            // sits on its parent's origin.
            if (offsets.contains(part)) n.position = Vec(offsets[part], name + " offset " + part) * scale;
            nodes.push_back(n);
            // emplace keeps the first node registered under a name. Bones are registered first, so
            // a part or child that shares a bone's name does not take over lookups of that bone.
            by_name.emplace(part, int(nodes.size() - 1));
            return int(nodes.size() - 1);
        });
    };
    const std::string skeleton = m.at("skeleton").get<std::string>();
    // Must come before the lookup below: operator[] on a const json object has undefined behaviour
    // for a missing key.
    if (!d.at("skeletons").contains(skeleton)) throw Fail{name + ": unknown skeleton " + skeleton};
    for (const json& path : d["skeletons"][skeleton]) node_at(path.get<std::string>());
    // Extra bones have to be added before the bones are counted, since only nodes below that count
    // become joints and get an inverse bind matrix.
    if (m.contains("bones"))
        for (const json& path : m["bones"]) node_at(path.get<std::string>());
    // An empty name means the model's root and gives -1; an unknown one fails the build. The map
    // grows as nodes are added, so a child may hang from a part or from a child listed before it.
    auto bone = [&](const std::string& b) {
        if (b.empty()) return -1;
        auto it = by_name.find(b);
        if (it == by_name.end()) throw Fail{name + ": names no bone " + b};
        return it->second;
    };

    // The bones are the first nodes, so a bone's node index is its joint index.
    const int bone_count = int(nodes.size());
    // Adding up positions along the parent chain is enough because bones have no rest rotation. A
    // bone at (0, 0.5, 0) below one at (0, 1, 0) comes out at (0, 1.5, 0).
    auto world_of = [&](int b) {
        vec3 w(0);
        for (; b >= 0; b = nodes[size_t(b)].parent) w += nodes[size_t(b)].position;
        return w;
    };
    Buffer buf;
    json meshes = json::array();
    const json& colors = m.at("colors");
    for (const json& p : m.at("parts")) {
        // [bone, part name, centre, size, colour, under the bone]: a node of its own below the
        // model's root (or below its bone when asked), as the code finds the parts, skinned
        // rigidly to its bone.
        const int joint = bone(p.at(0).get<std::string>());
        // A skinned part needs a joint to carry its weights, so the empty name that rigid parts
        // and children may use is refused here.
        if (joint < 0) throw Fail{name + ": part " + p.at(1).get<std::string>() + " on no bone"};
        const std::string color = p.at(4).get<std::string>();
        if (!colors.contains(color)) throw Fail{name + ": no colour " + color};
        const json& c = colors[color];
        // The centre is given relative to the bone and is scaled here, while world_of already
        // returns scaled values. With scale 2, a bone at scaled height 2 and a centre 0.1 above it
        // put the box at 2.2.
        meshes.push_back(BoxMesh(buf, world_of(joint) + Vec(p.at(2), name) * scale, Vec(p.at(3), name) * scale,
                                 vec4(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1), joint));
        // glTF ignores the transform of a node that draws a skinned mesh, so hanging the part
        // below its bone does not move it twice. The parent matters for where the part is found in
        // the tree. Leaving the sixth entry out means false.
        Node n{p.at(1).get<std::string>(), p.size() > 5 && p.at(5).get<bool>() ? joint : -1};
        n.mesh = int(meshes.size() - 1);
        nodes.push_back(n);
        by_name.emplace(n.name, int(nodes.size() - 1));
    }
    for (const json& p : m.value("rigid_parts", json::array())) {
        // [bone or "" for the root, part name, node position, size, colour]: a box round its own
        // node, drawn by the node, so it can be taken off the model whole.
        const std::string color = p.at(4).get<std::string>();
        if (!colors.contains(color)) throw Fail{name + ": no colour " + color};
        const json& c = colors[color];
        meshes.push_back(RigidBoxMesh(buf, vec3(0), Vec(p.at(3), name) * scale,
                                      vec4(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1)));
        // The node's position places the box, whose mesh is centred on the origin, so moving or
        // reparenting this node carries the whole part along.
        Node n{p.at(1).get<std::string>(), bone(p.at(0).get<std::string>()), Vec(p.at(2), name) * scale};
        n.mesh = int(meshes.size() - 1);
        n.rigid = true;
        nodes.push_back(n);
        by_name.emplace(n.name, int(nodes.size() - 1));
    }
    std::vector<float> ibm;
    for (int b = 0; b < bone_count; ++b) {
        // Rest poses have no rotation: the inverse bind is a translation back, mirrored for glTF.
        vec3 t = Mirror(-world_of(b));
        // glTF matrices are stored column by column, which puts the translation in elements 12 to
        // 14 rather than at the end of each row.
        const float mat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t.x, t.y, t.z, 1};
        ibm.insert(ibm.end(), mat, mat + 16);
    }
    std::vector<int> joint_list(static_cast<size_t>(bone_count));
    // JOINTS_0 values index this list, not the node list. Keeping it an identity over the first
    // nodes is what lets BoxMesh be handed a node index directly.
    for (int b = 0; b < bone_count; ++b) joint_list[size_t(b)] = b;
    json skins = json::array({{{"name", name}, {"joints", joint_list}, {"skeleton", 0},
                               {"inverseBindMatrices", buf.Add(ibm, "MAT4", 16)}}});
    for (const json& c : m.value("children", json::array())) {
        // [bone or "" for the root, child name, position, turn]
        Node n{c.at(1).get<std::string>(), bone(c.at(0).get<std::string>())};
        if (c.size() > 2) n.position = Vec(c.at(2), name) * scale;
        if (c.size() > 3) {
            n.turned = true;
            n.euler = Vec(c.at(3), name);
        }
        nodes.push_back(n);
        by_name.emplace(n.name, int(nodes.size() - 1));
    }
    for (const json& c : d.at("common_children")) {
        Node n{c.at(1).get<std::string>(), bone(c.at(0).get<std::string>())};
        // A model's own node of the same name wins over the common one. The bone was already
        // looked up on the line above, so every common child's bone must exist in the model even
        // when the child is skipped.
        if (by_name.count(n.name)) continue;
        nodes.push_back(n);
        by_name.emplace(n.name, int(nodes.size() - 1));
    }
    const std::string root_bone = m.value("root_bone", std::string("Bip01"));
    const int root = bone(root_bone);

    json animations = json::array(), setups = json::array();
    std::set<std::string> seen;
    std::string idle;
    for (const json& c : m.at("clips")) {
        // [name, length, {motion, wrap, events: [[fraction, method], ...]}]
        const std::string clip = c.at(0).get<std::string>();
        // Clips are referred to by name in the template's setups and its default clip, so a
        // duplicate would be ambiguous.
        if (!seen.insert(clip).second) throw Fail{name + ": clip " + clip + " twice"};
        const float length = c.at(1).get<float>();
        // Written as a negated comparison so that a NaN length is refused as well as zero and
        // negative ones.
        if (!(length > 0)) throw Fail{name + ": clip " + clip + " has no length"};
        const json extra = c.size() > 2 ? c.at(2) : json::object();
        const std::string motion = extra.value("motion", MotionOf(clip));
        // The default wrap follows the motion finally chosen, not the one the name implies: a clip
        // called "Attack" given the motion "idle" loops unless it also sets its own wrap.
        const int wrap = extra.value("wrap", WrapOf(motion, clip));
        // The first clip with an idle motion becomes the template's default clip.
        if (idle.empty() && motion == "idle") idle = clip;
        std::vector<float> times;
        std::vector<Pose> poses;
        for (int k = 0; k < kKeys; ++k) {
            const float u = float(k) / (kKeys - 1);
            times.push_back(length * u);
            poses.push_back(Sample(motion, u));
        }
        // One time accessor serves all the clip's samplers, so each value array must hold exactly
        // kKeys entries in the same order.
        const int input = buf.Add(times, "SCALAR", 1, true);
        json channels = json::array(), samplers = json::array();
        // Adds a sampler and the channel that uses it. The sampler is pushed first because the
        // channel's index is taken from the array's size afterwards.
        auto channel = [&](int node, const char* path, const std::vector<float>& values, const char* type, int comps) {
            samplers.push_back({{"input", input}, {"output", buf.Add(values, type, comps)}, {"interpolation", "LINEAR"}});
            channels.push_back({{"sampler", samplers.size() - 1}, {"target", {{"node", node}, {"path", path}}}});
        };
        std::vector<float> t;
        for (const Pose& p : poses) {
            // A glTF translation key replaces the node's translation instead of adding to it, so
            // the rest position has to be included. With a rest height of 1 and scale 2, the top
            // of a jump is 1 + 1.5 * 2 = 4.
            vec3 v = Mirror(nodes[size_t(root)].position + p.root_offset * scale);
            t.insert(t.end(), {v.x, v.y, v.z});
        }
        channel(root, "translation", t, "VEC3", 3);
        // Here a missing bone is an error, since bone() throws: a model that uses a burst must
        // have all six pieces. The rotations below skip names the model lacks.
        for (const auto& moved : poses.front().offset) {
            const std::string& b = moved.first;
            const int node = bone(b);
            std::vector<float> o;
            for (const Pose& p : poses) {
                vec3 v = Mirror(nodes[size_t(node)].position + p.offset.at(b) * scale);
                o.insert(o.end(), {v.x, v.y, v.z});
            }
            channel(node, "translation", o, "VEC3", 3);
        }
        // Every clip keys the same bones, so a fade between two leaves none where the last put it.
        for (const char* b : {"Bip01", "Bip01 Spine", "Bip01 Head", "Dummy_Head", "Bip01 L Thigh", "Bip01 R Thigh",
                              "Bip01 L UpperArm", "Bip01 R UpperArm", "Wing_L", "Wing_R", "Piece01", "Piece02",
                              "Piece03", "Piece04", "Piece05", "Piece06"}) {
            auto it = by_name.find(b);
            if (it == by_name.end()) continue;
            std::vector<float> r;
            for (const Pose& p : poses) {
                auto e = p.euler.find(b);
                // A bone the motion does not mention still gets a key with no rotation. glTF wants
                // quaternions as x, y, z, w, so the components are written out by name.
                quat q = Mirror(Euler(e == p.euler.end() ? vec3(0) : e->second));
                r.insert(r.end(), {q.x, q.y, q.z, q.w});
            }
            channel(it->second, "rotation", r, "VEC4", 4);
        }
        animations.push_back({{"name", clip}, {"channels", channels}, {"samplers", samplers}});
        json setup = {{"name", clip}, {"wrap", wrap}};
        json events = json::array();
        // Events are described as a fraction of the clip and stored as a time on the same scale as
        // the keys: 0.5 in a clip of length 1.2 becomes 0.6.
        for (const json& e : extra.value("events", json::array()))
            events.push_back({{"time", e.at(0).get<float>() * length}, {"function", e.at(1).get<std::string>()}});
        if (!events.empty()) setup["events"] = events;
        setups.push_back(setup);
    }
    if (seen.empty()) throw Fail{name + ": no clips"};
    // Without an idle motion the first listed clip is the default; the check above guarantees
    // there is one.
    if (idle.empty()) idle = m.at("clips").at(0).at(0).get<std::string>();

    json roots = json::array();
    // The callback adds what the tree itself does not know: a rotation for turned view points, the
    // mesh, and the skin for meshes that carry joints. A rigid part must go without the skin, as
    // its mesh has no joint attributes.
    const json gnodes = parts::NodeTree(nodes, &Node::position, &roots, [&](int i, json& n) {
        if (nodes[size_t(i)].turned) {
            const quat q = Mirror(Euler(nodes[size_t(i)].euler));
            n["rotation"] = {q.x, q.y, q.z, q.w};
        }
        if (nodes[size_t(i)].mesh >= 0) {
            n["mesh"] = nodes[size_t(i)].mesh;
            if (!nodes[size_t(i)].rigid) n["skin"] = 0;
        }
    });
    const std::string model_path = ModelPathOf(name);
    const std::string bin_name = name + ".bin";
    json gltf = parts::Document(name, roots, gnodes, buf, bin_name);
    gltf["meshes"] = meshes;
    gltf["skins"] = skins;
    gltf["materials"] = parts::FlatMaterials("Enemy");
    gltf["animations"] = animations;

    // Effects return from this branch, so they need no "body" and get no agent, layer default or
    // audio component. The clip plays by itself only if the description names one under "play";
    // otherwise the default clip is set but not started.
    if (m.value("effect", false)) {
        // A break effect: its pieces and clips, gone after its life when it has one.
        json components = json::array({
            {{"type", "Animation"}, {"fields", {{"clip", m.value("play", idle)}, {"play_automatically", m.contains("play")}, {"clips", setups}}}},
            {{"type", "Model"}, {"fields", {{"path", model_path}}}},
        });
        if (m.contains("life")) components.push_back({{"type", "RemoveTimerScript"}, {"fields", {{"life", m["life"]}}}});
        // A thrown effect (a boss's projectile) brings its collider and its own component.
        for (const json& c : m.value("components", json::array())) components.push_back(c);
        json templ = {{"root", {{"name", name}, {"components", components}}}};
        if (m.contains("layer")) templ["root"]["layer"] = m["layer"];
        std::vector<OutputFile> out;
        out.push_back({model_path + ".gltf", gltf.dump() + "\n"});
        out.push_back({"Models/Enemy/" + bin_name, buf.bytes});
        out.push_back({EffectTemplateOf(name) + ".json", templ.dump(1) + "\n"});
        return out;
    }
    const json body = m.at("body");
    // Both sizes are read for flying models too, so a body without a height fails the build even
    // though the sphere uses just the radius.
    const float radius = body.at("radius").get<float>() * scale, height = body.at("height").get<float>() * scale;
    json model_fields = {{"path", model_path}};
    // Clips a part plays on its own (a held weapon's), handed to that part's clip player.
    if (m.contains("clip_owners")) model_fields["clip_owners"] = m["clip_owners"];
    json components = json::array({
        {{"type", "Animation"}, {"fields", {{"clip", idle}, {"play_automatically", false}, {"clips", setups}}}},
        {{"type", "Model"}, {"fields", model_fields}},
    });
    if (m.value("flying", false)) {
        // Crows fly on their own: no agent, a body without gravity and a trigger while alive.
        components.push_back({{"type", "Rigidbody"}, {"fields", {{"use_gravity", false}, {"is_kinematic", false}}}});
        components.push_back({{"type", "SphereCollider"}, {"fields", {{"radius", radius}, {"center", {0, 0, 0}}, {"is_trigger", true}}}});
    } else {
        // The speed is 3 unless the body gives one and, unlike radius and height, it is not
        // multiplied by the model's scale.
        components.push_back({{"type", "NavMeshAgent"},
                              {"fields", {{"speed", body.value("speed", 3.0f)}, {"acceleration", 20}, {"angular_speed", 360},
                                          {"stopping_distance", 0.5f}, {"radius", radius}, {"height", height},
                                          {"auto_traverse_off_mesh_link", false}, {"update_position", false},
                                          {"update_rotation", false}}}});
        components.push_back({{"type", "ControllerNavPath"}, {"fields", json::object()}});
        components.push_back({{"type", "Rigidbody"}, {"fields", {{"use_gravity", false}, {"is_kinematic", true}}}});
        // The centre is raised by half the height so the capsule stands on the model's origin: a
        // height of 1.8 puts it at 0.9.
        components.push_back({{"type", "CapsuleCollider"},
                              {"fields", {{"radius", radius}, {"height", height}, {"center", {0, height * 0.5f, 0}}}}});
    }
    // A friendly character's model lies on the NPC layer and takes no enemy clip events.
    const bool npc = m.value("npc", false);
    if (!npc) components.push_back({{"type", "EnemyAnimationEvent"}, {"fields", json::object()}});
    components.push_back({{"type", "ZAudioController"}, {"fields", json::object()}});
    json templ = {{"root", {{"name", name}, {"layer", npc ? kNpcLayer : kEnemyLayer}, {"components", components}}}};
    if (m.contains("nodes")) templ["root"]["nodes"] = m["nodes"];
    if (m.contains("template_children")) templ["root"]["children"] = m["template_children"];

    std::vector<OutputFile> out;
    out.push_back({model_path + ".gltf", gltf.dump() + "\n"});
    // The glTF is given the buffer's bare file name, so the two files have to be written to the
    // same folder.
    out.push_back({"Models/Enemy/" + bin_name, buf.bytes});
    out.push_back({(npc ? NpcModelTemplateOf(name) : ModelTemplateOf(name)) + ".json", templ.dump(1) + "\n"});
    return out;
}

} // namespace

std::string EnemyModelTemplatePath(const std::string& model) { return ModelTemplateOf(model); }
std::string EnemyHolderPath(const std::string& enemy) { return "Prefabs/Enemy/" + enemy; }

// Builds enemy and friendly models first and collects their names, because the holders written
// afterwards are checked against that set. The work runs inside parts::Guarded, which is handed
// `error`, so the builders below can simply throw.
std::vector<OutputFile> BuildEnemies(const nlohmann::json& d, std::string* error) {
    return parts::Guarded(error, [&] {
        std::vector<OutputFile> out;
        std::set<std::string> models;
        for (const json& m : d.at("models")) {
            auto files = BuildModel(d, m);
            models.insert(m.at("name").get<std::string>());
            out.insert(out.end(), files.begin(), files.end());
        }
        for (const json& m : d.value("npc_models", json::array())) {
            auto files = BuildModel(d, m);
            models.insert(m.at("name").get<std::string>());
            out.insert(out.end(), files.begin(), files.end());
        }
        // Effect names are not added to the set, so a holder that names an effect as its model is
        // refused.
        for (const json& m : d.value("effects", json::array())) {
            auto files = BuildModel(d, m);
            out.insert(out.end(), files.begin(), files.end());
        }
        for (const json& e : d.at("enemies")) {
            // [enemy name, model, accessory templates]
            const std::string enemy = e.at(0).get<std::string>(), model = e.at(1).get<std::string>();
            if (!models.count(model)) throw Fail{enemy + ": no model " + model};
            // The holder contains no model of its own, just the path of the model's template. The
            // accessory list is written even when the description leaves it out, as an empty
            // array.
            json holder = {{"root",
                            {{"name", enemy},
                             {"components", json::array({{{"type", "SingleTemplateReference"},
                                                          {"fields", {{"Instance", ModelTemplateOf(model)},
                                                                      {"Accessory", e.size() > 2 ? e.at(2) : json::array()}}}}})}}}};
            out.push_back({EnemyHolderPath(enemy) + ".json", holder.dump(1) + "\n"});
        }
        // The friendly characters' looks: [holder name, model], each holder under Prefabs/NPC/.
        for (const json& n : d.value("npcs", json::array())) {
            const std::string holder_name = n.at(0).get<std::string>(), model = n.at(1).get<std::string>();
            if (!models.count(model)) throw Fail{holder_name + ": no model " + model};
            json holder = {{"root",
                            {{"name", holder_name},
                             {"components", json::array({{{"type", "SingleTemplateReference"},
                                                          {"fields", {{"Instance", NpcModelTemplateOf(model)}}}}})}}}};
            out.push_back({"Prefabs/NPC/" + holder_name + ".json", holder.dump(1) + "\n"});
        }
        return out;
    }, "", "");
}

} // namespace model_tool
