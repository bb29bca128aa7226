/*
 * Runs the menu music, the sounds attached to effects, and a reverb zone that follows the player.
 * The menu music lives on one named object that outlasts scene changes, and the static instance
 * pointer leads later scenes back to it. An effect sound is played after a delay; when stopped,
 * its copy is detached from the effect and given a component that removes it once it is over.
 */
#include "audio/GameAudioBehaviours.h"

#include "audio/ZAudioEffects.h"
#include "audio/ZAudioLimits.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

ENGINE_DEFINE_COMPONENT(MenuAudioController) {
    b.Field("is_bypassEffects", &MenuAudioController::is_bypassEffects);
}

ENGINE_DEFINE_COMPONENT(EffectAudioBehaviour) {
    b.Field("m_AudioName", &EffectAudioBehaviour::m_AudioName);
    b.Field("m_DeltaTime", &EffectAudioBehaviour::m_DeltaTime);
    b.Field("m_DeleteWhenEnd", &EffectAudioBehaviour::m_DeleteWhenEnd);
    b.Field("player_on_awake", &EffectAudioBehaviour::player_on_awake);
    b.Method("PlayEffect", &EffectAudioBehaviour::PlayEffect);
    b.Method("StopEffect", &EffectAudioBehaviour::StopEffect);
}

ENGINE_DEFINE_COMPONENT(AudioControlSelfBehaviour) {
    b.Method("FadeOut", &AudioControlSelfBehaviour::FadeOut);
}

ENGINE_DEFINE_COMPONENT(SceneAudioRevController) {}

namespace {
constexpr int kPlayerLayer = 9;
// Both the search and the creation use this name; if they differed, each check would start another
// menu object.
constexpr const char* kMenuObject = "MenuAudioObj";
constexpr const char* kMenuMusic = "MusicMenu";
} // namespace

// Menu music -----------------------------------------------------------------------------------

MenuAudioController* MenuAudioController::instance = nullptr;

// Can be called on entering any menu scene. An existing object keeps its music running and only
// has its bypass setting refreshed; otherwise a new one is made, and its Start begins the music.
void MenuAudioController::CheckGameMenuAudio() {
    if (engine::GameObject::Find(kMenuObject)) {
        if (instance) {
            instance->CheckAudioBypassStatus();
            instance->SetAudioBypassStatus();
        }
        return;
    }
    engine::GameObject* object = engine::GameObject::Create(kMenuObject);
    object->transform->SetPosition(engine::Vector3(0));
    object->AddComponent<MenuAudioController>();
}

void MenuAudioController::DestroyGameMenuAudio() {
    // Does nothing when no menu music exists. The pointer is cleared in OnDestroy, not here.
    if (!instance) return;
    if (engine::World* world = instance->game_object->GetWorld()) world->Destroy(instance->game_object);
}

void MenuAudioController::Awake() { instance = this; }

void MenuAudioController::OnDestroy() {
    // Only the current holder clears the pointer, so an older object going away late can't erase
    // its successor.
    if (instance == this) instance = nullptr;
}

void MenuAudioController::Start() { StartCoroutine(StartMusic()); }

engine::Task MenuAudioController::StartMusic() {
    // The setting is worked out first but applied last, because the audio source it belongs to
    // exists only once the music has been played and its copy found.
    CheckAudioBypassStatus();
    ZAudioController* player = game_object->AddComponent<ZAudioController>();
    audio_controller = player;
    player->PlayAudio(kMenuMusic);
    // Keeps the object, and so the music, through scene loads.
    if (engine::World* world = game_object->GetWorld()) world->DontDestroyOnLoad(game_object);
    if (engine::GameObject* copy = player->AudioCopy(kMenuMusic)) audio_source = copy->GetComponent<engine::AudioSource>();
    co_await engine::NextFrame();
    SetAudioBypassStatus();
}

void MenuAudioController::CheckAudioBypassStatus() {
    engine::World* world = game_object->GetWorld();
    if (!world) return;
    const std::string& scene = world->ActiveSceneName();
    // Scenes not named here leave the setting as it was: moving from "UIMap" to one of them keeps
    // the bypass on.
    if (scene == "UIMap" || scene == "GameCover") is_bypassEffects = true;
    else if (scene == "UIShop") is_bypassEffects = false;
}

void MenuAudioController::SetAudioBypassStatus() {
    // Before StartMusic has found the source the handle is empty and nothing happens; the flag
    // stays set for StartMusic to apply.
    if (engine::AudioSource* source = audio_source.Get()) source->SetBypassEffects(is_bypassEffects);
}

// Effect sounds --------------------------------------------------------------------------------

void EffectAudioBehaviour::Start() {
    // A pool that hands the copy out before its first frame has played it already.
    if (player_on_awake && !play_asked_) PlayEffect();
}

void EffectAudioBehaviour::PlayEffect() {
    // Set before the name check and the wait, so a Start that comes later doesn't play the sound a
    // second time.
    play_asked_ = true;
    if (m_AudioName.empty()) return;
    StartCoroutine(DelayedPlay());
}

engine::Task EffectAudioBehaviour::DelayedPlay() {
    // Game time: the wait stands still while the game is stopped.
    co_await engine::WaitSeconds(m_DeltaTime);
    // The name is read after the wait, so a change made during the delay counts.
    PlayAudio(m_AudioName);
}

void EffectAudioBehaviour::StopEffect() {
    // Without a copy there is nothing to stop. A delayed play still waiting isn't cancelled by
    // this.
    engine::GameObject* copy = AudioCopy(m_AudioName);
    if (!copy) return;
    // Added in both cases: without m_DeleteWhenEnd the copy plays to its end, and this component's
    // Update then removes it.
    AudioControlSelfBehaviour* self = copy->AddComponent<AudioControlSelfBehaviour>();
    if (m_DeleteWhenEnd) {
        if (ZAudioAuxFade* fade = copy->GetComponent<ZAudioAuxFade>()) {
            engine::Handle<AudioControlSelfBehaviour> remover = self;
            // The coroutine is started on the copy's own component, so it doesn't depend on the
            // effect object surviving. The handle is checked at the end because Update may have
            // removed the copy during the fade.
            fade->StartCoroutine(fade->FadeOut([remover] {
                if (AudioControlSelfBehaviour* r = remover.Get()) r->FadeOut();
            }));
        } else {
            StopAudio(m_AudioName);
        }
    }
    // Detached with its place in the world kept, so destroying the effect object doesn't take the
    // sound with it.
    copy->transform->SetParent(nullptr, true);
}

// Self-removal ---------------------------------------------------------------------------------

void AudioControlSelfBehaviour::FadeOut() {
    // Removes the object at once; any lowering of the volume has to happen before this call.
    if (engine::World* world = game_object->GetWorld()) world->Destroy(game_object);
}

void AudioControlSelfBehaviour::Update() {
    deltaTime += engine::Time::DeltaTime();
    // The sum is never reset, so this is a grace period of one second, after which the check runs
    // every frame.
    if (deltaTime < 1.0f) return;
    bool over = false;
    // The first effect type found decides. With none of the three present, the object stays until
    // FadeOut is called from elsewhere.
    if (auto* random = GetComponent<ZAudioEffectRandom>()) over = !random->isPlaying();
    else if (auto* sequence = GetComponent<ZAudioEffectSequence>()) over = !sequence->isPlaying();
    else if (auto* group = GetComponent<ZAudioEffectTogether>()) over = !group->isPlaying();
    if (over) FadeOut();
}

// Reverb zone ----------------------------------------------------------------------------------

void SceneAudioRevController::Start() { SwitchZone(false); }

void SceneAudioRevController::SwitchZone(bool on) {
    // Start switches the zone off, so it stays silent until a collider on the player's layer
    // enters, whatever the template had set.
    if (auto* zone = GetComponent<engine::AudioReverbZone>()) zone->SetEnabled(on);
}

void SceneAudioRevController::OnTriggerEnter(engine::Collider& other) {
    if (other.game_object->Layer() == kPlayerLayer) SwitchZone(true);
}

void SceneAudioRevController::OnTriggerExit(engine::Collider& other) {
    if (other.game_object->Layer() == kPlayerLayer) SwitchZone(false);
}
