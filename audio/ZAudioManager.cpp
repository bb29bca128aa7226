#include "audio/ZAudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

ZAudioManager* ZAudioManager::s_instance = nullptr;

ENGINE_DEFINE_COMPONENT(ZAudioManager) {}

ZAudioManager* ZAudioManager::instance() {
    if (s_instance) return s_instance;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::GameObject* object = world->CreateObject("ZAudioManager");
    world->DontDestroyOnLoad(object);
    object->AddComponent<ZAudioManager>(); // Awake registers it
    return s_instance;
}

void ZAudioManager::Awake() {
    if (!s_instance) s_instance = this;
}

void ZAudioManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

// Nothing plays yet: the sources join a table here once the audio kit plays them.
namespace {
float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }
} // namespace

void ZAudioManager::musicVolume(float volume) { m_musicVolume = ClampVolume(volume); }
void ZAudioManager::soundVolume(float volume) { m_soundVolume = ClampVolume(volume); }
