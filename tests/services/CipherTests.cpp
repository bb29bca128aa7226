// XXTEA framing, Base64 and MD5 names against answers computed outside this code base.
#include "services/Base64.h"
#include "services/MD5Sample.h"
#include "services/Utf8.h"
#include "services/XXTEAUtils.h"

#include <gtest/gtest.h>

namespace {

using Bytes = XXTEAUtils::Bytes;

Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string ToHex(const Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

const std::string kKey15 = "0123456789abcde";
const std::string kKey16 = "0123456789abcdef";

TEST(MD5SampleTest, NamesMatchKnownDigests) {
    struct Case { const char* text; const char* md5; };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"Morbrik", "30f1711ef15518a577c2df0b2927d804"},
        {"MorbrikDaily", "34ed8bc10a66c0e83ca4a9f45be1d645"},
        {"WeaponCfg", "d22d79585899c158ee3ff6681e7d4b36"},
        {"Morbrik_version", "372891d15d8584bcd860c9e325351ad2"},
    };
    for (const Case& c : cases) EXPECT_EQ(MD5Sample::GetMd5String(c.text), c.md5) << '"' << c.text << '"';
}

TEST(MD5SampleTest, PaddingBoundariesAgreeWithBlockSplitting) {
    // 55, 56 and 64 bytes straddle the one-block / two-block tail; digest every length up to
    // 130 and check that each differs from its neighbours and stays 32 lower-case hex digits.
    std::string previous;
    for (size_t n = 0; n <= 130; ++n) {
        std::string name = MD5Sample::GetMd5String(std::string(n, 'a'));
        ASSERT_EQ(name.size(), 32u);
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_NE(name, previous);
        previous = name;
    }
    // Known answers across the boundary (RFC 1321 suite and hashlib).
    EXPECT_EQ(MD5Sample::GetMd5String("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
    EXPECT_EQ(MD5Sample::GetMd5String(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(MD5Sample::GetMd5String(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
}

TEST(XXTEAUtilsTest, InnerEncryptMatchesTheReferenceVector) {
    std::uint32_t v[2] = {0, 0};
    const std::uint32_t k[4] = {0, 0, 0, 0};
    XXTEAUtils::InnerEncrypt(v, k);
    EXPECT_EQ(v[0], 0x053704abu);
    EXPECT_EQ(v[1], 0x575d8c80u);
    XXTEAUtils::InnerDecrypt(v, k);
    EXPECT_EQ(v[0], 0u);
    EXPECT_EQ(v[1], 0u);
}

TEST(XXTEAUtilsTest, ByteFormKnownAnswers) {
    struct Case { const char* what; std::string data; std::string key; const char* frame; const char* base64; };
    const Case cases[] = {
        {"1 byte", "A", kKey15, "be0b7d3fe7d48a7f", "vgt9P+fUin8="},
        {"4 bytes", "ABCD", kKey15, "17fd45ea18f080a2", "F/1F6hjwgKI="},
        {"5 bytes", "ABCDE", kKey15, "0728bde49ccded1ea6f30843", "Byi95JzN7R6m8whD"},
        {"1 byte, 16-byte key", "A", kKey16, "91f040172b25f672", "kfBAFysl9nI="},
        {"5 bytes, 16-byte key", "ABCDE", kKey16, "3ee83b31545babb8be62b1fa", "Pug7MVRbq7i+YrH6"},
        // The 16th byte of a 15-character key is the zero byte; past 16 bytes the key is cut.
        {"15-byte key plus zero", "ABCDE", kKey15 + std::string(1, '\0'), "0728bde49ccded1ea6f30843", "Byi95JzN7R6m8whD"},
        {"17-byte key", "ABCDE", kKey16 + "X", "3ee83b31545babb8be62b1fa", "Pug7MVRbq7i+YrH6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto frame = XXTEAUtils::Encrypt(B(c.data), B(c.key));
        ASSERT_TRUE(frame);
        EXPECT_EQ(ToHex(*frame), c.frame);
        EXPECT_EQ(Base64::Encode(*frame), c.base64);
        auto plain = XXTEAUtils::Decrypt(*frame, B(c.key));
        ASSERT_TRUE(plain);
        EXPECT_EQ(*plain, B(c.data));
    }
}

TEST(XXTEAUtilsTest, LongFramesUseFewerCycles) {
    // 52 bytes: 14 words, 9 cycles; 208 bytes: 53 words, the floor of 6 cycles.
    struct Case { size_t size; const char* md5; };
    const Case cases[] = {
        {52, "668d10808928e01908d7114ed9592027"},
        {208, "7139b0d0b4f50219581e1905c34f03a8"},
        {4096, "3e10a4691d09bea904fda52f54ef20c6"},
    };
    for (const Case& c : cases) {
        Bytes data(c.size);
        for (size_t i = 0; i < c.size; ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 3);
        auto frame = XXTEAUtils::Encrypt(data, B(kKey16));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->size(), (c.size + 3) / 4 * 4 + 4);
        EXPECT_EQ(MD5Sample::GetFileMD5(*frame), c.md5) << c.size;
        EXPECT_EQ(XXTEAUtils::Decrypt(*frame, B(kKey16)), data);
    }
}

TEST(XXTEAUtilsTest, FramesWhoseLengthWordMissesTheLastDataWordAreRefused) {
    // Two-word frames enciphered with the length words 0, 1, 4, 5 and 0xFFFFFFFF; three-word
    // frames with 4, 5, 8 and 9. Only lengths inside the last data word decipher.
    struct Case { const char* frame; std::optional<std::string> plain_hex; };
    const Case cases[] = {
        {"e5584544b117fbbe", std::nullopt},
        {"14efd33a7faea746", "44"},
        {"c61c6a62457f623f", "44332211"},
        {"215acf7d934ef4ea", std::nullopt},
        {"e9fc75a460bb376c", std::nullopt},
        {"3d8aed820e15dbc86dd4fd1a", std::nullopt},
        {"3496e14fd5bf71fc2ac1480b", "0100000002"},
        {"0b2d91ddfcdb39913149d93e", "0100000002000000"},
        {"cb10d9ca3ffda715fb70c07b", std::nullopt},
    };
    for (const Case& c : cases) {
        auto plain = XXTEAUtils::Decrypt(FromHex(c.frame), B(kKey16));
        if (c.plain_hex) {
            ASSERT_TRUE(plain) << c.frame;
            EXPECT_EQ(ToHex(*plain), *c.plain_hex);
        } else {
            EXPECT_FALSE(plain) << c.frame;
        }
    }
}

TEST(XXTEAUtilsTest, ShapesTheCipherCannotTake) {
    EXPECT_FALSE(XXTEAUtils::Encrypt(Bytes{}, B(kKey16)));
    EXPECT_FALSE(XXTEAUtils::Decrypt(Bytes{}, B(kKey16)));
    EXPECT_FALSE(XXTEAUtils::Decrypt(Bytes(7, 1), B(kKey16)));
    // One word is left as it is: it deciphers only when it is the length 0.
    auto empty = XXTEAUtils::Decrypt(Bytes(4, 0), B(kKey16));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(XXTEAUtils::Decrypt(Bytes{1, 0, 0, 0}, B(kKey16)));
    // A wrong key lands outside the accepted lengths here.
    auto frame = XXTEAUtils::Encrypt(B("hello world"), B(kKey16));
    EXPECT_FALSE(XXTEAUtils::Decrypt(*frame, B("another key")));
}

TEST(XXTEAUtilsTest, TextFormKnownAnswerAndFailures) {
    auto text = XXTEAUtils::Encrypt(std::string_view("Zo\xC3\xAB \xF0\x9F\x98\x80 ok"), kKey15);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "o4Obv0YvtxApqZdNaDD6Sg==");
    EXPECT_EQ(XXTEAUtils::Decrypt(*text, kKey15), "Zo\xC3\xAB \xF0\x9F\x98\x80 ok");

    // One byte: a frame of 8 bytes is 12 Base64 characters ending in "=".
    auto one = XXTEAUtils::Encrypt(std::string_view("A"), kKey15);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->size(), 12u);
    EXPECT_EQ(one->back(), '=');

    struct Failure { const char* what; std::string text; };
    const Failure failures[] = {
        {"not Base64", "@@@@"},
        {"truncated Base64", "o4Obv0YvtxApqZdNaDD6Sg="},
        {"refused frame", "vgt9P+fUin8="}, // enciphered under the 15-byte key, read with another
        {"empty", ""},
    };
    for (const Failure& f : failures) {
        std::string error;
        EXPECT_FALSE(XXTEAUtils::Decrypt(f.text, kKey16, &error)) << f.what;
        EXPECT_FALSE(error.empty()) << f.what;
    }
    std::string error;
    EXPECT_FALSE(XXTEAUtils::Encrypt(std::string_view(""), kKey16, &error));
    EXPECT_FALSE(error.empty());
    // The 4-byte frame of 0 is the empty text.
    EXPECT_EQ(XXTEAUtils::Decrypt("AAAAAA==", kKey16), std::string());
}

TEST(Base64Test, RoundTripsAndRejectsWhatIsNotBase64) {
    struct Case { std::string plain; const char* encoded; };
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xFF\xFE\x00", 3), "//4A"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::Encode(c.plain), c.encoded);
        auto decoded = Base64::Decode(c.encoded);
        ASSERT_TRUE(decoded) << c.encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.plain);
    }
    EXPECT_TRUE(Base64::Decode("Zm9v\r\nYmFy\n")); // line breaks are skipped
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v=Zm9", "Zg==Zg==", "Zm-v", "Zm9vYmE=x", "===="})
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

// The decoder takes whole groups four at a time and drops to a careful loop at the first blank or
// fill: a line break anywhere, and every length of tail, must read the same.
TEST(Base64Test, BlanksAnywhereAndEveryTailLengthDecodeTheSame) {
    std::string bytes;
    for (int i = 0; i < 70; ++i) bytes.push_back(static_cast<char>(i * 37 + 11));
    for (size_t n = 0; n <= bytes.size(); ++n) {
        const std::string plain = bytes.substr(0, n);
        const std::string encoded = Base64::Encode(plain);
        auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded) << n;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain) << n;
    }
    const std::string encoded = Base64::Encode(bytes);
    for (size_t at = 0; at <= encoded.size(); ++at) {
        std::string broken = encoded;
        broken.insert(at, "\r\n");
        auto decoded = Base64::Decode(broken);
        ASSERT_TRUE(decoded) << at;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), bytes) << at;
        broken[at] = '*';
        EXPECT_FALSE(Base64::Decode(broken)) << at;
    }
}

// The direct paths for code points below 0x100 must agree with XOR over the UTF-16 form for every
// mask, on text mixing one- to four-byte sequences and bytes that are not UTF-8 at all.
TEST(Utf8Test, XorOverUtf16UnitsAgreesWithTheUtf16FormForEveryMask) {
    const std::string texts[] = {
        "plain ASCII <Row a=\"1\"/>\n",
        "Zo\xC3\xAB caf\xC3\xA9 \xC2\xA0\xC2\xBF",
        "\xD0\x96\xD0\xB8 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\xF0\x90\x80\x80",
        "bad \xFF\xC3 \xC3\x28 \xE6\x97 \xED\xA0\x80 \xF4\x90\x80\x80 \xC2",
    };
    for (int mask = 0; mask < 256; ++mask) {
        for (const std::string& text : texts) {
            std::u16string units = utf8::ToUtf16(text);
            for (char16_t& u : units) u = static_cast<char16_t>(u ^ mask);
            ASSERT_EQ(utf8::XorUtf16Units(text, static_cast<std::uint8_t>(mask)), utf8::FromUtf16(units))
                << "mask " << mask << " on \"" << text << '"';
        }
    }
}

TEST(Utf8Test, XorOverUtf16UnitsKeepsSurrogatePairsAndUndoesItself) {
    // "Zoë😀" with the mask 0x3C, computed over UTF-16 units outside this code base.
    const std::string text = "Zo\xC3\xAB\xF0\x9F\x98\x80";
    const std::string masked = utf8::XorUtf16Units(text, 0x3C);
    EXPECT_EQ(masked, "\x66\x53\xC3\x97\xF0\x90\x98\xBC");
    EXPECT_EQ(utf8::XorUtf16Units(masked, 0x3C), text);
    EXPECT_EQ(utf8::Utf16Length(text), 5u);
    // Bad bytes read as U+FFFD, so the result is always valid UTF-8.
    EXPECT_TRUE(utf8::IsValid(utf8::XorUtf16Units("a\xFF\xC3", 0x3C)));
    EXPECT_EQ(utf8::Sanitize("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(utf8::FromUtf16(utf8::ToUtf16(text)), text);
}

} // namespace
