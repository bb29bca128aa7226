/*
 * Forwards static physics calls to the current world's PhysicsScene, or to the shared LayerMatrix
 * for layer rules and names. Reads and casts look the scene up without creating it, so with none
 * they report a default or no hit; setting gravity creates it. Casts turn their trigger option
 * into a plain bool here, and the scene then copies in moved transforms once per frame before
 * casting. The trigger default is one process-wide flag, shared by all worlds.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Files.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

namespace {
bool& QueriesHitTriggersSlot() {
    static bool hit = true;
    return hit;
}
bool SeesTriggers(QueryTriggerInteraction q) {
    // UseGlobal is resolved at call time, so a changed default applies from the next cast; Ignore
    // falls through to false.
    return q == QueryTriggerInteraction::UseGlobal ? QueriesHitTriggersSlot() : q == QueryTriggerInteraction::Collide;
}
} // namespace

Vector3 Physics::Gravity() {
    PhysicsScene* scene = PhysicsScene::Current(false);
    return scene ? scene->Gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& gravity) {
    // The value lives in the scene, so one is made to hold it; with no current world the call does
    // nothing.
    if (PhysicsScene* scene = PhysicsScene::Current(true)) scene->SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() { return QueriesHitTriggersSlot(); }
void Physics::SetQueriesHitTriggers(bool hit) { QueriesHitTriggersSlot() = hit; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float max_distance, int layer_mask,
                      QueryTriggerInteraction triggers) {
    PhysicsScene* scene = PhysicsScene::Current(false);
    return scene && scene->Raycast(origin, direction, nullptr, max_distance, layer_mask, SeesTriggers(triggers));
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float max_distance,
                      int layer_mask, QueryTriggerInteraction triggers) {
    PhysicsScene* scene = PhysicsScene::Current(false);
    return scene && scene->Raycast(origin, direction, &hit, max_distance, layer_mask, SeesTriggers(triggers));
}

bool RaycastMemo::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float max_distance,
                          int layer_mask, QueryTriggerInteraction triggers) {
    PhysicsScene* scene = PhysicsScene::Current(false);
    // The scene compares the arguments and its change stamp with the memo, and refills it after a
    // real cast.
    return scene && scene->Raycast(*this, origin, direction, &hit, max_distance, layer_mask, SeesTriggers(triggers));
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float max_distance,
                                            int layer_mask, QueryTriggerInteraction triggers) {
    PhysicsScene* scene = PhysicsScene::Current(false);
    if (!scene) return {};
    return scene->RaycastAll(origin, direction, max_distance, layer_mask, SeesTriggers(triggers));
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layer_mask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Linecast(start, end, ignored, layer_mask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layer_mask,
                       QueryTriggerInteraction triggers) {
    Vector3 d = end - start;
    float len = glm::length(d);
    // Written as a negation so a NaN length is rejected along with coincident points.
    if (!(len > 0)) return false;
    // The direction stays unnormalised because the scene divides by its length. From (0,0,0) to
    // (3,0,4), len is 5, so the cast ends at the end point.
    return Raycast(start, d, hit, len, layer_mask, triggers);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The matrix stores which layers touch, hence the inversion here and in the getter.
    LayerMatrix::Get().Set(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !LayerMatrix::Get().Collides(layer1, layer2); }

int Physics::LayerCollisionMask(int layer) { return static_cast<int>(LayerMatrix::Get().Row(layer)); }

int Physics::NameToLayer(const std::string& name) { return LayerMatrix::Get().NameToLayer(name); }

std::string Physics::LayerToName(int layer) { return LayerMatrix::Get().LayerToName(layer); }

void Physics::ReloadLayerMatrix() { LayerMatrix::Get().LoadFile(Paths::ContentRoot() + "physics/layers.json"); }

void Physics::SyncTransforms() {
    // Runs even if this frame has already synced, unlike the check made by queries.
    if (PhysicsScene* scene = PhysicsScene::Current(false)) scene->Sync();
}

} // namespace engine
