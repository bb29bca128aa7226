/*
 * Enciphers and deciphers bytes or text with XXTEA. Data is packed into 32-bit little-endian words
 * with the byte length as an extra last word, and InnerEncrypt or InnerDecrypt then works on the
 * words in place. The byte overloads return the raw frame, while the text overloads carry it as
 * Base64. Both use the same framing, and the text form of Decrypt relies on that by calling the
 * byte form.
 */
#include "services/XXTEAUtils.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "services/Base64.h"
#include "services/Utf8.h"

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;

using Key = std::array<std::uint32_t, 4>;

// Missing words stay zero and words past the fourth are ignored, so a short key equals the same
// key padded with zeros.
Key WidenKey(std::span<const std::uint32_t> k) {
    Key key{};
    for (size_t i = 0; i < key.size() && i < k.size(); ++i) key[i] = k[i];
    return key;
}

// Little-endian words; the last one completed with zero bytes.
std::vector<std::uint32_t> ToWords(const std::uint8_t* data, size_t size, size_t extra_words) {
    // Rounds up to whole words: 5 bytes with one extra word give 3 words.
    std::vector<std::uint32_t> words((size + 3) / 4 + extra_words, 0);
    if constexpr (std::endian::native == std::endian::little) {
        if (size) std::memcpy(words.data(), data, size);
    } else {
        for (size_t i = 0; i < size; ++i) words[i / 4] |= std::uint32_t{data[i]} << (8 * (i % 4));
    }
    return words;
}

// The first `size` little-endian bytes of the words.
XXTEAUtils::Bytes FromWords(const std::vector<std::uint32_t>& words, size_t size) {
    XXTEAUtils::Bytes out(size);
    if constexpr (std::endian::native == std::endian::little) {
        if (size) std::memcpy(out.data(), words.data(), size);
    } else {
        for (size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(words[i / 4] >> (8 * (i % 4)));
    }
    return out;
}

Key KeyWords(const XXTEAUtils::Bytes& key) {
    // Bytes past the sixteenth never take part.
    size_t used = key.size() < 16 ? key.size() : 16;
    auto words = ToWords(key.data(), used, 0);
    return WidenKey(words);
}

// The value added to a word, made from its right neighbour y, its left neighbour z, the running
// sum and one key word. Both directions must compute it from identical inputs, or deciphering
// would not undo enciphering.
std::uint32_t Mx(std::uint32_t sum, std::uint32_t y, std::uint32_t z, size_t p, std::uint32_t e, const Key& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

// Short data gets more passes: 2 words take 32, 52 words take 7, and 53 or more take 6. The count
// must not be zero; callers leave early below two words.
std::uint32_t Cycles(size_t words) { return 6 + 52 / static_cast<std::uint32_t>(words); }

} // namespace

void XXTEAUtils::InnerEncrypt(std::span<std::uint32_t> v, std::span<const std::uint32_t> key) {
    if (v.size() < 2) return;
    const Key k = WidenKey(key);
    const size_t n = v.size() - 1;
    std::uint32_t z = v[n], y, sum = 0;
    for (std::uint32_t cycles = Cycles(v.size()); cycles > 0; --cycles) {
        sum += kDelta;
        const std::uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        for (; p < n; ++p) {
            y = v[p + 1];
            // The new value becomes the left neighbour of the next word, so the order of the walk
            // is part of the cipher.
            z = v[p] += Mx(sum, y, z, p, e, k);
        }
        // Closes the ring: the last word's right neighbour is the first word, already changed in
        // this pass.
        y = v[0];
        z = v[n] += Mx(sum, y, z, p, e, k);
    }
}

void XXTEAUtils::InnerDecrypt(std::span<std::uint32_t> v, std::span<const std::uint32_t> key) {
    if (v.size() < 2) return;
    const Key k = WidenKey(key);
    const size_t n = v.size() - 1;
    std::uint32_t cycles = Cycles(v.size());
    // Starts at the sum that enciphering ended with; the multiplication wraps modulo 2^32 just as
    // the repeated additions do.
    std::uint32_t z, y = v[0], sum = cycles * kDelta;
    for (; cycles > 0; --cycles) {
        const std::uint32_t e = (sum >> 2) & 3;
        size_t p = n;
        // Walks from the last word to the first, so each word meets the same neighbours it had
        // when it was enciphered.
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= Mx(sum, y, z, p, e, k);
        }
        z = v[n];
        y = v[0] -= Mx(sum, y, z, p, e, k);
        sum -= kDelta;
    }
}

std::optional<XXTEAUtils::Bytes> XXTEAUtils::Encrypt(const Bytes& data, const Bytes& key) {
    // The length word is 32 bits; nothing the game writes comes near that.
    if (data.empty() || data.size() > std::numeric_limits<std::uint32_t>::max() - 8) return std::nullopt;
    auto words = ToWords(data.data(), data.size(), 1);
    // The length is enciphered with the data and later tells how many padding bytes to cut off.
    // With it, even one byte of data gives the two words the cipher needs.
    words.back() = static_cast<std::uint32_t>(data.size());
    const Key k = KeyWords(key);
    InnerEncrypt(words, k);
    return FromWords(words, words.size() * 4);
}

std::optional<XXTEAUtils::Bytes> XXTEAUtils::Decrypt(const Bytes& data, const Bytes& key) {
    if (data.empty() || data.size() % 4 != 0) return std::nullopt;
    auto words = ToWords(data.data(), data.size(), 0);
    const Key k = KeyWords(key);
    InnerDecrypt(words, k);
    const std::int64_t w = static_cast<std::int64_t>(words.size());
    const std::int64_t length = words.back();
    // The length must fit the word count with at most three bytes of padding: 3 words allow 5 to
    // 8. A wrong key normally gives a number outside that range. Signed 64-bit arithmetic lets the
    // lower bound go below zero for a single word.
    if (!(4 * w - 8 < length && length <= 4 * w - 4)) return std::nullopt;
    return FromWords(words, static_cast<size_t>(length));
}

std::optional<std::string> XXTEAUtils::Encrypt(std::string_view text, std::string_view key, std::string* error) {
    if (text.empty() || text.size() > std::numeric_limits<std::uint32_t>::max() - 8) {
        if (error) *error = "nothing to encipher";
        return std::nullopt;
    }
    // Straight from the text into the words and from the words into Base64.
    auto words = ToWords(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), 1);
    words.back() = static_cast<std::uint32_t>(text.size());
    const size_t key_used = key.size() < 16 ? key.size() : 16;
    const Key k = WidenKey(ToWords(reinterpret_cast<const std::uint8_t*>(key.data()), key_used, 0));
    InnerEncrypt(words, k);
    if constexpr (std::endian::native == std::endian::little) {
        // On a little-endian host the words already lie in memory in output order, so no copy is
        // needed.
        return Base64::Encode(reinterpret_cast<const std::uint8_t*>(words.data()), words.size() * 4);
    } else {
        return Base64::Encode(FromWords(words, words.size() * 4));
    }
}

std::optional<std::string> XXTEAUtils::Decrypt(std::string_view text, std::string_view key, std::string* error) {
    auto framed = Base64::Decode(text);
    if (!framed) {
        if (error) *error = "not Base64";
        return std::nullopt;
    }
    auto plain = Decrypt(*framed, ToBytes(key));
    if (!plain) {
        // Also the answer when the decoded data is empty or its size is not a multiple of 4.
        if (error) *error = "frame refused by the key";
        return std::nullopt;
    }
    // Bytes that are not valid UTF-8 come back as U+FFFD, so binary data needs the byte overload
    // to return unchanged.
    return utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
}
