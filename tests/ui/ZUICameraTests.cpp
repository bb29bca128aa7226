// The UI camera's conversion between screen pixels and UI units, on a 3 : 2 screen and on a
// wider one that sees more units left and right.
#include "tests/ui/UiTestSupport.h"

using namespace ui_test;
using engine::Vector3;

namespace {

struct Case {
    int w, h;
    Vector3 screen, ui;
};

class UiCameraPoints : public UiTest, public ::testing::WithParamInterface<Case> {
protected:
    UiCameraPoints() : UiTest(GetParam().w, GetParam().h) {}
};

TEST_P(UiCameraPoints, ScreenToUiAndBack) {
    const Case& c = GetParam();
    ZUI* root = MakeRoot();
    ZUICamera* cam = root->Camera();
    ASSERT_NE(cam, nullptr);
    const Vector3 ui = cam->ScreenToUIPoint(c.screen);
    EXPECT_NEAR(ui.x, c.ui.x, 1e-3f);
    EXPECT_NEAR(ui.y, c.ui.y, 1e-3f);
    EXPECT_EQ(ui.z, 0);
    const Vector3 back = cam->UIToScreenPoint(c.ui);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, UiCameraPoints,
                         ::testing::Values(Case{960, 640, {480, 320, 0}, {0, 0, 0}}, Case{960, 640, {960, 640, 0}, {240, 160, 0}},
                                           Case{960, 640, {0, 0, 0}, {-240, -160, 0}}, Case{480, 320, {120, 240, 0}, {-120, 80, 0}},
                                           Case{1136, 640, {1136, 320, 0}, {284, 0, 0}}));

} // namespace
