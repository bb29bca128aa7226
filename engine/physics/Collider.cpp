/*
 * Connects collider components to the physics scene and builds their Bullet shapes. Enabling a
 * collider adds it to its world's scene and disabling removes it; a setter that changes a value
 * asks the scene to rebuild the object. Each BuildShape bakes the lossy scale into the dimensions,
 * taking absolute values where a size must be positive, and leaves the center offset out.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// These members are defined here because the header only forward-declares the Bullet types, and
// unique_ptr needs the complete type to delete one.
ColliderShape::ColliderShape() = default;
ColliderShape::ColliderShape(ColliderShape&&) noexcept = default;
// Memberwise assignment replaces shape before mesh, so the old shape is gone before the mesh it
// refers to.
ColliderShape& ColliderShape::operator=(ColliderShape&&) noexcept = default;
// Without the explicit resets, members would be destroyed in reverse order of declaration, mesh
// first.
ColliderShape::~ColliderShape() {
    shape.reset(); // before the mesh it refers to
    mesh.reset();
}

namespace {
// Bullet's default margin, cut down for small shapes so they keep their size.
void FitMargin(btCollisionShape& shape, float smallest_half) {
    // A tenth of the smallest half extent, kept between 0.0001 and 0.04: a half of 0.1 gives 0.01,
    // while 0.5 would give 0.05 and is held at 0.04.
    shape.setMargin(std::min(0.04f, std::max(1e-4f, smallest_half * 0.1f)));
}
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
} // namespace

ENGINE_DEFINE_COMPONENT(Collider) {
    b.Field("is_trigger", &Collider::is_trigger_);
    b.Field("center", &Collider::center_);
}

Collider::~Collider() = default;

void Collider::OnEnable() {
    if (PhysicsScene* scene = PhysicsScene::Of(game_object->GetWorld(), true)) scene->AddCollider(*this);
}

void Collider::OnDisable() {
    if (scene_) scene_->RemoveCollider(*this);
}

// The whole object is rebuilt, since a collider may be one child of a compound shape. Outside a
// scene there is no copy to refresh.
void Collider::ShapeChanged() {
    if (scene_) scene_->Rebuild(*game_object);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == is_trigger_) return;
    is_trigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

Vector3 Collider::WorldCenter() const { return transform->TransformPoint(center_); }

Bounds Collider::GetBounds() const { return scene_ ? scene_->ColliderBounds(*this) : Bounds{}; }

// The simulated body's rigidbody comes first. Otherwise a Rigidbody on the same object counts, but
// only while it is active and enabled.
Rigidbody* Collider::AttachedRigidbody() const {
    if (body_ && body_->rigidbody) return body_->rigidbody;
    Rigidbody* rb = game_object ? game_object->GetComponent<Rigidbody>() : nullptr;
    return rb && rb->IsActiveAndEnabled() ? rb : nullptr;
}

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float max_distance) const {
    return scene_ && scene_->RaycastCollider(*this, origin, direction, hit, max_distance);
}

// Box -----------------------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(BoxCollider) { b.Field("size", &BoxCollider::size_); }

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::BuildShape(const Vector3& scale) const {
    // Negative scales are harmless and flat boxes keep a minimal thickness: size (2, 4, 0) at
    // scale (-1, 1, 1) gives halves (1, 2, 0.0001).
    Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(1e-4f));
    ColliderShape out;
    out.shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    FitMargin(*out.shape, std::min({half.x, half.y, half.z}));
    return out;
}

// Sphere --------------------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(SphereCollider) { b.Field("radius", &SphereCollider::radius_); }

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::BuildShape(const Vector3& scale) const {
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) becomes
    // 1.5.
    float k = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    ColliderShape out;
    out.shape = std::make_unique<btSphereShape>(std::max(1e-4f, std::fabs(radius_) * k));
    return out;
}

// Capsule -------------------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(CapsuleCollider) {
    b.Field("radius", &CapsuleCollider::radius_);
    b.Field("height", &CapsuleCollider::height_);
    b.Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Log::Warning("capsule direction must be 0, 1 or 2: ", direction);
        return;
    }
    direction_ = direction;
    ShapeChanged();
}

// The radius scales with the larger of the two axes across the capsule, the height with the axis
// along it. Radius 0.5 and height 2 along y at scale (1, 3, 2) give radius 1 and a cylinder of 6 -
// 2 = 4, because Bullet counts the caps separately. A capsule too short for its caps becomes a
// sphere.
ColliderShape CapsuleCollider::BuildShape(const Vector3& scale) const {
    // SetDirection refuses other values, but the bound field is checked again here and falls back
    // to y.
    int axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    float along = std::fabs(scale[axis]);
    float across = axis == 0 ? MaxAbs(scale.y, scale.z) : axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y);
    float r = std::max(1e-4f, std::fabs(radius_) * across);
    float cylinder = std::max(0.0f, std::fabs(height_) * along - 2 * r);
    ColliderShape out;
    if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 1) out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return out;
}

// Mesh ----------------------------------------------------------------------------------------

ENGINE_DEFINE_COMPONENT(MeshCollider) {
    b.Field("vertices", &MeshCollider::vertices_);
    b.Field("triangles", &MeshCollider::triangles_);
}

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
}

ColliderShape MeshCollider::BuildShape(const Vector3& scale) const {
    // The flags choose 32-bit indices, so large meshes fit, and three-component vertices.
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    const int n = static_cast<int>(vertices_.size());
    bool reported = false;
    // Leftover indices that do not fill a triangle are ignored: seven indices make two triangles.
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            // Only the first bad triangle is logged, though every bad one is skipped.
            if (!reported && game_object)
                Log::Error("mesh collider on ", game_object->name, ": triangle ", i / 3, " names a missing vertex");
            reported = true;
            continue;
        }
        auto v = [&](int k) { return btVector3(vertices_[k].x * scale.x, vertices_[k].y * scale.y, vertices_[k].z * scale.z); };
        // The last argument turns off merging of equal vertices, which would search the vertices
        // already added for each new one.
        mesh->addTriangle(v(a), v(b), v(c), false);
    }
    ColliderShape out;
    if (mesh->getNumTriangles() == 0) {
        // Nothing to hit; an empty mesh would upset Bullet's tree.
        out.shape = std::make_unique<btEmptyShape>();
        return out;
    }
    // The shape keeps a bare pointer to the mesh, so both must leave together. Moving the
    // unique_ptr does not change the mesh's address.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    out.mesh = std::move(mesh);
    return out;
}

} // namespace engine
