/*
 * Splits a request into two layers. A writer derived from Packer collects the fields and knows its
 * protocol and command; a request object holds that writer, the finished frame and a kind used on
 * the client. Constructing a request runs its Init, which fills a writer and passes it to Finish,
 * so the frame is ready, or known to be absent, before anyone sends it. Clone copies a request
 * through its base class, which is how ZNetRecorder keeps what it was asked to deliver. A change
 * to a request's public fields reaches the frame only through another Init.
 */
#pragma once
// Everything the client asks of the room server: a request object finished into a frame when it
// is made, and the body writers that write each kind's fields.
#include <memory>
#include <optional>
#include <string>

#include "net/Packer.h"
#include "net/ZNetModel.h"

namespace ZNetSdk::BinaryProtocol {

// ---- Body writers ----

class SysCmd : public Packer {
public:
    explicit SysCmd(CMD command) : command_(command) {}
    using Packer::MakePacket;
    // Frames the same body under a command given by the caller and leaves command_ as it is. The
    // using line above keeps Packer's own overloads visible, which the declarations here would
    // otherwise hide.
    std::optional<Packet> MakePacket(CMD command) const { return Packer::MakePacket(PROTOCOLS::sys, command, true); }
    // The form Finish calls, with the command fixed at construction.
    std::optional<Packet> MakePacket() const { return MakePacket(command_); }
    CMD Command() const { return command_; }

private:
    CMD command_;
};

// Same shape as SysCmd, but its frames go out under PROTOCOLS::room. The protocol of a writer thus
// follows from the base it derives from.
class RoomCmd : public Packer {
public:
    explicit RoomCmd(CMD command) : command_(command) {}
    using Packer::MakePacket;
    std::optional<Packet> MakePacket(CMD command) const { return Packer::MakePacket(PROTOCOLS::room, command, true); }
    std::optional<Packet> MakePacket() const { return MakePacket(command_); }
    CMD Command() const { return command_; }

private:
    CMD command_;
};

struct SysHeartbeatCmd : SysCmd { explicit SysHeartbeatCmd(uint16_t ping); };
struct SysLoginCmd : SysCmd { SysLoginCmd(const std::string& account, const std::string& password, const std::string& nickname); };

struct RoomDragListCmd : RoomCmd {
    // These numbers are written into the body as they stand, so renumbering them changes what the
    // server is asked.
    enum class ListType : uint16_t { all = 0, not_full = 1, not_full_not_game = 2 };
    RoomDragListCmd(uint16_t group_id, uint16_t page, uint16_t per_page, ListType type);
};
struct RoomJoinCmd : RoomCmd { RoomJoinCmd(uint16_t room_id, const std::string& password); };
struct RoomCreateCmd : RoomCmd {
    enum class RoomType : uint16_t { open = 0, limit = 1 };
    enum class RoomSwitchMasterType : uint16_t { None = 0, Auto = 1 };
    RoomCreateCmd(const std::string& name, const std::string& password, uint16_t group_id, uint16_t max_users,
                  RoomType type, RoomSwitchMasterType master_switch, const std::string& comment);
};
struct RoomRenameCmd : RoomCmd { explicit RoomRenameCmd(const std::string& name); };
struct RoomSendMsgCmd : RoomCmd { RoomSendMsgCmd(uint16_t user_id, const NetDataObject& message); };
struct RoomBroadcastMsgCmd : RoomCmd { explicit RoomBroadcastMsgCmd(const NetDataObject& message); };
// This writer and the next two push the same fields, a u16 key and then the value; only the
// command tells them apart.
struct RoomSetVarCmd : RoomCmd { RoomSetVarCmd(uint16_t key, const NetDataObject& value); };
struct RoomSetUserVarCmd : RoomCmd { RoomSetUserVarCmd(uint16_t key, const NetDataObject& value); };
struct RoomSetUserStatusCmd : RoomCmd { RoomSetUserStatusCmd(uint16_t key, const NetDataObject& value); };
struct RoomLeaveCmd : RoomCmd { RoomLeaveCmd() : RoomCmd(CMD::room_leave) {} };
struct RoomStartReqCmd : RoomCmd { RoomStartReqCmd() : RoomCmd(CMD::room_start) {} };
struct RoomDestroyCmd : RoomCmd { RoomDestroyCmd() : RoomCmd(CMD::room_destroy) {} };
struct RoomLockReqCmd : RoomCmd { explicit RoomLockReqCmd(const std::string& key); };
struct RoomUnlockReqCmd : RoomCmd { explicit RoomUnlockReqCmd(const std::string& key); };
struct RoomKickUserCmd : RoomCmd { explicit RoomKickUserCmd(uint16_t user_id); };
struct RoomCommentChangeReqCmd : RoomCmd { RoomCommentChangeReqCmd(uint16_t room_id, const std::string& comment); };

} // namespace ZNetSdk::BinaryProtocol

// ---- Requests ----

enum class RequestType : int {
    // The values are explicit and leave gaps before 200 and 300, so a kind can be added without
    // moving the others.
    HeartBeat = 0, Login = 1, Logout = 2, GetRoomList = 3, JoinRoom = 4, AutoJoin = 5, CreateRoom = 6,
    GenericMessage = 7, ChangeRoomName = 8, ChangeRoomPassword = 9, ObjectMessage = 10, BroadcastMessage = 11,
    SetRoomVariables = 12, SetUserVariables = 13, SetUserStatus = 14, CallExtension = 15, LeaveRoom = 16,
    StartRoom = 17, DestroyRoom = 18, LockSth = 19, UnLockSth = 20, SubscribeRoomGroup = 21,
    UnsubscribeRoomGroup = 22, SpectatorToPlayer = 23, PlayerToSpectator = 24, ChangeRoomCapacity = 25,
    PublicMessage = 26, PrivateMessage = 27, ModeratorMessage = 28, AdminMessage = 29, KickUser = 30,
    BanUser = 31, ManualDisconnection = 32, FindRooms = 33, FindUsers = 34, PingPong = 35,
    ChangeRoomComment = 36, InitBuddyList = 200, AddBuddy = 201, BlockBuddy = 202, RemoveBuddy = 203,
    SetBuddyVariables = 204, GoOnline = 205, InviteUser = 300, InvitationReply = 301, CreateNetGame = 302,
    QuickJoinGame = 303,
};

// A request: its kind (which stays on the client) and its finished frame, none when the body did
// not fit a frame or an argument did not fit its field.
class ZNetRequest {
public:
    explicit ZNetRequest(RequestType type) : id(int(type)) {}
    // Accepts numbers outside the named kinds too. Type() then returns a value without an
    // enumerator, which is legal because the enum's underlying type is int.
    explicit ZNetRequest(int id) : id(id) {}
    virtual ~ZNetRequest() = default;

    int Id() const { return id; }
    // Relabels the request on the client only. The frame's command comes from the writer, so a
    // frame already made still asks for the same thing.
    void SetId(int value) { id = value; }
    RequestType Type() const { return RequestType(id); }
    void SetType(RequestType type) { id = int(type); }
    // Empty before the first Finish and after one that made no frame, so test it before reading
    // the packet.
    const std::optional<ZNetSdk::BinaryProtocol::Packet>& Message() const { return packet; }
    // Null before the first Finish. The pointer is borrowed: running Init again replaces the
    // writer and may destroy the old one.
    const ZNetSdk::BinaryProtocol::Packer* GetPacker() const { return packer.get(); }

    // Lets code that holds only a base reference copy the concrete request; the caller owns the
    // result.
    virtual std::unique_ptr<ZNetRequest> Clone() const = 0;

protected:
    // Keeps the writer and frames its body, compression allowed; `valid` false leaves no frame.
    template <class Cmd> void Finish(std::shared_ptr<Cmd> writer, bool valid = true) {
        // Cmd is the concrete writer type, so the call without arguments finds the overload that
        // supplies the writer's own command. It has to come before the move below, which leaves
        // writer empty.
        packet = valid ? writer->MakePacket() : std::nullopt;
        // The writer is kept even when valid is false, and its body may then hold cut numbers.
        // Message(), not GetPacker(), tells whether there is something to send.
        packer = std::move(writer);
    }
    // An integer argument that a u16 field cannot hold makes no frame: cutting it would ask for
    // something else (room 70000 is not room 4464). Logs the refusal.
    static bool FitsU16(int value, const char* request, const char* argument);

    int id;
    std::optional<ZNetSdk::BinaryProtocol::Packet> packet;
    // Copies of a request share one writer; it is held as const so that none of them can alter the
    // body under the others.
    std::shared_ptr<const ZNetSdk::BinaryProtocol::Packer> packer;
};

// Supplies Clone to a request class that passes itself as Self. The cast inside relies on that:
// naming another class would be wrong, and a further subclass that does not override Clone would
// be copied as Self, losing its own part.
template <class Self> class ZNetRequestOf : public ZNetRequest {
public:
    using ZNetRequest::ZNetRequest;
    // Copies the finished frame along with the other members; Init does not run again.
    std::unique_ptr<ZNetRequest> Clone() const override { return std::make_unique<Self>(static_cast<const Self&>(*this)); }
};

// The ping is the last round trip in whole milliseconds, modulo 65536 (65535 before any reply).
class HeartBeatRequest : public ZNetRequestOf<HeartBeatRequest> {
public:
    explicit HeartBeatRequest(int ping) : ZNetRequestOf(RequestType::HeartBeat) { Init(ping); }
    void Init(int ping);
};

class LoginRequest : public ZNetRequestOf<LoginRequest> {
public:
    // Password and account may be left out, yet they are still pushed, so the body has the same
    // three fields either way.
    explicit LoginRequest(const std::string& nickname, const std::string& password = "", const std::string& account = "")
        : ZNetRequestOf(RequestType::Login) { Init(nickname, password, account); }
    void Init(const std::string& nickname, const std::string& password, const std::string& account);
};

class GetRoomListRequest : public ZNetRequestOf<GetRoomListRequest> {
public:
    using ListType = ZNetSdk::BinaryProtocol::RoomDragListCmd::ListType;
    // An argument outside 0..65535 does not throw: the object is still constructed, but without a
    // frame.
    GetRoomListRequest(int group_id, int page, int per_page, ListType type) : ZNetRequestOf(RequestType::GetRoomList) {
        Init(group_id, page, per_page, type);
    }
    void Init(int group_id, int page, int per_page, ListType type);
};

class JoinRoomRequest : public ZNetRequestOf<JoinRoomRequest> {
public:
    explicit JoinRoomRequest(int room_id, const std::string& password = "") : ZNetRequestOf(RequestType::JoinRoom) {
        Init(room_id, password);
    }
    void Init(int room_id, const std::string& password);
};

class CreateRoomRequest : public ZNetRequestOf<CreateRoomRequest> {
public:
    using RoomType = ZNetSdk::BinaryProtocol::RoomCreateCmd::RoomType;
    using RoomSwitchMasterType = ZNetSdk::BinaryProtocol::RoomCreateCmd::RoomSwitchMasterType;
    // Name and password are neighbours of the same type, as are group and user limit, so a swapped
    // pair compiles without complaint.
    CreateRoomRequest(const std::string& name, const std::string& password, int group_id, int max_users, RoomType type,
                      RoomSwitchMasterType master_switch, const std::string& comment)
        : ZNetRequestOf(RequestType::CreateRoom) {
        Init(name, password, group_id, max_users, type, master_switch, comment);
    }
    void Init(const std::string& name, const std::string& password, int group_id, int max_users, RoomType type,
              RoomSwitchMasterType master_switch, const std::string& comment);
};

class ChangeRoomNameRequest : public ZNetRequestOf<ChangeRoomNameRequest> {
public:
    explicit ChangeRoomNameRequest(const std::string& name) : ZNetRequestOf(RequestType::ChangeRoomName) { Init(name); }
    // Takes no room id, unlike SetRoomCommentRequest.
    void Init(const std::string& name);
};

class ObjectMessageRequest : public ZNetRequestOf<ObjectMessageRequest> {
public:
    // The message is moved into data in the initializer list, and Init runs in the body because it
    // reads data. Calling it any earlier would frame an object that is not yet set.
    ObjectMessageRequest(int user_id, NetDataObject message) : ZNetRequestOf(RequestType::ObjectMessage), data(std::move(message)) {
        Init(user_id);
    }
    // The user id is not kept as a member, so a repeated call has to pass it again.
    void Init(int user_id);
    NetDataObject data;
};

// One coop game message to every other member of the room.
class BroadcastMessageRequest : public ZNetRequestOf<BroadcastMessageRequest> {
public:
    explicit BroadcastMessageRequest(NetDataObject message) : ZNetRequestOf(RequestType::BroadcastMessage), data(std::move(message)) {
        Init();
    }
    void Init();
    NetDataObject data;
};

class SetRoomVariableRequest : public ZNetRequestOf<SetRoomVariableRequest> {
public:
    SetRoomVariableRequest(ZNetRoomVarType key, NetDataObject value)
        : ZNetRequestOf(RequestType::SetRoomVariables), type(key), data(std::move(value)) { Init(); }
    void Init();
    // The key of the variable, not the kind of request; the base's Type() gives the kind.
    ZNetRoomVarType type;
    NetDataObject data;
};

// A variable of this client's own user.
class SetUserVariableRequest : public ZNetRequestOf<SetUserVariableRequest> {
public:
    SetUserVariableRequest(ZNetUserVarType key, NetDataObject value)
        : ZNetRequestOf(RequestType::SetUserVariables), type(key), data(std::move(value)) { Init(); }
    void Init();
    ZNetUserVarType type;
    NetDataObject data;
};

class SetUserStatusRequest : public ZNetRequestOf<SetUserStatusRequest> {
public:
    // Takes a key and a value like SetUserVariableRequest, but from another key enum. The
    // different command keeps the two apart even where their key numbers are equal.
    SetUserStatusRequest(ZNetUserStatusType key, NetDataObject value)
        : ZNetRequestOf(RequestType::SetUserStatus), type(key), data(std::move(value)) { Init(); }
    void Init();
    ZNetUserStatusType type;
    NetDataObject data;
};

class LeaveRoomRequest : public ZNetRequestOf<LeaveRoomRequest> {
public:
    // With no arguments to check, only the framing itself could leave this request without a
    // frame.
    LeaveRoomRequest() : ZNetRequestOf(RequestType::LeaveRoom) { Init(); }
    void Init();
};

class RoomStartRequest : public ZNetRequestOf<RoomStartRequest> {
public:
    RoomStartRequest() : ZNetRequestOf(RequestType::StartRoom) { Init(); }
    void Init();
};

class RoomDestroyRequest : public ZNetRequestOf<RoomDestroyRequest> {
public:
    RoomDestroyRequest() : ZNetRequestOf(RequestType::DestroyRoom) { Init(); }
    void Init();
};

class LockSthRequest : public ZNetRequestOf<LockSthRequest> {
public:
    // Lock and unlock carry the same single text; the command makes the difference.
    explicit LockSthRequest(const std::string& key) : ZNetRequestOf(RequestType::LockSth) { Init(key); }
    void Init(const std::string& key);
};

class UnLockSthRequest : public ZNetRequestOf<UnLockSthRequest> {
public:
    explicit UnLockSthRequest(const std::string& key) : ZNetRequestOf(RequestType::UnLockSth) { Init(key); }
    void Init(const std::string& key);
};

class KickUserRequest : public ZNetRequestOf<KickUserRequest> {
public:
    explicit KickUserRequest(int user_id) : ZNetRequestOf(RequestType::KickUser) { Init(user_id); }
    void Init(int user_id);
};

class SetRoomCommentRequest : public ZNetRequestOf<SetRoomCommentRequest> {
public:
    // The kind and the command differ in name here: ChangeRoomComment on the client,
    // room_set_create_param in the frame.
    SetRoomCommentRequest(int room_id, const std::string& comment) : ZNetRequestOf(RequestType::ChangeRoomComment) {
        Init(room_id, comment);
    }
    void Init(int room_id, const std::string& comment);
};
