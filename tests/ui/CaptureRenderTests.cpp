// The screen-capture effect drawn by OpenGL and read back: the main camera's picture goes
// through the effect material onto the screen and into the half-size texture, which a later
// camera's mesh samples by its global name. Needs a display; without one the test skips.
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIEffects.h"

using namespace ui_test;
using engine::Color;
using engine::Color32;

#include "tests/support/GlLeaks.h"

namespace {

class CaptureFrame : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GL_LEAKS_IGNORED_BEGIN();
        leaks_ignored_ = true;
        std::string error;
        engine::sdl::SdlWindow::Options o;
        o.title = "ui_tests";
        o.hidden = true;
        o.vsync = false;
        window_ = engine::sdl::SdlWindow::Open(o, &error);
        if (!window_) GTEST_SKIP() << "no OpenGL context (" << error << "): set DISPLAY, or run ./test, which starts Xvfb";
        engine::Screen::SetSize(960, 640);
        engine::Graphics::SetGlobalTexture(ImageSaveEffect::globalTextureName, nullptr);
    }
    void TearDown() override {
        engine::Graphics::SetGlobalTexture(ImageSaveEffect::globalTextureName, nullptr);
        window_.reset();
        if (leaks_ignored_) GL_LEAKS_IGNORED_END();
        UiTest::TearDown();
    }
    // A flat quad of w x h units at (x, y) on `layer` with the material.
    static void Quad(const std::string& name, int layer, float x, float y, float w, float h,
                     std::shared_ptr<engine::Material> mat) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->SetLayer(layer);
        g->transform->SetPosition({x, y, 0});
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices({{-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}, {-w / 2, -h / 2, 0}});
        mesh->SetUV({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
        mesh->SetColors(std::vector<Color>(4, Color::White()));
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        g->AddComponent<engine::MeshFilter>()->mesh = mesh;
        g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(mat));
    }
    static engine::Camera* OrthoCamera(const std::string& name, int layer, float depth) {
        auto* c = engine::GameObject::Create(name)->AddComponent<engine::Camera>();
        c->orthographic = true;
        c->orthographic_size = 50; // 6.4 pixels a unit on 960 x 640
        c->near_clip_plane = -10;
        c->far_clip_plane = 10;
        c->culling_mask = 1 << layer;
        c->depth = depth;
        return c;
    }
    static void ExpectPixel(const engine::Texture2D& f, int x, int y, int grey, const char* what) {
        const Color32 got = f.GetPixel32(x, y);
        auto near = [&](int a) { return std::abs(a - grey) <= 3; };
        EXPECT_TRUE(near(got.r) && near(got.g) && near(got.b))
            << what << ": pixel " << x << "," << y << " is " << int(got.r) << "," << int(got.g) << ","
            << int(got.b) << ", not grey " << grey;
    }

    std::unique_ptr<engine::sdl::SdlWindow> window_;
    bool leaks_ignored_ = false;
};

constexpr int kRedGrey = 76, kGreenGrey = 150, kWhite = 255;

} // namespace

TEST_F(CaptureFrame, CameraPictureGoesThroughTheMaterialToScreenAndTexture) {
    // The main camera sees the quadrants over the whole screen (150 x 100 units).
    auto picture = std::make_shared<engine::Material>(engine::Shader::Find("Corvane/Sprite"));
    picture->SetMainTexture(Quadrants());
    Quad("Scene", 10, 0, 0, 150, 100, picture);
    engine::Camera* main = OrthoCamera("Main Camera", 10, 0);
    main->game_object->tag = "MainCamera";
    main->clear_flags = engine::CameraClearFlags::SolidColor;
    auto* eff = main->game_object->AddComponent<ImageSaveEffect>();
    eff->shader = "Corvane/ZUI/ZUIGrayStyle";
    eff->SetEnabled(false);
    auto* manager = main->game_object->AddComponent<ImageSaveEffectManager>();

    // A later camera shows "_ScreenImage" on a 30 x 20 unit quad inside the white half.
    engine::Camera* overlay = OrthoCamera("Overlay", 11, 1);
    overlay->clear_flags = engine::CameraClearFlags::Depth;
    Quad("Wave", 11, 40, 0, 30, 20,
         std::make_shared<engine::Material>(engine::Shader::Find("Effect/Screen")));

    auto frame = [&] {
        world.Tick(1.0f / 60);
        engine::Graphics::RenderFrame();
        return engine::Graphics::ReadPixels();
    };
    auto f = frame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetPixel32(100, 600), (Color32{255, 0, 0, 255})) << "capture off: the picture as drawn";

    engine::GameObject* wave = engine::GameObject::Create("WaveObject");
    manager->Add(wave);
    frame(); // the manager switches the effect on
    ASSERT_TRUE(eff->IsEnabled());
    f = frame();
    ASSERT_NE(f, nullptr);
    // Through the grey material over the camera's own output.
    ExpectPixel(*f, 100, 600, kRedGrey, "screen top left");
    ExpectPixel(*f, 100, 40, kGreenGrey, "screen bottom left");
    ExpectPixel(*f, 900, 600, kWhite, "screen top right");

    // The half-size copy.
    ASSERT_NE(eff->targetTexture, nullptr);
    auto t = engine::Graphics::ReadPixels(eff->targetTexture.get());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Width(), 480);
    ASSERT_EQ(t->Height(), 320);
    ExpectPixel(*t, 50, 300, kRedGrey, "texture top left");
    ExpectPixel(*t, 50, 20, kGreenGrey, "texture bottom left");
    ExpectPixel(*t, 450, 20, kWhite, "texture bottom right");

    // The overlay's quad spans pixels 640..832 by 256..384 and shows the whole captured picture.
    ExpectPixel(*f, 650, 375, kRedGrey, "wave top left");
    ExpectPixel(*f, 650, 265, kGreenGrey, "wave bottom left");
    ExpectPixel(*f, 820, 300, kWhite, "wave right");
    ExpectPixel(*f, 900, 100, kWhite, "beside the wave");
    window_->Present();
}
