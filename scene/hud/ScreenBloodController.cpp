/*
 * Flashes a sprite at full opacity on a hit and lets Update fade it out, with is_injure switching
 * the fade on and off.
 */
#include "scene/hud/ScreenBloodController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "ui/ZUIMeshSprite.h"

ENGINE_DEFINE_COMPONENT(ScreenBloodController) { b.Field("speed", &ScreenBloodController::speed); }

void ScreenBloodController::Start() {
    if (!m_sprite) m_sprite = GetComponent<ZUIMeshSprite>();
}

void ScreenBloodController::OnInjured(bool random_rot) {
    if (!game_object->ActiveSelf()) game_object->SetActive(true);
    // A hit can arrive before Start has run, so the sprite is looked up here too.
    if (!m_sprite) m_sprite = GetComponent<ZUIMeshSprite>();
    if (m_sprite) m_sprite->SetColor(engine::Color(1, 1, 1, 1));
    is_injure = true;
    if (random_rot)
        transform->SetLocalEulerAngles({0, 0, static_cast<float>(engine::Random::Range(0, 360))});
}

void ScreenBloodController::Update() {
    if (!is_injure || !m_sprite) return;
    const float alpha = m_sprite->color().a - speed * engine::Time::DeltaTime();
    // With speed 1 the fade lasts about 0.9 s, from 1 down to 0.1; the faint remainder is dropped
    // to 0 in one step.
    if (alpha <= kGone) {
        m_sprite->SetColor(engine::Color(1, 1, 1, 0));
        is_injure = false;
    } else {
        m_sprite->SetColor(engine::Color(1, 1, 1, alpha));
    }
}
