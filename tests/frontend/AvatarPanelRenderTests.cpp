// The avatar panel, the image dialog and the skill panel drawn by OpenGL over the shop: each piece
// is found where the screen shows it (the pixels that change when it alone is hidden lie around
// its place), the panel keeps to the right of the avatar it opens on, and the skill panel's next
// column goes at the top level. Needs a display; without one the tests skip. MORBRIK_SAVE_FRAMES
// keeps the frames as PNG files.
#include <gtest/gtest.h>

#include <string>

#include "frontend/UIShopAvatarPanelController.h"
#include "frontend/UIShopSceneController.h"
#include "frontend/UIShopSkillDetailPanelController.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "tests/scene/RenderCheck.h"

using engine::Color32;

namespace {

class AvatarPanelRender : public ::testing::Test {
protected:
    void SetUp() override {
        world = frontend_test::OpenFrontendWorld("avatar_panel_render");
        if (!render_check::OpenWindow(window, "avatar_panel_render")) GTEST_SKIP() << render_check::NoDisplay(window);
        ASSERT_TRUE(world->LoadScene("UIShop"));
        frontend_test::Tick(*world, 30);
        shop = UIShopSceneController::Instance();
        ASSERT_NE(shop, nullptr);
        panel = dynamic_cast<UIShopAvatarPanelController*>(shop->AvatarPanel.Get());
        skills = dynamic_cast<UIShopSkillDetailPanelController*>(shop->SkillDetalPanel.Get());
        ASSERT_TRUE(panel && skills);
        camera = panel->game_object->GetComponentInParent<ZUI>()->Camera();
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override {
        frontend_test::CloseFrontendWorld(world);
        window.Close();
    }
    void Open(AvatarType type) {
        AvatarData* r = GameData::Instance()->GetAvatarData(type);
        engine::GameObject* look = engine::GameObject::Find("AvatarSet/" + r->avatar_name + "_1");
        ASSERT_NE(look, nullptr);
        shop->ShowAvatarPanel(look->GetComponent<UIShopPlayerController>());
        frontend_test::Tick(*world, 45); // the glide and the slide-in are over
    }
    engine::Vector2 ScreenOf(engine::GameObject* g) const {
        const engine::Vector3 p = camera->UIToScreenPoint(g->transform->Position());
        return {p.x, p.y};
    }
    engine::GameObject* Part(const std::string& path) const {
        engine::Transform* t = panel->transform->Find(path);
        return t ? t->game_object : nullptr;
    }
    // What hiding `g` alone changes in the frame, and how far its centre lies from where the
    // screen shows g.
    struct Seen {
        render_check::Change change;
        float off = 1e9f;
    };
    Seen Hiding(engine::GameObject* g, const char* name) {
        auto with = render_check::Grab(name);
        auto without = render_check::GrabWithout(g);
        Seen s;
        if (!with || !without) return s;
        s.change = render_check::ChangedIn(*with, *without);
        const engine::Vector2 at = ScreenOf(g);
        if (s.change.count) s.off = glm::length(engine::Vector2(s.change.x, s.change.y) - at);
        return s;
    }

    testing_support::GlWindow window;
    std::unique_ptr<engine::World> world;
    UIShopSceneController* shop = nullptr;
    UIShopAvatarPanelController* panel = nullptr;
    UIShopSkillDetailPanelController* skills = nullptr;
    ZUICamera* camera = nullptr;
};

TEST_F(AvatarPanelRender, EachPieceOfTheAvatarPanelIsDrawnAtItsPlace) {
    if (IsSkipped()) return;
    Open(AvatarType::Human);
    // Every piece on the right of the screen's middle, where the avatar does not stand.
    const int middle = render_check::kWidth / 2;
    const struct {
        const char* path;
        int least;
        float near;
    } parts[] = {
        {"Name", 20, 25},
        {"LevelTip/Bk", 150, 15},
        {"LevelTip/Bk/Icon", 40, 5},
        {"Prop1", 300, 20},
        {"Prop3/UpgradeButton", 100, 6},
        {"WeaponSlot/Back", 300, 4},
        {"SkillSlot/Picture", 200, 3},
        {"SecondaryButton", 100, 6},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.path);
        engine::GameObject* g = Part(p.path);
        ASSERT_NE(g, nullptr);
        const Seen s = Hiding(g, "AvatarPanelHuman");
        EXPECT_GE(s.change.count, p.least);
        EXPECT_LT(s.off, p.near) << "drawn at (" << s.change.x << ", " << s.change.y << ")";
        EXPECT_GT(s.change.x, middle);
        EXPECT_LT(s.change.right, render_check::kWidth) << "nothing cut at the edge";
    }
    // The skill's picture in its colours: the chainsaw's orange.
    auto frame = render_check::Grab("AvatarPanelSkill");
    ASSERT_TRUE(frame);
    const engine::Vector2 at = ScreenOf(Part("SkillSlot/Picture"));
    int orange = 0;
    for (int y = int(at.y) - 10; y <= int(at.y) + 10; ++y)
        for (int x = int(at.x) - 10; x <= int(at.x) + 10; ++x) {
            const Color32 c = frame->GetPixel32(x, y);
            orange += c.r > 80 && c.r > 2 * c.b && c.g > c.b;
        }
    EXPECT_GT(orange, 20);
}

TEST_F(AvatarPanelRender, ALockedAvatarShowsItsUnlockOfferAndNoUpgrades) {
    if (IsSkipped()) return;
    Open(AvatarType::Doctor);
    for (const char* path : {"UnlockAvatar/TipUnlock", "UnlockAvatar/Button", "UnlockAvatar/Amount"}) {
        SCOPED_TRACE(path);
        const Seen s = Hiding(Part(path), "AvatarPanelDoctor");
        EXPECT_GT(s.change.count, 20);
        EXPECT_LT(s.off, 30);
        EXPECT_LT(s.change.right, render_check::kWidth);
    }
    // The rows' upgrade buttons are not there: hiding one changes nothing.
    EXPECT_EQ(Hiding(Part("Prop1/UpgradeButton"), "AvatarPanelDoctorRow").change.count, 0);
    EXPECT_EQ(Hiding(Part("LevelTip/Bk"), "AvatarPanelDoctorTip").change.count, 0) << "no badge before it is owned";
}

TEST_F(AvatarPanelRender, TheImageDialogShowsItsPictureOverThePanel) {
    if (IsSkipped()) return;
    Open(AvatarType::Human);
    ImageMsgBoxController* box = ImageMsgBoxController::ShowMsgBox(
        GameMsgBoxController::MsgBoxType::SingleButton, "E_ZOMBIE_COMMIS", panel->game_object,
        UIShopAvatarPanelController::CharmHintText, nullptr, nullptr, true);
    ASSERT_NE(box, nullptr);
    frontend_test::Tick(*world, 1);
    for (const auto& [name, g, least] : {std::tuple{"picture", box->Image->game_object, 600},
                                         std::tuple{"text", box->msg_content->game_object, 100},
                                         std::tuple{"button", box->ok_button->game_object, 300}}) {
        SCOPED_TRACE(name);
        const Seen s = Hiding(g, "ImageDialog");
        EXPECT_GE(s.change.count, least);
        EXPECT_LT(s.off, 12);
    }
    // The dialog is centred on the screen and lies over the panel it opens from.
    const Seen whole = Hiding(box->game_object, "ImageDialogWhole");
    EXPECT_NEAR(whole.change.x, render_check::kWidth / 2.0f, 40) << whole.change.count;
    EXPECT_NEAR(whole.change.y, render_check::kHeight / 2.0f, 20);
    EXPECT_GT(whole.change.count, 15000);
}

TEST_F(AvatarPanelRender, TheSkillPanelDrawsTwoColumnsBelowTheTopAndOneAtIt) {
    if (IsSkipped()) return;
    SkillData* s = GameData::Instance()->GetSkillData("Whirlwind");
    skills->ResetSkill(s);
    skills->Show();
    frontend_test::Tick(*world, 1);
    engine::GameObject* now = skills->transform->Find("Current")->game_object;
    engine::GameObject* next = skills->transform->Find("Next")->game_object;
    const Seen left = Hiding(now, "SkillPanel");
    const Seen right = Hiding(next, "SkillPanel");
    ASSERT_GT(left.change.count, 100);
    ASSERT_GT(right.change.count, 100);
    EXPECT_LT(left.change.x, ScreenOf(skills->upgrade_arrow.Get()).x) << "the current values left of the arrow";
    EXPECT_GT(right.change.x, ScreenOf(skills->upgrade_arrow.Get()).x) << "the next ones right of it";
    EXPECT_LT(right.change.right, render_check::kWidth);
    EXPECT_GT(Hiding(skills->skill_img->game_object, "SkillPanelPicture").change.count, 400);
    EXPECT_GT(Hiding(skills->upgrade_arrow.Get(), "SkillPanelArrow").change.count, 40);

    s->level = s->config->max_level;
    s->ResetData();
    skills->UpdateSkillInfo();
    frontend_test::Tick(*world, 1);
    EXPECT_EQ(Hiding(next, "SkillPanelTop").change.count, 0) << "nothing in the next column at the top";
    EXPECT_EQ(Hiding(skills->upgrade_arrow.Get(), "SkillPanelTopArrow").change.count, 0);
    EXPECT_GT(Hiding(now, "SkillPanelTopNow").change.count, 100);
}

} // namespace
