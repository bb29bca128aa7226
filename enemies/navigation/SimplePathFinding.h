#pragma once
// Waypoint path finding for flyers, which do not use the navigation mesh. Each waypoint of the
// scene's crow path names the waypoints reachable from it in a straight flight; a finder looks
// for a chain from the nearest waypoint in view to the one nearest the goal and hands it out
// one waypoint at a time.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
}

class WayPointScript : public engine::Component {
    ENGINE_COMPONENT(WayPointScript, engine::Component)
public:
    // Where one may fly next from here; a two-way link is listed on both ends.
    std::vector<engine::Handle<WayPointScript>> nodes;
    // Written by the last search of any finder: the waypoint this one was reached from.
    WayPointScript* parent = nullptr;

    void OnDestroy() override;
};

class SimplePathFinding {
public:
    // The search gives up when the frontier holds more than this many waypoints...
    static constexpr size_t kMaxOpen = 100;
    // ...and a path keeps at most this many waypoints (the last ones, nearest the goal).
    static constexpr size_t kMaxPath = 31;

    using Path = std::vector<engine::Transform*>;  // the next waypoint at the back

    std::vector<WayPointScript*> openStack;
    std::vector<WayPointScript*> closeStack;
    std::optional<Path> path;
    std::vector<engine::Handle<engine::GameObject>> points;

    void InitPath(const std::vector<engine::Handle<engine::GameObject>>& way_points) { points = way_points; }
    // The waypoint to fly to next, searching anew when the path has run empty; none when there is
    // still no path.
    engine::Transform* GetNextWayPoint(const engine::Vector3& from, const engine::Vector3& goal);
    // The waypoint just reached is done.
    void PopNode();
    bool HavePath() const { return path && !path->empty(); }
    void ClearPath() {
        if (path) path->clear();
    }
    // The start is the nearest waypoint the flyer sees, the goal the waypoint nearest `goal`.
    Path& FindPath(const engine::Vector3& from, const engine::Vector3& goal);
    // Depth first over the listed links; the goal's last recorded predecessor wins. A goal that
    // cannot be reached gives a path of the goal alone.
    Path SearchPath(WayPointScript* start, WayPointScript* goal);

private:
    bool Waiting(const WayPointScript* w) const;
};
