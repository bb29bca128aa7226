// The hall and the room drawn by OpenGL on a 480 x 320 window (one logical unit a pixel, the
// origin in the middle): the chosen boss's board lit, the others not; the room's boss picture
// and this player's own slot. Needs a display; without one the tests skip.
#include <cstdlib>

#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "tests/coop/service/CoopServiceSupport.h"
#include "tests/support/GlWindow.h"

namespace coop_service {
namespace {

constexpr int kWidth = 480, kHeight = 320;

class CoopRender : public CoopScreens {
public:
    void SetUp() override {
        engine::sdl::SdlWindow::Options o;
        o.title = "coop_render_tests";
        o.width = kWidth;
        o.height = kHeight;
        o.vsync = false;
        if (!window.Open(o)) GTEST_SKIP() << "no OpenGL context (" << window.error() << "): set DISPLAY";
        engine::Screen::SetSize(kWidth, kHeight);
        CoopScreens::SetUp();
    }
    // The colour at a logical position.
    engine::Color32 At(float x, float y) {
        if (!frame) {
            engine::Graphics::RenderFrame();
            frame = engine::Graphics::ReadPixels();
            if (frame && std::getenv("MORBRIK_SAVE_FRAMES"))
                frame->SavePNG(testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        }
        return frame ? frame->GetPixel32(int(kWidth / 2 + x), int(kHeight / 2 + y)) : engine::Color32{};
    }
    testing_support::GlWindow window;
    std::shared_ptr<engine::Texture2D> frame;
};

// Within a few steps of the expected colour (0..255 per channel).
bool Near(engine::Color32 c, int r, int g, int b, int slack = 40) {
    return std::abs(c.r - r) <= slack && std::abs(c.g - g) <= slack && std::abs(c.b - b) <= slack;
}

TEST_F(CoopRender, TheHallLightsTheChosenBoss) {
    ASSERT_TRUE(OpenHall());
    ChooseBoss(0);
    Tick(2);
    // Below each boss's picture its board shows: lit orange for the chosen one, dark for the rest.
    const engine::Color32 chosen = At(-160, 54), other = At(-80, 54);
    EXPECT_TRUE(chosen.r > chosen.g && chosen.g > chosen.b && chosen.r > 100)
        << "warm: " << int(chosen.r) << "," << int(chosen.g) << "," << int(chosen.b);
    EXPECT_TRUE(other.b >= other.r && other.r < 80) << "cool: " << int(other.r) << "," << int(other.g) << "," << int(other.b);
    EXPECT_GT(chosen.r, other.r + 60);
    // The first preview, the crystals, sits at the reward root's left end.
    const engine::Color32 crystal = At(-90, -26);
    EXPECT_TRUE(crystal.b > crystal.r + 60) << int(crystal.r) << "," << int(crystal.g) << "," << int(crystal.b);
}

TEST_F(CoopRender, TheRoomShowsItsBossAndOurSlot) {
    ASSERT_TRUE(OpenHall());
    ChooseBoss(4);
    Hall()->OnCreateButton(Click());
    ASSERT_TRUE(TickUntil([&] { return Room() && Room()->boss_icon->texture() == "big_boss_icon_4"; }));
    Tick(2);
    const engine::Color32 boss = At(0, 118), slot = At(-205, 60), empty = At(-5, 60);
    EXPECT_TRUE(Near(boss, 64, 153, 178)) << "the shark's teal: " << int(boss.r) << "," << int(boss.g) << "," << int(boss.b);
    EXPECT_TRUE(Near(slot, 77, 77, 31)) << "our own slot: " << int(slot.r) << "," << int(slot.g) << "," << int(slot.b);
    EXPECT_FALSE(Near(empty, 26, 71, 36, 20)) << "no second member, no second slot";
}

} // namespace
} // namespace coop_service
