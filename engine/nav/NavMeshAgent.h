#pragma once
// A navigation agent: walks its object over the current navigation mesh to a destination, at a
// speed, turning towards where it goes. No avoidance: agents pass through one another.
//
// Driving: while `update_position` is on the agent moves the transform; switched off, it lets the
// transform be and stands still. Whenever the transform is moved by someone else (driven or not,
// on a link or not), the agent takes the new place as its own: it re-syncs, it does not pull the
// transform back, and a path it holds starts again from there. Enabling the component again snaps the agent,
// and a driven transform, to the nearest mesh point.
//
// Off-mesh links: with `auto_traverse_off_mesh_link` the agent crosses a link in a straight line
// at its speed. Without, it stops at the link's start with IsOnOffMeshLink() true until the game
// has moved it across and called CompleteOffMeshLink().
#include <optional>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine {

struct OffMeshLinkData {
    bool valid = false;
    Vector3 start_pos{0};
    Vector3 end_pos{0};
};

class NavMeshAgent : public Component {
    ENGINE_COMPONENT(NavMeshAgent, Component)
public:
    // Template data.
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angular_speed = 120.0f;    // degrees per second about the vertical
    float stopping_distance = 0.0f;  // arrival within this distance of the destination
    float radius = 0.5f;
    float height = 2.0f;
    bool auto_traverse_off_mesh_link = true;
    bool update_position = true;
    bool update_rotation = true;

    // A path to the point (its nearest mesh point, or the reachable point nearest to it). False,
    // and nothing changes, when there is no mesh or the agent or the point is off it.
    bool SetDestination(const Vector3& point);
    // The same aim, its path worked out only when something first needs it (the path, a step
    // that walks it, a move of the transform): an agent that is not walking re-aims for free.
    void RequestDestination(const Vector3& point);
    const Vector3& Destination() const { return destination_; }
    bool HasPath() const { Settle(); return has_path_; }
    bool PathPartial() const { Settle(); return partial_; }
    const std::vector<NavCorner>& PathCorners() const { Settle(); return path_.corners; }
    void ResetPath();
    // Along the path from where the agent stands; 0 without a path.
    float RemainingDistance() const;

    void SetSpeed(float value) { speed = value; }
    float Speed() const { return speed; }
    // Stopped: keeps its path and destination but does not walk; resuming goes on from there.
    void Stop() { is_stopped_ = true; }
    void Resume() { is_stopped_ = false; }
    bool IsStopped() const { return is_stopped_; }
    void SetIsStopped(bool stopped) { is_stopped_ = stopped; }

    void SetUpdatePosition(bool on);
    void SetUpdateRotation(bool on) { update_rotation = on; }
    bool UpdatePosition() const { return update_position; }
    bool UpdateRotation() const { return update_rotation; }

    // Moves the agent (and its transform) to the mesh point nearest `point`; drops the path.
    bool Warp(const Vector3& point);
    // The agent's own place, which the transform follows while it is driven.
    const Vector3& NextPosition() const { return position_; }
    const Vector3& Velocity() const { return velocity_; }
    bool IsOnNavMesh() const { return on_mesh_; }

    bool IsOnOffMeshLink() const { return on_link_; }
    OffMeshLinkData CurrentOffMeshLinkData() const;
    // The agent stands at the link's end and walks on to its destination.
    void CompleteOffMeshLink();

    // One step of `dt` seconds; Update calls it with the scaled frame time.
    void Step(float dt);

    // Works out every requested path against the current mesh; called before that mesh changes.
    static void SettleRequests();

    ~NavMeshAgent() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    NavMesh* Mesh() const;
    bool Snap();
    bool Repath();
    // A requested path is worked out now (from the place and to the destination it was asked
    // with: nothing moves either before this runs).
    void Settle() const {
        if (requested_) const_cast<NavMeshAgent*>(this)->SettleNow();
    }
    void SettleNow();
    void DropRequest();
    void Place(const Vector3& p);
    void AdoptMovedTransform();
    void Resync();
    void Turn(const Vector3& direction, float dt);

    // What a step reads and writes first, together behind the template data: most agents stand
    // each frame and their step touches nothing else of the agent.
    size_t corner_ = 1;      // the corner walked towards
    bool has_path_ = false;
    bool partial_ = false;
    bool is_stopped_ = false;
    bool on_mesh_ = false;
    bool on_link_ = false;
    bool crossing_ = false;  // crossing a link on its own
    bool snapped_ = false;
    bool requested_ = false; // a path asked for and not yet worked out
    float current_speed_ = 0;
    Vector3 position_{0};
    Vector3 written_{0};     // where the agent last put the transform
    Vector3 velocity_{0};
    Vector3 destination_{0};
    Vector3 link_start_{0};
    Vector3 link_end_{0};
    NavPath path_;
    // The query path_ answers (mesh id 0: none), reused while its inputs stay the same.
    uint64_t path_from_mesh_ = 0;
    Vector3 path_from_{0};
    Vector3 path_to_{0};
    bool path_found_ = false;
};

} // namespace engine
