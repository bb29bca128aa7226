// The coop HUD drawn by OpenGL on a 480 x 320 window: three teammates' bars under the portrait,
// each with its picture, nickname and health, stacked downwards, all inside the screen. A bar
// counts as drawn where the frame differs from the same frame drawn without the bars. Needs a
// display; without one the test skips.
#include <gtest/gtest.h>

#include "coop/CoopMessages.h"
#include "coop/CoopTypes.h"
#include "coop/GameSceneCoopController.h"
#include "coop/ZNetConnection.h"
#include "engine/core/Transform.h"
#include "frontend/FrontendTypes.h"
#include "player/UITeammateBar.h"
#include "player/avatars/PlayerCoopController.h"
#include "scene/QuestInfo.h"
#include "tests/coop/CoopTestSupport.h"
#include "tests/scene/MissionTestWorld.h"
#include "tests/scene/RenderCheck.h"
#include "ui/ZUI.h"
#include "ui/ZUICamera.h"
#include "ui/ZUILabel.h"
#include "ui/ZUIRect.h"

namespace {

// Loads a coop scene over a recorded connection and plays the other members by hand: it puts users
// in the room, gives them avatar data and calls the room listeners with an injury message for
// each. After enough ticks for the bars to settle it compares a frame with the bars against one
// without them. The order matters: profile and connection before the load, a started driver before
// the messages, settled bars before the frames.
TEST(CoopHudRender, ThreeTeammateBarsStackUnderThePortrait) {
    testing_support::GlWindow window;
    if (!render_check::OpenWindow(window, "coop_hud_render")) GTEST_SKIP() << render_check::NoDisplay(window);
    auto world = mission_test::OpenMissionWorld("coop_hud_render");
    RegisterCoopTypes();
    RegisterFrontendTypes();
    GameData* profile = GameData::Instance();
    // The coop driver needs the room's boss and a held connection, so these fields and the
    // connection are in place before LoadScene.
    profile->cur_game_type = GamePlayType::Coop;
    profile->cur_coop_boss = CoopBossType::E_FATCOOK;
    auto net = coop_test::JoinedRecorder(2);
    ZNetConnection::Connection(net);
    ASSERT_TRUE(world->LoadScene("Depot_Coop"));
    auto* driver = GameSceneCoopController::Instance();
    ASSERT_NE(driver, nullptr);
    // The driver starts over several ticks; the wait is at most 60 ticks of 1/30, two seconds of
    // game time.
    for (int i = 0; i < 60 && !driver->Inited(); ++i) world->Tick(1.0f / 30);
    ASSERT_TRUE(driver->Inited());

    const struct {
        int id;
        const char* name;
        AvatarType type;
    } mates[] = {{2, "Bea", AvatarType::Swat}, {3, "Cid", AvatarType::Doctor}, {4, "Dee", AvatarType::Mike}};
    for (const auto& m : mates) {
        ZNetUserPtr user = coop_test::Member(net->CurRoom(), m.id, m.name);
        // The avatar data is set before the injury message, so a listener that looks up the user
        // already finds a name and a kind.
        user->SetVariable(ZNetUserVarType::AvatarData,
                          coop_message::WriteAvatarData({m.name, m.type, 1, 1, 1, 1, "AK47", "null", "null"}));
        ZNetEventData data;
        // Health falls with the id, out of 100: Bea (2) gets 50, Cid (3) gets 25 and Dee (4) gets
        // 0. The width check at the end relies on this order.
        data.Put("message", coop_message::WriteHp(coop_message::Key::playerInjured, {float(100 - 25 * m.id), 100}));
        data.Put("user", user);
        // Calling the room table's listeners directly delivers the message at once, with no pump
        // and no socket.
        for (auto& l : net->Dispatcher().listeners_room[int(ZNetEventRoom::OBJECT_MESSAGE)]) l(data);
    }
    for (int i = 0; i < 45; ++i) world->Tick(1.0f / 30);  // the bars ease to their widths
    ASSERT_EQ(driver->ui_teammate_bar_list.size(), 3u);

    engine::GameObject* bars = driver->team_bar_root.Get();
    ASSERT_NE(bars, nullptr);
    const auto full = render_check::Grab("coop_hud_bars");
    // No tick runs between the two grabs, so nothing has moved and the bars alone make the
    // difference.
    const auto bare = render_check::GrabWithout(bars);
    ASSERT_TRUE(full && bare);
    ZUICamera* camera = engine::GameObject::Find("ZUI")->GetComponent<ZUI>()->Camera();
    float last_y = 1e9f;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(mates[i].name);
        engine::GameObject* bar = driver->ui_teammate_bar_list[i].Get();
        EXPECT_FLOAT_EQ(bar->transform->LocalPosition().y, -40.0f * float(i));
        // The box reaches 16 units above and below the bar's position. Rows are 40 apart, so 8
        // units stay free between boxes and no row counts its neighbour's pixels.
        const engine::Vector3 lo = camera->UIToScreenPoint(bar->transform->Position() + engine::Vector3(-16, -16, 0));
        const engine::Vector3 hi = camera->UIToScreenPoint(bar->transform->Position() + engine::Vector3(90, 16, 0));
        EXPECT_GE(lo.x, 0);
        EXPECT_GE(std::min(lo.y, hi.y), 0);
        EXPECT_LE(std::max(lo.y, hi.y), render_check::kHeight);
        const render_check::Change c =
            render_check::ChangedIn(*full, *bare, int(lo.x), int(std::min(lo.y, hi.y)), int(hi.x) + 1, int(std::max(lo.y, hi.y)) + 1);
        EXPECT_GT(c.count, 150) << "its picture, name and bar are drawn";
        // Screen y grows upwards, so a lower bar has a smaller y; the huge starting value lets the
        // first bar pass.
        EXPECT_LT(c.y, last_y + 1e-3f) << "each bar below the one before";
        last_y = c.y;
        // The health bar's width follows the teammate's health.
        UITeammateBar* face = bar->GetComponent<UITeammateBar>();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->label_name->Text(), mates[i].name);
    }
    // Dee at 0 health against Bea at 50.
    EXPECT_LT(driver->ui_teammate_bar_list[2].Get()->GetComponent<UITeammateBar>()->hp_rect->Size().x,
              driver->ui_teammate_bar_list[0].Get()->GetComponent<UITeammateBar>()->hp_rect->Size().x);

    // The holder keeps its connection across scene loads, so it is dropped here explicitly.
    ZNetConnection::Disconnect();
    profile->cur_game_type = GamePlayType::Normal;
    mission_test::CloseMissionWorld(world);
}

} // namespace
