#pragma once
// A growable mesh under construction: vertices, triangle indexes, texture coordinates and
// colours (one of each per vertex), from which labels and polygons build what they draw.
#include <vector>

#include "engine/math/Math.h"

class ZUIGeometry {
public:
    std::vector<engine::Vector3>& Vertices() { return vertices; }
    std::vector<int>&             Triangles() { return triangles; }
    std::vector<engine::Vector2>& Uv() { return uv; }
    std::vector<engine::Color>&   Colors() { return colors; }
    const std::vector<engine::Vector3>& Vertices() const { return vertices; }
    const std::vector<int>&             Triangles() const { return triangles; }
    const std::vector<engine::Vector2>& Uv() const { return uv; }
    const std::vector<engine::Color>&   Colors() const { return colors; }
    // As of the last RecalculateBounds.
    const engine::Bounds& Bounds() const { return bounds; }

    // Empties the lists; the bounds stay.
    void Clear();
    void ReadIn(const std::vector<engine::Vector3>& v, const std::vector<int>& t, const std::vector<engine::Vector2>& u,
                const std::vector<engine::Color>& c);
    void ReReadIn(const std::vector<engine::Vector3>& v, const std::vector<int>& t,
                  const std::vector<engine::Vector2>& u, const std::vector<engine::Color>& c);
    void WriteOut(std::vector<engine::Vector3>& v, std::vector<int>& t, std::vector<engine::Vector2>& u,
                  std::vector<engine::Color>& c) const;
    void RecalculateBounds();
    // Every vertex through the affine matrix, then RecalculateBounds; the identity does nothing.
    void TRS(const engine::Matrix4x4& matrix);

    std::vector<engine::Vector3> vertices;
    std::vector<int>             triangles;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Color>   colors;
    engine::Bounds               bounds{};
};
