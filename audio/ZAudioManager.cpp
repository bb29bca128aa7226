/*
 * Routes the plays and stops of audio sources through one persistent manager. A play first has to
 * pass the rules registered for its object's sample name; then its source enters a table, has its
 * volume scaled by the music or sound factor and starts if that switch is on. The switches and
 * volume setters walk the same table to change what is already playing. Stops are passed on to the
 * rules, and Update removes entries whose event has ended or whose source is gone.
 */
#include "audio/ZAudioManager.h"

#include <algorithm>
#include <cmath>

#include "audio/ZAudioEffects.h"
#include "audio/ZAudioLimits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

ZAudioManager* ZAudioManager::s_instance = nullptr;

ENGINE_DEFINE_COMPONENT(ZAudioManager) {}

double ZAudioNow() { return engine::Time::RealTimeSinceStartup(); }

namespace {
// NaN is handled apart because std::clamp would hand it back unchanged.
float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }
constexpr const char* kMusicOff = "MusicOff";
constexpr const char* kSoundOff = "SoundOff";
} // namespace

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
    // The settings store "off", so a key that was never written reads 0 and leaves the switch on.
    m_isMusicOn = engine::Settings::GetInt(kMusicOff, 0) == 0;
    m_isSoundOn = engine::Settings::GetInt(kSoundOff, 0) == 0;
    if (s_instance && s_instance != this) {
        if (engine::World* world = engine::World::Current()) world->Destroy(s_instance->game_object);
    }
    engine::AudioListener* listener = engine::AudioListener::Current();
    if (!listener) {
        engine::GameObject* holder = engine::GameObject::Create("AudioListener");
        if (engine::World* world = engine::World::Current()) world->DontDestroyOnLoad(holder);
        listener = holder->AddComponent<engine::AudioListener>();
    }
    audioListener = listener;
    // Set last, so the new manager stays registered whether the old one's OnDestroy has already
    // run or runs later.
    s_instance = this;
}

// The shared play records hold times on the clock of the world they were made in; a world that
// ends takes them along, so the next one neither waits out nor repeats the last one's sounds.
static void ForgetPlayRecords() {
    ZAudioEffectRandom::ClearRecords();
    ZAudioLimitTimeAndCount::ClearRecords();
}

void ZAudioManager::OnDestroy() {
    // A manager that was already replaced must not clear the records its successor is using.
    if (s_instance != this) return;
    s_instance = nullptr;
    ForgetPlayRecords();
}

// Slot index in the upper 32 bits, generation in the lower: slot 3 with generation 5 gives
// 12884901893. A source with another generation in the same slot therefore gets an entry of its
// own.
uint64_t ZAudioManager::Key(const engine::AudioSource* audio) {
    return (static_cast<uint64_t>(audio->SlotIndex()) << 32) | audio->SlotGeneration();
}

const AudioInfo* ZAudioManager::Info(const engine::AudioSource* audio) const {
    if (!audio) return nullptr;
    auto it = m_playAudios.find(Key(audio));
    return it == m_playAudios.end() ? nullptr : &it->second;
}

std::string ZAudioManager::SampleName(const std::string& object_name) {
    std::string name = object_name;
    for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at);
    return name;
}

void ZAudioManager::PlaySound(engine::AudioSource* audio, const engine::AudioClipRef& clip, bool loop, bool cutoff) {
    Play(audio, clip, loop, cutoff, true);
}

void ZAudioManager::PlayMusic(engine::AudioSource* audio, const engine::AudioClipRef& clip, bool loop, bool cutoff) {
    Play(audio, clip, loop, cutoff, false);
}

void ZAudioManager::Play(engine::AudioSource* audio, const engine::AudioClipRef& clip, bool loop, bool cutoff,
                         bool sfx) {
    if (!audio || !clip) return;
    // Real playing time depends on pitch: a 2 s clip at pitch 2 ends after 1 s. A refusal returns
    // before the table or the source is touched.
    if (!TryPlay(audio->game_object, clip->Length() / audio->Pitch())) return;
    auto [it, added] = m_playAudios.try_emplace(Key(audio));
    AudioInfo& info = it->second;
    if (added) {
        info.audioEvt = audio->GetComponent<IZAudioEvent>();
        info.loop = loop;
        info.sfx = sfx;
        info.source = audio;
    }
    // The source must carry its own unscaled volume at each play: 0.8 with factor 0.5 is stored as
    // 0.8 and played at 0.4, but a further play without a reset would store 0.4 and play at 0.2.
    info.volume = audio->Volume();
    audio->SetVolume(audio->Volume() * (sfx ? m_soundVolume : m_musicVolume));
    const bool on = sfx ? m_isSoundOn : m_isMusicOn;
    if (loop) {
        audio->SetLoop(true);
        audio->SetClip(clip);
        // With the switch off a loop still gets its clip and its entry, so isMusicOn can start
        // music later while the entry lasts.
        if (!on) return;
        audio->Play();
        return;
    }
    audio->SetLoop(false);
    // With cutoff the clip replaces what the source is playing; otherwise PlayOneShot lays it on
    // top.
    if (cutoff) audio->SetClip(clip);
    if (!on) return;
    if (cutoff) {
        audio->Play();
    } else {
        audio->PlayOneShot(clip);
    }
}

void ZAudioManager::StopSound(engine::AudioSource* audio) {
    if (!audio) return;
    audio->Stop();
    TryStop(audio->game_object);
    m_playAudios.erase(Key(audio));
}

void ZAudioManager::Pause(engine::AudioSource* audio) {
    if (audio) audio->Pause();
}

void ZAudioManager::StopAll() {
    // An event's Stop can come back through StopSound and erase from the table, so the loop walks
    // a copy.
    auto copy = m_playAudios;
    for (auto& [key, info] : copy)
        if (IZAudioEvent* evt = info.audioEvt.Get()) evt->Stop();
    m_playAudios.clear();
}

// Living rules of the sample name are asked in order of registration, and the first refusal ends
// the search. A name without rules may play.
bool ZAudioManager::TryPlay(engine::GameObject* go, double length) {
    if (!go) return true;
    auto it = m_audio_rules.find(SampleName(go->name));
    if (it == m_audio_rules.end()) return true;
    const std::string& sample = it->first;
    const double over = ZAudioNow() + length;
    // A rule whose object is gone no longer has a say.
    for (size_t i = 0; i < it->second.size(); ++i)
        if (IZAudioRule* rule = it->second[i].Get())
            if (!rule->Try(sample, go, over)) return false;
    return true;
}

void ZAudioManager::TryStop(engine::GameObject* go) {
    if (!go) return;
    auto it = m_audio_rules.find(SampleName(go->name));
    if (it == m_audio_rules.end()) return;
    auto rules = it->second;
    for (auto& rule : rules)
        if (IZAudioRule* r = rule.Get()) r->Stop(go);
}

void ZAudioManager::RegistRule(const std::string& name, IZAudioRule* rule) {
    if (rule) m_audio_rules[name].push_back(rule);
}

void ZAudioManager::isMusicOn(bool on) {
    if (on == m_isMusicOn) return;
    m_isMusicOn = on;
    for (auto& [key, info] : m_playAudios) {
        engine::AudioSource* source = info.source.Get();
        if (info.sfx || !source) continue;
        if (on) {
            source->Play();
        } else {
            source->Pause();
        }
    }
    engine::Settings::SetInt(kMusicOff, on ? 0 : 1);
}

void ZAudioManager::isSoundOn(bool on) {
    if (on == m_isSoundOn) return;
    // Set before loops are triggered again, since Play reads it to decide whether they start.
    // One-shots are not repeated.
    m_isSoundOn = on;
    if (on) {
        // Triggering plays again, which writes the table: walk a copy.
        std::vector<engine::Handle<IZAudioEvent>> loops;
        for (auto& [key, info] : m_playAudios)
            if (info.sfx && info.loop && info.audioEvt) loops.push_back(info.audioEvt);
        for (auto& evt : loops)
            if (IZAudioEvent* e = evt.Get()) e->Trigger();
    } else {
        for (auto& [key, info] : m_playAudios)
            if (info.sfx)
                if (engine::AudioSource* source = info.source.Get()) source->Stop();
    }
    engine::Settings::SetInt(kSoundOff, on ? 0 : 1);
}

void ZAudioManager::musicVolume(float volume) {
    m_musicVolume = ClampVolume(volume);
    for (auto& [key, info] : m_playAudios)
        if (!info.sfx)
            if (engine::AudioSource* source = info.source.Get()) source->SetVolume(info.volume * m_musicVolume);
}

void ZAudioManager::soundVolume(float volume) {
    m_soundVolume = ClampVolume(volume);
    for (auto& [key, info] : m_playAudios)
        if (info.sfx)
            if (engine::AudioSource* source = info.source.Get()) source->SetVolume(info.volume * m_soundVolume);
}

// An entry with an empty event handle stays while its source lives, until StopSound or StopAll
// removes it.
void ZAudioManager::Update() {
    for (auto it = m_playAudios.begin(); it != m_playAudios.end();) {
        IZAudioEvent* evt = it->second.audioEvt.Get();
        // A destroyed source can never be stopped through the manager: its entry goes too.
        if ((evt && !evt->isPlaying()) || !it->second.source) it = m_playAudios.erase(it);
        else ++it;
    }
}
