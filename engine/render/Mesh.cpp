/*
 * Gives each mesh object its own id and raises its version on every change of geometry.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {
namespace {
// Counts from 1, atomically, so meshes made on different threads still get different ids.
uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

Mesh::Mesh() : id_(NextId()) {}
Mesh::Mesh(std::string n) : name(std::move(n)), id_(NextId()) {}

// Version and `gpu` start afresh, so a copy never shares its source's buffers.
Mesh::Mesh(const Mesh& o) : name(o.name), data_(o.data_), bounds_(o.bounds_), id_(NextId()) {}

void Mesh::SetVertices(std::vector<Vector3> v) { data_.positions = std::move(v); Touch(); }
void Mesh::SetUV(std::vector<Vector2> uv) { data_.uvs = std::move(uv); Touch(); }
void Mesh::SetColors(std::vector<Color> c) { data_.colors = std::move(c); Touch(); }
void Mesh::SetNormals(std::vector<Vector3> n) { data_.normals = std::move(n); Touch(); }
void Mesh::SetTriangles(std::vector<int> t) { data_.indices = std::move(t); Touch(); }
void Mesh::SetData(MeshData data) { data_ = std::move(data); Touch(); }

void Mesh::Clear() {
    data_.Clear();
    Touch();
}

// The setters leave the bounds as they were; call this after changing vertices.
void Mesh::RecalculateBounds() { bounds_ = data_.ComputeBounds(); }

bool Mesh::IsValid() const { return data_.IsValid(); }

} // namespace engine
