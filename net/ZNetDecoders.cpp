#include "net/ZNetDecoders.h"

#include "net/ZNetEvents.h"
#include "net/ZNetObject.h"

namespace ZNetSdk::BinaryProtocol {

bool PopRoomInfo(BufferReader& reader, RoomInfo& info) {
    RoomInfo read;
    if (!reader.CheckBytesLeft(RoomInfo::kWireSize)) {
        reader.PopByteArray(nullptr, RoomInfo::kWireSize);  // marks the reader failed
        return false;
    }
    reader.PopUInt16(read.m_room_id);
    reader.PopUInt16(read.m_group_id);
    reader.PopUInt16(read.m_master_id);
    reader.PopUInt16(read.m_online_user);
    reader.PopUInt16(read.m_max_user);
    reader.PopUInt16(read.m_state);
    reader.PopUInt16(read.m_passworded);
    reader.PopFixedText(16, read.m_creater_name);
    reader.PopFixedText(16, read.m_room_name);
    reader.PopFixedText(64, read.m_comment);
    info = std::move(read);
    return true;
}

// ---- System ----

bool SysHeartbeatResCmd::ParserPacket(const Packet& packet) {
    return UnPacker::ParserPacket(packet) && PopUInt64(m_server_time);
}

bool SysHeartbeatResCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject& connection) {
    const int64_t server_time = int64_t(m_server_time);
    connection.OnHeartBeatProess(double(server_time));
    data.Put("serverTime", server_time);
    return true;
}

bool SysLoginResCmd::ParserPacket(const Packet& packet) {
    return UnPacker::ParserPacket(packet) && PopUInt16(m_result) && PopUInt16(m_user_id) && PopText(m_nickname);
}

bool SysLoginResCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject& connection) {
    if (m_result == uint16_t(Result::ok)) connection.SetMyself(std::make_shared<ZNetUser>(m_user_id, m_nickname, true));
    data.Put("result", int64_t(m_result));
    data.Put("userId", int64_t(m_user_id));
    data.Put("nickName", m_nickname);
    return true;
}

// ---- Room list, creation, destruction ----

bool RoomDragListResCmd::ParserPacket(const Packet& packet) {
    uint16_t count = 0;
    if (!UnPacker::ParserPacket(packet) || !PopUInt16(m_cur_page) || !PopUInt16(m_page_sum) ||
        !PopUInt16(m_list_type) || !PopUInt16(count))
        return false;
    m_rooms.clear();
    m_rooms.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        RoomInfo info;
        if (!PopRoomInfo(*this, info)) return false;
        m_rooms.push_back(std::move(info));
    }
    return true;
}

bool RoomDragListResCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject&) {
    std::vector<ZNetRoomPtr> rooms;
    rooms.reserve(m_rooms.size());
    for (const RoomInfo& info : m_rooms) rooms.push_back(ZNetRoom::FromRoomInfo(info));
    data.Put("curPage", int64_t(m_cur_page));
    data.Put("pageSum", int64_t(m_page_sum));
    data.Put("roomListType", int64_t(m_list_type));
    data.Put("roomList", std::move(rooms));
    return true;
}

bool RoomCreateResCmd::ParserPacket(const Packet& packet) {
    return UnPacker::ParserPacket(packet) && PopUInt16(m_result) && PopUInt16(m_room_id);
}

bool RoomCreateResCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject&) {
    data.Put("result", int64_t(m_result));
    data.Put("roomId", int64_t(m_room_id));
    return true;
}

bool RoomDestroyResCmd::ParserPacket(const Packet& packet) {
    return UnPacker::ParserPacket(packet) && PopUInt16(m_result);
}

bool RoomDestroyResCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject&) {
    data.Put("result", int64_t(m_result));
    return true;
}

// ---- Joining and leaving ----

bool RoomJoinResCmd::ParserPacket(const Packet& packet) {
    if (!UnPacker::ParserPacket(packet) || !PopUInt16(m_result)) return false;
    if (m_result != uint16_t(Result::ok)) return true;
    return PopUInt16(m_seat) && PopRoomInfo(*this, m_room);
}

bool RoomJoinResCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject& connection) {
    data.Put("result", int64_t(m_result));
    if (m_result != uint16_t(Result::ok)) return true;
    ZNetRoomPtr room = ZNetRoom::FromRoomInfo(m_room);
    if (ZNetUserPtr me = connection.MyselfUser()) {
        room->AddUser(me);
        me->SetIndex(m_seat);
        if (m_room.m_master_id == me->Id()) room->SetRoomMaster(me);
    }
    room->Joined();
    connection.SetCurRoom(room);
    data.Put("room", room);
    return true;
}

bool RoomJoinNotifyCmd::ParserPacket(const Packet& packet) {
    return UnPacker::ParserPacket(packet) && PopUInt16(m_user_id) && PopText(m_nickname) && PopUInt16(m_seat);
}

bool RoomJoinNotifyCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject& connection) {
    auto user = std::make_shared<ZNetUser>(m_user_id, m_nickname, false);
    user->SetIndex(m_seat);
    ZNetUserPtr me = connection.MyselfUser();
    ZNetRoomPtr room = connection.CurRoom();
    if (me && me->Id() != user->Id() && room) {
        if (!room->userManager.ContainsUserId(user->Id())) {
            room->AddUser(user);
            if (user->Id() == room->RoomMasterID()) room->SetRoomMaster(user);
        }
    }
    data.Put("user", user);
    return true;
}

bool RoomLeaveNotifyCmd::ParserPacket(const Packet& packet) {
    return UnPacker::ParserPacket(packet) && PopUInt16(m_user_id);
}

bool RoomLeaveNotifyCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject& connection) {
    ZNetRoomPtr room = connection.CurRoom();
    if (!room) return true;
    ZNetUserPtr me = connection.MyselfUser();
    if (me && me->Id() == m_user_id) {
        connection.SetCurRoom(nullptr);
        data.Put("user", me);
        return true;
    }
    ZNetUserPtr user = room->GetUserById(m_user_id);
    if (!user) return true;
    room->RemoveUser(*user);
    data.Put("user", user);
    return true;
}

// ---- Names, variables, messages ----

bool RoomRenameNotifyCmd::ParserPacket(const Packet& packet) {
    return UnPacker::ParserPacket(packet) && PopUInt16(m_user_id) && PopText(m_name);
}

bool RoomRenameNotifyCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject& connection) {
    if (ZNetRoomPtr room = connection.CurRoom()) room->SetName(m_name);
    data.Put("userId", int64_t(m_user_id));
    data.Put("roomName", m_name);
    return true;
}

bool RoomCommentChangeNotifyCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject& connection) {
    if (ZNetRoomPtr room = connection.CurRoom()) room->SetCommnet(m_name);
    data.Put("userId", int64_t(m_user_id));
    data.Put("comment", m_name);
    return true;
}

bool RoomVarNotifyCmd::ParserPacket(const Packet& packet) {
    return UnPacker::ParserPacket(packet) && PopUInt16(m_user_id) && PopUInt16(m_key) && PopObject(m_value);
}

bool RoomVarNotifyCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject& connection) {
    ZNetRoomPtr room = connection.CurRoom();
    if (!room) return true;
    if (ZNetUserPtr user = room->GetUserById(m_user_id)) data.Put("user", user);
    data.Put("key", int64_t(m_key));
    room->SetVariable(ZNetRoomVarType(m_key), m_value);
    return true;
}

bool RoomUserVarNotifyCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject& connection) {
    ZNetUserPtr user;
    ZNetUserPtr me = connection.MyselfUser();
    if (me && me->Id() == m_user_id) user = me;
    else if (ZNetRoomPtr room = connection.CurRoom()) user = room->GetUserById(m_user_id);
    if (!user) return true;
    data.Put("user", user);
    data.Put("key", int64_t(m_key));
    user->SetVariable(ZNetUserVarType(m_key), m_value);
    return true;
}

bool RoomUserStatusNotifyCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject&) {
    data.Put("userId", int64_t(m_user_id));
    data.Put("key", int64_t(m_key));
    data.Put("value", m_value);
    return true;
}

bool RoomMsgNotifyCmd::ParserPacket(const Packet& packet) {
    return UnPacker::ParserPacket(packet) && PopUInt16(m_user_id) && PopObject(m_message);
}

bool RoomMsgNotifyCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject& connection) {
    if (ZNetRoomPtr room = connection.CurRoom())
        if (ZNetUserPtr user = room->GetUserById(m_user_id)) data.Put("user", user);
    data.Put("message", m_message);
    return true;
}

// ---- Locks, start, master ----

bool RoomLockResCmd::ParserPacket(const Packet& packet) {
    return UnPacker::ParserPacket(packet) && PopUInt16(m_result) && PopText(m_key);
}

bool RoomLockResCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject&) {
    data.Put("result", int64_t(m_result));
    data.Put("key", m_key);
    return true;
}

bool RoomStartNotifyCmd::ParserPacket(const Packet& packet) {
    return UnPacker::ParserPacket(packet) && PopUInt16(m_user_id);
}

bool RoomStartNotifyCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject& connection) {
    if (ZNetRoomPtr room = connection.CurRoom()) room->SetIsGaming(true);
    data.Put("userId", int64_t(m_user_id));
    return true;
}

bool RoomCreaterChangeNotifyCmd::ToZNetEventData(const Packet&, ZNetEventData& data, ZNetObject& connection) {
    ZNetRoomPtr room = connection.CurRoom();
    if (!room) return true;
    ZNetUserPtr user = room->GetUserById(m_user_id);
    if (!user) return true;
    room->SetRoomMasterID(user->Id());
    room->SetRoomMaster(user);
    data.Put("user", user);
    return true;
}

std::unique_ptr<UnPacker> MakeDecoder(uint16_t protocol, uint16_t command) {
    if (protocol == ToWire(PROTOCOLS::sys)) {
        switch (CMD(command)) {
        case CMD::sys_heartbeat_res: return std::make_unique<SysHeartbeatResCmd>();
        case CMD::sys_login_res: return std::make_unique<SysLoginResCmd>();
        default: return nullptr;
        }
    }
    if (protocol != ToWire(PROTOCOLS::room)) return nullptr;
    switch (CMD(command)) {
    case CMD::room_drag_list_res: return std::make_unique<RoomDragListResCmd>();
    case CMD::room_create_res: return std::make_unique<RoomCreateResCmd>();
    case CMD::room_destroy_res: return std::make_unique<RoomDestroyResCmd>();
    case CMD::room_destroy_notify: return std::make_unique<RoomDestroyNotifyCmd>();
    case CMD::room_join_res: return std::make_unique<RoomJoinResCmd>();
    case CMD::room_join_notify: return std::make_unique<RoomJoinNotifyCmd>();
    case CMD::room_leave_notify: return std::make_unique<RoomLeaveNotifyCmd>();
    case CMD::room_kick_user_notify: return std::make_unique<RoomKickUserNotifyCmd>();
    case CMD::room_rename_notify: return std::make_unique<RoomRenameNotifyCmd>();
    case CMD::room_var_notify: return std::make_unique<RoomVarNotifyCmd>();
    case CMD::room_user_var_notify: return std::make_unique<RoomUserVarNotifyCmd>();
    case CMD::room_user_status_notify: return std::make_unique<RoomUserStatusNotifyCmd>();
    case CMD::room_msg_notify: return std::make_unique<RoomMsgNotifyCmd>();
    case CMD::room_lock_res: return std::make_unique<RoomLockResCmd>();
    case CMD::room_unlock_res: return std::make_unique<RoomUnlockResCmd>();
    case CMD::room_start_notify: return std::make_unique<RoomStartNotifyCmd>();
    case CMD::room_creater_notify: return std::make_unique<RoomCreaterChangeNotifyCmd>();
    case CMD::room_create_param_change: return std::make_unique<RoomCommentChangeNotifyCmd>();
    default: return nullptr;
    }
}

} // namespace ZNetSdk::BinaryProtocol
