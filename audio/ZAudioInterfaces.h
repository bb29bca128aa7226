#pragma once
// The three roles of the audio kit: a sound event (what plays), a limit on the event's own
// object (may this play start), and a rule that governs several sample names at once.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

class IZAudioEvent : public engine::Component {
    ENGINE_COMPONENT(IZAudioEvent, engine::Component)
public:
    virtual void Trigger() = 0;
    virtual void Stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual bool isLoop() const = 0;
};

class IZAudioLimit : public engine::Component {
    ENGINE_COMPONENT(IZAudioLimit, engine::Component)
public:
    // Asked before every play of the event; false refuses it.
    virtual bool isCanPlay() = 0;
    // Told after every play the event made; none for a group.
    virtual void OnAudioTrigger(const engine::AudioClipRef& clip) = 0;
};

class IZAudioRule : public engine::Component {
    ENGINE_COMPONENT(IZAudioRule, engine::Component)
public:
    // May `go` start a play that ends at real time `over_time`?
    virtual bool Try(const std::string& sample_name, engine::GameObject* go, double over_time) = 0;
    // The play of `go` was stopped.
    virtual void Stop(engine::GameObject* go) = 0;
};

// The audio kit's clock: real seconds since start, untouched by pause and time scale.
double ZAudioNow();
