#include "services/GameVersion.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

GameVersion* GameVersion::instance = nullptr;

ENGINE_DEFINE_COMPONENT(GameVersion) {}

void GameVersion::CheckGameVersionInstance() {
    if (engine::GameObject::Find("GameVersion") || !engine::World::Current()) return;
    engine::GameObject::Create("GameVersion")->AddComponent<GameVersion>();
}

void GameVersion::Awake() {
    instance = this;
    if (engine::World* world = game_object->GetWorld()) world->DontDestroyOnLoad(game_object);
}

void GameVersion::OnDestroy() {
    if (instance == this) instance = nullptr;
}
