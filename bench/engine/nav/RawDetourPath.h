#pragma once
// The reference side of the navigation benchmarks: a path query made straight on Detour, the way
// our mesh makes it, so both sides answer the same question.
#include <cstddef>
#include <cstring>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/NavMesh.h"

namespace bench_nav {

// The number of corners of the straight path from `from` to `to`; 0 when either end is off the mesh.
inline size_t RawPath(const engine::NavMesh& mesh, const engine::Vector3& from, const engine::Vector3& to,
                      std::vector<dtPolyRef>& polys, std::vector<float>& straight, std::vector<unsigned char>& flags,
                      std::vector<dtPolyRef>& refs) {
    const dtNavMeshQuery* query = mesh.RawQuery();
    const dtQueryFilter* filter = &mesh.RawFilter();
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef start_ref = 0, end_ref = 0;
    float start[3], end[3];
    query->findNearestPoly(&from.x, extents, filter, &start_ref, start);
    query->findNearestPoly(&to.x, extents, filter, &end_ref, end);
    if (!start_ref || !end_ref) return 0;
    int count = 0;
    dtStatus status = query->findPath(start_ref, end_ref, start, end, filter, polys.data(), &count, int(polys.size()));
    if (dtStatusFailed(status) || count == 0) return 0;
    if (polys[size_t(count - 1)] != end_ref) {
        float closest[3];
        if (dtStatusSucceed(query->closestPointOnPoly(polys[size_t(count - 1)], end, closest, nullptr)))
            std::memcpy(end, closest, sizeof end);
    }
    int corners = 0;
    query->findStraightPath(start, end, polys.data(), count, straight.data(), flags.data(), refs.data(), &corners,
                            int(flags.size()));
    return size_t(corners);
}

} // namespace bench_nav
