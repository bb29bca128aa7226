/*
 * Turns a path's nodes into points along a line or curve, and sends the messages tied to a node.
 * PathControlPointGenerator pads the node list with one point at each end, and the Interp
 * functions expect that padded list, not the bare nodes. Nodes are stored as offsets, which
 * LocalModify shifts to world space and UnLocalModify shifts back.
 */
#include "scene/roam/Path.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using engine::Vector3;

ENGINE_DEFINE_COMPONENT(Path) {
    b.Field("pathName", &Path::pathName);
    b.Field("pathColor", &Path::pathColor);
    b.Field("nodes", &Path::nodes);
    b.Field("nodeCount", &Path::nodeCount);
    b.Field("type", &Path::type);
    b.Field("initialized", &Path::initialized);
    b.Field("initialName", &Path::initialName);
    b.Field("showtype", &Path::showtype);
}

ENGINE_DEFINE_COMPONENT(PathEvent) {
    b.Field("nodeId", &PathEvent::nodeId);
    b.Field("events", &PathEvent::events);
    b.Method("Send", &PathEvent::Send);
}

namespace {

// The section of t and the parameter within it; t beyond either end stays on the end section.
void Section(size_t count, float t, int& k, float& u) {
    // Callers make sure of at least four points, which gives at least one section and a valid
    // clamp range. Four nodes become six points and three sections: t 0.5 gives k 1 and u 0.5, t 1
    // gives k 2 and u 1, and t 1.2 keeps k 2 with u 1.6. Sections share t equally whatever their
    // length, so a long one is crossed faster.
    const int sections = static_cast<int>(count) - 3;
    const float s = t * static_cast<float>(sections);
    k = std::clamp(static_cast<int>(std::floor(s)), 0, sections - 1);
    u = s - static_cast<float>(k);
}

} // namespace

Vector3 InterpAlgorithm::Interp(InterpType type, const std::vector<Vector3>& pts, float t) {
    switch (type) {
    case InterpType::Linear: return Interp_Linear(pts, t);
    case InterpType::Cubic: return Interp_Cubic(pts, t);
    }
    return Vector3(0);
}

Vector3 InterpAlgorithm::Interp_Linear(const std::vector<Vector3>& pts, float t) {
    if (pts.size() < 4) return pts.empty() ? Vector3(0) : pts[pts.size() / 2];
    int k = 0;
    float u = 0;
    Section(pts.size(), t, k, u);
    // Index 0 is the padding point, so section k runs between points k + 1 and k + 2.
    const Vector3& a = pts[static_cast<size_t>(k) + 1];
    const Vector3& b = pts[static_cast<size_t>(k) + 2];
    return a + (b - a) * u;
}

Vector3 InterpAlgorithm::Interp_Cubic(const std::vector<Vector3>& pts, float t) {
    if (pts.size() < 4) return pts.empty() ? Vector3(0) : pts[pts.size() / 2];
    int k = 0;
    float u = 0;
    Section(pts.size(), t, k, u);
    const size_t i = static_cast<size_t>(k);
    const Vector3 &a = pts[i], &b = pts[i + 1], &c = pts[i + 2], &d = pts[i + 3];
    // The curve goes from b at u 0 to c at u 1; a and d only shape its slope, which at b is (c -
    // a) / 2.
    return 0.5f *
        ((-a + 3.0f * b - 3.0f * c + d) * (u * u * u) + (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) + (-a + c) * u +
         2.0f * b);
}

std::vector<Vector3> PathMaker::PathControlPointGenerator(const std::vector<Vector3>& nodes) {
    const size_t n = nodes.size();
    if (n < 2) {
        // One node stands for a path that stays put; none for one at the origin.
        const Vector3 p = n ? nodes[0] : Vector3(0);
        return {p, p, p, p};
    }
    std::vector<Vector3> c(n + 2);
    std::copy(nodes.begin(), nodes.end(), c.begin() + 1);
    // Nodes at 0 and 10 on an axis get the outer points -10 and 20, so the curve keeps its
    // direction at both ends.
    c[0] = nodes[0] + (nodes[0] - nodes[1]);
    c[n + 1] = nodes[n - 1] + (nodes[n - 1] - nodes[n - 2]);
    const Vector3 gap = nodes[0] - nodes[n - 1];
    // Ends closer than 0.00001 units count as a loop. Nodes A, B, C, A become C, A, B, C, A, B,
    // which gives the curve the same slope on both sides of the seam.
    if (glm::dot(gap, gap) < 1e-10f) {
        c[0] = nodes[n - 2];
        c[n + 1] = nodes[1];
    }
    return c;
}

Vector3 Path::LocalModify(const Vector3& point) const { return point + transform->Position(); }

std::vector<Vector3> Path::LocalModify(const std::vector<Vector3>& points) const {
    const Vector3 origin = transform->Position();
    std::vector<Vector3> out;
    out.reserve(points.size());
    for (const Vector3& p : points) out.push_back(p + origin);
    return out;
}

Vector3 Path::UnLocalModify(const Vector3& point) const { return point - transform->Position(); }

Vector3 Path::GetStart() const { return LocalModify(nodes.empty() ? Vector3(0) : nodes.front()); }

Vector3 Path::GetEnd() const { return LocalModify(nodes.empty() ? Vector3(0) : nodes.back()); }

void PathEvent::Send() {
    for (const std::string& name : events) {
        engine::Log::Info("SendMessage:", name);
        game_object->SendMessage(name, {}, engine::SendMessageOptions::DontRequireReceiver);
    }
}
