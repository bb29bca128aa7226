/*
 * Leads an actor after a target through a NavMeshAgent and carries it over off-mesh links by hand.
 * The methods reach the agent through Agent(), which binds it on first use, so they work before
 * Awake and do nothing when there is none. Catching switches the movement on and off, and the
 * agent's own update-position flag serves as that state. Update renews the destination, while
 * JumpLoop waits beside it for a link to cross.
 */
#include "enemies/navigation/ControllerNavPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

ENGINE_DEFINE_COMPONENT(ControllerNavPath) {
    b.Field("jump_height", &ControllerNavPath::jump_height);
}

void RegisterNavPathTypes() { (void)ControllerNavPath::StaticType(); }

// The setup below runs once, at binding, so later calls do not undo what Catching has set. A
// failed lookup is not remembered: the next call tries again and can find an agent added since.
engine::NavMeshAgent* ControllerNavPath::Agent() {
    if (nav_agent) return nav_agent;
    nav_agent = GetComponent<engine::NavMeshAgent>();
    if (!nav_agent) return nullptr;
    // The owner decides when the actor moves: until then the agent neither moves nor turns it.
    nav_agent->SetUpdatePosition(false);
    nav_agent->SetUpdateRotation(false);
    // LocomotionJumpLogic makes the crossing, so the agent must wait at the link instead of
    // passing it by itself.
    nav_agent->auto_traverse_off_mesh_link = false;
    nav_agent->Stop();
    return nav_agent;
}

// Bound as early as possible: the owner may set the speed at its own first frame.
void ControllerNavPath::Awake() { Agent(); }

void ControllerNavPath::Start() {
    Agent();
    StartCoroutine(JumpLoop());
}

engine::Task ControllerNavPath::JumpLoop() {
    // The crossing's own first check, made here so a frame without one starts no inner task. The
    // scheduler asks it where the loop would have been resumed, once a frame, without a resume.
    auto due = [this] { return IsOnOffMeshLink() && GetCatchingState(); };
    for (;;) {
        if (!due()) co_await engine::WaitUntil(due);
        co_await LocomotionJumpLogic();
        // A crossing can return without waiting at all; without this line the loop could then spin
        // within one frame.
        co_await engine::NextFrame();
    }
}

void ControllerNavPath::Update() {
    repath_interval += engine::Time::DeltaTime();
    if (repath_interval < kRepathInterval) return;
    engine::NavMeshAgent* agent = Agent();
    engine::Transform* follow = target.Get();
    if (follow && !just_rush_to && agent && agent->IsActiveAndEnabled()) agent->RequestDestination(follow->Position());
    // Reset even when no request was made, so after a pause the next one may take up to a full
    // interval.
    repath_interval = 0;
}

// Asks for a path at once instead of waiting for Update. Null only clears the target: the agent
// keeps its last destination.
void ControllerNavPath::SetTarget(engine::Transform* follow) {
    target = follow;
    if (!follow) return;
    if (engine::NavMeshAgent* agent = Agent()) agent->RequestDestination(follow->Position());
}

// While a target is set, the next renewal in Update replaces this point unless just_rush_to is
// set.
void ControllerNavPath::SetTargetPosition(const engine::Vector3& point) {
    if (engine::NavMeshAgent* agent = Agent()) agent->RequestDestination(point);
}

void ControllerNavPath::SetSpeed(float speed) {
    if (engine::NavMeshAgent* agent = Agent()) agent->SetSpeed(speed);
}

float ControllerNavPath::GetSpeed() const {
    // Binding on first use changes the object, hence the cast in this const getter.
    auto* agent = const_cast<ControllerNavPath*>(this)->Agent();
    return agent ? agent->Speed() : 0.0f;
}

void ControllerNavPath::Catching(bool status) {
    engine::NavMeshAgent* agent = Agent();
    if (!agent) return;
    agent->SetUpdatePosition(status);
    agent->SetUpdateRotation(status);
    if (status) agent->Resume();
    else agent->Stop();
}

bool ControllerNavPath::GetCatchingState() const {
    auto* agent = const_cast<ControllerNavPath*>(this)->Agent();
    return agent && agent->UpdatePosition();
}

void ControllerNavPath::StopNavMeshAgent() {
    if (engine::NavMeshAgent* agent = Agent()) agent->SetEnabled(false);
}

void ControllerNavPath::PlayNavMeshAgent() {
    if (engine::NavMeshAgent* agent = Agent()) agent->SetEnabled(true);
}

// Without a target this is false even on a link, so no jump starts.
bool ControllerNavPath::IsOnOffMeshLink() const {
    auto* agent = const_cast<ControllerNavPath*>(this)->Agent();
    return target.Get() && agent && agent->IsOnOffMeshLink();
}

engine::Task ControllerNavPath::LocomotionJumpLogic() {
    engine::NavMeshAgent* agent = Agent();
    if (!IsOnOffMeshLink() || !GetCatchingState()) co_return;
    agent->Stop();
    const engine::Vector3 end = agent->CurrentOffMeshLinkData().end_pos;
    // The arc starts where the actor stands, not at the link's own start.
    const engine::Vector3 start = transform->Position();
    float t = 0;
    crossing_ = true;
    // Only the height is tested, and before the first step: ends of nearly equal height skip the
    // arc, and the line after the loop covers what distance remains.
    while (std::fabs(transform->Position().y - end.y) > kLandingBand) {
        t += engine::Time::DeltaTime();
        engine::Vector3 p = glm::mix(start, end, std::clamp(t, 0.0f, 1.0f));
        // A sine hump on a straight line, one second from end to end. From height 0 to -4 with
        // jump_height 2, t = 0.5 gives -2 + 2 = 0.
        p.y += jump_height * std::sin(t * 3.14159f);
        transform->SetPosition(p);
        co_await engine::NextFrame();
    }
    transform->SetPosition(end);
    // Takes the agent off the link before it resumes, so JumpLoop does not find the same crossing
    // due again.
    agent->CompleteOffMeshLink();
    agent->Resume();
    crossing_ = false;
}
