#pragma once
// Cuts frames out of a connection's receive buffer, deciphering each frame's first 8 bytes exactly
// once, and enciphers outgoing frames. Either end of a connection uses it.
#include "net/BlowFish.h"
#include "net/Packet.h"

#include <vector>

namespace ZNetSdk::BinaryProtocol {

class FrameCutter {
public:
    // With no cipher nothing is deciphered. The cipher is shared read-only and must outlive the cutter.
    explicit FrameCutter(const BlowFish* cipher = nullptr) : cipher_(cipher) {}

    // Looks at the `count` bytes at the front of `buffer`: the length of a whole frame there, 0 to
    // wait for more bytes, -1 for a length outside 10..4096 (a frame error: close the connection).
    // Deciphers the front frame's first 8 bytes in place the first time it sees them.
    int OnCheckPacket(uint8_t* buffer, int count);

    // Takes every whole frame off the front of buffer[0, count) into `frames` and moves the rest to
    // the front; false on a frame error (frames cut before it are still in `frames`).
    bool CutFrames(uint8_t* buffer, int& count, std::vector<Packet>& frames);

    bool NeedDecrypt() const { return need_decrypt_; }
    // For a new connection over the same cutter.
    void Reset() { need_decrypt_ = true; }

private:
    const BlowFish* cipher_ = nullptr;
    bool need_decrypt_ = true;
};

// Enciphers the frame's first 8 bytes in place before it is sent; nothing when the cipher is off.
// A frame is enciphered once, so a packet is sent once.
void EncipherPacket(const BlowFish* cipher, Packet& packet);

} // namespace ZNetSdk::BinaryProtocol
