/*
 * Turns bytes into Base64 text through libcrypto and reads such text back with a reverse table
 * built at compile time. Decoding has two stages that share one read position and one output
 * pointer: a fast loop takes four alphabet characters at a time, and a slower loop carries on from
 * the first group it cannot take, dealing with blanks, fill and rejection.
 */
#include "services/Base64.h"

#include <array>
#include <climits>

#include <openssl/evp.h>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character code to its value, 'A' to 0 and '/' to 63, and everything outside the alphabet
// to -1.
constexpr std::array<std::int8_t, 256> MakeTable() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}
constexpr auto kTable = MakeTable();

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The cast keeps the index within 0 to 255 where char is signed.
std::int32_t Value(const char* p, size_t i) { return kTable[static_cast<unsigned char>(p[i])]; }

} // namespace

std::string Base64::Encode(const std::uint8_t* data, size_t size) {
    if (size == 0) return {};
    std::string out;
    // libcrypto counts in int; larger inputs go through in pieces of whole groups.
    constexpr size_t kPiece = size_t{INT_MAX} / 4 / 3 * 3;
    // EVP_EncodeBlock also writes a closing NUL, so one input byte needs 4 + 1 places; the last
    // resize drops the NUL.
    out.resize((size + 2) / 3 * 4 + 1);
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    size_t written = 0;
    for (size_t done = 0; done < size;) {
        const size_t piece = size - done < kPiece ? size - done : kPiece;
        written += static_cast<size_t>(EVP_EncodeBlock(dst + written, data + done, static_cast<int>(piece)));
        done += piece;
    }
    out.resize(written);
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    // Three bytes per four characters, plus three spare; blanks only lower the need, and the final
    // resize trims the rest.
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    std::uint8_t* dst = out.data();
    const char* src = text.data();
    size_t i = 0;
    // Whole groups of alphabet characters; the first blank, fill or stray character drops to the
    // careful loop below, which takes over at that group.
    for (; i + 4 <= text.size(); i += 4) {
        const std::int32_t a = Value(src, i), b = Value(src, i + 1), c = Value(src, i + 2), d = Value(src, i + 3);
        // -1 has its sign bit set, so a single bad value makes the whole OR negative.
        if ((a | b | c | d) < 0) break;
        const std::uint32_t v = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6) |
                                std::uint32_t(d);
        dst[0] = static_cast<std::uint8_t>(v >> 16);
        dst[1] = static_cast<std::uint8_t>(v >> 8);
        dst[2] = static_cast<std::uint8_t>(v);
        dst += 3;
    }
    std::uint32_t quad[4];
    int have = 0;
    int fill = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsBlank(c)) continue;
        if (c == '=') {
            // Fill only in the last two places of the final group.
            if (have < 2) return std::nullopt;
            quad[have++] = 0;
            ++fill;
        } else {
            if (fill) return std::nullopt;
            std::int8_t v = kTable[static_cast<unsigned char>(c)];
            if (v < 0) return std::nullopt;
            quad[have++] = static_cast<std::uint32_t>(v);
        }
        if (have == 4) {
            std::uint32_t v = (quad[0] << 18) | (quad[1] << 12) | (quad[2] << 6) | quad[3];
            *dst++ = static_cast<std::uint8_t>(v >> 16);
            // "QUI=" has one fill and gives the two bytes "AB"; "QQ==" has two and gives "A".
            if (fill < 2) *dst++ = static_cast<std::uint8_t>(v >> 8);
            if (fill < 1) *dst++ = static_cast<std::uint8_t>(v);
            have = 0;
            if (fill) break;
        }
    }
    if (have != 0) return std::nullopt;
    // Nothing but blanks may follow a group with fill.
    for (++i; i < text.size(); ++i)
        if (!IsBlank(text[i])) return std::nullopt;
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}
