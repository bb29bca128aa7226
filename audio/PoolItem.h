#pragma once
// The component a pooled template carries: it hears when its copy is pre-made, handed out and
// taken back. The effect classes derive from it and run the base hook first.
#include "engine/core/Component.h"

class EffectAudioBehaviour;

class PoolItem : public engine::Component {
    ENGINE_COMPONENT(PoolItem, engine::Component)
public:
    // The effect sound on the same object, found when the copy is made; may be none.
    engine::Handle<EffectAudioBehaviour> effect_audio;

    void Awake() override;
    void Start() override {}

    // Once for each copy the pool makes in advance, before it is switched off.
    virtual void OnItemCreate() {}
    // Each time the copy is handed out: plays the effect sound.
    virtual void OnItemActive();
    // Each time the pool takes the copy back, while it is still active.
    virtual void OnItemDeactive() {}
};
