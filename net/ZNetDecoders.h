#pragma once
// One decoder per reply or notice the client understands: it reads the frame's body into its
// fields and then changes the model and fills the event data. A body shorter than its fields, or
// one whose embedded object does not decode, is refused by ParserPacket: the frame is then dropped
// with no model change and no listener call.
#include <memory>
#include <string>

#include "net/Packer.h"
#include "net/ZNetModel.h"

namespace ZNetSdk::BinaryProtocol {

// Reads a 110-byte room record.
bool PopRoomInfo(BufferReader& reader, RoomInfo& info);

class SysHeartbeatResCmd : public UnPacker {
public:
    bool ParserPacket(const Packet& packet) override;
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
    uint64_t m_server_time = 0;
};

class SysLoginResCmd : public UnPacker {
public:
    enum class Result : uint16_t { ok = 0, error_pwd = 1 };
    bool ParserPacket(const Packet& packet) override;
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
    uint16_t m_result = 0;
    uint16_t m_user_id = 0;
    std::string m_nickname;
};

class RoomDragListResCmd : public UnPacker {
public:
    using RoomInfo = ::RoomInfo;
    bool ParserPacket(const Packet& packet) override;
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
    uint16_t m_cur_page = 0;
    uint16_t m_page_sum = 0;
    uint16_t m_list_type = 0;
    std::vector<RoomInfo> m_rooms;
};

class RoomCreateResCmd : public UnPacker {
public:
    enum class Result : uint16_t { ok = 0, full = 1 };
    bool ParserPacket(const Packet& packet) override;
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
    uint16_t m_result = 0;
    uint16_t m_room_id = 0;
};

class RoomDestroyResCmd : public UnPacker {
public:
    enum class Result : uint16_t { ok = 0 };
    bool ParserPacket(const Packet& packet) override;
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
    uint16_t m_result = 0;
};

class RoomDestroyNotifyCmd : public UnPacker {};

class RoomJoinResCmd : public UnPacker {
public:
    enum class Result : uint16_t { ok = 0, full = 1, no_exist = 2, gaming = 3, pwd_error = 4 };
    // A refusal needs only its result; a success needs its seat and the whole room record.
    bool ParserPacket(const Packet& packet) override;
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
    uint16_t m_result = 0;
    uint16_t m_seat = 0;
    RoomInfo m_room;
};

class RoomJoinNotifyCmd : public UnPacker {
public:
    bool ParserPacket(const Packet& packet) override;
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
    uint16_t m_user_id = 0;
    std::string m_nickname;
    uint16_t m_seat = 0;
};

// Leave and kick notices read the same body and change the model the same way.
class RoomLeaveNotifyCmd : public UnPacker {
public:
    bool ParserPacket(const Packet& packet) override;
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
    uint16_t m_user_id = 0;
};

class RoomKickUserNotifyCmd : public RoomLeaveNotifyCmd {};

class RoomRenameNotifyCmd : public UnPacker {
public:
    bool ParserPacket(const Packet& packet) override;
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
    uint16_t m_user_id = 0;
    std::string m_name;
};

class RoomVarNotifyCmd : public UnPacker {
public:
    bool ParserPacket(const Packet& packet) override;
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
    uint16_t m_user_id = 0;
    uint16_t m_key = 0;
    NetDataObject m_value;
};

class RoomUserVarNotifyCmd : public RoomVarNotifyCmd {
public:
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
};

class RoomUserStatusNotifyCmd : public RoomVarNotifyCmd {
public:
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
};

class RoomMsgNotifyCmd : public UnPacker {
public:
    bool ParserPacket(const Packet& packet) override;
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
    uint16_t m_user_id = 0;
    NetDataObject m_message;
};

class RoomLockResCmd : public UnPacker {
public:
    enum class Result : uint16_t { ok = 0, error = 1 };
    bool ParserPacket(const Packet& packet) override;
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
    uint16_t m_result = 0;
    std::string m_key;
};

class RoomUnlockResCmd : public RoomLockResCmd {
public:
    enum class Result : uint16_t { ok = 0, error = 1 };
};

class RoomStartNotifyCmd : public UnPacker {
public:
    bool ParserPacket(const Packet& packet) override;
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
    uint16_t m_user_id = 0;
};

class RoomCreaterChangeNotifyCmd : public RoomStartNotifyCmd {
public:
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
};

class RoomCommentChangeNotifyCmd : public RoomRenameNotifyCmd {
public:
    bool ToZNetEventData(const Packet& packet, ZNetEventData& data, ZNetObject& connection) override;
};

// The decoder of a frame, or none when the command has none (its listeners then get empty data).
std::unique_ptr<UnPacker> MakeDecoder(uint16_t protocol, uint16_t command);

} // namespace ZNetSdk::BinaryProtocol
