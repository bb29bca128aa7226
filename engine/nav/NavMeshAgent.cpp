#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr float kSnapReach = 5.0f;     // how far from the mesh a transform may be and still snap to it
constexpr float kMovedEpsilon = 1e-4f; // a transform further than this from where the agent put it was moved

// Agents holding a requested path not yet worked out; few at a time.
std::vector<NavMeshAgent*>& Requests() {
    static auto* requests = new std::vector<NavMeshAgent*>();  // never freed: agents may outlive statics
    return *requests;
}
} // namespace

ENGINE_DEFINE_COMPONENT(NavMeshAgent) {
    b.Field("speed", &NavMeshAgent::speed);
    b.Field("acceleration", &NavMeshAgent::acceleration);
    b.Field("angular_speed", &NavMeshAgent::angular_speed);
    b.Field("stopping_distance", &NavMeshAgent::stopping_distance);
    b.Field("radius", &NavMeshAgent::radius);
    b.Field("height", &NavMeshAgent::height);
    b.Field("auto_traverse_off_mesh_link", &NavMeshAgent::auto_traverse_off_mesh_link);
    b.Field("update_position", &NavMeshAgent::update_position);
    b.Field("update_rotation", &NavMeshAgent::update_rotation);
}

NavMesh* NavMeshAgent::Mesh() const { return NavMesh::Current(); }

NavMeshAgent::~NavMeshAgent() { DropRequest(); }

void NavMeshAgent::Awake() { position_ = written_ = transform->Position(); }

void NavMeshAgent::SettleRequests() {
    std::vector<NavMeshAgent*> pending;
    pending.swap(Requests());
    for (NavMeshAgent* agent : pending)
        if (agent->requested_) agent->SettleNow();
}

void NavMeshAgent::DropRequest() {
    if (!requested_) return;
    requested_ = false;
    auto& requests = Requests();
    if (auto it = std::find(requests.begin(), requests.end(), this); it != requests.end()) {
        *it = requests.back();
        requests.pop_back();
    }
}

void NavMeshAgent::SettleNow() {
    DropRequest();
    Repath();
}

void NavMeshAgent::OnEnable() {
    snapped_ = false;
    Snap();  // the mesh may come later in the scene file: then the first step snaps
}

void NavMeshAgent::OnDisable() {
    ResetPath();
    velocity_ = Vector3(0);
    current_speed_ = 0;
    on_link_ = false;
    crossing_ = false;
}

void NavMeshAgent::Update() { Step(Time::DeltaTime()); }

bool NavMeshAgent::Snap() {
    Settle();
    NavMesh* mesh = Mesh();
    if (!mesh) return false;
    snapped_ = true;
    auto nearest = mesh->NearestPoint(transform->Position(), kSnapReach);
    on_mesh_ = nearest.has_value();
    if (!on_mesh_) {
        Log::Warning("NavMeshAgent on \"", Name(), "\": no navigation mesh near ", transform->Position().x, ", ",
                     transform->Position().y, ", ", transform->Position().z);
        return false;
    }
    position_ = *nearest;
    if (update_position) Place(position_);
    else written_ = transform->Position();
    return true;
}

void NavMeshAgent::Place(const Vector3& p) {
    transform->SetPosition(p);
    written_ = transform->Position();
}

void NavMeshAgent::AdoptMovedTransform() {
    Vector3 moved = transform->Position() - written_;
    if (glm::dot(moved, moved) > kMovedEpsilon * kMovedEpsilon) Resync();
}

void NavMeshAgent::Resync() {
    Settle();
    Vector3 now = transform->Position();
    written_ = now;
    if (on_link_) {
        // The game is carrying the agent over the link: follow, off the mesh as it may be.
        position_ = now;
        return;
    }
    NavMesh* mesh = Mesh();
    auto nearest = mesh ? mesh->NearestPoint(now, kSnapReach) : std::nullopt;
    on_mesh_ = nearest.has_value();
    if (!on_mesh_) {
        has_path_ = false;
        return;
    }
    position_ = *nearest;
    if (has_path_) Repath();
}

bool NavMeshAgent::Repath() {
    NavMesh* mesh = Mesh();
    bool found = false;
    if (mesh && path_from_mesh_ == mesh->Id() && path_from_ == position_ && path_to_ == destination_) {
        // The same query on the same mesh gives the same path: an agent standing still re-aims often.
        found = path_found_;
    } else if (mesh) {
        found = mesh->FindPath(position_, destination_, path_) && !path_.corners.empty();
        path_from_mesh_ = mesh->Id();
        path_from_ = position_;
        path_to_ = destination_;
        path_found_ = found;
    }
    if (!found) {
        has_path_ = false;
        partial_ = false;
        return false;
    }
    has_path_ = true;
    partial_ = path_.status == NavPathStatus::Partial;
    corner_ = 1;
    crossing_ = false;
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& point) {
    if (!snapped_) Snap();
    AdoptMovedTransform();
    if (!on_mesh_ || !Mesh()) return false;
    // On a link the game is crossing, the new path starts from the link's end once it is completed.
    if (on_link_) {
        Settle();  // an earlier request was made for the old destination
        destination_ = point;
        return true;
    }
    DropRequest();  // this path replaces everything the requested one would have set
    destination_ = point;
    return Repath();
}

void NavMeshAgent::RequestDestination(const Vector3& point) {
    if (!snapped_) Snap();
    AdoptMovedTransform();
    if (!on_mesh_ || !Mesh()) return;
    if (on_link_) {
        Settle();
        destination_ = point;
        return;
    }
    destination_ = point;
    if (!requested_) {
        requested_ = true;
        Requests().push_back(this);
    }
}

void NavMeshAgent::ResetPath() {
    DropRequest();  // everything it would set is reset here
    has_path_ = false;
    partial_ = false;
    path_.corners.clear();
    path_from_mesh_ = 0;
    corner_ = 1;
    crossing_ = false;
}

float NavMeshAgent::RemainingDistance() const {
    Settle();
    if (!has_path_) return 0.0f;
    float total = 0.0f;
    Vector3 from = position_;
    for (size_t i = corner_; i < path_.corners.size(); ++i) {
        total += glm::distance(from, path_.corners[i].position);
        from = path_.corners[i].position;
    }
    return total;
}

void NavMeshAgent::SetUpdatePosition(bool on) {
    if (on == update_position) return;
    update_position = on;
    velocity_ = Vector3(0);
    current_speed_ = 0;
    if (!on) return;
    Resync();  // take over from wherever the transform was left
}

bool NavMeshAgent::Warp(const Vector3& point) {
    NavMesh* mesh = Mesh();
    auto nearest = mesh ? mesh->NearestPoint(point, kSnapReach) : std::nullopt;
    if (!nearest) return false;
    snapped_ = true;
    on_mesh_ = true;
    on_link_ = false;
    ResetPath();
    position_ = *nearest;
    Place(position_);
    return true;
}

OffMeshLinkData NavMeshAgent::CurrentOffMeshLinkData() const {
    if (!on_link_) return {};
    return {true, link_start_, link_end_};
}

void NavMeshAgent::CompleteOffMeshLink() {
    if (!on_link_) return;
    Settle();
    on_link_ = false;
    NavMesh* mesh = Mesh();
    auto nearest = mesh ? mesh->NearestPoint(link_end_, kSnapReach) : std::nullopt;
    position_ = nearest.value_or(link_end_);
    if (update_position) Place(position_);
    if (has_path_) Repath();
}

namespace {
// The rotation about the vertical that faces the flat unit direction (x, z), without trigonometry.
Quaternion FacingYaw(float x, float z) {
    float c = std::sqrt(std::max(0.0f, (1.0f + z) * 0.5f));
    float s = std::copysign(std::sqrt(std::max(0.0f, (1.0f - z) * 0.5f)), x);
    return Quaternion(c, 0.0f, s, 0.0f);  // w, x, y, z
}
} // namespace

void NavMeshAgent::Turn(const Vector3& direction, float dt) {
    float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (length < 1e-4f) return;
    float wx = direction.x / length, wz = direction.z / length;
    Vector3 facing = transform->Rotation() * Vector3(0, 0, 1);
    float flat = std::sqrt(facing.x * facing.x + facing.z * facing.z);
    float fx = flat > 1e-4f ? facing.x / flat : 0.0f, fz = flat > 1e-4f ? facing.z / flat : 1.0f;
    float cos_between = fx * wx + fz * wz;
    if (cos_between > 1.0f - 1e-7f) return;  // already facing the way: the common case while walking
    float limit = glm::radians(angular_speed) * dt;
    if (limit < float(M_PI) && cos_between < std::cos(limit)) {
        // Turn by the limit towards the wanted side.
        float sign = fz * wx - fx * wz >= 0.0f ? 1.0f : -1.0f;
        float sl = std::sin(limit) * sign, cl = std::cos(limit);
        wx = fx * cl + fz * sl;
        wz = fz * cl - fx * sl;
    }
    transform->SetRotation(FacingYaw(wx, wz));
}

void NavMeshAgent::Step(float dt) {
    if (!IsActiveAndEnabled()) return;
    if (!snapped_ && !Snap()) return;
    AdoptMovedTransform();
    // A standing agent leaves a requested path unworked.
    if (!update_position || is_stopped_ || on_link_ || !on_mesh_ || dt <= 0.0f || (Settle(), !has_path_)) {
        velocity_ = Vector3(0);
        if (dt > 0.0f) current_speed_ = 0;
        return;
    }

    current_speed_ = acceleration > 0 ? std::min(speed, current_speed_ + acceleration * dt) : speed;
    float move = current_speed_ * dt;
    if (stopping_distance > 0.0f) move = std::min(move, std::max(0.0f, RemainingDistance() - stopping_distance));
    const Vector3 before = position_;
    Vector3 heading(0);
    while (move > 0.0f && corner_ < path_.corners.size()) {
        const NavCorner& target = path_.corners[corner_];
        Vector3 to = target.position - position_;
        float distance = glm::length(to);
        if (distance > move) {
            heading = to / distance;
            position_ += heading * move;
            move = 0.0f;
            break;
        }
        if (distance > 0.0f) heading = to / distance;
        position_ = target.position;
        move -= distance;
        if (crossing_) {
            crossing_ = false;  // at the link's end
        } else if (target.link && corner_ + 1 < path_.corners.size()) {
            if (!auto_traverse_off_mesh_link) {
                on_link_ = true;
                link_start_ = target.position;
                link_end_ = path_.corners[corner_ + 1].position;
                ++corner_;
                break;
            }
            crossing_ = true;
        }
        ++corner_;
    }
    bool arrived = corner_ >= path_.corners.size() ||
                   (stopping_distance > 0.0f && !on_link_ && RemainingDistance() <= stopping_distance + 1e-3f);
    velocity_ = (position_ - before) / dt;
    if (arrived && !on_link_) {
        has_path_ = false;
        current_speed_ = 0;
        velocity_ = Vector3(0);
    }
    Place(position_);
    if (update_rotation) Turn(heading, dt);
}

} // namespace engine
