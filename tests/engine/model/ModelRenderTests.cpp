// An avatar drawn by OpenGL with depth, culling and the lit character shader, posed by a clip at
// a fixed time, compared with a reference picture. Needs a display (./test starts a virtual
// one); without any the test skips. MORBRIK_UPDATE_REFERENCE=1 rewrites the reference.
#include "engine/anim/Animation.h"
#include "engine/core/Files.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Screen.h"
#include "tests/support/GlWindow.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr int kWidth = 240, kHeight = 320;

class AvatarFrame : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterModelTypes();
        sdl::SdlWindow::Options o;
        o.title = "model_render_tests";
        o.width = kWidth;
        o.height = kHeight;
        o.vsync = false;
        if (!window_.Open(o))
            GTEST_SKIP() << "no OpenGL context (" << window_.error() << "): set DISPLAY, or run ./test, which starts Xvfb";
        Screen::SetSize(kWidth, kHeight);
        world_ = std::make_unique<World>();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        auto* c = cam->AddComponent<Camera>();
        c->field_of_view = 40;
        c->clear_flags = CameraClearFlags::SolidColor;
        c->background_color = Color(0.3f, 0.3f, 0.35f, 1);
        cam->transform->SetPosition({3.0f, 1.5f, 1.8f});
        cam->transform->LookAt(Vector3(0, 0.9f, 0));
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>()->intensity = 0.9f;
        sun->transform->SetForward(glm::normalize(Vector3(-0.3f, -0.6f, -0.7f)));
        RenderSettings::ambient_light = Color(0.3f, 0.3f, 0.3f, 1);
    }
    void TearDown() override {
        world_.reset();
        window_.Close();
    }
    testing_support::GlWindow window_;
    std::unique_ptr<World> world_;
};

TEST_F(AvatarFrame, AHumanRunningAndShootingAtAFixedTimeMatchesItsReference) {
    GameObject* human = world_->Instantiate("Prefabs/AvatarModel/Human");
    ASSERT_NE(human, nullptr);
    auto* anim = human->GetComponent<Animation>();
    ASSERT_TRUE(anim->Play("Lower_body_Run01"));
    ASSERT_TRUE(anim->Play("AK_UpperBody_Shooting01"));
    anim->GetState("Lower_body_Run01")->time = 0.2f;
    anim->GetState("AK_UpperBody_Shooting01")->time = 0.06f;
    anim->Sample();
    Graphics::RenderFrame();
    auto frame = Graphics::ReadPixels();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Width(), kWidth);
    EXPECT_EQ(Graphics::LastFrameStats().draws, 4); // the four skinned parts

    // The background shows at a corner; the avatar's lit front covers the middle.
    Color32 corner = frame->GetPixel32(2, 2);
    EXPECT_NEAR(corner.r, 77, 2);
    int covered = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color32 p = frame->GetPixel32(x, y);
            if (std::abs(p.r - corner.r) + std::abs(p.g - corner.g) + std::abs(p.b - corner.b) > 12) ++covered;
        }
    EXPECT_GT(covered, kWidth * kHeight / 20);

    const std::string reference = std::string(MODEL_REFERENCE_DIR) + "/Human_RunShoot.png";
    if (std::getenv("MORBRIK_UPDATE_REFERENCE")) {
        ASSERT_TRUE(frame->SavePNG(reference));
        GTEST_SKIP() << "reference written to " << reference;
    }
    auto want = Texture2D::LoadFile(reference);
    ASSERT_NE(want, nullptr) << "no reference picture; run once with MORBRIK_UPDATE_REFERENCE=1";
    ASSERT_EQ(want->Width(), kWidth);
    ASSERT_EQ(want->Height(), kHeight);
    // Drivers round differently along edges: a pixel counts as changed past 24 levels in a
    // channel, and one pixel in a hundred may change.
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color32 a = frame->GetPixel32(x, y), b = want->GetPixel32(x, y);
            if (std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24) ++changed;
        }
    EXPECT_LE(changed, kWidth * kHeight / 100) << "the frame differs from " << reference;
    if (changed > kWidth * kHeight / 100) frame->SavePNG(testing::TempDir() + "Human_RunShoot.actual.png");
}

TEST_F(AvatarFrame, TheAlphaCharacterShaderLetsTheBackgroundThrough) {
    GameObject* human = world_->Instantiate("Prefabs/AvatarModel/Human");
    ASSERT_NE(human, nullptr);
    auto* body = human->transform->Find("Avatar_Joe_H_Body")->GetComponent<Renderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->SharedMaterial()->GetShader()->name, "Mobile/Diffuse");
    Graphics::RenderFrame();
    auto solid = Graphics::ReadPixels();
    ASSERT_NE(solid, nullptr);
    // The flash of rebirth protection: the same part through the blended shader, mostly clear.
    auto see_through = body->GetMaterial();
    see_through->SetShader(Shader::Find("Corvane/Character/COL_AB"));
    see_through->SetColor(Color(1, 1, 1, 0.25f));
    Graphics::RenderFrame();
    auto faded = Graphics::ReadPixels();
    ASSERT_NE(faded, nullptr);
    const Color32 bg = solid->GetPixel32(2, 2);
    // The middle of the chest: the solid frame's reddest pixel.
    int bx = 0, by = 0, best = -1000;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color32 p = solid->GetPixel32(x, y);
            if (p.r - p.g > best) {
                best = p.r - p.g;
                bx = x;
                by = y;
            }
        }
    const Color32 a = solid->GetPixel32(bx, by), b = faded->GetPixel32(bx, by);
    EXPECT_GT(a.r - a.g, 60);
    // A quarter of the chest over three quarters of what lies behind it.
    EXPECT_LT(std::abs(b.g - bg.g), std::abs(a.g - bg.g));
    EXPECT_LT(b.r - b.g, (a.r - a.g) / 2);
}

TEST_F(AvatarFrame, TheUiCameraDrawsOverTheScene) {
    GameObject* human = world_->Instantiate("Prefabs/AvatarModel/Human");
    ASSERT_NE(human, nullptr);
    Camera::Main()->culling_mask = ~(1 << 8);
    // A UI camera after the scene's: it clears depth only, so its quad covers the avatar even
    // though the quad lies far behind it.
    GameObject* ui = GameObject::Create("UICamera");
    auto* cam = ui->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographic_size = kHeight / 2.0f;
    cam->depth = 10;
    cam->clear_flags = CameraClearFlags::Depth;
    cam->culling_mask = 1 << 8;
    cam->near_clip_plane = -100;
    cam->far_clip_plane = 100;
    ui->transform->SetPosition({0, 0, -1000});
    GameObject* quad = GameObject::Create("Quad");
    quad->SetLayer(8);
    quad->transform->SetPosition({0, 0, -950});
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-20, 20, 0}, {20, 20, 0}, {20, -20, 0}, {-20, -20, 0}});
    mesh->SetColors({Color(0, 1, 0, 1), Color(0, 1, 0, 1), Color(0, 1, 0, 1), Color(0, 1, 0, 1)});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    quad->AddComponent<MeshFilter>()->mesh = mesh;
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Corvane/Sprite")));
    Graphics::RenderFrame();
    auto frame = Graphics::ReadPixels();
    ASSERT_NE(frame, nullptr);
    Color32 middle = frame->GetPixel32(kWidth / 2, kHeight / 2);
    EXPECT_EQ(middle.g, 255);
    EXPECT_EQ(middle.r, 0);
    // Outside the quad the avatar still shows.
    Color32 bg = frame->GetPixel32(2, 2);
    int covered = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth / 2 - 25; ++x) {
            Color32 p = frame->GetPixel32(x, y);
            if (std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > 12) ++covered;
        }
    EXPECT_GT(covered, 100);
}

} // namespace
