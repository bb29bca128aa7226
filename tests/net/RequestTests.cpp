// Every request kind: its protocol, command and body bytes, and the arguments that make no frame.
#include "net/ZNetObject.h"
#include "net/ZNetRequests.h"
#include "tests/net/NetTestUtil.h"
#include "tests/support/TestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace ZNetSdk::BinaryProtocol;
using net_test::ToHex;

namespace {

struct Framed {
    uint16_t length = 0, version = 0, protocol = 0, command = 0, flag = 0;
    std::vector<uint8_t> body;
};

// The request must have made a frame, since Message() is dereferenced unchecked. The body is
// copied, so the result outlives a temporary request, and it is left as sent: with flag 1 it is
// still compressed.
Framed Read(const ZNetRequest& request) {
    Framed f;
    const Packet& p = *request.Message();
    p.WatchUInt16(f.length, 0);
    p.WatchUInt16(f.version, 2);
    p.WatchUInt16(f.protocol, 4);
    p.WatchUInt16(f.command, 6);
    p.WatchUInt16(f.flag, 8);
    f.body.assign(p.ByteArray() + 10, p.ByteArray() + p.Length());
    return f;
}

NetDataObject OneInt() {
    NetDataObject o;
    o.PutInt("a", 5);
    return o;
}

TEST(RequestTest, EveryKindWritesItsFrame) {
    using LT = GetRoomListRequest::ListType;
    using RT = CreateRoomRequest::RoomType;
    using MS = CreateRoomRequest::RoomSwitchMasterType;
    // The count 0x0b = 11 covers three bytes of object header, three for the key, one for the type
    // and four for the int.
    const std::string obj = "00 0b 12 00 01 00 01 61 04 00 00 00 05";  // count + {a: INT 5}
    struct Case {
        const char* name;
        std::unique_ptr<ZNetRequest> request;
        RequestType type;
        // The protocol also picks the cast further down: 1 means a SysCmd packer, anything else a
        // RoomCmd. A wrong number here therefore casts to the wrong type, which is undefined
        // behaviour and not just a failed comparison.
        uint16_t protocol, command;
        std::string body;
    };
    // The expected bytes fix the field order on the wire, which need not follow the constructor:
    // login takes nickname, password, account but writes account, password, nickname. An empty
    // text still writes its count, "00 00", so later fields keep their place.
    Case cases[] = {
        {"heartbeat", std::make_unique<HeartBeatRequest>(80), RequestType::HeartBeat, 1, 1, "00 50"},
        {"login with the nickname alone", std::make_unique<LoginRequest>("Bob"), RequestType::Login, 1, 3,
         "00 00 00 00 00 03 42 6f 62"},
        {"login with password and account", std::make_unique<LoginRequest>("Bob", "pw", "ac"), RequestType::Login, 1, 3,
         "00 02 61 63 00 02 70 77 00 03 42 6f 62"},
        {"login with an accented nickname", std::make_unique<LoginRequest>("Zo\xc3\xab"), RequestType::Login, 1, 3,
         "00 00 00 00 00 03 5a 6f 3f"},
        {"room list", std::make_unique<GetRoomListRequest>(7, 1, 10, LT::not_full_not_game), RequestType::GetRoomList, 2,
         1, "00 07 00 01 00 0a 00 02"},
        {"join with no password", std::make_unique<JoinRoomRequest>(5), RequestType::JoinRoom, 2, 8, "00 05 00 00"},
        {"join with a password", std::make_unique<JoinRoomRequest>(5, "ab"), RequestType::JoinRoom, 2, 8,
         "00 05 00 02 61 62"},
        {"create", std::make_unique<CreateRoomRequest>("R", "", 3, 4, RT::limit, MS::Auto, "c"), RequestType::CreateRoom,
         2, 3, "00 01 52 00 00 00 03 00 04 00 01 00 01 00 01 63"},
        {"rename", std::make_unique<ChangeRoomNameRequest>("N"), RequestType::ChangeRoomName, 2, 15, "00 01 4e"},
        {"object message", std::make_unique<ObjectMessageRequest>(9, OneInt()), RequestType::ObjectMessage, 2, 23,
         "00 09 " + obj},
        {"broadcast", std::make_unique<BroadcastMessageRequest>(OneInt()), RequestType::BroadcastMessage, 2, 24, obj},
        {"room variable", std::make_unique<SetRoomVariableRequest>(ZNetRoomVarType::GameStarted, OneInt()),
         RequestType::SetRoomVariables, 2, 17, "00 00 " + obj},
        {"user variable", std::make_unique<SetUserVariableRequest>(ZNetUserVarType::PlayerFireState, OneInt()),
         RequestType::SetUserVariables, 2, 19, "00 04 " + obj},
        {"user status", std::make_unique<SetUserStatusRequest>(ZNetUserStatusType(6), OneInt()),
         RequestType::SetUserStatus, 2, 21, "00 06 " + obj},
        {"leave", std::make_unique<LeaveRoomRequest>(), RequestType::LeaveRoom, 2, 11, ""},
        {"start", std::make_unique<RoomStartRequest>(), RequestType::StartRoom, 2, 30, ""},
        {"destroy", std::make_unique<RoomDestroyRequest>(), RequestType::DestroyRoom, 2, 5, ""},
        {"lock", std::make_unique<LockSthRequest>("k"), RequestType::LockSth, 2, 26, "00 01 6b"},
        {"unlock", std::make_unique<UnLockSthRequest>("k"), RequestType::UnLockSth, 2, 28, "00 01 6b"},
        {"kick", std::make_unique<KickUserRequest>(3), RequestType::KickUser, 2, 13, "00 03"},
        {"comment", std::make_unique<SetRoomCommentRequest>(2, "hi"), RequestType::ChangeRoomComment, 2, 33,
         "00 02 00 02 68 69"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.request->Type(), c.type);
        ASSERT_TRUE(c.request->Message().has_value());
        Framed f = Read(*c.request);
        EXPECT_EQ(f.length, 10 + f.body.size());
        EXPECT_EQ(f.version, 1);
        EXPECT_EQ(f.protocol, c.protocol);
        EXPECT_EQ(f.command, c.command);
        // Every body in the table is below the 256 bytes at which compression starts.
        EXPECT_EQ(f.flag, 0);
        EXPECT_EQ(ToHex(f.body), c.body);
        // The body writer frames the same bytes on its own.
        auto again = c.protocol == 1 ? static_cast<const SysCmd*>(c.request->GetPacker())->MakePacket()
                                     : static_cast<const RoomCmd*>(c.request->GetPacker())->MakePacket();
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(ToHex(again->ByteArray(), size_t(again->Length())),
                  ToHex(c.request->Message()->ByteArray(), size_t(c.request->Message()->Length())));
    }
}

// An object whose binary form takes `size` bytes: a string under one key.
NetDataObject ObjectOfSize(size_t size) {
    // The size must be at least 9: a smaller one wraps around in size_t and the string constructor
    // throws.
    NetDataObject o;
    // 3 (object) + 3 (key "s") + 1 (type) + 2 (count) = 9 bytes around the text.
    o.PutUtfString("s", std::string(size - 9, 'x'));
    // Guards the arithmetic above, since the compression test relies on exact sizes.
    EXPECT_EQ(o.ToBinary().size(), size);
    return o;
}

TEST(RequestTest, BroadcastBodiesFromTwoHundredAndFiftySixBytesAreCompressed) {
    // The u16 count in front of the object adds two bytes, so 250 gives a plain body of 252, and
    // 254 below gives exactly the 256 that switches compression on.
    BroadcastMessageRequest plain(ObjectOfSize(250));
    Framed f = Read(plain);
    EXPECT_EQ(f.body.size(), 252u);
    EXPECT_EQ(f.flag, 0);

    BroadcastMessageRequest packed(ObjectOfSize(254));
    f = Read(packed);
    EXPECT_EQ(f.flag, 1);
    std::vector<uint8_t> inflated(1024);
    // uncompress reads the capacity from size and writes back the inflated length. The buffer is
    // larger than needed so that a body longer than 256 would be noticed by the size check.
    uLongf size = uLongf(inflated.size());
    ASSERT_EQ(uncompress(inflated.data(), &size, f.body.data(), uLong(f.body.size())), Z_OK);
    EXPECT_EQ(size, 256u);
}

TEST(RequestTest, ArgumentsOutsideAU16MakeNoFrame) {
    // This has to exist before the table is built, because the error is logged while a request is
    // being constructed, as the capture further down shows.
    testing_support::ExpectLogError outside("is outside 0..65535; the request is not sent");
    struct Case {
        const char* name;
        std::unique_ptr<ZNetRequest> request;
    };
    using LT = GetRoomListRequest::ListType;
    // Cutting these values to 16 bits would address something else: 65536 would become user 0 and
    // 70000 would become room 4464. The request therefore keeps no message at all, whichever of
    // its arguments is out of range.
    Case cases[] = {
        {"room 70000", std::make_unique<JoinRoomRequest>(70000)},
        {"room -1", std::make_unique<JoinRoomRequest>(-1)},
        {"kick user 65536", std::make_unique<KickUserRequest>(65536)},
        {"message to user -2", std::make_unique<ObjectMessageRequest>(-2, OneInt())},
        {"room list page 70000", std::make_unique<GetRoomListRequest>(1, 70000, 10, LT::all)},
        {"create for 100000 users",
         std::make_unique<CreateRoomRequest>("R", "", 1, 100000, CreateRoomRequest::RoomType::open,
                                             CreateRoomRequest::RoomSwitchMasterType::None, "")},
        {"comment on room 65536", std::make_unique<SetRoomCommentRequest>(65536, "c")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.request->Message().has_value());
    }
    // The edges still fit.
    EXPECT_EQ(ToHex(Read(JoinRoomRequest(65535)).body), "ff ff 00 00");
    // The lower edge, 0, is a valid id as well; the last two bytes are the count of the empty
    // password.
    EXPECT_EQ(ToHex(Read(JoinRoomRequest(0)).body), "00 00 00 00");

    engine::LogCapture log;
    JoinRoomRequest far(70000);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "room id 70000 is outside 0..65535"));
    // Such a request is skipped by Send without a word.
    ZNetRecorder net;
    // Constructing the request has already logged its error; clearing it leaves only what Send
    // itself might add.
    log.Clear();
    net.Send(&far);
    EXPECT_TRUE(net.sent.empty());
    EXPECT_TRUE(log.Lines().empty());
}

// Unlike an id, a ping outside the range still makes a frame and keeps its low 16 bits: -1 becomes
// 65535, and 70000 - 65536 = 4464 is 0x1170.
TEST(RequestTest, HeartbeatPingStaysModuloSixtyFiveThousandFiveHundredThirtySix) {
    EXPECT_EQ(ToHex(Read(HeartBeatRequest(-1)).body), "ff ff");
    EXPECT_EQ(ToHex(Read(HeartBeatRequest(70000)).body), "11 70");  // 4464
    EXPECT_EQ(ToHex(Read(HeartBeatRequest(65535)).body), "ff ff");
}

TEST(RequestTest, ALeaveIsATenByteFrame) {
    LeaveRoomRequest leave;
    Framed f = Read(leave);
    // With no body, the length is that of the header alone.
    EXPECT_EQ(f.length, 10);
    EXPECT_EQ(f.protocol, 2);
    EXPECT_EQ(f.command, 11);
}

TEST(RequestTest, AnObjectTooLargeForItsCountMakesNoFrame) {
    NetDataObject huge;
    // The u16 count is what stops this one: 70000 equal bytes would compress well and are far
    // below 1 MiB, but the count must state the size before compression, and it ends at 65535.
    huge.PutByteArray("b", std::vector<uint8_t>(70000, 1));
    engine::LogCapture log;
    BroadcastMessageRequest request(huge);
    EXPECT_FALSE(request.Message().has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "does not fit a frame field"));
}

} // namespace
