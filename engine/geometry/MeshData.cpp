/*
 * Holds the operations on an indexed triangle list: checking it, measuring it, deriving normals
 * and merging meshes. The methods share the vectors directly and keep no cached state, so a change
 * to them shows in the next call. RecalculateNormals checks the indices itself before it reads
 * triangles; Triangle and Append take them as given.
 */
#include "engine/geometry/MeshData.h"

namespace engine {

void MeshData::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
}

bool MeshData::IsValid() const {
    if (indices.size() % 3 != 0) return false;
    const int n = VertexCount();
    for (int i : indices)
        if (i < 0 || i >= n) return false;
    return true;
}

bool MeshData::AttributesMatch() const {
    const size_t n = positions.size();
    return (normals.empty() || normals.size() == n) && (uvs.empty() || uvs.size() == n) &&
           (colors.empty() || colors.size() == n);
}

Bounds MeshData::ComputeBounds() const {
    // The loop below starts from the first position, so an empty mesh has to leave with default
    // bounds here.
    if (positions.empty()) return Bounds{};
    Vector3 mn = positions[0], mx = positions[0];
    for (const Vector3& v : positions) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    return Bounds::FromMinMax(mn, mx);
}

// Unchecked: triangle 2 reads indices 6, 7 and 8 and uses them directly as positions.
void MeshData::Triangle(int i, Vector3& a, Vector3& b, Vector3& c) const {
    const size_t k = static_cast<size_t>(i) * 3;
    a = positions[static_cast<size_t>(indices[k])];
    b = positions[static_cast<size_t>(indices[k + 1])];
    c = positions[static_cast<size_t>(indices[k + 2])];
}

void MeshData::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0));
    // Invalid indices leave a list of the right length filled with zero vectors.
    if (!IsValid()) return;
    for (int t = 0; t < TriangleCount(); ++t) {
        Vector3 a, b, c;
        Triangle(t, a, b, c);
        // The cross product's length is twice the area: larger faces weigh more.
        const Vector3 face = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) normals[static_cast<size_t>(indices[static_cast<size_t>(t) * 3 + k])] += face;
    }
    for (Vector3& n : normals) {
        const float len = glm::length(n);
        // A vertex no triangle uses, or whose faces cancel out, has length 0 and cannot be
        // normalised, so it points up.
        n = len > 0 ? n / len : Vector3(0, 1, 0);
    }
}

void MeshData::Append(const MeshData& other, const Matrix4x4& m) {
    const size_t base = positions.size(), added = other.positions.size();
    // Keep every optional list aligned with the positions once either side has it.
    auto align = [&](auto& mine, const auto& theirs, auto fill) {
        if (mine.empty() && theirs.empty()) return;
        // With 4 positions here, no normals, and 3 positions with normals there, 4 defaults go in
        // first and the 3 follow.
        mine.resize(base, fill);
        if (theirs.size() == added) mine.insert(mine.end(), theirs.begin(), theirs.end());
        else mine.resize(base + added, fill);
    };
    positions.reserve(base + added);
    for (const Vector3& p : other.positions) positions.push_back(Vector3(m * Vector4(p, 1.0f)));
    align(normals, other.normals, Vector3(0, 1, 0));
    if (normals.size() == base + added && other.normals.size() == added) {
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // turns (1, 1, 0) into (0.5, 1, 0) before normalising.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        for (size_t i = base; i < base + added; ++i) {
            const Vector3 n = nm * normals[i];
            const float len = glm::length(n);
            normals[i] = len > 0 ? n / len : Vector3(0, 1, 0);
        }
    }
    align(uvs, other.uvs, Vector2(0));
    align(colors, other.colors, Color(1, 1, 1, 1));
    indices.reserve(indices.size() + other.indices.size());
    // Appended vertices start at base, so with 4 positions already here the other mesh's index 0
    // becomes 4.
    for (int i : other.indices) indices.push_back(i + static_cast<int>(base));
}

} // namespace engine
