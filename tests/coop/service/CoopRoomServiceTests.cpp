// The coop room with this client and up to three scripted peers on the loopback room server.
#include "tests/coop/service/CoopServiceSupport.h"

#include <algorithm>

#include "coop/CoopBossCfg.h"

namespace coop_service {
namespace {

// Brings this client into a room through the real hall and adds scripted peers to it. The helpers
// return bool because GoogleTest's ASSERT macros need a void function, so each test asserts on the
// result itself. Entering waits for our own ready mark, and a peer's joining waits for its slot,
// so a test continues with the screen already up to date.
class RoomScreen : public CoopScreens {
public:
    // Into the room through the hall: a new room of our own, or the peer's room by its number.
    bool EnterOwnRoom(int boss, bool is_private, std::vector<Peer*> peers = {}) {
        if (!OpenHall()) return false;
        ChooseBoss(boss);
        if (is_private) Hall()->OnCreateButton(Click());
        else Hall()->OnAutoMatchSelectButton(Click());
        return WaitOpened(peers);
    }
    bool EnterRoomOf(Peer& owner, std::vector<Peer*> peers = {}) {
        if (!OpenHall()) return false;
        Hall()->JoinRoomPrivate(owner.net->CurRoom()->Id());
        // The list is a by-value copy, so adding the owner does not change the caller's.
        peers.push_back(&owner);
        return WaitOpened(peers);
    }
    // The room screen has published its ready mark.
    bool WaitOpened(std::vector<Peer*> peers) {
        // Reads the mark from the room's entry for us, not from our own user object. The
        // connection, user, room and screen can each still be missing while this is polled, so
        // every step allows for null.
        return TickUntil([&] {
            ZNetObjectPtr net = ZNetConnection::Connection();
            ZNetUserPtr me = net ? net->MyselfUser() : nullptr;
            ZNetRoomPtr room = net ? net->CurRoom() : nullptr;
            ZNetUserPtr in_room = room && me ? room->GetUserById(me->Id()) : nullptr;
            return Room() && in_room && in_room->ContainsVariable(ZNetUserVarType::RoomReady);
        }, peers);
    }
    // Pass ready as false to have the peer publish itself without the ready mark. The peers
    // already in the room go into others, and the new one is added to them here for the wait.
    bool PeerJoins(Peer& p, const std::string& name, bool ready = true, std::vector<Peer*> others = {}) {
        if (!p.Login(server->Port(), name)) return false;
        // The password is sent for public rooms too, and the server lets the peer in there all the
        // same.
        if (!p.Join(ZNetConnection::Connection()->CurRoom()->Id(), engine::BuildSettings::Get("room_password"))) return false;
        p.Publish(name, ready);
        others.push_back(&p);
        return TickUntil([&] { return SlotOf(p.net->Myself().Id()) >= 0; }, others);
    }
    // The slot showing the user, -1 when none does.
    int SlotOf(int user_id) {
        if (!Room()) return -1;
        for (size_t i = 0; i < Room()->user_item_list.size(); ++i) {
            CoopRoomUserItem* slot = Room()->user_item_list[i].Get();
            // A slot counts only while its object is active, so a hidden slot that still holds a
            // user is not taken for a shown one.
            if (slot && slot->cur_user && slot->cur_user->Id() == user_id && slot->game_object->ActiveSelf()) return int(i);
        }
        return -1;
    }
    // The slot must be a valid index. A -1 from SlotOf would turn into a huge size_t, so check
    // SlotOf first.
    bool KickShown(int slot) { return Room()->user_item_list[size_t(slot)]->kick_button->game_object->ActiveSelf(); }
    bool StartShown() { return Room()->start_button->game_object->ActiveSelf(); }
    int MyId() { return ZNetConnection::Connection()->Myself().Id(); }
};

// Being master of a private room is not enough for the start button: it also waits for the clock
// to be synchronized. The test looks at both before and after, then starts with nobody else in the
// room.
TEST_F(RoomScreen, APrivateMasterAloneGetsTheStartButtonAfterTheFirstHeartbeatAndStartsAlone) {
    ASSERT_TRUE(EnterOwnRoom(4, true));
    EXPECT_EQ(Room()->room_id_label->Text(), "ROOM:" + std::to_string(ZNetConnection::Connection()->CurRoom()->Id()));
    EXPECT_EQ(SlotOf(MyId()), 0);
    EXPECT_FALSE(KickShown(0)) << "never on the master's own slot";
    EXPECT_EQ(profile->cur_game_type, GamePlayType::Coop);
    EXPECT_EQ(Room()->boss_icon->texture(), "big_boss_icon_4");
    const CoopBossCfg* shark = coop_message::BossConfig(CoopBossType::E_SHARK);
    EXPECT_EQ(Room()->reward_weapon->texture(), "Gameui_" + shark->reward_weapon);
    EXPECT_EQ(Room()->reward_root->transform->ChildCount(), 2 + int(shark->rewards_weapon_fragments.size()));
    std::vector<float> xs;
    for (int i = 0; i < Room()->reward_root->transform->ChildCount(); ++i)
        xs.push_back(Room()->reward_root->transform->GetChild(i)->LocalPosition().x);
    // Unlike the hall's row, which begins at 0, this one is centred: five previews 45 apart span 4
    // * 45 = 180, from -90 to 90.
    EXPECT_EQ(xs, (std::vector<float>{-90, -45, 0, 45, 90}));

    // Checked with no tick since the room opened, because the next frames may bring the heartbeat
    // that synchronizes the clock.
    EXPECT_FALSE(ZNetConnection::Connection()->TimeManager().IsSynchronized());
    EXPECT_FALSE(StartShown());
    ASSERT_TRUE(TickUntil([&] { return StartShown(); }));
    EXPECT_TRUE(ZNetConnection::Connection()->TimeManager().IsSynchronized());

    testing_support::ExpectSceneLoad loading("Loading");
    Room()->OnStartButton(Click());
    ASSERT_TRUE(TickUntil([&] { return Room()->leaving_to == "Loading"; }));
    const auto& scenes = shark->scene_list;
    // Which of the boss's scenes is taken is left open, so any entry of its list passes.
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), profile->loading_to_scene), scenes.end()) << profile->loading_to_scene;
    EXPECT_EQ(profile->cur_coop_boss, CoopBossType::E_SHARK);
    EXPECT_TRUE(ZNetConnection::IsInitialized()) << "the connection stays held for the match";
}

TEST_F(RoomScreen, SlotsKickButtonsAndAMemberNotInTheRoom) {
    Peer a, b, c;
    ASSERT_TRUE(EnterOwnRoom(2, true));
    ASSERT_TRUE(PeerJoins(a, "a"));
    // b says it is not in the room: it takes no slot, and c fills the one b would have had.
    ASSERT_TRUE(b.Login(server->Port(), "b"));
    ASSERT_TRUE(b.Join(ZNetConnection::Connection()->CurRoom()->Id(), engine::BuildSettings::Get("room_password")));
    // The last field, false, is what says b is not in the room. It is sent by hand because Publish
    // is the usual way to be shown in a slot.
    b.net->Send(SetUserVariableRequest(ZNetUserVarType::RoomState,
                                       coop_message::WriteRoomState({AvatarType::Human, "b", 3, 1, false})));
    ASSERT_TRUE(PeerJoins(c, "c", true, {&a, &b}));
    EXPECT_EQ(SlotOf(a.net->Myself().Id()), 1);
    EXPECT_EQ(SlotOf(b.net->Myself().Id()), -1);
    EXPECT_EQ(SlotOf(c.net->Myself().Id()), 2);
    EXPECT_TRUE(KickShown(1)) << "the master of a private room may remove the others";
    EXPECT_TRUE(KickShown(2));
    CoopRoomUserItem* slot = Room()->user_item_list[1].Get();
    EXPECT_EQ(slot->user_name->Text(), "a");
    EXPECT_EQ(slot->user_combat_val->Text(), "Day:3");
    EXPECT_EQ(slot->bk_img->texture(), "shuxin_dikuang_lv");
    EXPECT_EQ(Room()->user_item_list[0]->bk_img->texture(), "shuxin_dikuang");

    // The click carries the pressed button, which is how the one handler can tell which slot's
    // member to remove.
    Room()->OnKickButton(Click(slot->kick_button.Get()));
    // Waits for both ends: the kicked peer has been told, and its slot here is free.
    ASSERT_TRUE(TickUntil([&] { return a.Count(ZNetEventRoom::USER_BE_KICKED) > 0 && SlotOf(a.net->Myself().Id()) < 0; },
                          {&a, &b, &c}));
    // The slots close up after the kick, so c moves from 2 to 1.
    EXPECT_EQ(SlotOf(c.net->Myself().Id()), 1);
}

TEST_F(RoomScreen, APublicRoomStartsOnceWhenTheFourthIsReady) {
    Peer a, b, c;
    ASSERT_TRUE(EnterOwnRoom(0, false));
    ASSERT_TRUE(ZNetConnection::IsServer);
    ASSERT_TRUE(PeerJoins(a, "a", true));
    ASSERT_TRUE(PeerJoins(b, "b", true, {&a}));
    EXPECT_FALSE(KickShown(1)) << "never in a public room";
    ASSERT_TRUE(PeerJoins(c, "c", false, {&a, &b}));
    // Ten frames give a premature start the time to show itself; checking at once could miss it.
    Tick(10);
    EXPECT_FALSE(Room()->auto_started) << "three of four ready";

    testing_support::ExpectSceneLoad loading("Loading");
    // The counts below must begin just before the fourth member gets ready, since earlier frames
    // belong to making and filling the room.
    server->ClearReceived();
    c.net->Send(SetUserVariableRequest(ZNetUserVarType::RoomReady, coop_message::WriteRoomReady()));
    // The repeated mark brings another update while all four are ready. A start triggered by each
    // update would send GameStarted and the room start twice.
    c.net->Send(SetUserVariableRequest(ZNetUserVarType::RoomReady, coop_message::WriteRoomReady()));  // more updates follow
    ASSERT_TRUE(TickUntil([&] { return Room()->leaving_to == "Loading"; }, {&a, &b, &c}));
    int starts = 0, started_vars = 0;
    for (const auto& f : server->Received()) {
        starts += f.protocol == 2 && f.command == ZNetSdk::BinaryProtocol::ToWire(ZNetSdk::BinaryProtocol::CMD::room_start);
        started_vars += f.protocol == 2 && f.command == ZNetSdk::BinaryProtocol::ToWire(ZNetSdk::BinaryProtocol::CMD::room_set_var);
    }
    EXPECT_EQ(started_vars, 1) << "the match starts once";
    EXPECT_EQ(starts, 1);
    // Every peer hears the start and reads the same scene from the room's GameStarted.
    for (Peer* p : {&a, &b, &c}) {
        // Each peer is pumped until the start arrives, and the variable is read after that, as
        // GameStarted was set before the start was sent.
        ASSERT_TRUE(p->PumpUntil([&] { return p->Count(ZNetEventRoom::ROOM_START) > 0; }));
        const NetDataObject* v = p->net->CurRoom()->GetVariable(ZNetRoomVarType::GameStarted);
        ASSERT_NE(v, nullptr);
        const auto started = coop_message::ReadGameStarted(*v);
        ASSERT_TRUE(started);
        EXPECT_EQ(started->scene_name, profile->loading_to_scene);
        EXPECT_EQ(started->boss, CoopBossType::E_FATCOOK);
    }
}

TEST_F(RoomScreen, ANewMasterMovesToSlotZeroAndOfAPrivateRoomGetsTheStartButton) {
    Peer owner, other;
    ASSERT_TRUE(owner.Login(server->Port(), "owner"));
    ASSERT_TRUE(owner.Create(engine::BuildSettings::Get("room_password"), 8003, "2"));
    owner.Publish("owner");
    ASSERT_TRUE(EnterRoomOf(owner));
    EXPECT_FALSE(ZNetConnection::IsServer);
    EXPECT_EQ(SlotOf(owner.net->Myself().Id()), 0);
    EXPECT_EQ(SlotOf(MyId()), 1);
    EXPECT_FALSE(KickShown(0)) << "never for a client that is not the master";
    // With the clock synchronized, the missing start button can be put down to not being the
    // master and not to a heartbeat still to come.
    ASSERT_TRUE(TickUntil([&] { return ZNetConnection::Connection()->TimeManager().IsSynchronized(); }, {&owner}));
    Tick(3);
    EXPECT_FALSE(StartShown());

    // A GameStarted that another member set never makes us send the start.
    server->ClearReceived();
    owner.net->Send(SetRoomVariableRequest(ZNetRoomVarType::GameStarted,
                                           coop_message::WriteGameStarted({"Depot_Coop", 1, CoopBossType::E_WRESTLER})));
    // Waits until the variable has arrived here, as the check for a wrongly sent start would pass
    // trivially before that.
    ASSERT_TRUE(TickUntil([&] { return ZNetConnection::Connection()->CurRoom()->ContainsVariable(ZNetRoomVarType::GameStarted); },
                          {&owner}));
    for (const auto& f : server->Received())
        EXPECT_NE(f.command, ZNetSdk::BinaryProtocol::ToWire(ZNetSdk::BinaryProtocol::CMD::room_start));

    // The owner's leaving makes the server name this client master. The slots are then laid out
    // again with the master at 0, and the start button appears because the room is private.
    owner.net->Send(LeaveRoomRequest());
    ASSERT_TRUE(TickUntil([&] { return ZNetConnection::IsServer && SlotOf(MyId()) == 0; }, {&owner}));
    ASSERT_TRUE(TickUntil([&] { return StartShown(); }));
}

// Four ready members start a public room only when this client is the master. The owner leaves
// with four ready, which drops the count to three, and the next ready member brings it back to
// four under the new master.
TEST_F(RoomScreen, ANewMasterOfAPublicRoomStartsOnTheNextQualifyingUpdate) {
    Peer owner, a, b, c;
    ASSERT_TRUE(owner.Login(server->Port(), "owner"));
    ASSERT_TRUE(owner.Create("", 8001, "0"));
    owner.Publish("owner");
    ASSERT_TRUE(EnterRoomOf(owner));
    ASSERT_TRUE(PeerJoins(a, "a", true, {&owner}));
    ASSERT_TRUE(PeerJoins(b, "b", true, {&owner, &a}));
    EXPECT_FALSE(ZNetConnection::IsServer);
    Tick(5);
    EXPECT_FALSE(Room()->auto_started) << "four ready, but we are not the master";

    owner.net->Send(LeaveRoomRequest());
    ASSERT_TRUE(TickUntil([&] { return ZNetConnection::IsServer && SlotOf(MyId()) == 0; }, {&owner, &a, &b}));
    EXPECT_FALSE(StartShown()) << "no start button in a public room";
    EXPECT_FALSE(Room()->auto_started) << "three members now";

    // Set up before c joins, because PeerJoins already ticks the game and the start may fall
    // within it.
    testing_support::ExpectSceneLoad loading("Loading");
    ASSERT_TRUE(PeerJoins(c, "c", true, {&a, &b}));
    ASSERT_TRUE(TickUntil([&] { return Room()->leaving_to == "Loading"; }, {&a, &b, &c}));
    EXPECT_TRUE(Room()->auto_started);
}

TEST_F(RoomScreen, LeavingReturnsToTheHallOnTheHeldConnection) {
    Peer other;
    ASSERT_TRUE(EnterOwnRoom(1, true));
    ASSERT_TRUE(PeerJoins(other, "other"));
    // Holding a share of the connection keeps the object alive, so the equality below compares the
    // same object and not a reused address.
    const ZNetObjectPtr held = ZNetConnection::Connection();
    Room()->OnBackButton(Click());
    ASSERT_TRUE(TickUntil([&] { return Scene() == "UICoopHall" && Hall() && Hall()->logged_in; }, {&other}));
    EXPECT_EQ(ZNetConnection::Connection(), held) << "kept, and logged in again without a new connect";
    EXPECT_FALSE(ZNetConnection::IsServer) << "the hall resets the former master";
    // The other peer sees itself alone first; after that the room's master id has to be its own.
    ASSERT_TRUE(other.PumpUntil([&] { return other.net->CurRoom()->UserCount() == 1; }));
    EXPECT_EQ(other.net->CurRoom()->RoomMasterID(), other.net->Myself().Id()) << "the server handed the room on";
}

// A master may start the moment a member is in, before the member's room screen has set up: the
// start alone makes the match a coop one, or the member would play the coop arena alone.
TEST_F(RoomScreen, AStartThatOvertakesTheRoomsSetUpStillPlaysTheCoopMatch) {
    Peer owner;
    ASSERT_TRUE(owner.Login(server->Port(), "owner"));
    ASSERT_TRUE(owner.Create(engine::BuildSettings::Get("room_password"), 8001, "0"));
    owner.Publish("owner");
    ASSERT_TRUE(EnterRoomOf(owner));
    // Entering the room has already set the type to Coop, so it is put back to stand for a screen
    // that has not set up yet. Coop at the end can then come from the start alone.
    profile->cur_game_type = GamePlayType::Normal;  // as the last single-player mission left it
    // The variable goes out before the start, because a start without a valid GameStarted is
    // refused and leads back to the hall.
    owner.net->Send(SetRoomVariableRequest(ZNetRoomVarType::GameStarted,
                                           coop_message::WriteGameStarted({"Depot_Coop", 0, CoopBossType::E_FATCOOK})));
    owner.net->Send(RoomStartRequest());
    ASSERT_TRUE(TickUntil([&] { return profile->loading_to_scene == "Depot_Coop"; }, {&owner}));
    EXPECT_EQ(profile->cur_game_type, GamePlayType::Coop);
    EXPECT_EQ(profile->cur_coop_boss, CoopBossType::E_FATCOOK);
}

TEST_F(RoomScreen, ARoomOfNoKnownBossIsLeft) {
    Peer owner;
    ASSERT_TRUE(owner.Login(server->Port(), "owner"));
    // The group is an ordinary one; the comment 7 is what matches no boss.
    ASSERT_TRUE(owner.Create(engine::BuildSettings::Get("room_password"), 8001, "7"));
    testing_support::ExpectLogError refused("names no coop boss");
    ASSERT_TRUE(OpenHall());
    Hall()->JoinRoomPrivate(owner.net->CurRoom()->Id());
    // The wait is for the box and not for the ready mark that the entering helpers look for, since
    // this room is turned down.
    ASSERT_TRUE(TickUntil([&] { return BoxText() == UICoopRoomController::kRoomClosed; }, {&owner}));
    ASSERT_TRUE(owner.PumpUntil([&] { return owner.net->CurRoom()->UserCount() == 1; })) << "we left the room";
    PressBoxOk();
    ASSERT_TRUE(TickUntil([&] { return Scene() == "UICoopHall" && Hall() && Hall()->logged_in; }, {&owner}));
    EXPECT_TRUE(ZNetConnection::IsInitialized()) << "the connection is kept";
}

// Each row ends the stay in a different way once the room is open. All show a box, take the room's
// listeners off and return to a logged-in hall. They differ in the text, in the logged errors and
// in whether the connection survives, which it does except when it was killed.
TEST_F(RoomScreen, FailuresLeadBackToTheHall) {
    struct Case {
        const char* name;
        std::function<void(RoomScreen*, Peer&)> act;
        const char* text;
        bool dropped;
        const char* error;
    };
    const Case cases[] = {
        {"connection killed", [](RoomScreen* t, Peer&) { t->server->Inject(room_server::Fault::AbruptClose, t->MyId()); },
         UICoopRoomController::kUnableToConnect, true, ""},
        {"kicked", [](RoomScreen*, Peer& owner) {
             // The owner made the room and this client joined after it, so the last user in the
             // list is this client.
             owner.net->Send(KickUserRequest(owner.net->CurRoom()->UserList().back()->Id())); },
         UICoopRoomController::kKicked, false, ""},
        {"room removed", [](RoomScreen*, Peer& owner) { owner.net->Send(RoomDestroyRequest()); },
         UICoopRoomController::kRoomClosed, false, ""},
        {"a start of no boss's scene", [](RoomScreen*, Peer& owner) {
             // The boss is a known one but Depot is not among its scenes, unlike the Depot_Coop
             // accepted elsewhere.
             owner.net->Send(SetRoomVariableRequest(ZNetRoomVarType::GameStarted,
                                                    coop_message::WriteGameStarted({"Depot", 1, CoopBossType::E_FATCOOK})));
             owner.net->Send(RoomStartRequest()); },
         UICoopRoomController::kUnableToConnect, false, "started without a valid GameStarted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Peer owner;
        ASSERT_TRUE(owner.Login(server->Port(), "owner"));
        ASSERT_TRUE(owner.Create(engine::BuildSettings::Get("room_password"), 8001, "0"));
        owner.Publish("owner");
        ASSERT_TRUE(EnterRoomOf(owner));
        testing_support::ExpectLogError expected(c.error);
        // The bad start logs twice, once for the variable that is ignored and once for the start
        // that follows it. For rows with no error the first character is the terminating zero, so
        // nothing is expected here either.
        testing_support::ExpectLogError refused_start(c.error[0] ? "GameStarted ignored" : "");
        c.act(this, owner);
        ASSERT_TRUE(TickUntil([&] { return BoxText() == c.text; }, {&owner}));
        EXPECT_EQ(ZNetConnection::IsInitialized(), !c.dropped);
        // After a killed connection there may be no object to ask, and that counts as zero
        // listeners.
        EXPECT_EQ(ZNetConnection::Connection() ? ZNetConnection::Connection()->Dispatcher().ListenerCount() : 0u, 0u)
            << "the room's listeners are gone";
        PressBoxOk();
        ASSERT_TRUE(TickUntil([&] { return Scene() == "UICoopHall" && Hall() && Hall()->logged_in; }, {&owner}))
            << "the hall connects anew when the connection was dropped";
        // Ends the connection the hall has just logged in on, so the next row enters its room over
        // a new one.
        ZNetConnection::Disconnect();
    }
}

} // namespace
} // namespace coop_service
