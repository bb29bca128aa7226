#include "engine/physics/PhysicsScene.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/LayerChanges.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BulletPool.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Before any world is made; Bullet's trees are walked by their links and boxes alone, never by
// where their nodes sit in memory, so where its blocks come from changes nothing it does.
const bool kPooled = (bullet_pool::Install(), true);

// The order in which Bullet's walks over its two trees reach two leaves: one tree after the other,
// each depth first with the second child before the first.
bool TreeWalkedBefore(const btDbvtProxy* a, const btDbvtProxy* b, bool fixed_tree_first) {
    const bool fixed_a = a->stage == btDbvtBroadphase::STAGECOUNT, fixed_b = b->stage == btDbvtBroadphase::STAGECOUNT;
    if (fixed_a != fixed_b) return fixed_tree_first ? fixed_a : fixed_b;
    const btDbvtNode* path_a[64];
    const btDbvtNode* path_b[64];
    int na = 0, nb = 0;
    for (const btDbvtNode* n = a->leaf; n && na < 64; n = n->parent) path_a[na++] = n;
    for (const btDbvtNode* n = b->leaf; n && nb < 64; n = n->parent) path_b[nb++] = n;
    // From the root down to where the paths part.
    while (na > 1 && nb > 1 && path_a[na - 2] == path_b[nb - 2]) {
        --na;
        --nb;
    }
    if (na < 2 || nb < 2) return false;
    return path_a[na - 1]->childs[1] == path_a[na - 2];
}

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

PhysicsBody* BodyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

Vector3 AbsScale(const Vector3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

bool IsDescendantOf(const GameObject& object, const GameObject& ancestor) {
    for (Transform* t = object.transform; t; t = t->Parent())
        if (t == ancestor.transform) return true;
    return false;
}

// Whether two bodies may touch at all: other objects, layers the matrix lets touch, and either a
// trigger (triggers see every collider) or a dynamic body (nothing else answers contacts).
bool PairAllowed(const PhysicsBody& a, const PhysicsBody& b) {
    if (a.owner == b.owner || a.colliders.empty() || b.colliders.empty()) return false;
    if (!LayerMatrix::Get().Collides(a.layer, b.layer)) return false;
    using K = PhysicsBody::Kind;
    if (a.kind == K::Trigger || b.kind == K::Trigger) return true;
    return a.kind == K::Dynamic || b.kind == K::Dynamic;
}

class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        PhysicsBody* a = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        PhysicsBody* b = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        return a && b && PairAllowed(*a, *b);
    }
};

// How far the broadphase looks for new pairs when a body's box moves. Only triggers and dynamic
// bodies touch anything, so a moved static, kinematic or character body needs to meet those
// alone, and a body on a layer that touches no layer meets nothing.
enum class Search : uint8_t { Everything, Seekers, Nothing };

Search SearchFor(const PhysicsBody& b) {
    using K = PhysicsBody::Kind;
    if (b.colliders.empty() || LayerMatrix::Get().Row(b.layer) == 0) return Search::Nothing;
    return b.kind == K::Trigger || b.kind == K::Dynamic ? Search::Everything : Search::Seekers;
}

void RosterWalk(const std::vector<btDbvtProxy*>& roster, const btVector3& from, const btVector3& aabb_min,
                const btVector3& aabb_max, btBroadphaseRayCallback& walk, std::vector<std::pair<uint64_t, btDbvtProxy*>>& met);
void RosterBoxWalk(const std::vector<btDbvtProxy*>& roster, const btVector3& aabb_min, const btVector3& aabb_max,
                   btBroadphaseAabbCallback& cb, std::vector<std::pair<uint64_t, btDbvtProxy*>>& met);

// Bullet's tree broadphase, with the pair search of a moved box cut down to the bodies that can
// pair with it. The trees, and so every query, stay exactly Bullet's; the pairs found and the
// order they are added in stay the same too.
class PairingBroadphase final : public btDbvtBroadphase {
public:
    btBroadphaseProxy* createProxy(const btVector3& mn, const btVector3& mx, int shape_type, void* user, int group,
                                   int mask, btDispatcher* dispatcher) override {
        auto* proxy = static_cast<btDbvtProxy*>(
            btDbvtBroadphase::createProxy(mn, mx, shape_type, user, group, mask, dispatcher));
        PhysicsBody* b = BodyOf(static_cast<btCollisionObject*>(user));
        const Search search = b ? SearchFor(*b) : Search::Everything;
        if (b) b->search = static_cast<uint8_t>(search);
        if (search == Search::Everything) seekers_.push_back(proxy);
        return proxy;
    }

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        auto it = std::find(seekers_.begin(), seekers_.end(), proxy);
        if (it != seekers_.end()) seekers_.erase(it);
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }

    void setAabb(btBroadphaseProxy* absproxy, const btVector3& mn, const btVector3& mx,
                 btDispatcher* dispatcher) override {
        auto* proxy = static_cast<btDbvtProxy*>(absproxy);
        PhysicsBody* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        const Search search = b ? static_cast<Search>(b->search) : Search::Everything;
        if (search == Search::Everything) {
            btDbvtBroadphase::setAabb(absproxy, mn, mx, dispatcher);
            return;
        }
        // Bullet's own update with its search held back: whether it would have searched shows
        // in the clean-up flag it raises.
        const bool cleanup = m_needcleanup;
        m_needcleanup = false;
        m_deferedcollide = true;
        btDbvtBroadphase::setAabb(absproxy, mn, mx, dispatcher);
        m_deferedcollide = false;
        const bool searched = m_needcleanup;
        m_needcleanup = cleanup || searched;
        if (!searched) return;
        if (search == Search::Seekers) PairWithSeekers(proxy);
        CountMet(proxy);
    }

    // Bullet's box update for a box that did not change, of a proxy in the moving tree: its fat
    // box still holds it, so the tree and the pairs stay as they are and only the proxy's place
    // on the stage lists (which the tree's upkeep reads) moves on. Other proxies take the full update.
    void Refresh(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
        auto* proxy = static_cast<btDbvtProxy*>(absproxy);
        if (proxy->stage == STAGECOUNT) {
            setAabb(absproxy, btVector3(proxy->m_aabbMin), btVector3(proxy->m_aabbMax), dispatcher);
            return;
        }
        ++m_updates_call;
        Unlink(proxy, m_stageRoots[proxy->stage]);
        proxy->stage = m_stageCurrent;
        proxy->links[0] = nullptr;
        proxy->links[1] = m_stageRoots[m_stageCurrent];
        if (m_stageRoots[m_stageCurrent]) m_stageRoots[m_stageCurrent]->links[0] = proxy;
        m_stageRoots[m_stageCurrent] = proxy;
    }

    // While set, walks over the tree go over these bodies alone, in the tree's order: the step's
    // sweeps of fast bodies and a character's overlap test, which can meet no other.
    const std::vector<btDbvtProxy*>* sweep_roster = nullptr;
    const std::vector<btDbvtProxy*>* box_roster = nullptr;

    void aabbTest(const btVector3& aabb_min, const btVector3& aabb_max, btBroadphaseAabbCallback& cb) override {
        if (!box_roster) {
            btDbvtBroadphase::aabbTest(aabb_min, aabb_max, cb);
            return;
        }
        RosterBoxWalk(*box_roster, aabb_min, aabb_max, cb, met_);
    }

    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& cb, const btVector3& aabb_min,
                 const btVector3& aabb_max) override {
        if (!sweep_roster) {
            btDbvtBroadphase::rayTest(from, to, cb, aabb_min, aabb_max);
            return;
        }
        RosterWalk(*sweep_roster, from, aabb_min, aabb_max, cb, met_);
    }

    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        // Bullet's clean-up of parted pairs looks at as many pairs as its searches met boxes,
        // and at every pair once that count reaches their number.
        if (saturated_) m_newpairs = std::max(m_newpairs, m_paircache->getNumOverlappingPairs());
        saturated_ = false;
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    }

private:
    static void Unlink(btDbvtProxy* item, btDbvtProxy*& list) {
        if (item->links[0]) item->links[0]->links[1] = item->links[1];
        else list = item->links[1];
        if (item->links[1]) item->links[1]->links[0] = item->links[0];
    }

    // Bullet's pair search walks the fixed tree, then the moving one.
    static bool WalkedBefore(const btDbvtProxy* a, const btDbvtProxy* b) { return TreeWalkedBefore(a, b, true); }

    // The boxes Bullet's search would have met, counted as Bullet counts them, until the count
    // reaches the number of pairs (this search's new ones included): past that the clean-up
    // looks at every pair whatever the count, as each later pair comes with a count of its own.
    void CountMet(const btDbvtProxy* proxy) {
        if (saturated_) return;
        const btDbvtNode* leaf = proxy->leaf;
        const int enough = m_paircache->getNumOverlappingPairs();
        for (int set = 1; set >= 0; --set) {
            if (!m_sets[set].m_root) continue;
            count_stack_.clear();
            count_stack_.push_back(m_sets[set].m_root);
            while (!count_stack_.empty()) {
                const btDbvtNode* node = count_stack_.back();
                count_stack_.pop_back();
                if (node == leaf || !Intersect(node->volume, leaf->volume)) continue;
                if (node->isinternal()) {
                    count_stack_.push_back(node->childs[0]);
                    count_stack_.push_back(node->childs[1]);
                } else if (++m_newpairs >= enough) {
                    saturated_ = true;
                    return;
                }
            }
        }
    }

    void PairWithSeekers(btDbvtProxy* proxy) {
        found_.clear();
        const btDbvtVolume& volume = proxy->leaf->volume;
        for (btDbvtProxy* other : seekers_)
            if (other != proxy && Intersect(other->leaf->volume, volume)) found_.push_back(other);
        if (found_.size() > 1) std::sort(found_.begin(), found_.end(), WalkedBefore);
        for (btDbvtProxy* other : found_) {
            btDbvtProxy* pa = other;
            btDbvtProxy* pb = proxy;
            if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
            m_paircache->addOverlappingPair(pa, pb);
        }
    }

    std::vector<btDbvtProxy*> seekers_;
    std::vector<btDbvtProxy*> found_;
    std::vector<std::pair<uint64_t, btDbvtProxy*>> met_;
    std::vector<const btDbvtNode*> count_stack_;
    bool saturated_ = false; // the searches since the last clean-up met at least as many boxes as there are pairs
};

// Bullet skips pairs of two resting objects; a trigger must still see a static collider.
class Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, bool plain) : btCollisionDispatcher(config) {
        if (!plain) setNearCallback(NearCallback);
    }
    bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
        PhysicsBody* a = BodyOf(o0);
        PhysicsBody* b = BodyOf(o1);
        if (!a || !b || !PairAllowed(*a, *b)) return false;
        if (a->kind == PhysicsBody::Kind::Trigger || b->kind == PhysicsBody::Kind::Trigger) return true;
        return btCollisionDispatcher::needsCollision(o0, o1);
    }
    uint64_t step = 0; // the step whose pairs are being tested

private:
    // A trigger box resting on or in another box that did not move either (zones on the floor)
    // would give the same points again: what the last test left in the pair stands.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (pair.m_algorithm && o0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
            o1->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            PhysicsBody* a = BodyOf(o0);
            PhysicsBody* b = BodyOf(o1);
            const uint64_t now = static_cast<Dispatcher&>(dispatcher).step;
            if (a && b && a->kind != PhysicsBody::Kind::Dynamic && b->kind != PhysicsBody::Kind::Dynamic &&
                a->moved_step < now && b->moved_step < now && dispatcher.needsCollision(o0, o1))
                return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
};

// Plain values compare whole; a transform only in what Bullet sets of it.
using engine::SameBits;
bool SameBits(const btTransform& a, const btTransform& b) {
    // The three values of each vector, not the fourth Bullet leaves unset.
    auto same = [](const btVector3& x, const btVector3& y) { return std::memcmp(&x[0], &y[0], 3 * sizeof(btScalar)) == 0; };
    return same(a.getOrigin(), b.getOrigin()) && same(a.getBasis()[0], b.getBasis()[0]) &&
           same(a.getBasis()[1], b.getBasis()[1]) && same(a.getBasis()[2], b.getBasis()[2]);
}

bool IdentityBasis(const btTransform& t) {
    static const btMatrix3x3 identity = btMatrix3x3::getIdentity();
    for (int i = 0; i < 3; ++i)
        if (std::memcmp(&t.getBasis()[i][0], &identity[i][0], 3 * sizeof(btScalar)) != 0) return false;
    return true;
}

// Bullet works out every kinematic body's velocity from its last two poses each step; most of a
// crowd stands still for many steps, and the same two poses give the same velocity again.
class Simulation final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    bool plain = false;
    std::vector<btRigidBody*> kinematic; // the kinematic bodies in the world, kept by the scene
    // Every body a fast body's sweep this step can meet (set by the scene before the step), or none.
    const std::vector<btDbvtProxy*>* sweep_roster = nullptr;

    // Bullet's box update of one object, remembering the pose it was made for.
    void UpdateAabb(btCollisionObject* o) {
        updateSingleAabb(o);
        if (PhysicsBody* b = BodyOf(o)) {
            b->aabb_pose = o->getWorldTransform();
            b->aabb_valid = true;
        }
    }

    // Bumped by the scene whenever an object enters or leaves the world.
    uint64_t objects_version = 0;

    // Bullet makes the boxes of every active object again each step; a kinematic body or a
    // character still where its box was made for gets the same box, so Bullet is handed it
    // without working it out from the shape again. A static collider or trigger sleeps from the
    // start and only a forced wake-up, which is asked of rigid bodies alone, would wake it: the
    // walk goes over the other objects alone, in the world's order.
    void updateAabbs() override {
        if (plain || m_forceUpdateAllAabbs) {
            btDiscreteDynamicsWorld::updateAabbs();
            return;
        }
        if (wakeable_version_ != objects_version || wakeable_of_ != m_collisionObjects.size()) {
            wakeable_.clear();
            for (int i = 0; i < m_collisionObjects.size(); ++i)
                if (!NeverWakes(m_collisionObjects[i])) wakeable_.push_back(m_collisionObjects[i]);
            wakeable_version_ = objects_version;
            wakeable_of_ = m_collisionObjects.size();
        }
        for (btCollisionObject* o : wakeable_) {
            if (!o->isActive()) continue;
            PhysicsBody* b = BodyOf(o);
            if (b && b->aabb_valid && o->isStaticOrKinematicObject() && SameBits(o->getWorldTransform(), b->aabb_pose)) {
                static_cast<PairingBroadphase*>(m_broadphasePairCache)->Refresh(o->getBroadphaseHandle(), m_dispatcher1);
                continue;
            }
            UpdateAabb(o);
        }
    }

private:
    // Read from the object alone: a static collider or trigger is a plain collision object; a
    // rigid body without mass is static too, but can be woken.
    static bool NeverWakes(const btCollisionObject* o) {
        return o->isStaticObject() && o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT &&
               o->getActivationState() == ISLAND_SLEEPING;
    }
    std::vector<btCollisionObject*> wakeable_;
    uint64_t wakeable_version_ = ~0ull;
    int wakeable_of_ = -1;

protected:
    // Bullet sweeps a sphere along each fast body's step, before the collision detection and
    // again as it moves the body, over the whole tree; the sweep hears of no body its filters
    // turn away, so walking those it can meet in the tree's order gives the same.
    void createPredictiveContacts(btScalar dt) override {
        Sweeping sweeping(*this);
        btDiscreteDynamicsWorld::createPredictiveContacts(dt);
    }
    void integrateTransforms(btScalar dt) override {
        Sweeping sweeping(*this);
        btDiscreteDynamicsWorld::integrateTransforms(dt);
    }
    struct Sweeping {
        explicit Sweeping(Simulation& s)
            : broadphase(s.plain ? nullptr : static_cast<PairingBroadphase*>(s.m_broadphasePairCache)) {
            if (broadphase) broadphase->sweep_roster = s.sweep_roster;
        }
        ~Sweeping() {
            if (broadphase) broadphase->sweep_roster = nullptr;
        }
        PairingBroadphase* broadphase;
    };

    // With nothing Bullet moves itself in the world (kinematic bodies that never sleep, static
    // colliders, triggers and characters alone), its islands, solver, integration and sleep
    // upkeep have nothing to change: the step is the collision detection that the trigger
    // pairs and the queries read.
    void internalSingleStepSimulation(btScalar dt) override {
        if (plain || !OnlyKinematic()) {
            btDiscreteDynamicsWorld::internalSingleStepSimulation(dt);
            return;
        }
        if (m_internalPreTickCallback) (*m_internalPreTickCallback)(this, dt);
        btDispatcherInfo& info = getDispatchInfo();
        info.m_timeStep = dt;
        info.m_stepCount = 0;
        info.m_debugDraw = getDebugDrawer();
        // Also lets go of the predictive contacts a body gone since the last step left.
        createPredictiveContacts(dt);
        performDiscreteCollisionDetection();
        getSolverInfo().m_timeStep = dt;
        if (m_internalTickCallback) (*m_internalTickCallback)(this, dt);
    }

    bool OnlyKinematic() const {
        if (m_constraints.size() != 0 || m_actions.size() != 0) return false;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            const btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isKinematicObject() || body->getActivationState() != DISABLE_DEACTIVATION) return false;
        }
        return true;
    }

    void saveKinematicState(btScalar dt) override {
        if (plain) {
            btDiscreteDynamicsWorld::saveKinematicState(dt);
            return;
        }
        // Each kinematic body is handled on its own: walking the scene's list of them instead of
        // every collision object gives the same.
        for (btRigidBody* body : kinematic) {
            if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
            PhysicsBody* b = BodyOf(body);
            if (!b || body->getMotionState() || dt == btScalar(0)) {
                body->saveKinematicState(dt);
                continue;
            }
            PhysicsBody::KinematicMemo& memo = b->kinematic;
            const uint64_t step = static_cast<const Dispatcher*>(m_dispatcher1)->step;
            // Still at rest where the last step left it: that step made the last pose the
            // interpolation one and set the interpolation velocities, which nothing touched
            // since, so only the velocities the solver writes back are set again.
            if (memo.valid && memo.rest && memo.dt == dt && b->moved_step <= memo.step) {
                body->setLinearVelocity(memo.linear);
                body->setAngularVelocity(memo.angular);
                memo.step = step;
                continue;
            }
            const btTransform& from = body->getInterpolationWorldTransform();
            const btTransform& to = body->getWorldTransform();
            if (memo.valid && memo.dt == dt && SameBits(from, memo.from) && SameBits(to, memo.to)) {
                body->setLinearVelocity(memo.linear);
                body->setAngularVelocity(memo.angular);
                body->setInterpolationLinearVelocity(memo.linear);
                body->setInterpolationAngularVelocity(memo.angular);
                body->setInterpolationWorldTransform(to);
                memo.step = step;
                continue;
            }
            memo.from = from;
            memo.to = to;
            memo.dt = dt;
            memo.rest = SameBits(from, to);
            memo.step = step;
            body->saveKinematicState(dt);
            memo.linear = body->getLinearVelocity();
            memo.angular = body->getAngularVelocity();
            memo.valid = true;
        }
    }
};

// What a cast lets through: the body's live layer against the mask, triggers when asked.
bool QueryAccepts(const btCollisionObject* o, uint32_t mask, bool triggers) {
    PhysicsBody* b = BodyOf(o);
    if (!b || b->colliders.empty()) return false;
    if (b->kind == PhysicsBody::Kind::Trigger && !triggers) return false;
    return (mask >> b->owner->Layer()) & 1u;
}

// Bullet's per-hit report, turned into ours.
RaycastHit MakeHit(const btCollisionWorld::LocalRayResult& r, bool normal_in_world, const btVector3& from,
                   const btVector3& to, float length) {
    RaycastHit hit;
    PhysicsBody* b = BodyOf(r.m_collisionObject);
    int child = -1, triangle = -1;
    if (r.m_localShapeInfo) {
        if (r.m_localShapeInfo->m_shapePart < 0) child = r.m_localShapeInfo->m_triangleIndex;
        else triangle = r.m_localShapeInfo->m_triangleIndex;
    }
    hit.collider = b->ColliderAt(child);
    hit.rigidbody = b->rigidbody;
    hit.transform = hit.collider ? hit.collider->transform : nullptr;
    hit.triangle_index = triangle;
    btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit.normal = FromBt(n.fuzzyZero() ? n : n.normalized());
    hit.point = FromBt(from.lerp(to, r.m_hitFraction));
    hit.distance = r.m_hitFraction * length;
    return hit;
}

// Bullet's default ray against convex shapes is off by centimetres at a few metres; the GJK one
// is exact to a fraction of a millimetre.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

struct ClosestRay final : btCollisionWorld::RayResultCallback {
    ClosestRay(const btVector3& f, const btVector3& t, float len, uint32_t m, bool trig)
        : from(f), to(t), length(len), mask(m), triggers(trig) {
        m_flags = kRayFlags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = MakeHit(r, normal_in_world, from, to, length);
        return r.m_hitFraction;
    }
    btVector3 from, to;
    float length;
    uint32_t mask;
    bool triggers;
    RaycastHit hit;
};

struct AllRays final : btCollisionWorld::RayResultCallback {
    AllRays(const btVector3& f, const btVector3& t, float len, uint32_t m, bool trig)
        : from(f), to(t), length(len), mask(m), triggers(trig) {
        m_flags = kRayFlags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        m_collisionObject = r.m_collisionObject;
        RaycastHit h = MakeHit(r, normal_in_world, from, to, length);
        // One hit per collider: a mesh reports every triangle it crosses.
        auto it = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& o) { return o.collider == h.collider; });
        if (it == hits.end()) hits.push_back(h);
        else if (h.distance < it->distance) *it = h;
        return m_closestHitFraction;
    }
    btVector3 from, to;
    float length;
    uint32_t mask;
    bool triggers;
    std::vector<RaycastHit> hits;
};

// The segment against one box in its own frame (slab test): the entry fraction and the world
// normal of the face entered. A segment starting inside reports nothing, as Bullet's does.
bool RayBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
    const btTransform inv = pose.inverse();
    const btVector3 f = inv * from;
    const btVector3 d = inv * to - f;
    btScalar t_in = -BT_LARGE_FLOAT, t_out = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (f[i] < -half[i] || f[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - f[i]) / d[i], t1 = (half[i] - f[i]) / d[i];
        btScalar face = -1; // entering through the negative face
        if (t0 > t1) {
            std::swap(t0, t1);
            face = 1;
        }
        if (t0 > t_in) {
            t_in = t0;
            axis = i;
            sign = face;
        }
        t_out = std::min(t_out, t1);
    }
    if (axis < 0 || t_in > t_out || t_in < 0 || t_in > 1) return false;
    btVector3 local(0, 0, 0);
    local[axis] = sign;
    fraction = t_in;
    normal = pose.getBasis() * local;
    return true;
}

// Whether the segment misses the box or first meets it beyond `fraction` of its length.
bool EntersBeyond(const btVector3& mn, const btVector3& mx, const btVector3& from, const btVector3& to,
                  btScalar fraction) {
    const btVector3 d = to - from;
    btScalar t_in = 0, t_out = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (from[i] < mn[i] || from[i] > mx[i]) return true;
            continue;
        }
        btScalar t0 = (mn[i] - from[i]) / d[i], t1 = (mx[i] - from[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        t_in = std::max(t_in, t0);
        t_out = std::min(t_out, t1);
        if (t_in > t_out) return true;
    }
    return t_in > fraction;
}

// The nearest the segment p0-p1 comes to the segment a-b, in double so the bound below cannot
// round below the true gap.
double SegmentGap(const btVector3& p0, const btVector3& p1, const btVector3& a, const btVector3& b) {
    auto v = [](const btVector3& x) { return std::array<double, 3>{x.x(), x.y(), x.z()}; };
    auto dot = [](const std::array<double, 3>& x, const std::array<double, 3>& y) {
        return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
    };
    const auto P = v(p0), Q = v(a);
    std::array<double, 3> d1, d2, r;
    for (int i = 0; i < 3; ++i) {
        d1[i] = double(p1[i]) - P[i];
        d2[i] = double(b[i]) - Q[i];
        r[i] = P[i] - Q[i];
    }
    const double aa = dot(d1, d1), ee = dot(d2, d2), f = dot(d2, r);
    double s = 0, t = 0;
    if (ee <= 1e-18) {
        s = aa <= 1e-18 ? 0 : std::clamp(-dot(d1, r) / aa, 0.0, 1.0);
    } else {
        const double c = dot(d1, r), bb = dot(d1, d2), denom = aa * ee - bb * bb;
        s = denom > 1e-18 * aa * ee ? std::clamp((bb * f - c * ee) / denom, 0.0, 1.0) : 0.0;
        t = (bb * s + f) / ee;
        if (t < 0) {
            t = 0;
            s = aa <= 1e-18 ? 0 : std::clamp(-c / aa, 0.0, 1.0);
        } else if (t > 1) {
            t = 1;
            s = aa <= 1e-18 ? 0 : std::clamp((bb - c) / aa, 0.0, 1.0);
        }
    }
    double gap2 = 0;
    for (int i = 0; i < 3; ++i) {
        const double g = r[i] + d1[i] * s - d2[i] * t;
        gap2 += g * g;
    }
    return std::sqrt(gap2);
}

// Whether Bullet's exact ray test of the shape certainly reports nothing: every part is a sphere
// or capsule the segment passes well clear of. Bullet's test counts a hit within a millimetre of
// the surface; the clearance asked here is ten times that.
bool ClearOfRound(const btCollisionShape* shape, const btTransform& pose, const btVector3& from, const btVector3& to) {
    const int type = shape->getShapeType();
    if (type == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        const int n = compound->getNumChildShapes();
        if (n == 0) return false;
        for (int i = 0; i < n; ++i)
            if (!ClearOfRound(compound->getChildShape(i), pose * compound->getChildTransform(i), from, to))
                return false;
        return true;
    }
    btVector3 a = pose.getOrigin(), b = a;
    btScalar radius = 0;
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        radius = static_cast<const btSphereShape*>(shape)->getRadius();
    } else if (type == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        btVector3 half(0, 0, 0);
        half[capsule->getUpAxis()] = capsule->getHalfHeight();
        a = pose * half;
        b = pose * -half;
        radius = capsule->getRadius();
    } else {
        return false;
    }
    const double reach = double(from.length()) + double(to.length()) + double(radius);
    return SegmentGap(from, to, a, b) > double(radius) + 0.01 + 1e-5 * reach;
}

// The direction set-up Bullet's own casts give their broadphase callback.
void AimAlong(btBroadphaseRayCallback& cb, const btVector3& move) {
    const btVector3 dir = move.normalized();
    for (int k = 0; k < 3; ++k) {
        cb.m_rayDirectionInverse[k] = dir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[k];
        cb.m_signs[k] = cb.m_rayDirectionInverse[k] < 0;
    }
    cb.m_lambda_max = dir.dot(move);
}

// Bullet's ray walk over the broadphase, with boxes (nearly every collider in a level) met by
// the slab test instead of the GJK cast, which costs several times more per box.
struct BoxFastRay final : btBroadphaseRayCallback {
    BoxFastRay(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& cb, bool prune)
        : from(f), to(t), result(cb), prune_beyond_hit(prune) {
        from_pose.setIdentity();
        from_pose.setOrigin(from);
        to_pose.setIdentity();
        to_pose.setOrigin(to);
        AimAlong(*this, to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Bullet walks the tree in no order of distance: a collider whose box starts beyond the
        // nearest hit so far cannot give a nearer one, so its shape test is skipped. Bodies
        // Bullet moves itself are left to it: their boxes trail them until the next step.
        if (prune_beyond_hit && result.m_closestHitFraction < 1 && object->isStaticOrKinematicObject() &&
            EntersBeyond(proxy->m_aabbMin, proxy->m_aabbMax, from, to, result.m_closestHitFraction))
            return true;
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        Test(object);
        return true;
    }
    // The ray against one object's shape, as the walk tests each object it lets through.
    void Test(btCollisionObject* object) {
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            // Enemies are capsules: a ray passing by one skips Bullet's iterative test.
            if (prune_beyond_hit && ClearOfRound(shape, object->getWorldTransform(), from, to)) return;
            btCollisionWorld::rayTestSingle(from_pose, to_pose, object, shape, object->getWorldTransform(), result);
            return;
        }
        btScalar fraction = 1;
        btVector3 normal;
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        if (RayBox(object->getWorldTransform(), half, from, to, fraction, normal) &&
            fraction < result.m_closestHitFraction) {
            btCollisionWorld::LocalRayResult r(object, nullptr, normal, fraction);
            result.addSingleResult(r, true);
        }
    }
    btVector3 from, to;
    btTransform from_pose, to_pose;
    btCollisionWorld::RayResultCallback& result;
    bool prune_beyond_hit;
};

// Bullet's ray walk goes through the moving tree, then the fixed one.
bool RayWalkedBefore(const btDbvtProxy* a, const btDbvtProxy* b) { return TreeWalkedBefore(a, b, false); }

// Passes a convex test's report on to the caller's callback and keeps a copy of it.
struct RecordingSweep final : btCollisionWorld::ConvexResultCallback {
    RecordingSweep(btCollisionWorld::ConvexResultCallback& r, PhysicsBody::SweepMemo& m) : real(r), memo(m) {
        m_closestHitFraction = real.m_closestHitFraction;
        m_collisionFilterGroup = real.m_collisionFilterGroup;
        m_collisionFilterMask = real.m_collisionFilterMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return real.needsCollision(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        memo.reported = true;
        memo.normal = r.m_hitNormalLocal;
        memo.point = r.m_hitPointLocal;
        memo.fraction = r.m_hitFraction;
        const btScalar out = real.addSingleResult(r, normal_in_world);
        m_closestHitFraction = real.m_closestHitFraction;
        return out;
    }
    btCollisionWorld::ConvexResultCallback& real;
    PhysicsBody::SweepMemo& memo;
};

// Bullet's convex sweep over the broadphase, one body at a time. A character standing still
// asks the same of the floor every frame: the exact test of its capsule against a convex body
// depends on the two shapes, the cast, the body's pose and the nearest hit so far alone, so a
// repeat of all of them hands the callback what the test gave last time.
struct SweepWalk final : btBroadphaseRayCallback {
    SweepWalk(const btConvexShape* s, const btTransform& f, const btTransform& t,
              btCollisionWorld::ConvexResultCallback& cb, std::vector<PhysicsBody::SweepMemo>* m, uint32_t* next,
              uint64_t v)
        : shape(s), from(f), to(t), result(cb), memos(m), next_memo(next), version(v) {
        AimAlong(*this, to.getOrigin() - from.getOrigin());
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* other = object->getCollisionShape();
        if (!memos || !other->isConvex()) {
            btCollisionWorld::objectQuerySingle(shape, from, to, object, other, object->getWorldTransform(), result, 0);
            return true;
        }
        PhysicsBody::SweepMemo* memo = Find(object);
        if (memo) {
            Replay(*memo, object);
            return true;
        }
        memo = &Slot(object);
        RecordingSweep recording(result, *memo);
        btCollisionWorld::objectQuerySingle(shape, from, to, object, other, object->getWorldTransform(), recording, 0);
        return true;
    }
    PhysicsBody::SweepMemo* Find(const btCollisionObject* object) {
        for (PhysicsBody::SweepMemo& m : *memos)
            if (m.object == object && m.version == version && SameBits(m.pose, object->getWorldTransform()) &&
                SameBits(m.from, from) && SameBits(m.to, to) && SameBits(m.entry, result.m_closestHitFraction))
                return &m;
        return nullptr;
    }
    // A move's sweeps (a slide takes up to four) each meet a few bodies: the last dozen tests are kept.
    PhysicsBody::SweepMemo& Slot(const btCollisionObject* object) {
        constexpr size_t kKept = 12;
        PhysicsBody::SweepMemo* m = nullptr;
        if (memos->size() < kKept) m = &memos->emplace_back();
        else m = &(*memos)[(*next_memo)++ % kKept];
        m->reported = false;
        m->object = object;
        m->version = version;
        m->from = from;
        m->to = to;
        m->pose = object->getWorldTransform();
        m->entry = result.m_closestHitFraction;
        return *m;
    }
    void Replay(const PhysicsBody::SweepMemo& m, const btCollisionObject* object) {
        if (!m.reported) return;
        btVector3 normal = m.normal, point = m.point;
        btCollisionWorld::LocalConvexResult r(object, nullptr, normal, point, m.fraction);
        result.addSingleResult(r, true);
    }
    const btConvexShape* shape;
    btTransform from, to;
    btCollisionWorld::ConvexResultCallback& result;
    std::vector<PhysicsBody::SweepMemo>* memos;
    uint32_t* next_memo;
    uint64_t version;
};

// Where Bullet's walk meets a leaf, as a number that sorts in walk order: the moving tree before
// the fixed one, then the path from the root, the second child (walked first) before the first.
// False for a path too deep to fit.
bool WalkKey(const btDbvtProxy* proxy, uint64_t& key) {
    bool first_child[64];
    int depth = 0;
    for (const btDbvtNode* n = proxy->leaf; n->parent; n = n->parent) {
        if (depth == 63) return false;
        first_child[depth++] = n->parent->childs[0] == n;
    }
    key = proxy->stage == btDbvtBroadphase::STAGECOUNT ? uint64_t(1) << 63 : 0;
    for (int level = 0; level < depth; ++level)
        if (first_child[depth - 1 - level]) key |= uint64_t(1) << (62 - level);
    return true;
}

// Sorts the leaves a walk meets into the order Bullet's walk meets them.
void InWalkOrder(std::vector<std::pair<uint64_t, btDbvtProxy*>>& met) {
    if (met.size() < 2) return;
    bool keyed = true;
    for (auto& [key, proxy] : met) keyed = keyed && WalkKey(proxy, key);
    if (keyed) {
        std::sort(met.begin(), met.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    } else {
        std::sort(met.begin(), met.end(), [](const auto& a, const auto& b) { return RayWalkedBefore(a.second, b.second); });
    }
}

// The leaves of `roster` Bullet's walk would reach, in the order it reaches them: a leaf's box
// test passing means every box above it passes too, as each holds the boxes below it.
void RosterWalk(const std::vector<btDbvtProxy*>& roster, const btVector3& from, const btVector3& aabb_min,
                const btVector3& aabb_max, btBroadphaseRayCallback& walk, std::vector<std::pair<uint64_t, btDbvtProxy*>>& met) {
    met.clear();
    for (btDbvtProxy* proxy : roster) {
        // As Bullet's walk tests a node: grown by the cast shape's box.
        btVector3 bounds[2] = {proxy->leaf->volume.Mins() - aabb_max, proxy->leaf->volume.Maxs() - aabb_min};
        btScalar tmin = 1.f, lambda_min = 0.f;
        if (btRayAabb2(from, walk.m_rayDirectionInverse, walk.m_signs, bounds, tmin, lambda_min, walk.m_lambda_max))
            met.emplace_back(0, proxy);
    }
    InWalkOrder(met);
    for (const auto& m : met) walk.process(m.second);
}

// The leaves of `roster` whose boxes Bullet's box query would reach, in the order it reaches them:
// the same walk as a ray's, each node tested for overlap with the box.
void RosterBoxWalk(const std::vector<btDbvtProxy*>& roster, const btVector3& aabb_min, const btVector3& aabb_max,
                   btBroadphaseAabbCallback& cb, std::vector<std::pair<uint64_t, btDbvtProxy*>>& met) {
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabb_min, aabb_max);
    met.clear();
    for (btDbvtProxy* proxy : roster)
        if (Intersect(proxy->leaf->volume, bounds)) met.emplace_back(0, proxy);
    InWalkOrder(met);
    for (const auto& m : met) cb.process(m.second);
}

// Turns a direction and a length into a Bullet segment; false for a cast that cannot hit.
bool CastSegment(const Vector3& origin, const Vector3& direction, float max_distance, btVector3& from, btVector3& to,
                 float& length) {
    float mag = glm::length(direction);
    if (!(mag > 1e-12f) || !std::isfinite(mag) || !(max_distance > 0) || !std::isfinite(origin.x + origin.y + origin.z))
        return false;
    length = std::min(max_distance, Physics::kMaxCastDistance);
    from = ToBt(origin);
    to = ToBt(origin + direction / mag * length);
    return true;
}

// Bullet's damping scales velocity by (1 - d)^dt; drag scales it by 1 / (1 + drag x dt) per step.
float DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    float keep = std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

// Every query asks for the current world's scene: the last answer is kept.
struct LastScene {
    World* world = nullptr;
    PhysicsScene* scene = nullptr;
};
LastScene& Last() {
    static LastScene last;
    return last;
}

std::unordered_map<World*, PhysicsScene*>& Scenes() {
    static std::unordered_map<World*, PhysicsScene*> scenes;
    return scenes;
}

// The component as a collision listener, or none. The cross-cast is slow and every touching
// pair asks it of every component both sides carry each step, so the answer (the listener's
// offset in the object) is kept per most-derived type: the few types a step meets sit in a
// small table searched first, the rest in a map behind it.
CollisionListener* ListenerOf(Component* c) {
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = kNone;
    };
    static std::array<Known, 16> recent;
    static size_t next_recent = 0;
    static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    if (!c) return nullptr;
    const std::type_info* type = &typeid(*c);
    std::ptrdiff_t offset = kNone;
    const Known* hit = nullptr;
    for (const Known& k : recent)
        if (k.type == type) {
            hit = &k;
            break;
        }
    if (hit) {
        offset = hit->offset;
    } else {
        auto it = offsets.find(type);
        if (it == offsets.end()) {
            auto* listener = dynamic_cast<CollisionListener*>(c);
            it = offsets.emplace(type, listener ? reinterpret_cast<char*>(listener) - reinterpret_cast<char*>(c) : kNone)
                     .first;
        }
        offset = it->second;
        recent[next_recent] = {type, offset};
        next_recent = (next_recent + 1) % recent.size();
    }
    if (offset == kNone) return nullptr;
    return reinterpret_cast<CollisionListener*>(reinterpret_cast<char*>(c) + offset);
}

} // namespace

// PhysicsBody ---------------------------------------------------------------------------------

Collider* PhysicsBody::ColliderAt(int child) const {
    if (colliders.empty()) return nullptr;
    if (child >= 0 && child < static_cast<int>(colliders.size())) return colliders[child];
    return colliders.front();
}

int PhysicsBody::IndexOf(const Collider* c) const {
    for (size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i] == c) return static_cast<int>(i);
    return -1;
}

// Lifetime ------------------------------------------------------------------------------------

PhysicsScene* PhysicsScene::Of(World* world, bool create) {
    if (!world) return nullptr;
    if (Last().world == world) return Last().scene;
    auto& scenes = Scenes();
    if (auto it = scenes.find(world); it != scenes.end()) {
        Last() = {world, it->second};
        return it->second;
    }
    if (!create) return nullptr;
    GameObject* holder = world->CreateObject("PhysicsScene");
    world->DontDestroyOnLoad(holder);
    auto* scene = static_cast<PhysicsScene*>(holder->AddComponentInstance(std::make_unique<PhysicsScene>()));
    scene->world_owner_ = world;
    scenes[world] = scene;
    scene->hook_ = world->AddFrameHook(FramePhase::PhysicsStep, [scene] { scene->Step(Time::FixedDeltaTime()); });
    return scene;
}

PhysicsScene* PhysicsScene::Current(bool create) { return Of(World::Current(), create); }

PhysicsScene::PhysicsScene() {
    static uint64_t scenes_made = 0;
    serial_ = ++scenes_made;
    plain_ = plain_bullet;
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(config_.get(), plain_bullet);
    if (plain_) broadphase_ = std::make_unique<btDbvtBroadphase>();
    else broadphase_ = std::make_unique<PairingBroadphase>();
    filter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    auto simulation = std::make_unique<Simulation>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    simulation->plain = plain_;
    world_ = std::move(simulation);
    // Resting colliders keep their boxes; moved ones are updated one by one in Sync.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(gravity_));
    matrix_version_ = LayerMatrix::Get().Version();
}

PhysicsScene::~PhysicsScene() {
    if (Last().scene == this) Last() = {};
    for (Slot& slot : bodies_) {
        RemoveFromWorld(*slot.body);
        delete slot.body;
    }
    bodies_.clear();
}

void PhysicsScene::OnDestroy() {
    // The world is going (or someone destroyed the holder): let go of every component.
    for (auto& [owner, e] : entries_) {
        for (Collider* c : e.colliders) {
            c->scene_ = nullptr;
            c->body_ = nullptr;
        }
        if (e.rigidbody) {
            e.rigidbody->scene_ = nullptr;
            e.rigidbody->body_ = nullptr;
        }
    }
    entries_.clear();
    pairs_.clear();
    if (world_owner_) {
        world_owner_->RemoveFrameHook(hook_);
        Scenes().erase(world_owner_);
        if (Last().scene == this) Last() = {};
        world_owner_ = nullptr;
    }
}

// Registration --------------------------------------------------------------------------------

void PhysicsScene::AddCollider(Collider& c) {
    Entry& e = entries_[c.game_object];
    if (std::find(e.colliders.begin(), e.colliders.end(), &c) != e.colliders.end()) return;
    // Serials outlive a scene: a collider enabled again in a later one keeps its own.
    static uint64_t next_serial = 1;
    if (!c.serial_) c.serial_ = next_serial++;
    c.scene_ = this;
    e.colliders.push_back(&c);
    Rebuild(*c.game_object);
}

void PhysicsScene::RemoveCollider(Collider& c) {
    auto it = entries_.find(c.game_object);
    c.scene_ = nullptr;
    c.body_ = nullptr;
    DropPairsOf(c);
    if (it == entries_.end()) return;
    auto& list = it->second.colliders;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    Rebuild(*c.game_object);
}

void PhysicsScene::AddRigidbody(Rigidbody& rb) {
    Entry& e = entries_[rb.game_object];
    if (e.rigidbody && e.rigidbody != &rb) {
        Log::Warning("a second Rigidbody on ", rb.game_object->name, " is ignored");
        return;
    }
    rb.scene_ = this;
    e.rigidbody = &rb;
    Rebuild(*rb.game_object);
}

void PhysicsScene::RemoveRigidbody(Rigidbody& rb) {
    auto it = entries_.find(rb.game_object);
    if (it == entries_.end() || it->second.rigidbody != &rb) return;
    if (btRigidBody* body = rb.body_ && rb.body_->kind == PhysicsBody::Kind::Dynamic ? rb.body_->Rigid() : nullptr) {
        rb.velocity_ = FromBt(body->getLinearVelocity());
        rb.angular_velocity_ = FromBt(body->getAngularVelocity());
    }
    it->second.rigidbody = nullptr;
    rb.scene_ = nullptr;
    rb.body_ = nullptr;
    Rebuild(*rb.game_object);
}

void PhysicsScene::DropPairsOf(const Collider& c) {
    std::erase_if(pairs_, [&](const KeyedPair& p) { return p.first.first == c.serial_ || p.first.second == c.serial_; });
}

namespace {
// Bodies a step can move, or whose touches it reports.
bool Simulated(const PhysicsBody& b) { return b.IsRigid() || b.kind == PhysicsBody::Kind::Trigger; }
} // namespace

bool PhysicsScene::MeetsNothing(const PhysicsBody& b) {
    return b.kind != PhysicsBody::Kind::Dynamic && LayerMatrix::Get().Row(b.layer) == 0;
}

void PhysicsScene::AddToWorld(PhysicsBody& b) {
    b.aabb_valid = false; // Bullet makes a new proxy's box its own way
    ++world_version_;
    ++roster_version_;
    // No pair can hold a body whose layer meets nothing: outside Bullet's world its box is never
    // updated nor searched, and the casts test it on their own.
    if (MeetsNothing(b)) {
        query_only_.push_back(&b);
        query_only_layers_ |= 1u << b.layer;
        return;
    }
    b.in_world = true;
    if (btRigidBody* rigid = b.Rigid()) world_->addRigidBody(rigid, 1, -1);
    else world_->addCollisionObject(b.object.get(), 1, -1);
    ++static_cast<Simulation&>(*world_).objects_version;
    if (b.kind == PhysicsBody::Kind::Kinematic) static_cast<Simulation&>(*world_).kinematic.push_back(b.Rigid());
    if (Simulated(b)) ++simulated_;
}

void PhysicsScene::RemoveFromWorld(PhysicsBody& b) {
    ++world_version_;
    ++roster_version_;
    if (!b.in_world) {
        // A kinematic body's pose in its last step is long gone: should it enter the world, it
        // comes in at rest, as a new body does.
        if (btRigidBody* rigid = b.Rigid()) rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
        std::erase(query_only_, &b);
        query_only_layers_ = 0;
        for (const PhysicsBody* other : query_only_) query_only_layers_ |= 1u << other->layer;
        return;
    }
    b.in_world = false;
    if (btRigidBody* rigid = b.Rigid()) world_->removeRigidBody(rigid);
    else world_->removeCollisionObject(b.object.get());
    ++static_cast<Simulation&>(*world_).objects_version;
    if (b.kind == PhysicsBody::Kind::Kinematic) std::erase(static_cast<Simulation&>(*world_).kinematic, b.Rigid());
    if (Simulated(b)) --simulated_;
}

void PhysicsScene::AdmitRelayered() {
    if (query_only_.empty() ||
        (LayerChangeCount() == synced_layer_changes_ && matrix_version_ == LayerMatrix::Get().Version()))
        return;
    for (size_t i = 0; i < query_only_.size();) {
        PhysicsBody& b = *query_only_[i];
        const int layer = b.owner->Layer();
        if (LayerMatrix::Get().Row(layer) == 0) {
            ++i;
            continue;
        }
        b.layer = layer;
        SlotOf(b).layer = layer;
        RemoveFromWorld(b);
        AddToWorld(b);
    }
}

void PhysicsScene::RemoveBodies(Entry& e) {
    for (PhysicsBody* b : e.bodies) {
        // A dynamic body's motion carries over a rebuild; a kinematic one's came from its transform.
        if (b->rigidbody && b->kind == PhysicsBody::Kind::Dynamic) {
            b->rigidbody->velocity_ = FromBt(b->Rigid()->getLinearVelocity());
            b->rigidbody->angular_velocity_ = FromBt(b->Rigid()->getAngularVelocity());
        }
        RemoveFromWorld(*b);
        bodies_.erase(bodies_.begin() + b->slot);
        for (size_t i = b->slot; i < bodies_.size(); ++i) bodies_[i].body->slot = static_cast<uint32_t>(i);
        delete b;
    }
    e.bodies.clear();
}

btTransform PhysicsScene::BodyTransform(const PhysicsBody& b, const Vector3& p, const Quaternion& r,
                                        const Vector3& s) const {
    if (b.IsRigid()) return btTransform(ToBt(r), ToBt(p));
    const Collider& c = *b.colliders.front();
    Vector3 centre = p + r * (s * c.Center());
    // The character's capsule stays upright.
    Quaternion rot = b.kind == PhysicsBody::Kind::Character ? Quaternion(1, 0, 0, 0) : r;
    return btTransform(ToBt(rot), ToBt(centre));
}

btTransform PhysicsScene::ColliderWorldTransform(const Collider& c) const {
    const Transform& t = *c.transform;
    Vector3 p = t.Position(), s = t.LossyScale();
    Quaternion r = t.Rotation();
    const PhysicsBody& b = *c.body_;
    if (!b.IsRigid()) return BodyTransform(b, p, r, s);
    return btTransform(ToBt(r), ToBt(p)) * btTransform(btQuaternion::getIdentity(), ToBt(s * c.Center()));
}

PhysicsBody* PhysicsScene::MakeOwnBody(Collider& c, GameObject& owner) {
    auto* b = new PhysicsBody();
    bool character = dynamic_cast<CharacterController*>(&c) != nullptr;
    b->kind = character ? PhysicsBody::Kind::Character
                        : c.IsTrigger() ? PhysicsBody::Kind::Trigger : PhysicsBody::Kind::Static;
    b->owner = &owner;
    b->colliders.push_back(&c);
    b->scale = AbsScale(owner.transform->LossyScale());
    b->shapes.push_back(c.BuildShape(b->scale));
    if (character) b->sweep = static_cast<CharacterController&>(c).BuildSweepShape(b->scale).shape;
    b->object = std::make_unique<btCollisionObject>();
    b->object->setCollisionShape(b->shapes.back().shape.get());
    int flags = character ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b->object->setCollisionFlags(flags);
    // Bullet does not refresh the boxes of inactive objects each step; Sync does when they move.
    b->object->forceActivationState(character ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    b->object->setUserPointer(b);
    c.body_ = b;
    c.child_ = -1;
    return b;
}

PhysicsBody* PhysicsScene::MakeRigidBody(Rigidbody& rb, const std::vector<Collider*>& solids, GameObject& owner) {
    auto* b = new PhysicsBody();
    b->kind = rb.is_kinematic_ ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
    b->owner = &owner;
    b->rigidbody = &rb;
    b->scale = AbsScale(owner.transform->LossyScale());
    btVector3 inertia(0, 0, 0);
    float mass = rb.is_kinematic_ ? 0.0f : rb.mass_;
    btCollisionShape* shape = nullptr;
    if (solids.empty()) {
        // A body with no shape still falls; nothing touches it.
        b->compound = std::make_unique<btEmptyShape>();
        shape = b->compound.get();
        float i = 0.4f * mass;
        inertia = btVector3(i, i, i);
    } else {
        for (Collider* c : solids) {
            b->colliders.push_back(c);
            b->shapes.push_back(c->BuildShape(b->scale));
            c->body_ = b;
            c->child_ = static_cast<int>(b->colliders.size()) - 1;
        }
        if (solids.size() == 1 && solids[0]->Center() == Vector3(0)) {
            // One centred shape is the body's own: it knows its inertia, and Bullet sweeps only
            // convex bodies against thin walls.
            shape = b->shapes[0].shape.get();
        } else {
            auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
            for (size_t i = 0; i < solids.size(); ++i)
                compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(b->scale * solids[i]->Center())),
                                        b->shapes[i].shape.get());
            b->compound = std::move(compound);
            shape = b->compound.get();
        }
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(b);
    if (rb.is_kinematic_) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    if (!rb.is_kinematic_ && !solids.empty()) {
        // Fast small bodies (thrown balls, grenades) would step through thin walls: sweep a
        // sphere inside the body whenever one step moves it further than half its size.
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 half = (mx - mn) * 0.5f;
        float smallest = std::min({half.x(), half.y(), half.z()});
        body->setCcdMotionThreshold(smallest);
        body->setCcdSweptSphereRadius(smallest * 0.9f);
    }
    b->object = std::move(body);
    rb.body_ = b;
    return b;
}

void PhysicsScene::Rebuild(GameObject& owner) {
    auto it = entries_.find(&owner);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    RemoveBodies(e);
    for (Collider* c : e.colliders) {
        c->body_ = nullptr;
        c->child_ = -1;
    }
    if (e.rigidbody) e.rigidbody->body_ = nullptr;
    if (e.colliders.empty() && !e.rigidbody) {
        entries_.erase(it);
        return;
    }

    Vector3 p = owner.transform->Position(), s = owner.transform->LossyScale();
    Quaternion r = owner.transform->Rotation();
    std::vector<Collider*> solids;
    if (e.rigidbody) {
        for (Collider* c : e.colliders) {
            if (c->IsTrigger() || dynamic_cast<CharacterController*>(c)) continue;
            if (dynamic_cast<MeshCollider*>(c)) {
                if (!e.rigidbody->is_kinematic_)
                    Log::Warning("mesh collider on the dynamic body ", owner.name, " follows its transform only");
                continue;
            }
            solids.push_back(c);
        }
        e.bodies.push_back(MakeRigidBody(*e.rigidbody, solids, owner));
    }
    for (Collider* c : e.colliders)
        if (std::find(solids.begin(), solids.end(), c) == solids.end()) e.bodies.push_back(MakeOwnBody(*c, owner));

    for (PhysicsBody* b : e.bodies) {
        b->layer = owner.Layer();
        b->position = p;
        b->rotation = r;
        b->moved_step = NextStep();
        b->object->setWorldTransform(BodyTransform(*b, p, r, s));
        if (btRigidBody* rigid = b->Rigid()) {
            rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
            AddToWorld(*b);
            ApplySettings(*b->rigidbody);
            if (!b->rigidbody->is_kinematic_) {
                rigid->setLinearVelocity(ToBt(b->rigidbody->velocity_));
                rigid->setAngularVelocity(ToBt(b->rigidbody->angular_velocity_));
            }
        } else {
            AddToWorld(*b);
        }
        b->slot = static_cast<uint32_t>(bodies_.size());
        bodies_.push_back({b, &owner, owner.transform, b->layer, owner.transform->PoseVersion(), b->kind});
    }
}

void PhysicsScene::ApplySettings(Rigidbody& rb) {
    btRigidBody* body = rb.body_ ? rb.body_->Rigid() : nullptr;
    if (!body) return;
    float dt = Time::FixedDeltaTime();
    body->setDamping(DampingFor(rb.drag_, dt), DampingFor(rb.angular_drag_, dt));
    float v = std::sqrt(2.0f * std::max(0.0f, rb.sleep_threshold_));
    body->setSleepingThresholds(v, v);
    if (!rb.is_kinematic_ && rb.mass_ > 0) {
        btVector3 inertia(0.4f * rb.mass_, 0.4f * rb.mass_, 0.4f * rb.mass_);
        if (!rb.body_->colliders.empty()) body->getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
        body->setMassProps(rb.mass_, inertia);
        body->updateInertiaTensor();
    }
    if (rb.use_gravity_) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(gravity_));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsScene::SetGravity(const Vector3& gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    for (const Slot& slot : bodies_)
        if (slot.kind == PhysicsBody::Kind::Dynamic) slot.body->Rigid()->activate(true);
}

uint64_t PhysicsScene::NextStep() const { return static_cast<const Dispatcher&>(*dispatcher_).step + 1; }

// Sync and step -------------------------------------------------------------------------------

void PhysicsScene::Sync() {
    synced_frame_ = Time::FrameCount();
    // Every body left the last sync on its object's layer, and a layer changes only by moving the
    // count on: while it stands, the objects' layers are not read.
    const bool relayered = LayerChangeCount() != synced_layer_changes_;
    synced_layer_changes_ = LayerChangeCount();
    bool refilter_all = matrix_version_ != LayerMatrix::Get().Version();
    matrix_version_ = LayerMatrix::Get().Version();
    std::vector<GameObject*> rescaled;
    for (Slot& slot : bodies_) {
        const int layer = relayered ? slot.owner->Layer() : slot.layer;
        const uint32_t version = slot.transform->PoseVersion();
        if (layer == slot.layer && version == slot.pose_version && !refilter_all) continue;
        PhysicsBody* b = slot.body;
        GameObject& g = *b->owner;
        // A new proxy, so the broadphase filters this body's pairs again.
        if (layer != slot.layer || refilter_all) {
            b->layer = layer;
            slot.layer = layer;
            RemoveFromWorld(*b);
            AddToWorld(*b);
            if (btRigidBody* rigid = b->Rigid(); rigid && b->rigidbody && b->rigidbody->use_gravity_)
                rigid->setGravity(ToBt(gravity_));
        }
        const Transform& t = *g.transform;
        // Any change of pose or scale since the last copy moves the version on.
        if (version == slot.pose_version) continue;
        // Even a change that leaves the pose (a new parent) can change what blocks a character.
        NoteMoved(*b);
        Vector3 s = AbsScale(t.LossyScale());
        if (s != b->scale) {
            if (std::find(rescaled.begin(), rescaled.end(), &g) == rescaled.end()) rescaled.push_back(&g);
            continue;
        }
        Vector3 p = t.Position();
        Quaternion r = t.Rotation();
        slot.pose_version = version;
        if (p == b->position && r == b->rotation) continue;
        b->position = p;
        b->rotation = r;
        btTransform wt = BodyTransform(*b, p, r, t.LossyScale());
        b->object->setWorldTransform(wt);
        b->moved_step = NextStep();
        if (b->kind == PhysicsBody::Kind::Dynamic) {
            // Moved by its transform: a teleport for a dynamic body.
            b->Rigid()->setInterpolationWorldTransform(wt);
            b->Rigid()->activate(true);
        }
        // A kinematic body keeps its previous pose as the interpolation one: Bullet takes its
        // velocity from the two, so what it pushes moves along.
        if (b->in_world) static_cast<Simulation&>(*world_).UpdateAabb(b->object.get());
    }
    for (GameObject* g : rescaled) Rebuild(*g);
}

void PhysicsScene::SyncIfStale() {
    if (synced_frame_ != Time::FrameCount()) Sync();
}

void PhysicsScene::WriteBack() {
    for (Slot& slot : bodies_) {
        if (slot.kind != PhysicsBody::Kind::Dynamic) continue;
        PhysicsBody* b = slot.body;
        if (!b->object->isActive()) continue;
        const btTransform& wt = b->object->getWorldTransform();
        Transform& t = *b->owner->transform;
        t.SetPositionAndRotation(FromBt(wt.getOrigin()), FromBt(wt.getRotation()));
        // Read back what the transform holds, so only a move by game code counts as a teleport.
        b->position = t.Position();
        b->rotation = t.Rotation();
        slot.pose_version = t.PoseVersion();
        ++world_version_;
    }
}

void PhysicsScene::Step(float dt) {
    if (dt <= 0) return;
    Sync();
    if (simulated_ == 0 && pairs_.empty()) {
        // Only static colliders and characters: nothing can move, touch or be reported, so
        // the step is the broadphase upkeep alone (the part of Bullet's step queries see).
        world_->updateAabbs();
        world_->computeOverlappingPairs();
        return;
    }
    // A fast body's sweep meets solid bodies on the layers its own touches.
    uint32_t swept = 0;
    uint32_t simulated_layers = 0;
    for (const Slot& slot : bodies_)
        if (slot.kind == PhysicsBody::Kind::Dynamic) {
            slot.body->velocity_before = FromBt(slot.body->Rigid()->getLinearVelocity());
            swept |= LayerMatrix::Get().Row(slot.layer);
            if (slot.layer >= 0 && slot.layer < 32) simulated_layers |= 1u << slot.layer;
        }
    auto& simulation = static_cast<Simulation&>(*world_);
    simulation.sweep_roster = swept ? RayRoster(swept, false) : nullptr;
    static_cast<Dispatcher&>(*dispatcher_).step = NextStep();
    world_->stepSimulation(dt, 0);
    simulation.sweep_roster = nullptr;
    ++world_version_;
    // The step may have moved any of them, sleeping or not, and their boxes follow later.
    for (uint32_t left = simulated_layers; left; left &= left - 1) NoteLayerMoved(std::countr_zero(left));
    WriteBack();
    DeliverEvents();
}

void PhysicsScene::DeliverEvents() {
    // This step's pairs, first met first, each with its points in Bullet's order.
    size_t fresh = 0;
    auto pair_for = [&](const PairKey& key, Collider* a, Collider* b, bool trigger) -> Pair& {
        for (size_t i = fresh; i-- > 0;)
            if (fresh_[i].first == key) return fresh_[i].second;
        if (fresh == fresh_.size()) fresh_.emplace_back();
        KeyedPair& kp = fresh_[fresh++];
        kp.first = key;
        kp.second.a = a;
        kp.second.b = b;
        kp.second.trigger = trigger;
        kp.second.contacts.clear();
        return kp.second;
    };
    int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        PhysicsBody* b0 = BodyOf(m->getBody0());
        PhysicsBody* b1 = BodyOf(m->getBody1());
        if (!b0 || !b1 || m->getNumContacts() == 0) continue;
        bool trigger = b0->kind == PhysicsBody::Kind::Trigger || b1->kind == PhysicsBody::Kind::Trigger;
        // Solid pairs count every point Bullet keeps (it solves them all, also those a hair
        // apart); triggers need a true overlap, so a zone that only touches the floor it
        // stands on does not report it.
        float threshold = trigger ? -1e-4f : BT_LARGE_FLOAT;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > threshold) continue;
            Collider* c0 = b0->ColliderAt(pt.m_index0);
            Collider* c1 = b1->ColliderAt(pt.m_index1);
            if (!c0 || !c1) continue;
            bool swap = c0->serial_ > c1->serial_;
            PairKey key = swap ? PairKey{c1->serial_, c0->serial_} : PairKey{c0->serial_, c1->serial_};
            Pair& pair = pair_for(key, swap ? c1 : c0, swap ? c0 : c1, trigger);
            if (!trigger) {
                // Bullet's normal points from body 1 towards body 0.
                Vector3 n = FromBt(pt.m_normalWorldOnB);
                pair.contacts.push_back({FromBt(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB()),
                                         swap ? -n : n, pt.getDistance()});
            }
        }
    }
    std::sort(fresh_.begin(), fresh_.begin() + static_cast<std::ptrdiff_t>(fresh),
              [](const KeyedPair& x, const KeyedPair& y) { return x.first < y.first; });

    // The events read the last and this step's lists, which receivers cannot reach: dropping a
    // collider's pairs while they run changes the kept list only.
    last_.swap(pairs_);
    pairs_.assign(fresh_.begin(), fresh_.begin() + static_cast<std::ptrdiff_t>(fresh));
    events_.clear();
    size_t prev = 0, cur = 0;
    while (prev < last_.size() || cur < fresh) {
        if (cur == fresh || (prev < last_.size() && last_[prev].first < fresh_[cur].first)) {
            events_.push_back({Phase::Exit, &last_[prev].second});
            ++prev;
        } else if (prev == last_.size() || fresh_[cur].first < last_[prev].first) {
            events_.push_back({Phase::Enter, &fresh_[cur].second});
            ++cur;
        } else {
            events_.push_back({Phase::Stay, &fresh_[cur].second});
            ++prev;
            ++cur;
        }
    }

    // Receivers may move, disable or destroy colliders; each call checks what is still there.
    // Velocities as the bodies came into the step: after it the solver has already parted them.
    auto velocity_of = [](Collider* c) {
        PhysicsBody* b = c->body_;
        return b && b->kind == PhysicsBody::Kind::Dynamic ? b->velocity_before : Vector3(0);
    };
    auto deliver = [&](Collider* self, Collider* other, Phase phase, bool trigger, const std::vector<ContactPoint>* pts,
                       bool flip) {
        GameObject& g = *self->game_object;
        // Most touching objects (enemy bodies in a crowd) hear nothing: skip the contact copy.
        bool heard = false;
        for (const auto& owned : g.Components())
            if (ListenerOf(owned.get())) {
                heard = true;
                break;
            }
        if (!heard) return;
        Collision collision;
        if (!trigger) {
            collision.collider = other;
            collision.rigidbody = other->AttachedRigidbody();
            collision.relative_velocity = velocity_of(other) - velocity_of(self);
            collision.contacts = *pts;
            if (flip)
                for (ContactPoint& cp : collision.contacts) cp.normal = -cp.normal;
        }
        for (size_t i = 0; i < g.Components().size(); ++i) {
            Component* comp = g.Components()[i].get();
            CollisionListener* listener = ListenerOf(comp);
            if (!listener || !comp->IsActiveAndEnabled() || comp->IsDestroyPending()) continue;
            if (trigger) {
                if (phase == Phase::Enter) listener->OnTriggerEnter(*other);
                else if (phase == Phase::Stay) listener->OnTriggerStay(*other);
                else listener->OnTriggerExit(*other);
            } else {
                if (phase == Phase::Enter) listener->OnCollisionEnter(collision);
                else if (phase == Phase::Stay) listener->OnCollisionStay(collision);
                else listener->OnCollisionExit(collision);
            }
            if (!other->game_object || other->IsDestroyPending()) break;
        }
    };
    for (const Event& ev : events_) {
        const Pair& pair = *ev.pair;
        Collider* a = pair.a.Get();
        Collider* b = pair.b.Get();
        if (!a || !b) continue;
        // Contacts are stored as seen by a (normals from b towards a).
        if (a->game_object->ActiveInHierarchy()) deliver(a, b, ev.phase, pair.trigger, &pair.contacts, false);
        a = pair.a.Get();
        b = pair.b.Get();
        if (a && b && b->game_object->ActiveInHierarchy()) deliver(b, a, ev.phase, pair.trigger, &pair.contacts, true);
    }
}

// Queries -------------------------------------------------------------------------------------

const std::vector<btDbvtProxy*>* PhysicsScene::RayRoster(uint32_t mask, bool triggers) {
    if (plain_ || LayerChangeCount() != synced_layer_changes_) return nullptr;
    Roster* slot = nullptr;
    for (Roster& r : rosters_)
        if (r.mask == mask && r.triggers == triggers) slot = &r;
    if (!slot) {
        slot = &rosters_[next_roster_];
        next_roster_ = (next_roster_ + 1) % static_cast<int>(rosters_.size());
        slot->mask = mask;
        slot->triggers = triggers;
        slot->version = ~0ull;
    }
    if (slot->version != roster_version_) {
        slot->version = roster_version_;
        slot->objects.clear();
        for (const Slot& b : bodies_)
            if (((mask >> b.layer) & 1u) && b.body->in_world && !b.body->colliders.empty() &&
                (triggers || b.kind != PhysicsBody::Kind::Trigger))
                slot->objects.push_back(static_cast<btDbvtProxy*>(b.body->object->getBroadphaseHandle()));
        // A short list beats the tree's walk; past that, the tree pays once the list is a good
        // part of the world.
        slot->worth = slot->objects.size() <= 64 || slot->objects.size() * 4 <= bodies_.size();
    }
    return slot->worth ? &slot->objects : nullptr;
}

void PhysicsScene::RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb,
                           uint32_t mask, bool triggers) {
    BoxFastRay walk(from, to, cb, !plain_);
    if (const std::vector<btDbvtProxy*>* roster = RayRoster(mask, triggers)) {
        const btVector3 zero(0, 0, 0);
        RosterWalk(*roster, from, zero, zero, walk, ray_met_);
    } else {
        world_->getBroadphase()->rayTest(from, to, walk, btVector3(0, 0, 0), btVector3(0, 0, 0));
    }
    // The bodies outside the world, by their live layer as the walk's filter takes it; while no
    // layer changed since the sync, their layers as synced tell which masks can take them.
    if (LayerChangeCount() == synced_layer_changes_ && !(mask & query_only_layers_)) return;
    for (const PhysicsBody* b : query_only_) {
        if (cb.m_closestHitFraction == btScalar(0)) return;
        if (QueryAccepts(b->object.get(), mask, triggers)) walk.Test(b->object.get());
    }
}

void PhysicsScene::SweepTest(PhysicsBody& self, const btConvexShape* shape, const btTransform& from,
                             const btTransform& to, btCollisionWorld::ConvexResultCallback& cb) {
    const std::vector<btDbvtProxy*>* roster = nullptr;
    // A move too short to have a direction is left to Bullet.
    if (!(to.getOrigin() - from.getOrigin()).fuzzyZero())
        roster = RayRoster(LayerMatrix::Get().Row(self.owner->Layer()), false);
    if (!roster) {
        world_->convexSweepTest(shape, from, to, cb);
        return;
    }
    // The cast shape's box as Bullet's sweep makes it, turning included.
    btVector3 aabb_min, aabb_max;
    btVector3 linear, angular(0, 0, 0);
    // An upright capsule does not turn: Bullet's turn between two identity bases comes out as
    // exactly zero, so it is only worked out for a cast that does turn.
    if (!IdentityBasis(from) || !IdentityBasis(to)) btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
    btTransform turn;
    turn.setIdentity();
    turn.setRotation(from.getRotation());
    shape->calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1.0f, aabb_min, aabb_max);
    SweepWalk walk(shape, from, to, cb, &self.sweeps, &self.next_sweep, roster_version_);
    RosterWalk(*roster, from.getOrigin(), aabb_min, aabb_max, walk, ray_met_);
}

bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float max_distance,
                           int mask, bool triggers) {
    btVector3 from, to;
    float length = 0;
    if (!CastSegment(origin, direction, max_distance, from, to, length)) return false;
    SyncIfStale();
    ClosestRay cb(from, to, length, static_cast<uint32_t>(mask), triggers);
    RayTest(from, to, cb, static_cast<uint32_t>(mask), triggers);
    if (!cb.hasHit()) return false;
    if (hit) *hit = cb.hit;
    return true;
}

uint64_t PhysicsScene::CastStamp(uint32_t mask) const {
    // Every term only grows, so the sum moves on whenever one of them does.
    uint64_t stamp = roster_version_ + LayerChangeCount() + LayerMatrix::Get().Version();
    for (uint32_t left = mask; left; left &= left - 1) stamp += layer_moves_[static_cast<size_t>(std::countr_zero(left))];
    return stamp;
}

bool PhysicsScene::Raycast(RaycastMemo& memo, const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float max_distance, int mask, bool triggers) {
    // The same question again: its segment was a valid one before.
    const bool asked_before = memo.valid_ && memo.scene_ == serial_ && memo.mask_ == mask &&
                              memo.triggers_ == triggers && SameBits(memo.origin_, origin) &&
                              SameBits(memo.direction_, direction) && SameBits(memo.max_distance_, max_distance);
    btVector3 from, to;
    float length = 0;
    if (!asked_before && !CastSegment(origin, direction, max_distance, from, to, length)) return false;
    SyncIfStale();
    const uint64_t stamp = CastStamp(static_cast<uint32_t>(mask));
    if (asked_before && memo.stamp_ == stamp) {
        ++memo.reused_;
        if (memo.found_ && hit) *hit = memo.hit_;
        return memo.found_;
    }
    if (asked_before) CastSegment(origin, direction, max_distance, from, to, length);
    ClosestRay cb(from, to, length, static_cast<uint32_t>(mask), triggers);
    RayTest(from, to, cb, static_cast<uint32_t>(mask), triggers);
    memo.valid_ = true;
    memo.scene_ = serial_;
    memo.stamp_ = stamp;
    memo.mask_ = mask;
    memo.triggers_ = triggers;
    memo.origin_ = origin;
    memo.direction_ = direction;
    memo.max_distance_ = max_distance;
    memo.found_ = cb.hasHit();
    memo.hit_ = memo.found_ ? cb.hit : RaycastHit{};
    if (!memo.found_) return false;
    if (hit) *hit = cb.hit;
    return true;
}

std::vector<RaycastHit> PhysicsScene::RaycastAll(const Vector3& origin, const Vector3& direction, float max_distance,
                                                 int mask, bool triggers) {
    btVector3 from, to;
    float length = 0;
    if (!CastSegment(origin, direction, max_distance, from, to, length)) return {};
    SyncIfStale();
    AllRays cb(from, to, length, static_cast<uint32_t>(mask), triggers);
    RayTest(from, to, cb, static_cast<uint32_t>(mask), triggers);
    return std::move(cb.hits);
}

bool PhysicsScene::RaycastCollider(const Collider& c, const Vector3& origin, const Vector3& direction,
                                   RaycastHit& hit, float max_distance) {
    if (!c.body_) return false;
    btVector3 from, to;
    float length = 0;
    if (!CastSegment(origin, direction, max_distance, from, to, length)) return false;
    const PhysicsBody& b = *c.body_;
    int index = b.IndexOf(&c);
    if (index < 0) return false;
    ClosestRay cb(from, to, length, 0xFFFFFFFFu, true);
    btTransform ray_from(btQuaternion::getIdentity(), from), ray_to(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(ray_from, ray_to, b.object.get(), b.shapes[index].shape.get(),
                                    ColliderWorldTransform(c), cb);
    if (!cb.hasHit()) return false;
    hit = cb.hit;
    hit.collider = const_cast<Collider*>(&c);
    hit.transform = c.transform;
    return true;
}

Bounds PhysicsScene::ColliderBounds(const Collider& c) const {
    if (!c.body_) return {};
    const PhysicsBody& b = *c.body_;
    int index = b.IndexOf(&c);
    if (index < 0) return {};
    btVector3 mn, mx;
    b.shapes[index].shape->getAabb(ColliderWorldTransform(c), mn, mx);
    return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

// Character controller ------------------------------------------------------------------------

namespace {

// What blocks a character: solid colliders of other objects whose layers touch its own.
bool CharacterBlockedBy(const PhysicsBody& self, const btCollisionObject* o) {
    PhysicsBody* b = BodyOf(o);
    if (!b || b == &self || b->colliders.empty() || b->kind == PhysicsBody::Kind::Trigger) return false;
    // A character body is made of its controller alone.
    if (b->kind == PhysicsBody::Kind::Character && !static_cast<const CharacterController*>(b->colliders.front())->DetectCollisions())
        return false;
    if (IsDescendantOf(*b->owner, *self.owner)) return false;
    return LayerMatrix::Get().Collides(self.owner->Layer(), b->owner->Layer());
}

struct CharacterSweep final : btCollisionWorld::ConvexResultCallback {
    CharacterSweep(const PhysicsBody& s, const btVector3& d) : self(s), dir(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return CharacterBlockedBy(self, static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the move leaves or runs along do not stop it.
        if (n.dot(dir) >= -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            hit = true;
        }
        return r.m_hitFraction;
    }
    const PhysicsBody& self;
    btVector3 dir;
    btVector3 normal{0, 0, 0};
    bool hit = false;
};

struct CharacterOverlap final : btCollisionWorld::ContactResultCallback {
    explicit CharacterOverlap(const PhysicsBody& s) : self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return CharacterBlockedBy(self, static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        float depth = -cp.getDistance();
        if (depth <= 1e-4f) return 0;
        // The normal points from object 1 towards object 0; push the character away.
        btVector3 n = w0->getCollisionObject() == self.object.get() ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        push += n * depth;
        normals.push_back(n);
        return 0;
    }
    const PhysicsBody& self;
    btVector3 push{0, 0, 0};
    std::vector<btVector3> normals;
};

int FlagsFor(const btVector3& normal) {
    // Contacts on the lower cap face up, on the upper cap down, on the sides neither.
    if (normal.y() > 0.05f) return CollisionBelow;
    if (normal.y() < -0.05f) return CollisionAbove;
    return CollisionSides;
}

} // namespace

int PhysicsScene::MoveCharacter(CharacterController& cc, const Vector3& motion, Vector3& velocity) {
    if (!cc.body_) {
        Log::Warning("Move on a character controller that is not enabled: ", cc.Name());
        return CollisionNone;
    }
    SyncIfStale();
    AdmitRelayered();
    PhysicsBody& self = *cc.body_;
    Transform& t = *cc.transform;
    const Vector3 start = t.Position();
    Vector3 s = t.LossyScale();
    Vector3 centre = start + t.Rotation() * (s * cc.Center());
    const Vector3 offset = centre - start;

    // A character standing still asks the same question every frame: with nothing else changed
    // since (bodies, layers, parents, other characters), the answer is the same.
    PhysicsBody::MoveMemo& memo = self.memo;
    const int layer = self.owner->Layer();
    const uint64_t matrix = LayerMatrix::Get().Version();
    const uint64_t others = character_moves_ - self.own_moves;
    const uint64_t relayers = LayerChangeCount();
    int flags = CollisionNone;
    // The walk over every other body is the dear part, so it is left to a question that repeats in
    // every other respect. A body out of step with the sync when the answer was kept can only have
    // come back in step through a sync, a write-back, a move or a layer change, and each of those
    // moves a count the memo holds: in step now means in step then.
    if (memo.valid && memo.centre == centre && memo.motion == motion && memo.layer == layer &&
        memo.world == world_version_ && memo.others == others && memo.matrix == matrix && memo.relayers == relayers &&
        OthersAsSynced(self)) {
        centre = memo.end;
        flags = memo.flags;
    } else {
        const Vector3 asked = centre;
        flags = Slide(self, centre, motion);
        memo = {true, asked, motion, centre, flags, layer, world_version_, others, matrix, relayers};
    }

    t.SetPosition(centre - offset);
    float dt = Time::DeltaTime();
    velocity = dt > 0 ? (t.Position() - start) / dt : Vector3(0);
    self.position = t.Position();
    self.rotation = t.Rotation();
    SlotOf(self).pose_version = t.PoseVersion();
    self.object->setWorldTransform(BodyTransform(self, self.position, self.rotation, s));
    self.moved_step = NextStep();
    if (self.in_world) static_cast<Simulation&>(*world_).UpdateAabb(self.object.get());
    NoteMoved(self);
    return flags;
}

int PhysicsScene::Slide(PhysicsBody& self, Vector3& centre, const Vector3& motion) {
    auto* shape = static_cast<btConvexShape*>(self.sweep.get());
    int flags = CollisionNone;
    // Slide: sweep the grown capsule, stop where it touches, carry on along what it touched with
    // what is left. Bullet reports a surface the capsule already touches only when the move
    // heads into it, so resting on a floor and walking along a wall work alike.
    Vector3 remaining = motion;
    for (int iteration = 0; iteration < 4; ++iteration) {
        float len = glm::length(remaining);
        if (!(len > 1e-6f)) break;
        Vector3 dir = remaining / len;
        btTransform from(btQuaternion::getIdentity(), ToBt(centre));
        btTransform to(btQuaternion::getIdentity(), ToBt(centre + remaining));
        CharacterSweep sweep(self, ToBt(dir));
        SweepTest(self, shape, from, to, sweep);
        if (!sweep.hit) {
            centre += remaining;
            break;
        }
        float advance = std::clamp(sweep.m_closestHitFraction, 0.0f, 1.0f) * len;
        centre += dir * advance;
        btVector3 n = sweep.normal.fuzzyZero() ? btVector3(0, 1, 0) : sweep.normal.normalized();
        flags |= FlagsFor(n);
        Vector3 normal = FromBt(n);
        remaining = dir * (len - advance);
        remaining -= normal * std::min(0.0f, glm::dot(remaining, normal));
    }

    // Push out of anything the capsule ended up inside (moved walls, a bad start), testing only
    // the bodies its layer can meet when few can.
    auto* broadphase = plain_ ? nullptr : static_cast<PairingBroadphase*>(world_->getBroadphase());
    for (int iteration = 0; iteration < 4; ++iteration) {
        self.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
        CharacterOverlap overlap(self);
        if (broadphase) broadphase->box_roster = RayRoster(LayerMatrix::Get().Row(self.owner->Layer()), false);
        world_->contactTest(self.object.get(), overlap);
        if (broadphase) broadphase->box_roster = nullptr;
        if (overlap.normals.empty()) break;
        for (const btVector3& n : overlap.normals) flags |= FlagsFor(n);
        centre += FromBt(overlap.push) * 1.001f;
    }
    return flags;
}

void PhysicsScene::NoteMoved(PhysicsBody& b) {
    NoteLayerMoved(b.layer);
    if (b.kind != PhysicsBody::Kind::Character) {
        ++world_version_;
        return;
    }
    ++character_moves_;
    ++b.own_moves;
}

bool PhysicsScene::OthersAsSynced(const PhysicsBody& self) const {
    for (const Slot& slot : bodies_) {
        if (slot.owner->Layer() != slot.layer || slot.transform->PoseVersion() != slot.pose_version) {
            if (slot.body == &self) continue;
            return false;
        }
    }
    return true;
}

} // namespace engine
