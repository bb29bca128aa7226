#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {
namespace {
uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

Mesh::Mesh() : id_(NextId()) {}
Mesh::Mesh(std::string n) : name(std::move(n)), id_(NextId()) {}

Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), uv_(o.uv_), colors_(o.colors_), normals_(o.normals_),
      triangles_(o.triangles_), bounds_(o.bounds_), id_(NextId()) {}

void Mesh::SetVertices(std::vector<Vector3> v) { vertices_ = std::move(v); Touch(); }
void Mesh::SetUV(std::vector<Vector2> uv) { uv_ = std::move(uv); Touch(); }
void Mesh::SetColors(std::vector<Color> c) { colors_ = std::move(c); Touch(); }
void Mesh::SetNormals(std::vector<Vector3> n) { normals_ = std::move(n); Touch(); }
void Mesh::SetTriangles(std::vector<int> t) { triangles_ = std::move(t); Touch(); }

void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    colors_.clear();
    normals_.clear();
    triangles_.clear();
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (const Vector3& v : vertices_) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

bool Mesh::IsValid() const {
    if (triangles_.size() % 3 != 0) return false;
    const int n = VertexCount();
    for (int i : triangles_)
        if (i < 0 || i >= n) return false;
    return true;
}

} // namespace engine
