#include "net/Packet.h"

#include "net/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace ZNetSdk::BinaryProtocol {

Packet::Packet(int length) : CURRENT_LENGTH(std::clamp(length, 0, MAX_PACKET_SIZE)) {}

Packet::Packet(const uint8_t* bytes, int length) : Packet(length) {
    if (bytes && CURRENT_LENGTH > 0) std::memcpy(TEMP_BYTE_ARRAY.data(), bytes, size_t(CURRENT_LENGTH));
}

void Packet::Initialize() {
    TEMP_BYTE_ARRAY.fill(0);
    CURRENT_POSITION = 0;
}

bool Packet::SetPosition(int position) {
    if (position < 0 || position > CURRENT_LENGTH) return false;
    CURRENT_POSITION = position;
    return true;
}

bool Packet::WatchUInt16(uint16_t& value, int position) const {
    if (!Fits(position, 2)) return false;
    value = ByteOrder::ReadU16(&TEMP_BYTE_ARRAY[size_t(position)]);
    return true;
}

bool Packet::WatchUInt32(uint32_t& value, int position) const {
    if (!Fits(position, 4)) return false;
    value = ByteOrder::ReadU32(&TEMP_BYTE_ARRAY[size_t(position)]);
    return true;
}

bool Packet::PushByte(uint8_t value) { return PushByteArray(&value, 1); }

bool Packet::PushUInt16(uint16_t value) {
    uint8_t b[2];
    ByteOrder::WriteU16(b, value);
    return PushByteArray(b, 2);
}

bool Packet::PushUInt32(uint32_t value) {
    uint8_t b[4];
    ByteOrder::WriteU32(b, value);
    return PushByteArray(b, 4);
}

bool Packet::PushUInt64(uint64_t value) {
    uint8_t b[8];
    ByteOrder::WriteU64(b, value);
    return PushByteArray(b, 8);
}

bool Packet::PushByteArray(const uint8_t* bytes, int count) {
    if (!Fits(CURRENT_POSITION, count)) return false;
    if (count > 0) std::memcpy(&TEMP_BYTE_ARRAY[size_t(CURRENT_POSITION)], bytes, size_t(count));
    CURRENT_POSITION += count;
    return true;
}

bool Packet::PopByte(uint8_t& value) { return PopByteArray(&value, 1); }

bool Packet::PopUInt16(uint16_t& value) {
    uint8_t b[2];
    if (!PopByteArray(b, 2)) return false;
    value = ByteOrder::ReadU16(b);
    return true;
}

bool Packet::PopUInt32(uint32_t& value) {
    uint8_t b[4];
    if (!PopByteArray(b, 4)) return false;
    value = ByteOrder::ReadU32(b);
    return true;
}

bool Packet::PopUInt64(uint64_t& value) {
    uint8_t b[8];
    if (!PopByteArray(b, 8)) return false;
    value = ByteOrder::ReadU64(b);
    return true;
}

bool Packet::PopByteArray(uint8_t* destination, int count) {
    if (!Fits(CURRENT_POSITION, count)) return false;
    if (count > 0) std::memcpy(destination, &TEMP_BYTE_ARRAY[size_t(CURRENT_POSITION)], size_t(count));
    CURRENT_POSITION += count;
    return true;
}

} // namespace ZNetSdk::BinaryProtocol
