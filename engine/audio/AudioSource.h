#pragma once
// A sound source on a scene object: one clip played from a position (looping or not), plus any
// number of one-shots on top. Time is kept here, in real seconds times pitch, whether or not a
// device plays it: a source stops when its clip's length has played. Disabling the source or
// its object stops it, and a disabled source plays nothing.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource, Component)
public:
    ~AudioSource() override;

    const AudioClipRef& Clip() const { return clip_; }
    void  SetClip(AudioClipRef clip);     // stops what the source plays from its clip
    float Volume() const { return volume_; }
    void  SetVolume(float volume);        // clamped to 0..1
    float Pitch() const { return pitch_; }
    void  SetPitch(float pitch);          // clamped to 0.01..3
    bool  Loop() const { return loop_; }
    void  SetLoop(bool loop);
    bool  BypassEffects() const { return bypass_effects_; }
    void  SetBypassEffects(bool bypass);

    // Starts the clip from its start; a paused source goes on from where it was.
    void Play();
    // Plays a clip once on top of whatever the source plays; the source's clip stays.
    void PlayOneShot(const AudioClipRef& clip, float volume_scale = 1.0f);
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot.
    void Stop();

    // The clip or a one-shot is sounding (a paused source is not).
    bool  IsPlaying() const;
    bool  IsPaused() const { return paused_; }
    // Seconds into the clip; setting it moves the play position (clamped to the clip).
    float Time() const { return time_; }
    void  SetTime(float seconds);
    int   OneShotCount() const { return static_cast<int>(shots_.size()); }

    // Moves the source's time on by `real_seconds`; the frame loop calls it through Update.
    void Advance(double real_seconds);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The device voice of the clip (0 headless); tests read it.
    uint32_t DeviceVoice() const { return voice_; }

private:
    struct Shot {
        AudioClipRef clip;
        float scale = 1;
        double time = 0;
        uint64_t started_frame = 0;
        uint32_t voice = 0;
    };
    uint32_t Voice();
    void SyncVoice(uint32_t voice, float gain) const;
    void ReleaseShot(Shot& shot);
    void AdvanceClip(double step);
    void AdvanceShots(double step, uint64_t skip_frame);

    AudioClipRef clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool  loop_ = false;
    bool  bypass_effects_ = false;
    bool  play_on_awake_ = false;

    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    uint64_t started_frame_ = 0;
    std::vector<Shot> shots_;
    uint32_t voice_ = 0;
    uint64_t voice_generation_ = 0;
};

} // namespace engine
