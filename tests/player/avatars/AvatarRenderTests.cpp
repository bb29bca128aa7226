// The five avatars side by side, drawn by OpenGL: each one's pixels stand out where the camera
// projects it, and no two wear the same colours. Needs a display; without one the test skips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Screen.h"
#include "player/WeaponController.h"
#include "tests/player/avatars/AvatarTestSupport.h"

#include "tests/support/GlLeaks.h"

using namespace avatar_test;

namespace {

// The window, the screen size and the pixel loops of the first test share these two numbers; the
// tolerances scale with them, 0.05 of the width being 24 pixels and 0.12 of the height 28.8.
constexpr int kWidth = 480, kHeight = 240;
// Tracers are thin: the burst is drawn larger.
constexpr int kBurstWidth = 960, kBurstHeight = 640;

// One picture holds all five avatars, then one more is taken per avatar with that avatar hidden.
// The pixels that differ belong to the hidden one, so no reference image is needed.
TEST(AvatarRender, TheFiveAvatarsStandSideBySide) {
    GL_LEAKS_IGNORED_BEGIN();
    engine::sdl::SdlWindow::Options o;
    o.title = "avatars_render_tests";
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    auto window = engine::sdl::SdlWindow::Open(o, &error);
    if (!window) {
        // GTEST_SKIP returns from the test, so the ignored section has to be closed before it.
        GL_LEAKS_IGNORED_END();
        GTEST_SKIP() << "no OpenGL context (" << error << "): set DISPLAY, or run ./test, which starts Xvfb";
    }
    engine::Screen::SetSize(kWidth, kHeight);
    {
        AvatarOptions opts;
        // Without a player the constructor runs no frames, so the driver can be disabled before
        // the first tick.
        opts.make_player = false;
        AvatarWorld w(opts);
        // The driver's own avatar would stand in the middle: no driver here.
        w.scene->SetEnabled(false);
        // The aiming camera is off, so the position and direction set by hand below hold while the
        // world ticks.
        w.camera->SetEnabled(false);
        w.view->transform->SetPosition({0, 1.1f, -6.5f});
        w.view->transform->LookAt(Vector3(0, 0.9f, 0));
        engine::GameObject* sun = w.world->CreateObject("Sun");
        sun->AddComponent<engine::Light>()->type = engine::LightType::Directional;
        sun->transform->SetEulerAngles({40, 20, 0});

        const AvatarType types[] = {AvatarType::Human, AvatarType::Doctor, AvatarType::Swat, AvatarType::Mike, AvatarType::Cowboy};
        std::vector<PlayerController*> avatars;
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* spot = w.world->CreateObject("Spot");
            // Centres the row on the origin, 1.4 units apart: i = 0 gives x = -2.8, i = 2 gives 0,
            // i = 4 gives 2.8.
            spot->transform->SetPosition({(static_cast<float>(i) - 2) * 1.4f, 0, 0});
            // Half a turn makes the avatars face -z, where the camera stands.
            spot->transform->SetEulerAngles({0, 180, 0});
            PlayerController* p = AvatarFactory::CreateAvatar(types[i], {spot->transform});
            ASSERT_NE(p, nullptr) << AvatarName(types[i]);
            avatars.push_back(p);
        }
        w.Tick(3);

        engine::Graphics::RenderFrame();
        // Taken once and compared with all five later pictures. The world is not ticked again, so
        // poses stay the same and a difference comes from the hidden avatar.
        auto all = engine::Graphics::ReadPixels();
        ASSERT_NE(all, nullptr);
        if (std::getenv("MORBRIK_SAVE_FRAMES")) all->SavePNG(testing::TempDir() + "Avatars.png");
        std::vector<engine::Color32> shirts;
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(AvatarName(types[i]));
            avatars[static_cast<size_t>(i)]->game_object->SetActive(false);
            engine::Graphics::RenderFrame();
            auto without = engine::Graphics::ReadPixels();
            // Shown again at once, so that the next picture lacks one avatar and not two.
            avatars[static_cast<size_t>(i)]->game_object->SetActive(true);
            int changed = 0;
            float sx = 0, sy = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    engine::Color32 a = all->GetPixel32(x, y), b = without->GetPixel32(x, y);
                    // The channel differences are summed: 8 in each of the three gives 24 and is
                    // ignored, 9, 8 and 8 give 25 and count. The sums sx and sy then lead to the
                    // centre of the counted pixels.
                    if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) {
                        ++changed;
                        sx += static_cast<float>(x);
                        sy += static_cast<float>(y);
                    }
                }
            // An ASSERT and not an EXPECT, because the count is the divisor in the checks below.
            ASSERT_GT(changed, 300) << "the avatar is drawn";
            // 0.9 units above the feet is taken as the middle of the body; the mean of the changed
            // pixels has to fall near its projection.
            const Vector3 mid = w.view->WorldToScreenPoint(avatars[static_cast<size_t>(i)]->transform->Position() + Vector3(0, 0.9f, 0));
            EXPECT_NEAR(sx / static_cast<float>(changed), mid.x, kWidth * 0.05f);
            EXPECT_NEAR(sy / static_cast<float>(changed), mid.y, kHeight * 0.12f);
            // The chest, a little above the middle.
            const Vector3 chest = w.view->WorldToScreenPoint(avatars[static_cast<size_t>(i)]->transform->Position() + Vector3(0, 1.3f, 0));
            // Read from the picture with everyone in it, one pixel per avatar, in the order of
            // types, so an index into shirts is also an index into types.
            shirts.push_back(all->GetPixel32(static_cast<int>(chest.x), static_cast<int>(chest.y)));
        }
        // Starting b after a compares each pair once, ten pairs for five avatars. Colours (120,
        // 60, 40) and (126, 66, 46) differ by 18 and would fail.
        for (size_t a = 0; a < shirts.size(); ++a)
            for (size_t b = a + 1; b < shirts.size(); ++b)
                EXPECT_GT(std::abs(shirts[a].r - shirts[b].r) + std::abs(shirts[a].g - shirts[b].g) +
                              std::abs(shirts[a].b - shirts[b].b), 20)
                    << AvatarName(types[a]) << " and " << AvatarName(types[b]) << " look alike";
    }
    engine::BuildSettings::ClearOverrides();
    // The world went with the block above, while the window was still open. Closing the window
    // here keeps its own clean-up inside the ignored section.
    window.reset();
    GL_LEAKS_IGNORED_END();
}

// A flat white floor facing up, lit by the character shaders.
engine::GameObject* LitFloor(engine::World& world, const Vector3& center, float size) {
    engine::GameObject* g = world.CreateObject("LitFloor");
    g->transform->SetPosition(center);
    const float h = size * 0.5f;
    auto mesh = std::make_shared<engine::Mesh>();
    // Corners lie half a size from the centre: a size of 60 reaches 30 units each way.
    mesh->SetVertices({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}});
    mesh->SetNormals(std::vector<Vector3>(4, Vector3(0, 1, 0)));
    mesh->SetColors(std::vector<engine::Color>(4, engine::Color::White()));
    mesh->SetUV(std::vector<engine::Vector2>(4, engine::Vector2(0.5f)));
    // The first six indices wind the square one way and the last six the other, so it is drawn
    // from both sides whatever the culling.
    mesh->SetTriangles({0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3});
    g->AddComponent<engine::MeshFilter>()->mesh = mesh;
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>(engine::Shader::Find("Mobile/Diffuse")));
    return g;
}

// Plain sum of the three colour channels at the pixel holding the point; the fraction of the
// coordinates is cut off and the depth in z is not used.
int Brightness(const engine::Texture2D& frame, const Vector3& screen) {
    const engine::Color32 c = frame.GetPixel32(static_cast<int>(screen.x), static_cast<int>(screen.y));
    return c.r + c.g + c.b;
}

// Screen distance of a pixel from a segment.
float FromSegment(const engine::Vector2& p, const engine::Vector2& a, const engine::Vector2& b) {
    const engine::Vector2 ab = b - a;
    // The clamp keeps the nearest point between the ends: for a (0, 0), b (10, 0) and p (13, 4), t
    // is 1.3, cut to 1, and the distance is 5. The lower bound on the divisor covers a segment of
    // no length, which then counts as the point a.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// The Human fires a burst from the rifle in hand in the dark: the muzzle lights light the floor
// in front of the avatar, and each tracer is drawn along the aim, away from the muzzle.
TEST(AvatarRender, ARifleBurstLightsTheFloorAheadAndDrawsItsTracersAlongTheAim) {
    GL_LEAKS_IGNORED_BEGIN();
    // Closes the ignored section on every way out, including the returns hidden in ASSERT and
    // GTEST_SKIP. Being declared before the window, it is destroyed after it.
    struct Guard {
        ~Guard() { GL_LEAKS_IGNORED_END(); }
    } guard;
    engine::sdl::SdlWindow::Options o;
    o.title = "avatars_render_tests";
    o.width = kBurstWidth;
    o.height = kBurstHeight;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    auto window = engine::sdl::SdlWindow::Open(o, &error);
    if (!window) GTEST_SKIP() << "no OpenGL context (" << error << "): set DISPLAY, or run ./test, which starts Xvfb";
    engine::Screen::SetSize(kBurstWidth, kBurstHeight);
    // The ambient light is static and outlives the world, so its value is kept to be put back at
    // the end.
    const engine::Color ambient = engine::RenderSettings::ambient_light;
    {
        AvatarOptions opts;
        // The player is started by hand further down, after the configuration, the effect list and
        // the ambient light are in place.
        opts.make_player = false;
        AvatarWorld w(opts);
        w.config->Init();
        ASSERT_TRUE(w.config->Load_finished);
        w.profile->Init();
        // The constructor cleared this already, but Init has run since then.
        w.profile->statistics_url.clear();
        UseSceneBaseEffects(*w.scene);
        // Nearly dark, so that the muzzle lights make a clear difference on the white floor.
        engine::RenderSettings::ambient_light = engine::Color(0.1f, 0.1f, 0.1f, 1);
        PlayerController* p = w.StartPlayer();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->CurWeapon(), nullptr);
        ASSERT_EQ(p->CurWeapon()->GetWeaponType(), WeaponType::AssaultRifle);
        ASSERT_TRUE(p->Fire_Light_Wall && p->Fire_Light_Player);
        Vector3 ahead = p->transform->Forward();
        // Flattened and brought back to length 1, so that a dot product with it is a distance
        // along the ground.
        ahead.y = 0;
        ahead = glm::normalize(ahead);
        const Vector3 feet = p->transform->Position();
        // The world's own floor is a bare collider with nothing to draw, so the light needs this
        // one to show on.
        LitFloor(*w.world, feet + Vector3(0, 0.002f, 0), 60);
        w.Tick(30); // the aiming pose and the camera settle

        // Where the light and the floor under it are on the screen.
        const Vector3 lamp = p->Fire_Light_Wall->transform->Position();
        EXPECT_GT(glm::dot(lamp - feet, ahead), 1.5f) << "the wall light hangs ahead of the avatar";
        const Vector3 under = Vector3(lamp.x, feet.y, lamp.z);
        // The cross product is level and at right angles to the aim: for ahead (0, 0, 1) it is (1,
        // 0, 0), which puts the point 6 units to the side of the lamp.
        const Vector3 aside = under + glm::cross(Vector3(0, 1, 0), ahead) * 6.0f;
        // Projected before the first shot; the dark and the lit picture are both read at these
        // same two pixels.
        const Vector3 lit_px = w.view->WorldToScreenPoint(under), aside_px = w.view->WorldToScreenPoint(aside);
        engine::Graphics::RenderFrame();
        auto dark = engine::Graphics::ReadPixels();
        ASSERT_NE(dark, nullptr);

        // The burst: frames until a shot has just lit the lights and a tracer is on its way.
        std::vector<engine::TrailRenderer*> trails;
        bool shot = false;
        // At most 60 frames, two seconds of game time. The loop stops on the first frame that
        // meets all the conditions, and no tick follows, so lights and tracers stay as found.
        for (int f = 0; f < 60 && !shot; ++f) {
            w.input->is_primary_fire = true;
            w.Tick();
            // Refilled on every frame, so the pointers kept after the loop come from the last
            // frame alone.
            trails.clear();
            // A trail needs two points to have a length; those with fewer are left out.
            for (engine::Renderer* r : engine::Renderer::AllRenderers())
                if (auto* t = dynamic_cast<engine::TrailRenderer*>(r); t && t->Points().size() >= 2) trails.push_back(t);
            const auto* light = p->Fire_Light_Wall->GetComponent<engine::Light>();
            shot = !trails.empty() && light->IsEnabled() && light->intensity > 1.4f;
        }
        ASSERT_TRUE(shot) << "no shot lit the lights with a tracer in flight";
        engine::Graphics::RenderFrame();
        auto burst = engine::Graphics::ReadPixels();
        if (std::getenv("MORBRIK_SAVE_FRAMES")) {
            dark->SavePNG(testing::TempDir() + "RifleDark.png");
            burst->SavePNG(testing::TempDir() + "RifleBurst.png");
        }
        // The floor before the avatar lights up, the floor off to the side far less.
        const int lit_gain = Brightness(*burst, lit_px) - Brightness(*dark, lit_px);
        const int aside_gain = Brightness(*burst, aside_px) - Brightness(*dark, aside_px);
        EXPECT_GT(lit_gain, 60) << "the muzzle light does not reach the floor ahead";
        // Compares gains and not brightness, which cancels the ambient light: a gain of 90 ahead
        // allows at most 29 at the side.
        EXPECT_GT(lit_gain, 3 * aside_gain);

        // The tracers alone: the same frame with and without them.
        for (engine::TrailRenderer* t : trails) t->SetEnabled(false);
        engine::Graphics::RenderFrame();
        auto plain = engine::Graphics::ReadPixels();
        for (engine::TrailRenderer* t : trails) t->SetEnabled(true);
        const Vector3 muzzle = p->CurWeapon()->transform->FindDeep("fire_ori")->Position();
        // The tracer flies from the muzzle to the point 100 units out under the crosshair; on the
        // screen, from the muzzle towards the crosshair.
        const Vector3 end = w.view->transform->Position() + w.view->transform->Forward() * 100.0f;
        const Vector3 a = w.view->WorldToScreenPoint(muzzle), b = w.view->WorldToScreenPoint(end);
        int drawn = 0, along = 0;
        float reach = 0;
        for (int y = 0; y < kBurstHeight; ++y)
            for (int x = 0; x < kBurstWidth; ++x) {
                const engine::Color32 c1 = burst->GetPixel32(x, y), c0 = plain->GetPixel32(x, y);
                if (std::abs(c1.r - c0.r) + std::abs(c1.g - c0.g) + std::abs(c1.b - c0.b) <= 30) continue;
                ++drawn;
                const engine::Vector2 px(static_cast<float>(x), static_cast<float>(y));
                if (FromSegment(px, {a.x, a.y}, {b.x, b.y}) < 8) {
                    ++along;
                    // Farthest distance from the muzzle among the pixels near the line, used below
                    // to tell a full streak from a spot at the barrel.
                    reach = std::max(reach, glm::length(px - engine::Vector2(a.x, a.y)));
                }
            }
        ASSERT_GT(drawn, 8) << "no tracer drawn";
        // Integer arithmetic: of 25 changed pixels, 21 or more must lie near the line.
        EXPECT_GT(along, drawn * 8 / 10) << "tracer pixels off the line from the muzzle to the aim";
        EXPECT_GT(reach, 0.3f * glm::length(engine::Vector2(b.x - a.x, b.y - a.y))) << "the tracer stops short";
    }
    engine::RenderSettings::ambient_light = ambient;
    engine::BuildSettings::ClearOverrides();
    window.reset();
}

} // namespace
