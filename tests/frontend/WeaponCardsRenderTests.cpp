// The weapon cards drawn in the shop: the availability mark in green where it is shown, and the
// fragment slots with the missing parts in grey and the held ones in their colour. Needs a
// display; without one the tests skip. MORBRIK_SAVE_FRAMES keeps the frames as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "frontend/WeaponCards.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "tests/support/GlWindow.h"

using engine::Color32;

namespace {

class WeaponCardsRender : public ::testing::Test {
protected:
    void SetUp() override {
        engine::sdl::SdlWindow::Options o;
        o.title = "weapon_cards_render";
        o.width = 960;
        o.height = 640;
        o.vsync = false;
        if (!window.Open(o)) GTEST_SKIP() << "no OpenGL context (" << window.error() << "): set DISPLAY";
        world = frontend_test::OpenFrontendWorld("weapon_cards_render");
        engine::Screen::SetSize(960, 640);
        ASSERT_TRUE(world->LoadScene("UIShop"));
        frontend_test::Tick(*world, 2);
        engine::GameObject* controls = engine::GameObject::Find("ZUIControls");
        ASSERT_NE(controls, nullptr);
        engine::GameObject* card = world->Instantiate("ZUI/WeaponInfoNotOwned", controls->transform);
        ASSERT_NE(card, nullptr);
        card->transform->SetLocalPosition({0, 0, -20});
        buying = card->GetComponent<WeaponInfoNotOwned>();
        camera = card->GetComponentInParent<ZUI>()->Camera();
        ASSERT_TRUE(buying && camera);
    }
    void TearDown() override {
        frontend_test::CloseFrontendWorld(world);
        window.Close();
    }
    std::shared_ptr<engine::Texture2D> Render(const std::string& name) {
        frontend_test::Tick(*world, 1);
        engine::Graphics::RenderFrame();
        auto frame = engine::Graphics::ReadPixels();
        EXPECT_TRUE(frame);
        if (frame && std::getenv("MORBRIK_SAVE_FRAMES")) frame->SavePNG(testing::TempDir() + name + "_960x640.png");
        return frame;
    }
    // Pixels within `half` of the object's centre that pass `test`.
    template <class F> int Count(const engine::Texture2D& frame, engine::GameObject* obj, float half, F test) const {
        const engine::Vector3 lo = camera->UIToScreenPoint(obj->transform->Position() - engine::Vector3(half, half, 0));
        const engine::Vector3 hi = camera->UIToScreenPoint(obj->transform->Position() + engine::Vector3(half, half, 0));
        int n = 0;
        for (int y = static_cast<int>(std::min(lo.y, hi.y)); y <= static_cast<int>(std::max(lo.y, hi.y)); ++y)
            for (int x = static_cast<int>(std::min(lo.x, hi.x)); x <= static_cast<int>(std::max(lo.x, hi.x)); ++x)
                if (x >= 0 && y >= 0 && x < 960 && y < 640) n += test(frame.GetPixel32(x, y));
        return n;
    }
    // Told by hue: the shop draws this layer dim.
    static bool Green(Color32 c) { return c.g > 20 && c.g > 2 * c.r && c.g > 2 * c.b; }
    // The orange of the XM12 parts' pictures (a grey copy has r = g = b).
    static bool Orange(Color32 c) { return c.r > 20 && c.r > 3 * c.b && 2 * c.r > 3 * c.g; }

    testing_support::GlWindow window;
    std::unique_ptr<engine::World> world;
    WeaponInfoNotOwned* buying = nullptr;
    ZUICamera* camera = nullptr;
};

TEST_F(WeaponCardsRender, MarkAndFragmentSlotsShowWhatIsAvailableAndHeld) {
    if (IsSkipped()) return;
    GameData* data = GameData::Instance();
    engine::GameObject* mark = buying->GreenPointAD->game_object;

    buying->UpdateInfo(data->GetWeaponData("M32"));
    auto bought = Render("CardCrystalWeapon");
    ASSERT_TRUE(bought);
    EXPECT_GT(Count(*bought, mark, 5, Green), 10) << "a crystal weapon shows its mark";

    WeaponData* xm12 = data->GetWeaponData("XM12");
    data->WeaponFragmentProbs_Set.Set("XM12_Part2",
                                      GameProb{*GameConfig::Instance()->ProbsConfig_Set.Find("XM12_Part2"), 1});
    buying->UpdateInfo(xm12);
    auto parts = Render("CardFragments");
    ASSERT_TRUE(parts);
    EXPECT_LT(Count(*parts, mark, 5, Green), 3) << "no mark over the fragment slots";
    const int held = Count(*parts, buying->Debris[1]->transform->Find("image")->game_object, 10, Orange);
    const int missing = Count(*parts, buying->Debris[0]->transform->Find("image")->game_object, 10, Orange);
    EXPECT_GT(held, 20) << "the held part in its colour";
    EXPECT_LT(missing, 3) << "the missing part in grey";
}

} // namespace
