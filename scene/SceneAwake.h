#pragma once
// Puts the mission driver into a mission scene: makes the single-player or the cooperative scene
// base (driver, cameras, HUD and panels) by the profile's game type, moves its UI root to the
// scene root and removes itself. It stands last in the scene file, so the arena's objects exist
// when the driver wakes.
#include <string>

#include "engine/core/Component.h"

class SceneAwake : public engine::Component {
    ENGINE_COMPONENT(SceneAwake, engine::Component)
public:
    std::string scene_base;
    std::string scene_coop_base;

    void Awake() override;
};
