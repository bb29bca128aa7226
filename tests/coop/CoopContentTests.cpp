// The shipped coop screens and templates: what the controllers find by name or reference, and the
// atlas frames they show.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "coop/CoopBossCfg.h"
#include "coop/CoopMessages.h"
#include "coop/CoopTypes.h"
#include "engine/core/Settings.h"
#include "coop/UICoopHallController.h"
#include "coop/UICoopRoomController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "scene/SceneTypes.h"
#include "tests/coop/CoopTestSupport.h"
#include "ui/UiTypes.h"

namespace {

// Fixture for tests that load the shipped scenes. SetUp registers the UI, scene and coop types
// before the base SetUp, and so before a test body first calls LoadScene.
class CoopContent : public CoopConfigTest {
protected:
    void SetUp() override {
        RegisterUiTypes();
        RegisterSceneTypes();
        RegisterCoopTypes();
        CoopConfigTest::SetUp();
    }
};

TEST_F(CoopContent, TheHallIsWired) {
    ASSERT_TRUE(world->LoadScene("UICoopHall"));
    UICoopHallController* hall = UICoopHallController::Instance();
    ASSERT_NE(hall, nullptr);
    // The size check is an ASSERT because the loop below indexes five entries directly; a shorter
    // list has to stop the test here.
    ASSERT_EQ(hall->coop_boss_item_list.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        UICoopBossItem* item = hall->coop_boss_item_list[size_t(i)].Get();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->ui_board && item->ui_bk && item->ui_name && item->boss_info);
        // List position doubles as the CoopBossType value: entry 0 carries type 0 and entry 4
        // carries type 4. Reordering the buttons in the scene fails here.
        EXPECT_EQ(int(item->boss_info->cur_boss_type), i) << "the buttons in boss order";
        EXPECT_EQ(item->boss_info->BossItem(), item) << "each button under its item";
        EXPECT_NE(item->boss_info->game_object->GetComponent<ZUIButtonClick>(), nullptr);
    }
    EXPECT_TRUE(hall->boss_info_panel && hall->reward_root && hall->create_button && hall->auto_match_button);
    EXPECT_FALSE(hall->boss_info_panel->ActiveSelf()) << "shown at the first choice";
    EXPECT_EQ(hall->reward_root->transform->Parent(), hall->boss_info_panel->transform);
    // The hall holds the panel under a different type than the one needed to reach label_room_id.
    // If the scene wires in a panel of another class, the cast gives null and the test stops
    // before using it.
    auto* search = dynamic_cast<UISearchRoomPanelController*>(hall->search_room_panel.Get());
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->label_room_id);
    EXPECT_FALSE(search->game_object->ActiveSelf());
    EXPECT_TRUE(hall->ZUIControls);
    // The boss names come from the shipped table.
    world->Tick(1.0f / 30);
    // Read after one tick, so the label is compared as the running scene leaves it.
    EXPECT_EQ(hall->coop_boss_item_list[4]->ui_name->Text(), coop_message::BossConfig(CoopBossType::E_SHARK)->boss_show_name);
}

TEST_F(CoopContent, TheRoomIsWired) {
    ASSERT_TRUE(world->LoadScene("UICoopRoom"));
    UICoopRoomController* room = UICoopRoomController::Instance();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->user_item_list.size(), 4u);
    for (auto& slot : room->user_item_list) {
        ASSERT_TRUE(slot);
        EXPECT_TRUE(slot->user_name && slot->user_combat_val && slot->user_icon && slot->kick_button && slot->bk_img)
            << slot->game_object->name;
        // Only the direct parent counts. A layout node slipped between button and slot would fail
        // here, although the button would still sit inside its slot.
        EXPECT_EQ(slot->kick_button->transform->Parent(), slot->transform) << "a kick finds its slot as its parent";
    }
    EXPECT_TRUE(room->start_button && room->reward_root && room->reward_weapon && room->reward_weapon_name &&
                room->room_id_label && room->boss_icon);
    EXPECT_FALSE(room->start_button->game_object->ActiveSelf()) << "hidden when the scene opens";
    {
        // The room is opened without joining a net session, so its first tick is expected to log
        // this error. The braces end the expectation right after that tick.
        testing_support::ExpectLogError no_connection("znetObj init error!");
        world->Tick(1.0f / 30);
    }
}

TEST_F(CoopContent, RewardTemplatesAndFrames) {
    engine::GameObject* money = UICoopHallController::CreateMoneyReward(nullptr, 1234, "money_cash", 3);
    ASSERT_NE(money, nullptr);
    // Both expected x values fit a step of 45 per place plus an offset: 3 * 45 = 135 here, and 2 *
    // 45 - 90 = 0 for the debris below.
    EXPECT_EQ(money->transform->LocalPosition(), engine::Vector3(135, 0, -2));
    // Parts are found by child name, so renaming "value" or "money" in the template breaks these
    // lookups.
    EXPECT_EQ(money->transform->Find("value")->game_object->GetComponent<ZUILabel>()->Text(), "1234");
    EXPECT_EQ(money->transform->Find("money")->game_object->GetComponent<ZUIMeshSprite>()->texture(), "money_cash");
    engine::GameObject* debris = UICoopHallController::CreateDebrisReward(nullptr, "XM12_Part1", 2, -90);
    ASSERT_NE(debris, nullptr);
    EXPECT_EQ(debris->transform->LocalPosition(), engine::Vector3(0, 0, -2));
    EXPECT_EQ(debris->transform->Find("image")->game_object->GetComponent<ZUIMeshSprite>()->texture(), "XM12_Part1");

    // The atlas is searched as plain text, not parsed. If the file can't be opened, the text stays
    // empty and each frame below is reported as not found.
    std::ifstream in(std::string(GAME_ASSETS_DIR) + "/resources/UI/Atlas/UICoop.xml");
    std::stringstream atlas;
    atlas << in.rdbuf();
    // Names are matched with both tags around them, so "Dikuang_dianji" can't stand in for a lost
    // "Dikuang".
    for (const char* frame : {"Dikuang", "Dikuang_dianji", "touxiang_ditu", "touxiang_ditu_dianji", "money_crystal",
                              "money_cash", "big_boss_icon_0", "big_boss_icon_1", "big_boss_icon_2", "big_boss_icon_3",
                              "big_boss_icon_4", "shuxin_dikuang", "shuxin_dikuang_lv"})
        EXPECT_NE(atlas.str().find(std::string("<frameName>") + frame + "</frameName>"), std::string::npos) << frame;
}

TEST_F(CoopContent, EveryBossHasScenesAndAPassword) {
    // The range is written out: a boss type 5 would go unchecked until this bound is raised.
    for (int b = 0; b <= 4; ++b) {
        const CoopBossCfg* cfg = coop_message::BossConfig(CoopBossType(b));
        ASSERT_NE(cfg, nullptr) << b;
        EXPECT_FALSE(cfg->scene_list.empty()) << b;
    }
    const std::string password = engine::BuildSettings::Get("room_password");
    // The length check also catches an empty value, which the letter loop below would pass without
    // testing anything.
    EXPECT_EQ(password.size(), 7u);
    for (char c : password) EXPECT_TRUE(c >= 'a' && c <= 'z');
}

} // namespace
