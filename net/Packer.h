#pragma once
// Body writer that frames its body (Packer) and body reader over a received frame (UnPacker).
#include "net/Buffer.h"
#include "net/Packet.h"
#include "net/Protocol.h"

#include <optional>

namespace ZNetSdk::BinaryProtocol {

class Packer : public BufferWriter {
public:
    virtual ~Packer() = default;

    // The finished frame, header in the clear; none when it would exceed 4096 bytes, the body
    // exceeds what a receiver inflates (4096 bytes), or a field failed. Bodies of 256 bytes or
    // more are compressed when allowed.
    std::optional<Packet> MakePacket(uint16_t protocol, uint16_t command, bool allow_compress) const;
    std::optional<Packet> MakePacket(PROTOCOLS protocol, CMD command, bool allow_compress) const {
        return MakePacket(ToWire(protocol), ToWire(command), allow_compress);
    }
};

class UnPacker : public BufferReader {
public:
    // Most a compressed body may inflate to; a frame never carries more.
    static constexpr size_t kMaxInflatedBody = MAX_PACKET_SIZE;

    virtual ~UnPacker() = default;

    // Reads the header and points the reader at the body (inflated when flagged), bounded by the
    // frame's own length. False when the header does not fit or a compressed body does not inflate
    // within 4096 bytes; the frame is then to be dropped.
    virtual bool ParserPacket(const Packet& packet);

    const Header& GetHeader() const { return header_; }

protected:
    Header header_;
};

} // namespace ZNetSdk::BinaryProtocol
