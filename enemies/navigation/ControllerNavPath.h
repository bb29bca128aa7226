#pragma once
// Moves a ground actor over the navigation mesh through the agent on its object: keeps the
// destination on a followed object (re-aimed every 0.25 s), sends it to a fixed point, switches
// agent-driven movement on and off, and carries the actor over off-mesh links on a jump arc,
// since the agent's own crossing is off.
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/math/Math.h"

namespace engine {
class NavMeshAgent;
class Transform;
} // namespace engine

class ControllerNavPath : public engine::Component {
    ENGINE_COMPONENT(ControllerNavPath, engine::Component)
public:
    static constexpr float kRepathInterval = 0.25f;
    static constexpr float kLandingBand = 0.3f;  // a crossing ends within this height of the link's end

    engine::Handle<engine::Transform> target;
    engine::NavMeshAgent* nav_agent = nullptr;
    float repath_interval = 0;
    float jump_height = 2;
    bool just_rush_to = false;

    void SetTarget(engine::Transform* follow);
    void SetTargetPosition(const engine::Vector3& point);
    void SetSpeed(float speed);
    float GetSpeed() const;
    // On: the agent drives position and rotation and walks its path; off: it stands still.
    void Catching(bool status);
    bool GetCatchingState() const;
    void StopNavMeshAgent();
    void PlayNavMeshAgent();
    bool IsOnOffMeshLink() const;
    // One crossing check, and the crossing when one is due.
    engine::Task LocomotionJumpLogic();

    // Whether a crossing is under way.
    bool Crossing() const { return crossing_; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::NavMeshAgent* Agent();
    engine::Task JumpLoop();
    bool crossing_ = false;
};

void RegisterNavPathTypes();
