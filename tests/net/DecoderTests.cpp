// The decoders against a connection's model: each reply and notice, what it changes and what its
// listeners get, and the frames that are dropped whole.
#include "net/CircleBuffer.h"
#include "net/ZNetDecoders.h"
#include "net/ZNetObject.h"
#include "tests/net/NetTestUtil.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace ZNetSdk;
using namespace ZNetSdk::BinaryProtocol;

namespace {

// Wraps a body in a complete frame the way a sender would, so the decoders read it through a real
// Packet. The packet is returned by value and so does not depend on the local packer, which ends
// with this call.
Packet FrameOf(uint16_t protocol, uint16_t command, const BufferWriter& body) {
    Packer packer;
    packer.PushByteArray(body.ToByteArray().data(), body.ToByteArray().size());
    return *packer.MakePacket(protocol, command, true);
}

// Writes one room record of fixed size: seven 16-bit fields make 14 bytes, then texts of 16, 16
// and 64 bytes, 110 in all. The constants 9 and 4 come back as GroupId and MaxUsers in
// RoomListRecords, so changing them here breaks the checks there.
void PushRecord(BufferWriter& w, uint16_t id, uint16_t master, uint16_t online, const std::string& name,
                uint16_t state = 0, uint16_t passworded = 0) {
    for (uint16_t v : {id, uint16_t(9), master, online, uint16_t(4), state, passworded}) w.PushUInt16(v);
    // Pads short text with zero bytes and cuts long text at the width. Text that fills the width
    // exactly gets no terminator: a 16-letter name leaves no zero byte before the comment field
    // begins.
    auto fixed = [&](const std::string& text, size_t width) {
        for (size_t i = 0; i < width; ++i) w.PushByte(i < text.size() ? uint8_t(text[i]) : 0);
    };
    fixed("maker", 16);
    fixed(name, 16);
    fixed("a comment", 64);
}

// A small object with one recognisable number, so a test can tell which notice a stored or
// delivered value came from.
NetDataObject Tagged(int v) {
    NetDataObject o;
    o.PutInt("v", v);
    return o;
}

// A connection with no socket, fed frames straight into its dispatcher.
struct Model : ::testing::Test {
    // The clock always reads 0, which keeps these tests independent of real time; the time manager
    // has its own tests with a stepped clock.
    ZNetObject net{[] { return 0.0; }};
    std::vector<ZNetEventData> got;
    // Counts listener calls separately from got, so a test can count calls without keeping or
    // clearing the recorded data.
    int calls = 0;

    // Keeps a copy of each event's data in the order of arrival, so got.back() is the newest
    // event. Tests call this after their setup frames when those frames' own events should not be
    // recorded.
    void Listen(ZNetEventRoom id) {
        net.AddEventListener(id, [this](const ZNetEventData& d) { got.push_back(d), ++calls; });
    }
    void Listen(ZNetEventSystem id) {
        net.AddEventListener(id, [this](const ZNetEventData& d) { got.push_back(d), ++calls; });
    }
    // The packet lives only until this returns, so whatever a test checks afterwards must have
    // been copied into the model or into got during the dispatch.
    void Feed(uint16_t protocol, uint16_t command, const BufferWriter& body) {
        Packet p = FrameOf(protocol, command, body);
        net.Dispatcher().DispatchEvent(protocol, command, &p);
    }
    // A successful login: result 0, then the id and the nickname. Tests that need an own user must
    // feed this before any join.
    void Login(uint16_t id, const std::string& name) {
        BufferWriter w;
        w.PushUInt16(0);
        w.PushUInt16(id);
        w.PushText(name);
        Feed(1, 4, w);
    }
    // The full record is written even when result is a refusal, so a refused join is turned down
    // for its result and not for a short body. The online count only fills the record; it adds no
    // members.
    void JoinReply(uint16_t result, uint16_t seat, uint16_t room, uint16_t master, uint16_t online = 1) {
        BufferWriter w;
        w.PushUInt16(result);
        w.PushUInt16(seat);
        PushRecord(w, room, master, online, "room");
        Feed(2, 9, w);
    }
    void JoinNotice(uint16_t id, const std::string& name, uint16_t seat = 1) {
        BufferWriter w;
        w.PushUInt16(id);
        w.PushText(name);
        w.PushUInt16(seat);
        Feed(2, 10, w);
    }
    // Serves the notices whose whole body is one user id: 12 for leaving, 14 for a kick, 31 for
    // the start and 32 for a new master.
    void IdNotice(uint16_t command, uint16_t id) {
        BufferWriter w;
        w.PushUInt16(id);
        Feed(2, command, w);
    }
    // Shared by 18 (room variable), 20 (user variable) and 22 (user state), which have the same
    // layout of id, key and object but differ in what they store and what they hand to listeners.
    void VarNotice(uint16_t command, uint16_t id, uint16_t key, const NetDataObject& o) {
        BufferWriter w;
        w.PushUInt16(id);
        w.PushUInt16(key);
        w.PushObject(o);
        Feed(2, command, w);
    }
    // Needs a current room, as CurRoom() is dereferenced unchecked. The ids come in the order of
    // the member list, which lets a test see which place a newcomer took.
    std::vector<int> MemberIds() const {
        std::vector<int> ids;
        for (auto& u : net.CurRoom()->UserList()) ids.push_back(u->Id());
        return ids;
    }
};

// The refusal comes first so that the own user is still unset: MyselfUser() is then null, while
// Myself() still gives a user object, with id -1. The listener gets the refused id and name all
// the same.
TEST_F(Model, LoginReplySetsTheOwnUserOnlyWhenOk) {
    Listen(ZNetEventSystem::LOGIN);
    BufferWriter refused;
    refused.PushUInt16(1);
    refused.PushUInt16(7);
    refused.PushText("Bob");
    Feed(1, 4, refused);
    EXPECT_EQ(net.MyselfUser(), nullptr);
    EXPECT_EQ(net.Myself().Id(), -1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].GetInt("result"), int64_t(SysLoginResCmd::Result::error_pwd));
    EXPECT_EQ(got[0].GetInt("userId"), 7);
    EXPECT_EQ(got[0].GetText("nickName"), "Bob");

    Login(7, "Bob");
    ASSERT_NE(net.MyselfUser(), nullptr);
    EXPECT_EQ(net.Myself().ToString(), "[User: Bob, Id: 7, isMe: True]");
    EXPECT_EQ(got.back().GetInt("result"), 0);
}

// The cases build on each other. The first join puts the connection in a room, the refusals after
// it must leave that very room in place, and the last join must replace it with a new room object
// although the room id is 40 both times.
TEST_F(Model, JoinReplies) {
    Login(7, "Bob");
    Listen(ZNetEventRoom::ROOM_JOIN);
    struct Case {
        const char* name;
        uint16_t result, master;
        bool joins;
    };
    const Case cases[] = {
        {"ok with another master", 0, 3, true},
        {"full", 1, 3, false},
        {"no_exist", 2, 3, false},
        {"gaming", 3, 3, false},
        {"pwd_error", 4, 3, false},
        {"a result past the listed ones passes through", 9, 3, false},
        {"ok with the own user as master", 0, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        got.clear();
        ZNetRoomPtr before = net.CurRoom();
        JoinReply(c.result, 2, 40, c.master, 3);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].GetInt("result"), c.result);
        if (!c.joins) {
            // A refusal carries the result and nothing else, even though the frame held a seat and
            // a record.
            EXPECT_EQ(got[0].Size(), 1u);
            EXPECT_EQ(net.CurRoom(), before);
            continue;
        }
        ZNetRoomPtr room = net.CurRoom();
        ASSERT_NE(room, nullptr);
        EXPECT_NE(room, before);
        EXPECT_EQ(got[0].GetRoom("room"), room);
        EXPECT_TRUE(room->IsJoined());
        EXPECT_EQ(room->UserCount(), 1);  // the record said 3; the others come by notices
        EXPECT_TRUE(net.Myself().IsJoinedInRoom(room.get()));
        EXPECT_EQ(net.Myself().SitIndex(), 2);
        // With master 3 the id is known but no such member is present, so RoomMaster() is not the
        // own user. With master 7 the own user is the master as soon as the join is done, without
        // waiting for a notice.
        EXPECT_EQ(room->RoomMaster() == net.MyselfUser(), c.master == 7);
        EXPECT_EQ(room->RoomMasterID(), c.master);
    }
}

TEST_F(Model, MembersComeAndGoByNotices) {
    Login(1, "me");
    // The record names user 3 as master before that user is a member, so the master can only be
    // resolved once the join notice for 3 arrives.
    JoinReply(0, 0, 5, 3);
    Listen(ZNetEventRoom::USER_ENTER_ROOM);
    Listen(ZNetEventRoom::USER_EXIT_ROOM);
    Listen(ZNetEventRoom::USER_BE_KICKED);

    JoinNotice(1, "me");  // the own id adds nothing, but the event still carries a user
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].GetUser("user")->Id(), 1);
    EXPECT_EQ(net.CurRoom()->UserCount(), 1);

    JoinNotice(2, "two");
    JoinNotice(3, "three", 2);
    EXPECT_EQ(net.CurRoom()->RoomMaster()->Name(), "three");  // the record's master arrived
    EXPECT_EQ(net.CurRoom()->GetUserById(3)->SitIndex(), 2);
    IdNotice(12, 2);
    // The leaver is already off the member list when the test looks, yet the event still holds the
    // user object, so listeners can read its name.
    EXPECT_EQ(got.back().GetUser("user")->Name(), "two");
    JoinNotice(4, "four");
    EXPECT_EQ(MemberIds(), (std::vector<int>{1, 4, 3}));  // 4 takes the place 2 left

    got.clear();
    IdNotice(12, 99);  // an unknown id: empty data, nothing changes
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].Empty());
    EXPECT_EQ(net.CurRoom()->UserCount(), 3);

    // A kick of someone else works like a leave: the member goes, the event carries the user, and
    // the own user stays in the room.
    IdNotice(14, 4);
    EXPECT_EQ(got.back().GetUser("user")->Id(), 4);
    EXPECT_EQ(MemberIds(), (std::vector<int>{1, 3}));

    IdNotice(14, 1);  // the own user kicked: no room any more
    EXPECT_EQ(got.back().GetUser("user"), net.MyselfUser());
    EXPECT_EQ(net.CurRoom(), nullptr);
    got.clear();
    IdNotice(12, 3);  // without a room nothing happens, the listener still hears it
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].Empty());
}

// Two places are freed, because with one gap the order of reuse would not show. Places 1 2 3 4
// lose 2 and then 4; user 5 takes the fourth place, 6 the second, and 7 finds no gap and is
// appended, which gives 1 6 3 5 7.
TEST_F(Model, UserManagerOrderReusesTheLatestFreePlace) {
    ZNetRoom room(1, "r");
    room.Joined();
    for (int id : {1, 2, 3, 4}) room.AddUser(std::make_shared<ZNetUser>(id, "u"));
    room.userManager.RemoveUserById(2);
    room.userManager.RemoveUserById(4);
    room.AddUser(std::make_shared<ZNetUser>(5, "u"));  // 4's place, freed last
    room.AddUser(std::make_shared<ZNetUser>(6, "u"));  // then 2's
    room.AddUser(std::make_shared<ZNetUser>(7, "u"));
    room.AddUser(std::make_shared<ZNetUser>(1, "again"));  // present: ignored
    std::vector<int> ids;
    for (auto& u : room.UserList()) ids.push_back(u->Id());
    EXPECT_EQ(ids, (std::vector<int>{1, 6, 3, 5, 7}));
    // A second user with a present id does not replace the first: the name is still "u" and not
    // "again".
    EXPECT_EQ(room.GetUserById(1)->Name(), "u");
    EXPECT_EQ(room.ToString(), "[Room: r, Id: 1, GroupId: 0]");
}

TEST_F(Model, Variables) {
    Listen(ZNetEventRoom::USER_VARIABLES_UPDATE);
    Listen(ZNetEventRoom::ROOM_VARIABLES_UPDATE);
    Login(1, "me");
    // Before any room the own user's variable is kept on Myself.
    VarNotice(20, 1, uint16_t(ZNetUserVarType::AvatarData), Tagged(11));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].GetUser("user"), net.MyselfUser());
    // The event carries the key as its plain number, here the value of AvatarData.
    EXPECT_EQ(got[0].GetInt("key"), 2);
    EXPECT_FALSE(got[0].Contains("value"));  // listeners read it from the user
    ASSERT_NE(net.Myself().GetVariable(ZNetUserVarType::AvatarData), nullptr);
    EXPECT_EQ(net.Myself().GetVariable(ZNetUserVarType::AvatarData)->GetInt("v"), 11);

    got.clear();
    // Only the own user can be resolved without a room. Both notices still raise their event, but
    // with empty data, and the variables they carry are not kept.
    VarNotice(20, 2, 3, Tagged(1));  // another user with no room: nothing
    VarNotice(18, 2, 0, Tagged(1));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].Empty() && got[1].Empty());

    JoinReply(0, 0, 5, 1);
    JoinNotice(2, "two");
    got.clear();
    VarNotice(20, 2, uint16_t(ZNetUserVarType::PlayerMoveState), Tagged(3));
    EXPECT_EQ(net.CurRoom()->GetUserById(2)->GetVariable(ZNetUserVarType::PlayerMoveState)->GetInt("v"), 3);
    // A room variable is stored on the room whoever sent it; the sender only decides whether the
    // event holds a "user". That is why the value 5 from the unknown id 77 replaces the 4 from
    // member 2 below.
    VarNotice(18, 2, uint16_t(ZNetRoomVarType::GameStarted), Tagged(4));
    EXPECT_EQ(got.back().GetUser("user")->Id(), 2);
    VarNotice(18, 77, uint16_t(ZNetRoomVarType::GameStarted), Tagged(5));  // from no member: no "user"
    EXPECT_FALSE(got.back().Contains("user"));
    EXPECT_EQ(got.back().GetInt("key"), 0);
    EXPECT_EQ(net.CurRoom()->GetVariable(ZNetRoomVarType::GameStarted)->GetInt("v"), 5);

    Listen(ZNetEventRoom::USER_STATE);
    // Unlike the variable notices, a user state is passed straight on: id 77 is no member, yet the
    // listener gets the id, the key and the value itself.
    VarNotice(22, 77, 9, Tagged(6));
    EXPECT_EQ(got.back().GetInt("userId"), 77);
    EXPECT_EQ(got.back().GetInt("key"), 9);
    EXPECT_EQ(got.back().GetObject("value").GetInt("v"), 6);
}

TEST_F(Model, RoomNoticesAndReplies) {
    Login(1, "me");
    JoinReply(0, 0, 5, 1);
    JoinNotice(2, "two");
    for (auto id : {ZNetEventRoom::OBJECT_MESSAGE, ZNetEventRoom::ROOM_MASTER_CHANGE, ZNetEventRoom::ROOM_START,
                    ZNetEventRoom::ROOM_NAME_CHANGE, ZNetEventRoom::ROOM_COMMENT_CHANGE, ZNetEventRoom::ROOM_CREATION,
                    ZNetEventRoom::ROOM_REMOVE_RES, ZNetEventRoom::ROOM_REMOVE, ZNetEventRoom::LOCK_STH,
                    ZNetEventRoom::UNLOCK_STH})
        Listen(id);
    // Held through the whole test so the checks see changes on the same room object, and so the
    // end can show that the room was not replaced.
    ZNetRoomPtr room = net.CurRoom();

    BufferWriter msg;
    msg.PushUInt16(2);
    msg.PushObject(Tagged(8));
    Feed(2, 25, msg);
    EXPECT_EQ(got.back().GetUser("user")->Id(), 2);
    EXPECT_EQ(got.back().GetObject("message").GetInt("v"), 8);
    // A message from an id that is not in the room is still delivered, only without a "user", so a
    // listener must check for that field before using it.
    BufferWriter stranger;
    stranger.PushUInt16(50);
    stranger.PushObject(Tagged(9));
    Feed(2, 25, stranger);
    EXPECT_FALSE(got.back().Contains("user"));
    EXPECT_EQ(got.back().GetObject("message").GetInt("v"), 9);

    // The master changes only to a present member. Id 60 leaves the master id at 1, whereas id 2
    // moves both the id and the resolved user.
    IdNotice(32, 60);  // not a member: nothing changes
    EXPECT_TRUE(got.back().Empty());
    EXPECT_EQ(room->RoomMasterID(), 1);
    IdNotice(32, 2);
    EXPECT_EQ(room->RoomMasterID(), 2);
    EXPECT_EQ(room->RoomMaster()->Name(), "two");
    EXPECT_EQ(got.back().GetUser("user")->Id(), 2);

    IdNotice(31, 2);
    EXPECT_TRUE(room->IsGaming());
    EXPECT_EQ(got.back().GetInt("userId"), 2);

    BufferWriter rename;
    rename.PushUInt16(2);
    rename.PushText("new name");
    Feed(2, 16, rename);
    EXPECT_EQ(room->Name(), "new name");
    EXPECT_EQ(got.back().GetText("roomName"), "new name");
    // The name and comment notices share one body layout, so the same bytes serve for both and
    // only the command decides which field of the room changes.
    Feed(2, 34, rename);
    EXPECT_EQ(room->Commnet(), "new name");
    EXPECT_EQ(got.back().GetText("comment"), "new name");

    BufferWriter created;
    created.PushUInt16(0);
    created.PushUInt16(12);
    Feed(2, 4, created);
    EXPECT_EQ(got.back().GetInt("roomId"), 12);
    BufferWriter destroyed;
    destroyed.PushUInt16(0);
    Feed(2, 6, destroyed);
    EXPECT_EQ(got.back().GetInt("result"), 0);
    Feed(2, 7, BufferWriter());
    EXPECT_TRUE(got.back().Empty());
    EXPECT_EQ(net.CurRoom(), room);  // a destroy notice changes nothing

    BufferWriter lock;
    lock.PushUInt16(1);
    lock.PushText("door");
    Feed(2, 27, lock);
    EXPECT_EQ(got.back().GetInt("result"), int64_t(RoomLockResCmd::Result::error));
    EXPECT_EQ(got.back().GetText("key"), "door");
    // The unlock reply has the layout of the lock reply, so the same body is used again.
    Feed(2, 29, lock);
    EXPECT_EQ(got.back().GetText("key"), "door");
}

TEST_F(Model, RoomListRecords) {
    Listen(ZNetEventRoom::GET_ROOM_LIST);
    BufferWriter w;
    // The list header: page 1 of 3, list type 2, and the number of records that follow. The last
    // value must match the PushRecord calls below, since a count larger than the records present
    // makes the whole frame drop.
    for (uint16_t v : {1, 3, 2, 2}) w.PushUInt16(v);
    PushRecord(w, 4, 8, 3, "sixteen-letters!", 1, 1);  // no NUL in its 16 bytes
    PushRecord(w, 5, 9, 0, "open", 7, 0);
    Feed(2, 2, w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].GetInt("curPage"), 1);
    EXPECT_EQ(got[0].GetInt("pageSum"), 3);
    EXPECT_EQ(got[0].GetInt("roomListType"), int64_t(RoomDragListCmd::ListType::not_full_not_game));
    auto rooms = got[0].GetRoomList("roomList");
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0]->Name(), "sixteen-letters!");
    EXPECT_EQ(rooms[0]->Id(), 4);
    EXPECT_EQ(rooms[0]->GroupId(), 9);
    // A listed room reports the online count of its record, 3 here, although it holds no member
    // objects. A joined room counts its actual members instead, as JoinReplies shows with a record
    // of 3 and a count of 1.
    EXPECT_EQ(rooms[0]->UserCount(), 3);
    EXPECT_EQ(rooms[0]->MaxUsers(), 4);
    EXPECT_EQ(rooms[0]->RoomMasterID(), 8);
    // Only the master's id is known for a listed room; there is no member to resolve it to.
    EXPECT_EQ(rooms[0]->RoomMaster(), nullptr);
    EXPECT_TRUE(rooms[0]->IsGaming());
    EXPECT_TRUE(rooms[0]->IsPasswordProtected());
    EXPECT_EQ(rooms[0]->CreaterName(), "maker");
    EXPECT_EQ(rooms[0]->Commnet(), "a comment");
    EXPECT_FALSE(rooms[0]->IsJoined());
    EXPECT_FALSE(rooms[1]->IsGaming());  // only state 1 is in game
    EXPECT_FALSE(rooms[1]->IsPasswordProtected());
    // Reading a list must not put the connection into any of the listed rooms.
    EXPECT_EQ(net.CurRoom(), nullptr);
}

// Frames whose fields overrun their body are dropped whole: no model change, no listener call.
TEST_F(Model, ShortOrBrokenBodiesAreDropped) {
    // The login and the join come before the listeners, so the model has a known state to compare
    // with and no setup event is counted.
    Login(1, "me");
    JoinReply(0, 0, 5, 1);
    ZNetRoomPtr room = net.CurRoom();
    for (auto id : {ZNetEventRoom::ROOM_JOIN, ZNetEventRoom::USER_ENTER_ROOM, ZNetEventRoom::GET_ROOM_LIST,
                    ZNetEventRoom::OBJECT_MESSAGE, ZNetEventRoom::USER_VARIABLES_UPDATE, ZNetEventRoom::ROOM_START,
                    ZNetEventRoom::USER_EXIT_ROOM, ZNetEventRoom::LOCK_STH})
        Listen(id);
    Listen(ZNetEventSystem::LOGIN);
    Listen(ZNetEventSystem::HEARTBEAT);
    struct Case {
        const char* name;
        uint16_t protocol, command;
        std::string body;
    };
    const std::string record40(40 * 3, '0');
    // Texts and objects carry a 16-bit length before their bytes. In 00 00 00 09 00 05 41 42 the
    // result is 0, the id 9 and the length 5, but only two bytes follow, so the login must fail as
    // a whole. The object 00 03 07 00 00 has a fitting length but content that does not decode,
    // which must drop the frame just the same.
    const Case cases[] = {
        {"a join whose record stops after 40 of its 110 bytes", 2, 9, "00 00 00 01 " + net_test::ToHex(std::vector<uint8_t>(40, 1))},
        {"an ok join with no seat", 2, 9, "00 00"},
        {"a login with only its result", 1, 4, "00 00"},
        {"a login whose nickname overruns", 1, 4, "00 00 00 09 00 05 41 42"},
        {"a join notice whose nickname overruns", 2, 10, "00 07 00 14 61 62 63"},
        {"a join notice without its seat", 2, 10, "00 07 00 01 61"},
        {"a list promising two records and holding none", 2, 2, "00 00 00 01 00 00 00 02"},
        {"a heartbeat reply of four bytes", 1, 2, "00 00 00 01"},
        {"a message whose object does not decode", 2, 25, "00 02 00 03 07 00 00"},
        {"a message whose object overruns", 2, 25, "00 02 00 09 12 00 00"},
        {"a user variable without its object", 2, 20, "00 01 00 02"},
        {"a start notice with one byte", 2, 31, "00"},
        {"a leave notice with no body", 2, 12, ""},
        {"a lock reply whose key overruns", 2, 27, "00 00 00 04 6b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        // A new capture for each case, so the warning checked below has to come from this frame
        // and not from an earlier one.
        engine::LogCapture log;
        BufferWriter w;
        auto bytes = net_test::Hex(c.body);
        // The bytes go in as they are and Feed builds a proper frame around them, so only the body
        // is short; the frame's own framing is not what is tested.
        w.PushByteArray(bytes.data(), bytes.size());
        Feed(c.protocol, c.command, w);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "dropped"));
        EXPECT_EQ(net.CurRoom(), room);
        // Catches a decoder that writes fields as it reads them: the login with the overrunning
        // nickname has already given result 0 and id 9 by the time its text fails, and the own id
        // must still be 1.
        EXPECT_EQ(net.Myself().Id(), 1);
        EXPECT_EQ(room->UserCount(), 1);
        EXPECT_FALSE(room->IsGaming());
        EXPECT_TRUE(net.Myself().GetVariables().empty());
    }
    // The four-byte heartbeat reply was among the cases; had it been taken, the clock would now
    // count as synchronized.
    EXPECT_FALSE(net.TimeManager().IsSynchronized());
}

TEST_F(Model, FramesWithoutADecoder) {
    // A server frame may not raise the connection's own events; other unknown commands reach
    // the listeners of their id with empty data.
    for (int id = 992; id <= 999; ++id) Listen(ZNetEventSystem(id));
    // Command numbers without a decoder are cast to the enums, so a listener can be registered for
    // an id that has no name.
    net.AddEventListener(ZNetEventSystem(5), [this](const ZNetEventData& d) { got.push_back(d), ++calls; });
    net.AddEventListener(ZNetEventRoom(1), [this](const ZNetEventData& d) { got.push_back(d), ++calls; });
    engine::LogCapture log;
    for (int id = 992; id <= 999; ++id) Feed(1, uint16_t(id), BufferWriter());
    EXPECT_EQ(calls, 0);
    // One warning for each refused frame, from 992 to 999.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 8);
    EXPECT_TRUE(log.Contains("that id belongs to the connection's own events"));

    BufferWriter some;
    some.PushUInt16(3);
    Feed(1, 5, some);
    Feed(2, 1, some);
    Feed(3, 1, some);  // no such protocol: nothing
    // Protocols 1 and 2 each reached their listener and protocol 3 reached none. The frames had a
    // body, but with no decoder to read it the data stays empty.
    ASSERT_EQ(calls, 2);
    EXPECT_TRUE(got[0].Empty() && got[1].Empty());
    // Room id 999 is an ordinary room command.
    net.AddEventListener(ZNetEventRoom(999), [this](const ZNetEventData&) { ++calls; });
    Feed(2, 999, some);
    EXPECT_EQ(calls, 3);
}

// The first listener changes the list while it is being walked. The running dispatch keeps to the
// listeners it began with, so "second" still runs after its removal and "late" does not run yet.
TEST(DispatcherTest, ListenersAddedOrRemovedDuringADispatchWaitForTheNext) {
    ZNetObject net([] { return 0.0; });
    std::vector<std::string> calls;
    EventListenerDelegate second = [&](const ZNetEventData&) { calls.push_back("second"); };
    EventListenerDelegate late = [&](const ZNetEventData&) { calls.push_back("late"); };
    EventListenerDelegate first = [&](const ZNetEventData&) {
        calls.push_back("first");
        net.RemoveEventListener(ZNetEventRoom::ROOM_START, second);
        net.AddEventListener(ZNetEventRoom::ROOM_START, late);
    };
    net.AddEventListener(ZNetEventRoom::ROOM_START, first);
    net.AddEventListener(ZNetEventRoom::ROOM_START, second);
    BufferWriter w;
    w.PushUInt16(1);
    Packet p = FrameOf(2, 31, w);
    net.Dispatcher().DispatchEvent(2, 31, &p);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // Without this removal the first listener would run again and add "late" a second time.
    net.RemoveEventListener(ZNetEventRoom::ROOM_START, first);
    net.Dispatcher().DispatchEvent(2, 31, &p);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

// The list a, b, a loses its last a and leaves "ab"; removing the first one would give "ba". Order
// of registration is order of calling, so which copy goes matters.
TEST(DispatcherTest, RemovingTakesTheLastOccurrence) {
    ZNetObject net([] { return 0.0; });
    std::string order;
    EventListenerDelegate a = [&](const ZNetEventData&) { order += "a"; };
    EventListenerDelegate b = [&](const ZNetEventData&) { order += "b"; };
    for (auto* l : {&a, &b, &a}) net.AddEventListener(ZNetEventSystem::CONNECTION, *l);
    net.RemoveEventListener(ZNetEventSystem::CONNECTION, a);
    // A delegate that was never added matches nothing, and removing it leaves the list as it was.
    net.RemoveEventListener(ZNetEventSystem::CONNECTION, EventListenerDelegate([](const ZNetEventData&) {}));
    // The connection's own events are raised with a null packet. The same id arriving with a
    // packet is refused, as FramesWithoutADecoder shows.
    net.Dispatcher().DispatchEvent(1, 999, nullptr);
    EXPECT_EQ(order, "ab");
    net.RemoveAllEventListeners();
    EXPECT_EQ(net.Dispatcher().ListenerCount(), 0u);
}

// The first listener destroys the connection, and its dispatcher with it, while the dispatch is
// still running. The dispatch must then stop without touching its own members or calling the next
// listener; a sanitizer build would report such an access.
TEST(DispatcherTest, AListenerMayReleaseTheConnection) {
    auto net = std::make_unique<ZNetObject>([] { return 0.0; });
    int later = 0;
    net->AddEventListener(ZNetEventSystem::CONNECTION_KILLED, [&](const ZNetEventData&) { net.reset(); });
    net->AddEventListener(ZNetEventSystem::CONNECTION_KILLED, [&](const ZNetEventData&) { ++later; });
    net->Dispatcher().DispatchEvent(1, 997, nullptr);
    EXPECT_EQ(net, nullptr);
    EXPECT_EQ(later, 0);
}

TEST(CircleBufferTest, HoldsOneLessThanItsSize) {
    CircleBuffer<int, 512> ring;
    for (int i = 0; i < 511; ++i) {
        int v = i;
        ASSERT_TRUE(ring.write(v));
    }
    int extra = 511;
    // A full ring refuses the write and keeps what it holds: the reads below still give 0 to 510
    // in order.
    EXPECT_FALSE(ring.write(extra));
    EXPECT_EQ(ring.Count(), 511u);
    int v = -1;
    for (int i = 0; i < 511; ++i) {
        ASSERT_TRUE(ring.read(v));
        EXPECT_EQ(v, i);
    }
    EXPECT_FALSE(ring.read(v));
    EXPECT_EQ(ring.Count(), 0u);
    // Round the end.
    for (int i = 0; i < 700; ++i) {
        // One write and one read per turn keep the ring nearly empty while its positions advance
        // 700 times, more than the 512 slots, so they must pass the end.
        int w = i;
        ASSERT_TRUE(ring.write(w));
        ASSERT_TRUE(ring.read(v));
        EXPECT_EQ(v, i);
    }
    int w = 3;
    ring.write(w);
    ring.Clear();
    EXPECT_EQ(ring.Count(), 0u);
}

// The clock on a stepped game clock, fed replies straight.
TEST(TimeManagerTest, PingsMeanAndTimeBase) {
    // The game clock counts in seconds while the time manager works in milliseconds, hence 100
    // here and 100000 below.
    double clock = 100;
    ZNetObject net([&] { return clock; });
    ZNetTimeManager& time = net.TimeManager();
    EXPECT_FALSE(time.IsSynchronized());
    EXPECT_DOUBLE_EQ(time.NetworkTime(), 100000.0);  // the game clock in ms before any reply
    EXPECT_EQ(time.LastPing(), -1.0);

    // Plays one round trip: the request notes the start, the clock moves on by the trip time, and
    // the reply arrives. The 3 seconds afterwards separate the rounds and must not count as part
    // of a ping.
    auto reply = [&](double rtt_ms, double server_ms) {
        time.TimeSyncRequest();
        clock += rtt_ms / 1000.0;
        net.OnHeartBeatProess(server_ms);
        clock += 3.0;
    };
    reply(80, 5000);
    const double base_after_80 = time.lastServerTime;
    // The base is the server's time plus half the round trip, for the way back: 5000 + 80 / 2 =
    // 5040.
    EXPECT_NEAR(base_after_80, 5040, 0.05);
    reply(60, 9000);
    EXPECT_NEAR(time.lastServerTime, 9030, 0.05);
    reply(70, 20000);  // slower than the best: the base stays
    EXPECT_NEAR(time.lastServerTime, 9030, 0.05);
    EXPECT_NEAR(time.AveragePing(), 70, 0.05);
    // MinPing is half of the best round trip, 60 / 2 = 30, whereas AveragePing and LastPing are
    // full round trips: (80 + 60 + 70) / 3 = 70.
    EXPECT_NEAR(time.MinPing(), 30, 0.05);
    EXPECT_NEAR(time.LastPing(), 70, 0.05);
    EXPECT_TRUE(time.IsSynchronized());
    // Network time runs on from the base with the game clock.
    EXPECT_NEAR(time.NetworkTime(), 9030 + (clock - time.lastLocalTime) * 1000, 0.05);

    // Ten pings are held; the eleventh pushes out the oldest.
    for (int i = 0; i < 7; ++i) reply(100, 0);
    // Exactly ten pings are in now, giving 910 / 10 = 91. The next one pushes out the 80, for 1030
    // / 10 = 103.
    EXPECT_NEAR(time.AveragePing(), (80 + 60 + 70 + 7 * 100) / 10.0, 0.05);
    reply(200, 0);
    EXPECT_NEAR(time.AveragePing(), (60 + 70 + 7 * 100 + 200) / 10.0, 0.05);
}

// A reply after ten seconds still marks the clock as synchronized, but its server time is too
// uncertain to serve as a base. Network time therefore stays on the game clock, 11000 ms here, and
// does not jump to around 123456.
TEST(TimeManagerTest, ARoundTripOfTenSecondsSetsNoBase) {
    double clock = 1;
    ZNetObject net([&] { return clock; });
    net.TimeManager().TimeSyncRequest();
    clock += 10.0;
    net.OnHeartBeatProess(123456);
    EXPECT_TRUE(net.TimeManager().IsSynchronized());
    EXPECT_NEAR(net.TimeManager().NetworkTime(), clock * 1000, 0.5);
}

} // namespace
