#pragma once
// A pool of copies of one stored template, so effects that appear many times a second are
// switched on and off instead of made and destroyed. A copy is free while it is inactive in the
// hierarchy and in use while active; the pool hands out the lowest free copy, grows by one when
// none is free, never shrinks, and takes copies back `life` seconds after they were handed out.
// Copies are switched on through the pool only.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

class PoolItem;
class ObjectPool;

// One of the pool's public lists. Reading it through a const pool changes nothing; any other
// access (a copy added, an entry replaced, a stamp set) may change what expires, so it wakes
// the pool's expiry pass, which lets the frame pass it by while it has nothing to take back.
template <class T>
class PoolList {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const T& operator[](size_t i) const { return items_[i]; }
    T& operator[](size_t i) { return Touched()[i]; }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    iterator begin() { return Touched().begin(); }
    iterator end() { return Touched().end(); }
    void push_back(const T& v) { Touched().push_back(v); }
    template <class... A> T& emplace_back(A&&... a) { return Touched().emplace_back(std::forward<A>(a)...); }
    friend bool operator==(const PoolList& a, const std::vector<T>& b) { return a.items_ == b; }

private:
    friend class ObjectPool;
    std::vector<T>& Touched();
    std::vector<T> items_;
    ObjectPool* pool_ = nullptr;
};

class ObjectPool : public engine::Component {
    ENGINE_COMPONENT(ObjectPool, engine::Component)
public:
    // The stored template every pool object is made from.
    static constexpr const char* kTemplatePath = "Prefabs/ObjectPool";

    // Makes a pool object from kTemplatePath at the world origin (or under `parent` at zero local
    // pose) and runs Init on it. None when the pool template cannot be made (logged).
    static ObjectPool* CreatePool(const std::string& pool_name, const std::string& template_path, int init_num,
                                  float life, engine::Transform* parent = nullptr);

    ObjectPool();

    std::string obj_ref;                                  // resource path of the template copied
    PoolList<engine::Handle<engine::GameObject>> objects; // every copy made, in creation order
    PoolList<float> createdTime;                          // game time each copy was last handed out
    float life = 1;                                       // 0 or less: copies never expire

    // Names the pool object, keeps the template and makes `initNum` free copies.
    void Init(const std::string& pool_name, const std::string& template_path, int initNum, float life_time);

    // Placed at the world pose, activated, then OnItemActive.
    engine::GameObject* CreateObject(const engine::Vector3& position, const engine::Quaternion& rotation);
    // Left where it is (under the pool): OnItemActive, then activated.
    engine::GameObject* CreateObject();
    // Placed and turned to look along `direction` with world up.
    engine::GameObject* CreateObject(const engine::Vector3& position, const engine::Vector3& direction);

    // The expiry pass, run every frame the pool may have something to take back.
    void AutoDestruct() {
        // Most frames no copy is out: no clock read and no call.
        if (life <= 0 || Settled()) return;
        Expire();
    }
    // Takes back every copy in use; free copies are left alone.
    void AutoDestructAll();
    // Runs the object's OnItemDeactive and switches it off; the lists are not consulted.
    engine::GameObject* DeleteObject(engine::GameObject* object);

    int CountInUse() const;
    void Update() override;
    // The frame passes the pool by until something may have changed what expires.
    void Wake() { SetUpdateIdle(false); }

private:
    enum class Order { ActivateFirst, HookFirst };
    static PoolItem* ItemOf(engine::GameObject* object);
    static bool IsLive(const engine::GameObject* object);
    // Index of the lowest existing inactive copy, or -1.
    int FirstFree() const;
    // A new copy under the pool, appended with hand-out time now; none when the template fails.
    engine::GameObject* MakeCopy();
    engine::GameObject* HandOut(int index, Order order);
    // Queues copy `index` for expiry at its new hand-out time.
    void Due(size_t index);
    // The expiry pass proper, once a copy is out.
    void Expire();
    // Rebuilds the expiry queue from the lists, after they were changed from outside.
    void Requeue();
    // Nothing out and the lists as the queue knows them: until a hand-out or a change to the
    // lists, no frame's pass can take anything back.
    bool Settled() const {
        return !requeue_ && hidden_.empty() && due_head_ == due_.size() && objects.size() == known_objects_ &&
               createdTime.size() == known_times_;
    }
    bool reported_missing_ = false;
    // Copies in use, in hand-out order, so each frame reads only those whose time has come. An
    // entry whose copy was handed out again since is stale and dropped when it comes up.
    struct Pending {
        engine::Handle<engine::GameObject> object;
        size_t index = 0;
        float stamp = 0;
    };
    std::vector<Pending> due_;
    size_t due_head_ = 0;
    // Expired copies switched on under a switched-off parent: taken back once they show again.
    std::vector<Pending> hidden_;
    size_t known_objects_ = 0, known_times_ = 0; // list sizes the queue accounts for
    bool requeue_ = false; // copies were handed out while nothing expired
    std::vector<size_t> expired_; // this pass's copies, taken back in list order
};

template <class T> std::vector<T>& PoolList<T>::Touched() {
    if (pool_) pool_->Wake();
    return items_;
}
