/*
 * Implements three kinds of sound event: one clip picked at random, the next clip of a sequence,
 * and a group that triggers other events. Each collects the limits on its object in Awake, and its
 * Trigger asks them first, starts the sound and then tells them. The clip events play through
 * ZAudioManager, while a group leaves that to its members. Awake has to come before Trigger,
 * because the limits, the base volume and the group's members are set there. Later steps run from
 * coroutines in the random event and from Update in the other two.
 */
#include "audio/ZAudioEffects.h"

#include <algorithm>

#include "audio/ZAudioManager.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

ENGINE_DEFINE_COMPONENT(IZAudioEvent) {
    b.Method("Trigger", &IZAudioEvent::Trigger);
    b.Method("Stop", &IZAudioEvent::Stop);
}
ENGINE_DEFINE_COMPONENT(IZAudioLimit) {}
ENGINE_DEFINE_COMPONENT(IZAudioRule) {}

ENGINE_DEFINE_COMPONENT(ZAudioEffectRandom) {
    b.Field("isSfx", &ZAudioEffectRandom::isSfx);
    b.Field("audioClips", &ZAudioEffectRandom::audioClips);
    b.Field("probability", &ZAudioEffectRandom::probability);
    b.Field("volumOffset", &ZAudioEffectRandom::volumOffset);
    b.Field("pitchOffset", &ZAudioEffectRandom::pitchOffset);
    b.Field("loopMode", &ZAudioEffectRandom::loopMode);
    b.Field("cutoff", &ZAudioEffectRandom::cutoff);
    b.Field("delayTime", &ZAudioEffectRandom::delayTime);
    b.Field("autoDestroy", &ZAudioEffectRandom::autoDestroy);
    b.Field("randomStartPosition", &ZAudioEffectRandom::randomStartPosition);
    b.Field("maxIntervalTime", &ZAudioEffectRandom::maxIntervalTime);
    b.Field("intervalRangeMin", &ZAudioEffectRandom::intervalRangeMin);
    b.Field("intervalRangeMax", &ZAudioEffectRandom::intervalRangeMax);
}

ENGINE_DEFINE_COMPONENT(ZAudioEffectSequence) {
    b.Field("isSfx", &ZAudioEffectSequence::isSfx);
    b.Field("audioClips", &ZAudioEffectSequence::audioClips);
    b.Field("deltaTime", &ZAudioEffectSequence::deltaTime);
}

ENGINE_DEFINE_COMPONENT(ZAudioEffectTogether) {
    b.Field("audioEffectRefs", &ZAudioEffectTogether::audioEffectRefs);
    b.Field("maxDelayTime", &ZAudioEffectTogether::maxDelayTime);
    b.Field("useDelayPlay", &ZAudioEffectTogether::useDelayPlay);
    b.Field("delayTimeArray", &ZAudioEffectTogether::delayTimeArray);
}

// Both maps are keyed by object name and shared by all random events of that name, so separate
// copies of one effect avoid repeating each other's last clip and space their plays together. The
// second map holds planned play times, which may lie in the future.
std::unordered_map<std::string, int> ZAudioEffectRandom::s_random_index;
std::unordered_map<std::string, double> ZAudioEffectRandom::s_play_interval;

namespace {

std::vector<engine::Handle<IZAudioLimit>> CollectLimits(const engine::GameObject& go) {
    std::vector<engine::Handle<IZAudioLimit>> out;
    for (IZAudioLimit* limit : go.GetComponents<IZAudioLimit>()) out.emplace_back(limit);
    return out;
}

// With no limits the answer is yes. The first refusal ends the search, so the limits after it are
// not asked.
bool LimitsAllow(const std::vector<engine::Handle<IZAudioLimit>>& limits) {
    for (auto& l : limits)
        if (IZAudioLimit* limit = l.Get())
            if (!limit->isCanPlay()) return false;
    return true;
}

void TellLimits(const std::vector<engine::Handle<IZAudioLimit>>& limits, const engine::AudioClipRef& clip) {
    for (auto& l : limits)
        if (IZAudioLimit* limit = l.Get()) limit->OnAudioTrigger(clip);
}

void WarnNotSetUp(const char* type) { engine::Log::Warning(type, ": Trigger before its set-up has run"); }

void ManagerPlay(bool sfx, engine::AudioSource* source, const engine::AudioClipRef& clip, bool loop, bool cutoff) {
    ZAudioManager* manager = ZAudioManager::instance();
    if (!manager) return;
    if (sfx) manager->PlaySound(source, clip, loop, cutoff);
    else manager->PlayMusic(source, clip, loop, cutoff);
}

} // namespace

// Random ---------------------------------------------------------------------------------------

void ZAudioEffectRandom::Awake() {
    m_audioLimits = CollectLimits(*game_object);
    // Read before any play, because Trigger overwrites the source's volume and pitch. Drawing from
    // these bases keeps the random offsets from adding up over many plays.
    if (engine::AudioSource* source = GetComponent<engine::AudioSource>()) {
        m_volumBase = source->Volume();
        m_pitchBase = source->Pitch();
    }
    if (!probability.empty()) {
        float sum = 0;
        for (float p : probability) sum += p;
        // What the weights leave short of 1 is the chance of silence: 0.5 and 0.3 leave 0.2. The
        // margin keeps rounding in weights meant to fill 1 from counting as silence.
        if (sum < 0.999f) nullProbability = 1.0f - sum;
    }
    // With one clip there is nothing to change to, so looping is left to the source's own flag.
    if (audioClips.size() == 1 && loopMode == LoopMode::MultiLoop) loopMode = LoopMode::Default;
    m_awake = true;
}

void ZAudioEffectRandom::OnDestroy() {
    if (ZAudioManager::checkInstance()) Stop();
}

bool ZAudioEffectRandom::isLoop() const {
    if (loopMode != LoopMode::Default) return true;
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    return source && source->Loop();
}

engine::Task ZAudioEffectRandom::DelayedTrigger(double seconds) {
    const double start = ZAudioNow();
    while (ZAudioNow() - start < seconds) co_await engine::NextFrame();
    // Passing true skips the delay block, which would otherwise put the play off again each time.
    // This stays the last step, as Trigger may call StopAllCoroutines, and that covers this
    // coroutine too. The limits are asked afresh at this moment.
    Trigger(true);
}

engine::Task ZAudioEffectRandom::PlayOver(double seconds) {
    const double start = ZAudioNow();
    while (ZAudioNow() - start < seconds) co_await engine::NextFrame();
    // Reached only when the clip runs its time: Stop and a newer play both cancel this coroutine,
    // so autoDestroy does not act on a sound that was cut short.
    m_isPlaying = false;
    if (autoDestroy)
        if (engine::World* world = game_object->GetWorld()) world->Destroy(game_object);
}

void ZAudioEffectRandom::Trigger(bool delay) {
    if (!m_awake) WarnNotSetUp("ZAudioEffectRandom");
    if (audioClips.empty()) return;
    if (!LimitsAllow(m_audioLimits)) return;
    // Building the key once saves a string on each play. The name is compared because it can
    // change after Awake; ZAudioController::PlayAudio renames a copy it has just made.
    if (m_key.empty() || m_keyName != game_object->name) {
        m_keyName = game_object->name;
        m_key = "AudioRandomIndex_" + m_keyName;
    }
    const std::string& key = m_key;
    const double now = ZAudioNow();

    if (loopMode == LoopMode::Default && !delay) {
        double t = delayTime * 0.001;
        // maxIntervalTime is compared in seconds, the interval range is in milliseconds.
        if (maxIntervalTime > 0) {
            auto it = s_play_interval.find(key);
            if (it == s_play_interval.end()) {
                s_play_interval[key] = now + t;
            } else {
                const double prev = it->second;
                if (now - prev > maxIntervalTime) {
                    it->second = now + t;
                } else if (now - prev < intervalRangeMin * 0.001) {
                    // Too close to the last planned play, so this one is booked after it. With a
                    // range of 100 to 200, a plan at 10.00 and a trigger at 10.03, the new time
                    // falls between 10.10 and 10.20 and t between 0.07 and 0.17. A further trigger
                    // counts from that new time, even though it is still ahead.
                    it->second = prev + engine::Random::Range(intervalRangeMin * 0.001f, intervalRangeMax * 0.001f);
                    t = it->second - now;
                } else {
                    it->second = now + t;
                }
            }
        }
        if (t > 0.001) {
            StartCoroutine(DelayedTrigger(t));
            return;
        }
    }

    const int n = static_cast<int>(audioClips.size());
    int index = m_lastRandomIndex;
    if (!probability.empty()) {
        if (auto it = s_random_index.find(key); it != s_random_index.end()) m_lastRandomIndex = it->second;
        index = m_lastRandomIndex;
        auto weight = [&](int i) { return i < static_cast<int>(probability.size()) ? probability[i] : 0.0f; };
        const bool silence = nullProbability > 0.001f;
        float total = 0;
        // The last clip is left out of the draw, so the remaining weights share the whole range.
        // After a silence the last index is -1 and no clip is left out.
        for (int i = 0; i < n; ++i)
            if (i != m_lastRandomIndex) total += weight(i);
        if (silence) total += nullProbability;
        const float r = engine::Random::Range(0.0f, total);
        bool chosen = false;
        // Silence owns the top slice of the range: with a total of 1 and a silence of 0.2, any r
        // above 0.8 plays nothing.
        if (silence && r > total - nullProbability) {
            index = -1;
            chosen = true;
        } else {
            float rest = silence ? total - nullProbability : total;
            // Walks the slices from the top down. With weights 0.5, 0.3, 0.2 and clip 0 last, the
            // total is 0.5: r above 0.3 picks clip 2, anything lower but above 0 picks clip 1. If
            // r is 0 nothing is chosen and index keeps the last clip.
            for (int i = n - 1; i >= 0; --i) {
                if (i == m_lastRandomIndex) continue;
                rest -= weight(i);
                if (r > rest) {
                    index = i;
                    chosen = true;
                    break;
                }
            }
        }
        if (chosen) {
            m_lastRandomIndex = index;
            s_random_index[key] = index;
        }
    } else {
        if (n == 1) {
            index = 0;
        } else {
            const int r = engine::Random::Range(0, 1000);
            int last = m_lastRandomIndex;
            if (auto it = s_random_index.find(key); it != s_random_index.end()) last = m_lastRandomIndex = it->second;
            // The step from the last clip is 1 to n - 1, so it cannot come round to the same one.
            // With 4 clips, last 1 and r 500, 500 % 3 is 2 and (1 + 1 + 2) % 4 gives clip 0.
            index = last == -1 ? r % n : (last + 1 + r % (n - 1)) % n;
        }
        m_lastRandomIndex = index;
        s_random_index[key] = index;
    }

    // A silent draw ends here. It has already been stored as the last index, and the limits are
    // not told of it.
    if (index < 0 || index >= n) return;
    const engine::AudioClipRef clip = audioClips[index];
    if (!clip) return;
    if (!ZAudioManager::instance()) {
        engine::Log::Warning("Trigger null");
        return;
    }
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source) {
        engine::Log::Error(game_object->name, ": sound event without an audio source");
        return;
    }
    // A base of 0.9 with an offset of 0.2 draws from 0.7 to 1.1, and what lies above 1 becomes 1.
    const float volume =
        std::clamp(engine::Random::Range(m_volumBase - volumOffset, m_volumBase + volumOffset), 0.0f, 1.0f);
    // The offset works as a ratio both ways: a base of 1 with 0.25 gives 0.8 to 1.25. The lower
    // clamp also keeps the pitch above zero for the division below.
    const float pitch = std::clamp(
        engine::Random::Range(m_pitchBase / (1.0f + pitchOffset), m_pitchBase * (1.0f + pitchOffset)), 0.01f, 3.0f);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    // Playing time at this pitch: a clip of 2 seconds at 1.25 lasts 1.6 seconds.
    const double length = clip->Length() / source->Pitch();

    switch (loopMode) {
    case LoopMode::MultiLoop:
        ManagerPlay(isSfx, source, clip, true, false);
        // m_isPlaying still tells of the play before, so the random start applies to the first
        // clip after a stop and not to the ones that follow it.
        if (!m_isPlaying && randomStartPosition) source->SetTime(engine::Random::Range(0.0f, clip->Length()));
        // An earlier timer has to go first, or a second Trigger would leave two chains each
        // changing the clip.
        StopAllCoroutines();
        StartCoroutine(DelayedTrigger(length)); // a new clip each time one ends
        break;
    case LoopMode::SingleLoop:
        ManagerPlay(isSfx, source, clip, true, false);
        if (!m_isPlaying && randomStartPosition) source->SetTime(engine::Random::Range(0.0f, clip->Length()));
        break;
    case LoopMode::Default:
        ManagerPlay(isSfx, source, clip, source->Loop(), cutoff);
        if (randomStartPosition) source->SetTime(engine::Random::Range(0.0f, clip->Length()));
        if (!source->Loop()) {
            // Otherwise the PlayOver of the last play would end this one early, and with
            // autoDestroy remove the object in the middle of it. A looping source gets no such
            // timer and counts as playing until Stop.
            StopAllCoroutines();
            StartCoroutine(PlayOver(length));
        }
        break;
    }
    TellLimits(m_audioLimits, clip);
    // Set after the switch, whose random start depends on the old value.
    m_isPlaying = true;
}

void ZAudioEffectRandom::Stop() {
    m_isPlaying = false;
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    // In MultiLoop a waiting DelayedTrigger would start the next clip after the stop, so it must
    // be cancelled as well.
    if (loopMode == LoopMode::MultiLoop || (loopMode == LoopMode::Default && !(source && source->Loop())))
        StopAllCoroutines();
    if (!source) return;
    if (ZAudioManager* manager = ZAudioManager::instance()) {
        if (isSfx) manager->StopSound(source);
        else manager->StopMusic(source);
    }
}

// Sequence -------------------------------------------------------------------------------------

void ZAudioEffectSequence::Awake() {
    m_audioLimits = CollectLimits(*game_object);
    if (engine::AudioSource* source = GetComponent<engine::AudioSource>()) m_volumBase = source->Volume();
    m_awake = true;
}

void ZAudioEffectSequence::OnDestroy() {
    if (ZAudioManager::checkInstance()) Stop();
}

void ZAudioEffectSequence::Update() {
    // Measured from the latest Trigger, not from the start of the sequence. The flag stays up
    // until the next Trigger uses it.
    if (!m_isTimeout && ZAudioNow() - m_triggerTime > deltaTime) m_isTimeout = true;
}

void ZAudioEffectSequence::Trigger() {
    if (!m_awake) WarnNotSetUp("ZAudioEffectSequence");
    if (audioClips.empty()) return;
    if (!LimitsAllow(m_audioLimits)) return;
    const int n = static_cast<int>(audioClips.size());
    int index;
    // A negative deltaTime turns the restart off: the sequence moves on to its last clip and stays
    // there.
    if (deltaTime < 0) {
        index = std::min(m_lastPlayIndex + 1, n - 1);
    } else {
        // With 3 clips and a deltaTime of 1, triggers at 0.5, 1.0 and 1.5 after clip 0 at time 0
        // play clips 1, 2 and 2. One at 3.0 starts again at clip 0, the gap being longer than 1.
        index = m_isTimeout ? 0 : std::min(m_lastPlayIndex + 1, n - 1);
        m_isTimeout = false;
        m_triggerTime = ZAudioNow();
    }
    // Stored before the clip is checked, so an empty slot uses up its turn and does not block the
    // sequence.
    m_lastPlayIndex = index;
    const engine::AudioClipRef clip = audioClips[index];
    if (!clip) return;
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source) {
        engine::Log::Error(game_object->name, ": sound event without an audio source");
        return;
    }
    // Back to the template's volume first: the manager scales what it finds, and a factor
    // applied on top of the last play's would shrink the sound with every play.
    source->SetVolume(m_volumBase);
    ManagerPlay(isSfx, source, clip, source->Loop(), false);
    TellLimits(m_audioLimits, clip);
}

void ZAudioEffectSequence::Stop() {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    if (ZAudioManager* manager = ZAudioManager::instance()) {
        if (isSfx) manager->StopSound(source);
        else manager->StopMusic(source);
    }
}

// Group ----------------------------------------------------------------------------------------

int ZAudioEffectTogether::Compare(const DelayAndIndex& a, const DelayAndIndex& b) {
    return a.deltaTime < b.deltaTime ? -1 : (a.deltaTime > b.deltaTime ? 1 : 0);
}

void ZAudioEffectTogether::Awake() {
    audioLimits = CollectLimits(*game_object);
    engine::World* world = game_object->GetWorld();
    for (const std::string& ref : audioEffectRefs) {
        // Made at the root and then moved: a copy made under a parent does not wake.
        engine::GameObject* copy = world ? world->Instantiate(ref) : nullptr;
        if (!copy) {
            engine::Log::Error(game_object->name, ": group member ", ref, " is null");
            // The empty handle holds the place, so the later members keep the positions that
            // delayTimeArray refers to.
            audioEvts.emplace_back();
            continue;
        }
        copy->transform->SetParent(transform, false);
        copy->transform->SetLocalPosition(engine::Vector3(0));
        audioEvts.emplace_back(copy->GetComponent<IZAudioEvent>());
    }
    // Each factor remembers its member's position, since sorting moves the factors and not the
    // members. In delayed play a member without a factor is not triggered.
    for (size_t i = 0; i < delayTimeArray.size(); ++i) delayAndIndex.emplace_back(static_cast<int>(i), delayTimeArray[i]);
    std::stable_sort(delayAndIndex.begin(), delayAndIndex.end(),
                     [](const DelayAndIndex& a, const DelayAndIndex& b) { return Compare(a, b) < 0; });
    m_awake = true;
}

void ZAudioEffectTogether::Trigger() {
    if (!m_awake) WarnNotSetUp("ZAudioEffectTogether");
    if (audioEvts.empty()) return;
    if (!LimitsAllow(audioLimits)) return;
    if (useDelayPlay) {
        // A Trigger during a running group starts the timing over from the first entry; Update
        // does the playing.
        playTime = ZAudioNow();
        isPlay = true;
        lastPlayIndex = -1;
    } else {
        for (auto& e : audioEvts)
            if (IZAudioEvent* evt = e.Get()) evt->Trigger();
    }
    // The group has no clip of its own, so the limits get a null one.
    TellLimits(audioLimits, nullptr);
}

void ZAudioEffectTogether::Update() {
    if (!isPlay) return;
    const double elapsed = ZAudioNow() - playTime;
    for (int k = lastPlayIndex + 1; k < static_cast<int>(delayAndIndex.size()); ++k) {
        const DelayAndIndex& entry = delayAndIndex[k];
        // A factor of 0.5 with a maxDelayTime of 400 is due once 0.2 seconds have passed. The
        // entries are sorted, so the first one not yet due ends the search, and several due in one
        // frame all start in it.
        if (!(elapsed > entry.deltaTime * maxDelayTime * 0.001)) break;
        // A factor without a member is a data error; it is passed over.
        if (entry.index < static_cast<int>(audioEvts.size()))
            if (IZAudioEvent* evt = audioEvts[entry.index].Get()) evt->Trigger();
        lastPlayIndex = k;
    }
    // Tested after the loop, so an entry with factor 1 still starts in the frame that ends the
    // run.
    if (elapsed > maxDelayTime * 0.001) isPlay = false;
}

void ZAudioEffectTogether::Stop() {
    // Cleared so that Update does not start the members still waiting for their time.
    isPlay = false;
    for (auto& e : audioEvts)
        if (IZAudioEvent* evt = e.Get()) evt->Stop();
}

bool ZAudioEffectTogether::isPlaying() const {
    for (auto& e : audioEvts)
        if (IZAudioEvent* evt = e.Get())
            if (evt->isPlaying()) return true;
    return false;
}

bool ZAudioEffectTogether::isLoop() const {
    for (auto& e : audioEvts)
        if (IZAudioEvent* evt = e.Get())
            if (evt->isLoop()) return true;
    return false;
}
