#pragma once
// Triangle geometry with no drawing attached: positions with optional normals, texture
// coordinates and colours (one per position when present), and an index list, three per
// triangle. Render meshes draw it; static mesh colliders and the navigation build read it
// without the renderer.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color>   colors;
    std::vector<int>     indices;

    int  VertexCount() const { return static_cast<int>(positions.size()); }
    int  TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    bool Empty() const { return positions.empty() || indices.empty(); }
    void Clear();

    // Whole triangles whose indices all name a vertex.
    bool IsValid() const;
    // The optional lists are either empty or one entry per position.
    bool AttributesMatch() const;

    Bounds ComputeBounds() const;
    // Positions of triangle `i` (0 <= i < TriangleCount(), on valid data).
    void Triangle(int i, Vector3& a, Vector3& b, Vector3& c) const;

    // Area-weighted vertex normals from the triangles.
    void RecalculateNormals();
    // Adds another mesh's triangles, its positions through `m` (normals through its rotation
    // and scale); lists only one side has are filled with defaults so they stay aligned.
    void Append(const MeshData& other, const Matrix4x4& m = Matrix4x4(1));
};

} // namespace engine
