// The coop result panel of the shipped coop scene base drawn by OpenGL on a 480 x 320 window (one
// logical unit a pixel, the origin in the middle): four rows from the top down, the crystals and
// the MVP mark on the top damage dealer's row only, cash on the others, the own row alone
// highlighted, a weapon prize's picture. Needs a display; without one the test skips.
#include <gtest/gtest.h>

#include "coop/ZNetConnection.h"
#include "net/ZNetObject.h"

#include <memory>

#include "coop/CoopTypes.h"
#include "coop/GameRewardCoopPanelController.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/hud/GameRewardPanelController.h"
#include "tests/scene/MissionTestWorld.h"
#include "tests/scene/RenderCheck.h"
#include "ui/ZUIMeshSprite.h"

namespace {

using Money = GameRewardCoop::RewardMoneyType;
using State = AvatarData::AvatarState;
using render_check::kHeight;
using render_check::kWidth;

class CoopResultRender : public ::testing::Test {
protected:
    void SetUp() override {
        if (!render_check::OpenWindow(window, "coop_result_render_tests")) GTEST_SKIP() << render_check::NoDisplay(window);
        world = mission_test::OpenMissionWorld("coop-result-render");
        RegisterCoopTypes();
        GameData* profile = GameData::Instance();
        ASSERT_NE(profile, nullptr);
        profile->statistics_url.clear();
        profile->cur_game_type = GamePlayType::Coop;
        // The coop driver of the coop base wants the room's boss and a held connection.
        profile->cur_coop_boss = CoopBossType::E_FATCOOK;
        ZNetConnection::Connection(std::make_shared<ZNetRecorder>(ZNetUser(1, "me", true)));
        mission_test::QuestDepotSide(8);
        ASSERT_TRUE(world->LoadScene("Depot"));
        scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
        for (int i = 0; i < 10; ++i) world->Tick(1.0f / 30);
    }
    void TearDown() override {
        if (world) mission_test::CloseMissionWorld(world);
        ZNetConnection::Disconnect();
    }
    engine::Color32 At(float x, float y) const {
        return frame ? frame->GetPixel32(int(kWidth / 2 + x), int(kHeight / 2 + y)) : engine::Color32{};
    }
    static std::string Text(engine::Color32 c) {
        return std::to_string(int(c.r)) + "," + std::to_string(int(c.g)) + "," + std::to_string(int(c.b));
    }

    testing_support::GlWindow window;
    std::unique_ptr<engine::World> world;
    GameSceneController* scene = nullptr;
    std::shared_ptr<engine::Texture2D> frame;
};

TEST_F(CoopResultRender, FourRowsTheMvpsCrystalsTheOwnRowAndAWeaponPrize) {
    engine::GameObject* ui = engine::GameObject::Find("ZUI");
    ASSERT_NE(ui, nullptr);
    engine::Transform* holder = ui->transform->Find("ZUIControls/RewardCoopPanel");
    auto* panel = holder ? holder->game_object->GetComponent<GameRewardCoopPanelController>() : nullptr;
    ASSERT_NE(panel, nullptr) << "the coop scene base carries the result panel";
    EXPECT_FALSE(panel->game_object->ActiveSelf()) << "hidden until the end";
    ASSERT_NE(panel->title_bk, nullptr);
    scene->HidePanels();
    panel->Show();
    panel->title_bk->SetTexture("BIAOTILAN");
    panel->ResetGameReward({
        GameRewardCoop(AvatarType::Swat, State::Super, "top", 1500, Money::CRYSTAL, 5,
                       GameReward(GameRewardType::WEAPONFRAGMENT, "XM12_Part1", 1), false, false),
        GameRewardCoop(AvatarType::Human, State::Normal, "me", 900, Money::CASH, 135,
                       GameReward(GameRewardType::WEAPONFRAGMENT, "XM12_Part2", 1), true, false),
        GameRewardCoop(AvatarType::Doctor, State::Strong, "third", 300, Money::CASH, 45,
                       GameReward(GameRewardType::WEAPONFRAGMENT, "XM12_Part3", 1), false, false),
        GameRewardCoop(AvatarType::Mike, State::Normal, "fourth", 10, Money::CASH, 1,
                       GameReward(GameRewardType::WEAPON, "Gameui_XM12", 1), false, false),
    });
    ASSERT_EQ(panel->rows.size(), 4u);
    world->Tick(1.0f / 30);
    frame = render_check::Grab("coop_result_rows");
    ASSERT_NE(frame, nullptr);

    const float ys[] = {50, 5, -40, -85};
    // Each row's money icon where the template puts it: the crystal's blue on top, cash gold below.
    const engine::Color32 crystal = At(62, ys[0]);
    EXPECT_TRUE(crystal.b > crystal.r + 80) << "crystal " << Text(crystal);
    for (int i = 1; i < 4; ++i) {
        const engine::Color32 cash = At(62, ys[i]);
        EXPECT_TRUE(cash.r > 180 && cash.g > 120 && cash.b < 110) << "cash on row " << i << ": " << Text(cash);
    }
    // The MVP mark on the crystal row only.
    const engine::Color32 mvp = At(-182, ys[0] + 13);
    EXPECT_TRUE(mvp.r > mvp.b + 60 && mvp.r > 100) << "mvp " << Text(mvp);
    for (int i = 1; i < 4; ++i) {
        const engine::Color32 none = At(-182, ys[i] + 13);
        EXPECT_FALSE(none.r > none.b + 60 && none.r > 100) << "no mark on row " << i << ": " << Text(none);
    }
    // The own row's warm highlight, in a gap between its texts; the other rows keep the dark back.
    const engine::Color32 own = At(125, ys[1] + 13);
    for (int i : {0, 2, 3}) {
        const engine::Color32 other = At(125, ys[i] + 13);
        EXPECT_GT(int(own.r) - int(other.r), 30) << "row " << i << ": " << Text(other) << " against " << Text(own);
    }
    // Each row's portrait stands at its own height: the four rows do not overlap.
    for (int i = 0; i < 4; ++i) {
        const engine::Color32 ring = At(-166, ys[i] + 16);
        EXPECT_GT(int(ring.r) + ring.g + ring.b, 400) << "the portrait's light ring on row " << i << ": " << Text(ring);
    }
    // The weapon prize is the weapon's light picture; the fragment rows show their pictures.
    const engine::Color32 gun = At(154, ys[3] + 1);
    EXPECT_GT(int(gun.r) + gun.g + gun.b, 600) << "the weapon picture " << Text(gun);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* row = panel->rows[size_t(i)].Get();
        auto* item = row ? row->GetComponent<GameRewardCoopItem>() : nullptr;
        ASSERT_TRUE(item && item->weapon_fragment_item && item->weapon_fragment_item->reward_frame);
        EXPECT_NE(item->weapon_fragment_item->reward_frame->texInfo(), nullptr) << "the fragment's frame is loaded";
    }
}

} // namespace
