/*
 * Checks both directions of the frame format: bodies packed into frames of at most 4096 bytes with
 * a ten-byte header, and frames parsed back into bodies. The helpers build bodies that shrink or
 * do not shrink, deflate them with zlib directly and put a header in front by hand, so the parsing
 * tests for compressed bodies do not lean on the packing code. The later tests go below the frame,
 * to single text and object fields and to the bounds of the raw packet buffer. Refused input is
 * checked through return values, the failed state, unmoved offsets and captured warnings.
 */
#include "net/NetDataObject.h"
#include "net/Packer.h"
#include "tests/net/NetTestUtil.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

using namespace ZNetSdk;
using namespace ZNetSdk::BinaryProtocol;
using net_test::Hex;
using net_test::ToHex;

namespace {

std::vector<uint8_t> Compressible(size_t n) {
    std::vector<uint8_t> body(n);
    // A cycle of the seven letters a to g deflates so well that even 20000 bytes fit one frame.
    for (size_t i = 0; i < n; ++i) body[i] = uint8_t('a' + i % 7);
    return body;
}

std::vector<uint8_t> Incompressible(size_t n) {
    // The fixed seed gives the same noise on every run, so whether it shrinks cannot vary between
    // runs.
    std::mt19937 rng(7);
    std::vector<uint8_t> body(n);
    for (auto& b : body) b = uint8_t(rng());
    return body;
}

std::vector<uint8_t> Zlib(const std::vector<uint8_t>& data) {
    // compress2 takes the buffer's capacity in size and leaves the written length there, hence the
    // worst-case bound first and the resize afterwards.
    uLongf size = compressBound(uLong(data.size()));
    std::vector<uint8_t> out(size);
    EXPECT_EQ(compress2(out.data(), &size, data.data(), uLong(data.size()), 9), Z_OK);
    out.resize(size);
    return out;
}

Packer WithBody(const std::vector<uint8_t>& body) {
    Packer packer;
    packer.PushByteArray(body.data(), body.size());
    return packer;
}

// A received frame as the cutter hands it over: header in the clear, then the body.
Packet Frame(uint16_t flag, const std::vector<uint8_t>& body) {
    // Version 1, protocol 2, command 0x19 = 25. The first two bytes are a placeholder for the
    // total length, which is patched in big-endian order once the flag and body are appended.
    std::vector<uint8_t> bytes = Hex("00 00 00 01 00 02 00 19");
    bytes.push_back(uint8_t(flag >> 8));
    bytes.push_back(uint8_t(flag));
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes[0] = uint8_t(bytes.size() >> 8);
    bytes[1] = uint8_t(bytes.size());
    return Packet(bytes.data(), int(bytes.size()));
}

std::vector<uint8_t> BodyOf(const UnPacker& reader) {
    const auto& data = reader.ByteArray();
    // Takes what is still unread, so call it straight after ParserPacket, before any field is
    // popped.
    return std::vector<uint8_t>(data.begin() + reader.Offset(), data.end());
}

TEST(PackerTest, FramesBodiesByTheirSize) {
    struct Case {
        const char* name;
        size_t body;
        bool compressible;
        bool allow;
        bool made;
        uint16_t flag;
        int total;  // -1: whatever the compressed size gives
    };
    // The total is the body plus ten header bytes: 4086 + 10 = 4096 just fills a frame, while 4087
    // needs compression to fit. Compression starts at 256 bytes when it is allowed. The 1 MiB
    // limit applies to the body before compression, however small it would become.
    const Case cases[] = {
        {"empty body", 0, true, true, true, 0, 10},
        {"255 bytes stay plain", 255, true, true, true, 0, 265},
        {"256 bytes are compressed", 256, true, true, true, 1, -1},
        {"256 bytes without compression", 256, true, false, true, 0, 266},
        {"4086 plain bytes fill a frame", 4086, true, false, true, 0, 4096},
        {"4087 plain bytes make no frame", 4087, true, false, false, 0, 0},
        {"4087 bytes that compress fit", 4087, true, true, true, 1, -1},
        {"noise that does not shrink makes no frame", 4096, false, true, false, 0, 0},
        {"4096 bytes that compress fit", 4096, true, true, true, 1, -1},
        {"a long list past 4096 bytes that compresses fits", 20000, true, true, true, 1, -1},
        {"past 4096 bytes without compression makes no frame", 20000, true, false, false, 0, 0},
        {"past 1 MiB no receiver would inflate it", (size_t(1) << 20) + 1, true, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> body = c.compressible ? Compressible(c.body) : Incompressible(c.body);
        auto packet = WithBody(body).MakePacket(PROTOCOLS::room, CMD::room_broadcast_msg, c.allow);
        ASSERT_EQ(packet.has_value(), c.made);
        // The rows that make no frame end here, since the checks below dereference the packet.
        if (!c.made) continue;

        uint16_t length = 0, version = 0, protocol = 0, command = 0, flag = 0;
        ASSERT_TRUE(packet->WatchUInt16(length, 0));
        packet->WatchUInt16(version, 2);
        packet->WatchUInt16(protocol, 4);
        packet->WatchUInt16(command, 6);
        packet->WatchUInt16(flag, 8);
        EXPECT_EQ(length, packet->Length());
        EXPECT_EQ(version, 1);
        EXPECT_EQ(protocol, 2);
        EXPECT_EQ(command, 24);
        EXPECT_EQ(flag, c.flag);
        // The exact compressed size depends on zlib, so those rows only require a frame smaller
        // than the plain one would be.
        if (c.total >= 0) EXPECT_EQ(packet->Length(), c.total);
        else EXPECT_LT(packet->Length(), int(c.body) + 10);

        UnPacker reader;
        ASSERT_TRUE(reader.ParserPacket(*packet));
        EXPECT_EQ(BodyOf(reader), body);  // a plain body ends with its frame
    }
}

TEST(PackerTest, FailedFieldMakesNoPacket) {
    Packer packer;
    // 70000 characters are more than a u16 count can state (65535). The failure sticks to the
    // packer, and MakePacket then yields nothing instead of a frame with a missing field.
    packer.PushText(std::string(70000, 'x'));
    EXPECT_TRUE(packer.Failed());
    EXPECT_FALSE(packer.MakePacket(PROTOCOLS::sys, CMD::sys_login, true).has_value());
}

TEST(UnPackerTest, ShortPlainFrames) {
    // A reply that carries a result must hold all of it: a truncated one would read as result 0
    // (success). The reader ends with the frame, so a field the body does not hold fails to read.
    struct Case {
        const char* name;
        uint16_t protocol, command;
        const char* body;
        bool accepted;
        int fields;             // u16 fields the body holds
        uint16_t first, second;
    };
    // Commands 4, 9 and 27 need at least the two bytes of a result, so a body of "00" is refused,
    // while the notification and the heartbeat reply may be empty.
    const Case cases[] = {
        {"a failed create carrying only its result", 2, 4, "00 01", true, 1, 1, 0},
        {"a whole create reply", 2, 4, "00 00 00 2a", true, 2, 0, 42},
        {"a join reply cut inside its result", 2, 9, "00", false, 0, 0, 0},
        {"a login reply with no body", 1, 4, "", false, 0, 0, 0},
        {"a lock reply with no body", 2, 27, "", false, 0, 0, 0},
        {"a notification with no body is fine", 2, 7, "", true, 0, 0, 0},
        {"a heartbeat reply with no body is fine", 1, 2, "", true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = {0, 0, 0, 1, uint8_t(c.protocol >> 8), uint8_t(c.protocol),
                                      uint8_t(c.command >> 8), uint8_t(c.command), 0, 0};
        for (uint8_t b : Hex(c.body)) bytes.push_back(b);
        // Setting only the low length byte is enough because these frames stay far below 256
        // bytes; the longest is 10 + 4 = 14.
        bytes[1] = uint8_t(bytes.size());
        engine::LogCapture log;
        UnPacker reader;
        ASSERT_EQ(reader.ParserPacket(Packet(bytes.data(), int(bytes.size()))), c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "too short to carry the result"));
            continue;
        }
        // Starting at 7, which no row expects, shows that an expected 0 was really read.
        uint16_t first = 7, second = 7;
        EXPECT_EQ(reader.PopUInt16(first), c.fields >= 1);
        EXPECT_EQ(reader.PopUInt16(second), c.fields >= 2);
        if (c.fields >= 1) {
            EXPECT_EQ(first, c.first);
        }
        if (c.fields >= 2) {
            EXPECT_EQ(second, c.second);
        }
        EXPECT_EQ(reader.Failed(), c.fields < 2);
    }
}

TEST(UnPackerTest, HeaderShorterThanTenBytesFails) {
    // The stated length of 8 agrees with the data, so it is the missing flag field that makes the
    // parse fail.
    std::vector<uint8_t> bytes = Hex("00 08 00 01 00 02 00 19");
    UnPacker reader;
    EXPECT_FALSE(reader.ParserPacket(Packet(bytes.data(), int(bytes.size()))));
}

TEST(UnPackerTest, CompressedBodies) {
    std::vector<uint8_t> full = Compressible(4096);
    std::vector<uint8_t> list = Compressible(50000);
    std::vector<uint8_t> bomb = Zlib(Compressible((size_t(1) << 20) + 1));
    // The bomb has to fit one frame, or its refusal would say nothing about the limit on the
    // inflated size.
    ASSERT_LE(bomb.size(), size_t(MAX_PACKET_SIZE - HEADER_LENGTH));
    std::vector<uint8_t> stream = Zlib(full);
    std::vector<uint8_t> cut(stream.begin(), stream.begin() + long(stream.size() / 2));
    std::vector<uint8_t> trailing = stream;
    trailing.insert(trailing.end(), {0xde, 0xad});

    struct Case {
        const char* name;
        std::vector<uint8_t> body;
        bool accepted;
        size_t inflated;
    };
    const Case cases[] = {
        {"a stream of exactly 4096 bytes", stream, true, 4096},
        {"bytes after the stream are ignored", trailing, true, 4096},
        {"a long reply inflates well past one frame", Zlib(list), true, list.size()},
        {"exactly 1 MiB inflates", Zlib(Compressible(size_t(1) << 20)), true, size_t(1) << 20},
        {"past 1 MiB is refused as a bomb", bomb, false, 0},
        {"a cut stream is dropped", cut, false, 0},
        {"bytes that are no zlib stream are dropped", Hex("01 02 03 04 05"), false, 0},
        {"an empty compressed body is dropped", {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        UnPacker reader;
        EXPECT_EQ(reader.ParserPacket(Frame(1, c.body)), c.accepted);
        // The header stays readable even when the body is dropped, which lets the warning name
        // protocol and command, 2/25 from Frame.
        EXPECT_EQ(reader.GetHeader().m_sCompressType, 1);
        if (c.accepted) {
            EXPECT_EQ(BodyOf(reader), Compressible(c.inflated));
        } else {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "dropped frame 2/25"));
            EXPECT_TRUE(reader.Failed());
        }
    }
}

TEST(BodyFieldTest, TextsAreWrittenAsAscii) {
    struct Case { const char* name; std::string text; const char* bytes; };
    // Each character outside ASCII becomes one '?', whatever its UTF-8 length, and the count is
    // that of the bytes written: five input bytes for two characters give count 2. The literals
    // are split after an escape such as \x80 because a following b would be read as another hex
    // digit.
    const Case cases[] = {
        {"plain", "Bob", "00 03 42 6f 62"},
        {"empty", "", "00 00"},
        {"accented letter", "Jos\xC3\xA9", "00 04 4a 6f 73 3f"},
        {"two-byte and three-byte characters", "\xC3\xA9\xE6\x97\xA5", "00 02 3f 3f"},
        {"character outside the basic plane", "a\xF0\x9F\x98\x80" "b", "00 03 61 3f 62"},
        {"stray byte", "\xFF" "a", "00 02 3f 61"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BufferWriter writer;
        writer.PushText(c.text);
        EXPECT_EQ(ToHex(writer.ToByteArray()), c.bytes);
        EXPECT_FALSE(writer.Failed());
    }
}

TEST(BodyFieldTest, TextsAreReadBackWithinTheirCount) {
    BufferReader reader;
    // Reading replaces each high byte by '?', so the lone c3 gives "A?B". That text takes 2 + 3 =
    // 5 bytes, which is the offset the failed second read must leave, with its count unread as
    // well.
    reader.SetData(Hex("00 03 41 c3 42 00 05 41 42"));
    std::string text;
    ASSERT_TRUE(reader.PopText(text));
    EXPECT_EQ(text, "A?B");
    // The second text claims 5 bytes and has 2: nothing is read and the offset stays.
    EXPECT_FALSE(reader.PopText(text));
    EXPECT_EQ(reader.Offset(), 5);
    EXPECT_TRUE(reader.Failed());
}

TEST(BodyFieldTest, FixedTextFields) {
    struct Case { const char* name; const char* bytes; size_t width; std::string expected; };
    const Case cases[] = {
        {"cut at the first NUL", "41 42 00 43", 4, "AB"},
        {"no NUL: taken whole", "41 42 43 44", 4, "ABCD"},
        {"all NUL", "00 00 00 00", 4, ""},
        {"high bytes", "41 e9 00 00", 4, "A?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BufferReader reader;
        // The extra 7f after the field shows up in the text or the offset if the reader runs past
        // the width.
        reader.SetData(Hex(std::string(c.bytes) + " 7f"));
        std::string text;
        ASSERT_TRUE(reader.PopFixedText(c.width, text));
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(reader.Offset(), int(c.width));
    }
    BufferReader short_field;
    short_field.SetData(Hex("41 42"));
    std::string text;
    EXPECT_FALSE(short_field.PopFixedText(16, text));
}

TEST(BodyFieldTest, ObjectFieldsRoundTrip) {
    NetDataObject message;
    message.PutInt("a", 5);
    message.PutBool("b", true);
    BufferWriter writer;
    writer.PushUInt16(3);
    writer.PushObject(message);
    // After the id 3 comes the count 0x10 = 16: three bytes for the object tag and its entry
    // count, eight for "a" (key 3, type 1, int 4) and five for "b" (key 3, type 1, bool 1).
    EXPECT_EQ(ToHex(writer.ToByteArray()), "00 03 00 10 12 00 02 00 01 61 04 00 00 00 05 00 01 62 01 01");

    BufferReader reader;
    reader.SetData(writer.ToByteArray());
    uint16_t id = 0;
    NetDataObject read;
    ASSERT_TRUE(reader.PopUInt16(id));
    ASSERT_TRUE(reader.PopObject(read));
    EXPECT_EQ(read, message);
    EXPECT_FALSE(reader.Failed());
}

TEST(BodyFieldTest, ObjectFieldThatDoesNotDecodeFails) {
    struct Case { const char* name; const char* bytes; };
    const Case cases[] = {
        {"count past the data", "00 10 12 00 00"},
        {"object cut inside a value", "00 06 12 00 01 00 01 61"},
        {"not an object", "00 03 11 00 00"},
        {"empty block", "00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BufferReader reader;
        reader.SetData(Hex(c.bytes));
        NetDataObject read;
        EXPECT_FALSE(reader.PopObject(read));
        // Even where the count itself could be read, a failed object gives it back, so the offset
        // returns to the start of the field.
        EXPECT_EQ(reader.Offset(), 0);
        EXPECT_TRUE(reader.Failed());
    }
}

TEST(BodyFieldTest, ObjectsThatCannotBeWrittenSpoilTheBody) {
    NetDataObject huge_text;
    // 40000 characters would still fit a u16 count, so it is the object's own encoding that
    // refuses this one.
    huge_text.PutUtfString("t", std::string(40000, 'x'));
    NetDataObject long_form;  // encodes, but past what a u16 count holds
    long_form.PutByteArray("b", std::vector<uint8_t>(70000, 1));
    for (const NetDataObject* object : {&huge_text, &long_form}) {
        engine::LogCapture log;
        Packer packer;
        packer.PushObject(*object);
        EXPECT_TRUE(packer.Failed());
        // No half-written field, such as a count without its object, may stay behind in the body.
        EXPECT_TRUE(packer.ToByteArray().empty());
        EXPECT_FALSE(packer.MakePacket(PROTOCOLS::room, CMD::room_broadcast_msg, true).has_value());
        // The failed push and the refused MakePacket together log a single warning.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    }
}

TEST(PacketTest, PushAndPopStayInsideTheFrameLength) {
    // Ten bytes are filled exactly from position 4: 4 + 4 + 2 = 10, so one more byte is refused. A
    // refused push or pop leaves the position where it was, which is why the u32 can follow the
    // failed u64 directly.
    Packet packet(10);
    EXPECT_TRUE(packet.SetPosition(4));
    EXPECT_FALSE(packet.PushUInt64(1));  // 8 bytes at 4 would end at 12
    EXPECT_EQ(packet.Position(), 4);
    EXPECT_TRUE(packet.PushUInt32(0xAABBCCDD));
    EXPECT_TRUE(packet.PushUInt16(0x1122));
    EXPECT_FALSE(packet.PushByte(0));
    uint32_t watched = 0;
    EXPECT_TRUE(packet.WatchUInt32(watched, 4));
    EXPECT_EQ(watched, 0xAABBCCDDu);
    // Four bytes at 7 would end at 11, one past the frame.
    EXPECT_FALSE(packet.WatchUInt32(watched, 7));
    EXPECT_TRUE(packet.SetPosition(3));
    uint64_t big = 0;
    EXPECT_FALSE(packet.PopUInt64(big));
    EXPECT_EQ(packet.Position(), 3);
    EXPECT_EQ(ToHex(packet.ByteArray(), 10), "00 00 00 00 aa bb cc dd 11 22");
    // A larger requested size is cut to the frame limit.
    EXPECT_EQ(Packet(5000).Length(), 4096);
}

} // namespace
