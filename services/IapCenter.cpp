#include "services/IapCenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

IapCenter* IapCenter::instance = nullptr;

ENGINE_DEFINE_COMPONENT(IapCenter) {}

void IapCenter::CheckIapCenter() {
    if (engine::GameObject::Find("IapCenter") || !engine::World::Current()) return;
    engine::GameObject::Create("IapCenter")->AddComponent<IapCenter>();
}

void IapCenter::Awake() {
    instance = this;
    if (engine::World* world = game_object->GetWorld()) world->DontDestroyOnLoad(game_object);
}

void IapCenter::OnDestroy() {
    if (instance == this) instance = nullptr;
}
