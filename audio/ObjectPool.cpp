/*
 * Hands out copies of one template and takes them back by time. A hand-out picks a free copy or
 * makes one, stamps createdTime and files an entry in due_, which is kept in time order. Update
 * runs the expiry pass, which reads that queue from its front, switches off what has outlived life
 * and then lets the pool idle until the next entry can be due. The public lists remain the truth:
 * when their sizes or entries no longer match the queue, the pass rebuilds it from them.
 */
#include "audio/ObjectPool.h"

#include "audio/PoolItem.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

ENGINE_DEFINE_COMPONENT(ObjectPool) {
    b.Field("obj_ref", &ObjectPool::obj_ref);
    b.Field("life", &ObjectPool::life);
}

namespace {
// Stamps and expiry read this one clock, so a copy's age is a plain difference of two floats.
float Now() { return static_cast<float>(engine::Time::ScaledTime()); }
} // namespace

ObjectPool::ObjectPool() {
    // The lists need the way back to their pool, since a write to them has to end its idling.
    objects.pool_ = this;
    createdTime.pool_ = this;
}

void ObjectPool::Update() {
    AutoDestruct();
    // Nothing out: the frame passes the pool by until a hand-out or an edit of its lists. Only
    // copies not yet due: until the first of them is, give or take a margin far wider than the
    // clock's rounding, since the expiry test below decides to the last bit.
    if (Settled()) {
        SetUpdateIdle(true);
    } else if (life > 0 && !requeue_ && hidden_.empty() && objects.size() == known_objects_ &&
               createdTime.size() == known_times_) {
        // The queue has a front here: with the sizes matching, no rebuild asked for and nothing
        // hidden, an empty queue would have counted as settled. A stamp of 100 with a life of 2 is
        // due at 102, and the pool wakes about 0.02 seconds before that.
        const double due = static_cast<double>(due_[due_head_].stamp) + static_cast<double>(life);
        SetUpdateIdleUntil(due - 0.01 - 1e-4 * std::abs(due));
    }
}

ObjectPool* ObjectPool::CreatePool(const std::string& pool_name, const std::string& template_path, int init_num,
                                   float life, engine::Transform* parent) {
    engine::World* world = engine::World::Current();
    engine::GameObject* go = world ? world->Instantiate(kTemplatePath, parent) : nullptr;
    ObjectPool* pool = go ? go->GetComponent<ObjectPool>() : nullptr;
    if (!pool) {
        engine::Log::Error("ObjectPool: cannot make the pool \"", pool_name, "\" from ", kTemplatePath);
        // Without the component the object is of no use as a pool, so it is not left in the world.
        if (go) world->Destroy(go);
        return nullptr;
    }
    if (parent) {
        go->transform->SetLocalPosition(engine::Vector3(0));
        go->transform->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    } else {
        go->transform->SetPositionAndRotation(engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
    }
    pool->Init(pool_name, template_path, init_num, life);
    return pool;
}

PoolItem* ObjectPool::ItemOf(engine::GameObject* object) { return object->GetComponent<PoolItem>(); }

bool ObjectPool::IsLive(const engine::GameObject* object) { return object && !object->IsDestroyPending(); }

void ObjectPool::Init(const std::string& pool_name, const std::string& template_path, int initNum, float life_time) {
    // life and obj_ref must be set before the first copy is made: MakeCopy reads the path, and Due
    // reads life to decide whether to queue.
    life = life_time;
    game_object->name = pool_name;
    obj_ref = template_path;
    for (int i = 0; i < initNum; ++i) {
        engine::GameObject* copy = MakeCopy();
        if (!copy) break;
        // A pre-made copy was not handed out. The zero also makes the entry MakeCopy has just
        // queued stale, and the copy is inactive by the time that entry comes up.
        createdTime[createdTime.size() - 1] = 0;
        if (PoolItem* item = ItemOf(copy)) item->OnItemCreate();
        copy->SetActive(false);
    }
}

engine::GameObject* ObjectPool::MakeCopy() {
    engine::World* world = game_object->GetWorld();
    engine::GameObject* copy = world->Instantiate(obj_ref, transform);
    if (!copy) {
        if (!reported_missing_)
            engine::Log::Error("ObjectPool \"", game_object->name, "\": cannot make a copy of \"", obj_ref, "\"");
        reported_missing_ = true;
        return nullptr;
    }
    // The known sizes may follow the lists only if they matched before. If someone had added a
    // copy from outside, moving them on here would hide that edit from Expire, and the added copy
    // would not be queued.
    const bool synced = known_objects_ == objects.size() && known_times_ == createdTime.size();
    objects.emplace_back(copy);
    createdTime.push_back(Now());
    if (synced) {
        known_objects_ = objects.size();
        known_times_ = createdTime.size();
        Due(objects.size() - 1);
    }
    return copy;
}

int ObjectPool::FirstFree() const {
    // Destroyed copies keep their place in the list and are passed over, so the indices held by
    // the queue stay valid.
    for (size_t i = 0; i < objects.size(); ++i) {
        engine::GameObject* g = objects[i].Get();
        if (IsLive(g) && !g->ActiveInHierarchy()) return static_cast<int>(i);
    }
    return -1;
}

engine::GameObject* ObjectPool::HandOut(int index, Order order) {
    engine::GameObject* g = objects[static_cast<size_t>(index)].Get();
    PoolItem* item = ItemOf(g);
    if (order == Order::HookFirst && item) item->OnItemActive();
    g->SetActive(true);
    if (order == Order::ActivateFirst && item) item->OnItemActive();
    // The stamp goes in before Due, which copies it into the queue entry.
    createdTime[static_cast<size_t>(index)] = Now();
    Due(static_cast<size_t>(index));
    return g;
}

engine::GameObject* ObjectPool::CreateObject(const engine::Vector3& position, const engine::Quaternion& rotation) {
    if (int i = FirstFree(); i >= 0) {
        objects[static_cast<size_t>(i)]->transform->SetPositionAndRotation(position, rotation);
        return HandOut(i, Order::ActivateFirst);
    }
    engine::GameObject* copy = MakeCopy();
    if (!copy) return nullptr;
    copy->SetActive(true);
    copy->transform->SetPositionAndRotation(position, rotation);
    // Whether the copy is reused or new, the hook runs after it has been placed and switched on.
    if (PoolItem* item = ItemOf(copy)) item->OnItemActive();
    return copy;
}

engine::GameObject* ObjectPool::CreateObject() {
    if (int i = FirstFree(); i >= 0) return HandOut(i, Order::HookFirst);
    engine::GameObject* copy = MakeCopy();
    if (!copy) return nullptr;
    // A copy comes out of an active template already on; the hook runs on it as it is.
    if (PoolItem* item = ItemOf(copy)) item->OnItemActive();
    copy->SetActive(true);
    return copy;
}

engine::GameObject* ObjectPool::CreateObject(const engine::Vector3& position, const engine::Vector3& direction) {
    // The position is set first because the target is measured from it: at (1, 0, 0) with
    // direction (0, 0, 1) the copy looks at (1, 0, 1).
    auto place = [&](engine::GameObject* g) {
        g->transform->SetPosition(position);
        g->transform->LookAt(position + direction);
    };
    if (int i = FirstFree(); i >= 0) {
        engine::GameObject* g = objects[static_cast<size_t>(i)].Get();
        if (PoolItem* item = ItemOf(g)) item->OnItemActive();
        g->SetActive(true);
        place(g);
        createdTime[static_cast<size_t>(i)] = Now();
        Due(static_cast<size_t>(i));
        return g;
    }
    engine::GameObject* copy = MakeCopy();
    if (!copy) return nullptr;
    place(copy);
    if (PoolItem* item = ItemOf(copy)) item->OnItemActive();
    copy->SetActive(true);
    return copy;
}

void ObjectPool::Due(size_t index) {
    Wake();
    if (index >= objects.size() || index >= createdTime.size()) return;
    if (life <= 0) {
        // Nothing expires: keep no queue, and read the lists afresh should a life be set later.
        requeue_ = true;
        return;
    }
    const Pending entry{objects[index], index, createdTime[index]};
    // The game clock only runs forward, so appending keeps the queue in time order.
    if (due_.size() == due_head_ || !(entry.stamp < due_.back().stamp)) {
        due_.push_back(entry);
        return;
    }
    // Entries before due_head_ are spent and left out of the search. Equal stamps keep their order
    // of arrival: a 2 put into 1, 2, 2, 5 lands just before the 5.
    auto later = std::upper_bound(due_.begin() + static_cast<std::ptrdiff_t>(due_head_), due_.end(), entry.stamp,
                                  [](float stamp, const Pending& p) { return stamp < p.stamp; });
    due_.insert(later, entry);
}

void ObjectPool::Requeue() {
    requeue_ = false;
    due_.clear();
    due_head_ = 0;
    hidden_.clear();
    known_objects_ = objects.size();
    known_times_ = createdTime.size();
    const size_t count = std::min(objects.size(), createdTime.size());
    for (size_t i = 0; i < count; ++i)
        if (engine::GameObject* g = objects[i].Get(); IsLive(g) && g->ActiveSelf())
            due_.push_back({objects[i], i, createdTime[i]});
    std::stable_sort(due_.begin(), due_.end(), [](const Pending& a, const Pending& b) { return a.stamp < b.stamp; });
}

void ObjectPool::Expire() {
    const bool edited = requeue_ || objects.size() != known_objects_ || createdTime.size() != known_times_;
    const float now = Now();
    // Reading the front relies on AutoDestruct having ruled out a settled pool. The test is
    // strict: with a life of 2, a copy stamped 10 stays at 12 and goes on the first pass after it.
    if (!edited && hidden_.empty() && !(now - due_[due_head_].stamp > life)) return;
    if (edited) Requeue();
    const size_t count = std::min(objects.size(), createdTime.size());
    expired_.clear();
    // Still the copy handed out at that time: neither handed out again nor replaced in the lists.
    auto current = [&](const Pending& p) {
        return p.index < count && createdTime[p.index] == p.stamp && objects[p.index] == p.object;
    };
    for (size_t k = 0; k < hidden_.size();) {
        const Pending& p = hidden_[k];
        engine::GameObject* g = p.object.Get();
        bool keep = current(p) && IsLive(g) && g->ActiveSelf();
        if (keep && g->ActiveInHierarchy()) {
            expired_.push_back(p.index);
            keep = false;
        }
        if (keep) {
            ++k;
        } else {
            // The last entry fills the gap and k stays put, so the moved entry is examined next.
            // The order of hidden_ does not matter, since expired_ is sorted later.
            hidden_[k] = hidden_.back();
            hidden_.pop_back();
        }
    }
    while (due_head_ < due_.size() && now - due_[due_head_].stamp > life) {
        // Taken by value, because Requeue clears and refills due_ while the entry is still in use.
        // Rebuilt entries match the lists, so one rebuild per pass is enough.
        const Pending p = due_[due_head_++];
        if (p.index >= count || objects[p.index] != p.object) {
            Requeue(); // the lists were edited from outside: read them afresh
            continue;
        }
        if (createdTime[p.index] != p.stamp) continue; // handed out again: a later entry stands for it
        engine::GameObject* g = p.object.Get();
        if (!IsLive(g) || !g->ActiveSelf()) continue;
        if (g->ActiveInHierarchy()) expired_.push_back(p.index);
        else hidden_.push_back(p);
    }
    if (due_head_ == due_.size()) {
        due_.clear();
        // Spent entries are dropped in bulk to spare a shift on every expiry: with 40 of 70 spent,
        // the 30 left move to the front.
        due_head_ = 0;
    } else if (due_head_ >= 32 && 2 * due_head_ >= due_.size()) {
        due_.erase(due_.begin(), due_.begin() + static_cast<std::ptrdiff_t>(due_head_));
        due_head_ = 0;
    }
    if (expired_.empty()) return;
    // An index can be here twice, for instance when a rebuild in the loop above queued a copy
    // already collected. Without the removal its deactivation would be tried twice.
    std::sort(expired_.begin(), expired_.end());
    expired_.erase(std::unique(expired_.begin(), expired_.end()), expired_.end());
    for (size_t i : expired_) {
        engine::GameObject* g = i < objects.size() ? objects[i].Get() : nullptr;
        // Checked again because the OnItemDeactive of an earlier copy may have changed the lists
        // or switched this one off.
        if (IsLive(g) && g->ActiveInHierarchy()) DeleteObject(g);
    }
}

void ObjectPool::AutoDestructAll() {
    for (auto& h : objects) {
        engine::GameObject* g = h.Get();
        if (IsLive(g) && g->ActiveInHierarchy()) DeleteObject(g);
    }
}

// The stamp and the queue entry stay as they are. Expire later drops the entry, since the copy is
// off or carries a newer stamp.
engine::GameObject* ObjectPool::DeleteObject(engine::GameObject* object) {
    if (!object) return nullptr;
    if (PoolItem* item = ItemOf(object)) item->OnItemDeactive();
    object->SetActive(false);
    return object;
}

int ObjectPool::CountInUse() const {
    int n = 0;
    // Iterates as const, so counting does not wake an idle pool.
    for (auto& h : objects)
        if (engine::GameObject* g = h.Get(); IsLive(g) && g->ActiveInHierarchy()) ++n;
    return n;
}

