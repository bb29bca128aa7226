/*
 * Times two short-lived effects. A tracer gets its direction and flight time once in Init, and
 * Update then moves it until that time has passed. A blast light loses intensity every frame until
 * it is switched off, and Reset lights it for another use.
 */
#include "weapons/FireLineScript.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "weapons/HitEffectItems.h"

ENGINE_DEFINE_COMPONENT(FireLineScript) {
    b.Field("speed", &FireLineScript::speed);
    b.Field("is_destroy", &FireLineScript::is_destroy);
}

// Overwrites the whole flight state, so a reused copy starts afresh. At speed 100, a target 50
// units away gives 0.5 seconds of flight.
void FireLineScript::Init(const engine::Vector3& beginPos, const engine::Vector3& endPos) {
    begin_pos = beginPos;
    end_pos = endPos;
    direct = engine::Vec::Normalized(endPos - beginPos);
    transform->SetPosition(beginPos);
    startTime = static_cast<float>(engine::Time::ScaledTime());
    // A tracer that cannot move is spent at once rather than never.
    life_time = speed > 0 ? engine::Vec::Distance(beginPos, endPos) / speed : 0;
    inited = true;
}

void FireLineScript::Update() {
    if (!inited || game_object->IsDestroyPending()) return;
    const float now = static_cast<float>(engine::Time::ScaledTime());
    // inited stays set, so a tracer that is not destroyed comes through here on every later frame;
    // OnItemDeactive has to bear repeated calls.
    if (now - startTime >= life_time) {
        if (is_destroy)
            game_object->GetWorld()->Destroy(game_object);
        else if (auto* item = GetComponent<FireLineItem>())
            item->OnItemDeactive();
    }
    transform->Translate(direct * speed * engine::Time::DeltaTime(), engine::Space::World);
}

ENGINE_DEFINE_COMPONENT(BoomFireLight) {
    b.Field("fire_light_decay", &BoomFireLight::fire_light_decay);
    b.Field("fire_light_limit", &BoomFireLight::fire_light_limit);
    b.Field("fire_light_range", &BoomFireLight::fire_light_range);
}

void BoomFireLight::Reset() {
    if (auto* light = GetComponent<engine::Light>()) {
        // Update switches the light off at the end of its fade and then ignores it, so a reused
        // blast must be enabled again here.
        light->SetEnabled(true);
        light->intensity = fire_light_limit;
        light->range = fire_light_range;
    }
}

void BoomFireLight::Start() {
    if (auto* light = GetComponent<engine::Light>()) {
        light->intensity = fire_light_limit;
        light->range = fire_light_range;
    }
}

void BoomFireLight::Update() {
    auto* light = GetComponent<engine::Light>();
    if (!light || !light->IsEnabled()) return;
    // From 3 at 5 per second the light reaches 0.1 after about 0.58 seconds. The test below runs
    // after the subtraction, so it goes dark in that same frame.
    if (light->intensity > kOffIntensity) light->intensity -= fire_light_decay * engine::Time::DeltaTime();
    if (light->intensity <= kOffIntensity) light->SetEnabled(false);
}
