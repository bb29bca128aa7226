#pragma once
// Triangle geometry: vertices with texture coordinates and colours, and an index list.
// Meshes are shared by pointer; the renderer uploads a mesh again whenever its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector2>& UV() const { return uv_; }
    const std::vector<Color>&   Colors() const { return colors_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<int>&     Triangles() const { return triangles_; }

    void SetVertices(std::vector<Vector3> vertices);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);
    void SetNormals(std::vector<Vector3> normals);
    void SetTriangles(std::vector<int> triangles);

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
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

    std::vector<Vector3> vertices_;
    std::vector<Vector2> uv_;
    std::vector<Color>   colors_;
    std::vector<Vector3> normals_;
    std::vector<int>     triangles_;
    Bounds bounds_;
    uint64_t id_ = 0;
    uint64_t version_ = 1;
};

} // namespace engine
