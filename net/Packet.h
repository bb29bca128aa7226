#pragma once
// One frame in a fixed 4096-byte buffer; every push, pop and peek is bounded by the frame length.
#include "net/Protocol.h"

#include <array>
#include <cstdint>

namespace ZNetSdk::BinaryProtocol {

class Packet {
public:
    // A zero-filled frame of the given length (clamped to 0..4096), cursor at 0.
    explicit Packet(int length = 0);
    // Copies the first `length` bytes; the rest of the buffer stays zero.
    Packet(const uint8_t* bytes, int length);

    // Zero-fills the buffer and puts the cursor back at 0; the length stays.
    void Initialize();

    static bool LengthIsVaild(int length) { return length >= 0 && length <= MAX_PACKET_SIZE; }

    int  Length() const { return CURRENT_LENGTH; }
    int  Position() const { return CURRENT_POSITION; }
    bool SetPosition(int position);

    uint8_t*       ByteArray() { return TEMP_BYTE_ARRAY.data(); }
    const uint8_t* ByteArray() const { return TEMP_BYTE_ARRAY.data(); }

    bool CheckBytesLeft(int n) const { return n >= 0 && CURRENT_POSITION <= CURRENT_LENGTH - n; }

    // Peek at an absolute position without moving the cursor.
    bool WatchUInt16(uint16_t& value, int position) const;
    bool WatchUInt32(uint32_t& value, int position) const;

    // Each returns false and changes nothing when the frame length leaves too little room.
    bool PushByte(uint8_t value);
    bool PushUInt16(uint16_t value);
    bool PushUInt32(uint32_t value);
    bool PushUInt64(uint64_t value);
    bool PushByteArray(const uint8_t* bytes, int count);

    bool PopByte(uint8_t& value);
    bool PopUInt16(uint16_t& value);
    bool PopUInt32(uint32_t& value);
    bool PopUInt64(uint64_t& value);
    bool PopByteArray(uint8_t* destination, int count);

private:
    bool Fits(int position, int count) const {
        return count >= 0 && position >= 0 && position <= CURRENT_LENGTH - count;
    }

    std::array<uint8_t, MAX_PACKET_SIZE> TEMP_BYTE_ARRAY{};
    int CURRENT_LENGTH = 0;
    int CURRENT_POSITION = 0;
};

} // namespace ZNetSdk::BinaryProtocol
