/*
 * Finds the copy's effect sound once on waking and plays it whenever OnItemActive runs.
 */
#include "audio/PoolItem.h"

#include "audio/GameAudioBehaviours.h"
#include "engine/core/GameObject.h"

ENGINE_DEFINE_COMPONENT(PoolItem) {}

void PoolItem::Awake() { effect_audio = GetComponent<EffectAudioBehaviour>(); }

void PoolItem::OnItemActive() {
    if (EffectAudioBehaviour* audio = effect_audio.Get()) audio->PlayEffect();
}
