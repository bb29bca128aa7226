/*
 * Plays and stops sound events by name through copies kept below the object. PlayAudio looks for
 * the copy under "Audio", makes it on first use and triggers the event component it carries;
 * StopAudio finds the same copy and stops it. Copies are told apart by short name alone.
 */
#include "audio/ZAudioController.h"

#include "audio/ZAudioInterfaces.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

ENGINE_DEFINE_COMPONENT(ZAudioController) {
    b.Field("useAuidoEvent", &ZAudioController::useAuidoEvent);
    b.Method("PlayAudio", &ZAudioController::PlayAudio);
    b.Method("StopAudio", &ZAudioController::StopAudio);
}

std::string ZAudioController::ShortName(const std::string& name) {
    // "UI/Click" gives "Click" and "UI/" gives an empty name, which PlayAudio answers with its
    // warning.
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

engine::GameObject* ZAudioController::AudioCopy(const std::string& short_name) const {
    engine::Transform* t = transform->Find("Audio/" + short_name);
    return t ? t->game_object : nullptr;
}

void ZAudioController::PlayAudio(std::string objName) {
    if (!useAuidoEvent) return;
    // The hook gets the name by reference and may replace it, so the short name and the template
    // path are worked out only afterwards.
    if (onAudioEventPlay) onAudioEventPlay(objName);
    const std::string short_name = ShortName(objName);
    engine::World* world = game_object->GetWorld();
    if (!world) return;

    engine::Transform* audio = transform->Find("Audio");
    if (!audio) {
        engine::GameObject* holder = world->CreateObject("Audio");
        holder->transform->SetParent(transform, false);
        holder->transform->SetLocalPosition(engine::Vector3(0));
        audio = holder->transform;
    }
    engine::Transform* copy = short_name.empty() ? nullptr : audio->Find(short_name);
    if (!copy) {
        // Made at the root and then moved under "Audio": a copy made under a parent does not wake.
        engine::GameObject* made = short_name.empty() ? nullptr : world->Instantiate("SoundEvent/" + objName);
        if (!made) {
            engine::Log::Warning(objName, " is null");
            return;
        }
        // The name is what the next PlayAudio and StopAudio search for; without it each play would
        // make another copy.
        made->name = short_name;
        made->transform->SetParent(audio, false);
        made->transform->SetLocalPosition(engine::Vector3(0));
        copy = made->transform;
    }
    if (IZAudioEvent* evt = copy->game_object->GetComponent<IZAudioEvent>()) evt->Trigger();
}

void ZAudioController::StopAudio(std::string audioName) {
    engine::Transform* copy = transform->Find("Audio/" + audioName);
    if (!copy) return;
    if (IZAudioEvent* evt = copy->game_object->GetComponent<IZAudioEvent>()) evt->Stop();
}
