// The weapon panels drawn by OpenGL in the shipped shop: what each part of a panel draws, found by
// drawing the frame again without it and looking where the pixels changed; the centred owned
// weapon in its colours with its tag, its locked neighbour in grey and fainter, the card below,
// and on the secondary panel the weapon, its rows and the upgrade button. Needs a display;
// without one the tests skip. MORBRIK_SAVE_FRAMES keeps the frames as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "frontend/UIShopSceneController.h"
#include "frontend/UIShopWeaponPanelController.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "tests/scene/RenderCheck.h"

using engine::Color32;

namespace {

class WeaponPanelsRender : public ::testing::Test {
protected:
    void SetUp() override {
        if (!render_check::OpenWindow(window, "weapon_panels_render")) GTEST_SKIP() << render_check::NoDisplay(window);
        world = frontend_test::OpenFrontendWorld("weapon_panels_render");
        engine::Screen::SetSize(render_check::kWidth, render_check::kHeight);
        data = GameData::Instance();
        ASSERT_TRUE(world->LoadScene("UIShop"));
        frontend_test::Tick(*world, 30);
        shop = UIShopSceneController::Instance();
        ASSERT_NE(shop, nullptr);
        camera = engine::GameObject::Find("ZUI")->GetComponent<ZUI>()->Camera();
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override {
        if (world) frontend_test::CloseFrontendWorld(world);
        window.Close();
    }

    // The screen rectangle of `half` UI units round an object's centre.
    struct Rect {
        int x0, y0, x1, y1;
    };
    Rect Around(engine::GameObject* obj, float half_w, float half_h) const {
        const engine::Vector3 c = obj->transform->Position();
        const engine::Vector3 lo = camera->UIToScreenPoint(c - engine::Vector3(half_w, half_h, 0));
        const engine::Vector3 hi = camera->UIToScreenPoint(c + engine::Vector3(half_w, half_h, 0));
        return {int(std::min(lo.x, hi.x)), int(std::min(lo.y, hi.y)), int(std::max(lo.x, hi.x)) + 1,
                int(std::max(lo.y, hi.y)) + 1};
    }
    // What `obj` draws: the pixels that change inside `r` when it is hidden.
    render_check::Change Drawn(engine::GameObject* obj, const Rect& r) {
        auto with = render_check::Grab();
        auto without = render_check::GrabWithout(obj);
        if (!with || !without) return {};
        return render_check::ChangedIn(*with, *without, r.x0, r.y0, r.x1, r.y1);
    }
    template <class F> static int Count(const engine::Texture2D& frame, const Rect& r, F test) {
        int n = 0;
        for (int y = std::max(r.y0, 0); y < std::min(r.y1, render_check::kHeight); ++y)
            for (int x = std::max(r.x0, 0); x < std::min(r.x1, render_check::kWidth); ++x) n += test(frame.GetPixel32(x, y));
        return n;
    }
    static bool Coloured(Color32 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 40; }
    static bool Green(Color32 c) { return c.g > 60 && c.g > 2 * c.r && c.g > 2 * c.b; }
    engine::Vector3 ScreenOf(engine::GameObject* obj) const { return camera->UIToScreenPoint(obj->transform->Position()); }

    testing_support::GlWindow window;
    std::unique_ptr<engine::World> world;
    GameData* data = nullptr;
    UIShopSceneController* shop = nullptr;
    ZUICamera* camera = nullptr;
};

TEST_F(WeaponPanelsRender, PrimaryPanelDrawsTheCentredWeaponInColourItsGreyNeighbourAndTheCard) {
    if (IsSkipped()) return;
    data->GetAvatarData(data->cur_avatar)->primary_equipment = "MP5";
    auto* panel = dynamic_cast<UIShopWeaponPanelController*>(shop->PrimaryWeaponPanel.Get());
    ASSERT_NE(panel, nullptr);
    panel->Show();
    frontend_test::Tick(*world, 4);
    WeaponScaleScrollerObj* mp5 = nullptr;
    WeaponScaleScrollerObj* uzi = nullptr;
    for (WeaponScaleScrollerObj* item : panel->Items()) {
        if (item->weaponData()->weapon_name == "MP5") mp5 = item;
        if (item->weaponData()->weapon_name == "Uzi") uzi = item;
    }
    ASSERT_TRUE(mp5 && uzi);
    auto frame = render_check::Grab("WeaponPanelPrimary");
    ASSERT_TRUE(frame);

    // The centred picture sits at the middle of the screen's width, above the card, in colour.
    const Rect at_mp5 = Around(mp5->WeaponImage->game_object, 38, 20);
    const render_check::Change image = Drawn(mp5->WeaponImage->game_object, at_mp5);
    EXPECT_GT(image.count, 300) << "the centred weapon is drawn";
    EXPECT_NEAR(image.x, render_check::kWidth / 2.0f, 12);
    EXPECT_GT(ScreenOf(mp5->game_object).y, ScreenOf(panel->AreaOwned->game_object).y + 60);
    const int coloured_mp5 = Count(*frame, at_mp5, Coloured);
    EXPECT_GT(coloured_mp5, 200);

    // One page to the right, the locked weapon: drawn, but grey and fainter.
    const Rect at_uzi = Around(uzi->WeaponImage->game_object, 38, 20);
    const render_check::Change grey = Drawn(uzi->WeaponImage->game_object, at_uzi);
    EXPECT_GT(grey.count, 100) << "the neighbour is drawn";
    EXPECT_NEAR(grey.x - image.x, 100 * float(render_check::kWidth) / 480, 15);
    EXPECT_LT(Count(*frame, at_uzi, Coloured), coloured_mp5 / 10) << "a locked weapon in grey";

    // The equipped tag in green at the item's lower right; the locked one draws its lock.
    const Rect at_tag = Around(mp5->ExistStateImage->game_object, 18, 8);
    EXPECT_GT(Count(*frame, at_tag, Green), 60);
    EXPECT_GT(Drawn(uzi->ExistStateImage->game_object, Around(uzi->ExistStateImage->game_object, 10, 10)).count, 20);

    // The owned card under the carousel, the name between.
    const render_check::Change card =
        Drawn(panel->AreaOwned->game_object, Around(panel->AreaOwned->game_object, 150, 75));
    EXPECT_GT(card.count, 3000);
    EXPECT_NEAR(card.y, ScreenOf(panel->AreaOwned->game_object).y, 20);
    EXPECT_GT(Drawn(panel->Name->game_object, Around(panel->Name->game_object, 60, 10)).count, 20) << "the name";
}

TEST_F(WeaponPanelsRender, SecondaryPanelDrawsTheWeaponItsRowsAndTheUpgradeButton) {
    if (IsSkipped()) return;
    data->cur_avatar = AvatarType::Cowboy;
    auto* panel = dynamic_cast<UIShopSubWeaponPanelController*>(shop->SecondaryWeaponPanel.Get());
    ASSERT_NE(panel, nullptr);
    panel->Show();
    frontend_test::Tick(*world, 4);
    WeaponScaleScrollerObj* item = panel->currentWeaponObj.Get();
    ASSERT_NE(item, nullptr);
    auto frame = render_check::Grab("WeaponPanelSecondary");
    ASSERT_TRUE(frame);

    const Rect at_item = Around(item->WeaponImage->game_object, 38, 20);
    const render_check::Change image = Drawn(item->WeaponImage->game_object, at_item);
    EXPECT_GT(image.count, 150);
    EXPECT_NEAR(image.x, render_check::kWidth / 2.0f, 12);
    EXPECT_GT(Count(*frame, at_item, Coloured), 100) << "an owned weapon in colour";
    EXPECT_GT(Drawn(item->Level->game_object, Around(item->Level->game_object, 20, 8)).count, 10) << "its level";

    // The pistol's four rows, top to bottom, each drawing its texts.
    float last_y = 1e9f;
    for (const auto& row : panel->WeaponInfoObjs) {
        ASSERT_TRUE(row->game_object->ActiveSelf());
        const render_check::Change text = Drawn(row->Name->game_object, Around(row->game_object, 95, 10));
        EXPECT_GT(text.count, 20) << row->NameText();
        EXPECT_LT(text.y, last_y);
        last_y = text.y;
        EXPECT_GT(Drawn(row->Value->game_object, Around(row->game_object, 95, 10)).count, 10) << row->NameText();
    }
    const render_check::Change button = Drawn(panel->Upgrade.Get(), Around(panel->Upgrade.Get(), 100, 16));
    EXPECT_GT(button.count, 500);
    EXPECT_LT(button.y, last_y) << "the upgrade under the rows";
}

} // namespace
