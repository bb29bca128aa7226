#pragma once
// The flight of a tracer line from the muzzle to the hit point, and the fading light of a blast.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

// Next to a FireLineItem on the tracer template. Once its flight time has passed the tracer is
// spent: destroyed when is_destroy, else its effects stop while it keeps moving until its pool
// takes it back.
class FireLineScript : public engine::Component {
    ENGINE_COMPONENT(FireLineScript, engine::Component)
public:
    float speed = 100;            // units per second
    engine::Vector3 begin_pos{0}, end_pos{0};
    engine::Vector3 direct{0};    // unit vector from begin to end
    float startTime = 0;          // game time of the shot
    float life_time = 0;          // seconds of flight
    bool  inited = false;
    bool  is_destroy = false;

    // Right after the copy is taken from the pool.
    void Init(const engine::Vector3& beginPos, const engine::Vector3& endPos);
    void Update() override;
};

// On blast templates, beside their light.
class BoomFireLight : public engine::Component {
    ENGINE_COMPONENT(BoomFireLight, engine::Component)
public:
    static constexpr float kOffIntensity = 0.1f;
    float fire_light_decay = 5;   // intensity per second
    float fire_light_limit = 3;   // start intensity
    float fire_light_range = 20;

    // Re-lit at full intensity and range.
    void Reset();
    void Start() override;
    void Update() override;
};
