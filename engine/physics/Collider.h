#pragma once
// Colliders: the shapes of a scene object as physics sees them. Box, sphere, capsule and static
// triangle meshes; a trigger collider only reports overlaps. A collider follows its object's
// world pose and lossy scale; `center` is an offset in the object's local space.
// Solid colliders on an object with a Rigidbody move with that body; all others stay where
// their transform puts them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

class btCollisionShape;
class btStridingMeshInterface;

namespace engine {

class PhysicsScene;
class Rigidbody;
struct PhysicsBody;

// A Bullet shape with the mesh data it refers to.
struct ColliderShape {
    std::unique_ptr<btCollisionShape>        shape;
    std::unique_ptr<btStridingMeshInterface> mesh;
    ColliderShape();
    ColliderShape(ColliderShape&&) noexcept;
    ColliderShape& operator=(ColliderShape&&) noexcept;
    ~ColliderShape();
};

class Collider : public Component {
    ENGINE_COMPONENT(Collider, Component)
public:
    ~Collider() override;

    bool IsTrigger() const { return is_trigger_; }
    void SetTrigger(bool trigger);
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);

    // World-space box around the collider as placed by its transform now; empty when the
    // collider is not enabled on an active object.
    Bounds GetBounds() const;
    // The body this collider moves with, if any.
    Rigidbody* AttachedRigidbody() const;
    // A ray against this collider alone.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float max_distance = Physics::kMaxCastDistance) const;

    void OnEnable() override;
    void OnDisable() override;

    // The shape at a lossy scale, centred on the collider's own origin (center not applied).
    virtual ColliderShape BuildShape(const Vector3& scale) const = 0;
    // Where the shape sits in world space.
    Vector3    WorldCenter() const;
    uint64_t   Serial() const { return serial_; }

protected:
    // Shape values changed: rebuild the simulation's copy.
    void ShapeChanged();

    bool    is_trigger_ = false;
    Vector3 center_{0};
    PhysicsScene* scene_ = nullptr;

private:
    friend class PhysicsScene;
    PhysicsBody*  body_ = nullptr;
    int           child_ = -1;   // index in a body's compound shape; -1 when the body is its own
    uint64_t      serial_ = 0;
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider, Collider)
public:
    const Vector3& Size() const { return size_; }
    void SetSize(const Vector3& size);
    ColliderShape BuildShape(const Vector3& scale) const override;

private:
    Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider, Collider)
public:
    float Radius() const { return radius_; }
    void  SetRadius(float radius);
    ColliderShape BuildShape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
};

// Direction of a capsule's axis in local space: 0 x, 1 y, 2 z.
class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider, Collider)
public:
    float Radius() const { return radius_; }
    float Height() const { return height_; }   // end to end, at least twice the radius
    int   Direction() const { return direction_; }
    void  SetRadius(float radius);
    void  SetHeight(float height);
    void  SetDirection(int direction);
    ColliderShape BuildShape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int   direction_ = 1;
};

// A static triangle mesh: vertices in local space, three indices per triangle. On a rigid body
// it only moves as a kinematic one.
class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider, Collider)
public:
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<int>&     Triangles() const { return triangles_; }
    // Triangles with an index outside the vertices are dropped with a logged error.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> triangles);
    ColliderShape BuildShape(const Vector3& scale) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int>     triangles_;
};

} // namespace engine
