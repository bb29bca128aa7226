#pragma once
// Lights. The character shaders take one directional light (the brightest enabled one) and the
// scene's ambient colour; point and spot lights are kept for the game to switch and fade but do
// not light anything yet.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Component {
    ENGINE_COMPONENT(Light, Component)
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;

    // Enabled lights on active objects of the current world, in creation order.
    static std::vector<Light*> AllLights();
};

class RenderSettings {
public:
    static Color ambient_light;
};

} // namespace engine
