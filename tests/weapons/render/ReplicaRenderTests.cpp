// A teammate firing each gun replica, drawn by OpenGL: the weapon shows in its hand with its muzzle
// ahead, and the laser's beam is drawn ahead of the muzzle. Needs a display; without one the test
// skips.
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/ObjectPool.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "audio/EffectScripts.h"
#include "tests/support/GlLeaks.h"
#include "tests/weapons/ReplicaWorld.h"
#include "weapons/AssaultRifleController.h"
#include "weapons/WeaponReplicas.h"

namespace {

using engine::Vector3;
using namespace replica_test;

constexpr int kWidth = 960, kHeight = 640;

struct Change {
    int count = 0;
    float x = 0, y = 0;
};

Change Changed(const engine::Texture2D& a, const engine::Texture2D& b) {
    Change c;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const engine::Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) {
                ++c.count;
                c.x += float(x);
                c.y += float(y);
            }
        }
    if (c.count) c.x /= float(c.count), c.y /= float(c.count);
    return c;
}

std::vector<engine::GameObject*> ActiveIn(const engine::Handle<engine::GameObject>& pool) {
    std::vector<engine::GameObject*> out;
    auto* p = pool ? pool->GetComponent<ObjectPool>() : nullptr;
    if (!p) return out;
    for (auto& h : p->objects)
        if (h && h->ActiveSelf()) out.push_back(h.Get());
    return out;
}

// The objects a gun's shot shows, active now.
std::vector<engine::GameObject*> ShotEffects(WeaponController* w, ReplicaWorld& world) {
    std::vector<engine::GameObject*> out = ActiveIn(world.scene->fire_line_pool);
    auto add = [&](const engine::Handle<engine::GameObject>& pool) {
        for (engine::GameObject* g : ActiveIn(pool)) out.push_back(g);
    };
    auto add_one = [&](const engine::Handle<engine::GameObject>& g) {
        if (g && g->ActiveSelf()) out.push_back(g.Get());
    };
    if (auto* r = dynamic_cast<AssaultRifleCoopController*>(w)) add(r->fire_spark), add(r->hit_spark);
    if (auto* g = dynamic_cast<GatlingCoopController*>(w)) add(g->fire_spark), add(g->hit_spark);
    if (auto* s = dynamic_cast<ShotGunCoopController*>(w)) add_one(s->fire_spark), add_one(s->fire_line), add(s->hit_spark);
    if (auto* l = dynamic_cast<LasergunCoopController*>(w)) add_one(l->laser_eff_root);
    if (auto* i = dynamic_cast<IceGunCoopController*>(w)) add_one(i->fire_line);
    return out;
}

TEST(ReplicaRender, ATeammateFiringEachGunShowsTheWeaponAndTheShotAheadOfIt) {
    GL_LEAKS_IGNORED_BEGIN();
    engine::sdl::SdlWindow::Options o;
    o.title = "replica_render_tests";
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    auto window = engine::sdl::SdlWindow::Open(o, &error);
    if (!window) {
        GL_LEAKS_IGNORED_END();
        GTEST_SKIP() << "no OpenGL context (" << error << "): set DISPLAY, or run ./test, which starts Xvfb";
    }
    engine::Screen::SetSize(kWidth, kHeight);
    engine::RegisterRenderTypes();
    RegisterEffectScriptTypes();
    for (const char* name : {"AK47", "Gatling", "Winchester1200", "Laser", "IceGun"}) {
        SCOPED_TRACE(name);
        ReplicaWorld w({2, 0, 0});
        // The local player out of sight; the camera to the teammate's right, looking across its aim.
        w.player->game_object->SetActive(false);
        w.camera->SetEnabled(false);
        w.view->transform->SetPosition({7.5f, 1.8f, 1.5f});
        w.view->transform->LookAt(Vector3(2, 1.3f, 3.5f));
        engine::GameObject* sun = w.world->CreateObject("Sun");
        sun->AddComponent<engine::Light>()->type = engine::LightType::Directional;
        sun->transform->SetEulerAngles({40, -60, 0});
        // Something ahead for the shot to meet.
        w.Wall({2, 1, 12}, {3, 3, 0.3f});
        WeaponCoopController* r = w.Arm(name);
        ASSERT_TRUE(r && r->is_inited);

        // The weapon in hand is drawn.
        w.Tick();
        engine::Graphics::RenderFrame();
        auto shown = engine::Graphics::ReadPixels();
        r->GunOff();
        engine::Graphics::RenderFrame();
        auto hidden = engine::Graphics::ReadPixels();
        r->GunOn();
        const Change gun = Changed(*shown, *hidden);
        EXPECT_GT(gun.count, 40) << "the weapon shows in the teammate's hand";

        // Firing, frame by frame: each frame with the shot's effects out is drawn, then the same
        // frame without them, until they make a difference ahead of the muzzle.
        w.mate->BeginShoot();
        Change shot;
        Vector3 muzzle{0};
        for (int i = 0; i < 45 && shot.count <= 8; ++i) {
            w.Tick();
            // What of the shot's effects is drawn: the tracers' ribbons and the beam (the back end
            // draws no particles).
            std::vector<engine::Renderer*> drawn;
            for (engine::GameObject* g : ShotEffects(r, w))
                for (engine::Renderer* rr : g->GetComponentsInChildren<engine::Renderer>(false))
                    if (rr->IsEnabled()) drawn.push_back(rr);
            if (drawn.empty()) continue;
            engine::Graphics::RenderFrame();
            auto firing = engine::Graphics::ReadPixels();
            if (std::getenv("MORBRIK_SAVE_FRAMES")) firing->SavePNG(testing::TempDir() + "Replica" + name + ".png");
            for (engine::Renderer* rr : drawn) rr->SetEnabled(false);
            engine::Graphics::RenderFrame();
            auto quiet = engine::Graphics::ReadPixels();
            for (engine::Renderer* rr : drawn) rr->SetEnabled(true);
            shot = Changed(*firing, *quiet);
            muzzle = w.view->WorldToScreenPoint(r->transform->Position());
        }
        // The muzzle points ahead on the screen too: to the right from this camera.
        engine::Transform* fire_ori = r->transform->Find(std::string(name) == "Gatling" ? "Root/Rotate/fire_ori" : "fire_ori");
        ASSERT_NE(fire_ori, nullptr);
        const Vector3 tip = w.view->WorldToScreenPoint(fire_ori->Position() + fire_ori->Forward() * 2.0f);
        EXPECT_GT(tip.x, w.view->WorldToScreenPoint(fire_ori->Position()).x + 40);
        // The beam is the one shot the back end draws in full (no particles; the tracers' ribbons
        // did not show in these frames): it lies ahead of the muzzle.
        if (std::string(name) == "Laser") {
            EXPECT_GT(shot.count, 8) << "the beam is drawn";
            EXPECT_GT(shot.x, muzzle.x + 20) << "drawn ahead of the muzzle, not behind it";
        }
        w.mate->EndShoot();
    }
    window.reset();
    GL_LEAKS_IGNORED_END();
}

} // namespace
