/*
 * Hashes text or raw bytes with MD5 and writes the result as hex. GetMd5String and GetFileMD5 both
 * pass through Digest and then ToHex. Digest tries OpenSSL first and turns to OwnDigest when the
 * algorithm cannot be fetched or the call fails, so both routes must give the same sixteen bytes.
 * OwnDigest feeds 64-byte blocks to Block, which carries the running hash forward in a four-word
 * state.
 */
#include "services/MD5Sample.h"

#include <cstring>

#include <openssl/evp.h>

#include "engine/core/Log.h"

namespace {


constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// The amounts repeat in fours within each group of 16 steps. They lie between 4 and 23, which
// keeps both shifts in Rotl below 32.
constexpr int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

// Needs 0 < c < 32: a shift by 32 would be undefined for a 32-bit value.
std::uint32_t Rotl(std::uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

void Block(std::uint32_t state[4], const std::uint8_t* p) {
    std::uint32_t m[16];
    // Building the words from single bytes makes the result independent of the host's byte order
    // and of the alignment of p.
    for (int i = 0; i < 16; ++i)
        m[i] = std::uint32_t{p[i * 4]} | (std::uint32_t{p[i * 4 + 1]} << 8) | (std::uint32_t{p[i * 4 + 2]} << 16) |
               (std::uint32_t{p[i * 4 + 3]} << 24);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // The multiplier is odd, so 16 steps visit each word once, in another order: i = 16
            // reads word 1, i = 17 reads word 6.
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        // Computed before the four variables move along, because it needs their old values.
        std::uint32_t next = b + Rotl(a + f + kSine[i] + m[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}


// Our own digest, for a libcrypto that offers no MD5 (a FIPS-only set-up): the data files must
// keep their names whatever the library allows.
std::array<std::uint8_t, 16> OwnDigest(const void* data, size_t size) {
    std::uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Bytes that fill whole blocks: a size of 130 gives 128, leaving 2 for the tail.
    size_t full = size / 64 * 64;
    for (size_t i = 0; i < full; i += 64) Block(state, bytes + i);

    // Tail: the rest, a 1 bit, zeros, then the bit length in 64 bits little-endian.
    std::uint8_t tail[128] = {};
    size_t rest = size - full;
    if (rest) std::memcpy(tail, bytes + full, rest);
    tail[rest] = 0x80;
    // The marker byte and the 8 length bytes must fit behind the rest: 55 bytes still fill one
    // block exactly, 56 need a second.
    size_t tail_len = rest + 1 + 8 <= 64 ? 64 : 128;
    std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    for (int i = 0; i < 8; ++i) tail[tail_len - 8 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    for (size_t i = 0; i < tail_len; i += 64) Block(state, tail + i);

    std::array<std::uint8_t, 16> out{};
    // State words go out low byte first, so 0x67452301 would be written as 01 23 45 67.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out[i * 4 + j] = static_cast<std::uint8_t>(state[i] >> (8 * j));
    return out;
}

// Fetched once: looking the digest up again on every call costs more than hashing a short name.
const EVP_MD* Md5() {
    // A null result is kept as well, so the fetch is not retried and the warning appears once per
    // run.
    static EVP_MD* md = [] {
        EVP_MD* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
        if (!fetched) engine::Log::Warning("MD5: libcrypto offers no MD5; using our own digest");
        return fetched;
    }();
    return md;
}

} // namespace

std::array<std::uint8_t, 16> MD5Sample::Digest(const void* data, size_t size) {
    std::array<std::uint8_t, 16> out{};
    unsigned int length = 0;
    // A failed call may leave `out` partly written, so the fallback builds its own array from the
    // input.
    if (const EVP_MD* md = Md5(); md && EVP_Digest(data, size, out.data(), &length, md, nullptr) && length == out.size())
        return out;
    return OwnDigest(data, size);
}

std::string MD5Sample::ToHex(const std::array<std::uint8_t, 16>& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(32, '0');
    // High half first: the byte 0x4f becomes "4f".
    for (int i = 0; i < 16; ++i) {
        out[i * 2] = kHex[digest[i] >> 4];
        out[i * 2 + 1] = kHex[digest[i] & 15];
    }
    return out;
}

std::string MD5Sample::GetMd5String(std::string_view text) { return ToHex(Digest(text.data(), text.size())); }

std::string MD5Sample::GetFileMD5(const std::vector<std::uint8_t>& bytes) {
    return ToHex(Digest(bytes.data(), bytes.size()));
}
