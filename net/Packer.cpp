/*
 * Builds outgoing frames from a packed body and takes received frames apart again. MakePacket
 * writes five 16-bit header fields followed by the body, deflated when the caller allows it and
 * the body is long enough. ParserPacket reads the same fields in the same order and uses the last
 * one, the compression flag, to decide whether the body goes through Inflate. Both sides share
 * kMaxInflatedBody, so a body too large to be inflated is refused before it is framed.
 */
#include "net/Packer.h"

#include "net/ByteOrder.h"
#include "engine/core/Log.h"

#include <zlib.h>

namespace ZNetSdk::BinaryProtocol {

namespace {

bool Deflate(const std::vector<uint8_t>& body, std::vector<uint8_t>& out) {
    // compressBound gives the worst-case size, so compress2 cannot run out of room; it then stores
    // the real length in size, and the second resize trims to it.
    uLongf size = compressBound(uLong(body.size()));
    out.resize(size);
    if (compress2(out.data(), &size, body.data(), uLong(body.size()), Z_DEFAULT_COMPRESSION) != Z_OK) return false;
    out.resize(size);
    return true;
}

// Inflates one zlib stream, ignoring bytes after its end, in chunks of 4096 bytes. Output is
// capped so that a small frame cannot expand into an unbounded body.
bool Inflate(const uint8_t* in, size_t size, size_t cap, std::vector<uint8_t>& out, const char*& why) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        why = "inflate could not start";
        return false;
    }
    out.clear();
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = uInt(size);
    uint8_t chunk[MAX_PACKET_SIZE];
    int rc = Z_OK;
    while (rc == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = uInt(sizeof chunk);
        rc = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = sizeof chunk - stream.avail_out;
        // Checked before appending, so out never grows beyond cap; a body of exactly cap bytes
        // still passes.
        if (out.size() + produced > cap) {
            inflateEnd(&stream);
            why = "inflates past 1 MiB";
            out.clear();
            return false;
        }
        out.insert(out.end(), chunk, chunk + produced);
        // Out of input before the end of the stream: the body was cut short.
        if (rc == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) rc = Z_BUF_ERROR;
    }
    // Every path after a successful inflateInit must reach inflateEnd, or zlib's internal state
    // leaks.
    inflateEnd(&stream);
    // Corrupt data, a preset dictionary request and empty input also end the loop without
    // Z_STREAM_END and are rejected here.
    if (rc != Z_STREAM_END) {
        why = "is not a whole zlib stream";
        out.clear();
        return false;
    }
    return true;
}

} // namespace

// Gives no packet if packing failed earlier, the body is too large, or compression fails. The
// packed data is left unchanged.
std::optional<Packet> Packer::MakePacket(uint16_t protocol, uint16_t command, bool allow_compress) const {
    if (failed_) return std::nullopt;
    const std::vector<uint8_t>* body = &data_;
    std::vector<uint8_t> compressed;
    uint16_t flag = 0;
    if (data_.size() > UnPacker::kMaxInflatedBody) {
        // However well it compresses, no receiver inflates a body this large.
        engine::Log::Warning("Packer: a body of ", data_.size(), " bytes is more than any receiver takes");
        return std::nullopt;
    }
    if (allow_compress && data_.size() >= size_t(COMPRESS_SIZE)) {
        if (!Deflate(data_, compressed)) {
            engine::Log::Warning("Packer: compressing a body of ", data_.size(), " bytes failed");
            return std::nullopt;
        }
        body = &compressed;
        flag = 1;
    }
    // The frame limit applies to the body as sent, so data larger than a packet still fits if it
    // deflates far enough.
    size_t total = body->size() + size_t(HEADER_LENGTH);
    if (total > size_t(MAX_PACKET_SIZE)) return std::nullopt;

    Packet packet(static_cast<int>(total));
    // The length field counts the header as well as the body. The order of these pushes must match
    // the offsets ParserPacket reads.
    packet.PushUInt16(uint16_t(total));
    packet.PushUInt16(ToWire(PROTOCOLS::version));
    packet.PushUInt16(protocol);
    packet.PushUInt16(command);
    packet.PushUInt16(flag);
    packet.PushByteArray(body->data(), int(body->size()));
    return packet;
}

// Names the replies whose body must open with a two-byte result; ParserPacket drops them when they
// are shorter.
bool UnPacker::CarriesResult(uint16_t protocol, uint16_t command) {
    if (protocol == ToWire(PROTOCOLS::sys)) return command == ToWire(CMD::sys_login_res);
    if (protocol != ToWire(PROTOCOLS::room)) return false;
    switch (CMD(command)) {
    case CMD::room_create_res:
    case CMD::room_destroy_res:
    case CMD::room_join_res:
    case CMD::room_lock_res:
    case CMD::room_unlock_res: return true;
    default: return false;
    }
}

bool UnPacker::ParserPacket(const Packet& packet) {
    // Clears what the previous frame left, so a rejected one does not expose old data.
    header_ = Header{};
    SetData({});
    const uint8_t* bytes = packet.ByteArray();
    size_t length = size_t(packet.Length());
    if (length < size_t(HEADER_LENGTH)) return Fail();
    header_.m_sLength = ByteOrder::ReadU16(bytes);
    header_.m_sVersion = ByteOrder::ReadU16(bytes + 2);
    header_.m_sProtocol = ByteOrder::ReadU16(bytes + 4);
    header_.m_sCmd = ByteOrder::ReadU16(bytes + 6);
    header_.m_sCompressType = ByteOrder::ReadU16(bytes + 8);

    // Any flag other than 1 is treated as an uncompressed body.
    if (header_.m_sCompressType == 1) {
        std::vector<uint8_t> body;
        const char* why = "";
        if (!Inflate(bytes + HEADER_LENGTH, length - size_t(HEADER_LENGTH), kMaxInflatedBody, body, why)) {
            engine::Log::Warning("UnPacker: dropped frame ", header_.m_sProtocol, "/", header_.m_sCmd,
                                 ": its compressed body ", why);
            return Fail();
        }
        if (body.size() < 2 && CarriesResult(header_.m_sProtocol, header_.m_sCmd)) {
            engine::Log::Warning("UnPacker: dropped reply ", header_.m_sProtocol, "/", header_.m_sCmd,
                                 ": its body is too short to carry the result");
            return Fail();
        }
        SetData(std::move(body));
        return true;
    }
    // Here length includes the header: a header plus one byte is dropped, a header plus two
    // passes.
    if (length < size_t(HEADER_LENGTH) + 2 && CarriesResult(header_.m_sProtocol, header_.m_sCmd)) {
        engine::Log::Warning("UnPacker: dropped reply ", header_.m_sProtocol, "/", header_.m_sCmd, " of ", length,
                             " bytes: too short to carry the result");
        return Fail();
    }
    // The raw path keeps the whole frame, so reading must start past the header; the inflated body
    // above has none to skip.
    SetData(std::vector<uint8_t>(bytes, bytes + length));
    SetOffset(HEADER_LENGTH);
    return true;
}

} // namespace ZNetSdk::BinaryProtocol
