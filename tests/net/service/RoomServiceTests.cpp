// Rooms through the loopback server: creating, joining and its refusals, members and the master,
// variables, messages between four clients, kicks, locks and the rest of the room requests.
#include "tests/net/service/ServiceSupport.h"
#include "net/ZNetDecoders.h"

#include <gtest/gtest.h>

using namespace net_service;
using LT = GetRoomListRequest::ListType;
using RT = CreateRoomRequest::RoomType;
using MS = CreateRoomRequest::RoomSwitchMasterType;

namespace {

// Each test gets a new server, so ids, rooms and locks start afresh. Members are destroyed in
// reverse order, so the clients go before the server they are connected to; keep server declared
// first.
struct Rooms : ::testing::Test {
    Server server;
    std::vector<std::unique_ptr<Client>> clients;

    // Each Client sits behind a unique_ptr, so the returned reference stays valid when later calls
    // make the vector grow. A failed connect or login is recorded but does not stop the test,
    // because ASSERT macros cannot be used in a function that returns a value.
    Client& NewClient(const std::string& name) {
        clients.push_back(std::make_unique<Client>());
        Client& c = *clients.back();
        EXPECT_TRUE(c.Connect(server.Port()));
        EXPECT_TRUE(c.Login(name));
        return c;
    }

    // Pumps every client until `done`.
    bool All(const std::function<bool()>& done) {
        // One client's pump handles only its own events, so a condition on several clients needs
        // them all pumped on every try. A test may have reset a client's net to drop its
        // connection, and such a client is skipped.
        return Eventually([&] {
            for (auto& c : clients)
                if (c->net) c->net->Pump(0);
            return done();
        });
    }

    // Only for creations that should succeed: it waits for the join that follows and expects
    // result 0. The wait compares with the count taken before sending, so a join from an earlier
    // room cannot end it early. The creation result in room[4] has no wait of its own and must be
    // in by the time the join shows up in room[9].
    int Create(Client& c, const std::string& name, const std::string& password = "", int max_users = 4) {
        const size_t joins = c.room[9].size();
        c.net->Send(CreateRoomRequest(name, password, 1, max_users, RT::open, MS::Auto, "come in"));
        EXPECT_TRUE(All([&] { return c.room[9].size() > joins; }));
        EXPECT_EQ(c.room[4].back().GetInt("result"), 0);
        return int(c.room[4].back().GetInt("roomId"));
    }

    // Returns the result without judging it. A refusal is recorded in room[9] just as a success
    // is, so the wait ends either way and callers can test for both.
    int64_t Join(Client& c, int room, const std::string& password = "") {
        const size_t joins = c.room[9].size();
        c.net->Send(JoinRoomRequest(room, password));
        EXPECT_TRUE(All([&] { return c.room[9].size() > joins; }));
        return c.room[9].back().GetInt("result");
    }

    // The ids in the order this client's own model lists them, which differs between clients.
    // Empty when the client is in no room; net itself must not be null.
    static std::vector<int> Members(const Client& c) {
        std::vector<int> ids;
        if (c.net->CurRoom())
            for (auto& u : c.net->CurRoom()->UserList()) ids.push_back(u->Id());
        return ids;
    }
};

TEST_F(Rooms, CreatingMakesTheCreatorAJoinedMaster) {
    Client& a = NewClient("Ann");
    const int id = Create(a, "Arena");
    ZNetRoomPtr room = a.net->CurRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->Id(), id);
    // Pointer equality: the event hands out the very room object the connection keeps as its
    // current one, not a copy.
    EXPECT_EQ(a.room[9].back().GetRoom("room"), room);
    EXPECT_TRUE(room->IsJoined());
    EXPECT_EQ(room->Name(), "Arena");
    EXPECT_EQ(room->CreaterName(), "Ann");
    EXPECT_EQ(room->Commnet(), "come in");
    EXPECT_EQ(room->MaxUsers(), 4);
    EXPECT_EQ(room->RoomMaster(), a.net->MyselfUser());
    EXPECT_EQ(room->UserCount(), 1);
    EXPECT_EQ(a.net->Myself().SitIndex(), 0);
}

// Results checked here: 0 joined, 1 full, 2 no such room, 3 gaming, 4 wrong or missing password.
TEST_F(Rooms, JoinRefusals) {
    Client& a = NewClient("Ann");
    Client& b = NewClient("Ben");
    Client& c = NewClient("Cat");
    const int locked = Create(a, "Locked", "pw", 2);
    struct Case {
        const char* name;
        int room;
        const char* password;
        int64_t result;
    };
    const Case cases[] = {
        {"a room that does not exist", 999, "", 2},
        {"the wrong password", locked, "nope", 4},
        {"no password", locked, "", 4},
        {"the right password", locked, "pw", 0},
    };
    // The order matters. The right password comes last because it puts Ben in the room, and the
    // refused cases expect him to be in none.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(Join(b, k.room, k.password), k.result);
        if (k.result != 0) {
            // A refusal's data holds one entry, the result that Join has just read.
            EXPECT_EQ(b.room[9].back().Size(), 1u);
            EXPECT_EQ(b.net->CurRoom(), nullptr);
        }
    }
    // The password is right, so only the capacity can refuse Cat: Ann and Ben already fill the two
    // places.
    EXPECT_EQ(Join(c, locked, "pw"), 1);  // two is its capacity
    EXPECT_EQ(c.net->CurRoom(), nullptr);

    const int started = Create(c, "Started");
    c.net->Send(RoomStartRequest());
    ASSERT_TRUE(All([&] { return !c.room[31].empty(); }));
    EXPECT_TRUE(c.net->CurRoom()->IsGaming());
    EXPECT_EQ(Join(b, started), 3);  // gaming
    EXPECT_EQ(b.net->CurRoom()->Id(), locked);  // a refusal leaves the room it was in

    // A full server refuses new rooms.
    Server small(1);
    // Dan and Eve are on the second server and not in the fixture's list, so All would not pump
    // them; each is pumped through its own PumpUntil.
    Client d;
    ASSERT_TRUE(d.Connect(small.Port()));
    ASSERT_TRUE(d.Login("Dan"));
    d.net->Send(CreateRoomRequest("one", "", 1, 4, RT::open, MS::Auto, ""));
    ASSERT_TRUE(d.PumpUntil([&] { return !d.room[9].empty(); }));
    d.net->Send(LeaveRoomRequest());
    Client e;
    ASSERT_TRUE(e.Connect(small.Port()));
    ASSERT_TRUE(e.Login("Eve"));
    ASSERT_TRUE(d.PumpUntil([&] { return d.net->CurRoom() == nullptr; }));
    d.net->Send(CreateRoomRequest("two", "", 1, 4, RT::open, MS::Auto, ""));  // "one" went with its last member
    // The second entry is the answer for "two", as "one" left the first. Eve sends only after it
    // has come, because requests on separate connections have no fixed order and hers could
    // otherwise take the single place.
    ASSERT_TRUE(d.PumpUntil([&] { return d.room[4].size() == 2; }));
    e.net->Send(CreateRoomRequest("three", "", 1, 4, RT::open, MS::Auto, ""));
    // Waits for the creation result rather than a join, which is why Create is not used for a
    // creation that is to be refused.
    ASSERT_TRUE(e.PumpUntil([&] { return !e.room[4].empty(); }));
    EXPECT_EQ(d.room[4].back().GetInt("result"), 0);
    EXPECT_EQ(e.room[4].back().GetInt("result"), int64_t(ZNetSdk::BinaryProtocol::RoomCreateResCmd::Result::full));
}

TEST_F(Rooms, MembersInOrderAndTheMasterHandedOverOnLeaving) {
    Client& a = NewClient("Ann");
    Client& b = NewClient("Ben");
    Client& c = NewClient("Cat");
    Client& d = NewClient("Dan");
    // The literal ids in the member lists below rest on this: a new server numbers its users from
    // 1 in the order they log in.
    ASSERT_EQ(std::vector<int>({a.Id(), b.Id(), c.Id(), d.Id()}), std::vector<int>({1, 2, 3, 4}));
    const int room = Create(a, "Order");
    ASSERT_EQ(Join(b, room), 0);
    ASSERT_EQ(Join(c, room), 0);
    ASSERT_TRUE(All([&] { return Members(a).size() == 3 && Members(b).size() == 3 && Members(c).size() == 3; }));
    // A newcomer hears of everyone already there; its record names the master.
    EXPECT_EQ(Members(c), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(c.net->CurRoom()->RoomMaster()->Name(), "Ann");

    b.net->Send(LeaveRoomRequest());
    ASSERT_TRUE(All([&] { return b.net->CurRoom() == nullptr && Members(a).size() == 2; }));
    EXPECT_EQ(b.room[12].back().GetUser("user"), b.net->MyselfUser());
    EXPECT_EQ(a.room[12].back().GetUser("user")->Name(), "Ben");
    ASSERT_EQ(Join(d, room), 0);
    // Ann's list was 1, 2, 3 and became 1, 3 when Ben left. Dan's 4 must come out between them,
    // not at the end.
    ASSERT_TRUE(All([&] { return Members(a).size() == 3; }));
    EXPECT_EQ(Members(a), (std::vector<int>{1, 4, 3}));  // Dan takes the place Ben left
    EXPECT_EQ(d.net->Myself().SitIndex(), 1);            // and his seat

    a.net->Send(LeaveRoomRequest());
    // The role goes to Cat, who was in the room before Dan, although Dan now stands ahead of her
    // in Ann's list.
    ASSERT_TRUE(All([&] { return a.net->CurRoom() == nullptr && !c.room[32].empty() && !d.room[32].empty(); }));
    EXPECT_EQ(c.net->CurRoom()->RoomMaster(), c.net->MyselfUser());
    EXPECT_EQ(c.room[32].back().GetUser("user"), c.net->MyselfUser());
    EXPECT_EQ(d.net->CurRoom()->RoomMasterID(), 3);
    EXPECT_EQ(d.net->CurRoom()->RoomMaster()->Name(), "Cat");
    EXPECT_EQ(Members(d), (std::vector<int>{4, 3}));

    // A dropped connection leaves too.
    const size_t handovers = d.room[32].size();
    // Dropping net closes the connection without a leave request, and from here on Members(c) must
    // not be called. Dan already holds the handover from Ann's leaving, so the wait looks for one
    // more than the saved count instead of a non-empty list.
    c.net.reset();
    ASSERT_TRUE(All([&] { return Members(d) == std::vector<int>{4} && d.room[32].size() > handovers; }));
    EXPECT_EQ(d.net->CurRoom()->RoomMaster(), d.net->MyselfUser());
}

TEST_F(Rooms, VariablesAreEchoedToTheSetter) {
    Client& a = NewClient("Ann");
    Client& b = NewClient("Ben");
    // Before any room the own user's variable comes back to Myself.
    NetDataObject avatar;
    avatar.PutInt("type", 3);
    a.net->Send(SetUserVariableRequest(ZNetUserVarType::AvatarData, avatar));
    ASSERT_TRUE(All([&] { return !a.room[20].empty(); }));
    ASSERT_NE(a.net->Myself().GetVariable(ZNetUserVarType::AvatarData), nullptr);
    EXPECT_EQ(a.net->Myself().GetVariable(ZNetUserVarType::AvatarData)->GetInt("type"), 3);
    EXPECT_EQ(a.room[20].back().GetInt("key"), int64_t(ZNetUserVarType::AvatarData));

    const int room = Create(a, "Vars");
    ASSERT_EQ(Join(b, room), 0);
    // The newcomer learns what was set before it came.
    ASSERT_TRUE(All([&] {
        // Join returns on the join event, and the variables set earlier may arrive after it. Room
        // and user are checked for null on each try because the lambda runs until both they and
        // the variable are there.
        auto ann = b.net->CurRoom() ? b.net->CurRoom()->GetUserById(a.Id()) : nullptr;
        return ann && ann->ContainsVariable(ZNetUserVarType::AvatarData);
    }));

    NetDataObject ready;
    ready.PutBool("ready", true);
    // Ann's list already holds the event for her avatar, so a check for non-empty would pass
    // before Ben's change arrived.
    const size_t a_before = a.room[20].size(), b_before = b.room[20].size();
    b.net->Send(SetUserVariableRequest(ZNetUserVarType::RoomReady, ready));
    ASSERT_TRUE(All([&] { return a.room[20].size() > a_before && b.room[20].size() > b_before; }));
    // The setter's own model changes as well as the copy of him that Ann keeps.
    EXPECT_TRUE(b.net->Myself().GetVariable(ZNetUserVarType::RoomReady)->GetBool("ready"));
    EXPECT_TRUE(a.net->CurRoom()->GetUserById(b.Id())->GetVariable(ZNetUserVarType::RoomReady)->GetBool("ready"));
    EXPECT_EQ(a.room[20].back().GetUser("user")->Id(), b.Id());

    NetDataObject started;
    started.PutLong("at", 123456789);
    a.net->Send(SetRoomVariableRequest(ZNetRoomVarType::GameStarted, started));
    ASSERT_TRUE(All([&] { return !a.room[18].empty() && !b.room[18].empty(); }));
    for (Client* c : {&a, &b}) {
        EXPECT_EQ(c->room[18].back().GetUser("user")->Id(), a.Id());
        EXPECT_EQ(c->net->CurRoom()->GetVariable(ZNetRoomVarType::GameStarted)->GetLong("at"), 123456789);
    }

    NetDataObject status;
    status.PutInt("hp", 40);
    // The status goes to both members, Ben who set it included.
    b.net->Send(SetUserStatusRequest(ZNetUserStatusType(2), status));
    ASSERT_TRUE(All([&] { return !a.room[22].empty() && !b.room[22].empty(); }));
    EXPECT_EQ(a.room[22].back().GetInt("userId"), b.Id());
    EXPECT_EQ(a.room[22].back().GetObject("value").GetInt("hp"), 40);
}

TEST_F(Rooms, FourClientsBroadcastAndNoneHearsItself) {
    std::vector<Client*> four;
    for (const char* name : {"Ann", "Ben", "Cat", "Dan"}) four.push_back(&NewClient(name));
    const int room = Create(*four[0], "Four");
    for (int i = 1; i < 4; ++i) ASSERT_EQ(Join(*four[size_t(i)], room), 0);
    // Nobody sends until each client lists all four, so every broadcast has three receivers that
    // already know its sender.
    ASSERT_TRUE(All([&] {
        for (Client* c : four)
            if (Members(*c).size() != 4) return false;
        return true;
    }));
    // With five messages from each of three other senders, every client should end with 15.
    constexpr int kEach = 5;
    for (int n = 0; n < kEach; ++n)
        for (Client* c : four) {
            NetDataObject m;
            m.PutUtfString("from", c->net->Myself().Name());
            m.PutInt("n", n);
            c->net->Send(BroadcastMessageRequest(m));
        }
    ASSERT_TRUE(All([&] {
        for (Client* c : four)
            if (c->room[25].size() < size_t(3 * kEach)) return false;
        return true;
    }));
    // The wait above ends at 15 or more. The pause and one more pump give an echo of a client's
    // own message, or a duplicate, time to arrive before the exact count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (Client* c : four) c->net->Pump(0);
    for (Client* c : four) {
        SCOPED_TRACE(c->net->Myself().Name());
        ASSERT_EQ(c->room[25].size(), size_t(3 * kEach));
        // A sender not seen before starts at 0, so its messages must read 0, 1, 2, 3, 4 without
        // gap or repeat. How different senders interleave is left open.
        std::map<std::string, int> next;
        for (auto& d : c->room[25]) {
            NetDataObject m = d.GetObject("message");
            const std::string from = m.GetUtfString("from");
            EXPECT_NE(from, c->net->Myself().Name());
            ASSERT_NE(d.GetUser("user"), nullptr);
            EXPECT_EQ(d.GetUser("user")->Name(), from);
            EXPECT_EQ(m.GetInt("n"), next[from]++);  // each sender's messages in order
        }
        EXPECT_EQ(next.size(), 3u);
    }
    // A message to one member reaches only that member.
    NetDataObject direct;
    direct.PutUtfString("to", "Cat");
    four[0]->net->Send(ObjectMessageRequest(four[2]->Id(), direct));
    // Cat goes from 15 to 16, while Ben, pumped in the same loop, stays at 15.
    ASSERT_TRUE(All([&] { return four[2]->room[25].size() == size_t(3 * kEach + 1); }));
    EXPECT_EQ(four[2]->room[25].back().GetObject("message").GetUtfString("to"), "Cat");
    EXPECT_EQ(four[1]->room[25].size(), size_t(3 * kEach));
}

TEST_F(Rooms, OnlyTheMasterKicks) {
    Client& a = NewClient("Ann");
    Client& b = NewClient("Ben");
    Client& c = NewClient("Cat");
    const int room = Create(a, "Kick");
    ASSERT_EQ(Join(b, room), 0);
    ASSERT_EQ(Join(c, room), 0);
    ASSERT_TRUE(All([&] { return Members(a).size() == 3 && Members(b).size() == 3; }));
    b.net->Send(KickUserRequest(c.Id()));  // not the master: ignored
    a.net->Send(KickUserRequest(b.Id()));
    // The two kicks travel on separate connections, so the server may read them in either order;
    // Cat must remain in both cases. Had Ben's taken effect, her list would be empty and this wait
    // would fail.
    ASSERT_TRUE(All([&] { return b.net->CurRoom() == nullptr && Members(a).size() == 2 && Members(c).size() == 2; }));
    EXPECT_EQ(b.room[14].back().GetUser("user"), b.net->MyselfUser());
    EXPECT_EQ(c.room[14].back().GetUser("user")->Name(), "Ben");
    EXPECT_EQ(Members(c), (std::vector<int>{3, 1}));
}

TEST_F(Rooms, ListsLocksNamesCommentsAndDestruction) {
    Client& a = NewClient("Ann");
    Client& b = NewClient("Ben");
    const int open = Create(a, "Open");
    Create(b, "Closed", "pw");
    // The first argument matches the 1 that Create passes as its third, so both rooms are found.
    // The same request with 2 further down finds none.
    a.net->Send(GetRoomListRequest(1, 0, 10, LT::all));
    ASSERT_TRUE(All([&] { return !a.room[2].empty(); }));
    auto listed = a.room[2].back().GetRoomList("roomList");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->Name(), "Open");
    EXPECT_EQ(listed[0]->UserCount(), 1);
    EXPECT_FALSE(listed[0]->IsPasswordProtected());
    EXPECT_TRUE(listed[1]->IsPasswordProtected());
    EXPECT_NE(listed[0], a.net->CurRoom());  // listed rooms are their own objects
    a.net->Send(GetRoomListRequest(2, 0, 10, LT::all));
    ASSERT_TRUE(All([&] { return a.room[2].size() == 2; }));
    EXPECT_TRUE(a.room[2].back().GetRoomList("roomList").empty());

    // Ben is still in his own room here; the join succeeds without a leave request first.
    ASSERT_EQ(Join(b, open), 0);
    ASSERT_TRUE(All([&] { return Members(a).size() == 2; }));
    a.net->Send(LockSthRequest("boss"));
    // Ann's answer is awaited before Ben tries, which settles who holds the lock. Sent together,
    // either could win.
    ASSERT_TRUE(All([&] { return !a.room[27].empty(); }));
    b.net->Send(LockSthRequest("boss"));
    ASSERT_TRUE(All([&] { return !b.room[27].empty(); }));
    EXPECT_EQ(a.room[27].back().GetInt("result"), 0);
    EXPECT_EQ(b.room[27].back().GetInt("result"), 1);
    EXPECT_EQ(b.room[27].back().GetText("key"), "boss");
    // Ben tries to unlock while Ann still holds the lock and gets 1; only then does the holder
    // release it and get 0.
    b.net->Send(UnLockSthRequest("boss"));
    ASSERT_TRUE(All([&] { return !b.room[29].empty(); }));
    a.net->Send(UnLockSthRequest("boss"));
    ASSERT_TRUE(All([&] { return !a.room[29].empty(); }));
    EXPECT_EQ(b.room[29].back().GetInt("result"), 1);
    EXPECT_EQ(a.room[29].back().GetInt("result"), 0);

    b.net->Send(ChangeRoomNameRequest("Renamed"));
    b.net->Send(SetRoomCommentRequest(open, "new words"));
    // Both requests leave on Ben's one connection in order, so the event awaited here comes after
    // the name change and the checks below need no further wait. Ben is not the master, yet both
    // changes are accepted.
    ASSERT_TRUE(All([&] { return !a.room[34].empty(); }));
    EXPECT_EQ(a.net->CurRoom()->Name(), "Renamed");
    EXPECT_EQ(a.net->CurRoom()->Commnet(), "new words");
    EXPECT_EQ(a.room[16].back().GetInt("userId"), b.Id());

    a.net->Send(RoomDestroyRequest());
    // The master gets the answer in room[6], while the other member is told through room[7].
    ASSERT_TRUE(All([&] { return !a.room[6].empty() && !b.room[7].empty(); }));
    EXPECT_EQ(a.room[6].back().GetInt("result"), 0);
    // The same result as for a room that never existed.
    EXPECT_EQ(Join(b, open), 2);  // gone
}

} // namespace
