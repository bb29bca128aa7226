#pragma once
// A full-screen sprite that flashes when the player is hit and fades out over game time.
#include "engine/core/Component.h"

class ZUIMeshSprite;

class ScreenBloodController : public engine::Component {
    ENGINE_COMPONENT(ScreenBloodController, engine::Component)
public:
    static constexpr float kGone = 0.1f;  // at or below this alpha the flash is over

    float speed = 1;       // alpha lost per second of game time
    bool is_injure = false;
    ZUIMeshSprite* m_sprite = nullptr;

    void Start() override;
    void Update() override;
    // Full opacity again; with random_rot, turned to a random whole angle about the view axis.
    void OnInjured(bool random_rot);
};
