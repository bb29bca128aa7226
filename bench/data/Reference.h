/*
 * Rebuilds the stored form of a data file from simple separate steps, so the game's pipeline can
 * be checked and timed against it. Encode scrambles the text, packs it into words followed by its
 * length, enciphers and applies Base64; Decode undoes these in reverse order and returns an empty
 * string when the framing does not fit. Both need the same mask and key.
 */
#pragma once
// The plain reference stages the data pipeline is measured against: XOR over the UTF-16 form,
// XXTEA over whole words, libcrypto's Base64 and MD5, pugixml reading and parsing a file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/evp.h>
#include <pugixml.hpp>

#include "services/Utf8.h"
#include "services/XXTEAUtils.h"

namespace reference {

// A file that cannot be opened gives the same empty string as an empty file.
inline std::string ReadFile(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// XOR is its own inverse, so Encode and Decode share this function. The byte length may change:
// 'A' (0x41) with mask 0x80 becomes 0xC1, which takes two bytes in UTF-8.
inline std::string Scramble(std::string_view text, std::uint8_t mask) {
    std::u16string units = utf8::ToUtf16(text);
    for (char16_t& u : units) u = static_cast<char16_t>(u ^ mask);
    return utf8::FromUtf16(units);
}

inline std::string Base64Encode(const void* data, size_t size) {
    // The extra byte is for the terminating zero that EVP_EncodeBlock writes: 5 bytes need 8
    // characters, so 9 are reserved and the resize drops the last.
    std::string out((size + 2) / 3 * 4 + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), static_cast<const unsigned char*>(data),
                            static_cast<int>(size));
    out.resize(static_cast<size_t>(n));
    return out;
}

inline std::vector<std::uint8_t> Base64Decode(std::string_view text) {
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return {};
    size_t size = static_cast<size_t>(n);
    // EVP_DecodeBlock counts padding as data: 8 characters ending in one '=' give 6 bytes, cut to
    // 5 here.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && size > 0; --i) --size;
    out.resize(size);
    return out;
}

inline std::string Md5Hex(const void* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

inline std::vector<std::uint32_t> KeyWords(std::string_view key) {
    // Keys shorter than 16 bytes are filled up with zeros and longer ones cut.
    std::vector<std::uint32_t> k(4, 0);
    std::memcpy(k.data(), key.data(), key.size() < 16 ? key.size() : 16);
    return k;
}

// Scramble, XXTEA with the length word, Base64: the stored form of a data file.
inline std::string Encode(std::string_view text, std::uint8_t mask, std::string_view key) {
    const std::string scrambled = Scramble(text, mask);
    // Rounds up to whole words and adds one for the length: 5 bytes take two words, zero-padded,
    // plus the length word.
    std::vector<std::uint32_t> words((scrambled.size() + 3) / 4 + 1, 0);
    std::memcpy(words.data(), scrambled.data(), scrambled.size());
    words.back() = static_cast<std::uint32_t>(scrambled.size());
    XXTEAUtils::InnerEncrypt(words, KeyWords(key));
    return Base64Encode(words.data(), words.size() * 4);
}

inline std::string Decode(std::string_view stored, std::uint8_t mask, std::string_view key) {
    const std::vector<std::uint8_t> framed = Base64Decode(stored);
    if (framed.empty() || framed.size() % 4) return {};
    std::vector<std::uint32_t> words(framed.size() / 4);
    std::memcpy(words.data(), framed.data(), framed.size());
    XXTEAUtils::InnerDecrypt(words, KeyWords(key));
    const size_t length = words.back();
    // The length word must fit the data in front of it: 12 framed bytes allow at most 8. This also
    // turns away most results of a wrong key.
    if (length > framed.size() - 4) return {};
    return Scramble(std::string_view(reinterpret_cast<const char*>(words.data()), length), mask);
}

} // namespace reference
