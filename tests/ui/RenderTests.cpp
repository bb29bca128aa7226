// Frames drawn by OpenGL through the UI camera and read back. Needs a display: ./test starts a
// virtual one; without any the tests skip.
#include "engine/core/Files.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "tools/atlas/AtlasPacker.h"
#include "tools/font/FontBaker.h"
#include "ui/ZUIButton.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUIMeshSpriteSliced.h"
#include "ui/ZUISlider.h"

#include <cstdlib>

using namespace ui_test;
using engine::Color;
using engine::Color32;
using engine::Vector3;

namespace {

// Fixture for drawn frames: Quad and Mat put plain geometry before the UI camera, and ExpectPixel
// compares single pixels of the picture read back. Pick pixels well inside a shape, since its
// edges depend on how the driver rasterises.
class GlFrame : public GlUiTest {
protected:
    std::shared_ptr<engine::Material> Mat(const char* shader, std::shared_ptr<engine::Texture> tex) {
        // A new material on each call, so a value set on one, like the clip rectangle below, does
        // not reach other quads. With a null texture the quads show their vertex colour alone.
        auto m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
        m->SetMainTexture(std::move(tex));
        return m;
    }

    // A rectangle in UI units, wound clockwise on screen unless `reversed`.
    engine::MeshRenderer* Quad(const char* name, float x0, float y0, float x1, float y1, Color color,
                               std::shared_ptr<engine::Material> mat, bool reversed = false) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform->SetParent(root->ControlManager()->transform, false);
        g->SetLayer(8);
        auto mesh = std::make_shared<engine::Mesh>();
        // Top left, top right, bottom right, bottom left, with y upwards; v is 1 at the top to
        // match. The triangle indices below rely on this order.
        mesh->SetVertices({{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}});
        mesh->SetUV({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
        mesh->SetColors({color, color, color, color});
        // 0, 1, 2 runs clockwise, which is the front. Swapping the last two indices of each
        // triangle turns it to show its back.
        mesh->SetTriangles(reversed ? std::vector<int>{0, 2, 1, 0, 3, 2} : std::vector<int>{0, 1, 2, 0, 2, 3});
        g->AddComponent<engine::MeshFilter>()->mesh = mesh;
        auto* r = g->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::move(mat));
        return r;
    }

    // Alpha is not compared. The tolerance of 2 in 255 absorbs the rounding of blended values,
    // such as 127 against 128.
    static void ExpectPixel(const engine::Texture2D& f, int x, int y, Color32 want, int tolerance = 2) {
        Color32 got = f.GetPixel32(x, y);
        auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
        EXPECT_TRUE(near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b))
            << "pixel " << x << "," << y << " is " << int(got.r) << "," << int(got.g) << "," << int(got.b) << " not "
            << int(want.r) << "," << int(want.g) << "," << int(want.b);
    }
};

} // namespace

TEST_F(GlFrame, TexturedVertexColouredMeshesThroughTheUiCamera) {
    // The UI's (x, y) is pixel (480 + 2x, 320 + 2y) on 960 x 640.
    Quad("Textured", -200, -100, 0, 100, Color::White(), Mat("Corvane/Sprite", Quadrants()));
    // Alpha 0.5 leaves half of the blue background: green 0.5 and blue 0.5, about 128 each.
    Quad("HalfGreen", 50, -50, 200, 50, Color(0, 1, 0, 0.5f), Mat("Corvane/Sprite", nullptr));
    Quad("BackFacing", -200, 120, -100, 150, Color::White(), Mat("Corvane/Sprite", nullptr), true);
    Quad("TwoSided", 100, 120, 200, 150, Color(1, 1, 0, 1), Mat("Corvane/Sprite Two Sided", nullptr), true);
    auto f = Frame();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Width(), 960);
    ASSERT_EQ(f->Height(), 640);
    // The quad covers pixels 80 to 480 across and 120 to 520 up, so 180 and 380 are the middles of
    // its halves, as are 220 and 420.
    ExpectPixel(*f, 180, 420, {255, 0, 0, 255});     // the texture's top left, v = 1 at the top
    ExpectPixel(*f, 180, 220, {0, 255, 0, 255});     // its bottom left
    ExpectPixel(*f, 380, 420, {255, 255, 255, 255}); // its right half
    ExpectPixel(*f, 380, 220, {255, 255, 255, 255});
    ExpectPixel(*f, 730, 320, {0, 128, 128, 255}); // half green over blue
    ExpectPixel(*f, 40, 40, {0, 0, 255, 255});     // nothing drawn
    ExpectPixel(*f, 300, 590, {0, 0, 255, 255});   // counterclockwise: its back faces the camera
    ExpectPixel(*f, 780, 590, {255, 255, 0, 255}); // unless its material draws both faces
    EXPECT_EQ(engine::Graphics::LastFrameStats().draws, 4); // the back face is culled by the GPU
}

TEST_F(GlFrame, LaterDrawsAreNearerAndHigherCamerasDrawOver) {
    auto white = Mat("Corvane/Sprite", nullptr);
    engine::MeshRenderer* far_quad = Quad("Far", -50, -50, 50, 50, Color::Red(), white);
    // The camera looks towards greater z, so 10 is behind and -10 in front. Far covers pixels 380
    // to 580 and Near 430 to 530: the centre shows Near, and x = 400 only Far.
    far_quad->transform->SetLocalPosition({0, 0, 10});
    engine::MeshRenderer* near_quad = Quad("Near", -25, -25, 25, 25, Color::Green(), white);
    near_quad->transform->SetLocalPosition({0, 0, -10});
    ZUI* dialog = MakeRoot("Dialog", 9, 1);
    engine::GameObject* top = engine::GameObject::Create("OnTop");
    top->SetLayer(9);
    top->transform->SetParent(dialog->ControlManager()->transform, false);
    auto mesh = std::make_shared<engine::Mesh>();
    // Pixels 880 to 960 across and 540 to 620 up, with (920, 580) in the middle. There are no
    // texture coordinates, as the material has no texture.
    mesh->SetVertices({{200, 150, 0}, {240, 150, 0}, {240, 110, 0}, {200, 110, 0}});
    mesh->SetColors({Color::White(), Color::White(), Color::White(), Color::White()});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    top->AddComponent<engine::MeshFilter>()->mesh = mesh;
    top->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(white);
    auto f = Frame();
    ASSERT_NE(f, nullptr);
    ExpectPixel(*f, 480, 320, {0, 255, 0, 255});
    ExpectPixel(*f, 480 - 80, 320, {255, 0, 0, 255});
    ExpectPixel(*f, 920, 580, {255, 255, 255, 255});
}

TEST_F(GlFrame, GrayStyleAndHardClip) {
    auto red = std::make_shared<engine::Texture2D>(1, 1, Color32{255, 0, 0, 255});
    Quad("Gray", -240, 0, 240, 160, Color::White(), Mat("Corvane/ZUI/ZUIGrayStyle", red));
    auto clip = Mat("Unlit/Transparent Colored TwoTexture Vertex Color(HardClip)", nullptr);
    // Only the left half of the view.
    clip->SetVector("_Rect", {-1, -1, 0, 1});
    Quad("Clipped", -240, -160, 240, 0, Color::White(), clip);
    auto f = Frame();
    ASSERT_NE(f, nullptr);
    ExpectPixel(*f, 240, 480, {76, 76, 76, 255});
    ExpectPixel(*f, 720, 480, {76, 76, 76, 255});
    ExpectPixel(*f, 240, 160, {255, 255, 255, 255});
    ExpectPixel(*f, 720, 160, {0, 0, 255, 255});
}

TEST_F(GlFrame, FrameSavesAsPngAndCamerasDrawIntoRenderTextures) {
    Quad("Textured", -200, -100, 0, 100, Color::White(), Mat("Corvane/Sprite", Quadrants()));
    auto rt = std::make_shared<engine::RenderTexture>(64, 32);
    auto* cam = engine::GameObject::Create("Capture")->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographic_size = 100;
    // The camera stands at z = 0, in the plane of the quad, so the near plane has to lie behind it
    // for the quad to be drawn.
    cam->near_clip_plane = -10;
    cam->far_clip_plane = 10;
    // Layer 8 alone, the one Quad uses.
    cam->culling_mask = 1 << 8;
    cam->clear_flags = engine::CameraClearFlags::SolidColor;
    cam->background_color = Color::Black();
    cam->target_texture = rt;
    cam->transform->SetPosition({-150, 50, 0});
    auto f = Frame();
    ASSERT_NE(f, nullptr);

    std::string path = testing_support::MakeTempDir("frame") + "frame.png";
    ASSERT_TRUE(engine::Graphics::SaveFramePNG(path));
    auto again = engine::Texture2D::LoadFile(path);
    ASSERT_NE(again, nullptr);
    // PNG loses nothing, so the saved frame must match exactly, without a tolerance.
    EXPECT_EQ(again->Pixels32(), f->Pixels32());

    auto picture = engine::Graphics::ReadPixels(rt.get());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), 64);
    ExpectPixel(*picture, 32, 16, {255, 0, 0, 255}); // the camera looks at the red quarter
    // Row 2 is 14 rows below the centre row 16. At 200 units on 32 rows that is 87.5 below y = 50,
    // or -37.5, in the green lower quarter.
    ExpectPixel(*picture, 32, 2, {0, 255, 0, 255});
    window_->Present();
}

namespace {

// Frames off by at most this much per channel count as equal: drivers round blending differently.
constexpr int kChannelTolerance = 12;
// And this share of the pixels may be off by more (edges of glyphs).
constexpr double kOffPixelShare = 0.002;

// Comes back inactive, for the caller to add and fill components before SetActive(true).
engine::GameObject* UiObject(const std::string& name, engine::Transform* parent, Vector3 pos = Vector3(0)) {
    engine::GameObject* g = Dormant(name, parent);
    g->SetLayer(8);
    g->transform->SetLocalPosition(pos);
    return g;
}

ZUILabel* MakeLabel(engine::Transform* parent, ZUIFont* font, const std::string& text, Vector3 pos,
                    ZUILabel::ZUIPivot pivot) {
    engine::GameObject* g = UiObject("Label", parent, pos);
    g->AddComponent<ZUIDrawSprite>();
    auto* l = g->AddComponent<ZUILabel>();
    l->fontHD = font;
    l->text = text;
    l->pivot = pivot;
    g->SetActive(true);
    return l;
}

ZUIMeshSprite* MakeSprite(engine::Transform* parent, const std::string& name, const std::string& frame) {
    engine::GameObject* g = UiObject(name, parent);
    auto* s = g->AddComponent<ZUIMeshSprite>();
    s->m_texture = frame;
    g->SetActive(true);
    return s;
}

} // namespace

TEST_F(GlFrame, LabelAndButtonFromTheGeneratedFontAndAtlas) {
    // Comes before the sprites are made, as they name their frames in this atlas.
    root->GetModule<ZUITextureManager>("ZUITexture")->Initialize(TextResource{atlas::DescriptorPath("UIBase")});
    engine::Transform* controls = root->ControlManager()->transform;
    engine::GameObject* fontObj = Dormant("UIFont");
    auto* font = fontObj->AddComponent<ZUIFont>();
    // Path and material are set before activation; the checks after it stop the test when the
    // generated files did not load.
    font->fontTxt.path = font::DescriptorPath("UIFont");
    font->material = engine::Material::Load(font::MaterialPath("UIFont"));
    fontObj->SetActive(true);
    ASSERT_TRUE(font->bmFont().IsValid());
    ASSERT_NE(font->material, nullptr);

    // The panel stays at z = 0 while texts and buttons are at -1, nearer to the camera, so they
    // draw over it.
    MakeSprite(controls, "Panel", "dialog_back")->transform->SetLocalScale({3, 2.5f, 1});
    // Accented letters and a colour tag in one line: {color:FFD040FF} tints what follows until
    // {color}.
    ZUILabel* title = MakeLabel(controls, font, "Déjà vu, {color:FFD040FF}zombies{color}! 0123456789",
                                {0, 70, -1}, ZUILabel::ZUIPivot::Center);
    title->scale = 1.5f;
    ZUILabel* body = MakeLabel(controls, font, "Wrapped text keeps to its width and its lines share one centre.",
                               {0, 35, -1}, ZUILabel::ZUIPivot::Top);
    // Set after the label was activated, yet in time: the first Frame below is what builds the
    // text meshes.
    body->maxLineWidth = 160;
    body->alignment = ZUIFont::Alignment::Center;

    engine::GameObject* b = UiObject("OkButton", controls, {-60, -50, -1});
    auto* button = b->AddComponent<ZUIButtonClick>();
    button->size = {96, 32};
    // MakeSprite activates each look. The button itself has to hide those that do not fit its
    // state, which the last checks of the test confirm.
    button->m_NormalObj = MakeSprite(b->transform, "Normal", "button_normal")->game_object;
    button->m_PressObj = MakeSprite(b->transform, "Press", "button_pressed")->game_object;
    button->m_DisableObj = MakeSprite(b->transform, "Disable", "button_disabled")->game_object;
    button->m_NormalLabelObj = MakeLabel(b->transform, font, "Start", {0, 0, -1}, ZUILabel::ZUIPivot::Center)->game_object;
    b->SetActive(true);
    engine::GameObject* d = UiObject("Disabled", controls, {60, -50, -1});
    auto* off = d->AddComponent<ZUIButtonClick>();
    off->size = {96, 32};
    off->m_NormalObj = MakeSprite(d->transform, "Normal", "button_normal")->game_object;
    off->m_DisableObj = MakeSprite(d->transform, "Disable", "button_disabled")->game_object;
    off->m_DisableLabelObj = MakeLabel(d->transform, font, "Locked", {0, 0, -1}, ZUILabel::ZUIPivot::Center)->game_object;
    // Set before activation, so the button starts out disabled and is not switched over from the
    // normal look.
    off->m_bDisable = true;
    d->SetActive(true);

    Frame(); // starts, looks and meshes
    auto f = Frame();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Width(), 960);
    ASSERT_EQ(f->Height(), 640);

    const std::string reference = std::string(GAME_SOURCE_DIR) + "/tests/ui/reference/LabelAndButton.png";
    // With the variable set, this frame becomes the reference and is then compared with itself, so
    // the new image has to be judged by eye.
    if (std::getenv("MORBRIK_UPDATE_REFERENCES")) {
        ASSERT_TRUE(f->SavePNG(reference));
    }
    auto want = engine::Texture2D::LoadFile(reference);
    ASSERT_NE(want, nullptr) << "no reference image; MORBRIK_UPDATE_REFERENCES=1 writes it";
    ASSERT_EQ(want->Width(), f->Width());
    ASSERT_EQ(want->Height(), f->Height());
    long off_pixels = 0;
    int worst = 0;
    for (size_t i = 0; i < f->Pixels32().size(); ++i) {
        const Color32 a = f->Pixels32()[i], b2 = want->Pixels32()[i];
        // The worst channel decides for the pixel: differences of 3, 13 and 0 give 13, which is
        // over 12 and counts. Alpha is left out.
        const int diff = std::max({std::abs(a.r - b2.r), std::abs(a.g - b2.g), std::abs(a.b - b2.b)});
        worst = std::max(worst, diff);
        if (diff > kChannelTolerance) ++off_pixels;
    }
    const std::string got = testing_support::MakeTempDir("render") + "LabelAndButton.png";
    // 0.002 of 960 x 640 is 1228.8, so 1228 pixels may be off and 1229 fail. The message, and with
    // it the saving of the picture, is evaluated on failure only.
    EXPECT_LE(static_cast<double>(off_pixels), kOffPixelShare * static_cast<double>(f->Pixels32().size()))
        << off_pixels << " pixels differ by more than " << kChannelTolerance << " (worst " << worst
        << "); this frame is in " << (f->SavePNG(got) ? got : std::string("(not saved)"));
    EXPECT_TRUE(button->m_NormalObj->ActiveSelf());
    EXPECT_FALSE(button->m_PressObj->ActiveSelf());
    EXPECT_TRUE(off->m_DisableObj->ActiveSelf());
    EXPECT_FALSE(off->m_NormalObj->ActiveSelf());
}

TEST_F(GlFrame, NineSlicePanelAndHalfFilledSlider) {
    // A 16 x 16 frame: a red border 4 pixels wide round a white middle.
    auto frame = std::make_shared<engine::Texture2D>(16, 16, Color32{255, 255, 255, 255});
    // Indices 0 to 3 and 12 to 15 are the border, which leaves 8 x 8 white.
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            if (i < 4 || j < 4 || i >= 12 || j >= 12) frame->SetPixel(i, j, Color32{255, 0, 0, 255});
    frame->Apply();
    engine::GameObject* p = Dormant("Panel", root->ControlManager()->transform);
    p->SetLayer(8);
    p->transform->SetLocalPosition({0, 60, 0});
    auto* panel = p->AddComponent<ZUIMeshSpriteSliced>();
    panel->useCustomize = true;
    panel->customizeTexture = frame;
    panel->customizeRect = {0, 0, 16, 16};
    panel->size = {400, 200}; // 200 x 100 units
    // In texture pixels, like size. Two of them make a unit and a unit covers two screen pixels,
    // so 4 here is 4 on screen, while the middle stretches from 8 to 392 pixels across.
    panel->borderLeft = panel->borderRight = panel->borderTop = panel->borderBottom = 4;
    p->SetActive(true);

    // A slider 200 x 20 units at half, its green fill revealed through the slider's clip.
    engine::GameObject* s = Dormant("Slider", root->ControlManager()->transform);
    s->SetLayer(8);
    s->transform->SetLocalPosition({0, -80, 0});
    engine::GameObject* fill = Dormant("Fill", s->transform);
    fill->SetLayer(8);
    auto* sprite = fill->AddComponent<ZUIMeshSprite>();
    sprite->useCustomize = true;
    sprite->customizeTexture = std::make_shared<engine::Texture2D>(400, 40, Color32{0, 255, 0, 255});
    sprite->customizeRect = {0, 0, 400, 40};
    fill->SetActive(true);
    auto* slider = s->AddComponent<ZUISlider>();
    // In units, unlike the panel's size: the same extent as the 400 x 40 texture of the fill.
    slider->size = {200, 20};
    slider->foreground = fill->transform;
    slider->rawValue = 0.5f;
    s->SetActive(true);

    auto f = Frame();
    ASSERT_NE(f, nullptr);
    // Panel: 400 x 200 pixels centred at (480, 440); its border is 4 pixels wide on screen.
    ExpectPixel(*f, 480, 440, {255, 255, 255, 255});  // the stretched middle
    // The panel spans 280 to 680 across and 340 to 540 up, so 282 and 538 fall inside the 4-pixel
    // border and 276 outside the panel.
    ExpectPixel(*f, 282, 440, {255, 0, 0, 255});      // left edge
    ExpectPixel(*f, 480, 538, {255, 0, 0, 255});      // top edge
    ExpectPixel(*f, 282, 342, {255, 0, 0, 255});      // bottom-left corner
    ExpectPixel(*f, 310, 440, {255, 255, 255, 255});  // inside the border
    ExpectPixel(*f, 276, 440, {0, 0, 255, 255});      // outside the panel
    // Slider: 400 x 40 pixels centred at (480, 160), filled up to its middle.
    ExpectPixel(*f, 300, 160, {0, 255, 0, 255});
    // The cut is at x = 480; 470 and 490 pin it down to 10 pixels on either side.
    ExpectPixel(*f, 470, 160, {0, 255, 0, 255});
    ExpectPixel(*f, 490, 160, {0, 0, 255, 255});
    ExpectPixel(*f, 660, 160, {0, 0, 255, 255});
    if (const char* dir = std::getenv("UI_RENDER_OUT")) engine::Files::WriteAllText(std::string(dir) + "/NineSliceSlider.png", f->EncodeToPNG());
}
