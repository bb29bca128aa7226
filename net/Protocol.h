#pragma once
// Frame header, limits and command ids of the room-server protocol.
#include <cstdint>

namespace ZNetSdk::BinaryProtocol {

constexpr int HEADER_LENGTH   = 10;
constexpr int MAX_PACKET_SIZE = 4096;  // per frame, header included
constexpr int COMPRESS_SIZE   = 256;   // bodies this long or longer are compressed when allowed

// version and sys share the value 1.
enum class PROTOCOLS : uint16_t { none = 0, version = 1, sys = 1, room = 2 };

// Command ids within their protocol; the id fixes the direction.
enum class CMD : uint16_t {
    sys_none = 0,
    sys_heartbeat = 1,
    sys_heartbeat_res = 2,
    sys_login = 3,
    sys_login_res = 4,
    sys_logout = 5,

    room_none = 0,
    room_drag_list = 1,
    room_drag_list_res = 2,
    room_create = 3,
    room_create_res = 4,
    room_destroy = 5,
    room_destroy_res = 6,
    room_destroy_notify = 7,
    room_join = 8,
    room_join_res = 9,
    room_join_notify = 10,
    room_leave = 11,
    room_leave_notify = 12,
    room_kick_user = 13,
    room_kick_user_notify = 14,
    room_rename = 15,
    room_rename_notify = 16,
    room_set_var = 17,
    room_var_notify = 18,
    room_set_user_var = 19,
    room_user_var_notify = 20,
    room_set_user_status = 21,
    room_user_status_notify = 22,
    room_send_msg = 23,
    room_broadcast_msg = 24,
    room_msg_notify = 25,
    room_lock_req = 26,
    room_lock_res = 27,
    room_unlock_req = 28,
    room_unlock_res = 29,
    room_start = 30,
    room_start_notify = 31,
    room_creater_notify = 32,
    room_set_create_param = 33,
    room_create_param_change = 34,
};

// The 10-byte frame header. Bytes 0-7 travel enciphered; the compression flag and the body do not.
struct Header {
    uint16_t m_sLength = 0;        // whole frame, header included
    uint16_t m_sVersion = 0;       // always 1 when sent; not checked on receipt
    uint16_t m_sProtocol = 0;      // PROTOCOLS
    uint16_t m_sCmd = 0;           // CMD
    uint16_t m_sCompressType = 0;  // 1: the body is a zlib stream
};

constexpr uint16_t ToWire(PROTOCOLS p) { return uint16_t(p); }
constexpr uint16_t ToWire(CMD c) { return uint16_t(c); }

} // namespace ZNetSdk::BinaryProtocol
