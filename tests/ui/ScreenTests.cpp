// Screen density tests, the UI camera's size for each screen, and pixels to UI units.
#include "engine/render/Camera.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUICamera.h"

using namespace ui_test;

namespace {

// One expected result per screen size. ortho_size is half the visible height in UI units, so 160
// shows 320 units. 1024x768 has aspect 1.333, below 1.5, and gets 179: 358 units high and 358 *
// 1024 / 768 = 477.3 wide. A visible_w of 0 skips the two visible size checks, as in the portrait
// row, whose formula gives 160 + 19 * 5 = 255.
struct ScreenCase {
    int w, h;
    bool retina, double_hd;
    float ortho_size;
    float visible_w, visible_h;
};

// The screens of the UI root's table and the density edge cases.
const ScreenCase kScreens[] = {
    {480, 320, false, false, 160, 480, 320},
    {800, 480, false, false, 160, 533.3f, 320},
    {854, 480, false, false, 160, 569.3f, 320},
    {960, 640, true, false, 160, 480, 320},
    {1136, 640, true, false, 160, 568, 320},
    {1280, 720, true, false, 160, 568.9f, 320},
    {1024, 768, true, false, 179, 477.3f, 358},
    {1920, 1080, true, false, 160, 568.9f, 320},
    {2048, 1536, true, true, 179, 477.3f, 358},
    {2560, 1600, true, true, 160, 512, 320},
    {1280, 1920, true, true, 160 + 19 * (1.5f - 1280.0f / 1920.0f) / 0.16666667f, 0, 0},
};

// Parameterised on its own base and not on UiTest, so it holds its own world, and each test must
// set the screen size itself.
class ScreenSizes : public ::testing::TestWithParam<ScreenCase> {
protected:
    engine::World world;
};

TEST_P(ScreenSizes, DensityAndUiCamera) {
    const ScreenCase c = GetParam();
    // Must come before MakeRoot, because the root takes its camera size from the screen at
    // creation.
    engine::Screen::SetSize(c.w, c.h);
    EXPECT_EQ(ZUI::IsRetina(), c.retina);
    EXPECT_EQ(ZUI::IsDoubleHD(), c.double_hd);

    ZUI* root = MakeRoot();
    engine::Camera* cam = root->Camera()->GetComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_NEAR(cam->orthographic_size, c.ortho_size, 1e-3);
    if (c.visible_w > 0) {
        // The table rounds to one decimal, hence the wide tolerance: 800x480 gives 533.33 against
        // 533.3.
        EXPECT_NEAR(2 * cam->orthographic_size * cam->Aspect(), c.visible_w, 0.05);
        EXPECT_NEAR(2 * cam->orthographic_size, c.visible_h, 0.05);
    }
    // The centre pixel is the origin of the UI on every screen.
    engine::Vector3 centre = cam->ScreenToWorldPoint({c.w / 2.0f, c.h / 2.0f, cam->near_clip_plane});
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    EXPECT_EQ(root->Camera()->m_viewRect, (engine::Rect{0, 0, float(c.w), float(c.h)}));
}

// Names each case by its size, such as 480x320. Test names must be unique, so a second row with
// the same size needs another naming scheme.
INSTANTIATE_TEST_SUITE_P(UiRoot, ScreenSizes, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

class UiCamera : public UiTest {};

TEST_F(UiCamera, IsOrthographicOnItsLayerAndClearsOnlyDepth) {
    ZUI* root = MakeRoot("Hud", 40, 3); // layer numbers wrap at 32
    engine::Camera* cam = root->Camera()->GetComponent<engine::Camera>();
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->near_clip_plane, -128);
    EXPECT_EQ(cam->far_clip_plane, 128);
    EXPECT_EQ(cam->depth, 3);
    // Layer 40 wraps to 40 - 32 = 8, so bit 8 alone is set.
    EXPECT_EQ(cam->culling_mask, 1 << 8);
    EXPECT_EQ(cam->clear_flags, engine::CameraClearFlags::Depth);
}

// The numbers assume a 960x640 screen with a half height of 160, which is two pixels per unit from
// the centre: pixel (720, 160) gives (240 / 2, -160 / 2) = (120, -80). The way back uses z 0
// instead of the near plane, since depth doesn't shift x or y in an orthographic view.
TEST_F(UiCamera, PixelsMapToUnitsAsTheFormulaSays) {
    ZUI* root = MakeRoot();
    engine::Camera* cam = root->Camera()->GetComponent<engine::Camera>();
    struct { float px, py, x, y; } cases[] = {
        {960, 640, 240, 160}, {0, 0, -240, -160}, {480, 320, 0, 0}, {720, 160, 120, -80}, {1, 639, -239.5f, 159.5f},
    };
    for (auto& c : cases) {
        engine::Vector3 p = cam->ScreenToWorldPoint({c.px, c.py, cam->near_clip_plane});
        EXPECT_NEAR(p.x, c.x, 1e-3) << c.px << "," << c.py;
        EXPECT_NEAR(p.y, c.y, 1e-3) << c.px << "," << c.py;
        engine::Vector3 back = cam->WorldToScreenPoint({c.x, c.y, 0});
        EXPECT_NEAR(back.x, c.px, 1e-3);
        EXPECT_NEAR(back.y, c.py, 1e-3);
    }
}

// A root created at 1024x768 would get 179, so a value still at 160 shows that the resize did not
// reach the existing camera.
TEST_F(UiCamera, ScreenSizeIsReadOnceWhenTheRootIsCreated) {
    ZUI* root = MakeRoot();
    engine::Screen::SetSize(1024, 768);
    EXPECT_EQ(root->Camera()->GetComponent<engine::Camera>()->orthographic_size, 160);
}

// One root serves all cases, so GetXScale must follow the current screen size, unlike the
// orthographic size. 2560x1600 gives 1.5 * 1600 / 2560 = 0.9375. 1136x640 and 1280x600 are wider
// than 3:2 too but stay at 1, so aspect alone does not trigger the scaling.
TEST(UiCameraXScale, ShrinksOnlyVeryWideLargeScreens) {
    engine::World world;
    struct { int w, h; float scale; } cases[] = {
        {960, 640, 1}, {1136, 640, 1}, {2048, 1536, 1}, {2560, 1600, 1.5f * 1600 / 2560}, {1280, 720, 1.5f * 720 / 1280},
        {1280, 600, 1},
    };
    engine::Screen::SetSize(960, 640);
    ZUI* root = MakeRoot();
    for (auto& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        EXPECT_FLOAT_EQ(root->Camera()->GetXScale(), c.scale) << c.w << "x" << c.h;
    }
}

} // namespace
