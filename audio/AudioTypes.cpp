/*
 * Asks each audio component class for its static type and drops the result, because the call
 * itself makes the type known. A class left out of the list could stay unknown to a file that
 * names it.
 */
#include "audio/AudioTypes.h"

#include "audio/GameAudioBehaviours.h"
#include "audio/ZAudioEffects.h"
#include "audio/ZAudioInterfaces.h"
#include "audio/ZAudioLimits.h"
#include "audio/ZAudioManager.h"
#include "audio/ZAudioRuleMaxTime.h"
#include "engine/audio/AudioListener.h"

void RegisterAudioTypes() {
    // The engine's own audio types come first, then the game's components.
    engine::RegisterAudioEngineTypes();
    (void)ZAudioManager::StaticType();
    (void)ZAudioController::StaticType();
    (void)ZAudioEffectRandom::StaticType();
    (void)ZAudioEffectSequence::StaticType();
    (void)ZAudioEffectTogether::StaticType();
    (void)ZAudioLimitTimeAndCount::StaticType();
    (void)ZAudioAuxFade::StaticType();
    (void)ZAudioRuleMaxTime::StaticType();
    (void)MenuAudioController::StaticType();
    (void)EffectAudioBehaviour::StaticType();
    (void)AudioControlSelfBehaviour::StaticType();
    (void)SceneAudioRevController::StaticType();
}
