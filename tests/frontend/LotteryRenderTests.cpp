// The lottery drawn by OpenGL at 960 x 640: the ring mid-spin (the light on the lit seat, the
// prizes on their seats, the bonus bar's length) and both prize dialogs over it (in the middle,
// the prize above its count, the conversion's two pictures either side). Each check compares a
// frame with the same frame drawn without one object and finds where the difference lies.
// Needs a display; without one the tests skip. MORBRIK_SAVE_FRAMES keeps the frames as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "tests/frontend/LotteryTestWorld.h"
#include "tests/support/GlWindow.h"

using namespace engine;

namespace {

// The sum runs from 0 to 765 and leaves alpha out. Colours (10, 20, 30) and (20, 20, 10) differ by
// 10 + 0 + 20 = 30.
int Diff(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The pixels that differ between two frames: how many, their mean position and the box around
// them. The corners start at opposite extremes so that the first pixel sets both. With a count of
// 0 they keep those values and say nothing about a place.
struct Change {
    int count = 0;
    Vector2 centre{0};
    Vector2 lo{1e9f}, hi{-1e9f};
};

class LotteryRender : public lottery_test::LotteryWorld {
protected:
    // The window is opened first, so without a display the test is skipped before any world or
    // service exists.
    void SetUp() override {
        sdl::SdlWindow::Options o;
        o.title = "lottery_render_tests";
        o.width = kW;
        o.height = kH;
        o.vsync = false;
        if (!window.Open(o)) GTEST_SKIP() << "no OpenGL context (" << window.error() << "): set DISPLAY";
        LotteryWorld::SetUp();
        ASSERT_TRUE(OpenLottery());
        camera = GameObject::Find("ZUI")->GetComponent<ZUI>()->Camera();
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override {
        // After a skip the base SetUp never ran, and its TearDown would work through null
        // pointers. The world's presence tells the two cases apart. The window closes last, after
        // the world drawn in it.
        if (world) LotteryWorld::TearDown();
        window.Close();
    }
    // This draws without ticking the world, so two grabs in a row show the same moment of the
    // game. A picture is written when a name is given and the variable is set; the comparison
    // frames have no name and are never written.
    std::shared_ptr<Texture2D> Grab(const std::string& name = {}) {
        Graphics::RenderFrame();
        auto frame = Graphics::ReadPixels();
        if (frame && !name.empty() && std::getenv("MORBRIK_SAVE_FRAMES"))
            frame->SavePNG(testing::TempDir() + name + "_960x640.png");
        return frame;
    }
    // Where the frame changes when `g` is hidden.
    Change Without(GameObject* g, const std::shared_ptr<Texture2D>& full) {
        // No frame of game time passes between hiding and showing, so the difference comes from
        // this object and its children. The full frame must come from the same moment.
        g->SetActive(false);
        auto bare = Grab();
        g->SetActive(true);
        Change c;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (Diff(full->GetPixel32(x, y), bare->GetPixel32(x, y)) > 30) {
                    // A pixel counts when its channels differ by more than 30 in sum, which leaves
                    // out faint differences.
                    ++c.count;
                    c.centre += Vector2(x, y);
                    c.lo = glm::min(c.lo, Vector2(x, y));
                    c.hi = glm::max(c.hi, Vector2(x, y));
                }
        // The guard avoids a division by zero when nothing changed. The centre then stays at 0.
        if (c.count) c.centre /= static_cast<float>(c.count);
        return c;
    }
    // This gives the place in the pixels of the grabbed frame, so it can be compared directly with
    // a Change. The offset is in interface units and is added before the projection.
    Vector2 OnScreen(const Transform* t, Vector3 offset = Vector3(0)) const {
        const Vector3 p = camera->UIToScreenPoint(t->Position() + offset);
        return {p.x, p.y};
    }

    static constexpr int kW = 960, kH = 640;
    testing_support::GlWindow window;
    ZUICamera* camera = nullptr;
};

TEST_F(LotteryRender, MidSpinTheLightSitsOnTheLitSeatAndThePrizesOnTheirSeats) {
    FillRing("Cash_1500");
    PutPrize(3, "Laser_Part2");
    data->lottery_count = 11; // ten paid spins so far: the bar is half full
    // The count was written straight into the profile, so the bar has to be told. Ten paid spins
    // of twenty make it half full.
    scene->UpdateLotteryBar();
    ASSERT_TRUE(ring->StartLottery());
    // The light moves at most one seat per frame and a spin takes at least 20 steps, so 14 frames
    // can't bring it to its end.
    for (int i = 0; i < 14 && ring->is_lotterying; ++i) Tick();
    ASSERT_TRUE(ring->is_lotterying) << "still running";
    auto frame = Grab("lottery_mid_spin");
    ASSERT_TRUE(frame);
    UILotterSeat* lit = Seat(ring->cur_seat_index);
    ASSERT_TRUE(Shown(lit->seat_light));
    const Change light = Without(lit->seat_light->game_object, frame);
    const Vector2 at = OnScreen(lit->transform);
    EXPECT_GT(light.count, 2000) << "a ring of light 64 units wide, drawn twice as large";
    EXPECT_NEAR(light.centre.x, at.x, 4);
    EXPECT_NEAR(light.centre.y, at.y, 4);
    // The light is 64 units drawn at twice the size, so 128 pixels across. A limit of 140 leaves
    // 12 to spare.
    EXPECT_LT(light.hi.x - light.lo.x, 140);
    // Seats 0 and 7 hold the cash and seat 3 the fragment, so both kinds of picture are checked
    // for their place.
    for (int i : {0, 3, 7}) {
        SCOPED_TRACE(i);
        const Change prize = Without(Seat(i)->award_sprite->game_object, frame);
        const Vector2 seat = OnScreen(Seat(i)->transform);
        EXPECT_GT(prize.count, 300);
        EXPECT_NEAR(prize.centre.x, seat.x, 12);
        EXPECT_NEAR(prize.centre.y, seat.y, 12);
    }
    const Change backing = Without(Seat(3)->award_sprite_bk->game_object, frame);
    EXPECT_GT(backing.count, 100) << "the fragment's backing shows round its picture";
    // The bar is drawn from its left end to its middle.
    const Change bar = Without(scene->lottery_bar->game_object, frame);
    // The full bar is 322 units long and centred on its transform, so its left end lies 161 units
    // to the left. At half length its right end falls on the transform itself.
    const Vector2 left = OnScreen(scene->lottery_bar->transform, Vector3(-161, 0, 0));
    const Vector2 middle = OnScreen(scene->lottery_bar->transform);
    ASSERT_GT(bar.count, 1000);
    EXPECT_NEAR(bar.lo.x, left.x, 4);
    EXPECT_NEAR(bar.hi.x, middle.x, 4);
    EXPECT_TRUE(Shown(scene->block_bk));
}

TEST_F(LotteryRender, ThePrizeDialogShowsInTheMiddleWithThePrizeAboveItsCount) {
    // With the same prize on every seat the dialog is known in advance, wherever the random draw
    // stops.
    FillRing("Cash_800");
    ASSERT_TRUE(ring->StartLottery());
    ASSERT_TRUE(RunSpin());
    Tick(2);
    AwardGetPanel* dialog = AwardGetPanel::Instance();
    ASSERT_NE(dialog, nullptr);
    auto frame = Grab("lottery_award_get");
    const Change all = Without(dialog->game_object, frame);
    EXPECT_NEAR(all.centre.x, kW / 2, 30);
    EXPECT_NEAR(all.centre.y, kH / 2, 30);
    // The back is 240 units wide and drawn at twice the size, about 480 pixels, so 400 is a lower
    // bound.
    EXPECT_GT(all.hi.x - all.lo.x, 400) << "the dialog's back, 240 units wide";
    const Change prize = Without(dialog->award_src->game_object, frame);
    const Change count = Without(dialog->count_label->game_object, frame);
    ASSERT_GT(prize.count, 300);
    ASSERT_GT(count.count, 50) << "800 is written";
    EXPECT_NEAR(prize.centre.x, kW / 2, 8);
    // Rows are counted from the bottom of the frame, so a greater y is higher on the screen.
    EXPECT_GT(prize.centre.y, count.hi.y) << "the prize above its count";
    EXPECT_NEAR(prize.centre.y, OnScreen(dialog->award_src->transform).y, 8);
}

TEST_F(LotteryRender, TheConversionDialogShowsThePrizeLeftAndTheCashRight) {
    FillRing("Gatling");
    // Ownership is set before the spin because a weapon already owned is what brings up the
    // conversion dialog in place of the plain one.
    data->GetWeaponData("Gatling")->exist_state = WeaponExistState::Owned;
    ASSERT_TRUE(ring->StartLottery());
    ASSERT_TRUE(RunSpin());
    Tick(2);
    AwardChangePanel* dialog = AwardChangePanel::Instance();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->game_object->ActiveSelf());
    auto frame = Grab("lottery_award_change");
    const Change all = Without(dialog->game_object, frame);
    EXPECT_NEAR(all.centre.x, kW / 2, 30);
    EXPECT_NEAR(all.centre.y, kH / 2, 30);
    const Change from = Without(dialog->award_src->game_object, frame);
    const Change to = Without(dialog->award_des->game_object, frame);
    const Change count = Without(dialog->count_label->game_object, frame);
    ASSERT_GT(from.count, 200);
    ASSERT_GT(to.count, 200);
    ASSERT_GT(count.count, 50);
    // These two look at the edges, not the centres: the whole gun must lie left of pixel 480 and
    // all of the cash right of it.
    EXPECT_LT(from.hi.x, kW / 2) << "the gun on the left";
    EXPECT_GT(to.lo.x, kW / 2) << "the cash on the right";
    EXPECT_NEAR(from.centre.y, to.centre.y, 10);
    EXPECT_NEAR(count.centre.x, to.centre.x, 20) << "the amount under the cash";
    // The top of the number stays below the bottom of the cash picture, so the two don't overlap.
    EXPECT_LT(count.hi.y, to.lo.y);
}

} // namespace
