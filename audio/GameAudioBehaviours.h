#pragma once
// The components that tie scenes and effects to the audio kit: the menu music that runs across
// the menu scenes, the effect sound player of templates, the self-removing handed-over sound,
// and the scene reverb zone switched by the player.
#include <string>

#include "audio/ZAudioController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Task.h"
#include "engine/physics/CollisionListener.h"

class MenuAudioController : public engine::Component {
    ENGINE_COMPONENT(MenuAudioController, engine::Component)
public:
    static MenuAudioController* Instance() { return instance; }
    // Every menu scene calls it while it is set up.
    static void CheckGameMenuAudio();
    // A mission or a coop match starts.
    static void DestroyGameMenuAudio();

    void CheckAudioBypassStatus();
    void SetAudioBypassStatus();

    engine::Handle<ZAudioController> audio_controller;
    engine::Handle<engine::AudioSource> audio_source;
    bool is_bypassEffects = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task StartMusic();
    static MenuAudioController* instance;
};

class EffectAudioBehaviour : public ZAudioController {
    ENGINE_COMPONENT(EffectAudioBehaviour, ZAudioController)
public:
    std::string m_AudioName;
    float m_DeltaTime = 0;       // seconds of game time
    bool  m_DeleteWhenEnd = false;
    bool  player_on_awake = true;

    // Plays m_AudioName after m_DeltaTime seconds of game time.
    void PlayEffect();
    // Hands the live copy over so it outlives this object.
    void StopEffect();

    void Start() override;

private:
    engine::Task DelayedPlay();
    bool play_asked_ = false; // a play came before the first frame: the awake play is done
};

class AudioControlSelfBehaviour : public engine::Component {
    ENGINE_COMPONENT(AudioControlSelfBehaviour, engine::Component)
public:
    float deltaTime = 0; // game seconds since it was added

    // The callback of a fade-out: the object goes at once.
    void FadeOut();
    void Update() override;
};

class SceneAudioRevController : public engine::Component, public engine::CollisionListener {
    ENGINE_COMPONENT(SceneAudioRevController, engine::Component)
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Start() override;

private:
    void SwitchZone(bool on);
};
