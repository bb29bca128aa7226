/*
 * Turns a JSON description into glTF models, binary buffers and object templates, all returned in
 * memory as OutputFile entries. For an avatar, BuildOne collects nodes, meshes, skin and clips
 * around one Buffer, whose Add calls return the indices the glTF document refers to. Describe
 * chooses a clip's region and motion from its name and options, and Sample poses that motion at
 * evenly spaced moments. The skeleton must enter the node list first, because a bone's node index
 * doubles as its joint index. BuildRig takes a shorter path for cameras: nodes and decaying
 * shakes, without meshes.
 */
#include "tools/model/ModelBuilder.h"
#include "tools/model/ModelParts.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>

namespace model_tool {

namespace {

using json = nlohmann::json;
using glm::quat;
using glm::vec3;
using glm::vec4;

// Nine keys make eight steps, so u moves by 0.125. That is just enough for the arm sway of
// "aim_run", sin(4 pi u), whose crests and troughs fall exactly on keys 1, 3, 5 and 7; fewer keys
// would flatten it.
constexpr int kKeys = 9;     // keys per track, evenly spread over the clip
constexpr int kPlayerLayer = 9;

// The bones keyed by lower-body clips; kUpper holds those of the upper body, and a full clip keys
// both lists. BuildOne looks each name up with index.at, which throws if the skeleton lacks a bone
// that a clip's region needs.
const char* const kLower[] = {"Bip01", "Bip01 Pelvis", "Bip01 L Thigh", "Bip01 L Calf", "Bip01 L Foot",
                              "Bip01 R Thigh", "Bip01 R Calf", "Bip01 R Foot"};
const char* const kUpper[] = {"Bip01 L Clavicle", "Bip01 L UpperArm", "Bip01 L Forearm", "Bip01 L Hand",
                              "Bip01 R Clavicle", "Bip01 R UpperArm", "Bip01 R Forearm", "Bip01 R Hand"};

using namespace parts;

// A node's parent stands earlier in the list, since add_node accepts just parents it already
// knows. The position is relative to the parent, and path joins the names from the root down with
// slashes.
struct Node {
    std::string name;
    int parent = -1;   // node index; -1: the model's root
    vec3 position{0};
    std::string path;
};

// One sampled pose: Euler degrees per bone, and the offset of Bip01 from its rest position.
struct Pose {
    // A bone without an entry is at its rest rotation: BuildOne writes zero degrees for it rather
    // than leaving it out of the clip.
    std::map<std::string, vec3> euler;
    vec3 root_offset{0};
    // For clips of one node (caps, cameras, effects): that node's offset, Euler and scale.
    vec3 node_offset{0}, node_euler{0}, node_scale{1};
};

// A linear rise from 0 to 1 at the peak, then a linear fall to 0 at u = 1. Bump(0.6, 0.2) is 0.4 /
// 0.8 = 0.5. The peak must lie below 1, or the last key divides zero by zero.
float Bump(float u, float peak) { return u < peak ? u / peak : (1 - u) / (1 - peak); }

// The right arm's aim: level, turned in a little so the gun in the hand points where the
// camera over the right shoulder looks, at the distances a fight happens (about 10 units).
const vec3 kRightArmAim(-70, 4, 0);

// Adds to the pose instead of overwriting it, so a motion can layer its own turns before or after.
// A bone not yet in the map starts from zero. With k = 0 the arms stay at rest, with k = 1 they
// are fully aimed.
void Aim(Pose& p, float k = 1) {
    p.euler["Bip01 R UpperArm"] += kRightArmAim * k;
    p.euler["Bip01 R Forearm"] += vec3(-20, 0, 0) * k;
    p.euler["Bip01 L UpperArm"] += vec3(-70, 25, 0) * k;
    p.euler["Bip01 L Forearm"] += vec3(-30, 0, 0) * k;
}

// The motions by name; u runs from 0 to 1 over the clip.
Pose Sample(const std::string& motion, const std::string& clip, float u) {
    Pose p;
    const float wave = std::sin(2 * kPi * u);
    const float arc = std::sin(kPi * u);
    if (motion == "aim") {
        Aim(p);
        p.euler["Bip01 R UpperArm"].x += 2 * wave;
        p.euler["Bip01 L UpperArm"].x += 2 * wave;
    } else if (motion == "aim_run") {
        Aim(p);
        p.euler["Bip01 R UpperArm"].x += 4 * std::sin(4 * kPi * u);
        p.euler["Bip01 L UpperArm"].x += 4 * std::sin(4 * kPi * u);
    } else if (motion == "recoil") {
        Aim(p);
        // The peak at 0.2 falls between two keys. The nearest ones give k = 0.625 at u = 0.125 and
        // k = 0.9375 at u = 0.25, so the strongest kick written for the right arm is about 14 of
        // the 15 degrees.
        const float k = Bump(u, 0.2f);
        p.euler["Bip01 R UpperArm"].x -= 15 * k;
        p.euler["Bip01 L UpperArm"].x -= 12 * k;
        p.euler["Bip01 R Clavicle"] += vec3(0, 8, 0) * k;
    } else if (motion == "raise") {
        Aim(p, u);
    } else if (motion == "reload") {
        // The aim fades out while the reload pose fades in, so the clip starts and ends in the
        // plain aim and can follow or precede an aiming clip without a jump. Halfway, arc is 1 and
        // just the reload turns remain. "switch" and "flinch" use the same fade.
        Aim(p, 1 - arc);
        p.euler["Bip01 R UpperArm"] += vec3(-35, 0, 0) * arc;
        p.euler["Bip01 R Forearm"] += vec3(-70, 0, 0) * arc;
        p.euler["Bip01 L UpperArm"] += vec3(-40, 30, 0) * arc;
        p.euler["Bip01 L Forearm"] += vec3(-80, 0, 0) * arc;
    } else if (motion == "switch") {
        Aim(p, 1 - arc);
    } else if (motion == "swing") {
        // Two straight blends joined at u = 0.5, where both give (-30, -40, 0). At u = 0.25 the
        // arm is halfway through the first, at (-90, 0, 0). The second ends in the aim, ready for
        // the next upper-body clip.
        p.euler["Bip01 R UpperArm"] = u < 0.5f ? glm::mix(vec3(-150, 40, 0), vec3(-30, -40, 0), u * 2)
                                               : glm::mix(vec3(-30, -40, 0), kRightArmAim, u * 2 - 1);
        p.euler["Bip01 R Forearm"] = vec3(-20, 0, 0);
        p.euler["Bip01 L UpperArm"] = vec3(-60, 30, 0) + vec3(-20, 0, 0) * arc;
        p.euler["Bip01 L Forearm"] = vec3(-40, 0, 0);
    } else if (motion == "throw") {
        const vec3 wind(-170, 0, 0), release(-60, 0, 0), rest = kRightArmAim;
        // Three blends: wind up until 0.35, release until 0.6, then return to the aim. Each
        // divisor is the length of its own stretch, so the blend factor runs from 0 to 1; moving a
        // boundary means changing the divisors on both sides of it. At u = 0.475 the factor is
        // 0.125 / 0.25 = 0.5 and the arm is at -115 degrees.
        p.euler["Bip01 R UpperArm"] = u < 0.35f ? glm::mix(rest, wind, u / 0.35f)
                                    : u < 0.6f  ? glm::mix(wind, release, (u - 0.35f) / 0.25f)
                                                : glm::mix(release, rest, (u - 0.6f) / 0.4f);
        p.euler["Bip01 R Forearm"] = vec3(-30, 0, 0) * arc;
        p.euler["Bip01 L UpperArm"] = vec3(-50, 20, 0);
    } else if (motion == "flinch") {
        Aim(p, 1 - arc);
        p.euler["Bip01 R UpperArm"] += vec3(-110, -30, 0) * arc;
        p.euler["Bip01 R Forearm"] += vec3(-100, 0, 0) * arc;
        p.euler["Bip01 L UpperArm"] += vec3(-110, 30, 0) * arc;
        p.euler["Bip01 L Forearm"] += vec3(-100, 0, 0) * arc;
    } else if (motion == "stand") {
        p.root_offset = vec3(0, 0.01f * wave, 0);
    } else if (motion == "brace") {
        p.euler["Bip01 L Thigh"] = vec3(-12, 0, 0);
        p.euler["Bip01 L Calf"] = vec3(14, 0, 0);
        p.euler["Bip01 R Thigh"] = vec3(8, 0, 0);
        p.euler["Bip01 R Calf"] = vec3(10, 0, 0);
        p.root_offset = vec3(0, -0.02f, 0);
    } else if (motion == "run") {
        // Run02 runs backwards (the legs turn the other way); Run03 and Run04 turn the hips.
        const float dir = Has(clip, "02") ? -1.0f : 1.0f;
        const float yaw = Has(clip, "03") ? -25.0f : Has(clip, "04") ? 25.0f : 0.0f;
        const float s = wave * dir;
        p.euler["Bip01 Pelvis"] = vec3(0, yaw, 0);
        p.euler["Bip01 L Thigh"] = vec3(-35 * s, 0, 0);
        p.euler["Bip01 R Thigh"] = vec3(35 * s, 0, 0);
        // Each knee keeps a bend of 20 degrees and gains up to 25 more on its own half of the
        // stride. At s = 1 the left calf is at 45 and the right at 20; at s = -1 they trade
        // places.
        p.euler["Bip01 L Calf"] = vec3(20 + 25 * std::max(0.0f, s), 0, 0);
        p.euler["Bip01 R Calf"] = vec3(20 + 25 * std::max(0.0f, -s), 0, 0);
        // The absolute value lifts the body twice per cycle, once for each step.
        p.root_offset = vec3(0, 0.04f * std::fabs(wave), 0);
    } else if (motion == "death") {
        // The fall is over at 60 percent of the clip and the pose then holds. At u = 0.3, k is
        // 0.5: the body has tipped 42.5 degrees and sunk by 0.4. Keys from u = 0.625 on are
        // identical.
        const float k = std::min(1.0f, u / 0.6f);
        p.euler["Bip01"] = vec3(-85 * k, 0, 0);
        p.root_offset = vec3(0, -0.8f * k, 0);
        p.euler["Bip01 L UpperArm"] = vec3(-20, 0, -50) * k;
        p.euler["Bip01 R UpperArm"] = vec3(-20, 0, 50) * k;
        p.euler["Bip01 L Thigh"] = vec3(-20, 0, 0) * k;
        p.euler["Bip01 L Calf"] = vec3(30, 0, 0) * k;
    } else if (motion == "spin") {
        // A full turn in eight steps of 45 degrees. The keys in between are what makes it turn,
        // because 0 and 360 degrees are the same orientation and interpolating straight between
        // them would show no motion.
        p.euler["Bip01"] = vec3(0, 360 * u, 0);
        p.euler["Bip01 R UpperArm"] = vec3(-90, 0, 0);
        p.euler["Bip01 L UpperArm"] = vec3(-90, 30, 0);
        p.euler["Bip01 L Thigh"] = vec3(-15, 0, 0);
        p.euler["Bip01 R Thigh"] = vec3(10, 0, 0);
    } else if (motion == "place") {
        p.euler["Bip01"] = vec3(25 * arc, 0, 0);
        p.root_offset = vec3(0, -0.3f * arc, 0);
        p.euler["Bip01 L Thigh"] = vec3(-60, 0, 0) * arc;
        p.euler["Bip01 L Calf"] = vec3(80, 0, 0) * arc;
        p.euler["Bip01 R Thigh"] = vec3(-50, 0, 0) * arc;
        p.euler["Bip01 R Calf"] = vec3(70, 0, 0) * arc;
        p.euler["Bip01 R UpperArm"] = vec3(-40, 0, 0) * arc;
        p.euler["Bip01 L UpperArm"] = vec3(-40, 0, 0) * arc;
    } else if (motion == "finisher") {
        const float k = u < 0.7f ? u / 0.7f : 1.0f;
        p.euler["Bip01"] = vec3(20 * k, 0, 0);
        p.euler["Bip01 R UpperArm"] = glm::mix(vec3(-170, 0, 0), vec3(-40, 0, 0), k);
        p.euler["Bip01 L UpperArm"] = glm::mix(vec3(-160, 20, 0), vec3(-45, 20, 0), k);
        p.euler["Bip01 L Thigh"] = vec3(-30, 0, 0);
        p.euler["Bip01 L Calf"] = vec3(30, 0, 0);
    } else if (motion == "cap_bob") {
        p.node_offset = vec3(0, 0.02f * std::fabs(wave), 0);
    } else if (motion == "cap_tilt") {
        p.node_euler = vec3(-20 * Bump(u, 0.3f), 0, 0);
    } else if (motion == "camera_orbit") {
        // The offset is added to the node's rest position, while the Euler angles replace its
        // rotation. The yaw goes from -200 to -160 degrees, and the sideways and forward arcs are
        // back at zero by the end, leaving an offset of -1.2 in x.
        p.node_offset = vec3(-1.2f * u, 0.2f * arc, -0.4f * arc);
        p.node_euler = vec3(10, -200 + 40 * u, 0);
    } else if (motion == "pulse") {
        p.node_scale = vec3(1 + 0.5f * arc);
    } else {
        // Also reached with an empty motion, which is what a clip with an owner has when its
        // options name none.
        throw Fail{"clip " + clip + ": no motion named " + motion};
    }
    return p;
}

// Which nodes a clip keys. The first three select from the bone lists above; Node means a single
// named node, moved through the node_ fields of the pose.
enum class Region { Lower, Upper, Full, Node };

struct ClipSpec {
    std::string name;
    float length = 1;
    Region region = Region::Full;
    std::string motion;
    int wrap = 1;
    // A node's name, not its path; BuildOne resolves it and reports the clip if no such node
    // exists. Empty unless the region is Node.
    std::string owner;
    json events = json::array();
};

// The order of the steps matters: the region is settled first because the motion depends on it,
// and the motion before the wrap mode because "spin" and "death" have their own. An explicit
// option is applied after the guess it replaces.
ClipSpec Describe(const json& entry) {
    if (!entry.is_array() || entry.size() < 2 || !entry[0].is_string() || !entry[1].is_number())
        throw Fail{"a clip is [name, length, {options}], got " + entry.dump()};
    ClipSpec c;
    c.name = entry[0].get<std::string>();
    c.length = entry[1].get<float>();
    if (c.length <= 0) throw Fail{"clip " + c.name + " has no length"};
    const json opts = entry.size() > 2 ? entry[2] : json::object();
    const std::string& n = c.name;
    const bool upper = Has(n, "UpperBody") || Has(n, "Upperbody") || Has(n, "_UP_");
    const bool lower = Has(n, "LowerBody") || Has(n, "Lowerbody") || Has(n, "Lower_body");
    // Upper wins if a name matches both sets of fragments. A name that matches neither is a
    // full-body clip.
    c.region = upper ? Region::Upper : lower ? Region::Lower : Region::Full;
    if (opts.contains("body")) {
        // Anything other than "upper" or "lower" means the full body, so "full" can override what
        // the name suggests.
        std::string b = opts["body"].get<std::string>();
        c.region = b == "upper" ? Region::Upper : b == "lower" ? Region::Lower : Region::Full;
    }
    // Read after "body", so an owner wins when both are given.
    if (opts.contains("owner")) {
        c.owner = opts["owner"].get<std::string>();
        c.region = Region::Node;
    }
    const bool shot = Has(n, "Shooting") || Has(n, "Attack");
    if (c.region == Region::Lower) {
        // The first match decides. A lower-body name holding both "Run" and "Shooting" runs,
        // because the legs keep moving while the arms fire; "brace" is for shots and reloads
        // without a run.
        c.motion = Has(n, "Run") ? "run" : (shot || Has(n, "Reload") || Has(n, "hift")) ? "brace" : "stand";
    } else if (c.region == Region::Upper) {
        // Here the action is tested before "Run", the reverse of the lower body: a running shot
        // gets "recoil", and "aim_run" is left for names with no action in them. Put a new
        // fragment above any it may share a name with.
        c.motion = Has(n, "Shooting") ? "recoil" : Has(n, "Attack") ? "swing" : Has(n, "Reload") ? "reload"
                 : Has(n, "hift") ? "switch" : Has(n, "FireReady") ? "raise" : Has(n, "Skill") ? "raise"
                 : Has(n, "Break") || Has(n, "_UP_") ? "flinch" : Has(n, "Run") ? "aim_run" : "aim";
    } else if (c.region == Region::Full) {
        c.motion = Has(n, "Death") ? "death" : "place";
    }
    if (opts.contains("motion")) c.motion = opts["motion"].get<std::string>();
    const bool loops = (Has(n, "Idle") || Has(n, "Run")) && !Has(n, "Break") && c.region != Region::Node;
    // The condition groups as (loops or spin), so a looping name gets 2 even if its motion is
    // "death". The numbers go unchanged into the template's "wrap" field.
    c.wrap = loops || c.motion == "spin" ? 2 : c.motion == "death" ? 8 : 1;
    if (opts.contains("wrap")) c.wrap = opts["wrap"].get<int>();
    // A given list replaces the default event, even when it is empty; an empty list is thus the
    // way to have a shooting clip without OnAttack.
    if (opts.contains("events")) {
        for (const json& e : opts["events"]) {
            if (!e.is_array() || e.size() < 2) throw Fail{"clip " + n + ": an event is [time, method(, argument)]"};
            json ev = {{"time", e[0].get<float>()}, {"function", e[1].get<std::string>()}};
            // The argument's JSON type picks its key: "a" goes under "string", 3 under "int" and
            // 3.5 under "float".
            if (e.size() > 2) ev[e[2].is_string() ? "string" : e[2].is_number_integer() ? "int" : "float"] = e[2];
            c.events.push_back(ev);
        }
    } else if (c.region == Region::Upper && shot) {
        // Weapons that settle their shot late do it on this frame; the others ignore it.
        c.events.push_back({{"time", std::round(c.length * 0.4f * 1000) / 1000}, {"function", "OnAttack"}});
    }
    return c;
}

// Builds everything for one avatar from the shared description d and the avatar's own entry. Nodes
// are added in a fixed sequence and their indices are used by meshes, skin and animations alike,
// so nodes may be appended but not reordered or removed later.
std::vector<OutputFile> BuildOne(const json& d, const json& avatar) {
    const std::string name = avatar.at("name").get<std::string>();
    std::vector<Node> nodes;
    std::map<std::string, int> index;
    auto add_node = [&](const std::string& n, const std::string& parent, vec3 pos) {
        // Names have to be unique over bones, helper nodes, meshes and parts together, because
        // pieces, parents and clip owners refer to nodes by bare name.
        if (index.count(n)) throw Fail{name + ": node " + n + " twice"};
        Node node{n, -1, pos, n};
        if (!parent.empty()) {
            auto it = index.find(parent);
            if (it == index.end()) throw Fail{name + ": node " + n + " names an unknown parent " + parent};
            node.parent = it->second;
            node.path = nodes[static_cast<size_t>(it->second)].path + "/" + n;
        }
        index[n] = static_cast<int>(nodes.size());
        nodes.push_back(node);
    };
    for (const json& b : d.at("skeleton")) add_node(b.at(0).get<std::string>(), b.at(1).get<std::string>(), Vec(b.at(2)));
    // Taken right after the skeleton and before other nodes join. From here on, an index below
    // bone_count means a bone, and that index is also its joint number in the skin.
    const int bone_count = static_cast<int>(nodes.size());
    // Sums the offsets up to the root, which gives the model-space position because the rest pose
    // has no rotation. A bone at (0, 0.2, 0) under a root at (0, 1, 0) is at (0, 1.2, 0).
    auto world_of = [&](int i) {
        vec3 p(0);
        for (; i >= 0; i = nodes[static_cast<size_t>(i)].parent) p += nodes[static_cast<size_t>(i)].position;
        return p;
    };
    // The avatar's own nodes come before the shared ones, so a shared node can hang from one of
    // them, but not the other way round.
    for (const char* key : {"nodes"})
        if (avatar.contains(key))
            for (const json& n : avatar[key]) add_node(n.at(0).get<std::string>(), n.at(1).get<std::string>(), Vec(n.at(2)));
    for (const json& n : d.at("shared_nodes")) add_node(n.at(0).get<std::string>(), n.at(1).get<std::string>(), Vec(n.at(2)));

    const json& colors = avatar.at("colors");
    auto color = [&](const json& key) {
        const std::string k = key.get<std::string>();
        if (!colors.contains(k)) throw Fail{name + ": no colour " + k};
        vec3 c = Vec(colors[k]);
        return vec4(c, 1);
    };

    Buffer buf;
    json meshes = json::array();
    auto add_mesh = [&](const std::string& mesh_name, const Geometry& g) {
        // The extra true is passed for positions here and for key times further down, the two
        // kinds of data for which glTF requires minimum and maximum values.
        json attrs = {{"POSITION", buf.Add(g.positions, "VEC3", 3, true)},
                      {"NORMAL", buf.Add(g.normals, "VEC3", 3)},
                      {"COLOR_0", buf.Add(g.colors, "VEC4", 4)}};
        if (!g.joints.empty()) {
            attrs["JOINTS_0"] = buf.AddJoints(g.joints);
            attrs["WEIGHTS_0"] = buf.Add(g.weights, "VEC4", 4);
        }
        meshes.push_back({{"name", mesh_name},
                          {"primitives", json::array({{{"attributes", attrs}, {"indices", buf.AddIndices(g.indices)}, {"material", 0}}})}});
        return static_cast<int>(meshes.size() - 1);
    };

    // Rigid meshes of their own node (the cap's high-detail part).
    std::map<int, int> node_mesh;
    if (avatar.contains("meshes"))
        for (const json& m : avatar["meshes"]) {
            Geometry g;
            for (const json& piece : m.at(2)) g.Box(Vec(piece.at(0)), Vec(piece.at(1)), color(piece.at(2)), -1);
            std::string mesh_name = m.at(0).get<std::string>();
            // The node sits at its parent's origin, so the pieces' coordinates are relative to the
            // parent. The mesh moves with that node and has no skin.
            add_node(mesh_name, m.at(1).get<std::string>(), vec3(0));
            node_mesh[index[mesh_name]] = add_mesh(mesh_name, g);
        }

    // The four flashing parts, direct children of the root, skinned to the bones.
    const json& parts = avatar.at("parts");
    // The avatar supplies the four names, while the pieces are matched by position: the first
    // three sets are shared by all avatars and the fourth is the avatar's "extra".
    if (!parts.is_array() || parts.size() != 4) throw Fail{name + ": four parts: body, head, neck, extra"};
    const json* pieces_of[] = {&d.at("body").at("body"), &d.at("body").at("head"), &d.at("body").at("neck"), &avatar.at("extra")};
    std::map<int, int> skinned;
    for (size_t p = 0; p < 4; ++p) {
        Geometry g;
        for (const json& piece : *pieces_of[p]) {
            std::string bone = piece.at(0).get<std::string>();
            auto it = index.find(bone);
            // Helper nodes are refused as well as unknown names, since a node at or past
            // bone_count is not among the skin's joints.
            if (it == index.end() || it->second >= bone_count) throw Fail{name + ": a piece names no bone: " + bone};
            // Skinned vertices are stored in model space, hence the bone's world position is
            // added. The inverse bind matrix takes it off again: under a bone at height 1.2, an
            // offset of 0.1 is stored as 1.3 and comes back as 0.1 in the bone's space.
            g.Box(world_of(it->second) + Vec(piece.at(1)), Vec(piece.at(2)), color(piece.at(3)), it->second);
        }
        std::string part = parts[p].get<std::string>();
        add_node(part, "", vec3(0));
        skinned[index[part]] = add_mesh(part, g);
    }

    std::vector<float> ibm;
    for (int b = 0; b < bone_count; ++b) {
        // Bind poses have no rotation: the inverse is a translation back, mirrored for glTF.
        vec3 t = Mirror(-world_of(b));
        // glTF stores matrices column by column, so the translation takes elements 12 to 14.
        const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t.x, t.y, t.z, 1};
        ibm.insert(ibm.end(), m, m + 16);
    }
    std::vector<int> joints(static_cast<size_t>(bone_count));
    for (int b = 0; b < bone_count; ++b) joints[static_cast<size_t>(b)] = b;
    // Joint i is node i, and "skeleton" 0 is the first skeleton entry, which therefore has to be
    // the root of the bone tree.
    json skins = json::array({{{"name", "Bip01"}, {"joints", joints}, {"skeleton", 0}, {"inverseBindMatrices", buf.Add(ibm, "MAT4", 16)}}});

    // Clips.
    std::vector<ClipSpec> clips;
    for (const json& c : d.at("shared_clips")) clips.push_back(Describe(c));
    if (avatar.contains("clips"))
        for (const json& c : avatar["clips"]) clips.push_back(Describe(c));
    json animations = json::array();
    json setups = json::array();
    json owners = json::object();
    const std::string mixing_root = d.at("mixing_root").get<std::string>();
    for (const ClipSpec& c : clips) {
        std::vector<float> times;
        // Dividing by kKeys - 1 puts the first key at 0 and the last at the clip's full length; a
        // clip of 2 seconds gets a key every 0.25. The poses below use the same fraction, so key k
        // and pose k belong together.
        for (int k = 0; k < kKeys; ++k) times.push_back(c.length * static_cast<float>(k) / (kKeys - 1));
        std::vector<Pose> poses;
        for (int k = 0; k < kKeys; ++k) poses.push_back(Sample(c.motion, c.name, static_cast<float>(k) / (kKeys - 1)));
        const int input = buf.Add(times, "SCALAR", 1, true);
        json channels = json::array(), samplers = json::array();
        // The sampler is pushed first, so its index is the size less one. All channels of a clip
        // share one set of key times, and values must hold comps numbers for each of the kKeys
        // keys.
        auto channel = [&](int node, const char* path, const std::vector<float>& values, const char* type, int comps) {
            samplers.push_back({{"input", input}, {"output", buf.Add(values, type, comps)}, {"interpolation", "LINEAR"}});
            channels.push_back({{"sampler", samplers.size() - 1}, {"target", {{"node", node}, {"path", path}}}});
        };
        auto rotations = [&](const std::string& bone, std::function<vec3(const Pose&)> euler) {
            std::vector<float> v;
            for (const Pose& p : poses) {
                quat q = Mirror(Euler(euler(p)));
                v.insert(v.end(), {q.x, q.y, q.z, q.w});
            }
            channel(index.at(bone), "rotation", v, "VEC4", 4);
        };
        auto translations = [&](int node, std::function<vec3(const Pose&)> offset) {
            std::vector<float> v;
            for (const Pose& p : poses) {
                // An animated translation replaces the node's own in glTF. Without the rest
                // position added here, the node would jump to its parent's origin as soon as a
                // clip played.
                vec3 t = Mirror(nodes[static_cast<size_t>(node)].position + offset(p));
                v.insert(v.end(), {t.x, t.y, t.z});
            }
            channel(node, "translation", v, "VEC3", 3);
        };
        if (c.region == Region::Node) {
            auto it = index.find(c.owner);
            if (it == index.end()) throw Fail{name + ": clip " + c.name + " belongs to no node " + c.owner};
            const int node = it->second;
            translations(node, [](const Pose& p) { return p.node_offset; });
            rotations(c.owner, [](const Pose& p) { return p.node_euler; });
            std::vector<float> s;
            // Scale is written as sampled; unlike offsets and rotations it does not pass through
            // Mirror.
            for (const Pose& p : poses) s.insert(s.end(), {p.node_scale.x, p.node_scale.y, p.node_scale.z});
            channel(node, "scale", s, "VEC3", 3);
            // A clip of one node is left out of the Animation component's list. The Model
            // component gets it instead, as clip name to node path, under "clip_owners".
            owners[c.name] = nodes[static_cast<size_t>(node)].path;
        } else {
            // Every clip keys every bone of its region, so fading between two of them leaves
            // no bone where the last one put it.
            std::vector<std::string> bones;
            if (c.region != Region::Upper) bones.insert(bones.end(), std::begin(kLower), std::end(kLower));
            if (c.region != Region::Lower) bones.insert(bones.end(), std::begin(kUpper), std::end(kUpper));
            // Bip01's offset belongs to the legs, so an upper-body clip played over a run does not
            // disturb the bobbing of the body.
            if (c.region != Region::Upper)
                translations(index.at("Bip01"), [](const Pose& p) { return p.root_offset; });
            for (const std::string& bone : bones)
                rotations(bone, [bone](const Pose& p) {
                    auto it = p.euler.find(bone);
                    return it == p.euler.end() ? vec3(0) : it->second;
                });
            json setup = {{"name", c.name}, {"wrap", c.wrap}};
            // A lower-body clip gets a layer and an upper-body clip a mixing root; a full-body
            // clip gets neither.
            if (c.region == Region::Lower) setup["layer"] = -1;
            if (c.region == Region::Upper) setup["mixing"] = json::array({mixing_root});
            if (!c.events.empty()) setup["events"] = c.events;
            setups.push_back(setup);
        }
        animations.push_back({{"name", c.name}, {"channels", channels}, {"samplers", samplers}});
    }

    json roots = json::array();
    // Adds to each node the mesh recorded for its index. Just the four parts get a skin as well;
    // the rigid meshes simply follow their parent.
    const json gnodes = parts::NodeTree(nodes, &Node::position, &roots, [&](int i, json& n) {
        if (auto it = node_mesh.find(i); it != node_mesh.end()) n["mesh"] = it->second;
        if (auto it = skinned.find(i); it != skinned.end()) {
            n["mesh"] = it->second;
            n["skin"] = 0;
        }
    });

    const std::string model_path = ModelPath(name);
    const std::string bin_name = name + ".bin";
    json gltf = parts::Document(name, roots, gnodes, buf, bin_name);
    gltf["meshes"] = meshes;
    gltf["skins"] = skins;
    gltf["materials"] = parts::FlatMaterials("Character");
    gltf["animations"] = animations;
    json model_fields = {{"path", model_path}};
    if (!owners.empty()) model_fields["clip_owners"] = owners;
    json templ = {{"root",
                   {{"name", name},
                    {"layer", kPlayerLayer},
                    {"components", json::array({{{"type", "Animation"},
                                                 {"fields", {{"clip", "LowerBody_Idle01"}, {"play_automatically", false}, {"clips", setups}}}},
                                                {{"type", "Model"}, {"fields", model_fields}}})}}}};
    std::vector<OutputFile> out;
    out.push_back({model_path + ".gltf", gltf.dump() + "\n"});
    // Cuts the name off the end of the model path and puts the buffer in the same folder, which
    // lets the glTF refer to it by bare file name. This relies on ModelPath ending with the name.
    out.push_back({model_path.substr(0, model_path.size() - name.size()) + bin_name, buf.bytes});
    out.push_back({TemplatePath(name) + ".json", templ.dump(1) + "\n"});

    // The playable avatar in each model state, local and for a teammate's replica: a holder
    // naming the full template, which adds the capsule, the motor and the avatar's controller.
    if (avatar.contains("controller")) {
        const json& controller = avatar.at("controller");
        json fields = controller.value("fields", json::object());
        // The teammate's replica carries the fields every avatar shares and its kind's own.
        const json coop_controller = avatar.value("coop_controller", json{{"type", "PlayerCoopController"}});
        json coop_fields = coop_controller.value("fields", json::object());
        // Set in both controllers, replacing any value the description gives under this name.
        for (json* f : {&fields, &coop_fields}) (*f)["eff_base_ball"] = {{"ref", "eff_base_ball"}};
        // Children every playable avatar carries (the SuperMan aura, the muzzle lights), then the
        // avatar's own; the controller's fields of the same names point at them.
        json children = d.value("shared_template_children", json::array());
        for (const json& c : avatar.value("template_children", json::array())) children.push_back(c);
        for (const json& c : children) {
            const std::string child = c.at("name").get<std::string>();
            // Just these three children are referenced from controller fields; others are still
            // placed in the template.
            if (child == "combo_buff_obj" || child == "Fire_Light_Wall" || child == "Fire_Light_Player")
                for (json* f : {&fields, &coop_fields}) (*f)[child] = {{"ref", child}};
        }
        const json capsule = {{"type", "CharacterController"},
                              {"fields", {{"radius", 0.35}, {"height", 1.8}, {"center", {0, 0.92, 0}}}}};
        // Three states, each local and coop, with a full template and a holder apiece, add twelve
        // files to the avatar's three. For an avatar X the first pair is
        // Prefabs/AvatarModel/X_1.json and Prefabs/Avatar/X_1.json. The state changes the names
        // and paths but not the components.
        for (int state = 1; state <= 3; ++state) {
            const std::string variant = name + "_" + std::to_string(state);
            for (bool coop : {false, true}) {
                const std::string full = std::string(coop ? "Prefabs/AvatarCoopModel/" : "Prefabs/AvatarModel/") + variant;
                // A copy, so that dropping "mixing" for the teammate below leaves the local
                // variants untouched. The code below expects the Animation component at index 0,
                // where templ puts it.
                json components = templ["root"]["components"];
                // The teammate plays these upper-body clips on the whole model.
                if (coop)
                    for (json& setup : components[0]["fields"]["clips"])
                        for (const json& clip : avatar.value("coop_whole_body", json::array()))
                            if (setup.value("name", "") == clip.get<std::string>()) setup.erase("mixing");
                components.push_back(capsule);
                if (!coop) {
                    components.push_back({{"type", "SimpleCharacterMotor"}});
                    components.push_back({{"type", controller.at("type")}, {"fields", fields}});
                } else {
                    // Placed by the member's snapshots: no motor.
                    components.push_back({{"type", coop_controller.at("type")}, {"fields", coop_fields}});
                }
                json root = {{"name", variant}, {"layer", kPlayerLayer}, {"components", components}};
                if (!children.empty()) root["children"] = children;
                out.push_back({full + ".json", json({{"root", root}}).dump(1) + "\n"});
                json holder = {{"root",
                                {{"name", variant},
                                 {"components", json::array({{{"type", "SingleTemplateReference"}, {"fields", {{"Instance", full}}}}})}}}};
                out.push_back({std::string(coop ? "Prefabs/AvatarCoop/" : "Prefabs/Avatar/") + variant + ".json",
                               holder.dump(1) + "\n"});
            }
        }
    }
    return out;
}


// Builds the model, buffer and template of a camera rig. Nodes come from the shakes' paths, so
// shakes with a common beginning share those nodes.
std::vector<OutputFile> BuildRig(const json& d) {
    const std::string name = d.at("name").get<std::string>();
    struct RigNode {
        std::string name;
        int parent;
    };
    std::vector<RigNode> nodes;
    std::map<std::string, int> by_path;
    // Every path's nodes, made once each; returns the last one.
    auto node_at = [&](const std::string& path) {
        return parts::NodeAt(path, name, by_path, [&](const std::string& part, int parent) {
            nodes.push_back({part, parent});
            return static_cast<int>(nodes.size() - 1);
        });
    };

    Buffer buf;
    json animations = json::array();
    json setups = json::array();
    std::set<std::string> seen;
    for (const json& c : d.at("shakes")) {
        const std::string clip = c.at("name").get<std::string>();
        if (!seen.insert(clip).second) throw Fail{name + ": clip " + clip + " twice"};
        const int node = node_at(c.at("path").get<std::string>());
        const float length = c.at("length").get<float>();
        // Written as a negation so that a length that is not a number is refused too, along with
        // zero and negatives.
        if (!(length > 0)) throw Fail{name + ": clip " + clip + " needs a length above 0"};
        const vec3 move = Vec(c.at("move"));
        const vec3 turn = Vec(c.at("turn"));
        const float cycles = c.value("cycles", 4.0f);
        // A shake that dies away: a sine over the clip, fading to rest at its end.
        const int keys = std::max(kKeys, static_cast<int>(cycles * 4) + 1);
        std::vector<float> times, t_values, r_values;
        for (int k = 0; k < keys; ++k) {
            const float u = static_cast<float>(k) / static_cast<float>(keys - 1);
            // The factor (1 - u) brings the swing to zero at the last key whatever the number of
            // cycles, and the sine makes it start from zero. With 4 cycles the first crest, at u =
            // 1/16, reaches 0.9375 of the full move.
            const float w = std::sin(2 * kPi * cycles * u) * (1 - u);
            times.push_back(length * u);
            // No rest position is added, unlike in BuildOne, because the rig's nodes are written
            // without one and rest at their parent's origin.
            const vec3 t = Mirror(move * w);
            t_values.insert(t_values.end(), {t.x, t.y, t.z});
            const quat q = Mirror(Euler(turn * w));
            r_values.insert(r_values.end(), {q.x, q.y, q.z, q.w});
        }
        animations.push_back(MoveTurnClip(buf, clip, node, times, t_values, r_values));
        setups.push_back({{"name", clip}, {"wrap", 1}});
    }
    if (animations.empty()) throw Fail{name + ": no shakes"};

    json gnodes = json::array(), roots = json::array();
    // Children are found by searching the list for nodes naming this one as parent. The list order
    // is kept, since the clips already refer to nodes by index.
    for (size_t i = 0; i < nodes.size(); ++i) {
        json n = {{"name", nodes[i].name}};
        json kids = json::array();
        for (size_t k = 0; k < nodes.size(); ++k)
            if (nodes[k].parent == static_cast<int>(i)) kids.push_back(k);
        if (!kids.empty()) n["children"] = kids;
        if (nodes[i].parent < 0) roots.push_back(i);
        gnodes.push_back(n);
    }
    const std::string model_path = RigModelPath(name);
    const std::string bin_name = name + ".bin";
    json gltf = parts::Document(name, roots, gnodes, buf, bin_name);
    gltf["animations"] = animations;
    json templ = {{"root",
                   {{"name", name},
                    {"components", json::array({{{"type", "Animation"},
                                                 {"fields", {{"play_automatically", false}, {"clips", setups}}}},
                                                {{"type", "Model"}, {"fields", {{"path", model_path}}}}})}}}};
    std::vector<OutputFile> out;
    out.push_back({model_path + ".gltf", gltf.dump() + "\n"});
    out.push_back({model_path.substr(0, model_path.size() - name.size()) + bin_name, buf.bytes});
    out.push_back({RigTemplatePath(name) + ".json", templ.dump(1) + "\n"});
    return out;
}

} // namespace

// These paths carry no extension and must end with the plain name: the builders append ".gltf" or
// ".json", and strip the name to find the folder for the buffer.
std::string ModelPath(const std::string& avatar) { return "Models/Avatar/" + avatar; }
std::string TemplatePath(const std::string& avatar) { return "Prefabs/AvatarModel/" + avatar; }
std::string RigModelPath(const std::string& rig) { return "Models/Camera/" + rig; }
std::string RigTemplatePath(const std::string& rig) { return "Prefabs/Camera/" + rig; }

std::vector<OutputFile> BuildCameraRig(const nlohmann::json& description, std::string* error) {
    return parts::Guarded(error, [&] {
        return BuildRig(description);
    });
}

std::vector<OutputFile> BuildAvatars(const nlohmann::json& description, std::string* error) {
    return parts::Guarded(error, [&] {
        // The list lives inside the guarded call, so an exception from one avatar discards the
        // files already built for those before it.
        std::vector<OutputFile> all;
        for (const json& avatar : description.at("avatars")) {
            auto files = BuildOne(description, avatar);
            all.insert(all.end(), files.begin(), files.end());
        }
        return all;
    });
}

} // namespace model_tool
