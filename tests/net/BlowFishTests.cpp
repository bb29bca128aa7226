#include "net/BlowFish.h"
#include "net/KeyHolder.h"
#include "tests/net/NetTestUtil.h"

#include "engine/core/Settings.h"

#include <gtest/gtest.h>

using namespace ZNetSdk;
using net_test::Hex;
using net_test::ToHex;

namespace {

// Computed once by a separate transcription of the room server's cipher; any drift in the tables,
// the key schedule, the round function or the byte layout changes them.
struct FrameVector {
    const char* key;
    const char* plain;
    const char* cipher;
};

const FrameVector kFrameVectors[] = {
    {"Vr4kQ9mZt2Lx", "00 10 00 01 00 02 00 18", "a7 e4 39 be 88 73 e6 04"},
    {"abcdefghijkl", "10 00 00 01 00 02 00 03", "1d d4 e7 d3 cd 5a 7d 5e"},
    {"Hq7", "0f a0 00 01 00 02 00 19", "bd 20 c9 6c b9 9a 7c 79"},  // key length not a multiple of 4
};

TEST(BlowFishTest, FrameBytesMatchGoldenVectors) {
    for (const FrameVector& v : kFrameVectors) {
        SCOPED_TRACE(v.key);
        BlowFish cipher(v.key);
        std::vector<uint8_t> bytes = Hex(v.plain);
        cipher.EncryptBytes(bytes.data());
        EXPECT_EQ(ToHex(bytes), v.cipher);
        cipher.DecryptBytes(bytes.data());
        EXPECT_EQ(ToHex(bytes), v.plain);
    }
}

TEST(BlowFishTest, BlockHighWordIsTheFirstFourBytes) {
    struct Case { const char* key; uint64_t plain; uint64_t cipher; };
    const Case cases[] = {
        {"Vr4kQ9mZt2Lx", 0, 0x7FD8773E8DB81250ull},
        {"K", 0x0123456789ABCDEFull, 0x23EE844535AA1A9Bull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        BlowFish cipher(c.key);
        uint64_t block = c.plain;
        cipher.Encrypt(block);
        EXPECT_EQ(block, c.cipher);

        // The byte form reads the block big-endian, so both forms agree.
        uint8_t bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(c.plain >> (56 - 8 * i));
        cipher.EncryptBytes(bytes);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], uint8_t(c.cipher >> (56 - 8 * i))) << i;
    }
}

TEST(BlowFishTest, DecryptUndoesEncryptOnAnyBlock) {
    for (const char* key : {"Vr4kQ9mZt2Lx", "x", "a much longer key than twelve characters"}) {
        BlowFish cipher(key);
        uint64_t seed = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < 2000; ++i) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            uint64_t block = seed;
            cipher.Encrypt(block);
            ASSERT_NE(block, seed);
            cipher.Decrypt(block);
            ASSERT_EQ(block, seed) << key << " block " << i;
        }
    }
}

// Each key word takes four characters cyclically and drops the first of them; with 12 characters
// the groups start at 0, 4 and 8, so those three characters never reach the cipher.
TEST(BlowFishTest, KeyScheduleDropsTheFirstCharacterOfEachGroup) {
    const std::string base = "abcdefghijkl";
    uint64_t reference = 0x0011223344556677ull;
    BlowFish(base).Encrypt(reference);
    for (size_t pos = 0; pos < base.size(); ++pos) {
        std::string key = base;
        key[pos] = '#';
        uint64_t block = 0x0011223344556677ull;
        BlowFish(key).Encrypt(block);
        if (pos % 4 == 0) EXPECT_EQ(block, reference) << "character " << pos << " should not count";
        else EXPECT_NE(block, reference) << "character " << pos << " should count";
    }
}

TEST(BlowFishTest, EmptyKeyMakesNoCipher) {
    EXPECT_EQ(MakeFrameCipher(""), nullptr);
    EXPECT_NE(MakeFrameCipher("k"), nullptr);
}

TEST(KeyHolderTest, KeyComesFromTheBuildSetting) {
    engine::BuildSettings::Override("net_cipher_key", "TestKey12345");
    EXPECT_EQ(KeyHolder::GetKey(), "TestKey12345");
    engine::BuildSettings::Override("net_cipher_key", "");
    EXPECT_EQ(MakeFrameCipher(KeyHolder::GetKey()), nullptr);
    engine::BuildSettings::ClearOverrides();
}

} // namespace
