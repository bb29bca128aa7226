/*
 * Tests the cutting of a received byte stream back into frames, with and without a cipher on the
 * header. Frames are built in the clear by PlainFrame, turned into their travelling form by Wire
 * and fed to a Receiver in reads of chosen sizes; the frames that come out are compared with the
 * clear originals. The cutter keeps state between reads: once it has deciphered the start of an
 * incomplete frame, NeedDecrypt stays false until that frame is complete. Buffer, count and cutter
 * therefore have to stay together for the life of a connection.
 */
#include "net/FrameCutter.h"
#include "net/Packer.h"
#include "tests/net/NetTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ZNetSdk;
using namespace ZNetSdk::BinaryProtocol;
using net_test::ToHex;

namespace {

constexpr int kReceiveBufferSize = 32768;

// A plaintext frame of `total` bytes with a recognisable body.
std::vector<uint8_t> PlainFrame(int total, uint16_t command = 24) {
    // The body depends on the command as well as the position, so frames of different commands
    // differ in content too and a mix-up between them shows. A total at or below HEADER_LENGTH
    // gives an empty body.
    Packer packer;
    for (int i = 0; i < total - HEADER_LENGTH; ++i) packer.PushByte(uint8_t(i * 13 + command));
    auto packet = packer.MakePacket(uint16_t(2), command, false);
    EXPECT_TRUE(packet.has_value());
    return std::vector<uint8_t>(packet->ByteArray(), packet->ByteArray() + packet->Length());
}

// What travels: the first 8 bytes enciphered when a cipher is given.
std::vector<uint8_t> Wire(const std::vector<uint8_t>& plain, const BlowFish* cipher) {
    Packet packet(plain.data(), int(plain.size()));
    // Works on a local Packet, so callers keep the clear bytes to compare with.
    EncipherPacket(cipher, packet);
    return std::vector<uint8_t>(packet.ByteArray(), packet.ByteArray() + packet.Length());
}

// A receive buffer and the cutter, as a connection holds them.
class Receiver {
public:
    // The cipher is borrowed and may be null; it has to outlive the receiver.
    explicit Receiver(const BlowFish* cipher) : cutter(cipher), buffer(kReceiveBufferSize) {}

    // Appends after the bytes left from earlier reads, then lets the cutter take out what is
    // complete. CutFrames lowers count to what remains, and frames grows over successive reads.
    // The caller keeps count plus the new bytes within kReceiveBufferSize, as the copy does no
    // check.
    bool Read(const std::vector<uint8_t>& bytes) {
        std::memcpy(buffer.data() + count, bytes.data(), bytes.size());
        count += int(bytes.size());
        return cutter.CutFrames(buffer.data(), count, frames);
    }

    FrameCutter cutter;
    std::vector<uint8_t> buffer;
    int count = 0;
    std::vector<Packet> frames;
};

std::vector<uint8_t> Bytes(const Packet& packet) {
    return std::vector<uint8_t>(packet.ByteArray(), packet.ByteArray() + packet.Length());
}

class FrameCutterTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // With the parameter false, cipher stays null and the same tests run on clear headers.
        if (GetParam()) cipher = MakeFrameCipher("Vr4kQ9mZt2Lx");
    }
    std::unique_ptr<BlowFish> cipher;
};

TEST_P(FrameCutterTest, ReceivedLengthsOutsideTenTo4096AreFrameErrors) {
    struct Case { int length; int result; };
    const Case cases[] = {{0, -1}, {9, -1}, {10, 10}, {11, 11}, {4096, 4096}, {4097, -1}, {65535, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The wire holds at least 10 bytes even for lengths 0 and 9; with fewer, the cutter would
        // wait (return 0) instead of judging the length.
        std::vector<uint8_t> plain(size_t(std::max(c.length, 10)), 0);
        // The length is big-endian in the first two bytes: 4097 is 0x1001, so 0x10 then 0x01.
        plain[0] = uint8_t(c.length >> 8);
        plain[1] = uint8_t(c.length);
        std::vector<uint8_t> wire = Wire(plain, cipher.get());
        FrameCutter cutter(cipher.get());
        EXPECT_EQ(cutter.OnCheckPacket(wire.data(), int(wire.size())), c.result);
        // The first 8 bytes are deciphered in place, for refused lengths as well as accepted ones.
        EXPECT_EQ(std::vector<uint8_t>(wire.begin(), wire.begin() + 8), std::vector<uint8_t>(plain.begin(), plain.begin() + 8));
    }
}

TEST_P(FrameCutterTest, FewerThanTenBytesWaitUntouched) {
    std::vector<uint8_t> wire = Wire(PlainFrame(40), cipher.get());
    std::vector<uint8_t> held(wire.begin(), wire.begin() + 9);
    FrameCutter cutter(cipher.get());
    EXPECT_EQ(cutter.OnCheckPacket(held.data(), 9), 0);
    EXPECT_EQ(held, std::vector<uint8_t>(wire.begin(), wire.begin() + 9));
    // The flag is still set, so the header will be deciphered once the tenth byte is there.
    EXPECT_TRUE(cutter.NeedDecrypt());
}

TEST_P(FrameCutterTest, FrameSplitOverTwoReadsIsDecipheredOnce) {
    std::vector<uint8_t> plain = PlainFrame(30);
    std::vector<uint8_t> wire = Wire(plain, cipher.get());
    Receiver rx(cipher.get());

    // 12 of 30 bytes are enough to decipher and read the header but not to cut the frame, so
    // everything stays in the buffer.
    ASSERT_TRUE(rx.Read(std::vector<uint8_t>(wire.begin(), wire.begin() + 12)));
    EXPECT_TRUE(rx.frames.empty());
    EXPECT_EQ(rx.count, 12);
    EXPECT_EQ(ToHex(rx.buffer.data(), 8), ToHex(plain.data(), 8));
    EXPECT_EQ(rx.cutter.NeedDecrypt(), !cipher);  // cleared only when there is a cipher to hold back

    // Deciphering the same 8 bytes again here would garble the header; the cleared flag prevents
    // it.
    ASSERT_TRUE(rx.Read(std::vector<uint8_t>(wire.begin() + 12, wire.end())));
    ASSERT_EQ(rx.frames.size(), 1u);
    EXPECT_EQ(Bytes(rx.frames[0]), plain);
    EXPECT_EQ(rx.count, 0);
    EXPECT_TRUE(rx.cutter.NeedDecrypt());
}

TEST_P(FrameCutterTest, TwoFramesInOneReadAreBothDeciphered) {
    // The middle frame has the largest accepted length, 4096.
    std::vector<uint8_t> first = PlainFrame(20, 24), second = PlainFrame(4096, 25), third = PlainFrame(50, 23);
    std::vector<uint8_t> read = Wire(first, cipher.get());
    std::vector<uint8_t> wire2 = Wire(second, cipher.get()), wire3 = Wire(third, cipher.get());
    read.insert(read.end(), wire2.begin(), wire2.end());
    read.insert(read.end(), wire3.begin(), wire3.begin() + 15);  // and the start of a third

    Receiver rx(cipher.get());
    ASSERT_TRUE(rx.Read(read));
    ASSERT_EQ(rx.frames.size(), 2u);
    EXPECT_EQ(Bytes(rx.frames[0]), first);
    EXPECT_EQ(Bytes(rx.frames[1]), second);
    // The 15 leftover bytes have moved to the front of the buffer, and being at least 10 they
    // already have their first 8 deciphered.
    EXPECT_EQ(rx.count, 15);
    EXPECT_EQ(ToHex(rx.buffer.data(), 8), ToHex(third.data(), 8));

    ASSERT_TRUE(rx.Read(std::vector<uint8_t>(wire3.begin() + 15, wire3.end())));
    ASSERT_EQ(rx.frames.size(), 3u);
    EXPECT_EQ(Bytes(rx.frames[2]), third);
}

TEST_P(FrameCutterTest, FramesBeforeAFrameErrorAreKept) {
    std::vector<uint8_t> good = PlainFrame(16);
    std::vector<uint8_t> bad(10, 0);
    // A length field of 9 is one below the minimum.
    bad[1] = 9;
    std::vector<uint8_t> read = Wire(good, cipher.get());
    std::vector<uint8_t> wire_bad = Wire(bad, cipher.get());
    read.insert(read.end(), wire_bad.begin(), wire_bad.end());

    Receiver rx(cipher.get());
    EXPECT_FALSE(rx.Read(read));
    ASSERT_EQ(rx.frames.size(), 1u);
    EXPECT_EQ(Bytes(rx.frames[0]), good);
}

TEST_P(FrameCutterTest, ByteByByteArrivalGivesTheFramesBack) {
    // A compressed frame and a plain one, through the whole send and receive path.
    Packer big, small;
    // A pattern repeating every 11 bytes gives the packer something that compresses well.
    for (int i = 0; i < 3000; ++i) big.PushByte(uint8_t(i % 11));
    small.PushText("hello");
    std::vector<Packet> sent = {*big.MakePacket(PROTOCOLS::room, CMD::room_msg_notify, true),
                                *small.MakePacket(PROTOCOLS::sys, CMD::sys_login_res, true)};
    std::vector<uint8_t> stream;
    // The loop enciphers a copy, which leaves the packets in sent clear for the comparison below.
    for (Packet packet : sent) {
        EncipherPacket(cipher.get(), packet);
        stream.insert(stream.end(), packet.ByteArray(), packet.ByteArray() + packet.Length());
    }
    Receiver rx(cipher.get());
    // Bytes one to nine of a frame make the cutter wait, the tenth lets it read the header, and
    // the last one completes the frame.
    for (uint8_t b : stream) ASSERT_TRUE(rx.Read({b}));
    ASSERT_EQ(rx.frames.size(), 2u);
    EXPECT_EQ(Bytes(rx.frames[0]), Bytes(sent[0]));
    EXPECT_EQ(Bytes(rx.frames[1]), Bytes(sent[1]));

    UnPacker reader;
    ASSERT_TRUE(reader.ParserPacket(rx.frames[0]));
    EXPECT_EQ(reader.ByteArray(), big.ToByteArray());
    ASSERT_TRUE(reader.ParserPacket(rx.frames[1]));
    std::string text;
    ASSERT_TRUE(reader.PopText(text));
    EXPECT_EQ(text, "hello");
}

INSTANTIATE_TEST_SUITE_P(Cipher, FrameCutterTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST(FrameCipherTest, EmptyKeyLeavesFramesAsBuilt) {
    std::vector<uint8_t> plain = PlainFrame(12);
    EXPECT_EQ(Wire(plain, MakeFrameCipher("").get()), plain);
    // The temporary cipher lives until the end of the statement, so the raw pointer is valid
    // throughout the Wire call.
    std::vector<uint8_t> enciphered = Wire(plain, MakeFrameCipher("Vr4kQ9mZt2Lx").get());
    EXPECT_NE(std::vector<uint8_t>(enciphered.begin(), enciphered.begin() + 8),
              std::vector<uint8_t>(plain.begin(), plain.begin() + 8));
    // Only the first 8 bytes travel enciphered.
    EXPECT_EQ(std::vector<uint8_t>(enciphered.begin() + 8, enciphered.end()),
              std::vector<uint8_t>(plain.begin() + 8, plain.end()));
}

} // namespace
