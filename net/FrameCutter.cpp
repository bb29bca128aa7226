/*
 * Cuts a received byte stream into whole frames by the length in their first two bytes,
 * deciphering each front block once, and enciphers that same block for sending.
 */
#include "net/FrameCutter.h"

#include "net/ByteOrder.h"

#include <cstring>

namespace ZNetSdk::BinaryProtocol {

int FrameCutter::OnCheckPacket(uint8_t* buffer, int count) {
    if (count < HEADER_LENGTH) return 0;
    if (cipher_ && need_decrypt_) cipher_->DecryptBytes(buffer);
    int length = ByteOrder::ReadU16(buffer);
    if (length > MAX_PACKET_SIZE || length < HEADER_LENGTH) return -1;
    if (count >= length) {
        // The next front belongs to a new frame, still enciphered.
        if (cipher_) need_decrypt_ = true;
        return length;
    }
    // The front is deciphered now; it must not be deciphered again when the rest arrives.
    if (cipher_) need_decrypt_ = false;
    return 0;
}

bool FrameCutter::CutFrames(uint8_t* buffer, int& count, std::vector<Packet>& frames) {
    for (;;) {
        int length = OnCheckPacket(buffer, count);
        if (length < 0) return false;
        if (length == 0) return true;
        frames.emplace_back(buffer, length);
        // With 100 bytes held and a frame of 60, the remaining 40 move to the front for the next
        // pass.
        count -= length;
        if (count > 0) std::memmove(buffer, buffer + length, size_t(count));
    }
}

void EncipherPacket(const BlowFish* cipher, Packet& packet) {
    if (!cipher || packet.Length() < 8) return;
    cipher->EncryptBytes(packet.ByteArray());
}

} // namespace ZNetSdk::BinaryProtocol
