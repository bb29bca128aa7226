#pragma once
// Scene physics as game code sees it: ray and line casts by layer mask, the layer-collision
// matrix, the world's gravity. Colliders, bodies and the character controller are components
// (Collider.h, Rigidbody.h, CharacterController.h); Bullet works underneath.
//
// Poses: a collider follows its object's transform. The world copies transforms into the
// simulation before every physics step and before the first query of each frame; code that
// moves an object and casts again in the same frame calls SyncTransforms first. Layers are read
// live by every query, so a layer changed at run time counts at once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3    point{0};
    Vector3    normal{0};
    float      distance = 0;
    Collider*  collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
    Transform* transform = nullptr;  // the collider's transform
    int        triangle_index = -1;  // mesh colliders: the triangle hit
};

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// A ray cast again and again with the same arguments (a camera standing still) keeps its last
// answer here and gives it again, without casting, while nothing the cast could meet changed:
// no body on the mask's layers moved, no body came or went, no layer or matrix changed. The
// answer is the cast's own, bit for bit.
class RaycastMemo {
public:
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float max_distance,
                 int layer_mask, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Casts answered from the memo so far.
    uint64_t Reused() const { return reused_; }

private:
    friend class PhysicsScene;
    bool       valid_ = false;
    bool       found_ = false;
    bool       triggers_ = false;
    int        mask_ = 0;
    float      max_distance_ = 0;
    Vector3    origin_{0}, direction_{0};
    uint64_t   scene_ = 0, stamp_ = 0;
    RaycastHit hit_;
    uint64_t   reused_ = 0;
};

class Physics {
public:
    static constexpr int   kAllLayers = -1;
    // Casts without a length stop here.
    static constexpr float kMaxCastDistance = 100000.0f;

    static Vector3 Gravity();
    static void    SetGravity(const Vector3& gravity);
    // The default for queries that say UseGlobal; true at start.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // First hit along the ray (direction need not be unit length).
    static bool Raycast(const Vector3& origin, const Vector3& direction, float max_distance = kMaxCastDistance,
                        int layer_mask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float max_distance = kMaxCastDistance, int layer_mask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray crosses, one hit each (its nearest), in no promised order.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float max_distance = kMaxCastDistance, int layer_mask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // First hit on the segment from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, int layer_mask = kAllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layer_mask = kAllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer-collision matrix, read from "physics/layers.json" under the content root the
    // first time physics runs. It decides which pairs of layers touch, trigger and collide;
    // casts use their own masks instead.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The layers that touch `layer`, one bit each.
    static int  LayerCollisionMask(int layer);
    // The layer names of the matrix file; -1 or "" when unknown.
    static int         NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // Reads the matrix file again (tests, a changed content root).
    static void ReloadLayerMatrix();

    // Copies every collider's transform into the simulation now.
    static void SyncTransforms();
};

} // namespace engine
