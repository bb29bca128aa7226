#pragma once
// Body writer that frames its body (Packer) and body reader over a received frame (UnPacker).
#include "net/Buffer.h"
#include "net/Packet.h"
#include "net/Protocol.h"

#include <optional>

class ZNetEventData;
class ZNetObject;

namespace ZNetSdk::BinaryProtocol {

class Packer : public BufferWriter {
public:
    virtual ~Packer() = default;

    // The finished frame, header in the clear; none when the finished frame (after compression)
    // would exceed 4096 bytes or a field failed. Bodies of 256 bytes or more are compressed when
    // allowed.
    std::optional<Packet> MakePacket(uint16_t protocol, uint16_t command, bool allow_compress) const;
    std::optional<Packet> MakePacket(PROTOCOLS protocol, CMD command, bool allow_compress) const {
        return MakePacket(ToWire(protocol), ToWire(command), allow_compress);
    }
};

class UnPacker : public BufferReader {
public:
    // Most a compressed body may inflate to. A reply may inflate well past one frame (a long
    // room list); the cap only stops a compression bomb.
    static constexpr size_t kMaxInflatedBody = size_t(1) << 20;

    virtual ~UnPacker() = default;

    // Reads the header and points the reader at the body. A compressed body is inflated and the
    // reader is bounded by its inflated length; a plain body is bounded by the frame, so a field
    // past the frame's end fails to read instead of reading the buffer's zeros. False, with a log
    // line, when the header does not fit, a compressed body does not inflate within 1 MiB, or a
    // reply that carries a result is too short to hold it (a truncated reply must never read as
    // result 0, success); the frame is then to be dropped. Decoders also read their fields here.
    virtual bool ParserPacket(const Packet& packet);

    // Changes the connection's model and fills the event data from the fields read; false drops
    // the frame. Frames with no fields of their own leave the data empty.
    virtual bool ToZNetEventData(const Packet&, ZNetEventData&, ZNetObject&) { return true; }

    const Header& GetHeader() const { return header_; }

    // Replies whose body starts with a u16 result: login, create, destroy, join, lock, unlock.
    static bool CarriesResult(uint16_t protocol, uint16_t command);

protected:
    Header header_;
};

} // namespace ZNetSdk::BinaryProtocol
