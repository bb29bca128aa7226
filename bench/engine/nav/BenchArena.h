#pragma once
// The arena both navigation benchmarks chase over: the same mesh, targets and starts, so their
// figures can be read side by side.
#include <cmath>

#include "engine/nav/NavMesh.h"

namespace bench_nav {

// A 60 x 60 arena: pillars on a grid, two long walls with gaps and a raised stage reached by
// links, as a boss arena is laid out.
inline engine::NavGeometry ArenaGeometry() {
    using engine::Vector3;
    engine::NavGeometry g;
    g.AddQuad(Vector3(0), 30, 30);
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z <= 2; ++z)
            if (x != 0 || z != 0) g.AddBox(Vector3(x * 10.0f + 3, 1.5f, z * 10.0f - 3), Vector3(1, 1.5f, 1));
    g.AddBox(Vector3(-15, 1.5f, 5), Vector3(0.5f, 1.5f, 12));
    g.AddBox(Vector3(15, 1.5f, -5), Vector3(0.5f, 1.5f, 12));
    g.AddBox(Vector3(0, 0.75f, 0), Vector3(4, 0.75f, 4));
    g.links.push_back({Vector3(-5.5f, 0, 0), Vector3(-3.5f, 1.5f, 0), 0.5f, true});
    g.links.push_back({Vector3(5.5f, 0, 0), Vector3(3.5f, 1.5f, 0), 0.5f, true});
    return g;
}

// Where moving target `target` stands at `frame`: circles of two radii round the stage.
inline engine::Vector3 TargetAt(int target, int frame) {
    float angle = float(frame) * 0.01f + float(target) * 1.57f;
    float radius = 12.0f + 8.0f * float(target % 2);
    return engine::Vector3(radius * std::cos(angle), 0, radius * std::sin(angle));
}

// Start spots of up to 32 chasers, eight to a row.
inline engine::Vector3 StartOf(int i) {
    return engine::Vector3(-27.0f + float(i % 8) * 7.5f, 0, -27.0f + float(i / 8) * 16.0f);
}

} // namespace bench_nav
