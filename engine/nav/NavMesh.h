#pragma once
// The walkable area as a navigation mesh, with the path queries agents ask of it. Recast builds
// the mesh from triangles (positions + indices, in world space); Detour answers the queries.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// A jump, drop or gap the mesh itself does not join: agents stop at its start unless they cross
// links on their own.
struct NavOffMeshLink {
    Vector3 start{0};
    Vector3 end{0};
    float radius = 0.5f;
    bool bidirectional = true;
};

// Walkable geometry in world space: xyz triples and three indices per triangle.
struct NavGeometry {
    std::vector<float> positions;
    std::vector<int> indices;
    std::vector<NavOffMeshLink> links;

    void AddTriangles(const std::vector<float>& more_positions, const std::vector<int>& more_indices,
                      const Matrix4x4& to_world);
    // A flat quad, handy for floors: `center` and half extents on x and z.
    void AddQuad(const Vector3& center, float half_x, float half_z);
    // The top face and the four sides of an axis-aligned box.
    void AddBox(const Vector3& center, const Vector3& half_extents);
};

struct NavBuildSettings {
    float cell_size = 0.2f;
    float cell_height = 0.1f;
    float agent_radius = 0.4f;
    float agent_height = 2.0f;
    float agent_max_climb = 0.5f;
    float agent_max_slope = 45.0f;  // degrees
};

// One corner of a path; `link` marks the start of an off-mesh link, whose end is the next corner.
struct NavCorner {
    Vector3 position{0};
    bool link = false;
};

enum class NavPathStatus { Invalid, Partial, Complete };

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<NavCorner> corners;  // from the start point to the (reached) end point
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // None (and the reason) when the geometry holds nothing walkable or the build fails.
    static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                          std::string* error = nullptr);

    // The mesh agents use; a surface component sets it when it builds. None when there is none.
    static NavMesh* Current();
    static void SetCurrent(NavMesh* mesh);

    // The nearest point of the mesh within `max_distance` (horizontally and vertically) of `point`.
    std::optional<Vector3> NearestPoint(const Vector3& point, float max_distance = 2.0f) const;
    // The path between the mesh points nearest to `from` and `to`; partial when `to` cannot be reached.
    bool FindPath(const Vector3& from, const Vector3& to, NavPath& out) const;
    NavPath FindPath(const Vector3& from, const Vector3& to) const;

    int PolygonCount() const;
    const NavBuildSettings& Settings() const { return settings_; }
    // Unique per built mesh, so a path kept from one mesh is never taken for another's.
    uint64_t Id() const { return id_; }

    // The library underneath, for measuring against it.
    const dtNavMeshQuery* RawQuery() const { return query_; }
    const dtQueryFilter& RawFilter() const { return *filter_; }

private:
    NavMesh() = default;

    NavBuildSettings settings_;
    uint64_t id_ = 0;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    // Query scratch space, reused so a path costs no allocation.
    mutable std::vector<unsigned int> polys_;
    mutable std::vector<float> straight_;
    mutable std::vector<unsigned char> flags_;
    mutable std::vector<unsigned int> straight_refs_;
    // The last path ends looked up: agents chasing one target ask for its polygon in turn.
    struct NearestMemo {
        Vector3 point{0};
        unsigned int ref = 0;
        float nearest[3] = {0, 0, 0};
        bool used = false;
    };
    mutable NearestMemo nearest_memo_[4];
    mutable unsigned next_memo_ = 0;
    void FindPathEnd(const Vector3& point, unsigned int& ref, float* nearest) const;
};

} // namespace engine
