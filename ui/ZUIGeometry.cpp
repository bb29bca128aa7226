#include "ui/ZUIGeometry.h"

#include <algorithm>

namespace {
template <class T> void Append(std::vector<T>& to, const std::vector<T>& from) { to.insert(to.end(), from.begin(), from.end()); }
} // namespace

void ZUIGeometry::Clear() {
    vertices.clear();
    triangles.clear();
    uv.clear();
    colors.clear();
}

void ZUIGeometry::ReadIn(const std::vector<engine::Vector3>& v, const std::vector<int>& t,
                         const std::vector<engine::Vector2>& u, const std::vector<engine::Color>& c) {
    Append(vertices, v);
    Append(triangles, t);
    Append(uv, u);
    Append(colors, c);
}

void ZUIGeometry::ReReadIn(const std::vector<engine::Vector3>& v, const std::vector<int>& t,
                           const std::vector<engine::Vector2>& u, const std::vector<engine::Color>& c) {
    Clear();
    ReadIn(v, t, u, c);
}

void ZUIGeometry::WriteOut(std::vector<engine::Vector3>& v, std::vector<int>& t, std::vector<engine::Vector2>& u,
                           std::vector<engine::Color>& c) const {
    Append(v, vertices);
    Append(t, triangles);
    Append(u, uv);
    Append(c, colors);
}

void ZUIGeometry::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    engine::Vector3 mn = vertices.front(), mx = vertices.front();
    for (const engine::Vector3& p : vertices) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    bounds = engine::Bounds::FromMinMax(mn, mx);
}

void ZUIGeometry::TRS(const engine::Matrix4x4& matrix) {
    if (matrix == engine::Matrix4x4(1.0f)) return;
    for (engine::Vector3& p : vertices) p = engine::Vector3(matrix * engine::Vector4(p, 1.0f));
    RecalculateBounds();
}
