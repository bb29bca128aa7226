// A sector gauge and a camera's picture shown through a render texture inside a clip rectangle,
// drawn by OpenGL and read back. Needs a display: ./test starts a virtual one; without any the
// test skips.
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUICameraTexture.h"
#include "ui/ZUIMeshCircle.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIRect.h"

using namespace ui_test;
using engine::Color;
using engine::Color32;
using engine::Vector3;

namespace {

class GaugeFrame : public GlUiTest {
protected:
    engine::GameObject* UiObject(const std::string& name, engine::Transform* parent, Vector3 pos) {
        engine::GameObject* g = Dormant(name, parent);
        g->SetLayer(8);
        g->transform->SetLocalPosition(pos);
        return g;
    }
    static void ExpectPixel(const engine::Texture2D& f, int x, int y, Color32 want, const char* what) {
        const Color32 got = f.GetPixel32(x, y);
        auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
        EXPECT_TRUE(near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b))
            << what << ": pixel " << x << "," << y << " is " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
};

} // namespace

TEST_F(GaugeFrame, SectorGaugeAndCameraViewInsideAClip) {
    // The UI's (x, y) is pixel (480 + 2x, 320 + 2y) on 960 x 640.
    engine::Transform* controls = root->ControlManager()->transform;

    // A gauge three quarters full: 100 x 100 units of yellow with the top-right quarter swept away.
    engine::GameObject* g = UiObject("Gauge", controls, {-120, 0, 0});
    auto* gauge = g->AddComponent<ZUIMeshSector>();
    gauge->useCustomize = true;
    gauge->customizeTexture = std::make_shared<engine::Texture2D>(4, 4, Color32{255, 255, 0, 255});
    gauge->customizeRect = {0, 0, 200, 200};
    gauge->m_beginAngle = 90;
    gauge->m_rotateAngle = 90;
    g->SetActive(true);

    // A camera far off to the side looks at a quadrant picture and draws it into a texture.
    engine::GameObject* subject = engine::GameObject::Create("Subject");
    subject->SetLayer(10);
    subject->transform->SetPosition({1000, 0, 0});
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{-50, 50, 0}, {50, 50, 0}, {50, -50, 0}, {-50, -50, 0}});
    mesh->SetUV({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    mesh->SetColors(std::vector<Color>(4, Color::White()));
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    subject->AddComponent<engine::MeshFilter>()->mesh = mesh;
    auto mat = std::make_shared<engine::Material>(engine::Shader::Find("Corvane/Sprite"));
    mat->SetMainTexture(Quadrants());
    subject->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    auto* cam = engine::GameObject::Create("Capture")->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographic_size = 50;
    cam->near_clip_plane = -10;
    cam->far_clip_plane = 10;
    cam->culling_mask = 1 << 10;
    cam->depth = -5;
    cam->clear_flags = engine::CameraClearFlags::SolidColor;
    cam->background_color = Color::Black();
    cam->target_texture = std::make_shared<engine::RenderTexture>(64, 64);
    cam->transform->SetPosition({1000, 0, 0});

    // The view: 128 x 128 units at (120, 0), under a binder whose clip keeps only its top half.
    engine::GameObject* binderObj = UiObject("Binder", controls, {0, 0, 0});
    auto* binder = binderObj->AddComponent<ZUIClipBinder>();
    binderObj->SetActive(true);
    engine::GameObject* clipObj = UiObject("Clip", controls, {120, 40, 0});
    clipObj->AddComponent<ZUIRect>()->size = {200, 80};
    clipObj->SetActive(true);
    engine::GameObject* v = UiObject("View", binderObj->transform, {120, 0, 0});
    v->transform->SetLocalScale({4, 4, 1});
    auto* view = v->AddComponent<ZUIMeshSprite>();
    view->useCustomize = true;
    auto* ct = v->AddComponent<ZUICameraTexture>();
    ct->texture_camera = cam;
    v->SetActive(true);
    binder->SetClipRect(clipObj->GetComponent<ZUIRect>());
    ct->ResetCameraTexture();

    Frame();
    auto f = Frame();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(view->customizeTexture, cam->target_texture);

    ExpectPixel(*f, 480 + 2 * -150, 320 + 2 * 30, {255, 255, 0, 255}, "gauge top left");
    ExpectPixel(*f, 480 + 2 * -90, 320 + 2 * -30, {255, 255, 0, 255}, "gauge bottom right");
    ExpectPixel(*f, 480 + 2 * -150, 320 + 2 * -30, {255, 255, 0, 255}, "gauge bottom left");
    ExpectPixel(*f, 480 + 2 * -90, 320 + 2 * 30, {0, 0, 255, 255}, "gauge's swept quarter");
    ExpectPixel(*f, 480 + 2 * -60, 320, {0, 0, 255, 255}, "right of the gauge");

    ExpectPixel(*f, 480 + 2 * 80, 320 + 2 * 32, {255, 0, 0, 255}, "view top left");
    ExpectPixel(*f, 480 + 2 * 160, 320 + 2 * 32, {255, 255, 255, 255}, "view top right");
    ExpectPixel(*f, 480 + 2 * 80, 320 + 2 * -32, {0, 0, 255, 255}, "view bottom left, clipped");
    ExpectPixel(*f, 480 + 2 * 160, 320 + 2 * -32, {0, 0, 255, 255}, "view bottom right, clipped");

    // Without the clip the whole picture shows.
    binder->SetClipRect(nullptr);
    f = Frame();
    ASSERT_NE(f, nullptr);
    ExpectPixel(*f, 480 + 2 * 80, 320 + 2 * -32, {0, 255, 0, 255}, "view bottom left, unclipped");
    window_->Present();
}
