// The light a frame hands the lit shaders: the brightest enabled directional light, pointing
// towards it, colour times intensity; black without one. Point lights light nothing yet.
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(FrameLightTest, TheBrightestDirectionalLightAndTheAmbientReachEveryPass) {
    World world;
    GameObject::Create("Cam")->AddComponent<Camera>();
    RenderSettings::ambient_light = Color(0.25f, 0.25f, 0.25f, 1);
    auto light = [](const char* name, LightType type, float intensity, Vector3 forward) {
        GameObject* g = GameObject::Create(name);
        g->transform->SetForward(forward);
        auto* l = g->AddComponent<Light>();
        l->type = type;
        l->intensity = intensity;
        l->color = Color(1, 0.5f, 0, 1);
        return l;
    };
    auto pass = [] { return Graphics::BuildFrame().at(0); };
    EXPECT_EQ(pass().light_color, Color(0, 0, 0, 1));
    EXPECT_EQ(pass().ambient, Color(0.25f, 0.25f, 0.25f, 1));

    light("Lamp", LightType::Point, 8, {0, 0, 1});
    EXPECT_EQ(pass().light_color, Color(0, 0, 0, 1));
    light("Dim", LightType::Directional, 0.5f, {1, 0, 0});
    Light* sun = light("Sun", LightType::Directional, 2, {0, -1, 0});
    CameraPass p = pass();
    EXPECT_EQ(p.light_color, Color(2, 1, 0, 1));
    EXPECT_NEAR(p.light_direction.y, 1, 1e-5); // towards the light, which shines down
    sun->SetEnabled(false);
    p = pass();
    EXPECT_EQ(p.light_color, Color(0.5f, 0.25f, 0, 1));
    EXPECT_NEAR(p.light_direction.x, -1, 1e-5);
    RenderSettings::ambient_light = Color(0.2f, 0.2f, 0.2f, 1);
}
