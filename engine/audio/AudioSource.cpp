/*
 * Plays one clip and a list of one-shots per source, keeping two records in step: its own clock,
 * which decides when a sound ends, and an OpenAL voice, which only makes it heard. Update moves
 * the clock by unscaled frame time multiplied by pitch and stops or releases voices whose sound
 * has run out. The clip's voice is taken on first need and kept until OnDestroy, while each
 * one-shot holds a voice of its own until it ends. A voice number counts only for the device
 * generation it came from.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(AudioSource) {
    b.Field("clip", &AudioSource::clip_);
    b.Field("volume", &AudioSource::volume_);
    b.Field("pitch", &AudioSource::pitch_);
    b.Field("loop", &AudioSource::loop_);
    b.Field("bypassEffects", &AudioSource::bypass_effects_);
    b.Field("playOnAwake", &AudioSource::play_on_awake_);
    b.Method("Play", &AudioSource::Play);
    b.Method("Stop", &AudioSource::Stop);
    b.Method("Pause", &AudioSource::Pause);
}

namespace {
// Frame times summed in floats miss an end by a hair; that much counts as reached.
constexpr double kEndSlack = 1e-6;
// NaN is caught first because its comparisons are all false, so std::clamp would hand it through.
float ClampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
// The lower bound stays above zero so that the clock keeps moving and a clip can reach its end.
float ClampPitch(float p) { return std::isnan(p) ? 1.0f : std::clamp(p, 0.01f, 3.0f); }
} // namespace

AudioSource::~AudioSource() = default;

void AudioSource::Awake() {
    // Template values are read straight into the fields.
    volume_ = ClampVolume(volume_);
    pitch_ = ClampPitch(pitch_);
}

void AudioSource::Start() {
    // A source that other code has already started is left running, not sent back to its
    // beginning.
    if (play_on_awake_ && !playing_) Play();
}

void AudioSource::SetClip(AudioClipRef clip) {
    // Setting the same clip again does not interrupt it or move its position.
    if (clip == clip_) return;
    if (playing_) {
        playing_ = false;
        paused_ = false;
        if (voice_) alSourceStop(voice_);
    }
    clip_ = std::move(clip);
    time_ = 0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = ClampVolume(volume);
    if (voice_ && voice_generation_ == AudioDevice::Generation()) alSourcef(voice_, AL_GAIN, volume_);
    // One-shots scale with the source: volume 0.5 and scale 0.5 give a gain of 0.25.
    for (Shot& s : shots_)
        if (s.voice) alSourcef(s.voice, AL_GAIN, volume_ * s.scale);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = ClampPitch(pitch);
    if (voice_ && voice_generation_ == AudioDevice::Generation()) alSourcef(voice_, AL_PITCH, pitch_);
    for (Shot& s : shots_)
        if (s.voice) alSourcef(s.voice, AL_PITCH, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_ && voice_generation_ == AudioDevice::Generation()) alSourcei(voice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetBypassEffects(bool bypass) {
    bypass_effects_ = bypass;
    if (voice_ && voice_generation_ == AudioDevice::Generation()) AudioDevice::SetVoiceBypass(voice_, bypass_effects_);
    for (Shot& s : shots_) AudioDevice::SetVoiceBypass(s.voice, bypass_effects_);
}

// Gives the clip's voice, acquiring a new one when there is none or when the device has been
// reopened since. The result can be 0, and the source then runs on its clock alone.
uint32_t AudioSource::Voice() {
    if (!AudioDevice::IsOpen()) return 0;
    if (voice_ && voice_generation_ == AudioDevice::Generation()) return voice_;
    voice_ = AudioDevice::AcquireVoice();
    voice_generation_ = AudioDevice::Generation();
    return voice_;
}

void AudioSource::SyncVoice(uint32_t voice, float gain) const {
    alSourcef(voice, AL_GAIN, gain);
    alSourcef(voice, AL_PITCH, pitch_);
    AudioDevice::SetVoiceBypass(voice, bypass_effects_);
}

void AudioSource::Play() {
    // A switched-off source plays nothing, as it would stop at once.
    if (!IsActiveAndEnabled()) return;
    if (!clip_ || clip_->Length() <= 0) {
        // With nothing to play, the call ends the one-shots as well.
        Stop();
        return;
    }
    // Stamped before the paused case too, so a clip that resumes in this frame is also not
    // advanced until the next one.
    started_frame_ = Time::FrameCount();
    if (paused_) {
        UnPause();
        return;
    }
    playing_ = true;
    time_ = 0;
    if (uint32_t voice = Voice()) {
        // OpenAL refuses a new AL_BUFFER on a source that is playing or paused, so the voice is
        // stopped first.
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(AudioDevice::BufferFor(*clip_)));
        alSourcei(voice, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
        SyncVoice(voice, volume_);
        alSourcePlay(voice);
    }
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volume_scale) {
    if (!IsActiveAndEnabled() || !clip || clip->Length() <= 0) return;
    Shot shot;
    shot.clip = clip;
    shot.scale = ClampVolume(volume_scale);
    shot.started_frame = Time::FrameCount();
    // The assignment in the condition is meant: when no voice is left, the shot keeps 0 and is
    // still listed and timed, only unheard.
    if (AudioDevice::IsOpen() && (shot.voice = AudioDevice::AcquireVoice())) {
        alSourcei(shot.voice, AL_BUFFER, static_cast<ALint>(AudioDevice::BufferFor(*clip)));
        SyncVoice(shot.voice, volume_ * shot.scale);
        alSourcePlay(shot.voice);
    }
    shots_.push_back(std::move(shot));
    // A paused source plays its one-shots when it goes on.
    if (paused_ && shots_.back().voice) alSourcePause(shots_.back().voice);
}

void AudioSource::Pause() {
    // With nothing sounding the pause is ignored, so a later Play starts the clip instead of
    // taking the resume path.
    if (!playing_ && shots_.empty()) return;
    paused_ = true;
    if (voice_ && voice_generation_ == AudioDevice::Generation()) alSourcePause(voice_);
    for (Shot& s : shots_)
        if (s.voice) alSourcePause(s.voice);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // The playing_ test matters when only one-shots were paused: alSourcePlay on a stopped voice
    // would start its old buffer from the beginning.
    if (playing_ && voice_ && voice_generation_ == AudioDevice::Generation()) alSourcePlay(voice_);
    for (Shot& s : shots_)
        if (s.voice) alSourcePlay(s.voice);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    if (voice_ && voice_generation_ == AudioDevice::Generation()) alSourceStop(voice_);
    for (Shot& s : shots_) ReleaseShot(s);
    shots_.clear();
}

bool AudioSource::IsPlaying() const { return !paused_ && (playing_ || !shots_.empty()); }

void AudioSource::SetTime(float seconds) {
    if (!clip_) return;
    float length = clip_->Length();
    // NaN goes to the start, since it would pass through the clamp.
    time_ = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(length));
    if (voice_ && voice_generation_ == AudioDevice::Generation()) alSourcef(voice_, AL_SEC_OFFSET, static_cast<float>(time_));
}

void AudioSource::ReleaseShot(Shot& shot) {
    if (shot.voice && AudioDevice::IsOpen()) AudioDevice::ReleaseVoice(shot.voice);
    shot.voice = 0;
}

// Moves the clip's clock by a step already multiplied by pitch. At the end a loop keeps the
// overshoot: with a length of 2 s, 1.9 + 0.25 = 2.15 wraps to 0.15. A clip that does not loop goes
// back to 0 and its voice is stopped.
void AudioSource::AdvanceClip(double step) {
    if (!playing_ || !clip_) return;
    const double length = clip_->Length();
    time_ += step;
    if (time_ < length - kEndSlack) return;
    if (loop_ && length > 0) {
        time_ = std::fmod(time_, length);
        return;
    }
    playing_ = false;
    time_ = 0;
    if (voice_ && voice_generation_ == AudioDevice::Generation()) alSourceStop(voice_);
}

// Finished shots give back their voices in the loop and are erased afterwards by the same test, so
// the two conditions must stay equal or a voice could leave the list unreleased. Shots started in
// skip_frame are not moved on.
void AudioSource::AdvanceShots(double step, uint64_t skip_frame) {
    for (Shot& s : shots_) {
        if (s.started_frame == skip_frame) continue;
        s.time += step;
        if (s.time >= s.clip->Length() - kEndSlack) ReleaseShot(s);
    }
    shots_.erase(std::remove_if(shots_.begin(), shots_.end(), [](const Shot& s) { return s.time >= s.clip->Length() - kEndSlack; }),
                 shots_.end());
}

void AudioSource::Advance(double real_seconds) {
    if (paused_ || real_seconds <= 0) return;
    AdvanceClip(real_seconds * pitch_);
    // UINT64_MAX stands for no frame to skip, so unlike Update this also moves on shots started in
    // the current frame.
    AdvanceShots(real_seconds * pitch_, UINT64_MAX);
}

void AudioSource::Update() {
    if (!playing_ && shots_.empty()) return; // silent: nothing to move on
    // Unscaled time keeps sounds running at their own speed when the game's time scale changes.
    const double dt = Time::UnscaledDeltaTime();
    if (paused_ || dt <= 0) return;
    // What started this frame starts counting on the next one.
    const uint64_t frame = Time::FrameCount();
    if (started_frame_ != frame) AdvanceClip(dt * pitch_);
    AdvanceShots(dt * pitch_, frame);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    // Stop only silences the clip's voice; here it goes back to the device, provided it belongs to
    // the one now open.
    if (voice_ && voice_generation_ == AudioDevice::Generation()) AudioDevice::ReleaseVoice(voice_);
    voice_ = 0;
}

} // namespace engine
