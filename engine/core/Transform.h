#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
// Every scene object has exactly one, as its first component.
//
// The world pose is cached: a change marks the subtree below it dirty, and the next read
// recomputes only the dirty chain, so reading an unchanged object costs no matrix work. A read
// of the world rotation alone brings only the rotations (and scales) up to date, not the matrices.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
    ENGINE_COMPONENT(Transform, Component)
public:
    // Local values, relative to the parent.
    const Vector3&    LocalPosition() const { return local_position_; }
    const Quaternion& LocalRotation() const { return local_rotation_; }
    const Vector3&    LocalScale() const { return local_scale_; }
    void SetLocalPosition(const Vector3& p) { local_position_ = p; Changed(); }
    void SetLocalRotation(const Quaternion& r) { local_rotation_ = glm::normalize(r); Changed(); }
    void SetLocalScale(const Vector3& s) { local_scale_ = s; Changed(); }
    Vector3 LocalEulerAngles() const;
    void    SetLocalEulerAngles(const Vector3& degrees);

    // World values (inline: read many times a frame, and mostly clean).
    Vector3 Position() const {
        if (dirty_) Refresh();
        return Vector3(local_to_world_[3]);
    }
    Quaternion Rotation() const {
        if (dirty_ && !rotation_fresh_) RefreshRotation();
        return world_rotation_;
    }
    // Whoever reads the scale (pose syncing) reads the position next: a full refresh.
    Vector3 LossyScale() const {
        if (dirty_ && !rotation_fresh_) Refresh();
        return lossy_scale_;
    }
    void       SetPosition(const Vector3& p);
    void       SetRotation(const Quaternion& r);
    Vector3    EulerAngles() const;
    void       SetEulerAngles(const Vector3& degrees);
    void       SetPositionAndRotation(const Vector3& p, const Quaternion& r);

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    void    SetForward(const Vector3& f);

    const Matrix4x4& LocalToWorldMatrix() const;
    const Matrix4x4& WorldToLocalMatrix() const;

    // Counts the transforms gone that an animation drove: animations keep plain pointers to the
    // nodes they write and look them up again only when this moves.
    static uint64_t DrivenNodesGone() { return driven_nodes_gone_; }
    ~Transform() override;

    // Set whenever the world pose changes (its own or an ancestor's); whoever syncs poses
    // (physics, renderers) clears it after reading. Several readers compare PoseVersion, which
    // moves on with every change that reaches this transform.
    bool     HasChanged() const { return has_changed_; }
    void     SetHasChanged(bool changed);
    uint32_t PoseVersion() const { return pose_version_; }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;          // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;             // rotation and scale
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& euler_degrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    // Turns by `first`, then by `second`, both world rotations: the same result, bit for bit, as
    // SetRotation(first * Rotation()) then SetRotation(second * Rotation()), with the parent's
    // rotation read once and no world pose worked out in between (a bone bent every frame).
    void RotateInWorld(const Quaternion& first, const Quaternion& second);
    // RotateInWorld(Quat::AngleAxis(first_degrees, first_axis), Quat::AngleAxis(second_degrees,
    // second_axis)), bit for bit. A bone bent every frame mostly gets the same angles from the
    // same local rotation under the same parent rotation: it keeps the turns and the result.
    void TurnInWorld(float first_degrees, const Vector3& first_axis, float second_degrees, const Vector3& second_axis);
    void LookAt(const Vector3& target, const Vector3& up = Vector3(0, 1, 0));
    void LookAt(const Transform& target, const Vector3& up = Vector3(0, 1, 0));

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    // Keeps the world pose unless world_position_stays is false.
    void       SetParent(Transform* parent, bool world_position_stays = true);
    int        ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    // "Bip01/Spine": a path of child names below this transform; none when any step is missing.
    Transform* Find(const std::string& path) const;
    // Depth-first search of the whole subtree by name.
    Transform* FindDeep(const std::string& name) const;
    Transform* Root();
    bool       IsChildOf(const Transform& other) const;
    int        GetSiblingIndex() const;
    void       SetSiblingIndex(int index);
    void       SetAsFirstSibling() { SetSiblingIndex(0); }
    void       SetAsLastSibling();
    void       DetachChildren();
    // The names from the root down, joined by "/".
    std::string Path() const;

private:
    friend class Animation; // writes poses it has normalised itself
    friend class GameObject;
    friend class SceneFileLoader;
    friend class World;
    void RemoveChild(Transform* child);
    // Dirty implies a dirty subtree, so marking stops at the first dirty transform whose world
    // rotation is stale too (a fresh rotation implies fresh ones up the chain, not below).
    // Versions move as if every read had refreshed the whole pose.
    void MarkDirty();
    // A change of this transform's own pose: the animation that drives it hears of it.
    void Changed() {
        if (outside_writes_) ++*outside_writes_;
        MarkDirty();
    }
    void Refresh() const;
    void RefreshRotation() const;
    // The driving animation's own writes.
    void SetNormalizedLocalRotation(const Quaternion& r) { local_rotation_ = r; MarkDirty(); }
    void SetAnimatedPosition(const Vector3& p) { local_position_ = p; MarkDirty(); }
    void SetAnimatedScale(const Vector3& s) { local_scale_ = s; MarkDirty(); }

    Vector3    local_position_{0, 0, 0};
    Quaternion local_rotation_{1, 0, 0, 0};
    Vector3    local_scale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Matrix4x4  local_to_world_{1};
    mutable Matrix4x4  world_to_local_{1};
    mutable Quaternion world_rotation_{1, 0, 0, 0};
    mutable Vector3    lossy_scale_{1, 1, 1};
    mutable bool dirty_ = true;           // the world pose is stale
    mutable bool rotation_fresh_ = false; // while dirty: the world rotation and scale are up to date
    mutable bool inverse_dirty_ = true;
    // A child may have been refreshed since this was last marked: while false, every child is
    // wholly stale and marking need not visit them. Children join stale (new, or just marked).
    mutable bool fresh_below_ = false;
    bool has_changed_ = true;
    bool driven_ = false; // an animation writes this node
    // The counter of the animation that drives this node, moved on by every other change.
    uint32_t* outside_writes_ = nullptr;
    static inline uint64_t driven_nodes_gone_ = 0;
    uint32_t pose_version_ = 1;

    struct TurnMemo {
        float      first_degrees = 0, second_degrees = 0;
        Vector3    first_axis{0}, second_axis{0};
        Quaternion first{1, 0, 0, 0}, second{1, 0, 0, 0};
        bool       turns_valid = false;
        Quaternion local{1, 0, 0, 0}, parent{1, 0, 0, 0}, result{1, 0, 0, 0};
        bool       parented = false, result_valid = false;
    };
    std::unique_ptr<TurnMemo> turn_memo_; // made by the first TurnInWorld
};

} // namespace engine
