/*
 * Finds a chain of linked waypoints and hands it out from the back of a vector. GetNextWayPoint
 * searches through FindPath only when the path is empty, then keeps returning the same waypoint
 * until PopNode removes it. FindPath picks the two ends and SearchPath links them through the
 * parent pointers, which lie on the waypoints themselves, so they must be reset before each
 * search.
 */
#include "enemies/navigation/SimplePathFinding.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "player/PhysicsLayer.h"

ENGINE_DEFINE_COMPONENT(WayPointScript) { b.Field("nodes", &WayPointScript::nodes); }

void WayPointScript::OnDestroy() { parent = nullptr; }

namespace {

constexpr int kSightMask = PhysicsLayer::Mask(PhysicsLayer::WALL, PhysicsLayer::TRANSPARENT_WALL, PhysicsLayer::WALL_METAL,
                                              PhysicsLayer::WALL_WOOD, PhysicsLayer::FLOOR);

WayPointScript* ScriptOf(const engine::Handle<engine::GameObject>& h) {
    engine::GameObject* g = h.Get();
    return g ? g->GetComponent<WayPointScript>() : nullptr;
}

} // namespace

engine::Transform* SimplePathFinding::GetNextWayPoint(const engine::Vector3& from, const engine::Vector3& goal) {
    if (!HavePath()) {
        FindPath(from, goal);
    }
    return HavePath() ? path->back() : nullptr;
}

void SimplePathFinding::PopNode() {
    if (HavePath()) path->pop_back();
}

SimplePathFinding::Path& SimplePathFinding::FindPath(const engine::Vector3& from, const engine::Vector3& goal) {
    if (!path) path.emplace();
    WayPointScript* start = nullptr;
    float best = 99999;
    for (const auto& h : points) {
        WayPointScript* w = ScriptOf(h);
        if (!w) continue;
        w->parent = nullptr;
        const engine::Vector3 at = w->transform->Position();
        const float d = glm::distance(from, at);
        // The distance is tested first, so a ray is cast only towards a waypoint nearer than the
        // best one so far. The ray stops at the waypoint, so walls behind it do not count.
        if (d < best && !engine::Physics::Raycast(from, at - from, d, kSightMask)) {
            start = w;
            best = d;
        }
    }
    WayPointScript* target = nullptr;
    best = 99999;
    for (const auto& h : points) {
        WayPointScript* w = ScriptOf(h);
        if (!w) continue;
        w->parent = nullptr;
        const float d = glm::distance(goal, w->transform->Position());
        if (d < best) {
            target = w;
            best = d;
        }
    }
    if (start && target) *path = SearchPath(start, target);
    if (!target) engine::Log::Info("to null");
    return *path;
}

bool SimplePathFinding::Waiting(const WayPointScript* w) const {
    return std::find(openStack.begin(), openStack.end(), w) != openStack.end() ||
           std::find(closeStack.begin(), closeStack.end(), w) != closeStack.end();
}

SimplePathFinding::Path SimplePathFinding::SearchPath(WayPointScript* start, WayPointScript* goal) {
    Path out;
    if (!start || !goal) return out;
    if (start == goal) {
        out.push_back(goal->transform);
        return out;
    }
    openStack.push_back(start);
    // The goal is never pushed, and the break below leaves only the current waypoint's links, so
    // the search runs on after a hit. With A linked to B and C, and both linked to G, C is popped
    // first and becomes G's parent, then B replaces it: the path is G, B, A with A at the back.
    while (!openStack.empty()) {
        if (openStack.size() > kMaxOpen) {
            engine::Log::Warning("Memeroy Explode! To many nodes in open stack..");
            break;
        }
        WayPointScript* n = openStack.back();
        openStack.pop_back();
        closeStack.push_back(n);
        for (const auto& h : n->nodes) {
            WayPointScript* next = h.Get();
            if (!next) continue;
            if (next == goal) {
                goal->parent = n;
                break;
            }
            // A waypoint already queued or done keeps its first parent; giving it a new one could
            // close the parent chain into a ring.
            if (Waiting(next)) continue;
            next->parent = n;
            openStack.push_back(next);
        }
    }
    // Both stacks are members that Waiting reads, so leftovers would hide waypoints from the next
    // search.
    openStack.clear();
    closeStack.clear();
    // Built from the goal back, so the start ends on top (at the back).
    Path backwards;
    WayPointScript* at = goal;
    backwards.push_back(at->transform);
    while (at->parent && backwards.size() < kMaxPath) {
        at = at->parent;
        backwards.push_back(at->transform);
    }
    if (at->parent) engine::Log::Warning("Memeroy Explode! Parent Forever..");
    return backwards;
}
