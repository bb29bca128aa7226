// The coop hall against the test game service and the loopback room server.
#include "tests/coop/service/CoopServiceSupport.h"

#include "coop/CoopBossCfg.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "scene/ScriptedPlayer.h"

namespace coop_service {
namespace {

using HallScreen = CoopScreens;

// Both fields name the same version in the first row, which expects group 0. The second row
// changes just VerAndroid and expects 500, and the third changes TestVerAndroid as well and is
// refused. So VerAndroid decides before TestVerAndroid is considered.
TEST_F(HallScreen, TheVersionGatePicksTheServerGroup) {
    struct Case {
        const char* ver;
        const char* test_ver;
        int group;  // -1: refused
    };
    const Case cases[] = {{"2.1.2", "2.1.2", 0}, {"2.0.0", "2.1.2", 500}, {"2.0.0", "2.0.1", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ver) + " / " + c.test_ver);
        // Seven is a group no row expects, so a 0 or 500 read later was written by this pass and
        // not left over from the one before.
        GameConfig::Instance()->server_group_index = 7;
        Serve(VersionText(server->Port(), {{"VerAndroid", c.ver}, {"TestVerAndroid", c.test_ver}}));
        ASSERT_TRUE(world->LoadScene("UICoopHall"));
        if (c.group >= 0) {
            ASSERT_TRUE(TickUntil([&] { return Hall()->logged_in; }));
            EXPECT_EQ(GameConfig::Instance()->server_group_index, c.group);
            ChooseBoss(3);
            // A room group is 8001 plus the boss index plus the server group: boss 3 gives 8004 in
            // group 0 and 8504 in group 500.
            EXPECT_EQ(Hall()->RoomGroup(), 8004 + c.group);
        } else {
            ASSERT_TRUE(TickUntil([&] { return BoxText() == UICoopHallController::kUpdateRequired; }));
            PressBoxOk();
            EXPECT_EQ(BoxText(), UICoopHallController::kUpdateRequired) << "the version box stays open";
            EXPECT_FALSE(ZNetConnection::IsInitialized()) << "nothing connected";
        }
        // The connection is static and outlives a scene load, so without this the next row would
        // start with the previous row's login still held.
        ZNetConnection::Disconnect();
    }
}

TEST_F(HallScreen, ThePhonesPairNamesTheServer) {
    Serve(VersionText(server->Port(), {{"CoopIPName", "127.0.0.2"}, {"CoopPort", "1"}}));
    ASSERT_TRUE(OpenHall());
    EXPECT_EQ(Hall()->coop_ip, "127.0.0.1");
    EXPECT_EQ(Hall()->coop_port, server->Port());
}

// Each row arranges one way of failing before or during the connect. The loop then expects the
// same end for all of them: the unable-to-connect box, no connection left behind, and OK leading
// to the map.
TEST_F(HallScreen, FailuresLeadBackToTheMap) {
    struct Case {
        const char* name;
        std::function<void(HallScreen*)> arrange;
        const char* error;  // a logged error the case provokes, or ""
    };
    const Case cases[] = {
        {"the version file fails", [](HallScreen* t) {
             t->service->SetFault("/game/morbrik/new_version/", game_service::Fault{game_service::Fault::Kind::Fail}); },
         "wwwClient"},
        {"ports that are no numbers", [](HallScreen* t) { t->Serve(VersionText(t->server->Port(), {{"CoopPortAndroid", "99x"}})); },
         "names no usable room server"},
        {"no port at all", [](HallScreen* t) { t->Serve(VersionText(t->server->Port(), {{"CoopPortAndroid", "<absent>"}})); },
         "names no usable room server"},
        {"a host that does not resolve", [](HallScreen* t) {
             // The .invalid domain is reserved and does not resolve, so the lookup fails on
             // whatever network the test runs.
             t->Serve(VersionText(t->server->Port(), {{"CoopIPAndroidName", "no-such-host.invalid"}})); }, ""},
        {"nobody listening", [](HallScreen* t) { t->Serve(VersionText(1)); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(this);
        // The expectation has to exist before the load, because loading the hall is what provokes
        // the error.
        testing_support::ExpectLogError expected(c.error);
        ASSERT_TRUE(world->LoadScene("UICoopHall"));
        ASSERT_TRUE(TickUntil([&] { return BoxText() == UICoopHallController::kUnableToConnect; }));
        EXPECT_FALSE(ZNetConnection::IsInitialized());
        testing_support::ExpectSceneLoad map("UIMap");
        PressBoxOk();
        EXPECT_EQ(Hall()->leaving_to, "UIMap");
        // The fault of the first row would otherwise stay on the service, and the later rows would
        // fail on the version file before reaching their own bad port or host.
        service->ClearFaults();
    }
}

// The preview count follows the boss row: two entries besides the fragments. The edited row has
// two fragments and shows 2 + 2 = 4, the shipped shark row has three and shows 5.
TEST_F(HallScreen, ABossRowWithTwoFragmentsShowsFourPreviews) {
    GameConfig* config = GameConfig::Instance();
    const EnemyType cook = GameConfig::GetEnemyTypeFromBossType(CoopBossType::E_FATCOOK);
    // The set holds shared pointers to const rows, so the row is copied by value, edited, and put
    // back as a new object before the hall opens.
    CoopBossCfg two = **config->Coop_Boss_Cfg_Set.Find(cook);
    two.rewards_weapon_fragments = {"XM12_Part1", "XM12_Part2"};
    config->Coop_Boss_Cfg_Set.Set(cook, std::make_shared<const CoopBossCfg>(two));
    ASSERT_TRUE(OpenHall());
    EXPECT_FALSE(Hall()->create_button->IsEnabled()) << "nothing to create before a boss is chosen";
    EXPECT_FALSE(Hall()->boss_info_panel->ActiveSelf());

    // The shark is chosen first so that the next choice has five older previews to clear away.
    ChooseBoss(4);
    ASSERT_EQ(Hall()->reward_list.size(), 5u) << "the shipped shark row: three fragments";
    // Kept as a bare address for the comparison below and not dereferenced, since the item behind
    // it may be gone after the next choice.
    const engine::GameObject* first_shark_item = Hall()->reward_list[0].Get();
    ChooseBoss(0);
    EXPECT_TRUE(Hall()->boss_info_panel->ActiveSelf());
    EXPECT_TRUE(Hall()->create_button->IsEnabled());
    ASSERT_EQ(Hall()->reward_list.size(), 4u);
    std::vector<float> xs;
    for (auto& item : Hall()->reward_list) xs.push_back(item->transform->LocalPosition().x);
    // Previews start at 0 and stand 45 apart, so the fourth is at 3 * 45 = 135.
    EXPECT_EQ(xs, (std::vector<float>{0, 45, 90, 135}));
    // Had the five old previews stayed under the root, the count would be 5 + 4 = 9 although
    // reward_list itself holds four.
    EXPECT_EQ(Hall()->reward_root->transform->ChildCount(), 4) << "the shark's previews went first";
    EXPECT_NE(Hall()->reward_list[0].Get(), first_shark_item);
    EXPECT_EQ(profile->cur_coop_boss, CoopBossType::E_FATCOOK);
    const auto* chosen = Hall()->coop_boss_item_list[0].Get();
    EXPECT_EQ(chosen->ui_board->m_texture, "Dikuang_dianji");
    // Item 4 was the chosen one until ChooseBoss(0), so the plain texture shows that its highlight
    // was taken back.
    EXPECT_EQ(Hall()->coop_boss_item_list[4]->ui_board->m_texture, "Dikuang");
    engine::Transform* value = Hall()->reward_list[1]->transform->Find("value");
    EXPECT_EQ(value->game_object->GetComponent<ZUILabel>()->Text(), std::to_string(two.reward_gold));
}

TEST_F(HallScreen, CreatingAPrivateRoomMakesTheMasterAndEntersTheRoom) {
    ASSERT_TRUE(OpenHall());
    ChooseBoss(3);
    Hall()->OnCreateButton(Click());
    ASSERT_TRUE(TickUntil([&] { return Scene() == "UICoopRoom"; }));
    EXPECT_TRUE(ZNetConnection::IsServer);
    const ZNetRoomPtr room = ZNetConnection::Connection()->CurRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GroupId(), 8004);
    // The room's comment holds the boss index as text, the same 3 that was chosen and that the
    // group 8001 + 3 is built from.
    EXPECT_EQ(room->Commnet(), "3");
    EXPECT_TRUE(room->IsPasswordProtected());
    EXPECT_EQ(room->Name(), "Ann's Room");
}

// The buttons as a finger presses them, once the hall has faded in.
TEST_F(HallScreen, AFingerChoosesTheBossAndCreatesTheRoom) {
    ASSERT_TRUE(OpenHall());
    scripted::TouchPress finger;
    // Returns false for a missing button or when the finger cannot press it. Otherwise three
    // frames pass, each ticking the game before the finger steps on, so the game sees one state of
    // the touch per frame.
    auto press = [&](engine::Component* button) {
        if (!button || !finger.Press(*button)) return false;
        for (int i = 0; i < 3; ++i) {
            Tick();
            finger.Step();
        }
        return true;
    };
    Tick(30);
    ASSERT_TRUE(press(Hall()->coop_boss_item_list.at(0)->boss_info.Get()));
    EXPECT_EQ(profile->cur_coop_boss, Hall()->coop_boss_item_list.at(0)->boss_info->cur_boss_type);
    EXPECT_TRUE(Hall()->boss_info_panel->ActiveSelf());
    ASSERT_TRUE(press(Hall()->create_button.Get()));
    ASSERT_TRUE(TickUntil([&] { return Scene() == "UICoopRoom"; }));
    EXPECT_TRUE(ZNetConnection::IsServer);
}

// All three rooms are in boss 1's group, 8002, and the two with a password were made first. A
// match that simply took the first room would end up in a's instead of c's.
TEST_F(HallScreen, AutoMatchTakesTheFirstPublicRoomOrMakesOne) {
    Peer a, b, c;
    for (Peer* p : {&a, &b, &c}) ASSERT_TRUE(p->Login(server->Port(), "peer"));
    ASSERT_TRUE(a.Create("secret", 8002, "1"));
    ASSERT_TRUE(b.Create("secret", 8002, "1"));
    ASSERT_TRUE(c.Create("", 8002, "1"));
    ASSERT_TRUE(OpenHall());
    ChooseBoss(1);
    Hall()->OnAutoMatchSelectButton(Click());
    ASSERT_TRUE(TickUntil([&] { return Scene() == "UICoopRoom"; }, {&a, &b, &c}));
    EXPECT_EQ(ZNetConnection::Connection()->CurRoom()->Id(), c.net->CurRoom()->Id());
    EXPECT_FALSE(ZNetConnection::IsServer);
}

TEST_F(HallScreen, AutoMatchAmongPrivateRoomsCreatesAPublicOne) {
    Peer a;
    ASSERT_TRUE(a.Login(server->Port(), "peer"));
    // Same group and comment as boss 0's own rooms, so the password is the reason this room is
    // passed over.
    ASSERT_TRUE(a.Create("secret", 8001, "0"));
    ASSERT_TRUE(OpenHall());
    ChooseBoss(0);
    Hall()->OnAutoMatchSelectButton(Click());
    ASSERT_TRUE(TickUntil([&] { return Scene() == "UICoopRoom"; }, {&a}));
    const ZNetRoomPtr room = ZNetConnection::Connection()->CurRoom();
    EXPECT_NE(room->Id(), a.net->CurRoom()->Id());
    EXPECT_FALSE(room->IsPasswordProtected());
    EXPECT_TRUE(ZNetConnection::IsServer);
}

TEST_F(HallScreen, TheSearchPanelChecksTheTypedNumber) {
    Peer owner;
    ASSERT_TRUE(owner.Login(server->Port(), "owner"));
    ASSERT_TRUE(owner.Create(engine::BuildSettings::Get("room_password"), 8001, "0"));
    const int room = owner.net->CurRoom()->Id();
    ASSERT_TRUE(OpenHall());
    auto* panel = dynamic_cast<UISearchRoomPanelController*>(Hall()->search_room_panel.Get());
    ASSERT_NE(panel, nullptr);
    Hall()->OnSeachButton(Click());
    panel->OnEditButton(Click());
    ASSERT_TRUE(panel->is_input_name);

    struct Case {
        std::string typed;
        bool valid;
    };
    // The rows cover a letter among digits, nothing typed, a number too large and zero. 70000 is
    // all digits and well within the length limit, so its value is what gets it refused.
    for (const Case& c : {Case{"12a", false}, Case{"", false}, Case{"70000", false}, Case{"0", false}}) {
        SCOPED_TRACE(c.typed);
        // Starts the row from an empty, open field, the state that the box's OK also leaves
        // behind.
        panel->OnMsgOkButton();
        panel->Type(c.typed);
        panel->OnOKButton(Click());
        EXPECT_EQ(BoxText(), UISearchRoomPanelController::kInvalidId);
        PressBoxOk();
        EXPECT_EQ(panel->input_str, "") << "the field is emptied";
        EXPECT_TRUE(panel->is_input_name) << "and open again";
    }
    panel->Type("123456789012");
    Tick();
    EXPECT_EQ(panel->input_str, "1234567890") << "ten digits at most";
    EXPECT_EQ(panel->label_room_id->Text(), "1234567890");

    // The window's typed text reaches the open field; backspace takes a character back.
    panel->OnMsgOkButton();
    // The backspace takes the 9 away, leaving 000 before the room number. For room 12 the field
    // would read 00012, and the join below shows that leading zeros do not matter.
    engine::Input::AddInputText("0009");
    Tick();
    engine::Input::SetKey(engine::KeyCode::Backspace, true);
    Tick();
    // The key is released before the number is typed, so the next frame adds text without a
    // backspace still held down.
    engine::Input::SetKey(engine::KeyCode::Backspace, false);
    engine::Input::AddInputText(std::to_string(room));
    Tick();
    EXPECT_EQ(panel->input_str, "000" + std::to_string(room));
    panel->OnOKButton(Click());
    ASSERT_TRUE(TickUntil([&] { return Scene() == "UICoopRoom"; }, {&owner})) << "the private room joined with the password";
    EXPECT_EQ(ZNetConnection::Connection()->CurRoom()->Id(), room);
}

TEST_F(HallScreen, ComingBackLogsInAgainWithoutANewConnect) {
    ASSERT_TRUE(OpenHall());
    const ZNetObjectPtr first = ZNetConnection::Connection();
    // Drops the frames of the first login, so the count at the end covers the second visit alone.
    server->ClearReceived();
    ZNetConnection::IsServer = true;  // a former master comes back
    ASSERT_TRUE(world->LoadScene("UICoopHall"));
    ASSERT_TRUE(TickUntil([&] { return Hall()->logged_in; }));
    EXPECT_FALSE(ZNetConnection::IsServer) << "the hall resets it";
    EXPECT_EQ(ZNetConnection::Connection(), first) << "the held connection, taken over";
    // A second connect beside the held one would show as two sessions.
    EXPECT_EQ(server->SessionCount(), 1);
    int logins = 0;
    for (const auto& f : server->Received()) logins += f.protocol == 1 && f.command == ZNetSdk::BinaryProtocol::ToWire(ZNetSdk::BinaryProtocol::CMD::sys_login);
    EXPECT_EQ(logins, 1);
}

TEST_F(HallScreen, BackForgetsTheConnection) {
    ASSERT_TRUE(OpenHall());
    // Set by hand so that the check after leaving can tell an untouched flag from one that Back
    // cleared.
    ZNetConnection::IsServer = true;
    {
        testing_support::ExpectSceneLoad map("UIMap");
        Hall()->OnBackButton(Click());
    }
    EXPECT_EQ(Hall()->leaving_to, "UIMap");
    EXPECT_FALSE(ZNetConnection::IsInitialized());
    EXPECT_TRUE(ZNetConnection::IsServer) << "left for the next hall to reset";
    // The server notices the closed socket a little later than the client closes it, so the count
    // is waited for and not read once.
    EXPECT_TRUE(Eventually([&] { return server->SessionCount() == 0; })) << "its socket closed with its last share";
}

} // namespace
} // namespace coop_service
