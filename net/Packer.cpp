#include "net/Packer.h"

#include "net/ByteOrder.h"
#include "engine/core/Log.h"

#include <zlib.h>

namespace ZNetSdk::BinaryProtocol {

namespace {

bool Deflate(const std::vector<uint8_t>& body, std::vector<uint8_t>& out) {
    uLongf size = compressBound(uLong(body.size()));
    out.resize(size);
    if (compress2(out.data(), &size, body.data(), uLong(body.size()), Z_DEFAULT_COMPRESSION) != Z_OK) return false;
    out.resize(size);
    return true;
}

// Inflates one zlib stream, ignoring bytes after its end. Output is capped so that a small frame
// cannot expand into an unbounded body.
bool Inflate(const uint8_t* in, size_t size, size_t cap, std::vector<uint8_t>& out, const char*& why) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        why = "inflate could not start";
        return false;
    }
    out.resize(cap + 1);  // one byte over the cap tells a full body from an overlong one
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = uInt(size);
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    int rc = inflate(&stream, Z_FINISH);
    size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (rc == Z_STREAM_END && produced <= cap) {
        out.resize(produced);
        return true;
    }
    why = (produced > cap || (rc == Z_BUF_ERROR && stream.avail_out == 0)) ? "inflates past 4096 bytes"
                                                                            : "is not a whole zlib stream";
    out.clear();
    return false;
}

} // namespace

std::optional<Packet> Packer::MakePacket(uint16_t protocol, uint16_t command, bool allow_compress) const {
    if (failed_) return std::nullopt;
    const std::vector<uint8_t>* body = &data_;
    std::vector<uint8_t> compressed;
    uint16_t flag = 0;
    if (data_.size() > UnPacker::kMaxInflatedBody) {
        // It might compress into a frame, but no receiver inflates a body past 4096 bytes.
        engine::Log::Warning("Packer: a body of ", data_.size(), " bytes is too large for any frame");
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
    size_t total = body->size() + size_t(HEADER_LENGTH);
    if (total > size_t(MAX_PACKET_SIZE)) return std::nullopt;

    Packet packet(static_cast<int>(total));
    packet.PushUInt16(uint16_t(total));
    packet.PushUInt16(ToWire(PROTOCOLS::version));
    packet.PushUInt16(protocol);
    packet.PushUInt16(command);
    packet.PushUInt16(flag);
    packet.PushByteArray(body->data(), int(body->size()));
    return packet;
}

bool UnPacker::ParserPacket(const Packet& packet) {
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

    if (header_.m_sCompressType == 1) {
        std::vector<uint8_t> body;
        const char* why = "";
        if (!Inflate(bytes + HEADER_LENGTH, length - size_t(HEADER_LENGTH), kMaxInflatedBody, body, why)) {
            engine::Log::Warning("UnPacker: dropped frame ", header_.m_sProtocol, "/", header_.m_sCmd,
                                 ": its compressed body ", why);
            return Fail();
        }
        SetData(std::move(body));
        return true;
    }
    // Only the frame's own bytes: what lies past its end in the 4096-byte buffer is not body.
    SetData(std::vector<uint8_t>(bytes, bytes + length));
    SetOffset(HEADER_LENGTH);
    return true;
}

} // namespace ZNetSdk::BinaryProtocol
