#pragma once
// The simulation behind one world: a Bullet dynamics world holding the colliders, bodies and
// character controllers of that world's objects, stepped by the world's physics steps.
// It lives on a hidden object that survives scene loads and goes with its world.
// Internal to engine/physics; game code uses Physics.h and the components.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/Physics.h"

namespace engine {

class CharacterController;
class GameObject;
class Rigidbody;
class World;

// One Bullet collision object and the colliders it stands for.
struct PhysicsBody {
    enum class Kind { Static, Trigger, Character, Dynamic, Kinematic };

    Kind kind = Kind::Static;
    GameObject* owner = nullptr;
    Rigidbody* rigidbody = nullptr;            // Dynamic and Kinematic
    std::vector<Collider*> colliders;          // compound children in order; else exactly one
    std::vector<ColliderShape> shapes;         // one per collider
    std::unique_ptr<btCollisionShape> compound; // Dynamic and Kinematic: the body's shape, unless it is its one collider's
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> sweep;    // Character: the capsule grown by its skin
    int layer = 0;
    uint8_t search = 0;  // how far the broadphase looks for this body's pairs (set as it enters)
    uint64_t moved_step = 0; // the first step to see its collision object where it is now
    // The transform's pose as last copied in or written back.
    Vector3    position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3    scale{1};
    uint32_t   slot = 0;                          // its place in the scene's body list
    uint64_t   own_moves = 0;                     // Character: times its body moved in Bullet
    // Character: the last move's query and answer, reused while nothing it depends on changed.
    struct MoveMemo {
        bool valid = false;
        Vector3 centre{0}, motion{0}, end{0};
        int flags = 0, layer = 0;
        uint64_t world = 0, others = 0, matrix = 0, relayers = 0;
    } memo;
    // Character: the last exact sweeps of its capsule against convex bodies, with what each gave.
    struct SweepMemo {
        const btCollisionObject* object = nullptr;
        uint64_t version = 0;         // the scene's roster version: no shape was rebuilt since
        btTransform from, to, pose;   // the cast and the body's pose, compared to the bit
        btScalar entry = 0;           // the callback's nearest hit as the test began
        bool reported = false;        // whether the test handed the callback a hit
        btVector3 normal{0, 0, 0}, point{0, 0, 0};
        btScalar fraction = 0;
    };
    std::vector<SweepMemo> sweeps;
    uint32_t next_sweep = 0;
    Vector3    velocity_before{0};                // Dynamic: as the last step began
    // Kinematic: the two poses Bullet last took a velocity from, and that velocity.
    // What a step at rest reads comes first.
    struct KinematicMemo {
        bool valid = false;
        bool rest = false;      // the two poses were the same to the bit
        btScalar dt = 0;
        uint64_t step = 0;      // the step that last took the velocity
        btVector3 linear{0, 0, 0}, angular{0, 0, 0};
        btTransform from, to;
    } kinematic;
    // In Bullet's world; a body whose layer meets nothing stays out of it, for the casts alone.
    bool in_world = false;
    // The pose its broadphase box was last made for.
    bool aabb_valid = false;
    btTransform aabb_pose;

    bool IsRigid() const { return kind == Kind::Dynamic || kind == Kind::Kinematic; }
    btRigidBody* Rigid() const { return IsRigid() ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    // The collider behind a compound child index (or the only one).
    Collider* ColliderAt(int child) const;
    int IndexOf(const Collider* c) const;
};

class PhysicsScene final : public Component {
public:
    // The scene of a world; made on first use when `create`.
    static PhysicsScene* Of(World* world, bool create);
    static PhysicsScene* Current(bool create);
    // Scenes made while this is set run Bullet's own pair search and narrowphase throughout,
    // the reference the shortcuts are checked against.
    static inline bool plain_bullet = false;

    PhysicsScene();
    ~PhysicsScene() override;
    void OnDestroy() override;

    // Registration: the components call these from their enable and disable hooks.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb);
    // Builds an object's bodies again (shapes, kinematic switch, colliders coming and going).
    void Rebuild(GameObject& owner);
    // Mass, drag, gravity and sleep settings of a body in place.
    void ApplySettings(Rigidbody& rb);

    Vector3 Gravity() const { return gravity_; }
    void    SetGravity(const Vector3& gravity);

    // Copies poses, scales and layers from the transforms.
    void Sync();
    // Sync once per frame, before that frame's first query.
    void SyncIfStale();
    // One physics step: sync, simulate, write bodies back, then the callbacks.
    void Step(float dt);

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float max_distance, int mask,
                 bool triggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float max_distance, int mask,
                                       bool triggers);
    // Raycast, answered from `memo` while its arguments and what the cast can meet hold.
    bool Raycast(RaycastMemo& memo, const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                 float max_distance, int mask, bool triggers);
    bool RaycastCollider(const Collider& c, const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                         float max_distance);
    Bounds ColliderBounds(const Collider& c) const;
    int MoveCharacter(CharacterController& cc, const Vector3& motion, Vector3& velocity);

    btDiscreteDynamicsWorld& DynamicsWorld() { return *world_; }
    size_t BodyCount() const { return bodies_.size(); }

private:
    struct Entry {
        std::vector<Collider*> colliders;
        Rigidbody* rigidbody = nullptr;
        std::vector<PhysicsBody*> bodies;
    };
    struct Pair {
        Handle<Collider> a, b;
        bool trigger = false;
        std::vector<ContactPoint> contacts; // on b, normals from b towards a
    };
    using PairKey = std::pair<uint64_t, uint64_t>;

    void RemoveBodies(Entry& e);
    PhysicsBody* MakeOwnBody(Collider& c, GameObject& owner);
    PhysicsBody* MakeRigidBody(Rigidbody& rb, const std::vector<Collider*>& solids, GameObject& owner);
    // Both honour the one rule of who is in Bullet's world (see MeetsNothing); a layer or matrix
    // change takes a body out and puts it back, so it ends up on the side its layer now asks.
    void AddToWorld(PhysicsBody& b);
    void RemoveFromWorld(PhysicsBody& b);
    // A body no step can move whose layer touches no layer: no pair can ever hold it.
    static bool MeetsNothing(const PhysicsBody& b);
    // Bodies outside the world whose layer or matrix changed since the sync to meet something
    // enter it now, so a character moving before the next sync meets them.
    void AdmitRelayered();
    // The collision object's world transform for a pose.
    btTransform BodyTransform(const PhysicsBody& b, const Vector3& p, const Quaternion& r, const Vector3& s) const;
    btTransform ColliderWorldTransform(const Collider& c) const;
    void WriteBack();
    void DeliverEvents();
    void DropPairsOf(const Collider& c);

    World* world_owner_ = nullptr;
    int hook_ = 0;
    Vector3 gravity_{0, -9.81f, 0};
    uint64_t synced_frame_ = ~0ull;
    uint64_t matrix_version_ = 0;
    int simulated_ = 0;          // dynamic and kinematic bodies and triggers in the world
    uint64_t world_version_ = 0; // moves on whenever a body other than a character changes
    uint64_t character_moves_ = 0; // every move of a character's body
    // Per layer, every move of a body on it (characters and simulated bodies too); with the
    // roster, layer and matrix versions they add up to what a cast through a mask depends on.
    std::array<uint64_t, 32> layer_moves_{};
    uint64_t serial_ = 0; // this scene among all made, for the memos of casts
    uint64_t CastStamp(uint32_t mask) const;
    void NoteLayerMoved(int layer) {
        if (layer >= 0 && layer < 32) ++layer_moves_[static_cast<size_t>(layer)];
    }
    // Whether every body but `self` is as Bullet and the last sync saw it (layer, pose, parents).
    bool OthersAsSynced(const PhysicsBody& self) const;
    void NoteMoved(PhysicsBody& b);
    // The step the next simulation will be, counted by the dispatcher.
    uint64_t NextStep() const;
    // The capsule's sweep and push-out from `centre` by `motion`: the collision flags.
    int Slide(PhysicsBody& self, Vector3& centre, const Vector3& motion);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    bool plain_ = false;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::unordered_map<GameObject*, Entry> entries_;
    // Each body with what the per-frame polls compare, packed so a poll over hundreds of bodies
    // reads the objects' live layer and pose version without touching the bodies themselves.
    struct Slot {
        PhysicsBody* body;
        const GameObject* owner;
        const Transform* transform;
        int layer;              // as the broadphase last saw it
        uint32_t pose_version;  // the transform's PoseVersion as last copied in or written back
        PhysicsBody::Kind kind;
    };
    std::vector<Slot> bodies_;   // creation order
    std::vector<PhysicsBody*> query_only_; // the bodies kept out of Bullet's world, as they left it
    uint32_t query_only_layers_ = 0;       // their layers as they left it
    Slot& SlotOf(const PhysicsBody& b) { return bodies_[b.slot]; }

    // A cast's walk over the broadphase; casts whose mask lets few bodies through go over
    // those bodies alone, in the order Bullet's walk would meet them.
    void RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb, uint32_t mask,
                 bool triggers);
    // Bullet's convex sweep of a character's shape, over the bodies its layer can meet when few can.
    void SweepTest(PhysicsBody& self, const btConvexShape* shape, const btTransform& from, const btTransform& to,
                   btCollisionWorld::ConvexResultCallback& cb);
    // The collision objects a mask can let through, kept per mask while no body comes, goes or
    // changes layer; none when walking the tree is cheaper or a layer changed since the sync.
    const std::vector<btDbvtProxy*>* RayRoster(uint32_t mask, bool triggers);
    struct Roster {
        uint32_t mask = 0;
        bool triggers = false;
        bool worth = false;
        uint64_t version = ~0ull;
        std::vector<btDbvtProxy*> objects;
    };
    std::array<Roster, 6> rosters_;
    int next_roster_ = 0;
    uint64_t roster_version_ = 0;        // moves on whenever a body enters or leaves the world
    uint64_t synced_layer_changes_ = ~0ull; // the layer change count as of the last sync
    std::vector<std::pair<uint64_t, btDbvtProxy*>> ray_met_; // the leaves a walk meets, by walk order
    using KeyedPair = std::pair<PairKey, Pair>;
    std::vector<KeyedPair> pairs_;       // touching after the last step, by key
    // Each step's scratch, kept so the lists and their contact lists are not made anew.
    std::vector<KeyedPair> fresh_, last_;
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        const Pair* pair;
    };
    std::vector<Event> events_;
};

} // namespace engine
