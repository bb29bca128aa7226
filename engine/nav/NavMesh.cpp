/*
 * Builds a walkable polygon mesh from triangles with Recast and answers nearest-point and path
 * queries on it with Detour. NavGeometry gathers triangles in world space, Build turns them into
 * one packed tile plus a query object, and FindPath snaps both ends to polygons, searches a
 * polygon corridor and pulls it straight into corners. Queries are const but write to buffers and
 * a memo kept in the NavMesh, so one mesh serves one path query at a time. One mesh may be the
 * current one; the pointer to it owns nothing, and agents' requests are settled before it changes.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include <Recast.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

// FindPathEnd hands its unsigned int straight to Detour as a dtPolyRef. A Detour built with 64-bit
// references would not fit, so it stops the compile here.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "NavMesh keeps polygon references as unsigned int");

namespace {

// These two limits size the query buffers at the end of Build and are passed to Detour as their
// capacity. A longer path is cut and reported as Partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
// Build sets this bit on walkable polygons and links, and the query filter lets through only
// polygons that have it.
constexpr unsigned short kWalkFlag = 1;
// Six is also the most vertices Detour takes per polygon, so raising this makes the packing step
// fail.
constexpr int kVertsPerPoly = 6;

NavMesh* g_current = nullptr;

// Recast's intermediate results, freed whatever step fails.
struct BuildScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    // Recast's free functions accept null, so it does not matter how far Build got.
    ~BuildScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

bool Fail(std::string* error, std::string why) {
    if (error) *error = why;
    Log::Error("NavMesh: ", why);
    return false;
}

} // namespace

// The new indices count from the start of more_positions and are shifted by the vertices already
// held: with 4 present, triangle 0, 1, 2 is stored as 4, 5, 6. Trailing values that do not make up
// a full vertex or triangle are ignored.
void NavGeometry::AddTriangles(const std::vector<float>& more_positions, const std::vector<int>& more_indices,
                               const Matrix4x4& to_world) {
    int base = int(positions.size() / 3);
    for (size_t i = 0; i + 2 < more_positions.size(); i += 3) {
        // The w of 1 makes the matrix's translation apply to the point.
        glm::vec4 p = to_world * glm::vec4(more_positions[i], more_positions[i + 1], more_positions[i + 2], 1.0f);
        positions.insert(positions.end(), {p.x, p.y, p.z});
    }
    int count = int(more_positions.size() / 3);
    for (size_t i = 0; i + 2 < more_indices.size(); i += 3) {
        int a = more_indices[i], b = more_indices[i + 1], c = more_indices[i + 2];
        // Only the bad triangle is dropped; the rest are kept. Checking against `count` before the
        // shift matters, as a wrong index could otherwise land on a vertex of an earlier mesh.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            Log::Error("NavGeometry: triangle ", i / 3, " names a vertex out of range (", count, " vertices)");
            continue;
        }
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

// hx and hz are half sizes, so the quad spans 2 * hx by 2 * hz around c at the height c.y.
void NavGeometry::AddQuad(const Vector3& c, float hx, float hz) {
    int base = int(positions.size() / 3);
    positions.insert(positions.end(), {c.x - hx, c.y, c.z - hz, c.x - hx, c.y, c.z + hz, c.x + hx, c.y, c.z + hz,
                                       c.x + hx, c.y, c.z - hz});
    // Counter-clockwise seen from above (+y), as Recast expects of walkable faces.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void NavGeometry::AddBox(const Vector3& c, const Vector3& h) {
    int base = int(positions.size() / 3);
    for (int i = 0; i < 8; ++i) {
        positions.push_back(c.x + ((i & 1) ? h.x : -h.x));
        positions.push_back(c.y + ((i & 2) ? h.y : -h.y));
        positions.push_back(c.z + ((i & 4) ? h.z : -h.z));
    }
    // Corner i: bit 0 = +x, bit 1 = +y, bit 2 = +z. Faces wound outwards.
    const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    // Each face is split along the diagonal from its first to its third corner. The top face 2, 6,
    // 7, 3 runs round in the same order as AddQuad, so it faces up and can be walked on.
    for (const auto& f : faces)
        indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
}

NavMesh::~NavMesh() {
    if (g_current == this) {
        // Runs while this mesh is still current and its Detour objects still exist.
        NavMeshAgent::SettleRequests();  // requested paths were asked of this mesh
        g_current = nullptr;
    }
    // The query holds a pointer to the mesh, so it goes first. Either may be null when Build gave
    // up halfway.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

NavMesh* NavMesh::Current() { return g_current; }
void NavMesh::SetCurrent(NavMesh* mesh) {
    // Settles before the switch, while the old mesh is still current. Setting the same mesh again
    // does nothing, and null leaves no current mesh.
    if (mesh != g_current) NavMeshAgent::SettleRequests();
    g_current = mesh;
}

// Each step feeds the next, and the first that fails ends the build: the reason is logged, copied
// to `error` if that is given, and null is returned.
std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& s, std::string* error) {
    const int vertex_count = int(geometry.positions.size() / 3);
    const int triangle_count = int(geometry.indices.size() / 3);
    if (vertex_count == 0 || triangle_count == 0) {
        Fail(error, "no walkable geometry");
        return nullptr;
    }
    if (s.cell_size <= 0 || s.cell_height <= 0 || s.agent_height <= 0 || s.agent_radius < 0) {
        Fail(error, "cell sizes and agent height must be above 0");
        return nullptr;
    }
    // Recast looks vertices up by these indices without checking them, so a bad one must be caught
    // here. NavGeometry's lists can also be filled without going through AddTriangles.
    for (int index : geometry.indices) {
        if (index < 0 || index >= vertex_count) {
            Fail(error, "a triangle names vertex " + std::to_string(index) + " of " + std::to_string(vertex_count));
            return nullptr;
        }
    }

    rcConfig cfg{};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.agent_max_slope;
    // World sizes become whole cells, rounded against the agent so that it never gets more room
    // than it needs. With cells 0.25 high, a height of 1.9 is 7.6 and becomes 8, while a climb of
    // 0.4 is 1.6 and becomes 1.
    cfg.walkableHeight = int(std::ceil(s.agent_height / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agent_max_climb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agent_radius / cfg.cs));
    // Twelve world units expressed in cells: 24 for a cell size of 0.5.
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, so their real size follows cell_size: at 0.5, 64 cells
    // cover 16 square units. Smaller isolated regions are dropped, and regions below
    // mergeRegionArea are joined to neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;
    rcCalcBounds(geometry.positions.data(), vertex_count, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as double because the product of two ints could overflow. A grid of 8192 x 8192
    // is exactly the limit and passes. An area narrower than half a cell rounds to 0 cells and is
    // turned down.
    if (cfg.width <= 0 || cfg.height <= 0 || double(cfg.width) * cfg.height > 64.0 * 1024 * 1024) {
        Fail(error, "the walkable area does not fit a grid of " + std::to_string(cfg.width) + " x " +
                        std::to_string(cfg.height) + " cells");
        return nullptr;
    }

    rcContext ctx(false);
    BuildScratch b;
    b.solid = rcAllocHeightfield();
    if (!b.solid || !rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Fail(error, "could not make the height field");
        return nullptr;
    }
    // Starting at 0 means not walkable. Recast only marks the triangles that are flat enough, so
    // steep ones keep the 0 and still go in as obstacles.
    std::vector<unsigned char> areas(size_t(triangle_count), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.positions.data(), vertex_count,
                            geometry.indices.data(), triangle_count, areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.positions.data(), vertex_count, geometry.indices.data(), areas.data(),
                              triangle_count, *b.solid, cfg.walkableClimb)) {
        Fail(error, "could not rasterise the triangles");
        return nullptr;
    }
    // The order matters: this filter makes low steps walkable again and would undo what the ledge
    // filter removes if it ran after it. All three must come before the compact field, which is
    // built from the spans still walkable.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);

    b.compact = rcAllocCompactHeightfield();
    // The || chain keeps the steps in order and stops at the first failure. Erosion comes before
    // the regions, so the agent's radius is already taken off the edges and paths can treat the
    // agent as a point.
    if (!b.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.compact) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.compact) || !rcBuildDistanceField(&ctx, *b.compact) ||
        !rcBuildRegions(&ctx, *b.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Fail(error, "could not partition the walkable area");
        return nullptr;
    }
    b.contours = rcAllocContourSet();
    if (!b.contours ||
        !rcBuildContours(&ctx, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours)) {
        Fail(error, "could not trace the contours");
        return nullptr;
    }
    b.poly = rcAllocPolyMesh();
    if (!b.poly || !rcBuildPolyMesh(&ctx, *b.contours, cfg.maxVertsPerPoly, *b.poly)) {
        Fail(error, "could not build the polygons");
        return nullptr;
    }
    b.detail = rcAllocPolyMeshDetail();
    if (!b.detail ||
        !rcBuildPolyMeshDetail(&ctx, *b.poly, *b.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.detail)) {
        Fail(error, "could not build the detail mesh");
        return nullptr;
    }
    if (b.poly->npolys == 0) {
        Fail(error, "nothing walkable is left once the agent's size is taken off");
        return nullptr;
    }
    // Recast leaves the flags at 0, and the filter would then refuse every polygon.
    for (int i = 0; i < b.poly->npolys; ++i)
        b.poly->flags[i] = b.poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // Parallel arrays with one entry per link, except the points, which take six floats. They must
    // live until dtCreateNavMeshData has run, because the parameters only point into them. A
    // link's id is its index in geometry.links.
    std::vector<float> link_points;
    std::vector<float> link_radii;
    std::vector<unsigned char> link_dirs, link_areas;
    std::vector<unsigned short> link_flags;
    std::vector<unsigned int> link_ids;
    for (size_t i = 0; i < geometry.links.size(); ++i) {
        const NavOffMeshLink& l = geometry.links[i];
        link_points.insert(link_points.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        link_radii.push_back(l.radius);
        link_dirs.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        link_areas.push_back(RC_WALKABLE_AREA);
        link_flags.push_back(kWalkFlag);
        link_ids.push_back(unsigned(i));
    }

    dtNavMeshCreateParams p{};
    p.verts = b.poly->verts;
    p.vertCount = b.poly->nverts;
    p.polys = b.poly->polys;
    p.polyAreas = b.poly->areas;
    p.polyFlags = b.poly->flags;
    p.polyCount = b.poly->npolys;
    p.nvp = b.poly->nvp;
    p.detailMeshes = b.detail->meshes;
    p.detailVerts = b.detail->verts;
    p.detailVertsCount = b.detail->nverts;
    p.detailTris = b.detail->tris;
    p.detailTriCount = b.detail->ntris;
    p.offMeshConVerts = link_points.data();
    p.offMeshConRad = link_radii.data();
    p.offMeshConDir = link_dirs.data();
    p.offMeshConAreas = link_areas.data();
    p.offMeshConFlags = link_flags.data();
    p.offMeshConUserID = link_ids.data();
    p.offMeshConCount = int(geometry.links.size());
    // These three are in world units, unlike the fields of the same names in cfg, which count
    // cells.
    p.walkableHeight = s.agent_height;
    p.walkableRadius = s.agent_radius;
    p.walkableClimb = s.agent_max_climb;
    rcVcopy(p.bmin, b.poly->bmin);
    rcVcopy(p.bmax, b.poly->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int data_size = 0;
    if (!dtCreateNavMeshData(&p, &data, &data_size)) {
        Fail(error, "could not pack the navigation data (too many vertices for one tile?)");
        return nullptr;
    }

    static uint64_t built = 0;
    std::unique_ptr<NavMesh> out(new NavMesh());
    out->settings_ = s;
    // Ids start at 1 and are never reused within a run, so 0 belongs to no mesh.
    out->id_ = ++built;
    out->mesh_ = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh frees the packed data along with its tile. If there is no
    // mesh to take it over, the data is freed here.
    if (!out->mesh_ || dtStatusFailed(out->mesh_->init(data, data_size, DT_TILE_FREE_DATA))) {
        if (out->mesh_ == nullptr) dtFree(data);
        Fail(error, "could not initialise the navigation mesh");
        return nullptr;
    }
    out->query_ = dtAllocNavMeshQuery();
    // 2048 is the number of search nodes. A search that uses them up ends at the best polygon
    // found so far, which FindPath reports as Partial.
    if (!out->query_ || dtStatusFailed(out->query_->init(out->mesh_, 2048))) {
        Fail(error, "could not initialise the path queries");
        return nullptr;
    }
    out->filter_ = std::make_unique<dtQueryFilter>();
    out->filter_->setIncludeFlags(kWalkFlag);
    out->filter_->setExcludeFlags(0);
    out->polys_.resize(kMaxPathPolys);
    out->straight_.resize(kMaxCorners * 3);
    out->flags_.resize(kMaxCorners);
    out->straight_refs_.resize(kMaxCorners);
    return out;
}

int NavMesh::PolygonCount() const {
    const dtNavMesh* mesh = mesh_;
    int count = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        // Detour stores each off-mesh link as a polygon too, so links are taken off: 43 stored
        // polygons with 3 links count as 40. Unused tile slots have no header.
        if (tile && tile->header) count += tile->header->polyCount - tile->header->offMeshConCount;
    }
    return count;
}

std::optional<Vector3> NavMesh::NearestPoint(const Vector3& point, float max_distance) const {
    const float extents[3] = {max_distance, max_distance, max_distance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, and only a reference of 0 shows
    // it. max_distance is half the box's side along each axis.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, extents, filter_.get(), &ref, nearest)) || ref == 0)
        return std::nullopt;
    return Vector3(nearest[0], nearest[1], nearest[2]);
}

// Returns false with status Invalid and no corners when either end has no polygon nearby or a
// search fails. A partial path returns true, so callers who need to arrive must look at the
// status.
bool NavMesh::FindPath(const Vector3& from, const Vector3& to, NavPath& out) const {
    out.status = NavPathStatus::Invalid;
    out.corners.clear();
    // Generous vertical reach: agents stand on the mesh, destinations are often on the ground below a target.
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef start_ref = 0, end_ref = 0;
    float start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    // The status is not looked at: the references start at 0 and stay 0 if nothing is found, which
    // the check below catches.
    query_->findNearestPoly(&from.x, extents, filter_.get(), &start_ref, start);
    FindPathEnd(to, end_ref, end);
    if (!start_ref || !end_ref) return false;

    int poly_count = 0;
    dtStatus status = query_->findPath(start_ref, end_ref, start, end, filter_.get(), polys_.data(), &poly_count,
                                       kMaxPathPolys);
    if (dtStatusFailed(status) || poly_count == 0) return false;
    // The second test also catches a corridor cut off at kMaxPathPolys, whose last polygon is then
    // not the destination's.
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys_[size_t(poly_count - 1)] != end_ref;
    if (partial) {
        // Head for the reachable point nearest the destination.
        float closest[3];
        // The end must lie on the corridor's last polygon, or the straight path would aim at a
        // point the corridor does not reach.
        if (dtStatusSucceed(query_->closestPointOnPoly(polys_[size_t(poly_count - 1)], end, closest, nullptr)))
            std::memcpy(end, closest, sizeof end);
    }
    int corner_count = 0;
    status = query_->findStraightPath(start, end, polys_.data(), poly_count, straight_.data(), flags_.data(),
                                      straight_refs_.data(), &corner_count, kMaxCorners);
    if (dtStatusFailed(status) || corner_count == 0) return false;
    out.corners.resize(size_t(corner_count));
    for (int i = 0; i < corner_count; ++i) {
        const float* v = &straight_[size_t(i) * 3];
        // Three floats per corner, so corner 2 starts at straight_[6]. The flag marks the corner
        // where an off-mesh link begins.
        out.corners[size_t(i)] = {Vector3(v[0], v[1], v[2]), (flags_[size_t(i)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0};
    }
    // The condition is the whole || expression. More corners than kMaxCorners also makes the path
    // Partial, as its last corner is then short of the end.
    out.status = partial || dtStatusDetail(status, DT_BUFFER_TOO_SMALL) ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

// Remembers recent destinations, so several paths to one point search for its polygon once. Only a
// bit-for-bit equal point matches. The remembered references stay valid because the mesh is not
// changed after Build, and a destination with no polygon is remembered too, as 0.
void NavMesh::FindPathEnd(const Vector3& point, unsigned int& ref, float* nearest) const {
    for (const NearestMemo& m : nearest_memo_) {
        if (m.used && SameBits(m.point, point)) {
            ref = m.ref;
            std::memcpy(nearest, m.nearest, sizeof m.nearest);
            return;
        }
    }
    const float extents[3] = {2.0f, 4.0f, 2.0f};  // as FindPath's own
    query_->findNearestPoly(&point.x, extents, filter_.get(), &ref, nearest);
    // The entries are used in turn, so the one written longest ago is replaced.
    NearestMemo& m = nearest_memo_[next_memo_++ % std::size(nearest_memo_)];
    m = {point, ref, {nearest[0], nearest[1], nearest[2]}, true};
}

// The bool can be dropped because path.status is Invalid in exactly the cases where it is false.
NavPath NavMesh::FindPath(const Vector3& from, const Vector3& to) const {
    NavPath path;
    FindPath(from, to, path);
    return path;
}

} // namespace engine
