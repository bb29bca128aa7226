#include "audio/ObjectPool.h"

#include "audio/PoolItem.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

ENGINE_DEFINE_COMPONENT(ObjectPool) {
    b.Field("obj_ref", &ObjectPool::obj_ref);
    b.Field("life", &ObjectPool::life);
}

namespace {
float Now() { return static_cast<float>(engine::Time::ScaledTime()); }
} // namespace

ObjectPool* ObjectPool::CreatePool(const std::string& pool_name, const std::string& template_path, int init_num,
                                   float life, engine::Transform* parent) {
    engine::World* world = engine::World::Current();
    engine::GameObject* go = world ? world->Instantiate(kTemplatePath, parent) : nullptr;
    ObjectPool* pool = go ? go->GetComponent<ObjectPool>() : nullptr;
    if (!pool) {
        engine::Log::Error("ObjectPool: cannot make the pool \"", pool_name, "\" from ", kTemplatePath);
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
    life = life_time;
    game_object->name = pool_name;
    obj_ref = template_path;
    for (int i = 0; i < initNum; ++i) {
        engine::GameObject* copy = MakeCopy();
        if (!copy) break;
        createdTime.back() = 0;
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
    objects.emplace_back(copy);
    createdTime.push_back(Now());
    Unpark(objects.size() - 1);
    return copy;
}

int ObjectPool::FirstFree() const {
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
    createdTime[static_cast<size_t>(index)] = Now();
    Unpark(static_cast<size_t>(index));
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
        Unpark(static_cast<size_t>(i));
        return g;
    }
    engine::GameObject* copy = MakeCopy();
    if (!copy) return nullptr;
    place(copy);
    if (PoolItem* item = ItemOf(copy)) item->OnItemActive();
    copy->SetActive(true);
    return copy;
}

void ObjectPool::AutoDestruct() {
    if (life <= 0) return;
    const float now = Now();
    const size_t count = std::min(objects.size(), createdTime.size());
    if (parked_.size() < count) parked_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The stamps first: they sit together, the copies do not.
        if (!(now - createdTime[i] > life)) continue;
        Parked& parked = parked_[i];
        if (parked.set && parked.object == objects[i] && parked.stamp == createdTime[i]) continue;
        engine::GameObject* g = objects[i].Get();
        if (IsLive(g) && g->ActiveInHierarchy()) DeleteObject(g);
        else if (!IsLive(g) || !g->ActiveSelf()) parked = {objects[i], createdTime[i], true};
    }
}

void ObjectPool::AutoDestructAll() {
    for (auto& h : objects) {
        engine::GameObject* g = h.Get();
        if (IsLive(g) && g->ActiveInHierarchy()) DeleteObject(g);
    }
}

engine::GameObject* ObjectPool::DeleteObject(engine::GameObject* object) {
    if (!object) return nullptr;
    if (PoolItem* item = ItemOf(object)) item->OnItemDeactive();
    object->SetActive(false);
    return object;
}

int ObjectPool::CountInUse() const {
    int n = 0;
    for (auto& h : objects)
        if (engine::GameObject* g = h.Get(); IsLive(g) && g->ActiveInHierarchy()) ++n;
    return n;
}

void ObjectPool::Update() { AutoDestruct(); }
