// The mission arena: one walled yard reused under every mission scene name, with the spawn
// points, nests, graves, boss points, crow path, friendly-character points, wood boxes, the trap
// with its doors and rail, the opening shows (roams, fades, the boss entrance rides) and the
// navigation surface; and the two scene bases (driver, cameras, HUD, panels, crosshair, lock
// rectangles); and the player test room. The models are flat-coloured boxes.
#include "tools/model/ModelBuilder.h"
#include "tools/model/ModelParts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include <glm/glm.hpp>

namespace model_tool {

namespace {

using nlohmann::json;
using glm::vec3;
using glm::vec4;

using namespace parts;

// The HUD lives on layer 8 in UI units (a button is 96 units wide) and its own camera draws it;
// the scene's camera draws every other layer, or a shown panel stands in the arena as a wall of
// blue as wide as the yard.
constexpr int kUiLayer = 8;
// Every bit but bit 8, which is -257 as a signed int. The main cameras of the scene bases and of
// the test room use it as their culling mask, so a change of kUiLayer carries over to them.
constexpr int kWorldLayers = ~(1 << kUiLayer);

// Reads a point or size from the description. A wrong shape throws Fail with the offending JSON in
// the message, and an element that is not a number throws from the JSON library, so a typing
// mistake stops the build instead of becoming a zero.
vec3 V(const json& j) {
    if (!j.is_array() || j.size() != 3) throw Fail{"a vector needs three numbers: " + j.dump()};
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
// The inverse of V: three plain numbers in x, y, z order. It does no mirroring, so a caller
// writing glTF has to negate x itself.
json J(vec3 v) { return json::array({v.x, v.y, v.z}); }

// Static boxes of one model, one node and mesh per box, written as glTF with its own buffer.
class BoxModel {
public:
    // Appends one box as 24 vertices and 36 indices. Each face has its own four corners because
    // the normal differs from face to face. The vertices are laid out round the box's own origin;
    // the centre is only stored here and becomes the node's translation in Write. Centre and size
    // are in engine coordinates, before the mirroring of x.
    void Add(const std::string& name, vec3 center, vec3 size, vec4 color) {
        const size_t first = positions_.size() / 3;
        const size_t first_index = indices_.size();
        const vec3 h = size * 0.5f;
        const vec3 faces[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (vec3 n : faces) {
            // The helper axis must not be parallel to the normal, or the cross product below would
            // be zero and the face would collapse to a line. The top and bottom faces therefore
            // take z, and the four sides take y.
            vec3 b = std::fabs(n.y) > 0.5f ? vec3(0, 0, 1) : vec3(0, 1, 0);
            // n, a and b are now three perpendicular unit axes, so n plus or minus a plus or minus
            // b gives the four corners of that face of a cube reaching from -1 to 1. For n = (1,
            // 0, 0), b is (0, 1, 0) and a is (0, 0, 1), and the first corner is (1, -1, -1).
            // Multiplying by the half size then fits the cube to the box.
            vec3 a = glm::cross(n, b);
            // Counted from this box's first vertex, not from the start of the shared array,
            // because Write gives each box its own vertex accessors. The values are 0, 4, 8 up to
            // 20 for any box, so 16 bits are enough however many boxes the model has.
            const uint16_t base = static_cast<uint16_t>(positions_.size() / 3 - first);
            for (vec3 c : {n - a - b, n - a + b, n + a + b, n + a - b}) {
                // glTF is right-handed: x is mirrored, which also turns the winding round.
                const vec3 p = c * h;
                positions_.insert(positions_.end(), {-p.x, p.y, p.z});
                normals_.insert(normals_.end(), {-n.x, n.y, n.z});
                colors_.insert(colors_.end(), {color.r, color.g, color.b, color.a});
            }
            // Two triangles, 0 1 2 and 0 2 3, which share the diagonal of the face. They rely on
            // the corners above being listed in order round the face.
            indices_.insert(indices_.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                             static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
        }
        // Records which slice of the shared arrays belongs to this box, counted in vertices and in
        // indices rather than in floats. This has to come after the loop, since the counts are the
        // growth since `first` and `first_index` were taken.
        boxes_.push_back({name, center, first, positions_.size() / 3 - first, first_index, indices_.size() - first_index});
    }

    // Turns the collected boxes into two files, the glTF text and its binary buffer. It changes
    // nothing in the model. Each box becomes one mesh, one root node and four accessors, for
    // positions, normals, colours and indices, and node n and mesh n belong to the same box.
    std::vector<OutputFile> Write(const std::string& dir, const std::string& name) const {
        std::string bytes;
        json views = json::array(), accessors = json::array(), meshes = json::array(), nodes = json::array();
        // Appends one block of data to the buffer, with a view and an accessor for it, and returns
        // the accessor's index. Each call adds one view and one accessor, so both lists stay the
        // same length. The bounds are passed for positions alone, where glTF demands them.
        auto add = [&](const void* p, size_t size, int component, size_t count, const char* type, const float* lo,
                       const float* hi) {
            while (bytes.size() % 4) bytes.push_back('\0');
            // The offset is read after the padding and before the data goes in; in another order
            // it would point at the wrong bytes. Padding to 4 keeps float data aligned as glTF
            // requires, whatever the length of the block before it.
            views.push_back({{"buffer", 0}, {"byteOffset", bytes.size()}, {"byteLength", size}});
            bytes.append(static_cast<const char*>(p), size);
            json acc = {{"bufferView", views.size() - 1}, {"componentType", component}, {"count", count}, {"type", type}};
            if (lo) {
                acc["min"] = json::array({lo[0], lo[1], lo[2]});
                acc["max"] = json::array({hi[0], hi[1], hi[2]});
            }
            accessors.push_back(acc);
            return static_cast<int>(accessors.size() - 1);
        };
        json roots = json::array();
        for (const Box& b : boxes_) {
            // The bounds start inside out, so the first vertex replaces both ends. They cover this
            // box's own vertices in the mirrored local space, without the node's translation,
            // because that is what the accessor holds.
            float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
            for (size_t v = b.first; v < b.first + b.count; ++v)
                for (int c = 0; c < 3; ++c) {
                    lo[c] = std::min(lo[c], positions_[v * 3 + static_cast<size_t>(c)]);
                    hi[c] = std::max(hi[c], positions_[v * 3 + static_cast<size_t>(c)]);
                }
            // 5126 and 5123 are the glTF component codes for float and unsigned short. They must
            // agree with the sizeof in the same call. For one box the positions take 24 * 3 * 4 =
            // 288 bytes and the indices 36 * 2 = 72.
            const int pos = add(&positions_[b.first * 3], b.count * 3 * sizeof(float), 5126, b.count, "VEC3", lo, hi);
            const int nrm = add(&normals_[b.first * 3], b.count * 3 * sizeof(float), 5126, b.count, "VEC3", nullptr, nullptr);
            const int col = add(&colors_[b.first * 4], b.count * 4 * sizeof(float), 5126, b.count, "VEC4", nullptr, nullptr);
            const int idx = add(&indices_[b.first_index], b.index_count * sizeof(uint16_t), 5123, b.index_count, "SCALAR",
                                nullptr, nullptr);
            meshes.push_back({{"name", b.name},
                              {"primitives", json::array({{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"COLOR_0", col}}},
                                                           {"indices", idx}}})}});
            // The size before the push is the index that the node added next will get, so this
            // line has to stay ahead of it.
            roots.push_back(nodes.size());
            // The translation has x negated like the vertices. Mirroring one and not the other
            // would keep each box's shape but put it on the wrong side of the yard: a wall centred
            // at x = 10.5 belongs at -10.5 here.
            nodes.push_back({{"name", b.name}, {"mesh", meshes.size() - 1}, {"translation", J({-b.center.x, b.center.y, b.center.z})}});
        }
        // The buffer is named without its folder, since glTF resolves the name relative to the
        // .gltf file. The two files therefore have to be written to the same folder.
        const std::string bin = name + ".bin";
        json gltf = {{"asset", parts::Asset()},
                     {"scene", 0},
                     {"scenes", json::array({{{"name", name}, {"nodes", roots}}})},
                     {"nodes", nodes},
                     {"meshes", meshes},
                     {"accessors", accessors},
                     {"bufferViews", views},
                     {"buffers", json::array({{{"uri", bin}, {"byteLength", bytes.size()}}})}};
        return {{dir + name + ".gltf", gltf.dump() + "\n"}, {dir + bin, bytes}};
    }

private:
    // One box's slice of the shared arrays. `first` and `count` are in vertices, so they are
    // multiplied by 3 or 4 to reach the floats. Inside this class the name hides the Box function
    // further down, which makes a collider.
    struct Box {
        std::string name;
        vec3 center;
        size_t first, count, first_index, index_count;
    };
    // In the order of the Add calls, which fixes the node and mesh numbers.
    std::vector<Box> boxes_;
    // Kept in step: vertex v has three floats at v * 3 in the first two arrays and four at v * 4
    // in the colours.
    std::vector<float> positions_, normals_, colors_;
    std::vector<uint16_t> indices_;
};

// Looks a colour up by name in the "colours" table of the object passed in, so the arena and the
// test room can each have their own palette. A missing name or component throws. Alpha is fixed at
// 1.
vec4 Colour(const json& d, const char* key) {
    const json& c = d.at("colours").at(key);
    return {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), 1};
}

// Starts a scene object. A position of exactly zero is left out of the file, and callers add
// layer, rotation, components and children afterwards.
json Obj(const std::string& name, vec3 position = vec3(0)) {
    json o = {{"name", name}};
    if (position != vec3(0)) o["position"] = J(position);
    return o;
}
// A null leaves "fields" out altogether, while an empty object is kept as an empty "fields", as
// the escort's trigger component has it.
json Comp(const std::string& type, json fields = nullptr) {
    json c = {{"type", type}};
    if (!fields.is_null()) c["fields"] = std::move(fields);
    return c;
}
// A box collider component, not an object. The centre is relative to the object that carries it:
// things whose origin is at their foot pass half their height, so a box 3 high gets (0, 1.5, 0). A
// zero centre and a false trigger flag are left out.
json Box(vec3 size, vec3 center = vec3(0), bool trigger = false) {
    json f = {{"size", J(size)}};
    if (center != vec3(0)) f["center"] = J(center);
    if (trigger) f["is_trigger"] = true;
    return Comp("BoxCollider", f);
}

// Children named <prefix>0, <prefix>1 ... at the listed points; a point may carry "rotation" and "scale".
json Points(const std::string& name, const json& list, const std::string& prefix) {
    json group = Obj(name);
    // Set up front so that a group with an empty list still has a "children" array.
    group["children"] = json::array();
    int i = 0;
    for (const json& p : list) {
        // The default name is built before the lookup, so the counter goes up for named points as
        // well. The number is thus the place in the list: after two named points, the third one
        // with prefix "Nest" becomes "Nest2", not "Nest0".
        json c = Obj(p.value("name", prefix + std::to_string(i++)), V(p.at("at")));
        if (p.contains("rotation")) c["rotation"] = p["rotation"];
        if (p.contains("scale")) c["scale"] = p["scale"];
        group["children"].push_back(c);
    }
    return group;
}

// The crows' waypoints, WayPoint0, WayPoint1 ... each listing the waypoints it links to (two-way
// links are listed on both ends).
json CrowPath(const json& list) {
    // Points keeps the order of the list, so index i below means the same waypoint in both. The
    // links are written by the default names, so a waypoint given a "name" of its own could no
    // longer be reached by them.
    json group = Points("CrowPath", list, "WayPoint");
    for (size_t i = 0; i < list.size(); ++i) {
        json nodes = json::array();
        // A link is the zero-based place of the other waypoint in the list: 3 becomes
        // "Scene_Config/CrowPath/WayPoint3". The path starts at the scene's top level, so it also
        // depends on the names ArenaScene gives those two groups.
        for (const json& n : list[i].at("links"))
            nodes.push_back({{"ref", "Scene_Config/CrowPath/WayPoint" + std::to_string(n.get<int>())}});
        group["children"][i]["components"] = json::array({Comp("WayPointScript", {{"nodes", nodes}})});
    }
    return group;
}

// The walkable floor as triangles: the yard inside the outer walls with the inner wall's
// footprint cut out, as four rectangles round it.
json NavSurface(float half, vec3 wall_center, vec3 wall_size) {
    // The inner wall has to lie inside the yard, with x0 and z0 above -half and x1 and z1 below
    // half; otherwise some of the rectangles turn inside out. The height of the wall plays no
    // part.
    const float x0 = wall_center.x - wall_size.x / 2, x1 = wall_center.x + wall_size.x / 2;
    const float z0 = wall_center.z - wall_size.z / 2, z1 = wall_center.z + wall_size.z / 2;
    // Each row is the low x and z, then the high x and z. With a half size of 10 and a wall 8 by 2
    // at the origin, the first two rows are full-width strips from z -10 to -1 and from 1 to 10.
    // The other two fill the gaps beside the wall, x -10 to -4 and 4 to 10 with z from -1 to 1.
    // They touch but do not overlap.
    const float rects[4][4] = {{-half, -half, half, z0}, {-half, z1, half, half}, {-half, z0, x0, z1}, {x1, z0, half, z1}};
    json vertices = json::array(), indices = json::array();
    // Index of the current rectangle's first vertex. It goes up by 4 per rectangle, which gives 16
    // vertices and 24 indices in the end.
    int n = 0;
    for (const auto& r : rects) {
        for (auto [x, z] : {std::pair{r[0], r[1]}, std::pair{r[0], r[3]}, std::pair{r[2], r[3]}, std::pair{r[2], r[1]}})
            for (float v : {x, 0.0f, z}) vertices.push_back(v);
        // Two triangles over the corners listed above, which go round the rectangle; both use
        // corners 0 and 2. The vertices lie at height 0, level with the top of the floor collider.
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(n + k);
        n += 4;
    }
    // The surface is given in full by these triangles and `collect_scene` is off, so a change to
    // the walls reaches navigation through the numbers passed to this function.
    return Comp("NavMeshSurface", {{"vertices", vertices}, {"indices", indices}, {"collect_scene", false},
                                   {"agent_radius", 0.4}, {"agent_height", 1.8}});
}

// A path object at the origin whose nodes are the listed world points.
json PathObject(const std::string& name, const json& points, bool cubic) {
    // The object gets no position because its nodes are world points. An object above it in the
    // tree should stay at the origin too, as the shows and roams do.
    json o = Obj(name);
    json nodes = json::array();
    // Going through V and back checks that every node has three numbers before it is copied.
    for (const json& p : points) nodes.push_back(J(V(p)));
    // One node gives no stretch to move along, so a camera or focus path that short stops the
    // build and is named in the message.
    if (nodes.size() < 2) throw Fail{"path " + name + " needs two nodes or more"};
    o["components"] = json::array(
        {Comp("Path", {{"pathName", name}, {"nodes", nodes}, {"nodeCount", nodes.size()}, {"type", cubic ? 1 : 0}})});
    return o;
}

// The turn that faces from `from` to `to`, as the engine's Euler degrees (yaw about y, then
// pitch about x, positive down).
vec3 LookEuler(vec3 from, vec3 to) {
    // Looking from (0, 4, -6) to the origin gives d = (0, -4, 6): yaw atan2(0, 6) = 0 and pitch
    // atan2(4, 6), about 33.7 degrees, which is positive because the target is lower. Directly
    // above or below the target the yaw comes out as 0, since atan2 accepts two zeros.
    const vec3 d = to - from;
    const float yaw = std::atan2(d.x, d.z), pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z));
    return {glm::degrees(pitch), glm::degrees(yaw), 0};
}

// One opening show: its roams, each with its camera path and its focus, and the order that plays
// them with the fade and the listener that ends the cut-scene. The boss show carries the
// entrance rides too.
json RoamShow(const json& d, const json& r) {
    const std::string name = r.at("name").get<std::string>();
    json show = Obj(name);
    // The roams are collected first, in the objects and in the play list side by side; the order
    // object that needs the finished list is built afterwards and put in front of them.
    show["children"] = json::array();
    json roamlist = json::array();
    for (const json& roam : r.at("roams")) {
        const std::string rname = roam.at("name").get<std::string>();
        // References are full paths from the top of the scene, such as "<show>/<roam>/CameraPath".
        // They hold because the show is a top-level object; nesting it deeper would break them.
        const std::string at = name + "/" + rname + "/";
        const bool cubic = roam.value("cubic", false);
        json o = Obj(rname);
        o["children"] = json::array({PathObject("CameraPath", roam.at("camera"), cubic)});
        // Type, easing and time are required and throw when missing. The rest falls back to a
        // default.
        json fields = {{"type", roam.at("type")},
                       {"cameraPath", {{"ref", at + "CameraPath"}}},
                       {"cameraTrackType", roam.at("easing")},
                       {"cameraTime", roam.at("time")},
                       {"cameraFocusType", roam.value("look", 0)}};
        // A focus path wins over a fixed focus point when a roam lists both. With neither, no
        // focus reference is written. The focus path takes the same `cubic` setting as the camera
        // path and requires a time of its own.
        if (roam.contains("focus")) {
            o["children"].push_back(PathObject("FocusPath", roam.at("focus"), cubic));
            fields["focusPath"] = {{"ref", at + "FocusPath"}};
            fields["focusTrackType"] = roam.value("focus_easing", 0);
            fields["focusTime"] = roam.at("focus_time");
        } else if (roam.contains("focus_at")) {
            o["children"].push_back(Obj("Focus", V(roam.at("focus_at"))));
            fields["m_focus"] = {{"ref", at + "Focus"}};
        }
        o["components"] = json::array({Comp("CameraRoam", fields)});
        show["children"].push_back(o);
        // The entries play in the order of the description. Delay and last time belong to the list
        // entry, not to the roam component.
        roamlist.push_back({{"cameraRoam", {{"ref", name + "/" + rname}}},
                            {"delaytime", roam.at("delay")},
                            {"lasttime", roam.at("last")}});
    }
    if (roamlist.empty()) throw Fail{"show " + name + " has no roams"};

    json order = Obj("CameraRoamOrder");
    // The presence of a key switches a fade on, not its value: "fade_in": 0 still sets `isFadeIn`,
    // with a time of 0, while leaving the key out switches it off.
    order["components"] = json::array({Comp("RoamOrder", {{"roamlist", roamlist}}),
                                       Comp("CameraFadeEvent",
                                            {{"isFadeIn", r.contains("fade_in")},
                                             {"fadeInTime", r.value("fade_in", 0.0f)},
                                             {"isFadeOut", r.contains("fade_out")},
                                             {"fadeOutTime", r.value("fade_out", 0.0f)}})});
    // The listener that ends the show is chosen by name. An unknown name throws, so a misspelt one
    // is caught here rather than leaving a show without a listener.
    const std::string end = r.at("end").get<std::string>();
    if (end == "SceneRoamEvent") {
        order["components"].push_back(Comp("SceneRoamEvent"));
    } else if (end == "BossRoamEvent") {
        const json& bv = d.at("boss_view");
        const std::string view = name + "/BossView";
        json fields = {{"fade_time", bv.at("fade_time")}, {"boss_view_obj", {{"ref", view}}}};
        json clips = json::array();
        for (const json& e : bv.at("entrances")) {
            // The anchor's name is used twice, as the component's field and as the child path
            // below BossView. That child is the node of the same name that BossViewModel writes
            // from the same "entrances" list, so the two functions have to agree on the names.
            fields[e.at("anchor").get<std::string>()] = {{"ref", view + "/" + e.at("anchor").get<std::string>()}};
            clips.push_back({{"name", e.at("clip")}, {"wrap", 1}});
        }
        order["components"].push_back(Comp("BossRoamEvent", fields));
        json holder = Obj("BossView");
        // The clips listed here are the ones in the model named beside them. That path has to
        // match the folder and file name that BossViewModel writes to.
        holder["components"] = json::array({Comp("Animation", {{"play_automatically", false}, {"clips", clips}}),
                                            Comp("Model", {{"path", "Models/Arena/BossView"}})});
        show["children"].push_back(holder);
    } else {
        throw Fail{"show " + name + ": unknown end listener " + end};
    }
    // Goes in at the front now that its play list is complete. The JSON library stores a copy, so
    // later changes to `order` would not reach the show.
    show["children"].insert(show["children"].begin(), order);
    return show;
}

// The entrance rides: one node per anchor, at rest where its ride begins, and one clip per ride
// that moves the anchor to its end point, easing in and out, facing the boss point all the way.
std::vector<OutputFile> BossViewModel(const json& bv, const std::string& dir) {
    // The point every ride faces, both at rest and at each key.
    const vec3 look = V(bv.at("look_at"));
    // One buffer shared by the clips of all rides. The loop fills it first and the document is
    // made from it after that.
    parts::Buffer buf;
    json nodes = json::array(), roots = json::array(), animations = json::array();
    std::set<std::string> anchors;
    for (const json& e : bv.at("entrances")) {
        const std::string anchor = e.at("anchor").get<std::string>();
        // An anchor is found by its node's name, so a second node of that name would make the
        // reference ambiguous.
        if (!anchors.insert(anchor).second) throw Fail{"boss view: anchor " + anchor + " twice"};
        const vec3 from = V(e.at("from")), to = V(e.at("to"));
        const float length = e.at("length").get<float>();
        // A length of 0 would put every key at time 0, and glTF wants key times that rise.
        if (!(length > 0)) throw Fail{"boss view: clip " + e.at("clip").get<std::string>() + " needs a length above 0"};
        const int node = static_cast<int>(nodes.size());
        // The resting pose is the same as the ride's first key, since the easing is 0 there. An
        // anchor whose clip has not started yet is already in place and does not jump when it
        // does.
        const vec3 t0 = Mirror(from);
        const glm::quat q0 = Mirror(parts::Euler(LookEuler(from, look)));
        nodes.push_back(
            {{"name", anchor}, {"translation", {t0.x, t0.y, t0.z}}, {"rotation", {q0.x, q0.y, q0.z, q0.w}}});
        roots.push_back(node);
        // Nine keys cut the ride into eight equal steps of time, enough to follow the curve of the
        // easing and the turning.
        constexpr int kRideKeys = 9;
        std::vector<float> times, moves, turns;
        for (int k = 0; k < kRideKeys; ++k) {
            const float u = static_cast<float>(k) / (kRideKeys - 1);
            // Smoothstep: 0 and 1 stay put and the speed is zero at both ends. At key 2, u is 0.25
            // and w is 0.0625 * 2.5 = 0.156, so the anchor has covered about a sixth of the way in
            // a quarter of the time; at key 4 both are 0.5.
            const float w = u * u * (3 - 2 * u);
            const vec3 p = from + (to - from) * w;
            // Time runs evenly and the place is eased. Using w here as well would cancel the
            // easing.
            times.push_back(length * u);
            const vec3 m = Mirror(p);
            moves.insert(moves.end(), {m.x, m.y, m.z});
            // The facing is worked out anew from the place at this key. Blending just the first
            // and last turn would let the view drift off the boss point in the middle of a ride
            // that passes beside it.
            const glm::quat q = Mirror(parts::Euler(LookEuler(p, look)));
            // glTF stores a quaternion as x, y, z, w, so the real part goes last.
            turns.insert(turns.end(), {q.x, q.y, q.z, q.w});
        }
        animations.push_back(parts::MoveTurnClip(buf, e.at("clip").get<std::string>(), node, times, moves, turns));
    }
    // Made after the loop, when the buffer holds the data of every clip. The animations are then
    // added to the finished document.
    json gltf = parts::Document("BossView", roots, nodes, buf, "BossView.bin");
    gltf["animations"] = animations;
    return {{"resources/" + dir + "BossView.gltf", gltf.dump() + "\n"},
            {"resources/" + dir + "BossView.bin", buf.bytes}};
}

// Builds the whole scene as one list of top-level objects. `with_trap` decides just whether the
// trap volume is added; its two doors are placed either way. References between objects go by name
// from the top of the scene, so renaming an object here means changing the paths that lead to it.
json ArenaScene(const json& d, const std::string& model_dir, bool with_trap) {
    const float half = d.at("half_size").get<float>();
    const float wall_h = d.at("wall_height").get<float>();
    const vec3 inner_c = V(d.at("inner_wall").at("center")), inner_s = V(d.at("inner_wall").at("size"));
    json objects = json::array();

    objects.push_back(Obj("Sun"));
    objects.back()["rotation"] = json::array({50, -30, 0});
    objects.back()["components"] = json::array({Comp("Light", {{"intensity", 0.9}})});

    // The model draws the ground, walls and graves but has no colliders. The objects after it
    // carry those, from the same sizes.
    json level = Obj("Level");
    level["components"] = json::array({Comp("Model", {{"path", model_dir + "Arena"}})});
    objects.push_back(level);

    // One unit thick and centred at -0.5, so its top is at height 0, as is the top of the thinner
    // ground box that is drawn. It is a unit wider than the yard on each side to reach under the
    // outer walls.
    json floor = Obj("Floor", {0, -0.5f, 0});
    floor["layer"] = 10;
    floor["components"] = json::array({Box({2 * half + 2, 1, 2 * half + 2})});
    objects.push_back(floor);
    // A wall is one unit thick with its centre half a unit outside the yard, which puts its inner
    // face exactly at `half`. With a half size of 20, the north wall spans z 20 to 21. The extra 2
    // in length closes the corners. BuildArena repeats these numbers for the drawn walls, so
    // change both together.
    const struct {
        const char* name;
        vec3 at, size;
    } walls[] = {{"WallNorth", {0, wall_h / 2, half + 0.5f}, {2 * half + 2, wall_h, 1}},
                 {"WallSouth", {0, wall_h / 2, -half - 0.5f}, {2 * half + 2, wall_h, 1}},
                 {"WallEast", {half + 0.5f, wall_h / 2, 0}, {1, wall_h, 2 * half + 2}},
                 {"WallWest", {-half - 0.5f, wall_h / 2, 0}, {1, wall_h, 2 * half + 2}}};
    json outer = Obj("OuterWalls");
    outer["children"] = json::array();
    for (const auto& w : walls) {
        json o = Obj(w.name, w.at);
        o["layer"] = 11;
        o["components"] = json::array({Box(w.size)});
        outer["children"].push_back(o);
    }
    objects.push_back(outer);
    // The centre is used as given, height included, because the collider has no offset of its own.
    // The drawn wall and the hole in the navigation surface come from the same two vectors.
    json inner = Obj("InnerWall", inner_c);
    inner["layer"] = 23;
    inner["components"] = json::array({Box(inner_s)});
    objects.push_back(inner);

    json nav = Obj("NavMesh");
    nav["components"] = json::array({NavSurface(half, inner_c, inner_s)});
    objects.push_back(nav);

    json conf = Obj("Scene_Config");
    // These group names are part of the paths other objects use; the crow links begin with
    // "Scene_Config/CrowPath". The NPC points have an empty prefix, so they should carry names of
    // their own: an unnamed one would be called just by its number.
    conf["children"] = json::array({Points("PlayerSpawn", d.at("player_spawns"), "Spawn"),
                                    Points("Nest", d.at("nests"), "Nest"), Points("Grave", d.at("graves"), "Grave"),
                                    Points("Boss", d.at("boss_points"), "Boss"),
                                    CrowPath(d.at("crow_path")), Points("NPC", d.at("npc_points"), "")});
    objects.push_back(conf);

    json boxes = Obj("Scene");
    boxes["children"] = json::array();
    // Counts from 1 and pads to two digits: Wood_Box01 to Wood_Box09, then Wood_Box10.
    int b = 1;
    for (const json& p : d.at("wood_boxes")) {
        const std::string name = std::string("Wood_Box") + (b < 10 ? "0" : "") + std::to_string(b);
        ++b;
        json o = Obj(name, V(p));
        o["layer"] = 25;
        const json& drops = d.at("wood_box_drops");
        json items = json::array();
        // The paths alone are passed on. WoodBoxDropTemplates writes a template at each of the
        // same paths, so the box's list and the files come from one source.
        for (const json& item : drops.at("items")) items.push_back(item.at("path"));
        // The box stands on its point: a unit cube raised by half, the same shape as the drawn
        // "Mesh_Box".
        o["components"] = json::array({Box({1, 1, 1}, {0, 0.5f, 0}),
                                       Comp("WoodBoxController", {{"Accessory", items},
                                                                  {"RateTables", drops.at("weights")},
                                                                  {"box_break_eff", drops.at("effect")}}),
                                       Comp("Model", {{"path", model_dir + "WoodBox"}})});
        boxes["children"].push_back(o);
    }
    objects.push_back(boxes);

    // The trap: a trigger volume between two doors, each with its barrier ("railing") raised
    // out of the way and a rail trigger in front of it.
    const json& t = d.at("trap");
    // The volume's scale is its size, which also sets where its enemies rise.
    json trap = Obj("Trap01", V(t.at("center")));
    // The trap is built even when it is not added, so its part of the description must be complete
    // in both cases.
    trap["layer"] = 21;
    trap["scale"] = J(V(t.at("size")));
    // The collider is a unit cube standing on the object's origin, and the object's scale
    // stretches it. For a size 4 high the volume reaches from the trap's point to 4 above it, so
    // "center" is the middle of its foot.
    trap["components"] = json::array({Box({1, 1, 1}, {0, 0.5f, 0}, true),
                                      Comp("SceneTrapController", {{"Enter_door", {{"ref", t.at("enter_door").at("name")}}},
                                                                   {"Exit_door", {{"ref", t.at("exit_door").at("name")}}}})});
    if (with_trap) objects.push_back(trap);
    for (const char* key : {"enter_door", "exit_door"}) {
        const json& door = t.at(key);
        const std::string door_name = door.at("name").get<std::string>();
        json o = Obj(door_name, V(door.at("at")));
        // The reference includes the door's own name, so the two doors keep separate rails. The
        // trap refers to the doors by the same names, which makes them top-level objects.
        o["components"] = json::array({Comp("SceneDoorController", {{"enemy_rail", {{"ref", door_name + "/Rail"}}}})});
        // Open: the barrier stands at local height 4, above the way through.
        json railing = Obj("railing", {0, 4, 0});
        // The barrier's collider is sized per door and stands on the railing's origin, like its
        // model. It moves with the railing, so nothing blocks the way while the railing is up.
        railing["layer"] = 17;
        railing["components"] = json::array({Box(V(door.at("size")), {0, V(door.at("size")).y / 2, 0}),
                                             Comp("Model", {{"path", model_dir + "Door"}})});
        // `rail_offset` is along z from the door. The trigger is as wide as the door, 2 high and
        // 1.5 deep, and starts at the ground.
        json rail = Obj("Rail", {0, 0, door.at("rail_offset").get<float>()});
        rail["layer"] = 22;
        rail["components"] = json::array({Box({V(door.at("size")).x, 2, 1.5f}, {0, 1, 0}, true), Comp("EnemyRailController")});
        o["children"] = json::array({railing, rail});
        objects.push_back(o);
    }

    // The shows go in as top-level objects, which the paths inside RoamShow count on.
    for (const json& r : d.at("roams")) objects.push_back(RoamShow(d, r));

    json awake = Obj("SceneAwake");
    // These two paths are where BuildArena writes the scene bases. The scene itself has no camera,
    // driver or HUD; those are in the bases.
    awake["components"] = json::array({Comp("SceneAwake", {{"scene_base", "Prefabs/Scene/GameSceneBase"},
                                                          {"scene_coop_base", "Prefabs/Scene/GameSceneCoopBase"}})});
    objects.push_back(awake);
    return {{"objects", objects}};
}

// The player test room: the avatar, its camera and input in a walled floor, with no mission.
// Each box of the description is a collider and a part of the room's model, so what is drawn
// is where the avatar collides.
json TestRoomScene(const json& r, const std::string& model_dir) {
    // Unlike an arena scene, this one names no scene base, so the camera, driver, input and shake
    // object that the bases provide elsewhere are written out here. The names CameraTarget and
    // CameraShake must match the references in the camera component.
    json objects = json::array();
    json camera = Obj("Main Camera", {0, 4, -6});
    camera["tag"] = "MainCamera";
    camera["rotation"] = json::array({25, 0, 0});
    camera["components"] = json::array(
        {Comp("Camera", {{"field_of_view", 70}, {"clear_flags", 2}, {"background_color", json::array({0.3, 0.32, 0.38, 1})},
                         {"culling_mask", kWorldLayers}}),
         Comp("ShooterGameCamera", {{"target", {{"ref", "CameraTarget"}}}, {"shake_obj", {{"ref", "CameraShake"}}}})});
    objects.push_back(camera);
    objects.push_back(Obj("CameraTarget"));
    // Kept 50 units below the room. The camera refers to it by name, so its place does not have to
    // be near the camera.
    json shake = Obj("CameraShake", {0, -50, 0});
    shake["components"] = json::array({Comp("Animation", {{"play_automatically", false}}),
                                       Comp("Model", {{"path", "Models/Camera/CameraShake"}})});
    objects.push_back(shake);
    json sun = Obj("Sun");
    sun["rotation"] = json::array({50, -30, 0});
    sun["components"] = json::array({Comp("Light", {{"intensity", 0.9}})});
    objects.push_back(sun);
    json driver = Obj("GameScene");
    driver["components"] = json::array({Comp("GameSceneController", {{"run_mission", false}})});
    objects.push_back(driver);
    json input = Obj("Input");
    input["components"] = json::array({Comp("PlatformInputController")});
    objects.push_back(input);
    json conf = Obj("Scene_Config");
    conf["children"] = json::array({Points("PlayerSpawn", r.at("player_spawns"), "Spawn")});
    objects.push_back(conf);
    json room = Obj("Room");
    // BuildArena makes this model from the same "boxes" list that is read below.
    room["components"] = json::array({Comp("Model", {{"path", model_dir + "TestRoom"}})});
    objects.push_back(room);
    for (const json& b : r.at("boxes")) {
        // The point is the middle of the box, as it is for the drawn box; neither side adds an
        // offset. Name, place, layer and size are required.
        json o = Obj(b.at("name").get<std::string>(), V(b.at("at")));
        o["layer"] = b.at("layer");
        o["components"] = json::array({Box(V(b.at("size")))});
        objects.push_back(o);
    }
    return {{"objects", objects}};
}

// Both the reference to the model and the output path in HudClips are made from this, so the two
// cannot drift apart.
constexpr const char* kHudClips = "Models/UI/HudClips";

// The HUD's clips on an object: its clip player with the clips' model merged into it.
void WithHudClips(json& o) {
    // Adds to the components the object already has, and a missing list becomes a new one. Call it
    // before the object is put into a parent, because the parent keeps a copy. Calling it twice
    // would add a second clip player.
    o["components"].push_back(Comp("Model", {{"merge_root", true}, {"path", kHudClips}}));
    o["components"].push_back(Comp("Animation", {{"play_automatically", false}}));
}

// Like Obj, but on the HUD layer. The layer is written on each object, so a HUD child built with
// Obj would be drawn by the scene's camera instead of the HUD's. An empty component list is left
// out.
json Ui(const std::string& name, vec3 at = vec3(0), json components = json::array()) {
    json o = Obj(name, at);
    o["layer"] = kUiLayer;
    if (!components.empty()) o["components"] = std::move(components);
    return o;
}
// Every panel is a plain control too, so touches reach the controls under it and their events
// climb to the root's event handler.
json Panel(const std::string& name, const std::string& type = "UIPanelController") {
    // The panel's controller is the first component, which the coop code in SceneBase relies on
    // when it fills in the boss panel's fields.
    return Ui(name, vec3(0), json::array({Comp(type), Comp("ZUIControl")}));
}

// Makes either base; the name "GameSceneCoopBase" switches on the coop additions. JSON values are
// copied when they go into a parent, so each part has to be finished before it is added, and the
// order of the steps below matters for that reason. References are paths from the base's root.
json SceneBase(const json& d, const std::string& name) {
    const std::string hud = "ZUI/ZUIControls/GameMainPanel/";
    json effects = json::array();
    for (const json& e : d.at("effects")) effects.push_back(e);
    // The count is fixed, so a list that is too short or too long stops the build here instead of
    // producing a base with shifted or missing entries.
    if (effects.size() != 23) throw Fail{"the effect list needs 23 entries"};

    json driver = Obj("GameScene");
    // Each reference names an object made further down, by its full path. The component has to
    // stay the first one of the driver, since the coop base changes its type and adds to its
    // fields.
    driver["components"] = json::array({Comp(
        "GameSceneController",
        {{"SightBead", {{"ref", hud + "SightBead"}}},
         {"zui_camera", {{"ref", "ZUI/ZUICamera"}}},
         {"game_main_panel", {{"ref", "ZUI/ZUIControls/GameMainPanel"}}},
         {"game_reward_panel", {{"ref", "ZUI/ZUIControls/RewardPanel"}}},
         {"game_failed_panel", {{"ref", "ZUI/ZUIControls/FailedPanel"}}},
         {"game_pause_panel", {{"ref", "ZUI/ZUIControls/PausePanel"}}},
         {"screen_blood", {{"ref", "ZUI/ZUIControls/ScreenBlood"}}},
         {"boss_screen_blood1", {{"ref", "ZUI/ZUIControls/BossScreenBlood"}}},
         {"cg_panel", {{"ref", "ZUI/ZUIControls/CgPanel"}}},
         {"unlock_panel", {{"ref", "ZUI/ZUIControls/UnlockPanel"}}},
         {"tutorial_panel", {{"ref", "ZUI/ZUIControls/TutorialPanel"}}},
         {"Auto_Lock_Rect", {{"ref", hud + "AutoLockRect"}}},
         {"PGM_Lock_Rect", {{"ref", hud + "PGMLockRect"}}},
         {"Eff_Accessory", effects},
         {"pgm_sight", d.at("pgm_sight")},
         {"hp_bar_ref", d.at("hp_bar")}})});

    // The same view as the test room's camera. The two are written out separately, so a change to
    // one does not reach the other.
    json camera = Obj("Main Camera", {0, 4, -6});
    camera["tag"] = "MainCamera";
    camera["rotation"] = json::array({25, 0, 0});
    camera["components"] = json::array(
        {Comp("Camera", {{"field_of_view", 70}, {"clear_flags", 2}, {"background_color", json::array({0.3, 0.32, 0.38, 1})},
                         {"culling_mask", kWorldLayers}}),
         Comp("ShooterGameCamera", {{"target", {{"ref", "CameraTarget"}}}, {"shake_obj", {{"ref", "CameraShake"}}}})});
    json shake = Obj("CameraShake", {0, -50, 0});
    shake["components"] = json::array({Comp("Animation", {{"play_automatically", false}}),
                                       Comp("Model", {{"path", "Models/Camera/CameraShake"}})});
    json input = Obj("Input");
    // Both paths point into the fire area built next; the stick is its child.
    input["components"] = json::array({Comp("PlatformInputController",
                                            {{"fire_event_rect", {{"ref", hud + "FireArea"}}},
                                             {"shoot_joy", {{"ref", hud + "FireArea/ShootJoy"}}}})});
    // The right half of the screen looks; a press on the fire stick fires while it looks.
    json fire_area = Ui("FireArea", {120, -20, 5}, json::array({Comp("ZUIEventRect", {{"size", json::array({240, 280})}})}));
    // The stick's place is relative to the area: (50, -80) inside an area at (120, -20) is (170,
    // -100) on the HUD. The area, 240 wide and centred at 120, covers x from 0 to 240, the right
    // half of the 480 units.
    fire_area["children"] =
        json::array({Ui("ShootJoy", {50, -80, -1},
                        json::array({Comp("ZUIButtonJoystickSim", {{"size", json::array({90, 90})}}),
                                     Comp("ZUIMeshSprite", {{"m_texture", "fire_stick"}})}))});

    json sight = Ui("SightBead", vec3(0), json::array({Comp("SightBeadScript", {{"m_lock_color", json::array({1, 0.2, 0.2, 1})},
                                                                                  {"m_unlock_color", json::array({1, 1, 1, 1})}})}));
    sight["children"] = json::array();
    // Four copies of one picture, each 10 units from the middle and turned to suit its side.
    const struct {
        const char* name;
        vec3 at;
        float turn; // about the view axis: every arm's frame is drawn as the upper arm, pointing in
    } arms[] = {{"Sight_Bead_Up", {0, 10, 0}, 0},
                {"Sight_Bead_Down", {0, -10, 0}, 180},
                {"Sight_Bead_Left", {-10, 0, 0}, 90},
                {"Sight_Bead_Right", {10, 0, 0}, -90}};
    for (const auto& a : arms) {
        json arm = Ui(a.name, a.at, json::array({Comp("ZUIMeshSprite", {{"m_texture", "zhunxin-1"}})}));
        if (a.turn != 0) arm["rotation"] = json::array({0, 0, a.turn});
        sight["children"].push_back(arm);
    }

    json label = Ui("DayLabel", {0, 60, -1},
                    json::array({Comp("ZUILabel", {{"fontHD", {{"ref", "ZUI/Font"}}}, {"alignment", 1}, {"pivot", 4}})}));
    // Starts hidden, as do the other parts marked this way below. The main panel has references to
    // this label and to the bar after it.
    label["active"] = false;
    WithHudClips(label);
    json bar = Ui("NpcHpBar", {0, 90, 0}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "white"}})}));
    bar["active"] = false;
    // A bar: its sprite cut by a clip rectangle of the bar's full width, over a dark back.
    // On screens wider than 3 : 2 the top bars move out to their side's edge; everything else
    // stays inside the middle 480 x 320 units, which every screen shows.
    const auto anchored = [](json o, const char* side) {
        // Works on its own copy and returns it, so the result must be used. `side` becomes the
        // name of the field set to true. An object without components gets a new list here,
        // because the JSON library turns a null into an array on the first push.
        o["components"].push_back(Comp("GameUIAutoLayout", {{side, true}}));
        return o;
    };
    const auto hud_bar = [&](const std::string& name, vec3 at, float width, float height, const char* side) {
        // The back is 4 units larger than the bar both ways, a border of 2, and lies one unit
        // further back in z. The pictures are taken as 128 by 12, so a bar 162 by 12 gets a scale
        // of 166 / 128 by 16 / 12 for its back and 162 / 128 by 1 for its fill.
        json back = Ui(name + "Back", at + vec3(0, 0, 1),
                       json::array({Comp("ZUIMeshSprite", {{"m_texture", "bar_back"}, {"m_color", json::array({1, 1, 1, 1})}})}));
        back["scale"] = json::array({(width + 4) / 128, (height + 4) / 12, 1});
        // The rectangle is a sibling of the bar, not its child, and has its size in plain units.
        // The bar's scale therefore does not touch it, and it can stay at full width.
        json rect = Ui(name + "Rect", at, json::array({Comp("ZUIRect", {{"size", json::array({width, height})}})}));
        json bar = Ui(name + "Bar", at,
                      json::array({Comp("ZUIMeshSprite", {{"m_texture", "bar_fill"}, {"m_showClipObj", {{"ref", hud + name + "Rect"}}}})}));
        bar["scale"] = json::array({width / 128, height / 12, 1});
        // Back, rectangle, bar. The bar has to stay last: the code that adds the combo stars takes
        // the last child of the main panel for the combo bar.
        return std::array<json, 3>{anchored(back, side), anchored(rect, side), anchored(bar, side)};
    };
    const auto text_label = [&](const std::string& name, vec3 at, const std::string& text = "") {
        // Every label made here points to the one font object at "ZUI/Font". An empty text leaves
        // the field out. The label is the first component, and some callers reach into it by that
        // index to change a field.
        json fields = {{"fontHD", {{"ref", "ZUI/Font"}}}, {"alignment", 1}, {"pivot", 4}};
        if (!text.empty()) fields["text"] = text;
        return Ui(name, at, json::array({Comp("ZUILabel", fields)}));
    };
    const auto hud_label = [&](const std::string& name, vec3 at, bool active = true) {
        json l = text_label(name, at);
        if (!active) l["active"] = false;
        return l;
    };
    const auto click = [](const std::string& handler, float w, float h) {
        // The handler is called by name on "ZUI/ZUIControls", the object that carries the
        // GameZUIEvent component. The name is plain text that nothing here checks, so its spelling
        // must stay exactly as the script has it.
        return Comp("ZUIButtonClick",
                    {{"size", json::array({w, h})},
                     {"invokeOnEvent", true},
                     {"invokeObject", {{"ref", "ZUI/ZUIControls"}}},
                     {"componentName", "GameZUIEvent"},
                     {"invokeFunctionName", handler}});
    };
    // A click button whose click reaches the named handler of the mission's event script; its
    // caption is written on it.
    const auto hud_button = [&](const std::string& name, vec3 at, const std::string& handler,
                                const std::string& caption) {
        // The click component goes first, since switch_button changes its type by index. The click
        // area is 96 by 32, and the caption lies one unit in front.
        json b = Ui(name, at,
                    json::array({click(handler, 96, 32), Comp("ZUIMeshSprite", {{"m_texture", "button_normal"}})}));
        b["children"] = json::array({text_label("Caption", {0, 0, -1}, caption)});
        return b;
    };
    // A round button showing an icon of the HUD atlas.
    const auto icon_button = [&](const std::string& name, vec3 at, const std::string& handler, const std::string& icon,
                                 float size) {
        // One size serves for both sides of the click area. The picture is not scaled to it, so
        // the size should suit the icon.
        return Ui(name, at, json::array({click(handler, size, size), Comp("ZUIMeshSprite", {{"m_texture", icon}})}));
    };
    // A skill button: the skill's picture in its normal and pressed looks (the skill names the
    // frame), the cool-down seconds over it and its ready effect.
    const auto skill_button = [&](const std::string& name, vec3 at, const std::string& handler) {
        // The path assumes the button is placed directly in the main panel; anywhere else its
        // looks would not be found.
        const std::string path = hud + name + "/";
        json c = click(handler, 40, 40);
        // The two looks are added to the click component before it is copied into the button on
        // the next lines.
        c["fields"]["m_NormalObj"] = {{"ref", path + "button_n"}};
        c["fields"]["m_PressObj"] = {{"ref", path + "button_p"}};
        json b = Ui(name, at, json::array({c, Comp("SkillUIController")}));
        json pressed = Ui("button_p", {0, 0, 0}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "hud_button_p"}})}));
        // The pressed look is drawn a tenth larger than the normal one.
        pressed["scale"] = json::array({1.1, 1.1, 1});
        // The seconds left, large and dark-edged enough to read over the picture.
        json cd = text_label("Label_CD", {0, 0, -1});
        cd["components"][0]["fields"]["scale"] = 1.5;
        cd["components"][0]["fields"]["color"] = json::array({1, 1, 1, 1});
        // The child names are fixed: the two looks are found by the paths above.
        b["children"] =
            json::array({Ui("button_n", {0, 0, 0}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "hud_button"}})})),
                         pressed, cd, Ui("UI_01_pfb", {0, 0, -1})});
        return b;
    };
    // The panel's own prefix, so that the references to its bar, rectangle and price stay in step
    // with each other.
    const std::string rebirth = hud + "RebirthPanel/";
    json rebirth_panel = Ui("RebirthPanel", {0, 0, -5},
                            json::array({Comp("GameRebirthPanelController",
                                              {{"time_bar", {{"ref", rebirth + "TimeBar"}}},
                                               {"time_rect", {{"ref", rebirth + "TimeRect"}}},
                                               {"crystal_label", {{"ref", rebirth + "Price"}}}}),
                                         Comp("ZUIControl")}));
    // Hidden at the start; the main panel holds the reference to it.
    rebirth_panel["active"] = false;
    rebirth_panel["children"] = json::array(
        {Ui("TimeRect", {0, 20, 0}, json::array({Comp("ZUIRect", {{"size", json::array({162, 12})}})})),
         Ui("TimeBar", {0, 20, 0},
            json::array({Comp("ZUIMeshSprite",
                              {{"m_texture", "bar_fill"}, {"m_showClipObj", {{"ref", rebirth + "TimeRect"}}}})})),
         Ui("Price", {0, 45, -1},
            json::array({Comp("ZUILabel", {{"fontHD", {{"ref", "ZUI/Font"}}}, {"alignment", 1}, {"pivot", 4}})})),
         hud_button("Revive", {-60, -20, -1}, "OnRebirthButton", "REVIVE"),
         hud_button("Decline", {60, -20, -1}, "OnRebirthSkipButton", "NO")});
    // The mission bar follows the pattern of hud_bar, but its parts are children of this panel and
    // take no side, so it stays in the middle of the screen.
    json clean = Ui("CleanPanel", vec3(0),
                    json::array({Comp("MissionCleanPanelController",
                                      {{"mission_rect", {{"ref", hud + "CleanPanel/MissionRect"}}},
                                       {"mission_bar", {{"ref", hud + "CleanPanel/MissionBar"}}},
                                       {"mission_eff", {{"ref", hud + "CleanPanel/MissionEff"}}}})}));
    // The glow that marks the goal when the panel comes up.
    json mission_eff =
        Ui("MissionEff", {0, 108, -1}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "mission_eff"}})}));
    // Set before the clips are added and before the glow goes into the panel's children, which
    // keep a copy.
    mission_eff["active"] = false;
    WithHudClips(mission_eff);
    json mission_back =
        Ui("MissionBack", {0, 108, 1}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "bar_back"}})}));
    // 182 by 14 units round a bar of 178 by 10: the same border of 2 on each side as the other
    // bars have.
    mission_back["scale"] = json::array({182.0 / 128, 14.0 / 12, 1});
    clean["children"] =
        json::array({mission_back,
                     Ui("MissionRect", {0, 108, 0}, json::array({Comp("ZUIRect", {{"size", json::array({178, 10})}})})),
                     [&] {
                         json b =
                             Ui("MissionBar", {0, 108, 0},
                                json::array({Comp("ZUIMeshSprite",
                                                  {{"m_texture", "bar_fill"},
                                                   {"m_showClipObj", {{"ref", hud + "CleanPanel/MissionRect"}}}})}));
                         // The scale can be set only once the object exists, so a small function
                         // called on the spot builds the bar in the middle of the list.
                         b["scale"] = json::array({178.0 / 128, 10.0 / 12, 1});
                         return b;
                     }(),
                     mission_eff});
    // The health and experience bars have different widths but the same left edge: -112 - 162 / 2
    // and -117.5 - 151 / 2 are both -193. A change of width needs a new centre to keep them flush.
    const auto hp = hud_bar("Hp", {-112, 144, 0}, 162, 12, "left"),
               exp = hud_bar("Exp", {-117.5f, 130, 0}, 151, 8, "left"),
               combo = hud_bar("Combo", {100, 144, 0}, 160, 8, "right");
    // The panel's references are all paths below "GameMainPanel/". The objects they name are added
    // to its children from here on, some directly and some inside a child, such as "CleanPanel" or
    // "ComboBuffs/BuffIcon1".
    json main = Ui("GameMainPanel", vec3(0),
                   json::array({Comp("GameMainPanelController",
                                     {{"clean_panel", {{"ref", hud + "CleanPanel"}}},
                                      {"time_alive_panel", {{"ref", hud + "TimeAlivePanel"}}},
                                      {"npc_res_panel", {{"ref", hud + "NpcResPanel"}}},
                                      {"npc_convoy_panel", {{"ref", hud + "NpcConvoyPanel"}}},
                                      {"boss_panel", {{"ref", hud + "BossPanel"}}},
                                      {"rebirth_panel", {{"ref", hud + "RebirthPanel"}}},
                                      {"npc_hp_bar", {{"ref", hud + "NpcHpBar"}}},
                                      {"avatar_icon", {{"ref", hud + "Icon"}}},
                                      {"Hp_bar", {{"ref", hud + "HpBar"}}},
                                      {"Hp_rect", {{"ref", hud + "HpRect"}}},
                                      {"Exp_bar", {{"ref", hud + "ExpBar"}}},
                                      {"Exp_rect", {{"ref", hud + "ExpRect"}}},
                                      {"Combo_bar", {{"ref", hud + "ComboBar"}}},
                                      {"Combo_rect", {{"ref", hud + "ComboRect"}}},
                                      {"bullet_label", {{"ref", hud + "BulletLabel"}}},
                                      {"combo_label", {{"ref", hud + "ComboLabel"}}},
                                      {"weapon_button", {{"ref", hud + "WeaponButton"}}},
                                      {"add_bullet_button", {{"ref", hud + "AddBulletButton"}}},
                                      {"add_bullet_button_label", {{"ref", hud + "AddBulletButton/Price"}}},
                                      {"combo_eff", {{"ref", hud + "ComboEff"}}},
                                      {"buff_icon_1", {{"ref", hud + "ComboBuffs/BuffIcon1"}}},
                                      {"buff_icon_2", {{"ref", hud + "ComboBuffs/BuffIcon2"}}},
                                      {"buff_label_1", {{"ref", hud + "ComboBuffs/BuffLabel1"}}},
                                      {"buff_label_2", {{"ref", hud + "ComboBuffs/BuffLabel2"}}},
                                      {"skill_button_list",
                                       json::array({{{"ref", hud + "SkillButton1"}}, {{"ref", hud + "SkillButton2"}}})},
                                      {"mission_day_label", {{"ref", hud + "DayLabel"}}}}),
                                Comp("ZUIControl")}));
    // The portrait sits on a round back, which shows while the avatar has no picture of its own.
    json icon_back = anchored(
        Ui("IconBack", {-216, 136, 1}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "portrait"}})})), "left");
    // The same place as its back but one unit nearer in z, and bound to the same side, so the two
    // move together on wide screens.
    json icon = anchored(
        Ui("Icon", {-216, 136, 0}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "hud_button"}})})), "left");
    main["children"] = json::array(
        {icon_back, icon, label, bar, clean, Panel("TimeAlivePanel", "MissionTimeAlivePanelController"),
         Panel("NpcResPanel", "MissionNpcResPanelController"),
         Panel("NpcConvoyPanel", "MissionNpcConvoyPanelController"), Panel("BossPanel", "MissionBossPanelController"),
         sight, Ui("AutoLockRect", vec3(0), json::array({Comp("ZUIControlImpl", {{"size", d.at("auto_lock_rect")}})})),
         Ui("PGMLockRect", vec3(0), json::array({Comp("ZUIControlImpl", {{"size", d.at("pgm_lock_rect")}})}))});
    // The combo bar must come last in this list, because the stars are hung on the child that was
    // added last.
    for (const auto* b : {&hp, &exp, &combo})
        for (const json& part : *b) main["children"].push_back(part);
    // The combo bar's three stars, lit as the combo climbs.
    json& combo_bar = main["children"].back();
    // `combo_bar` refers into the main panel's list of children. Adding another child may move
    // that list in memory, so the stars have to be finished before the next push.
    combo_bar["children"] = json::array();
    for (int i = 0; i < 3; ++i) {
        // In the bar's stretched space: the stars stand above its right end and keep their shape.
        const float sx = 128.0f / 160, sy = 12.0f / 8;
        // The bar is scaled by 160 / 128 = 1.25 and 8 / 12, and the factors sx = 0.8 and sy = 1.5
        // undo that. The first star at 40 units is written as 32 and comes out at 40 again; the
        // others follow at 58 and 76. The star's own scale is corrected the same way, so it is not
        // drawn squashed.
        json star = Ui("star_" + std::to_string(i + 1), {(40.0f + 18.0f * static_cast<float>(i)) * sx, -14 * sy, -1},
                       json::array({Comp("ZUIMeshSprite", {{"m_texture", "xx-1"}})}));
        star["scale"] = json::array({sx, sy, 1});
        star["children"] = json::array({Ui("star_eff")});
        combo_bar["children"].push_back(star);
    }
    // Added here and not earlier, since this push may invalidate the `combo_bar` reference.
    main["children"].push_back(anchored(hud_label("ComboLabel", {60, 130, -1}), "right"));
    // The combo tier's bonuses under the bar (the icons are placed by the tier) and its praise.
    json buffs = anchored(Ui("ComboBuffs", {100, 144, -1}), "right");
    json buff_label_1 =
        Ui("BuffLabel1", {65, -32, -1},
           json::array({Comp("ZUILabel", {{"fontHD", {{"ref", "ZUI/Font"}}}, {"alignment", 0}, {"pivot", 3}})}));
    // Copied before the clips are added, so each label gets one set of them below. Only the name
    // and the place differ.
    json buff_label_2 = buff_label_1;
    buff_label_2["name"] = "BuffLabel2";
    buff_label_2["position"] = json::array({65, -46, -1});
    json buff_icon_1 =
        Ui("BuffIcon1", {-53, -32, -1}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "buff_damage"}})}));
    json buff_icon_2 =
        Ui("BuffIcon2", {-23, -32, -1}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "buff_rate"}})}));
    // Goes through pointers to change the four objects themselves. It has to run before they are
    // copied into `buffs`.
    for (json* o : {&buff_label_1, &buff_label_2, &buff_icon_1, &buff_icon_2}) (*o)["active"] = false;
    WithHudClips(buff_label_1);
    WithHudClips(buff_label_2);
    buffs["children"] = json::array({buff_icon_1, buff_icon_2, buff_label_1, buff_label_2});
    main["children"].push_back(buffs);
    // Hidden at the start, with its own clip player. The picture named here is just the first one.
    json praise = Ui("ComboEff", {0, 40, -2}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "cool"}})}));
    praise["active"] = false;
    WithHudClips(praise);
    main["children"].push_back(praise);
    main["children"].push_back(
        anchored(icon_button("PauseButton", {220, 140, -1}, "OnPauseButton", "icon_pause", 32), "right"));
    // The weapon button shows the weapon in hand and reloads it; the ammunition is written above.
    const std::string weapon = hud + "WeaponButton/";
    // The click component is completed with the paths of its two looks before it is copied into
    // the button.
    json weapon_click = click("OnWeaponButton", 76, 40);
    weapon_click["fields"]["m_NormalObj"] = {{"ref", weapon + "button_n"}};
    weapon_click["fields"]["m_PressObj"] = {{"ref", weapon + "button_p"}};
    json weapon_button = Ui("WeaponButton", {62, -136, -1},
                            json::array({weapon_click, Comp("ZUIMeshSprite", {{"m_texture", "weapon_back"}})}));
    json weapon_pressed =
        Ui("button_p", {-6, 0, -1}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "gun_rifle"}})}));
    // Pressed, the same picture is drawn at nine tenths, so the weapon seems to give way under the
    // finger.
    weapon_pressed["scale"] = json::array({0.9, 0.9, 1});
    json reload_icon =
        Ui("ReloadIcon", {28, 10, -2}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "icon_reload"}})}));
    reload_icon["scale"] = json::array({0.5, 0.5, 1});
    weapon_button["children"] =
        json::array({Ui("button_n", {-6, 0, -1}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "gun_rifle"}})})),
                     weapon_pressed, reload_icon});
    main["children"].push_back(weapon_button);
    // Out of ammunition, the player buys more here; greyed while it cannot be bought.
    const std::string add = hud + "AddBulletButton/";
    // This button has a normal and a disabled look but none for being pressed. Both children are
    // needed, as the component refers to them by name.
    json add_click = click("OnAddBulletButton", 40, 40);
    add_click["fields"]["m_NormalObj"] = {{"ref", add + "button_n"}};
    add_click["fields"]["m_DisableObj"] = {{"ref", add + "button_d"}};
    json add_bullet = Ui("AddBulletButton", {-6, -136, -1}, json::array({add_click}));
    json add_price = text_label("Price", {0, 28, -1}, "BUY");
    // Hidden at the start; the main panel refers to it as "AddBulletButton/Price".
    add_price["active"] = false;
    add_bullet["children"] = json::array(
        {Ui("button_n", vec3(0), json::array({Comp("ZUIMeshSprite", {{"m_texture", "icon_ammo"}})})),
         Ui("button_d", vec3(0), json::array({Comp("ZUIMeshSprite", {{"m_texture", "icon_ammo_off"}})})), add_price});
    main["children"].push_back(add_bullet);
    // 30 units above the weapon button, which is at the same x.
    main["children"].push_back(hud_label("BulletLabel", {62, -106, -1}));
    main["children"].push_back(skill_button("SkillButton1", {112, -60, -1}, "OnAvatarSkillButton1"));
    main["children"].push_back(skill_button("SkillButton2", {174, -30, -1}, "OnAvatarSkillButton2"));
    main["children"].push_back(icon_button("SwitchButton", {218, -30, -1}, "OnSwitchGunButton", "icon_switch", 40));
    // Finished above and added as a copy. It lies at z -5, nearer than the controls it covers,
    // while the fire area added after it lies at 5, behind them.
    main["children"].push_back(rebirth_panel);
    main["children"].push_back(fire_area);

    // "ZUI/RewardItem" is given as plain text and not as a reference, so it names a stored
    // template. The rows go under the "Rows" child.
    json reward = Ui("RewardPanel", vec3(0),
                     json::array({Comp("GameRewardPanelController",
                                       {{"reward_item", "ZUI/RewardItem"},
                                        {"reward_scoller_root", {{"ref", "ZUI/ZUIControls/RewardPanel/Rows"}}}}),
                                  Comp("ZUIControl")}));
    // A result panel's back, its picture on the top edge and its title.
    const auto result_face = [&](const std::string& picture, vec3 picture_at, const std::string& title, vec3 title_at) {
        // Returns three parts for the caller to add one by one. The back is at z 1, behind the
        // panel's buttons, and the picture and title keep the places the caller gives them.
        return std::array<json, 3>{
            Ui("Back", {0, 0, 1}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "result_back"}})})),
            Ui("Picture", picture_at, json::array({Comp("ZUIMeshSprite", {{"m_texture", picture}})})),
            text_label("Title", title_at, title)};
    };
    reward["children"] =
        json::array({Ui("Rows", {0, 10, -1}), hud_button("RewardOk", {0, -44, -1}, "OnRewardOK", "OK")});
    // Added after the children list is set; the other way round the assignment would throw these
    // parts away.
    for (json& part : result_face("mission_win", {0, 66, -1}, "MISSION COMPLETE", {0, 30, -1}))
        reward["children"].push_back(part);
    json failed = Ui("FailedPanel", vec3(0),
                     json::array({Comp("GameFailedPanelController",
                                       {{"retry_button", {{"ref", "ZUI/ZUIControls/FailedPanel/Retry"}}},
                                        {"quit_button", {{"ref", "ZUI/ZUIControls/FailedPanel/Quit"}}}}),
                                  Comp("ZUIControl")}));
    // The names Retry and Quit are the ones in the two references above.
    failed["children"] = json::array({hud_button("Retry", {0, -40, -2}, "OnRetryButton", "RETRY"),
                                      hud_button("Quit", {60, -40, -2}, "OnRetryQuitButton", "QUIT")});
    for (json& part : result_face("mission_failed", {0, 26, -1}, "MISSION FAILED", {0, -14, -1}))
        failed["children"].push_back(part);
    // The parent of every panel and the target of the HUD's buttons: it carries the event script
    // that they call by name. Its children are added much later, once the panels are complete.
    json controls = Ui("ZUIControls", vec3(0), json::array({Comp("ZUIControlManager"), Comp("GameZUIEvent")}));
    // Paused, the player can go on or leave for the shop.
    // Paused, the player can also switch music and sound; the panel opens showing both settings.
    const auto switch_button = [&](const std::string& name, vec3 at, const std::string& handler,
                                   const std::string& caption) {
        // Takes a normal button and changes just the type of its first component, so click area,
        // target and handler stay the same.
        json b = hud_button(name, at, handler, caption);
        b["components"][0]["type"] = "ZUIButtonPush";
        return b;
    };
    json pause = Ui("PausePanel", vec3(0),
                    json::array({Comp("GamePausePanelController",
                                      {{"music_button", {{"ref", "ZUI/ZUIControls/PausePanel/Music"}}},
                                       {"sound_button", {{"ref", "ZUI/ZUIControls/PausePanel/Sound"}}}}),
                                 Comp("ZUIControl")}));
    // The two switches are found by the controller through the names Music and Sound.
    pause["children"] = json::array({hud_button("Resume", {-60, 0, -2}, "OnResumeButton", "RESUME"),
                                     hud_button("Quit", {60, 0, -2}, "OnQuitButton", "QUIT"),
                                     switch_button("Music", {-60, 50, -2}, "OnMusicButton", "MUSIC"),
                                     switch_button("Sound", {60, 50, -2}, "OnSoudnButton", "SOUND")});
    // The unlocked model stands on a stage far below the arena, seen by the panel's own camera
    // in the middle of the screen, over the arena and under the HUD.
    json unlock = Ui("UnlockPanel", vec3(0),
                     json::array({Comp("GameUnlockPanelController",
                                       {{"render_obj_pos", {{"ref", "UnlockStage/ObjPos"}}},
                                        {"render_eff_pos", {{"ref", "UnlockStage/EffPos"}}},
                                        {"render_camera", {{"ref", "UnlockStage/RenderCamera"}}}}),
                                  Comp("ZUIControl")}));
    unlock["children"] = json::array({text_label("Title", {0, 110, -1}, "NEW UNLOCK")});
    // A separate object beside the HUD in the base, not inside it, and built with Obj so that it
    // is not on the HUD layer, which the camera here leaves out.
    json stage = Obj("UnlockStage", {0, -200, 0});
    json render_camera = Obj("RenderCamera", {0, 0.8f, -3.4f});
    // Off at the start; the unlock panel has the reference to it.
    render_camera["active"] = false;
    // Everything but the HUD's layer.
    render_camera["components"] = json::array({Comp("Camera",
                                                    {{"field_of_view", 40},
                                                     {"depth", 1},
                                                     {"clear_flags", 3},
                                                     {"culling_mask", ~(1 << 8)},
                                                     {"rect", json::array({0.25, 0.15, 0.5, 0.7})}})});
    // Model and effect share one point, 3.4 units in front of the camera and 0.6 below it. The
    // view covers half the width and 0.7 of the height of the screen, and is centred: 0.25 + 0.5 /
    // 2 and 0.15 + 0.7 / 2 are both 0.5.
    stage["children"] = json::array({Obj("ObjPos", {0, 0.2f, 0}), Obj("EffPos", {0, 0.2f, 0}), render_camera});
    // A show can be skipped, but not the boss's death show, which hides the button.
    json cg = Ui("CgPanel", vec3(0),
                 json::array({Comp("GameCgPanelController", {{"skip_button", {{"ref", "ZUI/ZUIControls/CgPanel/Skip"}}}}),
                              Comp("ZUIControl")}));
    // The name Skip matches the panel's reference to the button.
    cg["children"] = json::array({hud_button("Skip", {200, -130, -2}, "OnCgSkip", "SKIP")});
    // The hit flashes: a red edge over the whole screen, behind the HUD's own controls, clear
    // until a hit (the boss's for a boss's blow).
    const auto blood = [&](const std::string& name) {
        // Alpha 0 makes the picture invisible at the start, though the object itself stays active.
        json o = Ui(name, {0, 0, 5},
                    json::array({Comp("ZUIMeshSprite", {{"m_texture", "screen_blood"}, {"m_color", {1, 1, 1, 0}}}),
                                 Comp("ScreenBloodController", {{"speed", 1}})}));
        o["scale"] = {4, 4, 1};
        return o;
    };
    // The coop base: the coop driver, the teammates' bars under the portrait and the server
    // notice (the result panel follows below).
    if (name == "GameSceneCoopBase") {
        const json& c = d.at("coop");
        // Works on the driver in place: the type is replaced and the fields already set are kept,
        // with the coop ones added. It must happen before the driver is copied into the root at
        // the end.
        json& comp = driver["components"][0];
        comp["type"] = "GameSceneCoopController";
        comp["fields"]["ui_teammate_bar_ref"] = c.at("teammate_bar");
        comp["fields"]["teammate_bar_space"] = c.at("teammate_bar_space");
        comp["fields"]["team_bar_root"] = {{"ref", hud + "TeamBars"}};
        comp["fields"]["wait_server_tip"] = {{"ref", hud + "WaitServerTip"}};
        comp["fields"]["reward_coop_panel"] = {{"ref", "ZUI/ZUIControls/RewardCoopPanel"}};
        comp["fields"]["game_item_ref_list"] = c.at("items");
        // Added here because the main panel is copied into the controls just after this block.
        // TeamBars starts without components, so the layout component becomes its first.
        main["children"].push_back(anchored(Ui("TeamBars", {-200, 100, 0}), "left"));
        json tip = text_label("WaitServerTip", {0, 100, -1}, c.at("wait_server_text").get<std::string>());
        tip["active"] = false;
        main["children"].push_back(tip);
    }
    // From here on the panels are copies inside `controls`; changing `main` or `reward` no longer
    // has an effect. The hit flashes come first in the list.
    controls["children"] = json::array({blood("ScreenBlood"), blood("BossScreenBlood"), main, reward, failed, pause, cg,
                                        unlock, Panel("TutorialPanel")});
    // The coop scene's result panel: a row per player (the stored template "ZUI/RewardCoopItem")
    // under a title whose back the driver colours for a win or a loss. Hidden until the end.
    const bool coop = name == "GameSceneCoopBase";
    if (coop) {
        // Both references below are built from this prefix, so they follow the panel if it is
        // renamed here and in the line after.
        const std::string path = "ZUI/ZUIControls/RewardCoopPanel/";
        json panel = Ui("RewardCoopPanel", vec3(0),
                        json::array({Comp("GameRewardCoopPanelController", {{"reward_item_ref", d.at("coop").at("result_row")},
                                                                            {"reward_root", {{"ref", path + "Rows"}}},
                                                                            {"title_bk", {{"ref", path + "TitleBk"}}}}),
                                     Comp("ZUIControl")}));
        panel["active"] = false;
        json back = Ui("Back", {0, -8, 1}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "result_back"}})}));
        // Stretches the result picture, taken as 220 by 140, to 400 by 290 units to make room for
        // a row per player.
        back["scale"] = json::array({400.0 / 220, 290.0 / 140, 1});
        // The three column headings share the height 82, and the rows hang from the point in the
        // middle. The button calls the same handler as the one on the single-player result panel.
        panel["children"] = json::array(
            {back, Ui("TitleBk", {0, 112, -1}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "BIAOTILAN"}})})),
             text_label("Title", {0, 112, -2}, "MISSION RESULT"), text_label("PlayerHead", {-120, 82, -1}, "PLAYER"),
             text_label("DamageHead", {8, 82, -1}, "DAMAGE"), text_label("RewardHead", {118, 82, -1}, "REWARD"),
             Ui("Rows", {0, 0, -1}), hud_button("RewardOk", {0, -128, -1}, "OnRewardOK", "OK")});
        controls["children"].push_back(panel);
        // The boss panel shows the room boss's icon and its count.
        for (json& c : controls["children"])
            if (c["name"] == "GameMainPanel")
                for (json& p : c["children"])
                    if (p["name"] == "BossPanel") {
                        // The boss panel is already a copy deep inside `controls`, so it is looked
                        // up by name and changed through references. Its controller is the first
                        // component because Panel puts it there, and it has no fields yet that
                        // this assignment could lose.
                        p["components"][0]["fields"] = {{"npc_icon", {{"ref", hud + "BossPanel/Icon"}}},
                                                        {"mission_content", {{"ref", hud + "BossPanel/Count"}}}};
                        p["children"] = json::array(
                            {Ui("Icon", {-20, 108, -1}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "FatCook_icon_s"}})})),
                             [&] {
                                 json count = text_label("Count", {16, 108, -1});
                                 // Replaces the centred setting of text_label with the one the
                                 // buff labels use.
                                 count["components"][0]["fields"]["alignment"] = 0;
                                 count["components"][0]["fields"]["pivot"] = 3;
                                 return count;
                             }()});
                    }
    }
    // The single font object behind the "ZUI/Font" references in this base.
    json font = Ui("Font", vec3(0), json::array({Comp("ZUIFont", {{"fontTxt", "UI/Fonts/UIFont"}, {"material", "UI/Materials/UIFont"}})}));
    json ui = Ui("ZUI", vec3(0), json::array({Comp("ZUI", {{"textureXml", "UI/Atlas/UIBase"}})}));
    // The HUD's own atlas: control icons, crosshair arms, stars, currencies, weapons, result art.
    json hud_atlas =
        Ui("HudAtlas", vec3(0),
           json::array({Comp("ZUITextureManager", {{"textureXml", "UI/Atlas/UIHud"}, {"autoLoadWhenAwake", true}})}));
    // The camera, font, atlas and controls are siblings under ZUI. The names ZUICamera, Font and
    // ZUIControls appear in the reference paths above.
    ui["children"] =
        json::array({Ui("ZUICamera", vec3(0), json::array({Comp("ZUICamera")})), font, hud_atlas, controls});
    // The coop HUD's own frames (portraits, boss icons, result marks) and the fragment pictures.
    if (coop)
        for (const char* atlas : {"UI/Atlas/UICoopHud", "UI/Atlas/UIWeapon"})
            ui["children"].push_back(
                Ui(std::string(atlas).substr(9) + "Atlas", vec3(0),
                   json::array({Comp("ZUITextureManager", {{"textureXml", atlas}, {"autoLoadWhenAwake", true}})})));

    // Touches go to the HUD's root; the controls' events come back to the named handlers.
    json handlers = Obj("ZUIHandlers");
    // Both handlers point to the ZUI root. They sit in an object outside it, built with Obj.
    handlers["components"] = json::array({Comp("ZUIInputHandler", {{"handles", json::array({{{"zui", {{"ref", "ZUI"}}}, {"priority", 0}}})}}),
                                          Comp("ZUIEventHandler", {{"targets", json::array({{{"ref", "ZUI"}}})}})});

    json root = Obj(name);
    // These names are the first parts of the reference paths, so they must stay direct children of
    // the root. This is the last point at which the parts are copied; later changes to them would
    // be lost.
    root["children"] = json::array({driver, camera, Obj("CameraTarget"), shake, input, ui, handlers, stage});
    return {{"root", root}};
}

// One teammate's bar on the HUD: its portrait, its nickname and its health, cut by a rectangle of
// the bar's full width as the player's own bar is.
json TeammateBar() {
    // A template of its own, so its references start at its own root: "HpBar", not a path from the
    // scene base. For the same reason it has a font object of its own among its children.
    // `hp_width` has to equal the width of HpRect.
    json root = Ui("TeammateBar", vec3(0),
                   json::array({Comp("UITeammateBar", {{"npc_hp_bar", {{"ref", "HpBar"}}},
                                                       {"hp_rect", {{"ref", "HpRect"}}},
                                                       {"hp_bar_icon", {{"ref", "Icon"}}},
                                                       {"label_name", {{"ref", "Name"}}},
                                                       {"hp_width", 80}})}));
    json back = Ui("HpBack", {44, -8, 1}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "bar_back"}})}));
    // The bar is 80 by 6 units and the back 84 by 10, a border of 2. Centred at 44, the bar covers
    // x from 4 to 84, beside the portrait at 0.
    back["scale"] = json::array({84.0 / 128, 10.0 / 12, 1});
    json bar = Ui("HpBar", {44, -8, 0},
                  json::array({Comp("ZUIMeshSprite", {{"m_texture", "bar_fill"}, {"m_showClipObj", {{"ref", "HpRect"}}}})}));
    bar["scale"] = json::array({80.0 / 128, 6.0 / 12, 1});
    root["children"] = json::array(
        {Ui("Icon", {0, 0, 0}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "portrait"}})})),
         Ui("Name", {44, 6, -1},
            json::array({Comp("ZUILabel", {{"fontHD", {{"ref", "Font"}}}, {"alignment", 0}, {"pivot", 3}})})),
         Ui("Font", vec3(0), json::array({Comp("ZUIFont", {{"fontTxt", "UI/Fonts/UIFont"}, {"material", "UI/Materials/UIFont"}})})),
         back, Ui("HpRect", {44, -8, 0}, json::array({Comp("ZUIRect", {{"size", json::array({80, 6})}})})), bar});
    return {{"root", root}};
}

// The HUD's clips: one node that every clip scales, evenly on x and y, through its keys of
// [time, scale]. An object takes them with a merged-root model beside its clip player.
std::vector<OutputFile> HudClips(const json& list) {
    // The clips share one buffer and one node. Each clip becomes an animation with a single
    // sampler and a single channel, which scales node 0.
    parts::Buffer buf;
    json animations = json::array();
    for (const json& c : list) {
        const std::string clip = c.at("name").get<std::string>();
        std::vector<float> times, scales;
        for (const json& key : c.at("keys")) {
            // The wrong shape is reported with the clip's name, which the plain JSON error would
            // not give.
            if (!key.is_array() || key.size() != 2) throw Fail{"hud clip " + clip + ": a key is [time, scale]"};
            const float t = key[0].get<float>(), k = key[1].get<float>();
            // Equal times are refused as well as falling ones, since glTF wants strictly rising
            // key times. The first key has nothing to be compared with.
            if (!times.empty() && !(t > times.back())) throw Fail{"hud clip " + clip + ": key times must rise"};
            times.push_back(t);
            // One number serves x and y, and z stays 1: the key [0.2, 1.5] becomes the scale (1.5,
            // 1.5, 1).
            scales.insert(scales.end(), {k, k, 1});
        }
        if (times.size() < 2) throw Fail{"hud clip " + clip + " needs two keys"};
        // Done in its own statement so that the times go into the buffer before the scales; inside
        // the list below, the order would be harder to see.
        const int input = buf.Add(times, "SCALAR", 1, true);
        animations.push_back(
            {{"name", clip},
             {"channels", json::array({{{"sampler", 0}, {"target", {{"node", 0}, {"path", "scale"}}}}})},
             {"samplers",
              json::array({{{"input", input}, {"output", buf.Add(scales, "VEC3", 3)}, {"interpolation", "LINEAR"}}})}});
    }
    if (animations.empty()) throw Fail{"no hud clips"};
    // The node has no mesh. It is there for the clips to act on, and an object that merges the
    // model's root takes its place.
    json gltf =
        parts::Document("HudClips", json::array({0}), json::array({{{"name", "HudClip"}}}), buf, "HudClips.bin");
    gltf["animations"] = animations;
    // The text names its buffer "HudClips.bin" without a folder, so the two files have to end up
    // side by side. The path comes from the same constant that the objects' Model components use.
    return {{"resources/" + std::string(kHudClips) + ".gltf", gltf.dump() + "\n"},
            {"resources/" + std::string(kHudClips) + ".bin", buf.bytes}};
}

// What the unlock panel presents: for every weapon and avatar a reference to its model with the
// lock effect beside it, and the effect itself, a crate over the item whose "suo" clip breaks it
// open.
std::vector<OutputFile> UnlockTemplates(const json& u) {
    // One path for two uses: the references name it as their accessory, and the effect's own
    // template is written to it at the end.
    const std::string effect = u.at("effect").get<std::string>();
    std::vector<OutputFile> out;
    const auto reference = [&](const std::string& dir, const std::string& name, const std::string& model) {
        // The reference template holds just the paths of the model and the effect. Neither is
        // checked here, and the model templates are not written by this function.
        json root = Obj(name);
        root["components"] =
            json::array({Comp("SingleTemplateReference", {{"Instance", model}, {"Accessory", json::array({effect})}})});
        out.push_back({"resources/" + dir + name + ".json", json({{"root", root}}).dump(1) + "\n"});
    };
    // A weapon's name serves as both the file name of the reference and the last part of the
    // model's path, so it must match the model's template exactly. The avatars work the same way.
    for (const json& w : u.at("weapons"))
        reference("Prefabs/UIWeapon/", w.get<std::string>(), "Prefabs/Weapon/Model/" + w.get<std::string>());
    for (const json& a : u.at("avatars"))
        reference("Prefabs/UIAvatar/", a.get<std::string>(), "Prefabs/AvatarModel/" + a.get<std::string>());
    json lock = Obj("suo", {0, 0.2f, -0.6f});
    lock["components"] = json::array();
    WithHudClips(lock);
    // The crate's model stands on its origin and is 1 high, so moving it down by half puts its
    // middle on the "suo" object. The clips scale that object, and the crate therefore grows and
    // shrinks about its middle and not about its foot.
    json crate = Obj("Crate", {0, -0.5f, 0});
    crate["components"] = json::array({Comp("Model", {{"path", "Models/Arena/WoodBox"}})});
    lock["children"] = json::array({crate});
    // The part after the last slash. Without a slash, rfind gives npos, and adding 1 wraps round
    // to 0, so the whole string is used.
    json root = Obj(effect.substr(effect.rfind('/') + 1));
    root["children"] = json::array({lock});
    out.push_back({"resources/" + effect + ".json", json({{"root", root}}).dump(1) + "\n"});
    return out;
}

// The friendly characters' scene props: the resource pile and the home pad (models only), the
// box a worker carries, and the trigger volume that frees the escort's follower.
std::vector<OutputFile> NpcTemplates(const json& d, const std::string& model_dir) {
    const json& m = d.at("npc_markers");
    std::vector<OutputFile> out;
    const auto model_template = [&](const std::string& name, const json& shape) {
        // Writes the model files into `out` as a side effect and returns the template's root,
        // which the caller stores. The box is raised by half its height so that it stands on the
        // template's origin.
        BoxModel model;
        const vec3 size = V(shape.at("size"));
        model.Add("Mesh_" + name, {0, size.y / 2, 0}, size, Colour(d, shape.at("colour").get<std::string>().c_str()));
        // The "Npc" prefix keeps these models apart from the others in the same folder: Res_Home
        // gives NpcRes_Home.gltf and NpcRes_Home.bin.
        for (auto& f : model.Write(model_dir, "Npc" + name)) out.push_back({"resources/" + f.path, std::move(f.content)});
        json root = Obj(name);
        root["components"] = json::array({Comp("Model", {{"path", model_dir + "Npc" + name}})});
        return root;
    };
    // The argument is evaluated before the push, so the model's files are already in the list when
    // the template follows them.
    out.push_back({"resources/Prefabs/NPC/Res_Resource.json",
                   json({{"root", model_template("Res_Resource", m.at("resource"))}}).dump(1) + "\n"});
    out.push_back({"resources/Prefabs/NPC/Res_Home.json",
                   json({{"root", model_template("Res_Home", m.at("home"))}}).dump(1) + "\n"});
    out.push_back({"resources/Prefabs/Cube.json", json({{"root", model_template("Cube", m.at("cube"))}}).dump(1) + "\n"});
    const vec3 volume = V(m.at("trigger").at("size"));
    json trigger = Obj("NpcConvoyTriger");
    trigger["layer"] = 20;
    // A trigger with no model, standing on its origin. The layer and the component are on the root
    // itself.
    trigger["components"] = json::array({Box(volume, {0, volume.y / 2, 0}, true),
                                         Comp("NpcConvoyTriger", json::object())});
    out.push_back({"resources/Prefabs/NPC/NpcConvoyTriger.json", json({{"root", trigger}}).dump(1) + "\n"});
    return out;
}

// What a broken wood box may drop, each a small spinning crate of its colour with the pick-up
// trigger, and the splinters the box leaves behind.
std::vector<OutputFile> WoodBoxDropTemplates(const json& drops, const std::string& model_dir) {
    std::vector<OutputFile> out;
    for (const json& item : drops.at("items")) {
        const std::string path = item.at("path").get<std::string>();
        // The file's own name, without folders, serves for the object and for the model. Two items
        // in different folders with the same last part would write the same model file.
        const std::string name = path.substr(path.rfind('/') + 1);
        const json& c = item.at("colour");
        BoxModel model;
        // Centred on the origin, unlike the wood box, so it spins about its middle.
        model.Add("Mesh_Item", {0, 0, 0}, {0.4f, 0.4f, 0.4f},
                  {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), 1});
        for (auto& f : model.Write(model_dir, "Item" + name)) out.push_back({"resources/" + f.path, std::move(f.content)});
        json root = Obj(name);
        root["layer"] = 26;
        // A radius of 0.6 reaches well beyond the crate, whose half size is 0.2, so the avatar
        // picks it up without having to touch it.
        root["components"] = json::array({Comp("SphereCollider", {{"radius", 0.6f}, {"is_trigger", true}}),
                                          Comp("GameItemController", {{"item_type", item.at("type")}}),
                                          Comp("ItemRotateScript", {{"HighPos", 0.3f}, {"LowPos", 0}}),
                                          Comp("Model", {{"path", model_dir + "Item" + name}})});
        // The same path that the wood box lists in "Accessory"; the two have to match for a drop
        // to be found.
        out.push_back({"resources/" + path + ".json", json({{"root", root}}).dump(1) + "\n"});
    }
    const std::string effect = drops.at("effect").get<std::string>();
    const json& c = drops.at("effect_colour");
    json root = Obj(effect.substr(effect.rfind('/') + 1));
    // A single burst: the steady rate is 0, the system does not loop, and the 16 pieces of the
    // burst are also the most it may hold. Raising the burst means raising `max_particles` too.
    root["components"] = json::array({Comp("ParticleSystem", {{"play_on_awake", true}, {"loop", false}, {"duration", 0.4f},
                                                              {"emission_rate", 0}, {"burst", 16}, {"start_lifetime", 0.8f},
                                                              {"start_speed", 2.5f}, {"start_color", c}, {"max_particles", 16}})});
    out.push_back({"resources/" + effect + ".json", json({{"root", root}}).dump(1) + "\n"});
    return out;
}

// The tutorial's guide overlay: a touch block over the whole screen, the dark mask that the
// marked area cuts open, the page text, the arrow and the button that turns the page. The
// controller arranges the parts per page; everything starts hidden.
std::vector<OutputFile> GuideOverlay(const json& g) {
    // The template's path comes from the description, and its last part names the root object. The
    // references inside are relative to that root, so the parts have to stay its direct children.
    const std::string path = g.at("template").get<std::string>();
    const std::string name = path.substr(path.rfind('/') + 1);
    json root = Ui(name, vec3(0),
                   json::array({Comp("ZUIBlock", {{"size", json::array({4096, 4096})}}),
                                Comp("GuideController", {{"Content", {{"ref", "Content"}}},
                                                         {"Arrow", {{"ref", "Arrow"}}},
                                                         {"Area", {{"ref", "Area"}}},
                                                         {"Mask", {{"ref", "Mask"}}},
                                                         {"Event_button", {{"ref", "EventButton"}}}})}));
    // The root itself is switched off, which keeps the touch block from catching touches before
    // the guide is shown.
    root["active"] = false;
    const json size = g.at("area_size");
    json mask = Ui("Mask", {0, 0, 0}, json::array({Comp("ZUIMeshSprite", {{"m_texture", "white"}, {"m_color", g.at("mask_colour")}})}));
    // The 16-unit frame stretched over any screen.
    mask["scale"] = json::array({256, 256, 1});
    json area = Ui("Area", {0, 0, -5},
                   json::array({Comp("ZUIRect", {{"size", size}}), Comp("GameUIAutoScaledLayout")}));
    area["active"] = false;
    json arrow = Ui("Arrow", {0, 0, -5}, json::array({Comp("ZUIMeshSprite", {{"m_texture", g.at("arrow")}})}));
    arrow["active"] = false;
    // The reference "." is the template's own root, where the GuideController is. The button
    // therefore needs nothing from the scene it is put into.
    json button = Ui("EventButton", {0, 120, -6},
                     json::array({Comp("ZUIButtonClick", {{"size", json::array({96, 32})},
                                                          {"invokeOnEvent", true},
                                                          {"invokeObject", {{"ref", "."}}},
                                                          {"componentName", "GuideController"},
                                                          {"invokeFunctionName", "OnSkipEvent"}}),
                                  Comp("ZUIMeshSprite", {{"m_texture", "button_normal"}})}));
    const auto label = [](const std::string& n, vec3 at, json fields) {
        // `fields` is the function's own copy, so the shared settings can be added to what the
        // caller passed. The font is this template's own "Font" child.
        fields["fontHD"] = {{"ref", "Font"}};
        fields["alignment"] = 1;
        fields["pivot"] = 4;
        return Ui(n, at, json::array({Comp("ZUILabel", fields)}));
    };
    button["children"] = json::array({label("Caption", {0, 0, -1}, {{"text", g.at("button")}})});
    json font = Ui("Font", vec3(0), json::array({Comp("ZUIFont", {{"fontTxt", "UI/Fonts/UIFont"}, {"material", "UI/Materials/UIFont"}})}));
    // The arrow and the button lie in front of the mask, at z -5 and -6 against 0, and the text at
    // -7 is nearest.
    root["children"] = json::array({font, mask, area, arrow, label("Content", {0, 40, -7}, {{"lineWidth", 360}}), button});
    return {{"resources/" + path + ".json", json({{"root", root}}).dump(1) + "\n"}};
}

} // namespace

// Gathers the files of the arena, the test room, the HUD and the templates in one list and writes
// nothing to disk itself. A Fail or a JSON error leaves the function that builds the list, so no
// half-finished list comes back from it. Paths are relative, beginning with "scenes/" or
// "resources/".
std::vector<OutputFile> BuildArena(const nlohmann::json& description, std::string* error) {
    return parts::Guarded(error, [&] {
        const json& d = description.at("arena");
        const std::string model_dir = "Models/Arena/";
        const float half = d.at("half_size").get<float>();
        const float wall_h = d.at("wall_height").get<float>();
        std::vector<OutputFile> out;

        // The drawn yard. The sizes of the walls repeat those of the colliders in ArenaScene, and
        // the two have to be changed together or the avatar will collide where nothing is seen.
        BoxModel level;
        level.Add("Mesh_Ground", {0, -0.05f, 0}, {2 * half, 0.1f, 2 * half}, Colour(d, "floor"));
        level.Add("Mesh_WallNorth", {0, wall_h / 2, half + 0.5f}, {2 * half + 2, wall_h, 1}, Colour(d, "wall"));
        level.Add("Mesh_WallSouth", {0, wall_h / 2, -half - 0.5f}, {2 * half + 2, wall_h, 1}, Colour(d, "wall"));
        level.Add("Mesh_WallEast", {half + 0.5f, wall_h / 2, 0}, {1, wall_h, 2 * half + 2}, Colour(d, "wall"));
        level.Add("Mesh_WallWest", {-half - 0.5f, wall_h / 2, 0}, {1, wall_h, 2 * half + 2}, Colour(d, "wall"));
        level.Add("Mesh_InnerWall", V(d.at("inner_wall").at("center")), V(d.at("inner_wall").at("size")), Colour(d, "inner_wall"));
        int g = 0;
        for (const json& grave : d.at("graves")) {
            // Only x and z of the point and of the scale count: a grave is drawn as a slab 0.1
            // high lying on the ground, from 0 to 0.1. It gets no collider here.
            const vec3 at = V(grave.at("at")), scale = V(grave.at("scale"));
            level.Add("Mesh_Grave" + std::to_string(g++), {at.x, 0.05f, at.z}, {scale.x, 0.1f, scale.z}, Colour(d, "grave"));
        }
        // BoxModel gives paths without the "resources/" folder, so it is put in front here.
        // BossViewModel and the template functions already include it.
        for (auto& f : level.Write(model_dir, "Arena")) out.push_back({"resources/" + f.path, std::move(f.content)});
        BoxModel box;
        box.Add("Mesh_Box", {0, 0.5f, 0}, {1, 1, 1}, Colour(d, "wood_box"));
        for (auto& f : box.Write(model_dir, "WoodBox")) out.push_back({"resources/" + f.path, std::move(f.content)});
        BoxModel door;
        // One model serves both doors and takes the entrance door's size, while the colliders use
        // each door's own. The two sizes have to be equal for the exit's barrier to look as it
        // collides.
        const vec3 door_size = V(d.at("trap").at("enter_door").at("size"));
        door.Add("Mesh_Barrier", {0, door_size.y / 2, 0}, door_size, Colour(d, "door"));
        for (auto& f : door.Write(model_dir, "Door")) out.push_back({"resources/" + f.path, std::move(f.content)});
        for (auto& f : BossViewModel(d.at("boss_view"), model_dir)) out.push_back(std::move(f));

        // Looked up beside "arena" and not inside it, with a colour table of its own.
        const json& room = description.at("test_room");
        BoxModel test_room;
        for (const json& b : room.at("boxes"))
            test_room.Add("Mesh_" + b.at("name").get<std::string>(), V(b.at("at")), V(b.at("size")),
                          Colour(room, b.at("colour").get<std::string>().c_str()));
        for (auto& f : test_room.Write(model_dir, "TestRoom")) out.push_back({"resources/" + f.path, std::move(f.content)});
        out.push_back({"scenes/" + room.at("scene").get<std::string>() + ".json", TestRoomScene(room, model_dir).dump(1) + "\n"});

        // Each version is built once as text and then written under many names, so the scenes of
        // one kind are the same to the byte.
        const std::string scene = ArenaScene(d, model_dir, true).dump(1) + "\n";
        const std::string trapless = ArenaScene(d, model_dir, false).dump(1) + "\n";
        const json no_trap = d.value("trapless_scenes", json::array());
        for (const json& name : d.at("scenes")) {
            // Names are compared as whole JSON strings. A name that is in "trapless_scenes" but
            // not in "scenes" has no effect, and without that list every scene gets the trap.
            const bool bare = std::find(no_trap.begin(), no_trap.end(), name) != no_trap.end();
            out.push_back({"scenes/" + name.get<std::string>() + ".json", bare ? trapless : scene});
        }
        // Coop scenes get the version with the trap, and "trapless_scenes" is not consulted for
        // them.
        for (const json& name : d.at("coop").at("scenes")) out.push_back({"scenes/" + name.get<std::string>() + ".json", scene});
        // Written to the path that the coop driver holds in `ui_teammate_bar_ref`, both taken from
        // the same entry.
        out.push_back({"resources/" + d.at("coop").at("teammate_bar").get<std::string>() + ".json",
                       TeammateBar().dump(1) + "\n"});
        // These paths are repeated as text in the SceneAwake component of the arena scenes and
        // must match it.
        out.push_back({"resources/Prefabs/Scene/GameSceneBase.json", SceneBase(d, "GameSceneBase").dump(1) + "\n"});
        out.push_back({"resources/Prefabs/Scene/GameSceneCoopBase.json", SceneBase(d, "GameSceneCoopBase").dump(1) + "\n"});
        for (auto& f : HudClips(d.at("hud_clips"))) out.push_back(std::move(f));
        for (auto& f : UnlockTemplates(d.at("unlock"))) out.push_back(std::move(f));
        for (auto& f : NpcTemplates(d, model_dir)) out.push_back(std::move(f));
        for (auto& f : WoodBoxDropTemplates(d.at("wood_box_drops"), model_dir)) out.push_back(std::move(f));
        for (auto& f : GuideOverlay(d.at("guide_ui"))) out.push_back(std::move(f));
        return out;
    }, "arena: ", "arena: ");
}

} // namespace model_tool
