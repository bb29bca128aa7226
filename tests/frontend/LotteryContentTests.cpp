// The lottery's shipped content: the committed atlas is what the tool makes, every picture of
// the scene resolves and every control reaches a handler, and the ring goes round: its seats lie
// on screen, apart, each next to the one the light moves to.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/Type.h"
#include "frontend/UILotteryController.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "tools/atlas/AtlasPacker.h"
#include "ui/ZUIMeshSprite.h"

namespace {

// Builds the atlas again in memory from its source and compares it with the committed files, so a
// source changed without running the tool fails here. It needs no world and stands outside the
// fixture.
TEST(LotteryAtlas, TheCommittedAtlasIsWhatTheToolMakes) {
    std::string text, error;
    ASSERT_TRUE(engine::Files::ReadAllText(engine::Paths::ContentRoot() + "atlas-src/UILottery.json", text));
    atlas::AtlasSource source;
    ASSERT_TRUE(atlas::ReadSource(text, engine::Paths::ContentRoot() + "atlas-src", source, error)) << error;
    atlas::AtlasOutput out;
    ASSERT_TRUE(atlas::Build(source, out, error)) << error;
    auto descriptor = engine::Resources::LoadText(atlas::DescriptorPath("UILottery"));
    ASSERT_TRUE(descriptor);
    // Compared as whole text, so a difference in layout or order counts as well as one in the
    // values.
    EXPECT_EQ(*descriptor, out.descriptor) << "run the ui_atlas target";
    for (auto [name, image] :
         {std::pair{std::string("UILottery"), out.standard}, {atlas::HighDensityName("UILottery"), out.high}}) {
        auto tex = engine::Texture2D::Load(atlas::TexturePath(name));
        ASSERT_NE(tex, nullptr) << name;
        // Exact pixels with no tolerance, for the standard and the high density picture alike.
        EXPECT_EQ(tex->Pixels32(), image->Pixels32()) << name << ": run the ui_atlas target";
    }
}

// Opens a world for each test; the tests load the lottery scene themselves, one of them once per
// screen size.
class LotteryContent : public ::testing::Test {
protected:
    void SetUp() override { world = frontend_test::OpenFrontendWorld("lottery_content"); }
    void TearDown() override { frontend_test::CloseFrontendWorld(world); }
    std::unique_ptr<engine::World> world;
};

TEST_F(LotteryContent, EveryPictureResolvesAndEveryControlReachesItsHandler) {
    ASSERT_TRUE(world->LoadScene("UILottery"));
    frontend_test::Tick(*world);
    // Counted so that the loops cannot pass by finding nothing to check; the minimums are asserted
    // after them.
    int sprites = 0, controls = 0;
    // Hidden ones too: the buttons wait for the date, the seats' pictures for their prizes.
    engine::GameObject* ui = engine::GameObject::Find("ZUI");
    ASSERT_NE(ui, nullptr);
    for (ZUIMeshSprite* sprite : ui->GetComponentsInChildren<ZUIMeshSprite>(true)) {
        // Sprites without a name or with a picture of their own are not looked up in the atlases.
        // The background is one with its own picture and is checked at the end.
        if (sprite->texture().empty() || sprite->UseCustomize()) continue;
        ZUI* root = sprite->game_object->GetComponentInParent<ZUI>();
        ASSERT_NE(root, nullptr) << sprite->game_object->name;
        EXPECT_NE(root->GetTextureInfo(sprite->texture()), nullptr)
            << sprite->game_object->name << " shows \"" << sprite->texture() << "\"";
        ++sprites;
    }
    for (ZUIControl* control : ui->GetComponentsInChildren<ZUIControl>(true)) {
        // A control that invokes nothing has no handler to find. For the others the names in the
        // scene are followed in full: the component type, the method on it, and an object that
        // carries such a component.
        if (!control->invokeOnEvent) continue;
        const engine::TypeInfo* type = engine::TypeRegistry::Find(control->componentName);
        ASSERT_NE(type, nullptr) << control->game_object->name << ": " << control->componentName;
        EXPECT_NE(type->FindMethod(control->invokeFunctionName), nullptr) << control->game_object->name;
        ASSERT_TRUE(control->invokeObject) << control->game_object->name;
        bool found = false;
        // A component of a derived type counts too.
        for (const auto& c : control->invokeObject->Components()) found = found || c->GetType().IsA(*type);
        EXPECT_TRUE(found) << control->game_object->name;
        ++controls;
    }
    EXPECT_GT(sprites, 30);
    EXPECT_GE(controls, 5);
    UILotteryController* scene = UILotteryController::Instance();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->bg_img);
    EXPECT_TRUE(scene->bg_img->UseCustomize() && scene->bg_img->customizeTexture) << "the background picture loads";
}

TEST_F(LotteryContent, TheRingGoesRoundOnScreenWithItsSeatsApart) {
    for (auto [w, h] : {std::pair{960, 640}, {1136, 640}, {1024, 768}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        // Set before the scene is loaded, so that each pass lays it out for its own size.
        engine::Screen::SetSize(w, h);
        ASSERT_TRUE(world->LoadScene("UILottery"));
        frontend_test::Tick(*world);
        UILotteryController* scene = UILotteryController::Instance();
        ASSERT_NE(scene, nullptr);
        const std::vector<UILotterSeat*> seats = scene->lotter_manager->Seats();
        // Fatal, because the loops below index ten seats and the centre divides by ten.
        ASSERT_EQ(seats.size(), 10u);
        std::vector<engine::Vector2> at;
        for (UILotterSeat* s : seats) {
            engine::Vector2 p;
            // Tries the bare name first and the full path under the ring only if that fails.
            ASSERT_TRUE(frontend_test::ScreenPointOfControl(s->game_object->name, p) ||
                        frontend_test::ScreenPointOfControl("ZUI/ZUIControls/Ring/" + s->game_object->name, p));
            EXPECT_GT(p.x, 0);
            EXPECT_LT(p.x, w);
            EXPECT_GT(p.y, 0);
            EXPECT_LT(p.y, h);
            at.push_back(p);
        }
        // Round the ring: the seat the light moves to is the nearest one ahead, and the centre
        // is passed in one direction all the way.
        engine::Vector2 centre(0);
        for (auto p : at) centre += p / 10.0f;
        float turned = 0;
        for (int i = 0; i < 10; ++i) {
            // The remainder closes the ring: after seat 9 comes seat 0.
            const engine::Vector2 a = at[i] - centre, b = at[(i + 1) % 10] - centre;
            // The signed angle from one seat to the next, seen from the centre; seats evenly apart
            // would give 36 degrees each. A step backwards is subtracted, so the sum is one full
            // turn only if the path goes round the centre once.
            turned += std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b));
            for (int j = i + 1; j < 10; ++j)
                EXPECT_GT(glm::length(at[i] - at[j]), 50.0f * h / 640) << i << " and " << j << " overlap";
        }
        // The absolute value accepts either direction.
        EXPECT_NEAR(std::abs(turned), 2 * 3.14159265f, 1e-3) << "one turn round the centre";
        // Switched on by hand, since the button otherwise waits for its date.
        scene->lottery_free_button->SetActive(true);
        // The buttons stand clear of the ring, on screen.
        for (const char* name : {"ZUI/ZUIControls/LotteryFreeButton", "ZUI/ZUIControls/ResetButton", "ZUI/ZUIControls/ShopButton"}) {
            engine::Vector2 p;
            ASSERT_TRUE(frontend_test::ScreenPointOfControl(name, p)) << name;
            EXPECT_GT(p.x, 0) << name;
            EXPECT_LT(p.x, w) << name;
            // The distance grows with the screen's height: 60 pixels at 640 and 72 at 768.
            for (auto s : at) EXPECT_GT(glm::length(p - s), 60.0f * h / 640) << name;
        }
    }
}

} // namespace
