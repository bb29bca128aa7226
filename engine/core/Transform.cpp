/*
 * Stores a node's local pose and hierarchy links, and works out its world pose on demand. Setters
 * write local values, converting world input through the parent first, and then mark the node and
 * its refreshed descendants stale. Readers such as Position climb to the nearest up-to-date
 * ancestor and fill the mutable caches on the way back down. Marking and reading share dirty_,
 * rotation_fresh_ and fresh_below_, so code that fills a cache must also set the parent's
 * fresh_below_.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

ENGINE_DEFINE_COMPONENT(Transform) {}

Transform::~Transform() {
    if (driven_) ++driven_nodes_gone_;
}

void Transform::MarkDirty() {
    // A transform whose rotation alone was read counts as read: the change is a new version.
    if (dirty_ && !rotation_fresh_) return;
    dirty_ = true;
    rotation_fresh_ = false;
    inverse_dirty_ = true;
    has_changed_ = true;
    // Three writes after a full read, with nothing read in between, raise the version by 1: the
    // second and third return at the top.
    ++pose_version_;
    // Children already wholly stale (an animated rig's, mostly) are not visited, nor read when
    // none was refreshed since the last mark.
    if (!fresh_below_) return;
    fresh_below_ = false;
    for (Transform* c : children_)
        if (!c->dirty_ || c->rotation_fresh_) c->MarkDirty();
}

void Transform::RefreshRotation() const {
    if (!dirty_ || rotation_fresh_) return;
    if (parent_) {
        parent_->RefreshRotation();
        world_rotation_ = glm::normalize(parent_->world_rotation_ * local_rotation_);
        lossy_scale_ = parent_->lossy_scale_ * local_scale_;
        // Without this the parent's next MarkDirty would skip its children, and this node would go
        // on serving the old rotation.
        parent_->fresh_below_ = true;
    } else {
        world_rotation_ = local_rotation_;
        lossy_scale_ = local_scale_;
    }
    rotation_fresh_ = true;
}

void Transform::Refresh() const {
    if (!dirty_) return;
    // The parent first: nothing of this node's is held in registers across the climb.
    if (parent_) {
        parent_->Refresh();
        local_to_world_ = parent_->local_to_world_ * TRS(local_position_, local_rotation_, local_scale_);
        parent_->fresh_below_ = true;
    } else {
        local_to_world_ = TRS(local_position_, local_rotation_, local_scale_);
    }
    // Must run before dirty_ is cleared, because RefreshRotation returns at once on a clean node.
    RefreshRotation(); // the parent is fresh by now: only this node's rotation, if it is stale
    dirty_ = false;
    rotation_fresh_ = false;
    inverse_dirty_ = true;
}

// Clearing the flag on a stale pose would lose later changes: MarkDirty returns early on a wholly
// stale node and would not set has_changed_ again.
void Transform::SetHasChanged(bool changed) {
    // A reader clears the flag after syncing, so a clear pose goes with a clear flag.
    if (!changed) Refresh();
    has_changed_ = changed;
}

Vector3 Transform::LocalEulerAngles() const { return Quat::ToEuler(local_rotation_); }
void    Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(Quat::Euler(d)); }

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    Refresh();
    return local_to_world_;
}

const Matrix4x4& Transform::WorldToLocalMatrix() const {
    Refresh();
    if (inverse_dirty_) {
        world_to_local_ = glm::inverse(local_to_world_);
        inverse_dirty_ = false;
    }
    return world_to_local_;
}

void Transform::SetPosition(const Vector3& p) {
    // The parent's inverse matrix undoes its position, rotation and scale together: world x 10
    // under an unrotated parent at x 4 with scale 2 is stored as 3.
    local_position_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Changed();
}

void Transform::SetRotation(const Quaternion& r) {
    local_rotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * r) : glm::normalize(r);
    Changed();
}

Vector3 Transform::EulerAngles() const { return Quat::ToEuler(Rotation()); }
void    Transform::SetEulerAngles(const Vector3& d) { SetRotation(Quat::Euler(d)); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::Forward() const { return Rotation() * Vector3(0, 0, 1); }
Vector3 Transform::Right() const { return Rotation() * Vector3(1, 0, 0); }
Vector3 Transform::Up() const { return Rotation() * Vector3(0, 1, 0); }
void    Transform::SetForward(const Vector3& f) { SetRotation(Quat::LookRotation(f)); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocalMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& d) const { return Rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(LocalToWorldMatrix() * Vector4(v, 0.0f)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const { return Vector3(WorldToLocalMatrix() * Vector4(v, 0.0f)); }

// The delta is in world units either way. Space::Self only turns it by the node's rotation, so a
// node scaled by 3 still moves 2 for a delta of length 2.
void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::World) SetPosition(Position() + delta);
    else SetPosition(Position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quat::Euler(euler);
    if (space == Space::Self) SetLocalRotation(local_rotation_ * q);
    else SetRotation(q * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self) SetLocalRotation(local_rotation_ * Quat::AngleAxis(degrees, axis));
    else SetRotation(Quat::AngleAxis(degrees, axis) * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

namespace {

// What Rotation() and SetRotation() work out, step by step.
Quaternion TurnedLocal(Quaternion local, const Quaternion* parent, const Quaternion& first, const Quaternion& second) {
    if (!parent) return glm::normalize(second * glm::normalize(first * local));
    const Quaternion to_local = glm::inverse(*parent);
    // Each normalize mirrors one in RefreshRotation or SetRotation. Merging the two turns or
    // dropping a step could change the low bits, and the result has to match the two separate
    // calls exactly.
    local = glm::normalize(to_local * (first * glm::normalize(*parent * local)));
    return glm::normalize(to_local * (second * glm::normalize(*parent * local)));
}

} // namespace

void Transform::RotateInWorld(const Quaternion& first, const Quaternion& second) {
    const Quaternion parent = parent_ ? parent_->Rotation() : Quaternion(1, 0, 0, 0);
    local_rotation_ = TurnedLocal(local_rotation_, parent_ ? &parent : nullptr, first, second);
    Changed();
}

void Transform::TurnInWorld(float first_degrees, const Vector3& first_axis, float second_degrees,
                            const Vector3& second_axis) {
    if (!turn_memo_) turn_memo_ = std::make_unique<TurnMemo>();
    TurnMemo& m = *turn_memo_;
    if (!m.turns_valid || !SameBits(m.first_degrees, first_degrees) || !SameBits(m.second_degrees, second_degrees) ||
        !SameBits(m.first_axis, first_axis) || !SameBits(m.second_axis, second_axis)) {
        m.first_degrees = first_degrees;
        m.second_degrees = second_degrees;
        m.first_axis = first_axis;
        m.second_axis = second_axis;
        m.first = Quat::AngleAxis(first_degrees, first_axis);
        m.second = Quat::AngleAxis(second_degrees, second_axis);
        m.turns_valid = true;
        m.result_valid = false;
    }
    const bool parented = parent_ != nullptr;
    const Quaternion parent = parented ? parent_->Rotation() : Quaternion(1, 0, 0, 0);
    // The stored result serves only when the local rotation is back at its value from before the
    // last turn, as when an animation rewrites it each frame; otherwise the turns are applied
    // again on top. parented is compared too, because TurnedLocal takes other steps for a root
    // than for a child of an unrotated parent.
    if (!m.result_valid || m.parented != parented || !SameBits(m.local, local_rotation_) ||
        (parented && !SameBits(m.parent, parent))) {
        m.local = local_rotation_;
        m.parent = parent;
        m.parented = parented;
        m.result = TurnedLocal(local_rotation_, parented ? &parent : nullptr, m.first, m.second);
        m.result_valid = true;
    }
    local_rotation_ = m.result;
    Changed();
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - Position();
    if (Vec::SqrMagnitude(d) < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, up));
}

void Transform::LookAt(const Transform& target, const Vector3& up) { LookAt(target.Position(), up); }

void Transform::SetParent(Transform* parent, bool world_position_stays) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so the node and its descendants are all refused; a
    // loop would make the climb in Root endless.
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("cannot parent ", Name(), " under its own child");
            return;
        }
    }
    // Read while the old parent is still linked. Position also refreshes the node fully, so the
    // Changed below finds it clean and moves its version.
    Vector3 pos = Position();
    Quaternion rot = Rotation();
    Vector3 scale = LossyScale();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // The node has to join wholly stale: the new parent's fresh_below_ may be false, and its next
    // mark would then pass over this child. This also drops the pose cached under the old parent.
    Changed();
    if (world_position_stays) {
        SetPosition(pos);
        SetRotation(rot);
        Vector3 ps = parent_ ? parent_->LossyScale() : Vector3(1);
        // Dividing by the parent's scale restores the world scale: 6 under a parent at 2 is stored
        // as 3. On an axis where the parent's scale is 0, the world value is stored undivided.
        SetLocalScale(Vector3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                              ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    GameObject* g = game_object;
    bool parent_active = !parent_ || parent_->game_object->ActiveInHierarchy();
    g->SetActiveInHierarchy(g->ActiveSelf() && parent_active);
}

void Transform::RemoveChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : current->children_)
                if (c->game_object->name == part && !c->game_object->IsDestroyPending()) {
                    // The first live match is final: if two children are called Bip01 and only the
                    // second has a Spine, "Bip01/Spine" finds nothing.
                    next = c;
                    break;
                }
            current = next;
        }
        start = end + 1;
    }
    return const_cast<Transform*>(current);
}

// Each child is tested before its own subtree, and that subtree before the next sibling. Unlike
// Find, this can return an object that is waiting to be destroyed.
Transform* Transform::FindDeep(const std::string& n) const {
    for (Transform* c : children_) {
        if (c->game_object->name == n) return c;
        if (Transform* t = c->FindDeep(n)) return t;
    }
    return nullptr;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts places after this node is taken out: in A, B, C, moving A to 1 gives B, A,
    // C. SetAsLastSibling relies on the clamp, passing 3 here and landing at 2.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
    // Loops over a copy, since each SetParent call erases from children_.
    for (Transform* c : std::vector<Transform*>(children_)) c->SetParent(nullptr);
}

std::string Transform::Path() const {
    std::string p = game_object->name;
    for (const Transform* t = parent_; t; t = t->parent_) p = t->game_object->name + "/" + p;
    return p;
}

} // namespace engine
