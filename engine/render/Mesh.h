#pragma once
// A drawable mesh: geometry (engine/geometry's MeshData) with a name, bounds and a version.
// Meshes are shared by pointer; the renderer uploads a mesh again whenever its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry/MeshData.h"
#include "engine/math/Math.h"

namespace engine {

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const std::vector<Vector3>& Vertices() const { return data_.positions; }
    const std::vector<Vector2>& UV() const { return data_.uvs; }
    const std::vector<Color>&   Colors() const { return data_.colors; }
    const std::vector<Vector3>& Normals() const { return data_.normals; }
    const std::vector<int>&     Triangles() const { return data_.indices; }
    // The geometry itself, for whoever reads it without drawing (colliders, navigation).
    const MeshData& Data() const { return data_; }
    void SetData(MeshData data);

    void SetVertices(std::vector<Vector3> vertices);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);
    void SetNormals(std::vector<Vector3> normals);
    void SetTriangles(std::vector<int> triangles);

    int VertexCount() const { return data_.VertexCount(); }
    // Empties every list.
    void Clear();

    const Bounds& GetBounds() const { return bounds_; }
    void RecalculateBounds();

    // Whole triangles whose indices all name a vertex. A mesh that is not valid is not drawn.
    bool IsValid() const;

    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }

    // The back end's copy of this mesh (its buffers); released with the mesh.
    mutable std::shared_ptr<void> gpu;

private:
    void Touch() { ++version_; }

    MeshData data_;
    Bounds bounds_;
    uint64_t id_ = 0;
    uint64_t version_ = 1;
};

} // namespace engine
