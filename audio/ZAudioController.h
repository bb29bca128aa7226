#pragma once
// The sound-event player of a scene object: plays and stops named sound events. Each event it
// played keeps one live copy under its child "Audio", named by the event's short name, and is
// triggered again on the next request.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class IZAudioEvent;

using OnAudioEventPlay = std::function<void(std::string& name)>;

class ZAudioController : public engine::Component {
    ENGINE_COMPONENT(ZAudioController, engine::Component)
public:
    bool useAuidoEvent = true;
    OnAudioEventPlay onAudioEventPlay;

    // Plays the event "SoundEvent/" + objName; a missing template logs objName + " is null".
    void PlayAudio(std::string objName);
    // Stops the copy "Audio/" + audioName (the short name of the event).
    void StopAudio(std::string audioName);
    void SetAudioEventPlayDelegate(OnAudioEventPlay hook) { onAudioEventPlay = std::move(hook); }

    // The live copy of an event by short name, or none.
    engine::GameObject* AudioCopy(const std::string& short_name) const;

    // The part of an event name after its last "/".
    static std::string ShortName(const std::string& name);
};
