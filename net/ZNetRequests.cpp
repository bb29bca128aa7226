/*
 * Writes the bodies of the client's requests and turns them into frames. An Init builds the
 * matching body writer, whose constructor pushes the fields one after another, and hands it to
 * Finish, which makes the frame or leaves none. Plain integers bound for 16-bit fields are checked
 * on the way, except the heartbeat's ping, which wraps. The order of the pushes is the layout of
 * the body, so swapping two of them changes what is sent.
 */
#include "net/ZNetRequests.h"

#include "engine/core/Log.h"

namespace ZNetSdk::BinaryProtocol {

SysHeartbeatCmd::SysHeartbeatCmd(uint16_t ping) : SysCmd(CMD::sys_heartbeat) { PushUInt16(ping); }

SysLoginCmd::SysLoginCmd(const std::string& account, const std::string& password, const std::string& nickname)
    : SysCmd(CMD::sys_login) {
    PushText(account);
    PushText(password);
    PushText(nickname);
}

RoomDragListCmd::RoomDragListCmd(uint16_t group_id, uint16_t page, uint16_t per_page, ListType type)
    : RoomCmd(CMD::room_drag_list) {
    PushUInt16(group_id);
    PushUInt16(page);
    PushUInt16(per_page);
    // ListType is 16 bits wide, so this cast loses nothing.
    PushUInt16(uint16_t(type));
}

RoomJoinCmd::RoomJoinCmd(uint16_t room_id, const std::string& password) : RoomCmd(CMD::room_join) {
    PushUInt16(room_id);
    PushText(password);
}

RoomCreateCmd::RoomCreateCmd(const std::string& name, const std::string& password, uint16_t group_id,
                             uint16_t max_users, RoomType type, RoomSwitchMasterType master_switch,
                             const std::string& comment)
    : RoomCmd(CMD::room_create) {
    PushText(name);
    PushText(password);
    PushUInt16(group_id);
    PushUInt16(max_users);
    PushUInt16(uint16_t(type));
    PushUInt16(uint16_t(master_switch));
    PushText(comment);
}

RoomRenameCmd::RoomRenameCmd(const std::string& name) : RoomCmd(CMD::room_rename) { PushText(name); }

RoomSendMsgCmd::RoomSendMsgCmd(uint16_t user_id, const NetDataObject& message) : RoomCmd(CMD::room_send_msg) {
    // The addressee goes ahead of the object; a broadcast carries the object alone.
    PushUInt16(user_id);
    PushObject(message);
}

RoomBroadcastMsgCmd::RoomBroadcastMsgCmd(const NetDataObject& message) : RoomCmd(CMD::room_broadcast_msg) {
    PushObject(message);
}

RoomSetVarCmd::RoomSetVarCmd(uint16_t key, const NetDataObject& value) : RoomCmd(CMD::room_set_var) {
    PushUInt16(key);
    PushObject(value);
}

RoomSetUserVarCmd::RoomSetUserVarCmd(uint16_t key, const NetDataObject& value) : RoomCmd(CMD::room_set_user_var) {
    PushUInt16(key);
    PushObject(value);
}

RoomSetUserStatusCmd::RoomSetUserStatusCmd(uint16_t key, const NetDataObject& value)
    : RoomCmd(CMD::room_set_user_status) {
    PushUInt16(key);
    PushObject(value);
}

RoomLockReqCmd::RoomLockReqCmd(const std::string& key) : RoomCmd(CMD::room_lock_req) { PushText(key); }
RoomUnlockReqCmd::RoomUnlockReqCmd(const std::string& key) : RoomCmd(CMD::room_unlock_req) { PushText(key); }
RoomKickUserCmd::RoomKickUserCmd(uint16_t user_id) : RoomCmd(CMD::room_kick_user) { PushUInt16(user_id); }

// Names its room by id and goes out as room_set_create_param, whereas a rename sends the new name
// alone.
RoomCommentChangeReqCmd::RoomCommentChangeReqCmd(uint16_t room_id, const std::string& comment)
    : RoomCmd(CMD::room_set_create_param) {
    PushUInt16(room_id);
    PushText(comment);
}

} // namespace ZNetSdk::BinaryProtocol

using namespace ZNetSdk::BinaryProtocol;

// Both ends are allowed: 0 and 65535 pass, -1 and 65536 are logged and refused. The two names
// serve only the log line.
bool ZNetRequest::FitsU16(int value, const char* request, const char* argument) {
    if (value >= 0 && value <= 0xFFFF) return true;
    engine::Log::Error(request, ": ", argument, " ", value, " is outside 0..65535; the request is not sent");
    return false;
}

// Going through uint32_t keeps a negative ping well defined: -1 becomes 0xFFFFFFFF and is masked
// to 65535, while 70000 wraps to 4464. A long round trip is therefore no reason to refuse a
// heartbeat.
void HeartBeatRequest::Init(int ping) { Finish(std::make_shared<SysHeartbeatCmd>(uint16_t(uint32_t(ping) & 0xFFFFu))); }

void LoginRequest::Init(const std::string& nickname, const std::string& password, const std::string& account) {
    // Init takes nickname, password, account; the writer takes account, password, nickname. All
    // are strings, so the compiler would not notice a mix-up.
    Finish(std::make_shared<SysLoginCmd>(account, password, nickname));
}

void GetRoomListRequest::Init(int group_id, int page, int per_page, ListType type) {
    bool ok = FitsU16(group_id, "GetRoomListRequest", "group id");
    // The check stands to the left of && so that it runs even after an earlier one failed; each
    // bad argument then gets its own log line.
    ok = FitsU16(page, "GetRoomListRequest", "page") && ok;
    ok = FitsU16(per_page, "GetRoomListRequest", "rooms per page") && ok;
    Finish(std::make_shared<RoomDragListCmd>(uint16_t(group_id), uint16_t(page), uint16_t(per_page), type), ok);
}

void JoinRoomRequest::Init(int room_id, const std::string& password) {
    const bool ok = FitsU16(room_id, "JoinRoomRequest", "room id");
    // The writer is built even after a failed check, with the id already cut to 16 bits; passing
    // ok as false keeps that body from becoming a frame.
    Finish(std::make_shared<RoomJoinCmd>(uint16_t(room_id), password), ok);
}

void CreateRoomRequest::Init(const std::string& name, const std::string& password, int group_id, int max_users,
                             RoomType type, RoomSwitchMasterType master_switch, const std::string& comment) {
    bool ok = FitsU16(group_id, "CreateRoomRequest", "group id");
    ok = FitsU16(max_users, "CreateRoomRequest", "max users") && ok;
    // The two enums go in unchecked because their underlying type is already uint16_t.
    Finish(std::make_shared<RoomCreateCmd>(name, password, uint16_t(group_id), uint16_t(max_users), type, master_switch,
                                           comment),
           ok);
}

void ChangeRoomNameRequest::Init(const std::string& name) { Finish(std::make_shared<RoomRenameCmd>(name)); }

void ObjectMessageRequest::Init(int user_id) {
    const bool ok = FitsU16(user_id, "ObjectMessageRequest", "user id");
    // The writer copies its fields from the data member, so data must hold the message before Init
    // runs.
    Finish(std::make_shared<RoomSendMsgCmd>(uint16_t(user_id), data), ok);
}

void BroadcastMessageRequest::Init() { Finish(std::make_shared<RoomBroadcastMsgCmd>(data)); }

void SetRoomVariableRequest::Init() {
    // The key is the enum's number, taken as an int so that its range is checked before the cast
    // to 16 bits.
    const bool ok = FitsU16(int(type), "SetRoomVariableRequest", "key");
    Finish(std::make_shared<RoomSetVarCmd>(uint16_t(type), data), ok);
}

void SetUserVariableRequest::Init() {
    const bool ok = FitsU16(int(type), "SetUserVariableRequest", "key");
    Finish(std::make_shared<RoomSetUserVarCmd>(uint16_t(type), data), ok);
}

void SetUserStatusRequest::Init() {
    const bool ok = FitsU16(int(type), "SetUserStatusRequest", "key");
    Finish(std::make_shared<RoomSetUserStatusCmd>(uint16_t(type), data), ok);
}

// These three push no fields; the command alone says what is asked.
void LeaveRoomRequest::Init() { Finish(std::make_shared<RoomLeaveCmd>()); }
void RoomStartRequest::Init() { Finish(std::make_shared<RoomStartReqCmd>()); }
void RoomDestroyRequest::Init() { Finish(std::make_shared<RoomDestroyCmd>()); }
void LockSthRequest::Init(const std::string& key) { Finish(std::make_shared<RoomLockReqCmd>(key)); }
void UnLockSthRequest::Init(const std::string& key) { Finish(std::make_shared<RoomUnlockReqCmd>(key)); }

void KickUserRequest::Init(int user_id) {
    const bool ok = FitsU16(user_id, "KickUserRequest", "user id");
    Finish(std::make_shared<RoomKickUserCmd>(uint16_t(user_id)), ok);
}

void SetRoomCommentRequest::Init(int room_id, const std::string& comment) {
    // Only the id is checked here. A comment too long for a frame shows up later, as an empty
    // Message().
    const bool ok = FitsU16(room_id, "SetRoomCommentRequest", "room id");
    Finish(std::make_shared<RoomCommentChangeReqCmd>(uint16_t(room_id), comment), ok);
}
